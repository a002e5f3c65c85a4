// The Office 2007 system look (theme 11): made by the theme factory, its own
// markup frame and ribbon painter made once with the look and owned by it,
// its markup context cleared when the look goes, and a hooked frame drawn
// without the style archive this program does not carry.
#include <gtest/gtest.h>

#include <memory>

#include "platform/frame/FrameWnd.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/markup/KTPFrameThemeOffice2007System.h"
#include "toolkit/commandbars/frame/markup/KTPMarkupThemePart.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/extensions/KTPMarkupStaticExtension.h"
#include "toolkit/markup/graphics/KTPMarkupFont.h"
#include "toolkit/markup/model/KTPMarkupObject.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/ribbon/paint/markup/KTPRibbonMarkupTheme.h"
#include "toolkit/themes/office2007/KTPCommandBarsOffice2007SystemTheme.h"
#include "toolkit/themes/startup/KTPThemesClasses.h"

namespace {

using Look2007 = CKTPCommandBarsOffice2007SystemTheme;
using Frame2007 = CKTPFrameThemeOffice2007System;

// References on a context besides the caller's.
LONG Office2007ContextHolders(CKTPMarkupContext* pContext) {
  pContext->AddRef();
  return pContext->Release() - 1;
}

// The look as the factory makes it, released when the holder goes.
struct Office2007LookHolder {
  CKTPPaintManager* p = CKTPPaintManager::CreateTheme(11);
  ~Office2007LookHolder() { p->InternalRelease(); }
};

}  // namespace

TEST(Office2007SystemTheme, FactoryMakesItForElevenWithItsOwnFrameOnce) {
  KTPThemesRegisterClasses();
  EXPECT_EQ(CRuntimeClass::FromName("CKTPCommandBarsOffice2007SystemTheme"), RUNTIME_CLASS(Look2007));
  EXPECT_EQ(RUNTIME_CLASS(Look2007)->GetBaseClass(), RUNTIME_CLASS(CKTPCommandBarsOfficeXPTheme));
  const KTPPaintManagerThemeEntry* pEntry = KTPFindPaintManagerTheme(11);
  ASSERT_NE(pEntry, nullptr);
  EXPECT_TRUE(pEntry->bFrameDwmAllowed) << "the factory leaves composed frames as the system says";

  Office2007LookHolder look;
  ASSERT_TRUE(look.p->IsKindOf(RUNTIME_CLASS(Look2007)));
  EXPECT_EQ(look.p->GetThemeId(), 11);
  CKTPFramePaintManager* pFrame = look.p->GetFramePaintManager();
  ASSERT_NE(dynamic_cast<Frame2007*>(pFrame), nullptr) << "the system-coloured markup frame";
  look.p->RefreshMetrics();
  EXPECT_EQ(look.p->GetFramePaintManager(), pFrame) << "asking again never makes a second frame painter";
  EXPECT_EQ(look.p->GetFramePaintManager(), pFrame);

  Office2007LookHolder other;
  EXPECT_NE(other.p->GetFramePaintManager(), pFrame) << "each look owns its own frame painter";

  // Made current, the look stays the factory's.
  CKTPPaintManager::SetTheme(11);
  EXPECT_TRUE(KTPPaintManager()->IsKindOf(RUNTIME_CLASS(Look2007)));
  EXPECT_EQ(KTPPaintManager()->GetThemeId(), 11);
  CKTPPaintManager::SetTheme(0);
}

// The look makes its ribbon painter with itself, before anyone asks: the
// painter's making already gave the look its 12-pixel font. Asked again it
// is the same painter; each look has its own; the look holds one reference
// and gives it back when it goes.
TEST(Office2007SystemTheme, MakesAndOwnsItsRibbonPainter) {
  KTPMarkupRegisterClasses();
  auto* pLook = new Look2007();
  if (KTPSystemVersion()->IsWinVistaOrGreater()) {
    EXPECT_EQ(pLook->GetFontHeight(), KTPDpiHelper()->ScaleY(12)) << "set by the painter made with the look";
    EXPECT_STREQ(pLook->m_strPreferredFace.GetString(), L"Segoe UI");
  }
  CKTPRibbonPaintManager* pRibbon = pLook->GetRibbonPaintManager();
  ASSERT_NE(dynamic_cast<CKTPRibbonThemeOffice2007System*>(pRibbon), nullptr);
  EXPECT_EQ(pRibbon->GetPaintManager(), pLook);
  pLook->RefreshMetrics();
  EXPECT_EQ(pLook->GetRibbonPaintManager(), pRibbon) << "never a second painter";

  Office2007LookHolder other;
  EXPECT_NE(other.p->GetRibbonPaintManager(), pRibbon) << "each look owns its own painter";

  // The look's reference is the only one: with one more of the test's, the
  // count is 2, and 1 once the look is gone.
  pRibbon->InternalAddRef();
  EXPECT_EQ(pRibbon->InternalRelease(), 1u) << "the look's and nobody else's";
  pRibbon->InternalAddRef();
  pLook->InternalRelease();
  EXPECT_EQ(pRibbon->InternalRelease(), 0u) << "the look gave its reference back";
}

TEST(Office2007SystemTheme, OwnsAMarkupContextAndClearsItWhenItGoes) {
  auto* pLook = new Look2007();
  CKTPMarkupContext* pContext = pLook->GetMarkupContext();
  ASSERT_NE(pContext, nullptr);
  EXPECT_NE(pContext->GetDpi(), nullptr) << "the context scales with a DPI helper of its own";
  auto* pFrame = dynamic_cast<Frame2007*>(pLook->GetFramePaintManager());
  ASSERT_NE(pFrame, nullptr);
  EXPECT_NE(pFrame->GetMarkupContext(), pContext) << "the frame's parts live in the frame's own context";

  // What a painter leaves in the context: an element, colours under
  // "Theme", a font.
  CKTPMarkupUIElement* pPart = KTPMarkupParseText(pContext, L"<Border Width='8' Height='8' Background='#102030'/>");
  ASSERT_NE(pPart, nullptr);
  auto* pTheme = new CKTPMarkupStaticExtension(L"Theme");
  pTheme->AddExtension(new CKTPMarkupStaticExtensionBrushProperty(L"Face", RGB(1, 2, 3)), FALSE);
  pContext->GetExtensionRoot()->AddExtension(pTheme, FALSE);
  ASSERT_NE(pContext->GetExtensionRoot()->FindExtension(L"Theme.Face"), nullptr);
  LOGFONTW lf = pContext->GetDefaultFont();
  CKTPMarkupFont* pFont = pContext->GetFont(lf);
  ASSERT_NE(pFont, nullptr);
  pFont->Release();
  ASSERT_GT(pContext->GetFontCount(), 0);
  const LONG nHoldersBefore = Office2007ContextHolders(pContext);

  pLook->InternalRelease();
  // The element keeps the context alive; the look's reference is gone and
  // what the context held is cleared.
  EXPECT_EQ(KTPMarkupElementContext(pPart), pContext);
  EXPECT_EQ(Office2007ContextHolders(pContext), nHoldersBefore - 1);
  EXPECT_EQ(pContext->GetFontCount(), 0);
  EXPECT_EQ(pContext->GetExtensionRoot()->FindExtension(L"Theme"), nullptr);
  KTPMarkupReleaseElement(pPart);
}

// This program carries no "KTP_IDR_OFFICE2007SYSTEM_STYLE": the frame's
// parts stay empty, the archive is not searched again, and a hooked frame
// in the look still lays out and paints its frame: caption and borders in
// the system's caption colour of the state (nothing of an earlier paint
// stays under the caption text), caption buttons as the system's.
TEST(Office2007SystemTheme, WorksWithoutTheStyleResource) {
  ASSERT_EQ(::FindResourceW(::GetModuleHandleW(nullptr), Frame2007::kStyleName, L"STYLE"), nullptr);
  KTPMarkupRegisterClasses();
  KTPSetPaintManagerCompositionQuery([]() -> BOOL { return FALSE; });
  auto* pLook = new Look2007();
  pLook->RefreshMetrics();
  auto* pFrame = dynamic_cast<Frame2007*>(pLook->GetFramePaintManager());
  ASSERT_NE(pFrame, nullptr);
  EXPECT_TRUE(pFrame->ArePartsLoaded()) << "tried once";
  for (int i = 0; i < Frame2007::PartCount; ++i) EXPECT_FALSE(pFrame->GetPart(i)->IsLoaded()) << i;

  {
    CFrameWnd frame;
    frame.m_bAutoDelete = FALSE;
    ASSERT_TRUE(frame.Create(nullptr, L"Office 2007 system", WS_OVERLAPPEDWINDOW, CRect(0, 0, 320, 240)));
    auto bars = std::make_unique<CKTPCommandBars>();
    bars->SetSite(&frame);
    bars->SetPaintManager(pLook);
    ASSERT_TRUE(bars->EnableFrameTheme(TRUE));
    EXPECT_EQ(bars->GetFrameHook()->GetFramePaintManager(), pFrame) << "the hook paints with the look's frame";
    frame.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    frame.ShowWindow(SW_SHOWNOACTIVATE);
    frame.RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    CRect rcWindow, rcClient;
    frame.GetWindowRect(&rcWindow);
    frame.GetClientRect(&rcClient);
    EXPECT_GT(rcWindow.Height(), rcClient.Height()) << "the frame keeps a caption and borders";

    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HBITMAP hBitmap = ::CreateBitmap(rcWindow.Width(), rcWindow.Height(), 1, 32, nullptr);
    HGDIOBJ hOld = ::SelectObject(dc.m_hDC, hBitmap);
    const COLORREF clrPaper = RGB(0, 128, 0);
    // Each caption button without its glyph part is the system's, at rest,
    // hot and held: never the paper left as it was.
    for (int nId : {SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, SC_CLOSE}) {
      for (const BOOL bPressed : {FALSE, TRUE}) {
        dc.FillSolidRect(0, 0, 21, 21, clrPaper);
        pFrame->DrawFrameCaptionButton(&dc, CRect(0, 0, 21, 21), nId, TRUE, bPressed, TRUE);
        int nInk = 0;
        for (int y = 0; y < 21; ++y)
          for (int x = 0; x < 21; ++x) nInk += dc.GetPixel(x, y) != clrPaper;
        EXPECT_GT(nInk, 21 * 21 / 2) << "button " << nId << (bPressed ? " held" : " hot");
      }
    }
    // The caption and every border in the state's system caption colour.
    CKTPCommandBarsFrameHook* pHook = bars->GetFrameHook();
    for (const BOOL bActive : {TRUE, FALSE}) {
      const COLORREF clrCaption = ::GetSysColor(bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
      dc.FillSolidRect(0, 0, rcWindow.Width(), rcWindow.Height(), clrPaper);
      pFrame->DrawCaptionBackground(&dc, CRect(0, 0, 60, 20), &frame, bActive);
      EXPECT_EQ(dc.GetPixel(30, 10), clrCaption) << (bActive ? "active" : "inactive") << " caption";
      frame.SendMessage(WM_NCACTIVATE, bActive, 0);
      ASSERT_EQ(pHook->IsFrameActive(), bActive);
      dc.FillSolidRect(0, 0, rcWindow.Width(), rcWindow.Height(), clrPaper);
      pFrame->DrawFrameBorders(&dc, pHook);
      const int cx = rcWindow.Width(), cy = rcWindow.Height();
      for (const CPoint pt : {CPoint(0, cy / 2), CPoint(cx - 1, cy / 2), CPoint(cx / 2, cy - 1), CPoint(0, 2)})
        EXPECT_EQ(dc.GetPixel(pt), clrCaption) << (bActive ? "active" : "inactive") << " border at " << pt.x << ","
                                               << pt.y;
    }
    ::SelectObject(dc.m_hDC, hOld);
    ::DeleteObject(hBitmap);

    bars.reset();
    frame.DestroyWindow();
  }
  pLook->InternalRelease();
  KTPSetPaintManagerCompositionQuery(nullptr);
}
