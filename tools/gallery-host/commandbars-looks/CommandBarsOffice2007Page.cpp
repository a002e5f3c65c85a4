// The "commandbars-office2007" page: the Office 2007 system look (theme 11),
// the flat bars in the 12-pixel font its ribbon painter gives the look, with
// the system-coloured markup frame. The command-bar scenes of the classic
// looks' pages (docked bars with Save hot, File with a submenu, a dropped
// combo, the colour gallery, customise mode, keyboard tips, status and
// message bars), then its frame with the frame hook on: active and inactive,
// a hot and a held caption button, maximised, and the menu title bar; the
// frame again without its style archive (the parts emptied for that scene
// and read again after it), and at 144 DPI and right to left. The test
// display composes nothing: the page answers "not composed", so every frame
// is the drawn one.
#include <string>

#include "toolkit/commandbars/frame/markup/KTPFrameThemeOffice2007System.h"
#include "toolkit/commandbars/frame/markup/KTPMarkupThemePart.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameIcons.h"
#include "tools/gallery-host/commandbars-looks/CommandBarsThemes.h"
#include "tools/gallery-host/commandbars-frame/FrameHookScenes.h"
#include "tools/gallery-host/host/Pages.h"
#include "tools/gallery-host/host/SkinSceneWindow.h"
#include "tools/gallery-host/tabs/TabsPage.h"

namespace galleryhost {

namespace {

ThemeLook office2007Look(int dpi, bool rightToLeft, const wchar_t* tag, const wchar_t* label) {
  ThemeLook look;
  look.theme = 11;
  look.dpi = dpi;
  look.rightToLeft = rightToLeft;
  look.tag = tag;
  look.label = label;
  return look;
}

// The process's frame parts emptied, as a program without the archive has
// them (every theme object shares them).
void emptyOffice2007FrameParts(CKTPPaintManager* pLook) {
  auto* pFrame = dynamic_cast<CKTPFrameThemeOffice2007System*>(pLook->GetFramePaintManager());
  if (pFrame == nullptr) return;
  for (int i = 0; i < CKTPFrameThemeOffice2007System::PartCount; ++i)
    pFrame->GetPart(i)->LoadPart(nullptr, nullptr, nullptr);
}

}  // namespace

void shootOffice2007SystemPage(Album& album) {
  DrawnFramesScope drawnFrames;
  shootThemeLooks(album, {office2007Look(96, false, L"theme11", L"Office 2007 system, theme 11")});
  CommandIconStore icons;
  addFrameBarIcons(icons.manager());
  Backdrop backdrop;
  const ThemeLook look = office2007Look(96, false, L"theme11", L"Office 2007 system, theme 11");
  shootHookedFrameStates(album, icons, look.setup(), L"o2007-theme11-frame", look.label);
  {
    CommandBarsFrame::Setup bare = look.setup();
    bare.prepareLook = emptyOffice2007FrameParts;
    bare.tag = L"theme11-nostyle";
    shootHookedActiveAndInactive(album, icons, bare, L"o2007-theme11-nostyle-frame",
                                 L"Office 2007 system without its style archive",
                                 L"no caption, border or caption-button parts: caption and borders in the system's "
                                 L"caption colour, the system's caption buttons");
    // The parts back for every later scene.
    CKTPFrameThemeOffice2007System reader(nullptr);
    reader.ReloadParts(TRUE);
  }
  const ThemeLook large = office2007Look(144, false, L"theme11-144dpi", L"Office 2007 system at 144 DPI");
  shootHookedActiveAndInactive(album, icons, large.setup(), L"o2007-theme11-144dpi-frame", large.label);
  const ThemeLook mirrored = office2007Look(96, true, L"theme11-rtl", L"Office 2007 system, right to left");
  shootHookedActiveAndInactive(album, icons, mirrored.setup(), L"o2007-theme11-rtl-frame", mirrored.label);
}

}  // namespace galleryhost
