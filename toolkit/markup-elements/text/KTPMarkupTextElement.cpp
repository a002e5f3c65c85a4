/*
 * Registers nine inheritable text properties and gives native code and scripts typed access to
 * them. The values are kept in each element's property store, reached through GetValue and
 * SetValue with the static property pointers as keys, so RegisterProperties has to run before any
 * accessor. Getters check the run-time type of the stored object and fall back to a fixed default
 * when it does not fit. Setters wrap the plain automation value in a markup object before storing
 * it. FontQuality and FontCharset have no entry in the dispatch map here.
 */
#include "toolkit/markup-elements/text/KTPMarkupTextElement.h"

#include "toolkit/markup/elements/KTPMarkupFrameworkElement.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

IMPLEMENT_MARKUPCLASS(L"TextElement", CKTPMarkupTextElement, CKTPMarkupFrameworkContentElement)

CKTPMarkupDependencyProperty* CKTPMarkupTextElement::m_pBackgroundProperty = nullptr;
// Null until RegisterProperties fills it, like the other property pointers here.
CKTPMarkupDependencyProperty* CKTPMarkupTextElement::m_pForegroundProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupTextElement::m_pFontSizeProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupTextElement::m_pFontWeightProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupTextElement::m_pFontFamilyProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupTextElement::m_pFontStyleProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupTextElement::m_pTextDecorationsProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupTextElement::m_pFontQualityProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupTextElement::m_pFontCharsetProperty = nullptr;

// The last column has to agree with the handler signatures: VT_I4 with long, VT_BSTR with a BSTR
// getter and an LPCWSTR setter, VT_DISPATCH with LPDISPATCH. MFC builds the call from that column,
// so a mismatch compiles but passes wrong arguments. The numbers are the dispatch ids that clients
// may have bound to, so they must stay stable.
BEGIN_DISPATCH_MAP(CKTPMarkupTextElement, CKTPMarkupFrameworkContentElement)
  DISP_PROPERTY_EX_ID(CKTPMarkupTextElement, "Tag", 400, GetTagForDispatch, SetTagForDispatch, VT_VARIANT)
  DISP_PROPERTY_EX_ID(CKTPMarkupTextElement, "TextDecorations", 503, GetTextDecorationsForDispatch,
                      SetTextDecorationsForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupTextElement, "FontSize", 504, GetFontSizeForDispatch, SetFontSizeForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupTextElement, "FontWeight", 505, GetFontWeightForDispatch, SetFontWeightForDispatch,
                      VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupTextElement, "FontFamily", 506, GetFontFamilyForDispatch, SetFontFamilyForDispatch,
                      VT_BSTR)
  DISP_PROPERTY_EX_ID(CKTPMarkupTextElement, "FontStyle", 507, GetFontStyleForDispatch, SetFontStyleForDispatch,
                      VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupTextElement, "Background", 510, GetBackgroundForDispatch, SetBackgroundForDispatch,
                      VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupTextElement, "Foreground", 511, GetForegroundForDispatch, SetForegroundForDispatch,
                      VT_DISPATCH)
END_DISPATCH_MAP()

namespace {
// Accepts both boxed forms because the properties differ: FontSize is registered as an int, while
// weight, style and decorations are enums. A stored int of 16 gives 16; an object that is neither
// kind gives nUnset, which each caller picks for its own property.
int IntOf(CKTPMarkupObject* pValue, int nUnset) {
  if (auto* pInt = static_cast<CKTPMarkupInt*>(KTPMarkupDynamicCast(CKTPMarkupInt::GetClassType(), pValue)))
    return pInt->GetValue();
  if (auto* pEnum = static_cast<CKTPMarkupEnum*>(KTPMarkupDynamicCast(CKTPMarkupEnum::GetClassType(), pValue)))
    return pEnum->GetValue();
  return nUnset;
}

// TRUE adds a reference for the automation client, which releases it when done. A missing value
// becomes a null dispatch pointer instead of an error.
LPDISPATCH DispatchOf(CKTPMarkupObject* pValue) { return pValue ? pValue->GetIDispatch(TRUE) : nullptr; }
}  // namespace

void CKTPMarkupTextElement::RegisterProperties() {
  // The value classes are registered first because their class types are passed to the property
  // registrations below.
  CKTPMarkupBrush::RegisterMarkupClass();
  CKTPMarkupInt::RegisterMarkupClass();
  CKTPMarkupEnum::RegisterMarkupClass();
  CKTPMarkupString::RegisterMarkupClass();
  CKTPMarkupType* pOwner = CKTPMarkupTextElement::GetClassType();
  using Property = CKTPMarkupDependencyProperty;
  using Metadata = CKTPMarkupPropertyMetadata;
  // Both sets inherit. They differ in what a change costs: colours and decorations need only a
  // repaint, while size, weight, family and style can change text widths and heights and so need a
  // new measure pass.
  constexpr int kRender = ktpMarkupInherits | ktpMarkupAffectsRender;
  constexpr int kMeasure = ktpMarkupInherits | ktpMarkupAffectsMeasure;
  CKTPMarkupType* pBrush = CKTPMarkupBrush::GetClassType();
  CKTPMarkupType* pEnum = CKTPMarkupEnum::GetClassType();
  // The null default, used for all nine properties, keeps "unset" distinct from any real value;
  // the fallback is chosen by the reader, as in IntOf.
  m_pBackgroundProperty = Property::RegisterAttached(L"Background", pBrush, pOwner, new Metadata(nullptr, kRender));
  m_pForegroundProperty = Property::RegisterAttached(L"Foreground", pBrush, pOwner, new Metadata(nullptr, kRender));
  // The only property here that carries the vertical DPI flag.
  m_pFontSizeProperty =
      Property::RegisterAttached(L"FontSize", CKTPMarkupInt::GetClassType(), pOwner,
                                 new Metadata(nullptr, &KTPMarkupConvertLength, kMeasure | ktpMarkupVertDpiSensible));
  // CKTPMarkupEnum serves four of these properties, so the type alone cannot tell which names are
  // valid. Each of them therefore passes its own converter.
  m_pFontWeightProperty = Property::RegisterAttached(L"FontWeight", pEnum, pOwner,
                                                     new Metadata(nullptr, &KTPMarkupConvertFontWeight, kMeasure));
  m_pFontFamilyProperty = Property::RegisterAttached(L"FontFamily", CKTPMarkupString::GetClassType(), pOwner,
                                                     new Metadata(nullptr, kMeasure));
  m_pFontStyleProperty = Property::RegisterAttached(L"FontStyle", pEnum, pOwner,
                                                    new Metadata(nullptr, &KTPMarkupConvertFontStyle, kMeasure));
  m_pTextDecorationsProperty = Property::RegisterAttached(
      L"TextDecorations", pEnum, pOwner, new Metadata(nullptr, &KTPMarkupConvertTextDecorations, kRender));
  m_pFontQualityProperty = Property::RegisterAttached(L"FontQuality", pEnum, pOwner,
                                                      new Metadata(nullptr, &KTPMarkupConvertFontQuality, kRender));
  m_pFontCharsetProperty = Property::RegisterAttached(L"FontCharset", CKTPMarkupInt::GetClassType(), pOwner,
                                                      new Metadata(nullptr, kRender));
}

// ---- values ---------------------------------------------------------------------------

CKTPMarkupBrush* CKTPMarkupTextElement::GetBackground() const {
  // The run-time check is what makes the static_cast valid: GetValue returns a general object, and
  // one of another class must come out as null, not as a mistyped brush.
  return static_cast<CKTPMarkupBrush*>(
      KTPMarkupDynamicCast(CKTPMarkupBrush::GetClassType(), GetValue(m_pBackgroundProperty)));
}

CKTPMarkupBrush* CKTPMarkupTextElement::GetForeground() const {
  return static_cast<CKTPMarkupBrush*>(
      KTPMarkupDynamicCast(CKTPMarkupBrush::GetClassType(), GetValue(m_pForegroundProperty)));
}

int CKTPMarkupTextElement::GetTextDecorations() const {
  return IntOf(GetValue(m_pTextDecorationsProperty), ktpMarkupTextDecorationNone);
}

// ---- automation ------------------------------------------------------------------------

VARIANT CKTPMarkupTextElement::GetTagForDispatch() { return CKTPMarkupFrameworkElement::TagToVariant(GetTag()); }

// When the variant yields no tag object, SetTag is not called and the previous tag stays.
void CKTPMarkupTextElement::SetTagForDispatch(const VARIANT& varTag) {
  if (CKTPMarkupString* pTag = CKTPMarkupFrameworkElement::TagFromVariant(varTag)) SetTag(pTag);
}

// The number is stored as given, without a range check: 1 reads back as underline, 2 as
// strikethrough, and 3 reads back as 3.
void CKTPMarkupTextElement::SetTextDecorationsForDispatch(long nValue) {
  SetValue(m_pTextDecorationsProperty, CKTPMarkupEnum::CreateValue(static_cast<int>(nValue)));
}

// An unset size reads as -12. That number is only reported and never stored, so reading it does
// not stop the element from inheriting a size later.
long CKTPMarkupTextElement::GetFontSizeForDispatch() { return IntOf(GetValue(m_pFontSizeProperty), -12); }

// Stores the size on this element, where it takes precedence over an inherited one and in turn
// reaches the elements below.
void CKTPMarkupTextElement::SetFontSizeForDispatch(long nValue) {
  SetValue(m_pFontSizeProperty, new CKTPMarkupInt(static_cast<int>(nValue)));
}

// FW_NORMAL is 400, so an unset weight reads as 400 and a stored 700 reads as 700.
long CKTPMarkupTextElement::GetFontWeightForDispatch() { return IntOf(GetValue(m_pFontWeightProperty), FW_NORMAL); }

void CKTPMarkupTextElement::SetFontWeightForDispatch(long nValue) {
  SetValue(m_pFontWeightProperty, CKTPMarkupEnum::CreateValue(static_cast<int>(nValue)));
}

BSTR CKTPMarkupTextElement::GetFontFamilyForDispatch() {
  auto* pFamily = static_cast<CKTPMarkupString*>(
      KTPMarkupDynamicCast(CKTPMarkupString::GetClassType(), GetValue(m_pFontFamilyProperty)));
  // A null BSTR stands for an empty string in automation, so an unset family needs no allocation.
  if (pFamily == nullptr) return nullptr;
  // The explicit length copies the whole string even if it contains a null character. The caller
  // owns the copy and frees it.
  BSTR bstr = ::SysAllocStringLen(pFamily->GetBuffer(), static_cast<UINT>(pFamily->GetLength()));
  // Throwing keeps an allocation failure apart from the null that means "no family".
  if (bstr == nullptr) AfxThrowMemoryException();
  return bstr;
}

// The name is stored as a CKTPMarkupString, the class that the getter's cast expects.
void CKTPMarkupTextElement::SetFontFamilyForDispatch(LPCWSTR lpszFamily) {
  SetValue(m_pFontFamilyProperty, CKTPMarkupString::CreateValue(lpszFamily));
}

long CKTPMarkupTextElement::GetFontStyleForDispatch() { return IntOf(GetValue(m_pFontStyleProperty), 0); }

void CKTPMarkupTextElement::SetFontStyleForDispatch(long nValue) {
  SetValue(m_pFontStyleProperty, CKTPMarkupEnum::CreateValue(static_cast<int>(nValue)));
}

// Passes on the stored object directly, without the brush check that GetBackground makes.
LPDISPATCH CKTPMarkupTextElement::GetBackgroundForDispatch() { return DispatchOf(GetValue(m_pBackgroundProperty)); }

// The script's pointer is first resolved to the brush object behind it, so the store holds a
// markup object, as it does when set from native code.
void CKTPMarkupTextElement::SetBackgroundForDispatch(LPDISPATCH pBrush) {
  SetValue(m_pBackgroundProperty, KTPMarkupDispatchCast(CKTPMarkupBrush::GetClassType(), pBrush, TRUE));
}

LPDISPATCH CKTPMarkupTextElement::GetForegroundForDispatch() { return DispatchOf(GetValue(m_pForegroundProperty)); }

void CKTPMarkupTextElement::SetForegroundForDispatch(LPDISPATCH pBrush) {
  SetValue(m_pForegroundProperty, KTPMarkupDispatchCast(CKTPMarkupBrush::GetClassType(), pBrush, TRUE));
}
