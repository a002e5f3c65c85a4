#pragma once
// Bases of the control skin objects whose controls scroll themselves.
//
// Before the version 6 common controls a control that scrolls sets its
// scroll information without repainting the non-client area, so the
// skin's frame scroll bars would show the old position: after the messages
// that scroll (scroll, key, wheel, position, erase) the bars are compared
// with what was last drawn and the changed ones redrawn. The common-control
// variant does so only on Windows 9x, where those controls behave the same.

#include <windows.h>

#include "toolkit/skin/frame/KTPSkinObjectFrame.h"

class CKTPSkinObjectUser32Control : public CKTPSkinObjectFrame {
  DECLARE_DYNCREATE(CKTPSkinObjectUser32Control)
 public:
  CKTPSkinObjectUser32Control();
  BOOL OnHookMessage(UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;
  virtual void CheckScrollBarState();

  SCROLLINFO m_siLast[2];

 protected:
  // Whether the controls of this process need the re-check.
  virtual BOOL NeedsScrollBarCheck() const;
  LRESULT OnDefaultThenCheck(WPARAM wParam, LPARAM lParam);
  LRESULT OnEraseBkgndThenCheck(WPARAM wParam, LPARAM lParam);
  LRESULT OnScrollThenCheck(WPARAM wParam, LPARAM lParam);
  LRESULT OnPosChangedThenCheck(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};

class CKTPSkinObjectComCtl32Control : public CKTPSkinObjectUser32Control {
  DECLARE_DYNCREATE(CKTPSkinObjectComCtl32Control)

 protected:
  BOOL NeedsScrollBarCheck() const override;
};
