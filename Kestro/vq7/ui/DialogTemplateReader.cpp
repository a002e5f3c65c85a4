/*
 * Walks an extended dialog template front to back through one cursor, offset_, which the primitive
 * reads advance only after checking the bytes left. read_header rewinds the cursor and leaves it
 * just past the header; each next_item call then aligns it and consumes one control record, so the
 * header has to be read first. A failed read ends the walk with nullopt and does not put the
 * cursor back.
 */
#include "Kestro/vq7/ui/DialogTemplateReader.h"

#include <cstring>

namespace Kestro::vq7::win32::detail {

bool dialog_template_reader::read_u8(uint8_t& value)
{
    // offset_ never exceeds size_, so this unsigned subtraction cannot wrap; every move of the
    // cursor has to keep that true.
    if (size_ - offset_ < 1) return false;
    value = data_[offset_++];
    return true;
}

bool dialog_template_reader::read_u16(uint16_t& value)
{
    if (size_ - offset_ < 2) return false;
    // Copied bytewise because the cursor may stand at an odd address, for instance after an odd
    // count of extra bytes.
    std::memcpy(&value, data_ + offset_, 2);
    offset_ += 2;
    return true;
}

bool dialog_template_reader::read_u32(uint32_t& value)
{
    if (size_ - offset_ < 4) return false;
    std::memcpy(&value, data_ + offset_, 4);
    offset_ += 4;
    return true;
}

bool dialog_template_reader::skip_name_or_ordinal()
{
    uint16_t first = 0;
    if (!read_u16(first)) return false;
    if (first == 0) return true;
    if (first == 0xFFFF) {
        uint16_t ordinal = 0;
        return read_u16(ordinal);
    }
    // The first unit is already a character here, so the loop starts from it and reads on until it
    // has consumed the terminating zero.
    for (uint16_t unit = first; unit != 0;)
        if (!read_u16(unit)) return false;
    return true;
}

bool dialog_template_reader::read_text(std::wstring& text)
{
    text.clear();
    for (;;) {
        uint16_t unit = 0;
        if (!read_u16(unit)) return false;
        if (unit == 0) return true;
        text.push_back(static_cast<wchar_t>(unit));
    }
}

bool dialog_template_reader::align4()
{
    // Rounds up to a multiple of four counted from the template's start: 41 becomes 44, and 44
    // stays 44.
    const size_t aligned = (offset_ + 3) & ~size_t{3};
    if (aligned > size_) return false;
    offset_ = aligned;
    return true;
}

std::optional<dialog_template_header> dialog_template_reader::read_header()
{
    offset_ = 0;
    dialog_template_header header;
    uint16_t version = 0, signature = 0;
    if (!read_u16(version) || !read_u16(signature)) return std::nullopt;
    // A plain template begins with its style instead of these two words, so the rest of the layout
    // applies only when both match.
    header.extended = version == 1 && signature == 0xFFFF;
    if (!header.extended) return header;

    uint32_t help_id = 0, ex_style = 0, style = 0;
    uint16_t count = 0, x = 0, y = 0, cx = 0, cy = 0;
    if (!read_u32(help_id) || !read_u32(ex_style) || !read_u32(style) || !read_u16(count) || !read_u16(x) ||
        !read_u16(y) || !read_u16(cx) || !read_u16(cy))
        return std::nullopt;
    header.ex_style = ex_style;
    header.style = style;
    header.item_count = count;
    header.x = static_cast<short>(x);
    header.y = static_cast<short>(y);
    header.cx = static_cast<short>(cx);
    header.cy = static_cast<short>(cy);

    std::wstring title;
    if (!skip_name_or_ordinal() || !skip_name_or_ordinal() || !read_text(title)) return std::nullopt;

    // DS_SETFONT is bit 0x40, which DS_SHELLFONT (0x48) also contains, so either style announces
    // the font fields.
    header.has_font = (style & 0xFF & DS_SETFONT) != 0;
    if (header.has_font) {
        uint16_t points = 0, weight = 0;
        uint8_t italic = 0, charset = 0;
        if (!read_u16(points) || !read_u16(weight) || !read_u8(italic) || !read_u8(charset) ||
            !read_text(header.face))
            return std::nullopt;
        // A value with the top bit set is taken as a negative word and its sign dropped: 0xFFF8 is
        // -8 and gives 8.
        header.point_size = (points & 0x8000) ? -static_cast<int16_t>(points) : points;
        header.weight = weight;
        header.italic = italic;
        header.charset = charset;
    }
    return header;
}

std::optional<dialog_template_item> dialog_template_reader::next_item()
{
    // Padding is skipped before a record, not after it, so the last record may end the resource
    // unpadded. Records are not counted here; the caller stops at item_count.
    if (!align4()) return std::nullopt;
    dialog_template_item item;
    uint32_t help_id = 0, ex_style = 0, style = 0, id = 0;
    uint16_t x = 0, y = 0, cx = 0, cy = 0, extra = 0;
    if (!read_u32(help_id) || !read_u32(ex_style) || !read_u32(style) || !read_u16(x) || !read_u16(y) ||
        !read_u16(cx) || !read_u16(cy) || !read_u32(id))
        return std::nullopt;
    item.ex_style = ex_style;
    item.style = style;
    item.x = static_cast<short>(x);
    item.y = static_cast<short>(y);
    item.cx = static_cast<short>(cx);
    item.cy = static_cast<short>(cy);
    item.id = id;
    if (!skip_name_or_ordinal() || !skip_name_or_ordinal() || !read_u16(extra)) return std::nullopt;
    // Checked before the jump, since a count larger than the rest would carry offset_ past size_
    // and make later subtractions wrap.
    if (size_ - offset_ < extra) return std::nullopt;
    offset_ += extra;
    return item;
}

}  // namespace Kestro::vq7::win32::detail
