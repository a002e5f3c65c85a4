#pragma once
// CKTPTabManager: the window-less engine of a row of tabs. It owns the tabs,
// the selection, the hot and pressed tab, the scroll offset, the header's
// navigate buttons and the row table of a multi-row layout. The window that
// embeds it forwards mouse, keyboard and tooltip requests to it, supplies a
// paint manager (GetPaintManager) and implements Reposition and
// RedrawControl; the paint manager computes every rectangle kept here.
//
// A host registers the manager with its paint manager
// (CKTPTabPaintManager::AddTabManager) to hear OnPropertyChanged; the
// atom's destructor unregisters it.
//
// The press, drag and arrow loops run on CModalLoop: a WM_QUIT is posted
// again, a capture taken away ends them, and the tab they serve is held by a
// reference, so a handler that removes it ends the loop safely. A handler
// may also destroy the manager itself (its host window closing): each loop
// watches the manager through a CKTPTabManagerGuard and, once it is gone,
// ends without touching it again.
// UI thread only.

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "platform/platform.h"
#include "toolkit/tabs/manager/KTPTabManagerItem.h"
#include "toolkit/tabs/manager/KTPTabManagerNavigateButton.h"

class CKTPTabPaintManager;
class CKTPMarkupContext;
class CKTPTabManager;

// Whether a tab manager still exists, for code that calls out to a host
// and must not touch the manager afterwards if a handler destroyed it. The
// guard lives on the caller's stack; the manager's destructor clears every
// guard that watches it. UI thread only.
class CKTPTabManagerGuard {
  friend class CKTPTabManager;

 public:
  explicit CKTPTabManagerGuard(CKTPTabManager* pManager);
  ~CKTPTabManagerGuard();
  CKTPTabManagerGuard(const CKTPTabManagerGuard&) = delete;
  CKTPTabManagerGuard& operator=(const CKTPTabManagerGuard&) = delete;

  BOOL IsAlive() const { return m_pManager != nullptr; }
  // The manager still exists and the tab is still one of its tabs: what a
  // loop asks after every call out to the host. The caller holds the tab.
  BOOL Serves(const CKTPTabManagerItem* pItem) const;

 private:
  CKTPTabManager* m_pManager;
  CKTPTabManagerGuard* m_pNext = nullptr;
};

// One reference on a tab for the length of a scope, so that a handler that
// removes the tab meanwhile cannot free it under the caller. Null is allowed.
class CKTPTabManagerItemHold {
 public:
  explicit CKTPTabManagerItemHold(CKTPTabManagerItem* pItem) : m_pItem(pItem) {
    if (m_pItem != nullptr) m_pItem->InternalAddRef();
  }
  ~CKTPTabManagerItemHold() {
    if (m_pItem != nullptr) m_pItem->InternalRelease();
  }
  CKTPTabManagerItemHold(const CKTPTabManagerItemHold&) = delete;
  CKTPTabManagerItemHold& operator=(const CKTPTabManagerItemHold&) = delete;

 private:
  CKTPTabManagerItem* m_pItem;
};

// What a paint manager tells the tab managers registered with it
// (CKTPTabPaintManager::AddTabManager / RemoveTabManager keep the back
// pointer; the destructor leaves the paint manager it is registered with).
class CKTPTabManagerAtom {
  friend class CKTPTabPaintManager;

 public:
  CKTPTabManagerAtom() = default;
  CKTPTabManagerAtom(const CKTPTabManagerAtom&) = delete;
  CKTPTabManagerAtom& operator=(const CKTPTabManagerAtom&) = delete;
  // Called by a paint manager when its settings change; repositions.
  virtual void OnPropertyChanged() { Reposition(); }
  // Lays the tabs out again (the host calls RepositionTabControl).
  virtual void Reposition() = 0;
  virtual ~CKTPTabManagerAtom();

  CKTPTabPaintManager* GetRegisteredPaintManager() const { return m_pRegisteredPaintManager; }

 private:
  CKTPTabPaintManager* m_pRegisteredPaintManager = nullptr;
};

// The rows of a multi-row layout: (first, last) tab index per row.
class CKTPTabManagerRows {
 public:
  struct Row {
    int nFirstItem;
    int nLastItem;
  };
  explicit CKTPTabManagerRows(CKTPTabManager* pManager);
  ~CKTPTabManagerRows();
  CKTPTabManagerRows(const CKTPTabManagerRows&) = delete;
  CKTPTabManagerRows& operator=(const CKTPTabManagerRows&) = delete;

  // Reallocates only when the count changes; with nRows >= 1 row 0 becomes
  // (0, item count - 1). Other rows are left for the layout to fill.
  void SetSize(int nRows);
  int GetCount() const { return m_nCount; }
  Row& operator[](int nIndex) { return m_pRows[nIndex]; }
  const Row& operator[](int nIndex) const { return m_pRows[nIndex]; }

 private:
  Row* m_pRows = nullptr;
  int m_nCount = 0;
  CKTPTabManager* m_pManager;
};

class CKTPTabManager : public CKTPTabManagerAtom {
  friend class CKTPTabManagerItem;
  friend class CKTPTabManagerNavigateButton;
  friend class CKTPTabPaintManager;
  friend class CKTPTabManagerGuard;

 public:
  // The navigate buttons a tab manager makes.
  class CNavigateButtonArrow : public CKTPTabManagerNavigateButton {
   public:
    using CKTPTabManagerNavigateButton::CKTPTabManagerNavigateButton;
    void AdjustWidth(int& nWidth) override;

   protected:
    // The arrow rule of Reposition: tooltip, enabled state and placement.
    void RepositionArrow(CRect& rcHeader, UINT nHorzTip, UINT nVertTip, BOOL bRight);
  };
  class CNavigateButtonArrowLeft : public CNavigateButtonArrow {
   public:
    explicit CNavigateButtonArrowLeft(CKTPTabManager* pManager);
    void Reposition(CRect& rcHeader) override;
    void DrawEntry(CDC* pDC, CRect rc, COLORREF clr, BOOL bEnabled) override;
    void OnExecute(BOOL bTick) override;
  };
  class CNavigateButtonArrowRight : public CNavigateButtonArrow {
   public:
    explicit CNavigateButtonArrowRight(CKTPTabManager* pManager);
    void Reposition(CRect& rcHeader) override;
    void DrawEntry(CDC* pDC, CRect rc, COLORREF clr, BOOL bEnabled) override;
    void OnExecute(BOOL bTick) override;
  };
  class CNavigateButtonClose : public CKTPTabManagerNavigateButton {
   public:
    explicit CNavigateButtonClose(CKTPTabManager* pManager, int nFlags = ktpTabNavigateButtonNone);
    void DrawEntry(CDC* pDC, CRect rc, COLORREF clr, BOOL bEnabled) override;
  };
  class CNavigateButtonTabClose : public CNavigateButtonClose {
   public:
    CNavigateButtonTabClose(CKTPTabManagerItem* pItem, int nFlags);
    CSize GetSize() const override;
  };

  CKTPTabManager();
  // Removes every tab (OnRemoved, one release), deletes the navigate
  // buttons, releases the markup context and clears every guard on it.
  ~CKTPTabManager() override;

  // Overridable behaviour, in the order hosts know it.
  void OnPropertyChanged() override { Reposition(); }
  virtual CString GetItemCaption(const CKTPTabManagerItem* pItem) const;
  virtual DWORD_PTR GetItemData(const CKTPTabManagerItem* pItem) const;
  virtual COLORREF GetItemColor(const CKTPTabManagerItem* pItem) const;
  virtual CString GetItemTooltip(const CKTPTabManagerItem* pItem) const;
  // Renumbers every item's index, then repositions.
  virtual void OnItemsChanged();
  virtual void SetSelectedItem(CKTPTabManagerItem* pItem);
  virtual BOOL SetFocusedItem(CKTPTabManagerItem* pItem);
  virtual void GetItemMetrics(CSize* pszNormal, CSize* pszMin, CSize* pszMax) const;
  virtual int GetItemsLength() const;
  virtual CKTPTabPaintManager* GetPaintManager() const = 0;
  virtual void OnItemHook(CKTPTabManagerItem* /*pItem*/) {}
  // Invalidates the rectangle (NULL: all of the control).
  virtual void RedrawControl(LPCRECT lpRect, BOOL bAnimate) = 0;
  virtual BOOL IsAllowReorder() const { return m_bAllowReorder; }
  virtual void SetAllowReorder(BOOL bAllowReorder) { m_bAllowReorder = bAllowReorder; }
  virtual BOOL IsDrawStaticFrame() const;
  // With pItem NULL: whether icons are shown at all. Otherwise draws (bDraw)
  // or only tests the item's icon; TRUE when it has one. May change szIcon.
  virtual BOOL DrawIcon(CDC* pDC, CPoint pt, CKTPTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) const = 0;
  virtual int GetPosition() const;
  virtual void OnScrollButton(BOOL bForward);
  virtual INT_PTR PerformToolHitTest(HWND hWnd, CPoint point, TOOLINFO* pTI) const;
  virtual BOOL PerformKeyDown(HWND hWnd, UINT nChar);
  // FALSE: the colour set paints its own header background.
  virtual BOOL DrawParentBackground(CDC* /*pDC*/, CRect /*rc*/) { return FALSE; }
  virtual CKTPMarkupContext* GetMarkupContext() const { return m_pMarkupContext; }
  virtual BOOL IsNavigateButtonAutoVisible(const CKTPTabManagerNavigateButton* pButton) const;
  virtual BOOL IsNavigateButtonVisible(const CKTPTabManagerNavigateButton* pButton) const;
  virtual void OnItemClick(CKTPTabManagerItem* pItem) { SetSelectedItem(pItem); }
  virtual BOOL OnBeforeItemClick(CKTPTabManagerItem* /*pItem*/) { return TRUE; }
  // The drag loop.
  virtual void ReOrder(HWND hWnd, CPoint pt, CKTPTabManagerItem* pItem);
  virtual void OnSwapItems(CKTPTabManagerItem* /*pItem*/, CKTPTabManagerItem* /*pOther*/) {}
  virtual void OnItemMoved(CKTPTabManagerItem* /*pItem*/, int /*nOldIndex*/, int /*nNewIndex*/) {}
  virtual void OnNavigateButtonClick(UINT /*nId*/) {}
  virtual void OnNavigateButtonClick(CKTPTabManagerNavigateButton* pButton);
  virtual BOOL IsMouseLocked() const { return FALSE; }
  virtual BOOL HasFocus() const { return FALSE; }
  virtual void OnHook(int /*n1*/, int /*n2*/, int /*n3*/) {}

  // Items.
  CKTPTabManagerItem* AddItem(int nIndex, CKTPTabManagerItem* pItem = nullptr);
  // Removes one tab (OnRemoved, one release); clears the pointers to it.
  void DeleteItem(int nIndex);
  void DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(m_arrItems.GetSize()); }
  CKTPTabManagerItem* GetItem(int nIndex) const {
    return nIndex >= 0 && nIndex < GetItemCount() ? m_arrItems[nIndex] : nullptr;
  }
  int GetCurSel() const;
  void SetCurSel(int nIndex);
  CKTPTabManagerItem* FindNextFocusable(int nIndex, int nDirection) const;
  CKTPTabManagerItem* FindItemByHandle(HWND hWnd) const;
  CKTPTabManagerItem* GetSelectedItem() const { return m_pSelected; }
  CKTPTabManagerItem* GetHighlightedItem() const { return m_pHighlighted; }
  CKTPTabManagerItem* GetPressedItem() const { return m_pPressed; }

  // Hit tests.
  CKTPTabManagerItem* HitTest(CPoint point) const;
  CKTPTabManagerNavigateButton* HitTestNavigateButton(CPoint point, BOOL bHeaderOnly, int* pnIndex = nullptr) const;

  // Mouse entries a host forwards.
  BOOL PerformClick(HWND hWnd, CPoint pt, BOOL bNoItems = FALSE);
  void PerformMouseMove(HWND hWnd, CPoint pt);

  // Scrolling: the offset never rises above 0.
  int GetScrollOffset() const { return m_nScrollOffset; }
  void SetScrollOffset(int nOffset);
  int GetScrollStep() const { return m_nScrollStep; }

  BOOL IsActive() const { return m_bActive; }
  void SetActive(BOOL bActive) { m_bActive = bActive; }
  int GetTabCloseMode() const { return m_nTabCloseMode; }
  // Applies to tabs added afterwards.
  void SetTabCloseMode(int nMode) { m_nTabCloseMode = nMode; }
  CKTPTabManagerNavigateButton* GetHotNavigateButton() const { return m_pHotButton; }
  CKTPTabManagerNavigateButtons& GetNavigateButtons() { return m_arrNavigateButtons; }
  const CKTPTabManagerNavigateButtons& GetNavigateButtons() const { return m_arrNavigateButtons; }
  CKTPTabManagerNavigateButton* FindNavigateButton(int nId) const;

  CRect GetHeaderRect() const { return m_rcHeader; }
  CRect GetControlRect() const { return m_rcControl; }
  CRect GetClientRect() const { return m_rcClient; }
  CKTPTabManagerRows& GetRows() { return m_rows; }
  const CKTPTabManagerRows& GetRows() const { return m_rows; }

 protected:
  // The press loop of a click that selects on release.
  void TrackPress(HWND hWnd, CPoint pt, CKTPTabManagerItem* pItem);
  // One mouse move of a drag: the saved rectangles (rcSaved[i] is where the
  // tab at index i stood when the drag began) are searched for the point
  // and the item walks there one swap at a time (OnSwapItems after each);
  // the row is laid out once at the end. FALSE when a handler took the
  // item out of this manager or destroyed the manager (guard).
  BOOL MoveDraggedItem(CKTPTabManagerItem* pItem, const std::vector<CRect>& rcSaved, CPoint pt,
                       const CKTPTabManagerGuard& guard);
  // Whether the item is one of this manager's tabs now.
  BOOL HasItem(const CKTPTabManagerItem* pItem) const;

  // Takes the item out of the array (OnRemoved, one release) and clears
  // every pointer to it.
  void RemoveItemAt(int nIndex);

  CKTPTabManagerItem* m_pSelected = nullptr;
  CKTPTabManagerItem* m_pHighlighted = nullptr;
  CKTPTabManagerItem* m_pPressed = nullptr;
  CKTPTabManagerNavigateButton* m_pHotButton = nullptr;
  int m_nScrollOffset = 0;
  BOOL m_bAllowReorder = TRUE;
  BOOL m_bActive = TRUE;
  int m_nTabCloseMode = ktpTabNavigateButtonNone;
  CRect m_rcHeader;
  CRect m_rcControl;
  CRect m_rcClient;
  CArray<CKTPTabManagerItem*, CKTPTabManagerItem*> m_arrItems;
  CKTPTabManagerNavigateButtons m_arrNavigateButtons;
  CKTPTabManagerRows m_rows;
  int m_nScrollStep = 20;
  CKTPMarkupContext* m_pMarkupContext = nullptr;

 private:
  CKTPTabManagerGuard* m_pGuards = nullptr;  // the guards watching this manager
};
