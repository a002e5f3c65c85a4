/*
 * Sizes a dialog and its controls from the dialog's resource template and gives them a font made
 * for that layout. apply() works in a fixed order because each step feeds the next: it reads the
 * template header, makes the font, measures the base units with that font, then turns dialog units
 * into pixels. restore() opens the same template again and repeats the same control walk to hand
 * the earlier font back, while release() only frees the font and forgets the dialog. The window
 * and font handles carry the state between these calls.
 */
#include "Kestro/vq7/ui/DialogFontLayout.h"

#include "Kestro/Q5Foundation/vq7_locale.h"
#include "Kestro/product/Language.h"
#include "Kestro/vq7/window/DialogTemplateReader.h"
#include "Kestro/vq7/window/Window.h"

#include <commctrl.h>

#include <cwchar>
#include <locale>
#include <optional>

namespace Kestro::vq7::win32 {

namespace dialog_layout {

// A point is 1/72 inch, so 8 points at scale 96 give 10.67 + 0.5, cut to 11 pixels.
int font_pixel_height(int point_size, double scale)
{
    return static_cast<int>(point_size * scale / 72.0 + 0.5);
}

// This is the average letter width rounded to the nearest pixel without floating point: an extent
// of 338 gives 13, then 14 / 2 = 7, where 338 / 52 is 6.5.
int horizontal_base_unit(int letters_extent)
{
    return (letters_extent / 26 + 1) / 2;
}

// A horizontal dialog unit is a quarter of the base unit: 7 units at base 6 are 10.5 pixels and
// become 11.
int x_to_pixels(int x, int horizontal_unit)
{
    return static_cast<int>(x * horizontal_unit * 0.25 + 0.5);
}

// A vertical dialog unit is an eighth of the base unit: 14 units at base 13 are 22.75 pixels and
// become 23.
int y_to_pixels(int y, int vertical_unit)
{
    return static_cast<int>(y * vertical_unit * 0.125 + 0.5);
}

}  // namespace dialog_layout

namespace {

constexpr DWORD kPassword = 0x20;  // ES_PASSWORD
constexpr UINT kGetBuddy = WM_USER + 106;
constexpr UINT kSetBuddy = WM_USER + 105;

// Window class names are not case-sensitive and keep the spelling they were registered with, so
// they are upper-cased before being compared with the upper-case literals in apply().
std::wstring upper_class_name(HWND window)
{
    std::wstring name = get_class_name(window).str();
    const auto& ctype = std::use_facet<std::ctype<wchar_t>>(vq7::detail::environ_lib::plain_locale().locale);
    ctype.toupper(name.data(), name.data() + name.size());
    return name;
}

// Bits are only added here. restore() does not take them away again.
void add_ex_style(HWND window, DWORD bits)
{
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    SetWindowLongPtrW(window, GWL_EXSTYLE, style | static_cast<LONG_PTR>(bits));
}

// Visits the windows that match the template's control records in order:
// each search starts after the previous match, and the walk stops at the
// first record without a window. visit(window, record) is called per match.
template <class Visit> void walk_controls(HWND dialog, dialog_template_reader& reader, WORD count, Visit visit)
{
    // Siblings come in Z order, which has to agree with the template's order. With records A, B, C
    // and windows B, A, C, the search for B starts after A, finds nothing and ends the walk, so C
    // is not visited. Starting after the last match also lets records that share an id each get
    // their own window.
    HWND start = GetWindow(dialog, GW_CHILD);
    for (WORD index = 0; index < count; ++index) {
        std::optional<dialog_template_item> record = reader.next_item();
        if (!record) return;
        HWND control = start;
        while (control != nullptr && GetDlgCtrlID(control) != static_cast<int>(record->id))
            control = GetWindow(control, GW_HWNDNEXT);
        if (control == nullptr) return;
        visit(control, *record);
        start = GetWindow(control, GW_HWNDNEXT);
    }
}

}  // namespace

dialog_font_layout::dialog_font_layout() = default;

dialog_font_layout::~dialog_font_layout()
{
    if (created_font_ != nullptr) DeleteObject(created_font_);
}

// One of the two forms is held at a time. An integer id is a small number in pointer form and must
// not be read as text; a real name is copied because restore() needs it after apply() has
// returned.
void dialog_font_layout::set_template_name(const wchar_t* name)
{
    if (IS_INTRESOURCE(name)) {
        template_text_.clear();
        template_id_ = name;
    } else {
        template_text_ = name;
        template_id_ = nullptr;
    }
}

// For a text name the result points into template_text_, so it is good only until the name is next
// set or cleared.
const wchar_t* dialog_font_layout::template_name() const
{
    return template_id_ != nullptr ? template_id_ : (template_text_.empty() ? nullptr : template_text_.c_str());
}

void dialog_font_layout::apply(HINSTANCE instance, HWND window, const wchar_t* name, double scale)
{
    // An earlier layout is undone first, so that WM_GETFONT below reads the font restore() gave
    // back and not one made here. This comes before the null test, so a null name amounts to a
    // plain restore().
    if (window_ != nullptr) restore();
    if (name == nullptr) return;
    instance_ = instance;
    set_template_name(name);
    // Set before the template is checked, so after an early return the record still counts as
    // attached and the next apply() or restore() clears it.
    window_ = window;

    dialog_template_resource resource(instance, template_name());
    if (!resource.valid()) return;
    dialog_template_reader reader = resource.reader();
    std::optional<dialog_template_header> header = reader.read_header();
    // Only the extended form carries what the layout reads; a plain template
    // would be misread, so it is left as the dialog manager laid it out.
    if (!header || !header->extended) return;

    previous_font_ = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));

    const int height = dialog_layout::font_pixel_height(header->point_size, scale);
    LOGFONTW font {};
    // With a readable previous font only the height changes, and face, weight and character set
    // stay. The template's own face and weight are used when the dialog reports no font. A
    // negative lfHeight asks for character height rather than cell height.
    if (previous_font_ != nullptr && GetObjectW(previous_font_, sizeof(font), &font) == sizeof(font)) {
        font.lfHeight = -height;
    } else {
        font = LOGFONTW {};
        font.lfHeight = -height;
        font.lfWeight = header->weight;
        font.lfItalic = header->italic;
        font.lfCharSet = DEFAULT_CHARSET;
        // Copies at most 31 characters; the zeroed structure supplies the terminator.
        wcsncpy(font.lfFaceName, header->face.c_str(), LF_FACESIZE - 1);
    }

    const bool right_to_left = RightToLeft::instance().isOn();
    if (right_to_left) add_ex_style(window, WS_EX_RTLREADING);

    if (created_font_ != nullptr) DeleteObject(created_font_);
    created_font_ = CreateFontIndirectW(&font);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(created_font_), TRUE);

    // Fallback units, kept when there is no device context or measuring fails.
    unit_x_ = 6;
    unit_y_ = 13;
    if (HDC dc = GetDC(window)) {
        // A fresh device context does not carry the dialog's font, so the new font is selected
        // before measuring, and the old object is put back before the context is released.
        HGDIOBJ previous = created_font_ != nullptr ? SelectObject(dc, created_font_) : nullptr;
        TEXTMETRICA metrics {};
        SIZE extent {};
        static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        if (GetTextMetricsA(dc, &metrics) && GetTextExtentPoint32A(dc, letters, 52, &extent)) {
            unit_x_ = dialog_layout::horizontal_base_unit(extent.cx);
            unit_y_ = metrics.tmHeight;
        }
        if (previous != nullptr) SelectObject(dc, previous);
        ReleaseDC(window, dc);
    }

    // Left and top of a client rectangle are 0, so right and bottom are the wanted client size.
    // 200 by 100 units at base 6 and 13 make 300 by 163 pixels.
    RECT rect {};
    GetClientRect(window, &rect);
    rect.right = dialog_layout::x_to_pixels(header->cx, unit_x_);
    rect.bottom = dialog_layout::y_to_pixels(header->cy, unit_y_);
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    if (style & WS_CHILD) {
        // Left and top are still 0, so a child dialog lands at the origin of its parent's client
        // area, with no frame added to the size.
        MoveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    } else {
        RECT old {};
        GetWindowRect(window, &old);
        POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
        ClientToScreen(window, &corners[0]);
        ClientToScreen(window, &corners[1]);
        rect = RECT {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        const DWORD ex_style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
        // Grows the client size by the frame, caption and menu bar. Only the size of the result is
        // used; the window keeps its old top-left corner.
        AdjustWindowRectEx(&rect, style, GetMenu(window) != nullptr, ex_style);
        MoveWindow(window, old.left, old.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    }

    // The reader goes on from where read_header() left it, so the header must be read before this
    // walk. Excluded controls skip only the reading order change and are still moved and given the
    // font.
    walk_controls(window, reader, header->item_count, [&](HWND control, const dialog_template_item& record) {
        const std::wstring class_name = upper_class_name(control);
        if (right_to_left && excluded_.count(static_cast<int>(record.id)) == 0) {
            const DWORD control_style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
            // Passwords and list views keep left-to-right reading.
            const bool keep = (class_name == L"EDIT" && (control_style & kPassword)) || class_name == L"SYSLISTVIEW32";
            if (!keep) {
                add_ex_style(control, WS_EX_RTLREADING);
                // The drop-down list is a window of its own that is not a direct child of the
                // dialog, so the walk does not reach it and its scroll bar side is set through the
                // combo box. cbSize must be filled in before the call.
                COMBOBOXINFO info {};
                info.cbSize = sizeof(info);
                if (class_name == L"COMBOBOX" && GetComboBoxInfo(control, &info) && info.hwndList != nullptr) {
                    const LONG_PTR list_style = GetWindowLongPtrW(info.hwndList, GWL_EXSTYLE);
                    if (list_style & WS_EX_LEFTSCROLLBAR)
                        SetWindowLongPtrW(info.hwndList, GWL_EXSTYLE, list_style & ~LONG_PTR {WS_EX_LEFTSCROLLBAR});
                }
            }
        }
        // Position and size are rounded separately: x 7 and width 50 at base 6 become 11 and 75.
        MoveWindow(control, dialog_layout::x_to_pixels(record.x, unit_x_),
            dialog_layout::y_to_pixels(record.y, unit_y_), dialog_layout::x_to_pixels(record.cx, unit_x_),
            dialog_layout::y_to_pixels(record.cy, unit_y_), TRUE);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(created_font_), TRUE);
        if (class_name == L"MSCTLS_UPDOWN32") {
            // Setting the buddy again puts the up-down control back beside its moved buddy.
            if (LRESULT buddy = SendMessageW(control, kGetBuddy, 0, 0)) SendMessageW(control, kSetBuddy, buddy, 0);
        }
    });
}

// Gives back fonts only; sizes, positions and reading order stay as apply() left them. Each
// control receives the dialog's previous font, not one remembered per control. The template name
// is kept.
void dialog_font_layout::restore()
{
    if (window_ == nullptr) return;
    if (previous_font_ != nullptr && IsWindow(window_)) {
        const WPARAM font = reinterpret_cast<WPARAM>(previous_font_);
        SendMessageW(window_, WM_SETFONT, font, TRUE);
        dialog_template_resource resource(instance_, template_name());
        if (resource.valid()) {
            dialog_template_reader reader = resource.reader();
            std::optional<dialog_template_header> header = reader.read_header();
            if (header && header->extended)
                walk_controls(window_, reader, header->item_count,
                    [&](HWND control, const dialog_template_item&) { SendMessageW(control, WM_SETFONT, font, TRUE); });
        }
    }
    // Deleted last, after the windows above have been switched to the previous font.
    if (created_font_ != nullptr) DeleteObject(created_font_);
    created_font_ = nullptr;
    previous_font_ = nullptr;
    window_ = nullptr;
    instance_ = nullptr;
}

// Sends no messages, unlike restore(), so it suits a dialog that is being destroyed. It also drops
// the template name.
void dialog_font_layout::release()
{
    if (created_font_ != nullptr) DeleteObject(created_font_);
    created_font_ = nullptr;
    previous_font_ = nullptr;
    window_ = nullptr;
    instance_ = nullptr;
    template_id_ = nullptr;
    template_text_.clear();
}

}  // namespace Kestro::vq7::win32
