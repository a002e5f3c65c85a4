// The button looks' marks and faces against the plainest system drawing of
// the same size: the ultra-flat radio mark (ring and dot, 144 DPI) against
// DrawFrameControl's radio mark, and the resource face (a 5-state
// "PUSHBUTTON" image stretched by nine-grid over the button, drawn again at
// the same size as a button repaints) against one BitBlt. Both sides draw into a 32-bit bitmap, so the display server's time
// stays out of the figure. The face's theme is a copy of this program with
// the image written into it as a resource.
#include "bench/harness/bench.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/harness/bench_png.h"
#include "tests/testkit/ResourceModule.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/tabs/buttons/KTPButton.h"
#include "toolkit/tabs/buttons/KTPButtonThemeUltraFlat.h"

namespace {

constexpr int kDraws = 2000;
constexpr int kCell = 24;

class Canvas {
 public:
  Canvas(int cx, int cy) {
    m_hDC = ::CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pBits = nullptr;
    m_hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    m_hOld = ::SelectObject(m_hDC, m_hBitmap);
    RECT rc{0, 0, cx, cy};
    ::FillRect(m_hDC, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  }
  ~Canvas() {
    ::SelectObject(m_hDC, m_hOld);
    ::DeleteObject(m_hBitmap);
    ::DeleteDC(m_hDC);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  HDC DC() const { return m_hDC; }

 private:
  HDC m_hDC = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOld = nullptr;
};

// A copy of this program with one theme INI and a "PUSHBUTTON" image of five
// 24 x 24 states, loaded as data and deleted with the object.
class FaceTheme {
 public:
  explicit FaceTheme(bool bPng) {
    const int cx = 24, cy = kCell * 5;
    std::vector<unsigned char> rgba(static_cast<size_t>(cx) * cy * 4);
    for (int y = 0; y < cy; ++y)
      for (int x = 0; x < cx; ++x) {
        unsigned char* p = &rgba[(static_cast<size_t>(y) * cx + x) * 4];
        const bool bEdge = x < 2 || y % kCell < 2 || x >= cx - 2 || y % kCell >= kCell - 2;
        // Rounded corners: clear (magenta in the bitmap) outside, half
        // covered on the curve.
        const int dx = std::min(x, cx - 1 - x), dy = std::min(y % kCell, kCell - 1 - y % kCell);
        const int nCorner = dx + dy;
        p[0] = static_cast<unsigned char>(bEdge ? 60 : 200 - y);
        p[1] = static_cast<unsigned char>(bEdge ? 60 : 210 - y / 2);
        p[2] = static_cast<unsigned char>(bEdge ? 90 : 230);
        p[3] = static_cast<unsigned char>(nCorner < 2 ? 0 : nCorner == 2 ? 128 : 255);
        if (!bPng && nCorner < 2) p[0] = 255, p[1] = 0, p[2] = 255;
      }
    std::vector<unsigned char> image;
    if (bPng) {
      image = bench::encodeRgbaPng(rgba, cx, cy);
    } else {
      // A 24-bit bottom-up bitmap, as a bitmap resource holds it (no file header).
      BITMAPINFOHEADER bih{sizeof bih, cx, cy, 1, 24, BI_RGB};
      image.assign(reinterpret_cast<unsigned char*>(&bih), reinterpret_cast<unsigned char*>(&bih) + sizeof bih);
      for (int y = cy - 1; y >= 0; --y) {
        for (int x = 0; x < cx; ++x) {
          const unsigned char* p = &rgba[(static_cast<size_t>(y) * cx + x) * 4];
          image.insert(image.end(), {p[2], p[1], p[0]});
        }
        image.resize(image.size() + (4 - cx * 3 % 4) % 4);
      }
    }
    static const char kIni[] = "[Global]\r\nPremultiplyImages=0\r\n";
    m_module = std::make_unique<testkit::ResourceModule>(
        std::vector<testkit::ResourceEntry>{
            {L"TEXTFILE", L"BUTTONS_INI", std::string(kIni, sizeof kIni - 1)},
            {bPng ? L"PNG" : RT_BITMAP, L"PUSHBUTTON", std::string(image.begin(), image.end())}},
        L"bfc");
  }
  HMODULE Get() const { return m_module->get(); }

 private:
  std::unique_ptr<testkit::ResourceModule> m_module;
};

}  // namespace

KESTRO_BENCH_FIGURE(tab_button_radio_mark) {
  // 13 px at 96 DPI is 20 px at 144 DPI; the dot spans (6, 6) to (14, 14).
  const int cx = 20;
  Canvas mark(cx, cx), system(cx, cx);
  CDC* pDC = CDC::FromHandle(mark.DC());
  RECT rc{0, 0, cx, cx};
  bench::Result result = bench::compare(
      kDraws,
      [&] {
        for (int i = 0; i < kDraws; ++i) {
          CKTPButtonThemeUltraFlat::DrawSmoothCircle(pDC, 0, 0, cx, cx, RGB(128, 128, 128), RGB(255, 255, 255));
          CKTPButtonThemeUltraFlat::DrawSmoothCircle(pDC, 6, 6, 14, 14, RGB(0, 0, 0), RGB(0, 0, 0));
        }
        ::GdiFlush();
      },
      [&] {
        for (int i = 0; i < kDraws; ++i)
          ::DrawFrameControl(system.DC(), &rc, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
        ::GdiFlush();
      });
  result.note = "a checked ultra-flat radio mark, 20 x 20 px, against DrawFrameControl's of the same size";
  return result;
}

// The face as the resource theme draws it for a push button: the state's
// part of "PUSHBUTTON", nine-grid margins of 4, magenta as the key colour
// (which a PNG with alpha does not use). With bWholeBackground the figure is
// the theme's whole background call instead, the button's state queries
// included.
bench::Result FaceFigure(bool bPng, bool bWholeBackground) {
  static const BOOL bStarted = KTPInitializeApplication(0);
  (void)bStarted;
  const int cx = 100, cy = 30;
  FaceTheme theme(bPng);
  bench::Result result;
  if (!theme.Get() || !KTPResourceImages()->SetHandle(theme.Get(), L"buttons.ini")) {
    result.note = "no theme module could be written";
    return result;
  }
  CKTPButton button;
  button.CreateEx(0, L"BUTTON", L"", WS_POPUP | BS_PUSHBUTTON, 0, 0, cx, cy, nullptr, nullptr);
  button.SetTheme(7);
  CKTPResourceImage* pImage = KTPResourceImages()->LoadFile(L"PUSHBUTTON");
  Canvas face(cx, cy), source(cx, cy), copy(cx, cy);
  CDC* pDC = CDC::FromHandle(face.DC());
  const CRect rcFace(0, 0, cx, cy);
  if (!pImage) {
    result.note = "the theme's image did not load";
  } else {
    result = bench::compare(
        kDraws,
        [&] {
          if (bWholeBackground) {
            for (int i = 0; i < kDraws; ++i) button.GetTheme()->DrawButtonBackground(pDC, &button);
          } else {
            for (int i = 0; i < kDraws; ++i)
              pImage->DrawImage(pDC, rcFace, pImage->GetSource(0, 5), CRect(4, 4, 4, 4), RGB(255, 0, 255));
          }
          ::GdiFlush();
        },
        [&] {
          for (int i = 0; i < kDraws; ++i) ::BitBlt(copy.DC(), 0, 0, cx, cy, source.DC(), 0, 0, SRCCOPY);
          ::GdiFlush();
        });
    std::string note = bWholeBackground ? "the resource theme's whole push-button background" : "the resource face";
    note += bPng ? " from a PNG with alpha (clear corners, a soft ring)" : " from a bitmap keyed on magenta corners";
    note += ", 100 x 30 px from a 24 x 24 state, against one BitBlt";
    result.note = note;
  }
  button.DestroyWindow();
  KTPResourceImages()->SetHandle(nullptr, nullptr);
  return result;
}

KESTRO_BENCH_FIGURE(tab_button_resource_face) { return FaceFigure(false, false); }
KESTRO_BENCH_FIGURE(tab_button_resource_face_alpha) { return FaceFigure(true, false); }
KESTRO_BENCH_FIGURE(tab_button_resource_background) { return FaceFigure(false, true); }
