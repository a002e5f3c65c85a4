#pragma once
// CKTPRibbonPaintManager: the one object through which every element of a
// ribbon is drawn (bar background, tab row, groups and their captions, the
// buttons of reduced groups, group popups, the quick-access toolbar, the
// system button and its menu, the context-tab headers and the window
// caption the ribbon takes over). This class is abstract: it holds the
// metrics and colours every ribbon painter shares, makes the tab paint
// manager of the ribbon's tab row and declares the drawing; the concrete
// painters (the bitmap themes', the markup themes') supply it.
//
// A painter belongs to one command-bar paint manager, its owner, which makes
// it on its first GetRibbonPaintManager, refreshes it at once and holds one
// reference until the owner itself goes; the owner always outlives it. The
// ribbon classes reach it only through their paint manager, and read the
// public metrics below directly. Lengths are pixels at the current DPI;
// colours -1 mean "not set". UI thread only; nothing is guarded.

#include <windows.h>

#include <functional>
#include <memory>

#include "platform/platform.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/core/KTPCmdTarget.h"

class CKTPCommandBar;
class CKTPControl;
class CKTPResourceImage;
class CKTPResourceImages;
class CKTPRibbonBar;
class CKTPRibbonGroup;
class CKTPRibbonTab;
class CKTPRibbonTabContextHeader;
class CKTPRibbonTabContextHeaders;
class CKTPTabPaintManager;
class CKTPWinThemeWrapper;

class CKTPRibbonPaintManager : public CKTPCmdTarget {
  DECLARE_DYNAMIC(CKTPRibbonPaintManager)

 public:
  // Stores the owner and makes the tab paint manager (refreshed); reads no
  // metrics: the owner calls RefreshMetrics next.
  explicit CKTPRibbonPaintManager(CKTPPaintManager* pPaintManager);
  // Gives back the tab paint manager.
  ~CKTPRibbonPaintManager() override;
  CKTPRibbonPaintManager(const CKTPRibbonPaintManager&) = delete;
  CKTPRibbonPaintManager& operator=(const CKTPRibbonPaintManager&) = delete;

  // --- The drawing, in table order. Every painter extends RefreshMetrics
  // (calling this one first) and supplies the abstract operations. ---
  // The group caption font and height, the tabs height, an empty file
  // button margin; then the tab paint manager's metrics and font.
  virtual void RefreshMetrics();
  // Background, caption strip, caption text and separator of a group.
  virtual void DrawGroup(CDC* pDC, CKTPRibbonGroup* pGroup) = 0;
  // A control of a group: the control draws itself.
  virtual void DrawGroupControl(CDC* pDC, CKTPRibbonGroup* pGroup, CKTPControl* pControl);
  // The band under the tab row in which a tab's groups stand.
  virtual void FillGroupsArea(CDC* pDC, CKTPRibbonTab* pTab, CRect rcGroups) = 0;
  // The button a reduced group shows as: drawn (bDraw) or measured.
  virtual CSize DrawGroupPopupButton(CDC* pDC, CKTPControl* pButton, BOOL bDraw) = 0;
  // Bar background, tab-row band, quick-access frame below the ribbon and
  // the edge lines of a minimised ribbon.
  virtual void FillRibbonBar(CDC* pDC, CKTPRibbonBar* pRibbonBar) = 0;
  // The option button in a group caption: drawn or measured.
  virtual CSize DrawGroupOptionButton(CDC* pDC, CKTPControl* pButton, BOOL bDraw) = 0;
  // The coloured headers above runs of context tabs, with their captions.
  virtual void DrawContextHeaders(CDC* pDC, CKTPRibbonBar* pRibbonBar, CKTPRibbonTabContextHeaders* pHeaders) = 0;
  // One tab in its state, with its separators.
  virtual void DrawRibbonTab(CDC* pDC, CKTPRibbonTab* pTab) = 0;
  // The band behind each run of context tabs.
  virtual void FillContextTabsBackground(CDC* pDC, CKTPRibbonBar* pRibbonBar, CRect rcTabs) = 0;
  // Background of the popup that shows a reduced group.
  virtual void FillGroupPopupToolBar(CDC* pDC, CKTPRibbonGroup* pGroup, CKTPCommandBar* pBar) = 0;
  // Caption strip of a ribbon whose frame no frame hook draws.
  virtual BOOL DrawRibbonCaptionBar(CDC* pDC, CKTPRibbonBar* pRibbonBar, BOOL bActive) = 0;
  // The frame caption the ribbon takes over.
  virtual void DrawRibbonFrameCaption(CDC* pDC, CKTPRibbonBar* pRibbonBar, BOOL bActive) = 0;
  virtual BOOL DrawQuickAccessCustomizeButton(CDC* pDC, CKTPControl* pButton) = 0;
  virtual BOOL DrawQuickAccessMoreButton(CDC* pDC, CKTPControl* pButton) = 0;
  // The system button, round in the caption or as a file tab.
  virtual void DrawSystemButton(CDC* pDC, CKTPControl* pButton, CRect rc) = 0;
  virtual void DrawGroupsScrollButton(CDC* pDC, CKTPControl* pButton, BOOL bLeft) = 0;
  // The bar's client rectangle in the ribbon face colour.
  virtual void FillPopupToolBar(CDC* pDC, CKTPCommandBar* pBar);
  // Nothing; no painter draws anything here.
  virtual void DrawPopupToolBarExtra(CDC* pDC, CKTPCommandBar* pBar);
  // The quick-access overflow popup's background and frame, over its whole
  // client area: the popup draws its controls over it afterwards.
  virtual void DrawPopupToolBarFrame(CDC* pDC, CKTPCommandBar* pBar) = 0;
  // The application menu's background and the band behind its recent files.
  virtual void FillSystemPopupBar(CDC* pDC, CKTPCommandBar* pBar) = 0;
  virtual CSize DrawSystemPopupBarButton(CDC* pDC, CKTPControl* pButton) = 0;
  // The joined background piece of a control of a grouped group; TRUE when
  // drawn (the command-bar look then draws no background of its own).
  virtual BOOL DrawControlGroupEntry(CDC* pDC, CKTPControl* pControl) = 0;
  // A reduced group in its popup: the popup's background, then the group
  // itself clipped to its rectangle.
  virtual void DrawGroupPopupToolBar(CDC* pDC, CKTPRibbonGroup* pGroup);
  // Height of the frame caption the ribbon occupies.
  virtual int GetCaptionHeight(CKTPRibbonBar* pRibbonBar) = 0;
  virtual CSize GetGroupOptionButtonSize() = 0;
  // A tab paint manager with the ribbon's tab appearance, colour set and
  // settings; the caller holds the one reference.
  virtual CKTPTabPaintManager* CreateTabPaintManager();

  // --- Shared operations. ---
  // Text on a composited caption: a glow through the visual style, plain
  // black text unthemed, plain white on a maximised window before Windows 7.
  void DrawDwmCaptionText(CDC* pDC, CRect rc, const CString& strText, CWnd* pSite, BOOL bActive);
  // The window icon in the rectangle: through a magenta-keyed bitmap on a
  // composited ribbon when the icon has no alpha of its own (tested once
  // per icon), otherwise DrawIconEx.
  void DrawFrameIcon(CDC* pDC, CKTPRibbonBar* pRibbonBar, int nLeft, int nTop, int nRight, int nBottom, HICON hIcon);
  // The owner's control height, never below 18.
  int GetControlHeight() const;
  CKTPResourceImages* GetResourceImages() const;
  // The store's image of that name; null when it has none.
  CKTPResourceImage* LoadImage(LPCWSTR lpszName) const;
  // FALSE for a null bar, a bar that is not a ribbon bar and a ribbon
  // without composition; otherwise whether rc meets the ribbon's caption
  // (which reaches over the tab row on a flat frame).
  BOOL IsCompositedRect(CKTPCommandBar* pBar, const CRect& rc) const;

  CKTPPaintManager* GetPaintManager() const { return m_pPaintManager; }
  CKTPTabPaintManager* GetTabPaintManager() const { return m_pTabPaintManager; }
  CFont* GetGroupCaptionFont() { return &m_fontGroupCaption; }
  // The "WINDOW" visual style DrawDwmCaptionText draws through (a test may
  // route its calls, CKTPWinThemeWrapper::SetTableEntry).
  CKTPWinThemeWrapper* GetCaptionTheme() const { return m_pCaptionTheme.get(); }
  // The icon DrawFrameIcon tested last, and what it found.
  HICON GetCachedFrameIcon() const { return m_hCachedFrameIcon; }
  BOOL IsCachedFrameIconAlpha() const { return m_bCachedFrameIconAlpha; }

  // The word of a context colour in image and part names: "BLUE" (1) ...
  // "ORANGE" (7); empty for 0 and for any value outside 1..7, which draws as
  // an ordinary tab.
  static LPCWSTR GetContextColorName(int nContextColor);

 public:
  // Read and written directly by the ribbon classes and the painters.
  BOOL m_bHotTrackingGroups = TRUE;
  BOOL m_bFlatFrame = FALSE;
  CKTPPaintManagerFont m_fontGroupCaption;
  COLORREF m_clrRecentFileListEdgeShadow = static_cast<COLORREF>(-1);
  COLORREF m_clrRecentFileListEdgeHighLight = static_cast<COLORREF>(-1);
  int m_nTabsHeight = 0;
  int m_nGroupSpacing = 0;
  int m_nGroupCaptionHeight = 0;
  COLORREF m_clrRibbonFace = static_cast<COLORREF>(-1);
  COLORREF m_clrRibbonBorder = static_cast<COLORREF>(-1);
  COLORREF m_clrGroupCaptionText = static_cast<COLORREF>(-1);
  COLORREF m_clrRibbonInactiveFace = static_cast<COLORREF>(-1);
  COLORREF m_clrFileButtonText = static_cast<COLORREF>(-1);
  COLORREF m_clrMinimizedFrameEdgeHighLight = static_cast<COLORREF>(-1);
  COLORREF m_clrMinimizedFrameEdgeShadow = static_cast<COLORREF>(-1);
  CRect m_rcFileButtonMargin{0, 0, 0, 0};

 protected:
  // --- What the concrete painters draw alike. ---
  // Where a control of a grouped group stands in its run of joined
  // controls. A run starts at a control that begins a group or a row; it
  // ends before the next such control, and with the group's own controls:
  // what follows them in the bar (the group's option and popup buttons, the
  // next group) never joins it.
  enum ControlGroupEntryPiece {
    ControlGroupEntrySingle = 0,  // first and last of its run
    ControlGroupEntryLeft = 1,    // first
    ControlGroupEntryRight = 2,   // last
    ControlGroupEntryMiddle = 3,
  };
  static ControlGroupEntryPiece GetControlGroupEntryPiece(CKTPControl* pControl, CKTPRibbonGroup* pGroup);
  // The system button that opened the application menu pBar shows through
  // the menu where it meets the menu's client rectangle rcClient (drawn by
  // DrawSystemButton); nothing when another control opened the menu or the
  // ribbon shows no caption.
  void DrawSystemButtonThroughMenu(CDC* pDC, CKTPCommandBar* pBar, const CRect& rcClient);
  // The context headers in the tab row's font and text colour: for each,
  // drawBackground paints the header's band (answering FALSE ends the
  // headers drawn, that one included), then its caption is drawn over it,
  // its top moved down by the frame's top border less 2 pixels. On a
  // composited frame the caption glows, narrowed to its text (at most the
  // header less 10 pixels) and centred over the header. Nothing without a
  // DC, a ribbon bar or a header.
  void DrawContextHeaderCaptions(CDC* pDC, CKTPRibbonBar* pRibbonBar, CKTPRibbonTabContextHeaders* pHeaders,
                                 const std::function<BOOL(const CKTPRibbonTabContextHeader&)>& drawBackground);

  CKTPPaintManager* m_pPaintManager;
  CKTPTabPaintManager* m_pTabPaintManager = nullptr;
  HICON m_hCachedFrameIcon = nullptr;
  BOOL m_bCachedFrameIconAlpha = FALSE;
  std::unique_ptr<CKTPWinThemeWrapper> m_pCaptionTheme;
};
