#pragma once
// The state-coded style of the scroll-bar, progress, slider and gallery
// painters' tests: every image those painters name, each state one flat
// colour naming image and state (PartsStateColour), so a wrong image or
// state shows by pixel. Images can be left out and INI text (a colour INI
// of the flat looks, say) added; the style is written and loaded by the
// parts tests' StyleScope while the object lives.
#include <windows.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "toolkit/themes/tests/ThemesPartsHosts.h"
#include "toolkit/themes/tests/ThemesPartsKit.h"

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

inline std::vector<uint8_t> PartsPng(const PartsImage& image) {
  std::vector<COLORREF> states;
  for (int s = 0; s < image.states; ++s) states.push_back(PartsStateColour(image.name, s));
  if (std::wstring(image.name) != L"PROGRESSCHUNK") return themes_parts_test::StatesPng(image.cx, image.cy, states);
  pngfixture::Image png{static_cast<uint32_t>(image.cx), static_cast<uint32_t>(image.cy), 8, 2, {}};
  for (int y = 0; y < image.cy; ++y)
    for (int x = 0; x < image.cx; ++x) {
      const COLORREF c = x >= image.cx - 4 ? kChunkEndColour : states[0];
      png.samples.insert(png.samples.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
    }
  return pngfixture::Encode(png);
}

// The style loaded into the store while the object lives. without: images
// left out; ini: INI text (CR LF ends every line).
class PartsStyle {
 public:
  explicit PartsStyle(const std::set<std::wstring>& without = {}, const std::string& ini = "")
      : m_scope("[Global]\r\nPremultiplyImages=0\r\n" + ini, Images(without)) {}
  bool Loaded() const { return m_scope.IsLoaded() != FALSE; }

 private:
  static std::vector<themes_parts_test::StyleImage> Images(const std::set<std::wstring>& without) {
    std::vector<themes_parts_test::StyleImage> images;
    for (const PartsImage& image : PartsImages())
      if (!without.count(image.name))
        images.push_back({std::string(image.name, image.name + wcslen(image.name)), PartsPng(image)});
    return images;
  }
  themes_parts_test::StyleScope m_scope;
};

using themes_parts_test::IniColor;

}  // namespace parts_test
