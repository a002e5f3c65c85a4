// The images and keys of the ribbon's command-bar look: large buttons,
// split buttons and their joined pieces, the combo box's button, spin
// buttons and their arrows, tool-bar faces and expand buttons, the popup
// resize gripper, menu rows, marks and glyphs, the keyboard tip's frame and
// the status bar's divider, separator and switches.
//
// Plates share the tool-bar buttons' colours ("hot", "pressed", "checked",
// "checkedHot") and add roles of their own ("look.lit": the other half of
// a split button is hot; "look.partOff": a disabled half under the mouse;
// "look.joined": a grouped control at rest; ...). A split piece is a plate
// open on the side where it meets its other half.
#include <algorithm>
#include <cmath>

#include "ThemeParts.h"

namespace themeart {

using skinart::Canvas;
using skinart::Colour;

namespace {

float LookRadius(const ThemeDescription& theme) {
  return theme.Has("radius") ? std::stof(theme.Text("radius")) : 3.0f;
}

// The colour role of a state: its name after "NAME@" (so that each image's
// states are named apart while sharing the plates' colours).
std::string LookRole(const std::string& state) {
  const size_t at = state.find('@');
  return at == std::string::npos ? state : state.substr(at + 1);
}

// A plate open on the sides given (its border and rounding lie outside the
// cell there), with an optional one-pixel divider along its right edge.
void LookPlate(Canvas& cell, const std::string& state, const ThemeDescription& theme, bool openLeft, bool openTop,
               bool openRight, bool openBottom, bool dividerRight) {
  const std::string role = LookRole(state);
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  // Within sizing margins of 2 pixels: the rounding stays inside them.
  const float r = std::min(LookRadius(theme), 2.0f), o = r + 2;
  const float x0 = openLeft ? -o : 0, y0 = openTop ? -o : 0, x1 = openRight ? w + o : w, y1 = openBottom ? h + o : h;
  // The border as a frame: a clear fill shows what lies behind, not the border.
  cell.Fill(skinart::RoundFrame(x0, y0, x1, y1, r, 1), theme.Col(role + ".border"));
  cell.Fill(skinart::RoundRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, r - 1), theme.Col(role + ".fill"));
  if (theme.Has(role + ".highlight"))
    cell.Fill(skinart::RoundFrame(x0 + 1, y0 + 1, x1 - 1, y1 - 1, r - 1, 1), theme.Col(role + ".highlight"));
  // A role may part its pieces by a line of its own ("ROLE.divider").
  const bool ownDivider = theme.Has(role + ".divider");
  const Colour divider = theme.Col(role + (ownDivider ? ".divider" : ".border"));
  if (dividerRight) cell.FillPixels(cell.Width() - 1, 0, cell.Width(), cell.Height(), divider);
  if (openLeft && ownDivider) cell.FillPixels(0, 0, 1, cell.Height(), divider);
}

// A whole plate with the tool-bar buttons' rounding (margins 3 and more).
void DrawLookPlate(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const std::string role = LookRole(state);
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height()), r = LookRadius(theme);
  cell.Fill(skinart::RoundRect(0, 0, w, h, r), theme.Col(role + ".border"));
  cell.Fill(skinart::RoundRect(1, 1, w - 1, h - 1, r - 1), theme.Col(role + ".fill"));
  if (theme.Has(role + ".highlight"))
    cell.Fill(skinart::RoundFrame(1, 1, w - 1, h - 1, r - 1, 1), theme.Col(role + ".highlight"));
}
// A whole plate within margins of 2.
void DrawLookSmallPlate(Canvas& c, const std::string& s, const ThemeDescription& t) {
  LookPlate(c, s, t, false, false, false, false, false);
}
// Split buttons: the command part is open towards its drop-down part.
void DrawLookOpenRight(Canvas& c, const std::string& s, const ThemeDescription& t) {
  LookPlate(c, s, t, false, false, true, false, true);
}
void DrawLookOpenLeft(Canvas& c, const std::string& s, const ThemeDescription& t) {
  LookPlate(c, s, t, true, false, false, false, false);
}
void DrawLookOpenBottom(Canvas& c, const std::string& s, const ThemeDescription& t) {
  LookPlate(c, s, t, false, false, false, true, false);
  c.FillPixels(0, c.Height() - 1, c.Width(), c.Height(), t.Col(LookRole(s) + ".border"));
}
void DrawLookOpenTop(Canvas& c, const std::string& s, const ThemeDescription& t) {
  LookPlate(c, s, t, false, true, false, false, false);
}
// Joined pieces of a grouped row: the left one closes on its left, the
// centre one on neither side; both part from the next piece by a divider.
void DrawLookJoinCentre(Canvas& c, const std::string& s, const ThemeDescription& t) {
  LookPlate(c, s, t, true, false, true, false, true);
}

// A field's part without rounding: the combo box's button, the spin
// buttons (the up one open at its bottom, where the down one begins).
void LookBox(Canvas& cell, const std::string& state, const ThemeDescription& theme, bool openTop) {
  const std::string role = LookRole(state);
  const int w = cell.Width(), h = cell.Height();
  cell.FillPixels(0, 0, w, h, theme.Col(role + ".border"));
  cell.FillPixels(1, openTop ? 0 : 1, w - 1, h - 1, theme.Col(role + ".fill"));
}
void DrawLookBox(Canvas& c, const std::string& s, const ThemeDescription& t) {
  LookBox(c, s, t, false);
}
// The spin strip: the up buttons' states, then the down buttons'.
void DrawLookSpin(Canvas& c, const std::string& s, const ThemeDescription& t) {
  LookBox(c, s, t, s.rfind("down", 0) == 0);
}

// A face with a border line on its long sides: tool-bar faces.
void DrawLookFace(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const std::string role = LookRole(state);
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  cell.Fill(skinart::RoundRect(0, 0, w, h, LookRadius(theme)), theme.Col(role + ".border"));
  cell.Fill(skinart::RoundRect(1, 1, w - 1, h - 1, LookRadius(theme) - 1), theme.Col(role + ".fill"));
}

// A triangle pointing down, up, right: glyphs on whole pixels.
void LookTriangle(Canvas& cell, int x, int y, int size, char dir, const Colour& colour) {
  for (int i = 0; i < size; ++i) {
    const int half = size - 1 - i;  // rows (columns) shrink towards the tip
    switch (dir) {
      case 'd': cell.FillPixels(x + i, y + i, x + i + 2 * half + 1, y + i + 1, colour); break;
      case 'u': cell.FillPixels(x + i, y + size - 1 - i, x + i + 2 * half + 1, y + size - i, colour); break;
      case 'r': cell.FillPixels(x + i, y + i, x + i + 1, y + i + 2 * half + 1, colour); break;
    }
  }
}

// "glyph.ROLE" colours: arrows of the spin buttons ("up@ROLE", "down@ROLE",
// "left@", "right@"), drop-down and submenu glyphs.
void DrawLookSpinGlyph(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const Colour colour = theme.Col("look.glyph." + LookRole(state));
  const int cx = cell.Width() / 2;
  if (state.rfind("up", 0) == 0) LookTriangle(cell, cx - 3, 1, 4, 'u', colour);
  else if (state.rfind("down", 0) == 0) LookTriangle(cell, cx - 3, 1, 4, 'd', colour);
  else if (state.rfind("left", 0) == 0) {
    LookTriangle(cell, 1, 0, 3, 'r', colour);
    Canvas flipped = cell.FlippedX();
    cell = flipped;
  } else {
    LookTriangle(cell, cell.Width() - 5, 0, 3, 'r', colour);
  }
}
void DrawLookDropGlyph(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  LookTriangle(cell, 0, 0, 3, 'd', theme.Col("look.glyph." + LookRole(state)));
}
void DrawLookPopupGlyph(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  LookTriangle(cell, 0, 0, 4, 'r', theme.Col("look.glyph." + LookRole(state)));
}

// The menu's check mark (a tick) and radio mark (a dot), enabled and
// disabled: "check@ROLE", "radio@ROLE".
void DrawLookMenuMark(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const Colour colour = theme.Col("look.glyph." + LookRole(state));
  if (state.rfind("radio", 0) == 0) {
    cell.Fill(skinart::Circle(8, 8, 3.2f), colour);
    return;
  }
  const int down[][2] = {{4, 8}, {5, 9}, {6, 10}}, up[][2] = {{7, 9}, {8, 8}, {9, 7}, {10, 6}, {11, 5}};
  for (const auto& p : down) cell.FillPixels(p[0], p[1], p[0] + 1, p[1] + 2, colour);
  for (const auto& p : up) cell.FillPixels(p[0], p[1], p[0] + 1, p[1] + 2, colour);
}

// The popup resize gripper's face (a strip with a line along its top) and
// its dots: a row in the middle, or a corner triangle.
void DrawLookGripperFace(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const std::string role = LookRole(state);
  cell.FillPixels(0, 0, cell.Width(), cell.Height(), theme.Col(role + ".fill"));
  cell.FillPixels(0, 0, cell.Width(), 1, theme.Col(role + ".border"));
}
void LookDot(Canvas& cell, int x, int y, const ThemeDescription& theme) {
  cell.FillPixels(x + 1, y + 1, x + 3, y + 3, theme.Col("look.gripper.highlight"));
  cell.FillPixels(x, y, x + 2, y + 2, theme.Col("look.gripper.fill"));
}
void DrawLookGripperRow(Canvas& cell, const std::string&, const ThemeDescription& theme) {
  for (int x = 0; x + 3 <= cell.Width(); x += 4) LookDot(cell, x, 1, theme);
}
void DrawLookGripperCorner(Canvas& cell, const std::string&, const ThemeDescription& theme) {
  const int n = cell.Width() / 4;
  for (int row = 0; row < n; ++row)
    for (int col = n - 1 - row; col < n; ++col) LookDot(cell, col * 4, row * 4, theme);
}

// The keyboard tip's frame: a rounded outline, clear inside (the look fills
// the tip with the "Window" tooltip gradient first).
void DrawLookTipFrame(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const float w = static_cast<float>(cell.Width()), h = static_cast<float>(cell.Height());
  cell.Fill(skinart::RoundFrame(0, 0, w, h, 2, 1), theme.Col(LookRole(state) + ".border"));
  cell.Fill(skinart::RoundFrame(1, 1, w - 1, h - 1, 1, 1), theme.Col(LookRole(state) + ".highlight"));
}

// The status bar: the divider between the light and the dark face (a
// shadow line and a light line over the dark face's colour), the pane
// separator (shadow and light), and the switches' strip.
void DrawLookStatusDivider(Canvas& cell, const std::string&, const ThemeDescription& theme) {
  const int h = cell.Height();
  cell.FillPixels(0, 0, 1, h, theme.Col("look.status.light"));
  cell.FillPixels(1, 0, 2, h, theme.Col("look.status.shadow"));
  cell.FillPixels(2, 0, 3, h, theme.Col("look.status.highlight"));
  cell.FillPixels(3, 0, cell.Width(), h, theme.Col("look.status.dark"));
}
void DrawLookStatusSeparator(Canvas& cell, const std::string&, const ThemeDescription& theme) {
  const int h = cell.Height();
  cell.FillPixels(0, 0, 1, h, theme.Col("look.status.shadow"));
  cell.FillPixels(1, 0, 2, h, theme.Col("look.status.highlight"));
}
// Four columns: first, middle, last and single switch; each a plate open
// towards its neighbours, parted from the next one by a divider.
void DrawLookSwitches(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const int cw = cell.Width() / 4, h = cell.Height();
  for (int col = 0; col < 4; ++col) {
    Canvas part(cw, h);
    const bool openLeft = col == 1 || col == 2, openRight = col == 0 || col == 1;
    LookPlate(part, state, theme, openLeft, false, openRight, false, openRight);
    cell.Paste(part, col * cw, 0);
  }
}

std::vector<std::string> LookStates(const std::string& image, const std::vector<std::string>& roles) {
  std::vector<std::string> out;
  for (const std::string& role : roles) out.push_back(image + "@" + role);
  return out;
}

}  // namespace

void AddRibbonLookImages(std::vector<ThemeImage>& images) {
  const Transparency A = Transparency::Alpha;
  // The split button's part tables: the command part's six states (hot,
  // pressed, checked, checked and hot, a disabled part under the mouse, the
  // other part hot), the drop-down part's five; the joined pieces of a
  // grouped row add their face at rest in front.
  const std::vector<std::string> command = {"hot", "pressed", "checked", "checkedHot", "look.partOff", "look.lit"};
  const std::vector<std::string> dropDown = {"hot", "pressed", "checked", "look.partOff", "look.lit"};
  std::vector<std::string> joinedCommand = {"look.joined"}, joinedDropDown = {"look.joined"};
  joinedCommand.insert(joinedCommand.end(), command.begin(), command.end());
  joinedDropDown.insert(joinedDropDown.end(), dropDown.begin(), dropDown.end());

  const ThemeImage list[] = {
      {"TOOLBARBUTTONS50", "ToolbarButtons50.png", LookStates("b50", {"hot", "pressed", "checked", "checkedHot"}), 24,
       50, {8, 8, 8, 8}, A, DrawLookPlate},
      {"TOOLBARBUTTONSSPLIT22", "ToolbarSplit22.png", LookStates("s22", command), 24, 22, {2, 2, 2, 2}, A,
       DrawLookOpenRight},
      {"TOOLBARBUTTONSSPLITDROPDOWN22", "ToolbarSplitArrow22.png", LookStates("d22", dropDown), 12, 22, {2, 2, 2, 2},
       A, DrawLookOpenLeft},
      {"TOOLBARBUTTONSSPLIT50", "ToolbarSplit50.png", LookStates("s50", command), 40, 36, {2, 2, 2, 2}, A,
       DrawLookOpenBottom},
      {"TOOLBARBUTTONSSPLITDROPDOWN50", "ToolbarSplitArrow50.png", LookStates("d50", dropDown), 40, 28, {2, 2, 2, 2}, A,
       DrawLookOpenTop},
      {"TOOLBARBUTTONSSPECIALSPLITLEFT", "ToolbarJoinSplitLeft.png", LookStates("jl", joinedCommand), 24, 22,
       {2, 2, 2, 2}, A, DrawLookOpenRight},
      {"TOOLBARBUTTONSSPECIALSPLITCENTER", "ToolbarJoinSplitCentre.png", LookStates("jc", joinedCommand), 24, 22,
       {2, 2, 2, 2}, A, DrawLookJoinCentre},
      {"TOOLBARBUTTONSSPECIALSPLITDROPDOWNRIGHT", "ToolbarJoinArrowRight.png", LookStates("jr", joinedDropDown), 12, 22,
       {2, 2, 2, 2}, A, DrawLookOpenLeft},
      {"TOOLBARBUTTONSSPECIALSPLITDROPDOWNCENTER", "ToolbarJoinArrowCentre.png", LookStates("jd", joinedDropDown), 12,
       22, {2, 2, 2, 2}, A, DrawLookJoinCentre},
      {"TOOLBARBUTTONSCOMBODROPDOWN", "ToolbarComboButton.png",
       LookStates("combo", {"look.field", "look.lit", "hot", "pressed", "look.partOff"}), 14, 20, {2, 2, 2, 2}, A,
       DrawLookBox},
      {"TOOLBARBUTTONSPINARROWSVERTICAL", "ToolbarSpinButtons.png",
       {"up@look.field", "up@look.lit", "up@hot", "up@pressed", "up@look.partOff", "down@look.field", "down@look.lit",
        "down@hot", "down@pressed", "down@look.partOff"},
       17, 10, {2, 2, 2, 2}, A, DrawLookSpin},
      {"TOOLBARBUTTONSPINARROWGLYPHS", "ToolbarSpinGlyphs.png",
       {"up@normal", "up@active", "up@pressed", "up@disabled", "down@normal", "down@active", "down@pressed",
        "down@disabled", "left@normal", "left@active", "left@pressed", "left@disabled", "right@normal", "right@active",
        "right@pressed", "right@disabled"},
       7, 6, {0, 0, 0, 0}, A, DrawLookSpinGlyph},
      {"TOOLBARFACEHORIZONTAL", "ToolbarFaceHorizontal.png", {"look.face"}, 24, 26, {5, 5, 5, 5}, A, DrawLookFace},
      {"TOOLBARFACEVERTICAL", "ToolbarFaceVertical.png", {"look.face"}, 26, 24, {5, 5, 5, 5}, A, DrawLookFace},
      {"TOOLBAREXPANDBUTTONHORIZONTAL", "ToolbarExpandHorizontal.png",
       LookStates("eh", {"look.expand", "hot", "pressed"}), 12, 24, {3, 3, 3, 3}, A, DrawLookPlate},
      {"TOOLBAREXPANDBUTTONVERTICAL", "ToolbarExpandVertical.png", LookStates("ev", {"look.expand", "hot", "pressed"}),
       24, 12, {3, 3, 3, 3}, A, DrawLookPlate},
      {"POPUPBARRESIZEGRIPPERFACE", "PopupGripperFace.png", {"look.gripperFace"}, 16, 9, {1, 1, 1, 1}, A,
       DrawLookGripperFace},
      {"MENUCHECKEDITEM", "MenuCheckedItem.png", LookStates("mc", {"checked", "look.menuOff"}), 22, 22, {2, 2, 2, 2}, A,
       DrawLookSmallPlate},
      {"MENUCHECKEDITEMMARK", "MenuCheckMark.png", {"check@normal", "check@disabled", "radio@normal", "radio@disabled"},
       16, 16, {0, 0, 0, 0}, A, DrawLookMenuMark},
      {"MENUSELECTEDITEM22", "MenuSelected22.png", {"hot"}, 24, 22, {4, 4, 4, 4}, A, DrawLookPlate},
      {"MENUSELECTEDDISABLEDITEM22", "MenuSelectedOff22.png", {"look.menuOff"}, 24, 22, {4, 4, 4, 4}, A, DrawLookPlate},
      {"MENUSELECTEDITEM54", "MenuSelected54.png", {"hot"}, 24, 54, {4, 4, 4, 4}, A, DrawLookPlate},
      {"MENUSELECTEDDISABLEDITEM54", "MenuSelectedOff54.png", {"look.menuOff"}, 24, 54, {4, 4, 4, 4}, A,
       DrawLookPlate},
      {"TOOLBARBUTTONDROPDOWNGLYPH", "ToolbarDropGlyph.png", {"normal", "active", "pressed", "disabled"}, 5, 4,
       {0, 0, 0, 0}, A, DrawLookDropGlyph},
      {"MENUPOPUPGLYPH", "MenuPopupGlyph.png", {"normal", "disabled"}, 4, 7, {0, 0, 0, 0}, A, DrawLookPopupGlyph},
      {"MENUSPLITITEM", "MenuSplitItem.png", LookStates("ms", {"look.clear", "look.lit", "hot"}), 24, 38,
       {2, 2, 2, 2}, A, DrawLookOpenRight},
      {"MENUSPLITDROPDOWN", "MenuSplitArrow.png", LookStates("md", {"look.menuSplit", "hot", "pressed"}), 26, 22,
       {2, 2, 2, 2}, A, DrawLookOpenLeft},
      {"TOOLTIPFRAME", "TooltipFrame.png", {"look.tip"}, 12, 12, {3, 3, 3, 3}, A, DrawLookTipFrame},
  };
  images.insert(images.end(), std::begin(list), std::end(list));

  // Drawn at their own size.
  ThemeImage row{"POPUPBARRESIZEGRIPPERHEIGHT", "PopupGripperRow.png", {"dots"}, 15, 4, {0, 0, 0, 0}, A,
                 DrawLookGripperRow};
  ThemeImage corner{"POPUPBARRESIZEGRIPPERWIDTH", "PopupGripperCorner.png", {"dots"}, 12, 12, {0, 0, 0, 0}, A,
                    DrawLookGripperCorner};
  ThemeImage divider{"STATUSBARDEVIDER", "StatusDivider.png", {"divider"}, 6, 22, {0, 0, 0, 0}, A,
                     DrawLookStatusDivider};
  // Cut into its four columns by the look, each stretched with margins 2.
  ThemeImage switches{"STATUSBARSWITCHES", "StatusSwitches.png",
                      LookStates("sw", {"look.switch", "hot", "pressed", "checked", "checkedHot", "look.partOff"}),
                      76, 22, {2, 2, 2, 2}, A, DrawLookSwitches};
  // Drawn 2 pixels wide: only its rows stretch.
  ThemeImage separator{"STATUSBARSEPARATOR", "StatusSeparator.png", {"separator"}, 2, 22, {0, 2, 0, 2}, A,
                       DrawLookStatusSeparator};
  separator.ownWidth = true;
  images.push_back(separator);
  for (ThemeImage* image : {&row, &corner, &divider, &switches}) {
    image->ownSize = true;
    images.push_back(*image);
  }
}

void AddRibbonLookKeys(std::vector<ThemeKey>& keys) {
  const ThemeKey list[] = {
      {"Ribbon", "GroupClientText"},
      {"Ribbon", "ControlEditNormal"},
      {"Ribbon", "ControlEditSelected"},
      {"Ribbon", "MenuPopupText"},
      {"Ribbon", "MenuPopupGripper"},
      {"Ribbon", "MenuPopupExpandedGripperLight"},
      {"Ribbon", "MenuPopupExpandedGripperDark"},
      {"Ribbon", "ControlHighlightText"},
      {"Ribbon", "MenuPopupSeparator"},
      {"Ribbon", "RibbonText"},
      {"Ribbon", "RibbonGrayText"},
      {"Ribbon", "MenuPopupGripperShadow"},
      {"Toolbar", "ControlEditDisabledBorder"},
      {"Window", "TooltipLight"},
      {"Window", "TooltipDark"},
      {"Window", "TooltipBorder"},
  };
  keys.insert(keys.end(), std::begin(list), std::end(list));
}

}  // namespace themeart
