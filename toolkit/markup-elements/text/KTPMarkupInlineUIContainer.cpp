/*
 * Lets one UI element stand in a line of text much like a single character. SetChild is the one
 * place where the child is exchanged: markup, scripts and the destructor go through it, and it
 * keeps the held reference and the child's logical parent in step. The layout methods forward to
 * the child for a piece that starts at position 0 and do nothing, or report no size, for other
 * pieces. GetSize measures the child, Arrange places it, and Render draws it without passing a
 * rectangle, so the placing has to come first.
 */
#include "toolkit/markup-elements/text/KTPMarkupInlineUIContainer.h"

#include "platform/ole/OleException.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"
#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupType.h"

IMPLEMENT_MARKUPCLASS(L"InlineUIContainer", CKTPMarkupInlineUIContainer, CKTPMarkupInline)

BEGIN_DISPATCH_MAP(CKTPMarkupInlineUIContainer, CKTPMarkupInline)
  DISP_PROPERTY_EX_ID(CKTPMarkupInlineUIContainer, "Child", 700, GetChildForDispatch, SetChildForDispatch,
                      VT_DISPATCH)
END_DISPATCH_MAP()

namespace {
// The child is measured as if it stood alone, whatever the line's width.
constexpr int kAvailable = 32000;
// Position 0 stands before the child, 1 after it.
constexpr KTPMARKUPTEXTPOSITION kBefore = 0;
constexpr KTPMARKUPTEXTPOSITION kAfter = 1;
}  // namespace

void CKTPMarkupInlineUIContainer::RegisterProperties() {}

// Goes through SetChild so that a child still referenced elsewhere loses its parent link to this
// container and can be adopted again.
CKTPMarkupInlineUIContainer::~CKTPMarkupInlineUIContainer() { SetChild(nullptr); }

CKTPMarkupObject* CKTPMarkupInlineUIContainer::GetLogicalChild(int nIndex) const {
  return nIndex == 0 ? m_pChild : nullptr;
}

BOOL CKTPMarkupInlineUIContainer::SetChild(CKTPMarkupUIElement* pChild) {
  // This case must come before the adoption test, which refuses an element that already has a
  // parent, even when that parent is this container.
  if (pChild != nullptr && pChild == m_pChild) {
    // Already the child: the caller's reference is not needed.
    pChild->Release();
    return TRUE;
  }
  // The refusal comes before the old child is touched, so a failed call leaves the container as it
  // was.
  if (pChild && !KTPMarkupCanAdoptChild(this, pChild)) return FALSE;
  if (m_pChild) {
    // The parent link is cleared first, because the Release may destroy the child.
    m_pChild->SetLogicalParent(nullptr);
    m_pChild->Release();
  }
  m_pChild = pChild;
  if (m_pChild) m_pChild->SetLogicalParent(this);
  return TRUE;
}

void CKTPMarkupInlineUIContainer::SetContentObject(CKTPMarkupBuilder*, CKTPMarkupObject* pContent) {
  const bool bElement = pContent && pContent->IsKindOfType(CKTPMarkupUIElement::GetClassType());
  if (bElement) {
    pContent->AddRef();
    if (SetChild(static_cast<CKTPMarkupUIElement*>(pContent))) return;
    // A refused element falls through to the same load error as content of the wrong kind.
    pContent->Release();
  }
  const CKTPMarkupType* pContentType = pContent ? pContent->GetType() : nullptr;
  CKTPMarkupBuilder::ThrowBuilderExceptionFormat(
      L"'%ls' object cannot be added to '%ls'. Object cannot be converted to type 'CKTPMarkupUIElement'",
      pContentType ? pContentType->GetClassName() : L"(null)", GetType()->GetClassName());
}

CKTPMarkupInputElement* CKTPMarkupInlineUIContainer::InputHitTest(int x, int y) {
  if (m_pChild == nullptr) return this;
  CKTPMarkupInputElement* pHit = m_pChild->InputHitTest(x, y);
  // A point the child does not claim still counts as a hit on the container, so the result is not
  // NULL.
  return pHit ? pHit : this;
}

// ---- the inline layout interface ------------------------------------------------------

KTPMARKUPTEXTPOSITION CKTPMarkupInlineUIContainer::GetFirstPosition() {
  return m_pChild ? kBefore : ktpMarkupNoPosition;
}

void CKTPMarkupInlineUIContainer::GetNextPosition(KTPMARKUPTEXTPOSITION& nPosition) {
  // The walk goes 0, 1, none; any value other than 0 ends it.
  nPosition = nPosition == kBefore ? kAfter : ktpMarkupNoPosition;
}

BOOL CKTPMarkupInlineUIContainer::IsWordBreakPosition(KTPMARKUPTEXTPOSITION nPosition) {
  return nPosition == kBefore || nPosition == kAfter;
}

void CKTPMarkupInlineUIContainer::Arrange(const RECT& rc, KTPMARKUPTEXTPOSITION nStart, KTPMARKUPTEXTPOSITION) {
  // The child belongs to the piece that starts before it. A piece starting at 1 is empty, and
  // arranging it must not move the child to that piece's rectangle.
  if (m_pChild && nStart == kBefore) m_pChild->Arrange(rc);
}

void CKTPMarkupInlineUIContainer::Measure(CKTPMarkupDrawingContext* pDC, KTPMARKUPTEXTPOSITION nStart,
                                          KTPMARKUPTEXTPOSITION nEnd, Gdiplus::SizeF* pSize) {
  if (pSize == nullptr) return;
  // Built on GetSize so that both ways of measuring give the same whole-pixel figures.
  const SIZE sz = GetSize(pDC, nStart, nEnd);
  *pSize = Gdiplus::SizeF(static_cast<float>(sz.cx), static_cast<float>(sz.cy));
}

SIZE CKTPMarkupInlineUIContainer::GetSize(CKTPMarkupDrawingContext* pDC, KTPMARKUPTEXTPOSITION nStart,
                                          KTPMARKUPTEXTPOSITION) {
  if (m_pChild == nullptr || nStart != kBefore) return SIZE{0, 0};
  // The desired size is the result of this measurement, so it is read afterwards. The end of the
  // range is not looked at: a piece [0, 0) also has the child's full size.
  m_pChild->Measure(pDC, kAvailable, kAvailable);
  return m_pChild->GetDesiredSize();
}

void CKTPMarkupInlineUIContainer::Render(CKTPMarkupDrawingContext* pDC, const RECT&, KTPMARKUPTEXTPOSITION nStart,
                                         KTPMARKUPTEXTPOSITION) {
  if (m_pChild && pDC && nStart == kBefore) m_pChild->Render(pDC);
}

// ---- automation -------------------------------------------------------------------------

LPDISPATCH CKTPMarkupInlineUIContainer::GetChildForDispatch() {
  return m_pChild ? m_pChild->GetIDispatch(TRUE) : nullptr;
}

void CKTPMarkupInlineUIContainer::SetChildForDispatch(LPDISPATCH pChild) {
  // An object of another kind raises in the cast.
  auto* pElement =
      static_cast<CKTPMarkupUIElement*>(KTPMarkupDispatchCast(CKTPMarkupUIElement::GetClassType(), pChild, TRUE));
  // A NULL element passes SetChild and empties the container. On refusal the reference from the
  // cast is still held here and is released before the throw.
  if (SetChild(pElement)) return;
  if (pElement) pElement->Release();
  AfxThrowOleException(E_INVALIDARG);
}
