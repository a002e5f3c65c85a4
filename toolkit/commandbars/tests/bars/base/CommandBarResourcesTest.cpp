// A bar filled from tool-bar resources (the well-formed ones and the
// hostile ones the test writes into a copy of itself), from a list of ids
// with the site taking part, and the icon and button sizes it answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "tests/testkit/ImageFiles.h"
#include "tests/testkit/ResourceModule.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPSystemMetrics.h"
#include "toolkit/commandbars/bars/base/KTPToolBarResource.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControls.h"

using namespace commandbar_test;

namespace {

// White background painted before an icon is drawn. A see-through pixel leaves it showing, so a
// corner that reads white was not drawn over.
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr std::uint32_t kMask = 0xFFFF00FF;  // magenta: the strip's top-left pixel names the mask colour
// These pixel words hold alpha, red, green, blue from the high byte down, whereas a COLORREF keeps
// red in its low byte. The checks therefore spell this same red as RGB(0xE0, 0, 0).
constexpr std::uint32_t kRed = 0xFFE00000;
constexpr std::uint32_t kBlue = 0xFF0000E0;
constexpr std::uint32_t kGreen = 0xFF00C000;

// The words of a resource, little-endian, and any trailing bytes.
std::string Words(std::initializer_list<WORD> words, const std::string& tail = std::string()) {
  // The low byte goes first: 1001 is 0x03E9 and is stored as E9 03. The tail is appended as it is,
  // which is how the cases get data of an odd length.
  std::string data;
  for (WORD w : words) {
    data.push_back(static_cast<char>(w & 0xFF));
    data.push_back(static_cast<char>(w >> 8));
  }
  return data + tail;
}

// Icons of one colour each with a see-through top-left pixel: the bitmap
// resource (a BMP file without its file header) marks it with the mask
// colour, the PNG with alpha 0.
testkit::Image StripImage(int cx, int cy, std::initializer_list<std::uint32_t> colors, std::uint32_t corner) {
  testkit::Image image;
  image.width = cx * static_cast<int>(colors.size());
  image.height = cy;
  image.pixels.resize(static_cast<size_t>(image.width) * cy);
  // nIcon shifts each colour one icon width to the right. With two 16x15 icons the image is 32
  // wide, so pixel (8, 7) of the second icon is at 7 * 32 + 1 * 16 + 8 = 248. Each icon gets the
  // corner value at its own (0, 0), not just the strip.
  int nIcon = 0;
  for (std::uint32_t color : colors) {
    for (int y = 0; y < cy; ++y)
      for (int x = 0; x < cx; ++x)
        image.pixels[static_cast<size_t>(y) * image.width + nIcon * cx + x] = (x == 0 && y == 0) ? corner : color;
    ++nIcon;
  }
  return image;
}
std::string IconStrip(int cx, int cy, std::initializer_list<std::uint32_t> colors) {
  return testkit::bmpFile(StripImage(cx, cy, colors, kMask)).substr(sizeof(BITMAPFILEHEADER));
}
// The PNG keeps its whole file contents, unlike the bitmap, and its corner value 0 has alpha 0, so
// no mask colour is involved.
std::string PngStrip(int cx, int cy, std::initializer_list<std::uint32_t> colors) {
  return testkit::pngFile(StripImage(cx, cy, colors, 0));
}

// Data at the very end of a readable page, the next page not readable: a
// read past the data faults.
class GuardedBytes {
 public:
  // The data must fit in one page, since its start is counted back from the page's end. With
  // 4096-byte pages, 8 bytes of data start at offset 4088 and the byte after them is already in
  // the second page.
  explicit GuardedBytes(const std::string& data) {
    SYSTEM_INFO info;
    ::GetSystemInfo(&info);
    m_page = info.dwPageSize;
    m_base = static_cast<BYTE*>(::VirtualAlloc(nullptr, 2 * m_page, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    DWORD dwOld = 0;
    if (m_base) ::VirtualProtect(m_base + m_page, m_page, PAGE_NOACCESS, &dwOld);
    // For empty data this is the first byte of the unreadable page: not null, yet reading even one
    // byte faults. Null is left for a failed allocation, which the test asserts against.
    m_data = m_base ? m_base + m_page - data.size() : nullptr;
    if (m_data && !data.empty()) memcpy(m_data, data.data(), data.size());
  }
  ~GuardedBytes() {
    // MEM_RELEASE wants the address VirtualAlloc returned and a size of 0, so m_base is freed here
    // rather than m_data; both pages go together.
    if (m_base) ::VirtualFree(m_base, 0, MEM_RELEASE);
  }
  const void* data() const { return m_data; }

 private:
  DWORD m_page = 0;
  BYTE* m_base = nullptr;
  BYTE* m_data = nullptr;
};

struct ReaderCase {
  const char* name;
  std::string data;
  // The expected return value. The size and ids below are checked after a refused read as well,
  // and are then zero and empty.
  BOOL bRead;
  int nWidth, nHeight;
  std::vector<UINT> ids;
};

TEST(ToolBarResourceReader, TakesTheItemsThatFitAndNeverReadsPastTheData) {
  // The header is four words, the last being the count, and the ids follow. A count of 6 with 12
  // bytes of data leaves (12 - 8) / 2 = 2 ids, so two are expected; the smaller of count and room
  // decides. A half word at the end gives no id, and fewer than 8 bytes is a refusal.
  const ReaderCase kCases[] = {
      {"three items", Words({1, 16, 15, 3, 1001, 0, 1002}), TRUE, 16, 15, {1001, 0, 1002}},
      {"count beyond the data", Words({1, 16, 15, 6, 1001, 1002}), TRUE, 16, 15, {1001, 1002}},
      {"count 65535, one id", Words({1, 16, 15, 0xFFFF, 1001}), TRUE, 16, 15, {1001}},
      {"a lone byte after the items", Words({1, 16, 15, 3, 1001}, "\x07"), TRUE, 16, 15, {1001}},
      {"fewer items than the data", Words({1, 16, 15, 1, 1001, 1002, 1003}), TRUE, 16, 15, {1001}},
      {"count 0", Words({1, 16, 15, 0, 1001}), TRUE, 16, 15, {}},
      {"width 0", Words({1, 0, 15, 1, 1001}), TRUE, 0, 15, {1001}},
      {"the header alone", Words({1, 16, 15, 2}), TRUE, 16, 15, {}},
      {"seven bytes", Words({1, 16, 15}, "\x02"), FALSE, 0, 0, {}},
      {"two words", Words({1, 16}), FALSE, 0, 0, {}},
      {"nothing", std::string(), FALSE, 0, 0, {}},
  };
  for (const ReaderCase& c : kCases) {
    SCOPED_TRACE(c.name);
    GuardedBytes bytes(c.data);
    ASSERT_NE(bytes.data(), nullptr);
    // A new record for each case, so a refused read is compared with an untouched record and not
    // with what the previous case left in it.
    KTPTOOLBARRESOURCE resource;
    EXPECT_EQ(KTPReadToolBarResource(bytes.data(), static_cast<DWORD>(c.data.size()), resource), c.bRead);
    EXPECT_EQ(resource.nWidth, c.nWidth);
    EXPECT_EQ(resource.nHeight, c.nHeight);
    EXPECT_EQ(resource.ids, c.ids);
  }
  KTPTOOLBARRESOURCE resource;
  // The size claims 100 bytes, so the reader has to refuse because of the null pointer and not
  // because the data is too short.
  EXPECT_FALSE(KTPReadToolBarResource(nullptr, 100, resource));
}

// The test's own tool-bar resources, written into a copy of the program
// that stands as the resource module while a test runs.
class CommandBarLoadToolBar : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const LPCWSTR kToolBar = MAKEINTRESOURCEW(KTP_RT_TOOLBAR);
    // Ids are turned into integer resource names here. The type is passed through unchanged
    // because it may be an integer type such as RT_BITMAP or a string such as "PNG".
    auto entry = [](LPCWSTR type, WORD id, std::string data) {
      return testkit::ResourceEntry{type, MAKEINTRESOURCEW(id), std::move(data)};
    };
    // A tool bar and its picture share an id. 9107 has no picture, 9108 has a PNG in place of a
    // bitmap, 9103 stops one word short of a full header, and 9109 claims icons of 65535 by 65535
    // over a 16x15 bitmap. One module serves the whole suite.
    s_module = new testkit::ResourceModule(
        {
            entry(kToolBar, 9101, Words({1, 16, 15, 3, 1001, 0, 1002})),
            entry(RT_BITMAP, 9101, IconStrip(16, 15, {kRed, kBlue})),
            entry(kToolBar, 9102, Words({1, 16, 15, 6, 1003, 0, 1004})),
            entry(RT_BITMAP, 9102, IconStrip(16, 15, {kRed, kBlue})),
            entry(kToolBar, 9103, Words({1, 16, 15})),
            entry(kToolBar, 9104, Words({1, 16, 15, 0})),
            entry(kToolBar, 9105, Words({1, 0, 15, 1, 1005})),
            entry(RT_BITMAP, 9105, IconStrip(16, 15, {kRed})),
            entry(kToolBar, 9106, Words({1, 24, 24, 1, 1006})),
            entry(RT_BITMAP, 9106, IconStrip(24, 24, {kGreen})),
            entry(kToolBar, 9107, Words({1, 16, 15, 1, 1007})),
            entry(kToolBar, 9108, Words({1, 16, 15, 3, 1008, 0, 1009})),
            entry(L"PNG", 9108, PngStrip(16, 15, {kRed, kBlue})),
            entry(kToolBar, 9109, Words({1, 0xFFFF, 0xFFFF, 1, 1010})),
            entry(RT_BITMAP, 9109, IconStrip(16, 15, {kRed})),
        },
        L"tbr");
  }
  static void TearDownTestSuite() {
    // By now each test's TearDown has put the old resource handle back, so MFC is not left
    // pointing at the module being deleted.
    delete s_module;
    s_module = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(s_module->get(), nullptr);
    // Saved before the swap below. MFC looks up resources through this handle, so without
    // restoring it later tests in the program would search this module.
    m_hOldResource = AfxGetResourceHandle();
    AfxSetResourceHandle(s_module->get());
  }
  void TearDown() override { AfxSetResourceHandle(m_hOldResource); }

  static testkit::ResourceModule* s_module;
  HINSTANCE m_hOldResource = nullptr;
};
testkit::ResourceModule* CommandBarLoadToolBar::s_module = nullptr;

struct LoadCase {
  const char* name;
  UINT nID;
  BOOL bLoadIcons;
  // FALSE does not mean an empty bar: when only the icons fail, as for 9105, 9107 and 9109, the
  // buttons are still expected in ids.
  BOOL bLoaded;
  std::vector<int> ids;  // the controls made, in order
  // Runs parallel to ids. An id of 0 in the resource makes no control; it shows up here as TRUE
  // for the control after it.
  std::vector<BOOL> groups;
  CSize szIconsAfter;    // the bar's IconSize field afterwards
};

TEST_F(CommandBarLoadToolBar, LoadsWhatTheResourceHoldsOrFailsEmpty) {
  // For 9102 the count says 6 but the data holds 1003, 0, 1004, which gives two controls with the
  // second beginning a group. The 16x15 strips leave the bar's icon size at (0, 0), while the
  // 24x24 strip is recorded in it.
  const LoadCase kCases[] = {
      {"two buttons, the second begins a group", 9101, TRUE, TRUE, {1001, 1002}, {FALSE, TRUE}, CSize(0, 0)},
      {"without icons", 9101, FALSE, TRUE, {1001, 1002}, {FALSE, TRUE}, CSize(0, 0)},
      {"a count beyond the data: the items there", 9102, TRUE, TRUE, {1003, 1004}, {FALSE, TRUE}, CSize(0, 0)},
      {"no header", 9103, TRUE, FALSE, {}, {}, CSize(0, 0)},
      {"count 0", 9104, TRUE, TRUE, {}, {}, CSize(0, 0)},
      {"width 0: the buttons, no icons", 9105, TRUE, FALSE, {1005}, {FALSE}, CSize(0, 0)},
      {"24-pixel icons set the icon size", 9106, TRUE, TRUE, {1006}, {FALSE}, CSize(24, 24)},
      {"no bitmap: the buttons, no icons", 9107, TRUE, FALSE, {1007}, {FALSE}, CSize(0, 0)},
      {"icons larger than their bitmap", 9109, TRUE, FALSE, {1010}, {FALSE}, CSize(0, 0)},
      {"id 0", 0, TRUE, FALSE, {}, {}, CSize(0, 0)},
      {"a high word does not make a name", 0x10000, TRUE, FALSE, {}, {}, CSize(0, 0)},
      {"no such resource", 9199, TRUE, FALSE, {}, {}, CSize(0, 0)},
  };
  for (const LoadCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Held<CTestBar> bar(new CTestBar());
    Held<CKTPImageManager> images(new CKTPImageManager());
    // The manager is set before loading so that the icons land in an object the test can question
    // afterwards.
    bar->SetImageManager(images.get());
    bar->GetControls()->Add(ktpControlButton, 77);  // what was there goes in any case

    EXPECT_EQ(bar->LoadToolBar(c.nID, c.bLoadIcons), c.bLoaded);
    std::vector<int> ids;
    std::vector<BOOL> groups;
    for (int i = 0; i < bar->GetControlCount(); ++i) {
      ids.push_back(bar->GetControl(i)->GetID());
      groups.push_back(bar->GetControl(i)->GetBeginGroup());
      EXPECT_TRUE(bar->GetControl(i)->IsKindOf(RUNTIME_CLASS(CKTPControlButton)));
    }
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(groups, c.groups);
    EXPECT_EQ(bar->m_szIcons, c.szIconsAfter);
    // The resource does have a bitmap with the same id, so finding no icon shows that the flag,
    // not a missing picture, kept the icons out.
    if (!c.bLoadIcons) {
      for (int id : c.ids) EXPECT_FALSE(images->HasIcon(static_cast<UINT>(id), 16));
    }
  }
}

TEST_F(CommandBarLoadToolBar, RegistersEachIconUnderItsCommandFromABitmapOrAPng) {
  // Both strips hold red then blue, so a single set of expected colours serves the mask-colour
  // route and the alpha route.
  struct {
    const char* name;
    UINT nID;
    UINT nFirst, nSecond;
  } const kStrips[] = {{"bitmap with a mask colour", 9101, 1001, 1002}, {"PNG with alpha", 9108, 1008, 1009}};
  for (const auto& strip : kStrips) {
    SCOPED_TRACE(strip.name);
    Held<CTestBar> bar(new CTestBar());
    Held<CKTPImageManager> images(new CKTPImageManager());
    bar->SetImageManager(images.get());
    ASSERT_TRUE(bar->LoadToolBar(strip.nID, TRUE));
    EXPECT_FALSE(images->HasIcon(0, 16));  // the separator takes no picture

    // With the separator at position 1, the second picture must go to the second command and not
    // to the second item; an off-by-one would show as a missing or wrongly coloured icon.
    struct {
      UINT nCommand;
      COLORREF clr;
    } const kIcons[] = {{strip.nFirst, RGB(0xE0, 0, 0)}, {strip.nSecond, RGB(0, 0, 0xE0)}};
    for (const auto& icon : kIcons) {
      SCOPED_TRACE(icon.nCommand);
      CKTPImageManagerIcon* pIcon = images->GetImage(icon.nCommand, 16);
      ASSERT_NE(pIcon, nullptr);
      CDC dc;
      dc.CreateCompatibleDC(nullptr);
      BITMAPINFO bmi{};
      bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
      bmi.bmiHeader.biWidth = 16;
      // A negative height makes the rows run from the top down, so row y starts at y * 16. At 32
      // bits a pixel the rows need no padding either.
      bmi.bmiHeader.biHeight = -15;
      bmi.bmiHeader.biPlanes = 1;
      bmi.bmiHeader.biBitCount = 32;
      DWORD* pBits = nullptr;
      HBITMAP hBitmap =
          ::CreateDIBSection(dc.m_hDC, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&pBits), nullptr, 0);
      ASSERT_NE(hBitmap, nullptr);
      // The bitmap selected before is kept so it can be put back at the end; GDI does not delete a
      // bitmap while it is selected into a device context.
      HGDIOBJ hOld = ::SelectObject(dc.m_hDC, hBitmap);
      dc.FillSolidRect(0, 0, 16, 15, kPaper);
      pIcon->Draw(&dc, CPoint(0, 0), CSize(16, 15));
      ::GdiFlush();
      // The flush above finishes any batched GDI drawing before the bits are read directly. A
      // pixel here is 0x00RRGGBB, so its bytes are taken apart and rebuilt as a COLORREF:
      // 0x00E00000 becomes RGB(0xE0, 0, 0).
      auto at = [&](int x, int y) {
        const DWORD v = pBits[y * 16 + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
      };
      EXPECT_EQ(at(8, 7), icon.clr);
      EXPECT_EQ(at(0, 0), kPaper);  // the see-through corner
      ::SelectObject(dc.m_hDC, hOld);
      ::DeleteObject(hBitmap);
    }
  }
}

// A site that hands its own control for one id and records both messages.
class CCreatingSite : public CWnd {
 public:
  // A copy of the creation record's fields as they stood when the message arrived. Keeping the
  // pointer would not do, since the handler changes the record afterwards.
  struct Seen {
    UINT nMessage;
    int nID;
    CKTPControl* pControl;
    int nFromToolBar;
    int nIndex;
    CKTPCommandBar* pBar;
    CString strCaption;
    int controlType;
  };
  std::vector<Seen> m_seen;
  int m_nOwnId = 0;
  // Kept so the test can compare it with the control in the bar; this class does not delete it.
  CKTPControl* m_pOwn = nullptr;

  // A top-level window without WS_VISIBLE: it only has to receive messages and is not shown.
  BOOL CreateSite() { return CreateEx(0, AfxRegisterWndClass(0), L"site", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr); }

 protected:
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    if (nMessage != KTP_WM_CONTROLCREATING && nMessage != KTP_WM_CONTROLCREATED)
      return CWnd::WindowProc(nMessage, wParam, lParam);
    auto* cs = reinterpret_cast<KTPCONTROLCREATE*>(lParam);
    // Recorded before the branches below change anything, so the creating message for 3002 is
    // stored with id 3002 and whatever control the bar passed in.
    m_seen.push_back(Seen{nMessage, cs->nID, cs->pControl, cs->nReserved, cs->nIndex, cs->pCommandBar,
                          cs->strCaption, cs->controlType});
    if (nMessage == KTP_WM_CONTROLCREATING && cs->nID == m_nOwnId) {
      m_pOwn = new CKTPControlButton();
      cs->pControl = m_pOwn;
      cs->nID = m_nOwnId + 1;
      // Leaving here matters: the id has just become 3003, which would also match the next branch
      // and give the site's own control the caption style meant for the last item.
      return 1;
    }
    // Changes only the style and supplies no control, so the bar still makes the button itself but
    // with the site's setting.
    if (nMessage == KTP_WM_CONTROLCREATING && cs->nID == 3003) {
      cs->buttonStyle = ktpButtonCaption;
      return 1;
    }
    return 0;
  }
};

TEST(CommandBarSetButtons, OffersEachItemToTheSiteAndReportsTheControlItGot) {
  CCreatingSite site;
  ASSERT_TRUE(site.CreateSite());
  site.m_nOwnId = 3002;
  // Declared after the site, so it is destroyed first and does not outlive the window it was
  // given.
  Held<CTestBar> bar(new CTestBar());
  bar->SetSiteWnd(&site);
  bar->SetTitle(L"Standard");
  // Four items but three controls, since 0 only separates. The site renames 3002 to 3003, so two
  // controls end up with id 3003 and the checks tell them apart by position.
  const UINT kIds[] = {3001, 0, 3002, 3003};
  EXPECT_TRUE(bar->SetButtons(kIds, 4));

  ASSERT_EQ(bar->GetControlCount(), 3);
  EXPECT_EQ(bar->GetControl(1), site.m_pOwn);  // the site's own control, under the id it chose
  EXPECT_EQ(bar->GetControl(1)->GetID(), 3003);
  EXPECT_TRUE(bar->GetControl(1)->GetBeginGroup());
  EXPECT_EQ(bar->GetControl(2)->m_buttonStyle, ktpButtonCaption);

  // Two messages for each of the three controls. They come in pairs, creating then created, so i /
  // 2 is the control and an even i is the creating message.
  ASSERT_EQ(site.m_seen.size(), 6u);
  for (size_t i = 0; i < site.m_seen.size(); ++i) {
    const CCreatingSite::Seen& seen = site.m_seen[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(seen.nMessage, i % 2 == 0 ? KTP_WM_CONTROLCREATING : KTP_WM_CONTROLCREATED);
    EXPECT_EQ(seen.nFromToolBar, TRUE);
    EXPECT_EQ(seen.pBar, bar.get());
    EXPECT_EQ(seen.strCaption, L"Standard");
    EXPECT_EQ(seen.controlType, ktpControlButton);
    // For i = 2 and 3 the control is 1 and the index 2; for i = 4 and 5 the control is 2 and the
    // index 3. Only the first item, ahead of the separator, has the same number in both countings.
    EXPECT_EQ(seen.nIndex, static_cast<int>(i / 2 == 0 ? 0 : i / 2 + 1));  // the item's place, separator counted
    if (seen.nMessage == KTP_WM_CONTROLCREATING) EXPECT_EQ(seen.pControl, nullptr);
    else EXPECT_EQ(seen.pControl, bar->GetControl(static_cast<int>(i / 2)));
  }
  EXPECT_EQ(site.m_seen[3].nID, 3003);  // reported under the id the site chose
}

// Sets the DPI for one block. The reset sits in the destructor so that it also runs when a failed
// ASSERT leaves the test early; otherwise later tests would keep the changed scale.
class DpiScope {
 public:
  explicit DpiScope(int nDpi) { KTPDpiHelper()->Init(nDpi, nDpi, TRUE); }
  ~DpiScope() { KTPDpiHelper()->Init(0, 0, TRUE); }
};

// Tells the test where the expected icon size comes from. Sizes that depend on the machine or the
// paint manager are asked for at run time; the others are written in the case.
enum class Size { Own, Options, Auto, AutoLarge, System, SystemLarge, Twice, OptionsLarge };

struct SizeCase {
  const char* name;
  BOOL bOwner;
  int barType;
  // A size of (0, 0) in these fields or in the options below stands for not set and lets the next
  // source decide.
  CSize szIcons, szButtons;                      // the bar's own fields
  CSize szToolBarOpt, szPopupOpt, szLargeOpt;    // the owner's options
  BOOL bLargeIcons;
  Size icon;
  CSize szExpectedIcon;  // when icon is Own or Options
};

TEST(CommandBarSizes, IconAndButtonSizesFollowTheBarThenTheOwnerThenTheLook) {
  const CSize k0(0, 0);
  // In the last row the bar has its own 30x30 buttons, so the large-icon option is passed over and
  // the 24x22 tool-bar size is expected, not 40x40. In the popup row without a popup size, neither
  // the tool-bar size nor the large-icon option applies.
  const SizeCase kCases[] = {
      {"own icon size", TRUE, ktpBarTypeNormal, CSize(20, 18), k0, CSize(24, 24), k0, k0, FALSE, Size::Own, CSize(20, 18)},
      {"no owner: the system's small icon", FALSE, ktpBarTypeNormal, k0, k0, k0, k0, k0, FALSE, Size::System, k0},
      {"owner without sizes: the look's", TRUE, ktpBarTypeNormal, k0, k0, k0, k0, k0, FALSE, Size::Auto, k0},
      {"owner's tool-bar size", TRUE, ktpBarTypeNormal, k0, k0, CSize(24, 22), k0, k0, FALSE, Size::Options, CSize(24, 22)},
      {"popup: the owner's popup size", TRUE, ktpBarTypePopup, k0, k0, CSize(24, 22), CSize(20, 20), k0, FALSE,
       Size::Options, CSize(20, 20)},
      {"popup without one: the look's", TRUE, ktpBarTypePopup, k0, k0, CSize(24, 22), k0, k0, TRUE, Size::Auto, k0},
      {"large icons: the owner's large size", TRUE, ktpBarTypeNormal, k0, k0, CSize(24, 22), k0, CSize(40, 40), TRUE,
       Size::Options, CSize(40, 40)},
      {"large icons without a size: the look's", TRUE, ktpBarTypeNormal, k0, k0, k0, k0, k0, TRUE, Size::AutoLarge, k0},
      {"large icons, own button size: small", TRUE, ktpBarTypeNormal, k0, CSize(30, 30), CSize(24, 22), k0, CSize(40, 40),
       TRUE, Size::Options, CSize(24, 22)},
  };
  for (int nDpi : {96, 144}) {
    DpiScope dpi(nDpi);
    // 6 * 144 / 96 = 9. Checked first because the expected button sizes below are computed with
    // this same scaling.
    ASSERT_EQ(KTPDpiHelper()->ScaleX(6), nDpi == 144 ? 9 : 6);  // the button's margin grows with the DPI
    for (const SizeCase& c : kCases) {
      SCOPED_TRACE(testing::Message() << c.name << " at " << nDpi);
      // A new owner for each case, so options set for one case cannot leak into the next. It gets
      // them even when the bar is not attached to it, and then they must have no effect.
      Held<CKTPCommandBars> owner(new CKTPCommandBars());
      CKTPCommandBarsOptions* pOptions = owner->GetCommandBarsOptions();
      pOptions->szToolBarIcons = c.szToolBarOpt;
      pOptions->szPopupIcons = c.szPopupOpt;
      pOptions->szLargeIcons = c.szLargeOpt;
      pOptions->bLargeIcons = c.bLargeIcons;
      Held<CTestBar> bar(new CTestBar());
      if (c.bOwner) bar->SetCommandBars(owner.get());
      bar->SetType(c.barType);
      bar->m_szIcons = c.szIcons;
      bar->m_szButtons = c.szButtons;

      CKTPPaintManager* pLook = bar->GetPaintManager();
      const KTP_SYSTEM_METRICS* pMetrics = KTPSystemMetrics();
      ASSERT_NE(pMetrics, nullptr);
      // Sizes set by the bar or the owner are expected unchanged at both DPIs: 20x18 stays 20x18
      // at 144.
      CSize szExpected = c.szExpectedIcon;
      if (c.icon == Size::Auto) szExpected = pLook->GetAutoIconSize(FALSE);
      if (c.icon == Size::AutoLarge) szExpected = pLook->GetAutoIconSize(TRUE);
      if (c.icon == Size::System) szExpected = CSize(pMetrics->m_cxSmallIcon, pMetrics->m_cySmallIcon);
      EXPECT_EQ(bar->GetIconSize(), szExpected);
      // A button size set on the bar is returned as it is, without scaling. Otherwise the margin
      // is added to the icon: 24x22 gives 30x28 at 96 DPI and 33x31 at 144.
      const CSize szButton = c.szButtons != k0 ? c.szButtons
                                               : CSize(szExpected.cx + KTPDpiHelper()->ScaleX(6),
                                                       szExpected.cy + KTPDpiHelper()->ScaleY(6));
      EXPECT_EQ(bar->GetButtonSize(), szButton);
    }
  }
}

TEST(CommandBarSizes, LargeIconSizeAndTextBelowIcons) {
  const KTP_SYSTEM_METRICS* pMetrics = KTPSystemMetrics();
  ASSERT_NE(pMetrics, nullptr);
  const CSize szSmall(pMetrics->m_cxSmallIcon, pMetrics->m_cySmallIcon);
  Held<CKTPCommandBars> owner(new CKTPCommandBars());
  CKTPCommandBarsOptions* pOptions = owner->GetCommandBarsOptions();

  Held<CTestBar> lone(new CTestBar());
  // With neither an owner nor a size of its own, the bar answers the system's full-size icon. Once
  // it has an icon size, twice that is expected instead: 20x18 gives 40x36.
  EXPECT_EQ(lone->GetLargeIconSize(FALSE), CSize(pMetrics->m_cxIcon, pMetrics->m_cyIcon));
  lone->m_szIcons = CSize(20, 18);
  EXPECT_EQ(lone->GetLargeIconSize(FALSE), CSize(40, 36));
  EXPECT_FALSE(lone->IsTextBelowIcons());

  Held<CTestBar> bar(new CTestBar());
  bar->SetCommandBars(owner.get());
  // The argument picks the fallback when no large size is set: TRUE takes the look's large size,
  // FALSE doubles the small icon.
  EXPECT_EQ(bar->GetLargeIconSize(TRUE), bar->GetPaintManager()->GetAutoIconSize(TRUE));
  EXPECT_EQ(bar->GetLargeIconSize(FALSE), CSize(szSmall.cx * 2, szSmall.cy * 2));
  // The settings from here on add up, so the order of the checks matters. The 48x48 option is
  // still set when the last check expects 24x24, which shows the bar's own button size overrides
  // it.
  pOptions->szLargeIcons = CSize(48, 48);
  EXPECT_EQ(bar->GetLargeIconSize(FALSE), CSize(48, 48));
  bar->m_szButtons = CSize(30, 30);
  pOptions->szToolBarIcons = CSize(24, 24);
  EXPECT_EQ(bar->GetLargeIconSize(FALSE), CSize(24, 24));  // a bar with its own button size stays small

  // 0 and 1 are the bar's own word; 2 asks the owner.
  struct {
    // Goes into m_bTextBelow, which takes three values despite its prefix. For 0 and 1 the owner's
    // option is set to the opposite, so a bar that wrongly asked its owner would fail.
    int nBar;
    BOOL bOption;
    BOOL bBelow;
  } const kBelow[] = {{0, TRUE, FALSE}, {1, FALSE, TRUE}, {2, TRUE, TRUE}, {2, FALSE, FALSE}};
  for (const auto& c : kBelow) {
    bar->m_bTextBelow = c.nBar;
    pOptions->bTextBelowIcons = c.bOption;
    EXPECT_EQ(bar->IsTextBelowIcons(), c.bBelow) << c.nBar << " " << c.bOption;
  }
}

TEST(CommandBarSizes, ShownOnlyWithAVisibleNonEmptyWindow) {
  CRecordingSite host;
  // The host has to be visible because Windows counts a child window as visible only when its
  // parents are too.
  ASSERT_TRUE(host.CreateSite(WS_OVERLAPPED | WS_VISIBLE));
  EXPECT_FALSE(CKTPCommandBar::IsCommandBarShown(nullptr));
  Held<CTestBar> bar(new CTestBar());
  EXPECT_FALSE(CKTPCommandBar::IsCommandBarShown(bar.get()));  // no window
  ASSERT_TRUE(bar->CreateChild(&host));
  EXPECT_TRUE(CKTPCommandBar::IsCommandBarShown(bar.get()));
  // No width but still a height and the visible style, so only the empty rectangle can make the
  // answer FALSE.
  bar->MoveWindow(0, 0, 0, 30);
  EXPECT_FALSE(CKTPCommandBar::IsCommandBarShown(bar.get()));
  // The size is restored before hiding, so the next check depends on visibility alone.
  bar->MoveWindow(0, 0, 100, 30);
  bar->ShowWindow(SW_HIDE);
  EXPECT_FALSE(CKTPCommandBar::IsCommandBarShown(bar.get()));
  // The bar's window goes before its host, whose own destruction would otherwise take the child
  // window along.
  bar->DestroyWindow();
  host.DestroyWindow();
}

}  // namespace
