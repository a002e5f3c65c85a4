// The parts of a bar that are not controls, drawn by the paint manager's
// base: the caption of a floating bar, the expand, hide and customise
// buttons, and the keyboard-tip box, read back by pixel.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/tracking/KTPCommandBarKeyboardTip.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/common/drawing/KTPAuxData.h"
#include "CommandBarsFieldsKit.h"
#include "toolkit/common/images/KTPPrimitiveDrawer.h"

using namespace fields_test;

namespace {

// A bar with a hidden pop-up window of the given client size, so that it
// has a client rectangle.
class WindowBar {
 public:
  // The position and title are set before the window is created. WS_POPUP without WS_VISIBLE keeps
  // the window hidden, and with no border or caption style its client area is the full cx by cy.
  // The reference that comes with new belongs to this object until its destructor.
  WindowBar(int nPosition, int cx, int cy) : m_p(new CKTPCommandBar()) {
    m_p->m_barPosition = nPosition;
    m_p->SetTitle(L"Standard");
    m_p->CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, cx, cy), nullptr, 0);
  }
  // The window is destroyed before the reference is given back, so it does not outlive the bar
  // object behind it. The handle is tested because the constructor does not check whether CreateEx
  // succeeded, and there may be no window to destroy.
  ~WindowBar() {
    if (::IsWindow(m_p->GetSafeHwnd())) m_p->DestroyWindow();
    m_p->InternalRelease();
  }
  CKTPCommandBar* operator->() const { return m_p; }
  CKTPCommandBar* Get() const { return m_p; }

 private:
  CKTPCommandBar* m_p;
};

// A control of a windowless bar at a given place.
class ControlOn {
 public:
  // Holds one reference each to the bar and the control. With no window there is no client
  // rectangle to ask for, so a test either passes the bar's size to the drawing call or places the
  // control itself through rc.
  ControlOn(int nPosition, CRect rc) : m_pBar(new CKTPCommandBar()), m_p(new CKTPControl()) {
    m_pBar->m_barPosition = nPosition;
    m_p->SetType(ktpControlButton);
    m_p->SetParent(m_pBar);
    m_p->SetRect(rc);
  }
  // The control is detached first, so that it does not point at its bar while the two are released
  // one after the other.
  ~ControlOn() {
    m_p->SetParent(nullptr);
    m_p->InternalRelease();
    m_pBar->InternalRelease();
  }
  CKTPControl* operator->() const { return m_p; }
  CKTPControl* Get() const { return m_p; }
  CKTPCommandBar* Bar() const { return m_pBar; }

 private:
  CKTPCommandBar* m_pBar;
  CKTPControl* m_p;
};

// Counts the pixels that match clr exactly; blended edge pixels of smoothed text are not counted.
// The right and bottom edges are excluded, as usual for a CRect, so adjoining rectangles share no
// pixel. An empty rectangle gives 0.
int CountColour(Canvas& canvas, const CRect& rc, COLORREF clr) {
  int n = 0;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) n += canvas.At(x, y) == clr;
  return n;
}

}  // namespace

// Drawing is asked for with bDraw TRUE, so the zero size and the blank canvas both show that a
// docked bar takes no room for a gripper on any of the four sides.
TEST(CommandBarsDecorations, OnlyAFloatingBarHasACaption) {
  LookHolder look;
  for (int nPosition : {ktpBarTop, ktpBarBottom, ktpBarLeft, ktpBarRight}) {
    SCOPED_TRACE(nPosition);
    WindowBar bar(nPosition, 200, 60);
    Canvas canvas(200, 60);
    EXPECT_EQ(look->DrawBarGripper(canvas.DC(), bar.Get(), TRUE), CSize(0, 0));
    EXPECT_EQ(canvas.Ink(), 0);
  }
}

// The expected figures follow from a margin of 3 on a bar 200 wide: the caption runs from x 3 to
// 197, which is 194, and from y 3 to 18, which is 15. The probes sit on the last pixels inside and
// the first ones outside these edges.
TEST(CommandBarsDecorations, FloatingCaptionIsAtLeastFifteenHigh) {
  LookHolder look;
  const COLORREF clrBack = look->m_clrFloatingCaptionBack;
  const COLORREF clrText = look->m_clrFloatingCaptionText;
  // Text is told from its band by colour alone, so equal colours would make the counts below
  // meaningless.
  ASSERT_NE(clrBack, clrText);
  WindowBar bar(ktpBarFloating, 200, 60);
  ASSERT_TRUE(::IsWindow(bar->GetSafeHwnd()));

  // A 12-pixel caption font still gets the 15-pixel caption.
  look->SetCaptionFontHeight(12);
  Canvas canvas(200, 60);
  const CSize sz = look->DrawBarGripper(canvas.DC(), bar.Get(), TRUE);
  EXPECT_EQ(sz, CSize(194, 15));
  // This call is given no DC, yet it must report the same size as the drawing call, or layout and
  // painting would disagree about the caption.
  EXPECT_EQ(look->GetBarGripperSize(bar.Get()), sz) << "measuring on the bar's own DC agrees";
  struct Probe {
    const char* name;
    int x, y;
    COLORREF expected;
  };
  const Probe probes[] = {
      {"margin above and left", 2, 2, kPaper},
      {"caption's top-left", 3, 3, clrBack},
      {"caption's bottom-right", 196, 17, clrBack},
      {"right margin", 197, 10, kPaper},
      {"below", 10, 18, kPaper},
  };
  for (const Probe& probe : probes) {
    SCOPED_TRACE(probe.name);
    EXPECT_EQ(canvas.At(probe.x, probe.y), probe.expected);
  }
  // The title is drawn, and leaves room for two square buttons at the right.
  EXPECT_GT(CountColour(canvas, CRect(5, 3, 197 - 2 * 15, 18), clrText), 0);
  // Two buttons as wide as the caption is high take 2 * 15 = 30 pixels, from x 167 to 197. A title
  // that ran on would be drawn beneath them.
  EXPECT_EQ(CountColour(canvas, CRect(197 - 2 * 15, 3, 197, 18), clrText), 0);
  // The DC is given back as it came.
  EXPECT_EQ(::GetBkMode(canvas.DC()->m_hDC), OPAQUE);

  // A larger font makes the caption as high as its line.
  look->SetCaptionFontHeight(26);
  // The expected height is measured, not written down, because the line height of a font depends
  // on the system. The old font is selected back so that the DC does not keep the look's font.
  CFont* pOld = canvas.DC()->SelectObject(look->GetCaptionFont());
  const int cy = canvas.DC()->GetTextExtent(CString(L" ")).cy;
  canvas.DC()->SelectObject(pOld);
  // At 15 or less the minimum height would decide the result, and the next check would not show
  // that the font counts.
  ASSERT_GT(cy, 15);
  // Measured with bDraw FALSE, so the height must follow the font without anything being painted.
  EXPECT_EQ(look->DrawBarGripper(canvas.DC(), bar.Get(), FALSE).cy, cy);
}

// Right to left, the floating caption's title reads right to left: the
// caption as the text drawn in right-to-left reading order over the band.
TEST(CommandBarsDecorations, FloatingCaptionReadsRightToLeftWhenTheToolkitDoes) {
  LookHolder look;
  look->SetCaptionFontHeight(12);
  WindowBar bar(ktpBarFloating, 200, 60);
  // The trailing punctuation is what makes the reading order visible. Latin letters keep their
  // order either way, but "!?" moves to the left of the word when the line reads right to left.
  bar->SetTitle(L"Tools!?");
  // What the band shows with the title drawn in either reading order.
  auto expected = [&look, &bar](UINT nRtl) {
    Canvas canvas(200, 60);
    CDC* pDC = canvas.DC();
    // Rebuilds the caption by hand: the band from (3, 3) to (197, 18), then the title from x 5 up
    // to the room for the two buttons at 167. These figures hold for the 15-pixel caption, hence
    // the small font chosen above.
    pDC->FillSolidRect(CRect(3, 3, 197, 18), look->m_clrFloatingCaptionBack);
    CFont* pOld = pDC->SelectObject(look->GetCaptionFont());
    pDC->SetTextColor(look->m_clrFloatingCaptionText);
    pDC->SetBkMode(TRANSPARENT);
    CRect rcText(5, 3, 197 - 2 * 15, 18);
    pDC->DrawText(bar->GetTitle(), rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | nRtl);
    pDC->SelectObject(pOld);
    return canvas.Pixels();
  };
  // The direction is a setting of the whole process, not of the look, so it is put back to FALSE
  // before the pixels are returned. Otherwise later drawing and later tests would run right to
  // left.
  auto drawn = [&look, &bar](BOOL bRightToLeft) {
    KTPAuxData()->SetRightToLeft(bRightToLeft);
    Canvas canvas(200, 60);
    look->DrawBarGripper(canvas.DC(), bar.Get(), TRUE);
    KTPAuxData()->SetRightToLeft(FALSE);
    return canvas.Pixels();
  };
  const auto ltr = expected(0), rtl = expected(DT_RTLREADING);
  EXPECT_EQ(drawn(FALSE), ltr);
  // If both orders give the same picture, the comparison below could not fail for a wrong order.
  // The left-to-right check has already run by then, so skipping loses just the part that cannot
  // be shown here.
  if (ltr == rtl) GTEST_SKIP() << "this system draws right-to-left reading order like left-to-right";
  EXPECT_EQ(drawn(TRUE), rtl);
}

// Kind 0 works in two calls that pass different things through the untyped last parameter.
// Measuring takes a CSize with the bar's size and writes the button's rectangle into the control;
// drawing takes a BOOL for hidden controls and uses that rectangle. The order therefore matters.
TEST(CommandBarsDecorations, ExpandButtonSitsAtTheBarsFarEnd) {
  LookHolder look;
  const COLORREF clrText = RGB(0, 0, 0);  // the test look's normal text
  // (position, bar size) → the button; then what it draws with and without
  // hidden controls: the arrow and the chevron, each in its half.
  const struct {
    const char* name;
    int nPosition;
    CSize szBar;
    CRect rcButton;
    int nArrow;
    CRect rcArrow;
    int nChevron;
    CRect rcChevron;
  } rows[] = {
      {"vertical", ktpBarLeft, CSize(30, 200), CRect(2, 187, 28, 198), 75, CRect(15, 186, 27, 198), 98,
       CRect(2, 186, 14, 198)},
      {"docked right", ktpBarRight, CSize(30, 200), CRect(2, 187, 28, 198), 75, CRect(15, 186, 27, 198), 98,
       CRect(2, 186, 14, 198)},
      {"horizontal", ktpBarTop, CSize(200, 30), CRect(187, 2, 198, 28), 77, CRect(186, 15, 198, 27), 99,
       CRect(186, 2, 198, 14)},
      {"floating", ktpBarFloating, CSize(200, 30), CRect(187, 2, 198, 28), 77, CRect(186, 15, 198, 27), 99,
       CRect(186, 2, 198, 14)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The control starts with an empty rectangle, so the one found after measuring must have been
    // written by that call.
    ControlOn control(row.nPosition, CRect(0, 0, 0, 0));
    // The row is const and the parameter is a plain void pointer, so a changeable copy is passed.
    CSize szBar = row.szBar;
    Canvas canvas(220, 220);
    // The returned size is zero although a button is placed; the result of measuring this kind is
    // the control's rectangle.
    EXPECT_EQ(look->DrawSpecialButton(canvas.DC(), 0, control.Get(), control.Bar(), FALSE, &szBar), CSize(0, 0));
    EXPECT_EQ(control->GetRect(), row.rcButton);
    EXPECT_EQ(canvas.Ink(), 0);

    // Carries the ink of the arrow alone over to the second pass. The ink must grow from 0 to the
    // arrow and again to arrow plus chevron, so a symbol that drew nothing cannot make the
    // pictures match by accident.
    int nInk = 0;
    for (BOOL bHidden : {FALSE, TRUE}) {
      SCOPED_TRACE(bHidden ? "with hidden controls" : "all controls shown");
      Canvas drawn(220, 220), expected(220, 220);
      look->DrawSpecialButton(drawn.DC(), 0, control.Get(), control.Bar(), TRUE, &bHidden);
      KTPPrimitiveDrawer()->DrawSymbol(expected.DC(), row.nArrow, row.rcArrow, clrText);
      if (bHidden) KTPPrimitiveDrawer()->DrawSymbol(expected.DC(), row.nChevron, row.rcChevron, clrText);
      ASSERT_GT(expected.Ink(), nInk) << "each symbol must draw";
      nInk = expected.Ink();
      EXPECT_EQ(drawn.Pixels(), expected.Pixels());
    }
  }
}

// Unlike the expand button, these kinds draw inside the rectangle the control already has and need
// no parameter, hence nullptr. The chevron's 12 by 12 symbol is centred in the 16 by 16 control:
// 10 + (16 - 12) / 2 = 12. Its height of 12 is returned both when measuring and when drawing.
TEST(CommandBarsDecorations, FloatingBarButtonsDrawTheirSymbols) {
  LookHolder look;
  const CRect rc(10, 10, 26, 26);
  const COLORREF clrCaption = look->m_clrFloatingCaptionText;
  const COLORREF clrSelected = RGB(0xFF, 0xFF, 0xFF);  // the test look's hot text
  const struct {
    const char* name;
    int nKind;
    BOOL bSelected;
    int nSymbol;
    CRect rcSymbol;
    COLORREF clr;
    CSize size;
  } rows[] = {
      {"hide", 2, FALSE, 69, rc, clrCaption, CSize(0, 0)},
      {"hide, hot", 2, TRUE, 69, rc, clrSelected, CSize(0, 0)},
      {"customise", 3, FALSE, 77, rc, clrCaption, CSize(0, 0)},
      {"customise, hot", 3, TRUE, 77, rc, clrSelected, CSize(0, 0)},
      // Black, not colour-table entry 0.
      {"chevron", 1, FALSE, 99, CRect(12, 12, 24, 24), RGB(0, 0, 0), CSize(0, 12)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ControlOn control(ktpBarFloating, rc);
    // The selected flag is what switches hide and customise from the caption's text colour to the
    // hot one.
    control->m_bSelected = row.bSelected;
    Canvas drawn(40, 40), expected(40, 40), measured(40, 40);
    EXPECT_EQ(look->DrawSpecialButton(measured.DC(), row.nKind, control.Get(), control.Bar(), FALSE, nullptr),
              row.size);
    EXPECT_EQ(measured.Ink(), 0);
    EXPECT_EQ(look->DrawSpecialButton(drawn.DC(), row.nKind, control.Get(), control.Bar(), TRUE, nullptr), row.size);
    // The background has to go down before the symbol, since it would paint over it. Using the
    // look's own background leaves the symbol, its place and its colour as the things under test.
    look->DrawControlBackground(expected.DC(), control.Get());
    KTPPrimitiveDrawer()->DrawSymbol(expected.DC(), row.nSymbol, row.rcSymbol, row.clr);
    EXPECT_EQ(drawn.Pixels(), expected.Pixels());
  }
}

// The box of 24 by 18 has a one-pixel frame, so its corner pixels are (2, 2) and (25, 19) and the
// letters lie within (3, 3) to (25, 19). The middle of that inside is x 14, where the two halves
// are split.
TEST(CommandBarsDecorations, KeyboardTipIsABoxWithItsLetters) {
  LookHolder look;
  const COLORREF clrBack = look->GetIndexedColor(COLOR_INFOBK);
  const COLORREF clrFrame = ::GetSysColor(COLOR_BTNSHADOW);
  const COLORREF clrText = look->GetIndexedColor(COLOR_INFOTEXT);
  const COLORREF clrGray = look->GetIndexedColor(COLOR_GRAYTEXT);
  // The enabled and the disabled tip differ here by text colour alone, so the two colours must be
  // distinct.
  ASSERT_NE(clrText, clrGray);

  for (BOOL bEnabled : {TRUE, FALSE}) {
    SCOPED_TRACE(bEnabled ? "enabled" : "disabled");
    CKTPCommandBarKeyboardTip tip(nullptr, nullptr, L"&File", 0, 0, 0, bEnabled);
    tip.SetTipText(L"FI");
    tip.SetClientRect(CRect(2, 2, 26, 20));
    Canvas canvas(30, 24);

    look->DrawKeyboardTip(canvas.DC(), &tip, TRUE);
    EXPECT_EQ(canvas.Ink(), 0) << "preparing draws nothing";

    look->DrawKeyboardTip(canvas.DC(), &tip, FALSE);
    EXPECT_EQ(canvas.At(2, 2), clrFrame);
    EXPECT_EQ(canvas.At(25, 19), clrFrame);
    EXPECT_EQ(canvas.At(3, 3), clrBack);
    EXPECT_EQ(canvas.At(1, 1), kPaper);
    EXPECT_EQ(canvas.At(26, 20), kPaper);
    const CRect rcInside(3, 3, 25, 19);
    EXPECT_GT(CountColour(canvas, rcInside, bEnabled ? clrText : clrGray), 0);
    // The other state's colour must be absent altogether, so a tip that mixed both colours would
    // fail as well.
    EXPECT_EQ(CountColour(canvas, rcInside, bEnabled ? clrGray : clrText), 0);
    // The letters are centred: ink on both sides of the middle.
    EXPECT_GT(CountColour(canvas, CRect(3, 3, 14, 19), bEnabled ? clrText : clrGray), 0);
    EXPECT_GT(CountColour(canvas, CRect(14, 3, 25, 19), bEnabled ? clrText : clrGray), 0);
  }
}

// The marks, glyphs and decorations at 96 and 144 DPI, enlarged, left in the
// scratch folder for a person to look at (alignment, sharpness of the
// glyphs at the higher DPI).
TEST(CommandBarsDecorations, PartsAreLeftToLookAt) {
  Canvas canvas(330, 150);
  CDC* pDC = canvas.DC();
  const int dpis[] = {96, 144};
  for (int i = 0; i < 2; ++i) {
    // The DPI is set before the look is made, because the holder refreshes the look's metrics on
    // creation. Leaving the block releases the look first and resets the DPI after it.
    DpiScope dpi(dpis[i]);
    LookHolder look;
    CKTPDpi* pDpi = KTPDpiHelper();
    const int y = i * 70 + 4;  // one band per DPI
    int x = 4;
    // Without a DC and with bDraw FALSE the call just returns the mark's size at the current DPI,
    // which then spaces the row.
    const CSize szMark = look->DrawCheckBoxMark(nullptr, CRect(), FALSE, FALSE, FALSE, 0, TRUE);
    const struct {
      BOOL bRadio;
      int nChecked;
      BOOL bEnabled;
    } marks[] = {{FALSE, 0, TRUE}, {FALSE, 1, TRUE}, {FALSE, 2, TRUE}, {FALSE, 1, FALSE}, {TRUE, 0, TRUE},
                 {TRUE, 1, TRUE}, {TRUE, 1, FALSE}};
    for (const auto& mark : marks) {
      const CRect rc(CPoint(x, y), szMark);
      if (mark.bRadio)
        look->DrawRadioButtonMark(pDC, rc, TRUE, FALSE, FALSE, mark.nChecked, mark.bEnabled);
      else
        look->DrawCheckBoxMark(pDC, rc, TRUE, FALSE, FALSE, mark.nChecked, mark.bEnabled);
      x += szMark.cx + pDpi->ScaleX(4);
    }
    const CSize szCell = pDpi->ScaleSize(CSize(20, 20));
    look->DrawCheckGlyph(pDC, CRect(CPoint(x, y), szCell), TRUE, RGB(0, 0, 0));
    x += szCell.cx;
    look->DrawRadioGlyph(pDC, CRect(CPoint(x, y), szCell), TRUE, RGB(0, 0, 0));
    x += szCell.cx;
    look->DrawDropDownArrowGlyph(pDC, CRect(CPoint(x, y), szCell), RGB(0, 0, 0));
    x += szCell.cx;

    // The expand buttons of a horizontal and a vertical bar, with chevrons.
    BOOL bHidden = TRUE;
    for (int nPosition : {ktpBarTop, ktpBarLeft}) {
      const BOOL bVertical = nPosition == ktpBarLeft;
      CSize szBar = bVertical ? pDpi->ScaleSize(CSize(26, 60)) : pDpi->ScaleSize(CSize(60, 26));
      ControlOn control(nPosition, CRect());
      // Measuring puts the button at the end of an imagined bar, which is not where it belongs in
      // the picture.
      look->DrawSpecialButton(pDC, 0, control.Get(), control.Bar(), FALSE, &szBar);
      CRect rc = control->GetRect();
      // The horizontal bar's button moves so that its left edge is at x and keeps its own top
      // margin. The vertical one keeps its left margin, and its top moves to y plus 22 scaled: at
      // 96 DPI, in the first band, 4 + 22 = 26.
      rc.OffsetRect(x - (bVertical ? 0 : rc.left) , y + (bVertical ? -rc.top + pDpi->ScaleY(22) : 0));
      // The drawing call reads the rectangle from the control, so the moved one must be stored
      // before it.
      control->SetRect(rc);
      pDC->Draw3dRect(rc, RGB(0xC0, 0xC0, 0xC0), RGB(0xC0, 0xC0, 0xC0));
      look->DrawSpecialButton(pDC, 0, control.Get(), control.Bar(), TRUE, &bHidden);
      x += rc.Width() + pDpi->ScaleX(4);
    }

    // A hide button, a keyboard tip and a floating caption.
    ControlOn hide(ktpBarFloating, CRect(CPoint(x, y), pDpi->ScaleSize(CSize(15, 15))));
    look->DrawSpecialButton(pDC, 2, hide.Get(), hide.Bar(), TRUE, nullptr);
    CKTPCommandBarKeyboardTip tip(nullptr, nullptr, L"&File", 0, 0, 0, TRUE);
    tip.SetTipText(L"FI");
    tip.SetClientRect(CRect(CPoint(4, y + pDpi->ScaleY(24)), pDpi->ScaleSize(CSize(20, 16))));
    look->DrawKeyboardTip(pDC, &tip, FALSE);
    WindowBar bar(ktpBarFloating, pDpi->ScaleX(150), pDpi->ScaleY(30));
    const CSize szCaption = look->DrawBarGripper(nullptr, bar.Get(), FALSE);
    EXPECT_EQ(szCaption, CSize(0, 0)) << "no DC, no caption";
    // The caption is drawn in the bar's own client coordinates, starting near (0, 0). Moving the
    // viewport origin places it in the band; it is set back below because the next band counts
    // from the canvas corner.
    pDC->SetViewportOrg(pDpi->ScaleX(40), y + pDpi->ScaleY(20));
    look->DrawBarGripper(pDC, bar.Get(), TRUE);
    pDC->SetViewportOrg(0, 0);
  }
  // A blank canvas is the one fault in the picture that is checked here; the rest is left to the
  // eye.
  EXPECT_GT(canvas.Ink(), 0);
  EXPECT_TRUE(testkit::writePng(canvas.Enlarged(4), testkit::makeScratchDir(L"commandbars_fields") + L"\\parts.png"));
}
