#pragma once
// Ids of the "command-bars frame" page's resources (CommandBarsFramePage.rc):
// the frame's menu, the second document template's menu, the context menu
// and the commands only this page shows. Commands with a drawn icon keep
// the ids of CommandBarsPageIds.h.

#include "tools/gallery-host/commandbars/CommandBarsPageIds.h"

// The frame's menu (File, Edit, View, Insert, Window, Help), the sheet
// template's menu (File, Edit, Sheet, Window, Help) and a context menu.
#define IDR_CBF_FRAME_MENU 2750
#define IDR_CBF_SHEET_MENU 2751
#define IDR_CBF_CONTEXT_MENU 2752

// Tool bars.
#define IDR_CBF_STANDARD 2760
#define IDR_CBF_FORMAT 2761
#define IDR_CBF_MENUBAR 2762
#define IDR_CBF_DRAWING 2763
#define IDR_CBF_REVIEW 2764
#define IDR_CBF_TABLE 2765
#define IDR_CBF_WEB 2766
#define IDR_CBF_STYLES 2767
// The docked frame's menu: File with the recent files, View with the
// tool-bar list, Format, Tools, Window and Help.
#define IDR_CBF_DOCK_MENU 2753

// Commands of the page's own.
#define ID_CBF_PASTE_SPECIAL 2770
#define ID_CBF_SELECT_ALL 2771
#define ID_CBF_REPLACE 2772
#define ID_CBF_GOTO 2773
#define ID_CBF_RULER 2774
#define ID_CBF_STATUS_BAR 2775
#define ID_CBF_ZOOM_IN 2776
#define ID_CBF_ZOOM_OUT 2777
#define ID_CBF_FULL_SCREEN 2778
#define ID_CBF_PICTURE 2779
#define ID_CBF_TABLE 2780
#define ID_CBF_SYMBOL 2781
#define ID_CBF_HELP_TOPICS 2782
#define ID_CBF_ABOUT 2783
#define ID_CBF_PROPERTIES 2784
#define ID_CBF_ROW_INSERT 2785
#define ID_CBF_COLUMN_INSERT 2786
#define ID_CBF_ROW_DELETE 2787
#define ID_CBF_SORT 2788
#define ID_CBF_FILTER 2789
#define ID_CBF_LINK 2790
#define ID_CBF_BOLD 2791
#define ID_CBF_ITALIC 2792
#define ID_CBF_UNDERLINE 2793
#define ID_CBF_ALIGN_LEFT 2794
#define ID_CBF_ALIGN_CENTRE 2795
#define ID_CBF_ALIGN_RIGHT 2796
#define ID_CBF_BULLETS 2797
#define ID_CBF_NUMBERING 2798
#define ID_CBF_INDENT 2799
#define ID_CBF_OUTDENT 2800
#define ID_CBF_DATE 2801
#define ID_CBF_COMMENT 2802
// The docked frame's bars (Drawing, Review, Table, Web) and menus.
#define ID_CBF_DRAW_SELECT 2803
#define ID_CBF_DRAW_LINE 2804
#define ID_CBF_DRAW_ARROW 2805
#define ID_CBF_DRAW_RECT 2806
#define ID_CBF_DRAW_ELLIPSE 2807
#define ID_CBF_DRAW_TEXTBOX 2808
#define ID_CBF_REVIEW_PREV 2809
#define ID_CBF_REVIEW_NEXT 2810
#define ID_CBF_REVIEW_ACCEPT 2811
#define ID_CBF_REVIEW_REJECT 2812
#define ID_CBF_TRACK_CHANGES 2813
#define ID_CBF_WEB_BACK 2814
#define ID_CBF_WEB_FORWARD 2815
#define ID_CBF_SAVE_AS 2816
#define ID_CBF_FONT 2817
#define ID_CBF_PARAGRAPH 2818
#define ID_CBF_WORD_COUNT 2819
#define ID_CBF_SPELLING 2820

// The bookmarks of the long menu: 60 ids from here.
#define ID_CBF_BOOKMARK_FIRST 2850
#define CBF_BOOKMARK_COUNT 60

// The MDI window commands (the class library's ids).
#define ID_CBF_WINDOW_NEW 0xE130
#define ID_CBF_WINDOW_CASCADE 0xE132
#define ID_CBF_WINDOW_TILE 0xE133
// The marker items a menu import turns into lists: the open windows, the
// recent files and the tool bars.
#define ID_CBF_WINDOW_LIST 35000
#define ID_CBF_RECENT_FILES 0xE110
#define ID_CBF_TOOLBARS 0xE800
