// Image sources and the image element: every source form on each image
// kind, the element's stretched sizes (with DPI), the context's image cache
// (what it shares, what an element's release takes with it), GIF animation
// through the timer seam and on real thread timers, and markup pictures
// that show themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/testkit/WaitMargins.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/markup-elements/images/KTPMarkupImage.h"
#include "toolkit/markup-elements/tests/ElementsTestFixture.h"
#include "toolkit/markup-elements/tests/images/ImageFixtures.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/render/gdi/KTPMarkupDeviceContext.h"
#include "toolkit/markup/render/images/KTPMarkupGdiImage.h"
#include "toolkit/markup/render/system/KTPMarkupGdiPlusApi.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupGdiPlusDeviceContext.h"
#include "toolkit/markup/render/images/KTPMarkupGdiPlusImage.h"
#include "toolkit/markup/tests/testkit/MarkupInputFixture.h"
#include "toolkit/markup/tests/testkit/MarkupRenderFixture.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"

using namespace image_test;

// A back end of its own kind: its images are told apart from GDI's in the
// cache by the back end's run-time class alone.
class CTestDeviceContext : public CKTPMarkupDeviceContext {
  // DECLARE_DYNAMIC here and IMPLEMENT_DYNAMIC below give the class a CRuntimeClass of its own.
  // Without the pair GetRuntimeClass would answer with the base class, and the "another back end"
  // request in the cache test could not be told from a GDI one.
  DECLARE_DYNAMIC(CTestDeviceContext)

 public:
  explicit CTestDeviceContext(HDC hDC) : CKTPMarkupDeviceContext(hDC, nullptr) {}
};
IMPLEMENT_DYNAMIC(CTestDeviceContext, CKTPMarkupDeviceContext)

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The picture files every test may use, written once.
struct Files {
  std::wstring bmp30x20, bmp100x50, bmp16, png16, icoUpper, svg, xaml, hugePng;
};
const Files& TestFiles() {
  static Files files;
  // The first path doubles as the mark that the files are written, so later calls cost one test
  // and return the same strings.
  if (files.bmp30x20.empty()) {
    files.bmp30x20 = L"file://" + WriteTempFile(L"a30x20.bmp", Bmp(30, 20, kRed));
    files.bmp100x50 = L"file://" + WriteTempFile(L"a100x50.bmp", Bmp(100, 50, kGreen));
    files.bmp16 = L"file://" + WriteTempFile(L"a16.bmp", Bmp(16, 16, kBlue));
    files.png16 = L"file://" + WriteTempFile(L"a16.png", Png(16, 16, kBlue));
    files.icoUpper = L"file://" + WriteTempFile(L"ICON24.ICO", Ico(24, 24, kRed));
    files.svg = L"file://" +
                WriteTempFile(L"shape.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'>"
                                            "<rect width='40' height='30' fill='#0000FF'/></svg>");
    // The border names no size of its own, so the size the loader asks for decides how big this
    // picture becomes.
    files.xaml = L"file://" + WriteTempFile(L"shape.xaml", Utf8(L"<Border Background='#00FF00'/>"));
    // Only the header claims 100000 x 100000 pixels, 10,000,000,000 in all; the rows that use this
    // file expect Load to refuse it.
    files.hugePng = L"file://" + WriteTempFile(L"huge.png", PngClaiming(100000, 100000));
  }
  return files;
}

// The pictures' folder goes when every test has run.
class CTempFolderEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { RemoveTempFolder(); }
};
// The variable exists to run the registration before the tests start. GoogleTest takes ownership
// of the environment and deletes it, so nothing here may.
const auto* const g_tempFolder = ::testing::AddGlobalTestEnvironment(new CTempFolderEnvironment);

// Gives each test a fresh context, so cached pictures and settings do not carry over from one test
// to the next. Tests release their own elements before TearDown lets the context go.
class MarkupImages : public ::testing::Test {
 protected:
  // GoogleTest runs this once for each suite built on this class, the parameterised ones included,
  // so the work in it must bear being repeated.
  static void SetUpTestSuite() {
    elements_test::RegisterTestClasses();
    TestFiles();
  }

  void SetUp() override {
    // Created before the first ASSERT: a failed one leaves SetUp at once, but TearDown still runs
    // and uses this pointer.
    m_pContext = new CKTPMarkupContext();
    // The context's own manager: command ids 12 and 123.
    auto* pManager = new CKTPImageManager();
    // One green 16 x 16 icon serves both ids. The rows for "123" and "12a" depend on them, and the
    // row for "77" depends on that id staying unregistered.
    const std::wstring ico = WriteTempFile(L"command.ico", Ico(16, 16, kGreen));
    ASSERT_TRUE(pManager->SetIconFromIcoFile(ico.c_str(), 12, 0, 0));
    ASSERT_TRUE(pManager->SetIconFromIcoFile(ico.c_str(), 123, 0, 0));
    m_pContext->SetImageManager(pManager);
    // Drops the reference that came with new, once the context has been given the manager. Done
    // before SetImageManager, it would destroy the manager first.
    pManager->InternalRelease();
  }
  void TearDown() override {
    // Cleanup needs a living context, so it comes before the Release that gives up the test's
    // reference.
    m_pContext->Cleanup();
    m_pContext->Release();
  }

  // The caller owns the returned reference and must release it. An empty source leaves the
  // property unset instead of storing an empty string, which is the state the EmptySource row
  // measures.
  CKTPMarkupImage* NewImage(const std::wstring& source) {
    auto* pImage = static_cast<CKTPMarkupImage*>(m_pContext->CreateMarkupObject(CKTPMarkupImage::GetClassType()));
    if (!source.empty()) pImage->SetValue(CKTPMarkupImage::m_pSourceProperty, CKTPMarkupString::CreateValue(source.c_str()));
    return pImage;
  }

  CKTPMarkupContext* m_pContext = nullptr;
};

// ---- source forms, per image kind -------------------------------------------------------

enum class Kind { Gdi, GdiPlus };

struct SourceRow {
  const char* name;
  // A function and not a string, because the table is built before SetUpTestSuite writes the
  // files. The path is asked for only when the test body runs.
  std::wstring (*source)();
  Kind kind;
  bool bLoads;
  // Read only when bLoads is true; rows that must fail leave it at zero.
  SIZE size;  // when it loads; the request is 40 x 30
};

// Bitmaps and icons keep their own size whatever is asked for, so the 30 x 20 file stays 30 x 20
// under a 40 x 30 request. The SVG and markup rows expect 40 x 30.
const SourceRow kSourceRows[] = {
    {"BmpFileGdi", [] { return TestFiles().bmp30x20; }, Kind::Gdi, true, {30, 20}},
    {"BmpFileGdiPlus", [] { return TestFiles().bmp30x20; }, Kind::GdiPlus, true, {30, 20}},
    {"PngFileGdi", [] { return TestFiles().png16; }, Kind::Gdi, true, {16, 16}},
    {"PngFileGdiPlus", [] { return TestFiles().png16; }, Kind::GdiPlus, true, {16, 16}},
    {"IcoPathInCapitalsGdi", [] { return TestFiles().icoUpper; }, Kind::Gdi, true, {24, 24}},
    {"IcoPathInCapitalsGdiPlus", [] { return TestFiles().icoUpper; }, Kind::GdiPlus, true, {24, 24}},
    {"ResourceByNumberGdi", [] { return std::wstring(L"res://#101"); }, Kind::Gdi, true, {24, 12}},
    {"ResourceByNumberGdiPlus", [] { return std::wstring(L"res://#101"); }, Kind::GdiPlus, true, {24, 12}},
    {"PngResourceByNameGdi", [] { return std::wstring(L"res://NAMEDPNG"); }, Kind::Gdi, true, {10, 8}},
    {"PngResourceByNameGdiPlus", [] { return std::wstring(L"res://NAMEDPNG"); }, Kind::GdiPlus, true, {10, 8}},
    {"MissingResourceGdi", [] { return std::wstring(L"res://#4321"); }, Kind::Gdi, false, {}},
    {"MissingResourceGdiPlus", [] { return std::wstring(L"res://#4321"); }, Kind::GdiPlus, false, {}},
    {"CommandIdGdi", [] { return std::wstring(L"123"); }, Kind::Gdi, true, {16, 16}},
    {"CommandIdGdiPlus", [] { return std::wstring(L"123"); }, Kind::GdiPlus, true, {16, 16}},
    // GDI reads a leading number ("12a" is command 12); GDI+ takes any
    // text that is not all digits for a path, and there is no such file.
    {"DigitsThenLetterAreCommand12OnGdi", [] { return std::wstring(L"12a"); }, Kind::Gdi, true, {16, 16}},
    {"DigitsThenLetterAreAPathOnGdiPlus", [] { return std::wstring(L"12a"); }, Kind::GdiPlus, false, {}},
    {"UnknownCommandGdi", [] { return std::wstring(L"77"); }, Kind::Gdi, false, {}},
    {"SvgFileTakesTheRequestedSizeGdi", [] { return TestFiles().svg; }, Kind::Gdi, true, {40, 30}},
    {"SvgFileTakesTheRequestedSizeGdiPlus", [] { return TestFiles().svg; }, Kind::GdiPlus, true, {40, 30}},
    {"MarkupFileTakesTheRequestedSizeGdi", [] { return TestFiles().xaml; }, Kind::Gdi, true, {40, 30}},
    {"MarkupFileTakesTheRequestedSizeGdiPlus", [] { return TestFiles().xaml; }, Kind::GdiPlus, true, {40, 30}},
    {"MissingFileGdi", [] { return L"file://" + TempFolder() + L"\\none.bmp"; }, Kind::Gdi, false, {}},
    {"MissingFileGdiPlus", [] { return L"file://" + TempFolder() + L"\\none.bmp"; }, Kind::GdiPlus, false, {}},
    {"HeaderClaimingTenGigapixelsGdi", [] { return TestFiles().hugePng; }, Kind::Gdi, false, {}},
    {"HeaderClaimingTenGigapixelsGdiPlus", [] { return TestFiles().hugePng; }, Kind::GdiPlus, false, {}},
};

class MarkupImageSources : public MarkupImages, public ::testing::WithParamInterface<SourceRow> {};

TEST_P(MarkupImageSources, LoadsWhatTheSourceNames) {
  const SourceRow& row = GetParam();
  // Only the GDI+ rows need the library; the GDI rows still run where it did not start.
  if (row.kind == Kind::GdiPlus && !KTPMarkupGetGdiPlus()) GTEST_SKIP() << "GDI+ is not running";
  // Declared before the picture and left standing until after its Release, because the picture is
  // built with a pointer to this site.
  CTestSite site(m_pContext);
  markup_render_test::Surface surface(4, 4);
  CKTPMarkupDeviceContext gdi(surface.Get(), nullptr);
  // The GDI picture comes from its device context's CreateImage, for which the 4 x 4 surface
  // merely supplies an HDC. The GDI+ one is built directly. Either way the test holds one
  // reference.
  CKTPMarkupDeviceDependentImage* pImage =
      row.kind == Kind::Gdi ? gdi.CreateImage(&site) : new CKTPMarkupGdiPlusImage(&site);
  ASSERT_NE(pImage, nullptr);
  const std::wstring source = row.source();
  // Compares with TRUE and FALSE exactly, so a nonzero result other than TRUE would fail here too.
  EXPECT_EQ(pImage->Load(source.c_str(), 40, 30), row.bLoads ? TRUE : FALSE);
  if (row.bLoads) {
    EXPECT_EQ(pImage->GetImageSize().cx, row.size.cx);
    EXPECT_EQ(pImage->GetImageSize().cy, row.size.cy);
  }
  pImage->Release();
}

// The row name becomes the last part of the test name, so names must be unique and hold only
// letters and digits, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Table, MarkupImageSources, ::testing::ValuesIn(kSourceRows),
                         [](const ::testing::TestParamInfo<SourceRow>& info) { return std::string(info.param.name); });

// ---- drawn through each back end ------------------------------------------------------------

struct DrawRow {
  const char* name;
  std::wstring (*source)();
  // The picture is this one colour throughout, so a pixel well inside it can be checked whatever
  // the scaling.
  COLORREF clr;
};

const DrawRow kDrawRows[] = {
    {"BmpFile", [] { return TestFiles().bmp30x20; }, kRed},
    {"PngFile", [] { return TestFiles().png16; }, kBlue},
    {"IcoFile", [] { return TestFiles().icoUpper; }, kRed},
    {"ResourceByNumber", [] { return std::wstring(L"res://#101"); }, kRed},
    {"PngResourceByName", [] { return std::wstring(L"res://NAMEDPNG"); }, kBlue},
    {"CommandId", [] { return std::wstring(L"123"); }, kGreen},
    {"SvgFile", [] { return TestFiles().svg; }, kBlue},
    {"MarkupFile", [] { return TestFiles().xaml; }, kGreen},
};

struct DrawCase {
  // Points into kDrawRows, which lives as long as the program, so copies of the case stay valid.
  const DrawRow* pRow;
  markup_render_test::Backend backend;
};

// Crosses each picture with both back ends: 8 rows give 16 cases.
std::vector<DrawCase> AllDrawCases() {
  std::vector<DrawCase> cases;
  for (const DrawRow& row : kDrawRows)
    for (auto backend : {markup_render_test::Backend::Gdi, markup_render_test::Backend::GdiPlus})
      cases.push_back({&row, backend});
  return cases;
}

class MarkupImageDrawing : public MarkupImages, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(MarkupImageDrawing, ThePictureFillsTheElement) {
  const DrawCase& c = GetParam();
  // Chosen before the drawing context is made, since that is where the back end's device context
  // comes from, as the run-time class check below shows.
  m_pContext->EnableGdiPlus(c.backend == markup_render_test::Backend::GdiPlus);
  CKTPMarkupImage* pImage = NewImage(c.pRow->source());
  // Value 1 is Fill, as in the stretch table. Under the default the 16 x 16 picture would take 30
  // x 30 of the 40 x 30 surface and leave the point (36, 26) uncovered.
  pImage->SetValue(CKTPMarkupImage::m_pStretchProperty, CKTPMarkupEnum::CreateValue(1));
  markup_render_test::Surface surface(40, 30);
  {
    // Lives only in this block, so that drawing has ended before the pixels are read.
    CKTPMarkupDrawingContext dc(m_pContext, surface.Get());
    // The toolkit starts GDI+: each back end draws its own half.
    EXPECT_EQ(dc.GetDeviceContext()->GetRuntimeClass(), c.backend == markup_render_test::Backend::GdiPlus
                                                            ? RUNTIME_CLASS(CKTPMarkupGdiPlusDeviceContext)
                                                            : RUNTIME_CLASS(CKTPMarkupDeviceContext));
    pImage->Measure(&dc, 40, 30);
    pImage->Arrange(RECT{0, 0, 40, 30});
    pImage->Render(&dc);
  }
  // COLORREF keeps red in its low byte, so the channels are taken apart and packed again by the
  // helper that belongs to the surface's pixel format.
  const DWORD expected = markup_render_test::Rgb(GetRValue(c.pRow->clr), GetGValue(c.pRow->clr), GetBValue(c.pRow->clr));
  // Inside the edges, which GDI+ blends with what lies beyond a picture it
  // scales up.
  EXPECT_EQ(surface.Pixel(20, 15), expected);
  // This point lies three pixels in from the left and top edges, the next one three from the right
  // and bottom (39 - 36 and 29 - 26). Together they show that the picture reaches the whole area.
  EXPECT_EQ(surface.Pixel(3, 3), expected);
  EXPECT_EQ(surface.Pixel(36, 26), expected);
  pImage->Release();
}

INSTANTIATE_TEST_SUITE_P(Table, MarkupImageDrawing, ::testing::ValuesIn(AllDrawCases()),
                         [](const ::testing::TestParamInfo<DrawCase>& info) {
                           return std::string(info.param.pRow->name) + markup_render_test::BackendName(info.param.backend);
                         });

// ---- the element's size ---------------------------------------------------------------------

struct StretchRow {
  const char* name;
  std::wstring (*source)();
  // 0 is None, 1 Fill, 2 Uniform and 3 UniformToFill, as the row names show.
  int nStretch;  // -1: unset
  int cxAvailable, cyAvailable;
  int nDpi;
  SIZE expected;
};

// The largest int, used as an available size to say that the axis has no limit.
constexpr int kUnbounded = 0x7FFFFFFF;

// For the 100 x 50 picture in 60 x 60 the two ratios are 0.6 and 1.2. Uniform takes the smaller,
// giving 60 x 30; UniformToFill the larger, giving 120 x 60; Fill uses each on its own axis. With
// one axis bounded there is a single ratio, so width 40 gives 40 x 20 in all three modes. At 144
// DPI, 16 becomes 16 * 144 / 96 = 24. The 32001 row expects so large a width to count as unbounded
// as well.
const StretchRow kStretchRows[] = {
    {"UnboundedAt96", [] { return TestFiles().bmp16; }, -1, kUnbounded, kUnbounded, 96, {16, 16}},
    {"UnboundedAt144", [] { return TestFiles().bmp16; }, -1, kUnbounded, kUnbounded, 144, {24, 24}},
    {"Uniform", [] { return TestFiles().bmp100x50; }, 2, 60, 60, 96, {60, 30}},
    {"UniformIsTheDefault", [] { return TestFiles().bmp100x50; }, -1, 60, 60, 96, {60, 30}},
    {"UniformToFill", [] { return TestFiles().bmp100x50; }, 3, 60, 60, 96, {120, 60}},
    {"Fill", [] { return TestFiles().bmp100x50; }, 1, 60, 60, 96, {60, 60}},
    {"None", [] { return TestFiles().bmp100x50; }, 0, 60, 60, 96, {100, 50}},
    {"OnlyWidthBoundedUniform", [] { return TestFiles().bmp100x50; }, 2, 40, kUnbounded, 96, {40, 20}},
    {"OnlyWidthBoundedFill", [] { return TestFiles().bmp100x50; }, 1, 40, kUnbounded, 96, {40, 20}},
    {"OnlyWidthBoundedUniformToFill", [] { return TestFiles().bmp100x50; }, 3, 40, kUnbounded, 96, {40, 20}},
    {"OnlyHeightBounded", [] { return TestFiles().bmp100x50; }, 1, 32001, 25, 96, {50, 25}},
    {"EmptySource", [] { return std::wstring(); }, -1, 60, 60, 96, {0, 0}},
};

class MarkupImageStretch : public MarkupImages, public ::testing::WithParamInterface<StretchRow> {};

TEST_P(MarkupImageStretch, MeasuresToTheStretchedSize) {
  const StretchRow& row = GetParam();
  if (row.nDpi != 96) {
    // Scaling is switched on and the DPI set by hand, so the 144 row does not depend on the
    // display of the machine that runs it.
    m_pContext->EnableDpiScaling(TRUE, nullptr);
    m_pContext->GetDpi()->Init(row.nDpi, row.nDpi, TRUE);
  }
  CKTPMarkupImage* pImage = NewImage(row.source());
  // A row with -1 must not touch the property, or the default would not be what is tested.
  if (row.nStretch >= 0) pImage->SetValue(CKTPMarkupImage::m_pStretchProperty, CKTPMarkupEnum::CreateValue(row.nStretch));
  CKTPMarkupDrawingContext dc(m_pContext);
  // Measuring loads the picture, and GetStretchedSize needs the picture's size, so this call has
  // to come first.
  pImage->Measure(&dc, row.cxAvailable, row.cyAvailable);
  const SIZE sz = pImage->GetStretchedSize(row.cxAvailable, row.cyAvailable);
  EXPECT_EQ(sz.cx, row.expected.cx);
  EXPECT_EQ(sz.cy, row.expected.cy);
  pImage->Release();
}

INSTANTIATE_TEST_SUITE_P(Table, MarkupImageStretch, ::testing::ValuesIn(kStretchRows),
                         [](const ::testing::TestParamInfo<StretchRow>& info) { return std::string(info.param.name); });

TEST_F(MarkupImages, ChangingTheSourceMeasuresAgainWithTheNewPicture) {
  CKTPMarkupImage* pImage = NewImage(TestFiles().bmp30x20);
  // The unset stretch is Uniform: for 30 x 20 in 200 x 200 the smaller ratio is 200 / 30, so the
  // width becomes the full 200.
  elements_test::Layout(pImage, m_pContext, 200, 200);
  EXPECT_EQ(pImage->GetDesiredSize().cx, 200);
  pImage->SetValue(CKTPMarkupImage::m_pStretchProperty, CKTPMarkupEnum::CreateValue(0));
  // No layout call stands between the change and this check: setting the property alone must bring
  // the desired size up to date. With None the picture's own width of 30 shows through.
  EXPECT_EQ(pImage->GetDesiredSize().cx, 30);

  // Through automation, as a script writes it.
  VARIANT source = markup_input_test::Bstr(TestFiles().bmp100x50.c_str());
  // The put must end up in the same property that SetValue writes: the size then follows the new
  // picture, still unstretched, and GetSource returns the new path.
  EXPECT_EQ(markup_input_test::Invoke(pImage->GetIDispatch(FALSE), 500, DISPATCH_PROPERTYPUT, {source}, nullptr), S_OK);
  ::VariantClear(&source);
  EXPECT_EQ(pImage->GetDesiredSize().cx, 100);
  EXPECT_EQ(pImage->GetDesiredSize().cy, 50);
  EXPECT_STREQ(pImage->GetSource(), TestFiles().bmp100x50.c_str());
  pImage->Release();
}

// ---- the image cache ----------------------------------------------------------------------

TEST_F(MarkupImages, TheCacheSharesAPictureOnlyWhenSourceSizeBackEndAndSiteAllMatch) {
  // Nothing is drawn here; the surface supplies the HDC both device contexts are built on.
  markup_render_test::Surface surface(4, 4);
  CKTPMarkupDeviceContext gdi(surface.Get(), nullptr);
  CTestDeviceContext other(surface.Get());
  CTestSite site(m_pContext), otherSite(m_pContext);
  const std::wstring source = TestFiles().bmp30x20;

  // This reference is held to the end of the test, so the address cannot be reused by another
  // picture and comparing pointers stays meaningful.
  CKTPMarkupDeviceDependentImage* pFirst = m_pContext->LoadImage(source.c_str(), 10, 10, &gdi, &site);
  ASSERT_NE(pFirst, nullptr);
  // Each request after the first differs from the original in exactly one part of the key, so a
  // failure names the part the cache ignored.
  struct Request {
    const char* what;
    int cx, cy;
    CKTPMarkupDeviceContext* pBackEnd;
    CTestSite* pSite;
    bool bSame;
  } requests[] = {
      {"all equal", 10, 10, &gdi, &site, true},     {"another width", 11, 10, &gdi, &site, false},
      {"another height", 10, 11, &gdi, &site, false}, {"another back end", 10, 10, &other, &site, false},
      {"another site", 10, 10, &gdi, &otherSite, false},
  };
  // Counts pFirst. The equal request adds nothing and the other four add one each, so the count
  // ends at 5.
  int nExpected = 1;
  for (const Request& r : requests) {
    CKTPMarkupDeviceDependentImage* p = m_pContext->LoadImage(source.c_str(), r.cx, r.cy, r.pBackEnd, r.pSite);
    ASSERT_NE(p, nullptr) << r.what;
    EXPECT_EQ(p == pFirst, r.bSame) << r.what;
    if (!r.bSame) ++nExpected;
    EXPECT_EQ(m_pContext->GetCachedImageCount(), nExpected) << r.what;
    // LoadImage hands the caller a reference of its own. Giving it back must not empty the cache,
    // as the growing count in the next round confirms.
    p->Release();
  }
  // A source that gives nothing is not cached.
  EXPECT_EQ(m_pContext->LoadImage(L"file://nowhere.bmp", 10, 10, &gdi, &site), nullptr);
  EXPECT_EQ(m_pContext->GetCachedImageCount(), nExpected);
  pFirst->Release();
}

TEST_F(MarkupImages, ReleasingOneElementKeepsTheOtherElementsPicturesCached) {
  CTestStackPanel* pPanel = elements_test::NewStackPanel(m_pContext);
  std::vector<CKTPMarkupImage*> images;
  for (int i = 0; i < 3; ++i) {
    CKTPMarkupImage* pImage = NewImage(TestFiles().bmp30x20);
    // The panel's collection takes over one reference and the test keeps the other. Without this
    // call the later Release of each image would give up a reference the test does not own.
    pImage->AddRef();
    ASSERT_TRUE(pPanel->GetChildren()->Add(pImage));
    images.push_back(pImage);
  }
  elements_test::Layout(pPanel, m_pContext, 100, 100);
  // Source and size are the same for all three, yet there are three entries, because each element
  // is a site of its own and the site is part of the cache key.
  ASSERT_EQ(m_pContext->GetCachedImageCount(), 3);
  // A borrowed pointer, kept only for comparison and never released here.
  CKTPMarkupDeviceDependentImage* pKept = images[2]->GetImage();
  ASSERT_NE(pKept, nullptr);

  // The first element leaves the tree and goes.
  pPanel->GetChildren()->RemoveAt(0);
  // The panel has already dropped its reference, so this is the last one: the element is destroyed
  // and its picture leaves the cache, from 3 down to 2.
  images[0]->Release();
  EXPECT_EQ(m_pContext->GetCachedImageCount(), 2);
  EXPECT_EQ(images[2]->GetImage(), pKept);

  // The others load nothing anew: the same pictures come from the cache.
  images[1]->ReloadImage(m_pContext->GetMeasuringContext());
  images[2]->ReloadImage(m_pContext->GetMeasuringContext());
  EXPECT_EQ(images[2]->GetImage(), pKept);
  EXPECT_EQ(m_pContext->GetCachedImageCount(), 2);

  // These give up only the test's references; the panel still holds both elements. Releasing the
  // panel then destroys them, and the cache must be empty afterwards.
  images[1]->Release();
  images[2]->Release();
  pPanel->Release();
  EXPECT_EQ(m_pContext->GetCachedImageCount(), 0);
}

TEST_F(MarkupImages, AnElementResizedAgainAndAgainKeepsABoundedNumberOfPictures) {
  CKTPMarkupImage* pImage = NewImage(TestFiles().bmp30x20);
  CKTPMarkupDrawingContext dc(m_pContext);
  // Thirty widths, 50 to 79, each a new size and so a new cache key. Without a limit the count
  // would reach 30; the check expects exactly the cap, so the loop has to run more rounds than the
  // cap allows entries.
  for (int cx = 50; cx < 80; ++cx) pImage->Measure(&dc, cx, 100);
  EXPECT_EQ(m_pContext->GetCachedImageCount(), CKTPMarkupContext::kMaxImagesPerSource);
  pImage->Release();
  EXPECT_EQ(m_pContext->GetCachedImageCount(), 0);
}

// ---- animation ---------------------------------------------------------------------------------

// Timers that only record: the test fires them.
struct RecordedTimer {
  UINT_PTR nId;
  UINT nElapse;
  TIMERPROC pfnProc;
};
// One entry for each timer started, in order, so the last is the one now running. The animation
// fixture empties both lists before each test.
std::vector<RecordedTimer> g_set;
std::vector<UINT_PTR> g_killed;
// Not reset between tests, so an id is never used twice and a timer from an earlier test cannot be
// mistaken for a current one.
UINT_PTR g_nNextId = 1000;

// Behaves like SetTimer without a window: the id passed in is ignored and a new nonzero one is
// returned, 1000 first, then 1001.
UINT_PTR WINAPI RecordSetTimer(HWND, UINT_PTR, UINT nElapse, TIMERPROC pfnProc) {
  g_set.push_back({g_nNextId, nElapse, pfnProc});
  return g_nNextId++;
}
BOOL WINAPI RecordKillTimer(HWND, UINT_PTR nId) {
  g_killed.push_back(nId);
  return TRUE;
}
const KTPMARKUPIMAGETIMERS kRecordingTimers = {&RecordSetTimer, &RecordKillTimer};

void FireLast() {
  // Copied, because the callback may start the next timer, and that push_back can move the
  // vector's entries. At least one timer must have been recorded, as back() on an empty vector is
  // undefined.
  const RecordedTimer timer = g_set.back();
  timer.pfnProc(nullptr, WM_TIMER, timer.nId, 0);
}

// The colour of the frame the picture shows.
COLORREF ShownColour(CKTPMarkupGdiPlusImage* pImage) {
  // If the call fails this stays 0 and the result is black, which matches none of the frame
  // colours.
  Gdiplus::ARGB argb = 0;
  pImage->GetFunctions()->GdipBitmapGetPixel(static_cast<Gdiplus::GpBitmap*>(pImage->GetGdiPlusImage()), 1, 1, &argb);
  // ARGB keeps red in bits 16 to 23 while COLORREF keeps it in the low byte, so the channels are
  // moved one by one: 0xFF00FF00 becomes RGB(0, 255, 0).
  return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

class MarkupImageAnimation : public MarkupImages {
 protected:
  void SetUp() override {
    // Runs before the possible skip, because TearDown is called for a skipped test too and expects
    // a context.
    MarkupImages::SetUp();
    if (!KTPMarkupGetGdiPlus()) GTEST_SKIP() << "GDI+ is not running";
    g_set.clear();
    g_killed.clear();
    // The recording functions stand in for the real ones while this object lives, so it must exist
    // before a picture is loaded.
    m_pTimers.reset(new CKTPMarkupImageTimerOverride(&kRecordingTimers));
  }
  void TearDown() override {
    m_pTimers.reset();
    MarkupImages::TearDown();
  }
  std::unique_ptr<CKTPMarkupImageTimerOverride> m_pTimers;
};

TEST_F(MarkupImageAnimation, EachFrameShowsForItsOwnDelayAndTheAnimationLoops) {
  const std::wstring gif =
      L"file://" + WriteTempFile(L"three.gif", Gif(4, 4, {{kRed, 10}, {kGreen, 0}, {kBlue, 50}}));
  CTestSite site(m_pContext);
  auto* pImage = new CKTPMarkupGdiPlusImage(&site);
  ASSERT_TRUE(pImage->Load(gif.c_str(), 0, 0));
  ASSERT_EQ(pImage->GetFrameCount(), 3u);
  EXPECT_EQ(ShownColour(pImage), kRed);
  // Loading itself reports one change to the site; the five steps below add one each, which makes
  // the 6 checked after the loop.
  EXPECT_EQ(site.m_nChanged, 1);
  EXPECT_EQ(KTPMarkupGetAnimatedImageCount(), 1);

  // Frame 0 for 100 ms, frame 1 (delay 0) for 100 ms, frame 2 for 500 ms,
  // then frame 0 again.
  const struct {
    UINT nElapse;
    COLORREF clrAfterFire;
  } steps[] = {{100, kGreen}, {100, kBlue}, {500, kRed}, {100, kGreen}, {100, kBlue}};
  for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i) {
    // Exactly one new timer per frame. At step i the last entry belongs to the frame now on show,
    // so its delay is checked before firing moves on: step 0 finds 100 ms for red, then shows
    // green.
    ASSERT_EQ(g_set.size(), i + 1);
    EXPECT_EQ(g_set.back().nElapse, steps[i].nElapse) << "step " << i;
    FireLast();
    EXPECT_EQ(ShownColour(pImage), steps[i].clrAfterFire) << "step " << i;
    // Each timer is stopped before the next one starts.
    ASSERT_FALSE(g_killed.empty());
    // By now the next timer is already recorded at i + 1, so the one that fired is looked up by
    // its index and not with back().
    EXPECT_EQ(g_killed.back(), g_set[i].nId);
  }
  EXPECT_EQ(site.m_nChanged, 6);

  // Clearing stops the running timer; a late event for it does nothing but
  // stop it again.
  const UINT_PTR nRunning = pImage->GetTimerId();
  pImage->Clear();
  EXPECT_EQ(g_killed.back(), nRunning);
  EXPECT_EQ(KTPMarkupGetAnimatedImageCount(), 0);
  const size_t nSet = g_set.size();
  // KillTimer does not take back a WM_TIMER already in the queue, so the callback can arrive after
  // Clear. Calling it by hand with the old id plays that case.
  g_set.back().pfnProc(nullptr, WM_TIMER, nRunning, 0);
  EXPECT_EQ(g_set.size(), nSet);
  EXPECT_EQ(site.m_nChanged, 6);
  pImage->Release();
}

TEST_F(MarkupImageAnimation, APictureOfOneFrameStartsNoTimer) {
  // The GIF does carry a delay of 10, so it is the number of frames, not the presence of a delay,
  // that decides whether a timer starts.
  const std::wstring sources[] = {
      L"file://" + WriteTempFile(L"one.gif", Gif(4, 4, {{kRed, 10}})),
      TestFiles().png16,
  };
  for (const std::wstring& source : sources) {
    CTestSite site(m_pContext);
    auto* pImage = new CKTPMarkupGdiPlusImage(&site);
    EXPECT_TRUE(pImage->Load(source.c_str(), 0, 0));
    EXPECT_EQ(pImage->GetTimerId(), 0u);
    pImage->Release();
  }
  EXPECT_TRUE(g_set.empty());
}

TEST_F(MarkupImageAnimation, DestroyingAnAnimatedImageStopsItsTimer) {
  const std::wstring gif = L"file://" + WriteTempFile(L"two.gif", Gif(4, 4, {{kRed, 5}, {kGreen, 5}}));
  CTestSite site(m_pContext);
  auto* pImage = new CKTPMarkupGdiPlusImage(&site);
  ASSERT_TRUE(pImage->Load(gif.c_str(), 0, 0));
  ASSERT_EQ(g_set.size(), 1u);
  // Gives up the last reference while a timer is running; destruction has to stop it just as Clear
  // does.
  pImage->Release();
  EXPECT_EQ(g_killed.back(), g_set.back().nId);
  EXPECT_EQ(KTPMarkupGetAnimatedImageCount(), 0);
  // The event names a picture that no longer exists. The callback must find nothing under that id,
  // as going on to the picture would touch freed memory.
  FireLast();
  EXPECT_EQ(g_set.size(), 1u);
}

// A context that counts the repaints its elements ask for.
class CCountingContext : public CKTPMarkupContext {
 public:
  // Counts and then passes the call on, so the element still gets the context's normal handling.
  void InvalidateElement(CKTPMarkupObject* pElement) override {
    ++m_nInvalidated;
    CKTPMarkupContext::InvalidateElement(pElement);
  }
  int m_nInvalidated = 0;
};

TEST_F(MarkupImageAnimation, TheNextFrameRepaintsTheElementThatShowsIt) {
  // NewImage works on the fixture's context, so this test makes its element by hand on the
  // counting one and must also clean that context up.
  auto* pContext = new CCountingContext();
  const std::wstring gif = L"file://" + WriteTempFile(L"element.gif", Gif(8, 8, {{kRed, 10}, {kGreen, 10}}));
  auto* pImage = static_cast<CKTPMarkupImage*>(pContext->CreateMarkupObject(CKTPMarkupImage::GetClassType()));
  pImage->SetValue(CKTPMarkupImage::m_pSourceProperty, CKTPMarkupString::CreateValue(gif.c_str()));
  markup_render_test::Surface surface(40, 40);
  // Each call makes a new drawing context and goes through measuring, arranging and drawing, as a
  // window would on each repaint.
  auto render = [&] {
    CKTPMarkupDrawingContext dc(pContext, surface.Get());
    pImage->Measure(&dc, 40, 40);
    pImage->Arrange(RECT{0, 0, 40, 40});
    pImage->Render(&dc);
  };
  render();
  // The recorded timers are started by the GDI+ picture, so the rest of the test has no meaning
  // with another kind.
  ASSERT_TRUE(DYNAMIC_DOWNCAST(CKTPMarkupGdiPlusImage, pImage->GetImage())) << "not drawn through GDI+";
  EXPECT_EQ(surface.Pixel(20, 20), markup_render_test::Rgb(255, 0, 0));
  ASSERT_FALSE(g_set.empty());
  // Layout and the first drawing may have asked for repaints as well, so only the difference is
  // checked: one frame, one request.
  const int nBefore = pContext->m_nInvalidated;
  FireLast();
  EXPECT_EQ(pContext->m_nInvalidated, nBefore + 1);
  // Measuring again must find the same cached picture, now at its second frame. One loaded anew
  // would start over at red.
  render();
  EXPECT_EQ(surface.Pixel(20, 20), markup_render_test::Rgb(0, 255, 0));
  pImage->Release();
  // The element took its pictures, and with them their timers, along.
  EXPECT_EQ(KTPMarkupGetAnimatedImageCount(), 0);
  pContext->Cleanup();
  pContext->Release();
}

// The frame-delay property as a picture may hold it.
TEST(MarkupFrameDelays, AMissingDelayCountsAsNoneAndShowsForAHundredMilliseconds) {
  // GIF delays count hundredths of a second, so 7 becomes 70 ms and 300 becomes 3000 ms.
  UINT delays[2] = {7, 300};
  // The length is in bytes: two UINTs make 8, so frame 2 lies past the end and must not be read.
  // Type 4 marks an array of longs; the next item differs from this one only in its type.
  Gdiplus::PropertyItem item = {0x5100, sizeof(delays), 4, delays};
  Gdiplus::PropertyItem wrongType = {0x5100, sizeof(delays), 3, delays};
  const struct {
    const char* what;
    const Gdiplus::PropertyItem* pItem;
    UINT nFrame;
    UINT nElapse;
  } rows[] = {
      {"first", &item, 0, 70},
      {"second", &item, 1, 3000},
      {"a frame beyond the delays", &item, 2, 100},
      {"no property", nullptr, 0, 100},
      {"not an array of longs", &wrongType, 0, 100},
  };
  for (const auto& row : rows)
    EXPECT_EQ(KTPMarkupFrameDelayToElapse(KTPMarkupGetFrameDelay(row.pItem, row.nFrame)), row.nElapse) << row.what;
  // Times ten this would wrap in 32 bits to 0xFFFFFFF6; the result must instead stop at the
  // longest time SetTimer accepts.
  EXPECT_EQ(KTPMarkupFrameDelayToElapse(0xFFFFFFFFu), static_cast<UINT>(USER_TIMER_MAXIMUM));
}

TEST_F(MarkupImages, AnAnimationRunsOnTheThreadsOwnTimers) {
  if (!KTPMarkupGetGdiPlus()) GTEST_SKIP() << "GDI+ is not running";
  const std::wstring gif = L"file://" + WriteTempFile(L"fast.gif", Gif(4, 4, {{kRed, 1}, {kGreen, 1}}));
  CTestSite site(m_pContext);
  auto* pImage = new CKTPMarkupGdiPlusImage(&site);
  // No timer override is in place here, so loading starts a real timer that belongs to this thread
  // and has no window.
  ASSERT_TRUE(pImage->Load(gif.c_str(), 0, 0));
  // Not a measure of time: the frames must move on at all, within a bound
  // far beyond their 10 ms delays.
  const testkit::Deadline deadline("four frames", 20000);
  MSG msg;
  // The timer's callback runs inside DispatchMessage, so the frames move only while this loop
  // pumps. The wait ends after 50 ms at the latest, so the deadline is looked at even if no
  // message comes. Loading accounts for the first change, leaving three frame moves to wait for.
  while (site.m_nChanged < 4 && !deadline.passed()) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
  }
  EXPECT_GE(site.m_nChanged, 4);
  if (site.m_nChanged >= 4) deadline.met();
  pImage->Release();
  EXPECT_EQ(KTPMarkupGetAnimatedImageCount(), 0);
}

// ---- markup pictures inside markup pictures -----------------------------------------------------

// Level i of a chain: a border of its own colour around the next level's
// picture, one pixel in.
COLORREF LevelColour(int i) { return RGB(10 * i, 255 - 10 * i, 100); }

// Writes one file per level and returns the source of level 1. Each level shows the next; the last
// shows nothing, or level 1 when a loop is wanted, so two levels give chain1, chain2, chain1 and
// so on. File names are reused, so a new chain overwrites the one before.
std::wstring WriteChain(int nLevels, bool bLastShowsTheFirst) {
  std::wstring first;
  for (int i = nLevels; i >= 1; --i) {
    const std::wstring name = L"chain" + std::to_wstring(i) + L".xaml";
    const std::wstring next = i < nLevels ? L"chain" + std::to_wstring(i + 1) + L".xaml"
                                          : (bLastShowsTheFirst ? L"chain1.xaml" : L"");
    wchar_t szColour[16];
    const COLORREF clr = LevelColour(i);
    // Level 1 is RGB(10, 245, 100) and gives #0AF564, seven characters and the terminator.
    // LevelColour stays within a byte per channel up to level 25; the longest chain here has 20.
    swprintf(szColour, 16, L"#%02X%02X%02X", GetRValue(clr), GetGValue(clr), GetBValue(clr));
    // The padding leaves a ring one pixel wide in this level's colour, which is what lets the
    // pixels be counted off level by level.
    std::wstring text = L"<Border Background='" + std::wstring(szColour) + L"' Padding='1'>";
    // Fill makes the inner picture cover everything inside the ring. An empty name leaves the
    // border without a child, and its colour fills the rest.
    if (!next.empty()) text += L"<Image Stretch='Fill' Source='file://" + TempFolder() + L"\\" + next + L"'/>";
    text += L"</Border>";
    const std::wstring path = WriteTempFile(name, Utf8(text));
    if (i == 1) first = L"file://" + path;
  }
  return first;
}

TEST_F(MarkupImages, MarkupPicturesNestOnlySoDeepAndAPictureShowingItselfEnds) {
  struct Chain {
    const char* what;
    int nLevels;
    bool bLoop;
    // The chains of twenty and the loop both expect to stop at the nesting limit; the chain of
    // three ends by itself.
    int nDrawnLevels;
  } chains[] = {{"three levels", 3, false, 3}, {"twenty levels", 20, false, CKTPMarkupImageNesting::kMaxDepth},
                {"showing itself", 2, true, CKTPMarkupImageNesting::kMaxDepth}};
  for (const Chain& chain : chains)
  for (markup_render_test::Backend backend : {markup_render_test::Backend::Gdi, markup_render_test::Backend::GdiPlus}) {
    // A new context for each run starts with an empty cache, so pictures of an earlier chain under
    // the same file names cannot be shown again.
    auto* pContext = markup_render_test::MakeContext(backend);
    const std::wstring first = WriteChain(chain.nLevels, chain.bLoop);
    auto* pImage = static_cast<CKTPMarkupImage*>(pContext->CreateMarkupObject(CKTPMarkupImage::GetClassType()));
    pImage->SetValue(CKTPMarkupImage::m_pSourceProperty, CKTPMarkupString::CreateValue(first.c_str()));
    pImage->SetValue(CKTPMarkupImage::m_pStretchProperty, CKTPMarkupEnum::CreateValue(1));
    markup_render_test::Surface surface(40, 40);
    {
      CKTPMarkupDrawingContext dc(pContext, surface.Get());
      pImage->Measure(&dc, 40, 40);
      pImage->Arrange(RECT{0, 0, 40, 40});
      pImage->Render(&dc);
    }
    // Each level entered must also have been left, even where the limit cut the chain short. A
    // count left over would bring later pictures closer to the limit from the start.
    EXPECT_EQ(CKTPMarkupImageNesting::GetDepth(), 0) << chain.what;
    const char* lpszBackEnd = markup_render_test::BackendName(backend);
    // Level i fills from pixel i - 1 on; the deepest level drawn fills the
    // rest (a loop repeats the chain's colours).
    for (int x = 0; x < 12; ++x) {
      // Pixel 0 is level 1 and pixel 1 is level 2; with three levels drawn, pixel 5 is still level
      // 3.
      const int nLevel = std::min(x + 1, chain.nDrawnLevels);
      // In the loop of two, levels 3 and 4 show the colours of 1 and 2 again: (3 - 1) % 2 + 1 = 1.
      const int nColourLevel = chain.bLoop ? (nLevel - 1) % chain.nLevels + 1 : nLevel;
      // Row 20 is half-way down the 40 pixels, so within the first 12 columns only the left sides
      // of the rings are crossed, not their tops or bottoms.
      EXPECT_EQ(surface.Pixel(x, 20), markup_render_test::Rgb(GetRValue(LevelColour(nColourLevel)),
                                                              GetGValue(LevelColour(nColourLevel)),
                                                              GetBValue(LevelColour(nColourLevel))))
          << chain.what << " on " << lpszBackEnd << " at x " << x;
    }
    surface.SaveForViewing((std::string(chain.bLoop ? "images_loop_" : chain.nLevels == 3 ? "images_chain3_" : "images_chain20_") +
                            lpszBackEnd).c_str());
    pImage->Release();
    pContext->Cleanup();
    pContext->Release();
  }
}

}  // namespace
