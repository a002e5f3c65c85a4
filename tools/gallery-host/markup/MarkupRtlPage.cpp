// The "markup-rtl" page: Hebrew text blocks drawn on a right-to-left device
// context beside the same markup on a left-to-right one. Hebrew shows only
// when the dialog face carries the script, so tools/gallery-host/run takes
// this page in a pass of its own with the Hebrew dialog face.
#include "platform/platform.h"

#include <algorithm>
#include <string>

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/host/Pages.h"

namespace galleryhost {

namespace {

// "The camera at the entrance is connected and recording. Recording 12 of 40."
const wchar_t kHebrew[] =
    L"<TextBlock Width=\"220\" TextWrapping=\"Wrap\" FontSize=\"15\">"
    L"\x05D4\x05DE\x05E6\x05DC\x05DE\x05D4 \x05D1\x05DB\x05E0\x05D9\x05E1\x05D4 "
    L"<Bold>\x05DE\x05D7\x05D5\x05D1\x05E8\x05EA</Bold> \x05D5\x05DE\x05E7\x05DC\x05D9\x05D8\x05D4."
    L"<LineBreak/>\x05D4\x05E7\x05DC\x05D8\x05D4 12 \x05DE\x05EA\x05D5\x05DA 40"
    L"</TextBlock>";

constexpr int kRtlMargin = 20;
constexpr int kBox = 240;
constexpr int kBoxHeight = 90;

// The markup drawn into the physical box rc of the board, on the board's DC
// laid out right to left when bRtl.
void drawInBox(Board& board, const RECT& rc, bool bRtl, bool bGdiPlus) {
  CKTPMarkupContext* pContext = KTPMarkupCreateContext(nullptr, TRUE);
  if (pContext) pContext->EnableGdiPlus(bGdiPlus ? TRUE : FALSE);
  CKTPMarkupUIElement* pElement = KTPMarkupParseText(pContext, kHebrew);
  if (pElement) {
    HDC hDC = board.hdc();
    const int nSaved = ::SaveDC(hDC);
    RECT box = rc;
    if (bRtl) {
      // A mirrored DC counts x from the right edge of the bitmap.
      ::SetLayout(hDC, LAYOUT_RTL);
      box.left = board.width() - rc.right;
      box.right = board.width() - rc.left;
    }
    ::IntersectClipRect(hDC, box.left, box.top, box.right, box.bottom);
    KTPMarkupRenderElement(pElement, hDC, &box);
    ::RestoreDC(hDC, nSaved);
    ::SetLayout(hDC, 0);
  }
  KTPMarkupReleaseElement(pElement);
  KTPMarkupReleaseContext(pContext, TRUE);
}

}  // namespace

void shootMarkupRtlPage(Album& album) {
  struct Box {
    const wchar_t* title;
    bool bRtl;
    bool bGdiPlus;
  };
  // A right-to-left DC always draws through GDI (the drawing context takes
  // GDI+ only on a left-to-right one).
  const Box boxes[] = {{L"left to right, GDI", false, false},
                       {L"left to right, GDI+", false, true},
                       {L"right to left", true, true}};
  const int count = static_cast<int>(std::size(boxes));
  Board board(kRtlMargin * (count + 1) + kBox * count, 108 + kBoxHeight + kRtlMargin);
  board.heading(kRtlMargin, 16, board.width() - 2 * kRtlMargin, L"Hebrew in a text block");
  board.text(kRtlMargin, 48, L"The same markup on left-to-right DCs through each back end, and on a right-to-left DC.");
  board.text(kRtlMargin, 64,
             L"Wine's GDI+ lays Hebrew letters out in stored order (the middle box reads backwards); GDI orders them.");
  for (int i = 0; i < count; ++i) {
    const int x = kRtlMargin + i * (kBox + kRtlMargin);
    board.centredText(RECT{x, 84, x + kBox, 102}, boxes[i].title, look::kHeading, 12, true);
    const RECT frame{x, 108, x + kBox, 108 + kBoxHeight};
    board.fill(frame, look::kPanel);
    board.frame(frame, look::kRule);
    drawInBox(board, RECT{frame.left + 10, frame.top + 8, frame.right - 10, frame.bottom - 8}, boxes[i].bRtl,
              boxes[i].bGdiPlus);
  }
  album.save(L"markup-hebrew", L"Hebrew text blocks on left-to-right DCs through GDI and GDI+, and on a right-to-left DC",
             board);
}

}  // namespace galleryhost
