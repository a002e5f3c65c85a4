// The redirected default window procedures, CallWindowProc and class
// registration, with a skin written by the test and loaded for real (the
// program's own import slots patched): which calls reach a window's skin
// object, where the object's default processing goes, what a class gets
// registered with, and that frames of windows with their own procedure are
// the skin's.
#include <gtest/gtest.h>

#include <windows.h>

#include <bit>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/core/ThreadState.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/redirect/KTPSkinManagerApiHook.h"
#include "toolkit/skin/frame/KTPSkinObjectFrame.h"
#include "toolkit/skin/objects/KTPSkinWindowProcHooks.h"
#include "toolkit/skin/tests/SkinTestCanvas.h"
#include "toolkit/skin/tests/SkinTestFiles.h"

extern "C" {
extern void* __imp_DefWindowProcW;
extern void* __imp_DefMDIChildProcA;
extern void* __imp_DefFrameProcA;
}

namespace {

constexpr UINT kProbe = WM_APP + 1;   // the message the spy answers
constexpr UINT kNested = WM_APP + 2;  // another message sent from inside its handling
constexpr UINT kThrow = WM_APP + 3;   // the spy's handler throws
const wchar_t kProgramClass[] = L"KtpSkinProgramProcWindow";

// What the window's own procedure saw, per message.
std::map<UINT, int> g_programCalls;
std::map<UINT, int> g_prevCalls;

// A procedure of the program: counts, then asks for default processing
// through this module's (patched) import slot.
LRESULT CALLBACK ProgramProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  ++g_programCalls[nMessage];
  return DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

// A previous procedure given to CallWindowProc: answers the probe itself.
LRESULT CALLBACK PrevProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  ++g_prevCalls[nMessage];
  if (nMessage == kProbe) return 1000 + static_cast<LRESULT>(wParam);
  return DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

void RegisterProgramClass() {
  static bool bDone = false;
  if (bDone) return;
  bDone = true;
  WNDCLASSW wc{};
  wc.lpfnWndProc = &ProgramProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kProgramClass;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassW(&wc);
}

// A skin object that records what reaches it by the default path. For the
// probe it asks for default processing as a handler does, and also calls
// the redirected functions again from inside, as code below a handler may.
class SpyObject : public CKTPSkinObject {
 public:
  std::map<UINT, int> m_routed;
  std::map<UINT, int> m_kinds;  // the descriptor kind each message came with
  LRESULT m_lDefault = -1;      // what default processing answered

  BOOL OnHookDefWindowProc(UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override {
    ++m_routed[nMessage];
    m_kinds[nMessage] = GetDescriptor().nKind;
    if (nMessage == kThrow) throw std::runtime_error("handler failed");
    if (nMessage != kProbe) return FALSE;
    ::DefWindowProcW(m_hWnd, kProbe, wParam, lParam);                 // not routed again
    ::CallWindowProcW(&ProgramProc, m_hWnd, kProbe, wParam, lParam);  // nor through this
    ::SendMessageW(m_hWnd, kNested, 0, 0);                            // another message is
    m_lDefault = Default();
    lResult = 42;
    return TRUE;
  }
};

// A frame object that counts what reaches it, by either path.
class CountingFrame : public CKTPSkinObjectFrame {
 public:
  std::map<UINT, int> m_routed;
  BOOL OnHookDefWindowProc(UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override {
    ++m_routed[nMessage];
    return CKTPSkinObjectFrame::OnHookDefWindowProc(nMessage, wParam, lParam, lResult);
  }
  BOOL OnHookMessage(UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override {
    ++m_routed[nMessage];
    return CKTPSkinObjectFrame::OnHookMessage(nMessage, wParam, lParam, lResult);
  }
};

// A subclasser of the program's above the skin's own procedure, as the
// class library subclasses a dialog's controls: counts, then hands on
// through this module's (patched) CallWindowProcW.
WNDPROC g_pfnBelowSubclass = nullptr;
LRESULT CALLBACK ProgramSubclassProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  ++g_programCalls[nMessage];
  return CallWindowProcW(g_pfnBelowSubclass, hWnd, nMessage, wParam, lParam);
}

class RoutingSkinManager : public CKTPSkinManager {
 public:
  // Puts the object in the map and attaches it as the creation hook would.
  template <class T>
  T* Attach(HWND hWnd, T* pObject, BOOL bAuto = TRUE) {
    pObject->m_pManager = this;
    AddSkinObject(hWnd, pObject);
    pObject->AttachHook(hWnd, nullptr, bAuto);
    return pObject;
  }
};

class SkinWindowProcHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(CKTPSkinManagerLegacyApiHook::IsInstalled()) << "a previous test left hooks installed";
    RegisterProgramClass();
    g_programCalls.clear();
    g_prevCalls.clear();
    m_folder.WriteIni(L"skin\\frame.ini",
                      L"[SysMetrics]\n"
                      L"CaptionBarHeight = 24\n"
                      L"BtnFace = 10 20 30\n");
    m_pManager = std::make_unique<RoutingSkinManager>();
    m_pManager->SetAutoApplyWindows(FALSE);
    ASSERT_TRUE(m_pManager->LoadSkin(m_folder.File(L"skin").c_str(), L"frame.ini"));
    ASSERT_TRUE(CKTPSkinManagerLegacyApiHook::IsInstalled());
    ASSERT_EQ(__imp_DefWindowProcW, std::bit_cast<void*>(&KTPSkinDefWindowProcWHook)) << "the slot is patched";
  }
  void TearDown() override {
    for (HWND hWnd : m_windows) DestroyWindow(hWnd);
    m_pManager->LoadSkin(nullptr, nullptr);
    m_pManager->RemoveAll(TRUE);
    m_pManager.reset();
    EXPECT_FALSE(CKTPSkinManagerLegacyApiHook::IsInstalled());
  }
  HWND CreateProgramWindow(DWORD dwStyle, int cx = 300, int cy = 200) {
    const HWND hWnd = CreateWindowExW(0, kProgramClass, L"program", dwStyle, 40, 40, cx, cy, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
    m_windows.push_back(hWnd);
    return hWnd;
  }
  SpyObject* AttachSpy(HWND hWnd) { return m_pManager->Attach(hWnd, new SpyObject); }

  skintest::TempFolder m_folder;
  std::unique_ptr<RoutingSkinManager> m_pManager;
  std::vector<HWND> m_windows;
};

}  // namespace

TEST_F(SkinWindowProcHooks, DefaultCallsFromInsideTheSkinsHandlingAreNotRoutedAgain) {
  const HWND hWnd = CreateProgramWindow(WS_POPUP);
  SpyObject* pSpy = AttachSpy(hWnd);
  ASSERT_FALSE(pSpy->IsSubclassed()) << "a procedure of the program is never subclassed";

  EXPECT_EQ(SendMessageW(hWnd, kProbe, 5, 0), 42);
  EXPECT_EQ(pSpy->m_routed[kProbe], 1) << "the handler's own DefWindowProc and CallWindowProc calls";
  EXPECT_EQ(pSpy->m_kinds[kProbe], CKTPSkinObject::defDefWindowProc);
  EXPECT_EQ(pSpy->m_routed[kNested], 1) << "another message sent from inside is the skin's";
  EXPECT_EQ(g_programCalls[kProbe], 2) << "the send and the handler's CallWindowProc";
  EXPECT_EQ(pSpy->m_lDefault, 0) << "default processing went to the system's DefWindowProcW";
  EXPECT_EQ(pSpy->GetDescriptorMessage(), 0u) << "every descriptor popped";

  // The same through CallWindowProc, as a subclassing procedure calls it:
  // routed once, with the procedure it was given.
  EXPECT_EQ(CallWindowProcW(&PrevProc, hWnd, kProbe, 7, 0), 42);
  EXPECT_EQ(pSpy->m_routed[kProbe], 2);
  EXPECT_EQ(pSpy->m_kinds[kProbe], CKTPSkinObject::defCallWindowProc);
  EXPECT_EQ(pSpy->m_lDefault, 1007) << "the handler's default reached the procedure given to CallWindowProc";
  EXPECT_EQ(g_prevCalls[kProbe], 1);
  EXPECT_EQ(g_programCalls[kProbe], 3) << "only the handler's own CallWindowProc of the window's procedure";

  // Without a procedure the call goes to the system and the skin never
  // sees it.
  const auto pfnSystemCall = reinterpret_cast<LRESULT(WINAPI*)(WNDPROC, HWND, UINT, WPARAM, LPARAM)>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "CallWindowProcW"));
  EXPECT_EQ(CallWindowProcW(nullptr, hWnd, kProbe, 7, 0), pfnSystemCall(nullptr, hWnd, kProbe, 7, 0));
  EXPECT_EQ(pSpy->m_routed[kProbe], 2);
}

TEST_F(SkinWindowProcHooks, AHandlerThatThrowsLeavesNoHoldDescriptorOrRecordBehind) {
  const HWND hWnd = CreateProgramWindow(WS_POPUP);
  SpyObject* pSpy = AttachSpy(hWnd);
  platform::ThreadState& state = platform::ThreadState::current();
  state.lastSentMsg.message = WM_USER + 77;
  EXPECT_EQ(DefWindowProcW(hWnd, kThrow, 0, 0), 0) << "the system's answer";
  EXPECT_EQ(pSpy->m_routed[kThrow], 1);
  EXPECT_EQ(pSpy->GetDescriptorMessage(), 0u);
  EXPECT_EQ(pSpy->GetLock().GetThreadReadCount(), 0);
  EXPECT_EQ(pSpy->GetLock().GetReaderCount(), 0);
  EXPECT_EQ(state.lastSentMsg.message, WM_USER + 77u);
  // The object still works afterwards.
  EXPECT_EQ(SendMessageW(hWnd, kProbe, 0, 0), 42);
}

TEST_F(SkinWindowProcHooks, WindowsOfAnotherThreadAreNeverRouted) {
  HWND hOther = nullptr;
  HANDLE hReady = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD dwThreadId = 0;
  std::thread worker([&] {
    dwThreadId = GetCurrentThreadId();
    hOther = CreateWindowExW(0, kProgramClass, L"other", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    SetEvent(hReady);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    DestroyWindow(hOther);
  });
  WaitForSingleObject(hReady, INFINITE);
  CloseHandle(hReady);
  ASSERT_NE(hOther, nullptr);
  SpyObject* pSpy = AttachSpy(hOther);

  DefWindowProcW(hOther, kProbe, 0, 0);
  CallWindowProcW(&PrevProc, hOther, kProbe, 0, 0);
  EXPECT_EQ(pSpy->m_routed[kProbe], 0) << "called on this thread";
  // The window's own thread gets it routed.
  EXPECT_EQ(SendMessageW(hOther, kProbe, 0, 0), 42);
  EXPECT_EQ(pSpy->m_routed[kProbe], 1);

  m_pManager->Remove(hOther, TRUE);
  PostThreadMessageW(dwThreadId, WM_QUIT, 0, 0);
  worker.join();
}

TEST_F(SkinWindowProcHooks, ClassesOfRedirectedDefaultProceduresGetTheSystemsOwn) {
  const HMODULE hUser32 = GetModuleHandleW(L"user32.dll");
  struct Case {
    const char* pszClass;
    void* pfnAsThePatchedModuleSeesIt;
    void* pfnRegistered;
  };
  const Case cases[] = {
      {"KtpSkinMdiChildClass", __imp_DefMDIChildProcA,
       std::bit_cast<void*>(GetProcAddress(hUser32, "DefMDIChildProcA"))},
      // DefFrameProc cannot be a class procedure: registered as asked.
      {"KtpSkinFrameProcClass", __imp_DefFrameProcA, std::bit_cast<void*>(&KTPSkinDefFrameProcAHook)},
  };
  ASSERT_EQ(__imp_DefMDIChildProcA, std::bit_cast<void*>(&KTPSkinDefMDIChildProcAHook));
  for (const Case& c : cases) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = std::bit_cast<WNDPROC>(c.pfnAsThePatchedModuleSeesIt);
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = c.pszClass;
    ASSERT_NE(RegisterClassA(&wc), 0) << c.pszClass;
    WNDCLASSA registered{};
    ASSERT_TRUE(GetClassInfoA(GetModuleHandleW(nullptr), c.pszClass, &registered));
    EXPECT_EQ(std::bit_cast<void*>(registered.lpfnWndProc), c.pfnRegistered) << c.pszClass;
    UnregisterClassA(c.pszClass, GetModuleHandleW(nullptr));
  }
}

TEST_F(SkinWindowProcHooks, AFrameWithItsOwnProcedureIsTheSkinsAndEachMessageIsSkinnedOnce) {
  const HWND hWnd = CreateProgramWindow(WS_OVERLAPPEDWINDOW, 320, 240);
  CountingFrame* pFrame = m_pManager->Attach(hWnd, new CountingFrame, FALSE);
  ASSERT_FALSE(pFrame->IsSubclassed());
  EXPECT_EQ(GetWindowLongPtrW(hWnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&ProgramProc));

  g_programCalls.clear();
  pFrame->m_routed.clear();
  SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
  ShowWindow(hWnd, SW_SHOW);
  SetWindowPos(hWnd, nullptr, 0, 0, 360, 260, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowTextW(hWnd, L"renamed");
  RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);

  EXPECT_GT(pFrame->m_routed[WM_NCCALCSIZE], 0);
  EXPECT_GT(pFrame->m_routed[WM_NCPAINT], 0);
  for (const auto& [nMessage, nRouted] : pFrame->m_routed)
    EXPECT_LE(nRouted, g_programCalls[nMessage]) << "message " << std::hex << nMessage << " skinned twice";

  // The client area is the window less the skin's borders, and the region
  // cuts the skin's frame.
  const DWORD dwStyle = static_cast<DWORD>(GetWindowLongPtrW(hWnd, GWL_STYLE));
  const DWORD dwExStyle = static_cast<DWORD>(GetWindowLongPtrW(hWnd, GWL_EXSTYLE));
  const CRect rcBorders = m_pManager->GetSchema()->CalcFrameBorders(dwStyle, dwExStyle);
  CRect rcExpected;
  GetWindowRect(hWnd, &rcExpected);
  rcExpected.DeflateRect(rcBorders.left, rcBorders.top, rcBorders.right, rcBorders.bottom);
  CRect rcClient;
  GetClientRect(hWnd, &rcClient);
  MapWindowPoints(hWnd, nullptr, reinterpret_cast<LPPOINT>(&rcClient), 2);
  EXPECT_EQ(rcClient, rcExpected);
  EXPECT_TRUE(pFrame->m_bRegionSet);

  // A program that lays out its client with AdjustWindowRectEx gets that
  // client exactly.
  RECT rcLayout{0, 0, 250, 150};
  ASSERT_TRUE(AdjustWindowRectEx(&rcLayout, dwStyle, FALSE, dwExStyle));
  SetWindowPos(hWnd, nullptr, 0, 0, rcLayout.right - rcLayout.left, rcLayout.bottom - rcLayout.top,
               SWP_NOMOVE | SWP_NOZORDER);
  GetClientRect(hWnd, &rcClient);
  EXPECT_EQ(rcClient.Size(), CSize(250, 150));
}

TEST_F(SkinWindowProcHooks, ASubclasserAboveTheSkinsProcedureLeavesTheSkinningToIt) {
  // A window with a system procedure: the skin subclasses it.
  const HWND hWnd = CreateWindowExW(0, L"STATIC", L"static", WS_POPUP | WS_CAPTION, 40, 40, 200, 120, nullptr,
                                    nullptr, GetModuleHandleW(nullptr), nullptr);
  m_windows.push_back(hWnd);
  CountingFrame* pFrame = m_pManager->Attach(hWnd, new CountingFrame, FALSE);
  ASSERT_TRUE(pFrame->IsSubclassed());
  g_pfnBelowSubclass =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ProgramSubclassProc)));
  ASSERT_EQ(g_pfnBelowSubclass, &KTPSkinManagerWndProc);

  g_programCalls.clear();
  pFrame->m_routed.clear();
  ShowWindow(hWnd, SW_SHOW);
  SetWindowPos(hWnd, nullptr, 0, 0, 240, 140, SWP_NOMOVE | SWP_NOZORDER);
  RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  EXPECT_GT(pFrame->m_routed[WM_NCPAINT], 0);
  for (const auto& [nMessage, nRouted] : pFrame->m_routed)
    EXPECT_LE(nRouted, g_programCalls[nMessage]) << "message " << std::hex << nMessage << " skinned twice";

  SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pfnBelowSubclass));
}
