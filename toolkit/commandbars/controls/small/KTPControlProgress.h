#pragma once
// CKTPProgressBase: what a progress painter needs of any progress bar (its
// rectangle, range and position, and how to repaint it), so one painter
// serves the command-bar control and other progress bars alike.
//
// CKTPControlProgress: a progress bar among a bar's controls. It has no
// window; the progress painter of its paint manager draws it. A click never
// executes it (only customise mode drags it). UI thread only.
#include <windows.h>

#include "toolkit/commandbars/controls/KTPControl.h"

class CKTPProgressPaintManager;

class CKTPProgressBase {
 public:
  CKTPProgressBase() = default;
  virtual ~CKTPProgressBase() = default;

  virtual void GetProgressRect(CRect& rc) = 0;
  virtual void RedrawProgress() = 0;
  // Null when the bar has no paint manager.
  virtual CKTPProgressPaintManager* GetProgressPaintManager() = 0;

  void GetRange(int& nLower, int& nUpper) const {
    nLower = m_nMin;
    nUpper = m_nMax;
  }
  int GetPos() const { return m_nPos; }

  // The values as stored; a position outside the range is kept as given and
  // the painter clamps it when it draws.
  int m_nMin = 0;
  int m_nMax = 100;
  int m_nPos = 0;
};

class CKTPControlProgress : public CKTPControl, public CKTPProgressBase {
  DECLARE_SERIAL(CKTPControlProgress)
 public:
  CKTPControlProgress();
  ~CKTPControlProgress() override;

  // Sets both ends and repaints when either changed.
  void SetRange(int nLower, int nUpper);
  // Repaints when the position changed.
  void SetPos(int nPos);

  void GetProgressRect(CRect& rc) override;
  void RedrawProgress() override;
  CKTPProgressPaintManager* GetProgressPaintManager() override;

  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  void DoPropExchange(CKTPPropExchange* pPX) override;
  void Copy(CKTPControl* pSource, BOOL bRecursive = FALSE) override;
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;
};
