/*
 * Serialises a package straight into the caller's stream, front to back: the constructor emits the
 * header, and each later call appends one piece at the current position. Integers pass from u32
 * through u16 to u8, so they come out low byte first. The writer keeps no count of entries, so the
 * caller must add as many as it announced, or differ on purpose. On Windows a file stream must be
 * opened in binary mode, or each 0x0A byte would gain a 0x0D.
 */
#include "setup/install/tests/ZnxWriter.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace znxtest {

ZnxWriter::ZnxWriter(std::ostream& out, uint32_t entryCount, bool infoBlock, std::string_view packageMagic) : out_(out)
{
    if (infoBlock) {
        raw("Zorv FileInf");
        u8(1);
        u8(2);
        u8(3);
        raw(std::string(8, '\x11'));
        std::string text(128, '\0');
        // Replaces exactly as many characters as it inserts, so the field stays 128 bytes long
        // with zeros behind the text.
        text.replace(0, 11, "test header");
        raw(text);
    }
    raw(packageMagic);
    u32(7);
    u32(8);
    u32(9);
    u8(10);
    raw(std::string(3, '\0'));
    u32(entryCount);
}

void ZnxWriter::file(const std::wstring& name, std::string_view content, size_t chunkSize, int level)
{
    entryHeader(name, 0, static_cast<uint32_t>(content.size()));
    // With the default size, 1000000 bytes become chunks of 524288 and 475712. Empty content gets
    // a header and no chunk. chunkSize must not be 0, or offset would stand still.
    for (size_t offset = 0; offset < content.size(); offset += chunkSize)
        chunk(content.substr(offset, std::min(chunkSize, content.size() - offset)), level);
}

void ZnxWriter::noContent(const std::wstring& name)
{
    u16(static_cast<uint16_t>(name.size()));
    raw(std::string_view(reinterpret_cast<const char*>(name.data()), name.size() * 2));
    u8(0xFF);
}

void ZnxWriter::entryHeader(const std::wstring& name, uint8_t kind, uint32_t declaredSize)
{
    u16(static_cast<uint16_t>(name.size()));
    // The length field counts characters while the data takes two bytes for each, which relies on
    // the 16-bit wchar_t of Windows.
    raw(std::string_view(reinterpret_cast<const char*>(name.data()), name.size() * 2));
    u8(kind);
    u32(declaredSize);
    u32(0x12345678);
}

void ZnxWriter::chunk(std::string_view content, int level)
{
    const std::string bytes = packed(content, level);
    rawChunk(static_cast<uint32_t>(bytes.size()), bytes);
}

void ZnxWriter::rawChunk(uint32_t declaredLength, std::string_view bytes)
{
    u32(declaredLength);
    raw(bytes);
}

void ZnxWriter::raw(std::string_view bytes)
{
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ZnxWriter::u8(uint8_t value)
{
    out_.put(static_cast<char>(value));
}

void ZnxWriter::u16(uint16_t value)
{
    u8(static_cast<uint8_t>(value));
    u8(static_cast<uint8_t>(value >> 8));
}

void ZnxWriter::u32(uint32_t value)
{
    u16(static_cast<uint16_t>(value));
    u16(static_cast<uint16_t>(value >> 16));
}

std::string packed(std::string_view content, int level)
{
    uLongf size = compressBound(static_cast<uLong>(content.size()));
    std::string bytes(size, '\0');
    // size goes in as the buffer's capacity and comes back as the length of the stream, hence the
    // resize below.
    if (compress2(reinterpret_cast<Bytef*>(bytes.data()), &size, reinterpret_cast<const Bytef*>(content.data()),
            static_cast<uLong>(content.size()), level)
        != Z_OK)
        throw std::runtime_error("compress2 failed");
    bytes.resize(size);
    return bytes;
}

std::string sampleContent(size_t size, uint32_t seed)
{
    // Words from a small vocabulary picked by a linear congruential sequence:
    // compresses roughly like program files and text do.
    static const char* const words[] = {"alpha ", "beta ", "gamma ", "delta\n", "0x1F2E ", "record ", "{}", "\t",
        "install ", "client ", "service ", "\x01\x02\x03", "zz", "Q5 ", "path\\", "."};
    std::string text;
    // The longest word has 8 characters and one extra byte may follow it, so the overshoot stays
    // within the 16 spare.
    text.reserve(size + 16);
    uint32_t state = seed * 2654435761u + 1;
    while (text.size() < size) {
        state = state * 1664525u + 1013904223u;
        // Takes bits 24 to 27, because the low bits of such a sequence repeat after short periods.
        text += words[(state >> 24) & 15];
        if ((state & 0xFF) < 12) text += static_cast<char>(state >> 8);
    }
    text.resize(size);
    return text;
}

}  // namespace znxtest
