#pragma once
// CKTPMarkupDrawingContext: the one object every element of a markup tree
// draws and measures through.
//
// It wraps a DC and picks a back end at construction: GDI+ when the markup
// context allows it (or there is none), the DC is left-to-right and GDI+
// can draw on it; the GDI back end (CKTPMarkupDeviceContext) otherwise, and
// always on a right-to-left DC. Every operation forwards to the back end;
// the drawing context adds the font it holds, the clip box it keeps current
// after every clip or viewport change, and the checks that make a missing
// stroke, brush or thickness draw nothing.
//
// A drawing context lives for one paint or measure pass on one thread. It
// holds one reference of the font last set and gives the DC its own font
// back when it goes. Clip regions taken with GetClipRegion belong to the
// caller until handed back to SelectClipRegion.

#include <windows.h>

#include <gdiplus.h>

#include "toolkit/markup/render/gdi/KTPMarkupDeviceContext.h"

class CKTPMarkupBrush;
class CKTPMarkupContext;
class CKTPMarkupDeviceDependentImage;
class CKTPMarkupFont;
class CKTPMarkupPathData;
class CKTPMarkupThickness;
class CKTPMarkupTransformationMatrix;
struct CKTPMarkupCornerRadii;
struct CKTPMarkupStrokeStyle;

class CKTPMarkupDrawingContext {
 public:
  // Measuring without a window: a memory DC of its own (deleted with the
  // drawing context) as target and attribute DC. pContext may be NULL.
  explicit CKTPMarkupDrawingContext(CKTPMarkupContext* pContext);
  // Drawing into hDC (not owned); hAttribDC measures text, hDC when NULL.
  CKTPMarkupDrawingContext(CKTPMarkupContext* pContext, HDC hDC, HDC hAttribDC = nullptr);
  // Restores the DC's font, flushes and deletes the back end.
  virtual ~CKTPMarkupDrawingContext();
  CKTPMarkupDrawingContext(const CKTPMarkupDrawingContext&) = delete;
  CKTPMarkupDrawingContext& operator=(const CKTPMarkupDrawingContext&) = delete;

  // TRUE would make every element measure (and text format) again on each
  // pass; this drawing context answers FALSE.
  virtual BOOL IsRemeasureRequired() const;
  virtual void DrawTextLine(LPCWSTR lpszText, int nLength, const RECT* pRect);

  // ---- what the drawing context is on ----
  CKTPMarkupDeviceContext* GetDeviceContext() const { return m_pDeviceContext; }
  CKTPMarkupContext* GetMarkupContext() const { return m_pMarkupContext; }
  HDC GetTargetDC() const { return m_hDC; }
  HDC GetAttributeDC() const { return m_hAttribDC; }
  CKTPMarkupFont* GetFont() const { return m_pFont; }
  // A batch of deferred window positions a host may set; window containers
  // place their windows through it and store the handle DeferWindowPos
  // returns.
  HDWP GetDeferWindowPos() const { return m_hDWP; }
  void SetDeferWindowPos(HDWP hDWP) { m_hDWP = hDWP; }

  // ---- text ----
  SIZE GetTextExtent(LPCWSTR lpszText, int nLength);
  void MeasureString(LPCWSTR lpszText, int nLength, Gdiplus::SizeF* pSize);
  // Every prefix's width in one pass (see the back end's GetPrefixExtents);
  // FALSE when the back end cannot give them.
  BOOL GetPrefixExtents(LPCWSTR lpszText, int nLength, int* pExtents, SIZE* pSize);
  // Ascent and descent into two ints.
  BOOL GetFontMetrics(CKTPMarkupFont* pFont, int* pAscentDescent);
  // Takes a reference of the font and releases the previous one; nothing
  // when it is the current font.
  void SetFont(CKTPMarkupFont* pFont);
  void SetTextColor(CKTPMarkupBrush* pBrush);

  // ---- drawing ----
  // Only for a stroke thicker than 0.
  void DrawLine(int x1, int y1, int x2, int y2, const CKTPMarkupStrokeStyle* pStroke);
  // A frame one pixel (at 96 DPI, scaled to the markup context) wide.
  void DrawRectangle(RECT rc, CKTPMarkupBrush* pBrush);
  // Nothing without a thickness or brush; rounded with radii.
  void DrawFrame(RECT rc, CKTPMarkupBrush* pBrush, const CKTPMarkupThickness* pThickness,
                 const CKTPMarkupCornerRadii* pRadii = nullptr);
  void FillRectangle(RECT rc, CKTPMarkupBrush* pBrush, const CKTPMarkupCornerRadii* pRadii = nullptr);
  // Opaque whatever the top byte of clr holds.
  void FillSolidRect(RECT rc, COLORREF clr);
  void DrawEllipse(RECT rc, const CKTPMarkupStrokeStyle* pStroke, CKTPMarkupBrush* pFill);
  // The system fills a figure (and widens a pen wider than a pixel) in
  // time that grows with the square of how many of its edges cross one
  // row, times the rows: 2,000 points that cross everywhere take most of a
  // second over 200 rows, 20,000 take minutes. So a filled point list, or
  // one stroked wider than a pixel, of more than kMaxFilledPoints points
  // goes to the system through that many of its points, evenly spread (a
  // smooth outline of a million points loses nothing that shows); a path
  // of more points than that is stroked but not filled. A thin polyline's
  // stroke costs time in proportion to its points and is drawn whole.
  static constexpr int kMaxFilledPoints = 1024;
  void Polyline(const Gdiplus::PointF* pPoints, int nCount, const CKTPMarkupStrokeStyle* pStroke);
  void Polygon(const Gdiplus::PointF* pPoints, int nCount, const CKTPMarkupStrokeStyle* pStroke,
               CKTPMarkupBrush* pFill);
  void DrawPath(CKTPMarkupPathData* pPathData, const CKTPMarkupStrokeStyle* pStroke, CKTPMarkupBrush* pFill);
  void DrawImage(CKTPMarkupDeviceDependentImage* pImage, RECT rc);
  HDC GetDC();
  void ReleaseDC(HDC hDC);

  // ---- state pushed by elements ----
  double GetOpacity() const;
  void SetOpacity(double dOpacity);
  // Returns the previous mode.
  int SetSmoothingMode(int nMode);
  void OffsetViewport(const POINT& pt);
  void IntersectClipRect(const RECT& rc);
  // The clip box in current coordinates, kept up to date.
  const RECT& GetClipBox() const { return m_rcClipBox; }
  KTPMarkupClipRegion GetClipRegion();
  // Nothing for NULL.
  void SelectClipRegion(KTPMarkupClipRegion region);
  // A new matrix the caller deletes, or NULL; see the back end.
  CKTPMarkupTransformationMatrix* GetTransformationMatrix();
  void SetTransformationMatrix(CKTPMarkupTransformationMatrix* pMatrix);

 private:
  // Adds a text call of the length to the markup context's work.
  void CountText(int nLength);
  // Picks and makes the back end; called once by the constructors.
  void SelectDeviceContext(CKTPMarkupContext* pContext);
  void RefreshClipBox();

  HDWP m_hDWP = nullptr;
  HDC m_hDC = nullptr;
  HDC m_hAttribDC = nullptr;
  CKTPMarkupFont* m_pFont = nullptr;
  // The last font whose metrics were read (one reference) and its metrics:
  // every run of a text asks for its font's, and a text of many runs shares
  // a few fonts (the GDI+ back end makes a font and its family to answer).
  CKTPMarkupFont* m_pMetricsFont = nullptr;
  int m_anMetrics[2] = {};
  RECT m_rcClipBox = {};
  BOOL m_bOwnsDC = FALSE;
  CKTPMarkupDeviceContext* m_pDeviceContext = nullptr;
  CKTPMarkupContext* m_pMarkupContext = nullptr;
  BOOL m_bTextAntiAlias = FALSE;
};

// Whether a drawing context on hDC would try GDI+ for the markup context
// (NULL: yes): GDI+ allowed by the context and the DC not right-to-left.
BOOL KTPMarkupShouldTryGdiPlus(const CKTPMarkupContext* pContext, HDC hDC);
