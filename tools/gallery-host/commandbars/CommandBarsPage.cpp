// The "command bars" page: real command bars drawn by the default look
// (theme 0) and its variant with the double gripper (theme 8), at 96 and
// 144 DPI and once right to left. The Standard bar is filled by Add calls
// by id, so that each picture shows the controls and their states alone;
// the File menu is imported from the host's MENU resource
// (CommandBarsPage.rc) as a menu bar imports its menus.
#include "tools/gallery-host/commandbars/CommandBarsPage.h"

#include <algorithm>
#include <string>

#include "toolkit/commandbars/bars/tracking/KTPCommandBarKeyboardTip.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/commandbars/CommandBarsPageIds.h"
#include "tools/gallery-host/host/Pages.h"
#include "tools/gallery-host/tabs/TabsPage.h"

namespace galleryhost {

namespace {

// Room enough for the widest board (144 DPI); the picture is cut to what
// was drawn.
constexpr int kBoardWidth = 1600;
// The board is made before a column has measured itself, so both sizes must exceed the drawn
// extent at 144 DPI; the cut at the end can drop spare room but cannot add any.
constexpr int kBoardHeight = 1800;

// Places pictures down a column of the board and keeps the extent used.
class Column {
 public:
  // The place is the top left of the first item. The extent starts at zero, so a column that has
  // drawn nothing reports 0 for right() and bottom().
  Column(Board& board, int x, int y) : board_(board), x_(x), y_(y) {}

  // Counts the full width given, not the width of the text, so the column is at least this wide
  // even if its pictures are narrow.
  void heading(const std::wstring& text, int width) {
    y_ = board_.heading(x_, y_, width, text) + 4;
    grow(x_ + width, y_);
  }
  // The text's own rectangle sets the extent, so a long label widens the column and can push the
  // next column to the right.
  void label(const std::wstring& text) {
    const RECT rc = board_.text(x_, y_, text);
    y_ = rc.bottom + 4;
    grow(rc.right, rc.bottom);
  }
  // A picture at the column's place (x moved by dx), with a quiet frame.
  void picture(const testkit::Image& image, int dx = 0) {
    // The shift holds for this picture alone; x_ keeps the column's left edge for what follows.
    const int x = x_ + dx;
    // One pixel larger on each side, so that the frame lies around the picture and not over its
    // edge: a picture 100 wide at x 20 gets a frame from 19 to 121.
    board_.frame(RECT{x - 1, y_ - 1, x + image.width + 1, y_ + image.height + 1}, look::kRule);
    putImage(board_, x, y_, image);
    grow(x + image.width + 1, y_ + image.height + 1);
    // The gap is added even for a picture without size, which would leave a stray frame; a caller
    // that may hold an empty image tests it first.
    y_ += image.height + kBarsGap;
  }
  // Pictures side by side on one line.
  void pictures(const std::vector<testkit::Image>& images) {
    // Runs along the line in a local, so the column's left edge stays where it was.
    int x = x_;
    int bottom = y_;
    for (const testkit::Image& image : images) {
      board_.frame(RECT{x - 1, y_ - 1, x + image.width + 1, y_ + image.height + 1}, look::kRule);
      putImage(board_, x, y_, image);
      grow(x + image.width + 1, y_ + image.height + 1);
      // The tallest picture decides where the next line starts: heights of 30 and 24 at y 100 give
      // a bottom of 130, and the next item goes kBarsGap below that.
      bottom = std::max(bottom, y_ + image.height);
      x += image.width + kBarsGap;
    }
    y_ = bottom + kBarsGap;
  }
  // Moves the place without growing the extent, so skipped room at the end of a column does not
  // count as used.
  void skip(int dy) { y_ += dy; }
  int y() const { return y_; }
  int right() const { return right_; }
  int bottom() const { return bottom_; }

 private:
  // Takes board coordinates, not sizes, and moves the extent outwards only; a narrow item after a
  // wide one leaves it alone.
  void grow(int right, int bottom) {
    right_ = std::max(right_, right);
    bottom_ = std::max(bottom_, bottom);
  }

  // Held by reference: the board must outlive the column.
  Board& board_;
  int x_;
  int y_;
  int right_ = 0;
  int bottom_ = 0;
};

// Any number but 8 gets the name of theme 0, so a further theme needs its own case here or its
// board is mislabelled.
std::wstring themeName(int nTheme) {
  return nTheme == 8 ? L"theme 8 (Visual Studio 6: two gripper lines)" : L"theme 0 (Office 2000, the default look)";
}

// The bar lives for this call only and the image is what remains of it. Filling comes before the
// layout, which has to know the controls, and the layout before the picture.
testkit::Image standardBar(const LookAtDpi& look, CommandIconStore& icons, StandardStates states, bool rtl) {
  GalleryBar bar(look, icons.manager(), ktpBarTypeNormal, ktpBarTop, rtl);
  fillStandardBar(bar, states);
  bar.layout();
  return bar.picture();
}

testkit::Image largeBar(const LookAtDpi& look, CommandIconStore& icons, bool rtl) {
  GalleryBar bar(look, icons.manager(), ktpBarTypeNormal, ktpBarTop, rtl);
  fillLargeBar(bar);
  bar.layout();
  return bar.picture();
}

testkit::Image fileMenu(const LookAtDpi& look, CommandIconStore& icons, bool rtl) {
  GalleryBar bar(look, icons.manager(), ktpBarTypePopup, ktpBarPopup, rtl, CKTPPopupBar::CreatePopupBar(nullptr));
  // A menu that could not be filled comes back as an empty image; the board looks at its width and
  // leaves the picture out.
  if (!fillFileMenu(bar)) return testkit::Image();
  bar.layout();
  return bar.picture();
}

// A floating bar: its caption with the hide button (hot when asked) and
// the customise button beside it, placed as the floating layout places them.
testkit::Image floatingBar(const LookAtDpi& look, CommandIconStore& icons, bool rtl, bool hideHot) {
  GalleryBar bar(look, icons.manager(), ktpBarTypeNormal, ktpBarFloating, rtl);
  bar.bar()->SetTitle(L"Standard");
  for (int nId : {ID_CB_NEW, ID_CB_OPEN, ID_CB_SAVE, ID_CB_CUT, ID_CB_COPY}) bar.add(ktpControlButton, nId);
  const CSize size = bar.layout();
  CKTPPaintManager* pLook = look.look();
  // Height of the caption, used below as both width and height of the square buttons.
  // DrawBarGripper is called with FALSE for the size it returns, with the bar's font selected as
  // the text height may depend on it.
  int h = 0;
  {
    CClientDC dc(bar.bar());
    CFont* pOld = dc.SelectObject(pLook->GetBarFont(bar.bar()));
    h = pLook->DrawBarGripper(&dc, bar.bar(), FALSE).cy;
    dc.SelectObject(pOld);
  }
  // Right edge of the hide button. With a bar 150 wide, h of 16 and a scaled margin of 3, x is
  // 147: the hide button runs from 131 to 147, the customise button from 115 to 131, both from 3
  // down to 19.
  const int x = size.cx - look.scale(3);
  // Both buttons are made after the layout and given their rectangles by hand, so they take no
  // part in the size measured above.
  CKTPControl* pHide = bar.special();
  pHide->SetRect(CRect(x - h, look.scale(3), x, look.scale(3) + h));
  // Set directly on the control, so the hot state needs no mouse.
  if (hideHot) pHide->m_bSelected = 1;
  CKTPControl* pCustomise = bar.special();
  pCustomise->SetRect(CRect(x - 2 * h, look.scale(3), x - h, look.scale(3) + h));
  // The buttons are painted through the callback of picture(), with 2 selecting the hide button
  // and 3 the customise button.
  return bar.picture([&](CDC* pDC) {
    pLook->DrawSpecialButton(pDC, 2, pHide, bar.bar(), TRUE, nullptr);
    pLook->DrawSpecialButton(pDC, 3, pCustomise, bar.bar(), TRUE, nullptr);
  });
}

// A docked bar with room for its expand button at the right end; with
// hidden controls the button shows the chevron above its arrow.
testkit::Image expandBar(const LookAtDpi& look, CommandIconStore& icons, bool rtl, bool hidden, bool hot) {
  GalleryBar bar(look, icons.manager(), ktpBarTypeNormal, ktpBarTop, rtl);
  for (int nId : {ID_CB_NEW, ID_CB_OPEN, ID_CB_SAVE}) bar.add(ktpControlButton, nId);
  // The scaled 11 pixels on the right side of the border are the room the expand button is drawn
  // in.
  CSize size = bar.layout(CRect(0, 0, look.scale(11), 0));
  CKTPPaintManager* pLook = look.look();
  CKTPControl* pExpand = bar.special();
  if (hot) pExpand->m_bSelected = 1;
  {
    // The pass with FALSE gets the bar's size and must come before the drawing one: unlike the
    // floating bar's buttons, this control is given no rectangle here. The last argument changes
    // its type with the pass, a CSize here and a BOOL when drawing.
    CClientDC dc(bar.bar());
    pLook->DrawSpecialButton(&dc, 0, pExpand, bar.bar(), FALSE, &size);
  }
  // A real BOOL, because its address is handed over: the parameter is a bool of one byte, and
  // reading a BOOL through its address would run past it.
  BOOL bHidden = hidden ? TRUE : FALSE;
  return bar.picture([&](CDC* pDC) { pLook->DrawSpecialButton(pDC, 0, pExpand, bar.bar(), TRUE, &bHidden); });
}

testkit::Image fieldsBar(const LookAtDpi& look, CommandIconStore& icons, FieldStates states, bool rtl) {
  GalleryBar bar(look, icons.manager(), ktpBarTypeNormal, ktpBarTop, rtl);
  fillFieldsBar(bar, states);
  bar.layout();
  return bar.picture();
}

// Keyboard tips as keyboard mode shows them beside controls: enabled and
// disabled, one and two letters. A tip needs no window to be drawn.
testkit::Image keyboardTips(const LookAtDpi& look, bool rtl) {
  const struct {
    LPCWSTR letters;
    BOOL enabled;
  } tips[] = {{L"F", TRUE}, {L"N", TRUE}, {L"2", TRUE}, {L"FP", TRUE}, {L"X", FALSE}};
  const int cell = look.scale(26);
  const int count = static_cast<int>(sizeof(tips) / sizeof(tips[0]));
  // Five cells and a left margin: 134 by 26 at 96 DPI. The name before the two colons is looked up
  // among namespaces and types, so look::kPanel is not hidden by the parameter look.
  Board canvas(count * cell + look.scale(4), cell, look::kPanel);
  // Set before the tips are drawn: x then counts from the right edge, so the same loop puts F at
  // the far right.
  if (rtl) ::SetLayout(canvas.hdc(), LAYOUT_RTL);
  CKTPPaintManager* pLook = look.look();
  // Selected before measuring, so that the extents below are those of the font the tips are meant
  // for; the old font goes back before the canvas ends.
  CFont* pOld = canvas.dc()->SelectObject(pLook->GetStatusFont());
  for (int i = 0; i < count; ++i) {
    CSize szText = canvas.dc()->GetTextExtent(CString(tips[i].letters));
    // The minimum keeps single letters equally wide. At 96 DPI a letter 7 wide would give 13 and
    // is raised to 16, while a pair 14 wide gives 20.
    const int w = std::max<int>(szText.cx + look.scale(6), look.scale(16));
    const int h = szText.cy + look.scale(2);
    const int x = look.scale(4) + i * cell;
    const int y = (cell - h) / 2;
    CKTPCommandBarKeyboardTip tip(nullptr, nullptr, tips[i].letters, 0, 0, 0, tips[i].enabled);
    tip.SetTipText(tips[i].letters);
    tip.SetClientRect(CRect(0, 0, w, h));
    // The tip draws from its own 0, 0, so the origin is moved to its cell. RestoreDC undoes the
    // move and any other state the look changed in the DC before the next tip is measured.
    const int nSaved = canvas.dc()->SaveDC();
    canvas.dc()->SetViewportOrg(x, y);
    pLook->DrawKeyboardTip(canvas.dc(), &tip, FALSE);
    canvas.dc()->RestoreDC(nSaved);
  }
  canvas.dc()->SelectObject(pOld);
  return canvas.image();
}

}  // namespace

// Draws one board for a theme, a DPI and a direction. Each picture comes from a fresh bar, so a
// state set for one cannot show in the next; the columns place the pictures and their extents
// decide the cut.
void shootCommandBarsBoard(Album& album, CommandIconStore& icons, int nTheme, int nDpi, bool bRightToLeft) {
  LookAtDpi look(nTheme, nDpi);
  Board board(kBoardWidth, kBoardHeight);
  const std::wstring direction = bRightToLeft ? L", right to left" : L"";
  Column left(board, kBarsMargin, kBarsMargin);
  left.heading(L"Command bars in " + themeName(nTheme) + L" at " + std::to_wstring(nDpi) + L" DPI" + direction,
               look.scale(620));

  left.label(L"Standard bar at rest");
  left.picture(standardBar(look, icons, StandardStates::rest, bRightToLeft));
  left.label(L"New hot, Open pressed, Save checked, Cut disabled, Copy checked and hot, Paste indeterminate,");
  left.label(L"Undo's command half pressed, Redo disabled and checked, the drop-down hot");
  left.picture(standardBar(look, icons, StandardStates::first, bRightToLeft));
  left.label(L"Save checked and hot, Paste disabled, Undo's drop-down half open, Print pressed from the");
  left.label(L"keyboard, the drop-down open");
  left.picture(standardBar(look, icons, StandardStates::second, bRightToLeft));

  left.label(L"Large buttons, captions below the icons (Open hot; \"Print preview\" on two lines)");
  left.picture(largeBar(look, icons, bRightToLeft));

  left.label(L"Fields at rest: labelled edit and combo, Match case checked, Down chosen");
  left.picture(fieldsBar(look, icons, FieldStates::rest, bRightToLeft));
  left.label(L"Fields hot");
  left.picture(fieldsBar(look, icons, FieldStates::hot, bRightToLeft));
  left.label(L"Edit focused, combo dropped, Whole word and Up held down, Match case indeterminate");
  left.picture(fieldsBar(look, icons, FieldStates::active, bRightToLeft));
  left.label(L"Fields disabled");
  left.picture(fieldsBar(look, icons, FieldStates::disabled, bRightToLeft));

  left.label(L"Floating caption: the hide button at rest and hot, the customise button beside it");
  left.pictures({floatingBar(look, icons, bRightToLeft, false), floatingBar(look, icons, bRightToLeft, true)});
  left.label(L"Expand button: with hidden controls (chevron), and hot without");
  left.pictures({expandBar(look, icons, bRightToLeft, true, false), expandBar(look, icons, bRightToLeft, false, true)});

  left.label(L"Keyboard tips: F, N, 2, FP enabled; X disabled");
  left.picture(keyboardTips(look, bRightToLeft));

  // Begins beyond the widest item on the left, so the left column has to be complete before this
  // line.
  Column right(board, std::max(left.right(), kBarsMargin + look.scale(620)) + 2 * kBarsGap, kBarsMargin);
  // Brings the first label below the level of the heading on the left; the 34 pixels are not
  // scaled with the DPI.
  right.skip(left.y() > 0 ? 34 : 0);
  right.label(L"File menu as a popup bar (Save hot, a check");
  right.label(L"and a radio item, a disabled item, a submenu,");
  right.label(L"a description line under Share)");
  const testkit::Image menu = fileMenu(look, icons, bRightToLeft);
  if (menu.width > 0) right.picture(menu);

  // The extents are right and bottom edges on the board, so adding one margin matches the margin
  // at the left and top.
  const RECT used{0, 0, std::max(left.right(), right.right()) + kBarsMargin,
                  std::max(left.bottom(), right.bottom()) + kBarsMargin};
  // Theme, DPI and direction are all in the name, as in commandbars-theme0-96-rtl, which keeps the
  // five boards of the page apart.
  const std::wstring name = L"commandbars-theme" + std::to_wstring(nTheme) + L"-" + std::to_wstring(nDpi) +
                            (bRightToLeft ? L"-rtl" : L"");
  album.save(name,
             L"Command bars in " + themeName(nTheme) + L" at " + std::to_wstring(nDpi) + L" DPI" + direction +
                 L": the Standard bar in its states, large buttons, fields in their states, the File menu, a "
                 L"floating caption, the expand button and keyboard tips.",
             cropImage(board.image(), used));
}

// The same drawing enlarged, each pixel a square, so that frames, dither,
// glyph edges and icon placement can be judged pixel by pixel.
void shootCommandBarsDetail(Album& album, CommandIconStore& icons) {
  // Declared outside the blocks so that the images outlive the looks; the 96 DPI look is gone
  // before the 144 DPI one is made.
  testkit::Image bar96, bar144, menu96;
  {
    LookAtDpi look(0, 96);
    bar96 = standardBar(look, icons, StandardStates::first, false);
    menu96 = fileMenu(look, icons, false);
  }
  {
    LookAtDpi look(0, 144);
    bar144 = standardBar(look, icons, StandardStates::first, false);
  }
  // The first half of each bar and the menu's first rows are enough.
  bar96 = cropImage(bar96, RECT{0, 0, bar96.width / 2, bar96.height});
  bar144 = cropImage(bar144, RECT{0, 0, bar144.width / 2, bar144.height});
  menu96 = cropImage(menu96, RECT{0, 0, menu96.width, menu96.height / 2});
  // The factors 4, 3 and 3 here and in the height must match the scales in the table below: this
  // board is saved without a cut, so a larger scale there alone would run off its edge.
  const int width = kBarsMargin * 2 + std::max({bar96.width * 4, bar144.width * 3, menu96.width * 3});
  const int height =
      kBarsMargin + 40 + 3 * 28 + bar96.height * 4 + bar144.height * 3 + menu96.height * 3 + 3 * kBarsGap;
  Board board(width, height);
  int y = board.heading(kBarsMargin, kBarsMargin, width - 2 * kBarsMargin, L"Theme 0 enlarged") + 4;
  // The table points at the images, which have been cropped by now, so the sizes used in the loop
  // are the cropped ones.
  const struct {
    const wchar_t* label;
    const testkit::Image* image;
    int scale;
  } parts[] = {{L"Standard bar (second row of states) at 96 DPI, 4 x", &bar96, 4},
               {L"The same at 144 DPI, 3 x", &bar144, 3},
               {L"File menu at 96 DPI, 3 x", &menu96, 3}};
  for (const auto& part : parts) {
    y = board.text(kBarsMargin, y, part.label).bottom + 4;
    putImage(board, kBarsMargin, y, *part.image, part.scale);
    y += part.image->height * part.scale + kBarsGap;
  }
  album.save(L"commandbars-detail",
             L"Theme 0 enlarged: the first half of the Standard bar in its states at 96 DPI (4 x) and 144 DPI "
             L"(3 x), and the first rows of the File menu (3 x).",
             board);
}

// One icon store serves the pictures that need icons and lives until the last of them is taken.
// Two themes at two DPIs give four boards, and the mirrored one is a fifth.
void shootCommandBarsPage(Album& album) {
  CommandIconStore icons;
  for (int nTheme : {0, 8})
    for (int nDpi : {96, 144}) shootCommandBarsBoard(album, icons, nTheme, nDpi, false);
  shootCommandBarsBoard(album, icons, 0, 96, true);
  shootCommandBarsDetail(album, icons);
  shootCommandBarsFrames(album, icons);
  shootCommandBarsLive(album, icons);
  shootCommandBarsScroll(album);
}

}  // namespace galleryhost
