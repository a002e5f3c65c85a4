// The "commandbars-vs" page: the flat development looks, each with its
// style's INI loaded. Per look the command-bar scenes of the classic looks'
// pages (docked bars with Save hot, File with a submenu, a dropped combo,
// the colour gallery, customise mode, keyboard tips, status and message
// bars), then its frame with the frame hook on: active and inactive, a hot
// and a held caption button, maximised, and the menu title bar. The 2012
// look also without its style archive, and its dark variant at 144 DPI and
// right to left. The test display reports composition but composes
// nothing: the page answers "not composed", so every frame is the drawn one.
#include <string>
#include <vector>

#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/themes/modern/KTPFrameThemeModernUI.h"
#include "tools/gallery-host/Album.h"
#include "tools/gallery-host/CommandBarsFrameIcons.h"
#include "tools/gallery-host/CommandBarsThemes.h"
#include "tools/gallery-host/FrameHookScenes.h"
#include "tools/gallery-host/Pages.h"
#include "tools/gallery-host/SkinSceneWindow.h"
#include "tools/gallery-host/TabsPage.h"

namespace galleryhost {

namespace {

BOOL vsPageNotComposed() { return FALSE; }

// A development look: theme id, the INI its style carries, names.
struct VsLook {
  int theme;
  const wchar_t* ini;
  const wchar_t* tag;
  const wchar_t* label;
};

// The frame's parts dropped, as a look finds them without its style archive.
void dropFrameParts(CKTPPaintManager* pLook) {
  auto* pFrame = dynamic_cast<CKTPFrameThemeModernUI*>(pLook->GetFramePaintManager());
  if (pFrame == nullptr) return;
  for (CKTPMarkupThemePart* pPart :
       {static_cast<CKTPMarkupThemePart*>(pFrame->m_pBorderLeft), static_cast<CKTPMarkupThemePart*>(pFrame->m_pBorderTop),
        static_cast<CKTPMarkupThemePart*>(pFrame->m_pBorderRight),
        static_cast<CKTPMarkupThemePart*>(pFrame->m_pBorderBottom),
        static_cast<CKTPMarkupThemePart*>(pFrame->m_pButtonMinimize),
        static_cast<CKTPMarkupThemePart*>(pFrame->m_pButtonMaximize),
        static_cast<CKTPMarkupThemePart*>(pFrame->m_pButtonRestore),
        static_cast<CKTPMarkupThemePart*>(pFrame->m_pButtonClose)})
    if (pPart) pPart->LoadPart(nullptr, nullptr, nullptr);
}

CommandBarsFrame::Setup vsSetup(const VsLook& look, int dpi, bool rightToLeft) {
  ThemeLook theme;
  theme.theme = look.theme;
  theme.dpi = dpi;
  theme.rightToLeft = rightToLeft;
  theme.tag = look.tag;
  theme.label = look.label;
  return theme.setup();
}

// The look's frame with the hook on, every state the page shows.
void shootVsFrames(Album& album, CommandIconStore& icons, const VsLook& look) {
  const CommandBarsFrame::Setup setup = vsSetup(look, 96, false);
  const std::wstring prefix = std::wstring(L"vs-") + look.tag + L"-frame";
  shootHookedFrameStates(album, icons, setup, prefix, look.label);
}

void shootVsLook(Album& album, CommandIconStore& icons, const VsLook& look) {
  ResourceThemeScope style(look.ini);
  if (!style.loaded()) {
    album.miss(std::wstring(L"vs-") + look.tag, look.label, L"the style's INI is not in the host");
    return;
  }
  ThemeLook scenes;
  scenes.theme = look.theme;
  scenes.tag = look.tag;
  scenes.label = look.label;
  shootThemeLooks(album, {scenes});
  shootVsFrames(album, icons, look);
}

}  // namespace

void shootVisualStudioFlatPage(Album& album) {
  KTPSetPaintManagerCompositionQuery(&vsPageNotComposed);
  CommandIconStore icons;
  addFrameBarIcons(icons.manager());
  Backdrop backdrop;
  const VsLook light{13, L"VisualStudio2012Light.ini", L"theme13", L"Visual Studio 2012 light, theme 13"};
  const VsLook dark{15, L"VisualStudio2012Dark.ini", L"theme15", L"Visual Studio 2012 dark, theme 15"};
  shootVsLook(album, icons, light);
  shootVsLook(album, icons, dark);
  {
    // Without the style archive: the frame has no parts to draw.
    ResourceThemeScope style(light.ini);
    CommandBarsFrame::Setup setup = vsSetup(light, 96, false);
    setup.prepareLook = dropFrameParts;
    setup.tag = L"theme13-nostyle";
    shootHookedActiveAndInactive(album, icons, setup, L"vs-theme13-nostyle-frame",
                                 L"Visual Studio 2012 light without its style archive",
                                 L"no border or caption-button parts: the bars as ever");
  }
  {
    ResourceThemeScope style(dark.ini);
    CommandBarsFrame::Setup large = vsSetup(dark, 144, false);
    large.tag = L"theme15-144dpi";
    large.label = L"Visual Studio 2012 dark at 144 DPI";
    shootHookedActiveAndInactive(album, icons, large, L"vs-theme15-144dpi-frame", large.label);
    CommandBarsFrame::Setup mirrored = vsSetup(dark, 96, true);
    mirrored.tag = L"theme15-rtl";
    mirrored.label = L"Visual Studio 2012 dark, right to left";
    shootHookedActiveAndInactive(album, icons, mirrored, L"vs-theme15-rtl-frame", mirrored.label);
  }
  KTPSetPaintManagerCompositionQuery(nullptr);
}

}  // namespace galleryhost
