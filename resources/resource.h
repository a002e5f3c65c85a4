#pragma once
// Resource ids of Setup and Uninstall. Included by the resource scripts and
// by the code that loads the resources. The numbers are fixed: templates are
// laid out again at run time by id, and the alert box finds its icons by
// them. Some numbers name different resource types in the two programs
// (132 is Setup's banner bitmap and Uninstall's completion dialog); the type
// keeps them apart.

// --- Both programs ---------------------------------------------------------
#define IDD_HOST 102  // invisible host dialog
#define IDI_APP  130  // application icon (16, 32, 48 px)

// Icons that stand in for the system's message-box icons in the alert box.
#define IDI_ALERT_APPLICATION 0x8000  // key 32512 (IDI_APPLICATION)
#define IDI_ALERT_ERROR       0x8001  // key 32513 (IDI_ERROR)
#define IDI_ALERT_INFORMATION 0x8002  // key 32516 (IDI_INFORMATION)
#define IDI_ALERT_QUESTION    0x8003  // key 32514 (IDI_QUESTION)
#define IDI_ALERT_SHIELD      0x8004  // key 32518 (IDI_SHIELD)
#define IDI_ALERT_NONE        0x8005  // key 1: the product's own mark
#define IDI_ALERT_WARNING     0x8006  // key 32515 (IDI_WARNING)
#define IDI_ALERT_WINLOGO     0x8007  // key 32517 (IDI_WINLOGO)

// --- Setup -----------------------------------------------------------------
#define IDD_SETUP_FOLDER   131         // install folder page
#define IDB_SETUP_BANNER   132         // page banner (light, dark title on it)
#define IDD_SETUP_EULA     134         // licence page
#define IDD_SETUP_PROGRESS 136         // install progress page
#define IDD_SETUP_PAGE     137         // welcome, confirmation and completion pages
#define IDD_SETUP_LANGUAGE 143         // language selector
#define IDR_TXT_EULA       "TXT_EULA"  // RT_RCDATA, UTF-8 with byte-order mark

// Controls shared by the Setup page templates.
#define IDC_PAGE_NEXT        1  // IDOK, default button
#define IDC_PAGE_CANCEL      2  // IDCANCEL
#define IDC_PAGE_BACK        1004
#define IDC_PAGE_TITLE       1008
#define IDC_PAGE_BANNER      1033
#define IDC_PAGE_MESSAGE     1034
#define IDC_PAGE_GUIDE       1035
#define IDC_PAGE_NOTE        1036
#define IDC_PAGE_VERSION     1037
#define IDC_PAGE_LINE_BOTTOM 11001
#define IDC_PAGE_LINE_TOP    11002
// Page-specific controls.
#define IDC_FOLDER_EDIT          1001
#define IDC_FOLDER_BROWSE        1002
#define IDC_FOLDER_LABEL         1039
#define IDC_PROGRESS_BAR         1013
#define IDC_PROGRESS_STATUS      1032
#define IDC_PAGE_CHECK           1040
#define IDC_PAGE_CHECK_MULTILINE 1041
#define IDC_EULA_TEXT            1042
#define IDC_EULA_ACCEPT          1043
#define IDC_LANGUAGE_LIST        1038
// Radio buttons the welcome page creates at run time (not in a template).
#define IDC_WELCOME_INSTALL 2060
#define IDC_WELCOME_REPAIR  2061
#define IDC_WELCOME_REMOVE  2062

// --- Uninstall -------------------------------------------------------------
#define IDD_UNINSTALL_COMPLETE 132  // uninstallation complete page
#define IDD_UNINSTALL_PROGRESS 133  // removal progress page
#define IDB_UNINSTALL_BANNER   134  // page banner (dark, white heading on it)
#define IDD_UNINSTALL_STOPPING 135  // "Preparing to Uninstall ..." box

#define IDC_UNINSTALL_BACK        1001
#define IDC_UNINSTALL_HEADING     1002
#define IDC_UNINSTALL_DONE        1003  // complete page: "... has been successfully removed."
#define IDC_UNINSTALL_MESSAGE     1004  // progress page: "... is being removed."
#define IDC_UNINSTALL_BAR         1006
#define IDC_UNINSTALL_STATUS      1008
#define IDC_UNINSTALL_CLOSE_HINT  1009
#define IDC_UNINSTALL_BANNER      1036
#define IDC_STOPPING_TEXT         129
#define IDC_UNINSTALL_LINE_BOTTOM 11001
#define IDC_UNINSTALL_LINE_TOP    11002
