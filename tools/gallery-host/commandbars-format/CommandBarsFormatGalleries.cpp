// The "command-bars format" page's gallery items, drawn by the page itself
// as a program draws its own: colour swatches under two group labels for
// the font-colour gallery, and style previews ("AaBb" in the style's face,
// size and colour over the style's name) for the quick styles and the
// style combo. The items live in collections attached to the commands'
// actions, so a gallery loaded from a saved layout finds them again by its
// id.
#include "tools/gallery-host/commandbars-format/CommandBarsFormat.h"

#include <algorithm>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGallery.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGalleryItems.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "tools/gallery-host/commandbars-format/CommandBarsFormatIds.h"

namespace galleryhost {

namespace {

void fillRect(CDC* pDC, const CRect& rc, COLORREF colour) {
  ::SetDCBrushColor(pDC->m_hDC, colour);
  ::FillRect(pDC->m_hDC, &rc, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
}

void frameRect(CDC* pDC, const CRect& rc, COLORREF colour) {
  ::SetDCBrushColor(pDC->m_hDC, colour);
  ::FrameRect(pDC->m_hDC, &rc, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
}

COLORREF mix(COLORREF a, COLORREF b, int nPercentOfB) {
  auto channel = [&](int shift) {
    const int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    return static_cast<COLORREF>((ca * (100 - nPercentOfB) + cb * nPercentOfB + 50) / 100) << shift;
  };
  return channel(0) | channel(8) | channel(16);
}

// The theme colours: ten hues of the page's own palette, each in its full
// tone and four lighter and one darker shade.
const COLORREF kThemeHues[] = {RGB(255, 255, 255), RGB(32, 40, 48),  RGB(74, 86, 99),   RGB(47, 111, 186),
                               RGB(22, 148, 160),  RGB(46, 158, 79), RGB(242, 181, 68), RGB(230, 112, 38),
                               RGB(217, 54, 62),   RGB(128, 72, 160)};
const wchar_t* const kThemeNames[] = {L"Paper", L"Ink",    L"Slate", L"Blue", L"Teal",
                                      L"Green", L"Amber", L"Orange", L"Red", L"Plum"};
const COLORREF kStandard[] = {RGB(192, 0, 0),  RGB(255, 0, 0),   RGB(255, 192, 0), RGB(255, 255, 0), RGB(146, 208, 80),
                              RGB(0, 176, 80), RGB(0, 176, 240), RGB(0, 112, 192), RGB(0, 32, 96),   RGB(112, 48, 160)};
const wchar_t* const kStandardNames[] = {L"Dark Red",   L"Red",        L"Gold", L"Yellow",    L"Lime",
                                         L"Leaf Green", L"Light Blue", L"Blue", L"Dark Blue", L"Purple"};
constexpr int kColumns = 10;
constexpr int kSwatch = 18;

// The shade of a hue on a row: 0 the hue, 1 to 4 lighter, 5 darker.
COLORREF shade(COLORREF hue, int nRow) {
  const bool bLight = GetRValue(hue) + GetGValue(hue) + GetBValue(hue) > 600;
  if (nRow == 0) return hue;
  if (bLight) return mix(hue, RGB(0, 0, 0), nRow * 8);
  if (nRow < 5) return mix(hue, RGB(255, 255, 255), 100 - nRow * 20);
  return mix(hue, RGB(0, 0, 0), 35);
}

// A colour swatch: a square of the colour in a thin grey frame; the hot
// one framed in the look's highlight, the chosen one (the checked item) in
// a darker frame round a white ring.
class ColourSwatch : public CKTPControlGalleryItem {
 public:
  explicit ColourSwatch(COLORREF colour) : colour_(colour) {}

  void Draw(CDC* pDC, CKTPControlGallery* pGallery, CRect rcItem, BOOL bEnabled, BOOL bSelected, BOOL bPressed,
            BOOL bChecked) override {
    (void)bPressed;
    CRect rc = rcItem;
    rc.DeflateRect(2, 2);
    COLORREF highlight = RGB(242, 148, 54);
    if (CKTPPaintManager* pLook = pGallery != nullptr ? pGallery->GetPaintManager() : nullptr)
      highlight = pLook->GetIndexedColor(13);
    if (bSelected || bChecked) {
      frameRect(pDC, rc, bSelected ? highlight : RGB(74, 86, 99));
      rc.DeflateRect(1, 1);
      frameRect(pDC, rc, RGB(255, 255, 255));
      rc.DeflateRect(1, 1);
      fillRect(pDC, rc, bEnabled ? colour_ : mix(colour_, RGB(240, 240, 240), 60));
      return;
    }
    rc.DeflateRect(1, 1);
    fillRect(pDC, rc, bEnabled ? colour_ : mix(colour_, RGB(240, 240, 240), 60));
    frameRect(pDC, rc, RGB(197, 202, 208));
  }

 private:
  COLORREF colour_;
};

// A paragraph style's look.
struct StyleLook {
  const wchar_t* name;
  const wchar_t* face;
  int size;  // pixels
  int weight;
  bool italic;
  COLORREF colour;
};

const StyleLook kStyles[] = {
    {L"Normal", L"Tahoma", 15, FW_NORMAL, false, RGB(32, 40, 48)},
    {L"No Spacing", L"Tahoma", 15, FW_NORMAL, false, RGB(74, 86, 99)},
    {L"Heading 1", L"Tahoma", 17, FW_BOLD, false, RGB(47, 111, 186)},
    {L"Heading 2", L"Tahoma", 16, FW_BOLD, false, RGB(22, 148, 160)},
    {L"Title", L"Times New Roman", 22, FW_NORMAL, false, RGB(32, 40, 48)},
    {L"Subtitle", L"Times New Roman", 16, FW_NORMAL, true, RGB(96, 106, 118)},
    {L"Emphasis", L"Tahoma", 15, FW_NORMAL, true, RGB(32, 40, 48)},
    {L"Strong", L"Tahoma", 15, FW_BOLD, false, RGB(32, 40, 48)},
    {L"Quote", L"Times New Roman", 16, FW_NORMAL, true, RGB(128, 72, 160)},
};

// A style's preview: "AaBb" in the style's face, size, weight and colour,
// its name under it; the hot and chosen ones on the look's selection.
class StylePreview : public CKTPControlGalleryItem {
 public:
  StylePreview(const StyleLook& look, bool bRow) : look_(look), row_(bRow) {}

  void Draw(CDC* pDC, CKTPControlGallery* pGallery, CRect rcItem, BOOL bEnabled, BOOL bSelected, BOOL bPressed,
            BOOL bChecked) override {
    CKTPPaintManager* pLook = pGallery != nullptr ? pGallery->GetPaintManager() : nullptr;
    CRect rc = rcItem;
    if (!row_) rc.DeflateRect(1, 1);
    if (pLook != nullptr && (bSelected || bChecked || bPressed)) {
      // A row as a menu item, a tile as a tool-bar button.
      if (row_)
        pLook->DrawStateBackgroundInPopup(pDC, rc, bEnabled, bSelected, bPressed, bChecked, 2);
      else
        pLook->DrawStateBackground(pDC, rc, bSelected, bPressed, bEnabled, bChecked, FALSE, 1, 1);
    }
    else if (!row_)
      frameRect(pDC, rc, RGB(222, 226, 231));
    LOGFONTW lf{};
    lf.lfHeight = -look_.size;
    lf.lfWeight = look_.weight;
    lf.lfItalic = look_.italic ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = ANTIALIASED_QUALITY;
    ::lstrcpynW(lf.lfFaceName, look_.face, LF_FACESIZE);
    HFONT font = ::CreateFontIndirectW(&lf);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOld = pDC->SetTextColor(bEnabled ? look_.colour : RGB(160, 166, 174));
    HGDIOBJ oldFont = ::SelectObject(pDC->m_hDC, font);
    if (row_) {
      // A row of the combo's drop-down: the name itself in the style.
      CRect rcText = rc;
      rcText.left += 8;
      ::DrawTextW(pDC->m_hDC, look_.name, -1, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    } else {
      CRect rcSample(rc.left, rc.top + 4, rc.right, rc.bottom - 18);
      ::DrawTextW(pDC->m_hDC, L"AaBb", -1, &rcSample, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
      ::SelectObject(pDC->m_hDC, pLook != nullptr ? pLook->GetRegularFont()->GetSafeHandle()
                                                  : ::GetStockObject(DEFAULT_GUI_FONT));
      // The tile is raised, not filled, when hot: its name keeps the
      // ordinary text colour.
      pDC->SetTextColor(pLook != nullptr ? pLook->GetStateTextColor(FALSE, FALSE, bEnabled, FALSE, FALSE, 1, 0)
                                         : RGB(32, 40, 48));
      CRect rcName(rc.left + 2, rc.bottom - 19, rc.right - 2, rc.bottom - 3);
      ::DrawTextW(pDC->m_hDC, look_.name, -1, &rcName,
                  DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    ::SelectObject(pDC->m_hDC, oldFont);
    ::DeleteObject(font);
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nOldMode);
  }

 private:
  StyleLook look_;
  bool row_;
};

}  // namespace

int colourSwatchIndex(int nRow, int nColumn) {
  // Label, then six rows of ten, then a label and the standard row.
  if (nRow < 6) return 1 + nRow * kColumns + nColumn;
  return 1 + 6 * kColumns + 1 + nColumn;
}

void makeFormatGalleryItems(CKTPCommandBars* pOwner) {
  if (CKTPControlGalleryItems* pColours = CKTPControlGalleryItems::CreateItems(pOwner, ID_CBFMT_COLOURS)) {
    pColours->SetItemSize(CSize(kSwatch, kSwatch));
    pColours->AddLabel(L"Theme Colours");
    int nId = ID_CBFMT_SWATCH_FIRST;
    for (int nRow = 0; nRow < 6; ++nRow)
      for (int nColumn = 0; nColumn < kColumns; ++nColumn) {
        auto* pSwatch = new ColourSwatch(shade(kThemeHues[nColumn], nRow));
        pSwatch->SetID(nId++);
        pSwatch->SetCaption(kThemeNames[nColumn]);
        pColours->AddItem(pSwatch);
      }
    pColours->AddLabel(L"Standard Colours");
    for (int nColumn = 0; nColumn < kColumns; ++nColumn) {
      auto* pSwatch = new ColourSwatch(kStandard[nColumn]);
      pSwatch->SetID(nId++);
      pSwatch->SetCaption(kStandardNames[nColumn]);
      pColours->AddItem(pSwatch);
    }
  }
  if (CKTPControlGalleryItems* pQuick = CKTPControlGalleryItems::CreateItems(pOwner, ID_CBFMT_QUICK_STYLES)) {
    pQuick->SetItemSize(CSize(kQuickStyleWidth, kQuickStyleHeight));
    int nId = ID_CBFMT_QUICK_STYLES + 1000;
    for (const StyleLook& look : kStyles) {
      auto* pPreview = new StylePreview(look, false);
      pPreview->SetID(nId++);
      pPreview->SetCaption(look.name);
      pQuick->AddItem(pPreview);
    }
  }
  if (CKTPControlGalleryItems* pRows = CKTPControlGalleryItems::CreateItems(pOwner, ID_CBFMT_STYLE_LIST)) {
    pRows->SetItemSize(CSize(0, 28));
    int nId = ID_CBFMT_STYLE_LIST + 1000;
    for (const StyleLook& look : kStyles) {
      auto* pRow = new StylePreview(look, true);
      pRow->SetID(nId++);
      pRow->SetCaption(look.name);
      pRow->SetSize(CSize(0, std::max(24, look.size + 12)));
      pRows->AddItem(pRow);
    }
  }
}

}  // namespace galleryhost
