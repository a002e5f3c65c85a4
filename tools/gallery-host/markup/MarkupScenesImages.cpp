// Image and viewbox scenes of the markup page: the picture files the host
// draws by code and writes into a temporary folder of its own (a badge PNG
// with alpha, an icon file, a bitmap on the mask colour, a three-frame GIF,
// an SVG and a markup picture), the host's command icons through its image
// manager, and the viewbox in its four stretch modes.
#include "platform/platform.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tests/testkit/ImageFiles.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/markup-elements/images/KTPMarkupImage.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"
#include "toolkit/markup/render/images/KTPMarkupGdiPlusImage.h"
#include "tools/gallery-host/artwork/CommandIcons.h"
#include "tools/gallery-host/artwork/CoveragePainter.h"
#include "tools/gallery-host/markup/MarkupScenes.h"

namespace galleryhost {

namespace {

using namespace shapes;

constexpr wchar_t kFolderToken[] = L"%PICTURES%";

// What the pictures object set up, for the scenes' steps (plain functions).
std::wstring g_folder;
CKTPImageManager* g_pCommandManager = nullptr;

// ---- the artwork ---------------------------------------------------------

testkit::Image imageOf(const CoveragePainter& painter) {
  testkit::Image image;
  image.width = painter.width();
  image.height = painter.height();
  image.pixels = painter.pixels();
  return image;
}

// A round badge with a check, 48 px: a soft shadow, a gradient disc with a
// light rim, so its edge and shadow are partly transparent.
testkit::Image badge() {
  CoveragePainter p(48, 48);
  p.shadow(circle(24, 25.5, 19), 0x70102030, 3);
  p.fill(circle(24, 23, 19), verticalGradient(0xFF6FB1E8, 0xFF1F5C9E, 4, 42));
  p.fill(outline(circle(24, 23, 19), 1.5), 0x60FFFFFF);
  p.fill(unite({segment(15, 23.5, 21.5, 30, 4.5), segment(21.5, 30, 33, 17, 4.5)}), 0xFFFFFFFF);
  return imageOf(p);
}

// A note card with a folded corner and an orange band, 32 px.
testkit::Image noteCard() {
  CoveragePainter p(32, 32);
  const Shape card = polygon({{5, 2.5}, {21, 2.5}, {27, 8.5}, {27, 29.5}, {5, 29.5}});
  p.shadow(card, 0x50000000, 1.5);
  p.fill(card, 0xFFFFFFFF);
  p.fill(intersect(card, box(5, 2.5, 27, 8.5)), 0xFFE8943A);
  p.fill(outline(card, 1), 0xFF8A96A3);
  p.fill(polygon({{21, 2.5}, {21, 8.5}, {27, 8.5}}), 0xFFC7CED6);
  for (double y : {13.0, 17.0, 21.0}) p.fill(box(9, y, 23, y + 1.5, 0.75), 0xFF5B9BD5);
  p.fill(box(9, 25, 17, 26.5, 0.75), 0xFF5B9BD5);
  return imageOf(p);
}

// A warning sign on the mask colour, 40 px. A bitmap has no alpha: every
// pixel is the sign or the mask colour, nothing in between, so the edge is
// a clean step where the mask is keyed out.
testkit::Image warningSign(COLORREF mask) {
  CoveragePainter p(40, 40);
  const Shape sign = polygon({{20, 3}, {38, 36}, {2, 36}});
  p.fill(sign, 0xFF8A4B10);
  p.fill(polygon({{20, 8.5}, {33.5, 33}, {6.5, 33}}), 0xFFF5B940);
  p.fill(box(18.5, 15, 21.5, 26, 1.5), 0xFF3A2A10);
  p.fill(circle(20, 29.5, 1.8), 0xFF3A2A10);
  testkit::Image image = imageOf(p);
  const uint32_t key = (static_cast<uint32_t>(GetRValue(mask)) << 16) | (GetGValue(mask) << 8) | GetBValue(mask);
  for (uint32_t& pixel : image.pixels) pixel = (pixel >> 24) >= 0x80 ? (pixel | 0xFF000000) : (0xFF000000 | key);
  return image;
}

// Three dots, the lit one moving from left to right a frame at a time, on
// the panel colour of the scene (GIF has no partial transparency): 60 x 20.
constexpr uint32_t kGifPanel = 0xF4F8FC;
std::string busyDots() {
  constexpr int kWidth = 60, kHeight = 20;
  std::vector<uint32_t> palette;
  std::map<uint32_t, uint8_t> index;
  std::vector<testkit::GifImageFrame> frames;
  for (int lit = 0; lit < 3; ++lit) {
    CoveragePainter p(kWidth, kHeight);
    for (int dot = 0; dot < 3; ++dot)
      p.fill(circle(12 + 18 * dot, 10, dot == lit ? 7 : 5), dot == lit ? 0xFF2F6FBA : 0xFFB8C4D2);
    testkit::GifImageFrame frame{{}, 30};
    for (uint32_t argb : p.pixels()) {
      // Over the panel, the coverage in 16 steps, so that the smoothed
      // edges of the two dot colours stay well within 256 colours.
      const double a = std::round((argb >> 24) / 255.0 * 15) / 15;
      uint32_t rgb = 0;
      for (int shift : {16, 8, 0}) {
        const double c = ((argb >> shift) & 0xFF) * a + ((kGifPanel >> shift) & 0xFF) * (1 - a);
        rgb |= static_cast<uint32_t>(std::lround(c)) << shift;
      }
      auto [it, added] = index.emplace(rgb, static_cast<uint8_t>(palette.size()));
      if (added) palette.push_back(rgb);
      frame.indices.push_back(it->second);
    }
    frames.push_back(std::move(frame));
  }
  return testkit::gifFile(kWidth, kHeight, palette, frames);
}

// A landscape tile: sky, sun and two hills, in SVG.
const char kTileSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48' viewBox='0 0 48 48'>\n"
    " <defs><linearGradient id='sky' x1='0' y1='0' x2='0' y2='1'>\n"
    "  <stop offset='0' stop-color='#8EC5F0'/><stop offset='1' stop-color='#E6F2FB'/>\n"
    " </linearGradient></defs>\n"
    " <rect x='2' y='2' width='44' height='44' rx='9' fill='url(#sky)' stroke='#2F6FBA' stroke-width='2'/>\n"
    " <circle cx='33' cy='15' r='6' fill='#F5B940'/>\n"
    " <path d='M3 36 L17 20 L27 31 L33 25 L45 37 L45 39 Q45 45 39 45 L9 45 Q3 45 3 39 Z' fill='#3A8F4E'/>\n"
    " <path d='M3 41 Q16 32 27 38 T45 37 L45 39 Q45 45 39 45 L9 45 Q3 45 3 39 Z' fill='#2A6B3A'/>\n"
    "</svg>\n";

// A markup picture: a round button face with a play triangle, designed at
// 48 px in a viewbox so that it scales to the size it is drawn at.
const wchar_t kPlayXaml[] =
    L"<Viewbox>\n"
    L"  <Canvas Width=\"48\" Height=\"48\">\n"
    L"    <Ellipse Canvas.Left=\"2\" Canvas.Top=\"2\" Width=\"44\"\n"
    L"      Height=\"44\" Stroke=\"#8A4B10\" StrokeThickness=\"2\">\n"
    L"      <Ellipse.Fill>\n"
    L"        <LinearGradientBrush StartPoint=\"0,0\" EndPoint=\"0,1\">\n"
    L"          <GradientStop Color=\"#F5B940\" Offset=\"0\"/>\n"
    L"          <GradientStop Color=\"#D9822B\" Offset=\"1\"/>\n"
    L"        </LinearGradientBrush>\n"
    L"      </Ellipse.Fill>\n"
    L"    </Ellipse>\n"
    L"    <Polygon Points=\"19,14 35,24 19,34\" Fill=\"White\"/>\n"
    L"  </Canvas>\n"
    L"</Viewbox>\n";

std::string utf8(const std::wstring& text) {
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
  std::string bytes(static_cast<size_t>(std::max(n, 0)), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
  return bytes;
}

// ---- the scenes' steps ---------------------------------------------------

// The animation timers the images set, held by the host: none fires by
// itself, so each moment is the one the host moves the picture to.
UINT_PTR g_nNextTimer = 0x4000;
TIMERPROC g_pfnTimerProc = nullptr;
UINT_PTR WINAPI heldSetTimer(HWND, UINT_PTR, UINT, TIMERPROC pfnProc) {
  g_pfnTimerProc = pfnProc;
  return ++g_nNextTimer;
}
BOOL WINAPI heldKillTimer(HWND, UINT_PTR) { return TRUE; }
const KTPMARKUPIMAGETIMERS kHeldTimers = {&heldSetTimer, &heldKillTimer};

// Moves the GIF named "gif" on by as many frames as the text's index: the
// timer the image runs on fires that often.
void advanceGif(CKTPMarkupUIElement* pRoot, size_t nText) {
  auto* pElement = DYNAMIC_DOWNCAST(CKTPMarkupImage, reinterpret_cast<CKTPMarkupObject*>(pRoot)->FindName(L"gif"));
  auto* pImage = pElement ? DYNAMIC_DOWNCAST(CKTPMarkupGdiPlusImage, pElement->GetImage()) : nullptr;
  if (!pImage) return;  // the GDI kind does not animate
  for (size_t i = 0; i < nText && pImage->GetTimerId() != 0 && g_pfnTimerProc; ++i)
    g_pfnTimerProc(nullptr, WM_TIMER, pImage->GetTimerId(), ::GetTickCount());
}

// The host's image manager, with its command icons, for this tree.
void useCommandIcons(CKTPMarkupUIElement* pRoot, size_t) {
  CKTPMarkupContext* pContext = reinterpret_cast<CKTPMarkupObject*>(pRoot)->GetMarkupContext();
  if (pContext && g_pCommandManager) pContext->SetImageManager(g_pCommandManager);
}

// Three pictures on a background half light, half dark, so that what they
// leave transparent shows either.
const wchar_t kFilesMarkup[] =
    L"<Border BorderBrush=\"#C7CED6\" BorderThickness=\"1\"\n"
    L"        Padding=\"12,8,12,8\">\n"
    L"  <Border.Background>\n"
    L"    <LinearGradientBrush StartPoint=\"0,0\" EndPoint=\"0,1\">\n"
    L"      <GradientStop Color=\"#F4F8FC\" Offset=\"0.5\"/>\n"
    L"      <GradientStop Color=\"#17375D\" Offset=\"0.5\"/>\n"
    L"    </LinearGradientBrush>\n"
    L"  </Border.Background>\n"
    L"  <StackPanel Orientation=\"Horizontal\">\n"
    L"    <Image Stretch=\"None\"\n"
    L"      Source=\"file://%PICTURES%\\badge.png\"/>\n"
    L"    <Image Stretch=\"None\" Margin=\"16,0,16,0\"\n"
    L"      Source=\"file://%PICTURES%\\note.ico\"/>\n"
    L"    <Image Stretch=\"None\"\n"
    L"      Source=\"file://%PICTURES%\\sign.bmp\"/>\n"
    L"  </StackPanel>\n"
    L"</Border>";

// The same GIF at one of its moments, with its label.
#define KTP_GIF_AT(label)                                                      \
  L"<Border Background=\"#F4F8FC\" BorderBrush=\"#C7CED6\"\n"                 \
  L"        BorderThickness=\"1\" Padding=\"8\">\n"                           \
  L"  <StackPanel>\n"                                                          \
  L"    <Image x:Name=\"gif\" Width=\"60\" Height=\"20\"\n"                   \
  L"      Source=\"%PICTURES%\\dots.gif\"/>\n"                                 \
  L"    <TextBlock Text=\"" label "\" Margin=\"0,6,0,0\"\n"                   \
  L"      HorizontalAlignment=\"Center\" Foreground=\"#606A76\"/>\n"         \
  L"  </StackPanel>\n"                                                         \
  L"</Border>"

// One picture source at three sizes side by side.
#define KTP_THREE_SIZES(source)                                        \
  L"<StackPanel Orientation=\"Horizontal\">\n"                         \
  L"  <Image Width=\"24\" Height=\"24\" VerticalAlignment=\"Bottom\"\n" \
  L"    Source=\"" source "\"/>\n"                                     \
  L"  <Image Width=\"48\" Height=\"48\" Margin=\"8,0,8,0\"\n"              \
  L"    VerticalAlignment=\"Bottom\" Source=\"" source "\"/>\n"       \
  L"  <Image Width=\"96\" Height=\"96\"\n"                             \
  L"    Source=\"" source "\"/>\n"                                     \
  L"</StackPanel>"

// A row: the mode's name and a viewbox of 110 x 56 (its area shown light)
// around a 40 x 40 child, a ring with a bar across it, so that stretching
// shows in its shape.
#define KTP_VIEWBOX_ROW(stretch)                                            \
  L"  <StackPanel Orientation=\"Horizontal\" Margin=\"0,0,0,6\">\n"        \
  L"    <TextBlock Text=\"" stretch "\" Width=\"92\"\n"                     \
  L"      VerticalAlignment=\"Center\"/>\n"                                 \
  L"    <Border Background=\"#E6EEF7\" BorderBrush=\"#C7CED6\"\n"          \
  L"      BorderThickness=\"1\">\n"                                         \
  L"      <Viewbox Width=\"110\" Height=\"56\" Stretch=\"" stretch "\">\n" \
  L"        <Canvas Width=\"40\" Height=\"40\">\n"                          \
  L"          <Ellipse Width=\"40\" Height=\"40\" Fill=\"#FFF3E0\"\n"        \
  L"            Stroke=\"#D9822B\" StrokeThickness=\"4\"/>\n"                \
  L"          <Rectangle Canvas.Left=\"6\" Canvas.Top=\"17\"\n"             \
  L"            Width=\"28\" Height=\"6\" Fill=\"#2F6FBA\"/>\n"              \
  L"        </Canvas>\n"                                                   \
  L"      </Viewbox>\n"                                                    \
  L"    </Border>\n"                                                       \
  L"  </StackPanel>\n"

}  // namespace

ImageScenePictures::ImageScenePictures() : timers_(new CKTPMarkupImageTimerOverride(&kHeldTimers)) {
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  folder_ = std::wstring(temp) + L"kestro_gallery_pictures_" + std::to_wstring(::GetCurrentProcessId());
  ::CreateDirectoryW(folder_.c_str(), nullptr);
  g_folder = folder_;
  // The mask colour the image kinds key out: the context's, which is the
  // image manager's (the process-wide one for these scenes).
  CKTPMarkupContext* pContext = KTPMarkupCreateContext(nullptr, TRUE);
  const COLORREF mask = pContext ? pContext->GetMaskColor() : RGB(0, 255, 0);
  KTPMarkupReleaseContext(pContext, TRUE);
  const std::pair<const wchar_t*, std::string> files[] = {
      {L"badge.png", testkit::pngFile(badge())},
      {L"note.ico", testkit::icoFile(noteCard())},
      {L"sign.bmp", testkit::bmpFile(warningSign(mask))},
      {L"dots.gif", busyDots()},
      {L"tile.svg", kTileSvg},
      {L"play.xaml", utf8(kPlayXaml)},
  };
  for (const auto& [name, bytes] : files) {
    const std::wstring path = folder_ + L"\\" + name;
    testkit::writeFile(path, bytes);
    written_.push_back(path);
  }

  g_pCommandManager = new CKTPImageManager();
  for (const CommandIcon& icon : commandIcons()) {
    for (int size : {16, 24, 32}) {
      CKTPImageManagerIconHandle handle;
      handle.SetBitmap(commandIconBitmap(icon.id, size), FALSE);
      g_pCommandManager->SetIcon(handle, icon.id, size, size);
    }
  }
}

ImageScenePictures::~ImageScenePictures() {
  if (g_pCommandManager) g_pCommandManager->InternalRelease();
  g_pCommandManager = nullptr;
  for (const std::wstring& path : written_) ::DeleteFileW(path.c_str());
  ::RemoveDirectoryW(folder_.c_str());
  g_folder.clear();
}

std::wstring expandPictureFolder(const wchar_t* markup) {
  std::wstring text = markup;
  if (g_folder.empty()) return text;
  const std::wstring token = kFolderToken;
  for (size_t at = text.find(token); at != std::wstring::npos; at = text.find(token, at + g_folder.size()))
    text.replace(at, token.size(), g_folder);
  return text;
}

const std::vector<MarkupScene>& markupImageScenes() {
  static const std::vector<MarkupScene> scenes = {
      {L"markup-images-files",
       L"Pictures from files: a PNG with alpha, an icon file, a bitmap on the mask colour",
       L"Over a light and a dark half: the badge's shadow and rim blend with both; the icon's alpha does the "
       L"same; the bitmap's bright green is the mask colour, keyed out by both kinds. %PICTURES% is the "
       L"host's folder for the files it draws.",
       {kFilesMarkup}},
      {L"markup-images-gif",
       L"A GIF of three frames at three moments",
       L"Each frame shows for 300 ms. The host holds the animation's timer and fires it once per moment, so the "
       L"lit dot moves from left to right. The source is a plain path, a file only to the GDI+ kind, which "
       L"animates; the GDI kind reads it as a command id and shows nothing.",
       {KTP_GIF_AT(L"0 ms"), KTP_GIF_AT(L"300 ms"), KTP_GIF_AT(L"600 ms")},
       nullptr,
       nullptr,
       advanceGif},
      {L"markup-images-vector",
       L"Vector pictures: an SVG file and a markup file, at 24, 48 and 96 px",
       L"Each size is drawn from the document again, so the large ones stay sharp; the markup file is parsed "
       L"in a context of the picture's own.",
       {KTP_THREE_SIZES(L"file://%PICTURES%\\tile.svg"), KTP_THREE_SIZES(L"file://%PICTURES%\\play.xaml")}},
      {L"markup-images-command",
       L"Command icons from the host's image manager",
       L"The source is a command id (57603 is Save, 57601 Open, 57607 Print); the host hands its manager, with "
       L"its icons at 16, 24 and 32 px, to the context.",
       {L"<StackPanel Orientation=\"Horizontal\">\n"
        L"  <Image Source=\"57603\" Width=\"16\" Height=\"16\"/>\n"
        L"  <Image Source=\"57601\" Width=\"16\" Height=\"16\"\n"
        L"    Margin=\"6,0,6,0\"/>\n"
        L"  <Image Source=\"57607\" Width=\"16\" Height=\"16\"/>\n"
        L"</StackPanel>",
        L"<StackPanel Orientation=\"Horizontal\">\n"
        L"  <Image Source=\"57603\" Width=\"32\" Height=\"32\"/>\n"
        L"  <Image Source=\"57601\" Width=\"32\" Height=\"32\"\n"
        L"    Margin=\"6,0,6,0\"/>\n"
        L"  <Image Source=\"57607\" Width=\"32\" Height=\"32\"/>\n"
        L"</StackPanel>"},
       useCommandIcons},
      {L"markup-viewbox-stretch",
       L"A viewbox in its four stretch modes",
       L"None, Fill, Uniform and UniformToFill around the same 40 x 40 child in 110 x 56. GDI+ scales the "
       L"child; GDI has no matrix and draws it at its own size in the corner.",
       {L"<StackPanel>\n" KTP_VIEWBOX_ROW(L"None") KTP_VIEWBOX_ROW(L"Fill") KTP_VIEWBOX_ROW(L"Uniform")
            KTP_VIEWBOX_ROW(L"UniformToFill") L"</StackPanel>"}},
  };
  return scenes;
}

}  // namespace galleryhost
