// The skin scenes of the dialog controls: buttons, check boxes, radio
// buttons and group boxes, edits and combo boxes; track bars, spins, scroll
// bars and the size grip; the date-time picker and the month calendar; the
// list view, tree view and list box.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "tools/gallery-host/host/SkinSceneWindow.h"
#include "tools/gallery-host/skin/SkinScenes.h"

namespace galleryhost {

namespace {

// Every date shown is this one, so that the pictures do not change by the day.
constexpr SYSTEMTIME kShownDate{2026, 3, 5, 13, 14, 30, 0, 0};

// Sends the strings in the order given, for messages that take the text in lParam, such as
// CB_ADDSTRING. The combo boxes here are created without CBS_SORT, so index 0 is the first string
// passed.
void addItems(HWND combo, UINT message, std::initializer_list<const wchar_t*> items) {
  for (const wchar_t* item : items) ::SendMessageW(combo, message, 0, reinterpret_cast<LPARAM>(item));
}

}  // namespace

// Puts each control into its state by a style or a message before the window is shown. The group
// boxes are siblings of the controls they surround, not parents, so all coordinates are the
// window's own and moving a group means moving its contents too.
void shootButtonsScene(const SceneShot& shot) {
  // The space after \x2014 also ends the hex escape; without it the B of "Buttons" would be read
  // as one more digit.
  SkinSceneWindow scene(shot.skin + L" \x2014 Buttons and text", 600, 300);
  scene.add(WC_BUTTONW, L"Push buttons", BS_GROUPBOX, 10, 8, 180, 160);
  scene.add(WC_BUTTONW, L"Default", BS_DEFPUSHBUTTON, 24, 30, 150, 26);
  scene.add(WC_BUTTONW, L"Normal", BS_PUSHBUTTON, 24, 62, 150, 26);
  // BM_SETSTATE only changes the drawn state: the button looks held down and no click is reported
  // to the parent.
  HWND pushed = scene.add(WC_BUTTONW, L"Pressed", BS_PUSHBUTTON, 24, 94, 150, 26);
  ::SendMessageW(pushed, BM_SETSTATE, TRUE, 0);
  scene.add(WC_BUTTONW, L"Disabled", BS_PUSHBUTTON | WS_DISABLED, 24, 126, 150, 26);

  scene.add(WC_BUTTONW, L"Check boxes", BS_GROUPBOX, 200, 8, 180, 120);
  HWND checked = scene.add(WC_BUTTONW, L"Checked", BS_AUTOCHECKBOX, 214, 28, 150, 20);
  ::SendMessageW(checked, BM_SETCHECK, BST_CHECKED, 0);
  scene.add(WC_BUTTONW, L"Unchecked", BS_AUTOCHECKBOX, 214, 50, 150, 20);
  // The indeterminate state needs a three-state style; a plain check box has no such state.
  HWND mixed = scene.add(WC_BUTTONW, L"Indeterminate", BS_AUTO3STATE, 214, 72, 150, 20);
  ::SendMessageW(mixed, BM_SETCHECK, BST_INDETERMINATE, 0);
  // WS_DISABLED stops mouse and keyboard input but not messages, so the check can still be set.
  HWND disabledCheck = scene.add(WC_BUTTONW, L"Disabled, checked", BS_AUTOCHECKBOX | WS_DISABLED, 214, 94, 150, 20);
  ::SendMessageW(disabledCheck, BM_SETCHECK, BST_CHECKED, 0);

  scene.add(WC_BUTTONW, L"Radio buttons", BS_GROUPBOX, 200, 136, 180, 96);
  // WS_GROUP starts the radio group, and the two buttons after it join by leaving the style out.
  // BM_SETCHECK does not clear the others, so just this one is set.
  HWND first = scene.add(WC_BUTTONW, L"Selected", BS_AUTORADIOBUTTON | WS_GROUP, 214, 156, 150, 20);
  ::SendMessageW(first, BM_SETCHECK, BST_CHECKED, 0);
  scene.add(WC_BUTTONW, L"Not selected", BS_AUTORADIOBUTTON, 214, 178, 150, 20);
  scene.add(WC_BUTTONW, L"Disabled", BS_AUTORADIOBUTTON | WS_DISABLED, 214, 200, 150, 20);

  scene.add(WC_BUTTONW, L"Text", BS_GROUPBOX, 390, 8, 200, 282);
  scene.add(WC_EDITW, L"An edit", ES_AUTOHSCROLL | WS_TABSTOP, 404, 28, 172, 22, WS_EX_CLIENTEDGE);
  scene.add(WC_EDITW, L"Read-only", ES_AUTOHSCROLL | ES_READONLY, 404, 56, 172, 22, WS_EX_CLIENTEDGE);
  scene.add(WC_EDITW, L"Disabled", ES_AUTOHSCROLL | WS_DISABLED, 404, 84, 172, 22, WS_EX_CLIENTEDGE);
  // Edit controls break lines at \r\n, not at \n alone. Six lines are more than 60 pixels hold,
  // which gives the scroll bar a range.
  scene.add(WC_EDITW,
            L"A multi-line edit\r\nwith its scroll bar,\r\nthree lines,\r\nfour lines,\r\nfive lines,\r\nsix lines.",
            ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 404, 112, 172, 60, WS_EX_CLIENTEDGE);
  // The 160 covers the opened list too. Closed, the box is only as tall as its field, so the next
  // one fits 32 pixels further down.
  HWND dropDown = scene.add(WC_COMBOBOXW, L"", CBS_DROPDOWN | WS_VSCROLL, 404, 180, 172, 160);
  addItems(dropDown, CB_ADDSTRING, {L"Drop-down combo", L"Second", L"Third"});
  ::SendMessageW(dropDown, CB_SETCURSEL, 0, 0);
  // CBS_DROPDOWNLIST has no edit field and shows the selected item, so without CB_SETCURSEL the
  // closed box would be blank.
  HWND list = scene.add(WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_VSCROLL, 404, 212, 172, 160);
  addItems(list, CB_ADDSTRING, {L"Drop-down list", L"Second", L"Third"});
  ::SendMessageW(list, CB_SETCURSEL, 0, 0);
  HWND disabledCombo = scene.add(WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_DISABLED, 404, 244, 172, 160);
  addItems(disabledCombo, CB_ADDSTRING, {L"Disabled combo"});
  ::SendMessageW(disabledCombo, CB_SETCURSEL, 0, 0);

  scene.add(WC_STATICW, L"A static text on the dialog's face.", SS_LEFT, 10, 180, 180, 40);
  // The range is left at the default 0 to 100, so 60 fills three fifths of the bar.
  HWND progress = scene.add(PROGRESS_CLASSW, L"", 0, 10, 250, 370, 18);
  ::SendMessageW(progress, PBM_SETPOS, 60, 0);
  scene.show();
  scene.shoot(shot.album, shot.name(L"buttons"),
              shot.describe(L"push buttons (default, pressed, disabled), check boxes, radio buttons, group boxes, "
                            L"edits, combo boxes, a static text and a progress bar"));
}

// A table drives the seven enabled track bars; the spins and scroll bars are then placed one by
// one in the right-hand column.
void shootRangesScene(const SceneShot& shot) {
  SkinSceneWindow scene(shot.skin + L" \x2014 Track bars, spins and scroll bars", 600, 300);
  struct TrackBar {
    DWORD style;
    RECT rc;
    const wchar_t* label;
  };
  // Each RECT holds edges, not sizes: {10, 24, 250, 58} becomes a track bar 240 wide and 34 high,
  // with its label 16 pixels above at y 8.
  const TrackBar bars[] = {
      {TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS, {10, 24, 250, 58}, L"Ticks below"},
      {TBS_HORZ | TBS_TOP | TBS_AUTOTICKS, {10, 84, 250, 118}, L"Ticks above"},
      {TBS_HORZ | TBS_BOTH | TBS_AUTOTICKS, {10, 144, 250, 182}, L"Ticks on both sides"},
      {TBS_HORZ | TBS_NOTICKS | TBS_ENABLESELRANGE, {10, 208, 250, 238}, L"No ticks, a selection"},
      {TBS_VERT | TBS_RIGHT | TBS_AUTOTICKS, {262, 24, 300, 238}, nullptr},
      {TBS_VERT | TBS_LEFT | TBS_AUTOTICKS, {306, 24, 344, 238}, nullptr},
      {TBS_VERT | TBS_BOTH | TBS_AUTOTICKS, {350, 24, 392, 238}, nullptr},
  };
  // Goes up by one per bar, from 2 on the first to 8 on the seventh, so each thumb stands
  // elsewhere, inside the range 0 to 10.
  int position = 2;
  for (const TrackBar& bar : bars) {
    // The vertical bars have no label of their own; one line beneath them serves all three.
    if (bar.label != nullptr) scene.add(WC_STATICW, bar.label, 0, bar.rc.left + 4, bar.rc.top - 16, 200, 14);
    HWND track = scene.add(TRACKBAR_CLASSW, L"", bar.style, bar.rc.left, bar.rc.top, bar.rc.right - bar.rc.left,
                           bar.rc.bottom - bar.rc.top);
    ::SendMessageW(track, TBM_SETRANGE, FALSE, MAKELPARAM(0, 10));
    ::SendMessageW(track, TBM_SETPOS, TRUE, position);
    // The bar with the selection is the fourth, at position 5, so its thumb stands in the middle
    // of 3 to 7.
    if (bar.style & TBS_ENABLESELRANGE) ::SendMessageW(track, TBM_SETSEL, TRUE, MAKELPARAM(3, 7));
    position += 1;
  }
  scene.add(WC_STATICW, L"Vertical: right, left, both", 0, 262, 244, 140, 14);
  HWND disabledTrack = scene.add(TRACKBAR_CLASSW, L"", TBS_HORZ | TBS_AUTOTICKS | WS_DISABLED, 10, 256, 240, 34);
  ::SendMessageW(disabledTrack, TBM_SETPOS, TRUE, 5);

  scene.add(WC_STATICW, L"Spin with its buddy", 0, 410, 8, 180, 14);
  HWND buddy = scene.add(WC_EDITW, L"", ES_NUMBER, 410, 24, 90, 22, WS_EX_CLIENTEDGE);
  // No size is needed: on UDM_SETBUDDY the spin moves to the right edge inside the edit, which
  // shrinks to make room. The buddy and range come before the position, so that 42 is within the
  // limits and UDS_SETBUDDYINT can write it into the edit.
  HWND spin = scene.add(UPDOWN_CLASSW, L"", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0, 0, 0);
  ::SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
  ::SendMessageW(spin, UDM_SETRANGE32, 0, 100);
  ::SendMessageW(spin, UDM_SETPOS32, 0, 42);
  // Without a buddy it stays at the place and size given here.
  scene.add(UPDOWN_CLASSW, L"", UDS_HORZ, 516, 24, 40, 22);

  scene.add(WC_STATICW, L"Scroll bars", 0, 410, 58, 180, 14);
  // In field order: minimum 0, maximum 100, page 20, position 30. The page limits the position to
  // 100 - 20 + 1 = 81, so 30 is kept. The same values go to all three bars.
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 100, 20, 30, 0};
  HWND horizontal = scene.add(WC_SCROLLBARW, L"", SBS_HORZ, 410, 76, 180, 17);
  ::SendMessageW(horizontal, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
  HWND vertical = scene.add(WC_SCROLLBARW, L"", SBS_VERT, 410, 100, 17, 150);
  ::SendMessageW(vertical, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
  HWND disabledBar = scene.add(WC_SCROLLBARW, L"", SBS_VERT | WS_DISABLED, 436, 100, 17, 150);
  ::SendMessageW(disabledBar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
  scene.add(WC_STATICW, L"Size grip \x2198", SS_RIGHT, 470, 262, 106, 14);
  // Its right and bottom edges, 583 + 17 = 600 and 283 + 17 = 300, match the size given to the
  // scene, which puts the grip in the corner.
  scene.add(WC_SCROLLBARW, L"", SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN, 583, 283, 17, 17);
  scene.show();
  scene.shoot(shot.album, shot.name(L"ranges"),
              shot.describe(L"track bars in every orientation (ticks below, above, both, none with a selection; "
                            L"vertical right, left, both; disabled), a spin with its buddy and a horizontal spin, "
                            L"scroll bars (one disabled) and a size grip"));
}

// Gives every picker and the calendar kShownDate in place of the clock's date.
void shootDatesScene(const SceneShot& shot) {
  SkinSceneWindow scene(shot.skin + L" \x2014 Dates", 600, 260);
  struct Picker {
    DWORD style;
    const wchar_t* label;
  };
  const Picker pickers[] = {
      {DTS_SHORTDATEFORMAT, L"Short date"},
      {DTS_LONGDATEFORMAT, L"Long date"},
      {DTS_SHORTDATEFORMAT | DTS_SHOWNONE, L"With a check box"},
      {DTS_TIMEFORMAT | DTS_UPDOWN, L"Time, with a spin"},
      {DTS_SHORTDATEFORMAT | WS_DISABLED, L"Disabled"},
  };
  // Rows are 34 pixels apart: the five pickers stand at y 10, 44, 78, 112 and 146.
  int y = 10;
  for (const Picker& picker : pickers) {
    scene.add(WC_STATICW, picker.label, 0, 10, y + 4, 100, 16);
    // GDT_VALID also ticks the box of the DTS_SHOWNONE picker; GDT_NONE would clear it and leave
    // the date inactive.
    HWND dates = scene.add(DATETIMEPICK_CLASSW, L"", picker.style, 112, y, 200, 24);
    ::SendMessageW(dates, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&kShownDate));
    y += 34;
  }
  // MCM_SETTODAY matters as well as the selection, because the calendar names today's date at its
  // foot and would otherwise follow the clock.
  HWND calendar = scene.add(MONTHCAL_CLASSW, L"", MCS_NOTODAYCIRCLE, 330, 10, 260, 200);
  ::SendMessageW(calendar, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&kShownDate));
  ::SendMessageW(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&kShownDate));
  RECT minimum{};
  // The room one month needs depends on font and theme, so the control is asked. If it gives no
  // answer, the calendar stays 260 by 200.
  if (::SendMessageW(calendar, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&minimum)))
    ::SetWindowPos(calendar, nullptr, 0, 0, minimum.right - minimum.left, minimum.bottom - minimum.top,
                   SWP_NOMOVE | SWP_NOZORDER);
  scene.show();
  scene.shoot(shot.album, shot.name(L"dates"),
              shot.describe(L"date-time pickers (short and long date, with a check box, time with a spin, "
                            L"disabled) and a month calendar"));
}

// Each control is filled before its selection is set, and the focus is given after the window is
// shown.
void shootListsScene(const SceneShot& shot) {
  SkinSceneWindow scene(shot.skin + L" \x2014 Lists and trees", 600, 280);
  HWND list = scene.add(WC_LISTVIEWW, L"", LVS_REPORT | LVS_SHOWSELALWAYS, 10, 10, 330, 260, WS_EX_CLIENTEDGE);
  // Set before the rows are checked, since LVS_EX_CHECKBOXES creates the state images that
  // ListView_SetCheckState switches between.
  ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
  const wchar_t* columns[] = {L"Name", L"Size", L"Modified"};
  const int widths[] = {150, 70, 90};
  for (int i = 0; i < 3; ++i) {
    LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM, i == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT, widths[i],
                     const_cast<wchar_t*>(columns[i])};
    column.iSubItem = i;
    ListView_InsertColumn(list, i, &column);
  }
  for (int i = 0; i < 40; ++i) {
    std::wstring name = L"Document " + std::to_wstring(i + 1) + L".txt";
    // Computed rather than random, so every run shows the same sizes, from 12 to 911: row 0 gives
    // 12, row 1 gives 49, and row 25 wraps, 925 % 900 + 12 = 37.
    std::wstring size = std::to_wstring((i * 37) % 900 + 12) + L" KB";
    // The day runs from 10 to 27 and starts again at row 18, so it has two digits throughout and
    // exists in March.
    std::wstring date = L"2026-03-" + std::to_wstring(10 + i % 18);
    // The row has to exist before its other columns can be set, as they are subitems of it.
    LVITEMW item{LVIF_TEXT, i, 0, 0, 0, name.data()};
    ListView_InsertItem(list, &item);
    ListView_SetItemText(list, i, 1, size.data());
    ListView_SetItemText(list, i, 2, date.data());
    if (i % 3 == 0) ListView_SetCheckState(list, i, TRUE);
  }
  // Row 2 is "Document 3.txt". Checks fall on rows 0, 3, 6 and so on, so the selected row is an
  // unchecked one.
  ListView_SetItemState(list, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  if (HWND header = ListView_GetHeader(list)) {
    // The format is read first and the arrow added to it; writing HDF_SORTUP alone would drop the
    // flags that make the header show its text.
    HDITEMW item{HDI_FORMAT};
    Header_GetItem(header, 0, &item);
    item.fmt |= HDF_SORTUP;
    Header_SetItem(header, 0, &item);
  }

  HWND tree = scene.add(WC_TREEVIEWW, L"", TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 350, 10,
                        240, 170, WS_EX_CLIENTEDGE);
  // Appends under the parent and returns the new item's handle, which serves as parent for the
  // next level.
  auto insert = [tree](HTREEITEM parent, const wchar_t* text) {
    TVINSERTSTRUCTW insert{parent, TVI_LAST};
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<wchar_t*>(text);
    return TreeView_InsertItem(tree, &insert);
  };
  HTREEITEM root = insert(TVI_ROOT, L"Program Files");
  HTREEITEM product = insert(root, L"Product");
  insert(product, L"bin");
  HTREEITEM selected = insert(product, L"resources");
  insert(product, L"skins");
  // Left collapsed: its one child is there so that the item gets a button to expand it.
  HTREEITEM closed = insert(root, L"Common Files");
  insert(closed, L"hidden");
  insert(TVI_ROOT, L"Users");
  insert(TVI_ROOT, L"Windows");
  // Expanding comes after the children are inserted, as an item without children has nothing to
  // expand.
  TreeView_Expand(tree, root, TVE_EXPAND);
  TreeView_Expand(tree, product, TVE_EXPAND);
  TreeView_SelectItem(tree, selected);

  HWND box = scene.add(WC_LISTBOXW, L"", LBS_NOTIFY | WS_VSCROLL, 350, 190, 240, 80, WS_EX_CLIENTEDGE);
  for (int i = 0; i < 12; ++i)
    ::SendMessageW(box, LB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>((L"List box line " + std::to_wstring(i + 1)).c_str()));
  ::SendMessageW(box, LB_SETCURSEL, 1, 0);
  // The list takes the focus once it is visible, so its selected row is drawn as active, while
  // TVS_SHOWSELALWAYS keeps the tree's selection visible without focus.
  scene.show();
  ::SetFocus(list);
  scene.shoot(shot.album, shot.name(L"lists"),
              shot.describe(L"a list view in details view (check boxes, a selected row, a sort arrow), a tree "
                            L"view with lines and buttons, a list box"));
}

}  // namespace galleryhost
