// The wizard page base on a page template like the program's: its buttons
// and their labels per language, the header (title font and place, banner),
// the corner version text, the page results, the greyed system menu and the
// separator lines of product 43.
#include <gtest/gtest.h>

#include <string>

#include "Kestro/product/Language.h"
#include "Kestro/product/TextIds.h"
#include "Kestro/product/OemProduct.h"
#include "Kestro/product/VersionInfo.h"
#include "resources/resource.h"
#include "setup/dialogs/BaseInstallDlg.h"
#include "setup/dialogs/tests/DialogTestSupport.h"
#include "tests/testkit/testkit.h"

namespace {

using dialogs_test::runWhileActing;

constexpr UINT kPageTemplate = IDD_SETUP_PAGE;

// Gives the tests a view of the base page's own members and adds no behaviour, so what is tested
// is BaseInstallDlg itself.
class TestPage : public BaseInstallDlg {
 public:
  TestPage() : BaseInstallDlg(kPageTemplate) {}
  bool BannerHasBitmap() const { return banner.HasBitmap(); }
  bool LineBrushMade() const { return lineBrush.GetSafeHandle() != nullptr; }
  std::wstring ProductName() const { return productName.str(); }
};

// Product 52 (Varlo) unless a test picks another.
class BaseInstallDlgTest : public ::testing::Test {
 protected:
  // The current product is shared by the whole process. It is set before and after each test, so a
  // test that picks product 43 cannot affect the next one, even when it fails halfway.
  void SetUp() override { Kestro::currentProduct.set(52, 7); }
  void TearDown() override { Kestro::currentProduct.set(52, 7); }
  // The caption a page of product 52 is expected to have, by which runWhileActing finds the
  // window.
  static std::wstring title() { return Kestro::OemProduct::displayName(52, 7, 0); }
};

// The labels come from static functions, so no page is opened. The last case combines
// right-to-left with English and expects no mnemonics: direction decides before language.
TEST_F(BaseInstallDlgTest, BackAndNextLabelsPerLanguage) {
  struct Case {
    bool rightToLeft;
    int language;
    const wchar_t* back;
    const wchar_t* next;
  };
  const Case cases[] = {
      {false, Kestro::kLanguageEnglish, L"< &Back", L"&Next >"},  // mnemonics only in English
      {false, 1, L"< Back", L"Next >"},
      {true, Kestro::kLanguageArabic, L"Back >", L"< Next"},   // arrows reversed
      {true, Kestro::kLanguageEnglish, L"Back >", L"< Next"},  // right-to-left is tested first
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BaseInstallDlg::backLabel(c.rightToLeft, c.language).str(), c.back);
    EXPECT_EQ(BaseInstallDlg::nextLabel(c.rightToLeft, c.language).str(), c.next);
  }
}

// A copy of what the tests check, taken while the page is open, because its windows are gone by
// the time the expectations run. next is the label of the Next button, next_ its window.
struct PageState {
  std::wstring caption, cancel, back, next, version;
  RECT titleRect{}, client{};
  LOGFONTW titleFont{};
  HWND focus = nullptr;
  HWND next_ = nullptr;
};

PageState readPage(HWND page) {
  PageState s;
  s.caption = dialogs_test::text(page);
  s.cancel = dialogs_test::text(::GetDlgItem(page, IDCANCEL));
  s.back = dialogs_test::text(::GetDlgItem(page, 1004));
  s.next = dialogs_test::text(::GetDlgItem(page, IDOK));
  s.version = dialogs_test::text(::GetDlgItem(page, 1037));
  s.titleRect = dialogs_test::childRect(page, 1008);
  ::GetClientRect(page, &s.client);
  // WM_GETFONT answers null for a control that uses the system font; titleFont then stays zero and
  // the font checks fail.
  auto font = reinterpret_cast<HFONT>(::SendDlgItemMessageW(page, 1008, WM_GETFONT, 0, 0));
  if (font != nullptr) ::GetObjectW(font, sizeof s.titleFont, &s.titleFont);
  // GetFocus answers only for the calling thread, while the page belongs to the thread that runs
  // DoModal. The focus is therefore asked for by the page's thread id.
  GUITHREADINFO gui{sizeof gui};
  if (::GetGUIThreadInfo(::GetWindowThreadProcessId(page, nullptr), &gui)) s.focus = gui.hwndFocus;
  s.next_ = ::GetDlgItem(page, IDOK);
  return s;
}

// Reads a freshly opened page once and leaves it by Back (1004), so the same run also checks the
// result of that button.
TEST_F(BaseInstallDlgTest, OpensWithHeaderButtonsAndVersion) {
  TestPage page;
  PageState s;
  bool bannerBitmap = false;
  const int result = runWhileActing([&] { return static_cast<int>(page.DoModal()); }, title().c_str(),
                                    [&](HWND box) {
                                      if (box == nullptr) return;
                                      Sleep(100);
                                      s = readPage(box);
                                      // Asked while the page is open, since the banner's bitmap
                                      // may not outlast the window.
                                      bannerBitmap = page.BannerHasBitmap();
                                      testkit::clickButton(box, 1004);
                                    });
  EXPECT_EQ(result, IDCANCEL);
  // DoModal returns IDCANCEL for Back as well as for Cancel; only pageResult tells the two apart.
  EXPECT_EQ(page.pageResult, BaseInstallDlg::kPageBack);
  EXPECT_EQ(s.caption, title());
  EXPECT_EQ(page.ProductName(), title());
  EXPECT_EQ(s.cancel, L"Cancel");
  EXPECT_EQ(s.back, L"< &Back");
  EXPECT_EQ(s.next, L"&Next >");
  EXPECT_EQ(s.version, Kestro::VersionInfo(Kestro::currentProduct).displayText().str());
  EXPECT_EQ(s.titleRect.left, 10);
  EXPECT_EQ(s.titleRect.top, 10);
  // The title keeps 10 free on both sides, so it is checked against the client width and not
  // against a fixed number.
  EXPECT_EQ(s.titleRect.right, s.client.right - 10);
  EXPECT_EQ(s.titleRect.bottom, 50);
  // Without Roboto on the machine the title is the page's font, 20 high and bold.
  EXPECT_EQ(s.titleFont.lfHeight, 20);
  EXPECT_EQ(s.titleFont.lfWeight, FW_BOLD);
  EXPECT_EQ(s.titleFont.lfQuality, CLEARTYPE_NATURAL_QUALITY);
  EXPECT_EQ(s.focus, s.next_) << "Next has the focus";
  EXPECT_TRUE(bannerBitmap);
}

TEST_F(BaseInstallDlgTest, PageResultForEveryWayOfLeaving) {
  // modal is what DoModal returns, page what the page leaves in pageResult. Escape and the close
  // box must count as Cancel in both.
  struct Case {
    const char* name;
    std::function<void(HWND)> act;
    int modal;
    uint16_t page;
  };
  const Case cases[] = {
      {"Next", [](HWND p) { testkit::clickButton(p, IDOK); }, IDOK, BaseInstallDlg::kPageNext},
      {"Back", [](HWND p) { testkit::clickButton(p, 1004); }, IDCANCEL, BaseInstallDlg::kPageBack},
      {"Cancel", [](HWND p) { testkit::clickButton(p, IDCANCEL); }, IDCANCEL, BaseInstallDlg::kPageCancel},
      {"Escape", [](HWND p) { dialogs_test::postKey(::GetDlgItem(p, IDOK), VK_ESCAPE); }, IDCANCEL,
       BaseInstallDlg::kPageCancel},
      {"close box", [](HWND p) { ::PostMessageW(p, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL,
       BaseInstallDlg::kPageCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPage page;
    // Set to a value of the test's own, so that the result checked below must have been written by
    // the page.
    page.pageResult = 99;
    const int result = runWhileActing([&] { return static_cast<int>(page.DoModal()); }, title().c_str(),
                                      [&](HWND p) {
                                        if (p != nullptr) c.act(p);
                                      });
    EXPECT_EQ(result, c.modal);
    EXPECT_EQ(page.pageResult, c.page);
  }
}

TEST_F(BaseInstallDlgTest, SystemMenuKeepsRestoreSizeMaximizeGreyed) {
  TestPage page;
  UINT states[3] = {};
  runWhileActing([&] { return static_cast<int>(page.DoModal()); }, title().c_str(),
                 [&](HWND p) {
                   if (p == nullptr) return;
                   // FALSE asks for the window's own copy of the system menu, the one that the
                   // page changes. SC_SIZE is enabled again before each simulated opening, so a
                   // page that greys the items only once fails. The messages are sent, not posted,
                   // so the menu is up to date when the states are read.
                   HMENU menu = ::GetSystemMenu(p, FALSE);
                   // Twice: the items are greyed every time the menu opens.
                   for (int i = 0; i < 2; ++i) {
                     ::EnableMenuItem(menu, SC_SIZE, MF_BYCOMMAND | MF_ENABLED);
                     ::SendMessageW(p, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, TRUE));
                   }
                   const UINT commands[3] = {SC_RESTORE, SC_SIZE, SC_MAXIMIZE};
                   for (int i = 0; i < 3; ++i) states[i] = ::GetMenuState(menu, commands[i], MF_BYCOMMAND);
                   testkit::clickButton(p, IDCANCEL);
                 });
  for (UINT state : states) {
    // GetMenuState returns -1 for an item that is not there. All its bits are set, so the
    // MF_GRAYED check alone would accept a missing item.
    EXPECT_NE(state, static_cast<UINT>(-1));
    EXPECT_TRUE(state & MF_GRAYED);
  }
}

// Product 52 runs first as the ordinary case, where the line keeps its type and no brush is made;
// 43 must differ in both.
TEST_F(BaseInstallDlgTest, Product43PaintsItsSeparatorLinesInItsColour) {
  for (int product : {52, 43}) {
    SCOPED_TRACE(product);
    Kestro::currentProduct.set(product, 7);
    TestPage page;
    DWORD lineStyle = 0;
    LOGBRUSH brush{};
    const std::wstring caption = Kestro::OemProduct::displayName(product, 7, 0);
    runWhileActing([&] { return static_cast<int>(page.DoModal()); }, caption.c_str(),
                   [&](HWND p) {
                     if (p == nullptr) return;
                     HWND line = ::GetDlgItem(p, 11001);
                     lineStyle = static_cast<DWORD>(::GetWindowLongPtrW(line, GWL_STYLE));
                     HDC dc = ::GetDC(line);
                     // Asks the page directly for the brush it would paint the line with, so no
                     // screen pixels have to be read. The brush belongs to the page and is looked
                     // at before the page closes.
                     auto answer = reinterpret_cast<HBRUSH>(::SendMessageW(
                         p, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(line)));
                     ::ReleaseDC(line, dc);
                     if (answer != nullptr) ::GetObjectW(answer, sizeof brush, &brush);
                     testkit::clickButton(p, IDCANCEL);
                   });
    if (product == 43) {
      EXPECT_TRUE(page.LineBrushMade());
      // The low five bits hold the type of a static control. SS_GRAYRECT is 5, so clearing those
      // bits leaves 0, SS_LEFT, a type whose background is painted with the brush from
      // WM_CTLCOLORSTATIC.
      EXPECT_EQ(lineStyle & 0x1F, static_cast<DWORD>(SS_GRAYRECT & ~0x5));
      EXPECT_EQ(brush.lbColor, RGB(75, 141, 168));
    } else {
      EXPECT_FALSE(page.LineBrushMade());
      EXPECT_EQ(lineStyle & 0x1F, static_cast<DWORD>(SS_GRAYRECT));
    }
  }
}

// Expects the words exactly as they stand in the text table, with only the arrows added: "< "
// before Back and " >" after Next.
TEST_F(BaseInstallDlgTest, GermanPageHasNoMnemonics) {
  // Has to come before the page is opened, as the labels are read from the page on screen.
  dialogs_test::ScopedLanguage german(1);
  TestPage page;
  PageState s;
  runWhileActing([&] { return static_cast<int>(page.DoModal()); }, title().c_str(),
                 [&](HWND p) {
                   if (p == nullptr) return;
                   s = readPage(p);
                   testkit::clickButton(p, IDCANCEL);
                 });
  EXPECT_EQ(s.cancel, (*Kestro::textTables[1])[Kestro::TextId::Cancel]);
  EXPECT_EQ(s.back, std::wstring(L"< ") + (*Kestro::textTables[1])[Kestro::TextId::Back]);
  EXPECT_EQ(s.next, std::wstring((*Kestro::textTables[1])[Kestro::TextId::Next]) + L" >");
}

}  // namespace

namespace {

// Checks the reading order on the page and on two of its controls, and that the arrows change
// sides along with it.
TEST_F(BaseInstallDlgTest, ArabicPageReadsRightToLeft) {
  dialogs_test::ScopedLanguage arabic(Kestro::kLanguageArabic);
  TestPage page;
  PageState s;
  // Zero has no reading-order bit, so a page that never opens fails the checks below.
  DWORD pageExStyle = 0, titleExStyle = 0, nextExStyle = 0;
  runWhileActing([&] { return static_cast<int>(page.DoModal()); }, title().c_str(),
                 [&](HWND p) {
                   if (p == nullptr) return;
                   s = readPage(p);
                   pageExStyle = static_cast<DWORD>(::GetWindowLongPtrW(p, GWL_EXSTYLE));
                   titleExStyle = static_cast<DWORD>(::GetWindowLongPtrW(::GetDlgItem(p, 1008), GWL_EXSTYLE));
                   nextExStyle = static_cast<DWORD>(::GetWindowLongPtrW(::GetDlgItem(p, IDOK), GWL_EXSTYLE));
                   testkit::clickButton(p, IDCANCEL);
                 });
  EXPECT_TRUE(pageExStyle & WS_EX_RTLREADING);
  EXPECT_TRUE(titleExStyle & WS_EX_RTLREADING);
  EXPECT_TRUE(nextExStyle & WS_EX_RTLREADING);
  EXPECT_FALSE(pageExStyle & WS_EX_LAYOUTRTL) << "reading order only; the layout is not mirrored";
  // The arrows point the other way here: Back ends in " >" and Next begins with "< ".
  EXPECT_EQ(s.back, std::wstring(Kestro::textTables[Kestro::kLanguageArabic]->entries[8]) + L" >");
  EXPECT_EQ(s.next, std::wstring(L"< ") + Kestro::textTables[Kestro::kLanguageArabic]->entries[7]);
}

}  // namespace
