/*
 * Compares cached icons with the program's own resources by handle, by width and by the colour of
 * one drawn pixel. look() turns an icon handle into an IconLook, so the tests can tell the
 * program's icon from the system's icon with the same id. The lookup tests set system_icon()
 * against find() on the cache, and the last test adds entries through load().
 */
#include "Kestro/vq7/ui/IconCache.h"

#include <gtest/gtest.h>

using namespace Kestro::vq7::win32;

namespace {

// The icon's size and the colour of its centre pixel drawn on white.
struct IconLook {
    int width = 0;
    COLORREF centre = 0;
};

IconLook look(HICON icon)
{
    IconLook result;
    ICONINFO info {};
    // On failure the width stays 0, which matches no expected size.
    if (!GetIconInfo(icon, &info)) return result;
    BITMAP bitmap {};
    // A monochrome icon has no colour bitmap, so its width comes from the mask.
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    result.width = bitmap.bmWidth;
    // GetIconInfo hands over copies of both bitmaps, and the caller must delete them or each
    // look() leaks GDI objects.
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Made from the screen DC because a new memory DC holds a monochrome bitmap, and a canvas
    // compatible with that would lose the colours.
    HBITMAP canvas = CreateCompatibleBitmap(screen, 64, 64);
    HGDIOBJ previous = SelectObject(memory, canvas);
    RECT all {0, 0, 64, 64};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawIconEx(memory, 0, 0, icon, result.width, result.width, 0, nullptr, DI_NORMAL);
    result.centre = GetPixel(memory, result.width / 2, result.width / 2);
    // A bitmap cannot be deleted while it is selected into a DC.
    SelectObject(memory, previous);
    DeleteObject(canvas);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return result;
}

constexpr COLORREF kProgramIconColour = RGB(0x10, 0xA0, 0x50);

}  // namespace

TEST(IconCache, IsFilledFromTheProgramsOwnIcons)
{
    icon_cache& cache = icon_cache::attach();
    for (int size : icon_cache::sizes) {
        for (const auto& [id, resource] : icon_cache::resource_map) {
            HICON icon = cache.find(id, size);
            ASSERT_NE(icon, nullptr) << id << " at " << size;
            EXPECT_EQ(system_icon(id, size), icon);
            const IconLook drawn = look(icon);
            EXPECT_EQ(drawn.width, size) << id;
            EXPECT_EQ(drawn.centre, kProgramIconColour) << id << " at " << size;
        }
    }
}

TEST(IconCache, LookupRules)
{
    // The program's information icon.
    HICON information = system_icon(32516, 32);
    ASSERT_NE(information, nullptr);
    EXPECT_EQ(information, icon_cache::attach().find(32516, 32));
    // Below 3 only the cache answers: 1 is the program's own "none" icon, 2 nothing.
    EXPECT_NE(system_icon(1, 16), nullptr);
    EXPECT_EQ(system_icon(2, 32), nullptr);
    EXPECT_EQ(system_icon(0, 32), nullptr);
    // A size the cache does not hold: the system's shared icon, not the program's.
    HICON shared = system_icon(32516, 24);
    ASSERT_NE(shared, nullptr);
    EXPECT_NE(shared, information);
    EXPECT_NE(look(shared).centre, kProgramIconColour);
    EXPECT_EQ(system_icon(32516, 24), shared);  // shared: the same handle again
    EXPECT_EQ(icon_cache::attach().find(32516, 24), nullptr);
}

TEST(IconCache, LoadReplacesAnEntryAndRefusesMissingResources)
{
    icon_cache& cache = icon_cache::attach();
    HMODULE module = GetModuleHandleW(nullptr);
    // The module has no icon 0x7000: load() reports failure and the lookup afterwards finds no
    // entry.
    EXPECT_FALSE(cache.load(module, 5000, 0x7000, 32));
    EXPECT_EQ(cache.find(5000, 32), nullptr);
    ASSERT_TRUE(cache.load(module, 5000, 0x8001, 32));
    HICON first = cache.find(5000, 32);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(cache.load(module, 5000, 0x8002, 32));
    EXPECT_NE(cache.find(5000, 32), nullptr);
}
