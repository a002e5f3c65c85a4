// The flat INIs' frame keys: the flat frames' metrics, border and caption
// colours and the caption buttons' colour sets ("CommandBars.Frame" for the
// Office-style frame, "Frame" and its state sections for the others), and
// the caption buttons over a ribbon's backstage view.
#include "ThemeParts.h"

namespace themeart {

void AddFrameFlatKeys(std::vector<FlatKey>& keys) {
  auto add = [&keys](const char* section, std::initializer_list<std::pair<const char*, const char*>> pairs) {
    for (const auto& [key, role] : pairs) keys.push_back({section, key, role});
  };
  // The caption lies on the header colour, outlined in the accent while
  // active; its buttons show the text colour, hot on the hot face, pressed
  // on the pressed face; the close button turns red.
  add("CommandBars.Frame", {{"CaptionHeight", "=26"},
                            {"CaptionButtonSize", "=46 26"},
                            {"IconMargin", "=6 0 4 0"},
                            {"FontSize", "=12"},
                            {"FontFace", "=Segoe UI"},
                            {"ActiveBorderColor", "accent"},
                            {"InactiveBorderColor", "border"},
                            {"ActiveFontColor", "text"},
                            {"InactiveFontColor", "textDisabled"},
                            {"CaptionBorder", "header"},
                            {"ActiveCaptionColor", "header"},
                            {"InactiveCaptionColor", "header"},
                            {"CaptionButtonActiveBorder", "header"},
                            {"CaptionButtonActiveFillColor", "text"},
                            {"CaptionButtonActiveBackgroundColor", "=-1"},
                            {"CaptionButtonInactiveBorder", "header"},
                            {"CaptionButtonInactiveFillColor", "textDisabled"},
                            {"CaptionButtonInactiveBackgroundColor", "=-1"},
                            {"CaptionButtonHotBorder", "hot"},
                            {"CaptionButtonHotFillColor", "textHot"},
                            {"CaptionButtonHotBackgroundColor", "hot"},
                            {"CaptionButtonPressedBorder", "pressed"},
                            {"CaptionButtonPressedFillColor", "pressedText"},
                            {"CaptionButtonPressedBackgroundColor", "pressed"},
                            {"CloseButtonActiveBorder", "header"},
                            {"CloseButtonActiveFillColor", "text"},
                            {"CloseButtonActiveBackgroundColor", "=-1"},
                            {"CloseButtonInactiveBorder", "header"},
                            {"CloseButtonInactiveFillColor", "textDisabled"},
                            {"CloseButtonInactiveBackgroundColor", "=-1"},
                            {"CloseButtonHotBorder", "=196 43 28"},
                            {"CloseButtonHotFillColor", "=255 255 255"},
                            {"CloseButtonHotBackgroundColor", "=196 43 28"},
                            {"CloseButtonPressedBorder", "=150 30 20"},
                            {"CloseButtonPressedFillColor", "=255 255 255"},
                            {"CloseButtonPressedBackgroundColor", "=150 30 20"}});
  // Over the backstage view the caption sits on the view's face.
  add("CommandBars.Ribbon.Backstage", {{"FrameCaptionActiveText", "text"},
                                       {"FrameCaptionInactiveText", "textDisabled"},
                                       {"FrameCaptionButtonInactiveFill", "textDisabled"},
                                       {"FrameCaptionButtonHotBack", "hot"},
                                       {"FrameCaptionButtonHotFill", "textHot"},
                                       {"FrameCaptionButtonPressedBack", "pressed"},
                                       {"FrameCaptionButtonPressedFill", "pressedText"}});
  add("Frame", {{"CaptionHeight", "=26"}, {"FontSize", "=12"}, {"FontFace", "=Segoe UI"}});
  add("Frame.Active", {{"BorderColor", "accent"}, {"FontColor", "text"}, {"CaptionColor", "header"}});
  add("Frame.Inactive", {{"BorderColor", "border"}, {"FontColor", "textDisabled"}, {"CaptionColor", "header"}});
  add("Frame.CaptionButton.Inactive", {{"Border", "header"}, {"FillColor", "textDisabled"}, {"BackgroundColor", "=-1"}});
  add("Frame.CaptionButton.Active", {{"Border", "header"}, {"FillColor", "text"}, {"BackgroundColor", "=-1"}});
  add("Frame.CaptionButton.Hot", {{"Border", "hot"}, {"FillColor", "textHot"}, {"BackgroundColor", "hot"}});
  add("Frame.CaptionButton.Pressed",
      {{"Border", "pressed"}, {"FillColor", "pressedText"}, {"BackgroundColor", "pressed"}});
}

}  // namespace themeart
