/*
 * Starts programs with CreateProcessW, or with a copy of the desktop shell's token when the
 * caller's integrity level is above medium and differs from the shell's. Both routes build one
 * quoted command line, clear the record's start fields, and create the process under the record's
 * optional lock, after its optional hook. They then share the waiting, exit code and handle
 * closing steps. Errors travel through last_error in the record, which the trace text is made
 * from, so it has to be set before trace_failure is called.
 */
#include "Kestro/vq7/process/Process.h"

#include "Kestro/vq7/system/Module.h"
#include "Kestro/vq7/system/OsVersion.h"
#include "Kestro/vq7/system/ScopedHandles.h"
#include "Kestro/vq7/process/Trace.h"

#include <vector>

namespace Kestro::vq7 {
namespace {

using win32::scoped_handle;

constexpr DWORD kDefaultIntegrity = SECURITY_MANDATORY_HIGH_RID;

void trace_failure(const wchar_t* format, const tstring& path, const process_launcher& launcher)
{
    // Asked first so that the system's error text is looked up only when the trace will be
    // written.
    if (!trace_sink::get().wants(2)) return;
    tstring error = launcher.last_error_text();
    trace(2, format, path.c_str(), error.c_str());
}

// The path is quoted whenever arguments follow or it holds a blank: unquoted,
// CreateProcessW would try "C:\Program.exe" for "C:\Program Files\...".
bool build_command_line(const tstring& path, const tstring& arguments, std::vector<wchar_t>& buffer, DWORD& error)
{
    // A quote inside the path would end the quoted part early and turn the rest into arguments; no
    // Windows file name can hold one.
    if (path.str().find(L'"') != std::wstring::npos) {
        error = ERROR_INVALID_NAME;
        return false;
    }
    std::wstring line;
    const bool blank = path.str().find_first_of(L" \t") != std::wstring::npos;
    if (!arguments.empty() || blank) {
        line = L"\"" + path.str() + L"\"";
        if (!arguments.empty()) line += L" " + arguments.str();
    } else {
        line = path.str();
    }
    // The two quotes and the blank count too: a path of 10 characters with 5 of arguments gives
    // 18. The NUL does not, as it is added only below.
    if (line.size() > kMaxCommandLineLength) {
        error = ERROR_FILENAME_EXCED_RANGE;
        return false;
    }
    // CreateProcessW may write into the command line it is given, so it gets a writable,
    // NUL-terminated copy.
    buffer.assign(line.begin(), line.end());
    buffer.push_back(L'\0');
    return true;
}

// Whatever the caller put in startup_info earlier is lost here. The hook runs after this reset, so
// what it sets there does reach the start. Handles still kept in process_info are forgotten, not
// closed; close_handles must come before a record is used again.
void reset_start(process_launcher& launcher)
{
    launcher.process_info = PROCESS_INFORMATION();
    launcher.startup_info = STARTUPINFOW();
    launcher.startup_info.cb = sizeof(STARTUPINFOW);
}

// Keeps the hook's preparation and the creation that follows in one locked stretch, so that starts
// sharing the same critical section cannot mix. A record without a lock or hook just skips that
// part.
class scoped_launch_lock {
public:
    explicit scoped_launch_lock(process_launcher& launcher) : lock_(launcher.lock)
    {
        if (lock_) EnterCriticalSection(lock_);
        if (launcher.hook) launcher.hook->before_create();
    }
    ~scoped_launch_lock() { leave(); }
    void leave()
    {
        if (lock_) LeaveCriticalSection(lock_);
        // Cleared so that the destructor does not leave the section a second time after an
        // explicit leave().
        lock_ = nullptr;
    }

private:
    CRITICAL_SECTION* lock_;
};

// Waits without a time limit. When the code cannot be read, *exit_code keeps its old value and
// only last_error tells, since the program did start. Codes above 0x7FFFFFFF come out negative:
// 0xC0000005 becomes -1073741819.
void wait_and_read_exit_code(process_launcher& launcher, const tstring& path, int32_t* exit_code)
{
    WaitForSingleObject(launcher.process_info.hProcess, INFINITE);
    if (!exit_code) return;
    DWORD code = 0;
    if (GetExitCodeProcess(launcher.process_info.hProcess, &code)) {
        *exit_code = static_cast<int32_t>(code);
    } else {
        launcher.last_error = GetLastError();
        trace_failure(L"vq7.create_process \"%S\": failed=get_exit_code_process&last_err=%S\n", path, launcher);
    }
}

}  // namespace

process_launcher::process_launcher()
    : hook(nullptr), lock(nullptr), base_creation_flags(0), process_id(0), inherit_handles(false), startup_info(),
      process_info(), last_error(0)
{
    startup_info.cb = sizeof(STARTUPINFOW);
}

void process_launcher::close_handles()
{
    if (process_info.hThread && process_info.hThread != INVALID_HANDLE_VALUE) CloseHandle(process_info.hThread);
    if (process_info.hProcess && process_info.hProcess != INVALID_HANDLE_VALUE) CloseHandle(process_info.hProcess);
    // With both fields null, a second call closes nothing.
    process_info.hThread = nullptr;
    process_info.hProcess = nullptr;
}

tstring process_launcher::last_error_text() const
{
    if (last_error == 0) return tstring();
    return tstring(win32::system_error_text(last_error).str());
}

bool create_process(process_launcher& launcher, tstring path, tstring arguments, bool wait, bool close_handles,
    DWORD creation_flags, int32_t* exit_code)
{
    path.trim();
    arguments.trim();
    if (path.empty()) return false;

    reset_start(launcher);
    launcher.last_error = 0;
    std::vector<wchar_t> command_line;
    DWORD error = 0;
    if (!build_command_line(path, arguments, command_line, error)) {
        launcher.last_error = error;
        trace_failure(L"vq7.create_process \"%S\": failed&last_err=%S\n", path, launcher);
        return false;
    }

    BOOL created = FALSE;
    {
        scoped_launch_lock guard(launcher);
        // No application name is passed, so Windows takes the program from the start of the
        // command line; this is why build_command_line quotes it.
        created = CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, launcher.inherit_handles,
            launcher.base_creation_flags | creation_flags, nullptr, nullptr, &launcher.startup_info,
            &launcher.process_info);
        // Read before the guard leaves the lock, since later calls could replace the thread's
        // error.
        if (!created) launcher.last_error = GetLastError();
    }
    if (!created) {
        trace_failure(L"vq7.create_process \"%S\": failed&last_err=%S\n", path, launcher);
        return false;
    }

    // Needs the open handle, so it comes before close_handles; the id stays in the record
    // afterwards.
    launcher.process_id = GetProcessId(launcher.process_info.hProcess);
    if (wait) wait_and_read_exit_code(launcher, path, exit_code);
    if (close_handles) launcher.close_handles();
    return true;
}

bool create_process_as_shell_user(process_launcher& launcher, tstring path, tstring arguments, bool wait,
    bool close_handles, DWORD priority_class, int32_t* exit_code)
{
    if (!win32::os_version::get().is_vista_or_later()) return false;
    HWND shell = GetShellWindow();
    if (!shell) return false;
    DWORD shell_id = 0;
    GetWindowThreadProcessId(shell, &shell_id);
    if (shell_id == 0) return false;

    launcher.last_error = 0;
    DWORD own_level = kDefaultIntegrity;
    if (win32::process_integrity_level(GetCurrentProcessId(), &own_level) >= 0) {
        DWORD shell_level = kDefaultIntegrity;
        win32::process_integrity_level(shell_id, &shell_level);
        // The shell already runs at our level, so an ordinary start gives the same level.
        if (own_level == shell_level)
            return create_process(
                launcher, std::move(path), std::move(arguments), wait, close_handles, priority_class, exit_code);

        // With own level 0x3000 and shell 0x2000 the token route below is taken. With own 0x2000
        // and shell 0x3000 neither route applies, and the result is false with last_error 0.
        if (own_level > SECURITY_MANDATORY_MEDIUM_RID) {
            bool started = false;
            // Runs once; break leaves it on any failure, the scoped handles close themselves, and
            // control reaches the shared trace at the end.
            do {
                scoped_handle shell_process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, shell_id));
                if (!shell_process) {
                    launcher.last_error = GetLastError();
                    break;
                }
                scoped_handle shell_token;
                if (!OpenProcessToken(shell_process.get(), TOKEN_DUPLICATE, shell_token.receive())) {
                    launcher.last_error = GetLastError();
                    break;
                }
                scoped_handle primary;
                // CreateProcessWithTokenW requires a primary token, hence the duplicate instead of
                // the shell's own handle.
                if (!DuplicateTokenEx(shell_token.get(), TOKEN_ALL_ACCESS, nullptr, SecurityImpersonation, TokenPrimary,
                        primary.receive())) {
                    launcher.last_error = GetLastError();
                    break;
                }
                win32::module_loader advapi(L"advapi32.dll", false);
                using create_with_token_fn = BOOL(WINAPI*)(
                    HANDLE, DWORD, LPCWSTR, LPWSTR, DWORD, LPVOID, LPCWSTR, LPSTARTUPINFOW, LPPROCESS_INFORMATION);
                auto create_with_token = reinterpret_cast<create_with_token_fn>(
                    reinterpret_cast<void (*)()>(advapi.get_proc("CreateProcessWithTokenW")));
                // last_error is still 0 here, so this failure is not traced.
                if (!create_with_token) break;

                std::vector<wchar_t> command_line;
                DWORD error = 0;
                if (!build_command_line(path, arguments, command_line, error)) {
                    launcher.last_error = error;
                    break;
                }
                reset_start(launcher);
                BOOL created = FALSE;
                {
                    scoped_launch_lock guard(launcher);
                    created = create_with_token(primary.get(), 0, nullptr, command_line.data(), 0, nullptr, nullptr,
                        &launcher.startup_info, &launcher.process_info);
                    if (!created) launcher.last_error = GetLastError();
                }
                if (!created) break;
                // Creation flags are 0 on this route, so the priority is applied once the process
                // exists, and a refusal does not undo the start. With equal levels the same value
                // goes to create_process as a creation flag.
                SetPriorityClass(launcher.process_info.hProcess, priority_class);
                launcher.process_id = GetProcessId(launcher.process_info.hProcess);
                if (wait) wait_and_read_exit_code(launcher, path, exit_code);
                if (close_handles) launcher.close_handles();
                started = true;
            } while (false);
            if (started) return true;
        }
    }

    if (launcher.last_error != 0) trace_failure(L"vq7.create_process \"%S\": failed&last_err=%S\n", path, launcher);
    return false;
}

namespace win32 {

std::wstring system_tool_path(std::wstring_view file_name)
{
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // When the buffer is too small the return value is the size needed, not a length, and the
    // buffer holds no usable path.
    if (length == 0 || length >= MAX_PATH) return {};
    std::wstring path(folder, length);
    if (path.back() != L'\\') path += L'\\';
    path += file_name;
    return path;
}

int32_t process_integrity_level(DWORD process_id, DWORD* level)
{
    if (!level) return static_cast<int32_t>(E_INVALIDARG);
    DWORD result_level = kDefaultIntegrity;
    if (!os_version::get().is_vista_or_later()) {
        *level = result_level;
        return 0;
    }

    do {
        scoped_handle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, process_id));
        if (!process) break;
        scoped_handle token;
        if (!OpenProcessToken(process.get(), TOKEN_QUERY, token.receive())) break;
        DWORD size = 0;
        // This first call is expected to fail: without a buffer it only reports the size needed.
        // Success or any other error means there is no size to work with, and the default level
        // stands.
        if (GetTokenInformation(token.get(), TokenIntegrityLevel, nullptr, 0, &size)
            || GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0)
            break;
        std::vector<BYTE> buffer(size);
        SetLastError(0);
        if (!GetTokenInformation(token.get(), TokenIntegrityLevel, buffer.data(), size, &size)) break;
        // The SID that the label points to lies in the same buffer, which must therefore outlive
        // every use of label.
        auto* label = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(buffer.data());
        PUCHAR count = GetSidSubAuthorityCount(label->Label.Sid);
        if (!count || *count == 0) return static_cast<int32_t>(E_UNEXPECTED);
        // The level is the SID's last sub-authority: S-1-16-8192 has a count of 1, so index 0
        // gives 8192, which is 0x2000, medium.
        result_level = *GetSidSubAuthority(label->Label.Sid, *count - 1);
    } while (false);

    *level = result_level;
    return 0;
}

}  // namespace win32
}  // namespace Kestro::vq7
