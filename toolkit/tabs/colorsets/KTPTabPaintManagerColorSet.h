#pragma once
// CKTPTabPaintManagerColorSet: the base of every tab colour set. It owns
// every colour of a tab control and paints the colour-only parts: header,
// client area, tab faces per state, state buttons, navigate buttons and the
// caption colour. Members are toolkit colours (a standard value themes
// write, an override applications write); -1 means no colour. Owned by its
// paint manager, which sets the back pointer and calls RefreshColors when it
// installs it. UI thread only.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/drawing/KTPColorManager.h"

class CKTPTabManager;
class CKTPTabManagerItem;
class CKTPTabManagerNavigateButton;
class CKTPTabPaintManager;

class CKTPTabPaintManagerColorSet {
  friend class CKTPTabPaintManager;

 public:
  CKTPTabPaintManagerColorSet() = default;
  virtual ~CKTPTabPaintManagerColorSet() = default;
  CKTPTabPaintManagerColorSet(const CKTPTabPaintManagerColorSet&) = delete;
  CKTPTabPaintManagerColorSet& operator=(const CKTPTabPaintManagerColorSet&) = delete;

  // Virtual operations, with the base behaviour.
  virtual void RefreshColors();
  // Selects the caption colour; returns the previous one.
  virtual COLORREF SetTextColor(CDC* pDC, CKTPTabManagerItem* pItem);
  virtual void FillHeader(CDC* pDC, CRect rc, CKTPTabManager* pTabManager);
  virtual COLORREF FillClient(CDC* pDC, CRect rc, CKTPTabManager* pTabManager);
  virtual COLORREF GetClientColor(CKTPTabManager* pTabManager);
  virtual void FillStateButton(CDC* pDC, CRect rc, CKTPTabManagerItem* pItem);
  virtual COLORREF FillTabFace(CDC* pDC, CRect rc, CKTPTabManagerItem* pItem);
  // Called before the rows are drawn under the header clip.
  virtual void AdjustHeaderClip(CDC* /*pDC*/, CRect /*rcHeader*/, CKTPTabManager* /*pTabManager*/) {}
  virtual void DrawNavigateButton(CDC* pDC, CKTPTabManagerNavigateButton* pButton, CRect rc) = 0;
  virtual COLORREF GetItemColor(CKTPTabManagerItem* pItem);
  virtual BOOL IsAppThemed() { return FALSE; }

  // A gradient with the first colour on the row's outer side (-2: the
  // checkerboard of button face and button highlight); the paint manager's
  // invert-gradients setting swaps the ends.
  void FillGradient(CDC* pDC, CRect rc, COLORREF clrFirst, COLORREF clrSecond, int nPosition);
  CKTPTabPaintManager* GetPaintManager() const { return m_pPaintManager; }

 public:
  CKTPPaintManagerColorGradient clrHeaderFace;
  CKTPPaintManagerColorGradient clrAutoHideFace;
  CKTPPaintManagerColor clrFrameBorder;
  CKTPPaintManagerColor clrControlFace;
  CKTPPaintManagerColor clrPaneFace;
  CKTPPaintManagerColor clrBorderHighlight;
  CKTPPaintManagerColor clrTabClientBack;
  CKTPPaintManagerColor clrTabClientBorder;
  CKTPPaintManagerColor clrButtonNormal;
  CKTPPaintManagerColor clrButtonPressed;
  CKTPPaintManagerColor clrButtonHighlighted;
  CKTPPaintManagerColor clrButtonHighlightedClose;
  CKTPPaintManagerColor clrButtonSelected;
  CKTPPaintManagerColor clrButtonSelectedPressed;
  CKTPPaintManagerColor clrButtonSelectedHighlighted;
  CKTPPaintManagerColor clrSeparatorHighlight;
  CKTPPaintManagerColor clrButtonBorderHot;
  CKTPPaintManagerColor clrText;
  CKTPPaintManagerColor clrTextPressed;
  CKTPPaintManagerColor clrTextHighlighted;
  CKTPPaintManagerColor clrTextHighlightedClose;
  CKTPPaintManagerColor clrTextSelected;
  CKTPPaintManagerColor clrTextSelectedPressed;
  CKTPPaintManagerColor clrTextSelectedHighlighted;
  CKTPPaintManagerColor clrTextDisabled;
  CKTPPaintManagerColor clrActiveFilesGlyph;
  CKTPPaintManagerColor clrActiveFilesGlyphHighlighted;
  CKTPPaintManagerColor clrActiveFilesGlyphPressed;
  CKTPPaintManagerColor clrActiveFilesBack;
  CKTPPaintManagerColor clrActiveFilesBackHighlighted;
  CKTPPaintManagerColor clrActiveFilesBackPressed;
  CKTPPaintManagerColorGradient clrStateButtonFace;
  CKTPPaintManagerColorGradient clrStateButtonBorder;
  CKTPPaintManagerColor clrLightHighlight;
  CKTPPaintManagerColor clrLightShadow;
  CKTPPaintManagerColor clrDarkShadow;
  CKTPPaintManagerColor clrTabBorder;
  CKTPPaintManagerColor clrTabBorderSelected;
  CKTPPaintManagerColor clrTabHighlight;
  CKTPPaintManagerColor clrTabInnerHighlight;
  CKTPPaintManagerColor clrExcelSelected[6];
  CKTPPaintManagerColor clrExcelNormal[6];
  CKTPPaintManagerColor clrItemBorderHighlighted;

 protected:
  CKTPTabPaintManager* m_pPaintManager = nullptr;
};

// The default colour set (id 1, and any id without a set of its own).
class CKTPTabColorSetDefault : public CKTPTabPaintManagerColorSet {
 public:
  void RefreshColors() override;
  void DrawNavigateButton(CDC* pDC, CKTPTabManagerNavigateButton* pButton, CRect rc) override;
};
