#pragma once
// CKTPPaintManager: the base of every command-bar look. Bars and controls
// never draw or measure on their own: every step is one of the operations
// below, given a DC, the bar or control and a draw flag (FALSE measures only,
// draws nothing, and answers the size the element needs).
//
// One paint manager is current for the process (KTPPaintManager()); it is
// shared by reference count. SetTheme creates a new one from a theme id and
// moves every reference held on the old one onto it, so holders keep a valid
// pointer; bars that observe the old one hear OnPaintManagerDestroyed and
// fetch the current one again. All drawing, font, colour and theme changes
// happen on the user-interface thread.
//
// The order of the virtual operations is part of the contract: a look
// derives from this class, overrides what it draws differently and appends
// its own operations after these.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/core/KTPCmdTarget.h"
#include "toolkit/common/core/KTPObservable.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/drawing/KTPGdiObject.h"

class CKTPCommandBar;
class CKTPCommandBars;
class CKTPCommandBarKeyboardTip;
class CKTPControl;
class CKTPControlComboBox;
class CKTPControlEdit;
class CKTPControlGalleryPaintManager;
class CKTPDockBar;
class CKTPFramePaintManager;
class CKTPImageManagerIcon;
class CKTPMessageBarPaintManager;
class CKTPPaintManager;
class CKTPPopupBar;
class CKTPProgressPaintManager;
class CKTPRibbonPaintManager;
class CKTPScrollBarPaintManager;
class CKTPShadowManager;
class CKTPSliderPaintManager;
class CKTPStatusBarPaintManager;
class CKTPWinThemeWrapper;

// Told when a paint manager is destroyed (also when SetTheme replaces it).
class IKTPPaintManagerEvents {
 public:
  virtual ~IKTPPaintManagerEvents() = default;
  virtual void OnPaintManagerDestroyed(CKTPPaintManager* /*pPaintManager*/) {}
};

// A font the paint manager makes from system settings (standard) or one the
// application set (not standard): a user font is never replaced.
class CKTPPaintManagerFont : public CFont {
 public:
  CKTPPaintManagerFont() = default;
  // TRUE without change for a null LOGFONT or a user font; otherwise the
  // font is made anew from the LOGFONT and the attach result answered.
  BOOL SetStandardFont(const LOGFONTW* pLogFont);
  void SetCustomFont(const LOGFONTW* pLogFont);
  BOOL IsStandardFont() const { return m_bStandardFont; }
  void SetStandard(BOOL bStandard) { m_bStandardFont = bStandard; }

 private:
  BOOL m_bStandardFont = TRUE;
};

// The size of the colour table: entry 0 is black, 1..29 the system colours
// of that index, 30..62 the toolkit's derived colours.
constexpr int KTP_PAINTMANAGER_COLORS = 63;

// The observer list takes its owner's lock (CKTPSynchronized) while it
// changes.
class CKTPPaintManager : public CKTPCmdTarget,
                         public CKTPSynchronized,
                         public CKTPObservable<CKTPPaintManager, IKTPPaintManagerEvents> {
  DECLARE_DYNAMIC(CKTPPaintManager)
 public:
  CKTPPaintManager();
  ~CKTPPaintManager() override;

  // --- The process-wide current paint manager and the theme factory. ---
  // Creates the look for nTheme (ids without a look of their own give the
  // default look) and makes it current; see KTPPaintManagerFactory.h.
  static void SetTheme(int nTheme);
  static CKTPPaintManager* CreateTheme(int nTheme);

  // --- Colours. ---
  // Entry nIndex (0..62) of the colour table; any other value comes back as
  // a COLORREF unchanged (tested unsigned: -1 gives 0xFFFFFFFF).
  COLORREF GetIndexedColor(int nIndex) const;
  void SetStandardColors(int nCount, const int* pIndices, const COLORREF* pColors);
  CKTPPaintManagerColor& GetColorTableEntry(int nIndex) { return m_clrTable[nIndex]; }
  // The four image-style flags, consecutive (the ribbon painter writes them).
  BOOL* GetImageStyleFlags() { return m_bImageStyleFlags; }
  int GetCurrentSystemTheme() const;
  void SetSystemThemeSetting(int nSetting) { m_nSystemTheme = nSetting; }

  // --- Fonts. ---
  void SetCommonFont(LOGFONTW* pLogFont, BOOL bUseStandardFont = FALSE);
  CFont* GetRegularFont() { return m_fontRegular; }
  CFont* GetRegularBoldFont() { return m_fontRegularBold; }
  CFont* GetVerticalFont() { return m_fontVert; }
  CFont* GetVerticalBoldFont() { return m_fontVertBold; }
  CKTPPaintManagerFont* GetCaptionFont() { return &m_fontCaption; }
  CKTPPaintManagerFont* GetIconFont() { return &m_fontIcon; }
  CKTPPaintManagerFont* GetIconBoldFont() { return &m_fontIconBold; }
  CKTPPaintManagerFont* GetStatusFont() { return &m_fontStatus; }
  // The "STATUS" visual style, open after RefreshMetrics while the status
  // theme flag is set (the status-bar painter draws through it).
  CKTPWinThemeWrapper* GetStatusBarTheme() const { return m_pThemeStatus; }

  // UpdateFonts on the given non-client metrics instead of the system's.
  void UpdateFontsFrom(const NONCLIENTMETRICSW& ncm);

  int GetThemeId() const { return m_nThemeId; }
  void SetThemeId(int nThemeId) { m_nThemeId = nThemeId; }

  // --- Drawing helpers the looks share (defined with the drawing they serve). ---
  // Tool-bar controls and captions (KTPPaintManagerToolBar.cpp).
  CSize DrawControl(CDC* pDC, CKTPControl* pControl, BOOL bDraw = TRUE);
  CSize DrawControlCaption(CDC* pDC, CKTPControl* pControl, CRect rc, BOOL bDraw, BOOL bVertical, BOOL bCentre,
                           BOOL bGlyph);
  void DrawCaptionText(CDC* pDC, CKTPControl* pControl, const CString& strCaption, const CString& strStripped,
                       CRect rc, BOOL bVertical, BOOL bCentre);
  CSize DrawTwoLineCaption(CDC* pDC, CKTPControl* pControl, CRect rc, BOOL bDraw, BOOL bVertical, BOOL bGlyph);
  void SplitCaption(const CString& strCaption, CString& strLine1, CString& strLine2);
  void DrawTextComposited(CDC* pDC, const CString& strText, CRect rc, UINT nFormat, BOOL bComposited);
  static void StripMnemonics(CString& strText);
  CSize AdjustIconSize(CKTPImageManagerIcon* pImage, int cx, int cy, CKTPControl* pControl, int cxBox, int cyBox);
  CSize AdjustIconSizeWithMargins(CKTPImageManagerIcon* pImage, int cx, int cy, int nDpiOwner, int cxBox, int cyBox,
                                  int mx, int my);
  CSize FitImageSize(CKTPImageManagerIcon* pImage, int cxMax, int cyMax);
  CSize GetAutoIconSize(BOOL bLarge);
  CSize GetControlCustomSize(CKTPControl* pControl, int cx, int cy, BOOL bVertical);
  int GetMinimumControlHeight();
  BOOL IsApplicationFlag2Set();
  static int GetControlDpi(CKTPCommandBar* pBar);
  static int GetBarDpi(CKTPCommandBars* pCommandBars);

  // Popup bar controls (KTPPaintManagerPopup.cpp).
  CSize GetPopupControlIconSize(CKTPControl* pControl);

  // Edit, combo and check controls (KTPPaintManagerFields.cpp).
  void DrawCheckSymbol(CDC* pDC, CRect rc, COLORREF clr, BOOL bRightToLeft);

  // Drawing primitives in colour-table colours (KTPPaintManagerPrimitives.cpp).
  static int GetPopupGlyphSymbol(int nBarPosition, BOOL bVertical);
  void Draw3dRectIndexed(CDC* pDC, CRect rc, int nTopLeft, int nBottomRight);
  static void DrawFrameRect(CDC* pDC, CRect rc, int nWidth, COLORREF clrOuter, COLORREF clrInner);
  void GradientFill(CDC* pDC, CRect rc, COLORREF clrFrom, COLORREF clrTo, BOOL bHorz, CRect rcClip);
  static void HorizontalLine(CDC* pDC, int x0, int y, int x1, COLORREF clr);
  static void VerticalLine(CDC* pDC, int x, int y0, int y1, COLORREF clr);
  void DrawLineIndexed(CDC* pDC, int x0, int y0, int x1, int y1, int nIndex);
  static void DrawLine(CDC* pDC, int x0, int y0, int x1, int y1, COLORREF clr);
  static void DrawLine(CDC* pDC, int x0, int y0, int x1, int y1);
  void DrawRectangleIndexed(CDC* pDC, CRect rc, int nFrame, int nFill);
  static void DrawRectangleColor(CDC* pDC, CRect rc, COLORREF clrFrame, COLORREF clrFill);
  void DrawRoundRect(CDC* pDC, CRect rc, COLORREF clrPen, COLORREF clrBrush);
  static void DrawTriangleStatic(CDC* pDC, CPoint pt0, CPoint pt1, CPoint pt2, COLORREF clr);
  static void DrawAntialiasedCircle(CDC* pDC, int left, int top, int right, int bottom, COLORREF clrRim,
                                    COLORREF clrFill);
  static void FillSolidRectOpaque(CDC* pDC, const CRect* pRect, COLORREF clr);
  // Symbol nSymbol of the toolkit's vector glyphs in rc.
  static void DrawSymbol(CDC* pDC, int nSymbol, CRect rc, COLORREF clr);

  // Popup animation and alpha blending (KTPPaintManagerAnimation.cpp).
  // Sets the alpha byte of every pixel of rc to 0xFF (a DC with a 32-bit DIB selected).
  static void FillCompositeAlpha(CDC* pDC, CRect rc);

  // The look's icon-drawing switches, the first three of which a ribbon
  // painter may set (see m_bImageStyleFlags).
  BOOL* GetIconDrawingSwitches() { return m_bImageStyleFlags; }
  // The drop shadows of this look's popups (toolkit/commandbars/shadow).
  CKTPShadowManager* GetShadowManager() const { return m_pShadowManager; }

  // --- The virtual operations, in table order. ---
  virtual void SetResourceStyle(HMODULE hModule, LPCWSTR lpszIniName);
  virtual CSize DrawPopupBarControl(CDC* pDC, CKTPControl* pControl, BOOL bDraw);
  virtual CSize DrawToolBarControl(CDC* pDC, CKTPControl* pControl, BOOL bDraw);
  virtual void DrawSplitButtonBackground(CDC* pDC, CKTPControl* pControl, CRect rc) = 0;
  virtual CSize DrawComboBoxControl(CDC* pDC, CKTPControlComboBox* pControl, BOOL bDraw);
  virtual COLORREF GetEditBackgroundColor(CKTPControl* pControl);
  virtual CSize DrawEditControl(CDC* pDC, CKTPControlEdit* pControl, BOOL bDraw);
  // The edit's buddy button, when it has one: the state face and its icon
  // (hot when selected, dimmed when disabled), as the looks draw it.
  void DrawEditBuddyButton(CDC* pDC, CKTPControlEdit* pControl, int nSelected, int nPressed, BOOL bEnabled);
  virtual CSize DrawControlAsListItem(CDC* pDC, CKTPControl* pControl, CRect rc, BOOL bSelected, BOOL bDraw,
                                      CKTPCommandBars* pCommandBars) = 0;
  virtual void DrawBarFrame(CDC* pDC, CKTPCommandBar* pBar) = 0;
  virtual void DrawControlBackground(CDC* pDC, CKTPControl* pControl);
  virtual COLORREF GetControlTextColor(CKTPControl* pControl);
  virtual COLORREF GetControlBackgroundOverride(CKTPControl* pControl);
  virtual COLORREF GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
                                     int nBarType, int nBarPosition) = 0;
  virtual BOOL DrawControlBackgroundOverride(CDC* pDC, CKTPControl* pControl);
  virtual void DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                   BOOL bPopuped, int nBarType, int nBarPosition) = 0;
  virtual void DrawStateBackgroundInPopup(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, BOOL bPressed,
                                          BOOL bChecked, int nBarType);
  virtual CSize DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw);
  virtual CSize DrawBarSeparator(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pControl, BOOL bDraw) = 0;
  virtual void DrawSeparatorBetweenControls(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pPrev,
                                            CKTPControl* pControl, BOOL bDraw);
  virtual void AdjustPopupExcludeRect(CRect& rc, CKTPControl* pControl, BOOL bVertical) = 0;
  virtual void FillBarBackground(CDC* pDC, CKTPCommandBar* pBar);
  virtual void FillWorkspaceRect(CDC* pDC, CRect rc);
  virtual void RefreshMetrics();
  virtual void DrawSplitArrow(CDC* pDC, CKTPControl* pControl, COLORREF clr, BOOL bDown);
  virtual void DrawTriangle(CDC* pDC, CPoint pt0, CPoint pt1, CPoint pt2, COLORREF clr);
  virtual void DrawChevronGlyph(CDC* pDC, CKTPControl* pControl, COLORREF clr, BOOL bHorizontal);
  virtual CSize DrawSpecialButton(CDC* pDC, int nKind, CKTPControl* pControl, CKTPCommandBar* pBar, BOOL bDraw,
                                  void* pParam);
  virtual CRect GetBarBorderMargins(CKTPCommandBar* pBar);
  virtual CSize DrawTearOffHandle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw) = 0;
  virtual void DrawResizeGripper(CDC* pDC, CRect rc, int nKind) = 0;
  virtual void DrawControlImage(CDC* pDC, CPoint pt, CSize sz, CKTPImageManagerIcon* pImage, BOOL bSelected,
                                BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped, BOOL bToolBarImage) = 0;
  virtual CSize DrawDialogBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) = 0;
  virtual CRect GetSplitButtonCommandRect(CKTPControl* pControl);
  virtual void OnBeforePopupBarShown(CKTPPopupBar* pPopupBar);
  virtual CSize DrawCheckBoxControlMark(CDC* pDC, CKTPControl* pControl, CRect rc, BOOL bDraw);
  virtual CSize DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, int nChecked,
                                 BOOL bEnabled);
  virtual CSize DrawRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, int nChecked,
                                    BOOL bEnabled);
  virtual void FillPopupIconStrip(CDC* pDC, int x, int y, int cx, int cy, BOOL bHiddenItems);
  virtual int GetThemeStyleValue() = 0;
  virtual BOOL IsModernUIStyle();
  virtual CFont* GetControlFont(CKTPControl* pControl);
  virtual CFont* GetBarFont(CKTPCommandBar* pBar);
  virtual int GetTextOrientation(CKTPControl* pControl);
  virtual void UpdateFonts();
  virtual void UpdateColors();
  virtual CSize GetBarGripperSize(CKTPCommandBar* pBar);
  virtual void DrawCheckGlyph(CDC* pDC, CRect rc, BOOL bEnabled, COLORREF clr);
  virtual void DrawRadioGlyph(CDC* pDC, CRect rc, BOOL bEnabled, COLORREF clr);
  virtual void DrawDropDownArrowGlyph(CDC* pDC, CRect rc, COLORREF clr);
  virtual void DrawMDIButtonGlyph(CDC* pDC, CKTPControl* pControl);
  virtual void DrawPopupGlyph(CDC* pDC, CKTPControl* pControl, CPoint ptCenter, BOOL bSelected, BOOL bPopuped,
                              BOOL bEnabled, BOOL bVertical);
  virtual int Animate(CDC* pDest, CDC* pSrc, CRect rc, int nAnimation);
  virtual void AnimateMenuExpand(CKTPCommandBar* pBar, CDC* pDest, CDC* pSrc, BOOL bExpandDown);
  // The size of a button's caption beside (or, on vertical bars, below) its
  // image cell szCell, drawing the caption when bDraw; bGlyph adds the
  // drop-down glyph after the caption.
  virtual CSize GetButtonSizeWithCaption(CDC* pDC, CKTPControl* pControl, CRect rc, BOOL bDraw, BOOL bGlyph,
                                         CSize szCell, BOOL bHasImage);
  virtual void AdjustCaptionForRTL(CString& strCaption);
  virtual int GetPopupIconStripWidth(CKTPCommandBar* pBar);
  virtual CKTPControlGalleryPaintManager* GetGalleryPaintManager();
  virtual CKTPScrollBarPaintManager* GetScrollBarPaintManager();
  virtual CKTPSliderPaintManager* GetSliderPaintManager();
  virtual CKTPProgressPaintManager* GetProgressPaintManager();
  virtual CKTPFramePaintManager* GetFramePaintManager();
  virtual CKTPStatusBarPaintManager* GetStatusBarPaintManager();
  virtual CKTPRibbonPaintManager* GetRibbonPaintManager();
  virtual CKTPMessageBarPaintManager* GetMessageBarPaintManager();
  virtual void DrawKeyboardTip(CDC* pDC, CKTPCommandBarKeyboardTip* pTip, BOOL bPrepare);
  virtual int GetSplitDropDownHeight();
  virtual int GetBaseControlHeight();
  virtual int GetPopupItemHeight();
  virtual int GetFontHeight();
  virtual void SetFontHeight(int nHeight);
  virtual int GetEditControlHeight();
  virtual BOOL GetPopupCornerEllipse(CSize* pSize);
  virtual BOOL IsFlatBar(CKTPCommandBar* pBar);
  virtual CSize GetPopupIconCellSize(CKTPCommandBar* pBar);
  virtual int DrawControlText(CDC* pDC, const CString& strText, CRect rc, UINT nFormat, BOOL bDraw, BOOL bSelected,
                              BOOL bEnabled);
  // Fills a dock bar's client area (the room around its docked bars): the
  // colour of the bars' face here; looks with a dock gradient paint theirs.
  virtual void FillDockBar(CDC* pDC, CKTPDockBar* pDockBar);
  // The height of a line of text in the regular font, measured when the
  // fonts were made (0 before).
  virtual int GetTextHeight();
  // The height of a row of tabs (the ribbon's): the text height and 4
  // scaled pixels.
  virtual int GetTabsHeight();
  // Whether bar faces follow the frame's activity (the frame hook then
  // repaints the bars and dock bars when its frame is activated or
  // deactivated); FALSE here.
  virtual BOOL IsBarFaceByFrameActivity() { return FALSE; }

  // --- Settings the looks and the bars read (public, as the looks set them). ---
  CKTPPaintManagerColor m_clrEditText;          // the three spare colours: edit text,
  CKTPPaintManagerColor m_clrEditTextGray;      // grey text
  CKTPPaintManagerColor m_clrEditTextHighlight; // and highlighted text
  COLORREF m_clrInfoText = 0;
  CRect m_rcMessageBarMargin{0, 0, 0, 0};
  CKTPPaintManagerColorGradient m_grcSeparator;
  CKTPPaintManagerColor m_clrFloatingCaptionBack;
  CKTPPaintManagerColor m_clrFloatingCaptionText;
  BOOL m_bThickCheckMark = FALSE;
  BOOL m_bShowShadow = TRUE;
  BOOL m_bUseStatusBarTheme = FALSE;
  BOOL m_bThemedCheckBox = FALSE;
  BOOL m_bClearTypeTextQuality = FALSE;
  BOOL m_bFlatToolBar = FALSE;
  BOOL m_bFlatMenuBar = FALSE;
  int m_nEditLabelGap = 0;
  BOOL m_bSelectImageInPopupBar = FALSE;  // frame the icon of a selected or checked popup item
  BOOL m_bMirrorVectorImages = FALSE;
  BOOL m_bWideCaptionSpacing = FALSE;
  BOOL m_bOffsetPopupLabelText = TRUE;
  BOOL m_bSplitTwoLineCaptions = TRUE;
  int m_nSplitButtonDropDownWidth = 0;
  int m_nSplitButtonDropDownHeight = 0;
  int m_nSplitButtonPopupWidth = 0;
  BOOL m_bAutoResizeIcons = FALSE;
  BOOL m_bUsePreferredFace = FALSE;
  CString m_strPreferredFace;
  int m_nPopupItemHeight = 0;
  int m_nTextHeight = 0;
  BOOL m_bOverridePopupControlFont = FALSE;
  CFont* m_pPopupControlFont = nullptr;
  int m_nBaseControlHeight = 0;
  int m_nCustomFontHeight = 0;
  BOOL m_bUseStandardFont = TRUE;
  BOOL m_bEmbossedDisabledText = TRUE;
  int m_nAnimationSteps = 10;
  int m_nAnimationTime = 100;
  // Cross-fade every bar's changes, whatever the bar's own animation switch says.
  BOOL m_bEnableAnimation = FALSE;
  int m_nShowKeyboardCues = -1;
  // SetLayeredWindowAttributes from the system's user32, or null.
  using PFNSETLAYEREDWINDOWATTRIBUTES = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
  PFNSETLAYEREDWINDOWATTRIBUTES m_pfnSetLayeredWindowAttributes = nullptr;

  // The bar's client rectangle: its window's, or for a bar drawn without a
  // window of its own the box around its rows and borders.
  static CRect GetBarClientRect(CKTPCommandBar* pBar);

 protected:

  // The frame painter the base GetFramePaintManager makes on its first
  // call (owned from then on); looks with a frame of their own override
  // GetFramePaintManager instead.
  CKTPFramePaintManager* CreateFramePaintManager();

  // Part painters: owned; null until their looks exist.
  CKTPFramePaintManager* m_pFramePaintManager = nullptr;
  CKTPStatusBarPaintManager* m_pStatusBarPaintManager = nullptr;
  CKTPRibbonPaintManager* m_pRibbonPaintManager = nullptr;
  CKTPControlGalleryPaintManager* m_pGalleryPaintManager = nullptr;
  CKTPProgressPaintManager* m_pProgressPaintManager = nullptr;
  CKTPSliderPaintManager* m_pSliderPaintManager = nullptr;
  CKTPScrollBarPaintManager* m_pScrollBarPaintManager = nullptr;
  CKTPMessageBarPaintManager* m_pMessageBarPaintManager = nullptr;
  CKTPShadowManager* m_pShadowManager = nullptr;

  CKTPPaintManagerFont m_fontCaption;
  CKTPPaintManagerFont m_fontIcon;
  CKTPPaintManagerFont m_fontIconBold;
  CKTPPaintManagerFont m_fontStatus;
  CKTPFont m_fontRegular;
  CKTPFont m_fontRegularBold;
  CKTPFont m_fontVert;
  CKTPFont m_fontVertBold;

  CKTPWinThemeWrapper* m_pThemeStatus = nullptr;  // "STATUS"
  CKTPWinThemeWrapper* m_pThemeButton = nullptr;  // "BUTTON", for themed check and radio marks

  int m_nThemeId = 0;
  // In order: read by the Office XP look only; no embossed disabled images;
  // hot-image shadow; generated disabled images.
  BOOL m_bImageStyleFlags[4] = {FALSE, FALSE, FALSE, FALSE};
  CKTPPaintManagerColor m_clrTable[KTP_PAINTMANAGER_COLORS];
  int m_nSystemTheme = 7;

  // Mixes two 32-bit images of cx by cy pixels into pDest (KTPPaintManagerAnimation.cpp).
  void AlphaBlendU(BYTE* pDest, BYTE* pSrc1, int cx, int cy, BYTE* pSrc2, BYTE nAlpha);

 private:
  // The parts of DrawToolBarControl (KTPPaintManagerToolBar.cpp): the
  // button's box, the image, and one part per kind of control, each
  // measuring and, given a DC, drawing.
  struct CToolBarControlParts;
  void MeasureToolBarButton(CToolBarControlParts& c);
  void DrawToolBarControlImage(const CToolBarControlParts& c, CPoint pt);
  CSize DrawLargeToolBarButton(const CToolBarControlParts& c);
  CSize DrawToolBarControlCaptionBelow(const CToolBarControlParts& c);
  CSize DrawToolBarCheckMarkControl(const CToolBarControlParts& c);
  CSize DrawToolBarControlBeside(const CToolBarControlParts& c);
  // The text parts of DrawPopupBarControl (KTPPaintManagerPopup.cpp): the
  // caption's room narrowed for the shortcut or the submenu arrow, and the
  // row with or without its description.
  struct CPopupRowParts;
  void ReducePopupCaption(CPopupRowParts& c);
  CSize DrawPopupRowWithDescription(CPopupRowParts& c, const CString& strDescription);
  CSize DrawPopupRowCaption(CPopupRowParts& c);
};

// The current paint manager, made (theme 0) when there is none. No reference
// is added.
CKTPPaintManager* KTPPaintManager();
// As KTPPaintManager, with one reference added for the caller.
CKTPPaintManager* KTPPaintManagerAddRef();
// Drops one reference of the current paint manager; the last one destroys it
// and empties the slot. Nothing without a current paint manager.
void KTPPaintManagerRelease();

// Written by the theme factory: the frame hook asks the system about
// composition of frames only while it is TRUE.
extern BOOL g_bFrameDwmAllowed;
