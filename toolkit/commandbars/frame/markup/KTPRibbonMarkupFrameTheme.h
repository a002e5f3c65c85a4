#pragma once
// CKTPRibbonMarkupFrameTheme: the frame painter of the looks whose frame is
// drawn from markup parts rather than bitmaps. It paints with its parts only
// when the loaded theme resources say they suit the active look (the "Theme"
// "Compatibility" value against the paint manager's theme id), renders six
// border parts per activation state around the client area with the
// caption clipped out, and draws the caption (background, icon, buttons,
// text) through one off-screen buffer. Without such resources it draws the
// frame as the system would, in the system's caption colours. Which parts exist, where they come
// from and how caption buttons look is the derived themes' business.
//
// Owned by its command-bar paint manager, like every frame painter. UI
// thread only.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/commandbars/frame/KTPFramePaintManager.h"
#include "toolkit/common/zip/KTPZip.h"

class CKTPMarkupContext;
class CKTPMarkupThemePart;

class CKTPRibbonMarkupFrameTheme : public CKTPFramePaintManager {
  DECLARE_DYNAMIC(CKTPRibbonMarkupFrameTheme)
 public:
  // The border parts, each asked for the active or the inactive state.
  enum FramePart {
    FramePartTop = 0,
    FramePartLeft = 1,
    FramePartLeftCaption = 2,
    FramePartRight = 3,
    FramePartRightCaption = 4,
    FramePartBottom = 5,
  };

  explicit CKTPRibbonMarkupFrameTheme(CKTPPaintManager* pPaintManager);

  // The system's frame when the theme resources do not suit the look; else
  // the borders (the caption clipped out) and the buffered caption.
  void DrawFrame(CDC* pDC, CKTPCommandBarsFrameHook* pHook) override;

  // --- Operations of this family, after the frame painter's. ---
  // Renders the border parts in the order top, left caption, left, right
  // caption, right, bottom (an inactive frame whose shadow window is the
  // active window draws active).
  virtual void DrawFrameBorders(CDC* pDC, CKTPCommandBarsFrameHook* pHook);
  // The part of a border in a state; NULL draws nothing there.
  virtual CKTPMarkupThemePart* GetFramePart(int nPart, BOOL bActive) = 0;
  // Draws a border rectangle whose part is missing or empty (no archive, or
  // no entry for it in the archive): by default the system's caption colour
  // of the state, so that no earlier picture stays there.
  virtual void DrawMissingFramePart(CDC* pDC, int nPart, const CRect& rc, BOOL bActive);
  // Loads the theme's style archive and its parts; with bForce the parts
  // are read again even when loaded.
  virtual void ReloadParts(BOOL bForce) = 0;
  // Reads every part from the open archive once (returns at once when the
  // parts are loaded) and marks them loaded.
  virtual void LoadParts(HZIP hZip, CKTPMarkupContext* pContext) = 0;

  BOOL ArePartsLoaded() const { return m_bPartsLoaded; }

  // Whether a frame of the look with that theme id is painted with theme
  // resources whose "Compatibility" is lpszCompatibility.
  static BOOL IsCompatible(int nThemeId, LPCWSTR lpszCompatibility);
  // The rectangle a border part is rendered into (window coordinates),
  // from the window and client rectangles (client in window coordinates)
  // and the height of the side parts beside the caption.
  static CRect GetFramePartRect(int nPart, const CRect& rcWindow, const CRect& rcClient, int nCaptionSide);

 protected:
  // When the theme resources do not suit the look, draws the whole frame
  // as the system would (borders and caption in the system's caption
  // colours, icon, text and the system's caption buttons) and answers TRUE:
  // with nothing drawn, a switch into the look would leave the last look's
  // frame on screen.
  BOOL DrawFrameWithoutStyle(CDC* pDC, CKTPCommandBarsFrameHook* pHook);
  // The system's caption button for a command (SC_CLOSE, SC_MINIMIZE,
  // SC_MAXIMIZE, SC_RESTORE) in a button rectangle.
  static void DrawSystemCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed);

  BOOL m_bPartsLoaded = FALSE;
};
