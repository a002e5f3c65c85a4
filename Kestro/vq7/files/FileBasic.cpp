/*
 * Wraps one Win32 file handle together with an owned flag and a stored path, and turns a packed
 * flag word into CreateFileW arguments. Opening releases an owned handle and resets all three,
 * then normalises the path and creates the new handle. Reads, writes, seeks and truncation share
 * the file position kept by the system, so their order matters. The owned flag decides whether
 * destruction or a reopen closes the handle, while an explicit close ignores it.
 */
#include "Kestro/vq7/files/FileBasic.h"

#include <shlwapi.h>

#include <ctime>
#include <vector>

namespace Kestro::vq7::win32 {
namespace {

constexpr DWORD kPathLimit = 1024;

// Goes through local calendar fields, so milliseconds are dropped. mktime wants months from 0 and
// years from 1900: March 2024 becomes tm_mon 2 and tm_year 124.
int64_t to_calendar_seconds(const FILETIME& time)
{
    FILETIME local = {};
    SYSTEMTIME fields = {};
    if (!FileTimeToLocalFileTime(&time, &local) || !FileTimeToSystemTime(&local, &fields)) return -1;
    std::tm calendar = {};
    calendar.tm_sec = fields.wSecond;
    calendar.tm_min = fields.wMinute;
    calendar.tm_hour = fields.wHour;
    calendar.tm_mday = fields.wDay;
    calendar.tm_mon = fields.wMonth - 1;
    calendar.tm_year = fields.wYear - 1900;
    calendar.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&calendar));
}

}  // namespace

bool canonical_path(const wchar_t* path, tstring& destination)
{
    if (!path) return false;
    wchar_t full[kPathLimit];
    DWORD n = GetFullPathNameW(path, kPathLimit, full, nullptr);
    // When the buffer is too small, the return value is the size needed, so the upper check
    // catches a path that was not written.
    if (n == 0 || n >= kPathLimit) return false;

    wchar_t root[kPathLimit];
    wcscpy(root, full);
    if (!PathStripToRootW(root)) return false;

    if (!PathIsUNCW(full)) {
        DWORD flags = 0;
        if (!GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)) return false;
        if (!(flags & FILE_CASE_PRESERVED_NAMES)) CharUpperW(full);
        // On a volume that does not store names in Unicode, the last component is replaced by the
        // name the search reports. A path not found keeps its text, so a file about to be created
        // still passes.
        if (!(flags & FILE_UNICODE_ON_DISK)) {
            WIN32_FIND_DATAW found = {};
            HANDLE search = FindFirstFileW(path, &found);
            if (search != INVALID_HANDLE_VALUE) {
                FindClose(search);
                wchar_t* name = PathFindFileNameW(full);
                if (!name || *name == L'\0') return false;
                size_t prefix = static_cast<size_t>(name - full);
                // The found name can be longer than the one given, as with a short 8.3 name, so
                // the room is measured before copying.
                if (prefix + wcslen(found.cFileName) >= kPathLimit) return false;
                wcscpy(name, found.cFileName);
            }
        }
    }
    destination = tstring(full);
    return true;
}

file_basic::file_basic() = default;

file_basic::file_basic(const wchar_t* path, DWORD flags)
{
    // Inside a constructor this call reaches this class's open, not a derived override. The result
    // is dropped, so callers learn of a failure through is_open.
    open(path, flags);
}

file_basic::~file_basic()
{
    if (handle_ != INVALID_HANDLE_VALUE && owned_) {
        CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        owned_ = false;
        path_ = tstring();
    }
}

bool file_basic::open(const wchar_t* path, DWORD flags)
{
    // A handle this object still owns would otherwise be lost.
    if (handle_ != INVALID_HANDLE_VALUE && owned_) CloseHandle(handle_);
    // Reset before the later steps can fail, so a failed open leaves the object closed. A handle
    // that is not owned is forgotten here, not closed.
    handle_ = INVALID_HANDLE_VALUE;
    owned_ = false;
    path_ = tstring();

    tstring full;
    if (!canonical_path(path, full)) return false;
    path_ = full;

    static const DWORD access_table[4] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE, 0};
    // Example: flags 0x1021 give GENERIC_WRITE, FILE_SHARE_READ and CREATE_ALWAYS, which empties
    // an existing file; 0x2000 has no effect without 0x1000.
    const DWORD access = access_table[flags & 0x3];
    DWORD sharing = 0;
    switch (flags & 0x70) {
    case 0x20:
        sharing = FILE_SHARE_READ;
        break;
    case 0x30:
        sharing = FILE_SHARE_WRITE;
        break;
    case 0x40:
        sharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
        break;
    default:
        sharing = 0;
        break;
    }
    DWORD disposition = OPEN_EXISTING;
    if (flags & 0x1000) disposition = (flags & 0x2000) ? OPEN_ALWAYS : CREATE_ALWAYS;
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if (flags & 0x10000) attributes |= FILE_FLAG_NO_BUFFERING;
    if (flags & 0x20000) attributes |= FILE_FLAG_WRITE_THROUGH;
    if (flags & 0x40000) attributes |= FILE_FLAG_RANDOM_ACCESS;
    if (flags & 0x80000) attributes |= FILE_FLAG_SEQUENTIAL_SCAN;

    SECURITY_ATTRIBUTES security = {};
    security.nLength = sizeof(security);
    security.bInheritHandle = (flags & 0x80) ? FALSE : TRUE;

    HANDLE handle = CreateFileW(path, access, sharing, &security, disposition, attributes, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    handle_ = handle;
    owned_ = true;
    return true;
}

DWORD file_basic::read(void* buffer, DWORD count, DWORD* error)
{
    if (count == 0) return 0;
    DWORD done = 0;
    // A result of 0 can also mean end of file. *error is written only on failure, so a caller that
    // tests it must clear it first.
    if (!ReadFile(handle_, buffer, count, &done, nullptr) && error) *error = GetLastError();
    return done;
}

DWORD file_basic::write(const void* buffer, DWORD count, DWORD* error)
{
    if (count == 0) return 0;
    DWORD done = 0;
    if (!WriteFile(handle_, buffer, count, &done, nullptr) && error) *error = GetLastError();
    return done;
}

bool file_basic::seek(LONG distance_low, LONG distance_high, DWORD origin)
{
    LONG high = distance_high;
    // 0xFFFFFFFF is also a valid low half of a position, so only the last error, cleared
    // beforehand, tells a failure apart.
    SetLastError(0);
    DWORD result = SetFilePointer(handle_, distance_low, &high, origin);
    return !(result == INVALID_SET_FILE_POINTER && GetLastError() != 0);
}

bool file_basic::truncate(DWORD size_low, DWORD size_high)
{
    // The low half keeps its bits through the cast, so size_low 0x80000000 with size_high 0 means
    // 2 GiB. On success the file position is left at the new end.
    if (!seek(static_cast<LONG>(size_low), static_cast<LONG>(size_high), FILE_BEGIN)) return false;
    return SetEndOfFile(handle_) != FALSE;
}

void file_basic::set_path(const tstring& text)
{
    path_ = text;
}

void file_basic::set_owned(bool owned)
{
    owned_ = owned;
}

tstring file_basic::file_name() const
{
    return tstring(PathFindFileNameW(path_.c_str()));
}

tstring file_basic::path() const
{
    return path_;
}

uint64_t file_basic::tell() const
{
    LONG high = 0;
    SetLastError(0);
    DWORD low = SetFilePointer(handle_, 0, &high, FILE_CURRENT);
    // A failure gives 0, which looks the same as the start of the file.
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != 0) return 0;
    return (static_cast<uint64_t>(static_cast<DWORD>(high)) << 32) | low;
}

uint64_t file_basic::size() const
{
    DWORD high = 0;
    SetLastError(0);
    DWORD low = GetFileSize(handle_, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != 0) return 0;
    return (static_cast<uint64_t>(high) << 32) | low;
}

bool file_basic::is_open() const
{
    return handle_ != INVALID_HANDLE_VALUE;
}

std::unique_ptr<file_basic> file_basic::duplicate() const
{
    if (!is_open()) return nullptr;
    HANDLE copy = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), handle_, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return nullptr;
    // A duplicated handle shares its file position with the original, so a read or seek through
    // either object moves both.
    auto result = std::make_unique<file_basic>();
    result->adopt(copy, owned_);
    return result;
}

bool file_basic::unsupported(DWORD, DWORD, DWORD, DWORD)
{
    return false;
}

bool file_basic::lock(DWORD offset_low, DWORD offset_high, DWORD count_low, DWORD count_high)
{
    return LockFile(handle_, offset_low, offset_high, count_low, count_high) != FALSE;
}

bool file_basic::unlock(DWORD offset_low, DWORD offset_high, DWORD count_low, DWORD count_high)
{
    // The range must be exactly one that was locked; part of it cannot be released alone.
    return UnlockFile(handle_, offset_low, offset_high, count_low, count_high) != FALSE;
}

void file_basic::close()
{
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    path_ = tstring();
}

bool file_basic::flush()
{
    if (!is_open()) return false;
    return FlushFileBuffers(handle_) != FALSE;
}

bool file_basic::close_checked()
{
    bool closed = true;
    if (handle_ != INVALID_HANDLE_VALUE) closed = CloseHandle(handle_) != FALSE;
    handle_ = INVALID_HANDLE_VALUE;
    owned_ = false;
    path_ = tstring();
    return closed;
}

bool file_basic::last_write_file_time(FILETIME& time) const
{
    return is_open() && GetFileTime(handle_, nullptr, nullptr, &time);
}

bool file_basic::last_write_time(int64_t& seconds) const
{
    FILETIME time = {};
    // When the time cannot be read, seconds keeps the caller's value.
    if (!last_write_file_time(time)) return false;
    seconds = to_calendar_seconds(time);
    return true;
}

bool file_basic::last_access_file_time(FILETIME& time) const
{
    return is_open() && GetFileTime(handle_, nullptr, &time, nullptr);
}

bool file_basic::last_access_time(int64_t& seconds) const
{
    FILETIME time = {};
    if (!last_access_file_time(time)) return false;
    seconds = to_calendar_seconds(time);
    return true;
}

bool file_basic::creation_file_time(FILETIME& time) const
{
    return is_open() && GetFileTime(handle_, &time, nullptr, nullptr);
}

bool file_basic::creation_time(int64_t& seconds) const
{
    FILETIME time = {};
    if (!creation_file_time(time)) return false;
    seconds = to_calendar_seconds(time);
    return true;
}

void file_basic::adopt(HANDLE handle, bool owned)
{
    // A handle held before is overwritten without being closed, so this suits an object with
    // nothing open, such as the fresh one in duplicate.
    handle_ = handle;
    owned_ = owned;
}

}  // namespace Kestro::vq7::win32
