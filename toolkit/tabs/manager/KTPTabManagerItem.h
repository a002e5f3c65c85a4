#pragma once
// One tab of a tab manager. Reference-counted: the manager's item array holds
// one reference, a press or drag loop another while it runs. Its rectangle,
// lengths and row are set by the paint manager's layout; its own navigate
// buttons (a per-tab close button) are deleted by OnRemoved, which the
// manager calls before it releases a removed tab. UI thread only.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/core/KTPCmdTarget.h"
#include "toolkit/tabs/manager/KTPTabManagerNavigateButton.h"

class CKTPTabManager;
class CKTPImageManagerIcon;
class CKTPMarkupUIElement;

// The eight colour tokens a new tab is given in turn.
constexpr COLORREF kKTPTabColorTokenFirst = 0x1000000;
constexpr int kKTPTabColorTokenCount = 8;

class CKTPTabManagerItem : public CKTPCmdTarget {
  DECLARE_DYNAMIC(CKTPTabManagerItem)
  friend class CKTPTabManager;

 public:
  CKTPTabManagerItem();
  // Releases the markup element.
  ~CKTPTabManagerItem() override;

  // The owner's GetItemCaption(this).
  virtual CString GetCaption() const;
  // Stores a change and, with an owner, repositions it.
  virtual void SetVisible(BOOL bVisible);
  // Deletes the item's own navigate buttons.
  virtual void OnRemoved();

  BOOL IsSelected() const;
  BOOL IsHighlighted() const;
  BOOL IsPressed() const;
  BOOL IsEnabled() const { return m_bEnabled; }
  void SetEnabled(BOOL bEnabled) { m_bEnabled = bEnabled; }
  BOOL IsVisible() const { return m_bVisible; }
  BOOL IsClosable() const { return m_bClosable; }
  void SetClosable(BOOL bClosable) { m_bClosable = bClosable; }
  // The owner's OnItemClick(this).
  void Select();
  // The owner's GetItemColor(this).
  COLORREF GetColor() const;
  void SetColor(COLORREF clr) { m_clrItem = clr; }
  // The raw colour field (an RGB value or a colour token).
  COLORREF GetColorValue() const { return m_clrItem; }

  // Stores the rectangle and empties the rectangles of the item's own
  // buttons, which the paint manager places again when it draws the tab.
  void SetRect(const RECT& rc);
  CRect GetRect() const { return m_rcItem; }

  int GetButtonLength() const { return m_nButtonLength; }
  void SetButtonLength(int n) { m_nButtonLength = n; }
  int GetContentLength() const { return m_nContentLength; }
  void SetContentLength(int n) { m_nContentLength = n; }
  int GetImageIndex() const { return m_nImage; }
  void SetImageIndex(int nImage) { m_nImage = nImage; }
  int GetIndex() const { return m_nIndex; }
  HWND GetHandle() const { return m_hWnd; }
  void SetHandle(HWND hWnd) { m_hWnd = hWnd; }
  DWORD_PTR GetData() const { return m_dwData; }
  void SetData(DWORD_PTR dwData) { m_dwData = dwData; }
  const CString& GetCaptionText() const { return m_strCaption; }
  void SetCaption(const CString& str) { m_strCaption = str; }
  const CString& GetTooltip() const { return m_strToolTip; }
  void SetTooltip(const CString& str) { m_strToolTip = str; }
  CKTPTabManager* GetTabManager() const { return m_pManager; }
  int GetRow() const { return m_nRow; }
  void SetRow(int nRow) { m_nRow = nRow; }
  CKTPTabManagerNavigateButtons& GetNavigateButtons() { return m_arrNavigateButtons; }
  const CKTPTabManagerNavigateButtons& GetNavigateButtons() const { return m_arrNavigateButtons; }
  // Parsed markup drawn in place of the caption; the item takes the
  // caller's reference (NULL releases the one it holds).
  CKTPMarkupUIElement* GetMarkupUIElement() const { return m_pMarkupUIElement; }
  void SetMarkupUIElement(CKTPMarkupUIElement* pElement);

  // Draws the icon in the item's state (disabled, hot, checked or normal),
  // turned on left and right rows when the paint manager rotates icons.
  void DrawImage(CDC* pDC, CRect rc, CKTPImageManagerIcon* pIcon);

 protected:
  int m_nButtonLength = 0;
  int m_nContentLength = 0;
  int m_nImage = -1;
  int m_nIndex = -1;
  BOOL m_bEnabled = TRUE;
  BOOL m_bVisible = TRUE;
  HWND m_hWnd = nullptr;
  DWORD_PTR m_dwData = 0;
  CRect m_rcItem;
  CString m_strCaption;
  CString m_strToolTip;
  COLORREF m_clrItem = 0;
  CKTPTabManager* m_pManager = nullptr;
  int m_nRow = 0;
  BOOL m_bClosable = TRUE;
  CKTPTabManagerNavigateButtons m_arrNavigateButtons;
  CKTPMarkupUIElement* m_pMarkupUIElement = nullptr;
};
