// The "command-bars format" page's round trip of a layout: the bars as the
// user left them (Highlight added to the Format bar, Align Right taken off,
// the upload at 37 percent) are taken and saved in the property exchange's
// archive form; then customised further (the font combo and Grid taken off,
// Bold moved to the end, the upload at 80 percent), reset to the bars the
// program made, and the saved layout loaded again. The bars after loading,
// at rest and with the font-colour gallery open (its popup linked again to
// the split button by the saved bar number), are compared pixel by pixel
// with those taken before saving, on a settled screen and outside the
// popups' shadow windows; a difference is reported as a missed picture with
// the number of pixels that differ.
#include "tools/gallery-host/commandbars-format/CommandBarsFormat.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/shadow/KTPShadowManager.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/commandbars-format/CommandBarsFormatIds.h"
#include "tools/gallery-host/commandbars-format/CommandBarsFormatLayout.h"

namespace galleryhost {

namespace {

// The frame as the screen shows it, for the comparison, and where the
// popups' shadow windows stand in it.
struct Capture {
  testkit::Image image;
  std::vector<RECT> shadows;
};

// The screen once it shows what the thread last did to its windows: that
// reaches the display by one connection and the screen is read by another,
// which under load can be served first. Read again until two reads in a row
// agree, within a bound for a screen that never settles.
constexpr ULONGLONG kSteadyScreenBoundMs = 5000;
std::optional<testkit::Image> steadyScreen() {
  std::optional<testkit::Image> last = testkit::captureScreen();
  const ULONGLONG deadline = ::GetTickCount64() + kSteadyScreenBoundMs;
  while (last && ::GetTickCount64() < deadline) {
    pump(20);
    std::optional<testkit::Image> next = testkit::captureScreen();
    if (!next || next->pixels == last->pixels) return next;
    last = std::move(next);
  }
  std::fwprintf(stderr, L"note: the screen did not settle within %llu ms\n", kSteadyScreenBoundMs);
  return last;
}

// The frame's window as the settled screen shows it. The display shows the
// popups' shadow windows unblended, and not always cut to their regions: the
// small shadow under the font-colour button, whose region the open gallery
// leaves empty, has stayed black on the screen for seconds. What it shows
// there is no part of the layout, so the comparison passes over them.
std::optional<Capture> frameImage(FormatFrame& frame) {
  std::optional<testkit::Image> screen = steadyScreen();
  if (!screen) return std::nullopt;
  RECT rc;
  ::GetWindowRect(frame.scene().frame().m_hWnd, &rc);
  // An open popup may stand out of the frame: every shown window of the
  // thread counts.
  for (CKTPControl* pControl : {frame.find(ID_CBFMT_FONT_COLOUR)}) {
    CKTPPopupBar* pPopup = popupBarOf(pControl);
    if (pPopup != nullptr && pPopup->GetSafeHwnd() && ::IsWindowVisible(pPopup->m_hWnd)) {
      RECT rcPopup;
      ::GetWindowRect(pPopup->m_hWnd, &rcPopup);
      ::UnionRect(&rc, &rc, &rcPopup);
    }
  }
  Capture capture{cropImage(*screen, rc), {}};
  if (CKTPShadowManager* pShadows = frame.scene().shadows()) {
    for (POSITION pos = pShadows->GetShadows().GetHeadPosition(); pos != nullptr;) {
      CKTPShadowManager::CShadowWnd* pShadow = pShadows->GetShadows().GetNext(pos);
      RECT rcShadow;
      if (pShadow == nullptr || !pShadow->GetSafeHwnd() || !::GetWindowRect(pShadow->m_hWnd, &rcShadow)) continue;
      ::OffsetRect(&rcShadow, -rc.left, -rc.top);
      capture.shadows.push_back(rcShadow);
    }
  }
  return capture;
}

// The pixels that differ outside the shadow windows of either capture; those
// that differ under them are counted in *pUnderShadows.
size_t differingPixels(const Capture& a, const Capture& b, size_t* pUnderShadows) {
  *pUnderShadows = 0;
  if (a.image.width != b.image.width || a.image.height != b.image.height) return static_cast<size_t>(-1);
  auto underShadow = [&a, &b](int x, int y) {
    const POINT pt{x, y};
    for (const std::vector<RECT>* pShadows : {&a.shadows, &b.shadows})
      for (const RECT& rc : *pShadows)
        if (::PtInRect(&rc, pt)) return true;
    return false;
  };
  size_t count = 0;
  for (int y = 0; y < a.image.height; ++y)
    for (int x = 0; x < a.image.width; ++x)
      if (a.image.rgb(x, y) != b.image.rgb(x, y)) ++(underShadow(x, y) ? *pUnderShadows : count);
  return count;
}

// The user's own changes before the save: Highlight after Font Colour,
// Align Right taken off.
void customiseBeforeSave(FormatFrame& frame) {
  CKTPToolBar* pFormat = frame.format();
  if (CKTPControl* pColour = pFormat->GetControls()->FindControl(ID_CBFMT_FONT_COLOUR))
    if (CKTPControl* pHighlight =
            pFormat->GetControls()->Add(ktpControlButton, ID_CBFMT_HIGHLIGHT, nullptr, pColour->GetIndex() + 1))
      pHighlight->SetCaption(L"Highlight");
  if (CKTPControl* pRight = pFormat->GetControls()->FindControl(ID_CBF_ALIGN_RIGHT))
    pFormat->GetControls()->Remove(pRight);
  setUploadProgress(frame, 37);
  frame.scene().refresh();
}

// Further changes after the save, which the load must undo.
void customiseAfterSave(FormatFrame& frame) {
  CKTPToolBar* pFormat = frame.format();
  if (CKTPControl* pFont = pFormat->GetControls()->FindControl(ID_CBFMT_FONT)) pFormat->GetControls()->Remove(pFont);
  if (CKTPControl* pBold = pFormat->GetControls()->FindControl(ID_CBF_BOLD)) {
    CKTPControl* pMoved = pFormat->GetControls()->AddClone(pBold, -1, TRUE);
    pFormat->GetControls()->Remove(pBold);
    if (pMoved != nullptr) pMoved->SetBeginGroup(TRUE);
  }
  if (CKTPToolBar* pStatus = frame.status())
    if (CKTPControl* pGrid = pStatus->GetControls()->FindControl(ID_CBFMT_GRID)) pStatus->GetControls()->Remove(pGrid);
  setUploadProgress(frame, 80);
  frame.scene().refresh();
}

struct Taken {
  std::optional<Capture> rest;
  std::optional<Capture> colours;
};

// The frame at rest and with the colour gallery open, as the screen shows
// them, for the comparison; with a name, the frame at rest is also a
// picture of the page.
Taken takeBoth(Album& album, FormatFrame& frame, const std::wstring& what = L"", const std::wstring& description = L"") {
  Taken taken;
  frame.dress();
  frame.settle();
  taken.rest = frameImage(frame);
  if (!what.empty()) shootFrameScene(album, frame.pictureName(what), description, frame.scene());
  if (CKTPControl* pColour = frame.find(ID_CBFMT_FONT_COLOUR)) {
    if (frame.scene().openPopup(pColour->GetParent(), pColour) != nullptr) taken.colours = frameImage(frame);
  }
  return taken;
}

void compare(Album& album, FormatFrame& frame, const std::wstring& what, const std::wstring& description,
             const std::optional<Capture>& before, const std::optional<Capture>& after) {
  const std::wstring name = frame.pictureName(what);
  if (!before || !after) {
    album.miss(name, description, L"a picture for the comparison could not be taken");
    return;
  }
  size_t underShadows = 0;
  const size_t differ = differingPixels(*before, *after, &underShadows);
  if (underShadows != 0)
    std::fwprintf(stderr, L"note: %ls: %llu pixels differ under the popups' shadow windows, left out\n", name.c_str(),
                  static_cast<unsigned long long>(underShadows));
  if (differ != 0) {
    const std::wstring reason =
        differ == static_cast<size_t>(-1)
            ? L"the frame's size changed after loading"
            : L"the loaded layout differs from the saved one at " + std::to_wstring(differ) + L" pixels";
    std::fwprintf(stderr, L"error: %ls: %ls\n", name.c_str(), reason.c_str());
    album.save(name + L"-before", L"The saved layout, kept to show the difference.", before->image);
    album.save(name + L"-after", L"The loaded layout, kept to show the difference.", after->image);
    album.miss(name, description, reason);
    return;
  }
  // Equal: the picture is the frame as it stands, with its shadows blended.
  shootFrameScene(album, name, description, frame.scene());
}

}  // namespace

void shootFormatPersistence(Album& album, FormatFrame& frame) {
  customiseBeforeSave(frame);
  const Taken saved = takeBoth(
      album, frame, L"saved",
      L"The layout about to be saved " + frame.look() +
          L": the user has added Highlight beside Font Colour and taken Align Right off the Format bar; the "
          L"upload stands at 37 percent.");
  frame.settle();
  std::wstring error;
  const std::optional<std::vector<BYTE>> bytes = saveFormatLayout(frame, error);
  if (!bytes) {
    for (const wchar_t* what : {L"customised", L"reset", L"loaded", L"loaded-colours"})
      album.miss(frame.pictureName(what), L"The layout's round trip " + frame.look() + L".",
                 L"the layout was not saved: " + error);
    return;
  }
  customiseAfterSave(frame);
  frame.dress();
  frame.settle();
  shootFrameScene(album, frame.pictureName(L"customised"),
                  L"After saving, customised further " + frame.look() +
                      L": the font combo and Grid taken off, Bold moved to the end of the Format bar, the upload "
                      L"at 80 percent.",
                  frame.scene());
  for (CKTPToolBar* pBar : {frame.format(), frame.paragraph(), frame.status()})
    if (pBar != nullptr) pBar->Reset(FALSE);
  frame.dress();
  frame.settle();
  shootFrameScene(album, frame.pictureName(L"reset"),
                  L"Every bar reset " + frame.look() +
                      L": the bars as the program made them, without Highlight, with Align Right and the font "
                      L"combo.",
                  frame.scene());
  if (!loadFormatLayout(frame, *bytes, error)) {
    for (const wchar_t* what : {L"loaded", L"loaded-colours"})
      album.miss(frame.pictureName(what), L"The saved layout loaded again " + frame.look() + L".",
                 L"the layout was not loaded: " + error);
    return;
  }
  const Taken loaded = takeBoth(album, frame);
  // The popup is still open: its picture first.
  compare(album, frame, L"loaded-colours",
          L"After loading, the font-colour split button opens its colour gallery again " + frame.look() +
              L": the popup linked to the button by its saved number, equal pixel for pixel to the one "
              L"before saving.",
          saved.colours, loaded.colours);
  frame.settle();
  compare(album, frame, L"loaded",
          L"The saved layout loaded again " + frame.look() +
              L": the bars equal, pixel for pixel, those taken before saving (Highlight, no Align Right, 37 "
              L"percent).",
          saved.rest, loaded.rest);
}

}  // namespace galleryhost
