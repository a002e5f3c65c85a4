// Message maps, reflection, the creation hook and the per-thread handle maps.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "platform/platform.h"

namespace {

// Drives real windows through the message-map layer and checks what SendMessage returns and which
// handlers ran. The fixture builds one top-level window with three child controls. A test sends a
// message to the window, or clicks a child whose notification goes to the parent, where the
// child's own reflection entry gets the first chance at it. Handlers only count calls, keep
// arguments or return telling values, and the tests read these public fields after the synchronous
// call. The later tests cover exceptions, destruction, handle maps per thread, subclassing and
// lookups shared between classes.
constexpr UINT kPrivateMessage = WM_USER + 7;
constexpr UINT kButtonId = 101;
constexpr UINT kReflectingButtonId = 102;
constexpr UINT kStaticId = 103;
constexpr UINT kThrowMessage = WM_USER + 9;

UINT registeredMessage() {
  // The local static makes the registration run on the first call only; later calls return the
  // same id.
  static const UINT id = ::RegisterWindowMessageW(L"Platform.Test.Registered");
  return id;
}
// Stays 0 until SetUp stores the id. The map entry names this variable because the id is known
// only at run time.
UINT g_registeredMessage = 0;

// A button that wants its own clicks, and lets the parent see them as well
// when asked to.
class ReflectingButton : public CButton {
 public:
  int clicks = 0;
  bool passOn = false;

 protected:
  BOOL OnReflectedClick() {
    ++clicks;
    // The count goes up in both cases, and the result decides only the routing: TRUE ends it at
    // the control, FALSE lets the parent's entry run too. One click of each kind gives clicks 2
    // and reflectingClicks 1.
    return passOn ? FALSE : TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingButton, CButton)
  ON_CONTROL_REFLECT_EX(BN_CLICKED, &ReflectingButton::OnReflectedClick)
END_MESSAGE_MAP()

// A static that paints its own background.
class ColouredStatic : public CStatic {
 public:
  // Owned by the control object. CtlColor hands out only the handle, so the brush has to live as
  // long as the control may be painted.
  CBrush brush{RGB(1, 2, 3)};
  // Starts outside the CTLCOLOR_ values, so the comparison with CTLCOLOR_STATIC can hold only if
  // the handler ran.
  UINT lastCtlColor = 0xFFFF;

 protected:
  HBRUSH CtlColor(CDC*, UINT nCtlColor) {
    lastCtlColor = nCtlColor;
    return brush;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ColouredStatic, CStatic)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class TestWindow : public CWnd {
 public:
  bool attachedAtCreate = false;
  int createCount = 0;
  int privateCount = 0;
  WPARAM privateWParam = 0;
  int registeredCount = 0;
  int buttonClicks = 0;
  int reflectingClicks = 0;
  int destroyCount = 0;
  bool postNcDestroyed = false;

 protected:
  int OnCreate(LPCREATESTRUCTW cs) {
    ++createCount;
    // Has to be read inside WM_CREATE: once CreateEx has returned, the object would look attached
    // even if that had happened too late.
    attachedAtCreate = m_hWnd != nullptr && CWnd::FromHandlePermanent(m_hWnd) == this;
    return CWnd::OnCreate(cs);
  }
  void OnDestroy() {
    ++destroyCount;
    CWnd::OnDestroy();
  }
  LRESULT OnPrivate(WPARAM wParam, LPARAM) {
    ++privateCount;
    privateWParam = wParam;
    // Differs from the 0 of an unhandled or failed message, so a 42 at the sender shows that the
    // handler's result came back.
    return 42;
  }
  LRESULT OnRegistered(WPARAM wParam, LPARAM lParam) {
    ++registeredCount;
    // Uses both parameters, so 3 and 4 giving 7 shows that neither was lost on the way.
    return static_cast<LRESULT>(wParam + lParam);
  }
  LRESULT OnThrow(WPARAM wParam, LPARAM) {
    // A wParam of 1 throws a CException by pointer; other values go on to the standard exception
    // thrown by value. The window procedure has to stop both kinds.
    if (wParam == 1) AfxThrowInvalidArgException();
    throw std::runtime_error("handler failed");
  }
  void OnButton() { ++buttonClicks; }
  void OnReflectingButton() { ++reflectingClicks; }
  // Only records the call. It must not delete the object, which the fixture holds by value.
  void PostNcDestroy() override { postNcDestroyed = true; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestWindow, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_MESSAGE(kPrivateMessage, &TestWindow::OnPrivate)
  ON_MESSAGE(kThrowMessage, &TestWindow::OnThrow)
  ON_REGISTERED_MESSAGE(g_registeredMessage, &TestWindow::OnRegistered)
  ON_BN_CLICKED(kButtonId, &TestWindow::OnButton)
  ON_BN_CLICKED(kReflectingButtonId, &TestWindow::OnReflectingButton)
END_MESSAGE_MAP()

class MessageMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before CreateEx, which already sends messages through the map while it runs.
    g_registeredMessage = registeredMessage();
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"platform test", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    ASSERT_TRUE(button.Create(L"Plain", WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 80, 20), &window, kButtonId));
    ASSERT_TRUE(
        reflecting.Create(L"Own", WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 30, 80, 50), &window, kReflectingButtonId));
    ASSERT_TRUE(coloured.Create(L"Text", WS_VISIBLE, CRect(0, 60, 80, 80), &window, kStaticId));
  }
  void TearDown() override {
    // A test may have destroyed the window itself, or its creation may have failed. In both cases
    // the handle is null here.
    if (window.m_hWnd != nullptr) window.DestroyWindow();
  }

  // Declared before the controls, so it is destructed after them; TearDown has destroyed the real
  // windows by then.
  TestWindow window;
  CButton button;
  ReflectingButton reflecting;
  ColouredStatic coloured;
};

TEST_F(MessageMapTest, ObjectIsAttachedBeforeWmCreate) {
  EXPECT_EQ(window.createCount, 1);
  EXPECT_TRUE(window.attachedAtCreate);
  EXPECT_EQ(CWnd::FromHandlePermanent(window.m_hWnd), &window);
  EXPECT_EQ(CWnd::FromHandlePermanent(button.m_hWnd), &button);
}

TEST_F(MessageMapTest, OnMessageAndRegisteredMessageReachTheirHandlers) {
  // A send within one thread calls the window procedure directly, so the counters are up to date
  // when it returns.
  EXPECT_EQ(window.SendMessage(kPrivateMessage, 5, 0), 42);
  EXPECT_EQ(window.privateCount, 1);
  EXPECT_EQ(window.privateWParam, 5u);

  EXPECT_EQ(window.SendMessage(g_registeredMessage, 3, 4), 7);
  EXPECT_EQ(window.registeredCount, 1);
}

TEST_F(MessageMapTest, UnmappedMessagesTakeTheDefaultPath) {
  // WM_SETTEXT is not mapped: DefWindowProc stores the text.
  window.SetWindowText(L"changed");
  CString text;
  window.GetWindowText(text);
  EXPECT_EQ(text, L"changed");
  EXPECT_EQ(window.privateCount, 0);
}

TEST_F(MessageMapTest, ButtonClickReachesParentCommandEntry) {
  // BM_CLICK makes the button send its parent a WM_COMMAND with BN_CLICKED and its id, and the id
  // selects OnButton.
  button.SendMessage(BM_CLICK);
  EXPECT_EQ(window.buttonClicks, 1);
}

TEST_F(MessageMapTest, ReflectedNotificationIsHandledByTheControl) {
  reflecting.SendMessage(BM_CLICK);
  EXPECT_EQ(reflecting.clicks, 1);
  EXPECT_EQ(window.reflectingClicks, 0) << "the control consumed its own click";

  reflecting.passOn = true;
  reflecting.SendMessage(BM_CLICK);
  EXPECT_EQ(reflecting.clicks, 2);
  EXPECT_EQ(window.reflectingClicks, 1) << "a declining reflection handler lets the parent see it";
}

TEST_F(MessageMapTest, ColourRequestIsReflectedToTheControl) {
  CClientDC dc(&coloured);
  // Sent to the parent, as Windows does it. The handle in lParam tells the layer which control to
  // reflect the request to.
  LRESULT brush = window.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.m_hDC),
                                     reinterpret_cast<LPARAM>(coloured.m_hWnd));
  EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), static_cast<HBRUSH>(coloured.brush));
  EXPECT_EQ(coloured.lastCtlColor, static_cast<UINT>(CTLCOLOR_STATIC));

  // A control without a reflection entry gets the default colours.
  LRESULT plain =
      window.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc.m_hDC), reinterpret_cast<LPARAM>(button.m_hWnd));
  EXPECT_NE(reinterpret_cast<HBRUSH>(plain), static_cast<HBRUSH>(coloured.brush));
}

TEST_F(MessageMapTest, ExceptionsStopAtTheWindowProcedure) {
  // The result is 0 for both kinds. An exception that left the window procedure would unwind
  // through the system code that called it.
  EXPECT_EQ(window.SendMessage(kThrowMessage, 1, 0), 0);  // CException*
  EXPECT_EQ(window.SendMessage(kThrowMessage, 2, 0), 0);  // std::exception
  // The window still works afterwards.
  EXPECT_EQ(window.SendMessage(kPrivateMessage, 1, 0), 42);
}

TEST_F(MessageMapTest, DestructionDetachesAndCallsPostNcDestroy) {
  // Copied first, because detaching clears m_hWnd and the map lookups below need the old values.
  HWND hWnd = window.m_hWnd;
  HWND hButton = button.m_hWnd;
  ASSERT_TRUE(window.DestroyWindow());
  EXPECT_EQ(window.destroyCount, 1);
  EXPECT_TRUE(window.postNcDestroyed);
  EXPECT_EQ(window.m_hWnd, nullptr);
  EXPECT_EQ(button.m_hWnd, nullptr) << "children are detached with their windows";
  EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(hButton), nullptr);
}

TEST_F(MessageMapTest, HandleMapsArePerThread) {
  HWND hWnd = window.m_hWnd;
  // A non-null start value shows that the thread really stored null. It is only compared, not
  // dereferenced.
  CWnd* permanentThere = reinterpret_cast<CWnd*>(1);
  CWnd* temporaryThere = nullptr;
  HWND temporaryHandle = nullptr;
  std::thread other([&] {
    permanentThere = CWnd::FromHandlePermanent(hWnd);
    temporaryThere = CWnd::FromHandle(hWnd);
    // Read inside the thread, since the temporary object belongs to that thread's map. After the
    // join only its address is compared.
    temporaryHandle = temporaryThere ? temporaryThere->m_hWnd : nullptr;
    // The same thread gets the same temporary back.
    if (CWnd::FromHandle(hWnd) != temporaryThere) temporaryHandle = nullptr;
  });
  other.join();
  EXPECT_EQ(permanentThere, nullptr);
  EXPECT_NE(temporaryThere, nullptr);
  EXPECT_NE(temporaryThere, &window);
  EXPECT_EQ(temporaryHandle, hWnd);
  EXPECT_EQ(CWnd::FromHandle(hWnd), &window);
}

TEST_F(MessageMapTest, SubclassedWindowKeepsItsOwnProcedureForDefault) {
  // An edit control created outside the layer, then subclassed: its own
  // procedure still handles what the object does not.
  HWND edit = ::CreateWindowExW(0, L"EDIT", L"abc", WS_CHILD, 0, 0, 50, 20, window.m_hWnd, nullptr, nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  CWnd wrapper;
  ASSERT_TRUE(wrapper.SubclassWindow(edit));
  // Compares the two routes with each other, so the test needs no knowledge of the control's
  // default limit.
  EXPECT_EQ(wrapper.SendMessage(EM_GETLIMITTEXT), ::SendMessageW(edit, EM_GETLIMITTEXT, 0, 0));
  wrapper.SendMessage(EM_LIMITTEXT, 7);
  EXPECT_EQ(wrapper.SendMessage(EM_GETLIMITTEXT), 7);
  // Detaches the wrapper while the edit still exists, so the wrapper holds no window when it goes
  // out of scope.
  EXPECT_EQ(wrapper.UnsubclassWindow(), edit);
  EXPECT_EQ(CWnd::FromHandlePermanent(edit), nullptr);
  ::DestroyWindow(edit);
}

// A base that answers a message and a derived class that answers it its own way.
class AnsweringBase : public CWnd {
 protected:
  LRESULT OnAsk(WPARAM, LPARAM) { return 1; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(AnsweringBase, CWnd)
  ON_MESSAGE(kPrivateMessage, &AnsweringBase::OnAsk)
END_MESSAGE_MAP()
class AnsweringDerived : public AnsweringBase {
 protected:
  LRESULT OnAskDerived(WPARAM, LPARAM) { return 2; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(AnsweringDerived, AnsweringBase)
  ON_MESSAGE(kPrivateMessage, &AnsweringDerived::OnAskDerived)
END_MESSAGE_MAP()
class AnsweringSilent : public AnsweringBase {};  // no map of its own: the base's answers

TEST_F(MessageMapTest, EachClassKeepsItsOwnAnswerWhenLookupsAreRemembered) {
  AnsweringBase base;
  AnsweringDerived derived;
  AnsweringSilent silent;
  CWnd* windows[] = {&base, &derived, &silent};
  for (CWnd* w : windows) ASSERT_TRUE(w->CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // Interleaved and repeated, so that remembered lookups are used across classes and threads.
  const LRESULT expected[] = {1, 2, 1};
  // A lookup remembered by message alone would give the derived window the base's 1, or the silent
  // one the derived 2. The repeats make sure that remembered answers are used as well.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(windows[i]->SendMessage(kPrivateMessage), expected[i]) << round << ":" << i;
  }
  // Stays 0 if the window cannot be created, which then fails the comparison with 2.
  LRESULT derivedOnOtherThread = 0;
  std::thread other([&] {
    // Created, used and destroyed in this thread, because a window and its handle-map entry belong
    // to the thread that made them.
    AnsweringDerived onOtherThread;
    if (onOtherThread.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr)) {
      derivedOnOtherThread = onOtherThread.SendMessage(kPrivateMessage);
    }
  });
  other.join();
  EXPECT_EQ(derivedOnOtherThread, 2);
  EXPECT_EQ(window.SendMessage(kPrivateMessage), 42) << "the fixture's own class";
}

}  // namespace
