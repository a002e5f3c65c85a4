// Resource images: the host's generated theme read through CKTPResourceImages
// (its INI values and PNG images) and drawn by nine-grid at several sizes;
// and rich text through the windowless rich-text renderer.
#include "platform/platform.h"

#include <string>

#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/tooltips/KTPRichRender.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/artwork/ResourceTheme.h"
#include "tools/gallery-host/services/ServicesPage.h"

namespace galleryhost {

namespace {

// The space after the multiplication sign also ends its hex escape; a hex digit straight after it
// would be read as part of the character code.
std::wstring sizeText(int cx, int cy) { return std::to_wstring(cx) + L" \x00D7 " + std::to_wstring(cy); }

}  // namespace

void shootResourceImages(Album& album) {
  // The name and description are set once because each early return reports the same picture as
  // missing, with its own reason, and the last line saves it under them.
  const wchar_t* name = L"services-resource-images";
  const wchar_t* description =
      L"A theme INI and its PNG images, made by the host and read through the resource-image store, drawn by "
      L"nine-grid at several sizes (a button in three states, a panel, a pill)";
  // Declared before the store, which is given this module's handle, so the module outlives the
  // store and the images taken from it.
  ResourceThemeModule theme;
  if (theme.module() == nullptr) {
    album.miss(name, description, theme.error());
    return;
  }
  CKTPResourceImages images;
  if (!images.SetHandle(theme.module(), kThemeIni)) {
    album.miss(name, description, L"the store did not take the theme's INI");
    return;
  }
  // Loading takes two steps: the INI section gives the image's name, and the store loads the image
  // by that name. The pointers are not deleted here.
  CKTPResourceImage* button = images.LoadFile(images.GetImageString(L"Button", L"Image"));
  CKTPResourceImage* panel = images.LoadFile(images.GetImageString(L"Panel", L"Image"));
  CKTPResourceImage* pill = images.LoadFile(images.GetImageString(L"Pill", L"Image"));
  if (button == nullptr || panel == nullptr || pill == nullptr) {
    album.miss(name, description, L"an image the INI names did not load");
    return;
  }
  // This count comes from the INI and decides both how many button rows are drawn and how the
  // button image is divided.
  const int states = images.GetImageInt(L"Button", L"States", 1);
  // These rectangles hold four border widths, not a position: left, top, right and bottom are the
  // strips of the image that the nine-grid does not stretch across their width.
  const CRect buttonMargins = images.GetImageRect(L"Button", L"SizingMargins");
  const CRect panelMargins = images.GetImageRect(L"Panel", L"SizingMargins");
  const CRect pillMargins = images.GetImageRect(L"Pill", L"SizingMargins");
  const COLORREF buttonText = images.GetImageColor(L"Button", L"TextColor", RGB(0, 0, 0));
  const COLORREF panelTitle = images.GetImageColor(L"Panel", L"TitleColor", RGB(255, 255, 255));
  const COLORREF pillText = images.GetImageColor(L"Pill", L"TextColor", RGB(255, 255, 255));

  Board board(900, 620);
  int y = board.heading(24, 18, 852, L"Resource images drawn by nine-grid");

  // The source images at their own size.
  board.text(24, y, L"The images as the INI names them, at their own size:");
  y += 24;
  int x = 24;
  const struct {
    const wchar_t* label;
    CKTPResourceImage* image;
    CRect margins;
  } sources[] = {
      {L"Button, 3 states", button, buttonMargins}, {L"Panel", panel, panelMargins}, {L"Pill", pill, pillMargins}};
  for (const auto& source : sources) {
    const CSize extent = source.image->GetExtent();
    // The target has the image's own extent and no margins are passed, so nothing is scaled. The
    // button shows its states together here.
    source.image->DrawImage(board.dc(), CRect(CPoint(x, y), extent), source.image->GetSource());
    board.text(x + extent.cx + 10, y, std::wstring(source.label) + L", " + sizeText(extent.cx, extent.cy));
    const CRect& m = source.margins;
    board.text(x + extent.cx + 10, y + 16,
               L"margins " + std::to_wstring(m.left) + L" " + std::to_wstring(m.top) + L" " + std::to_wstring(m.right) +
                   L" " + std::to_wstring(m.bottom));
    // The 230 pixels are the room for the caption, which starts 10 pixels after the image.
    x += extent.cx + 230;
  }
  // A fixed step of 92 pixels, not taken from the extents; a taller source image needs a larger
  // one.
  y += 3 * 24 + 20;

  // Buttons: each state at three sizes.
  const wchar_t* stateNames[] = {L"Normal", L"Hot", L"Pressed"};
  const CSize buttonSizes[] = {CSize(72, 24), CSize(120, 30), CSize(180, 40)};
  // Two limits apply: the states the INI declares and the three names above. A theme with two
  // states gives two rows, and one with five stops after the third.
  for (int state = 0; state < states && state < 3; ++state) {
    x = 24;
    board.text(x, y + 12, stateNames[state], look::kHeading, 13);
    x += 80;
    for (const CSize& size : buttonSizes) {
      const CRect rc(CPoint(x, y), size);
      // The full count from the INI is passed, not the limit of three, because the part for one
      // state is found from its index and the total.
      button->DrawImage(board.dc(), rc, button->GetSource(state, states), buttonMargins);
      // The 72 px button has room for the state name only; the wider ones add their size, as in
      // "Hot 120 × 30".
      board.centredText(
          rc, size.cx < 100 ? stateNames[state] : stateNames[state] + std::wstring(L" ") + sizeText(size.cx, size.cy),
          buttonText, 12);
      x += size.cx + 24;
    }
    // The step has to clear the tallest button, 40 pixels, and leaves 8 between the rows.
    y += 48;
  }
  y += 8;

  // Panels: the title band keeps its height, the shadow its width.
  x = 24;
  const CSize panelSizes[] = {CSize(150, 96), CSize(240, 130), CSize(300, 96)};
  for (const CSize& size : panelSizes) {
    const CRect rc(CPoint(x, y), size);
    // With margins the corners are copied unscaled, the edges stretch along one direction and only
    // the middle stretches in both. That is why one image serves three proportions.
    panel->DrawImage(board.dc(), rc, panel->GetSource(), panelMargins);
    board.text(rc.left + 12, rc.top + 2, L"Panel " + sizeText(size.cx, size.cy), panelTitle, 12, true);
    board.text(rc.left + 12, rc.top + 28, L"Corners and band", look::kLabel, 12);
    board.text(rc.left + 12, rc.top + 44, L"keep their size.", look::kLabel, 12);
    x += size.cx + 24;
  }
  // 130 is the height of the tallest panel above and must follow it if the sizes change.
  y += 130 + 20;

  // Pills stretched sideways, and the panel stretched without margins.
  x = 24;
  const struct {
    int cx;
    const wchar_t* text;
  } pills[] = {{28, L"3"}, {64, L"New"}, {120, L"12 updates"}};
  for (const auto& p : pills) {
    const CRect rc(CPoint(x, y + 8), CSize(p.cx, 20));
    pill->DrawImage(board.dc(), rc, pill->GetSource(), pillMargins);
    board.centredText(rc, p.text, pillText, 12, true);
    x += p.cx + 20;
  }
  // The three pills and their gaps take 272 pixels, so the comparison panel starts at 24 + 272 +
  // 40 = 336 and its notes at 548.
  x += 40;
  const CRect stretched(CPoint(x, y), CSize(200, 110));
  // Leaving out the margins scales the image as a whole, corners and title band included.
  panel->DrawImage(board.dc(), stretched, panel->GetSource());
  board.text(stretched.right + 12, y + 36, L"For comparison: the panel");
  board.text(stretched.right + 12, y + 52, L"stretched without sizing");
  board.text(stretched.right + 12, y + 68, L"margins (corners blur).");
  album.save(name, description, board);
}

void shootRichText(Album& album) {
  const wchar_t* name = L"services-rich-text";
  const wchar_t* description =
      L"A short RTF text measured and drawn without a window through the rich-text renderer, at two widths";
  // Font sizes are in half points, so fs28 is 14 points. The colour table opens with an empty
  // entry, the default colour, so cf1 is the first colour written out. Indents are in twips: li240
  // with fi-240 hangs the bullet 12 points to the left of its text.
  const wchar_t* rtf =
      L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Tahoma;}}"
      L"{\\colortbl;\\red47\\green111\\blue186;\\red46\\green158\\blue79;\\red217\\green54\\blue62;\\red96\\green106"
      L"\\blue118;}"
      L"\\f0\\fs28\\b\\cf1 Release notes\\b0\\cf0\\fs18\\par"
      L"\\sa80 Tips and notes mix {\\b bold}, {\\i italic}, {\\ul underlined} and {\\cf2 coloured} words, "
      L"{\\fs24 larger} and {\\fs14 smaller} sizes.\\par"
      L"\\li240\\fi-240\\tx240\\bullet\\tab {\\b Faster start:} the player opens its last layout at once.\\par"
      L"\\bullet\\tab {\\b Quieter alerts:} repeated motion events are grouped.\\par"
      L"\\bullet\\tab {\\cf3 Removed:} the old export format.\\par"
      L"\\li0\\fi0\\cf4\\i Measured to the narrowest width that keeps its lines.\\par}";
  CKTPRichRender render;
  // The text services are tested first, so SetText runs only when they are there; a result of 0
  // from it counts as a failure too.
  if (render.GetTextServices() == nullptr || render.SetText(rtf) == 0) {
    album.miss(name, description, L"the rich-edit library's text services are not there");
    return;
  }
  Board board(900, 330);
  board.heading(24, 18, 852, L"Rich text without a window");
  const int widths[] = {440, 300};
  int x = 24;
  for (int width : widths) {
    // The width passed in is a limit, and the extent that comes back sizes the panel and the
    // drawing rectangle. One renderer serves both widths, so each pass measures again before it
    // draws.
    const CSize extent = render.GetTextExtent(board.dc(), width);
    board.text(x, 56, L"at most " + std::to_wstring(width) + L" px: measured " + sizeText(extent.cx, extent.cy));
    // One pixel wider than measured: for some texts (bullets on default tab
    // stops, for one) Wine's text services wrap a line more at exactly the
    // width the measuring returns, cutting the last line off.
    const CRect panel(x, 80, x + extent.cx + 25, 80 + extent.cy + 24);
    // The panel leaves 12 pixels around the text. For a measured width of 430 at x = 24 it spans
    // 24 to 479, and the text rectangle, with its extra pixel, spans 36 to 467.
    board.fill(panel, look::kPanel);
    board.frame(panel, look::kRule);
    render.Draw(board.dc(), CRect(x + 12, 92, x + 12 + extent.cx + 1, 92 + extent.cy));
    // The step uses the limit, not the measured width, so the second column starts at 524 however
    // narrow the first turns out.
    x += width + 60;
  }
  album.save(name, description, board);
}

}  // namespace galleryhost
