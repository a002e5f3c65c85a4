/*
 * Turns measured text sizes into the alert box's client size and control positions. Compute works
 * from the inside out: button widths set the wrapping limit, the limit shapes heading and body,
 * and these give the box's width and height. The rectangles are then filled from top to bottom
 * with a running y, so a change to a vertical distance must be made both in the height and in y.
 */
#include "setup/dialogs/AlertLayout.h"

#include <algorithm>

namespace alert_layout {
namespace {

constexpr int kTextPadding = 20;
constexpr int kButtonMinWidth = 80;
constexpr int kButtonMaxWidth = 10000;
constexpr int kMinLimit = 638;
constexpr int kTextMinWidth = 300;
constexpr int kIconSize = 32;
constexpr int kTextLeft = 52;
constexpr int kButtonHeight = 24;

}  // namespace

SIZE MeasureText(const std::wstring& text, int minWidth, int maxWidth, const DrawExtent& draw) {
  if (text.empty()) return SIZE{0, 0};
  SIZE line = draw(text, 0);
  line.cx += kTextPadding;
  if (text.find(L'\n') == std::wstring::npos) {
    // Only a one-line text is raised to minWidth; a wrapped one keeps its own width.
    if (line.cx < minWidth) return SIZE{minWidth, line.cy};
    if (line.cx < maxWidth) return line;
  }
  SIZE wrapped = draw(text, maxWidth);
  return SIZE{wrapped.cx + kTextPadding, wrapped.cy};
}

int ButtonWidth(const std::wstring& label, const DrawExtent& draw) {
  if (label.empty()) return 0;
  int width = MeasureText(label, kButtonMinWidth, kButtonMaxWidth, draw).cx;
  // A label 60 wide gives 60 + 20 = 80 and stays there; one 61 wide gives 81 and then 101.
  if (width > kButtonMinWidth) width += kTextPadding;
  return width;
}

Result Compute(const Input& in) {
  Result r;
  for (int i = 0; i < 3; ++i) r.buttonWidths[i] = ButtonWidth(in.buttons[i], in.buttonExtent);
  const int b1 = r.buttonWidths[0];
  const int b2 = r.buttonWidths[1];
  const int b3 = r.buttonWidths[2];
  r.buttonsTotal = b1 + b2 + b3 + 60;
  r.limit = std::max(r.buttonsTotal, kMinLimit);

  r.heading = MeasureText(in.heading, kTextMinWidth, r.limit, in.headingExtent);
  const int hh = r.heading.cy;
  const int iconRow = std::max<int>(hh, kIconSize);
  r.body = MeasureText(in.body, kTextMinWidth, r.limit, in.bodyExtent);
  const int contentWidth = std::max(r.heading.cx, r.body.cx);

  r.gap = in.body.empty() ? 0 : 10;
  int height = r.gap + r.body.cy + iconRow + 64;
  // A short heading is centred on the icon's middle line (y = 26).
  r.headingTop = hh < kIconSize ? 26 - hh / 2 : 10;
  // For a heading 15 high, headingTop is 26 - 7 = 19 and bodyTop is 19 + 9 + 15 + 10 = 53, just
  // below the icon, which ends at 42.
  r.bodyTop = r.headingTop + (hh < kIconSize ? 16 - hh / 2 : 0) + hh + 10;
  r.bodyHidden = in.body.empty();

  int width = std::max(contentWidth + 62, r.buttonsTotal);
  if (in.hasCheckBox) {
    const SIZE box = MeasureText(in.checkBoxText, 0, kButtonMaxWidth, in.checkBoxExtent);
    width = std::max<int>(width, box.cx + 20);
  }
  if (in.hasEdit) height += kEditHeight + 10;
  height += in.hasCheckBox ? in.checkBoxHeight + 22 : 3;
  r.client = SIZE{width, height};

  // With that heading, no body and no extras, y is 63, the buttons end at 87 and the client height
  // is 32 + 64 + 3 = 99.
  int y = r.gap + r.bodyTop + r.body.cy + 10;
  if (in.hasEdit) {
    r.editRect = RECT{10, y, width - 10, y + kEditHeight};
    y += kEditHeight + 10;
  }
  if (b2 > 0) r.buttonRects[1] = RECT{width - b2 - 10, y, width - 10, y + kButtonHeight};
  r.buttonRects[0] = b2 > 0 ? RECT{width - b2 - b1 - 20, y, width - b2 - 20, y + kButtonHeight}
                            : RECT{width - b1 - 10, y, width - 10, y + kButtonHeight};
  if (b3 > 0) r.buttonRects[2] = RECT{10, y, 10 + b3, y + kButtonHeight};

  r.icon = RECT{10, 10, 10 + kIconSize, 10 + kIconSize};
  r.headingRect = RECT{kTextLeft, r.headingTop, kTextLeft + r.heading.cx, r.headingTop + hh};
  r.bodyRect = RECT{kTextLeft, r.bodyTop, kTextLeft + r.body.cx, r.bodyTop + r.body.cy};
  r.checkBoxPos = POINT{10, r.buttonRects[0].bottom + 22};
  return r;
}

}  // namespace alert_layout
