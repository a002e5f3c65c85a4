// A process that has never had a paint manager (this program makes no other
// one): the first reference creates the default look with a count of one,
// and the last one given back destroys it and empties the slot before its
// observers hear of it, so that they never fetch the dying object.
#include <gtest/gtest.h>

#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"

namespace {

class Recorder : public IKTPPaintManagerEvents {
 public:
  void OnPaintManagerDestroyed(CKTPPaintManager* pPaintManager) override {
    ++m_nTold;
    m_pTold = pPaintManager;
    m_pCurrentThen = KTPPaintManager();
  }
  int m_nTold = 0;
  CKTPPaintManager* m_pTold = nullptr;
  CKTPPaintManager* m_pCurrentThen = nullptr;
};

LONG Count(CKTPPaintManager* p) {
  p->InternalAddRef();
  return static_cast<LONG>(p->InternalRelease());
}

}  // namespace

TEST(PaintManagerFresh, FirstReferenceMakesThemeZeroAndTheLastDestroysIt) {
  // Nothing to release yet: quietly nothing.
  KTPPaintManagerRelease();

  CKTPPaintManager* p = KTPPaintManagerAddRef();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CKTPCommandBarsOffice2000Theme)));
  EXPECT_EQ(p->GetThemeId(), 0);
  EXPECT_EQ(Count(p), 1);
  EXPECT_EQ(KTPPaintManager(), p);  // adds nothing
  EXPECT_EQ(Count(p), 1);

  Recorder recorder;
  p->AddObserver(&recorder);
  KTPPaintManagerRelease();
  EXPECT_EQ(recorder.m_nTold, 1);
  EXPECT_EQ(recorder.m_pTold, p);
  // The observer asked for the current paint manager while the old one was
  // going: it got a new one, not the one being destroyed.
  ASSERT_NE(recorder.m_pCurrentThen, nullptr);
  EXPECT_NE(recorder.m_pCurrentThen, p);
  EXPECT_EQ(KTPPaintManager(), recorder.m_pCurrentThen);
  EXPECT_EQ(Count(recorder.m_pCurrentThen), 1);
}
