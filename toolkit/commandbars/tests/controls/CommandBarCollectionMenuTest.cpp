// Menu import: one menu built in code, imported into a collection whose
// owner's site watches the items go by, and the controls it yields.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>

#include <cstring>
#include <vector>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"

namespace {

constexpr int kSiteOwnId = 300;  // the site makes this item's control itself

// The owner's site: records the creation messages and answers 0x285E for
// one id with a control of its own, and 0x2861 with a caption of its own.
class RecordingSite : public CWnd {
 public:
  struct Created {
    int nId;
    CKTPControl* pControl;
    int controlType;
  };
  CKTPControl* m_pOwnControl = nullptr;
  std::vector<int> m_creating;
  std::vector<Created> m_created;
  std::vector<CString> m_popupCaptions;
  // Ids whose items the site wants as another kind of control.
  std::map<int, int> m_kinds;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == KTP_WM_CONTROLCREATING) {
      auto* cs = reinterpret_cast<KTPCONTROLCREATE*>(lParam);
      m_creating.push_back(cs->nID);
      if (const auto kind = m_kinds.find(cs->nID); kind != m_kinds.end()) {
        cs->controlType = kind->second;
        return 1;
      }
      if (cs->nID != kSiteOwnId) return 0;
      m_pOwnControl = new CKTPControlButton;
      cs->pControl = m_pOwnControl;
      cs->strCaption = L"Site's own";
      return 1;
    }
    if (message == KTP_WM_CONTROLCREATED) {
      auto* cs = reinterpret_cast<KTPCONTROLCREATE*>(lParam);
      m_created.push_back({cs->nID, cs->pControl, cs->controlType});
      return 0;
    }
    if (message == KTP_WM_CREATEPOPUPBAR) {
      auto* cs = reinterpret_cast<KTPCREATEPOPUPBAR*>(lParam);
      m_popupCaptions.push_back(cs->lpcszCaption);
      if (cs->nID == 57600) cs->lpcszCaption = L"Recent (site)";
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The fixture menu, item by item.
HMENU BuildFixtureMenu() {
  HMENU hMenu = CreatePopupMenu();
  HMENU hSub = CreatePopupMenu();
  AppendMenuW(hSub, MF_STRING, 200, L"Sub A");
  AppendMenuW(hSub, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(hSub, MF_STRING, 201, L"Sub B");

  AppendMenuW(hMenu, MF_STRING, 100, L"&New\tCtrl+N");                 // 0 default
  AppendMenuW(hMenu, MF_SEPARATOR, 0, nullptr);                        // 1
  AppendMenuW(hMenu, MF_STRING | MF_CHECKED, 101, L"&Open");           // 2 group, checked
  AppendMenuW(hMenu, MF_STRING | MF_GRAYED, 102, L"Grayed");           // 3 disabled
  AppendMenuW(hMenu, MF_STRING, 0xFF00, L"Placeholder");               // 4 skipped
  AppendMenuW(hMenu, MF_STRING | MF_MENUBARBREAK, 103, L"Bar break");  // 5 new column, group
  AppendMenuW(hMenu, MF_STRING | MF_MENUBREAK, 104, L"Plain break");   // 6 new column
  AppendMenuW(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), L"&Recent\t57600");  // 7
  AppendMenuW(hMenu, MF_STRING, 0, L"Id zero");                        // 8 not imported, group
  AppendMenuW(hMenu, MF_STRING, 35000, L"Windows");                    // 9
  AppendMenuW(hMenu, MF_STRING, 35002, L"Workspace");                  // 10
  AppendMenuW(hMenu, MF_STRING, 0xE110, L"Recent file");               // 11
  AppendMenuW(hMenu, MF_STRING, 0xE210, L"<<OLE VERBS GO HERE>>");     // 12
  AppendMenuW(hMenu, MF_STRING, 0xE210, L"Not the verbs");             // 13
  AppendMenuW(hMenu, MF_STRING, 0xE800, L"Toolbars");                  // 14
  AppendMenuW(hMenu, MF_STRING | MF_CHECKED | MF_GRAYED, kSiteOwnId, L"Own");  // 15
  SetMenuDefaultItem(hMenu, 0, TRUE);
  // Data of an item lands in the control's tag.
  MENUITEMINFOW info = {sizeof(info)};
  info.fMask = MIIM_DATA;
  info.dwItemData = 0x5150;
  SetMenuItemInfoW(hMenu, 3, TRUE, &info);
  return hMenu;
}

class MenuImport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_site.CreateEx(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    m_owner.SetSite(&m_site);
    m_controls.SetCommandBars(&m_owner);
    m_menu.Attach(BuildFixtureMenu());
  }
  void TearDown() override {
    m_controls.RemoveAll();
    m_site.DestroyWindow();
  }

  RecordingSite m_site;
  CKTPCommandBars m_owner;
  CKTPControls m_controls;
  CMenu m_menu;
};

struct ImportedRow {
  const char* className;
  int nId;
  const wchar_t* caption;
  BOOL bBeginGroup;
  BOOL bWrapRow;
  int nChecked;
  BOOL bEnabled;
  BOOL bDefault;
};

TEST_F(MenuImport, ItemsBecomeControlsByKindWithTheirStates) {
  ASSERT_TRUE(m_controls.LoadMenu(&m_menu));

  const ImportedRow expected[] = {
      {"CKTPControlButton", 100, L"&New", FALSE, FALSE, 0, TRUE, TRUE},
      {"CKTPControlButton", 101, L"&Open", TRUE, FALSE, 1, TRUE, FALSE},
      {"CKTPControlButton", 102, L"Grayed", FALSE, FALSE, 0, FALSE, FALSE},
      {"CKTPControlButton", 103, L"Bar break", TRUE, TRUE, 0, TRUE, FALSE},
      {"CKTPControlButton", 104, L"Plain break", FALSE, TRUE, 0, TRUE, FALSE},
      {"CKTPControlPopup", 57600, L"&Recent", FALSE, FALSE, 0, TRUE, FALSE},
      {"CKTPControlWindowList", 35000, L"Windows", TRUE, FALSE, 0, TRUE, FALSE},
      {"CKTPControlWorkspaceActions", 35002, L"Workspace", FALSE, FALSE, 0, TRUE, FALSE},
      {"CKTPControlRecentFileList", 0xE110, L"Recent file", FALSE, FALSE, 0, TRUE, FALSE},
      {"CKTPControlOleItems", 0xE210, L"<<OLE VERBS GO HERE>>", FALSE, FALSE, 0, TRUE, FALSE},
      {"CKTPControlButton", 0xE210, L"Not the verbs", FALSE, FALSE, 0, TRUE, FALSE},
      {"CKTPControlToolbars", 0xE800, L"Toolbars", FALSE, FALSE, 0, TRUE, FALSE},
      {"CKTPControlButton", kSiteOwnId, L"Site's own", FALSE, FALSE, 1, FALSE, FALSE},
  };
  ASSERT_EQ(m_controls.GetCount(), static_cast<int>(std::size(expected)));
  for (int i = 0; i < m_controls.GetCount(); ++i) {
    SCOPED_TRACE(i);
    CKTPControl* pControl = m_controls.GetAt(i);
    const ImportedRow& row = expected[i];
    EXPECT_STREQ(pControl->GetRuntimeClass()->m_lpszClassName, row.className);
    EXPECT_EQ(pControl->GetID(), row.nId);
    EXPECT_EQ(CString(pControl->m_strCaption), CString(row.caption));
    EXPECT_EQ(pControl->GetBeginGroup(), row.bBeginGroup);
    EXPECT_EQ((pControl->GetFlags() & ktpFlagWrapRow) != 0, row.bWrapRow != FALSE);
    EXPECT_EQ(pControl->m_bChecked, row.nChecked);
    EXPECT_EQ(pControl->m_bEnabled, row.bEnabled);
    EXPECT_EQ(pControl->IsDefaultItem(), row.bDefault);
    EXPECT_EQ(pControl->GetIndex(), i);
    EXPECT_EQ(pControl->GetControls(), &m_controls);
  }
  EXPECT_EQ(m_controls.GetAt(2)->GetTag(), static_cast<DWORD_PTR>(0x5150));
  EXPECT_EQ(m_controls.GetAt(5)->GetType(), ktpControlPopup);
}

TEST_F(MenuImport, TheSubmenuFillsThePopupBarTitledByTheSite) {
  ASSERT_TRUE(m_controls.LoadMenu(&m_menu));
  auto* pPopup = DYNAMIC_DOWNCAST(CKTPControlPopup, m_controls.GetAt(5));
  ASSERT_NE(pPopup, nullptr);
  auto* pBar = DYNAMIC_DOWNCAST(CKTPPopupBar, pPopup->GetCommandBar());
  ASSERT_NE(pBar, nullptr);
  // The site was offered the caption without its mnemonic and replaced it.
  ASSERT_EQ(m_site.m_popupCaptions.size(), 1u);
  EXPECT_EQ(m_site.m_popupCaptions[0], CString(L"Recent"));
  EXPECT_EQ(pBar->GetTitle(), CString(L"Recent (site)"));
  EXPECT_EQ(pBar->GetCommandBars(), &m_owner);
  EXPECT_EQ(pBar->GetControlPopup(), pPopup);
  // The separator of the submenu starts a group there too.
  CKTPControls* pSub = pBar->GetControls();
  ASSERT_EQ(pSub->GetCount(), 2);
  EXPECT_EQ(pSub->GetAt(0)->GetID(), 200);
  EXPECT_EQ(pSub->GetAt(1)->GetID(), 201);
  EXPECT_TRUE(pSub->GetAt(1)->GetBeginGroup());
  EXPECT_EQ(pSub->GetAt(1)->GetParent(), pBar);
}

TEST_F(MenuImport, TheSiteSeesEveryControlAndMayMakeItsOwn) {
  ASSERT_TRUE(m_controls.LoadMenu(&m_menu));
  CKTPControl* pOwn = m_controls.FindControl(kSiteOwnId);
  ASSERT_NE(pOwn, nullptr);
  EXPECT_EQ(pOwn, m_site.m_pOwnControl);
  // Every imported control (the submenu's two as well) is reported once,
  // the site's own among them, in import order.
  ASSERT_EQ(m_site.m_created.size(), m_site.m_creating.size());
  EXPECT_EQ(m_site.m_created.size(), static_cast<size_t>(m_controls.GetCount() + 2));
  const auto& last = m_site.m_created.back();
  EXPECT_EQ(last.pControl, pOwn);
  EXPECT_EQ(last.nId, kSiteOwnId);
  EXPECT_EQ(last.controlType, ktpControlButton);
  // 0xFF00 never reaches the site; the popup is offered with its own id.
  for (int nId : m_site.m_creating) EXPECT_NE(nId, 0xFF00);
  EXPECT_NE(std::find(m_site.m_creating.begin(), m_site.m_creating.end(), 57600), m_site.m_creating.end());
}

TEST_F(MenuImport, StatesOfControlsWithActionsComeFromTheActions) {
  m_owner.EnableActions();
  ASSERT_TRUE(m_controls.LoadMenu(&m_menu));
  CKTPControl* pOpen = m_controls.FindControl(101);
  CKTPControl* pGrayed = m_controls.FindControl(102);
  ASSERT_NE(pOpen->GetAction(), nullptr);
  ASSERT_NE(pGrayed->GetAction(), nullptr);
  // Neither the check mark nor the grey of the items was copied.
  EXPECT_FALSE(pOpen->GetChecked());
  EXPECT_TRUE(pGrayed->GetEnabled());
  // An action without a caption took the item's.
  EXPECT_EQ(pOpen->GetAction()->GetCaption(), CString(L"&Open"));
}

// The site may turn an item into any kind of control; each kind is made by
// its own class. The custom control (7) is the site's own to make, so a
// custom item, like an unknown kind, makes none. Texts are read whole.
TEST_F(MenuImport, TheSiteMayAskForAnyKindOfControl) {
  const struct {
    int nKind;
    const char* className;  // null: no control
  } kinds[] = {
      {ktpControlComboBox, "CKTPControlComboBox"}, {ktpControlEdit, "CKTPControlEdit"},
      {ktpControlCustom, nullptr},                 {ktpControlLabel, "CKTPControlLabel"},
      {ktpControlCheckBox, "CKTPControlCheckBox"}, {ktpControlGallery, "CKTPControlGallery"},
      {ktpControlRadioButton, "CKTPControlRadioButton"}, {12, nullptr},
  };
  const CString strLong = CString(L'x', 300) + L"end";
  CMenu menu;
  menu.Attach(CreatePopupMenu());
  for (int i = 0; i < static_cast<int>(std::size(kinds)); ++i) {
    AppendMenuW(menu.m_hMenu, MF_STRING, 400 + i, i == 1 ? static_cast<LPCWSTR>(strLong) : L"&Field");
    m_site.m_kinds[400 + i] = kinds[i].nKind;
  }
  ASSERT_TRUE(m_controls.LoadMenu(&menu));

  int nControl = 0;
  for (int i = 0; i < static_cast<int>(std::size(kinds)); ++i) {
    SCOPED_TRACE(kinds[i].nKind);
    CKTPControl* pControl = m_controls.FindControl(400 + i);
    if (!kinds[i].className) {
      EXPECT_EQ(pControl, nullptr);
      continue;
    }
    ASSERT_NE(pControl, nullptr);
    EXPECT_EQ(pControl->GetIndex(), nControl++);
    EXPECT_STREQ(pControl->GetRuntimeClass()->m_lpszClassName, kinds[i].className);
    EXPECT_EQ(pControl->GetType(), kinds[i].nKind);
    EXPECT_EQ(CString(pControl->m_strCaption), i == 1 ? strLong : CString(L"&Field"));
    EXPECT_EQ(pControl->GetControls(), &m_controls);
  }
  EXPECT_EQ(m_controls.GetCount(), nControl);
  // The combo box's drop-down belongs to the owner as the other popups do.
  CKTPCommandBar* pDropDown = m_controls.FindControl(400)->GetCommandBar();
  if (pDropDown) {
    EXPECT_EQ(pDropDown->GetCommandBars(), &m_owner);
  }
}

// An item's text is read whole at every length, with and without a site
// that sees the caption go by: the caption before the TAB, the shortcut
// after it (the lengths about the import's own buffer of 128 included).
TEST_F(MenuImport, TextsComeWholeAtEveryLength) {
  const int lengths[] = {0, 1, 120, 126, 127, 128, 129, 300};
  CMenu menu;
  menu.Attach(CreatePopupMenu());
  std::vector<CString> captions;
  for (int i = 0; i < static_cast<int>(std::size(lengths)); ++i) {
    // The caption's length counts the shortcut: either part may cross.
    const CString strCaption = CString(L'a' + i % 26, std::max(lengths[i] - 7, 1)).Left(lengths[i]);
    const CString strText = lengths[i] >= 7 ? strCaption + L"\tCtrl+Q" : strCaption;
    captions.push_back(strCaption);
    AppendMenuW(menu.m_hMenu, MF_STRING, 500 + i, strText);
  }
  for (const bool bSite : {true, false}) {
    SCOPED_TRACE(bSite ? "with a site" : "without one");
    CKTPControls controls;
    if (bSite) controls.SetCommandBars(&m_owner);
    ASSERT_TRUE(controls.LoadMenu(&menu));
    ASSERT_EQ(controls.GetCount(), static_cast<int>(std::size(lengths)));
    for (int i = 0; i < controls.GetCount(); ++i) {
      SCOPED_TRACE(lengths[i]);
      CKTPControl* pControl = controls.GetAt(i);
      EXPECT_EQ(pControl->GetID(), 500 + i);
      EXPECT_EQ(CString(pControl->m_strCaption), captions[i]);
      EXPECT_EQ(pControl->GetShortcutText(), lengths[i] >= 7 ? CString(L"Ctrl+Q") : CString());
    }
    controls.RemoveAll();
  }
  EXPECT_FALSE(m_site.m_created.empty());
}

TEST_F(MenuImport, RefusesWhatIsNotAMenu) {
  CMenu notAMenu;
  notAMenu.m_hMenu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(0x7654));
  EXPECT_FALSE(m_controls.LoadMenu(nullptr));
  EXPECT_FALSE(m_controls.LoadMenu(&notAMenu));
  notAMenu.m_hMenu = nullptr;
  EXPECT_EQ(m_controls.GetCount(), 0);
}

TEST_F(MenuImport, TheBarEmptiesItselfFirstWhenAsked) {
  CKTPCommandBar* pBar = new CKTPCommandBar;
  pBar->SetCommandBars(&m_owner);
  pBar->GetControls()->Add(ktpControlButton, 1);
  ASSERT_TRUE(pBar->LoadMenu(&m_menu, FALSE));
  EXPECT_EQ(pBar->GetControlCount(), 14);
  ASSERT_TRUE(pBar->LoadMenu(&m_menu, TRUE));
  EXPECT_EQ(pBar->GetControlCount(), 13);
  EXPECT_EQ(pBar->GetControl(0)->GetParent(), pBar);
  EXPECT_FALSE(pBar->LoadMenu(nullptr));
  pBar->InternalRelease();
}

}  // namespace
