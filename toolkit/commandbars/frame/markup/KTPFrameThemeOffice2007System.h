#pragma once
// CKTPFrameThemeOffice2007System: the default looks' frame, drawn from 24
// markup parts read from the "STYLE" archive "KTP_IDR_OFFICE2007SYSTEM_STYLE"
// of the toolkit's resource module: the caption background and six border
// parts per activation state, the caption buttons' hot and pressed faces and
// their glyphs at 9 and 11 pixels. Borders are 4 pixels a side (the
// system's when the window is maximised or its frame composited), the
// window loses its bottom corners when they are rounded.
//
// A module without that archive (the programs carry none) leaves every part
// empty: the frame then draws its caption and borders in the system's
// caption colour and its caption buttons as the system's, with its icon and
// caption text, so that nothing of an earlier paint stays. The parts are
// the process's: read once, in a markup context of their own, and shared by
// every theme object, the first of which reads them; they stay loaded after
// the last theme object goes, until the toolkit shuts down.
// ReloadParts(TRUE) reads the archive again, for every theme object. The
// parts name system colours, which a parse fixes: the parts remember the
// system colours they were read in and are read again from the module's
// archive, for every theme object, when those changed by the next paint or
// metrics refresh (high contrast switched, another colour scheme; compared
// through KTPFrameSystemColor, as every markup frame's are). Owned
// by its command-bar paint manager. UI thread only.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/commandbars/frame/markup/KTPFrameSystemColors.h"
#include "toolkit/commandbars/frame/markup/KTPRibbonMarkupFrameTheme.h"

class CKTPOffice2007SystemFrameParts;

class CKTPFrameThemeOffice2007System : public CKTPRibbonMarkupFrameTheme {
 public:
  // The parts in member order: caption active and inactive, then per
  // border (left, left caption, top, right, right caption, bottom) active
  // and inactive, the hot and pressed button faces, and the glyphs
  // (minimise, maximise, restore, close) at 9 and 11.
  enum Part {
    PartCaptionActive,
    PartCaptionInactive,
    PartBorderLeftActive,
    PartBorderLeftInactive,
    PartBorderLeftCaptionActive,
    PartBorderLeftCaptionInactive,
    PartBorderTopActive,
    PartBorderTopInactive,
    PartBorderRightActive,
    PartBorderRightInactive,
    PartBorderRightCaptionActive,
    PartBorderRightCaptionInactive,
    PartBorderBottomActive,
    PartBorderBottomInactive,
    PartCaptionButtonSelected,
    PartCaptionButtonPressed,
    PartGlyphMinimize9,
    PartGlyphMinimize11,
    PartGlyphMaximize9,
    PartGlyphMaximize11,
    PartGlyphRestore9,
    PartGlyphRestore11,
    PartGlyphClose9,
    PartGlyphClose11,
    PartCount
  };
  // The archive entry of each part.
  static LPCWSTR GetPartEntryName(int nPart);
  // The name of the style resource.
  static constexpr LPCWSTR kStyleName = L"KTP_IDR_OFFICE2007SYSTEM_STYLE";

  explicit CKTPFrameThemeOffice2007System(CKTPPaintManager* pPaintManager);
  ~CKTPFrameThemeOffice2007System() override;

  CRect CalcFrameBorder(CKTPCommandBarsFrameHook* pHook) override;
  // The parts read again first when the system colours changed since.
  void DrawFrame(CDC* pDC, CKTPCommandBarsFrameHook* pHook) override;
  // None for a maximised window; else the window less its bottom four rows,
  // which come back whole or, with rounded bottom corners or a frame status
  // bar, cut in 1, 2 and 4 pixels.
  HRGN CalcFrameRegion(CKTPCommandBarsFrameHook* pHook, CSize sz) override;
  // The pressed or else the hot face over the button, then the glyph of the
  // id (9 below 21 pixels wide, else 11) centred at its measured size;
  // without a glyph part the system's caption button in its state.
  void DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed, BOOL bActive,
                              CKTPRibbonBar* pRibbonBar) override;
  void DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed, BOOL bActive) override;
  // The base metrics, the parts read again when the system colours changed,
  // then no flat frame, the system caption height, the
  // system's caption text colours (standard values) and the paint
  // manager's regular font as the caption font.
  void RefreshMetrics() override;
  // The caption part of the state; without it, the system's caption colour.
  void DrawCaptionBackground(CDC* pDC, CRect rc, CWnd* pSite, BOOL bActive) override;

  CKTPMarkupThemePart* GetFramePart(int nPart, BOOL bActive) override;
  // Reads the style module's archive into the process's parts unless that
  // was done (or found missing) already (bForce: in any case).
  void ReloadParts(BOOL bForce) override;
  // Reads the 24 parts from the open archive into the process's parts
  // (pContext: NULL for theirs), unless this theme's parts are loaded.
  void LoadParts(HZIP hZip, CKTPMarkupContext* pContext) override;

  CKTPMarkupThemePart* GetPart(int nPart) const;
  // Reads the process's parts again when the system colours changed since
  // they were read from the module's archive.
  void FollowSystemColors();
  // How often the process's parts were read (tests).
  int GetParseCount() const;
  // The markup context the parts live in (the process's parts' own).
  CKTPMarkupContext* GetMarkupContext() const;
  // The glyph part of a button id at a button width; NULL for other ids.
  CKTPMarkupThemePart* GetGlyphPart(int nId, int nButtonWidth) const;

 private:
  // The process's parts, one reference held.
  CKTPOffice2007SystemFrameParts* m_pShared = nullptr;
};
