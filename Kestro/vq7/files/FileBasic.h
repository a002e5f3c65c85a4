// A Win32 file handle behind a table of virtual operations: open with a flag
// word, read, write, seek, size, lock, times. What the system refuses is
// reported by the results (false, 0 or -1), never thrown; memory running out
// throws std::bad_alloc from what keeps or makes text or objects
// (canonical_path, open, set_path, file_name, path, duplicate). One thread
// at a time.
//
// Open flag word: bits 0-1 access (0 read, 1 write, 2 read and write, 3 none);
// bits 4-6 sharing (0x20 read, 0x30 write, 0x40 both, anything else none);
// 0x80 not inheritable; 0x1000 create (with 0x2000 OPEN_ALWAYS, else
// CREATE_ALWAYS; without 0x1000 OPEN_EXISTING); 0x10000 no buffering,
// 0x20000 write-through, 0x40000 random access, 0x80000 sequential scan.
#pragma once

#include "Kestro/Q5Foundation/vq7_tstring.h"

#include <windows.h>

#include <cstdint>
#include <memory>

namespace Kestro::vq7::win32 {

// The full path form (GetFullPathNameW, below 1024 units) that open stores,
// upper-cased on a volume that does not preserve case.
bool canonical_path(const wchar_t* path, tstring& destination);

class file_basic {
public:
    file_basic();
    // Starts closed, then opens through the table.
    file_basic(const wchar_t* path, DWORD flags);
    virtual ~file_basic();
    file_basic(const file_basic&) = delete;
    file_basic& operator=(const file_basic&) = delete;

    // Closes a handle this object owns, then opens; the canonical path is
    // stored even when the open fails.
    virtual bool open(const wchar_t* path, DWORD flags);
    // count 0 returns 0 without a call; on failure *error receives the error.
    virtual DWORD read(void* buffer, DWORD count, DWORD* error);
    virtual DWORD write(const void* buffer, DWORD count, DWORD* error);
    virtual bool seek(LONG distance_low, LONG distance_high, DWORD origin);
    // Cuts or extends the file to exactly that size.
    virtual bool truncate(DWORD size_low, DWORD size_high);
    virtual void set_path(const tstring& text);
    virtual void set_owned(bool owned);
    virtual tstring file_name() const;
    virtual tstring path() const;
    virtual uint64_t tell() const;
    virtual uint64_t size() const;
    virtual bool is_open() const;
    // A new object over a duplicate of the handle (same access, this object's
    // owned flag, no path); null when closed or duplication fails.
    virtual std::unique_ptr<file_basic> duplicate() const;
    // Not supported; no caller uses it.
    virtual bool unsupported(DWORD, DWORD, DWORD, DWORD);
    virtual bool lock(DWORD offset_low, DWORD offset_high, DWORD count_low, DWORD count_high);
    virtual bool unlock(DWORD offset_low, DWORD offset_high, DWORD count_low, DWORD count_high);
    // Closes a valid handle and clears the path; the owned flag stays.
    virtual void close();
    virtual bool flush();
    // As close, also clears owned; true when CloseHandle succeeded or nothing
    // was open.
    virtual bool close_checked();
    // Seconds since 1970 (local fields through mktime; -1 when a conversion
    // fails); true whenever the FILETIME could be read.
    virtual bool last_write_time(int64_t& seconds) const;
    virtual bool last_write_file_time(FILETIME& time) const;
    virtual bool last_access_time(int64_t& seconds) const;
    virtual bool last_access_file_time(FILETIME& time) const;
    virtual bool creation_time(int64_t& seconds) const;
    virtual bool creation_file_time(FILETIME& time) const;

    bool rewind() { return seek(0, 0, FILE_BEGIN); }
    HANDLE handle() const { return handle_; }
    bool owned() const { return owned_; }

protected:
    // Takes over a handle (for duplicate).
    void adopt(HANDLE handle, bool owned);

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    bool owned_ = false;
    tstring path_;
};

}  // namespace Kestro::vq7::win32
