#pragma once
// Stops what runs of the installed client before it is removed: asks the
// family's programs to close (broadcast), runs the client's own stop command,
// waits for the client's programs and local services to end (ending those
// that outlive their time) and asks the two Windows services to stop.
// ServiceStopper is the worker thread; its listener is told on the worker
// thread when main has returned. StopServiceDlg is the small modal box
// "Preparing to Uninstall ..." that runs it (never visible in quiet mode).

#include "platform/platform.h"

#include <string>

#include "Kestro/Q5Foundation/Q5Thread.h"
#include "Kestro/vq7/ui/DialogFontLayout.h"

namespace Kestro {

class ServiceStopperListener {
 public:
  virtual ~ServiceStopperListener() = default;
  virtual void onServiceStopperFinished() = 0;
};

class ServiceStopper : public Q5Thread {
 public:
  ServiceStopper();
  // The owner waits for the thread (wait()) before the object goes away.
  ~ServiceStopper() override;

  // Stores the listener and starts the thread without waiting for it.
  bool start(ServiceStopperListener* listener);

  // Polls every intervalMs while a process of that executable name runs, at
  // most maxPolls times; when it still runs then, ends it. True when it ended
  // by itself or was ended.
  static bool waitOrTerminate(const wchar_t* processName, DWORD intervalMs, int maxPolls);

  // The client's stop command for an install folder and installed build:
  // "<folder>\Client\Q5Client.exe" in quotes plus "/stop" or "--stop-all".
  // Empty for an empty folder or a command line that would be too long.
  static std::wstring clientStopCommand(const std::wstring& installPath, const std::wstring& installedBuild);

  void main() override;
  void onTerminated() override;

 private:
  ServiceStopperListener* listener_ = nullptr;
};

// Clears SWP_SHOWWINDOW in quiet mode, so that a window handling
// WM_WINDOWPOSCHANGING with it never becomes visible.
void suppressShowInQuietMode(WINDOWPOS* position);

// Draws the icon centred in a minimised window (both small boxes do).
void paintMinimisedIcon(CWnd& window, HICON icon);

class StopServiceDlg : public CDialog, public ServiceStopperListener {
 public:
  explicit StopServiceDlg(CWnd* parent = nullptr);
  ~StopServiceDlg() override;

  BOOL OnInitDialog() override;
  void onServiceStopperFinished() override;

 protected:
  void OnDestroy();
  void OnPaint();
  void OnWindowPosChanging(WINDOWPOS* position);
  HCURSOR OnQueryDragIcon();
  LRESULT OnStopperFinished(WPARAM, LPARAM);

 private:
  vq7::win32::dialog_font_layout fontLayout_;
  HICON icon_ = nullptr;
  ServiceStopper stopper_;

  DECLARE_MESSAGE_MAP()
};

// Posted by the stopper's listener to its dialog.
constexpr UINT kStopperFinishedMessage = WM_USER + 0x47;

}  // namespace Kestro
