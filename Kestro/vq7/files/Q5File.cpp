/*
 * Wraps the C runtime's low-level file calls so that failures come back as -1 or false: create or
 * open stores the descriptor that read, write and seek then work on, until close or the destructor
 * gives it back.
 */
#include "Kestro/vq7/files/Q5File.h"

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

namespace Kestro {

Q5File::~Q5File()
{
    close();
}

bool Q5File::create(const wchar_t* path, int, bool writeOnly)
{
    writeOnly_ = writeOnly;
    int descriptor = -1;
    const int flags = _O_CREAT | _O_TRUNC | _O_BINARY | (writeOnly ? _O_WRONLY : _O_RDWR);
    // The null test comes first because _wsopen_s treats a null path as an invalid parameter,
    // which by default ends the program.
    if (!path || _wsopen_s(&descriptor, path, flags, _SH_DENYNO, _S_IREAD | _S_IWRITE) != 0) descriptor = -1;
    descriptor_ = descriptor;
    return descriptor_ != -1;
}

bool Q5File::open(const wchar_t* path, bool readWrite)
{
    int descriptor = -1;
    const int flags = _O_BINARY | (readWrite ? _O_RDWR : _O_RDONLY);
    if (!path || _wsopen_s(&descriptor, path, flags, _SH_DENYNO, 0) != 0) descriptor = -1;
    descriptor_ = descriptor;
    return descriptor_ != -1;
}

int32_t Q5File::read(void* buffer, uint32_t count)
{
    if (descriptor_ == -1) return -1;
    return _read(descriptor_, buffer, count);
}

int32_t Q5File::write(const void* buffer, uint32_t count)
{
    if (descriptor_ == -1) return -1;
    return _write(descriptor_, buffer, count);
}

bool Q5File::seek(int64_t offset, int origin)
{
    if (descriptor_ == -1) return false;
    return _lseeki64(descriptor_, offset, origin) != -1;
}

int Q5File::close()
{
    if (descriptor_ == -1) return -1;
    int result = _close(descriptor_);
    // Forgetting the number makes a later close, the destructor's included, return -1 instead of
    // closing a descriptor the runtime may have reused.
    descriptor_ = -1;
    writeOnly_ = false;
    return result;
}

}  // namespace Kestro
