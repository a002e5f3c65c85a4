/*
 * Loads two registry keys into plain records, checking values before they reach a field. Both load
 * methods open their key through openForReading and pass its values to readDword or
 * readRegistryQ5String, which write their output only on success, so a field without a usable
 * value keeps its default or earlier content. The loaded flag tells whether the machine key
 * opened, not whether values were found. The language can come from the machine or the user key,
 * and TAVRO_Launcher::load chooses after reading the type.
 */
#include "Kestro/product/FamilyRecords.h"

#include "Kestro/product/OemProduct.h"
#include "Kestro/product/ProductFamily.h"
#include "Kestro/product/TextTable.h"
#include "Kestro/vq7/registry/RegistryView.h"
#include "Kestro/vq7/system/ScopedHandles.h"

#include <vector>

namespace Kestro {

namespace {

// Without the view flag a 64-bit process would open the 64-bit SOFTWARE branch and miss these
// keys.
constexpr REGSAM kReadAccess = KEY_READ | vq7::registry_view_flag(vq7::RegistryView::Wow32);

// Field widths of the family key's texts; anything longer is not ours.
constexpr size_t kMaxDateLength = 32;
constexpr size_t kMaxVersionLength = 64;
constexpr size_t kMaxPathLength = 32767;

bool openForReading(HKEY root, const wchar_t* path, vq7::win32::scoped_reg_key& key)
{
    return RegOpenKeyExW(root, path, 0, kReadAccess, key.receive()) == ERROR_SUCCESS;
}

// A REG_DWORD of exactly four bytes.
bool readDword(HKEY key, const wchar_t* valueName, int32_t& out)
{
    DWORD type = 0;
    DWORD value = 0;
    // Goes in as the buffer size and comes back as the data size: longer data makes the query
    // fail, and shorter data is caught by the size test below.
    DWORD size = sizeof(value);
    if (RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
        return false;
    if (type != REG_DWORD || size != sizeof(value)) return false;
    // Keeps the bit pattern, so 0xFFFFFFFF becomes -1, which isLanguageIndex then refuses.
    out = static_cast<int32_t>(value);
    return true;
}

bool isLanguageIndex(int32_t value)
{
    return value >= 0 && value < kLanguageCount;
}

void readLanguage(HKEY key, int32_t& language)
{
    int32_t value = 0;
    if (readDword(key, Family::kLanguageValue, value) && isLanguageIndex(value)) language = value;
}

void readUserLanguage(int32_t& language)
{
    vq7::win32::scoped_reg_key userKey;
    if (openForReading(HKEY_CURRENT_USER, Family::kLauncherUiKey, userKey)) readLanguage(userKey.get(), language);
}

bool isHexDigit(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

}  // namespace

bool readRegistryQ5String(HKEY key, const wchar_t* valueName, Q5String& out, size_t maxLength)
{
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    // The extra unit is the terminator: with maxLength 32, 66 bytes (33 units) pass and 68 bytes
    // are refused.
    if (size / sizeof(wchar_t) > maxLength + 1) return false;

    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
    DWORD readType = 0;
    // Rounded down to whole units, so a value of 7 bytes is offered only 6 and the second query
    // fails. The same happens when the value has grown since its size was asked.
    DWORD readSize = static_cast<DWORD>((size / sizeof(wchar_t)) * sizeof(wchar_t));
    if (RegQueryValueExW(key, valueName, nullptr, &readType, reinterpret_cast<BYTE*>(buffer.data()), &readSize)
        != ERROR_SUCCESS)
        return false;
    if (readType != REG_SZ && readType != REG_EXPAND_SZ) return false;
    // A value without data counts as an empty string. It must leave here, because units - 1 below
    // would wrap around for zero units.
    if (readSize == 0) {
        out = Q5String();
        return true;
    }
    if (readSize % sizeof(wchar_t) != 0) return false;
    const size_t units = readSize / sizeof(wchar_t);
    if (units > buffer.size() - 1 || buffer[units - 1] != L'\0') return false;
    out = Q5String(buffer.data(), units - 1);
    return true;
}

namespace AppReg {

AppRegBase::~AppRegBase() = default;

TAVRO::TAVRO(bool loadNow)
{
    // Inside a constructor this runs TAVRO's own load, even if a derived class overrides it.
    if (loadNow) load();
}

TAVRO::~TAVRO() = default;

bool TAVRO::load()
{
    vq7::win32::scoped_reg_key key;
    if (!openForReading(HKEY_LOCAL_MACHINE, Family::kKey, key)) {
        loaded = false;
        return false;
    }

    // The results are ignored because each value is optional; a second load therefore keeps old
    // contents where a value has since disappeared.
    readRegistryQ5String(key.get(), Family::kDateValue, date, kMaxDateLength);
    readRegistryQ5String(key.get(), Family::kPathValue, path, kMaxPathLength);
    readRegistryQ5String(key.get(), Family::kClientVersionValue, varloVersion, kMaxVersionLength);
    // Read into a temporary so that a string that is no GUID does not overwrite varloVersionCode.
    Q5String versionCode;
    if (readRegistryQ5String(key.get(), Family::kClientVersionCodeValue, versionCode, kMaxVersionLength)
        && isBracedGuid(versionCode))
        varloVersionCode = versionCode;

    int32_t types = 0;
    if (readDword(key.get(), Family::kProgramTypesValue, types)) programTypes = static_cast<uint32_t>(types);

    loaded = true;
    return true;
}

vq7::tstring TAVRO::buildNumber() const
{
    const std::wstring& text = varloVersion.str();
    const size_t open = text.find(L'(');
    if (text.empty() || open == std::wstring::npos) return vq7::tstring();
    // Takes the last closing parenthesis against the first opening one, so "1 (2) (3)" gives "2)
    // (3".
    const size_t close = text.rfind(L')');
    if (close == std::wstring::npos) return vq7::tstring();
    if (close < open) return vq7::tstring(text.substr(open + 1));
    return vq7::tstring(text.substr(open + 1, close - open - 1));
}

TAVRO_Launcher::TAVRO_Launcher(bool loadNow, bool machineLanguageWanted) : machineLanguage(machineLanguageWanted)
{
    if (loadNow) load();
}

TAVRO_Launcher::~TAVRO_Launcher() = default;

bool TAVRO_Launcher::load()
{
    vq7::win32::scoped_reg_key machineKey;
    if (!openForReading(HKEY_LOCAL_MACHINE, Family::kLauncherUiKey, machineKey)) {
        readUserLanguage(language);
        loaded = false;
        return false;
    }

    int32_t value = 0;
    if (readDword(machineKey.get(), Family::kOemValue, value) && OemProduct::isValidProductId(value)) oem = value;
    if (readDword(machineKey.get(), Family::kTypeValue, value)) type = value;
    if (readDword(machineKey.get(), Family::kCertValue, value)) cert = value;
    if (readDword(machineKey.get(), Family::kSiteValue, value)) site = value;

    // Needs type from above, so the order of reads matters. The key not chosen is no fallback: if
    // the chosen one has no valid language, the field stays as it was.
    if (machineLanguage || type == kMachineWideType)
        readLanguage(machineKey.get(), language);
    else
        readUserLanguage(language);

    loaded = true;
    return true;
}

bool isBracedGuid(const Q5String& text)
{
    static constexpr wchar_t kPattern[] = L"{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
    const std::wstring& value = text.str();
    // The array size counts the terminator, hence 39 - 1 = 38 characters. Equal lengths also keep
    // both indexings below in range.
    if (value.size() != sizeof(kPattern) / sizeof(wchar_t) - 1) return false;
    for (size_t i = 0; i < value.size(); ++i) {
        const bool ok = kPattern[i] == L'x' ? isHexDigit(value[i]) : value[i] == kPattern[i];
        if (!ok) return false;
    }
    return true;
}

}  // namespace AppReg
}  // namespace Kestro
