// The bitmap look (theme 5) read back from its values and by pixel: the
// gradient look's drawing without a style; with the state-coded style (one
// distinct colour per INI key and per image state) each key where the look
// paints or keeps it; malformed values, which keep the colour the look had;
// the message bar's lengths; the workspace image and its gradients.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ThemeStateCodedTable.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/frame/KTPRibbonOffice2007FrameTheme.h"
#include "toolkit/commandbars/paint/KTPMessageBarPaintManager.h"
#include "toolkit/commandbars/shadow/KTPShadowManager.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/themes/parts/KTPControlGalleryThemes.h"
#include "toolkit/themes/parts/KTPMessageBarThemes.h"
#include "toolkit/themes/parts/KTPProgressThemes.h"
#include "toolkit/themes/parts/KTPScrollBarThemes.h"
#include "toolkit/themes/parts/KTPSliderThemes.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"
#include "toolkit/themes/resource/KTPResourceTheme.h"
#include "toolkit/themes/resource/KTPRibbonThemeResource.h"
#include "toolkit/themes/tests/ThemesPartsKit.h"

namespace {

using themes_parts_test::Canvas;
using themes_parts_test::DpiScope;
using themes_parts_test::IniColor;
using themes_parts_test::Look;
using themes_parts_test::StyleImage;
using themes_parts_test::StyleScope;

// Gives the colour the state-coded table holds for an INI key, which is what a look that has read
// the key should show. EveryKeyReachesWhatItColours treats 0xFFFFFFFF as the answer for a key
// without a code.
COLORREF Coded(const wchar_t* section, const wchar_t* key) {
  return static_cast<COLORREF>(ThemeStateCodedValueColour(section, key));
}

// The state-coded style in the process-wide store while the scope lives.
class StateCodedStyle {
 public:
  // Declare the scope before the Look in a test. The look then finds the style when it is made,
  // and since locals die in reverse order it is gone before the destructor empties the store.
  StateCodedStyle() {
    // A null module name gives the handle of the running executable, so the INI resource is looked
    // for in the test program itself. A constructor cannot return the result, so it is kept for
    // IsLoaded.
    m_bLoaded = KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), kThemeStateCodedIni);
  }
  // Two nulls are also how the tests without a style clear the store. Without this call the coded
  // colours would stay in the process-wide store for the next test.
  ~StateCodedStyle() { KTPResourceImages()->SetHandle(nullptr, nullptr); }
  // Tests assert this before comparing colours, so a failed load is reported as such and not as a
  // long list of wrong colours.
  BOOL IsLoaded() const { return m_bLoaded; }

 private:
  BOOL m_bLoaded = FALSE;
};

// Compares channel by channel with the limit included: with a tolerance of 24, RGB(100, 0, 0) is
// near RGB(124, 0, 0) but not near RGB(125, 0, 0). It serves for gradient pixels, which need not
// hit an end colour exactly.
bool Near(COLORREF a, COLORREF b, int nTolerance) {
  // The channel macros give bytes, which are promoted to int before the subtraction, so a negative
  // difference reaches abs intact and does not wrap.
  return std::abs(GetRValue(a) - GetRValue(b)) <= nTolerance && std::abs(GetGValue(a) - GetGValue(b)) <= nTolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= nTolerance;
}

// Turns a colour into text so that a failed comparison prints readable hex. A COLORREF keeps red
// in its lowest byte, so the pairs read blue, green, red: RGB(1, 2, 3) becomes "030201".
std::string Hex(COLORREF clr) {
  // Six digits is only the minimum width. A value such as 0xFFFFFFFF prints eight, which still
  // fits with the terminator.
  char sz[16];
  std::snprintf(sz, sizeof(sz), "%06lX", static_cast<unsigned long>(clr));
  return sz;
}

// Selects the look through the global SetTheme, as an application would, and checks the class of
// each part painter it hands out. The other tests hold a look of their own in a Look object.
TEST(ResourceTheme, IsThemeFiveWithTheBitmapPainters) {
  // The store must be empty here, because the LoadImage check near the end expects null for want
  // of a style.
  KTPResourceImages()->SetHandle(nullptr, nullptr);
  CKTPPaintManager::SetTheme(5);
  CKTPPaintManager* pLook = KTPPaintManager();
  // The downcast gives null for a look of another class, so the assertion below has to come before
  // pTheme is used.
  auto* pTheme = DYNAMIC_DOWNCAST(CKTPResourceTheme, pLook);
  ASSERT_NE(pTheme, nullptr);
  EXPECT_EQ(pLook->GetThemeId(), 5);
  EXPECT_EQ(pLook->GetThemeStyleValue(), 5);
  EXPECT_TRUE(pLook->IsModernUIStyle());
  // IsKindOf also accepts derived classes, so this checks that the bitmap look builds on the
  // Office 2003 look, whose drawing it falls back to.
  EXPECT_TRUE(pLook->IsKindOf(RUNTIME_CLASS(CKTPCommandBarsOffice2003Theme)));
  // Looks the class up by its name as a string, which works only while the class is registered
  // with the MFC runtime under exactly this name.
  EXPECT_EQ(CRuntimeClass::FromName("CKTPResourceTheme"), RUNTIME_CLASS(CKTPResourceTheme));
  EXPECT_TRUE(pLook->GetGalleryPaintManager()->IsKindOf(RUNTIME_CLASS(CKTPControlGalleryResourceTheme)));
  EXPECT_TRUE(pLook->GetSliderPaintManager()->IsKindOf(RUNTIME_CLASS(CKTPSliderResourceTheme)));
  EXPECT_TRUE(pLook->GetProgressPaintManager()->IsKindOf(RUNTIME_CLASS(CKTPProgressResourceTheme)));
  EXPECT_TRUE(pLook->GetScrollBarPaintManager()->IsKindOf(RUNTIME_CLASS(CKTPScrollBarThemeResource)));
  EXPECT_TRUE(pLook->GetStatusBarPaintManager()->IsKindOf(RUNTIME_CLASS(CKTPStatusBarThemeResource)));
  EXPECT_TRUE(pLook->GetMessageBarPaintManager()->IsKindOf(RUNTIME_CLASS(CKTPMessageBarThemeResource)));
  // The pointer is kept so that a second request can be compared with it: a painter made anew for
  // each call would give another address.
  CKTPFramePaintManager* pFrame = pLook->GetFramePaintManager();
  EXPECT_NE(dynamic_cast<CKTPRibbonOffice2007FrameTheme*>(pFrame), nullptr);
  EXPECT_EQ(pLook->GetFramePaintManager(), pFrame) << "the frame painter is made once";
  EXPECT_NE(dynamic_cast<CKTPRibbonThemeResource*>(pLook->GetRibbonPaintManager()), nullptr)
      << "the bitmap ribbon painter";
  ASSERT_NE(pLook->GetShadowManager(), nullptr);
  // Compares the whole value and not single bits, so an additional shadow option would fail here
  // too.
  EXPECT_EQ(pLook->GetShadowManager()->m_nShadowOptions, ktpShadowAlways | ktpShadowClipExclude);
  EXPECT_EQ(pTheme->GetImages(), KTPResourceImages());
  EXPECT_EQ(pTheme->LoadImage(L"WORKSPACETOPLEFT"), nullptr) << "no style, no image";
  // Puts theme 0 back, since the selected look is global and would otherwise carry over into later
  // tests.
  CKTPPaintManager::SetTheme(0);
}

// Without a style the bitmap look is the gradient look: the same colour
// table and gradients, the same state faces and workspace, pixel for pixel.
TEST(ResourceTheme, WithoutStyleDrawsAsTheGradientLook) {
  KTPResourceImages()->SetHandle(nullptr, nullptr);
  Look<CKTPResourceTheme> resource;
  Look<CKTPCommandBarsOffice2003Theme> gradient;
  // The same colour scheme for both: the bitmap look asks for setting 0.
  gradient.Get()->SetSystemThemeSetting(0);
  // The refresh has to follow the new setting, so that the gradient look's colours are worked out
  // for it before they are compared.
  gradient.Get()->RefreshMetrics();
  // Goes through the whole colour table with EXPECT, so one run names each index that differs.
  for (int i = 0; i < KTP_PAINTMANAGER_COLORS; ++i)
    EXPECT_EQ(resource.Get()->GetIndexedColor(i), gradient.Get()->GetIndexedColor(i)) << "colour " << i;
  // Paints a state face in the upper part of a fresh canvas and the workspace in the lower part,
  // then returns the entire canvas. Comparing whole canvases also catches a look that paints
  // outside its rectangles.
  auto draw = [](CKTPPaintManager* pLook, BOOL bSelected, BOOL bPressed, BOOL bChecked) {
    auto pCanvas = std::make_unique<Canvas>(60, 40);
    pLook->DrawStateBackground(pCanvas->DC(), CRect(2, 2, 58, 24), bSelected, bPressed, TRUE, bChecked, FALSE,
                               ktpBarTypeNormal, ktpBarTop);
    // The face ends before row 24 and the workspace starts at row 26, so two rows of paper between
    // them show any overlap.
    pLook->FillWorkspaceRect(pCanvas->DC(), CRect(0, 26, 60, 40));
    return pCanvas->AllPixels();
  };
  for (int state = 0; state < 4; ++state) {
    // State 0 is plain, 1 is hot, 2 is pressed and 3 is checked. A pressed item counts as selected
    // too, so state 2 sets both flags, while state 3 sets bChecked alone.
    const BOOL bSelected = state == 1 || state == 2, bPressed = state == 2, bChecked = state == 3;
    EXPECT_EQ(draw(resource.Get(), bSelected, bPressed, bChecked), draw(gradient.Get(), bSelected, bPressed, bChecked))
        << "state " << state;
  }
  EXPECT_EQ(resource.Get()->GetStateTextColor(FALSE, FALSE, TRUE, FALSE, FALSE, ktpBarTypeMenuBar, ktpBarTop),
            gradient.Get()->GetStateTextColor(FALSE, FALSE, TRUE, FALSE, FALSE, ktpBarTypeMenuBar, ktpBarTop));
}

// The look's message-bar painter, which reads the style's "MessageBar" keys.
const CKTPMessageBarThemeResource* MessageBarOf(CKTPResourceTheme* p) {
  // The result is null when the look has a message-bar painter of another class. Callers use it
  // unchecked, so pass only a look that makes the bitmap painter.
  return DYNAMIC_DOWNCAST(CKTPMessageBarThemeResource, p->GetMessageBarPaintManager());
}

// Where each key of the style lands: the colour-table entry, gradient or
// colour the look's drawing and its part painters read.
struct KeyRow {
  const wchar_t* section;
  const wchar_t* key;
  // A plain function pointer, so the lambdas in the table cannot capture anything: all a row reads
  // must come from the look it is given.
  COLORREF (*read)(CKTPResourceTheme* p);
};

// A key is checked only if it has a row here, and at one destination. The destination is not
// always the member its name suggests: ControlHighlightPopupedLight is read from m_grcDisc, while
// its dark partner is read from m_grcPopuped.
const KeyRow kKeyRows[] = {
    {L"Toolbar", L"DockBarFace", [](CKTPResourceTheme* p) { return p->m_grcDock.clrLight.GetColor(); }},
    {L"Toolbar", L"ToolbarFaceLight", [](CKTPResourceTheme* p) { return p->m_grcToolBar.clrLight.GetColor(); }},
    {L"Toolbar", L"ToolbarFaceDark", [](CKTPResourceTheme* p) { return p->m_grcToolBar.clrDark.GetColor(); }},
    {L"Toolbar", L"ToolbarFaceShadow", [](CKTPResourceTheme* p) { return p->GetIndexedColor(52); }},
    {L"Toolbar", L"ControlToolbarExpandLight",
     [](CKTPResourceTheme* p) { return p->m_grcExpandButton.clrLight.GetColor(); }},
    {L"Toolbar", L"ControlToolbarExpandDark",
     [](CKTPResourceTheme* p) { return p->m_grcExpandButton.clrDark.GetColor(); }},
    {L"Toolbar", L"ControlHighlightPopupedLight",
     [](CKTPResourceTheme* p) { return p->m_grcDisc.clrLight.GetColor(); }},
    {L"Toolbar", L"ControlHighlightPopupedDark",
     [](CKTPResourceTheme* p) { return p->m_grcPopuped.clrDark.GetColor(); }},
    {L"Toolbar", L"MenuPopupGripperLight", [](CKTPResourceTheme* p) { return p->m_grcIconColumn.clrLight.GetColor(); }},
    {L"Toolbar", L"MenuPopupGripperDark", [](CKTPResourceTheme* p) { return p->m_grcIconColumn.clrDark.GetColor(); }},
    {L"Toolbar", L"MenuPopupExpandedGripperLight",
     [](CKTPResourceTheme* p) { return p->m_grcExpandedColumn.clrLight.GetColor(); }},
    {L"Toolbar", L"MenuPopupExpandedGripperDark",
     [](CKTPResourceTheme* p) { return p->m_grcExpandedColumn.clrDark.GetColor(); }},
    {L"Toolbar", L"MenuPopupTearOffGripper", [](CKTPResourceTheme* p) { return p->m_clrTearOff.GetColor(); }},
    {L"Toolbar", L"MenuBarText",
     [](CKTPResourceTheme* p) {
       // This colour is read through the method that picks an item's text. The arguments matter:
       // with the first one TRUE, or the third one FALSE, the same call answers a table entry
       // instead, as EveryKeyReachesWhatItColours shows.
       return p->GetStateTextColor(FALSE, FALSE, TRUE, FALSE, FALSE, ktpBarTypeMenuBar, ktpBarTop);
     }},
    {L"Toolbar", L"MenuPopupBorder", [](CKTPResourceTheme* p) { return p->GetIndexedColor(43); }},
    {L"Toolbar", L"ToolbarGripper", [](CKTPResourceTheme* p) { return p->GetIndexedColor(38); }},
    {L"Window", L"WindowFrame", [](CKTPResourceTheme* p) { return p->GetIndexedColor(54); }},
    {L"Toolbar", L"FloatingBarBorder", [](CKTPResourceTheme* p) { return p->GetIndexedColor(61); }},
    {L"Workspace", L"AppWorkspace", [](CKTPResourceTheme* p) { return p->GetIndexedColor(12); }},
    {L"Window", L"ButtonFace", [](CKTPResourceTheme* p) { return p->GetIndexedColor(51); }},
    {L"Toolbar", L"ToolbarFace", [](CKTPResourceTheme* p) { return p->GetIndexedColor(30); }},
    {L"Toolbar", L"ToolbarSeparator", [](CKTPResourceTheme* p) { return p->GetIndexedColor(39); }},
    {L"Toolbar", L"ControlDisabledIcon", [](CKTPResourceTheme* p) { return p->GetIndexedColor(40); }},
    {L"Window", L"HighlightSelected", [](CKTPResourceTheme* p) { return p->GetIndexedColor(31); }},
    {L"Window", L"HighlightSelectedBorder", [](CKTPResourceTheme* p) { return p->GetIndexedColor(32); }},
    {L"Window", L"HighlightPressed", [](CKTPResourceTheme* p) { return p->GetIndexedColor(33); }},
    {L"Window", L"HighlightPressedBorder", [](CKTPResourceTheme* p) { return p->GetIndexedColor(50); }},
    {L"Window", L"HighlightChecked", [](CKTPResourceTheme* p) { return p->GetIndexedColor(36); }},
    {L"Window", L"HighlightCheckedBorder", [](CKTPResourceTheme* p) { return p->GetIndexedColor(37); }},
    {L"Toolbar", L"ControlLabel", [](CKTPResourceTheme* p) { return p->GetIndexedColor(56); }},
    {L"Toolbar", L"ControlEditBorder", [](CKTPResourceTheme* p) { return p->GetIndexedColor(53); }},
    {L"Toolbar", L"FloatingBarGripper", [](CKTPResourceTheme* p) { return p->m_clrFloatingCaptionBack.GetColor(); }},
    {L"Toolbar", L"FloatingBarGripperText",
     [](CKTPResourceTheme* p) { return p->m_clrFloatingCaptionText.GetColor(); }},
    {L"Window", L"HighlightSelectedLight", [](CKTPResourceTheme* p) { return p->m_grcHot.clrLight.GetColor(); }},
    {L"Window", L"HighlightSelectedDark", [](CKTPResourceTheme* p) { return p->m_grcHot.clrDark.GetColor(); }},
    {L"Window", L"HighlightCheckedLight", [](CKTPResourceTheme* p) { return p->m_grcChecked.clrLight.GetColor(); }},
    {L"Window", L"HighlightCheckedDark", [](CKTPResourceTheme* p) { return p->m_grcChecked.clrDark.GetColor(); }},
    {L"Window", L"HighlightPressedLight", [](CKTPResourceTheme* p) { return p->m_grcPressed.clrLight.GetColor(); }},
    {L"Window", L"HighlightPressedDark", [](CKTPResourceTheme* p) { return p->m_grcPressed.clrDark.GetColor(); }},
    {L"Toolbar", L"ControlDisabledIconLight",
     [](CKTPResourceTheme* p) { return p->m_grcSeparator.clrLight.GetColor(); }},
    {L"Toolbar", L"ControlDisabledIconDark", [](CKTPResourceTheme* p) { return p->m_grcSeparator.clrDark.GetColor(); }},
    {L"Workspace", L"WorkspaceClientTop", [](CKTPResourceTheme* p) { return p->m_clrWorkspaceTop.GetColor(); }},
    {L"Workspace", L"WorkspaceClientMiddle", [](CKTPResourceTheme* p) { return p->m_clrWorkspaceMiddle.GetColor(); }},
    {L"Workspace", L"WorkspaceClientBottom", [](CKTPResourceTheme* p) { return p->m_clrWorkspaceBottom.GetColor(); }},
    {L"StatusBar", L"StatusBarShadow", [](CKTPResourceTheme* p) { return p->m_clrStatusBarShadow.GetColor(); }},
    {L"StatusBar", L"StatusBarFaceTopLight",
     [](CKTPResourceTheme* p) { return p->m_grcStatusBarTop.clrLight.GetColor(); }},
    {L"StatusBar", L"StatusBarFaceTopDark", [](CKTPResourceTheme* p) { return p->m_grcStatusBarTop.clrDark.GetColor(); }},
    {L"StatusBar", L"StatusBarFaceBottomLight",
     [](CKTPResourceTheme* p) { return p->m_grcStatusBarBottom.clrLight.GetColor(); }},
    {L"StatusBar", L"StatusBarFaceBottomDark",
     [](CKTPResourceTheme* p) { return p->m_grcStatusBarBottom.clrDark.GetColor(); }},
    {L"MessageBar", L"MessageBarLight", [](CKTPResourceTheme* p) { return MessageBarOf(p)->m_clrStyleFaceLight; }},
    {L"MessageBar", L"MessageBarDark", [](CKTPResourceTheme* p) { return MessageBarOf(p)->m_clrStyleFaceDark; }},
    {L"MessageBar", L"MessageBarFrame", [](CKTPResourceTheme* p) { return MessageBarOf(p)->m_clrStyleFrame; }},
    {L"MessageBar", L"MessageBarText", [](CKTPResourceTheme* p) { return p->m_clrInfoText; }},
    {L"MessageBar", L"MessageBar", [](CKTPResourceTheme* p) { return MessageBarOf(p)->m_clrStyleBack; }},
};

// Runs the whole key table against one look made under the coded style. Since the keys have
// distinct colours, a value that lands in another key's place shows up as a mismatch.
TEST(ResourceTheme, EveryKeyReachesWhatItColours) {
  StateCodedStyle style;
  ASSERT_TRUE(style.IsLoaded());
  Look<CKTPResourceTheme> look;
  for (const KeyRow& row : kKeyRows) {
    const COLORREF clrCoded = Coded(row.section, row.key);
    // Stops the test here, because without a coded colour there is nothing meaningful to compare
    // the look with.
    ASSERT_NE(clrCoded, 0xFFFFFFFFu) << "the style codes every key the look reads";
    EXPECT_EQ(Hex(row.read(look.Get())), Hex(clrCoded)) << row.section << "/" << row.key;
  }
  // The fixed values of a loaded style.
  EXPECT_EQ(look.Get()->GetIndexedColor(41), RGB(246, 246, 246));
  // Entry 45 of this group is also the text colour expected below for a selected menu-bar item,
  // which is therefore black under a loaded style.
  for (int i : {44, 45, 46, 47}) EXPECT_EQ(look.Get()->GetIndexedColor(i), RGB(0, 0, 0)) << i;
  // Entry 60 of this group is the text colour expected below when the third argument is FALSE, so
  // that text is RGB(141, 141, 141).
  for (int i : {35, 58, 60}) EXPECT_EQ(look.Get()->GetIndexedColor(i), RGB(141, 141, 141)) << i;
  EXPECT_EQ(look.Get()->GetShadowManager()->m_clrShadow, RGB(0, 0, 0));
  // Selected, the menu-bar item takes the flat look's rule.
  EXPECT_EQ(look.Get()->GetStateTextColor(TRUE, FALSE, TRUE, FALSE, FALSE, ktpBarTypeMenuBar, ktpBarTop),
            look.Get()->GetIndexedColor(45));
  // With the third argument FALSE the MenuBarText colour no longer applies, although the item is
  // neither selected nor pressed.
  EXPECT_EQ(look.Get()->GetStateTextColor(FALSE, FALSE, FALSE, FALSE, FALSE, ktpBarTypeMenuBar, ktpBarTop),
            look.Get()->GetIndexedColor(60));
}

// By pixel: the hot, pressed and checked faces run from the style's light
// to its dark colour; the workspace shows the image band, then the three
// colours.
TEST(ResourceTheme, StateFacesAndWorkspaceShowTheStyle) {
  StateCodedStyle style;
  ASSERT_TRUE(style.IsLoaded());
  Look<CKTPResourceTheme> look;
  // The pressed row sets bSelected as well, since an item is pressed while it is hot. The checked
  // row leaves it out, because a hot checked item could take another face.
  const struct {
    const char* name;
    BOOL bSelected, bPressed, bChecked;
    const wchar_t* light;
    const wchar_t* dark;
  } faces[] = {{"hot", TRUE, FALSE, FALSE, L"HighlightSelectedLight", L"HighlightSelectedDark"},
               {"pressed", TRUE, TRUE, FALSE, L"HighlightPressedLight", L"HighlightPressedDark"},
               {"checked", FALSE, FALSE, TRUE, L"HighlightCheckedLight", L"HighlightCheckedDark"}};
  for (const auto& face : faces) {
    Canvas canvas(60, 40);
    look.Get()->DrawStateBackground(canvas.DC(), CRect(0, 0, 60, 40), face.bSelected, face.bPressed, TRUE,
                                    face.bChecked, FALSE, ktpBarTypeNormal, ktpBarTop);
    // The samples lie a little inside the face, where the colour has already left its end value.
    // For an even gradient over 40 rows, three rows are at most 3/40 of 255, about 19 per channel,
    // which the tolerance of 24 covers.
    EXPECT_TRUE(Near(canvas.At(30, 2), Coded(L"Window", face.light), 24))
        << face.name << ": top " << Hex(canvas.At(30, 2));
    EXPECT_TRUE(Near(canvas.At(30, 37), Coded(L"Window", face.dark), 24))
        << face.name << ": bottom " << Hex(canvas.At(30, 37));
  }

  // Index 0 asks for the colour of the image's first state, which is the colour expected
  // throughout the band.
  const COLORREF clrImage = static_cast<COLORREF>(ThemeStateCodedImageColour(L"WORKSPACETOPLEFT", 0));
  for (int nDpi : {96, 144}) {
    DpiScope dpi(nDpi);
    // The refresh must come after the DpiScope, so that the look takes up the new DPI before it
    // draws.
    look.Get()->RefreshMetrics();
    // The image is 48 pixels high at 96 DPI, so the band is 48 rows there and 48 * 144 / 96 = 72
    // rows at 144 DPI.
    const int cyImage = MulDiv(48, nDpi, 96);
    Canvas canvas(420, 260);
    // Leaves a margin of 10 pixels on each side of the canvas, in which the checks for stray paint
    // below look for untouched paper.
    const CRect rc(10, 10, 410, 250);
    look.Get()->FillWorkspaceRect(canvas.DC(), rc);
    // The band across the whole width (its last column stretched).
    for (int x : {rc.left, rc.left + 200, rc.right - 1})
      EXPECT_EQ(Hex(canvas.At(x, rc.top + cyImage - 1)), Hex(clrImage)) << nDpi << " DPI, x " << x;
    // Below the band, two thirds of the height run from the top to the middle colour and the rest
    // to the bottom colour. At 96 DPI that is 58 + 192 * 2 / 3 = 186, at 144 DPI 82 + 168 * 2 / 3
    // = 194.
    const int yBelow = rc.top + cyImage, ySplit = yBelow + (rc.bottom - yBelow) * 2 / 3;
    EXPECT_TRUE(Near(canvas.At(200, yBelow), Coded(L"Workspace", L"WorkspaceClientTop"), 4)) << nDpi;
    EXPECT_TRUE(Near(canvas.At(200, ySplit), Coded(L"Workspace", L"WorkspaceClientMiddle"), 4)) << nDpi;
    // The last row is one step short of the end colour. The lower part has 56 rows at 144 DPI, so
    // a step can reach 255 / 56, about 5, hence the wider tolerance.
    EXPECT_TRUE(Near(canvas.At(200, rc.bottom - 1), Coded(L"Workspace", L"WorkspaceClientBottom"), 8)) << nDpi;
    // Nothing outside the rectangle.
    EXPECT_EQ(canvas.At(5, 100), canvas.Paper());
    EXPECT_EQ(canvas.At(415, 100), canvas.Paper());
    EXPECT_EQ(canvas.At(200, 255), canvas.Paper());
  }
  // The last DpiScope has ended but the look still holds its 144 DPI metrics, so it is refreshed
  // before the next drawing.
  look.Get()->RefreshMetrics();
  // A workspace narrower and lower than the image: the image's corner only.
  Canvas narrow(100, 60);
  // The rectangle is 30 rows high and the image 48, so the band fills it and no row is left for
  // the gradients.
  look.Get()->FillWorkspaceRect(narrow.DC(), CRect(10, 10, 60, 40));
  EXPECT_EQ(Hex(narrow.At(10, 10)), Hex(clrImage));
  EXPECT_EQ(Hex(narrow.At(59, 39)), Hex(clrImage));
  // The right and bottom edges of a rectangle are exclusive: column 59 and row 39 are the last
  // ones painted, column 60 and row 40 must still be paper.
  EXPECT_EQ(narrow.At(60, 20), narrow.Paper());
  EXPECT_EQ(narrow.At(20, 40), narrow.Paper());
}

// By pixel in the bars: the menu's icon column and the column beside
// rarely used items run from the style's light to its dark colour; a docked
// tool bar's face starts at its light colour and ends on its shadow line; a
// floating bar is framed in its border colour.
TEST(ResourceTheme, BarsShowTheStyle) {
  StateCodedStyle style;
  ASSERT_TRUE(style.IsLoaded());
  Look<CKTPResourceTheme> look;
  const struct {
    BOOL bHidden;
    const wchar_t* light;
    const wchar_t* dark;
  } columns[] = {{FALSE, L"MenuPopupGripperLight", L"MenuPopupGripperDark"},
                 {TRUE, L"MenuPopupExpandedGripperLight", L"MenuPopupExpandedGripperDark"}};
  // These columns run from left to right, so the samples are the first and last pixel of one row.
  // The last one is a fortieth short of the dark colour, at most about 6 per channel, within the
  // tolerance of 8.
  for (const auto& column : columns) {
    Canvas canvas(40, 20);
    look.Get()->FillPopupIconStrip(canvas.DC(), 0, 0, 40, 20, column.bHidden);
    EXPECT_TRUE(Near(canvas.At(0, 10), Coded(L"Toolbar", column.light), 8)) << Hex(canvas.At(0, 10));
    EXPECT_TRUE(Near(canvas.At(39, 10), Coded(L"Toolbar", column.dark), 8)) << Hex(canvas.At(39, 10));
  }

  for (int nPosition : {ktpBarTop, ktpBarFloating}) {
    // The bar is reference counted and lives on the heap. It is given back with InternalRelease at
    // the end of the round, not with delete.
    CKTPCommandBar* pBar = new CKTPCommandBar();
    pBar->SetType(ktpBarTypeNormal);
    // The position is set directly, as this bar is not docked or floated in any frame.
    pBar->m_barPosition = static_cast<KTPBarPosition>(nPosition);
    // Ties the bar to the look under test, so that its layout is not measured with the
    // application's current look.
    pBar->SetPaintManager(look.Get());
    for (int i = 0; i < 4; ++i) pBar->GetControls()->Add(ktpControlButton, 100 + i)->SetCaption(L"Open");
    Canvas canvas(300, 80);
    DWORD dwMode = LM_HORZ | LM_HORZDOCK | LM_COMMIT;
    // The width of 32000 is far more than four buttons need, so they stay in one row. The layout
    // has to come before DrawBarFrame, and the size it returns tells where the frame's last row
    // lies.
    const CSize sz = pBar->GetControls()->LayoutRows(canvas.DC(), 32000, dwMode, CRect(2, 2, 2, 2));
    // These bounds make sure that the bar has a middle to sample and that it fits on the canvas of
    // 300 pixels.
    ASSERT_GT(sz.cx, 20);
    ASSERT_LT(sz.cx, 300);
    look.Get()->DrawBarFrame(canvas.DC(), pBar);
    // The middle column keeps the samples away from the bar's ends and corners.
    const int x = sz.cx / 2;
    if (nPosition == ktpBarTop) {
      // Row 1 is already inside the gradient, so the face is compared with a tolerance. The shadow
      // line and the floating border are solid and must match exactly.
      EXPECT_TRUE(Near(canvas.At(x, 1), Coded(L"Toolbar", L"ToolbarFaceLight"), 12)) << Hex(canvas.At(x, 1));
      EXPECT_EQ(Hex(canvas.At(x, sz.cy - 1)), Hex(Coded(L"Toolbar", L"ToolbarFaceShadow")));
    } else {
      EXPECT_EQ(Hex(canvas.At(x, 0)), Hex(Coded(L"Toolbar", L"FloatingBarBorder")));
    }
    pBar->InternalRelease();
  }
}

// A style with INI text but without the workspace image leaves the
// workspace to the gradient look (the style's "AppWorkspace" colour).
TEST(ResourceTheme, WorkspaceWithoutTheImageIsTheGradientLooks) {
  StyleScope style("[Workspace]\r\nAppWorkspace = " + IniColor(RGB(10, 120, 200)) + "\r\n", {});
  ASSERT_TRUE(style.IsLoaded());
  Look<CKTPResourceTheme> look;
  Canvas canvas(40, 40);
  // None of the three WorkspaceClient colours is in this style either, so the same colour in both
  // opposite corners shows that no gradient was drawn.
  look.Get()->FillWorkspaceRect(canvas.DC(), CRect(0, 0, 40, 40));
  EXPECT_EQ(canvas.At(0, 0), RGB(10, 120, 200));
  EXPECT_EQ(canvas.At(39, 39), RGB(10, 120, 200));
}

// A value missing, negative, overflowing, too short or too long, or on a
// line of 64 KB keeps the colour the look has without the key; the
// message bar's lengths stay within 1 .. 4096 or are unset.
TEST(ResourceTheme, MalformedValuesKeepTheirDefaults) {
  KTPResourceImages()->SetHandle(nullptr, nullptr);
  // Declared outside the block so that the values outlive it: the block's style has to be gone
  // from the store before the first case loads its own.
  COLORREF clrFace = 0, clrHot = 0, clrDock = 0;
  {
    // The values the look has from a style without these keys.
    StyleScope style("[Other]\r\nKey = 1 2 3\r\n", {});
    ASSERT_TRUE(style.IsLoaded());
    Look<CKTPResourceTheme> look;
    // As the key table shows, entry 30 belongs to ToolbarFace, and the next two values belong to
    // HighlightSelectedLight and DockBarFace, the keys that the cases break.
    clrFace = look.Get()->GetIndexedColor(30);
    clrHot = look.Get()->m_grcHot.clrLight.GetColor();
    clrDock = look.Get()->m_grcDock.clrLight.GetColor();
  }
  // Its 65536 digits make a value that is both too long for a small line buffer and far beyond any
  // integer.
  const std::string longLine(64 * 1024, '7');
  const struct {
    const char* name;
    std::string value;  // empty: the key is left out
  } cases[] = {{"missing", ""},
               {"minus one", "-1"},
               {"negative", "-5 10 10"},
               {"overflowing", "99999999999999999999 0 0"},
               {"past 255", "256 0 0"},
               {"two components", "10 20"},
               {"four components", "10 20 30 40"},
               {"words", "blue"},
               {"64 KB", longLine}};
  for (const auto& c : cases) {
    std::string ini = "[Toolbar]\r\n";
    // The same broken value goes into keys of two sections that end in a table entry and in two
    // gradients, so each of these ways of reading is tried.
    if (!c.value.empty()) ini += "ToolbarFace = " + c.value + "\r\nDockBarFace = " + c.value + "\r\n";
    ini += "[Window]\r\n";
    if (!c.value.empty()) ini += "HighlightSelectedLight = " + c.value + "\r\n";
    StyleScope style(ini, {});
    ASSERT_TRUE(style.IsLoaded()) << c.name;
    // A fresh look for each case: a colour kept from the case before could otherwise pass for the
    // default.
    Look<CKTPResourceTheme> look;
    EXPECT_EQ(Hex(look.Get()->GetIndexedColor(30)), Hex(clrFace)) << c.name;
    EXPECT_EQ(Hex(look.Get()->m_grcHot.clrLight.GetColor()), Hex(clrHot)) << c.name;
    EXPECT_EQ(Hex(look.Get()->m_grcDock.clrLight.GetColor()), Hex(clrDock)) << c.name;
  }
}

// Checks the two lengths twice per case: as the painter stored them from the style, and as the
// painter answers them once its defaults have stepped in.
TEST(ResourceTheme, MessageBarLengthsStayWithinBounds) {
  // The message bar's own painter in the gradient look gives the defaults.
  Look<CKTPCommandBarsOffice2003Theme> gradient;
  const CSize szDefault = gradient.Get()->GetMessageBarPaintManager()->GetButtonSize();
  const int nDefaultHeight = gradient.Get()->GetMessageBarPaintManager()->GetBarHeight();
  // The limit applies after scaling: at 144 DPI a width of 4000 becomes 6000 and is cut to 4096,
  // while 20 becomes 30. A size counts as a pair: "99999999 40" gives 4096 by 40, but "99999999
  // -5" and "0 22" drop both numbers.
  const struct {
    const char* name;
    int nDpi;
    const char* size;
    const char* height;
    CSize szButton;  // 0 x 0: the painter's default
    int nHeight;     // 0: the painter's default
  } cases[] = {
      {"plain", 96, "80 22", "32", {80, 22}, 32},
      {"plain at 144 DPI", 144, "80 22", "32", {120, 33}, 48},
      {"huge and negative", 96, "99999999 -5", "-7", {0, 0}, 0},
      {"huge width", 96, "99999999 40", "99999999", {4096, 40}, 4096},
      {"clamped after scaling", 144, "4000 20", "3000", {4096, 30}, 4096},
      {"zero", 96, "0 22", "0", {0, 0}, 0},
      {"one number", 96, "80", "32 1", {0, 0}, 0},
      {"trailing text", 96, "80 22 px", "32px", {0, 0}, 0},
  };
  for (const auto& c : cases) {
    // Set before the style and the look are made, as the look scales the lengths when it reads
    // them.
    DpiScope dpi(c.nDpi);
    StyleScope style(std::string("[MessageBar]\r\nMessageBarDefaultButtonSize = ") + c.size +
                         "\r\nMessageBarHeight = " + c.height + "\r\n",
                     {});
    ASSERT_TRUE(style.IsLoaded()) << c.name;
    Look<CKTPResourceTheme> look;
    EXPECT_EQ(MessageBarOf(look.Get())->m_szStyleButton, c.szButton) << c.name;
    // The two fields mark an unset value differently: the height holds -1, the size 0 by 0.
    EXPECT_EQ(MessageBarOf(look.Get())->m_nStyleBarHeight, c.nHeight ? c.nHeight : -1) << c.name;
    CKTPMessageBarPaintManager* pBar = look.Get()->GetMessageBarPaintManager();
    // A gradient look made under the case's own DPI, so that a painter falling back to its
    // defaults is compared with defaults of the same scale.
    Look<CKTPCommandBarsOffice2003Theme> scaled;
    const CSize szScaledDefault = scaled.Get()->GetMessageBarPaintManager()->GetButtonSize();
    const int nScaledDefaultHeight = scaled.Get()->GetMessageBarPaintManager()->GetBarHeight();
    // A width of 0 in the table stands for the default, so the whole size is then taken from the
    // gradient look.
    EXPECT_EQ(pBar->GetButtonSize(), c.szButton.cx ? c.szButton : szScaledDefault) << c.name;
    EXPECT_EQ(pBar->GetBarHeight(), c.nHeight ? c.nHeight : nScaledDefaultHeight) << c.name;
  }
  // If the defaults were 0, the cases that expect a fallback would agree without proving much.
  EXPECT_GT(szDefault.cx, 0);
  EXPECT_GT(nDefaultHeight, 0);
}

// SetResourceStyle loads the style into the store and reads it at once;
// destroying the look empties the store's image cache.
TEST(ResourceTheme, SetResourceStyleLoadsAndDestroyingEmptiesTheCache) {
  // Starts with an empty store, so the colours found below can come only from SetResourceStyle.
  KTPResourceImages()->SetHandle(nullptr, nullptr);
  {
    Look<CKTPResourceTheme> look;
    look.Get()->SetResourceStyle(::GetModuleHandleW(nullptr), kThemeStateCodedIni);
    EXPECT_TRUE(KTPResourceImages()->IsValid());
    // The look existed before the style did and no refresh is called here, so SetResourceStyle
    // itself must have made it read the new colours.
    EXPECT_EQ(Hex(look.Get()->GetIndexedColor(30)), Hex(Coded(L"Toolbar", L"ToolbarFace")));
    // Comes first because two failed loads would also compare equal in the next line, which checks
    // that a repeated request gives the same image object.
    ASSERT_NE(look.Get()->LoadImage(L"WORKSPACETOPLEFT"), nullptr);
    EXPECT_EQ(look.Get()->LoadImage(L"WORKSPACETOPLEFT"), look.Get()->LoadImage(L"WORKSPACETOPLEFT"));
    Canvas canvas(300, 200);
    look.Get()->FillWorkspaceRect(canvas.DC(), CRect(0, 0, 300, 200));
    // Drawing has put at least one face into the cache. Without this check the count of 0 after
    // the look's end would also hold for a cache that was never filled.
    EXPECT_GT(KTPResourceImages()->GetFaceCount(), 0u);
  }
  // Only the cached images are gone. The style itself stays loaded, which is why the next look can
  // find the image again without another SetResourceStyle.
  EXPECT_EQ(KTPResourceImages()->GetFaceCount(), 0u) << "the look's images went with it";
  {
    // The next look loads the image again on first use and draws it.
    Look<CKTPResourceTheme> look;
    Canvas canvas(300, 200);
    look.Get()->FillWorkspaceRect(canvas.DC(), CRect(0, 0, 300, 200));
    EXPECT_EQ(Hex(canvas.At(0, 0)), Hex(static_cast<COLORREF>(ThemeStateCodedImageColour(L"WORKSPACETOPLEFT", 0))));
  }
  // No scope object guards the store in this test, so the style is taken out by hand.
  KTPResourceImages()->SetHandle(nullptr, nullptr);
}

}  // namespace
