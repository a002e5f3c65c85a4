#pragma once
// Ids of the tab rows' strings (KTPTabManagerStrings.rc): the navigate
// buttons' tooltips. Kept apart from every other id range of the toolkit.

constexpr UINT kKTPTabStringScrollLeft = 9800;
constexpr UINT kKTPTabStringScrollRight = 9801;
constexpr UINT kKTPTabStringClose = 9802;
constexpr UINT kKTPTabStringScrollUp = 9803;
constexpr UINT kKTPTabStringScrollDown = 9804;
