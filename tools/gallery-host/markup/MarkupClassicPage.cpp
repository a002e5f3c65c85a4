// The "markup-classic" page: the buttons, check boxes, radio buttons and
// scroll bars of the markup page again, drawn with the visual style off
// (classic frame controls). tools/gallery-host/run switches the prefix's
// style off for this page's pass and on again after it; the page checks
// that it took, and where the system still answers that a style is active
// it switches the controls to classic drawing through their seams instead.
#include "platform/platform.h"

#include <list>
#include <string>

#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/markup-elements/controls/KTPMarkupButtonBase.h"
#include "toolkit/markup-elements/scrolling/KTPMarkupScrollBar.h"
#include "tools/gallery-host/markup/MarkupScenes.h"
#include "tools/gallery-host/host/Pages.h"

namespace galleryhost {

namespace {

BOOL WINAPI noAppTheme() { return FALSE; }

void classicButtonTheme(CKTPWinThemeWrapper* pTheme) {
  pTheme->CreatePrivateTable();
  pTheme->SetTableEntry(CKTPWinThemeWrapper::kIsAppThemed, reinterpret_cast<FARPROC>(&noAppTheme));
}

BOOL classicBar(CKTPWinThemeWrapper*) { return FALSE; }

// The seams for as long as it lives, when the system kept its style.
class ClassicSeams {
 public:
  explicit ClassicSeams(bool bNeeded) : bNeeded_(bNeeded) {
    if (!bNeeded_) return;
    CKTPMarkupButtonBase::SetThemeSetup(&classicButtonTheme);
    KTPMARKUPSCROLLBARSYSTEM system = KTPMarkupGetScrollBarSystem();
    system.pfnIsAppThemeReady = &classicBar;
    KTPMarkupSetScrollBarSystem(&system);
  }
  ~ClassicSeams() {
    if (!bNeeded_) return;
    CKTPMarkupButtonBase::SetThemeSetup(nullptr);
    KTPMarkupSetScrollBarSystem(nullptr);
  }
  ClassicSeams(const ClassicSeams&) = delete;
  ClassicSeams& operator=(const ClassicSeams&) = delete;

 private:
  bool bNeeded_;
};

// What classic drawing shows differently from the styled pictures.
std::wstring classicRemark(const std::wstring& name) {
  if (name == L"markup-buttons" || name == L"markup-scroll-mouse")
    return L" Classic frames have no hot look: the hot one is drawn as at rest.";
  if (name == L"markup-check-boxes")
    return L" The classic box is drawn without an inactive state: the disabled box looks as an enabled one.";
  return L"";
}

}  // namespace

void shootMarkupClassicPage(Album& album) {
  const bool bThemed = CKTPWinThemeWrapper().IsAppThemed() != FALSE;
  const std::wstring how = bThemed ? L" The system kept its visual style: the controls were switched to classic "
                                     L"drawing through their theme seams."
                                   : L" The visual style is switched off: the system answers that none is active.";
  ClassicSeams seams(bThemed);
  // The scenes again under names and titles of their own; the strings stay
  // where they are while the scenes are shot.
  std::list<std::wstring> strings;
  for (auto table : {&markupControlScenes, &markupScrollScenes}) {
    for (const MarkupScene& scene : table()) {
      if (std::wstring(scene.name).find(L"script") != std::wstring::npos) continue;
      MarkupScene classic = scene;
      strings.push_back(L"markup-classic-" + std::wstring(scene.name).substr(7));
      classic.name = strings.back().c_str();
      strings.push_back(std::wstring(scene.title) + L", visual style off");
      classic.title = strings.back().c_str();
      strings.push_back(std::wstring(scene.note) + how + classicRemark(scene.name));
      classic.note = strings.back().c_str();
      shootMarkupScene(album, classic);
    }
  }
}

}  // namespace galleryhost
