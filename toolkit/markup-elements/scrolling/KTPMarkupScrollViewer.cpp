/*
 * Implements a viewport that shows part of a larger child and moves the child to scroll it.
 * Measuring settles which bars exist, creates or releases them, and finds the child's extent;
 * arranging turns that extent and the two stored offsets into each bar's scroll record and the
 * child's shifted rectangle. Bar commands, the wheel and scripts all end in SetScrollOffset, which
 * limits the offset and arranges again, so the bars' records follow the offsets. A bar's record
 * therefore describes the last arrange, and is used as a limit only while no arrange is pending.
 */
#include "toolkit/markup-elements/scrolling/KTPMarkupScrollViewer.h"

#include <algorithm>

#include "toolkit/markup-elements/scrolling/KTPMarkupScrollBar.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/values/KTPMarkupBool.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupScrollBarGripper, CKTPMarkupUIElement)

void CKTPMarkupScrollBarGripper::RegisterProperties() {}

void CKTPMarkupScrollBarGripper::OnRender(CKTPMarkupDrawingContext* pDC) {
  // Its offset stays (0, 0): the final rectangle is in the viewer's
  // coordinates, where the corner is.
  if (pDC) pDC->FillSolidRect(m_rcFinalRect, ::GetSysColor(COLOR_3DFACE));
}

IMPLEMENT_MARKUPCLASS_CUSTOM_CREATE(L"ScrollViewer", CKTPMarkupScrollViewer, CKTPMarkupContentControl)

CKTPMarkupDependencyProperty* CKTPMarkupScrollViewer::m_pVerticalScrollBarVisibilityProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupScrollViewer::m_pHorizontalScrollBarVisibilityProperty = nullptr;

// Script writes go through SetScrollOffset, so they are limited and arranged like a bar's
// commands.
BEGIN_DISPATCH_MAP(CKTPMarkupScrollViewer, CKTPMarkupContentControl)
  DISP_PROPERTY_EX_ID(CKTPMarkupScrollViewer, "VerticalOffset", 700, GetVerticalOffsetForDispatch,
                      SetVerticalOffsetForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupScrollViewer, "HorizontalOffset", 701, GetHorizontalOffsetForDispatch,
                      SetHorizontalOffsetForDispatch, VT_I4)
END_DISPATCH_MAP()

CKTPMarkupObject* CKTPMarkupScrollViewer::CreateMarkupObject(CKTPMarkupContext* pContext) {
  auto* pViewer = new CKTPMarkupScrollViewer();
  // The content is arranged at negative coordinates and is often larger than the viewport, so
  // without clipping it would draw over whatever surrounds the viewer.
  pViewer->SetValue(m_pClipToBoundsProperty, CKTPMarkupBool::CreateValue(TRUE));
  pViewer->SetMarkupContext(pContext);
  return pViewer;
}

void CKTPMarkupScrollViewer::RegisterProperties() {
  // The value and bar classes are registered here because the properties below name the enum's
  // type and CreateBar asks the context for objects by class type.
  CKTPMarkupEnum::RegisterMarkupClass();
  CKTPMarkupScrollBar::RegisterMarkupClass();
  CKTPMarkupScrollBarGripper::RegisterMarkupClass();
  // The default is nullptr, so an unset property yields no enum and GetVisibility falls back on
  // the value its caller passes. A change affects measure, because only measuring makes or
  // releases bars.
  m_pVerticalScrollBarVisibilityProperty = CKTPMarkupDependencyProperty::Register(
      L"VerticalScrollBarVisibility", CKTPMarkupEnum::GetClassType(), GetClassType(),
      new CKTPMarkupPropertyMetadata(nullptr, &KTPMarkupConvertScrollBarVisibility, ktpMarkupAffectsMeasure));
  m_pHorizontalScrollBarVisibilityProperty = CKTPMarkupDependencyProperty::Register(
      L"HorizontalScrollBarVisibility", CKTPMarkupEnum::GetClassType(), GetClassType(),
      new CKTPMarkupPropertyMetadata(nullptr, &KTPMarkupConvertScrollBarVisibility, ktpMarkupAffectsMeasure));
}

namespace {
// Serves both as the size offered in a scrolled direction and as a mark: MeasureOverride takes no
// bar thickness off a size equal to it.
constexpr int kUnbounded = 0x7FFFFFFF;
constexpr int kLine = 16;
constexpr int kWheelStep = 48;


// The last offset the bar's range allows: nMax less the page's last line.
LONGLONG LastOffsetOf(const SCROLLINFO& info) {
  // Content 500 high with a page of 200 has nMax 499, so the last offset is 499 - 199 = 300. The
  // inner maximum keeps a page of 0 from adding one to nMax. The result is negative when the page
  // is larger than the content, so callers raise it to 0.
  return static_cast<LONGLONG>(info.nMax) - std::max<LONGLONG>(static_cast<LONGLONG>(info.nPage) - 1, 0);
}
}  // namespace

template <class T>
void CKTPMarkupScrollViewer::ReleaseChild(T*& pChild) {
  if (pChild == nullptr) return;
  T* p = pChild;
  // The member is cleared before the release, so code that runs during it finds no child here
  // instead of one on its way out.
  pChild = nullptr;
  // A bar still tracking holds itself: it must not call a viewer gone.
  p->SetLogicalParent(nullptr);
  p->Release();
}

CKTPMarkupScrollViewer::~CKTPMarkupScrollViewer() {
  ReleaseChild(m_pVerticalScrollBar);
  ReleaseChild(m_pHorizontalScrollBar);
  ReleaseChild(m_pScrollBarGripper);
}

CKTPMarkupUIElement* CKTPMarkupScrollViewer::GetScrolledContent() const {
  return static_cast<CKTPMarkupUIElement*>(CKTPMarkupContentControl::GetVisualChild(0));
}

int CKTPMarkupScrollViewer::GetVisualChildrenCount() const {
  return CKTPMarkupContentControl::GetVisualChildrenCount() + (m_pVerticalScrollBar ? 1 : 0) +
         (m_pHorizontalScrollBar ? 1 : 0) + (m_pScrollBarGripper ? 1 : 0);
}

CKTPMarkupVisual* CKTPMarkupScrollViewer::GetVisualChild(int nIndex) const {
  // Absent children are skipped without using up an index, which keeps the indices contiguous and
  // in step with GetVisualChildrenCount. With content and only a horizontal bar, index 1 is that
  // bar. An index out of range, negative included, ends in nullptr.
  CKTPMarkupVisual* const children[] = {GetScrolledContent(), m_pVerticalScrollBar, m_pHorizontalScrollBar,
                                        m_pScrollBarGripper};
  for (CKTPMarkupVisual* pChild : children) {
    if (pChild == nullptr) continue;
    if (nIndex-- == 0) return pChild;
  }
  return nullptr;
}

int CKTPMarkupScrollViewer::GetVisibility(CKTPMarkupDependencyProperty* pProperty, int nUnset) const {
  auto* pValue =
      static_cast<CKTPMarkupEnum*>(KTPMarkupDynamicCast(CKTPMarkupEnum::GetClassType(), GetValue(pProperty)));
  // A value that is not an enum object is treated like an unset one.
  return pValue ? pValue->GetValue() : nUnset;
}

CKTPMarkupScrollBar* CKTPMarkupScrollViewer::CreateBar(int nOrientation) {
  CKTPMarkupContext* pContext = GetMarkupContext();
  if (pContext == nullptr) return nullptr;
  auto* pBar = static_cast<CKTPMarkupScrollBar*>(pContext->CreateMarkupObject(CKTPMarkupScrollBar::GetClassType()));
  if (pBar == nullptr) return nullptr;
  pBar->SetOrientation(nOrientation);
  // The logical parent is where the bar sends its scroll commands; without it the bar would draw
  // but move nothing. The viewer keeps the returned reference until ReleaseChild.
  pBar->SetLogicalParent(this);
  return pBar;
}

// ---- layout --------------------------------------------------------------------------------

SIZE CKTPMarkupScrollViewer::MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) {
  CKTPMarkupUIElement* pContent = GetScrolledContent();
  if (pContent == nullptr) return SIZE{};
  int nVertical = GetVisibility(m_pVerticalScrollBarVisibilityProperty, ktpScrollBarVisible);
  int nHorizontal = GetVisibility(m_pHorizontalScrollBarVisibilityProperty, ktpScrollBarDisabled);
  // A direction that can scroll is measured without limit, so the content reports its full extent.
  // Auto counts as such a direction here, and stays unlimited even if it is settled as Disabled
  // below.
  int cxChild = nHorizontal == ktpScrollBarDisabled ? cxAvailable : kUnbounded;
  int cyChild = nVertical == ktpScrollBarDisabled ? cyAvailable : kUnbounded;
  int cxBar = 0;
  int cyBar = 0;

  if (nVertical == ktpScrollBarAuto) {
    // Auto is settled by a trial measure: content 500 high in 300 available becomes Visible,
    // content 300 high becomes Disabled. From here on only those two outcomes remain.
    pContent->Measure(pDC, cxChild, kUnbounded);
    nVertical = pContent->GetDesiredSize().cy > cyAvailable ? ktpScrollBarVisible : ktpScrollBarDisabled;
  }
  if (nVertical == ktpScrollBarVisible) {
    if (m_pVerticalScrollBar == nullptr) m_pVerticalScrollBar = CreateBar(1);
    if (m_pVerticalScrollBar) {
      m_pVerticalScrollBar->Measure(pDC, cxAvailable, cyAvailable);
      cxBar = m_pVerticalScrollBar->GetDesiredSize().cx;
    }
    // The vertical bar takes its width from content that cannot scroll sideways: 300 available and
    // a bar of 17 leave 283. This comes before the horizontal decision, which has to see the
    // narrower width.
    if (cxChild != kUnbounded) cxChild = std::max(0, KTPMarkupSaturateInt(static_cast<LONGLONG>(cxChild) - cxBar));
  } else {
    ReleaseChild(m_pVerticalScrollBar);
    // With no bar there would be no way to scroll back, so an old offset must not go on shifting
    // the content.
    m_nVerticalOffset = 0;
  }

  if (nHorizontal == ktpScrollBarAuto) {
    pContent->Measure(pDC, cxChild, cyChild);
    // The width already given to the vertical bar is taken off, so content that fits the whole
    // viewer may still need a horizontal bar once the vertical one is shown.
    nHorizontal = static_cast<LONGLONG>(pContent->GetDesiredSize().cx) > static_cast<LONGLONG>(cxAvailable) - cxBar
                      ? ktpScrollBarVisible
                      : ktpScrollBarDisabled;
  }
  if (nHorizontal == ktpScrollBarVisible) {
    if (m_pHorizontalScrollBar == nullptr) m_pHorizontalScrollBar = CreateBar(0);
    if (m_pHorizontalScrollBar) {
      m_pHorizontalScrollBar->Measure(pDC, cxAvailable, cyAvailable);
      cyBar = m_pHorizontalScrollBar->GetDesiredSize().cy;
    }
    if (cyChild != kUnbounded) cyChild = std::max(0, KTPMarkupSaturateInt(static_cast<LONGLONG>(cyChild) - cyBar));
  } else {
    ReleaseChild(m_pHorizontalScrollBar);
    m_nHorizontalOffset = 0;
  }

  if (m_pVerticalScrollBar && m_pHorizontalScrollBar) {
    if (m_pScrollBarGripper == nullptr) {
      if (CKTPMarkupContext* pContext = GetMarkupContext()) {
        m_pScrollBarGripper = static_cast<CKTPMarkupScrollBarGripper*>(
            pContext->CreateMarkupObject(CKTPMarkupScrollBarGripper::GetClassType()));
        if (m_pScrollBarGripper) m_pScrollBarGripper->SetLogicalParent(this);
      }
    }
  } else {
    ReleaseChild(m_pScrollBarGripper);
  }

  // The trial measures may have used other limits. This last one leaves the desired size that
  // ArrangeOverride reads as the content's extent.
  pContent->Measure(pDC, cxChild, cyChild);
  const SIZE sz = pContent->GetDesiredSize();
  // The content's extent may be the whole int span: the bars are added
  // without wrapping.
  return SIZE{std::min(cxAvailable, KTPMarkupSaturateInt(static_cast<LONGLONG>(sz.cx) + cxBar)),
              std::min(cyAvailable, KTPMarkupSaturateInt(static_cast<LONGLONG>(sz.cy) + cyBar))};
}

SIZE CKTPMarkupScrollViewer::ArrangeOverride(int cx, int cy) {
  CKTPMarkupUIElement* pContent = GetScrolledContent();
  if (pContent == nullptr) return SIZE{cx, cy};
  const SIZE szContent = pContent->GetDesiredSize();
  const int cxBar = m_pVerticalScrollBar ? m_pVerticalScrollBar->GetDesiredSize().cx : 0;
  const int cyBar = m_pHorizontalScrollBar ? m_pHorizontalScrollBar->GetDesiredSize().cy : 0;
  // Negative when the bar is thicker than the viewer; the page sizes below are therefore raised to
  // 0 before they become unsigned.
  const int cxViewport = KTPMarkupSaturateInt(static_cast<LONGLONG>(cx) - cxBar);
  const int cyViewport = KTPMarkupSaturateInt(static_cast<LONGLONG>(cy) - cyBar);

  if (m_pVerticalScrollBar) {
    // The content shrank under the offset: its end comes to the viewport's.
    if (m_nVerticalOffset > 0 && szContent.cy < static_cast<LONGLONG>(m_nVerticalOffset) + cyViewport)
      m_nVerticalOffset = std::max(0, KTPMarkupSaturateInt(static_cast<LONGLONG>(szContent.cy) - cyViewport));
    // nMax is the last pixel, not the height: content 400 high gives 399, and with a page of 200
    // LastOffsetOf returns 200, the same end the clamp above uses. For example, an offset of 250
    // there gives 400 < 450 and drops to 200.
    SCROLLINFO info = {sizeof(SCROLLINFO), SIF_ALL, 0, KTPMarkupSaturateInt(static_cast<LONGLONG>(szContent.cy) - 1),
                       static_cast<UINT>(std::max(cyViewport, 0)), m_nVerticalOffset, 0};
    m_pVerticalScrollBar->SetScrollInfo(info);
    m_pVerticalScrollBar->Arrange(RECT{cx - cxBar, 0, cx, cyViewport});
  }
  if (m_pHorizontalScrollBar) {
    if (m_nHorizontalOffset > 0 && szContent.cx < static_cast<LONGLONG>(m_nHorizontalOffset) + cxViewport)
      m_nHorizontalOffset = std::max(0, KTPMarkupSaturateInt(static_cast<LONGLONG>(szContent.cx) - cxViewport));
    SCROLLINFO info = {sizeof(SCROLLINFO), SIF_ALL, 0, KTPMarkupSaturateInt(static_cast<LONGLONG>(szContent.cx) - 1),
                       static_cast<UINT>(std::max(cxViewport, 0)), m_nHorizontalOffset, 0};
    m_pHorizontalScrollBar->SetScrollInfo(info);
    m_pHorizontalScrollBar->Arrange(RECT{0, cy - cyBar, cxViewport, cy});
  }
  if (m_pScrollBarGripper && m_pVerticalScrollBar && m_pHorizontalScrollBar)
    m_pScrollBarGripper->Arrange(RECT{cx - cxBar, cy - cyBar, cx, cy});

  // Content smaller than the viewport is stretched to fill it: 100 high in a viewport of 200 is
  // arranged 200 high.
  RECT rcContent = {0, 0, std::max<int>(szContent.cx, cxViewport), std::max<int>(szContent.cy, cyViewport)};
  // Moved up and left by the offsets (both at most the extent, so the
  // right and bottom edges stay in range).
  rcContent.left = -m_nHorizontalOffset;
  rcContent.top = -m_nVerticalOffset;
  // The far edges move by the same offset as the near ones, so the size is kept: 0 to 400 at
  // offset 150 becomes -150 to 250.
  rcContent.right = KTPMarkupSaturateInt(static_cast<LONGLONG>(rcContent.right) - m_nHorizontalOffset);
  rcContent.bottom = KTPMarkupSaturateInt(static_cast<LONGLONG>(rcContent.bottom) - m_nVerticalOffset);
  pContent->Arrange(rcContent);
  return SIZE{cx, cy};
}

// ---- scrolling -------------------------------------------------------------------------------

void CKTPMarkupScrollViewer::SetScrollOffset(int nOrientation, int nOffset) {
  int& nTarget = nOrientation == 1 ? m_nVerticalOffset : m_nHorizontalOffset;
  CKTPMarkupScrollBar* pBar = nOrientation == 1 ? m_pVerticalScrollBar : m_pHorizontalScrollBar;
  LONGLONG nValue = nOffset;
  // While an arrange is pending the bar's record may describe an older extent, and limiting by it
  // could cut off a valid offset.
  if (!m_bNeverArranged && !m_bArrangeDirty) {
    if (pBar == nullptr) {
      nValue = std::min<LONGLONG>(nValue, 0);
    } else {
      SCROLLINFO info;
      pBar->GetScrollInfo(info);
      const LONGLONG nLimit = LastOffsetOf(info);
      // Content that fits has a negative limit, for instance 99 - 199 = -100, and is held at 0.
      nValue = std::min<LONGLONG>(nValue, std::max<LONGLONG>(nLimit, 0));
    }
  }
  const int nNew = KTPMarkupSaturateInt(std::max<LONGLONG>(nValue, 0));
  // Repeated commands at either end of the range stop here, without arranging or repainting.
  if (nNew == nTarget) return;
  nTarget = nNew;
  // Arranged again in place; what a scroll changes is repainted, not the
  // whole viewer: the content where it was and where it is now, and each
  // bar by itself when its thumb moved (a thumb over a long content moves
  // once in many lines, and a themed bar costs more to draw than the lines).
  if (m_bInArrange || m_bNeverArranged) return;
  // The rectangle is the one already in use, so the flag records that the layout inside it is out
  // of date.
  m_bArrangeDirty = TRUE;
  Arrange(m_rcFinalRect);
  if (CKTPMarkupUIElement* pContent = GetScrolledContent()) pContent->InvalidateVisual();
}

void CKTPMarkupScrollViewer::Scroll(int nOrientation, int nCommand, int nPosition) {
  CKTPMarkupScrollBar* pBar = nOrientation == 1 ? m_pVerticalScrollBar : m_pHorizontalScrollBar;
  if (pBar == nullptr) return;
  SCROLLINFO info;
  pBar->GetScrollInfo(info);
  // Commands start from the position in the bar's record. ArrangeOverride refreshes it after each
  // applied scroll, so a repeated line or page command continues from the new place.
  const LONGLONG nPos = info.nPos;
  const LONGLONG nMax = std::max<LONGLONG>(0, LastOffsetOf(info));
  LONGLONG nResult = nPos;
  switch (nCommand) {
    case SB_LINEUP:
      nResult = std::max<LONGLONG>(nPos - kLine, 0);
      break;
    case SB_LINEDOWN:
      // Near the end the step is shortened: from 290 with a last offset of 300, a line goes to
      // 300, not 306.
      nResult = std::min(nPos + kLine, nMax);
      break;
    case SB_PAGEUP:
      nResult = std::max<LONGLONG>(nPos - static_cast<LONGLONG>(info.nPage), 0);
      break;
    case SB_PAGEDOWN:
      nResult = std::min(nPos + static_cast<LONGLONG>(info.nPage), nMax);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      // The only commands that use nPosition. It is taken as sent, and SetScrollOffset limits it.
      nResult = nPosition;
      break;
    case SB_TOP:
      nResult = 0;
      break;
    case SB_BOTTOM:
      nResult = nMax;
      break;
    // Other commands, SB_ENDSCROLL among them, keep the bar's current position.
    default:
      break;
  }
  SetScrollOffset(nOrientation, KTPMarkupSaturateInt(nResult));
}

void CKTPMarkupScrollViewer::OnMouseWheel(CKTPMarkupMouseWheelEventArgs* pArgs) {
  // One notch, whatever its size, scrolls 48 pixels down or up.
  const LONGLONG nStep = pArgs->m_nDelta < 0 ? kWheelStep : -kWheelStep;
  // The wheel moves the vertical offset only. The sum is made in 64 bits and saturated, and
  // SetScrollOffset then holds it to the range, or to 0 when an arranged viewer has no vertical
  // bar.
  SetScrollOffset(1, KTPMarkupSaturateInt(static_cast<LONGLONG>(m_nVerticalOffset) + nStep));
  pArgs->SetHandled(TRUE);
}
