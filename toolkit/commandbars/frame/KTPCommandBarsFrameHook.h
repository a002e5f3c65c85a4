#pragma once
// CKTPCommandBarsFrameHook: lets the command bars draw the non-client area
// of their site window (caption, borders, caption buttons) in the current
// theme instead of leaving it to Windows. It is a client of the hook manager
// on the site, so it sees the site's messages before the site's own
// procedure: it sizes the non-client area, sets the window region, answers
// hit-tests of the caption and its buttons, runs the caption buttons, paints
// on activation, and with desktop composition extends the system's frame
// into the client area instead of drawing one. The drawing, border widths
// and region shape come from the frame painter (CKTPFramePaintManager) of
// the current paint manager; a hook without a frame painter draws nothing
// and reserves no room.
//
// One hook belongs to one CKTPCommandBars (CKTPCommandBars::EnableFrameTheme
// makes it). While a hook exists it holds the skin framework's frame
// skinning off (unless the skin's options leave command-bar frames to it),
// and it answers the skin's query that it owns the frame.
//
// Destruction never restores the site (the window may be going);
// EnableFrameTheme(FALSE) and SetCommandBars(NULL) do. UI thread only: the
// site's thread.

#include <windows.h>
#include <shellapi.h>

#include "platform/platform.h"
#include "toolkit/commandbars/input/KTPHookManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/frame/KTPFramePaintManager.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadowManager.h"
#include "toolkit/commandbars/frameshadow/KTPWinEventHook.h"

class CKTPCommandBar;
class CKTPCommandBars;
class CKTPControls;
class CKTPFramePaintManager;
class CKTPFrameShadow;
class CKTPMenuTitleBar;
class CKTPNotifySink;
class CKTPRibbonBar;
class CKTPSkinManager;
class CKTPSystemVersion;

// Timers the hook sets on the site.
constexpr UINT_PTR KTP_FRAMEHOOK_TIMER_HOVER = 44209;    // caption-button hover, 50 ms
constexpr UINT_PTR KTP_FRAMEHOOK_TIMER_RESTYLE = 44241;  // restyle after a reorder, 100 ms
// The id of a frame's status bar.
constexpr UINT KTP_FRAMEHOOK_STATUSBAR_ID = 0xE801;

// What the hook asks the system, so that tests can stand in for it: the
// taskbar's state, the WinEvent functions of the reorder watch (taken when
// a thread's watch is made) and the restyle timer's setting (Windows sets a
// timer only on a window of the calling thread; Wine on any of the
// process). A null entry asks the system. (The composition test goes
// through the paint-manager factory's query, KTPPaintManagerFactory.h.)
struct KTPFrameHookSystem {
  UINT_PTR (*pfnAppBarMessage)(DWORD dwMessage, PAPPBARDATA pData) = nullptr;
  CKTPWinEventHook::PFNSETWINEVENTHOOK pfnSetWinEventHook = nullptr;
  CKTPWinEventHook::PFNUNHOOKWINEVENT pfnUnhookWinEvent = nullptr;
  UINT_PTR(WINAPI* pfnSetTimer)(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) = nullptr;
};
KTPFrameHookSystem& KTPFrameHookSystemCalls();

// The registered "WM_GETFRAMEHOOK": answered by a hooked site with its hook.
UINT KTPGetFrameHookMessage();

class CKTPCommandBarsFrameHook : public CKTPHookManagerHookAble,
                                 public IKTPPaintManagerEvents,
                                 public IKTPFrameShadowManagerEvents {
 public:
  // One caption button: selected while it is the hook's hot button, pressed
  // while hot and held. Its id is the system command, its HelpId the
  // hit-test code it answers.
  class CControlCaptionButton : public CKTPControl {
   public:
    explicit CControlCaptionButton(CKTPCommandBarsFrameHook* pHook) : m_pHook(pHook) {}
    int GetSelected() const override;
    int GetPressed() const override;
    // The owning hook; null once the hook has gone (a press loop may still
    // hold the button then).
    CKTPCommandBarsFrameHook* GetHook() const { return m_pHook; }
    void ForgetHook() { m_pHook = nullptr; }

   private:
    CKTPCommandBarsFrameHook* m_pHook;
  };

  CKTPCommandBarsFrameHook();
  ~CKTPCommandBarsFrameHook() override;

  // --- Virtual operations, in table order (after the hook client's). ---
  int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;
  virtual void OnUpdateMDIChildTheme() {}
  virtual void ReleaseFrameShadow();
  // The hook's own paint manager (one reference); the process-wide one or
  // NULL means "use the process-wide one". Returns AttachFrameShadow.
  virtual BOOL SetPaintManager(CKTPPaintManager* pPaintManager);

  // --- Attaching. ---
  // Attaches to the command bars' site (NULL detaches); only acts when the
  // attached state changes.
  void SetCommandBars(CKTPCommandBars* pCommandBars);
  void Detach();
  BOOL AttachFrameShadow();

  // --- Queries (all tolerate a detached hook). ---
  CKTPPaintManager* GetPaintManager() const;
  CKTPFramePaintManager* GetFramePaintManager() const;
  // Border widths from the frame painter; zero without one.
  CRect GetFrameBorder() const;
  // Top border + the painter's caption height (a ribbon that draws the
  // caption gives its own caption height).
  int GetCaptionHeight() const;
  // Whether the hook draws a caption of its own (a ribbon or menu title
  // bar draws it otherwise).
  BOOL IsCaptionVisible() const;
  BOOL HasStatusBar(int* pnHeight = nullptr) const;
  BOOL IsMDIMaximized() const;
  DWORD GetSiteStyle() const;
  DWORD GetSiteExStyle() const;
  BOOL IsFrameActive() const { return m_bActive; }
  // The enabled caption button at a point in window coordinates, or NULL.
  CKTPControl* FindCaptionButton(int x, int y) const;
  CKTPControl* FindCaptionButton(CPoint pt) const { return FindCaptionButton(pt.x, pt.y); }
  // Lets an attached ribbon draw its share of the frame (frame painters
  // call it while they draw).
  void DrawRibbonFramePart(CDC* pDC);
  // The ribbon draws the caption text itself (frame painters call it from
  // DrawFrame when a ribbon is attached).
  void DrawRibbonCaption(CDC* pDC);

  HWND GetSite() const { return m_hwndSite; }
  CWnd* GetSiteWnd() const { return m_hwndSite ? CWnd::FromHandle(m_hwndSite) : nullptr; }
  CKTPCommandBars* GetCommandBars() const { return m_pCommandBars; }
  CKTPRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
  CKTPMenuTitleBar* GetMenuTitleBar() const { return m_pMenuTitleBar; }
  CKTPControls* GetCaptionButtons() const { return m_pCaptionButtons; }
  CKTPControl* GetHotButton() const { return m_pHotButton; }
  BOOL IsButtonPressed() const { return m_bPressed; }
  BOOL IsAttached() const { return m_bAttached; }
  BOOL IsDwmEnabled() const { return m_bDwmEnabled; }
  BOOL IsGlassOverTopDockBar() const { return m_bGlassOverTopDockBar; }
  // The system version the hook's rules ask (the process-wide one when
  // null); a test sets one to stand for a system it does not run on.
  void SetSystemVersion(CKTPSystemVersion* pVersion) { m_pSystemVersion = pVersion; }
  CKTPFrameShadow* GetFrameShadow() const { return m_pFrameShadow; }
  CSize GetCachedSize() const { return CSize(m_szCached.cx, m_szCached.cy); }
  // The site's drag icon as the painters found it, kept while the site's
  // icons stay, whatever look is current.
  CKTPFrameDragIconCache& GetDragIconCache() { return m_dragIcon; }
  // Whether this hook took the skin framework's frame skinning.
  BOOL HoldsFrameSkinning() const { return m_pLockedSkinManager != nullptr; }

  // --- Operations. ---
  void RecalcFrameLayout();
  void DelayRecalcFrameLayout();
  void RedrawFrame();
  void RefreshFrameStyle();
  void UpdateCaptionButtons();
  void UpdateFrameRegion(int cx, int cy, BOOL bForce);
  void UpdateFrameRegion();
  HRESULT UpdateDwmFrame();

  // --- Observers. ---
  void OnPaintManagerDestroyed(CKTPPaintManager* pPaintManager) override;
  virtual void OnFrameShadowRemoved(HWND hWnd, CKTPFrameShadow* pShadow);
  // The frame shadow manager removed a shadow: OnFrameShadowRemoved.
  void OnFrameShadowDestroyed(CKTPFrameShadowManager* pManager, HWND hFrame, CKTPFrameShadow* pShadow) override;
  void OnResourceImagesChanged(DWORD dwCode, WPARAM wParam, LPARAM lParam);

  // The composition test: frames may use composition, the site is not a
  // child window and the system composes.
  BOOL IsCompositionTest() const;
  // Runs the composition test again; when its answer changed: stored, the
  // region dropped, the drawn frame's style restored when no longer
  // composited and a frame change forced. TRUE when it changed. Asked when
  // the system's composition changes and when the look changes (the theme
  // factory writes whether looks may use composition).
  BOOL UpdateComposition();

 protected:
  // The window procedure's steps (KTPCommandBarsFrameHookProc.cpp).
  BOOL OnNcCalcSize(WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnNcActivate(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  // The caption-button press loop; TRUE when the button's command was sent.
  BOOL TrackCaptionButton(CKTPControl* pButton);
  void AddCaptionButton(int nId, int nHitCode);
  // The reorder watch of the hook's thread, joined while the hook has a
  // site: each UI thread with hooked frames sets a WinEvent hook of its own
  // (its callback runs on that thread, the only one that may set a timer on
  // its windows); the last hook of the thread to leave takes it down.
  void UpdateWinEventHook();
  // After a reorder: the restyle timer, when the frame is drawn and its
  // style carries bits the hook takes off for drawing.
  void ScheduleRestyle();
  static void CALLBACK WinEventProc(HWINEVENTHOOK hHook, DWORD dwEvent, HWND hWnd, LONG idObject, LONG idChild,
                                    DWORD dwEventThread, DWORD dwmsEventTime);
  void ReleaseOwnPaintManager();
  // Has the bars and dock bars repaint when the look draws their faces by
  // the frame's activity.
  void RedrawBarsForActivity();
  int GetDwmTopMargin() const;

  int m_nStyleChangeGuard = 0;
  HWND m_hwndSite = nullptr;
  CKTPRibbonBar* m_pRibbonBar = nullptr;
  CKTPMenuTitleBar* m_pMenuTitleBar = nullptr;
  // The same two bars as command bars (their windows, visibility, position).
  CKTPCommandBar* m_pRibbonCommandBar = nullptr;
  CKTPCommandBar* m_pTitleCommandBar = nullptr;
  CKTPCommandBars* m_pCommandBars = nullptr;
  CKTPPaintManager* m_pPaintManager = nullptr;
  BOOL m_bUseGlobalPaintManager = FALSE;
  BOOL m_bActive = TRUE;
  SIZE m_szCached{0, 0};
  CKTPFrameDragIconCache m_dragIcon;
  BOOL m_bRecalcPending = FALSE;
  CKTPControls* m_pCaptionButtons = nullptr;
  CKTPControl* m_pHotButton = nullptr;
  BOOL m_bPressed = FALSE;
  BOOL m_bAttached = FALSE;
  BOOL m_bRegionGuard = FALSE;
  BOOL m_bDwmEnabled = FALSE;
  BOOL m_bDestroyed = FALSE;
  BOOL m_bGlassOverTopDockBar = FALSE;
  CKTPFrameShadow* m_pFrameShadow = nullptr;
  BOOL m_bShadowObserver = FALSE;
  UINT m_nMsgUpdateSkinState = 0;
  UINT m_nMsgQuerySkinState = 0;
  CKTPNotifySink* m_pSink = nullptr;
  // The skin manager whose frame skinning the constructor took; only that
  // one, while it is still the current one, gets it back from the
  // destructor (compared, never used once it is not current).
  CKTPSkinManager* m_pLockedSkinManager = nullptr;
  BOOL m_bPaintManagerRefTaken = FALSE;
  CKTPSystemVersion* m_pSystemVersion = nullptr;
  // The thread whose reorder watch counts this hook, 0 while none does.
  DWORD m_dwReorderWatchThread = 0;

 private:
  // OnHookMessage's handlers, one a family of the site's messages
  // (KTPCommandBarsFrameHookProc.cpp). Each returns what OnHookMessage
  // does: 1 with lResult set when the site's procedure must not see the
  // message, else 0.
  // The hook's own queries: the frame hook message and the skin's state.
  int OnQueryMessage(UINT nMessage, LRESULT& lResult);
  // While the hook changes the site's style itself: the frame-change
  // messages that must cause no frame work.
  int OnGuardedStyleMessage(UINT nMessage, LPARAM lParam, LRESULT& lResult);
  // Position, size, style, the non-client size and the minimum track size.
  int OnSizingMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  // WM_ACTIVATE (the shadow's colour) and WM_NCACTIVATE.
  int OnActivationMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  // The hit-test and the non-client mouse over the caption buttons.
  int OnMouseMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  // The hook's timers: the restyle after a reorder and the hover watch.
  int OnTimerMessage(HWND hWnd, WPARAM wParam, LRESULT& lResult);
  // The caption text, the non-client paint and printing.
  int OnPaintMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  // System commands, the composition change and the idle update.
  int OnSystemMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
};
