#pragma once
// The flat looks' window frames, drawn from markup parts of a style archive
// and recoloured from the look's INI before each paint.
//
// - CKTPFrameThemeModernUI: four border parts and four caption-button
//   parts ("Frame/BorderLeft.xaml" ... "Frame/ButtonClose.xaml"), one-pixel
//   borders, caption buttons coloured by state (inactive, active, hot,
//   pressed). Abstract: a derived frame names its style archive.
// - CKTPFrameThemeVisualStudio2012 (light and dark): the development looks'
//   frame with a blue or grey glow as its shadow.
// - CKTPFrameThemeOffice2013: a flat caption closed by a thin line, with
//   separate colour sets for the close button and for a ribbon showing its
//   backstage view; the default frame of the later flat looks.
//
// The parts are parsed once for the process, not once per theme object: a
// theme object's ReloadParts (which RefreshMetrics calls; a forced reload
// parses again) takes the style module's archive's parts from the
// process's cache, where one parse in a markup context of its own serves
// every frame whose parse would give the same (the same archive, the
// owning look's context settings, the system colours, and for the native
// frames the restore brushes they publish), each frame holding a reference.
// The cache keeps the six parses used last, for later theme objects after
// the last one drawing with a parse goes, until the toolkit shuts down. The
// parts name system colours, which their parse fixes: after a change of the
// system colours (high contrast switched, another scheme) a frame reads its
// shared parts again at its next paint or metrics refresh, into a context
// made anew for the colours of now, as the default looks' frame does
// (KTPFrameSystemColors.h). Every paint sets a part's colours before drawing
// it, so frames of several looks may share one part. Parts handed in
// (LoadParts from another caller), or an archive whose parts need more than
// the shared context gives, load into the theme object's own parts in the
// owning look's markup context (a look that is not a Modern UI look gives
// none: the parts then stay empty). Owned by the command-bar look that makes
// them. UI thread only.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/commandbars/frame/markup/KTPFrameSystemColors.h"
#include "toolkit/commandbars/frame/markup/KTPMarkupThemePart.h"
#include "toolkit/commandbars/frame/markup/KTPRibbonMarkupFrameTheme.h"

class CKTPModernFrameSharedParts;
class CKTPMarkupStaticExtension;

// The flat frames' twelve parts: the eight Modern UI parts in the order of
// CKTPFrameThemeModernUI::GetPartEntryName, then the native frames' restore
// button by state (active, inactive, hot, pressed).
class CKTPModernFramePartSet {
 public:
  // The archive entry of the restore part of a state (active, inactive,
  // hot, pressed).
  static LPCWSTR GetRestoreEntryName(int nState);

  CKTPModernFramePartSet();
  ~CKTPModernFramePartSet();
  CKTPModernFramePartSet(const CKTPModernFramePartSet&) = delete;
  CKTPModernFramePartSet& operator=(const CKTPModernFramePartSet&) = delete;

  // Reads the parts from the open archive into the context: the eight, or
  // with bRestoreStates the restore part per state in place of the single
  // one (which a state without its own entry is lent). FALSE when an entry
  // was read whole but did not parse.
  BOOL Load(HZIP hZip, CKTPMarkupContext* pContext, BOOL bRestoreStates);

  CKTPModernUIFrameBorder* GetBorder(int nIndex) const { return m_pBorders[nIndex]; }
  CKTPModernUIFrameCaptionButton* GetButton(int nIndex) const { return m_pButtons[nIndex]; }

 private:
  CKTPModernUIFrameBorder* m_pBorders[4] = {};
  CKTPModernUIFrameCaptionButton* m_pButtons[8] = {};
};

class CKTPFrameThemeModernUI : public CKTPRibbonMarkupFrameTheme {
  DECLARE_DYNAMIC(CKTPFrameThemeModernUI)
 public:
  // The archive entries, in the order left, top, right, bottom border,
  // minimize, maximize, restore, close button.
  static LPCWSTR GetPartEntryName(int nIndex);

  explicit CKTPFrameThemeModernUI(CKTPPaintManager* pPaintManager);
  ~CKTPFrameThemeModernUI() override;

  // 1 pixel a side; an MDI child keeps the system's sizing frame (its top
  // 1 under a caption); a maximised or composited frame the base widths.
  CRect CalcFrameBorder(CKTPCommandBarsFrameHook* pHook) override;
  HRGN CalcFrameRegion(CKTPCommandBarsFrameHook* pHook, CSize sz) override;
  // The shared parts read again first when the system colours changed
  // since they were parsed.
  void DrawFrame(CDC* pDC, CKTPCommandBarsFrameHook* pHook) override;
  void DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed, BOOL bActive,
                              CKTPRibbonBar* pRibbonBar) override;
  void DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed, BOOL bActive) override;
  void RefreshMetrics() override;
  CKTPMarkupThemePart* GetFramePart(int nPart, BOOL bActive) override;
  // A border without its part: the look's border colour of the state.
  void DrawMissingFramePart(CDC* pDC, int nPart, const CRect& rc, BOOL bActive) override;
  // Also reads shared parts again that were parsed in other system colours
  // than the system's of now.
  void ReloadParts(BOOL bForce) override;
  void LoadParts(HZIP hZip, CKTPMarkupContext* pContext) override;

  // --- Operations of this family. ---
  // Reads the shared parts again when the system colours changed since they
  // were parsed (frames with parts of their own keep them).
  void FollowSystemColors();
  // The name of the "STYLE" resource the parts come from.
  virtual LPCWSTR GetStyleResourceName() = 0;

  // Hangs the frame's brushes (pFrame, named "Frame") under "Theme.Colors"
  // of a context's extension root; the root owns them from then on.
  static void AddFrameColors(CKTPMarkupStaticExtension* pRoot, CKTPMarkupStaticExtension* pFrame);

  // The caption-button part of a system command id; NULL for other ids.
  CKTPModernUIFrameCaptionButton* GetCaptionButtonPart(int nId) const;
  // Renders a caption button's part in the colours; a part missing from the
  // archive draws the system's button instead.
  void RenderCaptionButtonPart(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed,
                               CKTPModernUIFrameCaptionButton* pPart, const CKTPColorSetCaptionButton& colors);
  // The owning look's markup context, NULL when it is no Modern UI look.
  CKTPMarkupContext* GetOwnerMarkupContext() const;

  CKTPPaintManagerColor m_clrActiveBorder;
  CKTPPaintManagerColor m_clrInactiveBorder;
  CKTPModernUIFrameBorder* m_pBorderLeft = nullptr;
  CKTPModernUIFrameBorder* m_pBorderTop = nullptr;
  CKTPModernUIFrameBorder* m_pBorderRight = nullptr;
  CKTPModernUIFrameBorder* m_pBorderBottom = nullptr;
  CKTPColorSetCaptionButton m_csInactive;
  CKTPColorSetCaptionButton m_csActive;
  CKTPColorSetCaptionButton m_csHot;
  CKTPColorSetCaptionButton m_csPressed;
  CKTPModernUIFrameCaptionButton* m_pButtonMinimize = nullptr;
  CKTPModernUIFrameCaptionButton* m_pButtonMaximize = nullptr;
  CKTPModernUIFrameCaptionButton* m_pButtonRestore = nullptr;
  CKTPModernUIFrameCaptionButton* m_pButtonClose = nullptr;

  // How many times the process's shared parts have been parsed.
  static int GetSharedPartsParseCount();

 protected:
  // Points the part members at the set's parts (the native frames also
  // their restore parts by state).
  virtual void UseParts(CKTPModernFramePartSet& parts);
  // The set the part members point into.
  CKTPModernFramePartSet& GetPartSet();
  // Loads this theme's parts from the archive ReloadParts opened: the
  // process's shared parts when it is that archive and they parse in their
  // own context, else the theme object's own parts in pContext.
  // pRestoreBrushes: the four restore brushes' colours (CLR_INVALID for one
  // the context could not give) for the native frames, NULL for the eight
  // parts.
  void LoadPartSet(HZIP hZip, CKTPMarkupContext* pContext, const COLORREF* pRestoreBrushes);

  // The caption font: the system's caption font, weight 400, the height
  // (pixels before DPI scaling, at most kKTPFrameMaxFontSize; below 1 keeps
  // the system's) and face given (face NULL or empty keeps the system's; at
  // most 31 characters).
  void SetCaptionFont(int nHeight, LPCWSTR lpszFace);

 private:
  // Takes over the reference (NULL: back to the own parts).
  void UseSharedParts(CKTPModernFrameSharedParts* pShared);

  CKTPModernFramePartSet m_ownParts;
  CKTPModernFrameSharedParts* m_pSharedParts = nullptr;
  // While ReloadParts hands LoadParts the style module's archive: that
  // archive, the resource it is read from, and whether it reloads.
  struct PendingShare {
    HZIP hZip = nullptr;
    HMODULE hModule = nullptr;
    const void* pvData = nullptr;
    DWORD cbData = 0;
    BOOL bForce = FALSE;
  } m_pending;
};

class CKTPFrameThemeVisualStudio2012 : public CKTPFrameThemeModernUI {
 public:
  explicit CKTPFrameThemeVisualStudio2012(CKTPPaintManager* pPaintManager);
  // The Modern UI widths; a maximised MDI child's top 4 less.
  CRect CalcFrameBorder(CKTPCommandBarsFrameHook* pHook) override;
  // 34 x 26 for every button.
  CSize GetCaptionButtonSize(int nId, HWND hWnd) override;
  CSize GetCaptionButtonSizeDefault(int nId) override;
  // A blue glow while active, grey while not.
  CKTPFrameShadow* CreateFrameShadow(CWnd* pSite) override;
  void UpdateFrameShadow(BOOL bActive, CWnd* pSite, CKTPFrameShadow* pShadow) override;
  LPCWSTR GetStyleResourceName() override { return L"KTP_IDR_VS2012_STYLE"; }
  // The caption backgrounds from "Frame.Active" and "Frame.Inactive"
  // "CaptionColor" (custom values).
  virtual void RefreshColors();
};

class CKTPFrameThemeVisualStudio2012Light : public CKTPFrameThemeVisualStudio2012 {
 public:
  explicit CKTPFrameThemeVisualStudio2012Light(CKTPPaintManager* pPaintManager);
};

class CKTPFrameThemeVisualStudio2012Dark : public CKTPFrameThemeVisualStudio2012 {
 public:
  explicit CKTPFrameThemeVisualStudio2012Dark(CKTPPaintManager* pPaintManager);
};

class CKTPFrameThemeOffice2013 : public CKTPFrameThemeModernUI {
 public:
  explicit CKTPFrameThemeOffice2013(CKTPPaintManager* pPaintManager);
  ~CKTPFrameThemeOffice2013() override;

  // The Modern UI widths; a maximised MDI child's top grows by the system
  // caption less this caption.
  CRect CalcFrameBorder(CKTPCommandBarsFrameHook* pHook) override;
  void DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed, BOOL bActive,
                              CKTPRibbonBar* pRibbonBar) override;
  using CKTPFrameThemeModernUI::DrawFrameCaptionButton;
  void RefreshMetrics() override;
  // The caption colour with a one-pixel line of the caption border below.
  void DrawCaptionBackground(CDC* pDC, CRect rc, CWnd* pSite, BOOL bActive) override;
  // A black shadow of 5 pixels, corner 3, half opaque.
  CKTPFrameShadow* CreateFrameShadow(CWnd* pSite) override;
  LPCWSTR GetStyleResourceName() override { return L"XAML_STYLE"; }

  // The colour set a caption button is drawn with (bBackstage: the ribbon
  // shows its backstage view).
  const CKTPColorSetCaptionButton& GetCaptionButtonColorSet(int nId, BOOL bSelected, BOOL bPressed, BOOL bActive,
                                                            BOOL bBackstage) const;

  CKTPPaintManagerColor m_clrCaptionBorder;
  CKTPColorSetCaptionButton m_csCloseActive;
  CKTPColorSetCaptionButton m_csCloseInactive;
  CKTPColorSetCaptionButton m_csCloseHot;
  CKTPColorSetCaptionButton m_csClosePressed;
  CKTPColorSetCaptionButton m_csBackstageCloseActive;
  CKTPColorSetCaptionButton m_csBackstageCloseInactive;
  CKTPColorSetCaptionButton m_csBackstageInactive;
  CKTPColorSetCaptionButton m_csBackstageActive;
  CKTPColorSetCaptionButton m_csBackstageHot;
  CKTPColorSetCaptionButton m_csBackstagePressed;
};
