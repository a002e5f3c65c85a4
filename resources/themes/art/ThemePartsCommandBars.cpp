// The command bars' image and INI keys: the MDI workspace's top band
// ("WORKSPACETOPLEFT") and the colours the bitmap command-bar look reads
// from the "Toolbar", "Window", "Workspace" and "StatusBar" sections.
#include "ThemeParts.h"

namespace themeart {

using skinart::Colour;
using skinart::Canvas;

namespace {

// The workspace's top band: a vertical fade from "workspace.top.light" to
// "workspace.top.fill" (the colour the workspace gradient starts with, so
// the band meets it without a seam), with a soft light sweep at the left
// that has faded out before the last column. The look draws the band at
// its own size and stretches its last column to the workspace's right.
void DrawWorkspaceTop(Canvas& cell, const std::string& state, const ThemeDescription& theme) {
  const int w = cell.Width(), h = cell.Height();
  const Colour light = theme.Col(state + ".light"), fill = theme.Col(state + ".fill");
  const Colour sweep = theme.Col(state + ".sweep");
  const int fade = w * 3 / 4;  // the sweep is gone from here on
  for (int y = 0; y < h; ++y) {
    const float ty = h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 1.0f;
    const Colour row = light.Mix(fill, ty);
    for (int x = 0; x < w; ++x) {
      float s = 0.0f;
      if (x < fade) {
        const float tx = 1.0f - static_cast<float>(x) / static_cast<float>(fade);
        s = tx * tx * (1.0f - ty) * sweep.a;
      }
      Colour c = row.Mix(Colour{sweep.r, sweep.g, sweep.b, 1.0f}, s);
      c.a = 1.0f;
      cell.FillPixels(x, y, x + 1, y + 1, c);
    }
  }
}

}  // namespace

void AddCommandBarImages(std::vector<ThemeImage>& images) {
  // Drawn at its own size, its last column stretched: nothing between the
  // margins must stay alike (one column lies there).
  ThemeImage workspace{"WORKSPACETOPLEFT", "WorkspaceTopLeft.png", {"workspace.top"}, 160, 48, {159, 0, 0, 0},
                       Transparency::Alpha, DrawWorkspaceTop};
  workspace.ownSize = true;
  images.push_back(workspace);
}

void AddCommandBarKeys(std::vector<ThemeKey>& keys) {
  const ThemeKey bars[] = {
      // Tool bars, menus and their decorations.
      {"Toolbar", "DockBarFace"},
      {"Toolbar", "ToolbarFaceLight"},
      {"Toolbar", "ToolbarFaceDark"},
      {"Toolbar", "ToolbarFaceShadow"},
      {"Toolbar", "ControlToolbarExpandLight"},
      {"Toolbar", "ControlToolbarExpandDark"},
      {"Toolbar", "ControlHighlightPopupedLight"},
      {"Toolbar", "ControlHighlightPopupedDark"},
      {"Toolbar", "MenuPopupGripperLight"},
      {"Toolbar", "MenuPopupGripperDark"},
      {"Toolbar", "MenuPopupExpandedGripperLight"},
      {"Toolbar", "MenuPopupExpandedGripperDark"},
      {"Toolbar", "MenuPopupTearOffGripper"},
      {"Toolbar", "MenuBarText"},
      {"Toolbar", "MenuPopupBorder"},
      {"Toolbar", "ToolbarGripper"},
      {"Toolbar", "FloatingBarBorder"},
      {"Toolbar", "ToolbarFace"},
      {"Toolbar", "ToolbarSeparator"},
      {"Toolbar", "ControlDisabledIcon"},
      {"Toolbar", "ControlDisabledIconLight"},
      {"Toolbar", "ControlDisabledIconDark"},
      {"Toolbar", "ControlLabel"},
      {"Toolbar", "ControlEditBorder"},
      {"Toolbar", "FloatingBarGripper"},
      {"Toolbar", "FloatingBarGripperText"},
      // State faces: the fills and borders, and the gradients of the
      // stock colour sets' highlights.
      {"Window", "HighlightSelectedBorder"},
      {"Window", "HighlightPressed"},
      {"Window", "HighlightPressedBorder"},
      {"Window", "HighlightCheckedBorder"},
      {"Window", "HighlightSelectedLight"},
      {"Window", "HighlightSelectedDark"},
      {"Window", "HighlightCheckedLight"},
      {"Window", "HighlightCheckedDark"},
      {"Window", "HighlightPressedLight"},
      {"Window", "HighlightPressedDark"},
      // The MDI workspace.
      {"Workspace", "AppWorkspace"},
      {"Workspace", "WorkspaceClientTop"},
      {"Workspace", "WorkspaceClientMiddle"},
      {"Workspace", "WorkspaceClientBottom"},
      // The status bar's face and its shadow line.
      {"StatusBar", "StatusBarShadow"},
      {"StatusBar", "StatusBarFaceTopLight"},
      {"StatusBar", "StatusBarFaceTopDark"},
      {"StatusBar", "StatusBarFaceBottomLight"},
      {"StatusBar", "StatusBarFaceBottomDark"},
  };
  keys.insert(keys.end(), std::begin(bars), std::end(bars));
}

}  // namespace themeart
