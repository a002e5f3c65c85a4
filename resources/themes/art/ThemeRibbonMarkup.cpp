// The default looks' markup ribbon: the 67 XAML parts its painter draws
// (the caption, the round system button, grouped-control joins, the groups
// area in its plain and seven coloured forms, scroll buttons, tabs in each
// state and context colour, the backstage caption halves, the application
// menu's pieces, the group frames with their caption text blocks, the file
// tab and the backstage back button), in the system's colours; and the same
// parts for the flat looks' painters, in the "Theme.Colors" brushes those
// painters publish from the theme INI ("XAML_STYLE").
//
// Geometry is whole pixels at 96 DPI: Borders with integer thicknesses and
// margins, glyphs as one-pixel rectangles on a Canvas, so nothing is
// anti-aliased. Text blocks are named "CaptionText" (groups) and "Caption"
// (the file tab), as the painter's setters look for. Every text is ASCII.
#include <map>
#include <sstream>
#include <string>

#include "ThemeParts.h"

namespace themeart {

namespace {

std::string RibbonSys(const char* name) { return std::string("{x:Static SystemColors.") + name + "Brush}"; }

// A context colour's own tint, as a hex brush (the system has none for them).
struct RibbonContextTint {
  const char* name;
  const char* light;  // header and selected-tab fill
  const char* edge;   // its outline
};
constexpr RibbonContextTint kRibbonTints[7] = {
    {"Blue", "#C5DAF2", "#5A8AC8"},   {"Cyan", "#C2EBEE", "#3FA5B0"},  {"Green", "#CDE8C4", "#5CA046"},
    {"Orange", "#F8DDC0", "#D8863A"}, {"Purple", "#DCCFEA", "#8760B4"}, {"Red", "#F3C9C9", "#C8504F"},
    {"Yellow", "#F6EDB8", "#C4A62A"},
};

std::string RibbonBox(const std::string& background, const std::string& border, const char* thickness,
                      const char* margin = "0", const char* name = "Border") {
  std::ostringstream x;
  // An empty background leaves the Border unfilled.
  x << "<Border Name='" << name << "' Margin='" << margin << "' BorderThickness='" << thickness << "' BorderBrush='"
    << border << "'";
  if (!background.empty()) x << " Background='" << background << "'";
  x << "/>";
  return x.str();
}

// A tab: outline on top and sides, open at the bottom where it meets the
// groups area.
std::string RibbonTab(const std::string& background, const std::string& border) {
  return RibbonBox(background, border, "1,1,1,0", "0,0,0,0");
}

// A group: its outline, and the caption strip below with the caption text.
std::string RibbonGroup(const std::string& line, const std::string& background, const std::string& caption) {
  std::ostringstream x;
  x << "<Border Name='Border' Margin='0,0,0,1' BorderThickness='0,0,1,0' BorderBrush='" << line << "'"
    << (background.empty() ? std::string() : " Background='" + background + "'") << ">"
    << "<Grid><Grid.RowDefinitions><RowDefinition/><RowDefinition Height='Auto'/></Grid.RowDefinitions>"
    << "<TextBlock Grid.Row='1' Name='CaptionText' HorizontalAlignment='Center' Margin='2,0,2,2' Foreground='"
    << caption << "'/></Grid></Border>";
  return x.str();
}

// The round system button, as a square face (whole pixels).
std::string RibbonSystemButton(const std::string& fill, const std::string& edge) {
  std::ostringstream x;
  x << "<Border Name='Border' Margin='3' BorderThickness='1' CornerRadius='0' BorderBrush='" << edge
    << "' Background='" << fill << "'/>";
  return x.str();
}

// The file tab: a face with its caption centred.
std::string RibbonFileTab(const std::string& fill, const std::string& edge, const std::string& text) {
  std::ostringstream x;
  x << "<Border Name='Border' Background='" << fill << "' BorderThickness='1,1,1,0' BorderBrush='" << edge
    << "'><TextBlock Name='Caption' HorizontalAlignment='Center' VerticalAlignment='Center' Foreground='" << text
    << "'/></Border>";
  return x.str();
}

// The back button: a ring of one-pixel rectangles with an arrow inside, on
// a 35-pixel square.
std::string RibbonBackButton(bool rightToLeft, const std::string& glyph) {
  std::ostringstream x;
  x << "<Canvas Name='Canvas' Width='35' Height='35'>";
  auto rect = [&x, &glyph](int l, int t, int w, int h) {
    x << "<Rectangle Name='Fill' Canvas.Left='" << l << "' Canvas.Top='" << t << "' Width='" << w << "' Height='" << h
      << "' Fill='" << glyph << "'/>";
  };
  rect(9, 5, 17, 1);
  rect(9, 29, 17, 1);
  rect(5, 9, 1, 17);
  rect(29, 9, 1, 17);
  for (int i = 0; i < 4; ++i) {
    rect(9 - i, 5 + i, 1, 1);
    rect(25 + i, 5 + i, 1, 1);
    rect(9 - i, 29 - i, 1, 1);
    rect(25 + i, 29 - i, 1, 1);
  }
  rect(11, 17, 13, 1);
  for (int i = 1; i <= 5; ++i) {
    const int xArrow = rightToLeft ? 23 - i : 11 + i;
    rect(xArrow, 17 - i, 1, 1);
    rect(xArrow, 17 + i, 1, 1);
  }
  x << "</Canvas>";
  return x.str();
}

// The brushes the parts are drawn in: the system's for the default looks,
// the flat painters' "Theme.Colors" brushes for the flat looks.
struct RibbonPalette {
  std::string captionActive, captionInactive;
  std::string face, line, deepEdge, hot, focus, hotEdge;
  std::string entryFace;  // grouped controls' joined face (empty: none)
  std::string groupLine, groupHighlightedLine, groupHighlightedBack, groupCaption;
  std::string popupLine, popupSelectedBack, popupSelectedEdge, popupPopupedBack, popupPopupedEdge, popupToolBar;
  std::string menuEntryBack, menuEntryEdge;
  std::string fileNormal, fileSelected, filePopuped;
  std::string fileNormalText, fileSelectedText, filePopupedText;
  std::string systemButtonEdge, systemButtonNormal, systemButtonSelected, systemButtonPopuped;
  std::string menuSelectedEdge;
  std::string groupsAreaEdges;  // the plain groups area's border thickness
  std::string backstageLeft, backstageRight, backGlyph;
};

std::map<std::string, std::string> RibbonPartsIn(const RibbonPalette& c) {
  std::map<std::string, std::string> parts;
  parts["RibbonFrameCaptionActive.xaml"] = "<Border Name='Border' Background='" + c.captionActive + "'/>";
  parts["RibbonFrameCaptionInactive.xaml"] = "<Border Name='Border' Background='" + c.captionInactive + "'/>";
  parts["RibbonFrameSystemButtonNormal.xaml"] = RibbonSystemButton(c.systemButtonNormal, c.systemButtonEdge);
  parts["RibbonFrameSystemButtonSelected.xaml"] = RibbonSystemButton(c.systemButtonSelected, c.systemButtonEdge);
  parts["RibbonFrameSystemButtonPopuped.xaml"] = RibbonSystemButton(c.systemButtonPopuped, c.systemButtonEdge);
  // Grouped controls: joined faces, parted by one line inside a run.
  parts["RibbonGroupControlEntry.xaml"] = RibbonBox(c.entryFace, c.line, "0,1,1,1");
  parts["RibbonGroupControlEntryLeft.xaml"] = RibbonBox(c.entryFace, c.line, "1,1,1,1");
  parts["RibbonGroupControlEntryLeftRight.xaml"] = RibbonBox(c.entryFace, c.line, "1");
  parts["RibbonGroupControlEntryRight.xaml"] = RibbonBox(c.entryFace, c.line, "0,1,1,1");
  parts["RibbonGroupRect.xaml"] = RibbonBox(c.face, c.line, c.groupsAreaEdges.c_str());
  parts["RibbonScrollButtonLeft.xaml"] = RibbonBox(c.face, c.line, "1");
  parts["RibbonScrollButtonRight.xaml"] = RibbonBox(c.face, c.line, "1");
  parts["RibbonTabHighlighted.xaml"] = RibbonTab(c.hot, c.line);
  parts["RibbonTabSelected.xaml"] = RibbonTab(c.face, c.line);
  parts["RibbonTabSelectedFocused.xaml"] = RibbonTab(c.face, c.focus);
  parts["RibbonTabSelectedHighlighted.xaml"] = RibbonTab(c.face, c.hotEdge);
  for (const RibbonContextTint& tint : kRibbonTints) {
    const std::string name = tint.name;
    parts["RibbonGroupRect" + name + ".xaml"] = RibbonBox(c.face, tint.edge, "0,2,0,1");
    // The header: the tint with its edge colour along the top.
    parts["RibbonContextTab" + name + ".xaml"] = RibbonBox(tint.light, tint.edge, "0,3,0,0");
    parts["RibbonTabSelected" + name + ".xaml"] = RibbonTab(c.face, tint.edge);
    parts["RibbonTabSelectedFocused" + name + ".xaml"] = RibbonTab(tint.light, c.focus);
    parts["RibbonTabSelectedHighlighted" + name + ".xaml"] = RibbonTab(tint.light, tint.edge);
  }
  parts["RibbonFrameCaptionBackstageLeft.xaml"] = RibbonBox(c.backstageLeft, c.line, "0,0,1,0");
  parts["RibbonFrameCaptionBackstageRight.xaml"] = RibbonBox(c.backstageRight, c.line, "0");
  // The application menu.
  parts["SystemPopupBarEntry.xaml"] = RibbonBox(c.menuEntryBack, c.menuEntryEdge, "1");
  parts["SystemPopupBarButtonNormal.xaml"] = RibbonBox(c.face, c.line, "1");
  parts["SystemPopupBarButtonSelected.xaml"] = RibbonBox(c.popupSelectedBack, c.menuSelectedEdge, "1");
  parts["RibbonFrameSystemMenuNormal.xaml"] = RibbonFileTab(c.fileNormal, c.line, c.fileNormalText);
  parts["RibbonFrameSystemMenuSelected.xaml"] = RibbonFileTab(c.fileSelected, c.line, c.fileSelectedText);
  parts["RibbonFrameSystemMenuPopuped.xaml"] = RibbonFileTab(c.filePopuped, c.line, c.filePopupedText);
  // Groups and reduced groups.
  parts["RibbonGroupNormal.xaml"] = RibbonGroup(c.groupLine, "", c.groupCaption);
  parts["RibbonGroupHighlighted.xaml"] = RibbonGroup(c.groupHighlightedLine, c.groupHighlightedBack, c.groupCaption);
  parts["RibbonGroupPopupNormal.xaml"] = RibbonBox("", c.popupLine, "0,0,1,0", "0,0,0,1");
  parts["RibbonGroupPopupSelected.xaml"] = RibbonBox(c.popupSelectedBack, c.popupSelectedEdge, "1");
  parts["RibbonGroupPopupPopuped.xaml"] = RibbonBox(c.popupPopupedBack, c.popupPopupedEdge, "1");
  parts["RibbonGroupPopupToolBar.xaml"] = RibbonBox("", c.popupToolBar, "1");
  parts["RibbonBackstageBackButtonLeft.xaml"] = RibbonBackButton(false, c.backGlyph);
  parts["RibbonBackstageBackButtonRight.xaml"] = RibbonBackButton(true, c.backGlyph);
  return parts;
}

}  // namespace

std::map<std::string, std::string> RibbonMarkupParts() {
  RibbonPalette c;
  c.captionActive = RibbonSys("ActiveCaption");
  c.captionInactive = RibbonSys("InactiveCaption");
  c.face = RibbonSys("Control");
  c.line = RibbonSys("ControlDark");
  c.deepEdge = RibbonSys("ControlDarkDark");
  c.hot = RibbonSys("GradientActiveCaption");
  c.focus = RibbonSys("Highlight");
  c.hotEdge = RibbonSys("HotTrack");
  c.entryFace = RibbonSys("ControlLightLight");
  c.groupLine = c.groupHighlightedLine = c.line;
  c.groupHighlightedBack = RibbonSys("ControlLightLight");
  c.groupCaption = RibbonSys("ControlText");
  c.popupLine = c.popupToolBar = c.line;
  c.popupSelectedBack = c.hot;
  c.popupSelectedEdge = c.line;
  c.menuSelectedEdge = c.focus;
  c.groupsAreaEdges = "0,1,0,1";
  c.popupPopupedBack = c.line;
  c.popupPopupedEdge = c.deepEdge;
  c.menuEntryBack = c.face;
  c.menuEntryEdge = c.deepEdge;
  c.fileNormal = RibbonSys("Highlight");
  c.fileSelected = RibbonSys("HotTrack");
  c.filePopuped = c.deepEdge;
  c.fileNormalText = c.fileSelectedText = c.filePopupedText = RibbonSys("HighlightText");
  c.systemButtonEdge = c.deepEdge;
  c.systemButtonNormal = c.face;
  c.systemButtonSelected = c.hot;
  c.systemButtonPopuped = c.line;
  c.backstageLeft = RibbonSys("Highlight");
  c.backstageRight = RibbonSys("ActiveCaption");
  c.backGlyph = RibbonSys("ControlText");
  return RibbonPartsIn(c);
}

std::map<std::string, std::string> FlatRibbonMarkupParts() {
  auto theme = [](const char* name) { return std::string("{x:Static Theme.Colors.") + name + "Brush}"; };
  RibbonPalette c;
  c.captionActive = theme("FrameCaptionActiveBack");
  c.captionInactive = theme("FrameCaptionInactiveBack");
  c.face = theme("TabSelectedLight");
  c.line = theme("GroupRect");
  c.deepEdge = theme("GroupPopupPopupedBorder");
  c.hot = theme("GroupPopupSelectedBack");
  c.focus = theme("TabSelectedFocusedDark");
  c.hotEdge = theme("TabSelectedHighlightedDark");
  c.groupLine = theme("GroupNormal");
  c.groupHighlightedLine = theme("GroupHighlighted");
  c.groupCaption = theme("GroupNormal");
  c.popupLine = theme("GroupPopupNormal");
  c.popupSelectedBack = theme("GroupPopupSelectedBack");
  c.popupSelectedEdge = theme("GroupPopupSelectedBorder");
  c.popupPopupedBack = theme("GroupPopupPopupedBack");
  c.popupPopupedEdge = theme("GroupPopupPopupedBorder");
  c.popupToolBar = theme("GroupPopupToolbar");
  c.menuEntryBack = theme("SystemPopupBarEntryBack");
  c.menuEntryEdge = theme("SystemPopupBarEntryBorder");
  c.fileNormal = theme("FrameSystemMenuNormalBack");
  c.fileSelected = theme("FrameSystemMenuSelectedBack");
  c.filePopuped = theme("FrameSystemMenuPopupedBack");
  c.fileNormalText = theme("FrameSystemMenuNormalText");
  c.fileSelectedText = theme("FrameSystemMenuSelectedText");
  c.filePopupedText = theme("FrameSystemMenuPopupedText");
  c.systemButtonEdge = c.line;
  c.systemButtonNormal = c.fileNormal;
  c.systemButtonSelected = c.fileSelected;
  c.systemButtonPopuped = c.filePopuped;
  c.menuSelectedEdge = c.popupSelectedEdge;
  // Open at the top, where the selected tab joins it.
  c.groupsAreaEdges = "0,0,0,1";
  c.backstageLeft = theme("FrameCaptionBackstageLeft");
  c.backstageRight = theme("FrameCaptionBackstageRight");
  c.backGlyph = theme("FrameSystemMenuNormalText");
  return RibbonPartsIn(c);
}

}  // namespace themeart
