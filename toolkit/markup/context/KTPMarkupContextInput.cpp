// The routing of the host window's messages into a markup tree: hovering,
// the mouse events over an element's chain, buttons under capture, the
// wheel, cursors, tooltips, and the keyboard messages handed on.
#include "toolkit/markup/context/KTPMarkupContextInput.h"

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/markup/input/KTPMarkupInputElement.h"
#include "toolkit/markup/input/KTPMarkupKeyboardNavigation.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"

// ---- the chain of one dispatch ------------------------------------------------

CKTPMarkupContext::CInputElementCollection::CInputElementCollection() {
  SetElementType(CKTPMarkupInputElement::GetClassType());
  SetParentsItems(FALSE);
}

void CKTPMarkupContext::CInputElementCollection::Collect(CKTPMarkupInputElement* pElement) {
  const CKTPMarkupType* pInputType = CKTPMarkupInputElement::GetClassType();
  if (pInputType == nullptr) return;
  for (CKTPMarkupObject* p = pElement; p; p = p->GetParent()) {
    if (!p->IsKindOfType(pInputType)) continue;
    p->AddRef();
    if (!Add(p)) p->Release();
  }
}

CKTPMarkupInputElement* CKTPMarkupContext::CInputElementCollection::GetElement(int nIndex) const {
  return static_cast<CKTPMarkupInputElement*>(GetItem(nIndex));
}

namespace {

using CChain = CKTPMarkupContext::CInputElementCollection;

// Markup objects made for one message: the routing's reference goes at
// the end of the message, whoever else took one (a script may keep the
// arguments it was given).
template <class T>
using CHeld = CKTPMarkupAutoPtr<T>;

CChain* NewChain(CKTPMarkupInputElement* pElement) {
  auto* pChain = new CChain;
  try {
    pChain->Collect(pElement);
  } catch (...) {
    pChain->Release();
    throw;
  }
  return pChain;
}

template <class Args>
void FillMouseArgs(Args* pArgs, CKTPMarkupObject* pSource, HWND hWnd, int x, int y) {
  pArgs->SetSource(pSource);
  pArgs->m_hwndHost = hWnd;
  pArgs->m_ptMouse.x = x;
  pArgs->m_ptMouse.y = y;
}

// Each member in turn: its routed handlers, then its class handler, until
// one marks the arguments handled.
template <class Args>
void DispatchOverChain(const CChain& chain, Args* pArgs, void (CKTPMarkupInputElement::*pfnClassHandler)(Args*)) {
  for (int i = 0; i < chain.GetCount(); ++i) {
    CKTPMarkupInputElement* pElement = chain.GetElement(i);
    pElement->RaiseEvent(pArgs);
    if (pArgs->IsHandled()) return;
    (pElement->*pfnClassHandler)(pArgs);
    if (pArgs->IsHandled()) return;
  }
}

// The class handlers alone (the wheel and the cursor query are no events);
// TRUE when a member marked the arguments handled.
template <class Args>
BOOL OfferToChain(const CChain& chain, Args* pArgs, void (CKTPMarkupInputElement::*pfnClassHandler)(Args*)) {
  for (int i = 0; i < chain.GetCount(); ++i) {
    (chain.GetElement(i)->*pfnClassHandler)(pArgs);
    if (pArgs->IsHandled()) return TRUE;
  }
  return FALSE;
}

// The signed words of a message's point.
int PointX(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
int PointY(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

bool IsWithin(const CKTPMarkupObject* pElement, const CKTPMarkupObject* pAncestor) {
  for (const CKTPMarkupObject* p = pElement; p; p = p->GetParent()) {
    if (p == pAncestor) return true;
  }
  return false;
}

bool IsMouseMessage(UINT message) {
  return (message >= WM_MOUSEMOVE && message <= 0x20E) || message == WM_MOUSELEAVE;
}

}  // namespace

// ---- the messages -----------------------------------------------------------------

BOOL CKTPMarkupContext::OnWndMsg(CKTPMarkupInputElement* pRoot, UINT message, WPARAM wParam, LPARAM lParam,
                                 LRESULT* pResult) {
  if (m_hWnd == nullptr) return FALSE;
  // A handler may drop the host's last reference of the tree, and with the
  // tree's last object the context's: both stay until the message is done.
  AddRef();
  if (pRoot) pRoot->AddRef();
  BOOL bHandled = FALSE;
  try {
    bHandled = RouteMessage(pRoot, message, wParam, lParam, pResult);
  } catch (CException* e) {
    // A handler's automation error ends the dispatch; the window procedure
    // must not see it.
    e->Delete();
    bHandled = FALSE;
  } catch (...) {
    bHandled = FALSE;
  }
  if (pRoot) pRoot->Release();
  Release();
  return bHandled;
}

BOOL CKTPMarkupContext::RouteMessage(CKTPMarkupInputElement* pRoot, UINT message, WPARAM wParam, LPARAM lParam,
                                     LRESULT* pResult) {
  if (pRoot == nullptr) {
    if (m_pMouseRoot) HandleMouseEnterLeave(nullptr, -1, -1);
    return FALSE;
  }

  switch (message) {
    case WM_MOUSEMOVE:
      HandleMouseMove(pRoot, PointX(lParam), PointY(lParam));
      break;
    case WM_DESTROY:
    case WM_MOUSELEAVE:
      HandleMouseEnterLeave(nullptr, -1, -1);
      break;
    default:
      break;
  }

  if (IsMouseMessage(message)) {
    // The controller has nothing to show, move, time or hide while neither
    // the hovered chain nor the tool it last had is a tool; and most trees
    // carry no tips, while each relay asks the window system several
    // things (the cursor, the windows) for every move.
    CTooltipContext* pToolTips = GetToolTipContext();
    if (pToolTips && (pToolTips->GetLastTool().cbSize != 0 || OnToolHitTest(nullptr) != -1))
      pToolTips->FilterToolTipMessage(CWnd::FromHandle(m_hWnd), message, wParam, lParam);
  }

  switch (message) {
    case WM_SETCURSOR:
      if (!HandleSetCursor()) return FALSE;
      if (pResult) *pResult = 1;
      return TRUE;

    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return HandleMouseButton(message, wParam, lParam);

    case WM_MOUSEWHEEL: {
      if (m_pHoveredElement == nullptr) return FALSE;
      CHeld<CChain> pChain(NewChain(m_pHoveredElement));
      CHeld<CKTPMarkupMouseWheelEventArgs> pArgs(new CKTPMarkupMouseWheelEventArgs);
      // The message's point is on the screen; elements read client points.
      POINT pt = {PointX(lParam), PointY(lParam)};
      ::ScreenToClient(m_hWnd, &pt);
      FillMouseArgs(pArgs.Get(), m_pHoveredElement, m_hWnd, pt.x, pt.y);
      pArgs->m_nDelta = GET_WHEEL_DELTA_WPARAM(wParam);
      if (!OfferToChain(*pChain, pArgs.Get(), &CKTPMarkupInputElement::OnMouseWheel)) return FALSE;
      if (pResult) *pResult = 1;
      return TRUE;
    }

    case WM_CAPTURECHANGED: {
      CKTPMarkupInputElement* pCaptured = m_pCapturedElement;
      if (pCaptured == nullptr) return FALSE;
      // The system capture has moved already: the element no longer holds
      // it while it hears so, and may take it again from its handler.
      m_pCapturedElement = nullptr;
      CHeld<CKTPMarkupInputElement> pHold(pCaptured);
      pCaptured->AddRef();
      CHeld<CKTPMarkupMouseEventArgs> pArgs(new CKTPMarkupMouseEventArgs(CKTPMarkupInputElement::m_pLostMouseCaptureEvent));
      POINT pt = {};
      ::GetCursorPos(&pt);
      ::ScreenToClient(m_hWnd, &pt);
      FillMouseArgs(pArgs.Get(), pCaptured, m_hWnd, pt.x, pt.y);
      pCaptured->RaiseEvent(pArgs);
      if (!pArgs->IsHandled()) pCaptured->OnLostMouseCapture(pArgs);
      return FALSE;
    }

    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_KEYDOWN:
      return m_pKeyboardNavigation->OnWndMsg(message, wParam, lParam, pResult);

    default:
      return FALSE;
  }
}

void CKTPMarkupContext::HandleMouseMove(CKTPMarkupInputElement* pRoot, int x, int y) {
  CKTPMarkupInputElement* pTarget = pRoot ? pRoot->InputHitTest(x, y) : nullptr;
  // Under capture the captured element hears the mouse while it is over it
  // or its descendants; elsewhere the tree sees no element.
  if (m_pCapturedElement) pTarget = IsWithin(pTarget, m_pCapturedElement) ? m_pCapturedElement : nullptr;

  if (pTarget != m_pHoveredElement) {
    HandleMouseEnterLeave(pTarget, x, y);
    if (m_pHoveredElement) {
      // The host is told when the mouse leaves it, so the hover ends then.
      TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
      ::_TrackMouseEvent(&tme);
    }
    if (!HandleSetCursor()) ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  }
  m_pMouseRoot = m_pHoveredElement ? pRoot : nullptr;

  if (m_pHoveredElement == nullptr) return;
  CHeld<CChain> pChain(NewChain(m_pHoveredElement));
  CHeld<CKTPMarkupMouseEventArgs> pArgs(new CKTPMarkupMouseEventArgs(CKTPMarkupInputElement::m_pMouseMoveEvent));
  FillMouseArgs(pArgs.Get(), m_pHoveredElement, m_hWnd, x, y);
  DispatchOverChain(*pChain, pArgs.Get(), &CKTPMarkupInputElement::OnMouseMove);
}

void CKTPMarkupContext::HandleMouseEnterLeave(CKTPMarkupInputElement* pElement, int x, int y) {
  if (pElement == m_pHoveredElement) return;
  if (pElement == nullptr) m_pMouseRoot = nullptr;

  CHeld<CChain> pLeft(NewChain(m_pHoveredElement));
  CHeld<CChain> pEntered(NewChain(pElement));
  // What both chains share is neither left nor entered.
  while (pLeft->GetCount() > 0 && pEntered->GetCount() > 0 &&
         pLeft->GetElement(pLeft->GetCount() - 1) == pEntered->GetElement(pEntered->GetCount() - 1)) {
    pLeft->RemoveLast();
    pEntered->RemoveLast();
  }

  CHeld<CKTPMarkupMouseEventArgs> pLeave(new CKTPMarkupMouseEventArgs(CKTPMarkupInputElement::m_pMouseLeaveEvent));
  FillMouseArgs(pLeave.Get(), m_pHoveredElement, m_hWnd, x, y);
  CHeld<CKTPMarkupMouseEventArgs> pEnter(new CKTPMarkupMouseEventArgs(CKTPMarkupInputElement::m_pMouseEnterEvent));
  FillMouseArgs(pEnter.Get(), pElement, m_hWnd, x, y);

  m_pHoveredElement = pElement;
  DispatchOverChain(*pLeft, pLeave.Get(), &CKTPMarkupInputElement::OnMouseLeave);
  DispatchOverChain(*pEntered, pEnter.Get(), &CKTPMarkupInputElement::OnMouseEnter);
}

BOOL CKTPMarkupContext::HandleMouseButton(UINT message, WPARAM, LPARAM lParam) {
  CKTPMarkupInputElement* pTarget = m_pCapturedElement ? m_pCapturedElement : m_pHoveredElement;
  if (pTarget == nullptr) return FALSE;

  CKTPMarkupRoutedEvent* pEvent = nullptr;
  void (CKTPMarkupInputElement::*pfnClassHandler)(CKTPMarkupMouseButtonEventArgs*) = nullptr;
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      pEvent = CKTPMarkupInputElement::m_pMouseLeftButtonDownEvent;
      pfnClassHandler = &CKTPMarkupInputElement::OnMouseLeftButtonDown;
      break;
    case WM_LBUTTONUP:
      pEvent = CKTPMarkupInputElement::m_pMouseLeftButtonUpEvent;
      pfnClassHandler = &CKTPMarkupInputElement::OnMouseLeftButtonUp;
      break;
    case WM_RBUTTONDOWN:
      pEvent = CKTPMarkupInputElement::m_pMouseRightButtonDownEvent;
      pfnClassHandler = &CKTPMarkupInputElement::OnMouseRightButtonDown;
      break;
    case WM_RBUTTONUP:
      pEvent = CKTPMarkupInputElement::m_pMouseRightButtonUpEvent;
      pfnClassHandler = &CKTPMarkupInputElement::OnMouseRightButtonUp;
      break;
    default:
      return FALSE;
  }

  CHeld<CChain> pChain(NewChain(pTarget));
  CHeld<CKTPMarkupMouseButtonEventArgs> pArgs(new CKTPMarkupMouseButtonEventArgs(pEvent));
  FillMouseArgs(pArgs.Get(), pTarget, m_hWnd, PointX(lParam), PointY(lParam));
  DispatchOverChain(*pChain, pArgs.Get(), pfnClassHandler);
  return pArgs->IsHandled();
}

BOOL CKTPMarkupContext::HandleSetCursor() {
  if (m_pHoveredElement == nullptr) return FALSE;
  CHeld<CChain> pChain(NewChain(m_pHoveredElement));
  CHeld<CKTPMarkupQueryCursorEventArgs> pArgs(new CKTPMarkupQueryCursorEventArgs);
  pArgs->SetSource(m_pHoveredElement);
  // The first member that answers decides; one that answers with no
  // cursor ("None") leaves the cursor to the host.
  if (!OfferToChain(*pChain, pArgs.Get(), &CKTPMarkupInputElement::OnQueryCursor)) return FALSE;
  if (pArgs->m_hCursor == nullptr) return FALSE;
  ::SetCursor(pArgs->m_hCursor);
  return TRUE;
}

// ---- tooltips -----------------------------------------------------------------------

INT_PTR CKTPMarkupContext::OnToolHitTest(TOOLINFOW* pInfo) {
  if (m_pHoveredElement == nullptr) return -1;
  CHeld<CChain> pChain(NewChain(m_pHoveredElement));
  const CKTPMarkupType* pStringType = CKTPMarkupString::GetClassType();
  for (int i = 0; i < pChain->GetCount(); ++i) {
    CKTPMarkupInputElement* pElement = pChain->GetElement(i);
    // Only a plain string is a tip; an element given as ToolTip is not
    // shown, and the tip of an element further out applies.
    const CKTPMarkupObject* pToolTip = pElement->GetToolTip();
    if (pToolTip == nullptr || pToolTip->GetType() != pStringType) continue;
    const auto* pText = static_cast<const CKTPMarkupString*>(pToolTip);
    const UINT_PTR nTool = reinterpret_cast<UINT_PTR>(pElement);
    if (pInfo) {
      const CRect rc(GetClientBoundingRect(pElement));
      CKTPToolTipContext::FillInToolInfo(pInfo, m_hWnd, rc, nTool, CString(pText->GetBuffer(), pText->GetLength()));
    }
    return static_cast<INT_PTR>(nTool);
  }
  return -1;
}

CKTPMarkupContext::CTooltipContext* CKTPMarkupContext::GetToolTipContext() {
  if (m_pToolTipContext) return m_pToolTipContext;
  // The controller takes its fonts from the toolkit's services, which
  // exist only while the toolkit runs.
  const CKTPApplication* pApplication = CKTPApplication::GetIfAlive();
  if (pApplication == nullptr || !pApplication->IsStarted()) return nullptr;
  m_pToolTipContext = new CTooltipContext(this);
  m_pToolTipContext->SetStyle(CKTPToolTipContext::ktpToolTipMarkup);
  return m_pToolTipContext;
}

CKTPMarkupContext::CTooltipContext::CTooltipContext(CKTPMarkupContext* pOwner) : m_pOwner(pOwner) {}

INT_PTR CKTPMarkupContext::CTooltipContext::OnToolHitTest(CWnd*, CPoint, TOOLINFOW* pInfo) {
  if (m_pOwner == nullptr) return -1;
  // Asked from the controller's own relay and timers: nothing may leave.
  try {
    return m_pOwner->OnToolHitTest(pInfo);
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
  return -1;
}

// ---- the context's life -------------------------------------------------------------

void CKTPMarkupContext::ReleaseInputRouting() {
  if (m_pKeyboardNavigation) m_pKeyboardNavigation->Release();
  m_pKeyboardNavigation = nullptr;
  if (m_pToolTipContext) {
    m_pToolTipContext->Detach();
    m_pToolTipContext->InternalRelease();
  }
  m_pToolTipContext = nullptr;
}
