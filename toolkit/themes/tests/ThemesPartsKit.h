#pragma once
// What the part painters' tests share: a canvas of a paper colour no
// painter uses, a look to own the painters, and a style module the test
// writes (an INI text and flat-coloured PNG images, each state its own
// colour), loaded into the process-wide resource-image store while a scope
// lives.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/tests/images/PngFixture.h"
#include "toolkit/common/tests/ResourceModuleFixture.h"
#include "toolkit/common/system/KTPDpi.h"

namespace themes_parts_test {

constexpr COLORREF kPaper = RGB(1, 254, 3);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

class Canvas : public commandbars_test::Canvas {
 public:
  Canvas(int w, int h) : commandbars_test::Canvas(w, h, kPaper) {}
  std::vector<DWORD> AllPixels() {
    const uint32_t* pBits = Bits();
    return std::vector<DWORD>(pBits, pBits + static_cast<size_t>(Width()) * Height());
  }
};

// A look of its own (not the current one) with its metrics made.
template <class T = CKTPCommandBarsOffice2000Theme>
class Look {
 public:
  Look() : m_p(new T()) { m_p->RefreshMetrics(); }
  ~Look() { m_p->InternalRelease(); }
  Look(const Look&) = delete;
  Look& operator=(const Look&) = delete;
  T* Get() const { return m_p; }

 private:
  T* m_p;
};

class DpiScope {
 public:
  explicit DpiScope(int nDpi) { KTPDpiHelper()->Init(nDpi, nDpi, TRUE); }
  ~DpiScope() { KTPDpiHelper()->Init(0, 0, TRUE); }
};

// An RGB image of nStates cells stacked, each cx x cy of one colour; pixel
// (x, y) of a cell is magenta where the mask function says so.
inline std::vector<uint8_t> StatesPng(int cx, int cy, const std::vector<COLORREF>& states,
                                      bool (*magenta)(int x, int y) = nullptr) {
  pngfixture::Image image{static_cast<uint32_t>(cx), static_cast<uint32_t>(cy * states.size()), 8, 2, {}};
  for (size_t s = 0; s < states.size(); ++s)
    for (int y = 0; y < cy; ++y)
      for (int x = 0; x < cx; ++x) {
        const COLORREF clr = magenta && magenta(x, y) ? kMagenta : states[s];
        image.samples.push_back(GetRValue(clr));
        image.samples.push_back(GetGValue(clr));
        image.samples.push_back(GetBValue(clr));
      }
  return pngfixture::Encode(image);
}

// "r g b" as the INI writes a colour.
inline std::string IniColor(COLORREF clr) {
  return std::to_string(GetRValue(clr)) + " " + std::to_string(GetGValue(clr)) + " " + std::to_string(GetBValue(clr));
}

struct StyleImage {
  std::string name;  // as the painters ask for it
  std::vector<uint8_t> png;
};

// A style module loaded under the INI name "Parts.ini" while the scope
// lives; the store is emptied again after.
class StyleScope {
 public:
  StyleScope(const std::string& ini, const std::vector<StyleImage>& images)
      : m_module(Resources(ini, images)) {
    m_bLoaded = m_module.Get() && KTPResourceImages()->SetHandle(m_module.Get(), L"Parts.ini");
  }
  ~StyleScope() { KTPResourceImages()->SetHandle(nullptr, nullptr); }
  StyleScope(const StyleScope&) = delete;
  StyleScope& operator=(const StyleScope&) = delete;
  BOOL IsLoaded() const { return m_bLoaded; }

 private:
  static std::vector<resfixture::Resource> Resources(const std::string& ini, const std::vector<StyleImage>& images) {
    // Resource names are kept alive by the vector of names below.
    static std::vector<std::wstring> names;
    std::string text = ini;
    if (!images.empty()) text += "[Images]\r\n";
    std::vector<resfixture::Resource> out;
    for (const StyleImage& image : images) {
      text += image.name + " = " + image.name + ".png\r\n";
      names.push_back(std::wstring(image.name.begin(), image.name.end()) + L"_PNG");
    }
    out.push_back({L"TEXTFILE", L"PARTS_INI", resfixture::Text(text)});
    size_t nFirst = names.size() - images.size();
    for (size_t i = 0; i < images.size(); ++i) out.push_back({L"PNG", names[nFirst + i].c_str(), images[i].png});
    return out;
  }

  resfixture::Module m_module;
  BOOL m_bLoaded = FALSE;
};

}  // namespace themes_parts_test
