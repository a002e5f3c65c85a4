#pragma once
// CKTPDialogBar: a tool bar that hosts a child window (usually a dialog)
// under a caption strip with an optional drop-down menu and a close button.
// It docks and floats like a tool bar, keeps its own client size for each
// state, resizes freely from its sizing borders and draws its caption
// active while the keyboard focus is inside it. UI thread only.

#include <windows.h>

#include "toolkit/commandbars/bars/KTPPopupBar.h"
#include "toolkit/commandbars/bars/KTPToolBar.h"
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
  BOOL IsPointInBar(CPoint ptScreen) const override;
  LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) override;
  CKTPCommandBar* Clone(BOOL bRecursive = FALSE) override;
  CSize CalcDockingLayout(int nLength, DWORD dwMode, int nWidth = 0) override;

  // The dock context's free resize: refuses sizes below the minimum.
  void ResizeBar(LPCRECT lpRect, int nHitTest);

  // The hosted window, kept in the client area below the caption.
  void SetChild(CWnd* pChild);
  void SetChild(HWND hWnd);
  HWND GetChild() const { return m_hwndChild; }
  // Moves the hosted window into the client area below the caption.
  void MoveChildWindow();

  void SetCaption(LPCWSTR lpszCaption);
  CString GetCaption() const { return m_strCaption; }
  void ShowCaption(BOOL bShow);
  BOOL IsCaptionShown() const { return m_bCaption; }
  void EnableCaptionMenu(BOOL bEnable) { m_bCaptionPopup = bEnable; }
  CKTPPopupBar* GetCaptionPopupBar() const { return m_pPopupBar; }
  void SetResizable(BOOL bResizable) { m_bResizable = bResizable; }
  BOOL IsResizable() const { return m_bResizable; }
  void SetSize(CSize sz);          // both client sizes
  CSize GetDockedSize() const { return m_szDockingClient; }
  CSize GetFloatingSize() const { return m_szFloatingClient; }
  CSize GetMinimumSize() const { return m_szMinTrackRect; }
  BOOL IsActive() const { return m_bActive; }
  int GetCaptionHeight() const { return m_nCaptionHeight; }

 protected:
  DECLARE_MESSAGE_MAP()
  LRESULT OnNcHitTestDialogBar(WPARAM wParam, LPARAM lParam);
  void OnSize(UINT nType, int cx, int cy);
  // Both layouts: the size for a client size and the caption controls.
  CSize CalcLayout(CSize szClient, int nLength, DWORD dwMode);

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
