// The frame scenes of any look with the frame hook on (FrameHookScenes.h).
#include "tools/gallery-host/commandbars-frame/FrameHookScenes.h"

#include <windows.h>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuTitleBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadow.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadowManager.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "tools/gallery-host/host/Album.h"

namespace galleryhost {

DrawnFramesScope::DrawnFramesScope() {
  KTPSetPaintManagerCompositionQuery([]() -> BOOL { return FALSE; });
}

DrawnFramesScope::~DrawnFramesScope() { KTPSetPaintManagerCompositionQuery(nullptr); }

namespace {

// Turns the frame hook on and lays the frame out again around it.
bool enableHookedFrame(CommandBarsFrame& scene) {
  if (!scene.ready() || !scene.owner()->EnableFrameTheme(TRUE) || hookedFramePainter(scene) == nullptr) return false;
  scene.frame().SetWindowPos(nullptr, 0, 0, 0, 0,
                             SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  scene.refresh();
  // The display composes no per-pixel alpha: a shadow that also lies under
  // the window (Windows 11's, for its rounded corners) would hide the
  // window behind its opaque inside. The pictures keep it outside.
  if (CKTPFrameShadow* pShadow = KTPFrameShadowManager()->FindShadow(scene.frame().m_hWnd))
    if (!pShadow->GetExcludeWindowArea()) pShadow->SetExcludeWindowArea(TRUE);
  ::SetForegroundWindow(scene.frame().m_hWnd);
  pump(150);
  return true;
}

CKTPControl* hookedCaptionButton(CommandBarsFrame& scene, int nId) {
  CKTPCommandBarsFrameHook* pHook = scene.owner()->GetFrameHook();
  CKTPControls* pButtons = pHook ? pHook->GetCaptionButtons() : nullptr;
  return pButtons ? pButtons->FindControl(nId) : nullptr;
}

// The centre of a caption button on the screen.
bool hookedButtonCentre(CommandBarsFrame& scene, int nId, POINT& pt) {
  CKTPControl* pButton = hookedCaptionButton(scene, nId);
  if (pButton == nullptr || pButton->GetRect().IsRectEmpty()) return false;
  CRect rcWindow;
  scene.frame().GetWindowRect(&rcWindow);
  const CPoint centre = pButton->GetRect().CenterPoint();
  // A mirrored frame counts its window coordinates from the right.
  const bool mirrored = (scene.frame().GetExStyle() & WS_EX_LAYOUTRTL) != 0;
  pt = {mirrored ? rcWindow.right - 1 - centre.x : rcWindow.left + centre.x, rcWindow.top + centre.y};
  return true;
}

// A scene with the mouse on a caption button (pt: its centre on the
// screen); null, the picture missed, without the button.
std::unique_ptr<CommandBarsFrame> sceneAtHookedButton(Album& album, CommandIconStore& icons,
                                                      const CommandBarsFrame::Setup& setup, const std::wstring& name,
                                                      const std::wstring& description, int nId, POINT& pt) {
  auto scene = hookedFrameScene(album, icons, setup, name, description);
  if (!scene) return nullptr;
  if (!hookedButtonCentre(*scene, nId, pt)) {
    album.miss(name, description, L"the caption button was not laid out");
    return nullptr;
  }
  ::SetCursorPos(pt.x, pt.y);
  return scene;
}

// A caption button held down: the press loop runs inside the sent
// WM_NCLBUTTONDOWN; a timer of the thread takes the picture from inside it,
// then moves the mouse off the button and lets go (no command is sent).
struct HeldButtonShot {
  Album* album = nullptr;
  CommandBarsFrame* scene = nullptr;
  const std::wstring* name = nullptr;
  const std::wstring* description = nullptr;
  bool shot = false;
};
HeldButtonShot g_heldShot;

void CALLBACK shootHeldButtonFromLoop(HWND, UINT, UINT_PTR nTimer, DWORD) {
  ::KillTimer(nullptr, nTimer);
  HeldButtonShot& s = g_heldShot;
  s.shot = shootFrameScene(*s.album, *s.name, *s.description, *s.scene, 18, true);
  const HWND hWnd = s.scene->frame().m_hWnd;
  ::SetCursorPos(0, 0);
  ::PostMessageW(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(-2000 & 0xFFFF, -2000 & 0xFFFF));
  ::PostMessageW(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(-2000 & 0xFFFF, -2000 & 0xFFFF));
}

// The non-client hit code of a caption button.
WPARAM hitCodeOf(int nId) {
  switch (nId) {
    case SC_CLOSE:
      return HTCLOSE;
    case SC_MINIMIZE:
      return HTMINBUTTON;
    default:
      return HTMAXBUTTON;
  }
}

}  // namespace

bool hookSceneFrame(CommandBarsFrame& scene) { return enableHookedFrame(scene); }

CKTPFramePaintManager* hookedFramePainter(CommandBarsFrame& scene) {
  CKTPCommandBarsFrameHook* pHook = scene.owner() ? scene.owner()->GetFrameHook() : nullptr;
  return pHook ? pHook->GetFramePaintManager() : nullptr;
}

std::unique_ptr<CommandBarsFrame> hookedFrameScene(Album& album, CommandIconStore& icons,
                                                   const CommandBarsFrame::Setup& setup, const std::wstring& name,
                                                   const std::wstring& description) {
  auto scene = std::make_unique<CommandBarsFrame>(setup, icons);
  if (!enableHookedFrame(*scene)) {
    album.miss(name, description, L"the frame hook or its painter could not be had");
    return nullptr;
  }
  return scene;
}

void shootHookedActiveAndInactive(Album& album, CommandIconStore& icons, const CommandBarsFrame::Setup& setup,
                                  const std::wstring& prefix, const std::wstring& label,
                                  const std::wstring& activeNote, const std::wstring& inactiveNote) {
  auto scene = hookedFrameScene(album, icons, setup, prefix + L"-active", label + L", active");
  if (!scene) return;
  shootFrameScene(album, prefix + L"-active", label + L", active" + (activeNote.empty() ? L"" : L": " + activeNote),
                  *scene);
  scene->frame().SendMessage(WM_NCACTIVATE, FALSE, 0);
  pump(100);
  shootFrameScene(album, prefix + L"-inactive",
                  label + L", inactive" + (inactiveNote.empty() ? L"" : L": " + inactiveNote), *scene);
}

void shootHookedHotButton(Album& album, CommandIconStore& icons, const CommandBarsFrame::Setup& setup,
                          const std::wstring& name, const std::wstring& description, int nId) {
  POINT pt{};
  auto scene = sceneAtHookedButton(album, icons, setup, name, description, nId, pt);
  if (!scene) return;
  scene->frame().SendMessage(WM_NCMOUSEMOVE, hitCodeOf(nId), MAKELPARAM(pt.x, pt.y));
  pump(120);
  shootFrameScene(album, name, description, *scene, 18, true);
  ::SetCursorPos(0, 0);
}

void shootHookedHeldButton(Album& album, CommandIconStore& icons, const CommandBarsFrame::Setup& setup,
                           const std::wstring& name, const std::wstring& description, int nId) {
  POINT pt{};
  auto scene = sceneAtHookedButton(album, icons, setup, name, description, nId, pt);
  if (!scene) return;
  g_heldShot = {&album, scene.get(), &name, &description, false};
  ::SetTimer(nullptr, 0, 250, &shootHeldButtonFromLoop);
  scene->frame().SendMessage(WM_NCLBUTTONDOWN, hitCodeOf(nId), MAKELPARAM(pt.x, pt.y));
  pump(100);
  if (!g_heldShot.shot) album.miss(name, description, L"the press loop did not run the timer");
  g_heldShot = {};
}

void shootHookedMaximised(Album& album, CommandIconStore& icons, const CommandBarsFrame::Setup& setup,
                          const std::wstring& name, const std::wstring& description) {
  auto scene = hookedFrameScene(album, icons, setup, name, description);
  if (scene) shootSceneMaximised(album, *scene, name, description);
}

void shootSceneMaximised(Album& album, CommandBarsFrame& scene, const std::wstring& name,
                         const std::wstring& description) {
  scene.frame().ShowWindow(SW_MAXIMIZE);
  ::SetForegroundWindow(scene.frame().m_hWnd);
  scene.refresh();
  pump(200);
  // The top of the screen: the caption and the bars under it.
  CRect rc;
  scene.frame().GetWindowRect(&rc);
  rc.bottom = rc.top + 160;
  album.saveScreen(name, description, rc);
}

void shootHookedMenuTitleBar(Album& album, CommandIconStore& icons, CommandBarsFrame::Setup setup,
                             const std::wstring& name, const std::wstring& description) {
  setup.menuBarClass = RUNTIME_CLASS(CKTPMenuTitleBar);
  if (setup.tag.empty()) setup.tag = L"titlebar";
  auto scene = hookedFrameScene(album, icons, setup, name, description);
  if (!scene) return;
  shootFrameScene(album, name, description, *scene);
}

}  // namespace galleryhost
