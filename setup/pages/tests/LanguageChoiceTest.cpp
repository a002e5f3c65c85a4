/*
 * Checks saving, reading back and applying Setup's language against the real registry, so the
 * process needs the right to write under HKLM. The fixture removes the launcher's keys from both
 * hives around each test, which makes the saved value, or its absence, the test's own.
 */
#include <gtest/gtest.h>

#include "Kestro/product/Language.h"
#include "Kestro/product/OemProduct.h"
#include "setup/pages/LanguageChoice.h"
#include "tests/testkit/testkit.h"
#include "toolkit/common/core/KTPApplication.h"

#include <algorithm>

namespace Kestro {
namespace {

const std::wstring kLauncherUi = L"Software\\TAVRO\\TAVRO_Launcher\\UI";

class LanguageChoice : public ::testing::Test {
 protected:
  // A language left by an installed client or an earlier test would otherwise win over the
  // product's default.
  void SetUp() override {
    KTPInitializeApplication(0);  // the right-to-left switch lives in the toolkit
    currentProduct.set(52, OemProduct::kDesktopClient);
    testkit::deleteRegTree(HKEY_LOCAL_MACHINE, L"Software\\TAVRO\\TAVRO_Launcher");
    testkit::deleteRegTree(HKEY_CURRENT_USER, L"Software\\TAVRO\\TAVRO_Launcher");
  }
  // The same cleanup again, so the last test leaves no saved language behind.
  void TearDown() override { SetUp(); }
};

TEST_F(LanguageChoice, SavedLanguageIsWrittenToBothHivesAndReadBack) {
  const int russian = 15;
  ASSERT_TRUE(saveLanguage(russian));
  EXPECT_EQ(testkit::readRegDword(HKEY_LOCAL_MACHINE, kLauncherUi, L"LANGUAGE", testkit::RegistryView::Wow32), 15u);
  EXPECT_EQ(testkit::readRegDword(HKEY_CURRENT_USER, kLauncherUi, L"LANGUAGE", testkit::RegistryView::Wow32), 15u);
  std::vector<int> offered;
  OemProduct::offeredLanguages(52, offered);
  const bool russianOffered = std::find(offered.begin(), offered.end(), russian) != offered.end();
  // The test holds whichever languages product 52 offers: 15 comes back if it is on offer, else
  // the default.
  EXPECT_EQ(savedOrDefaultLanguage(52), russianOffered ? russian : OemProduct::languageGroup(52));
}

TEST_F(LanguageChoice, WithoutSavedLanguageTheProductDefaultIsUsed) {
  EXPECT_EQ(savedOrDefaultLanguage(52), OemProduct::languageGroup(52));
}

TEST_F(LanguageChoice, ASavedLanguageTheProductDoesNotOfferIsIgnored) {
  std::vector<int> offered;
  OemProduct::offeredLanguages(52, offered);
  int notOffered = -1;
  // Stops at the first index from 0 to 27 that is not on offer: if 0 and 1 are offered and 2 is
  // not, it is 2.
  for (int language = 0; language < 28 && notOffered < 0; ++language)
    if (std::find(offered.begin(), offered.end(), language) == offered.end()) notOffered = language;
  if (notOffered < 0) GTEST_SKIP() << "product 52 offers every language";
  const DWORD value = static_cast<DWORD>(notOffered);
  // Written directly, so that the test does not depend on saveLanguage.
  ASSERT_TRUE(testkit::writeRawRegValue(HKEY_CURRENT_USER, kLauncherUi, L"LANGUAGE", REG_DWORD, &value, sizeof value));
  EXPECT_EQ(savedOrDefaultLanguage(52), OemProduct::languageGroup(52));
}

TEST_F(LanguageChoice, ApplyingSwitchesRightToLeftOnlyAsAsked) {
  // The order matters: Arabic switches right-to-left on first, so that the two English calls can
  // show the difference switchOff makes.
  applyLanguage(kLanguageArabic, false);
  EXPECT_TRUE(RightToLeft::instance().isOn());
  applyLanguage(kLanguageEnglish, false);
  EXPECT_TRUE(RightToLeft::instance().isOn());  // only OK of the selector switches it off
  applyLanguage(kLanguageEnglish, true);
  EXPECT_FALSE(RightToLeft::instance().isOn());
  EXPECT_EQ(currentLanguage, kLanguageEnglish);
}

}  // namespace
}  // namespace Kestro
