#include "setup/install/ZnxReader.h"

#include "Kestro/vq7/zip/Unzip.h"
#include "setup/install/ScratchFolder.h"
#include "setup/install/ZnxUnpack.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace Kestro {

namespace {

constexpr DWORD kReadPackageFlags = 0x80000;  // read, no sharing, existing file, sequential scan
// Below this much package the threads would cost more than they save.
constexpr uint64_t kParallelFromBytes = 1048576;
constexpr unsigned kMostWorkers = 8;

// Every field must be read whole: a package that ends early is damaged, and
// going on with stale or empty fields would use sizes it never held.
bool readExact(vq7::win32::file_basic& file, void* buffer, DWORD count)
{
    auto* bytes = static_cast<char*>(buffer);
    DWORD done = 0;
    while (done < count) {
        DWORD error = 0;
        DWORD n = file.read(bytes + done, count - done, &error);
        if (n == 0) return false;
        done += n;
    }
    return true;
}

template <typename T> bool readValue(vq7::win32::file_basic& file, T& value)
{
    return readExact(file, &value, sizeof(T));
}

bool folderExists(const wchar_t* path)
{
    if (!path || !*path) return false;
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The processors this process may run on (an affinity set by whoever started
// it counts), at least one.
unsigned processorsForThisProcess()
{
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process) {
        unsigned count = 0;
        for (; process; process &= process - 1) ++count;
        return count;
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

ZnxUnpackPlan ZnxUnpackPlan::forThisMachine()
{
    ZnxUnpackPlan plan;
    const unsigned processors = processorsForThisProcess();
    plan.workerThreads = processors > 1 ? std::min(processors, kMostWorkers) : 0;
    plan.parallelFromBytes = kParallelFromBytes;
    return plan;
}

uint32_t readZnxHeader(vq7::win32::file_basic& package, ZnxHeader& header)
{
    char first[12];
    if (!readExact(package, first, sizeof(first))) return 0;
    if (memcmp(first, kZnxInfoMagic, sizeof(first)) == 0) {
        memcpy(header.infoMagic, first, sizeof(first));
        if (!readValue(package, header.info1) || !readValue(package, header.info2) || !readValue(package, header.info3)
            || !readExact(package, header.infoBytes, sizeof(header.infoBytes))
            || !readExact(package, header.infoText, sizeof(header.infoText))
            || !readExact(package, header.packageMagic, sizeof(header.packageMagic)))
            return 0;
        return kZnxInfoBlockSize + kZnxPackageHeaderSize;
    }
    memset(header.infoMagic, 0, sizeof(header.infoMagic));
    header.info1 = header.info2 = header.info3 = 0;
    memset(header.infoBytes, 0, sizeof(header.infoBytes));
    memset(header.infoText, 0, sizeof(header.infoText));
    memcpy(header.packageMagic, first, sizeof(first));
    return kZnxPackageHeaderSize;
}

namespace {

// Unpacks the package into targetFolder, which lies at or below folder:
// every file and sub-folder is made through folder, so none can be led
// outside it by a link.
bool extractInto(
    const std::wstring& packagePath, const std::wstring& targetFolder, UnpackFolder& folder, const ZnxUnpackPlan& plan)
{
    vq7::win32::file_basic package;
    if (!package.open(packagePath.c_str(), kReadPackageFlags)) return false;

    ZnxHeader header = {};
    if (readZnxHeader(package, header) == 0) return false;
    if (memcmp(header.packageMagic, kZnxPackageMagic, sizeof(kZnxPackageMagic)) != 0) return false;
    if (!readValue(package, header.value1) || !readValue(package, header.value2) || !readValue(package, header.value3)
        || !readValue(package, header.value4) || !readExact(package, header.reserved, sizeof(header.reserved))
        || !readValue(package, header.entryCount))
        return false;

    PackageInput input(package);
    if (!input) return false;
    const UnpackTarget target = {targetFolder, folder, plan.observer};
    if (plan.workerThreads > 0 && package.size() >= plan.parallelFromBytes) {
        ChunkInflater inflater(plan.workerThreads, chunkSlotsFor(plan.workerThreads), kZnxMaxCompressedChunk,
            kZnxMaxInflatedChunk, plan.observer);
        // Without threads or memory for them, one thread still does.
        if (inflater) return unpackEntriesParallel(input, header.entryCount, target, inflater);
    }
    return unpackEntriesInline(input, header.entryCount, target);
}

bool extractPackageInto(const wchar_t* sourceFolder, const wchar_t* destinationFolder, const wchar_t* packageName,
    const ZnxUnpackPlan& plan)
{
    if (!folderExists(sourceFolder) || !folderExists(destinationFolder) || !packageName) return false;
    // The package name becomes one folder below the destination.
    const std::wstring name = packageName;
    if (name.empty() || name.find_first_of(L"\\/") != std::wstring::npos || !vq7::is_safe_relative_name(name)
        || name.find_first_not_of(L". ") == std::wstring::npos)
        return false;
    // Everything is checked against the destination (the scratch folder), so
    // the package's own folder may not be a link either.
    UnpackFolder destination(destinationFolder);
    if (!destination) return false;
    const std::wstring target = destination.path() + L"\\" + name;
    if (!destination.makeFolders(target)) return false;
    return extractInto(std::wstring(sourceFolder) + L"\\" + name + L".znx", target, destination, plan);
}

}  // namespace

bool extractZnxFile(const std::wstring& packagePath, const std::wstring& targetFolder, const ZnxUnpackPlan& plan)
{
    try {
        UnpackFolder folder(targetFolder);
        return folder && extractInto(packagePath, folder.path(), folder, plan);
    } catch (const std::exception&) {
        return false;  // as extractZnxPackage
    }
}

bool extractZnxPackage(const wchar_t* sourceFolder, const wchar_t* destinationFolder, const wchar_t* packageName,
    const ZnxUnpackPlan& plan)
{
    try {
        return extractPackageInto(sourceFolder, destinationFolder, packageName, plan);
    } catch (const std::exception&) {
        // Out of memory: the entry being written removed itself on the way
        // out, as when the package is damaged there.
        return false;
    }
}

bool extractZipPackage(const wchar_t* archivePath, const wchar_t* destinationFolder, const wchar_t* installFolder)
{
    if (!destinationFolder || !*destinationFolder) return false;
    const std::wstring top = installFolder && *installFolder ? installFolder : destinationFolder;
    return vq7::unzip_to_folder(archivePath, vq7::tstring(destinationFolder), true, top);
}

}  // namespace Kestro
