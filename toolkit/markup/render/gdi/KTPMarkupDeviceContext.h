#pragma once
// CKTPMarkupDeviceContext: the interface every drawing back end implements,
// and itself the GDI back end.
//
// The drawing context (KTPMarkupDrawingContext.h) forwards every drawing,
// text, clip and transform request here. Rectangles are device pixels
// relative to the current viewport origin. Brushes, strokes, thicknesses
// and radii are borrowed for the call; a missing one draws nothing for its
// part. The GDI+ back end derives from this class (constructed without a
// target DC) and overrides the operations, keeping FillRoundRectangle and
// DrawRoundFrame, which build a path and end in DrawPath.
//
// On GDI: opacity, the alpha of colours, anti-aliasing, dashes, caps, joins
// and world transforms are ignored; pens and shape fills use a brush's
// representative colour (CKTPMarkupBrush::GetColor); a linear gradient fills
// rectangles through a bitmap computed only where the clip lets it show.
// What goes to the system is bounded by the clip box (KTPMarkupSystemBounds.h,
// for this back end and the GDI+ one): rectangles are cut to it, shapes
// reaching far past it are cut down to what can show before GDI rasterises
// them (KTPMarkupGdiGuard.h), no pen is made wider than can paint more of
// it, text and icons that cannot reach it are not drawn (an icon stretched
// far past it is drawn only where it shows), and the DC's
// origin follows the elements' offsets only as far as the bounds' origin
// limit: the rest of an offset is added here to what is drawn, so that
// offsets adding up past the int range still draw what comes back into view.
// Plain GDI drawing on GetDC's HDC (and so the dedicated DC) draws at the
// DC's origin as it stands.
// Every pen, brush and bitmap made for a call is freed within the call; the
// only GDI state kept between calls is the font replaced by the first
// SetFont, which SetFont(NULL) restores. One thread uses a device context.

#include <windows.h>

#include <gdiplus.h>

#include <vector>

#include "platform/platform.h"
#include "toolkit/markup/render/system/KTPMarkupSystemBounds.h"

class CKTPImageManagerIcon;
class CKTPMarkupBrush;
class CKTPMarkupDedicatedDC;
class CKTPMarkupDeviceDependentImage;
class CKTPMarkupFont;
class CKTPMarkupPathData;
class CKTPMarkupThickness;
class CKTPMarkupTransformationMatrix;
struct CKTPMarkupCornerRadii;
struct CKTPMarkupStrokeStyle;
struct IKTPMarkupDeviceDependentImageSite;
struct KTPMARKUPWORK;

// A saved clip (GetClipRegion): an HRGN on GDI, a GDI+ region on GDI+, or
// KTPMarkupNoClipRegion() when the DC had no clip region. NULL means nothing
// was saved, and SelectClipRegion ignores it.
using KTPMarkupClipRegion = void*;
inline KTPMarkupClipRegion KTPMarkupNoClipRegion() {
  return reinterpret_cast<KTPMarkupClipRegion>(static_cast<INT_PTR>(-1));
}

class CKTPMarkupDeviceContext : public CObject {
  DECLARE_DYNAMIC(CKTPMarkupDeviceContext)

 public:
  // The GDI back end on hDC; hAttribDC measures text (hDC when NULL).
  CKTPMarkupDeviceContext(HDC hDC, HDC hAttribDC);
  // Restores a font still replaced by SetFont.
  ~CKTPMarkupDeviceContext() override;
  CKTPMarkupDeviceContext(const CKTPMarkupDeviceContext&) = delete;
  CKTPMarkupDeviceContext& operator=(const CKTPMarkupDeviceContext&) = delete;

  // ---- the back-end operations, in their slot order ----
  // A new matrix (the caller deletes it) holding the world transform; NULL
  // when the back end has none (GDI).
  virtual CKTPMarkupTransformationMatrix* GetTransformationMatrix();
  // Ignored by GDI.
  virtual void SetTransformationMatrix(CKTPMarkupTransformationMatrix* pMatrix);
  // Moves the origin by the point, in logical units of the DC.
  virtual void OffsetViewport(const POINT& pt);
  // Selects a rendering preset (0 to 4) and returns the previous one; GDI
  // ignores it and answers 0.
  virtual int SetSmoothingMode(int nMode, BOOL bTextAntiAlias);
  // A new dedicated DC for the rectangle; the caller deletes it.
  virtual CKTPMarkupDedicatedDC* CreateDedicatedDC(const RECT& rc);
  // A new unloaded image of the back end's kind bound to the site (one
  // reference): CKTPMarkupGdiImage here.
  virtual CKTPMarkupDeviceDependentImage* CreateImage(IKTPMarkupDeviceDependentImageSite* pSite);
  // The ellipse inscribed in the rectangle, filled and outlined.
  virtual void DrawEllipse(RECT rc, const CKTPMarkupStrokeStyle* pStroke, CKTPMarkupBrush* pFill);
  // Four bands inside the rectangle, each as wide as its side's thickness
  // (at most the rectangle's side across it); a side of 0 or less is
  // skipped. The bands overlap at the corners.
  virtual void DrawFrame(RECT rc, CKTPMarkupBrush* pBrush, const CKTPMarkupThickness* pThickness);
  // The rectangle filled with the brush; nothing for NULL.
  virtual void FillRectangle(RECT rc, CKTPMarkupBrush* pBrush);
  virtual void DrawLine(int x1, int y1, int x2, int y2, const CKTPMarkupStrokeStyle* pStroke);
  // Open connected lines.
  virtual void Polyline(const Gdiplus::PointF* pPoints, int nCount, const CKTPMarkupStrokeStyle* pStroke);
  virtual void Polyline(const POINT* pPoints, int nCount, const CKTPMarkupStrokeStyle* pStroke);
  // Closed, filled and outlined.
  virtual void Polygon(const Gdiplus::PointF* pPoints, int nCount, const CKTPMarkupStrokeStyle* pStroke,
                       CKTPMarkupBrush* pFill);
  virtual void Polygon(const POINT* pPoints, int nCount, const CKTPMarkupStrokeStyle* pStroke, CKTPMarkupBrush* pFill);
  // The path's figures filled and stroked; nothing for an empty path.
  virtual void DrawPath(CKTPMarkupPathData* pPathData, const CKTPMarkupStrokeStyle* pStroke, CKTPMarkupBrush* pFill);
  // The image stretched to the rectangle: here the icon of a
  // CKTPMarkupGdiImage, nothing for other images. Markup pictures nested
  // deeper than CKTPMarkupImageNesting allows draw nothing.
  virtual void DrawImage(CKTPMarkupDeviceDependentImage* pImage, RECT rc);
  // An image-manager icon drawn into the rectangle.
  virtual void DrawIcon(CKTPImageManagerIcon* pIcon, RECT rc);
  // Rounded versions: FillRectangle and DrawFrame without radii. The frame is
  // stroked along its middle with the left thickness.
  virtual void FillRoundRectangle(RECT rc, CKTPMarkupBrush* pBrush, const CKTPMarkupCornerRadii* pRadii);
  virtual void DrawRoundFrame(RECT rc, CKTPMarkupBrush* pBrush, const CKTPMarkupThickness* pThickness,
                              const CKTPMarkupCornerRadii* pRadii);
  // One line of text in the selected font and text colour, its cell origin
  // at the rectangle's top-left; the rectangle does not clip and nothing
  // wraps.
  virtual void DrawTextLine(LPCWSTR lpszText, int nLength, const RECT* pRect);
  // The extent of the text in the selected font.
  virtual void MeasureString(LPCWSTR lpszText, int nLength, Gdiplus::SizeF* pSize);
  virtual SIZE GetTextExtent(LPCWSTR lpszText, int nLength);
  // The colour of later text; NULL means black.
  virtual void SetTextColor(CKTPMarkupBrush* pBrush);
  // Selects the font for later text; NULL restores the font that was there
  // before the first SetFont.
  virtual void SetFont(CKTPMarkupFont* pFont);
  // Writes the font's ascent and descent (two ints); FALSE for a NULL font
  // or output, or when the metrics cannot be read.
  virtual BOOL GetFontMetrics(CKTPMarkupFont* pFont, int* pAscentDescent);
  virtual void IntersectClipRect(const RECT& rc);
  virtual void GetClipBox(RECT* pRect);
  // A saved copy of the current clip, which belongs to the caller until it
  // is handed to SelectClipRegion.
  virtual KTPMarkupClipRegion GetClipRegion();
  // Restores a value of GetClipRegion and frees it; nothing for NULL.
  virtual void SelectClipRegion(KTPMarkupClipRegion region);
  // An HDC for plain GDI drawing at the current origin, and its return.
  virtual HDC GetDC();
  virtual void ReleaseDC(HDC hDC);
  // Completes pending drawing.
  virtual void Flush();
  // The width of every prefix of the text in the selected font, in one
  // pass: pExtents[i] (nLength ints) is the width of the first i + 1
  // characters and *pSize the extent of the whole text, so that a piece
  // from character a to b measures pExtents[b - 1] - pExtents[a - 1], what
  // MeasureString gives for it. FALSE when the back end has no such widths:
  // the caller measures each piece with MeasureString. GDI answers for
  // itself only; a derived back end measures its own way and answers FALSE
  // until it overrides this.
  virtual BOOL GetPrefixExtents(LPCWSTR lpszText, int nLength, int* pExtents, SIZE* pSize);

  // ---- state the drawing context keeps here ----
  // Where the back end counts the system work it does (the clips it has
  // combined, the surfaces of its dedicated DCs): the markup context's
  // tally, borrowed; NULL counts nothing.
  void SetWork(KTPMARKUPWORK* pWork) { m_pWork = pWork; }
  KTPMARKUPWORK* GetWork() const { return m_pWork; }
  double GetOpacity() const { return m_dOpacity; }
  void SetOpacity(double dOpacity) { m_dOpacity = dOpacity; }
  HDC GetTargetDC() const { return m_hDC; }
  HDC GetAttributeDC() const { return m_hAttribDC; }
  // The DC's window and viewport extents at construction (absolute values,
  // 1 and 1 when the DC has none).
  SIZE GetWindowExtent() const { return m_szWindowExt; }
  SIZE GetViewportExtent() const { return m_szViewportExt; }

 protected:
  // For a back end that draws without a target DC (GDI+).
  CKTPMarkupDeviceContext();

  // The rounded rectangle's outline as a new path (one reference), pixel
  // offset half, built in floats from the rectangle and the radii.
  static CKTPMarkupPathData* CreateRoundRectanglePath(float fLeft, float fTop, float fRight, float fBottom,
                                                      const CKTPMarkupCornerRadii& radii);

  // The clip box in the coordinates the system is handed (the DC's logical
  // units here, world units on GDI+), as the bounds every coordinate,
  // rectangle and pen handed to the system keeps to. Read once
  // (ReadClipBounds; all the room the origin has when it cannot be read) and
  // kept until the clip or the world transform changes or plain drawing on
  // GetDC's HDC ends (ForgetClipBounds); an origin offset moves it
  // (MoveClipBounds, by the offset's opposite).
  const CKTPMarkupSystemBounds& ClipBounds() {
    if (!m_bClipBounds) ReadClipBoundsNow();
    return m_clipBounds;
  }
  void ForgetClipBounds() { m_bClipBounds = FALSE; }
  void MoveClipBounds(double dx, double dy) {
    if (m_bClipBounds) m_clipBounds.Move(dx, dy);
  }
  // The system's clip box (left, top, right, bottom) into pBox and the
  // device pixels a unit of it makes (*pScale, 1 unless a world transform
  // enlarges it); FALSE when it cannot be read.
  virtual BOOL ReadClipBounds(double* pBox, double* pScale);
  // The kept clip box in the elements' coordinates (the residual taken
  // off), saturated to whole pixels around it.
  RECT ClipBoxOfElements();

  // Where the elements moved the origin (offsets added up since the drawing
  // began or, on GDI+, since the world transform was last set) and the part
  // of it the back end applied to the DC or the world transform; what is
  // drawn is moved by the rest, the residual, before it goes to the system
  // (Placed), so that offsets adding up past the int range still draw what
  // comes back into view where it belongs.
  struct Offset64 {
    LONGLONG x, y;
  };
  BOOL IsPlacedApart() const { return m_ptOrigin.x != m_ptApplied.x || m_ptOrigin.y != m_ptApplied.y; }
  LONGLONG ResidualX() const { return m_ptOrigin.x - m_ptApplied.x; }
  LONGLONG ResidualY() const { return m_ptOrigin.y - m_ptApplied.y; }
  // A rectangle of the elements' coordinates in the system's (saturated).
  RECT Placed(const RECT& rc) const { return IsPlacedApart() ? PlacedApart(rc) : rc; }
  // Points of the elements' coordinates in the system's: the points
  // themselves without a residual, else a moved copy kept in *pMoved.
  const POINT* Placed(const POINT* pPoints, int nCount, std::vector<POINT>* pMoved) const;
  const Gdiplus::PointF* Placed(const Gdiplus::PointF* pPoints, int nCount,
                                std::vector<Gdiplus::PointF>* pMoved) const;
  Offset64 m_ptOrigin = {};
  Offset64 m_ptApplied = {};

  HDC m_hDC = nullptr;
  HDC m_hAttribDC = nullptr;
  SIZE m_szWindowExt = {1, 1};
  SIZE m_szViewportExt = {1, 1};
  double m_dOpacity = 1.0;
  KTPMARKUPWORK* m_pWork = nullptr;
  HFONT m_hSavedFont = nullptr;
  int m_nSmoothingMode = 0;

 private:
  void ReadExtents();
  // The text layout for a target DC measured on another DC.
  void DrawTextLineMeasuredApart(LPCWSTR lpszText, int nLength, const RECT& rc);

  void ReadClipBoundsNow();
  RECT PlacedApart(const RECT& rc) const;
  CKTPMarkupSystemBounds m_clipBounds;
  BOOL m_bClipBounds = FALSE;
  // How far the DC's origin may follow the elements, in logical units.
  LONGLONG m_nOriginLimitX = CKTPMarkupSystemBounds::kOriginLimit;
  LONGLONG m_nOriginLimitY = CKTPMarkupSystemBounds::kOriginLimit;

  // The target DC's own font when it is not the attribute DC, put back with
  // the saved font.
  HFONT m_hSavedTargetFont = nullptr;
};
