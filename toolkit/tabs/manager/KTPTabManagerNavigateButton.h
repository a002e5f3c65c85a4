#pragma once
// The small window-less buttons of a tab row: the left and right scroll
// arrows and the close button at the end of the header, and the close button
// a tab may carry. A button is owned by a tab manager (its header buttons) or
// by one of its tabs (CKTPTabManagerNavigateButtons, which deletes them); it
// is placed by the paint manager's layout, drawn by the colour set and driven
// by a press loop with auto-repeat. UI thread only.

#include <windows.h>

#include "platform/platform.h"

class CKTPTabManager;
class CKTPTabManagerItem;

// The clock and the wait of a held button's auto-repeat. The press loop
// sleeps in the message wait and is woken by a timer (Start) at the repeat
// cadence, so a held arrow leaves the thread idle between steps. Tests
// install their own (KTPSetTabRepeatTimer) to drive the steps by hand.
class CKTPTabRepeatTimer {
 public:
  virtual ~CKTPTabRepeatTimer() = default;
  // Milliseconds, wrapping like GetTickCount.
  virtual DWORD GetTime() { return ::GetTickCount(); }
  // Asks for WM_TIMER messages to hWnd every nElapse ms; returns the timer id
  // the messages carry (0: none could be made).
  virtual UINT_PTR Start(HWND hWnd, UINT_PTR nId, UINT nElapse) { return ::SetTimer(hWnd, nId, nElapse, nullptr); }
  virtual void Stop(HWND hWnd, UINT_PTR nId) { ::KillTimer(hWnd, nId); }
};

// Installs the repeat timer the press loops use (null: the system's own);
// returns the one installed before. UI thread only.
CKTPTabRepeatTimer* KTPSetTabRepeatTimer(CKTPTabRepeatTimer* pTimer);
// The repeat timer in use.
CKTPTabRepeatTimer* KTPGetTabRepeatTimer();

// When a held button's next auto-repeat step is due: the first after more
// than one interval from the press, then one per interval on average,
// however the wake-ups fall (at most one step per call).
class CKTPTabRepeatCadence {
 public:
  explicit CKTPTabRepeatCadence(DWORD dwStart, UINT nInterval = 20) : m_dwLast(dwStart), m_nInterval(nInterval) {}
  // Whether a step is due at dwNow (the repeat timer's clock); when it is,
  // the step counts as taken.
  BOOL IsDue(DWORD dwNow);

 private:
  DWORD m_dwLast;  // when the last step was due (the press at first)
  UINT m_nInterval;
};

// Ids of the navigate buttons.
enum KTPTabNavigateButtonId {
  ktpTabNavigateButtonLeft = 0,
  ktpTabNavigateButtonRight = 1,
  ktpTabNavigateButtonClose = 2,
};

// Visibility modes of a navigate button (and the tab manager's tab close mode).
enum KTPTabNavigateButtonFlags {
  ktpTabNavigateButtonNone = 0,
  ktpTabNavigateButtonAutomatic = 1,
  ktpTabNavigateButtonAlways = 2,
};

class CKTPTabManagerNavigateButton {
 public:
  CKTPTabManagerNavigateButton(CKTPTabManager* pManager, int nId, int nFlags);
  // Clears the tab manager's hot-button pointer when it points here.
  virtual ~CKTPTabManagerNavigateButton();
  CKTPTabManagerNavigateButton(const CKTPTabManagerNavigateButton&) = delete;
  CKTPTabManagerNavigateButton& operator=(const CKTPTabManagerNavigateButton&) = delete;

  // Takes the button's room from a length the size-to-fit layout shares out.
  virtual void AdjustWidth(int& nWidth);
  virtual CSize GetSize() const;
  // The press loop: auto-repeat while held, the click on a release inside.
  virtual void PerformClick(HWND hWnd, CPoint pt);
  // Places the button at the far end of rcHeader and shortens rcHeader.
  virtual void Reposition(CRect& rcHeader);
  // Draws the glyph in the colour (-1: the DC's text colour).
  virtual void DrawEntry(CDC* pDC, CRect rc, COLORREF clr, BOOL bEnabled) = 0;
  // One auto-repeat step (bTick TRUE) or the click (bTick FALSE).
  virtual void OnExecute(BOOL bTick);

  // Nothing for an empty rectangle; otherwise the paint manager draws it.
  void Draw(CDC* pDC);

  void SetRect(int left, int top, int right, int bottom) { m_rc.SetRect(left, top, right, bottom); }
  void SetRect(const RECT& rc) { m_rc = rc; }
  CRect GetRect() const { return m_rc; }
  int GetID() const { return m_nId; }
  int GetFlags() const { return m_nFlags; }
  void SetFlags(int nFlags) { m_nFlags = nFlags; }
  CKTPTabManager* GetTabManager() const { return m_pManager; }
  CKTPTabManagerItem* GetItem() const { return m_pItem; }
  void SetItem(CKTPTabManagerItem* pItem) { m_pItem = pItem; }
  const CString& GetTooltip() const { return m_strToolTip; }
  void SetTooltip(const CString& str) { m_strToolTip = str; }

  BOOL IsEnabled() const { return m_bEnabled; }
  void SetEnabled(BOOL bEnabled) { m_bEnabled = bEnabled; }
  BOOL IsPressed() const { return m_bPressed; }
  BOOL IsVisible() const { return !m_rc.IsRectEmpty(); }
  // This is the tab manager's hot button.
  BOOL IsHighlighted() const;
  BOOL IsTabManagerActive() const;
  // The button's tab is the highlighted (selected) tab.
  BOOL IsItemHighlighted() const;
  BOOL IsItemSelected() const;
  // The button belongs to no tab.
  BOOL IsHeaderButton() const { return m_pItem == nullptr; }

 protected:
  // The base placement of Reposition (close buttons).
  void RepositionBase(CRect& rcHeader);
  // The glyph box of DrawEntry: 16 x 16 scaled, centred in rc.
  static CRect GlyphBox(const CRect& rc);
  // Stores the pressed state for the point and redraws when it changed.
  void UpdatePressed(CPoint pt);

  // The interval of the auto-repeat, and the id of its timer.
  static constexpr UINT kRepeatInterval = 20;
  static constexpr UINT_PTR kRepeatTimerId = 0x4B54;

  int m_nId;
  int m_nFlags;
  CKTPTabManager* m_pManager;
  CRect m_rc;
  BOOL m_bEnabled = TRUE;
  BOOL m_bPressed = FALSE;
  CString m_strToolTip;
  CKTPTabManagerItem* m_pItem = nullptr;
};

// The owning list of navigate buttons.
class CKTPTabManagerNavigateButtons {
 public:
  CKTPTabManagerNavigateButtons() = default;
  ~CKTPTabManagerNavigateButtons() { RemoveAll(); }
  CKTPTabManagerNavigateButtons(const CKTPTabManagerNavigateButtons&) = delete;
  CKTPTabManagerNavigateButtons& operator=(const CKTPTabManagerNavigateButtons&) = delete;

  // Takes ownership.
  void Add(CKTPTabManagerNavigateButton* pButton);
  // Deletes every button and empties the list.
  void RemoveAll();
  int GetSize() const { return static_cast<int>(m_arr.GetSize()); }
  CKTPTabManagerNavigateButton* GetAt(int nIndex) const {
    return nIndex >= 0 && nIndex < GetSize() ? m_arr[nIndex] : nullptr;
  }
  CKTPTabManagerNavigateButton* operator[](int nIndex) const { return GetAt(nIndex); }

 private:
  CArray<CKTPTabManagerNavigateButton*, CKTPTabManagerNavigateButton*> m_arr;
};
