// The Visual Studio 2005 look: the gradient look's drawing in colours of its
// own per system colour scheme.
#include "toolkit/themes/visualstudio/KTPVisualStudioThemes.h"

#include <iterator>

IMPLEMENT_DYNAMIC(CKTPVisualStudio2005Theme, CKTPCommandBarsOffice2003Theme)

CKTPVisualStudio2005Theme::CKTPVisualStudio2005Theme() {
  // The gradient look must never see a stock scheme: its own part of
  // RefreshMetrics keeps its derived colours and this look dresses them.
  m_nSystemTheme = 0;
  m_bPlainSeparator = TRUE;
}

CKTPVisualStudio2005Theme::~CKTPVisualStudio2005Theme() = default;

void CKTPVisualStudio2005Theme::RefreshMetrics() {
  // The setting names the scheme this look dresses for; the gradient look's
  // part runs with the setting 0 so that it takes none of its stock sets.
  const int nSetting = m_nSystemTheme;
  m_nVisualStudioScheme =
      nSetting == ktpSystemThemeUnknown ? KTPColorManager()->GetCurrentSystemTheme() : GetCurrentSystemTheme();
  m_nSystemTheme = ktpSystemThemeUnknown;
  CKTPCommandBarsOffice2003Theme::RefreshMetrics();
  m_nSystemTheme = nSetting;

  if (CKTPColorManager::IsLowResolution())
    m_grcExpandButton.SetStandardValue(GetIndexedColor(COLOR_3DFACE));
  else
    m_grcExpandButton.SetStandardValue(CKTPColorManager::MixColors(GetIndexedColor(COLOR_WINDOW),
                                                                   GetIndexedColor(COLOR_3DFACE), 550),
                                       GetIndexedColor(COLOR_3DSHADOW), 0.5f);

  switch (m_nVisualStudioScheme) {
    case ktpSystemThemeBlue:
    case ktpSystemThemeOlive: {
      const BOOL bOlive = m_nVisualStudioScheme == ktpSystemThemeOlive;
      m_grcToolBar.SetStandardValue(0xF5F9FA, 0xA8C0C0, 0.75f);
      m_grcExpandButton.SetStandardValue(0xEAEDEE, bOlive ? 0x9EACB0 : 0x7E9898, 0.75f);
      m_grcDock.SetStandardValue(0xD7E5E5, 0xE7F1F4, 0.5f);
      m_clrToolBarShadow.SetStandardValue(0x7CA3A3);
      m_grcExpandedColumn.SetStandardValue(0xBAC7CC);
      m_grcDisc.SetStandardValue(m_grcToolBar);
      if (bOlive) {
        m_grcSeparator.SetStandardValue(0xD8E9EC, 0x99A8AC, 0.5f);
        m_clrTable[31].SetStandardValue(0x8DC6B6);
        m_clrTable[36].SetStandardValue(0x8DC6B6);
        m_clrTable[33].SetStandardValue(0x70A093);
        m_clrTable[47].SetStandardValue(0xFFFFFF);
      } else {
        m_grcSeparator.SetStandardValue(0xF9F5F7, 0x99797A, 0.5f);
      }
      break;
    }
    case ktpSystemThemeSilver: {
      m_grcToolBar.SetStandardValue(0xFAF4F3, 0xB59799, 0.75f);
      m_grcExpandButton.SetStandardValue(0xC8B2B3, 0x927476, 0.75f);
      m_grcDock.SetStandardValue(0xE5D7D7, 0xF7F3F3, 0.5f);
      m_clrToolBarShadow.SetStandardValue(0x947C7C);
      m_grcExpandedColumn.SetStandardValue(0xE2D7D7, 0xA28385, 0.5f);
      m_grcDisc.SetStandardValue(0xF1E8E8, 0xC5AEB0, 0.5f);
      m_grcSeparator.SetStandardValue(0xF9F5F7, 0x99797A, 0.5f);
      m_clrTable[60].SetStandardValue(0x8D8D8D);
      m_clrTable[35].SetStandardValue(0x8D8D8D);
      m_clrTable[39].SetStandardValue(0x8F6D6E);
      m_clrTable[38].SetStandardValue(0x755454);
      m_clrTable[30].SetStandardValue(0xE4DADB);
      m_clrTearOff.SetStandardValue(0xD3C0C0);
      m_clrFloatingCaptionBack.SetStandardValue(0x99797A);
      m_clrTable[61].SetStandardValue(0x99797A);
      static const int indices[] = {31, 32, 37, 50, 33, 36, 47};
      static const COLORREF colors[] = {0xC2EEFF, 0x6F4B4B, 0x6F4B4B, 0x6F4B4B, 0x3E80FE, 0x6FC0FF, 0x000000};
      SetStandardColors(static_cast<int>(std::size(indices)), indices, colors);
      break;
    }
    default:
      // No scheme, Royale and Aero keep the derived colours.
      break;
  }

  m_grcIconColumn.SetStandardValue(m_grcToolBar);
  RebuildDiscImage();
}
