/*
 * Keeps the record of one page's pictures and writes them to its folder. Board and screen pictures
 * end in the save() that takes an image, or in miss(), and each path plans the picture once, so a
 * missed one still gets its catalogue line. finish() comes last, since it writes only what has
 * been planned by then.
 */
#include "tools/gallery-host/host/Album.h"

#include <algorithm>
#include <cstdio>

#include "tools/gallery-host/host/Board.h"

namespace galleryhost {

testkit::Image cropImage(const testkit::Image& image, RECT rc) {
  // Clamping comes first: in a picture 100 wide, an rc from -20 to 50 gives columns 0 to 49, while
  // one from 120 to 150 gives left 120 and right 100, hence an empty image.
  const int left = std::max(0L, rc.left), top = std::max(0L, rc.top);
  const int right = std::min(static_cast<LONG>(image.width), rc.right);
  const int bottom = std::min(static_cast<LONG>(image.height), rc.bottom);
  testkit::Image part;
  if (right <= left || bottom <= top) return part;
  part.width = right - left;
  part.height = bottom - top;
  part.pixels.reserve(static_cast<size_t>(part.width) * part.height);
  for (int y = top; y < bottom; ++y) {
    const auto row = image.pixels.begin() + static_cast<ptrdiff_t>(y) * image.width;
    part.pixels.insert(part.pixels.end(), row + left, row + right);
  }
  return part;
}

void Album::plan(const std::wstring& name, const std::wstring& description) {
  catalogue_.emplace_back(name, description);
}

bool Album::save(const std::wstring& name, const std::wstring& description, const testkit::Image& image) {
  plan(name, description);
  if (image.width <= 0 || image.height <= 0) {
    missed_.push_back(name);
    std::fwprintf(stderr, L"missed: %ls (nothing was captured)\n", name.c_str());
    return false;
  }
  if (!testkit::writePng(image, folder_ + L"\\" + name + L".png")) {
    // A full disk shows here, not as a fault of the scene.
    const DWORD dwError = ::GetLastError();
    // The error code is read before this because the calls below may change it.
    missed_.push_back(name);
    std::fwprintf(stderr, L"missed: %ls (the file could not be written, error %lu)\n", name.c_str(),
                  static_cast<unsigned long>(dwError));
    return false;
  }
  return true;
}

bool Album::save(const std::wstring& name, const std::wstring& description, const Board& board) {
  return save(name, description, board.image());
}

bool Album::saveScreen(const std::wstring& name, const std::wstring& description, const RECT& rc) {
  const std::optional<testkit::Image> screen = testkit::captureScreen();
  if (!screen) {
    miss(name, description, L"the screen could not be read");
    return false;
  }
  // A rectangle wholly off the screen crops to an empty image, which save() counts as missed.
  return save(name, description, cropImage(*screen, rc));
}

void Album::miss(const std::wstring& name, const std::wstring& description, const std::wstring& reason) {
  plan(name, description);
  missed_.push_back(name);
  std::fwprintf(stderr, L"missed: %ls (%ls)\n", name.c_str(), reason.c_str());
}

bool Album::finish() const {
  std::wstring text;
  for (const auto& [name, description] : catalogue_) text += name + L"\t" + description + L"\n";
  // The first call only measures. The length is passed, so no terminator is counted, and an empty
  // catalogue gives an empty file.
  const int size =
      ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(std::max(size, 0)), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
  return testkit::writeFile(folder_ + L"\\catalogue.txt", bytes);
}

}  // namespace galleryhost
