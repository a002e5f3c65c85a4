#pragma once
// The styles the part painters' tests load into the process-wide resource
// store, made in code:
//
// - a state-coded bitmap style: every image the scroll-bar, progress,
//   slider and gallery painters name, each state one flat colour naming
//   image and state (PartsStateColour), so a wrong image or state shows by
//   pixel; images can be left out, INI text added;
// - a colour INI: given keys, each with its value as written.
//
// Both are a copy of the test program with the resources written in
// (testkit::ResourceModule); the store goes back to the program's own
// resources, without a style, when the object goes.
#include <windows.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tests/testkit/ResourceModule.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/tests/PngFixture.h"

namespace parts_test {

struct PartsImage {
  LPCWSTR name;
  int states;
  int cx, cy;  // one state's cell at 96 DPI
};

// The images and the cells they are drawn from.
inline const std::vector<PartsImage>& PartsImages() {
  static const std::vector<PartsImage> images = {
      {L"CONTROLGALLERYSCROLLARROWGLYPHS", 16, 9, 9},
      {L"CONTROLGALLERYSCROLLARROWGLYPHSDARK", 16, 9, 9},
      {L"CONTROLGALLERYSCROLLVERTICALLIGHT", 2, 17, 20},
      {L"CONTROLGALLERYSCROLLVERTICALDARK", 2, 17, 20},
      {L"CONTROLGALLERYSCROLLHORIZONTALLIGHT", 2, 20, 17},
      {L"CONTROLGALLERYSCROLLHORIZONTALDARK", 2, 20, 17},
      {L"CONTROLGALLERYSCROLLARROWSVERTICALLIGHT", 4, 17, 17},
      {L"CONTROLGALLERYSCROLLARROWSVERTICALDARK", 4, 17, 17},
      {L"CONTROLGALLERYSCROLLARROWSHORIZONTALLIGHT", 4, 17, 17},
      {L"CONTROLGALLERYSCROLLARROWSHORIZONTALDARK", 4, 17, 17},
      {L"CONTROLGALLERYSCROLLTHUMBVERTICAL", 3, 17, 20},
      {L"CONTROLGALLERYSCROLLTHUMBVERTICALDARK", 3, 17, 20},
      {L"CONTROLGALLERYSCROLLTHUMBHORIZONTAL", 3, 20, 17},
      {L"CONTROLGALLERYSCROLLTHUMBHORIZONTALDARK", 3, 20, 17},
      {L"CONTROLGALLERYSCROLLTHUMBGRIPPERVERTICAL", 3, 8, 8},
      {L"CONTROLGALLERYSCROLLTHUMBGRIPPERHORIZONTAL", 3, 8, 8},
      {L"CONTROLGALLERYSCROLLSIZEBOXLIGHT", 1, 17, 17},
      {L"CONTROLGALLERYSCROLLSIZEBOXDARK", 1, 17, 17},
      {L"STATUSBARGRIPPER", 1, 7, 7},
      {L"PROGRESSTRACK", 1, 20, 12},
      {L"PROGRESSCHUNK", 1, 16, 8},
      {L"SLIDERTRACK", 1, 20, 4},
      {L"SLIDERTICK", 1, 1, 7},
      {L"SLIDERUP", 3, 14, 14},
      {L"SLIDERDOWN", 3, 14, 14},
      {L"SLIDERTHUMB", 3, 9, 14},
      {L"CONTROLGALLERYUP", 5, 15, 21},
      {L"CONTROLGALLERYDOWN", 5, 15, 19},
      {L"CONTROLGALLERYPOPUP", 5, 15, 19},
  };
  return images;
}

inline int PartsImageIndex(LPCWSTR name) {
  const auto& images = PartsImages();
  for (size_t i = 0; i < images.size(); ++i)
    if (std::wstring(images[i].name) == name) return static_cast<int>(i);
  return -1;
}

// The colour of one state of one image: red names the image, green the
// state. Never magenta, never the tests' paper.
inline COLORREF PartsStateColour(LPCWSTR name, int state) {
  const int i = PartsImageIndex(name);
  return RGB(16 + 8 * i, 16 + 14 * state, 77);
}

// The progress chunk's end piece (its last four pixels) has a colour of
// its own, so the body and the end are told apart.
constexpr COLORREF kChunkEndColour = RGB(250, 250, 11);

inline std::string PartsPng(const PartsImage& image) {
  pngfixture::Image png{static_cast<uint32_t>(image.cx), static_cast<uint32_t>(image.cy * image.states), 8, 2, {}};
  const bool chunk = std::wstring(image.name) == L"PROGRESSCHUNK";
  for (int y = 0; y < image.cy * image.states; ++y) {
    for (int x = 0; x < image.cx; ++x) {
      const COLORREF c = chunk && x >= image.cx - 4 ? kChunkEndColour : PartsStateColour(image.name, y / image.cy);
      png.samples.push_back(GetRValue(c));
      png.samples.push_back(GetGValue(c));
      png.samples.push_back(GetBValue(c));
    }
  }
  const std::vector<uint8_t> bytes = pngfixture::Encode(png);
  return std::string(bytes.begin(), bytes.end());
}

// A style module loaded into the store while the object lives.
class PartsStyle {
 public:
  // without: images left out; ini: INI text after the "[Global]" section
  // (CR LF ends every line).
  explicit PartsStyle(const std::set<std::wstring>& without = {}, const std::string& ini = "")
      : m_module(Entries(without, ini), L"pst") {
    m_loaded = m_module.get() && KTPResourceImages()->SetHandle(m_module.get(), L"parts.ini");
  }
  ~PartsStyle() { KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), nullptr); }
  PartsStyle(const PartsStyle&) = delete;
  PartsStyle& operator=(const PartsStyle&) = delete;
  bool Loaded() const { return m_loaded; }

 private:
  static std::vector<testkit::ResourceEntry> Entries(const std::set<std::wstring>& without, const std::string& ini) {
    std::vector<testkit::ResourceEntry> entries;
    entries.push_back({L"TEXTFILE", L"PARTS_INI", "[Global]\r\nPremultiplyImages=0\r\n" + ini});
    for (const PartsImage& image : PartsImages())
      if (!without.count(image.name)) entries.push_back({L"PNG", image.name, PartsPng(image)});
    return entries;
  }
  testkit::ResourceModule m_module;
  bool m_loaded = false;
};

// "r g b" as the INI writes a colour.
inline std::string IniColour(COLORREF c) {
  return std::to_string(GetRValue(c)) + " " + std::to_string(GetGValue(c)) + " " + std::to_string(GetBValue(c));
}

}  // namespace parts_test
