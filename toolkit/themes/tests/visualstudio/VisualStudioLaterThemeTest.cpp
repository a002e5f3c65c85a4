// The later flat development looks (themes 16, 18, 19, 20): what the
// factory makes for each id, each year's part painters, the accent the
// frame and the status bar share, and every drawing of bars and controls
// equal, pixel for pixel, to the native Windows 10 look's in the same style.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/paint/KTPControlGalleryPaintManager.h"
#include "toolkit/commandbars/paint/KTPMessageBarPaintManager.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/commandbars/paint/KTPProgressPaintManager.h"
#include "toolkit/commandbars/paint/KTPStatusBarPaintManager.h"
#include "toolkit/commandbars/scroll/KTPScrollBarPaintManager.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/themes/modern/KTPFrameThemeVisualStudio2015.h"
#include "toolkit/themes/parts/KTPControlGalleryThemes.h"
#include "toolkit/themes/parts/KTPMessageBarThemes.h"
#include "toolkit/themes/parts/KTPProgressThemes.h"
#include "toolkit/themes/parts/KTPScrollBarThemes.h"
#include "toolkit/themes/parts/KTPSliderThemes.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"
#include "toolkit/themes/startup/KTPThemesClasses.h"
#include "toolkit/themes/tests/Office2013ThemeTestKit.h"
#include "toolkit/themes/visualstudio/KTPVisualStudioLaterThemes.h"

namespace vslater_test {

namespace {

// Composition query that answers TRUE whatever the machine's own setting is, so the result of the
// test that installs it does not depend on the desktop it runs on.
BOOL VsLaterComposed() { return TRUE; }

// Owns one look made by the factory: the constructor creates it and refreshes its metrics before
// anything is read from it, and the destructor gives back that one reference. A style that should
// apply has to be loaded before this object is constructed.
struct LaterLook {
  explicit LaterLook(int nTheme) : p(CKTPPaintManager::CreateTheme(nTheme)) { p->RefreshMetrics(); }
  ~LaterLook() { p->InternalRelease(); }
  // Gives the look as the block on which the accent setter and getter are called; null when the
  // look is not built on that block, so callers check it before use.
  CKTPWindows10Block<CKTPCommandBarsOffice2013Theme>* Later() const {
    return dynamic_cast<CKTPWindows10Block<CKTPCommandBarsOffice2013Theme>*>(p);
  }
  CKTPPaintManager* p;
};

// The class name of a painter (its run-time class when it has one).
template <class T>
bool IsExactly(T* pPainter, CRuntimeClass* pClass) {
  // Compares the class pointers themselves, so a painter of a base or derived class fails, which
  // an IsKindOf test would let through for a derived one. A missing painter gives false instead of
  // a call through null.
  return pPainter && pPainter->GetRuntimeClass() == pClass;
}

}  // namespace

// Each row of the table is checked against a freshly made look. The rows name a different class
// for every part, so a year that borrowed another year's painter would fail.
TEST(VisualStudioLaterTheme, TheFactoryMakesEachYearWithItsOwnPainters) {
  KTPThemesRegisterClasses();
  // This setting outlives the looks and the test body, so it is cleared again on the last line.
  KTPSetPaintManagerCompositionQuery(&VsLaterComposed);
  const struct {
    int nTheme;
    const char* name;
    CRuntimeClass* pLook;
    CRuntimeClass* pProgress;
    CRuntimeClass* pSlider;
    CRuntimeClass* pMessageBar;
    CRuntimeClass* pStatusBar;
    CRuntimeClass* pGallery;
    CRuntimeClass* pScrollBar;
  } rows[] = {
      {16, "CKTPCommandBarsVisualStudio2015Theme", RUNTIME_CLASS(CKTPCommandBarsVisualStudio2015Theme),
       RUNTIME_CLASS(CKTPProgressThemeVisualStudio2015), RUNTIME_CLASS(CKTPSliderThemeVisualStudio2015),
       RUNTIME_CLASS(CKTPMessageBarThemeVisualStudio2015), RUNTIME_CLASS(CKTPStatusBarThemeVisualStudio2015),
       RUNTIME_CLASS(CKTPControlGalleryVisualStudio2015Theme), RUNTIME_CLASS(CKTPScrollBarThemeVisualStudio2015)},
      {18, "CKTPCommandBarsVisualStudio2017Theme", RUNTIME_CLASS(CKTPCommandBarsVisualStudio2017Theme),
       RUNTIME_CLASS(CKTPProgressThemeVisualStudio2017), RUNTIME_CLASS(CKTPSliderThemeVisualStudio2017),
       RUNTIME_CLASS(CKTPMessageBarThemeVisualStudio2017), RUNTIME_CLASS(CKTPStatusBarThemeVisualStudio2017),
       RUNTIME_CLASS(CKTPControlGalleryVisualStudio2017Theme), RUNTIME_CLASS(CKTPScrollBarThemeVisualStudio2017)},
      {19, "CKTPCommandBarsVisualStudio2019Theme", RUNTIME_CLASS(CKTPCommandBarsVisualStudio2019Theme),
       RUNTIME_CLASS(CKTPProgressThemeVisualStudio2019), RUNTIME_CLASS(CKTPSliderThemeVisualStudio2019),
       RUNTIME_CLASS(CKTPMessageBarThemeVisualStudio2019), RUNTIME_CLASS(CKTPStatusBarThemeVisualStudio2019),
       RUNTIME_CLASS(CKTPControlGalleryVisualStudio2019Theme), RUNTIME_CLASS(CKTPScrollBarThemeVisualStudio2019)},
      {20, "CKTPCommandBarsVisualStudio2022Theme", RUNTIME_CLASS(CKTPCommandBarsVisualStudio2022Theme),
       RUNTIME_CLASS(CKTPProgressThemeVisualStudio2022), RUNTIME_CLASS(CKTPSliderThemeVisualStudio2022),
       RUNTIME_CLASS(CKTPMessageBarThemeVisualStudio2022), RUNTIME_CLASS(CKTPStatusBarThemeVisualStudio2022),
       RUNTIME_CLASS(CKTPControlGalleryVisualStudio2022Theme), RUNTIME_CLASS(CKTPScrollBarThemeVisualStudio2022)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.nTheme);
    // The lookup by name must find the very class object the code refers to, which ties the
    // registered string to the class.
    EXPECT_EQ(CRuntimeClass::FromName(row.name), row.pLook);
    // The run-time base is the Office 2013 look itself: the Windows 10 block that sits between
    // them in C++ does not appear in the run-time class chain.
    EXPECT_EQ(row.pLook->GetBaseClass(), RUNTIME_CLASS(CKTPCommandBarsOffice2013Theme));
    // Raised before each look is made, because the previous row leaves it FALSE; without this the
    // check below would pass from the second row on even if the look never cleared it.
    g_bFrameDwmAllowed = TRUE;
    LaterLook look(row.nTheme);
    EXPECT_FALSE(g_bFrameDwmAllowed) << "the look draws its frames itself";
    EXPECT_EQ(look.p->GetRuntimeClass(), row.pLook);
    EXPECT_EQ(look.p->GetThemeId(), row.nTheme);
    // The style value is 12 for all four years, so only the theme id and the classes tell them
    // apart here.
    EXPECT_EQ(look.p->GetThemeStyleValue(), 12);
    EXPECT_TRUE(look.p->m_bUsePreferredFace);
    EXPECT_EQ(look.p->m_strPreferredFace, CString(L"Segoe UI"));
    EXPECT_TRUE(IsExactly(look.p->GetProgressPaintManager(), row.pProgress));
    EXPECT_TRUE(IsExactly(look.p->GetSliderPaintManager(), row.pSlider));
    EXPECT_TRUE(IsExactly(look.p->GetMessageBarPaintManager(), row.pMessageBar));
    EXPECT_TRUE(IsExactly(look.p->GetStatusBarPaintManager(), row.pStatusBar));
    EXPECT_TRUE(IsExactly(look.p->GetGalleryPaintManager(), row.pGallery));
    EXPECT_TRUE(IsExactly(look.p->GetScrollBarPaintManager(), row.pScrollBar));
  }
  // The frames have no run-time class of their own: by their C++ class.
  {
    // All four looks are alive at once here. A dynamic_cast also accepts a derived class, so this
    // check is looser than IsExactly.
    LaterLook l2015(16), l2017(18), l2019(19), l2022(20);
    EXPECT_NE(dynamic_cast<CKTPFrameThemeVisualStudio2015*>(l2015.p->GetFramePaintManager()), nullptr);
    EXPECT_NE(dynamic_cast<CKTPFrameThemeVisualStudio2017*>(l2017.p->GetFramePaintManager()), nullptr);
    EXPECT_NE(dynamic_cast<CKTPFrameThemeVisualStudio2019*>(l2019.p->GetFramePaintManager()), nullptr);
    EXPECT_NE(dynamic_cast<CKTPFrameThemeVisualStudio2022*>(l2022.p->GetFramePaintManager()), nullptr);
  }
  // Reached even after a failed check, because the test uses only EXPECT; an ASSERT would return
  // early and leave the query installed for later tests.
  KTPSetPaintManagerCompositionQuery(nullptr);
}

// An accent colour goes to the frame's active border and the status bar
// and is answered back; -1 lets both follow the application's frame colour
// again. When the two disagree, the look answers none.
TEST(VisualStudioLaterTheme, TheAccentReachesTheFrameAndTheStatusBar) {
  for (int nTheme : {16, 18, 19, 20}) {
    SCOPED_TRACE(nTheme);
    LaterLook look(nTheme);
    CKTPWindows10Block<CKTPCommandBarsOffice2013Theme>* pLook = look.Later();
    ASSERT_NE(pLook, nullptr);
    // Both painters are borrowed from the look and cast to the bases the four years share. They
    // are fetched once and used to the end of the pass, so the test relies on the look keeping the
    // same painters when the accent changes.
    auto* pFrame = dynamic_cast<CKTPFrameThemeVisualStudioLater*>(pLook->GetFramePaintManager());
    auto* pStatus = dynamic_cast<CKTPStatusBarThemeVisualStudioLater*>(pLook->GetStatusBarPaintManager());
    ASSERT_NE(pFrame, nullptr);
    ASSERT_NE(pStatus, nullptr);
    constexpr COLORREF kAccent = RGB(104, 33, 122);
    // The accent must not be the answer already, or the equalities after the setter would prove
    // nothing.
    EXPECT_NE(pLook->GetCustomAccentColor(), kAccent);
    pLook->SetCustomAccentColor(kAccent);
    EXPECT_EQ(pFrame->GetActiveBorderColor(), kAccent);
    EXPECT_EQ(pStatus->GetAccentColor(), kAccent);
    EXPECT_EQ(pLook->GetCustomAccentColor(), kAccent);

    // Goes past the look and changes the status bar alone. The frame still holds RGB(104, 33,
    // 122), so the look finds two colours and answers -1, that is 0xFFFFFFFF, which RGB() cannot
    // produce because it leaves the top byte zero.
    pStatus->SetAccentColor(RGB(1, 2, 3));
    EXPECT_EQ(pLook->GetCustomAccentColor(), static_cast<COLORREF>(-1)) << "the two disagree";

    // -1: both follow the application again, the accent gone from both.
    pLook->SetCustomAccentColor(static_cast<COLORREF>(-1));
    // The application's frame colour is not known here, so the test asks for the following state
    // and otherwise only that the old accent is gone.
    EXPECT_TRUE(pFrame->IsFollowingApplication());
    EXPECT_TRUE(pStatus->IsFollowingApplication());
    EXPECT_NE(pFrame->GetActiveBorderColor(), kAccent);
    EXPECT_NE(pStatus->GetAccentColor(), kAccent);
    EXPECT_NE(pLook->GetCustomAccentColor(), kAccent);
  }
}

// The same drawing as the native Windows 10 look (theme 17), pixel for
// pixel, without a style and with one whose keys the block reads have
// colours of their own: state faces on every kind of bar, menu rows,
// checked menu cells, split buttons, grippers, combo boxes, bar frames and
// text colours. Only the part painters differ.
TEST(VisualStudioLaterTheme, DrawsAsTheNativeWindows10LookInTheSameStyle) {
  using o13_test::Canvas;
  using o13_test::IniLine;
  using o13_test::ColorText;
  using o13_test::KeyColor;
  // The keys are numbered 1 to 16 with no number used twice, so a look that reads the wrong key
  // shows up as a different colour.
  const std::vector<IniLine> styled = {
      {L"CommandBars.Toolbar", L"ButtonBackPushed", ColorText(KeyColor(1))},
      {L"CommandBars.Toolbar", L"ButtonBorderPushed", ColorText(KeyColor(2))},
      {L"CommandBars.Toolbar", L"ButtonBackHighlight", ColorText(KeyColor(3))},
      {L"CommandBars.Toolbar", L"ButtonBorderHighlight", ColorText(KeyColor(4))},
      {L"CommandBars.Toolbar", L"ButtonBorderCheckedHighlight", ColorText(KeyColor(5))},
      {L"CommandBars.Toolbar", L"Gripper", ColorText(KeyColor(6))},
      {L"CommandBars.Toolbar", L"ButtonTextHighlight", ColorText(KeyColor(7))},
      {L"CommandBars.Toolbar", L"ButtonTextPushed", ColorText(KeyColor(8))},
      {L"CommandBars.Menu", L"Back", ColorText(KeyColor(9))},
      {L"CommandBars.Menu", L"Border", ColorText(KeyColor(10))},
      {L"CommandBars", L"CheckMark", ColorText(KeyColor(11))},
      {L"CommandBars", L"CheckMarkBack", ColorText(KeyColor(12))},
      {L"CommandBars", L"CheckMarkDisabled", ColorText(KeyColor(13))},
      {L"CommandBars", L"ComboBoxBack", ColorText(KeyColor(14))},
      {L"CommandBars", L"ComboBoxBackDisabled", ColorText(KeyColor(15))},
      {L"CommandBars", L"DropDownBackHighlight", ColorText(KeyColor(16))},
  };
  // One control state, in the order selected, pressed, enabled, checked, and popped up or dropped,
  // as the calls below pass them on. The selected and checked values are ints because the table
  // also uses 2 for each.
  struct State {
    int s, p;
    BOOL e;
    int c;
    BOOL u;
  };
  const State states[] = {{0, 0, 1, 0, 0}, {1, 0, 1, 0, 0}, {1, 1, 1, 0, 0}, {0, 1, 1, 0, 0}, {0, 0, 1, 1, 0},
                          {1, 0, 1, 1, 0}, {1, 1, 1, 1, 0}, {0, 0, 1, 0, 1}, {0, 0, 0, 1, 0}, {2, 0, 0, 0, 0},
                          {0, 0, 1, 2, 0}};
  // Leaves two pixels free on every side of a 48 by 26 canvas; whole canvases are compared, so
  // painting outside the rectangle counts as a difference too.
  const CRect rc(2, 2, 46, 24);
  // Everything one look draws, into one canvas per drawing, in order.
  auto drawings = [&](CKTPPaintManager* pLook) {
    // The cast is unchecked, so only looks derived from the Office 2013 look may be passed in.
    auto* p = static_cast<CKTPCommandBarsOffice2013Theme*>(pLook);
    std::vector<std::vector<COLORREF>> out;
    auto take = [&out](Canvas& canvas) { out.push_back(canvas.Pixels(CRect(0, 0, canvas.Width(), canvas.Height()))); };
    for (const State& st : states) {
      for (int nType : {ktpBarTypeMenuBar, ktpBarTypeNormal, ktpBarTypePopup, ktpBarTypeRibbon}) {
        Canvas a(48, 26), b(48, 26), c(48, 26);
        p->DrawStateBackground(a.DC(), rc, st.s, st.p, st.e, st.c, st.u, nType, ktpBarTop);
        // The popup variant takes the enabled value first, before selected and pressed, unlike its
        // neighbours.
        p->DrawStateBackgroundInPopup(b.DC(), rc, st.e, st.s, st.p, st.c, nType);
        p->DrawRectangleEx(c.DC(), rc, st.s, st.p, st.e, st.c, st.u, nType, ktpBarPopup, st.c ? 0 : 7);
        take(a);
        take(b);
        take(c);
        // A text colour is stored as a one-element drawing, so it goes through the same comparison
        // as the pixels.
        out.push_back({p->GetStateTextColor(st.s, st.p, st.e, st.c, st.u, nType, ktpBarTop)});
      }
      o13_test::Bar bar(ktpBarTypeNormal, ktpBarTop);
      CKTPControl* pSplit = bar.Add(ktpControlSplitButtonPopup, CRect(0, 0, 48, 26));
      // The split button is painted from the control's own state, so the values are set on the
      // control instead of being passed as arguments.
      pSplit->m_bSelected = st.s;
      pSplit->m_bPressed = st.p;
      pSplit->SetEnabled(st.e);
      pSplit->SetChecked(st.c);
      Canvas split(48, 26);
      p->DrawSplitButtonBackground(split.DC(), pSplit, CRect(0, 0, 48, 26));
      take(split);
      out.push_back({p->GetControlTextColor(pSplit)});
    }
    for (int nPosition : {ktpBarTop, ktpBarLeft, ktpBarFloating}) {
      o13_test::Bar bar(ktpBarTypeNormal, nPosition);
      // The left bar's row is the horizontal one with x and y exchanged: 28 by 66 instead of 66 by
      // 28.
      bar.AddToRow(nPosition == ktpBarLeft ? CRect(2, 24, 30, 90) : CRect(24, 2, 90, 30));
      Canvas grip(100, 100), frame(100, 100);
      p->DrawBarGripper(grip.DC(), bar.Get(), TRUE);
      p->DrawBarFrame(frame.DC(), bar.Get());
      take(grip);
      take(frame);
    }
    for (const State& st : states) {
      o13_test::Bar bar(ktpBarTypeNormal, ktpBarTop);
      auto* pCombo = bar.Add<CKTPControlComboBox>(ktpControlComboBox, CRect(4, 4, 154, 26));
      pCombo->SetCaption(L"Find");
      pCombo->SetEnabled(st.e);
      pCombo->SetDroppedState(st.u);
      pCombo->m_bSelected = st.s;
      Canvas combo(160, 30);
      // Both passes go onto one canvas, so what is compared is the second drawn over the first.
      // Pressed and checked are not set on the combo box, so states that differ only in those
      // repeat a drawing.
      p->DrawControl(combo.DC(), pCombo, FALSE);
      p->DrawControl(combo.DC(), pCombo, TRUE);
      take(combo);
    }
    return out;
  };
  for (bool bStyled : {false, true}) {
    // Declared before the looks, so the style is loaded when they refresh their metrics and is
    // released only after they are gone.
    std::unique_ptr<o13_test::StyleScope> style;
    if (bStyled) {
      style = std::make_unique<o13_test::StyleScope>(styled);
      // Without a loaded style this pass would merely repeat the unstyled one.
      ASSERT_TRUE(style->IsLoaded());
    }
    LaterLook native(17);
    // If the factory answered 17 with the plain Office 2013 look, the expected drawings would come
    // from the wrong look.
    ASSERT_NE(native.p->GetRuntimeClass(), RUNTIME_CLASS(CKTPCommandBarsOffice2013Theme)) << "the native look exists";
    const auto expected = drawings(native.p);
    for (int nTheme : {16, 18, 19, 20}) {
      SCOPED_TRACE(testing::Message() << "theme " << nTheme << (bStyled ? ", styled" : ", no style"));
      LaterLook look(nTheme);
      const auto actual = drawings(look.p);
      // Must stop the test on a mismatch, since the loop below indexes both lists by the same
      // number.
      ASSERT_EQ(actual.size(), expected.size());
      // The index leads back to the drawing: 18 entries per state (four for each of four bar
      // types, then the split button and its text colour), so 0 to 197; then 198 to 203 for
      // grippers and frames, and 204 to 214 for combo boxes. Drawing 40 is 2 * 18 + 4: the third
      // state, selected and pressed, with DrawStateBackground on a normal bar.
      for (size_t i = 0; i < actual.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << "drawing " << i;
    }
  }
}

}  // namespace vslater_test
