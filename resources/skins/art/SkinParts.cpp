/*
 * Turns a skin's palette into a list of drawable parts, and maps section names to part numbers.
 * SkinParts reads its colours and shape numbers first, then appends entries that pair a section
 * with a size, ordered state names, stretch margins and a painter closure. A painter's frame index
 * is the position in that part's state list, so the list and the painter must change together.
 * Nothing is drawn while the list is built; drawing happens when a caller runs the closures.
 * PartNumber and ClassName work on section names alone and need no skin.
 */
#include "SkinParts.h"

#include "ArtText.h"

#include "SkinPainters.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

namespace skinart {

namespace {

// ---------------------------------------------------------------------------
// Vocabulary: classes and their parts, numbered from 1 in this order.
const std::map<std::string, std::vector<std::string>>& ClassParts() {
  // Position is data here: inserting or moving a name renumbers those after it in its class. Names
  // are upper case because PartNumber raises its argument before searching. Numbers are local to a
  // class, so CHEVRON is 4 under REBAR but 5 under MENU.
  static const std::map<std::string, std::vector<std::string>> table = {
      {"WINDOW", {"CAPTION", "SMALLCAPTION", "MINCAPTION", "SMALLMINCAPTION", "MAXCAPTION", "SMALLMAXCAPTION",
                  "FRAMELEFT", "FRAMERIGHT", "FRAMEBOTTOM", "SMALLFRAMELEFT", "SMALLFRAMERIGHT", "SMALLFRAMEBOTTOM",
                  "SYSBUTTON", "MDISYSBUTTON", "MINBUTTON", "MDIMINBUTTON", "MAXBUTTON", "CLOSEBUTTON",
                  "SMALLCLOSEBUTTON", "MDICLOSEBUTTON", "RESTOREBUTTON", "MDIRESTOREBUTTON", "HELPBUTTON",
                  "MDIHELPBUTTON"}},
      {"BUTTON", {"PUSHBUTTON", "RADIOBUTTON", "CHECKBOX", "GROUPBOX", "USERBUTTON"}},
      {"REBAR", {"GRIPPER", "GRIPPERVERT", "BAND", "CHEVRON", "CHEVRONVERT"}},
      {"TOOLBAR", {"BUTTON", "DROPDOWNBUTTON", "SPLITBUTTON", "SPLITBUTTONDROPDOWN", "SEPARATOR", "SEPARATORVERT"}},
      {"STATUS", {"PANE", "GRIPPERPANE", "GRIPPER"}},
      {"MENU", {"MENUITEM", "MENUDROPDOWN", "MENUBARITEM", "MENUBARDROPDOWN", "CHEVRON", "SEPARATOR",
                "BARBACKGROUND", "BARITEM", "POPUPBACKGROUND", "POPUPBORDERS", "POPUPCHECK", "POPUPCHECKBACKGROUND",
                "POPUPGUTTER", "POPUPITEM", "POPUPSEPARATOR", "POPUPSUBMENU", "SYSTEMCLOSE", "SYSTEMMAXIMIZE",
                "SYSTEMMINIMIZE", "SYSTEMRESTORE"}},
      {"LISTVIEW", {"LISTITEM", "LISTGROUP", "LISTDETAIL", "LISTSORTEDDETAIL", "EMPTYTEXT"}},
      {"HEADER", {"HEADERITEM", "HEADERITEMLEFT", "HEADERITEMRIGHT", "HEADERSORTARROW"}},
      {"PROGRESS", {"BAR", "BARVERT", "CHUNK", "CHUNKVERT", "FILL", "FILLVERT"}},
      {"TAB", {"TABITEM", "TABITEMLEFTEDGE", "TABITEMRIGHTEDGE", "TABITEMBOTHEDGE", "TOPTABITEM",
               "TOPTABITEMLEFTEDGE", "TOPTABITEMRIGHTEDGE", "TOPTABITEMBOTHEDGE", "PANE", "BODY"}},
      {"TRACKBAR", {"TRACK", "TRACKVERT", "THUMB", "THUMBBOTTOM", "THUMBTOP", "THUMBVERT", "THUMBLEFT",
                    "THUMBRIGHT", "TICS", "TICSVERT"}},
      {"TOOLTIP", {"STANDARD", "STANDARDTITLE", "BALLOON", "BALLOONTITLE", "CLOSE"}},
      {"TREEVIEW", {"TREEITEM", "GLYPH", "BRANCH", "HOTGLYPH"}},
      {"SPIN", {"UP", "DOWN", "UPHORZ", "DOWNHORZ"}},
      {"PAGE", {"UP", "DOWN", "UPHORZ", "DOWNHORZ"}},
      {"SCROLLBAR", {"ARROWBTN", "THUMBBTNHORZ", "THUMBBTNVERT", "LOWERTRACKHORZ", "UPPERTRACKHORZ",
                     "LOWERTRACKVERT", "UPPERTRACKVERT", "GRIPPERHORZ", "GRIPPERVERT", "SIZEBOX"}},
      {"EDIT", {"EDITTEXT", "CARET"}},
      {"COMBOBOX", {"DROPDOWNBUTTON"}},
  };
  return table;
}

}  // namespace

// Splits at the first dot and searches without regard to case: "Scrollbar.SizeBox" becomes
// SCROLLBAR and SIZEBOX, the tenth name of its list, and gives 10. An unknown class or part
// throws, so a misspelt section can't pass as a valid number.
int PartNumber(const std::string& section) {
  const std::string up = Upper(section);
  const size_t dot = up.find('.');
  const std::string cls = up.substr(0, dot);
  // A name without a dot means the class itself, such as "Header" or "Rebar", and gets 0, which no
  // part can have. This returns before the lookup, so an unknown class on its own doesn't throw.
  if (dot == std::string::npos) return 0;
  auto it = ClassParts().find(cls);
  if (it == ClassParts().end()) throw std::runtime_error("unknown class in " + section);
  const auto& parts = it->second;
  auto p = std::find(parts.begin(), parts.end(), up.substr(dot + 1));
  if (p == parts.end()) throw std::runtime_error("unknown part in " + section);
  return static_cast<int>(p - parts.begin()) + 1;
}

// Without a dot, find gives npos and substr keeps the whole text, so "Rebar" gives REBAR. The
// result isn't checked against the vocabulary.
std::string ClassName(const std::string& section) { return Upper(section.substr(0, section.find('.'))); }

// The painters outlive this call inside the returned list, so they capture colours and numbers by
// value. Capturing by reference would leave them reading locals that are gone by the time a frame
// is drawn.
std::vector<SkinPart> SkinParts(const SkinDescription& k) {
  // Palette.
  const Colour none{};
  // Col and Number go through Text, which throws for an absent key. A description must therefore
  // hold each key read from here down to captionGradient, or no part list is made at all.
  const Colour caption = k.Col("caption"), captionInactive = k.Col("captionInactive");
  const Colour captionText = k.Col("captionText"), captionTextInactive = k.Col("captionTextInactive");
  const Colour frameLine = k.Col("frameLine"), frameLineInactive = k.Col("frameLineInactive");
  const Colour captionHover = k.Col("captionHover"), captionPressed = k.Col("captionPressed");
  const Colour captionHoverInactive = k.Col("captionHoverInactive");
  const Colour captionPressedInactive = k.Col("captionPressedInactive");
  const Colour closeHot = k.Col("closeHot"), closePressed = k.Col("closePressed");
  const Colour face = k.Col("face"), window = k.Col("window"), text = k.Col("text"), grayText = k.Col("grayText");
  const Colour accent = k.Col("accent"), accentHot = k.Col("accentHot"), accentDark = k.Col("accentDark");
  const Colour onAccent = k.Col("onAccent");
  const Colour hoverFill = k.Col("hoverFill"), hoverBorder = k.Col("hoverBorder"), pressedFill = k.Col("pressedFill");
  const Colour border = k.Col("border"), borderStrong = k.Col("borderStrong");
  const Colour borderDisabled = k.Col("borderDisabled"), fillDisabled = k.Col("fillDisabled");
  const Colour controlFill = k.Col("controlFill");
  const Colour glyph = k.Col("glyph"), glyphMuted = k.Col("glyphMuted"), glyphDisabled = k.Col("glyphDisabled");
  const Colour track = k.Col("track"), trackHot = k.Col("trackHot");
  const Colour thumb = k.Col("thumb"), thumbHot = k.Col("thumbHot"), thumbPressed = k.Col("thumbPressed");
  const Colour itemSelected = k.Col("itemSelected"), itemSelectedBorder = k.Col("itemSelectedBorder");
  const Colour itemInactive = k.Col("itemInactive");
  const Colour menu = k.Col("menu"), menuBar = k.Col("menuBar"), menuBorder = k.Col("menuBorder");
  const Colour gutter = k.Col("gutter"), separator = k.Col("separator"), info = k.Col("info");
  const Colour slider = k.Col("slider");
  const float radius = k.Number("radius"), buttonRadius = k.Number("buttonRadius");
  const float gradient = k.Number("gradient"), captionGradient = k.Number("captionGradient");

  std::vector<SkinPart> parts;
  // The returned reference points into the vector and is good only until the next add, since
  // push_back may move the elements. Finish setting sameImageAs, glyph and similar fields before
  // adding another part.
  auto add = [&](SkinPart p) -> SkinPart& {
    parts.push_back(std::move(p));
    return parts.back();
  };
  // Painters used with this list test bare numbers: 1 is hot, 2 pressed and 3 disabled. Reordering
  // the names would put the wrong picture under a state.
  const std::vector<std::string> fourStates = {"Normal", "Hot", "Pressed", "Disabled"};

  // --- Window frame -------------------------------------------------------
  // Caption: the accent band with a one-pixel outline on top and at the
  // sides; the sides and bottom of the frame continue the outline and fill
  // with the dialog face, so the window reads as one flat sheet.
  auto captionPaint = [=](Canvas& c, int f) {
    // Three states but two looks: Disabled is frame 2 and so is painted like Inactive.
    const bool active = f == 0;
    const Colour fill = active ? caption : captionInactive;
    const Colour line = active ? frameLine : frameLineInactive;
    // With a gradient the caption starts lightened at the top and reaches the plain colour at the
    // bottom edge. A zero captionGradient takes the flat fill.
    if (captionGradient > 0) {
      c.Fill(Rect(0, 0, c.Width(), c.Height()),
             VerticalGradient(fill.Mix(Colour{1, 1, 1, 1}, captionGradient), fill, 0, c.Height()));
    } else {
      c.FillPixels(0, 0, c.Width(), c.Height(), fill);
    }
    // The outline goes over the fill, and must come before the corners are cut, which remove parts
    // of it again. No line is drawn along the bottom, where the caption meets the rest of the
    // window.
    c.FillPixels(0, 0, c.Width(), 1, line);
    c.FillPixels(0, 0, 1, c.Height(), line);
    c.FillPixels(c.Width() - 1, 0, c.Width(), c.Height(), line);
    // The top corners are rounded by the skin's radius, in whole pixels:
    // what lies outside the arc is transparent, which the frame cuts out of
    // the window region, and the outline follows the arc. The arc stays
    // inside the caption's sizing margins (4 pixels), where the frame looks
    // for cut corners.
    const int r = std::clamp(static_cast<int>(radius + 0.5f), 0, 4);
    // Each pass handles one pixel row, from the top down, at both corners. A radius that rounds to
    // 0 runs no pass and leaves square corners.
    for (int y = 0; y < r; ++y) {
      // Here dy is the height from the row's centre to the arc's centre, and cut is the number of
      // pixels to remove. For r = 4, row 0 has dy 3.5 and a half width of 1.94, rounded to 2, so
      // cut is 2; row 1 has dy 2.5 and 3.12, rounded to 3, so cut is 1; rows 2 and 3 give 0. Since
      // dy stays below r, the square root never gets a negative value.
      const float dy = static_cast<float>(r) - static_cast<float>(y) - 0.5f;
      const int cut = r - static_cast<int>(std::floor(std::sqrt(static_cast<float>(r * r) - dy * dy) + 0.5f));
      // Such a row keeps the side lines drawn earlier. A radius of 1 ends here too: the root of
      // 0.75 rounds to 1, so nothing is cut.
      if (cut <= 0) continue;
      // In a 12-pixel row with cut 2, columns 0, 1, 10 and 11 are cleared. The outline pixels then
      // go to columns 2 and 9, just inside the gap, so the line stays closed around the corner.
      const Canvas clear(cut, 1);
      c.Paste(clear, 0, y);
      c.Paste(clear, c.Width() - cut, y);
      Canvas edge(1, 1);
      edge.FillPixels(0, 0, 1, 1, line);
      c.Paste(edge, cut, y);
      c.Paste(edge, c.Width() - 1 - cut, y);
    }
  };
  // The four margins run left, right, top, bottom, as the frame parts below show. A top margin of
  // 3 is enough for the corners, because even the largest radius cuts only rows 0 and 1.
  add({"Window.Caption", "Window_Caption", 12, 28, {"Active", "Inactive", "Disabled"}, {4, 4, 3, 0}, "Stretch", {},
       captionPaint});
  // These captions have an empty file name and point to the image of Window.Caption through
  // sameImageAs. They repeat its size, states and margins, so a change there has to be made here
  // as well. The other shared parts in this function follow the same pattern, and each comes after
  // the part it names.
  for (const char* s : {"Window.SmallCaption", "Window.MinCaption", "Window.SmallMinCaption", "Window.MaxCaption",
                        "Window.SmallMaxCaption"})
    add({s, "", 12, 28, {"Active", "Inactive", "Disabled"}, {4, 4, 3, 0}, "Stretch", {}, captionPaint}).sameImageAs =
        "Window.Caption";

  // Draws the left side, with the outline in column 0. The right side is this picture mirrored, so
  // a change here alters both.
  auto frameSide = [=](Canvas& c, int f) {
    c.FillPixels(0, 0, c.Width(), c.Height(), face);
    c.FillPixels(0, 0, 1, c.Height(), f == 0 ? frameLine : frameLineInactive);
  };
  add({"Window.FrameLeft", "Window_FrameLeft", 4, 8, {"Active", "Inactive"}, {1, 0, 0, 0}, "Stretch", {}, frameSide});
  // Mirroring takes the line from column 0 to column 3, and the fixed one-pixel margin moves from
  // left to right with it. The 4 and 8 are the source's size, which Transformed needs for its
  // scratch canvas.
  add({"Window.FrameRight", "Window_FrameRight", 4, 8, {"Active", "Inactive"}, {0, 1, 0, 0}, "Stretch", {},
       Transformed(frameSide, 4, 8, 'X')});
  // The outline runs along the bottom and both ends but not the top, where the face colour carries
  // on from the window above. The margins 1, 1, 0, 1 keep those three lines one pixel thick when
  // stretched.
  auto frameBottom = [=](Canvas& c, int f) {
    const Colour line = f == 0 ? frameLine : frameLineInactive;
    c.FillPixels(0, 0, c.Width(), c.Height(), face);
    c.FillPixels(0, c.Height() - 1, c.Width(), c.Height(), line);
    c.FillPixels(0, 0, 1, c.Height(), line);
    c.FillPixels(c.Width() - 1, 0, c.Width(), c.Height(), line);
  };
  add({"Window.FrameBottom", "Window_FrameBottom", 8, 4, {"Active", "Inactive"}, {1, 1, 0, 1}, "Stretch", {},
       frameBottom});
  add({"Window.SmallFrameLeft", "", 4, 8, {"Active", "Inactive"}, {1, 0, 0, 0}, "Stretch", {}, frameSide}).sameImageAs =
      "Window.FrameLeft";
  add({"Window.SmallFrameRight", "", 4, 8, {"Active", "Inactive"}, {0, 1, 0, 0}, "Stretch", {},
       Transformed(frameSide, 4, 8, 'X')})
      .sameImageAs = "Window.FrameRight";
  add({"Window.SmallFrameBottom", "", 8, 4, {"Active", "Inactive"}, {1, 1, 0, 1}, "Stretch", {}, frameBottom})
      .sameImageAs = "Window.FrameBottom";

  // Caption buttons: 21 x 19, the size the frame gives them under a 24-pixel
  // caption at 96 DPI; a soft plate when hot or pressed (red for close), the
  // glyph alone at rest. The glyph is a separate image drawn at its true size
  // over the stretched plate, so it stays sharp when the buttons change size
  // with the DPI. Frames 1-4 active, 5-8 inactive.
  const std::vector<std::string> captionStates = {"Normal", "Hot", "Pressed", "Disabled",
                                                  "InactiveNormal", "InactiveHot", "InactivePressed",
                                                  "InactiveDisabled"};
  // The outer call fixes isClose once for a button; the inner closure then runs for each frame.
  // Frame 6, for example, has f % 4 = 2 and isn't below 4, so it is the pressed plate of an
  // inactive window.
  auto captionPlate = [=](bool isClose) {
    return [=](Canvas& c, int f) {
      const bool active = f < 4;
      const int s = f % 4;
      Colour plate = none;
      // The close button uses the same hot and pressed colours whether the window is active or
      // not; the others have a separate pair for inactive windows. States 0 and 3 keep plate
      // transparent, so nothing is filled.
      if (s == 1) plate = isClose ? closeHot : (active ? captionHover : captionHoverInactive);
      if (s == 2) plate = isClose ? closePressed : (active ? captionPressed : captionPressedInactive);
      if (!plate.Transparent()) c.Fill(RoundRect(0, 0, c.Width(), c.Height(), buttonRadius), plate);
    };
  };
  // Uses the same split of the frame index as captionPlate, so the glyph and the plate under it
  // always show the same state.
  auto captionGlyph = [=](Glyph g, bool isClose) {
    return [=](Canvas& c, int f) {
      const bool active = f < 4;
      const int s = f % 4;
      Colour ink = active ? captionText : captionTextInactive;
      // The ink changes exactly in the two states where the close button has a coloured plate. At
      // rest the cross uses the caption text colour, like the other buttons.
      if (isClose && (s == 1 || s == 2)) ink = onAccent;
      if (s == 3) ink = ink.WithAlpha(0.4f);
      // The integer division keeps the glyph on whole pixels. In the 9 x 9 glyph canvas set below,
      // a glyph of 9 starts at 0, and the 8-pixel help glyph also starts at 0, since 1 / 2 is 0;
      // its spare row and column lie at the bottom and right.
      const int size = g == Glyph::Help ? 8 : 9;
      WindowGlyph(c, g, (c.Width() - size) / 2, (c.Height() - size) / 2, size, ink);
    };
  };
  struct CaptionButtonKind {
    const char* section;
    const char* file;
    Glyph glyph;
    bool isClose;
    const char* same;
  };
  // An entry has either a file name of its own or, in the last field, the section whose image it
  // shares. The small close button must follow the normal one it refers to.
  for (const CaptionButtonKind& b : {
           CaptionButtonKind{"Window.CloseButton", "Window_CloseButton", Glyph::Close, true, ""},
           CaptionButtonKind{"Window.SmallCloseButton", "", Glyph::Close, true, "Window.CloseButton"},
           CaptionButtonKind{"Window.MaxButton", "Window_MaxButton", Glyph::Maximize, false, ""},
           CaptionButtonKind{"Window.RestoreButton", "Window_RestoreButton", Glyph::Restore, false, ""},
           CaptionButtonKind{"Window.MinButton", "Window_MinButton", Glyph::Minimize, false, ""},
           CaptionButtonKind{"Window.HelpButton", "Window_HelpButton", Glyph::Help, false, ""},
           CaptionButtonKind{"Window.SysButton", "Window_SysButton", Glyph::System, false, ""},
       }) {
    SkinPart& p = add({b.section, b.file, 21, 19, captionStates, {4, 4, 4, 4}, "Stretch", {}, captionPlate(b.isClose)});
    p.sameImageAs = b.same;
    // The glyph has its own canvas size, separate from the 21 x 19 plate. captionGlyph centres
    // itself by the canvas it is given, so the two sizes can change independently.
    p.glyphWidth = p.glyphHeight = 9;
    p.glyph = captionGlyph(b.glyph, b.isClose);
    // One colour for each entry of captionStates, in the same order: four active, then four
    // inactive. A state added there needs a colour here.
    p.backdrop = {caption, caption, caption, caption, captionInactive, captionInactive, captionInactive,
                  captionInactive};
  }

  // The buttons of a maximised child window sit on the menu bar: dark glyphs.
  auto mdiPlate = [=](Canvas& c, int f) {
    // Normal and disabled buttons have no plate. The border choice on the next line is reached
    // only for frames 1 and 2, so its second branch means pressed.
    const Colour plate = f == 1 ? hoverFill : (f == 2 ? pressedFill : none);
    if (!plate.Transparent()) Box(c, 0, 0, c.Width(), c.Height(), buttonRadius, plate, f == 1 ? hoverBorder : accent);
  };
  auto mdiGlyph = [=](Glyph g) {
    // An 8-pixel glyph fills the 8 x 8 canvas set below, so it starts at 0, 0 without centring.
    // Disabled has a palette colour of its own here, where the caption buttons fade their ink.
    return [=](Canvas& c, int f) { WindowGlyph(c, g, 0, 0, 8, f == 3 ? glyphDisabled : text); };
  };
  // Each of these has its own image file, so none sets sameImageAs. The short lifetime of the
  // vector is no problem, because the section and file names are string literals.
  for (const auto& [section, file, g] : std::vector<std::tuple<const char*, const char*, Glyph>>{
           {"Window.MdiCloseButton", "Window_MdiCloseButton", Glyph::Close},
           {"Window.MdiRestoreButton", "Window_MdiRestoreButton", Glyph::Restore},
           {"Window.MdiMinButton", "Window_MdiMinButton", Glyph::Minimize},
           {"Window.MdiHelpButton", "Window_MdiHelpButton", Glyph::Help},
           {"Window.MdiSysButton", "Window_MdiSysButton", Glyph::System}}) {
    SkinPart& p = add({section, file, 18, 18, fourStates, {4, 4, 4, 4}, "Stretch", {}, mdiPlate});
    p.glyphWidth = p.glyphHeight = 8;
    p.glyph = mdiGlyph(g);
  }

  // --- Buttons ------------------------------------------------------------
  add({"Button.PushButton", "Button_PushButton", 16, 16, {"Normal", "Hot", "Pressed", "Disabled", "Defaulted"},
       {4, 4, 4, 4}, "Stretch", {}, [=](Canvas& c, int f) {
         const float w = c.Width(), h = c.Height();
         // Pressed and disabled leave out the gradient argument, which defaults to 0, so those two
         // are flat in skins that otherwise shade their buttons.
         switch (f) {
           case 0: Box(c, 0, 0, w, h, buttonRadius, controlFill, border, gradient); break;
           case 1: Box(c, 0, 0, w, h, buttonRadius, hoverFill, accent, gradient); break;
           case 2: Box(c, 0, 0, w, h, buttonRadius, pressedFill, accentDark); break;
           case 3: Box(c, 0, 0, w, h, buttonRadius, fillDisabled, borderDisabled); break;
           case 4:
             Box(c, 0, 0, w, h, buttonRadius, controlFill, accent, gradient);
             // A second frame, one pixel further in, makes the default button's border two pixels
             // thick. Its radius is one smaller to run parallel to the outer curve, and max stops
             // it going negative for square buttons.
             c.Fill(RoundFrame(1, 1, w - 1, h - 1, std::max(0.0f, buttonRadius - 1), 1), accent);
             break;
         }
       }});

  // Laid out in groups of four, so that f % 4 gives the mouse state and f / 4 the check state. The
  // check box builds on the same order.
  const std::vector<std::string> radioStates = {"UncheckedNormal", "UncheckedHot", "UncheckedPressed",
                                                "UncheckedDisabled", "CheckedNormal", "CheckedHot",
                                                "CheckedPressed", "CheckedDisabled"};
  // These three pickers take the state within a group, 0 to 3, and anything above 2 counts as
  // disabled. They are shared by the radio button and the check box, and spinPlate uses boxFill as
  // well.
  auto markFill = [=](int s) { return s == 0 ? accent : s == 1 ? accentHot : s == 2 ? accentDark : borderDisabled; };
  auto boxFill = [=](int s) { return s == 0 ? controlFill : s == 1 ? hoverFill : s == 2 ? pressedFill : fillDisabled; };
  auto boxLine = [=](int s) { return s == 0 ? borderStrong : s == 1 ? accent : s == 2 ? accentDark : borderDisabled; };
  add({"Button.RadioButton", "Button_RadioButton", 13, 13, radioStates, {0, 0, 0, 0}, "TrueSize",
       {"TrueSizeStretchMark = 1"}, [=](Canvas& c, int f) {
         const int s = f % 4;
         const bool checked = f >= 4;
         c.Fill(Circle(6.5f, 6.5f, 6.5f), boxFill(s));
         // The ring goes over the disc so that the one-pixel edge stays visible. When checked it
         // takes the colour of the dot; frame 6 (CheckedPressed) has s = 2, so both are
         // accentDark.
         c.Fill(Ring(6.5f, 6.5f, 6.5f, 1), checked ? markFill(s) : boxLine(s));
         if (checked) c.Fill(Circle(6.5f, 6.5f, 3.0f), markFill(s));
       }});
  std::vector<std::string> checkStates = radioStates;
  // Appending after the eight radio states keeps the groups of four intact: frame 9 gives s = 1
  // and kind = 2, which is MixedHot.
  for (const char* s : {"MixedNormal", "MixedHot", "MixedPressed", "MixedDisabled"}) checkStates.push_back(s);
  // Stretched with three-pixel corners, so that at 120 and 144 DPI the box
  // keeps a one-pixel border and only the mark grows.
  add({"Button.CheckBox", "Button_CheckBox", 13, 13, checkStates, {3, 3, 3, 3}, "Stretch", {}, [=](Canvas& c, int f) {
         const int s = f % 4, kind = f / 4;  // 0 unchecked, 1 checked, 2 mixed
         if (kind == 0) {
           Box(c, 0, 0, 13, 13, radius * 0.7f, boxFill(s), boxLine(s));
           return;
         }
         // Fill and border get the same colour, so a checked or mixed box is one solid block and
         // the mark on it is drawn in onAccent. With a skin radius of 4 the corner is 2.8, which
         // fits the three-pixel margin.
         Box(c, 0, 0, 13, 13, radius * 0.7f, markFill(s), markFill(s));
         if (kind == 1) CheckMark(c, 0, 0, 13, onAccent, 1.6f);
         else c.Fill(Stroke({{3.8f, 6.5f}, {9.2f, 6.5f}}, 1.7f), onAccent);
       }});
  add({"Button.GroupBox", "Button_GroupBox", 8, 8, {"Normal", "Disabled"}, {3, 3, 3, 3}, "Stretch",
       {"BorderOnly = TRUE"}, [=](Canvas& c, int f) {
         // The inside is left unpainted, so whatever lies behind the group box shows through.
         c.Fill(RoundFrame(0, 0, 8, 8, radius * 0.7f, 1), f == 0 ? border : borderDisabled);
       }});

  // --- Scroll bars ----------------------------------------------------------
  // 17 pixels across, flat: a quiet track, a rounded thumb that darkens with
  // the mouse, small solid arrows that strengthen when the bar is hovered.
  std::vector<std::string> arrowStates;
  // The names must follow the order of dirs in the painter below: sixteen frames, four to a
  // direction, then one Hover frame for each direction in the same order.
  for (const char* d : {"Up", "Down", "Left", "Right"})
    for (const char* s : {"Normal", "Hot", "Pressed", "Disabled"}) arrowStates.push_back(std::string(d) + s);
  for (const char* d : {"Up", "Down", "Left", "Right"}) arrowStates.push_back(std::string(d) + "Hover");
  add({"Scrollbar.ArrowBtn", "Scrollbar_ArrowBtn", 17, 17, arrowStates, {3, 3, 3, 3}, "Stretch", {},
       [=](Canvas& c, int f) {
         const Dir dirs[] = {Dir::Up, Dir::Down, Dir::Left, Dir::Right};
         // Frame 6 gives dirs[1] and 6 % 4 = 2, a pressed down arrow. Frame 18 gives dirs[2], the
         // left arrow with s = 4.
         const Dir d = f < 16 ? dirs[f / 4] : dirs[f - 16];
         const int s = f < 16 ? f % 4 : 4;  // 4: the bar is hovered, this arrow is not
         c.FillPixels(0, 0, 17, 17, track);
         if (s == 1) c.Fill(RoundRect(1, 1, 16, 16, radius * 0.7f), trackHot);
         if (s == 2) c.Fill(RoundRect(1, 1, 16, 16, radius * 0.7f), thumb);
         // State 4 falls through to the strong glyph colour, as hot and pressed do, but gets no
         // plate from the two lines above. That is how it differs from an arrow under the mouse.
         const Colour ink = s == 0 ? glyphMuted : s == 3 ? glyphDisabled : glyph;
         Triangle(c, 8.5f, 8.5f, 7.0f, d, ink);
       }});
  auto thumbVert = [=](Canvas& c, int f) {
    c.FillPixels(0, 0, c.Width(), c.Height(), track);
    // A disabled bar shows bare track, with no thumb at all.
    if (f == 3) return;
    // The thumb is 9 pixels wide, from 4 to 13, centred in the 17 of the bar. A radius of 4.5
    // makes its ends half circles. The gap of 2 plus the curve takes 6.5 pixels, inside the
    // margins of 7, so stretching lengthens the straight middle and leaves the ends round.
    c.Fill(RoundRect(4, 2, 13, c.Height() - 2, 4.5f), f == 0 ? thumb : f == 1 ? thumbHot : thumbPressed);
  };
  add({"Scrollbar.ThumbBtnVert", "Scrollbar_ThumbBtnVert", 17, 24, fourStates, {0, 0, 7, 7}, "Stretch", {},
       thumbVert});
  // Transposing swaps the axes: 17 x 24 becomes 24 x 17, and the margins of 7 move from top and
  // bottom to left and right. Transformed still takes the size of the upright source.
  add({"Scrollbar.ThumbBtnHorz", "Scrollbar_ThumbBtnHorz", 24, 17, fourStates, {7, 7, 0, 0}, "Stretch", {},
       Transformed(thumbVert, 17, 24, 'T')});
  // Pressed is halfway between trackHot and the thumb colour, so it follows the palette without a
  // key of its own. Normal and disabled look alike.
  auto trackPaint = [=](Canvas& c, int f) {
    c.FillPixels(0, 0, c.Width(), c.Height(), f == 1 ? trackHot : f == 2 ? trackHot.Mix(thumb, 0.5f) : track);
  };
  add({"Scrollbar.LowerTrackVert", "Scrollbar_TrackVert", 17, 8, fourStates, {0, 0, 0, 0}, "Stretch", {},
       trackPaint});
  add({"Scrollbar.UpperTrackVert", "", 17, 8, fourStates, {0, 0, 0, 0}, "Stretch", {}, trackPaint}).sameImageAs =
      "Scrollbar.LowerTrackVert";
  add({"Scrollbar.LowerTrackHorz", "Scrollbar_TrackHorz", 8, 17, fourStates, {0, 0, 0, 0}, "Stretch", {},
       trackPaint});
  add({"Scrollbar.UpperTrackHorz", "", 8, 17, fourStates, {0, 0, 0, 0}, "Stretch", {}, trackPaint}).sameImageAs =
      "Scrollbar.LowerTrackHorz";
  // The bars are made for a thumb in the same state: base repeats the thumb's colour choice and is
  // then moved 60 percent towards the window colour. Changing the colours in thumbVert means
  // changing them here too. Disabled draws nothing, as there is no thumb to mark.
  auto gripperVert = [=](Canvas& c, int f) {
    if (f == 3) return;
    const Colour base = f == 0 ? thumb : f == 1 ? thumbHot : thumbPressed;
    const Colour ink = base.Mix(window, 0.6f);
    // Gives one-pixel bars on rows 2, 4 and 6 of the nine, with two empty rows above and below.
    for (int i = 0; i < 3; ++i) c.Fill(Rect(6, 2 + 2 * i, 11, 3 + 2 * i), ink);
  };
  add({"Scrollbar.GripperVert", "Scrollbar_GripperVert", 17, 9, fourStates, {0, 0, 0, 0}, "TrueSize",
       {"TrueSizeStretchMark = 1"}, gripperVert});
  add({"Scrollbar.GripperHorz", "Scrollbar_GripperHorz", 9, 17, fourStates, {0, 0, 0, 0}, "TrueSize",
       {"TrueSizeStretchMark = 1"}, Transformed(gripperVert, 17, 9, 'T')});
  auto grip = [=](Canvas& c, int f) {
    // Drawn on a scratch canvas first, so that the left-aligned frame can be mirrored as a whole.
    // The dots of the bottom row are centred at x = 14, 10 and 6, and mirrored at 3, 7 and 11.
    Canvas g(c.Width(), c.Height());
    GripDots(g, c.Width() - 1, c.Height() - 1, 4, glyphMuted);
    c.Paste(f == 0 ? g : g.FlippedX(), 0, 0);
  };
  add({"Scrollbar.SizeBox", "Scrollbar_SizeBox", 17, 17, {"RightAlign", "LeftAlign"}, {0, 0, 0, 0}, "TrueSize",
       {"TrueSizeStretchMark = 1"}, grip});

  // --- Edit, combo box, spin ------------------------------------------------
  add({"Edit.EditText", "Edit_EditText", 12, 12,
       {"Normal", "Hot", "Selected", "Disabled", "Focused", "ReadOnly", "Assist"}, {3, 3, 3, 3}, "Stretch", {},
       [=](Canvas& c, int f) {
         const float r = radius * 0.7f;
         switch (f) {
           case 1: Box(c, 0, 0, 12, 12, r, window, borderStrong); break;
           case 2:
           // Selected and focused share one look: an accent border with a thicker accent line at
           // the bottom.
           case 4:
             Box(c, 0, 0, 12, 12, r, window, accent);
             // Taking away all that lies outside the rounded box leaves the part of the strip
             // within it. Rows 10 and 11 are filled this way without squaring off the bottom
             // corners.
             c.Fill(Minus(Rect(0, 10, 12, 12), Minus(Rect(0, 0, 12, 12), RoundRect(0, 0, 12, 12, r))), accent);
             break;
           case 3: Box(c, 0, 0, 12, 12, r, fillDisabled, borderDisabled); break;
           case 5: Box(c, 0, 0, 12, 12, r, face, border); break;
           // Covers Normal and also Assist, the last state, which has no case of its own.
           default: Box(c, 0, 0, 12, 12, r, window, border); break;
         }
       }});
  {
    SkinPart& p = add({"ComboBox.DropDownButton", "ComboBox_DropDownButton", 17, 20, fourStates, {3, 3, 3, 3},
                       "Stretch", {}, [=](Canvas& c, int f) {
                         // The plate stays one pixel inside the 17 x 20 part on all sides. Normal
                         // and disabled have none and differ only in the glyph's colour.
                         if (f == 1) c.Fill(RoundRect(1, 1, 16, 19, radius * 0.7f), hoverFill);
                         if (f == 2) c.Fill(RoundRect(1, 1, 16, 19, radius * 0.7f), pressedFill);
                       }});
    p.glyphWidth = 9;
    p.glyphHeight = 6;
    // The centre is that of the 9 x 6 glyph canvas. A span of 7 reaches from x 1 to 8 and y 1.25
    // to 4.75, which leaves room for half the stroke width, 0.65, on each side. A larger span
    // needs a larger glyph size.
    p.glyph = [=](Canvas& c, int f) { Chevron(c, 4.5f, 3.0f, 7.0f, Dir::Down, f == 3 ? glyphDisabled : glyph, 1.3f); };
  }
  // Spin arrows: a plate that stretches with the control and the arrow as a
  // glyph at its true size, so that a wide or tall spin keeps a small arrow.
  auto spinPlate = [=](Canvas& c, int f) {
    // Uses boxFill for the inside but not boxLine for the edge: at rest a spin button has the
    // lighter-duty border colour, while boxLine would give borderStrong.
    Box(c, 0, 0, c.Width(), c.Height(), radius * 0.7f, boxFill(f),
        f == 0 ? border : f == 1 ? accent : f == 2 ? accentDark : borderDisabled);
  };
  auto spinArrow = [=](Dir dir) {
    return [=](Canvas& c, int f) {
      Chevron(c, c.Width() / 2.0f, c.Height() / 2.0f, 6.0f, dir, f == 3 ? glyphDisabled : glyph, 1.25f);
    };
  };
  struct SpinArrow {
    const char* section;
    const char* file;
    const char* pageSection;
    Dir dir;
  };
  // Up and Down for the horizontal pair mean right and left. Each row also names the Page section
  // that reuses the picture.
  for (const SpinArrow& a : {SpinArrow{"Spin.Up", "Spin_Up", "Page.Up", Dir::Up},
                             SpinArrow{"Spin.Down", "Spin_Down", "Page.Down", Dir::Down},
                             SpinArrow{"Spin.UpHorz", "Spin_UpHorz", "Page.UpHorz", Dir::Right},
                             SpinArrow{"Spin.DownHorz", "Spin_DownHorz", "Page.DownHorz", Dir::Left}}) {
    const bool vertical = a.dir == Dir::Up || a.dir == Dir::Down;
    // The long side lies across the arrow's direction, for the plate here and for the glyph size
    // of 9 x 6 or 6 x 9 below.
    const int w = vertical ? 15 : 11, h = vertical ? 11 : 15;
    for (const char* section : {a.section, a.pageSection}) {
      // Compares pointers, not text. It works because section is a copy of one of the two pointers
      // in the same row; a section name built elsewhere would not match, even with equal letters.
      const bool page = section == a.pageSection;
      SkinPart& p = add({section, page ? "" : a.file, w, h, fourStates, {3, 3, 3, 3}, "Stretch", {}, spinPlate});
      // The Spin part is added in the first round of the inner loop, so the section named here is
      // already in the list.
      if (page) p.sameImageAs = a.section;
      p.glyphWidth = vertical ? 9 : 6;
      p.glyphHeight = vertical ? 6 : 9;
      p.glyph = spinArrow(a.dir);
    }
  }

  // --- Progress ---------------------------------------------------------------
  // A flat track that the fill covers edge to edge (the bar's sizing margins
  // would be the inset of the fill); the control's border, when it has one,
  // is its client edge, a line in the border colour.
  auto bar = [=](Canvas& c, int) { c.FillPixels(0, 0, c.Width(), c.Height(), trackHot); };
  add({"Progress.Bar", "Progress_Bar", 8, 8, {"Normal"}, {0, 0, 0, 0}, "Stretch", {}, bar});
  add({"Progress.BarVert", "", 8, 8, {"Normal"}, {0, 0, 0, 0}, "Stretch", {}, bar}).sameImageAs = "Progress.Bar";
  auto chunk = [=](Canvas& c, int) {
    // The light end is 1.5 times as strong as in the buttons, fading to plain accent at the
    // bottom. A gradient of 0 gives the flat fill.
    if (gradient > 0)
      c.Fill(Rect(0, 0, c.Width(), c.Height()),
             VerticalGradient(accent.Mix(Colour{1, 1, 1, 1}, gradient * 1.5f), accent, 0, c.Height()));
    else
      c.FillPixels(0, 0, c.Width(), c.Height(), accent);
  };
  add({"Progress.Chunk", "Progress_Chunk", 8, 8, {"Normal"}, {0, 0, 0, 0}, "Stretch", {}, chunk});
  // A quarter turn anticlockwise takes the light top edge to the left side, so a vertical bar is
  // shaded across its width and not along its length.
  add({"Progress.ChunkVert", "Progress_ChunkVert", 8, 8, {"Normal"}, {0, 0, 0, 0}, "Stretch", {},
       Transformed(chunk, 8, 8, 'L')});
  add({"Progress.Fill", "", 8, 8, {"Normal"}, {0, 0, 0, 0}, "Stretch", {}, chunk}).sameImageAs = "Progress.Chunk";
  add({"Progress.FillVert", "", 8, 8, {"Normal"}, {0, 0, 0, 0}, "Stretch", {}, Transformed(chunk, 8, 8, 'L')})
      .sameImageAs = "Progress.ChunkVert";

  // --- Tabs -------------------------------------------------------------------
  // Rounded top corners; the selected tab is white with an accent stripe and
  // reaches two pixels into the pane to hide the pane's top line.
  const std::vector<std::string> tabStates = {"Normal", "Hot", "Selected", "Disabled", "Focused"};
  auto tabItem = [=](Canvas& c, int f) {
    const float w = c.Width(), h = c.Height(), r = radius;
    const bool selected = f == 2 || f == 4;
    // A tab at rest is the face colour moved 18 percent towards the border colour, which sets it
    // apart from the page without a palette key. Selected and focused tabs use the window colour,
    // the same as the pane they open into.
    const Colour fill = selected ? window : f == 1 ? hoverFill : f == 3 ? fillDisabled : face.Mix(border, 0.18f);
    const Colour line = f == 3 ? borderDisabled : border;
    // The shape runs past the bottom of the canvas, so only its upper corners show rounded. At
    // height 22 and radius 4 it ends at 28 and the lower curve begins at 24, outside the picture.
    c.Fill(RoundRect(0, 0, w, h + r + 2, r), line);
    // Leaves one pixel of the line colour at the top and sides. It reaches below the canvas as
    // well, so no line is left at the bottom and a selected tab is open towards its pane.
    c.Fill(RoundRect(1, 1, w - 1, h + r + 2, std::max(0.0f, r - 1)), fill);
    // The double Minus keeps the part of the stripe that lies within the rounded fill, so rows 1
    // and 2 are coloured without covering the outline at the corners.
    if (selected) c.Fill(Minus(Rect(1, 1, w - 1, 3), Minus(Rect(0, 0, w, 3), RoundRect(1, 1, w - 1, h + r, r - 1))), accent);
    // Closes an unselected tab with a line along its last row. The bottom margin of 2 keeps this
    // row from being stretched.
    if (!selected) c.FillPixels(0, static_cast<int>(h) - 1, static_cast<int>(w), static_cast<int>(h), line);
  };
  add({"Tab.TopTabItem", "Tab_TopTabItem", 14, 22, tabStates, {4, 4, 4, 2}, "Stretch", {}, tabItem});
  for (const char* s : {"Tab.TopTabItemLeftEdge", "Tab.TopTabItemRightEdge", "Tab.TopTabItemBothEdge", "Tab.TabItem",
                        "Tab.TabItemLeftEdge", "Tab.TabItemRightEdge", "Tab.TabItemBothEdge"})
    add({s, "", 14, 22, tabStates, {4, 4, 4, 2}, "Stretch", {}, tabItem}).sameImageAs = "Tab.TopTabItem";
  add({"Tab.Pane", "Tab_Pane", 8, 8, {"Normal"}, {2, 2, 2, 2}, "Stretch", {},
       [=](Canvas& c, int) { Box(c, 0, 0, 8, 8, 0, window, border); }});
  add({"Tab.Body", "Tab_Body", 8, 8, {"Normal"}, {0, 0, 0, 0}, "Stretch", {"StockImageFile = {image}"},
       [=](Canvas& c, int) { c.FillPixels(0, 0, 8, 8, window); }});

  // --- Header -------------------------------------------------------------------
  auto headerItem = [=](Canvas& c, int f) {
    const int w = c.Width(), h = c.Height();
    c.FillPixels(0, 0, w, h, f == 1 ? hoverFill : f == 2 ? pressedFill : window);
    c.FillPixels(0, h - 1, w, h, border);
    // The divider between columns stops five pixels short of the top and bottom, rows 5 to 16 at
    // height 22. The vertical margins of 5 keep those gaps the same in a taller header.
    c.FillPixels(w - 1, 5, w, h - 5, separator);
  };
  // The section has no dot, so PartNumber gives 0 for it. It looks like a normal header item
  // without the divider, so the empty space after the last column continues the bottom line.
  add({"Header", "Header_Background", 12, 22, {"Normal"}, {1, 1, 5, 5}, "Stretch", {}, [=](Canvas& c, int) {
         c.FillPixels(0, 0, 12, 22, window);
         c.FillPixels(0, 21, 12, 22, border);
       }});
  add({"Header.HeaderItem", "Header_HeaderItem", 12, 22, {"Normal", "Hot", "Pressed"}, {1, 1, 5, 5}, "Stretch", {},
       headerItem});
  for (const char* s : {"Header.HeaderItemLeft", "Header.HeaderItemRight"})
    add({s, "", 12, 22, {"Normal", "Hot", "Pressed"}, {1, 1, 5, 5}, "Stretch", {}, headerItem}).sameImageAs =
        "Header.HeaderItem";
  add({"Header.HeaderSortArrow", "Header_HeaderSortArrow", 9, 6, {"SortedUp", "SortedDown"}, {0, 0, 0, 0}, "TrueSize",
       {"TrueSizeStretchMark = 1"}, [=](Canvas& c, int f) {
         Chevron(c, 4.5f, 3.0f, 7.0f, f == 0 ? Dir::Up : Dir::Down, glyphMuted, 1.2f);
       }});

  // --- Lists and trees ---------------------------------------------------------------
  auto itemPaint = [=](Canvas& c, int f, bool tree) {
    // Shared by lists and trees, whose first five states have the same order. Normal and disabled,
    // 0 and 3, draw nothing and leave the row's background visible. Selection without focus has a
    // plain fill and no border.
    const float r = radius * 0.7f;
    switch (f) {
      case 1: Box(c, 0, 0, 12, 12, r, hoverFill, none); break;
      case 2: Box(c, 0, 0, 12, 12, r, itemSelected, itemSelectedBorder); break;
      case 4: Box(c, 0, 0, 12, 12, r, itemInactive, none); break;
      // HotSelected exists only in the tree's state list. The list view has five states, so its
      // frames stop at 4.
      case 5:
        if (tree) Box(c, 0, 0, 12, 12, r, itemSelected.Mix(accent, 0.12f), itemSelectedBorder);
        break;
      default: break;
    }
  };
  add({"ListView.ListItem", "ListView_ListItem", 12, 12, {"Normal", "Hot", "Selected", "Disabled", "SelectedNotFocus"},
       {3, 3, 3, 3}, "Stretch", {}, [=](Canvas& c, int f) { itemPaint(c, f, false); }});
  add({"TreeView.TreeItem", "TreeView_TreeItem", 12, 12,
       {"Normal", "Hot", "Selected", "Disabled", "SelectedNotFocus", "HotSelected"}, {3, 3, 3, 3}, "Stretch", {},
       [=](Canvas& c, int f) { itemPaint(c, f, true); }});
  // Although ink arrives by reference, the inner closure copies the colour, so it stays valid
  // after this call. The two uses differ in nothing but this colour.
  auto treeGlyph = [=](const Colour& ink) {
    return [=](Canvas& c, int f) { Chevron(c, 4.5f, 4.5f, 7.0f, f == 0 ? Dir::Right : Dir::Down, ink, 1.25f); };
  };
  add({"TreeView.Glyph", "TreeView_Glyph", 9, 9, {"Closed", "Opened"}, {0, 0, 0, 0}, "TrueSize",
       {"TrueSizeStretchMark = 1"}, treeGlyph(glyphMuted)});
  add({"TreeView.HotGlyph", "TreeView_HotGlyph", 9, 9, {"Closed", "Opened"}, {0, 0, 0, 0}, "TrueSize",
       {"TrueSizeStretchMark = 1"}, treeGlyph(accent)});

  // --- Toolbar, rebar, status bar ------------------------------------------------
  const std::vector<std::string> toolStates = {"Normal", "Hot", "Pressed", "Disabled", "Checked", "HotChecked"};
  // The edges may lie outside the canvas on purpose, to push rounded corners and a side border out
  // of the picture. With buttonRadius 4 the left half of a split button ends at 21, so its curve
  // starts at 17, beyond the 16 drawn; the right half starts at -5 and its curve ends at -1.
  auto toolButton = [=](float x0, float x1) {
    return [=](Canvas& c, int f) {
      const float h = c.Height(), r = buttonRadius;
      Colour line = none;
      switch (f) {
        // The assignment inside the call hands the colour to Box and also remembers it for the
        // dividing line further down. In states without a plate, line stays transparent and no
        // divider is drawn.
        case 1: Box(c, x0, 0, x1, h, r, hoverFill, line = hoverBorder); break;
        case 2: Box(c, x0, 0, x1, h, r, pressedFill, line = accent); break;
        case 4: Box(c, x0, 0, x1, h, r, itemSelected, line = hoverBorder); break;
        case 5: Box(c, x0, 0, x1, h, r, itemSelected.Mix(accent, 0.12f), line = accent); break;
        default: break;
      }
      // The drop-down half of a split button starts with the line between the halves.
      if (x0 < 0 && !line.Transparent()) c.FillPixels(0, 0, 1, c.Height(), line);
    };
  };
  add({"Toolbar.Button", "Toolbar_Button", 16, 16, toolStates, {4, 4, 4, 4}, "Stretch", {}, toolButton(0, 16)});
  add({"Toolbar.DropDownButton", "", 16, 16, toolStates, {4, 4, 4, 4}, "Stretch", {}, toolButton(0, 16)}).sameImageAs =
      "Toolbar.Button";
  // The two halves of a split button meet with square corners.
  add({"Toolbar.SplitButton", "Toolbar_SplitButton", 16, 16, toolStates, {4, 4, 4, 4}, "Stretch", {},
       toolButton(0, 16 + buttonRadius + 1)});
  {
    // The negative left edge does two jobs: it hides the corners on the joining side, and it tells
    // toolButton to draw the divider in column 0. The first half has no line at the joint, so the
    // divider is not doubled.
    SkinPart& p = add({"Toolbar.SplitButtonDropDown", "Toolbar_SplitButtonDropDown", 12, 16, toolStates,
                       {4, 4, 4, 4}, "Stretch", {}, toolButton(-buttonRadius - 1, 12)});
    p.glyphWidth = 9;
    p.glyphHeight = 6;
    p.glyph = [=](Canvas& c, int f) { Chevron(c, 4.5f, 3.0f, 7.0f, Dir::Down, f == 3 ? glyphDisabled : glyph, 1.3f); };
  }
  // One column, at x = 3, from row 2 to row 15, so it fits the 8 x 18 canvas only. The other
  // direction is the same picture transposed.
  auto toolSeparator = [=](Canvas& c, int) { c.FillPixels(3, 2, 4, 16, separator); };
  add({"Toolbar.Separator", "Toolbar_Separator", 8, 18, {"Normal"}, {0, 0, 0, 0}, "TrueSize",
       {"TrueSizeStretchMark = 1"}, toolSeparator});
  add({"Toolbar.SeparatorVert", "Toolbar_SeparatorVert", 18, 8, {"Normal"}, {0, 0, 0, 0}, "TrueSize",
       {"TrueSizeStretchMark = 1"}, Transformed(toolSeparator, 8, 18, 'T')});

  // A two-pixel dot in a 6 x 4 cell. As the part is tiled and not stretched, the dots repeat every
  // 4 pixels with 2 pixels between them.
  auto rebarGripper = [=](Canvas& c, int) { c.Fill(RoundRect(2, 1, 4, 3, 0.7f), glyphMuted); };
  add({"Rebar.Gripper", "Rebar_Gripper", 6, 4, {"Normal"}, {0, 0, 0, 0}, "Tile", {}, rebarGripper});
  add({"Rebar.GripperVert", "Rebar_GripperVert", 4, 6, {"Normal"}, {0, 0, 0, 0}, "Tile", {},
       Transformed(rebarGripper, 6, 4, 'T')});
  // Only the last row is painted, and the bottom margin of 1 keeps it one pixel thick however tall
  // the band is. The rest stays transparent.
  add({"Rebar.Band", "Rebar_Band", 8, 8, {"Normal"}, {0, 0, 0, 1}, "Stretch", {},
       [=](Canvas& c, int) { c.FillPixels(0, 7, 8, 8, separator); }});
  auto rebarChevron = [=](Canvas& c, int f) {
    const float w = c.Width(), h = c.Height();
    if (f == 1) Box(c, 0, 0, w, h, buttonRadius, hoverFill, hoverBorder);
    if (f == 2) Box(c, 0, 0, w, h, buttonRadius, pressedFill, accent);
    // Two small arrows, 4 pixels apart around the centre, form a double chevron: at width 14 they
    // are centred on 5 and 9. They come after the plate, which would otherwise cover them.
    Chevron(c, w / 2 - 2, h / 2, 6.0f, Dir::Right, glyph, 1.25f);
    Chevron(c, w / 2 + 2, h / 2, 6.0f, Dir::Right, glyph, 1.25f);
  };
  add({"Rebar.Chevron", "Rebar_Chevron", 14, 20, {"Normal", "Hot", "Pressed"}, {0, 0, 0, 0}, "TrueSize",
       {"TrueSizeStretchMark = 1"}, rebarChevron});
  // Turning clockwise makes the arrows point down. The size given to Transformed is that of the
  // upright picture, 14 x 20, while the part itself is 20 x 14.
  add({"Rebar.ChevronVert", "Rebar_ChevronVert", 20, 14, {"Normal", "Hot", "Pressed"}, {0, 0, 0, 0}, "TrueSize",
       {"TrueSizeStretchMark = 1"}, Transformed(rebarChevron, 14, 20, 'R')});
  // The class's own image is the rebar's background (a part without a
  // name of its own in the vocabulary falls back to it): the dialog face.
  add({"Rebar", "Rebar_Background", 8, 8, {"Normal"}, {0, 0, 0, 0}, "Stretch", {},
       [=](Canvas& c, int) { c.FillPixels(0, 0, 8, 8, face); }});

  // Draws nothing but a divider in the last column, rows 3 to 8. The margins of 3 hold the gaps
  // above and below it, and the right margin of 1 holds its width.
  add({"Status.Pane", "Status_Pane", 10, 12, {"Normal"}, {0, 1, 3, 3}, "Stretch", {},
       [=](Canvas& c, int) { c.FillPixels(9, 3, 10, 9, separator); }});
  add({"Status.Gripper", "Status_Gripper", 12, 12, {"Normal"}, {0, 0, 0, 0}, "TrueSize",
       {"TrueSizeStretchMark = 1", "VAlign = Bottom"},
       [=](Canvas& c, int) { GripDots(c, 12, 12, 4, glyphMuted); }});

  // --- Menus -----------------------------------------------------------------------
  add({"Menu.BarBackground", "Menu_BarBackground", 8, 8, {"Active", "Inactive"}, {0, 0, 0, 0}, "Stretch", {},
       [=](Canvas& c, int) { c.FillPixels(0, 0, 8, 8, menuBar); }});
  add({"Menu.BarItem", "Menu_BarItem", 12, 12,
       {"Normal", "Hot", "Pushed", "Disabled", "DisabledHot", "DisabledPushed"}, {3, 3, 3, 3}, "Stretch", {},
       [=](Canvas& c, int f) {
         // The two disabled states that the mouse can reach, 4 and 5, share a grey plate. Normal
         // and plain disabled have no fill, so the menu bar shows through.
         const Colour fill = f == 1 ? hoverFill : f == 2 ? pressedFill : (f == 4 || f == 5) ? fillDisabled : none;
         if (!fill.Transparent()) Box(c, 0, 0, 12, 12, radius * 0.7f, fill, none);
       }});
  add({"Menu.PopupBackground", "Menu_PopupBackground", 8, 8, {"Normal"}, {0, 0, 0, 0}, "Stretch",
       {"BorderSize = 1"}, [=](Canvas& c, int) { c.FillPixels(0, 0, 8, 8, menu); }});
  add({"Menu.PopupBorders", "Menu_PopupBorders", 8, 8, {"Normal"}, {3, 3, 3, 3}, "Stretch", {}, [=](Canvas& c, int) {
         c.FillPixels(0, 0, 8, 8, menu);
         c.Fill(RoundFrame(0, 0, 8, 8, 0, 1), menuBorder);
       }});
  add({"Menu.PopupGutter", "Menu_PopupGutter", 8, 8, {"Normal"}, {0, 1, 0, 0}, "Stretch", {}, [=](Canvas& c, int) {
         c.FillPixels(0, 0, 8, 8, gutter);
         // The dividing line appears only if the gutter has a colour of its own. Where it matches
         // the menu, the line is left out and the popup looks like one surface.
         if (gutter.Rgb24() != menu.Rgb24()) c.FillPixels(7, 0, 8, 8, separator);
       }});
  add({"Menu.PopupItem", "Menu_PopupItem", 12, 12, {"Normal", "Hot", "Disabled", "DisabledHot"}, {3, 3, 3, 3},
       "Stretch", {}, [=](Canvas& c, int f) {
         // The plate is one pixel narrower than the item at the left and right but uses its full
         // height. Frames 0 and 2 stay empty.
         if (f == 1) c.Fill(RoundRect(1, 0, 11, 12, radius * 0.7f), hoverFill);
         if (f == 3) c.Fill(RoundRect(1, 0, 11, 12, radius * 0.7f), fillDisabled);
       }});
  add({"Menu.PopupCheck", "Menu_PopupCheck", 16, 16,
       {"CheckmarkNormal", "CheckmarkDisabled", "BulletNormal", "BulletDisabled"}, {0, 0, 0, 0}, "TrueSize",
       {"TrueSizeStretchMark = 1"}, [=](Canvas& c, int f) {
         // Odd frames are the disabled ones, and the first two are check marks, the last two
         // bullets. Frame 3 is therefore a disabled bullet in grayText.
         const Colour ink = (f % 2) ? grayText : accent;
         if (f < 2) CheckMark(c, 1.5f, 1.5f, 13, ink, 1.5f);
         else c.Fill(Circle(8, 8, 3), ink);
       }});
  add({"Menu.PopupCheckBackground", "Menu_PopupCheckBackground", 12, 12, {"Disabled", "Normal", "Bitmap"},
       {3, 3, 3, 3}, "Stretch", {}, [=](Canvas& c, int f) {
         // Disabled is the first state in this part, unlike in most lists here, so 0 selects the
         // grey plate without a border. Normal and Bitmap look the same.
         Box(c, 1, 1, 11, 11, radius * 0.7f, f == 0 ? fillDisabled : itemSelected, f == 0 ? none : hoverBorder);
       }});
  // The line is on row 2, inside the top margin of 3, and the bottom margin covers rows 4 and 5.
  // Only row 3 stretches, so the line stays one pixel thick at any height.
  add({"Menu.PopupSeparator", "Menu_PopupSeparator", 8, 6, {"Normal"}, {0, 0, 3, 2}, "Stretch", {},
       [=](Canvas& c, int) { c.FillPixels(0, 2, 8, 3, separator); }});
  add({"Menu.PopupSubmenu", "Menu_PopupSubmenu", 9, 9, {"Normal", "Disabled"}, {0, 0, 0, 0}, "TrueSize",
       {"TrueSizeStretchMark = 1"},
       [=](Canvas& c, int f) { Chevron(c, 4.5f, 4.5f, 7.0f, Dir::Right, f ? grayText : text, 1.25f); }});
  // An 8-pixel glyph at 4, 4 is centred in the 16 x 16 part, with 4 pixels free on each side.
  auto systemGlyph = [=](Glyph g) {
    return [=](Canvas& c, int f) { WindowGlyph(c, g, 4, 4, 8, f ? grayText : text); };
  };
  add({"Menu.SystemClose", "Menu_SystemClose", 16, 16, {"Normal", "Disabled"}, {0, 0, 0, 0}, "TrueSize",
       {"TrueSizeStretchMark = 1"}, systemGlyph(Glyph::Close)});
  add({"Menu.SystemMaximize", "Menu_SystemMaximize", 16, 16, {"Normal", "Disabled"}, {0, 0, 0, 0}, "TrueSize",
       {"TrueSizeStretchMark = 1"}, systemGlyph(Glyph::Maximize)});
  add({"Menu.SystemMinimize", "Menu_SystemMinimize", 16, 16, {"Normal", "Disabled"}, {0, 0, 0, 0}, "TrueSize",
       {"TrueSizeStretchMark = 1"}, systemGlyph(Glyph::Minimize)});
  add({"Menu.SystemRestore", "Menu_SystemRestore", 16, 16, {"Normal", "Disabled"}, {0, 0, 0, 0}, "TrueSize",
       {"TrueSizeStretchMark = 1"}, systemGlyph(Glyph::Restore)});

  // --- Track bar ----------------------------------------------------------------------
  add({"TrackBar.Track", "TrackBar_Track", 12, 4, {"Normal"}, {2, 2, 2, 2}, "Stretch", {},
       [=](Canvas& c, int) { c.Fill(RoundRect(0, 0, 12, 4, 2), slider); }});
  // Drawn directly and not transposed, since the horizontal track is one shape in one colour with
  // no direction to it.
  add({"TrackBar.TrackVert", "TrackBar_TrackVert", 4, 12, {"Normal"}, {2, 2, 2, 2}, "Stretch", {},
       [=](Canvas& c, int) { c.Fill(RoundRect(0, 0, 4, 12, 2), slider); }});
  const std::vector<std::string> thumbStates = {"Normal", "Hot", "Pressed", "Focused", "Disabled"};
  // The thumb states have Focused at 3 and Disabled at 4, so the four-state pickers above can't be
  // used here. Focused falls through to accent and is marked by a ring in the painters.
  auto thumbFill = [=](int f) { return f == 1 ? accentHot : f == 2 ? accentDark : f == 4 ? borderDisabled : accent; };
  auto thumbPill = [=](Canvas& c, int f) {
    // A radius of half the width makes both ends half circles. The focus ring, drawn afterwards,
    // sits 2 pixels inside this edge.
    c.Fill(RoundRect(0, 0, 11, 20, 5.5f), thumbFill(f));
    if (f == 3) c.Fill(RoundFrame(2, 2, 9, 18, 3.5f, 1.2f), onAccent);
  };
  add({"TrackBar.Thumb", "TrackBar_Thumb", 11, 20, thumbStates, {5, 5, 6, 6}, "Stretch", {}, thumbPill});
  add({"TrackBar.ThumbVert", "TrackBar_ThumbVert", 20, 11, thumbStates, {6, 6, 5, 5}, "Stretch", {},
       Transformed(thumbPill, 11, 20, 'T')});
  auto thumbPointed = [=](Canvas& c, int f) {
    // The triangle starts at 14 while the body ends at 15; the overlap of one pixel avoids a seam
    // between them. The point is at 5.5, 20, the middle of the bottom edge.
    const Shape body = Union(RoundRect(0, 0, 11, 15, 2.5f), Polygon({{0, 14}, {11, 14}, {5.5f, 20}}));
    c.Fill(body, thumbFill(f));
    if (f == 3)
      c.Fill(Minus(Union(RoundRect(2, 2, 9, 14, 1.5f), Polygon({{2, 13}, {9, 13}, {5.5f, 17}})),
                   Union(RoundRect(3.2f, 3.2f, 7.8f, 13.5f, 1), Polygon({{3.2f, 13}, {7.8f, 13}, {5.5f, 15.4f}}))),
             onAccent);
  };
  // The bottom margin of 8 keeps the point unstretched. It moves with the point in the three
  // variants that follow: to the top, the right and the left.
  add({"TrackBar.ThumbBottom", "TrackBar_ThumbBottom", 11, 20, thumbStates, {5, 5, 4, 8}, "Stretch", {},
       thumbPointed});
  add({"TrackBar.ThumbTop", "TrackBar_ThumbTop", 11, 20, thumbStates, {5, 5, 8, 4}, "Stretch", {},
       Transformed(thumbPointed, 11, 20, 'Y')});
  // Transposing turns down into right, so one step is enough for this direction.
  add({"TrackBar.ThumbRight", "TrackBar_ThumbRight", 20, 11, thumbStates, {4, 8, 5, 5}, "Stretch", {},
       Transformed(thumbPointed, 11, 20, 'T')});
  // Two steps, in this order: the flip first turns the point up, then transposing takes up to
  // left. A flip after transposing would leave it pointing right. The flip doesn't change the
  // size, so both calls pass 11 x 20.
  add({"TrackBar.ThumbLeft", "TrackBar_ThumbLeft", 20, 11, thumbStates, {8, 4, 5, 5}, "Stretch", {},
       Transformed(Transformed(thumbPointed, 11, 20, 'Y'), 11, 20, 'T')});

  // --- Tooltips -------------------------------------------------------------------------
  auto tip = [=](Canvas& c, int) { Box(c, 0, 0, 12, 12, radius * 0.7f, info, border); };
  add({"Tooltip.Standard", "Tooltip_Standard", 12, 12, {"Normal", "Link"}, {3, 3, 3, 3}, "Stretch", {}, tip});
  // The balloon uses the plain tip's picture, and the painter ignores the frame number, so Normal
  // and Link look the same in both.
  add({"Tooltip.Balloon", "", 12, 12, {"Normal", "Link"}, {3, 3, 3, 3}, "Stretch", {}, tip}).sameImageAs =
      "Tooltip.Standard";
  add({"Tooltip.Close", "Tooltip_Close", 12, 12, {"Normal", "Hot", "Pressed"}, {0, 0, 0, 0}, "TrueSize",
       {"TrueSizeStretchMark = 1"}, [=](Canvas& c, int f) {
         // Without the mouse the close button is a bare muted cross; any other state gets a plate
         // and the stronger glyph colour. The 6-pixel cross at 3, 3 is centred in the 12 x 12
         // part.
         if (f) c.Fill(RoundRect(0, 0, 12, 12, 2), f == 1 ? hoverFill : pressedFill);
         WindowGlyph(c, Glyph::Close, 3, 3, 6, f ? glyph : glyphMuted);
       }});

  // The list keeps the order in which parts were added, with each shared part after the one whose
  // image it uses.
  return parts;
}

}  // namespace skinart
