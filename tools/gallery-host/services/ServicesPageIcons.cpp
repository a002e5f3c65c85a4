// The command icons through the image manager: each state the manager gives
// (the normal image, the generated disabled one, the hot one over its
// generated shadow) at 16, 24 and 32 pixels, two icons of one size sharing
// one strip, and a vector icon written in markup, drawn by the markup engine
// in its states at each size.
#include "platform/platform.h"

#include <objidl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/common/images/KTPImageManager.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/artwork/CommandIcons.h"
#include "tools/gallery-host/services/ServicesPage.h"

namespace galleryhost {

namespace {

// Both the loading and the drawing loops walk this array, and the board widths are summed from it,
// so a new size gets its own column by itself. The captions passed to the album name the three
// sizes in plain text and have to be changed by hand.
constexpr int kSizes[] = {16, 24, 32};
constexpr COLORREF kHotFill = RGB(229, 241, 251);
constexpr COLORREF kHotBorder = RGB(126, 180, 234);

// RoundRect outlines with the selected pen and fills with the selected brush. The old pair goes
// back into the DC before the new one is deleted, because GDI does not free an object properly
// while it is still selected.
void hotButton(Board& board, const RECT& rc) {
  HPEN pen = ::CreatePen(PS_SOLID, 1, kHotBorder);
  HBRUSH brush = ::CreateSolidBrush(kHotFill);
  HGDIOBJ oldPen = ::SelectObject(board.hdc(), pen);
  HGDIOBJ oldBrush = ::SelectObject(board.hdc(), brush);
  ::RoundRect(board.hdc(), rc.left, rc.top, rc.right, rc.bottom, 5, 5);
  ::SelectObject(board.hdc(), oldPen);
  ::SelectObject(board.hdc(), oldBrush);
  ::DeleteObject(pen);
  ::DeleteObject(brush);
}

// The manager is filled first with one normal bitmap per icon and size; the disabled and hot
// pictures are then asked of it by state. The table is drawn one size at a time, a block of three
// columns with one row per icon, and the names go in last.
void shootStates(Album& album) {
  CKTPImageManager manager;
  for (const CommandIcon& icon : commandIcons()) {
    for (int size : kSizes) {
      CKTPImageManagerIconHandle handle;
      handle.SetBitmap(commandIconBitmap(icon.id, size), FALSE);
      // The same command id is registered once per size; GetImage below finds the picture again by
      // that pair.
      manager.SetIcon(handle, icon.id, size, size);
    }
  }

  const int nameWidth = 110, top = 100, rowHeight = 56, margin = 24;
  int width = margin + nameWidth;
  // This sum must match the step of x at the end of the drawing loop. Here it adds 158, 182 and
  // 206 to 134, so the width is 680 and the board, with its right margin, is 704.
  for (int size : kSizes) width += 3 * (size + 30) + 20;
  const int rows = static_cast<int>(commandIcons().size());
  Board board(width + margin, top + rows * rowHeight + margin);
  board.heading(margin, 18, width - margin, L"Command icons and their generated states");

  int x = margin + nameWidth;
  for (int size : kSizes) {
    // The 30 spare pixels leave 15 on either side of the icon.
    const int cell = size + 30;
    board.centredText(RECT{x, 56, x + 3 * cell, 72}, std::to_wstring(size) + L" px", look::kHeading, 13, true);
    const wchar_t* states[] = {L"normal", L"disabled", L"hot"};
    for (int i = 0; i < 3; ++i) board.centredText(RECT{x + i * cell, 74, x + (i + 1) * cell, 90}, states[i]);
    for (int row = 0; row < rows; ++row) {
      const CommandIcon& icon = commandIcons()[row];
      CKTPImageManagerIcon* image = manager.GetImage(icon.id, size);
      const int y = top + row * rowHeight + (rowHeight - size) / 2;
      // A missing image costs only this row of this size; the message takes the place of the three
      // states and the loop goes on.
      if (image == nullptr) {
        board.centredText(RECT{x, y, x + 3 * cell, y + size}, L"(no icon)", RGB(200, 0, 0));
        continue;
      }
      const int left = x + (cell - size) / 2;
      image->Draw(board.dc(), CPoint(left, y), CKTPImageManagerIcon::stateNormal);
      image->Draw(board.dc(), CPoint(left + cell, y), CKTPImageManagerIcon::stateDisabled);
      // The plate reaches 10 pixels past the icon at the sides and 7 above and below. At 16 px the
      // cell is 46, the icon starts at x + 107 and the plate runs from x + 97 to x + 133.
      const RECT button{x + 2 * cell + 5, y - 7, x + 3 * cell - 5, y + size + 7};
      // The plate comes first, then the shadow, then the hot image, since each is painted over the
      // one before.
      hotButton(board, button);
      // The shadow one pixel down and right, the hot image lifted one up and left.
      CKTPImageManagerIconHandle& shadow = image->GetShadowIcon();
      // With no shadow the hot image is still drawn, lifted in the same way.
      if (!shadow.IsEmpty()) shadow.Draw(board.dc(), left + 2 * cell + 1, y + 1, size, size);
      image->Draw(board.dc(), CPoint(left + 2 * cell - 1, y - 1), CKTPImageManagerIcon::stateHot);
    }
    x += 3 * cell + 20;
  }
  for (int row = 0; row < rows; ++row) {
    const int y = top + row * rowHeight;
    board.text(margin, y + rowHeight / 2 - 8, commandIcons()[row].name, look::kHeading, 13);
    // The rule sits on the top edge of a row, so the first row goes without one.
    if (row > 0) board.fill(RECT{margin, y, width, y + 1}, RGB(238, 240, 243));
  }
  album.save(L"services-icons-states",
             L"Command icons at 16, 24 and 32 px: normal, the generated disabled image, and the hot image over its "
             L"generated shadow",
             board);
}

// The strip's pixels (premultiplied) over a checkerboard, enlarged.
std::vector<unsigned> enlargedStrip(HBITMAP strip, int width, int height, int scale) {
  // The zeros matter if GetDIBits copies nothing: a zero pixel is fully transparent, and the
  // result is then the bare checkerboard.
  std::vector<unsigned> source(static_cast<size_t>(width) * height, 0);
  BITMAPINFO info = topDownInfo(width, height);
  HDC screen = ::GetDC(nullptr);
  ::GetDIBits(screen, strip, 0, height, source.data(), &info, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  std::vector<unsigned> out(static_cast<size_t>(width) * scale * height * scale);
  for (int y = 0; y < height * scale; ++y) {
    for (int x = 0; x < width * scale; ++x) {
      // The squares are 8 pixels of the enlarged picture, so at a scale of 4 one square covers 2
      // by 2 strip pixels.
      const unsigned check = ((x / 8 + y / 8) % 2) ? 0xFFFFFF : 0xE8ECF0;
      // Integer division repeats each strip pixel as a hard-edged block: at a scale of 4, output
      // columns 4 to 7 all read strip column 1.
      const unsigned pixel = source[static_cast<size_t>(y / scale) * width + x / scale];
      const unsigned alpha = pixel >> 24;
      unsigned result = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        // The strip's colour is already multiplied by its alpha, so it is added as it stands and
        // only the checkerboard is weighted. A channel of 100 at alpha 128 over white gives 100 +
        // 127 = 227.
        const unsigned channel = ((pixel >> shift) & 0xFF) + ((check >> shift) & 0xFF) * (255 - alpha) / 255;
        // Without the limit, a channel brighter than its alpha allows could pass 255 and spill
        // into the next colour's bits.
        result |= std::min(channel, 255u) << shift;
      }
      out[static_cast<size_t>(y) * width * scale + x] = result;
    }
  }
  return out;
}

void shootSharedStrip(Album& album) {
  constexpr int kSize = 32, kScale = 4;
  // The list must hold at least four icons. The slot captions below index it with the same 2 and
  // 3, so the two places change together.
  const UINT ids[] = {commandIcons()[2].id, commandIcons()[3].id};  // Save, Print
  // Declared before the handles that are given its address, so it is destroyed after them.
  CKTPImageManager manager;
  CKTPImageManagerIconHandle handles[2];
  for (int i = 0; i < 2; ++i) {
    CKTPImageManagerIconHandle source;
    source.SetBitmap(commandIconBitmap(ids[i], kSize), FALSE);
    // Both handles are tied to the one manager before they take their bitmaps; whether they ended
    // up in the same strip is checked below, not assumed.
    handles[i].SetManager(&manager);
    handles[i].CopyHandle(source);
  }
  const KTP_IMAGERESOURCE_INFO* slots[] = {handles[0].GetSlot(), handles[1].GetSlot()};
  // The slots must exist and point to the same resource object. Everything after this reads one
  // strip and places both slot rectangles on it, which would be wrong for two separate strips.
  if (slots[0] == nullptr || slots[1] == nullptr || slots[0]->pResource != slots[1]->pResource) {
    album.miss(L"services-icons-strip", L"Two 32 px icons sharing one strip", L"the icons did not share a strip");
    return;
  }
  CKTPImageManagerResource* strip = slots[0]->pResource;
  // The capacity serves as the strip's width in pixels: it sizes the pixel buffer and the enlarged
  // picture, and places the column to the right of it.
  const int stripWidth = strip->GetCapacity();

  Board board(560, 330);
  board.heading(24, 18, 512, L"Two icons sharing one strip");
  board.text(24, 56,
             L"The 32 px strip, enlarged " + std::to_wstring(kScale) + L" times (" + std::to_wstring(stripWidth) +
                 L" \x00D7 " + std::to_wstring(kSize) + L" colour bitmap, " + std::to_wstring(strip->GetSlotCount()) +
                 L" slots, one mask)");
  const std::vector<unsigned> enlarged = enlargedStrip(strip->GetColorStrip(), stripWidth, kSize, kScale);
  const int stripX = 24, stripY = 80;
  putPixels(board, stripX, stripY, stripWidth * kScale, kSize * kScale, enlarged.data());
  for (int i = 0; i < 2; ++i) {
    const RECT& rc = slots[i]->rc;
    // Slot rectangles are in strip pixels, so they are scaled before the offset is added. A slot
    // from 32 to 64 across is outlined from 152 to 280 on the board.
    const RECT outline{stripX + rc.left * kScale, stripY + rc.top * kScale, stripX + rc.right * kScale,
                       stripY + rc.bottom * kScale};
    board.frame(outline, RGB(47, 111, 186));
    board.centredText(RECT{outline.left, outline.bottom + 4, outline.right, outline.bottom + 22},
                      L"slot " + std::to_wstring(i) + L": " + commandIcons()[2 + i].name + L" (" +
                          std::to_wstring(rc.left) + L", " + std::to_wstring(rc.top) + L")");
  }
  // The column follows the strip's width: a 64 px strip puts it at 24 + 256 + 48 = 328.
  const int drawnX = stripX + stripWidth * kScale + 48;
  board.text(drawnX, 80, L"Each icon drawn from its slot");
  board.fill(RECT{drawnX, 104, drawnX + 140, 160}, look::kPanel);
  board.frame(RECT{drawnX, 104, drawnX + 140, 160}, look::kRule);
  for (int i = 0; i < 2; ++i) handles[i].Draw(board.dc(), drawnX + 20 + i * 60, 116, kSize, kSize);
  board.text(drawnX, 176, L"... and at 2 \x00D7 from the same slot");
  // Only the target size differs from the row above; the 32 px slot is stretched, and no 64 px
  // icon is loaded.
  for (int i = 0; i < 2; ++i) handles[i].Draw(board.dc(), drawnX + i * 72, 200, kSize * 2, kSize * 2);
  album.save(L"services-icons-strip",
             L"Save and Print at 32 px held in one shared strip (its colour bitmap enlarged, the slots outlined), "
             L"and each drawn from its slot",
             board);
}

// A laptop: a lid with a gradient and a screen over a base bar, written in
// markup at 96 DPI; the engine stretches it to whatever box it is drawn in.
std::wstring laptopMarkup(const std::wstring& top, const std::wstring& bottom, const std::wstring& edge,
                          const std::wstring& screen) {
  std::wstring markup;
  // Only the bottom edge of the outer border has a thickness, and that edge is the base bar. It
  // shares its colour with the lower end of the lid's gradient.
  markup += L"<Border BorderBrush='" + bottom + L"' BorderThickness='0,0,0,2' Padding='2,1,2,1'>";
  markup += L"<Border BorderThickness='1' Padding='1' BorderBrush='" + edge + L"'>";
  markup += L"<Border.Background><LinearGradientBrush StartPoint='0,0' EndPoint='0,1'>";
  markup += L"<GradientStop Color='" + top + L"' Offset='0'/>";
  markup += L"<GradientStop Color='" + bottom + L"' Offset='1'/>";
  markup += L"</LinearGradientBrush></Border.Background>";
  // The margin lets the lid's gradient show around the screen as a rim. The colours are pasted
  // between single quotes unescaped, so they must not contain a quote.
  markup += L"<Border Margin='1,1,1,2' Background='" + screen + L"'/>";
  markup += L"</Border></Border>";
  return markup;
}

// The text as a stream of UTF-16 with its byte-order mark, as a resource holds it.
IStream* markupStream(const std::wstring& text) {
  IStream* pStream = nullptr;
  // TRUE ties the memory block to the stream, so it is freed with the last reference. The caller
  // owns the reference returned here and must release it; a null return means no stream could be
  // made.
  if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, &pStream))) return nullptr;
  const wchar_t bom = 0xFEFF;
  ULONG written = 0;
  pStream->Write(&bom, sizeof(bom), &written);
  // The length is counted in bytes and leaves out the terminating zero.
  pStream->Write(text.c_str(), static_cast<ULONG>(text.size() * sizeof(wchar_t)), &written);
  return pStream;
}

void shootMarkupIcon(Album& album) {
  constexpr UINT kCommand = 0xE900;
  const struct {
    int nState;
    const wchar_t* lpszName;
    std::wstring markup;
  } states[] = {
      {CKTPImageManagerIcon::stateNormal, L"normal", laptopMarkup(L"#5B9BD5", L"#2F6FBA", L"#17375D", L"#E6F4EA")},
      {CKTPImageManagerIcon::stateDisabled, L"disabled", laptopMarkup(L"#C9CDD2", L"#A7ADB4", L"#8A9099", L"#F1F2F4")},
      {CKTPImageManagerIcon::stateHot, L"hot", laptopMarkup(L"#F2B36B", L"#D9822B", L"#8A4B10", L"#FFF8EE")},
  };
  CKTPImageManager manager;
  bool loaded = true;
  for (int size : kSizes) {
    for (const auto& state : states) {
      IStream* pStream = markupStream(state.markup);
      // The load stands before the old value of loaded, so the remaining states are still tried
      // after a failure, while one failure is enough to keep the result false. A null stream is
      // never passed on.
      loaded = pStream && manager.SetVectorIconFromStream(pStream, kCommand, size, state.nState) && loaded;
      if (pStream) pStream->Release();
    }
  }
  // Nine loads, three states at three sizes, have to succeed; a partial set is reported as a miss
  // and not drawn.
  if (!loaded) {
    album.miss(L"services-icons-markup", L"A vector icon written in markup, in its states at 16, 24 and 32 px",
               L"the markup icon did not load");
    return;
  }

  const int margin = 24, top = 100, cellPad = 30;
  int width = margin + 110;
  for (int size : kSizes) width += 3 * (size + cellPad) + 20;
  Board board(width + margin, top + 2 * 64 + margin);
  board.heading(margin, 18, width - margin, L"A vector icon written in markup");
  int x = margin + 110;
  for (int size : kSizes) {
    const int cell = size + cellPad;
    board.centredText(RECT{x, 56, x + 3 * cell, 72}, std::to_wstring(size) + L" px", look::kHeading, 13, true);
    for (int i = 0; i < 3; ++i) board.centredText(RECT{x + i * cell, 74, x + (i + 1) * cell, 90}, states[i].lpszName);
    CKTPImageManagerIcon* image = manager.GetImage(kCommand, size);
    for (int row = 0; row < 2; ++row) {
      const int y = top + row * 64 + (64 - size) / 2;
      for (int i = 0; i < 3; ++i) {
        const int left = x + i * cell + (cell - size) / 2;
        // The second row on a dark bar, as a toolbar of a dark theme shows it.
        if (row == 1) board.fill(RECT{left - 6, y - 6, left + size + 6, y + size + 6}, RGB(45, 49, 56));
        // The light plate belongs to the first row only; in the second the hot image lies straight
        // on the dark patch.
        if (i == 2 && row == 0) hotButton(board, RECT{left - 6, y - 6, left + size + 6, y + size + 6});
        // Without an image the labels and patches are still drawn, and the cells stay empty.
        if (image) image->Draw(board.dc(), CPoint(left, y), states[i].nState, CSize(size, size));
      }
    }
    x += 3 * cell + 20;
  }
  board.text(margin, top + 64 / 2 - 8, L"on the page", look::kHeading, 13);
  board.text(margin, top + 64 + 64 / 2 - 8, L"on a dark bar", look::kHeading, 13);
  album.save(
      L"services-icons-markup",
      L"A vector icon written in markup (a laptop: a lid with a gradient and a screen over a base), drawn by the markup "
      L"engine in its normal, disabled and hot states at 16, 24 and 32 px, on the page and on a dark bar",
      board);
}

}  // namespace

// Each of the three builds its own manager and its own board, so a miss in one does not hold back
// the others.
void shootIcons(Album& album) {
  shootStates(album);
  shootSharedStrip(album);
  shootMarkupIcon(album);
}

}  // namespace galleryhost
