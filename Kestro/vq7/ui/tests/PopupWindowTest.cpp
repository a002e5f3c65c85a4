/*
 * Creates real popup windows and reads back their styles, position, class and owner. One CWnd is
 * used for two creations in a row to show that the second replaces the first window.
 */
#include "Kestro/vq7/ui/PopupWindow.h"

#include <gtest/gtest.h>

using Kestro::vq7::win32::create_popup_window;

TEST(PopupWindow, CreatesAPopupOnAUtilityClass)
{
    CWnd popup;
    const RECT rect {10, 20, 410, 70};
    ASSERT_TRUE(create_popup_window(L"vq7.test.popup", nullptr, &popup, nullptr, 0, WS_EX_TOOLWINDOW, rect, 0, true));
    ASSERT_NE(popup.m_hWnd, nullptr);
    // The permanent map holds the popup object itself, so the window is attached to it and not to
    // a temporary wrapper.
    EXPECT_EQ(CWnd::FromHandlePermanent(popup.m_hWnd), &popup);

    const DWORD style = popup.GetStyle();
    // The call passed 0 as the style: the popup bit comes from the function, and the two clipping
    // bits from the final true.
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_TRUE(style & WS_CLIPCHILDREN);
    EXPECT_TRUE(style & WS_CLIPSIBLINGS);
    EXPECT_FALSE(style & WS_VISIBLE);
    EXPECT_TRUE(popup.GetExStyle() & WS_EX_TOOLWINDOW);
    RECT window {};
    popup.GetWindowRect(&window);
    EXPECT_EQ(window.left, 10);
    EXPECT_EQ(window.top, 20);
    // The rectangle holds edges, not a size: 410 - 10 gives 400 wide and 70 - 20 gives 50 high.
    EXPECT_EQ(window.right - window.left, 400);
    EXPECT_EQ(window.bottom - window.top, 50);

    wchar_t className[256] = {};
    GetClassNameW(popup.m_hWnd, className, 256);
    WNDCLASSW info {};
    ASSERT_TRUE(GetClassInfoW(GetModuleHandleW(nullptr), className, &info));
    EXPECT_EQ(info.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS));

    // Creating again replaces the old window; without clipping the bits stay off.
    HWND first = popup.m_hWnd;
    CWnd owner;
    ASSERT_TRUE(create_popup_window(L"vq7.test.owner", L"Owner", &owner, nullptr, WS_CAPTION, 0, rect, 0, false));
    ASSERT_TRUE(create_popup_window(L"vq7.test.popup", L"Again", &popup, &owner, WS_VISIBLE, 0, rect, 0, false));
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(popup.GetStyle() & WS_CLIPCHILDREN);
    EXPECT_EQ(GetWindow(popup.m_hWnd, GW_OWNER), owner.m_hWnd);
    // The popup goes first, because destroying an owner also destroys the windows it owns.
    popup.DestroyWindow();
    owner.DestroyWindow();
}

TEST(PopupWindow, RefusesAMissingWindowObject)
{
    EXPECT_FALSE(
        create_popup_window(L"vq7.test.popup", nullptr, nullptr, nullptr, 0, 0, RECT {0, 0, 10, 10}, 0, false));
}
