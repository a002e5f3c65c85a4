// The string converters and the value classes' text conversions, through a
// builder whose context has the DPI of the row.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwctype>
#include <iterator>
#include <string>

#include "toolkit/markup/tests/testkit/MarkupValuesFixture.h"
#include "toolkit/markup/values/KTPMarkupColorNames.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"

using namespace markup_values_test;

namespace {

// The value classes' own conversions, in the converters' shape: a temporary
// object of the class, associated with the property, converts the text.
template <class T>
CKTPMarkupObject* ConvertWith(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                              CKTPMarkupDependencyProperty* pProperty) {
  // The temporary serves one conversion and is released on return. The result leaves as a raw
  // pointer whose reference belongs to the caller, which is why the tests put it in an auto
  // pointer.
  CKTPMarkupAutoPtr<T> pTemporary(new T());
  // ConvertFrom has no parameter for the property, so the association has to be made first. It is
  // how the DPI flags of the row reach the conversion; a row with flags 0 associates null.
  pTemporary->SetAssociatedProperty(pProperty);
  return pTemporary->ConvertFrom(pBuilder, pObject);
}

// KTPMarkupParseColor in the converters' shape (its result as a colour).
CKTPMarkupObject* ParseColor(CKTPMarkupBuilder*, CKTPMarkupObject* pObject, CKTPMarkupDependencyProperty*) {
  // The builder and the property are unused: a colour depends on neither DPI nor flags. They are
  // in the signature so that the function fits PFNCONVERTFROM.
  COLORREF clr = 0;
  // The cast is unchecked, so this function suits string inputs only. That holds for the table,
  // where the input is built by Text, but OnlyTextConverts passes null and an int and therefore
  // does not list it.
  if (!KTPMarkupParseColor(*static_cast<CKTPMarkupString*>(pObject), &clr)) return nullptr;
  // The top byte of the parsed value is the alpha. Blue parses to 0xFFFF0000, so the alpha
  // argument is 0xFF, and the full 32 bits go in as the second argument.
  return new CKTPMarkupColor(static_cast<BYTE>(clr >> 24), clr);
}

// The class a row's result must have; Null means that the text is refused and no object comes
// back. A new kind needs a case in both ValueOf and TypeOf, which turn it into a cast and a class.
enum class Kind { Null, Enum, Int, Bool, Double, Color, Doubles };

// One conversion and its expected outcome: the function, the text, the property and DPI it runs
// under, then the kind and value of the result.
struct Row {
  // Used in the failure trace only; the call goes through the pointer that follows.
  const char* lpszConverter;
  PFNCONVERTFROM pfnConvert;
  LPCWSTR lpszText;
  // A key for PropertyWithFlags rather than the metadata itself: 0x40 picks the property
  // registered with 0x44, and 0x80 the one registered with 0x84. A key that function does not list
  // yields no property, just as 0 does.
  int nFlags;  // 0: no property; -1: a property without metadata flags
  // Used for both axes. Scaling is relative to 96, so 144 means a factor of 1.5 and 120 a factor
  // of 1.25, and at 96 the flags make no difference to the number.
  int nDpi;
  Kind kind;
  // A double represents each 32-bit integer exactly, signed or unsigned, so one field serves ints,
  // enumerations, colours and counts and can still be compared for equality. It is not read when
  // the kind is Null.
  double dValue;  // the value (a colour as its 32 bits; a double list: the count)
};

// Fills the first two fields of a Row from one name, so the name in the trace cannot drift from
// the function that is called.
#define CONV(name) #name, &name
// The same for a value class: the trace shows the class name, and the pointer is its own
// instantiation of ConvertWith.
#define CLASS(name) #name, &ConvertWith<name>
// The limits that lengths and ints saturate to. The upper one doubles as the value of the length
// "Auto".
constexpr int kMax = INT_MAX, kMin = INT_MIN;

// The number before a unit is read as a whole number and the converted length is cut: "2.5cm" is 2
// * 96 / 2.54 = 75.59, so 75, and "1e12in" stops at the e and gives one inch, 96. DPI scaling
// rounds instead: the int 10 at 120 DPI is 12.5 and becomes 13. At 144 DPI 1431655764 becomes
// 2147483646, while one more would be 2147483647.5 and saturates. Colour text has red before blue
// and the value has them swapped, so "#80FF0000" is 0x800000FF.
const Row g_rows[] = {
    // Enumerations: keyword order, any case, nothing around the keyword.
    {CONV(KTPMarkupConvertHorizontalAlignment), L"center", 0, 96, Kind::Enum, 1},
    {CONV(KTPMarkupConvertHorizontalAlignment), L"CENTER", 0, 96, Kind::Enum, 1},
    {CONV(KTPMarkupConvertHorizontalAlignment), L"Center", 0, 96, Kind::Enum, 1},
    {CONV(KTPMarkupConvertHorizontalAlignment), L" Center", 0, 96, Kind::Null, 0},
    {CONV(KTPMarkupConvertHorizontalAlignment), L"Center ", 0, 96, Kind::Null, 0},
    {CONV(KTPMarkupConvertHorizontalAlignment), L"Stretch", 0, 96, Kind::Enum, 3},
    {CONV(KTPMarkupConvertHorizontalAlignment), L"Top", 0, 96, Kind::Null, 0},
    {CONV(KTPMarkupConvertVerticalAlignment), L"Top", 0, 96, Kind::Enum, 0},
    {CONV(KTPMarkupConvertVerticalAlignment), L"bottom", 0, 96, Kind::Enum, 2},
    {CONV(KTPMarkupConvertVerticalAlignment), L"Left", 0, 96, Kind::Null, 0},
    {CONV(KTPMarkupConvertBaselineAlignment), L"Baseline", 0, 96, Kind::Enum, 3},
    {CONV(KTPMarkupConvertBaselineAlignment), L"TextBottom", 0, 96, Kind::Enum, 5},
    {CONV(KTPMarkupConvertBaselineAlignment), L"superscript", 0, 96, Kind::Enum, 7},
    {CONV(KTPMarkupConvertFontQuality), L"ClearType", 0, 96, Kind::Enum, 5},
    {CONV(KTPMarkupConvertFontQuality), L"Normal", 0, 96, Kind::Null, 0},
    {CONV(KTPMarkupConvertFontStyle), L"Italic", 0, 96, Kind::Enum, 1},
    {CONV(KTPMarkupConvertFontStyle), L"Oblique", 0, 96, Kind::Null, 0},
    {CONV(KTPMarkupConvertFontWeight), L"bold", 0, 96, Kind::Enum, 700},
    {CONV(KTPMarkupConvertFontWeight), L"Thin", 0, 96, Kind::Enum, 100},
    {CONV(KTPMarkupConvertFontWeight), L"Black", 0, 96, Kind::Enum, 900},
    {CONV(KTPMarkupConvertFontWeight), L"Heavy", 0, 96, Kind::Enum, 900},
    {CONV(KTPMarkupConvertFontWeight), L"Regular", 0, 96, Kind::Enum, 400},
    {CONV(KTPMarkupConvertFontWeight), L"DemiBold", 0, 96, Kind::Enum, 600},
    {CONV(KTPMarkupConvertFontWeight), L"UltraBold", 0, 96, Kind::Enum, 800},
    {CONV(KTPMarkupConvertFontWeight), L"ExtraLight", 0, 96, Kind::Enum, 200},
    {CONV(KTPMarkupConvertFontWeight), L"ExtraBlack", 0, 96, Kind::Enum, 950},
    {CONV(KTPMarkupConvertFontWeight), L"Bolder", 0, 96, Kind::Null, 0},
    {CONV(KTPMarkupConvertFontWeight), L"700", 0, 96, Kind::Null, 0},
    {CONV(KTPMarkupConvertBrushMappingMode), L"RelativeToBoundingBox", 0, 96, Kind::Enum, 1},
    {CONV(KTPMarkupConvertBrushMappingMode), L"Absolute", 0, 96, Kind::Enum, 0},
    {CONV(KTPMarkupConvertOrientation), L"vertical", 0, 96, Kind::Enum, 1},
    {CONV(KTPMarkupConvertOrientation), L"Horizontal", 0, 96, Kind::Enum, 0},
    {CONV(KTPMarkupConvertScrollBarVisibility), L"Auto", 0, 96, Kind::Enum, 1},
    {CONV(KTPMarkupConvertScrollBarVisibility), L"Disabled", 0, 96, Kind::Enum, 0},
    {CONV(KTPMarkupConvertScrollBarVisibility), L"Hidden", 0, 96, Kind::Null, 0},
    {CONV(KTPMarkupConvertStretch), L"UniformToFill", 0, 96, Kind::Enum, 3},
    {CONV(KTPMarkupConvertStretch), L"None", 0, 96, Kind::Enum, 0},
    {CONV(KTPMarkupConvertTextAlignment), L"Center", 0, 96, Kind::Enum, 2},
    {CONV(KTPMarkupConvertTextAlignment), L"Right", 0, 96, Kind::Enum, 1},
    {CONV(KTPMarkupConvertTextAlignment), L"justify", 0, 96, Kind::Enum, 3},
    {CONV(KTPMarkupConvertTextDecorations), L"", 0, 96, Kind::Enum, 0},
    {CONV(KTPMarkupConvertTextDecorations), L"Underline", 0, 96, Kind::Enum, 1},
    {CONV(KTPMarkupConvertTextDecorations), L"Strikethrough", 0, 96, Kind::Enum, 2},
    {CONV(KTPMarkupConvertTextDecorations), L"None", 0, 96, Kind::Null, 0},
    {CONV(KTPMarkupConvertTextTrimming), L"WordEllipsis", 0, 96, Kind::Enum, 2},
    {CONV(KTPMarkupConvertTextTrimming), L"None", 0, 96, Kind::Enum, 0},
    {CONV(KTPMarkupConvertTextWrapping), L"NoWrap", 0, 96, Kind::Enum, 0},
    {CONV(KTPMarkupConvertTextWrapping), L"WrapWithOverflow", 0, 96, Kind::Enum, 2},
    {CONV(KTPMarkupConvertTextWrapping), L"", 0, 96, Kind::Null, 0},
    {CONV(KTPMarkupConvertVisibility), L"Collapsed", 0, 96, Kind::Enum, 2},
    {CONV(KTPMarkupConvertVisibility), L"hidden", 0, 96, Kind::Enum, 1},
    {CONV(KTPMarkupConvertVisibility), L"Visible", 0, 96, Kind::Enum, 0},
    // Cursors: standard cursor identifiers; None is no cursor.
    {CONV(KTPMarkupConvertCursor), L"None", 0, 96, Kind::Int, 0},
    {CONV(KTPMarkupConvertCursor), L"Hand", 0, 96, Kind::Int, 32649},
    {CONV(KTPMarkupConvertCursor), L"ibeam", 0, 96, Kind::Int, 32513},
    {CONV(KTPMarkupConvertCursor), L"SizeNWSE", 0, 96, Kind::Int, 32642},
    {CONV(KTPMarkupConvertCursor), L"Pointer", 0, 96, Kind::Null, 0},
    // Booleans.
    {CONV(KTPMarkupConvertBool), L"true", 0, 96, Kind::Bool, 1},
    {CONV(KTPMarkupConvertBool), L"TRUE", 0, 96, Kind::Bool, 1},
    {CONV(KTPMarkupConvertBool), L"False", 0, 96, Kind::Bool, 0},
    {CONV(KTPMarkupConvertBool), L"yes", 0, 96, Kind::Null, 0},
    {CLASS(CKTPMarkupBool), L"True", 0, 96, Kind::Bool, 1},
    {CLASS(CKTPMarkupBool), L"1", 0, 96, Kind::Null, 0},
    // Lengths: units, DPI, and numbers beyond the int range saturating.
    {CONV(KTPMarkupConvertLength), L"Auto", 0x40, 144, Kind::Int, kMax},
    {CONV(KTPMarkupConvertLength), L"auto", 0, 96, Kind::Int, kMax},
    {CONV(KTPMarkupConvertLength), L"abc", 0x40, 144, Kind::Int, 0},
    {CONV(KTPMarkupConvertLength), L"12", 0, 144, Kind::Int, 12},
    {CONV(KTPMarkupConvertLength), L"12", -1, 144, Kind::Int, 12},
    {CONV(KTPMarkupConvertLength), L"12", 0x04, 144, Kind::Int, 12},
    {CONV(KTPMarkupConvertLength), L"12", 0x40, 144, Kind::Int, 18},
    {CONV(KTPMarkupConvertLength), L"12", 0x80, 120, Kind::Int, 15},
    {CONV(KTPMarkupConvertLength), L"1in", 0, 96, Kind::Int, 96},
    {CONV(KTPMarkupConvertLength), L"1IN", 0, 96, Kind::Int, 96},
    {CONV(KTPMarkupConvertLength), L"1.5in", 0, 96, Kind::Int, 96},
    {CONV(KTPMarkupConvertLength), L"2.5cm", 0, 96, Kind::Int, 75},
    {CONV(KTPMarkupConvertLength), L"10mm", 0, 96, Kind::Int, 37},
    {CONV(KTPMarkupConvertLength), L"10pt", 0, 96, Kind::Int, 13},
    {CONV(KTPMarkupConvertLength), L"-10pt", 0, 96, Kind::Int, -13},
    {CONV(KTPMarkupConvertLength), L"10pt", 0x40, 144, Kind::Int, 20},
    {CONV(KTPMarkupConvertLength), L"0in", 0x40, 144, Kind::Int, 0},
    {CONV(KTPMarkupConvertLength), L"in", 0, 96, Kind::Int, 0},
    {CONV(KTPMarkupConvertLength), L"7px", 0, 96, Kind::Int, 7},
    {CONV(KTPMarkupConvertLength), L"1e12in", 0, 96, Kind::Int, 96},
    {CONV(KTPMarkupConvertLength), L"99999999999", 0, 96, Kind::Int, kMax},
    {CONV(KTPMarkupConvertLength), L"-99999999999cm", 0, 96, Kind::Int, kMin},
    {CONV(KTPMarkupConvertLength), L"9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999", 0, 96, Kind::Int, kMax},
    {CONV(KTPMarkupConvertLength), L"-9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999in", 0, 96, Kind::Int, kMin},
    {CONV(KTPMarkupConvertLength), L"99999999in", 0, 96, Kind::Int, kMax},
    {CONV(KTPMarkupConvertLength), L"2000000000pt", 0, 96, Kind::Int, kMax},
    {CONV(KTPMarkupConvertLength), L"-60000000cm", 0, 96, Kind::Int, kMin},
    {CONV(KTPMarkupConvertLength), L"2000000000", 0x40, 144, Kind::Int, kMax},
    {CONV(KTPMarkupConvertLength), L"-2000000000", 0x80, 144, Kind::Int, kMin},
    {CONV(KTPMarkupConvertLength), L"1431655765", 0x40, 144, Kind::Int, 2147483648.0 - 1},
    {CONV(KTPMarkupConvertLength), L"1431655764", 0x40, 144, Kind::Int, 2147483646},
    {CONV(KTPMarkupConvertLength), L"2147483647", 0xC0, 144, Kind::Int, kMax},
    // Ints: _wtoi's reading, saturated, then scaled.
    {CLASS(CKTPMarkupInt), L"10", 0x40, 144, Kind::Int, 15},
    {CLASS(CKTPMarkupInt), L"10", 0x80, 120, Kind::Int, 13},
    {CLASS(CKTPMarkupInt), L"10", 0, 144, Kind::Int, 10},
    {CLASS(CKTPMarkupInt), L"12abc", 0, 96, Kind::Int, 12},
    {CLASS(CKTPMarkupInt), L"abc", 0, 96, Kind::Int, 0},
    {CLASS(CKTPMarkupInt), L"  -42", 0, 96, Kind::Int, -42},
    {CLASS(CKTPMarkupInt), L"2147483647", 0, 96, Kind::Int, kMax},
    {CLASS(CKTPMarkupInt), L"-2147483648", 0, 96, Kind::Int, kMin},
    {CLASS(CKTPMarkupInt), L"99999999999", 0, 96, Kind::Int, kMax},
    {CLASS(CKTPMarkupInt), L"-99999999999", 0, 96, Kind::Int, kMin},
    {CLASS(CKTPMarkupInt), L"9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999", 0, 96, Kind::Int, kMax},
    {CLASS(CKTPMarkupInt), L"2000000000", 0x40, 144, Kind::Int, kMax},
    // Doubles: the markup number syntax over the whole text, then scaled.
    {CLASS(CKTPMarkupDouble), L"1.5", 0, 96, Kind::Double, 1.5},
    {CLASS(CKTPMarkupDouble), L" -.25 ", 0, 96, Kind::Double, -0.25},
    {CLASS(CKTPMarkupDouble), L"5.", 0, 96, Kind::Double, 5},
    {CLASS(CKTPMarkupDouble), L"1.5", 0x40, 144, Kind::Double, 2.25},
    {CLASS(CKTPMarkupDouble), L"1e3", 0, 96, Kind::Null, 0},
    {CLASS(CKTPMarkupDouble), L"1.2.3", 0, 96, Kind::Null, 0},
    {CLASS(CKTPMarkupDouble), L"1,5", 0, 96, Kind::Null, 0},
    {CLASS(CKTPMarkupDouble), L"1 5", 0, 96, Kind::Null, 0},
    {CLASS(CKTPMarkupDouble), L".", 0, 96, Kind::Null, 0},
    {CLASS(CKTPMarkupDouble), L"-", 0, 96, Kind::Null, 0},
    {CLASS(CKTPMarkupDouble), L"", 0, 96, Kind::Null, 0},
    {CLASS(CKTPMarkupDouble), L"\t1", 0, 96, Kind::Null, 0},
    {CLASS(CKTPMarkupDouble), L"Infinity", 0, 96, Kind::Null, 0},
    {CLASS(CKTPMarkupDouble), L"9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999", 0, 96, Kind::Null, 0},
    {CLASS(CKTPMarkupDouble), L"150000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000", 0, 96, Kind::Double, 1.5e308},
    {CLASS(CKTPMarkupDouble), L"150000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000", 0x40, 144, Kind::Null, 0},
    // Double lists (the value: how many numbers).
    {CLASS(CKTPMarkupDoubleCollection), L"", 0, 96, Kind::Doubles, 0},
    {CLASS(CKTPMarkupDoubleCollection), L"1 2,3 , 4", 0x40, 144, Kind::Doubles, 4},
    {CLASS(CKTPMarkupDoubleCollection), L"1 2  ", 0, 96, Kind::Doubles, 2},
    {CLASS(CKTPMarkupDoubleCollection), L"1 2\t", 0, 96, Kind::Null, 0},
    {CLASS(CKTPMarkupDoubleCollection), L"1 2\r\n", 0, 96, Kind::Null, 0},
    {CLASS(CKTPMarkupDoubleCollection), L"  ", 0, 96, Kind::Null, 0},
    {CLASS(CKTPMarkupDoubleCollection), L"1,,2", 0, 96, Kind::Null, 0},
    {CLASS(CKTPMarkupDoubleCollection), L"1 x", 0, 96, Kind::Null, 0},
    {CLASS(CKTPMarkupDoubleCollection), L"1 1e39", 0, 96, Kind::Null, 0},
    {CLASS(CKTPMarkupDoubleCollection), L"inf", 0, 96, Kind::Null, 0},
    {CLASS(CKTPMarkupDoubleCollection), L"nan", 0, 96, Kind::Null, 0},
    // Colours: "#" forms and names, as 32 bits (alpha, blue, green, red).
    {CLASS(CKTPMarkupColor), L"#FF0000", 0, 96, Kind::Color, 0xFF0000FF},
    {CLASS(CKTPMarkupColor), L"#80FF0000", 0, 96, Kind::Color, 0x800000FF},
    {CLASS(CKTPMarkupColor), L"#f00", 0, 96, Kind::Null, 0},
    {CLASS(CKTPMarkupColor), L"#FF00000", 0, 96, Kind::Null, 0},
    {CLASS(CKTPMarkupColor), L"#GG0000", 0, 96, Kind::Null, 0},
    {CLASS(CKTPMarkupColor), L"#a0B0c0", 0, 96, Kind::Color, 0xFFC0B0A0},
    {CLASS(CKTPMarkupColor), L"#0a0B0c0D", 0, 96, Kind::Color, 0x0A0D0C0B},
    {CLASS(CKTPMarkupColor), L"Red", 0, 96, Kind::Color, 0xFF0000FF},
    {&"KTPMarkupParseColor"[0], &ParseColor, L"Gray", 0, 96, Kind::Color, 0xFF808080},
    {&"KTPMarkupParseColor"[0], &ParseColor, L"gReEn", 0, 96, Kind::Color, 0xFF008000},
    {&"KTPMarkupParseColor"[0], &ParseColor, L"Blue", 0, 96, Kind::Color, 0xFFFF0000},
    {&"KTPMarkupParseColor"[0], &ParseColor, L"AliceBlue", 0, 96, Kind::Color, 0xFFFFF8F0},
    {&"KTPMarkupParseColor"[0], &ParseColor, L"Transparent", 0, 96, Kind::Color, 0x00FFFFFF},
    {&"KTPMarkupParseColor"[0], &ParseColor, L"DarkSlateGray", 0, 96, Kind::Color, 0xFF4F4F2F},
    {&"KTPMarkupParseColor"[0], &ParseColor, L"LightGoldenrodYellow", 0, 96, Kind::Color, 0xFFD2FAFA},
    {&"KTPMarkupParseColor"[0], &ParseColor, L"YellowGreen", 0, 96, Kind::Color, 0xFF32CD9A},
    {&"KTPMarkupParseColor"[0], &ParseColor, L"Grey", 0, 96, Kind::Null, 0},
    {&"KTPMarkupParseColor"[0], &ParseColor, L"DarkGrey", 0, 96, Kind::Null, 0},
    {&"KTPMarkupParseColor"[0], &ParseColor, L" Red", 0, 96, Kind::Null, 0},
    {&"KTPMarkupParseColor"[0], &ParseColor, L"Re", 0, 96, Kind::Null, 0},
    {&"KTPMarkupParseColor"[0], &ParseColor, L"", 0, 96, Kind::Null, 0},
};

// Reads a result as the double that a row stores. The casts are unchecked: pResult must not be
// null and its class must be the one kind stands for.
double ValueOf(CKTPMarkupObject* pResult, Kind kind) {
  switch (kind) {
    case Kind::Enum: return static_cast<CKTPMarkupEnum*>(pResult)->GetValue();
    case Kind::Int: return static_cast<CKTPMarkupInt*>(pResult)->GetValue();
    case Kind::Bool: return static_cast<CKTPMarkupBool*>(pResult)->GetValue();
    case Kind::Double: return static_cast<CKTPMarkupDouble*>(pResult)->GetValue();
    // The value is unsigned, so an opaque colour stays positive: 0xFF0000FF becomes 4278190335 and
    // equals the literal in the row.
    case Kind::Color: return static_cast<CKTPMarkupColor*>(pResult)->GetValue();
    // Only the number of items is compared; the row says nothing about the items themselves.
    case Kind::Doubles: return static_cast<CKTPMarkupDoubleCollection*>(pResult)->GetCount();
    case Kind::Null: break;
  }
  // Reached for Null only, which has no value to read. The table test leaves such a row before it
  // would call this.
  return 0;
}

// The class object a result's type is compared with. It has to name the same class as the cast in
// ValueOf, since the type check is what vouches for that cast.
CKTPMarkupType* TypeOf(Kind kind) {
  switch (kind) {
    case Kind::Enum: return CKTPMarkupEnum::GetClassType();
    case Kind::Int: return CKTPMarkupInt::GetClassType();
    case Kind::Bool: return CKTPMarkupBool::GetClassType();
    case Kind::Double: return CKTPMarkupDouble::GetClassType();
    case Kind::Color: return CKTPMarkupColor::GetClassType();
    case Kind::Doubles: return CKTPMarkupDoubleCollection::GetClassType();
    case Kind::Null: break;
  }
  // Null has no class; rows of that kind are settled before the type is looked at.
  return nullptr;
}

}  // namespace

// Runs each row of the table through its converter and checks that text is refused where the row
// says so, and otherwise that the class and the value of the result match.
TEST(MarkupConverters, TextBecomesTheValueOfTheRow) {
  // Called for its side effect: the first call registers the value classes and the test
  // properties, and the null it returns is ignored. This must come before any value object is
  // made; later calls find the properties in place and only look one up.
  PropertyWithFlags(0);
  for (const Row& row : g_rows) {
    // A builder and context of its own for each row, so the DPI of one row cannot carry over into
    // the next.
    TestBuilder builder(row.nDpi);
    // Text hands over one reference, which the auto pointer drops at the end of the row.
    CKTPMarkupAutoPtr<CKTPMarkupString> pText(Text(row.lpszText));
    // The auto pointer takes over the reference that came with the result, also on the early
    // continue and when an assertion leaves the test.
    CKTPMarkupAutoPtr<CKTPMarkupObject> pResult(
        row.pfnConvert(builder.Get(), pText, PropertyWithFlags(row.nFlags)));
    const std::wstring text(row.lpszText);
    // Some rows are hundreds of digits long, so the trace shows at most 40 characters. Copying
    // wide characters into a narrow string one by one loses nothing here because the texts in the
    // table are ASCII.
    SCOPED_TRACE(std::string(row.lpszConverter) + " '" + std::string(text.begin(), text.begin() + std::min<size_t>(text.size(), 40)) +
                 "' flags " + std::to_string(row.nFlags) + " at " + std::to_string(row.nDpi));
    // A refusal is a null result, not an object holding zero. This is what separates "1e3" as a
    // double, which is refused, from "abc" as an int, which converts to 0.
    if (row.kind == Kind::Null) {
      EXPECT_EQ(pResult.Get(), nullptr);
      continue;
    }
    // The lines below dereference the result, so a null has to stop here. ASSERT leaves the test
    // function, which means that the rows after a failing one are not run.
    ASSERT_NE(pResult.Get(), nullptr);
    // Comparing numbers alone would let the wrong class pass: "Hand" must come back as an int
    // object, not as an enumeration object with the same number.
    EXPECT_TRUE(pResult->GetType()->IsSameType(TypeOf(row.kind)));
    // Long digit runs accumulate rounding, so doubles compare closely, the rest exactly.
    if (row.kind == Kind::Double)
      EXPECT_NEAR(ValueOf(pResult, row.kind), row.dValue, std::fabs(row.dValue) * 1e-12);
    else
      EXPECT_EQ(ValueOf(pResult, row.kind), row.dValue);
  }
}

// Feeds converters a null object and an object that is not a string; both must give null instead
// of being read as text.
TEST(MarkupConverters, OnlyTextConverts) {
  // Registers the classes here as well, so the test also works when it is run alone or first.
  PropertyWithFlags(0);
  // A new converter has to be added by hand to be covered. The functions in the list must check
  // the type of their input themselves, because they are called with objects that are not strings.
  const PFNCONVERTFROM converters[] = {
      &KTPMarkupConvertBaselineAlignment, &KTPMarkupConvertBool,           &KTPMarkupConvertCursor,
      &KTPMarkupConvertFontQuality,       &KTPMarkupConvertFontStyle,      &KTPMarkupConvertFontWeight,
      &KTPMarkupConvertHorizontalAlignment, &KTPMarkupConvertLength,       &KTPMarkupConvertBrushMappingMode,
      &KTPMarkupConvertOrientation,       &KTPMarkupConvertScrollBarVisibility, &KTPMarkupConvertStretch,
      &KTPMarkupConvertTextAlignment,     &KTPMarkupConvertTextDecorations, &KTPMarkupConvertTextTrimming,
      &KTPMarkupConvertTextWrapping,      &KTPMarkupConvertVerticalAlignment, &KTPMarkupConvertVisibility,
      &ConvertWith<CKTPMarkupBool>,       &ConvertWith<CKTPMarkupInt>,     &ConvertWith<CKTPMarkupDouble>,
      &ConvertWith<CKTPMarkupEnum>,       &ConvertWith<CKTPMarkupColor>,   &ConvertWith<CKTPMarkupColorKey>,
      &ConvertWith<CKTPMarkupDoubleCollection>, &ConvertWith<CKTPMarkupCollection>,
  };
  TestBuilder builder;
  // A value object with a number in it, but no text. The int class is among the converters below,
  // and even that one must not accept it.
  CKTPMarkupAutoPtr<CKTPMarkupInt> pNumber(new CKTPMarkupInt(1));
  for (PFNCONVERTFROM pfn : converters) {
    // The property is null in both calls, so a converter must also cope without one.
    EXPECT_EQ(pfn(builder.Get(), nullptr, nullptr), nullptr);
    EXPECT_EQ(pfn(builder.Get(), pNumber, nullptr), nullptr);
  }
  // Enumerations have no text of their own: their property's converter reads it.
  CKTPMarkupAutoPtr<CKTPMarkupString> pText(Text(L"0"));
  EXPECT_EQ(ConvertWith<CKTPMarkupEnum>(builder.Get(), pText, nullptr), nullptr);
  // A colour key refuses the same text, so its conversion does not fall back to reading a number.
  EXPECT_EQ(ConvertWith<CKTPMarkupColorKey>(builder.Get(), pText, nullptr), nullptr);
}

// Content differs from the other converters: an object that is not text is returned as it is, not
// refused.
TEST(MarkupConverters, ContentPassesObjectsThroughAndLeavesTextToTheTextBlock) {
  TestBuilder builder;
  CKTPMarkupAutoPtr<CKTPMarkupInt> pValue(new CKTPMarkupInt(7));
  // Kept as a raw pointer, since the reference count is examined below and the reference has to be
  // given back by hand.
  CKTPMarkupObject* pResult = KTPMarkupConvertContent(builder.Get(), pValue, nullptr);
  EXPECT_EQ(pResult, pValue.Get());
  // The caller got a reference of its own.
  pValue->AddRef();
  // Release returns what remains, so the pair of calls reads the count without changing it. One
  // reference is pValue's and one came with the result; AddRef makes three and Release goes back
  // to two. A converter that returned the object without adding a reference would give 1.
  EXPECT_EQ(pValue->Release(), 2u);
  // Gives back the converter's reference and leaves the one that pValue drops at the end of the
  // test.
  pResult->Release();
  EXPECT_EQ(KTPMarkupConvertContent(builder.Get(), nullptr, nullptr), nullptr);
  // The text block and its runs are the element library's, not linked here:
  // text converts to nothing.
  CKTPMarkupAutoPtr<CKTPMarkupString> pText(Text(L"Hello"));
  EXPECT_EQ(KTPMarkupConvertContent(builder.Get(), pText, nullptr), nullptr);
}

// Looks up each listed name as written and in capitals, and checks that the other spelling of gray
// is refused without touching the output.
TEST(MarkupColors, EveryNamedColourIsKnownAndOnlyInItsGraySpelling) {
  // The spelling matters to the test itself: the search for "Gray" below is case-sensitive, and
  // "Transparent" is compared exactly to choose the expected alpha.
  const LPCWSTR names[] = {
      L"AliceBlue", L"AntiqueWhite", L"Aqua", L"Aquamarine", L"Azure", L"Beige", L"Bisque", L"Black",
      L"BlanchedAlmond", L"Blue", L"BlueViolet", L"Brown", L"BurlyWood", L"CadetBlue", L"Chartreuse",
      L"Chocolate", L"Coral", L"CornflowerBlue", L"Cornsilk", L"Crimson", L"Cyan", L"DarkBlue", L"DarkCyan",
      L"DarkGoldenrod", L"DarkGray", L"DarkGreen", L"DarkKhaki", L"DarkMagenta", L"DarkOliveGreen",
      L"DarkOrange", L"DarkOrchid", L"DarkRed", L"DarkSalmon", L"DarkSeaGreen", L"DarkSlateBlue",
      L"DarkSlateGray", L"DarkTurquoise", L"DarkViolet", L"DeepPink", L"DeepSkyBlue", L"DimGray", L"DodgerBlue",
      L"Firebrick", L"FloralWhite", L"ForestGreen", L"Fuchsia", L"Gainsboro", L"GhostWhite", L"Gold",
      L"Goldenrod", L"Gray", L"Green", L"GreenYellow", L"Honeydew", L"HotPink", L"IndianRed", L"Indigo",
      L"Ivory", L"Khaki", L"Lavender", L"LavenderBlush", L"LawnGreen", L"LemonChiffon", L"LightBlue",
      L"LightCoral", L"LightCyan", L"LightGoldenrodYellow", L"LightGray", L"LightGreen", L"LightPink",
      L"LightSalmon", L"LightSeaGreen", L"LightSkyBlue", L"LightSlateGray", L"LightSteelBlue", L"LightYellow",
      L"Lime", L"LimeGreen", L"Linen", L"Magenta", L"Maroon", L"MediumAquamarine", L"MediumBlue",
      L"MediumOrchid", L"MediumPurple", L"MediumSeaGreen", L"MediumSlateBlue", L"MediumSpringGreen",
      L"MediumTurquoise", L"MediumVioletRed", L"MidnightBlue", L"MintCream", L"MistyRose", L"Moccasin",
      L"NavajoWhite", L"Navy", L"OldLace", L"Olive", L"OliveDrab", L"Orange", L"OrangeRed", L"Orchid",
      L"PaleGoldenrod", L"PaleGreen", L"PaleTurquoise", L"PaleVioletRed", L"PapayaWhip", L"PeachPuff", L"Peru",
      L"Pink", L"Plum", L"PowderBlue", L"Purple", L"Red", L"RosyBrown", L"RoyalBlue", L"SaddleBrown",
      L"Salmon", L"SandyBrown", L"SeaGreen", L"SeaShell", L"Sienna", L"Silver", L"SkyBlue", L"SlateBlue",
      L"SlateGray", L"Snow", L"SpringGreen", L"SteelBlue", L"Tan", L"Teal", L"Thistle", L"Tomato",
      L"Transparent", L"Turquoise", L"Violet", L"Wheat", L"White", L"WhiteSmoke", L"Yellow", L"YellowGreen"};
  // Guards the list against an entry lost or added in editing: 140 opaque colours and Transparent.
  ASSERT_EQ(std::size(names), 141u);
  int nStartingWithSa = 0;
  for (LPCWSTR name : names) {
    // The top byte of this start value is 0x12, neither of the two alphas accepted below. A lookup
    // that reports success without writing the colour is therefore caught.
    COLORREF clr = 0x12345678;
    EXPECT_TRUE(KTPMarkupParseKnownColor(name, &clr)) << name;
    // Only the alpha is checked for the whole list; the full values of a few names are in the
    // conversion table. Transparent is the one name with alpha 0.
    EXPECT_EQ(clr >> 24, std::wstring(name) == L"Transparent" ? 0u : 0xFFu) << name;
    std::wstring upper(name);
    for (wchar_t& ch : upper) ch = static_cast<wchar_t>(std::towupper(ch));
    COLORREF clrUpper = 0;
    // Names match in any case, and both spellings must give the same colour. The order matters:
    // clrUpper is compared only after the lookup has filled it.
    EXPECT_TRUE(KTPMarkupParseKnownColor(upper.c_str(), &clrUpper) && clrUpper == clr) << upper.c_str();
    // Counts the names with this prefix in the list, for the check after the loop.
    if (_wcsnicmp(name, L"sa", 2) == 0) ++nStartingWithSa;
    // Every gray has a grey spelling, which is not known.
    std::wstring grey(name);
    // Finds the word anywhere in the name: at 0 in "Gray", at 4 in "DarkGray", at 10 in
    // "LightSlateGray". Names without it skip the check.
    const size_t nGray = grey.find(L"Gray");
    if (nGray != std::wstring::npos) {
      // The a is two places into the word. For "DarkGray" that is 4 + 2 = 6, which turns the name
      // into "DarkGrey".
      grey[nGray + 2] = L'e';
      COLORREF clrGrey = 0x12345678;
      EXPECT_FALSE(KTPMarkupParseKnownColor(grey.c_str(), &clrGrey)) << grey.c_str();
      // A failed lookup must leave the caller's colour as it was, so the start value has to
      // survive.
      EXPECT_EQ(clrGrey, 0x12345678u);
    }
  }
  // Checks the list, not the parser: it shows that "Sa", refused below, is the start of several
  // known names.
  EXPECT_EQ(nStartingWithSa, 3);  // SaddleBrown, Salmon, SandyBrown
  COLORREF clr = 0;
  // A null name is a plain failure for both the name lookup and the general parser.
  EXPECT_FALSE(KTPMarkupParseKnownColor(nullptr, &clr));
  EXPECT_FALSE(KTPMarkupParseColor(nullptr, &clr));
  // A name has to match in full. "Sa" is too short for the names it begins, and "RedX" has one
  // character too many.
  EXPECT_FALSE(KTPMarkupParseKnownColor(L"Sa", &clr));
  EXPECT_FALSE(KTPMarkupParseKnownColor(L"RedX", &clr));
}

// Reads one number from the front of a text and checks the value and where the pointer stops,
// which is what lets a caller read a list number by number.
TEST(MarkupNumbers, DelimitedNumbersAdvanceThePointer) {
  struct Case {
    LPCWSTR lpszText;
    // Zero means that no delimiter is allowed: "1,2" is then refused, while with a comma it yields
    // 1.
    WCHAR chDelimiter;
    // When set, nothing may follow the number: "1 2" is refused, although "-7 8" is accepted
    // without the flag.
    BOOL bRequireEnd;
    BOOL bOk;
    double dValue;
    // On success the blanks around the number and one delimiter are consumed too, so the pointer
    // stands at the next item.
    int nConsumed;  // characters the pointer moved on success
  };
  // In "  3.5 , 4" two blanks, three characters of number, a blank, the comma and another blank
  // make 8, which leaves the pointer at the 4. In "-7 8" the number and the blank make 3. A sign
  // must touch its number, so "- 1" fails, and a delimiter with no number before it fails as well.
  const Case cases[] = {
      {L"1,2", L',', FALSE, TRUE, 1, 2},        {L"  3.5 , 4", L',', FALSE, TRUE, 3.5, 8},
      {L"-7 8", 0, FALSE, TRUE, -7, 3},         {L"+.5", 0, TRUE, TRUE, 0.5, 3},
      {L"1,2", 0, FALSE, FALSE, 0, 0},          {L"1 2", 0, TRUE, FALSE, 0, 0},
      {L",2", L',', FALSE, FALSE, 0, 0},        {L"- 1", 0, FALSE, FALSE, 0, 0},
      {L"1..", 0, FALSE, FALSE, 0, 0},          {L"123456789012", 0, TRUE, TRUE, 123456789012.0, 12},
  };
  for (const Case& c : cases) {
    // A copy, because the call moves the pointer and the start is needed to measure how far.
    LPCWSTR p = c.lpszText;
    // No case expects -99, so a success that leaves the value unwritten shows up.
    double dValue = -99;
    EXPECT_EQ(KTPMarkupParseDoubleWithDelimiter(&p, &dValue, c.chDelimiter, c.bRequireEnd), c.bOk) << c.lpszText;
    // After a failure neither the value nor the pointer is checked, so this test promises nothing
    // about them.
    if (c.bOk) {
      EXPECT_EQ(dValue, c.dValue) << c.lpszText;
      // Pointer subtraction counts characters, not bytes, as nConsumed does.
      EXPECT_EQ(p - c.lpszText, c.nConsumed) << c.lpszText;
    }
  }
  // The address passed is valid and the text it points to is null; that must fail, not be read.
  LPCWSTR pNull = nullptr;
  double dValue = 0;
  EXPECT_FALSE(KTPMarkupParseDoubleWithDelimiter(&pNull, &dValue, 0, FALSE));
}

// The attribute readers' blank and lower-case tests: for ASCII they answer
// from a table, which must hold the C library's answers. Past ASCII the
// blanks of other scripts are blanks (an input method types the ideographic
// space), and no unit's lower case is an ASCII one: the readers lower only
// to compare unit names, which no other script's letter may spell.
TEST(MarkupNumbers, BlankAndLowerCaseAnswerForAsciiAsTheLibraryAndKeepOtherUnitsApart) {
  // Mismatches are counted and the first is remembered, so a broken table gives one message with
  // an example instead of one for each unit.
  int nSpaceDiffer = 0, nLowerDiffer = 0;
  WCHAR firstSpace = 0, firstLower = 0;
  // Covers 0 to 127, the ASCII range in which the answers must equal the library's.
  for (unsigned n = 0; n < 128; ++n) {
    const WCHAR c = static_cast<WCHAR>(n);
    // Both answers are reduced to true or false first, because iswspace may return any nonzero
    // number for a blank. The increment runs only on a mismatch, and its old value is 0 just once,
    // which is when the unit is stored.
    if ((KTPMarkupIsSpace(c) != FALSE) != (std::iswspace(c) != 0) && nSpaceDiffer++ == 0) firstSpace = c;
    // The same counting for lower case, but here the characters themselves are compared. The cast
    // brings the library's wider result back to one unit.
    if (KTPMarkupToLower(c) != static_cast<WCHAR>(std::towlower(c)) && nLowerDiffer++ == 0) firstLower = c;
  }
  // The unit printed here means something only when the count is not 0; without a mismatch it
  // stays at its initial 0.
  EXPECT_EQ(nSpaceDiffer, 0) << "first at U+" << std::hex << static_cast<unsigned>(firstSpace);
  EXPECT_EQ(nLowerDiffer, 0) << "first at U+" << std::hex << static_cast<unsigned>(firstLower);

  // Past the table the expected answers are spelled out instead of being taken from the C library.
  // U+0120 is there because cutting it to a byte gives 0x20, so an index made that way would call
  // it a blank.
  const struct Case {
    WCHAR c;
    bool bBlank;
  } cases[] = {
      {0x0080, false},  // the first unit past the table
      {0x00A0, true},   // no-break space
      {0x00C0, false},  // capital A with grave
      {0x0120, false},  // capital G with dot, whose low byte is a space
      {0x2003, true},   // em space
      {0x3000, true},   // ideographic space
      {0x4E00, false},  // a Han character
      {0xFF10, false},  // full-width digit zero
      {0xFFFF, false},
  };
  // The result is compared with FALSE to get a bool, so any nonzero answer counts as a blank.
  for (const Case& c : cases)
    EXPECT_EQ(KTPMarkupIsSpace(c.c) != FALSE, c.bBlank) << "U+" << std::hex << static_cast<unsigned>(c.c);
  int nAsciiLower = 0;
  WCHAR firstAsciiLower = 0;
  // The counter is wider than a WCHAR on purpose: a 16-bit one would wrap from 0xFFFF to 0 and the
  // loop would not end.
  for (unsigned n = 128; n <= 0xFFFF; ++n) {
    const WCHAR c = static_cast<WCHAR>(n);
    // Unicode gives the Kelvin sign, U+212A, the lower case k. A function that followed that
    // mapping would be counted here, since a letter from outside ASCII could then spell part of a
    // unit name.
    if (KTPMarkupToLower(c) < 128 && nAsciiLower++ == 0) firstAsciiLower = c;
  }
  EXPECT_EQ(nAsciiLower, 0) << "first at U+" << std::hex << static_cast<unsigned>(firstAsciiLower);
}
