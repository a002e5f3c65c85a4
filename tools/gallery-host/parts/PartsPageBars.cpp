// The "parts" page's bars: the looks' status-bar and message-bar painters
// called straight, without a window. Status bars: text, a hot, a pressed
// and a pop-out button pane, a disabled one (its text greyed), three
// switches (checked, hot, held), two dark panes at the right end and the
// size gripper, one bar per look; message bars: a message, push buttons at
// rest, hot and held, and the close button at rest, hot and held, one bar
// per look. Each row loads the style it names: the bitmap look the product
// theme (KestroTheme.ini), the flat looks a flat INI or none (their
// built-in colours).
#include <memory>
#include <string>

#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/statusbar/KTPMessageBar.h"
#include "toolkit/commandbars/statusbar/KTPStatusBar.h"
#include "toolkit/themes/office2003/KTPCommandBarsOffice2003Theme.h"
#include "toolkit/themes/officexp/KTPCommandBarsOfficeXPTheme.h"
#include "toolkit/themes/parts/KTPMessageBarThemes.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"
#include "toolkit/themes/resource/KTPResourceTheme.h"
#include "toolkit/themes/visualstudio/KTPVisualStudioThemes.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/commandbars/CommandBarsPage.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameIcons.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameIds.h"
#include "tools/gallery-host/parts/PartsPage.h"
#include "tools/gallery-host/tabs/TabsPage.h"

namespace galleryhost {

namespace {

constexpr int kPartsLabel = 190;
constexpr int kPartsBarWidth = 760;

// A look that owns a painter for the page's drawing, released after: its
// metrics read with the style named loaded (null: none), its fonts those of
// the pass's DPI.
struct PartsLook {
  PartsLook(CKTPPaintManager* p, const PartsPass& pass, const wchar_t* ini = nullptr) : pLook(p) {
    {
      ResourceThemeScope style(ini);
      pLook->RefreshMetrics();
    }
    scaleLookFonts(pLook, pass.dpi);
  }
  ~PartsLook() { pLook->InternalRelease(); }
  PartsLook(const PartsLook&) = delete;
  PartsLook& operator=(const PartsLook&) = delete;
  CKTPPaintManager* pLook;
};

// The owner whose image manager serves the switches' icons (B, I, U).
struct PartsIconOwner {
  PartsIconOwner() : pOwner(new CKTPCommandBars) { addFrameBarIcons(pOwner->GetImageManager()); }
  ~PartsIconOwner() { pOwner->InternalRelease(); }
  PartsIconOwner(const PartsIconOwner&) = delete;
  PartsIconOwner& operator=(const PartsIconOwner&) = delete;
  CKTPCommandBars* pOwner;
};

// The status bar's panes laid out at x, y through one painter, as the bar
// draws itself: background, then per pane the separator, border and
// content (a switch pane its switches), then the gripper.
void DrawPartsStatusBar(CDC* pDC, CKTPPaintManager* pLook, CKTPStatusBarPaintManager* pPainter,
                        CKTPCommandBars* pIcons, const PartsPass& pass, int x, int y) {
  pPainter->RefreshMetrics();
  const int cy = pass.scale(22), cx = pass.scale(kPartsBarWidth);
  CKTPStatusBar bar;
  bar.SetPaintManager(pLook);
  bar.SetCommandBars(pIcons);
  bar.SetDrawDisabledText(TRUE);
  bar.SetClientRect(CRect(x, y, x + cx, y + cy));
  struct Pane {
    const wchar_t* text;
    int width;
    bool hot, pressed, popout, disabled, dark;
  } const panes[] = {
      {L"Ready", 0, false, false, false, false, false},      {L"Hot", 56, true, false, false, false, false},
      {L"Pressed", 64, false, true, false, false, false},   {L"Checked", 64, false, false, true, false, false},
      {L"Disabled", 64, false, false, false, true, false},  {nullptr, 0, false, false, false, false, false},
      {L"Cameras 12", 80, false, false, false, false, false}, {L"Online", 64, false, false, false, false, true},
      {L"12:45", 56, false, false, false, false, true},
  };
  std::vector<CKTPStatusBarPane*> added;
  for (const Pane& p : panes) {
    const UINT nID = static_cast<UINT>(added.size() + 1);
    if (!p.text) {
      // Three switches: checked, hot, held.
      CKTPStatusBarSwitchPane* pSwitches = bar.AddSwitchPane(nID);
      pSwitches->AddSwitch(ID_CBF_BOLD);
      pSwitches->AddSwitch(ID_CBF_ITALIC)->bHighlighted = TRUE;
      pSwitches->AddSwitch(ID_CBF_UNDERLINE)->bPressed = TRUE;
      pSwitches->SetChecked(ID_CBF_BOLD);
      added.push_back(pSwitches);
      continue;
    }
    CKTPStatusBarPane* pPane = bar.AddPane(nID);
    pPane->SetText(p.text);
    pPane->SetButton(p.hot || p.pressed || p.popout);
    pPane->SetHighlighted(p.hot);
    pPane->SetPressed(p.pressed);
    pPane->SetStyle((p.popout ? KTP_SBPS_POPOUT : 0) | (p.disabled ? KTP_SBPS_DISABLED : 0));
    pPane->SetDarkBackground(p.dark);
    added.push_back(pPane);
  }
  // Fixed widths from the gripper back (the switches as wide as the painter
  // measures them), the first pane takes the rest.
  int nRight = x + cx - pass.scale(18);
  for (size_t i = added.size(); i-- > 1;) {
    const int w = added[i]->IsSwitchPane()
                      ? pPainter->DrawSwitchPane(nullptr, CRect(), static_cast<CKTPStatusBarSwitchPane*>(added[i]))
                      : pass.scale(panes[i].width);
    added[i]->SetRect(CRect(nRight - w, y, nRight, y + cy));
    nRight -= w + pass.scale(4);
  }
  added[0]->SetRect(CRect(x, y, nRight, y + cy));

  pPainter->FillStatusBar(pDC, &bar);
  for (size_t i = 0; i < added.size(); ++i) {
    const CRect rc = added[i]->GetRect();
    if (i) pPainter->DrawPaneSeparator(pDC, rc.left - pass.scale(1), rc.top, rc.bottom);
    pPainter->DrawPaneBorder(pDC, rc, added[i], i + 1 == added.size());
    if (added[i]->IsSwitchPane())
      pPainter->DrawSwitchPane(pDC, rc, static_cast<CKTPStatusBarSwitchPane*>(added[i]));
    else
      pPainter->DrawStatusBarPaneEntry(pDC, rc, added[i]);
  }
  pPainter->DrawGripper(pDC, bar.GetClientRect());
}

// A message bar through one painter: its strip, the message, push buttons
// at rest, hot and held, and the close button in the state asked for.
void DrawPartsMessageBar(CDC* pDC, CKTPPaintManager* pLook, CKTPMessageBarPaintManager* pPainter,
                         const PartsPass& pass, int x, int y, int cx, bool bCloseHot, bool bClosePressed) {
  pPainter->RefreshMetrics();
  const int h = pPainter->GetBarHeight();
  CKTPMessageBar bar;
  bar.SetPaintManager(pLook);
  bar.SetClientRect(CRect(x, y, x + cx, y + h));
  bar.SetMessage(L"A newer version of the client is ready to install.");
  // The bar keeps its buttons by value: take them once all are added.
  bar.AddButton(1, L"Install");
  bar.AddButton(2, L"Later");
  bar.AddButton(3, L"Details");
  bar.AddCloseButton();
  const int nButtons = bar.GetButtonCount() - 1;
  CKTPMessageBarButton* pClose = bar.GetButton(nButtons);
  // Where the bar itself puts it: at the right margin, beside the message.
  CRect rcClose = pPainter->GetCloseButtonRect(x + cx - pLook->m_rcMessageBarMargin.right, h);
  rcClose.OffsetRect(0, y);
  pClose->rcButton = rcClose;
  pClose->bHot = bCloseHot;
  pClose->bPressed = bClosePressed;
  const CSize sz = pPainter->GetButtonSize();
  const int nTop = y + (h - sz.cy) / 2;
  int nRight = rcClose.left - pass.scale(24);
  for (int i = nButtons; i-- > 0;) {
    CKTPMessageBarButton* pButton = bar.GetButton(i);
    pButton->rcButton = CRect(nRight - sz.cx, nTop, nRight, nTop + sz.cy);
    pButton->bHot = i == 1;
    pButton->bPressed = i == 2;
    nRight -= sz.cx + pass.scale(6);
  }

  pPainter->FillMessageBar(pDC, &bar);
  CFont* pFont = pLook->GetRegularFont();
  const HGDIOBJ hOld = ::SelectObject(pDC->m_hDC, pFont->GetSafeHandle());
  pDC->SetBkMode(TRANSPARENT);
  CRect rcText = bar.GetMessageRect();
  rcText.left += pass.scale(8);
  rcText.right = bar.GetButton(0)->rcButton.left;
  pDC->SetTextColor(pPainter->m_clrText);
  pDC->DrawText(bar.GetMessage(), rcText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  for (int i = 0; i < bar.GetButtonCount(); ++i) {
    CKTPMessageBarButton* pButton = bar.GetButton(i);
    pDC->SetTextColor(pPainter->m_clrText);
    pPainter->DrawMessageBarButton(pDC, pButton);
    if (pButton->nID != SC_CLOSE)
      pDC->DrawText(pButton->strCaption, pButton->rcButton, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
  }
  ::SelectObject(pDC->m_hDC, hOld);
}

}  // namespace

void shootPartsBars(Album& album, const PartsPass& pass) {
  PartsLook office2000(new CKTPCommandBarsOffice2000Theme(), pass);
  PartsLook officeXP(new CKTPCommandBarsOfficeXPTheme(), pass);
  PartsLook office2003(new CKTPCommandBarsOffice2003Theme(), pass);
  PartsLook visualStudio2010(new CKTPVisualStudio2010Theme(), pass);
  PartsLook bitmap(new CKTPResourceTheme(), pass, L"KestroTheme.ini");
  PartsIconOwner icons;

  struct StatusRow {
    const wchar_t* name;
    const wchar_t* ini;  // null: no style
    CKTPPaintManager* look;
    std::unique_ptr<CKTPStatusBarPaintManager> painter;
  };
  CKTPPaintManager* p2000 = office2000.pLook;
  CKTPPaintManager* pXP = officeXP.pLook;
  CKTPPaintManager* p2003 = office2003.pLook;
  CKTPPaintManager* p2010 = visualStudio2010.pLook;
  CKTPPaintManager* pBitmap = bitmap.pLook;
  StatusRow statusRows[] = {
      {L"Default (base)", nullptr, p2000, std::make_unique<CKTPStatusBarPaintManager>(p2000)},
      {L"Office XP", nullptr, pXP, std::make_unique<CKTPStatusBarThemeOfficeXP>(pXP)},
      {L"Office 2003", nullptr, p2003, std::make_unique<CKTPStatusBarThemeOffice2003>(p2003)},
      {L"Office 2013, built in", nullptr, p2000, std::make_unique<CKTPStatusBarThemeOffice2013>(p2000)},
      {L"Office 2013, FlatWhite", L"FlatWhite.ini", p2000, std::make_unique<CKTPStatusBarThemeOffice2013>(p2000)},
      {L"Office 2013, FlatDark", L"FlatDark.ini", p2000, std::make_unique<CKTPStatusBarThemeOffice2013>(p2000)},
      {L"Windows 10, Windows10", L"Windows10.ini", p2000,
       std::make_unique<CKTPStatusBarThemeNativeWindows10>(p2000)},
      {L"Windows 11, FlatDark", L"FlatDark.ini", p2000, std::make_unique<CKTPStatusBarThemeNativeWindows11>(p2000)},
      {L"Visual Studio 2010", nullptr, p2010, std::make_unique<CKTPStatusBarThemeVisualStudio2010>(p2010)},
      {L"Visual Studio 2012", nullptr, p2000, std::make_unique<CKTPStatusBarThemeVisualStudio2012>(p2000)},
      {L"Bitmap, product theme", L"KestroTheme.ini", pBitmap,
       std::make_unique<CKTPStatusBarThemeResource>(pBitmap)},
  };
  struct MessageRow {
    const wchar_t* name;
    const wchar_t* ini;
    CKTPPaintManager* look;
    std::unique_ptr<CKTPMessageBarPaintManager> painter;
  };
  MessageRow messageRows[] = {
      {L"Default (base)", nullptr, p2000, std::make_unique<CKTPMessageBarPaintManager>(p2000)},
      {L"Office 2003", nullptr, p2003, std::make_unique<CKTPMessageBarThemeOffice2003>(p2003)},
      {L"Office 2013, built in", nullptr, p2000, std::make_unique<CKTPMessageBarThemeOffice2013>(p2000)},
      {L"Office 2013, FlatWhite", L"FlatWhite.ini", p2000, std::make_unique<CKTPMessageBarThemeOffice2013>(p2000)},
      {L"Windows 10, FlatDark", L"FlatDark.ini", p2000,
       std::make_unique<CKTPMessageBarThemeNativeWindows10>(p2000)},
      {L"Windows 11, Windows11", L"Windows11.ini", p2000,
       std::make_unique<CKTPMessageBarThemeNativeWindows11>(p2000)},
      {L"Bitmap, product theme", L"KestroTheme.ini", pBitmap,
       std::make_unique<CKTPMessageBarThemeResource>(pBitmap)},
  };

  const int nRowStatus = pass.scale(22) + 12, nRowMessage = pass.scale(40) + 10;
  const int cxBar = pass.scale(kPartsBarWidth), cxCloses = pass.scale(30);
  Board board(kPartsLabel + cxBar + 2 * (cxCloses + 10) + 20,
              60 + nRowStatus * static_cast<int>(std::size(statusRows)) + 80 +
                  nRowMessage * static_cast<int>(std::size(messageRows)) + 10);
  pass.mirror(board);
  int y = board.heading(10, 8, board.width() - 20, L"Status bars by look");
  bool loaded = true;
  for (StatusRow& row : statusRows) {
    ResourceThemeScope style(row.ini);
    loaded = loaded && (style.loaded() || !row.ini);
    board.text(10, y + 4, row.name);
    DrawPartsStatusBar(board.dc(), row.look, row.painter.get(), icons.pOwner, pass, kPartsLabel, y);
    y += nRowStatus;
  }
  y = board.heading(10, y + 8, board.width() - 20, L"Message bars by look");
  // The close button hot and held: the bar's right end again, drawn whole
  // and clipped to a column of its own.
  const int xCloses = kPartsLabel + cxBar + 10;
  board.text(xCloses, y, L"hot");
  board.text(xCloses + cxCloses + 10, y, L"held");
  y += 20;
  for (MessageRow& row : messageRows) {
    ResourceThemeScope style(row.ini);
    loaded = loaded && (style.loaded() || !row.ini);
    board.text(10, y + 8, row.name);
    DrawPartsMessageBar(board.dc(), row.look, row.painter.get(), pass, kPartsLabel, y, cxBar, false, false);
    for (int i = 0; i < 2; ++i) {
      const int x = xCloses + i * (cxCloses + 10);
      const int nSaved = ::SaveDC(board.hdc());
      ::IntersectClipRect(board.hdc(), x, y, x + cxCloses, y + nRowMessage);
      DrawPartsMessageBar(board.dc(), row.look, row.painter.get(), pass, x + cxCloses - cxBar, y, cxBar, i == 0,
                          i == 1);
      ::RestoreDC(board.hdc(), nSaved);
    }
    y += nRowMessage;
  }
  album.save(pass.name(L"bars"),
             (loaded ? std::wstring(L"Status bars (text, hot, pressed and checked button panes, a disabled pane, "
                                    L"switches checked, hot and held, two dark panes, the gripper) and message "
                                    L"bars (push buttons at rest, hot and held, the close button at rest, hot and "
                                    L"held, the last two as the bar's right end) in each look, with the style each row names")
                     : std::wstring(L"Status and message bars in each look; a style could not be loaded, so its "
                                    L"rows show built-in colours or nothing")) +
                 pass.caption,
             board);
}

}  // namespace galleryhost
