// Dialogs from templates in memory: attachment before WM_INITDIALOG, the modal
// loop and its PreTranslateMessage chain, ending from another thread, and
// data exchange both ways.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/platform.h"
#include "platform/tests/DialogTemplate.h"
#include "tests/testkit/testkit.h"

using platform_test::DialogTemplate;

namespace {

constexpr WORD kEditId = 200;
constexpr WORD kCheckId = 201;
// The three radio ids must stay consecutive and in order, because CheckRadioButton works on a
// range from the first id to the last.
constexpr WORD kRadio1Id = 202;
constexpr WORD kRadio2Id = 203;
constexpr WORD kRadio3Id = 204;
constexpr WORD kLabelId = 205;

// get() points into the template's own storage, so the returned object has to outlive its use by
// the dialog. The tests declare it before the dialog for that reason.
DialogTemplate makeTemplate(const wchar_t* caption) {
  DialogTemplate t(caption, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 200, 120);
  t.add(0x81, kEditId, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 10, 10, 100, 14, L"");
  t.add(0x80, kCheckId, BS_AUTOCHECKBOX | WS_TABSTOP, 10, 30, 100, 12, L"Check");
  // WS_GROUP starts the radio group here. The next two buttons lack the style and so join it, and
  // the label's WS_GROUP ends it. DDX_Radio relies on these bounds to number the buttons from 0 to
  // 2.
  t.add(0x80, kRadio1Id, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 45, 60, 12, L"One");
  t.add(0x80, kRadio2Id, BS_AUTORADIOBUTTON, 10, 58, 60, 12, L"Two");
  t.add(0x80, kRadio3Id, BS_AUTORADIOBUTTON, 10, 71, 60, 12, L"Three");
  t.add(0x82, kLabelId, WS_GROUP, 120, 45, 60, 12, L"Label");
  t.add(0x80, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 40, 95, 50, 14, L"OK");
  t.add(0x80, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 100, 95, 50, 14, L"Cancel");
  return t;
}

// A dialog that records what its overrides see. The test reads the plain members on the dialog's
// own thread or after DoModal has returned, while window is atomic because helper threads poll it
// during the run.
class TestDialog : public CDialog {
 public:
  CString text;
  int check = 0;
  // The zero-based index of the checked button within its group, or -1 when none is checked.
  int radio = -1;
  CStatic label;

  bool attachedAtInit = false;
  HWND seenAtInit = nullptr;
  std::atomic<HWND> window{nullptr};
  std::atomic<int> keyDowns{0};
  // Zero matches no virtual key, so by default nothing is swallowed.
  UINT swallowKey = 0;
  int okCount = 0;
  int createCount = 0;

  BOOL OnInitDialog() override {
    // This is checked before the base call, to prove that the object is already attached when
    // WM_INITDIALOG arrives.
    attachedAtInit = m_hWnd != nullptr && CWnd::FromHandlePermanent(m_hWnd) == this;
    seenAtInit = m_hWnd;
    BOOL result = CDialog::OnInitDialog();
    // The handle is published only after the base class has filled the controls. Published
    // earlier, it would let a helper thread type text that the initial exchange then overwrites.
    window.store(m_hWnd);
    return result;
  }
  // The same four lines serve both directions: pDX decides whether values go from members to
  // controls or back. The label is bound to its control rather than copied.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, kEditId, text);
    DDX_Check(pDX, kCheckId, check);
    DDX_Radio(pDX, kRadio1Id, radio);
    DDX_Control(pDX, kLabelId, label);
  }
  // Returning TRUE marks the message as handled, so it is neither dispatched nor given to the
  // dialog's keyboard handling. The count comes first, so swallowed keys are included.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_KEYDOWN) {
      ++keyDowns;
      if (pMsg->wParam == swallowKey) return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
  }
  void OnOK() override {
    ++okCount;
    CDialog::OnOK();
  }

 protected:
  // This handler is reached only through the message map, so a count of one shows that WM_CREATE
  // was already routed to this object. The base result is passed on because -1 would abort the
  // creation.
  int OnCreate(LPCREATESTRUCTW cs) {
    ++createCount;
    return CDialog::OnCreate(cs);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
  ON_WM_CREATE()
END_MESSAGE_MAP()

// Until the dialog's OnInitDialog has run. Generously: on a loaded machine
// Wine can take several seconds to create a dialog, and a helper that gave up
// would leave the modal loop waiting for ever.
HWND waitForWindow(const std::atomic<HWND>& window) {
  // 12000 waits of 10 ms allow at least 120 seconds. On a timeout the result is null, which
  // callers must check.
  for (int i = 0; i < 12000 && window.load() == nullptr; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return window.load();
}

TEST(DialogTest, ModalFromMemoryTemplateClosedFromAnotherThread) {
  DialogTemplate t = makeTemplate(L"Closed by post");
  TestDialog dialog;
  dialog.text = L"initial";
  ASSERT_TRUE(dialog.InitModalIndirect(t.get()));
  // DoModal blocks this thread, so the helper has to be started before it. Setting the edit text
  // from there is a synchronous send, so "typed" is in place before the posted IDOK is handled.
  std::thread closer([&] {
    HWND hWnd = waitForWindow(dialog.window);
    if (hWnd == nullptr) return;
    // As the progress pages do: the worker posts the command that ends the dialog.
    ::SetDlgItemTextW(hWnd, kEditId, L"typed");
    ::PostMessageW(hWnd, WM_COMMAND, IDOK, 0);
  });
  INT_PTR result = dialog.DoModal();
  closer.join();
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.okCount, 1);
  EXPECT_EQ(dialog.createCount, 1);
  EXPECT_TRUE(dialog.attachedAtInit);
  EXPECT_EQ(dialog.text, L"typed") << "OnOK saved the controls";
  EXPECT_EQ(dialog.m_hWnd, nullptr) << "DoModal destroys its window";
  EXPECT_FALSE(::IsWindow(dialog.seenAtInit));
}

TEST(DialogTest, EndDialogFromAnotherThreadWakesTheLoop) {
  DialogTemplate t = makeTemplate(L"Ended directly");
  TestDialog dialog;
  ASSERT_TRUE(dialog.InitModalIndirect(t.get()));
  std::thread closer([&] {
    if (waitForWindow(dialog.window) == nullptr) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the loop is idle in GetMessage
    // EndDialog has to wake the waiting loop as well as record the result, since no other message
    // is sure to arrive. The value 1234 is no button id, so it can only come from this call.
    dialog.EndDialog(1234);
  });
  INT_PTR result = dialog.DoModal();
  closer.join();
  EXPECT_EQ(result, 1234);
}

TEST(DialogTest, PreTranslateMessageSeesKeysInsideDoModal) {
  DialogTemplate t = makeTemplate(L"Keys");
  TestDialog dialog;
  dialog.swallowKey = VK_ESCAPE;
  ASSERT_TRUE(dialog.InitModalIndirect(t.get()));
  std::thread typist([&] {
    HWND hWnd = waitForWindow(dialog.window);
    if (hWnd == nullptr) return;
    // The keys are posted to the edit control, as for a focused child, so the dialog has to see
    // messages addressed to its children too.
    HWND edit = ::GetDlgItem(hWnd, kEditId);
    // Escape is swallowed by the override, so the dialog stays open ...
    ::PostMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    // The pause gives the dialog time to handle Escape. If that closed it, the thread stops here
    // and the IDOK check below fails.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (!::IsWindow(hWnd)) return;
    // ... and Enter goes on to the dialog's keyboard handling: the default button.
    ::PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
  });
  INT_PTR result = dialog.DoModal();
  typist.join();
  EXPECT_EQ(result, IDOK);
  // Both keys count, the swallowed Escape and the Enter that was passed on.
  EXPECT_GE(dialog.keyDowns.load(), 2);
}

TEST(DialogTest, EscapeCancelsThroughTheDialogKeyboardHandling) {
  DialogTemplate t = makeTemplate(L"Escape");
  TestDialog dialog;
  ASSERT_TRUE(dialog.InitModalIndirect(t.get()));
  std::thread typist([&] {
    HWND hWnd = waitForWindow(dialog.window);
    if (hWnd != nullptr) ::PostMessageW(::GetDlgItem(hWnd, kEditId), WM_KEYDOWN, VK_ESCAPE, 0);
  });
  INT_PTR result = dialog.DoModal();
  typist.join();
  // swallowKey is still zero here, so Escape goes on to the base class and cancels without passing
  // through OnOK.
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dialog.okCount, 0);
}

TEST(DialogTest, ModalDialogOnWorkerThreadDisablesAndRestoresItsOwner) {
  DialogTemplate ownerTemplate(L"Owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 50);
  CDialog owner;
  ASSERT_TRUE(owner.CreateIndirect(ownerTemplate.get()));
  DialogTemplate t = makeTemplate(L"Worker alert");
  std::atomic<bool> ownerDisabledWhileOpen{false};
  // Zero stands for "still running". The loop below ends once the worker stores DoModal's nonzero
  // result.
  std::atomic<INT_PTR> result{0};
  std::thread worker([&] {
    // The dialog is created and run on the worker, while its owner belongs to the test thread.
    // Disabling and enabling the owner sends messages across threads, which is why the owner's
    // thread must keep pumping until the result is in.
    TestDialog dialog;
    dialog.InitModalIndirect(t.get(), &owner);
    std::thread closer([&] {
      HWND hWnd = waitForWindow(dialog.window);
      if (hWnd == nullptr) return;
      // The owner's state is sampled while the dialog is surely open, because only the command
      // posted next closes it.
      ownerDisabledWhileOpen = !::IsWindowEnabled(owner.m_hWnd);
      ::PostMessageW(hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    result = dialog.DoModal();
    closer.join();
  });
  // The owner's thread keeps serving its messages, as a UI thread in a modal loop does.
  while (result.load() == 0) testkit::pumpMessages(10);
  worker.join();
  EXPECT_EQ(result.load(), IDCANCEL);
  EXPECT_TRUE(ownerDisabledWhileOpen.load());
  EXPECT_TRUE(::IsWindowEnabled(owner.m_hWnd));
  owner.DestroyWindow();
}

TEST(DialogTest, UpdateDataMovesValuesBothWays) {
  DialogTemplate t = makeTemplate(L"Exchange");
  TestDialog dialog;
  dialog.text = L"from member";
  dialog.check = 1;
  dialog.radio = 2;
  // This dialog is modeless, so no loop runs and the exchange is called directly. The radio value
  // 2 selects the third button.
  ASSERT_TRUE(dialog.CreateIndirect(t.get()));  // OnInitDialog runs UpdateData(FALSE)

  CString shown;
  dialog.GetDlgItemText(kEditId, shown);
  EXPECT_EQ(shown, L"from member");
  EXPECT_EQ(dialog.IsDlgButtonChecked(kCheckId), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(dialog.IsDlgButtonChecked(kRadio1Id), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(dialog.IsDlgButtonChecked(kRadio3Id), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(dialog.label.m_hWnd, dialog.GetDlgItem(kLabelId)->m_hWnd) << "DDX_Control bound the static";
  EXPECT_EQ(CWnd::FromHandlePermanent(dialog.label.m_hWnd), &dialog.label);

  dialog.SetDlgItemText(kEditId, L"from control");
  dialog.CheckDlgButton(kCheckId, BST_UNCHECKED);
  // Checking the second button must come back as index 1.
  dialog.CheckRadioButton(kRadio1Id, kRadio3Id, kRadio2Id);
  ASSERT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(dialog.text, L"from control");
  EXPECT_EQ(dialog.check, 0);
  EXPECT_EQ(dialog.radio, 1);

  // Id 0 lies outside the range, so every button in it is cleared and the exchange yields -1.
  dialog.CheckRadioButton(kRadio1Id, kRadio3Id, 0);  // none checked
  ::SendDlgItemMessageW(dialog.m_hWnd, kRadio2Id, BM_SETCHECK, BST_UNCHECKED, 0);
  ASSERT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(dialog.radio, -1);
  dialog.DestroyWindow();
  // Destroying the dialog destroys its child static too, and the bound label must then drop its
  // handle.
  EXPECT_EQ(dialog.label.m_hWnd, nullptr);
}

// As the quiet progress pages do: every show request is stripped, so the modal
// dialog runs and ends without ever being visible.
class HiddenDialog : public CDialog {
 public:
  std::atomic<HWND> window{nullptr};
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    window = m_hWnd;
    return TRUE;
  }

 protected:
  // The system reads the structure back after this message, so clearing the flag cancels the show.
  // It is cleared after the base call so that nothing done there can bring it back.
  void OnWindowPosChanging(WINDOWPOS* pos) {
    CDialog::OnWindowPosChanging(pos);
    pos->flags &= ~SWP_SHOWWINDOW;
  }
  DECLARE_MESSAGE_MAP()
};

// OnWindowPosChanging is not an override here, so without this map entry it would not be called.
BEGIN_MESSAGE_MAP(HiddenDialog, CDialog)
  ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

TEST(DialogTest, ModalDialogThatRefusesToShowStaysHidden) {
  // Both templates are tried, since a show request can come from the WS_VISIBLE style as well as
  // from running the dialog.
  for (DWORD visible : {DWORD{0}, DWORD{WS_VISIBLE}}) {
    DialogTemplate t(L"Hidden", WS_POPUP | WS_CAPTION | visible, 100, 50);
    t.add(0x80, IDOK, BS_DEFPUSHBUTTON, 10, 10, 50, 14, L"OK");
    HiddenDialog dialog;
    ASSERT_TRUE(dialog.InitModalIndirect(t.get()));
    std::atomic<bool> everVisible{false};
    std::thread watcher([&] {
      HWND hWnd = waitForWindow(dialog.window);
      if (hWnd == nullptr) return;
      // Twenty samples 10 ms apart watch the open dialog for about 200 ms before the command that
      // ends it is posted.
      for (int i = 0; i < 20; ++i) {
        if (::IsWindowVisible(hWnd)) everVisible = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      ::PostMessageW(hWnd, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    watcher.join();
    EXPECT_FALSE(everVisible.load()) << "template visible flag: " << visible;
  }
}

TEST(DialogTest, FolderPickerCancelReturnsIdCancel) {
  std::atomic<bool> done{false};
  std::thread closer([&] {
    HWND picker = testkit::findDialog(L"Pick a test folder", 15000);
    if (picker != nullptr) ::PostMessageW(picker, WM_COMMAND, IDCANCEL, 0);
    // Cancel is posted again while the picker can still be found, so one ignored message does not
    // leave DoModal blocked.
    while (!done.load() && picker != nullptr) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      HWND again = testkit::findDialog(L"Pick a test folder", 100);
      if (again != nullptr) ::PostMessageW(again, WM_COMMAND, IDCANCEL, 0);
    }
  });
  CFolderPickerDialog picker(L"C:\\windows", OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
  // The title must equal the text the helper thread searches for, or the picker is not found.
  picker.m_ofn.lpstrTitle = L"Pick a test folder";
  INT_PTR result = picker.DoModal();
  // This must be set before the join, because the helper's loop ends only when it sees the flag.
  done = true;
  closer.join();
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(picker.GetPathName().IsEmpty());
}

}  // namespace
