/*
 * Implements a tab that keeps its own data but leaves shared state to its manager: selection,
 * highlight and press are answered by comparing the manager's pointers with this tab. Caption and
 * colour also go through the manager, so a host can override them, and a tab without a manager
 * falls back on its own fields. The rest draws the tab's icon, which on left and right rows may be
 * turned through two off-screen pixel buffers.
 */
#include "toolkit/tabs/manager/KTPTabManagerItem.h"

#include <memory>

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

IMPLEMENT_DYNAMIC(CKTPTabManagerItem, CKTPCmdTarget)

CKTPTabManagerItem::CKTPTabManagerItem() = default;

CKTPTabManagerItem::~CKTPTabManagerItem() { KTPMarkupReleaseElement(m_pMarkupUIElement); }

CString CKTPTabManagerItem::GetCaption() const {
  return m_pManager != nullptr ? m_pManager->GetItemCaption(this) : m_strCaption;
}

void CKTPTabManagerItem::SetVisible(BOOL bVisible) {
  // Reduced to TRUE or FALSE first, so that another nonzero value does not look like a change and
  // cause a needless layout.
  bVisible = bVisible ? TRUE : FALSE;
  if (m_bVisible == bVisible) return;
  m_bVisible = bVisible;
  if (m_pManager != nullptr) m_pManager->Reposition();
}

void CKTPTabManagerItem::OnRemoved() { m_arrNavigateButtons.RemoveAll(); }

BOOL CKTPTabManagerItem::IsSelected() const { return m_pManager != nullptr && m_pManager->m_pSelected == this; }
BOOL CKTPTabManagerItem::IsHighlighted() const {
  return m_pManager != nullptr && m_pManager->m_pHighlighted == this;
}
BOOL CKTPTabManagerItem::IsPressed() const { return m_pManager != nullptr && m_pManager->m_pPressed == this; }

void CKTPTabManagerItem::Select() {
  // This goes straight to OnItemClick, so OnBeforeItemClick is not asked as it is for a mouse
  // click.
  if (m_pManager != nullptr) m_pManager->OnItemClick(this);
}

COLORREF CKTPTabManagerItem::GetColor() const {
  return m_pManager != nullptr ? m_pManager->GetItemColor(this) : m_clrItem;
}

void CKTPTabManagerItem::SetRect(const RECT& rc) {
  m_rcItem = rc;
  // The paint manager places the tab's own buttons when it draws the tab.
  for (int i = 0; i < m_arrNavigateButtons.GetSize(); i++) m_arrNavigateButtons[i]->SetRect(0, 0, 0, 0);
}

void CKTPTabManagerItem::SetMarkupUIElement(CKTPMarkupUIElement* pElement) {
  // Without this return, setting the element already held would release it and then keep the
  // pointer.
  if (pElement == m_pMarkupUIElement) return;
  KTPMarkupReleaseElement(m_pMarkupUIElement);
  m_pMarkupUIElement = pElement;
}

namespace {

// A 32-bit top-down DIB section selected into a memory DC of its own.
struct CRotateBuffer {
  HDC hDC = nullptr;
  HBITMAP hBitmap = nullptr;
  HGDIOBJ hOld = nullptr;
  DWORD* pBits = nullptr;

  // On failure, whatever was already created stays in the fields for the destructor to free.
  BOOL Create(HDC hRef, int nSize) {
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = nSize;
    // A negative height puts the top row first in memory, so pixel (x, y) is pBits[y * nSize + x],
    // as Turn expects.
    bmi.bmiHeader.biHeight = -nSize;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pv = nullptr;
    hBitmap = ::CreateDIBSection(hRef, &bmi, DIB_RGB_COLORS, &pv, nullptr, 0);
    if (hBitmap == nullptr) return FALSE;
    hDC = ::CreateCompatibleDC(hRef);
    if (hDC == nullptr) return FALSE;
    hOld = ::SelectObject(hDC, hBitmap);
    pBits = static_cast<DWORD*>(pv);
    return TRUE;
  }
  // Gives the bitmap back unselected (the caller draws it, then deletes it).
  HBITMAP Detach() {
    if (hDC != nullptr) {
      ::SelectObject(hDC, hOld);
      ::DeleteDC(hDC);
      // Clearing both handles keeps the destructor from freeing them a second time; the bitmap now
      // belongs to the caller.
      hDC = nullptr;
    }
    HBITMAP h = hBitmap;
    hBitmap = nullptr;
    return h;
  }
  ~CRotateBuffer() {
    if (hDC != nullptr) {
      ::SelectObject(hDC, hOld);
      ::DeleteDC(hDC);
    }
    // Deleted after the DC has let go of it, because GDI does not delete a bitmap that is still
    // selected.
    if (hBitmap != nullptr) ::DeleteObject(hBitmap);
  }
};

// dst(x, y) takes src turned 90 degrees counter-clockwise (bClockwise FALSE)
// or clockwise; both squares of side n.
void Turn(const DWORD* pSrc, DWORD* pDst, int n, BOOL bClockwise) {
  for (int y = 0; y < n; y++) {
    for (int x = 0; x < n; x++) {
      // With n = 3, a clockwise turn fills dst(2, 0) from src(0, 0), so the top left corner moves
      // to the top right. Counter-clockwise, src(0, 0) goes to dst(0, 2), the bottom left.
      const int sx = bClockwise ? y : n - 1 - y;
      const int sy = bClockwise ? n - 1 - x : x;
      pDst[y * n + x] = pSrc[sy * n + sx];
    }
  }
}

}  // namespace

void CKTPTabManagerItem::DrawImage(CDC* pDC, CRect rc, CKTPImageManagerIcon* pIcon) {
  if (pDC == nullptr || pIcon == nullptr) return;
  // The first match wins: a disabled tab looks disabled even under the mouse, and a selected tab
  // under the mouse looks hot.
  int nState = CKTPImageManagerIcon::stateNormal;
  if (!m_bEnabled)
    nState = CKTPImageManagerIcon::stateDisabled;
  else if (IsHighlighted())
    nState = CKTPImageManagerIcon::stateHot;
  else if (IsSelected())
    nState = CKTPImageManagerIcon::stateChecked;

  CKTPTabPaintManager* pPaintManager = m_pManager != nullptr ? m_pManager->GetPaintManager() : nullptr;
  const int nPosition = pPaintManager != nullptr ? pPaintManager->GetPosition() : ktpTabPositionTop;
  // Only a square can be turned in place, so an icon with unequal sides is drawn upright.
  const BOOL bTurn = pPaintManager != nullptr && pPaintManager->m_bRotateIcons && rc.Width() == rc.Height() &&
                     rc.Width() > 0 && (nPosition == ktpTabPositionLeft || nPosition == ktpTabPositionRight);
  if (bTurn) {
    // The icon is drawn upright into the background turned the other way,
    // so that it comes out turned clockwise over an untouched background.
    const int n = rc.Width();
    CRotateBuffer bufScreen, bufTurned;
    // If a buffer or the copy fails, control drops to the plain draw at the end and the icon
    // appears upright.
    if (bufScreen.Create(pDC->GetSafeHdc(), n) && bufTurned.Create(pDC->GetSafeHdc(), n) &&
        ::BitBlt(bufScreen.hDC, 0, 0, n, n, pDC->GetSafeHdc(), rc.left, rc.top, SRCCOPY)) {
      ::GdiFlush();
      // GDI may still be holding drawing calls back, so each Turn follows a GdiFlush before it
      // touches the pixels directly.
      Turn(bufScreen.pBits, bufTurned.pBits, n, FALSE);
      CDC* pTurnedDC = CDC::FromHandle(bufTurned.hDC);
      pIcon->Draw(pTurnedDC, CPoint(0, 0), nState, CSize(n, n));
      ::GdiFlush();
      Turn(bufTurned.pBits, bufScreen.pBits, n, TRUE);
      // A bitmap can be selected into only one DC at a time, so it leaves its own DC before
      // DrawStateW draws it.
      HBITMAP hResult = bufScreen.Detach();
      ::DrawStateW(pDC->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(hResult), 0, rc.left, rc.top, n, n,
                   DST_BITMAP | DSS_NORMAL);
      ::DeleteObject(hResult);
      return;
    }
  }
  pIcon->Draw(pDC, rc.TopLeft(), nState, rc.Size());
}
