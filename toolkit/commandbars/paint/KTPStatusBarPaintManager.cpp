/*
 * Paints a status bar in pieces: background, gripper, pane frames, separators and pane contents.
 * Background, gripper and pane frames go to the visual style when IsThemed allows it and otherwise
 * use plain colours; separators and button faces do not ask the style. RefreshMetrics sets the
 * standard colours that the gripper and the pane text read later. DrawStatusBarPaneEntry draws
 * what is inside a pane and narrows one rectangle step by step as margins, alignment and icon take
 * their room, so the order of its steps matters.
 */
#include "toolkit/commandbars/paint/KTPStatusBarPaintManager.h"

#include <algorithm>
#include <climits>

#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/statusbar/KTPStatusBar.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"

IMPLEMENT_DYNAMIC(CKTPStatusBarPaintManager, CObject)

namespace {

// Parts of the "STATUS" visual-style class.
constexpr int kStatusPartBar = 0;
constexpr int kStatusPartPane = 1;
constexpr int kStatusPartGripperPane = 2;
constexpr int kStatusPartGripper = 3;

// Sunken: shadow top-left, highlight bottom-right.
void DrawSunkenFrame(CDC* pDC, const CRect& rc, CKTPPaintManager* pPaintManager) {
  pDC->Draw3dRect(rc, pPaintManager->GetIndexedColor(COLOR_BTNSHADOW),
                  pPaintManager->GetIndexedColor(COLOR_BTNHIGHLIGHT));
}

// The size an icon is drawn at: a vector image fills the box, a raster one
// keeps its size unless the box is smaller.
CSize IconDrawSize(CKTPPaintManager* pPaintManager, CKTPImageManagerIcon* pIcon, const CRect& rcBox) {
  // A vector image becomes a square on the box's shorter side: a box of 40 by 18 gives 18 by 18.
  if (pIcon->GetKind() == CKTPImageManagerIcon::kindVector) {
    const int n = std::min(rcBox.Width(), rcBox.Height());
    return CSize(n, n);
  }
  return pPaintManager->AdjustIconSizeWithMargins(pIcon, pIcon->GetWidth(), pIcon->GetHeight(), 0, rcBox.Width(),
                                                  rcBox.Height(), 0, 0);
}

}  // namespace

CKTPStatusBarPaintManager::CKTPStatusBarPaintManager(CKTPPaintManager* pPaintManager)
    : m_pPaintManager(pPaintManager) {}

CKTPStatusBarPaintManager::~CKTPStatusBarPaintManager() = default;

// TRUE needs the paint manager, its status bar switch and a theme with an open handle. After TRUE
// the drawing methods use GetStatusBarTheme() without testing it again.
BOOL CKTPStatusBarPaintManager::IsThemed() const {
  if (!m_pPaintManager || !m_pPaintManager->m_bUseStatusBarTheme) return FALSE;
  CKTPWinThemeWrapper* pTheme = m_pPaintManager->GetStatusBarTheme();
  return pTheme && pTheme->GetThemeHandle();
}

// The system colours are read at the time of the call, so a change in them reaches these values
// only when this runs again.
void CKTPStatusBarPaintManager::RefreshMetrics() {
  m_clrText.SetStandardValue(KTPIniColor(L"StatusBar", L"TextColor", ::GetSysColor(COLOR_BTNTEXT)));
  m_clrTextGray.SetStandardValue(KTPIniColor(L"StatusBar", L"TextGrayColor", ::GetSysColor(COLOR_GRAYTEXT)));
  m_clrBackground.SetStandardValue(KTPIniColor(L"StatusBar", L"BackgroundColor", ::GetSysColor(COLOR_BTNFACE)));
  m_clrGripperLite.SetStandardValue(KTPIniColor(L"StatusBar", L"GripperLite", ::GetSysColor(COLOR_BTNHIGHLIGHT)));
  m_clrGripperDark.SetStandardValue(KTPIniColor(L"StatusBar", L"GripperDark", ::GetSysColor(COLOR_BTNSHADOW)));
}

void CKTPStatusBarPaintManager::FillStatusBar(CDC* pDC, CKTPStatusBar* pBar) {
  const CRect rc = pBar->GetClientRect();
  if (IsThemed()) {
    m_pPaintManager->GetStatusBarTheme()->DrawThemeBackground(pDC->GetSafeHdc(), kStatusPartBar, 0, &rc, nullptr);
    return;
  }
  pDC->FillSolidRect(rc, KTPGetColor(COLOR_3DFACE));
}

void CKTPStatusBarPaintManager::DrawGripper(CDC* pDC, CRect rc) {
  if (IsThemed()) {
    // The style's gripper takes the rightmost 18 pixels over the full height of rc.
    const CRect rcGripper(rc.right - 18, rc.top, rc.right, rc.bottom);
    m_pPaintManager->GetStatusBarTheme()->DrawThemeBackground(pDC->GetSafeHdc(), kStatusPartGripper, 0, &rcGripper,
                                                              nullptr);
    return;
  }
  // Three pairs of dark diagonals, each with a light one below it, in steps
  // of four from the corner.
  const int x0 = rc.left;
  const int y0 = rc.top;
  // For a 20 by 20 rectangle at (0, 0) the first pair of dark lines starts at (17, 19) and (16,
  // 19) and rises towards (19, 17) and (19, 16); the light line starts at (15, 19). The next group
  // lies four pixels further from the corner.
  const int w = rc.Width();
  const int h = rc.Height();
  {
    // The braces end this pen's scope before the light pen below is made.
    CKTPPenDC pen(pDC->GetSafeHdc(), m_clrGripperDark);
    for (int i = 0; i < 3; ++i) {
      pDC->MoveTo(x0 + w - 4 * i - 3, y0 + h - 1);
      pDC->LineTo(x0 + w - 1, y0 + h - 4 * i - 3);
      pDC->MoveTo(x0 + w - 4 * i - 4, y0 + h - 1);
      pDC->LineTo(x0 + w - 1, y0 + h - 4 * i - 4);
    }
  }
  CKTPPenDC pen(pDC->GetSafeHdc(), m_clrGripperLite);
  for (int i = 0; i < 3; ++i) {
    // Offset 5 follows the dark offsets 3 and 4, so each step of four has two dark lines, a light
    // one and a blank one.
    pDC->MoveTo(x0 + w - 4 * i - 5, y0 + h - 1);
    pDC->LineTo(x0 + w - 1, y0 + h - 4 * i - 5);
  }
}

// With a visual style every pane gets its frame, buttons included. Without one a button pane gets
// none, since DrawPaneButtonBack draws its face; a null pane is framed like a plain one.
void CKTPStatusBarPaintManager::DrawPaneBorder(CDC* pDC, CRect rc, CKTPStatusBarPane* pPane, BOOL bGripperPane) {
  if (IsThemed()) {
    m_pPaintManager->GetStatusBarTheme()->DrawThemeBackground(
        pDC->GetSafeHdc(), bGripperPane ? kStatusPartGripperPane : kStatusPartPane, 0, &rc, nullptr);
    return;
  }
  if (pPane && pPane->IsButton()) return;
  DrawSunkenFrame(pDC, rc, m_pPaintManager);
}

void CKTPStatusBarPaintManager::DrawPaneSeparator(CDC* pDC, int x, int nTop, int nBottom) {
  // The frame is two pixels wide and ends before x: for x = 100 it covers column 98 in shadow and
  // column 99 in highlight.
  DrawSunkenFrame(pDC, CRect(x - 2, nTop, x, nBottom), m_pPaintManager);
}

void CKTPStatusBarPaintManager::DrawPaneButtonBack(CDC* pDC, CRect rc, CKTPStatusBarPane* pPane) {
  // A button that is neither hot, pressed nor popped out gets no face, so the pane's background
  // stays visible.
  if (!pPane->IsHighlighted() && !pPane->IsPressed() && !pPane->HasPopoutBorder()) return;
  m_pPaintManager->DrawStateBackground(pDC, rc, pPane->IsHighlighted(), pPane->IsPressed(), TRUE,
                                       pPane->HasPopoutBorder(), FALSE, 1, 1);
}

COLORREF CKTPStatusBarPaintManager::GetPaneTextColor(CKTPStatusBarPane* pPane) {
  // A button pane's text is the look's text of the state face
  // DrawPaneButtonBack gives it: hot, pressed, or popped out (checked) at
  // rest, whose face the bar's own text may not read on (light text on a
  // pale checked face, dark on a dark one).
  const BOOL bHot = pPane->IsHighlighted(), bPressed = pPane->IsPressed();
  // Hot and pressed win over checked, so the checked flag is passed on only for a pane at rest.
  const BOOL bChecked = pPane->HasPopoutBorder() && !bHot && !bPressed;
  if (pPane->IsButton() && (bHot || bPressed || bChecked))
    return m_pPaintManager->GetStateTextColor(bHot, bPressed, pPane->IsEnabled(), bChecked, FALSE, 1, 1);
  return m_clrText;
}

// Works in two passes. Without a DC it stores a width in each switch and returns the total, 54 for
// three switches at 96 DPI; with a DC it draws using the stored widths, so they must have been set
// before.
int CKTPStatusBarPaintManager::DrawSwitchPane(CDC* pDC, CRect rc, CKTPStatusBarSwitchPane* pPane) {
  const int nCount = pPane->GetSwitchCount();
  if (!pDC) {
    const int cx = KTPDpiHelper()->ScaleX(18);
    for (int i = 0; i < nCount; ++i) pPane->GetSwitch(i)->nWidth = cx;
    return cx * nCount;
  }

  // A pane that is not on a bar takes its images from the process-wide manager.
  CKTPImageManager* pImages = pPane->GetStatusBar() ? pPane->GetStatusBar()->GetImageManager() : KTPImageManager();
  int x = rc.left;
  for (int i = 0; i < nCount; ++i) {
    CKTPStatusBarSwitchPane::SWITCH* pSwitch = pPane->GetSwitch(i);
    const CRect rcSwitch(x, rc.top, x + pSwitch->nWidth, rc.bottom);
    // The position moves on before the icon is looked up, so a switch without an image still keeps
    // its place and its background.
    x += pSwitch->nWidth;
    const BOOL bEnabled = pPane->IsEnabled() && pSwitch->bEnabled;
    m_pPaintManager->DrawStateBackground(pDC, rcSwitch, pSwitch->bHighlighted, pSwitch->bPressed, bEnabled,
                                         pSwitch->bChecked, FALSE, 1, 0);
    CKTPImageManagerIcon* pIcon = pImages ? pImages->GetImage(pSwitch->nID, 0) : nullptr;
    if (!pIcon) continue;
    const CSize sz = IconDrawSize(m_pPaintManager, pIcon, rcSwitch);
    const CPoint pt(rcSwitch.left + (rcSwitch.Width() - sz.cx) / 2, rcSwitch.top + (rcSwitch.Height() - sz.cy) / 2);
    // The image state is 1 for disabled, 3 for checked and 0 otherwise; disabled wins when a
    // switch is both.
    pIcon->Draw(pDC, pt, !bEnabled ? 1 : pSwitch->bChecked ? 3 : 0, sz);
  }
  return x - rc.left;
}

// Draws the pane's background, button face, icon and text or markup, in that order. rc is a copy,
// so narrowing it here does not affect the caller.
void CKTPStatusBarPaintManager::DrawStatusBarPaneEntry(CDC* pDC, CRect rc, CKTPStatusBarPane* pPane) {
  CKTPStatusBar* pBar = pPane->GetStatusBar();
  const BOOL bEnabled = pPane->IsEnabled();
  const BOOL bDrawText = bEnabled || (pBar && pBar->IsDrawDisabledText());

  // A colour of -1 means the pane has none of its own. The fill stays one pixel inside the edges
  // unless the pane has no borders, which keeps the frame visible.
  if (pPane->GetBackgroundColor() != static_cast<COLORREF>(-1)) {
    CRect rcBack = rc;
    if (!(pPane->GetStyle() & KTP_SBPS_NOBORDERS)) rcBack.DeflateRect(1, 1);
    pDC->FillSolidRect(rcBack, pPane->GetBackgroundColor());
  }
  if (pPane->IsButton()) DrawPaneButtonBack(pDC, rc, pPane);

  CFont* pFont = pPane->GetTextFont() ? pPane->GetTextFont() : m_pPaintManager->GetStatusFont();
  // The font stays selected until the function ends, so GetTextExtent below measures with the same
  // font that DrawText uses.
  CKTPFontDC font(pDC, pFont && pFont->GetSafeHandle() ? pFont : nullptr);
  const CRect rcMargins = pPane->GetMargins();
  // The margins come off only now, so the background and the button face above cover the whole
  // pane.
  rc.left += rcMargins.left;
  rc.top += rcMargins.top;
  rc.right -= rcMargins.right;
  rc.bottom -= rcMargins.bottom;

  // A disabled pane shows text or markup only if its bar draws disabled text; its icon is drawn
  // either way.
  const CString strText = bDrawText ? pPane->GetText() : CString();
  CKTPMarkupUIElement* pMarkup = bDrawText ? pPane->GetMarkupElement() : nullptr;
  CKTPImageManagerIcon* pIcon = nullptr;
  if (pPane->GetIconId() && pBar) pIcon = pBar->GetImageManager()->GetImage(pPane->GetIconId(), 0);

  COLORREF clrText;
  // The pane's own colour wins in both states. Without one, an enabled pane takes the colour that
  // fits its button state and a disabled one the grey standard.
  if (bEnabled)
    clrText = pPane->GetTextColor() != static_cast<COLORREF>(-1) ? pPane->GetTextColor() : GetPaneTextColor(pPane);
  else
    clrText = pPane->GetTextGrayColor() != static_cast<COLORREF>(-1) ? pPane->GetTextGrayColor()
                                                                     : static_cast<COLORREF>(m_clrTextGray);
  pDC->SetTextColor(clrText);
  if (pMarkup) {
    const HFONT hFont = pFont ? static_cast<HFONT>(pFont->GetSafeHandle()) : nullptr;
    // The markup is given the pane's font and colour before it is measured below, so its size is
    // worked out with that font.
    KTPMarkupSetDefaultFont(KTPMarkupElementContext(pMarkup), hFont, clrText);
  }

  const CSize szIcon = pIcon ? IconDrawSize(m_pPaintManager, pIcon, rc) : CSize(0, 0);
  const int nGap = KTPDpiHelper()->ScaleX(2);

  // Aligned content moves only when it fits; otherwise it stays at the left.
  const int nAlignment = pPane->GetTextAlignment();
  // Alignment 1 centres the content and 2 puts it at the right; other values leave it at the left.
  if (nAlignment == 1 || nAlignment == 2) {
    int cxText = 0;
    if (pMarkup)
      cxText = KTPMarkupMeasureElement(pMarkup, INT_MAX, INT_MAX).cx;
    else if (!strText.IsEmpty())
      cxText = pDC->GetTextExtent(strText).cx;
    int cx = cxText + szIcon.cx;
    // The gap counts only between an icon and a text, so an icon alone is centred exactly.
    if (pIcon && cxText > 0) cx += nGap;
    // With rc from 0 to 100 and content 40 wide, right alignment starts at 60 and centring at 50 -
    // 20 = 30.
    if (cx <= rc.Width()) rc.left = nAlignment == 2 ? rc.right - cx : rc.CenterPoint().x - cx / 2;
  }

  if (pIcon) {
    // An icon larger than the room left is skipped rather than cut, but the text still starts
    // after its width and the gap.
    if (szIcon.cx <= rc.Width() && szIcon.cy <= rc.Height()) {
      const CPoint pt(rc.left, rc.top + (rc.Height() - szIcon.cy) / 2);
      pIcon->Draw(pDC, pt, bEnabled ? 0 : 1, szIcon);
    }
    rc.left += szIcon.cx + nGap;
  }

  if (pMarkup) {
    // Measured again with the room that is really left, because the measurement for the alignment
    // had no limits.
    KTPMarkupMeasureElement(pMarkup, rc.Width(), rc.Height());
    KTPMarkupRenderElement(pMarkup, pDC->GetSafeHdc(), rc);
  } else if (!strText.IsEmpty()) {
    // Transparent mode keeps the text from painting a box over the background or button face; the
    // old mode is put back for the caller.
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    // DT_NOPREFIX shows an ampersand as it is, and DT_NOCLIP lets a text wider than rc run past
    // its edge.
    pDC->DrawText(strText, rc,
                  DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX | KTPGetDrawTextRtlFlags());
    pDC->SetBkMode(nOldMode);
  }
}
