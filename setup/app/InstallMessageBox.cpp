#include "setup/app/InstallMessageBox.h"

#include "Kestro/product/Language.h"
#include "Kestro/vq7/ui/LogFont.h"
#include "Kestro/vq7/ui/PopupWindow.h"
#include "Kestro/vq7/ui/UiFontSet.h"

namespace Kestro {

BEGIN_MESSAGE_MAP(InstallMessageBox, CWnd)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kFillColour = 0x767676;
constexpr COLORREF kFrameColour = 0x595959;
constexpr UINT kTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;

const wchar_t* dots() {
  static const Q5String source(L"........");
  return source.data();
}

}  // namespace

InstallMessageBox::InstallMessageBox() : Q5Thread(Q5String(L"InstallMessageBoxThread")) {
  for (HANDLE& event : events_) event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

InstallMessageBox::~InstallMessageBox() {
  // Normally the thread ended with the window; never leave it running on
  // handles that are about to be closed.
  if (state() != Q5Thread::Idle) {
    stop();
    wait();
  }
  for (HANDLE& event : events_) {
    if (event != nullptr) ::CloseHandle(event);
    event = nullptr;
  }
}

bool InstallMessageBox::create(CWnd* owner) {
  created_ = true;
  owner_ = owner;
  const RECT rect{0, 0, 400, 50};
  vq7::win32::create_popup_window(L"Kestro.InstallMessageBox", L"", this, owner, 0, 0, rect, 0, true);
  if (m_hWnd != nullptr) {
    ModifyStyleEx(WS_EX_APPWINDOW, WS_EX_TOOLWINDOW);
    // Never activated: it is made while the language selector, the first
    // window a user sees, waits for input, and taking the activation from it
    // would leave its frame drawn inactive and its keys going to a hidden window.
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
  }
  return run(false);
}

void InstallMessageBox::setMessage(const Q5String& message) {
  lockCounter();
  message_ = message;
  unlockCounter();
}

int InstallMessageBox::dotCount() {
  lockCounter();
  const int count = dotCount_;
  unlockCounter();
  return count;
}

void InstallMessageBox::createFont() {
  vq7::win32::logfont lf;
  lf.set(UiFontSet::instance().dialogFace2.c_str(), 9, vq7::win32::logfont::points);
  font_.DeleteObject();
  font_.CreateFontIndirect(lf.get());
}

void InstallMessageBox::OnDestroy() {
  if (created_) {
    stop();
    wait();
  }
  CWnd::OnDestroy();
  font_.DeleteObject();
}

void InstallMessageBox::onStop() {
  if (m_hWnd != nullptr) ::ShowWindow(m_hWnd, SW_HIDE);
  ::SetEvent(events_[kStopThread]);
}

void InstallMessageBox::main() {
  int step = 0;
  bool animating = false;
  while (isRunning()) {
    const DWORD woken = ::WaitForMultipleObjects(kEventCount, events_, FALSE, kWakeIntervalMs);
    if (woken == WAIT_OBJECT_0 + kStopThread) {
      ::ResetEvent(events_[kStopThread]);
      paint();
      return;
    }
    if (woken == WAIT_OBJECT_0 + kStartAnimation) {
      ::ResetEvent(events_[kStartAnimation]);
      step = 0;
      animating = true;
    } else if (woken == WAIT_OBJECT_0 + kStopAnimation) {
      ::ResetEvent(events_[kStopAnimation]);
      animating = false;
    } else if (woken == WAIT_TIMEOUT && animating) {
      lockCounter();
      step = (step + 1) % (kMaxDots + 1);
      dotCount_ = step;
      unlockCounter();
    } else if (woken == WAIT_FAILED) {
      return;  // no events to wait on: nothing would ever end the wait
    }
    paint();
  }
}

void InstallMessageBox::lockCounter() {
  bool first = true;
  while (counterLock_.exchange(0, std::memory_order_acquire) != 1) {
    if (first) {
      YieldProcessor();
      first = false;
    } else {
      ::Sleep(1);
    }
  }
}

void InstallMessageBox::paint() {
  HWND window = m_hWnd;
  if (window == nullptr || !::IsWindow(window)) return;
  // The font is made at the first paint, on this thread, its only user. The
  // popup is the dialog font set's first user, and that set's first build
  // checks every face through GDI+, which enumerates all installed fonts:
  // done in the window's creation it held the first page back, and on a
  // thread of its own at start-up it still did, by holding the system's font
  // lock while the page made its fonts. The first paint comes one wake-up
  // after the start, when the first page is long on the screen.
  if (font_.GetSafeHandle() == nullptr) createFont();
  HDC dc = ::GetDC(window);
  if (dc == nullptr) return;
  RECT client{};
  ::GetClientRect(window, &client);

  HBRUSH fill = ::CreateSolidBrush(kFillColour);
  ::FillRect(dc, &client, fill);
  ::DeleteObject(fill);
  HBRUSH frame = ::CreateSolidBrush(kFrameColour);
  ::FrameRect(dc, &client, frame);
  ::DeleteObject(frame);

  std::wstring text;
  lockCounter();
  text.assign(dots(), dotCount_);
  text += message_.str();
  text.append(dots(), dotCount_);
  unlockCounter();

  HGDIOBJ oldFont = font_.GetSafeHandle() != nullptr ? ::SelectObject(dc, font_.GetSafeHandle()) : nullptr;
  const COLORREF oldColour = ::SetTextColor(dc, RGB(255, 255, 255));
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  UINT format = kTextFormat;
  if (RightToLeft::instance().isOn()) format |= DT_RTLREADING;
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client, format);
  if (oldFont != nullptr) ::SelectObject(dc, oldFont);
  ::SetTextColor(dc, oldColour);
  ::SetBkMode(dc, oldMode);
  ::ReleaseDC(window, dc);
}

}  // namespace Kestro
