// Small system helpers: a holder for a program resource, the logical-font
// height for a size at 96 dots per inch, and one-line wrappers for the cursor
// position and the multimedia timer resolution.
#pragma once

#include <windows.h>

namespace Kestro::vq7::win32 {

// A resource of a module (null: the program). Resources are never freed;
// release() only forgets them.
class resource {
public:
    resource() = default;
    explicit resource(HINSTANCE instance) : instance_(instance) { }

    void release();
    bool load(const wchar_t* name, const wchar_t* type);
    // The locked data, or null before a successful load; *size receives the
    // resource's size when given.
    const void* lock(DWORD* size);

private:
    HINSTANCE instance_ = nullptr;
    HRSRC handle_ = nullptr;
    HGLOBAL data_ = nullptr;
    const void* locked_ = nullptr;
};

// -round(value * 96 / divisor), single precision, halves away from zero: 9
// points (divisor 72) give -12, 10 points -13.
int logical_font_height(int value, int divisor);

bool set_cursor_pos(int x, int y);
bool time_begin_period(UINT milliseconds);
bool time_end_period(UINT milliseconds);

}  // namespace Kestro::vq7::win32
