// The skin scenes of the bars: a toolbar with a button in every state, a
// rebar whose squeezed band shows its chevron, a status bar with a size
// grip; tab controls (top, several rows, buttons) and a header with sort
// arrows.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "tools/gallery-host/host/SkinSceneWindow.h"
#include "tools/gallery-host/skin/SkinScenes.h"

namespace galleryhost {

namespace {

// Numbers run from 100 (idNew) to 110 (idHelp). Both toolbars reuse them, which works because each
// message goes to one toolbar's handle.
enum ToolId { idNew = 100, idOpen, idSave, idCut, idCopy, idPaste, idPrint, idFind, idUndo, idRedo, idHelp };

// A toolbar with the system's small standard images.
HWND addToolbar(SkinSceneWindow& scene, DWORD style, int x, int y, int width, int height) {
  HWND toolbar = scene.add(TOOLBARCLASSNAMEW, L"", TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | style, x, y, width, height);
  // TB_BUTTONSTRUCTSIZE must arrive before any button does, since the control learns from it which
  // TBBUTTON layout it is given; callers therefore add buttons only to the toolbar returned here.
  // TBSTYLE_EX_DRAWDDARROWS gives BTNS_DROPDOWN buttons their separate arrow part.
  if (toolbar == nullptr) return nullptr;
  ::SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  ::SendMessageW(toolbar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  ::SendMessageW(toolbar, TB_LOADIMAGES, IDB_STD_SMALL_COLOR, reinterpret_cast<LPARAM>(HINST_COMMCTRL));
  return toolbar;
}

// A state without TBSTATE_ENABLED draws the button disabled, so 0 means plain disabled and
// TBSTATE_CHECKED alone means checked and disabled. The -1 in iString means no text.
TBBUTTON button(int image, int id, BYTE style = BTNS_BUTTON, BYTE state = TBSTATE_ENABLED) {
  TBBUTTON b{};
  b.iBitmap = image;
  b.idCommand = id;
  b.fsState = state;
  b.fsStyle = style;
  b.iString = -1;
  return b;
}

// With BTNS_SEP, iBitmap is no image index but the width of the gap, here 6 pixels.
TBBUTTON separator() {
  TBBUTTON b{};
  b.fsStyle = BTNS_SEP;
  b.iBitmap = 6;
  return b;
}

}  // namespace

// Fills one window from top to bottom, then shows it, sets the hot button and takes the picture,
// in that order. Button states are set by flags and messages, so the mouse plays no part.
void shootBarsScene(const SceneShot& shot) {
  SkinSceneWindow scene(shot.skin + L" \x2014 Toolbar, rebar and status bar", 600, 230);
  // The main toolbar: New hot, Open split, Save pressed, Cut checked, Copy
  // disabled, Paste a whole drop-down, Print checked and disabled.
  HWND toolbar = addToolbar(scene, CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, 8, 8, 584, 30);
  // Separators count as entries: New is index 0, Cut is 4 and Print is 8. TB_SETHOTITEM below
  // takes such an index, while TB_PRESSBUTTON takes a command id, so a button put before New would
  // become the hot one.
  const TBBUTTON buttons[] = {
      button(STD_FILENEW, idNew),
      button(STD_FILEOPEN, idOpen, BTNS_DROPDOWN),
      button(STD_FILESAVE, idSave),
      separator(),
      button(STD_CUT, idCut, BTNS_CHECK, TBSTATE_ENABLED | TBSTATE_CHECKED),
      button(STD_COPY, idCopy, BTNS_BUTTON, 0),
      button(STD_PASTE, idPaste, BTNS_WHOLEDROPDOWN),
      separator(),
      button(STD_PRINT, idPrint, BTNS_CHECK, TBSTATE_CHECKED),
      button(STD_FIND, idFind),
      button(STD_UNDO, idUndo),
  };
  ::SendMessageW(toolbar, TB_ADDBUTTONSW, ARRAYSIZE(buttons), reinterpret_cast<LPARAM>(buttons));
  ::SendMessageW(toolbar, TB_PRESSBUTTON, idSave, TRUE);
  scene.add(WC_STATICW,
            L"New hot, Open split, Save pressed, Cut checked, Copy disabled, Paste drop-down, Print checked "
            L"and disabled",
            0, 10, 42, 584, 16);

  // The rebar: a band of tools narrower than its tools (the chevron), and a
  // band with a combo box on the same row taking the rest.
  HWND rebar = scene.add(REBARCLASSNAMEW, L"",
                         RBS_VARHEIGHT | RBS_BANDBORDERS | CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE |
                             WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                         0, 66, 600, 34);
  // The 10 by 10 size is only provisional, as the rebar sizes its band's child. The CCS_ styles
  // keep the toolbar from docking itself to its parent's edge and working against that layout.
  HWND bandTools = addToolbar(scene, CCS_NORESIZE | CCS_NODIVIDER | CCS_NOPARENTALIGN, 0, 0, 10, 10);
  const TBBUTTON bandButtons[] = {
      button(STD_FILENEW, idNew), button(STD_FILEOPEN, idOpen), button(STD_FILESAVE, idSave),
      button(STD_CUT, idCut),     button(STD_COPY, idCopy),     button(STD_PASTE, idPaste),
      button(STD_UNDO, idUndo),   button(STD_REDOW, idRedo),    button(STD_HELP, idHelp),
  };
  ::SendMessageW(bandTools, TB_ADDBUTTONSW, ARRAYSIZE(bandButtons), reinterpret_cast<LPARAM>(bandButtons));
  ::SetParent(bandTools, rebar);
  // Measured after the buttons are added, because TB_GETMAXSIZE totals the buttons present.
  SIZE ideal{};
  ::SendMessageW(bandTools, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&ideal));
  // Packed as width in the low word and height in the high word.
  const DWORD buttonSize = static_cast<DWORD>(::SendMessageW(bandTools, TB_GETBUTTONSIZE, 0, 0));
  REBARBANDINFOW band{sizeof band};
  band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_IDEALSIZE | RBBIM_TEXT;
  // RBBS_USECHEVRON draws the chevron once the band is narrower than its cxIdeal, so
  // RBBIM_IDEALSIZE must be in the mask as well.
  band.fStyle = RBBS_CHILDEDGE | RBBS_GRIPPERALWAYS | RBBS_USECHEVRON;
  band.lpText = const_cast<wchar_t*>(L"Tools");
  band.hwndChild = bandTools;
  // The child minimums, 60 here and 320 for the combo box, make 380 of the rebar's 600 pixels,
  // which leaves room for grippers and labels on one row.
  band.cxMinChild = 60;
  band.cyMinChild = HIWORD(buttonSize);
  band.cx = 200;
  // The fallback's 9 is the number of entries in bandButtons and must change with it; with buttons
  // 23 pixels wide it would give 207.
  band.cxIdeal = ideal.cx > 0 ? ideal.cx : 9 * LOWORD(buttonSize);
  ::SendMessageW(rebar, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
  // The height of 120 includes the list that drops down; the closed box is lower, which is why its
  // real height is read back below.
  HWND address = scene.add(WC_COMBOBOXW, L"", CBS_DROPDOWN, 0, 0, 200, 120);
  ::SendMessageW(address, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"C:\\Program Files\\Product"));
  ::SetParent(address, rebar);
  RECT comboRect;
  ::GetWindowRect(address, &comboRect);
  // The structure is used again, so every field named in this mask is set anew. cxIdeal still
  // holds the toolbar's value, but is ignored without RBBIM_IDEALSIZE.
  band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_TEXT | RBBIM_SIZE;
  band.fStyle = RBBS_CHILDEDGE | RBBS_GRIPPERALWAYS;
  band.lpText = const_cast<wchar_t*>(L"Address");
  band.hwndChild = address;
  band.cxMinChild = 320;
  band.cyMinChild = comboRect.bottom - comboRect.top;
  band.cx = 400;
  ::SendMessageW(rebar, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
  ::SendMessageW(rebar, RB_MINIMIZEBAND, 0, 0);
  ::SendMessageW(rebar, RB_MAXIMIZEBAND, 1, FALSE);
  // As tall as its row, so that nothing below the bands is left unpainted.
  const int rebarHeight = static_cast<int>(::SendMessageW(rebar, RB_GETBARHEIGHT, 0, 0));
  // On a height of 0 the rebar keeps the 34 pixels it was created with. SWP_NOMOVE makes the two
  // zeros count for nothing, so it stays at y 66.
  if (rebarHeight > 0) ::SetWindowPos(rebar, nullptr, 0, 0, 600, rebarHeight, SWP_NOMOVE | SWP_NOZORDER);
  scene.add(WC_STATICW, L"The Tools band is narrower than its tools: its chevron shows the rest.", 0, 10, 112, 584, 16);

  // Created without a size, because a status bar places itself along the parent's bottom edge when
  // it gets WM_SIZE, sent below.
  HWND status = scene.add(STATUSCLASSNAMEW, L"", SBARS_SIZEGRIP | SBARS_TOOLTIPS, 0, 0, 0, 0);
  // Right edges, not widths: the parts span 0 to 260, 260 to 420, and 420 to the end of the bar,
  // which is what -1 means.
  const int parts[] = {260, 420, -1};
  ::SendMessageW(status, SB_SETPARTS, ARRAYSIZE(parts), reinterpret_cast<LPARAM>(parts));
  ::SendMessageW(status, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L"Ready"));
  ::SendMessageW(status, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(L"42 items"));
  ::SendMessageW(status, SB_SETTEXTW, 2 | SBT_POPOUT, reinterpret_cast<LPARAM>(L"Raised part"));
  ::SendMessageW(status, WM_SIZE, 0, 0);

  scene.show();
  // Hot last: showing and painting the window may reset it.
  ::SendMessageW(toolbar, TB_SETHOTITEM, 0, 0);
  scene.shoot(shot.album, shot.name(L"bars"),
              shot.describe(L"a toolbar with hot, pressed, checked, disabled, split and drop-down buttons; a rebar "
                            L"with a chevron; a status bar of three parts with its size grip"));
}

// The addTabs lambda creates a tab control, appends the names in order and selects one by its
// index from zero.
void shootTabsScene(const SceneShot& shot) {
  SkinSceneWindow scene(shot.skin + L" \x2014 Tabs and header", 600, 300);
  auto addTabs = [&scene](DWORD style, int x, int y, int width, int height, std::initializer_list<const wchar_t*> names,
                          int selected) {
    HWND tabs = scene.add(WC_TABCONTROLW, L"", style | WS_CLIPSIBLINGS, x, y, width, height);
    int index = 0;
    for (const wchar_t* name : names) {
      TCITEMW item{TCIF_TEXT};
      item.pszText = const_cast<wchar_t*>(name);
      ::SendMessageW(tabs, TCM_INSERTITEMW, index++, reinterpret_cast<LPARAM>(&item));
    }
    ::SendMessageW(tabs, TCM_SETCURSEL, selected, 0);
    return tabs;
  };
  addTabs(0, 10, 10, 280, 110, {L"General", L"Options", L"Advanced"}, 1);
  // Nine labels do not fit across 290 pixels, so they wrap into rows. Index 4 selects "Services",
  // and the control moves the selected tab's row next to the page area.
  addTabs(TCS_MULTILINE, 300, 10, 290, 110,
          {L"Files", L"Folders", L"Shortcuts", L"Registry", L"Services", L"Fonts", L"Drivers", L"Updates", L"Licence"},
          4);
  addTabs(TCS_BUTTONS, 10, 132, 280, 30, {L"Buttons", L"Selected", L"Third"}, 1);
  // TCS_FLATBUTTONS has an effect only together with TCS_BUTTONS.
  addTabs(TCS_BUTTONS | TCS_FLATBUTTONS, 300, 132, 290, 30, {L"Flat buttons", L"Selected", L"Third"}, 1);
  addTabs(TCS_BOTTOM, 10, 172, 280, 60, {L"Tabs below", L"Second"}, 0);

  HWND header = scene.add(WC_HEADERW, L"", HDS_BUTTONS | HDS_HORZ, 10, 250, 580, 26);
  struct Column {
    const wchar_t* text;
    int width;
    int format;
  };
  // The widths add up to 580, the width of the header, so no empty stretch follows the last
  // column.
  const Column columns[] = {{L"Sorted up", 180, HDF_LEFT | HDF_SORTUP},
                            {L"Sorted down", 150, HDF_LEFT | HDF_SORTDOWN},
                            {L"Right-aligned", 130, HDF_RIGHT},
                            {L"Centred", 120, HDF_CENTER}};
  int index = 0;
  for (const Column& column : columns) {
    HDITEMW item{HDI_TEXT | HDI_WIDTH | HDI_FORMAT};
    item.pszText = const_cast<wchar_t*>(column.text);
    item.cxy = column.width;
    // Once HDI_FORMAT is given, HDF_STRING has to be there for the text to be drawn; it is added
    // here for all columns.
    item.fmt = column.format | HDF_STRING;
    ::SendMessageW(header, HDM_INSERTITEMW, index++, reinterpret_cast<LPARAM>(&item));
  }
  scene.show();
  scene.shoot(shot.album, shot.name(L"tabs"),
              shot.describe(L"tab controls (on top, in several rows, as buttons, as flat buttons, below) and a "
                            L"header with sort arrows"));
}

}  // namespace galleryhost
