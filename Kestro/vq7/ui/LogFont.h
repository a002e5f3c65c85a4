// The LOGFONTW builder the dialogs use to turn (face, size) into a font, and
// the screen's vertical resolution it reads for sizes "at screen DPI".
// A logfont is a plain value; screen_dpi is measured once on first use
// (thread-safe) and only read afterwards.
#pragma once

#include <windows.h>

namespace Kestro::vq7::win32 {

// {measured: the screen's LOGPIXELSY, 96 without a screen device context;
// reference: 96}.
struct screen_dpi {
    static const screen_dpi& get();
    int measured = 96;
    int reference = 96;
};

class logfont : public LOGFONTW {
public:
    // How set_size reads its size.
    enum size_unit : int {
        points = 0,            // points at the reference 96 pixels per inch
        points_at_screen = 1,  // points at the screen's measured resolution
        pixels = 2,
    };

    // Height -12, weight 400, DEFAULT_CHARSET, CLEARTYPE_QUALITY, everything
    // else 0 and an empty face.
    logfont();

    // Copies at most 31 characters; null gives the empty face.
    logfont& set_face(const wchar_t* name);
    logfont& set(const wchar_t* name, int size, int unit);
    // pixels: height = -size; otherwise height = -(int)(dpi * size / 72 + 0.5).
    logfont& set_size(int size, int unit);
    logfont& set_pitch_and_family(BYTE value);
    logfont& set_quality(BYTE value);
    logfont& set_weight(LONG value);

    const LOGFONTW* get() const { return this; }
};

}  // namespace Kestro::vq7::win32
