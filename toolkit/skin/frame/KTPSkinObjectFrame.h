#pragma once
// The frame skin object: the base of every skin object actually created.
//
// It replaces the window's non-client area with the skin's: the client area
// is the window less the skin's borders (and the frame scroll bars), the
// borders, caption, caption buttons and scroll bars are painted by the
// schema, the window region cuts the skin's transparent corners, the
// caption buttons are hit-tested, hot-tracked and pressed here (the press
// runs the class library's modal loop), the caption keeps its own active
// state, and children's colour requests get the skin's colours.
//
// Whether frames are skinned at all is the manager's ktpSkinApplyFrame;
// without it the non-client messages pass unskinned. One thread: the
// window's. The frame scroll bars are in KTPSkinObjectFrameScrollBars.cpp.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/skin/objects/KTPSkinObject.h"
#include "toolkit/skin/frame/KTPSkinScrollBarGeometry.h"

class CKTPSkinObjectFrame : public CKTPSkinObject {
  DECLARE_DYNCREATE(CKTPSkinObjectFrame)
 public:
  // One caption button; its rectangle (window coordinates) is set when the
  // caption is drawn.
  class CCaptionButton {
   public:
    CCaptionButton(CKTPSkinObjectFrame* pFrame, int nHitCode, UINT nCommand, int nPart, BOOL bEnabled)
        : m_nHitCode(nHitCode), m_nPart(nPart), m_pFrame(pFrame), m_nCommand(nCommand), m_bEnabled(bEnabled) {}
    virtual ~CCaptionButton() = default;
    // Draws the button's state (disabled, pressed and hot, hot, normal; the
    // inactive states for an inactive frame) with the WINDOW class.
    void Draw(CDC* pDC, BOOL bActive);
    // The state Draw uses.
    int GetState(BOOL bActive) const;

    int m_nHitCode;  // HTCLOSE, HTMAXBUTTON, HTMINBUTTON or HTHELP
    CRect m_rcButton;
    int m_nPart;
    CKTPSkinObjectFrame* m_pFrame;
    UINT m_nCommand;
    BOOL m_bEnabled;
  };

  CKTPSkinObjectFrame();
  ~CKTPSkinObjectFrame() override;

  // ---- the frame's own virtual operations ----
  virtual HBRUSH GetClientBrush(CDC* pDC);
  virtual void UpdateMenuBar() {}
  virtual UINT GetCtlColorMessage() { return m_nCtlColorMessage; }
  virtual void DrawFrame(CDC* pDC);
  virtual BOOL HandleSysCommand(UINT nID, LPARAM lParam);
  virtual BOOL HandleMouseMove(int x, int y);
  // The frame's own part under a screen point: a scroll bar, the size box or
  // a caption button; 0 for none.
  virtual UINT HitTest(CPoint point);

  // ---- overrides of the base ----
  void OnSkinChanged(BOOL bPrevState, BOOL bNewState) override;
  void RefreshMetrics() override;
  void OnHookAttached(LPCREATESTRUCTW lpcs, BOOL bAuto) override;
  void OnHookDetached(BOOL bAuto) override;
  BOOL OnHookMessage(UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;
  BOOL OnHookDefWindowProc(UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;
  BOOL IsMessageExcluded(UINT nMessage) override;

  void RedrawFrame();
  void RefreshFrame();
  void RebuildCaptionButtons();
  // The enabled button under a window point, or null.
  CCaptionButton* HitTestCaptionButton(CPoint point);
  void UpdateFrameRegion(int cx, int cy);
  void AdjustFrameSize(BOOL bCreate);
  void ResetNonClientArea();
  HBRUSH FillBackground(CDC* pDC, const RECT* pRect, UINT nCtlColorMessage);
  HBRUSH GetCtlColorBrush(CDC* pDC, UINT nCtlColorMessage);
  BOOL HasCaption() const;
  BOOL HasBorder() const;
  // Frame skinning is on (the manager's ktpSkinApplyFrame) and a skin enabled.
  BOOL IsFrameSkinned() const;
  // The object sees the window's non-client messages: it subclasses the
  // window, or the default window procedure is redirected to it.
  BOOL ReceivesFrameMessages() const;

  // ---- frame scroll bars (KTPSkinObjectFrameScrollBars.cpp) ----
  CRect GetScrollBarRect(int nBar);
  void CalcScrollBars();
  void CalcScrollBarGeometry(const RECT& rcBar, KTP_SKINSCROLLBAR_GEOMETRY* pGeometry, const SCROLLINFO& si);
  void RecalcScrollBar(KTP_SKINSCROLLBAR_GEOMETRY* pGeometry);
  void RedrawScrollBar(KTP_SKINSCROLLBAR_GEOMETRY* pGeometry);
  void RedrawScrollBar(int nIndex);
  void DrawScrollBar(CDC* pDC, KTP_SKINSCROLLBAR_GEOMETRY* pGeometry);
  int HitTestScrollBar(const KTP_SKINSCROLLBAR_GEOMETRY* pGeometry, CPoint point) const;
  void TrackScrollBar(int x, int y, KTP_SKINSCROLLBAR_GEOMETRY* pGeometry, BOOL bShift);
  BOOL IsSizeGrip();
  BOOL HasFlatScrollBars();
  void KillHotTimer();

  int m_nLockFrame = 0;
  int m_nDialogKind = 1;  // 2 dialog, 6 property-sheet page, 1 anything else
  CKTPSkinObject* m_pMDIClient = nullptr;
  CArray<CCaptionButton*, CCaptionButton*> m_arrButtons;
  CRect m_rcBorders;
  CCaptionButton* m_pButtonHot = nullptr;
  CCaptionButton* m_pButtonPressed = nullptr;
  BOOL m_bRegionSet = FALSE;
  KTP_SKINSCROLLBAR_TRACK* m_pSBTrack = nullptr;
  KTP_SKINSCROLLBAR_GEOMETRY m_sbGeometry[2];
  CSize m_szRegion;
  BOOL m_bActive = FALSE;
  DWORD m_dwStyleButtons = 0xFFFFFFFF;
  DWORD m_dwExStyleButtons = 0xFFFFFFFF;
  BOOL m_bInUpdateRegion = FALSE;
  UINT m_nCtlColorMessage = WM_CTLCOLORDLG;

 protected:
  // ---- message handlers (the frame's message map) ----
  void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  void OnNcPaint();
  LRESULT OnNcHitTest(CPoint point);
  BOOL OnNcActivate(BOOL bActive);
  void OnNcMouseMove(UINT nHitTest, CPoint point);
  void OnNcMouseLeave();
  void OnNcLButtonDown(UINT nHitTest, CPoint point);
  void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
  void OnNcRButtonUp(UINT nHitTest, CPoint point);
  int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetIcon(WPARAM wParam, LPARAM lParam);
  void OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
  void OnWindowPosChanging(WINDOWPOS* lpwndpos);
  void OnWindowPosChanged(WINDOWPOS* lpwndpos);
  void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  BOOL OnEraseBkgnd(CDC* pDC);
  // The default erase with hBrush instead of the class brush; TRUE.
  BOOL EraseWithBrush(CDC* pDC, HBRUSH hBrush);
  void OnPaint();
  LRESULT OnPrint(CDC* pDC, UINT nFlags);
  void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);

  // Offers a WM_CTLCOLOR* to the skin's colours; TRUE with the brush.
  BOOL HandleCtlColor(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  // Runs the press of a caption button; TRUE when a button was pressed.
  BOOL TrackCaptionButton();
  void DeleteCaptionButtons();
  HBRUSH GetDialogBrush(HDC hDC, HWND hWndChild, UINT nCtlColor);
  // The mouse-button flag of the thread (Alt pressed on a window whose
  // top-level window has a menu).
  static int& AltFlag();

  DECLARE_MESSAGE_MAP()
};

// The frame's hot-tracking timer (id 2763): clears the hot state when the
// cursor has left the frame's parts.
constexpr UINT_PTR kKTPSkinFrameHotTimer = 2763;
void CALLBACK KTPSkinFrameHotTimerProc(HWND hWnd, UINT nMessage, UINT_PTR nIDEvent, DWORD dwTime);
