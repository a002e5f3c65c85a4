// Screenshots of the alert box and of an empty wizard page in English,
// German, Japanese, Arabic and Thai, for a person to look at (bin\screenshots).
// The Thai test runs in a Wine prefix of its own whose dialog faces carry
// Thai (see run_thai_screenshots.sh); the others run in the build's prefix.
#include <gtest/gtest.h>

#include <string>

#include "Kestro/Q5Foundation/vq7_tstring.h"
#include "Kestro/product/Language.h"
#include "Kestro/product/OemProduct.h"
#include "Kestro/product/TextIds.h"
#include "setup/dialogs/AlertDlg.h"
#include "resources/resource.h"
#include "setup/dialogs/BaseInstallDlg.h"
#include "setup/dialogs/tests/DialogTestSupport.h"
#include "tests/testkit/testkit.h"

namespace {

using dialogs_test::runWhileActing;
using Kestro::Q5String;
using Kestro::TextId;

// The page base as the welcome page uses it: a title on the banner.
class TitledPage : public BaseInstallDlg {
 public:
  TitledPage() : BaseInstallDlg(IDD_SETUP_PAGE) {}
  BOOL OnInitDialog() override {
    BaseInstallDlg::OnInitDialog();
    Kestro::vq7::tstring title;
    title.format(Kestro::currentText(TextId::WizardWelcome), productName.c_str());
    helper.set_item_text(kTitleId, title);
    return FALSE;
  }
};

std::wstring shotPath(const std::wstring& name) { return testkit::screenshotDir() + L"\\" + name + L".png"; }

void captureAfterPaint(HWND window, const std::wstring& name, bool& captured) {
  ::Sleep(500);
  captured = testkit::captureWindowToPng(window, shotPath(name));
}

void shootLanguage(int language, const std::wstring& tag) {
  dialogs_test::ScopedLanguage scoped(language);
  Kestro::currentProduct.set(52, 7);
  const std::wstring caption = Kestro::OemProduct::displayName(52, 7, 0);

  bool alertShot = false;
  const int alertResult = runWhileActing(
      [&] {
        // A translated heading and a long paragraph that wraps at the limit width.
        return AlertDlg::Show(nullptr, {.caption = caption,
                                        .heading = Kestro::currentText(TextId::Error),
                                        .body = Kestro::currentText(TextId::CopyrightWarning),
                                        .icon = AlertDlg::kIconError,
                                        .button1 = Kestro::currentText(TextId::Yes),
                                        .button2 = Kestro::currentText(TextId::No)});
      },
      caption.c_str(),
      [&](HWND box) {
        if (box == nullptr) return;
        captureAfterPaint(box, L"alert_" + tag, alertShot);
        testkit::clickButton(box, AlertDlg::kButton2Id);
      });
  EXPECT_EQ(alertResult, 1);
  EXPECT_TRUE(alertShot);

  TitledPage page;
  bool pageShot = false;
  runWhileActing([&] { return static_cast<int>(page.DoModal()); }, caption.c_str(),
                 [&](HWND window) {
                   if (window == nullptr) return;
                   captureAfterPaint(window, L"page_" + tag, pageShot);
                   testkit::clickButton(window, IDCANCEL);
                 });
  EXPECT_EQ(page.pageResult, BaseInstallDlg::kPageCancel);
  EXPECT_TRUE(pageShot);
}

TEST(DialogScreenshots, English) { shootLanguage(Kestro::kLanguageEnglish, L"en"); }
TEST(DialogScreenshots, German) { shootLanguage(1, L"de"); }
TEST(DialogScreenshots, Japanese) { shootLanguage(Kestro::kLanguageJapanese, L"ja"); }
TEST(DialogScreenshots, Arabic) { shootLanguage(Kestro::kLanguageArabic, L"ar"); }
TEST(DialogScreenshots, Thai) { shootLanguage(Kestro::kLanguageThai, L"th"); }

}  // namespace
