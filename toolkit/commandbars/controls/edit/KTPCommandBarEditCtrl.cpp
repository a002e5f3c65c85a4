/*
 * Runs the edit window of a command-bar field: it makes a rich edit window where a class for one
 * is found, else a standard one, and hides the difference when reading text or setting colours.
 * The digits-only rule is one static test, reached either through a window subclass or through
 * WindowProc, and the subclassed flag decides which of the two applies it. Clipboard commands come
 * from the focus routing, the command map or the context menu and meet in the same Can... checks.
 * Settings made before a window exists are stored. The window must be gone before the object and
 * its brush are.
 */
#include "toolkit/commandbars/controls/edit/KTPCommandBarEditCtrl.h"

#include <richedit.h>

#include "platform/Windowing.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/system/KTPModuleHandle.h"
#include "toolkit/common/system/KTPRichEditClass.h"

namespace {

// The subclass of a digits-only window carries this id.
constexpr UINT_PTR kDigitsOnlySubclassId = 0x4B545045;  // "KTPE"

// Binds the three subclassing functions from the common controls when their
// version offers them (6.0 and later). The module handle lives with the
// process.
KTPEditSubclassApi BindSubclassApi() {
  KTPEditSubclassApi api;
  static CKTPModuleHandle s_comctl32;
  if (!s_comctl32.Bind(L"ComCtl32.dll")) return api;
  // MAKELONG puts the minor version in the low word and the major in the high word, so 6.0 becomes
  // 0x00060000.
  const DWORD dwVersion6 = MAKELONG(0, 6);
  s_comctl32.GetProcAddress(&api.pfnSetWindowSubclass, "SetWindowSubclass", dwVersion6);
  s_comctl32.GetProcAddress(&api.pfnRemoveWindowSubclass, "RemoveWindowSubclass", dwVersion6);
  s_comctl32.GetProcAddress(&api.pfnDefSubclassProc, "DefSubclassProc", dwVersion6);
  // The table is used whole or not at all: if one function is missing, the others are dropped too,
  // so a window is never subclassed without a way to undo it.
  if (!api.IsBound()) api = KTPEditSubclassApi();
  return api;
}

KTPEditRichEditClass FindRichEditClass() {
  KTPEditRichEditClass info;
  int nVersion = 0;
  WNDCLASSW wc = {};
  // The newest class first, down to RichEdit 1.0.
  if (KTPGetRichEditClassInfo(0, 1, &nVersion, &wc) && wc.lpszClassName) {
    info.hModule = reinterpret_cast<HMODULE>(wc.hInstance);
    info.strClassName = wc.lpszClassName;
    info.bVersion2OrLater = nVersion >= 1;
  }
  return info;
}

// Being the default keeps the maker pointer non-null, so a caller can call through it without
// testing it first.
CKTPEditAutoComplete* NoAutoComplete(CKTPCommandBarEditCtrl*, int) { return nullptr; }

// The clipboard holds no Unicode text, or one of digits only; a clipboard
// that cannot be opened lets the paste go on (it pastes nothing then).
BOOL ClipboardIsDigitsOnly(HWND hWnd) {
  if (!::IsClipboardFormatAvailable(CF_UNICODETEXT)) return TRUE;
  if (!::OpenClipboard(hWnd)) return TRUE;
  BOOL bDigits = TRUE;
  if (HANDLE hData = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* psz = static_cast<const WCHAR*>(::GlobalLock(hData))) {
      // The block size bounds the scan in case the text has no terminator: a block of 8 bytes
      // gives at most 4 characters. Empty text counts as digits.
      const SIZE_T cbMax = ::GlobalSize(hData) / sizeof(WCHAR);
      for (SIZE_T i = 0; i < cbMax && psz[i] != 0; ++i) {
        if (psz[i] < L'0' || psz[i] > L'9') {
          bDigits = FALSE;
          // Leaves only the loop, so the unlock and the closing of the clipboard below still run.
          break;
        }
      }
      ::GlobalUnlock(hData);
    }
  }
  ::CloseClipboard();
  return bDigits;
}

}  // namespace

KTPEditSubclassApi& KTPEditSubclass() {
  static KTPEditSubclassApi s_api = BindSubclassApi();
  return s_api;
}

const KTPEditRichEditClass& KTPEditRichEdit() {
  static const KTPEditRichEditClass s_info = FindRichEditClass();
  return s_info;
}

KTPEditAutoCompleteMakerFn& KTPEditAutoCompleteMaker() {
  static KTPEditAutoCompleteMakerFn s_pfn = &NoAutoComplete;
  return s_pfn;
}

IMPLEMENT_DYNAMIC(CKTPCommandBarEditCtrl, CEdit)

BEGIN_MESSAGE_MAP(CKTPCommandBarEditCtrl, CEdit)
  ON_WM_PAINT()
  ON_WM_KILLFOCUS()
  ON_MESSAGE(WM_IME_STARTCOMPOSITION, &CKTPCommandBarEditCtrl::OnImeStartComposition)
  ON_MESSAGE(WM_IME_ENDCOMPOSITION, &CKTPCommandBarEditCtrl::OnImeEndComposition)
  ON_WM_CTLCOLOR_REFLECT()
  ON_COMMAND(KTP_ID_EDIT_COPY, &CKTPCommandBarEditCtrl::OnEditCopy)
  ON_COMMAND(KTP_ID_EDIT_CUT, &CKTPCommandBarEditCtrl::OnEditCut)
  ON_COMMAND(KTP_ID_EDIT_PASTE, &CKTPCommandBarEditCtrl::OnEditPaste)
  ON_UPDATE_COMMAND_UI(KTP_ID_EDIT_COPY, &CKTPCommandBarEditCtrl::OnUpdateEditCopy)
  ON_UPDATE_COMMAND_UI(KTP_ID_EDIT_CUT, &CKTPCommandBarEditCtrl::OnUpdateEditCut)
  ON_UPDATE_COMMAND_UI(KTP_ID_EDIT_PASTE, &CKTPCommandBarEditCtrl::OnUpdateEditPaste)
END_MESSAGE_MAP()

CKTPCommandBarEditCtrl::CKTPCommandBarEditCtrl() { KTPEditSubclass(); }

CKTPCommandBarEditCtrl::~CKTPCommandBarEditCtrl() {
  // The window goes first, while the members its last messages touch still exist and before the
  // brush it may paint with is deleted.
  if (m_hWnd) DestroyWindow();
  if (m_hbrBack) ::DeleteObject(m_hbrBack);
}

BOOL CKTPCommandBarEditCtrl::Create(DWORD dwStyle, CKTPCommandBar* pParentBar) {
  if (!pParentBar || !pParentBar->GetSafeHwnd()) return FALSE;
  const KTPEditRichEditClass& rich = KTPEditRichEdit();
  const CRect rcEmpty(0, 0, 0, 0);
  // Reset because the object can be created again, and the last window may have been of the other
  // kind.
  m_bRichEdit = FALSE;
  if (!rich.strClassName.IsEmpty()) {
    if (CreateEx(0, rich.strClassName, L"", dwStyle | ES_NOOLEDRAGDROP | WS_CHILD, rcEmpty, pParentBar, 0)) {
      m_bRichEdit = TRUE;
      // A rich edit sends no EN_CHANGE until its event mask asks for it. The text mode in the next
      // call can only be set while the window is empty, so it is set right after creation.
      SendMessage(EM_SETEVENTMASK, 0, ENM_CHANGE);
      SendMessage(EM_SETTEXTMODE, TM_PLAINTEXT | TM_SINGLELEVELUNDO, 0);
    }
  }
  if (!m_bRichEdit && !CreateEx(0, L"Edit", L"", dwStyle | WS_CHILD, rcEmpty, pParentBar, 0)) return FALSE;
  SetDlgCtrlID(0);
  // The rule may have been switched on before there was a window, or have lost its subclass with
  // the previous one. Switching it on again installs it on this window.
  if (m_bDigitsOnly) {
    m_bDigitsOnly = FALSE;
    EnableDigitsOnly(TRUE);
  }
  return TRUE;
}

CString CKTPCommandBarEditCtrl::GetText() const {
  CString strText;
  if (!m_hWnd) return strText;
  if (m_bRichEdit) {
    // Code page 1200 is UTF-16. The length and the text are both asked for without CRLF
    // translation, so a paragraph end counts as one character in each and the two results agree.
    GETTEXTLENGTHEX gtl = {GTL_NUMCHARS | GTL_PRECISE, 1200};
    const LRESULT nLength = SendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&gtl), 0);
    if (nLength <= 0) return strText;
    GETTEXTEX gt = {};
    // The size is in bytes and includes the terminator: 5 characters need (5 + 1) * 2 = 12.
    gt.cb = static_cast<DWORD>((nLength + 1) * sizeof(WCHAR));
    gt.flags = GT_DEFAULT;
    gt.codepage = 1200;
    LPWSTR pBuffer = strText.GetBuffer(static_cast<int>(nLength) + 1);
    const LRESULT nCopied = SendMessage(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&gt), reinterpret_cast<LPARAM>(pBuffer));
    // A count outside 0 to nLength yields an empty string instead of a length the buffer was not
    // made for.
    strText.ReleaseBuffer(nCopied >= 0 && nCopied <= nLength ? static_cast<int>(nCopied) : 0);
    return strText;
  }
  GetWindowText(strText);
  return strText;
}

BOOL CKTPCommandBarEditCtrl::ReplaceText(const CString& strText) {
  // Equal text returns before anything is written, so setting the same value again raises no
  // change notification and leaves caret and selection alone.
  if (!m_hWnd || GetText() == strText) return FALSE;
  // The clearing must not count as the user's edit; the new text does
  // reach the change handler, which decides by the focus.
  m_bSettingText = TRUE;
  SetWindowText(L"");
  m_bSettingText = FALSE;
  SetWindowText(strText);
  return TRUE;
}

void CKTPCommandBarEditCtrl::ApplyCharFormat(const CHARFORMAT2W& cf, COLORREF clrBack) {
  m_clrText = cf.crTextColor;
  // The brush is made again only for a new colour, or when there is none yet, since this may be
  // called on each text change.
  if (m_clrBack != clrBack || !m_hbrBack) {
    m_clrBack = clrBack;
    if (m_hbrBack) ::DeleteObject(m_hbrBack);
    m_hbrBack = ::CreateSolidBrush(clrBack);
  }
  // Without a window the colours and the brush are still kept. A rich edit gets its format only
  // from a call made after Create.
  if (!m_hWnd) return;
  if (m_bRichEdit) {
    CHARFORMAT2W cfSend = cf;
    // RichEdit 1.0 knows only the shorter record.
    cfSend.cbSize = KTPEditRichEdit().bVersion2OrLater ? sizeof(CHARFORMAT2W) : sizeof(CHARFORMATW);
    SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cfSend));
    SendMessage(EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(clrBack));
  } else {
    // A standard edit window has no format message. The repaint makes it ask for its colours, and
    // CtlColor answers with the stored ones.
    Invalidate(TRUE);
  }
}

HBRUSH CKTPCommandBarEditCtrl::CtlColor(CDC* pDC, UINT /*nCtlColor*/) {
  // Until ApplyCharFormat has run there is nothing to answer. In MFC a null result from a
  // reflected handler leaves the colours to the parent.
  if (!m_hbrBack || m_clrText == CLR_INVALID) return nullptr;
  pDC->SetTextColor(m_clrText);
  pDC->SetBkColor(m_clrBack);
  return m_hbrBack;
}

// ---------------------------------------------------------------------------
// Digits only.

BOOL CKTPCommandBarEditCtrl::IsDroppedByDigitsOnly(HWND hWnd, UINT message, WPARAM wParam) {
  switch (message) {
    case WM_CHAR:
      // Control characters (Backspace, Ctrl+letters) are editing, not text.
      if (wParam < 0x20 || wParam == 0x7F) return FALSE;
      // Only the ASCII digits pass: '7' (0x37) goes through, while '-', a space or a digit of
      // another script is dropped.
      return wParam < L'0' || wParam > L'9';
    case WM_PASTE:
      break;
    case WM_KEYDOWN: {
      // The high bit tells whether the key is held down now.
      const BOOL bCtrl = (::GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
      const BOOL bShift = (::GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
      // Ctrl+V and Shift+Insert are judged at key down, before the window can turn them into a
      // paste. Shift+Insert with Ctrl also held does not count as one.
      const BOOL bPaste = (bCtrl && wParam == 'V') || (bShift && !bCtrl && wParam == VK_INSERT);
      if (!bPaste) return FALSE;
      break;
    }
    default:
      return FALSE;
  }
  if (ClipboardIsDigitsOnly(hWnd)) return FALSE;
  ::MessageBeep(MB_ICONEXCLAMATION);
  return TRUE;
}

LRESULT CALLBACK CKTPCommandBarEditCtrl::DigitsOnlyProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                                                        UINT_PTR /*uId*/, DWORD_PTR dwRefData) {
  const KTPEditSubclassApi& api = KTPEditSubclass();
  if (message == WM_NCDESTROY) {
    // The reference data is the object itself, so it must outlive the subclass. Clearing the flag
    // lets the next Create install the rule again.
    if (auto* pThis = reinterpret_cast<CKTPCommandBarEditCtrl*>(dwRefData)) pThis->m_bSubclassed = FALSE;
    if (api.pfnRemoveWindowSubclass) api.pfnRemoveWindowSubclass(hWnd, &DigitsOnlyProc, kDigitsOnlySubclassId);
  } else if (IsDroppedByDigitsOnly(hWnd, message, wParam)) {
    // The message stops here and never reaches the edit window.
    return 0;
  }
  return api.pfnDefSubclassProc ? api.pfnDefSubclassProc(hWnd, message, wParam, lParam)
                                : ::DefWindowProcW(hWnd, message, wParam, lParam);
}

void CKTPCommandBarEditCtrl::EnableDigitsOnly(BOOL bEnable) {
  m_bDigitsOnly = bEnable;
  if (!m_hWnd) return;
  const KTPEditSubclassApi& api = KTPEditSubclass();
  if (bEnable && !m_bSubclassed && api.IsBound()) {
    // If the call fails the flag stays FALSE, and WindowProc applies the rule instead.
    m_bSubclassed = api.pfnSetWindowSubclass(m_hWnd, &DigitsOnlyProc, kDigitsOnlySubclassId,
                                             reinterpret_cast<DWORD_PTR>(this));
  } else if (!bEnable) {
    RemoveDigitsSubclass();
  }
}

void CKTPCommandBarEditCtrl::RemoveDigitsSubclass() {
  if (!m_bSubclassed) return;
  const KTPEditSubclassApi& api = KTPEditSubclass();
  if (api.pfnRemoveWindowSubclass && m_hWnd) api.pfnRemoveWindowSubclass(m_hWnd, &DigitsOnlyProc, kDigitsOnlySubclassId);
  m_bSubclassed = FALSE;
}

LRESULT CKTPCommandBarEditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Without the common controls' subclass the rule is kept here.
  if (m_bDigitsOnly && !m_bSubclassed && IsDroppedByDigitsOnly(m_hWnd, message, wParam)) return 0;
  if (message == WM_NCDESTROY) m_bSubclassed = FALSE;
  return CEdit::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Messages.

void CKTPCommandBarEditCtrl::OnPaint() {
  // The edit window paints itself first. On a composited area its GDI output carries no usable
  // alpha, so the alpha is filled in over the finished picture.
  Default();
  if (!m_bComposited) return;
  CClientDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CKTPPaintManager::FillCompositeAlpha(&dc, rc);
}

void CKTPCommandBarEditCtrl::OnKillFocus(CWnd* /*pNewWnd*/) {
  Default();
  // The focus can leave in the middle of a composition. Clearing the flag here keeps it from
  // staying set and holding up the field's key handling.
  m_bImeComposing = FALSE;
}

LRESULT CKTPCommandBarEditCtrl::OnImeStartComposition(WPARAM, LPARAM) {
  const LRESULT lResult = Default();
  m_bImeComposing = TRUE;
  return lResult;
}

LRESULT CKTPCommandBarEditCtrl::OnImeEndComposition(WPARAM, LPARAM) {
  // The default handling runs while the flag is still set, so text it inserts still counts as part
  // of the composition.
  const LRESULT lResult = Default();
  m_bImeComposing = FALSE;
  return lResult;
}

// ---------------------------------------------------------------------------
// Clipboard commands.

BOOL CKTPCommandBarEditCtrl::CanCopy() const {
  if (!m_hWnd) return FALSE;
  int nStart = 0, nEnd = 0;
  GetSel(nStart, nEnd);
  // A rich edit may count its closing paragraph mark into the selection.
  const int nLength = GetWindowTextLength();
  // With the text "abc", a selection from 3 to 4 covers only the paragraph mark. It becomes 3 to
  // 3, and there is nothing to copy.
  if (nEnd > nLength) nEnd = nLength;
  return nStart < nEnd;
}

BOOL CKTPCommandBarEditCtrl::CanCut() const { return CanCopy() && !IsReadOnly() && IsWindowEnabled(); }

BOOL CKTPCommandBarEditCtrl::CanPaste() const {
  // Windows offers CF_TEXT for Unicode text as well, so this one test covers both.
  return m_hWnd && !IsReadOnly() && IsWindowEnabled() && ::IsClipboardFormatAvailable(CF_TEXT);
}

void CKTPCommandBarEditCtrl::OnEditCopy() { Copy(); }
void CKTPCommandBarEditCtrl::OnEditCut() { Cut(); }
void CKTPCommandBarEditCtrl::OnEditPaste() { Paste(); }
void CKTPCommandBarEditCtrl::OnUpdateEditCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(CanCopy()); }
void CKTPCommandBarEditCtrl::OnUpdateEditCut(CCmdUI* pCmdUI) { pCmdUI->Enable(CanCut()); }
void CKTPCommandBarEditCtrl::OnUpdateEditPaste(CCmdUI* pCmdUI) { pCmdUI->Enable(CanPaste()); }

BOOL CKTPCommandBarEditCtrl::RouteCommandToFocus(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (nID != KTP_ID_EDIT_COPY && nID != KTP_ID_EDIT_CUT && nID != KTP_ID_EDIT_PASTE) return FALSE;
  // Finds only windows already attached to an object. A focus window of another kind gives null,
  // and no temporary wrapper is made.
  CWnd* pFocus = CWnd::FromHandlePermanent(::GetFocus());
  if (!pFocus || !pFocus->IsKindOf(RUNTIME_CLASS(CKTPCommandBarEditCtrl))) return FALSE;
  // Update and execution take the same path. The code tells them apart, and the window's own
  // message map answers both.
  return pFocus->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---------------------------------------------------------------------------
// Context menu.

BOOL CKTPCommandBarEditCtrl::ShowContextMenu(CKTPControl* pControl, CPoint point) {
  CString strCut;
  // The Cut caption stands for the menu's texts: without it no menu is shown, and the caller goes
  // on with its default handling.
  if (!strCut.LoadString(KTP_ID_EDIT_CUT) || !m_hWnd) return FALSE;
  CKTPCommandBar* pBar = pControl ? pControl->GetParent() : nullptr;
  CKTPCommandBars* pCommandBars = pBar ? pBar->GetCommandBars() : nullptr;
  CKTPMouseManager* pMouse = pCommandBars ? pCommandBars->GetMouseManager() : KTPMouseManager();

  // The select-all posted when the focus came is done now, so the menu sees it.
  MSG msg;
  while (::PeekMessageW(&msg, m_hWnd, EM_SETSEL, EM_SETSEL, PM_REMOVE)) ::DispatchMessageW(&msg);

  CKTPPopupBar* pPopup = CKTPPopupBar::CreatePopupBar(pCommandBars);
  if (!pPopup) return FALSE;
  const UINT ids[] = {KTP_ID_EDIT_CUT, KTP_ID_EDIT_COPY, KTP_ID_EDIT_PASTE};
  // The order must match ids, as the loop pairs the two by index.
  const BOOL enabled[] = {CanCut(), CanCopy(), CanPaste()};
  for (int i = 0; i < 3; ++i) {
    if (CKTPControl* pItem = pPopup->GetControls()->Add(ktpControlButton, static_cast<int>(ids[i])))
      pItem->SetEnabled(enabled[i]);
  }
  pPopup->m_bHideCaret = FALSE;

  // TPM_RETURNCMD hands the chosen id back instead of sending a command, so the command is carried
  // out below, after the popup is released.
  UINT nFlags = TPM_RECURSE | TPM_NONOTIFY | TPM_RETURNCMD;
  if (pBar && pBar->GetSafeHwnd() && (pBar->GetExStyle() & (WS_EX_LAYOUTRTL | WS_EX_RIGHT))) nFlags |= TPM_RIGHTALIGN;
  // The menu runs its own message loop, in which this window and object can go. The copied handle
  // allows the test below without touching a member.
  const HWND hSelf = m_hWnd;
  if (pMouse) pMouse->RemoveCapture();
  const int nCmd = CKTPCommandBars::TrackPopupMenu(pPopup, nFlags, point.x, point.y, pBar);
  if (pMouse) pMouse->AddCapture();
  pPopup->InternalRelease();
  if (!::IsWindow(hSelf)) return TRUE;

  // Tested again because the selection, the clipboard or the read-only state may have changed
  // while the menu was open.
  if (nCmd == static_cast<int>(KTP_ID_EDIT_CUT) && CanCut()) Cut();
  else if (nCmd == static_cast<int>(KTP_ID_EDIT_COPY) && CanCopy()) Copy();
  else if (nCmd == static_cast<int>(KTP_ID_EDIT_PASTE) && CanPaste()) Paste();
  if (pBar && pBar->GetSafeHwnd()) {
    pBar->Redraw();
    pBar->OnIdleUpdateCmdUI(0, 0);
  }
  return TRUE;
}
