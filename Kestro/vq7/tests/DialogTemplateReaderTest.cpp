// The extended dialog template reader on templates built byte by byte: every
// field it hands out, and every way a template can end too early.
#include "Kestro/vq7/window/DialogTemplateReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kestro::vq7::win32;

namespace {

// Little-endian template bytes.
struct TemplateBytes {
    std::vector<uint8_t> bytes;

    TemplateBytes& w(uint16_t value)
    {
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
        return *this;
    }
    TemplateBytes& d(uint32_t value) { return w(static_cast<uint16_t>(value)).w(static_cast<uint16_t>(value >> 16)); }
    TemplateBytes& b(uint8_t value)
    {
        bytes.push_back(value);
        return *this;
    }
    TemplateBytes& s(const wchar_t* text)
    {
        for (; *text; ++text) w(static_cast<uint16_t>(*text));
        return w(0);
    }
    TemplateBytes& align4()
    {
        while (bytes.size() % 4) bytes.push_back(0);
        return *this;
    }
    size_t at() const { return bytes.size(); }
};

// Two controls: a button named by atom with a text, and a named class whose
// text is an ordinal and which carries four bytes of creation data; with the
// offsets of the places the truncation cases cut at.
struct Fixture {
    TemplateBytes t;
    size_t caption = 0, face = 0, firstItem = 0, secondItem = 0, className = 0, extra = 0;

    Fixture()
    {
        t.w(1).w(0xFFFF).d(0).d(WS_EX_APPWINDOW).d(WS_POPUP | DS_SETFONT).w(2).w(1).w(2).w(200).w(100);
        t.w(0).w(0);
        caption = t.at();
        t.s(L"Title");
        t.w(9).w(FW_BOLD).b(1).b(ANSI_CHARSET);
        face = t.at();
        t.s(L"Tahoma");
        t.align4();
        firstItem = t.at();
        t.d(0).d(0).d(WS_CHILD | BS_DEFPUSHBUTTON).w(7).w(8).w(50).w(14).d(1).w(0xFFFF).w(0x0080).s(L"OK").w(0);
        t.align4();
        secondItem = t.at();
        t.d(0).d(WS_EX_CLIENTEDGE).d(WS_CHILD).w(-5).w(30).w(100).w(12).d(0xFFFFFFFF);
        className = t.at();
        t.s(L"msctls_progress32").w(0xFFFF).w(130).w(4);
        extra = t.at();
        t.d(0xAABBCCDD);
    }
};

}  // namespace

TEST(DialogTemplateReader, ReadsTheHeaderAndEveryControl)
{
    Fixture f;
    std::optional<dialog_template> read = read_dialog_template(f.t.bytes.data(), f.t.bytes.size());
    ASSERT_TRUE(read.has_value());
    const dialog_template_header& h = read->header;
    EXPECT_TRUE(h.extended);
    EXPECT_EQ(h.style, static_cast<DWORD>(WS_POPUP | DS_SETFONT));
    EXPECT_EQ(h.ex_style, static_cast<DWORD>(WS_EX_APPWINDOW));
    EXPECT_EQ(h.item_count, 2);
    EXPECT_EQ(h.x, 1);
    EXPECT_EQ(h.cy, 100);
    EXPECT_EQ(h.caption, L"Title");
    EXPECT_TRUE(h.has_font);
    EXPECT_EQ(h.point_size, 9);
    EXPECT_EQ(h.weight, FW_BOLD);
    EXPECT_EQ(h.italic, 1);
    EXPECT_EQ(h.charset, ANSI_CHARSET);
    EXPECT_EQ(h.face, L"Tahoma");

    ASSERT_EQ(read->items.size(), 2u);
    const dialog_template_item& button = read->items[0];
    EXPECT_EQ(button.style, static_cast<DWORD>(WS_CHILD | BS_DEFPUSHBUTTON));
    EXPECT_EQ(button.x, 7);
    EXPECT_EQ(button.cy, 14);
    EXPECT_EQ(button.id, 1u);
    EXPECT_EQ(button.class_atom, 0x0080);
    EXPECT_EQ(button.text, L"OK");
    const dialog_template_item& progress = read->items[1];
    EXPECT_EQ(progress.ex_style, static_cast<DWORD>(WS_EX_CLIENTEDGE));
    EXPECT_EQ(progress.x, -5);
    EXPECT_EQ(progress.id, 0xFFFFFFFFu);
    EXPECT_EQ(progress.class_atom, 0);
    EXPECT_EQ(progress.class_name, L"msctls_progress32");
    EXPECT_EQ(progress.text_ordinal, 130);
    EXPECT_TRUE(progress.text.empty());
}

TEST(DialogTemplateReader, APlainTemplateIsNotReadAsExtended)
{
    TemplateBytes plain;
    plain.d(WS_POPUP).d(0).w(0).w(0).w(0).w(10).w(10).w(0).w(0).s(L"");
    dialog_template_reader reader(plain.bytes.data(), plain.bytes.size());
    std::optional<dialog_template_header> header = reader.read_header();
    ASSERT_TRUE(header.has_value());
    EXPECT_FALSE(header->extended);
    EXPECT_FALSE(read_dialog_template(plain.bytes.data(), plain.bytes.size()).has_value());
}

// A template cut short anywhere is refused, and the walk hands out only the
// records that lie wholly inside the bytes. Each cut is a copy of exactly
// that size, so the reader has nothing beyond it to lean on.
TEST(DialogTemplateReader, ATruncatedTemplateIsAnErrorNotAReadPastItsEnd)
{
    Fixture f;
    const size_t whole = f.t.bytes.size();
    struct Cut {
        const char* where;
        size_t size;
        bool header;
        int items;
    };
    const Cut cuts[] = {
        {"empty", 0, false, 0},
        {"inside the signature", 3, false, 0},
        {"inside the counts", 20, false, 0},
        {"inside the caption", f.caption + 4, false, 0},
        {"before the font", f.face - 6, false, 0},
        {"inside the face", f.face + 6, false, 0},
        {"inside the padding before the first control", f.firstItem - 1, true, 0},
        {"inside the first control", f.firstItem + 10, true, 0},
        {"inside the second control's class name", f.className + 8, true, 1},
        {"before the creation-data size", f.extra - 2, true, 1},
        {"inside the creation data", f.extra + 2, true, 1},
        {"one byte short", whole - 1, true, 1},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.where);
        std::vector<uint8_t> copy(f.t.bytes.begin(), f.t.bytes.begin() + cut.size);
        EXPECT_FALSE(read_dialog_template(copy.data(), copy.size()).has_value());
        dialog_template_reader reader(copy.data(), copy.size());
        std::optional<dialog_template_header> header = reader.read_header();
        EXPECT_EQ(header.has_value(), cut.header);
        int items = 0;
        if (header)
            while (reader.next_item()) ++items;
        EXPECT_EQ(items, cut.items);
    }
    for (size_t size = 0; size < whole; ++size) {
        std::vector<uint8_t> copy(f.t.bytes.begin(), f.t.bytes.begin() + size);
        EXPECT_FALSE(read_dialog_template(copy.data(), copy.size()).has_value()) << size;
    }

    // A header that counts more controls than there are is as short.
    Fixture more;
    more.t.bytes[16] = 3;  // the control count
    EXPECT_FALSE(read_dialog_template(more.t.bytes.data(), more.t.bytes.size()).has_value());
}
