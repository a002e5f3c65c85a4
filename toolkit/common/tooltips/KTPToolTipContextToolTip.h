#pragma once
// CKTPToolTipContextToolTip: the owner-drawn tooltip window of a tooltip
// context (style 2, and the base of the other owner-drawn looks).
//
// It speaks the system tooltip control's protocol (TTM_ADDTOOLW,
// TTM_DELTOOLW, TTM_RELAYEVENT, TTM_ACTIVATE, TTM_SETDELAYTIME ...) but
// decides itself when a tip shows (initial delay, reshow delay, auto-pop),
// where it goes (below the cursor's visible part or below the tool's
// exclusion rectangle, kept on the work area) and how it is sized and
// painted (GetToolSize, DrawBackground, DrawContent, overridden by the
// looks). Settings, fonts and colours are always read from the context.
//
// While a tip shows, one thread mouse hook per process (its handle and owner
// are process-wide) hides it when the mouse leaves the tool's window. Timer
// 1 runs the initial delay and timer 3 the auto-pop. A tool deleted while
// its own tip is being sized (its window may answer TTN_NEEDTEXTW by
// deleting it) is removed once the sizing is over. One thread: the owner's.

#include <windows.h>
#include <commctrl.h>

#include "platform/platform.h"

class CKTPToolTipContext;
class CKTPImageManagerIcon;

// A tool as the tooltip window keeps it.
struct KTPTOOLTIPTOOL {
  CString strText;
  BOOL bTextCallback = FALSE;  // text still to be asked for with TTN_NEEDTEXTW
  UINT uFlags = 0;
  CRect rect;  // client coordinates of the tool window
  HINSTANCE hInstance = nullptr;
  HWND hWnd = nullptr;
  UINT_PTR uId = static_cast<UINT_PTR>(-1);
  CRect rcExclude;

  void Reset() { *this = KTPTOOLTIPTOOL(); }
  BOOL IsReset() const { return hWnd == nullptr && uId == static_cast<UINT_PTR>(-1); }
  BOOL IsSame(const KTPTOOLTIPTOOL& other) const { return hWnd == other.hWnd && uId == other.uId; }
};

class CKTPToolTipContextToolTip : public CWnd {
  DECLARE_DYNAMIC(CKTPToolTipContextToolTip)
 public:
  static constexpr UINT_PTR kInitialTimer = 1;
  static constexpr UINT_PTR kAutoPopTimer = 3;

  explicit CKTPToolTipContextToolTip(CKTPToolTipContext* pContext);
  ~CKTPToolTipContextToolTip() override;

  // The creation the context makes for every owner-drawn look.
  BOOL CreateToolTip(CWnd* pParent, DWORD dwTipStyles);

  // What a look answers: the tip's size (0 x 0 = nothing to show), its
  // content and its background; OnVisibleChanged after each show or hide.
  virtual CSize GetToolSize(KTPTOOLTIPTOOL* pTool);
  virtual void DrawContent(CDC* pDC, KTPTOOLTIPTOOL* pTool, CRect rc);
  virtual void DrawBackground(CDC* pDC, KTPTOOLTIPTOOL* pTool, CRect rc);
  virtual void OnVisibleChanged(BOOL bVisible);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // ---- state, for the looks and for tests ------------------------------------
  BOOL IsActive() const { return m_bActive; }
  const KTPTOOLTIPTOOL& GetShownTool() const { return m_shownTool; }
  const KTPTOOLTIPTOOL& GetPendingTool() const { return m_pendingTool; }
  const KTPTOOLTIPTOOL& GetClickedTool() const { return m_clickedTool; }
  BOOL IsInitialTimerRunning() const { return m_nInitialTimer != 0; }
  BOOL IsAutoPopTimerRunning() const { return m_nAutoPopTimer != 0; }
  int GetToolCount() const { return static_cast<int>(m_tools.GetSize()); }
  const CString& GetTitle() const { return m_strTitle; }
  CKTPImageManagerIcon* GetImage() const { return m_pImage; }
  CKTPToolTipContext* GetContext() const { return m_pContext; }
  int GetInitialDelay() const { return m_nInitialDelay; }
  int GetReshowDelay() const { return m_nReshowDelay; }
  int GetAutoPopDelay() const { return m_nAutoPopDelay; }
  // The process-wide mouse hook's owner, or null.
  static CKTPToolTipContextToolTip* GetHookOwner();

  // The tick source (null = GetTickCount); tests step it instead of waiting.
  using TickFn = DWORD (*)();
  static void SetTickSource(TickFn pfnTicks);

  // The tool's text, fetched once with TTN_NEEDTEXTW when by callback.
  CString GetToolText(KTPTOOLTIPTOOL* pTool);
  // The tool under the cursor, or null.
  KTPTOOLTIPTOOL* ToolFromPoint();
  void RelayEvent(const MSG* pMsg);
  // Shows the tool's tip (null: hides it).
  void ShowTip(KTPTOOLTIPTOOL* pTool);

 protected:
  // Base layout: the inset (margins plus ScaleX(3)/ScaleY(3) each side) and
  // the text (with the title and image) laid out inside it.
  CRect GetInset() const;
  int GetMaxWidth() const;
  UINT GetDrawTextFormat(KTPTOOLTIPTOOL* pTool) const;
  BOOL IsToolRTL(KTPTOOLTIPTOOL* pTool) const;
  // The image's size (0 x 0 without one).
  virtual CSize GetImageSize();
  virtual void DrawImage(CDC* pDC, CPoint pt, CSize sz);
  CSize GetBaseToolSize(KTPTOOLTIPTOOL* pTool);
  void DrawBaseContent(CDC* pDC, KTPTOOLTIPTOOL* pTool, CRect rc);
  void DrawBaseBackground(CDC* pDC, CRect rc);
  void DrawFrame(CDC* pDC, CRect rc, COLORREF clrFrame);

  CKTPToolTipContext* m_pContext;

 private:
  void OnPaint();
  void OnPrintClient(CDC* pDC);
  void OnTimer(UINT_PTR nIDEvent);
  void OnDestroy();
  void AddTool(const TOOLINFOW* pInfo);
  void DeleteTool(const TOOLINFOW* pInfo);
  void RemoveTool(HWND hWnd, UINT_PTR uId);
  void UpdateTipText(const TOOLINFOW* pInfo);
  void DeleteAllTools();
  KTPTOOLTIPTOOL* FindTool(HWND hWnd, UINT_PTR uId);
  void Activate(BOOL bActive);
  void HideTipWindow();
  void KillInitialTimer();
  void KillAutoPopTimer();
  void InstallMouseHook();
  void RemoveMouseHook();
  static DWORD Now();
  static LRESULT CALLBACK MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam);

  CArray<KTPTOOLTIPTOOL*, KTPTOOLTIPTOOL*> m_tools;
  BOOL m_bActive = FALSE;
  KTPTOOLTIPTOOL m_shownTool;
  KTPTOOLTIPTOOL m_clickedTool;
  KTPTOOLTIPTOOL m_pendingTool;
  UINT_PTR m_nInitialTimer = 0;
  DWORD m_dwLastChange = 0;
  int m_nInitialDelay = 500;
  int m_nReshowDelay = 200;
  int m_nAutoPopDelay = 0;
  UINT_PTR m_nAutoPopTimer = 0;
  CString m_strTitle;
  CKTPImageManagerIcon* m_pImage = nullptr;
  BOOL m_bRegionSet = FALSE;
  INT_PTR m_nSizingId = -1;
  // Deletions asked for while their tool was being sized, done from a
  // posted message: the tool records stay valid until then.
  struct DeferredDelete {
    HWND hWnd;
    UINT_PTR uId;
  };
  CArray<DeferredDelete, const DeferredDelete&> m_deferredDeletes;
};
