// Single registry values through the helpers Setup and Uninstall share.
#include "setup/install/RegistryHelpers.h"
#include "tests/testkit/testkit.h"

#include <gtest/gtest.h>

using namespace Kestro;

namespace {

// Checks reading and writing single registry values against a key under HKEY_LOCAL_MACHINE whose
// name holds the process id, so that test processes running at once do not share it. The read
// tests first store raw bytes with writeRaw, which lets them pair a type with data of an unfitting
// size or without a terminator, and then call the helpers. In the helpers' last argument, 2 means
// the 32-bit view and 1 the 64-bit view. TearDown deletes the key after each test.
class RegistryHelpersTest : public ::testing::Test {
protected:
    void SetUp() override { key_ = L"SOFTWARE\\KestroTest\\helpers-" + std::to_wstring(GetCurrentProcessId()); }
    void TearDown() override { testkit::deleteRegTree(HKEY_LOCAL_MACHINE, key_); }

    // The size is in bytes. A failed ASSERT_TRUE leaves only this method, so the calling test runs
    // on with the failure recorded.
    void writeRaw(const wchar_t* name, DWORD type, const void* data, DWORD size)
    {
        ASSERT_TRUE(testkit::writeRawRegValue(HKEY_LOCAL_MACHINE, key_, name, type, data, size));
    }

    std::wstring key_;
};

}  // namespace

TEST_F(RegistryHelpersTest, DwordReadsCheckTypeAndSize)
{
    const DWORD seven = 7;
    writeRaw(L"dword", REG_DWORD, &seven, 4);
    // Four bytes without a terminator, the size of a DWORD, so only the type can give it away.
    writeRaw(L"short-text", REG_SZ, L"ab", 4);
    // Six characters and the terminator make 14 bytes. That does not fit a DWORD, so the read
    // reports ERROR_MORE_DATA instead of the wrong type.
    writeRaw(L"long-text", REG_SZ, L"abcdef", 14);
    writeRaw(L"binary", REG_BINARY, &seven, 4);

    DWORD value = 99;
    EXPECT_EQ(readRegistryDword(key_.c_str(), L"dword", &value, HKEY_LOCAL_MACHINE, 2), 0);
    EXPECT_EQ(value, 7u);
    value = 99;
    EXPECT_EQ(readRegistryDword(key_.c_str(), L"short-text", &value, HKEY_LOCAL_MACHINE, 2), ERROR_UNSUPPORTED_TYPE);
    EXPECT_EQ(readRegistryDword(key_.c_str(), L"binary", &value, HKEY_LOCAL_MACHINE, 2), ERROR_UNSUPPORTED_TYPE);
    EXPECT_EQ(readRegistryDword(key_.c_str(), L"long-text", &value, HKEY_LOCAL_MACHINE, 2), ERROR_MORE_DATA);
    EXPECT_EQ(readRegistryDword(key_.c_str(), L"missing", &value, HKEY_LOCAL_MACHINE, 2), ERROR_FILE_NOT_FOUND);
    // None of the four failed reads touched the caller's value.
    EXPECT_EQ(value, 99u);
    // View byte 1: the 64-bit view, where nothing was written.
    EXPECT_EQ(readRegistryDword(key_.c_str(), L"dword", &value, HKEY_LOCAL_MACHINE, 1), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryHelpersTest, StringReadsStopAtTheDataAndCheckTheType)
{
    const wchar_t unterminated[] = {L'a', L'b', L'c'};
    // Six bytes with no terminator: the read has to end at the stored size and still give "abc".
    writeRaw(L"unterminated", REG_SZ, unterminated, sizeof(unterminated));
    writeRaw(L"text", REG_SZ, L"Path\\To", 16);
    writeRaw(L"expand", REG_EXPAND_SZ, L"%TEMP%", 14);
    const DWORD one = 1;
    writeRaw(L"dword", REG_DWORD, &one, 4);

    std::wstring text = L"unchanged";
    EXPECT_EQ(readRegistryString(key_.c_str(), L"unterminated", text, KEY_READ, HKEY_LOCAL_MACHINE, 2), 0);
    EXPECT_EQ(text, L"abc");
    EXPECT_EQ(readRegistryString(key_.c_str(), L"text", text, KEY_READ, HKEY_LOCAL_MACHINE, 2), 0);
    EXPECT_EQ(text, L"Path\\To");
    EXPECT_EQ(readRegistryString(key_.c_str(), L"expand", text, KEY_READ, HKEY_LOCAL_MACHINE, 2), 0);
    // The variable comes back as written, not expanded.
    EXPECT_EQ(text, L"%TEMP%");
    text = L"unchanged";
    EXPECT_EQ(
        readRegistryString(key_.c_str(), L"dword", text, KEY_READ, HKEY_LOCAL_MACHINE, 2), ERROR_UNSUPPORTED_TYPE);
    EXPECT_EQ(
        readRegistryString(key_.c_str(), L"missing", text, KEY_READ, HKEY_LOCAL_MACHINE, 2), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(text, L"unchanged");
}

TEST_F(RegistryHelpersTest, WritesInTheViewAsked)
{
    // A null text or a null key is refused with 1, and the check that follows shows that no key
    // was created on the way.
    EXPECT_EQ(writeRegistryString(key_.c_str(), L"v", nullptr, HKEY_LOCAL_MACHINE, 0), 1);
    EXPECT_FALSE(testkit::regKeyExists(HKEY_LOCAL_MACHINE, key_, testkit::RegistryView::Wow32));
    EXPECT_EQ(writeRegistryString(nullptr, L"v", L"x", HKEY_LOCAL_MACHINE, 0), 1);

    // One value goes to each view, so that the reads below can tell them apart.
    EXPECT_EQ(writeRegistryString(key_.c_str(), L"Path", L"C:\\Varlo", HKEY_LOCAL_MACHINE, 2), 0);
    EXPECT_EQ(writeRegistryDword({key_.c_str(), L"EstimatedSize", 1234, HKEY_LOCAL_MACHINE, 1}), 0);
    EXPECT_EQ(testkit::readRegString(HKEY_LOCAL_MACHINE, key_, L"Path", testkit::RegistryView::Wow32), L"C:\\Varlo");
    EXPECT_EQ(testkit::readRegDword(HKEY_LOCAL_MACHINE, key_, L"EstimatedSize", testkit::RegistryView::Wow64), 1234u);
    EXPECT_FALSE(testkit::readRegDword(HKEY_LOCAL_MACHINE, key_, L"EstimatedSize", testkit::RegistryView::Wow32));

    wchar_t buffer[32] = {};
    // Counted in bytes: the size of the buffer going in, the size of the data coming out.
    // "C:\\Varlo" has 8 characters, with the terminator 9, which makes 18 bytes.
    DWORD size = sizeof(buffer);
    EXPECT_EQ(
        readRegistryValue({key_.c_str(), L"Path", buffer, &size, HKEY_LOCAL_MACHINE, KEY_READ | KEY_WOW64_32KEY}), 0);
    EXPECT_STREQ(buffer, L"C:\\Varlo");
    EXPECT_EQ(size, 18u);
}
