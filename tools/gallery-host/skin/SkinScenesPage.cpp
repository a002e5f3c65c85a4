// The skin pages: for each skin the programs carry, the skin is loaded from
// Setup.exe (built beside the host) the way the programs load their own, the
// scenes' windows are made after it and taken from the screen, and the skin
// is unloaded before the next page. The last page shows the same scenes
// without a skin, to compare with.
#include "platform/platform.h"

#include <string>

#include "tests/testkit/testkit.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Pages.h"
#include "tools/gallery-host/host/SkinSceneWindow.h"
#include "tools/gallery-host/skin/SkinScenes.h"

namespace galleryhost {

namespace {

using SceneFunction = void (*)(const SceneShot&);

// In the order the pages show them; a picture's name is "<skin>-<scene>".
const SceneFunction kScenes[] = {shootButtonsScene, shootBarsScene,  shootTabsScene, shootRangesScene,
                                 shootDatesScene,   shootListsScene, shootMdiScene,  shootMenuScenes};

// The names every scene plans, for a page that cannot load its skin.
const wchar_t* const kSceneNames[] = {L"buttons", L"bars", L"tabs", L"ranges",     L"dates",
                                      L"lists",   L"mdi",  L"menu", L"menu-scroll"};

void runScenes(const SceneShot& shot) {
  // The cursor away from every scene, so that nothing shows hot but what a
  // scene sets so.
  ::SetCursorPos(1270, 1010);
  Backdrop backdrop;
  for (SceneFunction scene : kScenes) scene(shot);
}

// Whether windows made now get the skin's objects: a probe button on a
// scene window. Pictures taken without them would show the system's
// controls under a skin's name.
bool skinAttaches(CKTPSkinManager* manager) {
  SkinSceneWindow probe(L"probe", 100, 40);
  HWND button = probe.add(L"BUTTON", L"probe", BS_PUSHBUTTON, 0, 0, 80, 24);
  return button != nullptr && manager->Lookup(probe.hwnd()) != nullptr && manager->Lookup(button) != nullptr;
}

void missAll(Album& album, const SceneShot& shot, const std::wstring& reason) {
  for (const wchar_t* scene : kSceneNames) album.miss(shot.name(scene), shot.describe(scene), reason);
}

void shootSkin(Album& album, const wchar_t* key, const wchar_t* skin) {
  const SceneShot shot{album, key, skin};
  const std::wstring program = testkit::programPath(L"Setup.exe");
  CKTPSkinManager* manager = KTPSkinManager();
  const bool loaded =
      manager != nullptr && ::GetFileAttributesW(program.c_str()) != INVALID_FILE_ATTRIBUTES &&
      (manager->SetApplyOptions(ktpSkinApplyMetrics | ktpSkinApplyFrame | ktpSkinApplyColors | ktpSkinApplyMenus),
       manager->LoadSkin(program.c_str(), (std::wstring(skin) + L".ini").c_str()) != FALSE);
  if (!loaded) {
    missAll(album, shot, L"the skin did not load from " + program);
    return;
  }
  if (skinAttaches(manager))
    runScenes(shot);
  else
    missAll(album, shot, L"the skin's objects did not attach to new windows");
  manager->LoadSkin(nullptr, nullptr);
  manager->RemoveAll(TRUE);
  settle(100);
}

}  // namespace

void shootSkinKestroPage(Album& album) { shootSkin(album, L"kestro", L"RudovaKESTRO"); }
void shootSkinMoravPage(Album& album) { shootSkin(album, L"morav", L"RudovaMORAV"); }
void shootSkinGlentrackPage(Album& album) { shootSkin(album, L"glentrack", L"RudovaGLENTRACK"); }
void shootSkinType1Page(Album& album) { shootSkin(album, L"type1", L"RudovaTYPE1"); }
void shootNoSkinPage(Album& album) { runScenes(SceneShot{album, L"none", L"No skin"}); }

}  // namespace galleryhost
