/*
 * Range and position sit in plain members, and the setters ask the parent bar to repaint the
 * control's rectangle when a value changes. For painting, Draw finds the progress painter through
 * the paint manager and passes it this object; without a painter nothing is drawn. Loading and
 * copying write the members directly, not through the setters.
 */
#include "toolkit/commandbars/controls/small/KTPControlProgress.h"

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/paint/KTPProgressPaintManager.h"
#include "toolkit/common/persistence/KTPPropExchange.h"
#include "toolkit/common/system/KTPDpi.h"

IMPLEMENT_SERIAL(CKTPControlProgress, CKTPControl, VERSIONABLE_SCHEMA | 44)

CKTPControlProgress::CKTPControlProgress() { m_nWidth = KTPDpiHelper()->ScaleX(100); }

CKTPControlProgress::~CKTPControlProgress() = default;

void CKTPControlProgress::SetRange(int nLower, int nUpper) {
  if (nLower == m_nMin && nUpper == m_nMax) return;
  m_nMin = nLower;
  m_nMax = nUpper;
  RedrawProgress();
}

void CKTPControlProgress::SetPos(int nPos) {
  // Setting the same position again costs no repaint, so a caller may report progress as often as
  // it likes.
  if (nPos == m_nPos) return;
  m_nPos = nPos;
  RedrawProgress();
}

void CKTPControlProgress::GetProgressRect(CRect& rc) { rc = m_rcControl; }

void CKTPControlProgress::RedrawProgress() {
  if (m_pParent) m_pParent->Redraw(m_rcControl, FALSE);
}

CKTPProgressPaintManager* CKTPControlProgress::GetProgressPaintManager() {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  return pPaintManager ? pPaintManager->GetProgressPaintManager() : nullptr;
}

CSize CKTPControlProgress::GetSize(CDC*) {
  // A height of 1 or more set on the control wins; otherwise the painter's bar height counts, or
  // 16 scaled pixels without a painter.
  if (m_nHeight >= 1) return CSize(m_nWidth, m_nHeight);
  CKTPProgressPaintManager* pPainter = GetProgressPaintManager();
  return CSize(m_nWidth, pPainter ? pPainter->m_cyProgress : KTPDpiHelper()->ScaleY(16));
}

void CKTPControlProgress::Draw(CDC* pDC) {
  if (CKTPProgressPaintManager* pPainter = GetProgressPaintManager()) pPainter->DrawProgress(pDC, this);
}

void CKTPControlProgress::DoPropExchange(CKTPPropExchange* pPX) {
  CKTPControl::DoPropExchange(pPX);
  // The values pass through long locals for PX_Long and reach the int members only on a load;
  // nothing is clamped here.
  long nMin = m_nMin, nMax = m_nMax, nPos = m_nPos;
  PX_Long(pPX, L"Min", nMin, 0);
  PX_Long(pPX, L"Max", nMax, 100);
  PX_Long(pPX, L"Pos", nPos, 0);
  if (pPX && pPX->IsLoading()) {
    m_nMin = nMin;
    m_nMax = nMax;
    m_nPos = nPos;
  }
}

void CKTPControlProgress::Copy(CKTPControl* pSource, BOOL bRecursive) {
  if (!pSource || pSource == this) return;
  CKTPControl::Copy(pSource, bRecursive);
  CKTPControlProgress* pProgress = DYNAMIC_DOWNCAST(CKTPControlProgress, pSource);
  if (!pProgress) return;
  if (pProgress->m_nMin != m_nMin || pProgress->m_nMax != m_nMax) {
    m_nMin = pProgress->m_nMin;
    m_nMax = pProgress->m_nMax;
    RedrawProgress();
  }
  // Unlike SetPos, a copy clamps to the range just taken over: a source at 150 in 0 to 100 arrives
  // as 100.
  int nPos = pProgress->m_nPos;
  if (nPos < m_nMin) nPos = m_nMin;
  if (nPos > m_nMax) nPos = m_nMax;
  if (nPos != m_nPos) {
    m_nPos = nPos;
    RedrawProgress();
  }
}

void CKTPControlProgress::OnClick(BOOL bKeyboard, CPoint pt) {
  // A progress bar is never executed; in customise mode the mouse moves it.
  if (!bKeyboard && IsCustomizeMode() && IsCustomizeMovable()) CustomizeStartDrag(pt);
}

CKTPControl* CKTPControlProgress::Clone(BOOL bRecursive) { return CKTPControl::Clone(bRecursive); }
