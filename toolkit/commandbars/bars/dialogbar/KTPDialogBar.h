#pragma once
// CKTPDialogBar: a tool bar that hosts a child window (usually a dialog)
// under a caption strip with an optional drop-down menu and a close button.
// It docks and floats like a tool bar, keeps its own client size for each
// state, resizes freely from its sizing borders and draws its caption
// active while the keyboard focus is inside it. UI thread only.
//
// The hosted window is the caller's: the bar only re-parents it (SetChild)
// and keeps it in the client area below the caption; it dies with the bar's
// window like any child. The caption's two controls are temporary controls
// the layout makes when they are missing; the caption menu is the bar's own
// popup bar, filled by the application (GetCaptionPopupBar) and shown only
// while it has controls.

#include <windows.h>

#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"

class CKTPDialogBar : public CKTPToolBar {
  DECLARE_SERIAL(CKTPDialogBar)
 public:
  // The caption's control ids (temporary controls).
  static constexpr int kIdCaptionPopup = 9147;
  static constexpr int kIdButtonHide = 9149;

  // The close button.
  class CControlButtonHide : public CKTPControlButton {
   public:
    CControlButtonHide();
    void SetBeginGroup(BOOL bBeginGroup) override;
    void OnExecute() override;
    void Draw(CDC* pDC) override;
  };

  // The caption text, which drops down the caption menu when it has one.
  class CControlCaptionPopup : public CKTPControlPopup {
   public:
    CControlCaptionPopup();
    void Draw(CDC* pDC) override;
    BOOL OnSetPopup(BOOL bPopup) override;
    void AdjustExcludeRect(CRect& rc, BOOL bVertical) override;
    // Without a menu the caption is the bar's handle, as free space of a
    // tool bar is: a press drags the bar, a double click docks or floats it.
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    BOOL OnLButtonDblClk(CPoint point) override;
    BOOL m_bMenuEnabled = FALSE;
  };

  // The caption menu: a drop-down aligned to the caption's right edge.
  class CCaptionPopupBar : public CKTPPopupBar {
   public:
    void UpdatePlacement() override;
  };

  CKTPDialogBar();
  ~CKTPDialogBar() override;

  // --- CKTPCommandBar / CKTPToolBar. ---
  BOOL IsDialogBar() const override { return TRUE; }
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
  // 1 inside the caption strip, -2 everywhere else: the hosted window's
  // area is not the bar's for the mouse manager although it is a child.
  BOOL IsPointInBar(CPoint ptScreen) const override;
  LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) override;
  CKTPCommandBar* Clone(BOOL bRecursive = FALSE) override;
  CSize CalcDockingLayout(int nLength, DWORD dwMode, int nWidth = 0) override;

  // The dock context's free resize: lpRect is the bar's new window
  // rectangle (screen), nHitTest the border dragged (HTLEFT ... HTBOTTOMRIGHT).
  // A size below the minimum changes nothing.
  void ResizeBar(LPCRECT lpRect, int nHitTest);

  // The hosted window: made a child of the bar's window (now, or when the
  // window is created) and kept in the client area below the caption. Null
  // lets the bar forget it (the window itself is left alone).
  void SetChild(CWnd* pChild);
  void SetChild(HWND hWnd);
  HWND GetChild() const { return m_hwndChild; }
  // Moves the hosted window into the client area below the caption, for the
  // bar's current client size.
  void MoveChildWindow();
  void MoveChildWindow(CSize szBar);

  // The caption text; empty shows the bar's title.
  void SetCaption(LPCWSTR lpszCaption);
  CString GetCaption() const { return m_strCaption; }
  void ShowCaption(BOOL bShow);
  BOOL IsCaptionShown() const { return m_bCaption; }
  void EnableCaptionMenu(BOOL bEnable);
  BOOL IsCaptionMenuEnabled() const { return m_bCaptionPopup; }
  CKTPPopupBar* GetCaptionPopupBar() const { return m_pPopupBar; }
  void SetResizable(BOOL bResizable) { m_bResizable = bResizable; }
  BOOL IsResizable() const { return m_bResizable; }
  void SetSize(CSize sz);          // both client sizes
  CSize GetDockedSize() const { return m_szDockingClient; }
  CSize GetFloatingSize() const { return m_szFloatingClient; }
  CSize GetMinimumSize() const { return m_szMinTrackRect; }
  CRect GetMargins() const { return m_rcBorders; }
  // The keyboard focus is inside the bar (read by the looks).
  BOOL IsActive() const { return m_bActive; }
  int GetCaptionHeight() const { return m_nCaptionHeight; }

  // The sizing border under a screen point of a resizable bar: a HT* code,
  // or HTNOWHERE where the tool bar's own hit test decides. rcWindow is the
  // bar's window rectangle, nInset the border's thickness, bStretched the
  // bar's stretch flag (0x40).
  static int HitTestSizingBorder(const CRect& rcWindow, CPoint pt, int nPosition, BOOL bStretched, int nInset);
  // Whether the focus window counts as inside the bar's window: the bar, a
  // window below it, or a window whose owner (else its parent) is one of
  // those (a drop-down list of a control of the hosted dialog).
  static BOOL IsFocusInside(HWND hWndBar, HWND hWndFocus);

 protected:
  DECLARE_MESSAGE_MAP()
  int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  LRESULT OnNcHitTestDialogBar(WPARAM wParam, LPARAM lParam);
  void OnSize(UINT nType, int cx, int cy);
  // Both layouts: the size for a client size and the caption controls.
  CSize CalcLayout(CSize szClient, int nLength, DWORD dwMode);
  // The caption strip as the look measures it (GetBarGripperSize).
  CSize GetCaptionSize();
  // Makes the hosted window a child of the bar's window.
  void AttachChild();

  CRect m_rcBorders{0, 0, 0, 0};
  BOOL m_bResizable = TRUE;
  CSize m_szMinTrackRect{0, 0};
  BOOL m_bCaption = TRUE;
  BOOL m_bCaptionPopup = TRUE;
  int m_nCaptionHeight = 0;
  CSize m_szDockingClient{0, 0};
  CSize m_szFloatingClient{0, 0};
  HWND m_hwndChild = nullptr;
  CString m_strCaption;
  CCaptionPopupBar* m_pPopupBar = nullptr;
  BOOL m_bActive = FALSE;
};
