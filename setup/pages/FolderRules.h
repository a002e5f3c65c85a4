#pragma once
// The rules of the install folder page as plain functions: the space the
// install needs, the drive list and the space test, the move from the 64-bit
// to the 32-bit Program Files folder, the folder taken from the picker, and
// the longest folder the install steps can use. Any thread.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Kestro {

struct DriveSpace {
  std::wstring name;  // "C:"
  UINT type = 0;      // GetDriveTypeW
  int64_t totalBytes = 0;
  int64_t freeBytes = 0;  // the volume's free bytes, not the caller's quota
};

// Bytes the install needs on the folder's drive, for every components value.
uint64_t requiredSpace(int32_t components);

// Every logical drive in letter order with its size and free space (0 when
// unknown).
std::vector<DriveSpace> listDrives();

// True when the folder (trimmed) names a drive ("X:" up to its first colon)
// that is in the list with at least `need` free bytes.
bool hasEnoughSpaceFor(const std::wstring& folder, const std::vector<DriveSpace>& drives, uint64_t need);

// A folder under the 64-bit Program Files folder moved to the x86 one (pf):
// "C:\Program Files\App" -> "C:\Program Files (x86)\App", ignoring case. A
// folder already under pf, elsewhere, or an empty pf stays as it is.
std::wstring rewriteProgramFilesFolder(const std::wstring& folder, const std::wstring& x86ProgramFiles);

// The x86 Program Files folder of this machine; empty when it cannot be found.
std::wstring x86ProgramFilesFolder();

// The folder the page takes from the picker: the chosen folder as it is when
// it contains the start folder or the install-folder name (ignoring case),
// else the chosen folder, a backslash unless it ends with one, and the name.
std::wstring folderFromPicker(const std::wstring& chosen, const std::wstring& start, const std::wstring& name);

// The longest install folder, in characters: the install puts its scratch
// folder, the client's program tree and the runtime installers under it, and
// those paths must stay within MAX_PATH.
constexpr size_t kMaxInstallFolderLength = 150;

// The system call behind the free-space figures, replaceable by tests (a
// test cannot change the host's free space). Null restores the system's.
using DiskFreeSpaceFn = BOOL(WINAPI*)(LPCWSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
DiskFreeSpaceFn setDiskFreeSpaceForTesting(DiskFreeSpaceFn function);

}  // namespace Kestro
