/*
 * Holds a row of panes and turns it into rectangles, then into drawing calls on the paint
 * manager's status-bar painter. RecalcLayout stores a rectangle in each pane and Draw only reads
 * those rectangles back, so the layout has to run again after panes, widths, visibility or the
 * client rectangle change. Switch panes take their width from the same painter call that later
 * draws them. A window property links a host window to its bar, which lets FromHandle find the bar
 * from the handle alone.
 */
#include "toolkit/commandbars/statusbar/KTPStatusBar.h"

#include <algorithm>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/paint/KTPStatusBarPaintManager.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/system/KTPDpi.h"

// ---------------------------------------------------------------------------
// Panes.

CKTPStatusBarPane::CKTPStatusBarPane(CKTPStatusBar* pBar, UINT nID) : m_pBar(pBar), m_nID(nID) {}

CKTPStatusBarPane::~CKTPStatusBarPane() {
  if (m_pMarkup) KTPMarkupReleaseElement(m_pMarkup);
}

CString CKTPStatusBarPane::GetText() const {
  CString strText = m_strText;
  if (m_pBar && m_pBar->IsAllCaps()) strText.MakeUpper();
  return strText;
}

void CKTPStatusBarPane::SetEnabled(BOOL bEnabled) {
  if (bEnabled)
    m_dwStyle &= ~KTP_SBPS_DISABLED;
  else
    m_dwStyle |= KTP_SBPS_DISABLED;
}

// The pane takes over the caller's reference without adding one. Setting the element it already
// holds must do nothing, as the release below would otherwise drop the very element being kept.
void CKTPStatusBarPane::SetMarkupElement(CKTPMarkupUIElement* pElement) {
  if (pElement == m_pMarkup) return;
  if (m_pMarkup) KTPMarkupReleaseElement(m_pMarkup);
  m_pMarkup = pElement;
}

// ---------------------------------------------------------------------------
// Switch panes.

CKTPStatusBarSwitchPane::CKTPStatusBarSwitchPane(CKTPStatusBar* pBar, UINT nID) : CKTPStatusBarPane(pBar, nID) {}

// Each switch is allocated on its own, so the returned pointer stays valid when later additions
// make the vector grow.
CKTPStatusBarSwitchPane::SWITCH* CKTPStatusBarSwitchPane::AddSwitch(UINT nID) {
  auto pSwitch = std::make_unique<SWITCH>();
  pSwitch->nID = nID;
  m_switches.push_back(std::move(pSwitch));
  return m_switches.back().get();
}

CKTPStatusBarSwitchPane::SWITCH* CKTPStatusBarSwitchPane::GetSwitch(int nIndex) {
  if (nIndex < 0 || nIndex >= GetSwitchCount()) AfxThrowInvalidArgException();
  return m_switches[static_cast<size_t>(nIndex)].get();
}

// An id that matches no switch leaves them all unchecked.
void CKTPStatusBarSwitchPane::SetChecked(UINT nID) {
  for (auto& pSwitch : m_switches) pSwitch->bChecked = pSwitch->nID == nID;
}

// ---------------------------------------------------------------------------
// The bar.

CKTPStatusBar::CKTPStatusBar() = default;

namespace {
constexpr wchar_t kStatusBarWindowProp[] = L"KTPStatusBar";
}  // namespace

CKTPStatusBar::~CKTPStatusBar() { SetWindow(nullptr); }

// The old window may already be destroyed, or may since have been given to another bar. The
// property is therefore removed only while it still points to this bar; otherwise the other bar
// could no longer be found through FromHandle.
void CKTPStatusBar::SetWindow(HWND hWnd) {
  if (m_hWnd && ::IsWindow(m_hWnd) && ::GetPropW(m_hWnd, kStatusBarWindowProp) == this)
    ::RemovePropW(m_hWnd, kStatusBarWindowProp);
  m_hWnd = hWnd;
  if (m_hWnd) ::SetPropW(m_hWnd, kStatusBarWindowProp, this);
}

CKTPStatusBar* CKTPStatusBar::FromHandle(HWND hWnd) {
  return hWnd ? static_cast<CKTPStatusBar*>(::GetPropW(hWnd, kStatusBarWindowProp)) : nullptr;
}

CKTPImageManager* CKTPStatusBar::GetImageManager() const {
  return m_pCommandBars ? m_pCommandBars->GetImageManager() : KTPImageManager();
}

CKTPStatusBarPane* CKTPStatusBar::GetPane(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetPaneCount()) return nullptr;
  return m_panes[static_cast<size_t>(nIndex)].get();
}

CKTPPaintManager* CKTPStatusBar::GetPaintManager() const {
  return m_pPaintManager ? m_pPaintManager : KTPPaintManager();
}

CKTPStatusBarPane* CKTPStatusBar::AddPane(UINT nID) {
  m_panes.push_back(std::make_unique<CKTPStatusBarPane>(this, nID));
  return m_panes.back().get();
}

CKTPStatusBarSwitchPane* CKTPStatusBar::AddSwitchPane(UINT nID) {
  auto pPane = std::make_unique<CKTPStatusBarSwitchPane>(this, nID);
  CKTPStatusBarSwitchPane* p = pPane.get();
  m_panes.push_back(std::move(pPane));
  return p;
}

void CKTPStatusBar::RecalcLayout() {
  CKTPDpi* pDpi = KTPDpiHelper();
  const int nGap = pDpi->ScaleX(kPaneGap);
  CKTPStatusBarPaintManager* pPainter = GetPaintManager()->GetStatusBarPaintManager();

  // The panes' own widths first; switch panes are as wide as their switches.
  std::vector<CKTPStatusBarPane*> visible;
  int nFixed = 0;
  int nStretch = 0;
  for (auto& pPane : m_panes) {
    if (!pPane->IsVisible()) continue;
    // With a null DC the painter is called for the width alone. This must come before the sums
    // below, which count the pane as fixed or stretching by that width.
    if (pPane->IsSwitchPane() && pPainter) {
      pPane->SetWidth(pPainter->DrawSwitchPane(nullptr, CRect(), static_cast<CKTPStatusBarSwitchPane*>(pPane.get())));
    }
    visible.push_back(pPane.get());
    if (pPane->GetWidth() > 0)
      nFixed += pPane->GetWidth();
    else
      ++nStretch;
  }

  CRect rc = m_rcClient;
  rc.top += pDpi->ScaleY(2);
  rc.left += pDpi->ScaleX(2);
  const int nRight = rc.right - (m_bGripper ? pDpi->ScaleX(kGripperWidth) : pDpi->ScaleX(2));
  const int nGaps = visible.empty() ? 0 : nGap * static_cast<int>(visible.size() - 1);
  // At 96 DPI, a client area from 0 to 400 with a gripper ends at 382. One pane of 100 and one
  // stretching pane then leave 382 - 2 - 100 - 4 = 276. When the fixed panes overrun the bar, the
  // rest is 0 and stretching panes get no width.
  const int nRest = std::max(0, nRight - static_cast<int>(rc.left) - nFixed - nGaps);

  int x = rc.left;
  int nStretchLeft = nStretch;
  int nRestLeft = nRest;
  for (CKTPStatusBarPane* pPane : visible) {
    int cx = pPane->GetWidth();
    if (cx <= 0) {
      // Dividing what is left by the panes still waiting loses no pixel to rounding: 100 over
      // three panes gives 33, 33 and 34.
      cx = nRestLeft / std::max(nStretchLeft, 1);
      nRestLeft -= cx;
      --nStretchLeft;
    }
    pPane->SetRect(CRect(x, rc.top, x + cx, rc.bottom));
    x += cx + nGap;
  }
  // Hidden panes would otherwise keep the rectangle of an earlier layout.
  for (auto& pPane : m_panes)
    if (!pPane->IsVisible()) pPane->SetRect(CRect(0, 0, 0, 0));
}

void CKTPStatusBar::Draw(CDC* pDC) {
  CKTPStatusBarPaintManager* pPainter = GetPaintManager()->GetStatusBarPaintManager();
  if (!pDC || !pPainter) return;

  pPainter->FillStatusBar(pDC, this);
  CKTPStatusBarPane* pLast = nullptr;
  // The last visible pane is found beforehand because its border call is told when it shares the
  // corner with the gripper.
  for (auto& pPane : m_panes)
    if (pPane->IsVisible()) pLast = pPane.get();

  BOOL bFirst = TRUE;
  const int nGap = KTPDpiHelper()->ScaleX(kPaneGap);
  for (auto& pPane : m_panes) {
    if (!pPane->IsVisible()) continue;
    const CRect rc = pPane->GetRect();
    // The separator sits in the middle of the gap before the pane.
    if (!bFirst) pPainter->DrawPaneSeparator(pDC, rc.left - (nGap - 2) / 2, rc.top, rc.bottom);
    bFirst = FALSE;
    if (!(pPane->GetStyle() & KTP_SBPS_NOBORDERS))
      pPainter->DrawPaneBorder(pDC, rc, pPane.get(), m_bGripper && pPane.get() == pLast);
    if (pPane->IsSwitchPane())
      pPainter->DrawSwitchPane(pDC, rc, static_cast<CKTPStatusBarSwitchPane*>(pPane.get()));
    else
      pPainter->DrawStatusBarPaneEntry(pDC, rc, pPane.get());
  }
  // Drawn after the panes so that none of them paints over it.
  if (m_bGripper) pPainter->DrawGripper(pDC, m_rcClient);
}
