// The object model: types and the tag registry, the class frame across
// threads, names, dependency-property reads and writes with their
// notifications, and load errors.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupBuilderException.h"
#include "toolkit/markup/model/KTPMarkupObjectPool.h"
#include "toolkit/markup/model/KTPMarkupProperties.h"
#include "toolkit/markup/tests/testkit/MarkupTestClasses.h"

namespace {

// Each test runs against a markup context of its own. Objects that a test holds in local auto
// pointers are released when its body ends, before TearDown gives up the context.
class MarkupModel : public ::testing::Test {
 protected:
  // Registration comes before the context so that the tags, types and properties exist when a test
  // makes its first object. It runs again for every test, which relies on repeated registration
  // being harmless; a test below checks that.
  void SetUp() override {
    CTestElement::Register();
    m_pContext = new CKTPMarkupContext();
  }
  void TearDown() override { m_pContext->Release(); }

  // The cast is unchecked, so pType must be CTestElement or a class derived from it. The caller
  // owns the returned reference: the tests put it in an auto pointer, hand it to a parent through
  // AddChild, or release it themselves.
  CTestElement* NewElement(const CKTPMarkupType* pType = CTestElement::GetClassType()) {
    return static_cast<CTestElement*>(m_pContext->CreateMarkupObject(pType));
  }
  // Returns a string with one reference that belongs to the caller. SetValue takes that reference
  // over, so Text(...) can be written inline as its argument without a release.
  static CKTPMarkupString* Text(LPCWSTR lpsz) { return CKTPMarkupString::CreateValue(lpsz); }
  // Reads the count from what Release returns after a matching AddRef, leaving it as it was. The
  // caller must still hold a reference, or p may already be gone; this is why tests add one before
  // giving a value away.
  static LONG RefCount(CKTPMarkupObject* p) {
    p->AddRef();
    return static_cast<LONG>(p->Release());
  }

  CKTPMarkupContext* m_pContext = nullptr;
};

// The text of the load error a call raises, or "" when it raises none.
template <class Fn>
std::wstring LoadError(Fn fn) {
  // Load errors are thrown by pointer, so the text is copied out before Delete ends the exception.
  // The buffer of 512 leaves ample room for the 255 characters that an error keeps. Exceptions of
  // other types pass through and fail the test.
  try {
    fn();
  } catch (CKTPMarkupBuilderException* e) {
    WCHAR sz[512] = {};
    e->GetErrorMessage(sz, 512);
    e->Delete();
    return sz;
  }
  return L"";
}

// Covers lookup by tag, the base chain, and kind tests, including NULL for a tag, a type and an
// object. Unknown input gives NULL or FALSE rather than an error.
TEST_F(MarkupModel, RegistryAnswersTagsTypesAndKindTests) {
  CKTPMarkupType* pElement = CTestElement::GetClassType();
  CKTPMarkupType* pDerived = CTestDerivedElement::GetClassType();
  ASSERT_NE(pElement, nullptr);
  EXPECT_EQ(CKTPMarkupType::LookupTag(L"TestElement"), pElement);
  EXPECT_EQ(CKTPMarkupType::LookupTag(L"testelement"), nullptr) << "tags match case-sensitively";
  EXPECT_EQ(CKTPMarkupType::LookupTag(L"NoSuchTag"), nullptr);
  EXPECT_EQ(CKTPMarkupType::LookupTag(nullptr), nullptr);
  EXPECT_STREQ(pDerived->GetClassName(), L"CTestDerivedElement");
  EXPECT_EQ(pDerived->GetBaseType(), pElement);
  EXPECT_TRUE(pElement->IsInitialized());

  // An object of the derived class shows both directions: it is of its own type, of its base and
  // of the root class, but not of the unrelated CTestOwner.
  CKTPMarkupAutoPtr<CTestElement> pObject(NewElement(pDerived));
  EXPECT_TRUE(pObject->IsKindOfType(pDerived));
  EXPECT_TRUE(pObject->IsKindOfType(pElement));
  EXPECT_TRUE(pObject->IsKindOfType(CKTPMarkupObject::GetClassType()));
  EXPECT_FALSE(pObject->IsKindOfType(CTestOwner::GetClassType()));
  EXPECT_FALSE(pObject->IsKindOfType(nullptr));
  // A successful cast yields the same pointer and adds no reference for the test to release.
  EXPECT_EQ(KTPMarkupDynamicCast(pElement, pObject), pObject.Get());
  EXPECT_EQ(KTPMarkupDynamicCast(CTestOwner::GetClassType(), pObject), nullptr);
  EXPECT_EQ(KTPMarkupDynamicCast(pElement, nullptr), nullptr);
  EXPECT_EQ(pObject->GetMarkupContext(), m_pContext);

  // A string naming a tag converts to that tag's type.
  CKTPMarkupAutoPtr<CKTPMarkupString> pTag(Text(L"TestDerivedElement"));
  // The result is held in an auto pointer because the conversion hands back a reference to the
  // type object. The type it is called on, the element's, does not limit the answer: the tag in
  // the string decides.
  CKTPMarkupAutoPtr<CKTPMarkupObject> pConverted(pElement->ConvertFrom(nullptr, pTag));
  EXPECT_EQ(pConverted.Get(), pDerived);
  CKTPMarkupAutoPtr<CKTPMarkupString> pUnknown(Text(L"Nothing"));
  EXPECT_EQ(pElement->ConvertFrom(nullptr, pUnknown), nullptr);
}

// The count is taken after SetUp has registered everything, so it stays valid whatever other tests
// have added to the property list before.
TEST_F(MarkupModel, RegisteringAgainChangesNothingAndATagRegisteredTwiceKeepsTheLaterClass) {
  const int nCount = CKTPMarkupDependencyProperty::GetPropertyCount();
  CTestElement::Register();
  KTPMarkupRegisterClasses();
  EXPECT_EQ(CKTPMarkupDependencyProperty::GetPropertyCount(), nCount) << "nothing registered twice";

  // Both calls use one tag with different classes; the second replaces the first without an error.
  // The alias is not removed afterwards, so its name must not clash with a tag that another test
  // looks up.
  KTPMarkupRegisterTag(L"TestAlias", &CTestElement::GetClassType);
  KTPMarkupRegisterTag(L"TestAlias", &CTestOwner::GetClassType);
  EXPECT_EQ(CKTPMarkupType::LookupTag(L"TestAlias"), CTestOwner::GetClassType());
}

TEST_F(MarkupModel, EveryThreadHasItsOwnTypeObjectsOfTheSameClasses) {
  CKTPMarkupType* pHere = CTestDerivedElement::GetClassType();
  CKTPMarkupType* pThere = nullptr;
  // The two flags start at the opposite of what is expected, so that the checks pass only if the
  // thread really wrote them.
  BOOL bInitializedThere = TRUE;
  BOOL bKindThere = FALSE;
  CTestElement* pObject = NewElement(pHere);
  // The thread is joined at once, so the captured locals outlive it and the object is never used
  // by two threads at the same time.
  std::thread([&] {
    pThere = CTestDerivedElement::GetClassType();
    bInitializedThere = pThere->IsInitialized();
    // An object made here passes kind tests against the other thread's types.
    bKindThere = pObject->IsKindOfType(CTestElement::GetClassType());
  }).join();
  // This stops the test before pThere is dereferenced below. Types of different threads have
  // different addresses, so code that may meet both must compare with IsSameType or IsKindOfType,
  // not by pointer.
  ASSERT_NE(pThere, nullptr);
  EXPECT_NE(pThere, pHere) << "one type object per thread";
  EXPECT_TRUE(pThere->IsSameType(pHere));
  EXPECT_EQ(pThere->GetHashCode(), pHere->GetHashCode());
  EXPECT_FALSE(bInitializedThere) << "static initialisation ran on this thread only";
  EXPECT_TRUE(bKindThere);
  pObject->Release();
}

TEST_F(MarkupModel, ParkMillerStepOfTypeHashes) {
  struct Row {
    int nValue;
    int nHash;
  };
  // The step is value * 16807 modulo 0x7FFFFFFF. For 127773 the product is 2147480811, which is
  // 2836 short of the modulus; -1 gives -16807, and adding the modulus makes it positive; 16807
  // squared is 282475249 and needs no reduction. Zero stays zero.
  const Row rows[] = {{1, 16807}, {0, 0}, {127773, 0x7FFFFFFF - 2836}, {-1, 0x7FFFFFFF - 16807}, {16807, 282475249}};
  for (const Row& row : rows) EXPECT_EQ(KTPMarkupParkMillerStep(row.nValue), row.nHash) << row.nValue;
}

// The tree is root with children A and B, and A1 below A. Both A1 and B are called "target", so a
// search level by level would find B first, while depth first finds A1.
TEST_F(MarkupModel, FindNameSearchesTheObjectFirstThenDepthFirst) {
  CKTPMarkupAutoPtr<CTestElement> pRoot(NewElement());
  // The children are plain pointers because AddChild takes over their reference; releasing them
  // here as well would drop them once too often.
  CTestElement* pA = NewElement();
  CTestElement* pA1 = NewElement();
  CTestElement* pB = NewElement();
  pRoot->AddChild(pA);
  pA->AddChild(pA1);
  pRoot->AddChild(pB);
  pRoot->SetValue(CKTPMarkupObject::m_pNameProperty, Text(L"root"));
  pA1->SetValue(CKTPMarkupObject::m_pNameProperty, Text(L"target"));
  pB->SetValue(CKTPMarkupObject::m_pNameProperty, Text(L"target"));

  EXPECT_EQ(pRoot->FindName(L"root"), pRoot.Get());
  EXPECT_EQ(pRoot->FindName(L"target"), pA1) << "depth first: the first child's subtree before the second child";
  // Names match case-sensitively, as tags do, and a NULL name finds nothing, not even the unnamed
  // A, whose GetName is NULL.
  EXPECT_EQ(pRoot->FindName(L"Target"), nullptr);
  EXPECT_EQ(pRoot->FindName(nullptr), nullptr);
  EXPECT_STREQ(pB->GetName(), L"target");
  EXPECT_EQ(pA->GetName(), nullptr);
}

// Name is declared on the root class and Level on CTestElement, so finding both from the derived
// type needs the walk up the bases. Level is not found from CTestOwner, which does not have
// CTestElement among its bases.
TEST_F(MarkupModel, FindPropertyWalksTheBaseChainAndTakesTheXPrefix) {
  const CKTPMarkupType* pDerived = CTestDerivedElement::GetClassType();
  EXPECT_EQ(CKTPMarkupDependencyProperty::FindProperty(pDerived, L"x:Name"), CKTPMarkupObject::m_pNameProperty);
  EXPECT_EQ(CKTPMarkupDependencyProperty::FindProperty(pDerived, L"Name"), CKTPMarkupObject::m_pNameProperty);
  EXPECT_EQ(CKTPMarkupDependencyProperty::FindProperty(pDerived, L"Level"), CTestElement::m_pLevelProperty);
  EXPECT_EQ(CKTPMarkupDependencyProperty::FindProperty(pDerived, L"level"), nullptr);
  EXPECT_EQ(CKTPMarkupDependencyProperty::FindProperty(CTestOwner::GetClassType(), L"Level"), nullptr);
  EXPECT_EQ(CKTPMarkupDependencyProperty::FindProperty(nullptr, L"Name"), nullptr);
  EXPECT_EQ(CKTPMarkupDependencyProperty::FindProperty(pDerived, nullptr), nullptr);
  EXPECT_TRUE(CTestOwner::m_pSlotProperty->IsAttached());
}

TEST_F(MarkupModel, WritingTheEffectiveValueStoresAndNotifiesNothing) {
  CKTPMarkupAutoPtr<CTestElement> pRoot(NewElement());
  CTestElement* pChild = NewElement();
  pRoot->AddChild(pChild);
  pRoot->SetValue(CTestElement::m_pLevelProperty, Text(L"high"));
  // The write on the root has already notified the child of "high"; clearing the list leaves only
  // what the next write causes.
  pChild->m_changes.RemoveAll();

  // The inherited value and the default count as the current value.
  CKTPMarkupString* pSame = Text(L"high");
  // SetValue uses up one reference even when it stores nothing. The extra one keeps the string
  // alive, so its count can be read: 2 before the call, 1 after.
  pSame->AddRef();
  pChild->SetValue(CTestElement::m_pLevelProperty, pSame);
  EXPECT_EQ(pChild->m_changes.GetSize(), 0);
  // GetValueCore looks at the element's own store only, whereas GetValue would answer with the
  // inherited "high".
  EXPECT_EQ(pChild->GetValueCore(CTestElement::m_pLevelProperty), nullptr) << "nothing stored";
  EXPECT_EQ(RefCount(pSame), 1) << "the caller's reference was taken and released";
  pSame->Release();

  // Without a parent the effective value is the property's default, and writing an equal text is
  // again no change.
  CKTPMarkupAutoPtr<CTestElement> pLone(NewElement());
  pLone->SetValue(CTestElement::m_pLevelProperty, Text(L"default"));
  EXPECT_EQ(pLone->m_changes.GetSize(), 0);
}

TEST_F(MarkupModel, ClearingALocalValueNotifiesWithTheInheritedOrDefaultValue) {
  CKTPMarkupAutoPtr<CTestElement> pRoot(NewElement());
  CTestElement* pChild = NewElement();
  pRoot->AddChild(pChild);
  pRoot->SetValue(CTestElement::m_pLevelProperty, Text(L"inherited"));
  pChild->SetValue(CTestElement::m_pLevelProperty, Text(L"own"));
  pChild->m_changes.RemoveAll();

  // Writing NULL removes the local value. The notification carries the value that now takes
  // effect, "inherited" from the root, and not NULL.
  pChild->SetValue(CTestElement::m_pLevelProperty, nullptr);
  ASSERT_EQ(pChild->m_changes.GetSize(), 1);
  EXPECT_EQ(pChild->m_changes[0].strOld, L"own");
  EXPECT_EQ(pChild->m_changes[0].strNew, L"inherited");

  pRoot->m_changes.RemoveAll();
  // The root has no parent to inherit from, so clearing it falls back to the default.
  pRoot->SetValue(CTestElement::m_pLevelProperty, nullptr);
  ASSERT_EQ(pRoot->m_changes.GetSize(), 1);
  EXPECT_EQ(pRoot->m_changes[0].strOld, L"inherited");
  EXPECT_EQ(pRoot->m_changes[0].strNew, L"default");
  EXPECT_EQ(TestText(pChild->GetValue(CTestElement::m_pLevelProperty)), L"default");
}

// The tree is root with children middle and other, and leaf below middle. Only other has a local
// value, so one write on the root shows both inheritance and shadowing.
TEST_F(MarkupModel, AnInheritingValueReachesDescendantsOfTheOwnerType) {
  CKTPMarkupAutoPtr<CTestElement> pRoot(NewElement());
  CTestElement* pMiddle = NewElement();
  CTestElement* pLeaf = NewElement(CTestDerivedElement::GetClassType());
  CTestElement* pOther = NewElement();
  pRoot->AddChild(pMiddle);
  pMiddle->AddChild(pLeaf);
  pRoot->AddChild(pOther);
  pOther->SetValue(CTestElement::m_pLevelProperty, Text(L"shadowed"));
  // Setting "shadowed" notified the element itself; without this reset its count at the end would
  // include that change.
  pOther->m_changes.RemoveAll();

  pRoot->SetValue(CTestElement::m_pLevelProperty, Text(L"top"));
  EXPECT_EQ(TestText(pLeaf->GetValue(CTestElement::m_pLevelProperty)), L"top");
  EXPECT_EQ(TestText(pOther->GetValue(CTestElement::m_pLevelProperty)), L"shadowed") << "a local value wins";
  // The owner is the element whose store supplies the value: the root, two levels up, for the
  // leaf, and the element itself where a local value exists.
  EXPECT_EQ(pLeaf->FindValueOwner(CTestElement::m_pLevelProperty), pRoot.Get());
  EXPECT_EQ(pOther->FindValueOwner(CTestElement::m_pLevelProperty), pOther);
  ASSERT_EQ(pLeaf->m_changes.GetSize(), 1) << "each descendant of the owner type hears the change";
  EXPECT_EQ(pLeaf->m_changes[0].strOld, L"default");
  EXPECT_EQ(pLeaf->m_changes[0].strNew, L"top");
  EXPECT_EQ(pMiddle->m_changes.GetSize(), 1);
  // Descendants hear the ancestor's values, even one whose own value hides them.
  EXPECT_EQ(pOther->m_changes.GetSize(), 1);

  // A property without the inherits flag stays where it is set.
  pRoot->SetValue(CTestElement::m_pLabelProperty, Text(L"label"));
  EXPECT_EQ(pLeaf->GetValue(CTestElement::m_pLabelProperty), nullptr);
  EXPECT_EQ(pLeaf->m_changes.GetSize(), 1);
}

// A refused write is silent: no error, no notification, and the old value stays. The value's
// reference is still used up, so a caller must not release it again.
TEST_F(MarkupModel, RefusedWritesDropTheValueAndKeepTheOldOne) {
  CKTPMarkupAutoPtr<CTestElement> pElement(NewElement());
  pElement->SetValue(CTestElement::m_pLabelProperty, Text(L"kept"));
  pElement->m_changes.RemoveAll();

  struct Row {
    const char* what;
    CKTPMarkupDependencyProperty* pProperty;
    CKTPMarkupObject* pValue;
  };
  // The property is registered after pElement was made and for a class that pElement does not
  // belong to.
  CKTPMarkupDependencyProperty* pNoSlot =
      CKTPMarkupDependencyProperty::Register(L"Late", CKTPMarkupString::GetClassType(), CTestOwner::GetClassType());
  const Row rows[] = {
      {"wrong type", CTestElement::m_pLabelProperty, NewElement()},
      {"no slot in this object's store", pNoSlot, Text(L"late")},
  };
  for (const Row& row : rows) {
    // Each value starts with one reference and gets a second here. A count of 1 after the call
    // means the refused write released the one it was given and kept none.
    row.pValue->AddRef();
    pElement->SetValue(row.pProperty, row.pValue);
    EXPECT_EQ(RefCount(row.pValue), 1) << row.what << ": the store took no reference";
    row.pValue->Release();
  }
  EXPECT_EQ(TestText(pElement->GetValue(CTestElement::m_pLabelProperty)), L"kept");
  EXPECT_EQ(pElement->GetValue(pNoSlot), nullptr);
  EXPECT_EQ(pElement->m_changes.GetSize(), 0);

  // A NULL property takes nothing either.
  CKTPMarkupString* pValue = Text(L"x");
  // Unlike the refusals above, a NULL property leaves the reference with the caller: the count is
  // 1 before and after, and the test has to release the string itself.
  pElement->SetValue(nullptr, pValue);
  EXPECT_EQ(RefCount(pValue), 1);
  pValue->Release();
}

// The parent link is set when a value is stored and taken back when it is cleared. The extra
// reference keeps the string alive to be asked for its parent afterwards.
TEST_F(MarkupModel, StoredValuesHaveTheirOwnerAsLogicalParent) {
  CKTPMarkupAutoPtr<CTestElement> pElement(NewElement());
  CKTPMarkupString* pValue = Text(L"v");
  pValue->AddRef();
  pElement->SetValue(CTestElement::m_pLabelProperty, pValue);
  EXPECT_EQ(pValue->GetParent(), pElement.Get());
  pElement->SetValue(CTestElement::m_pLabelProperty, nullptr);
  EXPECT_EQ(pValue->GetParent(), nullptr);
  EXPECT_EQ(RefCount(pValue), 1);
  pValue->Release();

  // A store without owner leaves parents alone; CopyFrom adds references.
  CKTPMarkupProperties loose(nullptr);
  CKTPMarkupString* pLoose = Text(L"loose");
  // Set takes over the reference of the string, so the test does not release it. After CopyFrom
  // each of the two stores holds one, which makes the 2 below.
  loose.Set(CTestElement::m_pLabelProperty, pLoose);
  EXPECT_EQ(pLoose->GetParent(), nullptr);
  CKTPMarkupProperties copy(nullptr);
  copy.CopyFrom(&loose);
  EXPECT_EQ(copy.Get(CTestElement::m_pLabelProperty), pLoose);
  EXPECT_EQ(RefCount(pLoose), 2);
}

// A value two elements hold (a resource both use) names the one that set it
// last. The other's letting go leaves that name alone; the named one's going
// takes it back, so the value never points at an element that is gone.
TEST_F(MarkupModel, ASharedValueNamesOnlyALiveOwner) {
  CKTPMarkupString* pShared = Text(L"shared");
  CTestElement* pFirst = NewElement();
  CTestElement* pSecond = NewElement();
  // Every SetValue uses up a reference, so one is added before each of the three writes; the
  // original reference stays with the test until the end.
  pShared->AddRef();
  pFirst->SetValue(CTestElement::m_pLabelProperty, pShared);
  pShared->AddRef();
  pSecond->SetValue(CTestElement::m_pLabelProperty, pShared);
  ASSERT_EQ(pShared->GetParent(), pSecond);

  pFirst->SetValue(CTestElement::m_pLabelProperty, nullptr);
  EXPECT_EQ(pShared->GetParent(), pSecond) << "a former owner cleared the current one";
  // Storing the value in the first element again makes that one the parent, so that the second can
  // go away as a mere holder.
  pShared->AddRef();
  pFirst->SetValue(CTestElement::m_pLabelProperty, pShared);
  ASSERT_EQ(pShared->GetParent(), pFirst);
  // This is the last reference to the second element, so it is destroyed and lets go of its stored
  // value, but it may clear the parent only if it is itself the parent.
  pSecond->Release();
  EXPECT_EQ(pShared->GetParent(), pFirst) << "the element that went was not the parent";
  pFirst->Release();
  EXPECT_EQ(pShared->GetParent(), nullptr) << "the parent went and stayed named";
  // Both elements have given back their references, and only the test's own is left.
  EXPECT_EQ(RefCount(pShared), 1);
  pShared->Release();
}

// SetPropertyObject differs from SetValue in ownership: it adds a reference for the store and
// leaves the caller's alone, so the caller releases its value on success and on failure.
TEST_F(MarkupModel, TheBuildersPathConvertsAndKeepsTheCallersReference) {
  CKTPMarkupAutoPtr<CTestElement> pElement(NewElement());
  CKTPMarkupBuilder builder(m_pContext);
  CKTPMarkupString* pValue = Text(L"by builder");
  pElement->SetPropertyObject(&builder, CTestElement::m_pLabelProperty, pValue);
  EXPECT_EQ(RefCount(pValue), 2) << "the store added its own reference";
  pValue->Release();
  EXPECT_EQ(TestText(pElement->GetValue(CTestElement::m_pLabelProperty)), L"by builder");

  // A value that no converter turns into the property's type is a load
  // error, and changes nothing.
  CTestElement* pWrong = NewElement();
  // An element cannot become a string, so the call throws before the store is touched. The message
  // names the property and the type it wanted.
  EXPECT_EQ(LoadError([&] { pElement->SetPropertyObject(&builder, CTestElement::m_pLabelProperty, pWrong); }),
            L"Cannot convert string in attribute 'Label' to object of type 'CKTPMarkupString'");
  EXPECT_EQ(TestText(pElement->GetValue(CTestElement::m_pLabelProperty)), L"by builder");
  EXPECT_EQ(RefCount(pWrong), 1);
  pWrong->Release();
}

// The plain root class accepts no content. Text and objects fail with different messages: text is
// reported as a failed conversion that quotes the string, an object as content that cannot be
// added.
TEST_F(MarkupModel, DefaultContentHandlingRaisesLoadErrors) {
  CKTPMarkupAutoPtr<CKTPMarkupObject> pObject(m_pContext->CreateMarkupObject(CKTPMarkupObject::GetClassType()));
  CKTPMarkupAutoPtr<CKTPMarkupString> pText(Text(L"abc"));
  EXPECT_EQ(LoadError([&] { pObject->SetContentObject(nullptr, pText); }),
            L"Cannot convert the string 'abc' into a 'CKTPMarkupObject' object");
  CKTPMarkupAutoPtr<CTestElement> pElement(NewElement());
  EXPECT_EQ(LoadError([&] { pObject->SetContentObject(nullptr, pElement); }),
            L"Cannot add content to an object of type 'CKTPMarkupObject'");
}

TEST(MarkupLoadError, KeepsAtMost255CharactersAndCopiesIntoTheCallersBuffer) {
  const std::wstring exact(255, L'a');
  const std::wstring longer = exact + L"b";
  // A text of 255 characters comes back whole, and one of 256 loses its last character without any
  // error.
  EXPECT_EQ(LoadError([&] { CKTPMarkupBuilder::ThrowBuilderException(exact.c_str()); }), exact);
  EXPECT_EQ(LoadError([&] { CKTPMarkupBuilder::ThrowBuilderException(longer.c_str()); }), exact);

  CKTPMarkupBuilderException* e = new CKTPMarkupBuilderException(L"0123456789abc");
  // The buffer size counts the terminator: 10 places hold the nine characters "012345678" and the
  // closing zero, and a cut text still counts as success.
  WCHAR sz[10];
  // The 77 is a marker that tells a help context set to 0 from one never written.
  UINT nHelp = 77;
  EXPECT_TRUE(e->GetErrorMessage(sz, 10, &nHelp));
  EXPECT_STREQ(sz, L"012345678");
  EXPECT_EQ(nHelp, 0u);
  nHelp = 77;
  EXPECT_FALSE(e->GetErrorMessage(nullptr, 10, &nHelp));
  EXPECT_EQ(nHelp, 77u) << "a NULL buffer leaves the help context alone";
  e->Delete();

  // The text for a system error code depends on the system's language, so only its form is
  // checked: it exists and does not end in a line break.
  const std::wstring fromCode = LoadError([] { CKTPMarkupBuilder::ThrowBuilderException(E_OUTOFMEMORY); });
  EXPECT_FALSE(fromCode.empty());
  EXPECT_NE(fromCode.back(), L'\n');
}

}  // namespace

namespace {

// The markup pool: blocks of every size class, filled and checked, freed on
// another thread and taken again; sizes past the largest class go to the heap.
TEST(MarkupObjectPool, BlocksDoNotOverlapAndComeBackAcrossThreads) {
  // The size is kept with each block because freeing needs the same size that was asked for.
  struct Block {
    BYTE* p;
    size_t cb;
  };
  std::vector<Block> blocks;
  // The sizes include both sides of the 16-byte alignment, 16 and 17, and both sides of the
  // largest pooled block, so the switch to the heap is covered too.
  for (size_t cb : {size_t{1}, size_t{16}, size_t{17}, size_t{136}, size_t{448}, KTPMARKUP_POOL_MAX_BLOCK,
                    KTPMARKUP_POOL_MAX_BLOCK + 1, size_t{4096}}) {
    // More blocks of each size than one chunk of the system holds.
    for (int i = 0; i < 200; ++i) {
      auto* p = static_cast<BYTE*>(KTPMarkupPoolAllocate(cb));
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(reinterpret_cast<UINT_PTR>(p) % 16, 0u) << cb;
      // Each block is filled with the low byte of its index, so neighbours differ: block 300 gets
      // 44 and block 301 gets 45.
      std::memset(p, static_cast<int>(blocks.size() & 0xFF), cb);
      blocks.push_back({p, cb});
    }
  }
  // The check waits until all 1600 blocks are filled, because an overlap shows only once the later
  // block has been written.
  for (size_t i = 0; i < blocks.size(); ++i) {
    const BYTE expected = static_cast<BYTE>(i & 0xFF);
    for (size_t j = 0; j < blocks[i].cb; ++j) ASSERT_EQ(blocks[i].p[j], expected) << "block " << i << " was overwritten";
  }
  // These blocks are freed by a thread that allocated none of them, and the join makes sure that
  // all are back before the next allocation.
  std::thread([&] {
    for (const Block& block : blocks) KTPMarkupPoolFree(block.p, block.cb);
  }).join();
  // What was freed serves the next blocks of the same class.
  std::set<BYTE*> freed;
  // Blocks past the largest class are left out, since the heap and not the pool takes those back.
  for (const Block& block : blocks)
    if (block.cb <= KTPMARKUP_POOL_MAX_BLOCK) freed.insert(block.p);
  // 200 blocks of 136 bytes were just freed, so the pool must serve this request from one of them
  // instead of fresh memory. The blocks in the set are compared by address only and not read.
  BYTE* pAgain = static_cast<BYTE*>(KTPMarkupPoolAllocate(136));
  EXPECT_EQ(freed.count(pAgain), 1u);
  KTPMarkupPoolFree(pAgain, 136);
  KTPMarkupPoolFree(nullptr, 136);
}

// Threads that take and give back blocks of one class at the same time never
// hold the same block at once: each fills its blocks with its own mark and
// finds the mark whole before giving them back, every second block to the
// list through another thread's hands.
TEST(MarkupObjectPool, ThreadsTakingAndGivingBackAtOnceNeverShareABlock) {
  constexpr int kThreads = 4, kRounds = 3000, kBlocks = 24;
  constexpr size_t cbBlock = 40;
  // A starting gate: each thread counts itself in and waits for the rest, so that the rounds
  // really overlap.
  std::atomic<int> nReady{0};
  std::atomic<int> nOverwritten{0};
  // What each thread hands over, freed by the next thread in its next round.
  std::vector<std::atomic<BYTE*>> handed(kThreads * kBlocks);
  for (auto& p : handed) p = nullptr;
  auto run = [&](int nThread) {
    nReady.fetch_add(1);
    while (nReady.load() < kThreads) std::this_thread::yield();
    BYTE* blocks[kBlocks];
    for (int nRound = 0; nRound < kRounds; ++nRound) {
      // In any one round the four marks differ, being 61 apart before the cut to a byte: thread 3
      // in round 100 has 283, which becomes 27.
      const BYTE mark = static_cast<BYTE>(nThread * 61 + nRound);
      for (BYTE*& p : blocks) {
        p = static_cast<BYTE*>(KTPMarkupPoolAllocate(cbBlock));
        std::memset(p, mark, cbBlock);
      }
      // All 24 blocks are filled before any is checked, which gives other threads time to write
      // into a block held twice. The break counts a damaged block once.
      for (int i = 0; i < kBlocks; ++i) {
        for (size_t j = 0; j < cbBlock; ++j)
          if (blocks[i][j] != mark) {
            nOverwritten.fetch_add(1);
            break;
          }
      }
      const int nNext = (nThread + 1) % kThreads;
      for (int i = 0; i < kBlocks; ++i) {
        // Odd blocks are freed here; even ones go into the next thread's slot, so thread 3 puts
        // block 4 into slot 4 of thread 0. If the slot still holds a block its owner has not
        // fetched, the exchange returns it and this thread frees it, so none is lost.
        if (i % 2) {
          KTPMarkupPoolFree(blocks[i], cbBlock);
        } else if (BYTE* pOld = handed[nNext * kBlocks + i].exchange(blocks[i])) {
          KTPMarkupPoolFree(pOld, cbBlock);
        }
        // Takes whatever the previous thread has left in this thread's slot. For odd indexes the
        // slot is always empty.
        if (BYTE* pMine = handed[nThread * kBlocks + i].exchange(nullptr)) KTPMarkupPoolFree(pMine, cbBlock);
      }
    }
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) threads.emplace_back(run, i);
  for (std::thread& thread : threads) thread.join();
  // The last hand-overs may find no taker, because their receiver has finished. They are freed
  // after the joins, when no thread touches the slots any more.
  for (auto& p : handed)
    if (BYTE* pLeft = p.exchange(nullptr)) KTPMarkupPoolFree(pLeft, cbBlock);
  EXPECT_EQ(nOverwritten.load(), 0);
}

}  // namespace
