// The ribbon's bitmap look (theme 6) read back by pixel with the
// state-coded style (every image state one flat colour): which image and
// which state each split-button part, menu row and check box takes, how the
// switches of the status bar measure, and the "Ribbon" keys it reads.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "ThemeStateCodedTable.h"
#include <memory>

#include "platform/frame/FrameWnd.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/paint/KTPRibbonPainterEntries.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/controls/KTPRibbonControls.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/frame/KTPRibbonOffice2007FrameTheme.h"
#include "toolkit/commandbars/statusbar/KTPStatusBar.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestParts.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/themes/ribbon/KTPRibbonStatusBarTheme.h"
#include "toolkit/themes/ribbon/KTPRibbonTheme.h"
#include "toolkit/themes/tests/ThemesPartsKit.h"

namespace {

using themes_parts_test::Canvas;
using themes_parts_test::kPaper;
using themes_parts_test::Look;

// A negative state stands for a piece that is not drawn: the expected colour is then the canvas
// paper itself. A table row can so write -1 and go through the same comparison as a drawn piece.
COLORREF Image(const wchar_t* name, int state) {
  return state < 0 ? kPaper : static_cast<COLORREF>(ThemeStateCodedImageColour(name, state));
}

// Colours are compared as text so that a failed check prints readable digits. A COLORREF keeps red
// in its low byte, so the digits read blue, green, red: RGB(255, 0, 0) gives 0000FF.
std::string Hex(COLORREF clr) {
  char sz[16];
  std::snprintf(sz, sizeof(sz), "%06lX", static_cast<unsigned long>(clr));
  return sz;
}

// The state-coded style in the process-wide store while the scope lives.
class RibbonLookStyle {
 public:
  // The result is kept, not checked here, because a fatal gtest assertion cannot be used in a
  // constructor; each test that creates this object asserts IsLoaded() first. The style is taken
  // from the running executable's own module.
  RibbonLookStyle() {
    m_bLoaded = KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), kThemeStateCodedIni);
  }
  // The store outlives the test, so it is emptied here. The tests declare this object before their
  // Look, so the look is destroyed first, while the style is still loaded.
  ~RibbonLookStyle() { KTPResourceImages()->SetHandle(nullptr, nullptr); }
  BOOL IsLoaded() const { return m_bLoaded; }

 private:
  BOOL m_bLoaded = FALSE;
};

// A split button whose popup state the test sets.
class SplitControl : public CKTPControl {
 public:
  BOOL m_bOpen = FALSE;
  // The look asks the control whether its popup is open; this answer comes from the field, so no
  // popup window has to be shown.
  BOOL GetPopuped() const override { return m_bOpen; }
};

TEST(RibbonLook, IsThemeSixOnTheBitmapLook) {
  CKTPPaintManager::SetTheme(6);
  CKTPPaintManager* pLook = KTPPaintManager();
  // DYNAMIC_DOWNCAST gives null for an object of another class, so this must hold before the
  // checks below use the pointer.
  ASSERT_NE(DYNAMIC_DOWNCAST(CKTPRibbonTheme, pLook), nullptr);
  EXPECT_EQ(pLook->GetThemeId(), 6);
  EXPECT_EQ(pLook->GetThemeStyleValue(), 6);
  EXPECT_TRUE(pLook->IsKindOf(RUNTIME_CLASS(CKTPResourceTheme)));
  EXPECT_EQ(CRuntimeClass::FromName("CKTPRibbonTheme"), RUNTIME_CLASS(CKTPRibbonTheme));
  EXPECT_TRUE(pLook->GetStatusBarPaintManager()->IsKindOf(RUNTIME_CLASS(CKTPStatusBarThemeRibbon)));
  CKTPFramePaintManager* pFrame = pLook->GetFramePaintManager();
  ASSERT_NE(dynamic_cast<CKTPRibbonOffice2007FrameTheme*>(pFrame), nullptr);
  EXPECT_TRUE(pFrame->m_bFrameStatusBar);
  EXPECT_FALSE(pFrame->m_bRoundedBottomCorners);
  // 26 is the width at 96 DPI; scaling it through the same helper keeps the check valid at other
  // resolutions.
  EXPECT_EQ(pLook->m_nSplitButtonPopupWidth, KTPDpiHelper()->ScaleX(26));
  EXPECT_EQ(pLook->m_strPreferredFace, CString(L"Segoe UI"));
  // The selected theme is process-wide, so theme 0 is selected again for the tests that run after
  // this one.
  CKTPPaintManager::SetTheme(0);
}

// The split button's two parts on a tool bar, each the image and state of
// the look's tables (kPaper: not drawn), and a large button split across.
TEST(RibbonLook, SplitPartsTakeTheirImageAndState) {
  RibbonLookStyle style;
  ASSERT_TRUE(style.IsLoaded());
  Look<CKTPRibbonTheme> look;
  struct Row {
    const char* name;
    // These are codes, not flags. Selected: 1 is the mouse, 2 the keyboard, 4 the command part, 5
    // the drop-down part. Pressed: 2 is the keyboard. Enabled: 4 disables the drop-down part
    // alone, 5 the command part alone.
    int nEnabled, nSelected, nPressed;
    BOOL bPopuped;
    int nChecked;
    BOOL bFlatGroups;
    // The expected state index within each part's image, -1 where that part must stay paper.
    int nCommand, nDropDown;
  };
  // Rows that differ only in the flat-groups flag show what it changes. A popped-up button has its
  // command part go from 5 to 1 while the drop-down stays 2; a checked and hot one keeps command 3
  // while the drop-down goes from 4 to 2.
  const Row rows[] = {
      {"resting", 1, 0, 0, FALSE, 0, FALSE, -1, -1},
      {"hot", 1, 1, 0, FALSE, 0, FALSE, 5, 4},
      {"command part hot", 1, 4, 0, FALSE, 0, FALSE, 0, 4},
      {"drop-down part hot", 1, 5, 0, FALSE, 0, FALSE, 5, 0},
      {"pressed", 1, 1, 1, FALSE, 0, FALSE, 1, 0},
      {"pressed, flat groups", 1, 1, 1, FALSE, 0, TRUE, 1, 4},
      {"pressed by keyboard", 1, 0, 2, FALSE, 0, FALSE, 1, 0},
      {"popped up", 1, 1, 0, TRUE, 0, FALSE, 5, 2},
      {"popped up, flat groups", 1, 1, 0, TRUE, 0, TRUE, 1, 2},
      {"checked", 1, 0, 0, FALSE, 1, FALSE, 2, 2},
      {"checked and hot", 1, 1, 0, FALSE, 1, FALSE, 3, 4},
      {"checked and hot, flat groups", 1, 1, 0, FALSE, 1, TRUE, 3, 2},
      {"checked, drop-down part hot", 1, 5, 0, FALSE, 1, FALSE, 3, 0},
      {"checked and pressed", 1, 1, 1, FALSE, 1, FALSE, 1, 0},
      {"disabled", 0, 0, 0, FALSE, 0, FALSE, -1, -1},
      {"disabled, mouse over", 0, 1, 0, FALSE, 0, FALSE, -1, -1},
      {"disabled, keyboard", 0, 2, 0, FALSE, 0, FALSE, 5, 4},
      {"drop-down part disabled, hot", 4, 1, 0, FALSE, 0, FALSE, 5, 3},
      {"command part disabled, hot", 5, 1, 0, FALSE, 0, FALSE, 4, 4},
  };
  const CRect rc(10, 6, 60, 28);
  const int w = look.Get()->m_nSplitButtonDropDownWidth;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // One look serves all the rows, so the flag is written for each row; otherwise a flat row
    // would carry over into the next.
    look.Get()->m_bFlatGroups = row.bFlatGroups;
    // A new canvas for each row: a part that is not drawn must show paper, not the colour left by
    // the row before.
    Canvas canvas(70, 34);
    commandbars_test::WindowlessBar bar(ktpBarTypeNormal, ktpBarTop);
    auto* pControl = bar.Add<SplitControl>(ktpControlSplitButtonPopup, rc, ktpButtonIconAndCaption);
    // The fields are set directly, which gives the exact state codes without a window or mouse
    // input.
    pControl->m_bEnabled = row.nEnabled;
    pControl->m_bSelected = row.nSelected;
    pControl->m_bPressed = row.nPressed;
    pControl->m_bOpen = row.bPopuped;
    pControl->m_bChecked = row.nChecked;
    look.Get()->DrawSplitButtonBackground(canvas.DC(), pControl, rc);
    // The button is 22 pixels high, hence the 22 images. The point (14, 9) lies in the command
    // part, near the left edge.
    EXPECT_EQ(Hex(canvas.At(rc.left + 4, rc.top + 3)), Hex(Image(L"TOOLBARBUTTONSSPLIT22", row.nCommand)));
    // The drop-down part is the last w pixels of the width, so right - w + 1 is one pixel inside
    // its left edge.
    EXPECT_EQ(Hex(canvas.At(rc.right - w + 1, rc.top + 3)),
              Hex(Image(L"TOOLBARBUTTONSSPLITDROPDOWN22", row.nDropDown)));
  }

  // A large button: the drop-down part is the strip at its bottom.
  look.Get()->m_bFlatGroups = FALSE;
  // The button is 66 pixels high with its caption below, so the 50 images apply. The probes at y =
  // 8 and y = 67 fall in the command part and in the bottom strip.
  const CRect rcLarge(10, 4, 52, 70);
  Canvas canvas(70, 80);
  commandbars_test::WindowlessBar bar(ktpBarTypeNormal, ktpBarTop);
  auto* pControl = bar.Add<SplitControl>(ktpControlSplitButtonPopup, rcLarge, ktpButtonIconAndCaptionBelow);
  // Code 4, the command part hot, gives the same pair as in the table above: 0 for the command, 4
  // for the drop-down.
  pControl->m_bSelected = 4;
  look.Get()->DrawSplitButtonBackground(canvas.DC(), pControl, rcLarge);
  EXPECT_EQ(Hex(canvas.At(rcLarge.left + 4, rcLarge.top + 4)), Hex(Image(L"TOOLBARBUTTONSSPLIT50", 0)));
  EXPECT_EQ(Hex(canvas.At(rcLarge.left + 4, rcLarge.bottom - 3)), Hex(Image(L"TOOLBARBUTTONSSPLITDROPDOWN50", 4)));
}

// In a group whose controls are joined, the pieces follow the row: the
// first command part opens it, the last arrow part closes it; the states
// are the table's plus one, the joined face at rest being state 0.
TEST(RibbonLook, GroupedSplitPiecesFollowTheirRow) {
  RibbonLookStyle style;
  ASSERT_TRUE(style.IsLoaded());
  Look<CKTPRibbonTheme> look;
  // The group is reference counted: the test holds the reference from new and gives it up with
  // InternalRelease() at the end, not with delete.
  CKTPRibbonGroup* pGroup = new CKTPRibbonGroup();
  pGroup->m_bControlsGrouping = TRUE;
  commandbars_test::WindowlessBar bar(ktpBarTypeNormal, ktpBarTop);
  CKTPControl* pControls[3] = {};
  for (int i = 0; i < 3; ++i) {
    pControls[i] = bar.Get()->GetControls()->Add(ktpControlSplitButtonPopup, 100 + i);
    pControls[i]->SetStyle(ktpButtonIcon);
    // The buttons cover x 4 to 40, 44 to 80 and 84 to 120. They do not overlap, so all three can
    // be drawn on one canvas and read afterwards.
    pControls[i]->SetRect(CRect(4 + 40 * i, 4, 40 + 40 * i, 26));
    pControls[i]->SetRibbonGroup(pGroup);
  }
  // The begin-group mark gives the first button the left piece. The second has no mark and takes
  // the centre one, and the third closes the row because no control follows it.
  pControls[0]->SetBeginGroup(TRUE);
  // With its command part hot, the third button would have states 0 and 4 outside a group; plus
  // one they become 1 and 5. The resting buttons go from -1 to 0, so a joined face is drawn even
  // at rest.
  pControls[2]->m_bSelected = 4;
  const int w = look.Get()->m_nSplitButtonDropDownWidth;
  Canvas canvas(130, 30);
  for (CKTPControl* pControl : pControls) look.Get()->DrawSplitButtonBackground(canvas.DC(), pControl, pControl->GetRect());
  struct Piece {
    int nControl;
    bool bArrow;
    const wchar_t* image;
    int nState;
  };
  const Piece pieces[] = {
      {0, false, L"TOOLBARBUTTONSSPECIALSPLITLEFT", 0},       {0, true, L"TOOLBARBUTTONSSPECIALSPLITDROPDOWNCENTER", 0},
      {1, false, L"TOOLBARBUTTONSSPECIALSPLITCENTER", 0},     {1, true, L"TOOLBARBUTTONSSPECIALSPLITDROPDOWNCENTER", 0},
      {2, false, L"TOOLBARBUTTONSSPECIALSPLITCENTER", 1},     {2, true, L"TOOLBARBUTTONSSPECIALSPLITDROPDOWNRIGHT", 5},
  };
  for (const Piece& piece : pieces) {
    SCOPED_TRACE(piece.nControl);
    const CRect rc = pControls[piece.nControl]->GetRect();
    // Same two probe points as for a single split button, taken from each control's own rectangle.
    const CPoint pt = piece.bArrow ? CPoint(rc.right - w + 1, rc.top + 3) : CPoint(rc.left + 4, rc.top + 3);
    EXPECT_EQ(Hex(canvas.At(pt.x, pt.y)), Hex(Image(piece.image, piece.nState))) << (piece.bArrow ? "arrow" : "command");
  }
  // The controls live on in the bar until the end of the test, so they are detached before the
  // group's reference is given up.
  for (CKTPControl* pControl : pControls) pControl->SetRibbonGroup(nullptr);
  pGroup->InternalRelease();
}

// A selected menu row lower than 33 pixels (96 DPI) takes the 22-pixel
// images, from 33 on the 54-pixel ones; a disabled row only when the
// keyboard selected it; a checked row the checked-item image.
TEST(RibbonLook, MenuRowsTakeTheirImageByHeight) {
  RibbonLookStyle style;
  ASSERT_TRUE(style.IsLoaded());
  Look<CKTPRibbonTheme> look;
  struct Row {
    const char* name;
    int cy;
    // BOOL is an int, so bSelected can carry 2 for a keyboard selection. That value is what
    // separates the drawn disabled rows from the undrawn "disabled, mouse" one.
    BOOL bSelected, bEnabled, bChecked;
    COLORREF clrExpected;
  };
  // The heights 32 and 33 sit on either side of the limit, so a change of the comparison by one
  // pixel fails here. The checked rows use one image, with state 0 enabled and 1 disabled.
  const Row rows[] = {
      {"32 high", 32, 1, TRUE, FALSE, Image(L"MENUSELECTEDITEM22", 0)},
      {"33 high", 33, 1, TRUE, FALSE, Image(L"MENUSELECTEDITEM54", 0)},
      {"32 high, disabled, keyboard", 32, 2, FALSE, FALSE, Image(L"MENUSELECTEDDISABLEDITEM22", 0)},
      {"33 high, disabled, keyboard", 33, 2, FALSE, FALSE, Image(L"MENUSELECTEDDISABLEDITEM54", 0)},
      {"disabled, mouse", 32, 1, FALSE, FALSE, kPaper},
      {"checked", 22, 0, TRUE, TRUE, Image(L"MENUCHECKEDITEM", 0)},
      {"checked, disabled", 22, 0, FALSE, TRUE, Image(L"MENUCHECKEDITEM", 1)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Canvas canvas(80, 60);
    look.Get()->DrawStateBackground(canvas.DC(), CRect(4, 4, 74, 4 + row.cy), row.bSelected, FALSE, row.bEnabled,
                                    row.bChecked, FALSE, ktpBarTypePopup, ktpBarPopup);
    // The probe is the middle of the row: for a height of 32 it is (39, 20).
    EXPECT_EQ(Hex(canvas.At(39, 4 + row.cy / 2)), Hex(row.clrExpected));
  }
  // Tool-bar buttons: 22 below 33 pixels, 50 from there on.
  Canvas canvas(80, 60);
  look.Get()->DrawStateBackground(canvas.DC(), CRect(0, 0, 30, 32), TRUE, FALSE, TRUE, FALSE, FALSE,
                                  ktpBarTypeNormal, ktpBarTop);
  // This button differs in two ways from the one before: 33 pixels high, it takes the 50 image,
  // and its second flag moves the state from 0 to 1.
  look.Get()->DrawStateBackground(canvas.DC(), CRect(40, 0, 70, 33), TRUE, TRUE, TRUE, FALSE, FALSE,
                                  ktpBarTypeNormal, ktpBarTop);
  EXPECT_EQ(Hex(canvas.At(15, 16)), Hex(Image(L"TOOLBARBUTTONS22", 0)));
  EXPECT_EQ(Hex(canvas.At(55, 16)), Hex(Image(L"TOOLBARBUTTONS50", 1)));
}

// Check boxes: disabled 3, pressed 2, selected 1, else 0; plus 4 checked,
// plus 8 indeterminate.
TEST(RibbonLook, CheckBoxStates) {
  RibbonLookStyle style;
  ASSERT_TRUE(style.IsLoaded());
  Look<CKTPRibbonTheme> look;
  struct Row {
    BOOL bSelected, bPressed, bEnabled;
    int nChecked, nState;
  };
  // Second row: selected 1 plus indeterminate 8 is 9. Third: pressed wins over selected, so 2 plus
  // checked 4 is 6. Fourth: disabled 3 plus 8 is 11.
  const Row rows[] = {{FALSE, FALSE, TRUE, 0, 0}, {TRUE, FALSE, TRUE, 2, 9}, {TRUE, TRUE, TRUE, 1, 6},
                      {FALSE, FALSE, FALSE, 2, 11}, {FALSE, FALSE, TRUE, 1, 4}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.nState);
    Canvas canvas(20, 20);
    const CSize sz =
        look.Get()->DrawCheckBoxMark(canvas.DC(), CRect(2, 2, 15, 15), TRUE, row.bSelected, row.bPressed,
                                     row.nChecked, row.bEnabled);
    // The mark reports its size as well as drawing itself; 13 by 13 fills the rectangle from 2 to
    // 15, whose centre is the probed pixel (8, 8).
    EXPECT_EQ(sz, CSize(13, 13));
    EXPECT_EQ(Hex(canvas.At(8, 8)), Hex(Image(L"TOOLBARBUTTONCHECKBOX", row.nState)));
  }
}

// Three switches measure 19 + 18 + 19; drawn, each takes its column and
// state of the switches' image.
TEST(RibbonLook, StatusBarSwitches) {
  RibbonLookStyle style;
  ASSERT_TRUE(style.IsLoaded());
  Look<CKTPRibbonTheme> look;
  CKTPStatusBarSwitchPane pane(nullptr, 1);
  pane.AddSwitch(10);
  // AddSwitch() returns the new switch, so its state can be set in place.
  pane.AddSwitch(11)->bChecked = TRUE;
  pane.AddSwitch(12)->bHighlighted = TRUE;
  // Without a device context the call only measures. The rectangle has no width, so the 56 must
  // come from the switches themselves.
  EXPECT_EQ(look.Get()->DrawStatusBarSwitches(nullptr, &pane, CRect(0, 0, 0, 22)), 56);
  Canvas canvas(60, 22);
  look.Get()->DrawStatusBarSwitches(canvas.DC(), &pane, CRect(0, 0, 56, 22));
  // The switches span x 0 to 19, 19 to 37 and 37 to 56, and each probe is near the middle of one.
  // The plain switch has state 0, the checked one 3 and the highlighted one 1.
  EXPECT_EQ(Hex(canvas.At(9, 11)), Hex(Image(L"STATUSBARSWITCHES", 0)));
  EXPECT_EQ(Hex(canvas.At(28, 11)), Hex(Image(L"STATUSBARSWITCHES", 3)));
  EXPECT_EQ(Hex(canvas.At(46, 11)), Hex(Image(L"STATUSBARSWITCHES", 1)));
}

// The keys of "Ribbon" go where the look reads them; without "GroupSpacing"
// the groups are not flat and the frame draws the status bar.
TEST(RibbonLook, ReadsTheRibbonKeys) {
  RibbonLookStyle style;
  ASSERT_TRUE(style.IsLoaded());
  Look<CKTPRibbonTheme> look;
  // Builds the expected colour from the section and key names, so a value read from the wrong key
  // shows up as another colour.
  auto coded = [](const wchar_t* section, const wchar_t* key) {
    return Hex(static_cast<COLORREF>(ThemeStateCodedValueColour(section, key)));
  };
  CKTPRibbonTheme* p = look.Get();
  EXPECT_EQ(Hex(p->GetIndexedColor(46)), coded(L"Ribbon", L"GroupClientText"));
  EXPECT_EQ(Hex(p->GetIndexedColor(44)), coded(L"Ribbon", L"MenuPopupText"));
  EXPECT_EQ(Hex(p->GetIndexedColor(45)), coded(L"Ribbon", L"ControlHighlightText"));
  // This index is expected to be a fixed grey, not a colour coded from a key.
  EXPECT_EQ(Hex(p->GetIndexedColor(43)), Hex(RGB(134, 134, 134)));
  EXPECT_EQ(Hex(p->m_clrMenuSeparator), coded(L"Ribbon", L"MenuPopupSeparator"));
  EXPECT_EQ(Hex(p->m_clrRibbonText), coded(L"Ribbon", L"RibbonText"));
  // Unlike its neighbours, this value comes from the "Toolbar" section.
  EXPECT_EQ(Hex(p->m_clrEditDisabledBorder), coded(L"Toolbar", L"ControlEditDisabledBorder"));
  EXPECT_FALSE(p->m_bFlatGroups);
  EXPECT_TRUE(p->GetFramePaintManager()->m_bFrameStatusBar);
  // An item on a popup bar with only the third flag set must take the menu text, index 44, checked
  // against its key above.
  EXPECT_EQ(p->GetStateTextColor(FALSE, FALSE, TRUE, FALSE, FALSE, ktpBarTypePopup, ktpBarPopup),
            p->GetIndexedColor(44));
}

// A ribbon whose caption, the band above y = 30, the test calls glass:
// the ribbon's own answer stands in for a composited frame, which Wine
// never has.
class GlassCaptionRibbon {
 public:
  // The old entry is saved in the initialiser list, before the body replaces it, so that the
  // destructor can put it back.
  GlassCaptionRibbon() : m_saved(KTPRibbonPainter().pfnIsCompositedRect) {
    KTPRibbonPainter().pfnIsCompositedRect = &OnGlass;
    // The frame is a member of this object, not a heap object, so it must not delete itself when
    // its window is destroyed.
    m_frame.m_bAutoDelete = FALSE;
    m_frame.Create(nullptr, L"Quick access on glass", WS_OVERLAPPEDWINDOW, CRect(100, 100, 500, 400));
    // The command bars get their frame first, and the ribbon is then attached to them; the
    // destructor undoes this in the opposite order.
    m_owner->SetSite(&m_frame);
    m_pRibbon = new CKTPRibbonBar();
    m_pRibbon->SetCommandBars(m_owner.get());
  }
  ~GlassCaptionRibbon() {
    m_pRibbon->SetCommandBars(nullptr);
    m_pRibbon->InternalRelease();
    // Reset explicitly, so the command bars go while the frame window still exists. Left to the
    // member's own destruction, they would outlive the window destroyed on the next line.
    m_owner.reset();
    if (m_frame.GetSafeHwnd()) m_frame.DestroyWindow();
    KTPRibbonPainter().pfnIsCompositedRect = m_saved;
  }
  // A copy would release the ribbon and restore the painter entry a second time.
  GlassCaptionRibbon(const GlassCaptionRibbon&) = delete;
  GlassCaptionRibbon& operator=(const GlassCaptionRibbon&) = delete;

  CKTPRibbonBar* Ribbon() const { return m_pRibbon; }
  CFrameWnd& Frame() { return m_frame; }

 private:
  static BOOL OnGlass(CKTPCommandBar* pBar, const RECT& rc) {
    // Only the top edge decides: a rectangle starting at 5 is on glass, one starting at 40 is not.
    // A null bar or one that is not a ribbon is never on glass.
    return pBar && pBar->IsKindOf(RUNTIME_CLASS(CKTPRibbonBar)) && rc.top < 30;
  }
  BOOL (*m_saved)(CKTPCommandBar*, const RECT&);
  CFrameWnd m_frame;
  // Created by its default initialiser, so it already exists when the constructor's body sets its
  // site.
  std::unique_ptr<CKTPCommandBars> m_owner = std::make_unique<CKTPCommandBars>();
  CKTPRibbonBar* m_pRibbon = nullptr;
};

OSVERSIONINFOEXW WindowsVersion(DWORD dwMajor, DWORD dwMinor) {
  // The braces zero the fields that are not set below.
  OSVERSIONINFOEXW record{};
  record.dwOSVersionInfoSize = sizeof(record);
  record.dwMajorVersion = dwMajor;
  record.dwMinorVersion = dwMinor;
  record.dwPlatformId = VER_PLATFORM_WIN32_NT;
  return record;
}

// Text of the quick-access toolbar on the glass caption: black, except
// before Windows 7 over a maximised frame, whose glass is dark: white. Off
// the glass, or not a quick-access control, the ribbon's text colour.
TEST(RibbonLook, QuickAccessTextOnGlassIsBlackOrWhiteOverAMaximisedFrameBeforeWindows7) {
  RibbonLookStyle style;
  ASSERT_TRUE(style.IsLoaded());
  Look<CKTPRibbonTheme> look;
  GlassCaptionRibbon glass;
  CKTPRibbonBar* pRibbon = glass.Ribbon();
  CKTPControl* pQuick = pRibbon->GetQuickAccessControls()->Add(new CKTPControlButton, 650);
  // The second button is of the same class on the same ribbon but in the ordinary list, so only
  // its not being a quick-access control sets it apart.
  CKTPControl* pPlain = pRibbon->GetControls()->Add(new CKTPControlButton, 651);
  ASSERT_TRUE(pQuick && pPlain);
  ASSERT_EQ(pQuick->GetParent(), pRibbon);
  ASSERT_TRUE(pRibbon->IsQuickAccessControl(pQuick));
  // Version 6.0 is Vista and 6.1 is Windows 7, the two sides of the limit.
  CKTPSystemVersion vista(WindowsVersion(6, 0)), seven(WindowsVersion(6, 1));
  const COLORREF clrRibbonText = look.Get()->m_clrRibbonText;
  // The ribbon's text colour must be set and differ from both black and white; otherwise the rows
  // expecting it could not be told from the glass rows.
  ASSERT_NE(clrRibbonText, static_cast<COLORREF>(-1));
  ASSERT_NE(clrRibbonText, RGB(0, 0, 0));
  ASSERT_NE(clrRibbonText, RGB(255, 255, 255));
  const COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);
  struct Case {
    const char* name;
    CKTPSystemVersion* pVersion;
    bool bMaximised;
    bool bQuick;
    CRect rc;
    COLORREF clr;
  };
  const CRect rcGlass(10, 5, 30, 25), rcBelow(10, 40, 30, 60);
  // White needs four conditions together: Vista, a maximised frame, a quick-access control and a
  // rectangle on the glass. Each row but the first and the white one breaks exactly one of them.
  const Case cases[] = {
      {"Windows 7, restored", &seven, false, true, rcGlass, kBlack},
      {"Windows 7, maximised", &seven, true, true, rcGlass, kBlack},
      {"Vista, restored", &vista, false, true, rcGlass, kBlack},
      {"Vista, maximised", &vista, true, true, rcGlass, kWhite},
      {"Vista, maximised, quick access below the caption", &vista, true, true, rcBelow, clrRibbonText},
      {"Vista, maximised, not quick access", &vista, true, false, rcGlass, clrRibbonText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    look.Get()->SetSystemVersion(c.pVersion);
    glass.Frame().ShowWindow(c.bMaximised ? SW_SHOWMAXIMIZED : SW_SHOWNOACTIVATE);
    // Stops the test if the window did not take the requested state, since the colours below would
    // then be checked against the wrong case. Comparing with FALSE turns the BOOL into a bool.
    ASSERT_EQ(glass.Frame().IsZoomed() != FALSE, c.bMaximised);
    CKTPControl* pControl = c.bQuick ? pQuick : pPlain;
    pControl->SetRect(c.rc);
    EXPECT_EQ(Hex(look.Get()->GetControlTextColor(pControl)), Hex(c.clr));
  }
  // Not plain: a disabled quick-access control takes the ribbon's grey.
  pQuick->SetEnabled(FALSE);
  // The cases left this control at y = 40, below the caption, so it goes back onto the glass.
  // Vista and the maximised frame still apply: enabled it would be white, so the grey shows that
  // disabled comes first.
  pQuick->SetRect(rcGlass);
  EXPECT_EQ(Hex(look.Get()->GetControlTextColor(pQuick)), Hex(look.Get()->m_clrRibbonGrayText));
  // The look was given pointers to the local version objects, which are destroyed before it;
  // clearing the pointer keeps it from referring to a dead one.
  look.Get()->SetSystemVersion(nullptr);
}

}  // namespace
