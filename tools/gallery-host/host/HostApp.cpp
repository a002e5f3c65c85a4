// kestro_gallery_host.exe --out FOLDER [--page NAME]... | --list
//   | --interactive [--theme N] [--width PX] [--dpi N] [--rtl]
// Pictures of toolkit classes that neither Setup nor Uninstall creates, for
// people to look at beside the programs' own pictures. Each page (Pages.h)
// writes FOLDER\<page>\<name>.png and FOLDER\<page>\catalogue.txt, and
// FOLDER\pages.txt lists the pages run, one "name<TAB>title" line each.
// The pictures do not depend on the language, so the host runs once.
// Exit code 0 when every picture was taken, 2 when some were missed, 1 for a
// bad command line or a folder that cannot be made.
// --interactive shows the ribbon page's frame on the screen, in look N
// (6, the ribbon's bitmap look, unless given), PX pixels wide, at N DPI and
// right to left if asked, for a person to try; it runs until closed.
#include "platform/platform.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "tests/testkit/testkit.h"
#include "toolkit/common/core/KTPApplication.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Pages.h"

namespace galleryhost {

namespace {

struct Arguments {
  std::wstring out;
  std::vector<std::wstring> pages;
  bool list = false;
  bool interactive = false;
  RibbonTrial trial;
};

// A whole number within [low, high], or false.
bool readNumber(const wchar_t* text, int low, int high, int& value) {
  wchar_t* end = nullptr;
  const long n = std::wcstol(text, &end, 10);
  if (end == text || *end != L'\0' || n < low || n > high) return false;
  value = static_cast<int>(n);
  return true;
}

bool parseArguments(Arguments& arguments) {
  int count = 0;
  LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (argv == nullptr) return false;
  bool ok = true;
  for (int i = 1; i < count && ok; ++i) {
    const std::wstring name = argv[i];
    if (name == L"--list") {
      arguments.list = true;
    } else if (name == L"--interactive") {
      arguments.interactive = true;
    } else if (name == L"--rtl") {
      arguments.trial.rtl = true;
    } else if (name == L"--theme" && i + 1 < count) {
      ok = readNumber(argv[++i], 0, 64, arguments.trial.theme);
    } else if (name == L"--width" && i + 1 < count) {
      ok = readNumber(argv[++i], 100, 4000, arguments.trial.width);
    } else if (name == L"--dpi" && i + 1 < count) {
      ok = readNumber(argv[++i], 48, 480, arguments.trial.dpi);
    } else if ((name == L"--out" || name == L"--page") && i + 1 < count) {
      (name == L"--out" ? arguments.out : arguments.pages.emplace_back()) = argv[++i];
    } else {
      ok = false;
    }
  }
  ::LocalFree(argv);
  return ok && (arguments.list || arguments.interactive || !arguments.out.empty());
}

const Page* findPage(const std::wstring& name) {
  for (const Page& page : allPages())
    if (name == page.name) return &page;
  return nullptr;
}

std::string utf8(const std::wstring& text) { return testkit::utf8(text); }

}  // namespace

class HostApp : public CWinApp {
 public:
  HostApp() : CWinApp(nullptr) {}

  BOOL InitInstance() override {
    exitCode_ = run();
    return FALSE;
  }

  int ExitInstance() override {
    if (CKTPApplication* toolkit = CKTPApplication::GetIfAlive()) toolkit->Shutdown();
    CWinApp::ExitInstance();
    return exitCode_;
  }

 private:
  int run();

  int exitCode_ = 1;
};

int HostApp::run() {
  Arguments arguments;
  if (!parseArguments(arguments)) {
    std::fwprintf(stderr,
                  L"usage: kestro_gallery_host --out FOLDER [--page NAME]... | --list\n"
                  L"       | --interactive [--theme N] [--width PX] [--dpi N] [--rtl]\n");
    return 1;
  }
  if (arguments.list) {
    // A third column "own" marks a page taken only when named.
    for (const Page& page : allPages())
      std::fwprintf(stdout, L"%ls\t%ls%ls\n", page.name, page.title, page.ownPass ? L"\town" : L"");
    return 0;
  }
  std::vector<const Page*> chosen;
  for (const std::wstring& name : arguments.pages) {
    const Page* page = findPage(name);
    if (page == nullptr) {
      std::fwprintf(stderr, L"kestro_gallery_host: no page \"%ls\" (--list names them)\n", name.c_str());
      return 1;
    }
    chosen.push_back(page);
  }
  if (chosen.empty())
    for (const Page& page : allPages())
      if (!page.ownPass) chosen.push_back(&page);

  KTPInitializeApplication(0);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&controls);
  CWinApp::InitInstance();
  if (arguments.interactive) return tryRibbon(arguments.trial);

  size_t planned = 0, missed = 0;
  std::wstring index;
  for (const Page* page : chosen) {
    const std::wstring folder = arguments.out + L"\\" + page->name;
    const int created = ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    if (created != ERROR_SUCCESS && created != ERROR_ALREADY_EXISTS) {
      std::fwprintf(stderr, L"kestro_gallery_host: cannot create %ls\n", folder.c_str());
      return 1;
    }
    Album album(folder);
    page->shoot(album);
    if (!album.finish())
      std::fwprintf(stderr, L"kestro_gallery_host: cannot write %ls\\catalogue.txt\n", folder.c_str());
    planned += album.planned();
    missed += album.missed().size();
    index += std::wstring(page->name) + L"\t" + page->title + L"\n";
    std::fwprintf(stdout, L"%ls: %zu of %zu pictures\n", folder.c_str(), album.planned() - album.missed().size(),
                  album.planned());
  }
  testkit::writeFile(arguments.out + L"\\pages.txt", utf8(index));
  return missed == 0 && planned > 0 ? 0 : 2;
}

HostApp theApp;

}  // namespace galleryhost
