// The paint manager's fonts and the metrics derived from them (at 96 and
// 144 DPI), its colour table, and the base operations: which operation a
// control is measured by, and what the plain measuring answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/commandbars/frame/markup/KTPFrameThemeOffice2007System.h"
#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"

namespace {

// The process-wide DPI for the test's time.
class DpiScope {
 public:
  explicit DpiScope(int nDpi) { KTPDpiHelper()->Init(nDpi, nDpi, TRUE); }
  ~DpiScope() { KTPDpiHelper()->Init(0, 0, TRUE); }
};

// A default look of the test's own (not the current one), released at the end.
class Look {
 public:
  Look() : m_p(new CKTPCommandBarsOffice2000Theme()) { m_p->RefreshMetrics(); }
  ~Look() { m_p->InternalRelease(); }
  CKTPCommandBarsOffice2000Theme* operator->() const { return m_p; }
  CKTPCommandBarsOffice2000Theme* Get() const { return m_p; }

 private:
  CKTPCommandBarsOffice2000Theme* m_p;
};

LOGFONTW LogFontOf(CFont* pFont) {
  LOGFONTW lf{};
  if (pFont && pFont->GetSafeHandle()) ::GetObjectW(pFont->GetSafeHandle(), sizeof(lf), &lf);
  return lf;
}

NONCLIENTMETRICSW SystemMetrics() {
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof(ncm);
  ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
  return ncm;
}

// A bar of a type and position, with no window, and controls on it.
class Bar {
 public:
  Bar(int nType, int nPosition) : m_p(new CKTPCommandBar()) {
    m_p->SetType(nType);
    m_p->m_barPosition = nPosition;
  }
  ~Bar() {
    for (CKTPControl* pControl : m_controls) {
      pControl->SetParent(nullptr);
      pControl->InternalRelease();
    }
    m_p->InternalRelease();
  }
  // A control of the class pControl has (a plain CKTPControl when null),
  // given the kind as it is.
  CKTPControl* Add(int nType, LPCWSTR lpszCaption = L"", int nStyle = ktpButtonAutomatic,
                   CKTPControl* pControl = nullptr) {
    if (!pControl) pControl = new CKTPControl();
    pControl->SetType(nType);
    pControl->SetCaption(lpszCaption);
    pControl->SetStyle(nStyle);
    pControl->SetParent(m_p);
    m_controls.push_back(pControl);
    return pControl;
  }
  CKTPCommandBar* Get() const { return m_p; }

 private:
  CKTPCommandBar* m_p;
  std::vector<CKTPControl*> m_controls;
};

}  // namespace

// --- Fonts and metrics. ---

// The command-bar font follows the system's menu font, except that a tiny
// one (a negative height between -1 and -9) becomes -10; the derived
// heights follow the adjusted height.
TEST(PaintManagerFonts, MenuFontHeightAndTheControlHeightItGives) {
  struct Row {
    LONG menuHeight;
    LONG fontHeight;
    int nBaseControlHeight;  // max(|h| x 190 / 96, 18)
  };
  const Row rows[] = {
      {-5, -10, 19}, {-1, -10, 19}, {-9, -10, 19}, {-10, -10, 19},
      {-12, -12, 23}, {-20, -20, 39}, {14, 14, 27}, {5, 5, 18},
  };
  Look look;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.menuHeight);
    NONCLIENTMETRICSW ncm = SystemMetrics();
    ncm.lfMenuFont.lfHeight = row.menuHeight;
    look->UpdateFontsFrom(ncm);
    EXPECT_EQ(LogFontOf(look->GetRegularFont()).lfHeight, row.fontHeight);
    EXPECT_EQ(LogFontOf(look->GetRegularBoldFont()).lfHeight, row.fontHeight);
    EXPECT_EQ(LogFontOf(look->GetRegularBoldFont()).lfWeight, FW_BOLD);
    EXPECT_EQ(LogFontOf(look->GetVerticalFont()).lfEscapement, 2700);
    EXPECT_EQ(look->GetBaseControlHeight(), row.nBaseControlHeight);
  }
}

// A custom font height replaces the system's in every derived length; the
// split drop-down's lengths scale with the DPI, the control height is in
// pixels of the font already; the text and tab-row heights follow the font.
TEST(PaintManagerFonts, CustomFontHeightGivesTheSplitDropDownMetrics) {
  struct Row {
    int nDpi;
    int nHeight;
    int nBaseControlHeight;
    int nSplitDropDownHeight;  // (h + ScaleY(2)) x 2
    int nSplitDropDownWidth;   // ScaleY(max(item height / 2, 11))
  };
  const Row rows[] = {
      {96, 12, 23, 28, 11},
      {144, 12, 23, 30, 17},
      {96, 30, 59, 64, 17},   // item height 34: half of it is wider than 11
      {144, 30, 59, 66, 26},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.nDpi << " DPI, height " << row.nHeight);
    DpiScope dpi(row.nDpi);
    Look look;
    look->SetFontHeight(row.nHeight);
    EXPECT_EQ(look->GetFontHeight(), row.nHeight);
    EXPECT_EQ(LogFontOf(look->GetRegularFont()).lfHeight, -row.nHeight);
    EXPECT_EQ(LogFontOf(look->GetIconFont()).lfHeight, -row.nHeight);
    EXPECT_EQ(look->GetBaseControlHeight(), row.nBaseControlHeight);
    EXPECT_EQ(look->GetSplitDropDownHeight(), row.nSplitDropDownHeight);
    EXPECT_EQ(look->m_nSplitButtonDropDownWidth, row.nSplitDropDownWidth);
    // The popup item is a line of the font plus ScaleY(6).
    EXPECT_GE(look->GetPopupItemHeight(), row.nHeight + KTPDpiHelper()->ScaleY(6));
    EXPECT_EQ(look->GetEditControlHeight(), look->GetPopupItemHeight() + KTPDpiHelper()->ScaleY(4));
    // The text height is that line; a row of tabs adds ScaleY(4) to it.
    EXPECT_GE(look->GetTextHeight(), row.nHeight);
    EXPECT_EQ(look->GetPopupItemHeight(), look->GetTextHeight() + KTPDpiHelper()->ScaleY(6));
    EXPECT_EQ(look->GetTabsHeight(), look->GetTextHeight() + KTPDpiHelper()->ScaleY(4));
  }
}

// A font the application set is never replaced by a refresh; the paint
// manager's own fonts are.
TEST(PaintManagerFonts, UserFontSurvivesRefreshes) {
  Look look;
  LOGFONTW lf{};
  lf.lfHeight = -23;
  ::lstrcpyW(lf.lfFaceName, L"Courier New");
  look->GetIconFont()->SetCustomFont(&lf);
  const HGDIOBJ hUser = look->GetIconFont()->GetSafeHandle();
  ASSERT_NE(hUser, nullptr);
  EXPECT_FALSE(look->GetIconFont()->IsStandardFont());
  EXPECT_TRUE(look->GetIconFont()->SetStandardFont(&lf));  // refused, quietly

  look->RefreshMetrics();
  look->SetFontHeight(12);
  EXPECT_EQ(look->GetIconFont()->GetSafeHandle(), hUser);
  EXPECT_EQ(LogFontOf(look->GetIconFont()).lfHeight, -23);
  // The bold icon font is the paint manager's and follows the custom height.
  EXPECT_EQ(LogFontOf(look->GetIconBoldFont()).lfHeight, -12);
  EXPECT_TRUE(look->GetIconBoldFont()->IsStandardFont());
}

// --- Colours. ---

TEST(PaintManagerColors, IndexedColorsAndCustomValuesThatSurviveRefreshes) {
  Look look;
  struct Row {
    int nIndex;
    COLORREF expected;
  };
  const Row rows[] = {
      {0, KTPGetColor(0)},   {5, KTPGetColor(5)},  {15, KTPGetColor(15)}, {29, KTPGetColor(29)},
      {30, KTPGetColor(30)}, {62, KTPGetColor(62)},
      // Outside the table an index is a colour: 63 is a dark red, -1 "none".
      {63, 63},              {-1, 0xFFFFFFFF},     {0x00FF00, 0x00FF00},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.nIndex);
    EXPECT_EQ(look->GetIndexedColor(row.nIndex), row.expected);
  }
  EXPECT_EQ(look->GetIndexedColor(0), 0u);

  const COLORREF clrCustom = RGB(1, 2, 3);
  look->GetColorTableEntry(COLOR_3DFACE).SetCustomValue(clrCustom);
  look->RefreshMetrics();
  EXPECT_EQ(look->GetIndexedColor(COLOR_3DFACE), clrCustom);
  // The standard value moved on underneath.
  EXPECT_EQ(look->GetColorTableEntry(COLOR_3DFACE).GetStandardColor(), KTPGetColor(COLOR_3DFACE));

  // A look sets standard values only; an index outside the table is
  // skipped, not written past the table's end.
  const int indices[] = {COLOR_3DFACE, COLOR_HIGHLIGHT, 63, -1};
  const COLORREF colors[] = {RGB(9, 9, 9), RGB(8, 8, 8), RGB(7, 7, 7), RGB(6, 6, 6)};
  look->SetStandardColors(4, indices, colors);
  EXPECT_EQ(look->GetIndexedColor(COLOR_3DFACE), clrCustom);
  EXPECT_EQ(look->GetIndexedColor(COLOR_HIGHLIGHT), RGB(8, 8, 8));
  look->GetColorTableEntry(COLOR_3DFACE).SetCustomValue(static_cast<COLORREF>(-1));
  EXPECT_EQ(look->GetIndexedColor(COLOR_3DFACE), RGB(9, 9, 9));

  // Metrics taken from the table follow it.
  EXPECT_EQ(look->m_clrInfoText, look->GetIndexedColor(COLOR_INFOTEXT));
  EXPECT_EQ(static_cast<COLORREF>(look->m_clrFloatingCaptionBack), look->GetIndexedColor(COLOR_ACTIVECAPTION));
}

// --- Base operations. ---

namespace {

// A look that answers which operation measured a control.
class DispatchLook : public CKTPCommandBarsOffice2000Theme {
 public:
  CSize DrawPopupBarControl(CDC*, CKTPControl*, BOOL) override { return CSize(1, 0); }
  CSize DrawToolBarControl(CDC*, CKTPControl*, BOOL) override { return CSize(2, 0); }
  CSize DrawComboBoxControl(CDC*, CKTPControlComboBox*, BOOL) override { return CSize(3, 0); }
  CSize DrawEditControl(CDC*, CKTPControlEdit*, BOOL) override { return CSize(4, 0); }
};

}  // namespace

// A combo box or an edit box is measured as a field; a control of another
// class whose kind says combo box or edit box (a button given that kind)
// is measured as the button it is, never taken for a field. (It was, and
// the field's drawing wrote past the end of the button.)
TEST(PaintManagerOperations, DrawControlDispatchesByControlTypeThenBarType) {
  enum Class { kPlain, kButton, kComboBox, kEdit };
  struct Row {
    const char* name;
    int nBarType;
    int nControlType;
    Class nClass;
    int nExpected;
  };
  const Row rows[] = {
      {"combo box on a tool bar", ktpBarTypeNormal, ktpControlComboBox, kComboBox, 3},
      {"combo box on a popup", ktpBarTypePopup, ktpControlComboBox, kComboBox, 3},
      {"edit on a popup", ktpBarTypePopup, ktpControlEdit, kEdit, 4},
      {"edit on a tool bar", ktpBarTypeNormal, ktpControlEdit, kEdit, 4},
      {"button on a popup", ktpBarTypePopup, ktpControlButton, kPlain, 1},
      {"split button on a popup", ktpBarTypePopup, ktpControlSplitButtonPopup, kPlain, 1},
      {"button on a tool bar", ktpBarTypeNormal, ktpControlButton, kPlain, 2},
      {"popup on the menu bar", ktpBarTypeMenuBar, ktpControlPopup, kPlain, 2},
      {"check box on a ribbon", ktpBarTypeRibbon, ktpControlCheckBox, kPlain, 2},
      {"button as a combo box on a tool bar", ktpBarTypeNormal, ktpControlComboBox, kButton, 2},
      {"button as an edit on a tool bar", ktpBarTypeNormal, ktpControlEdit, kButton, 2},
      {"button as a combo box on a popup", ktpBarTypePopup, ktpControlComboBox, kButton, 1},
      {"button as an edit on a popup", ktpBarTypePopup, ktpControlEdit, kButton, 1},
      {"plain control as a combo box", ktpBarTypeNormal, ktpControlComboBox, kPlain, 2},
      {"edit as a combo box", ktpBarTypeNormal, ktpControlComboBox, kEdit, 2},
      {"combo box as an edit", ktpBarTypePopup, ktpControlEdit, kComboBox, 1},
  };
  DispatchLook* pLook = new DispatchLook();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Bar bar(row.nBarType, ktpBarTop);
    auto make = [](Class nClass) -> CKTPControl* {
      switch (nClass) {
        case kButton:
          return new CKTPControlButton();
        case kComboBox:
          return new CKTPControlComboBox();
        case kEdit:
          return new CKTPControlEdit();
        default:
          return nullptr;
      }
    };
    CKTPControl* pControl = bar.Add(row.nControlType, L"", ktpButtonAutomatic, make(row.nClass));
    EXPECT_EQ(pLook->DrawControl(nullptr, pControl, FALSE).cx, row.nExpected);
  }
  EXPECT_EQ(pLook->DrawControl(nullptr, nullptr, FALSE), CSize(0, 0));
  pLook->InternalRelease();
}

// The base measures a control from its caption (mnemonics removed, the
// shortcut apart), its bar's button size (the icon and 3 pixels each side
// when the bar sets none) and fixed margins; measuring draws nothing.
TEST(PaintManagerOperations, PlainMeasuringOfToolBarAndPopupControls) {
  Look look;
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  auto text = [&](CKTPControl* pControl, LPCWSTR lpszText) {
    CFont* pOld = dc.SelectObject(look->GetControlFont(pControl));
    const CSize sz = dc.GetTextExtent(CString(lpszText));
    dc.SelectObject(pOld);
    return sz;
  };

  {
    Bar bar(ktpBarTypeNormal, ktpBarTop);
    const CSize szButton(22, 22);  // the 16-pixel system icon and 3 pixels each side
    CKTPControl* pCaption = bar.Add(ktpControlButton, L"&Open", ktpButtonCaption);
    const CSize szOpen = text(pCaption, L"Open");
    EXPECT_EQ(look->DrawControl(&dc, pCaption, FALSE),
              CSize(szOpen.cx + 8, std::max(static_cast<int>(szButton.cy), static_cast<int>(szOpen.cy) + 6)));

    CKTPControl* pIcon = bar.Add(ktpControlButton, L"Open", ktpButtonIcon);
    EXPECT_EQ(look->DrawControl(&dc, pIcon, FALSE), szButton);

    CKTPControl* pSplit = bar.Add(ktpControlSplitButtonPopup, L"Open", ktpButtonIcon);
    EXPECT_EQ(look->DrawControl(&dc, pSplit, FALSE).cx, szButton.cx + look->m_nSplitButtonDropDownWidth);

    CKTPControl* pWide = bar.Add(ktpControlButton, L"Open", ktpButtonIcon);
    pWide->SetWidth(57);
    EXPECT_EQ(look->DrawControl(&dc, pWide, FALSE).cx, 57);
  }
  {
    // Docked left, the control's own width runs down the bar.
    Bar bar(ktpBarTypeNormal, ktpBarLeft);
    CKTPControl* pIcon = bar.Add(ktpControlButton, L"Open", ktpButtonIcon);
    pIcon->SetWidth(40);
    EXPECT_EQ(look->DrawControl(&dc, pIcon, FALSE), CSize(22, 40));
  }
  {
    Bar bar(ktpBarTypePopup, ktpBarPopup);
    CKTPControl* pItem = bar.Add(ktpControlButton, L"&Save\tCtrl+S");
    const int nStrip = look->GetPopupIconStripWidth(bar.Get());
    EXPECT_EQ(nStrip, look->GetPopupIconCellSize(bar.Get()).cx + 1);
    const CSize sz = look->DrawControl(&dc, pItem, FALSE);
    EXPECT_EQ(sz.cx, 32 + look->m_nEditLabelGap + text(pItem, L"Save").cx + text(pItem, L"Ctrl+S").cx + nStrip - 1);
    EXPECT_EQ(sz.cy, look->GetPopupIconCellSize(bar.Get()).cy);
  }
}

namespace {

// The default look, noting where each text of a row was drawn.
class TextRecordingLook : public CKTPCommandBarsOffice2000Theme {
 public:
  int DrawControlText(CDC* pDC, const CString& strText, CRect rc, UINT nFormat, BOOL bDraw, BOOL bSelected,
                      BOOL bEnabled) override {
    if (bDraw) m_drawn.emplace_back(strText, rc);
    return CKTPCommandBarsOffice2000Theme::DrawControlText(pDC, strText, rc, nFormat, bDraw, bSelected, bEnabled);
  }
  std::vector<std::pair<CString, CRect>> m_drawn;
};

}  // namespace

// A menu row that shows a shortcut keeps its caption left of it, a check
// box as a button: a long caption ends (in an ellipsis) before the
// shortcut's text begins instead of running under it.
// A large button on a bar of a command-bars object shows the large icon
// (the bar's button size, never empty, once made every large button show
// the small icon); a bar whose buttons have a size of their own keeps its
// small icons.
TEST(PaintManagerOperations, ALargeButtonOfABarWithCommandBarsShowsTheLargeIcon) {
  Look look;
  CKTPCommandBars* pOwner = new CKTPCommandBars();
  {
    Bar bar(ktpBarTypeNormal, ktpBarTop);
    bar.Get()->SetCommandBars(pOwner);
    CKTPControl* pLarge = bar.Add(ktpControlButton, L"Paste", ktpButtonIconAndCaptionBelow);
    const CSize szSmall = bar.Get()->GetIconSize();
    EXPECT_EQ(look->GetPopupControlIconSize(pLarge), CSize(2 * szSmall.cx, 2 * szSmall.cy));
    bar.Get()->m_szButtons = CSize(30, 30);
    EXPECT_EQ(look->GetPopupControlIconSize(pLarge), szSmall);
    bar.Get()->SetCommandBars(nullptr);
  }
  pOwner->InternalRelease();
}

TEST(PaintManagerOperations, APopupRowsCaptionStopsBeforeItsShortcut) {
  TextRecordingLook* pLook = new TextRecordingLook();
  pLook->RefreshMetrics();
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(300, 40, 1, 32, nullptr));
  CBitmap* pOldBitmap = dc.SelectObject(&bitmap);
  for (int nType : {ktpControlButton, ktpControlCheckBox}) {
    SCOPED_TRACE(nType == ktpControlButton ? "button" : "check box");
    Bar bar(ktpBarTypePopup, ktpBarPopup);
    CKTPControl* pItem = bar.Add(nType, L"A caption far too long for its row\tCtrl+Shift+S");
    pItem->SetRect(CRect(0, 0, 200, 22));
    pLook->m_drawn.clear();
    pLook->DrawControl(&dc, pItem, TRUE);
    CRect rcCaption, rcShortcut;
    for (const auto& [strText, rc] : pLook->m_drawn)
      (strText == L"Ctrl+Shift+S" ? rcShortcut : rcCaption) = rc;
    ASSERT_FALSE(rcCaption.IsRectEmpty());
    ASSERT_FALSE(rcShortcut.IsRectEmpty());
    CFont* pOldFont = dc.SelectObject(pLook->GetControlFont(pItem));
    const int nShortcutLeft = rcShortcut.right - dc.GetTextExtent(CString(L"Ctrl+Shift+S")).cx;
    dc.SelectObject(pOldFont);
    EXPECT_LE(rcCaption.right, nShortcutLeft);
  }
  dc.SelectObject(pOldBitmap);
  pLook->InternalRelease();
}

TEST(PaintManagerOperations, SmallRulesEveryLookShares) {
  Look look;
  Bar toolBar(ktpBarTypeNormal, ktpBarTop);
  Bar menuBar(ktpBarTypeMenuBar, ktpBarTop);
  struct Row {
    CKTPCommandBar* pBar;
    BOOL bFlatToolBar, bFlatMenuBar;
    DWORD dwFlags;
    BOOL bExpected;
  };
  const Row rows[] = {
      {toolBar.Get(), FALSE, TRUE, 0, FALSE}, {toolBar.Get(), TRUE, FALSE, 0, TRUE},
      {menuBar.Get(), TRUE, FALSE, 0, FALSE}, {menuBar.Get(), FALSE, TRUE, 0, TRUE},
      {toolBar.Get(), FALSE, FALSE, 0x80, TRUE},  // the bar's own flat flag
  };
  for (const Row& row : rows) {
    look->m_bFlatToolBar = row.bFlatToolBar;
    look->m_bFlatMenuBar = row.bFlatMenuBar;
    row.pBar->m_dwFlags = row.dwFlags;
    EXPECT_EQ(look->IsFlatBar(row.pBar), row.bExpected);
    row.pBar->m_dwFlags = 0;
  }
  CSize szCorner(5, 5);
  EXPECT_FALSE(look->GetPopupCornerEllipse(&szCorner));
  EXPECT_EQ(szCorner, CSize(0, 0));
  EXPECT_EQ(look->GetBarBorderMargins(toolBar.Get()), CRect(2, 2, 2, 2));
  EXPECT_EQ(look->GetPopupIconStripWidth(toolBar.Get()), 0);
  // The scroll-bar painter is the base's own, the frame painter the
  // markup-drawn default frame; the other part painters join later, and
  // until then none is handed out.
  EXPECT_NE(look->GetScrollBarPaintManager(), nullptr);
  EXPECT_NE(dynamic_cast<CKTPFrameThemeOffice2007System*>(look->GetFramePaintManager()), nullptr);
  EXPECT_EQ(look->GetRibbonPaintManager(), nullptr);
  EXPECT_NE(look->m_pfnSetLayeredWindowAttributes, nullptr);
}

// The test look the other command-bar tests measure with: installed as the
// current paint manager, its sizes stay the documented numbers whatever the
// DPI and the system font.
TEST(PaintManagerTestLook, InstalledWithFixedSizesAtAnyDpi) {
  using T = CCommandBarsTestTheme;
  DpiScope dpi(144);
  T* pLook = T::Install();
  ASSERT_EQ(KTPPaintManager(), pLook);
  EXPECT_EQ(pLook->GetThemeId(), T::kThemeId);
  pLook->RefreshMetrics();
  EXPECT_EQ(pLook->GetSplitDropDownHeight(), T::kSplitDropDownHeight);
  EXPECT_EQ(pLook->GetBaseControlHeight(), T::kButtonHeight);

  struct Row {
    const char* name;
    int nBarType, nPosition, nControlType, nStyle;
    LPCWSTR lpszCaption;
    CSize expected;
  };
  const Row rows[] = {
      {"icon button", ktpBarTypeNormal, ktpBarTop, ktpControlButton, ktpButtonIcon, L"Open",
       CSize(T::kButtonWidth, T::kButtonHeight)},
      {"caption button", ktpBarTypeNormal, ktpBarTop, ktpControlButton, ktpButtonCaption, L"&Open",
       CSize(T::kButtonWidth + 4 * T::kCharWidth, T::kButtonHeight)},
      {"menu-bar popup", ktpBarTypeMenuBar, ktpBarTop, ktpControlPopup, ktpButtonAutomatic, L"&File",
       CSize(T::kButtonWidth + 4 * T::kCharWidth, T::kButtonHeight)},
      {"split button", ktpBarTypeNormal, ktpBarTop, ktpControlSplitButtonPopup, ktpButtonIcon, L"Undo",
       CSize(T::kButtonWidth + T::kSplitDropDownWidth, T::kButtonHeight)},
      {"large button", ktpBarTypeNormal, ktpBarTop, ktpControlButton, ktpButtonIconAndCaptionBelow, L"Paste",
       CSize(T::kLargeWidth, T::kLargeHeight)},
      {"docked left", ktpBarTypeNormal, ktpBarLeft, ktpControlButton, ktpButtonIcon, L"Open",
       CSize(T::kButtonHeight, T::kButtonWidth)},
      {"popup item", ktpBarTypePopup, ktpBarPopup, ktpControlButton, ktpButtonAutomatic, L"&Save",
       CSize(T::kPopupItemWidth + 4 * T::kCharWidth, T::kPopupItemHeight)},
      {"edit field", ktpBarTypeNormal, ktpBarTop, ktpControlEdit, ktpButtonAutomatic, L"Find",
       CSize(T::kFieldWidth, T::kButtonHeight)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Bar bar(row.nBarType, row.nPosition);
    // A field is measured as one only when it is of the field's class; the
    // look gives a field without a width of its own the fixed one.
    CKTPControl* pControl = bar.Add(row.nControlType, row.lpszCaption, row.nStyle,
                                    row.nControlType == ktpControlEdit ? new CKTPControlEdit() : nullptr);
    if (row.nControlType == ktpControlEdit) pControl->SetWidth(0);
    EXPECT_EQ(pLook->DrawControl(nullptr, pControl, FALSE), row.expected);
    EXPECT_EQ(pLook->DrawBarSeparator(nullptr, bar.Get(), nullptr, FALSE).cx,
              row.nBarType == ktpBarTypePopup ? T::kPopupSeparator : T::kSeparator);
  }
  EXPECT_EQ(pLook->m_nControlsDrawn, 0);  // measuring only
  CKTPPaintManager::SetTheme(0);
}

