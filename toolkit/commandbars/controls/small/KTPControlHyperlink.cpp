/*
 * Shows a caption as a link and opens the address held in the control's tooltip text. A click
 * outside customise mode leads to OnExecute, which passes the address on only if
 * KTPIsOpenableHyperlink accepts it. The launch goes through a replaceable function pointer shared
 * by all links, with the shell's own function as the default.
 */
#include "toolkit/commandbars/controls/small/KTPControlHyperlink.h"

#include <shellapi.h>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/drawing/KTPColorManager.h"

IMPLEMENT_SERIAL(CKTPControlHyperlink, CKTPControl, VERSIONABLE_SCHEMA | 44)

namespace {
PFNKTPHYPERLINKSHELLEXECUTE g_pfnShellExecute = nullptr;  // null: the shell's own

constexpr int kMaxTargetLength = 2048;

// Reads nPrefix characters from both strings, so the caller must know that lpszText is at least
// that long. The ordinal comparison does not depend on the user's locale.
BOOL StartsWithNoCase(LPCWSTR lpszText, LPCWSTR lpszPrefix, int nPrefix) {
  return ::CompareStringOrdinal(lpszText, nPrefix, lpszPrefix, nPrefix, TRUE) == CSTR_EQUAL;
}
}  // namespace

// Returns the previous function so that a caller can put it back; null selects the shell's own
// again.
PFNKTPHYPERLINKSHELLEXECUTE KTPSetHyperlinkShellExecute(PFNKTPHYPERLINKSHELLEXECUTE pfn) {
  PFNKTPHYPERLINKSHELLEXECUTE pfnOld = g_pfnShellExecute;
  g_pfnShellExecute = pfn;
  return pfnOld;
}

BOOL KTPIsOpenableHyperlink(LPCWSTR lpszTarget) {
  if (!lpszTarget) return FALSE;
  // Counting stops one past the limit, which is enough to tell 2048 characters, accepted, from
  // 2049, refused, however long the text is.
  const size_t nLength = wcsnlen(lpszTarget, kMaxTargetLength + 1);
  if (nLength == 0 || nLength > kMaxTargetLength) return FALSE;
  // A space or control character could end the address early in the shell's
  // hands and leave the rest as something else.
  for (size_t i = 0; i < nLength; ++i) {
    if (lpszTarget[i] <= L' ' || lpszTarget[i] == 0x7F) return FALSE;
  }
  struct Scheme {
    LPCWSTR lpszPrefix;
    int nPrefix;
  };
  static const Scheme schemes[] = {{L"http://", 7}, {L"https://", 8}, {L"mailto:", 7}};
  for (const Scheme& scheme : schemes) {
    if (static_cast<int>(nLength) <= scheme.nPrefix) continue;
    if (!StartsWithNoCase(lpszTarget, scheme.lpszPrefix, scheme.nPrefix)) continue;
    // A host or an address must follow, not another slash or a backslash
    // ("http:///c:/..." style paths).
    const wchar_t ch = lpszTarget[scheme.nPrefix];
    return ch != L'/' && ch != L'\\';
  }
  return FALSE;
}

// A cursor loaded from the system is shared, so the destructor does not destroy it.
CKTPControlHyperlink::CKTPControlHyperlink() : m_hCursorHand(::LoadCursorW(nullptr, IDC_HAND)) {}

CKTPControlHyperlink::~CKTPControlHyperlink() = default;

CFont* CKTPControlHyperlink::GetLinkFont() const {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  return pPaintManager ? pPaintManager->GetRegularFont() : nullptr;
}

// Measures with the font Draw uses, including the fallback to the stock font when there is no
// paint manager or its font has no handle.
CSize CKTPControlHyperlink::GetSize(CDC* pDC) {
  if (!pDC) return CSize(0, 0);
  const CString strCaption = GetCaption();
  CFont* pFont = GetLinkFont();
  HGDIOBJ hOld = pDC->SelectObject(pFont && pFont->m_hObject ? pFont->m_hObject : ::GetStockObject(DEFAULT_GUI_FONT));
  SIZE sz = {0, 0};
  ::GetTextExtentPoint32W(pDC->GetSafeHdc(), strCaption, strCaption.GetLength(), &sz);
  pDC->SelectObject(hOld);
  return CSize(sz);
}

void CKTPControlHyperlink::Draw(CDC* pDC) {
  if (!pDC) return;
  CFont* pFont = GetLinkFont();
  HGDIOBJ hOld = pDC->SelectObject(pFont && pFont->m_hObject ? pFont->m_hObject : ::GetStockObject(DEFAULT_GUI_FONT));
  COLORREF clrText = GetSelected() ? RGB(255, 0, 0) : RGB(0, 0, 255);
  // Comes after the choice by selection, so a disabled link is grey even while selected.
  if (!GetEnabled()) clrText = KTPGetColor(COLOR_GRAYTEXT);
  const COLORREF clrOld = pDC->SetTextColor(clrText);
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  // Without prefix handling an ampersand is drawn as a character, which agrees with GetSize, where
  // it is measured as one.
  const UINT nFormat = DT_SINGLELINE | DT_NOPREFIX;
  if (CKTPPaintManager* pPaintManager = GetPaintManager()) {
    pPaintManager->DrawTextComposited(pDC, GetCaption(), m_rcControl, nFormat, HasDwmCompositedRect());
  } else {
    CRect rc(m_rcControl);
    pDC->DrawText(GetCaption(), &rc, nFormat);
  }
  pDC->SetBkMode(nOldMode);
  pDC->SetTextColor(clrOld);
  pDC->SelectObject(hOld);
}

// In customise mode a click never opens the link: the mouse may start a drag, and the keyboard
// does nothing.
void CKTPControlHyperlink::OnClick(BOOL bKeyboard, CPoint pt) {
  if (IsCustomizeMode()) {
    if (!bKeyboard && IsCustomizeMovable()) CustomizeStartDrag(pt);
    return;
  }
  OnExecute();
}

void CKTPControlHyperlink::OnExecute() {
  const CString strTarget = GetTooltip();
  if (!KTPIsOpenableHyperlink(strTarget)) return;
  PFNKTPHYPERLINKSHELLEXECUTE pfn = g_pfnShellExecute ? g_pfnShellExecute : &::ShellExecuteW;
  // A failure of the shell is not the bar's business: nothing more happens.
  pfn(nullptr, L"open", strTarget, nullptr, nullptr, SW_SHOW);
}

// Sets the hand again on each move over the link; if the cursor could not be loaded, the current
// one stays.
void CKTPControlHyperlink::OnMouseMove(CPoint) {
  if (m_hCursorHand) ::SetCursor(m_hCursorHand);
}

CKTPControl* CKTPControlHyperlink::Clone(BOOL bRecursive) { return CKTPControl::Clone(bRecursive); }
