/*
 * The host dialog carries the uninstall as one straight sequence on the UI thread, with a modal
 * dialog for each long step. Each dialog returns only when its worker has reported its end, and
 * this keeps the order: programs end before their services are deleted, and files go before the
 * firewall rules. In quiet mode the question and the completion page are left out, while the steps
 * between them stay the same.
 */
#include "uninstall/UninstallDlg.h"

#include "Kestro/product/OemProduct.h"
#include "Kestro/product/ProductFamily.h"
#include "Kestro/product/TextIds.h"
#include "Kestro/vq7/files/FileSystem.h"
#include "Kestro/vq7/services/Services.h"
#include "resources/resource.h"
#include "setup/dialogs/AlertDlg.h"
#include "setup/install/Firewall.h"
#include "setup/install/ProgramInstruction.h"
#include "uninstall/ServiceStopper.h"
#include "uninstall/UninstallOptions.h"
#include "uninstall/UninstallPages.h"

namespace Kestro {

namespace {

// The limit is passed with each rule separately, so several slow deletions add up.
constexpr DWORD kNetshTimeoutMs = 30000;

}  // namespace

BEGIN_MESSAGE_MAP(CUninstallDlg, CDialog)
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

CUninstallDlg::CUninstallDlg(CWnd* parent)
    : CDialog(IDD_HOST, parent), icon_(::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_APP))) {}

CUninstallDlg::~CUninstallDlg() = default;

BOOL CUninstallDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  fontLayout_.apply(AfxGetResourceHandle(), m_hWnd, m_lpszTemplateName, 96.0);
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  return TRUE;
}

BOOL CUninstallDlg::PreTranslateMessage(MSG* pMsg) {
  // The host is modeless and invisible; Enter or Escape must not end it.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}

void CUninstallDlg::OnDestroy() {
  CDialog::OnDestroy();
  // Released after the base class has handled the destruction of the window that the layout was
  // applied to.
  fontLayout_.release();
}

void CUninstallDlg::OnPaint() {
  if (IsIconic()) {
    // The helper has already done BeginPaint and EndPaint, so the base class must not paint again.
    paintMinimisedIcon(*this, icon_);
    return;
  }
  CDialog::OnPaint();
}

HCURSOR CUninstallDlg::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(icon_); }

void CUninstallDlg::runUninstall() {
  const UninstallSettings& settings = uninstallSettings();
  const bool quiet = settings.options.quiet;

  if (!quiet) {
    CString caption;
    caption.Format(currentText(TextId::UninstallProduct),
                   OemProduct::displayName(currentProduct.productId, currentProduct.programKind, currentProduct.flags));
    const int answer = AlertDlg::Show(this, {.caption = caption.GetString(),
                                             .heading = currentText(TextId::ConfirmUninstall),
                                             .icon = AlertDlg::kIconQuestion,
                                             .button1 = currentText(TextId::Ok),
                                             .button2 = currentText(TextId::Cancel),
                                             .defaultButton = 1});
    // The first button answers 0; with any other answer the sequence ends before a program or
    // service has been touched.
    if (answer != 0) return;
  }

  const std::wstring clientFolder = settings.installPath + L"\\Client\\";
  // Looked up before the removal, which may take these files away; the two answers are needed
  // again for the last firewall rules.
  const bool hdpExisted = pathHasAttributes(clientFolder + L"service\\Q5HDPservice.exe");
  const bool mdnsExisted = pathHasAttributes(clientFolder + L"service\\mDNSResponder.exe");

  {
    // The block ends the dialog's life here: its destructor joins the worker thread, so that
    // thread is done before the services are handled below.
    StopServiceDlg stopper(this);
    stopper.DoModal();
  }

  for (const wchar_t* service : Family::kServices) {
    if (!vq7::win32::service_exists(service)) continue;
    // The worker has already asked for a stop; it is asked for again before the deletion, because
    // Windows keeps a deleted service registered for as long as it still runs.
    vq7::win32::stop_service(service, 1);
    vq7::win32::delete_service(service);
  }

  {
    UninstallProgramDlg removal(this);
    removal.DoModal();
  }

  ProgramMap serverPrograms;
  ProgramMap clientPrograms;
  {
    const ProgramInstructionQen instruction(currentProduct.productId);
    instruction.serverPrograms(serverPrograms);
    instruction.clientPrograms(clientPrograms);
  }
  // Each entry is used twice, once with its relative path and once with its program id, so a rule
  // filed under either name is removed.
  for (const ProgramMap* programs : {&serverPrograms, &clientPrograms}) {
    for (const auto& [relativePath, programId] : *programs) {
      deleteFirewallRule(relativePath, kNetshTimeoutMs);
      deleteFirewallRule(programId, kNetshTimeoutMs);
    }
  }
  if (!hdpExisted) deleteFirewallRule(Q5String(L"Q5HDPservice"), kNetshTimeoutMs);
  if (!mdnsExisted) deleteFirewallRule(Q5String(L"Bonjour"), kNetshTimeoutMs);

  if (!quiet) {
    UninstallationCompleteDlg complete(this);
    complete.DoModal();
  }
}

}  // namespace Kestro
