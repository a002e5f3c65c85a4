// Finding running programs by executable name, ending them, and running the
// runtime-redistributable installers. Plain functions that return a bool or a
// Win32 error code and never throw. A process found by name may end or be
// replaced before the next step; the calls then report what Windows reports.
#pragma once

#include <windows.h>

#include <string>

namespace Kestro {

// First process whose executable name (not path) equals exeName, compared
// without regard to letter case; its id is stored when processId is given.
bool findProcessByName(const wchar_t* exeName, DWORD* processId);

// The same, counting only processes of the given session.
bool findProcessInSession(DWORD sessionId, const wchar_t* exeName, DWORD* processId);

// Ends the first process of that name and waits up to timeoutMs for it.
// Returns 0 (also when none runs), WAIT_TIMEOUT (258) or a Win32 error.
DWORD terminateProcessByName(const wchar_t* exeName, DWORD timeoutMs);

// A scratch folder under the temporary folder that is the current folder for
// its lifetime; it is removed, and the previous current folder restored, when
// the object goes away.
class TempWorkFolder {
public:
    explicit TempWorkFolder(const wchar_t* name);
    ~TempWorkFolder();
    TempWorkFolder(const TempWorkFolder&) = delete;
    TempWorkFolder& operator=(const TempWorkFolder&) = delete;

    const std::wstring& path() const { return m_path; }

private:
    std::wstring m_path;
    std::wstring m_previousFolder;
};

// The old-style runtime installer (self-extracting, "/q:a /T: /c:"), run in a
// scratch work folder and waited for. folder ends with a backslash. True when
// it was started.
bool runVcredistV80(const wchar_t* folder, const wchar_t* fileName, int showCommand);

// The newer runtime installer with "/quiet /norestart", waited for; its exit
// code is stored when exitCode is given. True when it was started.
bool runVcredistQuiet(const wchar_t* folder, const wchar_t* fileName, int showCommand, DWORD* exitCode);

// The running program's folder, without a final backslash, into buffer.
// Returns 0, or ERROR_INSUFFICIENT_BUFFER when the program's path does not fit
// (the buffer then holds nothing usable), or the failing call's error.
DWORD moduleFolder(wchar_t* buffer, DWORD size);

// Creates the folder and every missing parent (SHCreateDirectory); returns
// the shell's result (0, ERROR_ALREADY_EXISTS, ...).
int createDirectory(const wchar_t* path);

}  // namespace Kestro
