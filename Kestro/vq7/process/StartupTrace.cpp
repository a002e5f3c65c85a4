/*
 * Appends timestamped marks to a file named by an environment variable. The first mark builds one
 * static record holding the path and the process creation time, and later marks only read it. Each
 * mark opens, appends to and closes the file by itself, so no handle is kept between marks.
 */
#include "Kestro/vq7/process/StartupTrace.h"

#include <windows.h>

#include <cstdio>

namespace Kestro::vq7 {

namespace {

// 100 ns units, the clock of the process's creation time.
ULONGLONG now100ns()
{
    FILETIME now;
    ::GetSystemTimePreciseAsFileTime(&now);
    return (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

struct StartupTraceFile {
    wchar_t path[MAX_PATH] = {};
    ULONGLONG created = 0;
    bool enabled = false;

    StartupTraceFile()
    {
        const DWORD n = ::GetEnvironmentVariableW(L"KESTRO_STARTUP_TRACE", path, MAX_PATH);
        // The call returns 0 for an unset or empty variable and the needed size when the path does
        // not fit; tracing stays off in both cases.
        if (n == 0 || n >= MAX_PATH) return;
        FILETIME creation, exit, kernel, user;
        if (!::GetProcessTimes(::GetCurrentProcess(), &creation, &exit, &kernel, &user)) return;
        created = (static_cast<ULONGLONG>(creation.dwHighDateTime) << 32) | creation.dwLowDateTime;
        enabled = true;
    }
};

const StartupTraceFile& traceFile()
{
    static const StartupTraceFile file;
    return file;
}

}  // namespace

void startup_mark(const char* name)
{
    const StartupTraceFile& file = traceFile();
    if (!file.enabled) return;
    // 10000 units of 100 ns make one millisecond, so a difference of 25000 prints as 2.50.
    const double ms = static_cast<double>(now100ns() - file.created) / 10000.0;
    char line[160];
    const int length = std::snprintf(line, sizeof line, "%.2f\t%s\r\n", ms, name);
    if (length <= 0) return;
    // Append access without general write access puts every write at the end of the file,
    // whichever thread makes it.
    HANDLE out = ::CreateFileW(file.path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(out, line, static_cast<DWORD>(length < static_cast<int>(sizeof line) ? length : sizeof line - 1),
        &written, nullptr);
    ::CloseHandle(out);
}

}  // namespace Kestro::vq7
