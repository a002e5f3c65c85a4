#include "toolkit/skin/redirect/KTPSkinMetricsHooks.h"

#include <cstddef>
#include <cstring>
#include <cwchar>

#include "toolkit/common/core/KTPBarrier.h"
#include "toolkit/skin/redirect/KTPSkinApiHookTable.h"
#include "toolkit/skin/redirect/KTPSkinHookSupport.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinSchemaIds.h"

namespace {

using Function = CKTPSkinManagerLegacyApiFunction;

constexpr int kHookSystemParametersInfoA = 112;
constexpr int kHookAdjustWindowRect = 127;
constexpr int kHookGetSystemMetrics = 128;
constexpr int kIconTitleFont = 806;
constexpr LONG kSkinFontHeight = -12;

// The skin's icon-title font, NULL-terminated face, height -12.
BOOL ReadIconTitleFont(const CKTPSkinReadScope& scope, LOGFONTW& lf) {
  CKTPSkinManagerSchema* pSchema = scope.Schema();
  if (!pSchema) return FALSE;
  CKTPSharedLockGuard schemaGuard(*pSchema);
  if (pSchema->GetFontProperty(kKTPSkinClassSysMetrics, 0, 0, kIconTitleFont, lf) != S_OK) return FALSE;
  lf.lfFaceName[LF_FACESIZE - 1] = L'\0';
  lf.lfHeight = kSkinFontHeight;
  return TRUE;
}

// The face name in the ANSI code page, as much of it as fits LF_FACESIZE
// with its terminator, never cut inside a character.
void ToAnsiFaceName(const wchar_t* lpszFace, char (&szFace)[LF_FACESIZE]) {
  std::memset(szFace, 0, sizeof(szFace));
  int nChars = static_cast<int>(::wcsnlen(lpszFace, LF_FACESIZE - 1));
  while (nChars > 0) {
    // A surrogate pair is converted whole or not at all.
    if (IS_HIGH_SURROGATE(lpszFace[nChars - 1])) {
      --nChars;
      continue;
    }
    const int nBytes = ::WideCharToMultiByte(CP_ACP, 0, lpszFace, nChars, szFace, LF_FACESIZE - 1, nullptr, nullptr);
    if (nBytes > 0) {
      szFace[nBytes] = '\0';
      return;
    }
    --nChars;
  }
  szFace[0] = '\0';
}

// The fixed non-client sizes of a skinned frame, over what the system wrote.
template <class NonClientMetrics>
void WriteSkinNonClientMetrics(NonClientMetrics& ncm) {
  ncm.iBorderWidth = 5;
  ncm.iScrollWidth = 17;
  ncm.iScrollHeight = 17;
  ncm.iCaptionWidth = 35;
  ncm.iCaptionHeight = 21;
  ncm.lfCaptionFont.lfHeight = kSkinFontHeight;
  ncm.iSmCaptionWidth = 17;
  ncm.iSmCaptionHeight = 17;
  ncm.lfSmCaptionFont.lfHeight = kSkinFontHeight;
  ncm.iMenuWidth = 19;
  ncm.iMenuHeight = 19;
  ncm.lfMenuFont.lfHeight = kSkinFontHeight;
  ncm.lfStatusFont.lfHeight = kSkinFontHeight;
  ncm.lfMessageFont.lfHeight = kSkinFontHeight;
}

// What the skin adds to a successful SystemParametersInfo answer. Only full
// structures are touched: a caller whose size is smaller than the skin's
// writes need is left with the system's answer.
template <class NonClientMetrics, class LogFont>
void SkinSystemParameters(const Function* pFunction, UINT uiAction, UINT uiParam, PVOID pvParam) {
  if (!pvParam || !KTPSkinHookIsActive(pFunction)) return;
  if (uiAction != SPI_GETNONCLIENTMETRICS && uiAction != SPI_GETICONTITLELOGFONT) return;
  CKTPSkinReadScope scope;
  if (!scope.AnswersMetrics()) return;
  CKTPSkinManagerMetrics* pMetrics = scope.Metrics();
  if (!pMetrics || pMetrics->m_bRefreshMetrics) return;

  if (uiAction == SPI_GETNONCLIENTMETRICS) {
    auto* pncm = static_cast<NonClientMetrics*>(pvParam);
    if (uiParam != sizeof(NonClientMetrics) || pncm->cbSize != sizeof(NonClientMetrics)) return;
    WriteSkinNonClientMetrics(*pncm);
    return;
  }
  if (uiParam != sizeof(LogFont)) return;
  LOGFONTW lf;
  if (!ReadIconTitleFont(scope, lf)) return;
  if constexpr (sizeof(LogFont) == sizeof(LOGFONTW)) {
    std::memcpy(pvParam, &lf, sizeof(LOGFONTW));
  } else {
    // The numeric fields are laid out alike in both versions.
    LOGFONTA lfa;
    static_assert(offsetof(LOGFONTA, lfFaceName) == offsetof(LOGFONTW, lfFaceName));
    std::memcpy(&lfa, &lf, offsetof(LOGFONTA, lfFaceName));
    ToAnsiFaceName(lf.lfFaceName, lfa.lfFaceName);
    std::memcpy(pvParam, &lfa, sizeof(LOGFONTA));
  }
}

// The skin's frame borders for a style: TRUE when the rectangle was grown.
BOOL SkinAdjustWindowRect(const Function* pFunction, LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
  if (!lpRect || bMenu || (dwStyle & WS_MAXIMIZE) || !KTPSkinHookIsActive(pFunction)) return FALSE;
  CKTPSkinReadScope scope;
  if (!scope.IsEnabled() || !(scope.Manager()->GetApplyOptions() & ktpSkinApplyFrame)) return FALSE;
  CKTPSkinManagerSchema* pSchema = scope.Schema();
  if (!pSchema) return FALSE;
  CRect rcBorders;
  {
    CKTPSharedLockGuard schemaGuard(*pSchema);
    rcBorders = pSchema->CalcFrameBorders(dwStyle, dwExStyle);
  }
  lpRect->left -= rcBorders.left;
  lpRect->top -= rcBorders.top;
  lpRect->right += rcBorders.right;
  lpRect->bottom += rcBorders.bottom;
  return TRUE;
}

}  // namespace

static int GetSystemMetricsImpl(int nIndex) {
  Function* pFunction = KTPSkinHookFunction(kHookGetSystemMetrics);
  if (!pFunction) return 0;
  const int nSystem = pFunction->System<int(WINAPI*)(int)>()(nIndex);
  if (!KTPSkinHookIsActive(pFunction)) return nSystem;
  CKTPSkinReadScope scope;
  if (!scope.Manager() || scope.Manager()->IsEnabled() != TRUE || !scope.AnswersMetrics()) return nSystem;
  // The sizes are read without a lock: the scope keeps the metrics alive, a
  // new skin is measured before it is published, and a refresh of this one
  // (new options) sets m_bRefreshMetrics while it works.
  CKTPSkinManagerMetrics* pMetrics = scope.Metrics();
  if (!pMetrics || pMetrics->m_bRefreshMetrics) return nSystem;
  switch (nIndex) {
    case SM_CXVSCROLL:
      return pMetrics->m_cxVScroll;
    case SM_CYHSCROLL:
      return pMetrics->m_cyHScroll;
    case SM_CYCAPTION:
      return pMetrics->m_cyCaption;
    case SM_CXBORDER:
      return pMetrics->m_cxBorder;
    case SM_CYBORDER:
      return pMetrics->m_cyBorder;
    case SM_CYVSCROLL:
      return pMetrics->m_cyVScroll;
    case SM_CXHSCROLL:
      return pMetrics->m_cxHScroll;
    case SM_CXEDGE:
      return pMetrics->m_cxEdge;
    case SM_CYEDGE:
      return pMetrics->m_cyEdge;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CYSMCAPTION:
      return pMetrics->m_cySmallCaption;
    default:
      return nSystem;
  }
}

static BOOL SystemParametersInfoAImpl(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni) {
  Function* pFunction = KTPSkinHookFunction(kHookSystemParametersInfoA);
  if (!pFunction) return FALSE;
  const BOOL bResult = pFunction->System<BOOL(WINAPI*)(UINT, UINT, PVOID, UINT)>()(uiAction, uiParam, pvParam, fWinIni);
  if (bResult) SkinSystemParameters<NONCLIENTMETRICSA, LOGFONTA>(pFunction, uiAction, uiParam, pvParam);
  return bResult;
}

static BOOL SystemParametersInfoWImpl(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni) {
  Function* pFunction = KTPSkinHookFunction(kKTPSkinHookSystemParametersInfoW);
  if (!pFunction) return FALSE;
  const BOOL bResult = pFunction->System<BOOL(WINAPI*)(UINT, UINT, PVOID, UINT)>()(uiAction, uiParam, pvParam, fWinIni);
  if (bResult) SkinSystemParameters<NONCLIENTMETRICSW, LOGFONTW>(pFunction, uiAction, uiParam, pvParam);
  return bResult;
}

static BOOL AdjustWindowRectExImpl(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
  Function* pFunction = KTPSkinHookFunction(kKTPSkinHookAdjustWindowRectEx);
  if (!pFunction) return FALSE;
  if (SkinAdjustWindowRect(pFunction, lpRect, dwStyle, bMenu, dwExStyle)) return TRUE;
  return pFunction->System<BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD)>()(lpRect, dwStyle, bMenu, dwExStyle);
}

static BOOL AdjustWindowRectImpl(LPRECT lpRect, DWORD dwStyle, BOOL bMenu) {
  Function* pFunction = KTPSkinHookFunction(kHookAdjustWindowRect);
  if (!pFunction) return FALSE;
  // The system's own AdjustWindowRect implies the window edge for framed
  // styles; the skin's borders follow the same rule.
  const DWORD dwExStyle = (dwStyle & (WS_DLGFRAME | WS_THICKFRAME)) ? WS_EX_WINDOWEDGE : 0;
  if (SkinAdjustWindowRect(pFunction, lpRect, dwStyle, bMenu, dwExStyle)) return TRUE;
  return pFunction->System<BOOL(WINAPI*)(LPRECT, DWORD, BOOL)>()(lpRect, dwStyle, bMenu);
}

// The exported replacements: nothing the skin raises reaches the caller,
// who gets the failure value of the system function instead.

int WINAPI KTPSkinGetSystemMetricsHook(int nIndex) {
  return KTPBarrier("GetSystemMetrics", ktpBarrierRedirected, 0, [&] { return GetSystemMetricsImpl(nIndex); });
}

BOOL WINAPI KTPSkinSystemParametersInfoAHook(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni) {
  return KTPBarrier("SystemParametersInfoA", ktpBarrierRedirected, FALSE,
                    [&] { return SystemParametersInfoAImpl(uiAction, uiParam, pvParam, fWinIni); });
}

BOOL WINAPI KTPSkinSystemParametersInfoWHook(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni) {
  return KTPBarrier("SystemParametersInfoW", ktpBarrierRedirected, FALSE,
                    [&] { return SystemParametersInfoWImpl(uiAction, uiParam, pvParam, fWinIni); });
}

BOOL WINAPI KTPSkinAdjustWindowRectExHook(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
  return KTPBarrier("AdjustWindowRectEx", ktpBarrierRedirected, FALSE,
                    [&] { return AdjustWindowRectExImpl(lpRect, dwStyle, bMenu, dwExStyle); });
}

BOOL WINAPI KTPSkinAdjustWindowRectHook(LPRECT lpRect, DWORD dwStyle, BOOL bMenu) {
  return KTPBarrier("AdjustWindowRect", ktpBarrierRedirected, FALSE,
                    [&] { return AdjustWindowRectImpl(lpRect, dwStyle, bMenu); });
}
