#pragma once
// What a drawing hands the system, recorded where it reaches the system and
// checked against the range the system's own arithmetic takes: the GDI back
// end drawing on an enhanced-metafile DC (which records every GDI call with
// its coordinates), the GDI+ back end through a table of GDI+ functions that
// records each call before it makes it (KTPMarkupGdiPlusApi.h's override):
// shapes, rectangles, clips, pictures, text, pens and their dashes, and the
// world transforms set.
//
// A coordinate is out of range when, with the DC's origins or the world
// transform added, it lies past kSystemDeviceRange device pixels (the 2^27
// GDI takes), and so is a world transform whose translation does or that
// holds no number; a pen when it is wider than kSystemWidestPen (on GDI+,
// where it draws: as wide as the world transform makes it), which is wider
// than any pen that can paint more of a box the size of a screen; a dash
// when its length is no number. Each
// finding is one line of text ("a pen 2.14748e+09 wide", "text rectangle at
// (2147483647, 50)").
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/markup/render/system/KTPMarkupGdiPlusApi.h"

namespace markup_render_test {

constexpr double kSystemDeviceRange = 134217728.0;
constexpr double kSystemWidestPen = 1048576.0;

struct SystemRecord {
  std::vector<std::string> outOfRange;
  int nCalls = 0;  // records read, or GDI+ calls recorded
  // The calls that drew (a metafile's records of drawing: not its header
  // and end, origins, clips or pens; GDI+'s drawing calls: not its world
  // transforms, clips or dash patterns), so that a test can tell that the
  // recorder saw what it was to check.
  int nDrawings = 0;
};

// draw() draws on a metafile DC clipped to (0, 0, cx, cy).
SystemRecord RecordGdi(int cx, int cy, const std::function<void(HDC)>& draw);
// draw() draws on a memory DC of cx by cy while the recording table is in
// force; SKIPPED (nCalls -1) when GDI+ does not run.
SystemRecord RecordGdiPlus(int cx, int cy, const std::function<void(HDC)>& draw);

// Wine's GDI+ answers the visible clip's bounds in whole world units (a GDI
// region in world coordinates measures them): once a unit is wider than the
// surface the box is empty and the back end draws nothing, and short of that
// its edges may lie up to a unit inside what shows. While this lives, the
// table in force answers them with the surface (0, 0, cx, cy) mapped back
// through the world transform in doubles (scale and translation only, as
// the bounds tests set them); RecordGdiPlus started inside it records
// through it. One at a time, on the drawing thread; Ready() is false when
// GDI+ does not run.
class CSurfaceClipBounds {
 public:
  CSurfaceClipBounds(int cx, int cy);
  ~CSurfaceClipBounds();
  CSurfaceClipBounds(const CSurfaceClipBounds&) = delete;
  CSurfaceClipBounds& operator=(const CSurfaceClipBounds&) = delete;
  bool Ready() const { return m_pSeam != nullptr; }

 private:
  KTPMarkupGdiPlusFunctions m_table = {};
  std::unique_ptr<CKTPMarkupGdiPlusOverride> m_pSeam;
};

}  // namespace markup_render_test
