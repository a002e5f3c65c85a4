#pragma once
// The two pages of an interactive uninstall: UninstallProgramDlg, the
// progress page that owns and runs the removal worker, and
// UninstallationCompleteDlg, the last page. Both are modal children of the
// host dialog, look alike (dark banner with a white heading) and share the
// colouring of their heading and separator lines. UI thread only, except the
// listener operations, which the worker calls on its thread and which only
// post.

#include "platform/platform.h"

#include "Kestro/vq7/ui/DialogFontLayout.h"
#include "Kestro/vq7/ui/DialogHelper.h"
#include "Kestro/vq7/ui/LogoStatic.h"
#include "uninstall/UninstallProgram.h"

namespace Kestro {

// Posted by the worker's listener to the progress page.
constexpr UINT kUninstallProgressMessage = WM_USER + 0x64;
constexpr UINT kUninstallFinishedMessage = WM_USER + 0x65;

// Product 43 paints the separator lines in its own colour.
constexpr COLORREF kProduct43LineColour = RGB(75, 141, 168);

// What both pages do in common in OnInitDialog and WM_CTLCOLOR.
class UninstallPageLook {
 public:
  UninstallPageLook();
  // The page's window is gone by then (the icon is the page's small icon).
  ~UninstallPageLook();
  UninstallPageLook(const UninstallPageLook&) = delete;
  UninstallPageLook& operator=(const UninstallPageLook&) = delete;
  // Banner bitmap, separator styles, small icon, the window text (the
  // product's display name, returned) and the heading's font, place and text.
  std::wstring apply(CDialog& page, plox::Y3LogoStatic& logo, CStatic& heading, const std::wstring& headingText);
  HBRUSH ctlColor(HBRUSH base, CDC* dc, CWnd* control, const CStatic& heading) const;

 private:
  CFont headingFont_;
  CBrush productBrush_;
  HICON smallIcon_ = nullptr;
};

class UninstallProgramDlg : public CDialog, public UninstallProgramListener {
 public:
  explicit UninstallProgramDlg(CWnd* parent = nullptr);
  ~UninstallProgramDlg() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void DoDataExchange(CDataExchange* pDX) override;

  void onUninstallProgramProgress(int percent) override;
  void onUninstallProgramBegin() override;
  void onUninstallProgramEnd() override;

 protected:
  int OnCreate(LPCREATESTRUCTW create);
  void OnDestroy();
  void OnWindowPosChanging(WINDOWPOS* position);
  void OnShowWindow(BOOL show, UINT status);
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  LRESULT OnProgress(WPARAM percent, LPARAM);
  LRESULT OnFinished(WPARAM, LPARAM);

 private:
  vq7::win32::dialog_helper dialogHelper_;
  vq7::win32::dialog_font_layout fontLayout_;
  plox::Y3LogoStatic logo_;
  CStatic heading_;
  CStatic status_;
  UninstallPageLook look_;
  UninstallProgram worker_;

  DECLARE_MESSAGE_MAP()
};

class UninstallationCompleteDlg : public CDialog {
 public:
  explicit UninstallationCompleteDlg(CWnd* parent = nullptr);
  ~UninstallationCompleteDlg() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

 protected:
  void OnDestroy();
  void OnSysCommand(UINT command, LPARAM lParam);
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);

 private:
  vq7::win32::dialog_font_layout fontLayout_;
  plox::Y3LogoStatic logo_;
  CStatic heading_;
  CStatic closeHint_;
  UninstallPageLook look_;

  DECLARE_MESSAGE_MAP()
};

}  // namespace Kestro
