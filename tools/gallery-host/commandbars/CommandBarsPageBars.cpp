// The "command bars" page's bars: a look at a DPI, the drawn icons, a bar in
// a hidden window laid out by its controls collection and drawn into a
// bitmap, and the bars the page shows, filled from the host's resources.
#include "tools/gallery-host/commandbars/CommandBarsPage.h"

#include <algorithm>

#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIconHandle.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/commandbars/CommandBarsPageIds.h"
#include "tools/gallery-host/artwork/CommandIcons.h"

namespace galleryhost {

namespace {

// The system's fonts are those of the display's own DPI; a program started
// at another DPI gets them scaled, so the look is given them scaled.
LONG scaleFontHeight(LONG height, int nDpi, int nSystemDpi) {
  return height == 0 ? 0 : ::MulDiv(height, nDpi, nSystemDpi);
}

int systemDpi() {
  int dpi = 96;
  if (HDC hdc = ::GetDC(nullptr)) {
    dpi = ::GetDeviceCaps(hdc, LOGPIXELSY);
    ::ReleaseDC(nullptr, hdc);
  }
  return dpi > 0 ? dpi : 96;
}

// What the bar's bitmap starts with: a look that leaves part of its bar
// unpainted shows it in magenta.
constexpr COLORREF kUnpainted = RGB(255, 0, 255);

}  // namespace

// --- LookAtDpi. ---

LookAtDpi::LookAtDpi(int nTheme, int nDpi, int nSystemTheme, const std::function<void(CKTPPaintManager*)>& prepare)
    : theme_(nTheme), dpi_(nDpi), savedX_(KTPDpiHelper()->GetDPIX()), savedY_(KTPDpiHelper()->GetDPIY()) {
  KTPDpiHelper()->Init(nDpi, nDpi, TRUE);
  look_ = CKTPPaintManager::CreateTheme(nTheme);
  if (nSystemTheme >= 0) look_->SetSystemThemeSetting(nSystemTheme);
  if (prepare) prepare(look_);
  look_->RefreshMetrics();
  scaleLookFonts(look_, nDpi);
}

void scaleLookFonts(CKTPPaintManager* pLook, int nDpi) {
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof(ncm);
  const int nSystemDpi = systemDpi();
  if (nDpi != nSystemDpi && ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)) {
    for (LOGFONTW* pFont : {&ncm.lfMenuFont, &ncm.lfMessageFont, &ncm.lfSmCaptionFont, &ncm.lfStatusFont,
                            &ncm.lfCaptionFont})
      pFont->lfHeight = scaleFontHeight(pFont->lfHeight, nDpi, nSystemDpi);
    pLook->UpdateFontsFrom(ncm);
    // The icon font (field texts) is read from the system apart from the
    // others; it is scaled here and kept as the look's own for its life.
    for (CKTPPaintManagerFont* pFont : {pLook->GetIconFont(), pLook->GetIconBoldFont()}) {
      LOGFONTW lf{};
      if (pFont->GetSafeHandle() == nullptr || ::GetObjectW(pFont->GetSafeHandle(), sizeof(lf), &lf) == 0) continue;
      lf.lfHeight = scaleFontHeight(lf.lfHeight, nDpi, nSystemDpi);
      pFont->SetCustomFont(&lf);
    }
  }
}

LookAtDpi::~LookAtDpi() {
  look_->InternalRelease();
  KTPDpiHelper()->Init(savedX_, savedY_, TRUE);
}

int LookAtDpi::scale(int n) const { return ::MulDiv(n, dpi_, 96); }

// --- CommandIconStore. ---

CommandIconStore::CommandIconStore() : manager_(new CKTPImageManager()) {
  for (const CommandIcon& icon : commandIcons()) {
    for (int size : {16, 24, 32, 48}) {
      CKTPImageManagerIconHandle handle;
      handle.SetBitmap(commandIconBitmap(icon.id, size), FALSE);
      manager_->SetIcon(handle, icon.id, size, size);
    }
  }
}

CommandIconStore::~CommandIconStore() { manager_->InternalRelease(); }

// --- GalleryBar. ---

GalleryBar::GalleryBar(const LookAtDpi& look, CKTPImageManager* pIcons, int nType, int nPosition, bool bRightToLeft,
                       CKTPCommandBar* pBar)
    : look_(look), bar_(pBar != nullptr ? pBar : new CKTPCommandBar()), rtl_(bRightToLeft) {
  bar_->SetType(nType);
  bar_->m_barPosition = nPosition;
  bar_->SetPaintManager(look.look());
  bar_->SetImageManager(pIcons);
  // A bar without command bars sizes its icons by the system's metrics
  // and the DPI; the boards want the classic 16-pixel icon on a 23 x 22
  // button, scaled with the look's DPI.
  bar_->m_szIcons = CSize(look.scale(16), look.scale(16));
  bar_->m_szButtons = CSize(look.scale(23), look.scale(22));
  if (nType == ktpBarTypePopup || nPosition == ktpBarFloating) bar_->SetStyle(bar_->GetStyle() & ~CBRS_GRIPPER);
  bar_->CreateEx(WS_EX_TOOLWINDOW | (bRightToLeft ? WS_EX_LAYOUTRTL : 0), AfxRegisterWndClass(0), L"", WS_POPUP,
                 CRect(0, 0, look.scale(400), look.scale(100)), nullptr, 0);
}

GalleryBar::~GalleryBar() {
  for (CKTPControl* pControl : specials_) {
    pControl->SetParent(nullptr);
    pControl->InternalRelease();
  }
  // The last reference destroys the window too.
  bar_->InternalRelease();
}

CKTPControl* GalleryBar::add(int nType, int nId, bool bBeginGroup) {
  CKTPControl* pControl = bar_->GetControls()->Add(nType, nId);
  if (pControl != nullptr && bBeginGroup) pControl->SetBeginGroup(TRUE);
  return pControl;
}

CKTPControl* GalleryBar::find(int nId) const { return bar_->GetControls()->FindControl(nId); }

CKTPControl* GalleryBar::special() {
  CKTPControl* pControl = new CKTPControlButton();
  pControl->SetType(ktpControlButton);
  pControl->SetParent(bar_);
  specials_.push_back(pControl);
  return pControl;
}

CSize GalleryBar::layout(const CRect& rcExtra) {
  CClientDC dc(bar_);
  CKTPPaintManager* pLook = look_.look();
  CFont* pOldFont = dc.SelectObject(pLook->GetBarFont(bar_));
  CRect rcBorders = pLook->GetBarBorderMargins(bar_);
  if (bar_->GetType() == ktpBarTypePopup) {
    size_ = bar_->GetControls()->LayoutPopupColumns(&dc, 0, 0, rcBorders);
  } else {
    if (bar_->GetPosition() == ktpBarFloating) {
      // As the floating layout does: three pixels all round and the caption
      // above the rows.
      const int h = pLook->DrawBarGripper(&dc, bar_, FALSE).cy;
      rcBorders.SetRect(look_.scale(3), look_.scale(3) + look_.scale(1) + h, look_.scale(3), look_.scale(3));
    } else if (bar_->GetStyle() & CBRS_GRIPPER) {
      const CSize szGripper = pLook->DrawBarGripper(&dc, bar_, FALSE);
      rcBorders.left += szGripper.cx;
      rcBorders.top += szGripper.cy;
    }
    rcBorders.left += rcExtra.left;
    rcBorders.top += rcExtra.top;
    rcBorders.right += rcExtra.right;
    rcBorders.bottom += rcExtra.bottom;
    const bool bVertical = bar_->GetPosition() == ktpBarLeft || bar_->GetPosition() == ktpBarRight;
    DWORD dwMode = LM_COMMIT | (bVertical ? LM_VERTDOCK : LM_HORZDOCK | LM_HORZ);
    if (bar_->GetPosition() == ktpBarFloating) dwMode = LM_COMMIT | LM_HORZ;
    size_ = bar_->GetControls()->LayoutRows(&dc, 32767, dwMode, rcBorders);
  }
  dc.SelectObject(pOldFont);
  bar_->SetWindowPos(nullptr, 0, 0, size_.cx, size_.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return size_;
}

testkit::Image GalleryBar::picture(const std::function<void(CDC*)>& extra) {
  const int cx = std::max<LONG>(size_.cx, 1);
  const int cy = std::max<LONG>(size_.cy, 1);
  if (!rtl_) {
    Board canvas(cx, cy, kUnpainted);
    bar_->DrawCommandBar(canvas.dc(), CRect(0, 0, cx, cy));
    if (extra) extra(canvas.dc());
    return canvas.image();
  }
  // A mirrored memory DC may place the mirrored picture one pixel off (Wine
  // maps logical x to width - 1 - x and keeps rectangles' right edges
  // exclusive, so everything lands one column to the left). The bar is
  // drawn one pixel wider, and the column nothing was drawn on is dropped.
  Board canvas(cx + 1, cy, kUnpainted);
  ::SetLayout(canvas.hdc(), LAYOUT_RTL);
  bar_->DrawCommandBar(canvas.dc(), CRect(0, 0, cx, cy));
  if (extra) extra(canvas.dc());
  ::SetLayout(canvas.hdc(), 0);
  const testkit::Image image = canvas.image();
  bool firstColumnBare = true;
  for (int y = 0; y < cy && firstColumnBare; ++y) firstColumnBare = image.rgb(0, y) == 0xFF00FFu;
  return cropImage(image, firstColumnBare ? RECT{1, 0, cx + 1, cy} : RECT{0, 0, cx, cy});
}

// --- The bars. ---

// The Standard bar as a program fills it by id: New, Open, Save | Cut, Copy, Paste | Undo (split),
// Redo | Print, and a drop-down. The states show one set per picture.
void fillStandardBar(GalleryBar& bar, StandardStates states) {
  CKTPControl* pNew = bar.add(ktpControlButton, ID_CB_NEW);
  CKTPControl* pOpen = bar.add(ktpControlButton, ID_CB_OPEN);
  CKTPControl* pSave = bar.add(ktpControlButton, ID_CB_SAVE);
  CKTPControl* pCut = bar.add(ktpControlButton, ID_CB_CUT, true);
  CKTPControl* pCopy = bar.add(ktpControlButton, ID_CB_COPY);
  CKTPControl* pPaste = bar.add(ktpControlButton, ID_CB_PASTE);
  CKTPControl* pUndo = bar.add(ktpControlSplitButtonPopup, ID_CB_UNDO, true);
  CKTPControl* pRedo = bar.add(ktpControlButton, ID_CB_REDO);
  CKTPControl* pPrint = bar.add(ktpControlButton, ID_CB_PRINT, true);
  CKTPControl* pOptions = bar.add(ktpControlPopup, ID_CB_OPTIONS);
  if (pOptions != nullptr) pOptions->SetStyle(ktpButtonIcon);
  auto popup = [](CKTPControl* pControl) { return DYNAMIC_DOWNCAST(CKTPControlPopup, pControl); };
  auto hot = [](CKTPControl* pControl, int nSelected, int nPressed) {
    if (pControl == nullptr) return;
    pControl->m_bSelected = nSelected;
    pControl->m_bPressed = nPressed;
  };
  switch (states) {
    case StandardStates::rest:
      break;
    case StandardStates::first:
      // New hot, Open pressed, Save checked, Cut disabled, Copy checked and
      // hot, Paste indeterminate, Undo's command half pressed, Redo
      // disabled and checked, the drop-down hot.
      hot(pNew, 1, 0);
      hot(pOpen, 1, 1);
      if (pSave) pSave->SetChecked(1);
      if (pCut) pCut->SetEnabled(FALSE);
      hot(pCopy, 1, 0);
      if (pCopy) pCopy->SetChecked(1);
      if (pPaste) pPaste->SetChecked(2);
      hot(pUndo, 1, 1);
      if (pRedo) pRedo->SetEnabled(FALSE);
      if (pRedo) pRedo->SetChecked(1);
      hot(pOptions, 1, 0);
      break;
    case StandardStates::second:
      // Undo's drop-down half open, the drop-down open, Print pressed
      // after a keyboard selection, Paste disabled, Save checked and hot.
      hot(pUndo, 1, 0);
      if (CKTPControlPopup* pUndoPopup = popup(pUndo)) pUndoPopup->m_bPopup = TRUE;
      if (CKTPControlPopup* pOptionsPopup = popup(pOptions)) pOptionsPopup->m_bPopup = TRUE;
      hot(pPrint, 2, 1);
      if (pPaste) pPaste->SetEnabled(FALSE);
      hot(pSave, 1, 0);
      if (pSave) pSave->SetChecked(1);
      break;
  }
}

// Large buttons with their captions below the icons; "Print preview" is
// long enough to take two lines.
void fillLargeBar(GalleryBar& bar) {
  bar.bar()->SetFlags(KTP_BARFLAG_LARGEBUTTONS);
  const struct {
    int type;
    int id;
    bool group;
    LPCWSTR caption;
  } buttons[] = {
      {ktpControlButton, ID_CB_NEW, false, nullptr},
      {ktpControlButton, ID_CB_OPEN, false, nullptr},
      {ktpControlButton, ID_CB_SAVE, false, nullptr},
      {ktpControlButton, ID_CB_PASTE, true, nullptr},
      {ktpControlSplitButtonPopup, ID_CB_PRINT, true, L"Print preview"},
      {ktpControlButtonPopup, ID_CB_OPTIONS, false, L"Page options"},
  };
  for (const auto& button : buttons) {
    CKTPControl* pControl = bar.add(button.type, button.id, button.group);
    if (pControl == nullptr) continue;
    pControl->SetStyle(ktpButtonIconAndCaptionBelow);
    if (button.caption != nullptr) pControl->SetCaption(button.caption);
  }
  if (CKTPControl* pOpen = bar.find(ID_CB_OPEN)) pOpen->m_bSelected = 1;
}

// The File menu from the host's menu resource, as a menu bar imports it;
// then a radio pair, the description line and a hot row.
bool fillFileMenu(GalleryBar& bar) {
  CMenu menu;
  if (!menu.LoadMenu(IDR_CB_GALLERY_MENU)) return false;
  CMenu* pFile = menu.GetSubMenu(0);
  if (pFile == nullptr || !bar.bar()->LoadMenu(pFile)) return false;
  CKTPControls* pControls = bar.bar()->GetControls();
  // The two views are one choice: radio items, the second one chosen.
  for (int nId : {ID_CB_VIEW_DRAFT, ID_CB_VIEW_LAYOUT}) {
    if (CKTPControl* pView = bar.find(nId)) {
      if (CKTPControl* pRadio = pControls->SetControlType(pView->GetIndex(), ktpControlRadioButton)) {
        if (nId == ID_CB_VIEW_LAYOUT) pRadio->SetChecked(1);
      } else if (nId == ID_CB_VIEW_LAYOUT) {
        pView->SetChecked(1);
      }
    }
  }
  // Share explains itself in a line under its caption.
  if (CKTPControl* pShare = bar.find(ID_CB_SHARE)) pShare->SetStyle(5);
  if (CKTPControl* pSave = bar.find(ID_CB_SAVE)) pSave->m_bSelected = 1;
  return true;
}

// The fields bar: a labelled edit box and combo box, two check boxes and a
// radio pair, all in the state the row shows.
void fillFieldsBar(GalleryBar& bar, FieldStates states) {
  CKTPControlEdit* pEdit = DYNAMIC_DOWNCAST(CKTPControlEdit, bar.add(ktpControlEdit, ID_CB_FIND_TEXT));
  CKTPControlComboBox* pCombo =
      DYNAMIC_DOWNCAST(CKTPControlComboBox, bar.add(ktpControlComboBox, ID_CB_ZOOM, true));
  CKTPControl* pWord = bar.add(ktpControlCheckBox, ID_CB_WHOLE_WORD, true);
  CKTPControl* pCase = bar.add(ktpControlCheckBox, ID_CB_MATCH_CASE);
  CKTPControl* pUp = bar.add(ktpControlRadioButton, ID_CB_DIRECTION_UP, true);
  CKTPControl* pDown = bar.add(ktpControlRadioButton, ID_CB_DIRECTION_DOWN);
  const LookAtDpi& look = bar.look();
  if (pEdit) {
    pEdit->SetStyle(ktpButtonCaption);
    pEdit->SetWidth(look.scale(190));
    pEdit->SetEditText(L"quarterly budget");
  }
  if (pCombo) {
    pCombo->SetStyle(ktpButtonCaption);
    pCombo->SetWidth(look.scale(130));
    for (LPCWSTR item : {L"50%", L"75%", L"100%", L"150%", L"Page width"}) pCombo->AddString(item);
    pCombo->SetCurSel(2);
    pCombo->SetEditText(L"100%");
  }
  if (pCase) pCase->SetChecked(1);
  if (pDown) pDown->SetChecked(1);
  auto hot = [](CKTPControl* pControl, int nPressed) {
    if (pControl == nullptr) return;
    pControl->m_bSelected = 1;
    pControl->m_bPressed = nPressed;
  };
  switch (states) {
    case FieldStates::rest:
      break;
    case FieldStates::hot:
      hot(pEdit, 0);
      hot(pCombo, 0);
      hot(pWord, 0);
      hot(pCase, 0);
      hot(pUp, 0);
      hot(pDown, 0);
      break;
    case FieldStates::active:
      // The edit box has the focus, the combo's list is open, Whole word is
      // held down, Match case is indeterminate, Up is held down.
      hot(pEdit, 0);
      if (pEdit) pEdit->SetFocused(TRUE);
      hot(pCombo, 0);
      if (pCombo) pCombo->SetDroppedState(TRUE);
      hot(pWord, 1);
      if (pCase) pCase->SetChecked(2);
      hot(pUp, 1);
      break;
    case FieldStates::disabled:
      for (CKTPControl* pControl : {static_cast<CKTPControl*>(pEdit), static_cast<CKTPControl*>(pCombo), pWord,
                                    pCase, pUp, pDown})
        if (pControl) pControl->SetEnabled(FALSE);
      break;
  }
}

}  // namespace galleryhost
