/*
 * Draws small icons in code instead of loading them, as 32-bit pixels with alpha in the top byte
 * and rows from the top down. Command icons are shapes on a grid of 16 by 16 units, looked up by
 * id in one table and scaled to the size asked for. Letter icons go another way: GDI draws black
 * text on white, its darkness becomes alpha, and a white halo is added for dark backgrounds. One
 * function turns such pixels into a bottom-up bitmap, on which the command bitmaps and the program
 * icon are built; the caller owns the handles returned.
 */
#include "tools/gallery-host/artwork/CommandIcons.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/gallery-host/artwork/CoveragePainter.h"
#include "tools/gallery-host/artwork/IconPalette.h"

namespace galleryhost {

namespace {

using namespace shapes;

using namespace palette;

// Fills are laid one over another, here and in the other drawings, so their order decides what
// stays visible.
void drawNew(CoveragePainter& p) {
  const Shape page = polygon({{2.5, 0.5}, {9.5, 0.5}, {13.5, 4.5}, {13.5, 15.5}, {2.5, 15.5}});
  p.fill(page, kWhite);
  p.fill(outline(page, 1), kGrey);
  p.fill(polygon({{9, 1}, {9, 5}, {13, 5}}), kGrey);
  // Half a unit wider than the green disc above it, which leaves a white rim between the badge and
  // the page.
  p.fill(circle(12, 12, 4), kWhite);
  p.fill(circle(12, 12, 3.5), kGreen);
  p.fill(unite({box(11.25, 9.75, 12.75, 14.25), box(9.75, 11.25, 14.25, 12.75)}), kWhite);
}

void drawOpen(CoveragePainter& p) {
  // Back, sheet, then front flap: the flap starts at 7 and the sheet at 5.5, so a strip of paper
  // shows between them.
  p.fill(polygon({{0.5, 2.5}, {5.5, 2.5}, {7, 4}, {14.5, 4}, {14.5, 13.5}, {0.5, 13.5}}), kAmberDark);
  p.fill(box(2, 5.5, 13, 11), kWhite);
  p.fill(polygon({{0.5, 13.5}, {3, 7}, {15.5, 7}, {13, 13.5}}), kAmber);
}

void drawSave(CoveragePainter& p) {
  const Shape disk = polygon({{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}});
  p.fill(disk, kBlue);
  p.fill(box(4, 1.5, 11, 6), kBlueLight);
  p.fill(box(8.5, 2.5, 10, 5), kBlue);
  p.fill(box(3.5, 8.5, 12.5, 14.5, 0.5), kWhite);
  p.fill(box(5, 10, 11, 11), kBlueLight);
  p.fill(box(5, 12, 11, 13), kBlueLight);
}

void drawPrint(CoveragePainter& p) {
  p.fill(box(4, 1, 12, 7), kWhite);
  p.fill(outline(box(4, 1, 12, 7), 1), kGrey);
  // The body covers the lower end of the upper sheet (5.5 to 7), and the printed sheet is drawn
  // after the body so that it comes out in front.
  p.fill(box(1, 5.5, 15, 12, 1.5), kSlate);
  p.fill(box(4, 9.5, 12, 15.5), kWhite);
  p.fill(outline(box(4, 9.5, 12, 15.5), 1), kGrey);
  p.fill(box(5.5, 11.5, 10.5, 12.5), kBlueLight);
  p.fill(box(5.5, 13.5, 9, 14.5), kBlueLight);
  p.fill(circle(12.75, 7.75, 0.9), 0xFF5BD27A);
}

void drawUndo(CoveragePainter& p) {
  // Three quarters of a ring, from the left over the top down to the right.
  const Shape ring = outline(circle(9, 9, 5.25), 2);
  // The two boxes are the upper half and the right half about the centre (9, 9), which leaves out
  // the lower left quarter. They reach from -1 to 17 so that they do not trim the ring at the
  // grid's edge.
  const Shape arc = intersect(ring, unite({box(-1, -1, 17, 9), box(9, -1, 17, 17)}));
  p.fill(arc, kBlue);
  // The head points down with its base at 7.5, above the ring's cut at 9, so it hides the cut end.
  p.fill(polygon({{1, 7.5}, {7.5, 7.5}, {4.25, 12}}), kBlue);
}

void drawDelete(CoveragePainter& p) {
  p.fill(unite({segment(3.5, 3.5, 12.5, 12.5, 2.6), segment(12.5, 3.5, 3.5, 12.5, 2.6)}), kRed);
}

void drawSearch(CoveragePainter& p) {
  p.fill(circle(6.5, 6.5, 4), 0xFFE6F0FB);
  p.fill(outline(circle(6.5, 6.5, 5), 1.75), kSlate);
  // The handle starts 3.75 right of and below the lens centre, about 5.3 away, which is on the rim
  // of radius 5, so no gap shows.
  p.fill(segment(10.25, 10.25, 14, 14, 2.75), kSlate);
}

void drawSettings(CoveragePainter& p) {
  // One bar through the centre makes two opposite teeth, so turns of 0, 45, 90 and 135 degrees
  // make eight; 180 would repeat the first. The bar sticks out 2 units beyond the body of radius
  // 5.25.
  Shape teeth = box(6.75, 0.75, 9.25, 15.25, 0.5);
  Shape gear =
      unite({circle(8, 8, 5.25), teeth, rotate(teeth, 8, 8, 45), rotate(teeth, 8, 8, 90), rotate(teeth, 8, 8, 135)});
  // The hole is cut out of the shape rather than painted, so the background shows through it.
  p.fill(subtract(gear, circle(8, 8, 2.25)), kSlate);
}

void drawCut(CoveragePainter& p) {
  // Two blades crossing above two finger rings.
  p.fill(unite({segment(5.75, 9.75, 11, 1, 1.5), segment(10.25, 9.75, 5, 1, 1.5)}), kGrey);
  p.fill(circle(8, 7.5, 0.75), kSlate);
  p.fill(outline(circle(4.5, 12.25, 2.75), 1.5), kRed);
  p.fill(outline(circle(11.5, 12.25, 2.75), 1.5), kRed);
}

void drawCopy(CoveragePainter& p) {
  const Shape back = box(1.5, 0.5, 10.5, 11.5);
  const Shape front = box(5.5, 4.5, 14.5, 15.5);
  p.fill(back, kWhite);
  p.fill(outline(back, 1), kGrey);
  // The white fill hides the part of the back page that lies under the front one.
  p.fill(front, kWhite);
  p.fill(outline(front, 1), kBlue);
  p.fill(box(7.5, 7.5, 12.5, 8.5), kBlueLight);
  p.fill(box(7.5, 9.5, 12.5, 10.5), kBlueLight);
  p.fill(box(7.5, 11.5, 11, 12.5), kBlueLight);
}

void drawPaste(CoveragePainter& p) {
  const Shape page = box(7, 6, 15, 15.5);
  p.fill(box(1.5, 2, 12.5, 15, 1), kAmberDark);
  p.fill(box(3, 3.5, 11, 13.5), kAmber);
  p.fill(box(4.5, 0.5, 9.5, 4, 1), kSlate);
  p.fill(page, kWhite);
  p.fill(outline(page, 1), kGrey);
  p.fill(box(8.5, 8.5, 13.5, 9.5), kBlueLight);
  p.fill(box(8.5, 10.5, 13.5, 11.5), kBlueLight);
  p.fill(box(8.5, 12.5, 12, 13.5), kBlueLight);
}

void drawRedo(CoveragePainter& p) {
  // Undo's arrow mirrored: from the right over the top down to the left.
  const Shape ring = outline(circle(7, 9, 5.25), 2);
  // Each x is 16 minus Undo's: the centre 9 becomes 7, the arrow tip 4.25 becomes 11.75. A change
  // to one arrow has to be made in the other as well.
  const Shape arc = intersect(ring, unite({box(-1, -1, 17, 9), box(-1, -1, 7, 17)}));
  p.fill(arc, kBlue);
  p.fill(polygon({{15, 7.5}, {8.5, 7.5}, {11.75, 12}}), kBlue);
}

// Ties what callers may see of a command to the function that draws it, so that the list and the
// drawings cannot drift apart.
struct Design {
  CommandIcon icon;
  void (*draw)(CoveragePainter&);
};

// The order here is the order commandIcons gives out. Ids must be unique, because drawCommandIcon
// runs every entry that matches and would paint two designs over each other.
const std::vector<Design>& designs() {
  static const std::vector<Design> list = {
      {{0xE100, L"New", L"Starts an empty document."}, drawNew},
      {{0xE101, L"Open", L"Opens a document from a folder."}, drawOpen},
      {{0xE103, L"Save", L"Saves the document under its name."}, drawSave},
      {{0xE107, L"Print", L"Prints the document on the chosen printer."}, drawPrint},
      {{0xE12B, L"Undo", L"Takes the last change back."}, drawUndo},
      {{0xE120, L"Delete", L"Removes the selection."}, drawDelete},
      {{0xE104, L"Search", L"Finds text in the document."}, drawSearch},
      {{0xE140, L"Settings", L"Changes how the program works."}, drawSettings},
      {{0xE123, L"Cut", L"Moves the selection to the clipboard."}, drawCut},
      {{0xE122, L"Copy", L"Copies the selection to the clipboard."}, drawCopy},
      {{0xE125, L"Paste", L"Puts in what the clipboard holds."}, drawPaste},
      {{0xE12C, L"Redo", L"Makes the change taken back again."}, drawRedo},
  };
  return list;
}

}  // namespace

// Copied from the table once, at the first call, without the drawing functions. The reference
// stays good until the program ends.
const std::vector<CommandIcon>& commandIcons() {
  static const std::vector<CommandIcon> list = [] {
    std::vector<CommandIcon> icons;
    for (const Design& design : designs()) icons.push_back(design.icon);
    return icons;
  }();
  return list;
}

// An id that is not in the table is no error: nothing is painted, and the untouched picture is
// returned.
std::vector<uint32_t> drawCommandIcon(UINT id, int size) {
  // Dividing by 16.0 keeps the fraction: size 24 gives a scale of 1.5, where whole-number division
  // would give 1.
  CoveragePainter painter(size, size, size / 16.0);
  for (const Design& design : designs())
    if (design.icon.id == id) design.draw(painter);
  return painter.pixels();
}

namespace {

// The GDI objects a letter is drawn with, given back when it goes.
struct LetterCanvas {
  explicit LetterCanvas(int size) : dc(::CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size;
    // A negative height puts the top row first, so that pixel i of the bitmap is pixel i of the
    // result in drawLetterIcon.
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dc != nullptr && bitmap != nullptr) oldBitmap = ::SelectObject(dc, bitmap);
  }
  // GDI objects must not be deleted while selected, so the old font and bitmap go back in before
  // ours are deleted, and the DC goes last. The null tests let a half-built canvas clean up too.
  ~LetterCanvas() {
    if (oldFont != nullptr) ::SelectObject(dc, oldFont);
    if (font != nullptr) ::DeleteObject(font);
    if (oldBitmap != nullptr) ::SelectObject(dc, oldBitmap);
    if (bitmap != nullptr) ::DeleteObject(bitmap);
    if (dc != nullptr) ::DeleteDC(dc);
  }
  // A copy would release the same handles a second time.
  LetterCanvas(const LetterCanvas&) = delete;
  LetterCanvas& operator=(const LetterCanvas&) = delete;
  bool ready() const { return dc != nullptr && bitmap != nullptr && bits != nullptr && oldBitmap != nullptr; }
  // Takes ownership of the font. Meant for one call per canvas, as a second would overwrite the
  // handle of the first font. With a null font the DC keeps its default one.
  void selectFont(HFONT f) {
    font = f;
    if (font != nullptr) oldFont = ::SelectObject(dc, font);
  }

  HDC dc;
  HBITMAP bitmap = nullptr;
  void* bits = nullptr;
  HGDIOBJ oldBitmap = nullptr;
  HFONT font = nullptr;
  HGDIOBJ oldFont = nullptr;
};

}  // namespace

std::vector<uint32_t> drawLetterIcon(wchar_t letter, int size, bool bold, bool italic, bool underline,
                                     uint32_t colour) {
  // All zero is fully transparent, and that is what the caller gets if the canvas cannot be made.
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size, 0u);
  LetterCanvas canvas(size);
  if (!canvas.ready()) return pixels;
  HDC dc = canvas.dc;
  // A negative height asks for the size of the characters without the internal leading: 15 at size
  // 16, 30 at size 32. ANTIALIASED_QUALITY asks for grey edges rather than coloured ones, since
  // only one channel is read back.
  canvas.selectFont(::CreateFontW(-(size * 15 / 16), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, FALSE, FALSE,
                                  DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, L"Tahoma"));
  // Black on white: the darkness of each pixel is the letter's coverage.
  RECT rc{0, 0, size, size};
  ::SetDCBrushColor(dc, RGB(255, 255, 255));
  ::FillRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
  ::SetTextColor(dc, RGB(0, 0, 0));
  ::SetBkMode(dc, TRANSPARENT);
  // Raised a little, and shortened to make room for an underline: at size 16 it runs from -1 to
  // 16, or to 14 with the line.
  RECT text{0, -size / 16, size, size - (underline ? size / 8 : 0)};
  ::DrawTextW(dc, &letter, 1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (underline) {
    // At size 16 this is the bar from x 3 to 13 and y 13 to 15, two pixels thick.
    RECT line{size / 5, size - size / 8 - 1, size - size / 5, size - 1};
    ::SetDCBrushColor(dc, RGB(0, 0, 0));
    ::FillRect(dc, &line, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
  }
  ::GdiFlush();
  // GDI may hold drawing calls back, so the flush has to come before the bitmap's memory is read.
  const auto* src = static_cast<const uint32_t*>(canvas.bits);
  for (size_t i = 0; i < pixels.size(); ++i) {
    // In grey all channels are equal, so the lowest byte will do: white gives 0, black 255, and a
    // grey of 64 gives 191.
    const uint32_t darkness = 255 - (src[i] & 0xFF);
    // Every pixel gets the full colour and only alpha varies, so the alpha is straight, not
    // premultiplied, as addLightHalo expects. The top byte of the colour passed in is dropped.
    pixels[i] = (darkness << 24) | (colour & 0x00FFFFFF);
  }
  addLightHalo(pixels, size);
  return pixels;
}

// Changes the pixels in place, and leaves them alone if their number does not fit the size.
void addLightHalo(std::vector<uint32_t>& pixels, int size) {
  if (size <= 0 || pixels.size() != static_cast<size_t>(size) * size) return;
  // How much halo each pixel asks for: its coverage, in full while its
  // colour is dark (a relative luminance up to 0.2), none from 0.3 on.
  std::vector<int> dark(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint32_t p = pixels[i];
    // Turns an sRGB byte into linear light, which the luminance weights below need. The mask lets
    // callers pass a shifted pixel without clearing the higher bytes.
    auto channel = [](uint32_t n) {
      const double c = (n & 0xFF) / 255.0;
      return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double l = 0.2126 * channel(p >> 16) + 0.7152 * channel(p >> 8) + 0.0722 * channel(p);
    // Falls in a straight line: a luminance of 0.25 gives 0.5, while 0.1 gives 2 and is clamped to
    // 1.
    const double weight = std::clamp((0.3 - l) / 0.1, 0.0, 1.0);
    dark[i] = static_cast<int>((p >> 24) * weight + 0.5);
  }
  // Spread by a pixel (two at 32 and up) in every direction, in white under
  // the ink: on a light face it vanishes, on a dark one it outlines.
  const int reach = size >= 32 ? 2 : 1;
  // Reads the separate table, not the pixels being rewritten, so a finished halo cannot spread
  // further. Outside the picture counts as no ink.
  const auto at = [&dark, size](int x, int y) {
    return x < 0 || y < 0 || x >= size || y >= size ? 0 : dark[static_cast<size_t>(y) * size + x];
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int halo = 0;
      // The strongest neighbour counts, not the sum. With a reach of 1 the limit is 2 and takes in
      // all eight neighbours; with 2 it is 5, which leaves out just the four corners of the 5 by 5
      // square.
      for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
          if (dx * dx + dy * dy <= reach * reach + 1) halo = std::max(halo, at(x + dx, y + dy));
      if (halo == 0) continue;
      // The ink over the halo, straight alpha.
      uint32_t& p = pixels[static_cast<size_t>(y) * size + x];
      const int a = static_cast<int>(p >> 24);
      // White shows only where the ink lets it through: ink at 100 over a halo of 255 gives 155
      // and a total of 255. Under solid ink it is 0 and the pixel stays as it was. The total
      // cannot pass 255.
      const int under = halo * (255 - a) / 255;
      const int out = a + under;
      if (out == 0) continue;
      // Averages ink and white by their shares, with out / 2 added for rounding: black ink at 100
      // over 155 of white becomes grey 155.
      const auto mix = [a, under, out](uint32_t c) {
        return static_cast<uint32_t>((static_cast<int>(c & 0xFF) * a + 255 * under + out / 2) / out);
      };
      p = (static_cast<uint32_t>(out) << 24) | (mix(p >> 16) << 16) | (mix(p >> 8) << 8) | mix(p);
    }
}

// Expects size times size pixels from the top down. The caller owns the bitmap; null means it
// could not be made.
HBITMAP iconPixelsBitmap(const std::vector<uint32_t>& pixels, int size) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = size;
  info.bmiHeader.biHeight = size;  // bottom-up, as the image manager makes them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return nullptr;
  auto* rows = static_cast<uint32_t*>(bits);
  // Flips the rows: at size 16 the first goes to row 15. Rows of 32-bit pixels need no padding, so
  // each is exactly size pixels long.
  for (int y = 0; y < size; ++y)
    std::memcpy(rows + static_cast<size_t>(size - 1 - y) * size, pixels.data() + static_cast<size_t>(y) * size,
                static_cast<size_t>(size) * sizeof(uint32_t));
  return bitmap;
}

HBITMAP commandIconBitmap(UINT id, int size) { return iconPixelsBitmap(drawCommandIcon(id, size), size); }

HICON writerIcon(int size) {
  CoveragePainter painter(size, size, size / 16.0);
  painter.fill(box(0.5, 0.5, 15.5, 15.5, 3), verticalGradient(0xFF4F8FD6, kBlue, 0.5, 15.5));
  const Shape page = polygon({{4, 2.5}, {9.5, 2.5}, {12, 5}, {12, 13.5}, {4, 13.5}});
  painter.fill(page, kWhite);
  painter.fill(polygon({{9.5, 2.5}, {9.5, 5}, {12, 5}}), kBlueLight);
  // The first two lines of text end at 10.5 and the last, at y 10.5, stops short at 8.5.
  for (double y : {6.5, 8.5, 10.5}) painter.fill(box(5.5, y - 0.5, y < 10 ? 10.5 : 8.5, y + 0.5), kBlue);
  HBITMAP colour = iconPixelsBitmap(painter.pixels(), size);
  HBITMAP mask = ::CreateBitmap(size, size, 1, 1, nullptr);
  HICON icon = nullptr;
  if (colour != nullptr && mask != nullptr) {
    ICONINFO info{TRUE, 0, 0, mask, colour};
    icon = ::CreateIconIndirect(&info);
  }
  // CreateIconIndirect copies both bitmaps, so they are released here whether or not the icon was
  // made. The icon is the caller's to destroy, and null on failure.
  if (colour != nullptr) ::DeleteObject(colour);
  if (mask != nullptr) ::DeleteObject(mask);
  return icon;
}

}  // namespace galleryhost
