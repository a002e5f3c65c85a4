#pragma once
// The parts, states and properties of the visual-style classes the
// visual-style look draws with, by their numbers in the style's schema, and
// the look's few fixed sizes (at 96 DPI).

namespace ktp_nativexp {

// "REBAR"
constexpr int kRpBackground = 0;
constexpr int kRpGripper = 1;
constexpr int kRpGripperVert = 2;
constexpr int kRpBand = 3;

// "TOOLBAR"
constexpr int kTpBackground = 0;
constexpr int kTpButton = 1;
constexpr int kTpSplitButton = 3;
constexpr int kTpSplitButtonDropDown = 4;
constexpr int kTpSeparator = 5;
constexpr int kTpSeparatorVert = 6;
constexpr int kTsNormal = 1;
constexpr int kTsHot = 2;
constexpr int kTsPressed = 3;
constexpr int kTsDisabled = 4;
constexpr int kTsChecked = 5;
constexpr int kTsHotChecked = 6;

// "WINDOW"
constexpr int kWpSmallCaption = 2;
constexpr int kWpSmallFrameLeft = 10;
constexpr int kWpSmallFrameRight = 11;
constexpr int kWpSmallFrameBottom = 12;
constexpr int kWpMdiMinButton = 16;
constexpr int kWpMdiCloseButton = 20;
constexpr int kWpMdiRestoreButton = 22;

// "COMBOBOX"
constexpr int kCpDropDownButton = 1;

// "SPIN"
constexpr int kSpnpUp = 1;
constexpr int kSpnpDown = 2;

// States shared by buttons of the window, combo-box and spin classes.
constexpr int kPushNormal = 1;
constexpr int kPushHot = 2;
constexpr int kPushPressed = 3;
constexpr int kPushDisabled = 4;

// "MENU"
constexpr int kMenuPopupBackground = 9;
constexpr int kMenuPopupBorders = 10;
constexpr int kMenuPopupGutter = 13;
constexpr int kMenuPopupItem = 14;
constexpr int kMenuPopupSeparator = 15;
constexpr int kMpiHot = 2;

// Properties and system booleans.
constexpr int kTmtBorderColor = 3801;
constexpr int kTmtTextColor = 3803;
constexpr int kTmtEdgeHighlightColor = 3805;
constexpr int kTmtEdgeShadowColor = 3806;
constexpr int kTmtFlatMenus = 1001;

// The drop-down part of a split button.
constexpr int kSplitDropDownWidth = 12;
// What the menu's gutter adds to the icon strip under a visual style.
constexpr int kGutterExtra = 3;
// The band of a floating bar's small frame.
constexpr int kSmallFrame = 3;

// Command ids of the MDI buttons on a menu bar.
constexpr int kMdiRestoreCommand = 9152;
constexpr int kMdiMinimizeCommand = 9153;

}  // namespace ktp_nativexp
