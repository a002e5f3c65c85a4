// Skin objects and their attachment: the window-class table, which windows
// the creation hook gives an object, subclassing only system procedures,
// routed default processing, the hand-over between subclassers, windows of
// other threads, dialog kinds of property-sheet pages and the reorder event.
#include <gtest/gtest.h>

#include <windows.h>
#include <prsht.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/common/core/KTPSubclassChain.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinManagerHooks.h"
#include "toolkit/skin/frame/KTPSkinObjectFrame.h"
#include "toolkit/skin/tests/SkinTestFiles.h"

using skintest::TempFolder;
using skintest::TestSkinManager;

namespace {

// Windows of a class whose procedure is the system's default one: a system
// window for the skin, like a dialog or a common control.
const wchar_t kSystemClass[] = L"KtpSkinSystemWindow";
// A class with a procedure of the program's own.
const wchar_t kOwnClass[] = L"KtpSkinOwnWindow";

// Behaves just like DefWindowProcW but has another address, which is what makes its windows count
// as having a procedure of the program's own.
LRESULT CALLBACK OwnWndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

// Called before each test window is created. The flag lets the registration run once, since a
// class name can be registered only once per module.
void RegisterClasses() {
  static bool bDone = false;
  if (bDone) return;
  bDone = true;
  WNDCLASSW wc{};
  wc.lpfnWndProc = &DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kSystemClass;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  RegisterClassW(&wc);
  wc.lpfnWndProc = &OwnWndProc;
  wc.lpszClassName = kOwnClass;
  RegisterClassW(&wc);
}

// The title, place and size are deliberately not empty: a window with no style, place or size gets
// no skin object, and these windows must not fall under that rule.
HWND CreateTestWindow(LPCWSTR lpszClass, DWORD dwStyle = WS_OVERLAPPEDWINDOW, HWND hParent = nullptr) {
  RegisterClasses();
  return CreateWindowExW(0, lpszClass, L"test", dwStyle, 10, 10, 200, 150, hParent, nullptr, nullptr, nullptr);
}

// Gives the procedure at the top of the window's chain, which is the last subclasser's and not
// necessarily the class's.
WNDPROC WndProcOf(HWND hWnd) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hWnd, GWLP_WNDPROC)); }

// Counts what reaches the object on the subclass path, per message.
class CountingSkinObject : public CKTPSkinObject {
  DECLARE_DYNCREATE(CountingSkinObject)
 public:
  BOOL OnHookMessage(UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override {
    // Counting one private message keeps the messages Windows sends on its own, during creation or
    // activation, out of the result.
    if (nMessage == WM_USER + 7) ++m_nCount;
    return CKTPSkinObject::OnHookMessage(nMessage, wParam, lParam, lResult);
  }
  int m_nCount = 0;
};
IMPLEMENT_DYNCREATE(CountingSkinObject, CKTPSkinObject)

const wchar_t kCountingClass[] = L"KtpSkinCountingWindow";

// A later subclasser that speaks the hand-over protocol and records what
// passes through it.
struct LaterSubclasser {
  // The next procedure down the chain. It is static because a window procedure has no object to
  // find it through, so one window at a time can use this subclasser.
  static WNDPROC s_pfnPrevious;
  static std::vector<UINT> s_messages;
  static LRESULT CALLBACK WndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    s_messages.push_back(nMessage);
    // In the hand-over, wParam is the procedure that leaves and lParam the one it had saved. It
    // concerns this subclasser only if the leaving one is directly below: the chain WndProc, skin,
    // DefWindowProcW then becomes WndProc, DefWindowProcW. The result 1 tells the sender that
    // somebody took it.
    if (nMessage == WM_HOOKMANAGER_SINKREMOVED && reinterpret_cast<WNDPROC>(wParam) == s_pfnPrevious) {
      s_pfnPrevious = reinterpret_cast<WNDPROC>(lParam);
      return 1;
    }
    // A hand-over for some other procedure goes down like any message, so that a subclasser
    // further below can take it.
    return CallWindowProcW(s_pfnPrevious, hWnd, nMessage, wParam, lParam);
  }
};
WNDPROC LaterSubclasser::s_pfnPrevious = nullptr;
std::vector<UINT> LaterSubclasser::s_messages;

}  // namespace

// ---- the window-class table ----------------------------------------------------------

TEST(KTPSkinObjectClassMap, StandardClassesAliasesAndNeverSkinnedClasses) {
  CKTPSkinObjectClassMap map;
  // A class of that name registered before: the alias does not replace it.
  auto* pOwnEdit = new CKTPSkinObjectClassInfo(RUNTIME_CLASS(CountingSkinObject));
  map.AddClass(L"TEdit", pOwnEdit);
  // Gives up the test's own reference. The map holds another, so the pointer stays usable in the
  // comparisons below.
  pOwnEdit->InternalRelease();
  map.AddStandardClasses();
  EXPECT_EQ(map.GetCount(), 18 + 20 + 3);

  CKTPSkinObjectClassInfo* pEdit = map.Lookup(L"Edit");
  ASSERT_NE(pEdit, nullptr);
  struct Case {
    LPCWSTR lpszName;
    CKTPSkinObjectClassInfo* pExpected;
  };
  // An alias must return the very same info object as the class it stands for, so comparing
  // pointers is enough. The mixed spellings show that lookups ignore case.
  const Case cases[] = {
      {L"edit", pEdit},
      {L"EDIT", pEdit},
      {L"tmemo", pEdit},
      {L"SysIPAddress32", pEdit},
      {L"TEdit", pOwnEdit},
      {L"ComboLBox", map.Lookup(L"ListBox")},
      {L"ttreeview", map.Lookup(L"SysTreeView32")},
      {L"NoSuchClass", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(map.Lookup(c.lpszName), c.pExpected) << CString(c.lpszName).GetString();
  EXPECT_EQ(pEdit->m_pOwnerMap, &map);

  for (LPCWSTR lpszName : {L"#32768", L"KTPSkinManagerMenu", L"syspager"}) {
    CKTPSkinObjectClassInfo* pInfo = map.Lookup(lpszName);
    ASSERT_NE(pInfo, nullptr) << CString(lpszName).GetString();
    // An entry that creates nothing is not the same as no entry. A class the table lacks falls
    // back to a frame object, while these are found and so stay without a skin.
    EXPECT_EQ(pInfo->CreateObject(lpszName, nullptr), nullptr) << "known, never skinned";
  }
  CKTPSkinObject* pObject = map.Lookup(L"Button")->CreateObject(L"Button", nullptr);
  ASSERT_NE(pObject, nullptr);
  EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CKTPSkinObject)));
  pObject->InternalRelease();
}

// ---- which windows get an object --------------------------------------------------------

TEST(KTPSkinManagerHooks, CreationHookSubclassesOnlySystemProcedures) {
  // The manager has to exist before the windows, because objects are attached while a window is
  // being created.
  TestSkinManager manager;
  const HWND hSystem = CreateTestWindow(kSystemClass);
  const HWND hOwn = CreateTestWindow(kOwnClass);
  const HWND hEmpty = CreateWindowExW(0, kSystemClass, L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);

  CKTPSkinObject* pSystem = manager.Lookup(hSystem);
  ASSERT_NE(pSystem, nullptr);
  EXPECT_TRUE(pSystem->IsSubclassed());
  EXPECT_EQ(WndProcOf(hSystem), &KTPSkinManagerWndProc);
  EXPECT_EQ(pSystem->GetOldWndProc(), reinterpret_cast<WNDPROC>(&DefWindowProcW));
  EXPECT_TRUE(pSystem->IsKindOf(RUNTIME_CLASS(CKTPSkinObjectFrame))) << "an unknown class gets a frame";

  CKTPSkinObject* pOwn = manager.Lookup(hOwn);
  ASSERT_NE(pOwn, nullptr);
  EXPECT_FALSE(pOwn->IsSubclassed()) << "a program's procedure reaches the skin through the default procedures";
  EXPECT_EQ(WndProcOf(hOwn), &OwnWndProc);
  EXPECT_EQ(manager.Lookup(hEmpty), nullptr) << "no style, no place, no size";

  // After WM_NCDESTROY the object is gone and the procedure given back.
  DestroyWindow(hSystem);
  // The destroyed window's handle serves only as a key here.
  EXPECT_EQ(manager.Lookup(hSystem), nullptr);
  DestroyWindow(hOwn);
  DestroyWindow(hEmpty);
  manager.RemoveAll(TRUE);
}

TEST(KTPSkinManagerHooks, SetHookFollowsTheClassNameRules) {
  TestSkinManager manager;
  // Automatic skinning is off so that the window has no object yet and the answer of SetHook
  // depends on the name passed to it.
  manager.SetAutoApplyWindows(FALSE);
  struct Case {
    LPCWSTR lpszClass;
    bool bObject;
    bool bWindowsForms;
  };
  // All the windows are really of kSystemClass. Only the name handed to SetHook changes from case
  // to case.
  const Case cases[] = {
      {L"tooltips_class32", false, false},
      {L"TOOLTIPS_CLASS32", false, false},
      {L"SysDragImageTwo", true, false},  // whole-name comparison
      {L"My Internet Explorer Pane", false, false},
      {L"my internet explorer pane", true, false},  // the fragment test has case
      {L"#32768", false, false},
      {L"WindowsForms10.EDIT.app.0.1", true, true},
      {L"WindowsForms10.NOSUCH.app.0.1", true, true},
  };
  for (const Case& c : cases) {
    const HWND hWnd = CreateTestWindow(kSystemClass);
    CKTPSkinObject* pObject = manager.SetHook(hWnd, c.lpszClass, nullptr, FALSE);
    EXPECT_EQ(pObject != nullptr, c.bObject) << CString(c.lpszClass).GetString();
    if (pObject) {
      EXPECT_EQ(pObject->m_bWindowsForms != FALSE, c.bWindowsForms) << CString(c.lpszClass).GetString();
      EXPECT_EQ(pObject, manager.Lookup(hWnd));
    }
    // A fresh window per case is needed, as an object left from the previous one would be found
    // again and returned.
    DestroyWindow(hWnd);
    EXPECT_EQ(manager.Lookup(hWnd), nullptr);
  }
  // The WindowsForms class whose middle names a known class gets that
  // class's object, an unknown one the frame.
  const HWND hWnd = CreateTestWindow(kSystemClass);
  // The part between the first two dots is looked up in the class table. NOSUCH is not there, so
  // the frame is chosen.
  CKTPSkinObject* pForms = manager.SetHook(hWnd, L"WindowsForms10.NOSUCH.app.0.1", nullptr, FALSE);
  ASSERT_NE(pForms, nullptr);
  EXPECT_TRUE(pForms->IsKindOf(RUNTIME_CLASS(CKTPSkinObjectFrame)));
  DestroyWindow(hWnd);
}

TEST(KTPSkinManagerHooks, NoMessageIsSkinnedTwice) {
  TestSkinManager manager;
  ASSERT_TRUE(manager.LoadSkin(skintest::OwnPath().c_str(), L"KtpTestSkin.ini"));
  auto* pInfo = new CKTPSkinObjectClassInfo(RUNTIME_CLASS(CountingSkinObject));
  // The class must be in the table before its window is created, since the creation hook picks the
  // object type from it.
  manager.GetClassMap()->AddClass(kCountingClass, pInfo);
  pInfo->InternalRelease();

  RegisterClasses();
  WNDCLASSW wc{};
  wc.lpfnWndProc = &DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kCountingClass;
  RegisterClassW(&wc);
  const HWND hWnd = CreateTestWindow(kCountingClass);
  // The cast gives null if the hook chose another type, for instance the frame used for unknown
  // classes.
  auto* pObject = dynamic_cast<CountingSkinObject*>(manager.Lookup(hWnd));
  ASSERT_NE(pObject, nullptr);
  // Asking again, by hand, gives the same object and no second subclass.
  EXPECT_EQ(manager.SetHook(hWnd, kCountingClass, nullptr, FALSE), pObject);
  // A second subclassing would have saved KTPSkinManagerWndProc here, and the skin would then
  // forward each message to itself.
  EXPECT_EQ(pObject->GetOldWndProc(), reinterpret_cast<WNDPROC>(&DefWindowProcW));

  SendMessageW(hWnd, WM_USER + 7, 0, 0);
  EXPECT_EQ(pObject->m_nCount, 1);

  // Another object recorded for the window by hand replaces the first,
  // which gives the window back first: still one pass per message.
  auto* pSecond = new CountingSkinObject;
  // This reference is returned only after the window is destroyed, so the object cannot disappear
  // together with the window.
  pSecond->InternalAddRef();
  pSecond->AttachHook(hWnd, nullptr, FALSE);
  manager.AddSkinObject(hWnd, pSecond);
  SendMessageW(hWnd, WM_USER + 7, 0, 0);
  // Zero is accepted as well as one. What must not happen is a count of 2, which would mean that
  // both the old and the new attachment passed the message on.
  EXPECT_LE(pSecond->m_nCount, 1);
  DestroyWindow(hWnd);
  pSecond->InternalRelease();
  manager.LoadSkin(nullptr, nullptr);
}

TEST(KTPSkinManagerHooks, WindowsOfThreadsWithoutTheHookGetNoObject) {
  TestSkinManager manager;
  // Written by the worker and read by the test after the join. The handles outlive their windows
  // and are then used only as keys.
  std::atomic<HWND> hPlain{nullptr};
  std::atomic<HWND> hHooked{nullptr};
  std::atomic<bool> bHookedSkinned{false};
  std::thread worker([&] {
    hPlain = CreateTestWindow(kSystemClass);
    // Placed between the two creations so that one thread shows both states: the window made
    // before has no hook, the one made after has.
    manager.EnableCurrentThread();
    hHooked = CreateTestWindow(kSystemClass);
    // Has to be read here, while the window still exists. The windows must also be destroyed on
    // this thread, as DestroyWindow fails for another thread's window.
    bHookedSkinned = WndProcOf(hHooked) == &KTPSkinManagerWndProc;
    DestroyWindow(hPlain);
    DestroyWindow(hHooked);
  });
  worker.join();
  EXPECT_TRUE(bHookedSkinned) << "a thread that enabled itself gets its windows skinned";
  EXPECT_EQ(manager.Lookup(hPlain), nullptr);
  EXPECT_EQ(manager.Lookup(hHooked), nullptr) << "removed with its window";
}

// ---- default processing ----------------------------------------------------------------

namespace {
// Holds what the last fake was called with. nFunction tells which one it was: 1 CallWindowProc, 2
// DefWindowProc, 4 DefFrameProc, 9 the saved procedure, and 0 for no call. The field extra carries
// the procedure or the client window for the two functions that have one.
struct DefCall {
  int nFunction = 0;
  HWND hWnd = nullptr;
  LONG_PTR extra = 0;
  UINT nMessage = 0;
};
DefCall g_lastCall;
// The fakes copy the parameter lists of the system functions they replace, because they are called
// through a FARPROC that is cast back. Each returns a value of its own, so the result also shows
// the route taken.
LRESULT WINAPI FakeCallWindowProc(WNDPROC pfn, HWND hWnd, UINT nMessage, WPARAM, LPARAM) {
  g_lastCall = {1, hWnd, reinterpret_cast<LONG_PTR>(pfn), nMessage};
  return 11;
}
LRESULT WINAPI FakeDefWindowProc(HWND hWnd, UINT nMessage, WPARAM, LPARAM) {
  g_lastCall = {2, hWnd, 0, nMessage};
  return 22;
}
LRESULT WINAPI FakeDefFrameProc(HWND hWnd, HWND hClient, UINT nMessage, WPARAM, LPARAM) {
  g_lastCall = {4, hWnd, reinterpret_cast<LONG_PTR>(hClient), nMessage};
  return 44;
}
LRESULT CALLBACK RecordingProc(HWND hWnd, UINT nMessage, WPARAM, LPARAM) {
  g_lastCall = {9, hWnd, 0, nMessage};
  return 99;
}
}  // namespace

TEST(KTPSkinObject, DefaultProcessingGoesWhereTheTopDescriptorSays) {
  TestSkinManager manager;
  // The window must come without an object, as the test attaches one itself and controls its saved
  // procedure.
  manager.SetAutoApplyWindows(FALSE);
  const HWND hWnd = CreateTestWindow(kOwnClass);
  auto* pObject = new CKTPSkinObject;
  pObject->AttachHook(hWnd, nullptr, FALSE);
  // Replaces the saved procedure with the recorder, so a message sent down the skin's own path is
  // seen and returns 99.
  pObject->m_pOldWndProc = &RecordingProc;

  struct Case {
    int nKind;
    FARPROC pfn;
    LONG_PTR extra;
    LRESULT lExpected;
    DefCall expected;
  };
  // An invented handle. It is only passed through to the fake, which stores it and never uses it
  // as a window.
  const auto hClient = reinterpret_cast<HWND>(static_cast<LONG_PTR>(0x1234));
  // The dialog case can borrow FakeDefWindowProc because DefDlgProc takes the same four
  // parameters. The frame case needs a fake of its own, with the client window as an extra
  // parameter.
  const Case cases[] = {
      {CKTPSkinObject::defSkinWndProc, nullptr, 0, 99, {9, hWnd, 0, WM_USER}},
      {CKTPSkinObject::defCallWindowProc,
       reinterpret_cast<FARPROC>(&FakeCallWindowProc),
       0x5678,
       11,
       {1, hWnd, 0x5678, WM_USER}},
      {CKTPSkinObject::defDefWindowProc, reinterpret_cast<FARPROC>(&FakeDefWindowProc), 0, 22, {2, hWnd, 0, WM_USER}},
      {CKTPSkinObject::defDefDlgProc, reinterpret_cast<FARPROC>(&FakeDefWindowProc), 0, 22, {2, hWnd, 0, WM_USER}},
      {CKTPSkinObject::defDefFrameProc,
       reinterpret_cast<FARPROC>(&FakeDefFrameProc),
       reinterpret_cast<LONG_PTR>(hClient),
       44,
       {4, hWnd, reinterpret_cast<LONG_PTR>(hClient), WM_USER}},
  };
  for (const Case& c : cases) {
    // Cleared so that a case in which nothing is called cannot pass on the record of the case
    // before it.
    g_lastCall = {};
    // Descriptors form a stack and the top one decides where DefWindowProc goes. Each push is
    // paired with a pop, so one case cannot affect the next.
    pObject->PushDescriptor(WM_USER, c.nKind, c.pfn, c.extra);
    EXPECT_EQ(pObject->GetDescriptorMessage(), static_cast<UINT>(WM_USER));
    EXPECT_EQ(pObject->DefWindowProc(WM_USER, 0, 0), c.lExpected) << c.nKind;
    EXPECT_EQ(g_lastCall.nFunction, c.expected.nFunction) << c.nKind;
    EXPECT_EQ(g_lastCall.hWnd, c.expected.hWnd) << c.nKind;
    EXPECT_EQ(g_lastCall.extra, c.expected.extra) << c.nKind;
    pObject->PopDescriptor();
  }
  // The stack is empty again, which is reported as message 0.
  EXPECT_EQ(pObject->GetDescriptorMessage(), 0u);
  pObject->PopDescriptor();  // a pop too many changes nothing
  // The object lets go of the window before its reference is dropped, and the window is destroyed
  // last.
  pObject->UnattachHook(FALSE);
  pObject->InternalRelease();
  DestroyWindow(hWnd);
}

// ---- the hand-over between subclassers ------------------------------------------------

TEST(KTPSkinObject, LaterSubclasserKeepsWorkingWhenTheSkinLetsGo) {
  TestSkinManager manager;
  const HWND hWnd = CreateTestWindow(kSystemClass);
  ASSERT_EQ(WndProcOf(hWnd), &KTPSkinManagerWndProc);
  LaterSubclasser::s_messages.clear();
  // SetWindowLongPtrW returns the procedure it replaces, here the skin's. The chain is now
  // LaterSubclasser, skin, DefWindowProcW.
  LaterSubclasser::s_pfnPrevious = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LaterSubclasser::WndProc)));
  ASSERT_EQ(LaterSubclasser::s_pfnPrevious, &KTPSkinManagerWndProc);

  manager.RemoveAll(TRUE);  // asks the window before it writes anything
  EXPECT_EQ(WndProcOf(hWnd), &LaterSubclasser::WndProc) << "the later subclasser stays in place";
  // The skin sent its own procedure as wParam and DefWindowProcW as lParam. The subclasser took
  // the second as its next procedure, so the skin is out of the chain without having written to
  // the window.
  EXPECT_EQ(LaterSubclasser::s_pfnPrevious, reinterpret_cast<WNDPROC>(&DefWindowProcW));

  // Emptied again so that the later check sees only messages that arrive after the skin has gone.
  LaterSubclasser::s_messages.clear();
  SetWindowTextW(hWnd, L"still works");
  wchar_t szText[32] = {};
  GetWindowTextW(hWnd, szText, 32);
  EXPECT_STREQ(szText, L"still works");
  EXPECT_FALSE(LaterSubclasser::s_messages.empty());
  DestroyWindow(hWnd);
}

namespace {
// A later subclasser that knows nothing of the hand-over.
struct SilentSubclasser {
  static WNDPROC s_pfnPrevious;
  static int s_nSeen;
  static LRESULT CALLBACK WndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    if (nMessage == WM_SETTEXT) ++s_nSeen;
    return CallWindowProcW(s_pfnPrevious, hWnd, nMessage, wParam, lParam);
  }
};
WNDPROC SilentSubclasser::s_pfnPrevious = nullptr;
int SilentSubclasser::s_nSeen = 0;
}  // namespace

// Nobody takes the hand-over: the skin must not write its saved procedure
// over the later subclasser (which would cut it out); its procedure stays in
// the chain and forwards until the window dies.
TEST(KTPSkinObject, LaterSubclasserThatDoesNotAnswerIsNotCutOut) {
  TestSkinManager manager;
  const HWND hWnd = CreateTestWindow(kSystemClass);
  ASSERT_EQ(WndProcOf(hWnd), &KTPSkinManagerWndProc);
  SilentSubclasser::s_nSeen = 0;
  SilentSubclasser::s_pfnPrevious = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SilentSubclasser::WndProc)));
  // The count covers all windows and not just this one, so the test compares against its value
  // from before.
  const int nLeftBefore = KTPGetLeftWindowCount();

  manager.RemoveAll(TRUE);
  EXPECT_EQ(WndProcOf(hWnd), &SilentSubclasser::WndProc) << "the later subclasser stays in place";
  // One window more is left with the skin's procedure in its chain: SilentSubclasser, skin,
  // DefWindowProcW.
  EXPECT_EQ(KTPGetLeftWindowCount(), nLeftBefore + 1);
  SetWindowTextW(hWnd, L"still works");
  wchar_t szText[32] = {};
  GetWindowTextW(hWnd, szText, 32);
  EXPECT_STREQ(szText, L"still works");
  // SetWindowTextW sends one WM_SETTEXT and reading the text back sends none. More than one would
  // mean the message went round the chain twice.
  EXPECT_EQ(SilentSubclasser::s_nSeen, 1);

  DestroyWindow(hWnd);
  EXPECT_EQ(KTPGetLeftWindowCount(), nLeftBefore) << "the forwarder goes with its window";
}

TEST(KTPSkinObject, TakesOverFromAnEarlierSubclasserThatLeaves) {
  TestSkinManager manager;
  const HWND hWnd = CreateTestWindow(kSystemClass);
  CKTPSkinObject* pObject = manager.Lookup(hWnd);
  ASSERT_NE(pObject, nullptr);
  // A subclasser below the skin leaves and hands over the procedure it saved.
  const auto pfnLeaving = reinterpret_cast<WNDPROC>(&DefWindowProcW);
  // No real subclasser is needed, only its message. The skin's saved procedure is DefWindowProcW,
  // which equals wParam, so it saves OwnWndProc in its place and answers 1.
  EXPECT_EQ(SendMessageW(hWnd, WM_HOOKMANAGER_SINKREMOVED, reinterpret_cast<WPARAM>(pfnLeaving),
                         reinterpret_cast<LPARAM>(&OwnWndProc)),
            1);
  EXPECT_EQ(pObject->GetOldWndProc(), &OwnWndProc);
  // A hand-over for another procedure is not the skin's.
  EXPECT_EQ(SendMessageW(hWnd, WM_HOOKMANAGER_SINKREMOVED, reinterpret_cast<WPARAM>(&RecordingProc), 0), 0);
  EXPECT_EQ(pObject->GetOldWndProc(), &OwnWndProc);
  DestroyWindow(hWnd);
}

// ---- property-sheet pages ------------------------------------------------------------------

namespace {
// The tab control the fake sheet reports. A case sets it to null to act as a sheet that has none.
HWND g_hTab = nullptr;
// Answers the one property-sheet message the dialog-kind test depends on and leaves the rest to
// the default procedure.
LRESULT CALLBACK FakeSheetProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == PSM_GETTABCONTROL) return reinterpret_cast<LRESULT>(g_hTab);
  return DefWindowProcW(hWnd, nMessage, wParam, lParam);
}
}  // namespace

// Kind 6 needs all of these at once: the DS_CONTROL style, a tab control, data that starts with
// the sheet's own handle and no wizard flag. Each case after the first breaks one condition and
// must give 2.
TEST(KTPSkinManagerHooks, PageDialogKindOnlyFromTheSheetsOwnData) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = &FakeSheetProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"KtpSkinFakeSheet";
  // Reserves the extra window bytes a dialog has. DWLP_USER is an offset into them, so without
  // this room the data could not be stored.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  RegisterClassW(&wc);
  TestSkinManager manager;
  manager.SetAutoApplyWindows(FALSE);
  const HWND hSheet =
      CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  // Created as a child of the sheet, so destroying the sheet at the end removes it too.
  g_hTab = CreateTestWindow(kOwnClass, WS_CHILD, hSheet);

  // The sheet's data: its own handle first, then its header.
  struct SheetData {
    HWND hwnd;
    PROPSHEETHEADERW header;
  };
  SheetData normal{hSheet, {}};
  normal.header.dwSize = sizeof(PROPSHEETHEADERW);
  // Copied from the normal data so that the wizard flag is the only difference between the two.
  SheetData wizard = normal;
  wizard.header.dwFlags = PSH_WIZARD;
  // Laid out in the same way but starting with a handle that is not the sheet's, which marks the
  // data as not belonging to it.
  SheetData foreign{reinterpret_cast<HWND>(static_cast<LONG_PTR>(0x42)), {}};

  CREATESTRUCTW cs{};
  cs.hwndParent = hSheet;
  cs.style = WS_CHILD | DS_CONTROL;
  struct Case {
    LONG_PTR data;
    LONG style;
    bool bTab;
    int nKind;
  };
  // The value 0x10 is not a mapped address. The kind must still come back as 2, so the data may
  // not be read without a check.
  const Case cases[] = {
      {reinterpret_cast<LONG_PTR>(&normal), WS_CHILD | DS_CONTROL, true, 6},
      {reinterpret_cast<LONG_PTR>(&wizard), WS_CHILD | DS_CONTROL, true, 2},
      {reinterpret_cast<LONG_PTR>(&foreign), WS_CHILD | DS_CONTROL, true, 2},  // another dialog's data
      {static_cast<LONG_PTR>(0x10), WS_CHILD | DS_CONTROL, true, 2},           // not readable at all
      {reinterpret_cast<LONG_PTR>(&normal), WS_CHILD, true, 2},                // no DS_CONTROL
      {reinterpret_cast<LONG_PTR>(&normal), WS_CHILD | DS_CONTROL, false, 2},  // no tab control
  };
  for (const Case& c : cases) {
    SetWindowLongPtrW(hSheet, DWLP_USER, c.data);
    // Saved and put back around the call, so the case without a tab control does not spoil any
    // case after it.
    const HWND hSavedTab = g_hTab;
    if (!c.bTab) g_hTab = nullptr;
    cs.style = c.style;
    EXPECT_EQ(KTPSkinGetDialogKind(&manager, nullptr, &cs), c.nKind) << c.data << " " << c.style;
    g_hTab = hSavedTab;
  }
  // Without creation data there is no parent or style to judge by, and the answer is again 2.
  EXPECT_EQ(KTPSkinGetDialogKind(&manager, nullptr, nullptr), 2);
  // The slot held pointers to local variables. It is emptied before the window receives its
  // destruction messages.
  SetWindowLongPtrW(hSheet, DWLP_USER, 0);
  DestroyWindow(hSheet);
}

// ---- the reorder event ---------------------------------------------------------------------

TEST(KTPSkinManagerHooks, ReorderEventStartsTheRefreshTimerOfDialogFrames) {
  // The system never sends the event here: it is called as the system would.
  TestSkinManager manager;
  ASSERT_TRUE(manager.LoadSkin(skintest::OwnPath().c_str(), L"KtpTestSkin.ini"));
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, 0x00C00000 = 0x00800000 + 0x00400000. The
  // next window has only the border bit, so the dialog-frame bit is what separates them.
  const HWND hDialogFrame = CreateTestWindow(kSystemClass, WS_POPUP | WS_CAPTION);
  const HWND hPlain = CreateTestWindow(kSystemClass, WS_POPUP | WS_BORDER);
  const HWND hNoObject = CreateTestWindow(kOwnClass, WS_POPUP | WS_CAPTION);
  // Windows of this class get an object as well. It is taken away so that the window has the right
  // style but nothing to refresh.
  manager.Remove(hNoObject, TRUE);

  for (HWND hWnd : {hDialogFrame, hPlain, hNoObject})
    KTPSkinManagerWinEventProc(nullptr, EVENT_OBJECT_REORDER, hWnd, OBJID_WINDOW, 0, 0, 0);
  // A different event must start no timer either. The check on hPlain below covers this call too.
  KTPSkinManagerWinEventProc(nullptr, EVENT_OBJECT_CREATE, hPlain, OBJID_WINDOW, 0, 0, 0);
  // KillTimer succeeds only if the timer exists, so it checks and removes in one step. The removal
  // also matters for the last check, which needs this window to start without a timer.
  EXPECT_TRUE(KillTimer(hDialogFrame, kKTPSkinFrameRefreshTimer));
  EXPECT_FALSE(KillTimer(hPlain, kKTPSkinFrameRefreshTimer)) << "no dialog frame";
  EXPECT_FALSE(KillTimer(hNoObject, kKTPSkinFrameRefreshTimer)) << "no skin object";

  // Clears the frame bit alone and leaves the other options as they were.
  manager.SetApplyOptions(manager.GetApplyOptions() & ~static_cast<DWORD>(ktpSkinApplyFrame));
  KTPSkinManagerWinEventProc(nullptr, EVENT_OBJECT_REORDER, hDialogFrame, OBJID_WINDOW, 0, 0, 0);
  EXPECT_FALSE(KillTimer(hDialogFrame, kKTPSkinFrameRefreshTimer)) << "frames are not skinned";
  for (HWND hWnd : {hDialogFrame, hPlain, hNoObject}) DestroyWindow(hWnd);
  manager.LoadSkin(nullptr, nullptr);
}

// ---- small rules --------------------------------------------------------------------------

TEST(KTPSkinManagerHooks, DCsOfSkinnedWindowsAndOfNoWindow) {
  TestSkinManager manager;
  const HWND hWnd = CreateTestWindow(kSystemClass);
  const HDC hWindowDC = GetDC(hWnd);
  // A memory DC belongs to no window, so there is no object to ask and the apply options decide.
  // 31 is 11111 in binary and 15 is 01111, so the answer hangs on the bit worth 16.
  const HDC hMemoryDC = CreateCompatibleDC(nullptr);
  EXPECT_TRUE(manager.IsDCSkinned(hWindowDC));
  manager.SetApplyOptions(31);
  EXPECT_TRUE(manager.IsDCSkinned(hMemoryDC));
  manager.SetApplyOptions(15);
  EXPECT_FALSE(manager.IsDCSkinned(hMemoryDC));
  // The DC itself stays valid. Only the window's object is gone, and the answer for the same DC
  // changes with it.
  manager.Remove(hWnd, TRUE);
  EXPECT_FALSE(manager.IsDCSkinned(hWindowDC));
  DeleteDC(hMemoryDC);
  ReleaseDC(hWnd, hWindowDC);
  DestroyWindow(hWnd);

  const HWND hParent = CreateTestWindow(kOwnClass);
  const HWND hChild = CreateTestWindow(kOwnClass, WS_CHILD | WS_VISIBLE, hParent);
  // The path lists class names from the outermost window inwards. FALSE includes the window
  // itself, giving the name twice for this parent and child. TRUE leaves it out, so one name
  // remains here and just the slash for a top-level window.
  EXPECT_EQ(KTPSkinGetWindowClassPath(hChild, FALSE), CString(L"/KtpSkinOwnWindow/KtpSkinOwnWindow"));
  EXPECT_EQ(KTPSkinGetWindowClassPath(hChild, TRUE), CString(L"/KtpSkinOwnWindow"));
  EXPECT_EQ(KTPSkinGetWindowClassPath(hParent, TRUE), CString(L"/"));
  EXPECT_FALSE(manager.IsWindowExcluded(hChild, nullptr, nullptr, TRUE));
  // The name passed in is the one judged, even though the window's real class is another.
  EXPECT_TRUE(manager.IsWindowExcluded(hChild, L"IME", nullptr, FALSE));
  DestroyWindow(hParent);
}

// ---- skin changes on other threads ----------------------------------------------------

namespace {
// Notes the calling thread and both states before the base class acts on the change.
class ThreadRecordingObject : public CKTPSkinObject {
  DECLARE_DYNCREATE(ThreadRecordingObject)
 public:
  void OnSkinChanged(BOOL bPrevState, BOOL bNewState) override {
    s_changes.push_back({GetCurrentThreadId(), bPrevState, bNewState});
    CKTPSkinObject::OnSkinChanged(bPrevState, bNewState);
  }
  struct Change {
    DWORD dwThread;
    BOOL bPrev, bNew;
  };
  // Needs no lock: the test clears it before the worker starts and reads it after the worker has
  // been joined.
  static std::vector<Change> s_changes;
};
IMPLEMENT_DYNCREATE(ThreadRecordingObject, CKTPSkinObject)
std::vector<ThreadRecordingObject::Change> ThreadRecordingObject::s_changes;
}  // namespace

TEST(KTPSkinManagerHooks, SkinChangesReachObjectsOfOtherThreadsOnTheirThread) {
  TestSkinManager manager;
  const wchar_t kRecordingClass[] = L"KtpSkinRecordingWindow";
  auto* pInfo = new CKTPSkinObjectClassInfo(RUNTIME_CLASS(ThreadRecordingObject));
  manager.GetClassMap()->AddClass(kRecordingClass, pInfo);
  pInfo->InternalRelease();
  WNDCLASSW wc{};
  wc.lpfnWndProc = &DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kRecordingClass;
  RegisterClassW(&wc);
  ThreadRecordingObject::s_changes.clear();

  // Tells the test that the worker's window, thread id and message queue are all there. Without
  // that wait the lookup could run before the window exists.
  HANDLE hReady = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<DWORD> dwWorker{0};
  std::atomic<HWND> hWnd{nullptr};
  std::thread worker([&] {
    // Must come before the window is created, otherwise the window would get no object to notify.
    manager.EnableCurrentThread();
    hWnd = CreateWindowExW(0, kRecordingClass, L"", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
    dwWorker = GetCurrentThreadId();
    MSG msg;
    // Makes sure this thread has a message queue before it reports ready, because
    // PostThreadMessageW fails for a thread without one.
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    SetEvent(hReady);
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    // Reached when GetMessageW returns 0 for the quit message. The window has to be destroyed on
    // the thread that created it.
    DestroyWindow(hWnd);
  });
  WaitForSingleObject(hReady, INFINITE);
  ASSERT_NE(manager.Lookup(hWnd), nullptr);
  // Loading and then unloading makes two changes. The worker must be running its message loop
  // meanwhile, so that they can be carried out on its thread.
  ASSERT_TRUE(manager.LoadSkin(skintest::OwnPath().c_str(), L"KtpTestSkin.ini"));
  manager.LoadSkin(nullptr, nullptr);
  // The quit is taken only once the queue holds nothing else.
  PostThreadMessageW(dwWorker, WM_QUIT, 0, 0);
  worker.join();
  // Closed after the join, when the worker can no longer signal it.
  CloseHandle(hReady);

  // An assertion and not an expectation, since the elements 0 and 1 are read below. The first
  // change has a skin as its new state, and the second goes from TRUE to FALSE.
  ASSERT_EQ(ThreadRecordingObject::s_changes.size(), 2u);
  for (const auto& change : ThreadRecordingObject::s_changes) EXPECT_EQ(change.dwThread, dwWorker.load());
  EXPECT_EQ(ThreadRecordingObject::s_changes[0].bNew, TRUE);
  EXPECT_EQ(ThreadRecordingObject::s_changes[1].bPrev, TRUE);
  EXPECT_EQ(ThreadRecordingObject::s_changes[1].bNew, FALSE) << "the change to no skin arrives as well";
}
