// The Visual Studio 2015 family of looks: one table of defaults for six ids.
#include "toolkit/tabs/buttons/KTPButtonThemeVisualStudio2015.h"

namespace {
// Built-in values of the keys, in the order of CKTPButtonThemeOffice2013::kColorKeys.
const CKTPButtonThemeOffice2013::ColorDefaults kVisualStudioDefaults = {
    RGB(238, 238, 242),  // Back
    RGB(201, 222, 245),  // BackHilite
    RGB(0, 122, 204),    // BackPushed
    RGB(238, 238, 242),  // BackDisabled
    RGB(204, 206, 219),  // Border
    RGB(0, 122, 204),    // BorderHilite
    RGB(0, 122, 204),    // BorderPushed
    RGB(204, 206, 219),  // BorderDisabled
    RGB(30, 30, 30),     // Text
    RGB(30, 30, 30),     // TextCheck
    RGB(30, 30, 30),     // TextHilite
    RGB(255, 255, 255),  // TextPushed
    RGB(162, 164, 165),  // TextDisabled
    RGB(113, 113, 113),  // Mark
    RGB(30, 30, 30),     // MarkHilite
    RGB(255, 255, 255),  // MarkPushed
    RGB(204, 206, 219),  // MarkDisabled
};
}  // namespace

IMPLEMENT_DYNAMIC(CKTPButtonThemeVisualStudio2015, CKTPButtonThemeOffice2013)
CKTPButtonThemeVisualStudio2015::CKTPButtonThemeVisualStudio2015()
    : CKTPButtonThemeOffice2013(16, kVisualStudioDefaults) {}

IMPLEMENT_DYNAMIC(CKTPButtonThemeNativeWindows10, CKTPButtonThemeOffice2013)
CKTPButtonThemeNativeWindows10::CKTPButtonThemeNativeWindows10()
    : CKTPButtonThemeOffice2013(17, kVisualStudioDefaults) {}

IMPLEMENT_DYNAMIC(CKTPButtonThemeVisualStudio2017, CKTPButtonThemeOffice2013)
CKTPButtonThemeVisualStudio2017::CKTPButtonThemeVisualStudio2017()
    : CKTPButtonThemeOffice2013(18, kVisualStudioDefaults) {}

IMPLEMENT_DYNAMIC(CKTPButtonThemeVisualStudio2019, CKTPButtonThemeOffice2013)
CKTPButtonThemeVisualStudio2019::CKTPButtonThemeVisualStudio2019()
    : CKTPButtonThemeOffice2013(19, kVisualStudioDefaults) {}

IMPLEMENT_DYNAMIC(CKTPButtonThemeVisualStudio2022, CKTPButtonThemeOffice2013)
CKTPButtonThemeVisualStudio2022::CKTPButtonThemeVisualStudio2022()
    : CKTPButtonThemeOffice2013(20, kVisualStudioDefaults) {}

IMPLEMENT_DYNAMIC(CKTPButtonThemeNativeWindows11, CKTPButtonThemeOffice2013)
CKTPButtonThemeNativeWindows11::CKTPButtonThemeNativeWindows11()
    : CKTPButtonThemeOffice2013(21, kVisualStudioDefaults) {}
