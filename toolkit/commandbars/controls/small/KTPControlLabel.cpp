/*
 * Labels show a caption, a parsed markup caption or a picture; the two richer kinds take clicks,
 * kind and flags from the plain one. The markup label keeps one parsed element between calls: a
 * caption or theme change replaces it, and measuring and drawing both hand it the current font
 * first so that the two agree. The picture label stores nothing of its own and asks for its image
 * each time.
 */
#include "toolkit/commandbars/controls/small/KTPControlLabel.h"

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"

IMPLEMENT_SERIAL(CKTPControlLabel, CKTPControl, VERSIONABLE_SCHEMA | 44)
IMPLEMENT_SERIAL(CKTPControlMarkupLabel, CKTPControlLabel, VERSIONABLE_SCHEMA | 44)
IMPLEMENT_SERIAL(CKTPControlBitmap, CKTPControlLabel, VERSIONABLE_SCHEMA | 44)

namespace {
// Skipped by keyboard navigation, updated by the application, not movable
// in customise mode.
constexpr DWORD kLabelFlags = ktpFlagSkipFocus | ktpFlagManualUpdate | ktpFlagNoMovable;
}  // namespace

// --- The plain label. ---

CKTPControlLabel::CKTPControlLabel() {
  // The two derived constructors are defaulted, so they take this kind and these flags from here.
  m_controlType = ktpControlLabel;
  m_dwFlags = kLabelFlags;
}

CKTPControlLabel::~CKTPControlLabel() = default;

void CKTPControlLabel::OnClick(BOOL bKeyboard, CPoint pt) {
  if (!bKeyboard && IsCustomizeMode() && IsCustomizeMovable()) CustomizeStartDrag(pt);
}

CKTPControl* CKTPControlLabel::Clone(BOOL bRecursive) { return CKTPControl::Clone(bRecursive); }

// --- The markup label. ---

CKTPControlMarkupLabel::CKTPControlMarkupLabel() = default;

CKTPControlMarkupLabel::~CKTPControlMarkupLabel() { KTPMarkupReleaseElement(m_pMarkupElement); }

// The old element is dropped whole and the caption parsed again in a context of its own, so a font
// or colour set on that context for one label does not reach another.
void CKTPControlMarkupLabel::RebuildMarkup() {
  KTPMarkupReleaseElement(m_pMarkupElement);
  CKTPMarkupContext* pContext = KTPMarkupCreateContext(nullptr, TRUE);
  m_pMarkupElement = KTPMarkupParseText(pContext, GetCaption());
  // The element holds its context; this reference is no longer needed.
  KTPMarkupReleaseContext(pContext, FALSE);
}

void CKTPControlMarkupLabel::OnThemeChanged() { RebuildMarkup(); }
void CKTPControlMarkupLabel::OnCaptionChanged() { RebuildMarkup(); }

HFONT CKTPControlMarkupLabel::GetMarkupFont() const {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  CFont* pFont = pPaintManager ? pPaintManager->GetRegularFont() : nullptr;
  // A CFont with no handle attached counts as no font; the stock font below needs no DeleteObject.
  if (pFont && pFont->m_hObject) return static_cast<HFONT>(pFont->m_hObject);
  return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

CSize CKTPControlMarkupLabel::GetSize(CDC* pDC) {
  if (!m_pMarkupElement) return CKTPControlLabel::GetSize(pDC);
  // Colour has no part in the size, so -1 will do here; Draw sets the real one.
  KTPMarkupSetDefaultFont(KTPMarkupElementContext(m_pMarkupElement), GetMarkupFont(), static_cast<COLORREF>(-1));
  // Both limits are the largest int, so the width of the bar plays no part in the measured size.
  return CSize(KTPMarkupMeasureElement(m_pMarkupElement, 0x7FFFFFFF, 0x7FFFFFFF));
}

void CKTPControlMarkupLabel::Draw(CDC* pDC) {
  if (!m_pMarkupElement) {
    CKTPControlLabel::Draw(pDC);
    return;
  }
  COLORREF clrText = static_cast<COLORREF>(-1);
  if (CKTPPaintManager* pPaintManager = GetPaintManager()) {
    const int nBarType = m_pParent ? m_pParent->GetType() : ktpBarTypeNormal;
    const int nBarPosition = m_pParent ? m_pParent->GetPosition() : ktpBarTop;
    clrText = pPaintManager->GetStateTextColor(FALSE, FALSE, GetEnabled(), FALSE, FALSE, nBarType, nBarPosition);
  }
  KTPMarkupSetDefaultFont(KTPMarkupElementContext(m_pMarkupElement), GetMarkupFont(), clrText);
  KTPMarkupRenderElement(m_pMarkupElement, pDC->GetSafeHdc(), &m_rcControl);
}

CKTPControl* CKTPControlMarkupLabel::Clone(BOOL bRecursive) { return CKTPControl::Clone(bRecursive); }

// --- The picture label. ---

CKTPControlBitmap::CKTPControlBitmap() = default;
CKTPControlBitmap::~CKTPControlBitmap() = default;

CSize CKTPControlBitmap::GetSize(CDC*) {
  CKTPImageManagerIcon* pIcon = GetImage(0);
  if (!pIcon) return CSize(0, 0);
  const CSize sz = pIcon->GetExtent();
  CKTPPaintManager* pPaintManager = GetPaintManager();
  if (!pPaintManager) return sz;
  // No box to fit in: the picture keeps its own extent, scaled for the bar.
  return pPaintManager->AdjustIconSize(pIcon, sz.cx, sz.cy, this, 0x7FFF, 0x7FFF);
}

void CKTPControlBitmap::Draw(CDC* pDC) {
  CKTPImageManagerIcon* pIcon = GetImage(0);
  if (!pIcon || !pDC) return;
  // Asking GetSize again draws the picture at the size reported to the layout, from the top left
  // corner; it is not centred in a larger rectangle.
  pIcon->Draw(pDC, m_rcControl.TopLeft(), GetSize(pDC));
}

CKTPControl* CKTPControlBitmap::Clone(BOOL bRecursive) { return CKTPControl::Clone(bRecursive); }
