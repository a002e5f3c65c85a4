#pragma once
// The system colours markup frame parts are read in. Parts name system
// colours ("SystemColors" of their markup context), which a context
// resolves once: frames whose parts were read in other colours than the
// system's of now read them again, into a context made anew, so that their
// caption and borders follow a change (high contrast switched, another
// colour scheme) as the caption text does. Every markup-drawn frame of the
// process compares through the one source here; tests put a stand-in in
// force to change the colours (the system's are the whole prefix's under
// Wine). UI thread only.

#include <windows.h>

#include "platform/platform.h"

// The system colours as the frames compare them (null: GetSysColor).
using KTPFrameSystemColorFn = COLORREF (*)(int nIndex);
void KTPSetFrameSystemColorSource(KTPFrameSystemColorFn pfn);
COLORREF KTPFrameSystemColor(int nIndex);

// The system colours of a moment, COLOR_SCROLLBAR to COLOR_MENUBAR.
class CKTPFrameSystemColors {
 public:
  static constexpr int kCount = COLOR_MENUBAR + 1;

  // Takes the colours of now.
  void Read();
  // Whether the colours of now differ from those read.
  BOOL HaveChanged() const;
  bool operator==(const CKTPFrameSystemColors& other) const;

 private:
  COLORREF m_clr[kCount] = {};
};
