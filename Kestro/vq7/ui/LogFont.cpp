/*
 * Builds LOGFONTW values through chained setters that each return the object. Sizes in points are
 * turned into pixel heights with either the fixed reference resolution or the screen's, which is
 * measured once and then kept for the process.
 */
#include "Kestro/vq7/ui/LogFont.h"

#include <cwchar>

namespace Kestro::vq7::win32 {

namespace {

screen_dpi measure_screen_dpi()
{
    screen_dpi dpi;
    if (HDC screen = GetDC(nullptr)) {
        dpi.measured = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    if (dpi.measured <= 0) dpi.measured = 96;
    return dpi;
}

}  // namespace

const screen_dpi& screen_dpi::get()
{
    static const screen_dpi dpi = measure_screen_dpi();
    return dpi;
}

logfont::logfont() : LOGFONTW {}
{
    lfHeight = -12;
    lfWeight = FW_NORMAL;
    lfCharSet = DEFAULT_CHARSET;
    lfQuality = CLEARTYPE_QUALITY;
}

logfont& logfont::set_face(const wchar_t* name)
{
    lfFaceName[0] = L'\0';
    if (name != nullptr) wcsncpy(lfFaceName, name, LF_FACESIZE - 1);
    // wcsncpy writes no terminator when the name fills all 31 characters it may copy.
    lfFaceName[LF_FACESIZE - 1] = L'\0';
    return *this;
}

logfont& logfont::set(const wchar_t* name, int size, int unit)
{
    set_face(name);
    return set_size(size, unit);
}

logfont& logfont::set_size(int size, int unit)
{
    if (unit == pixels) {
        // A negative height asks GDI for the character height, without internal leading.
        lfHeight = -size;
        return *this;
    }
    const screen_dpi& dpi = screen_dpi::get();
    const double resolution = unit == points_at_screen ? dpi.measured : dpi.reference;
    // Adding 0.5 before truncating rounds to the nearest pixel: 8 points at 96 give 10.67 and a
    // height of -11, 9 points give -12.
    lfHeight = -static_cast<int>(resolution * size / 72.0 + 0.5);
    return *this;
}

logfont& logfont::set_pitch_and_family(BYTE value)
{
    lfPitchAndFamily = value;
    return *this;
}

logfont& logfont::set_quality(BYTE value)
{
    lfQuality = value;
    return *this;
}

logfont& logfont::set_weight(LONG value)
{
    lfWeight = value;
    return *this;
}

}  // namespace Kestro::vq7::win32
