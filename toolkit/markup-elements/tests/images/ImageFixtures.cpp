/*
 * Turns sizes and colours into the bytes of picture files and puts such bytes on disk for the
 * tests. The makers convert a COLORREF to ARGB and leave the encoding to the testkit; what they
 * return can go straight to WriteTempFile. The folder's path is kept for the life of the process
 * and the folder is made only when the path is first asked for, so RemoveTempFolder belongs after
 * the last write.
 */
#include "toolkit/markup-elements/tests/images/ImageFixtures.h"

#include <cstdint>
#include <cstdio>

#include "tests/testkit/ImageFiles.h"

namespace image_test {

namespace {

// 0xAARRGGBB of a COLORREF.
std::uint32_t Argb(COLORREF clr, BYTE nAlpha = 0xFF) {
  // A COLORREF keeps red in its lowest byte, so red and blue change places: RGB(200, 10, 10)
  // becomes 0xFFC80A0A.
  return (static_cast<std::uint32_t>(nAlpha) << 24) | (static_cast<std::uint32_t>(GetRValue(clr)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(clr)) << 8) | GetBValue(clr);
}

}  // namespace

std::string Bmp(int cx, int cy, COLORREF clr) { return testkit::bmpFile(testkit::solidImage(cx, cy, Argb(clr))); }

std::string Png(int cx, int cy, COLORREF clr, BYTE nAlpha) {
  return testkit::pngFile(testkit::solidImage(cx, cy, Argb(clr, nAlpha)));
}

std::string PngClaiming(ULONG cx, ULONG cy) { return testkit::pngFileClaiming(cx, cy); }

std::string Gif(int cx, int cy, const std::vector<GifFrame>& frames) {
  // A colour per frame (frames past the 256th reuse the colours), each
  // frame filled with its own.
  std::vector<std::uint32_t> palette;
  for (size_t i = 0; i < frames.size() && i < 256; ++i) palette.push_back(Argb(frames[i].clr) & 0xFFFFFF);
  // The table size is a power of two, at least 2: three frames give 4. Frame 256 of a long GIF
  // wraps to index 0.
  size_t nTable = 2;
  while (nTable < palette.size()) nTable *= 2;
  std::vector<testkit::GifImageFrame> indexed;
  indexed.reserve(frames.size());
  for (size_t i = 0; i < frames.size(); ++i)
    indexed.push_back({std::vector<std::uint8_t>(static_cast<size_t>(cx) * static_cast<size_t>(cy),
                                                 static_cast<std::uint8_t>(i % nTable)),
                       frames[i].nDelay});
  return testkit::gifFile(cx, cy, palette, indexed);
}

std::string Ico(int cx, int cy, COLORREF clr) { return testkit::icoFile(testkit::solidImage(cx, cy, Argb(clr))); }

std::string IcoClaiming(LONG cxImage, LONG cyImage, DWORD nBytes) {
  return testkit::icoFileClaiming(cxImage, cyImage, nBytes);
}

std::wstring TempFolder() {
  static std::wstring folder;
  if (folder.empty()) {
    wchar_t szTemp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, szTemp);
    wchar_t szName[64];
    // The process id keeps test processes running side by side out of each other's files.
    swprintf(szName, 64, L"ktp_images_%lu", ::GetCurrentProcessId());
    folder = std::wstring(szTemp) + szName;
    ::CreateDirectoryW(folder.c_str(), nullptr);
  }
  return folder;
}

std::wstring WriteTempFile(const std::wstring& name, const std::string& bytes) {
  const std::wstring path = TempFolder() + L"\\" + name;
  // A file of the same name is replaced. If it can't be created, the path is returned all the
  // same.
  HANDLE hFile = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) return path;
  DWORD nWritten = 0;
  ::WriteFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &nWritten, nullptr);
  ::CloseHandle(hFile);
  return path;
}

void RemoveTempFolder() {
  const std::wstring folder = TempFolder();
  WIN32_FIND_DATAW data;
  HANDLE hFind = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (hFind != INVALID_HANDLE_VALUE) {
    do {
      // Subfolders are skipped, as are the "." and ".." entries.
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ::DeleteFileW((folder + L"\\" + data.cFileName).c_str());
    } while (::FindNextFileW(hFind, &data));
    ::FindClose(hFind);
  }
  ::RemoveDirectoryW(folder.c_str());
}

std::string Utf8(const std::wstring& text) {
  // The first call only measures. The length is passed explicitly, so no terminator is counted;
  // empty text gives 0 and an empty string.
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
  std::string bytes(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
  return bytes;
}

}  // namespace image_test
