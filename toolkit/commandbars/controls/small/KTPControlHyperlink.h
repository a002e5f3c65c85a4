#pragma once
// CKTPControlHyperlink: a caption drawn as a link (blue, red while hot, grey
// when disabled) that opens its target with the shell when clicked. The
// target is kept as the control's tooltip text.
//
// The target comes from persisted state as often as from code, so it is
// untrusted: only an http, https or mailto address is handed to the shell
// (KTPIsOpenableHyperlink); anything else (a file, a program, a script
// address, an empty text) does nothing. The shell call goes through a seam
// so tests record it instead of launching. UI thread only.
#include <windows.h>

#include "toolkit/commandbars/controls/KTPControl.h"

// The shell's ShellExecuteW, or a stand-in.
using PFNKTPHYPERLINKSHELLEXECUTE = HINSTANCE(WINAPI*)(HWND hWnd, LPCWSTR lpOperation, LPCWSTR lpFile,
                                                        LPCWSTR lpParameters, LPCWSTR lpDirectory, INT nShowCmd);
// Installs a stand-in (null puts the shell back); returns the one replaced.
PFNKTPHYPERLINKSHELLEXECUTE KTPSetHyperlinkShellExecute(PFNKTPHYPERLINKSHELLEXECUTE pfn);

// Whether a hyperlink target may be opened: "http://" or "https://" with a
// host after it, or "mailto:" with an address, scheme letters in any case,
// no control characters or spaces anywhere, at most 2048 characters.
BOOL KTPIsOpenableHyperlink(LPCWSTR lpszTarget);

class CKTPControlHyperlink : public CKTPControl {
  DECLARE_SERIAL(CKTPControlHyperlink)
 public:
  CKTPControlHyperlink();
  ~CKTPControlHyperlink() override;

  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  // Opens the target when it is an address the link may open.
  void OnExecute() override;
  void OnMouseMove(CPoint point) override;
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;

 protected:
  CFont* GetLinkFont() const;

  HCURSOR m_hCursorHand;  // shared system cursor, not destroyed
};
