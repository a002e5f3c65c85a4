#pragma once
// The items a gallery control shows, and the collection that holds them.
//
// A collection is attached to a command's action as its data (the action
// holds one reference), so every gallery linked to that command shows the same items;
// a gallery never owns them. The collection owns its items (one reference
// each) and tells every gallery of its action to lay out again when items
// are added or removed. Each item knows its collection and its index in it.
// An item's size of width 0 fills a whole row of the gallery; labels are
// caption rows that are never selected. UI thread only.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"

class CKTPCommandBars;
class CKTPControlAction;
class CKTPControlGallery;
class CKTPControlGalleryItems;
class CKTPImageManager;
class CKTPImageManagerIcon;
class CKTPMarkupUIElement;

class CKTPControlGalleryItem : public CKTPCmdTarget {
  DECLARE_DYNAMIC(CKTPControlGalleryItem)
 public:
  CKTPControlGalleryItem();
  ~CKTPControlGalleryItem() override;

  int GetID() const { return m_nId; }
  void SetID(int nId) { m_nId = nId; }
  CString GetCaption() const { return m_strCaption; }
  void SetCaption(LPCWSTR lpszCaption) { m_strCaption = lpszCaption ? lpszCaption : L""; }
  CString GetToolTip() const { return m_strToolTip.IsEmpty() ? m_strCaption : m_strToolTip; }
  void SetToolTip(LPCWSTR lpszToolTip) { m_strToolTip = lpszToolTip ? lpszToolTip : L""; }
  CString GetDescription() const { return m_strDescription; }
  void SetDescription(LPCWSTR lpszDescription) { m_strDescription = lpszDescription ? lpszDescription : L""; }
  BOOL IsLabel() const { return m_bLabel; }
  BOOL GetEnabled() const { return m_bEnabled; }
  void SetEnabled(BOOL bEnabled) { m_bEnabled = bEnabled; }
  // The index in the owning collection; -1 when the item belongs to none.
  int GetIndex() const { return m_nIndex; }
  CKTPControlGalleryItems* GetItems() const { return m_pItems; }
  int GetImageWidth() const { return m_nImageWidth; }
  void SetImageWidth(int nWidth) { m_nImageWidth = nWidth; }
  DWORD_PTR GetData() const { return m_dwData; }
  void SetData(DWORD_PTR dwData) { m_dwData = dwData; }

  // The item's own size when one was set (SetSize), else the collection's
  // item size; a label is a whole row (width 0) of the label height.
  virtual CSize GetSize();
  void SetSize(CSize sz) { m_szItem = sz; }
  // Draws through the gallery's painter (a label row, or an item).
  virtual void Draw(CDC* pDC, CKTPControlGallery* pGallery, CRect rcItem, BOOL bEnabled, BOOL bSelected,
                    BOOL bPressed, BOOL bChecked);
  // The picture's index in the collection's image manager; negative: the id.
  virtual int GetImageIndex() const { return m_nImage; }
  void SetImageIndex(int nImage) { m_nImage = nImage; }
  // The item's picture at its image width; null outside a collection or
  // without an image manager.
  CKTPImageManagerIcon* GetImage();
  // The markup the item shows in place of its picture and caption (no
  // reference added), or null.
  CKTPMarkupUIElement* GetMarkupElement() const { return m_pMarkupElement; }
  // Takes over the caller's reference (from KTPMarkupParseText); the item
  // releases the element it had, and its own when it goes.
  void SetMarkupElement(CKTPMarkupUIElement* pElement);
  // Runs when the item is clicked; non-zero when the item handled the click
  // itself and the gallery's command must not run.
  virtual BOOL OnClick() { return FALSE; }

 protected:
  friend class CKTPControlGalleryItems;
  int m_nId = 0;
  int m_nIndex = -1;
  int m_nImage = -1;
  int m_nImageWidth = 0;
  BOOL m_bLabel = FALSE;
  BOOL m_bEnabled = TRUE;
  CSize m_szItem{0, 0};  // (0, 0): the collection's
  DWORD_PTR m_dwData = 0;
  CString m_strCaption;
  CString m_strToolTip;
  CString m_strDescription;
  CKTPControlGalleryItems* m_pItems = nullptr;  // the owner, not held
  CKTPMarkupUIElement* m_pMarkupElement = nullptr;  // one reference
};

class CKTPControlGalleryItems : public CKTPControlActionData {
  DECLARE_DYNAMIC(CKTPControlGalleryItems)
 public:
  // A new collection attached to the action of nId in the owner's actions
  // (the action is made when missing): every gallery with that id shows it.
  // The action holds the collection; the returned pointer is not a
  // reference of the caller's. Null without an owner or a valid id.
  static CKTPControlGalleryItems* CreateItems(CKTPCommandBars* pCommandBars, int nId);
  // The collection attached to an action; null when it has none.
  static CKTPControlGalleryItems* FromAction(CKTPControlAction* pAction);

  CKTPControlGalleryItems();
  ~CKTPControlGalleryItems() override;

  int GetItemCount() const { return static_cast<int>(m_arrItems.GetSize()); }
  // Null for an index outside 0..count-1.
  CKTPControlGalleryItem* GetItem(int nIndex) const;

  // Each adds at the end (nBefore < 0 or past the end) or before nBefore and
  // answers the item, which the collection holds.
  CKTPControlGalleryItem* AddItem(int nId, int nImage = -1, int nBefore = -1);
  CKTPControlGalleryItem* AddItem(LPCWSTR lpszCaption, int nId = 0, int nImage = -1, int nBefore = -1);
  // Takes over the caller's reference on pItem (which must not belong to a
  // collection yet).
  CKTPControlGalleryItem* AddItem(CKTPControlGalleryItem* pItem, int nBefore = -1);
  CKTPControlGalleryItem* AddLabel(LPCWSTR lpszCaption, int nBefore = -1);
  void Remove(int nIndex);
  void RemoveAll();

  // The width of one column and the height of one row.
  CSize GetItemSize() const { return m_szItem; }
  void SetItemSize(CSize sz);
  int GetLabelHeight() const { return m_nLabelHeight; }
  // When set, a selection change redraws only the two items' rectangles.
  BOOL IsClipItems() const { return m_bClipItems; }
  void ClipItems(BOOL bClipItems) { m_bClipItems = bClipItems; }

  // The items' pictures; the collection holds a reference.
  CKTPImageManager* GetImageManager() const { return m_pImageManager; }
  void SetImageManager(CKTPImageManager* pImageManager);

  // Offered every item before it draws itself; non-zero when the hook drew it.
  virtual BOOL PreDrawItem(CDC* pDC, CKTPControlGallery* pGallery, CKTPControlGalleryItem* pItem, CRect rcItem,
                           BOOL bEnabled, BOOL bSelected, BOOL bPressed, BOOL bChecked);

  // Tells every gallery of the action that the items changed.
  void OnItemsChanged();

 private:
  void Renumber(int nFrom);

  CArray<CKTPControlGalleryItem*, CKTPControlGalleryItem*> m_arrItems;
  CSize m_szItem{20, 20};
  int m_nLabelHeight = 20;
  BOOL m_bClipItems = TRUE;
  CKTPImageManager* m_pImageManager = nullptr;
};
