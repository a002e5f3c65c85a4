#pragma once
// CKTPMarkupWindowContainer ("WindowContainer"): a place in the layout for
// a real child window of the host program. It measures to the window's
// size as it was when attached, whatever space it is offered; rendering
// moves and sizes the window onto the element's area in the host window
// and shows it (through the drawing context's deferred positioning when
// the host gave one), and rendering it hidden, collapsed or clipped away
// hides it. The container never destroys the window.
//
// The host program attaches the window with SetChildWindow. Scripts see
// "Child" (500, the handle as a number): a script may only attach a window
// of the thread the markup runs on, and not the host window or one of its
// ancestors; any other handle leaves the container empty. A handle that
// stopped being a window is forgotten at the next render.

#include "toolkit/markup/elements/KTPMarkupFrameworkElement.h"

class CKTPMarkupWindowContainer : public CKTPMarkupFrameworkElement {
  DECLARE_MARKUPCLASS(CKTPMarkupWindowContainer)

 public:
  CKTPMarkupWindowContainer() = default;

  // ---- operations of the bases ----
  // The window's size when attached.
  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  void OnRender(CKTPMarkupDrawingContext* pDC) override;
  void OnRenderHidden(CKTPMarkupDrawingContext* pDC) override;

  // Attaches the window (not owned; NULL detaches) and takes its current
  // size; the container is measured and drawn again.
  void SetChildWindow(HWND hWnd);
  HWND GetChildWindow() const { return m_hwndChild; }
  SIZE GetWindowSize() const { return m_szWindow; }

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  long GetChildForDispatch();
  void SetChildForDispatch(long nHandle);
  // A live window of the calling thread that is not the host or above it.
  BOOL MayScriptAttach(HWND hWnd) const;

  HWND m_hwndChild = nullptr;
  SIZE m_szWindow = {};
};
