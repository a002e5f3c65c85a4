/*
 * Converts markup objects, mostly text, into the typed values that properties hold. Most
 * converters are a table of keywords and numbers handed to ConvertEnum, which looks the text up
 * and wraps the number found. Lengths are read as a number with an optional unit, turned into
 * pixels and then scaled for the property's direction, and content text is wrapped in a text block
 * built through the builder's context. The converters share one contract: NULL means that the
 * object could not be converted, and a returned object carries a reference for the caller.
 */
#include "toolkit/markup/values/KTPMarkupConverters.h"

#include <climits>
#include <cwctype>

#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupBuilderException.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupBool.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"
#include "toolkit/markup/values/KTPMarkupInt.h"
#include "toolkit/markup/values/KTPMarkupKeywords.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"

namespace {
// Pairs a keyword with the number that stands for it in a property value. The order of rows
// matters only if one text could match two of them, as the first match wins.
struct CKeywordValue {
  KTPMarkupKeyword nKeyword;
  int nValue;
};

// The value of the first keyword of the table the text matches, in table
// order; FALSE when none does.
template <size_t N>
BOOL LookupKeyword(const CKTPMarkupString* pText, const CKeywordValue (&table)[N], int* pValue) {
  // Accepting NULL here lets callers pass on the result of KTPMarkupAsString unchecked, so an
  // object that is no string ends like an unknown keyword.
  if (pText == nullptr) return FALSE;
  for (const CKeywordValue& entry : table) {
    if (KTPMarkupIsKeyword(pText, entry.nKeyword)) {
      *pValue = entry.nValue;
      // Success is reported apart from the value because 0 is a valid value in many tables, for
      // instance for Left and Visible.
      return TRUE;
    }
  }
  return FALSE;
}

// Joins the string check, the lookup and the wrapping. NULL, an object that is no string and text
// outside the table all give NULL.
template <size_t N>
CKTPMarkupObject* ConvertEnum(CKTPMarkupObject* pObject, const CKeywordValue (&table)[N]) {
  int nValue = 0;
  if (!LookupKeyword(KTPMarkupAsString(pObject), table, &nValue)) return nullptr;
  return CKTPMarkupEnum::CreateValue(nValue);
}

// Whether the text ends in the two-letter unit, ignoring case.
BOOL EndsWithUnit(const CKTPMarkupString* pText, const WCHAR (&szUnit)[3]) {
  // The text must have at least two characters, or this points before the buffer; the caller
  // checks the length. Only the text is lowered, so the unit has to be given in lower case. The
  // array size of 3 is two letters and the terminator.
  const LPCWSTR p = pText->GetBuffer() + pText->GetLength() - 2;
  return KTPMarkupToLower(p[0]) == szUnit[0] && KTPMarkupToLower(p[1]) == szUnit[1];
}
}  // namespace

// A checked downcast that also takes types derived from the string type. The result is the same
// object without a new reference, so it is valid only as long as the caller's object.
const CKTPMarkupString* KTPMarkupAsString(const CKTPMarkupObject* pObject) {
  if (pObject == nullptr || !pObject->IsKindOfType(CKTPMarkupString::GetClassType())) return nullptr;
  return static_cast<const CKTPMarkupString*>(pObject);
}

// The property's flags choose the axis. A property with neither flag keeps its value, as does a
// call without a builder, context or property. If both flags are set, the horizontal one wins.
int KTPMarkupScaleForProperty(CKTPMarkupBuilder* pBuilder, const CKTPMarkupDependencyProperty* pProperty,
                              int nValue) {
  const CKTPMarkupContext* pContext = pBuilder ? pBuilder->GetMarkupContext() : nullptr;
  if (pContext == nullptr || pProperty == nullptr) return nValue;
  const int nFlags = pProperty->GetFlags();
  // The context's scaler saturates a length that would leave the int range.
  if (nFlags & ktpMarkupHorzDpiSensible) return pContext->ScaleX(nValue);
  if (nFlags & ktpMarkupVertDpiSensible) return pContext->ScaleY(nValue);
  return nValue;
}

// The same choice of axis for fractional values, which stay double on the way to the scaler
// instead of being cut to int.
double KTPMarkupScaleForProperty(CKTPMarkupBuilder* pBuilder, const CKTPMarkupDependencyProperty* pProperty,
                                 double dValue) {
  const CKTPMarkupContext* pContext = pBuilder ? pBuilder->GetMarkupContext() : nullptr;
  if (pContext == nullptr || pProperty == nullptr) return dValue;
  const int nFlags = pProperty->GetFlags();
  if (nFlags & ktpMarkupHorzDpiSensible) return pContext->ScaleX(dValue);
  if (nFlags & ktpMarkupVertDpiSensible) return pContext->ScaleY(dValue);
  return dValue;
}

// ---- enumerations ----

CKTPMarkupObject* KTPMarkupConvertBaselineAlignment(CKTPMarkupBuilder*, CKTPMarkupObject* pObject,
                                                    CKTPMarkupDependencyProperty*) {
  static const CKeywordValue table[] = {
      {ktpMarkupKeywordTop, 0},      {ktpMarkupKeywordCenter, 1},     {ktpMarkupKeywordBottom, 2},
      {ktpMarkupKeywordBaseline, 3}, {ktpMarkupKeywordTextTop, 4},    {ktpMarkupKeywordTextBottom, 5},
      {ktpMarkupKeywordSubscript, 6}, {ktpMarkupKeywordSuperscript, 7}};
  return ConvertEnum(pObject, table);
}

CKTPMarkupObject* KTPMarkupConvertFontQuality(CKTPMarkupBuilder*, CKTPMarkupObject* pObject,
                                              CKTPMarkupDependencyProperty*) {
  // ClearType is the only name known here; any other text gives NULL, not a default quality.
  static const CKeywordValue table[] = {{ktpMarkupKeywordClearType, CLEARTYPE_QUALITY}};
  return ConvertEnum(pObject, table);
}

CKTPMarkupObject* KTPMarkupConvertFontStyle(CKTPMarkupBuilder*, CKTPMarkupObject* pObject,
                                            CKTPMarkupDependencyProperty*) {
  static const CKeywordValue table[] = {{ktpMarkupKeywordNormal, 0}, {ktpMarkupKeywordItalic, 1}};
  return ConvertEnum(pObject, table);
}

// Picks a table by the length of the text, then looks up only the names in it. "SemiBold" has 8
// characters, so it is compared with two names and gives 600. A new name has to go into the table
// for its own length, since no other is searched for it.
CKTPMarkupObject* KTPMarkupConvertFontWeight(CKTPMarkupBuilder*, CKTPMarkupObject* pObject,
                                             CKTPMarkupDependencyProperty*) {
  const CKTPMarkupString* pText = KTPMarkupAsString(pObject);
  if (pText == nullptr) return nullptr;
  // The length picks the few names that can match.
  static const CKeywordValue length4[] = {{ktpMarkupKeywordBold, FW_BOLD}, {ktpMarkupKeywordThin, FW_THIN}};
  // Black and Heavy are two names for one weight, 900, so the value does not tell which was
  // written. The same holds for SemiBold and DemiBold, and for ExtraBold and UltraBold.
  static const CKeywordValue length5[] = {
      {ktpMarkupKeywordLight, FW_LIGHT}, {ktpMarkupKeywordBlack, FW_BLACK}, {ktpMarkupKeywordHeavy, FW_HEAVY}};
  static const CKeywordValue length6[] = {{ktpMarkupKeywordNormal, FW_NORMAL}, {ktpMarkupKeywordMedium, FW_MEDIUM}};
  static const CKeywordValue length7[] = {{ktpMarkupKeywordRegular, FW_REGULAR}};
  static const CKeywordValue length8[] = {{ktpMarkupKeywordSemiBold, FW_SEMIBOLD},
                                          {ktpMarkupKeywordDemiBold, FW_DEMIBOLD}};
  static const CKeywordValue length9[] = {{ktpMarkupKeywordExtraBold, FW_EXTRABOLD},
                                          {ktpMarkupKeywordUltraBold, FW_ULTRABOLD}};
  // ExtraBlack is written as a number because the Windows headers have no FW_ constant for 950.
  static const CKeywordValue length10[] = {{ktpMarkupKeywordExtraLight, FW_EXTRALIGHT},
                                           {ktpMarkupKeywordExtraBlack, 950}};
  int nWeight = 0;
  BOOL bFound = FALSE;
  switch (pText->GetLength()) {
    case 4: bFound = LookupKeyword(pText, length4, &nWeight); break;
    case 5: bFound = LookupKeyword(pText, length5, &nWeight); break;
    case 6: bFound = LookupKeyword(pText, length6, &nWeight); break;
    case 7: bFound = LookupKeyword(pText, length7, &nWeight); break;
    case 8: bFound = LookupKeyword(pText, length8, &nWeight); break;
    case 9: bFound = LookupKeyword(pText, length9, &nWeight); break;
    case 10: bFound = LookupKeyword(pText, length10, &nWeight); break;
    default: break;
  }
  // The flag decides, not the weight: a length without a table and a name missing from its table
  // both leave it FALSE.
  return bFound ? CKTPMarkupEnum::CreateValue(nWeight) : nullptr;
}

CKTPMarkupObject* KTPMarkupConvertHorizontalAlignment(CKTPMarkupBuilder*, CKTPMarkupObject* pObject,
                                                      CKTPMarkupDependencyProperty*) {
  static const CKeywordValue table[] = {{ktpMarkupKeywordLeft, 0},
                                        {ktpMarkupKeywordCenter, 1},
                                        {ktpMarkupKeywordRight, 2},
                                        {ktpMarkupKeywordStretch, 3}};
  return ConvertEnum(pObject, table);
}

CKTPMarkupObject* KTPMarkupConvertBrushMappingMode(CKTPMarkupBuilder*, CKTPMarkupObject* pObject,
                                                   CKTPMarkupDependencyProperty*) {
  static const CKeywordValue table[] = {{ktpMarkupKeywordAbsolute, 0}, {ktpMarkupKeywordRelativeToBoundingBox, 1}};
  return ConvertEnum(pObject, table);
}

CKTPMarkupObject* KTPMarkupConvertOrientation(CKTPMarkupBuilder*, CKTPMarkupObject* pObject,
                                              CKTPMarkupDependencyProperty*) {
  static const CKeywordValue table[] = {{ktpMarkupKeywordHorizontal, 0}, {ktpMarkupKeywordVertical, 1}};
  return ConvertEnum(pObject, table);
}

CKTPMarkupObject* KTPMarkupConvertScrollBarVisibility(CKTPMarkupBuilder*, CKTPMarkupObject* pObject,
                                                      CKTPMarkupDependencyProperty*) {
  static const CKeywordValue table[] = {
      {ktpMarkupKeywordAuto, 1}, {ktpMarkupKeywordVisible, 2}, {ktpMarkupKeywordDisabled, 0}};
  return ConvertEnum(pObject, table);
}

CKTPMarkupObject* KTPMarkupConvertStretch(CKTPMarkupBuilder*, CKTPMarkupObject* pObject,
                                          CKTPMarkupDependencyProperty*) {
  static const CKeywordValue table[] = {{ktpMarkupKeywordNone, 0},
                                        {ktpMarkupKeywordFill, 1},
                                        {ktpMarkupKeywordUniform, 2},
                                        {ktpMarkupKeywordUniformToFill, 3}};
  return ConvertEnum(pObject, table);
}

CKTPMarkupObject* KTPMarkupConvertTextAlignment(CKTPMarkupBuilder*, CKTPMarkupObject* pObject,
                                                CKTPMarkupDependencyProperty*) {
  // This numbering differs from the horizontal alignment above: here Right is 1 and Center 2,
  // there Center is 1 and Right 2. The two values cannot be exchanged without mapping them.
  static const CKeywordValue table[] = {{ktpMarkupKeywordCenter, 2},
                                        {ktpMarkupKeywordLeft, 0},
                                        {ktpMarkupKeywordRight, 1},
                                        {ktpMarkupKeywordJustify, 3}};
  return ConvertEnum(pObject, table);
}

CKTPMarkupObject* KTPMarkupConvertTextDecorations(CKTPMarkupBuilder*, CKTPMarkupObject* pObject,
                                                  CKTPMarkupDependencyProperty*) {
  const CKTPMarkupString* pText = KTPMarkupAsString(pObject);
  // Empty text is a valid value meaning no decoration. It needs its own case because the table has
  // no row for it and the lookup would make it a failed conversion.
  if (pText != nullptr && pText->IsEmpty()) return CKTPMarkupEnum::CreateValue(0);
  static const CKeywordValue table[] = {{ktpMarkupKeywordUnderline, 1}, {ktpMarkupKeywordStrikethrough, 2}};
  return ConvertEnum(pObject, table);
}

CKTPMarkupObject* KTPMarkupConvertTextTrimming(CKTPMarkupBuilder*, CKTPMarkupObject* pObject,
                                               CKTPMarkupDependencyProperty*) {
  static const CKeywordValue table[] = {
      {ktpMarkupKeywordNone, 0}, {ktpMarkupKeywordCharacterEllipsis, 1}, {ktpMarkupKeywordWordEllipsis, 2}};
  return ConvertEnum(pObject, table);
}

CKTPMarkupObject* KTPMarkupConvertTextWrapping(CKTPMarkupBuilder*, CKTPMarkupObject* pObject,
                                               CKTPMarkupDependencyProperty*) {
  static const CKeywordValue table[] = {
      {ktpMarkupKeywordWrap, 1}, {ktpMarkupKeywordWrapWithOverflow, 2}, {ktpMarkupKeywordNoWrap, 0}};
  return ConvertEnum(pObject, table);
}

CKTPMarkupObject* KTPMarkupConvertVerticalAlignment(CKTPMarkupBuilder*, CKTPMarkupObject* pObject,
                                                    CKTPMarkupDependencyProperty*) {
  static const CKeywordValue table[] = {{ktpMarkupKeywordTop, 0},
                                        {ktpMarkupKeywordCenter, 1},
                                        {ktpMarkupKeywordBottom, 2},
                                        {ktpMarkupKeywordStretch, 3}};
  return ConvertEnum(pObject, table);
}

CKTPMarkupObject* KTPMarkupConvertVisibility(CKTPMarkupBuilder*, CKTPMarkupObject* pObject,
                                             CKTPMarkupDependencyProperty*) {
  static const CKeywordValue table[] = {
      {ktpMarkupKeywordVisible, 0}, {ktpMarkupKeywordHidden, 1}, {ktpMarkupKeywordCollapsed, 2}};
  return ConvertEnum(pObject, table);
}

// ---- other values ----

CKTPMarkupObject* KTPMarkupConvertBool(CKTPMarkupBuilder*, CKTPMarkupObject* pObject,
                                       CKTPMarkupDependencyProperty*) {
  static const CKeywordValue table[] = {{ktpMarkupKeywordTrue, TRUE}, {ktpMarkupKeywordFalse, FALSE}};
  int nValue = 0;
  // The lookup result must be tested on its own, as the keyword for false also leaves nValue at 0.
  if (!LookupKeyword(KTPMarkupAsString(pObject), table, &nValue)) return nullptr;
  return CKTPMarkupBool::CreateValue(nValue);
}

CKTPMarkupObject* KTPMarkupConvertCursor(CKTPMarkupBuilder*, CKTPMarkupObject* pObject,
                                         CKTPMarkupDependencyProperty*) {
  // The identifiers of the standard cursors (the IDC_ values), as numbers:
  // the input element hands them to LoadCursorW.
  static const CKeywordValue table[] = {
      {ktpMarkupKeywordNone, 0},         {ktpMarkupKeywordNo, 32648},       {ktpMarkupKeywordArrow, 32512},
      {ktpMarkupKeywordAppStarting, 32650}, {ktpMarkupKeywordCross, 32515}, {ktpMarkupKeywordIBeam, 32513},
      {ktpMarkupKeywordSizeAll, 32646},  {ktpMarkupKeywordSizeNESW, 32643}, {ktpMarkupKeywordSizeNS, 32645},
      {ktpMarkupKeywordSizeNWSE, 32642}, {ktpMarkupKeywordSizeWE, 32644},   {ktpMarkupKeywordUpArrow, 32516},
      {ktpMarkupKeywordWait, 32514},     {ktpMarkupKeywordHand, 32649}};
  int nValue = 0;
  if (!LookupKeyword(KTPMarkupAsString(pObject), table, &nValue)) return nullptr;
  // The identifier is stored as a plain integer object rather than an enumeration value. None
  // gives 0, which is no cursor identifier, so the user of the value has to tell it apart before
  // loading.
  return new CKTPMarkupInt(nValue);
}

// Gives a length as whole device pixels. The number is read first, a unit converts it to 1/96 inch
// pixels, and scaling comes last: "72pt" becomes 96 and is then scaled for the property's axis.
// Text without one of the four units counts as pixels already.
CKTPMarkupObject* KTPMarkupConvertLength(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                         CKTPMarkupDependencyProperty* pProperty) {
  const CKTPMarkupString* pText = KTPMarkupAsString(pObject);
  if (pText == nullptr) return nullptr;
  // Auto is stored as INT_MAX and returned before the scaling, so it stays recognisable at any
  // resolution.
  if (KTPMarkupIsKeyword(pText, ktpMarkupKeywordAuto)) return new CKTPMarkupInt(INT_MAX);
  int nValue = KTPMarkupReadInt(pText->GetBuffer());
  // Zero is the same in every unit and at every scale, so the rest can be skipped.
  if (nValue == 0) return new CKTPMarkupInt(0);
  // Lengths are written in device-independent pixels (1/96 inch) unless a
  // unit follows. Every product saturates: a saturated length lays out as
  // an unbounded one, where an overflow would make it negative.
  if (pText->GetLength() > 2) {
    // Points are 1/72 inch, hence 96 / 72: "9pt" gives 12. The inch case multiplies as LONGLONG
    // because 30000000 * 96 is 2880000000, more than an int holds, and the limit can only be
    // applied to an unwrapped product. The metric factors are 96 / 2.54 for a centimetre and a
    // tenth of that for a millimetre.
    if (EndsWithUnit(pText, L"pt"))
      nValue = KTPMarkupMulDivSaturated(nValue, 96, 72);
    else if (EndsWithUnit(pText, L"in"))
      nValue = KTPMarkupSaturateInt(static_cast<LONGLONG>(nValue) * 96);
    else if (EndsWithUnit(pText, L"cm"))
      nValue = KTPMarkupSaturateInt(nValue * 37.79528);
    else if (EndsWithUnit(pText, L"mm"))
      nValue = KTPMarkupSaturateInt(nValue * 3.779528);
  }
  return new CKTPMarkupInt(KTPMarkupScaleForProperty(pBuilder, pProperty, nValue));
}

// Objects other than text pass through unchanged, while text is wrapped into new elements. Either
// way the caller receives a reference it has to release.
CKTPMarkupObject* KTPMarkupConvertContent(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                          CKTPMarkupDependencyProperty*) {
  if (pObject == nullptr) return nullptr;
  // The const is removed because the text itself, not a copy, becomes the value of the run, and
  // that needs a reference counted on it.
  auto* pText = const_cast<CKTPMarkupString*>(KTPMarkupAsString(pObject));
  if (pText == nullptr) {
    // The extra reference makes the returned object count like a newly made one; without it the
    // caller would release a reference that belongs to someone else.
    pObject->AddRef();
    return pObject;
  }
  // Text becomes a text block with one run holding it. Both live above the
  // engine's core, in the element library: they are made by their tags and
  // filled through their properties and content. Without them (a program
  // that does not register the elements) text converts to nothing, and the
  // builder reports that it cannot convert the text.
  CKTPMarkupContext* pContext = pBuilder ? pBuilder->GetMarkupContext() : nullptr;
  const CKTPMarkupType* pRunType = CKTPMarkupType::LookupTag(L"Run");
  const CKTPMarkupType* pTextBlockType = CKTPMarkupType::LookupTag(L"TextBlock");
  CKTPMarkupDependencyProperty* pTextProperty =
      pRunType ? CKTPMarkupDependencyProperty::FindProperty(pRunType, L"Text") : nullptr;
  // A missing Run type is covered too, because the property is then NULL. The check comes before
  // anything is created, so there is nothing to undo.
  if (pContext == nullptr || pTextBlockType == nullptr || pTextProperty == nullptr) return nullptr;
  CKTPMarkupAutoPtr<CKTPMarkupObject> pRun(pContext->CreateMarkupObject(pRunType));
  CKTPMarkupAutoPtr<CKTPMarkupObject> pTextBlock(pContext->CreateMarkupObject(pTextBlockType));
  // If only one of the two was made, its auto pointer releases it on return.
  if (!pRun || !pTextBlock) return nullptr;
  // This reference goes with the text into the property; the caller's own reference to the text is
  // left as it was.
  pText->AddRef();
  pRun->SetValue(pTextProperty, pText);
  // A converter raises nothing: a text block that refuses its run gives no
  // value, which the builder reports as any failed conversion.
  try {
    pTextBlock->SetContentObject(pBuilder, pRun);
  } catch (CKTPMarkupBuilderException* e) {
    // The exception is caught by pointer, so it has to be freed here. Both auto pointers then
    // release the half-built elements. Exceptions of other types are not caught and pass through.
    e->Delete();
    return nullptr;
  }
  // Detach hands the block's reference to the caller; otherwise the auto pointer would release the
  // block on return. The local reference to the run still ends here.
  return pTextBlock.Detach();
}
