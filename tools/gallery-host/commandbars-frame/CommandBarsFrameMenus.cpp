// The docked frame's menus: keyboard tips after Alt on the menu bar (the
// other bars get tips too, File and the Format bar sharing F, Standard and
// Styles sharing S, Tools and Table sharing T) and on File opened by its
// tip's letters (Print and Properties sharing P, the disabled Share's tip
// translucent); File with the application's four recent files; View's
// Toolbars submenu listing the bars that can be shown and hidden, checked
// when shown.
#include <cstdio>
#include <memory>

#include "platform/app/RecentFileList.h"
#include "platform/app/WinApp.h"
#include "toolkit/commandbars/bars/tracking/KTPCommandBarKeyboardTip.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameDocked.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameIds.h"

namespace galleryhost {

namespace {

void typeKeys(std::initializer_list<WORD> keys) {
  for (WORD vk : keys) {
    INPUT down = keyInput(vk, false);
    INPUT up = keyInput(vk, true);
    ::SendInput(1, &down, sizeof(INPUT));
    ::SendInput(1, &up, sizeof(INPUT));
    pump(120);
  }
}

// The tips shown, as "FI FO E ..." for the log.
std::wstring tipTexts(CKTPCommandBars* pOwner) {
  std::wstring text;
  for (int i = 0; i < pOwner->GetKeyboardTips().GetSize(); ++i) {
    CKTPCommandBarKeyboardTip* pTip = pOwner->GetKeyboardTips()[i];
    if (pTip != nullptr) text += std::wstring(static_cast<LPCWSTR>(pTip->GetTipText())) + L" ";
  }
  return text;
}

// The application's recent files for the scene's life: four documents of
// the current folder, so that the menu shows them by name.
class RecentFiles {
 public:
  RecentFiles() {
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr) return;
    app_ = pApp;
    saved_ = pApp->m_pRecentFileList;
    list_ = std::make_unique<CRecentFileList>(0, L"Recent File List", L"File%d", 4);
    wchar_t folder[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, folder);
    std::wstring base = folder;
    if (!base.empty() && base.back() != L'\\') base += L'\\';
    // Added oldest first: the newest stands at the top.
    for (const wchar_t* name : {L"Minutes 2026-11.doc", L"Staff & budget.doc", L"Quarterly figures.doc",
                                L"Annual report.doc"})
      list_->Add((base + name).c_str());
    pApp->m_pRecentFileList = list_.get();
  }
  ~RecentFiles() {
    if (app_ != nullptr) app_->m_pRecentFileList = saved_;
  }
  RecentFiles(const RecentFiles&) = delete;
  RecentFiles& operator=(const RecentFiles&) = delete;

 private:
  CWinApp* app_ = nullptr;
  CRecentFileList* saved_ = nullptr;
  std::unique_ptr<CRecentFileList> list_;
};

}  // namespace

void shootDockedMenuBarTips(Album& album, DockedFrame& docked) {
  CommandBarsFrame& scene = docked.scene();
  CKTPCommandBars* pOwner = scene.owner();
  // Alt pressed and released on the frame: the menu bar in keyboard mode
  // with its tips, and every other shown bar's.
  const std::wstring tipsBar = scene.pictureName(L"tips-menubar");
  const std::wstring tipsBarDescription =
      L"Keyboard tips after Alt (" + scene.lookName() +
      L"): a tip under each menu of the menu bar and at the corner of every other bar shown; File and the "
      L"Format bar share F and get FI and FO, Standard and Styles get ST and SY, Tools and Table TO and TA.";
  settleFrame(docked);
  docked.focus(docked.view());
  typeKeys({VK_MENU});
  pump(150);
  if (pOwner->GetKeyboardTips().GetSize() == 0) {
    std::fwprintf(stderr, L"note: %ls: Alt showed no tips; shown by the owner\n", tipsBar.c_str());
    scene.menuBar()->SetTrackingMode(TRUE, FALSE, TRUE);
    pOwner->ShowKeyboardTips(scene.menuBar(), 1);
    pump(120);
  }
  std::fwprintf(stderr, L"note: %ls: tips %ls\n", tipsBar.c_str(), tipTexts(pOwner).c_str());
  shootFrameScene(album, tipsBar, tipsBarDescription, scene);
}

void shootDockedMenus(Album& album, DockedFrame& docked) {
  CommandBarsFrame& scene = docked.scene();
  CKTPCommandBars* pOwner = scene.owner();
  const RecentFiles recent;
  CKTPPopupBar* pFile = popupOf(scene.menu(L'F'));
  // Share cannot be used in this document: disabled, and kept so by the
  // idle update.
  if (pFile != nullptr) {
    if (CKTPControl* pShare = pFile->GetControls()->FindControl(ID_CB_SHARE)) {
      pShare->SetFlags(pShare->GetFlags() | 0x8);
      pShare->SetEnabled(FALSE);
    }
  }
  shootDockedMenuBarTips(album, docked);

  // F and I: File's tip, which opens File with its own tips.
  const std::wstring tipsFile = scene.pictureName(L"tips-file");
  const std::wstring tipsFileDescription =
      L"File opened by typing its tip FI (" + scene.lookName() +
      L"), showing its own tips: Print and Properties share P and get PR and PO, the four recent files 1 to 4, "
      L"and the tip of Share, which is disabled, translucent.";
  typeKeys({'F', 'I'});
  pump(150);
  if (pFile == nullptr || !pFile->IsVisible() || pOwner->GetKeyboardTipsLevel(pFile) == 0) {
    std::fwprintf(stderr, L"note: %ls: the letters did not open File with its tips; opened by the picture\n",
                  tipsFile.c_str());
    settleFrame(docked);
    pFile = scene.openPopup(scene.menuBar(), scene.menu(L'F'));
    if (pFile != nullptr) pOwner->ShowKeyboardTips(pFile, 2);
    pump(120);
  }
  std::fwprintf(stderr, L"note: %ls: tips %ls\n", tipsFile.c_str(), tipTexts(pOwner).c_str());
  if (pFile == nullptr || !pFile->IsVisible()) {
    album.miss(tipsFile, tipsFileDescription, L"File did not open");
  } else {
    shootFrameScene(album, tipsFile, tipsFileDescription, scene);
  }
  typeKeys({VK_ESCAPE, VK_ESCAPE, VK_ESCAPE});
  settleFrame(docked);

  // File by a click's path: the recent files in place of their marker.
  const std::wstring recentName = scene.pictureName(L"recent");
  const std::wstring recentDescription =
      L"File (" + scene.lookName() +
      L") with the application's four recent files in place of the list's marker, numbered 1 to 4, the "
      L"ampersand of \"Staff & budget.doc\" shown as it is written; Share disabled.";
  pFile = scene.openPopup(scene.menuBar(), scene.menu(L'F'));
  if (pFile == nullptr) {
    album.miss(recentName, recentDescription, L"File did not open");
  } else {
    shootFrameScene(album, recentName, recentDescription, scene);
  }
  settleFrame(docked);

  // View, then its Toolbars submenu.
  const std::wstring toolbarsName = scene.pictureName(L"toolbars");
  const std::wstring toolbarsDescription =
      L"View's Toolbars submenu (" + scene.lookName() +
      L"): every bar that can be closed and has a context-menu entry, checked when shown (Standard, Format, "
      L"Drawing, Review, Styles, Table) and the hidden Web bar unchecked; the menu bar is not listed.";
  CKTPPopupBar* pView = scene.openPopup(scene.menuBar(), scene.menu(L'V'));
  CKTPControl* pToolbarsMenu = nullptr;
  for (int i = 0; pView != nullptr && i < pView->GetControls()->GetCount(); ++i) {
    CKTPControl* pControl = pView->GetControls()->GetAt(i);
    if (popupOf(pControl) != nullptr) {
      pToolbarsMenu = pControl;
      break;
    }
  }
  if (pToolbarsMenu == nullptr || scene.openPopup(pView, pToolbarsMenu) == nullptr) {
    album.miss(toolbarsName, toolbarsDescription, L"View or its Toolbars submenu did not open");
  } else {
    shootFrameScene(album, toolbarsName, toolbarsDescription, scene);
  }
  settleFrame(docked);
}

}  // namespace galleryhost
