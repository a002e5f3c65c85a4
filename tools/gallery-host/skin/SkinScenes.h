#pragma once
// The skin scenes: real windows of standard controls created after one of
// the programs' skins is loaded (or with no skin, for comparison), each
// taken from the screen as it stands. A scene is one function; every skin
// page runs the same scenes, so that the pictures of one scene line up
// across the skins. UI thread, toolkit started.

#include <string>

namespace galleryhost {

class Album;

// What a scene needs to name its picture: "kestro-bars" and a description
// that starts with the skin's name.
struct SceneShot {
  Album& album;
  std::wstring prefix;  // "kestro"
  std::wstring skin;    // "RudovaKESTRO", or "No skin"

  std::wstring name(const wchar_t* scene) const { return prefix + L"-" + scene; }
  std::wstring describe(const wchar_t* what) const { return skin + L": " + what; }
};

// The scenes, one source file per family.
void shootButtonsScene(const SceneShot& shot);
void shootBarsScene(const SceneShot& shot);
void shootTabsScene(const SceneShot& shot);
void shootRangesScene(const SceneShot& shot);
void shootDatesScene(const SceneShot& shot);
void shootListsScene(const SceneShot& shot);
void shootMdiScene(const SceneShot& shot);
void shootMenuScenes(const SceneShot& shot);

}  // namespace galleryhost
