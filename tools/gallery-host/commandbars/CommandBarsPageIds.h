#pragma once
// Ids of the "command bars" page's resources (CommandBarsPage.rc): its File
// menu and the prompts of the commands its bars show. The command ids of the
// icons are those of CommandIcons.cpp; the others are the page's own.

// The menu whose first submenu is the page's File menu.
#define IDR_CB_GALLERY_MENU 2701

// Commands with a drawn icon (CommandIcons.cpp).
#define ID_CB_NEW 0xE100
#define ID_CB_OPEN 0xE101
#define ID_CB_SAVE 0xE103
#define ID_CB_PRINT 0xE107
#define ID_CB_UNDO 0xE12B
#define ID_CB_REDO 0xE12C
#define ID_CB_CUT 0xE123
#define ID_CB_COPY 0xE122
#define ID_CB_PASTE 0xE125
#define ID_CB_SEARCH 0xE104
#define ID_CB_OPTIONS 0xE140

// Commands without an icon.
#define ID_CB_AUTOSAVE 2711
#define ID_CB_VIEW_DRAFT 2712
#define ID_CB_VIEW_LAYOUT 2713
#define ID_CB_RECENT_1 2714
#define ID_CB_RECENT_2 2715
#define ID_CB_PREVIEW 2716
#define ID_CB_EXPORT 2717
#define ID_CB_EXIT 2718
#define ID_CB_SHARE 2719
#define ID_CB_FIND_TEXT 2720
#define ID_CB_ZOOM 2721
#define ID_CB_WHOLE_WORD 2722
#define ID_CB_MATCH_CASE 2723
#define ID_CB_DIRECTION_UP 2724
#define ID_CB_DIRECTION_DOWN 2725
