// Saving and loading bars and controls: the full layout comes back byte for
// byte, popup controls find their bars again and forget the stored numbers,
// temporary controls are never written, older versions' data follow their
// rules, and a layout that cannot be read leaves the bars as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "toolkit/commandbars/persistence/KTPCommandBarList.h"
#include "toolkit/common/system/KTPDpi.h"
#include "CommandBarPersistKit.h"

using namespace persist_test;

namespace {

CKTPControl* FindById(CKTPCommandBar* pBar, int nId) {
  CKTPControls* pControls = pBar->GetControls();
  for (int i = 0; i < pControls->GetCount(); ++i)
    if (pControls->GetAt(i)->GetID() == nId) return pControls->GetAt(i);
  return nullptr;
}

CKTPControlPopup* PopupAt(CKTPCommandBar* pBar, int nIndex) {
  return DYNAMIC_DOWNCAST(CKTPControlPopup, pBar->GetControls()->GetAt(nIndex));
}

Held<CKTPCommandBars> MakeEmptyOwner() {
  Held<CKTPCommandBars> owner(new commandbar_test::CTestOwner);
  owner->EnableActions();
  owner->CreateAction(kActionId);
  return owner;
}

bool Contains(const Bytes& bytes, const std::wstring& text) {
  const auto* p = reinterpret_cast<const BYTE*>(text.data());
  return std::search(bytes.begin(), bytes.end(), p, p + text.size() * sizeof(wchar_t)) != bytes.end();
}

}  // namespace

// Saved, loaded into an owner without bars (every bar added) and into one
// that has the program's bars (every bar merged), the layout saves again to
// the same bytes.
TEST(Persist, FullLayoutSavesAgainByteForByte) {
  Held<CKTPCommandBars> source = MakeFullOwner();
  std::vector<ValueRecord> log;
  const Bytes saved = SaveRecorded(source.get(), log);
  ASSERT_GT(saved.size(), 200u);
  EXPECT_EQ(FirstDifference(SaveBytes(source.get()), saved, log), "") << "saving twice";

  Held<CKTPCommandBars> empty = MakeEmptyOwner();
  ASSERT_EQ(TryLoad(empty.get(), saved), 0);
  EXPECT_EQ(empty->GetToolBarCount(), 4);
  EXPECT_EQ(FirstDifference(saved, SaveBytes(empty.get()), log), "") << "loaded into an empty owner";

  Held<CKTPCommandBars> program = MakeFullOwner();
  ASSERT_EQ(TryLoad(program.get(), saved), 0);
  EXPECT_EQ(program->GetToolBarCount(), 4);
  EXPECT_EQ(FirstDifference(saved, SaveBytes(program.get()), log), "") << "merged into the program's bars";
}

// After loading every popup control owns its bar again and no stored number
// is left; a bar shared by two controls comes back shared; actions and
// originals come back too.
TEST(Persist, LinksComeBackAndStoredIdsAreCleared) {
  Held<CKTPCommandBars> source = MakeFullOwner();
  const Bytes saved = SaveBytes(source.get());
  Held<CKTPCommandBars> owner = MakeEmptyOwner();
  ASSERT_EQ(TryLoad(owner.get(), saved), 0);

  int nPopups = 0;
  for (CKTPCommandBar* pBar : AllBars(owner.get())) {
    for (int i = 0; i < pBar->GetControls()->GetCount(); ++i) {
      auto* pPopup = DYNAMIC_DOWNCAST(CKTPControlPopup, pBar->GetControls()->GetAt(i));
      if (!pPopup || pPopup->GetRuntimeClass() != RUNTIME_CLASS(CKTPControlPopup)) continue;
      ++nPopups;
      EXPECT_EQ(pPopup->m_nCommandBarId, 0) << pPopup->GetIndex();
      EXPECT_NE(pPopup->GetCommandBar(), nullptr) << pPopup->GetIndex();
    }
  }
  EXPECT_EQ(nPopups, 6);

  CKTPToolBar* pMenuBar = owner->GetToolBar(kMenuBarId);
  ASSERT_TRUE(pMenuBar && pMenuBar->IsKindOf(RUNTIME_CLASS(CKTPMenuBar)));
  CKTPCommandBar* pEditBar = PopupAt(pMenuBar, 1)->GetCommandBar();
  CKTPToolBar* pStandard = owner->GetToolBar(kStandardId);
  ASSERT_NE(pStandard, nullptr);
  EXPECT_EQ(PopupAt(pStandard, 4)->GetCommandBar(), pEditBar) << "the shared bar is one bar";
  EXPECT_EQ(FindById(pEditBar, kActionId)->GetAction(), owner->FindAction(kActionId));

  CKTPControls* pOriginal = pStandard->GetControls()->GetOriginalControls();
  ASSERT_NE(pOriginal, nullptr);
  ASSERT_EQ(pOriginal->GetCount(), 3);
  EXPECT_STREQ(pOriginal->GetAt(1)->GetCaption(), L"Open");
  EXPECT_STREQ(FindById(pStandard, 102)->GetCaption(), L"Open a file");

  auto* pLoadedMenuBar = static_cast<CKTPMenuBar*>(pMenuBar);
  CKTPMenuBarMDIMenuInfo* pInfo = pLoadedMenuBar->GetMDIMenus()->Lookup(kMDIMenuId);
  ASSERT_NE(pInfo, nullptr);
  ASSERT_EQ(pInfo->m_pControls->GetCount(), 1);
  auto* pWindow = DYNAMIC_DOWNCAST(CKTPControlPopup, pInfo->m_pControls->GetAt(0));
  ASSERT_NE(pWindow, nullptr);
  ASSERT_NE(pWindow->GetCommandBar(), nullptr);
  EXPECT_EQ(pWindow->GetCommandBar()->GetControls()->GetAt(0)->GetID(), 35002);
}

// Popup borders are stored at 96 DPI: a layout saved on a 144-DPI screen
// gets the borders of 96 DPI when loaded on a 96-DPI screen, and its own
// again at 144.
TEST(Persist, PopupBordersAreStoredAt96Dpi) {
  struct DpiScope {
    explicit DpiScope(int nDpi) { KTPDpiHelper()->Init(nDpi, nDpi, TRUE); }
    ~DpiScope() { KTPDpiHelper()->Init(96, 96, TRUE); }
  };
  auto fileMenu = [](CKTPCommandBars* pOwner) {
    return DYNAMIC_DOWNCAST(CKTPPopupBar, PopupAt(pOwner->GetToolBar(kMenuBarId), 0)->GetCommandBar());
  };
  Bytes saved;
  {
    DpiScope dpi(144);
    Held<CKTPCommandBars> source = MakeFullOwner();
    fileMenu(source.get())->m_rcBorders = CRect(3, 6, 9, 12);
    saved = SaveBytes(source.get());
  }
  const struct {
    int nDpi;
    CRect rcBorders;
  } cases[] = {{96, CRect(2, 4, 6, 8)}, {144, CRect(3, 6, 9, 12)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nDpi);
    DpiScope dpi(c.nDpi);
    Held<CKTPCommandBars> owner = MakeEmptyOwner();
    ASSERT_EQ(TryLoad(owner.get(), saved), 0);
    ASSERT_NE(fileMenu(owner.get()), nullptr);
    EXPECT_EQ(fileMenu(owner.get())->m_rcBorders, c.rcBorders);
  }
}

// Bars reached through controls are numbered from 0x1000000 on unless they
// carry a number below it that no other listed bar has; tool bars keep
// theirs whatever it is.
TEST(Persist, NumbersBarsThatAreNotToolBars) {
  Held<CKTPToolBar> toolBar(new CKTPToolBar);
  toolBar->m_nBarID = 0x1000000;
  auto* pFirst = AddPopup(toolBar.get(), L"a");
  auto* pSecond = AddPopup(toolBar.get(), L"b");
  auto* pThird = AddPopup(toolBar.get(), L"c");
  pFirst->GetCommandBar()->m_nBarID = 0x1000000;
  pSecond->GetCommandBar()->m_nBarID = 77;
  pThird->GetCommandBar()->m_nBarID = 77;  // the same as the second's

  CKTPCommandBarList list;
  DWORD nID = 0x1000000;
  KTPCOMMANDBARS_PROPEXCHANGE_PARAM param;
  toolBar->GenerateCommandBarList(nID, &list, &param);
  EXPECT_EQ(list.GetSize(), 4);
  EXPECT_EQ(toolBar->m_nBarID, 0x1000000u);
  EXPECT_EQ(pFirst->GetCommandBar()->m_nBarID, 0x1000000u);
  EXPECT_EQ(pSecond->GetCommandBar()->m_nBarID, 77u);
  EXPECT_EQ(pThird->GetCommandBar()->m_nBarID, 0x1000001u);
  EXPECT_EQ(nID, 0x1000002u);
  for (INT_PTR i = 0; i < list.GetSize(); ++i) list[i]->InternalRelease();
}

// The special controls the bars make for themselves are never written.
TEST(Persist, TemporaryControlsAreNeverWritten) {
  Held<CKTPCommandBars> source = MakeFullOwner();
  ASSERT_NE(FindById(source->GetToolBar(kStandardId), kTemporaryId), nullptr);
  const Bytes saved = SaveBytes(source.get());
  EXPECT_FALSE(Contains(saved, L"Temporary"));
  EXPECT_TRUE(Contains(saved, L"Radio"));
  Held<CKTPCommandBars> owner = MakeEmptyOwner();
  ASSERT_EQ(TryLoad(owner.get(), saved), 0);
  EXPECT_EQ(FindById(owner->GetToolBar(kStandardId), kTemporaryId), nullptr);
}

namespace {

// One bar written as a version of nSchema would write it, read back.
CKTPCommandBar* RoundTripAtSchema(CKTPCommandBar* pBar, int nSchema) {
  std::vector<ValueRecord> log;
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    CRecordingExchange px(ar, &log);
    px.SetSchema(nSchema);
    px.ExchangeSchema();
    CObject* pObject = pBar;
    px.ExchangeObjectInstance(&pObject, RUNTIME_CLASS(CKTPCommandBar));
    pBar->DoPropExchange(&px);
    ar.Close();
  }
  Bytes bytes = BytesOf(file);
  PatchClassSchemas(bytes, log, nSchema);
  CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&in, CArchive::load);
  CKTPPropExchangeArchive px(ar);
  px.ExchangeSchema();
  EXPECT_EQ(px.GetSchema(), nSchema);
  CObject* pObject = nullptr;
  EXPECT_TRUE(px.ExchangeObjectInstance(&pObject, RUNTIME_CLASS(CKTPCommandBar)));
  auto* pLoaded = DYNAMIC_DOWNCAST(CKTPCommandBar, pObject);
  if (pLoaded) pLoaded->DoPropExchange(&px);
  EXPECT_EQ(ar.Read(bytes.data(), 1), 0u) << "every byte read at schema " << nSchema;
  return pLoaded;
}

}  // namespace

// What data of older versions mean: menu bars saved before schema 17 could
// not be closed, a custom style of 0 meant none before 18, popups before 20
// always had a gripper.
TEST(Persist, OlderSchemasFollowTheirRules) {
  const struct {
    const char* name;
    int nSchema;
    int nExpected;
  } cases[] = {
      {"Closeable of a menu bar", 16, FALSE},  {"Closeable of a menu bar", 17, TRUE},
      {"CustomStyle 0", 17, -1},                 {"CustomStyle 0", 18, 0},
      {"gripper of a popup", 19, TRUE},          {"gripper of a popup", 20, FALSE},
      {"gripper of a popup", 44, FALSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.name << " at schema " << c.nSchema);
    const std::string name = c.name;
    if (name.rfind("Closeable", 0) == 0) {
      Held<CKTPMenuBar> bar(new CKTPMenuBar);
      bar->SetCloseable(TRUE);
      Held<CKTPCommandBar> loaded(RoundTripAtSchema(bar.get(), c.nSchema));
      ASSERT_TRUE(loaded);
      EXPECT_EQ(loaded->m_bCloseable, c.nExpected);
    } else if (name.rfind("CustomStyle", 0) == 0) {
      Held<CKTPToolBar> bar(new CKTPToolBar);
      AddButton(bar.get(), 7, L"x")->SetCustomStyle(0);
      Held<CKTPCommandBar> loaded(RoundTripAtSchema(bar.get(), c.nSchema));
      ASSERT_TRUE(loaded);
      ASSERT_EQ(loaded->GetControlCount(), 1);
      EXPECT_EQ(loaded->GetControl(0)->m_buttonCustomStyle, c.nExpected);
    } else {
      Held<CKTPPopupBar> bar(CKTPPopupBar::CreatePopupBar(nullptr));
      bar->SetShowGripper(FALSE);
      Held<CKTPCommandBar> loaded(RoundTripAtSchema(bar.get(), c.nSchema));
      ASSERT_TRUE(loaded);
      EXPECT_EQ(loaded->IsGripperVisible() ? TRUE : FALSE, c.nExpected);
    }
  }
}

// A control of a class that cannot be made, or data that end early, fail
// the load with an archive exception and leave the owner's bars, controls
// and originals as they were. (Loading used to empty a list first.)
TEST(Persist, FailedLoadLeavesTheBarsAsTheyWere) {
  Held<CKTPCommandBars> source = MakeFullOwner();
  std::vector<ValueRecord> log;
  const Bytes saved = SaveRecorded(source.get(), log);
  ASSERT_EQ(saved, SaveBytes(source.get()));
  const std::vector<size_t> records = NewClassRecords(saved, log);
  ASSERT_GE(records.size(), 5u);

  const Bytes before = SaveBytes(source.get());
  // The last class record is a control's deep inside the data.
  const Bytes unknown = WithClassName(saved, records.back(), "CKTPNoSuchControl");
  const Bytes truncated(saved.begin(), saved.begin() + static_cast<ptrdiff_t>(saved.size() - 3));
  EXPECT_EQ(TryLoad(source.get(), unknown), CArchiveException::badClass);
  EXPECT_EQ(SaveBytes(source.get()), before);
  EXPECT_EQ(TryLoad(source.get(), truncated), CArchiveException::endOfFile);
  EXPECT_EQ(SaveBytes(source.get()), before);

  // One list on its own: a section whose class cannot be made leaves it whole.
  CKTPToolBar* pStandard = source->GetToolBar(kStandardId);
  const int nCount = pStandard->GetControlCount();
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    CKTPPropExchangeArchive px(ar);
    pStandard->GetControls()->DoPropExchange(&px);
    ar.Close();
  }
  Bytes list = BytesOf(file);
  const char* pszName = "CKTPControlCheckBox";
  auto it = std::search(list.begin(), list.end(), pszName, pszName + std::strlen(pszName));
  ASSERT_NE(it, list.end());
  *(it + 5) = 'X';  // "CKTPCXntrolCheckBox"
  CMemFile in(list.data(), static_cast<UINT>(list.size()));
  CArchive ar(&in, CArchive::load);
  CKTPPropExchangeArchive px(ar);
  int nCause = 0;
  try {
    pStandard->GetControls()->DoPropExchange(&px);
  } catch (CArchiveException* e) {
    nCause = e->m_cause;
    e->Delete();
  }
  EXPECT_EQ(nCause, CArchiveException::badClass);
  EXPECT_EQ(pStandard->GetControlCount(), nCount);
  EXPECT_EQ(SaveBytes(source.get()), before);
}

// A control saved with a kind its class cannot have (a button saved as a
// combo box or an edit box, a field as the other field, a label as a
// button, a kind nobody knows) refuses the load, which leaves the owner as
// it was: bars and paint take a control of a kind for that kind's class,
// and a button drawn as a combo box wrote past its end. A kind the class
// can have loads (a button may look like a check box). (Such kinds used to
// be taken as they were.)
TEST(Persist, KindsTheClassCannotHaveAreRefused) {
  Held<CKTPCommandBars> source = MakeFullOwner();
  std::vector<ValueRecord> log;
  const Bytes saved = SaveRecorded(source.get(), log);
  // A control's "Type" is followed by its "Id" (a bar's by "Position").
  auto typeOf = [&](auto match) -> size_t {
    for (size_t i = 0; i + 1 < log.size(); ++i)
      if (log[i].strName == L"Type" && log[i + 1].strName == L"Id" &&
          match(GetLong(saved, log[i].nOffset), GetLong(saved, log[i + 1].nOffset)))
        return log[i].nOffset;
    return 0;
  };
  auto byId = [&](LONG lId) { return typeOf([lId](LONG, LONG l) { return l == lId; }); };
  const size_t nSplit = typeOf([](LONG lType, LONG) { return lType == ktpControlSplitButtonPopup; });
  const struct {
    const char* name;
    size_t nOffset;
    LONG lType;
    bool bLoads;
  } cases[] = {
      {"a button as a combo box", byId(503), ktpControlComboBox, false},
      {"a button as an edit box", byId(503), ktpControlEdit, false},
      {"a button as a gallery", byId(503), ktpControlGallery, false},
      {"an edit box as a combo box", byId(501), ktpControlComboBox, false},
      {"a combo box as an edit box", byId(502), ktpControlEdit, false},
      {"a label as a button", byId(601), ktpControlButton, false},
      {"a link as a combo box", byId(602), ktpControlComboBox, false},
      {"a button as a kind nobody knows", byId(503), 77, false},
      {"a check box as a button", byId(402), ktpControlButton, true},
      {"a button as a check box", byId(503), ktpControlCheckBox, true},
      {"a split button as a plain popup", nSplit, ktpControlPopup, true},
  };
  const Bytes before = SaveBytes(source.get());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.nOffset, 0u);
    Bytes bytes = saved;
    PutLong(bytes, c.nOffset, c.lType);
    EXPECT_EQ(TryLoad(source.get(), bytes), c.bLoads ? 0 : CArchiveException::badClass);
    if (!c.bLoads) {
      EXPECT_TRUE(SaveBytes(source.get()) == before) << "the owner changed";
      continue;
    }
    auto count = [&](CKTPCommandBars* pOwner) {
      int nKind = 0;
      for (CKTPCommandBar* pBar : AllBars(pOwner))
        for (int i = 0; i < pBar->GetControls()->GetCount(); ++i)
          if (pBar->GetControls()->GetAt(i)->GetType() == c.lType) ++nKind;
      return nKind;
    };
    Held<CKTPCommandBars> empty = MakeEmptyOwner();
    ASSERT_EQ(TryLoad(empty.get(), saved), 0);
    Held<CKTPCommandBars> owner = MakeEmptyOwner();
    ASSERT_EQ(TryLoad(owner.get(), bytes), 0);
    EXPECT_EQ(count(owner.get()), count(empty.get()) + 1);
    // Back to the saved layout for the next case.
    ASSERT_EQ(TryLoad(source.get(), saved), 0);
  }
}

// A layout whose popup controls name their own bar or a bar above them:
// the load goes through, those links stay empty, and the bars can be
// copied, searched and saved.
TEST(Persist, SelfLinksAndCyclesAreRefused) {
  // Tool bar -> A -> B -> C, then the numbers are turned round.
  Held<CKTPCommandBars> source(new commandbar_test::CTestOwner);
  auto* pBar = new CKTPToolBar;
  pBar->m_nBarID = kStandardId;
  source->AddToolBar(pBar);
  pBar->InternalRelease();
  CKTPControlPopup* pA = AddPopup(pBar, L"a");
  CKTPControlPopup* pB = AddPopup(pA->GetCommandBar(), L"b");
  CKTPControlPopup* pC = AddPopup(pB->GetCommandBar(), L"c");
  AddPopup(pC->GetCommandBar(), L"d")->SetCommandBar(nullptr);
  std::vector<ValueRecord> log;
  const Bytes saved = SaveRecorded(source.get(), log);
  std::vector<size_t> ids;  // the "CommandBarId" values, in the order written
  for (const ValueRecord& r : log)
    if (r.strName == L"CommandBarId") ids.push_back(r.nOffset);
  ASSERT_EQ(ids.size(), 4u);
  const LONG lA = GetLong(saved, ids[0]), lB = GetLong(saved, ids[1]), lC = GetLong(saved, ids[2]);
  ASSERT_NE(lA, 0);
  ASSERT_EQ(GetLong(saved, ids[3]), 0);

  const struct {
    const char* name;
    int nPatched;  // which control's number changes
    LONG lValue;
  } cases[] = {
      {"a popup in its own bar", 1, lA},   // B lies in A and opens A
      {"a cycle of three", 3, lA},         // D lies in C and opens A
      {"a cycle of two", 2, lA},           // C lies in B and opens A
      {"every control opens its own", 0, lA},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = saved;
    PutLong(bytes, ids[static_cast<size_t>(c.nPatched)], c.lValue);
    if (c.nPatched == 0) {
      PutLong(bytes, ids[1], lA);
      PutLong(bytes, ids[2], lB);
      PutLong(bytes, ids[3], lC);
    }
    Held<CKTPCommandBars> owner(new commandbar_test::CTestOwner);
    ASSERT_EQ(TryLoad(owner.get(), bytes), 0);
    ASSERT_EQ(owner->GetToolBarCount(), 1);
    CKTPToolBar* pLoaded = owner->GetToolBarAt(0);
    // No bar lies below itself.
    for (CKTPCommandBar* pOne : AllBars(owner.get())) {
      for (int i = 0; i < pOne->GetControlCount(); ++i) {
        CKTPCommandBar* pChild = pOne->GetControl(i)->GetCommandBar();
        EXPECT_NE(pChild, pOne);
        for (CKTPCommandBar* p = pOne; p; p = p->GetParentCommandBar()) ASSERT_NE(p, pChild);
      }
    }
    Held<CKTPCommandBar> clone(pLoaded->Clone(TRUE));
    EXPECT_EQ(pLoaded->GetControls()->FindControl(0, 12345, FALSE, TRUE), nullptr);
    EXPECT_FALSE(SaveBytes(owner.get()).empty());
  }
}
