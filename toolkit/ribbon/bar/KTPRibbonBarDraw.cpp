// The ribbon bar's painting and the states it shows: the bar drawn in the
// look's ribbon painter's order (fill, caption, groups area, tab row,
// groups, the other controls, the customise marks), the backstage view's
// hold on the controls, the hot group under the mouse, and what tracking,
// showing and colour changes do to the bar.

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageView.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/paint/KTPRibbonPaintManager.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonGroups.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

namespace {

BOOL RibbonDrawMeets(const CRect& rc, const CRect& rcClip) {
  CRect rcCommon;
  return rcCommon.IntersectRect(&rc, &rcClip);
}

void RibbonDrawDragFrame(CDC* pDC, CRect rc) {
  pDC->Draw3dRect(&rc, RGB(0, 0, 0), RGB(0, 0, 0));
  rc.DeflateRect(1, 1);
  pDC->Draw3dRect(&rc, RGB(0, 0, 0), RGB(0, 0, 0));
}

// FNV-1a over the values a picture was drawn from.
class RibbonPictureDigest {
 public:
  void Add(ULONGLONG nValue) {
    for (int i = 0; i < 8; ++i, nValue >>= 8) m_nHash = (m_nHash ^ (nValue & 0xFF)) * 0x100000001B3ull;
  }
  void AddPointer(const void* p) { Add(reinterpret_cast<ULONG_PTR>(p)); }
  void AddRect(const RECT& rc) {
    Add((static_cast<ULONGLONG>(static_cast<DWORD>(rc.left)) << 32) | static_cast<DWORD>(rc.top));
    Add((static_cast<ULONGLONG>(static_cast<DWORD>(rc.right)) << 32) | static_cast<DWORD>(rc.bottom));
  }
  void AddText(const CString& str) {
    const int nLength = str.GetLength();
    Add(static_cast<ULONGLONG>(nLength));
    const wchar_t* p = str.GetString();
    for (int i = 0; i < nLength; ++i) m_nHash = (m_nHash ^ static_cast<ULONGLONG>(p[i])) * 0x100000001B3ull;
  }
  ULONGLONG Get() const { return m_nHash; }

 private:
  ULONGLONG m_nHash = 0xCBF29CE484222325ull;
};

// Only a display or memory DC can take a copy of the kept picture as it was
// drawn; printers and metafiles are drawn straight.
BOOL RibbonKeepsPictureFor(CDC* pDC) {
  const DWORD dwType = ::GetObjectType(pDC->GetSafeHdc());
  return dwType == OBJ_DC || dwType == OBJ_MEMDC;
}

}  // namespace

// --- The kept picture. ---
// Under some systems drawing a control costs tens of microseconds, and the
// bar holds dozens: a paint that only uncovers the bar, or a fade that asks
// for the same picture again, copies what was drawn last. Whatever changes
// the picture either reaches Redraw (the controls' own redraws, the tab row,
// the hot group, layouts) or shows in the digest of what the painter reads,
// which is compared at every paint.

void CKTPRibbonBar::Redraw(LPCRECT lpRect, BOOL bAnimate) {
  if (!lpRect) {
    m_bKeptPictureStale = TRUE;
  } else {
    CRect rc(lpRect);
    rc.NormalizeRect();
    if (m_rcKeptDirty.IsRectEmpty())
      m_rcKeptDirty = rc;
    else if (!rc.IsRectEmpty())
      m_rcKeptDirty.UnionRect(&m_rcKeptDirty, &rc);
  }
  CKTPMenuBar::Redraw(lpRect, bAnimate);
}

void CKTPRibbonBar::DelayRedraw() {
  m_bKeptPictureStale = TRUE;
  CKTPMenuBar::DelayRedraw();
}

ULONGLONG CKTPRibbonBar::CalcPictureKey(DWORD dwLayout) const {
  RibbonPictureDigest digest;
  digest.Add(dwLayout);
  digest.AddPointer(GetPaintManager());
  digest.AddPointer(GetRibbonPaintManager());
  digest.AddPointer(GetTabPaintManager());
  digest.Add(KTPDpiHelper()->GetDPIX());
  digest.Add(KTPDpiHelper()->GetDPIY());
  digest.Add(HasFrameHook());
  digest.Add(IsFrameActive());
  for (BOOL bFlag : {m_bShowCaptionAlways, m_bCaptionOnly, m_bMinimized, m_bTabsVisible, m_bGroupsVisible,
                     m_bRibbonBarVisible, m_bTracking, ShowsKeyboardCues()})
    digest.Add(bFlag);
  for (const CRect& rc : {m_rcTabControl, m_rcGroups, m_rcCaption, m_rcCaptionText, m_rcHeader, m_rcQuickAccess,
                          m_rcMarker})
    digest.AddRect(rc);
  digest.AddText(m_strCaptionText);
  if (CKTPCommandBars* pCommandBars = GetCommandBars()) {
    digest.Add(pCommandBars->IsCustomizeMode());
    digest.AddPointer(pCommandBars->GetDragControl());
  }
  digest.AddPointer(GetHighlightedGroup());
  for (int i = 0; i < m_contextHeaders.GetCount(); ++i) digest.AddRect(m_contextHeaders.GetAt(i)->m_rcHeader);

  if (m_pControlTab) {
    digest.AddPointer(m_pControlTab->GetSelectedItem());
    digest.AddPointer(m_pControlTab->GetHighlightedItem());
    digest.AddPointer(m_pControlTab->GetPressedItem());
    digest.AddPointer(m_pControlTab->GetHotNavigateButton());
    for (int i = 0; i < m_pControlTab->GetItemCount(); ++i) {
      CKTPTabManagerItem* pItem = m_pControlTab->GetItem(i);
      digest.AddRect(pItem->GetRect());
      digest.Add((pItem->IsVisible() ? 1 : 0) | (pItem->IsEnabled() ? 2 : 0));
      digest.AddText(pItem->GetCaptionText());
      if (auto* pTab = DYNAMIC_DOWNCAST(CKTPRibbonTab, pItem)) digest.Add(pTab->GetContextColor());
    }
  }
  if (CKTPRibbonTab* pSelected = GetSelectedTab()) {
    CKTPRibbonGroups* pGroups = pSelected->GetGroups();
    digest.Add(pGroups ? pGroups->GetGroupsScrollPos() : 0);
    for (int i = 0; pGroups && i < pGroups->GetCount(); ++i) {
      CKTPRibbonGroup* pGroup = pGroups->GetAt(i);
      digest.AddRect(pGroup->GetRect());
      digest.Add((pGroup->IsVisible() ? 1 : 0) | (pGroup->IsReduced() ? 2 : 0));
      digest.AddText(pGroup->GetCaption());
    }
  }
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTPControl* pControl = GetControl(i);
    if (!pControl) continue;
    digest.AddPointer(pControl);
    digest.Add(pControl->GetHideFlags());
    if (!pControl->IsVisible()) continue;
    digest.AddRect(pControl->GetRect());
    digest.Add(pControl->GetFlags());
    digest.Add((static_cast<ULONGLONG>(static_cast<DWORD>(pControl->GetSelected())) << 32) |
               static_cast<DWORD>(pControl->GetPressed()));
    digest.Add((static_cast<ULONGLONG>(static_cast<DWORD>(pControl->GetChecked())) << 32) |
               static_cast<DWORD>(pControl->GetStyle()));
    digest.Add((pControl->GetEnabled() ? 1 : 0) | (pControl->GetPopuped() ? 2 : 0));
    digest.Add(static_cast<DWORD>(pControl->GetIconId()));
    digest.AddText(pControl->GetCaption());
  }
  return digest.Get();
}

void CKTPRibbonBar::ReleaseKeptPicture() {
  if (m_dcKept.GetSafeHdc()) {
    if (m_hKeptOldBitmap) ::SelectObject(m_dcKept.GetSafeHdc(), m_hKeptOldBitmap);
    m_dcKept.DeleteDC();
  }
  m_hKeptOldBitmap = nullptr;
  m_bmpKept.DeleteObject();
  m_szKept = CSize(0, 0);
  m_bKeptPictureStale = TRUE;
}

BOOL CKTPRibbonBar::UpdateKeptPicture(CDC* pDC, const CRect& rcClient) {
  if (m_szKept != rcClient.Size()) {
    ReleaseKeptPicture();
    if (!m_dcKept.CreateCompatibleDC(pDC)) return FALSE;
    // A 32-bit section: drawing the look's images into a bitmap compatible
    // with some DCs costs several times as much on some systems.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = rcClient.Width();
    info.bmiHeader.biHeight = -rcClient.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    if (!m_bmpKept.Attach(::CreateDIBSection(m_dcKept.GetSafeHdc(), &info, DIB_RGB_COLORS, &pBits, nullptr, 0))) {
      m_dcKept.DeleteDC();
      return FALSE;
    }
    m_hKeptOldBitmap = ::SelectObject(m_dcKept.GetSafeHdc(), m_bmpKept.GetSafeHandle());
    m_szKept = rcClient.Size();
  }
  const DWORD dwLayout = pDC->GetLayout() & LAYOUT_RTL;
  const ULONGLONG nKey = CalcPictureKey(dwLayout);
  if (nKey != m_nKeptKey) m_bKeptPictureStale = TRUE;
  CRect rcDraw;
  if (m_bKeptPictureStale)
    rcDraw = rcClient;
  else if (!rcDraw.IntersectRect(&m_rcKeptDirty, &rcClient))
    rcDraw.SetRectEmpty();
  // Cleared first: drawing may ask for another redraw, which then counts.
  m_bKeptPictureStale = FALSE;
  m_rcKeptDirty.SetRectEmpty();
  m_nKeptKey = nKey;
  if (rcDraw.IsRectEmpty()) return TRUE;
  ::SetLayout(m_dcKept.GetSafeHdc(), dwLayout);
  const int nSaved = rcDraw == rcClient ? 0 : m_dcKept.SaveDC();
  if (nSaved) m_dcKept.IntersectClipRect(&rcDraw);
  try {
    DrawRibbonParts(&m_dcKept, rcDraw);
  } catch (...) {
    // A picture drawn halfway is not kept.
    if (nSaved) m_dcKept.RestoreDC(nSaved);
    m_bKeptPictureStale = TRUE;
    throw;
  }
  if (nSaved) m_dcKept.RestoreDC(nSaved);
  return TRUE;
}

void CKTPRibbonBar::DrawCommandBar(CDC* pDC, CRect rcClipBox) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  CRect rcClient;
  const BOOL bKeep = GetSafeHwnd() && GetRibbonPaintManager() && GetPaintManager() && !IsDwmEnabled() &&
                     RibbonKeepsPictureFor(pDC) && (GetClientRect(&rcClient), !rcClient.IsRectEmpty());
  if (!bKeep || !UpdateKeptPicture(pDC, rcClient)) {
    if (!bKeep) ReleaseKeptPicture();
    DrawRibbonParts(pDC, rcClipBox);
    return;
  }
  CRect rcCopy;
  if (rcCopy.IntersectRect(&rcClipBox, &rcClient))
    pDC->BitBlt(rcCopy.left, rcCopy.top, rcCopy.Width(), rcCopy.Height(), &m_dcKept, rcCopy.left, rcCopy.top,
                SRCCOPY);
}

void CKTPRibbonBar::DrawRibbonParts(CDC* pDC, CRect rcClipBox) {
  CKTPRibbonPaintManager* pPainter = GetRibbonPaintManager();
  CKTPPaintManager* pPaintManager = GetPaintManager();
  if (!pPainter || !pPaintManager) {
    CKTPMenuBar::DrawCommandBar(pDC, rcClipBox);
    return;
  }
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  CFont* pOldFont = pPaintManager->GetRegularFont() ? pDC->SelectObject(pPaintManager->GetRegularFont()) : nullptr;

  pPainter->FillRibbonBar(pDC, this);
  if (HasFrameHook()) {
    if (RibbonDrawMeets(m_rcCaption, rcClipBox)) pPainter->DrawRibbonFrameCaption(pDC, this, IsFrameActive());
  } else if (m_bShowCaptionAlways && RibbonDrawMeets(m_rcCaption, rcClipBox)) {
    pPainter->DrawRibbonCaptionBar(pDC, this, IsFrameActive());
  }

  CKTPRibbonTab* pSelected = GetSelectedTab();
  const BOOL bGroups = IsGroupsVisible() && !m_bCaptionOnly;
  if (bGroups) pPainter->FillGroupsArea(pDC, pSelected, m_rcGroups);

  if (CKTPTabPaintManager* pTabPaint = GetTabPaintManager()) {
    pTabPaint->m_bNoPrefix = !ShowsKeyboardCues();
    if (m_pControlTab && m_bTabsVisible && !m_bCaptionOnly && RibbonDrawMeets(m_rcTabControl, rcClipBox))
      pTabPaint->DrawTabControl(m_pControlTab, pDC, m_rcTabControl);
  }

  if (bGroups && pSelected) {
    CKTPRibbonGroups* pGroups = pSelected->GetGroups();
    for (int i = 0; pGroups && i < pGroups->GetCount(); ++i) {
      CKTPRibbonGroup* pGroup = pGroups->GetAt(i);
      if (pGroup->IsVisible() && RibbonDrawMeets(pGroup->GetRect(), rcClipBox)) pGroup->Draw(pDC, rcClipBox);
    }
  }

  for (int i = 0; i < GetControlCount(); ++i) {
    CKTPControl* pControl = GetControl(i);
    if (!pControl || pControl->GetRibbonGroup() || !pControl->IsVisible()) continue;
    if (m_bCaptionOnly && (pControl->GetFlags() & ktpFlagRibbonCaptionOnly)) continue;
    if (RibbonDrawMeets(pControl->GetRect(), rcClipBox)) pControl->Draw(pDC);
  }

  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (pCommandBars && pCommandBars->IsCustomizeMode()) {
    CKTPControl* pDrag = pCommandBars->GetDragControl();
    if (pDrag && pDrag->GetParent() == this && pDrag->IsVisible()) {
      CKTPRibbonGroup* pGroup = pDrag->GetRibbonGroup();
      // A group's popup button stands for its group while dragged.
      if (pGroup && pDrag == pGroup->GetControlGroupPopup() && pGroup->IsVisible())
        RibbonDrawDragFrame(pDC, pGroup->GetRect());
      else
        RibbonDrawDragFrame(pDC, pDrag->GetRect());
    }
    if (!m_rcMarker.IsRectEmpty()) DrawInsertionMarker(pDC);
  }

  if (pOldFont) pDC->SelectObject(pOldFont);
  pDC->SetBkMode(nOldMode);
}

BOOL CKTPRibbonBar::ShowsKeyboardCues() const {
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (pCommandBars && pCommandBars->GetCommandBarsOptions()->bHideRibbonKeyboardCues) return FALSE;
  return CKTPMenuBar::ShowsKeyboardCues();
}

// --- The backstage view's hold on the bar. ---

BOOL CKTPRibbonBar::IsBackstageVisible() const {
  auto* pButton = DYNAMIC_DOWNCAST(CKTPControlPopup, m_pControlSystemButton);
  if (!pButton || !pButton->GetPopuped()) return FALSE;
  CKTPCommandBar* pPopup = pButton->GetCommandBar();
  return pPopup && pPopup->m_bTracking && pPopup->IsKindOf(RUNTIME_CLASS(CKTPRibbonBackstageView));
}

int CKTPRibbonBar::IsControlEnabled(const CKTPControl* pControl) const {
  if (!pControl || !IsBackstageVisible()) return -1;
  // The quick-access buttons and the groups' popup buttons are updated by
  // hand so that the idle update never disables them, yet they lie under
  // the view like every other control of the toolbar and the groups.
  if (pControl == m_pControlCustomizeQuickAccess || pControl == m_pControlQuickAccessMore ||
      pControl->IsKindOf(RUNTIME_CLASS(CKTPRibbonGroupControlPopup)))
    return 0;
  if (pControl == m_pControlSystemButton || (pControl->GetFlags() & ktpFlagManualUpdate)) return -1;
  if (pControl->IsKindOf(RUNTIME_CLASS(CKTPRibbonBarControlCaptionButton))) return -1;
  return 0;
}

// --- Tracking, visibility, colours. ---

BOOL CKTPRibbonBar::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard) {
  CBarHold hold(this);
  if (m_pControlTab) m_pControlTab->PerformMouseMove(m_hWnd, CPoint(-1, -1));
  if (bMode || m_bTracking) HighlightGroup(nullptr);
  const BOOL bLeaving = !bMode && m_bTracking;
  const BOOL bResult = CKTPMenuBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard);
  if (bLeaving) {
    auto* pButton = DYNAMIC_DOWNCAST(CKTPControlPopup, m_pControlSystemButton);
    if (pButton && pButton->GetPopuped()) pButton->OnSetPopup(FALSE);
  }
  return bResult;
}

void CKTPRibbonBar::SetVisible(BOOL bVisible) {
  const BOOL bWasVisible = IsVisible();
  CKTPMenuBar::SetVisible(bVisible);
  if (bWasVisible != IsVisible())
    if (CKTPCommandBarsFrameHook* pHook = GetFrameHook()) pHook->RecalcFrameLayout();
}

void CKTPRibbonBar::OnShowWindow(BOOL bShow, UINT nStatus) {
  CKTPMenuBar::OnShowWindow(bShow, nStatus);
  CKTPCommandBarsFrameHook* pHook = GetFrameHook();
  if (!pHook || m_bRibbonBarVisible == bShow) return;
  m_bRibbonBarVisible = bShow;
  pHook->RecalcFrameLayout();
}

void CKTPRibbonBar::OnSysColorChange() {
  DiscardKeptPicture();
  CKTPMenuBar::OnSysColorChange();
  // The painter refreshes its tab paint manager and then sets the look's
  // tab colours and font on it: refreshing that manager again here would
  // put back the defaults (a dark style's light tab captions would turn
  // dark). The tab row is only laid out again.
  if (CKTPRibbonPaintManager* pPainter = GetRibbonPaintManager()) pPainter->RefreshMetrics();
  if (m_pControlTab) m_pControlTab->OnPropertyChanged();
}

// --- The frame's title. ---

// The caption shows the site's title: a new one lays the bar out (and so
// redraws it) at this idle time.
LRESULT CKTPRibbonBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
  CWnd* pSite = HasFrameHook() ? GetSite() : nullptr;
  if (pSite && pSite->GetSafeHwnd() && GetSafeHwnd()) {
    CString strTitle;
    pSite->GetWindowText(strTitle);
    if (strTitle != m_strCaptionText) m_dwIdleFlags |= KTP_IDLE_DELAYLAYOUT;
  }
  return CKTPMenuBar::OnIdleUpdateCmdUI(wParam, lParam);
}

// --- The hot group. ---

void CKTPRibbonBar::OnMouseMove(UINT nFlags, CPoint point) {
  CKTPMouseManager* pMouse = KTPMouseManager();
  const BOOL bFree = pMouse->GetTrackedCount() == 0 && CKTPMouseManager::IsTopParentActive(m_hWnd) &&
                     !pMouse->IsMouseLocked(this) && m_nSelected == -1;
  CKTPRibbonGroup* pHot = nullptr;
  if (bFree) {
    CKTPRibbonPaintManager* pPainter = GetRibbonPaintManager();
    if (pPainter && pPainter->m_bHotTrackingGroups) pHot = HitTestGroup(point);
    if (m_pControlTab) m_pControlTab->PerformMouseMove(m_hWnd, point);
  }
  if (pHot != GetHighlightedGroup()) {
    HighlightGroup(pHot);
    if (pHot) pMouse->TrackMouseLeave(m_hWnd);
  }
  CKTPMenuBar::OnMouseMove(nFlags, point);
}

void CKTPRibbonBar::OnMouseLeave() {
  if (m_pControlTab) m_pControlTab->PerformMouseMove(m_hWnd, CPoint(-1, -1));
  HighlightGroup(nullptr);
  CKTPMenuBar::OnMouseLeave();
}
