#pragma once
// CKTPControlGalleryPaintManager: how a gallery control looks in the
// default themes. It draws the group labels, the gallery's background and
// border, each item (markup, caption-only, picture with or without a
// caption), and the three scroll buttons of an inline gallery. Lengths are
// at 96 DPI and scaled by RefreshMetrics; colours come from the owning
// paint manager's table. The paint manager creates, refreshes and deletes
// it; looks replace it with their own variant. UI thread only.
#include <windows.h>

#include "platform/platform.h"

class CKTPPaintManager;
class CKTPControlGallery;
class CKTPControlGalleryItem;

class CKTPControlGalleryPaintManager : public CObject {
  DECLARE_DYNAMIC(CKTPControlGalleryPaintManager)
 public:
  explicit CKTPControlGalleryPaintManager(CKTPPaintManager* pPaintManager);
  ~CKTPControlGalleryPaintManager() override;

  // A label row of the gallery.
  virtual void DrawLabel(CDC* pDC, CKTPControlGalleryItem* pLabel, CRect rc);
  // The gallery's background, border and bottom separator.
  virtual void FillControl(CDC* pDC, CKTPControlGallery* pGallery, CRect rc);
  virtual void DrawItem(CDC* pDC, CRect rcItem, BOOL bEnabled, BOOL bSelected, BOOL bPressed, BOOL bChecked,
                        CKTPControlGalleryItem* pItem, CKTPControlGallery* pGallery);
  virtual void DrawItemBack(CDC* pDC, CRect rcItem, BOOL bEnabled, BOOL bSelected, BOOL bPressed, BOOL bChecked,
                            int nBarType);
  virtual COLORREF GetItemTextColor(BOOL bEnabled, BOOL bSelected, BOOL bPressed, BOOL bChecked, int nBarType);
  // The scroll-up, scroll-down and popup buttons of an inline gallery.
  virtual void DrawScrollBar(CDC* pDC, CKTPControlGallery* pGallery);
  virtual void RefreshMetrics();

  CKTPPaintManager* GetPaintManager() const { return m_pPaintManager; }

  int m_cyScrollUp = 19;
  int m_cyScrollDown = 19;
  int m_cxScrollWidth = 16;
  COLORREF m_clrBorder = static_cast<COLORREF>(-1);

 protected:
  CKTPPaintManager* m_pPaintManager;  // the owner, not owned
};
