// The "parts-bars" page: the looks' part painters called straight, without a
// window. Status bars: eight panes (text, a hot, a pressed and a pop-out
// button pane, a disabled one, two dark panes at the right end) and the
// size gripper, one bar per look; message bars: a message, a push button
// at rest, a hot one and the close button, one bar per look. Each row
// loads the style it names: the bitmap look the product theme
// (KestroTheme.ini), the flat looks a flat INI or none (their built-in
// colours).
#include <memory>
#include <string>

#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/statusbar/KTPMessageBar.h"
#include "toolkit/commandbars/statusbar/KTPStatusBar.h"
#include "toolkit/themes/office2003/KTPCommandBarsOffice2003Theme.h"
#include "toolkit/themes/parts/KTPMessageBarThemes.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"
#include "tools/gallery-host/Album.h"
#include "tools/gallery-host/Board.h"
#include "tools/gallery-host/Pages.h"
#include "tools/gallery-host/TabsPage.h"

namespace galleryhost {

namespace {

constexpr int kPartsLabel = 190;
constexpr int kPartsBarWidth = 640;

// A look that owns a painter for the page's drawing, released after.
struct PartsLook {
  explicit PartsLook(CKTPPaintManager* p) : pLook(p) { pLook->RefreshMetrics(); }
  ~PartsLook() { pLook->InternalRelease(); }
  PartsLook(const PartsLook&) = delete;
  PartsLook& operator=(const PartsLook&) = delete;
  CKTPPaintManager* pLook;
};

// The status bar's panes laid out at x, y through one painter, as the bar
// draws itself: background, then per pane the separator, border and
// content, then the gripper.
void DrawPartsStatusBar(CDC* pDC, CKTPPaintManager* pLook, CKTPStatusBarPaintManager* pPainter, int x, int y) {
  pPainter->RefreshMetrics();
  CKTPStatusBar bar;
  bar.SetPaintManager(pLook);
  bar.SetClientRect(CRect(x, y, x + kPartsBarWidth, y + 22));
  struct Pane {
    const wchar_t* text;
    int width;
    bool hot, pressed, popout, disabled, dark;
  } const panes[] = {
      {L"Ready", 0, false, false, false, false, false},      {L"Hot", 56, true, false, false, false, false},
      {L"Pressed", 64, false, true, false, false, false},   {L"Checked", 64, false, false, true, false, false},
      {L"Disabled", 64, false, false, false, true, false},  {L"Cameras 12", 80, false, false, false, false, false},
      {L"Online", 64, false, false, false, false, true},    {L"12:45", 56, false, false, false, false, true},
  };
  int nRight = x + kPartsBarWidth - 18;
  std::vector<CKTPStatusBarPane*> added;
  for (const Pane& p : panes) {
    CKTPStatusBarPane* pPane = bar.AddPane(static_cast<UINT>(added.size() + 1));
    pPane->SetText(p.text);
    pPane->SetButton(p.hot || p.pressed || p.popout);
    pPane->SetHighlighted(p.hot);
    pPane->SetPressed(p.pressed);
    pPane->SetStyle((p.popout ? KTP_SBPS_POPOUT : 0) | (p.disabled ? KTP_SBPS_DISABLED : 0));
    pPane->SetDarkBackground(p.dark);
    added.push_back(pPane);
  }
  // Right to left: fixed widths from the gripper back, the first pane takes the rest.
  for (size_t i = added.size(); i-- > 1;) {
    added[i]->SetRect(CRect(nRight - panes[i].width, y, nRight, y + 22));
    nRight -= panes[i].width + 4;
  }
  added[0]->SetRect(CRect(x, y, nRight, y + 22));

  pPainter->FillStatusBar(pDC, &bar);
  for (size_t i = 0; i < added.size(); ++i) {
    const CRect rc = added[i]->GetRect();
    if (i) pPainter->DrawPaneSeparator(pDC, rc.left - 1, rc.top, rc.bottom);
    pPainter->DrawPaneBorder(pDC, rc, added[i], i + 1 == added.size());
    pPainter->DrawStatusBarPaneEntry(pDC, rc, added[i]);
  }
  pPainter->DrawGripper(pDC, bar.GetClientRect());
}

// A message bar through one painter: its strip, the message, a push button
// at rest and a hot one, and the close button.
void DrawPartsMessageBar(CDC* pDC, CKTPPaintManager* pLook, CKTPMessageBarPaintManager* pPainter, int x, int y) {
  pPainter->RefreshMetrics();
  const int h = pPainter->GetBarHeight();
  CKTPMessageBar bar;
  bar.SetPaintManager(pLook);
  bar.SetClientRect(CRect(x, y, x + kPartsBarWidth, y + h));
  bar.SetMessage(L"A newer version of the client is ready to install.");
  // The bar keeps its buttons by value: take them once all are added.
  bar.AddButton(1, L"Install");
  bar.AddButton(2, L"Later");
  bar.AddCloseButton();
  CKTPMessageBarButton* pInstall = bar.GetButton(0);
  CKTPMessageBarButton* pLater = bar.GetButton(1);
  CKTPMessageBarButton* pClose = bar.GetButton(2);
  const CSize sz = pPainter->GetButtonSize();
  CRect rcClose = pPainter->GetCloseButtonRect(x + kPartsBarWidth - 4, h);
  rcClose.OffsetRect(0, y);
  pClose->rcButton = rcClose;
  const int nTop = y + (h - sz.cy) / 2;
  pLater->rcButton = CRect(rcClose.left - 24 - sz.cx, nTop, rcClose.left - 24, nTop + sz.cy);
  pInstall->rcButton = CRect(pLater->rcButton.left - 6 - sz.cx, nTop, pLater->rcButton.left - 6, nTop + sz.cy);
  pLater->bHot = TRUE;

  pPainter->FillMessageBar(pDC, &bar);
  CFont* pFont = pLook->GetRegularFont();
  const HGDIOBJ hOld = ::SelectObject(pDC->m_hDC, pFont->GetSafeHandle());
  pDC->SetBkMode(TRANSPARENT);
  CRect rcText = bar.GetMessageRect();
  rcText.left += 8;
  rcText.right = pInstall->rcButton.left;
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

void shootPartsBarsPage(Album& album) {
  PartsLook office2000(new CKTPCommandBarsOffice2000Theme());
  PartsLook office2003(new CKTPCommandBarsOffice2003Theme());

  struct StatusRow {
    const wchar_t* name;
    const wchar_t* ini;  // null: no style
    CKTPPaintManager* look;
    std::unique_ptr<CKTPStatusBarPaintManager> painter;
  };
  CKTPPaintManager* p2000 = office2000.pLook;
  CKTPPaintManager* p2003 = office2003.pLook;
  StatusRow statusRows[] = {
      {L"Default (base)", nullptr, p2000, std::make_unique<CKTPStatusBarPaintManager>(p2000)},
      {L"Office XP", nullptr, p2000, std::make_unique<CKTPStatusBarThemeOfficeXP>(p2000)},
      {L"Office 2003", nullptr, p2003, std::make_unique<CKTPStatusBarThemeOffice2003>(p2003)},
      {L"Office 2013, built in", nullptr, p2000, std::make_unique<CKTPStatusBarThemeOffice2013>(p2000)},
      {L"Office 2013, FlatWhite", L"FlatWhite.ini", p2000, std::make_unique<CKTPStatusBarThemeOffice2013>(p2000)},
      {L"Windows 10, Windows10", L"Windows10.ini", p2000,
       std::make_unique<CKTPStatusBarThemeNativeWindows10>(p2000)},
      {L"Windows 11, FlatDark", L"FlatDark.ini", p2000, std::make_unique<CKTPStatusBarThemeNativeWindows11>(p2000)},
      {L"Visual Studio 2010", nullptr, p2000, std::make_unique<CKTPStatusBarThemeVisualStudio2010>(p2000)},
      {L"Visual Studio 2012", nullptr, p2000, std::make_unique<CKTPStatusBarThemeVisualStudio2012>(p2000)},
      {L"Bitmap, product theme", L"KestroTheme.ini", p2003, std::make_unique<CKTPStatusBarThemeResource>(p2003)},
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
      {L"Bitmap, product theme", L"KestroTheme.ini", p2003, std::make_unique<CKTPMessageBarThemeResource>(p2003)},
  };

  const int nRowStatus = 34, nRowMessage = 50;
  Board board(kPartsLabel + kPartsBarWidth + 30,
              60 + nRowStatus * static_cast<int>(std::size(statusRows)) + 50 +
                  nRowMessage * static_cast<int>(std::size(messageRows)) + 10);
  int y = board.heading(10, 8, board.width() - 20, L"Status bars by look");
  bool loaded = true;
  for (StatusRow& row : statusRows) {
    ResourceThemeScope style(row.ini);
    loaded = loaded && (style.loaded() || !row.ini);
    board.text(10, y + 4, row.name);
    DrawPartsStatusBar(board.dc(), row.look, row.painter.get(), kPartsLabel, y);
    y += nRowStatus;
  }
  y = board.heading(10, y + 8, board.width() - 20, L"Message bars by look");
  for (MessageRow& row : messageRows) {
    ResourceThemeScope style(row.ini);
    loaded = loaded && (style.loaded() || !row.ini);
    board.text(10, y + 8, row.name);
    DrawPartsMessageBar(board.dc(), row.look, row.painter.get(), kPartsLabel, y);
    y += nRowMessage;
  }
  album.save(L"bars", loaded
                          ? L"Status bars (text, hot, pressed and checked button panes, a disabled pane, two dark "
                            L"panes, the gripper) and message bars (a push button at rest, a hot one, the close "
                            L"button) in each look, with the style each row names"
                          : L"Status and message bars in each look; a style could not be loaded, so its rows show "
                            L"built-in colours or nothing",
             board);
}

}  // namespace galleryhost
