/*
 * These are the two visible pages of the uninstall, a progress page around the removal worker and
 * a closing page, together with the look they share. The progress page starts its worker once its
 * controls are ready; the worker's callbacks come back as posted messages that move the bar and
 * finally close the page. Each page owns its own look object, which keeps the fonts, brush and
 * icon alive while the page's controls use them.
 */
#include "uninstall/UninstallPages.h"

#include <commctrl.h>

#include "Kestro/product/OemProduct.h"
#include "Kestro/product/TextIds.h"
#include "resources/resource.h"
#include "setup/dialogs/TextFormat.h"
#include "uninstall/ServiceStopper.h"
#include "uninstall/UninstallOptions.h"

namespace Kestro {

UninstallPageLook::UninstallPageLook() {
  // For other products the brush stays empty, and the empty handle is what apply and ctlColor test
  // to leave the lines in their normal style.
  if (currentProduct.productId == 43) productBrush_.CreateSolidBrush(kProduct43LineColour);
}

UninstallPageLook::~UninstallPageLook() {
  // The icon was loaded without LR_SHARED, so this object owns it and has to destroy it.
  if (smallIcon_ != nullptr) ::DestroyIcon(smallIcon_);
}

// Dresses a page whose controls are already attached, and returns the product's display name so
// that the caller can use it in its own texts.
std::wstring UninstallPageLook::apply(CDialog& page, plox::Y3LogoStatic& logo, CStatic& heading,
                                      const std::wstring& headingText) {
  logo.Invalidate();
  logo.SetBitmap(IDB_UNINSTALL_BANNER);
  if (productBrush_.GetSafeHandle() != nullptr) {
    // Plain statics, so that WM_CTLCOLOR paints them in the product's colour.
    for (int id : {IDC_UNINSTALL_LINE_BOTTOM, IDC_UNINSTALL_LINE_TOP}) {
      if (HWND line = ::GetDlgItem(page.m_hWnd, id)) CWnd::ModifyStyle(line, SS_GRAYRECT, 0, 0);
    }
  }
  if (smallIcon_ == nullptr) {
    smallIcon_ = static_cast<HICON>(
        ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, 16, 16, LR_COLOR));
  }
  page.SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));

  const std::wstring name =
      OemProduct::displayName(currentProduct.productId, currentProduct.programKind, currentProduct.flags);
  page.SetWindowText(name.c_str());

  // Starts from zeros, so a dialog without a font of its own still gives a usable description in
  // which Windows picks the face.
  LOGFONTW font{};
  if (HFONT dialogFont = reinterpret_cast<HFONT>(page.SendMessage(WM_GETFONT))) {
    ::GetObjectW(dialogFont, sizeof font, &font);
  }
  // A positive height means the cell height of the font, internal leading included; a negative one
  // would mean the character height.
  font.lfHeight = 20;
  font.lfWeight = FW_BOLD;
  font.lfQuality = CLEARTYPE_NATURAL_QUALITY;
  headingFont_.CreateFontIndirect(&font);

  heading.SetWindowText(headingText.c_str());
  // The control keeps only the handle, so headingFont_ must live as long as the heading does.
  heading.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(headingFont_)), TRUE);
  // The heading gets a margin of 10 pixels on both sides: a client 500 wide gives a heading 480
  // wide that starts at 10.
  RECT client;
  page.GetClientRect(&client);
  ::MoveWindow(heading.m_hWnd, 10, 10, client.right - client.left - 20, 40, TRUE);
  return name;
}

// Starts from the base class's brush and replaces it for the heading and, if the product has a
// colour, for the two lines. The returned brush is a stock object or still belongs to this object,
// so the caller must not delete it. A null control simply gets the base brush.
HBRUSH UninstallPageLook::ctlColor(HBRUSH base, CDC* dc, CWnd* control, const CStatic& heading) const {
  HBRUSH result = base;
  if (control != nullptr && control->m_hWnd == heading.m_hWnd) {
    result = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    ::SetBkMode(dc->m_hDC, TRANSPARENT);
    // The heading lies on the dark banner in every skin, and no skin colour
    // is meant for text on it: white whether a skin is loaded or not.
    ::SetTextColor(dc->m_hDC, RGB(255, 255, 255));
  }
  if (productBrush_.GetSafeHandle() != nullptr && control != nullptr) {
    const int id = ::GetDlgCtrlID(control->m_hWnd);
    if (id == IDC_UNINSTALL_LINE_BOTTOM || id == IDC_UNINSTALL_LINE_TOP) return static_cast<HBRUSH>(productBrush_);
  }
  return result;
}

// ---- progress page ----------------------------------------------------------

BEGIN_MESSAGE_MAP(UninstallProgramDlg, CDialog)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_WINDOWPOSCHANGING()
  ON_WM_SHOWWINDOW()
  ON_WM_CTLCOLOR()
  ON_WM_SETCURSOR()
  ON_MESSAGE(kUninstallProgressMessage, &UninstallProgramDlg::OnProgress)
  ON_MESSAGE(kUninstallFinishedMessage, &UninstallProgramDlg::OnFinished)
END_MESSAGE_MAP()

UninstallProgramDlg::UninstallProgramDlg(CWnd* parent) : CDialog(IDD_UNINSTALL_PROGRESS, parent) {}

UninstallProgramDlg::~UninstallProgramDlg() {
  // Normally joined in OnDestroy; a page that never got a window still
  // must not leave a running thread behind.
  worker_.stop();
  worker_.wait();
}

void UninstallProgramDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_UNINSTALL_BANNER, logo_);
  DDX_Control(pDX, IDC_UNINSTALL_HEADING, heading_);
  DDX_Control(pDX, IDC_UNINSTALL_STATUS, status_);
}

int UninstallProgramDlg::OnCreate(LPCREATESTRUCTW create) {
  // Attached before the base class runs and detached in OnDestroy, so the helper can pass calls on
  // for as long as the window exists.
  dialogHelper_.attach(m_hWnd, true);
  return CDialog::OnCreate(create) == -1 ? -1 : 0;
}

BOOL UninstallProgramDlg::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches logo_, heading_ and status_; they can't be
  // used before it.
  CDialog::OnInitDialog();
  fontLayout_.apply(AfxGetResourceHandle(), m_hWnd, m_lpszTemplateName, 96.0);
  const std::wstring name =
      OemProduct::displayName(currentProduct.productId, currentProduct.programKind, currentProduct.flags);
  look_.apply(*this, logo_, heading_, formatText(currentText(TextId::RemovingProduct), name.c_str()));
  status_.SetWindowText(currentText(TextId::PleaseWait));
  ::SetDlgItemTextW(m_hWnd, IDC_UNINSTALL_MESSAGE, formatText(currentText(TextId::BeingRemoved), name.c_str()).c_str());
  ::SendDlgItemMessageW(m_hWnd, IDC_UNINSTALL_BAR, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  ::SetDlgItemTextW(m_hWnd, IDC_UNINSTALL_BACK, currentText(TextId::Back));
  ::SetDlgItemTextW(m_hWnd, IDOK, currentText(TextId::Next));
  ::SetDlgItemTextW(m_hWnd, IDCANCEL, currentText(TextId::Cancel));
  // Started last, since the first progress message may arrive at once and needs the bar with its
  // range of 0 to 100.
  worker_.start(this);
  return TRUE;
}

BOOL UninstallProgramDlg::PreTranslateMessage(MSG* pMsg) {
  // The page has no way out but the worker's end: no key does anything.
  if (pMsg->message == WM_KEYDOWN) return TRUE;
  // Goes past CDialog to CWnd, so the dialog keyboard handling that CDialog would add doesn't see
  // the remaining messages either.
  return CWnd::PreTranslateMessage(pMsg);
}

void UninstallProgramDlg::onUninstallProgramProgress(int percent) {
  ::PostMessageW(m_hWnd, kUninstallProgressMessage, static_cast<WPARAM>(percent), 0);
}

void UninstallProgramDlg::onUninstallProgramBegin() {
  // The same quiet test stands before both EndWaitCursor calls, so a quiet run neither begins nor
  // ends a wait cursor.
  if (uninstallSettings().options.quiet) return;
  // Runs the call through the dialog helper instead of in the worker's callback, because a cursor
  // set with SetCursor belongs to the thread that handles the window's input.
  dialogHelper_.post([] {
    if (CWinApp* app = AfxGetApp()) app->BeginWaitCursor();
  });
}

// Posted like the progress, so positions that the same thread posted earlier are handled before
// the page closes.
void UninstallProgramDlg::onUninstallProgramEnd() { ::PostMessageW(m_hWnd, kUninstallFinishedMessage, 0, 0); }

void UninstallProgramDlg::OnDestroy() {
  CDialog::OnDestroy();
  if (!uninstallSettings().options.quiet) {
    // After a normal end OnFinished has already done this, and DoWaitCursor absorbs the second
    // call. It counts when the window goes away without a finished message.
    if (CWinApp* app = AfxGetApp()) app->EndWaitCursor();
  }
  dialogHelper_.detach();
  fontLayout_.release();
  // The stop request comes before the wait, and the wait before the page's end, because the worker
  // calls back into this object.
  worker_.stop();
  worker_.wait();
}

void UninstallProgramDlg::OnWindowPosChanging(WINDOWPOS* position) {
  CDialog::OnWindowPosChanging(position);
  suppressShowInQuietMode(position);
}

void UninstallProgramDlg::OnShowWindow(BOOL show, UINT status) { CDialog::OnShowWindow(show, status); }

HBRUSH UninstallProgramDlg::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
  return look_.ctlColor(CDialog::OnCtlColor(dc, control, kind), dc, control, heading_);
}

BOOL UninstallProgramDlg::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  // TRUE ends the cursor handling here; otherwise the default handling would put the arrow back at
  // the next mouse move.
  if (uninstallSettings().waitCursorShown.load()) return TRUE;
  return CDialog::OnSetCursor(window, hitTest, message);
}

LRESULT UninstallProgramDlg::OnProgress(WPARAM percent, LPARAM) {
  ::SendDlgItemMessageW(m_hWnd, IDC_UNINSTALL_BAR, PBM_SETPOS, percent, 0);
  return 1;
}

LRESULT UninstallProgramDlg::OnFinished(WPARAM, LPARAM) {
  if (!uninstallSettings().options.quiet) {
    if (CWinApp* app = AfxGetApp()) app->EndWaitCursor();
  }
  // Closes the page as OK would, which lets DoModal return and the host go on with the firewall
  // rules.
  PostMessage(WM_COMMAND, IDOK, 0);
  return 1;
}

// ---- completion page ----------------------------------------------------------

BEGIN_MESSAGE_MAP(UninstallationCompleteDlg, CDialog)
  ON_WM_DESTROY()
  ON_WM_SYSCOMMAND()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

UninstallationCompleteDlg::UninstallationCompleteDlg(CWnd* parent) : CDialog(IDD_UNINSTALL_COMPLETE, parent) {}

UninstallationCompleteDlg::~UninstallationCompleteDlg() = default;

void UninstallationCompleteDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_UNINSTALL_BANNER, logo_);
  DDX_Control(pDX, IDC_UNINSTALL_HEADING, heading_);
  DDX_Control(pDX, IDC_UNINSTALL_CLOSE_HINT, closeHint_);
}

BOOL UninstallationCompleteDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  fontLayout_.apply(AfxGetResourceHandle(), m_hWnd, m_lpszTemplateName, 96.0);
  // The name comes back from the look and is reused for the text about the successful removal.
  const std::wstring name = look_.apply(*this, logo_, heading_, currentText(TextId::UninstallationComplete));
  closeHint_.SetWindowText(currentText(TextId::ClickCloseToExit));
  ::SetDlgItemTextW(m_hWnd, IDC_UNINSTALL_DONE,
                    formatText(currentText(TextId::RemovedSuccessfully), name.c_str()).c_str());
  ::SetDlgItemTextW(m_hWnd, IDC_UNINSTALL_BACK, currentText(TextId::Back));
  ::SetDlgItemTextW(m_hWnd, IDOK, currentText(TextId::Close));
  ::SetDlgItemTextW(m_hWnd, IDCANCEL, currentText(TextId::Cancel));
  return TRUE;
}

void UninstallationCompleteDlg::OnDestroy() {
  CDialog::OnDestroy();
  fontLayout_.release();
}

void UninstallationCompleteDlg::OnSysCommand(UINT command, LPARAM lParam) {
  if (command == SC_CLOSE) {
    // The close box gives the same result as the Close button. Left to the base class, it would
    // arrive as a cancel.
    EndDialog(IDOK);
    return;
  }
  CDialog::OnSysCommand(command, lParam);
}

HBRUSH UninstallationCompleteDlg::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
  return look_.ctlColor(CDialog::OnCtlColor(dc, control, kind), dc, control, heading_);
}

}  // namespace Kestro
