// Tool-bar controls and menu rows in the default look: the size a control
// asks for is the box it paints (measured, then drawn over a key colour and
// found again), captions break onto two lines where they should, the
// sizing rules give the documented figures, and menu rows measure their
// caption, shortcut, description and icon strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/testkit/testkit.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/images/KTPImageManagerIconHandle.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsMeasureDraw.h"

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr UINT kIconId = commandbars_test::kMeasureDrawIcon;
constexpr UINT kLargeIconId = commandbars_test::kMeasureDrawLargeIcon;

class DpiScope {
 public:
  explicit DpiScope(int nDpi) { KTPDpiHelper()->Init(nDpi, nDpi, TRUE); }
  ~DpiScope() { KTPDpiHelper()->Init(0, 0, TRUE); }
};

// The default look, made after any DPI change so that its lengths follow it.
class Look {
 public:
  Look() : m_p(new CKTPCommandBarsOffice2000Theme()) { m_p->RefreshMetrics(); }
  ~Look() { m_p->InternalRelease(); }
  CKTPCommandBarsOffice2000Theme* operator->() const { return m_p; }
  CKTPCommandBarsOffice2000Theme* Get() const { return m_p; }

 private:
  CKTPCommandBarsOffice2000Theme* m_p;
};

// A bar with no window, and controls on it.
class Bar {
 public:
  Bar(int nType, int nPosition, BOOL bPopupBar = FALSE) : m_p(bPopupBar ? new CKTPPopupBar() : new CKTPCommandBar()) {
    m_p->SetType(nType);
    m_p->m_barPosition = nPosition;
    CKTPImageManager* pImages = commandbars_test::MakeMeasureDrawImages();
    m_p->SetImageManager(pImages);
    pImages->InternalRelease();
  }
  ~Bar() {
    for (CKTPControl* pControl : m_controls) {
      pControl->SetParent(nullptr);
      pControl->InternalRelease();
    }
    m_p->InternalRelease();
  }
  CKTPControl* Add(int nType, LPCWSTR lpszCaption, int nStyle, UINT nIconId = 0) {
    CKTPControl* pControl = new CKTPControl();
    pControl->SetType(nType);
    pControl->SetCaption(lpszCaption);
    pControl->SetStyle(nStyle);
    pControl->m_nIconId = static_cast<int>(nIconId);
    pControl->SetParent(m_p);
    m_controls.push_back(pControl);
    return pControl;
  }
  CKTPCommandBar* operator->() const { return m_p; }
  CKTPCommandBar* Get() const { return m_p; }

 private:
  CKTPCommandBar* m_p;
  std::vector<CKTPControl*> m_controls;
};

// A 32-bit picture filled with the key colour.
class Canvas : public commandbars_test::Canvas {
 public:
  Canvas(int w, int h) : commandbars_test::Canvas(w, h, kKey) {}
  int InkCount() { return Ink(); }
  testkit::Image Picture() { return Enlarged(1); }
};

CSize Extent(CDC* pDC, CFont* pFont, LPCWSTR lpszText) {
  CFont* pOld = pDC->SelectObject(pFont);
  const CSize sz = pDC->GetTextExtent(CString(lpszText));
  pDC->SelectObject(pOld);
  return sz;
}

}  // namespace

// --- Measuring is drawing. ---

// For every control type and style (on tool bars, the menu bar, a bar
// docked at the left, a bar with captions below its icons and a popup
// bar): the size measured with the draw flag FALSE is the box the control
// paints with TRUE. Hot, a tool-bar control's frame covers exactly that
// box; not hot, its content lies inside it and is the same content it
// draws in a larger box, so nothing was clipped or shortened to fit.
TEST(ToolBarControls, MeasuringIsDrawing) {
  Look look;
  commandbars_test::ExpectMeasuringIsDrawing(look.Get(), commandbars_test::MeasureDrawControlRows(),
                                             {L"commandbars_toolbar", L"controls.png"});
}

// --- The sizing rules' figures. ---

TEST(ToolBarControls, SizesFollowTheCaptionAndImageRules) {
  Look look;
  Canvas canvas(200, 60);
  CDC* pDC = canvas.DC();
  Bar bar(ktpBarTypeNormal, ktpBarTop);
  bar->m_szButtons = CSize(23, 22);
  auto text = [&](CKTPControl* pControl, LPCWSTR lpsz) { return Extent(pDC, look->GetControlFont(pControl), lpsz); };

  CKTPControl* pCaption = bar.Add(ktpControlButton, L"&Open", ktpButtonCaption);
  const CSize szOpen = text(pCaption, L"Open");
  CKTPControl* pIconCaption = bar.Add(ktpControlButton, L"Open", ktpButtonIconAndCaption, kIconId);
  CKTPControl* pIconPopup = bar.Add(ktpControlPopup, L"Colours", ktpButtonIcon, kIconId);
  CKTPControl* pSplit = bar.Add(ktpControlSplitButtonPopup, L"Undo", ktpButtonIcon, kIconId);
  CKTPControl* pLarge = bar.Add(ktpControlButton, L"A", ktpButtonIconAndCaptionBelow, kLargeIconId);
  CKTPControl* pCheck = bar.Add(ktpControlCheckBox, L"Open", ktpButtonCaption);
  CKTPControl* pWide = bar.Add(ktpControlButton, L"Open", ktpButtonIcon, kIconId);
  pWide->SetWidth(57);
  const int nSplit = look->m_nSplitButtonDropDownWidth;

  struct Row {
    const char* name;
    CKTPControl* pControl;
    CSize expected;
  };
  const Row rows[] = {
      // Caption alone: 4 pixels either side, 3 above and below.
      {"caption button", pCaption, CSize(szOpen.cx + 8, std::max(22, static_cast<int>(szOpen.cy) + 6))},
      // The image cell (16 + 3 + 3), the caption one pixel into it, 3 after.
      {"icon and caption", pIconCaption, CSize(22 + szOpen.cx + 3, std::max(22, static_cast<int>(szOpen.cy) + 6))},
      // The drop-down glyph 7 pixels past the button's height.
      {"image-only popup", pIconPopup, CSize(29, 22)},
      {"split button", pSplit, CSize(23 + nSplit, 22)},
      {"large button, short caption", pLarge,
       CSize(std::max(2 * std::max(look->GetBaseControlHeight(), 18) - 4, 42), 3 * look->GetBaseControlHeight())},
      // The mark (13), 5 pixels, then the caption as a caption button.
      {"check box", pCheck, CSize(szOpen.cx + 8 + 5 + 13, std::max(22, static_cast<int>(szOpen.cy) + 6))},
      {"own width", pWide, CSize(57, 22)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(look->DrawControl(pDC, row.pControl, FALSE), row.expected);
  }
}

// With captions below the icons a button is as wide as its caption and 10
// pixels, as high as the button and the caption, and never narrower than
// high; a bar docked at the left keeps the caption horizontal under the
// image, so the button keeps its size.
TEST(ToolBarControls, CaptionsBelowIconsOnHorizontalAndVerticalBars) {
  Look look;
  Canvas canvas(100, 100);
  for (const int nPosition : {ktpBarTop, ktpBarLeft}) {
    SCOPED_TRACE(nPosition);
    Bar bar(ktpBarTypeNormal, nPosition);
    bar->m_szButtons = CSize(24, 22);
    bar->m_bTextBelow = TRUE;
    CKTPControl* pControl = bar.Add(ktpControlButton, L"Print", ktpButtonAutomatic, kIconId);
    const CSize szText = Extent(canvas.DC(), look->GetRegularFont(), L"Print");
    const int cy = 22 + szText.cy;
    EXPECT_EQ(look->DrawControl(canvas.DC(), pControl, FALSE),
              CSize(std::max(std::max(24, static_cast<int>(szText.cx) + 10), cy), cy));
  }
}

// A popup button without image on the menu bar keeps room for the drop-down
// glyph but does not draw it; on a tool bar the glyph follows the caption.
TEST(ToolBarControls, MenuBarPopupKeepsRoomForTheGlyphItDoesNotDraw) {
  Look look;
  Canvas canvas(200, 40);
  Bar menuBar(ktpBarTypeMenuBar, ktpBarTop);
  Bar toolBar(ktpBarTypeNormal, ktpBarTop);
  CKTPControl* pMenu = menuBar.Add(ktpControlPopup, L"File", ktpButtonAutomatic);
  CKTPControl* pTool = toolBar.Add(ktpControlPopup, L"File", ktpButtonCaption);
  const CSize sz = look->DrawControl(canvas.DC(), pMenu, FALSE);
  EXPECT_EQ(look->DrawControl(canvas.DC(), pTool, FALSE), sz);
  const CSize szText = Extent(canvas.DC(), look->GetControlFont(pMenu), L"File");
  EXPECT_EQ(sz, CSize(szText.cx + 12 + 6, szText.cy + 6));

  pMenu->SetRect(CRect(CPoint(10, 10), sz));
  look->DrawControl(canvas.DC(), pMenu, TRUE);
  const CRect rcMenu = canvas.InkBox();
  canvas.Clear();
  pTool->SetRect(CRect(CPoint(10, 10), sz));
  look->DrawControl(canvas.DC(), pTool, TRUE);
  const CRect rcTool = canvas.InkBox();
  // On the menu bar the caption alone is centred in the box; on the tool
  // bar the caption and the glyph 6 pixels after it are: the caption
  // starts 3 pixels further left and the glyph adds ink past it.
  EXPECT_EQ(rcMenu.left - rcTool.left, 3);
  EXPECT_GE(rcTool.right, rcMenu.right + 4);
}

// An icon is fitted into its box less the margins when it does not fit,
// keeping its proportions; a smaller one keeps its own size.
TEST(ToolBarControls, IconsAreFittedIntoTheirBox) {
  Look look;
  CKTPImageManager* pImages = commandbars_test::MakeMeasureDrawImages();
  CKTPImageManagerIcon* p16 = pImages->GetImage(kLargeIconId, 16);
  CKTPImageManagerIcon* p32 = pImages->GetImage(kLargeIconId, 32);
  ASSERT_NE(p16, nullptr);
  ASSERT_NE(p32, nullptr);
  ASSERT_EQ(p32->GetWidth(), 32);
  struct Row {
    CKTPImageManagerIcon* pIcon;
    int cxBox, cyBox, mx, my;
    CSize expected;
  };
  const Row rows[] = {
      {p32, 24, 24, 2, 2, CSize(20, 20)},
      {p16, 24, 24, 2, 2, CSize(16, 16)},
      {p16, 20, 24, 2, 2, CSize(16, 16)},  // 16 + 4 reaches the box: fitted to 16
      {p32, 40, 20, 2, 2, CSize(16, 16)},  // the height decides
      {p32, 14, 40, 0, 0, CSize(14, 14)},  // the width decides
      {nullptr, 24, 24, 2, 2, CSize(7, 9)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.cxBox << "x" << row.cyBox);
    EXPECT_EQ(look->AdjustIconSizeWithMargins(row.pIcon, 7, 9, FALSE, row.cxBox, row.cyBox, row.mx, row.my),
              row.expected);
  }
  EXPECT_EQ(look->FitImageSize(nullptr, 12, 13), CSize(12, 13));
  pImages->InternalRelease();

  // Automatic icon sizes follow the control height in steps of 8.
  look->m_bAutoResizeIcons = TRUE;
  const int a = std::max(look->GetBaseControlHeight(), 18) - 4;
  EXPECT_EQ(look->GetAutoIconSize(FALSE), CSize(8 * std::max(a / 8, 2), 8 * std::max(a / 8, 2)));
  EXPECT_EQ(look->GetAutoIconSize(TRUE), CSize(8 * std::max(2 * a / 8, 2), 8 * std::max(2 * a / 8, 2)));
}

// --- Captions. ---

// Large buttons break their caption at the space nearest its middle
// (looking right of it first); captions without a usable space, or whose
// first character is a space, stay on one line. Measured, the caption is
// as wide as its wider line and two lines high.
TEST(ToolBarCaptions, TwoLineCaptionsBreakNearTheMiddle) {
  struct Row {
    LPCWSTR lpszCaption, lpszLine1, lpszLine2;
  };
  const Row rows[] = {
      {L"Save As Copy", L"Save As", L"Copy"},
      {L"Paste", L"Paste", L""},
      {L"Print Preview", L"Print", L"Preview"},
      {L"New Window Here", L"New Window", L"Here"},
      {L" Leading space here", L" Leading space here", L""},
      {L"a b", L"a b", L""},          // too short to break
      {L"ab cd", L"ab", L"cd"},
      {L"Zoom to Page Width", L"Zoom to", L"Page Width"},
      {L"&Format Painter", L"&Format", L"Painter"},
      {L"A bcdefghijkl", L"A bcdefghijkl", L""},  // the only space lies before the first index looked at
  };
  Look look;
  Canvas canvas(200, 60);
  Bar bar(ktpBarTypeNormal, ktpBarTop);
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.lpszLine1 << " | " << row.lpszLine2);
    CString strLine1, strLine2;
    look->SplitCaption(row.lpszCaption, strLine1, strLine2);
    EXPECT_EQ(strLine1, CString(row.lpszLine1));
    EXPECT_EQ(strLine2, CString(row.lpszLine2));

    CKTPControl* pControl = bar.Add(ktpControlButton, row.lpszCaption, ktpButtonIconAndCaptionBelow);
    CFont* pFont = look->GetControlFont(pControl);
    CString strStripped1 = strLine1, strStripped2 = strLine2;
    CKTPPaintManager::StripMnemonics(strStripped1);
    CKTPPaintManager::StripMnemonics(strStripped2);
    const CSize sz1 = Extent(canvas.DC(), pFont, strStripped1);
    const int w2 = strStripped2.IsEmpty() ? 0 : Extent(canvas.DC(), pFont, strStripped2).cx;
    CFont* pOld = canvas.DC()->SelectObject(pFont);
    EXPECT_EQ(look->DrawTwoLineCaption(canvas.DC(), pControl, CRect(), FALSE, FALSE, FALSE),
              CSize(std::max<int>(sz1.cx, w2), 2 * sz1.cy));
    // The drop-down glyph goes after the second line.
    EXPECT_EQ(look->DrawTwoLineCaption(canvas.DC(), pControl, CRect(), FALSE, FALSE, TRUE).cx,
              std::max<int>(sz1.cx, w2 + 10));
    canvas.DC()->SelectObject(pOld);
  }
  // Without splitting the whole caption is line one.
  look->m_bSplitTwoLineCaptions = FALSE;
  CKTPControl* pControl = bar.Add(ktpControlButton, L"Save As Copy", ktpButtonIconAndCaptionBelow);
  CFont* pOld = canvas.DC()->SelectObject(look->GetControlFont(pControl));
  EXPECT_EQ(look->DrawTwoLineCaption(canvas.DC(), pControl, CRect(), FALSE, FALSE, FALSE).cx,
            canvas.DC()->GetTextExtent(CString(L"Save As Copy")).cx);
  canvas.DC()->SelectObject(pOld);
}

// A disabled caption with the emboss flag is drawn twice, first in colour 20
// one pixel down and right; with keyboard cues hidden the marker is gone.
TEST(ToolBarCaptions, DisabledCaptionsAreEmbossed) {
  Look look;
  Canvas canvas(120, 40);
  Bar bar(ktpBarTypeNormal, ktpBarTop);
  CKTPControl* pControl = bar.Add(ktpControlButton, L"Open", ktpButtonCaption);
  pControl->SetEnabled(FALSE);
  const CSize sz = look->DrawControl(canvas.DC(), pControl, FALSE);
  pControl->SetRect(CRect(CPoint(10, 10), sz));
  look->DrawControl(canvas.DC(), pControl, TRUE);
  const int nEmbossed = canvas.InkCount();
  const CRect rcEmbossed = canvas.InkBox();
  canvas.Clear();
  look->m_bEmbossedDisabledText = FALSE;
  look->DrawControl(canvas.DC(), pControl, TRUE);
  EXPECT_GT(nEmbossed, canvas.InkCount());
  CRect rcPlain = canvas.InkBox();
  rcPlain.right += 1;
  rcPlain.bottom += 1;
  EXPECT_EQ(rcEmbossed, rcPlain);
}

// --- Menu rows. ---

// A row is 32 pixels, the label gap, the caption, the shortcut and the icon
// strip wide; a row with a description is as wide as half the description
// needs and as high as its caption and two lines of it; the row's own
// width wins.
TEST(MenuRows, WidthsFromCaptionShortcutAndDescription) {
  Look look;
  Canvas canvas(300, 100);
  CDC* pDC = canvas.DC();
  Bar bar(ktpBarTypePopup, ktpBarPopup, TRUE);
  const int nStrip = look->GetPopupIconStripWidth(bar.Get()) - 1;
  const int nGap = look->m_nEditLabelGap;
  const int nCell = look->GetPopupIconCellSize(bar.Get()).cy;

  CKTPControl* pPlain = bar.Add(ktpControlButton, L"&Close", ktpButtonAutomatic);
  CKTPControl* pShortcut = bar.Add(ktpControlButton, L"&Save\tCtrl+S", ktpButtonAutomatic);
  CKTPControl* pCustom = bar.Add(ktpControlButton, L"&Save\tCtrl+S", ktpButtonAutomatic);
  pCustom->m_strCustomShortcutText = L"F12";
  CKTPControl* pSubmenu = bar.Add(ktpControlPopup, L"&Recent\tCtrl+R", ktpButtonAutomatic);
  CKTPControl* pDescribed = bar.Add(ktpControlButton, L"&Print\tCtrl+P", 5);
  pDescribed->m_strDescriptionText = L"Send the document to a printer of your choice";
  CKTPControl* pNoDescription = bar.Add(ktpControlButton, L"&Print\tCtrl+P", 5);
  CKTPControl* pWide = bar.Add(ktpControlButton, L"&Save\tCtrl+S", ktpButtonAutomatic);
  pWide->SetWidth(200);

  CFont* pFont = look->GetControlFont(pPlain);
  auto w = [&](LPCWSTR lpsz, CFont* pWith) { return static_cast<int>(Extent(pDC, pWith, lpsz).cx); };
  CFont* pBold = look->GetRegularBoldFont();
  const int d = w(L"Send the document to a printer of your choice", pFont);
  CFont* pOld = pDC->SelectObject(pFont);
  CRect rcTwo(0, 0, (20 + d) / 2, 0);
  pDC->DrawText(CString(L"1\n2"), &rcTwo, DT_CALCRECT | DT_WORDBREAK);
  pDC->SelectObject(pOld);
  const int nBoldHeight = Extent(pDC, pBold, L"Print").cy;

  struct Row {
    const char* name;
    CKTPControl* pControl;
    CSize expected;
  };
  const Row rows[] = {
      {"caption only", pPlain, CSize(32 + nGap + w(L"Close", pFont) + nStrip, nCell)},
      {"with shortcut", pShortcut, CSize(32 + nGap + w(L"Save", pFont) + w(L"Ctrl+S", pFont) + nStrip, nCell)},
      {"custom shortcut wins", pCustom, CSize(32 + nGap + w(L"Save", pFont) + w(L"F12", pFont) + nStrip, nCell)},
      {"submenu shows no shortcut", pSubmenu, CSize(32 + nGap + w(L"Recent", pFont) + nStrip, nCell)},
      {"with description", pDescribed,
       CSize(std::max(32 + nGap + w(L"Print", pBold) + w(L"Ctrl+P", pBold) + nStrip, 32 + nGap + d / 2 + nStrip),
             std::max(nCell, nBoldHeight + static_cast<int>(rcTwo.Height()) + 19))},
      {"empty description: an ordinary row", pNoDescription,
       CSize(32 + nGap + w(L"Print", pFont) + w(L"Ctrl+P", pFont) + nStrip, nCell)},
      {"own width", pWide, CSize(200, nCell)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(look->DrawControl(pDC, row.pControl, FALSE), row.expected);
  }
}

// The icon strip is one icon cell plus a pixel (two cells with a separate
// check column), the cell 4 pixels wider than the item height or the icon,
// and a row as high as the cell: at 96 and at 144 DPI.
TEST(MenuRows, IconStripAndRowHeightsAt96And144Dpi) {
  for (const int nDpi : {96, 144}) {
    DpiScope dpi(nDpi);
    Look look;
    const int nItem = look->GetPopupItemHeight();
    Canvas canvas(300, 60);
    for (const int nIcon : {16, 24, 32}) {
      for (const BOOL bCheckColumn : {FALSE, TRUE}) {
        SCOPED_TRACE(testing::Message() << nDpi << " DPI, icon " << nIcon << (bCheckColumn ? ", check column" : ""));
        Bar bar(ktpBarTypePopup, ktpBarPopup, TRUE);
        bar->m_szIcons = CSize(nIcon, nIcon);
        static_cast<CKTPPopupBar*>(bar.Get())->m_bDoubleGripper = bCheckColumn;
        const CSize szCell(std::max(nItem, nIcon) + KTPDpiHelper()->ScaleX(4),
                           std::max(nItem, nIcon + KTPDpiHelper()->ScaleY(6)));
        EXPECT_EQ(look->CKTPPaintManager::GetPopupIconCellSize(bar.Get()), szCell);
        const int nCellWidth = look->GetPopupIconCellSize(bar.Get()).cx;
        EXPECT_EQ(look->GetPopupIconStripWidth(bar.Get()), (bCheckColumn ? 2 : 1) * nCellWidth + 1);
        CKTPControl* pRow = bar.Add(ktpControlButton, L"Close", ktpButtonAutomatic);
        EXPECT_EQ(look->DrawControl(canvas.DC(), pRow, FALSE).cy, look->GetPopupIconCellSize(bar.Get()).cy);
      }
    }
    // A label of caption style is one item high.
    Bar bar(ktpBarTypePopup, ktpBarPopup, TRUE);
    bar->m_szIcons = CSize(32, 32);
    CKTPControl* pLabel = bar.Add(ktpControlLabel, L"Recent", ktpButtonCaption);
    EXPECT_EQ(look->DrawControl(canvas.DC(), pLabel, FALSE).cy, nItem);
    // Icon strips belong to popup bars only.
    Bar toolBar(ktpBarTypeNormal, ktpBarTop);
    EXPECT_EQ(look->GetPopupIconStripWidth(toolBar.Get()), 0);
  }
}

// A disabled row is drawn twice with the emboss flag, once when selected.
TEST(MenuRows, DisabledRowsAreEmbossedUnlessSelected) {
  Look look;
  Canvas canvas(200, 40);
  Bar bar(ktpBarTypePopup, ktpBarPopup, TRUE);
  CKTPControl* pRow = bar.Add(ktpControlButton, L"Close", ktpButtonAutomatic);
  pRow->SetEnabled(FALSE);
  pRow->SetRect(CRect(0, 5, 200, 5 + look->DrawControl(canvas.DC(), pRow, FALSE).cy));
  int nInk[2] = {};
  for (const int nSelected : {0, 1}) {
    canvas.Clear();
    pRow->m_bSelected = nSelected;
    // Only the text part, so that the look's selection box stays out.
    look->CKTPPaintManager::DrawPopupBarControl(canvas.DC(), pRow, TRUE);
    nInk[nSelected] = canvas.InkCount();
  }
  EXPECT_GT(nInk[0], nInk[1] + 10);
}
