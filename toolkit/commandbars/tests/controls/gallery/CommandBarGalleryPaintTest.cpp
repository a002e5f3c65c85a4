// The gallery painter: which background a gallery item asks the look for
// (a full-row item takes the popup row's look and is never drawn pressed),
// the inline scroll buttons' states (all disabled with the gallery, only
// the up button at the top), and the label and background fills read back
// from a memory bitmap.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <vector>

#include "toolkit/commandbars/paint/KTPControlGalleryPaintManager.h"
#include "CommandBarGalleryKit.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/images/KTPImageManager.h"

using commandbars_test::Canvas;
using gallery_test::GalleryHost;

namespace {

// The test look, keeping every state background it is asked for.
class CRecordingLook : public CCommandBarsTestTheme {
 public:
  struct Call {
    CRect rc;
    BOOL bSelected, bPressed, bEnabled, bChecked;
    int nBarType;
  };
  std::vector<Call> m_calls;
  void DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                           BOOL bPopuped, int nBarType, int nBarPosition) override {
    m_calls.push_back(Call{rc, bSelected, bPressed, bEnabled, bChecked, nBarType});
    CCommandBarsTestTheme::DrawStateBackground(pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped, nBarType,
                                               nBarPosition);
  }
};

constexpr COLORREF kPaper = RGB(0x12, 0x34, 0x56);

}  // namespace

TEST(GalleryPaint, FullRowItemTakesThePopupLookAndIsNeverPressed) {
  auto* pLook = new CRecordingLook;
  GalleryHost host(ktpBarTypeNormal, pLook);
  const UINT nIconId = 700;
  CKTPImageManager* pImages = new CKTPImageManager();
  {
    CBitmap bitmap;
    CClientDC screen(nullptr);
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 16, 16));
    ASSERT_TRUE(pImages->SetIcons(bitmap, &nIconId, 1, 16, 16));
  }
  host.pItems->SetImageManager(pImages);
  pImages->InternalRelease();
  CKTPControlGalleryPaintManager* pPainter = host.look->GetGalleryPaintManager();
  ASSERT_NE(pPainter, nullptr);

  const struct {
    const char* name;
    int cx;
    BOOL bImage;
    int nBarType;
    BOOL bPressed;
  } cases[] = {
      {"full row, caption only", 0, FALSE, 2, FALSE},
      {"full row, picture", 0, TRUE, 2, FALSE},
      {"swatch, picture", 20, TRUE, 1, TRUE},
      {"swatch, caption only", 20, FALSE, 2, FALSE},
  };
  Canvas canvas(120, 40, kPaper);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CKTPControlGalleryItem* pItem = host.pItems->AddItem(L"Heading", 1, c.bImage ? static_cast<int>(nIconId) : 5000);
    pItem->SetSize(CSize(c.cx, 20));
    pItem->SetImageWidth(16);
    ASSERT_EQ(pItem->GetImage() != nullptr, c.bImage);
    pLook->m_calls.clear();
    pPainter->DrawItem(canvas.DC(), CRect(0, 0, 100, 20), TRUE, TRUE, TRUE, FALSE, pItem, host.pGallery);
    ASSERT_EQ(pLook->m_calls.size(), 1u);
    EXPECT_EQ(pLook->m_calls[0].nBarType, c.nBarType);
    EXPECT_EQ(pLook->m_calls[0].bPressed, c.bPressed);
    EXPECT_TRUE(pLook->m_calls[0].bSelected);
  }
}

// A markup item is drawn by the markup engine: its background in the item's
// full state, its tree inside the item less 3 pixels a side, text in the
// item's text colour (never the pressed one for a full-row item).
TEST(GalleryPaint, MarkupItemsAreDrawnByTheMarkupEngine) {
  auto* pLook = new CRecordingLook;
  GalleryHost host(ktpBarTypeNormal, pLook);
  CKTPControlGalleryPaintManager* pPainter = host.look->GetGalleryPaintManager();
  CKTPMarkupContext* pContext = KTPMarkupCreateContext(nullptr, FALSE);
  ASSERT_NE(pContext, nullptr) << "the markup engine is linked";
  const COLORREF kBox = RGB(0, 0, 0xFF);
  const struct {
    const char* name;
    int cx;
    int nBarType;
    BOOL bFullRow;
  } cases[] = {{"swatch", 20, 1, FALSE}, {"full row", 0, 2, TRUE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CKTPControlGalleryItem* pItem = host.pItems->AddItem(L"Caption", 1);
    pItem->SetSize(CSize(c.cx, 20));
    pItem->SetMarkupElement(KTPMarkupParseText(
        pContext, L"<StackPanel Orientation='Horizontal'><Border Background='#0000FF' Width='10'/>"
                  L"<TextBlock>WWW</TextBlock></StackPanel>"));
    ASSERT_NE(pItem->GetMarkupElement(), nullptr);
    Canvas canvas(120, 30, kPaper);
    pLook->m_calls.clear();
    pPainter->DrawItem(canvas.DC(), CRect(0, 0, 100, 20), TRUE, TRUE, TRUE, FALSE, pItem, host.pGallery);
    ASSERT_EQ(pLook->m_calls.size(), 1u);
    EXPECT_EQ(pLook->m_calls[0].nBarType, c.nBarType);
    EXPECT_TRUE(pLook->m_calls[0].bPressed) << "the background takes the item's full state";
    // The box fills the tree's first 10 columns, 3 pixels in from the item.
    EXPECT_NE(canvas.At(2, 10), kBox);
    EXPECT_EQ(canvas.At(3, 3), kBox);
    EXPECT_EQ(canvas.At(12, 16), kBox);
    EXPECT_NE(canvas.At(13, 10), kBox);
    EXPECT_NE(canvas.At(5, 17), kBox);
    // The text is drawn smoothed: its fullest pixels carry the item's text colour.
    const COLORREF clrText = pPainter->GetItemTextColor(TRUE, TRUE, c.bFullRow ? FALSE : TRUE, FALSE, c.nBarType);
    EXPECT_LE(canvas.NearestTo(CRect(13, 3, 97, 17), clrText), 48);
  }
  host.pItems->RemoveAll();
  KTPMarkupReleaseContext(pContext);
}

TEST(GalleryPaint, ScrollButtonStatesFollowTheGalleryAndThePosition) {
  auto* pLook = new CRecordingLook;
  GalleryHost host(ktpBarTypeNormal, pLook);
  host.AddItems(30);
  host.AttachPopup();
  auto* g = host.pGallery;
  g->SetRect(CRect(0, 0, 116, 60));
  g->Reposition();
  CKTPControlGalleryPaintManager* pPainter = host.look->GetGalleryPaintManager();
  Canvas canvas(120, 60, kPaper);
  auto enabledStates = [&]() {
    pLook->m_calls.clear();
    pPainter->DrawScrollBar(canvas.DC(), g);
    std::vector<BOOL> states;
    for (const auto& call : pLook->m_calls) states.push_back(call.bEnabled);
    return states;
  };
  // At the top only the up button is disabled; in the middle none; at the
  // bottom the down button; a disabled gallery disables all three.
  EXPECT_EQ(enabledStates(), (std::vector<BOOL>{FALSE, TRUE, TRUE}));
  g->ScrollTo(20);
  EXPECT_EQ(enabledStates(), (std::vector<BOOL>{TRUE, TRUE, TRUE}));
  g->ScrollTo(g->GetMaxScrollPos());
  EXPECT_EQ(enabledStates(), (std::vector<BOOL>{TRUE, FALSE, TRUE}));
  g->SetEnabled(FALSE);
  EXPECT_EQ(enabledStates(), (std::vector<BOOL>{FALSE, FALSE, FALSE}));
  // The three stack from the top: 19, 19 and the rest, in the scroll column.
  ASSERT_EQ(pLook->m_calls.size(), 3u);
  EXPECT_EQ(pLook->m_calls[0].rc, CRect(100, 0, 116, 19));
  EXPECT_EQ(pLook->m_calls[1].rc, CRect(100, 19, 116, 38));
  EXPECT_EQ(pLook->m_calls[2].rc, CRect(100, 38, 116, 60));
  // Disabled glyphs are drawn in the look's disabled text colour.
  EXPECT_GT(canvas.Ink(CRect(100, 0, 116, 60)), 0);
}

TEST(GalleryPaint, LabelsAndBackgroundUseTheTableColours) {
  GalleryHost host;
  CKTPControlGalleryItem* pLabel = host.pItems->AddLabel(L"Recent");
  host.AddItems(3);
  auto* g = host.pGallery;
  g->ShowScrollBar(FALSE);
  g->ShowBorders(TRUE);
  g->SetRect(CRect(0, 0, 100, 60));
  g->Reposition();
  // Distinct colours for the entries the painter uses.
  CKTPPaintManager* pLook = host.look.get();
  const int indices[] = {39, 41, 44, 52, 56};
  const COLORREF colours[] = {RGB(1, 2, 3), RGB(200, 210, 220), RGB(0, 0, 90), RGB(90, 0, 0), RGB(0, 120, 0)};
  pLook->SetStandardColors(5, indices, colours);
  CKTPControlGalleryPaintManager* pPainter = pLook->GetGalleryPaintManager();
  pPainter->RefreshMetrics();

  Canvas canvas(100, 60, kPaper);
  g->Draw(canvas.DC());
  // The border, the background inside it, the label row with its line.
  EXPECT_EQ(canvas.At(0, 30), pLook->GetIndexedColor(52));
  EXPECT_EQ(canvas.At(99, 59), pLook->GetIndexedColor(52));
  EXPECT_EQ(canvas.At(90, 50), pLook->GetIndexedColor(41));
  EXPECT_EQ(canvas.At(2, 2), pLook->GetIndexedColor(56));
  EXPECT_EQ(canvas.At(2, 20), pLook->GetIndexedColor(52));  // the label's bottom row (1..21)
  EXPECT_EQ(CRect(g->GetPosition(0).rcItem), CRect(1, 1, 99, 21));
  // Nothing is drawn outside the control.
  canvas.Clear();
  pPainter->DrawLabel(canvas.DC(), pLabel, CRect(10, 10, 60, 30));
  EXPECT_EQ(canvas.InkBox(), CRect(10, 10, 60, 30));
}

// An inline colour gallery in the default look, left in the screenshot
// folder for a person to look at: a label, twelve swatches (one hot, one
// checked) and the three scroll buttons. The swatches' pictures land in
// their cells.
TEST(GalleryPaint, InlineColourGalleryPicture) {
  GalleryHost host;
  CKTPPaintManager* pDefault = CKTPPaintManager::CreateTheme(0);
  ASSERT_NE(pDefault, nullptr);
  host.owner->SetPaintManager(pDefault);
  pDefault->RefreshMetrics();

  constexpr int kSwatches = 12;
  std::vector<UINT> ids;
  CKTPImageManager* pImages = new CKTPImageManager();
  {
    // A strip of 16 x 16 colours.
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = 16 * kSwatches;
    bmi.bmiHeader.biHeight = -16;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    uint32_t* pBits = nullptr;
    HBITMAP hStrip = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&pBits), nullptr, 0);
    ASSERT_NE(hStrip, nullptr);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16 * kSwatches; ++x) {
        const int i = x / 16;
        pBits[y * 16 * kSwatches + x] = 0xFF000000u | ((i * 20) << 16) | ((255 - i * 20) << 8) | 0x40;
      }
    CBitmap strip;
    strip.Attach(hStrip);
    for (int i = 0; i < kSwatches; ++i) ids.push_back(900 + i);
    ASSERT_TRUE(pImages->SetIcons(strip, ids.data(), kSwatches, 16, 16));
  }
  host.pItems->SetImageManager(pImages);
  pImages->InternalRelease();
  host.pItems->AddLabel(L"Theme Colours");
  for (int i = 0; i < kSwatches; ++i) host.pItems->AddItem(static_cast<int>(ids[i]))->SetImageWidth(16);
  host.AttachPopup();
  auto* g = host.pGallery;
  g->ShowBorders(TRUE);
  g->SetRect(CRect(0, 0, 140, 66));
  g->Reposition();
  g->SetCheckedItem(static_cast<int>(ids[4]));
  g->SetSelectedItem(3);

  Canvas canvas(140, 66, kPaper);
  g->Draw(canvas.DC());
  testkit::writePng(canvas.Enlarged(3), testkit::screenshotDir() + L"\\commandbars_gallery_inline.png");
  EXPECT_EQ(canvas.InkBox(), CRect(0, 0, 140, 66));
  // The middle of the sixth swatch (item 6) shows its colour.
  const CRect rc = g->GetItemDrawRect(6);
  EXPECT_EQ(canvas.At(rc.CenterPoint().x, rc.CenterPoint().y), RGB(5 * 20, 255 - 5 * 20, 0x40));
  host.owner->SetPaintManager(host.look.get());
  pDefault->InternalRelease();
}
