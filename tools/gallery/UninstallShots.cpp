// Uninstall's alerts and pages. The two small worker pages run their real
// workers, which find nothing to stop or remove in the gallery's own Wine
// prefix; the message with which each page closes itself is held back until
// its picture is taken. On a machine where the client is installed those two
// pictures are left out rather than removing anything.
#include "Kestro/Q5Foundation/Q5String.h"
#include "Kestro/product/OemProduct.h"
#include "Kestro/product/TextIds.h"
#include "setup/dialogs/AlertDlg.h"
#include "tools/gallery/Gallery.h"
#include "uninstall/ServiceStopper.h"
#include "uninstall/UninstallOptions.h"
#include "uninstall/UninstallPages.h"

namespace gallery {

using Kestro::currentText;
using Kestro::Q5String;
using Kestro::TextId;

namespace {

bool clientInstalled() {
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  ::RegCloseKey(key);
  return true;
}

// Uninstall.exe's resources for the length of the pictures.
class UninstallResources {
 public:
  UninstallResources() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring file(path);
    file = file.substr(0, file.find_last_of(L'\\') + 1) + L"Uninstall.exe";
    module_ = ::LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module_ != nullptr) AfxSetResourceHandle(module_);
  }
  ~UninstallResources() {
    AfxSetResourceHandle(nullptr);
    if (module_ != nullptr) ::FreeLibrary(module_);
  }
  UninstallResources(const UninstallResources&) = delete;
  UninstallResources& operator=(const UninstallResources&) = delete;

  bool loaded() const { return module_ != nullptr; }

 private:
  HMODULE module_ = nullptr;
};

void alert(Gallery& gallery, const std::wstring& name, const std::wstring& description, CWnd* owner,
           const std::wstring& caption, const std::wstring& heading, const std::wstring& body, int icon,
           const wchar_t* button2, int defaultButton) {
  gallery.shooter.run(
      [&] {
        return AlertDlg::Show(owner, {.caption = caption,
                                      .heading = heading,
                                      .body = body,
                                      .icon = icon,
                                      .button1 = currentText(TextId::Ok),
                                      .button2 = button2,
                                      .defaultButton = defaultButton});
      },
      {{gallery.plan(name, description), AlertDlg::kButton1Id, nullptr}});
}

// A page that ends itself with `closing` once its worker is done: held open
// for the picture, then let go.
template <typename Page>
void workerPage(Gallery& gallery, UINT closing, const std::wstring& name, const std::wstring& description) {
  gallery.plan(name, description);
  HeldMessage hold(closing);
  Page page(gallery.host);
  gallery.shooter.run([&] { return static_cast<int>(page.DoModal()); }, {{name, 0, [&](HWND) { hold.release(); }}});
}

}  // namespace

void shootUninstall(Gallery& gallery) {
  CString confirmCaption;
  confirmCaption.Format(currentText(TextId::UninstallProduct), displayName().c_str());
  alert(gallery, L"uninstall_confirm", L"Uninstall alert: confirmation", gallery.host, confirmCaption.GetString(),
        currentText(TextId::ConfirmUninstall), L"", AlertDlg::kIconQuestion, currentText(TextId::Cancel), 1);
  alert(gallery, L"uninstall_alert_admin", L"Uninstall alert: not an administrator", nullptr, displayName(),
        currentText(TextId::RunAsAdministratorFailed), currentText(TextId::LoginAsAdministrator), AlertDlg::kIconError,
        L"", 0);

  UninstallResources resources;
  if (!resources.loaded()) {
    gallery.plan(L"uninstall_stopping", L"Uninstall: preparing (service stopper)");
    gallery.plan(L"uninstall_progress", L"Uninstall: removal progress page");
    gallery.plan(L"uninstall_complete", L"Uninstall: uninstallation complete page");
    return;
  }
  Kestro::uninstallSettings().installPath.clear();
  if (clientInstalled()) {
    // The workers would stop and remove it.
    gallery.plan(L"uninstall_stopping", L"Uninstall: preparing (service stopper)");
    gallery.plan(L"uninstall_progress", L"Uninstall: removal progress page");
  } else {
    workerPage<Kestro::StopServiceDlg>(gallery, Kestro::kStopperFinishedMessage, L"uninstall_stopping",
                                       L"Uninstall: preparing (service stopper)");
    workerPage<Kestro::UninstallProgramDlg>(gallery, Kestro::kUninstallFinishedMessage, L"uninstall_progress",
                                            L"Uninstall: removal progress page");
  }
  Kestro::UninstallationCompleteDlg complete(gallery.host);
  gallery.shooter.run([&] { return static_cast<int>(complete.DoModal()); },
                      {{gallery.plan(L"uninstall_complete", L"Uninstall: uninstallation complete page")}});
}

}  // namespace gallery
