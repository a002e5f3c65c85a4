// skinart: draws every image of the programs' skins and writes their INI
// texts and the resource script that carries them.
//
//   skinart --template Skin.ini.in --out DIR --rc FILE
//           [--themes FILE --order NAME,NAME,...] [--table FILE] [--mockups DIR]
//           DESCRIPTION.skin...
//
// For each description: DIR/<name>/*.png (32-bit RGBA, frames one under
// another), DIR/<name>.ini (UTF-16LE with byte-order mark, CR LF) and
// DIR/<name>/parts.txt (the list of images with their sections and states,
// for the gallery). --rc writes the resource lines: each INI as a TEXTFILE
// named after it ("RudovaKESTRO.ini" -> RUDOVAKESTRO_INI) and each image as a
// PNG named after its path in the INI (RudovaKESTRO\Button_PushButton.png ->
// RUDOVAKESTRO_BUTTON_PUSHBUTTON_PNG). --themes writes the THEMES_INI list
// with the skins in --order. --table writes a C++ header that maps class,
// part and state to the flat colour of a state-coded skin. --mockups writes a
// sample dialog per skin put together from its images (<name>-mockup.png)
// and the texts to write over it (<name>-mockup.txt), for the gallery.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Mockup.h"
#include "Png.h"
#include "ArtText.h"
#include "SkinDescription.h"
#include "SkinParts.h"

namespace fs = std::filesystem;
using namespace skinart;

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// UTF-16LE with a byte-order mark and CR LF line ends; the text must be
// ASCII and every line, the last included, ends with a line end.
void WriteIni(const std::string& path, const std::string& text) {
  std::string out = "\xFF\xFE";
  std::string normalised;
  for (char c : text)
    if (c != '\r') normalised += c;
  if (normalised.empty() || normalised.back() != '\n') normalised += '\n';
  for (char c : normalised) {
    if (static_cast<unsigned char>(c) > 0x7F) throw std::runtime_error(path + ": not ASCII");
    if (c == '\n') out += std::string("\r\0", 2);
    out += c;
    out += '\0';
  }
  std::ofstream f(path, std::ios::binary);
  f << out;
  if (!f) throw std::runtime_error("cannot write " + path);
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Fills @key@ from the description.
std::string Expand(const std::string& templ, const SkinDescription& skin) {
  std::string out;
  size_t at = 0;
  while (true) {
    const size_t open = templ.find('@', at);
    if (open == std::string::npos) break;
    const size_t close = templ.find('@', open + 1);
    if (close == std::string::npos) throw std::runtime_error("unclosed @ in the template");
    out += templ.substr(at, open - at);
    out += skin.IniValue(templ.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  return out + templ.substr(at);
}

std::string MarginsText(const Margins& m) {
  return std::to_string(m.left) + ", " + std::to_string(m.right) + ", " + std::to_string(m.top) + ", " +
         std::to_string(m.bottom);
}

// The colours a part's frames are shown on in the gallery, "-" for the face.
std::string BackdropText(const std::vector<Colour>& backdrop) {
  std::string text;
  for (const Colour& c : backdrop) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "#%06X", c.Rgb24());
    text += (text.empty() ? "" : ",") + std::string(hex);
  }
  return text.empty() ? "-" : text;
}

// Classes whose own section is drawn as a border fill (their client edge).
bool BorderFillClass(const std::string& cls) {
  return cls == "EDIT" || cls == "LISTBOX" || cls == "LISTVIEW" || cls == "TREEVIEW" || cls == "COMBOBOX" ||
         cls == "WINDOW" || cls == "PROGRESS";
}

// Flat, clearly different colours for the state-coded skin, in a fixed order.
class CodedColours {
 public:
  uint32_t Next() {
    while (true) {
      m_seed = m_seed * 1103515245u + 12345u;
      const uint32_t rgb = (m_seed >> 4) & 0xFFFFFF;
      const int r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
      if (r + g + b < 60 || r + g + b > 720 || rgb == 0xFF00FF) continue;
      bool close = false;
      for (uint32_t o : m_used) {
        const int d = std::abs(r - static_cast<int>(o >> 16)) + std::abs(g - static_cast<int>((o >> 8) & 0xFF)) +
                      std::abs(b - static_cast<int>(o & 0xFF));
        if (d < 30) close = true;
      }
      if (close) continue;
      m_used.push_back(rgb);
      return rgb;
    }
  }

 private:
  uint32_t m_seed = 20261212u;
  std::vector<uint32_t> m_used;
};

struct TableRow {
  std::string cls, section, state;
  int part, state1, count;
  uint32_t rgb;
};

struct Options {
  std::string templ, out, rc, themes, table, mockups;
  std::vector<std::string> order, descriptions;
};

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
      return argv[++i];
    };
    if (a == "--template") o.templ = value();
    else if (a == "--out") o.out = value();
    else if (a == "--rc") o.rc = value();
    else if (a == "--themes") o.themes = value();
    else if (a == "--table") o.table = value();
    else if (a == "--mockups") o.mockups = value();
    else if (a == "--order") {
      std::stringstream s(value());
      for (std::string n; std::getline(s, n, ',');) o.order.push_back(n);
    } else if (a.rfind("--", 0) == 0) throw std::runtime_error("unknown option " + a);
    else o.descriptions.push_back(a);
  }
  if (o.templ.empty() || o.out.empty() || o.rc.empty() || o.descriptions.empty())
    throw std::runtime_error("usage: skinart --template T --out DIR --rc FILE [--themes F --order A,B] [--table H] D...");
  return o;
}

// A strip of frames, one under another, drawn by a painter.
Canvas Strip(int width, int height, int count, const FramePainter& paint) {
  Canvas strip(width, height * count);
  for (int f = 0; f < count; ++f) {
    Canvas frame(width, height);
    paint(frame, f);
    strip.Paste(frame, 0, f * height);
  }
  return strip;
}

void WriteTexts(const std::string& path, const std::vector<MockupText>& texts) {
  std::ofstream list(path);
  for (const MockupText& t : texts) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%06X", t.rgb);
    list << t.x << '\t' << t.y << '\t' << t.size << '\t' << hex << '\t' << (t.bold ? "bold" : "normal") << '\t'
         << t.text << '\n';
  }
}

// Everything of one skin: its images, its INI, its lines of the resource
// script, its parts.txt; rows of the state-coded table for a coded skin.
class SkinWriter {
 public:
  SkinWriter(const SkinDescription& skin, const fs::path& out, std::ostream& rc, CodedColours& coded,
             std::vector<TableRow>& table)
      : m_skin(skin), m_name(skin.Name()), m_out(out), m_dir(out / m_name), m_rc(rc), m_coded(coded),
        m_table(table) {}

  std::vector<SkinPart> Write(const std::string& templ) {
    fs::create_directories(m_dir);
    std::vector<SkinPart> parts = SkinParts(m_skin);
    for (const SkinPart& p : parts) WritePart(p);
    std::string ini = Replace(Expand(templ, m_skin), ";PARTS\n", m_sections.str().substr(1));
    WriteIni((m_out / (m_name + ".ini")).string(), ini);
    m_rc << ResourceName(m_name + ".ini") << " TEXTFILE \"" << (m_out / (m_name + ".ini")).generic_string() << "\"\n";
    std::ofstream((m_dir / "parts.txt").string()) << "face\t" << m_skin.Text("face") << "\n" << m_listing.str();
    return parts;
  }

 private:
  void WritePart(const SkinPart& p) {
    const bool coded = m_skin.StateCoded();
    const bool own = coded || p.sameImageAs.empty();
    const std::string file = p.file.empty() ? Replace(p.section, ".", "_") : p.file;
    const int count = static_cast<int>(p.states.size());
    std::string iniPath;
    if (own) {
      FramePainter paint = p.paint;
      if (coded) {
        // One flat colour per frame, recorded in the table.
        std::vector<uint32_t> colours;
        for (int f = 0; f < count; ++f) {
          colours.push_back(m_coded.Next());
          m_table.push_back(
              {ClassName(p.section), p.section, p.states[f], PartNumber(p.section), f + 1, count, colours.back()});
        }
        paint = [colours](Canvas& c, int f) { c.FillPixels(0, 0, c.Width(), c.Height(), Colour::Rgb(colours[f])); };
      }
      iniPath = WriteImage(p, file, p.width, p.height, paint, false);
    } else {
      iniPath = Lookup(m_fileOfSection, p.sameImageAs, p.section);
    }
    m_fileOfSection[p.section] = iniPath;

    // Defaults are left out (sizing Stretch, no margins, one image); the
    // background type only where the class itself is a border fill.
    m_sections << "\n[" << p.section << "]\n";
    if (BorderFillClass(ClassName(p.section))) m_sections << "BgType = ImageFile\n";
    m_sections << "ImageFile = " << iniPath << "\n";
    // Strips run top to bottom: [Globals] of the template says so once.
    if (count > 1) m_sections << "ImageCount = " << count << "\n";
    const Margins& m = p.margins;
    if (m.left || m.right || m.top || m.bottom) m_sections << "SizingMargins = " << MarginsText(m) << "\n";
    if (p.sizing != "Stretch") m_sections << "SizingType = " << p.sizing << "\n";
    for (const std::string& e : p.extra) m_sections << Replace(e, "{image}", iniPath) << "\n";

    // The coded skin has no glyphs: a part's whole rectangle shows its colour.
    if (p.glyph && !coded) {
      const std::string glyphPath = own ? WriteImage(p, file + "_Glyph", p.glyphWidth, p.glyphHeight, p.glyph, true)
                                        : Lookup(m_glyphOfSection, p.sameImageAs, p.section);
      m_glyphOfSection[p.section] = glyphPath;
      m_sections << "GlyphType = ImageGlyph\nGlyphImageFile = " << glyphPath << "\n";
    }
  }

  // Writes one strip and its resource line; returns its path in the INI.
  std::string WriteImage(const SkinPart& p, const std::string& file, int width, int height, const FramePainter& paint,
                         bool glyph) {
    const std::string iniPath = m_name + "\\" + file + ".png";
    if (!m_written.insert(ResourceName(iniPath)).second) throw std::runtime_error("two images named " + iniPath);
    const Canvas strip = Strip(width, height, static_cast<int>(p.states.size()), paint);
    const fs::path png = m_dir / (file + ".png");
    WritePng(png.string(), strip.Width(), strip.Height(), strip.Rgba());
    m_rc << ResourceName(iniPath) << " PNG \"" << png.generic_string() << "\"\n";
    m_listing << p.section << (glyph ? " glyph" : "") << '\t' << file << ".png\t" << width << 'x' << height << '\t' << BackdropText(p.backdrop);
    for (const std::string& s : p.states) m_listing << '\t' << s;
    m_listing << '\n';
    return iniPath;
  }

  static std::string Lookup(const std::map<std::string, std::string>& map, const std::string& key,
                            const std::string& section) {
    auto it = map.find(key);
    if (it == map.end()) throw std::runtime_error(section + ": " + key + " has no such image before it");
    return it->second;
  }

  const SkinDescription& m_skin;
  const std::string m_name;
  const fs::path m_out, m_dir;
  std::ostream& m_rc;
  CodedColours& m_coded;
  std::vector<TableRow>& m_table;
  std::map<std::string, std::string> m_fileOfSection;   // section -> INI path of its image
  std::map<std::string, std::string> m_glyphOfSection;  // section -> INI path of its glyph
  std::ostringstream m_sections, m_listing;
  std::set<std::string> m_written;
};

void WriteMockups(const SkinDescription& skin, const std::vector<SkinPart>& parts, const fs::path& folder) {
  fs::create_directories(folder);
  const std::string base = (folder / skin.Name()).string();
  std::vector<MockupText> texts;
  const Canvas mock = DrawMockup(skin, parts, texts);
  WritePng(base + "-mockup.png", mock.Width(), mock.Height(), mock.Rgba());
  WriteTexts(base + "-mockup.txt", texts);
  texts.clear();
  const Canvas dpi = DrawDpiSample(skin, parts, texts);
  WritePng(base + "-dpi.png", dpi.Width(), dpi.Height(), dpi.Rgba());
  WriteTexts(base + "-dpi.txt", texts);
}

void WriteThemes(const std::string& path, const std::vector<std::string>& order,
                 const std::vector<std::string>& names, std::ostream& rc) {
  std::ostringstream t;
  // A module opened without a skin name gives the skin of the first "[File."
  // in this text, found by a plain text search: no comment may spell it.
  t << "; The skins of this program; the first is the one given without a skin name.\n"
    << "[Documentation]\nDescription = Skins of Varlo Setup and Uninstall\n\n"
    << "[ColorScheme.NormalColor]\nDisplayName = NormalColor\n\n"
    << "[Size.NormalSize]\nDisplayName = NormalSize\n";
  for (const std::string& n : order) {
    if (std::find(names.begin(), names.end(), n) == names.end()) throw std::runtime_error("--order names " + n);
    t << "\n[File." << n << "]\nFileName = " << n << ".ini\nColorSchemes = NormalColor\nSizes = NormalSize\n";
  }
  WriteIni(path, t.str());
  rc << "THEMES_INI TEXTFILE \"" << fs::absolute(path).generic_string() << "\"\n";
}

void WriteTable(const std::string& path, const std::vector<TableRow>& table) {
  std::ostringstream h;
  h << "// Generated by skinart from the state-coded skin: every part of every class\n"
       "// is drawn in one flat colour per state, listed here, so that a test can\n"
       "// tell by one pixel which part and state the skin framework drew.\n"
       "#pragma once\n\n#include <cstdint>\n#include <cstring>\n\n"
       "struct SkinStateCodedPart {\n"
       "  const char* className;  // upper case, as in the INI's sections\n"
       "  int part;               // 0 for the class's own section\n"
       "  int state;              // 1-based frame of the image\n"
       "  int stateCount;\n"
       "  uint32_t colour;        // as GetPixel reports it: red in the low byte\n"
       "  const char* section;\n"
       "  const char* stateName;\n"
       "};\n\n"
       "// The INI name to load from a module that links skin_state_coded_resources.\n"
       "inline constexpr const wchar_t kSkinStateCodedIni[] = L\"SkinStateCoded.ini\";\n\n"
       "inline constexpr SkinStateCodedPart kSkinStateCodedParts[] = {\n";
  for (const TableRow& r : table) {
    const uint32_t colorref = (r.rgb >> 16) | (r.rgb & 0xFF00) | ((r.rgb & 0xFF) << 16);
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%06X", colorref);
    h << "    {\"" << r.cls << "\", " << r.part << ", " << r.state1 << ", " << r.count << ", " << hex << ", \""
      << r.section << "\", \"" << r.state << "\"},\n";
  }
  h << "};\n\n"
       "// The colour drawn for a class, part and state; as the skin framework\n"
       "// does, a state of 0 or past the image's frames shows the first frame.\n"
       "// 0xFFFFFFFF when the skin has no image for the part.\n"
       "inline uint32_t SkinStateCodedColour(const char* className, int part, int state) {\n"
       "  for (const SkinStateCodedPart& p : kSkinStateCodedParts) {\n"
       "    if (p.part != part || std::strcmp(p.className, className) != 0) continue;\n"
       "    const int frame = (state < 1 || state > p.stateCount) ? 1 : state;\n"
       "    if (p.state == frame) return p.colour;\n"
       "  }\n"
       "  return 0xFFFFFFFFu;\n"
       "}\n";
  std::ofstream(path) << h.str();
}

}  // namespace

int main(int argc, char** argv) try {
  const Options opt = Parse(argc, argv);
  const std::string templ = ReadFile(opt.templ);
  const fs::path out = fs::absolute(opt.out);
  fs::create_directories(out);

  std::ostringstream rc;
  rc << "// Generated by skinart: the skins' INI texts and images.\n";
  std::vector<TableRow> table;
  CodedColours coded;
  std::vector<std::string> names;
  for (const std::string& descPath : opt.descriptions) {
    const SkinDescription skin = SkinDescription::Load(descPath);
    names.push_back(skin.Name());
    const std::vector<SkinPart> parts = SkinWriter(skin, out, rc, coded, table).Write(templ);
    if (!opt.mockups.empty() && !skin.StateCoded()) WriteMockups(skin, parts, opt.mockups);
  }
  if (!opt.themes.empty()) WriteThemes(opt.themes, opt.order, names, rc);
  if (!opt.table.empty()) WriteTable(opt.table, table);
  std::ofstream(opt.rc) << rc.str();
  return 0;
} catch (const std::exception& e) {
  std::cerr << "skinart: " << e.what() << "\n";
  return 1;
}
