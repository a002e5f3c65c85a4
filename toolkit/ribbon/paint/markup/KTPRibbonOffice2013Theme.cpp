// The flat looks' ribbon painter: its INI colours (and the brushes that
// publish them to the parts), the flat bar, tabs and context headers, the
// caption with its optional motif, and the parts from "XAML_STYLE".

#include "toolkit/ribbon/paint/markup/KTPRibbonOffice2013Theme.h"

#include <algorithm>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/KTPFramePaintManager.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPSystemMetrics.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/paint/KTPRibbonTabTheme.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

// Paints the flat ribbon looks by mixing GDI fills in INI colours with markup parts whose brushes
// come from the same INI. The constructor publishes the brushes in the markup context,
// RefreshMetrics reads the colours into members and asks for the parts, and the parts are loaded
// at their first use. The drawing methods then read only those members and parts, so
// RefreshMetrics has to run before painting and again when the INI changes. A change of INI name
// is what makes it publish the brushes anew and drop the loaded state of the parts.
IMPLEMENT_DYNAMIC(CKTPRibbonOffice2013Theme, CKTPRibbonMarkupTheme)
IMPLEMENT_DYNAMIC(CKTPRibbonThemeVisualStudio2015, CKTPRibbonOffice2013Theme)
IMPLEMENT_DYNAMIC(CKTPRibbonThemeVisualStudio2017, CKTPRibbonOffice2013Theme)
IMPLEMENT_DYNAMIC(CKTPRibbonThemeVisualStudio2019, CKTPRibbonOffice2013Theme)
IMPLEMENT_DYNAMIC(CKTPRibbonThemeVisualStudio2022, CKTPRibbonOffice2013Theme)

namespace {

// Means "do not fill". RGB() leaves the top byte zero, so no colour built with it can equal this
// value.
constexpr COLORREF kFlatNone = static_cast<COLORREF>(-1);
constexpr LPCWSTR kFlatRibbon = L"CommandBars.Ribbon";
constexpr LPCWSTR kFlatFrame = L"CommandBars.Frame";
constexpr LPCWSTR kFlatBackstage = L"CommandBars.Ribbon.Backstage";
constexpr LPCWSTR kFlatXaml = L"CommandBars.Ribbon.Xaml";

// One brush offered to the markup. With a NULL section and key, the brush's own name doubles as
// the INI key, so renaming such a leaf also changes which INI entry it reads.
struct FlatBrushLeaf {
  LPCWSTR lpszName;
  LPCWSTR lpszSection;  // NULL: "CommandBars.Ribbon.Xaml" and the leaf's name
  LPCWSTR lpszKey;
  COLORREF clrDefault;
};

constexpr COLORREF kFlatGrey = RGB(171, 171, 171);
constexpr COLORREF kFlatLight = RGB(243, 243, 243);
constexpr COLORREF kFlatWhite = RGB(255, 255, 255);

// The rows that name a section share their INI entries with other code. ButtonBackNormal and
// PageBackground, for instance, are also read by RefreshMetrics for the caption-only fills, with
// the same white default. Keep both places in step, or the parts and the GDI fills beside them
// will differ in colour.
const FlatBrushLeaf kFlatBrushLeaves[] = {
    {L"TabSelectedHighlightedDarkBrush", nullptr, nullptr, kFlatGrey},
    {L"TabSelectedHighlightedLightBrush", nullptr, nullptr, kFlatLight},
    {L"TabSelectedFocusedDarkBrush", nullptr, nullptr, kFlatGrey},
    {L"TabSelectedFocusedLightBrush", nullptr, nullptr, kFlatLight},
    {L"TabSelectedDarkBrush", nullptr, nullptr, kFlatGrey},
    {L"TabSelectedLightBrush", nullptr, nullptr, kFlatLight},
    {L"TabNormalBrush", nullptr, nullptr, RGB(255, 0, 0)},
    {L"GroupRectBrush", nullptr, nullptr, kFlatGrey},
    {L"GroupPopupToolbarBrush", nullptr, nullptr, kFlatGrey},
    {L"GroupPopupSelectedBorderBrush", nullptr, nullptr, kFlatGrey},
    {L"GroupPopupSelectedBackBrush", nullptr, nullptr, kFlatLight},
    {L"GroupPopupPopupedBorderBrush", nullptr, nullptr, kFlatGrey},
    {L"GroupPopupPopupedBackBrush", nullptr, nullptr, kFlatLight},
    {L"GroupPopupNormalBrush", nullptr, nullptr, kFlatGrey},
    {L"GroupNormalBrush", nullptr, nullptr, kFlatGrey},
    {L"GroupHighlightedBrush", nullptr, nullptr, kFlatGrey},
    {L"FrameSystemMenuSelectedBackBrush", nullptr, nullptr, RGB(42, 138, 212)},
    {L"FrameSystemMenuSelectedTextBrush", nullptr, nullptr, kFlatWhite},
    {L"FrameSystemMenuPopupedBackBrush", nullptr, nullptr, RGB(42, 141, 212)},
    {L"FrameSystemMenuPopupedTextBrush", nullptr, nullptr, kFlatWhite},
    {L"FrameSystemMenuNormalBackBrush", nullptr, nullptr, RGB(51, 51, 51)},
    {L"FrameSystemMenuNormalTextBrush", nullptr, nullptr, kFlatWhite},
    {L"FrameContextHeaderBackBrush", nullptr, nullptr, RGB(230, 243, 230)},
    {L"FrameContextHeaderBorderBrush", nullptr, nullptr, RGB(73, 163, 73)},
    {L"FrameContextHeaderTextBrush", nullptr, nullptr, RGB(73, 163, 73)},
    {L"FrameCaptionInactiveBackBrush", kFlatFrame, L"InactiveCaptionColor", kFlatWhite},
    {L"FrameCaptionActiveBackBrush", kFlatFrame, L"ActiveCaptionColor", kFlatWhite},
    {L"FrameCaptionBackstageLeftBrush", kFlatBackstage, L"ButtonBackNormal", kFlatWhite},
    {L"FrameCaptionBackstageRightBrush", kFlatBackstage, L"PageBackground", kFlatWhite},
    {L"SystemPopupBarEntryBorderBrush", nullptr, nullptr, kFlatWhite},
    {L"SystemPopupBarEntryBackBrush", nullptr, nullptr, kFlatWhite},
};

// The context colours' keys and defaults, in the table's order none, blue,
// yellow, green, red, purple, cyan, orange.
struct FlatContextDefault {
  // The middle of the INI key: "Blue" gives ColorBlueBorder, ColorBlueBack and ColorBlueText in
  // RefreshMetrics.
  LPCWSTR lpszWord;
  CKTPRibbonOffice2013Theme::ContextColors colors;
};
// The position is the context colour number itself, 1 for Blue to 7 for Orange, so the rows cannot
// be reordered freely. It is not the alphabetical order that the context parts use. Row 0 serves
// ordinary tabs as well: its back colour fills the selected tab.
const FlatContextDefault kFlatContextDefaults[8] = {
    {L"None", {RGB(243, 243, 243), RGB(243, 243, 243), RGB(102, 102, 102)}},
    {L"Blue", {RGB(43, 87, 154), RGB(213, 225, 242), RGB(62, 109, 181)}},
    {L"Yellow", {RGB(242, 203, 29), RGB(255, 251, 230), RGB(152, 119, 21)}},
    {L"Green", {RGB(73, 163, 73), RGB(230, 243, 230), RGB(73, 138, 73)}},
    {L"Red", {RGB(226, 101, 102), RGB(248, 212, 212), RGB(202, 90, 92)}},
    {L"Purple", {RGB(201, 89, 156), RGB(252, 240, 247), RGB(161, 64, 122)}},
    {L"Cyan", {RGB(153, 200, 233), RGB(205, 230, 247), RGB(1, 89, 138)}},
    {L"Orange", {RGB(255, 157, 0), RGB(255, 248, 237), RGB(207, 92, 10)}},
};

// Indexed by image number less one: 1 is CALLIGRAPHY, 4 is CLOUDS and 14 is UNDERWATER. The words
// end up in resource names, so both spelling and order matter.
constexpr LPCWSTR kFlatMotifWords[14] = {
    L"CALLIGRAPHY", L"CIRCLESANDSTRIPES", L"CIRCUIT", L"CLOUDS",   L"DOODLECIRCLES", L"DOODLEDIAMONDS", L"GEOMETRY",
    L"LUNCHBOX",    L"SCHOOLSUPPLIES",    L"SPRING",  L"STARS",    L"STRAWS",        L"TREERINGS",      L"UNDERWATER",
};

// A context header's caption in upper case, as the user's locale writes it.
CString FlatUpperCase(const CString& str) {
  // LCMapStringEx rejects a source length of zero, so an empty caption is returned before the
  // call.
  if (str.IsEmpty()) return str;
  // The first call only measures, because linguistic casing depends on the locale and the result
  // need not be as long as the source. As the source length is passed explicitly, the count holds
  // no terminator; GetBuffer makes room for one itself.
  const int n = ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_UPPERCASE | LCMAP_LINGUISTIC_CASING, str,
                                str.GetLength(), nullptr, 0, nullptr, nullptr, 0);
  if (n <= 0) return str;
  CString strUpper;
  LPWSTR p = strUpper.GetBuffer(n);
  const int nDone = ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_UPPERCASE | LCMAP_LINGUISTIC_CASING, str,
                                    str.GetLength(), p, n, nullptr, nullptr, 0);
  // ReleaseBuffer has to run even when the second mapping fails, to leave the CString in a valid
  // state. The caller then gets the caption in its original case rather than an empty one.
  strUpper.ReleaseBuffer(nDone > 0 ? nDone : 0);
  return nDone > 0 ? strUpper : str;
}

}  // namespace

// ---------------------------------------------------------------------------
// The brushes published to the parts.

CKTPRibbonOffice2013Theme::CThemeStaticExtension::CThemeStaticExtension() : CKTPMarkupStaticExtension(L"Theme") {
  // Builds the tree Theme, Colors, leaf. The colours are read from the INI here, once, and handed
  // to the brushes, so this object does not follow a later change of INI; RepublishThemeColors
  // makes a new one for that.
  auto* pColors = new CKTPMarkupStaticExtension(L"Colors");
  for (const FlatBrushLeaf& leaf : kFlatBrushLeaves) {
    const COLORREF clr = KTPIniColor(leaf.lpszSection ? leaf.lpszSection : kFlatXaml,
                                     leaf.lpszKey ? leaf.lpszKey : leaf.lpszName, leaf.clrDefault);
    pColors->AddExtension(new CKTPMarkupStaticExtensionBrushProperty(leaf.lpszName, clr), FALSE);
  }
  AddExtension(pColors, FALSE);
}

int CKTPRibbonOffice2013Theme::CThemeStaticExtension::GetLeafCount() {
  return static_cast<int>(std::size(kFlatBrushLeaves));
}

// Takes an index from 0 to GetLeafCount() - 1 and returns NULL outside that range. The text
// belongs to the static table and must not be freed.
LPCWSTR CKTPRibbonOffice2013Theme::CThemeStaticExtension::GetLeafName(int nLeaf) {
  return nLeaf >= 0 && nLeaf < GetLeafCount() ? kFlatBrushLeaves[nLeaf].lpszName : nullptr;
}

// ---------------------------------------------------------------------------
// Life and metrics.

CKTPRibbonOffice2013Theme::CKTPRibbonOffice2013Theme(CKTPPaintManager* pPaintManager)
    : CKTPRibbonMarkupTheme(pPaintManager) {
  // Gives the context colours usable values before the first RefreshMetrics, which reads them
  // again from the INI with these same defaults.
  for (size_t i = 0; i < m_contextColors.size(); ++i) m_contextColors[i] = kFlatContextDefaults[i].colors;
  // An existing "Theme" node wins; the offer is then dropped.
  CKTPMarkupStaticExtension* pRoot = m_pMarkupContext ? m_pMarkupContext->GetExtensionRoot() : nullptr;
  if (!pRoot) return;
  // Has to be asked before the node is added: afterwards a "Theme" node exists in either case, and
  // the answer would no longer tell whose it is. RefreshMetrics replaces the brushes only when
  // this is TRUE.
  m_bOwnThemeNode = pRoot->FindExtension(L"Theme") == nullptr;
  pRoot->AddExtension(new CThemeStaticExtension(), FALSE);
  m_strBrushesIni = CurrentIniName();
}

// The name identifies the INI that the brushes were made from. Without resource images it is
// empty, which compares equal to an earlier empty name and so causes no republishing.
CString CKTPRibbonOffice2013Theme::CurrentIniName() const {
  CKTPResourceImages* pImages = GetResourceImages();
  return pImages ? pImages->m_strIniFileName : CString();
}

// Passes TRUE where the constructor passes FALSE, because this time the new node has to take the
// place of the existing one. Parts bound to the former brushes need loading again afterwards; the
// caller clears m_bPartsLoaded for that.
void CKTPRibbonOffice2013Theme::RepublishThemeColors() {
  CKTPMarkupStaticExtension* pRoot = m_pMarkupContext ? m_pMarkupContext->GetExtensionRoot() : nullptr;
  if (pRoot) pRoot->AddExtension(new CThemeStaticExtension(), TRUE);
}

CKTPRibbonOffice2013Theme::~CKTPRibbonOffice2013Theme() = default;

// The lightness of the HSL model on a scale of 0 to 255: the mean of the smallest and the largest
// channel. RGB(0, 114, 198) gives (0 + 198) / 2 = 99, and a grey gives its own level.
int CKTPRibbonOffice2013Theme::ColorLightness(COLORREF clr) {
  const int r = GetRValue(clr), g = GetGValue(clr), b = GetBValue(clr);
  return (std::min({r, g, b}) + std::max({r, g, b})) / 2;
}

// NULL without a tab painter, and also when its colour set is of another type, so callers have to
// test the result.
CKTPRibbonTabColorSet* CKTPRibbonOffice2013Theme::GetRibbonTabColorSet() const {
  return m_pTabPaintManager ? dynamic_cast<CKTPRibbonTabColorSet*>(m_pTabPaintManager->GetColorSet()) : nullptr;
}

void CKTPRibbonOffice2013Theme::RefreshMetrics() {
  // The base runs first so that the values assigned below are the ones that stand.
  CKTPRibbonMarkupTheme::RefreshMetrics();
  // The INI is untrusted: the bar's height, the frame's caption and the
  // motif's band add this up, so it keeps to the frame's range.
  m_nCaptionHeight = KTPDpiHelper()->ScaleY(
      KTPFrameClampLength(KTPIniInt(kFlatFrame, L"CaptionHeight", 28), kKTPFrameMaxCaptionHeight));

  // The colours from here on are fixed until the next refresh. The fallback in each call applies
  // when the INI has no such entry, so a sparse INI still gives a complete light look.
  m_clrRibbonFace = KTPIniColor(kFlatRibbon, L"RibbonFace", RGB(243, 243, 243));
  m_clrRibbonBorder = KTPIniColor(kFlatRibbon, L"RibbonBorder", RGB(171, 171, 171));
  m_clrRibbonInactiveFace = KTPIniColor(kFlatRibbon, L"RibbonInactiveFace", RGB(222, 222, 222));
  m_clrRibbonInactiveFaceState = KTPIniColor(kFlatRibbon, L"RibbonInactiveFaceState", RGB(222, 222, 222));
  m_clrMinimizedFrameEdgeShadow = KTPIniColor(kFlatRibbon, L"MinimizedFrameEdgeShadow", RGB(243, 243, 243));
  m_clrMinimizedFrameEdgeHighLight = KTPIniColor(kFlatRibbon, L"MinimizedFrameEdgeHighLight", RGB(243, 243, 243));
  m_clrOptionGlyph = KTPIniColor(kFlatRibbon, L"ControlGroupOption", RGB(119, 119, 119));
  m_clrGroupCaption = KTPIniColor(kFlatRibbon, L"GroupCaption", RGB(119, 119, 119));
  m_clrTabBackInactiveState = KTPIniColor(kFlatRibbon, L"TabBackInactiveState", RGB(255, 255, 255));
  m_clrButtonText = KTPIniColor(L"CommandBars.Toolbar", L"ButtonText", RGB(38, 38, 38));
  m_clrActiveCaptionText = KTPIniColor(kFlatFrame, L"ActiveFontColor", RGB(38, 38, 38));
  m_clrInactiveCaptionText = KTPIniColor(kFlatFrame, L"InactiveFontColor", RGB(38, 38, 38));
  m_clrQuickAccessHotBackground = KTPIniColor(kFlatFrame, L"CaptionButtonHotBackgroundColor", RGB(255, 255, 255));
  m_clrQuickAccessPressedBackground =
      KTPIniColor(kFlatFrame, L"CaptionButtonPressedBackgroundColor", RGB(255, 255, 255));
  m_clrBackstageCaptionLeft = KTPIniColor(kFlatBackstage, L"ButtonBackNormal", RGB(255, 255, 255));
  m_clrBackstageCaptionRight = KTPIniColor(kFlatBackstage, L"PageBackground", RGB(255, 255, 255));
  m_clrSystemButtonBackground = KTPIniColor(kFlatBackstage, L"ButtonBackNormal", RGB(255, 255, 255));
  m_clrSystemButtonHighlightedBackground = KTPIniColor(kFlatBackstage, L"ButtonBackHighlighted", RGB(255, 255, 255));
  m_strStyleName = KTPIniString(kFlatBackstage, L"ButtonImagePrefixHighlighted", L"");
  m_strStyleVariant = KTPIniString(kFlatBackstage, L"ButtonImagePrefixNormal", L"");
  m_clrTabDelimiter = KTPIniColor(kFlatRibbon, L"RibbonTabDelimeter", RGB(225, 225, 225));

  CKTPTabPaintManagerColorSet* pColorSet = m_pTabPaintManager ? m_pTabPaintManager->GetColorSet() : nullptr;
  // The tab painter owns these colours and its set may be missing, in which case DrawRibbonTab
  // leaves active tabs unfilled. They are stored as custom values, the ones the colour set hands
  // back when it is read.
  if (pColorSet) {
    pColorSet->clrButtonNormal.SetCustomValue(KTPIniColor(kFlatRibbon, L"TabBackInactive", RGB(255, 255, 255)));
    pColorSet->clrButtonHighlighted.SetCustomValue(
        KTPIniColor(kFlatRibbon, L"TabBackHighlighted", RGB(255, 255, 255)));
    pColorSet->clrText.SetCustomValue(KTPIniColor(kFlatRibbon, L"TabTextInactive", RGB(38, 38, 38)));
    pColorSet->clrTextHighlighted.SetCustomValue(KTPIniColor(kFlatRibbon, L"TabTextHighlighted", RGB(0, 114, 198)));
    pColorSet->clrTextSelected.SetCustomValue(KTPIniColor(kFlatRibbon, L"TabTextSelected", RGB(0, 114, 198)));
  }

  for (size_t i = 0; i < m_contextColors.size(); ++i) {
    const FlatContextDefault& entry = kFlatContextDefaults[i];
    // For entry 1 the key stem is "ColorBlue", and the three reads below ask for ColorBlueBorder,
    // ColorBlueBack and ColorBlueText.
    const CString strKey = CString(L"Color") + entry.lpszWord;
    m_contextColors[i].clrBorder = KTPIniColor(L"CommandBars.Ribbon.TabContext", strKey + L"Border", entry.colors.clrBorder);
    m_contextColors[i].clrBack = KTPIniColor(L"CommandBars.Ribbon.TabContext", strKey + L"Back", entry.colors.clrBack);
    m_contextColors[i].clrText = KTPIniColor(L"CommandBars.Ribbon.TabContext", strKey + L"Text", entry.colors.clrText);
  }

  // A tab text that hardly stands out from the selected tab's back keeps
  // its selected colour under the backstage view, where the selected tab
  // would otherwise read as an ordinary one. Worked out afresh at every
  // refresh, so that another INI can turn it back on.
  if (CKTPRibbonTabColorSet* pRibbonSet = GetRibbonTabColorSet()) {
    // Both colours have to be current by now: clrText was set from TabTextInactive and the back
    // colour by the loop above. Moving this block up would compare the colours of the previous
    // INI.
    const int nText = ColorLightness(static_cast<COLORREF>(pRibbonSet->clrText));
    const int nBack = ColorLightness(m_contextColors[0].clrBack);
    // With the default colours the text is 38 and the back 243. The distance of 205 is not below
    // 84, so the flag is 1. A text of lightness 200 on the same back is only 43 away and gives 0.
    pRibbonSet->bDeselectOnBackstage = std::abs(nText - nBack) < 84 ? 0 : 1;
  }

  // The style follows the INI at every refresh, loaded parts or not (the
  // motif's name reads it).
  m_strStyle = KTPIniString(L"Theme", L"Name", L"OFFICE2013");
  // The brushes the parts bind to hold the colours of the INI they were
  // made with: another INI makes them again, and the parts are read again
  // to bind to them (nothing of the kind while the INI stays), at their
  // first use as always.
  const CString strIni = CurrentIniName();
  // A "Theme" node that was there before this painter is left alone, even when the INI changes.
  // The name is stored at once, so the next refresh with the same INI skips this block.
  if (m_bOwnThemeNode && strIni != m_strBrushesIni) {
    m_strBrushesIni = strIni;
    RepublishThemeColors();
    // LoadPartsOnFirstUse does nothing while the parts count as loaded. Without this reset they
    // would stay bound to the brushes of the former INI.
    m_bPartsLoaded = FALSE;
  }
  LoadPartsOnFirstUse();
}

void CKTPRibbonOffice2013Theme::LoadParts(BOOL bReload) {
  // Clearing the flag is all a reload takes: it gets past the return below and past
  // LoadPartsFromArchive, which also does nothing once the parts are loaded.
  if (bReload) m_bPartsLoaded = FALSE;
  m_strStyle = KTPIniString(L"Theme", L"Name", L"OFFICE2013");
  if (m_bPartsLoaded) return;
  // The archive is local, so its handle is good only until this method returns; the parts have to
  // be read completely within the call below.
  CKTPStyleArchive archive;
  // A module without the archive leaves every part empty.
  if (archive.Open(kStyleArchiveName)) LoadPartsFromArchive(archive.GetHandle(), m_pMarkupContext);
}

// The reference points into m_contextColors, so it shows the colours of the latest refresh. A
// number such as 9 gives entry 0.
const CKTPRibbonOffice2013Theme::ContextColors& CKTPRibbonOffice2013Theme::GetContextColors(int nContextColor) const {
  // The table has eight entries: anything outside 1 .. 7 is an ordinary tab.
  return m_contextColors[nContextColor >= 1 && nContextColor <= 7 ? static_cast<size_t>(nContextColor) : 0];
}

int CKTPRibbonOffice2013Theme::GetCaptionHeight(CKTPRibbonBar* pRibbonBar) {
  // The snapshot is gone once the toolkit has shut down: the look's own
  // height then.
  if (pRibbonBar && pRibbonBar->IsDwmEnabled()) {
    // The system's caption height applies under DWM because the window's real caption is that
    // high. The INI height below was already scaled to the DPI by RefreshMetrics, so callers must
    // not scale either result again.
    if (const KTP_SYSTEM_METRICS* pMetrics = KTPSystemMetrics()) return pMetrics->m_cyCaption;
  }
  return m_nCaptionHeight;
}

// ---------------------------------------------------------------------------
// The motif.

void CKTPRibbonOffice2013Theme::SetBackgroundImage(int nImage) { m_nBackgroundImage = nImage; }

LPCWSTR CKTPRibbonOffice2013Theme::GetBackgroundImageWord(int nImage) {
  return nImage >= 1 && nImage <= 14 ? kFlatMotifWords[nImage - 1] : nullptr;
}

CString CKTPRibbonOffice2013Theme::GetBackgroundImageName() {
  CKTPResourceImages* pImages = GetResourceImages();
  // Image number 0 means no motif, and the variant cannot be chosen without an INI name. The empty
  // result makes DrawBackgroundImage draw nothing.
  if (m_nBackgroundImage == 0 || !pImages || pImages->m_strIniFileName.IsEmpty()) return CString();
  CString strIni = pImages->m_strIniFileName;
  // The searches below are case-sensitive and look for upper-case fragments, so the name is raised
  // first. This is a copy; the shared resource images keep theirs as it is.
  strIni.MakeUpper();
  CString strName;
  if (m_strStyle == L"OFFICE2013") {
    strName = m_strStyle;
    strName += strIni.Find(L"DARK_INI") >= 0    ? L"DARKGRAY"
               : strIni.Find(L"LIGHT_INI") >= 0 ? L"LIGHTGRAY"
                                                : L"WHITE";
  } else if (m_strStyle == L"OFFICE2016") {
    strName = m_strStyle;
    strName += strIni.Find(L"BLACK_INI") >= 0      ? L"BLACK"
               : strIni.Find(L"COLORFUL_INI") >= 0 ? L"COLORFUL"
               : strIni.Find(L"DARKGRAY_INI") >= 0 ? L"DARKGRAY"
                                                   : L"WHITE";
  }
  // The name is style, variant, size and motif in that order. For OFFICE2016 with a COLORFUL_INI
  // name, 96 DPI and image 4 it is OFFICE2016COLORFULSMALLCLOUDS; at 144 DPI SMALL becomes MEDIUM,
  // which holds up to and including 200.
  const int nDpi = KTPDpiHelper()->GetDPIX();
  strName += nDpi <= 96 ? L"SMALL" : nDpi <= 200 ? L"MEDIUM" : L"LARGE";
  if (LPCWSTR lpszWord = GetBackgroundImageWord(m_nBackgroundImage)) strName += lpszWord;
  return strName;
}

void CKTPRibbonOffice2013Theme::DrawBackgroundImage(CDC* pDC, CKTPRibbonBar* pRibbonBar) {
  if (!pDC || !pRibbonBar) return;
  const CString strName = GetBackgroundImageName();
  CKTPResourceImage* pImage = strName.IsEmpty() ? nullptr : LoadImage(strName);
  // The source height is a divisor further down, so an image without height has to be turned away
  // here.
  if (!pImage || pImage->GetHeight() <= 0) return;
  CRect rc = CKTPPaintManager::GetBarClientRect(pRibbonBar);
  if (pRibbonBar->HasFrameHook()) {
    CKTPFramePaintManager* pFrame = m_pPaintManager ? m_pPaintManager->GetFramePaintManager() : nullptr;
    CKTPCommandBarsFrameHook* pHook = pRibbonBar->GetFrameHook();
    // Under DWM the client area reaches up into the frame, so the band starts below the frame's
    // top border.
    if (pRibbonBar->IsDwmEnabled() && pFrame && pHook) rc.top += pFrame->CalcFrameBorder(pHook).top;
    rc.bottom = rc.top + GetCaptionHeight(pRibbonBar);
  } else {
    // Without a frame the band is the ribbon's own caption strip (none when
    // it shows no caption), not the whole bar.
    const CRect& rcCaption = pRibbonBar->m_rcCaption;
    rc.bottom = rcCaption.IsRectEmpty() ? rc.top : std::max(static_cast<int>(rc.top), static_cast<int>(rcCaption.bottom));
  }
  // The motif runs on behind the tab row when there is one. The extra scaled pixel is the same one
  // that FillRibbonBar adds to the row's height, so both end at the same line.
  if (pRibbonBar->m_bTabsVisible) rc.bottom += KTPDpiHelper()->ScaleY(1) + m_nTabsHeight;
  const CRect rcSrc = pImage->GetSource();
  if (rc.Height() <= 0) return;
  // As high as the band, its own aspect, against the right edge.
  const int cx = static_cast<int>(static_cast<double>(rc.Height()) / rcSrc.Height() * rcSrc.Width());
  pImage->DrawImage(pDC, CRect(rc.right - cx, rc.top, rc.right, rc.bottom), rcSrc, CRect(0, 0, 0, 0));
}

// ---------------------------------------------------------------------------
// The bar and its tabs.

BOOL CKTPRibbonOffice2013Theme::IsFrameShownActive(CKTPRibbonBar* pRibbonBar) {
  // A ribbon without a frame hook has no activation state to follow, so it is painted as active.
  return !pRibbonBar || !pRibbonBar->HasFrameHook() || pRibbonBar->IsFrameActive();
}

void CKTPRibbonOffice2013Theme::FillRibbonBar(CDC* pDC, CKTPRibbonBar* pRibbonBar) {
  if (!pDC || !pRibbonBar) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  CRect rc = CKTPPaintManager::GetBarClientRect(pRibbonBar);
  if (pRibbonBar->HasFrameHook() && pRibbonBar->IsDwmEnabled()) {
    CKTPFramePaintManager* pFrame = m_pPaintManager ? m_pPaintManager->GetFramePaintManager() : nullptr;
    if (pFrame && pRibbonBar->GetFrameHook()) rc.top += pFrame->CalcFrameBorder(pRibbonBar->GetFrameHook()).top;
  }
  // The caption may start above the client area (its rectangle reaches
  // into the frame): the tab row starts where the caption ends, not one
  // caption height below the top, which left a band unpainted.
  const CRect& rcCaption = pRibbonBar->m_rcCaption;
  // Takes the lower of the two edges: with a top of 8 and a caption ending at 30 the tab row
  // starts at 30. A caption that ends above the top cannot pull it up.
  rc.top = rcCaption.IsRectEmpty() ? rc.top : std::max(static_cast<int>(rc.top), static_cast<int>(rcCaption.bottom));
  CRect rcTabs(rc.left, rc.top, rc.right, rc.top + m_nTabsHeight + pDpi->ScaleY(1));
  const BOOL bCaptionOnly = pRibbonBar->IsCaptionOnly();
  if (bCaptionOnly) {
    // The limit is the x position where the two backstage colours meet. DrawRibbonFrameCaption and
    // DrawRibbonCaptionBar split the caption at the same position, so the seam runs straight
    // through both.
    const int nLimit = pRibbonBar->GetCaptionOnlyLimit();
    const int nBottom = pDpi->ScaleY(pRibbonBar->m_nCaptionOnlyTabsHeight);
    pDC->FillSolidRect(CRect(rcTabs.left, rcTabs.top, nLimit, nBottom), m_clrBackstageCaptionLeft);
    pDC->FillSolidRect(CRect(nLimit, rcTabs.top, rcTabs.right, nBottom), m_clrBackstageCaptionRight);
  } else if (pRibbonBar->m_bTabsVisible) {
    pDC->FillSolidRect(rcTabs,
                       IsFrameShownActive(pRibbonBar) ? m_clrRibbonInactiveFace : m_clrRibbonInactiveFaceState);
  } else {
    // Takes the row's height off again, which brings the bottom back to the top. The face fill
    // below then starts right under the caption and leaves no gap for the hidden tabs.
    rcTabs.bottom -= pDpi->ScaleY(1) + m_nTabsHeight;
  }
  if (!bCaptionOnly) pDC->FillSolidRect(CRect(rc.left, rcTabs.bottom, rc.right, rc.bottom), m_clrRibbonFace);
  // With the groups hidden and no quick-access bar beneath, the ribbon's lower edge is free, and
  // two lines close it off. They come after the face fill, which would otherwise cover them.
  if (!pRibbonBar->IsGroupsVisible() && !pRibbonBar->IsQuickAccessBelowRibbon()) {
    CKTPPaintManager::HorizontalLine(pDC, rc.left, rc.bottom - pDpi->ScaleY(2), rc.right, m_clrMinimizedFrameEdgeShadow);
    CKTPPaintManager::HorizontalLine(pDC, rc.left, rc.bottom - pDpi->ScaleY(1), rc.right,
                                     m_clrMinimizedFrameEdgeHighLight);
  }
}

CRect CKTPRibbonOffice2013Theme::GetFlatTabRect(CKTPRibbonTab* pTab) const {
  CRect rc = pTab->GetRect();
  CKTPTabPaintManager::InflateRectByPosition(rc, -1, 1, -1, -1,
                                             m_pTabPaintManager ? m_pTabPaintManager->GetPosition() : 0);
  return rc;
}

// Tells how the tab should look, which can differ from whether it is selected. With no ribbon bar
// to ask, the tab's own state decides.
BOOL CKTPRibbonOffice2013Theme::IsTabDrawnSelected(CKTPRibbonTab* pTab) {
  if (!pTab->IsSelected()) return FALSE;
  CKTPTabManager* pManager = pTab->GetTabManager();
  CKTPRibbonBar* pRibbonBar = CKTPRibbonTabTheme::GetRibbonBar(pManager);
  if (!pRibbonBar || !pRibbonBar->IsRibbonMinimized()) return TRUE;
  // A minimised ribbon shows its selected tab only while the tab's popup is
  // open.
  CKTPRibbonControlTab* pControlTab = CKTPRibbonTabTheme::GetRibbonControlTab(pManager);
  return pControlTab && pControlTab->GetPopuped();
}

// Delimiters appear only once the tabs are squeezed: a single visible tab whose button is shorter
// than its content turns them on for the whole row. With enough room the tabs get no line.
void CKTPRibbonOffice2013Theme::DrawTabDelimiter(CDC* pDC, CKTPRibbonTab* pTab, const CRect& rc, BOOL bSelected) {
  CKTPTabManager* pManager = pTab->GetTabManager();
  if (!pManager) return;
  BOOL bShortened = FALSE;
  for (int i = 0; i < pManager->GetItemCount() && !bShortened; ++i) {
    CKTPTabManagerItem* pItem = pManager->GetItem(i);
    bShortened = pItem && pItem->IsVisible() && pItem->GetButtonLength() < pItem->GetContentLength();
  }
  if (!bShortened) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  // DrawRibbonTab takes one pixel off a selected tab's right edge for the border, and this adds it
  // back. For a tab ending at 80 the border is at 79 and the delimiter at 80, the same column as
  // for an unselected tab.
  const int x = rc.right + (bSelected ? 1 : 0);
  pDC->FillSolidRect(CRect(x, rc.top + pDpi->ScaleY(3), x + pDpi->ScaleX(1), rc.bottom - pDpi->ScaleY(3)),
                     m_clrTabDelimiter);
}

void CKTPRibbonOffice2013Theme::DrawRibbonTab(CDC* pDC, CKTPRibbonTab* pTab) {
  if (!pDC || !pTab) return;
  CKTPRibbonBar* pRibbonBar = CKTPRibbonTabTheme::GetRibbonBar(pTab->GetTabManager());
  if (!pRibbonBar) return;
  CRect rc = GetFlatTabRect(pTab);
  const BOOL bSelected = IsTabDrawnSelected(pTab);
  if (bSelected) {
    // Makes room for the right border, which is drawn at rc.right. The bottom stays open, with no
    // line there, so the tab runs into the groups area below.
    rc.right -= 1;
    pDC->FillSolidRect(rc, m_contextColors[0].clrBack);
    CKTPDrawHelpers::DrawLine(pDC, rc.left, rc.top, rc.left, rc.bottom, m_clrRibbonBorder);
    CKTPDrawHelpers::DrawLine(pDC, rc.right, rc.top, rc.right, rc.bottom, m_clrRibbonBorder);
    CKTPDrawHelpers::DrawLine(pDC, rc.left, rc.top, rc.right, rc.top, m_clrRibbonBorder);
  } else {
    // Leaves a strip of the tab row visible under an unselected tab; a selected one keeps its full
    // height.
    rc.bottom -= KTPDpiHelper()->ScaleY(1);
    CKTPTabPaintManagerColorSet* pColorSet = m_pTabPaintManager ? m_pTabPaintManager->GetColorSet() : nullptr;
    // In an inactive frame this colour holds for highlighted tabs too. The highlighted and normal
    // colours count only while the frame shows as active.
    COLORREF clr = m_clrTabBackInactiveState;
    if (IsFrameShownActive(pRibbonBar))
      clr = !pColorSet                  ? kFlatNone
            : pTab->IsHighlighted() ? static_cast<COLORREF>(pColorSet->clrButtonHighlighted)
                                    : static_cast<COLORREF>(pColorSet->clrButtonNormal);
    if (clr != kFlatNone) pDC->FillSolidRect(rc, clr);
  }
  DrawTabDelimiter(pDC, pTab, rc, bSelected);
}

// ---------------------------------------------------------------------------
// Context headers.

void CKTPRibbonOffice2013Theme::DrawContextHeaders(CDC* pDC, CKTPRibbonBar* pRibbonBar,
                                                   CKTPRibbonTabContextHeaders* pHeaders) {
  DrawContextHeaderBands(pDC, pRibbonBar, pHeaders, FALSE);
}

// Draws the headers in the flat or the two-band form and hands the DC back with its former font,
// text colour and background mode. A colour number outside 1 to 7 gets the ordinary tab's colours.
void CKTPRibbonOffice2013Theme::DrawContextHeaderBands(CDC* pDC, CKTPRibbonBar* pRibbonBar,
                                                       CKTPRibbonTabContextHeaders* pHeaders, BOOL bFlat) {
  if (!pDC || !pRibbonBar || !pHeaders) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  CKTPCommandBars* pCommandBars = pRibbonBar->GetCommandBars();
  const BOOL bUpper = pCommandBars && pCommandBars->GetCommandBarsOptions()->bUpperCaseRibbonTabs;
  CFont* pFont = m_pTabPaintManager ? m_pTabPaintManager->GetFont() : nullptr;
  // Without a usable tab font the DC keeps the font it has, and the NULL here tells the end of the
  // method that there is none to put back.
  CFont* pOldFont = pFont && pFont->GetSafeHandle() ? pDC->SelectObject(pFont) : nullptr;
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF clrOldText = pDC->GetTextColor();
  for (int i = 0; i < pHeaders->GetCount(); ++i) {
    CKTPRibbonTabContextHeader* pHeader = pHeaders->GetAt(i);
    if (!pHeader) continue;
    const CString strCaption = bUpper ? FlatUpperCase(pHeader->m_strCaption) : pHeader->m_strCaption;
    const ContextColors& colors = GetContextColors(pHeader->m_nColor);
    const CRect rcHeader = pHeader->m_rcHeader;
    // The header is drawn with GDI, which follows a mirrored DC's layout by
    // itself: the span stays as laid out (mirroring it again put the header
    // over the wrong tabs).
    const int x0 = rcHeader.left + pDpi->ScaleX(1), x1 = rcHeader.right - pDpi->ScaleX(1);
    const int y0 = rcHeader.top + pDpi->ScaleY(4);
    if (bFlat) {
      pDC->FillSolidRect(CRect(x0, rcHeader.top, x1, rcHeader.bottom), colors.clrBack);
    } else {
      pDC->FillSolidRect(CRect(x0, rcHeader.top, x1, y0), colors.clrBorder);
      pDC->FillSolidRect(CRect(x0, y0, x1, rcHeader.bottom), colors.clrBack);
    }
    // The fill is already done at this point; only the text is skipped when there is none or no
    // width for it.
    if (strCaption.IsEmpty() || x1 <= x0) continue;
    const CSize szText = pDC->GetTextExtent(strCaption);
    const int d = x1 - x0;
    // Centres the text but keeps at least five pixels before it at 96 DPI. In a header 100 wide, a
    // text of 40 starts at x0 + 30, while one of 200 counts as 90 and starts at x0 + 5, where
    // DrawText cuts it with an ellipsis.
    const int x = x0 + (d - std::min(d - pDpi->ScaleX(10), static_cast<int>(szText.cx))) / 2;
    // The text is centred in the band under the border strip, or in the
    // whole block when flat.
    const int nTextTop = bFlat ? rcHeader.top : y0;
    CRect rcText(x, nTextTop, x1, rcHeader.bottom);
    pDC->SetTextColor(colors.clrText);
    pDC->DrawText(strCaption, &rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  pDC->SetTextColor(clrOldText);
  pDC->SetBkMode(nOldMode);
  if (pOldFont) pDC->SelectObject(pOldFont);
}

// ---------------------------------------------------------------------------
// The caption and the system button.

void CKTPRibbonOffice2013Theme::DrawRibbonFrameCaption(CDC* pDC, CKTPRibbonBar* pRibbonBar, BOOL bActive) {
  if (!pDC || !pRibbonBar) return;
  const BOOL bDwm = pRibbonBar->IsDwmEnabled();
  const BOOL bCaptionOnly = pRibbonBar->IsCaptionOnly();
  const CRect rcCaption = pRibbonBar->m_rcCaption;
  const int nLimit = pRibbonBar->GetCaptionOnlyLimit();
  // Under DWM no caption part is drawn here; the motif, icon, headers and title still are.
  if (!bDwm) {
    if (bCaptionOnly)
      DrawPart(pDC, CRect(nLimit, rcCaption.top, rcCaption.right, rcCaption.bottom), PartBackstageCaptionRight);
    else
      DrawPart(pDC, rcCaption, bActive ? PartCaptionActive : PartCaptionInactive);
  }
  DrawBackgroundImage(pDC, pRibbonBar);
  // Comes after the motif on purpose: the left backstage part then covers whatever of the motif
  // reaches across the limit, while on the right the motif stays visible over its part.
  if (!bDwm && bCaptionOnly)
    DrawPart(pDC, CRect(rcCaption.left, rcCaption.top, nLimit, rcCaption.bottom), PartBackstageCaptionLeft);
  CKTPFramePaintManager* pFrame = m_pPaintManager ? m_pPaintManager->GetFramePaintManager() : nullptr;
  CKTPCommandBarsFrameHook* pHook = pRibbonBar->GetFrameHook();
  CKTPControl* pSystemButton = pRibbonBar->GetSystemButton();
  // The frame's icon is drawn only where no system button takes its place: with no such button, or
  // with one of style 1.
  if (!bCaptionOnly && (!pSystemButton || pSystemButton->GetStyle() == 1) && pFrame && pHook) {
    CRect rcIcon = rcCaption;
    pFrame->DrawFrameIcon(pDC, pHook, rcIcon);
  }
  DrawQuickAccessArea(pDC, pRibbonBar);
  if (!bCaptionOnly && pRibbonBar->GetContextHeaders().GetCount() > 0)
    DrawContextHeaders(pDC, pRibbonBar, &pRibbonBar->GetContextHeaders());
  // The title comes last so that the quick-access strip and the context headers cannot paint over
  // it.
  DrawCaptionTitle(pDC, pRibbonBar, bActive);
}

BOOL CKTPRibbonOffice2013Theme::DrawRibbonCaptionBar(CDC* pDC, CKTPRibbonBar* pRibbonBar, BOOL bActive) {
  if (!pDC || !pRibbonBar) return FALSE;
  // Only a caption-only ribbon without DWM needs the split drawing below; the other cases go to
  // the base painter.
  if (pRibbonBar->IsDwmEnabled() || !pRibbonBar->IsCaptionOnly())
    return CKTPRibbonMarkupTheme::DrawRibbonCaptionBar(pDC, pRibbonBar, bActive);
  const CRect rc = pRibbonBar->m_rcCaption;
  const int nLimit = pRibbonBar->GetCaptionOnlyLimit();
  DrawPart(pDC, CRect(rc.left, rc.top, nLimit, rc.bottom), PartBackstageCaptionLeft);
  DrawPart(pDC, CRect(nLimit, rc.top, rc.right, rc.bottom), PartBackstageCaptionRight);
  return TRUE;
}

void CKTPRibbonOffice2013Theme::DrawSystemButton(CDC* pDC, CKTPControl* pButton, CRect rc) {
  // Stays zeroed when there is no group caption font; the parts then get an empty family name and
  // a size of 0.
  LOGFONT lf = {};
  if (m_fontGroupCaption.GetSafeHandle()) m_fontGroupCaption.GetLogFont(&lf);
  // Relies on the three system menu parts being consecutive in the enum. GetNamedPart also loads
  // the parts if they are still pending, so the font is in place before the base class renders one
  // of them.
  for (int nPart = NamedSystemMenuNormal; nPart <= NamedSystemMenuPopuped; ++nPart) {
    if (CKTPMarkupThemePart* pPart = GetNamedPart(nPart)) {
      pPart->SetCaptionFontFamily(lf.lfFaceName);
      // A LOGFONT height is negative when it gives the character height, so -12 has to become a
      // size of 12.
      pPart->SetCaptionFontSize(std::abs(lf.lfHeight));
    }
  }
  CKTPRibbonMarkupTheme::DrawSystemButton(pDC, pButton, rc);
}
