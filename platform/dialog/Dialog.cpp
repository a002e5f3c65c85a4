/*
 * Creates dialog windows from templates and runs them modeless or modal. Both ways meet in
 * CreateFromTemplate, which attaches the object through the creation hook, so WM_INITDIALOG
 * already reaches HandleInitDialog and then OnInitDialog. DoModal adds its own message loop and a
 * scope object that disables the owner and later undoes everything; EndDialog ends that loop and
 * supplies the result. UpdateData wraps DoDataExchange and turns a refused value into FALSE, which
 * OnOK uses to keep the dialog open.
 */
#include "platform/dialog/Dialog.h"

#include "platform/core/Module.h"
#include "platform/core/Exception.h"
#include "platform/dialog/DataExchange.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Menu.h"
#include "platform/wnd/MsgMapEntries.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

INT_PTR CALLBACK AfxDlgProc(HWND, UINT message, WPARAM, LPARAM) {
  // Let the dialog manager set the initial focus unless OnInitDialog (which
  // runs in the window procedure) decides otherwise.
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEW(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

BOOL CDialog::CreateFromTemplate(LPCDLGTEMPLATEW lpTemplate, HWND hWndParent, HINSTANCE hInstance) {
  if (lpTemplate == nullptr || m_hWnd != nullptr) return FALSE;
  // The hook is armed for this one creation call and must be removed straight after it, or it
  // could take the next window the thread creates for this dialog.
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateDialogIndirectParamW(hInstance, lpTemplate, hWndParent, &AfxDlgProc, 0);
  AfxUnhookWindowCreate();
  if (hWnd == nullptr) return FALSE;
  // Success means that the hook attached this object to the very window the call returned.
  return m_hWnd == hWnd;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCEW(nIDTemplate), pParentWnd); }

CDialog::TemplateResource CDialog::TakeTemplateResource(LPCWSTR lpszTemplateName, CWnd* pParentWnd) {
  m_lpszTemplateName = lpszTemplateName;
  // Only an integer id can serve as help id, and one already set is kept: id 130 gives help id 130
  // when the field is 0, while a string name leaves it at 0.
  if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0) {
    m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
  }
  if (pParentWnd != nullptr) m_pParentWnd = pParentWnd;
  TemplateResource found;
  found.module = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
  HRSRC resource = ::FindResourceW(found.module, lpszTemplateName, RT_DIALOG);
  HGLOBAL loaded = resource ? ::LoadResource(found.module, resource) : nullptr;
  // The bytes belong to the loaded module: they are read-only, need no freeing and last as long as
  // the module stays loaded.
  found.bytes = loaded ? static_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
  found.size = found.bytes ? ::SizeofResource(found.module, resource) : 0;
  return found;
}

BOOL CDialog::Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd) {
  if (lpszTemplateName == nullptr) return FALSE;
  const TemplateResource found = TakeTemplateResource(lpszTemplateName, pParentWnd);
  if (found.bytes == nullptr) return FALSE;
  // Cleared before the window exists, because an EndDialog call from OnInitDialog already reads
  // it.
  m_bModal = false;
  return CreateFromTemplate(reinterpret_cast<LPCDLGTEMPLATEW>(found.bytes),
                            m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, found.module);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd) {
  if (pParentWnd != nullptr) m_pParentWnd = pParentWnd;
  m_bModal = false;
  return CreateFromTemplate(lpDialogTemplate, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, AfxGetResourceHandle());
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd) {
  if (lpDialogTemplate == nullptr) return FALSE;
  // Only the pointer is kept, and DoModal prefers it to a resource name.
  m_lpDialogTemplate = lpDialogTemplate;
  if (pParentWnd != nullptr) m_pParentWnd = pParentWnd;
  return TRUE;
}

INT_PTR CDialog::DoModal() {
  if (m_hWnd != nullptr) return -1;
  LPCDLGTEMPLATEW lpTemplate = m_lpDialogTemplate;
  HINSTANCE module = AfxGetResourceHandle();
  if (lpTemplate == nullptr) {
    if (m_lpszTemplateName == nullptr) return -1;
    module = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    HRSRC resource = ::FindResourceW(module, m_lpszTemplateName, RT_DIALOG);
    HGLOBAL loaded = resource ? ::LoadResource(module, resource) : nullptr;
    lpTemplate = loaded ? static_cast<LPCDLGTEMPLATEW>(::LockResource(loaded)) : nullptr;
    if (lpTemplate == nullptr) return -1;
  }

  HWND hWndParent = GetSafeOwner(m_pParentWnd);
  // An owner that is already disabled is left alone. Otherwise a nested dialog would enable, on
  // its way out, a window that an outer dialog still needs disabled.
  const bool enableParent =
      hWndParent != nullptr && hWndParent != ::GetDesktopWindow() && ::IsWindowEnabled(hWndParent);

  // Whatever happens below (an exception from a handler included), the owner
  // is enabled again and the dialog's window does not outlive the call.
  struct ModalScope {
    CDialog& dialog;
    HWND parent;
    bool enableParent;
    ModalScope(CDialog& d, HWND p, bool e) : dialog(d), parent(p), enableParent(e) {
      if (enableParent) ::EnableWindow(parent, FALSE);
      dialog.m_bModal = true;
    }
    // The order matters. The dialog is hidden first, then the owner is enabled while the dialog
    // still exists: destroying the active window with its owner disabled would let Windows
    // activate some other window, perhaps another program's.
    ~ModalScope() {
      if (dialog.m_hWnd != nullptr) {
        ::SetWindowPos(dialog.m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
      }
      if (enableParent) ::EnableWindow(parent, TRUE);
      // The owner is activated only if the dialog is still the active window, so a user who has
      // moved to another window is not pulled back.
      if (parent != nullptr && dialog.m_hWnd != nullptr && ::GetActiveWindow() == dialog.m_hWnd) {
        ::SetActiveWindow(parent);
      }
      if (dialog.m_hWnd != nullptr) dialog.DestroyWindow();
      dialog.m_bModal = false;
    }
  } scope(*this, hWndParent, enableParent);

  // Both are set before creation because OnInitDialog runs inside CreateFromTemplate and may
  // already end the dialog; setting them afterwards would wipe out its result.
  m_nModalResult.store(-1);
  m_bContinueModal.store(true);
  if (CreateFromTemplate(lpTemplate, hWndParent, module)) {
    // A dialog with DS_NOIDLEMSG does not tell its owner that it waits for input.
    const DWORD flags = MLF_SHOWONIDLE | ((GetStyle() & DS_NOIDLEMSG) != 0 ? MLF_NOIDLEMSG : 0);
    // The loop is skipped when the dialog was ended during its own creation.
    if (ContinueModal()) RunModalLoop(flags);
  } else {
    m_bContinueModal.store(false);
    m_nModalResult.store(-1);
  }
  // The value is read before the scope's destructor destroys the window, so handlers that run
  // during destruction cannot change what is returned.
  return m_nModalResult.load();
}

void CDialog::EndDialog(int nResult) {
  if (m_bModal) {
    EndModalLoop(nResult);
  } else if (m_hWnd != nullptr) {
    ::EndDialog(m_hWnd, nResult);
  }
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  Default();
  RECT before{};
  ::GetWindowRect(m_hWnd, &before);
  // The position is taken on both sides of this call so that a move made by the override shows.
  // Only the top left corner counts: a dialog that merely grew from 300 to 400 pixels wide, with
  // its corner unmoved, is still centred.
  BOOL result = OnInitDialog();
  RECT after{};
  ::GetWindowRect(m_hWnd, &after);
  const DWORD style = GetStyle();
  // A dialog that did not place itself appears over its owner.
  if (before.left == after.left && before.top == after.top && (style & WS_CHILD) == 0 && (style & DS_ABSALIGN) == 0 &&
      !::IsIconic(m_hWnd)) {
    CenterWindow();
  }
  return result;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // Refused data leaves the dialog open for the user to correct it.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (CUserException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  CWnd::PreTranslateMessage(pMsg);  // tool tips, when the dialog turned them on
  // IsDialogMessageW dispatches the messages it handles, so it is offered keyboard input only; a
  // TRUE result means that the message must not be dispatched again.
  if (m_hWnd == nullptr || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
  return ::IsDialogMessageW(m_hWnd, pMsg);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  // Unlike a plain SetFocus, this message also keeps the default button's border right. The 1 says
  // that wParam is a window handle.
  if (pWndCtrl != nullptr) ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), 1);
}
