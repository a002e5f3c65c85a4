#pragma once
// CKTPCommandBarKeyboardTip: the small box with one or two letters shown
// next to a control (or a bar) in keyboard mode; typing the letters
// activates the owner. The paint manager draws it (DrawKeyboardTip) from
// the state kept here. It needs no window to be drawn: without one, the
// client rectangle is the one set with SetClientRect, so a tip can be drawn
// into any DC. UI thread only.

#include <windows.h>

#include "platform/platform.h"

class CKTPCommandBars;

class CKTPCommandBarKeyboardTip : public CWnd {
 public:
  // Alignment bits: centre on the anchor horizontally, anchor at the right
  // edge, centre vertically, anchor at the bottom edge (0: top-left).
  enum { ktpTipAlignCenter = 1, ktpTipAlignRight = 2, ktpTipAlignVCenter = 4, ktpTipAlignBottom = 8 };

  CKTPCommandBarKeyboardTip(CKTPCommandBars* pCommandBars, CObject* pOwner, LPCWSTR lpszCaption, int x, int y,
                            int nAlign, BOOL bEnabled);
  ~CKTPCommandBarKeyboardTip() override;

  // The letters shown.
  CString GetTipText() const { return m_strTip; }
  void SetTipText(const CString& strTip) { m_strTip = strTip; }
  // The text the letters are taken from.
  CString GetCaption() const { return m_strCaption; }
  void SetCaption(const CString& strCaption) { m_strCaption = strCaption; }
  CString GetDefaultLetters() const { return m_strPrefix; }
  void SetDefaultLetters(const CString& strLetters) { m_strPrefix = strLetters; }
  CObject* GetOwner() const { return m_pOwner; }
  CPoint GetAnchor() const { return m_ptAnchor; }
  int GetAlign() const { return m_nAlign; }
  BOOL IsEnabled() const { return m_bEnabled; }
  void SetEnabled(BOOL bEnabled) { m_bEnabled = bEnabled; }
  BOOL IsTipVisible() const { return m_bVisible; }
  void SetTipVisible(BOOL bVisible) { m_bVisible = bVisible; }
  BOOL IsExplicit() const { return m_bExplicit; }
  void SetExplicit(BOOL bExplicit) { m_bExplicit = bExplicit; }
  CKTPCommandBars* GetCommandBars() const { return m_pCommandBars; }

  // The window's client rectangle when the window exists, else the one set.
  CRect GetTipClientRect() const;
  void SetClientRect(CRect rc) { m_rcClient = rc; }

 protected:
  DECLARE_MESSAGE_MAP()
  // The paint manager of the tip's command bars (else the current one)
  // draws the box; the pointer passes through to what lies below.
  void OnPaint();
  LRESULT OnNcHitTest(CPoint point);

  CString m_strTip;
  CString m_strCaption;
  CString m_strPrefix;
  CObject* m_pOwner = nullptr;
  CPoint m_ptAnchor{0, 0};
  BOOL m_bEnabled = TRUE;
  BOOL m_bVisible = TRUE;
  CKTPCommandBars* m_pCommandBars = nullptr;
  int m_nAlign = 0;
  BOOL m_bExplicit = FALSE;
  CRect m_rcClient{0, 0, 0, 0};
};
