// Resource ids of the dialog support tests.
#pragma once

#define IDD_LAYOUT 101
#define IDD_HELPER 102
#define IDB_LOGO   200

#define IDC_LABEL      1001
#define IDC_PASSWORD   1002
#define IDC_COMBO      1003
#define IDC_LIST       1004
#define IDC_LEFT_CHECK 1005
#define IDC_EDIT       1006
#define IDC_LOGO       1007
