/*
 * Builds a message box in memory, runs it modally and returns what ended it. The constructor and
 * Show queue the controls as template items, because the window exists only once DoModal creates
 * it. OnInitDialog then calls LayOut, which measures the texts, has alert_layout::Compute turn
 * them into rectangles, places the controls and starts the timers. The button handlers, OnCancel
 * and the auto-close timer end the box through EndDialog, while m_bLock holds back Enter, Escape
 * and the close command until the delay has passed.
 */
#include "setup/dialogs/AlertDlg.h"

using Kestro::Q5String;

#include <cwchar>

#include "Kestro/product/Language.h"
#include "Kestro/product/TextIds.h"
#include "Kestro/vq7/ui/IconCache.h"
#include "Kestro/vq7/ui/LogFont.h"
#include "Kestro/vq7/ui/UiFontSet.h"
#include "setup/dialogs/AlertLayout.h"

IMPLEMENT_DYNAMIC(AlertDlg, CDynDialogEx)

BEGIN_MESSAGE_MAP(AlertDlg, CDynDialogEx)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_WM_SYSCOMMAND()
  ON_COMMAND(AlertDlg::kButton1Id, &AlertDlg::OnButton1)
  ON_COMMAND(AlertDlg::kButton2Id, &AlertDlg::OnButton2)
  ON_COMMAND(AlertDlg::kButton3Id, &AlertDlg::OnButton3)
  ON_COMMAND(AlertDlg::kCheckBoxId, &AlertDlg::OnCheckBox)
  ON_MESSAGE(AlertDlg::kDragMessage, &AlertDlg::OnDragFromClient)
END_MESSAGE_MAP()

namespace {

using Kestro::vq7::win32::logfont;

// SS_NOPREFIX shows an ampersand as typed, and DT_NOPREFIX in extentIn measures it the same way,
// so a static fits its text.
constexpr DWORD kTextStyle = WS_CHILD | WS_VISIBLE | SS_NOPREFIX;                                  // 0x50000080
constexpr DWORD kIconStyle = WS_CHILD | WS_VISIBLE | SS_ICON;                                      // 0x50000003
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;                                 // 0x50010000
constexpr DWORD kCheckBoxStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX;  // 0x50030003
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;                  // 0x50010080
constexpr DWORD kEditExStyle = WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY;                            // 0x204

// A window's device context for the duration of a measurement.
class ScopedWindowDC {
 public:
  explicit ScopedWindowDC(HWND window) : window_(window), dc_(::GetDC(window)) {}
  ~ScopedWindowDC() {
    if (dc_ != nullptr) ::ReleaseDC(window_, dc_);
  }
  ScopedWindowDC(const ScopedWindowDC&) = delete;
  ScopedWindowDC& operator=(const ScopedWindowDC&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

class ScopedSelectFont {
 public:
  ScopedSelectFont(HDC dc, HFONT font) : dc_(dc), old_(::SelectObject(dc, font)) {}
  ~ScopedSelectFont() { ::SelectObject(dc_, old_); }
  ScopedSelectFont(const ScopedSelectFont&) = delete;
  ScopedSelectFont& operator=(const ScopedSelectFont&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// Measures in the window's device context with the font selected, with
// right-to-left reading while right-to-left is on.
alert_layout::DrawExtent extentIn(HWND window, HFONT font) {
  // Captures both handles by value, so the window and font must stay valid for as long as the
  // function is called; LayOut uses it up within one call.
  return [window, font](const std::wstring& text, int wrapWidth) -> SIZE {
    ScopedWindowDC dc(window);
    if (dc.get() == nullptr) return SIZE{0, 0};
    // Declared after the DC so that it is destroyed first: the old font is back before the DC is
    // released.
    ScopedSelectFont select(dc.get(), font);
    RECT rect{0, 0, wrapWidth, 0};
    UINT flags = DT_CALCRECT | DT_NOPREFIX | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
    flags |= Kestro::RightToLeft::instance().drawTextFlags();
    ::DrawTextW(dc.get(), text.c_str(), -1, &rect, flags);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
  };
}

// The font set's face, or the face it stands for when the machine lacks it
// and it has no fallback: an empty face would give the system's font.
const wchar_t* faceOr(const Kestro::vq7::tstring& face, const wchar_t* name) {
  return face.c_str()[0] != L'\0' ? face.c_str() : name;
}

void makeFont(CFont& font, const wchar_t* face, int points, LONG weight, BYTE quality) {
  logfont lf;
  lf.set(face, points, logfont::points);
  lf.set_weight(weight);
  lf.set_quality(quality);
  font.CreateFontIndirect(lf.get());
}

// LayOut places the heading, body and buttons later, but gives the icon only a size, so the icon's
// position comes from here.
const RECT kItemRect{10, 10, 42, 42};
const RECT kEmptyRect{0, 0, 0, 0};

}  // namespace

int AlertDlg::SystemIconId(int iconKind) {
  switch (iconKind) {
    case kIconQuestion:
      return 32514;
    case kIconWarning:
      return 32515;
    case kIconError:
      return 32513;
    case kIconShield:
      return 32518;
    case kIconApplication:
      return 32512;
    case kIconWindowsLogo:
      return 32517;
    // Also serves kIconInformation, which has no case of its own; an unknown kind gets the same
    // icon.
    default:
      return 32516;
  }
}

// Queues the heading, body, icon and buttons. The owner is kept as a window handle, not a pointer,
// so that LayOut can test it with IsWindow before centring on it.
AlertDlg::AlertDlg(CWnd* owner, const Q5String& caption, const Q5String& heading, const Q5String& body, int iconKind,
                   const Q5String& button1, const Q5String& button2, const Q5String& button3, int defaultButton,
                   uint32_t autoCloseMs, bool noCancel)
    : CDynDialogEx(owner, &AlertDlg::ReportBuilderFailure),
      m_hOwner(owner != nullptr ? owner->GetSafeHwnd() : nullptr),
      m_caption(caption),
      m_heading(heading),
      m_body(body),
      m_nIconKind(iconKind),
      m_buttonTexts{button1, button2, button3},
      m_nDefaultButton(defaultButton),
      m_nAutoCloseMs(autoCloseMs),
      m_bNoCancel(noCancel) {
  const Kestro::UiFontSet& faces = Kestro::UiFontSet::instance();
  const wchar_t* face = faceOr(faces.dialogFace, L"MS Shell Dlg");
  const wchar_t* face2 = faceOr(faces.dialogFace2, L"MS Shell Dlg 2");
  // The fonts are members because controls go on using a font handle after it is set; they must
  // live until the window is gone.
  makeFont(m_dialogFont, face2, 8, FW_NORMAL, CLEARTYPE_QUALITY);
  makeFont(m_headingFont, face2, 9, FW_SEMIBOLD, CLEARTYPE_NATURAL_QUALITY);
  makeFont(m_bodyFont, face, 8, FW_NORMAL, CLEARTYPE_NATURAL_QUALITY);
  makeFont(m_buttonFont, face2, 8, FW_NORMAL, CLEARTYPE_QUALITY);

  SetWindowTitle(m_caption.data());
  SetDlgFont(&m_dialogFont);
  SetUseSystemButtons(false);
  GetTemplateHeader().style |= DS_SETFOREGROUND;

  AddItem(L"STATIC", m_heading.data(), kTextStyle, 0, &kItemRect, nullptr, kHeadingId);
  AddItem(L"STATIC", m_body.data(), kTextStyle, 0, &kItemRect, nullptr, kBodyId);
  AddItem(L"STATIC", L"", kIconStyle, 0, &kItemRect, nullptr, kIconId);
  AddItem(L"BUTTON", button1.data(), kButtonStyle, 0, &kItemRect, nullptr, kButton1Id);
  // A missing button 2 or 3 gets no item at all, so LayOut asks has_item before placing one.
  // Button 1 is added whatever its label.
  if (!button2.isEmpty()) AddItem(L"BUTTON", button2.data(), kButtonStyle, 0, &kItemRect, nullptr, kButton2Id);
  if (!button3.isEmpty()) AddItem(L"BUTTON", button3.data(), kButtonStyle, 0, &kItemRect, nullptr, kButton3Id);
}

AlertDlg::~AlertDlg() = default;

int AlertDlg::Show(AlertHook* hook, CWnd* owner, const Q5String& caption, const Q5String& heading, const Q5String& body,
                   int iconKind, const Q5String& button1, const Q5String& button2, const Q5String& button3,
                   int defaultButton, int autoCloseMs, AlertCheckBox* checkBox, bool topmost,
                   AlertDelayedButton* delayedButton, bool noCancel, AlertEditBox* editBox) {
  AlertOptions options;
  options.caption = caption;
  options.heading = heading;
  options.body = body;
  options.icon = iconKind;
  options.button1 = button1;
  options.button2 = button2;
  options.button3 = button3;
  options.defaultButton = defaultButton;
  options.autoCloseMs = autoCloseMs;
  options.topmost = topmost;
  options.noCancel = noCancel;
  options.hook = hook;
  options.checkBox = checkBox;
  options.delayedButton = delayedButton;
  options.editBox = editBox;
  return Show(owner, options);
}

// The delayed button, check box and edit are set up first, because the hook is handed the finished
// box and DoModal creates the window from the items queued so far.
int AlertDlg::Show(CWnd* owner, const AlertOptions& options) {
  // A negative auto-close time becomes 0, which means no timer; cast directly, -1 would turn into
  // 4294967295 ms.
  AlertDlg box(owner, options.caption, options.heading, options.body, options.icon, options.button1, options.button2,
               options.button3, options.defaultButton,
               static_cast<uint32_t>(options.autoCloseMs > 0 ? options.autoCloseMs : 0), options.noCancel);
  box.m_bTopmost = options.topmost;
  if (AlertDelayedButton* delayedButton = options.delayedButton; delayedButton != nullptr) {
    int index = delayedButton->button;
    if (index < 0 || index > 2) index = 0;
    // The button ids are consecutive: index 2 gives 103 + 2 = 105, which is kButton3Id.
    box.m_nDelayedButtonId = kButton1Id + index;
    // The plain label is kept because OnTimer overwrites the button's text with the count and has
    // to restore it.
    box.m_strDelayedLabel = box.ButtonText(index).str();
    box.m_nDelaySeconds = delayedButton->seconds;
    box.m_bLock = delayedButton->lock;
  }
  if (AlertCheckBox* checkBox = options.checkBox; checkBox != nullptr) {
    box.m_pCheckBox = checkBox;
    box.AddItem(L"BUTTON", checkBox->text.c_str(), kCheckBoxStyle, 0, &kEmptyRect, nullptr, kCheckBoxId);
  }
  if (AlertEditBox* editBox = options.editBox; editBox != nullptr) {
    box.m_pEditBox = editBox;
    editBox->built = 0;
    box.AddItem(L"EDIT", L"", editBox->style | kEditStyle, editBox->exStyle | kEditExStyle, &kEmptyRect, nullptr,
                kEditId);
  }
  if (options.hook != nullptr) {
    // A refusal returns the same value as button 3, so the result alone does not tell the two
    // apart.
    if (!options.hook->beforeShow(box)) return kResultButton3;
    const int result = static_cast<int>(box.DoModal());
    // DoModal has destroyed the window by now: the hook can still read the box's texts, but not
    // its controls.
    options.hook->afterShow(box);
    return result;
  }
  return static_cast<int>(box.DoModal());
}

// The constructor hands this to the base class as its failure callback. It is static and shows a
// separate box without an owner, so it needs nothing from the box that failed.
void AlertDlg::ReportBuilderFailure(const wchar_t* what) {
  Show(nullptr, {.caption = Kestro::currentText(Kestro::TextId::Notice),
                 .heading = what,
                 .icon = kIconError,
                 .button1 = Kestro::currentText(Kestro::TextId::Ok),
                 .defaultButton = 1});
}

int AlertDlg::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
  m_helper.attach(m_hWnd, false);
  const int result = CDynDialogEx::OnCreate(lpCreateStruct);
  if (m_pEditBox != nullptr) m_pEditBox->built = 0;
  return result;
}

void AlertDlg::OnDestroy() {
  // WM_DESTROY reaches a dialog before its children are destroyed, so the edit can still be read
  // here. This must also happen before the helper is detached.
  if (m_pEditBox != nullptr) m_pEditBox->resultText = m_helper.item_text(kEditId).c_str();
  m_helper.detach();
  CDynDialogEx::OnDestroy();
}

void AlertDlg::DoDataExchange(CDataExchange* pDX) { CDynDialogEx::DoDataExchange(pDX); }

BOOL AlertDlg::PreTranslateMessage(MSG* pMsg) {
  // TRUE swallows the key before the dialog manager can turn Enter into the default button or
  // Escape into IDCANCEL.
  if (m_bLock && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) return TRUE;
  return CDynDialogEx::PreTranslateMessage(pMsg);
}

BOOL AlertDlg::OnInitDialog() {
  CDynDialogEx::OnInitDialog();
  LayOut();
  // FALSE keeps the focus that LayOut has set; TRUE would let the dialog manager set it to a
  // control of its own choice.
  return FALSE;
}

// The order matters: the check box is fitted before Compute, the window is resized before it is
// centred, and the focus is settled last.
void AlertDlg::LayOut() {
  if (HICON icon = Kestro::vq7::win32::system_icon(SystemIconId(m_nIconKind), 32); icon != nullptr)
    m_helper.send_item_message(kIconId, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
  m_helper.resize_item(kIconId, 32, 32, true);

  for (int id = kButton1Id; id <= kButton3Id; ++id) m_helper.set_item_font(id, m_buttonFont, true);
  m_helper.set_item_font(kHeadingId, m_headingFont, true);
  m_helper.set_item_font(kBodyId, m_bodyFont, true);

  alert_layout::Input in;
  in.heading = m_heading.str();
  in.body = m_body.str();
  for (int i = 0; i < 3; ++i) {
    in.buttons[i] = m_buttonTexts[i].str();
    // The button is sized for its label with the count, so that the text still fits while OnTimer
    // counts. A label Install with 5 seconds is measured as Install (5).
    if (m_nDelayedButtonId == kButton1Id + i && !in.buttons[i].empty())
      in.buttons[i] += L" (" + std::to_wstring(m_nDelaySeconds) + L")";
  }
  in.headingExtent = extentIn(m_hWnd, m_headingFont);
  in.bodyExtent = extentIn(m_hWnd, m_bodyFont);
  in.buttonExtent = extentIn(m_hWnd, m_buttonFont);
  if (m_pCheckBox != nullptr && m_helper.has_item(kCheckBoxId)) {
    in.hasCheckBox = true;
    in.checkBoxText = m_pCheckBox->text;
    // The check box is given none of the member fonts here, so it is asked for the font it really
    // uses.
    auto font = reinterpret_cast<HFONT>(m_helper.send_item_message(kCheckBoxId, WM_GETFONT, 0, 0));
    in.checkBoxExtent = extentIn(m_hWnd, font);
    // Compute needs the fitted height to make the client area tall enough.
    m_helper.fit_item_to_text_default(kCheckBoxId, 0);
    in.checkBoxHeight = m_helper.item_size(kCheckBoxId).cy;
  }
  in.hasEdit = m_pEditBox != nullptr && m_helper.has_item(kEditId);
  const alert_layout::Result r = alert_layout::Compute(in);

  if (r.bodyHidden) m_helper.show_item(kBodyId, false);
  // Compute gives a client size, and AdjustWindowRectEx grows it by the frame and caption. Left
  // and top can turn negative, so the window size is taken from the differences.
  RECT frame{0, 0, r.client.cx, r.client.cy};
  ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);

  auto place = [this](int id, const RECT& rect) { m_helper.set_item_rect(id, rect, SWP_NOACTIVATE); };
  if (in.hasEdit) place(kEditId, r.editRect);
  for (int i = 0; i < 3; ++i) {
    if (m_helper.has_item(kButton1Id + i)) place(kButton1Id + i, r.buttonRects[i]);
  }
  place(kHeadingId, r.headingRect);
  place(kBodyId, r.bodyRect);
  if (in.hasCheckBox) {
    m_helper.move_item(kCheckBoxId, r.checkBoxPos, true);
    m_helper.check_item(kCheckBoxId, m_pCheckBox->checked);
  }

  // Stays 0, meaning no default button, when the chosen button does not exist or the number is out
  // of range.
  int defaultId = 0;
  if (m_nDefaultButton == 0) defaultId = kButton1Id;
  if (m_nDefaultButton == 1 && !m_buttonTexts[1].isEmpty()) defaultId = kButton2Id;
  if (m_nDefaultButton == 2 && !m_buttonTexts[2].isEmpty()) defaultId = kButton3Id;
  if (defaultId != 0) {
    // BM_SETSTYLE only changes how the button looks; DM_SETDEFID is what makes Enter press it
    // while the edit has the focus.
    m_helper.send_item_message(defaultId, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    m_helper.focus_item(defaultId);
    SendMessage(DM_SETDEFID, static_cast<WPARAM>(defaultId), 0);
  }

  if (m_bTopmost)
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOOWNERZORDER);
  // The owner may have been destroyed since the constructor stored its handle.
  if (m_hOwner != nullptr && ::IsWindow(m_hOwner))
    CenterWindow(CWnd::FromHandle(m_hOwner));
  else
    CenterWindow();

  if (m_nAutoCloseMs > 0) SetTimer(kAutoCloseTimer, m_nAutoCloseMs);
  if (m_nDelayedButtonId != -1 && m_nDelaySeconds > 0) {
    m_helper.enable_item(m_nDelayedButtonId, false);
    SetTimer(kDelayTimer, 1000);
  }
  // Show has already set m_bLock; this call is for the window style, which can be changed only now
  // that the window exists.
  if (m_bLock) SetLock(true);

  if (in.hasEdit) {
    if (m_pEditBox->textLimit != 0) m_helper.limit_item_text(kEditId, m_pEditBox->textLimit);
    if (!m_pEditBox->initialText.empty()) {
      m_helper.set_item_text(kEditId, m_pEditBox->initialText);
      m_helper.select_item_text(kEditId, true);
    }
    // Comes last so that the edit takes the focus from the default button.
    m_helper.focus_item(kEditId);
  }
}

void AlertDlg::SetLock(bool on) {
  m_bLock = on;
  // Without the system menu there is no close box to press while locked.
  ModifyStyle(on ? WS_SYSMENU : 0, on ? 0 : WS_SYSMENU, SWP_FRAMECHANGED);
}

// Escape and the close box count as button 2, even in a box that has only one button.
void AlertDlg::OnCancel() {
  if (m_bNoCancel) return;
  EndDialog(kResultButton2);
}

void AlertDlg::OnButton1() { EndDialog(kResultButton1); }
void AlertDlg::OnButton2() { EndDialog(kResultButton2); }
void AlertDlg::OnButton3() { EndDialog(kResultButton3); }

void AlertDlg::OnCheckBox() {
  // BS_AUTOCHECKBOX flips the mark before the click is reported, so the state read here is the new
  // one.
  if (m_pCheckBox != nullptr) m_pCheckBox->checked = m_helper.is_item_checked(kCheckBoxId);
}

void AlertDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kAutoCloseTimer) {
    // A window timer repeats until it is killed, so it is stopped before the box ends.
    KillTimer(kAutoCloseTimer);
    EndDialog(kResultTimeout);
    return;
  }
  if (nIDEvent != kDelayTimer) {
    CDynDialogEx::OnTimer(nIDEvent);
    return;
  }
  // With a delay of 3 seconds, ticks 1 to 3 show (1), (2) and (3); tick 4 restores the plain
  // label, enables the button and lifts the lock.
  ++m_nElapsedSeconds;
  if (m_nElapsedSeconds <= m_nDelaySeconds) {
    m_helper.set_item_text_format(m_nDelayedButtonId, L"%s (%d)", m_strDelayedLabel.c_str(), m_nElapsedSeconds);
    return;
  }
  m_helper.set_item_text(m_nDelayedButtonId, m_strDelayedLabel);
  m_helper.enable_item(m_nDelayedButtonId, true);
  KillTimer(kDelayTimer);
  if (m_bLock) SetLock(false);
}

void AlertDlg::OnLButtonDown(UINT nFlags, CPoint point) {
  CDynDialogEx::OnLButtonDown(nFlags, point);
  // Posted rather than sent, so that this click is fully handled before the move starts.
  PostMessage(kDragMessage, 0, MAKELPARAM(point.x, point.y));
}

LRESULT AlertDlg::OnDragFromClient(WPARAM, LPARAM lParam) {
  // Lets the user drag the box from any point of it, not just the caption.
  SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, lParam);
  return 0;
}

void AlertDlg::OnSysCommand(UINT nID, LPARAM lParam) {
  // The system uses the low four bits of nID itself, so they are masked off before comparing.
  // Alt+F4 arrives as SC_CLOSE too.
  if (m_bLock && (nID & 0xFFF0) == SC_CLOSE) return;
  CDynDialogEx::OnSysCommand(nID, lParam);
}

BOOL AlertDlg::OnEraseBkgnd(CDC* pDC) {
  // The background is erased first, or it would cover the line.
  const BOOL erased = CDynDialogEx::OnEraseBkgnd(pDC);
  if (m_helper.has_item(kCheckBoxId)) {
    const RECT client = m_helper.client_rect();
    const RECT box = m_helper.item_rect(kCheckBoxId);
    // Two pixels high, in the middle of the 22 pixels that Compute leaves above the check box:
    // with the buttons ending at 87 the check box starts at 109 and the line fills 97 to 99.
    RECT line{10, box.top - 12, client.right - 10, box.top - 10};
    CBrush brush;
    if (brush.CreateSolidBrush(m_separatorColour)) ::FillRect(pDC->GetSafeHdc(), &line, brush);
  }
  return erased;
}
