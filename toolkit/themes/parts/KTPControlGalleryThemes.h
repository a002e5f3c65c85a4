#pragma once
// The gallery painters of the flat and the bitmap looks. Items are drawn by
// the base; these paint the gallery's background, labels and the column of
// three scroll buttons (up, down, popup) of an inline gallery:
//
// - CKTPControlGalleryOffice2013Theme (and the Windows 10 and 11 looks,
//   drawn alike): flat colours of the colour INI's "CommandBars.Gallery"
//   section, outlined buttons with small triangles; a hot or pressed button
//   keeps its frame from the buttons drawn after it.
// - CKTPControlGalleryResourceTheme: the loaded style's
//   "CONTROLGALLERYUP", "CONTROLGALLERYDOWN" and "CONTROLGALLERYPOPUP" (5
//   states each) and the style's "Toolbar" gallery colours.
//
// A look creates its painter and owns it. UI thread only.

#include <windows.h>

#include "toolkit/commandbars/paint/KTPControlGalleryPaintManager.h"

class CKTPControlGalleryOffice2013Theme : public CKTPControlGalleryPaintManager {
  DECLARE_DYNAMIC(CKTPControlGalleryOffice2013Theme)
 public:
  explicit CKTPControlGalleryOffice2013Theme(CKTPPaintManager* pPaintManager);

  void FillControl(CDC* pDC, CKTPControlGallery* pGallery, CRect rc) override;
  void DrawScrollBar(CDC* pDC, CKTPControlGallery* pGallery) override;
  void RefreshMetrics() override;

  COLORREF m_clrBack = 0;
  COLORREF m_clrScrollTriangle = 0;
  COLORREF m_clrScrollTriangleDisabled = 0;
  COLORREF m_clrScrollTriangleHighlight = 0;
  COLORREF m_clrScrollTrianglePushed = 0;
  COLORREF m_clrScrollBorderDisabled = 0;
  COLORREF m_clrScrollBorder = 0;
  COLORREF m_clrScrollBorderHighlight = 0;
  COLORREF m_clrScrollBackHighlight = 0;
  COLORREF m_clrScrollBackPushed = 0;
};

class CKTPControlGalleryNativeWindows10Theme : public CKTPControlGalleryOffice2013Theme {
  DECLARE_DYNAMIC(CKTPControlGalleryNativeWindows10Theme)
 public:
  explicit CKTPControlGalleryNativeWindows10Theme(CKTPPaintManager* pPaintManager);
};

class CKTPControlGalleryNativeWindows11Theme : public CKTPControlGalleryOffice2013Theme {
  DECLARE_DYNAMIC(CKTPControlGalleryNativeWindows11Theme)
 public:
  explicit CKTPControlGalleryNativeWindows11Theme(CKTPPaintManager* pPaintManager);
};

class CKTPControlGalleryResourceTheme : public CKTPControlGalleryPaintManager {
  DECLARE_DYNAMIC(CKTPControlGalleryResourceTheme)
 public:
  explicit CKTPControlGalleryResourceTheme(CKTPPaintManager* pPaintManager);

  void DrawLabel(CDC* pDC, CKTPControlGalleryItem* pLabel, CRect rc) override;
  void FillControl(CDC* pDC, CKTPControlGallery* pGallery, CRect rc) override;
  void DrawScrollBar(CDC* pDC, CKTPControlGallery* pGallery) override;
  void RefreshMetrics() override;

  // The state (of 5) the scroll button of part nPart shows now.
  static int GetButtonState(CKTPControlGallery* pGallery, int nPart);

  COLORREF m_clrSelectedBack = static_cast<COLORREF>(-1);
  COLORREF m_clrNormalBack = static_cast<COLORREF>(-1);
  COLORREF m_clrBorderBack = static_cast<COLORREF>(-1);
};

// The later development looks (2015, 2017, 2019, 2022): the Office 2013 painter
// under a name of their own.

class CKTPControlGalleryVisualStudio2015Theme : public CKTPControlGalleryOffice2013Theme {
  DECLARE_DYNAMIC(CKTPControlGalleryVisualStudio2015Theme)
 public:
  explicit CKTPControlGalleryVisualStudio2015Theme(CKTPPaintManager* pPaintManager);
};

class CKTPControlGalleryVisualStudio2017Theme : public CKTPControlGalleryOffice2013Theme {
  DECLARE_DYNAMIC(CKTPControlGalleryVisualStudio2017Theme)
 public:
  explicit CKTPControlGalleryVisualStudio2017Theme(CKTPPaintManager* pPaintManager);
};

class CKTPControlGalleryVisualStudio2019Theme : public CKTPControlGalleryOffice2013Theme {
  DECLARE_DYNAMIC(CKTPControlGalleryVisualStudio2019Theme)
 public:
  explicit CKTPControlGalleryVisualStudio2019Theme(CKTPPaintManager* pPaintManager);
};

class CKTPControlGalleryVisualStudio2022Theme : public CKTPControlGalleryOffice2013Theme {
  DECLARE_DYNAMIC(CKTPControlGalleryVisualStudio2022Theme)
 public:
  explicit CKTPControlGalleryVisualStudio2022Theme(CKTPPaintManager* pPaintManager);
};
