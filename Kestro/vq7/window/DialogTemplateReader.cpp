/*
 * Decodes extended dialog templates from raw bytes into a header and a list of items. The reader
 * moves one offset forward through the data, so fields must be read in exactly their stored order:
 * read_header() first, then next_item() once for each item. A failed read ends the parse with
 * nullopt, and read_dialog_template() then discards what it had gathered. dialog_template_resource
 * supplies the bytes from a module's resources.
 */
#include "Kestro/vq7/window/DialogTemplateReader.h"

namespace Kestro::vq7::win32 {

bool dialog_template_reader::read_rect(short& x, short& y, short& cx, short& cy)
{
    return read(x) && read(y) && read(cx) && read(cy);
}

bool dialog_template_reader::read_name_or_ordinal(WORD& ordinal, std::wstring& name)
{
    ordinal = 0;
    name.clear();
    WORD first = 0;
    if (!read(first)) return false;
    // The first word decides the form: 0 means no value, 0xFFFF means an ordinal follows, and
    // anything else is already the first character of a string.
    if (first == 0) return true;
    if (first == 0xFFFF) return read(ordinal);
    name.push_back(static_cast<wchar_t>(first));
    std::wstring rest;
    if (!read_text(rest)) return false;
    name += rest;
    return true;
}

bool dialog_template_reader::read_text(std::wstring& text)
{
    text.clear();
    for (;;) {
        WORD unit = 0;
        if (!read(unit)) return false;
        if (unit == 0) return true;
        text.push_back(static_cast<wchar_t>(unit));
    }
}

bool dialog_template_reader::align4()
{
    // Rounds up to a multiple of 4, counted from the start of the data: 5 becomes 8, and 8 stays
    // 8.
    const size_t aligned = (offset_ + 3) & ~size_t {3};
    if (aligned > size_) return false;
    offset_ = aligned;
    return true;
}

std::optional<dialog_template_header> dialog_template_reader::read_header()
{
    offset_ = 0;
    dialog_template_header header;
    WORD version = 0, signature = 0;
    if (!read(version) || !read(signature)) return std::nullopt;
    header.extended = version == 1 && signature == 0xFFFF;
    // For a plain template only the extended flag has meaning; the other fields keep their
    // defaults, and read_dialog_template() rejects it.
    if (!header.extended) return header;

    DWORD help_id = 0;
    if (!read(help_id) || !read(header.ex_style) || !read(header.style) || !read(header.item_count)
        || !read_rect(header.x, header.y, header.cx, header.cy))
        return std::nullopt;

    WORD menu = 0, window_class = 0;
    std::wstring menu_name, class_name;
    if (!read_name_or_ordinal(menu, menu_name) || !read_name_or_ordinal(window_class, class_name)
        || !read_text(header.caption))
        return std::nullopt;

    // The font fields are stored only when this bit is set; reading them without it would consume
    // bytes of the first item.
    header.has_font = (header.style & 0xFF & DS_SETFONT) != 0;
    if (header.has_font) {
        WORD points = 0;
        if (!read(points) || !read(header.weight) || !read(header.italic) || !read(header.charset)
            || !read_text(header.face))
            return std::nullopt;
        // With the high bit set the size is a negative number and its magnitude is kept: 0xFFF4 is
        // -12 and becomes 12.
        header.point_size = (points & 0x8000) ? -static_cast<int16_t>(points) : points;
    }
    return header;
}

std::optional<dialog_template_item> dialog_template_reader::next_item()
{
    // Each item starts on a 4-byte boundary, and the variable-length strings before it can end off
    // one.
    if (!align4()) return std::nullopt;
    dialog_template_item item;
    DWORD help_id = 0;
    WORD extra = 0;
    if (!read(help_id) || !read(item.ex_style) || !read(item.style) || !read_rect(item.x, item.y, item.cx, item.cy)
        || !read(item.id))
        return std::nullopt;
    if (!read_name_or_ordinal(item.class_atom, item.class_name) || !read_name_or_ordinal(item.text_ordinal, item.text)
        || !read(extra))
        return std::nullopt;
    // Checked against the bytes that remain, so the creation data skipped next cannot carry the
    // offset past the end.
    if (size_ - offset_ < extra) return std::nullopt;
    offset_ += extra;
    return item;
}

std::optional<dialog_template> read_dialog_template(const void* data, size_t size)
{
    dialog_template_reader reader(data, size);
    std::optional<dialog_template_header> header = reader.read_header();
    if (!header || !header->extended) return std::nullopt;
    dialog_template whole {*header, {}};
    whole.items.reserve(header->item_count);
    for (WORD index = 0; index < header->item_count; ++index) {
        std::optional<dialog_template_item> item = reader.next_item();
        // One unreadable item fails the whole template, so callers never get a shortened list.
        if (!item) return std::nullopt;
        whole.items.push_back(std::move(*item));
    }
    return whole;
}

dialog_template_resource::dialog_template_resource(HMODULE module, const wchar_t* name)
{
    HRSRC info = FindResourceW(module, name, MAKEINTRESOURCEW(5) /* RT_DIALOG */);
    if (info == nullptr) return;
    resource_ = LoadResource(module, info);
    if (resource_ == nullptr) return;
    // The pointer refers to the resource's own memory, with no copy made, so it is usable only
    // while the module stays loaded.
    data_ = LockResource(resource_);
    size_ = SizeofResource(module, info);
}

dialog_template_resource::~dialog_template_resource()
{
    if (resource_ != nullptr) FreeResource(resource_);
}

std::optional<dialog_template> dialog_template_resource::read() const
{
    if (!valid()) return std::nullopt;
    // The strings are copied out while parsing, so the result does not depend on the resource data
    // afterwards.
    return read_dialog_template(data_, size_);
}

}  // namespace Kestro::vq7::win32
