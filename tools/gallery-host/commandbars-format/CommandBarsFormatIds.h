#pragma once
// Ids of the "command-bars format" page: its bars and the commands of their
// controls. The Bold, Italic, Underline and alignment buttons keep the
// docked frame's ids (CommandBarsFrameIds.h), whose icons the page reuses.

#include "tools/gallery-host/commandbars-frame/CommandBarsFrameIds.h"

// Tool bars (their BarID, which a saved layout keeps).
#define IDR_CBFMT_FORMAT 3000
#define IDR_CBFMT_PARAGRAPH 3001
#define IDR_CBFMT_STATUS 3002

// The Format bar.
#define ID_CBFMT_FONT 3010
#define ID_CBFMT_FONT_COLOUR 3011
#define ID_CBFMT_STYLE 3012
#define ID_CBFMT_MORE_COLOURS 3013
#define ID_CBFMT_COLOURS 3014
#define ID_CBFMT_HIGHLIGHT 3015
#define ID_CBFMT_STYLE_LIST 3016

// The Paragraph bar.
#define ID_CBFMT_SPACING 3020
#define ID_CBFMT_SPACING_RESET 3021
#define ID_CBFMT_QUICK_STYLES 3022
#define ID_CBFMT_TABLE 3023
#define ID_CBFMT_TABLE_GRID 3024
#define ID_CBFMT_TABLE_DRAW 3025
#define ID_CBFMT_SHAPES 3026
#define ID_CBFMT_SHAPE_GALLERY 3027

// The Status bar.
#define ID_CBFMT_UPLOAD_LABEL 3030
#define ID_CBFMT_PROGRESS_EMPTY 3031
#define ID_CBFMT_PROGRESS_PART 3032
#define ID_CBFMT_PROGRESS_FULL 3033
#define ID_CBFMT_LINK_HELP 3034
#define ID_CBFMT_LINK_FEEDBACK 3035
#define ID_CBFMT_RULER 3036
#define ID_CBFMT_GRID 3037
#define ID_CBFMT_VIEW_PRINT 3038
#define ID_CBFMT_VIEW_WEB 3039
#define ID_CBFMT_VIEW_DRAFT 3040

// The colour gallery's swatches: the item ids are their places, the
// standard colours after the theme colours.
#define ID_CBFMT_SWATCH_FIRST 3100

// The shapes gallery's items, in the order they are shown.
#define ID_CBFMT_SHAPE_FIRST 3200
