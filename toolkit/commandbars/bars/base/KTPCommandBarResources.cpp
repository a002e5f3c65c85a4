// The bar filled from a tool-bar resource or a list of command ids, and the
// icon and button sizes its controls are measured with.
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"

#include <algorithm>

#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/resources/KTPResourceManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPSystemMetrics.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/base/KTPToolBarResource.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"

namespace {

// Four words stand before the ids. The reader takes width, height and count from words 1 to 3 and
// leaves word 0 unread.
constexpr DWORD kHeaderBytes = 4 * sizeof(WORD);

// One non-zero side is enough; 0 by 0 means that no size was chosen and the next fallback applies.
BOOL IsSet(const CSize& size) { return size.cx != 0 || size.cy != 0; }

CSize SystemSmallIconSize() {
  const KTP_SYSTEM_METRICS* pMetrics = KTPSystemMetrics();
  if (pMetrics) return CSize(pMetrics->m_cxSmallIcon, pMetrics->m_cySmallIcon);
  return CSize(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
}

CSize SystemLargeIconSize() {
  const KTP_SYSTEM_METRICS* pMetrics = KTPSystemMetrics();
  if (pMetrics) return CSize(pMetrics->m_cxIcon, pMetrics->m_cyIcon);
  return CSize(::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON));
}

}  // namespace

// The result is reset first, so a failed read leaves no ids from an earlier one.
BOOL KTPReadToolBarResource(const void* pData, DWORD cbData, KTPTOOLBARRESOURCE& resource) {
  resource = KTPTOOLBARRESOURCE();
  if (!pData || cbData < kHeaderBytes) return FALSE;
  // Word by word through bytes: a resource promises no alignment.
  const BYTE* pBytes = static_cast<const BYTE*>(pData);
  auto word = [pBytes](DWORD nIndex) -> WORD {
    // The low byte comes first: the bytes 0x10 0x00 give 16.
    return static_cast<WORD>(pBytes[2 * nIndex] | (pBytes[2 * nIndex + 1] << 8));
  };
  resource.nWidth = word(1);
  resource.nHeight = word(2);
  const DWORD nCount = word(3);
  // The count in the data is capped by the bytes present. With 14 bytes and a count of 10, (14 -
  // 8) / 2 = 3 ids are read; an odd last byte is ignored.
  const DWORD nFit = (cbData - kHeaderBytes) / sizeof(WORD);
  const DWORD nItems = std::min(nCount, nFit);
  resource.ids.reserve(nItems);
  for (DWORD i = 0; i < nItems; ++i) resource.ids.push_back(word(4 + i));
  return TRUE;
}

namespace {
// The bar's own loading, as the resource manager runs it.
class CBarResourceLoad : public IKTPToolBarResourceLoad {
 public:
  // Keeps a plain pointer to the bar, which is enough because the object lives on the stack of
  // LoadToolBar for one call.
  CBarResourceLoad(CKTPCommandBar* pBar, BOOL bLoadIcons) : m_pBar(pBar), m_bLoadIcons(bLoadIcons) {}
  BOOL LoadToolBarResource(UINT nID) override { return m_pBar->LoadToolBarFromResourceModule(nID, m_bLoadIcons); }

 private:
  CKTPCommandBar* m_pBar;
  BOOL m_bLoadIcons;
};
}  // namespace

BOOL CKTPCommandBar::LoadToolBar(UINT nIDResource, BOOL bLoadIcons) {
  // The resource manager decides which module the resource comes from.
  CBarResourceLoad load(this, bLoadIcons);
  return KTPResourceManager()->LoadToolBar(&load, nIDResource);
}

BOOL CKTPCommandBar::LoadToolBarFromResourceModule(UINT nIDResource, BOOL bLoadIcons) {
  // Emptying comes before the checks, so a load that fails on a missing or short resource leaves
  // the bar without controls.
  m_pControls->RemoveAll();
  // Only the low word names a resource; a higher value would be taken for
  // a pointer to a name.
  const WORD wID = LOWORD(nIDResource);
  if (wID == 0) return FALSE;
  HMODULE hModule = AfxGetResourceHandle();
  if (!hModule) return FALSE;
  HRSRC hResource = ::FindResourceW(hModule, MAKEINTRESOURCEW(wID), MAKEINTRESOURCEW(KTP_RT_TOOLBAR));
  if (!hResource) return FALSE;
  HGLOBAL hGlobal = ::LoadResource(hModule, hResource);
  if (!hGlobal) return FALSE;
  const void* pData = ::LockResource(hGlobal);
  if (!pData) return FALSE;
  KTPTOOLBARRESOURCE resource;
  if (!KTPReadToolBarResource(pData, ::SizeofResource(hModule, hResource), resource)) return FALSE;

  // The buttons are in place before the icons are tried, so a FALSE from the icon steps below
  // still leaves the bar filled.
  SetButtons(resource.ids.data(), static_cast<int>(resource.ids.size()));
  if (!bLoadIcons || resource.ids.empty()) return TRUE;

  CKTPImageManager* pImageManager = GetImageManager();
  if (!pImageManager || resource.nWidth <= 0 || resource.nHeight <= 0) return FALSE;
  if (!pImageManager->SetIcons(wID, resource.ids.data(), static_cast<int>(resource.ids.size()), resource.nWidth,
                               resource.nHeight))
    return FALSE;
  // Any width but 16 becomes the bar's own icon size, which GetIconSize prefers to the options. A
  // width of 16 leaves m_szIcons as it was, whatever the height.
  if (resource.nWidth != 16) m_szIcons = CSize(resource.nWidth, resource.nHeight);
  return TRUE;
}

// Replaces the bar's controls; a null list just empties it. An id of 0 is a separator: 100, 0, 0,
// 101 makes two controls, the second beginning a group, and a zero at the end has no effect.
BOOL CKTPCommandBar::SetButtons(const UINT* pButtons, int nCount) {
  m_pControls->RemoveAll();
  CKTPCommandBars* pCommandBars = GetCommandBars();
  CWnd* pSite = pCommandBars && pCommandBars->GetSite() ? pCommandBars->GetSite() : GetOwnerSite();
  // A site without a window is dropped, and the controls are then made without the two
  // notifications.
  if (pSite && !pSite->GetSafeHwnd()) pSite = nullptr;
  if (!pButtons) nCount = 0;

  BOOL bBeginGroup = FALSE;
  for (int i = 0; i < nCount; ++i) {
    if (pButtons[i] == 0) {
      bBeginGroup = TRUE;
      continue;
    }
    int nId = static_cast<int>(pButtons[i]);
    int controlType = ktpControlButton;
    int buttonStyle = ktpButtonAutomatic;
    CKTPControl* pOwn = nullptr;
    KTPCONTROLCREATE cs = {};
    if (pSite) {
      cs.nID = nId;
      cs.nReserved = TRUE;  // the control comes from a tool-bar resource
      // The index counts separators too: in 100, 0, 101 the last button is announced with index 2,
      // although it becomes the second control.
      cs.nIndex = i;
      cs.pCommandBar = this;
      cs.strCaption = m_strTitle;
      cs.controlType = controlType;
      cs.buttonStyle = buttonStyle;
      // The site's changes to the record count only when it answers non-zero; after a zero the id,
      // type and style from the list are used.
      if (pSite->SendMessage(KTP_WM_CONTROLCREATING, 0, reinterpret_cast<LPARAM>(&cs))) {
        nId = cs.nID;
        pOwn = cs.pControl;  // the site's own control; its reference passes to the collection
        controlType = cs.controlType;
        buttonStyle = cs.buttonStyle;
      }
    }

    CKTPControl* pControl = nullptr;
    if (pOwn) {
      pControl = m_pControls->Add(pOwn, nId);
    } else {
      pControl = m_pControls->Add(controlType, nId);
      // bBeginGroup stays set when a control is skipped, so the pending group line passes to the
      // next one that is made.
      if (!pControl) continue;  // a kind no class is made for
      if (buttonStyle != pControl->m_buttonStyle) pControl->SetStyle(buttonStyle);
      if (pControl->GetType() == ktpControlPopup && pControl->m_nIconId != nId) {
        pControl->m_nIconId = nId;
        pControl->RedrawParent();
      }
    }
    if (bBeginGroup) {
      pControl->SetBeginGroup(TRUE);
      bBeginGroup = FALSE;
    }
    if (pSite) {
      // The record is reused for the second message, now with the final id, the control itself and
      // the type it really has.
      cs.nID = nId;
      cs.pControl = pControl;
      cs.controlType = pControl->GetType();
      pSite->SendMessage(KTP_WM_CONTROLCREATED, 0, reinterpret_cast<LPARAM>(&cs));
    }
  }
  return TRUE;
}

// The bar's own size wins, then the option for its kind, then the automatic size. Without a
// collection there are no options, so the system's small icon size is used.
CSize CKTPCommandBar::GetIconSize() const {
  if (IsSet(m_szIcons)) return m_szIcons;
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars) return SystemSmallIconSize();
  const CKTPCommandBarsOptions* pOptions = pCommandBars->GetCommandBarsOptions();
  if (m_barType == ktpBarTypePopup)
    return IsSet(pOptions->szPopupIcons) ? pOptions->szPopupIcons : GetAutoIconSize(FALSE);
  CSize szIcon = IsSet(pOptions->szToolBarIcons) ? pOptions->szToolBarIcons : GetAutoIconSize(FALSE);
  // Large icons give way to a fixed button size, which was not chosen with them in mind.
  if (pOptions->bLargeIcons && !IsSet(m_szButtons))
    szIcon = IsSet(pOptions->szLargeIcons) ? pOptions->szLargeIcons : GetAutoIconSize(TRUE);
  return szIcon;
}

CSize CKTPCommandBar::GetButtonSize() const {
  if (IsSet(m_szButtons)) return m_szButtons;
  const CSize szIcon = GetIconSize();
  // Three scaled units on each side of the icon: unscaled, a 16 by 16 icon gives a 22 by 22
  // button.
  return CSize(szIcon.cx + KTPDpiHelper()->ScaleX(6), szIcon.cy + KTPDpiHelper()->ScaleY(6));
}

// Without a collection, an own icon size is doubled, so 24 by 24 gives 48 by 48.
CSize CKTPCommandBar::GetLargeIconSize(BOOL bAutoSize) const {
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars) return IsSet(m_szIcons) ? CSize(m_szIcons.cx * 2, m_szIcons.cy * 2) : SystemLargeIconSize();
  const CKTPCommandBarsOptions* pOptions = pCommandBars->GetCommandBarsOptions();
  const CSize szBase = IsSet(m_szIcons)                  ? m_szIcons
                       : IsSet(pOptions->szToolBarIcons) ? pOptions->szToolBarIcons
                                                         : SystemSmallIconSize();
  // With a fixed button size the large icon is no bigger than the base size. Otherwise bAutoSize
  // takes precedence over the option's size, and doubling the base comes last.
  if (IsSet(m_szButtons)) return szBase;
  if (bAutoSize) return GetAutoIconSize(TRUE);
  return IsSet(pOptions->szLargeIcons) ? pOptions->szLargeIcons : CSize(szBase.cx * 2, szBase.cy * 2);
}

CSize CKTPCommandBar::GetAutoIconSize(BOOL bLarge) const {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  return pPaintManager ? pPaintManager->GetAutoIconSize(bLarge) : (bLarge ? SystemLargeIconSize() : SystemSmallIconSize());
}

BOOL CKTPCommandBar::IsTextBelowIcons() const {
  // Only 0 and 1 are the bar's own choice; any other value leaves the decision to the options.
  if (m_bTextBelow == 0 || m_bTextBelow == 1) return m_bTextBelow;
  CKTPCommandBars* pCommandBars = GetCommandBars();
  return pCommandBars ? pCommandBars->GetCommandBarsOptions()->bTextBelowIcons : FALSE;
}

BOOL CKTPCommandBar::IsCommandBarShown(const CKTPCommandBar* pBar) {
  // IsWindowVisible also looks at the parent windows, so a bar inside a hidden parent does not
  // count as shown.
  if (!pBar || !pBar->GetSafeHwnd() || !pBar->IsVisible() || !::IsWindowVisible(pBar->m_hWnd)) return FALSE;
  CRect rcWindow;
  ::GetWindowRect(pBar->m_hWnd, &rcWindow);
  // A visible window can still have no area, for instance a height of 0, and then there is nothing
  // to see.
  return !rcWindow.IsRectEmpty();
}
