// Drawing tool bars and menus through the paint manager, each against the
// plainest way to put the same pixels or measures on screen, in the same run:
//
// - a 40-button tool bar with icons and captions painted in the default
//   look, against the system's tool-bar control painting the same 40
//   buttons (icons and captions, flat, list style) into a memory DC
//   (goal <= 1.5);
// - the row layout of that bar with real measuring, against measuring its
//   40 captions with GetTextExtentPoint32W alone (goal <= 2);
// - a 30-row menu drawn, against drawing its captions and shortcuts with
//   DrawTextW alone (goal <= 2.5).
#include "bench/harness/BenchPicture.h"
#include "bench/harness/bench.h"
#include "bench/harness/BenchToolBarParts.h"

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIconHandle.h"

namespace {

constexpr int kButtons = 40;
constexpr int kRows = 30;
// Button or row i carries the id kFirstId + i. The tool bar stores its icons under the same
// numbers, so button 3, its icon and the system control's command are all 2003.
constexpr int kFirstId = 2000;

// The toolkit started and the default look current, held as a program's
// bars hold it.
void StartPaintBench() {
  // A function-local static runs this once however many figures call it. The && skips the theme
  // and the reference when initialisation fails, and the comma expression sets the theme before
  // taking the reference.
  static const BOOL bStarted = KTPInitializeApplication(0) && (CKTPPaintManager::SetTheme(0), KTPPaintManagerAddRef(), TRUE);
  (void)bStarted;
}

using benchparts::Caption;
using benchparts::IconBitmap;

// A tool bar without a window: 40 buttons with icon and caption, laid out
// in one row.
struct BenchToolBar {
  BenchToolBar() : pBar(new CKTPCommandBar()) {
    pBar->SetType(ktpBarTypeNormal);
    pBar->m_barPosition = ktpBarTop;
    CKTPImageManager* pImages = new CKTPImageManager();
    for (int i = 0; i < kButtons; ++i) {
      CKTPImageManagerIconHandle handle;
      handle.SetBitmap(IconBitmap(i), FALSE);
      pImages->SetIcon(handle, kFirstId + i, 16, 16);
    }
    // The bar gets the image manager before the constructor gives up its own reference, so the
    // icons stay alive for as long as the bar holds them.
    pBar->SetImageManager(pImages);
    pImages->InternalRelease();
    for (int i = 0; i < kButtons; ++i) {
      CKTPControl* pControl = pBar->GetControls()->Add(ktpControlButton, kFirstId + i);
      pControl->SetCaption(Caption(i).c_str());
      pControl->SetStyle(ktpButtonIconAndCaption);
    }
  }
  ~BenchToolBar() { pBar->InternalRelease(); }
  // In the bar's font, as the bar lays itself out and draws.
  CSize Layout(CDC* pDC) {
    DWORD dwMode = LM_HORZ | LM_HORZDOCK | LM_COMMIT;
    // LayoutRows measures captions through the device context, so the bar's font has to be
    // selected first; the previous font is put back afterwards.
    const HGDIOBJ hOld = ::SelectObject(pDC->m_hDC, pBar->GetPaintManager()->GetBarFont(pBar)->GetSafeHandle());
    // A width of 32000 leaves 800 pixels for each of the 40 buttons, which keeps them in one row.
    // LM_COMMIT makes the controls keep their places, which DrawControl relies on later because it
    // is passed no rectangle.
    const CSize sz = pBar->GetControls()->LayoutRows(pDC, 32000, dwMode, CRect(2, 2, 2, 2));
    ::SelectObject(pDC->m_hDC, hOld);
    return sz;
  }
  // Owned through the reference taken at construction and released in the destructor, so a copy of
  // this struct would release the bar twice.
  CKTPCommandBar* pBar;
};

// The system's tool-bar control with the same buttons, in a hidden window.
struct SystemToolBar {
  SystemToolBar() {
    // The tool-bar window class must be registered before the window below can be created.
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&init);
    // The host is created without WS_VISIBLE, so its child never reaches the screen although it
    // has that style; it paints only when asked through WM_PRINTCLIENT.
    hHost = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 4000, 100, nullptr, nullptr,
                              ::GetModuleHandleW(nullptr), nullptr);
    // CCS_NORESIZE keeps the control at the 4000 x 40 given here, the size of the picture it is
    // painted into. TBSTYLE_LIST puts captions beside the icons.
    hToolBar = ::CreateWindowExW(0, TOOLBARCLASSNAMEW, L"",
                                 WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | CCS_NODIVIDER | CCS_NORESIZE,
                                 0, 0, 4000, 40, hHost, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(hToolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // The control does not take ownership of this list, so the destructor frees it.
    hImages = ::ImageList_Create(16, 16, ILC_COLOR32, kButtons, 0);
    for (int i = 0; i < kButtons; ++i) {
      // ImageList_Add copies the pixels, so each bitmap can be deleted straight away.
      HBITMAP hBitmap = IconBitmap(i);
      ::ImageList_Add(hImages, hBitmap, nullptr);
      ::DeleteObject(hBitmap);
    }
    ::SendMessageW(hToolBar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(hImages));
    ::SendMessageW(hToolBar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_MIXEDBUTTONS);
    // All captions are stored before any pointer is taken, because a growing vector could move the
    // strings. They must live until TB_ADDBUTTONSW has been sent.
    std::vector<std::wstring> captions;
    for (int i = 0; i < kButtons; ++i) captions.push_back(Caption(i));
    std::vector<TBBUTTON> buttons(kButtons);
    for (int i = 0; i < kButtons; ++i) {
      // Images were added in the same order, so image i belongs to button i.
      buttons[i].iBitmap = i;
      buttons[i].idCommand = kFirstId + i;
      buttons[i].fsState = TBSTATE_ENABLED;
      // With TBSTYLE_EX_MIXEDBUTTONS a list-style bar shows text only on buttons marked
      // BTNS_SHOWTEXT. Without it the control would paint icons alone and have less to do.
      buttons[i].fsStyle = BTNS_AUTOSIZE | BTNS_SHOWTEXT;
      buttons[i].iString = reinterpret_cast<INT_PTR>(captions[i].c_str());
    }
    ::SendMessageW(hToolBar, TB_ADDBUTTONSW, kButtons, reinterpret_cast<LPARAM>(buttons.data()));
    ::SendMessageW(hToolBar, TB_AUTOSIZE, 0, 0);
  }
  ~SystemToolBar() {
    // Destroying the host destroys the tool bar with it, and the image list goes only after the
    // control that uses it.
    if (hHost) ::DestroyWindow(hHost);
    if (hImages) ::ImageList_Destroy(hImages);
  }
  HWND hHost = nullptr;
  HWND hToolBar = nullptr;
  HIMAGELIST hImages = nullptr;
};

}  // namespace

KESTRO_BENCH_FIGURE(commandbars_toolbar_paint_vs_system_toolbar) {
  StartPaintBench();
  BenchToolBar toolBar;
  SystemToolBar system;
  Picture picture(4000, 40);
  // Done once outside the timing. It must come before any drawing, as it places the controls and
  // gives the size of the face to fill.
  const CSize sz = toolBar.Layout(&picture.dc);
  CKTPPaintManager* pPaintManager = toolBar.pBar->GetPaintManager();
  CKTPControls* pControls = toolBar.pBar->GetControls();
  // GDI batches drawing calls, so both sides end with GdiFlush to keep their own work inside their
  // own time.
  bench::Result result = bench::compare(
      kButtons,
      [&] {
        // As the bar draws itself: its face, then its controls in its font.
        const HGDIOBJ hOld = ::SelectObject(picture.dc.m_hDC, pPaintManager->GetBarFont(toolBar.pBar)->GetSafeHandle());
        picture.dc.FillSolidRect(0, 0, sz.cx, sz.cy, pPaintManager->GetIndexedColor(COLOR_3DFACE));
        // TRUE draws the control; the menu figure passes FALSE to get its size only.
        for (int i = 0; i < pControls->GetCount(); ++i) pPaintManager->DrawControl(&picture.dc, pControls->GetAt(i), TRUE);
        ::SelectObject(picture.dc.m_hDC, hOld);
        ::GdiFlush();
      },
      [&] {
        ::SendMessageW(system.hToolBar, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(picture.dc.m_hDC),
                       PRF_CLIENT | PRF_ERASEBKGND);
        ::GdiFlush();
      },
      15);
  result.note = "40 buttons with icon and caption in the default look / the system tool bar's, goal <= 1.5";
  return result;
}

KESTRO_BENCH_FIGURE(commandbars_toolbar_layout_vs_text_extents) {
  StartPaintBench();
  BenchToolBar toolBar;
  // Nothing is drawn here; the device context serves only for measuring, so a tiny picture is
  // enough.
  Picture picture(16, 16);
  std::vector<std::wstring> captions;
  for (int i = 0; i < kButtons; ++i) captions.push_back(Caption(i));
  CFont* pFont = toolBar.pBar->GetPaintManager()->GetRegularFont();
  bench::Result result = bench::compare(
      kButtons,
      [&] {
        const CSize sz = toolBar.Layout(&picture.dc);
        bench::keep(&sz);
      },
      [&] {
        const HGDIOBJ hOld = ::SelectObject(picture.dc.m_hDC, pFont->GetSafeHandle());
        LONG nSum = 0;
        for (const std::wstring& caption : captions) {
          SIZE size{};
          ::GetTextExtentPoint32W(picture.dc.m_hDC, caption.c_str(), static_cast<int>(caption.size()), &size);
          nSum += size.cx;
        }
        ::SelectObject(picture.dc.m_hDC, hOld);
        // Handing over the sum keeps the compiler from dropping the measurements as unused.
        bench::keep(&nSum);
      },
      15);
  result.note = "row layout of the 40-button bar / its 40 captions measured with GetTextExtentPoint32W, goal <= 2";
  return result;
}

KESTRO_BENCH_FIGURE(commandbars_menu_draw_vs_drawtext) {
  StartPaintBench();
  CKTPPopupBar* pMenu = new CKTPPopupBar();
  pMenu->SetType(ktpBarTypePopup);
  pMenu->m_barPosition = ktpBarPopup;
  std::vector<std::wstring> captions, shortcuts;
  for (int i = 0; i < kRows; ++i) {
    captions.push_back(L"Command &" + std::to_wstring(i));
    shortcuts.push_back(L"Ctrl+Shift+" + std::to_wstring(i % 10));
    // The tab parts caption from shortcut within one control text. Row 12 becomes "Command &12", a
    // tab and "Ctrl+Shift+2", while the DrawTextW side draws the two pieces separately.
    const std::wstring text = captions.back() + L"\t" + shortcuts.back();
    pMenu->GetControls()->Add(ktpControlButton, kFirstId + i)->SetCaption(text.c_str());
  }
  CKTPPaintManager* pPaintManager = pMenu->GetPaintManager();
  Picture picture(400, 40 * kRows);
  CKTPControls* pControls = pMenu->GetControls();
  int y = 0;
  int nWidth = 0;
  // The first pass finds the widest row, as all rows share one width. std::max needs the explicit
  // int because cx is a LONG.
  for (int i = 0; i < kRows; ++i) nWidth = std::max<int>(nWidth, pPaintManager->DrawControl(&picture.dc, pControls->GetAt(i), FALSE).cx);
  for (int i = 0; i < kRows; ++i) {
    CKTPControl* pControl = pControls->GetAt(i);
    const int cy = pPaintManager->DrawControl(&picture.dc, pControl, FALSE).cy;
    // Rows are stacked without gaps: with heights of 22, row 0 spans 0 to 22 and row 1 spans 22 to
    // 44. Both timed sides read these rectangles.
    pControl->SetRect(CRect(0, y, nWidth, y + cy));
    y += cy;
  }
  const int nStrip = pPaintManager->GetPopupIconStripWidth(pMenu);
  CFont* pFont = pPaintManager->GetRegularFont();
  bench::Result result = bench::compare(
      kRows,
      [&] {
        const HGDIOBJ hOld = ::SelectObject(picture.dc.m_hDC, pPaintManager->GetBarFont(pMenu)->GetSafeHandle());
        for (int i = 0; i < kRows; ++i) pPaintManager->DrawControl(&picture.dc, pControls->GetAt(i), TRUE);
        ::SelectObject(picture.dc.m_hDC, hOld);
        ::GdiFlush();
      },
      [&] {
        const HGDIOBJ hOld = ::SelectObject(picture.dc.m_hDC, pFont->GetSafeHandle());
        ::SetBkMode(picture.dc.m_hDC, TRANSPARENT);
        for (int i = 0; i < kRows; ++i) {
          // A copy, so the shifts below leave the control's own rectangle unchanged for the next
          // run.
          RECT rc = pControls->GetAt(i)->GetRect();
          rc.left += nStrip;
          ::DrawTextW(picture.dc.m_hDC, captions[i].c_str(), -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
          // Narrowed only after the caption is drawn, so just the shortcut ends 19 pixels short of
          // the row's right edge.
          rc.right -= 19;
          ::DrawTextW(picture.dc.m_hDC, shortcuts[i].c_str(), -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        }
        ::SelectObject(picture.dc.m_hDC, hOld);
        ::GdiFlush();
      },
      15);
  // Released only after the comparison, since both timed sides use controls that belong to the
  // menu.
  pMenu->InternalRelease();
  result.note = "30 menu rows drawn in the default look / their captions and shortcuts with DrawTextW, goal <= 2.5";
  return result;
}
