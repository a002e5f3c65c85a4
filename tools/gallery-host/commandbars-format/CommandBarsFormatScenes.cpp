// The "command-bars format" page's scenes: the frame's bars at rest, the
// font combo's list open, the style combo's gallery open, the font-colour
// split button's colour gallery with a swatch under the mouse, the quick
// styles gallery scrolled with an item under the mouse and opened whole in
// its popup, the spacing box after three
// clicks on its spin button with the mouse on its buddy button, the table
// selector dragged out to 4 x 3, the shapes gallery open (its own file), and the Status bar with a hyperlink under
// the mouse. Popups open as a click opens them; the mouse is the real one.
#include "tools/gallery-host/commandbars-format/CommandBarsFormat.h"

#include <cstdio>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGallery.h"
#include "toolkit/commandbars/controls/small/KTPControlSelector.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/commandbars-format/CommandBarsFormatIds.h"

namespace galleryhost {

void moveMouseTo(POINT ptScreen) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  input.mi.dx = MulDiv(ptScreen.x, 65535, ::GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv(ptScreen.y, 65535, ::GetSystemMetrics(SM_CYSCREEN) - 1);
  ::SendInput(1, &input, sizeof(input));
  pump(80);
}

void clickMouseAt(POINT ptScreen) {
  moveMouseTo(ptScreen);
  // Both halves queued at once: a press loop the click starts runs inside
  // the pumping below and must find the release already waiting.
  INPUT inputs[2]{};
  inputs[0].type = inputs[1].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  ::SendInput(2, inputs, sizeof(INPUT));
  pump(160);
}

CPoint screenPoint(CKTPCommandBar* pBar, CPoint ptClient) {
  if (pBar != nullptr && pBar->GetSafeHwnd()) ::ClientToScreen(pBar->m_hWnd, &ptClient);
  return ptClient;
}

CKTPPopupBar* popupBarOf(CKTPControl* pControl) {
  auto* pPopupControl = DYNAMIC_DOWNCAST(CKTPControlPopup, pControl);
  return pPopupControl != nullptr ? DYNAMIC_DOWNCAST(CKTPPopupBar, pPopupControl->GetCommandBar()) : nullptr;
}

void shootFormatBars(Album& album, FormatFrame& frame) {
  frame.settle();
  shootFrameScene(album, frame.pictureName(L"bars"),
                  L"A frame with its Format, Paragraph and Status bars " + frame.look() +
                      L": the font combo showing Segoe UI, Bold checked, the font-colour split button, the style "
                      L"combo; the Spacing box with its label, the grey hint \"Auto\", spin and buddy buttons, the "
                      L"quick styles gallery with its up, down and open buttons, the table and shapes buttons; at the bottom "
                      L"progress at 0, 37 and 100, two hyperlinks, the Ruler and Grid check boxes and the Print, "
                      L"Web and Draft radio buttons.",
                  frame.scene());
}

// Opens the popup of a control of the page as a click does; the popup, or
// null (the picture missed) when it did not open.
CKTPPopupBar* openFor(Album& album, FormatFrame& frame, int nId, const std::wstring& name,
                      const std::wstring& description) {
  frame.settle();
  CKTPControl* pControl = frame.find(nId);
  CKTPPopupBar* pPopup =
      pControl != nullptr ? frame.scene().openPopup(pControl->GetParent(), pControl) : nullptr;
  if (pPopup == nullptr) album.miss(name, description, L"the popup did not open");
  return pPopup;
}


void shootFormatFontList(Album& album, FormatFrame& frame) {
  const std::wstring name = frame.pictureName(L"font-list");
  const std::wstring description = L"The font combo's list open " + frame.look() +
                                   L": twelve fonts under the box, which shows Segoe UI; the highlight follows "
                                   L"the mouse to Georgia.";
  CKTPPopupBar* pList = openFor(album, frame, ID_CBFMT_FONT, name, description);
  if (pList == nullptr) return;
  RECT rcRow{};
  if (pList->GetSafeHwnd() && ::SendMessageW(pList->m_hWnd, LB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&rcRow)) != LB_ERR) {
    POINT pt{(rcRow.left + rcRow.right) / 2, (rcRow.top + rcRow.bottom) / 2};
    ::ClientToScreen(pList->m_hWnd, &pt);
    moveMouseTo(pt);
  }
  shootFrameScene(album, name, description, frame.scene(), 18, true);
}

// The gallery on a popup bar (its first gallery control).
CKTPControlGallery* galleryOn(CKTPPopupBar* pPopup) {
  if (pPopup == nullptr) return nullptr;
  CKTPControls* pControls = pPopup->GetControls();
  for (int i = 0; i < pControls->GetCount(); ++i)
    if (auto* pGallery = DYNAMIC_DOWNCAST(CKTPControlGallery, pControls->GetAt(i))) return pGallery;
  return nullptr;
}

// The mouse on an item of a gallery, which the gallery then draws hot.
bool hoverItem(CKTPControlGallery* pGallery, int nIndex) {
  if (pGallery == nullptr || pGallery->GetParent() == nullptr) return false;
  const CRect rcItem = pGallery->GetItemDrawRect(nIndex);
  if (rcItem.IsRectEmpty()) return false;
  // High on the item, so the pointer leaves a tile's name readable.
  moveMouseTo(screenPoint(pGallery->GetParent(), CPoint(rcItem.CenterPoint().x, rcItem.top + rcItem.Height() / 3)));
  return pGallery->GetSelectedItem() == nIndex;
}

namespace {

void shootStyleGallery(Album& album, FormatFrame& frame) {
  const std::wstring name = frame.pictureName(L"style-gallery");
  const std::wstring description = L"The style combo's drop-down, a gallery of the paragraph styles " +
                                   frame.look() +
                                   L": each row drawn in its style, Heading 1 chosen as the box shows it, the "
                                   L"mouse on Title; the gripper at the bottom resizes the list.";
  CKTPPopupBar* pPopup = openFor(album, frame, ID_CBFMT_STYLE, name, description);
  if (pPopup == nullptr) return;
  if (!hoverItem(galleryOn(pPopup), 4))
    std::fwprintf(stderr, L"note: %ls: Title is not drawn hot under the mouse\n", name.c_str());
  shootFrameScene(album, name, description, frame.scene(), 18, true);
}

}  // namespace

void shootFormatColours(Album& album, FormatFrame& frame) {
  const std::wstring name = frame.pictureName(L"colours");
  const std::wstring description =
      L"Font Colour's split button open " + frame.look() +
      L": the colour gallery under its labels Theme Colours and Standard Colours, red framed as the colour in "
      L"use, the swatch under the mouse (the third shade of blue) drawn hot, More Colours under the gallery and "
      L"the resize gripper in the popup's corner.";
  CKTPPopupBar* pPopup = openFor(album, frame, ID_CBFMT_FONT_COLOUR, name, description);
  if (pPopup == nullptr) return;
  if (!hoverItem(galleryOn(pPopup), colourSwatchIndex(2, 3)))
    std::fwprintf(stderr, L"note: %ls: the swatch is not drawn hot under the mouse\n", name.c_str());
  shootFrameScene(album, name, description, frame.scene(), 18, true);
}

namespace {

void shootQuickStyles(Album& album, FormatFrame& frame) {
  const std::wstring name = frame.pictureName(L"quick-styles");
  const std::wstring description =
      L"The quick styles gallery inline on the Paragraph bar " + frame.look() +
      L", scrolled down one row by its down button: Heading 2, Title and Subtitle, the mouse on Title, drawn "
      L"hot; the up button is now enabled, and the third button opens every style in a popup.";
  frame.settle();
  auto* pQuick = DYNAMIC_DOWNCAST(CKTPControlGallery, frame.find(ID_CBFMT_QUICK_STYLES));
  if (pQuick == nullptr) {
    album.miss(name, description, L"the quick styles gallery is missing");
    return;
  }
  CKTPCommandBar* pBar = pQuick->GetParent();
  CRect rcDown;
  pQuick->GetScrollRect(rcDown);
  const CPoint ptDown(rcDown.CenterPoint().x, rcDown.top + 19 + 9);
  clickMouseAt(screenPoint(pBar, ptDown));
  pump(400);  // the scroll runs its animation
  if (pQuick->GetScrollPos() <= 0)
    std::fwprintf(stderr, L"note: %ls: the down button did not scroll the gallery\n", name.c_str());
  if (!hoverItem(pQuick, 4))
    std::fwprintf(stderr, L"note: %ls: Title is not drawn hot under the mouse\n", name.c_str());
  shootFrameScene(album, name, description, frame.scene(), 18, true);
  pQuick->ScrollTo(0);
  frame.settle();
}

void shootQuickStylesPopup(Album& album, FormatFrame& frame) {
  const std::wstring name = frame.pictureName(L"quick-styles-all");
  const std::wstring description =
      L"The quick styles gallery's third button pressed " + frame.look() +
      L": every style in a popup opened over the inline gallery, as wide as it, Heading 1 checked, with a scroll "
      L"bar and the resize gripper.";
  frame.settle();
  auto* pQuick = DYNAMIC_DOWNCAST(CKTPControlGallery, frame.find(ID_CBFMT_QUICK_STYLES));
  if (pQuick == nullptr) {
    album.miss(name, description, L"the quick styles gallery is missing");
    return;
  }
  CRect rcScroll;
  pQuick->GetScrollRect(rcScroll);
  clickMouseAt(screenPoint(pQuick->GetParent(), CPoint(rcScroll.CenterPoint().x, rcScroll.bottom - 5)));
  pump(150);
  CKTPPopupBar* pPopup = popupBarOf(pQuick);
  if (pPopup == nullptr || !pPopup->GetSafeHwnd() || !::IsWindowVisible(pPopup->m_hWnd)) {
    album.miss(name, description, L"the popup did not open");
    frame.settle();
    return;
  }
  ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 4, ::GetSystemMetrics(SM_CYSCREEN) - 4);
  pump(100);
  shootFrameScene(album, name, description, frame.scene());
  frame.settle();
}

// Insert Table's popup with the mouse pressed on the grid's first cell and
// dragged past its bottom edge: the grid of four by two grows to four by
// three under the mouse, every cell hot.
void shootTable(Album& album, FormatFrame& frame) {
  const std::wstring name = frame.pictureName(L"table");
  const std::wstring description =
      L"Insert Table's popup " + frame.look() +
      L": the grid selector, four columns by two rows when it opened, pressed on its first cell and dragged out "
      L"with the button held past its bottom edge to four by three, every cell up to the mouse hot; Draw Table "
      L"under it.";
  CKTPPopupBar* pPopup = openFor(album, frame, ID_CBFMT_TABLE, name, description);
  if (pPopup == nullptr) return;
  auto* pSelector = DYNAMIC_DOWNCAST(CKTPControlSelector, pPopup->GetControls()->FindControl(ID_CBFMT_TABLE_GRID));
  if (pSelector == nullptr) {
    album.miss(name, description, L"the popup has no selector");
    return;
  }
  const CRect rc = pSelector->GetRect();
  const CSize cell = pSelector->GetItemSize();
  moveMouseTo(screenPoint(pPopup, CPoint(rc.left + cell.cx / 2, rc.top + cell.cy / 2)));
  INPUT down{};
  down.type = INPUT_MOUSE;
  down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  ::SendInput(1, &down, sizeof(INPUT));
  pump(80);
  // Along the first row to the last column, out past the bottom edge onto
  // Draw Table (a row more), and back onto the last cell.
  const int x4 = rc.left + cell.cx * 3 + cell.cx / 2;
  const int y1 = rc.top + cell.cy / 2;
  for (int x = rc.left + cell.cx; x <= x4; x += cell.cx / 2) moveMouseTo(screenPoint(pPopup, CPoint(x, y1)));
  const int y3 = rc.top + cell.cy * 2 + cell.cy / 2;
  for (int y = y1; y <= y3; y += cell.cy / 2) moveMouseTo(screenPoint(pPopup, CPoint(x4, y)));
  moveMouseTo(screenPoint(pPopup, CPoint(x4, pSelector->GetRect().top + cell.cy * 2 + cell.cy / 2)));
  const CSize grid = pSelector->GetCurrentGrid();
  const CSize hot = pSelector->GetHotSelection();
  if (grid != CSize(4, 3) || hot != CSize(4, 3))
    std::fwprintf(stderr, L"note: %ls: the grid stands at %d x %d, %d x %d hot\n", name.c_str(), grid.cx, grid.cy,
                  hot.cx, hot.cy);
  shootFrameScene(album, name, description, frame.scene(), 18, true);
  // Escape first, so that the release runs no command.
  frame.scene().closePopups();
  INPUT up{};
  up.type = INPUT_MOUSE;
  up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  ::SendInput(1, &up, sizeof(INPUT));
  pump(80);
  frame.settle();
}

// The Status bar taken close: the mouse on Help online, drawn hot.
void shootStatus(Album& album, FormatFrame& frame) {
  const std::wstring name = frame.pictureName(L"status");
  const std::wstring description =
      L"The Status bar close " + frame.look() +
      L": the upload label, progress at 0, 37 and 100, the hyperlink Help online hot under the mouse (red) beside "
      L"Send feedback at rest (blue), Ruler checked and Grid not, and Print chosen of the three views.";
  frame.settle();
  CKTPControl* pLink = frame.find(ID_CBFMT_LINK_HELP);
  CKTPToolBar* pStatus = frame.status();
  if (pLink == nullptr || pStatus == nullptr || !pStatus->GetSafeHwnd()) {
    album.miss(name, description, L"the Status bar or its link is missing");
    return;
  }
  moveMouseTo(screenPoint(pStatus, pLink->GetRect().CenterPoint()));
  pump(120);
  if (pLink->GetSelected() == 0)
    std::fwprintf(stderr, L"note: %ls: the link is not hot under the mouse\n", name.c_str());
  CRect rc;
  pStatus->GetWindowRect(&rc);
  rc.InflateRect(12, 12);
  saveScreenWithCursor(album, name, description, rc);
  frame.settle();
}

void shootSpacing(Album& album, FormatFrame& frame) {
  const std::wstring name = frame.pictureName(L"spacing");
  const std::wstring description =
      L"The Spacing box after three clicks on its spin button's upper half " + frame.look() +
      L": the hint gives way to the value 3; the mouse rests on the buddy button, drawn hot.";
  frame.settle();
  auto* pSpacing = DYNAMIC_DOWNCAST(CKTPControlEdit, frame.find(ID_CBFMT_SPACING));
  if (pSpacing == nullptr) {
    album.miss(name, description, L"the Spacing box is missing");
    return;
  }
  CKTPCommandBar* pBar = pSpacing->GetParent();
  const CRect rcSpin = pSpacing->GetSpinButtonsRect();
  const CRect rcBuddy = pSpacing->GetBuddyButtonRect();
  for (int i = 0; i < 3; ++i)
    clickMouseAt(screenPoint(pBar, CPoint(rcSpin.CenterPoint().x, rcSpin.top + rcSpin.Height() / 4)));
  moveMouseTo(screenPoint(pBar, rcBuddy.CenterPoint()));
  if (pSpacing->GetEditText() != L"3")
    std::fwprintf(stderr, L"note: %ls: the box reads \"%ls\" after three spins\n", name.c_str(),
                  static_cast<LPCWSTR>(pSpacing->GetEditText()));
  shootFrameScene(album, name, description, frame.scene(), 18, true);
  pSpacing->SetEditText(L"");
  frame.settle();
}

}  // namespace

void shootFormatScenes(Album& album, FormatFrame& frame) {
  shootFormatBars(album, frame);
  shootFormatFontList(album, frame);
  shootStyleGallery(album, frame);
  shootFormatColours(album, frame);
  shootQuickStyles(album, frame);
  shootQuickStylesPopup(album, frame);
  shootTable(album, frame);
  shootFormatShapes(album, frame);
  shootSpacing(album, frame);
  shootStatus(album, frame);
  frame.settle();
}

}  // namespace galleryhost
