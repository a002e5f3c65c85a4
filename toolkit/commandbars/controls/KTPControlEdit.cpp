/*
 * Implements a text field inside a command bar, backed by a real child edit window. SetRect
 * creates that window when the bar first lays the field out, and it can be destroyed and rebuilt
 * later, so text, limits and styles are kept in the control and applied again to each new window.
 * The hint is ordinary text placed in the window and marked by a flag, so callers read the text
 * through GetEditText, which answers empty while the hint stands. Focus changes pass between the
 * window and the bar through SetFocused, which also tells the site. Presses on the spin and buddy
 * buttons run their own modal loops, and spinning writes its result back through SetEditText.
 */
#include "toolkit/commandbars/controls/KTPControlEdit.h"

#include <climits>

#include "platform/Windowing.h"
#include "platform/wnd/ModalLoop.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/controls/edit/KTPControlEditCtrl.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/persistence/KTPPropExchange.h"
#include "toolkit/common/system/KTPDpi.h"

IMPLEMENT_SERIAL(CKTPControlEdit, CKTPControl, VERSIONABLE_SCHEMA | 44)

namespace {

CKTPDpi* Dpi() { return KTPDpiHelper(); }

// The answers of OnHookKeyDown.
constexpr int kKeyBar = 0;
constexpr int kKeyHandled = 1;
constexpr int kKeyToWindow = 2;

// The edit window's own style bits (ES_*): the rest of a window style has
// no place in a field's extra styles, and loaded data must not make the
// child a pop-up or a captioned window.
constexpr int kEditStyleMask = 0xFFFF;

// GetKeyState sets the high bit of a SHORT while the key is down, which makes the value negative.
BOOL IsKeyDown(int nVirtKey) { return ::GetKeyState(nVirtKey) < 0; }

// The leading decimal number of a text (an optional sign, then digits); 0
// when there is none. Saturates instead of overflowing.
long long LeadingNumber(const CString& strText) {
  const int nLength = strText.GetLength();
  int i = 0;
  while (i < nLength && (strText[i] == L' ' || strText[i] == L'\t')) ++i;
  BOOL bNegative = FALSE;
  // The sign is compared first and then skipped by the postfix increment. "-7 px" gives -7, "+12"
  // gives 12 and "abc" gives 0.
  if (i < nLength && (strText[i] == L'-' || strText[i] == L'+')) bNegative = strText[i++] == L'-';
  long long value = 0;
  for (; i < nLength && strText[i] >= L'0' && strText[i] <= L'9'; ++i) {
    value = value * 10 + (strText[i] - L'0');
    // Clamping after each digit keeps the product far inside long long however many digits follow,
    // so the result lies between -INT_MAX and INT_MAX.
    if (value > INT_MAX) value = INT_MAX;
  }
  return bNegative ? -value : value;
}

}  // namespace

CKTPControlEdit::CKTPControlEdit() {
  EnableAutomation();
  m_controlType = ktpControlEdit;
  m_nWidth = Dpi()->ScaleX(100);
  KTPEditSubclass();
}

CKTPControlEdit::~CKTPControlEdit() {
  // The auto-complete object was made for m_pEdit, so it goes before the reference to the edit
  // object is released.
  m_pAutoComplete.reset();
  if (CKTPControlEditCtrl* pEdit = m_pEdit) {
    // Cleared before Release, so that code reached from the release finds no edit object in the
    // control.
    m_pEdit = nullptr;
    pEdit->Release();
  }
}

// ---------------------------------------------------------------------------
// Text, hint and character format.

void CKTPControlEdit::ReadCachedText() const {
  // Without a window the cache is the only copy of the text and is left as it is, even when marked
  // dirty.
  if (!m_bCacheDirty || !m_pEdit || !m_pEdit->GetSafeHwnd()) return;
  m_strCachedText = m_pEdit->GetText();
  m_bCacheDirty = FALSE;
}

// The control's own hint wins; the action's hint is used only when the control has none.
CString CKTPControlEdit::GetEditHint() const {
  if (!m_strEditHint.IsEmpty()) return m_strEditHint;
  if (m_pAction) return m_pAction->GetEditHint();
  return CString();
}

BOOL CKTPControlEdit::IsHintShown() const {
  ReadCachedText();
  // The flag alone is not enough. Once the window's text differs from the current hint, the text
  // counts as the user's, so a change of hint must first take the old one out.
  const CString strHint = GetEditHint();
  // A text the user typed that happens to equal the hint is still text.
  return m_bHintShown && !strHint.IsEmpty() && m_strCachedText == strHint;
}

CString CKTPControlEdit::GetEditText() const {
  // This call also refreshes m_strCachedText, which the next line depends on.
  if (IsHintShown()) return CString();
  return m_strCachedText;
}

// Replaces the text without any hint logic or recolouring. The cache fields are set after the
// window, so they end with these values whatever the replacement did to them. The hint flag is
// always cleared, so a caller that writes the hint has to set the flag afterwards.
void CKTPControlEdit::SetEditTextQuiet(const CString& strText) {
  if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->ReplaceText(strText);
  m_strCachedText = strText;
  m_bCacheDirty = FALSE;
  m_bHintShown = FALSE;
}

// An empty text turns into the hint when there is one and the window lacks the focus. Calling this
// with an empty string is therefore how the other methods bring a hint back.
void CKTPControlEdit::SetEditText(const CString& strText) {
  const BOOL bHadHint = IsHintShown();
  // A field being typed in never shows its hint.
  const BOOL bWindowFocused = m_pEdit && m_pEdit->GetSafeHwnd() && ::GetFocus() == m_pEdit->GetSafeHwnd();
  const CString strHint = GetEditHint();
  if (strText.IsEmpty() && !strHint.IsEmpty() && !bWindowFocused) {
    SetEditTextQuiet(strHint);
    m_bHintShown = TRUE;
  } else {
    SetEditTextQuiet(strText);
  }
  // The text colour depends on whether the hint is shown, so the format is renewed only when that
  // state flips.
  if (bHadHint != IsHintShown()) UpdateCharFormat();
}

void CKTPControlEdit::SetEditHint(const CString& strHint) {
  const BOOL bHintShown = IsHintShown();
  // The old hint is removed while m_strEditHint still matches it. After the assignment IsHintShown
  // would compare with the new hint and take the old one for typed text.
  if (bHintShown) SetEditTextQuiet(CString());
  m_strEditHint = strHint;
  if (GetEditText().IsEmpty()) SetEditText(CString());
  UpdateCharFormat();
}

void CKTPControlEdit::GetCharFormat(CHARFORMAT2W& cf) {
  ::ZeroMemory(&cf, sizeof(cf));
  cf.cbSize = sizeof(cf);
  cf.dwMask = CFM_COLOR | CFM_BACKCOLOR;
  CKTPPaintManager* pPaintManager = GetPaintManager();
  if (!pPaintManager) {
    cf.crTextColor = ::GetSysColor(COLOR_WINDOWTEXT);
    cf.crBackColor = ::GetSysColor(COLOR_WINDOW);
    return;
  }
  // A theme colour of -1 counts as not set, and the paint manager's indexed system colour takes
  // its place.
  const COLORREF clrNone = static_cast<COLORREF>(-1);
  COLORREF clrText = pPaintManager->m_clrEditText.GetColor();
  if (clrText == clrNone) clrText = pPaintManager->GetIndexedColor(COLOR_WINDOWTEXT);
  COLORREF clrGray = pPaintManager->m_clrEditTextGray.GetColor();
  if (clrGray == clrNone) clrGray = pPaintManager->GetIndexedColor(COLOR_GRAYTEXT);
  // A disabled field and a shown hint share the grey colour, so each change of either state must
  // be followed by UpdateCharFormat.
  cf.crTextColor = (GetEnabled() && !IsHintShown()) ? clrText : clrGray;
  cf.crBackColor = pPaintManager->GetEditBackgroundColor(this);
}

void CKTPControlEdit::UpdateCharFormat() {
  if (!m_pEdit) return;
  CHARFORMAT2W cf;
  GetCharFormat(cf);
  m_pEdit->ApplyCharFormat(cf, cf.crBackColor);
}

void CKTPControlEdit::SetReadOnly(BOOL bReadOnly) {
  // The state is kept even while there is no window, and SetRect passes it on at the next layout.
  m_bReadOnly = bReadOnly ? TRUE : FALSE;
  if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->SetReadOnly(m_bReadOnly);
}

void CKTPControlEdit::SetTextLimit(int nLimit) {
  m_nTextLimit = nLimit > 0 ? nLimit : 0;
  if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->LimitText(m_nTextLimit);
}

// Only stores the bits. They reach a window when SetRect next creates one, and an existing window
// keeps its style.
void CKTPControlEdit::SetEditStyle(int nStyle) { m_nEditStyle = nStyle & kEditStyleMask; }

void CKTPControlEdit::SetDigitsOnly(BOOL bDigitsOnly) {
  m_bDigitsOnly = bDigitsOnly ? TRUE : FALSE;
  if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->EnableDigitsOnly(GetDigitsOnly());
}

void CKTPControlEdit::SetupAutoComplete(int nFlags) {
  // The flags are remembered even without a window, because SetRect calls this method again with
  // them once it has created one. Zero flags just drop the current object.
  m_nShellAutoCompleteFlags = nFlags;
  m_pAutoComplete.reset();
  if (nFlags != 0 && m_pEdit && m_pEdit->GetSafeHwnd()) {
    if (KTPEditAutoCompleteMakerFn pfnMake = KTPEditAutoCompleteMaker())
      m_pAutoComplete.reset(pfnMake(m_pEdit, nFlags));
  }
}

// ---------------------------------------------------------------------------
// The child window.

CKTPControlEditCtrl* CKTPControlEdit::CreateEditCtrl() { return new CKTPControlEditCtrl; }

// Destroys the window but keeps the m_pEdit object, on which SetRect can create a new window. The
// auto-complete object goes first because it was made for this window.
void CKTPControlEdit::DestroyEditWindow() {
  if (!m_pEdit || !m_pEdit->GetSafeHwnd()) return;
  m_pAutoComplete.reset();
  // The window saves its text into the control as it goes (WM_DESTROY).
  m_pEdit->DestroyWindow();
}

void CKTPControlEdit::ShowEditWindow() {
  if (!m_pEdit || !m_pEdit->GetSafeHwnd()) return;
  // The window shows only while the control is visible in a bar that has a window itself. The
  // generic hide flag is tested separately, on top of IsVisible.
  const BOOL bShow = (m_dwHideFlags & ktpHideGeneric) == 0 && m_pParent && IsVisible() && m_pParent->GetSafeHwnd();
  ::SetWindowPos(m_pEdit->GetSafeHwnd(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void CKTPControlEdit::SetRect(CRect rcControl) {
  // Read before anything below can destroy or recreate the window, and written back once the
  // window is ready.
  const CString strText = GetEditText();
  if (!m_pEdit) {
    m_pEdit = CreateEditCtrl();
    m_pEdit->SetOwnerEdit(this);
  }
  CKTPCommandBar* pBar = m_pParent;
  const HWND hBar = pBar ? pBar->GetSafeHwnd() : nullptr;
  if (HWND hEdit = m_pEdit->GetSafeHwnd()) {
    const BOOL bRTL = (::GetWindowLongPtrW(hEdit, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    // A window marked for recreation, one with a right-to-left layout, or one that belongs to
    // another bar is not adapted. It is destroyed here and built anew below.
    if (m_bRecreatePending || bRTL || ::GetParent(hEdit) != hBar) DestroyEditWindow();
  }
  m_bRecreatePending = FALSE;
  // An unchanged rectangle means no work unless a relayout is pending. A label width or theme
  // change sets that flag because it moves or restyles the contents while the rectangle stays the
  // same.
  if (rcControl == m_rcControl && m_pEdit->GetSafeHwnd() && !m_bRelayoutPending) return;
  m_rcControl = rcControl;
  if (!hBar) return;

  if (!m_pEdit->GetSafeHwnd()) {
    // If creation fails, the method leaves with no window, so the next call passes the early
    // return above and tries again.
    if (!m_pEdit->Create(static_cast<DWORD>(m_nEditStyle) | WS_CHILD | ES_AUTOHSCROLL, pBar)) return;
    if (!GetEnabled()) m_pEdit->EnableWindow(FALSE);
    if (m_nShellAutoCompleteFlags != 0) SetupAutoComplete(m_nShellAutoCompleteFlags);
    if (m_nTextLimit != 0) m_pEdit->LimitText(m_nTextLimit);
    if (GetDigitsOnly()) m_pEdit->EnableDigitsOnly(TRUE);
  }
  CKTPPaintManager* pPaintManager = GetPaintManager();
  if (pPaintManager && pPaintManager->GetRegularFont())
    m_pEdit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pPaintManager->GetRegularFont()->GetSafeHandle()), FALSE);
  m_pEdit->SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  // A field being typed in keeps its window text, so a layout in the middle of typing does not
  // replace it.
  if (::GetFocus() != m_pEdit->GetSafeHwnd()) SetEditText(strText);
  UpdateCharFormat();
  m_pEdit->SetComposited(HasDwmCompositedRect());
  m_pEdit->SetReadOnly(m_bReadOnly);

  CRect rcText = rcControl;
  rcText.top += Dpi()->ScaleY(3);
  rcText.bottom -= Dpi()->ScaleY(3);
  rcText.left += Dpi()->ScaleX(4) + m_nLabelWidth;
  // Leaves room for the buttons on the right. At a scale of 1, with both spin and buddy buttons,
  // the inset is 17 + 18 + 3 = 38; with spin buttons alone it is 20, and with neither 3. These
  // widths must agree with GetSpinButtonsRect and GetBuddyButtonRect.
  rcText.right -= Dpi()->ScaleX((m_bShowSpinButtons ? 18 - 1 : 0) + (m_nBuddyButtonId > 0 ? 18 : 0) + 3);
  if (pPaintManager && pPaintManager->GetBaseControlHeight() > 0) rcText.OffsetRect(0, 1);
  AdjustEditRect(rcText);
  // A bar narrower than the label, icon and buttons would give a negative size, so the rectangle
  // collapses to an empty one instead.
  if (rcText.right < rcText.left) rcText.right = rcText.left;
  if (rcText.bottom < rcText.top) rcText.bottom = rcText.top;
  m_pEdit->MoveWindow(&rcText, TRUE);
  ShowEditWindow();
  m_bRelayoutPending = FALSE;
}

// Used for both layout and drawing, so the space reserved and the image drawn follow the same size
// rule. szDrawn is set only when an image is returned.
CKTPImageManagerIcon* CKTPControlEdit::FindEditIcon(const CRect& rc, CSize& szDrawn) {
  if (m_nEditIconId <= 0) return nullptr;
  CKTPImageManager* pImages = GetImageManager();
  CKTPPaintManager* pPaintManager = GetPaintManager();
  if (!pImages || !pPaintManager) return nullptr;
  const CSize szIcon = GetIconSize();
  CKTPImageManagerIcon* pImage = pImages->GetImage(static_cast<UINT>(m_nEditIconId), szIcon.cx);
  if (pImage) szDrawn = pPaintManager->AdjustIconSize(pImage, szIcon.cx, szIcon.cy, this, rc.Width(), rc.Height());
  return pImage;
}

void CKTPControlEdit::AdjustEditRect(CRect& rc) {
  CSize szDrawn;
  if (FindEditIcon(rc, szDrawn)) rc.left += szDrawn.cx + Dpi()->ScaleX(2);
}

void CKTPControlEdit::DrawEditIcon(CDC* pDC, CRect rc) {
  if (!pDC) return;
  CSize szDrawn;
  CKTPImageManagerIcon* pImage = FindEditIcon(rc, szDrawn);
  if (!pImage) return;
  CKTPPaintManager* pPaintManager = GetPaintManager();
  // Centres the image vertically: with top 0, bottom 22 and a drawn height of 16, it starts at y =
  // 3.
  const CPoint pt(rc.left, (rc.top + rc.bottom - szDrawn.cy) / 2);
  pPaintManager->DrawControlImage(pDC, pt, szDrawn, pImage, FALSE, FALSE, GetEnabled(), FALSE, FALSE, TRUE);
}

void CKTPControlEdit::SetLabelWidth(int nLabelWidth) {
  // The control's rectangle may stay the same when the label width changes, and SetRect would then
  // return early and leave the edit window in its old place.
  if (nLabelWidth != m_nLabelWidth) m_bRelayoutPending = TRUE;
  m_nLabelWidth = nLabelWidth;
}

// ---------------------------------------------------------------------------
// Overrides of the control.

void CKTPControlEdit::OnEnabledChanged() {
  if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->EnableWindow(GetEnabled());
  UpdateCharFormat();
}

BOOL CKTPControlEdit::IsCaptionVisible() const { return IsFieldCaptionVisible(m_bHasLabel); }

BOOL CKTPControlEdit::Compare(CKTPControl* pOther) {
  return CKTPControl::Compare(pOther) && pOther->IsKindOf(RUNTIME_CLASS(CKTPControlEdit));
}

void CKTPControlEdit::SetHideFlags(DWORD dwFlags) {
  if (dwFlags == m_dwHideFlags) return;
  m_dwHideFlags = dwFlags;
  ShowEditWindow();
  DelayLayoutParent();
}

// Changes the flag directly instead of calling SetHideFlags, so no new layout is requested from
// here.
void CKTPControlEdit::OnCalcDynamicSize(DWORD dwMode) {
  // A field has no room in a vertically docked bar.
  if (dwMode & LM_VERTDOCK) m_dwHideFlags |= ktpHideDockingPosition;
  else m_dwHideFlags &= ~DWORD(ktpHideDockingPosition);
}

void CKTPControlEdit::OnKeyboardExecute() {
  if (m_pParent) m_pParent->HideKeyboardTips();
  SetFocused(TRUE);
}

void CKTPControlEdit::OnThemeChanged() { m_bRelayoutPending = TRUE; }

int CKTPControlEdit::GetCustomizeMinWidth() const { return m_nLabelWidth + 10; }

BOOL CKTPControlEdit::IsFocusable() const { return m_pEdit && m_pEdit->GetSafeHwnd(); }

void CKTPControlEdit::SetParent(CKTPCommandBar* pParent) {
  CKTPControl::SetParent(pParent);
  // The child window cannot outlast its place in a bar. A move to another bar is handled in
  // SetRect, which compares the window's parent.
  if (!pParent) DestroyEditWindow();
}

void CKTPControlEdit::OnMouseHover() {
  // Hover handling is held back while the mouse manager counts a capture.
  if (KTPMouseManager()->GetCaptureCount() < 1) CKTPControl::OnMouseHover();
}

BOOL CKTPControlEdit::OnSetSelected(int bSelected) {
  if (!CKTPControl::OnSetSelected(bSelected)) return FALSE;
  // Losing the selection also gives up the keyboard focus.
  if (!bSelected) SetFocused(FALSE);
  UpdateCharFormat();
  return TRUE;
}

void CKTPControlEdit::OnRemoved() {
  if (m_pEdit && m_pEdit->GetSafeHwnd()) {
    m_pEdit->ShowWindow(SW_HIDE);
    if (m_dwHideFlags & ktpHideGeneric) DestroyEditWindow();
  }
  CKTPControl::OnRemoved();
}

void CKTPControlEdit::OnActionChanged(int nProperty) {
  CKTPControl::OnActionChanged(nProperty);
  if (nProperty == ktpActionVisible) {
    ShowEditWindow();
  } else if (nProperty == ktpActionEditHint) {
    // Second half of the hint change. OnActionChanging has emptied the window while the old hint
    // could still be recognised, and now an empty field takes up the new one.
    if (GetEditText().IsEmpty()) SetEditText(CString());
    UpdateCharFormat();
  }
}

void CKTPControlEdit::OnActionChanging(int nProperty) {
  // The old hint leaves the window before the action's hint changes.
  if (nProperty == ktpActionEditHint && IsHintShown()) SetEditTextQuiet(CString());
}

void CKTPControlEdit::Copy(CKTPControl* pSource, BOOL bRecursive) {
  if (!pSource || pSource == this) return;
  CKTPControl::Copy(pSource, bRecursive);
  CKTPControlEdit* pEdit = DYNAMIC_DOWNCAST(CKTPControlEdit, pSource);
  if (!pEdit) return;
  SetEditStyle(pEdit->m_nEditStyle);
  // Set before the text, so that an empty text copied on the next line can already show the hint.
  // GetEditText never hands over the source's own hint as text.
  m_strEditHint = pEdit->m_strEditHint;
  SetEditText(pEdit->GetEditText());
  m_bHasLabel = pEdit->m_bHasLabel;
  SetReadOnly(pEdit->m_bReadOnly);
  SetEditHint(pEdit->m_strEditHint);
  SetupAutoComplete(pEdit->m_nShellAutoCompleteFlags);
  m_bShowSpinButtons = pEdit->m_bShowSpinButtons;
  SetTextLimit(pEdit->m_nTextLimit);
  m_nBuddyButtonId = pEdit->m_nBuddyButtonId;
  m_nEditIconId = pEdit->m_nEditIconId;
  SetDigitsOnly(pEdit->m_bDigitsOnly);
}

// Creates a plain CKTPControlEdit, so a derived class needs its own override to be cloned as its
// own type.
CKTPControl* CKTPControlEdit::Clone(BOOL bRecursive) {
  CKTPControlEdit* pClone = new CKTPControlEdit;
  pClone->Copy(this, bRecursive);
  return pClone;
}

void CKTPControlEdit::DoPropExchange(CKTPPropExchange* pPX) {
  CKTPControl::DoPropExchange(pPX);
  if (!pPX) return;
  // Each property is exchanged only from the schema that introduced it, so "> 16" means 17 and
  // later. With older data the property keeps its present value. Integers pass through nValue,
  // which is filled from the field before storing and copied back only when loading.
  const int nSchema = pPX->GetSchema();
  const BOOL bLoading = pPX->IsLoading();
  long nValue = 0;
  if (nSchema > 5) {
    PX_Bool(pPX, L"HasLabel", m_bHasLabel, FALSE);
    nValue = m_nWidth;
    PX_DPI_Long(pPX, L"Width", nValue, 0);
    // A width the bar cannot lay out (negative) keeps the control's own.
    if (bLoading && nValue >= 0) m_nWidth = static_cast<int>(nValue);
  }
  if (nSchema > 7) PX_Bool(pPX, L"ReadOnly", m_bReadOnly, FALSE);
  if (nSchema > 8) {
    PX_String(pPX, L"EditHint", m_strEditHint, L"");
    nValue = m_nShellAutoCompleteFlags;
    PX_Long(pPX, L"ShellAutoCompleteFlags", nValue, 0);
    if (bLoading) m_nShellAutoCompleteFlags = static_cast<int>(nValue);
  }
  if (nSchema > 16) {
    nValue = m_nEditStyle;
    PX_Long(pPX, L"EditStyle", nValue, 0);
    if (bLoading) SetEditStyle(static_cast<int>(nValue));
  }
  if (nSchema > 18) PX_Bool(pPX, L"ShowSpinButtons", m_bShowSpinButtons, FALSE);
  if (nSchema > 34) {
    nValue = m_nTextLimit;
    PX_Long(pPX, L"TextLimit", nValue, 0);
    // Goes straight into the field; the window gets the limit when SetRect creates it. Negative
    // values mean no limit, as in SetTextLimit.
    if (bLoading) m_nTextLimit = nValue > 0 ? static_cast<int>(nValue) : 0;
  }
  if (nSchema > 36) {
    nValue = m_nEditIconId;
    PX_Long(pPX, L"EditIconId", nValue, 0);
    if (bLoading) m_nEditIconId = static_cast<int>(nValue);
  }
  if (nSchema > 37) {
    nValue = m_nBuddyButtonId;
    PX_Long(pPX, L"BuddyButtonId", nValue, 0);
    if (bLoading) m_nBuddyButtonId = static_cast<int>(nValue);
  }
  if (bLoading) {
    // Loaded flags are brought back to exactly TRUE or FALSE.
    m_bHasLabel = m_bHasLabel ? TRUE : FALSE;
    m_bReadOnly = m_bReadOnly ? TRUE : FALSE;
    m_bShowSpinButtons = m_bShowSpinButtons ? TRUE : FALSE;
    SetupAutoComplete(m_nShellAutoCompleteFlags);
  }
}

// ---------------------------------------------------------------------------
// Focus.

void CKTPControlEdit::SetFocused(BOOL bFocused) {
  bFocused = bFocused ? TRUE : FALSE;
  if (bFocused == m_bFocused) return;
  // Set before the focus moves: ::SetFocus delivers its messages before it returns, and
  // OnEditSetFocus or OnEditKillFocus may call back into this method, which then stops at the
  // comparison above.
  m_bFocused = bFocused;
  CKTPCommandBar* pBar = m_pParent;
  const HWND hEdit = m_pEdit ? m_pEdit->GetSafeHwnd() : nullptr;
  if (bFocused) {
    if (hEdit && ::GetFocus() != hEdit) ::SetFocus(hEdit);
    // The flag is tested again because handlers run by ::SetFocus may already have taken the focus
    // away.
    if (pBar && m_bFocused) {
      if (!pBar->m_bTracking) pBar->SetTrackingMode(TRUE, FALSE, FALSE);
      pBar->SetSelected(m_nIndex, TRUE);
      pBar->SetFocusedControl(this);
    }
    NotifySite(EN_SETFOCUS);
  } else {
    // The focus is handed back only if the edit window still has it, so a focus the user has moved
    // elsewhere is not pulled back. It goes to the window remembered in m_hwndCaret, or to the
    // site when that window is gone.
    if (hEdit && ::GetFocus() == hEdit && pBar) {
      HWND hCaret = pBar->m_hwndCaret;
      if (!hCaret || !::IsWindow(hCaret)) {
        CWnd* pSite = pBar->GetSite();
        hCaret = pSite ? pSite->GetSafeHwnd() : nullptr;
      }
      if (hCaret) ::SetFocus(hCaret);
    }
    if (pBar && pBar->m_pFocusedControl == this) pBar->SetFocusedControl(nullptr);
    NotifySite(EN_KILLFOCUS);
  }
  RedrawParent(TRUE);
}

void CKTPControlEdit::OnEditSetFocus(CWnd* pOldWnd) {
  if (IsHintShown()) {
    SetEditTextQuiet(CString());
    UpdateCharFormat();
  }
  // Taken after the hint has left the window. Escape restores this text.
  m_strTextAtFocus = GetEditText();
  if (CKTPCommandBar* pBar = m_pParent) {
    // A window already remembered is kept; otherwise the previous focus window is recorded, or the
    // site when there is none.
    if (!pBar->m_hwndCaret) {
      HWND hPrevious = pOldWnd ? pOldWnd->GetSafeHwnd() : nullptr;
      if (!hPrevious) {
        CWnd* pSite = pBar->GetSite();
        hPrevious = pSite ? pSite->GetSafeHwnd() : nullptr;
      }
      pBar->m_hwndCaret = hPrevious;
    }
    if (pBar->m_nPopuped != -1) pBar->SetPopuped(-1, FALSE);
  }
  SetFocused(TRUE);
  if (m_pAutoComplete) m_pAutoComplete->Enable(TRUE);
}

void CKTPControlEdit::OnEditKillFocus() {
  if (!GetEditHint().IsEmpty() && GetEditText().IsEmpty()) SetEditText(CString());
  SetFocused(FALSE);
  if (m_pAutoComplete) m_pAutoComplete->Enable(FALSE);
}

void CKTPControlEdit::OnEditChanged() { NotifySite(EN_CHANGE); }

// ---------------------------------------------------------------------------
// Keys.

BOOL CKTPControlEdit::OnHookKeyDown(UINT nChar, LPARAM lParam) {
  const HWND hEdit = m_pEdit ? m_pEdit->GetSafeHwnd() : nullptr;
  if (!m_bFocused || !hEdit) return kKeyBar;
  // Comes before the switch, so that Enter, Tab and Escape belong to the input method while it is
  // composing.
  if (m_pEdit->IsImeComposing()) return kKeyToWindow;
  CKTPCommandBar* pBar = m_pParent;
  const BOOL bAlt = IsKeyDown(VK_MENU);
  const BOOL bCtrl = IsKeyDown(VK_CONTROL);
  switch (nChar) {
    case VK_TAB:
    case VK_RETURN:
      return kKeyBar;
    case VK_ESCAPE: {
      const BOOL bPopup = pBar && pBar->GetType() == ktpBarTypePopup;
      SetEditText(m_strTextAtFocus);
      SetFocused(FALSE);
      // In a popup the key ends here, while in other bars the bar gets to see the Escape as well.
      return bPopup ? kKeyHandled : kKeyBar;
    }
    default:
      break;
  }
  // Ctrl is excluded because Windows reports AltGr as Ctrl+Alt, and characters typed with AltGr
  // must not be taken as frame accelerators.
  if (bAlt && !bCtrl && pBar) {
    if (CKTPCommandBars* pCommandBars = pBar->GetCommandBars(); pCommandBars && pCommandBars->OnFrameAccel(nChar))
      return kKeyHandled;
  }
  if ((nChar == VK_UP || nChar == VK_DOWN) && m_bShowSpinButtons && GetEnabled() && !m_bReadOnly) {
    SpinValue(1, nChar == VK_UP ? +1 : -1);
    // The window is looked up again, since the site's handlers run inside SpinValue and may have
    // changed the focus or destroyed it.
    if (m_pEdit->GetSafeHwnd() && ::GetFocus() == m_pEdit->GetSafeHwnd()) {
      m_pEdit->SetSel(0, -1);
      m_pEdit->SendMessage(EM_SCROLLCARET);
    }
    return kKeyHandled;
  }
  if (m_pAutoComplete && m_pAutoComplete->ProcessKey(nChar)) return kKeyHandled;
  const BOOL bClipboardKey = bCtrl && (nChar == 'C' || nChar == 'V' || nChar == 'X' || nChar == 'Z');
  // The range from VK_PRIOR to VK_DELETE takes in the paging, Home, End, arrow, Insert and Delete
  // keys. TranslateMessage is needed below because an edit window acts on Backspace and the Ctrl
  // letters as characters.
  if (bClipboardKey || nChar == VK_BACK || (nChar >= VK_PRIOR && nChar <= VK_DELETE)) {
    // Straight to the window: the frame's accelerators must not take the
    // editing keys of a field being typed in.
    MSG msg = {hEdit, WM_KEYDOWN, nChar, lParam, 0, {0, 0}};
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
    return kKeyHandled;
  }
  return kKeyToWindow;
}

// ---------------------------------------------------------------------------
// Mouse: clicks, hot sub-parts, spin and buddy loops.

void CKTPControlEdit::OnClick(BOOL bKeyboard, CPoint pt) {
  if (IsCustomizeMode()) {
    CustomizeStartDrag(pt);
    return;
  }
  const HWND hEdit = m_pEdit ? m_pEdit->GetSafeHwnd() : nullptr;
  if (bKeyboard) {
    if (hEdit && ::GetFocus() == hEdit) {
      OnExecute();
      return;
    }
  } else if (GetEnabled()) {
    // Read-only blocks the spin buttons, which change the text, but not the buddy button, which
    // only notifies.
    if (!m_bReadOnly && GetSpinButtonsRect().PtInRect(pt)) {
      TrackSpin(pt);
      return;
    }
    if (GetBuddyButtonRect().PtInRect(pt)) {
      TrackBuddy(pt);
      return;
    }
  }
  if (hEdit) ::SetFocus(hEdit);
}

void CKTPControlEdit::OnMouseMove(CPoint point) {
  if (!GetEnabled() || !m_bSelected) return;
  // m_bSelected holds more than true or false: 1 means the field is hot, and the ktpState values
  // name the hot button. A spin rectangle from 1 to 21 has its middle at 11, so y = 10 is up and y
  // = 11 is down.
  int nSelected = m_bSelected;
  const CRect rcSpin = GetSpinButtonsRect();
  const CRect rcBuddy = GetBuddyButtonRect();
  if (rcSpin.PtInRect(point)) {
    nSelected = point.y < (rcSpin.top + rcSpin.bottom) / 2 ? ktpStateSpinUp : ktpStateSpinDown;
  } else if (rcBuddy.PtInRect(point)) {
    nSelected = ktpStateBuddy;
  } else if (nSelected == ktpStateSpinUp || nSelected == ktpStateSpinDown || nSelected == ktpStateBuddy) {
    nSelected = 1;
  }
  if (nSelected != m_bSelected) {
    m_bSelected = nSelected;
    RedrawParent(FALSE);
  }
}

void CKTPControlEdit::TrackBuddy(CPoint /*point*/) {
  CKTPCommandBar* pBar = m_pParent;
  if (!pBar || !pBar->GetSafeHwnd()) return;
  // Messages dispatched by the loop may remove the control from its bar, and the hold keeps the
  // object alive until the method ends.
  CKTPCmdTargetHold hold(this);
  pBar->SetSelected(m_nIndex, FALSE);
  m_bSelected = ktpStateBuddy;
  m_bPressed = ktpStateBuddy;
  RedrawParent(FALSE);
  ::SetCapture(pBar->GetSafeHwnd());
  BOOL bReleasedInside = FALSE;
  {
    CModalLoop loop(pBar, TRUE, this);
    MSG msg;
    while (loop.Next(&msg)) {
      if (msg.message == WM_LBUTTONUP) {
        // With the mouse captured, coordinates can be negative. The cast to short keeps the sign,
        // where a bare LOWORD would turn -5 into 65531.
        CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
        if (msg.hwnd != pBar->GetSafeHwnd()) ::MapWindowPoints(msg.hwnd, pBar->GetSafeHwnd(), &pt, 1);
        bReleasedInside = GetBuddyButtonRect().PtInRect(pt);
        loop.End();
        break;
      }
      if (msg.message == WM_MOUSEMOVE) {
        CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
        if (msg.hwnd != pBar->GetSafeHwnd()) ::MapWindowPoints(msg.hwnd, pBar->GetSafeHwnd(), &pt, 1);
        const int nSelected = GetBuddyButtonRect().PtInRect(pt) ? ktpStateBuddy : 1;
        if (nSelected != m_bSelected) {
          m_bSelected = nSelected;
          RedrawParent(FALSE);
        }
        continue;
      }
      loop.Dispatch(msg);
    }
  }
  m_bPressed = 0;
  m_bSelected = m_pParent ? 1 : 0;
  if (::GetCapture() == pBar->GetSafeHwnd()) ::ReleaseCapture();
  RedrawParent(FALSE);
  // Only a release over the button counts as a click. The site is told last, after the pressed
  // state and the capture are gone, and not at all if the control has left its bar.
  if (bReleasedInside && m_pParent) NotifySite(KTP_EDIT_BUDDY_CLICK);
}

void CKTPControlEdit::TrackSpin(CPoint point) {
  CKTPCommandBar* pBar = m_pParent;
  if (!pBar || !pBar->GetSafeHwnd()) return;
  CKTPCmdTargetHold hold(this);
  const HWND hBar = pBar->GetSafeHwnd();
  const CRect rcSpin = GetSpinButtonsRect();
  const int nMiddle = (rcSpin.top + rcSpin.bottom) / 2;
  const BOOL bUp = point.y < nMiddle;
  CRect rcPressed = rcSpin;
  if (bUp) rcPressed.bottom = nMiddle;
  else rcPressed.top = nMiddle;
  const int nState = bUp ? ktpStateSpinUp : ktpStateSpinDown;
  const int nDirection = bUp ? +1 : -1;

  pBar->SetSelected(m_nIndex, FALSE);
  m_bSelected = nState;
  m_bPressed = nState;
  RedrawParent(FALSE);
  // The first step is taken at once, before the capture and the timer. Its notifications may
  // remove the control or destroy the bar, hence the test that follows.
  SpinValue(1, nDirection);
  if (!m_pParent || !::IsWindow(hBar)) return;
  ::SetCapture(hBar);
  ::SetTimer(hBar, KTP_TIMER_SPIN, 530, nullptr);
  DWORD dwStart = ::GetTickCount();
  BOOL bFirstTick = TRUE;
  {
    CModalLoop loop(pBar, TRUE, this);
    MSG msg;
    while (loop.Next(&msg)) {
      if (msg.message == WM_LBUTTONUP) {
        loop.End();
        break;
      }
      if (msg.message == WM_MOUSEMOVE) {
        CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
        if (msg.hwnd != hBar) ::MapWindowPoints(msg.hwnd, hBar, &pt, 1);
        // Off the pressed half the state drops to 0, which pauses the stepping. Each crossing also
        // restarts dwStart, so the speed-up begins again from steps of 1.
        const int nSelected = rcPressed.PtInRect(pt) ? nState : 0;
        if (nSelected != m_bSelected) {
          m_bSelected = nSelected;
          dwStart = ::GetTickCount();
          RedrawParent(FALSE);
        }
        continue;
      }
      if (msg.message == WM_TIMER && msg.hwnd == hBar && msg.wParam == KTP_TIMER_SPIN) {
        if (m_bSelected != 0) {
          // The unsigned difference stays right when the tick count wraps. After 3000 ms held, the
          // step is 5; from 5120 ms on it is 20.
          const DWORD dwElapsed = ::GetTickCount() - dwStart;
          const int nStep = dwElapsed < 2048 ? 1 : dwElapsed < 5120 ? 5 : 20;
          SpinValue(nStep, nDirection);
        }
        // The first tick comes after 530 ms; setting the same timer id again replaces that delay
        // with a 100 ms repeat.
        if (bFirstTick && ::IsWindow(hBar)) {
          bFirstTick = FALSE;
          ::SetTimer(hBar, KTP_TIMER_SPIN, 100, nullptr);
        }
        continue;
      }
      loop.Dispatch(msg);
    }
  }
  if (::IsWindow(hBar)) ::KillTimer(hBar, KTP_TIMER_SPIN);
  m_bPressed = 0;
  if (::GetCapture() == hBar) ::ReleaseCapture();
  RedrawParent(FALSE);
  if (m_pParent && m_pParent->GetPosition() != ktpBarPopup && m_pParent->m_bTracking && !m_bFocused)
    m_pParent->SetTrackingMode(FALSE);
}

void CKTPControlEdit::SpinValue(int nStep, int nDirection) {
  if (nStep < 1) nStep = 1;
  nDirection = nDirection >= 1 ? +1 : -1;
  NMKTPUPDOWN nm = {};
  nm.iDelta = nStep * nDirection;
  // The site is asked first, and a nonzero answer means that the text is left alone and no execute
  // notification follows.
  if (NotifySiteEx(nDirection > 0 ? KTP_EDIT_SPIN_UP : KTP_EDIT_SPIN_DOWN, &nm.hdr) != 0) return;
  // A text without a leading number, or a shown hint, counts as 0. From "7" with step 5, up gives
  // 12 and moves on to 15, while down gives 2 and moves on to 0.
  long long value = LeadingNumber(GetEditText()) + nm.iDelta;
  // To the next multiple of the step in the spin's direction; the value
  // stays within int.
  while (value % nStep != 0) value += nDirection;
  // The limits are multiples of the step too: with step 5 the highest value is 2147483645 and the
  // lowest -2147483645.
  if (value > INT_MAX) value = INT_MAX - INT_MAX % nStep;
  if (value < INT_MIN) value = INT_MIN + (-(INT_MIN % nStep));
  CString strValue;
  strValue.Format(L"%i", static_cast<int>(value));
  SetEditText(strValue);
  NotifySite(KTP_CONTROL_EXECUTE);
}

// ---------------------------------------------------------------------------
// Sub-part rectangles.

CRect CKTPControlEdit::GetSpinButtonsRect() const {
  // The empty rectangle contains no point, so hit tests need no separate check that the buttons
  // are shown.
  if (!m_bShowSpinButtons) return CRect(0, 0, 0, 0);
  const CRect rc = GetRect();
  return CRect(rc.right - Dpi()->ScaleX(18), rc.top + Dpi()->ScaleY(1), rc.right - Dpi()->ScaleX(1),
               rc.bottom - Dpi()->ScaleY(1));
}

CRect CKTPControlEdit::GetBuddyButtonRect() const {
  if (m_nBuddyButtonId <= 0) return CRect(0, 0, 0, 0);
  const CRect rc = GetRect();
  CRect rcBuddy(rc.right - Dpi()->ScaleX(19), rc.top + Dpi()->ScaleY(1), rc.right - Dpi()->ScaleX(1),
                rc.bottom - Dpi()->ScaleY(1));
  // Moves left by the width of the spin buttons. At a scale of 1 and a right edge of 200, the spin
  // buttons span 182 to 199 and the buddy button 164 to 182.
  if (m_bShowSpinButtons) rcBuddy.OffsetRect(-Dpi()->ScaleX(18 - 1), 0);
  return rcBuddy;
}
