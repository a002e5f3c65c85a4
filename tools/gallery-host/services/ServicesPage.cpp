// The "toolkit services" page: what the toolkit's common services show a
// user, with artwork drawn by the host itself.
#include "tools/gallery-host/services/ServicesPage.h"

#include "platform/platform.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/host/Pages.h"

namespace galleryhost {

void putPixels(Board& board, int x, int y, int width, int height, const unsigned* pixels) {
  BITMAPINFO info = topDownInfo(width, height);
  ::SetDIBitsToDevice(board.hdc(), x, y, width, height, 0, 0, 0, height, pixels, &info, DIB_RGB_COLORS);
}

void shootServicesPage(Album& album) {
  shootTooltipLooks(album);
  shootIcons(album);
  shootResourceImages(album);
  shootRichText(album);
}

}  // namespace galleryhost
