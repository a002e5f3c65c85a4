#pragma once
// CKTPTabPaintManager lays out and paints tab managers. It owns the settings
// every row drawn with it shares (position, layout, margins, fonts, tab
// widths, text behaviour), one appearance (the tabs' shape) and one colour
// set (their colours), and deletes the old one when another is installed.
// Tab managers registered with it (AddTabManager) hear OnPropertyChanged when
// the appearance, colour set or layout changes; the other settings are plain
// fields that take effect at the next layout and drawing. Lengths given as
// 96-DPI values are scaled when the object is built. UI thread only.

#include <windows.h>

#include <vector>

#include "platform/platform.h"
#include "toolkit/common/core/KTPCmdTarget.h"
#include "toolkit/common/drawing/KTPGdiObject.h"

class CKTPTabManager;
class CKTPTabManagerAtom;
class CKTPTabManagerItem;
class CKTPTabManagerNavigateButton;
class CKTPTabPaintManagerTheme;
class CKTPTabPaintManagerColorSet;

// Layouts of a tab row.
enum KTPTabLayoutStyle {
  ktpTabLayoutAutoSize = 0,
  ktpTabLayoutSizeToFit = 1,
  ktpTabLayoutFixed = 2,
  ktpTabLayoutCompressed = 3,
  ktpTabLayoutMultiRow = 4,
  ktpTabLayoutRotated = 5,
};

// Positions of a tab row.
enum KTPTabPosition {
  ktpTabPositionTop = 0,
  ktpTabPositionLeft = 1,
  ktpTabPositionBottom = 2,
  ktpTabPositionRight = 3,
};

// Tooltip modes of the tabs.
enum KTPTabToolTipMode {
  ktpTabToolTipNever = 0,
  ktpTabToolTipAlways = 1,
  ktpTabToolTipShortenedOnly = 2,
};

class CKTPTabPaintManager : public CKTPCmdTarget {
  DECLARE_DYNAMIC(CKTPTabPaintManager)

 public:
  // Captions turn on vertical rows, and on horizontal ones when rotated,
  // unless the appearance lays its bars across the control.
  BOOL IsCaptionVertical(CKTPTabManager* pTabManager) const;
  explicit CKTPTabPaintManager(DWORD_PTR dwOwner = 0);
  // Deletes the colour set and the appearance; tab managers still
  // registered lose their back pointer.
  ~CKTPTabPaintManager() override;

  // Overridable operations.
  virtual void SetColor(int nColor);
  virtual CKTPTabPaintManagerColorSet* SetColorSet(CKTPTabPaintManagerColorSet* pColorSet);
  virtual void SetAppearance(int nAppearance);
  virtual CKTPTabPaintManagerTheme* SetAppearanceSet(CKTPTabPaintManagerTheme* pAppearance);
  virtual void DrawTabControl(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl);
  virtual void AdjustClientRect(CKTPTabManager* pTabManager, CRect& rcClient);
  // Computes every rectangle; returns the client rectangle.
  virtual CRect RepositionTabControl(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl);
  virtual void DrawNavigateButton(CDC* pDC, CKTPTabManagerNavigateButton* pButton, CRect rc);
  // bDraw FALSE: the length the tab needs. TRUE: draws its buttons, icon
  // and caption inside rcItem and returns 0.
  virtual int DrawSingleButtonIconAndText(CDC* pDC, CKTPTabManagerItem* pItem, CRect rcItem, BOOL bDraw);
  virtual void RefreshMetrics();
  // Every registered tab manager's OnPropertyChanged.
  virtual void OnPropertyChanged();
  virtual void DrawFocusRect(CDC* pDC, CKTPTabManagerItem* pItem, CRect rc);

  // Registered tab managers (each at most once; a manager registered
  // with another paint manager leaves that one first).
  void AddTabManager(CKTPTabManagerAtom* pTabManager);
  void RemoveTabManager(CKTPTabManagerAtom* pTabManager);
  int GetTabManagerCount() const { return static_cast<int>(m_arrTabManagers.size()); }

  void SetLayout(int nLayout);
  int GetLayout() const { return m_nLayout; }
  void SetPosition(int nPosition);
  int GetPosition() const { return m_nPosition; }
  int GetAppearance() const { return m_nAppearance; }
  int GetColor() const { return m_nColor; }
  CKTPTabPaintManagerTheme* GetAppearanceSet() const { return m_pAppearanceSet; }
  CKTPTabPaintManagerColorSet* GetColorSet() const { return m_pColorSet; }
  // A row is vertical at the left and right positions.
  BOOL IsHorizontalPosition() const { return m_nPosition == ktpTabPositionTop || m_nPosition == ktpTabPositionBottom; }

  void SetFontIndirect(LOGFONT* pLogFont, BOOL bUseDefaultFont = FALSE);
  CFont* GetFont(BOOL bVertical = FALSE);
  CFont* GetBoldFont(BOOL bVertical = FALSE);
  BOOL IsLunaColorsDisabled() const;

  // Geometry helpers the layout and the appearances share: move the four
  // edges inward (outward) by amounts given for the top position, turned
  // for the position.
  static void DeflateRectByPosition(CRect& rc, int l, int t, int r, int b, int nPosition);
  static void InflateRectByPosition(CRect& rc, int l, int t, int r, int b, int nPosition);
  static void DeflateRectByPosition(CRect& rc, const CRect& rcMargin, int nPosition) {
    DeflateRectByPosition(rc, rcMargin.left, rcMargin.top, rcMargin.right, rcMargin.bottom, nPosition);
  }

  // Layout and drawing routines the appearances come back to.
  void LayoutTabControl(CKTPTabManager* pTabManager, CDC* pDC, CRect rc);
  void PaintTabControl(CKTPTabManager* pTabManager, CDC* pDC, CRect rc);
  CRect RepositionNavigateButtons(CKTPTabManager* pTabManager, CRect rc);
  void EnsureVisible(CKTPTabManager* pTabManager, CKTPTabManagerItem* pItem);
  void DrawTextMiddleEllipsis(CDC* pDC, CKTPTabManager* pTabManager, const CString& strText, CRect rc,
                              UINT nFormat);
  // The next colour token of a tab a tab manager adds.
  COLORREF NextColorToken();

 protected:
  // The layout steps the single-row layout hands on.
  void SizeToFit(CKTPTabManager* pTabManager, int nAvail);
  void LayoutMultiRow(CKTPTabManager* pTabManager, CDC* pDC, CRect rc);
  // Measures the tabs and fills the row table for a row nAvail long.
  void CalcRows(CKTPTabManager* pTabManager, CDC* pDC, int nAvail);
  // Draws the tabs of one row that meet the clip, the selected one last.
  void DrawRowItems(CKTPTabManager* pTabManager, CDC* pDC, const CRect& rcClip, int nRow);
  CFont* GetItemFont(CKTPTabManagerItem* pItem, BOOL bVertical);
  int ClampTabLength(int nLength) const;
  int MeasureCaption(CDC* pDC, CKTPTabManagerItem* pItem);
  // The steps of DrawSingleButtonIconAndText, over what it works out once
  // for the tab: the length its own buttons take; its length as measured;
  // its buttons placed and drawn at its far end (rc loses their room); its
  // icon and caption along a horizontal or a vertical tab.
  struct CTabContent;
  int TabButtonsLength(const CTabContent& content) const;
  int MeasureTabContent(CDC* pDC, const CTabContent& content);
  void DrawTabButtons(CDC* pDC, const CTabContent& content, CRect& rc);
  void DrawHorizontalTabContent(CDC* pDC, const CTabContent& content, CRect rc);
  void DrawVerticalTabContent(CDC* pDC, const CTabContent& content, CRect rc);
  // The DT_CALCRECT width, ampersands removed unless DT_NOPREFIX.
  static int MeasureText(CDC* pDC, const CString& strText, UINT nFormat);

 public:
  // Settings (defaults as constructed).
  BOOL m_bHotTracking = FALSE;
  BOOL m_bShowIcons = TRUE;
  BOOL m_bBoldSelected = FALSE;
  BOOL m_bBoldNormal = FALSE;
  BOOL m_bDisableLunaColors = FALSE;
  BOOL m_bShowItemColors = FALSE;
  int m_nClientFrame = 0;
  BOOL m_bStaticFrame = FALSE;
  CRect m_rcClientMargin;
  CRect m_rcControlMargin;
  CRect m_rcButtonMargin;
  CRect m_rcTextMargin;  // 6 scaled before and after
  BOOL m_bInvertGradient = FALSE;
  BOOL m_bFillBackground = TRUE;
  CSize m_szIcon;
  BOOL m_bMiddleEllipsis = FALSE;
  BOOL m_bEndEllipsis = TRUE;
  BOOL m_bNoPrefix = TRUE;
  UINT m_nTextFormat = DT_VCENTER;
  BOOL m_bHideMnemonics = FALSE;
  BOOL m_bKeepRowOrder = FALSE;
  BOOL m_bJustifyRows = TRUE;
  BOOL m_bDrawFocusRect = TRUE;
  int m_nFurtherSetting = 2;  // read by nothing
  int m_nTabSpacing = 0;
  BOOL m_bSelectOnButtonDown = TRUE;
  BOOL m_bClearTypeFonts = FALSE;
  BOOL m_bRotateIcons = FALSE;
  BOOL m_bClipHeader = TRUE;
  CSize m_szNavigateButton;
  CSize m_szTabCloseButton;
  BOOL m_bShowTabs = TRUE;
  BOOL m_bRecursiveRowFilling = TRUE;
  int m_nMinTabWidth = 0;
  int m_nMaxTabWidth = 0;
  int m_nFixedTabWidth = 0;  // 70 scaled
  int m_nToolTipMode = ktpTabToolTipShortenedOnly;
  BOOL m_bVerticalTextDown = TRUE;
  DWORD_PTR m_dwOwner = 0;
  BOOL m_bUseDefaultFont = TRUE;

 protected:
  CKTPTabPaintManagerTheme* m_pAppearanceSet = nullptr;
  CKTPTabPaintManagerColorSet* m_pColorSet = nullptr;
  std::vector<CKTPTabManagerAtom*> m_arrTabManagers;
  int m_nAppearance = 0;
  int m_nColor = 1;
  int m_nPosition = ktpTabPositionTop;
  int m_nLayout = ktpTabLayoutAutoSize;
  CKTPFont m_fntNormal;
  CKTPFont m_fntBold;
  CKTPFont m_fntVerticalNormal;
  CKTPFont m_fntVerticalBold;
  int m_nColorTokenCounter = 0;
  // The font a layout or a row painter selected for all its tabs, while it
  // runs: a tab in that font does not select it again (a selection costs
  // more than measuring a short caption).
  HGDIOBJ m_hLayoutFont = nullptr;

  // Selects the normal font of a tab manager's captions for the scope and
  // makes it the row font.
  class CRowFontScope {
   public:
    CRowFontScope(CKTPTabPaintManager* pPaintManager, CDC* pDC, CKTPTabManager* pTabManager);
    ~CRowFontScope();
    CRowFontScope(const CRowFontScope&) = delete;
    CRowFontScope& operator=(const CRowFontScope&) = delete;

   private:
    CKTPTabPaintManager* m_pPaintManager;
    CDC* m_pDC;
    HGDIOBJ m_hOldFont = nullptr;
    HGDIOBJ m_hOldRowFont = nullptr;
  };
};

// The appearance of an appearance id, and the colour set of a colour id;
// ids without a class of their own give the fallback the paint manager
// documents. Never NULL unless memory runs out.
CKTPTabPaintManagerTheme* KTPCreateTabAppearance(int nAppearance);
CKTPTabPaintManagerColorSet* KTPCreateTabColorSet(int nColor);
