/*
 * Groups inlines under one element and builds three styled variants of it. Content given to a span
 * goes into the inline collection the span owns, which is its one logical child, and
 * GetFirstInline descends through such collections to the first leaf. The styled classes differ
 * from a plain span in how they are created: CreateMarkupObject gives the new object one local
 * text property, which the inlines inside it inherit.
 */
#include "toolkit/markup-elements/text/KTPMarkupSpan.h"

#include "toolkit/markup-elements/text/KTPMarkupInlineCollection.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"

IMPLEMENT_MARKUPCLASS(L"Span", CKTPMarkupSpan, CKTPMarkupInline)
IMPLEMENT_MARKUPCLASS_CUSTOM_CREATE(L"Bold", CKTPMarkupBold, CKTPMarkupSpan)
IMPLEMENT_MARKUPCLASS_CUSTOM_CREATE(L"Italic", CKTPMarkupItalic, CKTPMarkupSpan)
IMPLEMENT_MARKUPCLASS_CUSTOM_CREATE(L"Underline", CKTPMarkupUnderline, CKTPMarkupSpan)

BEGIN_DISPATCH_MAP(CKTPMarkupSpan, CKTPMarkupInline)
  DISP_PROPERTY_EX_ID(CKTPMarkupSpan, "Inlines", 700, GetInlinesForDispatch, SetNotSupported, VT_DISPATCH)
END_DISPATCH_MAP()

void CKTPMarkupSpan::RegisterProperties() {}
void CKTPMarkupBold::RegisterProperties() {}
void CKTPMarkupItalic::RegisterProperties() {}
void CKTPMarkupUnderline::RegisterProperties() {}

CKTPMarkupSpan::CKTPMarkupSpan() : m_pInlines(new CKTPMarkupInlineCollection()) { m_pInlines->SetLogicalParent(this); }

CKTPMarkupSpan::~CKTPMarkupSpan() {
  // A script may still hold the collection: it must not point back here.
  m_pInlines->SetLogicalParent(nullptr);
  // Drops the reference that came from new in the constructor; a script's own reference keeps the
  // collection alive beyond this.
  m_pInlines->Release();
}

int CKTPMarkupSpan::GetLogicalChildrenCount() const { return 1; }

CKTPMarkupObject* CKTPMarkupSpan::GetLogicalChild(int nIndex) const { return nIndex == 0 ? m_pInlines : nullptr; }

void CKTPMarkupSpan::SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) {
  m_pInlines->SetContentObject(pBuilder, pContent);
}

BOOL CKTPMarkupSpan::HasContentObject() const { return m_pInlines->HasContentObject(); }

CKTPMarkupInline* CKTPMarkupSpan::GetFirstInline() {
  // Down through the first items of nested spans in a loop: markup may nest
  // spans deeper than the stack would take recursion.
  const CKTPMarkupType* pSpanType = CKTPMarkupSpan::GetClassType();
  CKTPMarkupSpan* pSpan = this;
  for (;;) {
    CKTPMarkupInline* pFirst = pSpan->m_pInlines->GetInline(0);
    // An empty span counts as a leaf, so the caller still gets an inline: for a span holding just
    // an empty Bold, the Bold is returned.
    if (pFirst == nullptr) return pSpan;
    if (!pFirst->IsKindOfType(pSpanType)) return pFirst->GetFirstInline();
    pSpan = static_cast<CKTPMarkupSpan*>(pFirst);
  }
}

LPDISPATCH CKTPMarkupSpan::GetInlinesForDispatch() { return m_pInlines->GetIDispatch(TRUE); }

// ---- the styled spans: one local value each, which markup may replace -----------------

namespace {
// The value is stored like one written in markup, so a later SetValue for the same property
// replaces it. The caller receives the creation reference.
template <class TSpan>
CKTPMarkupObject* CreateStyledSpan(CKTPMarkupContext* pContext, CKTPMarkupDependencyProperty* pProperty, int nValue) {
  auto* pSpan = new TSpan();
  pSpan->SetMarkupContext(pContext);
  pSpan->SetValue(pProperty, CKTPMarkupEnum::CreateValue(nValue));
  return pSpan;
}
}  // namespace

CKTPMarkupObject* CKTPMarkupBold::CreateMarkupObject(CKTPMarkupContext* pContext) {
  return CreateStyledSpan<CKTPMarkupBold>(pContext, m_pFontWeightProperty, FW_BOLD);
}

CKTPMarkupObject* CKTPMarkupItalic::CreateMarkupObject(CKTPMarkupContext* pContext) {
  // The 1 is the FontStyle value for Italic.
  return CreateStyledSpan<CKTPMarkupItalic>(pContext, m_pFontStyleProperty, 1);
}

CKTPMarkupObject* CKTPMarkupUnderline::CreateMarkupObject(CKTPMarkupContext* pContext) {
  return CreateStyledSpan<CKTPMarkupUnderline>(pContext, m_pTextDecorationsProperty,
                                                ktpMarkupTextDecorationUnderline);
}
