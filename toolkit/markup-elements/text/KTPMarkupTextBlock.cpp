// The text block as an element: its properties, content, automation, and
// the arranging, drawing and hit testing of the lines that formatting
// (KTPMarkupTextBlockFormat.cpp) made.
#include "toolkit/markup-elements/text/KTPMarkupTextBlock.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/ole/OleException.h"
#include "toolkit/markup-elements/text/KTPMarkupInlineCollection.h"
#include "toolkit/markup-elements/text/KTPMarkupRun.h"
#include "toolkit/markup-elements/text/KTPMarkupTextBlockUnits.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/graphics/KTPRoundDouble.h"
#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupTransformationMatrix.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"
#include "toolkit/markup/values/KTPMarkupInt.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

// Measuring makes the lines and segments, ArrangeOverride then writes offsets into the segments,
// and OnRender and HitTestCore add those offsets to x and y. The passes have to run in that order,
// or pieces are drawn and hit without their alignment.
IMPLEMENT_MARKUPCLASS(L"TextBlock", CKTPMarkupTextBlock, CKTPMarkupFrameworkElement)

CKTPMarkupDependencyProperty* CKTPMarkupTextBlock::m_pTextWrappingProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupTextBlock::m_pTextTrimmingProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupTextBlock::m_pTextAlignmentProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupTextBlock::m_pPaddingProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupTextBlock::m_pTextProperty = nullptr;

// The IDs are written out, so an entry can move within the map without changing the number a
// client has bound to.
BEGIN_DISPATCH_MAP(CKTPMarkupTextBlock, CKTPMarkupFrameworkElement)
  DISP_PROPERTY_EX_ID(CKTPMarkupTextBlock, "TextWrapping", 500, GetTextWrappingForDispatch,
                      SetTextWrappingForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupTextBlock, "TextTrimming", 501, GetTextTrimmingForDispatch,
                      SetTextTrimmingForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupTextBlock, "TextAlignment", 502, GetTextAlignmentForDispatch,
                      SetTextAlignmentForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupTextBlock, "TextDecorations", 503, GetTextDecorationsForDispatch,
                      SetTextDecorationsForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupTextBlock, "FontSize", 504, GetFontSizeForDispatch, SetFontSizeForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupTextBlock, "FontWeight", 505, GetFontWeightForDispatch, SetFontWeightForDispatch,
                      VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupTextBlock, "FontFamily", 506, GetFontFamilyForDispatch, SetFontFamilyForDispatch,
                      VT_BSTR)
  DISP_PROPERTY_EX_ID(CKTPMarkupTextBlock, "FontStyle", 507, GetFontStyleForDispatch, SetFontStyleForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupTextBlock, "Padding", 508, GetPaddingForDispatch, SetPaddingForDispatch,
                      VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupTextBlock, "FontQuality", 509, GetFontQualityForDispatch, SetFontQualityForDispatch,
                      VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupTextBlock, "Background", 510, GetBackgroundForDispatch, SetBackgroundForDispatch,
                      VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupTextBlock, "Foreground", 511, GetForegroundForDispatch, SetForegroundForDispatch,
                      VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupTextBlock, "Text", 512, GetTextForDispatch, SetTextForDispatch, VT_VARIANT)
  DISP_PROPERTY_EX_ID(CKTPMarkupTextBlock, "Inlines", 513, GetInlinesForDispatch, SetNotSupported, VT_DISPATCH)
END_DISPATCH_MAP()

namespace {

// Accepts an Int as well as an Enum, because a number may be stored as either: the font size
// setter below stores an Int, the weight setter an Enum. Wrapping, trimming and alignment are
// registered with a null default, so nUnset is where their effective default comes from.
int IntOf(CKTPMarkupObject* pValue, int nUnset) {
  if (auto* pInt = static_cast<CKTPMarkupInt*>(KTPMarkupDynamicCast(CKTPMarkupInt::GetClassType(), pValue)))
    return pInt->GetValue();
  if (auto* pEnum = static_cast<CKTPMarkupEnum*>(KTPMarkupDynamicCast(CKTPMarkupEnum::GetClassType(), pValue)))
    return pEnum->GetValue();
  return nUnset;
}

CKTPMarkupBrush* BrushOf(CKTPMarkupObject* pValue) {
  return static_cast<CKTPMarkupBrush*>(KTPMarkupDynamicCast(CKTPMarkupBrush::GetClassType(), pValue));
}

LPDISPATCH DispatchOf(CKTPMarkupObject* pValue) { return pValue ? pValue->GetIDispatch(TRUE) : nullptr; }

// A float sum as a drawing coordinate: rounded half away from zero.
int Round(double d) { return KTPRoundDouble(d); }

}  // namespace

// ---- segments ---------------------------------------------------------------------------

CKTPMarkupTextBlock::CLineSegment::CLineSegment(CKTPMarkupInline* pInlineIn, KTPMARKUPTEXTPOSITION nPosition)
    : pInline(pInlineIn), nStart(nPosition), nEnd(nPosition) {
  // The reference keeps the inline alive while the segment points at it, even if it is removed
  // from the collection before the next formatting.
  if (pInline) pInline->AddRef();
}

CKTPMarkupTextBlock::CLineSegment::~CLineSegment() {
  if (pInline) pInline->Release();
}

// Goes through the assignment, which releases what pInline held, so pInline must start out null
// here.
CKTPMarkupTextBlock::CLineSegment::CLineSegment(CLineSegment&& other) noexcept { *this = std::move(other); }

// Moves the reference instead of counting it: other ends with a null pInline, so its destructor
// releases nothing. The fields are copied by hand, so a field added to the segment has to be added
// here too, or its value is lost when segments are moved.
CKTPMarkupTextBlock::CLineSegment& CKTPMarkupTextBlock::CLineSegment::operator=(CLineSegment&& other) noexcept {
  if (this == &other) return *this;
  if (pInline) pInline->Release();
  pInline = std::exchange(other.pInline, nullptr);
  nStart = other.nStart;
  nEnd = other.nEnd;
  x = other.x;
  y = other.y;
  fHorizontalOffset = other.fHorizontalOffset;
  fVerticalOffset = other.fVerticalOffset;
  nLine = other.nLine;
  cx = other.cx;
  cy = other.cy;
  nDescent = other.nDescent;
  nAscent = other.nAscent;
  nMetricDescent = other.nMetricDescent;
  bLineStart = other.bLineStart;
  nStartIndex = other.nStartIndex;
  nEndIndex = other.nEndIndex;
  nTable = other.nTable;
  bWidthPending = other.bWidthPending;
  return *this;
}

// ---- class frame and properties ------------------------------------------------------------

void CKTPMarkupTextBlock::RegisterProperties() {
  // These classes have to be registered first, because their types and property objects are used
  // below; the loop calls AddOwner through the text element's property pointers.
  CKTPMarkupTextElement::RegisterMarkupClass();
  CKTPMarkupInlineCollection::RegisterMarkupClass();
  CKTPMarkupRun::RegisterMarkupClass();
  CKTPMarkupEnum::RegisterMarkupClass();
  CKTPMarkupThickness::RegisterMarkupClass();
  CKTPMarkupString::RegisterMarkupClass();
  CKTPMarkupType* pOwner = CKTPMarkupTextBlock::GetClassType();
  // The text properties are the text element's own objects: a value set on
  // the text block is inherited by every inline in it.
  for (CKTPMarkupDependencyProperty* pProperty :
       {CKTPMarkupTextElement::m_pBackgroundProperty, CKTPMarkupTextElement::m_pForegroundProperty,
        CKTPMarkupTextElement::m_pFontSizeProperty, CKTPMarkupTextElement::m_pFontWeightProperty,
        CKTPMarkupTextElement::m_pFontQualityProperty, CKTPMarkupTextElement::m_pFontCharsetProperty,
        CKTPMarkupTextElement::m_pFontFamilyProperty, CKTPMarkupTextElement::m_pFontStyleProperty,
        CKTPMarkupTextElement::m_pTextDecorationsProperty})
    pProperty->AddOwner(pOwner);

  using Property = CKTPMarkupDependencyProperty;
  using Metadata = CKTPMarkupPropertyMetadata;
  // Wrapping and trimming change where lines end, so they ask for a new measure; alignment just
  // shifts finished lines, so a new arrange is enough.
  CKTPMarkupType* pEnum = CKTPMarkupEnum::GetClassType();
  m_pTextWrappingProperty = Property::Register(L"TextWrapping", pEnum, pOwner,
                                               new Metadata(nullptr, &KTPMarkupConvertTextWrapping,
                                                            ktpMarkupAffectsMeasure));
  m_pTextTrimmingProperty = Property::Register(L"TextTrimming", pEnum, pOwner,
                                               new Metadata(nullptr, &KTPMarkupConvertTextTrimming,
                                                            ktpMarkupAffectsMeasure));
  m_pTextAlignmentProperty = Property::Register(L"TextAlignment", pEnum, pOwner,
                                                new Metadata(nullptr, &KTPMarkupConvertTextAlignment,
                                                             ktpMarkupAffectsArrange));
  m_pPaddingProperty = Property::Register(
      L"Padding", CKTPMarkupThickness::GetClassType(), pOwner,
      new Metadata(CKTPMarkupThickness::CreateValue(),
                   ktpMarkupAffectsMeasure | ktpMarkupHorzDpiSensible | ktpMarkupVertDpiSensible));
  m_pTextProperty = Property::Register(L"Text", CKTPMarkupString::GetClassType(), pOwner,
                                       new Metadata(nullptr, ktpMarkupAffectsMeasure));
}

CKTPMarkupTextBlock::CKTPMarkupTextBlock() : m_pInlines(new CKTPMarkupInlineCollection()) {
  m_pInlines->SetLogicalParent(this);
}

CKTPMarkupTextBlock::~CKTPMarkupTextBlock() {
  // Segments hold references to inlines, so the lines go before the runs and the collection they
  // point into.
  ClearLines();
  FreeFormatBuffers();
  for (CKTPMarkupRun** ppRun : {&m_pSpaceRun, &m_pEllipsisRun}) {
    // These runs are made on demand by GetOwnRun and may not exist. Their parent is cleared before
    // the release because another holder of a reference would otherwise be left with a pointer to
    // a destroyed block.
    if (*ppRun == nullptr) continue;
    (*ppRun)->SetLogicalParent(nullptr);
    (*ppRun)->Release();
    *ppRun = nullptr;
  }
  if (m_pInlines) {
    m_pInlines->RemoveAll();
    m_pInlines->SetLogicalParent(nullptr);
    m_pInlines->Release();
    m_pInlines = nullptr;
  }
}

int CKTPMarkupTextBlock::GetLogicalChildrenCount() const { return m_pInlines ? 1 : 0; }

CKTPMarkupObject* CKTPMarkupTextBlock::GetLogicalChild(int nIndex) const {
  return nIndex == 0 ? m_pInlines : nullptr;
}

// Markup content goes to the inlines without passing through the Text property, so that property
// can be unset while the block shows text.
void CKTPMarkupTextBlock::SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) {
  m_pInlines->SetContentObject(pBuilder, pContent);
}

BOOL CKTPMarkupTextBlock::HasContentObject() const { return m_pInlines->HasContentObject(); }

void CKTPMarkupTextBlock::OnPropertyChanged(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOldValue,
                                            CKTPMarkupObject* pNewValue) {
  // Setting Text throws away the present inlines, spans included, and puts one run in their place.
  // Clearing the value to null still adds a run, one without text.
  if (pProperty == m_pTextProperty && m_pInlines) {
    m_pInlines->RemoveAll();
    CKTPMarkupContext* pContext = GetMarkupContext();
    auto* pRun = static_cast<CKTPMarkupRun*>(pContext ? pContext->CreateMarkupObject(CKTPMarkupRun::GetClassType())
                                                      : new CKTPMarkupRun());
    if (pRun) {
      auto* pText =
          static_cast<CKTPMarkupString*>(KTPMarkupDynamicCast(CKTPMarkupString::GetClassType(), pNewValue));
      if (pText) {
        // SetText takes over a reference, while pNewValue is just lent to this method, so one is
        // added first.
        pText->AddRef();
        pRun->SetText(pText);
      }
      // On success the collection owns the run's creation reference; on failure it is still ours
      // to drop.
      if (!m_pInlines->Add(pRun)) pRun->Release();
    }
  }
  // The base is told last, so whatever it sets off finds the new inlines already in place.
  CKTPMarkupFrameworkElement::OnPropertyChanged(pProperty, pOldValue, pNewValue);
}

// With no value set the text does not wrap; the two getters below fall back in the same way to no
// trimming and to left alignment.
int CKTPMarkupTextBlock::GetTextWrapping() const { return IntOf(GetValue(m_pTextWrappingProperty), ktpMarkupNoWrap); }

int CKTPMarkupTextBlock::GetTextTrimming() const {
  return IntOf(GetValue(m_pTextTrimmingProperty), ktpMarkupTrimmingNone);
}

int CKTPMarkupTextBlock::GetTextAlignment() const {
  return IntOf(GetValue(m_pTextAlignmentProperty), ktpMarkupTextAlignLeft);
}

CKTPMarkupThickness* CKTPMarkupTextBlock::GetPadding() const {
  return static_cast<CKTPMarkupThickness*>(
      KTPMarkupDynamicCast(CKTPMarkupThickness::GetClassType(), GetValue(m_pPaddingProperty)));
}

CKTPMarkupBrush* CKTPMarkupTextBlock::GetBackground() const {
  return BrushOf(GetValue(CKTPMarkupTextElement::m_pBackgroundProperty));
}

// pRun is a member slot passed by reference, so the run is made on the first call and reused
// afterwards. lpszText counts just for that first call; a later call with another text gets the
// run as it was made. The result is borrowed, as the destructor releases it.
CKTPMarkupRun* CKTPMarkupTextBlock::GetOwnRun(CKTPMarkupRun*& pRun, LPCWSTR lpszText) {
  if (pRun) return pRun;
  CKTPMarkupContext* pContext = GetMarkupContext();
  pRun = static_cast<CKTPMarkupRun*>(pContext ? pContext->CreateMarkupObject(CKTPMarkupRun::GetClassType())
                                              : new CKTPMarkupRun());
  if (pRun == nullptr) return nullptr;
  // Not one of the Inlines: it inherits its font from the text block itself.
  pRun->SetLogicalParent(this);
  pRun->SetText(CKTPMarkupString::CreateValue(lpszText));
  return pRun;
}

// ---- layout ------------------------------------------------------------------------------

void CKTPMarkupTextBlock::UpdateMeasure(CKTPMarkupDrawingContext* pDC) {
  // MeasureOverride clamps its width at 0, so -1 matches no width it can ask for, and the earlier
  // formatting cannot pass as current.
  m_nFormattedWidth = -1;
  CKTPMarkupFrameworkElement::UpdateMeasure(pDC);
}

// Takes the padding off the available width, formats to what is left and adds the padding back:
// 200 available with 10 on the left and 10 on the right formats to 180, and text 150 wide then
// reports 170. The available height is ignored, so a lack of it does not shorten the text.
SIZE CKTPMarkupTextBlock::MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int) {
  const CKTPMarkupThickness* pPadding = GetPadding();
  // The sums are 64-bit because two large int paddings could overflow an int; saturation brings
  // the result back into range.
  const LONGLONG nPaddingX = pPadding ? static_cast<LONGLONG>(pPadding->GetLeft()) + pPadding->GetRight() : 0;
  const LONGLONG nPaddingY = pPadding ? static_cast<LONGLONG>(pPadding->GetTop()) + pPadding->GetBottom() : 0;
  const int nWidth = std::max(0, KTPMarkupSaturateInt(static_cast<LONGLONG>(cxAvailable) - nPaddingX));
  CKTPMarkupDrawingContext* pMeasureDC = pDC;
  // The context passed in is preferred, then the markup context's measuring one; a block that has
  // neither formats on a temporary one that lives for this call.
  if (pMeasureDC == nullptr && GetMarkupContext()) pMeasureDC = GetMarkupContext()->GetMeasuringContext();
  if (pMeasureDC) {
    FormatText(pMeasureDC, nWidth);
  } else {
    CKTPMarkupDrawingContext dc(nullptr);
    FormatText(&dc, nWidth);
  }
  return SIZE{KTPMarkupSaturateInt(nPaddingX + m_szFormatted.cx), KTPMarkupSaturateInt(nPaddingY + m_szFormatted.cy)};
}

// Works out offsets on top of the x and y that formatting gave the pieces. They are assigned
// afresh on each pass, so arranging can be repeated with another size without formatting again.
SIZE CKTPMarkupTextBlock::ArrangeOverride(int cx, int cy) {
  const CKTPMarkupThickness* pPadding = GetPadding();
  const int nLeft = pPadding ? pPadding->GetLeft() : 0;
  const int nTop = pPadding ? pPadding->GetTop() : 0;
  const int nRight = pPadding ? pPadding->GetRight() : 0;
  const int nAlignment = GetTextAlignment();
  for (const CLine& line : m_lines) {
    const LONGLONG nSlack = static_cast<LONGLONG>(cx) - KTPMarkupTextTrunc(line.cx);
    // With a width of 200, a line of 120 and a padding of 10 on either side, 60 remain:
    // right-aligned text moves by 60 and centred text by 30, on top of the left padding. A line
    // wider than the space gives a negative number and moves left instead.
    LONGLONG nRemaining = nSlack - nRight - nLeft;
    LONGLONG nOffset = nAlignment == ktpMarkupTextAlignRight    ? nRemaining
                       : nAlignment == ktpMarkupTextAlignCenter ? nRemaining / 2
                                                                : 0;
    // Justification spreads what is left over the gaps between the pieces
    // of a wrapped line, at least a pixel each while any is left, the last
    // gap the rest.
    int nGaps = -1;
    if (nAlignment == ktpMarkupTextAlignJustify && line.bWrapped && nSlack > 0) {
      // Counting starts at -1 because n pieces have n - 1 gaps between them: three pieces give 2.
      // A line with a single piece gives 0 and is not stretched.
      nGaps = -1;
      for (int i = 0; i < line.nSegments; ++i)
        if (!m_segments[static_cast<size_t>(line.nFirstSegment + i)].bLineStart) ++nGaps;
    }
    BOOL bFirst = TRUE;
    for (int i = 0; i < line.nSegments; ++i) {
      CLineSegment& segment = m_segments[static_cast<size_t>(line.nFirstSegment + i)];
      // Starts with the piece's bottom on the line's bottom; the switch below moves it from there.
      segment.fVerticalOffset = static_cast<float>(nTop) + line.cy - segment.cy;
      segment.fHorizontalOffset = static_cast<float>(nLeft) + static_cast<float>(nOffset);
      if (nGaps > 0 && nRemaining > 0 && !bFirst && !segment.bLineStart) {
        // Seven pixels over two gaps: the first step is 7 / 2 = 3, the second takes the remaining
        // 4. One pixel over three gaps goes to the first, and nRemaining at 0 then stops the
        // others. nOffset accumulates, so later pieces also move by the earlier steps.
        const LONGLONG nStep = std::max<LONGLONG>(1, nRemaining / nGaps);
        --nGaps;
        nRemaining -= nStep;
        nOffset += nStep;
        segment.fHorizontalOffset = static_cast<float>(nLeft) + static_cast<float>(nOffset);
      }
      // Stays TRUE over leading bLineStart pieces, so the first ordinary piece of the line gets no
      // gap in front of it, in step with the count that began at -1.
      bFirst = bFirst && segment.bLineStart;

      // Every piece on the line's common baseline, or where its inline's
      // BaselineAlignment puts it.
      const float fLine = line.cy;
      const float fMax = line.fMaxDescent;
      const float fDescent = static_cast<float>(segment.nDescent);
      const float fHeight = segment.cy;
      switch (segment.pInline ? segment.pInline->GetBaselineAlignment() : ktpMarkupBaselineBaseline) {
        case ktpMarkupBaselineTop:
        case ktpMarkupBaselineTextTop:
          segment.fVerticalOffset += fHeight - fLine;
          break;
        case ktpMarkupBaselineCenter:
          segment.fVerticalOffset += (fHeight - fLine) * 0.5f;
          break;
        case ktpMarkupBaselineSubscript:
          // This is half the line's largest descent lower than the default case would put it.
          segment.fVerticalOffset += fDescent - fMax * 0.5f;
          break;
        case ktpMarkupBaselineSuperscript:
          // Measured from the line's top: down by half the largest descent, less the piece's own
          // descent.
          segment.fVerticalOffset += fHeight - fLine + fMax * 0.5f - fDescent;
          break;
        case ktpMarkupBaselineBottom:
        case ktpMarkupBaselineTextBottom:
          break;
        default:  // Baseline
          segment.fVerticalOffset += fDescent - fMax;
          break;
      }
      if (segment.pInline) {
        const float fLeft = segment.x + segment.fHorizontalOffset;
        const float fTop = segment.y + segment.fVerticalOffset;
        // An inline split into several pieces is arranged once per piece, with that piece's text
        // range. The box is truncated here and in HitTestCore, while drawing rounds it.
        segment.pInline->Arrange(RECT{KTPMarkupTextTrunc(fLeft), KTPMarkupTextTrunc(fTop),
                                      KTPMarkupTextTrunc(fLeft + segment.cx), KTPMarkupTextTrunc(fTop + segment.cy)},
                                 segment.nStart, segment.nEnd);
      }
    }
  }
  return SIZE{cx, cy};
}

// ---- drawing -------------------------------------------------------------------------------

namespace {
// The right edge is rounded from its float position, not from a rounded width, so a piece that
// starts where another ends shares its pixel edge: one at 10.4 with width 5.3 ends at 15.7, drawn
// as 16, and its neighbour starts at 16.
RECT SegmentBox(const CKTPMarkupTextBlock::CLineSegment& segment) {
  const float fLeft = segment.x + segment.fHorizontalOffset;
  const float fTop = segment.y + segment.fVerticalOffset;
  return RECT{Round(fLeft), Round(fTop), Round(fLeft + segment.cx), Round(fTop + segment.cy)};
}
}  // namespace

void CKTPMarkupTextBlock::OnRender(CKTPMarkupDrawingContext* pDC) {
  if (pDC == nullptr) return;
  CKTPMarkupBrush* pBackground = GetBackground();
  if (pBackground) pDC->FillRectangle(RECT{0, 0, m_szRenderSize.cx, m_szRenderSize.cy}, pBackground);

  const RECT rcClip = pDC->GetClipBox();
  const CKTPMarkupContext* pContext = GetMarkupContext();
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pDefault(
      new CKTPMarkupSolidColorBrush(pContext ? pContext->GetDefaultTextColor() : RGB(0, 0, 0)));
  // Remembers the brush set last, so the text colour is switched when the brush changes and not
  // per piece.
  CKTPMarkupBrush* pCurrent = nullptr;
  // Lines stack downwards and a line's pieces end where it ends: the first
  // line the clip reaches is found by bisection, and the first piece whose
  // line starts below the clip ends the walk. Drawing what a scrolled
  // viewport shows of a long text costs what those lines cost.
  const CKTPMarkupThickness* pPadding = GetPadding();
  const float fTop = pPadding ? static_cast<float>(pPadding->GetTop()) : 0.0f;
  const auto lineBottom = [&](const CLine& line) {
    const size_t nFirst = static_cast<size_t>(line.nFirstSegment);
    // A line without pieces has no position to read and counts as not above the clip.
    return line.nSegments > 0 && nFirst < m_segments.size() ? Round(m_segments[nFirst].y + fTop + line.cy) : INT_MAX;
  };
  const auto itLine = std::partition_point(m_lines.begin(), m_lines.end(),
                                           [&](const CLine& line) { return lineBottom(line) <= rcClip.top; });
  const size_t nFrom = itLine == m_lines.end() ? m_segments.size() : static_cast<size_t>(itLine->nFirstSegment);
  for (size_t i = nFrom; i < m_segments.size(); ++i) {
    const CLineSegment& segment = m_segments[i];
    if (Round(segment.y + fTop) >= rcClip.bottom) break;
    if (segment.pInline == nullptr) continue;
    const RECT rcBox = SegmentBox(segment);
    RECT rcVisible;
    if (!::IntersectRect(&rcVisible, &rcBox, &rcClip)) continue;
    CKTPMarkupBrush* pSegmentBackground = BrushOf(segment.pInline->GetValue(CKTPMarkupTextElement::m_pBackgroundProperty));
    // A background the inline inherits from the text block is painted already.
    if (pSegmentBackground && pSegmentBackground != pBackground) pDC->FillRectangle(rcBox, pSegmentBackground);
    CKTPMarkupBrush* pText = BrushOf(segment.pInline->GetValue(CKTPMarkupTextElement::m_pForegroundProperty));
    if (pText == nullptr) pText = pDefault;
    if (pText != pCurrent) {
      pDC->SetTextColor(pText);
      pCurrent = pText;
    }
    // The full box is passed, not rcVisible, because the text is placed by the piece's own box and
    // not by the part the clip shows.
    segment.pInline->Render(pDC, rcBox, segment.nStart, segment.nEnd);
    RenderTextDecorations(pDC, segment);
  }
  // The last brush may be pDefault, which is destroyed on return, so the context must not be left
  // with it.
  pDC->SetTextColor(nullptr);
}

void CKTPMarkupTextBlock::RenderTextDecorations(CKTPMarkupDrawingContext* pDC, const CLineSegment& segment) {
  const int nDecorations = IntOf(segment.pInline->GetValue(CKTPMarkupTextElement::m_pTextDecorationsProperty), 0);
  // Underline and strikethrough are bits: a value with both (only a script
  // can store one) draws both bars; other bits draw nothing.
  if ((nDecorations & (ktpMarkupTextDecorationUnderline | ktpMarkupTextDecorationStrikethrough)) == 0) return;
  // A quarter of the descent, but at least one pixel: a descent of 9 gives 2, a descent of 3 gives
  // 1.
  const int nThickness = std::max(1, segment.nDescent / 4);
  const float fLeft = segment.x + segment.fHorizontalOffset;
  const float fTop = segment.y + segment.fVerticalOffset;
  const int nBottom = Round(fTop + segment.cy);

  // The bar's colour is the foreground of whoever set the decoration, so an
  // underline set on a span is drawn in the span's colour under each run.
  CKTPMarkupObject* pOwner = segment.pInline->FindValueOwner(CKTPMarkupTextElement::m_pTextDecorationsProperty);
  if (pOwner == nullptr) return;
  CKTPMarkupBrush* pBrush = BrushOf(pOwner->GetValue(CKTPMarkupTextElement::m_pForegroundProperty));
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pDefault;
  if (pBrush == nullptr) {
    const CKTPMarkupContext* pContext = GetMarkupContext();
    pDefault.Reset(new CKTPMarkupSolidColorBrush(pContext ? pContext->GetDefaultTextColor() : RGB(0, 0, 0)));
    pBrush = pDefault;
  }
  auto drawBar = [&](LONGLONG y) {
    pDC->FillRectangle(RECT{Round(fLeft), KTPMarkupSaturateInt(y), Round(fLeft + segment.cx),
                            KTPMarkupSaturateInt(y + nThickness)},
                       pBrush);
  };
  if (nDecorations & ktpMarkupTextDecorationUnderline) {
    // Just under the baseline, one pixel lower when (descent - thickness) is odd.
    const LONGLONG nBase = static_cast<LONGLONG>(nBottom) - segment.nDescent + nThickness;
    // With the bottom at 20, a descent of 4 and a thickness of 1, nBase is 17; the distance of 3
    // is odd, so the bar covers 18 to 19. With a descent of 5, nBase is 16 and stays.
    drawBar(nBase + (nBottom - nBase) % 2);
  }
  if (nDecorations & ktpMarkupTextDecorationStrikethrough) {
    // nAbove is how far the bar's top lies above the baseline. An ascent of 15, both descents 4
    // and a thickness of 1 give 5, so with the bottom at 20 the baseline is at 16 and the bar
    // starts at 11.
    const LONGLONG nAbove = (static_cast<LONGLONG>(segment.nAscent) - segment.nMetricDescent - nThickness) / 2;
    drawBar(static_cast<LONGLONG>(nBottom) - nAbove - segment.nDescent);
  }
}

// The first segment in order whose box holds the point decides. The block answers for itself both
// when no piece is hit and when the piece's inline returns nothing, so the result is not null.
CKTPMarkupInputElement* CKTPMarkupTextBlock::HitTestCore(int x, int y) {
  const POINT pt = {x, y};
  // Without a render transform the point is in the text block's own
  // coordinates, and a piece whose box cannot reach its row is passed over
  // on two comparisons (a hit test of a text of 100,000 pieces is one walk
  // over them, not 100,000 boxes made).
  CKTPMarkupTransformationMatrix* pMatrix = GetTransformationMatrix();
  const BOOL bUntransformed = pMatrix == nullptr;
  // The matrix belongs to this method once returned, so it is deleted here; just whether there was
  // one matters.
  delete pMatrix;
  const float fRow = static_cast<float>(y);
  for (const CLineSegment& segment : m_segments) {
    if (segment.pInline == nullptr) continue;
    const float fLeft = segment.x + segment.fHorizontalOffset;
    const float fTop = segment.y + segment.fVerticalOffset;
    // The box's top, truncated, is above the row only when fTop < y + 1; its
    // bottom below it only when fTop + cy > y.
    if (bUntransformed && (fTop >= fRow + 1.0f || fTop + segment.cy <= fRow)) continue;
    const RECT rcBox = {KTPMarkupTextTrunc(fLeft), KTPMarkupTextTrunc(fTop), KTPMarkupTextTrunc(fLeft + segment.cx),
                        KTPMarkupTextTrunc(fTop + segment.cy)};
    if (!HitTestRect(rcBox, pt)) continue;
    CKTPMarkupInputElement* pHit = segment.pInline->InputHitTest(x, y);
    return pHit ? pHit : this;
  }
  return this;
}

// ---- automation ------------------------------------------------------------------------------

void CKTPMarkupTextBlock::SetKeywordForDispatch(CKTPMarkupDependencyProperty* pProperty, long nValue, int nLast) {
  // A value of the keyword range is stored as it is (a script that sets
  // Right gets Right); any other non-zero value, a script's "true" among
  // them, keeps its old meaning and stores 2.
  const int nStored = nValue >= 0 && nValue <= nLast ? static_cast<int>(nValue) : 2;
  // A script's true arrives as -1, lies below the range and is stored as 2, while 0 stays 0.
  SetValue(pProperty, CKTPMarkupEnum::CreateValue(nStored));
}

void CKTPMarkupTextBlock::SetTextWrappingForDispatch(long nValue) {
  SetKeywordForDispatch(m_pTextWrappingProperty, nValue, ktpMarkupWrapWithOverflow);
}

void CKTPMarkupTextBlock::SetTextTrimmingForDispatch(long nValue) {
  SetKeywordForDispatch(m_pTextTrimmingProperty, nValue, ktpMarkupWordEllipsis);
}

void CKTPMarkupTextBlock::SetTextAlignmentForDispatch(long nValue) {
  SetKeywordForDispatch(m_pTextAlignmentProperty, nValue, ktpMarkupTextAlignJustify);
}

long CKTPMarkupTextBlock::GetTextDecorationsForDispatch() {
  return IntOf(GetValue(CKTPMarkupTextElement::m_pTextDecorationsProperty), 0);
}

void CKTPMarkupTextBlock::SetTextDecorationsForDispatch(long nValue) {
  SetKeywordForDispatch(CKTPMarkupTextElement::m_pTextDecorationsProperty, nValue,
                        ktpMarkupTextDecorationStrikethrough);
}

long CKTPMarkupTextBlock::GetFontSizeForDispatch() {
  return IntOf(GetValue(CKTPMarkupTextElement::m_pFontSizeProperty), -12);
}

// The size is stored unchecked; CKTPMarkupRun::GetLogFont bounds it to kMaxFontHeight, 2048 pixels
// either way, when it fills in the LOGFONT.
void CKTPMarkupTextBlock::SetFontSizeForDispatch(long nValue) {
  SetValue(CKTPMarkupTextElement::m_pFontSizeProperty, new CKTPMarkupInt(static_cast<int>(nValue)));
}

long CKTPMarkupTextBlock::GetFontWeightForDispatch() {
  return IntOf(GetValue(CKTPMarkupTextElement::m_pFontWeightProperty), FW_NORMAL);
}

// Unlike the keyword properties, the weight is not checked against a range: 350 is passed on as
// 350.
void CKTPMarkupTextBlock::SetFontWeightForDispatch(long nValue) {
  SetValue(CKTPMarkupTextElement::m_pFontWeightProperty, CKTPMarkupEnum::CreateValue(static_cast<int>(nValue)));
}

BSTR CKTPMarkupTextBlock::GetFontFamilyForDispatch() {
  auto* pFamily = static_cast<CKTPMarkupString*>(KTPMarkupDynamicCast(
      CKTPMarkupString::GetClassType(), GetValue(CKTPMarkupTextElement::m_pFontFamilyProperty)));
  if (pFamily == nullptr) return nullptr;
  // Copies by length, so the text is not cut at an embedded NUL. The caller has to free the
  // string.
  BSTR bstr = ::SysAllocStringLen(pFamily->GetBuffer(), static_cast<UINT>(pFamily->GetLength()));
  if (bstr == nullptr) AfxThrowMemoryException();
  return bstr;
}

void CKTPMarkupTextBlock::SetFontFamilyForDispatch(LPCWSTR lpszFamily) {
  SetValue(CKTPMarkupTextElement::m_pFontFamilyProperty, CKTPMarkupString::CreateValue(lpszFamily));
}

long CKTPMarkupTextBlock::GetFontStyleForDispatch() {
  return IntOf(GetValue(CKTPMarkupTextElement::m_pFontStyleProperty), 0);
}

void CKTPMarkupTextBlock::SetFontStyleForDispatch(long nValue) {
  SetValue(CKTPMarkupTextElement::m_pFontStyleProperty, CKTPMarkupEnum::CreateValue(static_cast<int>(nValue)));
}

LPDISPATCH CKTPMarkupTextBlock::GetPaddingForDispatch() { return DispatchOf(GetValue(m_pPaddingProperty)); }

void CKTPMarkupTextBlock::SetPaddingForDispatch(LPDISPATCH pPadding) {
  SetValue(m_pPaddingProperty, KTPMarkupDispatchCast(CKTPMarkupThickness::GetClassType(), pPadding, TRUE));
}

long CKTPMarkupTextBlock::GetFontQualityForDispatch() {
  return IntOf(GetValue(CKTPMarkupTextElement::m_pFontQualityProperty), 0);
}

void CKTPMarkupTextBlock::SetFontQualityForDispatch(long nValue) {
  SetValue(CKTPMarkupTextElement::m_pFontQualityProperty, CKTPMarkupEnum::CreateValue(static_cast<int>(nValue)));
}

LPDISPATCH CKTPMarkupTextBlock::GetBackgroundForDispatch() {
  return DispatchOf(GetValue(CKTPMarkupTextElement::m_pBackgroundProperty));
}

// Like the foreground, this is the text element's shared property, so the inlines inherit it;
// OnRender recognises an inherited brush by its pointer and does not paint it a second time.
void CKTPMarkupTextBlock::SetBackgroundForDispatch(LPDISPATCH pBrush) {
  SetValue(CKTPMarkupTextElement::m_pBackgroundProperty,
           KTPMarkupDispatchCast(CKTPMarkupBrush::GetClassType(), pBrush, TRUE));
}

// A script reads a null object when no foreground is set, although the text is then drawn in the
// default colour.
LPDISPATCH CKTPMarkupTextBlock::GetForegroundForDispatch() {
  return DispatchOf(GetValue(CKTPMarkupTextElement::m_pForegroundProperty));
}

void CKTPMarkupTextBlock::SetForegroundForDispatch(LPDISPATCH pBrush) {
  SetValue(CKTPMarkupTextElement::m_pForegroundProperty,
           KTPMarkupDispatchCast(CKTPMarkupBrush::GetClassType(), pBrush, TRUE));
}

VARIANT CKTPMarkupTextBlock::GetTextForDispatch() {
  VARIANT result;
  ::VariantInit(&result);
  LPCWSTR lpszText = L"";
  // Answers from the inlines and not from the Text property, so a single run written as markup
  // content reads back too. Two inlines, or one span, read as an empty string.
  if (m_pInlines && m_pInlines->GetCount() == 1) {
    CKTPMarkupObject* pItem = m_pInlines->GetItem(0);
    if (pItem && pItem->IsKindOfType(CKTPMarkupRun::GetClassType())) lpszText = static_cast<CKTPMarkupRun*>(pItem)->GetText();
  }
  result.bstrVal = ::SysAllocString(lpszText);
  if (result.bstrVal == nullptr) AfxThrowMemoryException();
  result.vt = VT_BSTR;
  return result;
}

// Goes through SetValue so that OnPropertyChanged replaces the inlines, from which
// GetTextForDispatch then reads the new text.
void CKTPMarkupTextBlock::SetTextForDispatch(const VARIANT& varText) {
  SetValue(m_pTextProperty, CKTPMarkupString::CreateFromVariant(varText));
}

LPDISPATCH CKTPMarkupTextBlock::GetInlinesForDispatch() { return DispatchOf(m_pInlines); }
