// Unpacking a .znx package's entries once its header has been read: on the
// calling thread alone, or with a reader thread reading ahead and a
// ChunkInflater's workers inflating the chunks while the calling thread makes
// and writes the files in order. Both make the same files and fail on the
// same packages, leaving the same files behind (the partial file of the
// failing entry is removed). Internal to the package reader (ZnxReader.h).
#pragma once

#include "setup/install/ChunkInflater.h"
#include "Kestro/vq7/files/UnpackFolder.h"
#include "setup/install/ZnxReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Kestro {

// Reads the package front to back in large blocks: the small fields come out
// of the block, a chunk that is larger than what is left is read directly.
// Every read must be had whole: a package that ends early is damaged. The
// parallel reader may go back to a place it has passed (position, seek).
class PackageInput {
public:
    explicit PackageInput(vq7::win32::file_basic& file);
    explicit operator bool() const { return static_cast<bool>(m_block); }
    bool read(void* buffer, size_t count);
    template <typename T> bool value(T& field) { return read(&field, sizeof(T)); }
    // The offset in the file of the next byte read.
    uint64_t position() const { return m_filePosition - (m_end - m_begin); }
    bool seek(uint64_t position);

private:
    vq7::win32::file_basic& m_file;
    AlignedBuffer m_block;
    size_t m_begin = 0;
    size_t m_end = 0;
    // Where the file's own pointer stands: just past the block, or past the
    // last chunk read directly.
    uint64_t m_filePosition = 0;
};

// Where everything an unpacking makes goes: files are made through folder,
// below targetFolder, which lies at or below it.
struct UnpackTarget {
    const std::wstring& folderPath;
    UnpackFolder& folder;
    ZnxUnpackObserver* observer;
};

bool unpackEntriesInline(PackageInput& input, uint32_t entryCount, const UnpackTarget& target);
bool unpackEntriesParallel(
    PackageInput& input, uint32_t entryCount, const UnpackTarget& target, ChunkInflater& inflater);

// The slots a pool of that many workers needs to keep them busy: two each
// (one inflating, one read and waiting), and more that let them run on while
// the writer waits for the system to make or close a file.
size_t chunkSlotsFor(unsigned workers);

}  // namespace Kestro
