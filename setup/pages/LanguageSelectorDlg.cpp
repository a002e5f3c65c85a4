/*
 * Proposes a language, lists those that can be used and applies the user's choice. OnCreate
 * attaches the helper that OnInitDialog and fillList use to reach the controls. fillList settles
 * selectedLanguage, inserts each usable language with its index as item data, then selects and
 * applies the proposal. OnOK reads the index back from the item data, so the order of the list
 * carries no meaning.
 */
#include "setup/pages/LanguageSelectorDlg.h"

#include <algorithm>
#include <set>

#include "Kestro/product/FamilyRecords.h"
#include "Kestro/product/Language.h"
#include "Kestro/product/OemProduct.h"
#include "Kestro/product/TextIds.h"
#include "Kestro/vq7/process/StartupTrace.h"
#include "setup/pages/LanguageChoice.h"

namespace Kestro {

BEGIN_MESSAGE_MAP(LanguageSelectorDlg, CDialog)
  ON_WM_CREATE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr UINT kSmallIconId = 130;

BOOL CALLBACK collectInstalledGroup(LGRPID group, LPWSTR, LPWSTR, DWORD flags, LONG_PTR context) {
  // The context is the address of fillList's local set; the enumeration is over before that call
  // returns, so the set outlives it.
  if ((flags & LGRPID_INSTALLED) != 0) reinterpret_cast<std::set<int>*>(context)->insert(static_cast<int>(group));
  return TRUE;
}

std::wstring selectorCaption() {
  // The product name of "%s Language Selector" is left out on purpose.
  std::wstring caption = currentText(TextId::LanguageSelectorTitle);
  // Each search starts again from the front until no "%s" is left. "%s Language Selector" becomes
  // " Language Selector", and the trim below takes off the leading blank.
  for (size_t at = caption.find(L"%s"); at != std::wstring::npos; at = caption.find(L"%s")) caption.erase(at, 2);
  const size_t first = caption.find_first_not_of(L" \t\r\n");
  const size_t last = caption.find_last_not_of(L" \t\r\n");
  // For an empty or all-blank text, first is npos, and substr would throw on it.
  return first == std::wstring::npos ? std::wstring() : caption.substr(first, last - first + 1);
}

}  // namespace

LanguageSelectorDlg::LanguageSelectorDlg(CWnd* parent) : CDialog(IDD, parent) {}

LanguageSelectorDlg::~LanguageSelectorDlg() { entries_.clear(); }

int LanguageSelectorDlg::requiredLanguageGroup(int languageIndex) {
  switch (languageIndex) {
    case kLanguageKorean:
    case kLanguageKoreanVariant:
      return LGRPID_KOREAN;
    case kLanguageJapanese:
      return LGRPID_JAPANESE;
    case 7:
      return LGRPID_TRADITIONAL_CHINESE;
    case 8:
      return LGRPID_SIMPLIFIED_CHINESE;
    default:
      // fillList takes 0 as "needs no group" and lists the language without looking at the
      // installed ones.
      return 0;
  }
}

int LanguageSelectorDlg::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
  helper_.attach(m_hWnd, false);
  return CDialog::OnCreate(lpCreateStruct);
}

void LanguageSelectorDlg::OnDestroy() {
  helper_.detach();
  layout_.release();
  CDialog::OnDestroy();
}

BOOL LanguageSelectorDlg::OnInitDialog() {
  vq7::startup_mark("selector created");
  CDialog::OnInitDialog();
  layout_.apply(AfxGetResourceHandle(), m_hWnd, m_lpszTemplateName, 96.0);
  if (RightToLeft::instance().isOn()) {
    // ModifyStyleEx takes the styles to remove before those to add, so this strips
    // WS_EX_RTLREADING from the list.
    if (HWND list = helper_.item(kListId)) CWnd::ModifyStyleEx(list, WS_EX_RTLREADING, 0, 0);
  }
  // An icon loaded with LR_SHARED belongs to the system and must not be destroyed here.
  auto icon = static_cast<HICON>(
      ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kSmallIconId), IMAGE_ICON, 16, 16, LR_SHARED));
  if (icon != nullptr) SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));

  fillList();
  vq7::startup_mark("selector list");

  // The texts are read only after fillList, whose applyLanguage call selects the table they come
  // from.
  SetWindowText(selectorCaption().c_str());
  helper_.set_item_text_ptr(IDOK, currentText(TextId::Ok));
  helper_.combo_set_item_height(kListId, 16, 0);
  vq7::startup_mark("selector ready");
  return TRUE;
}

void LanguageSelectorDlg::fillList() {
  const int32_t productId = currentProduct.productId;
  selectedLanguage = OemProduct::languageGroup(productId);
  std::vector<int> offered;
  OemProduct::offeredLanguages(productId, offered);
  auto isOffered = [&](int language) { return std::find(offered.begin(), offered.end(), language) != offered.end(); };

  AppReg::TAVRO_Launcher launcher(false, false);
  launcher.language = -1;
  launcher.load();
  if (launcher.language != -1 && isOffered(launcher.language)) {
    selectedLanguage = launcher.language;
  } else if (selectedLanguage == kLanguageEnglish) {
    // Dropping the sublanguage makes regional variants equal: 0x0407 and 0x0C07 both give 0x07.
    const int system = Language::fromLangId(PRIMARYLANGID(::GetSystemDefaultLangID()) & 0x3FF);
    const bool eastAsian = system == 5 || system == 6 || system == 7 || system == 8 || system == 26;
    if (isOffered(system) && !eastAsian) selectedLanguage = system;
  }

  std::set<int> installedGroups;
  ::EnumSystemLanguageGroupsW(collectInstalledGroup, LGRPID_SUPPORTED, reinterpret_cast<LONG_PTR>(&installedGroups));

  // Counts inserted items only, so a skipped language leaves no gap and CB_SETITEMDATA meets the
  // item just inserted.
  int position = 0;
  for (int language : offered) {
    const int group = requiredLanguageGroup(language);
    if (group != 0 && installedGroups.count(group) == 0) continue;
    helper_.send_item_message(kListId, CB_INSERTSTRING, position,
                              reinterpret_cast<LPARAM>(Language::displayName(language)));
    helper_.send_item_message(kListId, CB_SETITEMDATA, position, language);
    ++position;
  }

  // The proposal can be missing from the list when its language group is not installed; English
  // then takes its place.
  if (!helper_.combo_select_by_data(kListId, selectedLanguage)) {
    selectedLanguage = kLanguageEnglish;
    helper_.combo_select_by_data(kListId, kLanguageEnglish);
  }
  applyLanguage(selectedLanguage, false);
}

void LanguageSelectorDlg::OnOK() {
  const LRESULT data = helper_.combo_selected_data(kListId);
  // With no selected item the dialog stays open and nothing changes.
  if (data == -1) return;
  selectedLanguage = static_cast<int>(data);
  applyLanguage(selectedLanguage, true);
  EndDialog(IDOK);
}

}  // namespace Kestro
