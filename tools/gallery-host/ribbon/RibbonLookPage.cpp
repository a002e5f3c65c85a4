// The "commandbars-ribbon-look" page: the command bars in the ribbon's
// bitmap look (theme 6) with the product theme: the frame scenes of the
// theme pages (menus, the split drop-down, keyboard tips, the Format bars
// with the font combo dropped, the status bar), then the look's own pieces
// drawn straight at 1:1: split buttons, large split buttons, combo boxes and
// spin edits in each state, menu rows (22 and 54 pixels high, checked,
// disabled) and the status bar's switches.
#include <string>
#include <vector>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/statusbar/KTPStatusBar.h"
#include "toolkit/themes/ribbon/KTPRibbonTheme.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/commandbars/CommandBarsPage.h"
#include "tools/gallery-host/commandbars-looks/CommandBarsThemes.h"
#include "tools/gallery-host/host/Pages.h"
#include "tools/gallery-host/tabs/TabsPage.h"

namespace galleryhost {

namespace {

constexpr int kRibbonLookTheme = 6;

// A split button whose list is shown open.
class RibbonLookOpenSplit : public CKTPControl {
 public:
  BOOL GetPopuped() const override { return TRUE; }
};

struct RibbonLookState {
  const wchar_t* name;
  int nSelected, nPressed;
  BOOL bEnabled;
  int nChecked;
  bool bOpen;
};

// One control per state on a bar without a window, laid out in one row by
// the look and drawn at (x, y); the state names above each.
int drawRibbonLookRow(Board& board, CKTPPaintManager* pLook, int x, int y, int nType, int nStyle,
                      const std::vector<RibbonLookState>& states, int nWidth,
                      void (*setUp)(CKTPControl*) = nullptr) {
  CKTPCommandBar* pBar = new CKTPCommandBar();
  pBar->SetType(ktpBarTypeNormal);
  pBar->m_barPosition = ktpBarTop;
  pBar->SetPaintManager(pLook);
  CKTPControls* pControls = pBar->GetControls();
  for (size_t i = 0; i < states.size(); ++i) {
    const RibbonLookState& state = states[i];
    CKTPControl* pControl = state.bOpen ? pControls->Add(new RibbonLookOpenSplit(), 7000 + static_cast<int>(i))
                                        : pControls->Add(nType, 7000 + static_cast<int>(i));
    if (state.bOpen) pControl->SetType(nType);
    pControl->SetCaption(nType == ktpControlSplitButtonPopup ? L"Paste" : L"");
    pControl->SetStyle(nStyle);
    if (nWidth > 0) pControl->SetWidth(nWidth);
    if (setUp) setUp(pControl);
    pControl->SetBeginGroup(i > 0);
  }
  CDC* pDC = board.dc();
  const HGDIOBJ hOld = ::SelectObject(pDC->m_hDC, pLook->GetBarFont(pBar)->GetSafeHandle());
  DWORD dwMode = LM_HORZ | LM_HORZDOCK | LM_COMMIT;
  const CSize sz = pControls->LayoutRows(pDC, 32000, dwMode, CRect(2, 2, 2, 2));
  ::SelectObject(pDC->m_hDC, hOld);
  // The states are set after the layout, as a program's bar changes them.
  for (size_t i = 0; i < states.size(); ++i) {
    CKTPControl* pControl = pControls->GetAt(static_cast<int>(i));
    pControl->m_bSelected = states[i].nSelected;
    pControl->m_bPressed = states[i].nPressed;
    pControl->m_bEnabled = states[i].bEnabled;
    pControl->m_bChecked = states[i].nChecked;
    const CRect rc = pControl->GetRect();
    board.text(x + rc.left, y, states[i].name, look::kLabel, 11);
  }
  const int nSaved = pDC->SaveDC();
  pDC->SetViewportOrg(x, y + 18);
  pBar->DrawCommandBar(pDC, CRect(0, 0, sz.cx, sz.cy));
  pDC->RestoreDC(nSaved);
  pBar->InternalRelease();
  return y + 18 + sz.cy + 14;
}

void setUpRibbonLookCombo(CKTPControl* pControl) {
  if (auto* pCombo = DYNAMIC_DOWNCAST(CKTPControlComboBox, pControl)) {
    pCombo->AddString(L"Segoe UI");
    pCombo->SetEditText(L"Segoe UI");
  }
}

void setUpRibbonLookSpin(CKTPControl* pControl) {
  if (auto* pEdit = DYNAMIC_DOWNCAST(CKTPControlEdit, pControl)) {
    pEdit->SetShowSpinButtons(TRUE);
    pEdit->SetEditTextQuiet(L"12");
  }
}

void shootRibbonLookPieces(Album& album) {
  LookAtDpi look(kRibbonLookTheme, 96);
  CKTPPaintManager* pLook = look.look();
  Board board(900, 610);
  int y = board.heading(12, 8, 876, L"The ribbon's bitmap look: its own pieces");
  const std::vector<RibbonLookState> splits = {
      {L"rest", 0, 0, TRUE, 0, false},       {L"hot", 1, 0, TRUE, 0, false},
      {L"top hot", 4, 0, TRUE, 0, false},     {L"arrow", 5, 0, TRUE, 0, false},
      {L"held", 1, 1, TRUE, 0, false},       {L"open", 1, 0, TRUE, 0, true},
      {L"checked", 0, 0, TRUE, 1, false},    {L"disabled", 0, 0, FALSE, 0, false},
  };
  y = drawRibbonLookRow(board, pLook, 12, y, ktpControlSplitButtonPopup, ktpButtonCaption, splits, 0);
  // Across: the command part above, the arrow part below.
  y = drawRibbonLookRow(board, pLook, 12, y, ktpControlSplitButtonPopup, ktpButtonIconAndCaptionBelow,
                        {splits[0], splits[2], splits[3], splits[5], splits[6]}, 0);
  const std::vector<RibbonLookState> fields = {
      {L"rest", 0, 0, TRUE, 0, false},
      {L"hot", 1, 0, TRUE, 0, false},
      {L"keyboard", 2, 0, TRUE, 0, false},
      {L"disabled", 0, 0, FALSE, 0, false},
  };
  y = drawRibbonLookRow(board, pLook, 12, y, ktpControlComboBox, ktpButtonIconAndCaption, fields, 130,
                        setUpRibbonLookCombo);
  const std::vector<RibbonLookState> spins = {
      {L"rest", 0, 0, TRUE, 0, false},
      {L"hot", 1, 0, TRUE, 0, false},
      {L"up hot", CKTPControlEdit::ktpStateSpinUp, 0, TRUE, 0, false},
      {L"down held", CKTPControlEdit::ktpStateSpinDown, CKTPControlEdit::ktpStateSpinDown, TRUE, 0, false},
      {L"disabled", 0, 0, FALSE, 0, false},
  };
  y = drawRibbonLookRow(board, pLook, 12, y, ktpControlEdit, ktpButtonIconAndCaption, spins, 90,
                        setUpRibbonLookSpin);

  // Menu rows as the look fills them: selected at 22 and 54 pixels,
  // selected and disabled (from the keyboard), checked with its mark.
  board.text(12, y, L"Menu rows: selected 22 and 54 high, disabled from the keyboard, checked with the mark");
  y += 20;
  const int x0 = 12;
  pLook->FillPopupIconStrip(board.dc(), x0, y, 26, 140, FALSE);
  board.fill(RECT{x0 + 27, y, x0 + 260, y + 140}, pLook->GetIndexedColor(41));
  pLook->DrawStateBackground(board.dc(), CRect(x0 + 2, y + 2, x0 + 258, y + 24), TRUE, FALSE, TRUE, FALSE, FALSE,
                             ktpBarTypePopup, ktpBarPopup);
  pLook->DrawStateBackground(board.dc(), CRect(x0 + 2, y + 28, x0 + 258, y + 82), TRUE, FALSE, TRUE, FALSE, FALSE,
                             ktpBarTypePopup, ktpBarPopup);
  pLook->DrawStateBackground(board.dc(), CRect(x0 + 2, y + 86, x0 + 258, y + 108), 2, FALSE, FALSE, FALSE, FALSE,
                             ktpBarTypePopup, ktpBarPopup);
  pLook->DrawStateBackground(board.dc(), CRect(x0 + 2, y + 112, x0 + 24, y + 134), FALSE, FALSE, TRUE, TRUE, FALSE,
                             ktpBarTypePopup, ktpBarPopup);
  pLook->DrawCheckGlyph(board.dc(), CRect(x0 + 2, y + 112, x0 + 24, y + 134), TRUE, RGB(0, 0, 0));
  board.text(x0 + 34, y + 6, L"Selected (22)");
  board.text(x0 + 34, y + 46, L"Selected (54)");
  board.text(x0 + 34, y + 90, L"Disabled", RGB(167, 167, 167));
  board.text(x0 + 34, y + 116, L"Checked");

  // The status bar's switches: one alone, three (the middle checked and
  // hot), two (held, disabled), on the bar's dark face.
  auto* pTheme = DYNAMIC_DOWNCAST(CKTPRibbonTheme, pLook);
  const int xs = 320;
  board.text(xs, y, L"Status-bar switches: single; first, checked and hot, last hot; held, disabled");
  if (pTheme) {
    const int ys = y + 24;
    board.fill(RECT{xs, ys, xs + 300, ys + 22}, RGB(213, 222, 233));
    auto drawPane = [&](int x, std::vector<CKTPStatusBarSwitchPane::SWITCH> switches) {
      CKTPStatusBarSwitchPane pane(nullptr, 1);
      for (const auto& s : switches) *pane.AddSwitch(s.nID) = s;
      const int cx = pTheme->DrawStatusBarSwitches(nullptr, &pane, CRect());
      pTheme->DrawStatusBarSwitches(board.dc(), &pane, CRect(x, ys, x + cx, ys + 22));
      return x + cx + 16;
    };
    CKTPStatusBarSwitchPane::SWITCH plain;
    plain.nID = 1;
    CKTPStatusBarSwitchPane::SWITCH checkedHot = plain, hot = plain, held = plain, off = plain;
    checkedHot.bChecked = checkedHot.bHighlighted = TRUE;
    hot.bHighlighted = TRUE;
    held.bPressed = TRUE;
    off.bEnabled = FALSE;
    int x = drawPane(xs + 8, {plain});
    x = drawPane(x, {plain, checkedHot, hot});
    drawPane(x, {held, off});
  }
  album.save(L"theme6-pieces",
             L"The ribbon's bitmap look (theme 6) with the product theme, its own pieces: split buttons at rest, "
             L"hot, with the command or the arrow part hot, held, open, checked and disabled; large split "
             L"buttons; combo boxes and spin edits at rest, hot, selected from the keyboard, with a spin button "
             L"hot or held, and disabled; menu rows; the status bar's switches.",
             board);
}

}  // namespace

void shootRibbonLookPage(Album& album) {
  ResourceThemeScope productTheme(L"KestroTheme.ini");
  if (!productTheme.loaded()) {
    album.miss(L"theme6", L"The ribbon's bitmap look with the product theme.", L"KestroTheme.ini could not be loaded");
    return;
  }
  ThemeLook look;
  look.theme = kRibbonLookTheme;
  look.tag = L"theme6";
  look.label = L"the ribbon's bitmap look, theme 6, product theme";
  shootThemeLooks(album, {look});
  shootRibbonLookPieces(album);
}

}  // namespace galleryhost
