// kestro_gallery.exe --lang N --out FOLDER [--safemode]
// Pictures of every page and alert of Setup and Uninstall in one language,
// for people to compare the languages side by side. The process is prepared
// as Setup prepares itself (toolkit, common controls, product 52, language,
// environment, right-to-left, skin), then each dialog is shown and captured
// into FOLDER\NN-locale\<name>.png. Beside the pictures: "language.txt" (the
// language's own name, UTF-8) and "catalogue.txt" (one "name<TAB>English
// description" line per picture, in order) and "misfits.txt" (one
// "name<TAB>finding" line per text that does not fit its control). Exit code 0 when every picture
// was taken, 2 when some were missed, 1 for a bad command line.
// With --safemode the skin is left off, as both programs leave it off when
// started with "/safemode": the same dialogs in the system's own dress.
#include "platform/platform.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Kestro/product/Language.h"
#include "Kestro/product/OemProduct.h"
#include "Kestro/product/ProcessStart.h"
#include "Kestro/vq7/window/MessageWindow.h"
#include "setup/app/ProgramSkin.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/drawing/KTPAuxData.h"
#include "tools/gallery/Gallery.h"

namespace gallery {

namespace {

constexpr int32_t kProductId = 52;
constexpr UINT kHostTemplate = 102;

struct Arguments {
  int language = -1;
  std::wstring out;
  bool safeMode = false;
};

bool parseArguments(Arguments& arguments) {
  int count = 0;
  LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (argv == nullptr) return false;
  bool known = true;
  for (int i = 1; i < count && known; ++i) {
    const std::wstring name = argv[i];
    if (name == L"--safemode") {
      arguments.safeMode = true;
      continue;
    }
    if (i + 1 >= count) {
      known = false;
      break;
    }
    ++i;
    if (name == L"--lang") {
      wchar_t* end = nullptr;
      const long value = std::wcstol(argv[i], &end, 10);
      if (end != nullptr && *end == 0 && value >= 0 && value < Kestro::kLanguageCount)
        arguments.language = static_cast<int>(value);
    } else if (name == L"--out") {
      arguments.out = argv[i];
    } else {
      known = false;
    }
  }
  ::LocalFree(argv);
  return known && arguments.language >= 0 && !arguments.out.empty();
}

std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size =
      ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
  return result;
}

bool writeText(const std::wstring& path, const std::wstring& text) {
  FILE* file = _wfopen(path.c_str(), L"wb");
  if (file == nullptr) return false;
  const std::string bytes = utf8(text);
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}

std::wstring languageFolderName(int language) {
  wchar_t number[8] = {};
  std::swprintf(number, 8, L"%02d-", language);
  return number + std::wstring(Kestro::Language::localeName(language));
}

}  // namespace

class GalleryApp : public CWinApp {
 public:
  GalleryApp() : CWinApp(nullptr) {}

  BOOL InitInstance() override {
    exitCode_ = run();
    return FALSE;
  }

  int ExitInstance() override {
    Kestro::vq7::win32::message_window_registry::get().window().destroy();
    if (CKTPApplication* toolkit = CKTPApplication::GetIfAlive()) toolkit->Shutdown();
    CWinApp::ExitInstance();
    return exitCode_;
  }

 private:
  int run();
  void prepare(int language);

  int exitCode_ = 1;
};

// As Setup's start-up, with the language given instead of the product's
// default: the dialog fonts follow the language chosen here.
void GalleryApp::prepare(int language) {
  Kestro::useUserLocaleForConversions();
  KTPInitializeApplication(0);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&controls);
  CWinApp::InitInstance();
  AfxEnableControlContainer();
  EnableTaskbarInteraction(TRUE);

  const bool rightToLeft =
      Kestro::prepareProductProcess(kProductId, Kestro::OemProduct::kDesktopClient, [language] { return language; });
  if (CKTPAuxData* aux = KTPAuxData(); rightToLeft && aux != nullptr) aux->SetRightToLeft(TRUE);
  Kestro::vq7::win32::message_window_registry::get().window().create(nullptr);
}

int GalleryApp::run() {
  Arguments arguments;
  if (!parseArguments(arguments)) {
    std::fwprintf(stderr, L"usage: kestro_gallery --lang 0..%d --out FOLDER [--safemode]\n", Kestro::kLanguageCount - 1);
    return 1;
  }
  prepare(arguments.language);

  const std::wstring folder = arguments.out + L"\\" + languageFolderName(arguments.language);
  const int created = ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
  if (created != ERROR_SUCCESS && created != ERROR_ALREADY_EXISTS) {
    std::fwprintf(stderr, L"kestro_gallery: cannot create %ls\n", folder.c_str());
    return 1;
  }
  writeText(folder + L"\\language.txt", Kestro::Language::displayName(arguments.language));

  if (!arguments.safeMode) Kestro::loadProgramSkin(Kestro::skinDescriptionFor(kProductId), true);
  Gallery gallery(folder);
  {
    // The programs' hidden host dialog, owner of their dialogs.
    CDialog host;
    if (host.Create(kHostTemplate, nullptr)) gallery.host = &host;
    m_pMainWnd = gallery.host;
    shootSetup(gallery);
    shootUninstall(gallery);
    m_pMainWnd = nullptr;
    if (host.m_hWnd != nullptr) host.DestroyWindow();
  }
  if (!arguments.safeMode) Kestro::unloadProgramSkin();

  std::wstring catalogue;
  for (const auto& [name, description] : gallery.catalogue) catalogue += name + L"\t" + description + L"\n";
  writeText(folder + L"\\catalogue.txt", catalogue);
  std::wstring misfits;
  for (const std::wstring& line : gallery.shooter.misfits()) misfits += line + L"\n";
  writeText(folder + L"\\misfits.txt", misfits);

  for (const std::wstring& name : gallery.shooter.missed()) std::fwprintf(stderr, L"missed: %ls\n", name.c_str());
  const size_t taken = gallery.shooter.taken().size();
  std::fwprintf(stdout, L"%ls: %zu of %zu pictures\n", folder.c_str(), taken, gallery.catalogue.size());
  return taken == gallery.catalogue.size() ? 0 : 2;
}

GalleryApp theApp;

}  // namespace gallery
