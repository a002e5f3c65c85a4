// Markup theme parts: loading a part from an archive (hostile ones too),
// the caption and colour setters on the named elements, the caption-button
// colour set, and the program's own "STYLE" resource.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/commandbars/frame/markup/KTPFrameThemeOffice2007System.h"
#include "toolkit/commandbars/frame/markup/KTPMarkupThemePart.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/tests/zip/ZipFixture.h"
#include "toolkit/markup-elements/decorators/KTPMarkupBorder.h"
#include "toolkit/markup-elements/panels/KTPMarkupPanel.h"
#include "toolkit/markup-elements/shapes/KTPMarkupShape.h"
#include "toolkit/markup-elements/text/KTPMarkupTextBlock.h"
#include "toolkit/markup-elements/text/KTPMarkupTextElement.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

namespace {

using zipfixture::Archive;
using zipfixture::Named;

// An archive in memory, opened; closed with the object.
struct PartArchive {
  // The bytes are copied into the object before OpenZip gets a pointer to them, so the buffer
  // lives as long as the handle and a caller may pass a temporary string, as Load does.
  explicit PartArchive(const std::string& bytes) : data(bytes) {
    handle = OpenZip(data.data(), static_cast<unsigned int>(data.size()), nullptr);
  }
  // OpenZip may refuse the bytes, which the corpus test counts on; the handle is then null and
  // there is nothing to close.
  ~PartArchive() {
    if (handle) CloseZip(handle);
  }
  std::string data;
  HZIP handle = nullptr;
};

// Packs name and text pairs into archive bytes, one entry for each pair in the order given.
std::string PartsArchive(const std::vector<std::pair<std::string, std::string>>& parts) {
  Archive a;
  for (const auto& p : parts) a.entries.push_back(Named(p.first, p.second));
  return a.Build();
}

class MarkupThemePart : public ::testing::Test {
 protected:
  // The markup classes are registered before a context is made, and a test without a context stops
  // here instead of going on with a null one.
  void SetUp() override {
    KTPMarkupRegisterClasses();
    m_pContext = KTPMarkupCreateContext(nullptr, TRUE);
    ASSERT_NE(m_pContext, nullptr);
  }
  // The parts are locals of the test bodies, so they are destroyed before the context they were
  // loaded with is released.
  void TearDown() override { KTPMarkupReleaseContext(m_pContext, TRUE); }

  // Loads one text as the part "p.xaml".
  BOOL Load(CKTPMarkupThemePart& part, const std::string& text) {
    // The entry is stored in lower case and asked for in upper case, so every test that loads
    // through here also needs the archive lookup to ignore case.
    PartArchive archive(PartsArchive({{"p.xaml", text}}));
    // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and would not
    // compile in a function that returns BOOL.
    EXPECT_NE(archive.handle, nullptr);
    // The archive closes when this returns, so a part has to hold all it needs for later setters
    // and drawing by the end of LoadPart.
    return part.LoadPart(archive.handle, L"P.XAML", m_pContext);
  }
  // Gives null for an empty part as well as for an unknown name. The underscore matters: a member
  // called Named would hide the zipfixture function of that name inside the fixture and its tests.
  CKTPMarkupObject* Named_(CKTPMarkupThemePart& part, LPCWSTR lpszName) {
    return part.GetElement() ? part.GetElement()->FindName(lpszName) : nullptr;
  }

  CKTPMarkupContext* m_pContext = nullptr;
};

// Reads a property as text. A missing element, an unset property and a value of another type all
// give null, so EXPECT_STREQ reports a failure where a plain cast could crash.
LPCWSTR TextOf(CKTPMarkupObject* p, CKTPMarkupDependencyProperty* pProperty) {
  auto* pString = p ? static_cast<CKTPMarkupString*>(KTPMarkupDynamicCast(CKTPMarkupString::GetClassType(),
                                                                            p->GetValue(pProperty)))
                    : nullptr;
  return pString ? pString->GetBuffer() : nullptr;
}

// Reads a property as a solid colour. CLR_NONE stands for a missing element, an unset property or
// another kind of value alike, so a test expecting CLR_NONE shows only that no solid brush
// arrived.
COLORREF BrushOf(CKTPMarkupObject* p, CKTPMarkupDependencyProperty* pProperty) {
  auto* pBrush = p ? static_cast<CKTPMarkupSolidColorBrush*>(
                         KTPMarkupDynamicCast(CKTPMarkupSolidColorBrush::GetClassType(), p->GetValue(pProperty)))
                   : nullptr;
  return pBrush ? pBrush->GetColor() : CLR_NONE;
}

}  // namespace

// Each caption setter reaches its TextBlock; a missing element, an element
// of another type or an empty part is left alone.
TEST_F(MarkupThemePart, CaptionSettersReachOnlyTheirNamedTextBlocks) {
  // In the last row both names exist but belong to Borders, so finding the name is not enough: the
  // setters must check the element's type too.
  const struct {
    const char* what;
    std::string text;
    bool bCaptionText, bCaption;  // which names are TextBlocks
  } cases[] = {
      {"both present",
       "<StackPanel><TextBlock Name='CaptionText' Text='a'/><TextBlock Name='Caption' Text='b'/></StackPanel>", true,
       true},
      {"CaptionText missing", "<StackPanel><TextBlock Name='Caption' Text='b'/></StackPanel>", false, true},
      {"both mistyped", "<StackPanel><Border Name='CaptionText'/><Border Name='Caption'/></StackPanel>", false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CKTPMarkupThemePart part;
    ASSERT_TRUE(Load(part, c.text));
    ASSERT_TRUE(part.IsLoaded());
    // The two TextBlocks get different texts, fonts and sizes (14 and 9), so a setter that reached
    // the wrong one of the pair would show.
    part.SetCaptionText(L"Report.doc");
    part.SetCaption(L"Writer");
    part.SetCaptionTextFontFamily(L"Tahoma");
    part.SetCaptionFontFamily(L"Arial");
    part.SetCaptionTextFontSize(14);
    part.SetCaptionFontSize(9);
    part.SetCaptionTextForeground(RGB(10, 20, 30));
    CKTPMarkupObject* pText = Named_(part, L"CaptionText");
    CKTPMarkupObject* pCaption = Named_(part, L"Caption");
    if (c.bCaptionText) {
      EXPECT_STREQ(TextOf(pText, CKTPMarkupTextBlock::m_pTextProperty), L"Report.doc");
      EXPECT_STREQ(TextOf(pText, CKTPMarkupTextElement::m_pFontFamilyProperty), L"Tahoma");
      // Unlike the text and brush helpers this cast is unchecked: it relies on the font size being
      // held as a CKTPMarkupInt, and only null is caught below.
      auto* pSize = static_cast<CKTPMarkupInt*>(pText->GetValue(CKTPMarkupTextElement::m_pFontSizeProperty));
      ASSERT_NE(pSize, nullptr);
      EXPECT_EQ(pSize->GetValue(), 14);
      EXPECT_EQ(BrushOf(pText, CKTPMarkupTextElement::m_pForegroundProperty), RGB(10, 20, 30));
    } else if (pText) {
      // A Border named CaptionText took nothing of a TextBlock's.
      EXPECT_EQ(pText->GetValue(CKTPMarkupTextBlock::m_pTextProperty), nullptr);
    }
    if (c.bCaption) {
      EXPECT_STREQ(TextOf(pCaption, CKTPMarkupTextBlock::m_pTextProperty), L"Writer");
      EXPECT_STREQ(TextOf(pCaption, CKTPMarkupTextElement::m_pFontFamilyProperty), L"Arial");
      auto* pSize = static_cast<CKTPMarkupInt*>(pCaption->GetValue(CKTPMarkupTextElement::m_pFontSizeProperty));
      ASSERT_NE(pSize, nullptr);
      EXPECT_EQ(pSize->GetValue(), 9);
    }
  }
  // An empty part takes every setter without effect.
  CKTPMarkupThemePart empty;
  empty.SetCaptionText(L"x");
  empty.SetCaptionTextForeground(0);
  // The derived parts look up their own named elements in SetColors, so they are tried without an
  // element as well.
  CKTPModernUIFrameBorder border;
  border.SetColors(0, 0);
  CKTPModernUIFrameCaptionButton button;
  button.SetColors(CKTPColorSetCaptionButton());
  EXPECT_FALSE(empty.IsLoaded());
  EXPECT_EQ(empty.Measure(100, 100), CSize(0, 0));
}

TEST_F(MarkupThemePart, BorderSetColorsPaintsTheNamedBorderOnly) {
  CKTPModernUIFrameBorder part;
  // The inner Border has the right type but another name, so it shows that the colours go by name
  // and do not spread to children.
  ASSERT_TRUE(Load(part, "<Border Name='Border' BorderThickness='1'><Border Name='Inner'/></Border>"));
  part.SetColors(RGB(1, 2, 3), RGB(4, 5, 6));
  EXPECT_EQ(BrushOf(Named_(part, L"Border"), CKTPMarkupBorder::m_pBorderBrushProperty), RGB(1, 2, 3));
  EXPECT_EQ(BrushOf(Named_(part, L"Border"), CKTPMarkupBorder::m_pBackgroundProperty), RGB(4, 5, 6));
  EXPECT_EQ(BrushOf(Named_(part, L"Inner"), CKTPMarkupBorder::m_pBackgroundProperty), CLR_NONE);

  // Here the name fits and the type does not. The background is read through the panel's property,
  // since a Canvas is a panel and not a Border.
  CKTPModernUIFrameBorder mistyped;
  ASSERT_TRUE(Load(mistyped, "<Canvas Name='Border'/>"));
  mistyped.SetColors(RGB(1, 2, 3), RGB(4, 5, 6));
  EXPECT_EQ(BrushOf(Named_(mistyped, L"Border"), CKTPMarkupPanel::m_pBackgroundProperty), CLR_NONE);
}

// The face's background, the Canvas shapes by name, and -1 clearing the
// background so that the part's own value applies again.
TEST_F(MarkupThemePart, CaptionButtonSetColorsByShapeNameAndClearsOnMinusOne) {
  // The shape's name decides its colours: Outline takes the border colour as its stroke, Stroke
  // takes the fill colour as its stroke, Fill takes the fill colour for both stroke and interior,
  // and Other takes nothing.
  CKTPModernUIFrameCaptionButton part;
  ASSERT_TRUE(Load(part,
                   "<Border Name='Border'><Canvas Name='Canvas' Width='9' Height='9'>"
                   "<Rectangle Name='Outline' Width='9' Height='9'/>"
                   "<Line Name='Stroke' X1='0' Y1='0' X2='9' Y2='9'/>"
                   "<Rectangle Name='Fill' Width='3' Height='3'/>"
                   "<Rectangle Name='Other' Width='3' Height='3'/>"
                   "</Canvas></Border>"));
  CKTPColorSetCaptionButton colors;
  colors.m_clrBackground.SetStandardValue(RGB(200, 0, 0));
  colors.m_clrBorder.SetStandardValue(RGB(0, 200, 0));
  colors.m_clrFill.SetStandardValue(RGB(0, 0, 200));
  colors.m_clrFill.SetCustomValue(RGB(0, 0, 100));  // the custom value wins
  part.SetColors(colors);
  EXPECT_EQ(BrushOf(Named_(part, L"Border"), CKTPMarkupBorder::m_pBackgroundProperty), RGB(200, 0, 0));
  EXPECT_EQ(BrushOf(Named_(part, L"Outline"), CKTPMarkupShape::m_pStrokeProperty), RGB(0, 200, 0));
  EXPECT_EQ(BrushOf(Named_(part, L"Outline"), CKTPMarkupShape::m_pFillProperty), CLR_NONE);
  EXPECT_EQ(BrushOf(Named_(part, L"Stroke"), CKTPMarkupShape::m_pStrokeProperty), RGB(0, 0, 100));
  EXPECT_EQ(BrushOf(Named_(part, L"Stroke"), CKTPMarkupShape::m_pFillProperty), CLR_NONE);
  EXPECT_EQ(BrushOf(Named_(part, L"Fill"), CKTPMarkupShape::m_pStrokeProperty), RGB(0, 0, 100));
  EXPECT_EQ(BrushOf(Named_(part, L"Fill"), CKTPMarkupShape::m_pFillProperty), RGB(0, 0, 100));
  EXPECT_EQ(BrushOf(Named_(part, L"Other"), CKTPMarkupShape::m_pStrokeProperty), CLR_NONE);

  // CLR_NONE has the same bits as -1. The background has no custom value, so this standard value
  // is the one SetColors sees.
  colors.m_clrBackground.SetStandardValue(CLR_NONE);
  part.SetColors(colors);
  // The raw value is compared with null because BrushOf would also give CLR_NONE for a brush that
  // is not solid; null shows that the value set before is gone.
  EXPECT_EQ(Named_(part, L"Border")->GetValue(CKTPMarkupBorder::m_pBackgroundProperty), nullptr);
}

namespace {

// A 32-bit top-down bitmap in a memory DC over a backdrop that changes from
// pixel to pixel, so that whatever a part leaves uncovered shows.
class PartPicture {
 public:
  // Each picture of one size starts with the same pixels, so two of them differ only by what was
  // drawn into them.
  PartPicture(int cx, int cy) : m_cx(cx), m_cy(cy) {
    BITMAPINFO info{};
    // The negative height puts the top row first in memory, and 32-bit rows need no padding, so
    // pixel (x, y) is at index y * cx + x.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB};
    m_hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
    m_dc.CreateCompatibleDC(nullptr);
    m_hOld = ::SelectObject(m_dc.m_hDC, m_hBitmap);
    // The column goes into the red byte, the row into the green, and blue stays at 0x40. Pixel
    // (10, 2) gets 90 and 22, which makes 0x5A1640. The masks wrap larger products: column 29
    // gives 261, stored as 5.
    for (int y = 0; y < cy; ++y)
      for (int x = 0; x < cx; ++x) m_pBits[y * cx + x] = ((x * 9) & 0xFF) << 16 | ((y * 11) & 0xFF) << 8 | 0x40;
  }
  // The old bitmap is selected back first, because GDI does not delete a bitmap that is still
  // selected into a DC. The DC itself goes afterwards, with the member.
  ~PartPicture() {
    ::SelectObject(m_dc.m_hDC, m_hOld);
    ::DeleteObject(m_hBitmap);
  }
  // A copy would hold the same bitmap handle, and both destructors would delete it.
  PartPicture(const PartPicture&) = delete;
  PartPicture& operator=(const PartPicture&) = delete;
  CDC* DC() { return &m_dc; }
  // The largest difference of one channel between the two pictures.
  int MostApart(const PartPicture& other) const {
    ::GdiFlush();
    // GDI may batch its calls, so the flush above has to come before the pixels are read directly.
    // Only the three colour bytes are compared; the top byte carries no colour in a BI_RGB bitmap.
    // Both pictures must have the same size, as the loop runs over this one's.
    int n = 0;
    for (int i = 0; i < m_cx * m_cy; ++i)
      for (int nShift : {0, 8, 16})
        n = std::max(n, std::abs(static_cast<int>((m_pBits[i] >> nShift) & 0xFF) -
                                 static_cast<int>((other.m_pBits[i] >> nShift) & 0xFF)));
    return n;
  }

 private:
  int m_cx, m_cy;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOld = nullptr;
  // Points into the memory of the DIB section, which goes with the bitmap and is not freed
  // separately.
  DWORD* m_pBits = nullptr;
  CDC m_dc;
};

}  // namespace

// The kept picture draws what the part itself draws, over a backdrop that
// shows through where the part leaves it (no background, -1) and not where
// it covers it; each change of colours, each setter and each load is drawn
// afresh, and going back to earlier colours shows them, not the last ones.
TEST_F(MarkupThemePart, CachedRenderDrawsWhatThePartDraws) {
  CKTPModernUIFrameCaptionButton part;
  ASSERT_TRUE(Load(part,
                   "<Border Name='Border'><Canvas Name='Canvas' Width='11' Height='11' "
                   "HorizontalAlignment='Center' VerticalAlignment='Center'>"
                   "<Rectangle Name='Outline' Width='11' Height='11' StrokeThickness='1'/>"
                   "<Line Name='Stroke' X1='0' Y1='0' X2='11' Y2='11' StrokeThickness='1'/>"
                   "<Rectangle Name='Fill' Canvas.Left='4' Canvas.Top='4' Width='3' Height='3'/>"
                   "</Canvas></Border>"));
  // A rectangle of 46 by 26 set off from the corner of a 52 by 30 picture: the margin all round
  // shows drawing at a wrong offset or outside the rectangle.
  const CRect rc(3, 2, 49, 28);
  // The first and third rows are equal, with another between them, so the third asks for a picture
  // of colours that are no longer the latest. The second pass does the same for every row.
  const struct {
    COLORREF clrBackground, clrBorder, clrFill;
  } rows[] = {{CLR_NONE, RGB(20, 20, 20), RGB(200, 30, 30)},
              {RGB(0, 90, 180), RGB(255, 255, 255), RGB(255, 255, 255)},
              {CLR_NONE, RGB(20, 20, 20), RGB(200, 30, 30)},
              {RGB(240, 240, 240), RGB(10, 200, 10), RGB(0, 0, 0)}};
  for (int nPass = 0; nPass < 2; ++nPass)
    for (const auto& row : rows) {
      SCOPED_TRACE(::testing::Message() << "pass " << nPass << ", background " << std::hex << row.clrBackground);
      CKTPColorSetCaptionButton colors;
      colors.m_clrBackground.SetStandardValue(row.clrBackground);
      colors.m_clrBorder.SetStandardValue(row.clrBorder);
      colors.m_clrFill.SetStandardValue(row.clrFill);
      part.SetColors(colors);
      PartPicture direct(52, 30), cached(52, 30), untouched(52, 30);
      part.RenderMarkup(direct.DC(), rc);
      part.RenderMarkupCached(cached.DC(), rc);
      // A difference of up to 2 in a channel counts as equal, here and in the comparisons below.
      EXPECT_LE(cached.MostApart(direct), 2);
      // Same colours, same rectangle and no setter in between, on a fresh backdrop: the second
      // cached drawing must not carry over anything of the first picture's backdrop.
      PartPicture again(52, 30);
      part.RenderMarkupCached(again.DC(), rc);
      EXPECT_LE(again.MostApart(direct), 2) << "drawn from the kept picture";
      // Without this the comparisons above would also hold for a part that draws nothing at all.
      EXPECT_GT(direct.MostApart(untouched), 100) << "the part draws something";
    }

  // A setter and a reload are drawn afresh too.
  PartPicture before(52, 30);
  // Holds the look of the last row, whose background is RGB(240, 240, 240). The reloaded part's
  // red is 0x10, so the two should be 224 apart there, well over the 100 asked for below.
  part.RenderMarkupCached(before.DC(), rc);
  ASSERT_TRUE(Load(part, "<Border Name='Border' Background='#FF102030'/>"));
  PartPicture direct(52, 30), cached(52, 30);
  part.RenderMarkup(direct.DC(), rc);
  part.RenderMarkupCached(cached.DC(), rc);
  EXPECT_LE(cached.MostApart(direct), 2);
  EXPECT_GT(cached.MostApart(before), 100);

  // A border part at two sizes on one paint keeps both.
  CKTPModernUIFrameBorder border;
  // Only the left edge has a thickness, so the picture is one column in the border colour and the
  // rest in the background colour.
  ASSERT_TRUE(Load(border, "<Border Name='Border' BorderThickness='1,0,0,0'/>"));
  border.SetColors(RGB(250, 0, 0), RGB(0, 0, 250));
  // Heights 30, 12 and 30 again, at the same width. A picture kept for the wrong height would
  // leave rows uncovered or draw too many, and the third rectangle returns to the first size after
  // the other was drawn.
  for (const CRect& r : {CRect(0, 0, 4, 30), CRect(10, 0, 14, 12), CRect(0, 0, 4, 30)}) {
    PartPicture d(52, 30), c(52, 30);
    border.RenderMarkup(d.DC(), r);
    border.RenderMarkupCached(c.DC(), r);
    EXPECT_LE(c.MostApart(d), 2) << r.left << "," << r.bottom;
  }
}

// RefreshMetrics with a section that does not exist falls back on the system colours. It replaces
// the standard value of the fill too, but GetColor goes on giving the custom one.
TEST_F(MarkupThemePart, ColorSetReadsStandardValuesAndKeepsCustomOnes) {
  CKTPColorSetCaptionButton colors;
  colors.m_clrFill.SetCustomValue(RGB(1, 1, 1));
  colors.RefreshMetrics(L"No.Such.Section");
  EXPECT_EQ(colors.m_clrBackground.GetColor(), ::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(colors.m_clrBorder.GetColor(), ::GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(colors.m_clrFill.GetStandardColor(), ::GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(colors.m_clrFill.GetColor(), RGB(1, 1, 1));
}

// Entries that lie about their size, text outside ASCII, a missing entry
// and text that does not parse: nothing crashes; what is refused, missing
// or unparsable leaves the part empty, also after an earlier good load.
TEST_F(MarkupThemePart, HostileEntriesLeaveThePartEmpty) {
  const std::string good = "<Border Name='Border' Width='4' Height='4'/>";
  Archive a;
  a.entries.push_back(Named("good.xaml", good));
  // The entry holds the short good text but states an unpacked size of 0xFFFFFFFF, so it has to be
  // refused without a buffer of that size being filled.
  zipfixture::Entry huge = Named("huge.xaml", good);
  huge.lieUncSize = true;
  huge.uncSize = 0xFFFFFFFFu;
  a.entries.push_back(huge);
  // This one is honest about its size: two megabytes of blanks after a valid element.
  zipfixture::Entry big = Named("big.xaml", "<Border/>" + std::string(2 * 1024 * 1024, ' '));
  a.entries.push_back(big);
  // The element is 9 characters long, so this text is 9 bytes over the limit, while the next entry
  // takes those 9 off and is exactly as long as the limit, which is still accepted.
  zipfixture::Entry justOver = Named("over.xaml", "<Border/>" + std::string(KTP_MARKUP_PART_MAX_SIZE, ' '));
  a.entries.push_back(justOver);
  a.entries.push_back(Named("atlimit.xaml", "<Border/>" + std::string(KTP_MARKUP_PART_MAX_SIZE - 9, ' ')));
  // These bytes are not valid UTF-8, yet the part must load: odd text is no reason to refuse it.
  a.entries.push_back(Named("latin.xaml", "<TextBlock Name='CaptionText' Text='\xE9t\xE9 \xFC\x80\xFF'/>"));
  a.entries.push_back(Named("broken.xaml", "<Border Name='Border'"));
  a.entries.push_back(Named("empty.xaml", ""));
  PartArchive archive(a.Build());
  ASSERT_NE(archive.handle, nullptr);

  // The two results differ for broken.xaml: LoadPart gives TRUE because the entry was read, while
  // IsLoaded is false because the text gave no element.
  const struct {
    LPCWSTR name;
    BOOL bResult;
    bool bLoaded;
  } cases[] = {
      {L"huge.xaml", FALSE, false},     {L"big.xaml", FALSE, false},   {L"over.xaml", FALSE, false},
      {L"atlimit.xaml", TRUE, true},    {L"latin.xaml", TRUE, true},   {L"missing.xaml", FALSE, false},
      {L"broken.xaml", TRUE, false},    {L"empty.xaml", FALSE, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name);
    CKTPMarkupThemePart part;
    // Each case starts from a loaded part, so a failed load must drop the earlier element and not
    // merely leave the part as it was.
    ASSERT_TRUE(part.LoadPart(archive.handle, L"good.xaml", m_pContext));
    ASSERT_TRUE(part.IsLoaded());
    EXPECT_EQ(part.LoadPart(archive.handle, c.name, m_pContext), c.bResult);
    EXPECT_EQ(part.IsLoaded(), c.bLoaded);
    // Drawing and measuring whatever is held.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    part.RenderMarkup(&dc, CRect(0, 0, 10, 10));
    part.Measure(10, 10);
  }
  // No archive, no name, no DC.
  CKTPMarkupThemePart part;
  // The arguments are refused before anything is looked up, and the last call below draws a loaded
  // part without a DC.
  EXPECT_FALSE(part.LoadPart(nullptr, L"good.xaml", m_pContext));
  EXPECT_FALSE(part.LoadPart(archive.handle, nullptr, m_pContext));
  ASSERT_TRUE(part.LoadPart(archive.handle, L"good.xaml", m_pContext));
  part.RenderMarkup(nullptr, CRect(0, 0, 4, 4));
}

// The zip reader's hostile corpus, its truncations and mutations, read
// through LoadPart for every entry the archive lists and a few it may not:
// each ends in TRUE or FALSE, never a fault.
TEST_F(MarkupThemePart, ZipHostileCorpusThroughLoadPart) {
  // Runs one set of bytes through the reader and LoadPart. The results of the loads are not
  // compared, since damaged bytes may still hold a readable entry; the test is that every call
  // returns.
  auto exercise = [this](const std::string& bytes) {
    PartArchive archive(bytes);
    CKTPMarkupThemePart part;
    if (!archive.handle) {
      EXPECT_FALSE(part.LoadPart(nullptr, L"x", m_pContext));
      return;
    }
    // Index -1 asks for the archive's summary, whose index field is the number of entries. That
    // number comes from damaged data, so it is capped at 40 to bound the loop.
    ZipEntry summary{};
    archive.handle->reader->GetEntry(-1, &summary);
    for (int i = 0; i < std::min(summary.index, 40); ++i) {
      ZipEntry e{};
      if (archive.handle->reader->GetEntry(i, &e) == ZR_OK) part.LoadPart(archive.handle, e.name, m_pContext);
    }
    // Asked for even when the listing is empty or short, so the lookup of absent and empty names
    // runs on damaged archives too.
    for (LPCWSTR name : {L"x", L"Frame/Top.xaml", L"b.txt", L"", L"enc"}) part.LoadPart(archive.handle, name, m_pContext);
  };
  for (const auto& c : zipfixture::HostileCorpus()) {
    SCOPED_TRACE(c.first);
    exercise(c.second);
  }
  const std::string small = zipfixture::SmallArchive();
  // Cuts at every third byte and tries both halves. A zip's directory stands at its end, so the
  // front piece loses it while the back piece keeps it with offsets that no longer fit. At n = 0
  // the pieces are the empty string and the whole archive.
  for (size_t n = 0; n < small.size(); n += 3) {
    exercise(small.substr(0, n));
    exercise(small.substr(n));
  }
  // The fixed seed makes every run damage the same bytes, so a failure can be repeated.
  uint32_t seed = 0x7A11;
  for (int round = 0; round < 300; ++round) {
    // Each round starts from the intact archive, so at most three bytes differ and the damage does
    // not pile up.
    std::string bytes = small;
    for (int k = 0; k < 3; ++k) {
      // The unsigned product wraps modulo 2^32 by definition. The first step gives 1489038396, so
      // the value 0x58 goes to offset 5816556 modulo the archive's size.
      seed = seed * 1664525u + 1013904223u;
      bytes[(seed >> 8) % bytes.size()] = static_cast<char>(seed >> 24);
    }
    exercise(bytes);
  }
}

// The test program carries the markup frame's archive as a "STYLE" resource
// under its name; every one of its 24 parts is there and parses.
TEST_F(MarkupThemePart, StyleResourceIsFoundByTypeAndEveryFramePartParses) {
  // A null name gives the module of the running program, where the resource is linked in. It is
  // stored under the custom type "STYLE", so a lookup of the same name as RT_RCDATA has to fail.
  const HMODULE hModule = ::GetModuleHandleW(nullptr);
  EXPECT_NE(::FindResourceW(hModule, L"KTP_IDR_OFFICE2007SYSTEM_STYLE", L"STYLE"), nullptr);
  EXPECT_EQ(::FindResourceW(hModule, L"KTP_IDR_OFFICE2007SYSTEM_STYLE", RT_RCDATA), nullptr);
  CKTPResource resource;
  ASSERT_TRUE(resource.LoadResource(hModule, L"KTP_IDR_OFFICE2007SYSTEM_STYLE", L"STYLE"));
  EXPECT_GT(resource.m_dwSize, 0u);
  EXPECT_FALSE(CKTPResource().LoadResource(hModule, L"NO_SUCH_STYLE", L"STYLE"));

  // Declared outside the loop because every part is read through its handle.
  CKTPStyleArchive archive;
  ASSERT_TRUE(archive.Open(CKTPFrameThemeOffice2007System::kStyleName, hModule));
  for (int i = 0; i < CKTPFrameThemeOffice2007System::PartCount; ++i) {
    LPCWSTR name = CKTPFrameThemeOffice2007System::GetPartEntryName(i);
    SCOPED_TRACE(testing::Message() << name);
    CKTPMarkupThemePart part;
    // Both checks are needed, since LoadPart also gives TRUE for an entry that was read but did
    // not parse.
    EXPECT_TRUE(part.LoadPart(archive.GetHandle(), name, m_pContext));
    EXPECT_TRUE(part.IsLoaded());
  }
  EXPECT_FALSE(CKTPStyleArchive().Open(L"NO_SUCH_STYLE", hModule));
}
