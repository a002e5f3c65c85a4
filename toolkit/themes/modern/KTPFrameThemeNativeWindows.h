#pragma once
// The window frames of the native Windows 10 and Windows 11 looks: the
// Office 2013 frame with the system accent colour worked in.
//
// - CKTPFrameThemeNativeWindows10: the active caption, border and caption
//   buttons follow the accent colour (KTPGetAccentColor), the restore button
//   has a part per state, the shadow takes its colours from the INI.
// - CKTPFrameThemeNativeWindows11: rounded corners (window region and
//   caption), a shadow that also shows under the corners, and caption-button
//   colour sets built from accent variants while the application's accent
//   flag (ambient property 2) is set.
//
// Both are toolkit application observers from construction to destruction:
// a change of the accent colour (ambient property 0) reloads the parts and
// refreshes the owning look. They also answer the markup's accent brushes
// (IKTPPaintManagerCustomAccentColorProvider). UI thread only.

#include <windows.h>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/drawing/KTPPaintManagerCustomAccentColorProvider.h"
#include "toolkit/themes/modern/KTPFrameThemeModernUI.h"

class CKTPSystemVersion;

// The glow the native frames and the later development looks' frames cast
// (the frame shadow manager owns it): 5 pixels, the corner given (before
// DPI scaling), half opaque, in the active colour; recoloured for the
// frame's activity.
CKTPFrameShadow* KTPCreateFrameGlow(CWnd* pSite, COLORREF clrActive, int nCorner);
void KTPUpdateFrameGlow(CKTPFrameShadow* pShadow, BOOL bActive, COLORREF clrActive, COLORREF clrInactive);

class CKTPFrameThemeNativeWindows10 : public CKTPFrameThemeOffice2013,
                                      public IKTPApplicationEvents,
                                      public IKTPPaintManagerCustomAccentColorProvider {
 public:
  // The restore button's archive entries by state: active, inactive, hot,
  // pressed.
  static LPCWSTR GetRestorePartEntryName(int nState);
  // The native frame for the system the version object describes: the
  // Windows 11 frame from build 22000 on, else the Windows 10 one. The
  // caller owns it.
  static CKTPFrameThemeNativeWindows10* CreateForSystem(CKTPPaintManager* pPaintManager,
                                                        CKTPSystemVersion* pVersion);

  explicit CKTPFrameThemeNativeWindows10(CKTPPaintManager* pPaintManager);
  ~CKTPFrameThemeNativeWindows10() override;

  void DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed, BOOL bActive,
                              CKTPRibbonBar* pRibbonBar) override;
  using CKTPFrameThemeOffice2013::DrawFrameCaptionButton;
  void RefreshMetrics() override;
  // The caption field; the INI's caption line only under the inactive
  // caption: the active one (the accent) runs down to the client area.
  void DrawCaptionBackground(CDC* pDC, CRect rc, CWnd* pSite, BOOL bActive) override;
  // The active shadow colour, 5 pixels, corner 3, half opaque.
  CKTPFrameShadow* CreateFrameShadow(CWnd* pSite) override;
  void UpdateFrameShadow(BOOL bActive, CWnd* pSite, CKTPFrameShadow* pShadow) override;
  // The Office 2013 parts with a restore part per state in place of the
  // single one, and the restore brushes under "Theme.Colors.Frame".
  void LoadParts(HZIP hZip, CKTPMarkupContext* pContext) override;

  // --- Operations of this family. ---
  virtual void SetActiveBorderColor(COLORREF clr);
  virtual COLORREF GetActiveBorderColor();

  // Property 0 (the accent colour) has the owning look's markup ribbon
  // painter reload its parts, reloads the frame's and refreshes the owning
  // look; others are ignored.
  void OnAmbientPropertyChanged(CKTPApplication* pApplication, int nProperty) override;
  // No colour of its own: the system's accent.
  COLORREF GetCustomAccentColor(int nIndex) override;

  // The restore part drawn for a state.
  CKTPModernUIFrameCaptionButton* GetRestorePart(BOOL bSelected, BOOL bPressed, BOOL bActive) const;

  COLORREF m_clrActiveShadow = RGB(0, 122, 204);
  COLORREF m_clrInactiveShadow = RGB(48, 48, 48);
  CKTPModernUIFrameCaptionButton* m_pButtonRestoreActive = nullptr;
  CKTPModernUIFrameCaptionButton* m_pButtonRestoreInactive = nullptr;
  CKTPModernUIFrameCaptionButton* m_pButtonRestorePressed = nullptr;
  CKTPModernUIFrameCaptionButton* m_pButtonRestoreHot = nullptr;

 protected:
  // What an accent change does between the ribbon's reload and the frame's.
  virtual void OnAccentChanging() {}
  void UseParts(CKTPModernFramePartSet& parts) override;
  // The caption-button part of an id with the restore part of the state.
  CKTPModernUIFrameCaptionButton* GetStatePart(int nId, BOOL bSelected, BOOL bPressed, BOOL bActive) const;
  // The shadow colours from the INI.
  void ReadShadowColors();
};

class CKTPFrameThemeNativeWindows11 : public CKTPFrameThemeNativeWindows10 {
 public:
  explicit CKTPFrameThemeNativeWindows11(CKTPPaintManager* pPaintManager);
  ~CKTPFrameThemeNativeWindows11() override;

  CRect CalcFrameBorder(CKTPCommandBarsFrameHook* pHook) override;
  // A rounded rectangle one pixel wider and higher than the window, with the
  // corner ellipse.
  HRGN CalcFrameRegion(CKTPCommandBarsFrameHook* pHook, CSize sz) override;
  void DrawFrame(CDC* pDC, CKTPCommandBarsFrameHook* pHook) override;
  void DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed, BOOL bActive,
                              CKTPRibbonBar* pRibbonBar) override;
  using CKTPFrameThemeOffice2013::DrawFrameCaptionButton;
  // The accent text colour while active with the accent flag set; else -1.
  COLORREF GetCaptionTextColor(BOOL bActive) override;
  void RefreshMetrics() override;
  // As Windows 10 with corner 8, showing under the rounded corners too.
  CKTPFrameShadow* CreateFrameShadow(CWnd* pSite) override;
  // Index 0: the active caption colour; others: none.
  COLORREF GetCustomAccentColor(int nIndex) override;

  // The accent sets' backgrounds and the accent text colour from the
  // system's accent variants.
  void RefreshAccentColors();
  // The colour set a caption button is drawn with.
  const CKTPColorSetCaptionButton& GetCaptionButtonColorSet11(int nId, BOOL bSelected, BOOL bPressed, BOOL bActive,
                                                              BOOL bBackstage) const;

  // The border colour along the window's rounded shape: filling what the
  // caption leaves of it beside the caption, outlining it below.
  void DrawRoundedOutline(CDC* pDC, CKTPCommandBarsFrameHook* pHook, CSize szWindow, const CRect& rcCaption,
                          CSize szCaptionCorner, BOOL bActive);

  COLORREF m_clrActiveCaptionBorder = static_cast<COLORREF>(-1);
  COLORREF m_clrInactiveCaptionBorder = static_cast<COLORREF>(-1);
  CKTPColorSetCaptionButton m_csAccentCloseActive;
  CKTPColorSetCaptionButton m_csAccentCloseHot;
  CKTPColorSetCaptionButton m_csAccentClosePressed;
  CKTPColorSetCaptionButton m_csAccentActive;
  CKTPColorSetCaptionButton m_csAccentHot;
  CKTPColorSetCaptionButton m_csAccentPressed;
  COLORREF m_clrAccentText = static_cast<COLORREF>(-1);
  CSize m_szCorner;

 protected:
  void OnAccentChanging() override { RefreshAccentColors(); }
};
