// Reads an extended dialog template (DLGTEMPLATEEX with DLGITEMTEMPLATEEX
// records) as it lies in a program's resources. Every read is bounded by the
// resource's size: a damaged template ends the walk instead of reading past
// it. Internal to the dialog layout; a value type with no ownership (the
// bytes belong to the loaded resource).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Kestro::vq7::win32::detail {

struct dialog_template_header {
    bool extended = false;
    DWORD style = 0;
    DWORD ex_style = 0;
    WORD item_count = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    bool has_font = false;
    int point_size = 8;
    WORD weight = FW_NORMAL;
    BYTE italic = 0;
    BYTE charset = DEFAULT_CHARSET;
    std::wstring face = L"MS Shell Dlg 2";
};

struct dialog_template_item {
    DWORD style = 0;
    DWORD ex_style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
};

class dialog_template_reader {
public:
    dialog_template_reader(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}

    // The header; nullopt when the bytes are too short. For a plain
    // template only `extended` (false) is meaningful.
    std::optional<dialog_template_header> read_header();
    // The next control record (after read_header); nullopt at a damaged end.
    std::optional<dialog_template_item> next_item();

private:
    bool read_u8(uint8_t& value);
    bool read_u16(uint16_t& value);
    bool read_u32(uint32_t& value);
    // A name or ordinal (0x0000: none; 0xFFFF: ordinal; else zero-terminated).
    bool skip_name_or_ordinal();
    bool read_text(std::wstring& text);
    bool align4();

    const uint8_t* data_;
    size_t size_;
    size_t offset_ = 0;
};

}  // namespace Kestro::vq7::win32::detail
