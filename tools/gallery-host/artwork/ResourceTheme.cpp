/*
 * Builds a loadable theme at run time. The constructor copies the running program to a temporary
 * file, draws three images, encodes each as a PNG through a scratch file, and replaces the copy's
 * resources with those images and the INI text before loading it. A step that fails sets error_
 * and returns with module_ still null; the destructor then cleans up whatever was made.
 */
#include "tools/gallery-host/artwork/ResourceTheme.h"

#include <cstdint>
#include <string>
#include <vector>

#include "tests/testkit/testkit.h"
#include "tools/gallery-host/artwork/CoveragePainter.h"

namespace galleryhost {

namespace {

using namespace shapes;

// The image names here must match the resources the constructor writes: button.png goes in as
// BUTTON_PNG. States = 3 matches the three faces drawButton stacks.
const char kIni[] =
    "; The gallery host's theme: values and images drawn by tools/gallery-host\r\n"
    "[Global]\r\n"
    "PremultiplyImages=1\r\n"
    "[Images]\r\n"
    "Button = button.png\r\n"
    "Panel = panel.png\r\n"
    "Pill = pill.png\r\n"
    "[Button]\r\n"
    "Image = Button\r\n"
    "States = 3\r\n"
    "SizingMargins = 6 6 6 6\r\n"
    "TextColor = 28 40 54\r\n"
    "[Panel]\r\n"
    "Image = Panel\r\n"
    "SizingMargins = 10 18 10 10\r\n"
    "TitleColor = 255 255 255\r\n"
    "[Pill]\r\n"
    "Image = Pill\r\n"
    "SizingMargins = 10 0 10 0\r\n"
    "TextColor = 255 255 255\r\n";

constexpr int kButtonWidth = 40;
constexpr int kButtonHeight = 24;

// Normal, hot and pressed, stacked from the top.
CoveragePainter drawButton() {
  struct State {
    uint32_t top, bottom, border;
  };
  const State states[] = {
      {0xFFFFFFFF, 0xFFEDF0F4, 0xFFB4BDC7}, {0xFFF4F9FF, 0xFFDCEBFC, 0xFF5B9BD5}, {0xFFC9DEF6, 0xFFD9E8F9, 0xFF3C7CC0}};
  CoveragePainter p(kButtonWidth, kButtonHeight * 3);
  for (int i = 0; i < 3; ++i) {
    const double y = i * kButtonHeight;
    // The body stops one pixel short of its 24-pixel slot so that the faint shadow, set one pixel
    // lower, shows beneath it. For i = 1 the body covers rows 24 to 46 and the shadow reaches row
    // 47.
    const Shape body = box(0, y, kButtonWidth, y + kButtonHeight - 1, 4);
    p.fill(box(0, y + 1, kButtonWidth, y + kButtonHeight, 4), 0x14000000);
    p.fill(body, verticalGradient(states[i].top, states[i].bottom, y, y + kButtonHeight - 1));
    p.fill(outline(body, 1), states[i].border);
  }
  return p;
}

CoveragePainter drawPanel() {
  CoveragePainter p(48, 48);
  const Shape card = box(3, 2, 45, 44, 6);
  p.shadow(box(4, 5, 44, 45, 6), 0x30203040, 3.5);
  p.fill(card, 0xFFFFFFFF);
  // Intersecting with the card gives the title band the card's rounded top corners.
  p.fill(intersect(card, box(0, 0, 48, 16)), verticalGradient(0xFF3F82CF, 0xFF2F6FBA, 2, 16));
  p.fill(outline(card, 1), 0x40203040);
  return p;
}

CoveragePainter drawPill() {
  CoveragePainter p(32, 20);
  p.fill(box(0, 0, 32, 20, 10), verticalGradient(0xFF38B05B, 0xFF27904A, 0, 20));
  return p;
}

std::vector<uint8_t> bytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The PNG file of the pixels, through the testkit's writer.
bool encodePng(const CoveragePainter& painter, const std::wstring& scratch, std::vector<uint8_t>& png) {
  testkit::Image image;
  image.width = painter.width();
  image.height = painter.height();
  image.pixels = painter.pixels();
  // The same scratch path serves every image in turn; its bytes are read back before the next
  // call.
  if (!testkit::writePng(image, scratch)) return false;
  const std::string bytes = testkit::readFile(scratch);
  png.assign(bytes.begin(), bytes.end());
  return !png.empty();
}

}  // namespace

ResourceThemeModule::ResourceThemeModule() {
  wchar_t program[MAX_PATH] = {}, folder[MAX_PATH] = {}, copy[MAX_PATH] = {}, scratch[MAX_PATH] = {};
  // Both temporary files exist once named: the copy goes with this object,
  // the encoder's scratch file when this constructor ends.
  struct Scratch {
    const wchar_t* path;
    ~Scratch() {
      // The path is looked at only on the way out, so a return before the scratch file is named
      // finds an empty string and deletes nothing.
      if (*path) ::DeleteFileW(path);
    }
  } const removeScratch{scratch};
  if (!::GetModuleFileNameW(nullptr, program, MAX_PATH) || !::GetTempPathW(MAX_PATH, folder) ||
      !::GetTempFileNameW(folder, L"thm", 0, copy)) {
    error_ = L"no temporary file for the theme module";
    return;
  }
  // Set as soon as the file exists, so the destructor deletes it even when a later step fails.
  path_ = copy;
  if (!::GetTempFileNameW(folder, L"png", 0, scratch)) {
    error_ = L"no temporary file for the theme's images";
    return;
  }
  if (!::CopyFileW(program, copy, FALSE)) {
    error_ = L"could not copy the program for the theme module";
    return;
  }
  struct Entry {
    const wchar_t* type;
    const wchar_t* name;
    std::vector<uint8_t> data;
  };
  std::vector<Entry> entries{{L"TEXTFILE", L"GALLERY_INI", bytesOf(kIni)}};
  const std::pair<const wchar_t*, CoveragePainter> images[] = {
      {L"BUTTON_PNG", drawButton()}, {L"PANEL_PNG", drawPanel()}, {L"PILL_PNG", drawPill()}};
  for (const auto& [name, painter] : images) {
    std::vector<uint8_t> png;
    if (!encodePng(painter, scratch, png)) {
      error_ = L"could not encode an image of the theme";
      return;
    }
    entries.push_back({L"PNG", name, std::move(png)});
  }
  // TRUE drops the resources copied along with the program, leaving only the theme's own.
  HANDLE update = ::BeginUpdateResourceW(copy, TRUE);
  if (update == nullptr) {
    error_ = L"could not open the theme module's resources";
    return;
  }
  bool written = true;
  for (Entry& entry : entries)
    written = written && ::UpdateResourceW(update, entry.type, entry.name, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                           entry.data.data(), static_cast<DWORD>(entry.data.size()));
  // Called after a failed write too, since it closes the update handle; TRUE then discards the
  // changes. Testing written first would skip the call.
  if (!::EndUpdateResourceW(update, written ? FALSE : TRUE) || !written) {
    error_ = L"could not write the theme module's resources";
    return;
  }
  module_ = ::LoadLibraryExW(copy, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module_ == nullptr) error_ = L"could not load the theme module";
}

ResourceThemeModule::~ResourceThemeModule() {
  // The module must be released before its file can be deleted.
  if (module_ != nullptr) ::FreeLibrary(module_);
  if (!path_.empty()) ::DeleteFileW(path_.c_str());
}

}  // namespace galleryhost
