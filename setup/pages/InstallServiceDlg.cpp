/*
 * Shows the installation's progress while a worker thread does the work. OnInitDialog prepares
 * texts, bar and the spare alert, then starts the worker, which reports back through the listener
 * methods. Those update the controls across threads and finish by posting IDOK or IDCANCEL, which
 * arrive on the UI thread as OnOK or OnCancel. Both wait for the worker before they close the
 * page, and the destructor waits too. State that both threads touch directly, such as quiet and
 * alertsUp_, is atomic.
 */
#include "setup/pages/InstallServiceDlg.h"

#include <commctrl.h>
#include <shobjidl.h>

#include "Kestro/Q5Foundation/Q5String.h"
#include "Kestro/product/OemProduct.h"
#include "Kestro/product/TextIds.h"
#include "setup/dialogs/AlertDlg.h"
#include "setup/dialogs/TextFormat.h"
#include "setup/pages/FailureTexts.h"

namespace Kestro {

namespace {

constexpr UINT kThreadPriority = 99;

std::wstring packageTag() { return currentProduct.registryTag().str(); }

}  // namespace

BEGIN_MESSAGE_MAP(InstallServiceDlg, BaseInstallDlg)
  ON_WM_DESTROY()
  ON_WM_WINDOWPOSCHANGING()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

InstallServiceDlg::InstallServiceDlg(const wchar_t* previousFolder, const wchar_t* targetFolder, int32_t,
                                     int32_t components, const wchar_t* scratchFolder)
    : BaseInstallDlg(IDD),
      worker_(Q5String(L"InstallWorkerThread"), previousFolder, targetFolder, components, scratchFolder, currentProduct,
              kBuildDate),
      previousFolder_(previousFolder != nullptr ? previousFolder : L""),
      targetFolder_(targetFolder != nullptr ? targetFolder : L"") {}

InstallServiceDlg::~InstallServiceDlg() {
  // The page may go without OnOK/OnCancel (a window that never opened): the
  // thread must be over before the listener does.
  waitForWorker();
}

void InstallServiceDlg::DoDataExchange(CDataExchange* pDX) {
  BaseInstallDlg::DoDataExchange(pDX);
  DDX_Control(pDX, kStatusId, status_);
}

BOOL InstallServiceDlg::OnInitDialog() {
  BaseInstallDlg::OnInitDialog();
  std::wstring title = formatText(currentText(TextId::InstallingProduct), productName.c_str());
  // Added after formatting, so the suite name stands at the very end of the title, with no
  // separator put in here.
  if (currentProduct.productId == 23 && currentProduct.programKind == 7) title += currentProduct.suiteName().str();
  helper.set_item_text(kTitleId, title);
  helper.set_item_text_format(kMessage1Id, currentText(TextId::BeingInstalled), productName.c_str());
  ::SendDlgItemMessageW(m_hWnd, kProgressId, PBM_SETRANGE, 0, MAKELPARAM(0, InstallProgress::kRange));
  ::SendDlgItemMessageW(m_hWnd, kProgressId, PBM_SETPOS, 0, 0);
  // Made now, while there is memory: the report it serves may come when
  // there is none.
  const FailureMessage unexpected = installErrorMessage(kInstallErrorUnexpected, failureFacts(0));
  unexpectedAlert_ = {.caption = productName.str(),
                      .heading = unexpected.heading,
                      .body = unexpected.body,
                      .icon = AlertDlg::kIconError,
                      .button1 = currentText(TextId::Ok)};
  // Has to be the last step of the set-up: once the thread runs, a report can come at any moment
  // and may need the bar's range or unexpectedAlert_.
  if (!startWorker()) {
    // No worker, no installation: the page reports it like any failure.
    failWith(currentText(TextId::InstallationFailed), currentText(TextId::UninstallExistingFirst));
  }
  return TRUE;
}

bool InstallServiceDlg::startWorker() {
  worker_.setPriority(kThreadPriority, 0);
  // The listener is set before run(), so that the first report already finds the page.
  worker_.setListener(this);
  return worker_.run();
}

BOOL InstallServiceDlg::PreTranslateMessage(MSG* pMsg) {
  // Enter and Escape would otherwise be turned into IDOK and IDCANCEL by the dialog handling and
  // start to end the page without a report from the worker.
  if (pMsg->message == WM_KEYDOWN) return TRUE;
  return BaseInstallDlg::PreTranslateMessage(pMsg);
}

// Waits without blocking the worker's SendMessage calls; a plain wait would leave each thread
// waiting for the other. It can run twice for one page, from OnOK or OnCancel and again from the
// destructor.
void InstallServiceDlg::waitForWorker() {
  // A failure alert runs on the worker thread with this page as its owner:
  // it disables the page and shows it from there, which waits for this
  // thread to answer.
  while (worker_.isRunning() || alertsUp_.load() > 0) {
    ::MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_SENDMESSAGE, 0);
    // Looking into the queue is what delivers messages sent by other threads. PM_NOREMOVE leaves
    // posted messages where they are, and the 10 ms limit above has the loop test its condition
    // again even when nothing is sent.
    MSG msg;
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  worker_.wait();
}

// The page's own buttons are disabled; these are reached only through the
// commands the worker's reports post.
void InstallServiceDlg::OnOK() {
  // Must come before CDialog::OnOK, which ends the modal loop: the worker may still be sending to
  // the page's controls.
  waitForWorker();
  CDialog::OnOK();
}

void InstallServiceDlg::OnCancel() {
  waitForWorker();
  CDialog::OnCancel();
}

void InstallServiceDlg::OnDestroy() {
  BaseInstallDlg::OnDestroy();
  if (!quiet) {
    if (ITaskbarList3* taskbar = AfxGetApp() != nullptr ? AfxGetApp()->GetITaskbarList3() : nullptr)
      taskbar->SetProgressState(m_hWnd, TBPF_NOPROGRESS);
  }
}

void InstallServiceDlg::OnWindowPosChanging(WINDOWPOS* position) {
  BaseInstallDlg::OnWindowPosChanging(position);
  // Takes the show request out of any position change, so the page stays hidden whoever asks for
  // it. An alert that needs the page therefore has to clear quiet before it calls ShowWindow.
  if (quiet) position->flags &= ~SWP_SHOWWINDOW;
}

BOOL InstallServiceDlg::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  // The application's wait cursor stays while the old product is removed.
  const CWinApp* app = AfxGetApp();
  // TRUE ends the handling of the message, so no window below sets its own cursor over the wait
  // cursor.
  if (app != nullptr && app->m_nWaitCursorCount > 0) return TRUE;
  return BaseInstallDlg::OnSetCursor(window, hitTest, message);
}

void InstallServiceDlg::setStatus(const wchar_t* text) {
  // A sent message returns only after the control has taken the text, so callers may pass the
  // buffer of a temporary string. The handle is null until DoDataExchange has bound the control.
  if (status_.m_hWnd != nullptr) ::SendMessageW(status_.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void InstallServiceDlg::showTaskbarProgress(int32_t position) {
  if (quiet) return;
  CWinApp* app = AfxGetApp();
  ITaskbarList3* taskbar = app != nullptr ? app->GetITaskbarList3() : nullptr;
  if (taskbar == nullptr) return;
  taskbar->SetProgressState(m_hWnd, TBPF_NORMAL);
  taskbar->SetProgressValue(m_hWnd, static_cast<ULONGLONG>(position), InstallProgress::kRange);
}

void InstallServiceDlg::advanceProgress(int32_t steps) {
  // The position is read back from the bar itself, so fixed steps continue from wherever the
  // installer's ticks have left it.
  const auto current = static_cast<int32_t>(::SendDlgItemMessageW(m_hWnd, kProgressId, PBM_GETPOS, 0, 0));
  const int32_t position = InstallProgress::advance(current, steps);
  ::SendDlgItemMessageW(m_hWnd, kProgressId, PBM_SETPOS, static_cast<WPARAM>(position), 0);
  showTaskbarProgress(position);
}

void InstallServiceDlg::onMsiProgress(int32_t ticks) {
  // Gets a function instead of a value, so the bar is asked across threads only if addTicks calls
  // it. A negative result means there is no new position to show.
  const int32_t position = progress_.addTicks(
      ticks, [this] { return static_cast<int32_t>(::SendDlgItemMessageW(m_hWnd, kProgressId, PBM_GETPOS, 0, 0)); });
  if (position < 0) return;
  // Posted, so frequent ticks do not wait for the UI thread to move the bar. The window is checked
  // because posting to a null handle would put the message in the calling thread's own queue.
  if (HWND bar = ::GetDlgItem(m_hWnd, kProgressId)) ::PostMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
  showTaskbarProgress(position);
}

void InstallServiceDlg::onCopyPreviousData() {
  setStatus(currentText(TextId::CopyingPreviousData));
  advanceProgress(2);
}

void InstallServiceDlg::onUnpackPackages() {
  setStatus(currentText(TextId::UnpackingPackages));
  advanceProgress(4);
}

// Must be posted: a sent IDOK would not return before OnOK does, and OnOK waits for this very
// thread to finish.
void InstallServiceDlg::onInstallSucceeded() { ::PostMessageW(m_hWnd, WM_COMMAND, IDOK, 0); }

void InstallServiceDlg::onStopPreviousPrograms() {
  setStatus(currentText(TextId::StoppingPreviousPrograms));
  advanceProgress(2);
}

void InstallServiceDlg::onInstallPrerequisites(int32_t index) {
  // The text is set once for the whole group, while each prerequisite moves the bar: three of them
  // ask for 3 x 4 = 12 steps.
  if (index == 0) setStatus(currentText(TextId::InstallingPrerequisites));
  advanceProgress(4);
}

void InstallServiceDlg::onPackageInstallationStart(const wchar_t*) {
  // The page names the product's package, whatever the worker unpacked.
  setStatus(formatText(currentText(TextId::InstallingPackage), packageTag().c_str()).c_str());
  advanceProgress(2);
}

void InstallServiceDlg::onPackageInstallationMsiRemoveForReinstall() {
  if (!quiet)
    helper.post([] {
      // Raises the wait cursor count that OnSetCursor tests; onPackageInstallationMsiInstall
      // lowers it again. The two calls have to stay paired, or the wait cursor would remain over
      // the page.
      if (CWinApp* app = AfxGetApp()) app->BeginWaitCursor();
    });
  progress_.beginRemove();
  helper.set_item_text(kMessage1Id, formatText(currentText(TextId::BeingRemoved), productName.c_str()));
}

void InstallServiceDlg::onPackageInstallationMsiInstall() {
  if (!quiet)
    helper.post([] {
      if (CWinApp* app = AfxGetApp()) app->EndWaitCursor();
    });
  progress_.beginInstall();
  helper.set_item_text(kMessage1Id, formatText(currentText(TextId::BeingInstalled), productName.c_str()));
}

void InstallServiceDlg::onProgressRange(int32_t start, uint32_t total) { progress_.reset(start, total); }

void InstallServiceDlg::setProgressWeight(int32_t weight) { progress_.setWeight(weight); }

// Counts the stored weight as ticks: after setProgressWeight(50) this does the same as
// onProgress(50).
void InstallServiceDlg::onProgressWeighted() { onMsiProgress(progress_.weight()); }

void InstallServiceDlg::onProgress(int32_t ticks) { onMsiProgress(ticks); }

void InstallServiceDlg::onStatusText(const wchar_t* text) { setStatus(text != nullptr ? text : L""); }

void InstallServiceDlg::onInitializeProgram() {
  setStatus(currentText(TextId::InitializingProgram));
  ::SendDlgItemMessageW(m_hWnd, kProgressId, PBM_SETPOS, InstallProgress::kRange, 0);
  showTaskbarProgress(InstallProgress::kRange);
}

void InstallServiceDlg::onRestartRequired() { restartRequired_ = true; }

int InstallServiceDlg::showAlert(const std::wstring& heading, const std::wstring& body, bool yesNo) {
  // exchange reads and clears quiet in one step, so only the first alert brings the page up. It is
  // cleared before ShowWindow because OnWindowPosChanging would otherwise strip the request.
  if (quiet.exchange(false) && m_hWnd != nullptr) ShowWindow(SW_SHOWNORMAL);
  return AlertDlg::Show(this, {.caption = productName.str(),
                               .heading = heading,
                               .body = body,
                               .icon = AlertDlg::kIconError,
                               .button1 = currentText(yesNo ? TextId::Yes : TextId::Ok),
                               .button2 = yesNo ? currentText(TextId::No) : L""});
}

void InstallServiceDlg::failWith(const std::wstring& heading, const std::wstring& body) {
  // The alert comes first here, so the page stays open as its owner until the user has answered;
  // only then is the end posted.
  showAlert(heading, body, false);
  ::PostMessageW(m_hWnd, WM_COMMAND, IDCANCEL, 0);
}

void InstallServiceDlg::failUnexpectedly() {
  // The page hears of the end before anything is allocated for it: should
  // memory have run out for good, the alert cannot be shown, but the page
  // does not wait on with its buttons disabled.
  struct AlertUp {
    // Counts the alert while `up` lives, also when Show leaves by an exception. It is created
    // before IDCANCEL is posted; otherwise waitForWorker could find the count at 0 and let the
    // page go under its alert.
    std::atomic<int>& count;
    explicit AlertUp(std::atomic<int>& c) : count(c) { ++count; }
    ~AlertUp() { --count; }
  } up(alertsUp_);
  ::PostMessageW(m_hWnd, WM_COMMAND, IDCANCEL, 0);
  if (quiet.exchange(false)) ShowWindow(SW_SHOWNORMAL);
  AlertDlg::Show(this, unexpectedAlert_);
}

void InstallServiceDlg::onError(int32_t kind) {
  if (kind == kInstallErrorUnexpected) {
    failUnexpectedly();
    return;
  }
  const FailureMessage message = installErrorMessage(kind, failureFacts(0));
  // A result of 1 is the first button, Yes. It is the one way out of onError that posts no end, so
  // the page stays open for further reports.
  if (message.question) {
    // Yes goes on with the installation; No, Escape and the close box stop it.
    if (showAlert(message.heading, message.body, true) != 1) return;
    failWith(currentText(TextId::InstallationStopped), L"");
    return;
  }
  failWith(message.heading, message.body);
}

void InstallServiceDlg::onInstallFailed(int32_t kind, const wchar_t*, int32_t code) {
  // The tag passed in is not used; failureFacts names the package by packageTag(). The code is
  // handed on here, while onError has none and passes 0.
  const FailureMessage message = installFailureMessage(kind, failureFacts(code));
  failWith(message.heading, message.body);
}

FailureFacts InstallServiceDlg::failureFacts(int32_t code) const {
  return FailureFacts{previousFolder_, targetFolder_, packageTag(), code};
}

}  // namespace Kestro
