// Opening the application menu with 20 recent files: the file items made
// anew behind the list caption, the menu laid out and painted once into a
// bitmap of its size, against a plain popup bar of 20 buttons laid out and
// painted the same way (goal <= 2). The file items are taken away before
// each opening, so every run builds all 20 (a menu opened again with an
// unchanged list keeps its items and costs less).
#include "bench/harness/bench.h"

#include <windows.h>

#include "platform/app/RecentFileList.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/ribbon/appmenu/KTPRibbonRecentFileList.h"
#include "toolkit/ribbon/appmenu/KTPRibbonSystemPopupBar.h"

namespace {

constexpr int kAppMenuFiles = 20;

class AppMenuBenchRecentFiles : public CKTPRibbonControlSystemRecentFileList {
 public:
  CRecentFileList* GetRecentFileList() override { return m_pList; }
  CRecentFileList* m_pList = nullptr;
};

// Lays the bar out as an opening does and paints it once.
void AppMenuBenchOpenAndPaint(CKTPCommandBar* pBar, HDC hScreen) {
  const CSize size = pBar->CalcDynamicLayout(0, 0);
  CDC dc;
  dc.Attach(::CreateCompatibleDC(hScreen));
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, size.cx, size.cy);
  HGDIOBJ hOld = ::SelectObject(dc.m_hDC, hBitmap);
  pBar->DrawCommandBar(&dc, CRect(0, 0, size.cx, size.cy));
  ::SelectObject(dc.m_hDC, hOld);
  ::DeleteObject(hBitmap);
  ::DeleteDC(dc.Detach());
}

}  // namespace

KESTRO_BENCH_FIGURE(ribbon_appmenu_open_20_files_vs_popup_20) {
  static const BOOL bStarted =
      KTPInitializeApplication(0) && (CKTPPaintManager::SetTheme(0), KTPPaintManagerAddRef(), TRUE);
  (void)bStarted;
  CKTPCommandBars* pOwner = new CKTPCommandBars;
  CRecentFileList list(0, L"Recent File List", L"File%d", kAppMenuFiles);
  for (int i = kAppMenuFiles; i >= 1; --i) {
    CString strPath;
    strPath.Format(L"C:\\Users\\someone\\Documents\\Projects\\Quarterly report %d.docx", i);
    list.Add(strPath);
  }

  auto* pMenu = new CKTPRibbonSystemPopupBar;
  pMenu->SetCommandBars(pOwner);
  auto* pFiles = static_cast<AppMenuBenchRecentFiles*>(pMenu->GetControls()->Add(new AppMenuBenchRecentFiles, 1));
  pFiles->m_pList = &list;
  pFiles->SetCaption(L"Recent Documents");

  CKTPPopupBar* pPlain = new CKTPPopupBar;
  pPlain->SetCommandBars(pOwner);
  for (int i = 0; i < kAppMenuFiles; ++i) {
    CString strCaption;
    strCaption.Format(L"&%d Quarterly report %d.docx", i % 9 + 1, i + 1);
    pPlain->GetControls()->Add(new CKTPControlButton, 100 + i)->SetCaption(strCaption);
  }

  HDC hScreen = ::GetDC(nullptr);
  bench::Result result = bench::compare(
      kAppMenuFiles, [&] { AppMenuBenchOpenAndPaint(pMenu, hScreen); }, [&] { AppMenuBenchOpenAndPaint(pPlain, hScreen); }, 9,
      [&] {
        while (pMenu->GetControls()->GetCount() > 1) pMenu->GetControls()->Remove(pMenu->GetControls()->GetAt(1));
      });
  ::ReleaseDC(nullptr, hScreen);
  result.note = "application menu with 20 recent files (items made, layout, first paint) / popup bar of 20 buttons, "
                "goal <= 2";

  pMenu->SetCommandBars(nullptr);
  pMenu->InternalRelease();
  pPlain->SetCommandBars(nullptr);
  pPlain->InternalRelease();
  pOwner->InternalRelease();
  return result;
}
