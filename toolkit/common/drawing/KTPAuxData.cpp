/*
 * Takes a snapshot of system colours, metrics, cursors and fonts in the constructor, so that later
 * reads are plain member accesses. Colours come through the colour manager, which is refreshed
 * just before they are copied. The cursor and font loaders clear their old contents first and stop
 * at the first failure, so what remains is either new or empty. The right-to-left switch is
 * mirrored into atomics outside the object, from which the free functions at the end answer
 * without creating it.
 */
#include "toolkit/common/drawing/KTPAuxData.h"

#include <atomic>
#include <cwchar>

#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/drawing/KTPFontCache.h"
#include "toolkit/common/core/KTPSingleton.h"
#include "toolkit/common/system/KTPSystemVersion.h"

namespace {
std::atomic<DWORD> g_dwDrawTextRtlFlags{0};
std::atomic<DWORD> g_dwWindowRtlExStyle{0};
std::atomic<BOOL> g_bRightToLeft{FALSE};

constexpr LONG kBold = FW_BOLD;

// Copies a face into a LOGFONT, cut to fit with its terminator.
void SetFace(LOGFONTW& lf, LPCWSTR lpszFace) {
  // wcsncpy writes no terminator when the face has 31 or more characters, so the last of the 32
  // places is set explicitly.
  std::wcsncpy(lf.lfFaceName, lpszFace, LF_FACESIZE - 1);
  lf.lfFaceName[LF_FACESIZE - 1] = L'\0';
}

int CALLBACK OnFontFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM lParam) {
  *reinterpret_cast<BOOL*>(lParam) = TRUE;
  // Returning 0 ends the enumeration: one match is enough to know that the face is installed.
  return 0;
}
}  // namespace

const int CKTPAuxData::kSystemColorIndexes[kSystemColorCount] = {
    COLOR_3DFACE,
    COLOR_3DSHADOW,
    COLOR_3DDKSHADOW,
    COLOR_3DHIGHLIGHT,
    COLOR_3DLIGHT,
    COLOR_BTNTEXT,
    COLOR_GRAYTEXT,
    COLOR_HIGHLIGHT,
    COLOR_HIGHLIGHTTEXT,
    COLOR_MENU,
    COLOR_MENUTEXT,
    COLOR_WINDOW,
    COLOR_WINDOWFRAME,
    COLOR_WINDOWTEXT,
    COLOR_ACTIVECAPTION,
    COLOR_INACTIVECAPTION,
    COLOR_GRADIENTACTIVECAPTION,
    COLOR_GRADIENTINACTIVECAPTION,
    COLOR_CAPTIONTEXT,
    COLOR_INACTIVECAPTIONTEXT,
};

CKTPAuxData::CKTPAuxData() {
  CKTPSystemVersion* pVersion = KTPSystemVersion();
  m_bWin95 = pVersion->IsWin95();
  m_bWin98 = pVersion->IsWin98();
  m_bWinNT4 = pVersion->IsWinNT4();
  m_bWin2000 = pVersion->IsWin2000();
  m_bWinXP = pVersion->IsWinXP();
  m_dwComCtlVersion = CKTPSystemVersion::GetComCtlVersion();

  ReadSystemColors();

  m_cxSmallIcon = ::GetSystemMetrics(SM_CXSMICON);
  m_cySmallIcon = ::GetSystemMetrics(SM_CYSMICON);
  m_cxHThumb = ::GetSystemMetrics(SM_CXHTHUMB);
  m_cyVThumb = ::GetSystemMetrics(SM_CYVTHUMB);
  m_cyMenu = ::GetSystemMetrics(SM_CYMENU);

  // Neither result matters here: what could not be made stays empty.
  LoadCursors();
  CreateSystemFonts();
}

CKTPAuxData::~CKTPAuxData() { DeleteFonts(); }

void CKTPAuxData::SetRightToLeft(BOOL bRightToLeft) {
  m_bRightToLeft = bRightToLeft != FALSE;
  g_dwDrawTextRtlFlags = m_bRightToLeft ? DT_RTLREADING : 0;
  g_dwWindowRtlExStyle = m_bRightToLeft ? WS_EX_RTLREADING : 0;
  g_bRightToLeft = m_bRightToLeft;
}

void CKTPAuxData::ReadSystemColors() {
  // FALSE keeps the overrides. The refresh has to come before the two loops, which would otherwise
  // copy the colours of the previous refresh.
  KTPRefreshColors(FALSE);
  for (int i = 0; i < kSystemColorCount; ++i) m_clrSystem[i] = KTPGetColor(kSystemColorIndexes[i]);
  for (int i = 0; i < kToolkitColorCount; ++i) m_clrToolkit[i] = KTPGetColor(kFirstToolkitColor + i);
}

BOOL CKTPAuxData::LoadCursors(CursorLoadFn pfnLoad) {
  if (!pfnLoad) pfnLoad = &::LoadCursorW;
  const HINSTANCE hResources = AfxGetResourceHandle();
  auto fromResources = [&](UINT nId) { return pfnLoad(hResources, MAKEINTRESOURCEW(nId)); };

  // Clearing every handle first means that an early return leaves null, not a handle from an
  // earlier load.
  for (HCURSOR& h : m_hCursors) h = nullptr;
  struct Step {
    Cursor nCursor;
    UINT nId;  // the resource id, 0 = system only
    LPCWSTR lpszSystem;
  };
  const Step steps[] = {
      {cursor9312, 9312, nullptr},     {cursor9310, 9310, nullptr}, {cursor9311, 9311, nullptr},
      {cursorHand, 9973, IDC_HAND},    {cursor9970, 9970, nullptr}, {cursor9971, 9971, nullptr},
      {cursorSizeAll, 0, IDC_SIZEALL},
  };
  // The loading order is that of this table, not of the enum: when 9312 cannot be loaded, all
  // seven cursors stay null. The hand tries the system first and then resource 9973, while
  // size-all has id 0 and so no second try.
  for (const Step& step : steps) {
    HCURSOR h = step.lpszSystem ? pfnLoad(nullptr, step.lpszSystem) : nullptr;
    if (!h && step.nId) h = fromResources(step.nId);
    if (!h) return FALSE;
    m_hCursors[step.nCursor] = h;
  }
  return TRUE;
}

void CKTPAuxData::DeleteFonts() {
  for (CKTPFont& font : m_fonts) font.DeleteObject();
}

BOOL CKTPAuxData::IsFontInstalled(LPCWSTR lpszFace) {
  // An empty face would make EnumFontFamiliesExW list every family, and so report a match for
  // nothing.
  if (!lpszFace || !*lpszFace) return FALSE;
  LOGFONTW lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  SetFace(lf, lpszFace);
  BOOL bFound = FALSE;
  if (HDC hDC = ::GetDC(nullptr)) {
    ::EnumFontFamiliesExW(hDC, &lf, &OnFontFamily, reinterpret_cast<LPARAM>(&bFound), 0);
    ::ReleaseDC(nullptr, hDC);
  }
  return bFound;
}

BYTE CKTPAuxData::GetResourcesCharset() {
  LOGFONTW lf{};
  if (!::SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0)) return DEFAULT_CHARSET;
  return lf.lfCharSet;
}

BOOL CKTPAuxData::CreateSystemFonts(LPCWSTR lpszFace, LPCWSTR lpszVerticalFace) {
  static const wchar_t kDefaultFace[] = L"Tahoma";
  static const wchar_t kDefaultVerticalFace[] = L"Arial";

  // The old fonts go first, so a FALSE return part-way leaves the remaining entries empty instead
  // of stale.
  DeleteFonts();
  const BYTE nCharset = GetResourcesCharset();
  CKTPNonClientMetrics ncm;
  LOGFONTW base = ncm.lfMenuFont;
  // Only the menu-based fonts and, further down, the icon-title ones take this character set; the
  // status and small-caption fonts keep the one from the metrics.
  base.lfCharSet = nCharset;
  LOGFONTW status = ncm.lfStatusFont;
  LOGFONTW smallCaption = ncm.lfSmCaptionFont;
  // A face that is not installed is ignored and the faces of the metrics stay, so GDI is not left
  // to pick a substitute.
  if (lpszFace && IsFontInstalled(lpszFace)) {
    SetFace(base, lpszFace);
    SetFace(status, lpszFace);
    SetFace(smallCaption, lpszFace);
  }

  auto make = [this](Font nFont, const LOGFONTW& lf) { return m_fonts[nFont].CreateFontIndirect(&lf); };
  LOGFONTW lf = base;
  if (!make(fontRegular, lf)) return FALSE;
  lf.lfWeight = kBold;
  if (!make(fontBold, lf)) return FALSE;
  // Starts again from base to drop the bold weight set for the font before.
  lf = base;
  lf.lfUnderline = 1;
  if (!make(fontUnderline, lf)) return FALSE;

  LPCWSTR lpszVertical = lpszVerticalFace;
  // Looks at the face in the metrics, not at base, so the Arial default also applies when the
  // caller replaced a Tahoma menu face through lpszFace. If the vertical face is not installed,
  // the vertical fonts use the face of base.
  if (!lpszVertical && _wcsicmp(ncm.lfMenuFont.lfFaceName, kDefaultFace) == 0) lpszVertical = kDefaultVerticalFace;
  lf = base;
  if (lpszVertical && IsFontInstalled(lpszVertical)) SetFace(lf, lpszVertical);
  // Escapement is in tenths of a degree: 2700 turns the baseline 270 degrees counterclockwise, so
  // the text runs downwards.
  lf.lfEscapement = 2700;
  lf.lfOrientation = 900;
  if (!make(fontVertical, lf)) return FALSE;
  lf.lfWeight = kBold;
  if (!make(fontVerticalBold, lf)) return FALSE;

  LOGFONTW iconTitle{};
  ::SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(iconTitle), &iconTitle, 0);
  if (KTPSystemVersion()->IsWinXPOrGreater()) iconTitle.lfQuality = CLEARTYPE_QUALITY;
  iconTitle.lfCharSet = nCharset;
  // A negative height asks for a character height of 12 units without the internal leading; the
  // Marlett font below takes the same height.
  iconTitle.lfHeight = -12;
  if (!make(fontIconTitle, iconTitle)) return FALSE;
  lf = iconTitle;
  lf.lfWeight = kBold;
  if (!make(fontIconTitleBold, lf)) return FALSE;

  if (!make(fontStatus, status)) return FALSE;
  if (!make(fontSmallCaption, smallCaption)) return FALSE;

  LOGFONTW marlett{};
  marlett.lfHeight = iconTitle.lfHeight;
  // Marlett is a symbol font, so it does not take the text character set used for the others.
  marlett.lfCharSet = DEFAULT_CHARSET;
  SetFace(marlett, L"Marlett");
  return make(fontMarlett, marlett);
}

CKTPAuxData* KTPAuxData() {
  // The colour manager, the version object and the font cache are made
  // first, so that they outlive the aux data built from them.
  static CKTPSingleton<CKTPAuxData> holder([] {
    KTPColorManager();
    KTPSystemVersion();
    KTPFontCache();
  });
  return holder.GetInstance();
}

DWORD KTPGetDrawTextRtlFlags() { return g_dwDrawTextRtlFlags; }
DWORD KTPGetWindowRtlExStyle() { return g_dwWindowRtlExStyle; }
BOOL KTPIsRightToLeft() { return g_bRightToLeft; }
