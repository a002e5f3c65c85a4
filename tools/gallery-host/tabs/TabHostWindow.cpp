#include "tools/gallery-host/tabs/TabHostWindow.h"

#include <windowsx.h>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"
#include "tools/gallery-host/artwork/CommandIcons.h"
#include "tools/gallery-host/host/SkinSceneWindow.h"

namespace galleryhost {

namespace {

constexpr wchar_t kHostClass[] = L"KestroGalleryTabHost";
// The timer that watches a held press from inside the loop it started.
// Timer messages come only when the queue is otherwise empty, so the loop
// gets to wait (and mark the button pressed) between two looks.
constexpr UINT_PTR kHeldTimer = 0x7AB;
constexpr UINT kHeldInterval = 30;
constexpr int kHeldLooks = 40;

constexpr COLORREF kTitle = RGB(32, 40, 48);
constexpr COLORREF kNote = RGB(96, 106, 118);
constexpr COLORREF kTitleOnDark = RGB(241, 243, 245);
constexpr COLORREF kNoteOnDark = RGB(176, 184, 194);

}  // namespace

TabIconSet::TabIconSet() {
  for (const CommandIcon& icon : commandIcons()) {
    for (int size : {16, 24, 32}) {
      CKTPImageManagerIconHandle handle;
      handle.SetBitmap(commandIconBitmap(icon.id, size), FALSE);
      manager_.SetIcon(handle, icon.id, size, size);
    }
  }
}

CKTPImageManagerIcon* TabIconSet::icon(int nIndex, int nSize) {
  const std::vector<CommandIcon>& icons = commandIcons();
  if (nIndex < 0 || nIndex >= static_cast<int>(icons.size())) return nullptr;
  return manager_.GetImage(icons[static_cast<size_t>(nIndex)].id, nSize);
}

GalleryTabs::GalleryTabs(TabIconSet& icons) : m_icons(icons), m_pPaint(new CKTPTabPaintManager()) {
  m_pPaint->AddTabManager(this);
  m_pPaint->m_bHotTracking = TRUE;
  m_nIconSize = KTPDpiHelper()->ScaleX(16);
}

GalleryTabs::~GalleryTabs() {
  // The base class's destructor would remove the tabs after this class's
  // overrides are gone; removing them here keeps every call on this object.
  DeleteAllItems();
  m_pPaint->RemoveTabManager(this);
  m_pPaint->InternalRelease();
}

void GalleryTabs::addTabs(const std::vector<TabSpec>& tabs) {
  for (const TabSpec& tab : tabs) {
    CKTPTabManagerItem* pItem = AddItem(-1);
    pItem->SetCaption(tab.caption);
    pItem->SetImageIndex(tab.icon);
    pItem->SetData(m_notes.size());
    m_notes.emplace_back(tab.note ? tab.note : L"");
  }
}

void GalleryTabs::place(HWND hWnd, const CRect& rcControl) {
  m_hWnd = hWnd;
  m_rcPlace = rcControl;
  Reposition();
}

void GalleryTabs::setIconSize(int nSize) {
  m_nIconSize = nSize;
  m_pPaint->m_szIcon = CSize(nSize, nSize);
  Reposition();
}

void GalleryTabs::showHot(int nItem) { m_pHighlighted = GetItem(nItem); }

void GalleryTabs::showHotButton(CKTPTabManagerNavigateButton* pButton) { m_pHotButton = pButton; }

CKTPTabManagerNavigateButton* GalleryTabs::tabCloseButton(int nItem) const {
  const CKTPTabManagerItem* pItem = GetItem(nItem);
  if (pItem == nullptr) return nullptr;
  const CKTPTabManagerNavigateButtons& buttons = pItem->GetNavigateButtons();
  for (int i = 0; i < buttons.GetSize(); ++i)
    if (buttons[i]->GetID() == ktpTabNavigateButtonClose) return buttons[i];
  return nullptr;
}

void GalleryTabs::Reposition() {
  layout();
  // Whatever moved the row (a selection, a scroll step, a key) shows at
  // the next paint.
  if (m_hWnd != nullptr) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void GalleryTabs::layout() {
  if (m_rcPlace.IsRectEmpty()) return;
  // Measuring needs a DC with nothing of the window's in it: the paint
  // manager selects its own fonts.
  CDC dc;
  if (!dc.CreateCompatibleDC(nullptr)) return;
  m_pPaint->RepositionTabControl(this, &dc, m_rcPlace);
}

void GalleryTabs::RedrawControl(LPCRECT lpRect, BOOL /*bAnimate*/) {
  if (m_hWnd != nullptr) ::InvalidateRect(m_hWnd, lpRect, FALSE);
}

BOOL GalleryTabs::DrawIcon(CDC* pDC, CPoint pt, CKTPTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) const {
  szIcon = CSize(m_nIconSize, m_nIconSize);
  if (pItem == nullptr) return m_pPaint->m_bShowIcons;
  CKTPImageManagerIcon* pIcon = m_icons.icon(pItem->GetImageIndex(), m_nIconSize);
  if (pIcon == nullptr) return FALSE;
  if (bDraw && pDC != nullptr) pItem->DrawImage(pDC, CRect(pt, szIcon), pIcon);
  return TRUE;
}

void GalleryTabs::paintOn(CDC* pDC) {
  if (m_rcPlace.IsRectEmpty()) return;
  // A window's row is laid out whenever it changes; a board's just before
  // it is painted.
  if (m_hWnd == nullptr) layout();
  const int nSaved = pDC->SaveDC();
  m_pPaint->DrawTabControl(this, pDC, m_rcPlace);
  pDC->RestoreDC(nSaved);
  paintContent(pDC);
}

// What a document host shows under its tabs: the selected document's name
// and a line about it, in the row's own fonts.
void GalleryTabs::paintContent(CDC* pDC) {
  const CKTPTabManagerItem* pSelected = GetSelectedItem();
  CRect rc = GetClientRect();
  if (pSelected == nullptr || rc.IsRectEmpty()) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  rc.DeflateRect(pDpi->ScaleX(12), pDpi->ScaleY(9));
  if (rc.IsRectEmpty()) return;
  const int nSaved = pDC->SaveDC();
  pDC->IntersectClipRect(&rc);
  pDC->SetBkMode(TRANSPARENT);
  const UINT nFormat = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_LEFT | DT_TOP;
  // On a dark client (the dark themes) the text turns light.
  CKTPTabPaintManagerColorSet* pColors = m_pPaint->GetColorSet();
  const COLORREF clrClient = pColors != nullptr ? pColors->GetClientColor(this) : CLR_NONE;
  const bool bDark = clrClient != CLR_NONE &&
                     GetRValue(clrClient) * 299 + GetGValue(clrClient) * 587 + GetBValue(clrClient) * 114 < 110000;
  pDC->SelectObject(m_pPaint->GetBoldFont());
  pDC->SetTextColor(bDark ? kTitleOnDark : kTitle);
  CString strTitle = pSelected->GetCaptionText();
  CRect rcLine = rc;
  const int nTitle = pDC->DrawText(strTitle, &rcLine, nFormat);
  const size_t nNote = static_cast<size_t>(pSelected->GetData());
  if (nNote < m_notes.size() && !m_notes[nNote].empty()) {
    rcLine.top += nTitle + pDpi->ScaleY(3);
    pDC->SelectObject(m_pPaint->GetFont());
    pDC->SetTextColor(bDark ? kNoteOnDark : kNote);
    pDC->DrawText(m_notes[nNote].c_str(), -1, &rcLine, nFormat);
  }
  pDC->RestoreDC(nSaved);
}

TabHostWindow::TabHostWindow(const std::wstring& title, int clientWidth, int clientHeight, bool rtl,
                             TabIconSet& icons)
    : tabs_(icons) {
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &TabHostWindow::windowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kHostClass;
    return ::RegisterClassW(&wc) != 0;
  }();
  if (!registered) return;
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  const DWORD exStyle = rtl ? WS_EX_LAYOUTRTL : 0;
  RECT frame{0, 0, clientWidth, clientHeight};
  ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  hwnd_ = ::CreateWindowExW(exStyle, kHostClass, title.c_str(), style, kStageLeft, kStageTop,
                            frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                            ::GetModuleHandleW(nullptr), this);
  if (hwnd_ == nullptr) return;
  RECT client;
  ::GetClientRect(hwnd_, &client);
  tabs_.place(hwnd_, CRect(client));
}

TabHostWindow::~TabHostWindow() {
  if (hwnd_ != nullptr) {
    ::KillTimer(hwnd_, kHeldTimer);
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    ::DestroyWindow(hwnd_);
  }
  settle(50);
}

LRESULT CALLBACK TabHostWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<TabHostWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr || self->hwnd_ == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  try {
    return self->handle(message, wParam, lParam);
  } catch (...) {
    // A picture goes missing; nothing may leave a window procedure.
    return 0;
  }
}

LRESULT TabHostWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  switch (message) {
    case WM_SIZE: {
      RECT client;
      ::GetClientRect(hwnd_, &client);
      tabs_.place(hwnd_, CRect(client));
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint();
      return 0;
    case WM_MOUSEMOVE:
      tabs_.PerformMouseMove(hwnd_, pt);
      return 0;
    case WM_MOUSELEAVE:
      tabs_.PerformMouseMove(hwnd_, CPoint(-1, -1));
      return 0;
    case WM_LBUTTONDOWN:
      ::SetFocus(hwnd_);
      tabs_.PerformClick(hwnd_, pt);
      return 0;
    case WM_KEYDOWN:
      if (tabs_.PerformKeyDown(hwnd_, static_cast<UINT>(wParam))) return 0;
      break;
    case WM_TIMER:
      if (wParam == kHeldTimer) {
        onHeld();
        return 0;
      }
      break;
    case WM_CLOSE:  // the page ends the window, not a click
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

// Double-buffered: the row and the content go onto a bitmap that takes the
// window's layout (mirrored in a right-to-left window), then onto the
// window in one copy.
void TabHostWindow::paint() {
  PAINTSTRUCT ps;
  HDC hDC = ::BeginPaint(hwnd_, &ps);
  if (hDC == nullptr) return;
  RECT client;
  ::GetClientRect(hwnd_, &client);
  CDC* pWindowDC = CDC::FromHandle(hDC);
  CDC memory;
  CBitmap bitmap;
  if (client.right > 0 && client.bottom > 0 && memory.CreateCompatibleDC(pWindowDC) &&
      bitmap.CreateCompatibleBitmap(pWindowDC, client.right, client.bottom)) {
    CBitmap* pOld = memory.SelectObject(&bitmap);
    memory.SetLayout(::GetLayout(hDC));
    memory.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    tabs_.paintOn(&memory);
    ::BitBlt(hDC, 0, 0, client.right, client.bottom, memory.m_hDC, 0, 0, SRCCOPY);
    memory.SelectObject(pOld);
  }
  ::EndPaint(hwnd_, &ps);
}

void TabHostWindow::show() {
  if (hwnd_ != nullptr) showOnStage(hwnd_);
}

void TabHostWindow::hover(POINT client) {
  if (hwnd_ == nullptr) return;
  POINT screen = client;
  ::ClientToScreen(hwnd_, &screen);
  ::SetCursorPos(screen.x, screen.y);
  ::PostMessageW(hwnd_, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
  settle(150);
}

bool TabHostWindow::pressAndHold(POINT client, std::function<void()> whileHeld) {
  if (hwnd_ == nullptr) return false;
  whileHeld_ = std::move(whileHeld);
  heldAt_ = client;
  heldTries_ = 0;
  heldRan_ = false;
  hover(client);
  ::SetTimer(hwnd_, kHeldTimer, kHeldInterval, nullptr);
  ::PostMessageW(hwnd_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
  // The press loop runs inside this; the timer ends it.
  settle(kHeldInterval * (kHeldLooks + 5));
  ::KillTimer(hwnd_, kHeldTimer);
  whileHeld_ = nullptr;
  settle(100);
  return heldRan_;
}

// From inside the press loop: once the button under the press shows
// pressed (or the looks run out), the picture is taken and the button goes
// up.
void TabHostWindow::onHeld() {
  CKTPTabManagerNavigateButton* pButton = tabs_.HitTestNavigateButton(CPoint(heldAt_), FALSE);
  const bool pressed = pButton != nullptr && pButton->IsPressed();
  if (!pressed && ++heldTries_ < kHeldLooks) return;
  ::KillTimer(hwnd_, kHeldTimer);
  if (pressed && whileHeld_) {
    std::function<void()> held;
    held.swap(whileHeld_);
    ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ::GdiFlush();
    // The system puts what was painted on the screen while the thread
    // waits; waiting here dispatches nothing, so the loop keeps its press.
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 80, 0);
    held();
    heldRan_ = true;
  }
  ::PostMessageW(hwnd_, WM_LBUTTONUP, 0, MAKELPARAM(heldAt_.x, heldAt_.y));
}

bool TabHostWindow::capture(testkit::Image& image) {
  if (hwnd_ == nullptr) return false;
  std::optional<testkit::Image> taken = testkit::captureWindow(hwnd_);
  if (!taken) return false;
  image = std::move(*taken);
  return true;
}

}  // namespace galleryhost
