// Saved tabs and groups: round trips, the schema boundary of the tabs'
// customise caption, the context colour's range, the ribbon's own pieces
// refused among ordinary controls, the depth limit, and a hostile corpus
// made from a saved tab row (every truncation, counts of 0, -1 and
// 0x7FFFFFFF, swapped classes, nesting 10,000 deep, schemas 0 to 60): each
// load succeeds or throws CArchiveException, within bounded allocations (a
// deadline only stops a hang), and a failed load leaves the ribbon as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "RibbonModelKit.h"
#include "toolkit/common/tests/CorpusWatchdog.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"

// Every allocation of this program is watched.
#include "toolkit/common/tests/CorpusAllocationWatch.h"

using namespace ribbon_test;

namespace {

constexpr size_t kLargestAllocation = 4u << 20;
constexpr size_t kLoadGrowth = 64u << 20;

// The ribbon the saved data comes from: the common one, with a context tab,
// a group with its option button and the grouped layout, a hidden group, a
// temporary control (never saved) and controls of several kinds.
CKTPRibbonBar* MakeSourceRibbon() {
  CKTPRibbonBar* pBar = MakeRibbon();
  CKTPRibbonTab* pDesign = pBar->AddTab(L"Design", 4);
  pDesign->SetContextColor(ktpRibbonTabContextColorGreen);
  pDesign->SetContextCaption(L"Table Tools");
  pDesign->SetCustomizeCaption(L"Table design");
  pDesign->SetTooltip(L"Design the table");
  CKTPRibbonGroup* pStyles = pDesign->AddGroup(L"Styles", 40);
  pStyles->ShowOptionButton(TRUE);
  pStyles->m_bControlsGrouping = TRUE;
  pStyles->SetIconId(77);
  pStyles->Add(ktpControlCheckBox, 401)->SetCaption(L"Header row");
  pStyles->Add(ktpControlButton, 402)->SetCaption(L"Banded");
  pStyles->Add(ktpControlButton, 403)->SetTemporary(TRUE);
  CKTPRibbonGroup* pHidden = pDesign->AddGroup(L"Hidden", 41);
  pHidden->m_bVisible = FALSE;
  pHidden->m_bControlsCentering = TRUE;
  pBar->GetControlTab()->SetSelectedItem(pDesign);
  return pBar;
}

void SaveTabRow(CKTPRibbonBar* pBar, CKTPPropExchange* pPX) { pBar->GetControlTab()->DoPropExchange(pPX); }

TEST(RibbonPersist, TabRowRoundTripKeepsTabsGroupsControlsAndSelection) {
  Held<CKTPRibbonBar> source(MakeSourceRibbon());
  const Bytes bytes = Save([&](CKTPPropExchange* pPX) { SaveTabRow(source.get(), pPX); });

  Held<CKTPRibbonBar> target(new CKTPRibbonBar());
  Load(bytes, [&](CKTPPropExchange* pPX) { target->GetControlTab()->DoPropExchange(pPX); });

  ASSERT_EQ(target->GetTabCount(), 3);
  CKTPRibbonTab* pDesign = target->GetTab(2);
  EXPECT_EQ(target->GetSelectedTab(), pDesign);
  EXPECT_EQ(pDesign->GetContextColor(), ktpRibbonTabContextColorGreen);
  EXPECT_EQ(pDesign->GetContextCaption(), CString(L"Table Tools"));
  EXPECT_EQ(pDesign->GetCustomizeCaption(), CString(L"Table design"));
  EXPECT_EQ(pDesign->GetRibbonBar(), target.get());
  CKTPRibbonGroup* pStyles = target->FindGroup(40);
  ASSERT_NE(pStyles, nullptr);
  EXPECT_TRUE(pStyles->m_bShowOptionButton);
  EXPECT_TRUE(pStyles->m_bControlsGrouping);
  EXPECT_EQ(pStyles->GetIconId(), 77);
  // The temporary control stayed behind; the others are the bar's too, in
  // their run, and shown (their tab is selected).
  ASSERT_EQ(pStyles->GetCount(), 2);
  EXPECT_EQ(pStyles->GetAt(0)->GetType(), ktpControlCheckBox);
  EXPECT_EQ(pStyles->GetAt(0)->GetCaption(), CString(L"Header row"));
  EXPECT_EQ(pStyles->GetAt(1)->GetControls(), target->GetControls());
  EXPECT_EQ(pStyles->GetAt(1)->GetHideFlags() & ktpHideRibbonTab, 0u);
  EXPECT_NE(target->FindGroup(10)->GetAt(0)->GetHideFlags() & ktpHideRibbonTab, 0u);
  EXPECT_FALSE(target->FindGroup(41)->m_bVisible);
  EXPECT_EQ(ControlIds(target->GetControls()),
            std::vector<int>({0, 0, 9603, 9611, 9604, 101, 102, 103, 10, 0, 111, 112, 11, 0, 201, 20, 0, 401, 402, 40,
                              0, 41, 0}));

  // Saving the loaded ribbon gives the same bytes.
  EXPECT_EQ(Save([&](CKTPPropExchange* pPX) { SaveTabRow(target.get(), pPX); }), bytes);
}

TEST(RibbonPersist, CustomizeCaptionIsExchangedOnlyAboveSchema41) {
  Held<CKTPRibbonBar> source(MakeSourceRibbon());
  CKTPRibbonTab* pDesign = source->GetTab(2);
  struct Case {
    int nSchema;
    bool bKept;
  };
  const Case cases[] = {{18, false}, {23, false}, {41, false}, {42, true}, {44, true}};
  size_t nLengthAt41 = 0, nLengthAt42 = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nSchema);
    // As a version of that schema stored it: its class records say so too.
    std::vector<ValueRecord> log;
    Bytes bytes = SaveRecorded([&](CKTPPropExchange* pPX) { pDesign->DoPropExchange(pPX); }, log, c.nSchema);
    persist_test::PatchClassSchemas(bytes, log, c.nSchema);
    if (c.nSchema == 41) nLengthAt41 = bytes.size();
    if (c.nSchema == 42) nLengthAt42 = bytes.size();
    Held<CKTPRibbonBar> target(new CKTPRibbonBar());
    CKTPRibbonTab* pTab = target->AddTab(L"", 0);
    pTab->SetCustomizeCaption(L"before");
    Load(bytes, [&](CKTPPropExchange* pPX) { pTab->DoPropExchange(pPX); }, c.nSchema);
    EXPECT_EQ(pTab->GetCustomizeCaption(), c.bKept ? CString(L"Table design") : CString(L"before"));
    EXPECT_EQ(pTab->GetCaptionText(), CString(L"Design"));
    EXPECT_EQ(pTab->GetGroups()->GetCount(), 2);
  }
  // Schema 42 stores the caption (a length and its characters), 41 does not.
  EXPECT_GT(nLengthAt42, nLengthAt41);
}

TEST(RibbonPersist, LoadedContextColorOutsideZeroToSevenIsAnOrdinaryTab) {
  Held<CKTPRibbonBar> source(MakeSourceRibbon());
  std::vector<ValueRecord> log;
  const Bytes bytes = SaveRecorded([&](CKTPPropExchange* pPX) { SaveTabRow(source.get(), pPX); }, log);
  const LONG cases[][2] = {{-1, 0}, {8, 0}, {0x7FFFFFFF, 0}, {static_cast<LONG>(0x80000000), 0}, {7, 7}, {1, 1}};
  for (const auto& c : cases) {
    Bytes patched = bytes;
    for (const ValueRecord& v : log) {
      if (v.strName == L"ContextColor") persist_test::PutLong(patched, v.nOffset, c[0]);
    }
    Held<CKTPRibbonBar> target(new CKTPRibbonBar());
    Load(patched, [&](CKTPPropExchange* pPX) { target->GetControlTab()->DoPropExchange(pPX); });
    for (int t = 0; t < target->GetTabCount(); ++t)
      EXPECT_EQ(target->GetTab(t)->GetContextColor(), c[1]) << "stored " << c[0];
  }
}

// A saved ribbon whose "ButtonSize" reads (5, 0): the height below 1 counts
// as unset, so laying the loaded groups out at every width divides nothing
// by zero.
TEST(RibbonPersist, ALoadedButtonSizeOfFiveByZeroLaysOutAtEveryWidth) {
  Held<CKTPRibbonBar> source(MakeSourceRibbon());
  source->m_bCustomizable = TRUE;
  source->m_szButtons = CSize(24, 24);
  std::vector<ValueRecord> log;
  Bytes bytes = SaveRecorded([&](CKTPPropExchange* pPX) { source->DoPropExchange(pPX); }, log);
  bool bPatched = false;
  for (const ValueRecord& v : log) {
    if (v.strName != L"ButtonSize") continue;
    ASSERT_GE(v.nSize, 2 * sizeof(LONG));
    persist_test::PutLong(bytes, v.nOffset, 5);
    persist_test::PutLong(bytes, v.nOffset + sizeof(LONG), 0);
    bPatched = true;
  }
  ASSERT_TRUE(bPatched);

  Held<CKTPRibbonBar> target(new CKTPRibbonBar());
  Load(bytes, [&](CKTPPropExchange* pPX) { target->DoPropExchange(pPX); });
  ASSERT_EQ(target->m_szButtons, CSize(5, 0));
  CKTPRibbonTab* pTab = target->GetSelectedTab();
  ASSERT_NE(pTab, nullptr);
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  for (int nWidth = 2000; nWidth >= 40; nWidth -= 40)
    pTab->GetGroups()->CalcLayout(&dc, nWidth, 0x40, CRect(4, 30, 4, 3));
  for (int i = 0; i < pTab->GetGroups()->GetCount(); ++i)
    EXPECT_EQ(pTab->GetGroups()->GetAt(i)->m_pLayoutInfo, nullptr);
}

TEST(RibbonPersist, ATabRowOutsideARibbonGivesItsTabsNoRibbon) {
  // The tab row's bar is taken as the tabs' ribbon only when it is one.
  Held<CKTPRibbonBar> source(MakeSourceRibbon());
  const Bytes bytes = Save([&](CKTPPropExchange* pPX) { SaveTabRow(source.get(), pPX); });
  Held<CKTPToolBar> toolBar(new CKTPToolBar());
  auto* pTabRow = new CKTPRibbonControlTab();
  toolBar->GetControls()->Add(pTabRow, ktpRibbonControlTabId);
  Load(bytes, [&](CKTPPropExchange* pPX) { pTabRow->DoPropExchange(pPX); });
  ASSERT_EQ(pTabRow->GetItemCount(), 3);
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(pTabRow->GetTab(t)->GetRibbonBar(), nullptr);
    CKTPRibbonGroups* pGroups = pTabRow->GetTab(t)->GetGroups();
    for (int g = 0; g < pGroups->GetCount(); ++g) {
      EXPECT_EQ(pGroups->GetAt(g)->GetRibbonBar(), nullptr);
      // The groups hold their controls without a bar to show them in.
      for (int i = 0; i < pGroups->GetAt(g)->GetCount(); ++i)
        EXPECT_EQ(pGroups->GetAt(g)->GetAt(i)->GetControls(), nullptr);
    }
  }
  EXPECT_EQ(ControlIds(toolBar->GetControls()), std::vector<int>({ktpRibbonControlTabId}));
  pTabRow->DeleteAllItems();
}

// A tab row whose group holds a control of class pszClass in place of the
// Styles group's check box.
Bytes WithGroupControlOfClass(const char* pszClass) {
  Held<CKTPRibbonBar> source(MakeSourceRibbon());
  std::vector<ValueRecord> log;
  const Bytes bytes = SaveRecorded([&](CKTPPropExchange* pPX) { SaveTabRow(source.get(), pPX); }, log);
  for (const auto& record : FullClassRecords(bytes, log)) {
    if (record.second == "CKTPControlCheckBox") return persist_test::WithClassName(bytes, record.first, pszClass);
  }
  ADD_FAILURE() << "no check box in the saved tabs";
  return bytes;
}

TEST(RibbonPersist, GroupsRefuseTheRibbonsOwnPiecesAndLeaveTheRibbonAsItWas) {
  // A tab row in a group would hold groups again; a group's own buttons, the
  // quick-access buttons and the system button belong elsewhere; a ribbon bar
  // is no control at all.
  const char* const refused[] = {"CKTPRibbonControlTab", "CKTPRibbonGroupOption", "CKTPRibbonGroupControlPopup",
                                 "CKTPRibbonBar", "CKTPRibbonTab", "CKTPRibbonGroup"};
  for (const char* pszClass : refused) {
    SCOPED_TRACE(pszClass);
    const Bytes bytes = WithGroupControlOfClass(pszClass);
    Held<CKTPRibbonBar> target(MakeRibbon());
    const std::wstring before = Snapshot(target.get());
    bool bRefused = false;
    try {
      Load(bytes, [&](CKTPPropExchange* pPX) { target->GetControlTab()->DoPropExchange(pPX); });
    } catch (CArchiveException* e) {
      bRefused = e->m_cause == CArchiveException::badClass;
      e->Delete();
    }
    EXPECT_TRUE(bRefused);
    EXPECT_EQ(Snapshot(target.get()), before);
  }
}

// The toolbar reads back whatever its add command copies there (a group's
// option and popup buttons among them); the ribbon's other pieces are
// refused and leave it as it was.
TEST(RibbonPersist, QuickAccessReadsBackAGroupsButtonsAndRefusesTheRibbonsOtherPieces) {
  Held<CKTPRibbonBar> source(MakeRibbon());
  source->GetQuickAccessControls()->Add(ktpControlButton, 700);
  source->GetQuickAccessControls()->Add(ktpControlCheckBox, 701);
  std::vector<ValueRecord> log;
  const Bytes bytes = SaveRecorded([&](CKTPPropExchange* pPX) { source->GetQuickAccessControls()->DoPropExchange(pPX); },
                                   log);
  // Read as it was saved, then with the check box as another class.
  Held<CKTPRibbonBar> target(MakeRibbon());
  Load(bytes, [&](CKTPPropExchange* pPX) { target->GetQuickAccessControls()->DoPropExchange(pPX); });
  EXPECT_EQ(ControlIds(target->GetQuickAccessControls()), std::vector<int>({700, 701}));
  EXPECT_EQ(target->GetControls()->GetAt(1)->GetID(), 701);
  const auto swapped = [&](const char* pszClass) {
    for (const auto& record : FullClassRecords(bytes, log)) {
      if (record.second == "CKTPControlCheckBox") return persist_test::WithClassName(bytes, record.first, pszClass);
    }
    return Bytes();
  };

  // A group's option button (whose keys read as a button's) is taken.
  {
    const Bytes option = swapped("CKTPRibbonGroupOption");
    ASSERT_FALSE(option.empty());
    Held<CKTPRibbonBar> taker(MakeRibbon());
    Load(option, [&](CKTPPropExchange* pPX) { taker->GetQuickAccessControls()->DoPropExchange(pPX); });
    ASSERT_EQ(ControlIds(taker->GetQuickAccessControls()), std::vector<int>({700, 701}));
    EXPECT_TRUE(taker->GetQuickAccessControls()->GetAt(1)->IsKindOf(RUNTIME_CLASS(CKTPRibbonGroupOption)));
    EXPECT_EQ(taker->GetQuickAccessControls()->GetAt(1)->GetRibbonGroup(), nullptr);
  }

  for (const char* pszClass : {"CKTPRibbonControlTab", "CKTPRibbonBarControlQuickAccessPopup"}) {
    SCOPED_TRACE(pszClass);
    const Bytes refused = swapped(pszClass);
    ASSERT_FALSE(refused.empty());
    const std::wstring before = Snapshot(target.get());
    bool bRefused = false;
    try {
      Load(refused, [&](CKTPPropExchange* pPX) { target->GetQuickAccessControls()->DoPropExchange(pPX); });
    } catch (CArchiveException* e) {
      bRefused = true;
      e->Delete();
    }
    EXPECT_TRUE(bRefused);
    EXPECT_EQ(Snapshot(target.get()), before);
    EXPECT_EQ(ControlIds(target->GetQuickAccessControls()), std::vector<int>({700, 701}));
  }
}

TEST(RibbonPersist, LoadingNestsNoDeeperThanTheLimit) {
  std::vector<std::unique_ptr<ktp_ribbon::CLoadDepth>> levels;
  for (int i = 0; i < ktp_ribbon::kMaxLoadDepth; ++i) levels.push_back(std::make_unique<ktp_ribbon::CLoadDepth>());
  bool bThrown = false;
  try {
    ktp_ribbon::CLoadDepth oneTooMany;
  } catch (CArchiveException* e) {
    bThrown = true;
    e->Delete();
  }
  EXPECT_TRUE(bThrown);
  levels.clear();
  // Every level was given back: a load may start again from the top.
  EXPECT_NO_THROW(ktp_ribbon::CLoadDepth again);
}

// A saved group nesting a tab row holding a tab with a group holding a tab
// row ... nDepth times, written level by level without recursion.
Bytes NestedGroups(int nDepth) {
  Held<CKTPRibbonGroupOption> option(new CKTPRibbonGroupOption());
  Held<CKTPRibbonGroupControlPopup> popup(new CKTPRibbonGroupControlPopup());
  Held<CKTPRibbonControlTab> tabRow(new CKTPRibbonControlTab());
  Held<CKTPRibbonTab> tab(new CKTPRibbonTab());
  Held<CKTPRibbonGroup> group(new CKTPRibbonGroup());
  return Save([&](CKTPPropExchange* pPX) {
    auto groupKeys = [pPX] {
      long lId = 1, lIconId = 0;
      BOOL bFalse = FALSE, bTrue = TRUE;
      CString strCaption = L"Nest";
      PX_Long(pPX, L"Id", lId, 0);
      PX_Long(pPX, L"IconId", lIconId, 0);
      PX_Bool(pPX, L"ShowOptionButton", bFalse, FALSE);
      PX_String(pPX, L"Caption", strCaption, L"");
      PX_Bool(pPX, L"ControlsGrouping", bFalse, FALSE);
      PX_Bool(pPX, L"ControlsCentering", bFalse, FALSE);
      PX_Bool(pPX, L"Visible", bTrue, TRUE);
    };
    auto one = [pPX](const char*, CObject* pObject, CRuntimeClass* pExpected) {
      long lCount = 1;
      PX_Long(pPX, L"Count", lCount, 0);
      pPX->ExchangeObjectInstance(&pObject, pExpected);
    };
    for (int i = 0; i < nDepth; ++i) {
      groupKeys();
      one("control", tabRow.get(), RUNTIME_CLASS(CKTPControl));
      one("tab", tab.get(), RUNTIME_CLASS(CKTPRibbonTab));
      CString strCaption = L"Tab";
      long lZero = 0;
      BOOL bTrue = TRUE, bFalse = FALSE;
      PX_String(pPX, L"Caption", strCaption, L"");
      PX_String(pPX, L"ToolTip", strCaption, L"");
      PX_Long(pPX, L"ContextColor", lZero, 0);
      PX_String(pPX, L"ContextCaption", strCaption, L"");
      PX_Long(pPX, L"Id", lZero, 0);
      PX_Bool(pPX, L"Visible", bTrue, TRUE);
      PX_Bool(pPX, L"Selected", bFalse, FALSE);
      PX_String(pPX, L"CustomizeCaption", strCaption, L"");
      one("group", group.get(), RUNTIME_CLASS(CKTPRibbonGroup));
    }
    groupKeys();
    long lZero = 0;
    PX_Long(pPX, L"Count", lZero, 0);
    for (int i = 0; i <= nDepth; ++i) {
      option->DoPropExchange(pPX);
      popup->DoPropExchange(pPX);
    }
  });
}

TEST(RibbonPersist, NestingTenThousandDeepIsRefusedAtOnce) {
  // The writer is checked on a nesting the loader takes apart level by level.
  const Bytes shallow = NestedGroups(0);
  Held<CKTPRibbonBar> check(MakeRibbon());
  CKTPRibbonGroup* pGroup = check->FindGroup(20);
  Load(shallow, [&](CKTPPropExchange* pPX) { pGroup->DoPropExchange(pPX); });
  EXPECT_EQ(pGroup->GetCaption(), CString(L"Nest"));
  EXPECT_EQ(pGroup->GetCount(), 0);

  // At once: the load stops within the first levels, so a nesting of 10,000
  // levels costs no more than one of 100; a loader that took it apart level
  // by level would make the objects of every level.
  struct Refusal {
    bool bRefused = false;
    size_t nAllocations = 0;
    bool bUnchanged = false;
  };
  const auto refuse = [](const Bytes& bytes) {
    Held<CKTPRibbonBar> target(MakeRibbon());
    const std::wstring before = Snapshot(target.get());
    Refusal refusal;
    const size_t nBefore = persist_test::g_nAllocations.load();
    try {
      Load(bytes, [&](CKTPPropExchange* pPX) { target->FindGroup(20)->DoPropExchange(pPX); });
    } catch (CArchiveException* e) {
      refusal.bRefused = true;
      e->Delete();
    }
    refusal.nAllocations = persist_test::g_nAllocations.load() - nBefore;
    refusal.bUnchanged = Snapshot(target.get()) == before;
    return refusal;
  };
  const Refusal hundred = refuse(NestedGroups(100));
  const Refusal deep = refuse(NestedGroups(10000));
  EXPECT_TRUE(hundred.bRefused);
  EXPECT_TRUE(deep.bRefused);
  EXPECT_TRUE(deep.bUnchanged);
  EXPECT_GT(hundred.nAllocations, 0u);
  EXPECT_LE(deep.nAllocations, hundred.nAllocations);
  std::printf("refused nesting: %zu allocations 10,000 deep, %zu 100 deep\n", deep.nAllocations,
              hundred.nAllocations);
}

// ---- the hostile corpus --------------------------------------------------------

struct CorpusCase {
  std::string strName;
  Bytes bytes;
  int nSchema;
};

std::vector<CorpusCase> MakeCorpus() {
  Held<CKTPRibbonBar> source(MakeSourceRibbon());
  std::vector<ValueRecord> log;
  const Bytes bytes = SaveRecorded([&](CKTPPropExchange* pPX) { SaveTabRow(source.get(), pPX); }, log);
  std::vector<CorpusCase> corpus;
  for (size_t n = 0; n < bytes.size(); ++n)
    corpus.push_back({"truncated at " + std::to_string(n), Bytes(bytes.begin(), bytes.begin() + n), 44});
  for (const ValueRecord& v : log) {
    if (v.strName != L"Count") continue;
    for (LONG lCount : {0L, -1L, 0x7FFFFFFFL}) {
      Bytes patched = bytes;
      persist_test::PutLong(patched, v.nOffset, lCount);
      corpus.push_back({"count " + std::to_string(lCount) + " at " + std::to_string(v.nOffset), patched, 44});
    }
  }
  const char* const classes[] = {"CKTPRibbonControlTab", "CKTPRibbonTab",     "CKTPRibbonGroup",
                                 "CKTPRibbonBar",        "CKTPControlButton", "CKTPRibbonGroupOption",
                                 "CKTPControlPopup",     "CKTPNoSuchClass"};
  for (const auto& record : FullClassRecords(bytes, log)) {
    for (const char* pszClass : classes) {
      if (record.second == pszClass) continue;
      corpus.push_back({record.second + " as " + pszClass + " at " + std::to_string(record.first),
                        persist_test::WithClassName(bytes, record.first, pszClass), 44});
    }
  }
  for (int nSchema = 0; nSchema <= 60; ++nSchema) {
    Bytes patched = bytes;
    persist_test::PatchClassSchemas(patched, log, nSchema);
    corpus.push_back({"schema " + std::to_string(nSchema), patched, nSchema});
  }
  return corpus;
}

TEST(RibbonPersist, HostileTabRowsLoadOrThrowAndAFailedLoadChangesNothing) {
  const std::vector<CorpusCase> corpus = MakeCorpus();
  ASSERT_GT(corpus.size(), 500u);
  persist_test::CaseWatchdog<20> watchdog;
  int nLoaded = 0, nRefused = 0;
  for (const CorpusCase& c : corpus) {
    SCOPED_TRACE(c.strName);
    watchdog.Arm(c.strName);
    Held<CKTPRibbonBar> target(MakeRibbon());
    const std::wstring before = Snapshot(target.get());
    const size_t nLiveBefore = persist_test::g_nLive.load();
    persist_test::g_nLargest = 0;
    persist_test::g_nPeak = nLiveBefore;
    bool bRefused = false;
    try {
      Load(c.bytes, [&](CKTPPropExchange* pPX) { target->GetControlTab()->DoPropExchange(pPX); }, c.nSchema);
    } catch (CArchiveException* e) {
      bRefused = true;
      e->Delete();
    } catch (...) {
      ADD_FAILURE() << "a load threw something other than CArchiveException";
    }
    watchdog.Disarm();
    EXPECT_LT(persist_test::g_nLargest.load(), kLargestAllocation);
    EXPECT_LT(persist_test::g_nPeak.load() - nLiveBefore, kLoadGrowth);
    if (bRefused) {
      ++nRefused;
      EXPECT_EQ(Snapshot(target.get()), before);
    } else {
      ++nLoaded;
      // What loaded is a whole ribbon: every group's controls are the bar's.
      for (int t = 0; t < target->GetTabCount(); ++t) {
        CKTPRibbonGroups* pGroups = target->GetTab(t)->GetGroups();
        for (int g = 0; g < pGroups->GetCount(); ++g) {
          for (int i = 0; i < pGroups->GetAt(g)->GetCount(); ++i)
            EXPECT_EQ(pGroups->GetAt(g)->GetAt(i)->GetControls(), target->GetControls());
        }
      }
    }
    if (HasFailure()) break;
  }
  EXPECT_GT(nRefused, 0);
  EXPECT_GT(nLoaded, 0);
}

}  // namespace
