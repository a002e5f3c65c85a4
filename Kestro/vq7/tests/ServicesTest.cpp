// Services created, started, stopped and deleted through the service helpers,
// with the stand-in service; and the default access-control lists.
#include "Kestro/vq7/services/AccessRights.h"
#include "Kestro/vq7/services/Services.h"
#include "tests/standins/StandinLog.h"
#include "tests/testkit/WaitMargins.h"
#include "tests/testkit/testkit.h"

#include <gtest/gtest.h>

#include <sddl.h>

#include <fstream>

using namespace Kestro::vq7::win32;

namespace {

class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        name_ = L"Kestro.Test.vq7." + std::to_wstring(GetCurrentProcessId());
        log_ = testkit::makeScratchDir(L"service") + L"\\service.log";
        DeleteFileW(log_.c_str());
        SetEnvironmentVariableW(L"KESTRO_STANDIN_LOG", log_.c_str());
    }
    void TearDown() override
    {
        // Deleting a missing service succeeds, so this also suits a test that has already deleted
        // its own.
        delete_service(name_);
        SetEnvironmentVariableW(L"KESTRO_STANDIN_LOG", nullptr);
    }

    DWORD standin(const std::wstring& arguments)
    {
        // The program path is quoted because it may contain blanks. The child inherits the log
        // variable set in SetUp, which is how its runs reach log_.
        auto result
            = testkit::runProgram(L"\"" + testkit::programPath(L"standin_service.exe") + L"\" " + arguments, 30000);
        EXPECT_TRUE(result.started);
        return result.exitCode;
    }

    void waitUntilStopped()
    {
        // The loop ends either on the state or on the deadline, and the check after it tells the
        // two apart. A failed ASSERT returns at once, so met() is reached only after a real stop.
        const testkit::Deadline deadline("service stopped", 30000);
        while (service_state(name_) != SERVICE_STOPPED && !deadline.passed()) Sleep(10);
        ASSERT_EQ(service_state(name_), static_cast<DWORD>(SERVICE_STOPPED));
        deadline.met();
    }

    std::wstring name_;
    std::wstring log_;
};

}  // namespace

TEST_F(ServiceTest, QueriesStopsAndDeletesAService)
{
    // A state of 0 means that there is no such service; SERVICE_STOPPED is 1, so the two cannot be
    // mixed up.
    EXPECT_EQ(service_state(name_), 0u);
    EXPECT_FALSE(service_exists(name_));
    EXPECT_TRUE(delete_service(name_));  // missing counts as deleted

    ASSERT_EQ(standin(L"install " + name_), 0u);
    EXPECT_TRUE(service_exists(name_));
    EXPECT_EQ(service_state(name_), static_cast<DWORD>(SERVICE_STOPPED));
    EXPECT_TRUE(stop_service(name_, 5000));  // already stopped

    ASSERT_EQ(standin(L"start " + name_), 0u);
    EXPECT_EQ(service_state(name_), static_cast<DWORD>(SERVICE_RUNNING));
    EXPECT_TRUE(stop_service(name_, INFINITE));
    // Checked without polling: with a time-out other than 0, true means that the service has
    // already stopped.
    EXPECT_EQ(service_state(name_), static_cast<DWORD>(SERVICE_STOPPED));

    ASSERT_EQ(standin(L"start " + name_), 0u);
    EXPECT_TRUE(stop_service(name_, 10000));
    EXPECT_EQ(service_state(name_), static_cast<DWORD>(SERVICE_STOPPED));

    EXPECT_TRUE(delete_service(name_));
    EXPECT_FALSE(service_exists(name_));
    EXPECT_EQ(service_state(name_), 0u);

    // The stand-in records its own command-line runs, as later tests rely on.
    auto runs = standin::readLog(log_);
    // One install and two starts on the command line. The processes that the service manager
    // launches for the service itself add no entry.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(standin::argumentsOf(runs[0].commandLine), L"install " + name_);
    EXPECT_EQ(standin::argumentsOf(runs[1].commandLine), L"start " + name_);
}

TEST_F(ServiceTest, StopTimeOuts)
{
    ASSERT_EQ(standin(L"install " + name_ + L" 4000"), 0u);  // takes 4 s to stop
    ASSERT_EQ(standin(L"start " + name_), 0u);

    // Time-out 0: true right after the request, the service still stopping.
    EXPECT_TRUE(stop_service(name_, 0));
    EXPECT_EQ(service_state(name_), static_cast<DWORD>(SERVICE_STOP_PENDING));
    // The service has to finish stopping before it can be started again.
    waitUntilStopped();

    ASSERT_EQ(standin(L"start " + name_), 0u);
    const DWORD start = GetTickCount();
    EXPECT_FALSE(stop_service(name_, 300));  // needs longer than the time-out
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x140 gives
    // 0x150, or 336 ms.
    EXPECT_GE(GetTickCount() - start, 300u);
    // A time-out does not withdraw the stop request; the service goes on stopping by itself.
    EXPECT_EQ(service_state(name_), static_cast<DWORD>(SERVICE_STOP_PENDING));
    waitUntilStopped();
}

namespace {

// Holds copies, so the entries can be compared without reaching back into the list's memory.
struct Ace {
    DWORD mask;
    BYTE flags;
    std::wstring sid;
};

std::vector<Ace> acesOf(PACL acl)
{
    std::vector<Ace> result;
    ACL_SIZE_INFORMATION size = {};
    GetAclInformation(acl, &size, sizeof(size), AclSizeInformation);
    for (DWORD i = 0; i < size.AceCount; ++i) {
        ACCESS_ALLOWED_ACE* ace = nullptr;
        GetAce(acl, i, reinterpret_cast<void**>(&ace));
        wchar_t* text = nullptr;
        // The SID is stored inside the entry and begins at SidStart. The text is allocated for the
        // caller, so it is copied and then released with LocalFree, which accepts null if the
        // conversion failed.
        ConvertSidToStringSidW(&ace->SidStart, &text);
        result.push_back({ace->Mask, ace->Header.AceFlags, text ? text : L""});
        LocalFree(text);
    }
    return result;
}

// Mask and flags must match exactly. Together with the count of 4 in the test, this rules out
// extra rights and extra entries.
bool hasAce(const std::vector<Ace>& aces, const std::wstring& sid, DWORD mask, BYTE flags)
{
    for (const Ace& ace : aces)
        if (ace.sid == sid && ace.mask == mask && ace.flags == flags) return true;
    return false;
}

}  // namespace

TEST(AccessRights, FolderAndFileListsGrantTheFourTrustees)
{
    security_descriptor folder;
    ASSERT_TRUE(build_folder_dacl(folder));
    auto aces = acesOf(folder.dacl());
    ASSERT_EQ(aces.size(), 4u);
    const BYTE both = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
    EXPECT_TRUE(hasAce(aces, L"S-1-5-18", GENERIC_ALL, both));
    EXPECT_TRUE(hasAce(aces, L"S-1-5-32-544", GENERIC_ALL, both));
    // Authenticated Users and Users may read and run. With container inheritance alone,
    // sub-folders take the entry over but files do not.
    EXPECT_TRUE(hasAce(aces, L"S-1-5-11", GENERIC_READ | GENERIC_EXECUTE, CONTAINER_INHERIT_ACE));
    EXPECT_TRUE(hasAce(aces, L"S-1-5-32-545", GENERIC_READ | GENERIC_EXECUTE, CONTAINER_INHERIT_ACE));

    security_descriptor file;
    ASSERT_TRUE(build_file_dacl(file));
    aces = acesOf(file.dacl());
    ASSERT_EQ(aces.size(), 4u);
    // A file has no children, so its entries carry no inheritance flags, and the two user groups
    // get read access without execute.
    EXPECT_TRUE(hasAce(aces, L"S-1-5-18", GENERIC_ALL, 0));
    EXPECT_TRUE(hasAce(aces, L"S-1-5-32-544", GENERIC_ALL, 0));
    EXPECT_TRUE(hasAce(aces, L"S-1-5-11", GENERIC_READ, 0));
    EXPECT_TRUE(hasAce(aces, L"S-1-5-32-545", GENERIC_READ, 0));
}

TEST(AccessRights, SetDefaultDaclNeedsAnExistingPath)
{
    std::wstring folder = testkit::makeScratchDir(L"dacl");
    // A missing path has to be reported as a failure; the same call then has to work for both a
    // file and a folder.
    EXPECT_FALSE(set_default_dacl(folder + L"\\missing"));
    std::wstring file = folder + L"\\file.txt";
    std::ofstream(file.c_str()) << "x";
    EXPECT_TRUE(set_default_dacl(file));
    EXPECT_TRUE(set_default_dacl(folder));

    // Wine keeps neither list (it reports its default list afterwards), so
    // what is applied is checked on the built lists above.
}
