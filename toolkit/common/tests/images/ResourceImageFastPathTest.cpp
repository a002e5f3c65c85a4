// Resource-image faces kept by the store: drawn from a kept face, every
// drawing must leave exactly the bits the drawing made from the image's parts
// leaves, whatever the image (colour-keyed bitmap, opaque bitmap, PNG with
// alpha), size (down to below the margins), margins, target bitmap and clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/tests/images/PngFixture.h"
#include "toolkit/common/tests/ResourceModuleFixture.h"

using resfixture::Text;

namespace {

constexpr int kCell = 12;
constexpr int kStates = 3;
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A button-like state: rounded corners (transparent), a soft ring, a
// gradient inside; the state changes the colours. 0xAARRGGBB, straight alpha.
uint32_t Face(int x, int y) {
  const int s = y / kCell, cy = y % kCell;
  const int dx = std::min(x, kCell - 1 - x), dy = std::min(cy, kCell - 1 - cy);
  if (dx + dy < 2) return 0;
  if (dx + dy == 2) return 0x80402010u + static_cast<uint32_t>(s * 0x101010);
  if (dx == 0 || dy == 0) return 0xFF203040u + static_cast<uint32_t>(s * 0x30);
  return 0xFF000000u | static_cast<uint32_t>(((x * 20) << 16) | ((cy * 20) << 8) | (100 + s * 50));
}

std::vector<uint8_t> AlphaPng() {
  pngfixture::Image image{kCell, kCell * kStates, 8, 6, {}};
  for (int y = 0; y < kCell * kStates; ++y)
    for (int x = 0; x < kCell; ++x) {
      const uint32_t argb = Face(x, y);
      image.samples.insert(image.samples.end(), {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                                                 static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24)});
    }
  return pngfixture::Encode(image);
}

// A 24-bit bitmap resource (no file header); clear pixels become the key
// colour, or stay plain colours for a bitmap without one.
std::vector<uint8_t> Bitmap(bool bKeyed) {
  const int cx = kCell, cy = kCell * kStates;
  BITMAPINFOHEADER bih{sizeof bih, cx, cy, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint8_t> out(reinterpret_cast<uint8_t*>(&bih), reinterpret_cast<uint8_t*>(&bih) + sizeof bih);
  for (int y = cy - 1; y >= 0; --y) {
    for (int x = 0; x < cx; ++x) {
      uint32_t argb = Face(x, y);
      if ((argb >> 24) < 0x80) argb = bKeyed ? 0xFF00FF : 0x336699;
      out.insert(out.end(), {static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 8),
                             static_cast<uint8_t>(argb >> 16)});
    }
    out.resize(out.size() + (4 - cx * 3 % 4) % 4);
  }
  return out;
}

// Where the drawing lands: a 32-bit DIB either way up, a bitmap compatible
// with the screen, with a moved origin and a clip, or mirrored.
enum class Target { kTopDown, kBottomUp, kCompatible, kOriginAndClip, kMirrored };

class TargetCanvas {
 public:
  static constexpr int kWidth = 140, kHeight = 60;
  explicit TargetCanvas(Target target) {
    HDC hScreen = ::GetDC(nullptr);
    m_hDC = ::CreateCompatibleDC(hScreen);
    if (target == Target::kCompatible) {
      m_hBitmap = ::CreateCompatibleBitmap(hScreen, kWidth, kHeight);
    } else {
      BITMAPINFO info{};
      const int cy = target == Target::kBottomUp ? kHeight : -kHeight;
      info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
      void* pBits = nullptr;
      m_hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    }
    ::ReleaseDC(nullptr, hScreen);
    m_hOld = ::SelectObject(m_hDC, m_hBitmap);
    // A background that differs in every channel, alpha byte included.
    std::vector<DWORD> pixels(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        pixels[static_cast<size_t>(y) * kWidth + x] =
            (static_cast<DWORD>((x * 7 + y * 3) & 0xFF) << 24) | (static_cast<DWORD>((x * 5) & 0xFF) << 16) |
            (static_cast<DWORD>((y * 9) & 0xFF) << 8) | static_cast<DWORD>((x + y) & 0xFF);
    BITMAPINFO info = Info();
    ::SetDIBits(m_hDC, m_hBitmap, 0, kHeight, pixels.data(), &info, DIB_RGB_COLORS);
    if (target == Target::kOriginAndClip) {
      ::SetViewportOrgEx(m_hDC, 9, -4, nullptr);
      ::IntersectClipRect(m_hDC, 3, 6, 120, 40);
    }
    if (target == Target::kMirrored) ::SetLayout(m_hDC, LAYOUT_RTL);
    m_dc.Attach(m_hDC);
  }
  ~TargetCanvas() {
    m_dc.Detach();
    ::SelectObject(m_hDC, m_hOld);
    ::DeleteObject(m_hBitmap);
    ::DeleteDC(m_hDC);
  }
  TargetCanvas(const TargetCanvas&) = delete;
  TargetCanvas& operator=(const TargetCanvas&) = delete;
  CDC* DC() { return &m_dc; }
  std::vector<DWORD> Pixels() {
    ::GdiFlush();
    std::vector<DWORD> pixels(static_cast<size_t>(kWidth) * kHeight);
    BITMAPINFO info = Info();
    HDC hScreen = ::GetDC(nullptr);
    ::GetDIBits(hScreen, m_hBitmap, 0, kHeight, pixels.data(), &info, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, hScreen);
    return pixels;
  }

 private:
  static BITMAPINFO Info() {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    return info;
  }
  HDC m_hDC = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOld = nullptr;
  CDC m_dc;
};

std::string Narrow(LPCWSTR text) { return std::string(text, text + ::wcslen(text)); }

// The first pixel where two pictures differ, for the failure message.
std::string FirstDifference(const std::vector<DWORD>& a, const std::vector<DWORD>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) {
      char text[96];
      std::snprintf(text, sizeof text, "(%d, %d): %08lX against %08lX", static_cast<int>(i % TargetCanvas::kWidth),
                    static_cast<int>(i / TargetCanvas::kWidth), a[i], b[i]);
      return text;
    }
  return a.size() == b.size() ? "none" : "sizes";
}

class ResourceImageFastPathTest : public ::testing::Test {
 protected:
  ResourceImageFastPathTest()
      : m_module({{L"TEXTFILE", L"FACES_INI", Text("[Global]\r\nPremultiplyImages=0\r\n")},
                  {RT_BITMAP, L"KEYED", Bitmap(true)},
                  {RT_BITMAP, L"PLAIN", Bitmap(false)},
                  {L"PNG", L"ALPHA", AlphaPng()}}) {}

  void SetUp() override {
    ASSERT_NE(m_module.Get(), nullptr);
    ASSERT_TRUE(m_images.SetHandle(m_module.Get(), L"faces.ini"));
  }

  // How an image is drawn: through the call with a key colour, or without.
  struct Drawing {
    LPCWSTR image;
    bool bKeyed;
  };
  void Draw(const Drawing& drawing, TargetCanvas& canvas, const CRect& rcDest, int nState, const CRect& rcMargins) {
    CKTPResourceImage* pImage = m_images.LoadFile(drawing.image);
    ASSERT_NE(pImage, nullptr);
    const CRect rcSrc = pImage->GetSource(nState, kStates);
    if (drawing.bKeyed)
      pImage->DrawImage(canvas.DC(), rcDest, rcSrc, rcMargins, kMagenta);
    else
      pImage->DrawImage(canvas.DC(), rcDest, rcSrc, rcMargins);
  }

  resfixture::Module m_module;
  CKTPResourceImages m_images;
};

}  // namespace

TEST_F(ResourceImageFastPathTest, KeptFacesDrawTheSameBitsAsTheImageParts) {
  const Drawing drawings[] = {{L"keyed", true}, {L"plain", false}, {L"alpha", false}};
  const Target targets[] = {Target::kTopDown, Target::kBottomUp, Target::kCompatible, Target::kOriginAndClip,
                            Target::kMirrored};
  // Sizes across, at, and below the margins; at the cell's own size; one
  // partly off the canvas.
  const CRect dests[] = {CRect(3, 2, 103, 32),  CRect(0, 0, kCell, kCell), CRect(10, 10, 15, 13),
                         CRect(20, 5, 27, 14),  CRect(1, 1, 2, 2),         CRect(30, 40, 70, 45),
                         CRect(60, 3, 63, 43),  CRect(-5, 50, 25, 70),     CRect(110, 20, 150, 52)};
  const CRect margins[] = {CRect(4, 4, 4, 4), CRect(0, 0, 0, 0), CRect(3, 2, 5, 4)};
  int nCases = 0;
  for (const Drawing& drawing : drawings)
    for (Target target : targets)
      for (const CRect& rcMargins : margins)
        for (int nState = 0; nState < kStates; nState += 2) {
          TargetCanvas direct(target), composed(target), kept(target);
          m_images.SetFaceCacheEnabled(FALSE);
          for (const CRect& rcDest : dests) Draw(drawing, direct, rcDest, nState, rcMargins);
          m_images.SetFaceCacheEnabled(TRUE);
          for (const CRect& rcDest : dests) Draw(drawing, composed, rcDest, nState, rcMargins);
          for (const CRect& rcDest : dests) Draw(drawing, kept, rcDest, nState, rcMargins);
          const std::vector<DWORD> expected = direct.Pixels();
          const auto where = [&] {
            return Narrow(drawing.image) + " target " + std::to_string(static_cast<int>(target)) +
                   " margins " + std::to_string(rcMargins.left) + "," + std::to_string(rcMargins.top) + " state " +
                   std::to_string(nState);
          };
          EXPECT_EQ(FirstDifference(composed.Pixels(), expected), "none") << where() << ", composing";
          EXPECT_EQ(FirstDifference(kept.Pixels(), expected), "none") << where() << ", kept";
          ++nCases;
        }
  EXPECT_EQ(nCases, 3 * 5 * 3 * 2);
}

// The figures above would hold trivially if nothing were ever kept.
TEST_F(ResourceImageFastPathTest, CommonDrawingsAreKeptAndTheCacheStaysBounded) {
  struct Case {
    Drawing drawing;
    CRect rcDest;
    bool bKept;
  };
  const Case cases[] = {
      {{L"keyed", true}, CRect(0, 0, 100, 30), true},
      {{L"plain", false}, CRect(0, 0, 100, 30), true},
      {{L"alpha", false}, CRect(0, 0, 100, 30), true},
      // Past the bound of one face's pixels: drawn directly, not kept.
      {{L"alpha", false}, CRect(0, 0, 1000, 1000), false},
      {{L"keyed", true}, CRect(-500, -500, 600, 600), false},
  };
  for (const Case& c : cases) {
    TargetCanvas canvas(Target::kTopDown);
    const LONGLONG nBefore = m_images.GetFacePixels();
    Draw(c.drawing, canvas, c.rcDest, 0, CRect(4, 4, 4, 4));
    const LONGLONG nPixels = static_cast<LONGLONG>(c.rcDest.Width()) * c.rcDest.Height();
    EXPECT_EQ(m_images.GetFacePixels(), nBefore + (c.bKept ? nPixels : 0)) << Narrow(c.drawing.image);
  }
  TargetCanvas canvas(Target::kTopDown);
  for (int cx = 1; cx <= 200; ++cx) Draw({L"alpha", false}, canvas, CRect(0, 0, cx, 20), 1, CRect(4, 4, 4, 4));
  EXPECT_LE(m_images.GetFaceCount(), CKTPResourceFaceCache::kMaxFaces);
}

// A theme loaded again under the same image names must not draw the old
// theme's kept faces.
TEST_F(ResourceImageFastPathTest, AReloadedThemeDrawsItsOwnPixels) {
  TargetCanvas first(Target::kTopDown);
  Draw({L"keyed", true}, first, CRect(0, 0, 40, 20), 0, CRect(4, 4, 4, 4));
  resfixture::Module other({{L"TEXTFILE", L"FACES_INI", Text("[Global]\r\n")},
                            {RT_BITMAP, L"KEYED", Bitmap(false)}});
  ASSERT_NE(other.Get(), nullptr);
  ASSERT_TRUE(m_images.SetHandle(other.Get(), L"faces.ini"));
  TargetCanvas kept(Target::kTopDown), direct(Target::kTopDown);
  Draw({L"keyed", true}, kept, CRect(0, 0, 40, 20), 0, CRect(4, 4, 4, 4));
  m_images.SetFaceCacheEnabled(FALSE);
  Draw({L"keyed", true}, direct, CRect(0, 0, 40, 20), 0, CRect(4, 4, 4, 4));
  EXPECT_EQ(kept.Pixels(), direct.Pixels());
  EXPECT_NE(kept.Pixels(), first.Pixels());
  ASSERT_TRUE(m_images.SetHandle(m_module.Get(), L"faces.ini"));
}
