#pragma once
// CKTPMarkupGdiPlusDeviceContext: the preferred drawing back end, drawing
// through GDI+ on a Graphics made for the target DC, with anti-aliasing,
// alpha, opacity, gradients, dashes, caps, joins, world transforms and
// GDI+ text.
//
// The drawing context makes it (KTPMarkupDrawingContext.h) when GDI+ may
// and can draw on the DC, with the run-time GDI+ table (KTPMarkupGdiPlusApi.h)
// it found complete; this object calls GDI+ only through that table. It
// derives from the GDI back end, constructed without a target DC, and
// overrides every operation except FillRoundRectangle and DrawRoundFrame,
// which build a path and end in DrawPath here.
//
// Rendering quality comes in five presets (SetSmoothingMode 0 to 4, each
// setting smoothing, pixel offset, interpolation and text hinting); the
// last one chosen stays in force. Fills use the preset's pixel offset, a
// polygon's odd-width outline the default offset (so it lies on whole
// pixels) and a path's outline the path's own offset when it has one; the
// preset's offset is put back after each, so that what is drawn next does
// not depend on what was drawn before.
//
// Every GDI+ failure is silent: what cannot be made is not drawn, failed
// measurements give (0, 0), a failed clip query an empty box. Pens and
// brushes are made and deleted per call; the font (made on first use), the
// text brush (from SetTextColor) and the string format live with the
// object. A stroke's dash pattern that is not a positive, finite one, or
// that would lay more than 10,000 dashes along the figure, strokes solid
// (KTPMarkupGdiPlusPaint.h). What goes to GDI+ is bounded by the visible
// clip in world units (KTPMarkupSystemBounds.h), kept here until the clip or
// the world transform changes: rectangles are cut to it, shapes reaching far
// past it (or through points that are no numbers) are cut down to what can
// show (KTPMarkupGdiGuard.h), pens are no wider than can paint more of it
// (their dashes as long as the stroke's own thickness makes them), pictures
// and text that cannot reach it are cut or left out. Offsets go into the
// world transform, set whole from doubles, while its translation stays
// whole in floats, and are otherwise added to what is drawn; the HDC that
// plain GDI drawing gets follows them as far as the bounds' origin limit. Curves are flattened before GDI+ sees
// them and long wide outlines stroked in pieces (KTPMarkupGdiPlusPath.h).
// The dedicated DC is the target's own HDC where what plain GDI draws there
// lands where GDI+ would draw it (the world transform only moves, by the
// offsets the HDC's origin follows, and the clip is one rectangle or none),
// else a bitmap of the part of its rectangle inside the clip.
// One thread (the painting thread) uses the object; the icon conversion
// alone spreads its rows over the platform's parallel loops and waits for
// them.

#include <windows.h>

#include <gdiplus.h>

#include <string>
#include <unordered_map>

#include "toolkit/markup/render/gdi/KTPMarkupDedicatedDC.h"
#include "toolkit/markup/render/gdi/KTPMarkupDeviceContext.h"

class CKTPMarkupContext;
class CKTPMarkupGdiPlusPaint;
class CKTPMarkupGdiPlusTransformationMatrix;
class CKTPMarkupGuardedFigures;
struct KTPMarkupGdiPlusFunctions;

class CKTPMarkupGdiPlusDeviceContext : public CKTPMarkupDeviceContext {
  DECLARE_DYNAMIC(CKTPMarkupGdiPlusDeviceContext)

 public:
  // Draws on pGraphics through pFunctions (complete, outliving the object).
  // The Graphics is deleted with the object unless bExternalGraphics.
  CKTPMarkupGdiPlusDeviceContext(Gdiplus::GpGraphics* pGraphics, BOOL bExternalGraphics,
                                 const KTPMarkupGdiPlusFunctions* pFunctions);
  ~CKTPMarkupGdiPlusDeviceContext() override;

  // ---- the back-end operations, in their slot order ----
  // The world transform with the offsets not yet applied to it, in floats;
  // set back unchanged, the answer puts back exactly where the world
  // transform and the offsets stood (a render transform's pop), however
  // far past what a float holds the offsets had gone.
  CKTPMarkupTransformationMatrix* GetTransformationMatrix() override;
  // Any other matrix is the whole transform: offsets count afresh from it.
  void SetTransformationMatrix(CKTPMarkupTransformationMatrix* pMatrix) override;
  void OffsetViewport(const POINT& pt) override;
  // 0 to 4; any other mode changes nothing. The four values are applied
  // only when the mode differs from the current one.
  int SetSmoothingMode(int nMode, BOOL bTextAntiAlias) override;
  CKTPMarkupDedicatedDC* CreateDedicatedDC(const RECT& rc) override;
  // A new CKTPMarkupGdiPlusImage.
  CKTPMarkupDeviceDependentImage* CreateImage(IKTPMarkupDeviceDependentImageSite* pSite) override;
  void DrawEllipse(RECT rc, const CKTPMarkupStrokeStyle* pStroke, CKTPMarkupBrush* pFill) override;
  // The bands do not overlap: the top and bottom ones run between the left
  // and right ones, so a translucent brush paints every pixel once.
  void DrawFrame(RECT rc, CKTPMarkupBrush* pBrush, const CKTPMarkupThickness* pThickness) override;
  void FillRectangle(RECT rc, CKTPMarkupBrush* pBrush) override;
  void DrawLine(int x1, int y1, int x2, int y2, const CKTPMarkupStrokeStyle* pStroke) override;
  void Polyline(const Gdiplus::PointF* pPoints, int nCount, const CKTPMarkupStrokeStyle* pStroke) override;
  void Polyline(const POINT* pPoints, int nCount, const CKTPMarkupStrokeStyle* pStroke) override;
  void Polygon(const Gdiplus::PointF* pPoints, int nCount, const CKTPMarkupStrokeStyle* pStroke,
               CKTPMarkupBrush* pFill) override;
  void Polygon(const POINT* pPoints, int nCount, const CKTPMarkupStrokeStyle* pStroke, CKTPMarkupBrush* pFill) override;
  void DrawPath(CKTPMarkupPathData* pPathData, const CKTPMarkupStrokeStyle* pStroke, CKTPMarkupBrush* pFill) override;
  // A CKTPMarkupGdiPlusImage: its GDI+ picture with attributes (the site's
  // mask colour, the opacity), else its icon; nothing for other images or
  // beyond the nesting bound of markup pictures.
  void DrawImage(CKTPMarkupDeviceDependentImage* pImage, RECT rc) override;
  // A vector icon through DrawVectorIcon; a raster icon as a GDI+ bitmap
  // (alpha kept; without alpha, its mask made transparent).
  void DrawIcon(CKTPImageManagerIcon* pIcon, RECT rc) override;
  // Without a trailing blank; nothing without a text brush or for an empty
  // rectangle. Right-to-left text (the toolkit's switch) is aligned to the
  // rectangle's far edge.
  void DrawTextLine(LPCWSTR lpszText, int nLength, const RECT* pRect) override;
  void MeasureString(LPCWSTR lpszText, int nLength, Gdiplus::SizeF* pSize) override;
  SIZE GetTextExtent(LPCWSTR lpszText, int nLength) override;
  // NULL leaves no text brush: later text is not drawn.
  void SetTextColor(CKTPMarkupBrush* pBrush) override;
  // NULL drops the GDI+ font; the next text then uses the DC's font.
  void SetFont(CKTPMarkupFont* pFont) override;
  BOOL GetFontMetrics(CKTPMarkupFont* pFont, int* pAscentDescent) override;
  void IntersectClipRect(const RECT& rc) override;
  void GetClipBox(RECT* pRect) override;
  // The clip and its shape (the caller's until SelectClipRegion), NULL on
  // failure.
  KTPMarkupClipRegion GetClipRegion() override;
  void SelectClipRegion(KTPMarkupClipRegion region) override;
  // The Graphics' HDC, which locks the Graphics until ReleaseDC.
  HDC GetDC() override;
  void ReleaseDC(HDC hDC) override;
  void Flush() override;

  // The 33rd operation: a vector icon rendered into a bitmap of the
  // rectangle's size and drawn with the image's markup context (its mask
  // colour), or none for a NULL image.
  virtual void DrawVectorIcon(CKTPImageManagerIcon* pIcon, RECT rc, CKTPMarkupDeviceDependentImage* pImage);

  // ---- for the GDI+ images and for tests ----
  // Draws the image's (0, 0, cxSource, cySource) into the rectangle under
  // the opacity; with a markup context whose mask colour is set, an image
  // without alpha is keyed on that colour.
  void DrawImageWithAttributes(Gdiplus::GpImage* pImage, const RECT& rc, UINT cxSource, UINT cySource,
                               CKTPMarkupContext* pMarkupContext);
  // An icon as a new 32-bit premultiplied bitmap (the caller disposes of
  // it) that keeps the icon's alpha, which GDI+'s own conversion drops; an
  // icon without alpha is made transparent where its mask is set. Ok (0),
  // InvalidParameter (2) for a NULL output or an icon that cannot be read,
  // GenericError (1) when its bitmaps cannot be read, OutOfMemory (3) when
  // its size passes what an icon can be (a header claiming more is refused
  // before anything is allocated) or memory runs out.
  Gdiplus::GpStatus GdipCreateBitmapFromHICON_Fixed(HICON hIcon, Gdiplus::GpBitmap** ppBitmap);
  // The largest icon side GdipCreateBitmapFromHICON_Fixed converts.
  static constexpr LONG kMaxIconSide = 4096;

  Gdiplus::GpGraphics* GetGraphics() const { return m_pGraphics; }
  const KTPMarkupGdiPlusFunctions& GetFunctions() const { return *m_pFunctions; }
  int GetPixelOffsetMode() const { return m_nPixelOffsetMode; }
  int GetTextRenderingHint() const { return m_nTextRenderingHint; }

  // The most pixels the dedicated DCs of one device context cover between
  // them. Each surface costs its area several times over (the bitmap, the
  // copy GDI+ hands out as an HDC, the blend back onto the Graphics), so
  // 250 nested themed buttons on a 2000-pixel square took 17 seconds, and
  // with a budget of four such squares still six seconds a drawing (each
  // nested surface copies and blends again what its ancestors drew); drawn
  // straight on the target they still took three seconds, the system's own
  // drawing of each background. Past this budget a dedicated DC has no
  // surface (GetDC answers NULL) and its control draws no background: one
  // surface of 2048 squared.
  static constexpr LONGLONG kMaxDedicatedPixels = 4LL * 1024 * 1024;

  // The surface of CreateDedicatedDC where plain GDI on the target's HDC
  // draws what GDI+ would (DrawsStraightOnTarget): that HDC, clipped to the
  // Graphics' clip while it is held and given back as it was. Nothing is
  // copied or blended: a surface of its own would cost its area three times
  // over (Wine hands out a bitmap Graphics' HDC as a copy, takes it back as
  // another and blends the bitmap onto the target), and 16 nested themed
  // buttons over a window took three quarters of each repaint so.
  class TargetDC : public CKTPMarkupDedicatedDC {
   public:
    TargetDC(CKTPMarkupGdiPlusDeviceContext* pOwner, const RECT& rc);
    ~TargetDC() override;
    HDC GetDC() override;

   private:
    CKTPMarkupGdiPlusDeviceContext* m_pOwner;
    BOOL m_bAsked = FALSE;
    BOOL m_bUsable = FALSE;
    int m_nSavedDC = 0;
  };

  // The surface of CreateDedicatedDC elsewhere: a 32-bit premultiplied
  // bitmap of the part of the rectangle inside the clip, drawn onto the
  // Graphics at Apply.
  class DedicatedDC : public CKTPMarkupDedicatedDC {
   public:
    DedicatedDC(CKTPMarkupGdiPlusDeviceContext* pOwner, const RECT& rc);
    ~DedicatedDC() override;
    // The bitmap's HDC, NULL after Apply or when a step failed. Its origin
    // is the rectangle's top-left (GetOffsetX/GetOffsetY), whatever part of
    // the rectangle the bitmap covers.
    HDC GetDC() override;
    void Apply() override;
    // The part of the rectangle the bitmap covers (the rectangle cut to the
    // clip box); empty when nothing of it can show.
    const RECT& GetSurfaceRect() const { return m_rcSurface; }

   private:
    void ReleaseSurfaceDC();

    CKTPMarkupGdiPlusDeviceContext* m_pOwner;
    RECT m_rcSurface = {};
    Gdiplus::GpBitmap* m_pBitmap = nullptr;
    Gdiplus::GpGraphics* m_pBitmapGraphics = nullptr;
    HDC m_hBitmapDC = nullptr;
    BOOL m_bApplied = FALSE;
  };

 private:
  CKTPMarkupGdiPlusPaint Paint() const;
  // Strokes lines through the points (closed: back to the first one) with a
  // pen dPenWidth wide. A pen wider than a device pixel, which GDI+ widens
  // into an outline, over more points than it widens in reasonable time at
  // once (Wine's time grows with the square of the points of one call)
  // draws in pieces that meet end to end, the dash pattern carried on from
  // piece to piece.
  void StrokeLines(Gdiplus::GpPen* pPen, const Gdiplus::PointF* pPoints, int nCount, BOOL bClosed,
                   double dPenWidth);
  // The figures of a path of lines only, stroked; in pieces as above when
  // the path is long.
  void StrokeFlatPath(Gdiplus::GpPen* pPen, Gdiplus::GpPath* pPath, const Gdiplus::PointF* pPoints, const BYTE* pTypes,
                      int nCount, double dPenWidth);
  // Sets back the world transform and the offsets kept in a matrix this
  // object handed out (GetTransformationMatrix), when the matrix is still
  // as it was handed out; FALSE, changing nothing, for any other matrix.
  BOOL PutBackPlacement(CKTPMarkupGdiPlusTransformationMatrix* pMatrix);
  // The world transform the offsets begin from (the matrix last set, or
  // the Graphics' own), in m_worldBase, and that transform set again moved
  // to the translation (dx, dy) in device pixels.
  void ReadWorldBase();
  void SetWorldTranslation(double dx, double dy);
  // How much the world transform enlarges (1 for a transform that makes
  // everything a point or is no number), asked of GDI+ once per transform.
  double WorldScale();
  // The visible clip in world units, and the world transform's enlargement.
  BOOL ReadClipBounds(double* pBox, double* pScale) override;
  // The bounds of what goes to GDI+: the kept clip box, reach and margin in
  // device pixels as the world transform enlarges them.
  const CKTPMarkupSystemBounds& Bounds() { return ClipBounds(); }
  // The width of the pen of a visible stroke of a shape within the box
  // (left, top, right, bottom); 0 for no stroke.
  double PenWidth(const CKTPMarkupStrokeStyle* pStroke, double dLeft, double dTop, double dRight, double dBottom);
  // Whether the world transform only moves, and by whole pixels.
  BOOL MovesByWholePixels();
  // Whether plain GDI on the target's HDC draws where GDI+ draws: the
  // offsets are all applied, to the world transform and the HDC's origin
  // alike, the world transform is nothing but their translation, and the
  // clip is one rectangle or none.
  BOOL DrawsStraightOnTarget();
  // Sets the Graphics' pixel offset mode for one part of a shape.
  void SetPixelOffsetForPart(int nMode);
  // A rectangle fit for GdipFillRectangleI: cut to the clip when it reaches
  // past GDI+'s coordinate range. FALSE when nothing remains.
  BOOL FillableRect(const RECT& rc, Gdiplus::Rect* pOut);
  void FillRect(const RECT& rc, Gdiplus::GpBrush* pBrush);
  // The rectangle cut to the clip in doubles (x, y, width, height; empty
  // when nothing of it shows); FALSE when the cut left it as it is.
  BOOL CutApart(const RECT& rc, double* pCut);
  // A shape whose box (pBounds: left, top, right, bottom) reaches far past
  // the clip (or through points that are not numbers) drawn cut down to what
  // can show (KTPMarkupGdiGuard.h), its figures added by addFigures, its pen
  // made for the guard's box; FALSE, drawing nothing, when the shape is near
  // enough to go to GDI+ whole. nStrokeOffsetMode is the pixel offset its
  // outline is drawn with.
  template <class AddFigures, class MakeBrush, class MakePen>
  BOOL DrawFarShape(const double* pBounds, const CKTPMarkupStrokeStyle* pStroke, int nStrokeOffsetMode,
                    AddFigures addFigures, MakeBrush makeBrush, MakePen makePen);
  // A polygon's fill and outline with their pixel offsets; fill and draw
  // (with the pen's width) make the GDI+ calls for the point type.
  template <class TPoint, class TReference, class Fill, class Draw>
  void DrawPolygon(const TPoint* pPoints, int nCount, const TReference& rcReference,
                   const CKTPMarkupStrokeStyle* pStroke, CKTPMarkupBrush* pFill, Fill fill, Draw draw);
  // The GDI+ font for text, made on first use from the DC's font (or the
  // default GUI font).
  Gdiplus::GpFont* EnsureFont();
  void ApplyPresets();

  // Short texts measured in the current font, rendering hint and transform:
  // a text block of many runs measures the same words again and again, and
  // each GdipMeasureString costs tens of microseconds. Emptied when any of
  // the three changes, and when it is full.
  std::unordered_map<std::wstring, Gdiplus::SizeF> m_measured;
  static constexpr size_t kMaxMeasuredTexts = 4096;
  static constexpr int kLongestMeasuredText = 64;

  // What the clip is, as this object set it. Wine's GDI+ keeps a clip as
  // the tree of every operation that made it, and each later query, fill
  // and copy of it walks the whole tree: elements nested n deep that each
  // clip would cost the square of n. While the clip is endless or one
  // rectangle and the world transform moves by whole pixels,
  // IntersectClipRect works the intersection out itself and sets the one
  // rectangle in the clip's place.
  enum ClipShape { kClipEndless, kClipRectangle, kClipOther };
  ClipShape m_nClipShape = kClipEndless;

  int m_nPixelOffsetMode = Gdiplus::PixelOffsetModeHighQuality;
  double m_dWorldScale = 0.0;  // 0: not asked since the transform changed
  double m_worldBase[6] = {1, 0, 0, 1, 0, 0};  // the elements of the world transform offsets begin from
  BOOL m_bWorldBase = FALSE;                   // FALSE: not read since the transform was set
  // The offsets added up, and how far the HDC's origin was moved with them.
  LONGLONG m_nHdcOriginX = 0, m_nHdcOriginY = 0, m_nHdcAppliedX = 0, m_nHdcAppliedY = 0;
  LONGLONG m_nDedicatedPixels = 0;  // what the dedicated DCs took of their budget
  int m_nGdiPlusSmoothingMode = Gdiplus::SmoothingModeAntiAlias;
  int m_nInterpolationMode = Gdiplus::InterpolationModeHighQualityBicubic;
  int m_nTextRenderingHint = Gdiplus::TextRenderingHintClearTypeGridFit;
  BOOL m_bExternalGraphics;
  Gdiplus::GpGraphics* m_pGraphics;
  Gdiplus::GpFont* m_pFont = nullptr;
  Gdiplus::GpBrush* m_pTextBrush = nullptr;
  Gdiplus::GpStringFormat* m_pStringFormat = nullptr;
  const KTPMarkupGdiPlusFunctions* m_pFunctions;
};
