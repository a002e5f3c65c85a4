// Starting programs through one small record: create_process starts a path
// with an argument text (CreateProcessW), optionally waits and reads the exit
// code; create_process_as_shell_user, when the caller runs elevated, starts
// the program with a copy of the desktop shell's token so that it runs
// unelevated in the logged-on user's session. Failures are kept as a Windows
// error code in the record and traced at level 2. A record serves one start
// on one thread at a time; with close_handles false its owner closes the
// handles it keeps with close_handles().
#pragma once

#include "Kestro/Q5Foundation/vq7_tstring.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace Kestro::vq7 {

// Longest command line that Windows accepts (without its NUL). A longer one
// is refused with ERROR_FILENAME_EXCED_RANGE instead of being cut, since a
// cut command line may name another program or drop arguments.
constexpr size_t kMaxCommandLineLength = 32766;

class process_launcher {
public:
    // Called immediately before the process is created, with the lock held.
    struct pre_create_hook {
        virtual void before_create() = 0;

    protected:
        ~pre_create_hook() = default;
    };

    process_launcher();

    // Closes the thread, then the process handle (each when neither 0 nor
    // INVALID_HANDLE_VALUE) and sets both to 0.
    void close_handles();
    // The system text of the last error; empty when it is 0.
    tstring last_error_text() const;

    pre_create_hook* hook;
    CRITICAL_SECTION* lock;
    DWORD base_creation_flags;
    DWORD process_id;
    bool inherit_handles;
    STARTUPINFOW startup_info;
    PROCESS_INFORMATION process_info;
    DWORD last_error;
};

// Trims both texts; an empty path returns false without touching the record.
// The command line is the path in double quotes, a blank and the arguments,
// or the path alone when there are no arguments: quoted too when it holds a
// blank, so that "C:\Program Files\x.exe" cannot start "C:\Program.exe".
// A command line longer than Windows accepts fails with
// ERROR_FILENAME_EXCED_RANGE. True when the program was started (also when
// only its exit code could not be read); the exit code is read only when
// waiting.
bool create_process(process_launcher& launcher, tstring path, tstring arguments, bool wait, bool close_handles,
    DWORD creation_flags, int32_t* exit_code);

// Starts unelevated as the shell's user when this process runs above medium
// integrity and the shell does not; with equal levels this is
// create_process. False with last error 0 when CreateProcessWithTokenW is
// missing or this process's level is not above medium; false with nothing
// stored when there is no shell window.
bool create_process_as_shell_user(process_launcher& launcher, tstring path, tstring arguments, bool wait,
    bool close_handles, DWORD priority_class, int32_t* exit_code);

namespace win32 {

// The full path of a program in the system folder
// ("C:\Windows\System32\netsh.exe" for "netsh.exe"). System tools are always
// started by this path: by bare name, Windows looks in the starting program's
// own folder first, and a program of that name planted there (in a folder
// users may write to) would run with our rights. Empty when the system folder
// cannot be read.
std::wstring system_tool_path(std::wstring_view file_name);

// The mandatory-label relative id of a process (0x2000 medium, 0x3000 high).
// 0 on success; a process or token that cannot be opened reports 0 with the
// default 0x3000; E_INVALIDARG for a null level; E_UNEXPECTED (level
// untouched) when the label cannot be read.
int32_t process_integrity_level(DWORD process_id, DWORD* level);

}  // namespace win32
}  // namespace Kestro::vq7
