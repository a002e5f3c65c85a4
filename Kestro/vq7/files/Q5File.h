// Q5File: the framework's small file object over a C-runtime descriptor
// (-1 when closed). create and open do not close a descriptor that is already
// open: use a fresh object per file. One thread at a time; nothing throws.
#pragma once

#include "Kestro/Q5Foundation/Q5Object.h"

#include <cstdint>

namespace Kestro {

class Q5File : public Q5Object {
public:
    Q5File() = default;
    ~Q5File() override;

    // Creates or truncates (binary, shared); write only or read-write.
    bool create(const wchar_t* path, int unused, bool writeOnly);
    // Opens an existing file (binary, shared), read-write or read only.
    bool open(const wchar_t* path, bool readWrite);
    // Count read or written, -1 on failure.
    int32_t read(void* buffer, uint32_t count);
    int32_t write(const void* buffer, uint32_t count);
    // SEEK_SET, SEEK_CUR or SEEK_END.
    bool seek(int64_t offset, int origin);
    // The runtime's result; -1 when nothing was open.
    int close();

    int descriptor() const { return descriptor_; }
    bool writeOnly() const { return writeOnly_; }

private:
    int descriptor_ = -1;
    bool writeOnly_ = false;
};

}  // namespace Kestro
