// Window helpers, the module loader and paths, error texts, and the hidden
// message window that runs jobs on the UI thread.
#include "Kestro/vq7/window/MessageWindow.h"
#include "Kestro/vq7/system/Module.h"
#include "Kestro/vq7/window/Window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Kestro::vq7;
using namespace Kestro::vq7::win32;

namespace {

// Runs real windows, libraries and threads in the test process and checks what the helpers around
// them report. The message_window tests create their window on the test's own thread, which
// thereby plays the UI thread: a posted job stays in the queue until pumpFor dispatches it, so a
// test can decide what happens first, such as removing the job's owner. pumpFor makes at least one
// pass, even for 0 milliseconds, and a job's effect can be checked only after it. The loader and
// path tests compare the helpers' answers with those of plain Windows calls.
void pumpFor(DWORD milliseconds)
{
    // Unsigned subtraction from this start keeps the elapsed time right even when GetTickCount
    // wraps to zero, after about 49.7 days.
    const DWORD start = GetTickCount();
    MSG message;
    do {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(5);
    } while (GetTickCount() - start < milliseconds);
}

}  // namespace

TEST(WindowHelpers, MessagesGoOnlyToLiveWindows)
{
    window_class description(L"", 0, nullptr);
    register_window_class(description);
    HWND window = create_window(description, L"probe");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(post_message(window, WM_NULL, 0, 0));
    // The title "probe" has five characters, so the answer shows that the message really reached
    // the window.
    EXPECT_EQ(send_message(window, WM_GETTEXTLENGTH, 0, 0), 5);
    DestroyWindow(window);
    EXPECT_FALSE(post_message(window, WM_NULL, 0, 0));
    // A live window answers WM_NULL with 0, so -1 can only be the helper's own sign that there was
    // no window to send to.
    EXPECT_EQ(send_message(window, WM_NULL, 0, 0), -1);
    EXPECT_EQ(send_message(nullptr, WM_NULL, 0, 0), -1);
    EXPECT_FALSE(post_message(nullptr, WM_NULL, 0, 0));
    // HWND_BROADCAST is not the handle of a window, so a bare IsWindow test would refuse it; the
    // helper has to let it through. The message name is registered for this test alone, so other
    // windows have no use for it.
    EXPECT_TRUE(post_message(HWND_BROADCAST, RegisterWindowMessageW(L"Kestro.vq7.test.nothing"), 0, 0));
}

LRESULT CALLBACK customProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcW(window, message, wparam, lparam);
}

TEST(WindowHelpers, ClassNamesComeFromTheDescriptionAndRegisterOnce)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    window_class plain(L"", 0, nullptr, nullptr, nullptr, instance, nullptr);
    register_window_class(plain);
    tstring expected;
    // The name is derived from the description's values, here the instance and a zero. Equal
    // descriptions thus get equal names, which is how a repeated registration finds the existing
    // class.
    expected.format(L"vq7:%p:%x", static_cast<void*>(instance), 0u);
    EXPECT_EQ(plain.name().str(), expected.str());

    window_class custom(L"", 0, nullptr, nullptr, nullptr, instance, customProcedure);
    register_window_class(custom);
    tstring suffix;
    // A window procedure of its own adds its address to the name, which keeps this class apart
    // from the plain one with the same instance.
    suffix.format(L":%p", reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(customProcedure)));
    EXPECT_EQ(custom.name().str(), expected.str() + suffix.str());

    window_class again(L"", 0, nullptr, nullptr, nullptr, instance, customProcedure);
    register_window_class(again);  // the class exists: no second registration
    EXPECT_EQ(again.name().str(), custom.name().str());
    WNDCLASSW info = {};
    EXPECT_TRUE(GetClassInfoW(instance, custom.name().c_str(), &info));

    window_class simple(L"", 0, instance);  // arrow cursor and window brush
    register_window_class(simple);
    EXPECT_NE(simple.name().str().find(L":"), std::wstring::npos);
    // The cursor and brush must lengthen the name too; otherwise this class would share a name
    // with one that lacks them.
    EXPECT_GT(simple.name().length(), expected.length());

    HWND window = create_window(custom, L"");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(get_class_name(window).str(), custom.name().str());
    DestroyWindow(window);
    EXPECT_EQ(get_class_name(nullptr).str(), L"");

    // Pins positions in the table, so inserting or reordering entries breaks this. #32770 is the
    // system's class for dialog boxes.
    EXPECT_EQ(std::wstring(system_class_names::get().entries[12].text), L"#32770");
    EXPECT_EQ(system_class_names::get().entries[17].length, 13u);
}

TEST(ModuleLoader, BorrowsLoadedModulesAndFreesOnlyWhatItLoaded)
{
    HMODULE before = GetModuleHandleW(L"kernel32.dll");
    {
        module_loader borrowed(L"kernel32.dll", false);
        EXPECT_EQ(borrowed.module(), before);
        EXPECT_EQ(borrowed.state(), module_loader::state_borrowed);
        EXPECT_NE(borrowed.get_proc("GetTickCount"), nullptr);
        // A library without DllGetVersion reports 0.0 and fails any minimum.
        ASSERT_EQ(borrowed.get_proc("DllGetVersion"), nullptr);
        // MAKELONG takes the low word first, and the high word is the major version: this asks for
        // 0.1, the smallest minimum above 0.0. The same function was found above without a
        // minimum, so only the version can make this null.
        EXPECT_EQ(borrowed.get_proc("GetTickCount", MAKELONG(1, 0)), nullptr);
        EXPECT_TRUE(borrowed.unload());
        EXPECT_EQ(borrowed.module(), nullptr);
    }
    EXPECT_NE(GetModuleHandleW(L"kernel32.dll"), nullptr);

    // A system library nothing in this process has loaded yet.
    const wchar_t* unused = nullptr;
    // Loading and freeing can be observed only on a library without other users: if something else
    // held a reference, the loader would borrow it, and it would stay after the scope ends.
    for (const wchar_t* candidate : {L"mpr.dll", L"netapi32.dll", L"dbghelp.dll", L"wtsapi32.dll", L"cabinet.dll"})
        if (!GetModuleHandleW(candidate)) {
            unused = candidate;
            break;
        }
    ASSERT_NE(unused, nullptr);
    {
        module_loader loaded(unused, false);
        EXPECT_EQ(loaded.state(), module_loader::state_loaded);
        EXPECT_NE(GetModuleHandleW(unused), nullptr);
    }
    // The loader's destructor gave up the only reference, so the library has left the process.
    EXPECT_EQ(GetModuleHandleW(unused), nullptr);

    // A library with DllGetVersion: comctl32 reports its version.
    module_loader versioned(L"comctl32.dll", true);
    // Asks for at least 5.0, and the next line for 99.0. The function exists either way, so the
    // second null comes from the version check.
    EXPECT_NE(versioned.get_proc("InitCommonControlsEx", MAKELONG(0, 5)), nullptr);
    EXPECT_EQ(versioned.get_proc("InitCommonControlsEx", MAKELONG(0, 99)), nullptr);

    module_loader missing(L"no-such-library-kestro.dll", true);
    EXPECT_EQ(missing.module(), nullptr);
    EXPECT_EQ(missing.get_proc("x", 0), nullptr);
    // Unloading with no module held counts as success, so callers need not check first.
    EXPECT_TRUE(missing.unload());
}

TEST(ModuleLoader, NeverTakesALibraryFromBesideTheProgram)
{
    // A loadable image beside the program under a name the system folder lacks:
    // a plain search finds it, the loader must not.
    const std::wstring beside = get_module_directory(nullptr).str() + L"kestro-beside-program.dll";
    // The running program's own file serves as the image, since it is sure to exist and to suit
    // this process.
    ASSERT_TRUE(CopyFileW(get_module_file_name(nullptr).c_str(), beside.c_str(), FALSE));
    HMODULE plain = LoadLibraryW(L"kestro-beside-program.dll");
    // The control: it shows that the copy loads and that the ordinary search finds it, so a null
    // module below is due to the loader's own search rule.
    EXPECT_NE(plain, nullptr);
    // The copy has to leave the process before the loader is tried, or it could be found as an
    // already loaded module. A mapped image could not be deleted at the end either.
    if (plain) FreeLibrary(plain);

    {
        module_loader loader(L"kestro-beside-program.dll", true);
        EXPECT_EQ(loader.module(), nullptr);
        EXPECT_EQ(loader.state(), module_loader::state_none);
    }
    DeleteFileW(beside.c_str());
}

TEST(ModulePaths, FileNameAndDirectory)
{
    tstring name = get_module_file_name(nullptr);
    tstring directory = get_module_directory(nullptr);
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(directory.str().back(), L'\\');
    EXPECT_EQ(name.str().rfind(directory.str(), 0), 0u);
    // The directory keeps its trailing backslash, so what follows it is the bare file name.
    // Renaming the test program breaks this line.
    EXPECT_EQ(name.str().substr(directory.length()), L"vq7_window_test.exe");
    EXPECT_EQ(ModuleInfo::get().directory().str(), directory.str());

    // A negative count and one beyond the end both give the whole string instead of failing.
    EXPECT_EQ(tstring(L"abc").left(-1).str(), L"abc");
    EXPECT_EQ(tstring(L"abc").left(5).str(), L"abc");
    EXPECT_EQ(tstring(L"abc").left(2).str(), L"ab");
}

TEST(ErrorText, SystemAndNtStatusTexts)
{
    EXPECT_FALSE(system_error_text(0).isEmpty());
    EXPECT_FALSE(system_error_text(ERROR_FILE_NOT_FOUND).isEmpty());
    // A code without a message gives an empty text, while 0, the code for success, does have one.
    EXPECT_TRUE(system_error_text(0x2FFFFFFF).isEmpty());
}

class MessageWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window_.create(nullptr)); }
    void TearDown() override { EXPECT_TRUE(window_.destroy()); }
    message_window window_;
};

TEST_F(MessageWindowTest, JobPostedFromAWorkerRunsOnTheUiThread)
{
    uint64_t slot = 0;
    ASSERT_TRUE(window_.add_handler(slot));
    ASSERT_NE(slot, 0u);
    const DWORD uiThread = GetCurrentThreadId();
    std::atomic<DWORD> ranOn {0};
    std::atomic<bool> posted {false};
    std::thread worker([&] { posted = window_.post(slot, [&] { ranOn = GetCurrentThreadId(); }); });
    // The join comes before any pumping on purpose: a post that waited for its job would hang
    // here, because this thread handles no messages meanwhile.
    worker.join();
    EXPECT_TRUE(posted);
    EXPECT_EQ(ranOn, 0u);  // not before the UI thread handles its queue
    pumpFor(100);
    EXPECT_EQ(ranOn, uiThread);
    EXPECT_TRUE(window_.remove_handler(slot));
    EXPECT_EQ(slot, 0u);
}

TEST_F(MessageWindowTest, JobsOfAnUnregisteredOwnerAreDroppedUnrun)
{
    uint64_t slot = 0;
    int runs = 0;
    EXPECT_FALSE(window_.post(slot, [&] { ++runs; }));  // slot 0

    ASSERT_TRUE(window_.add_handler(slot));
    const uint64_t first = slot;
    ASSERT_TRUE(window_.post(slot, [&] { ++runs; }));
    // The job is already queued when its owner goes, so the owner has to be looked up when the
    // message is handled, not only when it is posted.
    EXPECT_TRUE(window_.remove_handler(slot));
    pumpFor(50);
    EXPECT_EQ(runs, 0);

    // Re-registering a slot gives a larger id and drops the old id's jobs.
    ASSERT_TRUE(window_.add_handler(slot));
    uint64_t stale = slot;
    ASSERT_TRUE(window_.post(slot, [&] { ++runs; }));
    ASSERT_TRUE(window_.add_handler(slot));
    EXPECT_GT(slot, stale);
    EXPECT_GT(stale, first);
    pumpFor(50);
    EXPECT_EQ(runs, 0);

    // An id that was replaced is refused at the post itself; the larger new id beside it still
    // works, and runs ends at 1 because the earlier jobs were dropped.
    EXPECT_FALSE(window_.post(stale, [&] { ++runs; }));
    EXPECT_TRUE(window_.post(slot, [&] { ++runs; }));
    pumpFor(50);
    EXPECT_EQ(runs, 1);

    uint64_t empty = 0;
    EXPECT_TRUE(window_.remove_handler(empty));
    // remove_handler sets the caller's variable to 0, and removing 0 succeeds, as just shown. Only
    // a copy of the old id can show that a second removal fails; it is zeroed all the same.
    uint64_t removedTwice = slot;
    EXPECT_TRUE(window_.remove_handler(slot));
    EXPECT_FALSE(window_.remove_handler(removedTwice));
    EXPECT_EQ(removedTwice, 0u);
}

TEST_F(MessageWindowTest, JobMessagesFromOtherSendersAreIgnored)
{
    uint64_t slot = 0;
    ASSERT_TRUE(window_.add_handler(slot));
    // A forged job message whose parameter points at memory the window never
    // queued must not be acted on (it would be called as a job otherwise).
    std::vector<unsigned char> forged(256, 0xCC);
    EXPECT_TRUE(
        PostMessageW(window_.window(), message_window::job_message, 0, reinterpret_cast<LPARAM>(forged.data())));
    EXPECT_TRUE(PostMessageW(window_.window(), message_window::job_message, 0, 0x12345678));
    pumpFor(50);
    int runs = 0;
    // A genuine job afterwards shows that the window is still working and has not begun to refuse
    // its own messages.
    ASSERT_TRUE(window_.post(slot, [&] { ++runs; }));
    pumpFor(50);
    EXPECT_EQ(runs, 1);
    window_.remove_handler(slot);
}

TEST_F(MessageWindowTest, AThrowingJobStopsAtTheWindowProcedure)
{
    uint64_t slot = 0;
    ASSERT_TRUE(window_.add_handler(slot));
    int runs = 0;
    ASSERT_TRUE(window_.post(slot, [] { throw std::runtime_error("job failed"); }));
    // Queued behind the throwing job: it runs only if the exception ends inside the window
    // procedure and pumpFor goes on dispatching.
    ASSERT_TRUE(window_.post(slot, [&] { ++runs; }));
    pumpFor(50);
    EXPECT_EQ(runs, 1);
    window_.remove_handler(slot);
}

TEST_F(MessageWindowTest, RecreatingReplacesTheWindowAndDestroyingDropsQueuedJobs)
{
    HWND first = window_.window();
    ASSERT_TRUE(window_.create(nullptr));
    HWND second = window_.window();
    EXPECT_NE(first, second);
    EXPECT_FALSE(IsWindow(first));
    // The registry maps handles to objects, so replacing the window must remove the old handle as
    // well as add the new one.
    EXPECT_EQ(message_window_registry::get().find(first), nullptr);
    EXPECT_EQ(message_window_registry::get().find(second), &window_);

    uint64_t slot = 0;
    ASSERT_TRUE(window_.add_handler(slot));
    int runs = 0;
    ASSERT_TRUE(window_.post(slot, [&] { ++runs; }));
    EXPECT_TRUE(window_.destroy());
    EXPECT_EQ(window_.window(), nullptr);
    EXPECT_TRUE(window_.destroy());  // no window: true
    EXPECT_FALSE(window_.post(slot, [&] { ++runs; }));
    // Pumping after the window is gone gives the queued job its chance to run, so a count of 0
    // shows that it was dropped and not merely delayed.
    pumpFor(50);
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(window_.create(nullptr));  // for TearDown
}

TEST(MessageWindowRegistry, HoldsTheProcessWindow)
{
    message_window& window = message_window_registry::get().window();
    // Repeated calls must return the same object, since the window created through one reference
    // is looked up and destroyed through it later.
    EXPECT_EQ(&window, &message_window_registry::get().window());
    ASSERT_TRUE(window.create(nullptr));
    EXPECT_EQ(message_window_registry::get().find(window.window()), &window);
    EXPECT_TRUE(window.destroy());
}
