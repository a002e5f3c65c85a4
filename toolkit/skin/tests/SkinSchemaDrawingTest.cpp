// The schema's drawing on a small state-coded skin written in code: every
// part and state is one flat colour, so one pixel tells which frame of which
// image was drawn. Border fills, parts without background, size-selected
// images, true-size parts, key colours, part sizes and text.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/skin/images/KTPSkinDrawingTools.h"
#include "toolkit/skin/images/KTPSkinFrameParts.h"
#include "toolkit/skin/images/KTPSkinFrameRegion.h"
#include "toolkit/skin/images/KTPSkinNonClientFrame.h"
#include "toolkit/skin/manager/KTPSkinManagerResourceFile.h"
#include "toolkit/skin/manager/KTPSkinManagerSchema.h"
#include "toolkit/skin/tests/SkinTestCanvas.h"

namespace {

using skintest::Canvas;
using skintest::FromColor;
using skintest::MakePng;
using skintest::kBackground;

// BUTTON parts and the WINDOW part used below.
constexpr int kPushButton = 1, kRadioButton = 2, kCheckBox = 3, kGroupBox = 4, kUserButton = 5;

// The colour of frame i of part p: distinct for every part and state.
COLORREF StateColor(int part, int frame) { return RGB(40 * part, 30 * frame + 20, 200 - 10 * part); }

// Replaces any file already at that path. ASSERT_NE returns from the enclosing function, so the
// helper must be void, and a failed create ends only this helper while its caller runs on. The
// name hides the Win32 function inside the namespace, which is why the call below needs its
// leading "::".
void WriteFile(const std::wstring& path, const void* data, size_t size) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  // CreateFileW reports failure with INVALID_HANDLE_VALUE, not with null, so a null check would
  // let a failed open through.
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  DWORD written = 0;
  ::WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr);
  ::CloseHandle(file);
}

// A skin folder with its INI and images, opened as a schema; all removed at
// the end.
class StateCodedSkin : public ::testing::Test {
 protected:
  // The order matters: the folder must exist before images are written, and the images and INI are
  // in place before the source is opened and its properties read. GoogleTest skips the test body
  // after a fatal failure here but still runs TearDown.
  void SetUp() override {
    // GetTempFileNameW with 0 as its number picks an unused name and creates an empty file under
    // it. That file has to be deleted first, because a directory cannot be created while a file
    // holds the name.
    wchar_t temp[MAX_PATH], folder[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    ::GetTempFileNameW(temp, L"skn", 0, folder);
    ::DeleteFileW(folder);
    ASSERT_TRUE(::CreateDirectoryW(folder, nullptr));
    // Has no trailing backslash, so each path built from it adds one.
    m_folder = folder;

    // Push button: five states down a vertical strip of 6 x 4 frames.
    AddImage(L"push.png",
             MakePng(6, 20, [](uint32_t, uint32_t y) { return FromColor(StateColor(kPushButton, y / 4)); }));
    // Check box: four states side by side, 5 x 5 frames.
    AddImage(L"check.png",
             MakePng(20, 5, [](uint32_t x, uint32_t) { return FromColor(StateColor(kCheckBox, x / 5)); }));
    // User button: selected by size, so IMAGEFILE1 is drawn, not IMAGEFILE.
    AddImage(L"large.png", MakePng(4, 4, [](uint32_t, uint32_t) { return FromColor(RGB(9, 9, 9)); }));
    // Takes StateColor(kUserButton, 0) while large.png is RGB(9, 9, 9), so one pixel tells which
    // of the two same-sized images was chosen.
    AddImage(L"small.png", MakePng(4, 4, [](uint32_t, uint32_t) { return FromColor(StateColor(kUserButton, 0)); }));
    // A 4 x 4 true-size box with a key-coloured centre.
    AddImage(L"box.png", MakePng(4, 4, [](uint32_t x, uint32_t y) {
               // Only the inner 2 x 2 pixels, at 1 and 2 both ways, are the key colour; a ring one
               // pixel wide stays opaque around them.
               return FromColor(x >= 1 && x <= 2 && y >= 1 && y <= 2 ? RGB(255, 0, 255) : RGB(70, 140, 210));
             }));
    // Scroll-bar arrows: sixteen states down a strip of 4 x 2 frames.
    AddImage(L"arrows.png", MakePng(4, 32, [](uint32_t, uint32_t y) { return FromColor(StateColor(6, y / 2)); }));
    // A 12 x 6 caption with rounded top corners in the key colour, and
    // opaque 4-pixel frame sides; the bottom side's last row is key-coloured.
    // Two 12 x 6 caption frames (active, inactive); the active one has
    // rounded top corners in the key colour.
    AddImage(L"caption.png", MakePng(12, 12, [](uint32_t x, uint32_t y) {
               // Rows 6 to 11 are the second, inactive frame. It has no key-coloured pixel, so
               // only the active caption has corners to cut.
               if (y >= 6) return FromColor(RGB(90, 60, 30));
               // Distance to the nearer side: x 0 and x 11 give 0, x 1 and x 10 give 1. Row 0
               // therefore loses two pixels at each end and row 1 loses one, the same on both
               // sides.
               const uint32_t edge = std::min(x, 11 - x);
               return FromColor((y == 0 && edge < 2) || (y == 1 && edge == 0) ? RGB(255, 0, 255) : RGB(30, 60, 90));
             }));
    // The maximized and the small caption each get a colour used nowhere else in the skin, so a
    // pixel in the caption area shows which caption part was taken.
    AddImage(L"maxcaption.png", MakePng(4, 4, [](uint32_t, uint32_t) { return FromColor(RGB(1, 150, 1)); }));
    AddImage(L"smallcaption.png", MakePng(4, 4, [](uint32_t, uint32_t) { return FromColor(RGB(150, 1, 1)); }));
    // Fully opaque, so the window's left and right edges stay whole in the frame region tests.
    AddImage(L"side.png", MakePng(4, 6, [](uint32_t, uint32_t) { return FromColor(RGB(120, 60, 30)); }));
    // Rows 0 to 2 are opaque and row 3 is the key colour across the full width, which makes the
    // window's lowest line transparent rather than just its corners.
    AddImage(L"bottom.png", MakePng(12, 4, [](uint32_t, uint32_t y) {
               return FromColor(y == 3 ? RGB(255, 0, 255) : RGB(30, 60, 90));
             }));
    // Close buttons: eight 19 x 19 frames down a strip.
    AddImage(L"close.png", MakePng(19, 152, [](uint32_t, uint32_t) { return FromColor(RGB(200, 40, 40)); }));
    // Twice the size of small.png. The two are the candidates for the size-selected glyph of
    // Toolbar.Separator.
    AddImage(L"glyph8.png", MakePng(8, 8, [](uint32_t, uint32_t) { return FromColor(RGB(5, 200, 100)); }));
    // A 3 x 3 green centre inside a red ring three pixels wide, matching sizing margins of 3.
    // Green on the canvas means that the centre cell was drawn.
    AddImage(L"frame.png", MakePng(9, 9, [](uint32_t x, uint32_t y) {
               return FromColor(x >= 3 && x < 6 && y >= 3 && y < 6 ? RGB(0, 250, 0) : RGB(250, 0, 0));
             }));

    // Sections are named Class.Part, with an optional state in brackets that adds to the part's
    // own settings. Three entries are there for the cases that draw nothing: RadioButton names an
    // image but has BgType None, SplitButton names a file that is never written, and
    // SplitButtonDropDown asks for 100000 frames of an image 9 pixels wide.
    const std::string ini =
        "; state-coded test skin\r\n"
        "[Button.PushButton]\r\nImageFile = push.png\r\nImageCount = 5\r\nImageLayout = Vertical\r\n"
        "[Button.CheckBox]\r\nImageFile = check.png\r\nImageCount = 4\r\n"
        "[Button.RadioButton]\r\nBgType = None\r\nImageFile = check.png\r\n"
        "[Button.GroupBox]\r\nBgType = BorderFill\r\nBorderSize = 2\r\nBorderColor = 10 20 30\r\n"
        "FillColor = 200 100 50\r\n"
        "[Button.GroupBox(Disabled)]\r\nBorderOnly = True\r\n"
        "[Button.UserButton]\r\nImageSelectType = Size\r\nImageFile = large.png\r\nImageFile1 = small.png\r\n"
        "[Toolbar.DropDownButton]\r\nImageSelectType = Size\r\nImageFile = large.png\r\n"
        "[ScrollBar.ArrowBtn]\r\nImageFile = arrows.png\r\nImageCount = 16\r\nImageLayout = Vertical\r\n"
        "[Window.Caption]\r\nImageFile = caption.png\r\nImageCount = 2\r\nImageLayout = Vertical\r\n"
        "SizingMargins = 4, 4, 0, 0\r\nTransparent = True\r\n"
        "[Window.MaxCaption]\r\nImageFile = maxcaption.png\r\n"
        "[Window.SmallCaption]\r\nImageFile = smallcaption.png\r\n"
        "[Window.FrameLeft]\r\nImageFile = side.png\r\nSizingMargins = 0, 0, 2, 2\r\n"
        "[Window.FrameRight]\r\nImageFile = side.png\r\nSizingMargins = 0, 0, 2, 2\r\n"
        "[Window.FrameBottom]\r\nImageFile = bottom.png\r\nSizingMargins = 4, 4, 0, 0\r\nTransparent = True\r\n"
        "[Window.CloseButton]\r\nImageFile = close.png\r\nImageCount = 8\r\nImageLayout = Vertical\r\n"
        "[Toolbar.SeparatorVert]\r\nImageFile = frame.png\r\nGlyphType = ImageGlyph\r\nGlyphImageFile = small.png\r\n"
        "[Toolbar.Separator]\r\nImageFile = frame.png\r\nGlyphType = ImageGlyph\r\nImageSelectType = Size\r\n"
        "ImageFile1 = small.png\r\nImageFile2 = glyph8.png\r\n"
        "[ScrollBar.SizeBox]\r\nImageFile = box.png\r\nSizingType = TrueSize\r\nTransparent = True\r\n"
        "[ScrollBar.SizeBox(LeftAlign)]\r\nValign = Bottom\r\n"
        "[Toolbar.Button]\r\nImageFile = frame.png\r\nSizingMargins = 3, 3, 3, 3\r\nBorderOnly = True\r\n"
        "[Toolbar.SplitButton]\r\nImageFile = missing.png\r\n"
        "[Toolbar.SplitButtonDropDown]\r\nImageFile = frame.png\r\nImageCount = 100000\r\n"
        "[Edit]\r\nTextColor = 0 0 200\r\nTextShadowType = Single\r\nTextShadowOffset = 3, 3\r\n"
        "TextShadowColor = 200 0 0\r\nContentAlignment = Center\r\n";
    // Written as plain single-byte text without a byte-order mark; size() leaves the terminating
    // NUL out of the file.
    WriteFile(m_folder + L"\\skin.ini", ini.data(), ini.size());

    // The calls build on each other: Open picks the folder and INI, CreateSchema makes the schema
    // from that source, and ReadProperties fills it. The tests look up classes only after all
    // three have succeeded.
    m_pFile = new CKTPSkinManagerResourceFile;
    ASSERT_TRUE(m_pFile->Open(m_folder.c_str(), L"skin.ini"));
    m_pSchema = m_pFile->CreateSchema();
    ASSERT_NE(nullptr, m_pSchema);
    ASSERT_EQ(S_OK, m_pSchema->ReadProperties());
  }
  // Also runs when SetUp stopped early, hence the null checks. The schema is released before the
  // source that created it, and the files go before the folder because RemoveDirectoryW removes
  // only an empty directory.
  void TearDown() override {
    if (m_pSchema) m_pSchema->InternalRelease();
    if (m_pFile) m_pFile->InternalRelease();
    for (const std::wstring& file : m_files) ::DeleteFileW(file.c_str());
    ::DeleteFileW((m_folder + L"\\skin.ini").c_str());
    ::RemoveDirectoryW(m_folder.c_str());
  }
  // Records the path before writing, so TearDown also tries to delete a file whose writing failed
  // halfway.
  void AddImage(const wchar_t* name, const pngfixture::Bytes& png) {
    m_files.push_back(m_folder + L"\\" + name);
    WriteFile(m_files.back(), png.data(), png.size());
  }
  // The tests ask for names in capitals, such as BUTTON, while the INI spells the class Button;
  // the lookup has to match the two.
  CKTPSkinManagerClass* Class(LPCWSTR name) { return m_pSchema->GetClass(name); }

  std::wstring m_folder;
  // Full paths of the images only. The INI is not in the list, so TearDown deletes it by name.
  std::vector<std::wstring> m_files;
  // Both objects are given up through InternalRelease in TearDown and never through delete. They
  // start as null so that TearDown can tell how far SetUp came.
  CKTPSkinManagerResourceFile* m_pFile = nullptr;
  CKTPSkinManagerSchema* m_pSchema = nullptr;
};

// States count from 1 and frames from 0, so state 5 of the push button is frame 4, rows 16 to 19
// of the strip, in RGB(40, 140, 190). States 0 and 6 lie outside the five states and fall back to
// frame 0.
TEST_F(StateCodedSkin, DrawsEachStateOfEachPartFromItsFrame) {
  CKTPSkinManagerClass* button = Class(L"BUTTON");
  ASSERT_NE(nullptr, button);
  CKTPSkinManagerClass* toolbar = Class(L"TOOLBAR");
  ASSERT_NE(nullptr, toolbar);
  // The check box rows read a strip laid out sideways: its section gives no ImageLayout, so the
  // frames are cut across. State 3 is frame 2, columns 10 to 14 of the image.
  const struct {
    CKTPSkinManagerClass* cls;
    int part, state;
    COLORREF expected;
  } cases[] = {
      {button, kPushButton, 1, StateColor(kPushButton, 0)},
      {button, kPushButton, 2, StateColor(kPushButton, 1)},
      {button, kPushButton, 5, StateColor(kPushButton, 4)},
      {button, kPushButton, 0, StateColor(kPushButton, 0)},
      {button, kPushButton, 6, StateColor(kPushButton, 0)},
      {button, kCheckBox, 1, StateColor(kCheckBox, 0)},
      {button, kCheckBox, 3, StateColor(kCheckBox, 2)},
      {button, kCheckBox, 4, StateColor(kCheckBox, 3)},
      {button, kUserButton, 1, StateColor(kUserButton, 0)},  // IMAGEFILE1 of a size-selected part
      {toolbar, 2, 1, RGB(9, 9, 9)},                         // without IMAGEFILE1: IMAGEFILE
  };
  for (const auto& c : cases) {
    Canvas canvas(20, 20);
    // Two pixels of background stay free on every side: (10, 10) lies inside the drawn area, and
    // (1, 1) just outside it shows that nothing spills over the rectangle.
    const RECT rc{2, 2, 18, 18};
    EXPECT_TRUE(c.cls->DrawThemeBackground(canvas.DC(), c.part, c.state, &rc)) << c.part << "/" << c.state;
    EXPECT_EQ(c.expected, canvas.At(10, 10)) << c.part << "/" << c.state;
    EXPECT_EQ(kBackground, canvas.At(1, 1)) << c.part << "/" << c.state;
  }
}

// The Disabled section sets only BorderOnly, yet the border must keep its width and colour in
// state 2. That shows a state takes the settings it lacks from its part.
TEST_F(StateCodedSkin, BorderFillDrawsBorderThenFill) {
  CKTPSkinManagerClass* button = Class(L"BUTTON");
  for (const int state : {1, 2}) {  // 2: disabled, border only
    Canvas canvas(20, 20);
    const RECT rc{2, 2, 18, 18};
    EXPECT_TRUE(button->DrawThemeBackground(canvas.DC(), kGroupBox, state, &rc));
    // With BorderSize 2 and a left edge at 2, columns 2 and 3 are border and column 4 is the first
    // of the fill. The right and bottom edges of a RECT are exclusive, so the last border pixel is
    // at 17, not 18.
    EXPECT_EQ(RGB(10, 20, 30), canvas.At(2, 10)) << state;
    EXPECT_EQ(RGB(10, 20, 30), canvas.At(3, 10)) << state;
    EXPECT_EQ(RGB(10, 20, 30), canvas.At(17, 17)) << state;
    // Without the fill, the inside must keep the canvas colour and not merely lose FillColor.
    EXPECT_EQ(state == 1 ? RGB(200, 100, 50) : kBackground, canvas.At(4, 10)) << state;
    EXPECT_EQ(kBackground, canvas.At(1, 10)) << state;
  }
}

// The return value separates "nothing to draw" from "cannot draw". A part with BgType None and a
// strip whose frames come out empty both give TRUE, while a part without a usable image gives
// FALSE.
TEST_F(StateCodedSkin, PartsWithoutBackgroundSucceedAndDrawNothing) {
  Canvas canvas(20, 20);
  const RECT rc{0, 0, 20, 20};
  EXPECT_TRUE(Class(L"BUTTON")->DrawThemeBackground(canvas.DC(), kRadioButton, 1, &rc));
  EXPECT_EQ(kBackground, canvas.At(10, 10));
  // No image named, or an image that is missing: FALSE, nothing drawn.
  EXPECT_FALSE(Class(L"BUTTON")->DrawThemeBackground(canvas.DC(), 0, 0, &rc));
  // Part 3 is the split button, whose image file does not exist in the folder.
  EXPECT_FALSE(Class(L"TOOLBAR")->DrawThemeBackground(canvas.DC(), 3, 1, &rc));
  // A strip of 100,000 frames has none to draw.
  EXPECT_TRUE(Class(L"TOOLBAR")->DrawThemeBackground(canvas.DC(), 4, 1, &rc));
  // All the calls above drew on the same canvas, so these two pixels answer for every one of them.
  EXPECT_EQ(kBackground, canvas.At(0, 0));
  EXPECT_EQ(kBackground, canvas.At(10, 10));
}

TEST_F(StateCodedSkin, TrueSizePartsAreCentredOrBottomAlignedWithTheirKeyLeftOut) {
  CKTPSkinManagerClass* scrollBar = Class(L"SCROLLBAR");
  ASSERT_NE(nullptr, scrollBar);
  // The part number that matches the ScrollBar.SizeBox section; its state 2 is the LeftAlign
  // section with Valign = Bottom.
  constexpr int kSizeBox = 10;
  // Each state gets a canvas of its own, since the two drawn boxes would otherwise hide whether
  // the other state's area stayed empty.
  Canvas centred(20, 20), bottom(20, 20);
  const RECT rc{0, 0, 20, 20};
  EXPECT_TRUE(scrollBar->DrawThemeBackground(centred.DC(), kSizeBox, 1, &rc));
  EXPECT_TRUE(scrollBar->DrawThemeBackground(bottom.DC(), kSizeBox, 2, &rc));
  // 4 x 4 at 96 DPI: centred at (8, 8); its key-coloured middle left out.
  EXPECT_EQ(RGB(70, 140, 210), centred.At(8, 8));
  // Centring puts the 4 x 4 box at (20 - 4) / 2 = 8, so its key-coloured pixel (1, 1) lands on (9,
  // 9) and shows the background there.
  EXPECT_EQ(kBackground, centred.At(9, 9));
  EXPECT_EQ(kBackground, centred.At(7, 8));
  EXPECT_EQ(RGB(70, 140, 210), bottom.At(8, 19));
  // At the bottom the box fills rows 16 to 19; row 15 is the first one above it. Sideways it is
  // still centred, starting at x 8.
  EXPECT_EQ(kBackground, bottom.At(8, 15));
}

// The margins of 3 keep their size while the space between them stretches to 24 pixels. Column 1
// is in the left border and row 28 in the bottom one (27 to 29), while (15, 15) would be green if
// the centre were drawn.
TEST_F(StateCodedSkin, BorderOnlyLeavesTheCentreOfTheNineGrid) {
  Canvas canvas(30, 30);
  const RECT rc{0, 0, 30, 30};
  EXPECT_TRUE(Class(L"TOOLBAR")->DrawThemeBackground(canvas.DC(), 1, 1, &rc));
  EXPECT_EQ(RGB(250, 0, 0), canvas.At(1, 15));
  EXPECT_EQ(RGB(250, 0, 0), canvas.At(15, 28));
  EXPECT_EQ(kBackground, canvas.At(15, 15));
}

// The sixteen frames are four for each direction, in the order up, down, left, right. Within a
// direction, pushed is the third frame and inactive the fourth. Right and pushed gives 3 * 4 + 2 =
// 14; down and inactive gives 4 + 3 = 7, and inactive wins when both flags are set.
TEST_F(StateCodedSkin, FrameControlScrollArrowsTakeTheirStateFromDirectionAndFlags) {
  CKTPSkinManagerClass* scrollBar = Class(L"SCROLLBAR");
  const struct {
    UINT state;
    int frame;  // state - 1
  } cases[] = {
      {DFCS_SCROLLUP, 0},
      {DFCS_SCROLLUP | DFCS_PUSHED, 2},
      {DFCS_SCROLLDOWN | DFCS_INACTIVE, 7},
      {DFCS_SCROLLDOWN | DFCS_INACTIVE | DFCS_PUSHED, 7},
      {DFCS_SCROLLLEFT, 8},
      {DFCS_SCROLLRIGHT | DFCS_PUSHED, 14},
  };
  for (const auto& c : cases) {
    Canvas canvas(12, 12);
    // Leaves one pixel of canvas around the arrow; (6, 6) is well inside it.
    RECT rc{1, 1, 11, 11};
    EXPECT_TRUE(KTPSkinDrawFrameControl(canvas.DC()->m_hDC, &rc, DFC_SCROLL, c.state, nullptr, scrollBar)) << c.state;
    EXPECT_EQ(StateColor(6, c.frame), canvas.At(6, 6)) << c.state;
  }
  // The size grip: the face first, then the size box at its true size.
  Canvas grip(20, 20);
  // The 20 x 20 area centres the size box at (8, 8), as in the test of true-size parts.
  RECT rc{0, 0, 20, 20};
  EXPECT_TRUE(KTPSkinDrawFrameControl(grip.DC()->m_hDC, &rc, DFC_SCROLL, DFCS_SCROLLSIZEGRIP, nullptr, scrollBar));
  EXPECT_EQ(RGB(70, 140, 210), grip.At(8, 8));
  // Only a change from the background is asked for here, because this test sets no face colour of
  // its own.
  EXPECT_NE(kBackground, grip.At(1, 1));
  // Other scroll-bar controls are the system's.
  EXPECT_FALSE(KTPSkinDrawFrameControl(grip.DC()->m_hDC, &rc, DFC_SCROLL, DFCS_SCROLLCOMBOBOX, nullptr, scrollBar));
}

// Expected values are left, top, right, bottom. For the overlapped window the sides are 2 + 4 = 6
// and the top adds the caption, 6 + 20 = 26. The tool window takes the small caption height
// instead: 4 + 15 = 19.
TEST_F(StateCodedSkin, FrameBordersFollowStyleAndMetrics) {
  // Points at the schema's own metrics, so the values set here are the ones CalcFrameBorders
  // reads. SetUp builds a new schema for each test, and nothing carries over to the next.
  CKTPSkinManagerMetrics* metrics = m_pSchema->GetMetrics();
  metrics->m_cyCaption = 20;
  metrics->m_cySmallCaption = 15;
  metrics->m_cxBorder = metrics->m_cyBorder = 1;
  metrics->m_nBorderSize = 4;
  // The rectangle starts at 0, and the system enlarges it outwards, so its left edge turns
  // negative by the thickness of the system frame.
  RECT system{0, 0, 100, 100};
  ::AdjustWindowRectEx(&system, WS_OVERLAPPEDWINDOW | WS_MAXIMIZE, FALSE, 0);
  // Taken from the left side because the top would also contain the system's caption. Reading it
  // at run time keeps the maximized case independent of the machine's frame settings.
  const int c = -system.left;
  const struct {
    const char* name;
    DWORD style, exStyle;
    RECT expected;
  } cases[] = {
      {"overlapped: caption 2 + thick frame 4", WS_OVERLAPPEDWINDOW, 0, {6, 26, 6, 6}},
      {"popup with a border", WS_POPUP | WS_BORDER, 0, {1, 1, 1, 1}},
      {"tool window with its small caption", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE, {4, 19, 4, 4}},
      {"child with a client edge", WS_CHILD, WS_EX_CLIENTEDGE, {2, 2, 2, 2}},
      {"child with a border and a static edge", WS_CHILD | WS_BORDER, WS_EX_STATICEDGE, {2, 2, 2, 2}},
      {"modal frame without a caption", WS_POPUP | WS_DLGFRAME, WS_EX_DLGMODALFRAME, {2, 2, 2, 2}},
      {"maximized: the system frame under the skin caption", WS_OVERLAPPEDWINDOW | WS_MAXIMIZE, 0, {c, c + 20, c, c}},
      {"maximized child: borders as usual", WS_CHILD | WS_CAPTION | WS_MAXIMIZE, 0, {2, 22, 2, 2}},
  };
  // CRect compares all four sides at once, so a wrong caption height fails just as a wrong side
  // does.
  for (const auto& t : cases) {
    const CRect borders = m_pSchema->CalcFrameBorders(t.style, t.exStyle);
    EXPECT_EQ(CRect(t.expected), borders) << t.name;
  }
}

// The sizes 6 and 4 match the height of one caption frame and the thickness of the side images, so
// the key-coloured pixels of the images can be found one to one in the window.
TEST_F(StateCodedSkin, FrameRegionCutsKeyColouredCornersAndLines) {
  CKTPSkinManagerClass* window = Class(L"WINDOW");
  ASSERT_NE(nullptr, window);
  std::unique_ptr<FRAMEREGION> region(KTPSkinBuildFrameRegion(window, 6, 4, FALSE, 100));
  EXPECT_FALSE(region->bTemporary);
  // The bottom image's last row is key-coloured from end to end, which counts as one whole
  // transparent line.
  EXPECT_EQ(1, region->parts[ktpFrameBottom].nTransparentLines);
  // The caption's margins are 4 and 4. A window 8 pixels wide just holds both corners, and one of
  // 7 would make them overlap.
  EXPECT_TRUE(KTPSkinFrameRegionFits(*region, 8));
  EXPECT_FALSE(KTPSkinFrameRegionFits(*region, 7));
  // Returns a GDI region that belongs to the caller and has to be deleted after use.
  HRGN rgn = KTPSkinApplyFrameRegion(*region, 100, 80);
  ASSERT_NE(nullptr, rgn);
  // For a window 100 x 80 the last column is 99 and the last row 79. The right corner mirrors the
  // left: 98 and 99 are cut in row 0, and only 99 in row 1.
  const struct {
    int x, y;
    BOOL inside;
  } points[] = {
      {0, 0, FALSE},   {1, 0, FALSE},  {2, 0, TRUE},   {0, 1, FALSE},  {1, 1, TRUE},   // top-left corner
      {99, 0, FALSE},  {98, 0, FALSE}, {97, 0, TRUE},  {99, 1, FALSE}, {98, 1, TRUE},  // top-right corner
      {50, 0, TRUE},   {50, 40, TRUE}, {0, 40, TRUE},  {99, 40, TRUE},                 // opaque sides
      {50, 79, FALSE}, {50, 78, TRUE}, {2, 79, FALSE}, {2, 78, TRUE},  // the bottom's key row, all along
  };
  for (const auto& p : points) EXPECT_EQ(p.inside, ::PtInRegion(rgn, p.x, p.y)) << p.x << "," << p.y;
  ::DeleteObject(rgn);

  // A window narrower than the caption's corners: a record of its own, its
  // corners scaled to its width.
  std::unique_ptr<FRAMEREGION> narrow(KTPSkinBuildFrameRegion(window, 6, 4, FALSE, 5));
  // A width of 5 is below the 8 that the corners need, so the record fits just this width and is
  // marked as temporary.
  EXPECT_TRUE(narrow->bTemporary);
  // The left margin becomes 4 * 5 / 8 = 2.5, rounded up to 3, and the right one gets the remaining
  // 2, so both together fill the width exactly.
  EXPECT_EQ(3, narrow->parts[ktpFrameCaption].rcSizingMargins.left);
  EXPECT_EQ(2, narrow->parts[ktpFrameCaption].rcSizingMargins.right);
  rgn = KTPSkinApplyFrameRegion(*narrow, 5, 20);
  EXPECT_FALSE(::PtInRegion(rgn, 0, 0));
  EXPECT_TRUE(::PtInRegion(rgn, 2, 2));
  ::DeleteObject(rgn);

  // A skin without frame images cuts nothing.
  std::unique_ptr<FRAMEREGION> none(KTPSkinBuildFrameRegion(window, 6, 4, TRUE, 100));
  rgn = KTPSkinApplyFrameRegion(*none, 100, 80);
  RECT box{};
  // SIMPLEREGION means that the region is a single rectangle. One missing corner would make it
  // complex.
  EXPECT_EQ(SIMPLEREGION, ::GetRgnBox(rgn, &box));
  ::DeleteObject(rgn);
}

// The cache is a plain vector that the caller owns. The first call adds a record for width 100;
// 200 and 150 reuse it, and 5 needs a temporary one. Because 150 comes after 5, the test also
// shows that the narrow record did not take the place of the shared one.
TEST_F(StateCodedSkin, FrameRegionsAreCachedPerGeometry) {
  CKTPSkinManagerClass* window = Class(L"WINDOW");
  std::vector<FRAMEREGION*> cache;
  const CRect borders(4, 6, 4, 4);
  for (const int cx : {100, 200, 5, 150}) {
    // Each call hands out a new region even when the record comes from the cache, so every region
    // is deleted separately.
    HRGN rgn = KTPSkinCalcFrameRegion(cache, window, WS_OVERLAPPEDWINDOW, 0, borders, cx, 80);
    ASSERT_NE(nullptr, rgn) << cx;
    // The top-left and top-right pixels must be cut at the actual width, even though the shared
    // record was built for a width of 100.
    EXPECT_FALSE(::PtInRegion(rgn, 0, 0)) << cx;
    EXPECT_FALSE(::PtInRegion(rgn, cx - 1, 0)) << cx;
    EXPECT_TRUE(::PtInRegion(rgn, cx / 2, 40)) << cx;
    ::DeleteObject(rgn);
  }
  // One record serves every width at least as wide as the corners; the
  // narrow window's record was not kept.
  EXPECT_EQ(1u, cache.size());
  // Same borders and size as the first call; only the extended style differs, and that alone must
  // lead to a second record.
  HRGN rgn = KTPSkinCalcFrameRegion(cache, window, WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW, borders, 100, 80);
  ::DeleteObject(rgn);
  EXPECT_EQ(2u, cache.size());  // a tool window is a geometry of its own
  // A maximized window is cut to the inside of its borders.
  rgn = KTPSkinCalcFrameRegion(cache, window, WS_OVERLAPPEDWINDOW | WS_MAXIMIZE, 0, borders, 100, 80);
  RECT box{};
  EXPECT_EQ(SIMPLEREGION, ::GetRgnBox(rgn, &box));
  // From 100 x 80, 4 pixels go on each side: 100 - 4 = 96 and 80 - 4 = 76. The top loses 4 as
  // well, not the 6 of borders.top.
  EXPECT_EQ(CRect(4, 4, 96, 76), CRect(box));
  ::DeleteObject(rgn);
  // The vector holds raw pointers and does not delete them, so its owner has to.
  for (FRAMEREGION* pRegion : cache) delete pRegion;
}

// Runs on pixels written out by hand, without a skin or files, so each run and margin can be
// checked on its own.
TEST(SkinFrameRegion, ScansRunsInsideTheMarginsAndWholeKeyLines) {
  // A 10 x 3 caption, margins 3 and 3; K key, o opaque.
  const char* rows[3] = {"KKoKoKKoKK", "Kooooooooo", "oooooooooK"};
  // 32-bit pixels with full alpha, top row first. The key is magenta, whose red and blue are
  // equal, so it has the same value in a COLORREF and in the pixel's own byte order.
  std::vector<DWORD> bits;
  for (const char* row : rows)
    for (int x = 0; x < 10; ++x) bits.push_back(row[x] == 'K' ? 0xFFFF00FFu : 0xFF102030u);
  FRAMEREGIONPART part;
  // Row 0 also has key pixels at x 3, 5 and 6, between the margins. They belong to neither corner
  // region, and the opaque pixel at x 4 keeps the row from counting as transparent.
  KTPSkinScanFrameRegion(bits.data(), 10, 10, 3, ktpFrameCaption, CRect(3, 0, 3, 0), RGB(255, 0, 255), part);
  EXPECT_EQ(0, part.nTransparentLines);  // row 0 has an opaque pixel between the margins
  // Points of rgnStart count from the image's left edge, those of rgnEnd from the start of the end
  // margin. Image x 9 is therefore tested as 9 - 7 = 2.
  const struct {
    const CRgn* rgn;
    int x, y;
    BOOL inside;
  } points[] = {
      {&part.rgnStart, 0, 0, TRUE},
      {&part.rgnStart, 1, 0, TRUE},
      {&part.rgnStart, 2, 0, FALSE},
      {&part.rgnStart, 0, 1, TRUE},
      {&part.rgnStart, 0, 2, FALSE},
      // The end margin starts at x 7: its runs at 8 and 9 of row 0, 9 of row 2.
      {&part.rgnEnd, 1, 0, TRUE},
      {&part.rgnEnd, 2, 0, TRUE},
      {&part.rgnEnd, 0, 0, FALSE},
      {&part.rgnEnd, 2, 2, TRUE},
      {&part.rgnEnd, 1, 2, FALSE},
  };
  for (const auto& p : points)
    EXPECT_EQ(p.inside, ::PtInRegion(static_cast<HRGN>(p.rgn->m_hObject), p.x, p.y)) << p.x << "," << p.y;

  // A left side whose first column is key-coloured between its margins.
  std::vector<DWORD> column;
  // A side image 2 wide and 6 high with column 0 in the key colour. With margins of 1 at top and
  // bottom, rows 1 to 4 lie between them.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 2; ++x) column.push_back(x == 0 ? 0xFFFF00FFu : 0xFF102030u);
  FRAMEREGIONPART left;
  KTPSkinScanFrameRegion(column.data(), 2, 2, 6, ktpFrameLeft, CRect(0, 1, 0, 1), RGB(255, 0, 255), left);
  // For a side part the transparent lines are columns, not rows: column 0 is key-coloured all the
  // way between the margins and column 1 is opaque.
  EXPECT_EQ(1, left.nTransparentLines);
  EXPECT_TRUE(::PtInRegion(static_cast<HRGN>(left.rgnStart.m_hObject), 0, 0));
  // Row 5, the only one in the bottom margin, becomes y 0 in rgnEnd.
  EXPECT_TRUE(::PtInRegion(static_cast<HRGN>(left.rgnEnd.m_hObject), 0, 0));
  EXPECT_FALSE(::PtInRegion(static_cast<HRGN>(left.rgnEnd.m_hObject), 1, 0));
}

// The button takes the proportions of one frame of the image, not of the whole strip: close.png is
// 19 x 152, and 152 / 8 frames = 19 makes each frame square.
TEST_F(StateCodedSkin, CaptionButtonsFollowTheCloseButtonImage) {
  // Square 19 x 19 frames give square buttons of any height.
  for (const int height : {14, 19, 30}) {
    const CSize size = KTPSkinGetCaptionButtonSize(Class(L"WINDOW"), height);
    EXPECT_EQ(height, size.cx) << height;
    EXPECT_EQ(height, size.cy) << height;
  }
  // A class without a close button image: square as well.
  EXPECT_EQ(CSize(17, 17), KTPSkinGetCaptionButtonSize(Class(L"BUTTON"), 17));
  // A null class is accepted too and gives a square, so callers need no check before asking for a
  // size.
  EXPECT_EQ(CSize(17, 17), KTPSkinGetCaptionButtonSize(nullptr, 17));
}

// Buttons are placed from right to left, and the return value is the left edge of the last one,
// where the caption text has to stop.
TEST_F(StateCodedSkin, CaptionButtonsAreLaidOutFromTheRight) {
  CKTPSkinManagerMetrics* metrics = m_pSchema->GetMetrics();
  metrics->m_cxBorder = metrics->m_cyBorder = 1;
  metrics->m_nBorderSize = 4;
  metrics->m_cxEdge = 2;
  // Overlapped, 200 x 100, borders (6, 26, 6, 6): t = 6; y0 = (1 + 4) / 2 = 2;
  // h = 26 - 6 - 5 = 15; square buttons (the close image is square).
  std::vector<CRect> rects;
  // The callback gets each button's rectangle in the order of placement, the rightmost first. The
  // layout itself draws nothing, so the test can simply collect the rectangles.
  const int end =
      KTPSkinLayoutCaptionButtons(Class(L"WINDOW"), metrics, CSize(200, 100), CRect(6, 26, 6, 6), WS_OVERLAPPEDWINDOW,
                                  0, 3, [&](int, const CRect& rc) { rects.push_back(rc); });
  ASSERT_EQ(3u, rects.size());
  // The frame ends at 200 - 6 = 194, and a gap of 2 puts the first button's right edge at 192.
  // With a width of 15 it starts at 177, and the next one ends 2 further left, at 175. The gap
  // equals m_cxEdge.
  EXPECT_EQ(CRect(177, 7, 192, 22), rects[0]);
  EXPECT_EQ(CRect(160, 7, 175, 22), rects[1]);
  EXPECT_EQ(CRect(143, 7, 158, 22), rects[2]);
  EXPECT_EQ(143, end);
  // No room for buttons: none drawn, the text ends at the frame.
  rects.clear();
  // With a top border of 8 the height would be 8 - 6 - 5 = -3. No rectangle is reported, and the
  // result is the inner edge of the frame, 200 - 6 = 194.
  EXPECT_EQ(194,
            KTPSkinLayoutCaptionButtons(Class(L"WINDOW"), metrics, CSize(200, 100), CRect(6, 8, 6, 6),
                                        WS_OVERLAPPEDWINDOW, 0, 3, [&](int, const CRect& rc) { rects.push_back(rc); }));
  EXPECT_TRUE(rects.empty());
}

// Styles add up: an overlapped window has 2 for its caption frame and 4 for the sizing border. A
// client edge counts 0 here, although CalcFrameBorders adds 2 pixels for it, and FALSE as the last
// argument turns the count into 0.
TEST(SkinFrameParts, BorderCountsFollowTheStyles) {
  CKTPSkinManagerMetrics metrics(nullptr);
  metrics.m_nBorderSize = 4;
  const struct {
    DWORD style, exStyle;
    BOOL count;
    int expected;
  } cases[] = {
      {WS_OVERLAPPEDWINDOW, 0, TRUE, 6},
      {WS_OVERLAPPEDWINDOW, 0, FALSE, 0},
      {WS_POPUP | WS_BORDER, WS_EX_WINDOWEDGE, TRUE, 3},
      {WS_POPUP | WS_DLGFRAME, WS_EX_DLGMODALFRAME | WS_EX_STATICEDGE, TRUE, 3},
      {WS_CHILD, WS_EX_CLIENTEDGE, TRUE, 0},
      {WS_CHILD | WS_THICKFRAME, 0, TRUE, 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, KTPSkinGetWindowBorderCount(&metrics, c.style, c.exStyle, c.count))
        << std::hex << c.style << " " << c.exStyle;
}

// Each border style must use up exactly as many pixels as it has columns listed, starting at the
// outer edge.
TEST(SkinFrameParts, FrameBordersWithoutCaptionTakeExactlyTheirBorderUnits) {
  CKTPSkinManagerMetrics metrics(nullptr);
  // Every system colour index gets a red value of its own, so a pixel names its index:
  // COLOR_ACTIVEBORDER is 10 and becomes RGB(80, 100, 7). The highest index, 30, gives 240 and
  // still fits a byte. The edge colours below have green 0 and cannot be mixed up with these.
  for (int i = 0; i < 31; ++i) metrics.m_clrTheme[i] = RGB(i * 8, 100, 7);
  metrics.m_clrEdgeLight = RGB(10, 0, 0);
  metrics.m_clrEdgeHighLight = RGB(20, 0, 0);
  metrics.m_clrEdgeShadow = RGB(30, 0, 0);
  metrics.m_clrEdgeDkShadow = RGB(40, 0, 0);
  metrics.m_cxBorder = metrics.m_cyBorder = 1;
  metrics.m_nBorderSize = 3;
  auto sys = [](int index) { return RGB(index * 8, 100, 7); };
  const struct {
    const char* name;
    DWORD style, exStyle;
    BOOL active;
    std::vector<COLORREF> columns;  // colours from the left edge inwards
  } cases[] = {
      {"plain border, active", WS_POPUP | WS_BORDER, 0, TRUE, {sys(COLOR_ACTIVEBORDER)}},
      {"plain border, inactive", WS_POPUP | WS_BORDER, 0, FALSE, {sys(COLOR_INACTIVEBORDER)}},
      {"sizing frame", WS_POPUP | WS_THICKFRAME, 0, TRUE, {sys(COLOR_BTNFACE), sys(COLOR_BTNFACE), sys(COLOR_BTNFACE)}},
      {"window edge", WS_POPUP, WS_EX_WINDOWEDGE, TRUE, {sys(COLOR_3DLIGHT), RGB(20, 0, 0)}},
      {"static edge and border: the border takes what is left",
       WS_POPUP | WS_BORDER,
       WS_EX_STATICEDGE,
       TRUE,
       {RGB(30, 0, 0), sys(COLOR_ACTIVEBORDER)}},
      {"modal frame: a line in the face colour", WS_POPUP, WS_EX_DLGMODALFRAME, TRUE, {sys(COLOR_BTNFACE)}},
  };
  for (const auto& c : cases) {
    Canvas canvas(20, 20);
    // Passed by reference: the call shrinks it by what it has drawn, leaving the area inside the
    // borders.
    CRect rc(0, 0, 20, 20);
    KTPSkinDrawFrameBorders(canvas.DC(), rc, c.style, c.exStyle, c.active, &metrics);
    const int n = static_cast<int>(c.columns.size());
    for (int x = 0; x < n; ++x) EXPECT_EQ(c.columns[x], canvas.At(x, 10)) << c.name << ": column " << x;
    // Column n is the first one past the border and must still be untouched; the rectangle then
    // has to agree with it on all four sides.
    EXPECT_EQ(kBackground, canvas.At(n, 10)) << c.name;
    EXPECT_EQ(CRect(n, n, 20 - n, 20 - n), rc) << c.name;
  }
}

// The window's own small icon goes before the class icon. With the check on, a tool window or a
// window without a system menu gets none; with it off, the styles are ignored.
TEST(SkinFrameParts, WindowIconComesFromTheWindowOrItsClass) {
  // System icons loaded this way are shared, so the test does not destroy them.
  HICON small = ::LoadIconW(nullptr, IDI_INFORMATION);
  WNDCLASSEXW wc{sizeof(wc)};
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"SkinFramePartsIconTest";
  // Only the small class icon is set, so a result equal to it can come from no other field of the
  // class.
  wc.hIconSm = small;
  ASSERT_NE(0, ::RegisterClassExW(&wc));
  const struct {
    DWORD style, exStyle;
    BOOL check;
    bool expectClassIcon;
  } cases[] = {
      {WS_OVERLAPPEDWINDOW, 0, TRUE, true},
      {WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW, TRUE, false},
      {WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW, FALSE, true},
      {WS_POPUP | WS_CAPTION, 0, TRUE, false},  // no system menu
  };
  // Each window is destroyed before the next is created; the class can be unregistered at the end
  // only when no window of it is left.
  for (const auto& c : cases) {
    HWND hWnd = ::CreateWindowExW(c.exStyle, wc.lpszClassName, L"", c.style, 0, 0, 50, 50, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    ASSERT_NE(nullptr, hWnd);
    EXPECT_EQ(c.expectClassIcon ? small : nullptr, KTPSkinGetWindowIcon(hWnd, c.check)) << c.style << " " << c.exStyle;
    ::DestroyWindow(hWnd);
  }
  // The window's own small icon comes first.
  HWND hWnd = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr,
                                wc.hInstance, nullptr);
  // A different icon from the class's, so the result shows which of the two sources was used.
  HICON own = ::LoadIconW(nullptr, IDI_WARNING);
  ::SendMessageW(hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(own));
  EXPECT_EQ(own, KTPSkinGetWindowIcon(hWnd, TRUE));
  ::DestroyWindow(hWnd);
  EXPECT_EQ(nullptr, KTPSkinGetWindowIcon(nullptr, FALSE));
  ::UnregisterClassW(wc.lpszClassName, wc.hInstance);
}

// An 8 x 8 glyph centred in 30 pixels covers 11 to 18, a 4 x 4 one only 13 to 16. The point (11,
// 11) is therefore reached by the larger glyph alone. In 6 x 6 only the small one fits, covering 1
// to 4.
TEST_F(StateCodedSkin, GlyphsAreDrawnCentredOverTheBackground) {
  CKTPSkinManagerClass* toolbar = Class(L"TOOLBAR");
  constexpr int kSeparator = 5, kSeparatorVert = 6;
  const struct {
    const char* name;
    int part;
    RECT rect;
    // The background point has to lie in the red ring of frame.png. Stretched from 9 to 30 pixels,
    // the ring is about 10 wide, so (4, 4) is in it; in the 6 x 6 case (0, 0) is.
    POINT glyphAt, backgroundAt;
    COLORREF glyph;
  } cases[] = {
      {"fixed glyph", kSeparatorVert, {0, 0, 30, 30}, {15, 15}, {4, 4}, StateColor(kUserButton, 0)},
      {"glyph selected by size: the larger one fits", kSeparator, {0, 0, 30, 30}, {11, 11}, {4, 4}, RGB(5, 200, 100)},
      {"glyph selected by size: only the smallest fits",
       kSeparator,
       {0, 0, 6, 6},
       {2, 2},
       {0, 0},
       StateColor(kUserButton, 0)},
  };
  for (const auto& c : cases) {
    Canvas canvas(30, 30);
    EXPECT_TRUE(toolbar->DrawThemeBackground(canvas.DC(), c.part, 1, &c.rect)) << c.name;
    EXPECT_EQ(c.glyph, canvas.At(c.glyphAt.x, c.glyphAt.y)) << c.name;
    // The background is the part's IMAGEFILE, not the size-selected one.
    EXPECT_EQ(RGB(250, 0, 0), canvas.At(c.backgroundAt.x, c.backgroundAt.y)) << c.name;
  }
}

// Checks one pixel for each kind of frame in a 60 x 50 window. With the usual borders of 6 and a
// top of 26, x 2 and x 57 are in the sides, y 10 is in the caption, and (30, 35) is in the client
// area.
TEST_F(StateCodedSkin, NonClientFrameDrawsSidesCaptionButtonsAndText) {
  CKTPSkinManagerMetrics* metrics = m_pSchema->GetMetrics();
  for (int i = 0; i < 31; ++i) metrics->m_clrTheme[i] = RGB(i * 8, 100, 7);
  metrics->m_clrEdgeShadow = RGB(30, 0, 0);
  metrics->m_cxBorder = metrics->m_cyBorder = 1;
  metrics->m_nBorderSize = 4;
  // Both caption heights are the same, so y 10 lies in the caption of a tool window as well as in
  // that of a normal one.
  metrics->m_cyCaption = metrics->m_cySmallCaption = 20;
  const COLORREF caption = RGB(30, 60, 90), side = RGB(120, 60, 30);
  const struct {
    const char* name;
    DWORD style, exStyle;
    BOOL active;
    POINT at;
    COLORREF expected;
  } cases[] = {
      {"active caption", WS_OVERLAPPEDWINDOW, 0, TRUE, {30, 10}, caption},
      {"its key-coloured corner keeps what was there", WS_OVERLAPPEDWINDOW, 0, TRUE, {0, 0}, kBackground},
      {"inactive caption", WS_OVERLAPPEDWINDOW, 0, FALSE, {30, 10}, RGB(90, 60, 30)},
      {"left side", WS_OVERLAPPEDWINDOW, 0, TRUE, {2, 35}, side},
      {"right side", WS_OVERLAPPEDWINDOW, 0, TRUE, {57, 35}, side},
      {"client area untouched", WS_OVERLAPPEDWINDOW, 0, TRUE, {30, 35}, kBackground},
      {"maximized caption", WS_OVERLAPPEDWINDOW | WS_MAXIMIZE, 0, TRUE, {30, 10}, RGB(1, 150, 1)},
      {"tool window caption", WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW, TRUE, {30, 10}, RGB(150, 1, 1)},
      {"tool window: no small sides in this skin", WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW, TRUE, {2, 35}, kBackground},
      {"no caption: a plain border", WS_CHILD | WS_BORDER, 0, TRUE, {0, 30}, RGB(COLOR_ACTIVEBORDER * 8, 100, 7)},
      {"no caption: then the client edge", WS_CHILD | WS_BORDER, WS_EX_CLIENTEDGE, TRUE, {1, 30}, RGB(30, 0, 0)},
      {"no frame styles: nothing", WS_CHILD, 0, TRUE, {0, 30}, kBackground},
  };
  for (const auto& c : cases) {
    Canvas canvas(60, 50);
    KTPSkinFrameFacts facts;
    facts.szWindow = CSize(60, 50);
    // Calculated from the same styles that go into the facts, so the sizes of the borders match
    // the parts chosen for drawing.
    facts.rcBorders = m_pSchema->CalcFrameBorders(c.style, c.exStyle);
    facts.dwStyle = c.style;
    facts.dwExStyle = c.exStyle;
    facts.bActive = c.active;
    KTPSkinDrawNonClientFrame(canvas.DC(), m_pSchema, facts);
    EXPECT_EQ(c.expected, canvas.At(c.at.x, c.at.y)) << c.name;
  }

  // The caption buttons draw into the caption and end its text.
  Canvas canvas(120, 50, RGB(255, 255, 255));
  KTPSkinFrameFacts facts;
  // Wide enough to leave room for text on both sides of x 60, the limit that the callback returns.
  facts.szWindow = CSize(120, 50);
  facts.dwStyle = WS_OVERLAPPEDWINDOW;
  facts.rcBorders = m_pSchema->CalcFrameBorders(facts.dwStyle, 0);
  // Long enough to run past x 60 if nothing limited it, so the count to the right of that limit
  // means something.
  facts.strText = L"IIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII";
  int calls = 0;
  // Stands for the code that draws the buttons: it paints a blue square and returns the x where
  // the text must end. The blue pixel checked below shows that the caption is painted before the
  // buttons, not over them.
  facts.drawCaptionButtons = [&](CDC* pDC) {
    ++calls;
    pDC->FillSolidRect(90, 8, 10, 10, RGB(0, 0, 255));
    return 60;
  };
  KTPSkinDrawNonClientFrame(canvas.DC(), m_pSchema, facts);
  EXPECT_EQ(1, calls);
  EXPECT_EQ(RGB(0, 0, 255), canvas.At(95, 12));
  const COLORREF text = RGB(COLOR_CAPTIONTEXT * 8, 100, 7);
  // Counts pixels of exactly the text colour, RGB(72, 100, 7) for COLOR_CAPTIONTEXT, in the
  // caption rows 0 to 25. Blended edge pixels are left out.
  int before = 0, after = 0;
  for (int y = 0; y < facts.rcBorders.top; ++y)
    for (int x = 0; x < 120; ++x)
      if (canvas.At(x, y) == text) ++(x < 60 ? before : after);
  EXPECT_GT(before, 0);  // the caption text, in the caption text colour
  EXPECT_EQ(0, after);   // and never past the buttons' end
}

// Kind 0 is the minimum size, 1 the true size and 2 the drawn size. True size is that of one
// frame: 20 / 5 = 4 high for the push button and 20 / 4 = 5 wide for the check box.
TEST_F(StateCodedSkin, PartSizesComeFromTheFrame) {
  CKTPSkinManagerClass* button = Class(L"BUTTON");
  const RECT rc{0, 0, 30, 12};
  const struct {
    int part, kind;
    const RECT* rect;
    BOOL result;
    SIZE expected;
  } cases[] = {
      {kPushButton, 1, nullptr, TRUE, {6, 4}},   // true size: one frame of the vertical strip
      {kCheckBox, 1, nullptr, TRUE, {5, 5}},     // one frame across
      {kCheckBox, 2, &rc, TRUE, {30, 12}},       // drawn size of a stretched part: the rectangle
      {kCheckBox, 2, nullptr, TRUE, {0, 0}},     // without a rectangle
      {kCheckBox, 0, nullptr, TRUE, {-1, -1}},   // minimum size: left as it was
      {kGroupBox, 1, nullptr, FALSE, {-1, -1}},  // a border fill has no image size
  };
  for (const auto& c : cases) {
    // Starts at -1, a value no real size has, so a call that leaves the size alone can be told
    // from one that sets it to 0.
    SIZE size{-1, -1};
    EXPECT_EQ(c.result, button->GetThemePartSize(c.part, 1, c.rect, c.kind, &size)) << c.part << "/" << c.kind;
    EXPECT_EQ(c.expected.cx, size.cx) << c.part << "/" << c.kind;
    EXPECT_EQ(c.expected.cy, size.cy) << c.part << "/" << c.kind;
  }
  // The rectangle is 30 x 12, but a true-size part is never stretched to it, so the drawn size
  // stays 4 wide.
  SIZE size{};
  EXPECT_TRUE(Class(L"SCROLLBAR")->GetThemePartSize(10, 1, &rc, 2, &size));  // true-size part: its own size
  EXPECT_EQ(4, size.cx);
}

// The section names only the class, with no part, so its colours must reach part 1 by falling back
// to the class.
TEST_F(StateCodedSkin, TextTakesThePartColourAndShadow) {
  CKTPSkinManagerClass* edit = Class(L"EDIT");
  ASSERT_NE(nullptr, edit);
  Canvas canvas(60, 40, RGB(255, 255, 255));
  LOGFONTW lf{};
  lf.lfHeight = -24;
  // Heavy strokes leave enough pixels in the pure text and shadow colours; thin, smoothed ones
  // could consist of blended pixels only.
  lf.lfWeight = FW_HEAVY;
  wcscpy_s(lf.lfFaceName, L"Tahoma");
  HFONT font = ::CreateFontIndirectW(&lf);
  // The old font is kept so that it can be selected again: a font must not be deleted while a
  // device context still uses it.
  HGDIOBJ old = ::SelectObject(canvas.DC()->m_hDC, font);
  ::SetTextColor(canvas.DC()->m_hDC, RGB(0, 0, 0));
  const RECT rc{0, 0, 60, 40};
  EXPECT_TRUE(edit->DrawThemeText(canvas.DC(), 1, 1, CString(L"III"), DT_SINGLELINE | DT_VCENTER, &rc));
  ::SelectObject(canvas.DC()->m_hDC, old);
  ::DeleteObject(font);
  // Only exact colours are counted, so blended pixels and the white canvas fall into none of the
  // three groups.
  int text = 0, shadow = 0, other = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) {
      const COLORREF clr = canvas.At(x, y);
      if (clr == RGB(0, 0, 200))
        ++text;
      else if (clr == RGB(200, 0, 0))
        ++shadow;
      else if (clr == RGB(0, 0, 0))
        ++other;
    }
  EXPECT_GT(text, 10);
  EXPECT_GT(shadow, 10);
  EXPECT_EQ(0, other);  // the DC's own colour was replaced by the part's
  // The part's colour stays set in the device context after the call. A caller that goes on to
  // draw with its own colour has to set it again.
  EXPECT_EQ(RGB(0, 0, 200), ::GetTextColor(canvas.DC()->m_hDC));
}

}  // namespace
