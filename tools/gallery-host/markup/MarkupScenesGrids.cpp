// Grid scenes of the markup page: the table panel's definitions, spans,
// limits and clipping, and the uniform grid.
#include "platform/platform.h"

#include "tools/gallery-host/markup/MarkupScenes.h"

namespace galleryhost {

// Supplies the markup page's scenes for grid layout as one constant table, built once and handed
// out by reference. Each entry holds an identifier, a title, a description and one or more markup
// texts, and each text is a complete element tree of its own. No entry gives a step function,
// unlike the clicked or scrolled scenes elsewhere, so what these pictures show comes from the
// markup alone. The descriptions quote sizes, counts and left-to-right order from the markup, so a
// change to a width, a child or the order of the texts has to be made in both places.
const std::vector<MarkupScene>& markupGridScenes() {
  // The list is built on the first call and lives until the program ends; C++ runs this
  // initialisation once even if threads race to it. The numbers are chosen so that each rule
  // shows. In the 300 px grid, 50 px and the Auto column come off first: were Auto 70 px, the
  // remaining 180 would split into 60 and 120. In the 240 px grid equal shares would be 80 each,
  // but the limits force 100 and 30, leaving 110. Ten uniform children overflow 3 x 3, so 4 x 4
  // leaves 16 - 10 = 6 cells empty.
  static const std::vector<MarkupScene> scenes = {
      {L"markup-grid-lengths",
       L"Grid columns and rows in pixels, to their content and by stars",
       L"Columns: 50 px, Auto (as wide as \"Auto col\"), * and 2* sharing the rest one to two. Rows: Auto, "
       L"28 px and * taking what the 150 px grid has left.",
       {L"<Grid Width=\"300\" Height=\"150\" Background=\"#F4F8FC\">\n"
        L"  <Grid.ColumnDefinitions>\n"
        L"    <ColumnDefinition Width=\"50\"/>\n"
        L"    <ColumnDefinition Width=\"Auto\"/>\n"
        L"    <ColumnDefinition Width=\"*\"/>\n"
        L"    <ColumnDefinition Width=\"2*\"/>\n"
        L"  </Grid.ColumnDefinitions>\n"
        L"  <Grid.RowDefinitions>\n"
        L"    <RowDefinition Height=\"Auto\"/>\n"
        L"    <RowDefinition Height=\"28\"/>\n"
        L"    <RowDefinition Height=\"*\"/>\n"
        L"  </Grid.RowDefinitions>\n"
        L"  <Border Background=\"#2F6FBA\" Margin=\"1\">\n"
        L"    <TextBlock Foreground=\"White\" Text=\"50 px\"/>\n"
        L"  </Border>\n"
        L"  <Border Grid.Column=\"1\" Background=\"#D9822B\" Margin=\"1\">\n"
        L"    <TextBlock Foreground=\"White\" Text=\"Auto col\"/>\n"
        L"  </Border>\n"
        L"  <Border Grid.Column=\"2\" Background=\"#3A8F4E\" Margin=\"1\">\n"
        L"    <TextBlock Foreground=\"White\" Text=\"*\"/>\n"
        L"  </Border>\n"
        L"  <Border Grid.Column=\"3\" Background=\"#6A4C93\" Margin=\"1\">\n"
        L"    <TextBlock Foreground=\"White\" Text=\"2*\"/>\n"
        L"  </Border>\n"
        L"  <Border Grid.Row=\"1\" Grid.Column=\"2\" Margin=\"1\"\n"
        L"          Background=\"#BFD7F2\"/>\n"
        L"  <Border Grid.Row=\"2\" Grid.Column=\"3\" Margin=\"1\"\n"
        L"          Background=\"#FFE08A\">\n"
        L"    <TextBlock Text=\"* row\"/>\n"
        L"  </Border>\n"
        L"</Grid>"}},
      {L"markup-grid-spans",
       L"Grid spans, minimums and maximums",
       L"Left: a cell spanning two columns, one spanning two rows, one spanning both. Right: three star columns "
       L"in 240 px, the first held to at least 100 px, the second to at most 30 px; the third takes the rest.",
       {L"<Grid Width=\"180\" Height=\"120\" Background=\"#F4F8FC\">\n"
        L"  <Grid.ColumnDefinitions>\n"
        L"    <ColumnDefinition/><ColumnDefinition/>\n"
        L"    <ColumnDefinition/>\n"
        L"  </Grid.ColumnDefinitions>\n"
        L"  <Grid.RowDefinitions>\n"
        L"    <RowDefinition/><RowDefinition/>\n"
        L"    <RowDefinition/>\n"
        L"  </Grid.RowDefinitions>\n"
        L"  <Border Grid.ColumnSpan=\"2\" Margin=\"2\"\n"
        L"          Background=\"#2F6FBA\"/>\n"
        L"  <Border Grid.Column=\"2\" Grid.RowSpan=\"2\" Margin=\"2\"\n"
        L"          Background=\"#D9822B\"/>\n"
        L"  <Border Grid.Row=\"1\" Grid.ColumnSpan=\"2\"\n"
        L"          Grid.RowSpan=\"2\" Margin=\"2\"\n"
        L"          Background=\"#3A8F4E\"/>\n"
        L"  <Border Grid.Row=\"2\" Grid.Column=\"2\" Margin=\"2\"\n"
        L"          Background=\"#6A4C93\"/>\n"
        L"</Grid>",
        L"<Grid Width=\"240\" Height=\"60\" Background=\"#F4F8FC\">\n"
        L"  <Grid.ColumnDefinitions>\n"
        L"    <ColumnDefinition Width=\"*\" MinWidth=\"100\"/>\n"
        L"    <ColumnDefinition Width=\"*\" MaxWidth=\"30\"/>\n"
        L"    <ColumnDefinition Width=\"*\"/>\n"
        L"  </Grid.ColumnDefinitions>\n"
        L"  <Border Margin=\"1\" Background=\"#2F6FBA\">\n"
        L"    <TextBlock Foreground=\"White\" Text=\"min 100\"/>\n"
        L"  </Border>\n"
        L"  <Border Grid.Column=\"1\" Margin=\"1\"\n"
        L"          Background=\"#D9822B\">\n"
        L"    <TextBlock Foreground=\"White\" Text=\"30\"/>\n"
        L"  </Border>\n"
        L"  <Border Grid.Column=\"2\" Margin=\"1\"\n"
        L"          Background=\"#3A8F4E\">\n"
        L"    <TextBlock Foreground=\"White\" Text=\"rest\"/>\n"
        L"  </Border>\n"
        L"</Grid>"}},
      {L"markup-grid-clipped",
       L"A grid wider than its panel, clipped",
       L"Two 110 px columns (220 px) in a border 160 px wide that clips: the second column is cut at the "
       L"border's right edge.",
       {L"<Border Width=\"160\" ClipToBounds=\"True\"\n"
        L"        BorderBrush=\"#17375D\" BorderThickness=\"1\">\n"
        L"  <Grid Width=\"220\" Height=\"60\" HorizontalAlignment=\"Left\">\n"
        L"    <Grid.ColumnDefinitions>\n"
        L"      <ColumnDefinition Width=\"110\"/>\n"
        L"      <ColumnDefinition Width=\"110\"/>\n"
        L"    </Grid.ColumnDefinitions>\n"
        L"    <Border Margin=\"2\" Background=\"#2F6FBA\">\n"
        L"      <TextBlock Foreground=\"White\" Text=\"first column\"/>\n"
        L"    </Border>\n"
        L"    <Border Grid.Column=\"1\" Margin=\"2\"\n"
        L"            Background=\"#D9822B\">\n"
        L"      <TextBlock Foreground=\"White\"\n"
        L"        Text=\"second column, cut\"/>\n"
        L"    </Border>\n"
        L"  </Grid>\n"
        L"</Border>"}},
      {L"markup-uniform-grids",
       L"Uniform grids: nine children, ten children, and FirstColumn",
       L"Nine children make a 3 x 3 table; ten make 4 x 4 with six cells empty; with Columns=\"3\" and "
       L"FirstColumn=\"2\" the first row starts in its third cell.",
       {L"<UniformGrid Width=\"96\" Height=\"96\"\n"
        L"             Background=\"#F4F8FC\">\n"
        L"  <Border Margin=\"2\" Background=\"#2F6FBA\"/>\n"
        L"  <Border Margin=\"2\" Background=\"#D9822B\"/>\n"
        L"  <Border Margin=\"2\" Background=\"#3A8F4E\"/>\n"
        L"  <Border Margin=\"2\" Background=\"#6A4C93\"/>\n"
        L"  <Border Margin=\"2\" Background=\"#2F6FBA\"/>\n"
        L"  <Border Margin=\"2\" Background=\"#D9822B\"/>\n"
        L"  <Border Margin=\"2\" Background=\"#3A8F4E\"/>\n"
        L"  <Border Margin=\"2\" Background=\"#6A4C93\"/>\n"
        L"  <Border Margin=\"2\" Background=\"#2F6FBA\"/>\n"
        L"</UniformGrid>",
        L"<UniformGrid Width=\"96\" Height=\"96\"\n"
        L"             Background=\"#F4F8FC\">\n"
        L"  <Border Margin=\"2\" Background=\"#2F6FBA\"/>\n"
        L"  <Border Margin=\"2\" Background=\"#D9822B\"/>\n"
        L"  <Border Margin=\"2\" Background=\"#3A8F4E\"/>\n"
        L"  <Border Margin=\"2\" Background=\"#6A4C93\"/>\n"
        L"  <Border Margin=\"2\" Background=\"#2F6FBA\"/>\n"
        L"  <Border Margin=\"2\" Background=\"#D9822B\"/>\n"
        L"  <Border Margin=\"2\" Background=\"#3A8F4E\"/>\n"
        L"  <Border Margin=\"2\" Background=\"#6A4C93\"/>\n"
        L"  <Border Margin=\"2\" Background=\"#2F6FBA\"/>\n"
        L"  <Border Margin=\"2\" Background=\"#D9822B\"/>\n"
        L"</UniformGrid>",
        L"<UniformGrid Columns=\"3\" FirstColumn=\"2\"\n"
        L"             Width=\"96\" Height=\"96\"\n"
        L"             Background=\"#F4F8FC\">\n"
        L"  <Border Margin=\"2\" Background=\"#2F6FBA\"/>\n"
        L"  <Border Margin=\"2\" Background=\"#D9822B\"/>\n"
        L"  <Border Margin=\"2\" Background=\"#3A8F4E\"/>\n"
        L"  <Border Margin=\"2\" Background=\"#6A4C93\"/>\n"
        L"  <Border Margin=\"2\" Background=\"#2F6FBA\"/>\n"
        L"</UniformGrid>"}},
  };
  // Each call returns the same object, so a caller may keep the reference, or pointers to its
  // entries, for the rest of the run. That holds because the vector is static and const: as an
  // ordinary local it would leave the reference dangling, and if it could grow, its entries could
  // move.
  return scenes;
}

}  // namespace galleryhost
