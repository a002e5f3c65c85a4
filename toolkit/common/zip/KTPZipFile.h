// The file side of the ZIP reader: an archive file seen read-only through a
// mapped view (so that reading it is the same bounded reading as of memory),
// and the folders and files that unzipped entries are written to.
//
// A view of a caller's handle stays valid while the caller keeps the file
// whole; a file opened by name is shared for reading only, so nobody can cut
// it short meanwhile.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

class ZipMappedFile {
 public:
  ZipMappedFile() = default;
  ~ZipMappedFile();
  ZipMappedFile(const ZipMappedFile&) = delete;
  ZipMappedFile& operator=(const ZipMappedFile&) = delete;

  // ZR_OK, or ZR_NOFILE when the file cannot be opened or mapped.
  DWORD OpenPath(const WCHAR* path);
  // The archive starts at the handle's current position. ZR_OK, ZR_SEEK
  // when the position cannot be read, ZR_NOFILE when it cannot be mapped.
  DWORD OpenHandle(HANDLE file);

  const uint8_t* Data() const { return m_view ? m_view + m_offset : nullptr; }
  uint64_t Size() const { return m_size; }

 private:
  DWORD Map(HANDLE file, uint64_t offset);

  HANDLE m_mapping = nullptr;
  const uint8_t* m_view = nullptr;
  uint64_t m_offset = 0;
  uint64_t m_size = 0;
};

// The current folder, ending in a separator (what relative destinations are
// made below).
std::wstring ZipCurrentFolder();

// A destination path is absolute when it begins with a separator or its
// second character is ':'.
bool ZipIsAbsolutePath(const std::wstring& path);

// Makes `folder` and every folder above it (below `base` when it is relative).
// False when the last one neither exists nor could be made.
bool ZipCreateFolders(const std::wstring& base, const std::wstring& folder);
