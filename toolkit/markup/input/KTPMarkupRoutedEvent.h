#pragma once
// CKTPMarkupRoutedEvent: a dependency property that names an event (no slot
// in value stores; its markup value is the handler's name). Its metadata's
// flag ktpMarkupInherits means the event bubbles up the logical tree; an
// event without it is direct.
//
// CKTPMarkupRoutedEventArgs: what every routed event carries: the event,
// the object it is raised for and the handled mark. The mouse argument
// classes add what the input routing fills in.

#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"

class CKTPMarkupRoutedEvent : public CKTPMarkupDependencyProperty {
  DECLARE_DYNAMIC(CKTPMarkupRoutedEvent)

 public:
  CKTPMarkupRoutedEvent();

  // Registers the event under (name, owner type); with routing flags (1:
  // bubbles) it gets metadata carrying them. The registry keeps it until
  // the toolkit's shutdown.
  static CKTPMarkupRoutedEvent* RegisterRoutedEvent(LPCWSTR lpszName, int nRoutingFlags, CKTPMarkupType* pOwnerType);

  BOOL IsEvent() const override { return TRUE; }
  BOOL IsBubbling() const { return (GetFlags() & ktpMarkupInherits) != 0; }

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  BSTR GetNameForDispatch();
};

class CKTPMarkupRoutedEventArgs : public CKTPMarkupObject {
  DECLARE_DYNAMIC(CKTPMarkupRoutedEventArgs)

 public:
  // Neither the event nor the source is counted: the event lives as long
  // as the registry, and whoever raises an event keeps its source alive.
  explicit CKTPMarkupRoutedEventArgs(CKTPMarkupRoutedEvent* pEvent = nullptr, CKTPMarkupObject* pSource = nullptr);

  CKTPMarkupRoutedEvent* GetEvent() const { return m_pEvent; }
  CKTPMarkupObject* GetSource() const { return m_pSource; }
  void SetSource(CKTPMarkupObject* pSource) { m_pSource = pSource; }
  BOOL IsHandled() const { return m_bHandled; }
  // Once handled, an event stays handled.
  void SetHandled(BOOL bHandled) {
    if (bHandled) m_bHandled = TRUE;
  }

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  BOOL GetHandledForDispatch() { return m_bHandled; }
  void SetHandledForDispatch(BOOL bHandled) { SetHandled(bHandled); }
  LPDISPATCH GetEventForDispatch();
  LPDISPATCH GetSourceForDispatch();

  CKTPMarkupRoutedEvent* m_pEvent;
  CKTPMarkupObject* m_pSource;
  BOOL m_bHandled = FALSE;
};

// The arguments of the mouse events, filled in by the input routing.
class CKTPMarkupMouseEventArgs : public CKTPMarkupRoutedEventArgs {
 public:
  explicit CKTPMarkupMouseEventArgs(CKTPMarkupRoutedEvent* pEvent = nullptr) : CKTPMarkupRoutedEventArgs(pEvent) {}

  // The mouse position relative to an element's own origin: m_ptMouse less
  // the visual offset of the element (when it is a visual) and of every
  // visual on its logical parent chain. NULL gives m_ptMouse itself. It
  // reads visual offsets, so it is defined with the visual
  // (toolkit/markup/elements).
  POINT GetPosition(const CKTPMarkupObject* pRelativeTo) const;

  HWND m_hwndHost = nullptr;
  // In the host window's client coordinates.
  POINT m_ptMouse = {};
};

class CKTPMarkupMouseButtonEventArgs : public CKTPMarkupMouseEventArgs {
 public:
  explicit CKTPMarkupMouseButtonEventArgs(CKTPMarkupRoutedEvent* pEvent = nullptr)
      : CKTPMarkupMouseEventArgs(pEvent) {}
};

// Not raised as an event: handed to each element of the hovered chain.
class CKTPMarkupMouseWheelEventArgs : public CKTPMarkupMouseEventArgs {
 public:
  int m_nDelta = 0;
};

// Not raised as an event: handed to each element of the hovered chain
// until one marks it handled; the cursor it chose, NULL at first.
class CKTPMarkupQueryCursorEventArgs : public CKTPMarkupRoutedEventArgs {
 public:
  HCURSOR m_hCursor = nullptr;
};
