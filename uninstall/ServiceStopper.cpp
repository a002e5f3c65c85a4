/*
 * Here a background thread ends the client's running parts while a modal box waits for it. The box
 * starts the thread at the end of OnInitDialog and passes itself as listener. When the thread's
 * work is over, the listener call posts a message to the box, whose handler posts IDOK and so ends
 * the modal loop. Two drawing and visibility helpers are shared with the other dialogs of the
 * program.
 */
#include "uninstall/ServiceStopper.h"

#include "Kestro/product/BroadcastMessage.h"
#include "Kestro/product/FamilyRecords.h"
#include "Kestro/product/OemProduct.h"
#include "Kestro/product/ProductFamily.h"
#include "Kestro/product/TextIds.h"
#include "Kestro/vq7/services/Services.h"
#include "resources/resource.h"
#include "setup/install/ProcessLookup.h"
#include "setup/install/ProgramInstruction.h"
#include "setup/install/RunProcess.h"
#include "uninstall/UninstallOptions.h"

namespace Kestro {

namespace {

constexpr const wchar_t* kClientPrograms[] = {
    L"Q5Client.exe",          L"Q5DumpFileUploader.exe", L"Q5ProblemReporter.exe", L"AdministrationService.exe",
    L"MonitoringService.exe", L"StreamingService.exe",
};

// Each program gets up to 600 s (1200 polls of 500 ms) to end by itself.
constexpr DWORD kPollInterval = 500;
// With 500 ms between looks, 1200 polls give 1200 x 0.5 s = 600 s.
constexpr int kMaxPolls = 1200;

}  // namespace

ServiceStopper::ServiceStopper() : Q5Thread(Q5String(L"ServiceStopper")) {}

ServiceStopper::~ServiceStopper() = default;

bool ServiceStopper::start(ServiceStopperListener* listener) {
  listener_ = listener;
  return run(false);
}

// The process is looked for before each sleep, so a program that isn't running costs no waiting at
// all. The count reaches maxPolls only after that many sleeps; the loop then ends without another
// look and termination is attempted.
bool ServiceStopper::waitOrTerminate(const wchar_t* processName, DWORD intervalMs, int maxPolls) {
  int polls = 0;
  while (polls < maxPolls && findProcessByName(processName, nullptr)) {
    ::Sleep(intervalMs);
    ++polls;
  }
  // A count below the limit means that the lookup, not the limit, ended the loop.
  if (polls < maxPolls) return true;
  return terminateProcessByName(processName, intervalMs) == 0;
}

std::wstring ServiceStopper::clientStopCommand(const std::wstring& installPath, const std::wstring& installedBuild) {
  // Without a folder the command would name "\Client\Q5Client.exe" on
  // whatever drive is current: nothing of ours, so nothing is run.
  if (installPath.empty()) return {};
  const std::wstring command = quotedCommandLine(installPath + L"\\Client\\Q5Client.exe",
                                                 ProgramInstructionQen::clientStopArgument(installedBuild));
  // The empty result makes main skip the command; the polling and the service stops still take
  // place.
  if (command.size() > kMaxCommandLineLength) return {};
  return command;
}

void ServiceStopper::main() {
  const std::wstring& installPath = uninstallSettings().installPath;
  const std::wstring clientFolder = installPath + L"\\Client";

  const AppReg::TAVRO family(true);
  const std::wstring command = clientStopCommand(installPath, family.buildNumber().str());

  AppEnv::broadcastClientShutdown(AppEnv::clientShutdownMessage(), currentProduct);

  // The outcome is not examined, because the polling below covers the client's programs whether or
  // not the command had an effect.
  if (!command.empty()) runProcess(command.c_str(), clientFolder.c_str(), SW_SHOW, RunWaitForExit, INFINITE, nullptr);

  // The programs are waited for one after another, so the longest polling is 6 x 600 s, one hour.
  // A program that ends while an earlier one is being waited for adds nothing.
  for (const wchar_t* program : kClientPrograms) waitOrTerminate(program, kPollInterval, kMaxPolls);

  for (const wchar_t* service : Family::kServices) {
    if (vq7::win32::service_exists(service)) vq7::win32::stop_service(service, 0);
  }
}

void ServiceStopper::onTerminated() {
  Q5Thread::onTerminated();
  if (listener_ != nullptr) listener_->onServiceStopperFinished();
}

void suppressShowInQuietMode(WINDOWPOS* position) {
  if (position != nullptr && uninstallSettings().options.quiet) position->flags &= ~static_cast<UINT>(SWP_SHOWWINDOW);
}

// BeginPaint also validates the update region; without it Windows would keep sending WM_PAINT. The
// + 1 rounds an odd remainder up: a 37 pixel wide client and a 32 pixel icon give (37 - 32 + 1) /
// 2 = 3.
void paintMinimisedIcon(CWnd& window, HICON icon) {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(window.m_hWnd, &paint);
  window.SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  RECT client;
  window.GetClientRect(&client);
  const int x = (client.right - client.left - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int y = (client.bottom - client.top - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
  ::DrawIcon(dc, x, y, icon);
  ::EndPaint(window.m_hWnd, &paint);
}

BEGIN_MESSAGE_MAP(StopServiceDlg, CDialog)
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_WINDOWPOSCHANGING()
  ON_WM_QUERYDRAGICON()
  ON_MESSAGE(kStopperFinishedMessage, &StopServiceDlg::OnStopperFinished)
END_MESSAGE_MAP()

StopServiceDlg::StopServiceDlg(CWnd* parent)
    : CDialog(IDD_UNINSTALL_STOPPING, parent), icon_(::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_APP))) {}

StopServiceDlg::~StopServiceDlg() {
  // The thread has left main when the box ends, but it may still be
  // finishing its lifecycle; it must be done with the object first.
  stopper_.wait();
}

BOOL StopServiceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  fontLayout_.apply(AfxGetResourceHandle(), m_hWnd, m_lpszTemplateName, 96.0);
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  SetWindowText(currentText(TextId::Setup));
  ::SetDlgItemTextW(m_hWnd, IDC_STOPPING_TEXT, currentText(TextId::PreparingToUninstall));
  // Started last, because the thread may finish at once and its listener call needs m_hWnd and a
  // finished dialog.
  stopper_.start(this);
  return TRUE;
}

// Called on the worker thread, so it posts instead of sending: the worker doesn't wait for the UI
// thread and no window is touched from here.
void StopServiceDlg::onServiceStopperFinished() { ::PostMessageW(m_hWnd, kStopperFinishedMessage, 0, 0); }

void StopServiceDlg::OnDestroy() {
  CDialog::OnDestroy();
  fontLayout_.release();
}

void StopServiceDlg::OnPaint() {
  if (IsIconic()) {
    paintMinimisedIcon(*this, icon_);
    return;
  }
  CDialog::OnPaint();
}

void StopServiceDlg::OnWindowPosChanging(WINDOWPOS* position) {
  // The base class goes first, so that whatever it does to the flags, the show flag is cleared
  // after it.
  CDialog::OnWindowPosChanging(position);
  suppressShowInQuietMode(position);
}

HCURSOR StopServiceDlg::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(icon_); }

LRESULT StopServiceDlg::OnStopperFinished(WPARAM, LPARAM) {
  ::Sleep(100);
  // IDOK takes the same way as a pressed OK button and ends DoModal.
  PostMessage(WM_COMMAND, IDOK, 0);
  return 1;
}

}  // namespace Kestro
