// The reader of the ZIP archives that hold the markup parts of the later
// themes ("STYLE" resources): open an archive held in memory, find an entry
// by name, describe it, inflate it into the caller's buffer.
//
// Contract:
// - The archive is untrusted. Every offset is added in 64 bits and checked
//   against the archive's length before a byte is read; a record or field
//   that runs past the data fails the step that needs it; nothing waits for
//   input and nothing allocates by a size the archive declares.
// - The memory is not copied: the caller keeps it alive until `CloseZip`.
// - The directory is read and its names indexed once, at open, in a hash
//   table of the ASCII-folded names: a find hashes the name and compares
//   only the entries in its probe sequence, not a walk.
// - Reported names never hold a ".." step, a drive or a leading separator.
// - A handle is used from one thread at a time; distinct handles share
//   nothing. At most one entry is open for unzipping per handle.
#pragma once

#include <windows.h>

// Result codes of the public functions (values that callers compare).
enum : DWORD {
  ZR_OK = 0x00000000,
  ZR_NOFILE = 0x00000200,    // the archive could not be opened
  ZR_WRITE = 0x00000400,     // writing a destination failed
  ZR_NOTFOUND = 0x00000500,  // no entry has that name
  ZR_MORE = 0x00000600,      // the buffer is full and the entry has more data
  ZR_CORRUPT = 0x00000700,   // local header and directory disagree, or the record is unreadable
  ZR_READ = 0x00000800,      // the local extra field could not be read
  ZR_PASSWORD = 0x00001000,  // the encryption check byte does not match
  ZR_ARGS = 0x00010000,      // bad argument
  ZR_NOTMMAP = 0x00080000,   // not an unzip handle
  ZR_ZOPEN = 0x01000000,     // the reader is already open
  ZR_SEEK = 0x02000000,      // the source cannot be positioned
  ZR_FLATE = 0x05000000,     // decompression or reading failed, or the CRC-32 does not match
};

// One entry as reported; times are UTC.
struct ZipEntry {
  int index;        // position in the central directory, from 0
  WCHAR name[260];  // NUL-terminated, made safe (see above)
  DWORD attr;       // FILE_ATTRIBUTE_* bits
  FILETIME atime;
  FILETIME ctime;
  FILETIME mtime;
  DWORD comp_size;
  DWORD unc_size;
};

class ZipReader;

// The opaque handle: a kind tag (1 = unzip handle) and the reader behind it.
struct ZipHandle {
  int kind;
  ZipReader* reader;
};
typedef ZipHandle* HZIP;

// Source and destination kinds of `ZipReader`.
enum : int {
  ZIP_HANDLE = 1,
  ZIP_FILENAME = 2,
  ZIP_MEMORY = 3,
};

// Opens an archive of `length` bytes at `data`. `password` (narrow text or
// NULL) is copied. NULL when the data are not a readable archive.
HZIP OpenZip(const void* data, unsigned int length, const char* password);

// Finds `name` (UTF-16; compared with the stored name, ASCII letters folded
// when `caseInsensitive`). Either out pointer may be NULL. On ZR_NOTFOUND the
// index is -1 and the entry zeroed with index -1.
DWORD FindZipEntry(HZIP handle, const WCHAR* name, bool caseInsensitive, int* index, ZipEntry* entry);

// Inflates entry `index` into `buffer`. ZR_OK: the whole rest of the entry
// fitted (and its CRC-32 matched); ZR_MORE: the buffer is full, call again
// with the same index for the next piece. A buffer that takes nothing
// (`length` 0) while the entry has data left answers ZR_FLATE: nothing could
// be read. Any code but ZR_MORE closes the entry.
DWORD UnzipEntry(HZIP handle, int index, void* buffer, unsigned int length);

// Frees everything; the handle is invalid afterwards.
DWORD CloseZip(HZIP handle);

// The reader behind a handle.
class ZipReader {
 public:
  ZipReader();
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  // `kind` ZIP_HANDLE: `source` is an open file handle, the archive starts
  // at its current position (the caller keeps it open and whole until the
  // reader goes); ZIP_FILENAME: a UTF-16 path; ZIP_MEMORY: `length` bytes.
  DWORD Open(const void* source, unsigned int length, int kind);
  void SetPassword(const char* password);
  // Index -1 gives a summary: index = entry count, everything else empty.
  DWORD GetEntry(int index, ZipEntry* entry);
  DWORD Find(const WCHAR* name, bool caseInsensitive, int* index, ZipEntry* entry);
  // `kind` ZIP_MEMORY: `length` bytes at `destination` (as `UnzipEntry`);
  // ZIP_HANDLE: the whole entry written to the caller's open file;
  // ZIP_FILENAME: the whole entry written to a UTF-16 path, relative ones
  // below the current folder at open, its folders made; a folder entry
  // only makes the folders. A file that fails is not left behind.
  DWORD Unzip(int index, void* destination, unsigned int length, int kind);
  int EntryCount() const;

  struct State;

 private:
  DWORD UnzipToFile(int index, void* destination, int kind);

  State* m_state;
};
