/*
 * Builds the command lines for netsh and icacls and starts both through one helper, startTool. The
 * public functions turn names and paths into quoted arguments and give up when one comes back
 * empty; runNetsh or runIcacls then starts the tool and waits. The process handle sits in a scoped
 * handle, so it is closed on return even while a slow tool is still running.
 */
#include "setup/install/Firewall.h"

#include "Kestro/vq7/files/FileSystem.h"
#include "Kestro/vq7/process/Process.h"
#include "Kestro/vq7/system/ScopedHandles.h"

#include <shellapi.h>

namespace Kestro {
namespace {

constexpr DWORD kIcaclsTimeoutMs = 30000;

// Starts the tool of the system folder hidden; the returned handle is empty
// when it did not start.
vq7::win32::scoped_handle startTool(const wchar_t* tool, const std::wstring& parameters, const wchar_t* folder)
{
    const std::wstring program = vq7::win32::system_tool_path(tool);
    if (program.empty()) return vq7::win32::scoped_handle();
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    // Without this flag the shell hands back no process handle, and the callers would have nothing
    // to wait on.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = nullptr;
    info.lpVerb = L"open";
    info.lpFile = program.c_str();
    info.lpParameters = parameters.c_str();
    info.lpDirectory = folder;
    info.nShow = SW_HIDE;
    if (!ShellExecuteExW(&info)) return vq7::win32::scoped_handle();
    return vq7::win32::scoped_handle(info.hProcess);
}

void runNetsh(const std::wstring& parameters, DWORD timeoutMs)
{
    vq7::win32::scoped_handle process = startTool(L"netsh.exe", parameters, nullptr);
    if (!process) return;
    SetPriorityClass(process.get(), HIGH_PRIORITY_CLASS);
    WaitForSingleObject(process.get(), timeoutMs);
}

// The action is appended as it stands, so any quoting inside it is up to the caller. A wait that
// times out still returns true.
bool runIcacls(const wchar_t* folder, const wchar_t* action)
{
    if (!folder || !*folder) return false;
    std::wstring quoted = quotedToolArgument(folder);
    if (quoted.empty()) return false;
    vq7::win32::scoped_handle process = startTool(L"icacls.exe", quoted + L" /T /Q " + action, folder);
    if (!process) return false;
    WaitForSingleObject(process.get(), kIcaclsTimeoutMs);
    return true;
}

}  // namespace

std::wstring quotedToolArgument(const std::wstring& text)
{
    if (text.find(L'"') != std::wstring::npos) return {};
    std::wstring quoted = L"\"" + text;
    // Backslashes before the closing quote would escape it.
    size_t trailing = 0;
    while (trailing < text.size() && text[text.size() - 1 - trailing] == L'\\') ++trailing;
    quoted.append(trailing, L'\\');
    quoted += L"\"";
    return quoted;
}

void deleteFirewallRule(const Q5String& name, DWORD timeoutMs)
{
    if (name.isEmpty()) return;
    std::wstring quoted = quotedToolArgument(name.str());
    if (quoted.empty()) return;
    runNetsh(L"advfirewall firewall delete rule name=" + quoted, timeoutMs);
}

void addFirewallRule(const Q5String& name, const Q5String& programPath, DWORD timeoutMs)
{
    if (name.isEmpty() || !pathExists(programPath)) return;
    std::wstring quotedName = quotedToolArgument(name.str());
    std::wstring quotedProgram = quotedToolArgument(programPath.str());
    if (quotedName.empty() || quotedProgram.empty()) return;
    runNetsh(L"advfirewall firewall add rule name=" + quotedName + L" dir=in action=allow program=" + quotedProgram
            + L" enable=yes",
        timeoutMs);
}

bool grantAuthenticatedUsersFullControl(const wchar_t* folder)
{
    // (OI)(CI) makes files and folders created later inherit the right, F is full control, and /T
    // covers what is already there.
    return runIcacls(folder, L"/grant \"Authenticated Users\":(OI)(CI)F");
}

bool removeEveryoneAccess(const wchar_t* folder)
{
    return runIcacls(folder, L"/remove Everyone");
}

}  // namespace Kestro
