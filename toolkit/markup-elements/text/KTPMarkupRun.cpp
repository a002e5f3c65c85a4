/*
 * Makes a string measurable and drawable piece by piece. Positions are addresses inside the
 * string's buffer, and GetRange is the gate through which measuring, drawing and the character
 * tests turn them back into a pointer and a length. PrepareMeasure builds the wanted font from the
 * properties, fetches it from the context and reads its metrics; Measure, GetSize and Render then
 * reuse that font, so it has to run before them and again after a font property changed. A line
 * break is a run whose text is a single newline. Long lines are cut to what the clip box can show
 * before they are drawn.
 */
#include "toolkit/markup-elements/text/KTPMarkupRun.h"

#include <algorithm>

#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/markup-elements/text/KTPMarkupLongestFit.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/graphics/KTPMarkupFont.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

IMPLEMENT_MARKUPCLASS(L"Run", CKTPMarkupRun, CKTPMarkupInline)
IMPLEMENT_MARKUPCLASS_CUSTOM_CREATE(L"LineBreak", CKTPMarkupLineBreak, CKTPMarkupRun)

CKTPMarkupDependencyProperty* CKTPMarkupRun::m_pTextProperty = nullptr;

BEGIN_DISPATCH_MAP(CKTPMarkupRun, CKTPMarkupInline)
  DISP_PROPERTY_EX_ID(CKTPMarkupRun, "Text", 700, GetTextForDispatch, SetTextForDispatch, VT_VARIANT)
END_DISPATCH_MAP()

void CKTPMarkupRun::RegisterProperties() {
  // The string class is registered ahead of the property that names it as its value type. The null
  // default lets HasContentObject tell a run without a text from one that has it.
  CKTPMarkupString::RegisterMarkupClass();
  m_pTextProperty =
      CKTPMarkupDependencyProperty::Register(L"Text", CKTPMarkupString::GetClassType(), CKTPMarkupRun::GetClassType(),
                                             new CKTPMarkupPropertyMetadata(nullptr, ktpMarkupAffectsMeasure));
}

void CKTPMarkupLineBreak::RegisterProperties() {}

// The newline is set at creation, so a line break needs no layout code of its own:
// IsLineBreakPosition already answers TRUE at its first position.
CKTPMarkupObject* CKTPMarkupLineBreak::CreateMarkupObject(CKTPMarkupContext* pContext) {
  auto* pObject = new CKTPMarkupLineBreak();
  pObject->SetMarkupContext(pContext);
  pObject->SetText(CKTPMarkupString::CreateValue(L"\n"));
  return pObject;
}

// After OnFinalRelease this finds the font pointer already cleared and releases nothing twice.
CKTPMarkupRun::~CKTPMarkupRun() { ReleaseFont(); }

void CKTPMarkupRun::OnFinalRelease() {
  // The font goes back to the context's chain before the element's own
  // final release lets the context go.
  ReleaseFont();
  CKTPMarkupInline::OnFinalRelease();
}

void CKTPMarkupRun::ReleaseFont() {
  if (m_pFont) m_pFont->Release();
  m_pFont = nullptr;
  // The metrics were read from the released font, so they are marked as missing together with it.
  m_bHasFontMetrics = FALSE;
}

// ---- content ---------------------------------------------------------------------------

void CKTPMarkupRun::SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) {
  if (pContent == nullptr || !pContent->IsKindOfType(CKTPMarkupString::GetClassType())) {
    CKTPMarkupInline::SetContentObject(pBuilder, pContent);
    return;
  }
  // SetText takes over a reference while the content is only borrowed, hence the AddRef. A second
  // text replaces the first and is not appended to it.
  pContent->AddRef();
  SetText(static_cast<CKTPMarkupString*>(pContent));
}

// Tests for a value, not for its length: an empty string counts as content here, although
// GetFirstPosition finds no position in it.
BOOL CKTPMarkupRun::HasContentObject() const { return GetValue(m_pTextProperty) != nullptr; }

// ---- values ----------------------------------------------------------------------------

CKTPMarkupString* CKTPMarkupRun::GetTextValue() const {
  return static_cast<CKTPMarkupString*>(
      KTPMarkupDynamicCast(CKTPMarkupString::GetClassType(), GetValue(m_pTextProperty)));
}

// The result points into the string value's own buffer, so it must not be kept across a change of
// the text.
LPCWSTR CKTPMarkupRun::GetText() const {
  const CKTPMarkupString* pText = GetTextValue();
  return pText ? pText->GetBuffer() : L"";
}

// Takes over the caller's reference, which is why callers pass freshly created strings without
// releasing them.
void CKTPMarkupRun::SetText(CKTPMarkupString* pText) { SetValue(m_pTextProperty, pText); }

// ---- positions -------------------------------------------------------------------------
// A position is a pointer into the current text; the one at the end (the
// terminating NUL) is the last. Positions are checked against the text's
// bounds rather than read blindly, so a position of a text since replaced
// reads as no position instead of freed memory.

KTPMARKUPTEXTPOSITION CKTPMarkupRun::GetFirstPosition() {
  const CKTPMarkupString* pText = GetTextValue();
  if (pText == nullptr || pText->GetLength() <= 0) return ktpMarkupNoPosition;
  return reinterpret_cast<KTPMARKUPTEXTPOSITION>(pText->GetBuffer());
}

void CKTPMarkupRun::GetNextPosition(KTPMARKUPTEXTPOSITION& nPosition) {
  // Both 0 and "none" stay as they are; a walk that has ended does not start again.
  if (nPosition == 0 || nPosition == ktpMarkupNoPosition) return;
  const CKTPMarkupString* pText = GetTextValue();
  if (pText == nullptr) {
    nPosition = ktpMarkupNoPosition;
    return;
  }
  const auto nFirst = reinterpret_cast<KTPMARKUPTEXTPOSITION>(pText->GetBuffer());
  const KTPMARKUPTEXTPOSITION nEnd = nFirst + static_cast<KTPMARKUPTEXTPOSITION>(pText->GetLength()) * sizeof(WCHAR);
  // The end itself is still handed out, and only the step after it gives none. With "ab" at
  // address 1000 the walk is 1000, 1002, 1004, none.
  if (nPosition >= nFirst && nPosition < nEnd)
    nPosition += sizeof(WCHAR);
  else
    nPosition = ktpMarkupNoPosition;
}

// Yields the characters of [start, end), or FALSE with both outputs untouched. With "abc" at
// address 1000 the range [1002, 1006) gives a pointer to "b" and length 2. Empty ranges pass with
// length 0, which the measuring methods need for the height of an empty piece.
BOOL CKTPMarkupRun::GetRange(KTPMARKUPTEXTPOSITION nStart, KTPMARKUPTEXTPOSITION nEnd, LPCWSTR* plpszStart,
                             int* pnLength) const {
  if (nStart == 0 || nStart == ktpMarkupNoPosition || nEnd == 0 || nEnd == ktpMarkupNoPosition) return FALSE;
  const CKTPMarkupString* pText = GetTextValue();
  if (pText == nullptr) return FALSE;
  const auto nFirst = reinterpret_cast<KTPMARKUPTEXTPOSITION>(pText->GetBuffer());
  const KTPMARKUPTEXTPOSITION nLast = nFirst + static_cast<KTPMARKUPTEXTPOSITION>(pText->GetLength()) * sizeof(WCHAR);
  // These three comparisons together place both ends inside the current text, since start may not
  // exceed end.
  if (nStart < nFirst || nEnd > nLast || nStart > nEnd) return FALSE;
  *plpszStart = reinterpret_cast<LPCWSTR>(nStart);
  *pnLength = static_cast<int>((nEnd - nStart) / static_cast<KTPMARKUPTEXTPOSITION>(sizeof(WCHAR)));
  return TRUE;
}

// Gives 0 at the end of the text: with "ab" at address 1000, position 1004 asks for [1004, 1006),
// which reaches past 1004 and is refused. The tests below compare with characters other than 0, so
// they are FALSE there.
WCHAR CKTPMarkupRun::GetCharAt(KTPMARKUPTEXTPOSITION nPosition) const {
  LPCWSTR lpszChar = nullptr;
  int nLength = 0;
  // A range of one character starting at the position.
  if (!GetRange(nPosition, nPosition + static_cast<KTPMARKUPTEXTPOSITION>(sizeof(WCHAR)), &lpszChar, &nLength))
    return 0;
  return *lpszChar;
}

BOOL CKTPMarkupRun::IsWordBreakPosition(KTPMARKUPTEXTPOSITION nPosition) {
  const WCHAR ch = GetCharAt(nPosition);
  // A newline is a word break but no white space in IsWhiteSpacePosition. A no-break space is
  // neither, so it holds its neighbours together.
  return ch == L'\t' || ch == L'\n' || ch == L' ';
}

BOOL CKTPMarkupRun::IsLineBreakPosition(KTPMARKUPTEXTPOSITION nPosition) { return GetCharAt(nPosition) == L'\n'; }

BOOL CKTPMarkupRun::IsCarriageReturnPosition(KTPMARKUPTEXTPOSITION nPosition) {
  return GetCharAt(nPosition) == L'\r';
}

BOOL CKTPMarkupRun::IsWhiteSpacePosition(KTPMARKUPTEXTPOSITION nPosition) {
  const WCHAR ch = GetCharAt(nPosition);
  return ch == L' ' || ch == L'\t';
}

// ---- font --------------------------------------------------------------------------------

namespace {
// The int or enum value, when the property has one (own or inherited).
BOOL ReadInt(const CKTPMarkupObject* pObject, CKTPMarkupDependencyProperty* pProperty, int* pnValue) {
  // A font property may carry a plain number or a named enum value, so both kinds are tried. When
  // neither matches, *pnValue keeps its old content, and callers must go by the return value.
  CKTPMarkupObject* pValue = pObject->GetValue(pProperty);
  if (auto* pInt = static_cast<CKTPMarkupInt*>(KTPMarkupDynamicCast(CKTPMarkupInt::GetClassType(), pValue))) {
    *pnValue = pInt->GetValue();
    return TRUE;
  }
  if (auto* pEnum = static_cast<CKTPMarkupEnum*>(KTPMarkupDynamicCast(CKTPMarkupEnum::GetClassType(), pValue))) {
    *pnValue = pEnum->GetValue();
    return TRUE;
  }
  return FALSE;
}
}  // namespace

// Starts from the context's default font and overwrites just the fields whose property has a
// value, so a run without font properties is shown in the default font.
void CKTPMarkupRun::GetLogFont(LOGFONTW* pLogFont) {
  if (pLogFont == nullptr) return;
  const CKTPMarkupContext* pContext = GetMarkupContext();
  *pLogFont = pContext ? pContext->GetDefaultFont() : LOGFONTW{};
  int nValue = 0;
  // GDI reads a negative height as the character height and a positive one as the cell height, so
  // a size of 12 becomes -12. Clamping before the negation also keeps the smallest int from
  // overflowing.
  if (ReadInt(this, m_pFontSizeProperty, &nValue))
    pLogFont->lfHeight = -std::clamp(nValue, -kMaxFontHeight, kMaxFontHeight);
  if (ReadInt(this, m_pFontWeightProperty, &nValue)) pLogFont->lfWeight = nValue;
  // Any style other than 0 is shown as italic, as LOGFONT has just an on or off field for it.
  if (ReadInt(this, m_pFontStyleProperty, &nValue)) pLogFont->lfItalic = nValue != 0;
  if (ReadInt(this, m_pFontQualityProperty, &nValue) && KTPSystemVersion()->IsWinXPOrGreater())
    pLogFont->lfQuality = static_cast<BYTE>(nValue);
  if (ReadInt(this, m_pFontCharsetProperty, &nValue)) pLogFont->lfCharSet = static_cast<BYTE>(nValue);
  // Rotation is cleared even if the default font has one, so the text runs horizontally.
  pLogFont->lfEscapement = 0;
  pLogFont->lfOrientation = 0;
  if (auto* pFamily = static_cast<CKTPMarkupString*>(
          KTPMarkupDynamicCast(CKTPMarkupString::GetClassType(), GetValue(m_pFontFamilyProperty)))) {
    // The face field holds LF_FACESIZE - 1 characters and a terminator; a
    // longer name (markup is untrusted) is cut, never written past it.
    const int nCopy = std::min(pFamily->GetLength(), LF_FACESIZE - 1);
    // LF_FACESIZE is 32: a name of 40 characters is copied as 31, with the terminator at index 31.
    // The lower bound of 0 matters because a negative count would turn into a huge size_t.
    wmemcpy(pLogFont->lfFaceName, pFamily->GetBuffer(), static_cast<size_t>(std::max(0, nCopy)));
    pLogFont->lfFaceName[std::max(0, nCopy)] = L'\0';
  }
}

void CKTPMarkupRun::PrepareMeasure(CKTPMarkupDrawingContext* pDC) {
  LOGFONTW lf;
  GetLogFont(&lf);
  // Compares what was asked for, not what the system delivered. A substituted font would otherwise
  // differ from the request each time and be fetched again at every formatting.
  if (m_pFont == nullptr || !KTPMarkupIsSameLogFont(m_pFont->GetRequestedLogFont(), lf)) {
    CKTPMarkupContext* pContext = GetMarkupContext();
    if (CKTPMarkupFont* pFont = pContext ? pContext->GetFont(lf) : nullptr) {
      // The old font is released only once a new one is in hand; if the context delivers none, the
      // run goes on with the old one.
      if (m_pFont) m_pFont->Release();
      m_pFont = pFont;
    }
  }
  if (pDC == nullptr || m_pFont == nullptr) return;
  pDC->SetFont(m_pFont);
  // Read into a local array first, so a failed read cannot leave the stored ascent and descent
  // half changed.
  int anMetrics[2] = {};
  // A font whose metrics cannot be read keeps the previous ones.
  if (pDC->GetFontMetrics(m_pFont, anMetrics)) {
    m_anFontMetrics[0] = anMetrics[0];
    m_anFontMetrics[1] = anMetrics[1];
    m_bHasFontMetrics = TRUE;
    m_nDescent = anMetrics[1];
  }
}

// ---- measuring and drawing --------------------------------------------------------------

void CKTPMarkupRun::Measure(CKTPMarkupDrawingContext* pDC, KTPMARKUPTEXTPOSITION nStart, KTPMARKUPTEXTPOSITION nEnd,
                            Gdiplus::SizeF* pSize) {
  LPCWSTR lpszStart = nullptr;
  int nLength = 0;
  // A refused range leaves *pSize as it was, so the caller should set it beforehand; GetSize
  // returns (0, 0) instead.
  if (pDC == nullptr || pSize == nullptr || !GetRange(nStart, nEnd, &lpszStart, &nLength)) return;
  // Other inlines may have selected their fonts into the shared context since PrepareMeasure, so
  // the run's own is selected again, as in GetSize and Render.
  if (m_pFont) pDC->SetFont(m_pFont);
  if (nLength == 0) {
    // An empty piece still has the line height of the font.
    Gdiplus::SizeF sz;
    pDC->MeasureString(L" ", 1, &sz);
    *pSize = Gdiplus::SizeF(0.0f, sz.Height);
    return;
  }
  pDC->MeasureString(lpszStart, nLength, pSize);
}

SIZE CKTPMarkupRun::GetSize(CKTPMarkupDrawingContext* pDC, KTPMARKUPTEXTPOSITION nStart, KTPMARKUPTEXTPOSITION nEnd) {
  LPCWSTR lpszStart = nullptr;
  int nLength = 0;
  if (pDC == nullptr || !GetRange(nStart, nEnd, &lpszStart, &nLength)) return SIZE{0, 0};
  if (m_pFont) pDC->SetFont(m_pFont);
  if (nLength == 0) return SIZE{0, pDC->GetTextExtent(L" ", 1).cy};
  return pDC->GetTextExtent(lpszStart, nLength);
}

void CKTPMarkupRun::Render(CKTPMarkupDrawingContext* pDC, const RECT& rc, KTPMARKUPTEXTPOSITION nStart,
                          KTPMARKUPTEXTPOSITION nEnd) {
  LPCWSTR lpszStart = nullptr;
  int nLength = 0;
  if (pDC == nullptr || !GetRange(nStart, nEnd, &lpszStart, &nLength) || nLength == 0) return;
  if (m_pFont) pDC->SetFont(m_pFont);
  pDC->DrawTextLine(lpszStart, KTPMarkupShownLength(pDC, lpszStart, nLength, rc), &rc);
}

// Returns how many leading characters need drawing. Example: 10000 characters of 8 pixels, box
// left at 10, clip right at 210. The room is 200 and the reach 464, so 58 characters fit and 60
// are drawn. The search finds the 58 with eleven measurements, none of them longer than 63
// characters.
int KTPMarkupShownLength(CKTPMarkupDrawingContext* pDC, LPCWSTR lpszText, int nLength, const RECT& rc) {
  // Below this the text is drawn whole: finding the cut costs more.
  constexpr int kLongText = 256;
  // Right to left the first characters stand at the box's right edge.
  if (nLength <= kLongText || KTPIsRightToLeft()) return nLength;
  const RECT rcClip = pDC->GetClipBox();
  // A box that ends inside the clip box has nothing to cut off on the right, so no measuring is
  // needed.
  if (rc.right <= rcClip.right) return nLength;
  // Subtracted in 64 bits, as the difference of two LONG coordinates of opposite sign may not fit
  // in 32. No room left means the text starts at or beyond the right edge, and nothing is drawn.
  const LONGLONG nRoom = static_cast<LONGLONG>(rcClip.right) - rc.left;
  if (nRoom <= 0) return 0;
  // Twice the room and more: a string drawn whole may stand its characters
  // closer than the measurement of its start says (Wine's GDI does), and
  // what the edge cuts must still be among what is drawn.
  const double dReach = 2.0 * static_cast<double>(nRoom) + 64.0;
  // The search depends on the width not shrinking as characters are added.
  const int nFit = KTPMarkupLongestFit(nLength, [&](int k) {
    Gdiplus::SizeF size(0.0f, 0.0f);
    pDC->MeasureString(lpszText, k, &size);
    return static_cast<double>(size.Width) <= dReach;
  });
  // The two extra characters keep the result above zero even when the first character alone
  // exceeds the reach; the minimum holds it within the text.
  return std::min(nLength, nFit + 2);
}

// ---- automation ----------------------------------------------------------------------------

VARIANT CKTPMarkupRun::GetTextForDispatch() {
  VARIANT result;
  ::VariantInit(&result);
  const CKTPMarkupString* pText = GetTextValue();
  // Copied by length, so a NUL inside the text does not cut it short. A run without a text gives
  // the script an empty string, not an empty variant.
  result.bstrVal = pText ? ::SysAllocStringLen(pText->GetBuffer(), static_cast<UINT>(pText->GetLength()))
                         : ::SysAllocString(L"");
  if (result.bstrVal == nullptr) AfxThrowMemoryException();
  // The type is set after the allocation check, so a failed copy is not passed on as a string; the
  // caller frees the returned one.
  result.vt = VT_BSTR;
  return result;
}

void CKTPMarkupRun::SetTextForDispatch(const VARIANT& varText) {
  // The new string's reference passes to SetText. The Text property is registered as affecting
  // measure, so no host is invalidated by hand here, unlike in the inline collection.
  SetText(CKTPMarkupString::CreateFromVariant(varText));
}
