// The bitmap look's status bar against plain GDI, in the same run: an
// eight-pane bar 1,000 pixels wide (texts, two dark panes at the right,
// the size gripper) painted through the status bar with the bitmap look's
// painter and the product theme's images, against FillRect, one-pixel
// lines, DrawText and the gripper's dots drawn straight into the same
// picture (goal <= 2).
#include "bench/harness/BenchPicture.h"
#include "bench/harness/bench.h"

#include <windows.h>

#include <string>

#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/statusbar/KTPStatusBar.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/themes/office2003/KTPCommandBarsOffice2003Theme.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"

namespace {

constexpr int kStatusPanes = 8;
constexpr int kStatusWidth = 1000;
constexpr int kStatusHeight = 22;

// The Office 2003 look with the bitmap look's status-bar painter, as the
// bitmap look installs it.
class BitmapStatusLook : public CKTPCommandBarsOffice2003Theme {
 public:
  BitmapStatusLook() {
    delete m_pStatusBarPaintManager;
    m_pStatusBarPaintManager = new CKTPStatusBarThemeResource(this);
  }
};

const wchar_t* const kStatusTexts[kStatusPanes] = {L"Ready",         L"Recording 4 of 16", L"Disk 61%",
                                                   L"Camera 12",     L"Stream 1080p",      L"25 fps",
                                                   L"Server online", L"12:45"};

}  // namespace

KESTRO_BENCH_FIGURE(commandbars_statusbar_bitmap_eight_panes_vs_plain_gdi) {
  static const BOOL bStarted = KTPInitializeApplication(0);
  (void)bStarted;
  KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), L"KestroTheme.ini");
  BitmapStatusLook* pLook = new BitmapStatusLook();
  pLook->RefreshMetrics();
  {
    CKTPStatusBar bar;
    bar.SetPaintManager(pLook);
    bar.SetClientRect(CRect(0, 0, kStatusWidth, kStatusHeight));
    for (int i = 0; i < kStatusPanes; ++i) {
      CKTPStatusBarPane* pPane = bar.AddPane(100 + i);
      pPane->SetText(kStatusTexts[i]);
      pPane->SetWidth(i == 0 ? 0 : 100);
      pPane->SetDarkBackground(i >= kStatusPanes - 2);
    }
    bar.RecalcLayout();
    Picture picture(kStatusWidth, kStatusHeight);

    CKTPStatusBarPaintManager* pPainter = pLook->GetStatusBarPaintManager();
    const COLORREF clrLight = RGB(233, 237, 242), clrDark = RGB(47, 111, 184);
    const COLORREF clrLineDark = pPainter->m_clrGripperDark, clrLineLight = pPainter->m_clrGripperLite;
    CFont* pFont = pLook->GetStatusFont();
    auto plain = [&] {
      CDC* pDC = &picture.dc;
      pDC->FillSolidRect(CRect(0, 0, kStatusWidth, kStatusHeight), clrLight);
      const HGDIOBJ hOldFont = ::SelectObject(pDC->m_hDC, pFont->GetSafeHandle());
      pDC->SetBkMode(TRANSPARENT);
      for (int i = 0; i < kStatusPanes; ++i) {
        CRect rc = bar.GetPane(i)->GetRect();
        if (i >= kStatusPanes - 2)
          pDC->FillSolidRect(CRect(rc.left, 0, i == kStatusPanes - 1 ? kStatusWidth : rc.right, kStatusHeight),
                             clrDark);
        pDC->FillSolidRect(rc.left - 2, rc.top, 1, rc.Height(), clrLineDark);
        pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height() - 2, clrLineDark);
        pDC->FillSolidRect(rc.right, rc.top, 1, rc.Height() - 2, clrLineLight);
        pDC->SetTextColor(pPainter->m_clrText);
        rc.DeflateRect(2, 0);
        pDC->DrawText(kStatusTexts[i], -1, rc, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX);
      }
      ::SelectObject(pDC->m_hDC, hOldFont);
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col <= row; ++col) {
          const int x = kStatusWidth - 5 - 4 * col, y = kStatusHeight - 8 - 4 * (2 - row);
          pDC->FillSolidRect(x + 1, y + 1, 2, 2, clrLineLight);
          pDC->FillSolidRect(x, y, 2, 2, clrLineDark);
        }
      ::GdiFlush();
    };
    auto themed = [&] {
      bar.Draw(&picture.dc);
      ::GdiFlush();
    };
    themed();  // the images are loaded once, as a program's first paint does
    const int kRepaints = 200;
    bench::Result result = bench::compare(
        kRepaints * kStatusPanes,
        [&] {
          for (int n = 0; n < kRepaints; ++n) themed();
        },
        [&] {
          for (int n = 0; n < kRepaints; ++n) plain();
        },
        9);
    // A figure without the style's images would time nothing of the look.
    const BOOL bStyle = KTPResourceImages()->LoadFile(L"STATUSBARLIGHT") &&
                        KTPResourceImages()->LoadFile(L"STATUSBARDARK") &&
                        KTPResourceImages()->LoadFile(L"STATUSBARGRIPPER");
    result.note = std::string(bStyle ? "" : "THE STYLE'S IMAGES ARE MISSING: ") +
                  "eight-pane bitmap status bar, 1,000 x 22, painted 200 times / plain GDI fills, lines, texts, "
                  "goal <= 2";
    pLook->InternalRelease();
    KTPResourceImages()->SetHandle(nullptr, nullptr);
    return result;
  }
}
