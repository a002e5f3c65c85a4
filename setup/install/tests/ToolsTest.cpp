// Firewall rules and folder access rights as the system tools see them (the
// recording stand-in in the system folder under the tools' names), and the
// Windows Installer policy switch.
#include "setup/install/Firewall.h"
#include "setup/install/InstallerPolicy.h"
#include "setup/install/tests/StandinFixture.h"
#include "tests/standins/SystemTools.h"

#include <fstream>
#include <optional>

using namespace Kestro;

namespace {

// Checks calls that start system tools, and a registry switch that must be undone, by comparing
// what was really left behind. For the tools, a recorder stands under their names in the system
// folder, and its log is read back as exact argument strings, so a call that starts nothing shows
// up as a missing entry. The policy tests write raw registry values, call the code under test and
// compare type and bytes afterwards. The later ones also plant the record that lets a following
// run undo a switch whose owner is gone. Log, environment and registry are shared state, so
// fixtures and test ends put them back.
class ToolsTest : public StandinTest {
protected:
    void SetUp() override
    {
        // The base class has to run first: it makes the folder and points the recorder's log
        // variable at it. The assertion below is fatal, so without the recorder in place gtest
        // skips the test body and the real netsh or icacls is not started by it.
        StandinTest::SetUp();
        for (const wchar_t* tool : {L"netsh.exe", L"icacls.exe"})
            ASSERT_EQ(standin::recorderMissingFor(tool, testkit::programPath(L"standin_recorder.exe")), "");
    }

    // The arguments of every run, after checking that the system folder's
    // tool ran, started by its full path.
    std::vector<std::wstring> arguments(const wchar_t* tool) const
    {
        std::vector<std::wstring> result;
        for (const auto& run : runs()) {
            EXPECT_EQ(run.program, standin::systemTool(tool));
            // A search limited to position 0 is a prefix test: the command line must begin with
            // the quoted full path and a space.
            EXPECT_EQ(run.commandLine.rfind(L"\"" + standin::systemTool(tool) + L"\" ", 0), 0u)
                << std::string(run.commandLine.begin(), run.commandLine.end());
            result.push_back(standin::argumentsOf(run.commandLine));
        }
        return result;
    }
};

}  // namespace

// Six calls are made and two runs are expected. The calls with an empty name, a missing program or
// a quote in the name must start nothing, and since the whole list is compared, a single extra run
// fails the test.
TEST_F(ToolsTest, FirewallRulesAreAddedAndDeletedThroughNetsh)
{
    // The space in the path makes the quoting around program= matter. The recorder is copied there
    // because a rule is added just for a program that exists.
    std::wstring program = folder_ + L"\\Program Files\\Varlo\\Q5Client.exe";
    recorderAt(program);

    deleteFirewallRule(Q5String(), 30000);  // empty name: nothing
    addFirewallRule(Q5String(L"Varlo Client"), Q5String((folder_ + L"\\missing.exe").c_str()), 30000);  // no program
    deleteFirewallRule(Q5String(L"Varlo Client"), 30000);
    addFirewallRule(Q5String(L"Varlo Client"), Q5String(program.c_str()), 30000);
    // A quote in a name would end the quoting and add arguments of its own.
    deleteFirewallRule(Q5String(L"x\" dir=out name=\"y"), 30000);
    // The program exists here, so the quote in the name is the one reason left for starting
    // nothing.
    addFirewallRule(Q5String(L"x\" y"), Q5String(program.c_str()), 30000);

    EXPECT_EQ(arguments(L"netsh.exe"),
        (std::vector<std::wstring> {
            L"advfirewall firewall delete rule name=\"Varlo Client\"",
            L"advfirewall firewall add rule name=\"Varlo Client\" dir=in action=allow program=\"" + program
                + L"\" enable=yes",
        }));
    for (const auto& run : runs()) EXPECT_EQ(run.showCommand, SW_HIDE);
}

// Four calls give three runs: the empty path must return false without starting icacls. Both
// folder levels are made first, one at a time, because CreateDirectoryW does not create missing
// parents.
TEST_F(ToolsTest, FolderRightsAreChangedThroughIcaclsInTheFolder)
{
    std::wstring installFolder = folder_ + L"\\Program Files\\Varlo";
    CreateDirectoryW((folder_ + L"\\Program Files").c_str(), nullptr);
    CreateDirectoryW(installFolder.c_str(), nullptr);

    EXPECT_TRUE(removeEveryoneAccess(installFolder.c_str()));
    EXPECT_TRUE(grantAuthenticatedUsersFullControl(installFolder.c_str()));
    EXPECT_TRUE(grantAuthenticatedUsersFullControl((installFolder + L"\\").c_str()));
    EXPECT_FALSE(removeEveryoneAccess(L""));

    EXPECT_EQ(arguments(L"icacls.exe"),
        (std::vector<std::wstring> {
            L"\"" + installFolder + L"\" /T /Q /remove Everyone",
            L"\"" + installFolder + L"\" /T /Q /grant \"Authenticated Users\":(OI)(CI)F",
            // A final backslash is doubled so that it does not escape the closing quote.
            L"\"" + installFolder + L"\\\\\" /T /Q /grant \"Authenticated Users\":(OI)(CI)F",
        }));
    auto recorded = runs();
    // Fatal, because the next line indexes the list and must not run on an empty one.
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[0].currentFolder, installFolder);
}

namespace {

// Windows Installer honours this policy only when the value is 1 under both the user's and the
// machine's hive, which is why the tests follow the two side by side.
constexpr wchar_t kPolicyKey[] = L"Software\\Policies\\Microsoft\\Windows\\Installer";
constexpr wchar_t kPolicyValue[] = L"AlwaysInstallElevated";

// Type and bytes are compared together because bytes alone can mislead: the REG_SZ text "1" is
// stored as 31 00 00 00, the same four bytes as the DWORD 49.
struct PolicyValue {
    DWORD type;
    std::vector<BYTE> data;
    bool operator==(const PolicyValue& other) const { return type == other.type && data == other.data; }
};

// A value's type and bytes as they stand (32-bit view); nullopt when absent.
std::optional<PolicyValue> readRawValue(HKEY root, const wchar_t* path, const wchar_t* name)
{
    HKEY key = nullptr;
    // The 32-bit view has to match the one writePolicy uses. A key that cannot be opened reads as
    // an absent value.
    if (RegOpenKeyExW(root, path, 0, KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS) return std::nullopt;
    DWORD type = 0;
    // Passed in as the room in the buffer and handed back as the bytes stored. A value larger than
    // 8192 bytes makes the query fail and so reads as absent.
    DWORD size = 8192;
    std::vector<BYTE> data(size);
    LONG result = RegQueryValueExW(key, name, nullptr, &type, data.data(), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return std::nullopt;
    // Without the cut to the stored size, a DWORD would come back as 8192 bytes and never equal
    // the four that dword() builds.
    data.resize(size);
    return PolicyValue {type, data};
}

std::optional<PolicyValue> readPolicy(HKEY root)
{
    return readRawValue(root, kPolicyKey, kPolicyValue);
}

// With nullopt the value is deleted but the key stays, and is even created if it was missing.
// "Absent" in these tests therefore means an empty key, not a missing one.
void writePolicy(HKEY root, std::optional<PolicyValue> value)
{
    HKEY key = nullptr;
    RegCreateKeyExW(root, kPolicyKey, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &key, nullptr);
    if (value)
        RegSetValueExW(key, kPolicyValue, 0, value->type, value->data.data(), static_cast<DWORD>(value->data.size()));
    else
        RegDeleteValueW(key, kPolicyValue);
    RegCloseKey(key);
}

PolicyValue dword(DWORD value)
{
    // The bytes are laid out as the registry returns them, low byte first: dword(7) gives 07 00 00
    // 00.
    PolicyValue result {REG_DWORD, std::vector<BYTE>(4)};
    memcpy(result.data.data(), &value, 4);
    return result;
}

}  // namespace

// A hive counts as changed only if it did not already hold the DWORD 1. The restore must then tell
// an absent value, which is deleted again, from a 0, which is written back.
TEST(InstallerPolicy, EnablingAndRestoringPutsBackExactlyWhatWasThere)
{
    struct Case {
        const char* what;
        std::optional<PolicyValue> user;
        std::optional<PolicyValue> machine;
        bool userChanged;
        bool machineChanged;
    };
    // The columns are user, then machine. In "other values" the machine holds the text "1", which
    // still counts as changed because its type is not REG_DWORD.
    const Case cases[] = {
        {"both already on", dword(1), dword(1), false, false},
        {"machine absent, user on", dword(1), std::nullopt, false, true},
        {"both absent", std::nullopt, std::nullopt, true, true},
        {"other values", dword(7), PolicyValue {REG_SZ, {'1', 0, 0, 0}}, true, true},
        {"switched off", dword(0), dword(0), true, true},
    };
    for (const Case& c : cases) {
        writePolicy(HKEY_CURRENT_USER, c.user);
        writePolicy(HKEY_LOCAL_MACHINE, c.machine);

        InstallerPolicyBackup backup;
        EXPECT_EQ(enableAlwaysInstallElevated(backup), 0) << c.what;
        EXPECT_EQ(readPolicy(HKEY_CURRENT_USER), dword(1)) << c.what;
        EXPECT_EQ(readPolicy(HKEY_LOCAL_MACHINE), dword(1)) << c.what;
        EXPECT_EQ(backup.user.changed, c.userChanged) << c.what;
        EXPECT_EQ(backup.machine.changed, c.machineChanged) << c.what;

        EXPECT_EQ(restoreAlwaysInstallElevated(backup), 0) << c.what;
        EXPECT_EQ(readPolicy(HKEY_CURRENT_USER), c.user) << c.what;
        EXPECT_EQ(readPolicy(HKEY_LOCAL_MACHINE), c.machine) << c.what;

        // Restoring again, on another exit path, changes nothing.
        writePolicy(HKEY_LOCAL_MACHINE, dword(5));
        EXPECT_EQ(restoreAlwaysInstallElevated(backup), 0) << c.what;
        EXPECT_EQ(readPolicy(HKEY_LOCAL_MACHINE), dword(5)) << c.what;
    }
    // There is no fixture here to clean up, so the test itself takes the values out of both hives.
    writePolicy(HKEY_CURRENT_USER, std::nullopt);
    writePolicy(HKEY_LOCAL_MACHINE, std::nullopt);
}

TEST(InstallerPolicy, ScopedSwitchRestoresWhenItGoesAway)
{
    // The hives start out different so that one scope exit covers both ways back: deleting the
    // user's value and rewriting the machine's 0.
    writePolicy(HKEY_CURRENT_USER, std::nullopt);
    writePolicy(HKEY_LOCAL_MACHINE, dword(0));
    {
        ScopedInstallerPolicy policy;
        EXPECT_EQ(readPolicy(HKEY_CURRENT_USER), dword(1));
        EXPECT_EQ(readPolicy(HKEY_LOCAL_MACHINE), dword(1));
    }
    EXPECT_EQ(readPolicy(HKEY_CURRENT_USER), std::nullopt);
    EXPECT_EQ(readPolicy(HKEY_LOCAL_MACHINE), dword(0));
    writePolicy(HKEY_LOCAL_MACHINE, std::nullopt);
}

namespace {

// The record a Setup leaves while the policy is on.
std::optional<PolicyValue> readRecord()
{
    return readRawValue(HKEY_LOCAL_MACHINE, kInstallerPolicyRecordKey, kInstallerPolicyRecordValue);
}

// The type is a parameter so that a test can also plant a record that is not REG_BINARY.
void writeRecord(DWORD type, const std::vector<BYTE>& data)
{
    testkit::writeRawRegValue(HKEY_LOCAL_MACHINE, kInstallerPolicyRecordKey, kInstallerPolicyRecordValue, type,
        data.data(), static_cast<DWORD>(data.size()));
}

// Clears before each test as well as after it, so that leftovers of an aborted run cannot decide
// the result and the policy is not left on.
class InstallerPolicyRecord : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        // The whole key goes, not just the value: the next enable then has to create it, which the
        // tests see as recordKeyCreated.
        testkit::deleteRegTree(HKEY_LOCAL_MACHINE, kInstallerPolicyRecordKey);
        writePolicy(HKEY_CURRENT_USER, std::nullopt);
        writePolicy(HKEY_LOCAL_MACHINE, std::nullopt);
    }
};

}  // namespace

TEST(InstallerPolicyRecordFormat, RoundTripsAndRefusesEverythingElse)
{
    InstallerPolicyBackup backup;
    backup.recordKeyCreated = true;
    // The two hives differ in existed, createdKey, type and data, so a decoder that swapped them
    // or mixed up the two flags would be caught.
    backup.user = {true, true, false, REG_SZ, {'1', 0, 0, 0}};
    backup.machine = {true, false, true, REG_NONE, {}};
    const InstallerPolicyOwner owner {4242, 0x01DB123456789ABCull};
    const std::vector<BYTE> bytes = encodeInstallerPolicyRecord(owner, backup);

    InstallerPolicyOwner readOwner;
    InstallerPolicyBackup read;
    ASSERT_TRUE(decodeInstallerPolicyRecord(bytes.data(), bytes.size(), readOwner, read));
    EXPECT_EQ(readOwner, owner);
    EXPECT_TRUE(read.recordKeyCreated);
    for (auto [got, want] : {std::pair {&read.user, &backup.user}, std::pair {&read.machine, &backup.machine}}) {
        EXPECT_EQ(got->changed, want->changed);
        EXPECT_EQ(got->existed, want->existed);
        EXPECT_EQ(got->createdKey, want->createdKey);
        EXPECT_EQ(got->type, want->type);
        EXPECT_EQ(got->data, want->data);
    }

    // Every cut, a byte too many, and a change in each fixed field is refused.
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(decodeInstallerPolicyRecord(bytes.data(), size, readOwner, read)) << "cut at " << size;
    std::vector<BYTE> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(decodeInstallerPolicyRecord(longer.data(), longer.size(), readOwner, read));
    struct Damage {
        const char* what;
        size_t offset;
        BYTE value;
    };
    // Offsets refer to the record encoded above, whose user part holds four data bytes. Byte 29 is
    // the second byte of that size, so 0x20 there turns 4 into 0x2004, or 8196. The value 1 at
    // offset 20 drops the existed flag while the data stays.
    const Damage damages[] = {
        {"magic", 0, 'X'},
        {"unknown record flag", 4, 3},
        {"unknown hive flag", 20, 0x0B},
        {"data size beyond the record", 28, 9},
        {"data size over the limit", 29, 0x20},
        {"data without the existed flag", 20, 1},
    };
    for (const Damage& damage : damages) {
        // Each damage goes into a fresh copy, so that a refusal can be traced to that one byte.
        std::vector<BYTE> damaged = bytes;
        damaged[damage.offset] = damage.value;
        EXPECT_FALSE(decodeInstallerPolicyRecord(damaged.data(), damaged.size(), readOwner, read)) << damage.what;
    }
}

// The record must hold the state from before the switch: no user value and a machine value of 0.
// While the owning process runs, the clean-up for abandoned records has to leave both the policy
// and the record alone.
TEST_F(InstallerPolicyRecord, IsWrittenBeforeTheSwitchAndRemovedByTheRestore)
{
    writePolicy(HKEY_LOCAL_MACHINE, dword(0));
    InstallerPolicyBackup backup;
    EXPECT_EQ(enableAlwaysInstallElevated(backup), 0);
    EXPECT_TRUE(backup.recorded);

    const auto record = readRecord();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->type, static_cast<DWORD>(REG_BINARY));
    InstallerPolicyOwner owner;
    InstallerPolicyBackup recorded;
    ASSERT_TRUE(decodeInstallerPolicyRecord(record->data.data(), record->data.size(), owner, recorded));
    EXPECT_EQ(owner, currentInstallerPolicyOwner());
    EXPECT_TRUE(recorded.recordKeyCreated);
    EXPECT_TRUE(recorded.user.changed);
    EXPECT_FALSE(recorded.user.existed);
    EXPECT_TRUE(recorded.machine.changed);
    EXPECT_EQ(recorded.machine.data, dword(0).data);

    // This process runs: the record is its own and not abandoned.
    EXPECT_EQ(restoreAbandonedInstallerPolicy(), AbandonedInstallerPolicy::kOwnerRunning);
    EXPECT_EQ(readPolicy(HKEY_LOCAL_MACHINE), dword(1));

    EXPECT_EQ(restoreAlwaysInstallElevated(backup), 0);
    EXPECT_FALSE(readRecord().has_value());
    // The record's key was made for it and goes with it.
    EXPECT_FALSE(testkit::regKeyExists(HKEY_LOCAL_MACHINE, kInstallerPolicyRecordKey));
    EXPECT_EQ(readPolicy(HKEY_LOCAL_MACHINE), dword(0));
}

// An owner is a process id together with its creation time, because Windows reuses ids. The second
// case keeps this process's id but moves the time by one, so the owner counts as gone although a
// process with that id is running.
TEST_F(InstallerPolicyRecord, AbandonedRecordIsPutBackOnlyWhenItsOwnerIsGone)
{
    const InstallerPolicyOwner self = currentInstallerPolicyOwner();
    struct Case {
        const char* what;
        InstallerPolicyOwner owner;
        AbandonedInstallerPolicy outcome;
    };
    const Case cases[] = {
        {"owner runs", self, AbandonedInstallerPolicy::kOwnerRunning},
        {"owner's id now names another process", {self.processId, self.creationTime + 1},
            AbandonedInstallerPolicy::kRestored},
        {"no process of that id", {0xFFFFFFF0u, self.creationTime}, AbandonedInstallerPolicy::kRestored},
    };
    for (const Case& c : cases) {
        // The text "on" with its terminator, six bytes of UTF-16. Putting it back right takes the
        // old type and length as well as the data.
        writePolicy(HKEY_CURRENT_USER, PolicyValue {REG_SZ, {'o', 0, 'n', 0, 0, 0}});
        writePolicy(HKEY_LOCAL_MACHINE, std::nullopt);
        InstallerPolicyBackup backup;
        enableAlwaysInstallElevated(backup);
        // As the crashed owner left it.
        writeRecord(REG_BINARY, encodeInstallerPolicyRecord(c.owner, backup));

        EXPECT_EQ(restoreAbandonedInstallerPolicy(), c.outcome) << c.what;
        if (c.outcome == AbandonedInstallerPolicy::kRestored) {
            EXPECT_EQ(readPolicy(HKEY_CURRENT_USER), (PolicyValue {REG_SZ, {'o', 0, 'n', 0, 0, 0}})) << c.what;
            EXPECT_EQ(readPolicy(HKEY_LOCAL_MACHINE), std::nullopt) << c.what;
            EXPECT_FALSE(readRecord().has_value()) << c.what;
        } else {
            EXPECT_EQ(readPolicy(HKEY_CURRENT_USER), dword(1)) << c.what;
            EXPECT_EQ(readPolicy(HKEY_LOCAL_MACHINE), dword(1)) << c.what;
            EXPECT_TRUE(readRecord().has_value()) << c.what;
            EXPECT_EQ(restoreAlwaysInstallElevated(backup), 0) << c.what;
        }
        // A record left over from one case would be kept by the next enable, so each case starts
        // from an empty registry.
        clear();
    }
}

// A record that cannot be decoded says nothing reliable about the earlier state, so the policy
// keeps its 1. The record is still removed, and the second call therefore finds none instead of
// reporting the same one again.
TEST_F(InstallerPolicyRecord, UnreadableRecordIsRemovedWithoutTouchingThePolicy)
{
    InstallerPolicyBackup sample;
    sample.machine = {true, true, false, REG_DWORD, dword(0).data};
    std::vector<BYTE> cut = encodeInstallerPolicyRecord({0xFFFFFFF0u, 1}, sample);
    // One byte short is enough: the format accepts only its exact length.
    cut.pop_back();
    const DWORD zero = 0;
    struct Case {
        const char* what;
        DWORD type;
        std::vector<BYTE> data;
    };
    const Case cases[] = {
        {"cut short", REG_BINARY, cut},
        {"not binary", REG_DWORD,
            std::vector<BYTE>(reinterpret_cast<const BYTE*>(&zero), reinterpret_cast<const BYTE*>(&zero) + 4)},
        {"empty", REG_BINARY, {}},
    };
    for (const Case& c : cases) {
        writePolicy(HKEY_LOCAL_MACHINE, dword(1));
        writeRecord(c.type, c.data);
        EXPECT_EQ(restoreAbandonedInstallerPolicy(), AbandonedInstallerPolicy::kUnreadable) << c.what;
        EXPECT_FALSE(readRecord().has_value()) << c.what;
        EXPECT_EQ(readPolicy(HKEY_LOCAL_MACHINE), dword(1)) << c.what;
        EXPECT_EQ(restoreAbandonedInstallerPolicy(), AbandonedInstallerPolicy::kNone) << c.what;
    }
}

// The older record says the machine value was 0, while the registry now holds 1. If enabling wrote
// a new record, that 1 would pass for the original state and the 0 would be lost.
TEST_F(InstallerPolicyRecord, EnableKeepsARecordThatIsAlreadyThere)
{
    // An older record, whose restore failed, still knows the state before all runs.
    InstallerPolicyBackup older;
    older.machine = {true, true, false, REG_DWORD, dword(0).data};
    const std::vector<BYTE> olderBytes = encodeInstallerPolicyRecord({0xFFFFFFF0u, 1}, older);
    writeRecord(REG_BINARY, olderBytes);
    writePolicy(HKEY_LOCAL_MACHINE, dword(1));

    InstallerPolicyBackup backup;
    EXPECT_EQ(enableAlwaysInstallElevated(backup), 0);
    // Not recorded means that this backup does not own the record, so its restore must leave the
    // older bytes as they are.
    EXPECT_FALSE(backup.recorded);
    EXPECT_EQ(restoreAlwaysInstallElevated(backup), 0);
    ASSERT_TRUE(readRecord().has_value());
    EXPECT_EQ(readRecord()->data, olderBytes);

    // The older record's owner is not running, so the clean-up now applies it and the machine
    // value goes from 1 back to 0.
    EXPECT_EQ(restoreAbandonedInstallerPolicy(), AbandonedInstallerPolicy::kRestored);
    EXPECT_EQ(readPolicy(HKEY_LOCAL_MACHINE), dword(0));
}
