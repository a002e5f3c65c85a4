// The menu title bar: loading its icon, menu and title, the layout that
// places the caption buttons and the title, and the mouse on its caption
// parts.
#include "toolkit/commandbars/bars/menubar/KTPMenuTitleBar.h"

#include <algorithm>

#include "platform/gdi/DC.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/resources/KTPResourceManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/frame/KTPCaptionButtonRules.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/KTPFramePaintManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"

IMPLEMENT_SERIAL(CKTPMenuTitleBar, CKTPMenuBar, VERSIONABLE_SCHEMA | 44)

BEGIN_MESSAGE_MAP(CKTPMenuTitleBar, CKTPMenuBar)
  ON_MESSAGE(WM_LBUTTONDOWN, &CKTPMenuTitleBar::OnTitleLButtonDown)
  ON_MESSAGE(WM_LBUTTONDBLCLK, &CKTPMenuTitleBar::OnTitleLButtonDblClk)
  ON_MESSAGE(WM_RBUTTONDOWN, &CKTPMenuTitleBar::OnTitleRButtonDown)
END_MESSAGE_MAP()

CKTPMenuTitleBar::DefWindowProcSeam CKTPMenuTitleBar::s_pfnDefWindowProc = &::DefWindowProcW;

namespace {

// The system's request to show a window's system menu at a screen point.
constexpr UINT kPopupSystemMenu = 0x313;

// The caption buttons in the order they are placed from the right.
constexpr int kCaptionButtonIds[] = {SC_CLOSE, SC_RESTORE, SC_MAXIMIZE, SC_MINIMIZE};

// What a mouse message of the bar lands on.
enum class TitlePart { kFree, kIcon, kTitle, kCaptionButton, kOther };

CPoint TitleBarPoint(LPARAM lParam) {
  return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

// A window's text as the title control shows it: an ampersand stays an
// ampersand rather than underlining the next letter.
CString TitleCaptionOf(const CString& strTitle) {
  CString strCaption = strTitle;
  strCaption.Replace(L"&", L"&&");
  return strCaption;
}

CString TitleSiteText(HWND hWnd) {
  CString strText;
  if (!hWnd || !::IsWindow(hWnd)) return strText;
  const int nLength = ::GetWindowTextLengthW(hWnd);
  if (nLength <= 0) return strText;
  LPWSTR pBuffer = strText.GetBuffer(nLength + 1);
  const int nRead = ::GetWindowTextW(hWnd, pBuffer, nLength + 1);
  strText.ReleaseBuffer(std::max(nRead, 0));
  return strText;
}

// The tooltip of a caption button: its item's text in the site's system
// menu up to the first TAB, without mnemonics.
CString CaptionButtonTooltip(HWND hSite, int nId) {
  HMENU hSysMenu = ::GetSystemMenu(hSite, FALSE);
  if (!hSysMenu) return CString();
  WCHAR szText[256] = {};
  if (::GetMenuStringW(hSysMenu, static_cast<UINT>(nId), szText, 256, MF_BYCOMMAND) <= 0) return CString();
  CString strText(szText);
  const int nTab = strText.Find(L'\t');
  if (nTab >= 0) strText = strText.Left(nTab);
  CKTPPaintManager::StripMnemonics(strText);
  return strText;
}

}  // namespace

CKTPMenuTitleBar::CKTPMenuTitleBar() {
  m_bCustomizable = FALSE;
  // A press on the bar moves the window, not the bar: nothing to grip.
  SetShowGripper(FALSE);
}

CKTPMenuTitleBar::~CKTPMenuTitleBar() = default;

CKTPCommandBar* CKTPMenuTitleBar::Clone(BOOL bRecursive) {
  auto* pClone = new CKTPMenuTitleBar;
  pClone->Copy(this, bRecursive);
  pClone->m_nIconId = m_nIconId;
  return pClone;
}

CKTPCommandBarsFrameHook* CKTPMenuTitleBar::GetFrameHook() const {
  CKTPCommandBars* pCommandBars = GetCommandBars();
  return pCommandBars ? pCommandBars->GetFrameHook() : nullptr;
}

CKTPFramePaintManager* CKTPMenuTitleBar::GetFramePaintManager() const {
  CKTPCommandBarsFrameHook* pHook = GetFrameHook();
  return pHook ? pHook->GetFramePaintManager() : nullptr;
}

BOOL CKTPMenuTitleBar::IsCaptionButtonId(int nId) {
  return std::find(std::begin(kCaptionButtonIds), std::end(kCaptionButtonIds), nId) != std::end(kCaptionButtonIds);
}

// --- Loading. ---

BOOL CKTPMenuTitleBar::LoadMenuBar(UINT nIDResource) {
  // The menu first: a menu that cannot be loaded leaves the bar as it is.
  CMenu menu;
  if (nIDResource != 0 && !KTPResourceManager()->LoadMenu(&menu, nIDResource)) return FALSE;
  CBarHold hold(this);

  m_pControls->RemoveAll();
  CKTPMenuTitleBarIcon* pIconControl = AddIconControl();

  if (nIDResource != 0) {
    m_nIdDefault = m_nIdCurrent = nIDResource;
    // The menu's resource id is the program's usual id of its icon too.
    if (pIconControl->m_nIconId != static_cast<int>(nIDResource)) {
      pIconControl->m_nIconId = static_cast<int>(nIDResource);
      pIconControl->RedrawParent();
    }
    if (!LoadMenu(&menu, FALSE)) return FALSE;
  }

  m_pControls->Add(new CKTPMenuTitleBarCaption, KTP_ID_MENUTITLEBAR_TITLE, nullptr, -1, TRUE);
  {
    CClientDC dc(GetSafeHwnd() ? this : nullptr);
    RefreshTitle(&dc);
  }
  return CKTPMenuBar::LoadMenuBar(0);
}

CKTPMenuTitleBarIcon* CKTPMenuTitleBar::AddIconControl() {
  CKTPImageManagerIcon* pIcon = nullptr;
  if (CKTPImageManager* pImageManager = GetImageManager(); pImageManager && m_nIconId > 0)
    pIcon = pImageManager->GetImage(static_cast<UINT>(m_nIconId), KTPDpiHelper()->ScaleX(KTP_MENUTITLEBAR_ICONSIZE));
  auto* pIconControl = new CKTPMenuTitleBarIcon(pIcon);
  m_pControls->Add(pIconControl, KTP_ID_MENUTITLEBAR_ICON, nullptr, 0, TRUE);
  return pIconControl;
}

void CKTPMenuTitleBar::RefreshTitle(CDC* pDC) {
  auto* pTitle = dynamic_cast<CKTPMenuTitleBarCaption*>(m_pControls->FindControl(KTP_ID_MENUTITLEBAR_TITLE));
  CWnd* pSite = GetSite();
  m_strTitle = TitleSiteText(pSite ? pSite->GetSafeHwnd() : nullptr);
  if (!pTitle) return;
  pTitle->m_strCaption = TitleCaptionOf(m_strTitle);
  // Measured as the look draws it, so that a title given its width is
  // never cut.
  CKTPPaintManager* pPaintManager = GetPaintManager();
  const CSize sz =
      pPaintManager && !m_strTitle.IsEmpty() ? pPaintManager->DrawControl(pDC, pTitle, FALSE) : CSize(0, 0);
  pTitle->SetTextSize(sz);
}

void CKTPMenuTitleBar::RefreshMDIButtons() {
  CKTPMenuBar::RefreshMDIButtons();
  for (int nId : {KTP_ID_MENUBAR_MINIMIZE, KTP_ID_MENUBAR_RESTORE, KTP_ID_MENUBAR_CLOSE}) {
    if (CKTPControl* pButton = m_pControls->FindControl(nId)) m_pControls->Remove(pButton);
  }
}

// --- Layout. ---

CSize CKTPMenuTitleBar::CalcDockingLayout(int nLength, DWORD dwMode, int nWidth) {
  CBarHold hold(this);
  // A control set swapped in for a document template, or reloaded by a
  // reset, comes without the bar's own parts.
  if (!m_pControls->FindControl(KTP_ID_MENUTITLEBAR_ICON)) AddIconControl()->m_nIconId = static_cast<int>(m_nIdDefault);
  if (!m_pControls->FindControl(KTP_ID_MENUTITLEBAR_TITLE))
    m_pControls->Add(new CKTPMenuTitleBarCaption, KTP_ID_MENUTITLEBAR_TITLE, nullptr, -1, TRUE);
  {
    CClientDC dc(GetSafeHwnd() ? this : nullptr);
    RefreshTitle(&dc);
  }

  const CSize sz = CKTPMenuBar::CalcDockingLayout(nLength, dwMode, nWidth);
  PlaceCaptionButtons(sz.cx, sz.cy);
  PlaceTitle(sz.cx, sz.cy);
  FinishLayout(dwMode);
  return sz;
}

void CKTPMenuTitleBar::PlaceCaptionButtons(int nWidth, int nHeight) {
  CKTPFramePaintManager* pFramePaintManager = GetFramePaintManager();
  CWnd* pSite = GetSite();
  HWND hSite = pSite ? pSite->GetSafeHwnd() : nullptr;
  if (!pFramePaintManager || !hSite) {
    // Without a frame painter nothing would draw them: buttons left from
    // an earlier layout must not stay as invisible targets.
    for (int i = m_pControls->GetCount() - 1; i >= 0; --i) {
      if (dynamic_cast<CKTPMenuTitleBarControlCaptionButton*>(m_pControls->GetAt(i)))
        m_pControls->Remove(m_pControls->GetAt(i));
    }
    return;
  }

  const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongW(hSite, GWL_STYLE));
  KTPCaptionButtonRules rules =
      KTPCaptionButtonRules::ForWindow(hSite, dwStyle, static_cast<DWORD>(::GetWindowLongW(hSite, GWL_EXSTYLE)));
  // A maximised child window shows none; the bar is laid out for the
  // window as it shows when not minimised (the bar is not seen then).
  const BOOL bMaximizedChild = (dwStyle & WS_MAXIMIZE) && (dwStyle & WS_CHILD);
  rules.bMinimized = FALSE;

  m_rcCaptionButtons.SetRect(0, 0, nWidth, nHeight);
  const CRect rcMargin = pFramePaintManager->GetCaptionButtonMargin();
  for (const int nId : kCaptionButtonIds) {
    KTPCaptionButtonState state = KTPGetCaptionButtonState(rules, nId);
    if (bMaximizedChild) state.bVisible = FALSE;
    CKTPControl* pButton = nullptr;
    for (int i = 0; i < m_pControls->GetCount() && !pButton; ++i) {
      CKTPControl* pControl = m_pControls->GetAt(i);
      if (pControl->GetID() == nId && dynamic_cast<CKTPMenuTitleBarControlCaptionButton*>(pControl))
        pButton = pControl;
    }
    if (!state.bVisible) {
      if (pButton) m_pControls->Remove(pButton);
      continue;
    }
    if (!pButton) {
      pButton = m_pControls->Add(new CKTPMenuTitleBarControlCaptionButton, nId, nullptr, -1, TRUE);
      pButton->m_strCaption.Empty();
      pButton->m_strDescriptionText.Empty();
      if (CKTPControlAction* pAction = pButton->GetAction()) pAction->SetCaption(L"");
      pButton->m_strTooltipText = CaptionButtonTooltip(hSite, nId);
    }
    const CSize szButton = pFramePaintManager->GetCaptionButtonSize(nId, hSite);
    CRect rcRoom = m_rcCaptionButtons;
    rcRoom.DeflateRect(rcMargin.left, rcMargin.top, rcMargin.right, rcMargin.bottom);
    pButton->SetRect(CRect(rcRoom.right - szButton.cx, rcRoom.top, rcRoom.right, rcRoom.top + szButton.cy));
    m_rcCaptionButtons.right -= szButton.cx;
    pButton->SetEnabled(state.bEnabled);
  }
}

void CKTPMenuTitleBar::PlaceTitle(int nWidth, int nHeight) {
  auto* pTitle = dynamic_cast<CKTPMenuTitleBarCaption*>(m_pControls->FindControl(KTP_ID_MENUTITLEBAR_TITLE));
  if (!pTitle) return;
  int nMenuRight = 0;
  int nButtonsLeft = nWidth;
  int nRowTop = -1;
  for (int i = 0; i < m_pControls->GetCount(); ++i) {
    CKTPControl* pControl = m_pControls->GetAt(i);
    if (pControl == pTitle || !pControl->IsVisible()) continue;
    if (dynamic_cast<CKTPMenuTitleBarControlCaptionButton*>(pControl)) {
      nButtonsLeft = std::min(nButtonsLeft, static_cast<int>(pControl->GetRect().left));
      continue;
    }
    nMenuRight = std::max(nMenuRight, static_cast<int>(pControl->GetRect().right));
    if (nRowTop < 0) nRowTop = pControl->GetRowRect().top;
  }
  const int nTextWidth = pTitle->GetTextWidth();
  if (nMenuRight >= nButtonsLeft || nTextWidth <= 0) {
    pTitle->SetVisible(FALSE);
    return;
  }
  // In the menu's row, as the row layout would put it (a title hidden for
  // a while has no place of its own there); centred without a menu.
  CRect rc;
  rc.top = nRowTop >= 0 ? nRowTop : std::max(0, (nHeight - pTitle->GetTextHeight()) / 2);
  rc.bottom = rc.top + pTitle->GetTextHeight();
  rc.left = std::max(nWidth / 2 - nTextWidth / 2, nMenuRight + 1);
  rc.right = std::min(static_cast<int>(rc.left) + nTextWidth, nButtonsLeft - 1);
  pTitle->SetRect(rc);
  pTitle->SetVisible(rc.Width() >= nTextWidth);
}

// --- The mouse on the caption parts. ---

namespace {

TitlePart TitlePartOf(CKTPControl* pControl) {
  if (!pControl) return TitlePart::kFree;
  if (dynamic_cast<CKTPMenuTitleBarIcon*>(pControl)) return TitlePart::kIcon;
  if (dynamic_cast<CKTPMenuTitleBarCaption*>(pControl)) return TitlePart::kTitle;
  if (dynamic_cast<CKTPMenuTitleBarControlCaptionButton*>(pControl)) return TitlePart::kCaptionButton;
  return TitlePart::kOther;
}

}  // namespace

BOOL CKTPMenuTitleBar::IsCaptionPoint(LPARAM lParam, BOOL bCaptionButtons, CPoint& ptScreen) {
  ptScreen = TitleBarPoint(lParam);
  const TitlePart part = TitlePartOf(HitTestControl(ptScreen));
  if (part == TitlePart::kOther || (part == TitlePart::kCaptionButton && !bCaptionButtons)) return FALSE;
  if (CKTPCommandBars* pCommandBars = GetCommandBars())
    pCommandBars->ClosePopups();
  else
    CKTPCommandBars::CloseThreadPopups();
  if (GetSafeHwnd()) {
    ::UpdateWindow(m_hWnd);
    ::ClientToScreen(m_hWnd, &ptScreen);
  }
  return TRUE;
}

LRESULT CKTPMenuTitleBar::OnTitleLButtonDown(WPARAM wParam, LPARAM lParam) {
  CBarHold hold(this);
  CPoint ptScreen;
  if (!IsCaptionPoint(lParam, FALSE, ptScreen) || IsCustomizeMode())
    return CKTPMenuBar::OnLButtonDownMessage(wParam, lParam);
  CWnd* pSite = GetSite();
  if (pSite && pSite->GetSafeHwnd())
    s_pfnDefWindowProc(pSite->m_hWnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(ptScreen.x, ptScreen.y));
  return 0;
}

LRESULT CKTPMenuTitleBar::OnTitleLButtonDblClk(WPARAM wParam, LPARAM lParam) {
  CBarHold hold(this);
  // The second press of a double click on a caption button is not a
  // caption's double click: the first press has already run the button's
  // command (the window is already maximised, minimised or closing).
  if (TitlePartOf(HitTestControl(TitleBarPoint(lParam))) == TitlePart::kCaptionButton) return 0;
  CPoint ptScreen;
  if (!IsCaptionPoint(lParam, FALSE, ptScreen)) return CKTPMenuBar::OnLButtonDblClkMessage(wParam, lParam);
  CWnd* pSite = GetSite();
  if (pSite && pSite->GetSafeHwnd())
    s_pfnDefWindowProc(pSite->m_hWnd, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(ptScreen.x, ptScreen.y));
  return 0;
}

LRESULT CKTPMenuTitleBar::OnTitleRButtonDown(WPARAM wParam, LPARAM lParam) {
  CBarHold hold(this);
  CPoint ptScreen;
  if (!IsCaptionPoint(lParam, TRUE, ptScreen) || IsCustomizeMode())
    return CKTPMenuBar::OnRButtonDownMessage(wParam, lParam);
  CWnd* pSite = GetSite();
  if (pSite && pSite->GetSafeHwnd())
    ::SendMessageW(pSite->m_hWnd, kPopupSystemMenu, reinterpret_cast<WPARAM>(pSite->m_hWnd),
                   MAKELPARAM(ptScreen.x, ptScreen.y));
  return 0;
}
