#pragma once
// CKTPDockGradientCache: the dock gradient's rows, drawn once for an extent
// and a set of colours and copied from then on. A horizontal gradient is the
// same in every row, and a gradient costs many times what a copy of its
// pixels costs; dock bars and every bar over them repaint it often. UI
// thread only; the look that owns it drops it when its colours change.
#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/drawing/KTPColorManager.h"

class CKTPDockGradientCache {
 public:
  CKTPDockGradientCache() = default;
  ~CKTPDockGradientCache();
  CKTPDockGradientCache(const CKTPDockGradientCache&) = delete;
  CKTPDockGradientCache& operator=(const CKTPDockGradientCache&) = delete;

  // Paints the horizontal gradient grc running over the whole of rcDock,
  // only inside rcClip (and the DC's own clip). The pixels are those the
  // gradient drawn straight into pDC would have.
  void Fill(CDC* pDC, const CRect& rcDock, const CRect& rcClip, const CKTPPaintManagerColorGradient& grc);
  // Forgets the rows (they are made again on the next Fill).
  void Reset();

 private:
  // Rows made for this many pixels and these colours; FALSE when no memory
  // bitmap could be made.
  BOOL Prepare(int cx, const CKTPPaintManagerColorGradient& grc);

  static constexpr int kRows = 32;  // rows copied at a time
  CDC m_dc;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOldBitmap = nullptr;
  int m_cx = 0;
  COLORREF m_clrLight = 0;
  COLORREF m_clrDark = 0;
  float m_fFactor = 0.0f;
};
