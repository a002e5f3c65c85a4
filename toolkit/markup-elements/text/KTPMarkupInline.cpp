/*
 * Gives inlines their common base: the BaselineAlignment property, a layout interface that answers
 * as an inline with no content, and the walk from one inline to the next in document order. The
 * layout methods are defaults for derived classes to replace, so one that has no text can leave
 * them alone. The walk relies on the parent chain, in which an inline sits in a collection and a
 * nested collection sits in a span.
 */
#include "toolkit/markup-elements/text/KTPMarkupInline.h"

#include "toolkit/markup-elements/text/KTPMarkupInlineCollection.h"
#include "toolkit/markup-elements/text/KTPMarkupSpan.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupInline, CKTPMarkupTextElement)

CKTPMarkupDependencyProperty* CKTPMarkupInline::m_pBaselineAlignmentProperty = nullptr;

BEGIN_DISPATCH_MAP(CKTPMarkupInline, CKTPMarkupTextElement)
  DISP_PROPERTY_EX_ID(CKTPMarkupInline, "BaselineAlignment", 600, GetBaselineAlignmentForDispatch,
                      SetBaselineAlignmentForDispatch, VT_I4)
END_DISPATCH_MAP()

void CKTPMarkupInline::RegisterProperties() {
  // The enum class is registered first because the property names it as the type of its values.
  CKTPMarkupEnum::RegisterMarkupClass();
  // The metadata has no default value, so an unset property is resolved in GetBaselineAlignment. A
  // change affects the arrangement, not the measured size.
  m_pBaselineAlignmentProperty = CKTPMarkupDependencyProperty::Register(
      L"BaselineAlignment", CKTPMarkupEnum::GetClassType(), CKTPMarkupInline::GetClassType(),
      new CKTPMarkupPropertyMetadata(nullptr, &KTPMarkupConvertBaselineAlignment, ktpMarkupAffectsArrange));
}

// ---- the inline layout interface: an inline without content ------------------------

CKTPMarkupInline* CKTPMarkupInline::GetFirstInline() { return this; }
KTPMARKUPTEXTPOSITION CKTPMarkupInline::GetFirstPosition() { return ktpMarkupNoPosition; }
void CKTPMarkupInline::GetNextPosition(KTPMARKUPTEXTPOSITION& nPosition) { nPosition = 0; }
BOOL CKTPMarkupInline::IsWordBreakPosition(KTPMARKUPTEXTPOSITION) { return FALSE; }
BOOL CKTPMarkupInline::IsLineBreakPosition(KTPMARKUPTEXTPOSITION) { return FALSE; }
BOOL CKTPMarkupInline::IsCarriageReturnPosition(KTPMARKUPTEXTPOSITION) { return FALSE; }
BOOL CKTPMarkupInline::IsWhiteSpacePosition(KTPMARKUPTEXTPOSITION) { return FALSE; }
void CKTPMarkupInline::Arrange(const RECT&, KTPMARKUPTEXTPOSITION, KTPMARKUPTEXTPOSITION) {}

void CKTPMarkupInline::Measure(CKTPMarkupDrawingContext*, KTPMARKUPTEXTPOSITION, KTPMARKUPTEXTPOSITION,
                               Gdiplus::SizeF* pSize) {
  // The size is optional, but when asked for it is written, so the caller does not read an old
  // one.
  if (pSize) *pSize = Gdiplus::SizeF(0.0f, 0.0f);
}

SIZE CKTPMarkupInline::GetSize(CKTPMarkupDrawingContext*, KTPMARKUPTEXTPOSITION, KTPMARKUPTEXTPOSITION) {
  return SIZE{0, 0};
}

void CKTPMarkupInline::Render(CKTPMarkupDrawingContext*, const RECT&, KTPMARKUPTEXTPOSITION,
                              KTPMARKUPTEXTPOSITION) {}
void CKTPMarkupInline::PrepareMeasure(CKTPMarkupDrawingContext*) {}
int CKTPMarkupInline::GetBaselineOffset() { return 0; }
// There is no font behind an empty inline, so a caller has to test for null before reading
// metrics.
const int* CKTPMarkupInline::GetFontMetrics() { return nullptr; }

// ---- the walk -----------------------------------------------------------------------

CKTPMarkupInline* CKTPMarkupInline::GetNextInline() {
  // Looks for a following sibling and climbs a level when there is none. In a collection of A, a
  // span holding B and C, and D, the walk from C finds the inner collection at its end, goes up to
  // the span and takes the span's next sibling, D.
  const CKTPMarkupType* pCollectionType = CKTPMarkupInlineCollection::GetClassType();
  const CKTPMarkupType* pSpanType = CKTPMarkupSpan::GetClassType();
  CKTPMarkupInline* pCurrent = this;
  for (;;) {
    CKTPMarkupObject* pParent = pCurrent->GetParent();
    // The type is checked before the cast; an inline outside a collection has no next one.
    if (pParent == nullptr || !pParent->IsKindOfType(pCollectionType)) return nullptr;
    auto* pCollection = static_cast<CKTPMarkupInlineCollection*>(pParent);
    // The collection keeps the indexes current; should one still be off,
    // the item's real place is looked up rather than walking from a wrong
    // one (which could repeat or skip items).
    int nIndex = pCurrent->m_nIndex;
    if (pCollection->GetItem(nIndex) != pCurrent) {
      nIndex = -1;
      for (int i = 0; i < pCollection->GetCount(); ++i) {
        if (pCollection->GetItem(i) == pCurrent) {
          nIndex = i;
          break;
        }
      }
      // The parent does not list this inline, so no place is known from which to go on.
      if (nIndex < 0) return nullptr;
    }
    // GetFirstInline lets a sibling that is a container name the inline to start with, while a
    // plain inline returns itself.
    if (CKTPMarkupInline* pNext = pCollection->GetInline(nIndex + 1)) return pNext->GetFirstInline();
    CKTPMarkupObject* pOwner = pCollection->GetParent();
    // Only a span continues the walk one level up. Any other owner holds the outermost collection,
    // and the text ends there.
    if (pOwner == nullptr || !pOwner->IsKindOfType(pSpanType)) return nullptr;
    // The span's content is finished, so the next round looks for what follows the span itself.
    pCurrent = static_cast<CKTPMarkupInline*>(pOwner);
  }
}

// ---- values ---------------------------------------------------------------------------

int CKTPMarkupInline::GetBaselineAlignment() const {
  auto* pValue = static_cast<CKTPMarkupEnum*>(
      KTPMarkupDynamicCast(CKTPMarkupEnum::GetClassType(), GetValue(m_pBaselineAlignmentProperty)));
  // An unset value, or one that is not an enum, counts as baseline alignment.
  return pValue ? pValue->GetValue() : ktpMarkupBaselineBaseline;
}

void CKTPMarkupInline::SetBaselineAlignmentForDispatch(long nValue) {
  SetValue(m_pBaselineAlignmentProperty, CKTPMarkupEnum::CreateValue(static_cast<int>(nValue)));
}
