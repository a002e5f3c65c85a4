/*
 * Wraps resource lookup, font scaling, cursor placement and timer resolution in small calls that
 * report failure by their result; a resource must be loaded before it is locked.
 */
#include "Kestro/vq7/system/SystemHelpers.h"

#include "Kestro/vq7/system/SystemLibrary.h"

#include <mmsystem.h>

#include <cmath>

namespace Kestro::vq7::win32 {

void resource::release()
{
    handle_ = nullptr;
    data_ = nullptr;
    locked_ = nullptr;
}

bool resource::load(const wchar_t* name, const wchar_t* type)
{
    // Forgetting the old resource first means a failed load leaves nothing behind, and lock() then
    // returns null.
    release();
    HRSRC found = FindResourceW(instance_, name, type);
    if (!found) return false;
    HGLOBAL loaded = LoadResource(instance_, found);
    if (!loaded) return false;
    handle_ = found;
    data_ = loaded;
    return true;
}

const void* resource::lock(DWORD* size)
{
    // On this path *size is left untouched, so callers must test the pointer first.
    if (!handle_ || !data_) return nullptr;
    locked_ = LockResource(data_);
    if (size) *size = SizeofResource(instance_, handle_);
    return locked_;
}

int logical_font_height(int value, int divisor)
{
    if (divisor == 0) return 0;
    const float scaled = static_cast<float>(value) * 96.0f / static_cast<float>(divisor);
    return -static_cast<int>(std::round(scaled));
}

bool set_cursor_pos(int x, int y)
{
    return SetCursorPos(x, y) != FALSE;
}

bool time_begin_period(UINT milliseconds)
{
    // Bound once, on the first call; if the function is missing, every call returns false.
    static const auto begin = system_library_function<decltype(&timeBeginPeriod)>(L"winmm.dll", "timeBeginPeriod");
    return begin && begin(milliseconds) == TIMERR_NOERROR;
}

bool time_end_period(UINT milliseconds)
{
    static const auto end = system_library_function<decltype(&timeEndPeriod)>(L"winmm.dll", "timeEndPeriod");
    // Windows expects each successful begin to be matched by an end with the same value.
    return end && end(milliseconds) == TIMERR_NOERROR;
}

}  // namespace Kestro::vq7::win32
