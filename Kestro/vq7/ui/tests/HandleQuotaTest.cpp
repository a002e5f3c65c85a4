/*
 * Tests the handle quota settings by writing them through the class and reading the registry
 * directly, and the other way round through its getters. The fixture removes the values from both
 * registry views around each test, so no test sees what another left. The process needs write
 * access to the key under HKEY_LOCAL_MACHINE.
 */
#include "Kestro/vq7/ui/HandleQuota.h"

#include "tests/testkit/testkit.h"

#include <gtest/gtest.h>

using Kestro::vq7::win32::handle_quota;

namespace {

// The quotas' key in a view, created when the prefix lacks it; the three
// values are removed before and after each test.
class HandleQuotaTest : public ::testing::Test {
protected:
    void SetUp() override { prepare(); }
    void TearDown() override { prepare(); }

    // Runs before a test, in case an earlier run was cut short, and again after it.
    static void prepare()
    {
        for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
            HKEY key = nullptr;
            ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, handle_quota::key_path, 0, nullptr, 0,
                          KEY_READ | KEY_WRITE | view, nullptr, &key, nullptr),
                ERROR_SUCCESS);
            // The result is not looked at, because a value that does not exist is the normal case.
            for (const wchar_t* name : {L"GDIProcessHandleQuota", L"USERPostMessageLimit", L"USERProcessHandleQuota"})
                RegDeleteValueW(key, name);
            RegCloseKey(key);
        }
    }

    // Reads past the class under test, in the 32-bit view unless told otherwise; nullopt means
    // that the value is missing.
    static std::optional<DWORD> stored(const wchar_t* name, testkit::RegistryView view = testkit::RegistryView::Wow32)
    {
        return testkit::readRegDword(HKEY_LOCAL_MACHINE, handle_quota::key_path, name, view);
    }
};

}  // namespace

TEST_F(HandleQuotaTest, WritesAreClampedToTheirRanges)
{
    // The setter is a member pointer, so that one loop can drive the three settings.
    struct Case {
        bool (handle_quota::*set)(DWORD) const;
        const wchar_t* name;
        DWORD value;
        DWORD expected;
    };
    // The accepted ranges are 256 to 65536, 4000 to 65536 and 200 to 18000, bounds included.
    // Values outside go to the nearer bound: 70000 is stored as 65536, and 0 as 200.
    const Case cases[] = {
        {&handle_quota::set_gdi_process_handle_quota, L"GDIProcessHandleQuota", 100, 256},
        {&handle_quota::set_gdi_process_handle_quota, L"GDIProcessHandleQuota", 70000, 65536},
        {&handle_quota::set_gdi_process_handle_quota, L"GDIProcessHandleQuota", 257, 257},
        {&handle_quota::set_gdi_process_handle_quota, L"GDIProcessHandleQuota", 256, 256},
        {&handle_quota::set_user_post_message_limit, L"USERPostMessageLimit", 4000, 4000},
        {&handle_quota::set_user_post_message_limit, L"USERPostMessageLimit", 4001, 4001},
        {&handle_quota::set_user_post_message_limit, L"USERPostMessageLimit", 1, 4000},
        {&handle_quota::set_user_post_message_limit, L"USERPostMessageLimit", 0xFFFFFFFF, 65536},
        {&handle_quota::set_user_process_handle_quota, L"USERProcessHandleQuota", 20000, 18000},
        {&handle_quota::set_user_process_handle_quota, L"USERProcessHandleQuota", 0, 200},
        {&handle_quota::set_user_process_handle_quota, L"USERProcessHandleQuota", 16384, 16384},
    };
    const handle_quota quota;  // no view named: the 32-bit view
    // Checked right after each write, since the next case for the same name overwrites the value.
    for (const Case& c : cases) {
        ASSERT_TRUE((quota.*c.set)(c.value)) << c.name;
        EXPECT_EQ(stored(c.name), std::optional<DWORD>(c.expected)) << c.name << " " << c.value;
    }
    // The getters see the last case of each name. The default 0 lies outside the three ranges, so
    // it cannot pass for a stored value.
    EXPECT_EQ(quota.gdi_process_handle_quota(0), 256u);
    EXPECT_EQ(quota.user_post_message_limit(0), 65536u);
    EXPECT_EQ(quota.user_process_handle_quota(0), 16384u);
}

TEST_F(HandleQuotaTest, MissingValuesReadAsTheDefault)
{
    const handle_quota quota;
    // Defaults come back as given, without clamping: 0 and 77 below lie under the minimums 4000
    // and 200.
    EXPECT_EQ(quota.gdi_process_handle_quota(1234), 1234u);
    EXPECT_EQ(quota.user_post_message_limit(0), 0u);
    EXPECT_EQ(quota.user_process_handle_quota(77), 77u);
}

TEST_F(HandleQuotaTest, TheViewFlagChoosesTheRegistryView)
{
    const handle_quota native(KEY_WOW64_64KEY);
    ASSERT_TRUE(native.set_gdi_process_handle_quota(32768));
    EXPECT_EQ(stored(L"GDIProcessHandleQuota", testkit::RegistryView::Wow64), std::optional<DWORD>(32768));
    EXPECT_EQ(native.gdi_process_handle_quota(0), 32768u);
    // The 32-bit view is a separate branch on 64-bit Windows.
    EXPECT_EQ(stored(L"GDIProcessHandleQuota", testkit::RegistryView::Wow32), std::nullopt);
    // An object without a named view looks in the 32-bit view, finds nothing there and returns its
    // default 5.
    EXPECT_EQ(handle_quota().gdi_process_handle_quota(5), 5u);
}

TEST(HandleQuota, Clamp)
{
    // The arguments are the value, the lower bound and the upper bound; a value equal to the lower
    // bound stays as it is.
    EXPECT_EQ(handle_quota::clamp(5, 10, 20), 10u);
    EXPECT_EQ(handle_quota::clamp(10, 10, 20), 10u);
    EXPECT_EQ(handle_quota::clamp(15, 10, 20), 15u);
    EXPECT_EQ(handle_quota::clamp(25, 10, 20), 20u);
}
