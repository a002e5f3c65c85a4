#pragma once
// CKTPControlGallery (control kind 10): a scrollable grid of items (swatches,
// styles, colours) grouped under optional label rows. It lives on a popup bar
// with a scroll bar on its right edge, or inline on a bar with three stacked
// buttons there (up, down, and one that opens the full gallery in the
// control's own popup bar). The items come from the collection attached to
// the control's action (CKTPControlGalleryItems), shared by every gallery
// of that command; the gallery only lays them out, draws them through the
// look's gallery painter, keeps a hot item, runs the command on a click and
// tells the command site about live previews while the user hovers
// (notifications 0x1010 to 0x1015 through NotifySite).
//
// Shown as an icon-only button, or as a large button with its caption
// below, it collapses into a plain popup button.
//
// Layout keeps one position per item, in item order, with rows top-down, so
// that the first visible row is found by a binary search over the row
// starts: hit testing and drawing cost the visible page, not the items above
// it. UI thread only.

#include <windows.h>

#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGalleryItems.h"
#include "toolkit/commandbars/scroll/KTPScrollBase.h"

// Notifications the gallery sends to the command site.
enum KTPGalleryNotification : UINT {
  KTP_GN_PREVIEWSTART = 0x1010,
  KTP_GN_PREVIEWCANCEL = 0x1011,
  KTP_GN_PREVIEWAPPLY = 0x1012,
  KTP_GN_PREVIEWCHANGE = 0x1013,
  KTP_GN_STARTDRAG = 0x1014,
  KTP_GN_SELCHANGE = 0x1015,
};

// The resize directions a gallery allows its popup bar's gripper.
enum KTPGalleryResize { ktpGalleryResizeWidth = 0x1, ktpGalleryResizeHeight = 0x2 };

class CKTPControlGallery : public CKTPControlPopup, public CKTPScrollBase {
  DECLARE_SERIAL(CKTPControlGallery)
 public:
  struct GALLERYITEM_POSITION {
    RECT rcItem;                    // unscrolled, control-client; empty for a hidden label
    CKTPControlGalleryItem* pItem;  // not owned
    int bBeginRow;                  // 1 when the item starts a row
  };

  CKTPControlGallery();
  ~CKTPControlGallery() override;

  // --- Control operations. ---
  BOOL IsFocused() const override;
  void SetRect(CRect rcControl) override;
  BOOL IsTransparent() const override { return m_bTransparent; }
  void OnExecute() override;
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  void OnCalcDynamicSize(DWORD dwMode) override;
  void DoPropExchange(CKTPPropExchange* pPX) override;
  void SetAction(CKTPControlAction* pAction) override;
  void Copy(CKTPControl* pSource, BOOL bRecursive = FALSE) override;
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
  BOOL OnSetPopup(BOOL bPopup) override;
  void OnLButtonUp(CPoint point) override;
  void OnMouseMove(CPoint point) override;
  void OnMouseHover() override;
  BOOL OnSetSelected(int bSelected) override;
  BOOL IsCustomizeResizeAllow() const override;
  int GetCustomizeMinWidth() const override;
  int GetCustomizeMinHeight() const override;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* pTI) override;
  void AdjustExcludeRect(CRect& rc, BOOL bVertical) override;

  // --- Accessibility: the items are the gallery's children. ---
  HRESULT GetAccessibleChildCount(long* pcountChildren) override;
  HRESULT GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild) override;
  HRESULT GetAccessibleName(VARIANT varChild, BSTR* pszName) override;
  HRESULT GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) override;
  HRESULT GetAccessibleState(VARIANT varChild, VARIANT* pvarState) override;
  HRESULT GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
  HRESULT AccessibleSelect(long flagsSelect, VARIANT varChild) override;
  HRESULT AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
  HRESULT AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
  HRESULT AccessibleDoDefaultAction(VARIANT varChild) override;

  // --- The gallery's own operations. ---
  // The collection attached to the action; null without action.
  virtual CKTPControlGalleryItems* GetItems() const;
  virtual BOOL IsItemChecked(CKTPControlGalleryItem* pItem) const;
  // Insets of the item area inside the control rectangle.
  virtual CRect GetBorders() const;
  // Sends KTP_GN_SELCHANGE.
  virtual void OnSelectedItemChanged();
  // The collection changed: selection and scroll position reset, layout
  // again, an active preview cancelled.
  virtual void OnItemsChanged();
  virtual void FillControl(CDC* pDC, CRect rcControl);
  virtual void UpdateScrollBar();

  // --- Scroll-bar host. ---
  CWnd* GetOwnerWindow() override;
  BOOL IsScrollEnabled() override;
  CKTPScrollBarPaintManager* GetScrollPainter() override;
  void GetScrollRect(CRect& rc) override;
  void QueryScrollInfo(SCROLLINFO* pInfo) override;
  void InvalidateScroll() override;
  void OnAnimationTick() override;
  void ExecuteScroll(int nCommand, int nPosition) override;
  void ComputeLayout(const CRect& rcBar, KTPScrollBarLayout* pLayout, const SCROLLINFO& si) override;

  // TRUE when the gallery shows as a plain popup button (container style 4
  // or effective style 2).
  BOOL IsShowAsButton() const;
  int GetItemCount() const;
  // The item's caption; empty when there is no such item.
  CString GetItemCaption(int nIndex) const;
  int GetSelectedItem() const { return m_nSelected; }
  // Selects an item (or -1) as the keyboard does, scrolling it into view.
  void SetSelectedItem(int nIndex);
  // Keeps the selection but stops showing it.
  void HideSelection();
  BOOL IsSelectionHidden() const { return m_bHideSelection; }
  int GetCheckedItem() const { return m_nChecked; }
  void SetCheckedItem(int nId);

  // Scrolls the least that brings the item (with its group's label, when it
  // fits) into view.
  void EnsureVisible(int nIndex);
  // Scrolls the item to the top; -1 for an index outside the positions.
  int ScrollToItem(int nIndex);
  void ScrollTo(int nPosition);
  int GetScrollPos() const { return m_nScrollPos; }
  // The largest scroll position (may be negative when everything fits).
  int GetMaxScrollPos() const;
  int GetTotalHeight() const { return m_nTotalHeight; }

  // The next item (after nStart, wrapping) whose caption equals (bExact,
  // ignoring case) or begins with lpszText; -1 when none.
  int FindItem(int nStart, LPCWSTR lpszText, BOOL bExact) const;
  // The selectable item under the point (control-client, scrolled); -1
  // otherwise. pRect receives the hit rectangle.
  int HitTestItem(CPoint point, LPRECT pRect = nullptr) const;
  // The item's rectangle as drawn (scrolled, clipped to the item area).
  CRect GetItemDrawRect(int nIndex) const;
  CRect GetItemsRect() const;
  void Reposition();
  void RepositionItems();
  BOOL HasBottomSeparator() const;
  // Whether the inline scroll button (60 up, 61 down, 65 popup) can act.
  BOOL IsScrollButtonEnabled(int nPart) const;
  // The scroll part under the mouse, and the pressed one while tracking.
  int GetHotScrollPart() const { return m_nHotScrollPart; }
  int GetPressedScrollPart() const;

  // Keyboard navigation (nDirection ±1); -1 when nothing is found.
  int GetNextItem(int nIndex, int nDirection) const;
  int GetNextInRow(int nIndex, int nDirection) const;
  int GetNextInColumn(int nIndex, int nDirection) const;
  int GetNextInPage(int nIndex, int nDirection) const;

  // The positions laid out last.
  int GetPositionCount() const { return static_cast<int>(m_arrPositions.GetSize()); }
  const GALLERYITEM_POSITION& GetPosition(int nIndex) const { return m_arrPositions[nIndex]; }
  // The first position whose row reaches below nY (unscrolled): a binary
  // search over the row starts.
  int FindFirstPositionBelow(int nY) const;

  // --- Options. ---
  BOOL m_bShowLabels = TRUE;
  BOOL m_bShowScrollBar = TRUE;
  BOOL m_bShowBorders = FALSE;
  CRect m_rcMargin{0, 0, 0, 0};
  int m_nResizable = 0;
  BOOL m_bScrollBarAuto = FALSE;  // the scroll bar shows only when the items overflow
  BOOL m_bTransparent = FALSE;
  BOOL IsShowLabels() const { return m_bShowLabels; }
  void ShowLabels(BOOL bShow) { m_bShowLabels = bShow; }
  void ShowScrollBar(BOOL bShow) { m_bShowScrollBar = bShow; }
  void ShowBorders(BOOL bShow) { m_bShowBorders = bShow; }
  void SetMargins(int l, int t, int r, int b) { m_rcMargin.SetRect(l, t, r, b); }
  void SetResizable(int nResizable) { m_nResizable = nResizable; }
  BOOL IsPreviewActive() const { return m_bPreview; }

 protected:
  // Items walked by Draw: the visible page only.
  void DrawItems(CDC* pDC);
  // The hot item under a point ((-1, -1): the mouse left).
  void TrackHotItem(CPoint point);
  void RedrawItem(int nIndex, BOOL bAnimate);
  void StopAnimation();
  // Whether the parent is a popup bar and a visible control follows.
  BOOL HasFollowingControl() const;
  // The width of the scroll column.
  int GetScrollBarWidth() const;
  int GetFirstSelectable(int nDirection) const;
  void CancelPreview();
  // The parent is the combo box's gallery list, whose selection survives
  // the bar's layout passes.
  BOOL IsInComboBoxList() const;

  int m_nChecked = -1;
  int m_nSelected = -1;
  BOOL m_bHideSelection = FALSE;
  BOOL m_bItemPressed = FALSE;
  CPoint m_ptPressed{0, 0};
  int m_nScrollPos = 0;
  int m_nAnimationTarget = 0;
  double m_dAnimationStep = 0.0;
  BOOL m_bKeyboardSelected = FALSE;
  int m_nTotalHeight = 0;
  BOOL m_bPreview = FALSE;
  int m_nHotScrollPart = 0;
  CArray<GALLERYITEM_POSITION, const GALLERYITEM_POSITION&> m_arrPositions;
  // Indexes of the positions that begin a row, ascending (for the search).
  CArray<int, int> m_arrRowStarts;
};
