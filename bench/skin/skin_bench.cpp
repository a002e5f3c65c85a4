// A skin image drawn as a nine-grid against one plain AlphaBlend of the same
// image into a destination of the same size, in the same run. The nine-grid
// makes nine blits (four corners, four edges and the centre) out of one; its
// own arithmetic and bookkeeping should stay small beside them: ratio <= 1.5.
#include "bench/harness/bench.h"
#include "bench/harness/bench_png.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/skin/images/KTPSkinImage.h"
#include "toolkit/skin/manager/KTPSkinManager.h"

namespace {

constexpr int kImage = 64;
constexpr int kMargin = 8;
constexpr int kDest = 256;

// A 64 x 64 RGBA image without one-colour areas (every edge and the centre
// are blitted, none filled), with partial alpha.
std::vector<unsigned char> ImagePng() {
  std::vector<unsigned char> pixels(static_cast<size_t>(kImage) * kImage * 4);
  for (int y = 0; y < kImage; ++y)
    for (int x = 0; x < kImage; ++x) {
      unsigned char* p = &pixels[(static_cast<size_t>(y) * kImage + x) * 4];
      p[0] = static_cast<unsigned char>(x * 4);
      p[1] = static_cast<unsigned char>(y * 4);
      p[2] = static_cast<unsigned char>((x ^ y) * 4);
      p[3] = static_cast<unsigned char>(128 + ((x + y) & 127));
    }
  return bench::encodeRgbaPng(pixels, kImage, kImage);
}

// The skin image, loaded once from a temporary file.
CKTPSkinImage* LoadImage() {
  static const BOOL bStarted = KTPInitializeApplication(0);
  (void)bStarted;
  static CKTPSkinImage* pImage = [] {
    const std::vector<unsigned char> png = ImagePng();
    wchar_t folder[MAX_PATH], path[MAX_PATH];
    ::GetTempPathW(MAX_PATH, folder);
    ::GetTempFileNameW(folder, L"skb", 0, path);
    HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(file, png.data(), static_cast<DWORD>(png.size()), &written, nullptr);
    ::CloseHandle(file);
    auto* pLoaded = new CKTPSkinImage;
    pLoaded->LoadFromFile(path);
    ::DeleteFileW(path);
    return pLoaded;
  }();
  return pImage;
}

}  // namespace

KESTRO_BENCH_FIGURE(skin_nine_grid_vs_alpha_blend) {
  CKTPSkinImage* pImage = LoadImage();
  static CDC target, source;
  static HBITMAP hTarget = nullptr;
  if (!hTarget) {
    target.CreateCompatibleDC(nullptr);
    source.CreateCompatibleDC(nullptr);
    LPBYTE pBits = nullptr;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kDest, kDest, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    hTarget = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&pBits), nullptr, 0);
    ::SelectObject(target.m_hDC, hTarget);
    // The baseline blends its own copy: a bitmap is selected into one DC at
    // a time, and the image selects its own while it draws.
    ::SelectObject(source.m_hDC, CKTPImageManager::CopyAlphaBitmap(pImage->GetBitmap()));
    pImage->CreateSolidRectArray(1, TRUE, CRect(kMargin, kMargin, kMargin, kMargin));
  }
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  bench::Result result = bench::compare(
      static_cast<double>(kDest) * kDest * 4,
      [pImage] {
        pImage->DrawImage(&target, CRect(0, 0, kDest, kDest), CRect(0, 0, kImage, kImage),
                          CRect(kMargin, kMargin, kMargin, kMargin), static_cast<COLORREF>(-1), SIZINGTYPE_STRETCH,
                          FALSE);
        ::GdiFlush();
      },
      [&blend] {
        ::GdiAlphaBlend(target.m_hDC, 0, 0, kDest, kDest, source.m_hDC, 0, 0, kImage, kImage, blend);
        ::GdiFlush();
      },
      25);
  result.note = "64 x 64 alpha image, margins 8, into 256 x 256; goal <= 1.5";
  return result;
}

// Loading the product's skin (opening the program as a data file, reading and
// parsing the whole INI, refreshing the skin's metrics, colours, fonts and
// brushes, installing the API redirection) and unloading it again, against
// only opening the program as a data file and copying the same INI text out
// of its resources: what parsing the skin and applying it add to the reading.
KESTRO_BENCH_FIGURE(skin_load_vs_raw_resources) {
  static const BOOL bStarted = KTPInitializeApplication(0);
  (void)bStarted;
  const std::wstring setup = bench::setupBesideBench();
  CKTPSkinManager* pManager = KTPSkinManager();
  bench::Result result = bench::compare(
      1.0,
      [&] {
        pManager->LoadSkin(setup.c_str(), L"RudovaKESTRO.ini");
        pManager->LoadSkin(nullptr, nullptr);
      },
      [&] {
        HMODULE hModule = ::LoadLibraryExW(setup.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        if (!hModule) return;
        if (HRSRC hInfo = ::FindResourceW(hModule, L"RUDOVAKESTRO_INI", L"TEXTFILE")) {
          const DWORD cbText = ::SizeofResource(hModule, hInfo);
          if (HGLOBAL hText = ::LoadResource(hModule, hInfo)) {
            std::vector<wchar_t> text(cbText / sizeof(wchar_t));
            ::memcpy(text.data(), ::LockResource(hText), text.size() * sizeof(wchar_t));
          }
        }
        ::FreeLibrary(hModule);
      },
      15);
  result.note = "RudovaKESTRO from Setup.exe, loaded and unloaded; the baseline copies the INI text raw";
  return result;
}
