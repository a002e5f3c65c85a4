// The window list over an MDI tab client: every client's visible tabs, in
// order through the workspaces and the nested clients, numbered and
// identified by their windows, the tab selected in the foreground frame's
// client checked. Which client is the foreground one is read from the
// activation, so the program runs alone on the display.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "toolkit/commandbars/controls/lists/KTPControlWindowList.h"
#include "CommandBarListsKit.h"

using lists_test::Item;
using lists_test::ItemsBehind;
using lists_test::TabHost;

namespace {

int IdOf(HWND hWnd) { return static_cast<int>(reinterpret_cast<INT_PTR>(hWnd)); }

TEST(CommandBarListsTabClient, WindowListShowsTheVisibleTabsOfEveryClient) {
  TabHost tabs({3, 1}, 0);
  CKTPTabClientWnd::CWorkspace* pFirst = tabs.client.GetWorkspace(0);
  pFirst->GetItem(1)->SetVisible(FALSE);  // a hidden tab: no item, no number
  pFirst->SetSelectedItem(pFirst->GetItem(2));

  CKTPTabClientWnd nested;
  HWND hNested = tabs.host.AddChild(L"Nested & more");
  nested.AddWorkspace()->AddChild(hNested, L"Nested & more");
  tabs.client.AddNestedClient(&nested);

  ::SetForegroundWindow(tabs.host.m_hFrame);
  commandbar_test::PumpMessages();
  ASSERT_EQ(::GetForegroundWindow(), tabs.host.m_hFrame);
  EXPECT_EQ(tabs.client.GetForegroundActiveChild(), pFirst->GetItem(2)->GetHandle());

  auto* pList = new CKTPControlWindowList;
  tabs.host.MakeMenu(pList, 35000);
  pList->OnCalcDynamicSize(0);
  const std::vector<Item> expected = {
      {IdOf(pFirst->GetItem(0)->GetHandle()), L"&1 W0-0", 0},
      {IdOf(pFirst->GetItem(2)->GetHandle()), L"&2 W0-2", 1},
      {IdOf(tabs.client.GetWorkspace(1)->GetItem(0)->GetHandle()), L"&3 W1-0", 0},
      {IdOf(hNested), L"&4 Nested && more", 0},
  };
  EXPECT_EQ(ItemsBehind(pList), expected);

  // The frame in the background: nothing is checked.
  HWND hOther = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 700, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
  ::SetForegroundWindow(hOther);
  commandbar_test::PumpMessages();
  EXPECT_EQ(::GetForegroundWindow(), hOther);
  EXPECT_EQ(tabs.client.GetForegroundActiveChild(), nullptr);
  pList->OnCalcDynamicSize(0);
  EXPECT_EQ(ItemsBehind(pList).size(), expected.size());
  for (const Item& item : ItemsBehind(pList)) EXPECT_EQ(item.nChecked, 0) << item;
  ::DestroyWindow(hOther);
  tabs.client.Detach();
}

}  // namespace
