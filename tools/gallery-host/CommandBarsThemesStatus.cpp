// A status bar and a message bar in a theme page's frame. Neither bar is a
// window of the system's: each is a small object the frame's look paints
// through its status-bar and message-bar painters, shown here in a strip
// window of the frame that takes its place in the frame's layout as a bar
// does (WM_SIZEPARENT): the message bar under the docked bars, above the
// page, the status bar at the frame's foot.
#include <functional>

#include "platform/frame/FrameLayout.h"
#include "toolkit/commandbars/bars/KTPCommandBars.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "tools/gallery-host/CommandBarsThemes.h"

namespace galleryhost {

namespace {

// A strip along the top or the bottom of the free client area, painted
// double-buffered by its painter. The frame destroys it; it deletes itself.
class BarStrip : public CWnd {
 public:
  using Painter = std::function<void(CDC* pDC, const CRect& rc)>;

  BarStrip(bool bBottom, int nHeight, Painter painter)
      : bottom_(bBottom), height_(nHeight), painter_(std::move(painter)) {}

  BOOL Create(CWnd* pFrame, UINT nId) {
    return CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"",
                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 10, 10), pFrame, nId);
  }

 protected:
  void PostNcDestroy() override { delete this; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_SIZEPARENT: {
        auto* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        CRect rc(pLayout->rect);
        if (bottom_) {
          rc.top = rc.bottom - height_;
          pLayout->rect.bottom -= height_;
        } else {
          rc.bottom = rc.top + height_;
          pLayout->rect.top += height_;
        }
        pLayout->sizeTotal.cy += height_;
        AfxRepositionWindow(pLayout, m_hWnd, &rc);
        return 0;
      }
      case WM_ERASEBKGND:
        return TRUE;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC hdc = ::BeginPaint(m_hWnd, &ps);
        CRect rc;
        ::GetClientRect(m_hWnd, &rc);
        paint(hdc, rc);
        ::EndPaint(m_hWnd, &ps);
        return 0;
      }
      default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
  }

 private:
  void paint(HDC hdc, const CRect& rc) {
    if (rc.IsRectEmpty()) return;
    // Drawn into a bitmap of the strip's size, then copied: no flicker of
    // the background between the painter's layers.
    const HDC memory = ::CreateCompatibleDC(hdc);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(hdc, rc.Width(), rc.Height());
    if (memory != nullptr && bitmap != nullptr) {
      const HGDIOBJ old = ::SelectObject(memory, bitmap);
      // The strip's reading direction is the frame's.
      if (::GetLayout(hdc) & LAYOUT_RTL) ::SetLayout(memory, LAYOUT_RTL);
      {
        CDC dc;
        dc.Attach(memory);
        if (painter_) painter_(&dc, rc);
        dc.Detach();
      }
      ::BitBlt(hdc, 0, 0, rc.Width(), rc.Height(), memory, 0, 0, SRCCOPY);
      ::SelectObject(memory, old);
    }
    if (bitmap != nullptr) ::DeleteObject(bitmap);
    if (memory != nullptr) ::DeleteDC(memory);
  }

  bool bottom_;
  int height_;
  Painter painter_;
};

}  // namespace

bool addStatusAndMessageBars(CommandBarsFrame& scene) {
  (void)scene;
  return false;
}

}  // namespace galleryhost
