#pragma once
// CKTPResourceTheme (theme 5): the bitmap look. The gradient look's drawing
// (CKTPCommandBarsOffice2003Theme) in the colours of a loaded style's INI
// text, with the part painters of the bitmap family (gallery, slider,
// progress, scroll bar, status bar, message bar, and the bitmap frame
// painter), which draw the style's named images. Its own drawing is the
// MDI workspace, painted from the style's "WORKSPACETOPLEFT" image over
// three colours, and the menu bar's text colour at rest.
//
// The style lives in the process-wide image store (KTPResourceImages()),
// which the look only points to: SetResourceStyle hands it a module and an
// INI name and reads the colours again. Without INI text the look is the
// gradient look, colours and workspace alike. A value the INI lacks or
// gives malformed (not three components of 0 to 255, "-1", an overflowing
// number, an overlong line) leaves that colour as the gradient look has
// it; lengths outside 1 .. 4096 are left unset (see KTPThemesShared.h).
//
// Destroying the look empties the store's image cache, so the next look
// loads every image again on first use. UI thread only.
#include "toolkit/themes/office2003/KTPCommandBarsOffice2003Theme.h"

class CKTPResourceImage;
class CKTPResourceImages;

class CKTPResourceTheme : public CKTPCommandBarsOffice2003Theme {
  DECLARE_DYNAMIC(CKTPResourceTheme)
 public:
  CKTPResourceTheme();
  ~CKTPResourceTheme() override;

  // Hands the module (not owned) and the INI resource's name to the store,
  // which loads the INI text, then reads the look's colours again.
  void SetResourceStyle(HMODULE hModule, LPCWSTR lpszIniName) override;
  // The style's menu-bar text colour for an item on a menu bar at rest
  // (enabled, not selected, pressed, checked or popped up); otherwise the
  // flat look's rule.
  COLORREF GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
                             int nBarType, int nBarPosition) override;
  // The style's "WORKSPACETOPLEFT" image at the top left, then two vertical
  // gradients of the three workspace colours to the bottom; without the
  // style or the image, the gradient look's workspace.
  void FillWorkspaceRect(CDC* pDC, CRect rc) override;
  void RefreshMetrics() override;
  int GetThemeStyleValue() override { return 5; }
  BOOL IsModernUIStyle() override { return TRUE; }
  // The bitmap frame painter, made on first use and refreshed at once.
  CKTPFramePaintManager* GetFramePaintManager() override;
  // The bitmap ribbon painter (CKTPRibbonThemeResource), made on first use
  // and refreshed at once; released with the look.
  CKTPRibbonPaintManager* GetRibbonPaintManager() override;

  // The style's images: the store, and one image by name (loaded on first
  // use and kept; null when the style has none).
  CKTPResourceImages* GetImages() const { return m_pImages; }
  CKTPResourceImage* LoadImage(LPCWSTR lpszImageName);

  // --- The style's values the bitmap part painters read. ---
  CKTPPaintManagerColor m_clrMenuBarText;             // "Toolbar"/"MenuBarText"
  CKTPPaintManagerColor m_clrStatusBarShadow;         // "StatusBar"/"StatusBarShadow"
  CKTPPaintManagerColorGradient m_grcStatusBarTop;    // "StatusBarFaceTop{Light,Dark}"
  CKTPPaintManagerColorGradient m_grcStatusBarBottom; // "StatusBarFaceBottom{Light,Dark}"
  CKTPPaintManagerColor m_clrWorkspaceTop;            // "Workspace"/"WorkspaceClientTop"
  CKTPPaintManagerColor m_clrWorkspaceMiddle;         // "WorkspaceClientMiddle"
  CKTPPaintManagerColor m_clrWorkspaceBottom;         // "WorkspaceClientBottom"
  // The "MessageBar" section is read by the message-bar painter
  // (CKTPMessageBarThemeResource); the look takes the message's text colour
  // (m_clrInfoText) from it.

 private:
  // Each reads the style's values of one part of the look.
  void RefreshToolbarColors();
  void RefreshColorTable();
  void RefreshStateGradients();
  void RefreshStatusAndMessageBars();

  CKTPResourceImages* m_pImages;
};

// Puts theme 5 into the theme factory's table.
void KTPInstallResourceTheme();
