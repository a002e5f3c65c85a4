/*
 * Starts the theme colours as unset, hands out colours and brushes by index, and frees the fonts
 * and brushes under m_csGdi on destruction.
 */
#include "toolkit/skin/KTPSkinManagerMetrics.h"

CKTPSkinManagerMetrics::CKTPSkinManagerMetrics(CKTPSkinManagerSchema* pSchema) : m_pSchema(pSchema) {
  ::InitializeCriticalSection(&m_csGdi);
  // Zero would be black, so -1 marks an unset entry.
  for (COLORREF& clr : m_clrTheme) clr = static_cast<COLORREF>(-1);
}

CKTPSkinManagerMetrics::~CKTPSkinManagerMetrics() {
  ::EnterCriticalSection(&m_csGdi);
  m_bGdiChanging = TRUE;
  m_fntCaption.DeleteObject();
  m_fntMenu.DeleteObject();
  m_fntSmCaption.DeleteObject();
  for (HBRUSH& hBrush : m_brTheme) {
    if (hBrush) ::DeleteObject(hBrush);
    hBrush = nullptr;
  }
  m_bGdiChanging = FALSE;
  ::LeaveCriticalSection(&m_csGdi);
  ::DeleteCriticalSection(&m_csGdi);
}

COLORREF CKTPSkinManagerMetrics::GetColor(int nIndex) const {
  return nIndex >= 0 && nIndex <= 30 ? m_clrTheme[nIndex] : static_cast<COLORREF>(-1);
}

HBRUSH CKTPSkinManagerMetrics::GetBrush(int nIndex) const {
  // The brush still belongs to the metrics, whose destructor deletes it.
  return nIndex >= 0 && nIndex <= 30 ? m_brTheme[nIndex] : nullptr;
}
