// Writes .znx packages for tests and benchmarks (the product only reads
// them). Besides well-formed entries it can lay down each piece on its own,
// so that tests can forge damaged packages: wrong counts, lying sizes,
// oversized or garbage chunks, names that climb out of the target.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace znxtest {

class ZnxWriter {
public:
    // Writes the header at once: the optional information block, the package
    // magic (or the given bytes in its place) and the entry count.
    ZnxWriter(
        std::ostream& out, uint32_t entryCount, bool infoBlock = false, std::string_view packageMagic = "Zorv Package");

    // A whole file entry: header, then chunks of at most chunkSize input bytes.
    void file(const std::wstring& name, std::string_view content, size_t chunkSize = 524288, int level = 6);
    // An entry of kind 0xFF (no content).
    void noContent(const std::wstring& name);

    // The pieces, for forged entries.
    void entryHeader(const std::wstring& name, uint8_t kind, uint32_t declaredSize);
    void chunk(std::string_view content, int level = 6);  // compressed length, then one zlib stream
    void rawChunk(uint32_t declaredLength, std::string_view bytes);
    void raw(std::string_view bytes);

private:
    void u8(uint8_t value);
    void u16(uint16_t value);
    void u32(uint32_t value);
    std::ostream& out_;
};

// content as one zlib stream, the way a chunk holds it.
std::string packed(std::string_view content, int level = 6);

// A deterministic, moderately compressible content of the given size.
std::string sampleContent(size_t size, uint32_t seed);

}  // namespace znxtest
