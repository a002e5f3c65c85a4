// How a popup bar animates when it opens: the kind from the owner's
// setting or the system's, chosen again at every opening.

#include <cstdlib>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/popup/KTPPopupAnimationKinds.h"

namespace {
// The random setting's source; tests replace it to pin each kind.
int (*g_pfnAnimationRandom)() = nullptr;
}  // namespace

void CKTPPopupBar::SetAnimationRandomSource(int (*pfnRandom)()) { g_pfnAnimationRandom = pfnRandom; }

int CKTPPopupBar::GetAnimationKind() const {
  // A hosted child window would be painted over by the copied screen.
  if (!m_pCommandBars || (GetSafeHwnd() && ::GetWindow(m_hWnd, GW_CHILD))) return ktp_popup::kAnimationNone;
  const int nSetting = m_pCommandBars->GetCommandBarsOptions()->nAnimationType;
  if (nSetting == 0) {
    BOOL bAnimate = FALSE;
    if (!::SystemParametersInfoW(SPI_GETMENUANIMATION, 0, &bAnimate, 0) || !bAnimate) return ktp_popup::kAnimationNone;
    BOOL bFade = FALSE;
    ::SystemParametersInfoW(SPI_GETMENUFADE, 0, &bFade, 0);
    return bFade ? ktp_popup::kAnimationFade : ktp_popup::kAnimationSlide;
  }
  if (nSetting == 1) {
    const int nRandom = g_pfnAnimationRandom ? g_pfnAnimationRandom() : std::rand();
    // A negative number from a replaced source still picks one of the three.
    switch (((nRandom % 3) + 3) % 3) {
      case 0:
        return ktp_popup::kAnimationFade;
      case 1:
        return ktp_popup::kAnimationSlide;
      default:
        return ktp_popup::kAnimationUnfold;
    }
  }
  return nSetting;
}
