// The ribbon bar's saved state: round trips at the schema boundaries of its
// keys (Minimized from 19, Customizable from 24), the system button's
// section, and a corpus of damaged copies of a saved ribbon (every
// truncation, every byte overwritten, every schema from 0 to 60): each load
// either succeeds or throws CArchiveException, and a failed one leaves the
// ribbon, and the owner's actions and icons, as they were. A ribbon dressed
// as a user leaves it goes through the command bars' saved layout into its
// frame and back: the same ribbon, every popup with its menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/persistence/KTPCommandBarList.h"
#include "toolkit/commandbars/persistence/KTPCommandBarsLayout.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/persistence/KTPPropExchangeArchive.h"
#include "toolkit/ribbon/appmenu/KTPRibbonSystemButton.h"
#include "toolkit/ribbon/appmenu/KTPRibbonSystemPopupBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/tabs/KTPRibbonGroups.h"
#include "toolkit/ribbon/tests/RibbonBarTestKit.h"

using ribbon_bar_test::RibbonBarFixture;

namespace {

using Bytes = std::vector<BYTE>;

class CSchemaArchiveExchange : public CKTPPropExchangeArchive {
 public:
  CSchemaArchiveExchange(CArchive& ar, int nSchema) : CKTPPropExchangeArchive(ar) { m_nSchema = nSchema; }
};

// What a memory file holds, taken from it.
Bytes BytesOfFile(CMemFile& file) {
  const size_t n = static_cast<size_t>(file.GetLength());
  BYTE* p = file.Detach();
  Bytes bytes(p, p + n);
  std::free(p);
  return bytes;
}

Bytes SaveRibbon(CKTPRibbonBar* pRibbon, int nSchema) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    CSchemaArchiveExchange px(ar, nSchema);
    pRibbon->DoPropExchange(&px);
    ar.Close();
  }
  return BytesOfFile(file);
}

// Loads and reports how it went: "" when it succeeded, "archive" for a
// CArchiveException, "other" for anything else.
std::string LoadRibbon(CKTPRibbonBar* pRibbon, const Bytes& bytes, int nSchema) {
  Bytes copy(bytes);
  BYTE dummy = 0;
  CMemFile file(copy.empty() ? &dummy : copy.data(), static_cast<UINT>(copy.size()));
  CArchive ar(&file, CArchive::load);
  try {
    CSchemaArchiveExchange px(ar, nSchema);
    pRibbon->DoPropExchange(&px);
  } catch (CArchiveException* e) {
    e->Delete();
    return "archive";
  } catch (CException* e) {
    e->Delete();
    return "other";
  } catch (...) {
    return "other";
  }
  return "";
}

// What a load may change, written out.
std::wstring RibbonState(CKTPRibbonBar* pRibbon) {
  std::wstring s;
  s += pRibbon->IsQuickAccessBelowRibbon() ? L"below;" : L"above;";
  s += pRibbon->IsRibbonMinimized() ? L"min;" : L"full;";
  s += pRibbon->IsCustomizable() ? L"cust;" : L"fixed;";
  for (int i = 0; i < pRibbon->GetTabCount(); ++i) s += std::wstring(L"tab:") + static_cast<LPCWSTR>(pRibbon->GetTab(i)->GetCaption()) + L";";
  CKTPRibbonQuickAccessControls* pQuick = pRibbon->GetQuickAccessControls();
  for (int i = 0; i < pQuick->GetCount(); ++i) s += L"qa:" + std::to_wstring(pQuick->GetAt(i)->GetID()) + L";";
  s += L"controls:" + std::to_wstring(pRibbon->GetControls()->GetCount());
  return s;
}

class RibbonBarPersist : public RibbonBarFixture {
 protected:
  // A windowless ribbon of the same command bars.
  CKTPRibbonBar* NewRibbon() {
    auto* pRibbon = new CKTPRibbonBar();
    pRibbon->SetCommandBars(m_owner.get());
    m_made.push_back(pRibbon);
    return pRibbon;
  }
  void TearDown() override {
    for (CKTPRibbonBar* pRibbon : m_made) {
      pRibbon->SetCommandBars(nullptr);
      pRibbon->InternalRelease();
    }
    RibbonBarFixture::TearDown();
  }
  // The fixture's ribbon, saved with its tabs and two quick-access buttons.
  void Dress(CKTPRibbonBar* pRibbon, BOOL bCustomizable) {
    pRibbon->m_bCustomizable = bCustomizable;
    pRibbon->m_bShowQuickAccessBelow = TRUE;
    pRibbon->m_bMinimized = TRUE;
    auto* pQuick = pRibbon->GetQuickAccessControls();
    pQuick->Add(new CKTPControlButton(), 601);
    pQuick->Add(new CKTPControlButton(), 602);
  }
  std::vector<CKTPRibbonBar*> m_made;
};

// A keyed form held in memory (as a registry or XML form keeps values by
// name): any schema can be written and read back, which the archive form,
// whose class records carry the current schema, cannot do. It keeps numbers,
// flags and classes only (texts read back empty: the tabs' captions are the
// archive round trip's to check).
class CKeyedExchange : public CKTPPropExchange {
 public:
  using Store = std::map<std::wstring, long>;
  CKeyedExchange(Store* pStore, std::wstring strPrefix, BOOL bLoading, int nSchema)
      : m_pStore(pStore), m_strPrefix(std::move(strPrefix)) {
    m_bLoading = bLoading;
    m_nSchema = nSchema;
  }
  BOOL ExchangeProp(LPCWSTR pszPropName, VARTYPE vtProp, void* pvProp, const void* pvDefault) override {
    if (vtProp != VT_BOOL && vtProp != VT_I4) return TRUE;
    const std::wstring strKey = m_strPrefix + pszPropName;
    if (m_strPrefix.empty()) m_keys.push_back(pszPropName);
    long* pValue = static_cast<long*>(pvProp);
    if (!m_bLoading) {
      (*m_pStore)[strKey] = *pValue;
      return TRUE;
    }
    auto it = m_pStore->find(strKey);
    *pValue = it != m_pStore->end() ? it->second : (pvDefault ? *static_cast<const long*>(pvDefault) : 0);
    return TRUE;
  }
  BOOL ExchangeObjectInstance(CObject** ppObject, CRuntimeClass* pExpectedClass) override {
    const std::wstring strKey = m_strPrefix + L"#class";
    if (!m_bLoading) {
      (*m_pStore)[strKey] = static_cast<long>(ClassIndex((*ppObject)->GetRuntimeClass()));
      return TRUE;
    }
    auto it = m_pStore->find(strKey);
    if (it == m_pStore->end()) return FALSE;
    CRuntimeClass* pClass = Classes()[static_cast<size_t>(it->second)];
    if (!pClass->IsDerivedFrom(pExpectedClass)) return FALSE;
    *ppObject = pClass->CreateObject();
    return *ppObject != nullptr;
  }
  CKTPPropExchange* GetSection(LPCWSTR pszSection) override {
    if (m_strPrefix.empty()) m_keys.push_back(std::wstring(L"[") + pszSection + L"]");
    auto* pSection = new CKeyedExchange(m_pStore, m_strPrefix + pszSection + L"/", m_bLoading, m_nSchema);
    InitSection(pSection);
    return pSection;
  }
  std::vector<std::wstring> m_keys;  // the top level's, in order

 private:
  static std::vector<CRuntimeClass*>& Classes() {
    static std::vector<CRuntimeClass*> classes;
    return classes;
  }
  static size_t ClassIndex(CRuntimeClass* pClass) {
    auto& classes = Classes();
    for (size_t i = 0; i < classes.size(); ++i)
      if (classes[i] == pClass) return i;
    classes.push_back(pClass);
    return classes.size() - 1;
  }
  Store* m_pStore;
  std::wstring m_strPrefix;
};

TEST_F(RibbonBarPersist, KeysAndTheirSchemaBoundaries) {
  struct Row {
    int nSchema;
    BOOL bSourceCustomizable, bTargetCustomizable;
    const wchar_t* keys;
    const wchar_t* expected;
  } const rows[] = {
      // Up to 18 the minimised state stays the target's; up to 23 so does Customizable.
      {18, FALSE, FALSE, L"ShowQuickAccessBelow [QuickAccessControls] ", L"below;full;fixed;qa:601;qa:602;"},
      {19, FALSE, FALSE, L"ShowQuickAccessBelow Minimized [QuickAccessControls] ", L"below;min;fixed;qa:601;qa:602;"},
      {23, TRUE, TRUE, nullptr, L"below;min;cust;tab:;tab:;tab:;qa:601;qa:602;"},
      {23, TRUE, FALSE, nullptr, L"below;min;fixed;qa:601;qa:602;"},
      {24, FALSE, TRUE, L"ShowQuickAccessBelow Minimized Customizable [QuickAccessControls] ",
       L"below;min;fixed;qa:601;qa:602;"},
      {24, TRUE, FALSE, nullptr, L"below;min;cust;tab:;tab:;tab:;qa:601;qa:602;"},
      {41, TRUE, FALSE, nullptr, L"below;min;cust;tab:;tab:;tab:;qa:601;qa:602;"},
      {42, TRUE, FALSE, nullptr, L"below;min;cust;tab:;tab:;tab:;qa:601;qa:602;"},
  };
  m_pRibbon->m_bCustomizable = TRUE;  // tabs are copied from a customizable bar only
  for (const Row& row : rows) {
    SCOPED_TRACE(row.nSchema);
    CKTPRibbonBar* pSource = NewRibbon();
    pSource->Copy(m_pRibbon);
    Dress(pSource, row.bSourceCustomizable);
    CKeyedExchange::Store store;
    CKeyedExchange save(&store, std::wstring(), FALSE, row.nSchema);
    pSource->DoPropExchange(&save);
    if (row.keys) {
      std::wstring keys;
      for (const std::wstring& key : save.m_keys) keys += key + L" ";
      EXPECT_EQ(keys, row.keys);
    }

    CKTPRibbonBar* pTarget = NewRibbon();
    pTarget->m_bCustomizable = row.bTargetCustomizable;
    CKeyedExchange load(&store, std::wstring(), TRUE, row.nSchema);
    try {
      pTarget->DoPropExchange(&load);
    } catch (CException* e) {
      e->Delete();
      ADD_FAILURE() << "load threw";
    }
    std::wstring state = RibbonState(pTarget);
    state = state.substr(0, state.rfind(L"controls:"));
    EXPECT_EQ(state, row.expected);
    if (pTarget->GetQuickAccessControls()->GetCount() > 0) {
      EXPECT_TRUE(pTarget->IsQuickAccessControl(pTarget->GetQuickAccessControls()->GetAt(0)));
    }
  }
}

TEST_F(RibbonBarPersist, ArchiveRoundTripKeepsTabsQuickAccessAndFlags) {
  m_pRibbon->m_bCustomizable = TRUE;
  CKTPRibbonBar* pSource = NewRibbon();
  pSource->Copy(m_pRibbon);
  Dress(pSource, TRUE);
  const Bytes bytes = SaveRibbon(pSource, CKTPPropExchange::kCurrentSchema);
  CKTPRibbonBar* pTarget = NewRibbon();
  ASSERT_EQ(LoadRibbon(pTarget, bytes, CKTPPropExchange::kCurrentSchema), "");
  EXPECT_EQ(RibbonState(pTarget), RibbonState(pSource));
}

TEST_F(RibbonBarPersist, EveryTruncationLoadsOrFailsLeavingTheRibbonAsItWas) {
  CKTPRibbonBar* pSource = NewRibbon();
  m_pRibbon->m_bCustomizable = TRUE;
  pSource->Copy(m_pRibbon);
  Dress(pSource, TRUE);
  const Bytes bytes = SaveRibbon(pSource, CKTPPropExchange::kCurrentSchema);
  ASSERT_GT(bytes.size(), 8u);

  int nFailed = 0;
  for (size_t n = 0; n < bytes.size(); ++n) {
    auto* pTarget = new CKTPRibbonBar();
    pTarget->SetCommandBars(m_owner.get());
    pTarget->m_bCustomizable = TRUE;
    pTarget->InsertTab(-1, L"Mine", 1);
    pTarget->GetQuickAccessControls()->Add(new CKTPControlButton(), 650);
    const std::wstring before = RibbonState(pTarget);
    const std::string result =
        LoadRibbon(pTarget, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)),
                   CKTPPropExchange::kCurrentSchema);
    if (result != "") {
      ++nFailed;
      EXPECT_EQ(result, "archive") << n;
      EXPECT_EQ(RibbonState(pTarget), before) << n;
    }
    pTarget->SetCommandBars(nullptr);
    pTarget->InternalRelease();
  }
  EXPECT_GT(nFailed, 0);
}

TEST_F(RibbonBarPersist, DamagedBytesAndForeignSchemasLoadOrThrowArchiveExceptions) {
  CKTPRibbonBar* pSource = NewRibbon();
  m_pRibbon->m_bCustomizable = TRUE;
  pSource->Copy(m_pRibbon);
  Dress(pSource, TRUE);
  const Bytes bytes = SaveRibbon(pSource, CKTPPropExchange::kCurrentSchema);
  const auto loadFresh = [&](const Bytes& data, int nSchema, std::wstring* pBefore, std::wstring* pAfter) {
    auto* pTarget = new CKTPRibbonBar();
    pTarget->SetCommandBars(m_owner.get());
    *pBefore = RibbonState(pTarget);
    const std::string result = LoadRibbon(pTarget, data, nSchema);
    *pAfter = RibbonState(pTarget);
    pTarget->SetCommandBars(nullptr);
    pTarget->InternalRelease();
    return result;
  };
  std::wstring before, after;
  for (const BYTE value : {BYTE(0x00), BYTE(0xFF), BYTE(0x7F)}) {
    for (size_t n = 0; n < bytes.size(); ++n) {
      Bytes damaged(bytes);
      damaged[n] = value;
      const std::string result = loadFresh(damaged, CKTPPropExchange::kCurrentSchema, &before, &after);
      EXPECT_NE(result, "other") << n << " = " << int(value);
      if (result == "archive") {
        EXPECT_EQ(after, before) << n << " = " << int(value);
      }
    }
  }
  for (int nSchema = 0; nSchema <= 60; ++nSchema) {
    const std::string result = loadFresh(bytes, nSchema, &before, &after);
    EXPECT_NE(result, "other") << nSchema;
    if (result == "archive") {
      EXPECT_EQ(after, before) << nSchema;
    }
  }
}

}  // namespace

namespace {

TEST_F(RibbonBarPersist, TheSystemButtonTravelsInItsSectionAndOnlyItsClassIsTaken) {
  m_pRibbon->m_bCustomizable = TRUE;
  CKTPRibbonBar* pSource = NewRibbon();
  pSource->Copy(m_pRibbon);
  Dress(pSource, TRUE);
  auto* pButton = new CKTPRibbonControlSystemButton();
  pButton->SetCaption(L"File");
  pSource->SetSystemButton(pButton);
  pButton->InternalRelease();
  const Bytes bytes = SaveRibbon(pSource, CKTPPropExchange::kCurrentSchema);

  CKTPRibbonBar* pTarget = NewRibbon();
  ASSERT_EQ(LoadRibbon(pTarget, bytes, CKTPPropExchange::kCurrentSchema), "");
  ASSERT_NE(pTarget->GetSystemButton(), nullptr);
  EXPECT_TRUE(pTarget->GetSystemButton()->IsKindOf(RUNTIME_CLASS(CKTPRibbonControlSystemButton)));
  EXPECT_EQ(pTarget->GetControls()->GetAt(0), pTarget->GetSystemButton());
  EXPECT_EQ(pTarget->GetSystemButton()->GetCaption(), CString(L"File"));

  // Another class in the button's place: refused, the ribbon as it was.
  CKTPRibbonBar* pOther = NewRibbon();
  pOther->Copy(m_pRibbon);
  Dress(pOther, TRUE);
  auto* pPlain = new CKTPControlPopup();
  pOther->SetSystemButton(pPlain);
  pPlain->InternalRelease();
  const Bytes foreign = SaveRibbon(pOther, CKTPPropExchange::kCurrentSchema);
  const std::wstring before = RibbonState(pTarget);
  CKTPControl* pKept = pTarget->GetSystemButton();
  EXPECT_EQ(LoadRibbon(pTarget, foreign, CKTPPropExchange::kCurrentSchema), "archive");
  EXPECT_EQ(RibbonState(pTarget), before);
  EXPECT_EQ(pTarget->GetSystemButton(), pKept);
}

// A saved layout numbers every bar it must write. A fixed ribbon saves no
// controls, so a group's popup bar is not among them; the quick-access
// controls are always saved, so their popups' bars are, customizable or not.
TEST_F(RibbonBarPersist, TheBarListTakesQuickAccessPopupsAndAFixedRibbonsGroupsNot) {
  CKTPRibbonGroup* pGroup = m_pRibbon->GetTab(0)->AddGroup(L"Clipboard", 300);
  auto* pGroupPopup = DYNAMIC_DOWNCAST(CKTPControlPopup, pGroup->Add(ktpControlButtonPopup, 410));
  ASSERT_NE(pGroupPopup, nullptr);
  CKTPPopupBar* pGroupBar = CKTPPopupBar::CreatePopupBar(m_owner.get());
  pGroupPopup->SetCommandBar(pGroupBar);
  pGroupBar->InternalRelease();
  auto* pQuickPopup = new CKTPControlPopup();
  pQuickPopup->SetType(ktpControlButtonPopup);
  m_pRibbon->GetQuickAccessControls()->Add(pQuickPopup, 420);
  CKTPPopupBar* pQuickBar = CKTPPopupBar::CreatePopupBar(m_owner.get());
  pQuickPopup->SetCommandBar(pQuickBar);
  pQuickBar->InternalRelease();

  for (BOOL bCustomizable : {FALSE, TRUE}) {
    m_pRibbon->m_bCustomizable = bCustomizable;
    CKTPCommandBarList list;
    DWORD nID = 0x1000000;
    m_pRibbon->GenerateCommandBarList(nID, &list, nullptr);
    EXPECT_TRUE(list.Contains(m_pRibbon)) << bCustomizable;
    EXPECT_TRUE(list.Contains(pQuickBar)) << bCustomizable;
    EXPECT_EQ(list.Contains(pGroupBar), bCustomizable);
    // Listed twice, the bar adds nothing more.
    const INT_PTR nListed = list.GetSize();
    m_pRibbon->GenerateCommandBarList(nID, &list, nullptr);
    EXPECT_EQ(list.GetSize(), nListed);
    for (INT_PTR i = 0; i < list.GetSize(); ++i) list[i]->InternalRelease();
  }
}

}  // namespace

// ---- loads that are refused change nothing outside the ribbon ------------------

namespace {

// A 16-pixel icon of one colour for the command.
void SetPlainIcon(CKTPImageManager* pImages, UINT nCommand) {
  ribbon_bar_test::SetSolidIcon(pImages, nCommand, RGB(0xC0, 0x40, 0x20));
}

// The owner's actions as text: each id with its caption.
std::wstring ActionsText(CKTPCommandBars* pOwner) {
  std::wstring s;
  CKTPControlActions* pActions = pOwner->GetActions();
  for (int i = 0; pActions && i < pActions->GetCount(); ++i)
    s += std::to_wstring(pActions->GetAt(i)->GetID()) + L"=" +
         static_cast<LPCWSTR>(pActions->GetAt(i)->GetCaption()) + L";";
  return s;
}

TEST_F(RibbonBarPersist, ARefusedLoadMakesNoActionAndWritesNoIconOfTheOwners) {
  constexpr UINT kIcon = 9101;
  m_pRibbon->m_bCustomizable = TRUE;
  CKTPRibbonGroup* pGroup = m_pRibbon->GetTab(1)->AddGroup(L"Tables", 510);
  pGroup->Add(ktpControlButton, 5101)->m_nCustomIconId = static_cast<int>(kIcon);
  m_pRibbon->GetTab(2)->AddGroup(L"Zoom", 520)->Add(ktpControlButton, 5201);
  SetPlainIcon(m_owner->GetImageManager(), kIcon);
  const Bytes bytes = SaveRibbon(m_pRibbon, CKTPPropExchange::kCurrentSchema);
  // The owner now uses actions (none of the groups has one, but one of
  // their ids has an action without a caption) and has no icons.
  m_owner->GetImageManager()->RemoveAll();
  m_owner->EnableActions();
  ASSERT_NE(m_owner->CreateAction(520), nullptr);
  const std::wstring actionsBefore = ActionsText(m_owner.get());
  ASSERT_EQ(actionsBefore, L"520=;");

  int nRefused = 0;
  for (size_t n = 0; n < bytes.size(); ++n) {
    CKTPRibbonBar* pTarget = NewRibbon();
    pTarget->m_bCustomizable = TRUE;
    if (LoadRibbon(pTarget, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)),
                   CKTPPropExchange::kCurrentSchema) != "archive")
      continue;
    ++nRefused;
    EXPECT_EQ(ActionsText(m_owner.get()), actionsBefore) << n;
    EXPECT_EQ(m_owner->GetImageManager()->GetIconSets().GetCount(), 0) << n;
    if (HasFailure()) break;
  }
  EXPECT_GT(nRefused, 0);

  // Read whole, the load gives the groups their actions and the icon.
  CKTPRibbonBar* pTarget = NewRibbon();
  ASSERT_EQ(LoadRibbon(pTarget, bytes, CKTPPropExchange::kCurrentSchema), "");
  ASSERT_NE(m_owner->FindAction(510), nullptr);
  EXPECT_EQ(m_owner->FindAction(510)->GetCaption(), CString(L"Tables"));
  EXPECT_EQ(pTarget->FindGroup(510)->GetControlGroupPopup()->GetAction(), m_owner->FindAction(510));
  EXPECT_EQ(m_owner->FindAction(520)->GetCaption(), CString(L"Zoom"));
  EXPECT_TRUE(m_owner->GetImageManager()->HasIcon(kIcon, 16));
}

TEST_F(RibbonBarPersist, QuickAccessWithoutAnExchangeStaysAsItWas) {
  AddQuickAccessButton(640);
  m_pRibbon->GetQuickAccessControls()->DoPropExchange(nullptr);
  ASSERT_EQ(m_pRibbon->GetQuickAccessControls()->GetCount(), 1);
  EXPECT_EQ(m_pRibbon->GetQuickAccessControls()->GetAt(0)->GetID(), 640);
}

// ---- a ribbon through the command bars' saved layout ---------------------------

// The ribbon as a user leaves it: three tabs with groups (option buttons
// shown, split buttons with menus, an icon of the user's), an application
// menu, and on the quick-access toolbar every kind of entry its menu adds:
// a button, a split button with its menu, a group's option button and a
// group's popup button. The owner uses actions.
class RibbonBarLayout : public RibbonBarFixture {
 protected:
  static constexpr int kLateGroup = 557;
  static constexpr UINT kCustomIcon = 9100;

  // With bLateGroup, a group made before the owner used actions (the load
  // gives it one).
  void Dress(BOOL bLateGroup = FALSE) {
    CKTPRibbonBar* pRibbon = m_pRibbon;
    pRibbon->m_bCustomizable = TRUE;
    if (bLateGroup)
      pRibbon->GetTab(2)->AddGroup(L"Late", kLateGroup)->Add(ktpControlButton, 5570)->SetCaption(L"Zoom");
    m_owner->EnableActions();
    for (int t = 0; t < 3; ++t) {
      CKTPRibbonGroup* pGroup = pRibbon->GetTab(t)->AddGroup(L"Group", 300 + 10 * t);
      pGroup->ShowOptionButton(TRUE);
      pGroup->Add(ktpControlButton, 3001 + 100 * t)->SetCaption(L"Plain");
      auto* pSplit = DYNAMIC_DOWNCAST(CKTPControlPopup, pGroup->Add(ktpControlSplitButtonPopup, 3002 + 100 * t));
      ASSERT_NE(pSplit, nullptr);
      pSplit->SetCaption(L"Paste");
      AddMenu(pSplit, 3050 + 100 * t, 2 + t);
    }
    CKTPRibbonGroup* pFirst = pRibbon->FindGroup(300);
    pFirst->GetAt(0)->m_nCustomIconId = static_cast<int>(kCustomIcon);
    SetPlainIcon(m_owner->GetImageManager(), kCustomIcon);

    auto* pSystem = new CKTPRibbonControlSystemButton();
    pSystem->SetCaption(L"File");
    AddMenu(pSystem, 4000, 4, new CKTPRibbonSystemPopupBar());
    pRibbon->SetSystemButton(pSystem);
    pSystem->InternalRelease();

    RunMenuCommand(pFirst->GetAt(0), ktpRibbonIdAddToQuickAccess);
    RunMenuCommand(pFirst->GetAt(1), ktpRibbonIdAddToQuickAccess);
    RunMenuCommand(pRibbon->FindGroup(310)->GetControlGroupOption(), ktpRibbonIdAddToQuickAccess);
    RunMenuCommand(pRibbon->FindGroup(320)->GetControlGroupPopup(), ktpRibbonIdAddToQuickAccess);
    ASSERT_EQ(pRibbon->GetQuickAccessControls()->GetCount(), 4);
    pRibbon->OnRecalcLayout();
  }

  // A popup bar of nItems buttons (ids from nFirstId) for the control.
  void AddMenu(CKTPControlPopup* pPopup, int nFirstId, int nItems, CKTPPopupBar* pBar = nullptr) {
    if (!pBar) pBar = CKTPPopupBar::CreatePopupBar(m_owner.get());
    pBar->SetCommandBars(m_owner.get());
    for (int i = 0; i < nItems; ++i) pBar->GetControls()->Add(ktpControlButton, nFirstId + i)->SetCaption(L"Item");
    pPopup->SetCommandBar(pBar);
    pBar->InternalRelease();
  }

  void RunMenuCommand(CKTPControl* pControl, int nId) {
    ribbon_bar_test::RunRibbonMenuCommand(&m_site, m_pRibbon, pControl, nId);
  }

  // Every tab shown in turn, as a user looks through them, then the first
  // again: the layout sizes each shown group's controls, which a saved
  // layout leaves to it.
  void ShowEveryTab() {
    for (int t = m_pRibbon->GetTabCount() - 1; t >= 0; --t) {
      m_pRibbon->GetControlTab()->SetSelectedItem(m_pRibbon->GetTab(t));
      m_pRibbon->OnRecalcLayout();
    }
    ribbon_bar_test::PumpRibbonMessages();
  }

  Bytes SaveLayout() {
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      CKTPCommandBarsLayout::SaveLayout(m_owner.get(), ar);
      ar.Close();
    }
    return BytesOfFile(file);
  }

  // "" when the layout was applied, "archive" when it was refused.
  std::string LoadLayout(const Bytes& bytes) {
    Bytes copy(bytes);
    BYTE dummy = 0;
    CMemFile file(copy.empty() ? &dummy : copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    try {
      CKTPCommandBarsLayout::LoadLayout(m_owner.get(), ar);
    } catch (CArchiveException* e) {
      e->Delete();
      return "archive";
    } catch (CException* e) {
      e->Delete();
      return "other";
    }
    return "";
  }

  // The popups of the ribbon (the system button's, the groups' controls and
  // buttons, the quick-access toolbar's) that open a menu of their own.
  static int PopupsWithMenus(CKTPRibbonBar* pRibbon) {
    int nCount = 0;
    for (int i = 0; i < pRibbon->GetControls()->GetCount(); ++i) {
      auto* pPopup = DYNAMIC_DOWNCAST(CKTPControlPopup, pRibbon->GetControls()->GetAt(i));
      CKTPCommandBar* pBar = pPopup ? pPopup->GetCommandBar() : nullptr;
      if (pBar && pBar->GetControls()->GetCount() > 0) ++nCount;
    }
    return nCount;
  }

  static std::wstring ControlText(CKTPControl* pControl) {
    std::wstring s = CString(pControl->GetRuntimeClass()->m_lpszClassName).GetString();
    s += L"(" + std::to_wstring(pControl->GetID()) + L"," + std::to_wstring(pControl->GetType()) + L"," +
         static_cast<LPCWSTR>(pControl->GetCaption()) + L"," + std::to_wstring(pControl->GetStyle()) + L"," +
         std::to_wstring(pControl->m_nCustomIconId) + L"," + std::to_wstring(pControl->GetBeginGroup());
    if (auto* pPopup = DYNAMIC_DOWNCAST(CKTPControlPopup, pControl)) {
      if (CKTPCommandBar* pBar = pPopup->GetCommandBar()) {
        s += L",menu:";
        for (int i = 0; i < pBar->GetControls()->GetCount(); ++i)
          s += std::to_wstring(pBar->GetControls()->GetAt(i)->GetID()) + L" ";
      }
    }
    if (auto* pGroupPopup = DYNAMIC_DOWNCAST(CKTPRibbonGroupControlPopup, pControl))
      s += L",opens:" + std::to_wstring(pGroupPopup->GetGroup() ? pGroupPopup->GetGroup()->GetID() : -1);
    return s + L")";
  }

  // The whole ribbon as text.
  static std::wstring RibbonText(CKTPRibbonBar* pRibbon) {
    std::wstring s = RibbonState(pRibbon) + L"\n";
    if (CKTPControl* pSystem = pRibbon->GetSystemButton()) s += L"system:" + ControlText(pSystem) + L"\n";
    for (int t = 0; t < pRibbon->GetTabCount(); ++t) {
      CKTPRibbonTab* pTab = pRibbon->GetTab(t);
      s += L"tab " + std::to_wstring(pTab->GetID()) + (pTab == pRibbon->GetSelectedTab() ? L"*\n" : L"\n");
      CKTPRibbonGroups* pGroups = pTab->GetGroups();
      for (int g = 0; g < pGroups->GetCount(); ++g) {
        CKTPRibbonGroup* pGroup = pGroups->GetAt(g);
        s += L" group " + std::to_wstring(pGroup->GetID()) + L" " + static_cast<LPCWSTR>(pGroup->GetCaption()) +
             L" " + std::to_wstring(pGroup->m_bShowOptionButton) + L":";
        for (int i = 0; i < pGroup->GetCount(); ++i) s += L" " + ControlText(pGroup->GetAt(i));
        s += L" option " + ControlText(pGroup->GetControlGroupOption());
        s += L" popup " + ControlText(pGroup->GetControlGroupPopup());
        s += pGroup->GetControlGroupPopup()->GetGroup() == pGroup ? L" own\n" : L" not its own\n";
      }
    }
    CKTPRibbonQuickAccessControls* pQuick = pRibbon->GetQuickAccessControls();
    for (int i = 0; i < pQuick->GetCount(); ++i) s += L"quick " + ControlText(pQuick->GetAt(i)) + L"\n";
    // The bar's controls outside groups in order (the groups' runs are the
    // groups' own, in any order).
    s += L"bar:";
    for (int i = 0; i < pRibbon->GetControls()->GetCount(); ++i) {
      CKTPControl* pControl = pRibbon->GetControls()->GetAt(i);
      if (!pControl->GetRibbonGroup()) s += L" " + std::to_wstring(pControl->GetID());
    }
    return s;
  }
};

TEST_F(RibbonBarLayout, ASavedLayoutLoadsBackIntoTheFrameWithEveryMenu) {
  Dress();
  ShowEveryTab();
  const std::wstring before = RibbonText(m_pRibbon);
  const int nMenusBefore = PopupsWithMenus(m_pRibbon);
  // The system button, three split buttons, and on the toolbar the copy of
  // one of them.
  ASSERT_EQ(nMenusBefore, 5);
  const Bytes bytes = SaveLayout();

  ASSERT_EQ(LoadLayout(bytes), "");
  ShowEveryTab();
  EXPECT_EQ(RibbonText(m_pRibbon), before);
  EXPECT_EQ(PopupsWithMenus(m_pRibbon), nMenusBefore);
  // The program's own re-save reads back too, to the same ribbon.
  const Bytes again = SaveLayout();
  ASSERT_EQ(LoadLayout(again), "");
  ShowEveryTab();
  EXPECT_EQ(RibbonText(m_pRibbon), before);
  EXPECT_EQ(PopupsWithMenus(m_pRibbon), nMenusBefore);
}

TEST_F(RibbonBarLayout, ADamagedLayoutIsRefusedWithTheOwnersActionsAndIconsAsTheyWere) {
  Dress(TRUE);
  const Bytes bytes = SaveLayout();
  ASSERT_EQ(m_owner->FindAction(kLateGroup), nullptr);
  m_owner->GetImageManager()->RemoveAll();
  const std::wstring ribbonBefore = RibbonText(m_pRibbon);
  const std::wstring actionsBefore = ActionsText(m_owner.get());

  int nRefused = 0;
  const size_t nStep = bytes.size() / 150 + 1;
  for (size_t n = 0; n < bytes.size(); n += nStep) {
    const std::string result = LoadLayout(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
    ASSERT_EQ(result, "archive") << n;
    ++nRefused;
    EXPECT_EQ(ActionsText(m_owner.get()), actionsBefore) << n;
    EXPECT_EQ(m_owner->GetImageManager()->GetIconSets().GetCount(), 0) << n;
    EXPECT_EQ(RibbonText(m_pRibbon), ribbonBefore) << n;
    if (HasFailure()) break;
  }
  EXPECT_GT(nRefused, 100);

  // Whole, it gives the late group its action and the icon back.
  ASSERT_EQ(LoadLayout(bytes), "");
  ASSERT_NE(m_owner->FindAction(kLateGroup), nullptr);
  EXPECT_EQ(m_owner->FindAction(kLateGroup)->GetCaption(), CString(L"Late"));
  EXPECT_TRUE(m_owner->GetImageManager()->HasIcon(kCustomIcon, 16));
}

}  // namespace
