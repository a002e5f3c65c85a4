#pragma once
// CKTPButton: the toolkit's themed button.
//
// It subclasses a BUTTON window (SubclassDlgItem, SubclassWindow or Create)
// and paints every button type itself through its theme: push, default
// push, owner-draw and push-like buttons (the push family), check boxes,
// three-state boxes, radio buttons and group boxes. The system's procedure
// keeps the click, check and focus logic; the button keeps the pushed and
// hot state, the icon, the alignments, the drop-down style and the tooltip.
//
// A push button with a drop-down style sends its parent WM_COMMAND with
// KTP_BN_DROPDOWN instead of a click and shows pressed while the parent
// handles it (a popup menu usually runs there). The parent may destroy the
// button, or delete its object, while it does: the button touches neither
// afterwards.
//
// Ownership: the button holds one reference on its theme, its icon and its
// tooltip context. UI thread only. No exception leaves a message handler
// (the class library's window procedure stops any at the boundary).

#include <windows.h>

#include "platform/Windowing.h"
#include "platform/controls/StdControls.h"
#include "toolkit/common/core/KTPCmdTarget.h"
#include "toolkit/tabs/buttons/KTPButtonPaintBuffer.h"

class CKTPButtonTheme;
class CKTPImageManagerIcon;
class CKTPImageManagerIconHandle;
class CKTPMarkupContext;
class CKTPMarkupUIElement;
class CKTPToolTipContext;

// wParam: a theme id for CKTPButton::SetTheme(int); the answer is 0.
constexpr UINT WM_KTPBUTTON_SETTHEME = 0x274B;
// The notification code of the drop-down in WM_COMMAND.
constexpr WORD KTP_BN_DROPDOWN = 7;

// Drop-down styles.
enum KTPButtonDropDownStyle {
  ktpButtonDropDownNone = 0,
  ktpButtonDropDownDown = 1,      // down arrow; opens on press
  ktpButtonDropDownRight = 2,     // right arrow; opens on press
  ktpButtonSplit = 3,             // the arrow part opens, the rest clicks
  ktpButtonDropDownNoArrow = 4,   // opens on press, no arrow drawn
};

class CKTPButton : public CButton {
  DECLARE_DYNAMIC(CKTPButton)
 public:
  CKTPButton();
  ~CKTPButton() override;

  // ---- virtual operations (slot order fixed: derived buttons rely on it) ----
  virtual int IsPushed();
  virtual BOOL IsHighlighted();
  virtual int GetChecked();
  virtual UINT GetTextAlignment() const;
  virtual UINT GetImageAlignment() const { return m_nImageAlignment; }
  virtual CSize GetImageSize();
  virtual BOOL GetDpiImageScaling() const;
  virtual void SetDpiImageScaling(BOOL bDpiImageScaling);
  virtual void DrawImage(CDC* pDC, CRect rc);
  // Adopts pTheme (its reference is taken over) and releases the current one.
  virtual void SetTheme(CKTPButtonTheme* pTheme);
  // Creates the theme of a numbered look; TRUE when the button has a theme afterwards.
  virtual BOOL SetTheme(int nTheme);
  virtual CRect GetButtonRect();
  // The first form: the handles are copied into a new icon. A zero size takes the normal image's extent.
  virtual BOOL SetIcon(CSize size, CKTPImageManagerIconHandle& hIcon, CKTPImageManagerIconHandle& hIconHot,
                       BOOL bRedraw = TRUE);
  virtual BOOL SetIcon(CSize size, LPCWSTR lpszResourceName, LPCWSTR lpszResourceNameHot = nullptr,
                       BOOL bRedraw = TRUE);
  virtual BOOL SetIcon(CSize size, UINT nID, UINT nHotID = 0, BOOL bRedraw = TRUE);
  // The handles stay the caller's.
  virtual BOOL SetIcon(CSize size, HICON hIcon, HICON hIconHot = nullptr, BOOL bRedraw = TRUE);
  virtual BOOL SetBitmap(CSize size, UINT nID, BOOL bRedraw = TRUE);
  virtual CString GetButtonText();
  virtual COLORREF GetButtonTextColor();
  virtual COLORREF GetButtonBackColor();
  virtual void UpdateMarkup();
  virtual void NotifyDropDown();
  virtual void OnDraw(CDC* pDC);
  virtual void RefreshMetrics();
  virtual void DrawButton(CDC* pDC);

  // ---- state and properties ----
  // Push family: push, default push, owner-draw, or any type with BS_PUSHLIKE.
  BOOL IsPushButton() const;
  BOOL IsDropDownStyle() const { return m_nPushButtonStyle >= 1 && m_nPushButtonStyle <= 4; }
  // The style with bits 4 to 7 cleared (the low nibble is the type).
  DWORD GetButtonType() const;
  // The mark size for the themes: 13 x 13 scaled, or the visual style's own.
  CSize GetCheckBoxSize(BOOL bRadio = FALSE);

  CKTPButtonTheme* GetTheme() const { return m_pTheme; }
  CKTPImageManagerIcon* GetIcon() const { return m_pIcon; }
  BOOL IsHot() const { return m_bHot; }
  BOOL GetUseVisualStyle() const { return m_bUseVisualStyle; }
  void SetUseVisualStyle(BOOL bUseVisualStyle);
  BOOL GetFlatStyle() const { return m_bFlatStyle; }
  void SetFlatStyle(BOOL bFlatStyle);
  int GetPushButtonStyle() const { return m_nPushButtonStyle; }
  void SetPushButtonStyle(int nPushButtonStyle);
  void SetImageAlignment(UINT nImageAlignment);
  int GetBorderGap() const { return m_nBorderGap; }
  void SetBorderGap(int nBorderGap);
  int GetImageGap() const { return m_nImageGap; }
  void SetImageGap(int nImageGap);
  int GetTextImageRelation() const { return m_nTextImageRelation; }
  void SetTextImageRelation(int nRelation);
  int GetGroupBoxStyle() const { return m_nGroupBoxStyle; }
  void SetGroupBoxStyle(int nGroupBoxStyle);
  BOOL GetShowFocus() const { return m_bShowFocus; }
  void SetShowFocus(BOOL bShowFocus);
  HWND GetAttachedWindow() const { return m_hWndAttached; }
  void SetAttachedWindow(HWND hWnd);
  const CString& GetTooltip() const { return m_strTooltip; }
  void SetTooltip(LPCWSTR lpszTooltip) { m_strTooltip = lpszTooltip ? lpszTooltip : L""; }
  CKTPToolTipContext* GetToolTipContext() const { return m_pToolTipContext; }
  // Captions are parsed as markup while enabled (a markup engine must be linked).
  void EnableMarkup(BOOL bEnable = TRUE);
  CKTPMarkupContext* GetMarkupContext() const { return m_pMarkupContext; }
  CKTPMarkupUIElement* GetMarkupUIElement() const { return m_pUIElement; }

  INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* pTI) const override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 protected:
  // Pushed := 2 around the drop-down notification; see the header's note on destruction.
  void DoDropDown();
  // The arrow part of a split button: from the right edge leftwards by the border gap plus 16 px.
  CRect GetSplitArrowRect();
  void InvalidateIfWindow();
  void UpdateHot(CPoint point);
  // Runs Default() with WS_VISIBLE taken off the window, so the system procedure paints nothing.
  LRESULT DefaultInvisible();

  LRESULT OnMouseMoveMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseLeaveMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetFocusMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnDefaultThenRedraw(WPARAM wParam, LPARAM lParam);
  LRESULT OnLButtonDownMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnLButtonUpMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnPrintClientMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnCharMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnKeyDownMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetDlgCodeMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnPaintMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetCheckMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnEnableMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnUpdateUIStateMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetStateMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetTextMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetThemeMsg(WPARAM wParam, LPARAM lParam);

  BEGIN_INTERFACE_PART(CmdTargetProvider, IKTPCmdTargetProvider)
    CCmdTarget* STDMETHODCALLTYPE GetCmdTarget() override;
  END_INTERFACE_PART(CmdTargetProvider)

  DECLARE_INTERFACE_MAP()
  DECLARE_MESSAGE_MAP()

  int m_nPushed = 0;  // 0 up, 1 down, 2 while the drop-down notification is delivered
  BOOL m_bHot = FALSE;
  CKTPButtonTheme* m_pTheme = nullptr;
  BOOL m_bChecked = FALSE;
  BOOL m_bFlatStyle = FALSE;
  BOOL m_bUseVisualStyle = TRUE;
  UINT m_nImageAlignment = BS_CENTER | BS_VCENTER;
  int m_nBorderGap = 4;
  int m_nPushButtonStyle = ktpButtonDropDownNone;
  int m_nImageGap = 3;
  int m_nTextImageRelation = 3;
  CKTPImageManagerIcon* m_pIcon = nullptr;
  CSize m_szVectorIcon;
  int m_nGroupBoxStyle = 0;
  BOOL m_bShowFocus = TRUE;
  HWND m_hWndAttached = nullptr;
  CKTPToolTipContext* m_pToolTipContext = nullptr;
  CString m_strTooltip;
  CKTPMarkupContext* m_pMarkupContext = nullptr;
  CKTPMarkupUIElement* m_pUIElement = nullptr;
  BOOL m_bDpiImageScaling = FALSE;
  BOOL m_bDpiImageScalingSet = FALSE;
  CKTPButtonPaintBuffer m_paintBuffer;

 private:
  // Set by the destructor when a drop-down notification is on the stack, so
  // that DoDropDown learns its object is gone without touching it.
  BOOL* m_pbDestroyed = nullptr;
};
