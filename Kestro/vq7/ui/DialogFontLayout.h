// Re-lays a dialog out from its own extended resource template: the
// template's font is made at a fixed number of pixels per inch (so a dialog
// looks the same at every screen resolution the programs support), its
// dialog base units are measured, and the dialog and each template control
// are moved and sized from the template's dialog units. In a right-to-left
// language the dialog and its controls (except password edits, list views
// and the excluded ids) get right-to-left reading.
//
// Ownership: the record owns the font apply() creates and deletes it in
// restore(), release() and its destructor; the dialog's previous font is
// not owned. Controls must not use the created font after release().
// Threads: UI thread only; the record belongs to its dialog.
#pragma once

#include <windows.h>

#include <cstdint>
#include <set>
#include <string>

namespace Kestro::vq7::win32 {

class dialog_font_layout {
public:
    dialog_font_layout();
    ~dialog_font_layout();
    dialog_font_layout(const dialog_font_layout&) = delete;
    dialog_font_layout& operator=(const dialog_font_layout&) = delete;

    // scale: pixels per inch for the template's point size (callers pass 96).
    // template_name may be MAKEINTRESOURCEW(id). Failures end the call and
    // leave what was done in place.
    void apply(HINSTANCE instance, HWND window, const wchar_t* template_name, double scale);
    // Gives the dialog and its template controls their previous font back
    // and deletes the created font.
    void restore();
    // Deletes the created font and forgets the dialog (WM_DESTROY); the
    // excluded set is kept.
    void release();

    // Control ids that keep left-to-right reading in right-to-left languages.
    std::set<int>& excluded_controls() { return excluded_; }

    HINSTANCE instance() const { return instance_; }
    HWND window() const { return window_; }
    HFONT created_font() const { return created_font_; }
    HFONT previous_font() const { return previous_font_; }
    // The dialog base units measured by the last apply() (0, 0 before).
    int horizontal_unit() const { return unit_x_; }
    int vertical_unit() const { return unit_y_; }

private:
    void set_template_name(const wchar_t* name);
    const wchar_t* template_name() const;

    HINSTANCE instance_ = nullptr;
    HWND window_ = nullptr;
    HFONT created_font_ = nullptr;
    HFONT previous_font_ = nullptr;
    // An integer id is kept in the pointer form; a name is copied.
    const wchar_t* template_id_ = nullptr;
    std::wstring template_text_;
    std::set<int> excluded_;
    int unit_x_ = 0;
    int unit_y_ = 0;
};

// The arithmetic of the layout, shared with tests.
namespace dialog_layout {

// Pixel height of a point size at scale pixels per inch (rounded half up).
int font_pixel_height(int point_size, double scale);
// (extent of the 52 letters / 26 + 1) / 2, integer arithmetic.
int horizontal_base_unit(int letters_extent);
// x * unit / 4 + 0.5 and y * unit / 8 + 0.5, truncated.
int x_to_pixels(int x, int horizontal_unit);
int y_to_pixels(int y, int vertical_unit);

}  // namespace dialog_layout

}  // namespace Kestro::vq7::win32
