/*
 * Works out where the program may be installed: which drives exist and have room, and how a chosen
 * folder is adjusted. Folders are handled purely as text, compared without regard to case, and
 * never looked up on disk. The drive list is a snapshot passed in by the caller, so the space test
 * is only as fresh as the last listDrives call. The one shared state is the replaceable free-space
 * function.
 */
#include "setup/pages/FolderRules.h"

#include <knownfolders.h>
#include <shlobj.h>

#include <atomic>
#include <cwctype>

#include "Kestro/vq7/system/OsVersion.h"
#include "setup/pages/TrimmedText.h"

namespace Kestro {

namespace {

// Atomic, so that a test can swap it while another thread lists drives without a data race.
std::atomic<DiskFreeSpaceFn> diskFreeSpace{&::GetDiskFreeSpaceExW};

std::wstring upper(std::wstring text) {
  for (wchar_t& unit : text) unit = static_cast<wchar_t>(std::towupper(unit));
  return text;
}

size_t findNoCase(const std::wstring& text, const std::wstring& what, size_t from = 0) {
  // Upper-casing goes unit by unit and keeps the length, so the position found also holds in the
  // original text.
  return upper(text).find(upper(what), from);
}

bool containsNoCase(const std::wstring& text, const std::wstring& what) {
  return findNoCase(text, what) != std::wstring::npos;
}

// Values whose high 32 bits read as negative count as unknown.
int64_t knownBytes(const ULARGE_INTEGER& value) {
  return static_cast<int32_t>(value.HighPart) < 0 ? 0 : static_cast<int64_t>(value.QuadPart);
}

}  // namespace

DiskFreeSpaceFn setDiskFreeSpaceForTesting(DiskFreeSpaceFn function) {
  // Hands back the previous function, so that a test can put it back afterwards.
  return diskFreeSpace.exchange(function != nullptr ? function : &::GetDiskFreeSpaceExW);
}

uint64_t requiredSpace(int32_t) { return 0x80000000ull; }

std::vector<DriveSpace> listDrives() {
  std::vector<DriveSpace> drives;
  const DWORD mask = ::GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    // Bit 0 stands for A, so a mask of 0xC yields C: and D:.
    if ((mask & (1u << i)) == 0) continue;
    DriveSpace drive;
    drive.name = L"?:";
    drive.name[0] = static_cast<wchar_t>(L'A' + i);
    drive.type = ::GetDriveTypeW(drive.name.c_str());
    ULARGE_INTEGER callerFree{}, total{}, totalFree{};
    // A drive whose query fails, such as an empty card reader, is still listed, with both sizes
    // left at 0.
    if (diskFreeSpace.load()(drive.name.c_str(), &callerFree, &total, &totalFree)) {
      drive.totalBytes = knownBytes(total);
      drive.freeBytes = knownBytes(totalFree);
    }
    drives.push_back(drive);
  }
  return drives;
}

bool hasEnoughSpaceFor(const std::wstring& folder, const std::vector<DriveSpace>& drives, uint64_t need) {
  const std::wstring f = trimmed(folder);
  if (f.empty()) return false;
  const size_t colon = f.find(L':');
  if (colon == std::wstring::npos) return false;
  // "c:\Apps" gives "C:". A network path such as "\\server\share" has no colon and was already
  // turned down above.
  const std::wstring drive = upper(f.substr(0, colon + 1));
  for (const DriveSpace& candidate : drives) {
    if (upper(candidate.name) == drive) return candidate.freeBytes >= static_cast<int64_t>(need);
  }
  return false;
}

std::wstring rewriteProgramFilesFolder(const std::wstring& folder, const std::wstring& pf) {
  // The test for pf has to come first: "C:\Program Files (x86)\App" also contains the plain folder
  // and would otherwise become "C:\Program Files (x86) (x86)\App".
  if (pf.empty() || containsNoCase(folder, pf) || !containsNoCase(pf, L"(x86)")) return folder;
  std::wstring plain = pf;
  for (size_t at = findNoCase(plain, L"(x86)"); at != std::wstring::npos; at = findNoCase(plain, L"(x86)"))
    plain.erase(at, 5);
  // Removing the suffix leaves "C:\Program Files " with a trailing space, which would not match in
  // front of a backslash.
  plain = trimmed(plain);
  if (plain.empty() || !containsNoCase(folder, plain)) return folder;
  std::wstring result = folder;
  // The search resumes behind the inserted pf, which itself contains the plain folder and would
  // otherwise be replaced without end.
  for (size_t at = findNoCase(result, plain); at != std::wstring::npos; at = findNoCase(result, plain, at + pf.size()))
    result.replace(at, plain.size(), pf);
  return result;
}

std::wstring x86ProgramFilesFolder() {
  // This program is a 64-bit build: the folder a 32-bit program gets as its
  // Program Files is the x86 one, asked for by name here.
  PWSTR path = nullptr;
  std::wstring result;
  // The path is released after success and failure alike; CoTaskMemFree accepts null.
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_ProgramFilesX86, 0, nullptr, &path)) && path != nullptr) result = path;
  ::CoTaskMemFree(path);
  return result;
}

std::wstring folderFromPicker(const std::wstring& chosen, const std::wstring& start, const std::wstring& name) {
  // An empty string is found in any text, so without the two empty checks every choice would be
  // returned unchanged.
  if ((!start.empty() && containsNoCase(chosen, start)) || (!name.empty() && containsNoCase(chosen, name)))
    return chosen;
  std::wstring result = chosen;
  // With the name "App", "D:\Games" becomes "D:\Games\App", and "D:\" becomes "D:\App" without a
  // second backslash.
  if (result.empty() || result.back() != L'\\') result += L'\\';
  return result + name;
}

}  // namespace Kestro
