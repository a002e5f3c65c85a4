/*
 * Builds a dialog template in memory from items added one by one, runs the dialog from it and
 * frees the memory afterwards. Adding an item records it, moves the row cursor on and widens the
 * template's bounds; DoModal then settles font size, item list and byte size, writes the template
 * and starts a modal or modeless dialog. While the window is being created, OnCreate makes the
 * child windows of the items that are not in the template. Items and settings therefore have to be
 * in place before DoModal.
 */
#include "setup/dialogs/DynDialogEx.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "setup/dialogs/DynDialogTemplate.h"

IMPLEMENT_DYNAMIC(CDynDialogEx, CDialog)

BEGIN_MESSAGE_MAP(CDynDialogEx, CDialog)
  ON_WM_CREATE()
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

namespace {

constexpr LONG kDefaultItemHeight = 12;
constexpr LONG kRowStep = 12;

// The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the face name
// stays terminated.
LOGFONTW defaultLogFont() {
  LOGFONTW lf{};
  lf.lfHeight = -11;
  std::wcsncpy(lf.lfFaceName, CDynDialogEx::kTemplateFace, LF_FACESIZE - 1);
  return lf;
}

// Also fails for a window that answers WM_GETFONT with null because it draws in the system font;
// the caller then moves on to its next source.
bool logFontOfWindow(CWnd* wnd, LOGFONTW& lf) {
  if (wnd == nullptr || !::IsWindow(wnd->GetSafeHwnd())) return false;
  auto font = reinterpret_cast<HFONT>(::SendMessageW(wnd->GetSafeHwnd(), WM_GETFONT, 0, 0));
  return font != nullptr && ::GetObjectW(font, sizeof lf, &lf) == sizeof lf;
}

}  // namespace

WORD DynTemplatePointSize(LONG logFontHeight) {
  // A template carries points; a negative LOGFONT height is the character
  // height in pixels, a positive one the cell height. Either is close enough
  // to the point size at 96 pixels per inch for the dialog's base units.
  const int pixels = std::abs(static_cast<int>(logFontHeight));
  // A height of -11 gives 11 * 72 / 96 = 8.25, rounded to 8; -16 gives 12. A height of 0 gives 0,
  // which the clamp lifts to 1.
  const int points = ::MulDiv(pixels, 72, 96);
  return static_cast<WORD>(std::clamp(points, 1, 0x7FFE));
}

CDynDialogEx::CDynDialogEx(CWnd* pParent, DynDialogFailureReport reportFailure) : m_reportFailure(reportFailure) {
  m_pParentWnd = pParent;
  m_DialogTemplate.style = kDefaultStyle;
  m_DialogTemplate.dwExtendedStyle = kDefaultExStyle;
}

// CPtrArray holds bare pointers and deletes nothing itself. The font goes only when m_bDeleteFont
// says that OnCreate made it.
CDynDialogEx::~CDynDialogEx() {
  for (INT_PTR i = m_arrDlgItemPtr.GetSize() - 1; i >= 0; --i) delete GetItem(i);
  m_arrDlgItemPtr.RemoveAll();
  if (m_bDeleteFont) {
    delete m_pFont;
    m_pFont = nullptr;
  }
}

// Widens the bounds to take in the rectangle, with 5 units to spare on the right or bottom edge it
// pushes out. From an empty 0,0 template, an item at 10,10 to 270,22 gives cx 275 and cy 27; the
// next row, ending at 34, leaves cx alone and makes cy 39. Both far edges are worked out from the
// old origin before it is overwritten, so a move to the left or up does not shift them.
void CDynDialogEx::GrowTemplateBounds(const RECT& rect) {
  DLGTEMPLATE& t = m_DialogTemplate;
  const LONG oldX = t.x;
  const LONG oldY = t.y;
  const LONG newX = std::min<LONG>(oldX, rect.left);
  const LONG newY = std::min<LONG>(oldY, rect.top);
  const LONG right = oldX + t.cx < rect.right ? rect.right + 5 : oldX + t.cx;
  const LONG bottom = oldY + t.cy < rect.bottom ? rect.bottom + 5 : oldY + t.cy;
  t.x = static_cast<short>(newX);
  t.y = static_cast<short>(newY);
  t.cx = static_cast<short>(right - newX);
  t.cy = static_cast<short>(bottom - newY);
}

int CDynDialogEx::AddNewItem(LPCWSTR className, int type, LPCWSTR text, DWORD style, DWORD exStyle, const RECT* rect,
                             void* data, bool inTemplate, int id, LONG defaultRight) {
  RECT used{10, m_nCurRow, defaultRight, m_nCurRow + kDefaultItemHeight};
  if (rect != nullptr) used = *rect;
  // The row advances for items with their own rectangle too, so a later item without one lands
  // below the rows counted so far, not below that rectangle.
  m_nCurRow += kRowStep;
  GrowTemplateBounds(used);
  auto* item = new CDynDialogItemEx;
  item->Init(className, type, text, style, exStyle, used, data, inTemplate, id);
  m_arrDlgItemPtr.Add(item);
  return item->m_nID;
}

int CDynDialogEx::AddItem(LPCWSTR className, LPCWSTR text, DWORD style, DWORD exStyle, const RECT* rect, void* data,
                          int id) {
  return AddNewItem(className, CDynDialogItemEx::TypeFromClassName(className), text, style, exStyle, rect, data, false,
                    id, 270);
}

int CDynDialogEx::AddItemByType(int type, LPCWSTR text, DWORD style, DWORD exStyle, const RECT* rect, void* data,
                                int id) {
  return AddNewItem(CDynDialogItemEx::ClassNameFromType(type), type, text, style, exStyle, rect, data, false, id, 120);
}

int CDynDialogEx::AddTemplateItem(LPCWSTR className, LPCWSTR text, DWORD style, DWORD exStyle, const RECT* rect,
                                  int id) {
  const int result = AddNewItem(className, CDynDialogItemEx::TypeFromClassName(className), text, style, exStyle, rect,
                                nullptr, true, id, 270);
  ++m_DialogTemplate.cdit;
  return result;
}

// Tries the dialog's own font, then the parent's, then the main window's; false leaves the choice
// of a default to the caller.
bool CDynDialogEx::ReferenceLogFont(LOGFONTW& lf) const {
  if (m_pFont != nullptr && m_pFont->GetSafeHandle() != nullptr && m_pFont->GetLogFont(&lf) == sizeof lf) return true;
  if (logFontOfWindow(m_pParentWnd, lf)) return true;
  return logFontOfWindow(AfxGetMainWnd(), lf);
}

CDynDialogEx::TemplatePlan CDynDialogEx::PlanTemplate() {
  TemplatePlan plan;
  LOGFONTW reference{};
  if (!ReferenceLogFont(reference)) reference = defaultLogFont();
  plan.face = kTemplateFace;
  // Only the height of the reference font matters here, as the face is fixed. The derived size is
  // stored, so a later run keeps it unless SetFontSize(0) clears it.
  if (m_wFontSize == 0) m_wFontSize = DynTemplatePointSize(reference.lfHeight);
  plan.pointSize = m_wFontSize;
  for (INT_PTR i = 0; i < m_arrDlgItemPtr.GetSize(); ++i) {
    if (GetItem(i)->m_bInTemplate) plan.items.push_back(GetItem(i));
  }
  // The size holds only for this caption, face and item list; WriteTemplate must get the same ones
  // or it would not match the allocated block.
  plan.size = dyn_template::TemplateSize(m_strCaption, plan.face.c_str(), plan.items);
  return plan;
}

void CDynDialogEx::WriteTemplate(BYTE* dest, const TemplatePlan& plan) const {
  DLGTEMPLATE header = m_DialogTemplate;
  header.cdit = static_cast<WORD>(plan.items.size());
  dyn_template::WriteTemplate(dest, header, m_strCaption, plan.pointSize, plan.face.c_str(), plan.items);
}

void CDynDialogEx::ReportFailure(const wchar_t* what) const {
  if (m_reportFailure != nullptr) m_reportFailure(what);
}

INT_PTR CDynDialogEx::DoModal() {
  if (m_bAddSystemButtons) {
    // The buttons must be added before the template is planned, since they widen its bounds. With
    // no other items the row goes from 10 to 16, OK takes x 10 to 60 and, after the shift by 55,
    // Cancel takes 65 to 115 on the same row.
    m_nCurRow += 6;
    RECT rect{10, m_nCurRow, 60, m_nCurRow + 14};
    AddItemByType(kDynTypeButton, L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, &rect, nullptr, IDOK);
    ::OffsetRect(&rect, 55, 0);
    // The default pair has always carried this Dutch caption in every
    // language; kept on purpose, since AlertDlg clears the flag and nothing
    // of ours shows it.
    AddItemByType(kDynTypeButton, L"Annuleren", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, &rect, nullptr, IDCANCEL);
  }

  const TemplatePlan plan = PlanTemplate();
  HLOCAL memory = ::LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, plan.size);
  if (memory == nullptr) {
    ReportFailure(L"CDynDialogEx::DoModal() : LocalAllock Failed");
    return -1;
  }
  auto* bytes = static_cast<BYTE*>(::LocalLock(memory));
  if (bytes == nullptr) {
    ::LocalFree(memory);
    ReportFailure(L"CDynDialogEx::DoModal() : LocalLock Failed");
    return -1;
  }
  WriteTemplate(bytes, plan);
  const auto* dialogTemplate = reinterpret_cast<LPCDLGTEMPLATEW>(bytes);

  // Stays -1 if the modal set-up fails. The block must remain locked through either call, because
  // the dialog is created straight from it.
  INT_PTR result = -1;
  if (m_bModeless) {
    result = CreateIndirect(dialogTemplate, m_pParentWnd);
  } else if (InitModalIndirect(dialogTemplate, m_pParentWnd)) {
    result = CDialog::DoModal();
  }
  m_lpDialogTemplate = nullptr;  // the memory goes away now
  ::LocalUnlock(memory);
  ::LocalFree(memory);
  return result;
}

// Runs before the dialog manager creates the template's own controls, so those cannot be looked up
// here yet.
int CDynDialogEx::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
  if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
  if (m_pFont == nullptr) {
    auto* font = new CFont;
    LOGFONTW lf = defaultLogFont();
    font->CreateFontIndirect(&lf);
    m_pFont = font;
    m_bDeleteFont = true;
  }
  for (INT_PTR i = 0; i < m_arrDlgItemPtr.GetSize(); ++i) {
    CDynDialogItemEx* item = GetItem(i);
    if (item->m_bInTemplate) continue;
    if (!item->CreateItem(this)) {
      // One failed control is reported and skipped; returning -1 here would abandon the whole
      // dialog.
      ReportFailure(L"Failed to create DlgItem.");
      continue;
    }
    // An item of unknown type counts as created but has no window, hence the handle test. A
    // caller's control object is not sent the font.
    if (item->IsOwnWindow() && item->m_hWnd != nullptr)
      ::SendMessageW(item->m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_pFont->GetSafeHandle()), FALSE);
  }
  return 0;
}

BOOL CDynDialogEx::OnHelpInfo(HELPINFO* pHelpInfo) {
  CDialog::OnHelpInfo(pHelpInfo);
  return TRUE;
}

void CDynDialogEx::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Reached from UpdateData, which the base class calls on opening and on a modal OK. Template
  // items carry no data pointer and exchange nothing.
  for (INT_PTR i = m_arrDlgItemPtr.GetSize() - 1; i >= 0; --i) GetItem(i)->DoDataExchange(pDX);
}

BOOL CDynDialogEx::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Only the id is looked at, not the notification code, so anything sent with IDOK or IDCANCEL
  // closes the dialog and never reaches the parent.
  const WORD id = LOWORD(wParam);
  if (id == IDOK) {
    OnOK();
    return TRUE;
  }
  if (id == IDCANCEL) {
    OnCancel();
    return TRUE;
  }
  if (id != 0) {
    CWnd* parent = GetParentWindow();
    if (parent != nullptr && ::IsWindow(parent->GetSafeHwnd()))
      ::SendMessageW(parent->GetSafeHwnd(), WM_COMMAND, wParam, lParam);
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CDynDialogEx::OnInitDialog() {
  CDialog::OnInitDialog();
  // FALSE tells the dialog manager not to set the default focus itself.
  return FALSE;
}

void CDynDialogEx::OnOK() {
  // EndDialog, which the base class uses, only suits a modal run. This path skips the base class
  // and so does not copy control values back to the caller's variables.
  if (m_bModeless) {
    DestroyWindow();
    return;
  }
  CDialog::OnOK();
}

void CDynDialogEx::OnCancel() {
  if (m_bModeless) {
    DestroyWindow();
    return;
  }
  CDialog::OnCancel();
}
