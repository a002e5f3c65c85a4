#pragma once
// The string converters: attribute text to typed values, for properties
// whose value class alone cannot know the vocabulary (a property's metadata
// names its converter, which the builder tries first).
//
// Every converter has the signature of PFNCONVERTFROM: (builder, loaded
// value, property) -> a new object with one reference, owned by the caller,
// or NULL when nothing was converted. They return NULL for a NULL value and
// for a value that is not a CKTPMarkupString (KTPMarkupConvertContent
// excepted), never raise and keep no state. Keywords match ignoring case
// and nothing else (no blanks around them).

#include <windows.h>

class CKTPMarkupBuilder;
class CKTPMarkupDependencyProperty;
class CKTPMarkupObject;
class CKTPMarkupString;

// ---- enumerations (CKTPMarkupEnum) ----
// Top 0, Center 1, Bottom 2, Baseline 3, TextTop 4, TextBottom 5, Subscript 6, Superscript 7.
CKTPMarkupObject* KTPMarkupConvertBaselineAlignment(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                                    CKTPMarkupDependencyProperty* pProperty);
// ClearType 5 (the GDI font quality).
CKTPMarkupObject* KTPMarkupConvertFontQuality(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                              CKTPMarkupDependencyProperty* pProperty);
// Normal 0, Italic 1.
CKTPMarkupObject* KTPMarkupConvertFontStyle(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                            CKTPMarkupDependencyProperty* pProperty);
// The font weights: Thin 100, ExtraLight 200, Light 300, Normal and Regular
// 400, Medium 500, SemiBold and DemiBold 600, Bold 700, ExtraBold and
// UltraBold 800, Black and Heavy 900, ExtraBlack 950.
CKTPMarkupObject* KTPMarkupConvertFontWeight(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                             CKTPMarkupDependencyProperty* pProperty);
// Left 0, Center 1, Right 2, Stretch 3.
CKTPMarkupObject* KTPMarkupConvertHorizontalAlignment(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                                      CKTPMarkupDependencyProperty* pProperty);
// Absolute 0, RelativeToBoundingBox 1.
CKTPMarkupObject* KTPMarkupConvertBrushMappingMode(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                                   CKTPMarkupDependencyProperty* pProperty);
// Horizontal 0, Vertical 1.
CKTPMarkupObject* KTPMarkupConvertOrientation(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                              CKTPMarkupDependencyProperty* pProperty);
// Disabled 0, Auto 1, Visible 2.
CKTPMarkupObject* KTPMarkupConvertScrollBarVisibility(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                                      CKTPMarkupDependencyProperty* pProperty);
// None 0, Fill 1, Uniform 2, UniformToFill 3.
CKTPMarkupObject* KTPMarkupConvertStretch(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                          CKTPMarkupDependencyProperty* pProperty);
// Left 0, Right 1, Center 2, Justify 3.
CKTPMarkupObject* KTPMarkupConvertTextAlignment(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                                CKTPMarkupDependencyProperty* pProperty);
// The empty text 0, Underline 1, Strikethrough 2 (None is not a keyword here).
CKTPMarkupObject* KTPMarkupConvertTextDecorations(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                                  CKTPMarkupDependencyProperty* pProperty);
// None 0, CharacterEllipsis 1, WordEllipsis 2.
CKTPMarkupObject* KTPMarkupConvertTextTrimming(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                               CKTPMarkupDependencyProperty* pProperty);
// NoWrap 0, Wrap 1, WrapWithOverflow 2.
CKTPMarkupObject* KTPMarkupConvertTextWrapping(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                               CKTPMarkupDependencyProperty* pProperty);
// Top 0, Center 1, Bottom 2, Stretch 3.
CKTPMarkupObject* KTPMarkupConvertVerticalAlignment(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                                    CKTPMarkupDependencyProperty* pProperty);
// Visible 0, Hidden 1, Collapsed 2.
CKTPMarkupObject* KTPMarkupConvertVisibility(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                             CKTPMarkupDependencyProperty* pProperty);

// ---- other values ----
// True and False (CKTPMarkupBool).
CKTPMarkupObject* KTPMarkupConvertBool(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                       CKTPMarkupDependencyProperty* pProperty);
// A standard cursor's identifier for LoadCursorW (CKTPMarkupInt): None 0,
// No, Arrow, AppStarting, Cross, IBeam, SizeAll, SizeNESW, SizeNS, SizeNWSE,
// SizeWE, UpArrow, Wait, Hand.
CKTPMarkupObject* KTPMarkupConvertCursor(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                         CKTPMarkupDependencyProperty* pProperty);
// A length in device-independent pixels (CKTPMarkupInt): "Auto" is
// 0x7FFFFFFF (automatic or unbounded); otherwise the leading integer (as
// _wtoi reads it: "1.5in" reads 1) in the unit of the last two characters
// ("pt", "in", "cm", "mm", anything else pixels), then scaled to the
// builder's context DPI when the property has a DPI flag. Every step
// saturates to the int range. Text without a number gives 0.
CKTPMarkupObject* KTPMarkupConvertLength(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                         CKTPMarkupDependencyProperty* pProperty);
// The content of a content control: any value but a string is the result
// itself (one reference added). A string becomes a new text block
// ("TextBlock") whose one inline is a new run ("Run") holding the string,
// both made by their tags in the builder's context; NULL without a builder
// or while those tags are not registered.
CKTPMarkupObject* KTPMarkupConvertContent(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                          CKTPMarkupDependencyProperty* pProperty);

// ---- shared by the value classes ----
// The object as a CKTPMarkupString, or NULL.
const CKTPMarkupString* KTPMarkupAsString(const CKTPMarkupObject* pObject);
// A number read for the property, scaled from 96 DPI to the builder's
// context: horizontally for a property with ktpMarkupHorzDpiSensible, else
// vertically with ktpMarkupVertDpiSensible; unchanged without a builder,
// context, property or flag. The int form saturates to the int range.
int KTPMarkupScaleForProperty(CKTPMarkupBuilder* pBuilder, const CKTPMarkupDependencyProperty* pProperty,
                              int nValue);
double KTPMarkupScaleForProperty(CKTPMarkupBuilder* pBuilder, const CKTPMarkupDependencyProperty* pProperty,
                                 double dValue);
