#pragma once
// AlertDlg: the programs' message box, built in memory (no dialog resource)
// and laid out from the measured extents of its texts. AlertDlg::Show builds
// one on the stack, runs it modally on the calling thread (worker threads
// included) and returns:
//   0, 1, 2  button 1, 2 or 3 pressed (1 also for Escape, the close box, Alt+F4)
//   2        the hook's beforeShow refused the display (nothing shown)
//   3        the auto-close time ran out
//   -1       the dialog could not be built
// Callers describe the box with AlertOptions (named fields whose defaults are
// what the programs' alerts use) and call Show(owner, options); the
// sixteen-argument Show stays for code written against the positional form.
// It is shown in quiet mode too, so other threads and processes can end it
// like a user would: WM_COMMAND with a button id (103 to 105) or IDCANCEL,
// or WM_CLOSE. Records passed by pointer are the caller's and must outlive
// the call; the box writes the check state and the edit's text into them.

#include "platform/platform.h"

#include <cstdint>
#include <string>

#include "Kestro/Q5Foundation/Q5String.h"
#include "Kestro/vq7/ui/DialogHelper.h"
#include "setup/dialogs/DynDialogEx.h"

// Optional check box under the buttons; every click stores its state back.
struct AlertCheckBox {
  std::wstring text;
  bool checked = false;
};

// A button that stays disabled for some seconds, counting them in its label.
struct AlertDelayedButton {
  int button = 0;  // 0, 1 or 2; any other value means 0
  int seconds = 0;
  bool lock = false;  // no Enter, Escape or close box until the delay has passed
};

// Optional one-line edit field above the buttons.
struct AlertEditBox {
  DWORD style = 0;      // added to the edit's style
  DWORD exStyle = 0;    // added to its extended style
  DWORD textLimit = 0;  // 0 = none
  BYTE built = 0;       // set to 0 when the box builds the edit
  std::wstring initialText;
  std::wstring resultText;  // the edit's text when the box is destroyed
};

class AlertDlg;
struct AlertOptions;

class AlertHook {
 public:
  virtual ~AlertHook() = default;
  // false cancels the display; Show then returns 2.
  virtual bool beforeShow(AlertDlg& box) = 0;
  virtual void afterShow(AlertDlg& box) = 0;
};

class AlertDlg : public CDynDialogEx {
  DECLARE_DYNAMIC(AlertDlg)
 public:
  enum IconKind : int {
    kIconInformation = 0,
    kIconQuestion = 1,
    kIconWarning = 2,
    kIconError = 3,
    kIconShield = 4,
    kIconApplication = 5,
    kIconWindowsLogo = 6,
  };
  enum ItemId : int {
    kHeadingId = 100,
    kBodyId = 101,
    kIconId = 102,
    kButton1Id = 103,
    kButton2Id = 104,
    kButton3Id = 105,
    kCheckBoxId = 106,
    kEditId = 107,
  };
  enum Result : int { kResultButton1 = 0, kResultButton2 = 1, kResultButton3 = 2, kResultTimeout = 3 };
  static constexpr UINT kAutoCloseTimer = 100;
  static constexpr UINT kDelayTimer = 101;
  static constexpr UINT kDragMessage = WM_USER + 100;
  static constexpr COLORREF kSeparatorColour = 0x767676;

  static int Show(CWnd* owner, const AlertOptions& options);
  // The positional form: fills AlertOptions in argument order and shows it.
  static int Show(AlertHook* hook, CWnd* owner, const Kestro::Q5String& caption, const Kestro::Q5String& heading,
                  const Kestro::Q5String& body, int iconKind, const Kestro::Q5String& button1,
                  const Kestro::Q5String& button2, const Kestro::Q5String& button3, int defaultButton, int autoCloseMs,
                  AlertCheckBox* checkBox, bool topmost, AlertDelayedButton* delayedButton, bool noCancel,
                  AlertEditBox* editBox);

  AlertDlg(CWnd* owner, const Kestro::Q5String& caption, const Kestro::Q5String& heading, const Kestro::Q5String& body,
           int iconKind, const Kestro::Q5String& button1, const Kestro::Q5String& button2,
           const Kestro::Q5String& button3, int defaultButton, uint32_t autoCloseMs, bool noCancel);
  ~AlertDlg() override;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;

  // The system icon id (IDI_...) shown for an icon kind.
  static int SystemIconId(int iconKind);

  const Kestro::Q5String& Caption() const { return m_caption; }
  const Kestro::Q5String& Heading() const { return m_heading; }
  const Kestro::Q5String& Body() const { return m_body; }
  bool IsLocked() const { return m_bLock; }

 protected:
  int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  void OnDestroy();
  BOOL OnEraseBkgnd(CDC* pDC);
  void OnTimer(UINT_PTR nIDEvent);
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnSysCommand(UINT nID, LPARAM lParam);
  LRESULT OnDragFromClient(WPARAM wParam, LPARAM lParam);
  void OnButton1();
  void OnButton2();
  void OnButton3();
  void OnCheckBox();

  DECLARE_MESSAGE_MAP()

 private:
  friend class AlertDlgTestAccess;
  // What the builder could not do, told in a box of its own: caption
  // "Notice", the failure as heading, error icon, "OK".
  static void ReportBuilderFailure(const wchar_t* what);
  void LayOut();
  void SetLock(bool on);
  const Kestro::Q5String& ButtonText(int index) const { return m_buttonTexts[index]; }

  HWND m_hOwner = nullptr;
  bool m_bTopmost = false;
  AlertCheckBox* m_pCheckBox = nullptr;
  AlertEditBox* m_pEditBox = nullptr;
  Kestro::Q5String m_caption;
  Kestro::Q5String m_heading;
  Kestro::Q5String m_body;
  int m_nIconKind = kIconInformation;
  Kestro::Q5String m_buttonTexts[3];
  int m_nDefaultButton = 0;
  uint32_t m_nAutoCloseMs = 0;
  int m_nDelayedButtonId = -1;
  int m_nDelaySeconds = 0;
  int m_nElapsedSeconds = 0;
  bool m_bLock = false;
  std::wstring m_strDelayedLabel;
  bool m_bNoCancel = false;
  CFont m_headingFont;
  CFont m_bodyFont;
  CFont m_buttonFont;
  CFont m_dialogFont;
  Kestro::vq7::win32::dialog_helper m_helper;
  COLORREF m_separatorColour = kSeparatorColour;
};

// One alert, by name. The defaults are those of every alert in the programs:
// topmost, cancellable, no hook, no auto-close and no extra controls, so a
// caller names only its texts, icon and default button:
//   AlertDlg::Show(this, {.caption = name, .heading = heading, .icon = AlertDlg::kIconError,
//                         .button1 = currentText(TextId::Ok)});
// The records passed by pointer stay the caller's (see above).
struct AlertOptions {
  Kestro::Q5String caption;
  Kestro::Q5String heading;
  Kestro::Q5String body;  // empty: no body line
  int icon = AlertDlg::kIconInformation;
  Kestro::Q5String button1;  // always shown
  Kestro::Q5String button2;  // empty: no button 2
  Kestro::Q5String button3;  // empty: no button 3
  int defaultButton = 0;     // 0, 1 or 2; any other value: no default button
  int autoCloseMs = 0;       // 0: never closes by itself
  bool topmost = true;
  bool noCancel = false;  // Escape and the close box do nothing
  AlertHook* hook = nullptr;
  AlertCheckBox* checkBox = nullptr;
  AlertDelayedButton* delayedButton = nullptr;
  AlertEditBox* editBox = nullptr;
};
