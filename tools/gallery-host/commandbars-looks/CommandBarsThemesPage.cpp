// The theme pages: the frame scenes of the command-bar pages in each look of
// the toolkit's themes library, one page per look. Office XP (theme 1);
// Office 2003 (theme 2) in its blue, olive and silver colour sets, the whole
// frame at 144 DPI and right to left; Native XP (theme 3) themed and not
// themed; Visual Studio 2005, 2008 and 2010 (themes 4, 7 and 9). Every
// picture is taken from the screen.
#include <cstdio>

#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/themes/nativexp/KTPCommandBarsNativeXPTheme.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/commandbars-format/CommandBarsFormat.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameDocked.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameIcons.h"
#include "tools/gallery-host/commandbars-looks/CommandBarsThemes.h"
#include "tools/gallery-host/commandbars-frame/FrameHookScenes.h"
#include "tools/gallery-host/host/Pages.h"
#include "tools/gallery-host/host/SkinSceneWindow.h"

namespace galleryhost {

namespace {

// Called through a function-table slot that holds only a FARPROC, so the compiler can't check its
// shape. Return type, empty parameter list and WINAPI convention have to stay those of
// IsAppThemed; on 32-bit x86 a wrong convention would unbalance the stack.
BOOL WINAPI answerNotThemed() { return FALSE; }

// Every visual-style class the Native XP look opens answers that the program
// is not themed (the rest of the style library stays real).
void countNotThemed(CKTPPaintManager* pLook) {
  // The cast gives null for a look of another class, and the function then leaves that look as it
  // was, so setting notThemed on a different theme changes nothing here.
  auto* pNative = DYNAMIC_DOWNCAST(CKTPCommandBarsNativeXPTheme, pLook);
  if (pNative == nullptr) return;
  for (int i = 0; i < CKTPCommandBarsNativeXPTheme::kThemeClasses; ++i) {
    CKTPWinThemeWrapper* pTheme = pNative->GetThemeWrapper(static_cast<CKTPCommandBarsNativeXPTheme::ThemeClass>(i));
    pTheme->CreatePrivateTable();
    pTheme->SetTableEntry(CKTPWinThemeWrapper::kIsAppThemed, reinterpret_cast<FARPROC>(&answerNotThemed));
  }
}

}  // namespace

// Starts from what frameLook gives for the theme and direction, then overwrites the rest from this
// look. Each call builds a new Setup, so fields changed after a call don't reach Setups already
// handed out.
CommandBarsFrame::Setup ThemeLook::setup() const {
  CommandBarsFrame::Setup setup = frameLook(theme, rightToLeft);
  setup.systemTheme = systemTheme;
  // Only one hook can be carried. With notThemed set, the look's own prepareLook is not run; with
  // neither set, the hook stays as frameLook left it.
  if (notThemed)
    setup.prepareLook = countNotThemed;
  else if (prepareLook)
    setup.prepareLook = prepareLook;
  setup.dpi = dpi;
  setup.tag = tag;
  setup.label = label;
  return setup;
}

namespace {

// One docked frame serves all the scenes here and goes when the function returns. Scenes::frame
// stops after the docked pictures, without the held button; some adds the held button and the menu
// bar's key tips; all adds customise mode too.
void shootDockedScenes(Album& album, CommandIconStore& icons, const ThemeLook& look) {
  DockedFrame docked(look.setup(), icons);
  if (!docked.ready()) {
    for (const wchar_t* what : {L"docked", L"tips-menubar", L"customize"})
      album.miss(docked.scene().pictureName(what), L"The docked frame (" + docked.scene().lookName() + L").",
                 L"the frame or its bars were not made");
    return;
  }
  // Missing bars are not fatal: the note goes to stderr and the pictures are still taken, just
  // without them.
  if (!addStatusAndMessageBars(docked.scene()))
    std::fwprintf(stderr, L"note: %ls: no status bar or message bar in the frame\n",
                  docked.scene().lookName().c_str());
  shootThemeDocked(album, docked, look.scenes != ThemeLook::Scenes::frame);
  if (look.scenes == ThemeLook::Scenes::frame) return;
  shootDockedMenuBarTips(album, docked);
  // The tips scene and customise mode use the same frame, so it is settled between them.
  settleFrame(docked);
  if (look.scenes == ThemeLook::Scenes::all) shootDockedCustomize(album, docked);
}

// Reached only for Scenes::all and some, as shootLook returns earlier for frame. A some look gets
// the colours picture alone, the one of the three that shows its colour set best.
void shootFormat(Album& album, CommandIconStore& icons, const ThemeLook& look) {
  FormatFrame frame(look.setup(), icons);
  if (!frame.ready()) {
    for (const wchar_t* what : {L"bars", L"font-list", L"colours"})
      album.miss(frame.pictureName(what), L"The Format bars " + frame.look() + L".",
                 L"the frame or its bars were not made");
    return;
  }
  if (look.scenes == ThemeLook::Scenes::all) {
    shootFormatBars(album, frame);
    shootFormatFontList(album, frame);
  }
  shootFormatColours(album, frame);
  frame.settle();
}

// The docked scenes and the File menu are shot for every look, and a frame look ends there. A some
// look goes on to the Format colours, and an all look also gets the split, floating and chevron
// scenes before the Format bars.
void shootLook(Album& album, CommandIconStore& icons, const ThemeLook& look) {
  const CommandBarsFrame::Setup setup = look.setup();
  shootDockedScenes(album, icons, look);
  shootFrameFileMenu(album, icons, setup);
  if (look.scenes == ThemeLook::Scenes::frame) return;
  if (look.scenes == ThemeLook::Scenes::all) {
    shootFrameSplit(album, icons, setup);
    shootFrameFloating(album, icons, setup);
    shootFrameChevron(album, icons, setup);
  }
  shootFormat(album, icons, look);
}

}  // namespace

// The icon store is filled once, before the first look, and shared by all of them. The looks are
// shot in vector order.
void shootThemeLooks(Album& album, const std::vector<ThemeLook>& looks) {
  CommandIconStore icons;
  addFrameBarIcons(icons.manager());
  addFormatIcons(icons.manager());
  // Not named again: it stands until the function returns, behind every look's scenes.
  Backdrop backdrop;
  for (const ThemeLook& look : looks) shootLook(album, icons, look);
}

void shootLargeAndMirrored(Album& album, CommandIconStore& icons, const ThemeLook& look,
                           const std::wstring& prefix) {
  // ThemeLook keeps bare pointers for tag and label, so the joined texts need named strings that
  // live to the end of this function. Pointing a look at a temporary's c_str() would leave it
  // dangling before the pictures are named.
  const std::wstring largeTag = std::wstring(look.tag) + L"-144dpi", largeLabel = std::wstring(look.label) + L" at 144 DPI";
  const std::wstring rtlTag = std::wstring(look.tag) + L"-rtl", rtlLabel = std::wstring(look.label) + L", right to left";
  ThemeLook large = look;
  large.dpi = 144;
  large.tag = largeTag.c_str();
  large.label = largeLabel.c_str();
  large.scenes = ThemeLook::Scenes::frame;
  // Copied from look and not from large, so the mirrored frame keeps the caller's DPI.
  ThemeLook mirrored = look;
  mirrored.rightToLeft = true;
  mirrored.tag = rtlTag.c_str();
  mirrored.label = rtlLabel.c_str();
  mirrored.scenes = ThemeLook::Scenes::frame;
  // This call makes an icon store of its own; the icons passed in serve only the hooked frames
  // below.
  shootThemeLooks(album, {large, mirrored});
  // With prefix "p-" and tag "t" the picture name starts as "p-t-144dpi-frame".
  shootHookedActiveAndInactive(album, icons, large.setup(), prefix + largeTag + L"-frame", largeLabel);
  shootHookedActiveAndInactive(album, icons, mirrored.setup(), prefix + rtlTag + L"-frame", rtlLabel);
}

void shootOfficeXPPage(Album& album) {
  ThemeLook look;
  look.theme = 1;
  look.tag = L"theme1";
  look.label = L"Office XP, theme 1";
  shootThemeLooks(album, {look});
}

void shootOffice2003Page(Album& album) {
  std::vector<ThemeLook> looks;
  const struct {
    int set;
    const wchar_t* tag;
    const wchar_t* label;
  } sets[] = {{ktpSystemThemeBlue, L"theme2-blue", L"Office 2003, theme 2, blue"},
              {ktpSystemThemeOlive, L"theme2-olive", L"Office 2003, theme 2, olive"},
              {ktpSystemThemeSilver, L"theme2-silver", L"Office 2003, theme 2, silver"}};
  for (const auto& set : sets) {
    ThemeLook look;
    look.theme = 2;
    look.systemTheme = set.set;
    look.tag = set.tag;
    look.label = set.label;
    // Blue shows every scene; the other sets what their colours change.
    look.scenes = looks.empty() ? ThemeLook::Scenes::all : ThemeLook::Scenes::some;
    looks.push_back(look);
  }
  // A copy, not a reference: push_back may move the vector's storage. The front is the blue look,
  // so its colour set is carried over and only DPI, names and scenes change.
  ThemeLook large = looks.front();
  large.dpi = 144;
  large.tag = L"theme2-blue-144dpi";
  large.label = L"Office 2003, theme 2, blue, at 144 DPI";
  large.scenes = ThemeLook::Scenes::frame;
  looks.push_back(large);
  // Still the blue look at 96 DPI, since the large one was added at the back. The page ends with
  // five looks: three colour sets, then large, then mirrored.
  ThemeLook mirrored = looks.front();
  mirrored.rightToLeft = true;
  mirrored.tag = L"theme2-blue-rtl";
  mirrored.label = L"Office 2003, theme 2, blue, right to left";
  mirrored.scenes = ThemeLook::Scenes::frame;
  looks.push_back(mirrored);
  shootThemeLooks(album, looks);
}

void shootNativeXPPage(Album& album) {
  ThemeLook themed;
  themed.theme = 3;
  themed.tag = L"theme3";
  themed.label = L"Native XP, theme 3, themed";
  // Taken after themed is filled in, so the theme id carries over. The flag makes setup() install
  // countNotThemed.
  ThemeLook classic = themed;
  classic.notThemed = true;
  classic.tag = L"theme3-notthemed";
  classic.label = L"Native XP, theme 3, the program not themed";
  classic.scenes = ThemeLook::Scenes::some;
  shootThemeLooks(album, {themed, classic});
}

// The Visual Studio 2005 and 2008 looks keep colour sets of their own for
// the stock schemes; the page chooses them as it does Office 2003's.
void shootVisualStudio2005Page(Album& album) {
  ThemeLook look;
  look.theme = 4;
  look.systemTheme = ktpSystemThemeBlue;
  look.tag = L"theme4-blue";
  look.label = L"Visual Studio 2005, theme 4, blue";
  shootThemeLooks(album, {look});
}

void shootVisualStudio2008Page(Album& album) {
  ThemeLook aero;
  aero.theme = 7;
  aero.systemTheme = ktpSystemThemeAero;
  aero.tag = L"theme7-aero";
  aero.label = L"Visual Studio 2008, theme 7, Aero set";
  // Keeps theme 7 from the Aero look; the shorter scene list shows what the blue set changes.
  ThemeLook blue = aero;
  blue.systemTheme = ktpSystemThemeBlue;
  blue.tag = L"theme7-blue";
  blue.label = L"Visual Studio 2008, theme 7, blue";
  blue.scenes = ThemeLook::Scenes::some;
  shootThemeLooks(album, {aero, blue});
}

void shootVisualStudio2010Page(Album& album) {
  // The colour set stays at the default -1, so the paint manager keeps its own.
  ThemeLook look;
  look.theme = 9;
  look.tag = L"theme9";
  look.label = L"Visual Studio 2010, theme 9";
  shootThemeLooks(album, {look});
}

}  // namespace galleryhost
