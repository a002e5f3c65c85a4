#pragma once
// The skin object of BUTTON windows: push buttons (split and default ones
// too), check boxes, radio buttons and group boxes are painted from the
// skin's BUTTON class; the mouse makes them hot. Owner-draw buttons and
// command links are left to the control and its owner.
//
// The control still processes every message; where processing a message
// would make it paint itself (BM_SETSTATE, WM_SETTEXT), it does so with
// WS_VISIBLE cleared for the duration. One thread: the window's.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/skin/frame/KTPSkinObjectFrame.h"

class CKTPSkinObjectButton : public CKTPSkinObjectFrame {
  DECLARE_DYNCREATE(CKTPSkinObjectButton)
 public:
  CKTPSkinObjectButton();

  // A BUTTON whose system procedure the class library took over at creation
  // (before the creation hook reached the skin) is subclassed like a system
  // window: the control paints by itself and never asks a default procedure.
  void AttachHook(HWND hWnd, LPCREATESTRUCTW lpcs, BOOL bAuto) override;
  void OnSkinChanged(BOOL bPrevState, BOOL bNewState) override;
  BOOL OnHookMessage(UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;
  BOOL OnHookDefWindowProc(UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;
  BOOL IsDefWindowProcMessage(UINT nMessage) override;
  virtual void DrawButton(CDC* pDC, CRect rc);

  // The low four bits of the style, read afresh.
  int GetButtonKind() const { return static_cast<int>(GetStyle() & BS_TYPEMASK); }
  BOOL IsPushButton() const;
  // Owner-draw buttons and command links.
  BOOL IsUnskinnedKind() const;
  DWORD GetAlignment() const;
  CSize GetGlyphSize(BOOL bCheckBox);
  // Layout rectangle by code: 1/2 check/radio glyph, 3/4 text beside the
  // glyph, 5 group-box caption, 6 group frame, 7 edge-deflated.
  void CalcRect(CDC* pDC, CRect& rc, int nCode);
  void OnDraw(CDC* pDC);
  // bFocused: the control holds the focus (its BST_FOCUS), so the focus
  // rectangle is drawn unless the UI state hides it.
  void DrawButtonText(CDC* pDC, int nPart, int nState, BOOL bFocused);

  BOOL m_bHot = FALSE;
  BOOL m_bPushed = FALSE;
  // The control holds the mouse capture it takes on a press (mouse or
  // space bar): the button stays hot while tracking. Followed from the
  // messages that take and lose it, so a paint need not ask the system
  // (GetCapture is a round trip to the display server under Wine).
  BOOL m_bCaptured = FALSE;

 protected:
  // The push-button face (its part drawn over the background brush) of the
  // last paint, kept for the next: composing the skin's nine-grid image is
  // most of a repaint, and a button mostly repaints the face it had. Made
  // compatible with the DC painted, so copying it gives the very pixels
  // drawing it there would; only for solid brushes and plain
  // left-to-right, unscaled DCs, where that holds.
  class CFace {
   public:
    CFace() = default;
    ~CFace() { Reset(); }
    CFace(const CFace&) = delete;
    CFace& operator=(const CFace&) = delete;
    // Copies the face into pDC at rc, composing it first when what it
    // shows changed; FALSE when this DC or brush cannot use a kept face.
    BOOL Draw(CDC* pDC, const CRect& rc, HBRUSH hBrush, CKTPSkinManagerClass* pClass, int nPart, int nState);
    void Reset();

   private:
    struct KEY {
      CSize size;
      COLORREF clrBrush = 0;
      CKTPSkinManagerClass* pClass = nullptr;
      int nPart = 0;
      int nState = 0;
      int nBitsPixel = 0;
      bool operator==(const KEY&) const = default;
    };
    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
    KEY m_key;
    BOOL m_bValid = FALSE;
  };
  CFace m_face;
  HBRUSH m_hFaceBrush = nullptr;  // the background under the face of this paint; none: no kept face

  // The label is drawn in the DC's font, except that a font of the ANSI
  // character set is drawn as its copy in the default set (so characters
  // outside the set still find a font). The copy is made once per font and
  // kept, rather than made and deleted by each text call of each paint.
  class CLabelFont {
   public:
    CLabelFont() = default;
    ~CLabelFont() { Reset(); }
    CLabelFont(const CLabelFont&) = delete;
    CLabelFont& operator=(const CLabelFont&) = delete;
    // Selects the copy for the font now in hDC when it needs one; the
    // previous font, to select back, or null when hDC was left as it is.
    HGDIOBJ Select(HDC hDC);
    void Reset();

   private:
    LOGFONTW m_lf{};
    HFONT m_hFont = nullptr;
  };
  CLabelFont m_labelFont;


  LRESULT OnPaintMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnPrintClientMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnEraseBkgndMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnCreateMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnDefaultThenInvalidate(WPARAM wParam, LPARAM lParam);
  LRESULT OnEnableMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnUpdateUIState(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetState(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetTextMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseMoveMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseLeaveMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnCapturingMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnCaptureChangedMessage(WPARAM wParam, LPARAM lParam);

  // The control's processing with WS_VISIBLE cleared, so it cannot paint.
  LRESULT HiddenDefault();
  void UpdateHot(CPoint point);
  void Invalidate() const { ::InvalidateRect(m_hWnd, nullptr, FALSE); }

  DECLARE_MESSAGE_MAP()
};
