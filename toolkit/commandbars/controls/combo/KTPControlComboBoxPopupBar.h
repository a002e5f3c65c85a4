#pragma once
// The drop-down side of the combo box.
//
// CKTPControlComboBoxPopupBar is the popup bar a combo box opens: it offers
// the list operations (selection, find, top row, item text) the combo calls
// without knowing what the popup holds, and runs the keys a focused combo
// hands to its drop-down. The combo that opened it is its opening control
// (GetControlPopup), called the owner here; a bar opened by anything else
// has no owner and behaves as a plain popup bar.
//
// CKTPControlComboBoxList is the ordinary drop-down: a popup bar whose own
// window is a system list box holding the combo's items. The window is
// created with the bar and only hidden when the list closes, so the items
// live as long as the bar; they are saved and loaded with it.
//
// CKTPControlComboBoxGalleryPopupBar is the drop-down of gallery combos:
// its first control is a gallery that answers the list operations; without
// one it answers as the base does (nothing selected, nothing found).
//
// UI thread only; the list window belongs to the thread that made the bar.

#include <windows.h>

#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"

class CKTPControlComboBox;
class CKTPControlGallery;

// Posted to the combo's edit window when the shell's suggestion list shows.
constexpr UINT KTP_WM_COMBO_SUGGESTSHOWN = 0x2872;

class CKTPControlComboBoxPopupBar : public CKTPPopupBar {
  DECLARE_SERIAL(CKTPControlComboBoxPopupBar)
 public:
  CKTPControlComboBoxPopupBar();

  BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;
  CKTPCommandBar* Clone(BOOL bRecursive = FALSE) override;

  // --- The list operations (-1 / nothing in the base). ---
  virtual int GetCurSel() const;
  // Search from the entry after nStart to the end, then from the first entry
  // back to nStart, ignoring case: the first entry that begins with the text
  // (FindString) or equals it (FindStringExact); -1 when none does.
  virtual int FindString(int nStart, LPCWSTR lpszText) const;
  virtual int FindStringExact(int nStart, LPCWSTR lpszText) const;
  virtual int SetTopIndex(int nIndex);
  virtual void SetCurSel(int nIndex);
  virtual void GetText(int nIndex, CString& strText) const;
  // A key a focused combo hands to its drop-down; 1 when it was used, 0
  // when the combo should go on with it.
  virtual BOOL ProcessHookKeyDown(CKTPControlComboBox* pCombo, UINT nChar, LPARAM lParam);
  virtual int GetCount() const;

  // The combo that opened the bar, or null.
  CKTPControlComboBox* GetOwnerCombo() const;

 protected:
  // After a key moved the selection: the combo takes the new item's text
  // and, with an edit field, selects all of it.
  void OnKeySelectionMoved(CKTPControlComboBox* pCombo, int nOldSelection);
};

class CKTPControlComboBoxList : public CKTPControlComboBoxPopupBar {
  DECLARE_SERIAL(CKTPControlComboBoxList)
 public:
  CKTPControlComboBoxList();

  // --- The list operations on the list box. ---
  int GetCurSel() const override;
  int FindString(int nStart, LPCWSTR lpszText) const override;
  int FindStringExact(int nStart, LPCWSTR lpszText) const override;
  int SetTopIndex(int nIndex) override;
  void SetCurSel(int nIndex) override;
  void GetText(int nIndex, CString& strText) const override;
  BOOL ProcessHookKeyDown(CKTPControlComboBox* pCombo, UINT nChar, LPARAM lParam) override;
  // The number of items.
  int GetCount() const override;

  // --- The bar. ---
  BOOL SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE) override;
  BOOL Popup(CKTPControlPopup* pControlPopup, BOOL bSelectFirst = FALSE) override;
  BOOL IsCustomizable() const override { return FALSE; }
  void DoPropExchange(CKTPPropExchange* pPX) override;
  void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;
  BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;
  int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;
  void Copy(CKTPCommandBar* pCommandBar, BOOL bRecursive = FALSE) override;
  CKTPCommandBar* Clone(BOOL bRecursive = FALSE) override;
  // The list keeps its window (and with it its items) while closed.
  BOOL CreatePopupWindow() override { return CreateListBox(); }
  // The open list follows its rows, not a layout of controls.
  void OnRecalcLayout() override;

  // Creates the list box window when there is none: as a child of the site
  // (so the owner-draw measuring reaches it) and then made a popup it owns,
  // or directly as an ownerless popup. Sets the row height when the bar
  // belongs to a command-bars object, and moves the items kept so far into
  // the window. The list makes it when it first drops (Popup): until then
  // its items, their data and the selection are kept by the bar, so that a
  // layout of many combo boxes costs no window handles.
  BOOL CreateListBox();
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

  // --- Items. ---
  int AddString(LPCWSTR lpszItem);
  int InsertString(int nIndex, LPCWSTR lpszItem);
  int DeleteString(int nIndex);
  void ResetContent();
  DWORD_PTR GetItemData(int nIndex) const;
  int SetItemData(int nIndex, DWORD_PTR dwData);
  int GetItemHeight() const;
  // The height the open list takes: the frame plus min(DropDownItemCount,
  // max(items, 1)) rows.
  int CalcListHeight(int nDropDownItemCount) const;

  int m_nListIconId = -1;  // row i shows icon m_nListIconId + i when not -1

 protected:
  DECLARE_MESSAGE_MAP()
  void OnPaint();
  void OnNcPaint();
  BOOL OnEraseBkgnd(CDC* pDC);
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  LRESULT OnMouseActivateMessage(WPARAM wParam, LPARAM lParam);

 private:
  LRESULT SendList(UINT nMessage, WPARAM wParam = 0, LPARAM lParam = 0) const;
  // The items while the list has no window, as the list box would hold
  // them (sorted with LBS_SORT).
  struct KeptItem {
    CString strText;
    DWORD_PTR dwData = 0;
  };
  int FindKept(int nStart, LPCWSTR lpszText, BOOL bExact) const;
  CArray<KeptItem, const KeptItem&> m_arrKept;
  int m_nKeptSelection = -1;
};

class CKTPControlComboBoxGalleryPopupBar : public CKTPControlComboBoxPopupBar {
  DECLARE_SERIAL(CKTPControlComboBoxGalleryPopupBar)
 public:
  CKTPControlComboBoxGalleryPopupBar();

  // --- The list operations on the gallery. ---
  int GetCurSel() const override;
  int FindString(int nStart, LPCWSTR lpszText) const override;
  int FindStringExact(int nStart, LPCWSTR lpszText) const override;
  int SetTopIndex(int nIndex) override;
  void SetCurSel(int nIndex) override;
  void GetText(int nIndex, CString& strText) const override;
  int GetCount() const override;

  BOOL SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE) override;
  BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;
  CKTPCommandBar* Clone(BOOL bRecursive = FALSE) override;

  // The first control when it is a gallery, else null.
  CKTPControlGallery* GetGallery() const;

 protected:
  DECLARE_MESSAGE_MAP()
  // A release over the gallery takes its item and confirms it.
  void OnLButtonUp(UINT nFlags, CPoint point);
};
