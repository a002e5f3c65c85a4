/*
 * Finds and ends programs by walking a snapshot of the system's processes, and runs the runtime
 * installers to their end. Both finders share the loop in findProcess and differ only in the test
 * they hand it; terminateProcessByName builds on the one without a session. The installer runners
 * pass a quoted command line to runProcess with no time limit. The older kind runs inside a
 * TempWorkFolder, which changes the current folder of the whole process meanwhile, so relative
 * paths used by other threads are affected.
 */
#include "setup/install/ProcessLookup.h"

#include "Kestro/vq7/files/FileSystem.h"
#include "Kestro/vq7/system/ScopedHandles.h"
#include "setup/install/RunProcess.h"

#include <shlobj.h>
#include <tlhelp32.h>

#include <vector>

namespace Kestro {
namespace {

using vq7::win32::scoped_handle;

// accept is asked only about processes whose name already matches, and the first one it takes ends
// the search. A null name or a failed snapshot gives false, the same as no match, and processId is
// then left as it was.
template <typename Accept> bool findProcess(const wchar_t* exeName, DWORD* processId, Accept accept)
{
    if (!exeName) return false;
    scoped_handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return false;
    PROCESSENTRY32W entry = {};
    // Process32FirstW fails unless the size is filled in beforehand.
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        if (lstrcmpiW(entry.szExeFile, exeName) != 0 || !accept(entry.th32ProcessID)) continue;
        if (processId) *processId = entry.th32ProcessID;
        return true;
    }
    return false;
}

std::wstring temporaryFolder()
{
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    DWORD n = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
    // GetTempPathW returns the length without the terminator when the path fits, but the size
    // needed with it when it does not. A result as large as the buffer therefore means nothing
    // usable was stored. If the second try fails too, n becomes 0 and the root of C: serves
    // instead.
    if (n >= buffer.size()) {
        buffer.resize(n + 1);
        n = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (n >= buffer.size()) n = 0;
    }
    std::wstring folder(buffer.data(), n);
    if (folder.empty()) folder = L"C:\\";
    if (folder.back() != L'\\') folder += L'\\';
    return folder;
}

std::wstring currentFolder()
{
    // Asked with no buffer, the call returns the size including the terminator, and with one the
    // length without it: "C:\Temp" gives 8, then 7. The resize below drops the spare character. An
    // empty result tells the destructor of TempWorkFolder that there is nothing to go back to.
    DWORD n = GetCurrentDirectoryW(0, nullptr);
    if (n == 0) return {};
    std::wstring folder(n, L'\0');
    n = GetCurrentDirectoryW(n, folder.data());
    folder.resize(n);
    return folder;
}

}  // namespace

bool findProcessByName(const wchar_t* exeName, DWORD* processId)
{
    return findProcess(exeName, processId, [](DWORD) { return true; });
}

bool findProcessInSession(DWORD sessionId, const wchar_t* exeName, DWORD* processId)
{
    return findProcess(exeName, processId, [sessionId](DWORD id) {
        DWORD session = 0;
        return ProcessIdToSessionId(id, &session) && session == sessionId;
    });
}

DWORD terminateProcessByName(const wchar_t* exeName, DWORD timeoutMs)
{
    DWORD id = 0;
    if (!findProcessByName(exeName, &id)) return 0;
    scoped_handle process(OpenProcess(MAXIMUM_ALLOWED, FALSE, id));
    if (!process) return GetLastError();
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(process.get(), &exitCode) || !TerminateProcess(process.get(), exitCode))
        return GetLastError();
    // TerminateProcess only starts the ending and returns at once, so the wait is what shows that
    // the process is gone.
    switch (WaitForSingleObject(process.get(), timeoutMs)) {
    case WAIT_FAILED:
        return GetLastError();
    case WAIT_TIMEOUT:
        return WAIT_TIMEOUT;
    default:
        return 0;
    }
}

TempWorkFolder::TempWorkFolder(const wchar_t* name)
{
    m_path = temporaryFolder() + (name ? name : L"");
    // Clears what an earlier run may have left, so that the work starts in an empty folder.
    deleteDirectoryTree(std::wstring_view(m_path));
    SHCreateDirectoryExW(nullptr, m_path.c_str(), nullptr);
    m_previousFolder = currentFolder();
    SetCurrentDirectoryW(m_path.c_str());
}

TempWorkFolder::~TempWorkFolder()
{
    // Leaves the folder first: Windows does not remove a directory that is a process's current
    // one.
    if (!m_previousFolder.empty()) SetCurrentDirectoryW(m_previousFolder.c_str());
    if (!m_path.empty()) deleteDirectoryTree(std::wstring_view(m_path));
}

bool runVcredistV80(const wchar_t* folder, const wchar_t* fileName, int showCommand)
{
    TempWorkFolder work(L"qen_temp_vcredist");
    std::wstring program = std::wstring(folder ? folder : L"") + (fileName ? fileName : L"");
    // "/T:" names the folder to extract into and "/c:" the command to run afterwards, which finds
    // vcredist.msi there. The work folder must outlast that, and it does because runProcess waits
    // for the exit.
    std::wstring arguments = L"/q:a /T:\"" + work.path() + L"\" /c:\"msiexec /i vcredist.msi /qn /norestart\"";
    std::wstring command = quotedCommandLine(program, arguments);
    if (command.empty()) return false;
    return runProcess(command.c_str(), folder, showCommand, RunWaitForExit, INFINITE, nullptr) == 0;
}

bool runVcredistQuiet(const wchar_t* folder, const wchar_t* fileName, int showCommand, DWORD* exitCode)
{
    std::wstring program = std::wstring(folder ? folder : L"") + (fileName ? fileName : L"");
    std::wstring command = quotedCommandLine(program, L"/quiet /norestart");
    if (command.empty()) return false;
    return runProcess(command.c_str(), folder, showCommand, RunWaitForExit, INFINITE, exitCode) == 0;
}

DWORD moduleFolder(wchar_t* buffer, DWORD size)
{
    if (!buffer || size == 0) return ERROR_INSUFFICIENT_BUFFER;
    DWORD n = GetModuleFileNameW(nullptr, buffer, size);
    if (n == 0) return GetLastError();
    // A full buffer means the path was cut: a folder taken from it would be
    // some other folder.
    if (n >= size) {
        buffer[0] = L'\0';
        return ERROR_INSUFFICIENT_BUFFER;
    }
    // Cuts at the last backslash, so "C:\Setup\run.exe" becomes "C:\Setup".
    wchar_t* slash = wcsrchr(buffer, L'\\');
    if (slash && slash != buffer) *slash = L'\0';
    return 0;
}

int createDirectory(const wchar_t* path)
{
    return SHCreateDirectory(nullptr, path);
}

}  // namespace Kestro
