// The skins the programs carry, on real controls, with the redirection of
// the system functions installed as the programs install it: what a user
// reads and sees of them in every skin.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "tests/testkit/Contrast.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/redirect/KTPSkinManagerApiHook.h"
#include "toolkit/skin/manager/KTPSkinManagerClass.h"
#include "toolkit/skin/tests/SkinTestCanvas.h"
#include "toolkit/skin/tests/SkinTestFiles.h"

namespace {

const wchar_t kParentClass[] = L"KtpProductSkinParent";

void RegisterParentClass() { skintest::RegisterTestClass(kParentClass, &DefWindowProcW, COLOR_BTNFACE); }

using testkit::ContrastRatio;

int Distance(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
         std::abs(GetBValue(a) - GetBValue(b));
}

// A control's client area as it prints itself.
struct Printed {
  explicit Printed(HWND hWnd) : canvas(Width(hWnd), Height(hWnd)) {
    SendMessageW(hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.DC()->m_hDC), PRF_CLIENT | PRF_ERASEBKGND);
  }
  static int Width(HWND hWnd) {
    RECT rc;
    GetClientRect(hWnd, &rc);
    return rc.right;
  }
  static int Height(HWND hWnd) {
    RECT rc;
    GetClientRect(hWnd, &rc);
    return rc.bottom;
  }
  // The item's box (its corner) and its text (the pixel most unlike the box).
  void BoxAndInk(const RECT& rc, COLORREF& clrBox, COLORREF& clrInk) const {
    clrBox = canvas.At(rc.left + 1, rc.top + 1);
    clrInk = clrBox;
    for (int y = rc.top + 1; y < rc.bottom - 1; ++y)
      for (int x = rc.left + 1; x < rc.right - 1; ++x)
        if (Distance(canvas.At(x, y), clrBox) > Distance(clrInk, clrBox)) clrInk = canvas.At(x, y);
  }
  skintest::Canvas canvas;
};

// Loads one of the programs' skins from this program's resources with the
// programs' apply options, so that the system functions that the control
// library calls are answered from the skin; a shown parent for controls.
class ProductSkinControls : public ::testing::TestWithParam<const wchar_t*> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(CKTPSkinManagerLegacyApiHook::IsInstalled()) << "a previous test left hooks installed";
    RegisterParentClass();
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    m_pManager = std::make_unique<CKTPSkinManager>();
    m_pManager->SetApplyOptions(ktpSkinApplyMetrics | ktpSkinApplyFrame | ktpSkinApplyColors | ktpSkinApplyMenus);
    ASSERT_TRUE(m_pManager->LoadSkin(skintest::OwnPath().c_str(), (std::wstring(GetParam()) + L".ini").c_str()));
    m_hParent = CreateWindowExW(0, kParentClass, L"skin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 520, 320,
                                nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_hParent, nullptr);
  }
  void TearDown() override {
    if (m_hParent) DestroyWindow(m_hParent);
    if (m_pManager) {
      m_pManager->LoadSkin(nullptr, nullptr);
      m_pManager->RemoveAll(TRUE);
      m_pManager.reset();
    }
  }
  HWND Create(LPCWSTR lpszClass, DWORD dwStyle, int x, int y, int cx, int cy) {
    return CreateWindowExW(WS_EX_CLIENTEDGE, lpszClass, L"", WS_CHILD | WS_VISIBLE | dwStyle, x, y, cx, cy, m_hParent,
                           nullptr, nullptr, nullptr);
  }
  // A report list of two items, the second selected; its label rectangle.
  HWND CreateList(RECT& rcSelected) {
    const HWND hList = Create(WC_LISTVIEWW, LVS_REPORT | LVS_SHOWSELALWAYS, 240, 10, 250, 160);
    LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH, LVCFMT_LEFT, 200, const_cast<LPWSTR>(L"Name")};
    ListView_InsertColumn(hList, 0, &column);
    for (const wchar_t* text : {L"Document 1.txt", L"Document 2.txt"}) {
      LVITEMW item{LVIF_TEXT, ListView_GetItemCount(hList), 0, 0, 0, const_cast<LPWSTR>(text)};
      ListView_InsertItem(hList, &item);
    }
    ListView_SetItemState(hList, 1, LVIS_SELECTED, LVIS_SELECTED);
    rcSelected = {LVIR_LABEL, 0, 0, 0};
    SendMessageW(hList, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rcSelected));
    return hList;
  }

  std::unique_ptr<CKTPSkinManager> m_pManager;
  HWND m_hParent = nullptr;
};

// A selection kept while another window has the focus is drawn with the
// colours the control library keeps for it; they must come from the skin,
// not from the system under it, or a dark skin writes its light text on
// the system's light face.
TEST_P(ProductSkinControls, SelectionsWithoutTheFocusStayReadable) {
  const HWND hTree = Create(WC_TREEVIEWW, TVS_HASLINES | TVS_HASBUTTONS | TVS_SHOWSELALWAYS, 10, 10, 220, 160);
  ASSERT_NE(hTree, nullptr);
  TVINSERTSTRUCTW insert{TVI_ROOT, TVI_LAST};
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<LPWSTR>(L"Program Files");
  TreeView_InsertItem(hTree, &insert);
  insert.item.pszText = const_cast<LPWSTR>(L"resources and skins");
  const HTREEITEM hSelected = TreeView_InsertItem(hTree, &insert);
  TreeView_SelectItem(hTree, hSelected);

  RECT rcListItem{};
  const HWND hList = CreateList(rcListItem);
  ASSERT_NE(hList, nullptr);

  SetFocus(m_hParent);
  ASSERT_NE(GetFocus(), hTree);
  ASSERT_NE(GetFocus(), hList);

  struct Item {
    const char* lpszName;
    HWND hWnd;
    RECT rc;
  };
  Item items[] = {{"tree", hTree, {}}, {"list view", hList, rcListItem}};
  // The item goes in where the rectangle comes out.
  std::memcpy(&items[0].rc, &hSelected, sizeof(hSelected));
  ASSERT_TRUE(SendMessageW(hTree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&items[0].rc)));
  ASSERT_GT(rcListItem.right, rcListItem.left);
  for (const Item& item : items) {
    SCOPED_TRACE(item.lpszName);
    const Printed printed(item.hWnd);
    COLORREF clrBox = 0;
    COLORREF clrInk = 0;
    printed.BoxAndInk(item.rc, clrBox, clrInk);
    EXPECT_GE(ContrastRatio(clrBox, clrInk), 4.5) << std::hex << "box " << clrBox << ", text " << clrInk;
    // Still marked as selected: the box is not the control's background.
    EXPECT_NE(clrBox, printed.canvas.At(printed.canvas.Width() - 3, printed.canvas.Height() - 3));
  }
}

// Once the skin has gone, lists made afterwards draw their selections in the
// system's colours again, also when no list was there to see it go.
TEST_P(ProductSkinControls, ListsMadeAfterTheSkinWentUseTheSystemsColours) {
  RECT rcItem{};
  DestroyWindow(CreateList(rcItem));
  m_pManager->LoadSkin(nullptr, nullptr);
  const HWND hList = CreateList(rcItem);
  ASSERT_NE(hList, nullptr);
  // What is posted to the new list arrives before it would paint.
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  SetFocus(m_hParent);
  ASSERT_NE(GetFocus(), hList);
  COLORREF clrBox = 0;
  COLORREF clrInk = 0;
  Printed(hList).BoxAndInk(rcItem, clrBox, clrInk);
  EXPECT_EQ(clrBox, GetSysColor(COLOR_BTNFACE));
}

// The arrows of a spin keep their size however wide or tall the spin is;
// only their plate stretches.
TEST_P(ProductSkinControls, SpinArrowsKeepTheirSizeOnLargeSpins) {
  CKTPSkinManagerClass* pSpin = m_pManager->GetSkinClass(nullptr, L"SPIN");
  ASSERT_NE(pSpin, nullptr);
  // The extent of what differs from the plate inside its margins.
  auto arrowSize = [pSpin](int nPart, int cx, int cy) {
    skintest::Canvas canvas(cx, cy);
    const RECT rc{0, 0, cx, cy};
    pSpin->DrawThemeBackground(canvas.DC(), nPart, 1, &rc);
    const COLORREF clrPlate = canvas.At(4, 4);
    RECT ink{cx, cy, 0, 0};
    for (int y = 3; y < cy - 3; ++y)
      for (int x = 3; x < cx - 3; ++x)
        if (Distance(canvas.At(x, y), clrPlate) > 24) {
          ink.left = std::min<LONG>(ink.left, x);
          ink.top = std::min<LONG>(ink.top, y);
          ink.right = std::max<LONG>(ink.right, x + 1);
          ink.bottom = std::max<LONG>(ink.bottom, y + 1);
        }
    return SIZE{std::max<LONG>(0, ink.right - ink.left), std::max<LONG>(0, ink.bottom - ink.top)};
  };
  for (int nPart = 1; nPart <= 4; ++nPart) {
    SCOPED_TRACE(testing::Message() << "part " << nPart);
    const SIZE small = arrowSize(nPart, 20, 22);
    const SIZE large = arrowSize(nPart, 48, 60);
    EXPECT_GT(small.cx, 0);
    EXPECT_GT(small.cy, 0);
    EXPECT_EQ(large.cx, small.cx);
    EXPECT_EQ(large.cy, small.cy);
  }
}

INSTANTIATE_TEST_SUITE_P(EverySkin, ProductSkinControls,
                         ::testing::Values(L"RudovaKESTRO", L"RudovaMORAV", L"RudovaGLENTRACK", L"RudovaTYPE1"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) {
                           const std::wstring name(info.param);
                           return std::string(name.begin(), name.end());
                         });

}  // namespace
