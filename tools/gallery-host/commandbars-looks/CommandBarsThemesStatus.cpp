// A status bar and a message bar in a theme page's frame. Neither bar is a
// window of the system's: each is a small object the frame's look paints
// through its status-bar and message-bar painters, shown here in a strip
// window of the frame that takes its place in the frame's layout as a bar
// does (WM_SIZEPARENT): the message bar inside the docked bars, above the
// page, the status bar along the frame's foot.
#include <functional>
#include <memory>

#include "platform/frame/FrameLayout.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/paint/KTPMessageBarPaintManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/statusbar/KTPMessageBar.h"
#include "toolkit/commandbars/statusbar/KTPStatusBar.h"
#include "tools/gallery-host/commandbars-format/CommandBarsFormatIds.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameIds.h"
#include "tools/gallery-host/commandbars/CommandBarsPageIds.h"
#include "tools/gallery-host/commandbars-looks/CommandBarsThemes.h"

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

namespace {

// The message bar's own ids; the frame's strips take ids of bars.
constexpr UINT kMessageStripId = AFX_IDW_CONTROLBAR_FIRST + 0x40;
constexpr UINT kEditAnyway = 0x7101;
constexpr UINT kSaveCopy = 0x7102;

std::shared_ptr<CKTPStatusBar> makeStatusBar(CommandBarsFrame& scene, CKTPPaintManager* pLook) {
  auto bar = std::make_shared<CKTPStatusBar>();
  bar->SetCommandBars(scene.owner());
  bar->SetPaintManager(pLook);
  bar->SetGripper(TRUE);
  // The disabled pane keeps its text, greyed.
  bar->SetDrawDisabledText(TRUE);
  const int dpi = scene.setup().dpi;
  auto scaled = [dpi](int n) { return ::MulDiv(n, dpi, 96); };
  // Text over what is left, an icon with its text, a disabled pane, the
  // view switches (Print layout checked) and the zoom.
  bar->AddPane(1)->SetText(L"Page 3 of 12    Words: 1,284");
  CKTPStatusBarPane* pSaved = bar->AddPane(2);
  pSaved->SetIconId(ID_CB_SAVE);
  pSaved->SetText(L"Saved");
  pSaved->SetWidth(scaled(74));
  CKTPStatusBarPane* pOverType = bar->AddPane(3);
  pOverType->SetText(L"OVR");
  pOverType->SetEnabled(FALSE);
  pOverType->SetTextAlignment(1);
  pOverType->SetWidth(scaled(36));
  CKTPStatusBarSwitchPane* pViews = bar->AddSwitchPane(4);
  pViews->AddSwitch(ID_CB_PRINT);
  pViews->AddSwitch(ID_CBF_LINK);
  pViews->AddSwitch(ID_CBF_ALIGN_LEFT);
  pViews->SetChecked(ID_CB_PRINT);
  CKTPStatusBarPane* pZoom = bar->AddPane(5);
  pZoom->SetText(L"100%");
  pZoom->SetTextAlignment(2);
  pZoom->SetWidth(scaled(44));
  return bar;
}

std::shared_ptr<CKTPMessageBar> makeMessageBar(CKTPPaintManager* pLook) {
  auto bar = std::make_shared<CKTPMessageBar>();
  bar->SetPaintManager(pLook);
  bar->SetMessage(L"Read-only: this document was opened from a shared folder. Save a copy to keep your changes.");
  bar->AddButton(kEditAnyway, L"Edit anyway");
  bar->AddButton(kSaveCopy, L"Save a copy");
  bar->AddCloseButton();
  return bar;
}

// The status bar's strip along the frame's foot, its window known to the
// bar; null when it cannot be made.
BarStrip* addStatusStrip(CommandBarsFrame& scene, const std::shared_ptr<CKTPStatusBar>& status) {
  auto* pStrip = new BarStrip(true, ::MulDiv(22, scene.setup().dpi, 96), [status](CDC* pDC, const CRect& rc) {
    status->SetClientRect(rc);
    status->RecalcLayout();
    status->Draw(pDC);
  });
  if (!pStrip->Create(&scene.frame(), AFX_IDW_STATUS_BAR)) {
    delete pStrip;
    return nullptr;
  }
  status->SetWindow(pStrip->m_hWnd);
  return pStrip;
}

}  // namespace

bool addFrameStatusBar(CommandBarsFrame& scene, COLORREF clrDarkPane, COLORREF clrDarkText) {
  if (scene.owner() == nullptr || !scene.frame().GetSafeHwnd()) return false;
  CKTPPaintManager* pLook = scene.owner()->GetPaintManager();
  if (pLook->GetStatusBarPaintManager() == nullptr) return false;
  std::shared_ptr<CKTPStatusBar> status = makeStatusBar(scene, pLook);
  // The first pane dark, as a program marks its mode there; the last light.
  CKTPStatusBarPane* pFirst = status->GetPane(0);
  pFirst->SetDarkBackground(TRUE);
  pFirst->SetBackgroundColor(clrDarkPane);
  pFirst->SetTextColor(clrDarkText);
  pFirst->SetStyle(pFirst->GetStyle() | KTP_SBPS_NOBORDERS);
  BarStrip* pStrip = addStatusStrip(scene, status);
  if (pStrip == nullptr) return false;
  pStrip->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  scene.refresh();
  return true;
}

bool addStatusAndMessageBars(CommandBarsFrame& scene) {
  if (scene.owner() == nullptr || !scene.frame().GetSafeHwnd()) return false;
  CKTPPaintManager* pLook = scene.owner()->GetPaintManager();
  CKTPMessageBarPaintManager* pMessagePainter = pLook->GetMessageBarPaintManager();
  if (pLook->GetStatusBarPaintManager() == nullptr || pMessagePainter == nullptr) return false;

  std::shared_ptr<CKTPStatusBar> status = makeStatusBar(scene, pLook);
  BarStrip* pStatusStrip = addStatusStrip(scene, status);
  if (pStatusStrip == nullptr) return false;
  std::shared_ptr<CKTPMessageBar> message = makeMessageBar(pLook);
  auto* pMessageStrip = new BarStrip(false, pMessagePainter->GetBarHeight(), [message](CDC* pDC, const CRect& rc) {
    message->SetClientRect(rc);
    message->RecalcLayout();
    message->Draw(pDC);
  });
  if (!pMessageStrip->Create(&scene.frame(), kMessageStripId)) {
    delete pMessageStrip;
    return false;
  }
  // The layout asks the frame's children in Z order: the status bar first,
  // so that it runs along the frame's foot under every docked bar, the
  // message bar last, inside the docked bars above the page.
  pStatusStrip->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  pMessageStrip->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  scene.refresh();
  return true;
}

}  // namespace galleryhost
