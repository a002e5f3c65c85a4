// The "commandbars-vs" page: the flat development looks, each with its
// style's INI loaded: 2012 light and dark, 2015, 2017, 2019, 2022 light and
// dark. Per look the command-bar scenes of the classic looks' pages (docked
// bars with Save hot, File with a submenu, a dropped combo, the colour
// gallery, customise mode, keyboard tips, status and message bars; 2017 and
// 2019 the scenes their colours change), then its frame with the frame hook
// on: active and inactive, a hot and a held caption button, maximised, and
// the menu title bar. The 2012 look also without its style archive; 2012
// dark and 2022 dark at 144 DPI and right to left. The test display reports composition but composes
// nothing: the page answers "not composed", so every frame is the drawn one.
#include <string>
#include <vector>

#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/themes/modern/KTPFrameThemeModernUI.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameIcons.h"
#include "tools/gallery-host/commandbars-looks/CommandBarsThemes.h"
#include "tools/gallery-host/commandbars-frame/FrameHookScenes.h"
#include "tools/gallery-host/host/Pages.h"
#include "tools/gallery-host/host/SkinSceneWindow.h"
#include "tools/gallery-host/tabs/TabsPage.h"

namespace galleryhost {

namespace {

// A development look: theme id, the INI its style carries, names.
struct VsLook {
  int theme;
  const wchar_t* ini;
  const wchar_t* tag;
  const wchar_t* label;
  ThemeLook::Scenes scenes = ThemeLook::Scenes::all;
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
  scenes.scenes = look.scenes;
  shootThemeLooks(album, {scenes});
  shootVsFrames(album, icons, look);
}

// The whole frame of a look at 144 DPI and right to left.
void shootVsLargeAndMirrored(Album& album, CommandIconStore& icons, const VsLook& look) {
  ResourceThemeScope style(look.ini);
  ThemeLook theme;
  theme.theme = look.theme;
  theme.tag = look.tag;
  theme.label = look.label;
  shootLargeAndMirrored(album, icons, theme, L"vs-");
}

}  // namespace

void shootVisualStudioFlatPage(Album& album) {
  DrawnFramesScope drawnFrames;
  CommandIconStore icons;
  addFrameBarIcons(icons.manager());
  Backdrop backdrop;
  const VsLook light{13, L"VisualStudio2012Light.ini", L"theme13", L"Visual Studio 2012 light, theme 13"};
  const VsLook dark{15, L"VisualStudio2012Dark.ini", L"theme15", L"Visual Studio 2012 dark, theme 15"};
  const VsLook dark2022{20, L"VisualStudioDark2022.ini", L"theme20-dark", L"Visual Studio 2022 dark, theme 20"};
  const VsLook looks[] = {
      light,
      dark,
      {16, L"VisualStudio2015.ini", L"theme16", L"Visual Studio 2015, theme 16"},
      {18, L"VisualStudio2017.ini", L"theme18", L"Visual Studio 2017, theme 18", ThemeLook::Scenes::some},
      {19, L"VisualStudio2019.ini", L"theme19", L"Visual Studio 2019, theme 19", ThemeLook::Scenes::some},
      {20, L"VisualStudio2022.ini", L"theme20", L"Visual Studio 2022, theme 20"},
      dark2022,
  };
  for (const VsLook& look : looks) shootVsLook(album, icons, look);
  {
    // Without the style archive: the frame has no parts to draw.
    ResourceThemeScope style(light.ini);
    CommandBarsFrame::Setup setup = vsSetup(light, 96, false);
    setup.prepareLook = dropFrameParts;
    setup.tag = L"theme13-nostyle";
    shootHookedActiveAndInactive(album, icons, setup, L"vs-theme13-nostyle-frame",
                                 L"Visual Studio 2012 light without its style archive",
                                 L"no border or caption-button parts: the borders in the look's colour, the system's caption buttons");
  }
  shootVsLargeAndMirrored(album, icons, dark);
  shootVsLargeAndMirrored(album, icons, dark2022);
}

}  // namespace galleryhost
