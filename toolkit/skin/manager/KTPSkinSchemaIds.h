#pragma once
// Vocabulary ids the skin's code names directly instead of looking them up
// by name; the tables in KTPSkinSchemaTables.cpp give each its name in a
// skin's text.
#include <windows.h>

// "SYSMETRICS" in the class table: the skin's system sizes, fonts and flags.
constexpr int kKTPSkinClassSysMetrics = 3;
// The theme system colours, one per COLOR_ index from the first on.
constexpr int kKTPSkinFirstThemeSysColor = 1601;
constexpr int kKTPSkinLastThemeSysColor = 1631;
// "BORDERCOLOR" among the properties.
constexpr int kKTPSkinPropBorderColor = 3801;
// The colour a read answers with when the skin gives none (CLR_NONE).
constexpr COLORREF kKTPSkinNoColor = static_cast<COLORREF>(-1);
