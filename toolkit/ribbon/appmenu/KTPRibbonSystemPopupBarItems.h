#pragma once
// The list parts of the application menu:
// - CKTPRibbonControlSystemPopupBarListCaption: a caption line over a list
//   (bold, with an etched line under it);
// - CKTPRibbonControlSystemPopupBarListItem: a list entry; a numbered one
//   draws its leading "&<digit> " in a column of its own so the texts line
//   up;
// - CKTPRibbonControlSystemPopupBarPinableListItem: an entry with a pin at
//   its right end; clicking the pin toggles the checked (pinned) state
//   without running the item.
// UI thread only.

#include <windows.h>

#include <memory>

#include "platform/platform.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"

class CKTPImageManager;

// Selection state of a pinnable item whose pin area is hot.
constexpr int KTP_RIBBON_PIN_HOT = 5;
// The images of a pinnable item's own image manager.
constexpr UINT KTP_RIBBON_PIN_IMAGE_PINNED = 1000;
constexpr UINT KTP_RIBBON_PIN_IMAGE_UNPINNED = 1001;
// The glyph resources (type "RT_XAML") the images are loaded from.
constexpr UINT KTP_IDR_RIBBON_PIN_PINNED = 9609;
constexpr UINT KTP_IDR_RIBBON_PIN_UNPINNED = 9627;

class CKTPRibbonControlSystemPopupBarListCaption : public CKTPControl {
  DECLARE_SERIAL(CKTPRibbonControlSystemPopupBarListCaption)
 public:
  CKTPRibbonControlSystemPopupBarListCaption();
  ~CKTPRibbonControlSystemPopupBarListCaption() override;

  // The stored width and height.
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
};

class CKTPRibbonControlSystemPopupBarListItem : public CKTPControlButton {
  DECLARE_SERIAL(CKTPRibbonControlSystemPopupBarListItem)
 public:
  CKTPRibbonControlSystemPopupBarListItem();
  ~CKTPRibbonControlSystemPopupBarListItem() override;

  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  void Copy(CKTPControl* pSource, BOOL bRecursive = FALSE) override;

  BOOL IsNumbered() const { return m_bNumbered; }
  void SetNumbered(BOOL bNumbered) { m_bNumbered = bNumbered; }

  // Splits a numbered caption "&<c> <text>" into its number part ("&<c>")
  // and the text; FALSE (and nothing written) when the caption has no such
  // prefix.
  static BOOL SplitNumber(const CString& strCaption, CString& strNumber, CString& strText);

 protected:
  // Draws the icon, the number column and the caption between rc.left and
  // nTextRight.
  void DrawItemText(CDC* pDC, int nTextRight);

 public:
  BOOL m_bNumbered = FALSE;
};

class CKTPRibbonControlSystemPopupBarPinableListItem : public CKTPRibbonControlSystemPopupBarListItem {
  DECLARE_SERIAL(CKTPRibbonControlSystemPopupBarPinableListItem)
 public:
  CKTPRibbonControlSystemPopupBarPinableListItem();
  ~CKTPRibbonControlSystemPopupBarPinableListItem() override;

  void Draw(CDC* pDC) override;
  // In the pin area toggles the pin; elsewhere runs the item.
  void OnLButtonUp(CPoint point) override;
  void OnMouseMove(CPoint point) override;
  BOOL OnSetSelected(int bSelected) override;

  // The pin area: the right 28 (scaled) pixels of the item.
  CRect GetPinRect() const;
  // The checked state, the action's when it follows the action.
  BOOL IsPinned() const;
  CKTPImageManager* GetPinImages() const { return m_pPinImages.get(); }

 private:
  std::unique_ptr<CKTPImageManager> m_pPinImages;
};
