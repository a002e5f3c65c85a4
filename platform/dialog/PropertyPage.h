#pragma once
// CPropertyPage: a dialog page shown inside another window (a tabbed view, a
// sheet) as a modeless child. Create builds it from its dialog template as a
// child of the given parent: the template's pop-up, caption, frame and
// visibility bits give way to WS_CHILD and DS_CONTROL (with
// WS_EX_CONTROLPARENT), so the page takes part in its host's tab order and
// starts hidden; the host places and shows it.
//
// The host tells the page when it is shown and left: OnSetActive before it
// shows the page (FALSE keeps the page from becoming active) and OnKillActive
// before it switches away (FALSE keeps the page: the base version is
// UpdateData(TRUE), so a value a DDX_ function refuses keeps the user there).
// Enter and Escape inside the page end nothing: OnOK and OnCancel are the
// host's to act on.

#include <windows.h>

#include "platform/dialog/Dialog.h"

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)
 public:
  CPropertyPage() = default;
  explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
  explicit CPropertyPage(LPCWSTR lpszTemplateName, UINT nIDCaption = 0);

  // Creation as a child page, from the named template or one in memory.
  BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr) override;
  BOOL Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr) override;
  BOOL CreateIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd = nullptr) override;

  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  void OnOK() override;
  void OnCancel() override;

  // The string resource named by nIDCaption (0: none).
  UINT m_nIDCaption = 0;
};
