#pragma once
// CDynDialogEx: a dialog that needs no dialog resource. The caller adds
// controls one by one (AddItem, AddItemByType, AddTemplateItem); DoModal
// writes a dialog template into memory, runs it through the platform's dialog
// machinery and frees it again before returning.
//
// Items added with AddItem/AddItemByType are created as child windows when the
// dialog's window is created (WM_CREATE), in the order they were added, and
// get the dialog's font; items added with AddTemplateItem are written into the
// template. The dialog owns its items and the font it made itself; the
// caller's font, control objects and variables are never owned.
//
// What the builder cannot do (allocate the template, create an item's window)
// it reports through the function its user passes in, with a text naming
// what failed; the dialog then goes on as DoModal and WM_CREATE say. The
// builder shows nothing itself: how to tell the user is its user's choice
// (the alert box shows another alert).
//
// Commands other than IDOK and IDCANCEL are first sent on to the parent
// window. A dialog object belongs to the thread that runs it; Uninstall links
// this class too, so it keeps no program-specific state.

#include "platform/platform.h"

#include <cstddef>
#include <string>
#include <vector>

#include "setup/dialogs/DynDialogItemEx.h"

// Called on the dialog's thread; must not throw.
using DynDialogFailureReport = void (*)(const wchar_t* what);

class CDynDialogEx : public CDialog {
  DECLARE_DYNAMIC(CDynDialogEx)
 public:
  // The template style every dialog starts with: WS_VISIBLE, WS_CAPTION,
  // WS_SYSMENU and DS_SETFONT, with WS_EX_DLGMODALFRAME.
  static constexpr DWORD kDefaultStyle = 0x10C80040;
  static constexpr DWORD kDefaultExStyle = WS_EX_DLGMODALFRAME;
  // The only face the template names.
  static constexpr const wchar_t* kTemplateFace = L"MS Shell Dlg 2";

  // A null report drops the failures silently.
  explicit CDynDialogEx(CWnd* pParent = nullptr, DynDialogFailureReport reportFailure = nullptr);
  ~CDynDialogEx() override;

  // Modal result, -1 when the template could not be built; a modeless dialog
  // returns whether its window was created.
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  virtual CWnd* GetParentWindow() const { return m_pParentWnd; }
  // Each returns the item's control id. A null rectangle takes the next row
  // (left 10, width 260 or, by type, 110; 12 high); rows advance by 12 on
  // every add. Created items' rectangles are in pixels, template items' in
  // dialog units.
  virtual int AddItem(LPCWSTR className, LPCWSTR text, DWORD style, DWORD exStyle, const RECT* rect = nullptr,
                      void* data = nullptr, int id = 0);
  virtual int AddItemByType(int type, LPCWSTR text, DWORD style, DWORD exStyle, const RECT* rect = nullptr,
                            void* data = nullptr, int id = 0);
  virtual int AddTemplateItem(LPCWSTR className, LPCWSTR text, DWORD style, DWORD exStyle, const RECT* rect = nullptr,
                              int id = 0);

  // Settings read by DoModal.
  void SetWindowTitle(LPCWSTR caption) { m_strCaption = caption != nullptr ? caption : L""; }
  // Font of the dialog and of the created items; not owned.
  void SetDlgFont(CFont* pFont) { m_pFont = pFont; }
  CFont* GetDlgFont() const { return m_pFont; }
  // Point size written into the template; 0 takes it from the reference font.
  void SetFontSize(WORD pointSize) { m_wFontSize = pointSize; }
  // Whether DoModal first adds an OK and a Cancel button.
  void SetUseSystemButtons(bool use) { m_bAddSystemButtons = use; }
  void SetModeless(bool modeless) { m_bModeless = modeless; }
  DLGTEMPLATE& GetTemplateHeader() { return m_DialogTemplate; }
  INT_PTR GetItemCount() const { return m_arrDlgItemPtr.GetSize(); }
  CDynDialogItemEx* GetItem(INT_PTR index) const { return static_cast<CDynDialogItemEx*>(m_arrDlgItemPtr[index]); }

 protected:
  // What DoModal writes: face, point size, the in-template items and the size.
  struct TemplatePlan {
    std::wstring face;
    WORD pointSize = 0;
    std::vector<const CDynDialogItemEx*> items;
    size_t size = 0;
  };
  // Resolves the reference font (dialog, parent, main window, or -11 "MS Shell
  // Dlg 2") and, while the font size is 0, stores the size taken from it.
  TemplatePlan PlanTemplate();
  void WriteTemplate(BYTE* dest, const TemplatePlan& plan) const;

  int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  BOOL OnHelpInfo(HELPINFO* pHelpInfo);

  CString m_strCaption;
  CFont* m_pFont = nullptr;
  WORD m_wFontSize = 0;
  int m_nCurRow = 10;
  bool m_bAddSystemButtons = true;
  bool m_bDeleteFont = false;
  bool m_bModeless = false;
  DLGTEMPLATE m_DialogTemplate{};
  CPtrArray m_arrDlgItemPtr;  // of CDynDialogItemEx*, owned

 private:
  int AddNewItem(LPCWSTR className, int type, LPCWSTR text, DWORD style, DWORD exStyle, const RECT* rect, void* data,
                 bool inTemplate, int id, LONG defaultRight);
  void GrowTemplateBounds(const RECT& rect);
  bool ReferenceLogFont(LOGFONTW& lf) const;
  void ReportFailure(const wchar_t* what) const;

  DynDialogFailureReport m_reportFailure = nullptr;

  DECLARE_MESSAGE_MAP()
};

// A LOGFONT height as the point size a dialog template expects, at the
// 96-pixel reference resolution the dialogs are designed for (-11 gives 8).
WORD DynTemplatePointSize(LONG logFontHeight);
