// The "commandbars-modern" page: the Office 2013 look (theme 12) and the
// native Windows 10 and 11 looks (themes 17, 21), each with its style's INI
// loaded. Per look the command-bar scenes of the classic looks' pages
// (docked bars with Save hot, File with a submenu, a dropped combo, the
// colour gallery, customise mode, keyboard tips, status and message bars),
// then its frame with the frame hook on: active and inactive, a hot and a
// held caption button, maximised, and the menu title bar. Windows 10 and 11
// again with an accent colour of their own (SetCustomAccentColor), and
// Office 2013's whole frame at 144 DPI and right to left, and its frame under
// a style made for another look (the system's frame, both directions). The test display
// composes nothing: the page answers "not composed", so every frame is the
// drawn one. Windows 11 is never detected here: the id picks the look.
#include <string>

#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/themes/windows10/KTPCommandBarsNativeWindowsThemes.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameIcons.h"
#include "tools/gallery-host/commandbars-looks/CommandBarsThemes.h"
#include "tools/gallery-host/commandbars-frame/FrameHookScenes.h"
#include "tools/gallery-host/host/Pages.h"
#include "tools/gallery-host/host/SkinSceneWindow.h"
#include "tools/gallery-host/tabs/TabsPage.h"

namespace galleryhost {

void shootHookedFrameStates(Album& album, CommandIconStore& icons, const CommandBarsFrame::Setup& setup,
                            const std::wstring& prefix, const std::wstring& label) {
  shootHookedActiveAndInactive(album, icons, setup, prefix, label + L", its frame drawn by the look");
  shootHookedHotButton(album, icons, setup, prefix + L"-hot-close", label + L": the mouse over the close button",
                       SC_CLOSE);
  shootHookedHeldButton(album, icons, setup, prefix + L"-pressed-maximize",
                        label + L": the maximise button held down", SC_MAXIMIZE);
  shootHookedMaximised(album, icons, setup, prefix + L"-maximized",
                       label + L" maximised: the caption across the top, the restore glyph");
  shootHookedMenuTitleBar(album, icons, setup, prefix + L"-menutitlebar",
                          label + L": the menu title bar in place of the caption");
}

namespace {

// An accent of the look's own: orange, unlike the INIs' blues.
constexpr COLORREF kModernAccent = RGB(202, 80, 16);

void giveModernAccent(CKTPPaintManager* pLook) {
  if (auto* p10 = dynamic_cast<CKTPCommandBarsNativeWindows10Theme*>(pLook)) p10->SetCustomAccentColor(kModernAccent);
  if (auto* p11 = dynamic_cast<CKTPCommandBarsNativeWindows11Theme*>(pLook)) p11->SetCustomAccentColor(kModernAccent);
}

struct ModernLook {
  int theme;
  const wchar_t* ini;
  const wchar_t* tag;
  const wchar_t* label;
};

ThemeLook modernThemeLook(const ModernLook& look) {
  ThemeLook scenes;
  scenes.theme = look.theme;
  scenes.tag = look.tag;
  scenes.label = look.label;
  return scenes;
}

void shootModernLook(Album& album, CommandIconStore& icons, const ModernLook& look) {
  ResourceThemeScope style(look.ini);
  if (!style.loaded()) {
    album.miss(std::wstring(L"modern-") + look.tag, look.label, L"the style's INI is not in the host");
    return;
  }
  const ThemeLook scenes = modernThemeLook(look);
  shootThemeLooks(album, {scenes});
  shootHookedFrameStates(album, icons, scenes.setup(), std::wstring(L"modern-") + look.tag + L"-frame", look.label);
}

// The native look again with its own accent: the scenes its accent
// changes (the status bar among them) and the hooked frame.
void shootModernAccent(Album& album, CommandIconStore& icons, const ModernLook& look) {
  ResourceThemeScope style(look.ini);
  if (!style.loaded()) return;
  ThemeLook accent = modernThemeLook(look);
  const std::wstring tag = std::wstring(look.tag) + L"-accent";
  const std::wstring label = std::wstring(look.label) + L", an orange accent of its own";
  accent.tag = tag.c_str();
  accent.label = label.c_str();
  accent.scenes = ThemeLook::Scenes::frame;
  accent.prepareLook = giveModernAccent;
  shootThemeLooks(album, {accent});
  shootHookedActiveAndInactive(album, icons, accent.setup(), L"modern-" + tag + L"-frame", label);
}

}  // namespace

void shootModernLooksPage(Album& album) {
  DrawnFramesScope drawnFrames;
  CommandIconStore icons;
  addFrameBarIcons(icons.manager());
  Backdrop backdrop;
  const ModernLook office{12, L"FlatWhite.ini", L"theme12", L"Office 2013, theme 12"};
  const ModernLook win10{17, L"Windows10.ini", L"theme17", L"Windows 10, theme 17"};
  const ModernLook win11{21, L"Windows11.ini", L"theme21", L"Windows 11, theme 21"};
  for (const ModernLook& look : {office, win10, win11}) shootModernLook(album, icons, look);
  for (const ModernLook& look : {win10, win11}) shootModernAccent(album, icons, look);
  {
    ResourceThemeScope style(office.ini);
    const ThemeLook officeLook = modernThemeLook(office);
    shootLargeAndMirrored(album, icons, officeLook, L"modern-");
  }
  {
    // A style made for another look: the frame is the system's.
    ResourceThemeScope style(win10.ini);
    shootHookedActiveAndInactive(album, icons, modernThemeLook(office).setup(), L"modern-theme12-unsuited-style-frame",
                                 L"Office 2013 with the Windows 10 style loaded: the system's frame, in its caption "
                                 L"colours, with its own buttons");
    CommandBarsFrame::Setup mirrored = modernThemeLook(office).setup();
    mirrored.rightToLeft = true;
    mirrored.tag = L"theme12-unsuited-rtl";
    shootHookedActiveAndInactive(album, icons, mirrored, L"modern-theme12-unsuited-style-rtl-frame",
                                 L"The same, right to left: icon and text on the right, the buttons on the left");
  }
}

}  // namespace galleryhost
