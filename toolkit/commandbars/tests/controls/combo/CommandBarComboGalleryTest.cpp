// The gallery combo's drop-down: the list operations answered by its
// gallery, and Down and Up moving one item from the selection before the
// key, also in a gallery of several columns.
#include <gtest/gtest.h>

#include <windows.h>

#include "toolkit/commandbars/controls/gallery/KTPControlGallery.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGalleryItems.h"
#include "CommandBarComboKit.h"

using combo_test::Host;

namespace {

constexpr int kGalleryId = 610;

// A gallery combo with an edit field: its drop-down holds one gallery of
// the captions, nColumns items to a row.
struct GalleryComboHost : Host {
  GalleryComboHost(int nColumns) : Host(TRUE, {}) {
    CKTPControlGalleryItems* pItems = CKTPControlGalleryItems::CreateItems(owner.get(), kGalleryId);
    for (LPCWSTR caption : {L"Red", L"Green", L"Blue", L"Black", L"White"}) pItems->AddItem(caption, 1);
    pItems->SetItemSize(CSize(40, 20));
    auto* pDropDown = new CKTPControlComboBoxGalleryPopupBar();
    pDropDown->SetCommandBars(owner.get());
    gallery = static_cast<CKTPControlGallery*>(pDropDown->GetControls()->Add(ktpControlGallery, kGalleryId));
    gallery->SetWidth(40 * nColumns);
    combo->SetCommandBar(pDropDown);
    pDropDown->InternalRelease();
  }
  CKTPControlGallery* gallery = nullptr;
};

}  // namespace

TEST(ComboGallery, ListOperationsAnsweredByGallery) {
  GalleryComboHost host(1);
  auto* pDropDown = host.combo->GetDropDownBar();
  ASSERT_NE(pDropDown, nullptr);
  EXPECT_TRUE(host.combo->HasList());
  EXPECT_EQ(host.combo->GetListBar(), nullptr);
  EXPECT_EQ(host.combo->GetCount(), 5);
  EXPECT_EQ(pDropDown->FindString(0, L"bl"), 2) << "from the entry after the start, ignoring case";
  EXPECT_EQ(pDropDown->FindString(2, L"bl"), 3);
  EXPECT_EQ(pDropDown->FindStringExact(0, L"WHITE"), 4);
  EXPECT_EQ(pDropDown->FindStringExact(0, L"Whit"), -1);
  host.combo->SetCurSel(3);
  EXPECT_EQ(host.gallery->GetSelectedItem(), 3);
  EXPECT_EQ(CString(host.combo->GetEditText()), CString(L"Black"));
}

TEST(ComboGallery, DownAndUpMoveOneItem) {
  for (int nColumns : {1, 3}) {
    GalleryComboHost host(nColumns);
    host.combo->SetCurSel(1);
    host.combo->SetFocused(TRUE);
    ASSERT_EQ(::GetFocus(), host.Edit());
    const struct {
      UINT nKey;
      int nSelection;
    } steps[] = {{VK_DOWN, 2}, {VK_DOWN, 3}, {VK_DOWN, 4}, {VK_DOWN, 4}, {VK_UP, 3}, {VK_UP, 2}, {VK_UP, 1}, {VK_UP, 0}};
    for (const auto& step : steps) {
      host.Key(step.nKey);
      EXPECT_EQ(host.combo->GetCurSel(), step.nSelection) << nColumns << " columns";
    }
    EXPECT_EQ(CString(host.combo->GetEditText()), CString(L"Red"));
  }
}
