// The "command-bars frame" page's multiple-document scene: an MDI frame
// whose menu bar follows the active child. With a report maximised, the
// child's icon stands in front of the menus and its minimise, restore and
// close buttons behind them; with a sheet of the second document template
// active, the bar shows that template's own menus; with a third document
// open, the sheet's Window menu lists the three windows.
#include "tools/gallery-host/commandbars-frame/CommandBarsFramePage.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/frame/DocTemplate.h"
#include "platform/frame/MDIWnd.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuBar.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameIds.h"

namespace galleryhost {

namespace {

// The two document templates of the page's program, made once and kept by
// the application as a program keeps its templates.
struct PageTemplates {
  CDocTemplate* report = nullptr;
  CDocTemplate* sheet = nullptr;
};

const PageTemplates& pageTemplates() {
  static const PageTemplates templates = [] {
    PageTemplates made;
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    made.report = new CDocTemplate(IDR_CBF_FRAME_MENU, nullptr, RUNTIME_CLASS(CMDIChildWnd), nullptr);
    made.report->m_hMenuShared = ::LoadMenuW(instance, MAKEINTRESOURCEW(IDR_CBF_FRAME_MENU));
    made.sheet = new CDocTemplate(IDR_CBF_SHEET_MENU, nullptr, RUNTIME_CLASS(CMDIChildWnd), nullptr);
    made.sheet->m_hMenuShared = ::LoadMenuW(instance, MAKEINTRESOURCEW(IDR_CBF_SHEET_MENU));
    if (CWinApp* pApp = AfxGetApp()) {
      pApp->AddDocTemplate(made.report);
      pApp->AddDocTemplate(made.sheet);
    }
    return made;
  }();
  return templates;
}

// A 16-pixel document icon drawn here: a page with a folded corner and
// lines (report) or a grid (sheet), in the colour given.
class DrawnIcon {
 public:
  DrawnIcon(bool grid, COLORREF accent) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = 16;
    bmi.bmiHeader.biHeight = -16;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pvBits = nullptr;
    HBITMAP colour = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pvBits, nullptr, 0);
    HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, nullptr);
    if (colour != nullptr && mask != nullptr && pvBits != nullptr) {
      auto* pixels = static_cast<DWORD*>(pvBits);
      auto put = [pixels](int x, int y, COLORREF c) {
        pixels[y * 16 + x] = 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
      };
      const COLORREF edge = RGB(96, 104, 118);
      for (int y = 1; y < 15; ++y)
        for (int x = 2; x < 14; ++x) {
          const bool corner = x >= 10 && y < 5 && (x - 10) > (y - 1);
          if (corner) continue;
          const bool fold = x >= 10 && y < 5 && (x - 10) == (y - 1);
          const bool border = x == 2 || x == 13 || y == 1 || y == 14 || fold;
          put(x, y, border ? edge : RGB(255, 255, 255));
        }
      // The folded corner's inner edges.
      for (int i = 0; i < 4; ++i) {
        put(10, 1 + i, edge);
        put(10 + i, 5, edge);
      }
      if (grid) {
        for (int y = 6; y <= 12; y += 3)
          for (int x = 4; x <= 11; ++x) put(x, y, accent);
        for (int x = 4; x <= 12; x += 4)
          for (int y = 6; y <= 12; ++y) put(x, y, accent);
      } else {
        for (int y = 7; y <= 12; y += 2)
          for (int x = 4; x <= (y == 11 ? 8 : 11); ++x) put(x, y, accent);
      }
      ICONINFO info{TRUE, 0, 0, mask, colour};
      icon_ = ::CreateIconIndirect(&info);
    }
    if (colour != nullptr) ::DeleteObject(colour);
    if (mask != nullptr) ::DeleteObject(mask);
  }
  ~DrawnIcon() {
    if (icon_ != nullptr) ::DestroyIcon(icon_);
  }
  DrawnIcon(const DrawnIcon&) = delete;
  DrawnIcon& operator=(const DrawnIcon&) = delete;
  HICON get() const { return icon_; }

 private:
  HICON icon_ = nullptr;
};

// One document's child window of a template, with a page inside it.
CMDIChildWnd* openChild(CommandBarsFrame& scene, CDocTemplate* pTemplate, LPCWSTR lpszTitle, HICON icon,
                        bool maximised, std::vector<std::unique_ptr<FramePageView>>& views) {
  auto* pFrame = dynamic_cast<CMDIFrameWnd*>(&scene.frame());
  if (pFrame == nullptr) return nullptr;
  auto* pChild = new CMDIChildWnd();
  pChild->m_hMenuShared = pTemplate->m_hMenuShared;
  CCreateContext context;
  context.m_pNewDocTemplate = pTemplate;
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | (maximised ? WS_MAXIMIZE : 0);
  // The icon with the window class: the menu bar takes it as the child
  // becomes active, before anything could be sent to the window.
  const LPCWSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                                reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), icon);
  if (!pChild->Create(lpszClass, lpszTitle, style, CRect(20, 20, 380, 260), pFrame, &context)) return nullptr;
  views.push_back(std::make_unique<FramePageView>());
  if (views.back()->Create(pChild)) pChild->RecalcLayout();
  pump(150);
  return pChild;
}

}  // namespace

CMDIChildWnd* openReportChild(CommandBarsFrame& scene, LPCWSTR lpszTitle, bool maximised,
                              std::vector<std::unique_ptr<FramePageView>>& views) {
  return openChild(scene, pageTemplates().report, lpszTitle, nullptr, maximised, views);
}

namespace {

// The menu bar's caption of every control, for the log when a picture is
// not what it should be.
std::wstring captions(CKTPCommandBar* pBar) {
  std::wstring text;
  for (int i = 0; pBar != nullptr && i < pBar->GetControls()->GetCount(); ++i) {
    CKTPControl* pControl = pBar->GetControls()->GetAt(i);
    if (!pControl->IsVisible()) continue;
    text += L"[" + std::wstring(static_cast<LPCWSTR>(pControl->GetCaption())) + L":" +
            std::to_wstring(pControl->GetID()) + L"] ";
  }
  return text;
}

}  // namespace

void shootFrameMdi(Album& album, CommandIconStore& icons, int nTheme, bool bRightToLeft) {
  const PageTemplates& templates = pageTemplates();
  const DrawnIcon reportIcon(false, RGB(47, 111, 186));
  const DrawnIcon sheetIcon(true, RGB(46, 140, 87));
  // Declared before the scene: the pages go after their windows.
  std::vector<std::unique_ptr<FramePageView>> views;
  CommandBarsFrame::Setup setup;
  setup.theme = nTheme;
  setup.rightToLeft = bRightToLeft;
  setup.mdi = true;
  setup.width = 660;
  setup.height = 440;
  setup.title = L"Office";
  CommandBarsFrame scene(setup, icons);
  const std::wstring reportName = scene.pictureName(L"mdi-report");
  const std::wstring sheetName = scene.pictureName(L"mdi-sheet");
  const std::wstring reportDescription =
      L"An MDI frame (" + scene.lookName() +
      L") with the report maximised: its icon in front of the menus, its minimise, restore and close buttons "
      L"at the menu bar's far end.";
  const std::wstring sheetDescription =
      L"The same frame with a sheet of the second document template active and maximised: the menu bar shows "
      L"that template's menus (Sheet in place of View and Insert), Sheet open.";
  if (!scene.ready()) {
    album.miss(reportName, reportDescription, L"the frame or its bars were not made");
    album.miss(sheetName, sheetDescription, L"the frame or its bars were not made");
    album.miss(scene.pictureName(L"mdi-windows"), L"The Window menu's list of windows.",
               L"the frame or its bars were not made");
    return;
  }
  ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 4, ::GetSystemMetrics(SM_CYSCREEN) - 4);
  // The maximised child's icon in front of the menus, its system menu behind it.
  scene.menuBar()->SetFlags(KTP_MENUBAR_SYSMENUICON);
  CMDIChildWnd* pReport =
      openChild(scene, templates.report, L"Report.doc", reportIcon.get(), true, views);
  if (pReport == nullptr) {
    album.miss(reportName, reportDescription, L"the report's window was not made");
    album.miss(sheetName, sheetDescription, L"the report's window was not made");
    album.miss(scene.pictureName(L"mdi-windows"), L"The Window menu's list of windows.",
               L"the report's window was not made");
    return;
  }
  scene.refresh();
  pump(200);
  std::fwprintf(stderr, L"note: %ls: menu bar %ls\n", reportName.c_str(), captions(scene.menuBar()).c_str());
  shootFrameScene(album, reportName, reportDescription, scene);

  CMDIChildWnd* pSheet = openChild(scene, templates.sheet, L"Budget.xls", sheetIcon.get(), true, views);
  if (pSheet == nullptr) {
    album.miss(sheetName, sheetDescription, L"the sheet's window was not made");
    album.miss(scene.pictureName(L"mdi-windows"), L"The Window menu's list of windows.",
               L"the sheet's window was not made");
    return;
  }
  scene.refresh();
  pump(200);
  std::fwprintf(stderr, L"note: %ls: menu bar %ls\n", sheetName.c_str(), captions(scene.menuBar()).c_str());
  if (CKTPControl* pSheetMenu = scene.menu(L'S')) scene.openPopup(scene.menuBar(), pSheetMenu);
  shootFrameScene(album, sheetName, sheetDescription, scene);
  scene.closePopups();

  // A third document, then the sheet active again: its Window menu lists
  // the three windows.
  const std::wstring windowsName = scene.pictureName(L"mdi-windows");
  const std::wstring windowsDescription =
      L"The same frame with three documents open and Budget.xls active (" + scene.lookName() +
      L"): Window lists the open windows numbered 1 to 3 below its commands, the active one checked.";
  CMDIChildWnd* pMinutes = openChild(scene, templates.report, L"Minutes.doc", reportIcon.get(), true, views);
  if (pMinutes == nullptr) {
    album.miss(windowsName, windowsDescription, L"the third window was not made");
    return;
  }
  if (auto* pFrame = dynamic_cast<CMDIFrameWnd*>(&scene.frame())) pFrame->MDIActivate(pSheet);
  scene.refresh();
  pump(200);
  std::fwprintf(stderr, L"note: %ls: menu bar %ls\n", windowsName.c_str(), captions(scene.menuBar()).c_str());
  CKTPPopupBar* pWindow = scene.openPopup(scene.menuBar(), scene.menu(L'W'));
  if (pWindow == nullptr) {
    album.miss(windowsName, windowsDescription, L"Window did not open");
    return;
  }
  std::fwprintf(stderr, L"note: %ls: Window %ls\n", windowsName.c_str(), captions(pWindow).c_str());
  shootFrameScene(album, windowsName, windowsDescription, scene);
}

}  // namespace galleryhost
