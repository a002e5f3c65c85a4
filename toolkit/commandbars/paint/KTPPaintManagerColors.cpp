// The paint manager's colour table.
#include "toolkit/commandbars/paint/KTPPaintManager.h"

COLORREF CKTPPaintManager::GetIndexedColor(int nIndex) const {
  // Unsigned, so that a negative index counts as a colour too (-1 comes
  // back as 0xFFFFFFFF, "no colour").
  if (static_cast<unsigned>(nIndex) < static_cast<unsigned>(KTP_PAINTMANAGER_COLORS))
    return m_clrTable[nIndex].GetColor();
  return static_cast<COLORREF>(nIndex);
}

void CKTPPaintManager::SetStandardColors(int nCount, const int* pIndices, const COLORREF* pColors) {
  if (!pIndices || !pColors) return;
  for (int i = 0; i < nCount; ++i) {
    // An index outside the table would write past it; it is skipped.
    if (static_cast<unsigned>(pIndices[i]) >= static_cast<unsigned>(KTP_PAINTMANAGER_COLORS)) continue;
    m_clrTable[pIndices[i]].SetStandardValue(pColors[i]);
  }
}

int CKTPPaintManager::GetCurrentSystemTheme() const {
  CKTPColorManager* pColorManager = KTPColorManager();
  if (m_nSystemTheme == ktpSystemThemeAuto)
    return pColorManager->IsClassicOnly() ? ktpSystemThemeUnknown : pColorManager->GetCurrentSystemTheme();
  if (m_nSystemTheme == ktpSystemThemeDefault) return pColorManager->GetSystemTheme();
  return m_nSystemTheme;
}

void CKTPPaintManager::UpdateColors() {
  KTPRefreshColors(FALSE);
  CKTPColorManager* pColorManager = KTPColorManager();
  // Only the standard values: a colour the application set survives.
  for (int i = 0; i < KTP_PAINTMANAGER_COLORS; ++i) m_clrTable[i].SetStandardValue(pColorManager->GetColor(i));
}
