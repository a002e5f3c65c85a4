// The markup context's image cache: one of 100 image elements (each a root
// of its own) that show the same picture is released and the rest repainted at a size they were laid
// out at before (each element loads its picture for that size from the
// cache), against the same repaint of 100 elements with none released. Near
// 1 when the release leaves the other elements' pictures cached; a release
// that emptied the cache would decode 99 pictures again.
#include "bench/harness/bench.h"
#include "bench/harness/BenchToolkit.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/harness/bench_png.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/markup-elements/images/KTPMarkupImage.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"

namespace {

constexpr int kImages = 100;

// A 48 x 48 PNG file of the process, written once.
const std::wstring& PictureSource() {
  static std::wstring source;
  if (source.empty()) {
    std::vector<unsigned char> pixels(48 * 48 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7);
    const std::vector<unsigned char> png = bench::encodeRgbaPng(pixels, 48, 48);
    wchar_t szTemp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, szTemp);
    const std::wstring path = std::wstring(szTemp) + L"kestro_bench_picture_" + std::to_wstring(::GetCurrentProcessId()) + L".png";
    HANDLE hFile = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD nWritten = 0;
    ::WriteFile(hFile, png.data(), static_cast<DWORD>(png.size()), &nWritten, nullptr);
    ::CloseHandle(hFile);
    source = L"file://" + path;
  }
  return source;
}

// A context of its own (GDI) with image elements of one picture, each a
// root of its own (as the pictures of many labels of one host are), in ten
// rows of ten; laid out at two sizes, so that the cache holds a picture of
// each size for each element.
class CImageGrid {
 public:
  CImageGrid() : m_surface(CreateSurface()) {
    m_pContext = new CKTPMarkupContext();
    m_pContext->EnableGdiPlus(FALSE);
    for (int i = 0; i < kImages; ++i) {
      auto* pImage = static_cast<CKTPMarkupImage*>(m_pContext->CreateMarkupObject(CKTPMarkupImage::GetClassType()));
      pImage->SetValue(CKTPMarkupImage::m_pSourceProperty, CKTPMarkupString::CreateValue(PictureSource().c_str()));
      m_images.push_back(pImage);
    }
    Repaint(330);
    Repaint(320);
  }
  ~CImageGrid() {
    for (CKTPMarkupImage* pImage : m_images) pImage->Release();
    m_pContext->Cleanup();
    m_pContext->Release();
    ::SelectObject(m_surface.hDC, m_surface.hOld);
    ::DeleteObject(m_surface.hBitmap);
    ::DeleteDC(m_surface.hDC);
  }
  CImageGrid(const CImageGrid&) = delete;
  CImageGrid& operator=(const CImageGrid&) = delete;

  // Each element in a cell of a tenth of the size.
  void Repaint(int cx) {
    CKTPMarkupDrawingContext dc(m_pContext, m_surface.hDC);
    const int nCell = cx / 10;
    for (size_t i = 0; i < m_images.size(); ++i) {
      const int x = static_cast<int>(i % 10) * nCell;
      const int y = static_cast<int>(i / 10) * nCell;
      m_images[i]->Measure(&dc, nCell, nCell);
      m_images[i]->Arrange(RECT{x, y, x + nCell, y + nCell});
      m_images[i]->Render(&dc);
    }
  }
  void ReleaseFirst() {
    m_images.front()->Release();
    m_images.erase(m_images.begin());
  }
  int Cached() const { return m_pContext->GetCachedImageCount(); }

 private:
  struct Surface {
    HDC hDC;
    HBITMAP hBitmap;
    HGDIOBJ hOld;
  };
  static Surface CreateSurface() {
    Surface s = {};
    s.hDC = ::CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 400, -400, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pBits = nullptr;
    s.hBitmap = ::CreateDIBSection(s.hDC, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    s.hOld = ::SelectObject(s.hDC, s.hBitmap);
    return s;
  }

  Surface m_surface;
  CKTPMarkupContext* m_pContext = nullptr;
  std::vector<CKTPMarkupImage*> m_images;
};

}  // namespace

KESTRO_BENCH_FIGURE(markup_image_release_repaint) {
  bench::StartToolkit();
  std::unique_ptr<CImageGrid> pReleased;
  std::unique_ptr<CImageGrid> pKept;
  bench::Result result = bench::compare(
      kImages,
      [&] {
        pReleased->ReleaseFirst();
        pReleased->Repaint(330);
      },
      [&] { pKept->Repaint(330); }, 15,
      [&] {
        pReleased.reset();
        pKept.reset();
        pReleased.reset(new CImageGrid());
        pKept.reset(new CImageGrid());
      });
  pReleased.reset();
  pKept.reset();
  ::DeleteFileW(PictureSource().substr(7).c_str());
  result.note = "one of 100 image elements released, then a repaint at a size seen before, against the repaint alone";
  return result;
}

