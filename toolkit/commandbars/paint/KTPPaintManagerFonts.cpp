// The paint manager's fonts and the metrics derived from them.
#include <algorithm>
#include <cwchar>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"

#include "toolkit/commandbars/frame/KTPFramePaintManager.h"
#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPSystemVersion.h"

// Builds the paint manager's fonts from the system's non-client metrics and derives bar sizes from
// them. UpdateFontsFrom adjusts the metrics and hands the menu font to SetCommonFont, which makes
// the regular and vertical fonts and measures a text line; the icon, caption and status fonts go
// through RecreateStandard. SetFontHeight stores a height and runs RefreshMetrics, which leads
// back to UpdateFonts. A font whose standard flag is off and which holds a handle belongs to the
// application, and SetStandardFont and RecreateStandard leave it alone.
BOOL CKTPPaintManagerFont::SetStandardFont(const LOGFONTW* pLogFont) {
  if (!pLogFont) return TRUE;
  // A font the application set is never replaced.
  if (!m_bStandardFont && GetSafeHandle()) return TRUE;
  DeleteObject();
  return Attach(::CreateFontIndirectW(pLogFont));
}

// With null the object ends up empty; the guards test for a handle as well as the flag, so the
// next standard font may still fill it.
void CKTPPaintManagerFont::SetCustomFont(const LOGFONTW* pLogFont) {
  DeleteObject();
  if (pLogFont) Attach(::CreateFontIndirectW(pLogFont));
  m_bStandardFont = FALSE;
}

namespace {

BOOL UseClearType(BOOL bClearTypeFlag) { return bClearTypeFlag && KTPSystemVersion()->IsWinXPOrGreater(); }

// Makes a paint-manager font anew unless the application set it.
void RecreateStandard(CKTPPaintManagerFont& font, const LOGFONTW& lf) {
  if (!font.IsStandardFont() && font.GetSafeHandle()) return;
  font.DeleteObject();
  font.Attach(::CreateFontIndirectW(&lf));
}

}  // namespace

// Writes into the caller's LOGFONTW: quality and face name may change. The flag is stored even
// when pLogFont is null; FALSE keeps UpdateFontsFrom from calling here again, so a font passed
// that way survives later refreshes.
void CKTPPaintManager::SetCommonFont(LOGFONTW* pLogFont, BOOL bUseStandardFont) {
  m_bUseStandardFont = bUseStandardFont;
  if (!pLogFont) return;
  if (UseClearType(m_bClearTypeTextQuality)) pLogFont->lfQuality = CLEARTYPE_QUALITY;

  m_fontRegular.DeleteObject();
  m_fontRegularBold.DeleteObject();
  m_fontVert.DeleteObject();
  m_fontVertBold.DeleteObject();
  // Made again, in the new character set, by the next UpdateFonts.
  m_fontIconBold.DeleteObject();

  // The match ignores case and only ever turns the flag on; a different face does not clear it
  // here.
  if (::lstrcmpiW(pLogFont->lfFaceName, m_strPreferredFace) == 0) m_bUsePreferredFace = TRUE;
  if (bUseStandardFont && m_bUsePreferredFace && CKTPDrawHelpers::FontExists(m_strPreferredFace))
    ::wcsncpy_s(pLogFont->lfFaceName, LF_FACESIZE, m_strPreferredFace, _TRUNCATE);

  m_fontRegular.CreateFontIndirect(pLogFont);
  LOGFONTW lf = *pLogFont;
  lf.lfWeight = FW_BOLD;
  m_fontRegularBold.CreateFontIndirect(&lf);

  lf = *pLogFont;
  // Tenths of a degree counterclockwise: 2700 makes the text run from top to bottom.
  lf.lfEscapement = 2700;
  lf.lfOrientation = 900;
  ::wcsncpy_s(lf.lfFaceName, LF_FACESIZE, CKTPDrawHelpers::GetDefaultFontFaceName(m_bUsePreferredFace),
              _TRUNCATE);
  m_fontVert.CreateFontIndirect(&lf);
  lf.lfWeight = FW_BOLD;
  m_fontVertBold.CreateFontIndirect(&lf);

  // The height of a text line in the regular font.
  if (HDC hDC = ::GetDC(nullptr)) {
    HGDIOBJ hOld = ::SelectObject(hDC, m_fontRegular.GetHandle());
    SIZE sz{};
    ::GetTextExtentPoint32W(hDC, L" ", 1, &sz);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    m_nTextHeight = sz.cy;
    // Replaces the estimate UpdateFontsFrom made just before its call; that estimate stays only if
    // no screen DC can be had.
    m_nPopupItemHeight = sz.cy + KTPDpiHelper()->ScaleY(6);
  }
}

void CKTPPaintManager::UpdateFonts() {
  CKTPNonClientMetrics ncm;
  UpdateFontsFrom(ncm);
}

void CKTPPaintManager::UpdateFontsFrom(const NONCLIENTMETRICSW& ncm) {
  const BYTE nCharset = CKTPAuxData::GetResourcesCharset();
  const BOOL bClearType = UseClearType(m_bClearTypeTextQuality);
  CKTPDpi* pDpi = KTPDpiHelper();

  if (m_bUseStandardFont) {
    LOGFONTW lf = ncm.lfMenuFont;
    // A tiny menu font (as some accessibility settings give) would make
    // unreadable bars; ten pixels is the least the bars are drawn for.
    if (lf.lfHeight < 0 && lf.lfHeight > -10) lf.lfHeight = -10;
    lf.lfCharSet = nCharset;
    if (bClearType) lf.lfQuality = CLEARTYPE_QUALITY;
    // Applied after the ten-pixel floor, so a custom height is not raised by it. Negative heights
    // mean character height without internal leading.
    if (m_nCustomFontHeight > 0) lf.lfHeight = -m_nCustomFontHeight;

    const int m = std::abs(static_cast<int>(lf.lfHeight));
    // Integer division truncates: for lfHeight -12, m is 12, giving 12 * 110 / 96 = 13 here and 12
    // * 190 / 96 = 23 for the base control height.
    m_nPopupItemHeight = std::max(m * 110 / 96, 10);
    m_nBaseControlHeight = std::max(m * 190 / 96, 18);
    // Must run before SetCommonFont, because it uses the estimated item height, not the measured
    // one: 13 / 2 = 6 is raised to 11 and then scaled.
    m_nSplitButtonDropDownWidth = pDpi->ScaleY(std::max(m_nPopupItemHeight / 2, 11));
    m_nSplitButtonDropDownHeight = (m + pDpi->ScaleY(2)) * 2;
    SetCommonFont(&lf, TRUE);
  }

  LOGFONTW lfIcon{};
  if (!CKTPDrawHelpers::GetIconLogFont(&lfIcon)) lfIcon = ncm.lfMessageFont;
  LOGFONTW lfCaption = ncm.lfSmCaptionFont;
  LOGFONTW lfStatus = ncm.lfStatusFont;
  if (bClearType) lfIcon.lfQuality = lfCaption.lfQuality = lfStatus.lfQuality = CLEARTYPE_QUALITY;
  // Of these three only the icon font, and the bold one copied from it, follows the custom height;
  // caption and status keep the system's sizes.
  if (m_nCustomFontHeight > 0) lfIcon.lfHeight = -m_nCustomFontHeight;
  lfIcon.lfCharSet = lfCaption.lfCharSet = lfStatus.lfCharSet = nCharset;

  RecreateStandard(m_fontIcon, lfIcon);
  LOGFONTW lfIconBold = lfIcon;
  lfIconBold.lfWeight = FW_BOLD;
  RecreateStandard(m_fontIconBold, lfIconBold);
  RecreateStandard(m_fontCaption, lfCaption);
  RecreateStandard(m_fontStatus, lfStatus);
}

int CKTPPaintManager::GetFontHeight() { return m_nCustomFontHeight; }
int CKTPPaintManager::GetTextHeight() { return m_nTextHeight; }
int CKTPPaintManager::GetTabsHeight() { return GetTextHeight() + KTPDpiHelper()->ScaleY(4); }

void CKTPPaintManager::SetFontHeight(int nHeight) {
  m_nCustomFontHeight = nHeight;
  // The height has to be stored first, since UpdateFontsFrom reads it during this call.
  RefreshMetrics();
  // The frame painter's caption font follows: at the given height as a
  // font of the application's, or the standard one again for 0.
  if (!m_pFramePaintManager) return;
  CKTPPaintManagerFont* pFont = m_pFramePaintManager->GetCaptionFont();
  if (nHeight != 0) {
    LOGFONTW lf{};
    // The current caption font is copied out so that only its height changes; SetCustomFont
    // deletes the old handle, which the copy no longer needs.
    if (pFont->GetSafeHandle() && ::GetObjectW(pFont->GetSafeHandle(), sizeof(lf), &lf)) {
      lf.lfHeight = -nHeight;
      pFont->SetCustomFont(&lf);
    }
  } else {
    pFont->SetStandard(TRUE);
  }
}


