#pragma once
// CKTPMarkupButtonBase: a content control that turns a left press and a
// left release over it into the bubbling "Click" event (no tag of its own;
// the push button, the toggle button and its check box and radio button
// derive from it).
//
// A press on the enabled button marks it pressed, sets "IsPressed" and
// captures the mouse. While the pressed mouse is outside, "IsPressed" reads
// FALSE again (and "IsMouseOver" stays TRUE, as the button holds the
// capture); a release over the button clicks it, a release outside or a
// lost capture does not. A press on a disabled button is marked handled
// and changes nothing.
//
// "Click" is one event object shared with the hyperlink: whichever of the
// two classes registers first owns it and the other joins as an owner, so
// one handler on a common parent hears both.
//
// Click handlers may release the tree the button is in: the button keeps
// itself alive until its release handler is done.
//
// Each button keeps its own theme wrapper ("BUTTON", no window), opened
// again at every measure. Scripts see "IsPressed" (700, writes ignored),
// "ClickEvent" (701, read-only) and "Click" (1701, a script function as the
// handler; empty removes it).

#include <memory>

#include "toolkit/markup-elements/controls/KTPMarkupContentControl.h"

class CKTPWinThemeWrapper;

// Called with every button's theme wrapper once the button made it, on the
// button's thread. Tests route the wrapper's calls elsewhere through it (a
// machine without a visual style, or a record of the states drawn); NULL,
// the default, leaves the wrapper as made.
using PFNKTPMARKUPBUTTONTHEMESETUP = void (*)(CKTPWinThemeWrapper* pTheme);

class CKTPMarkupButtonBase : public CKTPMarkupContentControl {
  DECLARE_MARKUPCLASS(CKTPMarkupButtonBase)

 public:
  // Focusable, with a theme wrapper of its own.
  CKTPMarkupButtonBase();
  // Closes the theme and drops the script's Click handler.
  ~CKTPMarkupButtonBase() override;

  // ---- the class handlers of the input routing ----
  void OnMouseLeave(CKTPMarkupMouseEventArgs* pArgs) override;
  void OnMouseEnter(CKTPMarkupMouseEventArgs* pArgs) override;
  void OnMouseLeftButtonUp(CKTPMarkupMouseButtonEventArgs* pArgs) override;
  void OnMouseLeftButtonDown(CKTPMarkupMouseButtonEventArgs* pArgs) override;
  void OnLostMouseCapture(CKTPMarkupMouseEventArgs* pArgs) override;

  // ---- operations of the button ----
  // Raises Click with the button as source.
  virtual void OnClick();

  // The "IsPressed" value: FALSE while the pressed mouse is outside.
  BOOL IsPressed() const;
  // Between a press on the enabled button and its release or capture loss.
  BOOL IsButtonDown() const { return m_bPressed; }
  CKTPWinThemeWrapper* GetTheme() const { return m_pTheme.get(); }

  static void SetThemeSetup(PFNKTPMARKUPBUTTONTHEMESETUP pfnSetup);

  static CKTPMarkupDependencyProperty* m_pIsPressedProperty;
  static CKTPMarkupRoutedEvent* m_pClickEvent;

  // ---- what the derived buttons share ----
  // Fixed pixel sizes at the markup context's DPI (as given without one).
  int ScaleX(int n) const;
  int ScaleY(int n) const;
  // The content's available size and the control's desired size around a
  // frame of the padding and fixed extras; sums taken in 64 bits, saturated.
  // The content is measured when there is one.
  SIZE MeasureAroundContent(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable, int cxExtra,
                            int cyExtra, int cyMin);
  // The content, when it is an element the button adopted, else NULL.
  CKTPMarkupUIElement* GetContentElement() const;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  // Ends the pressed state; outside the button, also the mouse-over one.
  void EndPress();

  BOOL GetIsPressedForDispatch() { return IsPressed(); }
  void SetIsPressedForDispatch(BOOL) {}
  LPDISPATCH GetClickEventForDispatch();
  VARIANT GetClickHandler() { return GetDispatchHandler(m_pClickDelegate); }
  void SetClickHandler(const VARIANT& v) { SetDispatchHandler(m_pClickEvent, m_pClickDelegate, v); }

  BOOL m_bPressed = FALSE;
  BOOL m_bMouseOver = FALSE;
  std::unique_ptr<CKTPWinThemeWrapper> m_pTheme;
  // The script's handler (one reference; the handler list holds another).
  CKTPMarkupDelegate* m_pClickDelegate = nullptr;
};
