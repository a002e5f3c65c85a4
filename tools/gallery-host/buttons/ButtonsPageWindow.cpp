// The "buttons" page's real window: a parent holding one batch of columns of
// CKTPButton windows on a dotted backdrop, put into each state and taken
// from the screen.
#include "platform/platform.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "toolkit/common/images/KTPImageManagerIconHandle.h"
#include "toolkit/common/system/KTPDpi.h"
#include "tools/gallery-host/buttons/ButtonsPage.h"
#include "tools/gallery-host/artwork/CommandIcons.h"
#include "tools/gallery-host/host/SkinSceneWindow.h"
#include "tools/gallery-host/tabs/TabsPage.h"

namespace galleryhost {

namespace {

// Shows one batch of matrix columns in a real popup window and photographs it from the screen. The
// constructor builds brushes, font, row positions and buttons; after that a caller runs
// setThemes(), force() and capture() in that order, as often as it needs. Control ids and the
// order of buttons_ both run row by row, and at() and the WM_CTLCOLORBTN answer rely on that to
// get from an index or id to a cell. The brushes belong to the window object and are lent to the
// buttons on every paint, so they must outlive them.
constexpr wchar_t kMatrixClass[] = L"KestroGalleryButtonMatrix";
// Where the window stands: near the corner, so that the widest batch fits.
constexpr int kLeft = 8;
constexpr int kTop = 8;
// The backdrop's tile: a soft tint with a darker dot in the middle. The dot
// is symmetric in its tile, so a mirrored window shows the same pattern.
constexpr int kTile = 8;
constexpr COLORREF kTint = RGB(226, 234, 245);
constexpr COLORREF kDot = RGB(184, 200, 224);
constexpr COLORREF kGuide = RGB(204, 214, 229);
constexpr COLORREF kDarkTint = RGB(45, 45, 48);
constexpr COLORREF kDarkDot = RGB(78, 78, 86);
constexpr COLORREF kDarkGuide = RGB(64, 64, 70);
constexpr UINT kFirstId = 100;

// Rounds a non-negative value up to a multiple of step: with step 8, 10 becomes 16 and 16 stays
// 16.
int roundUp(int value, int step) { return (value + step - 1) / step * step; }

// Builds an 8 by 8 pattern brush that the caller must delete; null when GDI refuses. The buffer is
// the header (40 bytes, 10 DWORDs) followed directly by 64 pixels, with no colour table because
// the format is 32-bit BI_RGB.
HBRUSH makeBackdropBrush(COLORREF tint, COLORREF dot) {
  // A packed DIB: CreateDIBPatternBrushPt copies it.
  std::vector<DWORD> packed(sizeof(BITMAPINFOHEADER) / sizeof(DWORD) + kTile * kTile);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(header);
  header.biWidth = kTile;
  // A negative height makes the rows run top to bottom, so pixels[y * kTile + x] is the pixel at
  // (x, y).
  header.biHeight = -kTile;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  std::memcpy(packed.data(), &header, sizeof(header));
  DWORD* pixels = packed.data() + sizeof(BITMAPINFOHEADER) / sizeof(DWORD);
  // A COLORREF keeps red in its low byte while a 32-bit DIB pixel keeps blue there, so the two are
  // swapped: RGB(226, 234, 245) is stored as 0x00E2EAF5.
  const auto bgr = [](COLORREF c) { return static_cast<DWORD>(GetBValue(c) | (GetGValue(c) << 8) | (GetRValue(c) << 16)); };
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      pixels[y * kTile + x] = bgr((x == 3 || x == 4) && (y == 3 || y == 4) ? dot : tint);
    }
  return ::CreateDIBPatternBrushPt(packed.data(), DIB_RGB_COLORS);
}

// The dialog text face of the system, at the toolkit's DPI.
HFONT makeButtonFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  LOGFONTW face{};
  if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    face = metrics.lfMessageFont;
  } else {
    // Negative, like the system's own value, so that it means character height and not cell
    // height; the scaling below applies to either source.
    face.lfHeight = -12;
    wcscpy_s(face.lfFaceName, L"Tahoma");
  }
  // The system's metrics are those of a 96 DPI display here.
  face.lfHeight = KTPDpiHelper()->ScaleY(static_cast<int>(face.lfHeight));
  face.lfQuality = CLEARTYPE_QUALITY;
  return ::CreateFontIndirectW(&face);
}

bool isDropDownPress(const ButtonKind& kind) {
  // These open on the press itself: a real BM_SETSTATE would send the
  // notification and let go before the picture.
  return kind.pushButtonStyle == ktpButtonDropDownDown || kind.pushButtonStyle == ktpButtonDropDownRight ||
         kind.pushButtonStyle == ktpButtonDropDownNoArrow;
}

// The button types are numbers in the low four bits, not flags, so they are masked and compared as
// a whole; testing single bits would also match other types.
bool isGroupBox(const ButtonKind& kind) { return (kind.style & 0x0F) == BS_GROUPBOX; }

}  // namespace

// At 96 DPI this is 128; whatever the scaled width is, it is rounded up to a whole tile so that
// every column starts at the same point of the pattern.
int matrixCellWidth() { return roundUp(KTPDpiHelper()->ScaleX(128), kTile); }

// Writes the toolkit's own hot flag without any mouse message, so nothing here takes it back:
// force() has to clear it before the next state.
void GalleryButton::holdHot(BOOL bHot) {
  m_bHot = bHot;
  InvalidateIfWindow();
}

void GalleryButton::holdPushed(int nPushed) {
  m_nPushed = nPushed;
  InvalidateIfWindow();
}

// On any failure it returns early and leaves ok() false; callers must check that before using the
// other methods. The handles made so far stay in their members for the destructor. The class is
// registered once per process, and a failed registration is remembered for later windows too.
ButtonMatrixWindow::ButtonMatrixWindow(int columns, bool rtl) : columns_(columns) {
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &ButtonMatrixWindow::windowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kMatrixClass;
    return ::RegisterClassW(&wc) != 0;
  }();
  if (!registered || columns <= 0) return;
  backdrop_ = makeBackdropBrush(kTint, kDot);
  darkBackdrop_ = makeBackdropBrush(kDarkTint, kDarkDot);
  font_ = makeButtonFont();
  if (backdrop_ == nullptr || darkBackdrop_ == nullptr || font_ == nullptr) return;

  CKTPDpi* pDpi = KTPDpiHelper();
  // Columns start on a whole tile, so the dots run on under every button.
  cellWidth_ = matrixCellWidth();
  const int insetX = roundUp(pDpi->ScaleX(8), kTile), insetY = pDpi->ScaleY(7);
  const std::vector<ButtonKind>& kinds = buttonKinds();
  int y = 0;
  for (const ButtonKind& kind : kinds) {
    // Each row is its scaled height plus a gap above and below: at 96 DPI a 24 high button gives a
    // row of 24 + 2 * 7 = 38, so the next row starts at 38.
    rowTops_.push_back(y);
    y += pDpi->ScaleY(kind.height) + 2 * insetY;
  }
  // The extra entry closes the last row, so rowTops_ holds one value more than there are rows.
  rowTops_.push_back(y);
  width_ = columns * cellWidth_;
  height_ = y;

  // Children are not clipped: a group box leaves its inside to the parent.
  hwnd_ = ::CreateWindowExW(WS_EX_TOOLWINDOW | (rtl ? WS_EX_LAYOUTRTL : 0), kMatrixClass, L"Buttons", WS_POPUP, kLeft,
                            kTop, width_, height_, nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
  if (hwnd_ == nullptr) return;

  // Ids count up row by row, so a button's id is kFirstId + row * columns + column. The
  // WM_CTLCOLORBTN answer works the column out from that, so no id may be skipped or reordered.
  UINT id = kFirstId;
  for (size_t row = 0; row < kinds.size(); ++row) {
    const ButtonKind& kind = kinds[row];
    for (int c = 0; c < columns; ++c) {
      auto button = std::make_unique<GalleryButton>();
      const int top = rowTops_[row] + insetY;
      if (!button->CreateEx(0, L"BUTTON", kind.caption, WS_CHILD | WS_VISIBLE | kind.style, c * cellWidth_ + insetX,
                            top, cellWidth_ - 2 * insetX, pDpi->ScaleY(kind.height), hwnd_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)))) {
        // One missing button would shift every later index in at(), so a partial matrix is dropped
        // whole; ok() then reports false although the window exists.
        buttons_.clear();
        return;
      }
      button->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
      button->SetPushButtonStyle(kind.pushButtonStyle);
      button->SetTextImageRelation(kind.textImageRelation);
      button->SetGroupBoxStyle(kind.groupBoxStyle);
      if (kind.icon >= 0 && kind.icon < static_cast<int>(commandIcons().size())) {
        const int size = pDpi->ScaleX(16);
        CKTPImageManagerIconHandle normal, hot;
        normal.SetBitmap(commandIconBitmap(commandIcons()[static_cast<size_t>(kind.icon)].id, size), FALSE);
        button->SetIcon(CSize(size, size), normal, hot, FALSE);
      }
      buttons_.push_back(std::move(button));
    }
  }
  // Both are sized before the window is shown, because painting looks up dark_ by column.
  used_.assign(static_cast<size_t>(columns), true);
  dark_.assign(static_cast<size_t>(columns), false);
  // Focus rectangles and mnemonics show as after a key press.
  ::SendMessageW(hwnd_, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
  // The mouse stays away from the buttons: the page holds their hot look.
  ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
  ::SetWindowPos(hwnd_, HWND_TOP, kLeft, kTop, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  ::SetForegroundWindow(hwnd_);
  settle(200);
}

// The buttons go before their parent, while their C++ objects still exist, and the brushes and
// font go last, when no window is left that could paint with them.
ButtonMatrixWindow::~ButtonMatrixWindow() {
  for (auto& button : buttons_)
    if (button->GetSafeHwnd() != nullptr) button->DestroyWindow();
  buttons_.clear();
  if (hwnd_ != nullptr) ::DestroyWindow(hwnd_);
  if (backdrop_ != nullptr) ::DeleteObject(backdrop_);
  if (darkBackdrop_ != nullptr) ::DeleteObject(darkBackdrop_);
  if (font_ != nullptr) ::DeleteObject(font_);
  settle(30);
}

// A column out of range, such as the -1 for an unknown id, gets the light backdrop.
HBRUSH ButtonMatrixWindow::columnBrush(int column) const {
  return column >= 0 && column < columns_ && dark_[static_cast<size_t>(column)] ? darkBackdrop_ : backdrop_;
}

// No bounds check: the matrix must be complete. With four columns, row 2 and column 1 give index
// 9.
GalleryButton* ButtonMatrixWindow::at(int row, int column) const {
  return buttons_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)].get();
}

// Ids beyond columns_ are ignored; with fewer ids than columns, the columns left over are hidden
// and the window shrinks to those in use, for instance from 512 to 256 pixels for two of four 128
// pixel columns.
void ButtonMatrixWindow::setThemes(const std::vector<int>& themeIds) {
  const int rows = static_cast<int>(buttonKinds().size());
  int used = 0;
  for (int c = 0; c < columns_; ++c) {
    const bool inUse = c < static_cast<int>(themeIds.size());
    used_[static_cast<size_t>(c)] = inUse;
    dark_[static_cast<size_t>(c)] = inUse && isDarkButtonTheme(themeIds[static_cast<size_t>(c)]);
    if (inUse) ++used;
    // A look that reads a theme INI reads it when it is set, as in a
    // program that loads the theme and then sets the look.
    std::optional<ResourceThemeScope> ini;
    // The scope object is declared inside the column loop, so it lasts for all of this column's
    // SetTheme calls and ends before the next column starts.
    if (inUse && buttonThemeIni(themeIds[static_cast<size_t>(c)]) != nullptr)
      ini.emplace(buttonThemeIni(themeIds[static_cast<size_t>(c)]));
    for (int row = 0; row < rows; ++row) {
      GalleryButton* button = at(row, c);
      if (inUse) button->SetTheme(themeIds[static_cast<size_t>(c)]);
      button->ShowWindow(inUse ? SW_SHOWNA : SW_HIDE);
    }
  }
  ::InvalidateRect(hwnd_, nullptr, TRUE);
  // A mirrored window keeps its children's distance from its right edge.
  ::SetWindowPos(hwnd_, nullptr, 0, 0, used * cellWidth_, height_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Undoes the previous state on each button and then applies the new one, so calls can follow each
// other in any order. Focus goes back to the parent first, since a focused picture moves it
// around. Turning redraw on again paints nothing by itself; capture() does the repaint.
void ButtonMatrixWindow::force(ButtonState state) {
  const std::vector<ButtonKind>& kinds = buttonKinds();
  ::SetFocus(hwnd_);
  // One paint at the end instead of one per button and message.
  ::SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
  for (size_t row = 0; row < kinds.size(); ++row) {
    const ButtonKind& kind = kinds[row];
    for (int c = 0; c < columns_; ++c) {
      GalleryButton* button = at(static_cast<int>(row), c);
      // Everything a state can set is reset here: hot, pushed, check and enabled. Without it the
      // "checked" picture taken after "hot" would still show hot buttons.
      button->holdHot(FALSE);
      if (isDropDownPress(kind))
        button->holdPushed(0);
      else
        button->SendMessage(BM_SETSTATE, FALSE, 0);
      button->SendMessage(BM_SETCHECK, static_cast<WPARAM>(kind.restingCheck), 0);
      button->EnableWindow(TRUE);

      switch (state) {
        case ButtonState::hot:
          // The button never makes a group box hot.
          if (!isGroupBox(kind)) button->holdHot(TRUE);
          break;
        case ButtonState::pushed:
          // As under a mouse press: held down and under the pointer. A
          // group box is never pressed: a click goes through it.
          if (isGroupBox(kind)) break;
          button->holdHot(TRUE);
          if (isDropDownPress(kind))
            button->holdPushed(1);
          else
            button->SendMessage(BM_SETSTATE, TRUE, 0);
          break;
        case ButtonState::checked:
          // A row that rests indeterminate keeps that look in the checked picture too.
          if (kind.restingCheck != BST_INDETERMINATE) button->SendMessage(BM_SETCHECK, BST_CHECKED, 0);
          break;
        case ButtonState::disabled:
          button->EnableWindow(FALSE);
          break;
        // Focus cannot be forced here, as one window at most holds it; capture() gives it to the
        // buttons one by one.
        case ButtonState::normal:
        case ButtonState::focused:
          break;
      }
    }
  }
  ::SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
}

// Repaints and takes the whole window, and for a focused picture pastes each focused button over
// it. On false the image may be untouched or only partly updated, so it should not be used.
bool ButtonMatrixWindow::capture(ButtonState state, testkit::Image& image) {
  ::SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  settle(120);
  std::optional<testkit::Image> whole = testkit::captureWindow(hwnd_);
  if (!whole) return false;
  image = std::move(*whole);
  if (state != ButtonState::focused) return true;

  RECT window;
  ::GetWindowRect(hwnd_, &window);
  const int rows = static_cast<int>(buttonKinds().size());
  for (int row = 0; row < rows; ++row)
    for (int c = 0; c < columns_; ++c) {
      // Hidden columns have nothing to show and group boxes keep the look of the whole picture.
      if (!used_[static_cast<size_t>(c)] || isGroupBox(buttonKinds()[static_cast<size_t>(row)])) continue;
      GalleryButton* button = at(row, c);
      button->SetFocus();
      ::RedrawWindow(button->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      settle(10);
      std::optional<testkit::Image> one = testkit::captureWindow(button->GetSafeHwnd());
      if (!one) return false;
      RECT rc;
      ::GetWindowRect(button->GetSafeHwnd(), &rc);
      // Both rectangles are in screen coordinates, so the difference also holds in a mirrored
      // window: a button at (144, 15) in a window at (8, 8) lands at (136, 7).
      const int left = rc.left - window.left, top = rc.top - window.top;
      for (int y = 0; y < one->height && top + y < image.height; ++y)
        for (int x = 0; x < one->width && left + x < image.width; ++x)
          image.pixels[static_cast<size_t>(top + y) * image.width + static_cast<size_t>(left + x)] =
              one->pixels[static_cast<size_t>(y) * one->width + static_cast<size_t>(x)];
    }
  ::SetFocus(hwnd_);
  return true;
}

// Measured from the first row's button, less its inset. The inset is the same on both sides, so
// this works mirrored as well: with four 128 pixel columns at 96 DPI, column 0's button is at 392
// and the column at 384. The DPI must still be the one the window was built at.
int ButtonMatrixWindow::columnLeft(int c) const {
  RECT window, rc;
  ::GetWindowRect(hwnd_, &window);
  ::GetWindowRect(at(0, c)->GetSafeHwnd(), &rc);
  const int insetX = roundUp(KTPDpiHelper()->ScaleX(8), kTile);
  return rc.left - window.left - insetX;
}

LRESULT CALLBACK ButtonMatrixWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ButtonMatrixWindow* self = nullptr;
  if (message == WM_NCCREATE) {
    self = static_cast<ButtonMatrixWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    // Set here because messages reach handle() before CreateWindowExW returns, and handle() works
    // on hwnd_.
    if (self != nullptr) self->hwnd_ = hwnd;
  } else {
    self = reinterpret_cast<ButtonMatrixWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  // Messages that come before WM_NCCREATE or after WM_NCDESTROY find no object and take the
  // default path.
  if (self == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }
  return self->handle(message, wParam, lParam);
}

LRESULT ButtonMatrixWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT rc;
      ::GetClientRect(hwnd_, &rc);
      for (int c = 0; c < columns_; ++c) {
        // The last column runs to the client edge, so no strip is left unpainted.
        const RECT column{c * cellWidth_, 0, c + 1 == columns_ ? rc.right : (c + 1) * cellWidth_, rc.bottom};
        ::FillRect(reinterpret_cast<HDC>(wParam), &column, columnBrush(c));
      }
      return 1;
    }
    case WM_PAINT: {
      // Quiet guides between the cells, under the buttons' gaps.
      PAINTSTRUCT ps;
      // BeginPaint sends the pending WM_ERASEBKGND, so the guides land on a fresh backdrop.
      HDC hdc = ::BeginPaint(hwnd_, &ps);
      HBRUSH guide = static_cast<HBRUSH>(::GetStockObject(DC_BRUSH));
      RECT client;
      ::GetClientRect(hwnd_, &client);
      for (int c = 0; c < columns_; ++c) {
        const int left = c * cellWidth_;
        ::SetDCBrushColor(hdc, dark_[static_cast<size_t>(c)] ? kDarkGuide : kGuide);
        if (c > 0) {
          const RECT line{left, 0, left + 1, client.bottom};
          ::FillRect(hdc, &line, guide);
        }
        // Only the inner row borders get a line: three rows have four entries, and 1 and 2 are
        // drawn.
        for (size_t i = 1; i + 1 < rowTops_.size(); ++i) {
          const RECT line{c > 0 ? left + 1 : 0, rowTops_[i], left + cellWidth_, rowTops_[i] + 1};
          ::FillRect(hdc, &line, guide);
        }
      }
      ::EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_CTLCOLORBTN: {
      // The brush's pattern continues the parent's under the child.
      HWND child = reinterpret_cast<HWND>(lParam);
      // With four columns, id 111 is button 11, and 11 % 4 is column 3.
      const int id = ::GetDlgCtrlID(child) - static_cast<int>(kFirstId);
      const int column = id >= 0 && columns_ > 0 ? id % columns_ : -1;
      // The child's corner in parent coordinates, negated, becomes the brush origin: for a button
      // at (136, 7) the origin is (-136, -7), which puts the dots where the parent drew them.
      POINT origin{0, 0};
      ::MapWindowPoints(child, hwnd_, &origin, 1);
      ::SetBrushOrgEx(reinterpret_cast<HDC>(wParam), -origin.x, -origin.y, nullptr);
      ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return reinterpret_cast<LRESULT>(columnBrush(column));
    }
    // A click on the window does not activate it, so it cannot disturb the focus the page has set.
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    default:
      return ::DefWindowProcW(hwnd_, message, wParam, lParam);
  }
}

}  // namespace galleryhost
