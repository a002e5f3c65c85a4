// The flat INIs' ribbon keys: what the flat looks' ribbon painters read (the
// bar, tab and caption colours), the brushes they publish to their parts
// ("CommandBars.Ribbon.Xaml"), the context colours and the backstage
// caption. Under the caption (the header colour) the tab row lies on the
// face, the groups area and the selected tab that joins it on the pane
// colour; the hot and selected tab captions in the accent (a dark scheme
// gives its own); the context colours are the same tints in every scheme. The
// colour sets give "TabTextInactive" and "TabBackInactive"
// (ThemePartsColorSets.cpp).
#include <string>
#include <vector>

#include "ThemeParts.h"

namespace themeart {

void AddRibbonFlatKeys(std::vector<FlatKey>& keys) {
  auto add = [&keys](const char* section, std::initializer_list<std::pair<const char*, const char*>> pairs) {
    for (const auto& [key, role] : pairs) keys.push_back({section, key, role});
  };
  add("CommandBars.Ribbon", {{"RibbonFace", "pane"},
                             {"RibbonBorder", "border"},
                             {"RibbonInactiveFace", "face"},
                             {"RibbonInactiveFaceState", "face"},
                             {"MinimizedFrameEdgeShadow", "border"},
                             {"MinimizedFrameEdgeHighLight", "pane"},
                             {"ControlGroupOption", "mark"},
                             {"GroupCaption", "mark"},
                             {"TabBackInactiveState", "face"},
                             {"TabBackHighlighted", "hot"},
                             {"TabTextHighlighted", "accent"},
                             {"TabTextSelected", "accent"},
                             {"RibbonTabDelimeter", "border"},
                             {"TabBorderHighlighted", "border"},
                             {"TabBorderTabContext1", "border"},
                             {"TabBorderTabContext2", "face"},
                             {"TabBorderKeyTips", "accent"}});
  add("CommandBars.Ribbon.Xaml", {{"TabSelectedHighlightedDarkBrush", "borderHot"},
                                  {"TabSelectedHighlightedLightBrush", "face"},
                                  {"TabSelectedFocusedDarkBrush", "accent"},
                                  {"TabSelectedFocusedLightBrush", "face"},
                                  {"TabSelectedDarkBrush", "border"},
                                  {"TabSelectedLightBrush", "pane"},
                                  {"TabNormalBrush", "face"},
                                  {"GroupRectBrush", "border"},
                                  {"GroupPopupToolbarBrush", "border"},
                                  {"GroupPopupSelectedBorderBrush", "borderHot"},
                                  {"GroupPopupSelectedBackBrush", "hot"},
                                  {"GroupPopupPopupedBorderBrush", "borderPushed"},
                                  {"GroupPopupPopupedBackBrush", "hot"},
                                  {"GroupPopupNormalBrush", "border"},
                                  {"GroupNormalBrush", "border"},
                                  {"GroupHighlightedBrush", "border"},
                                  {"FrameSystemMenuSelectedBackBrush", "accentHot"},
                                  {"FrameSystemMenuSelectedTextBrush", "textOnAccent"},
                                  {"FrameSystemMenuPopupedBackBrush", "pressed"},
                                  {"FrameSystemMenuPopupedTextBrush", "pressedText"},
                                  {"FrameSystemMenuNormalBackBrush", "accent"},
                                  {"FrameSystemMenuNormalTextBrush", "textOnAccent"},
                                  {"FrameContextHeaderBackBrush", "=230 243 230"},
                                  {"FrameContextHeaderBorderBrush", "=73 163 73"},
                                  {"FrameContextHeaderTextBrush", "=73 138 73"},
                                  {"SystemPopupBarEntryBorderBrush", "border"},
                                  {"SystemPopupBarEntryBackBrush", "face"}});
  // The selected tab joins the groups area: the "none" entry is the face.
  add("CommandBars.Ribbon.TabContext", {{"ColorNoneBorder", "pane"},
                                        {"ColorNoneBack", "pane"},
                                        {"ColorNoneText", "text"},
                                        {"ColorBlueBorder", "=43 87 154"},
                                        {"ColorBlueBack", "=213 225 242"},
                                        {"ColorBlueText", "=62 109 181"},
                                        {"ColorYellowBorder", "=242 203 29"},
                                        {"ColorYellowBack", "=255 251 230"},
                                        {"ColorYellowText", "=152 119 21"},
                                        {"ColorGreenBorder", "=73 163 73"},
                                        {"ColorGreenBack", "=230 243 230"},
                                        {"ColorGreenText", "=73 138 73"},
                                        {"ColorRedBorder", "=226 101 102"},
                                        {"ColorRedBack", "=248 212 212"},
                                        {"ColorRedText", "=202 90 92"},
                                        {"ColorPurpleBorder", "=201 89 156"},
                                        {"ColorPurpleBack", "=252 240 247"},
                                        {"ColorPurpleText", "=161 64 122"},
                                        {"ColorCyanBorder", "=153 200 233"},
                                        {"ColorCyanBack", "=205 230 247"},
                                        {"ColorCyanText", "=1 89 138"},
                                        {"ColorOrangeBorder", "=255 157 0"},
                                        {"ColorOrangeBack", "=255 248 237"},
                                        {"ColorOrangeText", "=207 92 10"}});
  add("CommandBars.Ribbon.Backstage", {{"ButtonBackNormal", "accent"}, {"ButtonBackHighlighted", "accentHot"}});
}

}  // namespace themeart
