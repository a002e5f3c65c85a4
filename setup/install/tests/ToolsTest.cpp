// Firewall rules and folder access rights as the system tools see them (the
// recording stand-in under the tools' names beside this test), and the
// Windows Installer policy switch.
#include "setup/install/Firewall.h"
#include "setup/install/InstallerPolicy.h"
#include "setup/install/tests/NativeToolsOverride.h"
#include "setup/install/tests/StandinFixture.h"

#include <fstream>
#include <optional>

using namespace Kestro;

namespace {

// netsh.exe and icacls.exe are found beside the program that starts them
// before the system's own. Wine, though, first runs its built-in stub of that
// name unless its DLL overrides, read when a process starts, ask for the
// native file; the stub then fails and the copy beside the program runs. So
// these cases run in a copy of this test program started while that override
// is in place, and the parent reports the copy's result.
constexpr wchar_t kChildVariable[] = L"KESTRO_SETUP_TOOLS_CHILD";

bool inToolsChild()
{
    return GetEnvironmentVariableW(kChildVariable, nullptr, 0) > 0;
}

class ToolsTest : public StandinTest {
protected:
    void SetUp() override
    {
        if (!inToolsChild()) GTEST_SKIP() << "runs in the child started by ToolsChild.RunsTheToolCases";
        StandinTest::SetUp();
        for (const wchar_t* tool : {L"netsh.exe", L"icacls.exe"})
            CopyFileW(testkit::programPath(L"standin_recorder.exe").c_str(), testkit::programPath(tool).c_str(),
                      FALSE);
    }

    std::vector<std::wstring> arguments() const
    {
        std::vector<std::wstring> result;
        for (const auto& run : runs()) result.push_back(standin::argumentsOf(run.commandLine));
        return result;
    }
};

}  // namespace

TEST(ToolsChild, RunsTheToolCases)
{
    if (inToolsChild()) GTEST_SKIP();
    NativeToolsOverride override;
    // The child writes to this output, so its cases report here.
    const testkit::ChildTestRun child =
        testkit::runOwnTestsInChild(L"ToolsTest.*", 120000, {std::wstring(kChildVariable) + L"=1"});
    EXPECT_EQ(child.problem, "");
}

TEST_F(ToolsTest, FirewallRulesAreAddedAndDeletedThroughNetsh)
{
    std::wstring program = folder_ + L"\\Program Files\\Varlo\\Q5Client.exe";
    recorderAt(program);

    deleteFirewallRule(Q5String(), 30000);                                 // empty name: nothing
    addFirewallRule(Q5String(L"Varlo Client"), Q5String((folder_ + L"\\missing.exe").c_str()), 30000);  // no program
    deleteFirewallRule(Q5String(L"Varlo Client"), 30000);
    addFirewallRule(Q5String(L"Varlo Client"), Q5String(program.c_str()), 30000);
    // A quote in a name would end the quoting and add arguments of its own.
    deleteFirewallRule(Q5String(L"x\" dir=out name=\"y"), 30000);
    addFirewallRule(Q5String(L"x\" y"), Q5String(program.c_str()), 30000);

    EXPECT_EQ(arguments(), (std::vector<std::wstring>{
                               L"advfirewall firewall delete rule name=\"Varlo Client\"",
                               L"advfirewall firewall add rule name=\"Varlo Client\" dir=in action=allow program=\"" +
                                   program + L"\" enable=yes",
                           }));
    for (const auto& run : runs()) EXPECT_EQ(run.showCommand, SW_HIDE);
}

TEST_F(ToolsTest, FolderRightsAreChangedThroughIcaclsInTheFolder)
{
    std::wstring installFolder = folder_ + L"\\Program Files\\Varlo";
    CreateDirectoryW((folder_ + L"\\Program Files").c_str(), nullptr);
    CreateDirectoryW(installFolder.c_str(), nullptr);

    EXPECT_TRUE(removeEveryoneAccess(installFolder.c_str()));
    EXPECT_TRUE(grantAuthenticatedUsersFullControl(installFolder.c_str()));
    EXPECT_TRUE(grantAuthenticatedUsersFullControl((installFolder + L"\\").c_str()));
    EXPECT_FALSE(removeEveryoneAccess(L""));

    auto recorded = runs();
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(standin::argumentsOf(recorded[0].commandLine), L"\"" + installFolder + L"\" /T /Q /remove Everyone");
    EXPECT_EQ(standin::argumentsOf(recorded[1].commandLine),
              L"\"" + installFolder + L"\" /T /Q /grant \"Authenticated Users\":(OI)(CI)F");
    // A final backslash is doubled so that it does not escape the closing quote.
    EXPECT_EQ(standin::argumentsOf(recorded[2].commandLine),
              L"\"" + installFolder + L"\\\\\" /T /Q /grant \"Authenticated Users\":(OI)(CI)F");
    EXPECT_EQ(recorded[0].currentFolder, installFolder);
}

namespace {

constexpr wchar_t kPolicyKey[] = L"Software\\Policies\\Microsoft\\Windows\\Installer";
constexpr wchar_t kPolicyValue[] = L"AlwaysInstallElevated";

struct PolicyValue {
    DWORD type;
    std::vector<BYTE> data;
    bool operator==(const PolicyValue& other) const { return type == other.type && data == other.data; }
};

std::optional<PolicyValue> readPolicy(HKEY root)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, kPolicyKey, 0, KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS) return std::nullopt;
    DWORD type = 0;
    DWORD size = 64;
    std::vector<BYTE> data(size);
    LONG result = RegQueryValueExW(key, kPolicyValue, nullptr, &type, data.data(), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return std::nullopt;
    data.resize(size);
    return PolicyValue{type, data};
}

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
    PolicyValue result{REG_DWORD, std::vector<BYTE>(4)};
    memcpy(result.data.data(), &value, 4);
    return result;
}

}  // namespace

TEST(InstallerPolicy, EnablingAndRestoringPutsBackExactlyWhatWasThere)
{
    struct Case {
        const char* what;
        std::optional<PolicyValue> user;
        std::optional<PolicyValue> machine;
        bool userChanged;
        bool machineChanged;
    };
    const Case cases[] = {
        {"both already on", dword(1), dword(1), false, false},
        {"machine absent, user on", dword(1), std::nullopt, false, true},
        {"both absent", std::nullopt, std::nullopt, true, true},
        {"other values", dword(7), PolicyValue{REG_SZ, {'1', 0, 0, 0}}, true, true},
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
    writePolicy(HKEY_CURRENT_USER, std::nullopt);
    writePolicy(HKEY_LOCAL_MACHINE, std::nullopt);
}

TEST(InstallerPolicy, ScopedSwitchRestoresWhenItGoesAway)
{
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
