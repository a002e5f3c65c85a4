// The gradient look: construction, the colours taken from the system or
// from the stock colour sets, and the shaded disc image.
#include "toolkit/themes/office2003/KTPCommandBarsOffice2003Theme.h"

#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/commandbars/paint/KTPMessageBarPaintManager.h"
#include "toolkit/commandbars/paint/KTPStatusBarPaintManager.h"
#include "toolkit/commandbars/shadow/KTPShadowManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/themes/parts/KTPMessageBarThemes.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"

// Gives the gradient look its colours, its highlight gradients and the one disc image that it
// paints with. The constructor swaps in this look's own bar painters and sets what does not depend
// on the colour scheme. RefreshMetrics does the rest at each refresh: it derives a full set of
// colours from the system colours, flattens some of them on low-colour displays, and then lets
// ApplyStockColorSet overwrite them when a stock scheme is in use. The icon column and the disc
// image come last, because both are built from gradients that the earlier steps may still change.
IMPLEMENT_DYNAMIC(CKTPCommandBarsOffice2003Theme, CKTPCommandBarsOfficeXPTheme)

namespace {

// The theme number is ignored because this function is registered for a single theme.
CKTPPaintManager* CreateOffice2003Theme(int /*nTheme*/) { return new CKTPCommandBarsOffice2003Theme(); }

COLORREF Mix(COLORREF clrA, COLORREF clrB, int nWeight) { return CKTPColorManager::MixColors(clrA, clrB, nWeight); }

// One stock colour set: the look's gradients and colours for one of the
// system's three stock schemes.
struct StockGradient {
  // A COLORREF literal reads blue, green, red from the left: 0xF5BE9E is red 0x9E, green 0xBE and
  // blue 0xF5, a light blue.
  COLORREF clrLight;
  COLORREF clrDark;
  float fFactor;
};

// The table below fills this struct by position, so a member moved or added here needs the same
// change in all three rows. Each row has its seven gradients first and then its four single
// colours.
struct StockColorSet {
  StockGradient dock, toolBar, popuped, expandButton, expandedColumn, disc, separator;
  COLORREF clrToolBarShadow;
  COLORREF clrFloatingCaptionBack;
  COLORREF clrPopupShadow;
  COLORREF clrTearOff;
};

// Blue, olive, silver.
const StockColorSet kStockSets[3] = {
    {{0xF5BE9E, 0xFADAC4, 0.5f},
     {0xFEECDD, 0xE2A981, 0.75f},
     {0xFFEFE3, 0xE7B593, 0.5f},
     {0xF1A675, 0x913500, 0.75f},
     {0xF6DDCB, 0xDCA179, 0.5f},
     {0xFEEFE3, 0xE2A981, 0.5f},
     {0xF2ECE9, 0xAC7A61, 0.5f},
     0x9C613B,
     0xC9662A,
     0x361E16,
     0xF0C7A9},
    {{0xA7D9D9, 0xE4F1F2, 0.5f},
     {0xDEF7F4, 0x91C6B7, 0.3f},
     {0xD5F0EC, 0x9FCEC2, 0.5f},
     {0x8CC2B0, 0x6B7760, 0.3f},
     {0xD1E6E6, 0x78B4A4, 0.3f},
     {0xD5F0EC, 0x93C6B8, 0.5f},
     {0xF0F4F3, 0x719083, 0.5f},
     0x588060,
     0x5E8674,
     0x19221F,
     0x9FD4C5},
    {{0xE5D7D7, 0xF7F3F3, 0.5f},
     {0xFFF9F9, 0xB79B9C, 0.75f},
     {0xF1E7E9, 0xCDB9BA, 0.5f},
     {0xC8B2B3, 0x927476, 0.75f},
     {0xE2D7D7, 0xA28385, 0.5f},
     {0xF1E8E8, 0xC5AEB0, 0.5f},
     {0xF9F5F7, 0x99797A, 0.5f},
     0x947C7C,
     0x99797A,
     0x292024,
     0xD3C0C0},
};

// The colour-table entries each stock set fixes, and their values per set.
constexpr int kStockIndices[] = {53, 51, 52, 12, 56, 38, 39, 40, 41, 43, 31, 32, 37, 50, 33, 36, 30, 47};
// Rows and index list are matched by position: the third value of each row goes to the third
// index, entry 52. A new index needs a value in all three rows, since a row that is too short is
// filled up with zeros, which is black.
constexpr int kStockIndexCount = sizeof(kStockIndices) / sizeof(kStockIndices[0]);
// The rows stand in the same order as those of kStockSets, because one set number picks from both
// tables.
const COLORREF kStockColors[3][kStockIndexCount] = {
    {0xFCE1CB, 0xFCE7D8, 0xF5BE9E, 0xAE9990, 0xF7D3BD, 0x764127, 0xCB8C6A, 0xD0966D, 0xF6F6F6, 0x962D00, 0xC2EEFF,
     0x800000, 0x800000, 0x800000, 0x3E80FE, 0x6FC0FF, 0xF9DBC4, 0x000000},
    {0xB6E3D8, 0xBFE7E2, 0x8AC0AB, 0x7BA097, 0xBDE3DE, 0x335E51, 0x588060, 0x7AAE9F, 0xEEF4F4, 0x5E8D75, 0xC2EEFF,
     0x385D3F, 0x385D3F, 0x385D3F, 0x3E80FE, 0x6FC0FF, 0xADDED1, 0x000000},
    {0xE7D3D6, 0xEADFDF, 0xC3B0B1, 0xB39A9B, 0xE7D7D6, 0x755454, 0x8F6D6E, 0xBEA7A8, 0xFFFAFD, 0x947C7C, 0xC2EEFF,
     0x6F4B4B, 0x6F4B4B, 0x6F4B4B, 0x3E80FE, 0x6FC0FF, 0xE4DADB, 0x000000},
};

void SetGradient(CKTPPaintManagerColorGradient& grc, const StockGradient& stock) {
  grc.SetStandardValue(stock.clrLight, stock.clrDark, stock.fFactor);
}

// The shade of each pixel of the 16 x 16 disc, column by column (entry i is
// pixel (i / 16, i % 16)): 0 is the gradient's dark colour, 252 nearly its
// light one, 255 transparent.
constexpr BYTE kDiscShades[256] = {
    255, 255, 255, 255, 252, 234, 198, 180, 180, 180, 198, 252, 255, 255, 255, 255,  //
    255, 255, 255, 234, 234, 234, 234, 198, 180, 144, 126, 126, 198, 255, 255, 255,  //
    255, 255, 234, 252, 252, 234, 234, 198, 180, 144, 126, 108, 90,  144, 255, 255,  //
    255, 234, 252, 252, 252, 234, 234, 198, 180, 144, 126, 108, 90,  54,  126, 255,  //
    234, 252, 252, 252, 252, 234, 234, 198, 180, 144, 126, 108, 90,  54,  36,  234,  //
    234, 252, 252, 252, 252, 234, 234, 198, 180, 144, 126, 108, 72,  54,  36,  90,   //
    234, 234, 234, 234, 234, 234, 198, 180, 144, 144, 126, 108, 72,  36,  18,  36,   //
    198, 234, 234, 234, 198, 198, 198, 180, 144, 126, 126, 72,  54,  36,  18,  18,   //
    198, 198, 198, 198, 198, 180, 180, 144, 126, 126, 108, 72,  54,  18,  18,  0,    //
    198, 180, 180, 180, 180, 180, 144, 126, 126, 108, 90,  54,  36,  18,  0,   0,    //
    198, 144, 144, 144, 144, 144, 126, 126, 108, 108, 72,  54,  36,  18,  0,   54,   //
    252, 144, 126, 126, 126, 126, 108, 108, 90,  90,  54,  36,  18,  0,   0,   180,  //
    255, 198, 108, 108, 108, 108, 90,  90,  90,  72,  54,  36,  18,  0,   72,  255,  //
    255, 255, 180, 108, 90,  90,  90,  72,  72,  54,  36,  18,  0,   54,  255, 255,  //
    255, 255, 255, 198, 90,  72,  72,  72,  54,  36,  36,  18,  108, 255, 255, 255,  //
    255, 255, 255, 255, 252, 180, 108, 72,  54,  90,  126, 234, 255, 255, 255, 255,  //
};

// Pixels of exactly this colour become transparent when the bitmap is added to the image list, so
// no shaded pixel may come out as pure green.
constexpr COLORREF kDiscMask = RGB(0, 255, 0);

}  // namespace

void KTPInstallOffice2003Theme() {
  // The entry is static, so its address stays valid after this function returns. The 2 is the
  // number that GetThemeStyleValue reports.
  static const KTPPaintManagerThemeEntry entry = {2, &CreateOffice2003Theme, TRUE};
  KTPInstallPaintManagerThemes(&entry, 1);
}

CKTPCommandBarsOffice2003Theme::CKTPCommandBarsOffice2003Theme() {
  // This look's own status-bar and message-bar painters replace the ones
  // the bases made.
  delete m_pMessageBarPaintManager;
  // Cleared before the new painter is made, so that a constructor that throws does not leave a
  // pointer to the deleted one behind.
  m_pMessageBarPaintManager = nullptr;
  m_pMessageBarPaintManager = new CKTPMessageBarThemeOffice2003(this);
  delete m_pStatusBarPaintManager;
  m_pStatusBarPaintManager = nullptr;
  m_pStatusBarPaintManager = new CKTPStatusBarThemeOffice2003(this);

  // Hot icons are not raised over a shadow here, and the flag only the flat
  // look reads is off again.
  m_bImageStyleFlags[0] = FALSE;
  m_bImageStyleFlags[2] = FALSE;

  // These three highlight gradients are the same under every colour scheme; RefreshMetrics does
  // not touch them.
  m_grcChecked.SetStandardValue(0x8CD5FF, 0x55ADFF, 0.5f);
  m_grcPressed.SetStandardValue(0x4B8EFE, 0x8BCFFF, 0.5f);
  m_grcHot.SetStandardValue(0xC8F2FF, 0x97D4FF, 0.5f);

  m_bUseStatusBarTheme = TRUE;
  m_bPlainSeparator = FALSE;
  m_bPlainGripper = FALSE;
  m_nSeparatorInset = KTPDpiHelper()->ScaleX(4);
}

CKTPCommandBarsOffice2003Theme::~CKTPCommandBarsOffice2003Theme() { m_ilDisc.DeleteImageList(); }

void CKTPCommandBarsOffice2003Theme::RefreshMetrics() {
  // The base goes first, because the code below reads the colour table and then replaces some of
  // its entries.
  CKTPCommandBarsOfficeXPTheme::RefreshMetrics();
  // GetGradientExtent uses this as its lower limit: a full-screen width of 1920 gives 960.
  m_cxHalfScreen = ::GetSystemMetrics(SM_CXFULLSCREEN) / 2;

  // The status bar's text colour comes from the visual style of the
  // program's main window.
  if (m_pThemeStatus) {
    // The old handle is closed before another is opened. Without a main window the theme data
    // stays closed.
    m_pThemeStatus->CloseThemeData();
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd && ::IsWindow(pMainWnd->GetSafeHwnd())) m_pThemeStatus->OpenThemeData(pMainWnd->GetSafeHwnd(), L"STATUS");
  }

  // Every colour derived from the system colours first.
  const COLORREF clrWindow = GetIndexedColor(COLOR_WINDOW);
  const COLORREF clrFace = GetIndexedColor(COLOR_3DFACE);
  const COLORREF clrShadow = GetIndexedColor(COLOR_BTNSHADOW);
  // These reads of the table must come before ApplyStockColorSet, which gives entries 30, 41 and
  // 51 values of its own.
  m_grcExpandedColumn.SetStandardValue(Mix(clrWindow, GetIndexedColor(42), 550), GetIndexedColor(42));
  m_grcToolBar.SetStandardValue(Mix(clrFace, clrWindow, 205), clrFace);
  m_grcDock.SetStandardValue(clrFace, Mix(clrFace, clrWindow, 205));
  m_clrTearOff.SetStandardValue(GetIndexedColor(30));
  m_clrToolBarShadow.SetStandardValue(GetIndexedColor(30));
  m_clrFloatingCaptionBack.SetStandardValue(clrShadow);
  m_grcPopuped.SetStandardValue(GetIndexedColor(41), Mix(clrWindow, clrFace, 550));
  m_grcDisc.SetStandardValue(GetIndexedColor(41), Mix(clrWindow, clrFace, 550));
  m_grcExpandButton.SetStandardValue(Mix(GetIndexedColor(51), clrShadow, 51), clrShadow);
  m_bFixedScheme = FALSE;
  m_clrTable[55].SetStandardValue(KTPColorManager()->GetGradient(1).clrDark.GetColor());

  // Few colours: no gradients on the bars.
  if (CKTPColorManager::IsLowResolution()) {
    // Under a stock scheme these four flat colours do not last, since ApplyStockColorSet sets the
    // same four gradients again.
    m_grcToolBar.SetStandardValue(clrFace);
    m_grcDock.SetStandardValue(clrFace);
    m_grcPopuped.SetStandardValue(clrFace);
    m_grcExpandButton.SetStandardValue(clrFace);
  }

  // For any other scheme the call returns FALSE before it has changed anything, so the derived
  // colours above stay in force.
  m_bFixedScheme = ApplyStockColorSet(GetCurrentSystemTheme());
  if (m_bFixedScheme) {
    for (int nIndex : {58, 60, 35}) m_clrTable[nIndex].SetStandardValue(0x8D8D8D);
    // Entry 61 is the frame colour of floating bars. It follows the caption colour just set, which
    // is 0xC9662A in the blue set.
    m_clrTable[61].SetStandardValue(m_clrFloatingCaptionBack.GetColor());
  }

  // Copied only now, when the tool-bar gradient has its final value for this scheme.
  m_grcIconColumn.SetStandardValue(m_grcToolBar);
  RebuildDiscImage();
}

BOOL CKTPCommandBarsOffice2003Theme::ApplyStockColorSet(int nScheme) {
  int nSet = -1;
  switch (nScheme) {
    // Three system schemes share the blue set.
    case ktpSystemThemeBlue:
    case ktpSystemThemeRoyale:
    case ktpSystemThemeAero:
      nSet = 0;
      break;
    case ktpSystemThemeOlive:
      nSet = 1;
      break;
    case ktpSystemThemeSilver:
      nSet = 2;
      break;
    default:
      return FALSE;
  }
  const StockColorSet& set = kStockSets[nSet];
  SetGradient(m_grcDock, set.dock);
  SetGradient(m_grcToolBar, set.toolBar);
  m_clrToolBarShadow.SetStandardValue(set.clrToolBarShadow);
  m_clrFloatingCaptionBack.SetStandardValue(set.clrFloatingCaptionBack);
  SetGradient(m_grcPopuped, set.popuped);
  SetGradient(m_grcExpandButton, set.expandButton);
  SetGradient(m_grcExpandedColumn, set.expandedColumn);
  SetGradient(m_grcDisc, set.disc);
  // The shadow manager may be absent, and then the popup shadow colour of the set is skipped.
  if (m_pShadowManager) m_pShadowManager->m_clrShadow = set.clrPopupShadow;
  SetGradient(m_grcSeparator, set.separator);
  m_clrTearOff.SetStandardValue(set.clrTearOff);
  SetStandardColors(kStockIndexCount, kStockIndices, kStockColors[nSet]);
  return TRUE;
}

// Paints the 256 shades into a screen-compatible bitmap and adds it to a fresh image list with the
// mask colour. The old image is dropped first, so if a step fails the list is left without an
// image.
void CKTPCommandBarsOffice2003Theme::RebuildDiscImage() {
  m_ilDisc.DeleteImageList();

  const COLORREF clrLight = m_grcDisc.clrLight.GetColor();
  const COLORREF clrDark = m_grcDisc.clrDark.GetColor();
  // Per channel: the dark value moved toward the light one by v / 255.
  auto shade = [](int nDark, int nLight, int v) { return nDark - v * (nDark - nLight) / 255; };

  CWindowDC dcScreen(nullptr);
  CDC dc;
  CBitmap bitmap;
  // The bitmap is made for the screen DC, because a new memory DC holds a monochrome bitmap and
  // would yield another monochrome one.
  if (!dc.CreateCompatibleDC(&dcScreen) || !bitmap.CreateCompatibleBitmap(&dcScreen, 16, 16)) return;
  CBitmap* pOld = dc.SelectObject(&bitmap);
  for (int i = 0; i < 256; ++i) {
    const int v = kDiscShades[i];
    const COLORREF clr =
        v == 255 ? kDiscMask
                 : RGB(shade(GetRValue(clrDark), GetRValue(clrLight), v), shade(GetGValue(clrDark), GetGValue(clrLight), v),
                       shade(GetBValue(clrDark), GetBValue(clrLight), v));
    // The table runs down the columns: entry 20 is the pixel at x = 1, y = 4.
    dc.SetPixel(i / 16, i % 16, clr);
  }
  // The bitmap must be out of the DC before the image list reads it, as a bitmap can be selected
  // into only one DC at a time.
  dc.SelectObject(pOld);

  if (!m_ilDisc.Create(16, 16, ILC_MASK | ILC_COLOR24, 1, 0)) return;
  m_ilDisc.Add(&bitmap, kDiscMask);
}
