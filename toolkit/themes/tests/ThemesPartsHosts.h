#pragma once
// Windowless stand-ins for what the scroll-bar, slider and progress
// painters draw: a scroll bar or slider laid out from plain fields, with
// hot parts and a press stood in for, and a progress bar of a range and
// position. The parts tests and the gallery host's parts page draw
// through them.
#include <windows.h>

#include <vector>

#include "toolkit/commandbars/controls/small/KTPControlProgress.h"
#include "toolkit/commandbars/paint/KTPSliderThemeOffice2007System.h"
#include "toolkit/commandbars/scroll/KTPScrollBarPaintManager.h"
#include "toolkit/commandbars/scroll/KTPScrollBase.h"

namespace parts_test {

// A scroll bar or slider laid out from plain fields (range nMin..nMax,
// page, position) and drawn by the painter given; hot parts and a press in
// progress are stood in for. As a slider it has the tick list m_ticks.
class PartsScrollHost : public CKTPScrollBase, public IKTPSliderTicks {
 public:
  PartsScrollHost(CKTPScrollBarPaintManager* pPainter, BOOL bVertical, CRect rc, int nMin, int nMax, UINT nPage,
                  int nPos)
      : m_pPainter(pPainter), m_rc(rc) {
    m_layout.vertical = bVertical;
    m_si = SCROLLINFO{sizeof(SCROLLINFO), SIF_ALL, nMin, nMax, nPage, nPos, nPos};
    UpdateLayout();
  }
  ~PartsScrollHost() override { m_pTrack = nullptr; }
  CWnd* GetOwnerWindow() override { return nullptr; }
  BOOL IsScrollEnabled() override { return m_bEnabled; }
  CKTPScrollBarPaintManager* GetScrollPainter() override { return m_pPainter; }
  void GetScrollRect(CRect& rc) override { rc = m_rc; }
  void QueryScrollInfo(SCROLLINFO* pInfo) override { *pInfo = m_si; }
  void InvalidateScroll() override {}
  void ExecuteScroll(int, int) override {}
  int GetTickCount() const override { return static_cast<int>(m_ticks.size()); }
  double GetTick(int nIndex) const override { return m_ticks[static_cast<size_t>(nIndex)]; }

  void Hover(int nPart) {
    m_pTrack = nullptr;
    m_layout.hotPart = nPart;
  }
  void Press(int nPart) {
    m_track = KTPScrollBarTrack{};
    m_track.inside = TRUE;
    m_track.draggingThumb = nPart == ScrollHitThumb;
    m_layout.hotPart = nPart;
    m_pTrack = &m_track;
  }
  void Disable() {
    m_bEnabled = FALSE;
    UpdateLayout();
  }
  KTPScrollBarDrawRects Rects() {
    KTPScrollBarDrawRects rects;
    if (m_layout.vertical)
      CalcVertDrawRects(this, &rects);
    else
      CalcHorzDrawRects(this, &rects);
    return rects;
  }

  CKTPScrollBarPaintManager* m_pPainter;
  CRect m_rc;
  SCROLLINFO m_si{};
  BOOL m_bEnabled = TRUE;
  std::vector<double> m_ticks;
  KTPScrollBarTrack m_track{};
};


// A progress bar over a rectangle, of a range and a position.
class PartsProgressHost : public CKTPProgressBase {
 public:
  PartsProgressHost(CRect rc, int nMin, int nMax, int nPos) : m_rc(rc) {
    m_nMin = nMin;
    m_nMax = nMax;
    m_nPos = nPos;
  }
  void GetProgressRect(CRect& rc) override { rc = m_rc; }
  void RedrawProgress() override {}
  CKTPProgressPaintManager* GetProgressPaintManager() override { return nullptr; }
  CRect m_rc;
};

}  // namespace parts_test
