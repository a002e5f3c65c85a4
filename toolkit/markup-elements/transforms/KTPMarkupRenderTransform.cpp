/*
 * Holds the one transform of an element and carries its effect both into rendering and into
 * repaints after a change. The builder hands the child to SetContentObject, which stores it in the
 * property of its kind and remembers that property; GetTransform reads it back from there. During
 * a render the element reaches SetOrigin and then CreateMatrix through the hooks at the end, and
 * CreateMatrix keeps a copy of the matrix it built on. When a value changes later, the transform
 * calls OnTransformChanged, which uses that copy to work out the new place without waiting for a
 * render. RegisterProperties has to run before any of this, since the property pointers are null
 * until then.
 */
#include "toolkit/markup-elements/transforms/KTPMarkupRenderTransform.h"

#include "toolkit/markup-elements/transforms/KTPMarkupGdiPlusTransform.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupTransformationMatrix.h"

IMPLEMENT_MARKUPCLASS(L"RenderTransform", CKTPMarkupRenderTransform, CKTPMarkupObject)

CKTPMarkupDependencyProperty* CKTPMarkupRenderTransform::m_pRotateTransformProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupRenderTransform::m_pScaleTransformProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupRenderTransform::m_pTranslateTransformProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupRenderTransform::m_pSkewTransformProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupRenderTransform::m_pMatrixTransformProperty = nullptr;

// Kept among the extensions of the container's element, whose only
// reference it is: it goes when the element goes, and tells the container
// (which otherwise would point at a freed element when a script still
// holds the container or its transform). The container unlinks it when it
// goes first or moves to another element.
class CRenderTransformElementWatch : public CKTPMarkupObject {
 public:
  explicit CRenderTransformElementWatch(CKTPMarkupRenderTransform* pContainer)
      : CKTPMarkupObject(FALSE), m_pContainer(pContainer) {}
  // Clears both pointers together, so that a later Unwatch by the container finds no watch and
  // does not touch this freed object. After Detach there is nothing to clear.
  ~CRenderTransformElementWatch() override {
    if (m_pContainer) {
      m_pContainer->m_pOwnerElement = nullptr;
      m_pContainer->m_pWatch = nullptr;
    }
  }
  void Detach() { m_pContainer = nullptr; }

 private:
  CKTPMarkupRenderTransform* m_pContainer;
};

// Registering the container also registers the GDI+ forms, so their tags are known wherever a
// container can be filled. The properties are typed by the general kinds rather than the GDI+
// forms, which fit because they derive from them.
void CKTPMarkupRenderTransform::RegisterProperties() {
  CKTPMarkupGdiPlusRotateTransform::RegisterMarkupClass();
  CKTPMarkupGdiPlusScaleTransform::RegisterMarkupClass();
  CKTPMarkupGdiPlusTranslateTransform::RegisterMarkupClass();
  CKTPMarkupGdiPlusSkewTransform::RegisterMarkupClass();
  CKTPMarkupGdiPlusMatrixTransform::RegisterMarkupClass();
  CKTPMarkupType* pOwner = CKTPMarkupRenderTransform::GetClassType();
  const auto registerChild = [pOwner](LPCWSTR lpszName, CKTPMarkupType* pType) {
    return CKTPMarkupDependencyProperty::Register(lpszName, pType, pOwner,
                                                  new CKTPMarkupPropertyMetadata(nullptr, ktpMarkupAffectsRender));
  };
  m_pRotateTransformProperty = registerChild(L"RotateTransform", CKTPMarkupRotateTransform::GetClassType());
  m_pScaleTransformProperty = registerChild(L"ScaleTransform", CKTPMarkupScaleTransform::GetClassType());
  m_pTranslateTransformProperty = registerChild(L"TranslateTransform", CKTPMarkupTranslateTransform::GetClassType());
  m_pSkewTransformProperty = registerChild(L"SkewTransform", CKTPMarkupSkewTransform::GetClassType());
  m_pMatrixTransformProperty = registerChild(L"MatrixTransform", CKTPMarkupMatrixTransform::GetClassType());
}

// Looks at all five properties and not just m_pChildProperty, because a transform set directly
// through a property never passes SetContentObject and so is not recorded there.
CKTPMarkupRenderTransform::~CKTPMarkupRenderTransform() {
  // The transforms may outlive the container (a script holds one).
  const CKTPMarkupDependencyProperty* properties[] = {m_pRotateTransformProperty, m_pScaleTransformProperty,
                                                      m_pTranslateTransformProperty, m_pSkewTransformProperty,
                                                      m_pMatrixTransformProperty};
  for (const CKTPMarkupDependencyProperty* pProperty : properties) {
    auto* pTransform = static_cast<CKTPMarkupTransform*>(KTPMarkupDynamicCast(
        CKTPMarkupTransform::GetClassType(), GetValue(const_cast<CKTPMarkupDependencyProperty*>(pProperty))));
    // The owner test spares a transform that has moved on: if it was first in container A and then
    // set into B, its owner is B, and the end of A must not clear that.
    if (pTransform && pTransform->GetOwner() == this) pTransform->SetOwner(nullptr);
  }
  // The element still holds the watch; if it were not detached, its destructor would later write
  // into this freed container.
  Unwatch();
  delete m_pBaseMatrix;
}

// The watch is only detached, not taken out of the old element's extensions. It stays there
// without effect until that element lets it go.
void CKTPMarkupRenderTransform::Unwatch() {
  if (m_pWatch) m_pWatch->Detach();
  m_pWatch = nullptr;
  m_pOwnerElement = nullptr;
}

// Follows the property SetContentObject chose. A transform set into one of the properties by other
// means is not found here, and so does not take part in drawing.
CKTPMarkupTransform* CKTPMarkupRenderTransform::GetTransform() const {
  if (m_pChildProperty == nullptr) return nullptr;
  return static_cast<CKTPMarkupTransform*>(
      KTPMarkupDynamicCast(CKTPMarkupTransform::GetClassType(), GetValue(m_pChildProperty)));
}

void CKTPMarkupRenderTransform::SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) {
  // Tests the recorded property, not its present value. Nothing resets m_pChildProperty, so a
  // container that once took a child refuses another one even after the value was cleared.
  if (m_pChildProperty) {
    const CKTPMarkupType* pContentType = pContent ? pContent->GetType() : nullptr;
    LPCWSTR lpszOwn = GetType()->GetClassName();
    CKTPMarkupBuilder::ThrowBuilderExceptionFormat(
        L"'%ls' already has a child and cannot add '%ls'. '%ls' can accept only one child.", lpszOwn,
        pContentType ? pContentType->GetClassName() : L"", lpszOwn);
  }
  // The order of the tests is the order of the kinds; a class deriving
  // from two would go to the first.
  const struct {
    CKTPMarkupType* pType;
    CKTPMarkupDependencyProperty* pProperty;
  } kinds[] = {{CKTPMarkupRotateTransform::GetClassType(), m_pRotateTransformProperty},
               {CKTPMarkupScaleTransform::GetClassType(), m_pScaleTransformProperty},
               {CKTPMarkupTranslateTransform::GetClassType(), m_pTranslateTransformProperty},
               {CKTPMarkupSkewTransform::GetClassType(), m_pSkewTransformProperty},
               {CKTPMarkupMatrixTransform::GetClassType(), m_pMatrixTransformProperty}};
  // A GDI+ scale transform, for example, fails the rotate test, matches CKTPMarkupScaleTransform
  // as its base class and lands in m_pScaleTransformProperty. NULL or an object of no listed kind
  // falls out of the loop to the base class.
  for (const auto& kind : kinds) {
    if (pContent == nullptr || !pContent->IsKindOfType(kind.pType)) continue;
    // SetValue is given a reference of its own, just as SetNumber gives it a new object without
    // releasing it. The caller's reference to pContent is left as it was.
    pContent->AddRef();
    SetValue(kind.pProperty, pContent);
    m_pChildProperty = kind.pProperty;
    return;
  }
  CKTPMarkupObject::SetContentObject(pBuilder, pContent);
}

// Being set again on the same object keeps the existing watch instead of adding a second one. For
// a new owner, Unwatch must come before the assignment because it clears m_pOwnerElement.
void CKTPMarkupRenderTransform::OnSetAsProperty(CKTPMarkupDependencyProperty*, CKTPMarkupObject* pOwner) {
  if (pOwner == m_pOwnerElement) return;
  Unwatch();
  m_pOwnerElement = pOwner;
  if (pOwner == nullptr) return;
  m_pWatch = new CRenderTransformElementWatch(this);
  pOwner->AddExtension(m_pWatch);
  // Gives up the reference from the creation, which is possible only once the element holds its
  // own. m_pWatch is therefore uncounted and is valid until the watch's destructor clears it.
  m_pWatch->Release();
}

// Handles only the transform that leaves; the one that arrives learns its owner in its own
// OnSetAsProperty. Setting the same transform again keeps its owner, and one already owned by
// another container is left alone.
void CKTPMarkupRenderTransform::OnPropertyChanged(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOldValue,
                                                  CKTPMarkupObject* pNewValue) {
  auto* pOld = static_cast<CKTPMarkupTransform*>(KTPMarkupDynamicCast(CKTPMarkupTransform::GetClassType(), pOldValue));
  if (pOld && pOld != pNewValue && pOld->GetOwner() == this) pOld->SetOwner(nullptr);
  CKTPMarkupObject::OnPropertyChanged(pProperty, pOldValue, pNewValue);
}

// Only stores the pivot. No matrix is rebuilt and nothing is repainted, so it counts from the next
// matrix built.
void CKTPMarkupRenderTransform::SetOrigin(double x, double y) {
  m_dOriginX = x;
  m_dOriginY = y;
}

CKTPMarkupTransformationMatrix* CKTPMarkupRenderTransform::CreateMatrix(CKTPMarkupTransformationMatrix* pCurrent) {
  CKTPMarkupTransform* pTransform = GetTransform();
  if (pTransform == nullptr || pCurrent == nullptr) return nullptr;
  // A copy is kept because pCurrent belongs to the caller. If cloning fails, the previous base
  // stays and the matrix is still built from pCurrent.
  if (CKTPMarkupTransformationMatrix* pBase = pCurrent->Clone()) {
    delete m_pBaseMatrix;
    m_pBaseMatrix = pBase;
  }
  return pTransform->CreateTransformationMatrix(pCurrent);
}

// Does nothing when the owner is not a UI element, which can happen as OnSetAsProperty takes any
// object. The steps are ordered: if a translation's X goes from 10 to 30, the first invalidation
// must cover the element at 10, before SetRenderMatrix moves it to 30. Before the first
// CreateMatrix there is no base, and for a transform that is not the recorded child there is no
// new matrix; the element is then only invalidated and measured again.
void CKTPMarkupRenderTransform::OnTransformChanged(CKTPMarkupTransform* pTransform) {
  auto* pElement = static_cast<CKTPMarkupUIElement*>(
      KTPMarkupDynamicCast(CKTPMarkupUIElement::GetClassType(), m_pOwnerElement));
  if (pElement == nullptr) return;
  // Where it was drawn: the element's matrix is still the old one.
  if (CKTPMarkupContext* pContext = pElement->GetMarkupContext()) pContext->InvalidateElement(pElement);
  // Where it goes: the matrix the next render will make, so that the
  // repaint below and hit tests until then follow the change. A transform
  // that no longer gives a matrix leaves the element untransformed.
  if (m_pBaseMatrix && pTransform == GetTransform())
    pElement->SetRenderMatrix(pTransform->CreateTransformationMatrix(m_pBaseMatrix));
  pElement->InvalidateMeasure();
}

// ---- the hooks ----------------------------------------------------------------------

namespace {
// The hooks pass plain markup objects, so each one goes through this type check; for an object
// that is not a container they return NULL or do nothing.
CKTPMarkupRenderTransform* ContainerOf(CKTPMarkupObject* pObject) {
  return static_cast<CKTPMarkupRenderTransform*>(
      KTPMarkupDynamicCast(CKTPMarkupRenderTransform::GetClassType(), pObject));
}

CKTPMarkupType* GetContainerType() { return CKTPMarkupRenderTransform::GetClassType(); }

CKTPMarkupObject* GetTransform(CKTPMarkupObject* pContainer) {
  CKTPMarkupRenderTransform* p = ContainerOf(pContainer);
  return p ? p->GetTransform() : nullptr;
}

void SetOrigin(CKTPMarkupObject* pContainer, double x, double y) {
  if (CKTPMarkupRenderTransform* p = ContainerOf(pContainer)) p->SetOrigin(x, y);
}

CKTPMarkupTransformationMatrix* CreateMatrix(CKTPMarkupObject* pContainer, CKTPMarkupTransformationMatrix* pCurrent) {
  CKTPMarkupRenderTransform* p = ContainerOf(pContainer);
  return p ? p->CreateMatrix(pCurrent) : nullptr;
}
}  // namespace

void KTPMarkupInstallRenderTransformHooks() {
  // Static because its address is handed over and must stay valid after this function returns. The
  // entries are matched by position, so their order must follow the structure's members.
  static const KTPMARKUPRENDERTRANSFORMHOOKS hooks = {&GetContainerType, &GetTransform, &SetOrigin, &CreateMatrix};
  KTPMarkupSetRenderTransformHooks(&hooks);
}
