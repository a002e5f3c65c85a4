/*
 * Checks the contents of a visual-style skin stored in a module's resources: the encoding of its
 * INI texts, their section names, property names and enumerated values, and its PNG images.
 * ResourceNames and ResourceBytes fetch the data, EncodingProblem judges the raw bytes, and
 * ParseIni turns them into sections. ParseIni relies on the encoding without testing it, so
 * EncodingProblem belongs before it. The lookup tables are in upper case and built once on first
 * use, and ParseIni converts names and values to match. The functions that return a problem text
 * return an empty one when they find nothing to report.
 */
#include "SkinIniCheck.h"

#include <png.h>

#include <algorithm>
#include <cwctype>
#include <map>
#include <set>
#include <sstream>

namespace skincheck {

namespace {

// The conversion follows the C locale, which does not matter for the plain Latin letters the
// tables use.
std::wstring Upper(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

// Removes blanks and tabs at both ends and keeps those inside. For "  a b " the first kept
// character is at 2 and the last at 4, so 4 - 2 + 1 = 3 characters remain. A string of blanks
// gives an empty one.
std::wstring Trim(const std::wstring& s) {
  const size_t b = s.find_first_not_of(L" \t");
  if (b == std::wstring::npos) return {};
  return s.substr(b, s.find_last_not_of(L" \t") - b + 1);
}

// Empty items in the middle are kept, but a separator at the end adds none: "A,,B," gives "A", ""
// and "B". An empty string gives no items at all.
std::vector<std::wstring> Split(const std::wstring& s, wchar_t by) {
  std::vector<std::wstring> out;
  std::wstringstream in(s);
  for (std::wstring item; std::getline(in, item, by);) out.push_back(item);
  return out;
}

// Classes with their parts, in part-number order.
const std::map<std::wstring, std::vector<std::wstring>>& Classes() {
  // Each row holds a class name, a colon and its parts separated by commas. Items are not trimmed,
  // so a blank inside a row would become part of a name and the lookup would miss it.
  static const std::map<std::wstring, std::vector<std::wstring>> table = [] {
    const wchar_t* rows[] = {
        L"GLOBALS:", L"DOCUMENTATION:", L"SYSMETRICS:", L"LISTBOX:", L"DIALOG:",
        L"WINDOW:CAPTION,SMALLCAPTION,MINCAPTION,SMALLMINCAPTION,MAXCAPTION,SMALLMAXCAPTION,FRAMELEFT,FRAMERIGHT,"
        L"FRAMEBOTTOM,SMALLFRAMELEFT,SMALLFRAMERIGHT,SMALLFRAMEBOTTOM,SYSBUTTON,MDISYSBUTTON,MINBUTTON,MDIMINBUTTON,"
        L"MAXBUTTON,CLOSEBUTTON,SMALLCLOSEBUTTON,MDICLOSEBUTTON,RESTOREBUTTON,MDIRESTOREBUTTON,HELPBUTTON,"
        L"MDIHELPBUTTON,HORZSCROLL,HORZTHUMB,VERTSCROLL,VERTTHUMB,DIALOG,CAPTIONSIZINGTEMPLATE,"
        L"SMALLCAPTIONSIZINGTEMPLATE,FRAMELEFTSIZINGTEMPLATE,SMALLFRAMELEFTSIZINGTEMPLATE,FRAMERIGHTSIZINGTEMPLATE,"
        L"SMALLFRAMERIGHTSIZINGTEMPLATE,FRAMEBOTTOMSIZINGTEMPLATE,SMALLFRAMEBOTTOMSIZINGTEMPLATE",
        L"BUTTON:PUSHBUTTON,RADIOBUTTON,CHECKBOX,GROUPBOX,USERBUTTON",
        L"REBAR:GRIPPER,GRIPPERVERT,BAND,CHEVRON,CHEVRONVERT",
        L"TOOLBAR:BUTTON,DROPDOWNBUTTON,SPLITBUTTON,SPLITBUTTONDROPDOWN,SEPARATOR,SEPARATORVERT",
        L"STATUS:PANE,GRIPPERPANE,GRIPPER",
        L"MENU:MENUITEM,MENUDROPDOWN,MENUBARITEM,MENUBARDROPDOWN,CHEVRON,SEPARATOR,BARBACKGROUND,BARITEM,"
        L"POPUPBACKGROUND,POPUPBORDERS,POPUPCHECK,POPUPCHECKBACKGROUND,POPUPGUTTER,POPUPITEM,POPUPSEPARATOR,"
        L"POPUPSUBMENU,SYSTEMCLOSE,SYSTEMMAXIMIZE,SYSTEMMINIMIZE,SYSTEMRESTORE",
        L"LISTVIEW:LISTITEM,LISTGROUP,LISTDETAIL,LISTSORTEDDETAIL,EMPTYTEXT",
        L"HEADER:HEADERITEM,HEADERITEMLEFT,HEADERITEMRIGHT,HEADERSORTARROW",
        L"PROGRESS:BAR,BARVERT,CHUNK,CHUNKVERT,FILL,FILLVERT,PULSEOVERLAY,MOVEOVERLAY,PULSEOVERLAYVERT,"
        L"MOVEOVERLAYVERT,TRANSPARENTBAR,TRANSPARENTBARVERT",
        L"TAB:TABITEM,TABITEMLEFTEDGE,TABITEMRIGHTEDGE,TABITEMBOTHEDGE,TOPTABITEM,TOPTABITEMLEFTEDGE,"
        L"TOPTABITEMRIGHTEDGE,TOPTABITEMBOTHEDGE,PANE,BODY",
        L"TRACKBAR:TRACK,TRACKVERT,THUMB,THUMBBOTTOM,THUMBTOP,THUMBVERT,THUMBLEFT,THUMBRIGHT,TICS,TICSVERT",
        L"TOOLTIP:STANDARD,STANDARDTITLE,BALLOON,BALLOONTITLE,CLOSE",
        L"TREEVIEW:TREEITEM,GLYPH,BRANCH,HOTGLYPH",
        L"SPIN:UP,DOWN,UPHORZ,DOWNHORZ",
        L"PAGE:UP,DOWN,UPHORZ,DOWNHORZ",
        L"SCROLLBAR:ARROWBTN,THUMBBTNHORZ,THUMBBTNVERT,LOWERTRACKHORZ,UPPERTRACKHORZ,LOWERTRACKVERT,UPPERTRACKVERT,"
        L"GRIPPERHORZ,GRIPPERVERT,SIZEBOX",
        L"EDIT:EDITTEXT,CARET",
        L"COMBOBOX:DROPDOWNBUTTON",
        L"CLOCK:TIME",
        L"TRAYNOTIFY:BACKGROUND,ANIMBACKGROUND",
        L"TASKBAR:BACKGROUNDBOTTOM,BACKGROUNDRIGHT,BACKGROUNDTOP,BACKGROUNDLEFT,SIZINGBARBOTTOM,SIZINGBARRIGHT,"
        L"SIZINGBARTOP,SIZINGBARLEFT",
        L"TASKBAND:GROUPCOUNT,FLASHBUTTON,FLASHBUTTONGROUPMENU",
        L"STARTPANEL:USERPANE,MOREPROGRAMS,MOREPROGRAMSARROW,PROGLIST,PROGLISTSEPARATOR,PLACESLIST,"
        L"PLACESLISTSEPARATOR,LOGOFF,LOGOFFBUTTONS,USERPICTURE,PREVIEW",
        L"EXPLORERBAR:HEADERBACKGROUND,HEADERCLOSE,HEADERPIN,IEBARMENU,NORMALGROUPBACKGROUND,NORMALGROUPCOLLAPSE,"
        L"NORMALGROUPEXPAND,NORMALGROUPHEAD,SPECIALGROUPBACKGROUND,SPECIALGROUPCOLLAPSE,SPECIALGROUPEXPAND,"
        L"SPECIALGROUPHEAD",
        L"MENUBAND:NEWAPPBUTTON,SEPERATOR",
    };
    std::map<std::wstring, std::vector<std::wstring>> t;
    for (const wchar_t* row : rows) {
      const std::wstring r = row;
      const size_t colon = r.find(L':');
      // For "SPIN:UP,DOWN" the colon is at 4, so the key is "SPIN" and the parts start at 5.
      // "GLOBALS:" has 8 characters with the colon at 7, so nothing follows and the class gets an
      // empty list.
      t[r.substr(0, colon)] = r.size() > colon + 1 ? Split(r.substr(colon + 1), L',') : std::vector<std::wstring>{};
    }
    return t;
  }();
  return table;
}

// States by the part (or class) name they are looked up under.
const std::map<std::wstring, std::set<std::wstring>>& States() {
  // The key is the part without its class, so classes that share a part name share its states:
  // CHEVRON serves both REBAR and MENU, and UP both SPIN and PAGE. A class name such as TOOLBAR is
  // a key for sections that name no part. Changing a row therefore affects each class with that
  // part.
  static const std::map<std::wstring, std::set<std::wstring>> table = [] {
    // The lists four and spin differ in one word, PUSHED against PRESSED, so they cannot replace
    // each other.
    const std::wstring four = L"NORMAL,HOT,PUSHED,DISABLED", tab = L"NORMAL,HOT,SELECTED,DISABLED,FOCUSED",
                       thumb = L"NORMAL,HOT,PRESSED,FOCUSED,DISABLED", spin = L"NORMAL,HOT,PRESSED,DISABLED",
                       three = L"NORMAL,HOT,PRESSED";
    const std::vector<std::pair<std::wstring, std::wstring>> rows = {
        {L"FRAME", L"ACTIVE,INACTIVE"}, {L"CAPTION", L"ACTIVE,INACTIVE,DISABLED"},
        {L"MAXCAPTION", L"ACTIVE,INACTIVE,DISABLED"}, {L"MINCAPTION", L"ACTIVE,INACTIVE,DISABLED"},
        {L"HORZSCROLL", four}, {L"HORZTHUMB", four}, {L"VERTSCROLL", four}, {L"VERTTHUMB", four},
        {L"SYSBUTTON", four}, {L"MINBUTTON", four}, {L"MAXBUTTON", four}, {L"RESTOREBUTTON", four},
        {L"HELPBUTTON", four}, {L"CLOSEBUTTON", four},
        {L"PUSHBUTTON", L"NORMAL,HOT,PRESSED,DISABLED,DEFAULTED"},
        {L"RADIOBUTTON", L"UNCHECKEDNORMAL,UNCHECKEDHOT,UNCHECKEDPRESSED,UNCHECKEDDISABLED,CHECKEDNORMAL,CHECKEDHOT,"
                         L"CHECKEDPRESSED,CHECKEDDISABLED"},
        {L"CHECKBOX", L"UNCHECKEDNORMAL,UNCHECKEDHOT,UNCHECKEDPRESSED,UNCHECKEDDISABLED,CHECKEDNORMAL,CHECKEDHOT,"
                      L"CHECKEDPRESSED,CHECKEDDISABLED,MIXEDNORMAL,MIXEDHOT,MIXEDPRESSED,MIXEDDISABLED"},
        {L"GROUPBOX", L"NORMAL,DISABLED"}, {L"CHEVRON", three},
        {L"TOOLBAR", L"NORMAL,HOT,PRESSED,DISABLED,CHECKED,HOTCHECKED"}, {L"MENU", L"NORMAL,SELECTED,DEMOTED"},
        {L"BARBACKGROUND", L"ACTIVE,INACTIVE"},
        {L"POPUPCHECK", L"CHECKMARKNORMAL,CHECKMARKDISABLED,BULLETNORMAL,BULLETDISABLED"},
        {L"POPUPCHECKBACKGROUND", L"DISABLED,NORMAL,BITMAP"}, {L"POPUPITEM", L"NORMAL,HOT,DISABLED,DISABLEDHOT"},
        {L"POPUPSUBMENU", L"NORMAL,DISABLED"}, {L"LISTITEM", L"NORMAL,HOT,SELECTED,DISABLED,SELECTEDNOTFOCUS"},
        {L"HEADERITEM", three}, {L"HEADERITEMLEFT", three}, {L"HEADERITEMRIGHT", three},
        {L"HEADERSORTARROW", L"SORTEDUP,SORTEDDOWN"}, {L"TABITEM", tab}, {L"TABITEMLEFTEDGE", tab},
        {L"TABITEMRIGHTEDGE", tab}, {L"TABITEMBOTHEDGES", tab}, {L"TOPTABITEM", tab}, {L"TOPTABITEMLEFTEDGE", tab},
        {L"TOPTABITEMRIGHTEDGE", tab}, {L"TOPTABITEMBOTHEDGES", tab}, {L"TRACKBAR", L"NORMAL"}, {L"TRACK", L"NORMAL"},
        {L"TRACKVERT", L"NORMAL"}, {L"THUMB", thumb}, {L"THUMBBOTTOM", thumb}, {L"THUMBTOP", thumb},
        {L"THUMBVERT", thumb}, {L"THUMBLEFT", thumb}, {L"THUMBRIGHT", thumb}, {L"TICS", L"NORMAL"},
        {L"TICSVERT", L"NORMAL"}, {L"CLOSE", three}, {L"STANDARD", L"NORMAL,LINK"}, {L"BALLOON", L"NORMAL,LINK"},
        {L"TREEITEM", L"NORMAL,HOT,SELECTED,DISABLED,SELECTEDNOTFOCUS,HOTSELECTED"}, {L"GLYPH", L"CLOSED,OPENED"},
        {L"HGLYPH", L"CLOSED,OPENED"}, {L"UP", spin}, {L"DOWN", spin}, {L"UPHORZ", spin}, {L"DOWNHORZ", spin},
        {L"ARROWBTN", L"UPNORMAL,UPHOT,UPPRESSED,UPDISABLED,DOWNNORMAL,DOWNHOT,DOWNPRESSED,DOWNDISABLED,LEFTNORMAL,"
                      L"LEFTHOT,LEFTPRESSED,LEFTDISABLED,RIGHTNORMAL,RIGHTHOT,RIGHTPRESSED,RIGHTDISABLED"},
        {L"SCROLLBAR", L"NORMAL,HOT,PRESSED,DISABLED,ACTIVE"}, {L"SIZEBOX", L"RIGHTALIGN,LEFTALIGN"},
        {L"EDITTEXT", L"NORMAL,HOT,SELECTED,DISABLED,FOCUSED,READONLY,ASSIST"},
        {L"COMBOBOX", L"NORMAL,HOT,PRESSED,DISABLED"}, {L"CLOCK", L"NORMAL"}, {L"MOREPROGRAMSARROW", three},
        {L"LOGOFFBUTTONS", three}, {L"HEADERCLOSE", three},
        {L"HEADERPIN", L"NORMAL,HOT,PRESSED,SELECTEDNORMAL,SELECTEDHOT,SELECTEDPRESSED"}, {L"IEBARMENU", three},
        {L"NORMALGROUPCOLLAPSE", three}, {L"NORMALGROUPEXPAND", three}, {L"SPECIALGROUPCOLLAPSE", three},
        {L"SPECIALGROUPEXPAND", three}, {L"MENUBAND", L"NORMAL,HOT,PRESSED,DISABLED,CHECKED,HOTCHECKED"},
    };
    std::map<std::wstring, std::set<std::wstring>> t;
    for (const auto& [part, states] : rows) {
      const auto list = Split(states, L',');
      // The set gives quick lookup but loses the order of the states. SectionProblem needs only
      // membership and StateCount only the size.
      t[part] = std::set<std::wstring>(list.begin(), list.end());
    }
    return t;
  }();
  return table;
}

}  // namespace

// Searches from the end, so the last of several assignments to a key counts. The key has to be in
// upper case, as ParseIni stores it. The pointer leads into the section and is valid only while
// its values stay unchanged.
const std::wstring* IniSection::Find(const std::wstring& key) const {
  for (auto it = values.rbegin(); it != values.rend(); ++it)
    if (it->first == key) return &it->second;
  return nullptr;
}

std::vector<std::wstring> ResourceNames(HMODULE module, LPCWSTR type) {
  std::vector<std::wstring> names;
  EnumResourceNamesW(
      module, type,
      [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) -> BOOL {
        // For a resource identified by number the name is not a pointer to text, and reading it as
        // a string would crash, so such entries are passed over. The callback cannot capture
        // anything, so the list travels through param.
        if (!IS_INTRESOURCE(name)) reinterpret_cast<std::vector<std::wstring>*>(param)->push_back(name);
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&names));
  // Sorted so that callers see the same order however the module stores its resources.
  std::sort(names.begin(), names.end());
  return names;
}

// Returns a copy of the data. An empty string can mean a missing resource as well as one without
// contents.
std::string ResourceBytes(HMODULE module, LPCWSTR type, const std::wstring& name) {
  HRSRC res = FindResourceW(module, name.c_str(), type);
  if (!res) return {};
  const auto* p = static_cast<const char*>(LockResource(LoadResource(module, res)));
  return p ? std::string(p, SizeofResource(module, res)) : std::string();
}

std::string EncodingProblem(const std::string& bytes) {
  // The casts matter where char is signed: the byte 0xFF would otherwise compare as -1 and never
  // match.
  if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xFF || static_cast<unsigned char>(bytes[1]) != 0xFE)
    return "no UTF-16LE byte-order mark";
  if (bytes.size() % 2) return "odd size";
  // Each character takes two bytes on Windows, so the mark is skipped and the rest halved. The
  // size was tested first because an odd byte at the end would be lost here without notice.
  const std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\0') return "NUL character";
    // Line ends have to be whole pairs: "A\r\nB\r\n" passes, while "A\nB\r\n" is reported at its
    // line feed. The test against the size comes first so that a final carriage return does not
    // read past the end.
    if (text[i] == L'\r' && (i + 1 >= text.size() || text[i + 1] != L'\n')) return "CR without LF";
    if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) return "LF without CR";
  }
  // A file that holds nothing but the mark ends up here as well, since its text is shorter than
  // one line end.
  if (text.size() < 2 || text.substr(text.size() - 2) != L"\r\n") return "the last line has no line end";
  return {};
}

// Skips the first two bytes without looking at them. Empty lines are kept: "A\r\n\r\nB\r\n" gives
// "A", "" and "B".
std::vector<std::wstring> Lines(const std::string& bytes) {
  std::vector<std::wstring> lines;
  if (bytes.size() < 2) return lines;
  const std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find(L"\r\n", at);
    if (end == std::wstring::npos) break;  // the skin reader drops a last line without line end
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Values are put in upper case along with the keys, so "  Width = 12 ; wide" is stored as WIDTH
// with 12, and a file name loses its original case. Sections keep their order, and a header that
// appears twice gives two sections.
std::vector<IniSection> ParseIni(const std::string& bytes) {
  std::vector<IniSection> sections;
  for (std::wstring line : Lines(bytes)) {
    // As the skin reader does: leading blanks skipped, a ';' ends the line, a
    // header is everything between its first and its last character (so a
    // blank after the ']' spoils it).
    const size_t start = line.find_first_not_of(L" \t");
    line = start == std::wstring::npos ? std::wstring() : line.substr(start);
    const size_t semicolon = line.find(L';');
    if (semicolon != std::wstring::npos) line.erase(semicolon);
    line = Upper(line);
    if (Trim(line).empty()) continue;
    if (line[0] == L'[') {
      // For "[BUTTON] " with a blank at the end, dropping the first and last of 9 characters
      // leaves "BUTTON]", which SectionProblem then reports as an unknown class. A comment after a
      // header has the same effect when a blank stands before the semicolon.
      sections.push_back({line.size() >= 2 ? line.substr(1, line.size() - 2) : std::wstring(), {}});
      continue;
    }
    const size_t eq = line.find(L'=');
    // Lines before the first header, lines without an equals sign and lines that begin with one
    // are dropped without a report.
    if (sections.empty() || eq == std::wstring::npos || eq == 0) continue;
    sections.back().values.push_back({Trim(line.substr(0, eq)), Trim(line.substr(eq + 1))});
  }
  return sections;
}

// Takes a name of the form CLASS.PART(STATE), where part and state may be left out. The name has
// to be in upper case already, while blanks are removed here wherever they stand.
std::string SectionProblem(const std::wstring& raw) {
  std::wstring text;
  for (wchar_t c : raw)
    if (c != L' ' && c != L'\t') text += c;
  if (text.find(L':') != std::wstring::npos) return "application-specific section";
  std::wstring state;
  const size_t paren = text.find(L'(');
  if (paren != std::wstring::npos) {
    if (text.back() != L')') return "state without ')'";
    // In "BUTTON.PUSHBUTTON(HOT)" the bracket is at 17 of 22 characters, so 22 - 17 - 2 = 3
    // characters from 18 give "HOT". The state is cut off afterwards, which leaves only class and
    // part for the split at the dot.
    state = text.substr(paren + 1, text.size() - paren - 2);
    text.erase(paren);
  }
  const size_t dot = text.find(L'.');
  // Without a dot the whole text is the class and the part stays empty.
  const std::wstring cls = text.substr(0, dot), part = dot == std::wstring::npos ? L"" : text.substr(dot + 1);
  auto c = Classes().find(cls);
  if (c == Classes().end()) return "unknown class";
  if (!part.empty() && std::find(c->second.begin(), c->second.end(), part) == c->second.end()) return "unknown part";
  if (!state.empty()) {
    // A named part is looked up alone, with no second try under its class. A part that has no row
    // in States therefore accepts no state.
    auto s = States().find(part.empty() ? cls : part);
    if (s == States().end() || !s->second.count(state)) return "unknown state";
  }
  return {};
}

// Matches whole names in upper case. Numbered names are listed one by one, so GRADIENTRATIO5 is
// known and GRADIENTRATIO6 is not.
bool KnownProperty(const std::wstring& key) {
  static const std::set<std::wstring> names = [] {
    const std::wstring all =
        L"STRING,FILENAME,COLORSCHEMES,SIZES,DISPLAYNAME,TOOLTIP,COMPANY,AUTHOR,COPYRIGHT,URL,VERSION,DESCRIPTION,"
        L"CSSNAME,XMLNAME,IMAGEFILE,IMAGEFILE1,IMAGEFILE2,IMAGEFILE3,IMAGEFILE4,IMAGEFILE5,STOCKIMAGEFILE,"
        L"GLYPHIMAGEFILE,TEXT,INT,SIZE,CHARSET,SIZINGBORDERWIDTH,SCROLLBARWIDTH,SCROLLBARHEIGHT,CAPTIONBARWIDTH,"
        L"CAPTIONBARHEIGHT,SMCAPTIONBARWIDTH,SMCAPTIONBARHEIGHT,MENUBARWIDTH,MENUBARHEIGHT,MINCOLORDEPTH,FROMHUE1,"
        L"FROMHUE2,FROMHUE3,FROMHUE4,FROMHUE5,TOHUE1,TOHUE2,TOHUE3,TOHUE4,TOHUE5,IMAGECOUNT,ALPHALEVEL,BORDERSIZE,"
        L"ROUNDCORNERWIDTH,ROUNDCORNERHEIGHT,GRADIENTRATIO1,GRADIENTRATIO2,GRADIENTRATIO3,GRADIENTRATIO4,"
        L"GRADIENTRATIO5,PROGRESSCHUNKSIZE,PROGRESSSPACESIZE,SATURATION,TEXTBORDERSIZE,ALPHATHRESHOLD,WIDTH,HEIGHT,"
        L"GLYPHINDEX,TRUESIZESTRETCHMARK,MINDPI1,MINDPI2,MINDPI3,MINDPI4,MINDPI5,BOOL,FLATMENUS,TRANSPARENT,"
        L"AUTOSIZE,BORDERONLY,COMPOSITED,BGFILL,GLYPHTRANSPARENT,GLYPHONLY,ALWAYSSHOWSIZINGBAR,MIRRORIMAGE,"
        L"UNIFORMSIZING,INTEGRALSIZING,SOURCEGROW,SOURCESHRINK,USERPICTURE,COLOR,SCROLLBAR,BACKGROUND,"
        L"ACTIVECAPTION,INACTIVECAPTION,MENU,WINDOW,WINDOWFRAME,MENUTEXT,WINDOWTEXT,CAPTIONTEXT,ACTIVEBORDER,"
        L"INACTIVEBORDER,APPWORKSPACE,HIGHLIGHT,HIGHLIGHTTEXT,BTNFACE,BTNSHADOW,GRAYTEXT,BTNTEXT,"
        L"INACTIVECAPTIONTEXT,BTNHIGHLIGHT,DKSHADOW3D,LIGHT3D,INFOTEXT,INFOBK,BUTTONALTERNATEFACE,HOTTRACKING,"
        L"GRADIENTACTIVECAPTION,GRADIENTINACTIVECAPTION,MENUHILIGHT,MENUBAR,FROMCOLOR1,FROMCOLOR2,FROMCOLOR3,"
        L"FROMCOLOR4,FROMCOLOR5,TOCOLOR1,TOCOLOR2,TOCOLOR3,TOCOLOR4,TOCOLOR5,BORDERCOLOR,FILLCOLOR,TEXTCOLOR,"
        L"EDGELIGHTCOLOR,EDGEHIGHLIGHTCOLOR,EDGESHADOWCOLOR,EDGEDKSHADOWCOLOR,EDGEFILLCOLOR,TRANSPARENTCOLOR,"
        L"GRADIENTCOLOR1,GRADIENTCOLOR2,GRADIENTCOLOR3,GRADIENTCOLOR4,GRADIENTCOLOR5,SHADOWCOLOR,GLOWCOLOR,"
        L"TEXTBORDERCOLOR,TEXTSHADOWCOLOR,GLYPHTEXTCOLOR,GLYPHTRANSPARENTCOLOR,FILLCOLORHINT,BORDERCOLORHINT,"
        L"ACCENTCOLORHINT,BLENDCOLOR,MARGINS,RECT,SIZINGMARGINS,CONTENTMARGINS,CAPTIONMARGINS,DEFAULTPANESIZE,FONT,"
        L"CAPTIONFONT,SMALLCAPTIONFONT,MENUFONT,STATUSFONT,MSGBOXFONT,ICONTITLEFONT,GLYPHFONT,BGTYPE,BORDERTYPE,"
        L"FILLTYPE,SIZINGTYPE,HALIGN,CONTENTALIGNMENT,VALIGN,OFFSETTYPE,ICONEFFECT,TEXTSHADOWTYPE,IMAGELAYOUT,"
        L"GLYPHTYPE,IMAGESELECTTYPE,GLYPHFONTSIZINGTYPE,TRUESIZESCALINGTYPE,POSITION,OFFSET,TEXTSHADOWOFFSET,"
        L"MINSIZE,MINSIZE1,MINSIZE2,MINSIZE3,MINSIZE4,MINSIZE5,NORMALSIZE";
    const auto list = Split(all, L',');
    return std::set<std::wstring>(list.begin(), list.end());
  }();
  return names.count(key) != 0;
}

// Gives the number of states of the section's part: "BUTTON.CHECKBOX(MIXEDHOT)" gives 12 and
// "SPIN.UP" gives 4. The result is 0 without a part and also for a part that has no row. Unlike
// SectionProblem it does not remove blanks, so the name has to come without them.
size_t StateCount(const std::wstring& section) {
  const size_t dot = section.find(L'.');
  if (dot == std::wstring::npos) return 0;
  // Without a bracket the computed length is far too large, and substr then simply stops at the
  // end of the text.
  auto it = States().find(section.substr(dot + 1, section.find(L'(') - dot - 1));
  return it == States().end() ? 0 : it->second.size();
}

// False means a listed key with a value outside its set, such as BGTYPE with TILE. Keys that are
// not listed return true, so this does not replace KnownProperty. The value has to be trimmed and
// in upper case, as ParseIni leaves it.
bool KnownEnumValue(const std::wstring& key, const std::wstring& value) {
  static const std::map<std::wstring, std::set<std::wstring>> values = {
      {L"BGTYPE", {L"IMAGEFILE", L"BORDERFILL", L"NONE"}},
      {L"IMAGELAYOUT", {L"VERTICAL", L"HORIZONTAL"}},
      {L"BORDERTYPE", {L"RECT", L"ROUNDRECT", L"ELLIPSE"}},
      {L"FILLTYPE", {L"SOLID", L"VERTGRADIENT", L"HORZGRADIENT", L"RADIALGRADIENT", L"TILEIMAGE"}},
      {L"SIZINGTYPE", {L"TRUESIZE", L"STRETCH", L"TILE"}},
      {L"HALIGN", {L"LEFT", L"CENTER", L"RIGHT"}},
      {L"CONTENTALIGNMENT", {L"LEFT", L"CENTER", L"RIGHT"}},
      {L"VALIGN", {L"TOP", L"CENTER", L"BOTTOM"}},
      {L"ICONEFFECT", {L"NONE", L"GLOW", L"SHADOW", L"PULSE", L"ALPHA"}},
      {L"TEXTSHADOWTYPE", {L"NONE", L"SINGLE", L"CONTINUOUS"}},
      {L"GLYPHTYPE", {L"NONE", L"IMAGEGLYPH", L"FONTGLYPH"}},
      {L"IMAGESELECTTYPE", {L"NONE", L"SIZE", L"DPI"}},
      {L"TRUESIZESCALINGTYPE", {L"NONE", L"SIZE", L"DPI"}},
      {L"GLYPHFONTSIZINGTYPE", {L"NONE", L"SIZE", L"DPI"}},
  };
  auto it = values.find(key);
  return it == values.end() || it->second.count(value) != 0;
}

// Turns a path from the INI text into the form of a resource name: "Blue\Button.png" becomes
// "BLUE_BUTTON_PNG". Forward slashes are left as they are.
std::wstring ImageResourceName(const std::wstring& iniPath) {
  std::wstring name = Upper(iniPath);
  for (wchar_t& c : name)
    if (c == L'.' || c == L'\\') c = L'_';
  return name;
}

Png DecodePng(const std::string& bytes) {
  Png png;
  // A PNG opens with an 8-byte signature and a 25-byte IHDR chunk, which makes the 33 bytes
  // required here and keeps the fixed offsets below within the data.
  if (bytes.size() < 33 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0) return png;
  // Bytes 24 and 25 hold the bit depth and the colour type, and 8 with 6 means RGBA with 8 bits a
  // channel. This is read from the file because libpng converts its output to RGBA whatever was
  // stored. It is set before decoding, so it can be true for an image that then fails to decode.
  png.rgba8 = bytes[24] == 8 && bytes[25] == 6;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return png;
  // The format has to be set before PNG_IMAGE_SIZE, which depends on it. With 4 bytes a pixel, an
  // image of 10 by 5 needs 200 bytes.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return png;
  }
  // The size and pixels are filled in only after a complete decode, so empty pixels tell a caller
  // that it failed.
  png.width = static_cast<int>(image.width);
  png.height = static_cast<int>(image.height);
  png.pixels = std::move(pixels);
  return png;
}

}  // namespace skincheck
