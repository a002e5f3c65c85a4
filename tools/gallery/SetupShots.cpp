// Setup's pages, popup and alerts, each shown by the class Setup shows it
// with and with the texts Setup gives it. Where Setup builds an alert inside
// its sequence (which needs the whole application), the same call is made
// here with the same texts; the gates and the progress page's failures run
// through the programs' own code.
#include <thread>

#include "Kestro/Q5Foundation/Q5String.h"
#include "Kestro/product/Language.h"
#include "Kestro/product/OemProduct.h"
#include "Kestro/product/ProductFamily.h"
#include "Kestro/product/TextIds.h"
#include "setup/app/InstallMessageBox.h"
#include "setup/app/StartupGates.h"
#include "setup/dialogs/AlertDlg.h"
#include "setup/pages/ConfirmInstallationDlg.h"
#include "setup/dialogs/TextFormat.h"
#include "setup/pages/FolderRules.h"
#include "setup/pages/InstallEulaDlg.h"
#include "setup/pages/InstallFolderDlg.h"
#include "setup/pages/InstallServiceDlg.h"
#include "setup/pages/InstallationCompleteDlg.h"
#include "setup/pages/LanguageChoice.h"
#include "setup/pages/LanguageSelectorDlg.h"
#include "setup/pages/SetupMode.h"
#include "setup/pages/WelcomeDlg.h"
#include "tests/testkit/testkit.h"
#include "tools/gallery/Gallery.h"
#include "tools/gallery/LanguageGroups.h"

namespace gallery {

using Kestro::currentText;
using Kestro::Q5String;
using Kestro::TextId;

namespace {

// The same program set goes to the pages below that ask for one, so their pictures describe one
// and the same installation.
constexpr int32_t kProgramTypes = Kestro::Family::kDesktopClientType;
constexpr int32_t kComponents = Kestro::Family::kDesktopClientComponent;

// The product's install folder name directly under drive C: a name of Foo gives C:\Foo. The folder
// page's last attempt and the progress page both use it.
std::wstring defaultFolder() { return L"C:\\" + Kestro::currentProduct.installFolderName().str(); }

// One alert as Setup's sequence shows it: owned by the host, topmost.
void alert(Gallery& gallery, const std::wstring& name, const std::wstring& description, const std::wstring& caption,
           const std::wstring& heading, const std::wstring& body, int icon, const wchar_t* button1,
           const wchar_t* button2 = L"", int defaultButton = 0) {
  // The step names the first button's id, so the helper waits for a dialog that has such a button
  // and does not take some other dialog for the alert. With no action given, run() posts IDCANCEL
  // once the picture is taken. The value Show returns is of no interest here.
  gallery.shooter.run(
      [&] {
        return AlertDlg::Show(gallery.host, {.caption = caption,
                                             .heading = heading,
                                             .body = body,
                                             .icon = icon,
                                             .button1 = button1,
                                             .button2 = button2,
                                             .defaultButton = defaultButton});
      },
      {{gallery.plan(name, description), AlertDlg::kButton1Id, nullptr}});
}

template <typename Page>
void page(Gallery& gallery, Page& dialog, const std::wstring& name, const std::wstring& description) {
  // The single step has no item id, so the first new dialog of the process is taken as the page,
  // and no action, so it is cancelled after its picture. The caller keeps ownership of the dialog
  // object, which has to outlive this call.
  gallery.shooter.run([&] { return static_cast<int>(dialog.DoModal()); }, {{gallery.plan(name, description)}});
}

// The install progress page without its worker: the page as it opens, for
// the pictures, and as the listener the failure reports go to.
class IdleInstallPage : public Kestro::InstallServiceDlg {
 public:
  // Takes no arguments, so the progress picture and each failure alert can start from a fresh page
  // with the same folders and program set. As startWorker() reports success without starting
  // anything, the page changes only through the listener calls made from outside.
  IdleInstallPage()
      : InstallServiceDlg(L"D:\\Varlo", defaultFolder().c_str(), kProgramTypes, kComponents, L"C:\\Varlo\\Install") {}

 protected:
  // The page as it opens, without an installation running behind it.
  bool startWorker() override { return true; }
};

void shootLanguageSelector(Gallery& gallery) {
  // Read before the selector appears, because the selector may change the current language; the
  // last line of the function applies this value again.
  const int language = Kestro::currentLanguage;
  // As on a second run: the selector proposes the language saved by the first.
  Kestro::saveLanguage(language);
  // Has to exist before the selector is constructed and until it has closed, so that the groups
  // are reported as on Windows whether the selector asks for them while being built or while
  // opening. The import is restored when the function returns.
  const ScopedLanguageGroups windowsGroups;
  Kestro::LanguageSelectorDlg selector(gallery.host);
  page(gallery, selector, L"setup_language_selector",
       L"Setup: language selector (a language the product does not offer is proposed as English)");
  // Later pages take their texts from the current language, so the one in force at the start is
  // put back whatever the selector left behind.
  Kestro::applyLanguage(language, true);
}

void shootWelcome(Gallery& gallery) {
  struct Form {
    int overlap;
    bool upgrade;
    const wchar_t* name;
    const wchar_t* description;
  };
  // The upgrade form offers one hidden choice and looks like the first.
  static const Form forms[] = {
      {0, false, L"setup_welcome_install", L"Setup: welcome page, nothing installed"},
      {2, false, L"setup_welcome_repair_remove", L"Setup: welcome page, same version installed (repair/remove)"},
      {1, false, L"setup_welcome_partial", L"Setup: welcome page, some programs installed"},
  };
  // The setup mode is shared state that outlives a page. It is reset before each form so that no
  // page starts from the choice of the one before, and once more after the loop for the pages that
  // follow.
  for (const Form& form : forms) {
    Kestro::setupMode = Kestro::kSetupModeNotChosen;
    // The page's choices follow from the overlap value: in the table 0 goes with nothing
    // installed, 1 with some programs and 2 with the same version.
    Kestro::WelcomeDlg welcome(Kestro::WelcomeDlg::optionMaskFor(form.overlap, form.upgrade), kProgramTypes);
    page(gallery, welcome, form.name, form.description);
  }
  Kestro::setupMode = Kestro::kSetupModeNotChosen;
}

// Stands in for the system's free-space query and reports 1 TiB for each figure, so the real disk
// cannot cause a refusal. A caller may pass null for a figure it does not want. The constant is 64
// bits wide because a shift by 40 does not fit an int.
BOOL WINAPI plentyOfSpace(LPCWSTR, PULARGE_INTEGER available, PULARGE_INTEGER total, PULARGE_INTEGER free) {
  const ULONGLONG bytes = 1ull << 40;
  if (available != nullptr) available->QuadPart = bytes;
  if (total != nullptr) total->QuadPart = bytes;
  if (free != nullptr) free->QuadPart = bytes;
  return TRUE;
}

// Reports 1 GiB free on a disk of 1 TiB. The total is the same as in plentyOfSpace, so the free
// space is all that changes between the two.
BOOL WINAPI littleSpace(LPCWSTR, PULARGE_INTEGER available, PULARGE_INTEGER total, PULARGE_INTEGER free) {
  if (available != nullptr) available->QuadPart = 1ull << 30;
  if (total != nullptr) total->QuadPart = 1ull << 40;
  if (free != nullptr) free->QuadPart = 1ull << 30;
  return TRUE;
}

// The folder page and the three refusals of its Next button: no folder (then
// the folder picker, which is closed unseen), a folder too long for the
// install, a drive without enough space.
void shootFolder(Gallery& gallery) {
  Kestro::InstallFolderDlg folderPage(false, CString(), kProgramTypes, kComponents);
  // Filled in by the first step. Later steps are handed the alert's or the picker's window, yet
  // still have to type into the page and press its buttons.
  HWND pageWindow = nullptr;
  auto next = [&](const std::wstring& folder) {
    ::SetDlgItemTextW(pageWindow, Kestro::InstallFolderDlg::kFolderId, folder.c_str());
    // The text is sent and in place before this press is posted. Posting also lets the helper
    // thread carry on while the page's thread is busy inside the alert the press brings up.
    Shooter::press(pageWindow, IDOK);
  };
  auto pressOk = [](HWND alertWindow) {
    // The pause after the press gives the alert time to close before the helper touches the page
    // or looks for the next window.
    Shooter::press(alertWindow, AlertDlg::kButton1Id);
    ::Sleep(300);
  };
  // Each round adds 26 characters to the first two, and the loop ends at the first length above
  // the limit. With a limit of 100 the lengths would run 2, 28, 54, 80 and 106, and the last would
  // be used.
  std::wstring longFolder = L"C:";
  while (longFolder.size() <= Kestro::kMaxInstallFolderLength) longFolder += L"\\A folder with a long name";

  // Installed before the page opens, so that the empty and the overlong folder are not judged
  // against the real disk. The function it replaces is kept and put back after the run.
  const Kestro::DiskFreeSpaceFn original = Kestro::setDiskFreeSpaceForTesting(&plentyOfSpace);
  // Every step brings up the window the next one waits for, so their order cannot be changed
  // freely. The alert steps ask for the first button's id, which keeps them from matching a dialog
  // without it.
  std::vector<Step> steps{
      {gallery.plan(L"setup_folder", L"Setup: install folder page"), 0,
       [&](HWND window) {
         pageWindow = window;
         next(L"");
       }},
      {gallery.plan(L"alert_folder_empty", L"Setup alert: no install folder given"), AlertDlg::kButton1Id, pressOk},
      // The folder picker that follows the empty-folder alert.
      {L"", 0,
       [&](HWND picker) {
         // The window is null if no picker appeared within the 4 seconds this step allows. The
         // action runs all the same, so the overlong folder is still tried and the remaining
         // alerts can still come up.
         if (picker != nullptr) Shooter::press(picker, IDCANCEL);
         ::Sleep(300);
         next(longFolder);
       },
       4000},
      {gallery.plan(L"alert_folder_too_long", L"Setup alert: install folder too long"), AlertDlg::kButton1Id,
       [&](HWND alertWindow) {
         pressOk(alertWindow);
         // Switched only now, and together with a folder of ordinary length, so that the next
         // refusal comes from the lack of space and not from the folder's length.
         Kestro::setDiskFreeSpaceForTesting(&littleSpace);
         next(defaultFolder());
       }},
      {gallery.plan(L"alert_folder_space", L"Setup alert: not enough disk space"), AlertDlg::kButton1Id,
       [&](HWND alertWindow) {
         pressOk(alertWindow);
         // The alert is dismissed first, then the page itself is cancelled, which lets DoModal
         // return and the run end.
         Shooter::press(pageWindow, IDCANCEL);
       }},
  };
  // The steps hold references to the locals above. That works because run() joins its helper
  // thread before it returns.
  gallery.shooter.run([&] { return static_cast<int>(folderPage.DoModal()); }, steps);
  Kestro::setDiskFreeSpaceForTesting(original);
}

void shootProgress(Gallery& gallery) {
  IdleInstallPage progress;
  Step step{gallery.plan(L"setup_progress", L"Setup: install progress page (package being installed)")};
  // The reports of an install up to the Windows Installer's run, so that the
  // picture shows a status line and a part-filled bar.
  step.prepare = [&](HWND) {
    // Called on the helper thread once the page's window is visible. The reports come ahead of
    // run()'s paint delay, which leaves the page time to redraw before the picture.
    progress.onUnpackPackages();
    progress.onStopPreviousPrograms();
    progress.onInstallPrerequisites(0);
    progress.onPackageInstallationStart(L"");
    // The range is given before the position, so that 500 out of 0 to 1000 reads as half done.
    progress.onProgressRange(0, 1000);
    progress.onProgress(500);
  };
  gallery.shooter.run([&] { return static_cast<int>(progress.DoModal()); }, {step});
}

// The progress page's failure alerts, raised through the page's own listener
// operations as the install worker raises them (on a thread of their own).
void installFailure(Gallery& gallery, const std::wstring& name, const std::wstring& description,
                    const std::function<void(IdleInstallPage&)>& report, bool declineFirst = false) {
  IdleInstallPage progress;
  std::thread reporter;
  // The first step takes no picture; it only starts the report once the page is open. The report
  // gets its own thread because one that waits for its alert to be answered would otherwise block
  // the helper, which is the one that answers it.
  std::vector<Step> steps{
      {L"", 0, [&](HWND) { reporter = std::thread([&] { report(progress); }); }},
      {gallery.plan(name, description), AlertDlg::kButton1Id,
       [&](HWND alertWindow) {
         Shooter::press(alertWindow, declineFirst ? AlertDlg::kButton2Id : AlertDlg::kButton1Id);
       }},
  };
  // Declining the first alert leads to a second one, which needs a step of its own to be pictured
  // and closed.
  if (declineFirst) {
    steps.push_back({gallery.plan(L"alert_install_stopped", L"Setup alert: data copy declined, install stopped"),
                     AlertDlg::kButton1Id,
                     [](HWND alertWindow) { Shooter::press(alertWindow, AlertDlg::kButton1Id); }});
  }
  gallery.shooter.run([&] { return static_cast<int>(progress.DoModal()); }, steps);
  // The report uses the page, so it must have finished before the page is destroyed. Destroying a
  // thread object that was not joined would also end the program.
  if (reporter.joinable()) reporter.join();
}

void shootInstallFailures(Gallery& gallery) {
  // The one kind answered with the second button, which adds the picture of the stopped install to
  // this run.
  installFailure(
      gallery, L"alert_install_error_6", L"Setup alert: copying previous data failed (Yes/No)",
      [](IdleInstallPage& p) { p.onError(6); }, true);
  struct ErrorKind {
    int32_t kind;
    const wchar_t* description;
  };
  static const ErrorKind errors[] = {
      {7, L"Setup alert: unpacking a package failed"},           {8, L"Setup alert: prerequisites failed"},
      {9, L"Setup alert: removing the previous version failed"}, {10, L"Setup alert: automatic start failed"},
      {1, L"Setup alert: install failed (any other error)"},
      {11, L"Setup alert: install failed unexpectedly (a step ran out of memory)"},
  };
  for (const ErrorKind& error : errors) {
    // The picture name is built from the kind, so kind 7 becomes alert_install_error_7 and a kind
    // may appear only once in the table. The report may refer to the loop variable because
    // installFailure joins its thread before returning.
    installFailure(gallery, L"alert_install_error_" + std::to_wstring(error.kind), error.description,
                   [&](IdleInstallPage& p) { p.onError(error.kind); });
  }
  struct FailureKind {
    int32_t kind;
    int32_t code;
    const wchar_t* name;
    const wchar_t* description;
  };
  // Kind 1 is listed twice, with code 5 and with code 0, to show the text with and without a code.
  // The names are therefore written out, as the kind alone would give two pictures the same name.
  static const FailureKind failures[] = {
      {1, 5, L"alert_install_failed_1", L"Setup alert: file access error with code"},
      {1, 0, L"alert_install_failed_1_nocode", L"Setup alert: file access error"},
      {2, 0, L"alert_install_failed_2", L"Setup alert: package file damaged"},
      {3, 0, L"alert_install_failed_3", L"Setup alert: stopping programs failed"},
      {4, 1060, L"alert_install_failed_4", L"Setup alert: installing the service failed"},
      {5, 1603, L"alert_install_failed_5", L"Setup alert: Windows Installer package failed"},
      {8, 0, L"alert_install_failed_8", L"Setup alert: runtime installers failed (installation failed)"},
  };
  for (const FailureKind& failure : failures) {
    installFailure(gallery, failure.name, failure.description,
                   [&](IdleInstallPage& p) { p.onInstallFailed(failure.kind, L"step", failure.code); });
  }
}

void shootCompletion(Gallery& gallery) {
  Kestro::InstallationCompleteDlg complete;
  page(gallery, complete, L"setup_complete", L"Setup: installation complete page");
  // A second object, so that the restart form starts from a fresh page. The flag is set before the
  // page is shown.
  Kestro::InstallationCompleteDlg restart;
  restart.restartRequired = 1;
  page(gallery, restart, L"setup_complete_restart", L"Setup: installation complete page, restart required");
}

void shootPleaseWait(Gallery& gallery) {
  Kestro::InstallMessageBox popup;
  // The popup is not modal, so it is captured directly on this thread instead of through run() and
  // its helper.
  popup.create(gallery.host);
  if (popup.m_hWnd == nullptr) {
    // The picture is planned even when the popup could not be created, so the plan is the same on
    // both paths.
    gallery.plan(L"setup_please_wait", L"Setup: please-wait popup");
    return;
  }
  popup.setMessage(Q5String(currentText(TextId::PleaseWait)));
  RECT rect{};
  ::GetWindowRect(popup.m_hWnd, &rect);
  // Centres the popup: 400 pixels wide on a 1920 pixel screen, its left edge lands at 760. It goes
  // topmost because the picture is taken from the screen, where another window could cover it.
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  ::SetWindowPos(popup.m_hWnd, HWND_TOPMOST, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // No modal loop runs here, so messages are pumped by hand to let the popup repaint. An interval
  // of 500 ms would give a wait of 1400 ms, past the second wake-up but short of the third.
  popup.startAnimation();
  // Two wake-ups of the popup's thread: two dots on each side.
  testkit::pumpMessages(2 * Kestro::InstallMessageBox::kWakeIntervalMs + 400);
  gallery.shooter.capture(popup.m_hWnd, gallery.plan(L"setup_please_wait", L"Setup: please-wait popup"));
  popup.DestroyWindow();
}

void shootGates(Gallery& gallery) {
  struct Gate {
    Kestro::StartupGate gate;
    const wchar_t* name;
    const wchar_t* description;
  };
  static const Gate gates[] = {
      {Kestro::StartupGate::kSingleInstance, L"alert_gate_instance", L"Setup alert: another installation runs"},
      {Kestro::StartupGate::kWindowsVersion, L"alert_gate_windows", L"Setup alert: Windows version unsupported"},
      {Kestro::StartupGate::kWindows64, L"alert_gate_64bit", L"Setup alert: 32-bit Windows unsupported"},
      {Kestro::StartupGate::kAdministrator, L"alert_gate_admin", L"Setup alert: not an administrator"},
  };
  const std::wstring title = displayName();
  for (const Gate& gate : gates) {
    // The refusal is requested directly, without the condition behind it being tested, so every
    // alert can be shown on one machine. The zero only satisfies run(), which expects a result.
    gallery.shooter.run(
        [&] {
          Kestro::showGateRefusal(gate.gate, title);
          return 0;
        },
        {{gallery.plan(gate.name, gate.description), AlertDlg::kButton1Id, nullptr}});
  }
}

void shootSequenceAlerts(Gallery& gallery) {
  const std::wstring caption = displayName();
  const wchar_t* ok = currentText(TextId::Ok);
  alert(gallery, L"alert_previous_other_product", L"Setup alert: another product installed", caption,
        currentText(TextId::AnotherProductInstalled), currentText(TextId::AnotherProductCannotContinue),
        AlertDlg::kIconError, ok);
  alert(gallery, L"alert_previous_old_form", L"Setup alert: another version installed (old form)", caption,
        currentText(TextId::AnotherVersionInstalled), currentText(TextId::AnotherVersionCannotContinue),
        AlertDlg::kIconError, ok);
  alert(gallery, L"alert_previous_damaged", L"Setup alert: installation damaged", caption,
        currentText(TextId::ProgramDamaged), currentText(TextId::RemoveAndReinstall), AlertDlg::kIconError, ok);
  alert(gallery, L"alert_previous_newer", L"Setup alert: newer version installed", caption,
        currentText(TextId::HigherVersionInstalled), currentText(TextId::HigherVersionCannotContinue),
        AlertDlg::kIconError, ok);
  alert(gallery, L"alert_upgrade_question", L"Setup alert: upgrade question", caption,
        currentText(TextId::UpgradeQuestion), currentText(TextId::LowerVersionInstalled), AlertDlg::kIconQuestion, ok,
        currentText(TextId::Cancel), 0);
  alert(gallery, L"alert_remove_failed", L"Setup alert: Uninstall could not be started", caption,
        currentText(TextId::CurrentDirectoryFailed), currentText(TextId::RunUninstallManually), AlertDlg::kIconError,
        ok);
  // The heading has two lines, the completion text with the product's name and the question below
  // it. Unlike the other alerts here, this one passes 1 and not 0 as its default button.
  alert(gallery, L"alert_restart_question", L"Setup alert: restart question", caption,
        Kestro::formatText(currentText(TextId::InstallationCompleteNamed), caption.c_str()) + L"\n" +
            currentText(TextId::RestartQuestion),
        currentText(TextId::RestartRequired), AlertDlg::kIconQuestion, currentText(TextId::Restart),
        currentText(TextId::Cancel), 1);
}

}  // namespace

void shootSetup(Gallery& gallery) {
  // Comes first because it changes and then reapplies the language; the pages after it are built
  // once that is settled.
  shootLanguageSelector(gallery);
  shootWelcome(gallery);
  Kestro::InstallEulaDlg licence;
  page(gallery, licence, L"setup_licence", L"Setup: licence page");
  shootFolder(gallery);
  Kestro::ConfirmInstallationDlg confirm(kProgramTypes);
  page(gallery, confirm, L"setup_confirm", L"Setup: confirmation page");
  shootProgress(gallery);
  shootCompletion(gallery);
  shootPleaseWait(gallery);
  shootGates(gallery);
  shootSequenceAlerts(gallery);
  shootInstallFailures(gallery);
}

}  // namespace gallery
