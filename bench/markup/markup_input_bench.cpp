// The markup input element: a change of an inheriting property at the root
// of a tree of 10,000 input elements (the children of each held in a
// collection, as panels hold theirs) reaches every element through its
// change notification and trigger update, against a plain walk of the same
// tree calling one virtual operation per object.
#include "bench/harness/bench.h"

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/input/KTPMarkupInputElement.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupCollection.h"

class CBenchChildren : public CKTPMarkupCollection {
  DECLARE_MARKUPCLASS(CBenchChildren)
 public:
  CBenchChildren() { SetElementType(CKTPMarkupInputElement::GetClassType()); }
};

class CBenchElement : public CKTPMarkupInputElement {
  DECLARE_MARKUPCLASS(CBenchElement)
 public:
  ~CBenchElement() override {
    if (m_pChildren == nullptr) return;
    m_pChildren->SetLogicalParent(nullptr);
    m_pChildren->Release();
  }
  // Takes over the child's reference. The collection comes with the first
  // child: the leaves, most of the tree, hold none.
  void AddChild(CKTPMarkupObject* pChild) {
    if (m_pChildren == nullptr) {
      m_pChildren = new CBenchChildren();
      m_pChildren->SetLogicalParent(this);
    }
    m_pChildren->Add(pChild);
  }
  int GetLogicalChildrenCount() const override { return m_pChildren ? 1 : 0; }
  CKTPMarkupObject* GetLogicalChild(int nIndex) const override { return nIndex == 0 ? m_pChildren : nullptr; }

  CBenchChildren* m_pChildren = nullptr;
  static CKTPMarkupDependencyProperty* m_pToneProperty;
};

IMPLEMENT_MARKUPCLASS(nullptr, CBenchChildren, CKTPMarkupCollection)
IMPLEMENT_MARKUPCLASS(nullptr, CBenchElement, CKTPMarkupInputElement)
CKTPMarkupDependencyProperty* CBenchElement::m_pToneProperty = nullptr;
void CBenchChildren::RegisterProperties() {}
void CBenchElement::RegisterProperties() {
  m_pToneProperty = CKTPMarkupDependencyProperty::Register(
      L"BenchTone", CKTPMarkupString::GetClassType(), CBenchElement::GetClassType(),
      new CKTPMarkupPropertyMetadata(nullptr, ktpMarkupInherits));
}

namespace {

// The same walk the change takes (every logical child, depth first, the
// collections included), with one virtual call per object.
int Walk(CKTPMarkupObject* pObject) {
  int nSum = 0;
  const int nCount = pObject->GetLogicalChildrenCount();
  for (int i = 0; i < nCount; ++i) {
    CKTPMarkupObject* pChild = pObject->GetLogicalChild(i);
    nSum += pChild->GetHashCode();
    nSum += Walk(pChild);
  }
  return nSum;
}

}  // namespace

KESTRO_BENCH_FIGURE(markup_inherited_change) {
  static const BOOL bStarted = KTPInitializeApplication(0);
  (void)bStarted;
  CBenchChildren::RegisterMarkupClass();
  CBenchElement::RegisterMarkupClass();
  CKTPMarkupContext* pContext = new CKTPMarkupContext();
  // 1 root, 99 children, 100 grandchildren each: 10,000 elements.
  auto* pRoot = static_cast<CBenchElement*>(pContext->CreateMarkupObject(CBenchElement::GetClassType()));
  for (int i = 0; i < 99; ++i) {
    auto* pChild = static_cast<CBenchElement*>(pContext->CreateMarkupObject(CBenchElement::GetClassType()));
    for (int j = 0; j < 100; ++j) pChild->AddChild(pContext->CreateMarkupObject(CBenchElement::GetClassType()));
    pRoot->AddChild(pChild);
  }
  CKTPMarkupString* tones[2] = {CKTPMarkupString::CreateValue(L"warm"), CKTPMarkupString::CreateValue(L"cool")};
  int nRound = 0;
  int nSum = 0;
  bench::Result result = bench::compare(
      10000,
      [&] {
        for (int k = 0; k < 10; ++k) {
          CKTPMarkupString* pTone = tones[nRound++ & 1];
          pTone->AddRef();
          pRoot->SetValue(CBenchElement::m_pToneProperty, pTone);
        }
      },
      [&] {
        for (int k = 0; k < 10; ++k) nSum += Walk(pRoot);
      });
  bench::keep(&nSum);
  pRoot->Release();
  tones[0]->Release();
  tones[1]->Release();
  pContext->Release();
  result.note = "an inheriting property changed at the root of 10,000 input elements vs a walk with one virtual call each";
  return result;
}
