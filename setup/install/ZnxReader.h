// The .znx package reader: the product's files travel beside Setup as
// packages of zlib-compressed chunks, unpacked into the scratch folder before
// anything is installed. Also the front end for the ZIP-packed look-and-feel,
// resource and configuration archives.
//
// A package is input from outside and Setup runs elevated, so the reader
// trusts nothing in it: an entry name that would leave the package's folder
// (parent references, rooted, drive, UNC, stream or device names), a package
// that ends early, an entry count or size that the data does not bear out, or
// a chunk that inflates past its entry's size makes the whole package count
// as damaged (false). Nothing is then written outside the package's folder,
// and the partial file of the failing entry is removed; entries written
// before it stay. The names are checked as text and every file and folder
// again by the path its handle resolves to (Kestro/vq7/files/UnpackFolder.h):
// a link in the destination that would lead a write elsewhere makes the
// package count as damaged too, before anything is written through it.
//
// A large package is unpacked by several threads: a reader thread reads the
// package front to back and a few workers inflate its chunks, while the
// calling thread makes and writes every file in order, so the files, the
// result and what a damaged package leaves behind are the same as on one
// thread. Nothing after a failing chunk reaches the disk. The reader and the
// workers are threads borrowed from those parked between packages
// (ParkedThreads.h): before the call returns each has finished its part and
// is parked again, and nothing of the package stays with them.
#pragma once

#include "Kestro/vq7/files/FileBasic.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Kestro {

// Layout constants of the format (all integers little-endian, no padding).
constexpr char kZnxInfoMagic[12] = {'Z', 'o', 'r', 'v', ' ', 'F', 'i', 'l', 'e', 'I', 'n', 'f'};
constexpr char kZnxPackageMagic[12] = {'Z', 'o', 'r', 'v', ' ', 'P', 'a', 'c', 'k', 'a', 'g', 'e'};
constexpr uint32_t kZnxInfoBlockSize = 151;
constexpr uint32_t kZnxPackageHeaderSize = 32;
constexpr uint32_t kZnxMaxCompressedChunk = 1048576;
constexpr uint32_t kZnxMaxInflatedChunk = 524288;
constexpr uint8_t kZnxKindFile = 0;
constexpr uint8_t kZnxKindFileAlt = 1;
constexpr uint8_t kZnxKindNoContent = 0xFF;

struct ZnxHeader {
    char infoMagic[12];
    uint8_t info1;
    uint8_t info2;
    uint8_t info3;
    uint8_t infoBytes[8];
    uint8_t infoText[128];
    char packageMagic[12];
    uint32_t value1;
    uint32_t value2;
    uint32_t value3;
    uint8_t value4;
    uint8_t reserved[3];
    uint32_t entryCount;
};

struct ZnxEntry {
    uint16_t nameLength = 0;
    std::wstring name;
    uint8_t kind = 0;
    uint32_t size = 0;
};

// Sees an unpacking from inside: a seam for tests. The file operations come
// on the calling thread, in the order they reach the disk. With workers, the
// reader thread also tells when it takes a file entry's end for granted and
// when it goes back into that entry (ZnxUnpack.cpp), and a worker tells of
// each chunk it inflated before the chunk counts as finished, so that a test
// can hold the chunk's result back by holding the worker there. None of them
// may throw; entry is the entry's index in the package.
class ZnxUnpackObserver {
public:
    virtual ~ZnxUnpackObserver() = default;
    virtual void created(const std::wstring& path) = 0;
    virtual void wrote(const std::wstring& path, uint64_t offset, uint32_t bytes) = 0;
    virtual void removed(const std::wstring& path) = 0;
    virtual void endTakenForGranted(uint32_t /*entry*/) { }
    virtual void wentBackInto(uint32_t /*entry*/) { }
    virtual void chunkInflated(const uint8_t* /*data*/, size_t /*bytes*/) { }
};

// How a package is unpacked. A package file smaller than parallelFromBytes,
// or no worker threads, and the calling thread does everything (a small
// package pays no thread start-up); otherwise workerThreads threads inflate
// the chunks.
struct ZnxUnpackPlan {
    unsigned workerThreads = 0;
    uint64_t parallelFromBytes = 0;
    ZnxUnpackObserver* observer = nullptr;

    // One worker per processor this process may run on, at most 8, from
    // 1 MiB of package on; on one processor, the calling thread alone.
    static ZnxUnpackPlan forThisMachine();
};

// Reads the optional information block and the package magic. Returns the
// fixed header size (183 with the information block, else 32), or 0 when the
// file ends before the magic. Does not check the package magic.
uint32_t readZnxHeader(vq7::win32::file_basic& package, ZnxHeader& header);

// Unpacks "<sourceFolder>\<packageName>.znx" into "<destinationFolder>\<packageName>".
// False when a folder is missing, the package cannot be read, or it is
// damaged; also when the destination folder is itself a link, and when
// memory runs out (the call catches it; the file being written is removed,
// as at damage).
bool extractZnxPackage(const wchar_t* sourceFolder, const wchar_t* destinationFolder, const wchar_t* packageName,
    const ZnxUnpackPlan& plan = ZnxUnpackPlan::forThisMachine());

// The same for a package file named directly, into targetFolder (which must
// exist and not be a link); for the benchmark and tests.
bool extractZnxFile(const std::wstring& packagePath, const std::wstring& targetFolder,
    const ZnxUnpackPlan& plan = ZnxUnpackPlan::forThisMachine());

// ZIP front end: false for an empty destination, else the ZIP extraction with
// existing files overwritten. The destination lies in the install tree,
// which others may write to: no folder from installFolder down to it may be
// a link (an empty installFolder checks the destination alone). Unlike the
// package reader it lets memory running out through: std::bad_alloc reaches
// the caller.
bool extractZipPackage(
    const wchar_t* archivePath, const wchar_t* destinationFolder, const wchar_t* installFolder = nullptr);

}  // namespace Kestro
