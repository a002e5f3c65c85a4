// Text scenes of the markup page: what a text block shows.
#include "platform/platform.h"

#include "toolkit/markup/input/KTPMarkupInputElement.h"
#include "toolkit/markup/input/KTPMarkupRoutedEvent.h"
#include "tools/gallery-host/markup/MarkupScenes.h"

namespace galleryhost {

namespace {

// The host moves the mouse onto the second text's hyperlink, as the input
// routing does when the mouse enters it.
void hoverLink(CKTPMarkupUIElement* pRoot, size_t nText) {
  // nText counts from 0, so 1 is the second markup string of the scene. Both strings are identical
  // and both name a link; without this test the left one would be hovered too and the scene would
  // lose its example of a link at rest.
  if (nText != 1 || pRoot == nullptr) return;
  // The name lookup yields a general markup object, while the mouse handler belongs to the input
  // element class, hence the checked cast. It gives null both when no element is called "link" and
  // when the one found is not an input element.
  auto* pLink = dynamic_cast<CKTPMarkupInputElement*>(reinterpret_cast<CKTPMarkupObject*>(pRoot)->FindName(L"link"));
  // One test covers both cases; the text then simply stays in its resting look.
  if (pLink == nullptr) return;
  // The arguments object is reference counted and made on the heap, so it is given back with
  // Release and not with delete. No mouse position is set on it here.
  auto* pArgs = new CKTPMarkupMouseEventArgs();
  // Calls the handler directly, so the real mouse pointer plays no part and the picture does not
  // depend on where it is. No matching leave call follows, so this function leaves the link in its
  // hovered state.
  pLink->OnMouseEnter(pArgs);
  // Has to come after the handler has run, since it gives up this function's own reference. A
  // handler that took a reference of its own would still keep the object alive.
  pArgs->Release();
}

}  // namespace

// Holds the text scenes in a table built on the first call. The hyperlink scene alone adds a
// function after its markup, hoverLink, which needs the name "link" in that markup and the hovered
// copy in second place; renaming the link or swapping in a third string means changing both.
const std::vector<MarkupScene>& markupTextScenes() {
  // Line breaks and indentation inside the text count as a single blank, so "release" and "notes"
  // on two lines still read as two words. That is why the subscript and superscript examples break
  // their lines inside the Run tag: a break before the tag would put a blank between H and 2. In
  // the wrapping scene the 1 px borders leave 122 of the 124 px for text, and the two trimmed
  // blocks set no TextWrapping because NoWrap is the default. In the last scene the first
  // LineBreak ends "First line" and the second ends the empty line.
  static const std::vector<MarkupScene> scenes = {
      {L"markup-text-inlines",
       L"Runs in bold, italic, underlined, struck through and in a span",
       L"One text block; every piece keeps the block's font and colour unless its inline changes them.",
       {L"<TextBlock Width=\"300\" TextWrapping=\"Wrap\">\n"
        L"  Plain, <Bold>bold</Bold>, <Italic>italic</Italic>,\n"
        L"  <Underline>underlined</Underline>,\n"
        L"  <Span TextDecorations=\"Strikethrough\">struck</Span>\n"
        L"  and <Span Foreground=\"#2F6FBA\" FontSize=\"15\"\n"
        L"        FontFamily=\"Courier New\">a span</Span>.\n"
        L"  <Bold><Italic>Bold italic</Italic></Bold> nests.\n"
        L"</TextBlock>"}},
      {L"markup-text-hyperlink",
       L"A hyperlink at rest and under the mouse",
       L"Blue and underlined at rest; the host rests the mouse on the right one, which turns red.",
       {L"<TextBlock>Read the <Hyperlink x:Name=\"link\">release\n"
        L"  notes</Hyperlink> first.</TextBlock>",
        L"<TextBlock>Read the <Hyperlink x:Name=\"link\">release\n"
        L"  notes</Hyperlink> first.</TextBlock>"},
       hoverLink},
      {L"markup-text-wrapping",
       L"Wrap, WrapWithOverflow and NoWrap with both ellipses",
       L"Each box is 124 px wide. Wrap breaks a long word between characters, WrapWithOverflow lets it "
       L"overflow its box, NoWrap trims at a character or at a word.",
       {L"<StackPanel Width=\"124\">\n"
        L"  <Border BorderBrush=\"#C7CED6\" BorderThickness=\"1\">\n"
        L"    <TextBlock TextWrapping=\"Wrap\">Wrap keeps\n"
        L"      words whole: surveillanceclientsoftware\n"
        L"      breaks.</TextBlock>\n"
        L"  </Border>\n"
        L"  <Border BorderBrush=\"#C7CED6\" BorderThickness=\"1\"\n"
        L"          Margin=\"0,8,0,0\">\n"
        L"    <TextBlock TextWrapping=\"WrapWithOverflow\">\n"
        L"      Overflow: surveillanceclientsoftware\n"
        L"      sticks out.</TextBlock>\n"
        L"  </Border>\n"
        L"  <Border BorderBrush=\"#C7CED6\" BorderThickness=\"1\"\n"
        L"          Margin=\"0,8,0,0\">\n"
        L"    <TextBlock TextTrimming=\"CharacterEllipsis\">\n"
        L"      Character ellipsis cuts anywhere</TextBlock>\n"
        L"  </Border>\n"
        L"  <Border BorderBrush=\"#C7CED6\" BorderThickness=\"1\"\n"
        L"          Margin=\"0,8,0,0\">\n"
        L"    <TextBlock TextTrimming=\"WordEllipsis\">\n"
        L"      Word ellipsis cuts at a blank</TextBlock>\n"
        L"  </Border>\n"
        L"</StackPanel>"}},
      {L"markup-text-alignment",
       L"Left, Right, Center and Justify",
       L"Justify spreads the spare width over the gaps of wrapped lines; the last line stays left.",
       {L"<StackPanel Width=\"150\">\n"
        L"  <TextBlock TextWrapping=\"Wrap\" TextAlignment=\"Left\"\n"
        L"    Background=\"#F4F8FC\">Recording starts when\n"
        L"    a camera sees motion.</TextBlock>\n"
        L"  <TextBlock TextWrapping=\"Wrap\" TextAlignment=\"Right\"\n"
        L"    Margin=\"0,6,0,0\" Background=\"#F4F8FC\">Recording\n"
        L"    starts when a camera sees motion.</TextBlock>\n"
        L"  <TextBlock TextWrapping=\"Wrap\" TextAlignment=\"Center\"\n"
        L"    Margin=\"0,6,0,0\" Background=\"#F4F8FC\">Recording\n"
        L"    starts when a camera sees motion.</TextBlock>\n"
        L"  <TextBlock TextWrapping=\"Wrap\" TextAlignment=\"Justify\"\n"
        L"    Margin=\"0,6,0,0\" Background=\"#F4F8FC\">Recording\n"
        L"    starts when a camera sees motion.</TextBlock>\n"
        L"</StackPanel>"}},
      {L"markup-text-baselines",
       L"Baseline alignments beside a larger font; sub- and superscript",
       L"Each small run sits where its alignment puts it in a line made tall by the 28 px letters.",
       {L"<TextBlock Background=\"#F4F8FC\">\n"
        L"  <Run FontSize=\"28\">Ag</Run>\n"
        L"  <Run BaselineAlignment=\"Top\">top</Run>\n"
        L"  <Run BaselineAlignment=\"Center\">center</Run>\n"
        L"  <Run BaselineAlignment=\"Bottom\">bottom</Run>\n"
        L"  <Run>baseline</Run>\n"
        L"</TextBlock>",
        L"<TextBlock FontSize=\"16\">H<Run FontSize=\"11\"\n"
        L"  BaselineAlignment=\"Subscript\">2</Run>O,\n"
        L"  x<Run FontSize=\"11\"\n"
        L"  BaselineAlignment=\"Superscript\">2</Run>\n"
        L"</TextBlock>"}},
      {L"markup-text-lines",
       L"Empty lines and an embedded element",
       L"Two line breaks leave an empty line as high as the block's font; a border sits in the text.",
       {L"<TextBlock>First line<LineBreak/><LineBreak/>\n"
        L"  after an empty line<LineBreak/>\n"
        L"  an embedded <InlineUIContainer>\n"
        L"    <Border Width=\"28\" Height=\"12\" CornerRadius=\"3\"\n"
        L"            Background=\"#D9822B\"/>\n"
        L"  </InlineUIContainer> border\n"
        L"</TextBlock>"}},
  };
  // The static table outlives the call, so the reference can be kept; each later call returns the
  // same one.
  return scenes;
}

}  // namespace galleryhost
