#pragma once
// The calling thread's mouse and keyboard managers, each made by the first
// request from a thread and held in a per-thread slot that frees it (and
// removes its hooks) when the thread ends or the process exits.
//
// While bars are tracked (open menus and popups, a bar in keyboard mode) the
// mouse manager's thread mouse hook ends tracking of every bar when the user
// presses a button outside them (the click still reaches its target), and
// hands mouse moves outside to the tracked bars. The keyboard manager, while
// it has clients (tracking bars), offers every key-down of the thread to them
// newest first and swallows it unless a client answers 2; Alt pressed alone
// ends tracking and is swallowed, and the application losing activation ends
// tracking too.
//
// Ending tracking tells each tracked bar once (OnTrackLost, holding a
// reference) and then drops whatever is still listed: a bar that stays
// tracked cannot keep the thread in a loop.
//
// Each bar's mouse-lock count (positive: the bar ignores the mouse) is kept
// here with the bar's tracked entry; it is 0 for a bar that is not tracked.
// The capture count (modal mouse operations in progress: an edit with the
// focus, a resize drag, an open combo list) keeps button releases outside
// and Alt from ending tracking. UI thread only; nothing here takes a lock.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/commandbars/input/KTPHookManager.h"

class CKTPCommandBar;

class CKTPMouseManager {
 public:
  CKTPMouseManager();
  virtual ~CKTPMouseManager();
  CKTPMouseManager(const CKTPMouseManager&) = delete;
  CKTPMouseManager& operator=(const CKTPMouseManager&) = delete;

  // --- Tracked bars, in the order they began tracking. ---
  void AddTrackedBar(CKTPCommandBar* pBar);
  void RemoveTrackedBar(CKTPCommandBar* pBar);
  // Ends tracking of every tracked bar.
  void SendTrackLost();
  // When the first tracked bar is mouse-locked: ends tracking of every
  // tracked bar that is not.
  void SendTrackLostToUnlocked();
  BOOL IsTrackedBar(const CKTPCommandBar* pBar) const;
  int GetTrackedCount() const { return static_cast<int>(m_arrTracking.GetSize()); }
  CKTPCommandBar* GetTrackedBar(int nIndex) const;
  // The older names of the two above, kept for callers written before.
  void AddTrackingBar(CKTPCommandBar* pBar) { AddTrackedBar(pBar); }
  void RemoveTrackingBar(CKTPCommandBar* pBar) { RemoveTrackedBar(pBar); }

  // --- Mouse locks of tracked bars. ---
  // FALSE when no bar is tracked; otherwise TRUE for NULL, a locked bar or
  // one not tracked.
  BOOL IsMouseLocked(const CKTPCommandBar* pBar) const;
  // Adds 1 (bLock) or -1 to the lock count of every tracked bar.
  void LockMouseMove(BOOL bLock);
  int GetMouseLockCount(const CKTPCommandBar* pBar) const;

  // --- Capture count. ---
  void AddCapture() { ++m_nCaptureCount; }
  void RemoveCapture() { --m_nCaptureCount; }
  int GetCaptureCount() const { return m_nCaptureCount; }
  BOOL IsCaptureActive() const { return m_nCaptureCount > 0; }

  // The last bar that made a control hot; the bar clears it when it goes.
  CKTPCommandBar* GetSelected() const { return m_pSelected; }
  void SetSelected(CKTPCommandBar* pSelected) { m_pSelected = pSelected; }

  // --- Windows in which clicks do not end tracking (an auto-complete list). ---
  void AddTrustedWindow(HWND hWnd) { m_arrTrusted.Add(hWnd); }
  void RemoveTrustedWindow(HWND hWnd);

  // Whether a button-down message falls outside every tracked bar (modal
  // loops leave their mode then).
  BOOL PreviewButtonDown(CKTPCommandBar* pBar, const MSG* pMsg);

  // Emulated mouse leave: WM_MOUSELEAVE is posted to the window once the
  // cursor has left it (50 ms ticks of timer 113341 on the window), or sent
  // to the previous window when another one starts.
  void TrackMouseLeave(HWND hWnd);
  HWND GetMouseLeaveWindow() const { return m_hwndMouseLeave; }
  static BOOL IsTopParentActive(HWND hWnd);
  // Makes the window under the cursor see a fresh mouse move.
  static void RefreshCursor();

  BOOL IsExpandedMenus() const { return m_bExpandedMenus; }
  void SetExpandedMenus(BOOL bExpanded) { m_bExpandedMenus = bExpanded; }
  void SetIgnoreNextButtonUp(BOOL bIgnore = TRUE) { m_bIgnoreNextButtonUp = bIgnore; }
  BOOL IsIgnoreNextButtonUp() const { return m_bIgnoreNextButtonUp; }
  void SetFilterRepeatedMoves(BOOL bFilter) { m_bFilterRepeatedMoves = bFilter; }

  // The hook's work for one event, apart from the hook for tests: answers
  // TRUE when the event is swallowed.
  BOOL OnMouseEvent(UINT nMessage, POINT ptScreen);

 private:
  struct CTracked {
    CKTPCommandBar* pBar;
    int nLock;
  };
  using CTrackArray = CArray<CTracked, const CTracked&>;
  using CTrustedArray = CArray<HWND, HWND>;

  INT_PTR FindTracked(const CKTPCommandBar* pBar) const;
  // -1 outside every tracked bar; otherwise the index of the bar holding
  // the point (bars asked from the last).
  INT_PTR FindBarAt(POINT ptScreen, HWND hwndUnder) const;
  BOOL IsInTrustedWindow(POINT ptScreen) const;
  void ProcessMouse(UINT nMessage, POINT ptScreen);
  void EndTracking(const CKTPCommandBar* const* ppBars, INT_PTR nCount);
  static void PutCursorBack();
  static void CALLBACK OnMouseLeaveTimer(HWND hWnd, UINT nMessage, UINT_PTR nId, DWORD dwTime);
  static LRESULT CALLBACK MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam);

  int m_nCaptureCount = 0;
  CTrackArray m_arrTracking;
  HHOOK m_hHookMouse = nullptr;
  CKTPCommandBar* m_pSelected = nullptr;
  HWND m_hwndMouseLeave = nullptr;
  BOOL m_bExpandedMenus = FALSE;
  CTrustedArray m_arrTrusted;
  BOOL m_bIgnoreNextButtonUp = FALSE;
  BOOL m_bFilterRepeatedMoves = FALSE;
  POINT m_ptLast{-1, -1};
};

class CKTPKeyboardManager {
 public:
  CKTPKeyboardManager() = default;
  virtual ~CKTPKeyboardManager();
  CKTPKeyboardManager(const CKTPKeyboardManager&) = delete;
  CKTPKeyboardManager& operator=(const CKTPKeyboardManager&) = delete;

  // The first client installs the thread's keyboard and call-procedure
  // hooks; the last one leaving removes them.
  void HookKeyboard(CKTPHookManagerHookAble* pHook);
  void UnhookKeyboard(CKTPHookManagerHookAble* pHook);
  BOOL IsKeyboardHooked() const { return m_hHookKeyboard != nullptr; }
  int GetClientCount() const { return static_cast<int>(m_lstKeyboardHooks.GetCount()); }

  // The hook's work for one key event, apart from the hook for tests:
  // answers TRUE when the key is swallowed.
  BOOL OnKeyEvent(WPARAM wParam, LPARAM lParam);

  int m_nCounter = 0;
  // While positive, Alt does not end tracking.
  int m_nAltLock = 0;

 private:
  static LRESULT CALLBACK KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK CallWndProcHookProc(int nCode, WPARAM wParam, LPARAM lParam);

  HHOOK m_hHookKeyboard = nullptr;
  HHOOK m_hHookCallWndProc = nullptr;
  CList<CKTPHookManagerHookAble*, CKTPHookManagerHookAble*> m_lstKeyboardHooks{10};
};

CKTPMouseManager* KTPMouseManager();
// Whether the message presses a mouse button, in the client or the frame.
BOOL KTPIsButtonDownMessage(UINT nMessage);
CKTPKeyboardManager* KTPKeyboardManager();

// --- Characters against keys, for accelerators. ---

// The virtual key that types the character in the first installed keyboard
// layout that has one, as an upper-case character; 0 when none does.
WCHAR KTPVkKeyScan(WCHAR ch);
// Whether the key types the character (numeric-pad digits, the key's own
// letter, or any installed layout, with and without Shift).
BOOL KTPCompareCharKey(WCHAR ch, UINT nVirtKey);
// The index of the first '&' that marks an accelerator ("&&" is a plain
// ampersand); -1 when there is none.
int KTPFindAccelPos(LPCWSTR lpszCaption);

// The keyboard-layout functions the two above use, replaceable by tests
// (one layout is all some systems have). NULL restores the system's.
struct KTPKeyboardLayoutFunctions {
  int(WINAPI* pfnGetKeyboardLayoutList)(int nBuff, HKL* lpList);
  SHORT(WINAPI* pfnVkKeyScanExW)(WCHAR ch, HKL dwhkl);
  int(WINAPI* pfnToUnicodeEx)(UINT wVirtKey, UINT wScanCode, const BYTE* lpKeyState, LPWSTR pwszBuff, int cchBuff,
                              UINT wFlags, HKL dwhkl);
  UINT(WINAPI* pfnMapVirtualKeyW)(UINT uCode, UINT uMapType);
  BOOL(WINAPI* pfnGetKeyboardState)(PBYTE lpKeyState);
};
void KTPSetKeyboardLayoutFunctions(const KTPKeyboardLayoutFunctions* pFunctions);
