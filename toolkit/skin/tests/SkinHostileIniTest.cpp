// Skin texts nobody should write: each one loads or is refused cleanly,
// without a crash, a hang or a value taken from the wrong place.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/testkit/testkit.h"
#include "toolkit/skin/images/KTPSkinImage.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/tests/SkinTestCanvas.h"
#include "toolkit/skin/tests/SkinTestFiles.h"
#include "toolkit/skin/tests/SkinVocabularyIds.h"

using skintest::OwnPath;
using skintest::TempFolder;
using skintest::TestSkinManager;
using namespace std::string_literals;

namespace {

std::string Utf16(const std::wstring& text, bool bBom = true) {
  std::wstring all = bBom ? L"\xFEFF" + text : text;
  return std::string(reinterpret_cast<const char*>(all.data()), all.size() * sizeof(wchar_t));
}

std::string ManySections() {
  std::wstring text;
  for (int i = 0; i < 10000; ++i) {
    switch (i % 4) {
      case 0:
        text += L"[Button.PushButton(Hot)]\r\nTextColor = " + std::to_wstring(i % 256) + L" 0 0\r\n";
        break;
      case 1:
        text += L"[NoSuchClass" + std::to_wstring(i) + L"]\r\nBorderSize = 1\r\n";
        break;
      case 2:
        text += L"[Button.NoSuchPart" + std::to_wstring(i) + L"(Hot)]\r\nBorderSize = 2\r\n";
        break;
      default:
        text += L"[Globals]\r\nBorderSize = " + std::to_wstring(i) + L"\r\n";
    }
  }
  return Utf16(text);
}

std::string Garbage(size_t cb) {
  std::string bytes(cb, '\0');
  unsigned int state = 12345;
  for (char& b : bytes) {
    state = state * 1103515245u + 12345u;
    b = static_cast<char>(state >> 16);
  }
  return bytes;
}

struct HostileCase {
  const char* what;
  std::string bytes;
  int nBorderSize;  // [Globals] BorderSize afterwards; -1 none
};

}  // namespace

TEST(KTPSkinHostileIni, EveryTextLoadsOrIsRefusedCleanly) {
  const std::wstring huge(64 * 1024, L'X');
  const std::wstring digits(100, L'9');
  const std::string nul("\0", 1);
  const std::vector<HostileCase> cases = {
      {"empty", "", -1},
      {"only a byte-order mark", Utf16(L""), -1},
      {"ANSI text without a byte-order mark", "[Globals]\r\nBorderSize = 3\r\n", 3},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF[Globals]\r\nBorderSize = 4\r\nText = \xC3\xA9\xE2\x82\xAC\r\n", 4},
      {"UTF-8 without a byte-order mark", "[Globals]\r\nText = \xC3\xA9\xE2\x82\xAC\r\nBorderSize = 5\r\n", 5},
      {"an odd byte count", Utf16(L"[Globals]\r\nBorderSize = 6\r\n") + "x", 6},
      {"NULs in UTF-16 lines", Utf16(L"[Glo\0bals]\r\nBorderSize = 7\r\n[Globals]\r\nBorder\0Size = 8\r\n"s), -1},
      {"NULs in ANSI lines", "[Globals]\r\nBorderSize = 9" + nul + "9\r\n" + nul + nul + "\r\n", 9},
      {"line feeds only", Utf16(L"[Globals]\nBorderSize = 10\n"), 10},
      {"a 64 KB value", Utf16(L"[Globals]\r\nBorderSize = 11\r\nText = " + huge + L"\r\nImageFile = " + huge + L"\r\n"),
       11},
      {"a 64 KB key", Utf16(L"[Globals]\r\n" + huge + L" = 1\r\nBorderSize = 12\r\n"), 12},
      {"a 64 KB section name", Utf16(L"[" + huge + L"]\r\nBorderSize = 1\r\n[Globals]\r\nBorderSize = 13\r\n"), 13},
      {"a 64 KB state name", Utf16(L"[Button.PushButton(" + huge + L")]\r\nBorderSize = 1\r\n"), -1},
      {"a 64 KB class list", Utf16(L"[" + huge + L";Globals]\r\nBorderSize = 1\r\n"), -1},
      {"a 64 KB comment", Utf16(L"[Globals] ;" + huge + L"\r\n;" + huge + L"\r\n"), -1},
      {"10,000 sections", ManySections(), 9999},
      {"numeric overflow",
       Utf16(L"[Globals]\r\nBorderSize = " + digits + L"\r\nTextColor = " + digits + L" -" + digits + L" 0x" + digits +
             L"\r\nSizingMargins = " + digits + L",-" + digits + L"," + digits + L"," + digits +
             L"\r\nTextShadowOffset = 0x" + digits + L",-0" + digits + L"\r\n[SysMetrics]\r\nCaptionFont = Tahoma, " +
             digits + L", Bold\r\nSmallCaptionFont = Tahoma, -" + digits + L"\r\nCaptionBarHeight = " + digits +
             L"\r\nScrollBarWidth = -" + digits + L"\r\n"),
       INT_MAX},
      {"over-long font faces",
       Utf16(L"[SysMetrics]\r\nCaptionFont = " + huge + L", 9, Bold\r\nMenuFont = " + huge +
             L"\r\nSmallCaptionFont = ,,,\r\nStatusFont = Tahoma, 9, " + huge +
             L"\r\n[Globals]\r\nBorderSize = 14\r\n"),
       14},
      {"degenerate lines",
       Utf16(L"[\r\n]\r\n[]\r\n[(\r\n[.]\r\n[.(\r\n[()]\r\n[ : ]\r\n=\r\n==\r\n;\r\n[Globals\r\nBorderSize = 1\r\n"
             L"[Globals]\r\n=\r\nBorderSize\r\nBorderSize =\r\n"),
       0},
      {"binary garbage", Garbage(64 * 1024), -1},
      {"UTF-16 garbage", Utf16(L"") + Garbage(64 * 1024), -1},
  };

  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    folder.WriteBytes(L"skin\\hostile.ini", c.bytes);
    TestSkinManager manager;
    ASSERT_TRUE(manager.LoadSkin(folder.File(L"skin").c_str(), L"hostile.ini")) << "any text reads";
    CKTPSkinManagerSchema* pSchema = manager.GetSchema();
    ASSERT_NE(pSchema, nullptr);
    ASSERT_NE(manager.GetMetrics(), nullptr);
    int nBorderSize = -1;
    pSchema->GetIntProperty(kGlobals, 0, 0, kBorderSize, nBorderSize);
    if (c.nBorderSize != -1 || nBorderSize != -1) EXPECT_EQ(nBorderSize, c.nBorderSize);

    // Whatever was read, the classes answer.
    CKTPSkinManagerClass* pButton = manager.GetSkinClass(nullptr, L"BUTTON");
    ASSERT_NE(pButton, nullptr);
    pButton->GetThemeColor(1, 2, kTextColor);
    pButton->GetThemeString(1, 2, kImageFile);
    EXPECT_EQ(manager.GetSkinClass(nullptr, std::wstring(64 * 1024, L';').c_str()), nullptr);
    EXPECT_FALSE(manager.LoadSkin(nullptr, nullptr));
  }
}

TEST(KTPSkinHostileIni, ManySectionsKeepOnlyKnownOnes) {
  TempFolder folder;
  folder.WriteBytes(L"skin\\many.ini", ManySections());
  TestSkinManager manager;
  ASSERT_TRUE(manager.LoadSkin(folder.File(L"skin").c_str(), L"many.ini"));
  // One colour of the button's hot state, one border size of [Globals]: the
  // 7,500 sections with unknown names gave nothing.
  EXPECT_EQ(manager.GetSchema()->GetPropertyCount(), 2);
  COLORREF clr = 0;
  EXPECT_EQ(manager.GetSchema()->GetColorProperty(kButton, 1, 2, kTextColor, clr), S_OK);
  EXPECT_EQ(clr, RGB(9996 % 256, 0, 0));
  EXPECT_LE(KTPSkinSchemaNameMaps()->GetNotFoundCount(), CKTPSkinSchemaNameMaps::kMaxNotFound);
}

TEST(KTPSkinHostileIni, ResourceTextsWithBrokenEncodingsLoad) {
  struct Case {
    const wchar_t* ini;
    int nBorderSize;
  };
  const Case cases[] = {
      {L"KtpOdd.ini", 4}, {L"KtpNul.ini", 5}, {L"KtpUtf8.ini", -1}, {L"KtpLf.ini", -1}, {L"KtpNoEol.ini", 3}};
  for (const Case& c : cases) {
    TestSkinManager manager;
    ASSERT_TRUE(manager.LoadSkin(OwnPath().c_str(), c.ini)) << c.ini;
    int nBorderSize = -1;
    manager.GetSchema()->GetIntProperty(kGlobals, 0, 0, kBorderSize, nBorderSize);
    EXPECT_EQ(nBorderSize, c.nBorderSize) << c.ini;
    COLORREF clr = 0;
    EXPECT_EQ(manager.GetSchema()->GetColorProperty(kGlobals, 0, 0, kTextColor, clr), E_FAIL)
        << c.ini << ": text after a NUL or without its line end is not read";
  }
}

TEST(KTPSkinHostileIni, PicturesComeFromTheSkinFolderOnly) {
  TempFolder folder;
  const pngfixture::Bytes png = skintest::MakePng(4, 2, [](uint32_t, uint32_t) {
    return skintest::Rgba{1, 2, 3, 255};
  });
  const std::string bytes(png.begin(), png.end());
  folder.WriteBytes(L"skin\\IMG\\A.PNG", bytes);
  folder.WriteBytes(L"OUTSIDE.PNG", bytes);
  folder.WriteIni(L"skin\\pictures.ini",
                  L"[Button.PushButton]\nImageFile = Img\\a.png\nImageFile1 = MISSING.PNG\n"
                  L"ImageFile2 = ..\\OUTSIDE.PNG\nImageFile3 = \\\\LOCALHOST\\C$\\OUTSIDE.PNG\n");
  TestSkinManager manager;
  ASSERT_TRUE(manager.LoadSkin(folder.File(L"skin").c_str(), L"pictures.ini"));
  CKTPSkinManagerClass* pButton = manager.GetSkinClass(nullptr, L"BUTTON");
  ASSERT_NE(pButton, nullptr);
  CKTPSkinManagerResourceFile* pFile = manager.GetResourceFile();
  struct Case {
    int iProp;
    CSize extent;
  };
  const Case cases[] = {{3001, CSize(4, 2)}, {3002, CSize(0, 0)}, {3003, CSize(0, 0)}, {3004, CSize(0, 0)}};
  for (const Case& c : cases) {
    const CString strName = pButton->GetThemeString(1, 0, c.iProp);
    EXPECT_EQ(pButton->GetImages()->GetExtent(pFile, strName), c.extent) << strName.GetString();
    EXPECT_EQ(pButton->GetImages()->LoadFile(pFile, strName) != nullptr, c.extent.cx != 0) << strName.GetString();
  }
}

namespace {

// A link planted for one test and removed as a link (never what it points
// to) before the scratch folder goes.
class PlantedLink {
 public:
  PlantedLink(const std::wstring& link, const std::wstring& target)
      : m_link(link), m_made(testkit::makeLink(link, target)) {}
  ~PlantedLink() {
    if (m_made) testkit::removeLink(m_link);
  }
  PlantedLink(const PlantedLink&) = delete;
  PlantedLink& operator=(const PlantedLink&) = delete;
  bool Made() const { return m_made; }

 private:
  std::wstring m_link;
  bool m_made;
};

// A skin source that counts the pictures that reach the decoder.
class CountingResourceFile : public CKTPSkinManagerResourceFile {
 public:
  using CKTPSkinManagerResourceFile::CKTPSkinManagerResourceFile;
  int m_nDecoded = 0;

 protected:
  CKTPSkinImage* LoadImageFromFile(const CString& strPath) override {
    ++m_nDecoded;
    return CKTPSkinManagerResourceFile::LoadImageFromFile(strPath);
  }
};

std::string PngOf(uint32_t width, uint32_t height) {
  const pngfixture::Bytes png = skintest::MakePng(width, height, [](uint32_t, uint32_t) {
    return skintest::Rgba{1, 2, 3, 255};
  });
  return std::string(png.begin(), png.end());
}

}  // namespace

// The name is checked as text, but a link inside the skin folder may lead
// anywhere: the file that opens is checked where the file system finds it.
TEST(KTPSkinHostileIni, LinksInTheSkinFolderDoNotLeadOutOfIt) {
  TempFolder folder;
  const std::string png = PngOf(4, 2);
  folder.WriteBytes(L"OUTSIDE.PNG", png);
  folder.WriteBytes(L"outside\\SECRET.PNG", png);
  folder.WriteBytes(L"skin\\INSIDE.PNG", png);
  folder.WriteIni(L"skin\\links.ini", L"[Button.PushButton]\nImageFile = INSIDE.PNG\n");
  PlantedLink fileOut(folder.File(L"skin\\FILELINK.PNG"), folder.File(L"OUTSIDE.PNG"));
  PlantedLink folderOut(folder.File(L"skin\\SUB"), folder.File(L"outside"));
  PlantedLink fileIn(folder.File(L"skin\\ALIAS.PNG"), folder.File(L"skin\\INSIDE.PNG"));
  ASSERT_TRUE(fileOut.Made() && folderOut.Made() && fileIn.Made()) << "links cannot be planted here";

  TestSkinManager manager;
  ASSERT_TRUE(manager.LoadSkin(folder.File(L"skin").c_str(), L"links.ini"));
  CKTPSkinManagerResourceFile* pFile = manager.GetResourceFile();
  CKTPSkinImages* pImages = manager.GetSkinClass(nullptr, L"BUTTON")->GetImages();
  const struct {
    LPCWSTR name;
    bool loads;
  } cases[] = {
      {L"INSIDE.PNG", true},
      {L"ALIAS.PNG", true},  // a link that stays inside is the file it names
      {L"FILELINK.PNG", false},
      {L"SUB\\SECRET.PNG", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pImages->LoadFile(pFile, c.name) != nullptr, c.loads) << c.name;
    std::unique_ptr<CKTPSkinImage> pDirect(pFile->LoadImage(c.name));
    EXPECT_EQ(pDirect != nullptr, c.loads) << c.name;
  }
}

// Every class of a skin draws a file it names from one decoded image, and
// what the skin's images hold in all is capped: a picture that would pass the
// cap is refused from its header, before it is decoded, and not tried again.
TEST(KTPSkinHostileIni, PicturesAreDecodedOncePerSkinWithinTheCap) {
  TempFolder folder;
  for (LPCWSTR name : {L"skin\\A.PNG", L"skin\\B.PNG", L"skin\\C.PNG"}) folder.WriteBytes(name, PngOf(8, 8));
  // A header claiming 20000 x 20000 pixels (1.6 GB) over a few bytes of data.
  const pngfixture::Bytes liar =
      pngfixture::Write({pngfixture::Ihdr(20000, 20000, 8, 6), pngfixture::Compressed("IDAT", pngfixture::Bytes(64, 0)),
                         pngfixture::Chunk{"IEND", {}}});
  folder.WriteBytes(L"skin\\HUGE.PNG", std::string(liar.begin(), liar.end()));
  folder.WriteIni(L"skin\\shared.ini",
                  L"[Button.PushButton]\nImageFile = A.PNG\n[Window.Caption]\nImageFile = A.PNG\n");

  TestSkinManager manager;
  ASSERT_TRUE(manager.LoadSkin(folder.File(L"skin").c_str(), L"shared.ini"));
  CKTPSkinManagerClass* pButton = manager.GetSkinClass(nullptr, L"BUTTON");
  CKTPSkinManagerClass* pWindow = manager.GetSkinClass(nullptr, L"WINDOW");
  ASSERT_TRUE(pButton && pWindow);
  EXPECT_EQ(pButton->GetImages(), pWindow->GetImages());
  CKTPSkinManagerResourceFile* pFile = manager.GetResourceFile();
  CKTPSkinImage* pFromButton = pButton->GetImages()->LoadFile(pFile, pButton->GetThemeString(1, 0, kImageFile));
  ASSERT_NE(pFromButton, nullptr);
  EXPECT_EQ(pWindow->GetImages()->LoadFile(pFile, pWindow->GetThemeString(1, 0, kImageFile)), pFromButton);
  EXPECT_EQ(pButton->GetImages()->GetPixelBytes(), 8u * 8 * 4);

  // A cap of two 8 x 8 pictures, with the skin's own source.
  CountingResourceFile source(&manager);
  ASSERT_TRUE(source.Open(folder.File(L"skin").c_str(), L"shared.ini"));
  CKTPSkinImages images(2 * 8 * 8 * 4);
  const struct {
    LPCWSTR name;
    bool loads;
    int decoded;  // pictures decoded so far
  } steps[] = {
      {L"A.PNG", true, 1},
      {L"B.PNG", true, 2},
      {L"A.PNG", true, 2},
      // The cap is reached: refused from its header, and not tried again.
      {L"C.PNG", false, 2},
      {L"C.PNG", false, 2},
      {L"HUGE.PNG", false, 2},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(images.LoadFile(&source, step.name) != nullptr, step.loads) << step.name;
    EXPECT_EQ(source.m_nDecoded, step.decoded) << step.name;
  }
  EXPECT_EQ(images.GetPixelBytes(), 2u * 8 * 8 * 4);
  // With the skin's full cap, the lying header is still refused undecoded.
  CKTPSkinImages full;
  EXPECT_EQ(full.LoadFile(&source, L"HUGE.PNG"), nullptr);
  EXPECT_EQ(source.m_nDecoded, 2);
}

// Image file names longer than a path may be are refused when the skin is
// read: every draw of a part would otherwise build, hash and look up its
// name, and a skin of 100,000-character names took half a minute to draw a
// frame. The property is gone, as if the skin had not named a file; a name
// a path can hold is kept.
TEST(KTPSkinHostileIni, ImageFileNamesLongerThanAPathAreRefusedOnLoad) {
  const std::wstring huge(20000, L'N');
  const std::wstring longest = std::wstring(MAX_PATH - 5, L'L') + L".PNG";
  const std::wstring tooLong = L"X" + longest;
  std::wstring ini = L"[Button.PushButton]\r\nImageFile = " + longest + L"\r\nImageFile1 = " + tooLong + L"\r\n";
  for (LPCWSTR section : {L"Button.Checkbox", L"Window.Caption", L"Window.FrameLeft", L"Window.FrameRight",
                          L"Window.FrameBottom", L"Window.CloseButton", L"ScrollBar.ArrowBtn"}) {
    ini += L"[" + std::wstring(section) + L"]\r\nImageSelectType = Size\r\nGlyphType = ImageGlyph\r\n";
    for (LPCWSTR key : {L"ImageFile", L"ImageFile1", L"ImageFile2", L"ImageFile3", L"ImageFile4", L"ImageFile5",
                        L"StockImageFile", L"GlyphImageFile"})
      ini += std::wstring(key) + L" = " + huge + L"\r\n";
    ini += L"BorderSize = 5\r\n";
  }
  TempFolder folder;
  folder.WriteBytes(L"skin\\names.ini", Utf16(ini));
  TestSkinManager manager;
  ASSERT_TRUE(manager.LoadSkin(folder.File(L"skin").c_str(), L"names.ini"));

  CKTPSkinManagerClass* pButton = manager.GetSkinClass(nullptr, L"BUTTON");
  CKTPSkinManagerClass* pWindow = manager.GetSkinClass(nullptr, L"WINDOW");
  CKTPSkinManagerClass* pScrollBar = manager.GetSkinClass(nullptr, L"SCROLLBAR");
  ASSERT_TRUE(pButton && pWindow && pScrollBar);
  CString strUpper(longest.c_str());
  strUpper.MakeUpper();
  EXPECT_EQ(pButton->GetThemeString(1, 0, kImageFile), strUpper) << "a name a path can hold is kept";
  EXPECT_TRUE(pButton->GetThemeString(1, 0, kImageFile + 1).IsEmpty()) << "one character more is refused";
  const struct {
    CKTPSkinManagerClass* pClass;
    int iPartId;
  } parts[] = {{pButton, 3}, {pWindow, 1}, {pWindow, 7}, {pWindow, 8}, {pWindow, 9}, {pWindow, 18}, {pScrollBar, 1}};
  skintest::Canvas canvas(64, 64);
  const RECT rc = {0, 0, 64, 64};
  for (const auto& part : parts) {
    SCOPED_TRACE(part.iPartId);
    for (int iPropId = kImageFile; iPropId <= kImageFile + 7; ++iPropId)
      EXPECT_TRUE(part.pClass->GetThemeString(part.iPartId, 0, iPropId).IsEmpty()) << iPropId;
    // The rest of the section is read as before.
    EXPECT_EQ(part.pClass->GetThemeInt(part.iPartId, 0, kBorderSize, 0), 5);
    EXPECT_FALSE(part.pClass->DrawThemeBackground(canvas.DC(), part.iPartId, 1, &rc));
  }
}
