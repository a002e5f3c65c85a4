// The default looks' markup ribbon: the 67 XAML parts its painter draws
// (the caption, the round system button, grouped-control joins, the groups
// area in its plain and seven coloured forms, scroll buttons, tabs in each
// state and context colour, the backstage caption halves, the application
// menu's pieces, the group frames with their caption text blocks, the file
// tab and the backstage back button), all in the system's colours.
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
std::string RibbonGroup(bool highlighted) {
  std::ostringstream x;
  x << "<Border Name='Border' Margin='0,0,0,1' BorderThickness='0,0,1,0' BorderBrush='" << RibbonSys("ControlDark")
    << "'" << (highlighted ? " Background='" + RibbonSys("ControlLightLight") + "'" : std::string()) << ">"
    << "<Grid><Grid.RowDefinitions><RowDefinition/><RowDefinition Height='Auto'/></Grid.RowDefinitions>"
    << "<TextBlock Grid.Row='1' Name='CaptionText' HorizontalAlignment='Center' Margin='2,0,2,2' Foreground='"
    << RibbonSys("ControlText") << "'/></Grid></Border>";
  return x.str();
}

// A scroll button: a raised face with a one-pixel outline.
std::string RibbonScroll() { return RibbonBox(RibbonSys("Control"), RibbonSys("ControlDark"), "1"); }

// The round system button, as a square face with cut corners (whole pixels).
std::string RibbonSystemButton(const char* fill) {
  std::ostringstream x;
  x << "<Border Name='Border' Margin='3' BorderThickness='1' CornerRadius='0' BorderBrush='"
    << RibbonSys("ControlDarkDark") << "' Background='" << RibbonSys(fill) << "'/>";
  return x.str();
}

// The file tab: a face with its caption centred.
std::string RibbonFileTab(const char* fill) {
  std::ostringstream x;
  x << "<Border Name='Border' Background='" << RibbonSys(fill) << "' BorderThickness='1,1,1,0' BorderBrush='"
    << RibbonSys("ControlDark") << "'><TextBlock Name='Caption' HorizontalAlignment='Center' "
    << "VerticalAlignment='Center' Foreground='" << RibbonSys("HighlightText") << "'/></Border>";
  return x.str();
}

// The back button: a ring of one-pixel rectangles with an arrow inside, on
// a 35-pixel square.
std::string RibbonBackButton(bool rightToLeft) {
  std::ostringstream x;
  x << "<Canvas Name='Canvas' Width='35' Height='35'>";
  auto rect = [&x](int l, int t, int w, int h) {
    x << "<Rectangle Name='Fill' Canvas.Left='" << l << "' Canvas.Top='" << t << "' Width='" << w << "' Height='" << h
      << "' Fill='" << RibbonSys("ControlText") << "'/>";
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

}  // namespace

std::map<std::string, std::string> RibbonMarkupParts() {
  std::map<std::string, std::string> parts;
  const std::string face = RibbonSys("Control");
  const std::string dark = RibbonSys("ControlDark");
  const std::string light = RibbonSys("ControlLightLight");
  const std::string hot = RibbonSys("GradientActiveCaption");
  parts["RibbonFrameCaptionActive.xaml"] = "<Border Name='Border' Background='" + RibbonSys("ActiveCaption") + "'/>";
  parts["RibbonFrameCaptionInactive.xaml"] =
      "<Border Name='Border' Background='" + RibbonSys("InactiveCaption") + "'/>";
  parts["RibbonFrameSystemButtonNormal.xaml"] = RibbonSystemButton("Control");
  parts["RibbonFrameSystemButtonSelected.xaml"] = RibbonSystemButton("GradientActiveCaption");
  parts["RibbonFrameSystemButtonPopuped.xaml"] = RibbonSystemButton("ControlDark");
  // Grouped controls: joined faces, parted by one line inside a run.
  parts["RibbonGroupControlEntry.xaml"] = RibbonBox(light, dark, "0,1,1,1");
  parts["RibbonGroupControlEntryLeft.xaml"] = RibbonBox(light, dark, "1,1,1,1");
  parts["RibbonGroupControlEntryLeftRight.xaml"] = RibbonBox(light, dark, "1");
  parts["RibbonGroupControlEntryRight.xaml"] = RibbonBox(light, dark, "0,1,1,1");
  parts["RibbonGroupRect.xaml"] = RibbonBox(face, dark, "0,1,0,1");
  parts["RibbonScrollButtonLeft.xaml"] = RibbonScroll();
  parts["RibbonScrollButtonRight.xaml"] = RibbonScroll();
  parts["RibbonTabHighlighted.xaml"] = RibbonTab(hot, dark);
  parts["RibbonTabSelected.xaml"] = RibbonTab(face, dark);
  parts["RibbonTabSelectedFocused.xaml"] = RibbonTab(face, RibbonSys("Highlight"));
  parts["RibbonTabSelectedHighlighted.xaml"] = RibbonTab(face, RibbonSys("HotTrack"));
  for (const RibbonContextTint& tint : kRibbonTints) {
    const std::string name = tint.name;
    parts["RibbonGroupRect" + name + ".xaml"] = RibbonBox(face, tint.edge, "0,2,0,1");
    // The header: the tint with its edge colour along the top.
    parts["RibbonContextTab" + name + ".xaml"] = RibbonBox(tint.light, tint.edge, "0,3,0,0");
    parts["RibbonTabSelected" + name + ".xaml"] = RibbonTab(face, tint.edge);
    parts["RibbonTabSelectedFocused" + name + ".xaml"] = RibbonTab(tint.light, RibbonSys("Highlight"));
    parts["RibbonTabSelectedHighlighted" + name + ".xaml"] = RibbonTab(tint.light, tint.edge);
  }
  parts["RibbonFrameCaptionBackstageLeft.xaml"] = RibbonBox(RibbonSys("Highlight"), dark, "0,0,1,0");
  parts["RibbonFrameCaptionBackstageRight.xaml"] = RibbonBox(RibbonSys("ActiveCaption"), dark, "0");
  // The application menu.
  parts["SystemPopupBarEntry.xaml"] = RibbonBox(face, RibbonSys("ControlDarkDark"), "1");
  parts["SystemPopupBarButtonNormal.xaml"] = RibbonBox(face, dark, "1");
  parts["SystemPopupBarButtonSelected.xaml"] = RibbonBox(hot, RibbonSys("Highlight"), "1");
  parts["RibbonFrameSystemMenuNormal.xaml"] = RibbonFileTab("Highlight");
  parts["RibbonFrameSystemMenuSelected.xaml"] = RibbonFileTab("HotTrack");
  parts["RibbonFrameSystemMenuPopuped.xaml"] = RibbonFileTab("ControlDarkDark");
  // Groups and reduced groups.
  parts["RibbonGroupNormal.xaml"] = RibbonGroup(false);
  parts["RibbonGroupHighlighted.xaml"] = RibbonGroup(true);
  parts["RibbonGroupPopupNormal.xaml"] = RibbonBox("", dark, "0,0,1,0", "0,0,0,1");
  parts["RibbonGroupPopupSelected.xaml"] = RibbonBox(hot, dark, "1");
  parts["RibbonGroupPopupPopuped.xaml"] = RibbonBox(dark, RibbonSys("ControlDarkDark"), "1");
  parts["RibbonGroupPopupToolBar.xaml"] = RibbonBox("", dark, "1");
  parts["RibbonBackstageBackButtonLeft.xaml"] = RibbonBackButton(false);
  parts["RibbonBackstageBackButtonRight.xaml"] = RibbonBackButton(true);
  return parts;
}

}  // namespace themeart
