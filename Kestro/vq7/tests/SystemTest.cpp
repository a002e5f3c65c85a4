// OS information and the administrator check, the trace sink, byte sizes,
// byte-order marks, the slim lock and condition and the small system helpers.
#include "Kestro/vq7/files/ByteOrderMark.h"
#include "Kestro/vq7/files/ByteSize.h"
#include "Kestro/vq7/system/OsVersion.h"
#include "Kestro/vq7/system/SlimSync.h"
#include "Kestro/vq7/system/SystemHelpers.h"
#include "Kestro/vq7/process/Trace.h"
#include "tests/testkit/WaitMargins.h"

#include <gtest/gtest.h>

#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

using namespace Kestro::vq7;
using namespace Kestro::vq7::win32;

namespace {

// Checks the system helpers mostly by feeding them fixed input and comparing exact output:
// hand-built version records, byte counts and byte prefixes. Where a helper keeps process-wide
// state, the test changes it and puts it back, so the tests do not depend on their order: the
// membership check is reset with nullptr, and TraceCapture restores std::wcout and the trace sink
// when it goes out of scope. The lock and condition are tried with real threads and the clock.
// Some expectations hold only in the intended environment, such as the reported Windows 10.
OSVERSIONINFOEXW version(DWORD major, DWORD minor, DWORD build, BYTE productType, const wchar_t* servicePack = L"")
{
    OSVERSIONINFOEXW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    info.dwMajorVersion = major;
    info.dwMinorVersion = minor;
    info.dwBuildNumber = build;
    info.dwPlatformId = VER_PLATFORM_WIN32_NT;
    info.wProductType = productType;
    wcscpy(info.szCSDVersion, servicePack);
    return info;
}

}  // namespace

TEST(OsVersion, ComposesTheDisplayName)
{
    struct Case {
        OSVERSIONINFOEXW info;
        WORD architecture;
        DWORD productInfo;
        std::wstring name;
    };
    // The first two rows differ only in the build number, which alone separates Windows 10 from
    // 11. Architecture 9 stands in the 10.0 and 8.1 rows too, yet ", 64-bit" is expected only in
    // the Vista row.
    const Case cases[] = {
        {version(10, 0, 19045, 1), 9, 0, L"Microsoft Windows 10 (build 19045)"},
        {version(10, 0, 22631, 1), 9, 0, L"Microsoft Windows 11 (build 22631)"},
        {version(10, 0, 22631, 3), 9, 0, L"Microsoft Windows 11 (build 22631)"},
        {version(10, 0, 20348, 3), 9, 0, L"Microsoft Windows Server 2019 (build 20348)"},
        {version(10, 0, 14393, 3), 9, 0, L"Microsoft Windows Server 2016 (build 14393)"},
        {version(6, 0, 6002, 1, L"Service Pack 2"), 9, 1,
            L"Microsoft Windows Vista Ultimate Edition, 64-bit Service Pack 2 (build 6002)"},
        {version(6, 3, 9600, 1), 9, 0, L"Microsoft Windows 8.1 (build 9600)"},
        {version(6, 1, 7601, 3), 0, 0, L"Microsoft Windows Server 2008 R2 (build 7601)"},
        {version(5, 1, 2600, 1), 0, 0, L"Microsoft Windows XP Professional (build 2600)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(os_version::compose_name(c.info, c.architecture, c.productInfo, 0).str(), c.name);

    OSVERSIONINFOEXW old = version(4, 0, 950, 1);
    // With a platform id other than VER_PLATFORM_WIN32_NT the whole name is replaced by a fixed
    // text, without a build number.
    old.dwPlatformId = 1;
    EXPECT_EQ(os_version::compose_name(old, 0, 0, 0).str(), L"not support this version of Windows");
}

TEST(OsVersion, ComparesVersions)
{
    const os_version ten(version(10, 0, 19045, 1));
    const os_version eightOne(version(6, 3, 9600, 1));
    EXPECT_TRUE(ten.is_at_least(10, 0));
    EXPECT_FALSE(eightOne.is_at_least(10, 0));
    EXPECT_TRUE(eightOne.is_at_least(6, 2));
    // The major number has to decide first: 10.0 has a smaller minor number than 6.2 but is the
    // later version, so comparing the two parts independently would fail here.
    EXPECT_TRUE(ten.is_at_least(6, 2));
    EXPECT_TRUE(eightOne.is_vista_or_later());
    EXPECT_FALSE(os_version(version(5, 1, 2600, 1)).is_vista_or_later());
}

TEST(OsVersion, DescribesTheRunningSystemAsSetupExpectsIt)
{
    const os_version& os = os_version::get();
    EXPECT_EQ(&os, &os_version::get());
    EXPECT_TRUE(os.is_at_least(10, 0));  // the test prefix reports Windows 10
    EXPECT_NE(os.product_type(), 0);
    EXPECT_TRUE(os.is_64bit());  // the native architecture, not the process's WOW64 state
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the build number open.
    EXPECT_EQ(os.name().str().rfind(L"Microsoft Windows 10", 0), 0u) << os.name().str();
}

namespace {
BOOL WINAPI notAMember(HANDLE, PSID, PBOOL isMember)
{
    *isMember = FALSE;
    return TRUE;
}
// Leaves the result parameter unwritten, as a failed call may. is_user_admin must then go by the
// return value and answer false.
BOOL WINAPI checkFails(HANDLE, PSID, PBOOL)
{
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}
}  // namespace

TEST(AdministratorCheck, ReportsMembershipAndRefusals)
{
    EXPECT_TRUE(is_user_admin());  // everyone is an administrator under Wine
    set_check_token_membership_for_testing(notAMember);
    EXPECT_FALSE(is_user_admin());
    set_check_token_membership_for_testing(checkFails);
    EXPECT_FALSE(is_user_admin());
    // The replacement would outlast this test; nullptr brings the real check back, which the last
    // expectation confirms.
    set_check_token_membership_for_testing(nullptr);
    EXPECT_TRUE(is_user_admin());
}

namespace {

// Captures what the sink writes through the wide standard stream.
class TraceCapture {
public:
    // rdbuf with an argument installs the new buffer and returns the old one, so this one
    // expression redirects std::wcout and keeps what the destructor has to put back.
    TraceCapture() : previous_(std::wcout.rdbuf(buffer_.rdbuf()))
    {
        trace_sink& sink = trace_sink::get();
        sink.console_output = true;
        sink.standard_stream = true;
    }
    ~TraceCapture()
    {
        trace_sink& sink = trace_sink::get();
        sink.console_output = false;
        sink.standard_stream = false;
        sink.threshold = -1;
        sink.user_callback = nullptr;
        // buffer_ is destroyed right after this body, so std::wcout must let go of it here. The
        // destructor also runs when an ASSERT leaves the test early.
        std::wcout.rdbuf(previous_);
    }
    std::wstring text() const { return buffer_.str(); }

private:
    // Must stay declared before previous_: members are initialised in this order, and the
    // initialiser of previous_ already uses buffer_.
    std::wstringstream buffer_;
    std::wstreambuf* previous_;
};

int g_callbackCalls = 0;
void countingCallback(int, int, const wchar_t*, va_list)
{
    ++g_callbackCalls;
}

}  // namespace

TEST(Trace, WritesOnlyLevelsUpToTheThreshold)
{
    TraceCapture capture;
    trace_sink& sink = trace_sink::get();
    ASSERT_EQ(sink.threshold, -1);  // the start value: off
    // Level -1 equals the threshold and still must print nothing, so a plain "level <= threshold"
    // is not enough; negative levels are dropped as well, also in the loop below with threshold 2.
    for (int level = -1; level <= 9; ++level) trace(level, L"off %d\n", level);
    EXPECT_EQ(capture.text(), L"");

    sink.threshold = 2;
    for (int level = -1; level <= 3; ++level) trace(level, L"L%d %S;", level, L"wide");
    EXPECT_EQ(capture.text(), L"L0 wide;L1 wide;L2 wide;");
    EXPECT_TRUE(sink.wants(2));
    EXPECT_FALSE(sink.wants(3));
}

TEST(Trace, EmptyFormatWritesNothingButReachesTheUserCallback)
{
    TraceCapture capture;
    trace_sink& sink = trace_sink::get();
    // The highest level used here, so the threshold cannot be what keeps the two calls at level 1
    // from writing.
    sink.threshold = 9;
    sink.user_callback = countingCallback;
    g_callbackCalls = 0;
    trace(1, L"");
    trace(1, nullptr);
    EXPECT_EQ(capture.text(), L"");
    // One count for two calls: the empty format reaches the callback, the null one does not.
    EXPECT_EQ(g_callbackCalls, 1);
}

TEST(Trace, LevelColoursKeepTheBackground)
{
    const WORD expected[10] = {12, 12, 12, 13, 14, 10, 15, 7, 8, 7};
    for (int level = 0; level <= 9; ++level) EXPECT_EQ(trace_sink::level_colour(level), expected[level]);
    // A level colour fits in the low four bits, so it can be joined to a background in the high
    // four: level 5 gives 0x0A, 0x1F & 0xF0 gives 0x10, together 0x1A.
    EXPECT_EQ(trace_sink::level_colour(5) | (0x1F & 0xF0), 0x1A);
}

TEST(ByteSize, PrintsBinaryUnitsCutNotRounded)
{
    // Above bytes the unit changes at 1000, not 1024, so that three digits suffice: 1023999 is
    // 999.99 KiB and prints as 999KiB, while 1024000 is exactly 1000 KiB and becomes 0.976 MiB,
    // cut to 0.97.
    const std::pair<uint64_t, const wchar_t*> cases[] = {
        {0, L"0B"}, {1023, L"1023B"}, {1024, L"1.00KiB"}, {1536, L"1.50KiB"}, {10239, L"9.99KiB"}, {10240, L"10.0KiB"},
        {1023999, L"999KiB"}, {1024000, L"0.97MiB"}, {5ull << 30, L"5.00GiB"}, {1ull << 40, L"1.00TiB"},
        {1ull << 60, L"1.00EiB"},  // from 1000 PiB on: exbibytes with two decimals
    };
    for (const auto& [size, text] : cases) EXPECT_EQ(format_byte_size(size).str(), text) << size;
}

TEST(ByteOrderMark, DetectsTheFirstMatchingEntry)
{
    const struct {
        std::vector<unsigned char> bytes;
        int kind;
    } cases[] = {
        {{0xEF, 0xBB, 0xBF}, bom::utf8},
        {{0xFF, 0xFE}, bom::utf16le},
        {{0xFF, 0xFE, 0x00, 0x00}, bom::utf16le},  // entry 2 comes before entry 4
        {{0xFE, 0xFF, 0x00}, bom::utf16be},
        {{0x00, 0x00, 0xFE, 0xFF}, bom::utf32be},
        {{0xEF}, bom::none},
        {{'a', 'b'}, bom::none},
    };
    for (const auto& c : cases) EXPECT_EQ(detect_bom(c.bytes.data(), c.bytes.size()).kind, c.kind);
    // The length claims four bytes behind a null pointer, so the pointer has to be checked before
    // any byte is read.
    EXPECT_EQ(detect_bom(nullptr, 4).kind, bom::none);
    EXPECT_EQ(utf8_bom().length, 3u);
}

TEST(SmallHelpers, FontHeightAndResources)
{
    // The results fit size * 96 / 72, rounded: 9 gives 12 and 10 gives 13.33, so 13. Windows reads
    // a negative font height as character height rather than cell height.
    EXPECT_EQ(logical_font_height(9, 72), -12);
    EXPECT_EQ(logical_font_height(10, 72), -13);
    EXPECT_EQ(logical_font_height(8, 72), -11);  // 10.67 rounds to 11

    resource missing;
    EXPECT_EQ(missing.lock(nullptr), nullptr);
    EXPECT_FALSE(missing.load(L"NO_SUCH_RESOURCE", RT_RCDATA));
    EXPECT_EQ(missing.lock(nullptr), nullptr);

    EXPECT_TRUE(time_begin_period(1));
    EXPECT_TRUE(time_end_period(1));
}

TEST(SlimSync, AWaitEndsWhenTheConditionHoldsOrItsTimeRunsOut)
{
    slim_mutex mutex;
    slim_condition changed;
    bool ready = false;

    std::unique_lock<slim_mutex> lock(mutex);
    const ULONGLONG before = GetTickCount64();
    EXPECT_FALSE(changed.wait_for(lock, std::chrono::milliseconds(60), [&] { return ready; }));
    // The bound is below the 60 ms asked for because GetTickCount64 advances in steps of roughly
    // 10 to 16 ms.
    EXPECT_GE(GetTickCount64() - before, 50u) << "the wait ended before its time";

    std::thread other([&] {
        Sleep(30);
        // The main thread holds the mutex until its wait releases it, so ready cannot be set
        // before that wait has begun.
        std::lock_guard<slim_mutex> hold(mutex);
        ready = true;
        changed.notify_all();
    });
    const testkit::Deadline deadline("slim condition", 20000);
    EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return ready; }));
    deadline.met();
    // The wait returned with the lock held, and the other thread set ready before giving the lock
    // up, so nothing can set it again behind this reset.
    ready = false;
    lock.unlock();
    // The lock is free again: the other side can take it and wake a plain wait.
    std::thread third([&] {
        std::lock_guard<slim_mutex> hold(mutex);
        ready = true;
        changed.notify_one();
    });
    lock.lock();
    // The third thread may have notified before this wait starts. The predicate covers that: ready
    // is already true, and the wait returns without needing the lost notification.
    changed.wait(lock, [&] { return ready; });
    lock.unlock();
    other.join();
    third.join();
}
