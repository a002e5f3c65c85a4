#pragma once
// CKTPProgressPaintManager: how a progress bar looks in the default themes:
// a face-coloured, framed bar filled from the left in the highlight colour
// up to the position. It draws any CKTPProgressBase, so other progress bars
// than the command-bar control can use it. The paint manager creates and
// deletes it; looks replace it with their own variant. UI thread only.
#include <windows.h>

#include "platform/platform.h"

class CKTPPaintManager;
class CKTPProgressBase;

// How many pixels of an inner width nInnerWidth the position fills: none for
// an empty range or a position at or below the lower end, all of it at or
// above the upper end.
int KTPProgressFillWidth(int nInnerWidth, int nLower, int nUpper, int nPos);

class CKTPProgressPaintManager : public CObject {
  DECLARE_DYNAMIC(CKTPProgressPaintManager)
 public:
  explicit CKTPProgressPaintManager(CKTPPaintManager* pPaintManager);
  ~CKTPProgressPaintManager() override;

  virtual void DrawProgress(CDC* pDC, CKTPProgressBase* pProgress);
  virtual void RefreshMetrics();

  CKTPPaintManager* GetPaintManager() const { return m_pPaintManager; }

  int m_cyProgress;  // the bar's height: 16 pixels at 96 DPI, scaled at construction

 protected:
  CKTPPaintManager* m_pPaintManager;  // the owner, not owned
};
