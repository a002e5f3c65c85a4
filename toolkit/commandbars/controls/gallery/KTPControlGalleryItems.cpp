// The gallery's items and their collection.
#include "toolkit/commandbars/controls/gallery/KTPControlGalleryItems.h"

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGallery.h"
#include "toolkit/commandbars/paint/KTPControlGalleryPaintManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/system/KTPDpi.h"

IMPLEMENT_DYNAMIC(CKTPControlGalleryItem, CKTPCmdTarget)
IMPLEMENT_DYNAMIC(CKTPControlGalleryItems, CKTPControlActionData)

// --- CKTPControlGalleryItem ---

CKTPControlGalleryItem::CKTPControlGalleryItem() = default;
CKTPControlGalleryItem::~CKTPControlGalleryItem() { KTPMarkupReleaseElement(m_pMarkupElement); }

void CKTPControlGalleryItem::SetMarkupElement(CKTPMarkupUIElement* pElement) {
  if (pElement == m_pMarkupElement) return;
  // The test above matters here: without it, setting the same element again would release the one
  // about to be stored.
  KTPMarkupReleaseElement(m_pMarkupElement);
  m_pMarkupElement = pElement;
}

CSize CKTPControlGalleryItem::GetSize() {
  // One non-zero side is enough for an own size, so SetSize with (0, 40) gives an item that fills
  // a row 40 high.
  if (m_szItem.cx != 0 || m_szItem.cy != 0) return m_szItem;
  if (!m_pItems) return CSize(0, 0);
  if (m_bLabel) return CSize(0, m_pItems->GetLabelHeight());
  return m_pItems->GetItemSize();
}

void CKTPControlGalleryItem::Draw(CDC* pDC, CKTPControlGallery* pGallery, CRect rcItem, BOOL bEnabled,
                                  BOOL bSelected, BOOL bPressed, BOOL bChecked) {
  CKTPPaintManager* pPaintManager = pGallery ? pGallery->GetPaintManager() : nullptr;
  CKTPControlGalleryPaintManager* pPainter = pPaintManager ? pPaintManager->GetGalleryPaintManager() : nullptr;
  // Without a gallery or its painter, nothing is drawn.
  if (!pPainter) return;
  if (m_bLabel)
    pPainter->DrawLabel(pDC, this, rcItem);
  else
    pPainter->DrawItem(pDC, rcItem, bEnabled, bSelected, bPressed, bChecked, this, pGallery);
}

CKTPImageManagerIcon* CKTPControlGalleryItem::GetImage() {
  if (!m_pItems || !m_pItems->GetImageManager()) return nullptr;
  // Asked through the virtual method and not read from m_nImage, so a derived item can choose its
  // picture.
  const int nImage = GetImageIndex();
  return m_pItems->GetImageManager()->GetImage(static_cast<UINT>(nImage < 0 ? m_nId : nImage), m_nImageWidth);
}

// --- CKTPControlGalleryItems ---

CKTPControlGalleryItems::CKTPControlGalleryItems() {
  CKTPDpi* pDpi = KTPDpiHelper();
  // Replaces the plain 20s of the member initialisers with sizes scaled for the screen's DPI; a
  // later SetItemSize stores its value unscaled.
  m_szItem = CSize(pDpi->ScaleX(20), pDpi->ScaleY(20));
  m_nLabelHeight = pDpi->ScaleY(20);
}

CKTPControlGalleryItems::~CKTPControlGalleryItems() {
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    // An item that someone else still references outlives the collection, so its pointer back is
    // cleared before the release. GetSize and GetImage then take their paths for an item without a
    // collection.
    m_arrItems[i]->m_pItems = nullptr;
    m_arrItems[i]->InternalRelease();
  }
  m_arrItems.RemoveAll();
  if (m_pImageManager) m_pImageManager->InternalRelease();
}

CKTPControlGalleryItems* CKTPControlGalleryItems::CreateItems(CKTPCommandBars* pCommandBars, int nId) {
  if (!pCommandBars) return nullptr;
  pCommandBars->EnableActions();
  CKTPControlActions* pActions = pCommandBars->GetActions();
  CKTPControlAction* pAction = pActions ? pActions->Add(nId) : nullptr;
  if (!pAction) return nullptr;
  auto* pItems = new CKTPControlGalleryItems;
  // The action must take its reference before the release below, or the new collection would be
  // destroyed while still in use.
  pAction->SetData(pItems);
  pItems->InternalRelease();  // the action's reference keeps it
  return pItems;
}

CKTPControlGalleryItems* CKTPControlGalleryItems::FromAction(CKTPControlAction* pAction) {
  return pAction ? DYNAMIC_DOWNCAST(CKTPControlGalleryItems, pAction->GetData()) : nullptr;
}

CKTPControlGalleryItem* CKTPControlGalleryItems::GetItem(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetItemCount()) return nullptr;
  return m_arrItems[nIndex];
}

CKTPControlGalleryItem* CKTPControlGalleryItems::AddItem(CKTPControlGalleryItem* pItem, int nBefore) {
  // An item has room for one owner and one index, so one already in a collection is refused. The
  // caller then still has its reference.
  if (!pItem || pItem->m_pItems) return nullptr;
  // The end itself is a valid place: with three items, 3 appends, and both -1 and 4 are turned
  // into 3.
  if (nBefore < 0 || nBefore > GetItemCount()) nBefore = GetItemCount();
  m_arrItems.InsertAt(nBefore, pItem);
  pItem->m_pItems = this;
  // Items before the insertion point keep their index. The numbers must be right before the
  // galleries are told, since they may read them while laying out.
  Renumber(nBefore);
  OnItemsChanged();
  return pItem;
}

CKTPControlGalleryItem* CKTPControlGalleryItems::AddItem(int nId, int nImage, int nBefore) {
  auto* pItem = new CKTPControlGalleryItem;
  pItem->m_nId = nId;
  pItem->m_nImage = nImage;
  return AddItem(pItem, nBefore);
}

CKTPControlGalleryItem* CKTPControlGalleryItems::AddItem(LPCWSTR lpszCaption, int nId, int nImage, int nBefore) {
  auto* pItem = new CKTPControlGalleryItem;
  pItem->m_nId = nId;
  pItem->m_nImage = nImage;
  pItem->SetCaption(lpszCaption);
  return AddItem(pItem, nBefore);
}

CKTPControlGalleryItem* CKTPControlGalleryItems::AddLabel(LPCWSTR lpszCaption, int nBefore) {
  auto* pItem = new CKTPControlGalleryItem;
  pItem->m_bLabel = TRUE;
  pItem->SetCaption(lpszCaption);
  return AddItem(pItem, nBefore);
}

void CKTPControlGalleryItems::Remove(int nIndex) {
  CKTPControlGalleryItem* pItem = GetItem(nIndex);
  if (!pItem) return;
  m_arrItems.RemoveAt(nIndex);
  // The item is detached and the rest renumbered first, so the galleries find a consistent
  // collection when they are told.
  pItem->m_pItems = nullptr;
  pItem->m_nIndex = -1;
  Renumber(nIndex);
  // The galleries drop their pointers to the item before it may go.
  OnItemsChanged();
  pItem->InternalRelease();
}

void CKTPControlGalleryItems::RemoveAll() {
  CArray<CKTPControlGalleryItem*, CKTPControlGalleryItem*> arrItems;
  // The copy keeps the items reachable after the collection is emptied. The galleries are told
  // while it is empty but the items still exist, and the references are released only after that.
  arrItems.Copy(m_arrItems);
  m_arrItems.RemoveAll();
  for (INT_PTR i = 0; i < arrItems.GetSize(); ++i) {
    arrItems[i]->m_pItems = nullptr;
    arrItems[i]->m_nIndex = -1;
  }
  OnItemsChanged();
  for (INT_PTR i = 0; i < arrItems.GetSize(); ++i) arrItems[i]->InternalRelease();
}

void CKTPControlGalleryItems::SetItemSize(CSize sz) {
  m_szItem = sz;
  OnItemsChanged();
}

void CKTPControlGalleryItems::SetImageManager(CKTPImageManager* pImageManager) {
  // The new reference is taken before the old one is dropped, so setting the same manager again
  // cannot destroy it in between.
  if (pImageManager) pImageManager->InternalAddRef();
  if (m_pImageManager) m_pImageManager->InternalRelease();
  m_pImageManager = pImageManager;
}

BOOL CKTPControlGalleryItems::PreDrawItem(CDC*, CKTPControlGallery*, CKTPControlGalleryItem*, CRect, BOOL, BOOL, BOOL,
                                          BOOL) {
  return FALSE;
}

void CKTPControlGalleryItems::OnItemsChanged() {
  CKTPControlAction* pAction = GetAction();
  // A collection not yet attached to an action has no galleries to tell.
  if (!pAction) return;
  for (int i = 0; i < pAction->GetControlCount(); ++i) {
    // An action can also link controls of other kinds; the cast gives null for them and they are
    // skipped.
    if (auto* pGallery = DYNAMIC_DOWNCAST(CKTPControlGallery, pAction->GetControl(i))) pGallery->OnItemsChanged();
  }
}

void CKTPControlGalleryItems::Renumber(int nFrom) {
  for (int i = nFrom; i < GetItemCount(); ++i) m_arrItems[i]->m_nIndex = i;
}
