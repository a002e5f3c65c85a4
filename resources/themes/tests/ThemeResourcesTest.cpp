// The generated themes as the resource-image store reads them from one
// module: the state-coded twin value for value and state for state (its
// INI's last line included, so the final CR LF is there), the product
// theme whole, with plainly distinct states and see-through corners, and
// every flat theme's INI with the sections its readers ask for.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ThemeStateCodedTable.h"
#include "toolkit/common/images/KTPResourceImages.h"

namespace {

constexpr wchar_t kProductIni[] = L"KestroTheme.ini";
constexpr COLORREF kBackground = RGB(0, 128, 0);
const CRect kMargins(8, 8, 8, 8);  // as the painters draw TOOLBARBUTTONS22

CRect Margins(const ThemeStateCodedImage& s) { return CRect(s.margins[0], s.margins[1], s.margins[2], s.margins[3]); }

// A top-down 32-bit bitmap in a memory DC, filled with the background.
class Surface {
 public:
  Surface(int w, int h) : m_w(w) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
    m_bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
    m_dc.CreateCompatibleDC(nullptr);
    m_old = ::SelectObject(m_dc.m_hDC, m_bitmap);
    const RECT rc{0, 0, w, h};
    HBRUSH brush = ::CreateSolidBrush(kBackground);
    ::FillRect(m_dc.m_hDC, &rc, brush);
    ::DeleteObject(brush);
  }
  ~Surface() {
    ::SelectObject(m_dc.m_hDC, m_old);
    ::DeleteObject(m_bitmap);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  CDC* DC() { return &m_dc; }
  // As GetPixel reports it: red in the low byte.
  COLORREF At(int x, int y) {
    ::GdiFlush();
    const uint32_t p = m_bits[y * m_w + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }

 private:
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_old = nullptr;
  uint32_t* m_bits = nullptr;
  int m_w;
  CDC m_dc;
};

int Distance(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
         std::abs(GetBValue(a) - GetBValue(b));
}

class ThemeResources : public ::testing::Test {
 protected:
  void TearDown() override { KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), nullptr); }
};

TEST_F(ThemeResources, StateCodedValuesReadExactly) {
  CKTPResourceImages* store = KTPResourceImages();
  ASSERT_TRUE(store->SetHandle(::GetModuleHandleW(nullptr), kThemeStateCodedIni));
  ASSERT_TRUE(store->IsValid());
  for (const ThemeStateCodedValue& v : kThemeStateCodedValues) {
    SCOPED_TRACE(testing::Message() << v.section << "/" << v.key);
    EXPECT_EQ(v.colour, store->GetImageColor(v.section, v.key, CLR_NONE));
    EXPECT_EQ(v.colour, KTPIniColor(v.section, v.key, CLR_NONE));
  }
}

// Every state of every image, drawn through the nine-grid with its own
// margins (or scaled whole), as small as a navigate button (14 x 15, for
// most below the margins) and stretched (60 x 30): the whole destination
// shows the state's colour.
TEST_F(ThemeResources, StateCodedImagesDrawTheirStateColours) {
  CKTPResourceImages* store = KTPResourceImages();
  ASSERT_TRUE(store->SetHandle(::GetModuleHandleW(nullptr), kThemeStateCodedIni));
  const CSize sizes[] = {{14, 15}, {60, 30}};
  for (const ThemeStateCodedImage& s : kThemeStateCodedImages) {
    SCOPED_TRACE(testing::Message() << s.image << " state " << s.state);
    CKTPResourceImage* image = store->LoadFile(s.image);
    ASSERT_NE(nullptr, image);
    ASSERT_EQ(0, image->GetHeight() % s.stateCount);
    const CRect source = image->GetSource(s.state, s.stateCount);
    EXPECT_EQ(image->GetHeight() / s.stateCount, source.Height());
    for (const CSize& size : sizes) {
      Surface surface(size.cx + 2, size.cy + 2);
      image->DrawImage(surface.DC(), CRect(CPoint(1, 1), size), source, Margins(s));
      const CPoint probes[] = {{1, 1}, {size.cx, 1}, {1, size.cy}, {size.cx, size.cy}, {1 + size.cx / 2, 1 + size.cy / 2}};
      for (const CPoint& p : probes) EXPECT_EQ(s.colour, surface.At(p.x, p.y)) << p.x << ", " << p.y;
      EXPECT_EQ(kBackground, surface.At(0, 0)) << "drawn outside the destination";
    }
  }
}

// The product theme lives beside the twin in one module, has every key the
// painters read, and its TOOLBARBUTTONS22 shows four distinct states with
// rounded corners that let the background through.
TEST_F(ThemeResources, ProductThemeIsWhole) {
  CKTPResourceImages* store = KTPResourceImages();
  ASSERT_TRUE(store->SetHandle(::GetModuleHandleW(nullptr), kProductIni));
  for (const ThemeStateCodedValue& v : kThemeStateCodedValues) {
    SCOPED_TRACE(testing::Message() << v.section << "/" << v.key);
    const COLORREF colour = store->GetImageColor(v.section, v.key, CLR_NONE);
    EXPECT_NE(CLR_NONE, colour);
    EXPECT_NE(ThemeStateCodedValueColour(v.section, v.key), colour);
  }
  CKTPResourceImage* image = store->LoadFile(L"TOOLBARBUTTONS22");
  ASSERT_NE(nullptr, image);
  ASSERT_EQ(0, image->GetHeight() % 4);
  EXPECT_NE(ThemeStateCodedImageColour(L"TOOLBARBUTTONS22", 0), 0u);
  COLORREF centres[4] = {};
  for (int state = 0; state < 4; ++state) {
    Surface surface(30, 22);
    image->DrawImage(surface.DC(), CRect(0, 0, 30, 22), image->GetSource(state, 4), kMargins);
    centres[state] = surface.At(15, 11);
    EXPECT_LT(Distance(kBackground, surface.At(0, 0)), 80) << "state " << state << ": a square corner";
    EXPECT_GT(Distance(centres[state], surface.At(15, 0)), 24) << "state " << state << ": no border";
  }
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) EXPECT_GE(Distance(centres[a], centres[b]), 24) << a << " and " << b;

  // Every image of the twin is in the product theme too, cut into the same
  // number of states, and each state looks different somewhere.
  for (const ThemeStateCodedImage& s : kThemeStateCodedImages) {
    if (s.state != 0) continue;
    SCOPED_TRACE(s.image);
    CKTPResourceImage* product = store->LoadFile(s.image);
    ASSERT_NE(nullptr, product);
    ASSERT_EQ(0, product->GetHeight() % s.stateCount);
    const CSize size(product->GetWidth(), product->GetHeight() / s.stateCount);
    std::vector<std::vector<COLORREF>> looks;
    for (int state = 0; state < s.stateCount; ++state) {
      Surface surface(size.cx, size.cy);
      product->DrawImage(surface.DC(), CRect(CPoint(0, 0), size), product->GetSource(state, s.stateCount), Margins(s));
      std::vector<COLORREF> look;
      for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) look.push_back(surface.At(x, y));
      for (size_t other = 0; other < looks.size(); ++other) EXPECT_NE(looks[other], look) << other << " and " << state;
      looks.push_back(look);
    }
  }
}

// Each flat theme's INI loads from the same module and names the frame
// compatibility and style it is for, and every section its readers ask for
// is there (one key of each; the generator writes all of them or fails).
TEST_F(ThemeResources, FlatThemesLoadWithTheirSections) {
  struct Flat {
    const wchar_t *ini, *compatibility, *name;
  };
  const Flat flats[] = {
      {L"FlatWhite.ini", L"Office2013", L"OFFICE2013"},
      {L"FlatLight.ini", L"Office2013", L"OFFICE2013"},
      {L"FlatDark.ini", L"Office2013", L"OFFICE2013"},
      {L"FlatColorful.ini", L"Office2013", L"OFFICE2016"},
      {L"Windows10.ini", L"NativeWindows10", L"NATIVEWINDOWS10"},
      {L"Windows11.ini", L"NativeWindows11", L"NATIVEWINDOWS11"},
      {L"VisualStudio2012Light.ini", L"VisualStudio2012", L"VISUALSTUDIO2012LIGHT"},
      {L"VisualStudio2012Dark.ini", L"VisualStudio2012", L"VISUALSTUDIO2012DARK"},
      {L"VisualStudio2015.ini", L"VisualStudio2015", L"VISUALSTUDIO2015"},
      {L"VisualStudio2017.ini", L"VisualStudio2017", L"VISUALSTUDIO2017"},
      {L"VisualStudio2019.ini", L"VisualStudio2019", L"VISUALSTUDIO2019"},
      {L"VisualStudio2022.ini", L"VisualStudio2022", L"VISUALSTUDIO2022"},
      {L"VisualStudioDark2022.ini", L"VisualStudio2022", L"VISUALSTUDIODARK2022"},
  };
  const wchar_t* keys[][2] = {
      {L"TabManager", L"ButtonSelected"},
      {L"TabManager", L"PaneFace"},
      {L"TabClient", L"Back"},
      {L"TabManager.Active", L"ClientBack"},
      {L"TabManager.Inactive", L"ClientBack"},
      {L"TabManager.NavigationButton.Pressed", L"Text"},
      {L"TabManager.Active.TabButton.Selected", L"NavigateButtonPressedText"},
      {L"TabManager.Inactive.TabButton.Normal", L"Back"},
      {L"Controls.Button", L"Back"},
      {L"Controls.Button", L"MarkDisabled"},
      {L"Controls", L"GroupBoxFrame"},
  };
  CKTPResourceImages* store = KTPResourceImages();
  for (const Flat& flat : flats) {
    SCOPED_TRACE(flat.ini);
    ASSERT_TRUE(store->SetHandle(::GetModuleHandleW(nullptr), flat.ini));
    EXPECT_EQ(CString(flat.compatibility), KTPIniString(L"Theme", L"Compatibility", L""));
    EXPECT_EQ(CString(flat.name), KTPIniString(L"Theme", L"Name", L""));
    for (const auto& key : keys) EXPECT_NE(CLR_NONE, KTPIniColor(key[0], key[1], CLR_NONE)) << key[0] << "/" << key[1];
    // No frame around navigate buttons; no border margin.
    EXPECT_EQ(static_cast<COLORREF>(-1), KTPIniColor(L"TabManager", L"ButtonBorderHot", RGB(1, 2, 3)));
    EXPECT_EQ(CRect(0, 0, 0, 0), KTPIniRect(L"TabManager.Active.TabButton.Normal", L"BorderMargin", CRect(1, 2, 3, 4)));
    // The selected tab's text reads on its face: the plain face in the
    // Office 2013 row (its selected colour only marks the tab), the
    // selected colour elsewhere.
    const BOOL bPlainSelectedFace = CString(flat.compatibility) == L"Office2013";
    const COLORREF clrFace = KTPIniColor(L"TabManager", bPlainSelectedFace ? L"Button" : L"ButtonSelected", 0);
    EXPECT_GE(Distance(clrFace, KTPIniColor(L"TabManager", L"TextSelected", 0)), 200);
    EXPECT_GE(Distance(clrFace, KTPIniColor(L"TabManager", L"TextSelectedPressed", 0)), 200);
  }
}

// The ribbon's background motifs: each Office-style INI names the fourteen
// drawings at three sizes under the names the ribbon painter composes
// (style, scheme, size, drawing), as alpha images of the sizes drawn, with
// ink in them and nothing at the left edge (they fade into the caption);
// the fourteen are different drawings; the other flat looks carry none.
TEST_F(ThemeResources, OfficeStyleInisCarryTheRibbonMotifs) {
  const struct {
    const wchar_t* ini;
    const wchar_t* prefix;
  } schemes[] = {{L"FlatWhite.ini", L"OFFICE2013WHITE"},
                 {L"FlatLight.ini", L"OFFICE2013LIGHTGRAY"},
                 {L"FlatDark.ini", L"OFFICE2013DARKGRAY"},
                 {L"FlatColorful.ini", L"OFFICE2016COLORFUL"}};
  const struct {
    const wchar_t* word;
    int width, height;
  } sizes[] = {{L"SMALL", 200, 52}, {L"MEDIUM", 300, 78}, {L"LARGE", 500, 130}};
  const wchar_t* drawings[] = {L"CALLIGRAPHY", L"CIRCLESANDSTRIPES", L"CIRCUIT",        L"CLOUDS",  L"DOODLECIRCLES",
                               L"DOODLEDIAMONDS", L"GEOMETRY",       L"LUNCHBOX",       L"SCHOOLSUPPLIES",
                               L"SPRING",      L"STARS",             L"STRAWS",         L"TREERINGS", L"UNDERWATER"};
  CKTPResourceImages* store = KTPResourceImages();
  for (const auto& scheme : schemes) {
    SCOPED_TRACE(scheme.ini);
    ASSERT_TRUE(store->SetHandle(::GetModuleHandleW(nullptr), scheme.ini));
    for (const auto& size : sizes) {
      std::vector<std::vector<COLORREF>> pictures;
      for (const wchar_t* drawing : drawings) {
        const CString name = CString(scheme.prefix) + size.word + drawing;
        SCOPED_TRACE(::testing::Message() << static_cast<LPCWSTR>(name));
        CKTPResourceImage* image = store->LoadFile(name);
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->IsAlphaImage());
        ASSERT_EQ(CSize(image->GetWidth(), image->GetHeight()), CSize(size.width, size.height));
        Surface surface(size.width, size.height);
        image->DrawImage(surface.DC(), CRect(0, 0, size.width, size.height), image->GetSource(), CRect(0, 0, 0, 0));
        std::vector<COLORREF> pixels;
        int inked = 0;
        for (int y = 0; y < size.height; ++y)
          for (int x = 0; x < size.width; ++x) {
            pixels.push_back(surface.At(x, y));
            inked += surface.At(x, y) != kBackground;
          }
        EXPECT_GT(inked, size.width * size.height / 50) << "a drawing, not an empty picture";
        for (int y = 0; y < size.height; ++y) ASSERT_EQ(surface.At(0, y), kBackground) << "faded at the left, row " << y;
        for (const auto& other : pictures) EXPECT_NE(other, pixels) << "the same drawing as an earlier one";
        pictures.push_back(std::move(pixels));
      }
    }
  }
  // The other flat looks name no motif.
  for (const wchar_t* ini : {L"Windows10.ini", L"VisualStudio2015.ini"}) {
    ASSERT_TRUE(store->SetHandle(::GetModuleHandleW(nullptr), ini));
    EXPECT_EQ(store->LoadFile(L"OFFICE2013WHITESMALLSTARS"), nullptr) << ini;
  }
}

}  // namespace
