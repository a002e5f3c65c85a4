#include "Mockup.h"

#include <algorithm>
#include <stdexcept>

namespace skinart {

namespace {

class PartDrawer {
 public:
  PartDrawer(Canvas& target, const std::vector<SkinPart>& parts) : m_target(target), m_parts(parts) {}

  // Draws a part's frame (1-based state) into the rectangle as the framework does.
  void Draw(const std::string& section, int state, int x0, int y0, int x1, int y1) {
    const SkinPart& p = Find(section);
    const int frame = (state < 1 || state > static_cast<int>(p.states.size())) ? 0 : state - 1;
    Canvas src(p.width, p.height);
    p.paint(src, frame);
    if (p.sizing == "TrueSize") {
      const int w = std::min(p.width, x1 - x0), h = std::min(p.height, y1 - y0);
      const int x = std::max(x0, (x0 + x1 - w) / 2), y = std::max(y0, (y0 + y1 - h) / 2);
      Blit(src, 0, 0, p.width, p.height, x, y, x + w, y + h);
    } else {
      NineGrid(src, p.margins, x0, y0, x1, y1);
    }
    if (p.glyph) {
      Canvas g(p.glyphWidth, p.glyphHeight);
      p.glyph(g, frame);
      const int x = (x0 + x1 - p.glyphWidth) / 2, y = std::max(y0, (y0 + y1 - p.glyphHeight) / 2);
      Blit(g, 0, 0, p.glyphWidth, p.glyphHeight, x, y, x + p.glyphWidth, y + p.glyphHeight);
    }
  }

 private:
  const SkinPart& Find(const std::string& section) {
    for (const SkinPart& p : m_parts)
      if (p.section == section) return p;
    throw std::runtime_error("mock-up: no part " + section);
  }

  void NineGrid(const Canvas& s, const Margins& m, int x0, int y0, int x1, int y1) {
    const int sw = s.Width(), sh = s.Height(), dw = x1 - x0, dh = y1 - y0;
    const int xs[4] = {0, m.left, sw - m.right, sw}, ys[4] = {0, m.top, sh - m.bottom, sh};
    const int xd[4] = {x0, x0 + m.left, x1 - m.right, x1}, yd[4] = {y0, y0 + m.top, y1 - m.bottom, y1};
    (void)dw;
    (void)dh;
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) Blit(s, xs[i], ys[j], xs[i + 1], ys[j + 1], xd[i], yd[j], xd[i + 1], yd[j + 1]);
  }

  // Nearest-neighbour copy with alpha blending.
  void Blit(const Canvas& s, int sx0, int sy0, int sx1, int sy1, int dx0, int dy0, int dx1, int dy1) {
    if (sx1 <= sx0 || sy1 <= sy0 || dx1 <= dx0 || dy1 <= dy0) return;
    for (int y = dy0; y < dy1; ++y)
      for (int x = dx0; x < dx1; ++x) {
        const int sx = sx0 + (x - dx0) * (sx1 - sx0) / (dx1 - dx0), sy = sy0 + (y - dy0) * (sy1 - sy0) / (dy1 - dy0);
        const Colour& c = s.At(sx, sy);
        if (c.a > 0 && x >= 0 && y >= 0 && x < m_target.Width() && y < m_target.Height())
          m_target.FillPixels(x, y, x + 1, y + 1, c);
      }
  }

  Canvas& m_target;
  const std::vector<SkinPart>& m_parts;
};

}  // namespace

Canvas DrawMockup(const SkinDescription& k, const std::vector<SkinPart>& parts, std::vector<MockupText>& texts) {
  const int W = 506, H = 420, cap = 28, b = 4;
  Canvas c(W, H);
  PartDrawer d(c, parts);
  const Colour face = k.Col("face"), window = k.Col("window"), border = k.Col("border");
  auto text = [&](int x, int y, const std::string& t, const std::string& colour, int size = 12, bool bold = false) {
    texts.push_back({x, y, size, k.Col(colour).Rgb24(), bold, t});
  };

  // Frame and caption.
  c.FillPixels(0, 0, W, H, face);
  d.Draw("Window.Caption", 1, 0, 0, W, cap);
  d.Draw("Window.FrameLeft", 1, 0, cap, b, H - b);
  d.Draw("Window.FrameRight", 1, W - b, cap, W, H - b);
  d.Draw("Window.FrameBottom", 1, 0, H - b, W, H);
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
  c.FillPixels(L, y, L + 330, y + 23, border);
  c.FillPixels(L + 1, y + 1, L + 329, y + 22, window);
  text(L + 6, y + 4, "C:\\Program Files\\Varlo", "text");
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
  d.Draw("Progress.Bar", 1, L + 230, y + 5, L + 430, y + 19);
  d.Draw("Progress.Chunk", 1, L + 232, y + 7, L + 232 + 120, y + 17);

  // A text box with its vertical scroll bar (thumb hot).
  y += 36;
  const int tx1 = L + 430, ty1 = y + 86, sb = tx1 - 1 - 17;
  c.FillPixels(L, y, tx1, ty1, border);
  c.FillPixels(L + 1, y + 1, tx1 - 1, ty1 - 1, window);
  d.Draw("Scrollbar.ArrowBtn", 17, sb, y + 1, sb + 17, y + 18);
  d.Draw("Scrollbar.LowerTrackVert", 1, sb, y + 18, sb + 17, y + 30);
  d.Draw("Scrollbar.ThumbBtnVert", 2, sb, y + 30, sb + 17, y + 56);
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
  int bx = W - b - 14 - bw;
  d.Draw("Button.PushButton", 5, bx, bt, bx + bw, bt + bh);
  text(bx + 24, bt + 5, "Next >", "text");
  bx -= bw + 8;
  d.Draw("Button.PushButton", 4, bx, bt, bx + bw, bt + bh);
  text(bx + 24, bt + 5, "< Back", "grayText");
  bx -= bw + 8;
  d.Draw("Button.PushButton", 1, bx, bt, bx + bw, bt + bh);
  text(bx + 24, bt + 5, "Cancel", "text");
  return c;
}

}  // namespace skinart
