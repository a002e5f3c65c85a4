// The ribbon's bitmap look of the command bars: buttons, split buttons,
// fields, marks, menu rows, keyboard tips and the status bar from the
// style's ribbon images, the rest as the bitmap look draws it.
#include "toolkit/themes/ribbon/KTPRibbonTheme.h"

#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/tracking/KTPCommandBarKeyboardTip.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/frame/KTPRibbonOffice2007FrameTheme.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/commandbars/paint/KTPRibbonPainterEntries.h"
#include "toolkit/commandbars/shadow/KTPShadowManager.h"
#include "toolkit/commandbars/statusbar/KTPStatusBar.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/themes/KTPThemesShared.h"
#include "toolkit/themes/ribbon/KTPRibbonStatusBarTheme.h"

// Draws command bars, controls, menu rows, keyboard tips and the status bar from named images of
// the loaded style. A drawing method turns a control's flags into a state number, and
// DrawStyleImage or DrawStyleImageCentred takes that state's cell from the image; a FALSE from
// them is the cue to fall back on the base look. RefreshMetrics caches the style's colours and the
// flat-groups flag, so it has to run before drawing can show a newly loaded style. The constructor
// installs a status-bar painter that calls back into the DrawStatusBar methods here.
IMPLEMENT_DYNAMIC(CKTPRibbonTheme, CKTPResourceTheme)

using ktp_themes_detail::IsKeyboardState;
using ktp_themes_detail::SX;
using ktp_themes_detail::SY;

namespace {

// All bits set, which RGB can't produce, so it can stand for "no colour": either the style names
// none, or an image is to be drawn without a transparency key.
constexpr COLORREF kRibbonLookNoColor = static_cast<COLORREF>(-1);
// Passed to DrawImage as the transparency key for pieces that lie over something already painted.
constexpr COLORREF kRibbonLookKey = RGB(255, 0, 255);

// The argument is ignored because the same look is made for any number; each call allocates a new
// one, so the caller has to take ownership.
CKTPPaintManager* CreateRibbonLook(int /*nTheme*/) { return new CKTPRibbonTheme(); }

// The result is four border widths packed in a CRect, not a rectangle: 4 gives left, top, right
// and bottom all 4, which IsRectEmpty would call empty.
CRect RibbonLookMargins(int n) { return CRect(n, n, n, n); }

// A control without a parent bar counts as being on a normal bar, so callers that test for a popup
// need no null check of their own.
int RibbonLookBarType(CKTPControl* pControl) {
  CKTPCommandBar* pBar = pControl ? pControl->GetParent() : nullptr;
  return pBar ? pBar->GetType() : ktpBarTypeNormal;
}

// Tells whether a bar lies on composed glass: docked at the top, not a popup, and with DWM on.
// Painting there needs alpha as well as colour, which is why the bar methods below branch on it.
BOOL RibbonLookTopOnDwm(CKTPCommandBar* pBar) {
  return pBar && pBar->GetPosition() == ktpBarTop && pBar->GetType() != ktpBarTypePopup && pBar->IsDwmEnabled();
}

// First and last of a row of grouped controls.
BOOL RibbonLookBeginsRow(CKTPControl* pControl) { return pControl->GetBeginGroup() || pControl->GetWrap(); }
// A control ends its row if nothing follows it or if its follower begins a new row. A control
// outside any collection counts as an end, so a lone grouped button gets a closed right side.
BOOL RibbonLookEndsRow(CKTPControl* pControl) {
  CKTPControls* pControls = pControl->GetControls();
  if (!pControls) return TRUE;
  const long nNext = pControls->GetNext(pControl->GetIndex(), 1, FALSE);
  // An index that isn't past this one means there is no follower: for a control at 4, a result of
  // 0 or -1 ends the row.
  if (nNext <= pControl->GetIndex()) return TRUE;
  CKTPControl* pNext = pControls->GetAt(nNext);
  return !pNext || RibbonLookBeginsRow(pNext);
}

}  // namespace

void KTPInstallRibbonTheme() {
  // The look draws its frame from its bitmaps: composed frames are off.
  static const KTPPaintManagerThemeEntry entry = {6, &CreateRibbonLook, FALSE};
  // The entry is static, so the pointer handed over here stays valid after this function returns.
  KTPInstallPaintManagerThemes(&entry, 1);
}

// Sets the fixed sizes, font choice and helper painters. The style's colours are not read here;
// they come with RefreshMetrics.
CKTPRibbonTheme::CKTPRibbonTheme() {
  CKTPRibbonOffice2007FrameTheme* pFrame = new CKTPRibbonOffice2007FrameTheme(this);
  // A starting value: RefreshMetrics sets it again from the style's group spacing.
  pFrame->m_bFrameStatusBar = TRUE;
  m_pFramePaintManager = pFrame;
  m_bClearTypeTextQuality = TRUE;
  m_nSplitButtonDropDownWidth = SX(12);
  m_nSplitButtonPopupWidth = SX(26);
  m_bUsePreferredFace = TRUE;
  m_strPreferredFace = L"Segoe UI";
  if (m_pShadowManager) m_pShadowManager->m_nShadowOptions = ktpShadowAlways;
  m_nPopupItemHeight = SY(22);
  m_bOffsetPopupLabelText = FALSE;
  m_rcMessageBarMargin = CRect(0, 0, 0, SY(1));
  // The status bar is drawn from the ribbon's status-bar images.
  delete m_pStatusBarPaintManager;
  // Cleared before the allocation below: if that throws, the base class is destroyed with a null
  // member instead of a pointer to the deleted painter.
  m_pStatusBarPaintManager = nullptr;
  m_pStatusBarPaintManager = new CKTPStatusBarThemeRibbon(this);
}

CKTPRibbonTheme::~CKTPRibbonTheme() = default;

// ---------------------------------------------------------------------------
// Metrics.

void CKTPRibbonTheme::RefreshMetrics() {
  // The base class goes first so that the values below override its own. The members are then
  // given defaults before the style is asked, otherwise a refresh without a valid style would keep
  // the colours of the one before.
  CKTPResourceTheme::RefreshMetrics();
  m_bFlatGroups = FALSE;
  m_clrEditNormal = kRibbonLookNoColor;
  m_clrEditSelected = RGB(255, 255, 255);
  m_clrMenuSeparator = RGB(197, 197, 197);
  m_clrRibbonText = kRibbonLookNoColor;
  m_clrRibbonGrayText = RGB(141, 141, 141);
  m_clrGripperShadow = RGB(197, 197, 197);
  m_clrEditDisabledBorder = GetIndexedColor(53);
  CKTPResourceImages* pImages = GetImages();
  if (pImages->IsValid()) {
    auto read = [pImages](LPCWSTR lpszSection, LPCWSTR lpszKey, COLORREF clrDefault) {
      return pImages->GetImageColor(lpszSection, lpszKey, clrDefault);
    };
    // Only an explicit spacing of 0 makes the groups flat; a style without the key yields -1 and
    // keeps them separate.
    m_bFlatGroups = pImages->GetImageInt(L"Ribbon", L"GroupSpacing", -1) == 0;
    // A key missing from the style stores the no-colour marker in the table. GetStateTextColor
    // looks for that marker and then asks the base look, so the default here must stay
    // kRibbonLookNoColor.
    m_clrTable[46].SetStandardValue(read(L"Ribbon", L"GroupClientText", kRibbonLookNoColor));
    m_clrTable[60].SetStandardValue(RGB(141, 141, 141));
    m_clrEditNormal = read(L"Ribbon", L"ControlEditNormal", kRibbonLookNoColor);
    m_clrEditSelected = read(L"Ribbon", L"ControlEditSelected", RGB(255, 255, 255));
    m_clrTable[44].SetStandardValue(read(L"Ribbon", L"MenuPopupText", kRibbonLookNoColor));
    const COLORREF clrGripper = read(L"Ribbon", L"MenuPopupGripper", kRibbonLookNoColor);
    // The same colour at both ends makes the ordinary icon strip plain, while the expanded one
    // below can run from light to dark. If either end is the no-colour marker, FillPopupIconStrip
    // leaves the strip to the base look.
    m_grcMenuGripper.SetStandardValue(clrGripper, clrGripper, 0.5f);
    m_grcMenuExpandedGripper.SetStandardValue(read(L"Ribbon", L"MenuPopupExpandedGripperLight", kRibbonLookNoColor),
                                              read(L"Ribbon", L"MenuPopupExpandedGripperDark", kRibbonLookNoColor),
                                              0.5f);
    if (m_pShadowManager) m_pShadowManager->m_clrShadow = 0;
    m_clrTable[35].SetStandardValue(RGB(167, 167, 167));
    m_clrTable[45].SetStandardValue(read(L"Ribbon", L"ControlHighlightText", kRibbonLookNoColor));
    m_clrTable[43].SetStandardValue(RGB(134, 134, 134));
    m_clrTable[41].SetStandardValue(RGB(250, 250, 250));
    m_clrMenuSeparator = read(L"Ribbon", L"MenuPopupSeparator", RGB(197, 197, 197));
    m_grcPopuped.SetStandardValue(RGB(233, 238, 238), RGB(233, 238, 238), 0.5f);
    m_clrRibbonText = read(L"Ribbon", L"RibbonText", kRibbonLookNoColor);
    m_clrRibbonGrayText = read(L"Ribbon", L"RibbonGrayText", RGB(141, 141, 141));
    m_clrGripperShadow = read(L"Ribbon", L"MenuPopupGripperShadow", RGB(197, 197, 197));
    m_clrEditDisabledBorder = read(L"Toolbar", L"ControlEditDisabledBorder", GetIndexedColor(53));
  }
  // The frame follows the group style, replacing what the constructor chose: a spacing of 0 gives
  // m_bFrameStatusBar FALSE and rounded bottom corners, anything else the reverse.
  if (CKTPFramePaintManager* pFrame = m_pFramePaintManager) {
    pFrame->m_bFrameStatusBar = !m_bFlatGroups;
    pFrame->m_bRoundedBottomCorners = m_bFlatGroups;
  }
  RebuildDiscImage();
}

// ---------------------------------------------------------------------------
// Images.

CKTPResourceImage* CKTPRibbonTheme::StyleImage(LPCWSTR lpszName) {
  // Null covers three cases alike: no valid style, no image of that name, and an image without any
  // pixels. Callers use the result both as the picture and as the test for falling back, and none
  // of them deletes it.
  if (!GetImages()->IsValid()) return nullptr;
  CKTPResourceImage* pImage = LoadImage(lpszName);
  return pImage && pImage->GetWidth() > 0 && pImage->GetHeight() > 0 ? pImage : nullptr;
}

BOOL CKTPRibbonTheme::DrawStyleImage(CDC* pDC, LPCWSTR lpszName, CRect rc, int nState, int nCount, int nMargin,
                                     BOOL bTransparent, BOOL bGlass) {
  // The result tells whether the style has the image, not whether anything was painted. Callers
  // fall back on the base look on FALSE, so a null pDC also counts as a missing image.
  CKTPResourceImage* pImage = pDC ? StyleImage(lpszName) : nullptr;
  if (!pImage) return FALSE;
  // A state of -1 means that the piece shows nothing at rest. This still returns TRUE, because
  // FALSE would make the caller paint the base look's face over an idle control.
  if (nState < 0 || rc.IsRectEmpty()) return TRUE;
  pImage->DrawImage(pDC, rc, pImage->GetSource(nState, nCount), RibbonLookMargins(nMargin),
                    bTransparent ? kRibbonLookKey : kRibbonLookNoColor, bGlass ? 1 : 0);
  return TRUE;
}

// Draws the cell at its own size, scaled for the screen, instead of stretching it as
// DrawStyleImage does. There is no test for a negative state here, so callers must pass 0 or more.
BOOL CKTPRibbonTheme::DrawStyleImageCentred(CDC* pDC, LPCWSTR lpszName, CRect rc, int nState, int nCount) {
  CKTPResourceImage* pImage = pDC ? StyleImage(lpszName) : nullptr;
  if (!pImage) return FALSE;
  const CRect rcSrc = pImage->GetSource(nState, nCount);
  const int cx = SX(rcSrc.Width()), cy = SY(rcSrc.Height());
  // The spare space is halved: a cell 7 wide in a rectangle 17 wide begins (17 - 7) / 2 = 5 pixels
  // from its left.
  const CPoint pt(rc.left + (rc.Width() - cx) / 2, rc.top + (rc.Height() - cy) / 2);
  pImage->DrawImage(pDC, CRect(pt, CSize(cx, cy)), rcSrc, CRect(0, 0, 0, 0), kRibbonLookKey);
  return TRUE;
}

// The answer decides two things for the callers: the glass flag given to DrawImage, and whether a
// field has its alpha filled in after drawing.
BOOL CKTPRibbonTheme::IsControlOnGlass(CKTPControl* pControl, const CRect& rc) {
  CKTPCommandBar* pBar = pControl ? pControl->GetParent() : nullptr;
  if (!pBar) return FALSE;
  if (RibbonLookTopOnDwm(pBar)) return TRUE;
  // The ribbon supplies this test through a function pointer that may be null; without it, a bar
  // that isn't a top bar on DWM counts as opaque.
  const KTPRibbonPainterEntries& entries = KTPRibbonPainter();
  return entries.pfnIsCompositedRect ? entries.pfnIsCompositedRect(pBar, rc) : FALSE;
}

// Cuts one scaled pixel from each corner of the window. The region is built from the present size
// and doesn't follow a later resize, so it has to be set again after one.
void CKTPRibbonTheme::SetRoundRegion(CKTPCommandBar* pBar) {
  if (!pBar || !::IsWindow(pBar->GetSafeHwnd())) return;
  CRect rc;
  pBar->GetWindowRect(&rc);
  const int w = rc.Width(), h = rc.Height(), x1 = SX(1), y1 = SY(1);
  // In a smaller window the inset rectangles below would be empty or turned inside out.
  if (w <= 2 * x1 || h <= 2 * y1) return;
  // Three bands from top to bottom that touch but don't overlap, as region data requires. A 100 by
  // 50 window at a scale of 1 gives (1,0)-(99,1), (0,1)-(100,49) and (1,49)-(99,50), which leaves
  // out the four corner pixels.
  const RECT rects[3] = {{x1, 0, w - x1, y1}, {0, y1, w, h - y1}, {x1, h - y1, w - x1, h}};
  BYTE data[sizeof(RGNDATAHEADER) + sizeof(rects)];
  auto* pData = reinterpret_cast<RGNDATA*>(data);
  pData->rdh.dwSize = sizeof(RGNDATAHEADER);
  pData->rdh.iType = RDH_RECTANGLES;
  pData->rdh.nCount = 3;
  pData->rdh.nRgnSize = sizeof(rects);
  pData->rdh.rcBound = {0, 0, w, h};
  memcpy(pData->Buffer, rects, sizeof(rects));
  HRGN hRgn = ::ExtCreateRegion(nullptr, sizeof(data), pData);
  // The window owns the region from here on.
  if (hRgn && !::SetWindowRgn(pBar->GetSafeHwnd(), hRgn, FALSE)) ::DeleteObject(hRgn);
}

void CKTPRibbonTheme::OnBeforePopupBarShown(CKTPPopupBar* pPopupBar) {
  CKTPResourceTheme::OnBeforePopupBarShown(pPopupBar);
  // Done after the base class has had its turn, and only for bars in the popup position; a popup
  // bar placed elsewhere keeps its square corners.
  if (pPopupBar && pPopupBar->GetPosition() == ktpBarPopup) SetRoundRegion(pPopupBar);
}

// ---------------------------------------------------------------------------
// State tables.

int CKTPRibbonTheme::GetButtonState(BOOL bEnabled, int nSelected, int nPressed, BOOL bChecked, BOOL bPopuped) {
  // Picks a cell of the four-state button images: 0 hot, 1 pressed, 2 checked or with its popup
  // open, 3 checked and hot; -1 draws nothing. The order of the tests is the precedence. A
  // disabled button gets a face only in a keyboard state, so that keyboard users can still see
  // where they are.
  if (!bEnabled) return IsKeyboardState(nSelected) ? 0 : -1;
  if (bPopuped) return 2;
  // A checked button that is being pressed passes on to the tests below: with the selection still
  // on it the result is 1, with the press alone it is 0.
  if (bChecked && !nPressed) return nSelected ? 3 : 2;
  if (IsKeyboardState(nPressed)) return 1;
  if (nSelected && nPressed) return 1;
  if (nSelected || nPressed) return 0;
  return -1;
}

// State of the command half of a split button, to be read together with GetSplitDropDownState. A
// selection of 4 lies on this half and 5 on the drop-down. Enabled and unchecked, a selection of 4
// gives 0 here and 4 there, while 5 gives 5 here and 0 there, so the half under the selection is
// hot and its partner takes a weaker shared face.
int CKTPRibbonTheme::GetSplitCommandState(int nEnabled, int nSelected, int nPressed, BOOL bPopuped, int nChecked,
                                          BOOL bFlatGroups) {
  // An nEnabled of 5 gives this half a cell of its own once the button is active; the drop-down
  // half does the same for 4. At rest both fall through to the ordinary tests.
  if (nEnabled == 5 && (nSelected || nPressed || bPopuped)) return 4;
  if (!nEnabled) return IsKeyboardState(nSelected) ? 5 : -1;
  if (nChecked) {
    if (bPopuped) return bFlatGroups ? 1 : 5;
    if (!nPressed) return nSelected ? 3 : 2;
    // A press whose selection has moved away shows the plain checked face, 2, instead of the
    // pressed one.
    return IsKeyboardState(nPressed) || nSelected ? 1 : 2;
  }
  if (bPopuped) return bFlatGroups ? 1 : 5;
  if (IsKeyboardState(nPressed)) return 1;
  if (nSelected && nPressed) return 1;
  if (nSelected) return nSelected == 4 ? 0 : 5;
  if (nPressed) return 5;
  return -1;
}

// State of the drop-down half, with cells numbered differently from the command half: here 4 is
// the shared face, which is 5 there, and 2 is the open or checked one. The two functions must be
// given the same flags, or the halves won't match.
int CKTPRibbonTheme::GetSplitDropDownState(int nEnabled, int nSelected, int nPressed, BOOL bPopuped, int nChecked,
                                           BOOL bFlatGroups) {
  if (nEnabled == 4 && (nSelected || nPressed || bPopuped)) return 3;
  if (!nEnabled) return IsKeyboardState(nSelected) ? 4 : -1;
  if (nChecked) {
    if (bPopuped) return 2;
    if (!nSelected && !nPressed) return 2;
    if (IsKeyboardState(nPressed)) return 0;
    if (nSelected && nPressed) return 0;
    if (nSelected == 5) return 0;
    return bFlatGroups ? 2 : 4;
  }
  if (bPopuped) return 2;
  // Flat groups show a pressed button's drop-down with the shared face, 4, where the others show
  // it hot, 0. This is tested after the open popup, which gives 2 in both styles.
  if (IsKeyboardState(nPressed) || (nSelected && nPressed)) return bFlatGroups ? 4 : 0;
  if (nSelected) return nSelected == 5 ? 0 : 4;
  if (nPressed) return 4;
  return -1;
}

// The twelve cells are three runs of four, one for each check value, and each run goes idle, hot,
// pressed, disabled. A hot box with nChecked 2 gives 1 + 8 = 9; a disabled one with nChecked 1
// gives 3 + 4 = 7.
int CKTPRibbonTheme::GetCheckBoxState(BOOL bEnabled, BOOL bSelected, BOOL bPressed, int nChecked) {
  const int nBase = !bEnabled ? 3 : bPressed ? 2 : bSelected ? 1 : 0;
  return nBase + (nChecked == 1 ? 4 : nChecked == 2 ? 8 : 0);
}

// Two pictures serve two row sizes, and the limit scales with the screen. At 96 dpi a row 32 high
// takes the 22 image, and one of 33 the 54 image.
LPCWSTR CKTPRibbonTheme::GetMenuItemImage(int cy, BOOL bEnabled) {
  if (cy < SY(33)) return bEnabled ? L"MENUSELECTEDITEM22" : L"MENUSELECTEDDISABLEDITEM22";
  return bEnabled ? L"MENUSELECTEDITEM54" : L"MENUSELECTEDDISABLEDITEM54";
}

// ---------------------------------------------------------------------------
// Control faces.

void CKTPRibbonTheme::DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled,
                                          BOOL bChecked, BOOL bPopuped, int nBarType, int nBarPosition) {
  if (!pDC) return;
  if (!GetImages()->IsValid()) {
    CKTPResourceTheme::DrawStateBackground(pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped, nBarType,
                                           nBarPosition);
    return;
  }
  // Rows of popup menus have their own images and use neither bPressed nor bPopuped. Checked is
  // tested before selected, so a checked row keeps its check face while selected.
  if (nBarType == ktpBarTypePopup && nBarPosition == ktpBarPopup) {
    if (bChecked) {
      if (DrawStyleImage(pDC, L"MENUCHECKEDITEM", rc, bEnabled ? 0 : 1, 2, 2)) return;
    } else if (bSelected) {
      // bSelected carries more than TRUE or FALSE: a keyboard state still highlights a disabled
      // row, while any other selection leaves it bare.
      if (!bEnabled && !IsKeyboardState(bSelected)) return;
      if (DrawStyleImage(pDC, GetMenuItemImage(rc.Height(), bEnabled), rc, 0, 1, 4)) return;
    }
    // Reached by a row that is neither checked nor selected, and by one whose image the style
    // lacks.
    CKTPResourceTheme::DrawStateBackground(pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped, nBarType,
                                           nBarPosition);
    return;
  }
  const int nState = GetButtonState(bEnabled, bSelected, bPressed, bChecked, bPopuped);
  // Has to come before the image is looked up: if the style lacked the image, an idle button would
  // otherwise drop into the base look's painting below.
  if (nState < 0) return;
  if (!DrawStyleImage(pDC, rc.Height() < SY(33) ? L"TOOLBARBUTTONS22" : L"TOOLBARBUTTONS50", rc, nState, 4, 8,
                      FALSE))
    CKTPResourceTheme::DrawStateBackground(pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped, nBarType,
                                           nBarPosition);
}

// Paints the two halves of a split button from two images. The states come from the pair of
// split-state functions, fed with the same flags, and the halves meet without a gap or an overlap.
void CKTPRibbonTheme::DrawSplitButtonBackground(CDC* pDC, CKTPControl* pControl, CRect rc) {
  if (!pDC || !pControl) return;
  CKTPRibbonGroup* pGroup = pControl->GetRibbonGroup();
  // Grouping takes precedence over the button's style: a grouped control is split left and right
  // even if its caption is below the icon.
  const BOOL bGrouped = pGroup && pGroup->m_bControlsGrouping;
  const BOOL bVertical = !bGrouped && pControl->GetStyle() == ktpButtonIconAndCaptionBelow;
  LPCWSTR lpszCommand, lpszDropDown;
  if (bGrouped) {
    // The command half can only be the left end of a row and the drop-down half only the right
    // end. A control alone in its row therefore gets the LEFT and RIGHT pieces, and one in the
    // middle gets the two CENTER pieces.
    lpszCommand = RibbonLookBeginsRow(pControl) ? L"TOOLBARBUTTONSSPECIALSPLITLEFT" : L"TOOLBARBUTTONSSPECIALSPLITCENTER";
    lpszDropDown = RibbonLookEndsRow(pControl) ? L"TOOLBARBUTTONSSPECIALSPLITDROPDOWNRIGHT"
                                               : L"TOOLBARBUTTONSSPECIALSPLITDROPDOWNCENTER";
  } else {
    lpszCommand = bVertical ? L"TOOLBARBUTTONSSPLIT50" : L"TOOLBARBUTTONSSPLIT22";
    lpszDropDown = bVertical ? L"TOOLBARBUTTONSSPLITDROPDOWN50" : L"TOOLBARBUTTONSSPLITDROPDOWN22";
  }
  // Both images are required before anything is touched, so a style with just one of them can't
  // leave half a button behind. In that case nothing is drawn and pDC keeps its text settings.
  if (!StyleImage(lpszCommand) || !StyleImage(lpszDropDown)) return;

  const int nEnabled = pControl->GetEnabled();
  // The text colour and the background mode are not put back at the end, so they stay in force on
  // pDC after this returns.
  pDC->SetTextColor(nEnabled ? RGB(21, 66, 139) : RGB(141, 141, 141));
  pDC->SetBkMode(TRANSPARENT);

  const int w = m_nSplitButtonDropDownWidth;
  CRect rcCommand = rc, rcDropDown = rc;
  if (bVertical) {
    // With the caption below, the drop-down is the bottom strip; otherwise it is the right one. A
    // button from 0 to 60 with a drop-down width of 12 has its command half from 0 to 48 and the
    // drop-down from 48 to 60.
    rcCommand.bottom = rc.bottom - GetSplitDropDownHeight();
    rcDropDown.top = rcCommand.bottom;
  } else {
    rcCommand.right = rc.right - w;
    rcDropDown.left = rcCommand.right;
  }
  const int nSelected = pControl->GetSelected(), nPressed = pControl->GetPressed();
  const BOOL bPopuped = pControl->GetPopuped();
  const int nChecked = pControl->GetChecked();  // its action's while its own is -1
  int nCommand = GetSplitCommandState(nEnabled, nSelected, nPressed, bPopuped, nChecked, m_bFlatGroups);
  int nDropDown = GetSplitDropDownState(nEnabled, nSelected, nPressed, bPopuped, nChecked, m_bFlatGroups);
  // The joined pieces begin with their face at rest: "not drawn" is their
  // state 0.
  if (bGrouped) {
    ++nCommand;
    ++nDropDown;
  }
  const BOOL bGlass = IsControlOnGlass(pControl, rc);
  // The joined images have one cell more, the face at rest, hence 7 and 6 instead of 6 and 5. For
  // a button that isn't grouped, -1 still reaches DrawStyleImage and draws nothing.
  DrawStyleImage(pDC, lpszCommand, rcCommand, nCommand, bGrouped ? 7 : 6, 2, TRUE, bGlass);
  DrawStyleImage(pDC, lpszDropDown, rcDropDown, nDropDown, bGrouped ? 6 : 5, 2, TRUE, bGlass);
  // The arrow is drawn here only for the side-by-side layouts, after the faces that would cover
  // it. With nEnabled 4 it takes the disabled look although the control as a whole is not
  // disabled.
  if (!bVertical)
    DrawPopupGlyph(pDC, pControl, CPoint(rc.right - w / 2 - SX(1), (rc.top + rc.bottom) / 2), nSelected, bPopuped,
                   nEnabled == 4 ? FALSE : nEnabled, FALSE);
}

void CKTPRibbonTheme::DrawPopupGlyph(CDC* pDC, CKTPControl* pControl, CPoint pt, BOOL bSelected, BOOL bPopuped,
                                     BOOL bEnabled, BOOL bVertical) {
  // The style's arrow image is used for the non-vertical form only; a vertical arrow, a null pDC
  // or a missing image goes to the base look.
  CKTPResourceImage* pImage = !bVertical && pDC ? StyleImage(L"TOOLBARBUTTONDROPDOWNGLYPH") : nullptr;
  if (!pImage) {
    CKTPResourceTheme::DrawPopupGlyph(pDC, pControl, pt, bSelected, bPopuped, bEnabled, bVertical);
    return;
  }
  // Disabled outranks selected, and bPopuped makes no difference to the image, so an open button
  // shows the same arrow as a closed one.
  const int nState = !bEnabled ? 3 : bSelected ? 1 : 0;
  // The rectangle is 5 by 4 at 96 dpi with pt just left of its middle: for (53,11) it runs from 51
  // to 56 and from 9 to 13.
  const CRect rc(pt.x - SX(2), pt.y - SY(2), pt.x + SX(3), pt.y + SY(2));
  pImage->DrawImage(pDC, rc, pImage->GetSource(nState, 4), CRect(0, 0, 0, 0), kRibbonLookKey,
                    IsControlOnGlass(pControl, rc) ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Fields.

COLORREF CKTPRibbonTheme::GetEditBackgroundColor(CKTPControl* pControl) {
  // The order of the tests is the precedence: disabled, then selected, then being on a popup, then
  // the style's normal colour. A field selected on a popup thus gets the selected colour and not
  // the popup's.
  if (!pControl || !GetImages()->IsValid()) return CKTPResourceTheme::GetEditBackgroundColor(pControl);
  if (!pControl->GetEnabled()) return GetIndexedColor(15);
  if (pControl->GetSelected()) return m_clrEditSelected;
  if (RibbonLookBarType(pControl) == ktpBarTypePopup) return GetIndexedColor(41);
  // The marker means that the style gives no ControlEditNormal; used as a colour it would be
  // meaningless, so the window colour takes its place.
  return m_clrEditNormal != kRibbonLookNoColor ? m_clrEditNormal : GetIndexedColor(COLOR_WINDOW);
}

void CKTPRibbonTheme::DrawFieldFrame(CDC* pDC, CKTPControl* pControl, CRect rcField, BOOL bFill) {
  // Neither pointer is tested here: both callers have done so before they call. A disabled field
  // is filled whatever bFill says, and starts one scaled pixel further right than an enabled one.
  if (!pControl->GetEnabled()) {
    rcField.left += SX(1);
    pDC->FillSolidRect(rcField, GetEditBackgroundColor(pControl));
    // A disabled field reached by keyboard gets the border of an enabled one, so that it stands
    // out among other disabled fields.
    const COLORREF clr = IsKeyboardState(pControl->GetSelected()) ? GetIndexedColor(53) : m_clrEditDisabledBorder;
    pDC->Draw3dRect(rcField, clr, clr);
    return;
  }
  // Without bFill only the outline is drawn and the background already painted shows through.
  if (bFill) pDC->FillSolidRect(rcField, GetEditBackgroundColor(pControl));
  const COLORREF clr = GetIndexedColor(53);
  pDC->Draw3dRect(rcField, clr, clr);
}

CSize CKTPRibbonTheme::DrawComboBoxControl(CDC* pDC, CKTPControlComboBox* pControl, BOOL bDraw) {
  // Measuring calls go to the base look as well, so the code below only ever draws and its return
  // value carries no size.
  if (!bDraw || !pDC || !pControl || !StyleImage(L"TOOLBARBUTTONSCOMBODROPDOWN"))
    return CKTPResourceTheme::DrawComboBoxControl(pDC, pControl, bDraw);
  // Calls the general painter directly, past CKTPResourceTheme's own version. It has to come
  // before the field, which is painted to the right of the label's width.
  CKTPPaintManager::DrawComboBoxControl(pDC, pControl, TRUE);
  CFont* pOldFont = pDC->SelectObject(GetIconFont());
  const CRect rc = pControl->GetRect();
  const CRect rcField(rc.left + pControl->GetLabelWidth(), rc.top, rc.right, rc.bottom);
  const BOOL bEnabled = pControl->GetEnabled();
  const int nSelected = pControl->GetSelected();
  const BOOL bPopupBar = RibbonLookBarType(pControl) == ktpBarTypePopup;
  // Cells of the drop-down button: 0 idle, 1 field hot, 2 button hot, 3 list open, 4 disabled. A
  // selection of 1 gives 1 only if GetDropDown is set and the control lacks the focus; any other
  // selection gives 2.
  int nState = 0;
  if (!bEnabled) nState = 4;
  else if (pControl->GetDroppedState()) nState = 3;
  else if (nSelected) nState = !pControl->GetDropDown() || pControl->IsFocused() ? 2 : (nSelected == 1 ? 1 : 2);
  // An idle, enabled combo box on a popup gets an outline only and lets the menu's background
  // show; every other case is filled.
  DrawFieldFrame(pDC, pControl, rcField, !(bPopupBar && bEnabled && nState == 0));
  const CRect rcButton(rc.right - pControl->GetDropDownButtonWidth(), rc.top, rc.right, rc.bottom);
  DrawStyleImage(pDC, L"TOOLBARBUTTONSCOMBODROPDOWN", rcButton, nState, 5, 2);
  pDC->SetTextColor(GetControlTextColor(pControl));
  pControl->DrawComboText(pDC, CRect(rcField.left + SX(3), rc.top + SY(1), rcButton.left, rc.bottom - SY(1)));
  DrawPopupGlyph(pDC, pControl, rcButton.CenterPoint(), nSelected, FALSE, bEnabled, FALSE);
  // Plain GDI painting leaves the alpha of a composed surface at zero, which would let the glass
  // show through text and fills. This must follow the last drawing call, or later strokes would
  // miss it.
  if (IsControlOnGlass(pControl, rc)) FillCompositeAlpha(pDC, rc);
  if (pOldFont) pDC->SelectObject(pOldFont);
  return CSize(0, 0);
}

CSize CKTPRibbonTheme::DrawEditControl(CDC* pDC, CKTPControlEdit* pControl, BOOL bDraw) {
  if (!bDraw || !pDC || !pControl || !GetImages()->IsValid())
    return CKTPResourceTheme::DrawEditControl(pDC, pControl, bDraw);
  const BOOL bEnabled = pControl->GetEnabled();
  const int nSelected = pControl->GetSelected(), nPressed = pControl->GetPressed();
  const BOOL bPopupBar = RibbonLookBarType(pControl) == ktpBarTypePopup;
  // Chosen before the general painter runs, so that it finds the colour already set. The indexes
  // match the table that RefreshMetrics fills: 44, 45 and 35 for normal, selected and disabled on
  // popups, 46 and 60 for enabled and disabled elsewhere.
  pDC->SetTextColor(GetIndexedColor(bPopupBar ? (bEnabled ? (nSelected ? 45 : 44) : 35) : (bEnabled ? 46 : 60)));
  CKTPPaintManager::DrawEditControl(pDC, pControl, TRUE);
  const CRect rc = pControl->GetRect();
  const CRect rcField(rc.left + pControl->GetLabelWidth(), rc.top, rc.right, rc.bottom);
  // On a popup an enabled field is filled only while selected, otherwise just framed.
  DrawFieldFrame(pDC, pControl, rcField, !bPopupBar || nSelected);
  pControl->DrawEditIcon(pDC, CRect(rcField.left + SX(3), rc.top + SY(1), rcField.right - SX(3), rc.bottom - SY(1)));

  if (pControl->IsSpinButtonsVisible()) {
    // The two spin buttons share the height inside the border. A field from 0 to 22 at 96 dpi
    // splits at 11: the upper runs from 1 to 11 and the lower from 11 to 21, each 17 wide.
    const int nMiddle = (rcField.top + rcField.bottom) / 2;
    const CRect rcUp(rcField.right - SX(18), rcField.top + SY(1), rcField.right - SX(1), nMiddle);
    const CRect rcDown(rcUp.left, nMiddle, rcUp.right, rcField.bottom - SY(1));
    const int kUp = CKTPControlEdit::ktpStateSpinUp, kDown = CKTPControlEdit::ktpStateSpinDown;
    // One image holds both buttons: cells 0 to 4 for the upper and 5 to 9 for the lower, each in
    // the order idle, field hot, button hot, pressed, disabled. A press counts only while the
    // control is still selected.
    const int nUp = !bEnabled ? 4 : (nSelected && nPressed == kUp) ? 3 : nSelected == kUp ? 2 : nSelected ? 1 : 0;
    const int nDown =
        !bEnabled ? 9 : (nSelected && nPressed == kDown) ? 8 : nSelected == kDown ? 7 : nSelected ? 6 : 5;
    DrawStyleImage(pDC, L"TOOLBARBUTTONSPINARROWSVERTICAL", rcUp, nUp, 10, 2);
    DrawStyleImage(pDC, L"TOOLBARBUTTONSPINARROWSVERTICAL", rcDown, nDown, 10, 2);
    // The arrows have fewer states than the faces behind them: a hot and a pressed button share 2.
    auto glyph = [&](int nPart) {
      if (!bEnabled) return 3;
      if ((nSelected && nPressed == nPart) || nSelected == nPart) return 2;
      return nSelected ? 1 : 0;
    };
    // The sizes are converted back to 96 dpi, so that screen scaling alone doesn't switch to the
    // large arrows. In the field 22 high the button is 17 by 10, and 10 is not above 12, so the
    // small ones are used. The lower bound of 1 prevents a division by zero.
    const BOOL bLarge = rcUp.Width() * 96 / std::max(1, SX(96)) > 12 && rcUp.Height() * 96 / std::max(1, SY(96)) > 12;
    LPCWSTR lpszGlyphs = bLarge ? L"CONTROLGALLERYSCROLLARROWGLYPHS" : L"TOOLBARBUTTONSPINARROWGLYPHS";
    DrawStyleImageCentred(pDC, lpszGlyphs, rcUp, glyph(kUp), 16);
    // The down arrows follow the up arrows in the same image, four cells later: a hot down button
    // takes 2 + 4 = 6.
    DrawStyleImageCentred(pDC, lpszGlyphs, rcDown, glyph(kDown) + 4, 16);
  }

  DrawEditBuddyButton(pDC, pControl, nSelected, nPressed, bEnabled);
  if (IsControlOnGlass(pControl, rc)) FillCompositeAlpha(pDC, rc);
  return CSize(0, 0);
}

// ---------------------------------------------------------------------------
// Bars.

void CKTPRibbonTheme::FillBarBackground(CDC* pDC, CKTPCommandBar* pBar) {
  if (!pDC || !pBar) return;
  const CRect rc = GetBarClientRect(pBar);
  if (RibbonLookTopOnDwm(pBar)) {
    // On a composed surface, black written by GDI has zero alpha and therefore shows as clear
    // glass. Any other colour would mix with the glass.
    pDC->FillSolidRect(rc, RGB(0, 0, 0));
    return;
  }
  const int nPosition = pBar->GetPosition();
  if (nPosition == ktpBarPopup) {
    // Each image branch returns only when the style really has the image; otherwise control
    // reaches the base look at the end.
    if (DrawStyleImage(pDC, L"POPUPBARFRAME", rc, 0, 1, 4, FALSE)) return;
  } else if (!IsFlatBar(pBar)) {
    // A position that is neither horizontal nor vertical has no face image and leaves a null name,
    // which is tested before drawing.
    LPCWSTR lpszFace = ktp_themes_detail::IsHorizontalPosition(nPosition) ? L"TOOLBARFACEHORIZONTAL"
                       : ktp_themes_detail::IsVerticalPosition(nPosition) ? L"TOOLBARFACEVERTICAL"
                                                                          : nullptr;
    if (lpszFace && DrawStyleImage(pDC, lpszFace, rc, 0, 1, 5, FALSE)) return;
  }
  CKTPResourceTheme::FillBarBackground(pDC, pBar);
}

COLORREF CKTPRibbonTheme::GetControlTextColor(CKTPControl* pControl) {
  CKTPCommandBar* pBar = pControl ? pControl->GetParent() : nullptr;
  // Only controls that sit directly on a ribbon bar are coloured here. Those inside a ribbon
  // group, on other bars or without a bar take the base look's colour.
  if (!pControl || pControl->GetRibbonGroup() || !pBar || pBar->GetType() != ktpBarTypeRibbon)
    return CKTPResourceTheme::GetControlTextColor(pControl);
  const int nType = pControl->GetType();
  const BOOL bEnabled = pControl->GetEnabled();
  // Check boxes, radio buttons and group popups count as plain whenever they are enabled; other
  // controls only while nothing selects, presses, checks or opens them. A checked push button
  // therefore takes the base look's colour, and a checked check box the ribbon's.
  const BOOL bPlain = nType == ktpControlCheckBox || nType == ktpControlRadioButton ||
                              pControl->IsKindOf(RUNTIME_CLASS(CKTPRibbonGroupControlPopup))
                          ? bEnabled
                          : bEnabled && !pControl->GetSelected() && !pControl->GetPressed() &&
                                !pControl->GetChecked() && !pControl->GetPopuped();
  if (bPlain) {
    auto* pRibbon = DYNAMIC_DOWNCAST(CKTPRibbonBar, pBar);
    // Tested ahead of the style's ribbon colour, since such text lies on glass and not on the
    // ribbon's own background.
    if (pRibbon && pRibbon->IsQuickAccessControl(pControl) && pControl->HasDwmCompositedRect()) {
      // Quick-access text on the glass caption: black, but before Windows 7
      // a maximised frame's glass is dark, and white reads there.
      CKTPSystemVersion* pVersion = m_pSystemVersion ? m_pSystemVersion : KTPSystemVersion();
      if (pVersion->IsWin7OrGreater()) return RGB(0, 0, 0);
      CWnd* pSite = pBar->GetSite();
      return pSite && pSite->GetSafeHwnd() && pSite->IsZoomed() ? RGB(255, 255, 255) : RGB(0, 0, 0);
    }
    // A style without a RibbonText colour falls through to the base look's answer.
    if (m_clrRibbonText != kRibbonLookNoColor) return m_clrRibbonText;
  }
  if (!bEnabled) return m_clrRibbonGrayText;
  return CKTPResourceTheme::GetControlTextColor(pControl);
}

COLORREF CKTPRibbonTheme::GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                            BOOL bPopuped, int nBarType, int nBarPosition) {
  if (!GetImages()->IsValid())
    return CKTPResourceTheme::GetStateTextColor(bSelected, bPressed, bEnabled, bChecked, bPopuped, nBarType,
                                                nBarPosition);
  // The style's menu-bar colour serves idle, enabled items only; an item in any other state goes
  // on to the indexed colours.
  if (nBarType == ktpBarTypeMenuBar && bEnabled && !bSelected && !bPressed && !bChecked && !bPopuped &&
      m_clrMenuBarText.GetColor() != kRibbonLookNoColor)
    return m_clrMenuBarText;
  COLORREF clr = nBarType == ktpBarTypePopup ? GetIndexedColor(bEnabled ? 44 : 35) : GetIndexedColor(bEnabled ? 46 : 60);
  // The table holds the marker where the style lacks a key, and returning it would hand callers a
  // value that is no colour.
  if (clr == kRibbonLookNoColor)
    clr = CKTPResourceTheme::GetStateTextColor(bSelected, bPressed, bEnabled, bChecked, bPopuped, nBarType,
                                               nBarPosition);
  return clr;
}

CSize CKTPRibbonTheme::DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) {
  // The dotted gripper below is for bars on glass only. It takes up no space of its own: measuring
  // gives a size of zero.
  if (!RibbonLookTopOnDwm(pBar)) return CKTPResourceTheme::DrawBarGripper(pDC, pBar, bDraw);
  if (!bDraw || !pDC) return CSize(0, 0);
  const CRect rc = GetBarClientRect(pBar);
  // Dots start 5 down and repeat every 4 until 7 from the bottom. A bar 26 high at 96 dpi stops
  // before 19 and gets four, at 5, 9, 13 and 17.
  for (int y = SY(5); y < rc.Height() - SY(7); y += SY(4)) {
    // The shadow lies one scaled pixel down and right and is drawn first, so that the dot covers
    // their overlap. Both use the opaque fill, because an ordinary one would leave the pixels
    // without alpha on the glass.
    if (!m_bPlainGripper) {
      CRect rcShadow(SX(7), y + SY(1), SX(9), y + SY(3));
      FillSolidRectOpaque(pDC, &rcShadow, GetIndexedColor(5));
    }
    CRect rcDot(SX(6), y, SX(8), y + SY(2));
    FillSolidRectOpaque(pDC, &rcDot, GetIndexedColor(38));
  }
  return CSize(0, 0);
}

CSize CKTPRibbonTheme::DrawBarSeparator(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pControl, BOOL bDraw) {
  if (!pBar || !pControl) return CKTPResourceTheme::DrawBarSeparator(pDC, pBar, pControl, bDraw);
  if (pBar->GetType() == ktpBarTypePopup) {
    if (bDraw && pDC) {
      const CRect rc = pControl->GetRect(), rcRow = pControl->GetRowRect();
      // A control that wraps starts a new column and gets an upright line to its left. Otherwise
      // the line lies above the control and starts after the icon strip, so it doesn't cross the
      // icons.
      if (pControl->GetWrap())
        VerticalLine(pDC, rc.left - SX(2), rcRow.top - SY(1), rcRow.bottom + SY(1), m_clrMenuSeparator);
      else
        HorizontalLine(pDC, rc.left + GetPopupIconStripWidth(pBar), rc.top - SY(4), rc.right, m_clrMenuSeparator);
    }
    // Returned when measuring as well as when drawing, so that the layout keeps room for the line,
    // which lies up to 4 units outside the control.
    return CSize(SX(7), SY(7));
  }
  // On glass the separator is an image drawn with the glass flag, 3 wide at 96 dpi: for a control
  // starting at 100 it runs from 96 to 99. The size returned is zero, so it has to fit into the
  // spacing already there.
  if (RibbonLookTopOnDwm(pBar) && !pControl->GetWrap()) {
    if (bDraw && pDC) {
      const CRect rc = pControl->GetRect(), rcRow = pControl->GetRowRect();
      const int nInset = SX(4);
      DrawStyleImage(pDC, L"SYSTEMICONSEPARATOR",
                     CRect(rc.left - SX(4), rcRow.top + SY(1) + nInset, rc.left - SX(1), rcRow.bottom + SY(1) - nInset),
                     0, 1, 0, TRUE, TRUE);
    }
    return CSize(0, 0);
  }
  return CKTPResourceTheme::DrawBarSeparator(pDC, pBar, pControl, bDraw);
}

CSize CKTPRibbonTheme::DrawSpecialButton(CDC* pDC, int nKind, CKTPControl* pControl, CKTPCommandBar* pBar,
                                         BOOL bDraw, void* pParam) {
  // Only kind 0, the button at the end of a bar, has images here; a null pBar is treated as a bar
  // docked at the top.
  if (nKind != 0 || !pControl) return CKTPResourceTheme::DrawSpecialButton(pDC, nKind, pControl, pBar, bDraw, pParam);
  const int nPosition = pBar ? pBar->GetPosition() : ktpBarTop;
  const BOOL bVertical = nPosition == ktpBarLeft || nPosition == ktpBarRight || nPosition == ktpBarPopup;
  // When measuring, pParam must point to the bar's CSize. The outcome is the rectangle stored in
  // the control, and the returned size is always zero; drawing later reads that rectangle, so
  // measuring has to come first.
  if (!bDraw) {
    if (!pParam) return CSize(0, 0);
    const CSize sz = *static_cast<const CSize*>(pParam);
    // The button takes the last 12 units along the bar: a horizontal bar of 200 by 26 at 96 dpi
    // puts it from 188 to 200 over the full height.
    pControl->SetRect(bVertical ? CRect(0, sz.cy - SY(12), sz.cx, sz.cy) : CRect(sz.cx - SX(12), 0, sz.cx, sz.cy));
    return CSize(0, 0);
  }
  if (!pDC || !GetImages()->IsValid()) return CSize(0, 0);
  const CRect rc = pControl->GetRect();
  const int nState = pControl->GetPopuped() ? 2 : pControl->GetSelected() ? 1 : 0;
  // On glass the button keeps the image's own scaled size, centred in its rectangle, and is drawn
  // with the glass flag; elsewhere the image is stretched over the whole rectangle.
  if (RibbonLookTopOnDwm(pBar)) {
    CKTPResourceImage* pImage = StyleImage(L"RIBBONQUICKACCESSBUTTON");
    if (!pImage) return CKTPResourceTheme::DrawSpecialButton(pDC, nKind, pControl, pBar, bDraw, pParam);
    const CRect rcSrc = pImage->GetSource(nState, 5);
    const CSize sz(SX(rcSrc.Width()), SY(rcSrc.Height()));
    const CRect rcImage(CPoint(rc.left + (rc.Width() - sz.cx) / 2, rc.top + (rc.Height() - sz.cy) / 2), sz);
    pImage->DrawImage(pDC, rcImage, rcSrc, RibbonLookMargins(3), kRibbonLookKey, 1);
    return CSize(0, 0);
  }
  if (!DrawStyleImage(pDC, bVertical ? L"TOOLBAREXPANDBUTTONVERTICAL" : L"TOOLBAREXPANDBUTTONHORIZONTAL", rc, nState,
                      3, 3))
    return CKTPResourceTheme::DrawSpecialButton(pDC, nKind, pControl, pBar, bDraw, pParam);
  const COLORREF clrGlyph = GetIndexedColor(pControl->GetPopuped() ? 46 : pControl->GetSelected() ? 45 : 46);
  // The glyph over its own shadow, one pixel down and right.
  const CPoint ptOrigin = pDC->OffsetViewportOrg(SX(1), SY(1));
  DrawChevronGlyph(pDC, pControl, GetIndexedColor(20), !bVertical);
  pDC->SetViewportOrg(ptOrigin);
  DrawChevronGlyph(pDC, pControl, clrGlyph == kRibbonLookNoColor ? RGB(0, 0, 0) : clrGlyph, !bVertical);
  return CSize(0, 0);
}

void CKTPRibbonTheme::DrawResizeGripper(CDC* pDC, CRect rc, int nKind) {
  if (!pDC || !DrawStyleImage(pDC, L"POPUPBARRESIZEGRIPPERFACE", rc, 0, 1, 1)) {
    // This fallback names an ancestor further up, so CKTPResourceTheme's version, if it has one,
    // isn't used.
    CKTPCommandBarsOfficeXPTheme::DrawResizeGripper(pDC, rc, nKind);
    return;
  }
  // Kind 2 puts its mark at the middle of the bottom edge, any other kind in the bottom right
  // corner. If the mark's image is missing, the face drawn above stays bare.
  CKTPResourceImage* pImage = StyleImage(nKind == 2 ? L"POPUPBARRESIZEGRIPPERHEIGHT" : L"POPUPBARRESIZEGRIPPERWIDTH");
  if (!pImage) return;
  const CSize sz(SX(pImage->GetWidth()), SY(pImage->GetHeight()));
  const CPoint pt = nKind == 2 ? CPoint(rc.left + (rc.Width() - sz.cx) / 2, rc.bottom - sz.cy)
                               : CPoint(rc.right - sz.cx, rc.bottom - sz.cy);
  pImage->DrawImage(pDC, CRect(pt, sz), pImage->GetSource(0, 1), CRect(0, 0, 0, 0), kRibbonLookKey);
}

// ---------------------------------------------------------------------------
// Marks and menu rows.

CSize CKTPRibbonTheme::DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, int nChecked,
                                        BOOL bEnabled) {
  // Only a real drawing call needs the image. Measuring never reaches the base look, so the mark's
  // 13 by 13 size doesn't depend on what the style contains.
  if (bDraw && pDC && !StyleImage(L"TOOLBARBUTTONCHECKBOX"))
    return CKTPResourceTheme::DrawCheckBoxMark(pDC, rc, bDraw, bSelected, bPressed, nChecked, bEnabled);
  if (bDraw && pDC)
    DrawStyleImage(pDC, L"TOOLBARBUTTONCHECKBOX", rc, GetCheckBoxState(bEnabled, bSelected, bPressed, nChecked), 12,
                   0, FALSE);
  return CSize(SX(13), SY(13));
}

CSize CKTPRibbonTheme::DrawRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
                                           int nChecked, BOOL bEnabled) {
  if (bDraw && pDC && !StyleImage(L"TOOLBARBUTTONRADIOBUTTON"))
    return CKTPResourceTheme::DrawRadioButtonMark(pDC, rc, bDraw, bSelected, bPressed, nChecked, bEnabled);
  if (bDraw && pDC) {
    // Eight cells in two runs of four: unchecked, then checked. A disabled, checked button gives 3
    // + 4 = 7. Any nonzero nChecked counts as checked, unlike the check box, which tells 1 from 2.
    const int nState = (!bEnabled ? 3 : bPressed ? 2 : bSelected ? 1 : 0) + (nChecked ? 4 : 0);
    DrawStyleImage(pDC, L"TOOLBARBUTTONRADIOBUTTON", rc, nState, 8, 0, FALSE);
  }
  return CSize(SX(13), SY(13));
}

void CKTPRibbonTheme::FillPopupIconStrip(CDC* pDC, int x, int y, int cx, int cy, BOOL bHiddenItems) {
  const CKTPPaintManagerColorGradient& grc = bHiddenItems ? m_grcMenuExpandedGripper : m_grcMenuGripper;
  // Both ends of the gradient must be real colours; if the style gives just one, the base look
  // paints the strip.
  if (!pDC || !GetImages()->IsValid() || grc.clrLight.GetColor() == kRibbonLookNoColor ||
      grc.clrDark.GetColor() == kRibbonLookNoColor) {
    CKTPResourceTheme::FillPopupIconStrip(pDC, x, y, cx, cy, bHiddenItems);
    return;
  }
  // The gradient leaves the first scaled pixel on the left untouched. With x 0 and cx 24 at 96 dpi
  // it covers 1 to 24, the shadow line then overpaints 23 to 24, and the light line lies at 24 to
  // 25, one unit beyond cx.
  const CRect rc(x + SX(1), y, x + cx, y + cy);
  if (!rc.IsRectEmpty()) CKTPDrawHelpers::GradientFill(pDC, &rc, grc.clrLight.GetColor(), grc.clrDark.GetColor(), TRUE);
  pDC->FillSolidRect(x + cx - SX(1), y, SX(1), cy, m_clrGripperShadow);
  pDC->FillSolidRect(x + cx, y, SX(1), cy, RGB(245, 245, 245));
}

void CKTPRibbonTheme::DrawCheckGlyph(CDC* pDC, CRect rc, BOOL bEnabled, COLORREF clr) {
  // One image of four cells serves both kinds of mark: 0 and 1 are the enabled and disabled check,
  // 2 and 3 the radio mark. The colour passed in matters only to the base look, since the image
  // has its own.
  if (!DrawStyleImageCentred(pDC, L"MENUCHECKEDITEMMARK", rc, bEnabled ? 0 : 1, 4))
    CKTPResourceTheme::DrawCheckGlyph(pDC, rc, bEnabled, clr);
}

void CKTPRibbonTheme::DrawRadioGlyph(CDC* pDC, CRect rc, BOOL bEnabled, COLORREF clr) {
  if (!DrawStyleImageCentred(pDC, L"MENUCHECKEDITEMMARK", rc, bEnabled ? 2 : 3, 4))
    CKTPResourceTheme::DrawRadioGlyph(pDC, rc, bEnabled, clr);
}

void CKTPRibbonTheme::DrawSplitButtonDropDown(CDC* pDC, CKTPControl* pControl) {
  if (!pDC || !pControl || !StyleImage(L"MENUSPLITDROPDOWN")) {
    CKTPResourceTheme::DrawSplitButtonDropDown(pDC, pControl);
    return;
  }
  const CRect rc = pControl->GetRect();
  const int w = m_nSplitButtonPopupWidth;
  const BOOL bEnabled = pControl->GetEnabled();
  const int nSelected = pControl->GetSelected();
  const BOOL bPopuped = pControl->GetPopuped();
  // In tall, enabled rows the command part gets an image too, up to where the drop-down starts; in
  // lower rows only the drop-down part is painted here.
  if (rc.Height() > SY(33) && bEnabled) {
    // 2 is the full highlight, for a selection of 4 or a keyboard state with the popup closed.
    // Once the popup is open, a keyboard state other than 4 falls back to 1, since the attention
    // is then on the drop-down.
    const int nState = !nSelected ? 0 : (nSelected == 4 || (IsKeyboardState(nSelected) && !bPopuped)) ? 2 : 1;
    DrawStyleImage(pDC, L"MENUSPLITITEM", CRect(rc.left, rc.top, rc.right - w, rc.bottom), nState, 3, 2);
  }
  // An open popup shows 2 only while the row is also enabled and selected; a disabled row always
  // gives 0.
  const int nState = nSelected && bEnabled && bPopuped ? 2 : nSelected && bEnabled ? 1 : 0;
  DrawStyleImage(pDC, L"MENUSPLITDROPDOWN", CRect(rc.right - w, rc.top, rc.right, rc.bottom), nState, 3, 2);
}

void CKTPRibbonTheme::DrawPopupArrow(CDC* pDC, CKTPControl* pControl) {
  CKTPResourceImage* pImage = pDC && pControl ? StyleImage(L"MENUPOPUPGLYPH") : nullptr;
  if (!pImage) {
    CKTPResourceTheme::DrawPopupArrow(pDC, pControl);
    return;
  }
  const CRect rc = pControl->GetRect();
  const CRect rcSrc = pImage->GetSource(pControl->GetEnabled() ? 0 : 1, 2);
  const CSize sz(SX(rcSrc.Width()), SY(rcSrc.Height()));
  // The arrow's left edge is a fixed 14 units from the row's right edge, whatever the image's
  // width: at 96 dpi a row ending at 200 has it at 186.
  const CPoint pt(rc.right - SX(14), rc.top + (rc.Height() - sz.cy) / 2);
  pImage->DrawImage(pDC, CRect(pt, sz), rcSrc, CRect(0, 0, 0, 0), kRibbonLookKey);
}

void CKTPRibbonTheme::FillLabelBack(CDC* pDC, CRect rc) {
  if (!pDC || !GetImages()->IsValid()) {
    CKTPResourceTheme::FillLabelBack(pDC, rc);
    return;
  }
  pDC->FillSolidRect(rc, GetIndexedColor(56));
  // The rule along the bottom is a single device pixel at any scaling, unlike the SX and SY sizes
  // used elsewhere.
  pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, RGB(197, 197, 197));
}

void CKTPRibbonTheme::DrawKeyboardTip(CDC* pDC, CKTPCommandBarKeyboardTip* pTip, BOOL bPrepare) {
  // The tip comes here for two purposes. With bPrepare the window is only shaped and nothing is
  // painted, so pDC isn't used; without it the tip is painted inside that shape.
  if (bPrepare) {
    if (pTip && ::IsWindow(pTip->GetSafeHwnd())) {
      CRect rc;
      pTip->GetWindowRect(&rc);
      const int w = rc.Width(), h = rc.Height(), x1 = SX(1), y1 = SY(1);
      if (w > 2 * x1 && h > 2 * y1) {
        // The union of a full-height and a full-width rectangle, each inset on the other axis,
        // leaves out just the corners. For 20 by 18 at 96 dpi they are (1,0)-(19,18) and
        // (0,1)-(20,17).
        CRgn rgn;
        rgn.CreateRectRgn(x1, 0, w - x1, h);
        CRgn rgnMiddle;
        rgnMiddle.CreateRectRgn(0, y1, w, h - y1);
        rgn.CombineRgn(&rgn, &rgnMiddle, RGN_OR);
        // On success the system owns the region, so it is detached to keep CRgn from deleting it;
        // on failure it stays attached and the destructor frees it.
        if (::SetWindowRgn(pTip->GetSafeHwnd(), static_cast<HRGN>(rgn.GetSafeHandle()), FALSE)) rgn.Detach();
      }
    }
    return;
  }
  if (!pDC || !pTip || !GetImages()->IsValid()) {
    CKTPResourceTheme::DrawKeyboardTip(pDC, pTip, bPrepare);
    return;
  }
  CKTPResourceImages* pImages = GetImages();
  const CRect rc = pTip->GetTipClientRect();
  const COLORREF clrLight = pImages->GetImageColor(L"Window", L"TooltipLight", RGB(255, 255, 255));
  // The light colour is the default for the dark one, so a style that names only the first gets a
  // plain background instead of a chance gradient.
  const COLORREF clrDark = pImages->GetImageColor(L"Window", L"TooltipDark", clrLight);
  CKTPDrawHelpers::GradientFill(pDC, &rc, clrLight, clrDark, FALSE);
  if (!DrawStyleImage(pDC, L"TOOLTIPFRAME", rc, 0, 1, 3)) {
    const COLORREF clrBorder = pImages->GetImageColor(L"Window", L"TooltipBorder", ::GetSysColor(COLOR_BTNSHADOW));
    pDC->Draw3dRect(rc, clrBorder, clrBorder);
  }
  // The status font may not have been created yet; the tip then uses whatever font pDC holds, and
  // there is nothing to select back.
  CFont* pOldFont = m_fontStatus.GetSafeHandle() ? pDC->SelectObject(&m_fontStatus) : nullptr;
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF clrOld = pDC->SetTextColor(GetIndexedColor(pTip->IsEnabled() ? 18 : 17));
  CRect rcText = rc;
  UINT nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  DWORD dwLayout = 0;
  if (::GetProcessDefaultLayout(&dwLayout) && (dwLayout & LAYOUT_RTL)) nFormat |= DT_RTLREADING;
  pDC->DrawText(pTip->GetTipText(), rcText, nFormat);
  pDC->SetTextColor(clrOld);
  pDC->SetBkMode(nOldMode);
  if (pOldFont) pDC->SelectObject(pOldFont);
}

// ---------------------------------------------------------------------------
// The status bar.

void CKTPRibbonTheme::DrawStatusBarBackground(CDC* pDC, CKTPStatusBar* pBar) {
  // Lays the bar out from left to right as a light part, a divider and a dark part. The work is to
  // find where the light part ends: at the first visible switch pane, or near the right edge if
  // there is none.
  if (!pDC || !pBar) return;
  const CRect rc = pBar->GetClientRect();
  // The width used without a switch pane: the client width less two borders and the width of a
  // scroll bar.
  int w = rc.Width() - 2 * ::GetSystemMetrics(SM_CXBORDER) - ::GetSystemMetrics(SM_CXVSCROLL);
  for (int i = 0; i < pBar->GetPaneCount(); ++i) {
    CKTPStatusBarPane* pPane = pBar->GetPane(i);
    if (pPane && pPane->IsVisible() && pPane->IsSwitchPane()) {
      // Only the first visible switch pane counts, and everything from there to the right edge
      // belongs to the dark part.
      w = pPane->GetRect().left - SX(3) - rc.left;
      break;
    }
  }
  CKTPResourceImage* pLight = StyleImage(L"STATUSBARLIGHT");
  CKTPResourceImage* pDivider = StyleImage(L"STATUSBARDEVIDER");
  CKTPResourceImage* pDark = StyleImage(L"STATUSBARDARK");
  // Another 3 units make room for the divider. With a switch pane at 500, rc.left 0 and 96 dpi, w
  // is 497 and the light part ends at 494, so a divider 6 wide would finish exactly at the pane.
  // The lower bound of 0 keeps a very narrow bar from giving a negative width.
  const int xLight = rc.left + std::max(0, w - SX(3));
  if (pLight) pLight->DrawImage(pDC, CRect(rc.left, rc.top, xLight, rc.bottom), pLight->GetSource(0, 1));
  // Moves on only if the divider exists, so without one the dark part joins the light one
  // directly.
  int x = xLight;
  if (pDivider) {
    const int cx = SX(pDivider->GetWidth());
    pDivider->DrawImage(pDC, CRect(x, rc.top, x + cx, rc.bottom), pDivider->GetSource(0, 1));
    x += cx;
  }
  if (pDark && x < rc.right) pDark->DrawImage(pDC, CRect(x, rc.top, rc.right, rc.bottom), pDark->GetSource(0, 1));
}

void CKTPRibbonTheme::DrawStatusBarGripper(CDC* pDC, CRect rc) {
  CKTPResourceImage* pImage = pDC ? StyleImage(L"STATUSBARGRIPPER") : nullptr;
  if (!pImage) return;
  // Drawn at the image's scaled size against the right edge and 4 units above the bottom. A
  // missing image leaves the corner without a gripper.
  const CSize sz(SX(pImage->GetWidth()), SY(pImage->GetHeight()));
  pImage->DrawImage(pDC, CRect(CPoint(rc.right - sz.cx, rc.bottom - SY(4) - sz.cy), sz), pImage->GetSource(0, 1),
                    CRect(0, 0, 0, 0), kRibbonLookKey);
}

// Draws just beyond the pane's right edge: the two units start at rcPane.right, so the caller's
// clipping must reach past the pane.
void CKTPRibbonTheme::DrawStatusBarPaneSeparatorLeft(CDC* pDC, CRect rcPane) {
  CKTPResourceImage* pImage = pDC ? StyleImage(L"STATUSBARSEPARATOR") : nullptr;
  if (pImage)
    pImage->DrawImage(pDC, CRect(rcPane.right, rcPane.top, rcPane.right + SX(2), rcPane.bottom - SY(2)),
                      pImage->GetSource(0, 1), CRect(0, 2, 0, 2));
}

// Draws on the first two units inside the pane's left edge. The margins apply to the top and
// bottom only, as in the other separator.
void CKTPRibbonTheme::DrawStatusBarPaneSeparatorRight(CDC* pDC, CRect rcPane) {
  CKTPResourceImage* pImage = pDC ? StyleImage(L"STATUSBARSEPARATOR") : nullptr;
  if (pImage)
    pImage->DrawImage(pDC, CRect(rcPane.left, rcPane.top, rcPane.left + SX(2), rcPane.bottom - SY(2)),
                      pImage->GetSource(0, 1), CRect(0, 2, 0, 2));
}

int CKTPRibbonTheme::DrawStatusBarSwitches(CDC* pDC, CKTPStatusBarSwitchPane* pPane, CRect rc) {
  if (!pPane) return 0;
  const int nCount = pPane->GetSwitchCount();
  // A null pDC asks for measuring, which also stores each switch's width. Drawing reads those
  // widths, so measuring has to happen first.
  if (!pDC) {
    int nTotal = 0;
    for (int i = 0; i < nCount; ++i) {
      // The two end switches are one unit wider than those between: three switches give 19 + 18 +
      // 19 = 56, and a single one gives 19.
      const int cx = i == 0 || i == nCount - 1 ? 19 : 18;
      pPane->GetSwitch(i)->nWidth = cx;
      nTotal += cx;
    }
    return nTotal;
  }
  CKTPStatusBar* pBar = pPane->GetStatusBar();
  CKTPImageManager* pIcons = pBar ? pBar->GetImageManager() : KTPImageManager();
  const CSize szIcon = KTPDpiHelper()->ScaleSize(pBar ? pBar->GetIconSize() : CSize(16, 16));
  CKTPResourceImage* pImage = StyleImage(L"STATUSBARSWITCHES");
  const BOOL bRtl = pBar && ::IsWindow(pBar->GetWindow()) && (::GetWindowLongW(pBar->GetWindow(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
  int x = rc.left;
  for (int i = 0; i < nCount; ++i) {
    CKTPStatusBarSwitchPane::SWITCH* pSwitch = pPane->GetSwitch(i);
    const CRect rcSwitch(x, rc.top, x + pSwitch->nWidth, rc.bottom);
    // Advanced before anything is drawn, so that a switch without an icon, which leaves the loop
    // body early, still takes up its place.
    x += pSwitch->nWidth;
    const BOOL bEnabled = pPane->IsEnabled() && pSwitch->bEnabled;
    if (pImage) {
      int nColumn = nCount == 1 ? 3 : i == 0 ? 0 : i == nCount - 1 ? 2 : 1;
      if (bRtl) nColumn = 3 - nColumn;
      // The image has six states. Disabled outranks pressed, and pressed outranks checked;
      // highlighting changes the face only of a switch that is idle or checked.
      const int nState = !bEnabled           ? 5
                         : pSwitch->bPressed ? 2
                         : pSwitch->bChecked ? (pSwitch->bHighlighted ? 4 : 3)
                         : pSwitch->bHighlighted ? 1
                                                 : 0;
      // GetSource supplies the state's row, of which only the top and bottom are used; the column
      // is cut out by hand as a quarter of the image's width. In an image 72 wide, column 2 runs
      // from 36 to 54.
      const CRect rcCell = pImage->GetSource(nState, 6);
      const int cxColumn = pImage->GetWidth() / 4;
      const CRect rcSrc(nColumn * cxColumn, rcCell.top, (nColumn + 1) * cxColumn, rcCell.bottom);
      pImage->DrawImage(pDC, rcSwitch, rcSrc, RibbonLookMargins(2), kRibbonLookKey);
    } else if (pSwitch->bHighlighted || pSwitch->bPressed || pSwitch->bChecked) {
      // Without the style image only an active switch gets a face, by way of the ordinary button
      // background; an idle one shows the bar behind it.
      DrawStateBackground(pDC, rcSwitch, pSwitch->bHighlighted, pSwitch->bPressed, bEnabled, pSwitch->bChecked, FALSE,
                          ktpBarTypeNormal, ktpBarTop);
    }
    CKTPImageManagerIcon* pIcon = pIcons ? pIcons->GetImage(pSwitch->nID, 0) : nullptr;
    if (!pIcon) continue;
    // The icon has no pressed or highlighted form here, so those states show in the face behind it
    // alone.
    const int nState = !bEnabled ? CKTPImageManagerIcon::stateDisabled
                       : pSwitch->bChecked ? CKTPImageManagerIcon::stateChecked
                                           : CKTPImageManagerIcon::stateNormal;
    pIcon->Draw(pDC, CPoint(rcSwitch.left + (rcSwitch.Width() - szIcon.cx) / 2,
                            rcSwitch.top + (rcSwitch.Height() - szIcon.cy) / 2),
                nState, szIcon);
  }
  return 0;
}
