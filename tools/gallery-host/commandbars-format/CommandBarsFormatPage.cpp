// The "command-bars format" page: a frame whose bars carry the fields and
// small controls of a word processor's Format bar (a font combo, a spacing
// edit box, galleries inline, in a combo and in a split button's popup,
// progress bars, hyperlinks, check boxes, radio buttons and the table
// selector), in theme 0 left to right and right to left; then the layout
// saved, customised, reset and loaded again, the pictures after the load
// compared with those before the save. Every picture is taken from the
// screen.
#include "tools/gallery-host/commandbars-format/CommandBarsFormat.h"

#include <cstdio>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/commandbars-format/CommandBarsFormatIds.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameIcons.h"
#include "tools/gallery-host/host/Pages.h"
#include "tools/gallery-host/host/SkinSceneWindow.h"

namespace galleryhost {

FormatFrame::FormatFrame(int nTheme, bool bRightToLeft, CommandIconStore& icons)
    : FormatFrame(frameLook(nTheme, bRightToLeft), icons) {}

FormatFrame::FormatFrame(const CommandBarsFrame::Setup& look, CommandIconStore& icons) {
  CommandBarsFrame::Setup setup = look;
  setup.width = 900;
  setup.height = 600;
  setup.title = L"Newsletter.doc - Writer";
  scene_ = std::make_unique<CommandBarsFrame>(setup, icons);
  if (!scene_->ready()) return;
  ready_ = addBars();
  if (ready_) {
    dress();
    scene_->refresh();
  }
}

FormatFrame::~FormatFrame() = default;

bool FormatFrame::addBars() {
  CKTPCommandBars* pOwner = scene_->owner();
  // The galleries' items first: a gallery finds them through its action.
  makeFormatGalleryItems(pOwner);
  makeShapeGalleryItems(pOwner);
  CKTPToolBar* pFormat = pOwner->Add(L"Format", IDR_CBFMT_FORMAT, FALSE);
  CKTPToolBar* pParagraph = pOwner->Add(L"Paragraph", IDR_CBFMT_PARAGRAPH, FALSE);
  CKTPToolBar* pStatus = pOwner->Add(L"Status", IDR_CBFMT_STATUS, FALSE);
  if (pFormat == nullptr || pParagraph == nullptr || pStatus == nullptr) return false;
  fillFormatBar(pFormat);
  fillParagraphBar(pParagraph);
  fillStatusBar(pStatus);
  if (!pOwner->DockCommandBar(pStatus, ktpBarBottom))
    std::fwprintf(stderr, L"note: command-bars format: the Status bar did not dock at the bottom\n");
  // What Reset goes back to: the bars as the program made them.
  for (CKTPToolBar* pBar : {pFormat, pParagraph, pStatus}) pBar->GetControls()->CreateOriginalControls();
  return true;
}

CKTPToolBar* FormatFrame::format() const { return scene_->owner()->GetToolBar(IDR_CBFMT_FORMAT); }
CKTPToolBar* FormatFrame::paragraph() const { return scene_->owner()->GetToolBar(IDR_CBFMT_PARAGRAPH); }
CKTPToolBar* FormatFrame::status() const { return scene_->owner()->GetToolBar(IDR_CBFMT_STATUS); }

CKTPControl* FormatFrame::find(int nId) const {
  for (CKTPToolBar* pBar : {format(), paragraph(), status()}) {
    if (pBar == nullptr) continue;
    if (CKTPControl* pControl = pBar->GetControls()->FindControl(nId)) return pControl;
  }
  return nullptr;
}

std::wstring FormatFrame::pictureName(const std::wstring& what) const {
  return L"format-" + what + L"-" + scene_->lookTag();
}

std::wstring FormatFrame::look() const { return L"(" + scene_->lookName() + L")"; }

void FormatFrame::settle() {
  scene_->closePopups();
  ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 4, ::GetSystemMetrics(SM_CYSCREEN) - 4);
  scene_->refresh();
  pump(60);
}

void shootCommandBarsFormatPage(Album& album) {
  CommandIconStore icons;
  addFrameBarIcons(icons.manager());
  addFormatIcons(icons.manager());
  Backdrop backdrop;
  for (const bool rightToLeft : {false, true}) {
    FormatFrame frame(0, rightToLeft, icons);
    if (!frame.ready()) {
      album.miss(frame.pictureName(L"bars"), L"The Format bar " + frame.look() + L".",
                 L"the frame or its bars were not made");
      continue;
    }
    shootFormatScenes(album, frame);
    shootFormatPersistence(album, frame);
  }
}

}  // namespace galleryhost
