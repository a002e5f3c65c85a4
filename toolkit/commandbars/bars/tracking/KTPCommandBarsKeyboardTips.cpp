// Keyboard tips: the tips a bar makes for its controls (and a top-level
// bar for the other bars), the letters the owner gives them, their windows
// next to their anchors, and the owner keeping them in step with the
// keyboard's use of the bars.
//
// Letters: each tip starts with its caption's accelerator (else its first
// character) or the letters it was given. Tips that share a first letter
// get a second one, taken from their captions where possible; every second
// letter of a group is different, so every tip can be typed to the end.
#include <algorithm>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/tracking/KTPCommandBarKeyboardTip.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"

namespace {

using CTipArray = CArray<CKTPCommandBarKeyboardTip*, CKTPCommandBarKeyboardTip*>;

constexpr DWORD kFlagNoKeyboardTip = 0x2;  // control flag: no tip, no keyboard navigation
constexpr BYTE kDisabledTipAlpha = 150;

// Second letters when a caption has none left: digits, then letters, then
// the punctuation keys typed without Shift. A running number would repeat
// itself from the tenth tip on and leave tips that cannot be told apart.
constexpr WCHAR kSpareLetters[] = L"1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ-=[];',./`\\";

BOOL IsUsed(const CString& strUsed, WCHAR ch) { return strUsed.Find(ch) >= 0; }

// The first letter of a tip without letters of its own: the caption's
// accelerator, else its first character (a trailing '&' marks nothing).
CString FirstLetter(const CString& strCaption) {
  const int nPos = KTPFindAccelPos(strCaption);
  if (nPos >= 0 && nPos + 1 < strCaption.GetLength()) return CString(strCaption[nPos + 1]);
  return CString(strCaption[0]);
}

// A second letter for a tip of a group, from its upper-cased caption: a
// word's first character first, then any character, else a spare one.
// 0 when every candidate is taken.
WCHAR SecondLetter(const CString& strCaption, WCHAR chFirst, const CString& strUsed) {
  const int nLength = strCaption.GetLength();
  for (int i = 0; i + 1 < nLength; ++i) {
    if (strCaption[i] != L' ') continue;
    const WCHAR ch = strCaption[i + 1];
    if (!IsUsed(strUsed, ch)) return ch;
  }
  int nStart = nLength > 0 && strCaption[0] == L'&' ? 1 : 0;
  if (nStart < nLength && strCaption[nStart] == chFirst) ++nStart;
  for (int i = nStart; i < nLength; ++i) {
    if (!IsUsed(strUsed, strCaption[i])) return strCaption[i];
  }
  for (const WCHAR* p = kSpareLetters; *p; ++p) {
    if (!IsUsed(strUsed, *p)) return *p;
  }
  return 0;
}

// Gives every tip its letters; drops tips that have neither letters nor a
// caption, and the rare tip for which no distinct second letter is left.
void AssignLetters(CTipArray& arrTips) {
  for (INT_PTR i = arrTips.GetSize() - 1; i >= 0; --i) {
    CKTPCommandBarKeyboardTip* pTip = arrTips[i];
    CString strText = pTip->GetTipText();
    pTip->SetExplicit(!strText.IsEmpty());
    CString strCaption = pTip->GetCaption();
    if (strText.IsEmpty() && strCaption.IsEmpty()) {
      arrTips.RemoveAt(i);
      CKTPCommandBars::DestroyKeyboardTip(pTip);
      continue;
    }
    strCaption.MakeUpper();
    pTip->SetCaption(strCaption);
    if (strText.IsEmpty()) {
      const CString strDefault = pTip->GetDefaultLetters();
      strText = strDefault.IsEmpty() ? FirstLetter(strCaption) : strDefault;
    }
    // Typing ignores case: so does telling the tips apart.
    strText.MakeUpper();
    pTip->SetTipText(strText);
  }

  // Tips left out are taken off only after every group is lettered: taken
  // off on the way, the tip after one would move into its place and be
  // passed over.
  CTipArray arrLeftOut;
  const auto firstOf = [](CKTPCommandBarKeyboardTip* pTip) {
    const CString strText = pTip->GetTipText();
    return strText.IsEmpty() ? WCHAR(0) : strText[0];
  };
  for (INT_PTR i = 0; i < arrTips.GetSize(); ++i) {
    const WCHAR chFirst = firstOf(arrTips[i]);
    if (chFirst == 0) continue;
    CTipArray arrGroup;
    for (INT_PTR j = i; j < arrTips.GetSize(); ++j) {
      if (firstOf(arrTips[j]) == chFirst) arrGroup.Add(arrTips[j]);
    }
    if (arrGroup.GetSize() < 2) continue;
    // Second letters already spoken for, longer explicit tips' included:
    // a two-letter tip must not be the start of a longer one.
    CString strUsed = L"& ";
    for (INT_PTR j = 0; j < arrGroup.GetSize(); ++j) {
      const CString strText = arrGroup[j]->GetTipText();
      if (strText.GetLength() >= 2) strUsed += strText[1];
    }
    for (INT_PTR j = 0; j < arrGroup.GetSize(); ++j) {
      CKTPCommandBarKeyboardTip* pTip = arrGroup[j];
      const CString strText = pTip->GetTipText();
      if (strText.GetLength() > 1) continue;
      const WCHAR ch = SecondLetter(pTip->GetCaption(), chFirst, strUsed);
      if (ch == 0) {
        // Left with one letter it would shadow its group: it is left out
        // (and marked so, so that a later pass over the group skips it).
        pTip->SetTipText(CString());
        arrLeftOut.Add(pTip);
        continue;
      }
      strUsed += ch;
      pTip->SetTipText(strText + ch);
    }
  }
  for (INT_PTR j = 0; j < arrLeftOut.GetSize(); ++j) {
    CKTPCommandBarKeyboardTip* pTip = arrLeftOut[j];
    for (INT_PTR k = arrTips.GetSize() - 1; k >= 0; --k) {
      if (arrTips[k] == pTip) arrTips.RemoveAt(k);
    }
    CKTPCommandBars::DestroyKeyboardTip(pTip);
  }
}

// The tip's window rectangle on the screen for its letters' extent.
CRect TipWindowRect(CKTPCommandBarKeyboardTip* pTip, CKTPCommandBar* pBar, CSize szText, BOOL bRightToLeft) {
  CKTPDpi* pDpi = KTPDpiHelper();
  const int nHeight = std::max(static_cast<int>(szText.cy) + pDpi->ScaleY(2), pDpi->ScaleY(15));
  const int nWidth = std::max(static_cast<int>(szText.cx) + pDpi->ScaleX(6), pDpi->ScaleX(16));
  CPoint pt = pTip->GetAnchor();
  CObject* pOwner = pTip->GetOwner();
  if (pOwner && pOwner->IsKindOf(RUNTIME_CLASS(CKTPControl))) pBar->ClientToScreen(&pt);
  const int nAlign = pTip->GetAlign();
  const int nTop = pt.y - ((nAlign & CKTPCommandBarKeyboardTip::ktpTipAlignVCenter) ? nHeight / 2
                           : (nAlign & CKTPCommandBarKeyboardTip::ktpTipAlignBottom) ? nHeight
                                                                                     : 0);
  const int nLeft = pt.x - ((nAlign & CKTPCommandBarKeyboardTip::ktpTipAlignCenter) ? nWidth / 2
                            : ((nAlign & CKTPCommandBarKeyboardTip::ktpTipAlignRight) || bRightToLeft) ? nWidth
                                                                                                      : 0);
  return CRect(nLeft, nTop, nLeft + nWidth, nTop + nHeight);
}

}  // namespace

// ---------------------------------------------------------------------------
// The tips of a bar.

CString CKTPControl::GetKeyboardTip() const {
  if (!m_strKeyboardTip.IsEmpty()) return m_strKeyboardTip;
  return m_pAction ? m_pAction->GetKeyboardTip() : CString();
}

void CKTPCommandBar::CreateKeyboardTips() {
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars) return;
  CTipArray& arrTips = pCommandBars->GetKeyboardTips();
  CKTPDpi* pDpi = KTPDpiHelper();
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTPControl* pControl = GetControl(i);
    if (!pControl || !pControl->IsVisible()) continue;
    const CString strCaption = pControl->GetCaption();
    if (strCaption.IsEmpty() || (pControl->GetFlags() & kFlagNoKeyboardTip) ||
        pControl->GetType() == ktpControlGallery)
      continue;
    const CRect rc = pControl->GetRect();
    auto* pTip = new CKTPCommandBarKeyboardTip(pCommandBars, pControl, strCaption, rc.left + pDpi->ScaleX(12),
                                               rc.bottom - pDpi->ScaleY(11), 0, pControl->GetEnabled());
    const CString strOwnTip = pControl->GetKeyboardTip();
    if (!strOwnTip.IsEmpty()) pTip->SetTipText(strOwnTip);
    arrTips.Add(pTip);
  }
  // A popup's tips stay inside the popup.
  if (GetParentCommandBar()) return;
  for (int i = 0; i < pCommandBars->GetToolBarCount(); ++i) {
    CKTPToolBar* pBar = pCommandBars->GetToolBarAt(i);
    if (pBar == this || !IsCommandBarShown(pBar)) continue;
    CRect rcWindow;
    ::GetWindowRect(pBar->GetSafeHwnd(), &rcWindow);
    arrTips.Add(new CKTPCommandBarKeyboardTip(pCommandBars, pBar, pBar->GetTitle(), rcWindow.left, rcWindow.top, 0,
                                              TRUE));
  }
}

// ---------------------------------------------------------------------------
// The owner's tips.

void CKTPCommandBars::HideKeyboardTips() {
  DestroyKeyboardTips();
  m_pKeyboardTipsBar = nullptr;
  m_nKeyboardTipsLevel = 0;
  m_nKeyboardTipsTyped = 0;
}

void CKTPCommandBars::OnBarDestroyed(CKTPCommandBar* pBar) {
  BOOL bTheirs = pBar && pBar == m_pKeyboardTipsBar;
  for (INT_PTR i = 0; !bTheirs && i < m_arrKeyboardTips.GetSize(); ++i)
    bTheirs = m_arrKeyboardTips[i]->GetOwner() == pBar;
  if (bTheirs) HideKeyboardTips();
}

void CKTPCommandBars::ShowKeyboardTips(CKTPCommandBar* pCommandBar, int nLevel) {
  HideKeyboardTips();
  if (!m_options.bShowKeyboardTips || !pCommandBar || !pCommandBar->GetSafeHwnd() || nLevel < 1) return;

  CWnd::CancelToolTips(FALSE);
  CancelToolTips();
  m_pKeyboardTipsBar = pCommandBar;
  m_nKeyboardTipsLevel = nLevel;
  m_nKeyboardTipsTyped = 0;
  pCommandBar->UpdateWindow();

  pCommandBar->CreateKeyboardTips();
  if (m_arrKeyboardTips.GetSize() == 0) {
    m_pKeyboardTipsBar = nullptr;
    return;
  }
  AssignLetters(m_arrKeyboardTips);

  CKTPPaintManager* pPaintManager = GetPaintManager();
  CClientDC dc(pCommandBar);
  CFont* pOldFont = nullptr;
  if (pPaintManager->GetStatusFont()->GetSafeHandle()) pOldFont = dc.SelectObject(pPaintManager->GetStatusFont());
  const BOOL bRightToLeft = IsLayoutRTL();
  LPCWSTR lpszClass = AfxRegisterWndClass(CS_SAVEBITS);
  for (INT_PTR i = 0; i < m_arrKeyboardTips.GetSize(); ++i) {
    CKTPCommandBarKeyboardTip* pTip = m_arrKeyboardTips[i];
    if (!pTip->IsTipVisible()) continue;
    const CRect rc = TipWindowRect(pTip, pCommandBar, dc.GetTextExtent(pTip->GetTipText()), bRightToLeft);
    // Without layered windows a disabled tip is only drawn in grey.
    const BOOL bTranslucent = pPaintManager->m_pfnSetLayeredWindowAttributes && !pTip->IsEnabled();
    const DWORD dwExStyle = WS_EX_TOOLWINDOW | (bTranslucent ? WS_EX_LAYERED : 0);
    if (!pTip->CreateEx(dwExStyle, lpszClass, L"", WS_POPUP, rc, pCommandBar, 0)) continue;
    pTip->SetWindowPos(&CWnd::wndTop, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    pPaintManager->DrawKeyboardTip(nullptr, pTip, TRUE);
    if (bTranslucent) pPaintManager->m_pfnSetLayeredWindowAttributes(pTip->GetSafeHwnd(), 0, kDisabledTipAlpha, LWA_ALPHA);
  }
  if (pOldFont) dc.SelectObject(pOldFont);

  for (INT_PTR i = 0; i < m_arrKeyboardTips.GetSize(); ++i) {
    CKTPCommandBarKeyboardTip* pTip = m_arrKeyboardTips[i];
    if (!pTip->IsTipVisible() || !pTip->GetSafeHwnd()) continue;
    pTip->SetWindowPos(nullptr, 0, 0, 0, 0,
                       SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER);
  }
}

int CKTPCommandBars::GetKeyboardTipsLevel(CKTPCommandBar* pCommandBar) const {
  if (!pCommandBar || pCommandBar != m_pKeyboardTipsBar) return 0;
  return std::max(m_nKeyboardTipsLevel, 0);
}

void CKTPCommandBars::DestroyKeyboardTips() {
  // Taken out of the list first: destroying a window may run code that
  // looks at the list.
  CTipArray arrTips;
  arrTips.Copy(m_arrKeyboardTips);
  m_arrKeyboardTips.RemoveAll();
  for (INT_PTR i = 0; i < arrTips.GetSize(); ++i) DestroyKeyboardTip(arrTips[i]);
}

void CKTPCommandBars::DestroyKeyboardTip(CKTPCommandBarKeyboardTip* pTip) {
  if (!pTip) return;
  if (pTip->GetSafeHwnd()) pTip->DestroyWindow();
  delete pTip;
}

void CKTPCommandBars::FollowTrackingWithKeyboardTips(CKTPCommandBar* pCommandBar, int bMode) {
  if (!pCommandBar) return;
  if (!bMode) {
    if (pCommandBar == m_pKeyboardTipsBar) HideKeyboardTips();
    // The keyboard's turn ends with the last tracking bar.
    if (KTPMouseManager()->GetTrackedCount() == 0) HideKeyboardTips();
    return;
  }
  // Only a bar the keyboard brought in (the mouse starts bars without a
  // selection reason), while the keyboard drives the bars: the keyboard
  // activated them (level set, no tips yet) or the bar's parent shows tips
  // (a popup opened from a tip or a key).
  if (!m_options.bShowKeyboardTips || pCommandBar->m_nSelectionReason == 0) return;
  CKTPCommandBar* pParent = pCommandBar->GetParentCommandBar();
  const BOOL bActivated = m_nKeyboardTipsLevel > 0 && !m_pKeyboardTipsBar;
  const BOOL bFromParentTips = pParent && pParent == m_pKeyboardTipsBar;
  if (bActivated || bFromParentTips) ShowKeyboardTips(pCommandBar, 1);
}
