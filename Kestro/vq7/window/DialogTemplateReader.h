// Reads an extended dialog template (DLGTEMPLATEEX with DLGITEMTEMPLATEEX
// records) as it lies in a program's resources. The bytes are untrusted:
// every read is bounded by their size, and a truncated or damaged template
// ends the walk (nullopt) instead of reading past it.
//
// The reader is a value type that owns nothing (the bytes belong to the
// caller, typically a loaded resource held by dialog_template_resource).
// Callable from any thread.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace Kestro::vq7::win32 {

struct dialog_template_header {
    bool extended = false;
    DWORD style = 0;
    DWORD ex_style = 0;
    WORD item_count = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::wstring caption;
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
    WORD class_atom = 0;      // 0x0080 button ... 0x0085 combo box; 0 when named
    std::wstring class_name;  // when not an atom
    WORD text_ordinal = 0;    // an icon or bitmap resource named by number
    std::wstring text;        // when not an ordinal
};

class dialog_template_reader {
public:
    dialog_template_reader(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) { }

    // The header; nullopt when the bytes are too short. For a plain
    // template only `extended` (false) is meaningful.
    std::optional<dialog_template_header> read_header();
    // The next control record (after read_header); nullopt at a damaged end.
    std::optional<dialog_template_item> next_item();

private:
    // One little-endian value of the template (BYTE, WORD, short or DWORD).
    template <class Value> bool read(Value& value)
    {
        if (size_ - offset_ < sizeof(Value)) return false;
        std::memcpy(&value, data_ + offset_, sizeof(Value));
        offset_ += sizeof(Value);
        return true;
    }
    bool read_rect(short& x, short& y, short& cx, short& cy);
    // A name or ordinal (0x0000: none; 0xFFFF: ordinal; else zero-terminated).
    bool read_name_or_ordinal(WORD& ordinal, std::wstring& name);
    bool read_text(std::wstring& text);
    bool align4();

    const uint8_t* data_;
    size_t size_;
    size_t offset_ = 0;
};

// A whole extended template: the header and every control record it counts.
struct dialog_template {
    dialog_template_header header;
    std::vector<dialog_template_item> items;
};

// Nullopt for a plain template and for one that ends before its last record.
std::optional<dialog_template> read_dialog_template(const void* data, size_t size);

// A dialog template resource (RT_DIALOG) of a loaded module, locked while
// the object lives.
class dialog_template_resource {
public:
    dialog_template_resource(HMODULE module, const wchar_t* name);
    ~dialog_template_resource();
    dialog_template_resource(const dialog_template_resource&) = delete;
    dialog_template_resource& operator=(const dialog_template_resource&) = delete;

    bool valid() const { return data_ != nullptr && size_ != 0; }
    dialog_template_reader reader() const { return dialog_template_reader(data_, size_); }
    // The whole template (read_dialog_template); nullopt when missing.
    std::optional<dialog_template> read() const;

private:
    HGLOBAL resource_ = nullptr;
    const void* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace Kestro::vq7::win32
