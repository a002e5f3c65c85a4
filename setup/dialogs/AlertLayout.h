#pragma once
// The alert box's geometry, computed from the measured extents of its texts:
// how a text is measured (one line until it reaches the limit width, then
// word-wrapped), the button widths, the box's client size and the position of
// every control, all in client pixels. Pure arithmetic over a measuring
// callback, so it is the same under test and on screen.

#include <windows.h>

#include <functional>
#include <string>

namespace alert_layout {

// Lays a text out as DrawTextW with DT_CALCRECT does: wrapWidth 0 means one
// line (DT_SINGLELINE), otherwise word-wrapped at that right edge.
using DrawExtent = std::function<SIZE(const std::wstring& text, int wrapWidth)>;

// Width and height of a text in the box: one line plus 20, raised to
// minWidth; a text with a line feed, or whose line reaches maxWidth, is
// wrapped at maxWidth instead (its wrapped width plus 20). Empty: (0, 0).
SIZE MeasureText(const std::wstring& text, int minWidth, int maxWidth, const DrawExtent& draw);

// A button's width: its label measured between 80 and 10000, plus another 20
// above 80. 0 for a button that does not exist (empty label).
int ButtonWidth(const std::wstring& label, const DrawExtent& draw);

struct Input {
  std::wstring heading;
  std::wstring body;
  // Labels as measured (the delayed button's with " (N)" appended); an empty
  // label 2 or 3 means that button does not exist.
  std::wstring buttons[3];
  bool hasCheckBox = false;
  std::wstring checkBoxText;
  // The check box's height after it was fitted to its text.
  int checkBoxHeight = 0;
  bool hasEdit = false;
  DrawExtent headingExtent;   // in the heading font
  DrawExtent bodyExtent;      // in the body font
  DrawExtent buttonExtent;    // in the button font
  DrawExtent checkBoxExtent;  // in the check box's own font
};

struct Result {
  int buttonWidths[3] = {0, 0, 0};
  int buttonsTotal = 0;
  int limit = 0;
  SIZE heading{};
  SIZE body{};
  int gap = 0;
  int headingTop = 0;
  int bodyTop = 0;
  bool bodyHidden = false;
  SIZE client{};          // the box's client area
  RECT icon{};            // item 102
  RECT headingRect{};     // item 100
  RECT bodyRect{};        // item 101
  RECT buttonRects[3]{};  // items 103 to 105 (empty for a missing button)
  RECT editRect{};        // item 107
  POINT checkBoxPos{};    // item 106 (its size comes from fitting)
};

// Height of the edit field, and the edit's and check box's vertical spacing.
inline constexpr int kEditHeight = 21;

Result Compute(const Input& input);

}  // namespace alert_layout
