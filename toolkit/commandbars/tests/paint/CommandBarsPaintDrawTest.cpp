// The default look drawing controls on a memory bitmap: states show where
// they must, captions are drawn inside their control, and the DC is handed
// back as it was given. The drawing is left in the scratch folder.
#include <gtest/gtest.h>

#include <vector>

#include "tests/testkit/testkit.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"

namespace {

// Five buttons, three on a tool bar and two on a popup, are painted onto one white canvas, and
// chosen pixels are then compared with colours read from the look itself. PlacedBar builds each
// bar with its controls at fixed rectangles, which lets the probe coordinates be plain constants.
// The bars live in an inner scope and are gone before the look is released, while the canvas
// outlives them for the font check and the picture.
constexpr COLORREF kPaper = RGB(255, 255, 255);

class Canvas : public commandbars_test::Canvas {
 public:
  Canvas(int w, int h) : commandbars_test::Canvas(w, h, kPaper) {}
};

// Holds the creation reference of the bar and of every control added, so a pointer returned by Add
// is good only while this object lives.
class PlacedBar {
 public:
  explicit PlacedBar(int nType) : m_p(new CKTPCommandBar()) {
    m_p->SetType(nType);
    m_p->m_barPosition = nType == ktpBarTypePopup ? ktpBarPopup : ktpBarTop;
  }
  ~PlacedBar() {
    for (CKTPControl* pControl : m_controls) {
      // Unhooked before the bar's own release below, so that no control still points at the bar by
      // then.
      pControl->SetParent(nullptr);
      pControl->InternalRelease();
    }
    m_p->InternalRelease();
  }
  CKTPControl* Add(LPCWSTR lpszCaption, CRect rc, int nStyle = ktpButtonCaption) {
    CKTPControl* pControl = new CKTPControl();
    pControl->SetType(ktpControlButton);
    pControl->SetCaption(lpszCaption);
    pControl->SetStyle(nStyle);
    pControl->SetParent(m_p);
    pControl->SetRect(rc);
    m_controls.push_back(pControl);
    return pControl;
  }

 private:
  CKTPCommandBar* m_p;
  std::vector<CKTPControl*> m_controls;
};

}  // namespace

TEST(PaintManagerDraw, DefaultLookShowsStatesAndCaptionsWhereTheyBelong) {
  CKTPCommandBarsOffice2000Theme* pLook = new CKTPCommandBarsOffice2000Theme();
  pLook->RefreshMetrics();
  const COLORREF clrShadow = pLook->GetIndexedColor(COLOR_BTNSHADOW);
  const COLORREF clrHighlight = pLook->GetIndexedColor(COLOR_HIGHLIGHT);

  Canvas canvas(160, 70);
  // Taken before any drawing; a look that left its own font selected would fail the comparison at
  // the end.
  const HGDIOBJ hFontBefore = ::GetCurrentObject(canvas.DC()->m_hDC, OBJ_FONT);
  {
    PlacedBar toolBar(ktpBarTypeNormal);
    CKTPControl* pPlain = toolBar.Add(L"&Open", CRect(0, 0, 50, 24));
    CKTPControl* pHot = toolBar.Add(L"Bold", CRect(50, 0, 100, 24));
    pHot->m_bSelected = 1;
    CKTPControl* pChecked = toolBar.Add(L"Ital", CRect(100, 0, 150, 24));
    pChecked->SetChecked(1);
    PlacedBar popup(ktpBarTypePopup);
    CKTPControl* pSelected = popup.Add(L"&Save\tCtrl+S", CRect(0, 30, 160, 50));
    pSelected->m_bSelected = 1;
    CKTPControl* pOther = popup.Add(L"Quit", CRect(0, 50, 160, 70));

    for (CKTPControl* pControl : {pPlain, pHot, pChecked, pSelected, pOther})
      pLook->DrawControl(canvas.DC(), pControl, TRUE);

    struct Probe {
      const char* name;
      int x, y;
      COLORREF expected;
    };
    // A CRect's right and bottom are exclusive: the hot button spans x 50 to 100 and y 0 to 24, so
    // its last pixel is 99, 23.
    const Probe probes[] = {
        {"plain button: no frame", 0, 0, kPaper},
        {"hot button: raised, highlight above", 50, 0, pLook->GetIndexedColor(COLOR_BTNHIGHLIGHT)},
        {"hot button: frame's far corner", 99, 23, clrShadow},
        {"hot button: inside stays", 52, 2, kPaper},
        {"checked button: framed", 100, 12, clrShadow},
        {"selected item: filled", 1, 31, clrHighlight},
        {"selected item: filled to its end", 159, 49, clrHighlight},
        {"other item: not filled", 1, 51, kPaper},
    };
    for (const Probe& probe : probes) {
      SCOPED_TRACE(probe.name);
      EXPECT_EQ(canvas.At(probe.x, probe.y), probe.expected);
    }
    // Every caption is drawn inside its own control.
    EXPECT_GT(canvas.Ink(CRect(1, 1, 49, 23)), 10);
    EXPECT_GT(canvas.Ink(CRect(0, 51, 160, 70)), 10);
    // Measuring draws nothing.
    Canvas untouched(160, 70);
    // These two controls get a frame and a fill when drawn, so stray painting would show.
    pLook->DrawControl(untouched.DC(), pHot, FALSE);
    pLook->DrawControl(untouched.DC(), pSelected, FALSE);
    EXPECT_EQ(untouched.Ink(CRect(0, 0, 160, 70)), 0);
  }
  EXPECT_EQ(::GetCurrentObject(canvas.DC()->m_hDC, OBJ_FONT), hFontBefore);
  // EXPECT failures do not end the test, so the picture is written even when a probe has failed.
  testkit::writePng(canvas.Enlarged(3), testkit::makeScratchDir(L"commandbars_paint") + L"\\default_look.png");
  pLook->InternalRelease();
}
