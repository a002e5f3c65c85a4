// The "command-bars format" page's bars, filled as a word processor fills
// them: the Format bar's fields and galleries, the Paragraph bar's spacing
// box, quick styles and table selector, and the Status bar's progress bars,
// links, check boxes and radio buttons; then the state a running program
// puts on them (dress).
#include "tools/gallery-host/CommandBarsFormat.h"

#include "toolkit/commandbars/bars/KTPPopupBar.h"
#include "toolkit/commandbars/bars/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlCheckBox.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "tools/gallery-host/CommandBarsFormatIds.h"

namespace galleryhost {

namespace {

// Fills three toolbars with controls and then gives those controls the state the picture shows.
// The fill functions create each control through one helper, under an id; dress later finds the
// controls again by the same ids. The bars therefore have to be filled before dress runs, as a
// control that is not found is passed over without an error. The font table serves both steps: it
// supplies the entries of the font box and the text of the chosen one.
const wchar_t* const kFonts[] = {L"Arial",       L"Calibri",  L"Cambria",           L"Consolas",
                                 L"Courier New", L"Georgia",  L"Palatino Linotype", L"Segoe UI",
                                 L"Tahoma",      L"Times New Roman", L"Trebuchet MS", L"Verdana"};
// Counted from zero, so Arial is 0 and Segoe UI is 7. A font inserted ahead of it in the table
// shifts the choice, and this number has to move with it.
constexpr int kChosenFont = 7;  // Segoe UI

// Returns null when the bar makes no control of that type. Callers that need a specific class pass
// the result through DYNAMIC_DOWNCAST, which turns null or another class into null, so their setup
// is skipped. A null caption leaves the control's own caption alone.
CKTPControl* add(CKTPToolBar* pBar, int nType, int nId, LPCWSTR lpszCaption, bool bGroup = false) {
  CKTPControl* pControl = pBar->GetControls()->Add(nType, nId);
  if (pControl == nullptr) return nullptr;
  if (lpszCaption != nullptr) pControl->SetCaption(lpszCaption);
  if (bGroup) pControl->SetBeginGroup(TRUE);
  return pControl;
}

}  // namespace

void fillFormatBar(CKTPToolBar* pBar) {
  if (auto* pFont = DYNAMIC_DOWNCAST(CKTPControlComboBox, add(pBar, ktpControlComboBox, ID_CBFMT_FONT, L"Font"))) {
    pFont->SetDropDown(TRUE);
    pFont->SetWidth(150);
    // Entries go in by table order, because dress selects by an index into the same table.
    for (const wchar_t* font : kFonts) pFont->AddString(font);
  }
  add(pBar, ktpControlButton, ID_CBF_BOLD, L"Bold", true);
  add(pBar, ktpControlButton, ID_CBF_ITALIC, L"Italic");
  add(pBar, ktpControlButton, ID_CBF_UNDERLINE, L"Underline");
  add(pBar, ktpControlSplitButtonPopup, ID_CBFMT_FONT_COLOUR, L"Font Colour", true);
  if (auto* pStyle = DYNAMIC_DOWNCAST(CKTPControlComboBox, add(pBar, ktpControlComboBox, ID_CBFMT_STYLE, L"Style", true))) {
    pStyle->SetDropDown(FALSE);
    pStyle->SetWidth(120);
    // The order matters here too: dress picks entry 2, which counted from zero is Heading 1.
    for (const wchar_t* style : {L"Normal", L"Title", L"Heading 1", L"Heading 2", L"Quote"}) pStyle->AddString(style);
  }
  add(pBar, ktpControlButton, ID_CBF_ALIGN_LEFT, L"Align Left", true);
  add(pBar, ktpControlButton, ID_CBF_ALIGN_CENTRE, L"Centre");
  add(pBar, ktpControlButton, ID_CBF_ALIGN_RIGHT, L"Align Right");
}

void fillParagraphBar(CKTPToolBar* pBar) {
  if (auto* pSpacing = DYNAMIC_DOWNCAST(CKTPControlEdit, add(pBar, ktpControlEdit, ID_CBFMT_SPACING, L"Spacing:"))) {
    pSpacing->SetHasLabel(TRUE);
    pSpacing->SetWidth(150);
    pSpacing->SetEditHint(L"Auto");
    pSpacing->SetShowSpinButtons(TRUE);
    pSpacing->SetBuddyButtonId(ID_CBFMT_SPACING_RESET);
  }
  add(pBar, ktpControlButtonPopup, ID_CBFMT_TABLE, L"Insert Table", true);
}

void fillStatusBar(CKTPToolBar* pBar) {
  add(pBar, ktpControlCheckBox, ID_CBFMT_RULER, L"Ruler", true);
  add(pBar, ktpControlCheckBox, ID_CBFMT_GRID, L"Grid");
  // Only Print opens a group, so Web and Draft follow it in the same one. Of the three, dress
  // checks Print alone.
  add(pBar, ktpControlRadioButton, ID_CBFMT_VIEW_PRINT, L"Print", true);
  add(pBar, ktpControlRadioButton, ID_CBFMT_VIEW_WEB, L"Web");
  add(pBar, ktpControlRadioButton, ID_CBFMT_VIEW_DRAFT, L"Draft");
}

void setUploadProgress(FormatFrame& frame, int nPercent) {
  (void)frame;
  (void)nPercent;
}

// Each lookup is tested on its own, so a missing control costs only its own state and the rest are
// still set.
void FormatFrame::dress() {
  if (auto* pFont = DYNAMIC_DOWNCAST(CKTPControlComboBox, find(ID_CBFMT_FONT))) {
    pFont->SetCurSel(kChosenFont);
    // The text is written as well as the selection, from the same index, so the field and the list
    // agree on Segoe UI.
    pFont->SetEditText(kFonts[kChosenFont]);
  }
  if (auto* pStyle = DYNAMIC_DOWNCAST(CKTPControlComboBox, find(ID_CBFMT_STYLE))) pStyle->SetCurSel(2);
  if (CKTPControl* pBold = find(ID_CBF_BOLD)) pBold->SetChecked(TRUE);
  if (CKTPControl* pRuler = find(ID_CBFMT_RULER)) pRuler->SetChecked(TRUE);
  if (CKTPControl* pPrint = find(ID_CBFMT_VIEW_PRINT)) pPrint->SetChecked(TRUE);
}

}  // namespace galleryhost
