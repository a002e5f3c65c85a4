/*
 * Builds the one list of system functions to redirect, each with its replacement address and the
 * conditions under which it applies. The first call of KTPSkinApiHookTable runs the Table
 * constructor, which crosses the loader functions with the loader modules, appends thread creation
 * and then copies the skinning rows; later calls hand out the same array. Predicates and masks are
 * only stored while building, so the contents do not depend on the system or the skin.
 * KTPSkinOsPredicateHolds evaluates a stored predicate when asked.
 */
#include "toolkit/skin/redirect/KTPSkinApiHookTable.h"

#include <bit>

#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/skin/redirect/KTPSkinColorHooks.h"
#include "toolkit/skin/redirect/KTPSkinDrawingHooks.h"
#include "toolkit/skin/redirect/KTPSkinDwmHooks.h"
#include "toolkit/skin/redirect/KTPSkinLoaderHooks.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/menus/KTPSkinMenuBarHooks.h"
#include "toolkit/skin/menus/KTPSkinMenuHooks.h"
#include "toolkit/skin/redirect/KTPSkinMetricsHooks.h"
#include "toolkit/skin/frame/KTPSkinScrollBarHooks.h"
#include "toolkit/skin/redirect/KTPSkinThemeHooks.h"
#include "toolkit/skin/objects/KTPSkinWindowProcHooks.h"
#include "toolkit/skin/redirect/KTPSkinThreadHooks.h"

namespace {

// The position is one half of the hook id (id / 8), so the order must agree with ReplacementFor in
// KTPSkinLoaderHooks.cpp and with the KTPSkinHookId constants, which step by 8. A name moved here
// alone would pair a function with the replacement of another, whose signature may differ.
constexpr LPCSTR kLoaderFunctions[11] = {
    "LoadLibraryA",       "LoadLibraryW",       "LoadLibraryExA",
    "LoadLibraryExW",     "FreeLibrary",        "FreeLibraryAndExitThread",
    "GetProcAddress",     "GetModuleHandleA",   "GetModuleHandleW",
    "GetModuleHandleExA", "GetModuleHandleExW",
};

// One column of the loader grid. The predicate belongs to the module, so all eleven functions of a
// module share it.
struct LoaderModule {
  LPCSTR lpszModule;
  KTPSkinOsPredicate predicate;
};
// The position is the other half of the id (id % 8). Id 50 gives 50 / 8 = 6, GetProcAddress, and
// 50 % 8 = 2, API-MS-WIN-CORE-LIBRARYLOADER-L1-1-1.DLL, from Windows 8 on. The API-MS-WIN names
// are API sets that a module may import from instead of KERNEL32.DLL, so each needs rows of its
// own.
constexpr LoaderModule kLoaderModules[8] = {
    {"KERNEL32.DLL", ktpSkinOsAny},
    {"API-MS-WIN-CORE-LIBRARYLOADER-L1-1-0.DLL", ktpSkinOsWin7},
    {"API-MS-WIN-CORE-LIBRARYLOADER-L1-1-1.DLL", ktpSkinOsWin8},
    {"API-MS-WIN-CORE-LIBRARYLOADER-L1-2-0.DLL", ktpSkinOsWin81},
    {"API-MS-WIN-CORE-LIBRARYLOADER-PRIVATE-L1-1-0.DLL", ktpSkinOsWin81},
    {"API-MS-WIN-CORE-LIBRARYLOADER-L1-2-1.DLL", ktpSkinOsWin10},
    {"API-MS-WIN-CORE-LIBRARYLOADER-L1-2-2.DLL", ktpSkinOsWin10},
    {"API-MS-WIN-CORE-LIBRARYLOADER-L2-1-0.DLL", ktpSkinOsWin10},
};

constexpr DWORD kFrame = ktpSkinApplyFrame;
// Either option is enough: with ktpSkinApplyFrame alone, the GetSystemMetrics row still passes its
// mask test.
constexpr DWORD kMetricsOrFrame = ktpSkinApplyMetrics | ktpSkinApplyFrame;
constexpr DWORD kColors = ktpSkinApplyColors;
constexpr DWORD kMenus = ktpSkinApplyMenus;

// The cast keeps the bits and does not compile if a function pointer and void* differ in size. The
// signature is lost here, so only the row's function name tells how the address may be called.
template <class Fn>
void* Address(Fn pfn) {
  return std::bit_cast<void*>(pfn);
}

// The constructor must fill exactly kKTPSkinHookCount rows: 11 * 8 = 88 loader rows, 3 for threads
// and 44 for skinning make 135. The running index n is not compared with that size, so the
// constant has to change together with the rows. One row too many would be written past the array;
// one too few would leave a zeroed row that repeats id 0.
struct Table {
  KTP_SKINAPIHOOK_ROW rows[kKTPSkinHookCount];

  Table() {
    int n = 0;
    // With the function outside and the module inside, n and nId run together from 0 to 87, so
    // here a row's index is its id.
    for (int nFunction = 0; nFunction < 11; ++nFunction)
      for (int nModule = 0; nModule < 8; ++nModule) {
        const int nId = nFunction * 8 + nModule;
        rows[n++] = {
            nId, kLoaderModules[nModule].lpszModule, kLoaderFunctions[nFunction], KTPSkinLoaderReplacement(nId),
            0,   kLoaderModules[nModule].predicate};
      }
    // New threads start with their window-creation hook (installed only
    // while the manager's hookThreadCreation is on).
    rows[n++] = {88, "KERNEL32.DLL", "CreateThread", KTPSkinCreateThreadReplacement(88), 0, ktpSkinOsAny};
    // A module that imports CreateThread through an API set is not reached by the KERNEL32.DLL
    // row.
    rows[n++] = {89, "API-MS-WIN-CORE-PROCESSTHREADS-L1-1-1.DLL", "CreateThread", KTPSkinCreateThreadReplacement(89),
                 0, ktpSkinOsWin8};
    rows[n++] = {90, "API-MS-WIN-CORE-PROCESSTHREADS-L1-1-2.DLL", "CreateThread", KTPSkinCreateThreadReplacement(90),
                 0, ktpSkinOsWin81};

    // The window, colour, metrics, drawing, scroll-bar, menu and
    // visual-style replacements, in the order of their ids' table.
    const KTP_SKINAPIHOOK_ROW skinning[] = {
        {91, "USER32.DLL", "RegisterClassA", Address(&KTPSkinRegisterClassAHook), 0, ktpSkinOsAny},
        {92, "USER32.DLL", "RegisterClassW", Address(&KTPSkinRegisterClassWHook), 0, ktpSkinOsAny},
        {114, "USER32.DLL", "DefWindowProcA", Address(&KTPSkinDefWindowProcAHook), 0, ktpSkinOsAny},
        {115, "USER32.DLL", "DefWindowProcW", Address(&KTPSkinDefWindowProcWHook), 0, ktpSkinOsAny},
        {118, "USER32.DLL", "DefFrameProcA", Address(&KTPSkinDefFrameProcAHook), 0, ktpSkinOsAny},
        {119, "USER32.DLL", "DefFrameProcW", Address(&KTPSkinDefFrameProcWHook), 0, ktpSkinOsAny},
        {120, "USER32.DLL", "DefDlgProcA", Address(&KTPSkinDefDlgProcAHook), 0, ktpSkinOsAny},
        {121, "USER32.DLL", "DefDlgProcW", Address(&KTPSkinDefDlgProcWHook), 0, ktpSkinOsAny},
        {116, "USER32.DLL", "DefMDIChildProcA", Address(&KTPSkinDefMDIChildProcAHook), 0, ktpSkinOsAny},
        {117, "USER32.DLL", "DefMDIChildProcW", Address(&KTPSkinDefMDIChildProcWHook), 0, ktpSkinOsAny},
        {122, "USER32.DLL", "CallWindowProcA", Address(&KTPSkinCallWindowProcAHook), 0, ktpSkinOsAny},
        {123, "USER32.DLL", "CallWindowProcW", Address(&KTPSkinCallWindowProcWHook), 0, ktpSkinOsAny},
        {134, "DWMAPI.DLL", "DwmExtendFrameIntoClientArea", Address(&KTPSkinDwmExtendFrameIntoClientAreaHook), 0,
         ktpSkinOsWin7},
        {93, "USER32.DLL", "GetSysColor", Address(&KTPSkinGetSysColorHook), kColors, ktpSkinOsAny},
        {94, "USER32.DLL", "GetSysColorBrush", Address(&KTPSkinGetSysColorBrushHook), kColors, ktpSkinOsAny},
        {95, "USER32.DLL", "DrawEdge", Address(&KTPSkinDrawEdgeHook), kColors, ktpSkinOsAny},
        {124, "USER32.DLL", "FillRect", Address(&KTPSkinFillRectHook), kColors, ktpSkinOsAny},
        {125, "GDI32.DLL", "DeleteObject", Address(&KTPSkinDeleteObjectHook), kColors, ktpSkinOsAny},
        {101, "UXTHEME.DLL", "OpenThemeData", Address(&KTPSkinOpenThemeDataHook), kColors, ktpSkinOsAny},
        {102, "UXTHEME.DLL", "DrawThemeBackground", Address(&KTPSkinDrawThemeBackgroundHook), kColors, ktpSkinOsAny},
        {103, "UXTHEME.DLL", "CloseThemeData", Address(&KTPSkinCloseThemeDataHook), kColors, ktpSkinOsAny},
        {104, "UXTHEME.DLL", "GetThemeColor", Address(&KTPSkinGetThemeColorHook), kColors, ktpSkinOsAny},
        {105, "UXTHEME.DLL", "GetThemeInt", Address(&KTPSkinGetThemeIntHook), kColors, ktpSkinOsAny},
        {106, "UXTHEME.DLL", "IsAppThemed", Address(&KTPSkinIsAppThemedHook), kColors, ktpSkinOsAny},
        {107, "UXTHEME.DLL", "IsThemeActive", Address(&KTPSkinIsThemeActiveHook), kColors, ktpSkinOsAny},
        {108, "UXTHEME.DLL", "GetCurrentThemeName", Address(&KTPSkinGetCurrentThemeNameHook), kColors, ktpSkinOsAny},
        {109, "UXTHEME.DLL", "GetThemeSysBool", Address(&KTPSkinGetThemeSysBoolHook), kColors, ktpSkinOsAny},
        {110, "UXTHEME.DLL", "GetThemeSysColor", Address(&KTPSkinGetThemeSysColorHook), kColors, ktpSkinOsAny},
        {111, "UXTHEME.DLL", "GetThemePartSize", Address(&KTPSkinGetThemePartSizeHook), kColors, ktpSkinOsAny},
        {96, "USER32.DLL", "DrawFrameControl", Address(&KTPSkinDrawFrameControlHook), kColors, ktpSkinOsAny},
        {97, "USER32.DLL", "SetScrollInfo", Address(&KTPSkinSetScrollInfoHook), kFrame, ktpSkinOsAny},
        {98, "USER32.DLL", "SetScrollPos", Address(&KTPSkinSetScrollPosHook), kFrame, ktpSkinOsAny},
        {99, "USER32.DLL", "GetScrollInfo", Address(&KTPSkinGetScrollInfoHook), kFrame, ktpSkinOsAny},
        {100, "USER32.DLL", "EnableScrollBar", Address(&KTPSkinEnableScrollBarHook), kFrame, ktpSkinOsAny},
        {132, "USER32.DLL", "DrawMenuBar", Address(&KTPSkinDrawMenuBarHook), kFrame, ktpSkinOsAny},
        {112, "USER32.DLL", "SystemParametersInfoA", Address(&KTPSkinSystemParametersInfoAHook), kMetricsOrFrame,
         ktpSkinOsAny},
        {113, "USER32.DLL", "SystemParametersInfoW", Address(&KTPSkinSystemParametersInfoWHook), kMetricsOrFrame,
         ktpSkinOsAny},
        {126, "USER32.DLL", "AdjustWindowRectEx", Address(&KTPSkinAdjustWindowRectExHook), kMetricsOrFrame,
         ktpSkinOsAny},
        {127, "USER32.DLL", "AdjustWindowRect", Address(&KTPSkinAdjustWindowRectHook), kMetricsOrFrame, ktpSkinOsAny},
        {128, "USER32.DLL", "GetSystemMetrics", Address(&KTPSkinGetSystemMetricsHook), kMetricsOrFrame, ktpSkinOsAny},
        {129, "USER32.DLL", "TrackPopupMenu", Address(&KTPSkinTrackPopupMenuHook), kMenus, ktpSkinOsAny},
        {130, "USER32.DLL", "TrackPopupMenuEx", Address(&KTPSkinTrackPopupMenuExHook), kMenus, ktpSkinOsAny},
        {131, "WIN32U.DLL", "NtUserTrackPopupMenuEx", Address(&KTPSkinNtUserTrackPopupMenuExHook), kMenus,
         ktpSkinOsWin7},
        {133, "USER32.DLL", "GetMenuItemRect", Address(&KTPSkinGetMenuItemRectHook), kMenus, ktpSkinOsAny},
    };
    // From here on index and id part ways: rows[93] holds id 114 and rows[103] holds id 134. Find
    // a skinning row by its nId, not by its position.
    for (const KTP_SKINAPIHOOK_ROW& row : skinning) rows[n++] = row;
  }
};

}  // namespace

const KTP_SKINAPIHOOK_ROW* KTPSkinApiHookTable() {
  // Constructed once, even if several threads make the first call together. The array is static,
  // so callers may keep pointers to its rows.
  static const Table table;
  return table.rows;
}

// The tests mean "or later", so several hold at once: on Windows 10 all five do, and rows meant
// for Windows 7 still apply there.
BOOL KTPSkinOsPredicateHolds(KTPSkinOsPredicate predicate) {
  // Without a version object only ktpSkinOsAny holds, which leaves out the API-set rows but keeps
  // those of KERNEL32.DLL and USER32.DLL.
  CKTPSystemVersion* pVersion = KTPSystemVersion();
  switch (predicate) {
    case ktpSkinOsAny:
      return TRUE;
    case ktpSkinOsWin7:
      return pVersion && pVersion->IsWin7OrGreater();
    case ktpSkinOsWin8:
      return pVersion && pVersion->IsWin8OrGreater();
    case ktpSkinOsWin81:
      return pVersion && pVersion->IsWin81OrGreater();
    case ktpSkinOsWin10:
      return pVersion && pVersion->IsWin10OrGreater();
  }
  // Reached only by a value outside the enumeration, whose row then does not apply. A new
  // enumerator needs its own case above, or its rows end here too.
  return FALSE;
}
