// Layouts loaded into a real frame (bars docked on every edge and floating,
// custom icons, a hosted edit, a customised menu bar): a refused load leaves
// the whole frame as it was (bars, controls, places, icons, the hosted and
// the frame's own windows, the owner's options), a merged bar moves only
// through its dock bars and keeps its class's kind, no loaded bar doubles
// one of the program's, a custom control hosts
// only the window the program lent it, and a layout of more than 10,000
// controls or of a later schema is refused. PersistFrameCorpus runs the
// seeded mutations of three saved layouts (default, customised, many
// controls): a sample always, all of them as their own ctest entry (label
// "corpus"), each load ending in success or CArchiveException within 5 s.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CommandBarPersistFrameKit.h"
#include "toolkit/commandbars/controls/combo/KTPControlComboBoxPopupBar.h"
#include "CommandBarPersistMutations.h"
#include "toolkit/common/tests/CorpusWatchdog.h"

using namespace persist_frame;

namespace {

using Watchdog = persist_test::CaseWatchdog<5>;

const Source& SourceFor(Variant variant) {
  static std::unique_ptr<Source> sources[3];
  std::unique_ptr<Source>& source = sources[static_cast<int>(variant)];
  if (!source) {
    Frame frame(variant);
    source = std::make_unique<Source>(SourceOf(frame.Owner()));
  }
  return *source;
}

// The text of an archive exception's message; empty for success.
struct Outcome {
  int nCause = 0;  // 0 loaded, -1 another exception
  std::wstring strMessage;
};

Outcome Load(CKTPCommandBars* pOwner, const Bytes& bytes) {
  Outcome outcome;
  try {
    LoadBytes(pOwner, bytes);
  } catch (CArchiveException* e) {
    outcome.nCause = e->m_cause == 0 ? 1000 : e->m_cause;
    wchar_t text[512] = {};
    e->GetErrorMessage(text, 512);
    outcome.strMessage = text;
    e->Delete();
  } catch (CException* e) {
    outcome.nCause = -1;
    e->Delete();
  }
  return outcome;
}

size_t OffsetOf(const Source& source, const wchar_t* pszName, int nWhich = 0) {
  for (const ValueRecord& r : source.log)
    if (r.strName == pszName && nWhich-- == 0) return r.nOffset;
  ADD_FAILURE() << "no value named " << std::string(pszName, pszName + wcslen(pszName));
  return 0;
}

}  // namespace

// Each load is refused with its cause, and afterwards the frame is exactly
// as before: the customised layout carries an icon the frame does not have,
// which a load used to give the image manager while reading.
TEST(PersistFrame, RefusedLoadsLeaveTheWholeFrameAsItWas) {
  const Source& source = SourceFor(Variant::kCustomised);
  const std::vector<size_t> classes = NewClassRecords(source.bytes, source.log);
  ASSERT_GT(classes.size(), 4u);
  auto laterSchema = [&](size_t nRecord) {
    Bytes b = source.bytes;
    const WORD wSchema = 45;
    std::memcpy(b.data() + nRecord + 2, &wSchema, sizeof(wSchema));
    return b;
  };
  Bytes markerLater = source.bytes;
  PutLong(markerLater, 4, 45);
  const struct {
    const char* name;
    Bytes bytes;
    int nCause;
  } cases[] = {
      {"cut short after every icon", Bytes(source.bytes.begin(), source.bytes.end() - 3),
       CArchiveException::endOfFile},
      {"the last control of a class that does not exist",
       WithClassName(source.bytes, classes.back(), "CKTPNoSuchControl"), CArchiveException::badClass},
      {"a control's class written by a later version", laterSchema(classes.back()), CArchiveException::badSchema},
      {"the first bar's class written by a later version", laterSchema(classes.front()),
       CArchiveException::badSchema},
      {"the layout written by a later version", markerLater, CArchiveException::badSchema},
      {"a tool bar swapped for a control", WithClassName(source.bytes, classes.front(), "CKTPControlButton"),
       CArchiveException::badClass},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Frame frame;
    const std::string before = frame.State();
    const Bytes icons = frame.IconBytes();
    EXPECT_EQ(Load(frame.Owner(), c.bytes).nCause, c.nCause);
    EXPECT_EQ(frame.IconBytes(), icons) << "the icons changed";
    EXPECT_EQ(FirstDifferentLine(before, frame.State()), "");
  }
  // The same layout whole goes through and brings its icons along.
  CKTPImageManagerIconSet* pSet = nullptr;
  auto hasIcon = [&pSet](Frame& frame, int nIcon) {
    return frame.Owner()->GetImageManager()->GetIconSets().Lookup(static_cast<UINT>(nIcon), pSet) != FALSE;
  };
  {
    Frame frame;
    ASSERT_EQ(Load(frame.Owner(), source.bytes).nCause, 0);
    for (int nIcon : {kCustomIcon2, kCustomIcon3, kCustomIcon4}) EXPECT_TRUE(hasIcon(frame, nIcon)) << nIcon;
    EXPECT_EQ(frame.Broken(), "");
  }
  // A second section for a document's menu read already is read past and
  // dropped, and so is its item's icon: the menu saved second is made a
  // second one of the first.
  Bytes twice = source.bytes;
  size_t nOffsets[2] = {0, 0};
  for (const ValueRecord& r : source.log) {
    if (r.strName != L"Id") continue;
    const LONG lId = GetLong(twice, r.nOffset);
    if (lId == static_cast<LONG>(kMDIMenuId) && !nOffsets[0]) nOffsets[0] = r.nOffset;
    if (lId == static_cast<LONG>(kOtherMDIMenuId) && !nOffsets[1]) nOffsets[1] = r.nOffset;
  }
  ASSERT_TRUE(nOffsets[0] && nOffsets[1]);
  const bool bOtherSecond = nOffsets[1] > nOffsets[0];
  const size_t nFirst = bOtherSecond ? nOffsets[0] : nOffsets[1];
  PutLong(twice, bOtherSecond ? nOffsets[1] : nOffsets[0], GetLong(twice, nFirst));
  Frame frame;
  ASSERT_EQ(Load(frame.Owner(), twice).nCause, 0);
  EXPECT_TRUE(hasIcon(frame, kCustomIcon2));
  EXPECT_TRUE(hasIcon(frame, bOtherSecond ? kCustomIcon3 : kCustomIcon4)) << "the menu read";
  EXPECT_FALSE(hasIcon(frame, bOtherSecond ? kCustomIcon4 : kCustomIcon3)) << "the menu dropped";
  EXPECT_EQ(frame.Broken(), "");
}

// The customised layout had the left bar on the right edge: merged into the
// frame's left bar, the bar moves to the right dock bar, which lists it
// (the merge used to change only the bar's own idea of its place).
TEST(PersistFrame, MergedBarsMoveOnlyThroughTheirDockBars) {
  Frame frame;
  CKTPToolBar* pLeft = frame.Owner()->GetToolBar(kLeftId);
  ASSERT_EQ(pLeft->GetDockBar(), frame.Owner()->GetDockBar(ktpBarLeft));
  ASSERT_EQ(Load(frame.Owner(), SourceFor(Variant::kCustomised).bytes).nCause, 0);
  EXPECT_EQ(frame.Broken(), "");
  EXPECT_EQ(pLeft->GetPosition(), ktpBarRight);
  EXPECT_EQ(pLeft->GetDockBar(), frame.Owner()->GetDockBar(ktpBarRight));
  EXPECT_EQ(frame.Owner()->GetDockBar(ktpBarLeft)->FindBar(pLeft), -1);
  // The floating bar was docked at the bottom by the user: it docks there.
  CKTPToolBar* pFloating = frame.Owner()->GetToolBar(kFloatingId);
  EXPECT_EQ(pFloating->GetDockBar(), frame.Owner()->GetDockBar(ktpBarBottom));
  // And the other way round: a frame where the user docked it gets the
  // default layout, and the bar floats again, out of every dock bar.
  {
    Frame customised(Variant::kCustomised);
    CKTPToolBar* pBar = customised.Owner()->GetToolBar(kFloatingId);
    ASSERT_NE(pBar->GetDockBar(), nullptr);
    ASSERT_EQ(Load(customised.Owner(), SourceFor(Variant::kDefault).bytes).nCause, 0);
    EXPECT_EQ(customised.Broken(), "");
    EXPECT_EQ(pBar->GetDockBar(), nullptr);
    EXPECT_EQ(pBar->GetPosition(), ktpBarFloating);
    EXPECT_NE(pBar->GetSafeHwnd(), nullptr);
  }
  // Places that are no edge leave a docked bar where it is.
  const Source& source = SourceFor(Variant::kDefault);
  for (LONG lPosition : {LONG(ktpBarPopup), LONG(ktpBarNone), LONG(-1), LONG(99)}) {
    SCOPED_TRACE(lPosition);
    Frame other;
    Bytes bytes = source.bytes;
    for (const ValueRecord& r : source.log)
      if (r.strName == L"Position") PutLong(bytes, r.nOffset, lPosition);
    ASSERT_EQ(Load(other.Owner(), bytes).nCause, 0);
    EXPECT_EQ(other.Broken(), "");
    EXPECT_EQ(other.Owner()->GetToolBar(kLeftId)->GetPosition(), ktpBarLeft);
  }
}

// A loaded bar that would stand beside the program's bar of its id (being
// of another class), or be a second menu bar, is dropped; the program's
// bars stay as they were (the load used to add it).
TEST(PersistFrame, LoadedBarsNeverDoubleTheProgramsBars) {
  const Source& source = SourceFor(Variant::kDefault);
  std::vector<size_t> barIds;
  for (const ValueRecord& r : source.log)
    if (r.strName == L"BarID") barIds.push_back(r.nOffset);
  size_t nMenuBar = 0, nFormat = 0;
  for (size_t nOffset : barIds) {
    if (GetLong(source.bytes, nOffset) == static_cast<LONG>(kMenuBarId)) nMenuBar = nOffset;
    if (GetLong(source.bytes, nOffset) == static_cast<LONG>(kFormatId)) nFormat = nOffset;
  }
  ASSERT_TRUE(nMenuBar && nFormat);
  const struct {
    const char* name;
    size_t nOffset;
    LONG lId;
  } cases[] = {
      {"the menu bar under another id", nMenuBar, 77},
      {"the menu bar under the id of no bar", nMenuBar, -1},
      {"a tool bar under the menu bar's id", nFormat, static_cast<LONG>(kMenuBarId)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Frame frame;
    const int nBars = frame.Owner()->GetToolBarCount();
    Bytes bytes = source.bytes;
    PutLong(bytes, c.nOffset, c.lId);
    ASSERT_EQ(Load(frame.Owner(), bytes).nCause, 0);
    EXPECT_EQ(frame.Broken(), "");
    EXPECT_EQ(frame.Owner()->GetToolBarCount(), nBars);
  }
}

// The stored kind of a bar is not the bar's: every kind written over every
// tool bar's leaves each bar with its class's kind, merged or added.
TEST(PersistFrame, BarsKeepTheKindOfTheirClass) {
  const Source& source = SourceFor(Variant::kDefault);
  for (LONG lType : {LONG(ktpBarTypeMenuBar), LONG(ktpBarTypeNormal), LONG(ktpBarTypePopup),
                     LONG(ktpBarTypeRibbon), LONG(77)}) {
    SCOPED_TRACE(lType);
    Bytes bytes = source.bytes;
    // A bar's "Type" is followed by its "Position" (a control's by its "Id").
    for (size_t i = 0; i + 1 < source.log.size(); ++i) {
      const ValueRecord& r = source.log[i];
      if (r.strName == L"Type" && r.vt == VT_I4 && source.log[i + 1].strName == L"Position")
        PutLong(bytes, r.nOffset, lType);
    }
    Frame frame;
    ASSERT_EQ(Load(frame.Owner(), bytes).nCause, 0);
    EXPECT_EQ(frame.Broken(), "");
    Held<CKTPCommandBars> empty(new commandbar_test::CTestOwner);
    ASSERT_EQ(Load(empty.get(), bytes).nCause, 0);
    for (int i = 0; i < empty->GetToolBarCount(); ++i) {
      CKTPToolBar* pBar = empty->GetToolBarAt(i);
      EXPECT_EQ(pBar->GetType(), pBar->IsKindOf(RUNTIME_CLASS(CKTPMenuBar)) ? ktpBarTypeMenuBar : ktpBarTypeNormal)
          << pBar->m_nBarID;
    }
  }
}

// A custom control names its window by id only: it hosts the window the
// program lent for that id and nothing else, whatever the id names in the
// frame; and a lent window that is one of the frame's own is refused too.
TEST(PersistFrame, CustomControlsHostOnlyLentWindows) {
  const Source& source = SourceFor(Variant::kDefault);
  const size_t nControlId = OffsetOf(source, L"ControlId");
  const struct {
    const char* name;
    LONG lId;
    bool bLendView;  // the program lends the view under the edit's id
    bool bHostsEdit;
  } cases[] = {
      {"the lent edit", kEditId, false, true},
      {"the view", AFX_IDW_PANE_FIRST, false, false},
      {"the status bar", AFX_IDW_STATUS_BAR, false, false},
      {"the top dock bar", AFX_IDW_DOCKBAR_TOP, false, false},
      {"the left dock bar", AFX_IDW_DOCKBAR_LEFT, false, false},
      {"an id nothing has", 31337, false, false},
      {"the view lent under the edit's id", kEditId, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Frame frame;
    if (c.bLendView) frame.Owner()->SetCustomControlWindow(kEditId, frame.View());
    CRect rcView;
    ::GetWindowRect(frame.View(), &rcView);
    Bytes bytes = source.bytes;
    PutLong(bytes, nControlId, c.lId);
    ASSERT_EQ(Load(frame.Owner(), bytes).nCause, 0);
    frame.Owner()->RecalcFrameLayout(FALSE);
    EXPECT_EQ(frame.Broken(), "");
    auto* pCustom = DYNAMIC_DOWNCAST(
        CKTPControlCustom, frame.Owner()->GetToolBar(kStandardId)->GetControls()->FindControl(ktpControlCustom, 401,
                                                                                             FALSE, FALSE));
    ASSERT_NE(pCustom, nullptr);
    EXPECT_EQ(pCustom->GetControl(), c.bHostsEdit ? frame.Edit() : nullptr);
    EXPECT_EQ(::GetParent(frame.View()), frame.Window().m_hWnd);
    EXPECT_NE(::GetWindowLongPtrW(frame.View(), GWL_STYLE) & WS_VISIBLE, 0);
  }
}

// A layout may hold 10,000 controls; one more is refused with an error that
// says why, and the frame stays as it was.
TEST(PersistFrame, LayoutsOfMoreThanTenThousandControlsAreRefused) {
  for (int nControls : {10000, 10001}) {
    SCOPED_TRACE(nControls);
    Held<CKTPCommandBars> source(new commandbar_test::CTestOwner);
    auto* pBar = new CKTPToolBar;
    pBar->m_nBarID = kManyId;
    source->AddToolBar(pBar);
    pBar->InternalRelease();
    for (int i = 0; i < nControls; ++i) pBar->GetControls()->Add(ktpControlButton, 1 + i % 30000);
    const Bytes bytes = SaveBytes(source.get());
    Frame frame;
    const std::string before = frame.State();
    const Outcome outcome = Load(frame.Owner(), bytes);
    if (nControls <= CKTPPersistLoad::kMaxLoadedControls) {
      EXPECT_EQ(outcome.nCause, 0);
      ASSERT_NE(frame.Owner()->GetToolBar(kManyId), nullptr);
      EXPECT_EQ(frame.Owner()->GetToolBar(kManyId)->GetControlCount(), nControls);
      continue;
    }
    EXPECT_EQ(outcome.nCause, CArchiveException::badIndex);
    EXPECT_NE(outcome.strMessage.find(L"more than 10000 controls"), std::wstring::npos);
    EXPECT_EQ(FirstDifferentLine(before, frame.State()), "");
  }
}

namespace {
// The thread's list box windows (a combo's list is a top-level one).
int ThreadWindows() {
  int nCount = 0;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hWnd, LPARAM lParam) {
        wchar_t szClass[32] = {};
        ::GetClassNameW(hWnd, szClass, 32);
        if (::lstrcmpiW(szClass, L"ListBox") == 0) ++*reinterpret_cast<int*>(lParam);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&nCount));
  return nCount;
}
}  // namespace

// 300 combo boxes load without a window among them (their lists used to
// make theirs on loading): each keeps its items and selection, and its list
// makes its window when it first drops, with the same items.
TEST(PersistFrame, LoadedComboBoxesMakeTheirListsWhenDropped) {
  Held<CKTPCommandBars> source(new commandbar_test::CTestOwner);
  auto* pBar = new CKTPToolBar;
  pBar->m_nBarID = kManyId;
  source->AddToolBar(pBar);
  pBar->InternalRelease();
  for (int i = 0; i < 300; ++i) {
    auto* pCombo = DYNAMIC_DOWNCAST(CKTPControlComboBox, pBar->GetControls()->Add(ktpControlComboBox, 700 + i));
    ASSERT_NE(pCombo, nullptr);
    for (LPCWSTR lpszItem : {L"one", L"two", L"three"}) pCombo->AddString(lpszItem);
  }
  const Bytes bytes = SaveBytes(source.get());
  const int nBefore = ThreadWindows();
  Held<CKTPCommandBars> owner(new commandbar_test::CTestOwner);
  ASSERT_EQ(Load(owner.get(), bytes).nCause, 0);
  EXPECT_EQ(ThreadWindows(), nBefore) << "loading made windows";
  CKTPToolBar* pLoaded = owner->GetToolBar(kManyId);
  ASSERT_NE(pLoaded, nullptr);
  ASSERT_EQ(pLoaded->GetControlCount(), 300);
  auto* pCombo = DYNAMIC_DOWNCAST(CKTPControlComboBox, pLoaded->GetControl(299));
  ASSERT_NE(pCombo, nullptr);
  CKTPControlComboBoxList* pList = pCombo->GetListBar();
  ASSERT_NE(pList, nullptr);
  EXPECT_EQ(pList->GetSafeHwnd(), nullptr);
  EXPECT_EQ(pCombo->GetCount(), 3);
  pCombo->SetCurSel(2);
  EXPECT_EQ(pCombo->GetLBText(1), CString(L"two"));
  EXPECT_EQ(pList->FindStringExact(-1, L"THREE"), 2);
  ASSERT_TRUE(pList->CreateListBox());  // what its first drop does
  EXPECT_EQ(::SendMessageW(pList->GetSafeHwnd(), LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(pCombo->GetCurSel(), 2);
  EXPECT_EQ(pCombo->GetLBText(0), CString(L"one"));
  EXPECT_EQ(ThreadWindows(), nBefore + 1);
}

// ---- the seeded corpus ------------------------------------------------------

namespace {

// About 1,000 mutations of the layout (a sample of a sixteenth of them
// always): truncations, seeded byte flips, counts and values at their
// extremes, schemas and class swaps.
std::vector<Mutation> CorpusOf(Variant variant, bool bFull) {
  const Source& source = SourceFor(variant);
  const size_t nScale = bFull ? 1 : 16;
  std::vector<Mutation> all;
  auto add = [&](const std::vector<Mutation>& family, size_t nKeep) {
    for (Mutation& m : Pick(family, nKeep / nScale)) all.push_back(std::move(m));
  };
  add(TruncationsOf(source, source.bytes.size() / 240 + 1), 240);
  add(ByteFlipsOf(source, 1000 * (static_cast<unsigned>(variant) + 1), static_cast<unsigned>(650 / nScale)), 650);
  add(ExtremesOf(source, true), 60);
  add(ExtremesOf(source, false), 160);
  add(SchemasOf(source), 60);
  add(ClassSwapsOf(source), 120);
  return all;
}

void RunCorpus(Variant variant, bool bFull) {
  const std::vector<Mutation> cases = CorpusOf(variant, bFull);
  Watchdog watchdog;
  std::unique_ptr<Frame> frame;
  std::string before;
  int nLoaded = 0, nRefused = 0;
  for (const Mutation& m : cases) {
    const Case c{m.name, m.make()};
    if (!frame) {
      frame = std::make_unique<Frame>();
      before = frame->State();
    }
    watchdog.Arm(c.name);
    const Outcome outcome = Load(frame->Owner(), c.bytes);
    EXPECT_NE(outcome.nCause, -1) << c.name << ": an exception other than an archive one";
    if (outcome.nCause != 0) {
      ++nRefused;
      EXPECT_EQ(FirstDifferentLine(before, frame->State()), "") << c.name << ": a refused load changed the frame";
    } else {
      ++nLoaded;
      frame->Owner()->RecalcFrameLayout(FALSE);
      EXPECT_EQ(frame->Broken(), "") << c.name;
      frame.reset();  // the next case starts from the frame as built
    }
    watchdog.Disarm();
  }
  std::printf("%zu cases: %d loaded, %d refused\n", cases.size(), nLoaded, nRefused);
}

}  // namespace

TEST(PersistFrameCorpus, DefaultLayout) { RunCorpus(Variant::kDefault, false); }
TEST(PersistFrameCorpus, CustomisedLayout) { RunCorpus(Variant::kCustomised, false); }
TEST(PersistFrameCorpus, ManyControls) { RunCorpus(Variant::kManyControls, false); }

// The whole seeded set (ctest entry toolkit_commandbars_persist_frame_corpus).
TEST(PersistFrameCorpusFull, DISABLED_DefaultLayout) { RunCorpus(Variant::kDefault, true); }
TEST(PersistFrameCorpusFull, DISABLED_CustomisedLayout) { RunCorpus(Variant::kCustomised, true); }
TEST(PersistFrameCorpusFull, DISABLED_ManyControls) { RunCorpus(Variant::kManyControls, true); }
