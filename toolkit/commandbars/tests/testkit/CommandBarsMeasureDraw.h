#pragma once
// Measuring is drawing, for any look: a table of control types and styles
// (on tool bars, the menu bar, a bar docked at the left, a bar with
// captions below its icons and a popup bar), and the checks that the size a
// look answers with the draw flag FALSE is the box it paints with TRUE.
// The default look's test and every theme's test run the same rows through
// ExpectMeasuringIsDrawing; a look that really paints outside its box skips
// that row by name, with the reason, so that nothing is left out silently.
//
// The checks report through GoogleTest's EXPECT macros, on the calling
// thread; the look is used as given (the caller makes it and keeps it).

#include <windows.h>

#include <string>
#include <vector>

#include "platform/platform.h"

class CKTPImageManager;
class CKTPPaintManager;

namespace commandbars_test {

// One control to measure and draw. nType is the control kind: buttons,
// popups, labels and marks are plain controls of that kind; the combo box
// and the edit box are made as their own classes.
struct MeasureDrawRow {
  const char* name;
  int nBarType, nPosition;
  int nType, nStyle;
  LPCWSTR lpszCaption;
  UINT nIconId;  // 0, kMeasureDrawIcon or kMeasureDrawLargeIcon
  BOOL bTextBelow;
};

constexpr UINT kMeasureDrawIcon = 700;       // a 16 x 16 icon
constexpr UINT kMeasureDrawLargeIcon = 701;  // 16 and 32 pixel icons

// A new image manager (one reference, the caller's) holding the two icons
// above as opaque squares.
CKTPImageManager* MakeMeasureDrawImages();

// Buttons, popups, split buttons, large buttons, labels, marks, the menu
// bar's popups, a bar docked at the left, captions below icons and menu rows.
const std::vector<MeasureDrawRow>& MeasureDrawControlRows();
// Combo boxes and edit boxes, with and without labels, on a tool bar and a menu.
const std::vector<MeasureDrawRow>& MeasureDrawFieldRows();

// A row left out for one look: the row's name, and why (printed with the
// test's output so that the skip stays visible).
struct MeasureDrawSkip {
  const char* row;
  const char* why;
};

// What the run leaves for a person to look at: every control once, and hot
// where it has a hot face, on one sheet in the scratch folder.
struct MeasureDrawSheet {
  std::wstring folder;  // the scratch folder's name (testkit::makeScratchDir)
  std::wstring file;    // the picture's file name in it
};

// For every row: measuring draws nothing, and drawing in the measured box
// puts ink inside it only. Plain controls besides: measuring without a DC
// answers the same size, drawing answers it again, the same control drawn
// in a larger box puts the same number of pixels (nothing was clipped or
// shortened to fit), and hot, a tool-bar control's face covers exactly the
// box. (Fields measure their label in the DC they are given and stretch to
// any box, so only the first two checks hold them.)
void ExpectMeasuringIsDrawing(CKTPPaintManager* pLook, const std::vector<MeasureDrawRow>& rows,
                              const MeasureDrawSheet& sheet, const std::vector<MeasureDrawSkip>& skips = {});

}  // namespace commandbars_test
