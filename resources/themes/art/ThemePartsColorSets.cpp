// The flat INIs' colour-state sets: the buttons of menus, the ribbon and
// tool bars, the menu title bar, check boxes, check marks and combo boxes,
// and the flat looks' own bar, glyph, workspace and edit-text colours, each
// key a colour of the flat theme's palette.
#include "ThemeParts.h"

#include <string>

namespace themeart {

void AddColorSetFlatKeys(std::vector<FlatKey>& keys) {
  auto add = [&keys](const char* section, std::initializer_list<std::pair<const char*, const char*>> pairs) {
    for (const auto& [key, role] : pairs) keys.push_back({section, key, role});
  };
  // A button at rest lies on the face without a frame; checked it takes the
  // inactive selection's face, hot the hot face framed in the accent.
  // The menu set's pushed text is the text of a menu-bar item whose menu is
  // open, which lies on the menu's face, not on the pressed colour.
  for (const char* section : {"CommandBars.Menu", "CommandBars.Ribbon", "CommandBars.Toolbar"})
    add(section, {{"ButtonText", "text"},
                  {"ButtonTextHighlight", "textHot"},
                  {"ButtonTextPushed", std::string(section) == "CommandBars.Menu" ? "text" : "pressedText"},
                  {"ButtonTextDisabled", "textDisabled"},
                  {"ButtonTextChecked", "inactiveText"},
                  {"ButtonTextCheckedHighlight", "textHot"},
                  {"ButtonBack", "face"},
                  {"ButtonBackHighlight", "hot"},
                  {"ButtonBackPushed", "pressed"},
                  {"ButtonBackDisabled", "backDisabled"},
                  {"ButtonBackChecked", "inactive"},
                  {"ButtonBackCheckedHighlight", "hot"},
                  {"ButtonBorder", "face"},
                  {"ButtonBorderHighlight", "borderHot"},
                  {"ButtonBorderPushed", "borderPushed"},
                  {"ButtonBorderDisabled", "borderDisabled"},
                  {"ButtonBorderChecked", "inactive"},
                  {"ButtonBorderCheckedHighlight", "borderHot"}});
  add("CommandBars.Menu", {{"Back", "face"},
                           {"Border", "border"},
                           {"Gripper", "face"},
                           {"SeparatorLight", "face"},
                           {"SeparatorDark", "border"}});
  add("CommandBars.MenuTitleBar", {{"Text", "text"},
                                   {"TextInactive", "textDisabled"},
                                   {"TextBack", "pane"},
                                   {"TextBackInactive", "pane"}});
  add("CommandBars.Ribbon", {{"TabTextInactive", "text"}, {"TabBackInactive", "face"}});
  add("CommandBars.Toolbar", {{"Back", "face"},
                              {"ActiveBack", "pane"},
                              {"InactiveBack", "header"},
                              {"Border", "border"},
                              {"ActiveBorder", "pane"},
                              {"InactiveBorder", "header"},
                              {"BorderEdit", "border"},
                              {"Gripper", "mark"},
                              {"DisabledIcon", "markDisabled"},
                              {"SeparatorLight", "face"},
                              {"SeparatorDark", "border"},
                              {"GripperFloating", "header"},
                              {"GripperFloatingText", "text"}});
  add("CommandBars.CheckBox", {{"Mark", "mark"},
                               {"MarkPushed", "pressedText"},
                               {"MarkHighlight", "markHot"},
                               {"MarkDisabled", "markDisabled"},
                               {"Back", "client"},
                               {"BackHighlight", "hot"},
                               {"BackPushed", "pressed"},
                               {"BackDisabled", "backDisabled"},
                               {"Border", "border"},
                               {"BorderPushed", "borderPushed"},
                               {"BorderHighlight", "borderHot"},
                               {"BorderDisabled", "borderDisabled"}});
  // The flat looks' own colours: bar faces, glyphs, the workspace and the
  // text of edit fields.
  add("CommandBars", {{"Back", "face"},
                      {"Glyph", "mark"},
                      {"GlyphHighlight", "markHot"},
                      {"GlyphPushed", "pressedText"},
                      {"GlyphDisabled", "markDisabled"},
                      {"WorkspaceLight", "pane"},
                      {"WorkspaceDark", "header"},
                      {"EditText", "text"},
                      {"EditTextDisabled", "textDisabled"},
                      {"EditTextHighlight", "textHot"},
                      // Windows 11's bar faces by the frame's activity.
                      {"ActiveBack", "pane"},
                      {"InactiveBack", "header"}});
  add("CommandBars", {{"CheckMark", "text"},
                      {"CheckMarkHighlight", "textHot"},
                      {"CheckMarkPushed", "pressedText"},
                      {"CheckMarkDisabled", "textDisabled"},
                      {"CheckMarkBack", "inactive"},
                      {"CheckMarkBackHighlight", "hot"},
                      {"CheckMarkBackPushed", "pressed"},
                      {"CheckMarkBackDisabled", "backDisabled"},
                      {"ComboBoxBack", "client"},
                      {"ComboBoxBackHighlight", "client"},
                      {"ComboBoxBackDropped", "client"},
                      {"ComboBoxBackDisabled", "backDisabled"},
                      {"ComboBoxBorder", "border"},
                      {"ComboBoxBorderHighlight", "borderHot"},
                      {"ComboBoxBorderDropped", "borderPushed"},
                      {"ComboBoxBorderDisabled", "borderDisabled"},
                      {"DropDownBack", "client"},
                      {"DropDownBackHighlight", "hot"},
                      {"DropDownBackDropped", "pressed"},
                      {"DropDownBackDisabled", "backDisabled"},
                      {"DropDownBorder", "client"},
                      {"DropDownBorderHighlight", "borderHot"},
                      {"DropDownBorderDropped", "borderPushed"},
                      {"DropDownBorderDisabled", "backDisabled"},
                      {"DropDownMarker", "mark"},
                      {"DropDownMarkerHighlight", "markHot"},
                      {"DropDownMarkerDropped", "pressedText"},
                      {"DropDownMarkerDisabled", "markDisabled"}});
}

}  // namespace themeart
