// CKTPControlComboBox: construction with its list, the text and hint, the
// selection and the list's items, auto-complete, copies, saving and the
// drawing of the field. Focus, keys, clicks, the list opening and closing
// and the edit window's layout are in combo/KTPControlComboBoxInput.cpp.
#include "toolkit/commandbars/controls/KTPControlComboBox.h"

#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/controls/combo/KTPControlComboBoxAutoCompleteWnd.h"
#include "toolkit/commandbars/controls/combo/KTPControlComboBoxEditCtrl.h"
#include "toolkit/commandbars/controls/combo/KTPControlComboBoxPopupBar.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/persistence/KTPPropExchange.h"
#include "toolkit/common/system/KTPDpi.h"

// VERSIONABLE_SCHEMA lets an archive written with an older schema number load instead of raising
// an exception; DoPropExchange then decides by schema which values to exchange.
IMPLEMENT_SERIAL(CKTPControlComboBox, CKTPControlPopup, VERSIONABLE_SCHEMA | 44)

namespace {

// Indexes for KTPGetColor. kColorHighlight is used directly as the focus fill, and kColorWindow
// also goes to the paint manager's GetIndexedColor; the others stand in for paint manager colours
// that are unset.
constexpr int kColorHighlight = 13;
constexpr int kColorHighlightText = 14;
constexpr int kColorWindow = 5;
constexpr int kColorText = 8;
constexpr int kColorGray = 17;

// The value -1 (0xFFFFFFFF) marks a colour as unset; an RGB value has a zero high byte and cannot
// collide with it. A null pColor takes the same fallback, so callers without a paint manager need
// no branch of their own.
COLORREF SpareColour(const CKTPPaintManagerColor* pColor, int nFallback) {
  const COLORREF clr = pColor ? pColor->GetColor() : static_cast<COLORREF>(-1);
  return clr != static_cast<COLORREF>(-1) ? clr : KTPGetColor(nFallback);
}

}  // namespace

CKTPControlComboBox::CKTPControlComboBox(CKTPCommandBars* pCommandBars) {
  m_controlType = ktpControlComboBox;
  m_nWidth = KTPDpiHelper()->ScaleX(100);
  auto* pList = new CKTPControlComboBoxList();
  pList->SetCommandBars(pCommandBars);
  // Its window is made when it first drops.
  SetCommandBar(pList);
  // Drops the creation reference last, because pList is still used by the calls above; from here
  // on the list is reached through m_pCommandBar.
  pList->InternalRelease();
}

CKTPControlComboBox::~CKTPControlComboBox() {
  // Goes first, while the edit window that the auto-complete was attached to still exists.
  DeleteAutoComplete();
  if (m_pEdit) {
    // The owner link is cut before DestroyWindow, so messages sent during destruction find no
    // owner to call back into a half-destroyed combo.
    m_pEdit->m_pOwner = nullptr;
    if (m_pEdit->GetSafeHwnd()) m_pEdit->DestroyWindow();
    delete m_pEdit;
    m_pEdit = nullptr;
  }
  // An unfocused combo leaves the mouse manager alone, since the capture may then belong to
  // another control.
  if (m_bFocused) KTPMouseManager()->RemoveCapture();
}

// --- Drop-down and list. ---

CKTPControlComboBoxPopupBar* CKTPControlComboBox::GetDropDownBar() const {
  // DYNAMIC_DOWNCAST gives null for a missing bar as well as for one of another kind, so callers
  // need a single null check.
  return DYNAMIC_DOWNCAST(CKTPControlComboBoxPopupBar, m_pCommandBar);
}

CKTPControlComboBoxList* CKTPControlComboBox::GetListBar() const {
  return DYNAMIC_DOWNCAST(CKTPControlComboBoxList, m_pCommandBar);
}

int CKTPControlComboBox::GetCurSel() const {
  CKTPControlComboBoxPopupBar* pDropDown = GetDropDownBar();
  return pDropDown ? pDropDown->GetCurSel() : m_nCurrentSelection;
}

void CKTPControlComboBox::SetCurSel(int nIndex) {
  CKTPControlComboBoxPopupBar* pDropDown = GetDropDownBar();
  // -1 means there is no drop-down to ask, so no upper bound applies. With 3 items, index 3
  // becomes -1; without a drop-down, 3 is kept and -5 becomes -1.
  const int nCount = pDropDown ? pDropDown->GetCount() : -1;
  // A list refuses an index it does not have: that is no selection.
  if (nCount >= 0 && (nIndex < 0 || nIndex >= nCount)) nIndex = -1;
  if (nIndex < -1) nIndex = -1;
  const int nListSelection = pDropDown ? pDropDown->GetCurSel() : m_nCurrentSelection;
  // Both copies must agree before the call is dropped. SyncListSelection can move the drop-down on
  // its own: with the list at 2 and m_nCurrentSelection at 0, SetCurSel(2) still has to update the
  // field and notify.
  if (nIndex == nListSelection && nIndex == m_nCurrentSelection) return;
  m_nCurrentSelection = nIndex;
  if (pDropDown) pDropDown->SetCurSel(nIndex);
  OnSelChanged();
}

CString CKTPControlComboBox::GetListText() const {
  CString strText;
  CKTPControlComboBoxPopupBar* pDropDown = GetDropDownBar();
  const int nSelection = GetCurSel();
  if (pDropDown && nSelection >= 0) pDropDown->GetText(nSelection, strText);
  return strText;
}

CString CKTPControlComboBox::GetLBText(int nIndex) const {
  CString strText;
  if (CKTPControlComboBoxPopupBar* pDropDown = GetDropDownBar()) pDropDown->GetText(nIndex, strText);
  return strText;
}

int CKTPControlComboBox::AddString(LPCWSTR lpszItem) {
  CKTPControlComboBoxList* pList = GetListBar();
  // CB_ERR tells the caller that the popup is not the ordinary list, as with a gallery, so nothing
  // was added.
  return pList ? pList->AddString(lpszItem) : CB_ERR;
}

int CKTPControlComboBox::InsertString(int nIndex, LPCWSTR lpszItem) {
  CKTPControlComboBoxList* pList = GetListBar();
  return pList ? pList->InsertString(nIndex, lpszItem) : CB_ERR;
}

int CKTPControlComboBox::DeleteString(int nIndex) {
  CKTPControlComboBoxList* pList = GetListBar();
  return pList ? pList->DeleteString(nIndex) : CB_ERR;
}

void CKTPControlComboBox::ResetContent() {
  if (CKTPControlComboBoxList* pList = GetListBar()) pList->ResetContent();
  // OnSelChanged is not called here, so this method itself neither rewrites the field nor sends
  // CBN_SELCHANGE.
  m_nCurrentSelection = -1;
}

int CKTPControlComboBox::GetCount() const {
  CKTPControlComboBoxPopupBar* pDropDown = GetDropDownBar();
  // A negative count from the drop-down is reported as 0, so the result can serve directly as a
  // loop bound.
  return pDropDown ? std::max(pDropDown->GetCount(), 0) : 0;
}

void CKTPControlComboBox::OnSelChanged() {
  // While this flag is up, OnEditChanged does not complete and SyncListSelection does not search,
  // so writing the item's text cannot start a new lookup that moves the selection just made.
  m_bSettingSelection = TRUE;
  SetEditTextQuiet(GetListText());
  m_bSettingSelection = FALSE;
  RedrawParent();
  // Sent after the text is in place, so a handler that calls GetEditText already reads the new
  // item.
  NotifySite(CBN_SELCHANGE);
}

void CKTPControlComboBox::SyncListSelection() {
  if (m_bSettingSelection || !GetEditHwnd()) return;
  CKTPControlComboBoxPopupBar* pDropDown = GetDropDownBar();
  if (!pDropDown) return;
  const CString strText = GetEditText();
  const int nExact = pDropDown->FindStringExact(0, strText);
  if (nExact != -1) {
    // Addresses the drop-down rather than this control's SetCurSel, whose OnSelChanged would
    // rewrite the field and send CBN_SELCHANGE while the user is typing.
    pDropDown->SetCurSel(nExact);
    return;
  }
  // The closest entry comes to the top, shown but not selected.
  const int nPrefix = pDropDown->FindString(0, strText);
  pDropDown->SetTopIndex(nPrefix);
  pDropDown->SetCurSel(nPrefix);
  // Clearing the selection again makes GetCurSel report -1, so a text that merely begins like an
  // entry does not count as choosing it.
  pDropDown->SetCurSel(-1);
}

void CKTPControlComboBox::OnEditChanged() {
  HWND hEdit = GetEditHwnd();
  CKTPControlComboBoxPopupBar* pDropDown = GetDropDownBar();
  if (!m_bSettingSelection && m_bAutoComplete && !m_bSuppressAutoComplete && hEdit && pDropDown) {
    const CString strTyped = GetEditText();
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    ::SendMessageW(hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    const DWORD dwLength = static_cast<DWORD>(strTyped.GetLength());
    // Completes only with the caret at the end and nothing selected, which is when start and end
    // both equal the length. A change in the middle of the text is left as typed.
    if (!strTyped.IsEmpty() && dwStart == dwLength && dwEnd == dwLength) {
      // Example: "Ar" finds "Arial". The field then holds "Arial" with positions 5 back to 2
      // selected, so typing "i" replaces "ial" and leaves "Ari".
      const int nFound = pDropDown->FindString(0, strTyped);
      if (nFound != -1) {
        CString strEntry;
        pDropDown->GetText(nFound, strEntry);
        // Raised before the write, so a change report caused by the completion itself cannot
        // complete a second time.
        m_bSuppressAutoComplete = TRUE;
        SetEditTextQuiet(strEntry);
        // The completed part is selected from its end back to the typed
        // length, so that typing on replaces it.
        if (hEdit && ::IsWindow(hEdit)) {
          ::SendMessageW(hEdit, EM_SETSEL, static_cast<WPARAM>(strEntry.GetLength()), static_cast<LPARAM>(dwLength));
          ::SendMessageW(hEdit, EM_SCROLLCARET, 0, 0);
        }
      }
    }
    // Stays up on leaving, even if no entry matched; further changes are not completed while it is
    // set.
    m_bSuppressAutoComplete = TRUE;
  }
  // Runs after the completion, so the search sees the completed text: "Arial" is then an exact
  // match and becomes selected, where "Ar" would only have been scrolled to.
  SyncListSelection();
  // Comes last, so the site's handler finds the field and the list already in step.
  NotifySite(CBN_EDITCHANGE);
}

// --- Text and hint. ---

HWND CKTPControlComboBox::GetEditHwnd() const { return m_pEdit ? m_pEdit->GetSafeHwnd() : nullptr; }

BOOL CKTPControlComboBox::EditHasFocus() const {
  HWND hEdit = GetEditHwnd();
  // The null test matters: GetFocus returns null when no window of this thread has the focus, and
  // a missing edit window would then compare equal.
  return hEdit && ::GetFocus() == hEdit;
}

// Its own hint, else its action's (shared by every control of the command).
CString CKTPControlComboBox::GetEditHint() const {
  if (!m_strEditHint.IsEmpty()) return m_strEditHint;
  return m_pAction ? m_pAction->GetEditHint() : CString();
}

BOOL CKTPControlComboBox::IsHintShown() const {
  const CString strHint = GetEditHint();
  if (strHint.IsEmpty()) return FALSE;
  // A dirty cache is read back from the window before the comparison. Without a window the cached
  // text is the text, whatever the flag says.
  if (m_bCacheDirty && GetEditHwnd()) {
    auto* pThis = const_cast<CKTPControlComboBox*>(this);
    pThis->m_strCachedText = m_pEdit->GetText();
    pThis->m_bCacheDirty = FALSE;
  }
  // The hint is recognised by its text, not by a flag, so a field whose text equals the hint
  // counts as showing it and GetEditText returns an empty string.
  return m_strCachedText == strHint;
}

CString CKTPControlComboBox::GetEditText() const {
  if (IsHintShown()) return CString();
  // Still needed after IsHintShown, which returns early when there is no hint and then leaves a
  // dirty cache unread.
  if (m_bCacheDirty && GetEditHwnd()) {
    auto* pThis = const_cast<CKTPControlComboBox*>(this);
    pThis->m_strCachedText = m_pEdit->GetText();
    pThis->m_bCacheDirty = FALSE;
  }
  return m_strCachedText;
}

void CKTPControlComboBox::SetEditTextQuiet(const CString& strText) {
  if (GetEditHwnd()) {
    // The earlier value is put back rather than FALSE, so a nested write does not end the outer
    // one's protection.
    const BOOL bWriting = m_bWritingText;
    m_bWritingText = TRUE;
    m_pEdit->ReplaceText(strText);
    m_bWritingText = bWriting;
  }
  // Updated after ReplaceText, so a change notice raised by the write cannot leave the cache
  // dirty. Without a window this is the whole write, and the text waits here.
  m_strCachedText = strText;
  m_bCacheDirty = FALSE;
}

void CKTPControlComboBox::SetEditText(const CString& strText) {
  const CString strHint = GetEditHint();
  if (strText.IsEmpty() && !strHint.IsEmpty() && !EditHasFocus())
    SetEditTextQuiet(strHint);
  else
    SetEditTextQuiet(strText);
  // Follows the write because the colour depends on IsHintShown, which looks at the new text.
  UpdateCharFormat();
  RedrawParent();
}

void CKTPControlComboBox::SetEditHint(const CString& strHint) {
  if (strHint == m_strEditHint) return;
  const BOOL bShown = IsHintShown();
  // The old hint must leave the field before m_strEditHint changes. If "Search" were still there
  // when the hint became "Find", it would no longer match and would pass for real text.
  if (bShown) SetEditTextQuiet(CString());
  m_strEditHint = strHint;
  ShowHintIfEmpty();
}

void CKTPControlComboBox::ShowHintIfEmpty() {
  const CString strHint = GetEditHint();
  // Tests the cached text and not GetEditText, which is also empty while the hint stands in the
  // field; a hint already in place is thus not written again.
  if (m_strCachedText.IsEmpty() && !strHint.IsEmpty() && !EditHasFocus()) SetEditTextQuiet(strHint);
  UpdateCharFormat();
  RedrawParent();
}

// --- Style. ---

void CKTPControlComboBox::SetDropDown(BOOL bDropDown) {
  // Asking for the style the control already has runs neither branch, so an existing edit object
  // and its window are kept.
  m_bDropDown = bDropDown ? TRUE : FALSE;
  if (m_bDropDown && !m_pEdit) {
    m_pEdit = CreateEditCtrl();
    if (m_pEdit) m_pEdit->m_pOwner = this;
  } else if (!m_bDropDown && m_pEdit) {
    DeleteAutoComplete();
    m_pEdit->m_pOwner = nullptr;
    if (m_pEdit->GetSafeHwnd()) {
      // The text is taken out before the window goes, since afterwards the cache is the one place
      // that holds it.
      m_strCachedText = m_pEdit->GetText();
      m_bCacheDirty = FALSE;
      m_pEdit->DestroyWindow();
    }
    delete m_pEdit;
    m_pEdit = nullptr;
  }
}

CKTPControlComboBoxEditCtrl* CKTPControlComboBox::CreateEditCtrl() { return new CKTPControlComboBoxEditCtrl(); }

void CKTPControlComboBox::SetDropDownItemCount(int nCount) { m_nDropDownItemCount = std::max(nCount, 1); }

void CKTPControlComboBox::SetTextLimit(int nLimit) {
  m_nTextLimit = std::max(nLimit, 0);
  // A limit of 0 or less is stored as 0 and not sent; a positive one reaches an existing window at
  // once.
  if (HWND hEdit = GetEditHwnd(); hEdit && m_nTextLimit > 0) ::SendMessageW(hEdit, EM_LIMITTEXT, m_nTextLimit, 0);
}

// For example, 0x50000080 (WS_CHILD, WS_VISIBLE and ES_AUTOHSCROLL) is kept as 0x0080.
void CKTPControlComboBox::SetEditStyle(DWORD dwStyle) { m_dwEditStyle = dwStyle & 0xFFFF; }

void CKTPControlComboBox::DeleteAutoComplete() {
  delete m_pAutoComplete;
  m_pAutoComplete = nullptr;
}

void CKTPControlComboBox::SetupAutoComplete(int nFlags) {
  // Stored before the window is looked for, so flags set early, as when loading, are remembered
  // even though nothing can be attached yet.
  m_nShellAutoCompleteFlags = nFlags;
  DeleteAutoComplete();
  HWND hEdit = GetEditHwnd();
  if (!hEdit || nFlags == 0) return;
  m_pAutoComplete = new CKTPControlComboBoxAutoCompleteWnd();
  if (FAILED(m_pAutoComplete->SetupShellAutoComplete(hEdit, static_cast<DWORD>(nFlags)))) {
    DeleteAutoComplete();
    return;
  }
  // A user already in the field gets the completion right away, without having to leave and come
  // back.
  if (EditHasFocus()) m_pAutoComplete->Enable(TRUE);
}

void CKTPControlComboBox::SetLabelWidth(int nLabelWidth) {
  // An unchanged width leaves the flag as it is, so measuring again with the same result does not
  // ask for another layout.
  if (nLabelWidth != m_nLabelWidth) m_bRelayoutPending = TRUE;
  m_nLabelWidth = nLabelWidth;
}

void CKTPControlComboBox::SetDropDownButtonWidth(int nWidth) {
  if (nWidth != m_nDropDownButtonWidth) m_bRelayoutPending = TRUE;
  m_nDropDownButtonWidth = nWidth;
}

// --- Control operations. ---

BOOL CKTPControlComboBox::IsCaptionVisible() const { return IsFieldCaptionVisible(m_nComboStyle == 1); }

BOOL CKTPControlComboBox::Compare(CKTPControl* pOther) {
  // The base comparison runs first, and pOther is asked for its class only once that has
  // succeeded.
  return CKTPControlPopup::Compare(pOther) && pOther->IsKindOf(RUNTIME_CLASS(CKTPControlComboBox));
}

void CKTPControlComboBox::OnThemeChanged() { m_bRelayoutPending = TRUE; }

int CKTPControlComboBox::GetCustomizeMinWidth() const {
  // Only the 5 is scaled here; the other two widths are added as stored. At 100 % with a button of
  // 13 and a label of 40 the minimum is 58.
  return KTPDpiHelper()->ScaleX(5) + m_nDropDownButtonWidth + m_nLabelWidth;
}

void CKTPControlComboBox::Copy(CKTPControl* pSource, BOOL bRecursive) {
  if (!pSource || pSource == this) return;
  // A source of another kind skips this block but still goes through the base copy below.
  if (CKTPControlComboBox* pCombo = DYNAMIC_DOWNCAST(CKTPControlComboBox, pSource)) {
    m_dwEditStyle = pCombo->m_dwEditStyle;
    m_nComboStyle = pCombo->m_nComboStyle;
    // GetEditText is empty while the source shows its hint, so the hint is not carried over as if
    // it were text.
    SetEditText(pCombo->GetEditText());
    m_strEditHint = pCombo->m_strEditHint;
    SetDropDown(pCombo->m_bDropDown);
    m_bAutoComplete = pCombo->m_bAutoComplete;
    m_nShellAutoCompleteFlags = pCombo->m_nShellAutoCompleteFlags;
    if (GetEditHwnd()) SetupAutoComplete(m_nShellAutoCompleteFlags);
    m_nEditIconId = pCombo->m_nEditIconId;
    m_nDropDownItemCount = pCombo->m_nDropDownItemCount;
    m_nTextLimit = pCombo->m_nTextLimit;
    // Assigned directly instead of through SetCurSel, so this step sends no CBN_SELCHANGE.
    m_nCurrentSelection = pCombo->m_nCurrentSelection;
  }
  CKTPControlPopup::Copy(pSource, bRecursive);
}

CKTPControl* CKTPControlComboBox::Clone(BOOL bRecursive) {
  // Creates the object from its runtime class, so a derived combo that declares one is cloned as
  // its own kind. The caller owns the result; null means creation failed or gave something other
  // than a combo.
  CObject* pObject = GetRuntimeClass()->CreateObject();
  auto* pCombo = DYNAMIC_DOWNCAST(CKTPControlComboBox, pObject);
  if (!pCombo) {
    delete pObject;
    return nullptr;
  }
  pCombo->Copy(this, bRecursive);
  return pCombo;
}

void CKTPControlComboBox::DoPropExchange(CKTPPropExchange* pPX) {
  // Calls CKTPControl and passes over the direct base CKTPControlPopup, so the popup's bar id and
  // the style words are exchanged below.
  CKTPControl::DoPropExchange(pPX);
  const int nSchema = pPX->GetSchema();
  const BOOL bLoading = pPX->IsLoading();

  // The drop-down is saved by its id, with 0 for none. Loading just keeps the number in
  // m_nCommandBarId and does not look the bar up here.
  long nBarId = (!bLoading && m_pCommandBar) ? static_cast<long>(m_pCommandBar->m_nBarID) : 0;
  PX_Long(pPX, L"CommandBarId", nBarId, 0);
  if (bLoading) m_nCommandBarId = static_cast<int>(nBarId);
  // The schema tests must stay the same for reading and writing, or old data is read out of step.
  // Schema 10 has "Style" but no "StyleEx"; schema 44 has the reverse.
  if (nSchema >= 5 && nSchema <= 17) {
    long nStyle = m_buttonStyle;
    PX_Long(pPX, L"Style", nStyle, 0);
    if (bLoading) m_buttonStyle = static_cast<int>(nStyle);
  }
  if (nSchema > 43) {
    long nStyleEx = static_cast<long>(m_dwStyleEx);
    PX_Long(pPX, L"StyleEx", nStyleEx, 0);
    if (bLoading) m_dwStyleEx = static_cast<DWORD>(nStyleEx);
  }
  BOOL bDropDown = m_bDropDown;
  PX_Bool(pPX, L"DropDown", bDropDown, TRUE);
  // Written for older readers; the control's own "Width" is the one read.
  long nWidth = m_nWidth;
  PX_DPI_Long(pPX, L"Width", nWidth, 0);
  long nComboStyle = m_nComboStyle;
  PX_Long(pPX, L"ComboStyle", nComboStyle, 0);
  // Declared outside the schema test because the last line uses it in every load; for schema 8 and
  // below it simply keeps the control's present flags.
  long nShellFlags = m_nShellAutoCompleteFlags;
  if (nSchema > 8) {
    CString strHint = m_strEditHint;
    PX_String(pPX, L"EditHint", strHint, L"");
    PX_Long(pPX, L"ShellAutoCompleteFlags", nShellFlags, 0);
    BOOL bAutoComplete = m_bAutoComplete;
    PX_Bool(pPX, L"AutoComplete", bAutoComplete, FALSE);
    long nIconId = m_nEditIconId;
    PX_Long(pPX, L"EditIconId", nIconId, 0);
    long nItemCount = m_nDropDownItemCount;
    PX_Long(pPX, L"DropDownItemCount", nItemCount, 12);
    if (bLoading) {
      m_strEditHint = strHint;
      m_bAutoComplete = bAutoComplete ? TRUE : FALSE;
      m_nEditIconId = static_cast<int>(nIconId);
      // Goes through the setter, so a stored count of 0 or less still gives one row.
      SetDropDownItemCount(static_cast<int>(nItemCount));
    }
  }
  if (nSchema > 16) {
    long nEditStyle = static_cast<long>(m_dwEditStyle);
    PX_Long(pPX, L"EditStyle", nEditStyle, 0);
    if (bLoading) SetEditStyle(static_cast<DWORD>(nEditStyle));
  }
  if (nSchema > 34) {
    long nLimit = m_nTextLimit;
    PX_Long(pPX, L"TextLimit", nLimit, 0);
    if (bLoading) SetTextLimit(static_cast<int>(nLimit));
  }
  if (!bLoading) return;
  m_nComboStyle = static_cast<int>(nComboStyle);
  // Comes before the auto-complete, which belongs to the edit object made here. As long as that
  // object has no window, SetupAutoComplete just stores the flags.
  SetDropDown(bDropDown);
  SetupAutoComplete(static_cast<int>(nShellFlags));
}

// --- Drawing. ---

void CKTPControlComboBox::GetCharFormat(CHARFORMAT2W& cf) {
  cf = CHARFORMAT2W{};
  cf.cbSize = sizeof(cf);
  // Limits the change to the two colours, so font and size in the edit window stay as they are.
  // The zeroed effects leave automatic colour off, which lets crTextColor take effect.
  cf.dwMask = CFM_COLOR | CFM_BACKCOLOR;
  CKTPPaintManager* pPaintManager = GetPaintManager();
  const COLORREF clrText = SpareColour(pPaintManager ? &pPaintManager->m_clrEditText : nullptr, kColorText);
  const COLORREF clrGray = SpareColour(pPaintManager ? &pPaintManager->m_clrEditTextGray : nullptr, kColorGray);
  cf.crTextColor = (!GetEnabled() || IsHintShown()) ? clrGray : clrText;
  cf.crBackColor = pPaintManager ? pPaintManager->GetEditBackgroundColor(this) : KTPGetColor(kColorWindow);
}

void CKTPControlComboBox::UpdateCharFormat() {
  if (!GetEditHwnd()) return;
  CHARFORMAT2W cf;
  GetCharFormat(cf);
  m_pEdit->ApplyCharFormat(cf, cf.crBackColor);
}

// The painted text comes from the list's selection, not from the cached edit text; a derived combo
// can override this to show something else.
CString CKTPControlComboBox::GetDisplayText() const { return GetListText(); }

void CKTPControlComboBox::DrawComboText(CDC* pDC, CRect rc) {
  if (!pDC) return;
  CKTPPaintManager* pPaintManager = GetPaintManager();
  CKTPDpi* pDpi = KTPDpiHelper();
  const BOOL bEnabled = GetEnabled();
  const BOOL bFocused = IsFocused();
  CHARFORMAT2W cf;
  GetCharFormat(cf);
  const COLORREF clrGray = SpareColour(pPaintManager ? &pPaintManager->m_clrEditTextGray : nullptr, kColorGray);
  const COLORREF clrText = SpareColour(pPaintManager ? &pPaintManager->m_clrEditText : nullptr, kColorText);
  const COLORREF clrHighlightText =
      SpareColour(pPaintManager ? &pPaintManager->m_clrEditTextHighlight : nullptr, kColorHighlightText);
  // Needed just for the painted field, as an edit window shows its own selection. At 100 % a
  // rectangle of (10, 2, 110, 22) is filled as (9, 3, 109, 21).
  if (!m_bDropDown && bEnabled && bFocused) {
    const CRect rcFocus(rc.left - pDpi->ScaleX(1), rc.top + pDpi->ScaleY(1), rc.right - pDpi->ScaleX(1),
                        rc.bottom - pDpi->ScaleY(1));
    pDC->FillSolidRect(rcFocus, KTPGetColor(kColorHighlight));
  }
  if (m_nEditIconId > 0) {
    CKTPImageManager* pImages = GetImageManager();
    CKTPImageManagerIcon* pIcon = pImages ? pImages->GetImage(static_cast<UINT>(m_nEditIconId), 0) : nullptr;
    if (pIcon && pPaintManager) {
      const CSize sz = pPaintManager->AdjustIconSize(pIcon, pIcon->GetWidth(), pIcon->GetHeight(), this, rc.Width(),
                                                     rc.Height());
      // Centres the icon vertically: a 16 pixel icon in a field 22 high starts 3 pixels down.
      const CPoint pt(rc.left, rc.top + (rc.Height() - sz.cy) / 2);
      pIcon->Draw(pDC, pt, bEnabled ? 0 : 1, sz);
      // The text starts after the icon: at 100 % a 16 pixel icon moves the left edge by 18.
      rc.left += sz.cx + pDpi->ScaleX(2);
    }
  }
  if (m_bDropDown) return;  // the edit window shows the text
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF clrOld = pDC->GetTextColor();
  const CString strText = GetDisplayText();
  if (!strText.IsEmpty()) {
    // Focus is tested first, because the highlight colour has to go with the fill drawn above.
    pDC->SetTextColor(bFocused ? clrHighlightText : bEnabled ? clrText : clrGray);
    pDC->DrawText(strText, rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  } else if (const CString strHint = GetEditHint(); bEnabled && !bFocused && !strHint.IsEmpty()) {
    pDC->SetTextColor(clrGray);
    pDC->DrawText(strHint, rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  // The device context belongs to the caller, so its colour and background mode are put back.
  pDC->SetTextColor(clrOld);
  pDC->SetBkMode(nOldMode);
}

void CKTPControlComboBox::DrawItem(LPDRAWITEMSTRUCT lpDis) {
  CKTPControlComboBoxList* pList = GetListBar();
  CKTPPaintManager* pPaintManager = GetPaintManager();
  // An empty list box sends item -1, which arrives in the unsigned itemID as a huge number; the
  // cast makes it negative again, so no text is fetched for it.
  if (!lpDis || !pList || !pPaintManager || static_cast<int>(lpDis->itemID) < 0) return;
  CDC* pDC = CDC::FromHandle(lpDis->hDC);
  CKTPDpi* pDpi = KTPDpiHelper();
  CRect rc(lpDis->rcItem);
  const BOOL bSelected = (lpDis->itemState & ODS_SELECTED) != 0;
  CString strText;
  pList->GetText(static_cast<int>(lpDis->itemID), strText);
  const COLORREF clrText =
      pPaintManager->GetStateTextColor(bSelected, FALSE, TRUE, FALSE, FALSE, ktpBarTypePopup, ktpBarPopup);
  if (bSelected)
    pPaintManager->DrawStateBackground(pDC, rc, TRUE, FALSE, TRUE, FALSE, FALSE, ktpBarTypePopup, ktpBarPopup);
  else
    pDC->FillSolidRect(rc, pPaintManager->GetIndexedColor(kColorWindow));
  if (pList->m_nListIconId != -1) {
    CKTPImageManager* pImages = GetImageManager();
    // Item icons have consecutive ids starting at m_nListIconId: with 100 there, item 2 uses icon
    // 102. A value of -1 means the list has no icons.
    const UINT nIcon = static_cast<UINT>(pList->m_nListIconId + static_cast<int>(lpDis->itemID));
    if (CKTPImageManagerIcon* pIcon = pImages ? pImages->GetImage(nIcon, 0) : nullptr) {
      const CSize sz(pDpi->ScaleX(pIcon->GetWidth()), pDpi->ScaleY(pIcon->GetHeight()));
      const CPoint pt(rc.left + pDpi->ScaleX(2), rc.top + (rc.Height() - sz.cy) / 2);
      pIcon->Draw(pDC, pt, bSelected ? 2 : 0, sz);
      // At 100 % a 16 pixel icon ends 18 from the row's left edge and this sets the edge to 20;
      // the 3 added below puts the text at 23.
      rc.left = pt.x + sz.cx + pDpi->ScaleX(2);
    }
  }
  CFont* pOldFont = pPaintManager->GetRegularFont() ? pDC->SelectObject(pPaintManager->GetRegularFont()) : nullptr;
  // Keeps DrawText from painting a box in the background colour over the selection drawn behind
  // the text.
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF clrOld = pDC->SetTextColor(clrText);
  rc.left += pDpi->ScaleX(3);
  pDC->DrawText(strText, rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  pDC->SetTextColor(clrOld);
  pDC->SetBkMode(nOldMode);
  // The font belongs to the paint manager and must not stay selected in the list's device context.
  // Without a regular font nothing was selected and there is nothing to restore.
  if (pOldFont) pDC->SelectObject(pOldFont);
}
