#include "Kestro/product/ProductEnvironment.h"

#include <cstdlib>
#include <cwchar>
#include <string>

namespace Kestro {

// Names of the variables through which the family's programs hand values to
// the programs they start. The names are opaque on purpose: they are not meant
// to be set by hand. This build sets only entries 10 and 11.
const wchar_t* const environmentVariableNames[kEnvironmentVariableCount] = {
    L"Q5Client.B7B25797CB47EF5F",  // 0
    L"Q5Client.C49B0B1B891F7172",  // 1
    L"Q5Client.47D5674BC6900762",  // 2
    L"Q5Client.44A344610BA77892",  // 3
    L"Q5Client.C0BF3406D1582419",  // 4
    L"Q5Client.AC57F02AFFD6CF2D",  // 5
    L"Q5Client.0FEF73C0229B26CB",  // 6
    L"Q5Client.007D116A970CEA23",  // 7
    L"Q5Client.2D1C93900451F298",  // 8
    L"Q5Client.C34D4B8CA0489D4D",  // 9
    L"Q5Client.E2617D652788A473",  // 10 product id
    L"Q5Client.3DEB7456519697EC",  // 11 program kind
    L"Q5Client.68428196572BE3EA",  // 12
    L"Q5Client.F8A0D163CA6D614A",  // 13
    L"Q5Client.A4D051B7829D5267",  // 14
    L"Q5Client.D6EF8D5C9D3BC38D",  // 15
    L"Q5Client.699C23FDB27430F7",  // 16
    L"Q5Client.99821DBE1978AA7C",  // 17
    L"Q5Client.BC765511750D7515",  // 18
    L"Q5Client.260AF0638D9D537A",  // 19
    L"Q5Client.CCDF5A7C32CDC3B5",  // 20
    L"Q5Client.9475322B4D042BB7",  // 21
    L"Q5Client.6173697E3FAD84EF",  // 22
    L"Q5Client.F32C9AA5DA57851A",  // 23
    L"Q5Client.410B3D81959D17B6",  // 24
    L"Q5Client.A7CA25684FB9B8B5",  // 25
    L"Q5Client.9297134B417CD974",  // 26
    L"Q5Client.D8F15A7C0FE592CB",  // 27
    L"Q5Client.CEEF2B84E6123AF6",  // 28
    L"Q5Client.85CFC2860504EC98",  // 29
    L"Q5Client.5E1DA1647801F286",  // 30
    L"Q5Client.C34588394EAC05AD",  // 31
    L"Q5Client.A0935190B7760B3C",  // 32
    L"Q5Client.18C24418749DC59D",  // 33
    L"Q5Client.2E5B55EDF0F7F651",  // 34
    L"Q5Client.5A37D54376A1B3D2",  // 35
    L"Q5Client.3E97BDB81A779E9A",  // 36
    L"Q5Client.32ACB9D64E5DFB89",  // 37
    L"Q5Client.ECFA4BC02A9E807E",  // 38
    L"Q5Client.D358DF924C35BD5A",  // 39
    L"Q5Client.8C4EC1533E1CF070",  // 40
    L"Q5Client.3FCEAB5DA0FC7F29",  // 41
    L"Q5Client.BD36CE5A171560AF",  // 42
    L"Q5Client.F82508C4EFE8DD84",  // 43
    L"Q5Client.BEEC1E59D4A559C0",  // 44
    L"Q5Client.BF9F6CC0E6479506",  // 45
    L"Q5Client.6939D3064B2BA171",  // 46
    L"Q5Client.0ECB924BAD912A44",  // 47
    L"Q5Client.01DB3223AB7AE3C0",  // 48
    L"Q5Client.3E8A50CB305C782B",  // 49
};

bool exportProductEnvironment(const OemProduct& product)
{
    const std::wstring id = std::to_wstring(product.productId);
    const std::wstring kind = std::to_wstring(product.programKind);
    const bool idSet = vq7::setenv(environmentVariableNames[kEnvironmentProductId], id.c_str(), true);
    const bool kindSet = vq7::setenv(environmentVariableNames[kEnvironmentProgramKind], kind.c_str(), true);
    return idSet && kindSet;
}

namespace vq7 {

bool setenv(const wchar_t* name, const wchar_t* value, bool overwrite)
{
    if (name == nullptr || *name == L'\0' || value == nullptr || *value == L'\0') return false;
    if (!overwrite) {
        size_t required = 0;
        // A variable that exists reports its size (terminator included); some
        // runtimes answer the size query with an error code but still fill
        // in the size.
        _wgetenv_s(&required, nullptr, 0, name);
        if (required != 0 || _wgetenv(name) != nullptr) return false;
    }
    return _wputenv_s(name, value) == 0;
}

}  // namespace vq7

}  // namespace Kestro
