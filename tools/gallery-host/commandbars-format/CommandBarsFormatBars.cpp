// The "command-bars format" page's bars, filled as a word processor fills
// them: the Format bar's fields and galleries, the Paragraph bar's spacing
// box, quick styles, table selector and shapes gallery, and the Status bar's progress bars,
// links, check boxes and radio buttons; then the state a running program
// puts on them (dress).
#include "tools/gallery-host/commandbars-format/CommandBarsFormat.h"

#include <type_traits>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlCheckBox.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/combo/KTPControlComboBoxPopupBar.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGallery.h"
#include "toolkit/commandbars/controls/small/KTPControlHyperlink.h"
#include "toolkit/commandbars/controls/small/KTPControlLabel.h"
#include "toolkit/commandbars/controls/small/KTPControlProgress.h"
#include "toolkit/commandbars/controls/small/KTPControlSelector.h"
#include "tools/gallery-host/commandbars-format/CommandBarsFormatIds.h"

namespace galleryhost {

namespace {

// Fills the Format, Paragraph and Status bars with controls and afterwards gives them the state of
// a document being edited. The fill functions add controls in display order through the small
// helpers below, which pass a failed step on as null so that the setup depending on it is skipped.
// Popups are made by givePopup() and belong to the control that opens them. The galleries are only
// sized here and get no items. dress() finds its controls by id instead of keeping pointers, so it
// also works on bars that were loaded anew.
const wchar_t* const kFonts[] = {L"Arial",       L"Calibri",         L"Cambria",      L"Consolas",
                                 L"Courier New", L"Georgia",         L"Palatino Linotype", L"Segoe UI",
                                 L"Tahoma",      L"Times New Roman", L"Trebuchet MS", L"Verdana"};
// An index into kFonts, and also into the combo's list, which is filled in the same order; a font
// inserted before it shifts both.
constexpr int kChosenFont = 7;  // Segoe UI
// The offset of the checked item in the style list and in both quick style galleries; the text
// that dress() writes into the Style combo has to name the same style.
constexpr int kChosenStyle = 2;  // Heading 1

// Returns null when the control could not be added, and callers pass that straight into
// DYNAMIC_DOWNCAST, which accepts it. A null caption leaves the caption as Add made it; bGroup
// starts a new group at this control.
CKTPControl* add(CKTPControls* pControls, int nType, int nId, LPCWSTR lpszCaption, bool bGroup = false) {
  CKTPControl* pControl = pControls->Add(nType, nId);
  if (pControl == nullptr) return nullptr;
  if (lpszCaption != nullptr) pControl->SetCaption(lpszCaption);
  if (bGroup) pControl->SetBeginGroup(TRUE);
  return pControl;
}

CKTPControl* add(CKTPToolBar* pBar, int nType, int nId, LPCWSTR lpszCaption, bool bGroup = false) {
  return add(pBar->GetControls(), nType, nId, lpszCaption, bGroup);
}

// A control of a class of its own, added under an id.
template <class T>
T* addNew(CKTPControls* pControls, int nId, LPCWSTR lpszCaption, bool bGroup = false) {
  // For classes that are created directly instead of through a control type number. T needs MFC
  // runtime class information, because the result is checked with DYNAMIC_DOWNCAST.
  T* pNew = new T();
  CKTPControl* pControl = pControls->Add(pNew, nId);
  if (pControl == nullptr) return nullptr;
  if (lpszCaption != nullptr) pControl->SetCaption(lpszCaption);
  if (bGroup) pControl->SetBeginGroup(TRUE);
  return DYNAMIC_DOWNCAST(T, pControl);
}

// Gives a popup control a new popup bar of the owner's; the control holds it.
template <class T = CKTPPopupBar>
T* givePopup(CKTPControl* pControl, CKTPCommandBars* pOwner) {
  // Accepts null, so the result of add() can be passed in unchecked; a control that is not a popup
  // control gives null as well.
  auto* pPopupControl = DYNAMIC_DOWNCAST(CKTPControlPopup, pControl);
  if (pPopupControl == nullptr) return nullptr;
  T* pPopup = nullptr;
  // Plain popup bars come from the toolkit's factory, while a derived class is constructed here
  // and has to be told its owner separately. The constexpr test compiles only the branch that fits
  // T.
  if constexpr (std::is_same_v<T, CKTPPopupBar>) {
    pPopup = CKTPPopupBar::CreatePopupBar(pOwner);
  } else {
    pPopup = new T();
    pPopup->SetCommandBars(pOwner);
  }
  if (pPopup == nullptr) return nullptr;
  // The order matters: the control takes the bar first, and only then is the creator's reference
  // released. The other way round the bar could be gone before the control holds it. The returned
  // pointer is borrowed and good only while the control keeps the bar.
  pPopupControl->SetCommandBar(pPopup);
  pPopup->InternalRelease();
  return pPopup;
}

}  // namespace

void fillFormatBar(CKTPToolBar* pBar) {
  CKTPCommandBars* pOwner = pBar->GetCommandBars();
  if (auto* pFont = DYNAMIC_DOWNCAST(CKTPControlComboBox, add(pBar, ktpControlComboBox, ID_CBFMT_FONT, L"Font"))) {
    pFont->SetDropDown(TRUE);
    pFont->SetWidth(150);
    // The list order is what makes kChosenFont point at the right entry.
    for (const wchar_t* font : kFonts) pFont->AddString(font);
  }
  add(pBar, ktpControlButton, ID_CBF_BOLD, L"Bold", true);
  add(pBar, ktpControlButton, ID_CBF_ITALIC, L"Italic");
  add(pBar, ktpControlButton, ID_CBF_UNDERLINE, L"Underline");
  // Font Colour: the colours under two labels, a gripper to resize them by,
  // and More Colours under the gallery.
  if (CKTPPopupBar* pColours = givePopup(add(pBar, ktpControlSplitButtonPopup, ID_CBFMT_FONT_COLOUR, L"Font Colour", true),
                                         pOwner)) {
    if (auto* pGallery = DYNAMIC_DOWNCAST(CKTPControlGallery,
                                          add(pColours->GetControls(), ktpControlGallery, ID_CBFMT_COLOURS, L"Colours"))) {
      // Ten columns of 18 plus 4 make 184, matching the columns 0 to 9 of colourSwatchIndex().
      pGallery->SetWidth(10 * 18 + 4);
      // Two labels of 20, a pixel, seven swatch rows of 18 and 4 more make 171, so the whole set
      // fits at the starting size. Another row or label needs this sum changed too.
      pGallery->SetHeight(2 * 20 + 1 + 7 * 18 + 2 + 2);
      pGallery->ShowScrollBar(FALSE);
      pGallery->m_bScrollBarAuto = TRUE;
      pGallery->SetMargins(2, 0, 2, 0);
      pGallery->SetResizable(ktpGalleryResizeWidth | ktpGalleryResizeHeight);
    }
    // Added after the gallery so that it stands below it, in a group of its own.
    add(pColours->GetControls(), ktpControlButton, ID_CBFMT_MORE_COLOURS, L"More Colours...", true);
  }
  // Style: a combo whose drop-down is a gallery of the styles, each row
  // drawn in its style.
  if (auto* pStyle = DYNAMIC_DOWNCAST(CKTPControlComboBox, add(pBar, ktpControlComboBox, ID_CBFMT_STYLE, L"Style", true))) {
    pStyle->SetDropDown(TRUE);
    pStyle->SetWidth(124);
    // The combo needs its own kind of popup bar here, which is why the template argument is given;
    // the gallery is then added to it like any other control.
    if (auto* pList = givePopup<CKTPControlComboBoxGalleryPopupBar>(pStyle, pOwner)) {
      if (auto* pGallery = DYNAMIC_DOWNCAST(CKTPControlGallery, add(pList->GetControls(), ktpControlGallery,
                                                                    ID_CBFMT_STYLE_LIST, L"Styles"))) {
        pGallery->SetWidth(190);
        pGallery->SetHeight(230);
        pGallery->ShowBorders(FALSE);
        // Only the height can be dragged, unlike the colour and full quick style galleries, which
        // resize both ways.
        pGallery->SetResizable(ktpGalleryResizeHeight);
      }
    }
  }
  add(pBar, ktpControlButton, ID_CBF_ALIGN_LEFT, L"Align Left", true);
  add(pBar, ktpControlButton, ID_CBF_ALIGN_CENTRE, L"Centre");
  add(pBar, ktpControlButton, ID_CBF_ALIGN_RIGHT, L"Align Right");
}

void fillParagraphBar(CKTPToolBar* pBar) {
  CKTPCommandBars* pOwner = pBar->GetCommandBars();
  if (auto* pSpacing = DYNAMIC_DOWNCAST(CKTPControlEdit, add(pBar, ktpControlEdit, ID_CBFMT_SPACING, L"Spacing:"))) {
    pSpacing->SetHasLabel(TRUE);
    pSpacing->SetWidth(150);
    pSpacing->SetEditHint(L"Auto");
    pSpacing->SetShowSpinButtons(TRUE);
    // Ties the box to the button with this command id.
    pSpacing->SetBuddyButtonId(ID_CBFMT_SPACING_RESET);
  }
  // Quick styles inline, three at a time, with the whole set in its popup.
  if (auto* pQuick = DYNAMIC_DOWNCAST(CKTPControlGallery, add(pBar, ktpControlGallery, ID_CBFMT_QUICK_STYLES,
                                                              L"Quick Styles", true))) {
    pQuick->ShowBorders(TRUE);
    // Three cards of 74 across, 16 for the scroll buttons and 2 for the borders make 240; the
    // height is one card, 58 + 2 = 60.
    pQuick->SetWidth(3 * kQuickStyleWidth + 16 + 2);
    pQuick->SetHeight(kQuickStyleHeight + 2);
    if (CKTPPopupBar* pAll = givePopup(pQuick, pOwner)) {
      // The full gallery carries the same command id as the inline one. They are still two
      // controls, so dress() sets the checked item on each.
      if (auto* pFull = DYNAMIC_DOWNCAST(CKTPControlGallery, add(pAll->GetControls(), ktpControlGallery,
                                                                 ID_CBFMT_QUICK_STYLES, L"Quick Styles"))) {
        pFull->SetWidth(3 * kQuickStyleWidth + 16 + 2);
        // Three rows of cards: 3 * 58 + 2 = 176, at the same width as the inline gallery.
        pFull->SetHeight(3 * kQuickStyleHeight + 2);
        pFull->SetResizable(ktpGalleryResizeWidth | ktpGalleryResizeHeight);
      }
    }
  }
  // Insert Table: the grid selector, four by two cells until dragged out.
  if (CKTPPopupBar* pTable = givePopup(add(pBar, ktpControlButtonPopup, ID_CBFMT_TABLE, L"Insert Table", true),
                                       pOwner)) {
    if (auto* pSelector = addNew<CKTPControlSelector>(pTable->GetControls(), ID_CBFMT_TABLE_GRID, L"Table Grid")) {
      pSelector->SetItemsCount(CSize(4, 2));
      // The upper limit for dragging the grid out from its starting 4 by 2.
      pSelector->SetItemsMax(CSize(8, 6));
    }
    add(pTable->GetControls(), ktpControlButton, ID_CBFMT_TABLE_DRAW, L"Draw Table", true);
  }
  // Insert Shape: a gallery of shapes, each item a markup tree.
  addShapeGallery(givePopup(add(pBar, ktpControlButtonPopup, ID_CBFMT_SHAPES, L"Insert Shape"), pOwner));
}

void fillStatusBar(CKTPToolBar* pBar) {
  CKTPControls* pControls = pBar->GetControls();
  addNew<CKTPControlLabel>(pControls, ID_CBFMT_UPLOAD_LABEL, L"Upload:");
  const int kProgress[] = {ID_CBFMT_PROGRESS_EMPTY, ID_CBFMT_PROGRESS_PART, ID_CBFMT_PROGRESS_FULL};
  // The empty bar stays in the group of the "Upload:" label, and the two after it each begin a new
  // group. They get no caption.
  for (int nId : kProgress)
    if (auto* pProgress = addNew<CKTPControlProgress>(pControls, nId, nullptr, nId != ID_CBFMT_PROGRESS_EMPTY)) {
      pProgress->SetWidth(80);
      // Starting positions are 0, 37 and 100; the middle one is what setUploadProgress() moves
      // later.
      pProgress->SetPos(nId == ID_CBFMT_PROGRESS_FULL ? 100 : nId == ID_CBFMT_PROGRESS_PART ? 37 : 0);
    }
  addNew<CKTPControlHyperlink>(pControls, ID_CBFMT_LINK_HELP, L"Help online", true);
  addNew<CKTPControlHyperlink>(pControls, ID_CBFMT_LINK_FEEDBACK, L"Send feedback");
  add(pBar, ktpControlCheckBox, ID_CBFMT_RULER, L"Ruler", true);
  add(pBar, ktpControlCheckBox, ID_CBFMT_GRID, L"Grid");
  // None of the three is checked here; dress() picks Print.
  add(pBar, ktpControlRadioButton, ID_CBFMT_VIEW_PRINT, L"Print", true);
  add(pBar, ktpControlRadioButton, ID_CBFMT_VIEW_WEB, L"Web");
  add(pBar, ktpControlRadioButton, ID_CBFMT_VIEW_DRAFT, L"Draft");
}

// Does nothing when the bar is not there. The percentage is passed on as given, without a range
// check here.
void setUploadProgress(FormatFrame& frame, int nPercent) {
  if (auto* pProgress = DYNAMIC_DOWNCAST(CKTPControlProgress, frame.find(ID_CBFMT_PROGRESS_PART)))
    pProgress->SetPos(nPercent);
}

// Can be called again at any time, and has to be after a layout is loaded, since the loaded bars
// are new objects without this state. Each control is looked up on its own, so a missing one is
// skipped and the rest are still set.
void FormatFrame::dress() {
  if (auto* pFont = DYNAMIC_DOWNCAST(CKTPControlComboBox, find(ID_CBFMT_FONT))) {
    // Sets both the list's selection and the text in the field, from the same index so that they
    // agree.
    pFont->SetCurSel(kChosenFont);
    pFont->SetEditText(kFonts[kChosenFont]);
  }
  if (auto* pStyle = DYNAMIC_DOWNCAST(CKTPControlComboBox, find(ID_CBFMT_STYLE))) {
    // Only the text is set on the combo; the matching row is marked in the gallery of its popup
    // below.
    pStyle->SetEditText(L"Heading 1");
    if (auto* pList = popupBarOf(pStyle))
      if (auto* pGallery = DYNAMIC_DOWNCAST(CKTPControlGallery, pList->GetControls()->FindControl(ID_CBFMT_STYLE_LIST)))
        pGallery->SetCheckedItem(ID_CBFMT_STYLE_LIST + 1000 + kChosenStyle);
  }
  if (auto* pQuick = DYNAMIC_DOWNCAST(CKTPControlGallery, find(ID_CBFMT_QUICK_STYLES))) {
    // Item ids are the gallery's command id plus 1000 plus the index, so the third style is +
    // 1002. The code that makes the items must number them the same way, or nothing matches.
    pQuick->SetCheckedItem(ID_CBFMT_QUICK_STYLES + 1000 + kChosenStyle);
    if (CKTPPopupBar* pAll = popupBarOf(pQuick))
      if (auto* pFull = DYNAMIC_DOWNCAST(CKTPControlGallery, pAll->GetControls()->FindControl(ID_CBFMT_QUICK_STYLES)))
        pFull->SetCheckedItem(ID_CBFMT_QUICK_STYLES + 1000 + kChosenStyle);
  }
  // The colour of the text under the caret: red.
  if (CKTPPopupBar* pColours = popupBarOf(find(ID_CBFMT_FONT_COLOUR)))
    if (auto* pGallery = DYNAMIC_DOWNCAST(CKTPControlGallery, pColours->GetControls()->FindControl(ID_CBFMT_COLOURS)))
      pGallery->SetCheckedItem(ID_CBFMT_SWATCH_FIRST + 8);
  // Checks are set on the controls directly, without running their commands.
  if (CKTPControl* pBold = find(ID_CBF_BOLD)) pBold->SetChecked(TRUE);
  if (CKTPControl* pRuler = find(ID_CBFMT_RULER)) pRuler->SetChecked(TRUE);
  if (CKTPControl* pPrint = find(ID_CBFMT_VIEW_PRINT)) pPrint->SetChecked(TRUE);
}

}  // namespace galleryhost
