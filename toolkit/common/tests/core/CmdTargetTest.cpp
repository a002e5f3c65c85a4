/*
 * Checks that FromIUnknown leads from a COM pointer back to the C++ object behind it, through the
 * toolkit's provider interface or through MFC automation, and gives null for a foreign object or a
 * null pointer. Reference counts are compared around the lookups to show that none is left behind.
 */
#include <gtest/gtest.h>

#include "toolkit/common/core/KTPCmdTarget.h"

namespace {

// A COM object that is no command target of any kind.
class ForeignObject : public IUnknown {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override {
    if (iid == IID_IUnknown) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_nRefs; }
  // Counts without deleting, because the object lives on the test's stack.
  STDMETHODIMP_(ULONG) Release() override { return --m_nRefs; }
  ULONG m_nRefs = 1;
};

class AutomationTarget : public CCmdTarget {
 public:
  AutomationTarget() { EnableAutomation(); }
};

}  // namespace

TEST(KTPCmdTarget, FindsTheObjectBehindItsComPointers) {
  auto* pTarget = new CKTPCmdTarget;
  auto* pProvider = static_cast<IUnknown*>(pTarget->GetInterface(&IID_IKTPCmdTargetProvider));
  ASSERT_NE(pProvider, nullptr);
  // Release returns the count that remains, so the pair reads the count and leaves it as it was.
  auto refCount = [&] {
    pProvider->AddRef();
    return pProvider->Release();
  };
  const ULONG nRefs = refCount();
  EXPECT_EQ(CKTPCmdTarget::FromIUnknown(pProvider), pTarget);
  EXPECT_EQ(refCount(), nRefs) << "the lookup gives back the reference it took";
  pTarget->InternalRelease();

  auto* pAutomation = new AutomationTarget;
  // FALSE asks for the dispatch pointer without an added reference, so the one release below is
  // enough.
  EXPECT_EQ(CKTPCmdTarget::FromIUnknown(pAutomation->GetIDispatch(FALSE)), pAutomation);
  pAutomation->InternalRelease();

  ForeignObject foreign;
  EXPECT_EQ(CKTPCmdTarget::FromIUnknown(&foreign), nullptr);
  EXPECT_EQ(foreign.m_nRefs, 1u);
  EXPECT_EQ(CKTPCmdTarget::FromIUnknown(nullptr), nullptr);
}
