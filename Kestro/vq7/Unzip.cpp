#include "Kestro/vq7/Unzip.h"

#include "Kestro/Q5Foundation/Q5Conversion.h"
#include "Kestro/Q5Foundation/vq7_locale.h"
#include "Kestro/vq7/Q5File.h"

#include <boost/filesystem.hpp>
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
    explicit scoped_unzip(unzFile file) : file_(file) {}
    ~scoped_unzip() { if (file_) unzClose(file_); }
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
        return (component[3] >= L'0' && component[3] <= L'9') || component[3] == L'\u00B9' ||
               component[3] == L'\u00B2' || component[3] == L'\u00B3';
    return false;
}

// Converts the entry name as the archive stores it: UTF-8 first, whatever the
// entry's flag says, then the environment's code page.
std::wstring entry_name(const char* name)
{
    const size_t length = std::char_traits<char>::length(name);
    std::wstring wide = q5FromUtf8(name, length);
    if (wide.empty())
        wide = to_wstring(name, length, detail::environ_lib::plain_locale().locale);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide;
}

std::wstring full_path(const std::wstring& path)
{
    DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) return {};
    std::wstring full(n, L'\0');
    n = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
    full.resize(n);
    return full;
}

// The joined path must still lie below the folder once Windows has
// normalised it (trailing dots and blanks, doubled separators).
bool stays_below(const std::wstring& folder, const std::wstring& target)
{
    std::wstring base = full_path(folder);
    std::wstring joined = full_path(target);
    if (base.empty() || joined.empty()) return false;
    if (base.back() != L'\\') base += L'\\';
    return joined.size() > base.size() &&
           CompareStringOrdinal(joined.c_str(), static_cast<int>(base.size()), base.c_str(),
                                static_cast<int>(base.size()), TRUE) == CSTR_EQUAL;
}

bool read_entry_info(unzFile zip, std::vector<char>& buffer, unz_file_info64& info, std::wstring& name,
                     bool& name_ok)
{
    if (unzGetCurrentFileInfo64(zip, &info, buffer.data(), static_cast<uLong>(buffer.size()), nullptr, 0, nullptr,
                                0) != UNZ_OK)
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
        if (!name.empty() && (!is_safe_relative_name(name) || !stays_below(folder, folder + name))) return false;
        status = unzGoToNextFile(zip);
    }
    return status == UNZ_END_OF_LIST_OF_FILE;
}

// Copies the open entry into target; false on a read, write or size error
// (the partial file is then removed).
bool write_entry(unzFile zip, const std::wstring& target, std::vector<char>& buffer, uint64_t expected_size)
{
    Q5File file;
    if (!file.create(target.c_str(), 0, true)) return false;
    bool ok = true;
    uint64_t total = 0;
    for (;;) {
        int count = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (count == 0) break;
        if (count < 0) {
            ok = false;
            break;
        }
        if (file.write(buffer.data(), static_cast<uint32_t>(count)) != count) {
            ok = false;
            break;
        }
        total += static_cast<uint64_t>(count);
    }
    if (file.close() != 0) ok = false;
    // The data must be what the entry claims: a shorter stream is a truncated
    // or forged entry.
    if (ok && total != expected_size) ok = false;
    if (!ok) DeleteFileW(target.c_str());
    return ok;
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
    if (!zip_path) return false;
    zlib_filefunc64_def functions = {};
    fill_win32_filefunc64W(&functions);
    scoped_unzip zip(unzOpen2_64(zip_path, &functions));
    if (!zip.get()) return false;

    std::wstring base = folder.str();
    if (base.empty() || base.back() != L'\\') base += L'\\';

    unz_global_info64 global = {};
    if (unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK) return false;
    if (global.number_entry == 0) return true;

    std::vector<char> buffer(kBufferSize, '\0');
    if (!archive_names_are_safe(zip.get(), buffer, base)) return false;

    bool result = true;
    int status = unzGoToFirstFile(zip.get());
    while (status == UNZ_OK) {
        unz_file_info64 info = {};
        std::wstring name;
        bool name_ok = true;
        if (!read_entry_info(zip.get(), buffer, info, name, name_ok)) {
            result = false;
        } else if (!name.empty()) {
            const std::wstring target = base + name;
            boost::system::error_code error;
            const bool is_directory_entry = name.back() == L'\\';
            if (is_directory_entry) {
                boost::filesystem::create_directories(boost::filesystem::path(target), error);
                if (error && !boost::filesystem::is_directory(boost::filesystem::path(target), error)) result = false;
            } else {
                auto existing = boost::filesystem::status(boost::filesystem::path(target), error);
                const bool exists = !error && existing.type() != boost::filesystem::file_not_found;
                if (exists && existing.type() == boost::filesystem::directory_file) {
                    // A folder already stands there; it is kept as it is.
                } else if (!exists || overwrite) {
                    if (unzOpenCurrentFile(zip.get()) != UNZ_OK) {
                        result = false;
                    } else {
                        boost::filesystem::path parent = boost::filesystem::path(target).parent_path();
                        boost::system::error_code parent_error;
                        auto parent_status = boost::filesystem::status(parent, parent_error);
                        if (parent_error || parent_status.type() == boost::filesystem::file_not_found)
                            boost::filesystem::create_directories(parent, parent_error);
                        if (!write_entry(zip.get(), target, buffer, info.uncompressed_size)) result = false;
                        if (unzCloseCurrentFile(zip.get()) != UNZ_OK) {
                            // A CRC mismatch: the file written does not hold the entry's data.
                            DeleteFileW(target.c_str());
                            result = false;
                        }
                    }
                }
            }
        }
        status = unzGoToNextFile(zip.get());
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) result = false;
    return result;
}

}  // namespace Kestro::vq7
