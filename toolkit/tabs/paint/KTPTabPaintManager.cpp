// The paint manager's settings, fonts, appearance and colour set, and the
// list of tab managers that hear about changes.
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

#include <algorithm>

#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/tabs/appearances/KTPTabPaintManagerTheme.h"
#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"
#include "toolkit/tabs/manager/KTPTabManager.h"

IMPLEMENT_DYNAMIC(CKTPTabPaintManager, CKTPCmdTarget)

namespace {
// Vertical captions below this height turn unreadable.
constexpr int kMinVerticalFontHeight = -11;
}  // namespace

// The order matters: scaled sizes first, then the fonts, then the appearance, which brings its
// default colour set with it. No tab manager is registered yet, so the change notifications on the
// way reach nobody.
CKTPTabPaintManager::CKTPTabPaintManager(DWORD_PTR dwOwner) : m_dwOwner(dwOwner) {
  CKTPDpi* pDpi = KTPDpiHelper();
  m_rcTextMargin.SetRect(pDpi->ScaleX(6), 0, pDpi->ScaleX(6), 0);
  m_szNavigateButton = CSize(pDpi->ScaleX(14), pDpi->ScaleY(15));
  m_szTabCloseButton = CSize(pDpi->ScaleX(12), pDpi->ScaleY(12));
  m_nFixedTabWidth = pDpi->ScaleX(70);

  m_szIcon = CSize(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
  // Icons are sized at 96 DPI unless they are drawn at their own pixel size.
  if (!pDpi->IsIconScaling()) m_szIcon = pDpi->UnscaleSize(m_szIcon);

  // The fonts first, so that the appearance measures its row in them.
  RefreshMetrics();
  SetAppearance(0);
}

CKTPTabPaintManager::~CKTPTabPaintManager() {
  // Tab managers may outlive us; they must not call back into freed memory.
  for (CKTPTabManagerAtom* pAtom : m_arrTabManagers) pAtom->m_pRegisteredPaintManager = nullptr;
  m_arrTabManagers.clear();
  // Both sets are owned here, whether they came from the factories or were handed in by a caller.
  delete m_pColorSet;
  m_pColorSet = nullptr;
  delete m_pAppearanceSet;
  m_pAppearanceSet = nullptr;
}

void CKTPTabPaintManager::SetAppearance(int nAppearance) {
  m_nAppearance = nAppearance;
  SetAppearanceSet(KTPCreateTabAppearance(nAppearance));
}

// Takes ownership of pAppearance and deletes the set it replaces. Null or the current set replaces
// nothing but still notifies; null thus never removes the set that DrawTabControl uses without a
// check. The return value is the argument, not the set in use.
CKTPTabPaintManagerTheme* CKTPTabPaintManager::SetAppearanceSet(CKTPTabPaintManagerTheme* pAppearance) {
  if (pAppearance && pAppearance != m_pAppearanceSet) {
    delete m_pAppearanceSet;
    m_pAppearanceSet = pAppearance;
    // The back pointer comes before RefreshMetrics, so the new set can reach this manager's fonts
    // and settings while it measures.
    pAppearance->m_pPaintManager = this;
    pAppearance->RefreshMetrics();
    // A new appearance discards the colour set chosen earlier, so a custom colour has to be set
    // after the appearance. SetColorSet notifies as well, so the tab managers hear of this change
    // twice.
    SetColor(pAppearance->GetDefaultColorSet());
  }
  OnPropertyChanged();
  return pAppearance;
}

void CKTPTabPaintManager::SetColor(int nColor) {
  m_nColor = nColor;
  SetColorSet(KTPCreateTabColorSet(nColor));
}

// Follows the ownership rules of SetAppearanceSet. The colours are refreshed before the
// notification, so tab managers that respond to it find them up to date.
CKTPTabPaintManagerColorSet* CKTPTabPaintManager::SetColorSet(CKTPTabPaintManagerColorSet* pColorSet) {
  if (pColorSet && pColorSet != m_pColorSet) {
    delete m_pColorSet;
    m_pColorSet = pColorSet;
    pColorSet->m_pPaintManager = this;
    pColorSet->RefreshColors();
  }
  OnPropertyChanged();
  return pColorSet;
}

void CKTPTabPaintManager::SetLayout(int nLayout) {
  m_nLayout = nLayout;
  // The old value is not compared, so setting the same layout again still notifies every
  // registered tab manager.
  OnPropertyChanged();
}

void CKTPTabPaintManager::SetPosition(int nPosition) {
  m_nPosition = nPosition;
  OnPropertyChanged();
}

// Rebuilds the fonts from the system's icon font, or from the caller's font if one was set and can
// still be read. Tab managers are not notified from here.
void CKTPTabPaintManager::RefreshMetrics() {
  LOGFONTW lf{};
  if (m_bUseDefaultFont) {
    CKTPDrawHelpers::GetIconLogFont(&lf);
    m_bUseDefaultFont = TRUE;
  } else if (!m_fntNormal.GetSafeHandle() || !m_fntNormal.GetLogFont(&lf)) {
    CKTPDrawHelpers::GetIconLogFont(&lf);
  } else {
    // The normal font holds the caller's face at the chosen weight.
    lf.lfWeight = FW_NORMAL;
  }
  SetFontIndirect(&lf, m_bUseDefaultFont);
  // Both sets are still null when the constructor makes its first call. The appearance comes after
  // the fonts because it measures the row in them.
  if (m_pColorSet) m_pColorSet->RefreshColors();
  if (m_pAppearanceSet) m_pAppearanceSet->RefreshMetrics();
}

void CKTPTabPaintManager::SetFontIndirect(LOGFONT* pLogFont, BOOL bUseDefaultFont) {
  m_bUseDefaultFont = bUseDefaultFont;
  // A null font only records the flag; the existing fonts stay as they are.
  if (!pLogFont) return;

  // Works on a copy, so the caller's structure is left alone. The copy is then changed step by
  // step: the horizontal fonts must be made before the face and the angle are altered for the
  // vertical ones.
  LOGFONTW lf = *pLogFont;
  if (m_bClearTypeFonts) lf.lfQuality = CLEARTYPE_QUALITY;

  lf.lfWeight = m_bBoldNormal ? FW_BOLD : FW_NORMAL;
  m_fntNormal.CreateFontIndirect(&lf);
  lf.lfWeight = FW_BOLD;
  m_fntBold.CreateFontIndirect(&lf);

  const CString strFace = CKTPDrawHelpers::GetDefaultFontFaceName();
  // Vertical captions use the default face, not the caller's. The copy is cut to 31 characters
  // plus the terminator.
  lstrcpynW(lf.lfFaceName, strFace.GetString(), LF_FACESIZE);
  lf.lfOrientation = 900;
  // Angles are in tenths of a degree: 900 makes the text read upwards, 2700 downwards.
  lf.lfEscapement = m_bVerticalTextDown ? 2700 : 900;
  // A negative height is a character height, so -9 becomes -11 while -12 stays. Zero and positive
  // heights pass unchanged.
  if (lf.lfHeight < 0 && lf.lfHeight > kMinVerticalFontHeight) lf.lfHeight = kMinVerticalFontHeight;
  lf.lfWeight = m_bBoldNormal ? FW_BOLD : FW_NORMAL;
  m_fntVerticalNormal.CreateFontIndirect(&lf);
  lf.lfWeight = FW_BOLD;
  m_fntVerticalBold.CreateFontIndirect(&lf);
}

CFont* CKTPTabPaintManager::GetFont(BOOL bVertical) {
  return bVertical ? static_cast<CFont*>(m_fntVerticalNormal) : static_cast<CFont*>(m_fntNormal);
}

CFont* CKTPTabPaintManager::GetBoldFont(BOOL bVertical) {
  return bVertical ? static_cast<CFont*>(m_fntVerticalBold) : static_cast<CFont*>(m_fntBold);
}

BOOL CKTPTabPaintManager::IsLunaColorsDisabled() const {
  return m_bDisableLunaColors || KTPColorManager()->IsClassicOnly();
}

// A tab manager is registered with one paint manager at a time. Its back pointer guards against
// duplicates here and, when it names another paint manager, takes it off that list first.
void CKTPTabPaintManager::AddTabManager(CKTPTabManagerAtom* pTabManager) {
  if (!pTabManager || pTabManager->m_pRegisteredPaintManager == this) return;
  if (pTabManager->m_pRegisteredPaintManager) pTabManager->m_pRegisteredPaintManager->RemoveTabManager(pTabManager);
  m_arrTabManagers.push_back(pTabManager);
  pTabManager->m_pRegisteredPaintManager = this;
}

void CKTPTabPaintManager::RemoveTabManager(CKTPTabManagerAtom* pTabManager) {
  auto it = std::find(m_arrTabManagers.begin(), m_arrTabManagers.end(), pTabManager);
  if (it == m_arrTabManagers.end()) return;
  m_arrTabManagers.erase(it);
  if (pTabManager->m_pRegisteredPaintManager == this) pTabManager->m_pRegisteredPaintManager = nullptr;
}

void CKTPTabPaintManager::OnPropertyChanged() {
  // A tab manager may leave the list (or be destroyed) while it repositions,
  // so walk a copy and skip those already gone.
  const std::vector<CKTPTabManagerAtom*> arrManagers = m_arrTabManagers;
  // The search compares addresses only, so an atom that was removed and destroyed is never
  // dereferenced. One added during the walk is not called in this round.
  for (CKTPTabManagerAtom* pAtom : arrManagers) {
    if (std::find(m_arrTabManagers.begin(), m_arrTabManagers.end(), pAtom) == m_arrTabManagers.end()) continue;
    pAtom->OnPropertyChanged();
  }
}

// Hands out tokens in rotation. With a count of 4 the offsets would run 0, 1, 2, 3, 0, so a token
// is unique only among the last kKTPTabColorTokenCount calls.
COLORREF CKTPTabPaintManager::NextColorToken() {
  const COLORREF clr = kKTPTabColorTokenFirst + static_cast<COLORREF>(m_nColorTokenCounter % kKTPTabColorTokenCount);
  m_nColorTokenCounter = (m_nColorTokenCounter + 1) % kKTPTabColorTokenCount;
  return clr;
}

void CKTPTabPaintManager::DrawTabControl(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl) {
  m_pAppearanceSet->DrawTabControl(pTabManager, pDC, rcControl);
}

void CKTPTabPaintManager::DrawNavigateButton(CDC* pDC, CKTPTabManagerNavigateButton* pButton, CRect rc) {
  m_pColorSet->DrawNavigateButton(pDC, pButton, rc);
}

void CKTPTabPaintManager::AdjustClientRect(CKTPTabManager* pTabManager, CRect& rcClient) {
  if (pTabManager->IsDrawStaticFrame()) DeflateRectByPosition(rcClient, 2, 1, 2, 2, pTabManager->GetPosition());
  // The header takes room only when there are tabs; the static frame above is deducted either way,
  // and the two add up.
  if (pTabManager->GetItemCount() > 0) m_pAppearanceSet->AdjustClientRect(pTabManager, rcClient);
}

// The four amounts are given as for a row at the top, with t on the side of the tabs, and are
// turned to the actual side. For 1, 2, 3, 4 and a row at the left, the left edge loses 2, the top
// 1, the right 4 and the bottom 3.
void CKTPTabPaintManager::DeflateRectByPosition(CRect& rc, int l, int t, int r, int b, int nPosition) {
  switch (nPosition) {
    case ktpTabPositionLeft: rc.DeflateRect(t, l, b, r); break;
    case ktpTabPositionBottom: rc.DeflateRect(l, b, r, t); break;
    case ktpTabPositionRight: rc.DeflateRect(b, l, t, r); break;
    default: rc.DeflateRect(l, t, r, b); break;
  }
}

void CKTPTabPaintManager::InflateRectByPosition(CRect& rc, int l, int t, int r, int b, int nPosition) {
  // Negative amounts make DeflateRect grow the rectangle, so both directions share one mapping of
  // sides and undo each other exactly.
  DeflateRectByPosition(rc, -l, -t, -r, -b, nPosition);
}
