// The theme pages' own pictures of the docked frame: Save hot under the real
// mouse, Bold and Align left checked beside Track changes, the Undo split
// button at rest, the status bar and the message bar along the frame's
// edges; then Open held down by the real left button, taken from inside the
// bar's press loop and released off the bar, so that nothing is carried out.
#include <cstdio>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/commandbars-format/CommandBarsFormat.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameDocked.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameIds.h"
#include "tools/gallery-host/commandbars-looks/CommandBarsThemes.h"

namespace galleryhost {

namespace {

CPoint centreOnScreen(CKTPCommandBar* pBar, CKTPControl* pControl) {
  return screenPoint(pBar, pControl->GetRect().CenterPoint());
}

// Checked by the program, as its update handler would keep them.
void check(CKTPCommandBar* pBar, int nId) {
  CKTPControl* pControl = pBar != nullptr ? pBar->GetControls()->FindControl(nId) : nullptr;
  if (pControl == nullptr) return;
  pControl->SetFlags(pControl->GetFlags() | 0x8);
  pControl->SetChecked(TRUE);
}

void shootHot(Album& album, DockedFrame& docked) {
  CommandBarsFrame& scene = docked.scene();
  const std::wstring name = scene.pictureName(L"docked");
  const std::wstring description =
      L"The docked frame in " + scene.lookName() +
      L": the menu bar, Standard and Format at the top, Drawing at the left, Review at the bottom, the Styles "
      L"dialog bar at the right and Table floating; Save hot under the mouse, Bold and Align left checked, "
      L"Track changes checked with its caption, the Undo split button at rest; the message bar under the "
      L"bars with its buttons and close button, the status bar at the foot with text, icon and switch panes "
      L"and its gripper.";
  CKTPControl* pSave = scene.standard()->GetControls()->FindControl(ID_CB_SAVE);
  if (pSave == nullptr) {
    album.miss(name, description, L"the Standard bar has no Save");
    return;
  }
  settleFrame(docked);
  moveMouseTo(centreOnScreen(scene.standard(), pSave));
  pump(120);
  if (scene.standard()->GetSelectedIndex() != pSave->GetIndex())
    std::fwprintf(stderr, L"note: %ls: Save is not hot under the mouse\n", name.c_str());
  shootFrameScene(album, name, description, scene, 18, true);
}

// The picture taken inside the press loop; the release lands off the bar.
void shootPressed(Album& album, DockedFrame& docked) {
  CommandBarsFrame& scene = docked.scene();
  const std::wstring name = scene.pictureName(L"pressed");
  const std::wstring description =
      L"The same frame (" + scene.lookName() + L") with Open held down by the mouse button.";
  CKTPToolBar* pStandard = scene.standard();
  CKTPControl* pOpen = pStandard->GetControls()->FindControl(ID_CB_OPEN);
  if (pOpen == nullptr) {
    album.miss(name, description, L"the Standard bar has no Open");
    return;
  }
  settleFrame(docked);
  const CPoint at = centreOnScreen(pStandard, pOpen);
  CRect rcFrame;
  scene.frame().GetWindowRect(&rcFrame);
  // Off every bar: the page's sheet.
  const CPoint away(rcFrame.CenterPoint().x, rcFrame.CenterPoint().y);
  const std::vector<INPUT> before{mouseInputAt(0, at), mouseInputAt(MOUSEEVENTF_LEFTDOWN, at)};
  const std::vector<INPUT> after{mouseInputAt(0, away), mouseInputAt(MOUSEEVENTF_LEFTUP, away)};
  bool shot = false;
  const bool taken = playInputAndShoot(before, after, [&] {
    if (!pOpen->GetPressed())
      std::fwprintf(stderr, L"note: %ls: Open does not show itself pressed\n", name.c_str());
    shot = shootFrameScene(album, name, description, scene, 18, true);
  });
  if (!taken || !shot) album.miss(name, description, L"the press was not taken");
  settleFrame(docked);
}

}  // namespace

void shootThemeDocked(Album& album, DockedFrame& docked, bool withPressed) {
  check(docked.format(), ID_CBF_BOLD);
  check(docked.format(), ID_CBF_ALIGN_LEFT);
  docked.scene().refresh();
  shootHot(album, docked);
  if (withPressed) shootPressed(album, docked);
}

}  // namespace galleryhost
