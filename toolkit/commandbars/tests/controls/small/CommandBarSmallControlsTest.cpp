// The labels (never highlighted, never executed, markup that does not parse
// drawn as plain text, the markup services reached through the element's
// context), the hyperlink's targets through a recording shell, the mark
// controls' Space key, and the grid selector: hot cells, choosing, growing
// under a drag, and sizes from persisted state kept in bounds.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControlCheckBox.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/small/KTPControlHyperlink.h"
#include "toolkit/commandbars/controls/small/KTPControlLabel.h"
#include "toolkit/commandbars/controls/small/KTPControlProgress.h"
#include "toolkit/commandbars/controls/small/KTPControlSelector.h"
#include "toolkit/commandbars/tests/testkit/CommandBarControlTestBars.h"
#include "CommandBarSmallKit.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/images/KTPImageManager.h"

using cbcontrol_test::CRecordingBar;
using small_test::CRecordingSite;
using small_test::DpiScope;
using small_test::kPaper;

namespace {

// A control on a recording bar whose notifications go to a recording site;
// the control is detached before the bar goes.
template <class T>
struct OnBar {
  // Members are destroyed in reverse order, so the control goes first, then the bar, and the site
  // last. The bar keeps a pointer to the site, which therefore has to outlive it.
  CRecordingSite site;
  CRecordingBar bar;
  T control;
  OnBar() {
    site.CreateHidden();
    bar.SetNotifyWindow(&site);
    // With this id an executed command shows up in the site's log as "C321".
    control.m_nId = 321;
    control.SetParent(&bar);
  }
  ~OnBar() { control.SetParent(nullptr); }
};
}  // namespace

// --- Labels. ---

TEST(CommandBarSmallLabel, NeverHighlightedNorExecuted) {
  OnBar<CKTPControlLabel> t;
  EXPECT_EQ(t.control.GetType(), ktpControlLabel);
  // 0x1A is the bits 0x10, 0x08 and 0x02. The whole value is compared, so a bit gained fails here
  // as well as a bit lost.
  EXPECT_EQ(t.control.GetFlags(), 0x1Au);
  t.control.OnSetSelected(1);
  EXPECT_EQ(t.control.GetSelected(), FALSE);
  // Both forms of the click are tried, with a point and without. The site logs notifications as
  // well as WM_COMMAND, so an empty log means that neither was sent.
  t.control.OnClick(FALSE, CPoint(3, 3));
  t.control.OnClick(TRUE);
  EXPECT_TRUE(t.site.m_log.empty());
}

TEST(CommandBarSmallLabel, KindEightMakesALabel) {
  CKTPCommandBar* pBar = new CKTPCommandBar;
  // The collection picks the class from the type alone, so this checks the mapping from
  // ktpControlLabel to CKTPControlLabel.
  CKTPControl* pControl = pBar->GetControls()->Add(ktpControlLabel, 42);
  ASSERT_NE(pControl, nullptr);
  EXPECT_EQ(pControl->GetRuntimeClass(), RUNTIME_CLASS(CKTPControlLabel));
  EXPECT_EQ(pControl->GetFlags(), 0x1Au);
  // The bar lives on the heap and is given up through its reference count. The control came from
  // the bar's collection and is not released here.
  pBar->InternalRelease();
}

TEST(CommandBarSmallLabel, EachSmallControlClonesAsItsOwnClass) {
  // A control class added to this list gets the lookup by name, the creation and the clone checks
  // without further code.
  CRuntimeClass* const classes[] = {
      RUNTIME_CLASS(CKTPControlLabel),     RUNTIME_CLASS(CKTPControlMarkupLabel), RUNTIME_CLASS(CKTPControlBitmap),
      RUNTIME_CLASS(CKTPControlHyperlink), RUNTIME_CLASS(CKTPControlSelector),    RUNTIME_CLASS(CKTPControlProgress),
      RUNTIME_CLASS(CKTPControlCheckBox),  RUNTIME_CLASS(CKTPControlRadioButton),
  };
  for (CRuntimeClass* pClass : classes) {
    SCOPED_TRACE(pClass->m_lpszClassName);
    // Resolvable by name, as loading a saved layout needs.
    ASSERT_EQ(CRuntimeClass::FromName(pClass->m_lpszClassName), pClass);
    // CreateObject returns a CObject pointer, and the unchecked cast holds only because each class
    // listed derives from CKTPControl. Keep that true when extending the list.
    auto* pControl = static_cast<CKTPControl*>(pClass->CreateObject());
    ASSERT_NE(pControl, nullptr);
    pControl->SetCaption(L"Caption");
    // The tooltip text doubles as the hyperlink's target, so a clone that lost it would be a link
    // that opens nothing.
    pControl->m_strTooltipText = L"https://example.com/";
    CKTPControl* pClone = pControl->Clone();
    ASSERT_NE(pClone, nullptr);
    // Caption and tooltip would also survive in a clone of some base class, so the exact runtime
    // class has to be compared too.
    EXPECT_EQ(pClone->GetRuntimeClass(), pClass);
    EXPECT_EQ(pClone->GetType(), pControl->GetType());
    EXPECT_EQ(pClone->GetCaption(), CString(L"Caption"));
    EXPECT_EQ(pClone->m_strTooltipText, CString(L"https://example.com/"));
    // The clone and its source are separate objects, each with a reference of its own to release.
    pClone->InternalRelease();
    pControl->InternalRelease();
  }
}

TEST(CommandBarSmallLabel, MarkupThatDoesNotParseDrawsAsPlainText) {
  // The command bars' tests run without the markup engine: nothing parses.
  CRecordingBar bar;
  CKTPControlMarkupLabel markup;
  CKTPControlLabel plain;
  markup.SetParent(&bar);
  plain.SetParent(&bar);
  markup.SetCaption(L"<TextBlock>Not <Bold>closed</TextBlock>");
  plain.SetCaption(L"<TextBlock>Not <Bold>closed</TextBlock>");
  EXPECT_EQ(markup.GetMarkupElement(), nullptr);
  // Two canvases of the same size and paper let the two labels be compared pixel by pixel,
  // including the area outside their rectangles.
  commandbars_test::Canvas a(300, 40, kPaper), b(300, 40, kPaper);
  EXPECT_EQ(markup.GetSize(a.DC()), plain.GetSize(b.DC()));
  markup.SetRect(CRect(0, 0, 280, 30));
  plain.SetRect(CRect(0, 0, 280, 30));
  markup.Draw(a.DC());
  plain.Draw(b.DC());
  EXPECT_EQ(a.Pixels(CRect(0, 0, 300, 40)), b.Pixels(CRect(0, 0, 300, 40)));
  // The controls are locals declared after the bar and are detached by hand here, as OnBar does in
  // its destructor.
  markup.SetParent(nullptr);
  plain.SetParent(nullptr);
}

namespace {
// A markup engine of the test's own: it "parses" every text into a fixed
// element and records what the label asks of it.
struct FakeMarkup {
  // The context and the element are nothing but two distinct addresses. The fake functions only
  // compare or return these pointers; reading through them as real markup objects would be
  // invalid.
  static inline char context = 0;
  static inline char element = 0;
  // The log is static because the entry points are plain functions without a user argument. It
  // therefore outlasts a test and is cleared by EngineScope.
  static inline std::vector<std::string> calls;
  static inline COLORREF lastColour = 0;
  static inline HFONT lastFont = nullptr;
  static CKTPMarkupContext* Context() { return reinterpret_cast<CKTPMarkupContext*>(&context); }
  static CKTPMarkupUIElement* Element() { return reinterpret_cast<CKTPMarkupUIElement*>(&element); }
};

// The table is filled by position, so its order must follow the members of KTPMarkupEntryPoints. A
// slot left null has no fake behind it.
const KTPMarkupEntryPoints kFakeEntryPoints = {
    nullptr, nullptr, nullptr,
    [](HWND, BOOL) { return FakeMarkup::Context(); },
    [](CKTPMarkupContext* p, HFONT hFont, COLORREF clr) {
      // The log tells the fake context from any other pointer, so the test can prove that the font
      // was set on the context belonging to the element.
      FakeMarkup::calls.push_back(p == FakeMarkup::Context() ? "font:context" : "font:other");
      FakeMarkup::lastFont = hFont;
      FakeMarkup::lastColour = clr;
    },
    [](CKTPMarkupContext* p, LPCWSTR) { return p ? FakeMarkup::Element() : nullptr; },
    nullptr,
    [](CKTPMarkupUIElement*, int, int) { return SIZE{77, 11}; },
    [](CKTPMarkupUIElement*, HDC, LPCRECT) { FakeMarkup::calls.push_back("render"); },
    [](CKTPMarkupUIElement*& p) -> DWORD {
      // The pointer comes by reference and is cleared, so the caller is not left holding a
      // released element.
      FakeMarkup::calls.push_back("release element");
      p = nullptr;
      return 0;
    },
    [](CKTPMarkupContext*& p, BOOL) -> DWORD {
      // Releasing the context is not logged on purpose of the check below: the element's release
      // can then be the last entry whether or not a context is released after it.
      p = nullptr;
      return 0;
    },
    nullptr,
    [](CKTPMarkupUIElement* p) { return p == FakeMarkup::Element() ? FakeMarkup::Context() : nullptr; },
};

// Declare this before the label under test. The label is then destroyed while the fake table is
// still installed, and its release calls land in the log.
struct EngineScope {
  EngineScope() {
    FakeMarkup::calls.clear();
    KTPMarkupInstallEntryPoints(&kFakeEntryPoints);
  }
  ~EngineScope() { KTPMarkupInstallEntryPoints(nullptr); }
};
}  // namespace

TEST(CommandBarSmallLabel, MarkupLabelMeasuresAndDrawsThroughItsElement) {
  // This runs before the fake engine is installed, and a null element has to give a null context
  // even then.
  EXPECT_EQ(KTPMarkupElementContext(nullptr), nullptr);
  EngineScope engine;
  CRecordingBar bar;
  {
    // The inner block ends the label's life while the engine is still in place, so the release can
    // be read from the log afterwards.
    CKTPControlMarkupLabel label;
    label.SetParent(&bar);
    label.SetCaption(L"<TextBlock>Ready</TextBlock>");
    ASSERT_EQ(label.GetMarkupElement(), FakeMarkup::Element());
    EXPECT_EQ(KTPMarkupElementContext(label.GetMarkupElement()), FakeMarkup::Context());
    commandbars_test::Canvas canvas(100, 20, kPaper);
    // 77 x 11 is the fixed answer of the fake measuring function. Getting it back shows that the
    // size comes from the element and not from measuring the caption as text.
    EXPECT_EQ(label.GetSize(canvas.DC()), CSize(77, 11));
    // Measuring keeps the text colour.
    EXPECT_EQ(FakeMarkup::lastColour, static_cast<COLORREF>(-1));
    EXPECT_NE(FakeMarkup::lastFont, nullptr);
    label.SetRect(CRect(0, 0, 77, 11));
    label.Draw(canvas.DC());
    // Measuring left -1 in lastColour, so another value here can only come from a font call made
    // since then, while drawing.
    EXPECT_NE(FakeMarkup::lastColour, static_cast<COLORREF>(-1));
    label.SetParent(nullptr);
  }
  // The element went with the label.
  const std::vector<std::string> tail(FakeMarkup::calls.end() - 1, FakeMarkup::calls.end());
  // Only the last entry is compared, because the test does not fix how many font and render calls
  // come before it.
  EXPECT_EQ(tail, std::vector<std::string>{"release element"});
  for (const std::string& call : FakeMarkup::calls) EXPECT_NE(call, "font:other");
}

TEST(CommandBarSmallLabel, BitmapShowsTheIconOfItsIdAtItsCorner) {
  // At 96 DPI sizes are not scaled, so the 24 x 20 picture can be expected at exactly that size.
  DpiScope dpi(96);
  const UINT nId = 612;
  CKTPImageManager* pImages = new CKTPImageManager();
  {
    // A 24 x 20 picture of one colour.
    std::vector<DWORD> bits(24 * 20, 0xFF206040);  // opaque
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(24, 20, 1, 32, bits.data()));
    // The bitmap is destroyed at the end of this block, while the drawing comes later, so the
    // manager must not depend on it after this call.
    ASSERT_TRUE(pImages->SetIcons(bitmap, &nId, 1, 24, 20));
  }
  CRecordingBar bar;
  bar.SetImageManager(pImages);
  // This drops the test's own reference. From here on the bar's reference has to keep the manager
  // alive.
  pImages->InternalRelease();
  CKTPControlBitmap picture;
  picture.SetParent(&bar);
  commandbars_test::Canvas canvas(60, 40, kPaper);
  // Without an icon for its id the label takes no room and draws nothing.
  picture.m_nId = 613;
  EXPECT_EQ(picture.GetSize(canvas.DC()), CSize(0, 0));
  picture.SetRect(CRect(5, 6, 45, 36));
  picture.Draw(canvas.DC());
  EXPECT_EQ(canvas.Ink(), 0);
  picture.m_nId = static_cast<int>(nId);
  // Only the id has changed since the empty result above, so the icon must be looked up anew and
  // not remembered from the first call.
  EXPECT_EQ(picture.GetSize(canvas.DC()), CSize(24, 20));
  picture.Draw(canvas.DC());
  const CRect rcInk = canvas.InkBox();
  // The rectangle is 40 x 30, larger than the picture. The ink runs from (5, 6) to 5 + 24 = 29 and
  // 6 + 20 = 26, so the picture is neither stretched nor centred.
  EXPECT_EQ(rcInk, CRect(5, 6, 29, 26)) << rcInk.left << "," << rcInk.top << "," << rcInk.right << "," << rcInk.bottom;
  picture.SetParent(nullptr);
}

// --- The hyperlink. ---

namespace {
struct ShellCall {
  std::wstring operation, file;
  int nShow;
};
// The calls are kept in a global because the replacement is a plain function pointer and has
// nowhere to carry a test object.
std::vector<ShellCall> g_shellCalls;

HINSTANCE WINAPI RecordShellExecute(HWND, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR, LPCWSTR, INT nShow) {
  // A null argument is stored as an empty string, since a std::wstring cannot be built from a null
  // pointer.
  g_shellCalls.push_back({lpOperation ? lpOperation : L"", lpFile ? lpFile : L"", nShow});
  // ShellExecute reports success with a value above 32, so 33 is the smallest answer that counts
  // as opened.
  return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33));
}

// The setter returns the function it replaces. Keeping that and putting it back means no later
// test calls the recorder by accident.
struct ShellScope {
  PFNKTPHYPERLINKSHELLEXECUTE pfnOld;
  ShellScope() : pfnOld(KTPSetHyperlinkShellExecute(&RecordShellExecute)) { g_shellCalls.clear(); }
  ~ShellScope() { KTPSetHyperlinkShellExecute(pfnOld); }
};
}  // namespace

TEST(CommandBarSmallHyperlink, OpensOnlyWebAndMailAddresses) {
  ShellScope shell;
  // The accepted rows are http, https and mailto in any letter case with something after the
  // prefix. The refused ones cover local and network paths, other schemes, prefixes with nothing
  // behind them, a missing host, backslashes, and spaces or line breaks before or inside the
  // address.
  const struct {
    const wchar_t* target;
    bool bOpens;
  } cases[] = {
      {L"http://example.com/", true},
      {L"https://example.com/path?q=1", true},
      {L"HTTPS://EXAMPLE.COM", true},
      {L"mailto:someone@example.com", true},
      {L"", false},
      {L"C:\\Windows\\System32\\calc.exe", false},
      {L"calc.exe", false},
      {L"notepad", false},
      {L"\\\\server\\share\\setup.exe", false},
      {L"file:///C:/Windows/System32/calc.exe", false},
      {L"javascript:alert(1)", false},
      {L"vbscript:msgbox", false},
      {L"ms-settings:", false},
      {L"http:", false},
      {L"https://", false},
      {L"mailto:", false},
      {L"http:///C:/Windows/calc.exe", false},
      {L"http:\\\\host", false},
      {L" http://example.com", false},
      {L"http://example.com calc.exe", false},
      {L"http://example.com\r\ncalc.exe", false},
      {L"httpx://example.com", false},
  };
  // The trace gives the row's index counted from 0, so "case 4" is the empty target.
  int nCase = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << nCase++);
    OnBar<CKTPControlHyperlink> t;
    t.control.SetCaption(L"Link");
    t.control.m_strTooltipText = c.target;
    g_shellCalls.clear();
    t.control.OnClick(FALSE, CPoint(1, 1));  // outside customise mode: executes
    // The predicate is asked directly as well, so that it and the click are held to the same
    // answer for each row.
    EXPECT_EQ(KTPIsOpenableHyperlink(c.target), c.bOpens ? TRUE : FALSE);
    // This has to be an ASSERT, because the lines below read element 0 of the list.
    ASSERT_EQ(g_shellCalls.size(), c.bOpens ? 1u : 0u);
    if (c.bOpens) {
      EXPECT_EQ(g_shellCalls[0].operation, L"open");
      // The target is passed on unchanged: the row in capitals must arrive in capitals.
      EXPECT_EQ(g_shellCalls[0].file, c.target);
      EXPECT_EQ(g_shellCalls[0].nShow, SW_SHOW);
    }
  }
  // An over-long address is refused, whatever it starts with.
  std::wstring longTarget = L"https://example.com/" + std::wstring(3000, L'a');
  // The address is 20 + 3000 = 3020 characters long and well formed otherwise, so its length is
  // the only reason left to refuse it.
  EXPECT_FALSE(KTPIsOpenableHyperlink(longTarget.c_str()));
  EXPECT_FALSE(KTPIsOpenableHyperlink(nullptr));
}

TEST(CommandBarSmallHyperlink, DrawsBlueRedWhenHotGreyWhenDisabled) {
  const struct {
    int nSelected;
    BOOL bEnabled;
    COLORREF clr;
  } cases[] = {{0, TRUE, RGB(0, 0, 255)}, {1, TRUE, RGB(255, 0, 0)}, {0, FALSE, KTPGetColor(COLOR_GRAYTEXT)}};
  for (const auto& c : cases) {
    CRecordingBar bar;
    CKTPControlHyperlink link;
    link.SetParent(&bar);
    link.SetCaption(L"WWWWW");
    link.m_bSelected = c.nSelected;
    link.m_bEnabled = c.bEnabled;
    commandbars_test::Canvas canvas(120, 30, kPaper);
    const CSize sz = link.GetSize(canvas.DC());
    EXPECT_GT(sz.cx, 0);
    link.SetRect(CRect(CPoint(2, 2), sz));
    link.Draw(canvas.DC());
    int nInk = 0;
    // Only exact matches are counted. Smoothed glyph edges have mixed colours, which is why the
    // check asks for more than 10 pixels and not for a fixed number.
    for (COLORREF clr : canvas.Pixels(CRect(0, 0, 120, 30))) nInk += clr == c.clr;
    EXPECT_GT(nInk, 10) << c.nSelected << " " << c.bEnabled;
    link.SetParent(nullptr);
  }
}

// --- Check box and radio button. ---

TEST(CommandBarSmallMarks, SpaceClicksAndOtherKeysPass) {
  for (int nKind : {0, 1}) {
    OnBar<CKTPControlCheckBox> check;
    OnBar<CKTPControlRadioButton> radio;
    // The two branches have different pointer types, so one is cast to the common base to give the
    // expression a single type.
    CKTPControl* pControl = nKind == 0 ? static_cast<CKTPControl*>(&check.control) : &radio.control;
    CRecordingSite& site = nKind == 0 ? check.site : radio.site;
    EXPECT_EQ(pControl->OnHookKeyDown(VK_SPACE, 0), TRUE);
    EXPECT_EQ(site.Count("C321"), 1);
    EXPECT_EQ(pControl->OnHookKeyDown(VK_RETURN, 0), FALSE);
    EXPECT_EQ(pControl->OnHookKeyDown('A', 0), FALSE);
    // The count is still 1, so neither Return nor the letter added a command to the one from
    // Space.
    EXPECT_EQ(site.Count("C321"), 1);
    pControl->m_bSelected = 1;
    EXPECT_TRUE(pControl->IsFocused());
  }
}

// --- The selector. ---

namespace {
// A bar whose re-layout measures its selector again, as a real layout pass
// does, and whose cursor is where the test says.
class CGrowBar : public CRecordingBar {
 public:
  // Null until a selector is attached, in which case a layout pass is only recorded.
  CKTPControlSelector* m_pSelector = nullptr;
  void OnRecalcLayout() override {
    CRecordingBar::OnRecalcLayout();
    if (m_pSelector) {
      // The order matters: the grid is settled first, then GetSize measures it, and the new
      // rectangle keeps the old top left corner.
      m_pSelector->OnCalcDynamicSize(0);
      m_pSelector->SetRect(CRect(m_pSelector->GetRect().TopLeft(), m_pSelector->GetSize(nullptr)));
    }
  }
};

class CDragSelector : public CKTPControlSelector {
 public:
  CPoint m_ptCursor{0, 0};
  BOOL m_bButtonDown = TRUE;
  using CKTPControlSelector::m_szItem;
  using CKTPControlSelector::m_szItemsCount;
  using CKTPControlSelector::m_szItemsMax;

 protected:
  // This stands in for the real cursor and button, so a drag can be tested without moving the
  // mouse. The point is in the same coordinates as the selector's rectangle.
  BOOL GetDragPoint(CPoint& point, BOOL& bButtonDown) override {
    point = m_ptCursor;
    bButtonDown = m_bButtonDown;
    return TRUE;
  }
};

struct SelectorOnBar {
  CRecordingSite site;
  CGrowBar bar;
  CDragSelector selector;
  SelectorOnBar() {
    site.CreateHidden();
    bar.SetNotifyWindow(&site);
    // The bar must know its selector before any growth, or the re-layout would leave the rectangle
    // at its old width.
    bar.m_pSelector = &selector;
    selector.m_nId = 900;
    selector.SetParent(&bar);
    selector.OnCalcDynamicSize(0);
    selector.SetRect(CRect(CPoint(10, 10), selector.GetSize(nullptr)));
  }
  ~SelectorOnBar() { selector.SetParent(nullptr); }
  // The centre of cell (c, r), both from 0.
  CPoint Cell(int c, int r) const {
    // The 10 is the corner set in the constructor. With cells of 28, Cell(3, 2) is 10 + 84 + 14 =
    // 108 across and 10 + 56 + 14 = 80 down.
    const CSize sz = selector.GetItemSize();
    return CPoint(10 + c * sz.cx + sz.cx / 2, 10 + r * sz.cy + sz.cy / 2);
  }
};
}  // namespace

TEST(CommandBarSmallSelector, DraggedOutToFourByThreeChoosesIt) {
  DpiScope dpi(96);
  SelectorOnBar t;
  EXPECT_EQ(t.selector.GetCurrentGrid(), CSize(5, 4));
  // Five columns and four rows of 28 make 140 x 112.
  EXPECT_EQ(t.selector.GetSize(nullptr), CSize(140, 112));
  t.site.m_log.clear();
  t.selector.OnMouseMove(t.Cell(0, 0));
  EXPECT_EQ(t.selector.GetHotSelection(), CSize(1, 1));
  t.selector.OnMouseMove(t.Cell(2, 1));
  t.selector.OnMouseMove(t.Cell(3, 2));
  t.selector.OnMouseMove(t.Cell(3, 2) + CPoint(1, 1));  // same cell: nothing new
  // The hot selection counts cells from the corner, so the zero-based cell (3, 2) means 4 x 3.
  EXPECT_EQ(t.selector.GetHotSelection(), CSize(4, 3));
  // Three moves changed the hot cells, to 1 x 1, 3 x 2 and 4 x 3. The code 0x1006 is 4102 in
  // decimal, the form the site logs.
  EXPECT_EQ(t.site.Count("N4102"), 3);  // 0x1006 once per change
  t.selector.OnLButtonUp(t.Cell(3, 2));
  EXPECT_EQ(t.selector.GetSelection(), CSize(4, 3));
  EXPECT_EQ(t.site.Count("C900"), 1);

  // The picture: 4 × 3 lit cells, the rest in the window colour.
  commandbars_test::Canvas canvas(200, 150, kPaper);
  t.selector.Draw(canvas.DC());
  for (int c = 0; c < 5; ++c) {
    for (int r = 0; r < 4; ++r) {
      const CPoint pt = t.Cell(c, r);
      const bool bHot = c < 4 && r < 3;
      EXPECT_EQ(canvas.At(pt.x, pt.y), KTPGetColor(bHot ? COLOR_HIGHLIGHT : COLOR_WINDOW)) << c << "," << r;
    }
  }
}

TEST(CommandBarSmallSelector, ReleaseWithoutHotCellExecutesNothing) {
  SelectorOnBar t;
  t.selector.OnMouseMove(CPoint(0, 0));  // left of and above the grid
  EXPECT_EQ(t.selector.GetHotSelection(), CSize(0, 0));
  t.selector.OnLButtonUp(CPoint(0, 0));
  EXPECT_EQ(t.site.Count("C900"), 0);
  EXPECT_EQ(t.selector.GetSelection(), CSize(0, 0));
}

TEST(CommandBarSmallSelector, DragPastTheEdgeGrowsUpToTheMaximum) {
  DpiScope dpi(96);
  SelectorOnBar t;
  // Leaving the control with the button down, right of it by two cells.
  t.selector.m_ptCursor = CPoint(t.selector.GetRect().right + 2 * 28 - 1, t.Cell(0, 1).y);
  // The grid ends at 10 + 140 = 150, so the cursor is at x = 150 + 56 - 1 = 205, still inside the
  // seventh column, and at y = 52 in the second row. Leaving the control is what starts the
  // growth.
  t.selector.OnSetSelected(0);
  EXPECT_EQ(t.selector.GetCurrentGrid(), CSize(7, 4));
  // The re-layout while growing kept the enlarged grid.
  EXPECT_EQ(t.bar.m_nRecalcLayout, 1);
  // CGrowBar sets this width during the re-layout, so it also shows that measuring in mid-growth
  // did not fall back to five columns.
  EXPECT_EQ(t.selector.GetRect().Width(), 7 * 28);
  EXPECT_EQ(t.selector.GetHotSelection(), CSize(7, 2));
  // Far beyond: 12 columns and no more.
  t.selector.m_ptCursor = CPoint(5000, 5000);
  // The cursor is far off on both axes, so the rows grow as well, and each axis stops at its own
  // maximum.
  t.selector.OnSetSelected(0);
  EXPECT_EQ(t.selector.GetCurrentGrid(), CSize(12, 12));
  // Without the button nothing grows and the hot cells go.
  t.selector.OnCalcDynamicSize(0);
  EXPECT_EQ(t.selector.GetCurrentGrid(), CSize(5, 4));  // the next pass resets it
  t.selector.SetRect(CRect(CPoint(10, 10), t.selector.GetSize(nullptr)));
  // Hot cells are lit first, so that their going out below is a real change.
  t.selector.OnMouseMove(t.Cell(1, 1));
  t.selector.m_bButtonDown = FALSE;
  t.selector.OnSetSelected(0);
  EXPECT_EQ(t.selector.GetCurrentGrid(), CSize(5, 4));
  EXPECT_EQ(t.selector.GetHotSelection(), CSize(0, 0));
}

TEST(CommandBarSmallSelector, PersistedSizesAreKeptInBounds) {
  DpiScope dpi(96);
  // The limits are read from the class, so the "huge" row follows if they change.
  const int kMax = CKTPControlSelector::kMaxCells;
  const int kMaxItem = CKTPControlSelector::kMaxItemSize;
  // Values of zero or below fall back to the defaults of 5 x 4 cells, a maximum of 12 x 12 and
  // items of 28. Values too large are cut to the class limits, and the count is also cut to the
  // maximum: 20 x 30 under 6 x 7 becomes 6 x 7.
  const struct {
    const char* name;
    CSize count, max, item;
    CSize expectCount, expectMax, expectItem;
  } cases[] = {
      {"ordinary", {3, 2}, {8, 6}, {20, 18}, {3, 2}, {8, 6}, {20, 18}},
      {"zero item size", {5, 4}, {12, 12}, {0, 0}, {5, 4}, {12, 12}, {28, 28}},
      {"negative", {-1, -1}, {-1, -1}, {-5, -9}, {5, 4}, {12, 12}, {28, 28}},
      {"all zero", {0, 0}, {0, 0}, {0, 0}, {5, 4}, {12, 12}, {28, 28}},
      {"huge", {INT_MAX, INT_MAX}, {INT_MAX, INT_MAX}, {INT_MAX, INT_MAX}, {kMax, kMax}, {kMax, kMax},
       {kMaxItem, kMaxItem}},
      {"count above max", {20, 30}, {6, 7}, {28, 28}, {6, 7}, {6, 7}, {28, 28}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CDragSelector source;
    // The fields are written directly, because the setters would bound the values before they
    // reached the archive.
    source.m_szItemsCount = c.count;
    source.m_szItemsMax = c.max;
    source.m_szItem = c.item;
    const std::vector<BYTE> bytes = small_test::StoreControl(&source);
    SelectorOnBar t;
    small_test::LoadControl(&t.selector, bytes);
    EXPECT_EQ(t.selector.GetItemsCount(), c.expectCount);
    EXPECT_EQ(t.selector.GetItemsMax(), c.expectMax);
    EXPECT_EQ(t.selector.GetItemSize(), c.expectItem);
    // Laid out, grown under a drag and drawn without fault.
    t.selector.OnCalcDynamicSize(0);
    t.selector.SetRect(CRect(CPoint(0, 0), t.selector.GetSize(nullptr)));
    // Half of INT_MAX lies far beyond the grid yet leaves room for an offset to be added without
    // overflow.
    t.selector.m_ptCursor = CPoint(INT_MAX / 2, INT_MAX / 2);
    t.selector.OnSetSelected(0);
    EXPECT_EQ(t.selector.GetCurrentGrid(), c.expectMax);
    commandbars_test::Canvas canvas(64, 64, kPaper);
    t.selector.Draw(canvas.DC());
    // Setters bound the same way.
    CKTPControlSelector direct;
    // The maximum is set first because the count is held to it. In the "huge" row the count could
    // otherwise be cut to the default 12 x 12 before the maximum was raised.
    direct.SetItemsMax(c.max);
    direct.SetItemsCount(c.count);
    direct.SetItemSize(c.item);
    EXPECT_EQ(direct.GetItemsCount(), c.expectCount);
    EXPECT_EQ(direct.GetItemsMax(), c.expectMax);
    EXPECT_EQ(direct.GetItemSize(), c.expectItem);
  }
}

TEST(CommandBarSmallSelector, SizesSurviveTheArchiveAndCopy) {
  DpiScope dpi(96);
  CKTPControlSelector source;
  // All six numbers differ from the defaults, and width and height differ within each pair, so a
  // lost field or swapped axes would show.
  source.SetItemsMax(CSize(9, 7));
  source.SetItemsCount(CSize(4, 3));
  source.SetItemSize(CSize(20, 24));
  const std::vector<BYTE> bytes = small_test::StoreControl(&source);
  CKTPControlSelector loaded;
  small_test::LoadControl(&loaded, bytes);
  EXPECT_EQ(loaded.GetItemsMax(), CSize(9, 7));
  EXPECT_EQ(loaded.GetItemsCount(), CSize(4, 3));
  EXPECT_EQ(loaded.GetItemSize(), CSize(20, 24));
  // Storing the loaded control again must give identical bytes, which covers whatever else the
  // archive holds beyond the three sizes.
  EXPECT_EQ(small_test::StoreControl(&loaded), bytes);
  CKTPControlSelector copy;
  // Copy is checked on its own, since it moves the sizes without going through the archive.
  copy.Copy(&source);
  EXPECT_EQ(copy.GetItemsMax(), CSize(9, 7));
  EXPECT_EQ(copy.GetItemsCount(), CSize(4, 3));
  EXPECT_EQ(copy.GetItemSize(), CSize(20, 24));
}
