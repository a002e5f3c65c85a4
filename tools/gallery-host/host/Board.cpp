/*
 * Draws with GDI into a bitmap whose pixels the program can read directly. The constructor selects
 * the bitmap into the memory DC, the drawing methods work through that DC, and image() copies the
 * pixels out. If the bitmap or the DC cannot be made, bits_ stays null and image() returns an
 * empty picture, which Album::save() counts as missed.
 */
#include "tools/gallery-host/host/Board.h"

namespace galleryhost {

BITMAPINFO topDownInfo(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first, as the PNG writer takes it
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

Board::Board(int width, int height, COLORREF background) : width_(width), height_(height) {
  BITMAPINFO info = topDownInfo(width, height);
  void* bits = nullptr;
  bitmap_ = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap_ == nullptr || !dc_.CreateCompatibleDC(nullptr)) return;
  bits_ = static_cast<const uint32_t*>(bits);
  // The DC's first bitmap is kept because ours cannot be deleted while it is selected; the
  // destructor puts the old one back before deleting.
  oldBitmap_ = ::SelectObject(dc_.m_hDC, bitmap_);
  ::SetBkMode(dc_.m_hDC, TRANSPARENT);
  fill(RECT{0, 0, width, height}, background);
}

Board::~Board() {
  if (oldBitmap_ != nullptr) ::SelectObject(dc_.m_hDC, oldBitmap_);
  if (bitmap_ != nullptr) ::DeleteObject(bitmap_);
}

void Board::fill(const RECT& rc, COLORREF colour) {
  ::SetDCBrushColor(dc_.m_hDC, colour);
  ::FillRect(dc_.m_hDC, &rc, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
}

void Board::frame(const RECT& rc, COLORREF colour) {
  ::SetDCBrushColor(dc_.m_hDC, colour);
  ::FrameRect(dc_.m_hDC, &rc, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
}

// A negative height asks for the character height in pixels, not the cell height. The caller must
// delete the font.
HFONT Board::font(int size, bool bold) {
  return ::CreateFontW(-size, 0, 0, 0, bold ? FW_SEMIBOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, L"Segoe UI");
}

RECT Board::text(int x, int y, const std::wstring& text, COLORREF colour, int size, bool bold) {
  HFONT face = font(size, bold);
  HGDIOBJ old = ::SelectObject(dc_.m_hDC, face);
  ::SetTextColor(dc_.m_hDC, colour);
  // Starts with no size; the DT_CALCRECT pass grows it to fit without drawing, and the second pass
  // draws there.
  RECT rc{x, y, x, y};
  ::DrawTextW(dc_.m_hDC, text.c_str(), static_cast<int>(text.size()), &rc, DT_CALCRECT | DT_NOPREFIX);
  ::DrawTextW(dc_.m_hDC, text.c_str(), static_cast<int>(text.size()), &rc, DT_NOPREFIX | DT_NOCLIP);
  ::SelectObject(dc_.m_hDC, old);
  ::DeleteObject(face);
  return rc;
}

void Board::centredText(const RECT& rc, const std::wstring& text, COLORREF colour, int size, bool bold) {
  HFONT face = font(size, bold);
  HGDIOBJ old = ::SelectObject(dc_.m_hDC, face);
  ::SetTextColor(dc_.m_hDC, colour);
  RECT box = rc;
  ::DrawTextW(dc_.m_hDC, text.c_str(), static_cast<int>(text.size()), &box,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  ::SelectObject(dc_.m_hDC, old);
  ::DeleteObject(face);
}

int Board::heading(int x, int y, int width, const std::wstring& text) {
  const RECT rc = this->text(x, y, text, look::kHeading, look::kHeadingSize, true);
  // A text ending at y 33 puts the one-pixel rule at 39 and returns 51.
  const int rule = rc.bottom + 6;
  fill(RECT{x, rule, x + width, rule + 1}, look::kRule);
  return rule + 12;
}

testkit::Image Board::image() const {
  testkit::Image image;
  if (bits_ == nullptr) return image;
  ::GdiFlush();
  image.width = width_;
  image.height = height_;
  // GDI may batch its drawing, hence the flush before this read. 32-bit rows have no padding, so
  // the pixels form one block of width times height.
  image.pixels.assign(bits_, bits_ + static_cast<size_t>(width_) * height_);
  for (auto& pixel : image.pixels) pixel |= 0xFF000000u;  // GDI leaves alpha undefined
  return image;
}

}  // namespace galleryhost
