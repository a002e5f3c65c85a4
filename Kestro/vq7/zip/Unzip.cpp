#include "Kestro/vq7/zip/Unzip.h"

#include "Kestro/Q5Foundation/Q5Conversion.h"
#include "Kestro/Q5Foundation/vq7_locale.h"
#include "Kestro/vq7/files/UnpackFolder.h"

#include <windows.h>
// iowin32.h relies on what unzip.h brings in.
#include <unzip.h>
#include <iowin32.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

namespace Kestro::vq7 {
namespace {

constexpr size_t kBufferSize = 8192;

class scoped_unzip {
public:
    explicit scoped_unzip(unzFile file) : file_(file) { }
    ~scoped_unzip()
    {
        if (file_) unzClose(file_);
    }
    scoped_unzip(const scoped_unzip&) = delete;
    scoped_unzip& operator=(const scoped_unzip&) = delete;
    unzFile get() const { return file_; }

private:
    unzFile file_;
};

bool is_device_name(std::wstring component)
{
    // "NUL.txt" and "con " name devices too: only the part before the first
    // dot counts, without trailing blanks.
    size_t dot = component.find(L'.');
    if (dot != std::wstring::npos) component.resize(dot);
    while (!component.empty() && component.back() == L' ') component.pop_back();
    for (wchar_t& unit : component) unit = static_cast<wchar_t>(std::towupper(unit));
    static const wchar_t* const devices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"};
    for (const wchar_t* device : devices)
        if (component == device) return true;
    if (component.size() == 4 && (component.compare(0, 3, L"COM") == 0 || component.compare(0, 3, L"LPT") == 0))
        return (component[3] >= L'0' && component[3] <= L'9') || component[3] == L'\u00B9' || component[3] == L'\u00B2'
            || component[3] == L'\u00B3';
    return false;
}

// Converts the entry name as the archive stores it: UTF-8 first, whatever the
// entry's flag says, then the environment's code page.
std::wstring entry_name(const char* name)
{
    const size_t length = std::char_traits<char>::length(name);
    std::wstring wide = q5FromUtf8(name, length);
    if (wide.empty()) wide = to_wstring(name, length, detail::environ_lib::plain_locale().locale);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide;
}

// The joined path must still lie below the folder once Windows has
// normalised it (trailing dots and blanks, doubled separators); empty when
// it does not.
std::wstring path_below(const std::wstring& folder, const std::wstring& name)
{
    std::wstring joined = fullPathOf(folder + L"\\" + name);
    while (!joined.empty() && joined.back() == L'\\') joined.pop_back();
    if (joined.size() <= folder.size() || !isWithinFolder(joined, folder)) return {};
    return joined;
}

bool read_entry_info(unzFile zip, std::vector<char>& buffer, unz_file_info64& info, std::wstring& name, bool& name_ok)
{
    if (unzGetCurrentFileInfo64(zip, &info, buffer.data(), static_cast<uLong>(buffer.size()), nullptr, 0, nullptr, 0)
        != UNZ_OK)
        return false;
    // A name that does not fit the buffer would be used cut, naming another file.
    name_ok = info.size_filename < buffer.size();
    buffer[std::min<size_t>(info.size_filename, buffer.size() - 1)] = '\0';
    name = name_ok ? entry_name(buffer.data()) : std::wstring();
    return true;
}

// Checks every entry before anything is written.
bool archive_names_are_safe(unzFile zip, std::vector<char>& buffer, const std::wstring& folder)
{
    int status = unzGoToFirstFile(zip);
    while (status == UNZ_OK) {
        unz_file_info64 info = {};
        std::wstring name;
        bool name_ok = true;
        if (!read_entry_info(zip, buffer, info, name, name_ok) || !name_ok) return false;
        if (!name.empty() && (!is_safe_relative_name(name) || path_below(folder, name).empty())) return false;
        status = unzGoToNextFile(zip);
    }
    return status == UNZ_END_OF_LIST_OF_FILE;
}

// Copies the open entry into a new file at target, made through the folder;
// false when the file cannot be made there, on a read, write or size error
// and on a checksum mismatch (the file is then removed through its handle).
bool write_entry(
    unzFile zip, UnpackFolder& folder, const std::wstring& target, std::vector<char>& buffer, uint64_t expected_size)
{
    if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
    UnpackFile file;
    bool ok = folder.createFile(target, file);
    uint64_t total = 0;
    while (ok) {
        int count = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (count <= 0) {
            ok = count == 0;
            break;
        }
        DWORD error = 0;
        ok = file.write(buffer.data(), static_cast<DWORD>(count), &error) == static_cast<DWORD>(count);
        total += static_cast<uint64_t>(count);
    }
    // The data must be what the entry claims: a shorter stream is a truncated
    // or forged entry, and a checksum mismatch (reported on closing the
    // entry) means the file does not hold the entry's data.
    ok = ok && total == expected_size;
    ok = unzCloseCurrentFile(zip) == UNZ_OK && ok;
    if (!file.is_open()) return false;
    if (!ok) file.discard();
    return file.close_checked() && ok;
}

// Whether something already stands at path (the name itself, not what a
// link there points to), and whether that is a plain folder.
bool find_existing(const std::wstring& path, bool& plain_folder)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    plain_folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
        && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    if (attributes != INVALID_FILE_ATTRIBUTES) return true;
    const DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

}  // namespace

bool is_safe_relative_name(const std::wstring& name)
{
    if (name.empty()) return true;
    if (name[0] == L'\\') return false;  // rooted, UNC or a \\?\ device path
    for (wchar_t unit : name)
        if (unit == L':' || unit < 0x20) return false;  // drives, streams, control characters

    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find(L'\\', start);
        if (end == std::wstring::npos) end = name.size();
        std::wstring component = name.substr(start, end - start);
        if (!component.empty()) {
            // Windows drops trailing dots and blanks, so ". ." or "..." are
            // other spellings of a parent reference.
            if (component != L"." && component.find_first_not_of(L". ") == std::wstring::npos) return false;
            if (is_device_name(component)) return false;
        }
        start = end + 1;
    }
    return true;
}

bool unzip_to_folder(const wchar_t* zip_path, tstring folder, bool overwrite)
{
    return unzip_to_folder(zip_path, folder, overwrite, folder.str());
}

bool unzip_to_folder(const wchar_t* zip_path, tstring folder, bool overwrite, const std::wstring& top_folder)
{
    if (!zip_path) return false;
    zlib_filefunc64_def functions = {};
    fill_win32_filefunc64W(&functions);
    scoped_unzip zip(unzOpen2_64(zip_path, &functions));
    if (!zip.get()) return false;

    unz_global_info64 global = {};
    if (unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK) return false;
    if (global.number_entry == 0) return true;

    std::wstring base = fullPathOf(folder.str());
    while (base.size() > 3 && base.back() == L'\\') base.pop_back();
    if (base.empty()) return false;
    std::vector<char> buffer(kBufferSize, '\0');
    if (!archive_names_are_safe(zip.get(), buffer, base)) return false;

    // The folder is made (or found) only from plain folders, and everything
    // below it is made through it, checked by where its handle lies.
    if (makeFolderChain(top_folder, base) != FolderChainResult::kReady) return false;
    UnpackFolder target_folder(base);
    if (!target_folder || target_folder.path() != base) return false;

    bool result = true;
    int status = unzGoToFirstFile(zip.get());
    while (status == UNZ_OK) {
        unz_file_info64 info = {};
        std::wstring name;
        bool name_ok = true;
        if (!read_entry_info(zip.get(), buffer, info, name, name_ok)) {
            result = false;
        } else if (!name.empty()) {
            const std::wstring target = path_below(base, name);
            bool plain_folder = false;
            const bool exists = find_existing(target, plain_folder);
            if (name.back() == L'\\' || plain_folder) {
                // A folder entry, or a folder already standing where a file
                // would go (kept as it is): only the folders are made.
                if (!target_folder.makeFolders(target)) result = false;
            } else if (!exists || overwrite) {
                if (!write_entry(zip.get(), target_folder, target, buffer, info.uncompressed_size)) result = false;
            }
        }
        status = unzGoToNextFile(zip.get());
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) result = false;
    return result;
}

}  // namespace Kestro::vq7
