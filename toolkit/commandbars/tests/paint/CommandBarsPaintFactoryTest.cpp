// The theme factory's table and the process-wide paint manager: which look
// an id makes and what it does to composed frames, and SetTheme moving
// every holder's reference onto the new look while the old one goes once.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"

namespace {

BOOL ComposedFrames() { return TRUE; }
BOOL PlainFrames() { return FALSE; }

// Answers the system's composition for the test's time.
class CompositionScope {
 public:
  explicit CompositionScope(PFNKTPISCOMPOSITIONENABLED pfn) { KTPSetPaintManagerCompositionQuery(pfn); }
  ~CompositionScope() { KTPSetPaintManagerCompositionQuery(nullptr); }
};

// A reference count, read without changing it.
LONG Count(CKTPPaintManager* p) {
  p->InternalAddRef();
  return static_cast<LONG>(p->InternalRelease());
}

// A default look that counts its destruction and remembers the id its
// creator was asked for.
class CountingLook : public CKTPCommandBarsOffice2000Theme {
 public:
  explicit CountingLook(int nAsked) : m_nAsked(nAsked) {}
  ~CountingLook() override { ++s_nDestroyed; }
  int m_nAsked;
  static int s_nDestroyed;
};
int CountingLook::s_nDestroyed = 0;

CKTPPaintManager* CreateCounting(int nTheme) { return new CountingLook(nTheme); }

constexpr int kCountingTheme = 1001;

// Takes a creator out of the table again when the test ends.
class InstalledTheme {
 public:
  InstalledTheme(int nTheme, PFNKTPCREATEPAINTMANAGER pfn, BOOL bFrameDwmAllowed) : m_nTheme(nTheme) {
    const KTPPaintManagerThemeEntry entry = {nTheme, pfn, bFrameDwmAllowed};
    KTPInstallPaintManagerThemes(&entry, 1);
  }
  ~InstalledTheme() {
    const KTPPaintManagerThemeEntry entry = {m_nTheme, nullptr, TRUE};
    KTPInstallPaintManagerThemes(&entry, 1);
  }

 private:
  int m_nTheme;
};

// An observer recording each notice and the paint manager current then.
class Recorder : public IKTPPaintManagerEvents {
 public:
  void OnPaintManagerDestroyed(CKTPPaintManager* pPaintManager) override {
    m_told.push_back(pPaintManager);
    m_pCurrentThen = KTPPaintManager();
  }
  std::vector<CKTPPaintManager*> m_told;
  CKTPPaintManager* m_pCurrentThen = nullptr;
};

}  // namespace

// Every id the factory knows, with the column that says whether the look
// leaves composed frames on. No look but the default exists yet, so every
// id makes it; the id is stored as asked.
TEST(PaintManagerFactory, EveryIdMakesTheDefaultLookAndFollowsTheFrameColumn) {
  struct Row {
    int nTheme;
    BOOL bFramesAllowed;
  };
  const Row rows[] = {
      {0, TRUE},   {1, TRUE},   {2, TRUE},   {3, TRUE},   {4, TRUE},   {5, FALSE},  {6, FALSE},  {7, TRUE},
      {8, TRUE},   {9, TRUE},   {10, TRUE},  {11, TRUE},  {12, FALSE}, {13, FALSE}, {14, FALSE}, {15, FALSE},
      {16, FALSE}, {17, FALSE}, {18, FALSE}, {19, FALSE}, {20, FALSE}, {21, FALSE}, {-1, TRUE},  {22, TRUE},
      {INT_MIN, TRUE},
  };
  for (const BOOL bComposed : {TRUE, FALSE}) {
    CompositionScope composition(bComposed ? &ComposedFrames : &PlainFrames);
    for (const Row& row : rows) {
      SCOPED_TRACE(testing::Message() << "theme " << row.nTheme << ", composed " << bComposed);
      g_bFrameDwmAllowed = !bComposed;  // the factory must write it every time
      CKTPPaintManager* p = CKTPPaintManager::CreateTheme(row.nTheme);
      ASSERT_NE(p, nullptr);
      EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CKTPCommandBarsOffice2000Theme)));
      EXPECT_EQ(p->GetThemeId(), row.nTheme);
      EXPECT_EQ(p->GetThemeStyleValue(), 0);
      EXPECT_EQ(g_bFrameDwmAllowed, bComposed && row.bFramesAllowed);
      EXPECT_EQ(Count(p), 1);
      p->InternalRelease();
    }
  }
}

// A look that installs its creator is made for its id (13 is asked as 13,
// the creator builds what it likes and the factory stores 13); the entry's
// own column decides frames; taking the creator out brings the default
// back with the built-in column.
TEST(PaintManagerFactory, InstalledCreatorsAreAskedWithTheIdAsRequested) {
  CompositionScope composition(&ComposedFrames);
  {
    InstalledTheme look13(13, &CreateCounting, FALSE);
    InstalledTheme look3(3, &CreateCounting, TRUE);
    InstalledTheme look12(12, &CreateCounting, TRUE);  // a look that says otherwise than the built-in column

    struct Row {
      int nTheme;
      BOOL bFramesAllowed;
    };
    for (const Row& row : {Row{13, FALSE}, Row{3, TRUE}, Row{12, TRUE}}) {
      SCOPED_TRACE(row.nTheme);
      CKTPPaintManager* p = CKTPPaintManager::CreateTheme(row.nTheme);
      CountingLook* pLook = dynamic_cast<CountingLook*>(p);
      ASSERT_NE(pLook, nullptr);
      EXPECT_EQ(pLook->m_nAsked, row.nTheme);
      EXPECT_EQ(p->GetThemeId(), row.nTheme);
      EXPECT_EQ(g_bFrameDwmAllowed, row.bFramesAllowed);
      p->InternalRelease();
    }
    // Installing an id again replaces its creator.
    EXPECT_EQ(KTPFindPaintManagerTheme(13)->pfnCreate, &CreateCounting);
  }
  EXPECT_EQ(KTPFindPaintManagerTheme(13), nullptr);
  CKTPPaintManager* p = CKTPPaintManager::CreateTheme(12);
  EXPECT_EQ(dynamic_cast<CountingLook*>(p), nullptr);
  EXPECT_FALSE(g_bFrameDwmAllowed);
  p->InternalRelease();
}

// Holders (bars, controls, frame hooks) keep one reference each on the
// current paint manager; after SetTheme the new one carries exactly the old
// count, the old one was destroyed once, and every observer heard it once,
// at a moment when the current paint manager already was the new one.
TEST(PaintManagerCurrent, SetThemeMovesEveryReferenceAndDestroysTheOldOnce) {
  InstalledTheme counting(kCountingTheme, &CreateCounting, TRUE);
  for (const int nHolders : {0, 1, 3}) {
    SCOPED_TRACE(testing::Message() << nHolders << " holders");
    CKTPPaintManager::SetTheme(kCountingTheme);
    CKTPPaintManager* pOld = KTPPaintManager();
    ASSERT_NE(dynamic_cast<CountingLook*>(pOld), nullptr);
    for (int i = 0; i < nHolders; ++i) EXPECT_EQ(KTPPaintManagerAddRef(), pOld);
    Recorder observers[3];
    for (Recorder& r : observers) pOld->AddObserver(&r);
    const LONG nOldCount = Count(pOld);
    EXPECT_EQ(nOldCount, 1 + nHolders);

    const int nDestroyedBefore = CountingLook::s_nDestroyed;
    CKTPPaintManager::SetTheme(kCountingTheme);
    CKTPPaintManager* pNew = KTPPaintManager();

    EXPECT_NE(pNew, pOld);
    EXPECT_EQ(CountingLook::s_nDestroyed - nDestroyedBefore, 1);
    EXPECT_EQ(Count(pNew), nOldCount);
    EXPECT_EQ(pNew->GetThemeId(), kCountingTheme);
    for (Recorder& r : observers) {
      ASSERT_EQ(r.m_told.size(), 1u);
      EXPECT_EQ(r.m_told[0], pOld);
      EXPECT_EQ(r.m_pCurrentThen, pNew);
    }
    // The holders give back what they took, on the new paint manager.
    for (int i = 0; i < nHolders; ++i) KTPPaintManagerRelease();
    EXPECT_EQ(Count(pNew), 1);
    EXPECT_EQ(KTPPaintManager(), pNew);
  }
  // Back to the default look for the tests after this one.
  CKTPPaintManager::SetTheme(0);
  EXPECT_EQ(KTPPaintManager()->GetThemeId(), 0);
}
