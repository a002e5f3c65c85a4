/*
 * Reads, stores and applies the interface language. The programKind of the current product decides
 * which registry root counts: the machine's for kMachineWideKind, the user's for other kinds.
 * applyLanguage works on the running process alone, so a language lasts beyond it only through
 * saveLanguage.
 */
#include "setup/pages/LanguageChoice.h"

#include <algorithm>
#include <vector>

#include "Kestro/product/Language.h"
#include "Kestro/product/OemProduct.h"
#include "Kestro/product/ProductFamily.h"
#include "Kestro/vq7/system/OsVersion.h"
#include "Kestro/vq7/registry/RegistryView.h"
#include "setup/registry/RegistryKey.h"
#include "toolkit/common/drawing/KTPAuxData.h"

namespace Kestro {

namespace {

// Reading and writing share this view, so a value saved here is found again whether the process is
// 32-bit or 64-bit.
constexpr REGSAM kLauncherView = vq7::registry_view_flag(vq7::RegistryView::Wow32);
constexpr uint32_t kMachineWideKind = 4;

bool offered(int32_t productId, int language) {
  std::vector<int> languages;
  OemProduct::offeredLanguages(productId, languages);
  return std::find(languages.begin(), languages.end(), language) != languages.end();
}

}  // namespace

int savedOrDefaultLanguage(int32_t productId) {
  int result = OemProduct::languageGroup(productId);
  const HKEY root = currentProduct.programKind == kMachineWideKind ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  plox::registry key(Family::kLauncherKey, root, kLauncherView);
  DWORD value = static_cast<DWORD>(-1);
  LONG error = ERROR_SUCCESS;
  const std::wstring subKey = std::wstring(key.path().c_str()) + Family::kLauncherUiName;
  if (!key.read_dword(root, subKey.c_str(), Family::kLanguageValue, value, error)) value = static_cast<DWORD>(-1);
  const int saved = static_cast<int>(value);
  // A saved language counts only if the product offers it; with 7 saved and no 7 in the list, the
  // default from languageGroup stays.
  if (saved != -1 && offered(productId, saved)) result = saved;
  return result;
}

bool saveLanguage(int languageIndex) {
  bool written = false;
  plox::registry machine(Family::kLauncherKey, HKEY_LOCAL_MACHINE, kLauncherView);
  if (machine.is_valid())
    written = machine.write_dword(Family::kLauncherUiName, Family::kLanguageValue, static_cast<DWORD>(languageIndex));
  if (currentProduct.programKind != kMachineWideKind) {
    plox::registry user(Family::kLauncherKey, HKEY_CURRENT_USER, kLauncherView);
    // Replaces the machine result: for these kinds only the user's key decides what is returned,
    // even if the machine write failed.
    written = user.is_valid() &&
              user.write_dword(Family::kLauncherUiName, Family::kLanguageValue, static_cast<DWORD>(languageIndex));
  }
  return written;
}

void applyLanguage(int languageIndex, bool switchOff) {
  LanguageTable::select(languageIndex);
  Language::applyToProcess();
  const bool rightToLeft = Language::isRightToLeft(languageIndex);
  // Going from a right-to-left language to a left-to-right one resets the direction only when
  // switchOff is true; without it the direction is left untouched.
  if (rightToLeft || switchOff) {
    RightToLeft::instance().set(rightToLeft);
    if (CKTPAuxData* aux = KTPAuxData()) aux->SetRightToLeft(rightToLeft ? TRUE : FALSE);
  }
}

}  // namespace Kestro
