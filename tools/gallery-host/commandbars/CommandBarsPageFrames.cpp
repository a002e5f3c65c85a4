// The "command bars" page's animation frames: the File menu opening by
// fading in and by sliding in, three frames of each taken from the popup
// animation through its clock (which records the frames it draws and never
// waits), between the picture under the popup and the finished popup.
#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/paint/KTPAnimationClock.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/commandbars/CommandBarsPage.h"
#include "tools/gallery-host/tabs/TabsPage.h"

namespace galleryhost {

namespace {

// Keeps the destination's pixels after the chosen frames.
class FrameGrabber : public CKTPAnimationClock {
 public:
  FrameGrabber(Board& destination, std::vector<int> frames)
      : destination_(destination), wanted_(std::move(frames)) {}
  void Sleep(DWORD) override {}
  void OnFrame(CDC*, const CRect&, int nFrame) override {
    if (std::find(wanted_.begin(), wanted_.end(), nFrame) == wanted_.end()) return;
    ::GdiFlush();
    taken_.push_back({nFrame, destination_.image()});
  }
  struct Taken {
    int frame;
    testkit::Image image;
  };
  const std::vector<Taken>& taken() const { return taken_; }

 private:
  Board& destination_;
  std::vector<int> wanted_;
  std::vector<Taken> taken_;
};

// What lies under the popup: a document's lines on its page.
void paintBackdrop(Board& board) {
  board.fill(RECT{0, 0, board.width(), board.height()}, RGB(255, 255, 255));
  for (int y = 10, i = 0; y + 6 < board.height(); y += 16, ++i) {
    const int right = board.width() - 10 - (i % 3) * 23;
    board.fill(RECT{10, y, right, y + 6}, i % 5 == 0 ? RGB(47, 111, 186) : RGB(200, 206, 214));
  }
}

void putPicture(Board& board, const testkit::Image& image) {
  putImage(board, 0, 0, image);
}

}  // namespace

void shootCommandBarsFrames(Album& album, CommandIconStore& icons) {
  LookAtDpi look(0, 96);
  testkit::Image menu;
  {
    GalleryBar bar(look, icons.manager(), ktpBarTypePopup, ktpBarPopup, false,
                   CKTPPopupBar::CreatePopupBar(nullptr));
    if (fillFileMenu(bar)) {
      bar.layout();
      menu = bar.picture();
    }
  }
  if (menu.width <= 0) {
    album.miss(L"commandbars-animation", L"The File menu fading and sliding in.", L"the File menu did not load");
    return;
  }
  CKTPPaintManager* pLook = look.look();
  const int nSavedSteps = pLook->m_nAnimationSteps;
  pLook->m_nAnimationSteps = 10;

  struct Run {
    int animation;
    const wchar_t* name;
    std::vector<int> frames;
  };
  // Ten steps: the fade draws frames 1 to 9 and leaves the last picture to
  // its caller; the slide draws all ten.
  const Run runs[] = {{4, L"Fade-in", {2, 5, 8}}, {2, L"Slide-in", {3, 6, 9}}};

  const int cellWidth = menu.width + 18;
  const int cellHeight = menu.height + 30;
  Board board(24 + 5 * cellWidth, 60 + 2 * (cellHeight + 28) + 10);
  int y = board.heading(24, 20, 5 * cellWidth - 18, L"The File menu opening: three frames of each animation") + 8;
  for (const Run& run : runs) {
    Board source(menu.width, menu.height);
    putPicture(source, menu);
    Board destination(menu.width, menu.height);
    paintBackdrop(destination);
    const testkit::Image before = destination.image();
    FrameGrabber grabber(destination, run.frames);
    {
      CKTPAnimationClockScope scope(&grabber);
      pLook->Animate(destination.dc(), source.dc(), CRect(0, 0, menu.width, menu.height), run.animation);
    }
    std::vector<std::pair<std::wstring, testkit::Image>> cells;
    cells.emplace_back(std::wstring(run.name) + L": before", before);
    for (const FrameGrabber::Taken& taken : grabber.taken())
      cells.emplace_back(L"frame " + std::to_wstring(taken.frame) + L" of 10", taken.image);
    cells.emplace_back(L"finished", menu);
    int x = 24;
    for (const auto& cell : cells) {
      board.text(x, y, cell.first);
      board.frame(RECT{x - 1, y + 19, x + cell.second.width + 1, y + 20 + cell.second.height + 1}, look::kRule);
      putImage(board, x, y + 20, cell.second);
      x += cellWidth;
    }
    y += cellHeight + 28;
  }
  pLook->m_nAnimationSteps = nSavedSteps;
  album.save(L"commandbars-animation",
             L"The File menu fading in (frames 2, 5 and 8 of 10) and sliding in (frames 3, 6 and 9 of 10) over a "
             L"page, recorded from the popup animation in theme 0 at 96 DPI.",
             board);
}

}  // namespace galleryhost
