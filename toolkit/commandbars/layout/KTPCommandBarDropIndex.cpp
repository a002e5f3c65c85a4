// Where a control dragged over a bar while customising would land: read from
// the places the last layout gave the controls.
#include <cstdlib>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/common/system/KTPDpi.h"

namespace {

// The insertion marker's thickness, and the empty bar's marker inset.
constexpr int kMarker = 6;
constexpr int kEmptyInset = 2;
constexpr int kEmptyMarkerRight = 8;

}  // namespace

BOOL CKTPCommandBar::FindDropIndex(CKTPControl* pDataObject, CPoint point, CRect& rcMarker, int& nDropIndex,
                                   BOOL& bDropAfter) {
  const BOOL bVertical = m_barPosition == ktpBarLeft || m_barPosition == ktpBarRight || m_barType == ktpBarTypePopup;
  CKTPDpi* pDpi = KTPDpiHelper();
  const int nCount = GetControlCount();

  rcMarker.SetRectEmpty();
  nDropIndex = -1;
  bDropAfter = FALSE;
  CKTPControl* pBest = nullptr;
  int nBestDistance = 0;

  // The next visible control after nIndex, or null.
  auto nextVisible = [this, nCount](int nIndex) -> CKTPControl* {
    for (int j = nIndex + 1; j < nCount; ++j) {
      CKTPControl* pNext = GetControl(j);
      if (pNext && pNext->IsVisible()) return pNext;
    }
    return nullptr;
  };

  for (int i = 0; i < nCount; ++i) {
    CKTPControl* pControl = GetControl(i);
    if (!pControl || !pControl->IsVisible() || !pControl->IsCustomizeMovable()) continue;
    const CRect rc = pControl->GetRect();
    const int nCentre = bVertical ? (rc.top + rc.bottom) / 2 : (rc.left + rc.right) / 2;
    const int nPoint = bVertical ? point.y : point.x;
    const int nDistance = std::abs(nCentre - nPoint);

    BOOL bTake;
    if (m_bMultiLine) {
      // Columns: only the controls level with the point count.
      const BOOL bLevel = bVertical ? (point.x >= rc.left && point.x < rc.right)
                                    : (point.y >= rc.top && point.y < rc.bottom);
      if (!bLevel) continue;
      bTake = !pBest || nDistance < nBestDistance;
    } else if (!pControl->GetWrap()) {
      bTake = !pBest || nDistance < nBestDistance;
    } else {
      // A row that starts beyond the point ends the search; otherwise the
      // point lies in this row or a later one.
      if (bVertical ? rc.right < point.x : rc.top > point.y) break;
      bTake = TRUE;
    }
    m_bVerticalMarker = bVertical;
    if (!bTake) continue;

    pBest = pControl;
    nBestDistance = nDistance;
    nDropIndex = i;
    bDropAfter = nCentre < nPoint;
    if (bVertical) {
      const int nSize = pDpi->ScaleY(kMarker);
      if (!bDropAfter) {
        rcMarker.SetRect(rc.left, rc.top, rc.right, rc.top + nSize);
      } else {
        CKTPControl* pNext = nextVisible(i);
        if (pNext && !pNext->GetBeginGroup()) {
          rcMarker.SetRect(rc.left, rc.bottom, rc.right, rc.bottom + nSize);
        } else {
          rcMarker.SetRect(rc.left, rc.bottom - nSize, rc.right, rc.bottom);
        }
      }
    } else {
      const int nSize = pDpi->ScaleX(kMarker);
      if (!bDropAfter) {
        rcMarker.SetRect(rc.left, rc.top, rc.left + nSize, rc.bottom);
      } else {
        CKTPControl* pNext = nextVisible(i);
        if (pNext && !pNext->GetBeginGroup() && !pNext->GetWrap()) {
          rcMarker.SetRect(rc.right, rc.top, rc.right + nSize, rc.bottom);
        } else {
          // The last of its row or group: the marker stays inside it.
          rcMarker.SetRect(rc.right - nSize, rc.top, rc.right, rc.bottom);
        }
      }
    }
  }

  if (pBest) {
    if (pBest == pDataObject) rcMarker.SetRectEmpty();
    return TRUE;
  }

  if (IsRibbonBar()) {
    rcMarker.SetRectEmpty();
  } else {
    CRect rcClient(0, 0, 0, 0);
    if (GetSafeHwnd()) GetClientRect(&rcClient);
    rcMarker.SetRect(rcClient.left + pDpi->ScaleX(kEmptyInset), rcClient.top + pDpi->ScaleY(kEmptyInset),
                     rcClient.left + pDpi->ScaleX(kEmptyMarkerRight), rcClient.bottom - pDpi->ScaleY(kEmptyInset));
  }
  bDropAfter = TRUE;
  nDropIndex = -1;
  m_bVerticalMarker = FALSE;
  return FALSE;
}
