/*
 * Tests the dialog layout twice over: its arithmetic on fixed numbers, and its effect on a real
 * dialog made from the IDD_LAYOUT resource. The dialog tests note fonts or rectangles before
 * apply() and compare them afterwards. Expected pixels are computed from the base units that the
 * layout reports, because these depend on the fonts of the machine. The last test reads the same
 * template directly and pins the values that the layout tests take for granted.
 */
#include "Kestro/vq7/ui/DialogFontLayout.h"
#include "Kestro/vq7/window/DialogTemplateReader.h"

#include "Kestro/product/Language.h"
#include "UiTestResources.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Kestro::vq7::win32;

namespace {

// The setting is shared by the process. The destructor switches it off even when an ASSERT leaves
// the test early, so that later tests start left to right; it does not bring back an earlier
// value.
struct RightToLeftScope {
    RightToLeftScope() { Kestro::RightToLeft::instance().set(true); }
    ~RightToLeftScope() { Kestro::RightToLeft::instance().set(false); }
};

HFONT fontOf(HWND window)
{
    return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
}

// The test dialog's own template applied to it.
void layOut(dialog_font_layout& layout, HWND dialog, double scale = 96)
{
    layout.apply(GetModuleHandleW(nullptr), dialog, MAKEINTRESOURCEW(IDD_LAYOUT), scale);
}

// A negative height is the character height without internal leading. A null font leaves the
// structure zeroed and gives 0.
LONG fontHeight(HFONT font)
{
    LOGFONTW logFont {};
    GetObjectW(font, sizeof(logFont), &logFont);
    return logFont.lfHeight;
}

// True only when every requested bit is set, not just one of them.
bool hasExStyle(HWND window, DWORD bits)
{
    return (GetWindowLongPtrW(window, GWL_EXSTYLE) & bits) == bits;
}

}  // namespace

TEST(DialogFontLayout, ArithmeticMatchesTheTable)
{
    struct Case {
        int points;
        double scale;
        int pixels;
    };
    // Pixels are points * scale / 72, rounded to the nearest: 8 points at 96 are 10.67 and give
    // 11, 10 points at 96 are 13.33 and give 13.
    for (const Case& c : {Case {9, 96, 12}, Case {8, 96, 11}, Case {8, 144, 16}, Case {10, 96, 13}, Case {9, 120, 15}})
        EXPECT_EQ(dialog_layout::font_pixel_height(c.points, c.scale), c.pixels) << c.points << " pt at " << c.scale;

    // Both widths are multiples of 52: 312 / 52 = 6 and 364 / 52 = 7. A width of 0 must give the
    // unit 0.
    EXPECT_EQ(dialog_layout::horizontal_base_unit(312), 6);
    EXPECT_EQ(dialog_layout::horizontal_base_unit(364), 7);
    EXPECT_EQ(dialog_layout::horizontal_base_unit(0), 0);

    // A control at dialog units (7, 7, 50, 14) with units 6 x 13.
    EXPECT_EQ(dialog_layout::x_to_pixels(7, 6), 11);
    // A vertical dialog unit is an eighth of the base unit: 7 * 13 / 8 = 11.375 gives 11.
    EXPECT_EQ(dialog_layout::y_to_pixels(7, 13), 11);
    // A horizontal dialog unit is a quarter of the base unit: 50 * 6 / 4 is exactly 75.
    EXPECT_EQ(dialog_layout::x_to_pixels(50, 6), 75);
    // 14 * 13 / 8 = 22.75 goes to the nearest pixel, 23.
    EXPECT_EQ(dialog_layout::y_to_pixels(14, 13), 23);
    // Halves round up, everything else truncates.
    EXPECT_EQ(dialog_layout::x_to_pixels(1, 6), 2);
    EXPECT_EQ(dialog_layout::y_to_pixels(1, 12), 2);
    // 11 / 8 = 1.375 gives 1, while 12 / 8 = 1.5 above gives 2.
    EXPECT_EQ(dialog_layout::y_to_pixels(1, 11), 1);
}

TEST(DialogFontLayout, LaysTheDialogOutFromItsTemplate)
{
    uitest::ScopedDialog dialog(IDD_LAYOUT);
    ASSERT_NE(dialog.get(), nullptr);
    // Read before apply(), which must report this same handle as the previous font.
    HFONT original = fontOf(dialog.get());

    dialog_font_layout layout;
    layOut(layout, dialog.get());
    ASSERT_NE(layout.created_font(), nullptr);
    EXPECT_EQ(layout.previous_font(), original);
    // 9 points at 96 pixels per inch.
    EXPECT_EQ(fontHeight(layout.created_font()), -12);
    // (The dialog's own WM_GETFONT is not checked: Wine's dialog manager keeps
    // answering with the template font after WM_SETFONT.)

    const int ux = layout.horizontal_unit();
    const int uy = layout.vertical_unit();
    // With a unit of 0 the expected positions and sizes below would be 0 as well and prove
    // nothing.
    ASSERT_GT(ux, 0);
    ASSERT_GT(uy, 0);

    RECT client {};
    GetClientRect(dialog.get(), &client);
    // The template's 200 x 100 units describe the client area, so the frame and caption do not
    // count.
    EXPECT_EQ(client.right, dialog_layout::x_to_pixels(200, ux));
    EXPECT_EQ(client.bottom, dialog_layout::y_to_pixels(100, uy));

    struct Expected {
        int id;
        int x, y, cx, cy;
    };
    // Positions and sizes in dialog units as the template gives them. The combo box, the sixth
    // control, is not compared.
    for (const Expected& e : {Expected {IDC_LABEL, 7, 7, 50, 14}, Expected {IDC_PASSWORD, 7, 25, 80, 14},
             Expected {IDC_LIST, 100, 7, 90, 40}, Expected {IDC_LEFT_CHECK, 100, 60, 90, 12},
             Expected {IDOK, 140, 80, 50, 14}}) {
        const RECT rect = dialog.itemRect(e.id);
        EXPECT_EQ(rect.left, dialog_layout::x_to_pixels(e.x, ux)) << e.id;
        EXPECT_EQ(rect.top, dialog_layout::y_to_pixels(e.y, uy)) << e.id;
        EXPECT_EQ(rect.right - rect.left, dialog_layout::x_to_pixels(e.cx, ux)) << e.id;
        EXPECT_EQ(rect.bottom - rect.top, dialog_layout::y_to_pixels(e.cy, uy)) << e.id;
        EXPECT_EQ(fontOf(dialog.item(e.id)), layout.created_font()) << e.id;
    }
    // Left to right: nobody reads right to left.
    EXPECT_FALSE(hasExStyle(dialog.get(), WS_EX_RTLREADING));
    EXPECT_FALSE(hasExStyle(dialog.item(IDC_LABEL), WS_EX_RTLREADING));

    // After release() the layout knows neither a window nor a font of its own.
    layout.release();
    EXPECT_EQ(layout.window(), nullptr);
    EXPECT_EQ(layout.created_font(), nullptr);
}

TEST(DialogFontLayout, TheWalkStopsAtTheFirstControlWithoutAWindow)
{
    uitest::ScopedDialog dialog(IDD_LAYOUT);
    ASSERT_NE(dialog.get(), nullptr);
    // The template still lists the combo box, so the walk meets an entry that has no window. The
    // label and the password field come before it.
    DestroyWindow(dialog.item(IDC_COMBO));
    // Taken after the combo box is destroyed but before the layout runs, so a difference could
    // only come from apply().
    const RECT listBefore = dialog.itemRect(IDC_LIST);
    HFONT listFontBefore = fontOf(dialog.item(IDC_LIST));

    dialog_font_layout layout;
    layOut(layout, dialog.get());
    ASSERT_NE(layout.created_font(), nullptr);
    EXPECT_EQ(fontOf(dialog.item(IDC_PASSWORD)), layout.created_font());
    // Everything after the missing combo box keeps its old place and font.
    const RECT listAfter = dialog.itemRect(IDC_LIST);
    EXPECT_TRUE(EqualRect(&listBefore, &listAfter));
    EXPECT_EQ(fontOf(dialog.item(IDC_LIST)), listFontBefore);
    EXPECT_NE(fontOf(dialog.item(IDOK)), layout.created_font());
}

TEST(DialogFontLayout, RightToLeftSparesPasswordsListViewsAndExcludedControls)
{
    // Declared before the dialog, so the setting is on when the layout runs and goes off after the
    // dialog's scope has ended.
    RightToLeftScope rtl;
    uitest::ScopedDialog dialog(IDD_LAYOUT);
    ASSERT_NE(dialog.get(), nullptr);

    dialog_font_layout layout;
    // Has to be filled before apply(), which reads it while it walks the controls.
    layout.excluded_controls().insert(IDOK);
    layOut(layout, dialog.get());

    EXPECT_TRUE(hasExStyle(dialog.get(), WS_EX_RTLREADING));
    EXPECT_TRUE(hasExStyle(dialog.item(IDC_LABEL), WS_EX_RTLREADING));
    EXPECT_TRUE(hasExStyle(dialog.item(IDC_COMBO), WS_EX_RTLREADING));
    EXPECT_TRUE(hasExStyle(dialog.item(IDC_LEFT_CHECK), WS_EX_RTLREADING));
    // Three different reasons to be spared: a password field, a list view and an id in the
    // excluded set.
    EXPECT_FALSE(hasExStyle(dialog.item(IDC_PASSWORD), WS_EX_RTLREADING));
    EXPECT_FALSE(hasExStyle(dialog.item(IDC_LIST), WS_EX_RTLREADING));
    EXPECT_FALSE(hasExStyle(dialog.item(IDOK), WS_EX_RTLREADING));

    COMBOBOXINFO info {};
    info.cbSize = sizeof(info);
    // The drop-down list is a window of its own, outside the template. If its handle cannot be
    // had, this check is skipped.
    if (GetComboBoxInfo(dialog.item(IDC_COMBO), &info) && info.hwndList != nullptr) {
        EXPECT_FALSE(hasExStyle(info.hwndList, WS_EX_LEFTSCROLLBAR));
    }
}

TEST(DialogFontLayout, ApplyingTwiceRestoresThePreviousFontFirst)
{
    uitest::ScopedDialog dialog(IDD_LAYOUT);
    ASSERT_NE(dialog.get(), nullptr);
    HFONT original = fontOf(dialog.get());

    dialog_font_layout layout;
    layOut(layout, dialog.get());
    ASSERT_NE(layout.created_font(), nullptr);
    // 9 points at 144 pixels per inch are 9 * 144 / 72 = 18 pixels, hence the height -18 below.
    layOut(layout, dialog.get(), 144);
    // The second run saw the original font again, not the first run's own font.
    EXPECT_EQ(layout.previous_font(), original);
    EXPECT_EQ(fontHeight(layout.created_font()), -18);
    EXPECT_EQ(fontOf(dialog.item(IDOK)), layout.created_font());

    // Gives the old font back to the dialog and its controls as well as dropping the created one.
    layout.restore();
    EXPECT_EQ(fontOf(dialog.get()), original);
    EXPECT_EQ(fontOf(dialog.item(IDOK)), original);
    EXPECT_EQ(layout.created_font(), nullptr);
}

TEST(DialogFontLayout, AMissingTemplateChangesNothing)
{
    uitest::ScopedDialog dialog(IDD_LAYOUT);
    ASSERT_NE(dialog.get(), nullptr);
    HFONT original = fontOf(dialog.get());
    dialog_font_layout layout;
    // No template has the id 999; the second call passes a null name. Neither may create a font or
    // touch the dialog's.
    layout.apply(GetModuleHandleW(nullptr), dialog.get(), MAKEINTRESOURCEW(999), 96);
    EXPECT_EQ(layout.created_font(), nullptr);
    EXPECT_EQ(fontOf(dialog.get()), original);
    layout.apply(GetModuleHandleW(nullptr), dialog.get(), nullptr, 96);
    EXPECT_EQ(layout.created_font(), nullptr);
}

// The layout's template as windres built it reads back whole (truncations:
// the reader's own tests).
TEST(DialogTemplateReader, ReadsTheTemplateWindresBuilt)
{
    dialog_template_resource resource(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_LAYOUT));
    std::optional<dialog_template> read = resource.read();
    ASSERT_TRUE(read.has_value());
    const dialog_template_header& header = read->header;
    EXPECT_TRUE(header.extended);
    EXPECT_TRUE(header.has_font);
    EXPECT_EQ(header.point_size, 9);
    EXPECT_EQ(header.face, L"MS Shell Dlg 2");
    EXPECT_EQ(header.item_count, 6);
    EXPECT_EQ(header.cx, 200);
    EXPECT_EQ(header.cy, 100);
    // Fatal on a mismatch, because the lines below index the first item.
    ASSERT_EQ(read->items.size(), 6u);
    EXPECT_EQ(read->items[0].id, static_cast<DWORD>(IDC_LABEL));
    EXPECT_EQ(read->items[0].x, 7);
    EXPECT_EQ(read->items[0].cx, 50);
}
