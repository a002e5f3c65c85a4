#pragma once
// Readers of the two machine-wide registry keys in which the installed
// products of the family describe themselves (named in ProductFamily.h):
//   HKLM "SOFTWARE\TAVRO\"                     install folder, program types, version
//   HKLM "SOFTWARE\TAVRO\TAVRO_Launcher\UI\"   brand, type, certificate, site, UI language
//                                              (the language also under HKCU)
// Both are read in the 32-bit registry view, where the family's programs have
// always kept them. The records only read; a record is built, loaded once and
// discarded by one thread.
//
// Every value is input from outside: a value of the wrong type or size, a
// string that is not terminated or is longer than its field allows, a brand
// code that is no product id, a language index outside the 28 languages, or a
// version code that is not a braced GUID is treated as absent and leaves its
// field unchanged.

#include "Kestro/Q5Foundation/Q5Object.h"
#include "Kestro/Q5Foundation/Q5String.h"
#include "Kestro/Q5Foundation/vq7_tstring.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace Kestro {

// Reads one REG_SZ or REG_EXPAND_SZ (unexpanded) value of an open key. The
// data must be a whole number of UTF-16 units ending with a NUL and hold at
// most maxLength units before it. out changes only on success.
bool readRegistryQ5String(HKEY key, const wchar_t* valueName, Q5String& out, size_t maxLength = 32767);

namespace AppReg {

class AppRegBase : public Q5Object {
public:
    ~AppRegBase() override;
    // Reads the key into the record; true when the key could be opened.
    virtual bool load() = 0;
    virtual bool isLoaded() const { return loaded; }

protected:
    AppRegBase() = default;
    bool loaded = false;
};

class TAVRO : public AppRegBase {
public:
    explicit TAVRO(bool load);
    ~TAVRO() override;

    bool load() override;

    // The build in parentheses of varloVersion ("6.8.0 (68052)" -> "68052");
    // empty when there is none.
    vq7::tstring buildNumber() const;

    Q5String date;
    Q5String path;
    uint32_t programTypes = 0;
    Q5String varloVersion;
    Q5String varloVersionCode;  // the client's Windows Installer product code
};

class TAVRO_Launcher : public AppRegBase {
public:
    // The TYPE value that marks a machine-wide language.
    static constexpr int32_t kMachineWideType = 4;

    // machineLanguage: read LANGUAGE from the machine key even when TYPE is
    // not 4.
    TAVRO_Launcher(bool load, bool machineLanguage);
    ~TAVRO_Launcher() override;

    // True only when the machine key could be opened. Without it, the user
    // key may still supply the language.
    bool load() override;

    int32_t oem = -1;
    int32_t type = -1;
    int32_t language = 0;
    int32_t cert = 0;
    int32_t site = 0;
    bool machineLanguage;
};

// True for "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with hexadecimal digits.
bool isBracedGuid(const Q5String& text);

}  // namespace AppReg
}  // namespace Kestro
