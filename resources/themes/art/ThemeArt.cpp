// themeart: draws the images of one bitmap theme and writes its INI text and
// the resource script that carries them, refusing a theme the painters
// could not use as it stands.
//
//   themeart --out DIR --rc FILE [--required FILE] [--table FILE] [--preview DIR] DESCRIPTION.theme
//
// Writes DIR/<name>/*.png (32-bit RGBA, states one under another, state 0 on
// top) and DIR/<name>.ini (ASCII, CR LF after every line, the last included:
// the store does not read a last line without one). --rc writes the
// resource lines: the INI as a TEXTFILE named after its file with '.' as '_'
// ("KestroTheme.ini" -> KESTROTHEME_INI), each image as a PNG named after its
// path in the INI's [Images] section (KestroTheme\ToolbarButtons22.png ->
// KESTROTHEME_TOOLBARBUTTONS22_PNG), so that two themes can share a module.
// --required names the images that must exist, one a line. --table writes a
// C++ header mapping (image, state) and (section, key) of a state-coded
// theme to their flat colours. --preview writes every image at 1:1 and 8:1
// and stretched as the store's nine-grid does at 1.25, 1.5 and 2 times.
//
// Exits 1, naming the image or key, when an image's height is not a whole
// number of its states, when something drawn is magenta (outside the
// transparent areas of a magenta-keyed image), when what lies between the
// sizing margins varies along the stretch (a stretched border would not stay
// one pixel), when two states of an image look alike, when two context hues
// lie too close to tell apart, when one image's file name begins another's,
// when a required image
// is missing, or when two keys of the INI share the store's key hash.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ThemeDescription.h"
#include "ThemeParts.h"
#include "resources/skins/art/Canvas.h"
#include "resources/skins/art/Png.h"

namespace fs = std::filesystem;
using skinart::Canvas;
using skinart::Colour;
using skinart::ResourceName;
using skinart::Upper;
using namespace themeart;

namespace {

// The store's hash of a value's name: section then key, each character upper
// cased, hash * 33 + character, in 32 bits.
uint32_t KeyHash(const std::string& section, const std::string& key) {
  uint32_t hash = 0;
  for (char c : section) hash = hash * 33 + static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(c)));
  for (char c : key) hash = hash * 33 + static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(c)));
  return hash;
}

// Flat, clearly different colours for the state-coded theme, in a fixed order.
class CodedColours {
 public:
  uint32_t Next() {
    while (true) {
      m_seed = m_seed * 1103515245u + 12345u;
      const uint32_t rgb = (m_seed >> 4) & 0xFFFFFF;
      const int r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
      if (r + g + b < 60 || r + g + b > 720) continue;
      if (Distance(rgb, 0xFF00FF) < 60) continue;
      bool close = false;
      for (uint32_t o : m_used) close = close || Distance(rgb, o) < 40;
      if (close) continue;
      m_used.push_back(rgb);
      return rgb;
    }
  }
  static int Distance(uint32_t a, uint32_t b) {
    return std::abs(static_cast<int>(a >> 16) - static_cast<int>(b >> 16)) +
           std::abs(static_cast<int>((a >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF)) +
           std::abs(static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF));
  }

 private:
  uint32_t m_seed = 20261213u;
  std::vector<uint32_t> m_used;
};

struct Options {
  std::string out, rc, required, table, preview, description;
};

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
      return argv[++i];
    };
    if (a == "--out") o.out = value();
    else if (a == "--rc") o.rc = value();
    else if (a == "--required") o.required = value();
    else if (a == "--table") o.table = value();
    else if (a == "--preview") o.preview = value();
    else if (a.rfind("--", 0) == 0) throw std::runtime_error("unknown option " + a);
    else if (o.description.empty()) o.description = a;
    else throw std::runtime_error("one description at a time, not also " + a);
  }
  if (o.out.empty() || o.rc.empty() || o.description.empty())
    throw std::runtime_error("usage: themeart --out DIR --rc FILE [--required F] [--table H] [--preview DIR] D.theme");
  return o;
}

std::vector<std::string> ReadNames(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) {
    line.erase(0, line.find_first_not_of(" \t\r"));
    line.erase(line.find_last_not_of(" \t\r") + 1);
    if (!line.empty() && line[0] != '#') names.push_back(line);
  }
  return names;
}

struct DrawnImage {
  const ThemeImage* part;
  Canvas strip;
  int cellHeight;
  std::string iniPath;
  std::vector<uint32_t> coded;  // one colour per state, state-coded theme only
};

// Pixels between the sizing margins are what the nine-grid stretches: each
// such column must equal the first one, each such row the first one.
// An image drawn at its own width (ownWidth) is checked along its rows only.
bool Uniform(const Canvas& c, int top, int height, const int m[4], bool ownWidth, bool ownHeight, std::string& where) {
  auto same = [](const Colour& a, const Colour& b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
           std::abs(a.a - b.a) < 1e-4f;
  };
  for (int y = 0; y < height && !ownWidth; ++y)
    for (int x = m[0] + 1; x < c.Width() - m[2]; ++x)
      if (!same(c.At(x, top + y), c.At(m[0], top + y))) {
        where = "column " + std::to_string(x) + " differs from column " + std::to_string(m[0]) + " at row " +
                std::to_string(y);
        return false;
      }
  for (int y = m[1] + 1; y < height - m[3] && !ownHeight; ++y)
    for (int x = 0; x < c.Width(); ++x)
      if (!same(c.At(x, top + y), c.At(x, top + m[1]))) {
        where = "row " + std::to_string(y) + " differs from row " + std::to_string(m[1]) + " at column " +
                std::to_string(x);
        return false;
      }
  return true;
}

uint32_t Opaque(const Colour& c) { return c.Rgb24(); }

// The store's nine-grid (corners copied, edges and centre stretched, the
// margins shared out when the destination is smaller than both together),
// sampled as a plain stretch does: nearest source pixel.
Canvas NineGrid(const Canvas& src, int top, int ch, const int m[4], int dw, int dh) {
  Canvas out(dw, dh);
  int l = m[0], t = m[1], r = m[2], b = m[3];
  const int cw = src.Width();
  if (dw == cw) l = r = 0;
  if (dh == ch) t = b = 0;
  int dl = l, dr = r, dt = t, db = b;
  if (t + b >= dh || ch == t + b) {
    dt = t + b > 0 ? (dh * t * 2 + (t + b)) / (2 * (t + b)) : 0;
    db = dh - dt;
    if (db > 0 && (db & 1) != (b & 1)) db += 1;
  }
  if (l + r >= dw || cw == l + r) {
    dl = l + r > 0 ? dw * l / (l + r) : 0;
    dr = dw - dl;
  }
  const int sxs[4] = {0, l, cw - r, cw}, dxs[4] = {0, dl, dw - dr, dw};
  const int sys[4] = {0, t, ch - b, ch}, dys[4] = {0, dt, dh - db, dh};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const int sw = sxs[i + 1] - sxs[i], sh = sys[j + 1] - sys[j];
      const int w = dxs[i + 1] - dxs[i], h = dys[j + 1] - dys[j];
      if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0) continue;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const int sx = sxs[i] + (2 * x + 1) * sw / (2 * w), sy = sys[j] + (2 * y + 1) * sh / (2 * h);
          const int ox = dxs[i] + x, oy = dys[j] + y;
          if (ox >= 0 && oy >= 0 && ox < dw && oy < dh) out.FillPixels(ox, oy, ox + 1, oy + 1, src.At(sx, top + sy));
        }
    }
  return out;
}

Canvas Enlarged(const Canvas& c, int k, const Colour& backdrop) {
  Canvas out(c.Width() * k, c.Height() * k);
  out.FillPixels(0, 0, out.Width(), out.Height(), backdrop);
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) out.FillPixels(x * k, y * k, x * k + k, y * k + k, c.At(x, y));
  return out;
}

void WritePreview(const fs::path& folder, const std::string& theme, const DrawnImage& image, const Colour& backdrop) {
  fs::create_directories(folder);
  const std::string base = (folder / (theme + "-" + image.part->name)).string();
  // Composited over the backdrop, as the store's alpha blend shows it.
  Canvas one(image.strip.Width(), image.strip.Height());
  one.FillPixels(0, 0, one.Width(), one.Height(), backdrop);
  for (int y = 0; y < one.Height(); ++y)
    for (int x = 0; x < one.Width(); ++x) one.FillPixels(x, y, x + 1, y + 1, image.strip.At(x, y));
  skinart::WritePng(base + "-1x.png", one.Width(), one.Height(), one.Rgba());
  const Canvas big = Enlarged(one, 8, backdrop);
  skinart::WritePng(base + "-8x.png", big.Width(), big.Height(), big.Rgba());

  // Each state stretched as a navigate button (14 x 15) and a wide tool bar
  // button (48 x 22) at 96, 120, 144 and 192 DPI, side by side on the backdrop.
  const double scales[] = {1.0, 1.25, 1.5, 2.0};
  const int sizes[][2] = {{14, 15}, {48, 22}};
  const int states = static_cast<int>(image.part->states.size());
  const int gap = 6;
  int width = gap, height = gap;
  for (double s : scales)
    for (const auto& sz : sizes) width += static_cast<int>(sz[0] * s) + gap;
  for (int st = 0; st < states; ++st) height += static_cast<int>(22 * 2.0) + gap;
  Canvas sheet(width, height);
  sheet.FillPixels(0, 0, width, height, backdrop);
  int y = gap;
  for (int st = 0; st < states; ++st) {
    int x = gap;
    for (double s : scales)
      for (const auto& sz : sizes) {
        const int dw = static_cast<int>(sz[0] * s), dh = static_cast<int>(sz[1] * s);
        const Canvas g = NineGrid(image.strip, st * image.cellHeight, image.cellHeight, image.part->margins, dw, dh);
        for (int yy = 0; yy < dh; ++yy)
          for (int xx = 0; xx < dw; ++xx) sheet.FillPixels(x + xx, y + yy, x + xx + 1, y + yy + 1, g.At(xx, yy));
        x += dw + gap;
      }
    y += static_cast<int>(22 * 2.0) + gap;
  }
  skinart::WritePng(base + "-stretch.png", sheet.Width(), sheet.Height(), sheet.Rgba());
  const Canvas sheetBig = Enlarged(sheet, 4, backdrop);
  skinart::WritePng(base + "-stretch-4x.png", sheetBig.Width(), sheetBig.Height(), sheetBig.Rgba());
}

std::string Colorref(uint32_t rgb) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%06X", (rgb >> 16) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
  return hex;
}

void WriteTable(const std::string& path, const std::string& iniName, const std::vector<DrawnImage>& images,
                const std::vector<std::pair<ThemeKey, uint32_t>>& values) {
  std::ostringstream h;
  h << "// Generated by themeart from the state-coded theme: every state of every\n"
       "// image is one flat colour, and every INI colour another, listed here, so\n"
       "// that a test can tell by one pixel which image and state was drawn.\n"
       "#pragma once\n\n#include <cstdint>\n#include <cwchar>\n\n"
       "struct ThemeStateCodedImage {\n"
       "  const wchar_t* image;  // the name a painter asks the store for\n"
       "  int state;             // 0-based, from the top\n"
       "  int stateCount;\n"
       "  uint32_t colour;       // as GetPixel reports it: red in the low byte\n"
       "  const char* stateName;\n"
       "  int margins[4];        // sizing margins left, top, right, bottom; all 0: scaled whole\n"
       "};\n\n"
       "struct ThemeStateCodedValue {\n"
       "  const wchar_t* section;\n"
       "  const wchar_t* key;\n"
       "  uint32_t colour;  // a COLORREF, as GetImageColor gives it\n"
       "};\n\n"
       "// The INI name to give KTPResourceImages()->SetHandle in a module that\n"
       "// links theme_state_coded_resources.\n"
       "inline constexpr const wchar_t kThemeStateCodedIni[] = L\""
    << iniName << "\";\n\ninline constexpr ThemeStateCodedImage kThemeStateCodedImages[] = {\n";
  for (const DrawnImage& image : images)
    for (size_t s = 0; s < image.coded.size(); ++s)
      h << "    {L\"" << image.part->name << "\", " << s << ", " << image.coded.size() << ", "
        << Colorref(image.coded[s]) << ", \"" << image.part->states[s] << "\", {" << image.part->margins[0] << ", "
        << image.part->margins[1] << ", " << image.part->margins[2] << ", " << image.part->margins[3] << "}},\n";
  h << "};\n\ninline constexpr ThemeStateCodedValue kThemeStateCodedValues[] = {\n";
  for (const auto& [key, rgb] : values)
    h << "    {L\"" << key.section << "\", L\"" << key.key << "\", " << Colorref(rgb) << "},\n";
  h << "};\n\n"
       "// The colour of a state of an image; 0xFFFFFFFF when there is none.\n"
       "inline uint32_t ThemeStateCodedImageColour(const wchar_t* image, int state) {\n"
       "  for (const ThemeStateCodedImage& i : kThemeStateCodedImages)\n"
       "    if (i.state == state && std::wcscmp(i.image, image) == 0) return i.colour;\n"
       "  return 0xFFFFFFFFu;\n"
       "}\n\n"
       "// The colour an INI key holds; 0xFFFFFFFF when there is none.\n"
       "inline uint32_t ThemeStateCodedValueColour(const wchar_t* section, const wchar_t* key) {\n"
       "  for (const ThemeStateCodedValue& v : kThemeStateCodedValues)\n"
       "    if (std::wcscmp(v.section, section) == 0 && std::wcscmp(v.key, key) == 0) return v.colour;\n"
       "  return 0xFFFFFFFFu;\n"
       "}\n";
  std::ofstream f(path);
  f << h.str();
  if (!f) throw std::runtime_error("cannot write " + path);
}

// The motifs on the caption's colour (the flat palette's header), the small
// ones at 1:1 beside their medium and large forms, for looking at.
void WriteMotifSheet(const fs::path& folder, const std::string& theme, const std::vector<MotifImage>& motifs,
                     const ThemeDescription& description) {
  fs::create_directories(folder);
  const Colour band = description.Has("flat.header") ? description.Col("flat.header") : Colour::Rgb(0xFFFFFF);
  const int gap = 8;
  int width = gap, height = gap;
  const size_t perSize = motifs.size() / 3;
  for (size_t s = 0; s < 3; ++s) width += motifs[s * perSize].canvas.Width() + gap;
  for (size_t i = 0; i < perSize; ++i) height += motifs[2 * perSize + i].canvas.Height() + gap;
  Canvas sheet(width, height);
  sheet.FillPixels(0, 0, width, height, Colour::Rgb(0x808080));
  int x = gap;
  for (size_t s = 0; s < 3; ++s) {
    int y = gap;
    for (size_t i = 0; i < perSize; ++i) {
      const Canvas& c = motifs[s * perSize + i].canvas;
      sheet.FillPixels(x, y, x + c.Width(), y + c.Height(), band);
      for (int yy = 0; yy < c.Height(); ++yy)
        for (int xx = 0; xx < c.Width(); ++xx) sheet.FillPixels(x + xx, y + yy, x + xx + 1, y + yy + 1, c.At(xx, yy));
      y += motifs[2 * perSize + i].canvas.Height() + gap;
    }
    x += motifs[s * perSize].canvas.Width() + gap;
  }
  skinart::WritePng((folder / (theme + "-motifs.png")).string(), sheet.Width(), sheet.Height(), sheet.Rgba());
}

// ASCII only, CR LF after every line.
void WriteIni(const std::string& path, const std::string& text) {
  std::string out;
  for (char c : text) {
    if (static_cast<unsigned char>(c) > 0x7F) throw std::runtime_error(path + ": not ASCII");
    if (c == '\r') continue;
    if (c == '\n') out += '\r';
    out += c;
  }
  if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) out += "\r\n";
  std::ofstream f(path, std::ios::binary);
  f << out;
  if (!f) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) try {
  // themeart --frame-markup DIR ZIP: the markup frame's parts, nothing else.
  if (argc == 4 && std::string(argv[1]) == "--frame-markup") {
    themeart::WriteFrameMarkupParts(argv[2], argv[3]);
    return 0;
  }
  // themeart --frame-modern DIR ZIP: the flat looks' eight frame parts.
  if (argc == 4 && std::string(argv[1]) == "--frame-modern") {
    themeart::WriteModernFrameParts(argv[2], argv[3]);
    return 0;
  }
  // themeart --xaml-style DIR ZIP: the flat looks' shared archive (the
  // markup ribbon's 67 parts and the flat frames' 12).
  if (argc == 4 && std::string(argv[1]) == "--xaml-style") {
    themeart::WriteXamlStyleParts(argv[2], argv[3]);
    return 0;
  }
  const Options opt = Parse(argc, argv);
  const ThemeDescription theme = ThemeDescription::Load(opt.description);
  const std::string name = theme.Name();
  const bool coded = theme.StateCoded();
  // A flat theme is an INI of colours only: no images, its own keys.
  const bool flat = theme.Has("flat") && theme.Text("flat") == "1";
  const fs::path out = fs::absolute(opt.out);
  const fs::path dir = out / name;
  fs::create_directories(flat ? out : dir);
  std::vector<std::string> errors;
  CodedColours codes;

  // Images.
  std::vector<DrawnImage> images;
  static const std::vector<ThemeImage> kNoImages;
  const std::vector<ThemeImage>& parts = flat ? kNoImages : ThemeImages();  // DrawnImage points into it
  for (const ThemeImage& part : parts) {
    const int states = static_cast<int>(part.states.size());
    int width = part.width, height = part.cellHeight * states;
    const std::string sizeKey = std::string("size.") + part.name;
    if (theme.Has(sizeKey)) theme.Size(sizeKey, width, height);
    if (height % states != 0) {
      errors.push_back(std::string(part.name) + ": height " + std::to_string(height) + " is not a whole number of its " +
                       std::to_string(states) + " states");
      continue;
    }
    const int cellHeight = height / states;
    const int* m = part.margins;
    if (m[0] + m[2] >= width || m[1] + m[3] >= cellHeight) {
      errors.push_back(std::string(part.name) + ": " + std::to_string(width) + " x " + std::to_string(cellHeight) +
                       " leaves nothing between its sizing margins");
      continue;
    }
    DrawnImage image{&part, Canvas(width, height), cellHeight, name + "\\" + part.file, {}};
    for (int s = 0; s < states; ++s) {
      Canvas cell(width, cellHeight);
      if (coded) {
        image.coded.push_back(codes.Next());
        cell.FillPixels(0, 0, width, cellHeight, Colour::Rgb(image.coded.back()));
      } else {
        part.paint(cell, part.states[s], theme);
      }
      image.strip.Paste(cell, 0, s * cellHeight);
    }

    // Magenta only where a magenta-keyed image is transparent.
    bool magenta = false;
    for (int y = 0; y < height && !magenta; ++y)
      for (int x = 0; x < width && !magenta; ++x) {
        const Colour& c = image.strip.At(x, y);
        if (c.a > 0 && c.Rgb24() == 0xFF00FF) {
          errors.push_back(std::string(part.name) + ": magenta drawn at " + std::to_string(x) + ", " +
                           std::to_string(y) + (part.transparency == Transparency::Magenta
                                                    ? ", where it does not mean transparent"
                                                    : ", which has no transparent colour"));
          magenta = true;
        }
      }
    if (magenta) continue;
    for (int s = 0; s < states && !ScaledWhole(part) && !part.ownSize; ++s) {
      std::string where;
      if (!Uniform(image.strip, s * cellHeight, cellHeight, m, part.ownWidth, part.ownHeight, where))
        errors.push_back(std::string(part.name) + " state " + std::to_string(s) + " (" + part.states[s] +
                         "): varies between its sizing margins, " + where);
    }
    // Plainly distinct states: the centre or the middle of the top border
    // differs, or (a glyph, a corner) a twentieth of the drawn pixels do.
    auto centre = [&](int s) { return Opaque(image.strip.At(width / 2, s * cellHeight + cellHeight / 2)); };
    auto edge = [&](int s) { return Opaque(image.strip.At(width / 2, s * cellHeight)); };
    auto broadlyDifferent = [&](int a, int b) {
      int drawn = 0, different = 0;
      for (int y = 0; y < cellHeight; ++y)
        for (int x = 0; x < width; ++x) {
          const Colour &pa = image.strip.At(x, a * cellHeight + y), &pb = image.strip.At(x, b * cellHeight + y);
          if (pa.a <= 0 && pb.a <= 0) continue;
          ++drawn;
          if (CodedColours::Distance(Opaque(pa), Opaque(pb)) >= 24 || std::abs(pa.a - pb.a) > 0.1f) ++different;
        }
      return drawn > 0 && different * 20 >= drawn;
    };
    for (int a = 0; a < states; ++a)
      for (int b = a + 1; b < states; ++b)
        if (CodedColours::Distance(centre(a), centre(b)) < 24 && CodedColours::Distance(edge(a), edge(b)) < 24 &&
            !broadlyDifferent(a, b))
          errors.push_back(std::string(part.name) + ": states " + part.states[a] + " and " + part.states[b] +
                           " look alike");

    if (part.transparency == Transparency::Magenta) {
      // Untouched pixels become the key; a partly covered edge is blended
      // with the backdrop the painters draw it on.
      const Colour matte = theme.Has("matte") ? theme.Col("matte") : Colour::Rgb(0xFFFFFF);
      Canvas keyed(width, height);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          const Colour& c = image.strip.At(x, y);
          keyed.FillPixels(x, y, x + 1, y + 1, c.a <= 0 ? Colour::Rgb(0xFF00FF) : matte);
          if (c.a > 0) keyed.FillPixels(x, y, x + 1, y + 1, c);
        }
      image.strip = keyed;
    }
    images.push_back(std::move(image));
  }
  // No file name may begin another's: the resource names made of them sort
  // apart by case, and a lookup under Wine missed one of such a pair.
  for (const DrawnImage& a : images)
    for (const DrawnImage& b : images) {
      std::string fa = Upper(a.part->file), fb = Upper(b.part->file);
      fa = fa.substr(0, fa.rfind('.'));
      fb = fb.substr(0, fb.rfind('.'));
      if (&a != &b && fb.size() > fa.size() && fb.compare(0, fa.size(), fa) == 0)
        errors.push_back(std::string(b.part->name) + ": its file " + b.part->file + " begins with " + a.part->file +
                         "'s name");
    }
  // The context tabs' hues must stay easy to tell apart.
  if (!flat && !coded) {
    const float distance = ContextHueDistance(theme);
    if (distance < kContextHueMinDistance)
      errors.push_back("context hues: two headers lie " + std::to_string(static_cast<int>(distance)) +
                       " apart, fewer than " + std::to_string(static_cast<int>(kContextHueMinDistance)));
  }
  if (!opt.required.empty() && !flat)
    for (const std::string& required : ReadNames(opt.required)) {
      const bool found = std::any_of(images.begin(), images.end(),
                                     [&](const DrawnImage& i) { return required == i.part->name; });
      const bool known = std::any_of(ThemeImages().begin(), ThemeImages().end(),
                                     [&](const ThemeImage& i) { return required == i.name; });
      if (!known) errors.push_back(required + ": a required image that this generator does not draw");
      else if (!found) errors.push_back(required + ": a required image that was not written");
    }

  // A flat theme's ribbon motifs, when its description names a scheme.
  std::vector<MotifImage> motifs;
  if (flat && theme.Has("motif.style")) {
    const float wash = theme.Has("motif.wash") ? std::stof(theme.Text("motif.wash")) : 0.3f;
    motifs = DrawMotifs(theme.Text("motif.style"), theme.Text("motif.scheme"), theme.Col("motif.ink"), wash);
    fs::create_directories(dir);
  }

  // INI values: the table's keys in its order, then the description's own.
  std::vector<IniEntry> entries;
  for (const DrawnImage& image : images) entries.push_back({"Images", image.part->name, image.iniPath});
  for (const MotifImage& motif : motifs) entries.push_back({"Images", motif.name, name + "\\" + motif.file});
  const std::vector<IniEntry> given = theme.IniValues();
  std::vector<std::pair<ThemeKey, uint32_t>> codedValues;
  if (flat) {
    for (const FlatKey& key : FlatKeys()) {
      auto it = std::find_if(given.begin(), given.end(),
                             [&](const IniEntry& e) { return e.section == key.section && e.key == key.key; });
      const std::string role = "flat." + key.role;
      const std::string towards = key.towards.empty() ? "" : "flat." + key.towards;
      const bool fades = !towards.empty();
      if (it != given.end()) entries.push_back(*it);
      else if (!key.role.empty() && key.role[0] == '=') entries.push_back({key.section, key.key, key.role.substr(1)});
      else if (!key.role.empty() && theme.Has(role) && !fades)
        entries.push_back({key.section, key.key,
                           theme.Text(role) == "none" ? "-1" : IniColour(theme.Col(role).Rgb24())});
      else if (fades && theme.Has(role) && theme.Has(towards) && theme.Text(role) != "none" &&
               theme.Text(towards) != "none")
        entries.push_back({key.section, key.key, IniColour(theme.Col(role).Mix(theme.Col(towards), key.fade).Rgb24())});
      else
        errors.push_back("[" + key.section + "] " + key.key + ": no value in " + opt.description +
                         (key.role.empty() ? ""
                                           : " (nor its colour " + role +
                                                 (fades ? " faded towards " + towards : "") + ")"));
    }
  }
  for (const ThemeKey& key : flat ? std::vector<ThemeKey>{} : ThemeKeys()) {
    auto it = std::find_if(given.begin(), given.end(),
                           [&](const IniEntry& e) { return e.section == key.section && e.key == key.key; });
    if (coded) {
      const uint32_t rgb = codes.Next();
      codedValues.push_back({key, rgb});
      entries.push_back({key.section, key.key, IniColour(rgb)});
    } else if (it == given.end()) {
      errors.push_back(std::string("[") + key.section + "] " + key.key + ": no value in " + opt.description);
    } else {
      entries.push_back(*it);
    }
  }
  for (const IniEntry& e : given) {
    const bool inTable = flat ? std::any_of(FlatKeys().begin(), FlatKeys().end(),
                                            [&](const FlatKey& k) { return e.section == k.section && e.key == k.key; })
                              : std::any_of(ThemeKeys().begin(), ThemeKeys().end(), [&](const ThemeKey& k) {
                                  return e.section == k.section && e.key == k.key;
                                });
    if (!inTable) entries.push_back(e);
  }
  std::map<uint32_t, const IniEntry*> hashes;
  for (const IniEntry& e : entries) {
    auto [it, fresh] = hashes.emplace(KeyHash(e.section, e.key), &e);
    if (!fresh)
      errors.push_back("[" + e.section + "] " + e.key + ": shares the key hash of [" + it->second->section + "] " +
                       it->second->key);
  }

  if (!errors.empty()) {
    for (const std::string& e : errors) std::cerr << "themeart: " << name << ": " << e << "\n";
    return 1;
  }

  // Sections in the order they first appear.
  std::vector<std::string> sections;
  for (const IniEntry& e : entries)
    if (std::find(sections.begin(), sections.end(), e.section) == sections.end()) sections.push_back(e.section);
  std::ostringstream ini;
  ini << "; " << name << ": drawn by themeart at build time\n";
  for (const std::string& section : sections) {
    ini << "\n[" << section << "]\n";
    for (const IniEntry& e : entries)
      if (e.section == section) ini << e.key << " = " << e.value << "\n";
  }
  const std::string iniName = name + ".ini";
  const fs::path iniPath = out / iniName;
  WriteIni(iniPath.string(), ini.str());

  std::ostringstream rc;
  rc << "// Generated by themeart: the " << name << " theme's INI text and images.\n";
  rc << ResourceName(iniName) << " TEXTFILE \"" << iniPath.generic_string() << "\"\n";
  for (const DrawnImage& image : images) {
    const fs::path png = dir / image.part->file;
    // A magenta-keyed image carries no alpha, or the store would blend it
    // by alpha and show the key.
    skinart::WritePng(png.string(), image.strip.Width(), image.strip.Height(), image.strip.Rgba(),
                      image.part->transparency != Transparency::Magenta);
    rc << ResourceName(image.iniPath) << " PNG \"" << png.generic_string() << "\"\n";
  }
  for (const MotifImage& motif : motifs) {
    const fs::path png = dir / motif.file;
    skinart::WritePng(png.string(), motif.canvas.Width(), motif.canvas.Height(), motif.canvas.Rgba());
    rc << ResourceName(name + "\\" + motif.file) << " PNG \"" << png.generic_string() << "\"\n";
  }
  if (!motifs.empty()) WriteMotifSheet(out / "preview", name, motifs, theme);
  if (!opt.table.empty()) {
    if (!coded) throw std::runtime_error("--table needs a state-coded theme");
    WriteTable(opt.table, iniName, images, codedValues);
  }
  if (!opt.preview.empty()) {
    const Colour backdrop = theme.Has("backdrop") ? theme.Col("backdrop") : Colour::Rgb(0xFFFFFF);
    for (const DrawnImage& image : images) WritePreview(opt.preview, name, image, backdrop);
  }
  std::ofstream rcFile(opt.rc);
  rcFile << rc.str();
  if (!rcFile) throw std::runtime_error("cannot write " + opt.rc);
  return 0;
} catch (const std::exception& e) {
  std::cerr << "themeart: " << e.what() << "\n";
  return 1;
}
