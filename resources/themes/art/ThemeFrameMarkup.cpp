// The default looks' markup frame: 24 XAML parts in the system's colours,
// written as files and packed into one ZIP archive (deflated, names sorted,
// one fixed time, no extra fields: the same bytes on every build).
//
// Geometry is on whole pixels at 96 DPI: borders are Borders with integer
// thicknesses, glyphs are Canvases of 9 or 11 pixels built from one-pixel
// rectangles, so nothing is anti-aliased. The element names are those the
// parts' colour setters look for ("Border"; "Canvas" with shapes named
// "Outline", "Stroke" and "Fill"). Every text is ASCII.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ThemeParts.h"

namespace fs = std::filesystem;

namespace themeart {

namespace {

std::string SysBrush(const char* name) { return std::string("{x:Static SystemColors.") + name + "Brush}"; }

// A border part: the window's outline on the outer sides, the caption's
// colour inside, and an edge line towards the client area.
std::string FrameBorder(const char* outline, const char* edge, bool active, const char* edgeMargin = "0") {
  const std::string fill = SysBrush(active ? "ActiveCaption" : "InactiveCaption");
  std::ostringstream x;
  x << "<Border Name='Border' BorderBrush='" << SysBrush(active ? "WindowFrame" : "ControlDark")
    << "' BorderThickness='" << outline << "' Background='" << fill << "'>";
  if (edge)
    x << "<Border Margin='" << edgeMargin << "' BorderBrush='" << SysBrush("ControlDark") << "' BorderThickness='"
      << edge << "'/>";
  x << "</Border>";
  return x.str();
}

std::string Caption(bool active) {
  std::ostringstream x;
  x << "<Border Name='Border' Background='" << SysBrush(active ? "ActiveCaption" : "InactiveCaption") << "'/>";
  return x.str();
}

std::string ButtonFace(const char* fill, const char* outline) {
  std::ostringstream x;
  x << "<Border Name='Border' Margin='1' BorderThickness='1' BorderBrush='" << SysBrush(outline)
    << "' Background='" << SysBrush(fill) << "'/>";
  return x.str();
}

struct Pixels {
  int size;
  std::vector<std::string> rows;  // '#' drawn
};

// Runs of '#' in each row become one rectangle each.
std::string Glyph(const Pixels& p, const std::string& brush = SysBrush("ControlText"), const char* extra = "") {
  std::ostringstream x;
  x << "<Canvas Name='Canvas' Width='" << p.size << "' Height='" << p.size << "'" << extra << ">";
  for (int y = 0; y < static_cast<int>(p.rows.size()); ++y) {
    const std::string& row = p.rows[static_cast<size_t>(y)];
    for (int a = 0; a < static_cast<int>(row.size());) {
      if (row[static_cast<size_t>(a)] != '#') {
        ++a;
        continue;
      }
      int b = a;
      while (b < static_cast<int>(row.size()) && row[static_cast<size_t>(b)] == '#') ++b;
      x << "<Rectangle Name='Fill' Canvas.Left='" << a << "' Canvas.Top='" << y << "' Width='" << (b - a)
        << "' Height='1' Fill='" << brush << "'/>";
      a = b;
    }
  }
  x << "</Canvas>";
  return x.str();
}

Pixels Minimize(int n) {
  Pixels p{n, std::vector<std::string>(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '.'))};
  p.rows[static_cast<size_t>(n - 2)] = std::string(static_cast<size_t>(n), '#');
  p.rows[static_cast<size_t>(n - 1)] = std::string(static_cast<size_t>(n), '#');
  return p;
}

// A window box from (x0, y0), w x h: a two-row title bar and one-pixel sides.
void Box(Pixels& p, int x0, int y0, int w, int h, bool clear) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const bool edge = y < y0 + 2 || y == y0 + h - 1 || x == x0 || x == x0 + w - 1;
      char& c = p.rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
      if (edge) c = '#';
      else if (clear) c = '.';
    }
}

Pixels Maximize(int n) {
  Pixels p{n, std::vector<std::string>(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '.'))};
  Box(p, 0, 0, n, n, true);
  return p;
}

Pixels Restore(int n) {
  Pixels p{n, std::vector<std::string>(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '.'))};
  const int w = n - 3;
  Box(p, 3, 0, w, w, true);
  Box(p, 0, 3, w, w, true);
  return p;
}

// Two diagonals, each two pixels wide.
Pixels Close(int n) {
  Pixels p{n, std::vector<std::string>(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '.'))};
  for (int y = 0; y < n; ++y) {
    for (int x : {y, n - 1 - y}) {
      p.rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
      const int wide = x + (x < n / 2 ? 1 : -1);
      if (wide >= 0 && wide < n && y != n / 2) p.rows[static_cast<size_t>(y)][static_cast<size_t>(wide)] = '#';
    }
  }
  return p;
}

std::map<std::string, std::string> FrameParts() {
  std::map<std::string, std::string> parts;
  for (bool active : {true, false}) {
    const std::string state = active ? "Active" : "Inactive";
    parts["RibbonFrameCaption" + state + ".xaml"] = Caption(active);
    parts["Frame/BorderLeft" + state + ".xaml"] = FrameBorder("1,0,0,0", "0,0,1,0", active);
    parts["Frame/BorderLeftCaption" + state + ".xaml"] = FrameBorder("1,0,0,0", "0,0,1,0", active);
    parts["Frame/BorderTop" + state + ".xaml"] = FrameBorder("1,1,1,0", nullptr, active);
    parts["Frame/BorderRight" + state + ".xaml"] = FrameBorder("0,0,1,0", "1,0,0,0", active);
    parts["Frame/BorderRightCaption" + state + ".xaml"] = FrameBorder("0,0,1,0", "1,0,0,0", active);
    // The edge line meets the sides' edge columns, 4 pixels in.
    parts["Frame/BorderBottom" + state + ".xaml"] = FrameBorder("1,0,1,1", "0,1,0,0", active, "2,0,2,0");
  }
  parts["Frame/CaptionButtonSelected.xaml"] = ButtonFace("ControlLight", "ControlDark");
  parts["Frame/CaptionButtonPressed.xaml"] = ButtonFace("ControlDark", "ControlDarkDark");
  for (int n : {9, 11}) {
    const std::string size = std::to_string(n);
    parts["Frame/GlyphMinimize" + size + ".xaml"] = Glyph(Minimize(n));
    parts["Frame/GlyphMaximize" + size + ".xaml"] = Glyph(Maximize(n));
    parts["Frame/GlyphRestore" + size + ".xaml"] = Glyph(Restore(n));
    parts["Frame/GlyphClose" + size + ".xaml"] = Glyph(Close(n));
  }
  return parts;
}

// The flat looks' frame: one-pixel borders and thin caption glyphs. The
// colours written here are neutral stand-ins: the frames recolour every
// part from the look's INI before each paint.
constexpr const char* kFlatBorder = "#FF7A7A7A";
constexpr const char* kFlatCaption = "#FFFFFFFF";
constexpr const char* kFlatGlyph = "#FF444444";

std::string FlatBorder(const char* thickness) {
  std::ostringstream x;
  x << "<Border Name='Border' BorderBrush='" << kFlatBorder << "' BorderThickness='" << thickness
    << "' Background='" << kFlatCaption << "'/>";
  return x.str();
}

Pixels Blank(int n) {
  return Pixels{n, std::vector<std::string>(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '.'))};
}

// A one-pixel outline from (x0, y0), w x h.
void Frame1(Pixels& p, int x0, int y0, int w, int h) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      if (y == y0 || y == y0 + h - 1 || x == x0 || x == x0 + w - 1) p.rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
}

// The flat glyphs, 11 pixels: a dash, a box, two boxes, a thin cross.
Pixels FlatGlyph(const std::string& kind) {
  const int n = 11;
  Pixels p = Blank(n);
  if (kind == "Minimize") {
    p.rows[5] = std::string(static_cast<size_t>(n), '#');
  } else if (kind == "Maximize") {
    Frame1(p, 0, 0, n, n);
  } else if (kind == "Restore") {
    Frame1(p, 2, 0, 9, 9);
    for (int y = 2; y < n; ++y)
      for (int x = 0; x < 9; ++x) p.rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '.';
    Frame1(p, 0, 2, 9, 9);
  } else {
    for (int i = 0; i < n; ++i) {
      p.rows[static_cast<size_t>(i)][static_cast<size_t>(i)] = '#';
      p.rows[static_cast<size_t>(i)][static_cast<size_t>(n - 1 - i)] = '#';
    }
  }
  return p;
}

std::string FlatButton(const std::string& kind) {
  std::ostringstream x;
  x << "<Border Name='Border' Background='" << kFlatCaption << "'>"
    << Glyph(FlatGlyph(kind), kFlatGlyph, " HorizontalAlignment='Center' VerticalAlignment='Center'")
    << "</Border>";
  return x.str();
}

std::map<std::string, std::string> ModernFrameParts() {
  std::map<std::string, std::string> parts;
  parts["Frame/BorderLeft.xaml"] = FlatBorder("1,0,0,0");
  parts["Frame/BorderTop.xaml"] = FlatBorder("1,1,1,0");
  parts["Frame/BorderRight.xaml"] = FlatBorder("0,0,1,0");
  parts["Frame/BorderBottom.xaml"] = FlatBorder("1,0,1,1");
  for (const char* kind : {"Minimize", "Maximize", "Restore", "Close"})
    parts[std::string("Frame/Button") + kind + ".xaml"] = FlatButton(kind);
  return parts;
}

// The native looks' restore button, one part a state: the flat restore
// glyph on a face that starts in the state's restore brush, which those
// frames publish under "Theme" -> "Colors" -> "Frame" before they load
// their parts (the frame still recolours the face before each paint).
std::string NativeRestoreButton(const std::string& state) {
  std::ostringstream x;
  x << "<Border Name='Border' Background='{x:Static Theme.Colors.Frame.ButtonRestore" << state << "Brush}'>"
    << Glyph(FlatGlyph("Restore"), kFlatGlyph, " HorizontalAlignment='Center' VerticalAlignment='Center'")
    << "</Border>";
  return x.str();
}

// The flat looks' twelve frame parts of "XAML_STYLE": the eight Modern UI
// parts and the native looks' four restore states.
std::map<std::string, std::string> XamlStyleFrameParts() {
  std::map<std::string, std::string> parts = ModernFrameParts();
  for (const char* state : {"Active", "Inactive", "Hot", "Pressed"})
    parts[std::string("Frame/ButtonRestore") + state + ".xaml"] = NativeRestoreButton(state);
  return parts;
}

void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

std::string Deflate(const std::string& data) {
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(&out[0]);
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate did not finish");
  out.resize(z.total_out);
  return out;
}

// A ZIP of the entries in name order: deflated, 2000-01-01 00:00, no extras.
std::string Pack(const std::map<std::string, std::string>& entries) {
  const uint32_t dosTime = 0, dosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;
  std::string archive, directory;
  for (const auto& [name, text] : entries) {
    const std::string packed = Deflate(text);
    const uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
    const uint32_t offset = static_cast<uint32_t>(archive.size());
    std::string header;
    Put16(header, 20);  // version needed
    Put16(header, 0);   // flags
    Put16(header, 8);   // deflate
    Put16(header, dosTime);
    Put16(header, dosDate);
    Put32(header, crc);
    Put32(header, static_cast<uint32_t>(packed.size()));
    Put32(header, static_cast<uint32_t>(text.size()));
    Put16(header, static_cast<uint32_t>(name.size()));
    Put16(header, 0);  // extra
    archive += "PK\x03\x04" + header + name + packed;
    directory += "PK\x01\x02";
    Put16(directory, 20);  // made by (MS-DOS)
    directory += header;
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0x20);  // archive
    Put32(directory, offset);
    directory += name;
  }
  const uint32_t dirOffset = static_cast<uint32_t>(archive.size());
  archive += directory;
  archive += "PK\x05\x06";
  Put16(archive, 0);
  Put16(archive, 0);
  Put16(archive, static_cast<uint32_t>(entries.size()));
  Put16(archive, static_cast<uint32_t>(entries.size()));
  Put32(archive, static_cast<uint32_t>(directory.size()));
  Put32(archive, dirOffset);
  Put16(archive, 0);
  return archive;
}

}  // namespace

namespace {

void WritePartsAndArchive(const std::map<std::string, std::string>& parts, const std::string& folder,
                          const std::string& zipPath) {
  for (const auto& [name, text] : parts) {
    for (char c : text)
      if (static_cast<unsigned char>(c) > 0x7E || static_cast<unsigned char>(c) < 0x20)
        throw std::runtime_error(name + ": a part must be printable ASCII");
    const fs::path path = fs::path(folder) / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  const std::string archive = Pack(parts);
  std::ofstream out(zipPath, std::ios::binary);
  out << archive;
  if (!out) throw std::runtime_error("cannot write " + zipPath);
}

}  // namespace

void WriteFrameMarkupParts(const std::string& folder, const std::string& zipPath) {
  std::map<std::string, std::string> parts = FrameParts();
  // The ribbon's parts ride in the same archive; the frame's captions stay.
  for (auto& part : RibbonMarkupParts()) parts.insert(part);
  WritePartsAndArchive(parts, folder, zipPath);
}

void WriteXamlStyleParts(const std::string& folder, const std::string& zipPath) {
  std::map<std::string, std::string> parts = FlatRibbonMarkupParts();
  for (auto& part : XamlStyleFrameParts())
    if (!parts.insert(part).second) throw std::runtime_error(part.first + ": both a ribbon and a frame part");
  WritePartsAndArchive(parts, folder, zipPath);
}

void WriteModernFrameParts(const std::string& folder, const std::string& zipPath) {
  WritePartsAndArchive(ModernFrameParts(), folder, zipPath);
}

}  // namespace themeart
