/*
 * Reserves layout space for a native window and keeps the window placed over it. Attaching stores
 * the handle with a snapshot of its size and requests a new layout; measuring returns that
 * snapshot, and rendering places the window from the element's rectangle. Script assignments are
 * checked first, then take the same attach path.
 */
#include "toolkit/markup-elements/windows/KTPMarkupWindowContainer.h"

#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"

IMPLEMENT_MARKUPCLASS(L"WindowContainer", CKTPMarkupWindowContainer, CKTPMarkupFrameworkElement)

BEGIN_DISPATCH_MAP(CKTPMarkupWindowContainer, CKTPMarkupFrameworkElement)
  DISP_PROPERTY_EX_ID(CKTPMarkupWindowContainer, "Child", 500, GetChildForDispatch, SetChildForDispatch, VT_I4)
END_DISPATCH_MAP()

namespace {
// SWP_NOZORDER makes the null insert-after argument ignored, so stacking is unchanged;
// SWP_NOACTIVATE leaves activation where it was.
constexpr UINT kShowFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER;
// SWP_NOSIZE and SWP_NOMOVE make the zero coordinates passed when hiding meaningless, so the
// window keeps its last rectangle.
constexpr UINT kHideFlags =
    SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW | SWP_NOOWNERZORDER;
}  // namespace

void CKTPMarkupWindowContainer::RegisterProperties() {}

void CKTPMarkupWindowContainer::SetChildWindow(HWND hWnd) {
  m_hwndChild = hWnd;
  RECT rc = {};
  // The rectangle is in screen coordinates, so only differences are used: left 100 and right 420
  // give a width of 320. A null or dead handle gives a zero size.
  if (hWnd && ::GetWindowRect(hWnd, &rc))
    m_szWindow = SIZE{rc.right - rc.left, rc.bottom - rc.top};
  else
    m_szWindow = SIZE{};
  InvalidateMeasure();
  // A new window of the same size must still be placed, which happens in OnRender.
  InvalidateVisual();
}

SIZE CKTPMarkupWindowContainer::MeasureOverride(CKTPMarkupDrawingContext*, int, int) { return m_szWindow; }

void CKTPMarkupWindowContainer::OnRender(CKTPMarkupDrawingContext* pDC) {
  if (!m_hwndChild) return;
  if (!::IsWindow(m_hwndChild)) {
    // Destroyed by its owner: the handle may come back as another window.
    m_hwndChild = nullptr;
    return;
  }
  CKTPMarkupContext* pContext = GetMarkupContext();
  if (!pContext) return;
  const RECT rc = pContext->GetClientBoundingRect(this);
  const int cx = rc.right - rc.left;
  const int cy = rc.bottom - rc.top;
  if (HDWP hDWP = pDC->GetDeferWindowPos()) {
    // DeferWindowPos may return a different handle, so the result must replace the one held by the
    // context.
    pDC->SetDeferWindowPos(::DeferWindowPos(hDWP, m_hwndChild, nullptr, rc.left, rc.top, cx, cy, kShowFlags));
    return;
  }
  ::SetWindowPos(m_hwndChild, nullptr, rc.left, rc.top, cx, cy, kShowFlags);
}

void CKTPMarkupWindowContainer::OnRenderHidden(CKTPMarkupDrawingContext* pDC) {
  CKTPMarkupFrameworkElement::OnRenderHidden(pDC);
  if (m_hwndChild && ::IsWindow(m_hwndChild)) ::SetWindowPos(m_hwndChild, nullptr, 0, 0, 0, 0, kHideFlags);
}

// ---- automation ------------------------------------------------------------------------

BOOL CKTPMarkupWindowContainer::MayScriptAttach(HWND hWnd) const {
  if (!hWnd || !::IsWindow(hWnd)) return FALSE;
  // A script names a window by a number it may have made up: only a window
  // the markup's own thread runs may be moved, shown and hidden by it.
  if (::GetWindowThreadProcessId(hWnd, nullptr) != ::GetCurrentThreadId()) return FALSE;
  CKTPMarkupContext* pContext = GetMarkupContext();
  HWND hwndHost = pContext ? pContext->GetHostWindow() : nullptr;
  // The window the markup is drawn in would be moved into itself.
  if (hwndHost && (hWnd == hwndHost || ::IsChild(hWnd, hwndHost))) return FALSE;
  return TRUE;
}

// Window handles have 32 significant bits even in 64-bit processes, so the number converts back
// without loss.
long CKTPMarkupWindowContainer::GetChildForDispatch() { return ::HandleToLong(m_hwndChild); }

void CKTPMarkupWindowContainer::SetChildForDispatch(long nHandle) {
  HWND hWnd = static_cast<HWND>(::LongToHandle(nHandle));
  SetChildWindow(MayScriptAttach(hWnd) ? hWnd : nullptr);
}
