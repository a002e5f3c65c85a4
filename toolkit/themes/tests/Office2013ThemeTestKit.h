#pragma once
// What the Office 2013 family's tests share: a canvas on paper the looks
// never paint with, looks made and released by the test, a style INI
// written into a module of the test's own and loaded into the store for a
// scope, and the most-used colour of a drawing.
#include <windows.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestParts.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/tests/ResourceModuleFixture.h"
#include "toolkit/themes/office2013/KTPCommandBarsOffice2013Theme.h"

namespace o13_test {

constexpr COLORREF kPaper = RGB(1, 254, 3);
constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);

// Key i of a generated style gets a colour no other key, the paper, black
// or white has.
inline COLORREF KeyColor(int i) { return RGB(11 + (i * 7) % 230, 17 + (i * 13) % 220, 5 + i % 240); }

class Canvas : public commandbars_test::Canvas {
 public:
  Canvas(int w, int h, BOOL bMirrored = FALSE) : commandbars_test::Canvas(w, h, kPaper, bMirrored) {}
  // The colour most pixels that are not paper have (paper when none).
  COLORREF MostInk() {
    std::map<COLORREF, int> counts;
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x)
        if (IsInk(x, y)) ++counts[At(x, y)];
    COLORREF best = kPaper;
    int n = 0;
    for (const auto& c : counts)
      if (c.second > n) {
        best = c.first;
        n = c.second;
      }
    return best;
  }
  // The pixel inside rc farthest from clrBack: the full colour of a glyph
  // whose edges are blended into what was under it.
  COLORREF Strongest(const RECT& rc, COLORREF clrBack) {
    COLORREF best = clrBack;
    int nBest = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) {
        const COLORREF c = At(x, y);
        const int d = abs(GetRValue(c) - GetRValue(clrBack)) + abs(GetGValue(c) - GetGValue(clrBack)) +
                      abs(GetBValue(c) - GetBValue(clrBack));
        if (d > nBest) {
          nBest = d;
          best = c;
        }
      }
    return best;
  }
  COLORREF Strongest() { return Strongest(CRect(0, 0, Width(), Height()), kPaper); }
};

template <class TLook>
using LookPtr = std::unique_ptr<TLook, void (*)(TLook*)>;

// A look of the test's own (not the current one), metrics refreshed.
template <class TLook = CKTPCommandBarsOffice2013Theme>
LookPtr<TLook> MakeLook() {
  auto* p = new TLook();
  p->RefreshMetrics();
  return {p, [](TLook* q) { q->InternalRelease(); }};
}

using Bar = commandbars_test::WindowlessBar;

// One key of a style's INI and the value its line carries.
struct IniLine {
  std::wstring section;
  std::wstring key;
  std::string value;
};

// A module carrying one INI (TEXTFILE "O13STYLE_INI") built from the lines,
// loaded into the store for the scope; the store is emptied again after.
class StyleScope {
 public:
  explicit StyleScope(const std::vector<IniLine>& lines) : m_module(Resources(lines)) {
    m_bLoaded = m_module.Get() && KTPResourceImages()->SetHandle(m_module.Get(), L"O13STYLE_INI") != FALSE;
  }
  ~StyleScope() { KTPResourceImages()->SetHandle(nullptr, nullptr); }
  StyleScope(const StyleScope&) = delete;
  StyleScope& operator=(const StyleScope&) = delete;
  bool IsLoaded() const { return m_bLoaded; }

 private:
  static std::vector<resfixture::Resource> Resources(const std::vector<IniLine>& lines) {
    std::map<std::wstring, std::string> sections;
    std::vector<std::wstring> order;
    for (const IniLine& l : lines) {
      if (!sections.count(l.section)) order.push_back(l.section);
      sections[l.section] += std::string(l.key.begin(), l.key.end()) + " = " + l.value + "\r\n";
    }
    std::string text;
    for (const std::wstring& s : order) text += "[" + std::string(s.begin(), s.end()) + "]\r\n" + sections[s];
    return {{L"TEXTFILE", L"O13STYLE_INI", resfixture::Text(text)}};
  }
  resfixture::Module m_module;
  bool m_bLoaded = false;
};

// A frame hook that reports its frame active or not, attached to nothing.
struct TestFrameHook : CKTPCommandBarsFrameHook {
  void SetActive(BOOL bActive) { m_bActive = bActive; }
};

// A command-bars object whose frame hook reports its frame active (or not):
// a bar given it takes the frame's activity from it.
class ActiveFrame {
 public:
  explicit ActiveFrame(BOOL bActive = TRUE) : pCommandBars(new CKTPCommandBars()) {
    m_hook.SetActive(bActive);
    pCommandBars->SetFrameHook(&m_hook);
  }
  ~ActiveFrame() {
    pCommandBars->SetFrameHook(nullptr);
    pCommandBars->InternalRelease();
  }
  ActiveFrame(const ActiveFrame&) = delete;
  ActiveFrame& operator=(const ActiveFrame&) = delete;
  CKTPCommandBars* pCommandBars;

 private:
  TestFrameHook m_hook;
};

// A reference-counted object released when the holder goes.
template <class T>
struct Held {
  explicit Held(T* p) : p(p) {}
  ~Held() { p->InternalRelease(); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  T* operator->() const { return p; }
  T* p;
};

inline std::string ColorText(COLORREF clr) {
  return std::to_string(GetRValue(clr)) + " " + std::to_string(GetGValue(clr)) + " " + std::to_string(GetBValue(clr));
}

}  // namespace o13_test
