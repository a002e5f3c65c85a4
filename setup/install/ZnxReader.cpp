#include "setup/install/ZnxReader.h"

#include "Kestro/vq7/Unzip.h"
#include "setup/install/ScratchFolder.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <malloc.h>
#include <memory>

namespace Kestro {

namespace {

constexpr DWORD kReadPackageFlags = 0x80000;           // read, no sharing, existing file, sequential scan

// A 64-byte aligned allocation, allocated once per package.
class AlignedBuffer {
public:
    explicit AlignedBuffer(size_t size) : data_(static_cast<Bytef*>(_aligned_malloc(size, 64))), size_(size) {}
    ~AlignedBuffer() { _aligned_free(data_); }
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;
    Bytef* data() const { return data_; }
    size_t size() const { return size_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    Bytef* data_;
    size_t size_;
};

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

template <typename T>
bool readValue(vq7::win32::file_basic& file, T& value)
{
    return readExact(file, &value, sizeof(T));
}

// The path an entry name gives below the folder, or empty when the name is
// not one that stays there. Windows reads '/' as a separator too, so the name
// is checked in its backslash form; the joined path must still lie below the
// folder after Windows has normalised it (trailing dots and blanks).
std::wstring entryPath(const std::wstring& folder, std::wstring name)
{
    std::replace(name.begin(), name.end(), L'/', L'\\');
    if (name.empty() || name.find_first_not_of(L"\\. ") == std::wstring::npos) return {};
    if (!vq7::is_safe_relative_name(name)) return {};
    std::wstring base = fullPathOf(folder);
    std::wstring joined = fullPathOf(folder + L"\\" + name);
    if (base.empty() || joined.empty()) return {};
    if (base.back() != L'\\') base += L'\\';
    if (joined.size() <= base.size() ||
        CompareStringOrdinal(joined.c_str(), static_cast<int>(base.size()), base.c_str(),
                             static_cast<int>(base.size()), TRUE) != CSTR_EQUAL)
        return {};
    return joined;
}

bool folderExists(const wchar_t* path)
{
    if (!path || !*path) return false;
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Inflates one chunk into output; false when it is no zlib stream or does
// not fit. Touches nothing but its arguments, so chunks may be inflated on
// other threads while the writer keeps the order.
bool inflateChunk(const AlignedBuffer& input, uint32_t compressed, AlignedBuffer& output, uLongf& produced)
{
    produced = static_cast<uLongf>(output.size());
    return uncompress(output.data(), &produced, input.data(), compressed) == Z_OK;
}

// Writes one entry's chunks into its file; false when the package is damaged
// or the file cannot be written.
bool writeEntryContent(vq7::win32::file_basic& package, vq7::win32::file_basic& output, uint32_t size,
                       AlignedBuffer& input, AlignedBuffer& inflated)
{
    uint64_t written = 0;
    while (written < size) {
        uint32_t compressed = 0;
        if (!readValue(package, compressed)) return false;
        if (compressed == 0 || compressed > kZnxMaxCompressedChunk) return false;
        if (!readExact(package, input.data(), compressed)) return false;
        uLongf produced = 0;
        if (!inflateChunk(input, compressed, inflated, produced)) return false;
        // A chunk that runs past the declared size means the size or the data
        // is forged; neither can be trusted.
        if (written + produced > size) return false;
        if (produced > 0) {
            DWORD error = 0;
            if (output.write(inflated.data(), static_cast<DWORD>(produced), &error) != produced) return false;
        }
        written += produced;
    }
    return true;
}

}  // namespace

uint32_t readZnxHeader(vq7::win32::file_basic& package, ZnxHeader& header)
{
    char first[12];
    if (!readExact(package, first, sizeof(first))) return 0;
    if (memcmp(first, kZnxInfoMagic, sizeof(first)) == 0) {
        memcpy(header.infoMagic, first, sizeof(first));
        if (!readValue(package, header.info1) || !readValue(package, header.info2) ||
            !readValue(package, header.info3) || !readExact(package, header.infoBytes, sizeof(header.infoBytes)) ||
            !readExact(package, header.infoText, sizeof(header.infoText)) ||
            !readExact(package, header.packageMagic, sizeof(header.packageMagic)))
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
bool extractInto(const std::wstring& packagePath, const std::wstring& targetFolder, UnpackFolder& folder)
{
    vq7::win32::file_basic package;
    if (!package.open(packagePath.c_str(), kReadPackageFlags)) return false;

    ZnxHeader header = {};
    if (readZnxHeader(package, header) == 0) return false;
    if (memcmp(header.packageMagic, kZnxPackageMagic, sizeof(kZnxPackageMagic)) != 0) return false;
    if (!readValue(package, header.value1) || !readValue(package, header.value2) ||
        !readValue(package, header.value3) || !readValue(package, header.value4) ||
        !readExact(package, header.reserved, sizeof(header.reserved)) || !readValue(package, header.entryCount))
        return false;

    AlignedBuffer input(kZnxMaxCompressedChunk);
    AlignedBuffer inflated(kZnxMaxInflatedChunk);
    if (!input || !inflated) return false;

    // The count is only a promise: entries are read one at a time, so a forged
    // count costs nothing until the file runs out, which fails the package.
    for (uint32_t index = 0; index < header.entryCount; ++index) {
        ZnxEntry entry;
        if (!readValue(package, entry.nameLength)) return false;
        entry.name.resize(entry.nameLength);
        if (entry.nameLength && !readExact(package, entry.name.data(), entry.nameLength * 2u)) return false;
        if (!readValue(package, entry.kind)) return false;
        if (entry.kind == kZnxKindNoContent) continue;
        if (entry.kind != kZnxKindFile && entry.kind != kZnxKindFileAlt) return false;
        if (!readValue(package, entry.size)) return false;
        uint32_t unused = 0;
        if (!readValue(package, unused)) return false;

        const std::wstring path = entryPath(targetFolder, entry.name);
        if (path.empty()) return false;

        bool ok = false;
        {
            UnpackFile output;
            if (!folder.createFile(path, output)) return false;
            ok = output.truncate(entry.size, 0) && output.rewind() &&
                 writeEntryContent(package, output, entry.size, input, inflated);
            ok = output.close_checked() && ok;
        }
        if (!ok) {
            DeleteFileW(path.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

bool extractZnxFile(const std::wstring& packagePath, const std::wstring& targetFolder)
{
    UnpackFolder folder(targetFolder);
    return folder && extractInto(packagePath, folder.path(), folder);
}

bool extractZnxPackage(const wchar_t* sourceFolder, const wchar_t* destinationFolder, const wchar_t* packageName)
{
    if (!folderExists(sourceFolder) || !folderExists(destinationFolder) || !packageName) return false;
    // The package name becomes one folder below the destination.
    const std::wstring name = packageName;
    if (name.empty() || name.find_first_of(L"\\/") != std::wstring::npos || !vq7::is_safe_relative_name(name) ||
        name.find_first_not_of(L". ") == std::wstring::npos)
        return false;
    // Everything is checked against the destination (the scratch folder), so
    // the package's own folder may not be a link either.
    UnpackFolder destination(destinationFolder);
    if (!destination) return false;
    const std::wstring target = destination.path() + L"\\" + name;
    if (!destination.makeFolders(target)) return false;
    return extractInto(std::wstring(sourceFolder) + L"\\" + name + L".znx", target, destination);
}

bool extractZipPackage(const wchar_t* archivePath, const wchar_t* destinationFolder, const wchar_t* installFolder)
{
    if (!destinationFolder || !*destinationFolder) return false;
    const std::wstring top = installFolder && *installFolder ? installFolder : destinationFolder;
    return vq7::unzip_to_folder(archivePath, vq7::tstring(destinationFolder), true, top);
}

}  // namespace Kestro
