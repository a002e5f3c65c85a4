// The status bar and its painter: panes laid out from left to right with a
// separator left of each, the gripper as diagonal lines and as the visual
// style's part, the pane text colour the "STATUS" style gives, the panes'
// texts and alignment, and the accessors' range checks. Drawn into 32-bit
// DIBs and read back by pixel; a sheet is left in the scratch folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/testkit/testkit.h"
#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/commandbars/paint/KTPStatusBarPaintManager.h"
#include "toolkit/commandbars/statusbar/KTPStatusBar.h"
#include "CommandBarStatusBarKit.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"

namespace {

using statusbar_test::Canvas;
using statusbar_test::kPaper;

// Colours no system scheme uses, set as custom values so that every pixel
// tells which colour drew it.
constexpr COLORREF kShadow = RGB(90, 0, 90);
constexpr COLORREF kLight = RGB(0, 90, 90);
constexpr COLORREF kFace = RGB(250, 250, 200);
constexpr COLORREF kGripDark = RGB(200, 0, 0);
constexpr COLORREF kGripLite = RGB(0, 0, 200);

// A default look of the test's own, metrics refreshed, with recognisable
// frame and gripper colours.
class Look {
 public:
  explicit Look(BOOL bStatusTheme = FALSE) : m_p(new CKTPCommandBarsOffice2000Theme()) {
    m_p->m_bUseStatusBarTheme = bStatusTheme;
    m_p->RefreshMetrics();
    m_p->GetColorTableEntry(COLOR_BTNSHADOW).SetCustomValue(kShadow);
    m_p->GetColorTableEntry(COLOR_BTNHIGHLIGHT).SetCustomValue(kLight);
    Painter()->m_clrGripperDark.SetCustomValue(kGripDark);
    Painter()->m_clrGripperLite.SetCustomValue(kGripLite);
  }
  ~Look() { m_p->InternalRelease(); }
  CKTPCommandBarsOffice2000Theme* operator->() const { return m_p; }
  CKTPCommandBarsOffice2000Theme* Get() const { return m_p; }
  CKTPStatusBarPaintManager* Painter() const { return m_p->GetStatusBarPaintManager(); }

 private:
  CKTPCommandBarsOffice2000Theme* m_p;
};

// A bar of four panes (fixed text, stretching text, a switch pane of two
// switches, fixed text) in a 320 x 22 client area at (0, 0).
void FillBar(CKTPStatusBar& bar, CKTPPaintManager* pLook) {
  bar.SetPaintManager(pLook);
  bar.SetClientRect(CRect(0, 0, 320, 22));
  CKTPStatusBarPane* pReady = bar.AddPane(1);
  pReady->SetText(L"Ready");
  pReady->SetWidth(70);
  bar.AddPane(2)->SetText(L"Stretch");
  CKTPStatusBarSwitchPane* pSwitches = bar.AddSwitchPane(3);
  pSwitches->AddSwitch(101);
  pSwitches->AddSwitch(102);
  pSwitches->SetChecked(101);
  CKTPStatusBarPane* pCaps = bar.AddPane(4);
  pCaps->SetText(L"CAP");
  pCaps->SetWidth(40);
  bar.RecalcLayout();
}

}  // namespace

// The panes follow one another from the left with a gap of four pixels, the
// stretching pane takes what the fixed ones and the gripper leave, and each
// pane but the first has a sunken two-pixel separator in the gap left of it.
TEST(CommandBarStatusBar, PanesLaidOutWithSeparatorsLeftOfEach) {
  Look look;
  CKTPStatusBar bar;
  FillBar(bar, look.Get());

  ASSERT_EQ(bar.GetPaneCount(), 4);
  const CRect expected[] = {
      CRect(2, 2, 72, 22),     // fixed 70
      CRect(76, 2, 218, 22),   // 320 - 18 (gripper) - 2 - 70 - 36 - 40 - 3 gaps of 4
      CRect(222, 2, 258, 22),  // two switches of 18
      CRect(262, 2, 302, 22),  // fixed 40
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(testing::Message() << "pane " << i);
    EXPECT_EQ(bar.GetPane(i)->GetRect(), expected[i]);
  }

  Canvas canvas(320, 22);
  bar.Draw(canvas.DC());
  canvas.Save(L"status_bar.png", 4);

  const int yMid = 12;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(testing::Message() << "pane " << i);
    const CRect rc = bar.GetPane(i)->GetRect();
    if (i > 0) {
      // Gap pixel, separator (shadow, then light), gap pixel.
      EXPECT_NE(canvas.At(rc.left - 4, yMid), kShadow);
      EXPECT_EQ(canvas.At(rc.left - 3, yMid), kShadow);
      EXPECT_EQ(canvas.At(rc.left - 2, yMid), kLight);
      EXPECT_NE(canvas.At(rc.left - 1, yMid), kLight);
      EXPECT_NE(canvas.At(rc.left - 1, yMid), kShadow);
    }
    // The pane's own sunken border.
    EXPECT_EQ(canvas.At(rc.left, yMid), kShadow);
    EXPECT_EQ(canvas.At(rc.right - 1, yMid), kLight);
    EXPECT_EQ(canvas.At(rc.left + 5, rc.top), kShadow);
    EXPECT_EQ(canvas.At(rc.left + 5, rc.bottom - 1), kLight);
  }
  // Nothing of a pane or separator left of the first pane; the background
  // fills the whole bar.
  EXPECT_EQ(canvas.At(0, yMid), look->GetIndexedColor(COLOR_3DFACE));
  EXPECT_EQ(canvas.At(1, yMid), look->GetIndexedColor(COLOR_3DFACE));
  EXPECT_EQ(canvas.Ink(), 320 * 22);
}

// A hidden pane takes no room and gets no separator.
TEST(CommandBarStatusBar, HiddenPaneTakesNoRoom) {
  Look look;
  CKTPStatusBar bar;
  FillBar(bar, look.Get());
  bar.GetPane(2)->SetVisible(FALSE);
  bar.RecalcLayout();
  EXPECT_EQ(bar.GetPane(2)->GetRect(), CRect(0, 0, 0, 0));
  EXPECT_EQ(bar.GetPane(1)->GetRect(), CRect(76, 2, 258, 22));
  EXPECT_EQ(bar.GetPane(3)->GetRect(), CRect(262, 2, 302, 22));
}

// The unthemed gripper: three groups of two dark diagonals and a light one,
// four pixels apart, from the rectangle's bottom-right corner (end points
// excluded, as lines are drawn), wherever the rectangle lies.
TEST(CommandBarStatusBar, GripperIsDiagonalLines) {
  Look look;
  Canvas canvas(60, 40);
  const CRect rc(10, 5, 40, 25);
  look.Painter()->DrawGripper(canvas.DC(), rc);
  canvas.Save(L"gripper_lines.png", 8);

  const int r = rc.right;  // w - n in the lines' terms is r - n here
  const int b = rc.bottom;
  struct Pixel {
    int dx, dy;  // from (right, bottom)
    COLORREF clr;
  };
  const Pixel pixels[] = {
      {-3, -1, kGripDark}, {-2, -2, kGripDark}, {-4, -1, kGripDark}, {-2, -3, kGripDark},
      {-5, -1, kGripLite}, {-2, -4, kGripLite}, {-3, -3, kGripLite},
      {-6, -1, kPaper},  // between two groups
      {-7, -1, kGripDark}, {-8, -1, kGripDark}, {-9, -1, kGripLite},
      {-11, -1, kGripDark}, {-12, -1, kGripDark}, {-13, -1, kGripLite}, {-2, -12, kGripLite},
      {-14, -1, kPaper},
      {-1, -3, kPaper},  // the last column holds only excluded end points
      {-1, -1, kPaper},
  };
  for (const Pixel& p : pixels) {
    SCOPED_TRACE(testing::Message() << "(right" << p.dx << ", bottom" << p.dy << ")");
    EXPECT_EQ(canvas.At(r + p.dx, b + p.dy), p.clr);
  }
  EXPECT_EQ(canvas.InkBox(), CRect(r - 13, b - 12, r - 1, b));
}

// With the status theme flag, the background, the pane borders and the
// gripper are the "STATUS" style's parts: each equals the same part drawn
// by the style into another bitmap.
TEST(CommandBarStatusBar, ThemedPartsAreTheStylesParts) {
  Look look(TRUE);
  CKTPWinThemeWrapper theme;
  theme.OpenThemeData(nullptr, L"STATUS");
  if (!theme.GetThemeHandle() || !look.Painter()->IsThemed()) GTEST_SKIP() << "no STATUS style in this session";

  struct Case {
    const char* name;
    int nPart;
    CRect rcDrawn;  // what the painter is given
    CRect rcPart;   // where the style's part lands
  };
  const Case cases[] = {
      {"gripper", 3, CRect(10, 4, 70, 26), CRect(52, 4, 70, 26)},
      {"pane border", 1, CRect(4, 4, 60, 24), CRect(4, 4, 60, 24)},
      {"gripper pane border", 2, CRect(4, 4, 60, 24), CRect(4, 4, 60, 24)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas drawn(80, 30);
    Canvas part(80, 30);
    if (c.nPart == 3)
      look.Painter()->DrawGripper(drawn.DC(), c.rcDrawn);
    else
      look.Painter()->DrawPaneBorder(drawn.DC(), c.rcDrawn, nullptr, c.nPart == 2);
    theme.DrawThemeBackground(part.DC()->m_hDC, c.nPart, 0, &c.rcPart, nullptr);
    // Wine's style has no picture for the gripper pane's border; the
    // others draw something, and every one lands exactly where the style's.
    if (c.nPart != 2) EXPECT_GT(part.Ink(), 0);
    EXPECT_EQ(drawn.Pixels(CRect(0, 0, 80, 30)), part.Pixels(CRect(0, 0, 80, 30)));
    if (c.nPart == 3) drawn.Save(L"gripper_themed.png", 8);
  }

  // The whole bar: its background is the style's part 0.
  CKTPStatusBar bar;
  bar.SetPaintManager(look.Get());
  bar.SetClientRect(CRect(0, 0, 80, 30));
  Canvas drawn(80, 30);
  Canvas part(80, 30);
  look.Painter()->FillStatusBar(drawn.DC(), &bar);
  const CRect rcAll(0, 0, 80, 30);
  theme.DrawThemeBackground(part.DC()->m_hDC, 0, 0, &rcAll, nullptr);
  EXPECT_EQ(drawn.Pixels(rcAll), part.Pixels(rcAll));
}

namespace {

// A stand-in for the style's colour query: records what was asked.
struct ColorQuery {
  static inline int nPart = -1, nState = -1, nProp = -1, nCalls = 0;
  static HRESULT WINAPI GetThemeColor(HTHEME, int iPart, int iState, int iProp, COLORREF* pColor) {
    nPart = iPart;
    nState = iState;
    nProp = iProp;
    ++nCalls;
    *pColor = RGB(12, 34, 56);
    return S_OK;
  }
};

}  // namespace

// The pane text takes the "STATUS" style's text colour (pane part, state 0)
// when the status theme flag is set, and the plain text colour otherwise.
TEST(CommandBarStatusBar, TextColourFromStatusStyleWhenFlagSet) {
  {
    Look look(FALSE);
    EXPECT_EQ(COLORREF(look.Painter()->m_clrText), ::GetSysColor(COLOR_BTNTEXT));
    EXPECT_FALSE(look.Painter()->IsThemed());
  }
  // What the system's style says, when it has a text colour for panes.
  CKTPWinThemeWrapper theme;
  theme.OpenThemeData(nullptr, L"STATUS");
  COLORREF clrStyle = 0;
  if (theme.GetThemeHandle() && SUCCEEDED(theme.GetThemeColor(1, 0, 3803, &clrStyle))) {
    Look look(TRUE);
    EXPECT_EQ(COLORREF(look.Painter()->m_clrText), clrStyle);
  }
  // The query itself, through a stand-in.
  CKTPCommandBarsOffice2000Theme* p = new CKTPCommandBarsOffice2000Theme();
  p->m_bUseStatusBarTheme = TRUE;
  p->GetStatusBarTheme()->CreatePrivateTable();
  p->GetStatusBarTheme()->SetTableEntry(CKTPWinThemeWrapper::kGetThemeColor,
                                        reinterpret_cast<FARPROC>(&ColorQuery::GetThemeColor));
  p->RefreshMetrics();
  if (p->GetStatusBarTheme()->GetThemeHandle()) {
    EXPECT_EQ(ColorQuery::nCalls, 1);
    EXPECT_EQ(ColorQuery::nPart, 1);
    EXPECT_EQ(ColorQuery::nState, 0);
    EXPECT_EQ(ColorQuery::nProp, 3803);
    EXPECT_EQ(COLORREF(p->GetStatusBarPaintManager()->m_clrText), RGB(12, 34, 56));

    // And a pane is written in it.
    CKTPStatusBar bar;
    bar.SetPaintManager(p);
    CKTPStatusBarPane* pPane = bar.AddPane(1);
    pPane->SetText(L"MMMM");
    pPane->SetStyle(KTP_SBPS_NOBORDERS);
    Canvas canvas(80, 24);
    p->GetStatusBarPaintManager()->DrawStatusBarPaneEntry(canvas.DC(), CRect(2, 2, 78, 22), pPane);
    BOOL bFound = FALSE;
    for (COLORREF clr : canvas.Pixels(CRect(0, 0, 80, 24))) bFound |= clr == RGB(12, 34, 56);
    EXPECT_TRUE(bFound);
  }
  p->InternalRelease();
}

// The text a pane shows: upper-cased with the bar's flag; a disabled pane's
// text only when the bar shows disabled text, then in the grey colour.
TEST(CommandBarStatusBar, PaneTextCaseAndDisabledText) {
  struct Row {
    const char* name;
    BOOL bAllCaps;
    BOOL bEnabled;
    BOOL bDrawDisabled;
    const wchar_t* pszText;   // what GetText answers
    COLORREF clrInk;          // 0: nothing drawn
  };
  constexpr COLORREF kOwn = RGB(0, 120, 0);
  constexpr COLORREF kGray = RGB(130, 0, 130);
  const Row rows[] = {
      {"enabled", FALSE, TRUE, FALSE, L"Line 12, ßtraße", kOwn},
      {"enabled, all caps", TRUE, TRUE, FALSE, L"LINE 12, ßTRASSE", kOwn},
      {"disabled, hidden text", FALSE, FALSE, FALSE, L"Line 12, ßtraße", 0},
      {"disabled, shown grey", FALSE, FALSE, TRUE, L"Line 12, ßtraße", kGray},
  };
  Look look;
  look.Painter()->m_clrTextGray.SetCustomValue(kGray);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CKTPStatusBar bar;
    bar.SetPaintManager(look.Get());
    bar.SetAllCaps(row.bAllCaps);
    bar.SetDrawDisabledText(row.bDrawDisabled);
    CKTPStatusBarPane* pPane = bar.AddPane(1);
    pPane->SetText(L"Line 12, ßtraße");
    pPane->SetStyle(KTP_SBPS_NOBORDERS);
    pPane->SetEnabled(row.bEnabled);
    pPane->SetTextColor(kOwn);
    EXPECT_EQ(pPane->IsEnabled(), row.bEnabled);
    // Locale-aware upper-casing may or may not expand the sharp s; compare
    // with the platform's own answer for the parts that are certain.
    CString strText = pPane->GetText();
    if (row.bAllCaps) {
      EXPECT_EQ(strText.Left(9), CString(L"LINE 12, "));
      EXPECT_EQ(strText.Find(L'a'), -1);
    } else {
      EXPECT_EQ(strText, CString(row.pszText));
    }

    Canvas canvas(160, 24);
    look.Painter()->DrawStatusBarPaneEntry(canvas.DC(), CRect(2, 2, 158, 22), pPane);
    if (!row.clrInk) {
      EXPECT_EQ(canvas.Ink(), 0);
      continue;
    }
    BOOL bFound = FALSE;
    for (COLORREF clr : canvas.Pixels(CRect(0, 0, 160, 24))) bFound |= clr == row.clrInk;
    EXPECT_TRUE(bFound);
  }
}

// Centred and right-aligned content moves only when it fits the pane; a pane
// too narrow keeps it at the left, exactly where left alignment puts it.
TEST(CommandBarStatusBar, AlignedContentMovesOnlyWhenItFits) {
  Look look;
  const CString strText = L"Page 3 of 12";
  int cxText = 0;
  {
    Canvas probe(10, 10);
    CFont* pFont = look->GetStatusFont();
    HGDIOBJ hOld = ::SelectObject(probe.DC()->m_hDC, pFont->GetSafeHandle());
    cxText = probe.DC()->GetTextExtent(strText).cx;
    ::SelectObject(probe.DC()->m_hDC, hOld);
  }
  ASSERT_GT(cxText, 20);

  auto inkOf = [&](int nAlignment, int cxPane) {
    CKTPStatusBar bar;
    bar.SetPaintManager(look.Get());
    CKTPStatusBarPane* pPane = bar.AddPane(1);
    pPane->SetText(strText);
    pPane->SetStyle(KTP_SBPS_NOBORDERS);
    pPane->SetTextAlignment(nAlignment);
    pPane->SetMargins(CRect(0, 0, 0, 0));
    Canvas canvas(400, 24);
    look.Painter()->DrawStatusBarPaneEntry(canvas.DC(), CRect(10, 2, 10 + cxPane, 22), pPane);
    return canvas.InkBox();
  };

  struct Row {
    const char* name;
    int nAlignment;
    int cxPane;
    int nShift;  // of the ink, against left alignment in the same pane
  };
  const int cxWide = 300;
  const int cxNarrow = cxText - 6;
  const Row rows[] = {
      {"centred, fits", 1, cxWide, (10 + cxWide + 10) / 2 - cxText / 2 - 10},
      {"right, fits", 2, cxWide, cxWide - cxText},
      {"centred, too narrow", 1, cxNarrow, 0},
      {"right, too narrow", 2, cxNarrow, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CRect rcLeft = inkOf(0, row.cxPane);
    const CRect rcAligned = inkOf(row.nAlignment, row.cxPane);
    ASSERT_FALSE(rcLeft.IsRectEmpty());
    EXPECT_EQ(rcAligned.left - rcLeft.left, row.nShift);
    EXPECT_EQ(rcAligned.Width(), rcLeft.Width());
  }
}

// Switch panes measure 18 pixels a switch; GetSwitch outside the list and
// GetPane outside the bar are refused.
TEST(CommandBarStatusBar, SwitchesMeasuredAndIndexesChecked) {
  Look look;
  CKTPStatusBar bar;
  FillBar(bar, look.Get());
  auto* pSwitches = static_cast<CKTPStatusBarSwitchPane*>(bar.GetPane(2));
  ASSERT_TRUE(pSwitches->IsSwitchPane());
  EXPECT_EQ(look.Painter()->DrawSwitchPane(nullptr, CRect(), pSwitches), 36);
  EXPECT_EQ(pSwitches->GetSwitch(0)->nWidth, 18);
  EXPECT_TRUE(pSwitches->GetSwitch(0)->bChecked);
  EXPECT_FALSE(pSwitches->GetSwitch(1)->bChecked);

  for (int nIndex : {-1, 2, 1000}) {
    SCOPED_TRACE(nIndex);
    BOOL bCaught = FALSE;
    try {
      pSwitches->GetSwitch(nIndex);
    } catch (CException* e) {
      bCaught = e->IsKindOf(RUNTIME_CLASS(CInvalidArgException));
      e->Delete();
    }
    EXPECT_TRUE(bCaught);
  }
  for (int nIndex : {-1, 4}) EXPECT_EQ(bar.GetPane(nIndex), nullptr);
  EXPECT_NE(bar.GetPane(3), nullptr);
}

// At 144 DPI the layout's gaps, the gripper's room and the switches scale.
TEST(CommandBarStatusBar, LayoutScalesWithDpi) {
  KTPDpiHelper()->Init(144, 144, TRUE);
  {
    Look look;
    CKTPStatusBar bar;
    FillBar(bar, look.Get());
    EXPECT_EQ(bar.GetPane(0)->GetRect(), CRect(3, 3, 73, 22));
    EXPECT_EQ(bar.GetPane(2)->GetRect().Width(), 2 * 27);
    EXPECT_EQ(bar.GetPane(3)->GetRect().right, 320 - 27);
  }
  KTPDpiHelper()->Init(0, 0, TRUE);
}

namespace {

// A 16 x 16 icon of one colour for a command of the process's image manager
// (its top-left pixel is the mask colour, as the image manager takes it).
void AddSolidIcon(UINT nCommand, COLORREF clr) {
  CClientDC screen(nullptr);
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 16, 16));
  {
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 16, 16, clr);
    dc.FillSolidRect(0, 0, 1, 1, RGB(255, 0, 255));
    dc.SelectObject(pOld);
  }
  ASSERT_TRUE(KTPImageManager()->SetIcons(bitmap, &nCommand, 1, 16, 16));
}

// The box of the pixels of one colour.
CRect BoxOf(Canvas& canvas, COLORREF clr) {
  CRect rc(canvas.Width(), canvas.Height(), 0, 0);
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x)
      if (canvas.At(x, y) == clr)
        rc = CRect(std::min<int>(rc.left, x), std::min<int>(rc.top, y), std::max<int>(rc.right, x + 1),
                   std::max<int>(rc.bottom, y + 1));
  return rc.IsRectEmpty() ? CRect(0, 0, 0, 0) : rc;
}

}  // namespace

// A pane's icon sits at the content's left, vertically centred, and counts
// with a gap of 2 into the width that right alignment moves; each switch's
// icon is centred in its 18-pixel switch.
TEST(CommandBarStatusBar, IconsOfPanesAndSwitches) {
  constexpr COLORREF kRed = RGB(230, 0, 0);
  constexpr COLORREF kBlue = RGB(0, 0, 230);
  const UINT nRed = 0xE701, nBlue = 0xE702;
  AddSolidIcon(nRed, kRed);
  AddSolidIcon(nBlue, kBlue);
  Look look;
  CKTPStatusBar bar;
  bar.SetPaintManager(look.Get());

  CKTPStatusBarPane* pPane = bar.AddPane(1);
  pPane->SetText(L"Abc");
  pPane->SetIconId(nRed);
  pPane->SetStyle(KTP_SBPS_NOBORDERS);
  pPane->SetMargins(CRect(0, 0, 0, 0));
  int cxText = 0;
  {
    Canvas probe(10, 10);
    HGDIOBJ hOld = ::SelectObject(probe.DC()->m_hDC, look->GetStatusFont()->GetSafeHandle());
    cxText = probe.DC()->GetTextExtent(CString(L"Abc")).cx;
    ::SelectObject(probe.DC()->m_hDC, hOld);
  }
  const CRect rcPane(10, 2, 210, 22);
  for (int nAlignment : {0, 2}) {
    SCOPED_TRACE(nAlignment ? "right" : "left");
    pPane->SetTextAlignment(nAlignment);
    Canvas canvas(220, 24);
    look.Painter()->DrawStatusBarPaneEntry(canvas.DC(), rcPane, pPane);
    const int x = nAlignment ? rcPane.right - (16 + 2 + cxText) : rcPane.left;
    EXPECT_EQ(BoxOf(canvas, kRed), CRect(x, 4, x + 16, 20));
    // The text starts after the icon and its gap.
    EXPECT_GE(canvas.InkBox().right, x + 18 + cxText - 2);
  }

  CKTPStatusBarSwitchPane* pSwitches = bar.AddSwitchPane(2);
  pSwitches->AddSwitch(nRed);
  pSwitches->AddSwitch(nBlue);
  ASSERT_EQ(look.Painter()->DrawSwitchPane(nullptr, CRect(), pSwitches), 36);
  Canvas canvas(40, 22);
  EXPECT_EQ(look.Painter()->DrawSwitchPane(canvas.DC(), CRect(0, 0, 36, 22), pSwitches), 36);
  canvas.Save(L"switches.png", 8);
  EXPECT_EQ(BoxOf(canvas, kRed), CRect(1, 3, 17, 19));
  EXPECT_EQ(BoxOf(canvas, kBlue), CRect(19, 3, 35, 19));
}

// A pane that acts as a button gets the look's state face only while hot,
// pressed or popped out, and the look's state text colour while hot or
// pressed; idle it is written in the plain text colour on nothing.
TEST(CommandBarStatusBar, ButtonPanesTakeTheLooksStates) {
  Look look;
  struct Row {
    const char* name;
    BOOL bHot, bPressed, bPopout;
    BOOL bFace;
  };
  const Row rows[] = {
      {"idle", FALSE, FALSE, FALSE, FALSE},
      {"hot", TRUE, FALSE, FALSE, TRUE},
      {"pressed", TRUE, TRUE, FALSE, TRUE},
      {"popped out", FALSE, FALSE, TRUE, TRUE},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CKTPStatusBar bar;
    bar.SetPaintManager(look.Get());
    CKTPStatusBarPane* pPane = bar.AddPane(1);
    pPane->SetButton(TRUE);
    pPane->SetHighlighted(row.bHot);
    pPane->SetPressed(row.bPressed);
    pPane->SetStyle(row.bPopout ? KTP_SBPS_POPOUT : 0);
    Canvas canvas(60, 24);
    const CRect rc(4, 2, 56, 22);
    look.Painter()->DrawPaneButtonBack(canvas.DC(), rc, pPane);
    EXPECT_EQ(canvas.Ink() > 0, row.bFace);
    if (row.bFace) {
      Canvas face(60, 24);
      look->DrawStateBackground(face.DC(), rc, row.bHot, row.bPressed, TRUE, row.bPopout, FALSE, 1, 1);
      EXPECT_EQ(canvas.Pixels(CRect(0, 0, 60, 24)), face.Pixels(CRect(0, 0, 60, 24)));
    }
    // The text of the face drawn, the popped-out one's included.
    const COLORREF clrExpected = row.bFace
                                     ? look->GetStateTextColor(row.bHot, row.bPressed, TRUE, row.bPopout, FALSE, 1, 1)
                                     : COLORREF(look.Painter()->m_clrText);
    EXPECT_EQ(look.Painter()->GetPaneTextColor(pPane), clrExpected);
  }
}

// A markup pane, drawn by the markup engine: the element's context takes the
// status font and the pane's colour, the element is rendered into the
// content rectangle (moved by alignment on its measured width), nothing is
// drawn while the pane is disabled, and the pane releases the element with
// itself.
TEST(CommandBarStatusBar, MarkupPaneRendersItsElement) {
  CKTPMarkupContext* pContext = KTPMarkupCreateContext(nullptr, FALSE);
  ASSERT_NE(pContext, nullptr) << "the markup engine is linked";
  const COLORREF kBox = RGB(0, 0, 0xFF);
  const COLORREF kText = RGB(200, 0, 0);
  {
    Look look;
    CKTPStatusBar bar;
    bar.SetPaintManager(look.Get());
    CKTPStatusBarPane* pPane = bar.AddPane(1);
    pPane->SetMarkupElement(KTPMarkupParseText(
        pContext, L"<StackPanel Orientation='Horizontal'><Border Background='#0000FF' Width='40'/>"
                  L"<TextBlock>WWW</TextBlock></StackPanel>"));
    ASSERT_NE(pPane->GetMarkupElement(), nullptr);
    pPane->SetMargins(CRect(0, 0, 0, 0));
    pPane->SetStyle(KTP_SBPS_NOBORDERS);
    pPane->SetTextColor(kText);
    pPane->SetTextAlignment(2);
    Canvas canvas(220, 24);
    look.Painter()->DrawStatusBarPaneEntry(canvas.DC(), CRect(10, 2, 210, 22), pPane);

    // The tree is as wide as the box and the text in the status font.
    CFont* pOld = canvas.DC()->SelectObject(look->GetStatusFont());
    const int cx = 40 + canvas.DC()->GetTextExtent(L"WWW").cx;
    canvas.DC()->SelectObject(pOld);
    EXPECT_EQ(canvas.At(210 - cx - 1, 12), kPaper);
    EXPECT_EQ(canvas.At(210 - cx, 12), kBox);
    EXPECT_EQ(canvas.At(210 - cx + 39, 2), kBox);
    EXPECT_NE(canvas.At(210 - cx + 40, 12), kBox);
    // Text is drawn smoothed: its fullest pixels carry the pane's colour.
    EXPECT_LE(canvas.NearestTo(CRect(210 - cx + 40, 2, 210, 22), kText), 48) << "the text is in the pane's colour";
    EXPECT_EQ(canvas.Ink(CRect(0, 0, 210 - cx, 24)) + canvas.Ink(CRect(210, 0, 220, 24)), 0);

    pPane->SetEnabled(FALSE);
    canvas.Clear();
    look.Painter()->DrawStatusBarPaneEntry(canvas.DC(), CRect(10, 2, 210, 22), pPane);
    EXPECT_EQ(canvas.Ink(), 0);
  }
  // The element the pane held was the context's last other holder.
  EXPECT_EQ(KTPMarkupReleaseContext(pContext), 0u);
}
