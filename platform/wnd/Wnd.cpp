// CWnd: attachment and the handle maps, the creation hook and creation.
#include "platform/wnd/Wnd.h"

#include <mutex>
#include <set>

#include "platform/core/Module.h"
#include "platform/app/WinApp.h"
#include "platform/core/Exception.h"
#include "platform/core/ThreadState.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Menu.h"
#include "platform/wnd/MsgMapWindow.h"

using platform::ThreadState;

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {

// Clean-up callback for wrappers made by FromHandle. Clearing the handle first makes the CWnd
// destructor skip its window clean-up, because a wrapper does not own the window it names.
void destroyTemporaryWnd(CObject* object) {
  auto* wnd = static_cast<CWnd*>(object);
  wnd->m_hWnd = nullptr;
  delete wnd;
}

// Does nothing unless pWnd is the application's main window. The thread test matters because
// PostQuitMessage acts on the calling thread's queue, and only the application's own thread should
// leave its loop.
void clearMainWindow(CWnd* pWnd, bool postQuit) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr || app->m_pMainWnd != pWnd) return;
  app->m_pMainWnd = nullptr;
  if (postQuit && app->m_nThreadID == ::GetCurrentThreadId()) ::PostQuitMessage(0);
}

}  // namespace

CWnd::CWnd() = default;

CWnd::~CWnd() {
  // Temporary wrappers have m_nAttachedThread 0 and so never enter this block. The window map is
  // per thread, so an object deleted on another thread could not find its entry here.
  if (m_hWnd != nullptr && m_nAttachedThread == ::GetCurrentThreadId()) {
    HWND hWnd = m_hWnd;
    auto& windows = ThreadState::current().windows;
    auto it = windows.find(hWnd);
    if (it != windows.end() && it->second == this) {
      // The window outlives its object: give it back its own procedure first,
      // so that no message reaches this half-destroyed object, then destroy it.
      if (m_pfnSuper != nullptr && reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)) == &AfxWndProc) {
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
      }
      // The entry and m_hWnd go before DestroyWindow, so the messages it sends no longer find this
      // object.
      windows.erase(it);
      m_hWnd = nullptr;
      if (::IsWindow(hWnd) && ::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId()) {
        ::DestroyWindow(hWnd);
      }
    }
  }
  m_hWnd = nullptr;
  // Drops the application's pointer to this object without posting WM_QUIT.
  clearMainWindow(this, false);
}

// ---- attachment -------------------------------------------------------------

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  // Uses find rather than operator[], which would insert a null entry for an unknown handle.
  auto& windows = ThreadState::current().windows;
  auto it = windows.find(hWnd);
  return it == windows.end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  if (CWnd* p = FromHandlePermanent(hWnd)) return p;
  ThreadState& state = ThreadState::current();
  if (CObject* t = state.findTemporary(&CWnd::classCWnd, hWnd)) return static_cast<CWnd*>(t);
  auto* wnd = new CWnd;
  // Sets the handle directly instead of calling Attach: the wrapper stays out of the permanent map
  // and m_nAttachedThread stays 0, so deleting it leaves the window alone.
  wnd->m_hWnd = hWnd;
  state.addTemporary(&CWnd::classCWnd, hWnd, wnd, &destroyTemporaryWnd);
  return wnd;
}

BOOL CWnd::Attach(HWND hWndNew) {
  if (hWndNew == nullptr || m_hWnd != nullptr) return FALSE;
  auto& windows = ThreadState::current().windows;
  if (windows.count(hWndNew) != 0) return FALSE;  // one object per window
  // The insertion can throw, so it comes before the members are set; on failure the object still
  // counts as unattached.
  windows[hWndNew] = this;
  m_hWnd = hWndNew;
  m_nAttachedThread = ::GetCurrentThreadId();
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  if (hWnd != nullptr) {
    auto& windows = ThreadState::current().windows;
    auto it = windows.find(hWnd);
    // Removes the entry only if it is this object's own, so detaching a temporary wrapper leaves
    // the permanent object in place.
    if (it != windows.end() && it->second == this) windows.erase(it);
  }
  m_hWnd = nullptr;
  m_nAttachedThread = 0;
  return hWnd;
}

void CWnd::PreSubclassWindow() {}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (hWnd == nullptr || !::IsWindow(hWnd)) return FALSE;
  // Attach records the window in the calling thread's map, while messages are dispatched on the
  // window's thread; the two must be the same.
  if (::GetWindowThreadProcessId(hWnd, nullptr) != ::GetCurrentThreadId()) return FALSE;
  if (!Attach(hWnd)) return FALSE;
  PreSubclassWindow();
  auto previous =
      reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  // A null previous procedure means the swap failed, so the attachment is undone.
  if (previous == nullptr) {
    Detach();
    return FALSE;
  }
  // Storing AfxWndProc as the previous procedure would make default processing call back into the
  // layer without end.
  if (previous != &AfxWndProc) m_pfnSuper = previous;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  if (pParent == nullptr) return FALSE;
  // A missing control gives a null handle, which SubclassWindow turns into FALSE.
  return SubclassWindow(::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)));
}

HWND CWnd::UnsubclassWindow() {
  if (m_hWnd == nullptr) return nullptr;
  if (m_pfnSuper != nullptr) {
    ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
  }
  return Detach();
}

void CWnd::AttachCreatedWindow(HWND hWnd) {
  // On failure m_hWnd stays null, which CreateEx detects after the window has been made.
  if (!Attach(hWnd)) return;
  auto previous =
      reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  if (previous != &AfxWndProc) m_pfnSuper = previous;
}

void CWnd::DetachDestroyedWindow(HWND hWnd) {
  if (m_hWnd != hWnd) return;
  // Restores the old procedure only while AfxWndProc is still the installed one; if other code has
  // since subclassed the window, its procedure stays.
  if (m_pfnSuper != nullptr && reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)) == &AfxWndProc) {
    ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  }
  Detach();
  // Works after Detach because it compares object pointers, not handles. Losing the main window
  // here also posts WM_QUIT.
  clearMainWindow(this, true);
}

// ---- creation hook ------------------------------------------------------------

LRESULT CALLBACK AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  ThreadState& state = ThreadState::current();
  if (code == HCBT_CREATEWND && state.windowInit != nullptr) {
    auto* cbt = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
    LPCWSTR cls = cbt && cbt->lpcs ? cbt->lpcs->lpszClass : nullptr;
    // The input-method window the system creates on a thread's first window
    // creation is not the window being asked for.
    bool imeWindow =
        cls != nullptr && !IS_INTRESOURCE(cls) && ::CompareStringOrdinal(cls, -1, L"IME", -1, TRUE) == CSTR_EQUAL;
    if (!imeWindow) {
      CWnd* pWnd = state.windowInit;
      // Cleared before attaching, so that one arming serves one window and children created
      // meanwhile are not taken for it.
      state.windowInit = nullptr;
      try {
        pWnd->AttachCreatedWindow(reinterpret_cast<HWND>(wParam));
      } catch (...) {
        // Attaching allocates; a failure leaves the window unattached.
      }
    }
  }
  // Passes the notification on in every case; a nonzero result here would stop the window from
  // being created.
  return ::CallNextHookEx(state.cbtHook, code, wParam, lParam);
}

void AfxHookWindowCreate(CWnd* pWnd) {
  ThreadState& state = ThreadState::current();
  // An armed hook is reused for nested creation. If a WM_CREATE handler creates a child, the inner
  // call sets windowInit again and the inner unhook removes the hook; the outer window is attached
  // by then, and its own unhook finds cbtHook null.
  if (state.cbtHook == nullptr) {
    state.cbtHook = ::SetWindowsHookExW(WH_CBT, &AfxCbtFilterHook, nullptr, ::GetCurrentThreadId());
  }
  state.windowInit = pWnd;
}

BOOL AfxUnhookWindowCreate() {
  ThreadState& state = ThreadState::current();
  // A null windowInit means the hook has taken the object. CreateEx ignores this result and tests
  // m_hWnd instead.
  bool attached = state.windowInit == nullptr;
  state.windowInit = nullptr;
  // The hook is armed only while the layer creates a window: left in place it
  // would see every window the thread creates, the system's included.
  if (state.cbtHook != nullptr) {
    ::UnhookWindowsHookEx(state.cbtHook);
    state.cbtHook = nullptr;
  }
  return attached ? TRUE : FALSE;
}

// ---- creation -------------------------------------------------------------------

LPCWSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  static std::mutex lock;
  // Elements of a std::set do not move, so the returned c_str() pointers survive later insertions.
  static std::set<std::wstring> registered;
  HINSTANCE instance = AfxGetInstanceHandle();
  wchar_t name[128];
  // The name encodes every argument, so equal arguments share a class. With 64-bit pointers it
  // takes at most 85 characters, which fits the buffer.
  wsprintfW(name, L"Platform:%p:%x:%p:%p:%p", instance, nClassStyle, hCursor, hbrBackground, hIcon);
  std::lock_guard<std::mutex> guard(lock);
  auto it = registered.find(name);
  if (it != registered.end()) return it->c_str();
  WNDCLASSW wc{};
  if (!::GetClassInfoW(instance, name, &wc)) {
    wc.style = nClassStyle;
    // The creation hook replaces this procedure with AfxWndProc, and DefWindowProcW then becomes
    // m_pfnSuper.
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.hIcon = hIcon;
    wc.lpszClassName = name;
    if (!::RegisterClassW(&wc)) return nullptr;
  }
  return registered.insert(name).first->c_str();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTW& cs) {
  // Supplies a default class only when the caller named none. CS_DBLCLKS is needed to receive
  // double clicks, and COLOR_WINDOW + 1 is the Win32 way to give a system colour as a brush.
  if (cs.lpszClass == nullptr) {
    cs.lpszClass =
        AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  }
  return cs.lpszClass != nullptr;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  if (m_hWnd != nullptr) return FALSE;
  CREATESTRUCTW cs{};
  cs.dwExStyle = dwExStyle;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = static_cast<LONG>(dwStyle);
  cs.x = x;
  cs.y = y;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.hwndParent = hWndParent;
  cs.hMenu = nIDorHMenu;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = lpParam;
  if (!PreCreateWindow(cs)) {
    // Without a window there will be no WM_NCDESTROY, so the clean-up runs here. It may delete
    // this object, so nothing may touch members afterwards.
    PostNcDestroy();
    return FALSE;
  }
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  AfxUnhookWindowCreate();
  // Tests the local handle, not a member: if WM_CREATE refused, PostNcDestroy may already have
  // deleted this object.
  if (hWnd == nullptr) return FALSE;
  if (m_hWnd == nullptr) {
    // The hook could not attach (another hook swallowed the notification);
    // attach now so the object at least owns its window.
    SubclassWindow(hWnd);
  }
  return m_hWnd == hWnd;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  // Turns edges into a size: left 10 and right 110 give width 100. The control id travels in the
  // menu parameter, as CreateWindowExW expects for child windows.
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, void* /*pContext*/) {
  // WS_CHILD is added whatever dwStyle holds, and pContext is ignored at this level.
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, nullptr);
}

BOOL CWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  HWND hWnd = m_hWnd;
  // Read before the call, because afterwards a permanent object may have been deleted by
  // PostNcDestroy; the test below then stops before reading m_hWnd.
  const bool permanent = FromHandlePermanent(hWnd) == this;
  BOOL result = ::DestroyWindow(hWnd);
  // A permanent object is detached by WM_NCDESTROY; a plain wrapper is
  // detached here.
  if (!permanent && m_hWnd == hWnd) m_hWnd = nullptr;
  return result;
}

// Empty by default, so objects on the stack or inside others survive their window; only heap
// objects may override it with delete this.
void CWnd::PostNcDestroy() {}
