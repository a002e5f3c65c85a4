// The skins the programs carry load through the skin manager from the
// programs' own executables, as Setup and Uninstall load them at start-up:
// every skin of both programs, the default one named by "THEMES_INI", and
// each skin's system colours and sizes reach the metrics.

#include <gtest/gtest.h>

#include <string>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/tests/SkinTestFiles.h"

using skintest::OwnPath;
using skintest::TestSkinManager;

namespace {

std::wstring BesideTest(const wchar_t* name) {
  std::wstring path = OwnPath();
  return path.substr(0, path.find_last_of(L'\\') + 1) + name;
}

class ProgramSkins : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(ProgramSkins, EverySkinLoadsWithItsColoursAndSizes) {
  const std::wstring program = BesideTest(GetParam());
  ASSERT_NE(GetFileAttributesW(program.c_str()), INVALID_FILE_ATTRIBUTES) << "built beside the test";
  for (const wchar_t* ini : {L"RudovaKESTRO.ini", L"RudovaMORAV.ini", L"RudovaGLENTRACK.ini", L"RudovaTYPE1.ini"}) {
    SCOPED_TRACE(testing::Message() << "skin " << CString(ini).GetString());
    TestSkinManager manager;
    ASSERT_TRUE(manager.LoadSkin(program.c_str(), ini));
    CKTPSkinManagerMetrics* pMetrics = manager.GetMetrics();
    ASSERT_NE(pMetrics, nullptr);
    // Every system colour comes from the skin.
    for (int i = 0; i <= 30; ++i) EXPECT_NE(pMetrics->GetColor(i), static_cast<COLORREF>(-1)) << "colour " << i;
    const int nScrollWidth = manager.GetSkinClass(nullptr, L"SYSMETRICS")->GetThemeInt(0, 0, 1202, 0);
    EXPECT_EQ(nScrollWidth, 17) << "the scroll-bar width the programs set";
    EXPECT_EQ(pMetrics->m_cxVScroll, KTPDpiHelper()->ScaleX(nScrollWidth));
    EXPECT_NE(manager.GetSkinClass(nullptr, L"WINDOW"), nullptr);
    EXPECT_NE(manager.GetSkinClass(nullptr, L"BUTTON"), nullptr);
    EXPECT_FALSE(manager.LoadSkin(nullptr, nullptr));
  }
}

TEST_P(ProgramSkins, TheDefaultSkinIsTheFirstOfTheList) {
  TestSkinManager manager;
  EXPECT_TRUE(manager.LoadSkin(BesideTest(GetParam()).c_str(), L""));
  EXPECT_FALSE(manager.LoadSkin(nullptr, nullptr));
}

TEST_P(ProgramSkins, SkinsDifferInTheirCaptions) {
  const std::wstring program = BesideTest(GetParam());
  TestSkinManager manager;
  ASSERT_TRUE(manager.LoadSkin(program.c_str(), L"RudovaKESTRO.ini"));
  const COLORREF kestro = manager.GetMetrics()->GetColor(COLOR_ACTIVECAPTION);
  ASSERT_TRUE(manager.LoadSkin(program.c_str(), L"RudovaMORAV.ini"));
  EXPECT_NE(manager.GetMetrics()->GetColor(COLOR_ACTIVECAPTION), kestro);
  EXPECT_EQ(kestro, RGB(47, 111, 184)) << "the Varlo blue";
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, ProgramSkins, ::testing::Values(L"Setup.exe", L"Uninstall.exe"));

}  // namespace
