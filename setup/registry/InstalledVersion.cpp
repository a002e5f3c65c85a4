/*
 * Reads the version text an installed component left in the registry, splits it into code, a.b.c,
 * build and suffix, and ranks it against the version record held by the reader. The comparison
 * first reads and parses the installed value, then parses this package's own texts, and finally
 * lets the first difference decide: code, build, suffix rank, a, b, c, date. Parsing is strict, so
 * a value that does not fit the expected form is reported as nothing installed instead of being
 * partly used.
 */
#include "setup/registry/InstalledVersion.h"

#include "Kestro/product/ProductFamily.h"
#include "Kestro/vq7/registry/Registry.h"
#include "Kestro/vq7/registry/RegistryView.h"
#include "Kestro/vq7/system/ScopedHandles.h"

#include <windows.h>
#include <shlwapi.h>

#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

namespace Kestro {

namespace {

constexpr size_t kMaxValueLength = 256;  // far beyond any well-formed value
constexpr size_t kMaxCodeLength = 5;
constexpr size_t kMaxVersionTextLength = 9;
// Counts everything between the parentheses, build digits included: "68052BETA" has 9 characters
// and fits.
constexpr size_t kMaxSuffixLength = 10;
constexpr size_t kMaxDateLength = 8;

// A terminated REG_SZ value of at most maxLength units.
bool readString(HKEY key, const wchar_t* name, std::wstring& out, size_t maxLength) {
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  // The size is in bytes and includes the terminator, hence the whole-unit check and the one extra
  // unit. Checking before the allocation keeps an oversized value from being loaded.
  if ((type != REG_SZ && type != REG_EXPAND_SZ) || size % sizeof(wchar_t) != 0 ||
      size / sizeof(wchar_t) > maxLength + 1)
    return false;
  if (size == 0) {
    out.clear();
    return true;
  }
  std::vector<wchar_t> buffer(size / sizeof(wchar_t), L'\0');
  DWORD readSize = size;
  // The value may change between the two queries, so type and size are checked again. The last
  // unit must be a terminator because the registry does not guarantee one, and the next step drops
  // it.
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &readSize) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ) || readSize != size || buffer.back() != L'\0')
    return false;
  out.assign(buffer.data(), buffer.size() - 1);
  return true;
}

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Only decimal digits, 1 to maxDigits of them.
bool parseNumber(const std::wstring& text, size_t maxDigits, int32_t& value) {
  if (text.empty() || text.size() > maxDigits) return false;
  int32_t result = 0;
  for (wchar_t c : text) {
    if (!isDigit(c)) return false;
    // Callers allow at most 4 digits, so this cannot overflow.
    result = result * 10 + (c - L'0');
  }
  value = result;
  return true;
}

// The decimal number at the start of the text (0 without digits); false when
// it does not fit 31 bits.
bool leadingNumber(const std::wstring& text, int32_t& value) {
  int64_t result = 0;
  for (wchar_t c : text) {
    if (!isDigit(c)) break;
    result = result * 10 + (c - L'0');
    // Checked after each digit, so the 64-bit result stays far from overflow however long the text
    // is. 2147483648 is the first number refused.
    if (result > INT32_MAX) return false;
  }
  value = static_cast<int32_t>(result);
  return true;
}

// Cuts the text to capacity - 1 units and terminates it. Units after the terminator are left as
// they are, so a field compared in full must be zeroed beforehand.
void copyField(wchar_t* field, size_t capacity, const std::wstring& text) {
  const size_t count = text.size() < capacity ? text.size() : capacity - 1;
  wmemcpy(field, text.data(), count);
  field[count] = L'\0';
}

bool sameIgnoringCase(const wchar_t* left, const wchar_t* right) {
  return CompareStringOrdinal(left, -1, right, -1, TRUE) == CSTR_EQUAL;
}

template <class T>
int32_t compareValues(T installed, T ours) {
  if (installed < ours) return kInstalledOlder;
  if (installed > ours) return kInstalledNewer;
  return kInstalledSame;
}

}  // namespace

InstalledVersionReader::InstalledVersionReader(const VersionInfo& version) : m_version(version) {}

const wchar_t* InstalledVersionReader::familyKeyFor(uint32_t programKind) {
  return programKind == 9 ? Family::kMobilePlayerKey : Family::kKey;
}

bool InstalledVersionReader::parseVersionTriple(const wchar_t* text, int32_t& a, int32_t& b, int32_t& c) {
  if (text == nullptr || *text == L'\0') return false;
  const std::wstring value = text;
  const size_t first = value.find(L'.');
  if (first == std::wstring::npos) return false;
  const size_t second = value.find(L'.', first + 1);
  if (second == std::wstring::npos || second + 1 >= value.size()) return false;
  int32_t major = 0;
  int32_t minor = 0;
  int32_t patch = 0;
  if (!parseNumber(value.substr(0, first), 4, major) ||
      !parseNumber(value.substr(first + 1, second - first - 1), 4, minor) ||
      !parseNumber(value.substr(second + 1), 3, patch))
    return false;
  a = major;
  b = minor;
  c = patch;
  return true;
}

int32_t InstalledVersionReader::suffixRank(const wchar_t* text) {
  if (text == nullptr || *text == L'\0') return -1;
  // Must come before the last character is looked at: "4100BETA" ends in a capital A, which would
  // otherwise give -1. The search is case-sensitive.
  if (wcsstr(text, L"BETA") != nullptr) return 0;
  const wchar_t last = text[wcslen(text) - 1];
  if (isDigit(last)) return 1;
  // 'a' is 97, so it gives 2, 'b' gives 3, and both rank above the 1 of a plain number.
  if (last >= L'a') return static_cast<int32_t>(last) - 95;
  return -1;
}

bool InstalledVersionReader::readInstalledVersion(const wchar_t* prefix, InstalledVersion& record) const {
  vq7::win32::scoped_reg_key key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, familyKeyFor(m_version.programKind), 0,
                    KEY_READ | vq7::registry_view_flag(vq7::RegistryView::Wow32), key.receive()) != ERROR_SUCCESS)
    return false;

  const std::wstring valueName = std::wstring(prefix != nullptr ? prefix : L"") + L"Version";
  std::wstring text;
  bool currentForm = readString(key.get(), valueName.c_str(), text, kMaxValueLength);
  // "VERSION" is tried only if the component's own value cannot be read as a string; one that is
  // readable but malformed fails below. The old value has no prefix, so it answers for any
  // component without its own.
  if (!currentForm && !readString(key.get(), L"VERSION", text, kMaxValueLength)) return false;

  // From here on a failure can leave the record partly filled, so its content counts only when
  // true is returned.
  record = InstalledVersion{};
  if (currentForm) {
    const size_t underscore = text.find(L'_');
    if (underscore == std::wstring::npos || underscore > kMaxCodeLength) return false;
    const size_t open = text.find(L'(', underscore + 1);
    if (open == std::wstring::npos || open - underscore - 1 > kMaxVersionTextLength) return false;
    const std::wstring versionText = text.substr(underscore + 1, open - underscore - 1);
    if (!parseVersionTriple(versionText.c_str(), record.a, record.b, record.c)) return false;
    // Nothing after "(", or no closing ")": the value was cut or damaged.
    if (open + 1 >= text.size() || text.back() != L')') return false;
    // For "QEN_6.8.0(68052a)" buildText is "68052a)" and suffixText "68052a". The rank needs the
    // text without ")", which as last character would give -1.
    const std::wstring buildText = text.substr(open + 1);
    const std::wstring suffixText = buildText.substr(0, buildText.size() - 1);
    if (suffixText.size() > kMaxSuffixLength || !leadingNumber(buildText, record.build)) return false;
    record.suffixRank = suffixRank(suffixText.c_str());
    copyField(record.code, 6, text.substr(0, underscore));
  } else if (!parseVersionTriple(text.c_str(), record.a, record.b, record.c)) {
    return false;
  }

  // The install date is optional; a damaged one counts as missing.
  std::wstring date;
  if (readString(key.get(), L"Date", date, kMaxDateLength)) copyField(record.date, 9, date);
  return true;
}

bool InstalledVersionReader::compareInstalledVersion(const wchar_t* prefix, int32_t& result) const {
  result = kNothingInstalled;
  InstalledVersion installed{};
  if (!readInstalledVersion(prefix, installed)) return true;

  wchar_t ourCode[4] = {};
  copyField(ourCode, 4, m_version.code.str());
  int ourBuild = 0;
  if (!vq7::win32::string_to_int_ex(m_version.build.data(), STIF_DEFAULT, ourBuild)) ourBuild = 0;
  const int32_t ourRank = suffixRank(m_version.build.data());
  int32_t a = 0;
  int32_t b = 0;
  int32_t c = 0;
  // Nothing installed has already returned true above, so an unparsable version of this package
  // shows only when there is something to compare with.
  if (!parseVersionTriple(m_version.version.data(), a, b, c)) return false;
  wchar_t ourDate[9] = {};
  copyField(ourDate, 9, m_version.date.str());

  if (installed.code[0] == L'\0') {
    result = kInstalledWithoutCode;
    return true;
  }
  if (!sameIgnoringCase(installed.code, ourCode)) {
    result = kOtherProduct;
    return true;
  }

  // The build comes first and outweighs a.b.c: an installed 7.0.0 with build 68000 is older than
  // 6.8.0 with build 68052.
  const int32_t installedParts[] = {installed.build, installed.suffixRank, installed.a, installed.b, installed.c};
  const int32_t ourParts[] = {ourBuild, ourRank, a, b, c};
  for (size_t i = 0; i < 5; ++i) {
    if (installedParts[i] != ourParts[i]) {
      result = compareValues(installedParts[i], ourParts[i]);
      return true;
    }
  }
  // Dates written as year, month, day sort correctly unit by unit: 20250901 is newer than 20250813
  // at the sixth digit. A missing date begins with the terminator and sorts before any digit.
  for (size_t i = 0; i < 9; ++i) {
    if (installed.date[i] != ourDate[i]) {
      result = compareValues(installed.date[i], ourDate[i]);
      return true;
    }
  }
  result = kInstalledSame;
  return true;
}

}  // namespace Kestro
