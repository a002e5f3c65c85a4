// The toolkit's image decoders against the libraries they wrap, on the same
// data in the same run: a PNG file loaded through the image manager (as a
// program loads one: opened, decoded into a DIB section and premultiplied)
// against libpng decoding the same file into a buffer of its own, and SVG
// rasterisation into premultiplied pixels against the rasteriser alone. The
// toolkit's own share (file access, byte order, premultiplication) should
// stay under a tenth: ratio <= 1.11. And an icon whose PNG image inflates to
// 1 GB, refused by the toolkit's check before the system's icon loader sees
// it, against a sound PNG icon of 256 x 256 loaded through the same path.
#include "bench/harness/bench.h"
#include "bench/harness/BenchToolkit.h"
#include "bench/harness/bench_png.h"

#include <png.h>
#include <zlib.h>

#include <nanosvg.h>
#include <nanosvgrast.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPSvgImage.h"
#include "toolkit/common/tests/images/SvgReferenceRasteriser.h"
#include "toolkit/common/tests/IconFixture.h"
#include "toolkit/common/tests/images/PngFixture.h"

namespace {

constexpr int kSide = 512;

// A picture-like RGBA image: gradients with noise and a soft alpha edge, so
// the filters and inflate do real work.
std::vector<unsigned char> EncodedPng() {
  std::vector<unsigned char> pixels(static_cast<size_t>(kSide) * kSide * 4);
  uint32_t noise = 2463534242u;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      unsigned char* p = &pixels[(static_cast<size_t>(y) * kSide + x) * 4];
      p[0] = static_cast<unsigned char>(x / 2 + (noise & 15));
      p[1] = static_cast<unsigned char>(y / 2 + ((noise >> 4) & 15));
      p[2] = static_cast<unsigned char>((x + y) / 4);
      p[3] = static_cast<unsigned char>(x < 256 ? 255 : 255 - (x - 256));
    }
  }
  return bench::encodeRgbaPng(pixels, kSide, kSide);
}

// libpng alone on the same file: read through the C library's buffered
// stream, with the transformations the toolkit asks for this image (blue,
// green, red order and the fourth byte).
void DecodeFileWithLibpng(const std::wstring& path, std::vector<unsigned char>& pixels) {
  FILE* file = _wfopen(path.c_str(), L"rb");
  if (!file) return;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  png_set_bgr(png);
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  pixels.resize(rowBytes * height);
  std::vector<png_bytep> rows(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.data() + y * rowBytes;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
}

// The bytes in a file of their own in the temporary folder, removed at exit
// (each call registers its own removal).
std::wstring WriteBenchFile(const std::vector<unsigned char>& bytes, const wchar_t* lpszEnding) {
  wchar_t folder[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, folder);
  std::wstring path =
      std::wstring(folder) + L"kestro_bench_" + std::to_wstring(::GetCurrentProcessId()) + lpszEnding;
  FILE* file = _wfopen(path.c_str(), L"wb");
  if (file) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  static std::vector<std::wstring> removeAtExit;
  if (removeAtExit.empty()) std::atexit([] {
      for (const std::wstring& made : removeAtExit) ::DeleteFileW(made.c_str());
    });
  removeAtExit.push_back(path);
  return path;
}

std::wstring WritePngFile(const std::vector<unsigned char>& bytes) { return WriteBenchFile(bytes, L".png"); }

// An .ico file of one 256 x 256 PNG image (0 in the directory stands for 256).
std::wstring WriteIcoFile(const std::vector<unsigned char>& png, const wchar_t* lpszEnding) {
  return WriteBenchFile(iconfixture::IcoFile({{0, 0, png}}), lpszEnding);
}

const char kSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64' viewBox='0 0 64 64'>"
    "<circle cx='32' cy='32' r='28' fill='#3070C0' stroke='#102040' stroke-width='3'/>"
    "<path d='M16 34 L27 45 L49 20' fill='none' stroke='#FFFFFF' stroke-width='6' stroke-linecap='round' "
    "stroke-linejoin='round'/>"
    "<path d='M8 8 C20 0 44 0 56 8 S60 30 56 40 Q32 70 8 40 Z' fill='#F0A030' fill-opacity='0.5'/>"
    "<rect x='4' y='50' width='56' height='10' rx='4' fill='#20A040' opacity='0.8'/>"
    "</svg>";

}  // namespace

KESTRO_BENCH_FIGURE(png_load_via_image_manager_vs_libpng) {
  static const std::wstring path = WritePngFile(EncodedPng());
  bench::StartToolkit();
  bench::Result result = bench::compare(
      static_cast<double>(kSide) * kSide * 4,
      [] {
        // As a program loads a PNG file: a premultiplied DIB section.
        BOOL bAlpha = FALSE;
        HBITMAP hBitmap = KTPImageManager()->LoadImageFromFile(path.c_str(), &bAlpha);
        bench::keep(hBitmap);
        ::DeleteObject(hBitmap);
      },
      [] {
        // Its own output buffer each time, as the toolkit makes a new bitmap
        // each time: memory for the pixels is no cost of the toolkit's.
        std::vector<unsigned char> pixels;
        DecodeFileWithLibpng(path, pixels);
        bench::keep(pixels.data());
      });
  result.note = "512 x 512 RGBA file; goal <= 1.11";
  return result;
}

KESTRO_BENCH_FIGURE(svg_rasterize_vs_nanosvg) {
  constexpr int kTarget = 256;
  static CKTPSvgImage image;
  static NSVGimage* document = nullptr;
  static NSVGrasterizer* rasterizer = nullptr;
  static std::vector<unsigned char> pixels(static_cast<size_t>(kTarget) * kTarget * 4);
  if (!document) {
    image.LoadFromMemory(kSvg, sizeof(kSvg) - 1, 0);
    image.SetSize(kTarget, kTarget);
    std::string text(kSvg);
    document = nsvgParse(&text[0], "px", 96.0f);
    rasterizer = nsvgCreateRasterizer();
  }
  bench::Result result = bench::compare(
      static_cast<double>(kTarget) * kTarget * 4,
      [] {
        image.Rasterize();
        bench::keep(&image);
      },
      [] {
        nsvgRasterize(rasterizer, document, 0, 0, static_cast<float>(kTarget) / 64, pixels.data(), kTarget, kTarget,
                      kTarget * 4);
        bench::keep(pixels.data());
      });
  result.note = "256 x 256 from a 64 x 64 document; goal <= 1.11";
  return result;
}

// The draw's bounds are counted where the rasteriser works, on every piece,
// edge, row and pixel: what that costs a detailed icon against Debian's
// rasteriser without them, which scans every row of the raster for every
// shape where the bounded one scans a shape's own rows.
KESTRO_BENCH_FIGURE(svg_bounded_draw_vs_debian_rasteriser) {
  constexpr int kTarget = 256;
  static CKTPSvgImage image;
  static KTPReferenceDocument* reference = nullptr;
  static std::vector<unsigned char> pixels(static_cast<size_t>(kTarget) * kTarget * 4);
  static const std::string text = [] {
    // Forty shapes across the icon, a gradient, dashes and round joins.
    std::string body = "<linearGradient id='g'><stop offset='0' stop-color='#F80'/><stop offset='1' "
                       "stop-color='#08F'/></linearGradient>";
    for (int i = 0; i < 40; ++i) {
      const std::string x = std::to_string(i % 8 * 8), y = std::to_string(i / 8 * 12);
      body += "<path d='M" + x + " " + y + " c4 -2 8 2 8 6 s-4 6 -8 4z' fill='url(#g)' stroke='#204060' "
              "stroke-width='0.8' stroke-dasharray='1.5 0.5' stroke-linejoin='round'/>";
    }
    return "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>" + body + "</svg>";
  }();
  if (!reference) {
    image.LoadFromMemory(text.data(), static_cast<UINT>(text.size()), 0);
    image.SetSize(kTarget, kTarget);
    reference = KTPReferenceParse(text.data(), text.size());
  }
  bench::Result result = bench::compare(
      static_cast<double>(kTarget) * kTarget * 4,
      [] {
        image.Rasterize();
        bench::keep(&image);
      },
      [] {
        KTPReferenceDraw(reference, kTarget, kTarget, pixels.data());
        bench::keep(pixels.data());
      });
  result.note = "256 x 256 from a 64 x 64 document of 40 dashed gradient shapes; goal <= 1.11";
  return result;
}

KESTRO_BENCH_FIGURE(hostile_png_icon_refused_vs_sound_png_icon) {
  using pngfixture::Chunk;
  // Its rows are the first 262,400 of the zeros; the data goes on to 1 GB.
  static const std::wstring hostile = WriteIcoFile(
      pngfixture::Write({pngfixture::Ihdr(256, 256, 8, 6),
                         Chunk{"IDAT", pngfixture::DeflatedZeros(1u << 30, {}, Z_RLE)}, Chunk{"IEND", {}}}),
      L"_hostile.ico");
  static const std::wstring sound = [] {
    std::vector<unsigned char> pixels(256 * 256 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7 / 5);
    return WriteIcoFile(bench::encodeRgbaPng(pixels, 256, 256), L"_sound.ico");
  }();
  bench::StartToolkit();
  bench::Result result = bench::compare(
      1,
      [] {
        CKTPImageManager manager;
        const BOOL bAdded = manager.SetIconFromIcoFile(hostile.c_str(), 1, 0, 0);
        bench::keep(&bAdded);
      },
      [] {
        CKTPImageManager manager;
        const BOOL bAdded = manager.SetIconFromIcoFile(sound.c_str(), 1, 0, 0);
        bench::keep(&bAdded);
      },
      5);
  result.note = "refusing a PNG icon inflating to 1 GB against loading a sound 256 x 256 one; goal <= 2";
  return result;
}
