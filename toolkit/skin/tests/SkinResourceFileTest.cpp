#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/skin/images/KTPSkinImage.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/tests/SkinTestFiles.h"

using skintest::OwnPath;
using skintest::TempFolder;
using skintest::TestSkinManager;

namespace {

std::vector<std::wstring> ReadAll(CKTPSkinManagerResourceFile& file) {
  std::vector<std::wstring> lines;
  CString line;
  while (file.ReadString(line)) lines.emplace_back(line.GetString());
  EXPECT_FALSE(file.ReadString(line)) << "the end stays the end";
  return lines;
}

// A skin source that records which pictures it is asked to load.
class RecordingResourceFile : public CKTPSkinManagerResourceFile {
 public:
  using CKTPSkinManagerResourceFile::CKTPSkinManagerResourceFile;
  std::vector<std::wstring> m_files;
  std::vector<std::wstring> m_resources;

 protected:
  CKTPSkinImage* LoadImageFromFile(const CString& strPath) override {
    m_files.emplace_back(strPath.GetString());
    return nullptr;
  }
  CKTPSkinImage* LoadImageFromResource(HMODULE /*hModule*/, const CString& strName) override {
    m_resources.emplace_back(strName.GetString());
    return nullptr;
  }
};

}  // namespace

TEST(KTPSkinResourceFile, ReadsTextFromTheModuleResources) {
  TestSkinManager manager;
  struct Case {
    const wchar_t* ini;
    const wchar_t* resourceIni;  // the INI name afterwards
    std::vector<std::wstring> lines;
  };
  const Case cases[] = {
      // The byte-order mark is skipped; "." becomes "_" in the resource name.
      {L"KtpNoBom.ini", L"KtpNoBom.ini", {L"[Globals]", L"TextColor = 7 8 9"}},
      // Without an INI name the first skin of THEMES_INI is read.
      {L"", L"KtpTestSkin_ini", {L"; the test skin", L"[Documentation]", L"Author = Kestro tests"}},
      // A line ends at CR or CR LF; a last line without its end is not read.
      {L"KtpNoEol.ini", L"KtpNoEol.ini", {L"[Globals]", L"BorderSize = 3"}},
      // A NUL ends the text.
      {L"KTPNUL.INI", L"KTPNUL.INI", {L"[Globals]", L"BorderSize = 5"}},
      // An odd last byte is not part of the text.
      {L"KtpOdd.ini", L"KtpOdd.ini", {L"[Globals]", L"BorderSize = 4"}},
      // Lone line feeds end nothing: the whole text is one unended line.
      {L"KtpLf.ini", L"KtpLf.ini", {}},
  };
  for (const Case& c : cases) {
    CKTPSkinManagerResourceFile file(&manager);
    ASSERT_TRUE(file.Open(OwnPath().c_str(), c.ini)) << c.ini;
    EXPECT_NE(file.GetModuleHandle(), nullptr);
    EXPECT_FALSE(file.IsFromDisk());
    EXPECT_STREQ(file.GetIniFileName(), c.resourceIni);
    std::vector<std::wstring> lines = ReadAll(file);
    if (lines.size() > c.lines.size()) lines.resize(c.lines.size());
    EXPECT_EQ(lines, c.lines) << c.ini;
  }
}

TEST(KTPSkinResourceFile, OpenFailsCleanlyWithoutASource) {
  TestSkinManager manager;
  TempFolder folder;
  struct Case {
    std::wstring path;
    const wchar_t* ini;
  };
  const Case cases[] = {
      {L"", nullptr},
      {L"", L"KtpTestSkin.ini"},
      {OwnPath(), L"NoSuchSkin.ini"},
      {folder.File(L"skin"), L"missing.ini"},  // a folder is no module
      {folder.File(L"nothing-here.dll"), L"KtpTestSkin.ini"},
  };
  for (const Case& c : cases) {
    CKTPSkinManagerResourceFile file(&manager);
    EXPECT_FALSE(file.Open(c.path.empty() ? nullptr : c.path.c_str(), c.ini)) << c.path;
    CString line;
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_EQ(file.LoadImage(L"A.PNG"), nullptr);
    file.Close();
    EXPECT_EQ(file.GetModuleHandle(), nullptr);
  }
}

TEST(KTPSkinResourceFile, ReadsAFolderOnDiskAndItsPicturesFromIt) {
  TestSkinManager manager;
  TempFolder folder;
  folder.WriteIni(L"skin\\disk.ini", L"[Globals]\nBorderSize = 2\nlast line");
  RecordingResourceFile file(&manager);
  ASSERT_TRUE(file.Open(folder.File(L"skin").c_str(), L"disk.ini"));
  EXPECT_TRUE(file.IsFromDisk());
  EXPECT_EQ(file.GetModuleHandle(), nullptr);
  EXPECT_EQ(ReadAll(file), (std::vector<std::wstring>{L"[Globals]", L"BorderSize = 2", L"last line"}));

  const std::string png("\x89PNG\r\n\x1A\n", 8);
  folder.WriteBytes(L"skin\\A.PNG", png);
  folder.WriteBytes(L"skin\\IMG\\B.BMP", "BM");
  folder.WriteBytes(L"skin\\C.GIF", "GIF89a");
  folder.WriteBytes(L"skin\\GIF.PNG", "GIF89a");  // a PNG by name only
  folder.WriteBytes(L"skin\\SHORT.PNG", "\x89PNG");
  folder.WriteBytes(L"OUTSIDE.PNG", png);
  folder.WriteBytes(L"skin\\A.PNG.LNK", "lnk");
  const std::wstring skin = folder.File(L"skin");
  struct Case {
    std::wstring name;
    std::wstring loaded;  // the path handed to the picture loader; empty: refused
  };
  const Case cases[] = {
      {L"A.PNG", skin + L"\\A.PNG"},
      {L"IMG\\B.BMP", skin + L"\\IMG\\B.BMP"},
      {L"IMG/B.BMP", skin + L"\\IMG\\B.BMP"},
      {L"MISSING.PNG", L""},
      {L"C.GIF", L""},  // only PNG and BMP pictures
      {L"GIF.PNG", L""},
      {L"SHORT.PNG", L""},
      {L"A.PNG.LNK", L""},
      {L"..\\OUTSIDE.PNG", L""},
      {L"IMG\\..\\..\\OUTSIDE.PNG", L""},
      {L"IMG\\...\\..\\OUTSIDE.PNG", L""},
      {L"IMG\\.\\B.BMP", L""},
      {L"\\OUTSIDE.PNG", L""},
      {L"/OUTSIDE.PNG", L""},
      {folder.File(L"OUTSIDE.PNG"), L""},
      {L"C:OUTSIDE.PNG", L""},
      {L"\\\\HOST\\SHARE\\X.PNG", L""},
      {L"//HOST/SHARE/X.PNG", L""},
      {L"HTTP://HOST/X.PNG", L""},
      {L"FILE:///C:/X.PNG", L""},
      {L"A.PNG:STREAM", L""},
      {L"IMG\\\x01.PNG", L""},
      {L"", L""},
  };
  for (const Case& c : cases) {
    file.m_files.clear();
    EXPECT_EQ(file.LoadImage(c.name.c_str()), nullptr);
    if (c.loaded.empty()) {
      EXPECT_TRUE(file.m_files.empty()) << c.name << " reached " << (file.m_files.empty() ? L"" : file.m_files[0]);
    } else {
      ASSERT_EQ(file.m_files.size(), 1u) << c.name;
      EXPECT_EQ(CompareStringOrdinal(file.m_files[0].c_str(), -1, c.loaded.c_str(), -1, TRUE), CSTR_EQUAL)
          << c.name << " -> " << file.m_files[0];
    }
  }
  EXPECT_TRUE(file.m_resources.empty());
}

TEST(KTPSkinResourceFile, PicturesOfAModuleSkinAreResourcesNamedAfterTheFile) {
  TestSkinManager manager;
  RecordingResourceFile file(&manager);
  ASSERT_TRUE(file.Open(OwnPath().c_str(), L"KtpTestSkin.ini"));
  EXPECT_EQ(file.LoadImage(L"KTPTESTSKIN\\CAPTION.PNG"), nullptr);
  EXPECT_EQ(file.LoadImage(L"..\\X.GIF"), nullptr);
  EXPECT_EQ(file.m_resources, (std::vector<std::wstring>{L"KTPTESTSKIN_CAPTION_PNG", L"___X_GIF"}));
  EXPECT_TRUE(file.m_files.empty());
  EXPECT_STREQ(CKTPSkinManagerResourceFile::GetResourceName(L"RudovaTYPE1.ini"), L"RudovaTYPE1_ini");

  // A picture that cannot be loaded is not cached: the next request asks again.
  CKTPSkinImages images;
  EXPECT_EQ(images.LoadFile(&file, L"KTPTESTSKIN\\MISSING.PNG"), nullptr);
  EXPECT_EQ(images.GetExtent(&file, L"KTPTESTSKIN\\MISSING.PNG"), CSize(0, 0));
  EXPECT_EQ(file.m_resources.size(), 4u);
}
