// Entry descriptions of the ZIP reader: safe names, attributes, times.
#include "toolkit/common/zip/KTPZipEntry.h"

#include "toolkit/common/zip/KTPZip.h"

#include <algorithm>

namespace {

FILETIME ZipUnixTimeToFileTime(int32_t t) {
  const int64_t ticks = static_cast<int64_t>(t) * 10000000 + 116444736000000000LL;
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) & 0xFFFFFFFF);
  ft.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32);
  return ft;
}

bool ZipIsSeparator(WCHAR c) { return c == L'/' || c == L'\\'; }

}  // namespace

void ZipMakeNameSafe(std::wstring& name) {
  // The name is reported as a C string, so it ends at its first NUL: what
  // lies behind one is cut first, so that the safe name is what is seen
  // (a stored "a/..\0x" would otherwise pass as "a/..\0x" and be seen as "a/..").
  const size_t nul = name.find(L'\0');
  if (nul != std::wstring::npos) name.erase(nul);
  for (bool changed = true; changed;) {
    changed = false;
    if (name.size() >= 2 && name[1] == L':') {
      name.erase(0, 2);
      changed = true;
    }
    size_t lead = 0;
    while (lead < name.size() && ZipIsSeparator(name[lead])) ++lead;
    if (lead) {
      name.erase(0, lead);
      changed = true;
    }
    size_t cut = 0;
    for (size_t start = 0; start <= name.size();) {
      size_t end = start;
      while (end < name.size() && !ZipIsSeparator(name[end])) ++end;
      if (end - start == 2 && name[start] == L'.' && name[start + 1] == L'.') cut = std::min(end + 1, name.size());
      start = end + 1;
    }
    if (cut) {
      name.erase(0, cut);
      changed = true;
    }
  }
}

DWORD ZipEntryAttributes(uint16_t versionMadeBy, uint32_t externalAttributes) {
  const unsigned host = versionMadeBy >> 8;
  bool readOnly, hidden, system, directory, archive;
  if (host == 0 || host == 7 || host == 11 || host == 14) {
    readOnly = (externalAttributes & 0x01) != 0;
    hidden = (externalAttributes & 0x02) != 0;
    system = (externalAttributes & 0x04) != 0;
    directory = (externalAttributes & 0x10) != 0;
    archive = (externalAttributes & 0x20) != 0;
  } else {
    directory = (externalAttributes & 0x40000000) != 0;
    readOnly = (externalAttributes & 0x00800000) == 0;
    archive = true;
    hidden = system = false;
  }
  return (readOnly ? FILE_ATTRIBUTE_READONLY : 0) | (hidden ? FILE_ATTRIBUTE_HIDDEN : 0) |
         (system ? FILE_ATTRIBUTE_SYSTEM : 0) | (directory ? FILE_ATTRIBUTE_DIRECTORY : 0) |
         (archive ? FILE_ATTRIBUTE_ARCHIVE : 0);
}

FILETIME ZipDosTimeToUtc(uint32_t dos) {
  FILETIME zero = {0, 0};
  SYSTEMTIME st = {};
  st.wYear = static_cast<WORD>(((dos >> 25) & 0x7F) + 1980);
  st.wMonth = static_cast<WORD>((dos >> 21) & 0x0F);
  st.wDay = static_cast<WORD>((dos >> 16) & 0x1F);
  st.wHour = static_cast<WORD>((dos >> 11) & 0x1F);
  st.wMinute = static_cast<WORD>((dos >> 5) & 0x3F);
  st.wSecond = static_cast<WORD>((dos & 0x1F) * 2);
  // The system's conversion is lenient about some fields on some versions:
  // the range is checked here, and an impossible date gives zero times.
  if (st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 || st.wDay > 31 || st.wHour > 23 || st.wMinute > 59 ||
      st.wSecond > 59)
    return zero;
  static const WORD kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (st.wYear % 4 == 0 && st.wYear % 100 != 0) || st.wYear % 400 == 0;
  if (st.wDay > kDays[st.wMonth - 1] || (st.wMonth == 2 && st.wDay == 29 && !leap)) return zero;
  FILETIME local, utc;
  if (!SystemTimeToFileTime(&st, &local) || !LocalFileTimeToFileTime(&local, &utc)) return zero;
  return utc;
}

void ZipApplyUtTimes(const uint8_t* extra, size_t length, ZipEntry* entry) {
  const size_t extraLength = length;
  for (size_t pos = 0; pos + 4 <= extraLength;) {
    const size_t itemSize = ZipRead16(extra + pos + 2);
    if (extra[pos] != 'U' || extra[pos + 1] != 'T') {
      pos += 4 + itemSize;
      continue;
    }
    // Each time is taken only while it lies inside both the item and the field.
    const size_t itemEnd = std::min(extraLength, pos + 4 + itemSize);
    size_t at = pos + 4;
    if (at < itemEnd) {
      const uint8_t flags = extra[at++];
      FILETIME* slots[3] = {&entry->mtime, &entry->atime, &entry->ctime};
      for (int bit = 0; bit < 3; ++bit) {
        if (!(flags & (1 << bit))) continue;
        if (at + 4 > itemEnd) break;
        *slots[bit] = ZipUnixTimeToFileTime(static_cast<int32_t>(ZipRead32(extra + at)));
        at += 4;
      }
    }
    break;
  }
}
