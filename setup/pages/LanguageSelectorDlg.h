#pragma once
// LanguageSelectorDlg: the small dialog in which the user picks Setup's
// language from the product's offered languages (those that need a language
// group only when the system has it installed). It proposes the saved
// language, else on an English product the system's language when offered
// (not for Korean, Japanese or Chinese), and applies the proposal at once;
// OK applies the chosen one. Cancel keeps the proposal. UI thread.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "Kestro/vq7/ui/DialogFontLayout.h"
#include "Kestro/vq7/ui/DialogHelper.h"

namespace Kestro {

class LanguageSelectorDlg : public CDialog {
 public:
  static constexpr UINT IDD = 143;
  static constexpr int kListId = 1038;

  explicit LanguageSelectorDlg(CWnd* parent = nullptr);
  ~LanguageSelectorDlg() override;

  // The language group (LGRPID_*) a language needs, 0 when none.
  static int requiredLanguageGroup(int languageIndex);

  int selectedLanguage = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  void OnDestroy();

  DECLARE_MESSAGE_MAP()

 private:
  void fillList();

  vq7::win32::dialog_helper helper_;
  vq7::win32::dialog_font_layout layout_;
  std::vector<std::wstring> entries_;
};

}  // namespace Kestro
