#pragma once
// CKTPCommandBarEditCtrl: the child edit window a command-bar field (the
// edit box, the combo box's edit field) types its text in. It is a rich
// edit window when the system offers one (plain text, single-level undo,
// change notifications on), else a standard edit window; its id is 0 and
// its parent is the bar the field lies on. The field itself (the control)
// keeps the text and draws everything around the window; this class knows
// only the window:
//  - reading its text (UTF-16 through the rich edit's own messages) and
//    replacing it so that the clearing is never taken for a user edit
//    (IsSettingText is TRUE during the clearing);
//  - the input-method composition (IsImeComposing) the field's key
//    handling waits for;
//  - the alpha of a window lying on a composited area (SetComposited);
//  - the character format the field computes (ApplyCharFormat);
//  - the clipboard commands Copy, Cut and Paste (ids 57634, 57635, 57637):
//    their update and execution reach the window through its command
//    routing, and its context menu (ShowContextMenu) offers them;
//  - digits only (EnableDigitsOnly): typed characters other than 0 to 9
//    are dropped, a paste whose text holds anything else beeps and pastes
//    nothing. Done by a window subclass when the common controls offer one
//    (version 6 and later), else by this object's own window procedure, so
//    the rule holds on every system. The subclass goes with the window (its
//    WM_NCDESTROY removes it) and Create puts it on the next one.
// The field's shell auto-complete window is made through the hook below
// (KTPEditAutoCompleteMaker): the code that owns that window installs the
// maker; without one a field has no shell auto-complete.
// The window's thread only.

#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include "platform/controls/StdControls.h"
#include "platform/platform.h"

class CKTPCommandBar;
class CKTPControl;
class CCmdUI;
class CKTPCommandBarEditCtrl;

// The standard clipboard commands the edit window answers.
constexpr UINT KTP_ID_EDIT_COPY = 57634;
constexpr UINT KTP_ID_EDIT_CUT = 57635;
constexpr UINT KTP_ID_EDIT_PASTE = 57637;
// Asked by the tooltip code: a window answering 1 is part of its parent bar.
constexpr UINT KTP_WM_ISBARCHILD = 0x2A48;

// The three subclassing functions of the common controls, bound by name
// from "ComCtl32.dll" the first time a field is made, each only when the
// library is version 6.0 or later. A test may fill or clear the table to
// run either path; a null member means the subclass path is not used.
struct KTPEditSubclassApi {
  using SetFn = BOOL(WINAPI*)(HWND, SUBCLASSPROC, UINT_PTR, DWORD_PTR);
  using RemoveFn = BOOL(WINAPI*)(HWND, SUBCLASSPROC, UINT_PTR);
  using DefFn = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM);
  SetFn pfnSetWindowSubclass = nullptr;
  RemoveFn pfnRemoveWindowSubclass = nullptr;
  DefFn pfnDefSubclassProc = nullptr;
  BOOL IsBound() const { return pfnSetWindowSubclass && pfnRemoveWindowSubclass && pfnDefSubclassProc; }
};
// The process-wide table, bound on first use.
KTPEditSubclassApi& KTPEditSubclass();

// The rich-edit class the fields use: the newest the system offers, found
// once per process. An empty class name: none, the fields use "Edit".
struct KTPEditRichEditClass {
  HMODULE hModule = nullptr;
  CString strClassName;
  BOOL bVersion2OrLater = FALSE;
};
const KTPEditRichEditClass& KTPEditRichEdit();

// The shell auto-complete window of a field. Made by the maker below for a
// field with non-zero ShellAutoCompleteFlags; owned by the field.
class CKTPEditAutoComplete {
 public:
  virtual ~CKTPEditAutoComplete() = default;
  // The field got (TRUE) or lost (FALSE) the focus.
  virtual void Enable(BOOL bEnable) = 0;
  // A key the field's bar offers first; TRUE when the suggestion list took it.
  virtual BOOL ProcessKey(UINT nChar) = 0;
  // Hides an open suggestion list.
  virtual void Hide() = 0;
};
// Makes the auto-complete object of an edit window with these flags, or
// null (the default maker: none).
using KTPEditAutoCompleteMakerFn = CKTPEditAutoComplete* (*)(CKTPCommandBarEditCtrl* pEdit, int nFlags);
KTPEditAutoCompleteMakerFn& KTPEditAutoCompleteMaker();

class CKTPCommandBarEditCtrl : public CEdit {
  DECLARE_DYNAMIC(CKTPCommandBarEditCtrl)
 public:
  CKTPCommandBarEditCtrl();
  ~CKTPCommandBarEditCtrl() override;

  using CEdit::Create;
  // Creates the window on the bar with an empty rectangle (ES_NOOLEDRAGDROP
  // added for a rich edit); its id is 0.
  virtual BOOL Create(DWORD dwStyle, CKTPCommandBar* pParentBar);
  // Shows Cut, Copy and Paste at the point (screen coordinates) as a popup
  // bar and runs the chosen one; FALSE when nothing was shown.
  virtual BOOL ShowContextMenu(CKTPControl* pControl, CPoint point);

  // --- The window's state. ---
  BOOL IsRichEdit() const { return m_bRichEdit; }
  BOOL IsImeComposing() const { return m_bImeComposing; }
  BOOL IsSettingText() const { return m_bSettingText; }
  BOOL IsComposited() const { return m_bComposited; }
  void SetComposited(BOOL bComposited) { m_bComposited = bComposited; }

  // --- Text. ---
  // The window's whole text.
  CString GetText() const;
  // Replaces the text when it differs: clears it with IsSettingText TRUE,
  // then writes the new one. TRUE when it changed.
  BOOL ReplaceText(const CString& strText);

  // --- Look. ---
  // EM_SETCHARFORMAT (as the default format) with the size the window's
  // kind takes, then the background colour. A plain edit window keeps the
  // colours for its WM_CTLCOLOREDIT answer.
  void ApplyCharFormat(const CHARFORMAT2W& cf, COLORREF clrBack);
  COLORREF GetTextColor() const { return m_clrText; }
  COLORREF GetBackColor() const { return m_clrBack; }

  // --- Digits only. ---
  void EnableDigitsOnly(BOOL bEnable);
  BOOL IsDigitsOnly() const { return m_bDigitsOnly; }
  // Whether a window subclass carries the rule now (FALSE: this object's
  // window procedure does).
  BOOL IsDigitsOnlySubclassed() const { return m_bSubclassed; }
  // Whether the message is one digits only drops; a dropped paste beeps.
  static BOOL IsDroppedByDigitsOnly(HWND hWnd, UINT message, WPARAM wParam);

  // --- Clipboard commands. ---
  BOOL CanCopy() const;
  BOOL CanCut() const;
  BOOL CanPaste() const;
  BOOL IsReadOnly() const { return (GetStyle() & ES_READONLY) != 0; }
  // Offers Copy, Cut and Paste (update and execution) to the edit window
  // that has the keyboard focus, if it is one of ours: a frame or site
  // calls this from its OnCmdMsg so the bars' clipboard buttons act on the
  // field being typed in. FALSE for other commands or without such a window.
  static BOOL RouteCommandToFocus(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  DECLARE_MESSAGE_MAP()
  void OnPaint();
  void OnKillFocus(CWnd* pNewWnd);
  LRESULT OnImeStartComposition(WPARAM wParam, LPARAM lParam);
  LRESULT OnImeEndComposition(WPARAM wParam, LPARAM lParam);
  HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  void OnEditCopy();
  void OnEditCut();
  void OnEditPaste();
  void OnUpdateEditCopy(CCmdUI* pCmdUI);
  void OnUpdateEditCut(CCmdUI* pCmdUI);
  void OnUpdateEditPaste(CCmdUI* pCmdUI);

  BOOL m_bImeComposing = FALSE;
  BOOL m_bComposited = FALSE;
  BOOL m_bSettingText = FALSE;

 private:
  static LRESULT CALLBACK DigitsOnlyProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR uId,
                                         DWORD_PTR dwRefData);
  void RemoveDigitsSubclass();

  BOOL m_bRichEdit = FALSE;
  BOOL m_bDigitsOnly = FALSE;
  BOOL m_bSubclassed = FALSE;
  COLORREF m_clrText = CLR_INVALID;
  COLORREF m_clrBack = CLR_INVALID;
  HBRUSH m_hbrBack = nullptr;  // owned: the plain window's background
};
