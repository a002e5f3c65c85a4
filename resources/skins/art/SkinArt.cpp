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
#include "SkinDescription.h"
#include "SkinParts.h"

namespace fs = std::filesystem;
using namespace skinart;

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The resource name of a file named in an INI: upper case, '.' and '\' as '_'.
std::string ResourceName(std::string path) {
  for (char& c : path)
    if (c == '.' || c == '\\') c = '_';
  return Upper(path);
}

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
    const std::string name = skin.Name();
    names.push_back(name);
    const fs::path dir = out / name;
    fs::create_directories(dir);
    const std::vector<SkinPart> parts = SkinParts(skin);

    std::map<std::string, std::string> fileOfSection;   // section -> INI path of its image
    std::map<std::string, std::string> glyphOfSection;  // section -> INI path of its glyph
    std::ostringstream sections, listing;
    std::set<std::string> written;
    for (const SkinPart& p : parts) {
      const bool own = skin.StateCoded() || p.sameImageAs.empty();
      std::string file = p.file;
      if (own && file.empty()) {
        file = Replace(p.section, ".", "_");
      }
      std::string iniPath;
      if (own) {
        iniPath = name + "\\" + file + ".png";
        const int count = static_cast<int>(p.states.size());
        Canvas strip(p.width, p.height * count);
        for (int f = 0; f < count; ++f) {
          Canvas frame(p.width, p.height);
          if (skin.StateCoded()) {
            const uint32_t rgb = coded.Next();
            frame.FillPixels(0, 0, p.width, p.height, Colour::Rgb(rgb));
            table.push_back({ClassName(p.section), p.section, p.states[f], PartNumber(p.section), f + 1, count, rgb});
          } else {
            p.paint(frame, f);
          }
          strip.Paste(frame, 0, f * p.height);
        }
        if (!written.insert(ResourceName(iniPath)).second) throw std::runtime_error("two images named " + iniPath);
        WritePng((dir / (file + ".png")).string(), strip.Width(), strip.Height(), strip.Rgba());
        rc << ResourceName(iniPath) << " PNG \"" << (dir / (file + ".png")).generic_string() << "\"\n";
        listing << p.section << '\t' << file << ".png\t" << p.width << 'x' << p.height << '\t'
                << BackdropText(p.backdrop);
        for (const std::string& s : p.states) listing << '\t' << s;
        listing << '\n';
      } else {
        auto it = fileOfSection.find(p.sameImageAs);
        if (it == fileOfSection.end()) throw std::runtime_error(p.section + ": " + p.sameImageAs + " comes later");
        iniPath = it->second;
      }
      fileOfSection[p.section] = iniPath;

      // Defaults are left out (sizing Stretch, no margins, one image); the
      // background type only where the class itself is a border fill.
      sections << "\n[" << p.section << "]\n";
      if (BorderFillClass(ClassName(p.section))) sections << "BgType = ImageFile\n";
      sections << "ImageFile = " << iniPath << "\n";
      // Strips run top to bottom: [Globals] of the template says so once.
      if (p.states.size() > 1) sections << "ImageCount = " << p.states.size() << "\n";
      const Margins& m = p.margins;
      if (m.left || m.right || m.top || m.bottom) sections << "SizingMargins = " << MarginsText(m) << "\n";
      if (p.sizing != "Stretch") sections << "SizingType = " << p.sizing << "\n";
      for (const std::string& e : p.extra) sections << Replace(e, "{image}", iniPath) << "\n";
      if (p.glyph && !skin.StateCoded()) {
        std::string glyphPath;
        if (own) {
          const std::string glyphFile = file + "_Glyph";
          glyphPath = name + "\\" + glyphFile + ".png";
          const int count = static_cast<int>(p.states.size());
          Canvas strip(p.glyphWidth, p.glyphHeight * count);
          for (int f = 0; f < count; ++f) {
            Canvas frame(p.glyphWidth, p.glyphHeight);
            p.glyph(frame, f);
            strip.Paste(frame, 0, f * p.glyphHeight);
          }
          WritePng((dir / (glyphFile + ".png")).string(), strip.Width(), strip.Height(), strip.Rgba());
          rc << ResourceName(glyphPath) << " PNG \"" << (dir / (glyphFile + ".png")).generic_string() << "\"\n";
          listing << p.section << " glyph\t" << glyphFile << ".png\t" << p.glyphWidth << 'x' << p.glyphHeight << '\t'
                  << BackdropText(p.backdrop);
          for (const std::string& s : p.states) listing << '\t' << s;
          listing << '\n';
        } else {
          auto it = glyphOfSection.find(p.sameImageAs);
          if (it == glyphOfSection.end()) throw std::runtime_error(p.section + ": " + p.sameImageAs + " has no glyph");
          glyphPath = it->second;
        }
        glyphOfSection[p.section] = glyphPath;
        sections << "GlyphType = ImageGlyph\nGlyphImageFile = " << glyphPath << "\n";
      }
    }

    std::string ini = Expand(templ, skin);
    ini = Replace(ini, ";PARTS\n", sections.str().substr(1));
    WriteIni((out / (name + ".ini")).string(), ini);
    rc << ResourceName(name + ".ini") << " TEXTFILE \"" << (out / (name + ".ini")).generic_string() << "\"\n";
    if (!opt.mockups.empty() && !skin.StateCoded()) {
      fs::create_directories(opt.mockups);
      std::vector<MockupText> texts;
      const Canvas mock = DrawMockup(skin, parts, texts);
      const fs::path base = fs::path(opt.mockups) / name;
      WritePng(base.string() + "-mockup.png", mock.Width(), mock.Height(), mock.Rgba());
      std::vector<MockupText> dpiTexts;
      const Canvas dpi = DrawDpiSample(skin, parts, dpiTexts);
      WritePng(base.string() + "-dpi.png", dpi.Width(), dpi.Height(), dpi.Rgba());
      std::ofstream dpiList(base.string() + "-dpi.txt");
      for (const MockupText& t : dpiTexts) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%06X", t.rgb);
        dpiList << t.x << '\t' << t.y << '\t' << t.size << '\t' << hex << "\tnormal\t" << t.text << '\n';
      }
      std::ofstream list(base.string() + "-mockup.txt");
      for (const MockupText& t : texts) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%06X", t.rgb);
        list << t.x << '\t' << t.y << '\t' << t.size << '\t' << hex << '\t' << (t.bold ? "bold" : "normal") << '\t'
             << t.text << '\n';
      }
    }
    std::ofstream((dir / "parts.txt").string()) << "face\t" << skin.Text("face") << "\n" << listing.str();
  }

  if (!opt.themes.empty()) {
    std::ostringstream t;
    // A module opened without a skin name gives the skin of the first "[File."
    // in this text, found by a plain text search: no comment may spell it.
    t << "; The skins of this program; the first is the one given without a skin name.\n"
      << "[Documentation]\nDescription = Skins of Varlo Setup and Uninstall\n\n"
      << "[ColorScheme.NormalColor]\nDisplayName = NormalColor\n\n"
      << "[Size.NormalSize]\nDisplayName = NormalSize\n";
    for (const std::string& n : opt.order) {
      if (std::find(names.begin(), names.end(), n) == names.end()) throw std::runtime_error("--order names " + n);
      t << "\n[File." << n << "]\nFileName = " << n << ".ini\nColorSchemes = NormalColor\nSizes = NormalSize\n";
    }
    WriteIni(opt.themes, t.str());
    rc << "THEMES_INI TEXTFILE \"" << fs::absolute(opt.themes).generic_string() << "\"\n";
  }

  if (!opt.table.empty()) {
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
    std::ofstream(opt.table) << h.str();
  }

  std::ofstream(opt.rc) << rc.str();
  return 0;
} catch (const std::exception& e) {
  std::cerr << "skinart: " << e.what() << "\n";
  return 1;
}
