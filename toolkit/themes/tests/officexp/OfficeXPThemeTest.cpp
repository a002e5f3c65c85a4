// The flat look's bars and states, read back by pixel from 32-bit DIBs: the
// one-pixel highlight faces of every state, the hot icon lifted off its
// shadow, a menu joined to the tool-bar button that opened it, dotted
// grippers, separator lines and sizes, the faces of docked and floating
// bars, and a menu and a tool bar painted by the bars themselves.
#include <gtest/gtest.h>

#include "toolkit/themes/tests/OfficeXPThemeTestKit.h"

using namespace officexp_test;

// The constructor's settings, and the factory's id 1.
TEST(OfficeXPTheme, ConstructorSettingsAndFactoryId) {
  auto look = MakeLook();
  EXPECT_TRUE(look->GetStatusBarPaintManager() &&
              look->GetStatusBarPaintManager()->IsKindOf(RUNTIME_CLASS(CKTPStatusBarThemeOfficeXP)));
  EXPECT_TRUE(look->m_bFlatMenuBar);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(look->GetImageStyleFlags()[i]) << i;
  EXPECT_FALSE(look->m_bEmbossedDisabledText);
  ASSERT_NE(look->GetShadowManager(), nullptr);
  EXPECT_EQ(look->GetShadowManager()->m_nShadowOptions, 3);
  EXPECT_EQ(look->m_nEditLabelGap, KTPDpiHelper()->ScaleX(8));
  EXPECT_EQ(look->GetThemeStyleValue(), 1);

  CKTPPaintManager* p = CKTPPaintManager::CreateTheme(1);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CKTPCommandBarsOfficeXPTheme)));
  p->InternalRelease();
}

// Every row of the state table: the one-pixel border at the corners, the
// fill inside, nothing outside. The mouse over a disabled control shows
// nothing; the keyboard's selection does.
TEST(OfficeXPTheme, StateBackgroundRows) {
  struct Row {
    const char* name;
    int nSelected, nPressed;
    BOOL bEnabled;
    int nChecked;
    BOOL bPopuped;
    int nPosition;
    int nBorder, nFill;
  };
  const Row rows[] = {
      {"resting", 0, 0, TRUE, 0, FALSE, ktpBarTop, kNone, kNone},
      {"hot", 1, 0, TRUE, 0, FALSE, ktpBarTop, 32, 31},
      {"held, mouse gone", 0, 1, TRUE, 0, FALSE, ktpBarTop, 32, 31},
      {"pressed", 1, 1, TRUE, 0, FALSE, ktpBarTop, 50, 33},
      {"pressed by keyboard", 0, 2, TRUE, 0, FALSE, ktpBarTop, 50, 33},
      {"open popup", 1, 0, TRUE, 0, TRUE, ktpBarTop, 43, 30},
      {"checked", 0, 0, TRUE, 1, FALSE, ktpBarTop, 37, 36},
      {"indeterminate", 0, 0, TRUE, 2, FALSE, ktpBarTop, 37, 51},
      {"checked and hot", 1, 0, TRUE, 1, FALSE, ktpBarTop, 50, 33},
      {"disabled, mouse over", 1, 0, FALSE, 0, FALSE, ktpBarTop, kNone, kNone},
      {"disabled, keyboard-selected", 2, 0, FALSE, 0, FALSE, ktpBarTop, 32, 31},
      {"disabled, keyboard-selected, checked", 3, 0, FALSE, 1, FALSE, ktpBarTop, 32, 33},
      {"disabled, keyboard-selected, in a menu", 2, 0, FALSE, 0, FALSE, ktpBarPopup, 32, 41},
      {"disabled, mouse over, in a menu", 1, 0, FALSE, 0, FALSE, ktpBarPopup, kNone, kNone},
      {"disabled and checked", 0, 0, FALSE, 1, FALSE, ktpBarTop, 58, 36},
      {"disabled and checked, in a menu", 0, 0, FALSE, 1, FALSE, ktpBarPopup, 58, kNone},
  };
  auto look = MakeLook();
  Canvas sheet(4 * 40, 4 * 30);
  int nSheet = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Canvas canvas(40, 30);
    const CRect rc(6, 5, 30, 25);
    look->DrawStateBackground(canvas.DC(), rc, row.nSelected, row.nPressed, row.bEnabled, row.nChecked, row.bPopuped,
                              ktpBarTypeNormal, row.nPosition);
    const COLORREF clrBorder = row.nBorder == kNone ? kPaper : Distinct(row.nBorder);
    const COLORREF clrFill = row.nFill == kNone ? kPaper : Distinct(row.nFill);
    EXPECT_EQ(canvas.At(rc.left, rc.top), clrBorder);
    EXPECT_EQ(canvas.At(rc.right - 1, rc.bottom - 1), clrBorder);
    EXPECT_EQ(canvas.At(rc.left + 5, rc.bottom - 1), clrBorder);
    EXPECT_EQ(canvas.At(rc.left + 1, rc.top + 1), clrFill);
    EXPECT_EQ(canvas.At(rc.right - 2, rc.bottom - 2), clrFill);
    EXPECT_EQ(canvas.Ink(CRect(0, 0, 40, 30)) - canvas.Ink(rc), 0);
    ::BitBlt(sheet.DC()->m_hDC, (nSheet % 4) * 40, (nSheet / 4) * 30, 40, 30, canvas.DC()->m_hDC, 0, 0, SRCCOPY);
    ++nSheet;
  }
  sheet.Save(L"state_faces.png", 4);
}

// A hot raster icon with a shadow: the shadow one pixel right and down, the
// icon one pixel left and up. Without the shadow flag, the icon in place.
TEST(OfficeXPTheme, HotIconRisesOverItsShadow) {
  auto look = MakeLook();
  IconHolder icon;
  ASSERT_FALSE(icon.p->IsAlpha());
  const COLORREF clrIcon = RGB(0x80, 0, 0);
  // Drawn at (4, 4), the square would cover (7..16, 7..16).
  struct Row {
    const char* name;
    BOOL bShadow;
    int nSelected, nPressed;
    int nIconFrom, nIconTo;  // first and last column/row of the icon's square
    BOOL bShadowBeyond;      // ink at (18, 18) of another colour than the icon
  };
  const Row rows[] = {
      {"hot", TRUE, 1, 0, 6, 15, TRUE},
      {"held, mouse gone", TRUE, 0, 1, 6, 15, TRUE},
      {"hot without the shadow flag", FALSE, 1, 0, 7, 16, FALSE},
      {"pressed", TRUE, 1, 1, 7, 16, FALSE},
      {"resting", TRUE, 0, 0, 7, 16, FALSE},
  };
  Canvas sheet(5 * 28, 28);
  int nSheet = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    look->GetImageStyleFlags()[2] = row.bShadow;
    Canvas canvas(28, 28);
    look->DrawControlImage(canvas.DC(), CPoint(4, 4), CSize(16, 16), icon.p, row.nSelected, row.nPressed, TRUE, FALSE,
                           FALSE, TRUE);
    EXPECT_EQ(canvas.At(row.nIconFrom, row.nIconFrom), clrIcon);
    EXPECT_EQ(canvas.At(row.nIconTo, row.nIconTo - 4), clrIcon);
    EXPECT_EQ(canvas.At(row.nIconFrom - 1, row.nIconFrom), kPaper);
    const COLORREF clrBeyond = canvas.At(18, 18);
    const COLORREF clrEdge = canvas.At(row.nIconTo + 1, row.nIconTo + 1);
    if (row.bShadowBeyond) {
      // The shadow's square (8..17) shows below and right of the icon's.
      EXPECT_EQ(clrBeyond, kPaper);
      EXPECT_NE(clrEdge, kPaper);
      EXPECT_NE(clrEdge, clrIcon);
      EXPECT_NE(canvas.At(17, 10), kPaper);
    } else {
      EXPECT_EQ(clrEdge, kPaper);
      EXPECT_EQ(canvas.At(row.nIconTo + 1, 10), kPaper);
    }
    ::BitBlt(sheet.DC()->m_hDC, nSheet++ * 28, 0, 28, 28, canvas.DC()->m_hDC, 0, 0, SRCCOPY);
  }
  look->GetImageStyleFlags()[2] = TRUE;
  sheet.Save(L"hot_icon.png", 6);
}

// A menu opened from a tool-bar button overlaps the button's last pixel
// row; the frame leaves that stretch open in the tool-bar face, so the two
// read as one. A submenu opened from a menu row keeps its whole border.
TEST(OfficeXPTheme, MenuJoinsTheButtonThatOpenedIt) {
  struct Row {
    const char* name;
    int nOpenerBarType;
    BOOL bJoined;
  };
  const Row rows[] = {
      {"from a tool-bar button", ktpBarTypeNormal, TRUE},
      {"from a menu row", ktpBarTypePopup, FALSE},
  };
  auto look = MakeLook();
  const COLORREF clrBorder = Distinct(43), clrJoin = Distinct(30), clrFace = Distinct(41);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The opener's bar: a window at (50, 100), its button at (20, 2, 60, 28),
    // on the screen (70, 102, 110, 128).
    Bar opener(row.nOpenerBarType, row.nOpenerBarType == ktpBarTypePopup ? ktpBarPopup : ktpBarTop);
    HWND hOpener = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 50, 100, 300, 30, nullptr, nullptr,
                                     nullptr, nullptr);
    ASSERT_TRUE(hOpener);
    ASSERT_TRUE(opener.Get()->Attach(hOpener));
    auto* pButton = opener.Add<CKTPControlPopup>(ktpControlButtonPopup, CRect(20, 2, 60, 28));

    // The menu, placed one pixel over the button's bottom edge.
    Bar menu(ktpBarTypePopup, ktpBarPopup, new CKTPPopupBar());
    auto* pMenu = static_cast<CKTPPopupBar*>(menu.Get());
    ASSERT_TRUE(pMenu->CreatePopupWindow());
    ::SetWindowPos(pMenu->GetSafeHwnd(), nullptr, 70, 127, 120, 80, SWP_NOACTIVATE | SWP_NOZORDER);
    pMenu->SetControlPopup(pButton);

    Canvas canvas(120, 80);
    look->DrawBarFrame(canvas.DC(), pMenu);
    pMenu->SetControlPopup(nullptr);
    opener.Get()->Detach();
    ::DestroyWindow(hOpener);

    // The button spans menu columns 0..39: open from 1 to 38.
    EXPECT_EQ(canvas.At(0, 0), clrBorder);
    EXPECT_EQ(canvas.At(1, 0), row.bJoined ? clrJoin : clrBorder);
    EXPECT_EQ(canvas.At(38, 0), row.bJoined ? clrJoin : clrBorder);
    EXPECT_EQ(canvas.At(39, 0), clrBorder);
    EXPECT_EQ(canvas.At(80, 0), clrBorder);
    EXPECT_EQ(canvas.At(0, 1), clrBorder);
    EXPECT_EQ(canvas.At(20, 1), clrFace);
    EXPECT_EQ(canvas.At(119, 79), clrBorder);
    if (row.bJoined) canvas.Save(L"menu_join.png", 4);
  }
}

// Dotted grippers: three-pixel dashes every second line, in colour 38, and
// their size; across a top bar and down a left one.
TEST(OfficeXPTheme, DottedGrippers) {
  auto look = MakeLook();
  const COLORREF clrDot = Distinct(38);
  {
    SCOPED_TRACE("top");
    Bar bar(ktpBarTypeNormal, ktpBarTop);
    bar.AddToRow(CRect(12, 2, 60, 26));
    EXPECT_EQ(look->DrawBarGripper(nullptr, bar.Get(), FALSE), CSize(8, 0));
    Canvas canvas(70, 30);
    look->DrawBarGripper(canvas.DC(), bar.Get(), TRUE);
    const int nHeight = 26 + bar.Get()->GetBorders().bottom;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 10; ++x) {
        const bool bDot = x >= 3 && x < 6 && y >= 5 && y % 2 == 1 && y < nHeight - 5;
        EXPECT_EQ(canvas.At(x, y), bDot ? clrDot : kPaper) << x << "," << y;
      }
    EXPECT_EQ(canvas.Ink(CRect(10, 0, 70, 30)), 0);
    canvas.Save(L"gripper_top.png", 6);
  }
  {
    SCOPED_TRACE("left");
    Bar bar(ktpBarTypeNormal, ktpBarLeft);
    bar.AddToRow(CRect(2, 12, 26, 60));
    EXPECT_EQ(look->DrawBarGripper(nullptr, bar.Get(), FALSE), CSize(0, 8));
    Canvas canvas(30, 70);
    look->DrawBarGripper(canvas.DC(), bar.Get(), TRUE);
    const int nWidth = 26 + bar.Get()->GetBorders().right;
    for (int x = 0; x < 30; ++x)
      for (int y = 0; y < 10; ++y) {
        const bool bDot = y >= 3 && y < 6 && x >= 5 && x % 2 == 1 && x < nWidth - 5;
        EXPECT_EQ(canvas.At(x, y), bDot ? clrDot : kPaper) << x << "," << y;
      }
  }
}

// Separators: their size when measured, and the one-pixel line in colour 39
// where each kind of bar draws it.
TEST(OfficeXPTheme, SeparatorSizesAndLines) {
  auto look = MakeLook();
  const COLORREF clrLine = Distinct(39);
  struct Row {
    const char* name;
    int nBarType, nPosition;
    BOOL bWrap;
    CSize szMeasured;
    CRect rcLine;  // where the line is, in the canvas
  };
  // The control sits at (30, 20, 100, 40), its row at (4, 20, 110, 40).
  Bar popupBar(ktpBarTypePopup, ktpBarPopup, new CKTPPopupBar());
  const int nMenuLineFrom = 30 + look->GetPopupIconStripWidth(popupBar.Get()) + look->m_nEditLabelGap - 1;
  const Row rows[] = {
      {"tool bar", ktpBarTypeNormal, ktpBarTop, FALSE, CSize(6, 6), CRect(26, 20, 27, 40)},
      {"tool bar, new row", ktpBarTypeNormal, ktpBarTop, TRUE, CSize(6, 6), CRect(4, 16, 110, 17)},
      {"vertical tool bar", ktpBarTypeNormal, ktpBarLeft, FALSE, CSize(6, 6), CRect(4, 16, 110, 17)},
      {"vertical tool bar, new column", ktpBarTypeNormal, ktpBarLeft, TRUE, CSize(6, 6), CRect(112, 24, 113, 40)},
      {"menu", ktpBarTypePopup, ktpBarPopup, FALSE, CSize(3, 3), CRect(nMenuLineFrom, 18, 101, 19)},
      {"menu, new column", ktpBarTypePopup, ktpBarPopup, TRUE, CSize(3, 3), CRect(28, 19, 29, 41)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Bar bar(row.nBarType, row.nPosition, row.nBarType == ktpBarTypePopup ? new CKTPPopupBar() : nullptr);
    CKTPControl* pControl = bar.Add(ktpControlButton, CRect(30, 20, 100, 40));
    pControl->SetRowRect(CRect(4, 20, 110, 40));
    pControl->SetWrap(row.bWrap);
    EXPECT_EQ(look->DrawBarSeparator(nullptr, bar.Get(), pControl, FALSE), row.szMeasured);
    Canvas canvas(120, 50);
    EXPECT_EQ(look->DrawBarSeparator(canvas.DC(), bar.Get(), pControl, TRUE), CSize(0, 0));
    EXPECT_EQ(canvas.Count(row.rcLine, clrLine), row.rcLine.Width() * row.rcLine.Height());
    EXPECT_EQ(canvas.Ink(), row.rcLine.Width() * row.rcLine.Height());
  }
}

// Bar faces: a docked flat bar is filled with colour 15 and has no corner
// pixels; a docked bar that is not flat has the light face 30 framed in 15
// with its inner corners in 15; a floating bar a two-pixel border (61)
// with rounded inner corners.
TEST(OfficeXPTheme, DockedAndFloatingBarFaces) {
  struct Row {
    const char* name;
    int nBarType, nPosition;
    COLORREF clrCorner, clrEdge, clrInnerCorner, clrInside;
  };
  const Row rows[] = {
      {"docked menu bar (flat)", ktpBarTypeMenuBar, ktpBarTop, Distinct(15), Distinct(15), Distinct(15), Distinct(15)},
      {"docked tool bar", ktpBarTypeNormal, ktpBarTop, Distinct(15), Distinct(15), Distinct(15), Distinct(30)},
      {"floating tool bar", ktpBarTypeNormal, ktpBarFloating, Distinct(61), Distinct(61), Distinct(61), Distinct(30)},
  };
  auto look = MakeLook();
  Canvas sheet(3 * 70, 34);
  int nSheet = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Bar bar(row.nBarType, row.nPosition);
    bar.AddToRow(CRect(10, 2, 60, 26));
    const CRect rcBorders = bar.Get()->GetBorders();
    const CRect rc(0, 0, 60 + rcBorders.right, 26 + rcBorders.bottom);
    Canvas canvas(70, 34);
    look->DrawBarFrame(canvas.DC(), bar.Get());
    EXPECT_EQ(canvas.InkBox(), rc);
    EXPECT_EQ(canvas.At(0, 0), row.clrCorner);
    EXPECT_EQ(canvas.At(rc.right - 1, rc.bottom - 1), row.clrCorner);
    EXPECT_EQ(canvas.At(20, 0), row.clrEdge);
    const int d = row.nPosition == ktpBarFloating ? 2 : 1;
    EXPECT_EQ(canvas.At(d, d), row.clrInnerCorner);
    EXPECT_EQ(canvas.At(rc.right - 1 - d, rc.bottom - 1 - d), row.clrInnerCorner);
    EXPECT_EQ(canvas.At(d + 1, d), row.clrInside);
    EXPECT_EQ(canvas.At(20, 12), row.clrInside);
    ::BitBlt(sheet.DC()->m_hDC, nSheet++ * 70, 0, 70, 34, canvas.DC()->m_hDC, 0, 0, SRCCOPY);
  }
  sheet.Save(L"bar_faces.png", 4);
}

// Text colours: in menus by the enabled and selected state only; on bars
// the first match of the look's rules.
TEST(OfficeXPTheme, StateTextColours) {
  struct Row {
    int nSelected, nPressed;
    BOOL bEnabled;
    int nChecked;
    BOOL bPopuped;
    int nBarType, nPosition;
    int nColour;
  };
  const Row rows[] = {
      {1, 0, FALSE, 0, FALSE, ktpBarTypePopup, ktpBarPopup, 35}, {1, 0, TRUE, 0, FALSE, ktpBarTypePopup, ktpBarPopup, 45},
      {0, 0, TRUE, 1, FALSE, ktpBarTypePopup, ktpBarPopup, 44},  {1, 0, FALSE, 0, FALSE, ktpBarTypeNormal, ktpBarTop, 60},
      {1, 0, TRUE, 0, TRUE, ktpBarTypeNormal, ktpBarTop, 46},    {0, 0, TRUE, 1, FALSE, ktpBarTypeNormal, ktpBarTop, 45},
      {0, 2, TRUE, 0, FALSE, ktpBarTypeNormal, ktpBarTop, 47},   {0, 1, TRUE, 0, FALSE, ktpBarTypeNormal, ktpBarTop, 45},
      {0, 0, TRUE, 0, FALSE, ktpBarTypeNormal, ktpBarTop, 46},   {0, 0, TRUE, 0, FALSE, ktpBarTypeNormal, ktpBarPopup, 44},
      {1, 0, TRUE, 0, FALSE, ktpBarTypeNormal, ktpBarTop, 45},   {1, 1, TRUE, 0, FALSE, ktpBarTypeNormal, ktpBarTop, 47},
  };
  auto look = MakeLook();
  for (const Row& row : rows)
    EXPECT_EQ(look->GetStateTextColor(row.nSelected, row.nPressed, row.bEnabled, row.nChecked, row.bPopuped,
                                      row.nBarType, row.nPosition),
              Distinct(row.nColour))
        << "expected colour " << row.nColour;
}

// A menu and a tool bar laid out and painted by the bars themselves, with
// the look's own colours: the icon column, the selected row's highlight, a
// checked row, a disabled row, a submenu arrow and a separator; tool-bar
// buttons hot, checked and pressed. Left in the scratch folder to look at;
// the decisive pixels are read back.
TEST(OfficeXPTheme, MenuAndToolBarPaintedByTheBars) {
  Held<CKTPCommandBarsOfficeXPTheme> look(new CKTPCommandBarsOfficeXPTheme());
  look->RefreshMetrics();
  Held<CKTPCommandBars> owner(new CKTPCommandBars());
  owner->SetPaintManager(look.p);
  constexpr UINT kIconId = 4711;
  {
    CKTPImageManagerIconHandle handle(MakeSquareIcon(), TRUE, FALSE);
    KTPImageManager()->SetIcon(handle, kIconId, 16, 16);
  }

  // The menu: New (icon, selected), Open, Ruler (checked), Print (disabled),
  // a separator, Recent (submenu).
  CKTPPopupBar* pMenu = CKTPPopupBar::CreatePopupBar(owner.p);
  ASSERT_NE(pMenu, nullptr);
  Held<CKTPPopupBar> menu(pMenu);
  struct Item {
    int nType;
    UINT nId;
    LPCWSTR lpszCaption;
  };
  const Item items[] = {{ktpControlButton, kIconId, L"&New"},     {ktpControlButton, 102, L"&Open..."},
                        {ktpControlButton, 103, L"&Ruler"},       {ktpControlButton, 104, L"&Print"},
                        {ktpControlPopup, 105, L"Recent &Files"}};
  for (const Item& item : items) pMenu->GetControls()->Add(item.nType, item.nId)->SetCaption(item.lpszCaption);
  CKTPControl* pNew = pMenu->GetControl(0);
  CKTPControl* pRuler = pMenu->GetControl(2);
  CKTPControl* pPrint = pMenu->GetControl(3);
  pNew->m_bSelected = TRUE;
  pRuler->SetChecked(1);
  pPrint->SetEnabled(FALSE);
  pMenu->GetControl(4)->SetBeginGroup(TRUE);
  const CSize szMenu = pMenu->CalcDynamicLayout(0, 0);
  ASSERT_GT(szMenu.cx, 40);
  ASSERT_GT(szMenu.cy, 5 * look->GetPopupItemHeight());

  Canvas menuCanvas(szMenu.cx, szMenu.cy);
  pMenu->DrawCommandBar(menuCanvas.DC(), CRect(0, 0, szMenu.cx, szMenu.cy));
  menuCanvas.Save(L"menu.png", 3);
  const CRect rcNew = pNew->GetRect();
  const CRect rcRuler = pRuler->GetRect();
  const CRect rcPrint = pPrint->GetRect();
  // The frame, the face, the icon column beside a row that is not hot.
  EXPECT_EQ(menuCanvas.At(0, 0), look->GetIndexedColor(43));
  EXPECT_EQ(menuCanvas.At(szMenu.cx - 1, szMenu.cy - 1), look->GetIndexedColor(43));
  EXPECT_EQ(menuCanvas.At(szMenu.cx - 3, rcPrint.CenterPoint().y), look->GetIndexedColor(41));
  EXPECT_EQ(menuCanvas.At(rcPrint.left + 1, rcPrint.top + 1), look->GetIndexedColor(30));
  // The selected row: one-pixel border, light fill, over the column too.
  EXPECT_EQ(menuCanvas.At(rcNew.left, rcNew.top), look->GetIndexedColor(32));
  EXPECT_EQ(menuCanvas.At(rcNew.right - 1, rcNew.bottom - 1), look->GetIndexedColor(32));
  EXPECT_EQ(menuCanvas.At(rcNew.right - 3, rcNew.top + 2), look->GetIndexedColor(31));
  // The checked row's icon cell.
  EXPECT_EQ(menuCanvas.At(rcRuler.left, rcRuler.top), look->GetIndexedColor(37));
  EXPECT_EQ(menuCanvas.At(rcRuler.left + 1, rcRuler.top + 1), look->GetIndexedColor(36));
  // The separator's line, in the text part only.
  const CRect rcRecent = pMenu->GetControl(4)->GetRect();
  EXPECT_EQ(menuCanvas.At(rcRecent.right - 5, rcRecent.top - 2), look->GetIndexedColor(39));
  EXPECT_EQ(menuCanvas.At(rcRecent.left + 2, rcRecent.top - 2), look->GetIndexedColor(30));

  // The tool bar: a hot button with the icon, a checked one, a pressed one.
  CKTPToolBar* pToolBar = new CKTPToolBar();
  Held<CKTPToolBar> toolBar(pToolBar);
  pToolBar->SetCommandBars(owner.p);
  pToolBar->m_barPosition = ktpBarTop;
  for (UINT nId : {kIconId, kIconId, kIconId, kIconId}) pToolBar->GetControls()->Add(ktpControlButton, nId);
  pToolBar->GetControl(2)->SetBeginGroup(TRUE);
  // Laid out by hand as the docked layout would: after the gripper, the
  // separator's room before the third button.
  const CSize szBar(8 + 4 * 24 + 6 + 6, 26);
  int x = 10;
  for (int i = 0; i < 4; ++i) {
    if (i == 2) x += 6;
    pToolBar->GetControl(i)->SetRect(CRect(x, 2, x + 24, 24));
    pToolBar->GetControl(i)->SetRowRect(CRect(10, 2, szBar.cx - 2, 24));
    x += 24;
  }
  CKTPControl* pHot = pToolBar->GetControl(0);
  CKTPControl* pChecked = pToolBar->GetControl(1);
  CKTPControl* pPressed = pToolBar->GetControl(2);
  pHot->m_bSelected = TRUE;
  pChecked->SetChecked(1);
  pPressed->m_bSelected = TRUE;
  pPressed->m_bPressed = TRUE;
  Canvas barCanvas(szBar.cx, szBar.cy);
  pToolBar->DrawCommandBar(barCanvas.DC(), CRect(0, 0, szBar.cx, szBar.cy));
  barCanvas.Save(L"tool_bar.png", 3);
  for (CKTPControl* pControl : {pHot, pChecked, pPressed}) pControl->m_bSelected = pControl->m_bPressed = FALSE;
  const CRect rcHot = pHot->GetRect();
  const CRect rcChecked = pChecked->GetRect();
  const CRect rcPressed = pPressed->GetRect();
  EXPECT_EQ(barCanvas.At(rcHot.left, rcHot.top), look->GetIndexedColor(32));
  EXPECT_EQ(barCanvas.At(rcHot.left + 1, rcHot.top + 1), look->GetIndexedColor(31));
  EXPECT_EQ(barCanvas.At(rcChecked.left, rcChecked.top), look->GetIndexedColor(37));
  EXPECT_EQ(barCanvas.At(rcChecked.left + 1, rcChecked.top + 1), look->GetIndexedColor(36));
  EXPECT_EQ(barCanvas.At(rcPressed.left, rcPressed.top), look->GetIndexedColor(50));
  EXPECT_EQ(barCanvas.At(rcPressed.left + 1, rcPressed.top + 1), look->GetIndexedColor(33));
  // The separator before the pressed button.
  EXPECT_EQ(barCanvas.At(rcPressed.left - 4, rcPressed.CenterPoint().y), look->GetIndexedColor(39));
  KTPImageManager()->RemoveAll();
}

// A submenu arrow points where its submenu opens: right to left (a mirrored
// DC) the row's picture, arrow included, is the left-to-right one mirrored.
TEST(OfficeXPTheme, SubmenuArrowPointsWhereTheSubmenuOpens) {
  auto look = MakeLook();
  Bar bar(ktpBarTypePopup, ktpBarPopup);
  CKTPControl* pControl = bar.Add(ktpControlPopup, CRect(0, 0, 120, 22), ktpButtonCaption);
  commandbars_test::Canvas ltr(120, 22, kPaper);
  commandbars_test::Canvas rtl(120, 22, kPaper, TRUE);
  look->DrawPopupArrow(ltr.DC(), pControl);
  look->DrawPopupArrow(rtl.DC(), pControl);
  ASSERT_GT(ltr.Ink(), 0);
  int nDiffering = 0;
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 120; ++x) nDiffering += ltr.At(x, y) != rtl.At(119 - x, y);
  EXPECT_EQ(nDiffering, 0);
  // Left to right the arrow's tip is its rightmost ink, at its middle row.
  const CRect rcInk = ltr.InkBox();
  EXPECT_TRUE(ltr.IsInk(rcInk.right - 1, rcInk.CenterPoint().y));
  EXPECT_FALSE(ltr.IsInk(rcInk.right - 1, rcInk.top));
}
