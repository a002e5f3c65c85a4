// The looks of toolkit/themes against the default look, in the same run:
//
// - a 40-button tool bar (icon and caption each) painted by the bar in each
//   theme, against the same bar painted in the Office 2000 look (goal <= 2);
// - a 30-row menu painted in each theme against the same menu in the
//   Office 2000 look (goal <= 2);
// - the Office 2003 dock gradient filling the top dock bar of a frame 1920
//   pixels wide, against one FillRect of the same area (goal <= 3).
#include "bench/harness/BenchPicture.h"
#include "bench/harness/bench.h"
#include "bench/harness/BenchToolBarParts.h"

#include <windows.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/frame/FrameWnd.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/docking/KTPDockBar.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIconHandle.h"

namespace {

constexpr int kButtons = 40;
constexpr int kRows = 30;
constexpr int kFirstId = 2000;
constexpr int kFrameWidth = 1920;

// The toolkit started with the default look current, as a program holds it.
void StartThemesBench() {
  static const BOOL bStarted =
      KTPInitializeApplication(0) && (CKTPPaintManager::SetTheme(0), KTPPaintManagerAddRef(), TRUE);
  (void)bStarted;
}

// A look of its own, not the current one, with its metrics made.
class Look {
 public:
  explicit Look(int nTheme) : m_p(CKTPPaintManager::CreateTheme(nTheme)) { m_p->RefreshMetrics(); }
  ~Look() { m_p->InternalRelease(); }
  Look(const Look&) = delete;
  Look& operator=(const Look&) = delete;
  CKTPPaintManager* Get() const { return m_p; }

 private:
  CKTPPaintManager* m_p;
};

using benchparts::Caption;
using benchparts::IconBitmap;

// A tool bar without a window in one look: 40 buttons with icon and
// caption laid out in one row, the third of every eight hot, the fifth checked.
struct ThemedToolBar {
  explicit ThemedToolBar(CKTPPaintManager* pLook) : pBar(new CKTPCommandBar()) {
    pBar->SetType(ktpBarTypeNormal);
    pBar->m_barPosition = ktpBarTop;
    pBar->SetPaintManager(pLook);
    CKTPImageManager* pImages = new CKTPImageManager();
    for (int i = 0; i < kButtons; ++i) {
      CKTPImageManagerIconHandle handle;
      handle.SetBitmap(IconBitmap(i), FALSE);
      pImages->SetIcon(handle, kFirstId + i, 16, 16);
    }
    pBar->SetImageManager(pImages);
    pImages->InternalRelease();
    for (int i = 0; i < kButtons; ++i) {
      CKTPControl* pControl = pBar->GetControls()->Add(ktpControlButton, kFirstId + i);
      pControl->SetCaption(Caption(i).c_str());
      pControl->SetStyle(ktpButtonIconAndCaption);
      if (i % 8 == 2) pControl->m_bSelected = 1;
      if (i % 8 == 4) pControl->SetChecked(TRUE);
    }
    Picture picture(16, 16);
    const HGDIOBJ hOld = ::SelectObject(picture.dc.m_hDC, pLook->GetBarFont(pBar)->GetSafeHandle());
    DWORD dwMode = LM_HORZ | LM_HORZDOCK | LM_COMMIT;
    sz = pBar->GetControls()->LayoutRows(&picture.dc, 32000, dwMode, CRect(2, 2, 2, 2));
    ::SelectObject(picture.dc.m_hDC, hOld);
  }
  ~ThemedToolBar() { pBar->InternalRelease(); }
  ThemedToolBar(const ThemedToolBar&) = delete;
  ThemedToolBar& operator=(const ThemedToolBar&) = delete;
  void Paint(CDC* pDC) {
    pBar->DrawCommandBar(pDC, CRect(0, 0, sz.cx, sz.cy));
    ::GdiFlush();
  }
  CKTPCommandBar* pBar;
  CSize sz;
};

// A 30-row menu without a window in one look: captions with shortcuts,
// every rows measured by the look and stacked, the fourth row selected.
struct ThemedMenu {
  explicit ThemedMenu(CKTPPaintManager* pLook) : pMenu(new CKTPPopupBar()) {
    pMenu->SetType(ktpBarTypePopup);
    pMenu->m_barPosition = ktpBarPopup;
    pMenu->SetPaintManager(pLook);
    for (int i = 0; i < kRows; ++i) {
      const std::wstring text =
          L"Command &" + std::to_wstring(i) + L"\tCtrl+Shift+" + std::to_wstring(i % 10);
      pMenu->GetControls()->Add(ktpControlButton, kFirstId + i)->SetCaption(text.c_str());
    }
    Picture picture(16, 16);
    CKTPControls* pControls = pMenu->GetControls();
    int nWidth = 0;
    for (int i = 0; i < kRows; ++i)
      nWidth = std::max<int>(nWidth, pLook->DrawControl(&picture.dc, pControls->GetAt(i), FALSE).cx);
    int y = 2;
    for (int i = 0; i < kRows; ++i) {
      CKTPControl* pControl = pControls->GetAt(i);
      const int cy = pLook->DrawControl(&picture.dc, pControl, FALSE).cy;
      pControl->SetRect(CRect(2, y, 2 + nWidth, y + cy));
      y += cy;
    }
    pControls->GetAt(3)->m_bSelected = 1;
    sz = CSize(nWidth + 4, y + 2);
  }
  ~ThemedMenu() { pMenu->InternalRelease(); }
  ThemedMenu(const ThemedMenu&) = delete;
  ThemedMenu& operator=(const ThemedMenu&) = delete;
  void Paint(CDC* pDC) {
    pMenu->DrawCommandBar(pDC, CRect(0, 0, sz.cx, sz.cy));
    ::GdiFlush();
  }
  CKTPPopupBar* pMenu;
  CSize sz;
};

const struct {
  int nTheme;
  const char* name;
} kThemes[] = {
    {1, "officexp"}, {2, "office2003"}, {3, "nativexp"}, {4, "vs2005"}, {7, "vs2008"}, {9, "vs2010"},
    {11, "office2007system"}, {12, "office2013"}, {13, "vs2012light"}, {15, "vs2012dark"}, {16, "vs2015"},
    {17, "windows10"}, {18, "vs2017"}, {19, "vs2019"}, {20, "vs2022"}, {21, "windows11"},
};

bench::Result ToolBarFigure(int nTheme, const char* name) {
  StartThemesBench();
  Look look(nTheme), base(0);
  ThemedToolBar bar(look.Get()), baseBar(base.Get());
  Picture picture(std::max(bar.sz.cx, baseBar.sz.cx), std::max(bar.sz.cy, baseBar.sz.cy));
  bench::Result result = bench::compare(
      kButtons, [&] { bar.Paint(&picture.dc); }, [&] { baseBar.Paint(&picture.dc); }, 15);
  result.note = std::string("40-button tool bar painted in ") + name + " / in the Office 2000 look, goal <= 2";
  return result;
}

bench::Result MenuFigure(int nTheme, const char* name) {
  StartThemesBench();
  Look look(nTheme), base(0);
  ThemedMenu menu(look.Get()), baseMenu(base.Get());
  Picture picture(std::max(menu.sz.cx, baseMenu.sz.cx), std::max(menu.sz.cy, baseMenu.sz.cy));
  bench::Result result = bench::compare(
      kRows, [&] { menu.Paint(&picture.dc); }, [&] { baseMenu.Paint(&picture.dc); }, 15);
  result.note = std::string("30-row menu painted in ") + name + " / in the Office 2000 look, goal <= 2";
  return result;
}

// One figure of each kind per theme, registered under the theme's name.
const int kRegistered = [] {
  for (const auto& theme : kThemes) {
    const int nTheme = theme.nTheme;
    const char* name = theme.name;
    bench::registerFigure((std::string("commandbars_theme_toolbar_paint_") + name + "_vs_office2000").c_str(),
                          [nTheme, name] { return ToolBarFigure(nTheme, name); });
    bench::registerFigure((std::string("commandbars_theme_menu_paint_") + name + "_vs_office2000").c_str(),
                          [nTheme, name] { return MenuFigure(nTheme, name); });
  }
  return 0;
}();

}  // namespace

// The visual-style look's tool bar against what the system's style library
// itself takes for the same picture: the rebar background under the bar,
// each button's tool-bar part in its state and its caption, drawn straight
// through DrawThemeBackground and DrawThemeText. The ratio is the look's own
// cost over the style library's, which sets the pace of theme 3.
KESTRO_BENCH_FIGURE(commandbars_theme_toolbar_paint_nativexp_vs_style_parts) {
  StartThemesBench();
  Look look(3);
  ThemedToolBar bar(look.Get());
  Picture picture(bar.sz.cx, bar.sz.cy);
  HTHEME hRebar = ::OpenThemeData(nullptr, L"REBAR");
  HTHEME hToolBar = ::OpenThemeData(nullptr, L"TOOLBAR");
  CKTPControls* pControls = bar.pBar->GetControls();
  std::vector<std::wstring> captions;
  for (int i = 0; i < kButtons; ++i) captions.push_back(Caption(i));
  const CRect rcBar(0, 0, bar.sz.cx, bar.sz.cy);
  bench::Result result = bench::compare(
      kButtons, [&] { bar.Paint(&picture.dc); },
      [&] {
        ::DrawThemeBackground(hRebar, picture.dc.m_hDC, 0, 0, &rcBar, nullptr);
        const HGDIOBJ hOld = ::SelectObject(picture.dc.m_hDC, look.Get()->GetBarFont(bar.pBar)->GetSafeHandle());
        for (int i = 0; i < kButtons; ++i) {
          CKTPControl* pControl = pControls->GetAt(i);
          const RECT rc = pControl->GetRect();
          const int nState = pControl->GetSelected() ? TS_HOT : pControl->GetChecked() ? TS_CHECKED : TS_NORMAL;
          ::DrawThemeBackground(hToolBar, picture.dc.m_hDC, TP_BUTTON, nState, &rc, nullptr);
          RECT rcText = rc;
          rcText.left += 22;
          ::DrawThemeText(hToolBar, picture.dc.m_hDC, TP_BUTTON, nState, captions[i].c_str(), -1,
                          DT_SINGLELINE | DT_VCENTER | DT_LEFT, 0, &rcText);
        }
        ::SelectObject(picture.dc.m_hDC, hOld);
        ::GdiFlush();
      },
      15);
  if (hRebar) ::CloseThemeData(hRebar);
  if (hToolBar) ::CloseThemeData(hToolBar);
  result.note = "40-button tool bar painted in nativexp / its rebar background, button parts and captions "
                "drawn by the style library directly";
  return result;
}

// The top dock bar of a hidden frame 1920 pixels wide,
// a tool bar docked in it, filled by the Office 2003 look (the gradient runs
// across the frame), against one FillRect of the dock bar's client area.
KESTRO_BENCH_FIGURE(commandbars_office2003_dock_gradient_vs_fillrect) {
  StartThemesBench();
  Look look(2);
  CFrameWnd frame;
  frame.m_bAutoDelete = FALSE;
  // Without a sizing frame the window keeps its width past the screen's.
  frame.Create(nullptr, L"Dock gradient", WS_POPUP, CRect(0, 0, kFrameWidth, 400));
  CKTPCommandBars* pOwner = new CKTPCommandBars;
  pOwner->SetSite(&frame);
  CKTPToolBar* pBar = pOwner->Add(L"Standard", 200);
  if (pBar) pBar->GetControls()->Add(ktpControlButton, 300)->SetCaption(L"&Open");
  frame.RecalcLayout();
  CKTPDockBar* pDock = pOwner->GetDockBar(ktpBarTop);
  CRect rcDock(0, 0, kFrameWidth, 26);
  if (pDock && pDock->GetSafeHwnd()) pDock->GetClientRect(&rcDock);
  Picture picture(rcDock.Width(), rcDock.Height());
  HBRUSH hBrush = ::CreateSolidBrush(RGB(0x9E, 0xBE, 0xF5));
  bench::Result result = bench::compare(
      static_cast<double>(rcDock.Width()) * rcDock.Height(),
      [&] {
        look.Get()->FillDockBar(&picture.dc, pDock);
        ::GdiFlush();
      },
      [&] {
        ::FillRect(picture.dc.m_hDC, &rcDock, hBrush);
        ::GdiFlush();
      },
      15);
  ::DeleteObject(hBrush);
  result.note = "Office 2003 dock gradient over " + std::to_string(rcDock.Width()) + " x " +
                std::to_string(rcDock.Height()) + " / one FillRect of the same area, goal <= 3";
  pOwner->InternalRelease();
  frame.DestroyWindow();
  return result;
}
