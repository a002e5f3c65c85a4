// The resource-image store: its INI values, images drawn by nine-grid, and
// the stretch bitmap's size.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/common/core/KTPNotifyConnection.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/tests/images/PngFixture.h"
#include "toolkit/common/tests/ResourceModuleFixture.h"

using resfixture::Text;

namespace {

// An RGB (or RGBA) PNG from a pixel function returning 0xAARRGGBB.
std::vector<uint8_t> Png(uint32_t w, uint32_t h, bool alpha, const std::function<uint32_t(int, int)>& pixel) {
  pngfixture::Image image{w, h, 8, alpha ? 6 : 2, {}};
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      const uint32_t argb = pixel(static_cast<int>(x), static_cast<int>(y));
      image.samples.push_back((argb >> 16) & 0xFF);
      image.samples.push_back((argb >> 8) & 0xFF);
      image.samples.push_back(argb & 0xFF);
      if (alpha) image.samples.push_back(argb >> 24);
    }
  }
  return pngfixture::Encode(image);
}

const char kTheme[] =
    "; the test theme\r\n"
    "[Global]\r\n"
    "PremultiplyImages=0\r\n"
    "[Colors]\r\n"
    "red = 255 0 0\r\n"
    "four = 255 0 0 7\r\n"
    "commas = 255,0,0\r\n"
    "negative = -5 0 0\r\n"
    "over = 256 0 0\r\n"
    "huge = 99999999999999999999 0 0\r\n"
    "hex = 0xff 0 010\r\n"
    "empty =\r\n"
    "  minus = -1 ; a comment\r\n"
    "[Sizes]\r\n"
    "rect = 1 2 3 4\r\n"
    "size = 5 6\r\n"
    "[Images]\r\n"
    "Border = border.png\r\n"
    "[Last]\r\n"
    "lost = 1";

// 10 x 10: a red frame two pixels wide around green.
uint32_t Frame(int x, int y) { return (x < 2 || y < 2 || x > 7 || y > 7) ? 0xFFFF0000u : 0xFF00FF00u; }

class FilledCanvas {
 public:
  FilledCanvas(int w, int h, COLORREF fill) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
    m_bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
    m_w = w;
    m_dc.CreateCompatibleDC(nullptr);
    m_old = ::SelectObject(m_dc.m_hDC, m_bitmap);
    const RECT rc{0, 0, w, h};
    HBRUSH brush = ::CreateSolidBrush(fill);
    ::FillRect(m_dc.m_hDC, &rc, brush);
    ::DeleteObject(brush);
  }
  ~FilledCanvas() {
    ::SelectObject(m_dc.m_hDC, m_old);
    ::DeleteObject(m_bitmap);
  }
  CDC* DC() { return &m_dc; }
  uint32_t At(int x, int y) {
    ::GdiFlush();
    return m_bits[y * m_w + x] & 0xFFFFFF;
  }

 private:
  HBITMAP m_bitmap;
  uint32_t* m_bits = nullptr;
  int m_w;
  CDC m_dc;
  HGDIOBJ m_old;
};

class ResourceImagesTest : public ::testing::Test {
 protected:
  ResourceImagesTest()
      : m_module({{L"TEXTFILE", L"THEME_INI", Text(kTheme)},
                  {L"TEXTFILE", L"OFFICE2007BLUE_INI", Text("[Colors]\r\nred = 255 0 0\r\n")},
                  {L"PNG", L"BORDER_PNG", Png(10, 10, false, Frame)},
                  {L"PNG", L"STATES", Png(20, 80, false, [](int, int) { return 0xFF000000u; })},
                  {L"PNG", L"STRIP", Png(16, 4000, false, [](int, int y) { return 0xFF000000u | (y & 0xFF); })},
                  {L"PNG", L"HALF", Png(4, 4, true, [](int, int) { return 0x80000000u; })},
                  {L"PNG", L"HALVES", Png(16, 16, true, [](int x, int) { return x < 8 ? 0xFFFF0000u : 0xFF0000FFu; })},
                  {L"PNG", L"WHITEHALF", Png(4, 4, true, [](int, int) { return 0x80FFFFFFu; })},
                  {L"TEXTFILE", L"PREMULTIPLIED_INI", Text("[Global]\r\nPremultiplyImages=1\r\n")}}) {}

  resfixture::Module m_module;
};

}  // namespace

TEST_F(ResourceImagesTest, ReadsValuesOfTheIni) {
  ASSERT_NE(m_module.Get(), nullptr);
  CKTPResourceImages images;
  ASSERT_TRUE(images.SetHandle(m_module.Get(), L"theme.ini"));
  EXPECT_EQ(images.m_strIniFileName, CString(L"theme_ini"));
  EXPECT_TRUE(images.IsValid());
  const COLORREF def = RGB(1, 2, 3);
  struct Case {
    LPCWSTR key;
    COLORREF expected;
  };
  // A value that is not a colour leaves the caller's default, never black
  // or a wrapped byte.
  for (const Case& c : {Case{L"RED", RGB(255, 0, 0)}, Case{L"four", def}, Case{L"commas", def},
                        Case{L"negative", def}, Case{L"over", def}, Case{L"huge", def}, Case{L"hex", RGB(255, 0, 8)},
                        Case{L"empty", def}, Case{L"minus", static_cast<COLORREF>(-1)}, Case{L"missing", def}})
    EXPECT_EQ(images.GetImageColor(L"Colors", c.key, def), c.expected) << static_cast<int>(c.key[0]);
  EXPECT_EQ(images.GetImageInt(L"colors", L"MINUS", 5), -1);
  EXPECT_EQ(images.GetImageInt(L"Colors", L"red", 5), 0);  // three numbers are not one
  EXPECT_EQ(images.GetImageRect(L"Sizes", L"rect"), CRect(1, 2, 3, 4));
  EXPECT_EQ(images.GetImageSize(L"Sizes", L"size"), CSize(5, 6));
  EXPECT_EQ(images.GetImageString(L"Images", L"border", L"x"), CString(L"border.png"));
  EXPECT_EQ(images.GetImageInt(L"Last", L"lost", 9), 9);  // the last line has no line end
  EXPECT_EQ(images.GetImageInt(L"", L"red", 9), 9);

  // The store's own reads answer only for a named INI.
  CKTPResourceImages* store = KTPResourceImages();
  ASSERT_TRUE(store->SetHandle(m_module.Get(), nullptr));
  EXPECT_TRUE(store->IsValid());
  EXPECT_EQ(KTPIniColor(L"Colors", L"red", def), def);
  ASSERT_TRUE(store->SetHandle(m_module.Get(), L"theme.ini"));
  EXPECT_EQ(KTPIniColor(L"Colors", L"red", def), RGB(255, 0, 0));
  EXPECT_EQ(KTPIniSize(L"Sizes", L"size", CSize()), CSize(5, 6));
  store->SetHandle(::GetModuleHandleW(nullptr), nullptr);
  EXPECT_FALSE(store->IsValid());
}

// Values are found by a 32-bit hash of section and key (h = h * 33 + the
// upper-case character, over the section and then the key); names that share
// a hash must still keep their own values.
TEST(ResourceImagesValues, NamesOfOneHashKeepTheirOwnValues) {
  ASSERT_EQ(CKTPResourceImages::KeyHash(L"Keys", L"AZ"), CKTPResourceImages::KeyHash(L"Keys", L"B9"));
  ASSERT_EQ(CKTPResourceImages::KeyHash(L"Colors", L"AB"), CKTPResourceImages::KeyHash(L"ColorsA", L"B"));
  resfixture::Module module({{L"TEXTFILE", L"COLLIDE_INI",
                              Text("[Keys]\r\n"
                                   "AZ = 1\r\n"
                                   "B9 = 2\r\n"
                                   "twice = 3\r\n"
                                   "TWICE = 4\r\n"
                                   "[Colors]\r\n"
                                   "AB = 5\r\n"
                                   "[ColorsA]\r\n"
                                   "B = 6\r\n")}});
  ASSERT_NE(module.Get(), nullptr);
  CKTPResourceImages images;
  ASSERT_TRUE(images.SetHandle(module.Get(), L"collide.ini"));
  const struct {
    LPCWSTR section;
    LPCWSTR key;
    int expected;
  } cases[] = {
      {L"Keys", L"AZ", 1},
      {L"keys", L"az", 1},
      {L"Keys", L"B9", 2},
      {L"Keys", L"twice", 4},  // the last of one key wins
      {L"Colors", L"AB", 5},
      {L"ColorsA", L"B", 6},
      // Same hash as a stored name, but a name the INI never gave.
      {L"Keys", L"C\x18", -9},
      {L"Color", L"sAB", -9},
      {L"Keys", L"A", -9},
  };
  ASSERT_EQ(CKTPResourceImages::KeyHash(L"Keys", L"C\x18"), CKTPResourceImages::KeyHash(L"Keys", L"B9"));
  for (const auto& c : cases)
    EXPECT_EQ(images.GetImageInt(c.section, c.key, -9), c.expected) << c.section << L"/" << c.key;
}

// A colour line of 64 KB (digits, or a colour followed by 64 KB of blanks
// and digits) reads as no colour: the key keeps its default.
TEST(ResourceImagesLongLine, ColourOfSixtyFourKilobytesKeepsTheDefault) {
  const std::string digits(64 * 1024, '7');
  const std::string text = "[Colors]\r\nlong = " + digits + "\r\ntail = 1 2 3 " + digits +
                           "\r\nafter = 4 5 6\r\n";
  resfixture::Module module({{L"TEXTFILE", L"LONG_INI", Text(text)}});
  ASSERT_NE(module.Get(), nullptr);
  CKTPResourceImages images;
  ASSERT_TRUE(images.SetHandle(module.Get(), L"long.ini"));
  const COLORREF def = RGB(1, 2, 3);
  EXPECT_EQ(images.GetImageColor(L"Colors", L"long", def), def);
  EXPECT_EQ(images.GetImageColor(L"Colors", L"tail", def), def);
  EXPECT_EQ(images.GetImageColor(L"Colors", L"after", def), RGB(4, 5, 6));
}

TEST_F(ResourceImagesTest, DrawsNineGridByPixel) {
  CKTPResourceImages images;
  ASSERT_TRUE(images.SetHandle(m_module.Get(), L"theme.ini"));
  CKTPResourceImage* image = images.LoadFile(L"Border");  // named through [Images]
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image, images.LoadFile(L"Border"));
  EXPECT_EQ(image->GetExtent(), CSize(10, 10));
  EXPECT_EQ(images.LoadFile(L"Nothing"), nullptr);

  const CRect margins(2, 2, 2, 2);
  FilledCanvas large(30, 30, RGB(0, 0, 255));
  image->DrawImage(large.DC(), CRect(0, 0, 30, 30), image->GetSource(), margins);
  struct Point {
    int x, y;
    uint32_t rgb;
  };
  for (const Point& p :
       {Point{0, 0, 0xFF0000}, Point{1, 1, 0xFF0000}, Point{15, 0, 0xFF0000}, Point{29, 29, 0xFF0000},
        Point{28, 15, 0xFF0000}, Point{2, 2, 0x00FF00}, Point{15, 15, 0x00FF00}, Point{27, 27, 0x00FF00}})
    EXPECT_EQ(large.At(p.x, p.y), p.rgb) << p.x << "," << p.y;

  // Margins of 2 into 4 x 4: nothing left for the centre.
  FilledCanvas small(4, 4, RGB(0, 0, 255));
  image->DrawImage(small.DC(), CRect(0, 0, 4, 4), image->GetSource(), margins);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(small.At(x, y), 0xFF0000u) << x << "," << y;

  // Keyed by colour: the green centre lets the canvas through.
  FilledCanvas keyed(10, 10, RGB(0, 0, 255));
  image->DrawImage(keyed.DC(), CRect(0, 0, 10, 10), image->GetSource(), CRect(), RGB(0, 255, 0), 1);
  EXPECT_EQ(keyed.At(0, 0), 0xFF0000u);
  EXPECT_EQ(keyed.At(5, 5), 0x0000FFu);

  // An alpha image blends.
  CKTPResourceImage* half = images.LoadFile(L"HALF");
  ASSERT_NE(half, nullptr);
  EXPECT_TRUE(half->IsAlphaImage());
  FilledCanvas white(4, 4, RGB(255, 255, 255));
  half->DrawImage(white.DC(), CRect(0, 0, 4, 4), half->GetSource());
  const uint32_t grey = white.At(1, 1);
  EXPECT_NEAR(static_cast<int>(grey & 0xFF), 127, 1);
}

TEST_F(ResourceImagesTest, StatesAndStretchBitmapOfTheImagesOwnSize) {
  CKTPResourceImages images;
  ASSERT_TRUE(images.SetHandle(m_module.Get(), L"theme.ini"));
  CKTPResourceImage* states = images.LoadFile(L"STATES");
  ASSERT_NE(states, nullptr);
  EXPECT_EQ(states->GetSource(2, 4), CRect(0, 40, 20, 60));
  EXPECT_EQ(states->GetSource(0, 0), CRect(0, 0, 0, 0));

  // A 16 x 4000 strip: the stretch bitmap is the strip's size, not a
  // 4096-pixel square.
  CKTPResourceImage* strip = images.LoadFile(L"STRIP");
  ASSERT_NE(strip, nullptr);
  FilledCanvas canvas(16, 16, RGB(0, 0, 0));
  strip->DrawImage(canvas.DC(), CRect(0, 0, 16, 16), CRect(0, 3000, 16, 3016));
  EXPECT_EQ(images.GetStretchBitmapSize(), CSize(16, 4000));
  EXPECT_EQ(canvas.At(3, 5), static_cast<uint32_t>((3005) & 0xFF));
  // A source reaching outside the image reads nothing outside it.
  strip->DrawImage(canvas.DC(), CRect(0, 0, 16, 16), CRect(0, -8, 16, 8));
  strip->DrawImage(canvas.DC(), CRect(0, 0, 16, 16), CRect(0, 3996, 16, 4012));
  EXPECT_EQ(images.GetStretchBitmapSize(), CSize(16, 4000));
}

// Painters hear every change of the theme, with the new values in place; the
// connection outlives a store while a sink is still advised.
TEST_F(ResourceImagesTest, SinksHearTheThemeChange) {
  auto* images = new CKTPResourceImages;
  CKTPNotifyConnection* connection = images->GetConnection();
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(images->GetConnection(), connection);

  struct Heard {
    int count = 0;
    COLORREF red = 0;
  } heard;
  struct Painter {
    CKTPResourceImages* images;
    Heard* heard;
    void OnChanged(DWORD, WPARAM, LPARAM) {
      ++heard->count;
      heard->red = images->GetImageColor(L"Colors", L"red", 0);
    }
  } painter{images, &heard};
  CKTPNotifySink sink;
  ASSERT_NE(sink.Advise(connection, CKTPResourceImages::kNotifyResourceImagesChanged, &painter, &Painter::OnChanged),
            0u);

  ASSERT_TRUE(images->SetHandle(m_module.Get(), L"theme.ini"));
  EXPECT_EQ(heard.count, 1);
  EXPECT_EQ(heard.red, RGB(255, 0, 0));
  ASSERT_TRUE(images->SetHandle(m_module.Get(), L"premultiplied.ini"));
  EXPECT_EQ(heard.count, 2);
  EXPECT_EQ(heard.red, 0u);
  // A name that is not there is a change too: the old theme is gone.
  EXPECT_FALSE(images->LoadResourceIni(L"missing.ini"));
  EXPECT_EQ(heard.count, 3);

  delete images;
  EXPECT_EQ(sink.GetAdviseCount(), 1);
  sink.UnadviseAll();
}

// PNG images arrive premultiplied: a theme that asks for premultiplying
// does not get it twice.
TEST_F(ResourceImagesTest, PremultipliesImagesOnce) {
  CKTPResourceImages images;
  ASSERT_TRUE(images.SetHandle(m_module.Get(), L"premultiplied.ini"));
  CKTPResourceImage* image = images.LoadFile(L"WHITEHALF");
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->GetBits(), nullptr);
  EXPECT_TRUE(image->IsPremultiplied());
  EXPECT_EQ(image->GetBits()[0], 0x80808080u);
}

// An image marked for right-to-left is mirrored for a right-to-left DC and
// mirrored back for the next left-to-right one.
TEST_F(ResourceImagesTest, MirrorsForRightToLeftAndBack) {
  CKTPResourceImages images;
  ASSERT_TRUE(images.SetHandle(m_module.Get(), L"theme.ini"));
  CKTPResourceImage* image = images.LoadFile(L"HALVES");
  ASSERT_NE(image, nullptr);
  ASSERT_TRUE(image->IsAlphaImage());
  image->SetMirrorForRTL();
  const DWORD leftBefore = image->GetBits()[0];
  FilledCanvas ltr(16, 16, RGB(0, 0, 0));
  image->DrawImage(ltr.DC(), CRect(0, 0, 16, 16), image->GetSource());
  EXPECT_EQ(ltr.At(2, 2), 0xFF0000u);
  EXPECT_EQ(ltr.At(13, 2), 0x0000FFu);

  FilledCanvas rtl(16, 16, RGB(0, 0, 0));
  ::SetLayout(rtl.DC()->m_hDC, LAYOUT_RTL);
  image->DrawImage(rtl.DC(), CRect(0, 0, 16, 16), image->GetSource());
  EXPECT_NE(image->GetBits()[0], leftBefore);  // its pixel rows are reversed

  FilledCanvas again(16, 16, RGB(0, 0, 0));
  image->DrawImage(again.DC(), CRect(0, 0, 16, 16), image->GetSource());
  EXPECT_EQ(image->GetBits()[0], leftBefore);
  EXPECT_EQ(again.At(2, 2), 0xFF0000u);
}
