// Dialogs and strings from the program's own resources.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/platform.h"

namespace {

// The tests create dialogs from a template in the program's resources, once modeless and once
// modal, and check that text travels between members and controls through DoDataExchange. The
// string tests use the same number, 300, since dialogs and strings have separate id spaces.
constexpr UINT kTemplateId = 300;
constexpr int kResourceLabelId = 301;
constexpr int kResourceEditId = 302;

class ResourceDialog : public CDialog {
 public:
  ResourceDialog() : CDialog(kTemplateId) {}
  CStatic label;
  CString text;
  // Atomic because the dialog's thread sets it while the modal test's helper thread polls it.
  std::atomic<HWND> window{nullptr};
  bool attachedAtInit = false;

  BOOL OnInitDialog() override {
    // Recorded before the base call, to show that the handle already maps to this object when
    // initialisation starts.
    attachedAtInit = CWnd::FromHandlePermanent(m_hWnd) == this;
    CDialog::OnInitDialog();
    // Published only after the base class has run the first data exchange, which would otherwise
    // overwrite text entered by the other thread.
    window = m_hWnd;
    return TRUE;
  }
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, kResourceLabelId, label);
    DDX_Text(pDX, kResourceEditId, text);
  }
};

TEST(ResourceDialogTest, ModelessFromTemplateId) {
  ResourceDialog dialog;
  // Must be set before Create, whose initial exchange copies it into the edit control.
  dialog.text = L"shown";
  ASSERT_TRUE(dialog.Create(kTemplateId));
  EXPECT_TRUE(dialog.attachedAtInit);
  // The id is packed into the pointer value itself, so the pointers are compared and no string is
  // read.
  EXPECT_EQ(dialog.GetTemplateName(), MAKEINTRESOURCEW(kTemplateId));
  EXPECT_FALSE(dialog.IsModal());
  CString caption;
  dialog.GetWindowText(caption);
  EXPECT_EQ(caption, L"Resource dialog");
  CString label;
  dialog.label.GetWindowText(label);
  EXPECT_EQ(label, L"From the resources");
  CString edit;
  dialog.GetDlgItemText(kResourceEditId, edit);
  EXPECT_EQ(edit, L"shown");
  EXPECT_TRUE(dialog.DestroyWindow());
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST(ResourceDialogTest, ModalFromTemplateIdReturnsTheCommand) {
  ResourceDialog dialog;
  // DoModal blocks this thread until the dialog ends, so another one has to press the button.
  std::thread closer([&] {
    // 12000 waits of 10 ms limit the polling to about two minutes.
    for (int i = 0; i < 12000 && dialog.window.load() == nullptr; ++i) {  // as long as a loaded Wine needs
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    HWND hWnd = dialog.window.load();
    if (hWnd == nullptr) return;
    ::SetDlgItemTextW(hWnd, kResourceEditId, L"entered");
    // As a user: a click on the default button.
    ::PostMessageW(hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hWnd, IDOK)));
  });
  INT_PTR result = dialog.DoModal();
  // The helper uses the dialog by reference, so it must finish before the dialog goes away.
  closer.join();
  EXPECT_EQ(result, IDOK);
  // OK copies the controls back into the members before the window is destroyed, so the text is
  // still readable here.
  EXPECT_EQ(dialog.text, L"entered");
}

TEST(ResourceDialogTest, MissingTemplateFailsWithoutAWindow) {
  CDialog missing(9999);
  EXPECT_EQ(missing.DoModal(), -1);
  EXPECT_FALSE(missing.Create(9999));
}

TEST(ResourceStringTest, LoadStringAndFormatFromId) {
  CString s;
  ASSERT_TRUE(s.LoadString(kTemplateId));
  EXPECT_EQ(s, L"Loaded %s text");
  CString f;
  // The number selects a string resource, which then serves as the format.
  f.Format(kTemplateId, L"resource");
  EXPECT_EQ(f, L"Loaded resource text");
  EXPECT_EQ(CString(MAKEINTRESOURCEW(kTemplateId)), L"Loaded %s text");
}

}  // namespace
