// The command bars' animations.
//
// The fade's per-pixel mix (AlphaBlendU) on a 1280 x 1024 picture, the
// size of a screen and over KTP_PIXELPASS_SERIAL_BELOW, through the
// parallel loop against the same loop on the calling thread alone: goal
// <= 0.5 with 8 cores and <= 1 with 2 (run the program under a 2-processor
// affinity for that). A 400 x 600 popup lies below that size and is mixed on
// the calling thread whichever way it is asked: its figure checks that the
// default path then costs what one thread does (1.00), nothing more. Below
// some size the calling thread alone wins; the sweep figure shows where,
// which is where KTP_PIXELPASS_SERIAL_BELOW is set.
// One cross-fade frame of a 24 x 24 button against a plain (not animated)
// redraw of the same button on the same bar window: goal <= 3.
#include "bench/harness/bench.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/base/KTPCommandBarAnimation.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/paint/KTPPixelPasses.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/images/KTPImageManager.h"

namespace {

void StartAnimationBench() {
  static const BOOL bStarted = KTPInitializeApplication(0) && (KTPPaintManagerAddRef(), TRUE);
  (void)bStarted;
}

struct Images {
  explicit Images(int nPixels)
      : dest(static_cast<size_t>(nPixels) * 4), src1(static_cast<size_t>(nPixels) * 4),
        src2(static_cast<size_t>(nPixels) * 4) {
    for (size_t i = 0; i < src1.size(); ++i) {
      src1[i] = static_cast<BYTE>(i * 7);
      src2[i] = static_cast<BYTE>(i * 13 + 5);
    }
  }
  std::vector<BYTE> dest, src1, src2;
};

constexpr int kOneThread = INT_MAX;

// Best time of nRepeats blends of nPixels with the given grain.
double BlendSeconds(Images& images, int nPixels, int nSerialBelow, int nRepeats) {
  double best = 1e30;
  for (int run = 0; run < 31; ++run) {
    const double start = bench::now();
    for (int r = 0; r < nRepeats; ++r)
      KTPBlendPixels(images.dest.data(), images.src1.data(), images.src2.data(), nPixels, static_cast<BYTE>(r * 37),
                     nSerialBelow);
    best = std::min(best, bench::now() - start);
  }
  bench::keep(images.dest.data());
  return best;
}

// Exposes one frame of a cross-fade.
class CBenchAnimation : public CKTPCommandBarAnimation {
 public:
  using CKTPCommandBarAnimation::CKTPCommandBarAnimation;
  using CKTPCommandBarAnimation::DrawFrame;
};

// The default path against the calling thread alone for nPixels.
bench::Result BlendDefaultAgainstOneThread(int nPixels) {
  StartAnimationBench();
  Images images(nPixels);
  bench::Result result = bench::compare(
      nPixels,
      [&] {
        KTPBlendPixels(images.dest.data(), images.src1.data(), images.src2.data(), nPixels, 100);
      },
      [&] {
        KTPBlendPixels(images.dest.data(), images.src1.data(), images.src2.data(), nPixels, 100, kOneThread);
      },
      31);
  bench::keep(images.dest.data());
  return result;
}

}  // namespace

KESTRO_BENCH_FIGURE(commandbars_alphablend_1280x1024_parallel_vs_one_thread) {
  static_assert(1280 * 1024 >= KTP_PIXELPASS_SERIAL_BELOW, "the picture must be one the parallel loop takes");
  bench::Result result = BlendDefaultAgainstOneThread(1280 * 1024);
  char note[160];
  std::snprintf(note, sizeof(note),
                "parallel loop / one thread on %u processors, goal <= 0.5 with 8 and <= 1 with 2 (loop from %d px)",
                static_cast<unsigned>(std::thread::hardware_concurrency()), KTP_PIXELPASS_SERIAL_BELOW);
  result.note = note;
  return result;
}

KESTRO_BENCH_FIGURE(commandbars_alphablend_400x600_default_vs_one_thread) {
  static_assert(400 * 600 < KTP_PIXELPASS_SERIAL_BELOW, "the popup must be one the calling thread mixes alone");
  bench::Result result = BlendDefaultAgainstOneThread(400 * 600);
  result.note = "a popup below the loop's threshold, the default path / one thread: the same work, 1.00";
  return result;
}

// Where the parallel loop starts to pay: each size through the loop in its
// usual pieces against the calling thread alone. The ratio reported is the
// one at the threshold chosen; the note lists the sweep.
KESTRO_BENCH_FIGURE(commandbars_alphablend_threshold_sweep) {
  StartAnimationBench();
  bench::Result result;
  std::string note = "parallel/one thread by pixels:";
  for (int nPixels = 1024; nPixels <= 2097152; nPixels *= 2) {
    Images images(nPixels);
    const int nRepeats = std::max(1, 2097152 / nPixels);
    const double parallel = BlendSeconds(images, nPixels, 1, nRepeats);
    const double single = BlendSeconds(images, nPixels, kOneThread, nRepeats);
    char part[48];
    std::snprintf(part, sizeof(part), " %d:%.2f", nPixels, parallel / single);
    note += part;
    if (nPixels == KTP_PIXELPASS_SERIAL_BELOW) {
      result.seconds = parallel;
      result.baselineSeconds = single;
      result.units = static_cast<double>(nPixels) * nRepeats;
    }
  }
  note += " (ratio shown: at the threshold, the smallest image the loop takes)";
  result.note = note;
  return result;
}

KESTRO_BENCH_FIGURE(commandbars_crossfade_frame_vs_plain_redraw) {
  StartAnimationBench();
  const HWND hParent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 40, nullptr, nullptr,
                                         ::GetModuleHandleW(nullptr), nullptr);
  CKTPCommandBar* pBar = new CKTPCommandBar();
  bench::Result result;
  if (hParent && pBar->CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 30),
                                CWnd::FromHandle(hParent), 0)) {
    const CRect rcButton(4, 3, 28, 27);
    CKTPControl* pButton = pBar->GetControls()->Add(ktpControlButton, 100);
    pButton->SetRect(rcButton);
    auto* pAnimation = new CBenchAnimation(pBar);
    delete pBar->m_pAnimation;
    pBar->m_pAnimation = pAnimation;
    pAnimation->SetAnimationEnabled(TRUE);
    pBar->RedrawWindow();  // the first paint makes the cache

    CKTPCommandBarAnimation::CAnimateInfo info;
    info.rc = rcButton;
    LPBYTE pBits = nullptr;
    info.bmpNew.Attach(CKTPImageManager::Create32BPPDIBSection(nullptr, 24, 24, &pBits));
    info.pNewBits = pBits;
    info.bmpOld.Attach(CKTPImageManager::Create32BPPDIBSection(nullptr, 24, 24, &pBits));
    info.pOldBits = pBits;
    CClientDC dc(pBar);
    constexpr int kFrames = 200;
    result = bench::compare(
        kFrames,
        [&] {
          for (int i = 0; i < kFrames; ++i) {
            info.nStep = 1 + i % 5;
            pAnimation->DrawFrame(&dc, &info);
          }
          ::GdiFlush();
        },
        [&] {
          for (int i = 0; i < kFrames; ++i) pAnimation->RedrawRect(&rcButton, FALSE);
          ::GdiFlush();
        },
        9);
    result.note = "one cross-fade frame of a 24x24 button / its plain redraw through the cache, goal <= 3";
    pBar->DestroyWindow();
  } else {
    result.note = "no bar window";
  }
  pBar->InternalRelease();
  if (hParent) ::DestroyWindow(hParent);
  return result;
}
