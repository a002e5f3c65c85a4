// The combo box's ordinary drop-down: a popup bar whose window is a system
// list box. Its window, opening and sizing, tracking, painting, mouse and
// keys, its items, saving and copying.
#include <algorithm>
#include <cstdlib>

#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/combo/KTPComboBoxKeys.h"
#include "toolkit/commandbars/controls/combo/KTPControlComboBoxEditCtrl.h"
#include "toolkit/commandbars/controls/combo/KTPControlComboBoxPopupBar.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/persistence/KTPPropExchange.h"
#include "toolkit/common/system/KTPDpi.h"

// Serves as the combo's item store and as its drop-down window. Until CreateListBox first runs,
// items and selection live in m_arrKept and m_nKeptSelection; then they move into the system list
// box, and the item methods choose between the two by m_hWnd. Popup makes the window, starts
// tracking, which lets the site fill the list, and only then sizes it. Hovering and keys move the
// selection, while a button release or Return commits it through the owning combo. Leaving
// tracking merely hides the window, so the items survive for the next opening.
IMPLEMENT_SERIAL(CKTPControlComboBoxList, CKTPControlComboBoxPopupBar, VERSIONABLE_SCHEMA | 44)

namespace {

// Sent to the site before a popup bar opens (lParam: the bar).
constexpr UINT kNotifyPopupOpening = 0x285B;
constexpr int kColorWindow = 5;
constexpr int kColorFrame = 53;
// More items than a list box shows usefully: a saved list claiming more is
// read only this far, so that hostile counts cannot run the load for hours.
constexpr int kMaxLoadedItems = 0x8000;

}  // namespace

BEGIN_MESSAGE_MAP(CKTPControlComboBoxList, CKTPControlComboBoxPopupBar)
  ON_WM_PAINT()
  ON_WM_NCPAINT()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_MESSAGE(WM_MOUSEACTIVATE, &CKTPControlComboBoxList::OnMouseActivateMessage)
END_MESSAGE_MAP()

CKTPControlComboBoxList::CKTPControlComboBoxList() {
  // An m_nMRUWidth of 0 means no width of its own: Popup and OnRecalcLayout then use the width of
  // the opening control.
  m_barPosition = ktpBarListBox;
  m_nMRUWidth = 0;
  m_dwStyle = 0;
}

LRESULT CKTPControlComboBoxList::SendList(UINT nMessage, WPARAM wParam, LPARAM lParam) const {
  // Without a window the answer is LB_ERR, the list box's own sign of failure, so callers need
  // only one test for both cases.
  return m_hWnd ? ::SendMessageW(m_hWnd, nMessage, wParam, lParam) : LB_ERR;
}

// --- The window. ---

BOOL CKTPControlComboBoxList::CreateListBox() {
  if (GetSafeHwnd()) return TRUE;
  // Child and popup are mutually exclusive styles; both are removed here and each branch below
  // adds the one it needs.
  const DWORD dwStyle = m_dwStyle & ~static_cast<DWORD>(WS_DLGFRAME | WS_CHILD | WS_POPUP);
  constexpr DWORD dwExStyle = WS_EX_CLIENTEDGE | WS_EX_TOOLWINDOW;
  CWnd* pSite = GetSite();
  BOOL bCreated = FALSE;
  if (pSite && pSite->GetSafeHwnd() && (dwStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) {
    // Made as the site's child so that its measuring messages reach the
    // site while it is created, then turned into a popup the site owns.
    bCreated = CreateEx(dwExStyle, L"LISTBOX", L"", dwStyle | WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | LBS_NOTIFY,
                        CRect(0, 0, 0, 0), pSite, 0);
    if (bCreated) {
      ::SetParent(m_hWnd, nullptr);
      ::SetWindowLongW(m_hWnd, GWL_STYLE, (::GetWindowLongW(m_hWnd, GWL_STYLE) & ~WS_CHILD) | WS_POPUP);
      ::SetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(pSite->GetSafeHwnd()));
    }
  } else {
    bCreated = CreateEx(dwExStyle, L"LISTBOX", L"", dwStyle | WS_POPUP | WS_CLIPCHILDREN | WS_VSCROLL,
                        CRect(0, 0, 0, 0), nullptr, 0);
  }
  if (!bCreated || !GetSafeHwnd()) return FALSE;
  // The items kept until now go into the window, in their order.
  for (INT_PTR i = 0; i < m_arrKept.GetSize(); ++i) {
    // Inserting at -1 appends and, unlike LB_ADDSTRING, does not sort, so the indices stay those
    // of m_arrKept and the kept selection still names the same item.
    const LRESULT nIndex = SendList(LB_INSERTSTRING, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(m_arrKept[i].strText)));
    if (nIndex >= 0) SendList(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(m_arrKept[i].dwData));
  }
  // Only possible once the items are in, since the list box refuses an index it does not have.
  if (m_nKeptSelection >= 0) SendList(LB_SETCURSEL, static_cast<WPARAM>(m_nKeptSelection));
  // From here on the window alone holds the items. Leaving the kept ones would store them twice.
  m_arrKept.RemoveAll();
  m_nKeptSelection = -1;
  // Without command bars the rows keep the height the list box chose itself.
  if (!GetCommandBars()) return TRUE;
  CKTPDpi* pDpi = KTPDpiHelper();
  if (m_nListIconId == -1) {
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    if (!hFont) hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTW lf{};
    ::GetObjectW(hFont, sizeof(lf), &lf);
    // lfHeight is negative when it gives the character height, hence the absolute value: -12 makes
    // rows of 16 where scaling leaves the 4 as it is.
    SendList(LB_SETITEMHEIGHT, 0, MAKELPARAM(std::abs(lf.lfHeight) + pDpi->ScaleY(4), 0));
  } else if (CKTPImageManager* pImages = GetImageManager()) {
    if (CKTPImageManagerIcon* pIcon = pImages->GetImage(m_nListIconId, 0)) {
      // Rows with icons follow the image: one 16 high gives 20 at the same scale. With no image
      // the row height is left alone.
      SendList(LB_SETITEMHEIGHT, 0, MAKELPARAM(pDpi->ScaleY(pIcon->GetHeight()) + pDpi->ScaleY(4), 0));
    }
  }
  return TRUE;
}

int CKTPControlComboBoxList::GetItemHeight() const {
  const LRESULT nHeight = SendList(LB_GETITEMHEIGHT, 0, 0);
  // A failed query gives 0, so that LB_ERR, which is -1, does not shrink the computed list height.
  return nHeight == LB_ERR ? 0 : static_cast<int>(nHeight);
}

int CKTPControlComboBoxList::CalcListHeight(int nDropDownItemCount) const {
  // An empty list, or a failed count of -1, still shows one row. With rows of 16 and a margin of
  // 4, 30 items and a limit of 12 give 4 + 192 = 196, 5 items give 84, and none give 20.
  const int nItems = std::max(GetCount(), 1);
  const int nRows = std::min(std::max(nDropDownItemCount, 1), nItems);
  return KTPDpiHelper()->ScaleY(4) + GetItemHeight() * nRows;
}

BOOL CKTPControlComboBoxList::Popup(CKTPControlPopup* pControlPopup, BOOL) {
  CKTPCmdTargetHold hold(this);
  // Set before the window is made and the site is told, since GetOwnerCombo may be asked during
  // both.
  m_pControlPopup = pControlPopup;
  if (!CreateListBox()) return FALSE;
  CancelBarToolTips();
  if (CKTPPaintManager* pPaintManager = GetPaintManager(); pPaintManager && pPaintManager->GetRegularFont())
    ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(*pPaintManager->GetRegularFont())),
                   TRUE);
  if (CWnd* pSite = GetOwnerSite(); pSite && pSite->GetSafeHwnd())
    pSite->SendMessage(kNotifyPopupOpening, 0, reinterpret_cast<LPARAM>(this));
  // The site's handler for the opening notice may have destroyed the window.
  if (!GetSafeHwnd()) return FALSE;
  // Right to left is done with right alignment, reading order and a left scroll bar, not with a
  // mirrored window. The window is reused between openings, so both branches set or clear the
  // styles in case the layout direction has changed.
  constexpr DWORD dwRtlStyles = WS_EX_RIGHT | WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR;
  DWORD dwExStyle = static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE));
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (pCommandBars && pCommandBars->IsLayoutRTL())
    dwExStyle = (dwExStyle & ~static_cast<DWORD>(WS_EX_LAYOUTRTL)) | dwRtlStyles;
  else
    dwExStyle &= ~dwRtlStyles;
  ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(dwExStyle));

  // Tracking starts before the size is worked out because it sends CBN_DROPDOWN, and a site may
  // fill the list in answer. Measured earlier, the height would be that of the old rows.
  SetTrackingMode(TRUE, FALSE, FALSE);
  // Those same handlers may have closed the list or destroyed its window, and then nothing must be
  // placed or shown.
  if (!GetSafeHwnd() || !m_bTracking) return FALSE;
  UpdatePlacement();
  CKTPControlComboBox* pOwner = GetOwnerCombo();
  // A width of at least 1 set on the list wins over the control's. Without an owning combo the
  // height is limited to 12 rows.
  const int nWidth = m_nMRUWidth >= 1 ? m_nMRUWidth : (pControlPopup ? pControlPopup->GetRect().Width() : 0);
  const int nHeight = CalcListHeight(pOwner ? pOwner->GetDropDownItemCount() : 12);
  UpdateLocation(CSize(nWidth, nHeight));
  ::EnableWindow(m_hWnd, TRUE);
  // Sized to its rows, the list may hide its scroll bar. On the left (right
  // to left) that moves the client's origin, and the strip the bar held
  // would keep what lay there before: the whole window is painted afresh.
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
  return TRUE;
}

void CKTPControlComboBoxList::OnRecalcLayout() {
  // The list's size follows its rows, not a layout of controls.
  if (!GetSafeHwnd() || !m_bTracking || !m_pControlPopup) return;
  // The same width and row rules as in Popup, so that items added or removed while the list is
  // open change only its height.
  CKTPControlComboBox* pOwner = GetOwnerCombo();
  const int nWidth = m_nMRUWidth >= 1 ? m_nMRUWidth : m_pControlPopup->GetRect().Width();
  UpdateLocation(CSize(nWidth, CalcListHeight(pOwner ? pOwner->GetDropDownItemCount() : 12)));
}

BOOL CKTPControlComboBoxList::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard) {
  // Read before the base class changes it: only a real change of state may add or remove the
  // capture and notify the site, so a repeated call does neither twice.
  const BOOL bWasTracking = m_bTracking;
  CKTPCmdTargetHold hold(this);
  // The popup bar's own leaving destroys its window; the list keeps it (and
  // its items) and only hides it.
  if (!CKTPCommandBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard)) return FALSE;
  CKTPControlComboBox* pOwner = GetOwnerCombo();
  if (bMode && !bWasTracking) {
    KTPMouseManager()->AddCapture();
    if (pOwner) {
      CKTPCmdTargetHold holdOwner(pOwner);
      // The list is matched to the combo before CBN_DROPDOWN, so that the site's handler finds the
      // right item selected.
      pOwner->SyncListSelection();
      pOwner->NotifySite(CBN_DROPDOWN);
    }
  } else if (!bMode && bWasTracking) {
    if (pOwner) {
      CKTPCmdTargetHold holdOwner(pOwner);
      pOwner->NotifySite(CBN_CLOSEUP);
    }
    KTPMouseManager()->RemoveCapture();
    // Hidden and not destroyed, because the window now holds the only copy of the items.
    if (GetSafeHwnd()) ::ShowWindow(m_hWnd, SW_HIDE);
    if (CKTPCommandBar* pParent = GetParentCommandBar()) pParent->SetPopuped(-1);
    m_pControlPopup = nullptr;
    // The control keeps its link to the bar: the opening control is the
    // one the bar was attached to.
    if (pOwner && pOwner->GetCommandBar() == this) m_pControlPopup = pOwner;
  }
  return TRUE;
}

// --- Painting. ---

void CKTPControlComboBoxList::DrawCommandBar(CDC* pDC, CRect) {
  if (!pDC || !GetSafeHwnd()) return;
  CRect rcClient;
  ::GetClientRect(m_hWnd, &rcClient);
  pDC->FillSolidRect(rcClient, KTPGetColor(kColorWindow));
  // The system list box draws into a device context passed with WM_PAINT, which is what lets
  // OnPaint send it to a buffer. The fill before it covers the area below the last row.
  DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(pDC->GetSafeHdc()), 0);
}

void CKTPControlComboBoxList::OnPaint() {
  CPaintDC dc(this);
  CRect rcClient;
  ::GetClientRect(m_hWnd, &rcClient);
  // Drawn off the screen to avoid flicker. The buffer is declared after dc and therefore destroyed
  // first, while the paint context is still valid.
  CKTPBufferDC dcBuffer(dc.GetSafeHdc(), rcClient);
  DrawCommandBar(&dcBuffer, rcClient);
}

void CKTPControlComboBoxList::OnNcPaint() {
  // The default handling draws the scroll bar and the system's edge first; the frames below then
  // go over that edge. In the other order they would be painted out.
  Default();
  HDC hDC = ::GetWindowDC(m_hWnd);
  if (!hDC) return;
  CRect rc;
  ::GetWindowRect(m_hWnd, &rc);
  // A window context counts from the window's own corner: a window at (300,200) to (420,300) is
  // framed as (0,0) to (120,100).
  rc.OffsetRect(-rc.left, -rc.top);
  CKTPPaintManager* pPaintManager = GetPaintManager();
  const COLORREF clrFrame = pPaintManager ? pPaintManager->GetIndexedColor(kColorFrame) : KTPGetColor(kColorFrame);
  const COLORREF clrInner = pPaintManager ? pPaintManager->GetIndexedColor(kColorWindow) : KTPGetColor(kColorWindow);
  // Two rings, each one pixel wide, from the outside in: the frame colour, then the window colour.
  for (COLORREF clr : {clrFrame, clrInner}) {
    if (HBRUSH hBrush = ::CreateSolidBrush(clr)) {
      ::FrameRect(hDC, &rc, hBrush);
      ::DeleteObject(hBrush);
    }
    rc.DeflateRect(1, 1);
  }
  ::ReleaseDC(m_hWnd, hDC);
}

BOOL CKTPControlComboBoxList::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }

// A click in the list must not activate it, or the edit field would lose the focus and the combo
// would close the list before the button is released.
LRESULT CKTPControlComboBoxList::OnMouseActivateMessage(WPARAM, LPARAM) { return MA_NOACTIVATE; }

void CKTPControlComboBoxList::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (CKTPControlComboBox* pOwner = GetOwnerCombo()) pOwner->DrawItem(lpDrawItemStruct);
}

void CKTPControlComboBoxList::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  if (CKTPControlComboBox* pOwner = GetOwnerCombo()) pOwner->MeasureItem(lpMeasureItemStruct);
}

// --- Mouse and keys. ---

void CKTPControlComboBoxList::OnMouseMove(UINT nFlags, CPoint point) {
  // The low word is the nearest item and the high word tells a point outside. The selection is
  // sent only when the item changes, which saves a repaint on each move over the same row.
  const LRESULT nHit = SendList(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
  // A point below the last row leaves the selection the last hover gave.
  if (nHit != LB_ERR && HIWORD(nHit) == 0 && static_cast<int>(LOWORD(nHit)) != GetCurSel())
    SendList(LB_SETCURSEL, LOWORD(nHit), 0);
  CKTPPopupBar::OnMouseMove(nFlags, point);
}

// The press is kept from the list box, which would start its own selecting and capture. Hovering
// has already selected the row, and the release commits it.
void CKTPControlComboBoxList::OnLButtonDown(UINT, CPoint) {}

void CKTPControlComboBoxList::OnLButtonUp(UINT, CPoint) {
  CKTPControlComboBox* pOwner = GetOwnerCombo();
  if (!pOwner) return;
  CKTPCmdTargetHold hold(this);
  CKTPCmdTargetHold holdOwner(pOwner);
  // The combo takes over the selected item first, so that OnExecute works with the new choice.
  // Both objects are held because executing can close the list.
  pOwner->OnSelChanged();
  pOwner->OnExecute();
}

int CKTPControlComboBoxList::OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam,
                                           LRESULT& lResult) {
  if (nMessage == WM_MOUSEWHEEL && GetSafeHwnd()) {
    // The wheel goes straight to the list box's own procedure, so the open list scrolls whichever
    // window the message was meant for.
    DefWindowProc(WM_MOUSEWHEEL, wParam, lParam);
    return 1;
  }
  return CKTPControlComboBoxPopupBar::OnHookMessage(hWnd, nMessage, wParam, lParam, lResult);
}

BOOL CKTPControlComboBoxList::OnHookKeyDown(UINT nChar, LPARAM lParam) {
  CKTPControlComboBox* pOwner = GetOwnerCombo();
  if (!pOwner) return CKTPPopupBar::OnHookKeyDown(nChar, lParam);
  CKTPControlComboBoxEditCtrl* pEdit = pOwner->GetEditCtrl();
  // During input method composition Escape, Tab and Return belong to the composition and are not
  // acted on here.
  if (!pEdit || !pEdit->IsImeComposing()) {
    switch (nChar) {
      case VK_ESCAPE:
        // FALSE leaves Escape to a focused combo, whose own OnHookKeyDown closes the list and
        // restores selection and text.
        return pOwner->IsFocused() ? FALSE : CKTPPopupBar::OnHookKeyDown(nChar, lParam);
      case VK_TAB:
        return FALSE;
      case VK_RETURN: {
        // Both are held across OnExecute, which can close this list and run the site's handlers.
        CKTPCmdTargetHold hold(this);
        CKTPCmdTargetHold holdOwner(pOwner);
        pOwner->OnExecute();
        return TRUE;
      }
      default:
        break;
    }
  }
  return ProcessHookKeyDown(pOwner, nChar, lParam);
}

BOOL CKTPControlComboBoxList::ProcessHookKeyDown(CKTPControlComboBox* pCombo, UINT nChar, LPARAM lParam) {
  // Keys move the selection as the list box moves it, open or closed: a
  // focused combo's first key makes the window.
  if (!pCombo || !CreateListBox()) return FALSE;
  // Taken before the list box sees the key, so that OnKeySelectionMoved can compare the old
  // selection with the new one.
  const int nOld = GetCurSel();
  const BOOL bAlt = ktp_combo::IsAltDown();
  if (pCombo->GetDropDown()) {
    if (bAlt) return FALSE;
    // With an edit field, all other keys are for typing, so the list takes just these four.
    // Without one, the list gets the whole keyboard except the keys that open and close it.
    if (nChar != VK_PRIOR && nChar != VK_NEXT && nChar != VK_UP && nChar != VK_DOWN) return FALSE;
    DefWindowProc(WM_KEYDOWN, nChar, lParam);
  } else {
    if (bAlt && (nChar == VK_UP || nChar == VK_DOWN)) return FALSE;
    if (!bAlt && nChar == VK_F4) return FALSE;
    // The key as the list box would have had it from the dialog manager,
    // and the character it makes (the list's type-ahead search).
    MSG msg{m_hWnd, WM_KEYDOWN, nChar, lParam, 0, {0, 0}};
    ::TranslateMessage(&msg);
    DefWindowProc(WM_KEYDOWN, nChar, lParam);
    // TranslateMessage only queues the character. It is fetched here so that type-ahead has moved
    // the selection before OnKeySelectionMoved looks at it.
    MSG msgChar{};
    while (GetSafeHwnd() && ::PeekMessageW(&msgChar, m_hWnd, WM_CHAR, WM_CHAR, PM_REMOVE))
      DefWindowProc(WM_CHAR, msgChar.wParam, msgChar.lParam);
  }
  OnKeySelectionMoved(pCombo, nOld);
  return TRUE;
}

// --- The list operations. ---

int CKTPControlComboBoxList::GetCurSel() const {
  // Both sources use -1 for no selection, since LB_ERR has that value.
  return m_hWnd ? static_cast<int>(SendList(LB_GETCURSEL)) : m_nKeptSelection;
}

// Searches the kept items as the list box would, wrapping round once. With 4 items and nStart 1
// the order is 2, 3, 0, 1; a start of -1 or one past the end begins at item 0. An empty list or a
// null text gives LB_ERR.
int CKTPControlComboBoxList::FindKept(int nStart, LPCWSTR lpszText, BOOL bExact) const {
  const int nCount = static_cast<int>(m_arrKept.GetSize());
  if (nCount == 0 || !lpszText) return LB_ERR;
  const int nLength = static_cast<int>(wcslen(lpszText));
  // As the list box searches: from the item after nStart round to nStart.
  const int nFirst = nStart < 0 || nStart >= nCount ? 0 : nStart + 1;
  for (int n = 0; n < nCount; ++n) {
    const CString& strItem = m_arrKept[(nFirst + n) % nCount].strText;
    // A prefix search compares only as many characters as were asked for, ignoring case: "ar"
    // finds "Arial". An exact search compares whole lengths, so "Arial" does not find "Arial
    // Black".
    if (!bExact && strItem.GetLength() < nLength) continue;
    const int nCompared = bExact ? strItem.GetLength() : nLength;
    if (::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, strItem, nCompared, lpszText, nLength) == CSTR_EQUAL)
      return (nFirst + n) % nCount;
  }
  return LB_ERR;
}

int CKTPControlComboBoxList::FindString(int nStart, LPCWSTR lpszText) const {
  if (!m_hWnd) return FindKept(nStart, lpszText, FALSE);
  return static_cast<int>(SendList(LB_FINDSTRING, static_cast<WPARAM>(nStart), reinterpret_cast<LPARAM>(lpszText)));
}

int CKTPControlComboBoxList::FindStringExact(int nStart, LPCWSTR lpszText) const {
  if (!m_hWnd) return FindKept(nStart, lpszText, TRUE);
  return static_cast<int>(
      SendList(LB_FINDSTRINGEXACT, static_cast<WPARAM>(nStart), reinterpret_cast<LPARAM>(lpszText)));
}

int CKTPControlComboBoxList::SetTopIndex(int nIndex) {
  return static_cast<int>(SendList(LB_SETTOPINDEX, static_cast<WPARAM>(nIndex)));
}

void CKTPControlComboBoxList::SetCurSel(int nIndex) {
  if (!m_hWnd) {
    // An index out of range clears the selection, so m_nKeptSelection is either -1 or a valid
    // index into m_arrKept.
    m_nKeptSelection = nIndex >= 0 && nIndex < m_arrKept.GetSize() ? nIndex : -1;
    return;
  }
  SendList(LB_SETCURSEL, static_cast<WPARAM>(nIndex));
}

void CKTPControlComboBoxList::GetText(int nIndex, CString& strText) const {
  strText.Empty();
  if (!m_hWnd) {
    if (nIndex >= 0 && nIndex < m_arrKept.GetSize()) strText = m_arrKept[nIndex].strText;
    return;
  }
  // The announced length can exceed the real one, so it only sizes the buffer, with one place more
  // for the terminator; the count copied sets the final length. A bad index leaves the string
  // empty.
  const LRESULT nLength = SendList(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex));
  if (nLength == LB_ERR || nLength < 0) return;
  LPWSTR lpsz = strText.GetBuffer(static_cast<int>(nLength) + 1);
  const LRESULT nCopied = SendList(LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpsz));
  strText.ReleaseBuffer(nCopied == LB_ERR ? 0 : static_cast<int>(std::min<LRESULT>(nCopied, nLength)));
}

int CKTPControlComboBoxList::GetCount() const {
  return m_hWnd ? static_cast<int>(SendList(LB_GETCOUNT)) : static_cast<int>(m_arrKept.GetSize());
}

// --- Items. ---

int CKTPControlComboBoxList::AddString(LPCWSTR lpszItem) {
  if (!lpszItem) lpszItem = L"";
  if (m_hWnd) return static_cast<int>(SendList(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem)));
  int nIndex = static_cast<int>(m_arrKept.GetSize());
  // Equal items are passed over, so a new one lands behind them: "beta" added to "Alpha", "Beta",
  // "Delta" stops at "Delta" and gets index 2. Without LBS_SORT it is appended.
  if (m_dwStyle & LBS_SORT) {
    // Before the first item that sorts after it, as the list box puts it.
    for (int i = 0; i < nIndex; ++i) {
      if (::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, m_arrKept[i].strText, -1, lpszItem, -1) ==
          CSTR_GREATER_THAN) {
        nIndex = i;
        break;
      }
    }
  }
  return InsertString(nIndex, lpszItem);
}

int CKTPControlComboBoxList::InsertString(int nIndex, LPCWSTR lpszItem) {
  if (!lpszItem) lpszItem = L"";
  if (m_hWnd)
    return static_cast<int>(SendList(LB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszItem)));
  const int nCount = static_cast<int>(m_arrKept.GetSize());
  // The list box's convention: -1 appends, and any other index outside 0 to the count is refused
  // with LB_ERR.
  if (nIndex == -1) nIndex = nCount;
  if (nIndex < 0 || nIndex > nCount) return LB_ERR;
  KeptItem item;
  item.strText = lpszItem;
  m_arrKept.InsertAt(nIndex, item);
  // Keeps the selection on the same item: with 2 selected, inserting at 1 makes it 3, while
  // inserting at 3 leaves it. No selection, -1, is not touched because nIndex is at least 0 here.
  if (m_nKeptSelection >= nIndex) ++m_nKeptSelection;
  return nIndex;
}

int CKTPControlComboBoxList::DeleteString(int nIndex) {
  if (m_hWnd) return static_cast<int>(SendList(LB_DELETESTRING, static_cast<WPARAM>(nIndex)));
  if (nIndex < 0 || nIndex >= m_arrKept.GetSize()) return LB_ERR;
  m_arrKept.RemoveAt(nIndex);
  // Deleting the selected item clears the selection, and deleting one before it moves it down:
  // with 3 selected, removing 1 gives 2.
  if (m_nKeptSelection == nIndex)
    m_nKeptSelection = -1;
  else if (m_nKeptSelection > nIndex)
    --m_nKeptSelection;
  // The number of items left, as LB_DELETESTRING answers.
  return static_cast<int>(m_arrKept.GetSize());
}

void CKTPControlComboBoxList::ResetContent() {
  // Both stores are emptied without asking which is in use; with no window the message simply is
  // not sent.
  m_arrKept.RemoveAll();
  m_nKeptSelection = -1;
  SendList(LB_RESETCONTENT);
}

DWORD_PTR CKTPControlComboBoxList::GetItemData(int nIndex) const {
  if (!m_hWnd) return nIndex >= 0 && nIndex < m_arrKept.GetSize() ? m_arrKept[nIndex].dwData : 0;
  const LRESULT nData = SendList(LB_GETITEMDATA, static_cast<WPARAM>(nIndex));
  // An unknown index reads as 0, the same answer the kept items give.
  return nData == LB_ERR ? 0 : static_cast<DWORD_PTR>(nData);
}

int CKTPControlComboBoxList::SetItemData(int nIndex, DWORD_PTR dwData) {
  if (m_hWnd)
    return static_cast<int>(SendList(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwData)));
  if (nIndex < 0 || nIndex >= m_arrKept.GetSize()) return LB_ERR;
  m_arrKept[nIndex].dwData = dwData;
  return TRUE;
}

// --- Saving, copying. ---

void CKTPControlComboBoxList::DoPropExchange(CKTPPropExchange* pPX) {
  CKTPControlComboBoxPopupBar::DoPropExchange(pPX);
  // Data of schema 23 or older has no icon id, so reading it leaves the present one. The item data
  // below is likewise present only from schema 37 on.
  if (pPX->GetSchema() > 23) {
    long nListIconId = m_nListIconId;
    PX_Long(pPX, L"ListIconId", nListIconId, -1);
    m_nListIconId = static_cast<int>(nListIconId);
  }
  CKTPPropExchangeSection items(pPX->GetSection(L"Items"));
  if (!static_cast<CKTPPropExchange*>(items)) return;
  const BOOL bItemData = pPX->GetSchema() > 36;
  CString strKey;
  if (pPX->IsLoading()) {
    // The items are kept until the list first drops: loading makes no window.
    ResetContent();
    const DWORD dwStored = items->ReadCount();
    // Limited while still unsigned: a stored 0xFFFFFFFF becomes 32768, whereas converting first
    // would give -1.
    const int nCount = static_cast<int>(std::min<DWORD>(dwStored, kMaxLoadedItems));
    for (int i = 0; i < nCount; ++i) {
      CString strItem;
      strKey.Format(L"Item%i", i);
      PX_String(items, strKey, strItem, L"");
      // A sorted list may put the item elsewhere than at i, so its data goes to the index
      // returned.
      const int nIndex = AddString(strItem);
      if (bItemData) {
        long nData = 0;
        strKey.Format(L"ItemData%i", i);
        PX_Long(items, strKey, nData, 0);
        // The step through ULONG prevents sign extension on 64-bit Windows: a stored -1 becomes
        // 0xFFFFFFFF, not a value with all 64 bits set.
        if (nIndex >= 0) SetItemData(nIndex, static_cast<DWORD_PTR>(static_cast<ULONG>(nData)));
      }
    }
    return;
  }
  // A failed LB_GETCOUNT gives -1, which written as a DWORD would be a huge count.
  const int nCount = std::max(GetCount(), 0);
  items->WriteCount(static_cast<DWORD>(nCount));
  for (int i = 0; i < nCount; ++i) {
    CString strItem;
    GetText(i, strItem);
    strKey.Format(L"Item%i", i);
    PX_String(items, strKey, strItem, L"");
    if (bItemData) {
      long nData = static_cast<long>(GetItemData(i));
      strKey.Format(L"ItemData%i", i);
      PX_Long(items, strKey, nData, 0);
    }
  }
}

void CKTPControlComboBoxList::Copy(CKTPCommandBar* pCommandBar, BOOL bRecursive) {
  if (!pCommandBar || pCommandBar == this) return;
  CKTPControlComboBoxPopupBar::Copy(pCommandBar, bRecursive);
  CKTPControlComboBoxList* pSource = DYNAMIC_DOWNCAST(CKTPControlComboBoxList, pCommandBar);
  // Another kind of popup bar has no items to give: only the base class's part is copied, and the
  // present items stay.
  if (!pSource) return;
  m_nListIconId = pSource->m_nListIconId;
  // The copy holds the source's items, not its own old ones and theirs.
  ResetContent();
  const int nCount = pSource->GetCount();
  for (int i = 0; i < nCount; ++i) {
    CString strItem;
    pSource->GetText(i, strItem);
    // The data follows the returned index here too, since this list may sort where the source did
    // not.
    const int nIndex = AddString(strItem);
    if (nIndex >= 0) SetItemData(nIndex, pSource->GetItemData(i));
  }
}

CKTPCommandBar* CKTPControlComboBoxList::Clone(BOOL bRecursive) { return CKTPPopupBar::Clone(bRecursive); }
