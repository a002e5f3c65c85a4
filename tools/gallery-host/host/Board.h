#pragma once
// Board: a picture the gallery host composes itself, a 32-bit DIB section
// with its memory DC, on which a page lays out what it shows (toolkit
// drawing through the DC, headings and labels in the gallery's own
// typography). image() hands the pixels to the testkit's PNG writer. One
// thread: the page's.

#include "platform/platform.h"

#include <string>

#include "tests/testkit/testkit.h"

namespace galleryhost {

// The boards' colours and sizes, so that the pages look alike.
namespace look {
constexpr COLORREF kBackground = RGB(250, 251, 252);
constexpr COLORREF kPanel = RGB(255, 255, 255);
constexpr COLORREF kRule = RGB(222, 226, 231);
constexpr COLORREF kHeading = RGB(32, 40, 48);
constexpr COLORREF kLabel = RGB(96, 106, 118);
constexpr int kHeadingSize = 17;
constexpr int kLabelSize = 12;
}  // namespace look

// The header of a 32-bit uncompressed picture of width x height, top row
// first: a board's own bitmap and the pixels pages put on it or read back.
BITMAPINFO topDownInfo(int width, int height);

class Board {
 public:
  Board(int width, int height, COLORREF background = look::kBackground);
  ~Board();
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  bool ok() const { return bitmap_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  HDC hdc() const { return dc_.m_hDC; }
  CDC* dc() { return &dc_; }

  void fill(const RECT& rc, COLORREF colour);
  void frame(const RECT& rc, COLORREF colour);
  // A text of the board's face (Segoe UI) in pixels; the rectangle it took.
  RECT text(int x, int y, const std::wstring& text, COLORREF colour = look::kLabel, int size = look::kLabelSize,
            bool bold = false);
  // Centred in the rectangle, on one line.
  void centredText(const RECT& rc, const std::wstring& text, COLORREF colour = look::kLabel,
                   int size = look::kLabelSize, bool bold = false);
  // A heading line with a rule under it; returns the y below it.
  int heading(int x, int y, int width, const std::wstring& text);

  // The pixels, opaque, top row first.
  testkit::Image image() const;

 private:
  HFONT font(int size, bool bold);

  int width_;
  int height_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  const uint32_t* bits_ = nullptr;
  CDC dc_;
};

}  // namespace galleryhost
