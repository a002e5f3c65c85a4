// The flat looks' markup frames: the Modern UI frame and the development
// looks' frame.
#include "toolkit/themes/modern/KTPFrameThemeModernUI.h"

#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>

#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/markup/KTPSharedFrameParts.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadow.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadowManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/core/KTPSingleton.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/extensions/KTPMarkupStaticExtension.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/themes/modern/KTPCommandBarsModernUITheme.h"

// Draws flat window frames from markup parts read out of the style archive, and shares one parse
// of them between theme objects whose settings match. RefreshMetrics calls ReloadParts, which
// opens the archive and goes through LoadParts to LoadPartSet; that takes a shared set from the
// process's cache or fills the object's own set. UseParts then points the border and button
// members at the chosen set. Because a set can serve several frames, colours are written into a
// part just before it is drawn. Each draw first checks whether the system colours have changed
// since the parse. The development looks' frames at the end change only sizes, caption colours and
// the shadow.
IMPLEMENT_DYNAMIC(CKTPFrameThemeModernUI, CKTPRibbonMarkupFrameTheme)

namespace {

// The order is fixed: Load puts entries 0 to 3 into the borders and entries 4 to 7 into buttons 0
// to 3, and UseParts reads them back by the same positions. Entry 6, the restore button, becomes
// button 2.
constexpr LPCWSTR kModernFrameEntries[] = {
    L"Frame/BorderLeft.xaml",     L"Frame/BorderTop.xaml",      L"Frame/BorderRight.xaml",
    L"Frame/BorderBottom.xaml",   L"Frame/ButtonMinimize.xaml", L"Frame/ButtonMaximize.xaml",
    L"Frame/ButtonRestore.xaml",  L"Frame/ButtonClose.xaml",
};

// Entry i is loaded into button 4 + i. The states run active, inactive, hot, pressed, the same
// order as the brush names below.
constexpr LPCWSTR kModernRestoreStateEntries[4] = {
    L"Frame/ButtonRestoreActive.xaml", L"Frame/ButtonRestoreInactive.xaml", L"Frame/ButtonRestoreHot.xaml",
    L"Frame/ButtonRestorePressed.xaml"};

// The restore brushes the native frames publish for those parts, under
// "Theme" -> "Colors" -> "Frame".
constexpr LPCWSTR kModernRestoreBrushes[4] = {L"ButtonRestoreActiveBrush", L"ButtonRestoreInactiveBrush",
                                              L"ButtonRestoreHotBrush", L"ButtonRestorePressedBrush"};

constexpr COLORREF kVisualStudioBlue = RGB(0, 122, 204);

// The shared parts kept for later theme objects once none holds them: a few
// archives and restore-brush sets (an accent change makes another).
constexpr size_t kModernSharedPartsKept = 6;

}  // namespace

// ---------------------------------------------------------------------------
// The twelve parts.

CKTPModernFramePartSet::CKTPModernFramePartSet() {
  // Makes all parts empty at once, so GetBorder and GetButton have objects to return before
  // anything is loaded.
  for (CKTPModernUIFrameBorder*& pPart : m_pBorders) pPart = new CKTPModernUIFrameBorder();
  for (CKTPModernUIFrameCaptionButton*& pPart : m_pButtons) pPart = new CKTPModernUIFrameCaptionButton();
}

// The set owns its parts, so pointers taken from it by UseParts must be replaced before it goes.
CKTPModernFramePartSet::~CKTPModernFramePartSet() {
  for (CKTPModernUIFrameBorder* pPart : m_pBorders) delete pPart;
  for (CKTPModernUIFrameCaptionButton* pPart : m_pButtons) delete pPart;
}

LPCWSTR CKTPModernFramePartSet::GetRestoreEntryName(int nState) {
  return nState >= 0 && nState < 4 ? kModernRestoreStateEntries[nState] : nullptr;
}

// Returns FALSE only when an entry was found but did not parse; an entry the archive lacks does
// not count as a failure. With bRestoreStates the single restore button (button 2) is skipped and
// the four state buttons are filled instead, so 4 borders, 3 buttons and 4 states are loaded.
BOOL CKTPModernFramePartSet::Load(HZIP hZip, CKTPMarkupContext* pContext, BOOL bRestoreStates) {
  BOOL bParsed = TRUE;
  // The two results differ: the return value tells whether the entry was read, which the restore
  // fallback below depends on, and IsLoaded tells whether it parsed.
  auto load = [&](CKTPMarkupThemePart* pPart, LPCWSTR lpszEntry) {
    const BOOL bRead = pPart->LoadPart(hZip, lpszEntry, pContext);
    if (bRead && !pPart->IsLoaded()) bParsed = FALSE;
    return bRead;
  };
  for (int i = 0; i < 4; ++i) load(m_pBorders[i], kModernFrameEntries[i]);
  for (int i = 4; i < 8; ++i)
    if (!bRestoreStates || i != 6) load(m_pButtons[i - 4], kModernFrameEntries[i]);
  if (bRestoreStates) {
    // An archive without the state's own part lends the single restore
    // button's, so that the button never goes blank.
    for (int i = 0; i < 4; ++i)
      if (!load(m_pButtons[4 + i], kModernRestoreStateEntries[i])) load(m_pButtons[4 + i], kModernFrameEntries[6]);
  }
  return bParsed;
}

// ---------------------------------------------------------------------------
// The process's shared parts.

namespace {

// What a parse of the flat frame's parts depends on: the archive, which
// parts, the restore brushes, the owning look's context settings and the
// system colours its "SystemColors" brushes hold.
struct ModernFramePartsKey {
  HMODULE hModule = nullptr;
  const void* pvData = nullptr;
  DWORD cbData = 0;
  BOOL bRestoreStates = FALSE;
  // CLR_INVALID means that no brush is published for that state. Keys without restore states keep
  // these defaults, so they still compare equal.
  COLORREF clrRestore[4] = {CLR_INVALID, CLR_INVALID, CLR_INVALID, CLR_INVALID};
  BOOL bGdiPlus = TRUE;
  BOOL bScripts = FALSE;
  int nScaleX = 0, nScaleY = 0;
  COLORREF clrDefaultText = 0;
  int nSmoothing = 0;
  BOOL bTextSmoothing = FALSE;
  LOGFONTW lfDefault{};
  const void* pImageManager = nullptr;
  CKTPFrameSystemColors systemColors;

  // The font is compared field by field, and its face name only up to the terminator, because
  // characters left behind it would make a byte comparison fail for equal fonts. The archive is
  // compared by address and size, not by content.
  BOOL operator==(const ModernFramePartsKey& o) const {
    const LOGFONTW &a = lfDefault, &b = o.lfDefault;
    return hModule == o.hModule && pvData == o.pvData && cbData == o.cbData && bRestoreStates == o.bRestoreStates &&
           std::memcmp(clrRestore, o.clrRestore, sizeof(clrRestore)) == 0 && bGdiPlus == o.bGdiPlus &&
           bScripts == o.bScripts && nScaleX == o.nScaleX && nScaleY == o.nScaleY &&
           clrDefaultText == o.clrDefaultText && nSmoothing == o.nSmoothing && bTextSmoothing == o.bTextSmoothing &&
           a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           ::wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0 && pImageManager == o.pImageManager &&
           systemColors == o.systemColors;
  }
};

// Fills only what comes from the context, which must not be null, and the system colours of this
// moment. LoadPartSet adds the archive and the restore brushes.
ModernFramePartsKey ModernFramePartsKeyOf(CKTPMarkupContext* pContext) {
  ModernFramePartsKey key;
  key.bGdiPlus = pContext->IsGdiPlusEnabled();
  key.bScripts = pContext->AreScriptsEnabled();
  // Scaling a length of 1000 turns the context's scale into a whole number that can be compared: a
  // scale of 1.5 gives 1500.
  key.nScaleX = pContext->ScaleX(1000);
  key.nScaleY = pContext->ScaleY(1000);
  key.clrDefaultText = pContext->GetDefaultTextColor();
  key.nSmoothing = pContext->GetDefaultSmoothingMode();
  key.bTextSmoothing = pContext->GetDefaultTextSmoothing();
  key.lfDefault = pContext->GetDefaultFont();
  key.pImageManager = pContext->GetImageManager();
  key.systemColors.Read();
  return key;
}

// Counts every parse for a shared set, including forced ones and those whose result cannot be
// shared.
int g_nModernSharedPartsParses = 0;

}  // namespace

// One parse of the parts, in a markup context of its own set up as the
// owning look's was, with fixed restore brushes of the key's colours. Each
// theme object drawing with them holds a reference, the process's cache
// one while it keeps them. Not shareable when an entry that the archive
// has did not parse there (it may name what only the look's context
// gives): theme objects then load their own. UI thread only.
class CKTPModernFrameSharedParts : public CKTPSharedFrameParts<CKTPModernFrameSharedParts> {
 public:
  // Copies the key's settings into the new context before any parse, so that the parts come out as
  // they would in the look's own context. The image manager is not set here; Parse compares it
  // instead.
  explicit CKTPModernFrameSharedParts(const ModernFramePartsKey& key)
      : m_key(key), m_pContext(KTPMarkupCreateContext(nullptr, TRUE)) {
    // Without a context there is nothing to set up, and Parse then marks the set as not shareable.
    if (!m_pContext) return;
    m_pContext->EnableGdiPlus(key.bGdiPlus);
    m_pContext->EnableScripts(key.bScripts);
    m_pContext->SetDefaultTextColor(key.clrDefaultText);
    m_pContext->SetDefaultSmoothingMode(key.nSmoothing);
    m_pContext->SetDefaultTextSmoothing(key.bTextSmoothing);
    m_pContext->SetDefaultFont(key.lfDefault);
    if (!key.bRestoreStates) return;
    CKTPMarkupStaticExtension* pRoot = m_pContext->GetExtensionRoot();
    if (!pRoot) return;
    // Collects the brushes that have a colour under one "Frame" node, which AddFrameColors hangs
    // where the native frames publish theirs.
    auto* pFrame = new CKTPMarkupStaticExtension(L"Frame");
    for (int i = 0; i < 4; ++i)
      if (key.clrRestore[i] != CLR_INVALID)
        pFrame->AddExtension(new CKTPMarkupStaticExtensionProperty(kModernRestoreBrushes[i],
                                                                   new CKTPMarkupSolidColorBrush(key.clrRestore[i])),
                             TRUE);
    CKTPFrameThemeModernUI::AddFrameColors(pRoot, pFrame);
  }
  // Members are destroyed only after this body has run, so without the explicit reset the parts
  // would still exist when the context is released.
  ~CKTPModernFrameSharedParts() {
    // The parts first: they hold the context.
    m_pParts.reset();
    KTPMarkupReleaseContext(m_pContext, TRUE);
  }

  // Parses the parts from the archive (again when they were parsed).
  void Parse(HZIP hZip) {
    ++g_nModernSharedPartsParses;
    // The tests run from left to right: with no context, or with an image manager other than the
    // look's, the archive is not parsed at all and the set stays unshareable.
    m_bShareable = m_pContext && m_pContext->GetImageManager() == m_key.pImageManager &&
                   m_pParts->Load(hZip, m_pContext, m_key.bRestoreStates);
  }

  const ModernFramePartsKey& GetKey() const { return m_key; }
  // The parts were parsed in other system colours than the system's of now
  // (their context resolved those): a frame reads its parts again.
  BOOL IsOutOfSystemColors() const { return m_key.systemColors.HaveChanged(); }
  BOOL IsShareable() const { return m_bShareable; }
  CKTPModernFramePartSet& GetParts() { return *m_pParts; }

  // The parts for the key parsed from the archive, with one reference for
  // the caller (bForce: parsed again); NULL when they cannot be shared, or
  // after the toolkit has shut down.
  static CKTPModernFrameSharedParts* Acquire(const ModernFramePartsKey& key, HZIP hZip, BOOL bForce);

 private:
  ModernFramePartsKey m_key;
  CKTPMarkupContext* m_pContext;
  std::unique_ptr<CKTPModernFramePartSet> m_pParts = std::make_unique<CKTPModernFramePartSet>();
  BOOL m_bShareable = FALSE;
};

namespace {

// The process's reference on the shared parts it keeps, the latest used
// first; released when the toolkit shuts down.
struct ModernFramePartsCache {
  // Each pointer in the list stands for one reference, so whoever removes an entry for good must
  // also release it.
  std::vector<CKTPModernFrameSharedParts*> entries;
  ModernFramePartsCache() = default;
  ModernFramePartsCache(const ModernFramePartsCache&) = delete;
  ModernFramePartsCache& operator=(const ModernFramePartsCache&) = delete;
  ~ModernFramePartsCache() {
    for (CKTPModernFrameSharedParts* pEntry : entries) pEntry->Release();
  }
};

}  // namespace

// Searches the cache by key, parses when nothing matches, and puts the entry used at the front.
// The reference a new entry is made with belongs to the cache; the caller gets one of its own at
// the end.
CKTPModernFrameSharedParts* CKTPModernFrameSharedParts::Acquire(const ModernFramePartsKey& key, HZIP hZip,
                                                              BOOL bForce) {
  static CKTPSingleton<ModernFramePartsCache> cache;
  ModernFramePartsCache* pCache = nullptr;
  // A failure to get the cache is turned into a null result, which makes the caller load its own
  // parts.
  try {
    pCache = cache.GetInstance();
  } catch (CException* e) {
    e->Delete();
  }
  if (!pCache) return nullptr;
  std::vector<CKTPModernFrameSharedParts*>& entries = pCache->entries;
  CKTPModernFrameSharedParts* pEntry = nullptr;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!(entries[i]->GetKey() == key)) continue;
    pEntry = entries[i];
    // Taken out here and put back at the front below. The indices shift with the erase, so the
    // loop has to end after it.
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
    // The parse fills the same part objects again, so the pointers other frames hold to them stay
    // valid and those frames get the reloaded parts as well.
    if (bForce) pEntry->Parse(hZip);
    break;
  }
  if (!pEntry) {
    pEntry = new CKTPModernFrameSharedParts(key);
    pEntry->Parse(hZip);
  }
  entries.insert(entries.begin(), pEntry);
  // A seventh entry pushes out the one unused for longest. Frames still drawing with it hold their
  // own references, and the entry just used is at the front, so it is not the one dropped.
  while (entries.size() > kModernSharedPartsKept) {
    entries.back()->Release();
    entries.pop_back();
  }
  // An unshareable entry stays in the cache on purpose of the lookup: the next request with the
  // same key finds it and gets null without parsing the archive again.
  if (!pEntry->IsShareable()) return nullptr;
  pEntry->AddRef();
  return pEntry;
}

// ---------------------------------------------------------------------------
// The Modern UI frame.

LPCWSTR CKTPFrameThemeModernUI::GetPartEntryName(int nIndex) {
  // The limit follows the table's size, so indices 0 to 7 are valid and others give null.
  return nIndex >= 0 && nIndex < static_cast<int>(sizeof(kModernFrameEntries) / sizeof(kModernFrameEntries[0]))
             ? kModernFrameEntries[nIndex]
             : nullptr;
}

CKTPFrameThemeModernUI::CKTPFrameThemeModernUI(CKTPPaintManager* pPaintManager)
    : CKTPRibbonMarkupFrameTheme(pPaintManager) {
  // Gives the border and button members valid, still empty parts before the first load. The
  // qualified name makes plain that no derived version runs during construction.
  CKTPFrameThemeModernUI::UseParts(m_ownParts);
}

// Gives back the reference on the shared parts and leaves the members pointing at the object's own
// set, which still exists here.
CKTPFrameThemeModernUI::~CKTPFrameThemeModernUI() { UseSharedParts(nullptr); }

int CKTPFrameThemeModernUI::GetSharedPartsParseCount() { return g_nModernSharedPartsParses; }

// The members only borrow the parts, so this has to run again whenever the set in use changes.
// Buttons 4 to 7, the restore states, are not assigned here.
void CKTPFrameThemeModernUI::UseParts(CKTPModernFramePartSet& parts) {
  m_pBorderLeft = parts.GetBorder(0);
  m_pBorderTop = parts.GetBorder(1);
  m_pBorderRight = parts.GetBorder(2);
  m_pBorderBottom = parts.GetBorder(3);
  m_pButtonMinimize = parts.GetButton(0);
  m_pButtonMaximize = parts.GetButton(1);
  m_pButtonRestore = parts.GetButton(2);
  m_pButtonClose = parts.GetButton(3);
}

CKTPModernFramePartSet& CKTPFrameThemeModernUI::GetPartSet() {
  return m_pSharedParts ? m_pSharedParts->GetParts() : m_ownParts;
}

// Takes over the caller's reference and adds none. Passing the set already in use works when the
// caller holds a new reference, as after a forced reload: Acquire raised the count before the old
// reference is released here. Null switches back to the object's own parts.
void CKTPFrameThemeModernUI::UseSharedParts(CKTPModernFrameSharedParts* pShared) {
  if (CKTPModernFrameSharedParts* pOld = m_pSharedParts) {
    m_pSharedParts = nullptr;
    pOld->Release();
  }
  m_pSharedParts = pShared;
  UseParts(pShared ? pShared->GetParts() : m_ownParts);
}

CRect CKTPFrameThemeModernUI::CalcFrameBorder(CKTPCommandBarsFrameHook* pHook) {
  // Maximized windows and those with DWM enabled take the base calculation, so the flat borders
  // below apply only to the rest.
  if ((pHook->GetSiteStyle() & WS_MAXIMIZE) || pHook->IsDwmEnabled())
    return CKTPFramePaintManager::CalcFrameBorder(pHook);
  if (pHook->GetSiteExStyle() & WS_EX_MDICHILD) {
    const int cx = ::GetSystemMetrics(SM_CXFRAME), cy = ::GetSystemMetrics(SM_CYFRAME);
    // WS_CAPTION consists of two style bits, so both must be tested: a child with only WS_BORDER
    // has no caption. With a caption the top edge shrinks to one scaled pixel; without one it
    // keeps the full frame height.
    const int nTop = (pHook->GetSiteStyle() & WS_CAPTION) == WS_CAPTION ? KTPDpiHelper()->ScaleY(1) : cy;
    return CRect(cx, nTop, cx, cy);
  }
  // Other windows get a border of one device pixel on each side, which does not grow with the DPI.
  return CRect(1, 1, 1, 1);
}

// The region covers the whole window as a plain rectangle, so the corners stay square. Each call
// creates a new region object.
HRGN CKTPFrameThemeModernUI::CalcFrameRegion(CKTPCommandBarsFrameHook* /*pHook*/, CSize sz) {
  return ::CreateRectRgn(0, 0, sz.cx, sz.cy);
}

// The colour check must come before the base draws, because a reload can exchange the part
// pointers that the drawing uses.
void CKTPFrameThemeModernUI::DrawFrame(CDC* pDC, CKTPCommandBarsFrameHook* pHook) {
  FollowSystemColors();
  CKTPRibbonMarkupFrameTheme::DrawFrame(pDC, pHook);
}

// Only shared parts are checked, since the object's own parts carry no key with the colours they
// were parsed in. ReloadParts makes the same test itself, so FALSE is enough to start the reload.
void CKTPFrameThemeModernUI::FollowSystemColors() {
  if (m_pSharedParts && m_pSharedParts->IsOutOfSystemColors()) ReloadParts(FALSE);
}

// One part serves both the active and the inactive frame, and perhaps other theme objects, so its
// colours are set again on each request. The result should be drawn before the next request for
// the same part. The caption's left and right edges use the side borders' parts.
CKTPMarkupThemePart* CKTPFrameThemeModernUI::GetFramePart(int nPart, BOOL bActive) {
  CKTPModernUIFrameBorder* pPart = nullptr;
  switch (nPart) {
    case FramePartTop:
      pPart = m_pBorderTop;
      break;
    case FramePartLeft:
    case FramePartLeftCaption:
      pPart = m_pBorderLeft;
      break;
    case FramePartRight:
    case FramePartRightCaption:
      pPart = m_pBorderRight;
      break;
    case FramePartBottom:
      pPart = m_pBorderBottom;
      break;
    default:
      return nullptr;
  }
  if (!pPart) return nullptr;
  if (bActive)
    pPart->SetColors(m_clrActiveBorder, m_clrActiveCaptionBack);
  else
    pPart->SetColors(m_clrInactiveBorder, m_clrInactiveCaptionBack);
  return pPart;
}

// Builds the path from the inside out, so that markup finds a brush under "Theme", "Colors",
// "Frame" from the root.
void CKTPFrameThemeModernUI::AddFrameColors(CKTPMarkupStaticExtension* pRoot, CKTPMarkupStaticExtension* pFrame) {
  auto* pColors = new CKTPMarkupStaticExtension(L"Colors");
  pColors->AddExtension(pFrame, TRUE);
  auto* pTheme = new CKTPMarkupStaticExtension(L"Theme");
  pTheme->AddExtension(pColors, TRUE);
  pRoot->AddExtension(pTheme, TRUE);
}

// Fills the area with the plain border colour, so the frame keeps its outline when a part cannot
// be drawn.
void CKTPFrameThemeModernUI::DrawMissingFramePart(CDC* pDC, int /*nPart*/, const CRect& rc, BOOL bActive) {
  if (pDC) pDC->FillSolidRect(rc, bActive ? m_clrActiveBorder.GetColor() : m_clrInactiveBorder.GetColor());
}

// Any other command gives null, which RenderCaptionButtonPart takes as nothing to draw.
CKTPModernUIFrameCaptionButton* CKTPFrameThemeModernUI::GetCaptionButtonPart(int nId) const {
  switch (nId) {
    case SC_MINIMIZE:
      return m_pButtonMinimize;
    case SC_MAXIMIZE:
      return m_pButtonMaximize;
    case SC_RESTORE:
      return m_pButtonRestore;
    case SC_CLOSE:
      return m_pButtonClose;
    default:
      return nullptr;
  }
}

void CKTPFrameThemeModernUI::DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed,
                                                    BOOL bActive, CKTPRibbonBar* /*pRibbonBar*/) {
  // Pressed wins over hot, and hot over the window's state: a pressed button in an inactive window
  // uses m_csPressed, and an untouched one there uses m_csInactive.
  RenderCaptionButtonPart(pDC, rc, nId, bSelected, bPressed, GetCaptionButtonPart(nId),
                          bPressed ? m_csPressed : bSelected ? m_csHot : bActive ? m_csActive : m_csInactive);
}

void CKTPFrameThemeModernUI::RenderCaptionButtonPart(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed,
                                                     CKTPModernUIFrameCaptionButton* pPart,
                                                     const CKTPColorSetCaptionButton& colors) {
  if (!pPart || !pDC) return;
  if (!pPart->IsLoaded()) {
    // No part for it in the archive: the system's button, so that the
    // caption still shows what a click there does.
    DrawSystemCaptionButton(pDC, rc, nId, bSelected, bPressed);
    return;
  }
  // Set before every drawing, because the part may have been left with another button state's or
  // another frame's colours.
  pPart->SetColors(colors);
  pPart->RenderMarkupCached(pDC, rc);
}

void CKTPFrameThemeModernUI::DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed,
                                                    BOOL bActive) {
  DrawFrameCaptionButton(pDC, rc, nId, bSelected, bPressed, bActive, nullptr);
}

CKTPMarkupContext* CKTPFrameThemeModernUI::GetOwnerMarkupContext() const {
  // Only a look derived from the Modern UI look has a markup context. For any other paint manager
  // the result is null, and LoadPartSet then uses the object's own parts without sharing.
  auto* pLook = DYNAMIC_DOWNCAST(CKTPCommandBarsModernUITheme, m_pPaintManager);
  return pLook ? pLook->GetMarkupContext() : nullptr;
}

// Does nothing while the parts are loaded, unless bForce is set or the shared parts are out of
// date. This makes it cheap to call from every RefreshMetrics.
void CKTPFrameThemeModernUI::ReloadParts(BOOL bForce) {
  // Shared parts parsed in other system colours are read again: their key
  // with the colours of now finds, or parses, parts in a context of those.
  if (bForce || (m_pSharedParts && m_pSharedParts->IsOutOfSystemColors())) m_bPartsLoaded = FALSE;
  if (m_bPartsLoaded) return;
  const HMODULE hModule = KTPGetStyleModule();
  CKTPResource resource;
  // Returns before the parts are marked loaded, so a later call tries again once the style
  // resource can be found.
  if (!resource.LoadResource(hModule, GetStyleResourceName(), L"STYLE")) return;
  // An archive that does not open still marks the parts loaded (empty).
  CKTPStyleArchive archive;
  archive.Open(GetStyleResourceName(), hModule);
  // m_pending carries the archive's identity past LoadParts, whose parameters have no room for it,
  // to LoadPartSet, which needs it for the key.
  m_pending.hZip = archive.GetHandle();
  m_pending.hModule = hModule;
  m_pending.pvData = resource.m_pvResourceData;
  m_pending.cbData = resource.m_dwSize;
  m_pending.bForce = bForce;
  LoadParts(archive.GetHandle(), GetOwnerMarkupContext());
  // Cleared because the archive lives only until the end of this function; a later load must not
  // be matched against its old handle.
  m_pending = PendingShare();
}

void CKTPFrameThemeModernUI::LoadParts(HZIP hZip, CKTPMarkupContext* pContext) {
  if (m_bPartsLoaded) return;
  // Marked before loading, so that a failed load is not repeated at every refresh. Only
  // ReloadParts clears the mark here.
  m_bPartsLoaded = TRUE;
  LoadPartSet(hZip, pContext, nullptr);
}

// A non-null pRestoreBrushes must point to four colours and asks for the four restore-state parts.
// The function first tries a shared set and falls back to loading the object's own.
void CKTPFrameThemeModernUI::LoadPartSet(HZIP hZip, CKTPMarkupContext* pContext, const COLORREF* pRestoreBrushes) {
  // No archive leaves the parts as they are.
  if (!hZip) return;
  // Sharing needs a context to take the settings from and an archive that ReloadParts has
  // described. With any other handle the module and data address are unknown, so no key can be
  // made.
  if (pContext && hZip == m_pending.hZip) {
    ModernFramePartsKey key = ModernFramePartsKeyOf(pContext);
    key.hModule = m_pending.hModule;
    key.pvData = m_pending.pvData;
    key.cbData = m_pending.cbData;
    key.bRestoreStates = pRestoreBrushes != nullptr;
    if (pRestoreBrushes) std::memcpy(key.clrRestore, pRestoreBrushes, sizeof(key.clrRestore));
    if (CKTPModernFrameSharedParts* pShared = CKTPModernFrameSharedParts::Acquire(key, hZip, m_pending.bForce)) {
      // The reference that Acquire added passes to this object, so there is no release here.
      UseSharedParts(pShared);
      return;
    }
  }
  // Drops any earlier shared set and points the members back at the own parts before these are
  // filled.
  UseSharedParts(nullptr);
  m_ownParts.Load(hZip, pContext, pRestoreBrushes != nullptr);
}

// Starts from the system's caption font and replaces only what the INI gives. A size of 12 becomes
// a height of -12 at a scale of 1; the minus sign asks GDI for character height instead of cell
// height. The upper limit is applied before scaling, so it does not depend on the DPI.
void CKTPFrameThemeModernUI::SetCaptionFont(int nHeight, LPCWSTR lpszFace) {
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof(ncm);
  LOGFONTW lf{};
  if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
    lf = ncm.lfCaptionFont;
  else
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  // The weight is always normal, even when the system's caption font is bold.
  lf.lfWeight = FW_NORMAL;
  // An INI's size out of range (or none) keeps the system caption font's.
  if (nHeight >= 1)
    lf.lfHeight = -KTPDpiHelper()->ScaleY(nHeight > kKTPFrameMaxFontSize ? kKTPFrameMaxFontSize : nHeight);
  if (lpszFace && *lpszFace) {
    // A name of 31 or more characters is copied without a terminator, so the last of the 32 places
    // is set by hand.
    wcsncpy(lf.lfFaceName, lpszFace, 31);
    lf.lfFaceName[31] = L'\0';
  }
  m_fntCaption.SetStandardFont(&lf);
}

void CKTPFrameThemeModernUI::RefreshMetrics() {
  // Calls the general frame manager's version by name, and first, so that the values read from the
  // INI below replace what it sets.
  CKTPFramePaintManager::RefreshMetrics();
  ReloadParts(FALSE);
  // Stands for an unset colour when the INI has no such key.
  const COLORREF kNone = static_cast<COLORREF>(-1);
  // The height is limited before it is scaled, so kKTPFrameMaxCaptionHeight counts in unscaled
  // units.
  m_nCaptionHeight =
      KTPDpiHelper()->ScaleY(KTPFrameClampLength(KTPIniInt(L"Frame", L"CaptionHeight", -1), kKTPFrameMaxCaptionHeight));
  m_clrInactiveBorder.SetStandardValue(KTPIniColor(L"Frame.Inactive", L"BorderColor", kNone));
  m_clrActiveBorder.SetStandardValue(KTPIniColor(L"Frame.Active", L"BorderColor", kNone));
  m_clrInactiveCaptionText.SetCustomValue(KTPIniColor(L"Frame.Inactive", L"FontColor", kNone));
  const COLORREF clrActiveText = KTPIniColor(L"Frame.Active", L"FontColor", kNone);
  m_clrActiveCaptionText.SetCustomValue(clrActiveText);
  m_clrApplicationTitleText.SetCustomValue(clrActiveText);
  // When the INI has no active font colour, the title's custom value is unset, and the title then
  // shows the same standard colour as the active caption text. This must follow the base refresh,
  // which comes first.
  m_clrApplicationTitleText.SetStandardValue(m_clrActiveCaptionText.GetStandardColor());
  // These four sets are the ones DrawFrameCaptionButton chooses from.
  m_csInactive.RefreshMetrics(L"Frame.CaptionButton.Inactive");
  m_csActive.RefreshMetrics(L"Frame.CaptionButton.Active");
  m_csHot.RefreshMetrics(L"Frame.CaptionButton.Hot");
  m_csPressed.RefreshMetrics(L"Frame.CaptionButton.Pressed");
  SetCaptionFont(KTPIniInt(L"Frame", L"FontSize", -1), KTPIniString(L"Frame", L"FontFace", L""));
}

// ---------------------------------------------------------------------------
// The development looks' frame.

CKTPFrameThemeVisualStudio2012::CKTPFrameThemeVisualStudio2012(CKTPPaintManager* pPaintManager)
    : CKTPFrameThemeModernUI(pPaintManager) {
  // Leaves 12 scaled units to the left and right of the caption icon and none above or below.
  m_rcIconMargin = CRect(KTPDpiHelper()->ScaleX(12), 0, KTPDpiHelper()->ScaleX(12), 0);
}

CKTPFrameThemeVisualStudio2012Light::CKTPFrameThemeVisualStudio2012Light(CKTPPaintManager* pPaintManager)
    : CKTPFrameThemeVisualStudio2012(pPaintManager) {
  // Gives the caption its colour from construction on, the same as entry 0 of the light palette,
  // until RefreshColors writes the INI's.
  m_clrActiveCaptionBack.SetCustomValue(RGB(239, 239, 242));
  m_clrInactiveCaptionBack.SetCustomValue(RGB(239, 239, 242));
}

CKTPFrameThemeVisualStudio2012Dark::CKTPFrameThemeVisualStudio2012Dark(CKTPPaintManager* pPaintManager)
    : CKTPFrameThemeVisualStudio2012(pPaintManager) {
  // The same for the dark look, with the colour of entry 0 in the dark palette.
  m_clrActiveCaptionBack.SetCustomValue(RGB(45, 45, 48));
  m_clrInactiveCaptionBack.SetCustomValue(RGB(45, 45, 48));
}

CRect CKTPFrameThemeVisualStudio2012::CalcFrameBorder(CKTPCommandBarsFrameHook* pHook) {
  CRect rc = CKTPFrameThemeModernUI::CalcFrameBorder(pHook);
  // Only a maximized MDI child is changed: its top border becomes four scaled units smaller than
  // the base's, so a base value of 8 gives 4 at a scale of 1.
  if ((pHook->GetSiteStyle() & WS_MAXIMIZE) && (pHook->GetSiteExStyle() & WS_EX_MDICHILD))
    rc.top -= KTPDpiHelper()->ScaleY(4);
  return rc;
}

// All caption buttons have the same size, whatever the command or window: 34 by 26 units, which is
// 51 by 39 at a scale of 1.5.
CSize CKTPFrameThemeVisualStudio2012::GetCaptionButtonSize(int /*nId*/, HWND /*hWnd*/) {
  return CSize(KTPDpiHelper()->ScaleX(34), KTPDpiHelper()->ScaleY(26));
}

CSize CKTPFrameThemeVisualStudio2012::GetCaptionButtonSizeDefault(int nId) { return GetCaptionButtonSize(nId, nullptr); }

// The shadow starts in the active colour; UpdateFrameShadow changes it when the window's state
// does.
CKTPFrameShadow* CKTPFrameThemeVisualStudio2012::CreateFrameShadow(CWnd* pSite) {
  return KTPFrameShadowManager()->EnableShadow(pSite, kVisualStudioBlue, KTPDpiHelper()->ScaleY(5),
                                               KTPDpiHelper()->ScaleY(3), 0, 0, 128);
}

// Accepts a null shadow, so a frame without one needs no test at the caller.
void CKTPFrameThemeVisualStudio2012::UpdateFrameShadow(BOOL bActive, CWnd* /*pSite*/, CKTPFrameShadow* pShadow) {
  if (pShadow) pShadow->SetColor(bActive ? kVisualStudioBlue : RGB(48, 48, 48));
}

// Replaces the caption colours set by the constructors. They are written as custom values again,
// since a standard value would stay hidden behind the constructor's custom one.
void CKTPFrameThemeVisualStudio2012::RefreshColors() {
  m_clrActiveCaptionBack.SetCustomValue(KTPIniColor(L"Frame.Active", L"CaptionColor", RGB(239, 239, 242)));
  m_clrInactiveCaptionBack.SetCustomValue(KTPIniColor(L"Frame.Inactive", L"CaptionColor", RGB(239, 239, 242)));
}
