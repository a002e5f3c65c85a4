// The "markup" page: markup texts as the toolkit's markup engine draws them,
// each at 96 and at 144 DPI through GDI and through GDI+ with the text
// printed beside it, and texts the engine refuses, with the reason it gives.
#include "platform/platform.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/parser/KTPMarkupParser.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/markup/MarkupScenes.h"
#include "tools/gallery-host/host/Pages.h"

namespace galleryhost {

namespace {

// Every scene's markup is written at 96 DPI; the engine scales its lengths.
const MarkupScene kScenes[] = {
    {L"markup-borders-nested",
     L"Nested borders, each side its own thickness",
     L"Three borders inside one another; every side of each frame has its own width.",
     {L"<Border Width=\"150\" Height=\"96\" Background=\"#EEF3F9\"\n"
      L"        BorderBrush=\"#2F6FBA\" BorderThickness=\"1,4,8,12\"\n"
      L"        Padding=\"6\">\n"
      L"  <Border BorderBrush=\"#D9822B\" BorderThickness=\"6,1,1,6\"\n"
      L"          Background=\"White\" Padding=\"4\">\n"
      L"    <Border BorderBrush=\"#3A8F4E\" BorderThickness=\"2,2,10,2\"\n"
      L"            Background=\"#E6F4EA\"/>\n"
      L"  </Border>\n"
      L"</Border>"}},
    {L"markup-corners",
     L"Corner radii: 0, 4 and more than half a side",
     L"Square corners, radius 4, and radius 40 on a 48 px high box (the curve cannot pass half a side).",
     {L"<Border Width=\"64\" Height=\"48\" CornerRadius=\"0\"\n"
      L"        Background=\"#2F6FBA\"\n"
      L"        BorderBrush=\"#17375D\" BorderThickness=\"2\"/>",
      L"<Border Width=\"64\" Height=\"48\" CornerRadius=\"4\"\n"
      L"        Background=\"#2F6FBA\"\n"
      L"        BorderBrush=\"#17375D\" BorderThickness=\"2\"/>",
      L"<Border Width=\"64\" Height=\"48\" CornerRadius=\"40\"\n"
      L"        Background=\"#2F6FBA\"\n"
      L"        BorderBrush=\"#17375D\" BorderThickness=\"2\"/>"}},
    {L"markup-gradients",
     L"Linear gradients: horizontal, vertical, diagonal",
     L"Each gradient runs between its start and end point, given relative to the box.",
     {L"<Border Width=\"64\" Height=\"48\">\n"
      L"  <Border.Background>\n"
      L"    <LinearGradientBrush StartPoint=\"0,0\" EndPoint=\"1,0\">\n"
      L"      <GradientStop Color=\"#2F6FBA\" Offset=\"0\"/>\n"
      L"      <GradientStop Color=\"#E6F4EA\" Offset=\"1\"/>\n"
      L"    </LinearGradientBrush>\n"
      L"  </Border.Background>\n"
      L"</Border>",
      L"<Border Width=\"64\" Height=\"48\">\n"
      L"  <Border.Background>\n"
      L"    <LinearGradientBrush StartPoint=\"0,0\" EndPoint=\"0,1\">\n"
      L"      <GradientStop Color=\"#D9822B\" Offset=\"0\"/>\n"
      L"      <GradientStop Color=\"#FFF3E0\" Offset=\"1\"/>\n"
      L"    </LinearGradientBrush>\n"
      L"  </Border.Background>\n"
      L"</Border>",
      L"<Border Width=\"64\" Height=\"48\">\n"
      L"  <Border.Background>\n"
      L"    <LinearGradientBrush StartPoint=\"0,0\" EndPoint=\"1,1\">\n"
      L"      <GradientStop Color=\"#3A8F4E\" Offset=\"0\"/>\n"
      L"      <GradientStop Color=\"#F4F8FC\" Offset=\"1\"/>\n"
      L"    </LinearGradientBrush>\n"
      L"  </Border.Background>\n"
      L"</Border>"}},
    {L"markup-gradient-stops",
     L"Gradient stops: one stop, two at one offset, absolute points",
     L"One stop fills with its colour; two stops at 0.5 make a hard edge. \"Absolute\" points are pixels on "
     L"GDI+: the gradient runs from x = 16 to 48 and mirrors beyond (GDI reads them as relative ones).",
     {L"<Border Width=\"64\" Height=\"48\">\n"
      L"  <Border.Background>\n"
      L"    <LinearGradientBrush>\n"
      L"      <GradientStop Color=\"#6A4C93\" Offset=\"0.3\"/>\n"
      L"    </LinearGradientBrush>\n"
      L"  </Border.Background>\n"
      L"</Border>",
      L"<Border Width=\"64\" Height=\"48\">\n"
      L"  <Border.Background>\n"
      L"    <LinearGradientBrush StartPoint=\"0,0\" EndPoint=\"1,0\">\n"
      L"      <GradientStop Color=\"#2F6FBA\" Offset=\"0.5\"/>\n"
      L"      <GradientStop Color=\"#D9822B\" Offset=\"0.5\"/>\n"
      L"    </LinearGradientBrush>\n"
      L"  </Border.Background>\n"
      L"</Border>",
      L"<Border Width=\"64\" Height=\"48\">\n"
      L"  <Border.Background>\n"
      L"    <LinearGradientBrush MappingMode=\"Absolute\"\n"
      L"        StartPoint=\"16,0\" EndPoint=\"48,0\">\n"
      L"      <GradientStop Color=\"#17375D\" Offset=\"0\"/>\n"
      L"      <GradientStop Color=\"#BFD7F2\" Offset=\"1\"/>\n"
      L"    </LinearGradientBrush>\n"
      L"  </Border.Background>\n"
      L"</Border>"}},
    {L"markup-translucent",
     L"Half-transparent brushes",
     L"Alpha 0x80 on the left, the same colours opaque on the right, over dark stripes: GDI+ blends the "
     L"translucent ones with what lies beneath (GDI paints both alike).",
     {L"<Border Width=\"120\" Height=\"64\" Padding=\"10,0,10,0\"\n"
      L"        BorderBrush=\"#17375D\" BorderThickness=\"0,16,0,16\"\n"
      L"        Background=\"#F4F8FC\">\n"
      L"  <Border Margin=\"0,-10,0,-10\" CornerRadius=\"6\"\n"
      L"          Background=\"#802F6FBA\"\n"
      L"          BorderBrush=\"#80D9822B\" BorderThickness=\"4\"/>\n"
      L"</Border>",
      L"<Border Width=\"120\" Height=\"64\" Padding=\"10,0,10,0\"\n"
      L"        BorderBrush=\"#17375D\" BorderThickness=\"0,16,0,16\"\n"
      L"        Background=\"#F4F8FC\">\n"
      L"  <Border Margin=\"0,-10,0,-10\" CornerRadius=\"6\"\n"
      L"          Background=\"#2F6FBA\"\n"
      L"          BorderBrush=\"#D9822B\" BorderThickness=\"4\"/>\n"
      L"</Border>"}},
    {L"markup-panels",
     L"Panels with and without a background",
     L"A panel paints its background over the whole box it is given; without one, what lies under it shows.",
     {L"<Border Width=\"96\" Height=\"56\" Padding=\"8\"\n"
      L"        Background=\"#FFF3E0\"\n"
      L"        BorderBrush=\"#C7CED6\" BorderThickness=\"1\">\n"
      L"  <Panel Background=\"#2F6FBA\"/>\n"
      L"</Border>",
      L"<Border Width=\"96\" Height=\"56\" Padding=\"8\"\n"
      L"        Background=\"#FFF3E0\"\n"
      L"        BorderBrush=\"#C7CED6\" BorderThickness=\"1\">\n"
      L"  <Panel/>\n"
      L"</Border>"}},
    {L"markup-huge-border",
     L"A border of 30,000 pixels, clipped",
     L"The inner border is 30,000 px square (45,000 at 144 DPI); the outer one shows the corner it can hold.",
     {L"<Border Width=\"160\" Height=\"90\" ClipToBounds=\"True\"\n"
      L"        BorderBrush=\"#17375D\" BorderThickness=\"1\">\n"
      L"  <Border Width=\"30000\" Height=\"30000\"\n"
      L"          CornerRadius=\"24\"\n"
      L"          BorderBrush=\"#D9822B\" BorderThickness=\"6\">\n"
      L"    <Border.Background>\n"
      L"      <LinearGradientBrush StartPoint=\"0,0\" EndPoint=\"1,1\">\n"
      L"        <GradientStop Color=\"#2F6FBA\" Offset=\"0\"/>\n"
      L"        <GradientStop Color=\"#E6F4EA\" Offset=\"1\"/>\n"
      L"      </LinearGradientBrush>\n"
      L"    </Border.Background>\n"
      L"  </Border>\n"
      L"</Border>"}},
    {L"markup-text-wrapping",
     L"Text blocks: wrapping and trimming",
     L"The same text 120 px wide: wrapped at words (the long word broken between characters), wrapped with the "
     L"long word overflowing, on one line cut after a character, cut at a word.",
     {L"<Border Width=\"120\" BorderBrush=\"#17375D\" BorderThickness=\"1\">\n"
      L"  <TextBlock TextWrapping=\"Wrap\"\n"
      L"    Text=\"Text blocks wrap Pneumonoultramicroscopicsilicovolcanoconiosis words\"/>\n"
      L"</Border>",
      L"<Border Width=\"120\" BorderBrush=\"#17375D\" BorderThickness=\"1\">\n"
      L"  <TextBlock TextWrapping=\"WrapWithOverflow\"\n"
      L"    Text=\"Text blocks wrap Pneumonoultramicroscopicsilicovolcanoconiosis words\"/>\n"
      L"</Border>",
      L"<Border Width=\"120\" BorderBrush=\"#17375D\" BorderThickness=\"1\">\n"
      L"  <TextBlock TextTrimming=\"CharacterEllipsis\"\n"
      L"    Text=\"Text blocks wrap Pneumonoultramicroscopicsilicovolcanoconiosis words\"/>\n"
      L"</Border>",
      L"<Border Width=\"120\" BorderBrush=\"#17375D\" BorderThickness=\"1\">\n"
      L"  <TextBlock TextTrimming=\"WordEllipsis\"\n"
      L"    Text=\"Text blocks wrap Pneumonoultramicroscopicsilicovolcanoconiosis words\"/>\n"
      L"</Border>"}},
    {L"markup-text-alignment",
     L"Text blocks: alignment",
     L"Left, right, centred and justified in 130 px; only lines that wrapped are justified, the last stays left.",
     {L"<Border Width=\"130\" BorderBrush=\"#17375D\" BorderThickness=\"1\">\n"
      L"  <TextBlock TextWrapping=\"Wrap\" TextAlignment=\"Left\"\n"
      L"    Text=\"A few short words to fill three lines\"/>\n"
      L"</Border>",
      L"<Border Width=\"130\" BorderBrush=\"#17375D\" BorderThickness=\"1\">\n"
      L"  <TextBlock TextWrapping=\"Wrap\" TextAlignment=\"Right\"\n"
      L"    Text=\"A few short words to fill three lines\"/>\n"
      L"</Border>",
      L"<Border Width=\"130\" BorderBrush=\"#17375D\" BorderThickness=\"1\">\n"
      L"  <TextBlock TextWrapping=\"Wrap\" TextAlignment=\"Center\"\n"
      L"    Text=\"A few short words to fill three lines\"/>\n"
      L"</Border>",
      L"<Border Width=\"130\" BorderBrush=\"#17375D\" BorderThickness=\"1\">\n"
      L"  <TextBlock TextWrapping=\"Wrap\" TextAlignment=\"Justify\"\n"
      L"    Text=\"A few short words to fill three lines\"/>\n"
      L"</Border>"}},
    {L"markup-text-inlines",
     L"Text blocks: inlines on one baseline",
     L"Bold, italic, a larger run and a subscript on the common baseline; an underline set on a span drawn in the "
     L"span's colour under a run of another; a strikethrough; a background; an embedded border.",
     {L"<TextBlock TextWrapping=\"Wrap\" Width=\"220\">\n"
      L"  <Bold>Bold</Bold>, <Italic>italic</Italic>,\n"
      L"  <Run FontSize=\"22\">large</Run> H<Run\n"
      L"    BaselineAlignment=\"Subscript\">2</Run>O,\n"
      L"  <Underline Foreground=\"#C00000\">red <Run\n"
      L"    Foreground=\"#2F6FBA\">blue</Run></Underline>,\n"
      L"  <Run TextDecorations=\"Strikethrough\">struck</Run>,\n"
      L"  <Run Background=\"#FFE08A\">marked</Run>\n"
      L"  <Border Width=\"14\" Height=\"10\" Background=\"#3A8F4E\"/>\n"
      L"  <Hyperlink>a link</Hyperlink>\n"
      L"</TextBlock>"}},
};

// Texts the engine refuses: nothing is drawn, the load's reason is shown.
const MarkupScene kBrokenScenes[] = {
    {L"markup-broken-tag",
     L"A text the builder refuses",
     L"An element no markup class answers to.",
     {L"<Border Width=\"120\" Height=\"40\" Background=\"#2F6FBA\">\n"
      L"  <Rectangel Fill=\"Red\"/>\n"
      L"</Border>"}},
    {L"markup-broken-property",
     L"A property element in the wrong place",
     L"Border.Background written inside a Panel.",
     {L"<Panel>\n"
      L"  <Border.Background>Red</Border.Background>\n"
      L"</Panel>"}},
    {L"markup-broken-resource",
     L"A resource nobody declares",
     L"A brace expression naming a missing key.",
     {L"<Border Width=\"120\" Height=\"40\"\n"
      L"        Background=\"{StaticResource Accent}\"/>"}},
    {L"markup-broken-xml",
     L"Text that is not well-formed",
     L"The document itself does not load.",
     {L"<Border Width=\"120\" Background=\"#2F6FBA\">\n"
      L"  <Border Height=\"10\">\n"
      L"</Border>"}},
};

// Board lengths are plain pixels and do not grow with the DPI of a column; only the renderings and
// the gaps between them do.
constexpr int kMargin = 20;
// Stands between the source panel and the first column and between columns. The gap between two
// texts of one column is worked out apart, from the column's DPI.
constexpr int kGap = 24;
// Passed to CreateFontW as a negative height, which asks for the height of the characters and not
// of the whole line cell.
constexpr int kCodeSize = 13;
constexpr COLORREF kCodeInk = RGB(46, 52, 64);
constexpr COLORREF kCodePanel = RGB(244, 246, 249);
constexpr COLORREF kErrorInk = RGB(176, 32, 32);

// The markup source in a fixed-pitch face; the rectangle it takes (drawn
// only when bDraw).
RECT codeText(HDC hDC, int x, int y, const std::wstring& text, bool bDraw) {
  // Both the measuring and the drawing call make the same face here, so the panel sized from the
  // first call fits the text of the second.
  HFONT face = ::CreateFontW(-kCodeSize, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
  // The former font is kept to be selected again below: a font must not be deleted while a DC
  // still holds it.
  HGDIOBJ old = ::SelectObject(hDC, face);
  ::SetTextColor(hDC, kCodeInk);
  // Starts empty at the text's corner. DT_CALCRECT draws nothing and moves the right and bottom
  // edges out to the longest line and the last line; without DT_WORDBREAK, lines break only where
  // the source has a newline.
  RECT rc{x, y, x, y};
  ::DrawTextW(hDC, text.c_str(), static_cast<int>(text.size()), &rc, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
  // Uses the rectangle just measured, so the text starts at x, y.
  if (bDraw) ::DrawTextW(hDC, text.c_str(), static_cast<int>(text.size()), &rc, DT_NOPREFIX | DT_NOCLIP);
  ::SelectObject(hDC, old);
  ::DeleteObject(face);
  // The right and bottom edges are absolute; callers subtract left and top to get a size.
  return rc;
}

// A context scaling from 96 DPI to nDpi, as a host window at that DPI gets,
// drawing through GDI+ or through GDI alone.
CKTPMarkupContext* contextAt(int nDpi, bool bGdiPlus) {
  // The caller owns the result and must release it; in a scene, Rendering does so. When no context
  // could be made, the steps below are skipped and null is returned.
  CKTPMarkupContext* pContext = KTPMarkupCreateContext(nullptr, TRUE);
  // Set before any markup is parsed with this context, with the same DPI on both axes.
  if (pContext && pContext->GetDpi()) pContext->GetDpi()->Init(nDpi, nDpi, TRUE);
  if (pContext) {
    // The scenes are the gallery's own markup, scripts included.
    pContext->EnableScripts(TRUE);
    pContext->EnableGdiPlus(bGdiPlus ? TRUE : FALSE);
    // The host's own font grows with its DPI as its window's does.
    LOGFONTW lf = pContext->GetDefaultFont();
    // MulDiv keeps the sign, so a height given in characters stays one: -12 becomes -18 at 144 DPI
    // and stays -12 at 96.
    lf.lfHeight = ::MulDiv(lf.lfHeight, nDpi, 96);
    // lf is a local copy; the new height counts only once it is handed back.
    pContext->SetDefaultFont(lf);
  }
  // One context serves one DPI and one back end, which is why each rendering asks for its own.
  return pContext;
}

// One markup text at one DPI: the element and its desired size.
struct Rendering {
  // Owned. It has to outlive the element that was parsed with it.
  CKTPMarkupContext* pContext = nullptr;
  // Owned, and null until the parse succeeds.
  CKTPMarkupUIElement* pElement = nullptr;
  // The measured size after shootMarkupScene has limited it, so it is the box that is drawn and
  // not always what the element asked for.
  SIZE size = {0, 0};
  // Has to be spelled out: the deleted copy constructor below takes the implicit default one away,
  // and make_unique needs it.
  Rendering() = default;
  // A copy would release the same element and context a second time. Moving is ruled out as well,
  // so the vector holds the objects through unique_ptr.
  Rendering(const Rendering&) = delete;
  Rendering& operator=(const Rendering&) = delete;
  // The element goes first, while the context it was parsed with still exists. After a failed
  // parse this runs with a null element.
  ~Rendering() {
    KTPMarkupReleaseElement(pElement);
    KTPMarkupReleaseContext(pContext, TRUE);
  }
};

// The columns every scene is drawn in: each DPI through both back ends.
struct Column {
  // Also handed to the scene's annotate hook, so that marks can be scaled like the rendering.
  int nDpi;
  bool bGdiPlus;
};
// The order here is the order of the columns from left to right and of the blocks in the list of
// renderings. The picture's description in shootMarkupScene names the DPIs and back ends in words
// and must be changed along with this table.
constexpr Column kColumns[] = {{96, false}, {96, true}, {144, false}, {144, true}};
// Taken from the table, so the arrays and loops below follow when a column is added.
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));

// For example, {144, true} gives "144 DPI, GDI+".
std::wstring columnTitle(const Column& column) {
  return std::to_wstring(column.nDpi) + (column.bGdiPlus ? L" DPI, GDI+" : L" DPI, GDI");
}

// The scene's texts one under the other, a blank line between them.
std::wstring sceneSource(const MarkupScene& scene) {
  std::wstring source;
  // The separator is left out before the first text. The markup is joined as written, whereas the
  // parser gets it after expandPictureFolder, so the printed source can differ from the parsed
  // text.
  for (const wchar_t* markup : scene.markups) source += (source.empty() ? L"" : L"\n\n") + std::wstring(markup);
  return source;
}

}  // namespace

// Works in two passes, because a board needs its size when it is made: first every text is loaded
// and measured for every column, then the board is made and the kept elements are drawn on it. If
// one text fails to load, the scene is reported as missed and no picture is saved. The
// "markup-classic" page calls this too, with scenes it has renamed.
void shootMarkupScene(Album& album, const MarkupScene& scene) {
  // Turns the flat list of renderings into columns and texts, by modulo while loading and by
  // multiplication while drawing.
  const size_t nTexts = scene.markups.size();
  std::vector<std::unique_ptr<Rendering>> renderings;  // by column, then by text
  // Widths add up along a row of texts, while heights keep the tallest one.
  int columnWidth[kColumnCount] = {}, columnHeight[kColumnCount] = {};
  for (int d = 0; d < kColumnCount; ++d) {
    // 12 pixels at 96 DPI, 18 at 144. The drawing pass works out the same step again; the two must
    // stay equal or the row will not fill the width reserved for it.
    const int gap = 12 * kColumns[d].nDpi / 96;
    for (const wchar_t* markup : scene.markups) {
      auto r = std::make_unique<Rendering>();
      r->pContext = contextAt(kColumns[d].nDpi, kColumns[d].bGdiPlus);
      // The expanded string is a temporary that lives until the end of this statement, so the
      // pointer is good only during the call.
      r->pElement = KTPMarkupParseText(r->pContext, expandPictureFolder(markup).c_str());
      // Leaving here also releases this rendering and those made before it, through their
      // unique_ptrs.
      if (!r->pElement) {
        album.miss(scene.name, scene.title, L"a markup text of the scene did not load");
        return;
      }
      // Runs before measuring, so what it changes counts in the size. The current rendering is not
      // in the list yet, so the list's length gives the text's index: with three texts and four
      // renderings stored, 4 % 3 is 1, the second text of the second column.
      if (scene.prepare) scene.prepare(r->pElement, renderings.size() % nTexts);
      // The largest int stands for unlimited room, so the element answers with the size it wants.
      r->size = KTPMarkupMeasureElement(r->pElement, 0x7FFFFFFF, 0x7FFFFFFF);
      // Runs after measuring; a change of size made here no longer reaches the layout of the
      // board.
      if (scene.ready) scene.ready(r->pElement, renderings.size() % nTexts);
      // Limits the width to 1 to 600 pixels at either DPI: 0 becomes 1 and 30,000 becomes 600. The
      // lower limit also keeps the column's width above zero after its first text, which the gap
      // test below relies on.
      r->size.cx = std::min<LONG>(std::max<LONG>(r->size.cx, 1), 600);
      r->size.cy = std::min<LONG>(std::max<LONG>(r->size.cy, 1), 400);
      // The gap is added from the second text on. Three boxes 64 wide at 96 DPI take 64 + 12 + 64
      // + 12 + 64 = 216.
      columnWidth[d] += r->size.cx + (columnWidth[d] ? gap : 0);
      columnHeight[d] = std::max<int>(columnHeight[d], r->size.cy);
      renderings.push_back(std::move(r));
    }
  }

  // The source first, then one rendering per column.
  const std::wstring source = sceneSource(scene);
  // A throwaway board, there only to lend a DC for measuring; its size has no bearing on the
  // results.
  Board probe(8, 8);
  const RECT measured = codeText(probe.hdc(), 0, 0, source, false);
  const int codeWidth = measured.right - measured.left, codeHeight = measured.bottom - measured.top;
  // Leaves room for the heading at 16 and the note at 52.
  const int top = 84;
  // The 24 is the panel's padding, 12 on each side of the source; the 20 in the height below is 10
  // above and 10 beneath.
  int width = kMargin + codeWidth + 24;
  int height = codeHeight + 20;
  for (int d = 0; d < kColumnCount; ++d) {
    // A column is at least 90 wide, so that its title has room over a narrow rendering. The
    // drawing loop applies the same minimum.
    width += kGap + std::max(columnWidth[d], 90);
    // The 24 is the strip for the column's title; the renderings start that far below top.
    height = std::max(height, columnHeight[d] + 24);
  }
  // The note is one line: the board is at least as wide.
  const RECT noteRect = probe.text(0, 0, scene.note);
  // The note is drawn from the left margin, so that margin is part of the width it needs.
  width = std::max<int>(width, kMargin + (noteRect.right - noteRect.left));
  // Adds the right and bottom margins. With source 300 wide and columns of 216, 216, 324 and 324,
  // the width is 20 + 300 + 24 + 4 * 24 + 1080 + 20 = 1540.
  Board board(std::max(width + kMargin, 560), top + height + kMargin);
  board.heading(kMargin, 16, board.width() - 2 * kMargin, scene.title);
  board.text(kMargin, 52, scene.note);

  // Repeats the panel size reckoned above, so a change to the padding has to be made in both
  // places and in the text's offset below.
  const RECT codeBox{kMargin, top, kMargin + codeWidth + 24, top + codeHeight + 20};
  board.fill(codeBox, kCodePanel);
  board.frame(codeBox, look::kRule);
  codeText(board.hdc(), codeBox.left + 12, codeBox.top + 10, source, true);

  // From here x is the left edge of the current column.
  int x = codeBox.right + kGap;
  for (int d = 0; d < kColumnCount; ++d) {
    const int column = std::max(columnWidth[d], 90);
    board.centredText(RECT{x, top, x + column, top + 18}, columnTitle(kColumns[d]), look::kHeading, 12, true);
    // Centres a row narrower than its column: a single box 64 wide in a column of 90 starts 13
    // pixels in. A row of 90 or more starts at the column's edge.
    int left = x + (column - columnWidth[d]) / 2;
    for (size_t i = 0; i < nTexts; ++i) {
      // Column by column, as they were stored: with three texts, the second text of the third
      // column is 2 * 3 + 1 = 7.
      const Rendering& r = *renderings[d * nTexts + i];
      // Takes the limited size, so an element that wanted more is cut off here and cannot run into
      // its neighbour.
      const RECT rc{left, top + 24, left + r.size.cx, top + 24 + r.size.cy};
      // The host clips to the box it gives the element, as a window would.
      const int nSaved = ::SaveDC(board.hdc());
      ::IntersectClipRect(board.hdc(), rc.left, rc.top, rc.right, rc.bottom);
      KTPMarkupRenderElement(r.pElement, board.hdc(), &rc);
      ::RestoreDC(board.hdc(), nSaved);
      // Called after the DC is restored, so its marks are not clipped to the element's box.
      if (scene.annotate) scene.annotate(r.pElement, board.hdc(), rc, kColumns[d].nDpi);
      // The same step as the gap in the measuring pass. The one added after the last text has no
      // effect, as left starts anew in each column.
      left += r.size.cx + 12 * kColumns[d].nDpi / 96;
    }
    x += column + kGap;
  }
  album.save(scene.name,
             std::wstring(scene.title) + L": the markup beside it, drawn at 96 and 144 DPI through GDI and GDI+",
             board);
}

namespace {

// The load's reason, as the builder reports it.
std::wstring loadError(const wchar_t* lpszMarkup) {
  // Drives the parser and the builder by hand, because KTPMarkupParseText as used for the scenes
  // hands back only an element, and here the message is wanted.
  CKTPMarkupContext* pContext = KTPMarkupCreateContext(nullptr, TRUE);
  if (pContext) pContext->EnableScripts(TRUE);
  std::wstring error;
  {
    // The block ends the parser and the builder before the context is released, since the builder
    // was given that context.
    CKTPMarkupParser parser;
    // Takes the start and the end of the text, the end being the position of the closing null.
    parser.LoadFromText(lpszMarkup, lpszMarkup + wcslen(lpszMarkup));
    CKTPMarkupBuilder builder(pContext);
    // The element is not drawn; it is released at once, and for a refused text only the message
    // matters.
    CKTPMarkupUIElement* pElement = builder.Parse(&parser);
    KTPMarkupReleaseElement(pElement);
    // Copied into a string of its own, because the builder is gone when the block ends.
    error = static_cast<LPCWSTR>(builder.GetErrorMessage());
  }
  KTPMarkupReleaseContext(pContext, TRUE);
  // An empty message is replaced by a visible remark, so a text that unexpectedly loads shows up
  // in the picture.
  return error.empty() ? L"(loaded without an error)" : error;
}

// Puts all refused texts on one board, a row each: title, source panel and, to the right of it,
// the reason. As with the scenes, everything is measured first and drawn afterwards. Only the
// first markup of each entry is used.
void shootBrokenScenes(Album& album) {
  Board probe(8, 8);
  // The widest source sets the width of every panel, so that the reasons line up in one column.
  int codeWidth = 0;
  // In the order of kBrokenScenes; the drawing loop picks a row's height by the same index.
  std::vector<int> heights;
  for (const MarkupScene& scene : kBrokenScenes) {
    const RECT rc = codeText(probe.hdc(), 0, 0, scene.markups[0], false);
    codeWidth = std::max<int>(codeWidth, rc.right - rc.left);
    heights.push_back(rc.bottom - rc.top);
  }
  const int errorWidth = 420, top = 60, rowGap = 18;
  int height = top;
  // One row is 22 for the title, the source, 20 for the panel's padding and the gap, so a source
  // 48 high takes 108. The steps of y in the loop below must add up to the same.
  for (int h : heights) height += 22 + h + 20 + rowGap;
  // From left to right: margin, padded panel, gap, reason, margin.
  Board board(kMargin + codeWidth + 24 + kGap + errorWidth + kMargin, height + kMargin);
  board.heading(kMargin, 16, board.width() - 2 * kMargin, L"Markup the engine refuses, with its reason");
  int y = top;
  for (size_t i = 0; i < std::size(kBrokenScenes); ++i) {
    const MarkupScene& scene = kBrokenScenes[i];
    board.text(kMargin, y, std::wstring(scene.title) + L": " + scene.note, look::kHeading, 13, true);
    y += 22;
    // The height comes from the measuring loop, so the source is not measured again for the panel.
    const RECT codeBox{kMargin, y, kMargin + codeWidth + 24, y + heights[i] + 20};
    board.fill(codeBox, kCodePanel);
    board.frame(codeBox, look::kRule);
    codeText(board.hdc(), codeBox.left + 12, codeBox.top + 10, scene.markups[0], true);
    // The reason, wrapped to its column.
    const std::wstring error = loadError(scene.markups[0]);
    HDC hDC = board.hdc();
    HFONT face = ::CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, L"Segoe UI");
    HGDIOBJ old = ::SelectObject(hDC, face);
    ::SetTextColor(hDC, kErrorInk);
    // As tall as the source panel less its top padding. DrawTextW clips to this rectangle, so a
    // longer reason would be cut at the panel's lower edge and not run into the next row.
    RECT rcError{codeBox.right + kGap, codeBox.top + 10, codeBox.right + kGap + errorWidth, codeBox.bottom};
    ::DrawTextW(hDC, error.c_str(), static_cast<int>(error.size()), &rcError, DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(hDC, old);
    ::DeleteObject(face);
    // Moves on from the panel's bottom, which completes the row height added up above.
    y = codeBox.bottom + rowGap;
  }
  album.save(L"markup-broken",
             L"Markup texts that do not load: nothing is drawn, and the reason the engine gives is shown instead",
             board);
}

}  // namespace

// Shoots the page's own scenes first, then the tables of scenes by subject, and last the pictures
// that have functions of their own. A scene that fails to load is reported by shootMarkupScene and
// does not stop the rest.
void shootMarkupPage(Album& album) {
  for (const MarkupScene& scene : kScenes) shootMarkupScene(album, scene);
  for (const MarkupScene& scene : markupTextScenes()) shootMarkupScene(album, scene);
  for (const MarkupScene& scene : markupLayoutScenes()) shootMarkupScene(album, scene);
  for (const MarkupScene& scene : markupGridScenes()) shootMarkupScene(album, scene);
  for (const MarkupScene& scene : markupShapeScenes()) shootMarkupScene(album, scene);
  {
    // Exists for just this block: made before the image scenes are asked for and destroyed before
    // the control scenes start.
    ImageScenePictures pictures;
    for (const MarkupScene& scene : markupImageScenes()) shootMarkupScene(album, scene);
  }
  // These scenes and the scroll scenes are also shot by the "markup-classic" page, which drops the
  // first seven characters of a name: "markup-buttons" becomes "markup-classic-buttons". Names in
  // both tables therefore have to keep the "markup-" prefix, and those containing "script" are
  // passed over there.
  for (const MarkupScene& scene : markupControlScenes()) shootMarkupScene(album, scene);
  for (const MarkupScene& scene : markupScrollScenes()) shootMarkupScene(album, scene);
  shootMarkupWindowContainer(album);
  shootMarkupToolTip(album);
  // Goes last and saves a single picture, "markup-broken", for all its texts.
  shootBrokenScenes(album);
}

}  // namespace galleryhost
