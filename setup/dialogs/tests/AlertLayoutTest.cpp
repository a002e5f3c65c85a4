// The alert box's layout numbers, over a measuring stand-in with fixed
// metrics: every character 6 pixels wide, every line 13 pixels high.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "setup/dialogs/AlertLayout.h"

namespace {

using alert_layout::Compute;
using alert_layout::Input;
using alert_layout::MeasureText;

// With a wrap width of 0 the text is one line, whatever it contains. Otherwise each paragraph
// between line feeds takes its width divided by the wrap width, rounded up, and at least one line,
// so empty paragraphs count. Example: 120 characters are 720 pixels; at 638 that makes 2 lines and
// an extent of 638 by 26.
SIZE fixedExtent(const std::wstring& text, int wrapWidth) {
  if (wrapWidth == 0) return SIZE{6 * static_cast<LONG>(text.size()), 13};
  LONG width = 0;
  LONG lines = 0;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(L'\n', start);
    const LONG paragraph = 6 * static_cast<LONG>((end == std::wstring::npos ? text.size() : end) - start);
    lines += std::max<LONG>(1, (paragraph + wrapWidth - 1) / wrapWidth);
    width = std::max(width, std::min<LONG>(paragraph, wrapWidth));
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  return SIZE{width, 13 * lines};
}

// The minimum is 300 and the limit 638. An empty text measures nothing and is not raised to the
// minimum. 103 characters stay one line high although they are wrapped, because 618 still fits
// into 638.
TEST(AlertLayout, MeasuresOneLineUntilTheLimitThenWraps) {
  struct Case {
    std::wstring text;
    SIZE expected;
  };
  const Case cases[] = {
      {L"", {0, 0}},
      {L"abc", {300, 13}},                   // raised to the minimum
      {std::wstring(60, L'x'), {380, 13}},   // 360 + 20, one line
      {std::wstring(103, L'x'), {638, 13}},  // 618 + 20 reaches the limit: wrapped
      {std::wstring(120, L'x'), {658, 26}},  // two lines at the limit, plus 20
      {L"a\nb", {26, 26}},                   // a line feed always wraps; no minimum
  };
  for (const Case& c : cases) {
    const SIZE size = MeasureText(c.text, 300, 638, fixedExtent);
    EXPECT_EQ(size.cx, c.expected.cx) << c.text.size();
    EXPECT_EQ(size.cy, c.expected.cy) << c.text.size();
  }
}

// An empty label has width 0, which stands for no button. "OK" needs 12 + 20 = 32 and is raised to
// 80.
TEST(AlertLayout, ButtonWidths) {
  EXPECT_EQ(alert_layout::ButtonWidth(L"", fixedExtent), 0);
  EXPECT_EQ(alert_layout::ButtonWidth(L"OK", fixedExtent), 80);
  EXPECT_EQ(alert_layout::ButtonWidth(std::wstring(10, L'x'), fixedExtent), 80);   // 60 + 20 = 80 exactly
  EXPECT_EQ(alert_layout::ButtonWidth(std::wstring(11, L'x'), fixedExtent), 106);  // 86, then another 20
}

// Gives all four measuring functions the same metrics, so expected widths follow from character
// counts alone.
Input input(std::wstring heading, std::wstring body, std::wstring b1, std::wstring b2 = L"", std::wstring b3 = L"") {
  Input in;
  in.heading = std::move(heading);
  in.body = std::move(body);
  in.buttons[0] = std::move(b1);
  in.buttons[1] = std::move(b2);
  in.buttons[2] = std::move(b3);
  in.headingExtent = in.bodyExtent = in.buttonExtent = in.checkBoxExtent = fixedExtent;
  return in;
}

// Compares edge by edge, so a failure names the item and the side that is off.
void expectRect(const RECT& actual, RECT expected, const char* what) {
  EXPECT_EQ(actual.left, expected.left) << what;
  EXPECT_EQ(actual.top, expected.top) << what;
  EXPECT_EQ(actual.right, expected.right) << what;
  EXPECT_EQ(actual.bottom, expected.bottom) << what;
}

// A button that is not there is expected as an all-zero rectangle. An empty body still has a
// place, but no width or height.
struct LayoutCase {
  const char* name;
  Input in;
  SIZE client;
  RECT heading;
  RECT body;
  RECT buttons[3];
  int limit;
};

// In the expected numbers the body starts as far below the heading as the heading starts below the
// top edge: 33 + 20 = 53, 39 + 13 = 52, 49 + 10 = 59. The wide buttons are 600 + 20 + 20 = 640
// each, and three of them with 60 for margins and gaps give the raised limit of 1980. Three
// heading lines are 39 high and would start at 26 - 19 = 7, so they are moved down to 10.
TEST(AlertLayout, PositionsAndSizes) {
  const std::wstring wide(100, L'w');
  const LayoutCase cases[] = {
      {"error with one button: 300 + 62 wide, heading centred on the icon",
       input(L"Error", L"", L"OK"),
       {362, 99},
       {52, 20, 352, 33},
       {52, 53, 52, 53},
       {{272, 63, 352, 87}, {}, {}},
       638},
      {"question with two buttons: button 2 rightmost, 10 apart",
       input(L"Another product is already installed.", L"Remove it first.", L"OK", L"Cancel"),
       {362, 122},
       {52, 20, 352, 33},
       {52, 53, 352, 66},
       {{182, 86, 262, 110}, {272, 86, 352, 110}, {}},
       638},
      {"three wide buttons raise the limit; button 3 at the left",
       input(std::wstring(200, L'h'), L"", wide, wide, wide),
       {1980, 99},
       {52, 20, 1272, 33},
       {52, 53, 52, 53},
       {{680, 63, 1320, 87}, {1330, 63, 1970, 87}, {10, 63, 650, 87}},
       1980},
      {"a heading with a line feed wraps; two lines still centre on the icon",
       input(L"Line one\nLine two", L"", L"OK"),
       {140, 99},
       {52, 13, 120, 39},
       {52, 52, 52, 52},
       {{50, 62, 130, 86}, {}, {}},
       638},
      {"a heading reaching the limit wraps at it",
       input(std::wstring(120, L'x'), L"Body", L"OK"),
       {720, 122},
       {52, 13, 710, 39},
       {52, 52, 352, 65},
       {{630, 85, 710, 109}, {}, {}},
       638},
      {"a tall heading starts at 10",
       input(L"a\nb\nc", L"", L"OK"),
       {140, 106},
       {52, 10, 78, 49},
       {52, 59, 52, 59},
       {{50, 69, 130, 93}, {}, {}},
       638},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = Compute(c.in);
    EXPECT_EQ(r.limit, c.limit);
    EXPECT_EQ(r.client.cx, c.client.cx);
    EXPECT_EQ(r.client.cy, c.client.cy);
    expectRect(r.icon, {10, 10, 42, 42}, "icon");
    expectRect(r.headingRect, c.heading, "heading");
    expectRect(r.bodyRect, c.body, "body");
    EXPECT_EQ(r.bodyHidden, c.in.body.empty());
    for (int i = 0; i < 3; ++i) expectRect(r.buttonRects[i], c.buttons[i], "button");
  }
}

TEST(AlertLayout, EditFieldAndCheckBoxGoBelowTheText) {
  Input in = input(L"Error", L"x", L"OK");
  in.hasEdit = true;
  in.hasCheckBox = true;
  in.checkBoxText = L"Do not show again";
  in.checkBoxHeight = 15;
  const auto r = Compute(in);
  EXPECT_EQ(r.client.cx, 362);
  // The edit field is 21 high with 10 below it, so it adds 31. The check box adds the 22 above it
  // and its own height of 15.
  EXPECT_EQ(r.client.cy, 119 + 31 + 37);
  expectRect(r.editRect, {10, 86, 352, 107}, "edit");
  // Without the edit field the button would start at 86; the 31 move it to 117.
  expectRect(r.buttonRects[0], {272, 117, 352, 141}, "button 1");
  EXPECT_EQ(r.checkBoxPos.x, 10);
  EXPECT_EQ(r.checkBoxPos.y, 163);

  // A check-box text wider than everything else widens the box.
  in.checkBoxText = std::wstring(80, L'c');
  // 80 characters are 480 pixels. The rest of the input is unchanged, so the check box alone sets
  // the width.
  EXPECT_EQ(Compute(in).client.cx, 480 + 20 + 20);
}

}  // namespace
