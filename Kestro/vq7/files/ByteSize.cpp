#include "Kestro/vq7/files/ByteSize.h"

#include <cmath>

namespace Kestro::vq7 {

tstring format_byte_size(uint64_t size)
{
    tstring text;
    if (size <= 1023) {
        text.format(L"%lldB", static_cast<long long>(size));
        return text;
    }

    // Sixteen rows: three per unit K..P (bounds 10, 100 and 1000 times the
    // unit, 2, 1 and 0 decimals), then E for everything from 1000 PiB up.
    static const wchar_t letters[] = L"KMGTPE";
    int unit = 6;
    int decimals = 2;
    for (int u = 1; u <= 5 && unit == 6; ++u) {
        for (int k = 0; k < 3; ++k) {
            const double bound = std::pow(10.0, k + 1) * std::ldexp(1.0, 10 * u);
            if (static_cast<double>(size) < bound) {
                unit = u;
                decimals = 2 - k;
                break;
            }
        }
    }

    double x = 0;
    double divisor = 0;
    if (unit <= 3) {
        x = static_cast<double>(size) + 0.00001;
        divisor = std::ldexp(1.0, 10 * unit);
    } else {
        // Terabytes and above are worked in mebibytes, which keeps the value
        // exact in a double.
        x = static_cast<double>(size >> 20) + 0.001;
        divisor = std::ldexp(1.0, 10 * unit - 20);
    }
    const double scale = std::pow(10.0, decimals);
    const double shown = std::floor(x * scale / divisor) / scale;

    switch (decimals) {
    case 2:
        text.format(L"%.2f", shown);
        break;
    case 1:
        text.format(L"%.1f", shown);
        break;
    default:
        text.format(L"%d", static_cast<int>(shown));
        break;
    }
    text.append_format(L"%ciB", letters[unit - 1]);
    return text;
}

}  // namespace Kestro::vq7
