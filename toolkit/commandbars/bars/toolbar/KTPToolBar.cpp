// The tool bar's window, visibility, position, resource load, reset and the
// merge of saved state.
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"

#include "platform/frame/FrameLayout.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/resources/KTPResourceManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPMultiMonitor.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/docking/KTPDockContext.h"

// Implements a tool bar whose single window switches between a child of a dock bar and an owned
// floating popup. SetPosition leaves docking and floating to the owner, and CreateToolBarWindow
// makes or converts the window. A floating bar sizes itself in OnRecalcLayout, while any other
// position is laid out by the owner or, without one, by the site through WM_SIZE. The original
// controls recorded by LoadToolBar are what Reset restores and what MergeCustomizedState compares
// with saved state.
IMPLEMENT_SERIAL(CKTPToolBar, CKTPCommandBar, VERSIONABLE_SCHEMA | 44)

CKTPToolBar::MessageBoxSeam CKTPToolBar::s_pfnMessageBox = nullptr;

namespace {

constexpr wchar_t kClassName[] = L"KTPToolBar";
constexpr DWORD kStyleSync = 0x0100;  // MFS_SYNCACTIVE

}  // namespace

CKTPToolBar::CKTPToolBar() : m_pDockContext(std::make_unique<CKTPDockContext>(this)) {
  m_bCloseable = TRUE;
  m_dwFlags = 0x3F;
  CKTPDrawHelpers::RegisterWndClass(AfxGetInstanceHandle(), kClassName, CS_DBLCLKS);
}

// Defaulted here, where the header of CKTPDockContext is included, because deleting the context
// needs its complete type.
CKTPToolBar::~CKTPToolBar() = default;

// The first call creates the window; later calls only convert it. A new window passes through the
// second half too, which sets its owner or parent.
BOOL CKTPToolBar::CreateToolBarWindow(CWnd* pParent, BOOL bFloating) {
  if (!GetSafeHwnd()) {
    // The window does not exist yet to say how it lays out: the owner does
    // (a floating bar, unlike a child, inherits no mirroring).
    CKTPCommandBars* pCommandBars = GetCommandBars();
    const DWORD dwExStyle = pCommandBars && pCommandBars->IsLayoutRTL() ? WS_EX_LAYOUTRTL : 0;
    const DWORD dwStyle = (bFloating ? WS_POPUP : WS_CHILD) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | kStyleSync;
    // A new window starts where the bar floated last; a bar that never
    // floated at a fixed place near the screen's corner.
    CKTPDpi* pDpi = KTPDpiHelper();
    CPoint pt(pDpi->ScaleX(100), pDpi->ScaleY(100));
    // A remembered position of (0, 0) stands for a bar that never floated.
    if (m_pDockContext && m_pDockContext->m_ptMRUFloatPos != CPoint(0, 0)) pt = m_pDockContext->m_ptMRUFloatPos;
    // The size stays zero until the first layout, which recognises a new floating window by its
    // empty rectangle.
    if (!CreateEx(dwExStyle, kClassName, m_strTitle, dwStyle, CRect(pt, CSize(0, 0)), pParent, 0)) return FALSE;
    ::SetWindowLongPtrW(m_hWnd, GWLP_ID, 0);
    ShowWindow(SW_SHOWNA);
  }
  if (bFloating) {
    ::SetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT, 0);
    ModifyStyle(WS_CHILD, WS_POPUP | kStyleSync);
    HWND hParent = pParent ? pParent->GetSafeHwnd() : nullptr;
    // Re-parenting shows a visible window again, activated: the bar would
    // take the focus (and with it keyboard tracking) from the application.
    if (::GetAncestor(m_hWnd, GA_PARENT) != ::GetDesktopWindow()) {
      const BOOL bShown = ::IsWindowVisible(m_hWnd);
      if (bShown) ::ShowWindow(m_hWnd, SW_HIDE);
      ::SetParent(m_hWnd, nullptr);
      if (bShown) ::ShowWindow(m_hWnd, SW_SHOWNA);
    }
    ::SetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(hParent));
    if (hParent && (::GetWindowLongW(hParent, GWL_EXSTYLE) & WS_EX_TOPMOST))
      ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  } else {
    // The window becomes a child in style before it gets its parent, the order SetParent asks for.
    ModifyStyle(WS_POPUP, WS_CHILD);
    if (pParent && ::GetParent(m_hWnd) != pParent->GetSafeHwnd()) ::SetParent(m_hWnd, pParent->GetSafeHwnd());
  }
  return TRUE;
}

// Accepts the docked positions, which must stay one unbroken range from ktpBarTop to ktpBarRight,
// and ktpBarFloating. Other values, or a bar without an owner, give FALSE.
BOOL CKTPToolBar::SetPosition(int barPosition) {
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars) return FALSE;
  if (barPosition >= ktpBarTop && barPosition <= ktpBarRight) return pCommandBars->DockCommandBar(this, barPosition);
  if (barPosition == ktpBarFloating) return pCommandBars->FloatCommandBar(this);
  return FALSE;
}

void CKTPToolBar::SetVisible(BOOL bVisible) {
  // Reduced to TRUE or FALSE so that the comparison holds; a 2 would otherwise look like a change.
  bVisible = bVisible ? TRUE : FALSE;
  if (m_bVisible == bVisible) return;
  // Set before the layout, because OnRecalcLayout returns at once for a bar that is not visible.
  m_bVisible = bVisible;
  // Keeps the bar alive to the end, even if Remove below drops the owner's reference to it.
  CBarHold hold(this);
  if (bVisible) {
    if (GetSafeHwnd()) ShowWindow(SW_SHOWNA);
    OnRecalcLayout();
  } else {
    if (m_bTracking) SetTrackingMode(FALSE);
    if (GetSafeHwnd()) ShowWindow(SW_HIDE);
    // Only a docked bar leaves a gap that the frame layout has to close.
    if (m_barPosition >= ktpBarTop && m_barPosition <= ktpBarRight) {
      if (CKTPCommandBars* pCommandBars = GetCommandBars()) {
        pCommandBars->RecalcFrameLayout();
      } else {
        CWnd* pSite = GetSite();
        if (pSite && pSite->GetSafeHwnd()) {
          CRect rc;
          ::GetClientRect(pSite->m_hWnd, &rc);
          // WM_SIZE with the unchanged client size makes the site lay itself out again.
          pSite->SendMessage(WM_SIZE, 0, MAKELPARAM(rc.Width(), rc.Height()));
        }
        return;
      }
    }
  }
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars) return;
  CWnd* pSite = GetSite();
  // The site is told before a torn-off bar is removed, so its handler still finds the bar with its
  // owner.
  if (pSite && pSite->GetSafeHwnd())
    pSite->SendMessage(KTP_WM_TOOLBARVISIBLECHANGED, reinterpret_cast<WPARAM>(this), bVisible);
  // A torn-off bar exists only while it shows.
  if (!bVisible && m_bTearOff) pCommandBars->Remove(this);
  pCommandBars->SetLayoutChanged();
}

void CKTPToolBar::OnRecalcLayout() {
  // The flag stops recursion: the frame layout and WM_SIZE below can lead back to this method.
  if (!GetSafeHwnd() || !m_bVisible || m_bInRecalcLayout) return;
  m_bInRecalcLayout = TRUE;
  CBarHold hold(this);
  if (m_barPosition == ktpBarFloating) {
    const CSize sz = CalcDynamicLayout(-1, LM_MRUWIDTH | LM_HORZ | LM_COMMIT);
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    CPoint pt = rcWindow.TopLeft();
    if (rcWindow.IsRectEmpty()) {
      // Placed for the first time: keep the whole bar inside the work area.
      const CRect rcWork = KTPMultiMonitor()->GetWorkArea(pt);
      // With the work area ending at 1920, a bar 200 wide at 1850 reaches 2050, so it moves left
      // by 130 to 1720.
      if (pt.x + sz.cx > rcWork.right) pt.x -= pt.x + sz.cx - rcWork.right;
      if (pt.y + sz.cy > rcWork.bottom) pt.y -= pt.y + sz.cy - rcWork.bottom;
      // Checked after the bottom edge, so a bar taller than the work area keeps its top in view.
      if (pt.y < rcWork.top) pt.y = rcWork.top;
    }
    SetWindowPos(nullptr, pt.x, pt.y, sz.cx, sz.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (CKTPCommandBars* pCommandBars = GetCommandBars()) {
    pCommandBars->RecalcFrameLayout();
  } else if (CWnd* pSite = GetSite(); pSite && pSite->GetSafeHwnd()) {
    CRect rc;
    ::GetClientRect(pSite->m_hWnd, &rc);
    pSite->SendMessage(WM_SIZE, 0, MAKELPARAM(rc.Width(), rc.Height()));
  }
  m_bInRecalcLayout = FALSE;
  Redraw();
}

BOOL CKTPToolBar::LoadToolBar(UINT nIDResource, BOOL bLoadIcons) {
  // Kept even when loading fails; Reset uses it to load the bar again.
  m_nBarID = nIDResource;
  if (!CKTPCommandBar::LoadToolBar(nIDResource, bLoadIcons)) return FALSE;
  // Recorded straight after loading, before the controls can be customised.
  m_pControls->CreateOriginalControls();
  return TRUE;
}

int CKTPToolBar::AskMessageBox(UINT nIDFormat, UINT nType) const {
  CString strFormat;
  KTPResourceManager()->LoadString(&strFormat, nIDFormat);
  CString strText;
  // The format text must hold one string placeholder, for the title, and no other.
  strText.Format(strFormat, static_cast<LPCWSTR>(m_strTitle));
  if (s_pfnMessageBox) return s_pfnMessageBox(strText, nType);
  return KTPResourceManager()->ShowMessageBox(strText, nType);
}

// Restores only a built-in, customizable bar with a resource identifier. The original controls are
// cloned back, or, if none were recorded, the resource is loaded again without its icons.
void CKTPToolBar::Reset(BOOL bAsk) {
  if (!m_bBuiltIn || m_nBarID == 0 || !IsCustomizable()) return;
  CBarHold hold(this);
  if (bAsk) {
    const int nAnswer = AskMessageBox(KTP_IDS_TOOLBAR_RESET, MB_OKCANCEL | MB_ICONWARNING);
    if (nAnswer != IDOK) return;
  }
  if (CKTPOriginalControls* pOriginal = m_pControls->GetOriginalControls()) {
    // Holds the originals while RemoveAll empties the list they came from; they are attached again
    // after the cloning.
    pOriginal->InternalAddRef();
    m_pControls->RemoveAll();
    for (int i = 0; i < pOriginal->GetCount(); ++i) {
      CKTPControl* pControl = pOriginal->GetAt(i);
      if (!pControl->IsTemporary()) m_pControls->AddClone(pControl, -1, TRUE);
    }
    m_pControls->SetOriginalControls(pOriginal);
    pOriginal->InternalRelease();
  } else {
    LoadToolBar(m_nBarID, FALSE);
  }
  CWnd* pSite = GetSite();
  // Sent before the update and the layout, so that changes the site makes to the controls are
  // included.
  if (pSite && pSite->GetSafeHwnd()) pSite->SendMessage(KTP_WM_TOOLBARRESET, 0, reinterpret_cast<LPARAM>(this));
  if (GetSafeHwnd()) OnIdleUpdateCmdUI(TRUE, 0);
  OnRecalcLayout();
}

BOOL CKTPToolBar::IsCustomized() const { return IsCustomizable() && m_pControls->IsChanged(); }

// Takes over saved state according to the originals. If both bars have equal ones, or this bar has
// none, the loaded bar is copied whole. If only this bar has them, it is copied but they stay. If
// they differ, the user's answer decides.
void CKTPToolBar::MergeCustomizedState(CKTPToolBar* pLoaded, BOOL bSilent, int nAnswer) {
  if (!pLoaded || pLoaded == this) return;
  CKTPOriginalControls* pOwn = m_pControls->GetOriginalControls();
  CKTPOriginalControls* pLoadedOriginal = pLoaded->m_pControls->GetOriginalControls();
  // The bar stays where it is: a docked bar's place belongs to its dock
  // bar's rows, and only the dock bar may move it (the caller does).
  auto copyInPlace = [&]() {
    const int nPosition = m_barPosition;
    Copy(pLoaded, FALSE);
    m_barPosition = nPosition;
  };
  // Copies the loaded bar while this bar's originals stay the originals.
  auto applyKeepingOriginals = [&]() {
    pOwn->InternalAddRef();
    copyInPlace();
    m_pControls->SetOriginalControls(pOwn);
  };
  if (pOwn && pLoadedOriginal && !pOwn->IsEqual(pLoadedOriginal)) {
    // The program's default bar changed since the state was saved.
    if (pLoadedOriginal->IsEqual(pLoaded->m_pControls)) return;  // never customised: keep the new default
    // A silent call never asks: unless nAnswer is already IDNO, the new default stays and the
    // saved state is ignored. IDNO passed in applies the saved bar without a question.
    if (!bSilent && nAnswer != IDYES && nAnswer != IDNO)
      nAnswer = AskMessageBox(KTP_IDS_TOOLBAR_KEEPDEFAULT, MB_YESNO | MB_ICONQUESTION);
    if (nAnswer != IDNO) return;
    applyKeepingOriginals();
    return;
  }
  if (!pLoadedOriginal && pOwn) {
    applyKeepingOriginals();
    return;
  }
  copyInPlace();
}

void CKTPToolBar::Copy(CKTPCommandBar* pCommandBar, BOOL bRecursive) {
  CKTPCommandBar::Copy(pCommandBar, bRecursive);
  // A source of another bar class gives only what the base class copies.
  if (CKTPToolBar* pSource = DYNAMIC_DOWNCAST(CKTPToolBar, pCommandBar)) {
    m_bBuiltIn = pSource->m_bBuiltIn;
    m_bTearOff = pSource->m_bTearOff;
    m_bCloseable = pSource->m_bCloseable;
  }
}

CKTPCommandBar* CKTPToolBar::Clone(BOOL bRecursive) {
  // The constructor gives the clone a dock context of its own.
  CKTPToolBar* pClone = new CKTPToolBar;
  pClone->Copy(this, bRecursive);
  return pClone;
}
