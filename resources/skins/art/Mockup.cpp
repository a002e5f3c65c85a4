/*
 * Paints a sample dialog and a three-row DPI sheet from a skin's parts, on plain fills in colours
 * looked up by key in the description. Both entry points lay out in fixed canvas pixels and send
 * the skin's images through PartDrawer, which finds a part by section, paints one frame on a
 * scratch canvas and copies it centred or as a nine-grid. Later draws cover earlier ones, so the
 * order of calls is the stacking order. Captions are appended to the caller's list, never cleared
 * here.
 */
#include "Mockup.h"

#include <algorithm>
#include <stdexcept>

namespace skinart {

namespace {

// Keeps references to the canvas and the part list, so both must outlive it. Nothing is cached: a
// frame is painted anew for each Draw.
class PartDrawer {
 public:
  // The scale reaches only TrueSize images. Nine-grid parts take their size from the rectangle, so
  // the caller scales that instead.
  PartDrawer(Canvas& target, const std::vector<SkinPart>& parts, float scale = 1.0f)
      : m_target(target), m_parts(parts), m_scale(scale) {}

  // Draws a part's frame (1-based state) into the rectangle as the framework does.
  void Draw(const std::string& section, int state, int x0, int y0, int x1, int y1) {
    const SkinPart& p = Find(section);
    // A state outside 1..count falls back to the first frame: with four states, 4 gives frame 3,
    // while 0 and 5 both give frame 0. The calls below that pass 0 rely on this.
    const int frame = (state < 1 || state > static_cast<int>(p.states.size())) ? 0 : state - 1;
    Canvas src(p.width, p.height);
    p.paint(src, frame);
    if (p.sizing == "TrueSize") {
      // A scaled image larger than its rectangle is squeezed to fit, each axis on its own, not
      // cropped. A 13-pixel image at 1.25 becomes 16 (16.25 + 0.5, cut).
      const int w = std::min(static_cast<int>(p.width * m_scale + 0.5f), x1 - x0);
      const int h = std::min(static_cast<int>(p.height * m_scale + 0.5f), y1 - y0);
      // An odd spare pixel goes to the right or bottom: 10 pixels in a slot of 17 leave 3 before
      // and 4 after.
      const int x = std::max(x0, (x0 + x1 - w) / 2), y = std::max(y0, (y0 + y1 - h) / 2);
      Blit(src, 0, 0, p.width, p.height, x, y, x + w, y + h);
    } else {
      NineGrid(src, p.margins, x0, y0, x1, y1);
    }
    // The glyph goes on after the background and keeps its own size at every scale. One taller
    // than the rectangle starts at its top and runs past the bottom; one wider overhangs both
    // sides.
    if (p.glyph) {
      Canvas g(p.glyphWidth, p.glyphHeight);
      p.glyph(g, frame);
      const int x = (x0 + x1 - p.glyphWidth) / 2, y = std::max(y0, (y0 + y1 - p.glyphHeight) / 2);
      Blit(g, 0, 0, p.glyphWidth, p.glyphHeight, x, y, x + p.glyphWidth, y + p.glyphHeight);
    }
  }

 private:
  // The name must match exactly and the first match wins. A missing section throws, so a skin has
  // to supply each part that the two pictures draw.
  const SkinPart& Find(const std::string& section) {
    for (const SkinPart& p : m_parts)
      if (p.section == section) return p;
    throw std::runtime_error("mock-up: no part " + section);
  }

  void NineGrid(const Canvas& s, const Margins& m, int x0, int y0, int x1, int y1) {
    const int sw = s.Width(), sh = s.Height(), dw = x1 - x0, dh = y1 - y0;
    // Cut positions in the source, and below them in the target. Corners copy 1:1, edges stretch
    // along one axis, the centre along both. A source 20 wide with side margins of 3, drawn into
    // 0..90, is cut at 0, 3, 17, 20 and lands at 0, 3, 87, 90, so its 14 middle columns each
    // repeat 6 times.
    const int xs[4] = {0, m.left, sw - m.right, sw}, ys[4] = {0, m.top, sh - m.bottom, sh};
    const int xd[4] = {x0, x0 + m.left, x1 - m.right, x1}, yd[4] = {y0, y0 + m.top, y1 - m.bottom, y1};
    (void)dw;
    (void)dh;
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) Blit(s, xs[i], ys[j], xs[i + 1], ys[j + 1], xd[i], yd[j], xd[i + 1], yd[j + 1]);
  }

  // Nearest-neighbour copy with alpha blending.
  void Blit(const Canvas& s, int sx0, int sy0, int sx1, int sy1, int dx0, int dy0, int dx1, int dy1) {
    // A zero margin gives an empty cell, and a rectangle narrower than its margins gives a
    // reversed middle one; both are skipped here.
    if (sx1 <= sx0 || sy1 <= sy0 || dx1 <= dx0 || dy1 <= dy0) return;
    for (int y = dy0; y < dy1; ++y)
      for (int x = dx0; x < dx1; ++x) {
        // The division rounds down, so the source position stays below sx1: with 14 columns spread
        // over 84, the last offset 83 gives 83 * 14 / 84 = 13.
        const int sx = sx0 + (x - dx0) * (sx1 - sx0) / (dx1 - dx0), sy = sy0 + (y - dy0) * (sy1 - sy0) / (dy1 - dy0);
        const Colour& c = s.At(sx, sy);
        // Clips to the canvas, not to the part's rectangle, so an overhanging glyph still shows.
        if (c.a > 0 && x >= 0 && y >= 0 && x < m_target.Width() && y < m_target.Height())
          m_target.FillPixels(x, y, x + 1, y + 1, c);
      }
  }

  Canvas& m_target;
  const std::vector<SkinPart>& m_parts;
  float m_scale;
};

}  // namespace

Canvas DrawMockup(const SkinDescription& k, const std::vector<SkinPart>& parts, std::vector<MockupText>& texts) {
  const int W = 506, H = 420, cap = 28, b = 4, panel = 340;
  Canvas c(W + panel, H);
  PartDrawer d(c, parts);
  const Colour face = k.Col("face"), window = k.Col("window"), border = k.Col("border");
  // Resolves the colour key at once and stores plain RGB, without its alpha. Positions are canvas
  // pixels, the same ones the drawing uses.
  auto text = [&](int x, int y, const std::string& t, const std::string& colour, int size = 12, bool bold = false) {
    texts.push_back({x, y, size, k.Col(colour).Rgb24(), bold, t});
  };

  // Frame and caption.
  c.FillPixels(0, 0, W + panel, H, face);
  d.Draw("Window.Caption", 1, 0, 0, W, cap);
  // The sides stop at H - b because the bottom piece spans the full width and takes both corners.
  d.Draw("Window.FrameLeft", 1, 0, cap, b, H - b);
  d.Draw("Window.FrameRight", 1, W - b, cap, W, H - b);
  d.Draw("Window.FrameBottom", 1, 0, H - b, W, H);
  // The buttons are placed from the right edge inwards: the first starts at 506 - 4 - 2 - 21 =
  // 479, and each step of 23 is a width of 21 and a gap of 2.
  int x = W - b - 2 - 21;
  const int by = (cap - 19) / 2 + 1;
  d.Draw("Window.CloseButton", 1, x, by, x + 21, by + 19);
  x -= 23;
  d.Draw("Window.MaxButton", 2, x, by, x + 21, by + 19);
  x -= 23;
  d.Draw("Window.MinButton", 1, x, by, x + 21, by + 19);
  text(b + 8, 7, "Varlo Setup", "captionText", 12);

  // Banner band with the page title.
  c.FillPixels(b, cap, W - b, cap + 62, window);
  c.FillPixels(b, cap + 62, W - b, cap + 63, k.Col("shadow3d"));
  text(b + 14, cap + 14, "Installation folder", "text", 15, true);
  text(b + 14, cap + 38, "Choose where Varlo is installed.", "grayText", 12);

  const int L = b + 20;
  int y = cap + 80;
  // Folder edit and a hot Browse button.
  text(L, y, "Folder:", "text");
  y += 18;
  // Fields are two nested fills: the border colour first, then the window colour one pixel further
  // in, which leaves a one-pixel outline.
  c.FillPixels(L, y, L + 330, y + 23, border);
  c.FillPixels(L + 1, y + 1, L + 329, y + 22, window);
  text(L + 6, y + 4, "C:\\Program Files\\Varlo", "text");
  // One pixel taller than the 23-pixel edit at top and bottom, 25 in all.
  d.Draw("Button.PushButton", 2, L + 340, y - 1, L + 430, y + 24);
  text(L + 360, y + 4, "Browse...", "text");

  // Check boxes and radio buttons.
  y += 40;
  d.Draw("Button.CheckBox", 5, L, y, L + 13, y + 13);
  text(L + 20, y - 1, "Create a desktop shortcut", "text");
  d.Draw("Button.CheckBox", 2, L + 230, y, L + 243, y + 13);
  text(L + 250, y - 1, "Start with Windows", "text");
  y += 24;
  d.Draw("Button.RadioButton", 5, L, y, L + 13, y + 13);
  text(L + 20, y - 1, "Everyone", "text");
  d.Draw("Button.RadioButton", 1, L + 230, y, L + 243, y + 13);
  text(L + 250, y - 1, "Only me", "text");
  y += 24;
  d.Draw("Button.CheckBox", 8, L, y, L + 13, y + 13);
  text(L + 20, y - 1, "Send usage data (not available)", "grayText");

  // A combo box with its drop-down button, and a progress bar.
  y += 30;
  c.FillPixels(L, y, L + 200, y + 23, border);
  c.FillPixels(L + 1, y + 1, L + 199, y + 22, window);
  d.Draw("ComboBox.DropDownButton", 1, L + 199 - 17, y + 1, L + 199, y + 22);
  text(L + 6, y + 4, "English", "text");
  // The progress bar's client edge: a border line and a pixel of the face.
  c.FillPixels(L + 230, y + 3, L + 430, y + 20, border);
  c.FillPixels(L + 231, y + 4, L + 429, y + 19, face);
  d.Draw("Progress.Bar", 1, L + 232, y + 5, L + 428, y + 18);
  // Shares the bar's top left corner and must follow it; 120 of the bar's 196 pixels are filled.
  d.Draw("Progress.Chunk", 1, L + 232, y + 5, L + 232 + 120, y + 18);

  // A text box with its vertical scroll bar (thumb hot).
  y += 36;
  // The scroll bar sits inside the one-pixel border. Its pieces have to tile the 84 pixels between
  // the border lines: 17 + 12 + 26 + 12 + 17. Changing the box height changes only the lower
  // track.
  const int tx1 = L + 430, ty1 = y + 86, sb = tx1 - 1 - 17;
  c.FillPixels(L, y, tx1, ty1, border);
  c.FillPixels(L + 1, y + 1, tx1 - 1, ty1 - 1, window);
  d.Draw("Scrollbar.ArrowBtn", 17, sb, y + 1, sb + 17, y + 18);
  d.Draw("Scrollbar.LowerTrackVert", 1, sb, y + 18, sb + 17, y + 30);
  d.Draw("Scrollbar.ThumbBtnVert", 2, sb, y + 30, sb + 17, y + 56);
  // Same rectangle as the thumb, and drawn after it so that it lies on top.
  d.Draw("Scrollbar.GripperVert", 2, sb, y + 30, sb + 17, y + 56);
  d.Draw("Scrollbar.UpperTrackVert", 1, sb, y + 56, sb + 17, ty1 - 18);
  d.Draw("Scrollbar.ArrowBtn", 18, sb, ty1 - 18, sb + 17, ty1 - 1);
  text(L + 6, y + 5, "END USER LICENSE AGREEMENT", "text", 12, true);
  text(L + 6, y + 24, "Please read the following terms carefully", "text");
  text(L + 6, y + 42, "before you install the software.", "text");
  text(L + 6, y + 60, "By installing you accept them.", "text");

  // Bottom line and the page buttons: Cancel, a disabled Back, the default Next.
  const int line = H - b - 46;
  c.FillPixels(b, line, W - b, line + 1, k.Col("shadow3d"));
  const int bt = line + 12, bw = 88, bh = 24;
  // Also placed from the right: 400, then 304 and 208, in steps of the 88-pixel width and a gap of
  // 8.
  int bx = W - b - 14 - bw;
  d.Draw("Button.PushButton", 5, bx, bt, bx + bw, bt + bh);
  text(bx + 24, bt + 5, "Next >", "text");
  bx -= bw + 8;
  d.Draw("Button.PushButton", 4, bx, bt, bx + bw, bt + bh);
  text(bx + 24, bt + 5, "< Back", "grayText");
  bx -= bw + 8;
  d.Draw("Button.PushButton", 1, bx, bt, bx + bw, bt + bh);
  text(bx + 24, bt + 5, "Cancel", "text");

  // Beside the dialog, the other controls on the dialog face.
  const int P = W + 16;
  // A group box holding a tab control with a header and list rows.
  y = 12;
  d.Draw("Button.GroupBox", 1, P, y + 6, P + 310, y + 196);
  // Wipes out the stretch of the group box's top edge behind the caption, so it must come after
  // the box.
  c.FillPixels(P + 8, y, P + 82, y + 14, face);
  text(P + 12, y - 1, "Components", "text");
  const int ty = y + 24;
  // The pane comes before the tabs: the middle tab reaches to ty + 26, two pixels over the pane's
  // top edge, and so joins it. It also starts two pixels higher than its neighbours and overlaps
  // the left one by two.
  d.Draw("Tab.Pane", 0, P + 12, ty + 24, P + 298, y + 186);
  d.Draw("Tab.TopTabItemLeftEdge", 1, P + 12, ty + 2, P + 82, ty + 24);
  d.Draw("Tab.TopTabItem", 3, P + 80, ty, P + 156, ty + 26);
  d.Draw("Tab.TopTabItemRightEdge", 2, P + 156, ty + 2, P + 226, ty + 24);
  text(P + 26, ty + 6, "General", "text");
  text(P + 96, ty + 4, "Features", "text");
  text(P + 172, ty + 6, "Advanced", "text");
  const int hy = ty + 34;
  d.Draw("Header.HeaderItem", 1, P + 20, hy, P + 170, hy + 22);
  d.Draw("Header.HeaderItem", 2, P + 170, hy, P + 240, hy + 22);
  // The class's own section fills the strip to the right of the last column.
  d.Draw("Header", 1, P + 240, hy, P + 290, hy + 22);
  d.Draw("Header.HeaderSortArrow", 1, P + 150, hy, P + 166, hy + 22);
  text(P + 28, hy + 4, "Feature", "text");
  text(P + 178, hy + 4, "Size", "text");
  const char* rows[] = {"Core files", "Shortcuts", "Documentation", "Samples"};
  for (int i = 0; i < 4; ++i) {
    const int ry = hy + 26 + i * 22;
    // Only rows 1 and 2 get a background; the others show the pane. It goes on before the row's
    // glyph, which would otherwise be covered.
    if (i == 1) d.Draw("ListView.ListItem", 3, P + 20, ry, P + 290, ry + 22);
    if (i == 2) d.Draw("ListView.ListItem", 2, P + 20, ry, P + 290, ry + 22);
    d.Draw("TreeView.Glyph", i == 0 ? 2 : 1, P + 24, ry, P + 36, ry + 22);
    text(P + 42, ry + 4, rows[i], "text");
    text(P + 178, ry + 4, std::to_string(12 + i * 7) + " MB", "text");
  }

  // A toolbar: a hot button, a checked one, a split button and a separator.
  y = 224;
  d.Draw("Toolbar.Button", 2, P, y, P + 28, y + 26);
  d.Draw("Toolbar.Button", 5, P + 30, y, P + 58, y + 26);
  d.Draw("Toolbar.Separator", 0, P + 60, y, P + 68, y + 26);
  d.Draw("Toolbar.SplitButton", 2, P + 70, y, P + 98, y + 26);
  d.Draw("Toolbar.SplitButtonDropDown", 2, P + 98, y, P + 112, y + 26);
  for (int i = 0; i < 3; ++i) {
    // The extra 10 moves the third square past the separator: 7 + 60 + 10 = 77, which is 7 into
    // the split button at 70, as in the other two buttons.
    const int gx = P + 7 + i * 30 + (i == 2 ? 10 : 0);
    c.Fill(RoundRect(gx, y + 6, gx + 14, y + 20, 2), k.Col("accent").WithAlpha(0.85f));
  }
  // A track bar with tics, and a spin.
  d.Draw("TrackBar.Track", 1, P + 130, y + 8, P + 250, y + 12);
  for (int i = 0; i <= 6; ++i) c.FillPixels(P + 132 + i * 19, y + 22, P + 133 + i * 19, y + 25, k.Col("glyphMuted"));
  d.Draw("TrackBar.ThumbBottom", 4, P + 180, y, P + 191, y + 20);
  c.FillPixels(P + 262, y, P + 296, y + 24, border);
  c.FillPixels(P + 263, y + 1, P + 295, y + 23, window);
  text(P + 268, y + 4, "3", "text");
  d.Draw("Spin.Up", 2, P + 296, y, P + 311, y + 12);
  d.Draw("Spin.Down", 1, P + 296, y + 12, P + 311, y + 24);

  // A popup menu: a checked item, the hot item with a submenu, a disabled
  // item, a separator.
  y = 266;
  // The height is 4 above, four rows of 22, 6 for the separator and 6 below. Adding an item means
  // changing this sum, since the border is drawn before the rows.
  const int mx0 = P, mx1 = P + 200, my1 = y + 4 + 4 * 22 + 6 + 6;
  d.Draw("Menu.PopupBorders", 0, mx0, y, mx1, my1);
  d.Draw("Menu.PopupBackground", 0, mx0 + 3, y + 3, mx1 - 3, my1 - 3);
  d.Draw("Menu.PopupGutter", 0, mx0 + 3, y + 3, mx0 + 3 + 28, my1 - 3);
  int iy = y + 4;
  d.Draw("Menu.PopupCheckBackground", 2, mx0 + 3, iy, mx0 + 25, iy + 22);
  d.Draw("Menu.PopupCheck", 1, mx0 + 3, iy, mx0 + 25, iy + 22);
  text(mx0 + 36, iy + 4, "Show details", "text");
  iy += 22;
  d.Draw("Menu.PopupItem", 2, mx0 + 3, iy, mx1 - 3, iy + 22);
  text(mx0 + 36, iy + 4, "Language", "text");
  d.Draw("Menu.PopupSubmenu", 1, mx1 - 19, iy, mx1 - 10, iy + 22);
  iy += 22;
  text(mx0 + 36, iy + 4, "Repair", "grayText");
  iy += 22;
  // Starts where the 28-pixel gutter ends, so the line does not cross it.
  d.Draw("Menu.PopupSeparator", 0, mx0 + 3 + 28, iy, mx1 - 3, iy + 6);
  iy += 6;
  d.Draw("Menu.SystemClose", 1, mx0 + 4, iy + 1, mx0 + 24, iy + 21);
  text(mx0 + 36, iy + 4, "Close", "text");
  text(mx1 - 58, iy + 4, "Alt+F4", "grayText");

  // Radio buttons and check boxes in their states, for a close look.
  const int sx = P + 216;
  // Each column is a run of four states, one per row: 1-4, 5-8 and 9-12 for check boxes, 1-4 and
  // 5-8 for radio buttons.
  for (int i = 0; i < 4; ++i) {
    d.Draw("Button.CheckBox", i + 1, sx, y + 4 + i * 22, sx + 13, y + 17 + i * 22);
    d.Draw("Button.CheckBox", i + 5, sx + 22, y + 4 + i * 22, sx + 35, y + 17 + i * 22);
    d.Draw("Button.CheckBox", i + 9, sx + 44, y + 4 + i * 22, sx + 57, y + 17 + i * 22);
    d.Draw("Button.RadioButton", i + 1, sx + 66, y + 4 + i * 22, sx + 79, y + 17 + i * 22);
    d.Draw("Button.RadioButton", i + 5, sx + 88, y + 4 + i * 22, sx + 101, y + 17 + i * 22);
  }
  return c;
}

Canvas DrawDpiSample(const SkinDescription& k, const std::vector<SkinPart>& parts, std::vector<MockupText>& texts) {
  const float scales[] = {1.0f, 1.25f, 1.5f};
  const int W = 760, rowH = 100;
  Canvas c(W, rowH * 3);
  c.FillPixels(0, 0, W, rowH * 3, k.Col("face"));
  const Colour border = k.Col("border"), window = k.Col("window");
  for (int r = 0; r < 3; ++r) {
    const float s = scales[r];
    // Rounds to the nearest pixel with halves up, as PartDrawer does, so a 13-pixel true-size
    // image exactly fills a rectangle of S(13): 13, 16 or 20.
    auto S = [s](float v) { return static_cast<int>(v * s + 0.5f); };
    // A drawer per row, because the scale is fixed when it is made.
    PartDrawer d(c, parts, s);
    const int top = r * rowH + 6;
    texts.push_back({6, top + 2, 11, k.Col("grayText").Rgb24(), false, std::to_string(static_cast<int>(96 * s)) + " DPI"});
    // A caption 24 pixels high plus the scaled borders, its buttons sized as
    // the framework sizes them.
    const int t = S(2) + S(2), capH = 24 + t, x0 = 70, x1 = 250;
    d.Draw("Window.Caption", 1, x0, top, x1, top + capH);
    // Whole-number division makes the first term 8 / 19 = 0, so the width is 21 * h / 19. The
    // buttons shrink as the scale grows, since the caption's 24 pixels stay while S(5) increases:
    // 21 x 19, 19 x 18, then 17 x 16.
    const int h = capH - t - S(5), w = (21 - 19) * 4 / 19 + 21 * h / 19;
    int bx = x1 - t - S(2) - w;
    const int by = top + (capH - h) / 2;
    for (const char* b : {"Window.CloseButton", "Window.MaxButton", "Window.MinButton"}) {
      // Index 7 is the first letter after "Window.", so the test picks out only MaxButton, for its
      // second state.
      d.Draw(b, b[7] == 'M' && b[8] == 'a' ? 2 : 1, bx, by, bx + w, by + h);
      bx -= w + S(2);
    }
    // Push buttons, normal and default.
    int x = 266;
    d.Draw("Button.PushButton", 1, x, top, x + S(75), top + S(23));
    // Offset and height are rounded separately so that both buttons are equally tall: at 1.5 the
    // end is 41 + 35 = 76, where S(50) would give 75.
    d.Draw("Button.PushButton", 5, x, top + S(27), x + S(75), top + S(27) + S(23));
    x += S(75) + 12;
    // Check boxes and radio buttons, unchecked and checked.
    const int g = S(13);
    d.Draw("Button.CheckBox", 1, x, top + 2, x + g, top + 2 + g);
    d.Draw("Button.CheckBox", 5, x + g + 8, top + 2, x + 2 * g + 8, top + 2 + g);
    d.Draw("Button.RadioButton", 1, x, top + g + 10, x + g, top + 2 * g + 10);
    d.Draw("Button.RadioButton", 5, x + g + 8, top + g + 10, x + 2 * g + 8, top + 2 * g + 10);
    x += 2 * g + 24;
    // An edit with its one-line border and a progress bar.
    c.FillPixels(x, top, x + S(90), top + S(21), border);
    c.FillPixels(x + 1, top + 1, x + S(90) - 1, top + S(21) - 1, window);
    const int py = top + S(27);
    c.FillPixels(x, py, x + S(90), py + S(14), border);
    c.FillPixels(x + 1, py + 1, x + S(90) - 1, py + S(14) - 1, k.Col("face"));
    d.Draw("Progress.Bar", 1, x + 2, py + 2, x + S(90) - 2, py + S(14) - 2);
    d.Draw("Progress.Chunk", 1, x + 2, py + 2, x + S(55), py + S(14) - 2);
    x += S(90) + 12;
    // A tab, a combo box's drop-down button and a scroll bar, 17 pixels wide
    // at every DPI as the programs set it.
    d.Draw("Tab.TopTabItem", 3, x, top, x + S(60), top + S(22));
    d.Draw("ComboBox.DropDownButton", 2, x, top + S(27), x + 17, top + S(27) + S(21));
    x += S(60) + 12;
    d.Draw("Scrollbar.ArrowBtn", 17, x, top, x + 17, top + 17);
    d.Draw("Scrollbar.ThumbBtnVert", 2, x, top + 17, x + 17, top + S(50));
    d.Draw("Scrollbar.GripperVert", 2, x, top + 17, x + 17, top + S(50));
    // The lowest piece of a row: at 1.5 it ends at 6 + 75 + 17 = 98, just inside the 100 pixels of
    // rowH.
    d.Draw("Scrollbar.ArrowBtn", 18, x, top + S(50), x + 17, top + S(50) + 17);
  }
  return c;
}

}  // namespace skinart
