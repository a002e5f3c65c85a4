/*
 * Tests the dialog helper against real dialogs made from the IDD_HELPER resource. Most tests act
 * through the helper and then read the result back through the helper or plain window messages.
 * Others cover what it answers once it is detached or its window is destroyed, and how posted jobs
 * reach the thread that pumps messages. The free window functions are tested at the end.
 */
#include "Kestro/vq7/ui/DialogHelper.h"

#include "Kestro/vq7/window/MessageWindow.h"
#include "UiTestResources.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Kestro::vq7::win32;
using Kestro::vq7::tstring;

namespace {

// Counts the combo box's selection changes seen by its dialog.
std::atomic<int> selectionChanges {0};
// Set from the return value of SetWindowLongPtrW when countingProc is installed; countingProc
// needs it for every message it passes on.
WNDPROC originalDialogProc = nullptr;

// The high word of wparam is the notification code. Changes are counted whatever control sent
// them, and the message still goes on to the dialog's own procedure.
LRESULT CALLBACK countingProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_COMMAND && HIWORD(wparam) == CBN_SELCHANGE) ++selectionChanges;
    return CallWindowProcW(originalDialogProc, window, message, wparam, lparam);
}

// The item data goes to the index that CB_ADDSTRING returns, since a sorted combo box may not
// append. The texts are all the same, so the entries differ only in their data.
void fillCombo(HWND combo, std::initializer_list<LPARAM> data)
{
    for (LPARAM value : data) {
        const LRESULT index = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"entry"));
        SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), value);
    }
}

// The window is created on the test's thread, so its messages are handled when that thread pumps.
// The destructor removes it from the shared registry object at the end of the test, also after a
// failed ASSERT.
class MessageWindowScope {
public:
    MessageWindowScope() { message_window_registry::get().window().create(nullptr); }
    ~MessageWindowScope() { message_window_registry::get().window().destroy(); }
};

}  // namespace

TEST(DialogHelper, ItemOperationsOnALiveDialog)
{
    uitest::ScopedDialog dialog(IDD_HELPER);
    ASSERT_NE(dialog.get(), nullptr);
    dialog_helper helper(dialog.get());

    EXPECT_TRUE(helper.has_item(IDC_EDIT));
    EXPECT_TRUE(helper.item_exists(IDC_EDIT));
    EXPECT_EQ(helper.item(IDC_EDIT), dialog.item(IDC_EDIT));
    EXPECT_FALSE(helper.has_item(4242));

    EXPECT_TRUE(helper.set_item_text(IDC_EDIT, tstring(L"alpha")));
    EXPECT_EQ(helper.item_text(IDC_EDIT).str(), L"alpha");
    // A null text empties the item instead of failing.
    EXPECT_TRUE(helper.set_item_text_ptr(IDC_EDIT, nullptr));
    EXPECT_EQ(helper.item_text(IDC_EDIT).str(), L"");
    EXPECT_TRUE(helper.set_item_text_format(IDC_EDIT, L"%s-%d", L"beta", 7));
    EXPECT_EQ(helper.item_text(IDC_EDIT).str(), L"beta-7");
    EXPECT_TRUE(helper.set_text(L"Caption"));
    EXPECT_EQ(window_text(dialog.get()).str(), L"Caption");

    helper.check_item(IDC_LEFT_CHECK, true);
    EXPECT_TRUE(helper.is_item_checked(IDC_LEFT_CHECK));
    helper.check_item(IDC_LEFT_CHECK, false);
    EXPECT_FALSE(helper.is_item_checked(IDC_LEFT_CHECK));

    // The two results have opposite senses, as with EnableWindow and ShowWindow: enable_item tells
    // whether the item was disabled before, show_item whether it was visible.
    EXPECT_FALSE(helper.enable_item(IDC_EDIT, false));  // was enabled
    EXPECT_TRUE(helper.enable_item(IDC_EDIT, true));    // was disabled
    EXPECT_TRUE(helper.show_item(IDC_EDIT, false));     // was visible
    EXPECT_FALSE(helper.show_item(IDC_EDIT, true));     // was hidden

    // An edit control's limit does not shorten text it already holds, and "beta-7" has six
    // characters, so the field is emptied first.
    helper.set_item_text_ptr(IDC_EDIT, L"");
    helper.limit_item_text(IDC_EDIT, 3);
    // WM_CHAR acts like typing, which the limit governs; text set by a program is not held to it.
    // The fourth character is refused and "xyz" remains.
    SendMessageW(dialog.item(IDC_EDIT), WM_CHAR, L'x', 0);
    SendMessageW(dialog.item(IDC_EDIT), WM_CHAR, L'y', 0);
    SendMessageW(dialog.item(IDC_EDIT), WM_CHAR, L'z', 0);
    SendMessageW(dialog.item(IDC_EDIT), WM_CHAR, L'w', 0);
    EXPECT_EQ(helper.item_text(IDC_EDIT).str().size(), 3u);

    const SIZE size = helper.item_size(IDC_EDIT);
    EXPECT_GT(size.cx, 0);
    // The position is in the dialog's client coordinates, the same ones item_rect() answers in.
    EXPECT_TRUE(helper.move_item(IDC_EDIT, 20, 30, true));
    RECT rect = helper.item_rect(IDC_EDIT);
    EXPECT_EQ(rect.left, 20);
    EXPECT_EQ(rect.top, 30);
    EXPECT_TRUE(helper.move_item(IDC_EDIT, POINT {25, 35}, false));
    // Resizing must keep the corner at 25, 35, where the move without redraw put it.
    EXPECT_TRUE(helper.resize_item(IDC_EDIT, 111, 22, true));
    rect = helper.item_rect(IDC_EDIT);
    EXPECT_EQ(rect.left, 25);
    EXPECT_EQ(rect.top, 35);
    EXPECT_EQ(rect.right - rect.left, 111);
    EXPECT_EQ(rect.bottom - rect.top, 22);
    // Takes edges, not a size: left 5 and right 55 make the item 50 wide.
    EXPECT_TRUE(helper.set_item_rect(IDC_EDIT, RECT {5, 6, 55, 26}, 0));
    rect = helper.item_rect(IDC_EDIT);
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.right, 55);
    // Still the three characters typed above; moving and resizing do not touch the text.
    EXPECT_EQ(helper.send_item_message(IDC_EDIT, WM_GETTEXTLENGTH, 0, 0), 3);
    EXPECT_TRUE(helper.post_item_message(IDC_EDIT, WM_NULL, 0, 0));
}

TEST(DialogHelper, MoveWithoutRedrawLeavesTheItemUnpainted)
{
    uitest::ScopedDialog dialog(IDD_HELPER);
    ASSERT_NE(dialog.get(), nullptr);
    dialog_helper helper(dialog.get());
    // Lets pending painting finish first; otherwise an update region left from the dialog's
    // creation would be found below.
    uitest::pump(50);
    HWND edit = dialog.item(IDC_EDIT);

    ASSERT_TRUE(helper.move_item(IDC_EDIT, 10, 10, false));
    RECT update {};
    // GetUpdateRect returns zero when nothing waits to be painted. No messages are pumped between
    // a move and its check, so a region the move caused would still be there.
    EXPECT_FALSE(GetUpdateRect(edit, &update, FALSE));
    ASSERT_TRUE(helper.move_item(IDC_EDIT, 12, 12, true));
    EXPECT_TRUE(GetUpdateRect(edit, &update, FALSE));
}

TEST(DialogHelper, ComboSelectionByData)
{
    uitest::ScopedDialog dialog(IDD_HELPER);
    ASSERT_NE(dialog.get(), nullptr);
    // Puts countingProc in front of the dialog's procedure, to see the notifications the dialog
    // gets.
    originalDialogProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(dialog.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(countingProc)));
    dialog_helper helper(dialog.get());
    HWND combo = dialog.item(IDC_COMBO);
    // The entries get the indexes 0 to 3, so the data 10 sits at 0 and at 2.
    fillCombo(combo, {10, 20, 10, 30});

    // Nothing is selected yet; -1 is the answer for that.
    EXPECT_EQ(helper.combo_selected_data(IDC_COMBO), -1);
    // Two entries carry 10: the later one wins.
    EXPECT_TRUE(helper.combo_select_by_data(IDC_COMBO, 10));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(helper.combo_selected_data(IDC_COMBO), 10);
    // A value that no entry carries is refused, and the selection stays at index 2.
    EXPECT_FALSE(helper.combo_select_by_data(IDC_COMBO, 99));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);

    // Selecting the selected entry again sends nothing.
    selectionChanges = 0;
    // Success means that the entry is selected, not that something changed. The counter was just
    // cleared, so the earlier selection does not count.
    EXPECT_TRUE(helper.combo_select_by_data(IDC_COMBO, 10));
    EXPECT_EQ(selectionChanges.load(), 0);
    EXPECT_TRUE(helper.combo_select_by_data(IDC_COMBO, 30));
    EXPECT_EQ(helper.combo_selected_data(IDC_COMBO), 30);
    // Puts the dialog's own procedure back before the dialog is destroyed at the end of the scope.
    SetWindowLongPtrW(dialog.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(originalDialogProc));
}

TEST(DialogHelper, FitToTextKeepsTheRightEdgeOfALeftTextCheckBox)
{
    uitest::ScopedDialog dialog(IDD_HELPER);
    ASSERT_NE(dialog.get(), nullptr);
    dialog_helper helper(dialog.get());
    const RECT before = helper.item_rect(IDC_LEFT_CHECK);
    SendMessageW(
        dialog.item(IDC_LEFT_CHECK), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"A much longer check-box label"));

    // Measured with the same text, format and padding as the fit below, so that the result can be
    // predicted.
    const SIZE text = measure_text(
        dialog.item(IDC_LEFT_CHECK), 0, L"A much longer check-box label", DT_SINGLELINE, helper.default_padding());
    ASSERT_GT(text.cx, 0);
    ASSERT_TRUE(helper.fit_item_to_text_default(IDC_LEFT_CHECK, DT_SINGLELINE));
    const RECT after = helper.item_rect(IDC_LEFT_CHECK);
    // The check box gets 20 pixels more width and 2 more height than the measured text: a text of
    // 150 x 16 needs 170 x 18.
    EXPECT_EQ(after.right - after.left, text.cx + 20);
    EXPECT_EQ(after.bottom - after.top, text.cy + 2);
    // The box of a left-text check box stands at its right end, so the item grows to the left and
    // the box stays in place.
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.top, before.top);

    // A plain item grows from its left edge; an empty text is refused.
    const RECT labelBefore = helper.item_rect(IDC_LABEL);
    ASSERT_TRUE(helper.fit_item_to_text(IDC_LABEL, SIZE {4, 4}, DT_SINGLELINE));
    EXPECT_EQ(helper.item_rect(IDC_LABEL).left, labelBefore.left);
    helper.set_item_text_ptr(IDC_LABEL, L"");
    EXPECT_FALSE(helper.fit_item_to_text(IDC_LABEL, SIZE {4, 4}, DT_SINGLELINE));
}

TEST(DialogHelper, ADetachedHelperReturnsNeutralResults)
{
    uitest::ScopedDialog dialog(IDD_HELPER);
    ASSERT_NE(dialog.get(), nullptr);
    // Set with the plain API, so that the end of the test can show that the detached helper
    // changed nothing.
    SetWindowTextW(dialog.item(IDC_EDIT), L"kept");
    dialog_helper helper(dialog.get());
    // The dialog is still alive here, so the results below come from the detaching and not from a
    // dead window.
    helper.detach();

    EXPECT_FALSE(helper.has_item(IDC_EDIT));
    EXPECT_FALSE(helper.item_exists(IDC_EDIT));
    EXPECT_EQ(helper.item(IDC_EDIT), nullptr);
    EXPECT_FALSE(helper.enable_item(IDC_EDIT, true));
    EXPECT_FALSE(helper.show_item(IDC_EDIT, true));
    EXPECT_EQ(helper.focus_item(IDC_EDIT), nullptr);
    EXPECT_FALSE(helper.is_item_checked(IDC_LEFT_CHECK));
    EXPECT_EQ(helper.send_item_message(IDC_EDIT, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_FALSE(helper.post_item_message(IDC_EDIT, WM_NULL, 0, 0));
    // The same answer as for a combo box without a selection; callers cannot tell the two apart by
    // it.
    EXPECT_EQ(helper.combo_selected_data(IDC_COMBO), -1);
    EXPECT_FALSE(helper.combo_select_by_data(IDC_COMBO, 0));
    EXPECT_FALSE(helper.combo_set_item_height(IDC_COMBO, 20, 0));
    EXPECT_TRUE(helper.item_text(IDC_EDIT).empty());
    EXPECT_FALSE(helper.set_text(L"x"));
    EXPECT_FALSE(helper.set_item_text_ptr(IDC_EDIT, L"changed"));
    EXPECT_FALSE(helper.set_item_text_format(IDC_EDIT, L"%d", 1));
    const RECT zero {};
    RECT rect = helper.client_rect();
    EXPECT_TRUE(EqualRect(&rect, &zero));
    rect = helper.item_rect(IDC_EDIT);
    EXPECT_TRUE(EqualRect(&rect, &zero));
    rect = helper.item_window_rect(IDC_EDIT);
    EXPECT_TRUE(EqualRect(&rect, &zero));
    EXPECT_EQ(helper.item_size(IDC_EDIT).cx, 0);
    EXPECT_FALSE(helper.move_item(IDC_EDIT, 1, 1, true));
    EXPECT_FALSE(helper.resize_item(IDC_EDIT, 1, 1, true));
    EXPECT_FALSE(helper.set_item_rect(IDC_EDIT, RECT {0, 0, 1, 1}, 0));
    EXPECT_FALSE(helper.fit_item_to_text_default(IDC_EDIT, 0));
    // These two calls are made without looking at a result; the check box's state is read from the
    // live dialog below.
    helper.check_item(IDC_LEFT_CHECK, true);
    helper.set_item_font(IDC_EDIT, nullptr, true);
    EXPECT_EQ(window_text(dialog.item(IDC_EDIT)).str(), L"kept");
    EXPECT_EQ(SendMessageW(dialog.item(IDC_LEFT_CHECK), BM_GETCHECK, 0, 0), BST_UNCHECKED);

    // The same on a dialog that is gone.
    dialog_helper dead(dialog.get());
    DestroyWindow(dialog.get());
    // This helper was never detached: it holds a handle whose window no longer exists, and has to
    // answer just as neutrally.
    EXPECT_FALSE(dead.has_item(IDC_EDIT));
    EXPECT_TRUE(dead.item_text(IDC_EDIT).empty());
    EXPECT_TRUE(window_text(dialog.get()).empty());
}

TEST(DialogHelper, JobsRunOnTheUiThreadUntilTheHelperDetaches)
{
    MessageWindowScope messageWindow;
    uitest::ScopedDialog dialog(IDD_HELPER);
    ASSERT_NE(dialog.get(), nullptr);
    dialog_helper helper;
    // Attached with true, the helper gets a nonzero handler id; detaching sets it back to 0.
    helper.attach(dialog.get(), true);
    ASSERT_NE(helper.handler_id(), 0u);

    const DWORD uiThread = GetCurrentThreadId();
    std::atomic<DWORD> ranOn {0};
    // The job is queued from another thread and waits until this thread pumps. The join makes sure
    // that it has been posted by then.
    std::thread worker([&] { EXPECT_TRUE(helper.post([&] { ranOn = GetCurrentThreadId(); })); });
    worker.join();
    uitest::pump(50);
    EXPECT_EQ(ranOn.load(), uiThread);

    // Queued but not yet run when the helper detaches: dropped.
    std::atomic<bool> dropped {true};
    // Not pumped before detach(), so the job is still waiting. It would clear the flag if the
    // later pump ran it.
    EXPECT_TRUE(helper.post([&] { dropped = false; }));
    EXPECT_TRUE(helper.detach());
    uitest::pump(50);
    EXPECT_TRUE(dropped.load());
    // After detach: refused.
    EXPECT_FALSE(helper.post([] {}));
    EXPECT_EQ(helper.handler_id(), 0u);
}

TEST(DialogHelper, FreeFunctionsRefuseDeadWindows)
{
    RECT rect {0, 0, 100, 50};
    // Without a window this call still reports success, while the z-order and size calls report
    // failure.
    EXPECT_TRUE(adjust_window_rect(nullptr, rect, false));
    EXPECT_FALSE(set_window_z_order(nullptr, HWND_TOP, 0));
    EXPECT_FALSE(set_window_size(nullptr, SIZE {10, 10}, 0));

    uitest::ScopedDialog dialog(IDD_HELPER);
    ASSERT_NE(dialog.get(), nullptr);
    // The size is that of the whole window with its frame, as GetWindowRect measures it.
    EXPECT_TRUE(set_window_size(dialog.get(), SIZE {300, 200}, 0));
    RECT window {};
    GetWindowRect(dialog.get(), &window);
    EXPECT_EQ(window.right - window.left, 300);
    EXPECT_EQ(window.bottom - window.top, 200);
    EXPECT_TRUE(set_window_z_order(dialog.get(), HWND_TOP, SWP_NOACTIVATE));
    RECT client {0, 0, 100, 50};
    ASSERT_TRUE(adjust_window_rect(dialog.get(), client, false));
    EXPECT_GT(client.right - client.left, 100);  // the frame was added
}
