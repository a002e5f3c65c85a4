/*
 * Turns a product code into the form used in Installer registry key names. The code is trimmed,
 * cut into five groups of 8, 4, 4, 4 and 12 characters, rearranged group by group and joined
 * again. The result is assigned only after every check has passed.
 */
#include "Kestro/vq7/registry/ProductCode.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Kestro::vq7::win32 {

bool pack_product_code(tstring& out, tstring product_code)
{
    std::wstring code = product_code.str();
    const wchar_t* trimmed = L"{} ";
    size_t first = code.find_first_not_of(trimmed);
    if (first == std::wstring::npos) return false;
    size_t last = code.find_last_not_of(trimmed);
    code = code.substr(first, last - first + 1);

    static const size_t lengths[5] = {8, 4, 4, 4, 12};
    std::vector<std::wstring> groups;
    // A single dash anywhere selects the dashed form, which then needs exactly five groups of the
    // right lengths; "1234-5678" fails on the count.
    if (code.find(L'-') != std::wstring::npos) {
        size_t start = 0;
        for (;;) {
            size_t dash = code.find(L'-', start);
            groups.push_back(code.substr(start, dash == std::wstring::npos ? std::wstring::npos : dash - start));
            if (dash == std::wstring::npos) break;
            start = dash + 1;
        }
        if (groups.size() != 5) return false;
        for (size_t i = 0; i < 5; ++i)
            if (groups[i].size() != lengths[i]) return false;
    } else {
        // The lengths add up to 32, so the cuts below use the text exactly.
        if (code.size() != 32) return false;
        size_t start = 0;
        for (size_t length : lengths) {
            groups.push_back(code.substr(start, length));
            start += length;
        }
    }

    // "12345678" becomes "87654321" and "ABCD" becomes "DCBA", while in the last two groups "90AB"
    // becomes "09BA".
    for (size_t i = 0; i < 3; ++i) std::reverse(groups[i].begin(), groups[i].end());
    for (size_t i = 3; i < 5; ++i)
        for (size_t j = 0; j + 1 < groups[i].size(); j += 2) std::swap(groups[i][j], groups[i][j + 1]);

    std::wstring packed;
    for (const std::wstring& group : groups) packed += group;
    out = tstring(std::move(packed));
    return true;
}

}  // namespace Kestro::vq7::win32
