// The "buttons" page: the themed button in every look the toolkit numbers,
// every kind a dialog creates and every state, at 96 and 144 DPI and in a
// mirrored window. Each picture is one state: theme ids across, kinds down,
// real windows taken from the screen and set under the board's headings.
#include "tools/gallery-host/buttons/ButtonsPage.h"

#include <algorithm>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/tabs/buttons/KTPButtonLayout.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/host/Pages.h"
#include "tools/gallery-host/services/ServicesPage.h"
#include "tools/gallery-host/host/SkinSceneWindow.h"
#include "tools/gallery-host/tabs/TabsPage.h"

namespace galleryhost {

// The order of the entries is the order of the rows: composeBoard labels row n with entry n, so it
// must agree with the rows of the matrix window. The icon-only row picks icon 2, save, and the row
// with the icon above its caption picks icon 3, print. The list is built on the first call and the
// reference stays good afterwards.
const std::vector<ButtonKind>& buttonKinds() {
  // Icons by their place in commandIcons(): new, open, save, print, ...
  static const std::vector<ButtonKind> kinds = {
      {L"Push", BS_PUSHBUTTON, ktpButtonDropDownNone, L"Save", -1, ktpButtonImageBeforeText, 0, 25, BST_UNCHECKED},
      {L"Default push", BS_DEFPUSHBUTTON, ktpButtonDropDownNone, L"OK", -1, ktpButtonImageBeforeText, 0, 25,
       BST_UNCHECKED},
      {L"Split", BS_PUSHBUTTON, ktpButtonSplit, L"Send", -1, ktpButtonImageBeforeText, 0, 25, BST_UNCHECKED},
      {L"Drop-down, arrow down", BS_PUSHBUTTON, ktpButtonDropDownDown, L"Options", -1, ktpButtonImageBeforeText, 0, 25,
       BST_UNCHECKED},
      {L"Drop-down, arrow right", BS_PUSHBUTTON, ktpButtonDropDownRight, L"Export", -1, ktpButtonImageBeforeText, 0,
       25, BST_UNCHECKED},
      {L"Icon only", BS_PUSHBUTTON, ktpButtonDropDownNone, L"", 2, ktpButtonImageBeforeText, 0, 25, BST_UNCHECKED},
      {L"Icon above caption", BS_PUSHBUTTON, ktpButtonDropDownNone, L"Print", 3, ktpButtonImageAboveText, 0, 46,
       BST_UNCHECKED},
      {L"Check box", BS_AUTOCHECKBOX, ktpButtonDropDownNone, L"Wrap lines", -1, ktpButtonImageBeforeText, 0, 20,
       BST_UNCHECKED},
      {L"Three-state, mixed", BS_AUTO3STATE, ktpButtonDropDownNone, L"Bold", -1, ktpButtonImageBeforeText, 0, 20,
       BST_INDETERMINATE},
      {L"Radio button", BS_AUTORADIOBUTTON, ktpButtonDropDownNone, L"Portrait", -1, ktpButtonImageBeforeText, 0, 20,
       BST_UNCHECKED},
      {L"Group box, style 0", BS_GROUPBOX, ktpButtonDropDownNone, L"Margins", -1, ktpButtonImageBeforeText, 0, 44,
       BST_UNCHECKED},
      {L"Group box, style 1", BS_GROUPBOX, ktpButtonDropDownNone, L"Margins", -1, ktpButtonImageBeforeText, 1, 44,
       BST_UNCHECKED},
      {L"Group box, style 2", BS_GROUPBOX, ktpButtonDropDownNone, L"Margins", -1, ktpButtonImageBeforeText, 2, 44,
       BST_UNCHECKED},
  };
  return kinds;
}

// The theme id is the index into the table, so a new look needs its name at exactly that place.
// Several ids share a name because they draw alike, such as 0 and 6.
const wchar_t* buttonThemeName(int nTheme) {
  static const wchar_t* const names[] = {
      L"Default (visual style)", L"Flat", L"Ultra flat", L"Office 2000", L"Office XP", L"Office 2003",
      L"Default (visual style)", L"Resource images", L"No look (base)", L"No look (base)", L"No look (base)",
      L"No look (base)", L"Office 2013", L"VS 2012 light", L"VS 2012 light", L"VS 2012 dark", L"VS 2015",
      L"Windows 10", L"VS 2017", L"VS 2019", L"VS 2022", L"Windows 11",
  };
  // An id outside the table gives an empty string rather than null, so the result can go straight
  // into a std::wstring.
  if (nTheme < 0 || nTheme >= static_cast<int>(std::size(names))) return L"";
  return names[nTheme];
}

// Gives null, not an empty string, for ids that have no INI of their own, so a caller has to test
// the result. Ids 13 and 14 share one file.
const wchar_t* buttonThemeIni(int nTheme) {
  switch (nTheme) {
    case 12: return L"FlatWhite.ini";
    case 13:
    case 14: return L"VisualStudio2012Light.ini";
    case 15: return L"VisualStudio2012Dark.ini";
    case 16: return L"VisualStudio2015.ini";
    case 17: return L"Windows10.ini";
    case 18: return L"VisualStudio2017.ini";
    case 19: return L"VisualStudio2019.ini";
    case 20: return L"VisualStudio2022.ini";
    case 21: return L"Windows11.ini";
    default: return nullptr;
  }
}

bool isDarkButtonTheme(int nTheme) { return nTheme == 15; }

namespace {

constexpr int kButtonsMargin = 24;
// The label column stands left of the matrix, or right of it in a mirrored pass; the board's width
// is the same either way.
constexpr int kButtonsLabelWidth = 168;
constexpr int kHeadHeight = 52;

// The toolkit's DPI for as long as the object lives: the buttons, their
// themes and fonts are made as in a program started on such a display.
class DpiScope {
 public:
  // The initialisers read the current DPI before the body replaces it. Scopes must end in the
  // reverse order of their making, or an older value is put back too late.
  explicit DpiScope(int nDpi) : savedX_(KTPDpiHelper()->GetDPIX()), savedY_(KTPDpiHelper()->GetDPIY()) {
    KTPDpiHelper()->Init(nDpi, nDpi, TRUE);
  }
  ~DpiScope() { KTPDpiHelper()->Init(savedX_, savedY_, TRUE); }
  DpiScope(const DpiScope&) = delete;
  DpiScope& operator=(const DpiScope&) = delete;

 private:
  int savedX_;
  int savedY_;
};

struct StateInfo {
  ButtonState state;
  const wchar_t* name;     // in the picture's name
  const wchar_t* heading;  // on the board
  const wchar_t* how;      // in the description
};

// The position in this table is also the index into Batch::pictures: shootPass captures in this
// order and composeBoard reads by the same index.
const StateInfo kStates[] = {
    {ButtonState::normal, L"normal", L"normal", L"at rest"},
    {ButtonState::hot, L"hot", L"hot", L"hot (the button's hot flag held; a group box never becomes hot)"},
    {ButtonState::pushed, L"pushed", L"pushed",
     L"held down under the pointer (BM_SETSTATE and the hot flag; a drop-down that opens on the press holds its "
     L"pressed look as while its menu is open)"},
    {ButtonState::checked, L"checked", L"checked",
     L"checked (BM_SETCHECK; the three-state row stays mixed, push buttons show their checked face)"},
    {ButtonState::disabled, L"disabled", L"disabled", L"disabled (EnableWindow)"},
    {ButtonState::focused, L"focused", L"focused",
     L"focused, focus cues shown (WM_UPDATEUISTATE): each button is given the focus in turn and taken alone (group "
     L"boxes, which never take the focus, at rest)"},
};

struct Pass {
  int dpi;
  bool rtl;
  const wchar_t* prefix;  // picture names
  const wchar_t* title;   // board headings
};

struct Batch {
  // Theme ids of this batch, one for each column, in step with lefts.
  std::vector<int> ids;
  std::vector<int> lefts;                // each column's left edge in the batch's picture
  std::vector<testkit::Image> pictures;  // by state
};

// A text wrapped and centred in rc, in the board's face.
void wrappedText(Board& board, const RECT& rc, const std::wstring& text, COLORREF colour, int size, bool bold) {
  // The negative height asks for a character height of that many pixels, without the internal
  // leading.
  HFONT face = ::CreateFontW(-size, 0, 0, 0, bold ? FW_SEMIBOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, L"Segoe UI");
  HGDIOBJ old = ::SelectObject(board.hdc(), face);
  ::SetTextColor(board.hdc(), colour);
  // DrawTextW takes a rectangle it may write to, so the const one is copied.
  RECT box = rc;
  ::DrawTextW(board.hdc(), text.c_str(), static_cast<int>(text.size()), &box, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
  ::SelectObject(board.hdc(), old);
  ::DeleteObject(face);
}

// Lays out one state's board: the batches' pictures side by side as one matrix, theme ids and
// names above the columns, kinds beside the rows, a note below. It needs at least stateIndex + 1
// pictures in every batch, and rowTops and cellWidth in the same pixels as those pictures.
testkit::Image composeBoard(const Pass& pass, const StateInfo& state, size_t stateIndex,
                            const std::vector<Batch>& batches, const std::vector<int>& rowTops, int cellWidth) {
  int matrixWidth = 0, matrixHeight = 0;
  // The pictures stand side by side, so widths add up while the tallest one sets the height.
  for (const Batch& batch : batches) {
    matrixWidth += batch.pictures[stateIndex].width;
    matrixHeight = std::max(matrixHeight, batch.pictures[stateIndex].height);
  }
  const int width = kButtonsMargin + kButtonsLabelWidth + matrixWidth + kButtonsMargin;
  // The fixed parts leave room for the heading and introduction above the column heads and for the
  // note below the matrix.
  const int height = 142 + kHeadHeight + matrixHeight + 48;
  Board board(width, height);
  int y = board.heading(kButtonsMargin, 18, width - 2 * kButtonsMargin,
                        std::wstring(L"Buttons ") + state.heading + L", " + pass.title);
  board.text(kButtonsMargin, y,
             L"Theme ids 0 to 21 across (SetTheme), each kind of button down; real BUTTON windows subclassed by "
             L"CKTPButton on a parent whose WM_CTLCOLORBTN answers the dotted backdrop.");
  y += 30;

  const int matrixLeft = pass.rtl ? kButtonsMargin : kButtonsMargin + kButtonsLabelWidth;
  const int matrixTop = y + kHeadHeight;
  // Batches in reading order: a mirrored matrix starts at the right.
  int x = pass.rtl ? matrixLeft + matrixWidth : matrixLeft;
  for (const Batch& batch : batches) {
    const testkit::Image& picture = batch.pictures[stateIndex];
    // Mirrored, x is the right edge of the free space and moves before drawing; otherwise it is
    // the left edge and moves after. Two pictures 400 and 300 wide with matrixLeft 24 start at x =
    // 724 and land at 324 and then 24.
    if (pass.rtl) x -= picture.width;
    putPixels(board, x, matrixTop, picture.width, picture.height, picture.pixels.data());
    for (size_t c = 0; c < batch.ids.size(); ++c) {
      // The column's left edge is measured within the picture, so adding x places the heading
      // correctly in mirrored batches too, with no case of its own.
      const int left = x + batch.lefts[c];
      const int nTheme = batch.ids[c];
      const RECT idBox{left, y, left + cellWidth, y + 18};
      board.centredText(idBox, std::to_wstring(nTheme), look::kHeading, 14, true);
      wrappedText(board, RECT{left + 4, y + 18, left + cellWidth - 4, y + kHeadHeight}, buttonThemeName(nTheme),
                  look::kLabel, 12, false);
    }
    if (!pass.rtl) x += picture.width;
  }
  // Drawn one pixel outside the matrix so that the rule does not cover the captured pixels.
  board.frame(RECT{matrixLeft - 1, matrixTop - 1, matrixLeft + matrixWidth + 1, matrixTop + matrixHeight + 1},
              look::kRule);

  const std::vector<ButtonKind>& kinds = buttonKinds();
  const int labelLeft = pass.rtl ? matrixLeft + matrixWidth + 14 : kButtonsMargin;
  // Each label needs the top of its own row and of the next, so rowTops holds one entry more than
  // there are rows, the last being the bottom edge. The second test stops before reading past it.
  for (size_t row = 0; row < kinds.size() && row + 1 < rowTops.size(); ++row) {
    const RECT band{labelLeft, matrixTop + rowTops[row], labelLeft + kButtonsLabelWidth - 14,
                    matrixTop + rowTops[row + 1]};
    HFONT face = ::CreateFontW(-13, 0, 0, 0, FW_SEMIBOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, L"Segoe UI");
    HGDIOBJ old = ::SelectObject(board.hdc(), face);
    ::SetTextColor(board.hdc(), look::kHeading);
    RECT box = band;
    ::DrawTextW(board.hdc(), kinds[row].label, -1, &box,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (pass.rtl ? DT_LEFT : DT_LEFT));
    ::SelectObject(board.hdc(), old);
    ::DeleteObject(face);
  }

  board.text(kButtonsMargin, matrixTop + matrixHeight + 14,
             L"Ids 8 to 11 name no look of their own and draw in the base theme without the visual style; ids 0 and 6 "
             L"draw through the system's visual style. Id 7 draws from the product theme's images; ids 12 to 21 take "
             L"their colours from their own theme INI, loaded when the look is set; id 15, a look for dark dialogs, "
             L"stands on a dark backdrop.");
  return board.image();
}

// Photographs the whole matrix for one DPI and direction. The themes are split into batches that
// fit across the screen, every batch is captured in every state, and only then is one board
// composed and saved for each state.
void shootPass(Album& album, const Pass& pass) {
  // Comes first so that the cell width and the window below are worked out at this pass's DPI, and
  // is destroyed last, after the window has gone.
  DpiScope scope(pass.dpi);
  const int total = kLastThemeId - kFirstThemeId + 1;
  // Columns that fit across the primary screen, less a small allowance; at least one, so the
  // divisions below stay valid on a narrow screen.
  const int fit = std::max(1, (::GetSystemMetrics(SM_CXSCREEN) - 16) / matrixCellWidth());
  // Both divisions round up, which evens out the batches. For 22 themes and room for 9, batchCount
  // is 30 / 9 = 3 and perBatch is 24 / 3 = 8, giving 8, 8 and 6 columns instead of 9, 9 and 4.
  const int batchCount = (total + fit - 1) / fit;
  const int perBatch = (total + batchCount - 1) / batchCount;

  // Records a miss for every state under the same name a saved board would have had, so a failed
  // pass still accounts for all its pictures.
  const auto missAll = [&](const std::wstring& reason) {
    for (const StateInfo& state : kStates)
      album.miss(std::wstring(pass.prefix) + state.name, std::wstring(L"Buttons ") + state.how, reason);
  };
  Backdrop backdrop;
  ButtonMatrixWindow window(perBatch, pass.rtl);
  if (!window.ok()) {
    missAll(L"the matrix window or its buttons could not be created");
    return;
  }

  std::vector<Batch> batches;
  for (int first = kFirstThemeId; first <= kLastThemeId; first += perBatch) {
    Batch batch;
    // The last batch may be shorter than the window's perBatch columns; the second test stops it
    // at the last theme id.
    for (int id = first; id < first + perBatch && id <= kLastThemeId; ++id) batch.ids.push_back(id);
    window.setThemes(batch.ids);
    // Asked for after setThemes, for just the columns this batch uses.
    for (size_t c = 0; c < batch.ids.size(); ++c) batch.lefts.push_back(window.columnLeft(static_cast<int>(c)));
    for (const StateInfo& state : kStates) {
      // The state is forced before the capture and passed to it again, since the focused picture
      // is made by focusing the buttons one at a time.
      window.force(state.state);
      testkit::Image picture;
      if (!window.capture(state.state, picture)) {
        missAll(L"the matrix could not be taken from the screen");
        // One failed capture gives up the entire pass, earlier batches included. No board has been
        // saved by then, so no name is both saved and missed.
        return;
      }
      batch.pictures.push_back(std::move(picture));
    }
    batches.push_back(std::move(batch));
  }
  // Takes the buttons out of the last state in kStates, which would otherwise stay forced.
  window.force(ButtonState::normal);

  // Boards wait until here because each one draws the same state from all the batches.
  for (size_t i = 0; i < std::size(kStates); ++i) {
    const StateInfo& state = kStates[i];
    const std::wstring description = std::wstring(L"Every button look (theme ids 0 to 21 across) on every kind of "
                                                  L"button (push, default, split, two drop-downs, icon only, icon "
                                                  L"above the caption, check box, mixed three-state box, radio button, "
                                                  L"group box styles 0 to 2), ") +
                                     state.how + L"; " + pass.title + L"; real windows taken from the screen";
    album.save(std::wstring(pass.prefix) + state.name, description,
               composeBoard(pass, state, i, batches, window.rowTops(), window.cellWidth()));
  }
}

}  // namespace

void shootButtonsPage(Album& album) {
  // The resource look draws from the images of the theme in the store.
  ResourceThemeScope productTheme(L"KestroTheme.ini");
  // The prefixes must differ, because the state names that follow them are the same in each pass.
  const Pass passes[] = {
      {96, false, L"buttons-", L"96 DPI"},
      {144, false, L"buttons-144dpi-", L"144 DPI"},
      {96, true, L"buttons-rtl-", L"right to left (a mirrored parent), 96 DPI"},
  };
  // The passes run one after another, each restoring the toolkit's DPI before the next begins, all
  // within the lifetime of productTheme.
  for (const Pass& pass : passes) shootPass(album, pass);
}

}  // namespace galleryhost
