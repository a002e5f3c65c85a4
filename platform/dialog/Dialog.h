#pragma once
// CDialog: dialogs from resource templates or from templates in memory.
//
// Modeless: Create (resource) or CreateIndirect (memory); the object stays
// attached until the window is destroyed. Modal: DoModal runs the layer's
// own loop, which offers every message to the PreTranslateMessage chain
// before dispatching it, disables the owner while it runs, sends the owner
// WM_ENTERIDLE and the dialog WM_KICKIDLE when the queue empties (not the
// former with DS_NOIDLEMSG) and destroys the window before returning the
// value given to EndDialog. EndDialog may be
// called from any thread. The object is attached before WM_INITDIALOG, which
// calls OnInitDialog (the base version fills the controls with
// UpdateData(FALSE)). A dialog whose position OnInitDialog left unchanged is
// centred on its owner. All state is per object and per thread, so modal
// dialogs may run on worker threads.

#include <windows.h>

#include "platform/wnd/Wnd.h"

class CDataExchange;

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog();
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  explicit CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // Modeless creation; TRUE when the window exists.
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  virtual BOOL Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  virtual BOOL CreateIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd = nullptr);

  // Modal: InitModalIndirect names a template in memory (it must stay valid
  // until DoModal returns); DoModal returns EndDialog's value, or -1 when the
  // dialog could not be created.
  BOOL InitModalIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd = nullptr);
  virtual INT_PTR DoModal();
  void EndDialog(int nResult);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  // Moves data between the controls and the members: TRUE = from the
  // controls. FALSE when a DDX_ function refused the data.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* pDX);
  // Gives the dialog's keyboard interface (Tab, Enter, Escape, mnemonics)
  // to key messages aimed at this dialog or its controls.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  void SetDefID(UINT nID) { ::SendMessageW(m_hWnd, DM_SETDEFID, nID, 0); }
  DWORD GetDefID() const { return static_cast<DWORD>(::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0)); }
  void GotoDlgCtrl(CWnd* pWndCtrl);
  void NextDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
  void PrevDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0); }

  LPCWSTR GetTemplateName() const { return m_lpszTemplateName; }
  BOOL IsModal() const { return m_bModal ? TRUE : FALSE; }

  LPCWSTR m_lpszTemplateName = nullptr;  // a resource name or MAKEINTRESOURCE id
  UINT m_nIDHelp = 0;
  CWnd* m_pParentWnd = nullptr;

 protected:
  LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  // Creates the window from a template; the modal and modeless paths share it.
  BOOL CreateFromTemplate(LPCDLGTEMPLATEW lpTemplate, HWND hWndParent, HINSTANCE hInstance);
  // Takes lpszTemplateName as this dialog's template (and help id) and
  // pParentWnd, when given, as its parent, and finds the template among the
  // resources: the module it lies in, its bytes and size (null and 0 when it
  // is missing).
  struct TemplateResource {
    HINSTANCE module = nullptr;
    const BYTE* bytes = nullptr;
    DWORD size = 0;
  };
  TemplateResource TakeTemplateResource(LPCWSTR lpszTemplateName, CWnd* pParentWnd);

  LPCDLGTEMPLATEW m_lpDialogTemplate = nullptr;
  bool m_bModal = false;

  DECLARE_MESSAGE_MAP()
};

// The dialog procedure behind every CDialog window; the object's own handlers
// run in the window procedure before it.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
