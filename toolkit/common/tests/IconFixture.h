#pragma once
// Icon images, .ico files and icon-group resources written from code, with
// every count, offset and size open to a test that wants it to lie.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace iconfixture {

using Bytes = std::vector<uint8_t>;

template <class T>
void Put(Bytes& out, T value) {
  const auto* p = reinterpret_cast<const uint8_t*>(&value);
  out.insert(out.end(), p, p + sizeof(T));
}

// A pixel of a picture: x, y from the top-left; returns 0xAARRGGBB.
using PixelFn = std::function<uint32_t(int x, int y)>;

// One icon image: the header (its height covering colour and mask), the
// colour rows bottom-up, then the AND mask (0 = opaque).
inline Bytes Image(int w, int h, int bitCount, const PixelFn& pixel) {
  Bytes out;
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(header);
  header.biWidth = w;
  header.biHeight = h * 2;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(bitCount);
  Put(out, header);
  const int stride = ((w * bitCount + 31) / 32) * 4;
  for (int y = h - 1; y >= 0; --y) {
    Bytes row(stride, 0);
    for (int x = 0; x < w; ++x) {
      const uint32_t argb = pixel(x, y);
      if (bitCount == 32) {
        std::memcpy(&row[x * 4], &argb, 4);
      } else {
        row[x * 3] = static_cast<uint8_t>(argb);
        row[x * 3 + 1] = static_cast<uint8_t>(argb >> 8);
        row[x * 3 + 2] = static_cast<uint8_t>(argb >> 16);
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  const int maskStride = ((w + 31) / 32) * 4;
  out.insert(out.end(), static_cast<size_t>(maskStride) * h, 0);
  return out;
}

inline Bytes Solid(int w, int h, int bitCount, uint32_t argb) {
  return Image(w, h, bitCount, [argb](int, int) { return argb; });
}

struct FileEntry {
  uint8_t width;
  uint8_t height;
  Bytes data;
  // When set, written in place of the true offset or size.
  bool lieOffset = false;
  uint32_t offset = 0;
  bool lieSize = false;
  uint32_t size = 0;
};

// The directory header an .ico file and an icon group share: reserved, type
// 1 (icons), entry count.
inline void PutDirectoryHeader(Bytes& out, uint16_t count) {
  Put<uint16_t>(out, 0);
  Put<uint16_t>(out, 1);
  Put<uint16_t>(out, count);
}

// The fields a directory entry starts with in both: width, height, no
// palette, reserved, one plane, 32 bits per pixel.
inline void PutEntryStart(Bytes& out, uint8_t width, uint8_t height) {
  out.push_back(width);
  out.push_back(height);
  out.push_back(0);
  out.push_back(0);
  Put<uint16_t>(out, 1);
  Put<uint16_t>(out, 32);
}

// An .ico file; count overrides the number of directory entries written in
// the header (the entries themselves are written as given).
inline Bytes IcoFile(const std::vector<FileEntry>& entries, int count = -1) {
  Bytes out;
  PutDirectoryHeader(out, static_cast<uint16_t>(count < 0 ? entries.size() : count));
  uint32_t offset = static_cast<uint32_t>(6 + 16 * entries.size());
  for (const FileEntry& e : entries) {
    PutEntryStart(out, e.width, e.height);
    Put<uint32_t>(out, e.lieSize ? e.size : static_cast<uint32_t>(e.data.size()));
    Put<uint32_t>(out, e.lieOffset ? e.offset : offset);
    offset += static_cast<uint32_t>(e.data.size());
  }
  for (const FileEntry& e : entries) out.insert(out.end(), e.data.begin(), e.data.end());
  return out;
}

struct GroupEntry {
  uint8_t width;
  uint8_t height;
  uint16_t id;
  uint32_t bytes;
};

// An RT_GROUP_ICON resource; count overrides the entry count in the header.
inline Bytes Group(const std::vector<GroupEntry>& entries, int count = -1) {
  Bytes out;
  PutDirectoryHeader(out, static_cast<uint16_t>(count < 0 ? entries.size() : count));
  for (const GroupEntry& e : entries) {
    PutEntryStart(out, e.width, e.height);
    Put<uint32_t>(out, e.bytes);
    Put<uint16_t>(out, e.id);
  }
  return out;
}

// A file in the temporary folder holding the bytes, deleted with the object.
class TempFile {
 public:
  explicit TempFile(const Bytes& bytes) {
    WCHAR folder[MAX_PATH];
    ::GetTempPathW(MAX_PATH, folder);
    ::GetTempFileNameW(folder, L"ico", 0, m_path);
    HANDLE file = ::CreateFileW(m_path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (!bytes.empty()) ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
  }
  ~TempFile() { ::DeleteFileW(m_path); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  LPCWSTR Path() const { return m_path; }

 private:
  WCHAR m_path[MAX_PATH] = L"";
};

// A 32-bit top-down-described alpha bitmap (stored bottom-up) from a pixel function.
inline HBITMAP AlphaBitmap(int w, int h, const PixelFn& pixel) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* p = static_cast<uint32_t*>(bits);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p[(h - 1 - y) * w + x] = pixel(x, y);
  return bitmap;
}

// The same alpha bitmap in one colour, 0xAARRGGBB.
inline HBITMAP Solid(int w, int h, uint32_t argb) {
  return AlphaBitmap(w, h, [argb](int, int) { return argb; });
}

// Reads pixel (x, y from the top) of a 32-bit DIB section.
inline uint32_t DibPixel(HBITMAP bitmap, int x, int y) {
  DIBSECTION section{};
  ::GetObjectW(bitmap, sizeof(section), &section);
  ::GdiFlush();
  const int h = section.dsBm.bmHeight;
  const auto* p = static_cast<const uint32_t*>(section.dsBm.bmBits);
  const int row = section.dsBmih.biHeight < 0 ? y : h - 1 - y;
  return p[row * section.dsBm.bmWidth + x];
}

// An icon with a colour and a mask (opaque everywhere), no alpha.
inline HICON MaskedIcon(int w, int h, COLORREF clr) {
  HDC screen = ::GetDC(nullptr);
  HBITMAP color = ::CreateCompatibleBitmap(screen, w, h);
  HBITMAP mask = ::CreateBitmap(w, h, 1, 1, nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  HGDIOBJ old = ::SelectObject(dc, color);
  const RECT rc{0, 0, w, h};
  HBRUSH brush = ::CreateSolidBrush(clr);
  ::FillRect(dc, &rc, brush);
  ::DeleteObject(brush);
  ::SelectObject(dc, mask);
  ::FillRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
  ICONINFO info{TRUE, 0, 0, mask, color};
  HICON icon = ::CreateIconIndirect(&info);
  ::DeleteObject(color);
  ::DeleteObject(mask);
  return icon;
}

}  // namespace iconfixture
