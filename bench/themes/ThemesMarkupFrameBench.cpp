// The flat looks' markup parts, in the same run:
//
// - Switching to the Office 2013 look (theme 12, the white flat INI) with
//   its frame painter and the flat ribbon painter made, which loads their
//   parts from "XAML_STYLE" (the frame's 8 and the ribbon's 67), against
//   parsing the archive's 79 texts alone, already unpacked (goal <= 1.5).
// - A 1280 x 800 frame repainted through WM_NCPAINT in the Office 2013 look
//   against the same frame in the bitmap frame of the product theme
//   (goal <= 3). The store holds one INI at a time, so each side runs with
//   its own INI loaded, switched and warmed outside the timing.
#include "bench/harness/bench.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/KTPRibbonOffice2007FrameTheme.h"
#include "toolkit/commandbars/frame/markup/KTPMarkupThemePart.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/zip/KTPZip.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/extensions/KTPMarkupStaticExtension.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/ribbon/paint/markup/KTPRibbonOffice2013Theme.h"
#include "toolkit/themes/modern/KTPFrameThemeModernUI.h"

namespace {

constexpr int kMarkupFrameWidth = 1280;
constexpr int kMarkupFrameHeight = 800;

BOOL MarkupFrameBenchNoComposition() { return FALSE; }

void MarkupFrameBenchPump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

void MarkupFrameBenchStart() {
  static const BOOL bStarted =
      KTPInitializeApplication(0) && (CKTPPaintManager::SetTheme(0), KTPPaintManagerAddRef(), TRUE);
  (void)bStarted;
  KTPMarkupRegisterClasses();
  KTPSetPaintManagerCompositionQuery(&MarkupFrameBenchNoComposition);
}

// Every text of the archive as the parts read it: unpacked and widened.
std::vector<std::wstring> MarkupFrameBenchTexts(LPCWSTR lpszStyle) {
  std::vector<std::wstring> texts;
  CKTPStyleArchive archive;
  if (!archive.Open(lpszStyle)) return texts;
  HZIP hZip = archive.GetHandle();
  ZipEntry summary{};
  if (!hZip || hZip->reader->GetEntry(-1, &summary) != ZR_OK) return texts;
  for (int i = 0; i < summary.index; ++i) {
    ZipEntry entry{};
    if (hZip->reader->GetEntry(i, &entry) != ZR_OK || entry.unc_size == 0) continue;
    std::vector<char> text(entry.unc_size + 1, '\0');
    if (UnzipEntry(hZip, i, text.data(), entry.unc_size) != ZR_OK) continue;
    const int cch = ::MultiByteToWideChar(CP_ACP, 0, text.data(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(cch > 0 ? cch : 1), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), -1, &wide[0], cch);
    texts.push_back(wide.c_str());
  }
  return texts;
}

}  // namespace

KESTRO_BENCH_FIGURE(themes_office2013_switch_vs_parsing_its_parts) {
  MarkupFrameBenchStart();
  KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), L"FlatWhite.ini");
  const std::vector<std::wstring> texts = MarkupFrameBenchTexts(L"XAML_STYLE");

  // The baseline's context carries what the native looks publish for their
  // restore parts, so that all the texts parse.
  CKTPMarkupContext* pContext = KTPMarkupCreateContext(nullptr, FALSE);
  if (CKTPMarkupStaticExtension* pRoot = pContext ? pContext->GetExtensionRoot() : nullptr) {
    auto* pFrame = new CKTPMarkupStaticExtension(L"Frame");
    for (LPCWSTR lpszLeaf : {L"ButtonRestoreActiveBrush", L"ButtonRestoreInactiveBrush", L"ButtonRestoreHotBrush",
                             L"ButtonRestorePressedBrush"})
      pFrame->AddExtension(
          new CKTPMarkupStaticExtensionProperty(lpszLeaf, new CKTPMarkupSolidColorBrush(RGB(200, 200, 200))), TRUE);
    auto* pColors = new CKTPMarkupStaticExtension(L"Colors");
    pColors->AddExtension(pFrame, TRUE);
    auto* pTheme = new CKTPMarkupStaticExtension(L"Theme");
    pTheme->AddExtension(pColors, TRUE);
    pRoot->AddExtension(pTheme, TRUE);
  }
  // The ribbon's parts bind to the brushes its painter publishes: they
  // parse in such a painter's context, the rest in the one above. Which
  // context a text needs is found once, outside the timing.
  CKTPPaintManager* pRibbonLook = CKTPPaintManager::CreateTheme(12);
  pRibbonLook->RefreshMetrics();
  auto* pRibbonPainter = new CKTPRibbonOffice2013Theme(pRibbonLook);
  pRibbonPainter->RefreshMetrics();
  std::vector<CKTPMarkupContext*> contexts;
  for (const std::wstring& text : texts) {
    CKTPMarkupContext* pFound = nullptr;
    for (CKTPMarkupContext* pTry : {pRibbonPainter->GetMarkupContext(), pContext}) {
      CKTPMarkupUIElement* pElement = pFound ? nullptr : KTPMarkupParseText(pTry, text.c_str());
      if (pElement) pFound = pTry;
      KTPMarkupReleaseElement(pElement);
    }
    contexts.push_back(pFound ? pFound : pContext);
  }
  int nParsed = 0, nLoaded = 0;
  auto parseAll = [&] {
    nParsed = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
      CKTPMarkupUIElement* pElement = KTPMarkupParseText(contexts[i], texts[i].c_str());
      nParsed += pElement != nullptr;
      KTPMarkupReleaseElement(pElement);
    }
  };
  auto switchTo = [&] {
    CKTPPaintManager::SetTheme(12);
    CKTPPaintManager* pLook = KTPPaintManager();
    auto* pFrame = dynamic_cast<CKTPFrameThemeModernUI*>(pLook->GetFramePaintManager());
    // The flat ribbon painter, as the look makes it once it has its own.
    auto* pRibbon = new CKTPRibbonOffice2013Theme(pLook);
    pRibbon->RefreshMetrics();
    nLoaded = 0;
    for (int i = 0; pFrame && i < 8; ++i) {
      const CKTPMarkupThemePart* parts[] = {pFrame->m_pBorderLeft,     pFrame->m_pBorderTop,
                                            pFrame->m_pBorderRight,    pFrame->m_pBorderBottom,
                                            pFrame->m_pButtonMinimize, pFrame->m_pButtonMaximize,
                                            pFrame->m_pButtonRestore,  pFrame->m_pButtonClose};
      nLoaded += parts[i]->IsLoaded();
    }
    for (int i = 0; i < CKTPRibbonMarkupTheme::IndexedPartCount; ++i) nLoaded += pRibbon->GetPart(i)->IsLoaded();
    for (int i = 0; i < CKTPRibbonMarkupTheme::NamedPartCount; ++i) nLoaded += pRibbon->GetNamedPart(i)->IsLoaded();
    pRibbon->InternalRelease();
  };
  bench::Result result = bench::compare(1, switchTo, parseAll, 15);
  result.note = "SetTheme(12), its frame and the flat ribbon painter made, " + std::to_string(nLoaded) +
                " parts loaded from XAML_STYLE / its " + std::to_string(texts.size()) + " texts parsed (" +
                std::to_string(nParsed) + " parse), goal <= 1.5";
  CKTPPaintManager::SetTheme(0);
  pRibbonPainter->InternalRelease();
  pRibbonLook->InternalRelease();
  KTPMarkupReleaseContext(pContext, TRUE);
  KTPResourceImages()->SetHandle(nullptr, nullptr);
  KTPSetPaintManagerCompositionQuery(nullptr);
  return result;
}

KESTRO_BENCH_FIGURE(themes_office2013_frame_ncpaint_vs_bitmap_frame) {
  MarkupFrameBenchStart();
  const BOOL bSavedAllowed = g_bFrameDwmAllowed;
  CKTPResourceImages* pStore = KTPResourceImages();
  const HMODULE hModule = ::GetModuleHandleW(nullptr);

  bench::Result result;
  {
    CFrameWnd flat, bitmap;
    flat.m_bAutoDelete = bitmap.m_bAutoDelete = FALSE;
    const DWORD dwStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    flat.Create(nullptr, L"Kestro - Office 2013 frame", dwStyle, CRect(0, 0, kMarkupFrameWidth, kMarkupFrameHeight));
    bitmap.Create(nullptr, L"Kestro - bitmap frame", dwStyle, CRect(0, 0, kMarkupFrameWidth, kMarkupFrameHeight));

    pStore->SetHandle(hModule, L"FlatWhite.ini");
    CKTPPaintManager* pFlatLook = CKTPPaintManager::CreateTheme(12);
    pFlatLook->RefreshMetrics();
    auto flatBars = std::make_unique<CKTPCommandBars>();
    flatBars->SetSite(&flat);
    flatBars->SetPaintManager(pFlatLook);
    flatBars->EnableFrameTheme(TRUE);
    CKTPFramePaintManager* pFlatFrame = flatBars->GetFrameHook() ? flatBars->GetFrameHook()->GetFramePaintManager()
                                                                  : nullptr;
    auto* pModern = dynamic_cast<CKTPFrameThemeModernUI*>(pFlatFrame);
    const BOOL bFlatParts = pModern && pModern->ArePartsLoaded() && pModern->m_pBorderTop->IsLoaded();

    pStore->SetHandle(hModule, L"KestroTheme.ini");
    CKTPPaintManager* pBitmapLook = CKTPPaintManager::CreateTheme(0);
    pBitmapLook->RefreshMetrics();
    auto bitmapBars = std::make_unique<CKTPCommandBars>();
    bitmapBars->SetSite(&bitmap);
    bitmapBars->SetPaintManager(pBitmapLook);
    bitmapBars->EnableFrameTheme(TRUE);
    CKTPFramePaintManager* pBitmapFrame =
        bitmapBars->GetFrameHook() ? bitmapBars->GetFrameHook()->GetFramePaintManager() : nullptr;
    const BOOL bBitmapFrame = pBitmapFrame && pBitmapFrame->IsKindOf(RUNTIME_CLASS(CKTPRibbonOffice2007FrameTheme));
    MarkupFrameBenchPump();

    auto paint = [](HWND hWnd) {
      ::SendMessageW(hWnd, WM_NCPAINT, 1, 0);
      ::GdiFlush();
    };
    // Each side with its own INI, loaded and warmed (the bitmap frame's
    // images load on its first paint) before its timing starts.
    auto use = [&](LPCWSTR lpszIni, HWND hWnd) {
      pStore->SetHandle(hModule, lpszIni);
      paint(hWnd);
    };
    const int kRepaints = 100, kRuns = 7;
    result.units = kRepaints;
    result.seconds = result.baselineSeconds = 1e30;
    for (int run = 0; run < kRuns; ++run) {
      use(L"FlatWhite.ini", flat.GetSafeHwnd());
      double t = bench::now();
      for (int n = 0; n < kRepaints; ++n) paint(flat.GetSafeHwnd());
      result.seconds = std::min(result.seconds, bench::now() - t);
      use(L"KestroTheme.ini", bitmap.GetSafeHwnd());
      t = bench::now();
      for (int n = 0; n < kRepaints; ++n) paint(bitmap.GetSafeHwnd());
      result.baselineSeconds = std::min(result.baselineSeconds, bench::now() - t);
    }
    result.note = std::string("1280 x 800 frame, WM_NCPAINT: the Office 2013 look's markup frame") +
                  (bFlatParts ? "" : " (ITS PARTS DID NOT LOAD)") + " / the bitmap frame with the product theme" +
                  (bBitmapFrame ? "" : " (NOT THE BITMAP FRAME)") + ", goal <= 3";
    flatBars.reset();
    bitmapBars.reset();
    flat.DestroyWindow();
    bitmap.DestroyWindow();
    MarkupFrameBenchPump();
    pFlatLook->InternalRelease();
    pBitmapLook->InternalRelease();
  }
  pStore->SetHandle(nullptr, nullptr);
  g_bFrameDwmAllowed = bSavedAllowed;
  KTPSetPaintManagerCompositionQuery(nullptr);
  return result;
}
