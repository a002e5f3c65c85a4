// Layout scenes of the markup page: the panels, and brushes found by key.
#include "platform/platform.h"

#include "tools/gallery-host/markup/MarkupScenes.h"

namespace galleryhost {

// Builds the table of layout examples once and hands out a read-only reference to it. Each entry
// holds a key, a title, a description and one or two markup strings; the dock panel entry has two,
// which differ in LastChildFill and in the width given to the last child. Nothing is parsed or
// drawn here: the markup is plain text to the compiler, so a misspelt element or attribute does
// not stop the build. The entries end with the markup list and name no function to run on the
// scene, so what they show comes from the markup itself.
const std::vector<MarkupScene>& markupLayoutScenes() {
  // Adjacent literals join into one markup string and a comma starts the next, so losing the comma
  // between two examples merges them without an error. Sizes can be checked by hand. In the 150 by
  // 96 dock panel the top strip leaves 150 by 80, left leaves 126, right leaves 110, and bottom
  // leaves 110 by 68 for the last child. In the wrap panel three 44 px cells take 132 of 150 px
  // and a fourth would need 176, so seven children make lines of 3, 3 and 1. Accent is declared
  // before the border that looks it up, as StaticResource needs.
  static const std::vector<MarkupScene> scenes = {
      {L"markup-stack-panels",
       L"Stack panels, vertical and horizontal",
       L"Vertical (the default) stacks downwards, each child as wide as the panel or wider; horizontal "
       L"stacks to the right.",
       {L"<StackPanel Width=\"90\" Background=\"#F4F8FC\">\n"
        L"  <Border Height=\"18\" Background=\"#2F6FBA\"/>\n"
        L"  <Border Height=\"10\" Background=\"#D9822B\"/>\n"
        L"  <Border Height=\"24\" Width=\"50\"\n"
        L"          Background=\"#3A8F4E\"/>\n"
        L"</StackPanel>",
        L"<StackPanel Orientation=\"Horizontal\"\n"
        L"            Height=\"52\" Background=\"#F4F8FC\">\n"
        L"  <Border Width=\"18\" Background=\"#2F6FBA\"/>\n"
        L"  <Border Width=\"30\" Background=\"#D9822B\"/>\n"
        L"  <Border Width=\"24\" Height=\"30\"\n"
        L"          Background=\"#3A8F4E\"/>\n"
        L"</StackPanel>"}},
      {L"markup-dock-panels",
       L"Dock panels with and without LastChildFill",
       L"Top, left, right and bottom take their sides in order; the last child fills what is left, or, "
       L"without LastChildFill, docks left like the others.",
       {L"<DockPanel Width=\"150\" Height=\"96\" Background=\"#F4F8FC\">\n"
        L"  <Border DockPanel.Dock=\"Top\" Height=\"16\"\n"
        L"          Background=\"#2F6FBA\"/>\n"
        L"  <Border DockPanel.Dock=\"Left\" Width=\"24\"\n"
        L"          Background=\"#D9822B\"/>\n"
        L"  <Border DockPanel.Dock=\"Right\" Width=\"16\"\n"
        L"          Background=\"#3A8F4E\"/>\n"
        L"  <Border DockPanel.Dock=\"Bottom\" Height=\"12\"\n"
        L"          Background=\"#6A4C93\"/>\n"
        L"  <Border Background=\"#BFD7F2\"/>\n"
        L"</DockPanel>",
        L"<DockPanel Width=\"150\" Height=\"96\" Background=\"#F4F8FC\"\n"
        L"           LastChildFill=\"False\">\n"
        L"  <Border DockPanel.Dock=\"Top\" Height=\"16\"\n"
        L"          Background=\"#2F6FBA\"/>\n"
        L"  <Border DockPanel.Dock=\"Left\" Width=\"24\"\n"
        L"          Background=\"#D9822B\"/>\n"
        L"  <Border DockPanel.Dock=\"Right\" Width=\"16\"\n"
        L"          Background=\"#3A8F4E\"/>\n"
        L"  <Border DockPanel.Dock=\"Bottom\" Height=\"12\"\n"
        L"          Background=\"#6A4C93\"/>\n"
        L"  <Border Width=\"30\" Background=\"#BFD7F2\"/>\n"
        L"</DockPanel>"}},
      {L"markup-wrap-panel",
       L"A wrap panel with ItemWidth",
       L"Seven children of different widths, each given a 44 px cell: three to a line in 150 px.",
       {L"<WrapPanel Width=\"150\" ItemWidth=\"44\" Background=\"#F4F8FC\">\n"
        L"  <Border Height=\"20\" Background=\"#2F6FBA\"/>\n"
        L"  <Border Height=\"26\" Background=\"#D9822B\"/>\n"
        L"  <Border Height=\"20\" Background=\"#3A8F4E\"/>\n"
        L"  <Border Height=\"14\" Background=\"#6A4C93\"/>\n"
        L"  <Border Height=\"20\" Background=\"#BFD7F2\"/>\n"
        L"  <Border Height=\"20\" Background=\"#17375D\"/>\n"
        L"  <Border Height=\"30\" Background=\"#E0A458\"/>\n"
        L"</WrapPanel>"}},
      {L"markup-canvas",
       L"A canvas with all four offsets",
       L"Left and top, right and top, left and bottom, right and bottom: each child 10 px from its corner.",
       {L"<Canvas Width=\"160\" Height=\"96\" Background=\"#F4F8FC\">\n"
        L"  <Border Canvas.Left=\"10\" Canvas.Top=\"10\"\n"
        L"          Width=\"40\" Height=\"24\" Background=\"#2F6FBA\"/>\n"
        L"  <Border Canvas.Right=\"10\" Canvas.Top=\"10\"\n"
        L"          Width=\"40\" Height=\"24\" Background=\"#D9822B\"/>\n"
        L"  <Border Canvas.Left=\"10\" Canvas.Bottom=\"10\"\n"
        L"          Width=\"40\" Height=\"24\" Background=\"#3A8F4E\"/>\n"
        L"  <Border Canvas.Right=\"10\" Canvas.Bottom=\"10\"\n"
        L"          Width=\"40\" Height=\"24\" Background=\"#6A4C93\"/>\n"
        L"</Canvas>"}},
      {L"markup-brushes-by-key",
       L"Brushes by x:Static and by resource key",
       L"The system's highlight and window-frame brushes, a key declared in the panel's resources, and a "
       L"system brush key nobody declares, which falls back to the system colour.",
       {L"<StackPanel Width=\"160\">\n"
        L"  <StackPanel.Resources>\n"
        L"    <SolidColorBrush x:Key=\"Accent\" Color=\"#D9822B\"/>\n"
        L"  </StackPanel.Resources>\n"
        L"  <Border Height=\"20\"\n"
        L"    Background=\"{x:Static SystemColors.HighlightBrush}\"/>\n"
        L"  <Border Height=\"20\"\n"
        L"    Background=\"{x:Static SystemColors.WindowFrameBrush}\"/>\n"
        L"  <Border Height=\"20\" Background=\"{StaticResource Accent}\"/>\n"
        L"  <Border Height=\"20\" Background=\"{StaticResource\n"
        L"    {x:Static SystemColors.InfoBrushKey}}\"/>\n"
        L"</StackPanel>"}},
  };
  // The vector is static, so the reference stays valid after the return and later calls get the
  // same table without rebuilding it. The language runs the initialisation once even if two
  // threads make the first call together. The vector keeps the order of the list above.
  return scenes;
}

}  // namespace galleryhost
