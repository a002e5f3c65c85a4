#pragma once
// CKTPCommandBarsOffice2013Theme (theme 12): the flat look of white and
// light-grey surfaces, one-pixel borders and glyphs drawn as symbols. Every
// colour comes from the loaded style's INI (KTPIniColor) through the colour
// state sets of toolkit/themes/modern, each key with a built-in default, so
// a style recolours the whole look; without one the defaults draw it.
//
// The colour set of a bar type: popup bars (2) use the menu set, the
// ribbon (3) the ribbon set, menu bars, tool bars and any other type the
// tool-bar set. A control in the ribbon's quick-access row while that row
// sits in the frame's caption (a "caption control") takes the caption's
// colours instead.
//
// After every RefreshMetrics the look copies its colours into the paint
// manager's colour table (RefreshColorTable), so that inherited drawing that
// reads the table paints in this look's colours. It writes only standard
// values: a custom value the application set survives.
//
// The native Windows 10 and 11 looks and the later development looks derive
// from it; the sets and colours are public because the shared drawing of
// those looks (toolkit/themes/windows10) reads them directly. UI thread only.
#include "toolkit/themes/modern/KTPColorSetState.h"
#include "toolkit/themes/modern/KTPCommandBarsModernUITheme.h"

class CKTPCommandBars;

// A state's face: a fill and a one-pixel border (either -1 for none), or
// for the keyboard's focus on a disabled control a frame with the fill two
// pixels inside it.
struct KTPOffice2013StateFace {
  COLORREF clrFill = static_cast<COLORREF>(-1);
  COLORREF clrBorder = static_cast<COLORREF>(-1);
  BOOL bFocusFrame = FALSE;
  BOOL IsEmpty() const { return clrFill == static_cast<COLORREF>(-1) && clrBorder == static_cast<COLORREF>(-1); }
};

class CKTPCommandBarsOffice2013Theme : public CKTPCommandBarsModernUITheme {
  DECLARE_DYNAMIC(CKTPCommandBarsOffice2013Theme)
 public:
  CKTPCommandBarsOffice2013Theme();
  ~CKTPCommandBarsOffice2013Theme() override;

  void DrawSplitButtonBackground(CDC* pDC, CKTPControl* pControl, CRect rc) override;
  CSize DrawComboBoxControl(CDC* pDC, CKTPControlComboBox* pControl, BOOL bDraw) override;
  COLORREF GetEditBackgroundColor(CKTPControl* pControl) override;
  CSize DrawEditControl(CDC* pDC, CKTPControlEdit* pControl, BOOL bDraw) override;
  void DrawBarFrame(CDC* pDC, CKTPCommandBar* pBar) override;
  COLORREF GetControlTextColor(CKTPControl* pControl) override;
  COLORREF GetControlBackgroundOverride(CKTPControl* pControl) override;
  COLORREF GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
                             int nBarType, int nBarPosition) override;
  BOOL DrawControlBackgroundOverride(CDC* pDC, CKTPControl* pControl) override;
  void DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                           BOOL bPopuped, int nBarType, int nBarPosition) override;
  void DrawStateBackgroundInPopup(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, BOOL bPressed, BOOL bChecked,
                                  int nBarType) override;
  CSize DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) override;
  CSize DrawBarSeparator(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pControl, BOOL bDraw) override;
  void DrawSeparatorBetweenControls(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pPrev, CKTPControl* pControl,
                                    BOOL bDraw) override;
  void FillBarBackground(CDC* pDC, CKTPCommandBar* pBar) override;
  void FillWorkspaceRect(CDC* pDC, CRect rc) override;
  void RefreshMetrics() override;
  void DrawTriangle(CDC* pDC, CPoint pt0, CPoint pt1, CPoint pt2, COLORREF clr) override;
  void DrawChevronGlyph(CDC* pDC, CKTPControl* pControl, COLORREF clr, BOOL bHorizontal) override;
  CSize DrawCheckBoxControlMark(CDC* pDC, CKTPControl* pControl, CRect rc, BOOL bDraw) override;
  CSize DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, int nChecked,
                         BOOL bEnabled) override;
  CSize DrawRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, int nChecked,
                            BOOL bEnabled) override;
  void FillPopupIconStrip(CDC* pDC, int x, int y, int cx, int cy, BOOL bHiddenItems) override;
  int GetThemeStyleValue() override { return 12; }
  void DrawMDIButtonGlyph(CDC* pDC, CKTPControl* pControl) override;
  void DrawPopupGlyph(CDC* pDC, CKTPControl* pControl, CPoint ptCenter, BOOL bSelected, BOOL bPopuped,
                      BOOL bEnabled, BOOL bVertical) override;
  // The mark takes the highlight colour on a selected row: the row being
  // drawn (DrawPopupBarControl, DrawCheckBoxControlMark) tells which.
  void DrawCheckMarkInRect(CDC* pDC, CRect rc, BOOL bRadio, BOOL bEnabled) override;
  void DrawPopupArrow(CDC* pDC, CKTPControl* pControl) override;
  CSize DrawPopupBarControl(CDC* pDC, CKTPControl* pControl, BOOL bDraw) override;

  // The look's own ribbon painter, made on the first request (by
  // CreateRibbonPaintManager) and refreshed; the look holds one reference
  // until it goes.
  CKTPRibbonPaintManager* GetRibbonPaintManager() override;

  // --- The look's own operations, after the Modern UI look's. ---
  // Hands an option to the look's ribbon painter (made now when nothing has
  // asked for it yet) when it is the Office 2013 ribbon painter and a
  // command-bars object is given, redrawing the bars; FALSE otherwise.
  virtual BOOL SetRibbonOption(CKTPCommandBars* pCommandBars, int nValue);
  // Copies the look's colours into the colour table (the last step of
  // RefreshMetrics).
  virtual void RefreshColorTable();
  // The colour of arrows, marks and triangles on a control.
  virtual COLORREF GetControlGlyphColor(CKTPControl* pControl);
  // The dark or light line of a separator on the control's bar.
  virtual COLORREF GetSeparatorColor(CKTPControl* pControl, BOOL bDark);
  // A check box's mark, back and border colours in a state.
  virtual void GetCheckBoxColors(COLORREF& clrMark, COLORREF& clrBack, COLORREF& clrBorder, BOOL bSelected,
                                 BOOL bPressed, BOOL bEnabled);
  // Dots of 1 x 1 every 4 pixels from (x, y): down while y < nEnd, or
  // across while x <= nEnd.
  virtual void DrawDottedLine(CDC* pDC, int x, int y, int nEnd, COLORREF clr, BOOL bVertical);

  // --- What the derived looks' shared drawing reads. ---
  // The colour set of a bar type (types outside 0..3 take the tool-bar set).
  CKTPColorSetStateButton& GetButtonSet(int nBarType);
  // The face DrawStateBackground paints for a state. With bPushedWhenPopuped
  // a popped-up control off the menu bar takes the pushed colours (the
  // native looks' rule) instead of the checked ones.
  KTPOffice2013StateFace GetStateFace(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
                                      int nBarType, BOOL bPushedWhenPopuped);
  // The combo box as DrawComboBoxControl draws it; without bCaptionColors
  // a caption control keeps the combo-box set's colours.
  CSize DrawComboBoxField(CDC* pDC, CKTPControlComboBox* pControl, BOOL bDraw, BOOL bCaptionColors);
  // Paints a face: square, or rounded with a corner ellipse of szRound.
  void DrawStateFace(CDC* pDC, CRect rc, const KTPOffice2013StateFace& face, CSize szRound = CSize(0, 0));
  // Whether the control sits in the ribbon's quick-access row while that
  // row is shown in the caption.
  static BOOL IsCaptionControl(CKTPControl* pControl);
  // Whether the bar's command-bars object has a frame hook that reports its
  // frame active (no command bars or no hook: inactive).
  static BOOL IsFrameActive(CKTPCommandBar* pBar);
  static BOOL IsFrameActive(CKTPCommandBars* pCommandBars);
  // A fill and a one-pixel border (a border of -1 or equal to the fill is
  // not drawn; a fill of -1 is not drawn).
  static void FillAndFrame(CDC* pDC, CRect rc, COLORREF clrFill, COLORREF clrBorder);

  int m_nReserved = 0;  // never changed by this look
  // Whether the row whose check mark is being drawn is selected: set for
  // the time its row or check box is drawn, FALSE otherwise.
  BOOL m_bCheckMarkRowSelected = FALSE;
  // An open (popped-up) control off the menu bar has the pushed face (the
  // native looks) rather than the checked one; its text follows the face.
  BOOL m_bPopupedFacePushed = FALSE;
  CKTPColorSetStateMenu m_csMenu;
  CKTPColorSetStateMenuTitleBar m_csMenuTitleBar;
  CKTPColorSetStateRibbon m_csRibbon;
  CKTPColorSetStateToolbar m_csToolbar;
  CKTPColorSetStateCheckMark m_csCheckMark;
  CKTPColorSetStateComboBox m_csComboBox;
  CKTPColorSetStateCheckBox m_csCheckBox;

  CKTPPaintManagerColor m_clrBarBack;
  CKTPPaintManagerColor m_clrGlyph;
  CKTPPaintManagerColor m_clrGlyphHighlight;
  CKTPPaintManagerColor m_clrGlyphPushed;
  CKTPPaintManagerColor m_clrGlyphDisabled;
  CKTPPaintManagerColor m_clrMessageBarText;
  CKTPPaintManagerColor m_clrSpare[3];  // not read by this look
  CKTPPaintManagerColor m_clrCaptionButtonFill;
  CKTPPaintManagerColorGradient m_grcWorkspace;  // light at the top, dark at the bottom
  COLORREF m_clrActiveFont = RGB(38, 38, 38);
  COLORREF m_clrInactiveFont = RGB(38, 38, 38);
  COLORREF m_clrCaptionHotBack = RGB(255, 255, 255);
  COLORREF m_clrCaptionPressedBack = RGB(255, 255, 255);

 protected:
  // Tells DrawCheckMarkInRect whether the row drawn meanwhile is selected,
  // and gives the earlier answer back when it goes.
  class CCheckMarkRowScope {
   public:
    CCheckMarkRowScope(CKTPCommandBarsOffice2013Theme* pLook, BOOL bSelected)
        : m_pLook(pLook), m_bWas(pLook->m_bCheckMarkRowSelected) {
      pLook->m_bCheckMarkRowSelected = bSelected ? TRUE : FALSE;
    }
    ~CCheckMarkRowScope() { m_pLook->m_bCheckMarkRowSelected = m_bWas; }
    CCheckMarkRowScope(const CCheckMarkRowScope&) = delete;
    CCheckMarkRowScope& operator=(const CCheckMarkRowScope&) = delete;

   private:
    CKTPCommandBarsOffice2013Theme* m_pLook;
    BOOL m_bWas;
  };
  // Fills where a menu opened from a menu-bar item meets that item, in the
  // menu's own colour, so that the two read as one shape.
  void FillPopupJoin(CDC* pDC, CKTPCommandBar* pBar);
  // For a derived look that installs its own part painters: the Office
  // 2013 ones are not made only to be replaced.
  struct PaintersOfItsOwn {};
  explicit CKTPCommandBarsOffice2013Theme(PaintersOfItsOwn) {}

  // Replaces the part painters (each previous one deleted first) with the
  // given classes, each made for this look, and sets the "Segoe UI" face
  // with the fonts refreshed: the family's constructors end with it.
  template <class TFrame, class TProgress, class TSlider, class TMessageBar, class TStatusBar, class TGallery,
            class TScrollBar>
  void InstallPartPainters() {
    ReplacePainter<TFrame>(m_pFramePaintManager);
    ReplacePainter<TProgress>(m_pProgressPaintManager);
    ReplacePainter<TSlider>(m_pSliderPaintManager);
    ReplacePainter<TMessageBar>(m_pMessageBarPaintManager);
    ReplacePainter<TStatusBar>(m_pStatusBarPaintManager);
    ReplacePainter<TGallery>(m_pGalleryPaintManager);
    ReplacePainter<TScrollBar>(m_pScrollBarPaintManager);
    m_bUsePreferredFace = TRUE;
    m_strPreferredFace = L"Segoe UI";
    UpdateFonts();
  }
  template <class TPainter, class TSlot>
  void ReplacePainter(TSlot*& pSlot) {
    delete pSlot;
    pSlot = nullptr;
    pSlot = new TPainter(this);
  }

  // The look's own colours and the base's edit-text and floating-caption
  // colours from the INI.
  void RefreshOwnColors();
  // The ribbon painter of the look: the Office 2013 one here; the derived
  // looks make their own.
  virtual CKTPRibbonPaintManager* CreateRibbonPaintManager();
};

// Enters theme 12 into the theme factory's table (start-up).
void KTPInstallOffice2013Theme();
