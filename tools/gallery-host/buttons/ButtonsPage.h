#pragma once
// The parts of the "buttons" page (Pages.h): a matrix of real CKTPButton
// windows, every theme id across and every kind of button down, on a parent
// whose WM_CTLCOLORBTN answers a dotted, tinted backdrop, so that a look
// that fills where it should leave the parent's background shows as a flat
// patch. One picture per state; the windows are taken from the screen a few
// columns at a time (the matrix is wider than the screen) and put together
// on a board with the headings. UI thread, toolkit started.

#include "platform/platform.h"

#include <memory>
#include <string>
#include <vector>

#include "tests/testkit/testkit.h"
#include "toolkit/tabs/buttons/KTPButton.h"

namespace galleryhost {

// One row of the matrix: a kind of button as a dialog would create it.
struct ButtonKind {
  const wchar_t* label;  // the row's heading
  DWORD style;           // BS_* type and alignment bits
  int pushButtonStyle;   // KTPButtonDropDownStyle
  const wchar_t* caption;
  int icon;              // index into commandIcons(), -1 for none
  int textImageRelation;
  int groupBoxStyle;
  int height;            // the window's height at 96 DPI
  int restingCheck;      // BST_* the row shows outside the "checked" state
};

// The rows, top to bottom.
const std::vector<ButtonKind>& buttonKinds();

// The states a picture shows, each forced on every button of the matrix.
enum class ButtonState { normal, hot, pushed, checked, disabled, focused };

// A CKTPButton whose hot and held-down looks the page can hold still: the
// mouse is elsewhere, and a drop-down's press would run its notification
// and let go at once.
class GalleryButton : public CKTPButton {
 public:
  void holdHot(BOOL bHot);
  void holdPushed(int nPushed);
};

// The theme ids shown, left to right, and the name of each look.
constexpr int kFirstThemeId = 0;
constexpr int kLastThemeId = 21;
const wchar_t* buttonThemeName(int nTheme);
// The theme INI a program would load with the look (a "TEXTFILE" resource
// of the host), null for the looks that read none.
const wchar_t* buttonThemeIni(int nTheme);
// A look made for a dark dialog: its column stands on a dark backdrop, as
// it would in a program that uses it.
bool isDarkButtonTheme(int nTheme);

// A column's width at the toolkit's current DPI (a whole number of the
// backdrop's tiles).
int matrixCellWidth();

// One batch of columns of the matrix in a real window, at the toolkit's
// current DPI, mirrored when rtl. Its buttons take each batch's theme ids in
// turn (SetTheme), so one window serves the whole matrix.
class ButtonMatrixWindow {
 public:
  ButtonMatrixWindow(int columns, bool rtl);
  ~ButtonMatrixWindow();
  ButtonMatrixWindow(const ButtonMatrixWindow&) = delete;
  ButtonMatrixWindow& operator=(const ButtonMatrixWindow&) = delete;

  bool ok() const { return hwnd_ != nullptr && !buttons_.empty(); }
  HWND hwnd() const { return hwnd_; }
  int columns() const { return columns_; }
  int cellWidth() const { return cellWidth_; }
  // The top of each row and the bottom of the last, in the window.
  const std::vector<int>& rowTops() const { return rowTops_; }

  // The buttons of column c take the theme of this id (no button for a
  // column past `used`: it is hidden).
  void setThemes(const std::vector<int>& themeIds);
  // Every button put into the state; the page's own resting looks first.
  void force(ButtonState state);
  // The window as it stands on the screen; a focused picture puts focus on
  // each button in turn and takes that button alone.
  bool capture(ButtonState state, testkit::Image& image);
  // The left edge of column c in the window's picture (mirrored windows
  // have column 0 at the right).
  int columnLeft(int c) const;

 private:
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  GalleryButton* at(int row, int column) const;
  HBRUSH columnBrush(int column) const;

  HWND hwnd_ = nullptr;
  HBRUSH backdrop_ = nullptr;
  HBRUSH darkBackdrop_ = nullptr;
  HFONT font_ = nullptr;
  int columns_;
  int cellWidth_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<int> rowTops_;
  std::vector<std::unique_ptr<GalleryButton>> buttons_;  // row by row
  std::vector<bool> used_;
  std::vector<bool> dark_;  // by column
};

}  // namespace galleryhost
