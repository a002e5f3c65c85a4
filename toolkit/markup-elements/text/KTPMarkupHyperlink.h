#pragma once
// CKTPMarkupHyperlink ("Hyperlink"): a span that is clicked. Its type's
// default style makes it blue and underlined with the hand cursor, and red
// while the mouse is over it; a Foreground written on the hyperlink wins.
//
// A left press over the hyperlink (over any of its runs) marks it pressed;
// a left release over it while pressed raises Click. Only a release over
// the hyperlink clears the mark, so a press, a move off, a release
// elsewhere and a later release over the hyperlink still click. The mouse
// is not captured.
//
// "Click" is one bubbling event object, registered here until the button
// base takes it over as its owner; whichever class registers it, a
// hyperlink's Click and a button's are the same event and one handler
// serves both. Scripts see "ClickEvent" (800, read-only).

#include "toolkit/markup-elements/text/KTPMarkupSpan.h"

class CKTPMarkupHyperlink : public CKTPMarkupSpan {
  DECLARE_MARKUPCLASS(CKTPMarkupHyperlink)

 public:
  CKTPMarkupHyperlink() = default;

  // ---- operations of the bases ----
  void OnMouseLeftButtonUp(CKTPMarkupMouseButtonEventArgs* pArgs) override;
  void OnMouseLeftButtonDown(CKTPMarkupMouseButtonEventArgs* pArgs) override;

  // ---- operations of the hyperlink ----
  // Raises Click with the hyperlink as source.
  virtual void OnClick();

  BOOL IsPressed() const { return m_bPressed; }

  // The Click event. A class that registers it first (the button base)
  // hands it over with SetClickEvent before the hyperlink's static
  // initialisation runs; otherwise the hyperlink registers it.
  static CKTPMarkupRoutedEvent* GetClickEvent() { return m_pClickEvent; }
  static void SetClickEvent(CKTPMarkupRoutedEvent* pEvent) { m_pClickEvent = pEvent; }

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  LPDISPATCH GetClickEventForDispatch();

  static CKTPMarkupRoutedEvent* m_pClickEvent;
  BOOL m_bPressed = FALSE;
};
