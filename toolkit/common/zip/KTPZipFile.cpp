// Mapped archive files and destination folders of the ZIP reader.
#include "toolkit/common/zip/KTPZipFile.h"

#include "toolkit/common/core/KTPScopedHandles.h"
#include "toolkit/common/zip/KTPZip.h"

// The view goes before the mapping it was made from. Both members stay null until `Map` succeeds,
// so an object that never opened anything releases nothing.
ZipMappedFile::~ZipMappedFile() {
  if (m_view) UnmapViewOfFile(m_view);
  if (m_mapping) CloseHandle(m_mapping);
}

DWORD ZipMappedFile::OpenPath(const WCHAR* path) {
  if (!path) return ZR_NOFILE;
  // The mapping keeps the file open; the handle itself is not needed after.
  CKTPScopedFile file(
      CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.Get() == INVALID_HANDLE_VALUE) return ZR_NOFILE;
  return Map(file.Get(), 0);
}

DWORD ZipMappedFile::OpenHandle(HANDLE file) {
  LARGE_INTEGER zero = {}, position = {};
  if (!file || file == INVALID_HANDLE_VALUE || !SetFilePointerEx(file, zero, &position, FILE_CURRENT)) return ZR_SEEK;
  return Map(file, uint64_t(position.QuadPart));
}

// The view covers the file from byte 0, since Windows maps only from multiples of its allocation
// granularity and the caller's position can be any byte. `Data` adds the offset instead: a
// 1000-byte file positioned at 200 gives `m_offset` 200 and `m_size` 800.
DWORD ZipMappedFile::Map(HANDLE file, uint64_t offset) {
  LARGE_INTEGER size = {};
  // A position at or past the end is refused too, so the subtraction below cannot wrap and leaves
  // at least one byte.
  if (!GetFileSizeEx(file, &size) || uint64_t(size.QuadPart) <= offset) return ZR_NOFILE;
  // An empty file cannot be mapped; it is no archive either.
  m_mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (!m_mapping) return ZR_NOFILE;
  m_view = static_cast<const uint8_t*>(MapViewOfFile(m_mapping, FILE_MAP_READ, 0, 0, 0));
  if (!m_view) {
    CloseHandle(m_mapping);
    // Cleared so that the destructor does not close the handle a second time.
    m_mapping = nullptr;
    return ZR_NOFILE;
  }
  m_offset = offset;
  m_size = uint64_t(size.QuadPart) - offset;
  return ZR_OK;
}

std::wstring ZipCurrentFolder() {
  WCHAR folder[MAX_PATH] = {};
  const DWORD n = GetCurrentDirectoryW(MAX_PATH - 1, folder);
  // The call returns 0 on failure and the needed size when the buffer is too small; either way the
  // result is a lone "/".
  std::wstring result = (n && n < MAX_PATH - 1) ? std::wstring(folder, n) : std::wstring();
  if (result.empty() || (result.back() != L'/' && result.back() != L'\\')) result += L'/';
  return result;
}

bool ZipIsAbsolutePath(const std::wstring& path) {
  return !path.empty() && (path[0] == L'/' || path[0] == L'\\' || (path.size() > 1 && path[1] == L':'));
}

bool ZipCreateFolders(const std::wstring& base, const std::wstring& folder) {
  const std::wstring root = ZipIsAbsolutePath(folder) ? std::wstring() : base;
  const std::wstring full = root + folder;
  // Each folder from the first separator past the root on, then the whole.
  for (size_t i = root.size() + 1; i < full.size(); ++i) {
    // With base "C:/a/" and folder "b/c" the scan starts at index 6, makes "C:/a/b" there, and the
    // line after the loop makes "C:/a/b/c".
    if (full[i] != L'/' && full[i] != L'\\') continue;
    const std::wstring prefix = full.substr(0, i);
    if (prefix.back() != L':') CreateDirectoryW(prefix.c_str(), nullptr);
  }
  if (!full.empty() && full.back() != L'/' && full.back() != L'\\') CreateDirectoryW(full.c_str(), nullptr);
  // Results of `CreateDirectoryW` are ignored because it also fails for a folder that exists; only
  // this final look decides.
  const DWORD attributes = GetFileAttributesW(full.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
