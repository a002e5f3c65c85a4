#include "Kestro/vq7/files/UnpackFolder.h"

#include <boost/filesystem.hpp>

#include <vector>

namespace Kestro {

namespace {

using vq7::win32::scoped_handle;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// A held folder may be read and written below, never removed or renamed.
constexpr DWORD kShareHeld = FILE_SHARE_READ | FILE_SHARE_WRITE;

bool isLinkOrNotFolder(DWORD attributes)
{
    return !(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// The folder itself, never what a link there points to.
scoped_handle openFolderAsItself(const std::wstring& folder, DWORD share)
{
    return scoped_handle(CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES | SYNCHRONIZE, share, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

// Asked twice, by name and by handle: the name's attributes never follow a
// link, and the handle is the object that is actually used.
bool isPlainFolder(const std::wstring& folder, HANDLE handle)
{
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || isLinkOrNotFolder(attributes)) return false;
    BY_HANDLE_FILE_INFORMATION information = {};
    if (!GetFileInformationByHandle(handle, &information)) return false;
    return !isLinkOrNotFolder(information.dwFileAttributes);
}

bool isPlainFolder(const std::wstring& folder)
{
    const scoped_handle handle = openFolderAsItself(folder, kShareAll);
    return handle && isPlainFolder(folder, handle.get());
}

bool pathIsMissing(const std::wstring& path)
{
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::wstring withoutFinalSeparator(std::wstring path)
{
    // "C:\" keeps its backslash: without it the text names a current folder.
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path;
}

// Each folder below top down to bottom, which lies within top.
std::vector<std::wstring> levelsBelow(const std::wstring& top, const std::wstring& bottom)
{
    std::vector<std::wstring> levels;
    size_t next = top.size() + (top.back() == L'\\' ? 0 : 1);
    while (next < bottom.size()) {
        const size_t end = std::min(bottom.find(L'\\', next), bottom.size());
        levels.push_back(bottom.substr(0, end));
        next = end + 1;
    }
    return levels;
}

// topFolder, then each folder below it down to folder; only folder when it
// does not lie below topFolder.
std::vector<std::wstring> folderChain(const std::wstring& topFolder, const std::wstring& folder)
{
    const std::wstring top = withoutFinalSeparator(fullPathOf(topFolder));
    const std::wstring bottom = withoutFinalSeparator(fullPathOf(folder));
    if (bottom.empty()) return {};
    if (top.empty() || !isWithinFolder(bottom, top)) return {bottom};
    std::vector<std::wstring> chain = levelsBelow(top, bottom);
    chain.insert(chain.begin(), top);
    return chain;
}

// Deletes an open file when its handle closes.
bool discardOnClose(HANDLE file)
{
    FILE_DISPOSITION_INFO disposition = {TRUE};
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof(disposition)) != FALSE;
}

}  // namespace

std::wstring fullPathOf(const std::wstring& path)
{
    DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) return {};
    std::wstring full(n, L'\0');
    n = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
    if (n == 0 || n >= full.size()) return {};
    full.resize(n);
    return full;
}

bool isWithinFolder(const std::wstring& path, const std::wstring& folder)
{
    std::wstring base = folder;
    while (!base.empty() && base.back() == L'\\') base.pop_back();
    if (base.empty() || path.size() < base.size()) return false;
    if (CompareStringOrdinal(
            path.c_str(), static_cast<int>(base.size()), base.c_str(), static_cast<int>(base.size()), TRUE)
        != CSTR_EQUAL)
        return false;
    return path.size() == base.size() || path[base.size()] == L'\\';
}

std::wstring finalPathOf(HANDLE handle)
{
    std::wstring path(MAX_PATH, L'\0');
    // Some file systems cannot normalise a name; the opened form still names
    // where the handle lies.
    DWORD form = FILE_NAME_NORMALIZED;
    for (;;) {
        const DWORD n
            = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), form | VOLUME_NAME_DOS);
        if (n == 0 && form == FILE_NAME_NORMALIZED) {
            form = FILE_NAME_OPENED;
            continue;
        }
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(n + 1);
    }
}

bool folderChainIsPlain(const std::wstring& topFolder, const std::wstring& folder)
{
    const std::vector<std::wstring> chain = folderChain(topFolder, folder);
    if (chain.empty()) return false;
    for (const std::wstring& folder : chain) {
        if (pathIsMissing(folder)) return true;
        if (!isPlainFolder(folder)) return false;
    }
    return true;
}

FolderChainResult makeFolderChain(const std::wstring& topFolder, const std::wstring& folder)
{
    if (!folderChainIsPlain(topFolder, folder)) return FolderChainResult::kRedirected;
    const std::vector<std::wstring> chain = folderChain(topFolder, folder);
    const std::wstring& top = chain.front();
    const size_t slash = top.rfind(L'\\');
    if (pathIsMissing(top) && slash != std::wstring::npos && slash > 2) {
        boost::system::error_code ignored;
        boost::filesystem::create_directories(boost::filesystem::path(top.substr(0, slash)), ignored);
    }
    for (const std::wstring& level : chain) {
        if (pathIsMissing(level) && !CreateDirectoryW(level.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return FolderChainResult::kCannotCreate;
        if (!isPlainFolder(level)) return FolderChainResult::kRedirected;
    }
    return FolderChainResult::kReady;
}

// Through a handle to the name itself, never by name: a name can be a link,
// and removing by name may take what it points to (Wine does).
bool removeFileWithin(const std::wstring& path, const std::wstring& folderFinalPath)
{
    const scoped_handle handle(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr,
        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information = {};
    if (!handle || !GetFileInformationByHandle(handle.get(), &information)
        || (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    // A link reported as one was opened as itself and goes as the link. A
    // link not reported as one (Wine's links to files) was followed: its
    // handle lies where it points, and that is never removed.
    if (!(information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        && !isWithinFolder(finalPathOf(handle.get()), folderFinalPath))
        return false;
    return discardOnClose(handle.get());
}

bool UnpackFile::discard()
{
    return is_open() && discardOnClose(handle());
}

UnpackFolder::UnpackFolder(const std::wstring& folder) : path_(withoutFinalSeparator(fullPathOf(folder)))
{
    if (path_.empty()) return;
    scoped_handle handle = openFolderAsItself(path_, kShareHeld);
    if (!handle || !isPlainFolder(path_, handle.get())) return;
    finalPath_ = finalPathOf(handle.get());
    if (finalPath_.empty()) return;
    root_ = std::move(handle);
}

bool UnpackFolder::checkFolder(const std::wstring& folder)
{
    scoped_handle handle = openFolderAsItself(folder, kShareHeld);
    if (!handle || !isPlainFolder(folder, handle.get())) return false;
    if (!isWithinFolder(finalPathOf(handle.get()), finalPath_)) return false;
    folders_.emplace(folder, std::move(handle));
    return true;
}

bool UnpackFolder::makeFolders(const std::wstring& folder)
{
    if (!root_ || !isWithinFolder(folder, path_)) return false;
    for (const std::wstring& level : levelsBelow(path_, folder)) {
        if (folders_.count(level)) continue;
        // An existing folder (or a link) of that name is checked like a new one.
        CreateDirectoryW(level.c_str(), nullptr);
        if (!checkFolder(level)) return false;
    }
    return true;
}

// An existing file is replaced by removing its name first: the new file is
// then created where no link can stand, and a hard link's other names keep
// their content.
bool UnpackFolder::removeExistingFile(const std::wstring& path)
{
    return removeFileWithin(path, finalPath_);
}

bool UnpackFolder::removeFile(const std::wstring& path)
{
    return root_ && isWithinFolder(path, path_) && path.size() > path_.size() && removeExistingFile(path);
}

namespace {

// A name that CreateFileW takes as it stands, in the folder it is given:
// no separator, stream or drive colon, and not a step up or a step nowhere.
bool isPlainLeafName(const std::wstring& name)
{
    return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"\\/:") == std::wstring::npos;
}

}  // namespace

bool UnpackFolder::createFile(const std::wstring& path, UnpackFile& file)
{
    const size_t slash = path.rfind(L'\\');
    if (!root_ || slash == std::wstring::npos || !isPlainLeafName(path.substr(slash + 1))
        || !isWithinFolder(path, path_) || path.size() == path_.size() || !makeFolders(path.substr(0, slash)))
        return false;
    // CREATE_NEW never opens through an existing name: a link standing there
    // makes it fail, and so does anything else, which is then removed (through
    // its own handle, see removeFileWithin) and the creation tried once more.
    // The folder it lands in was checked by the path Windows resolved for it
    // and is held open without delete sharing, so it cannot have been swapped
    // for a link since; the new file therefore lies inside, and asking Windows
    // to resolve every file again (a slow call, paid per file) adds nothing.
    const auto createNew = [&path] {
        return scoped_handle(CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    };
    // Nothing may fail once the file exists: the caller removes only a file
    // it was handed.
    file.set_path(vq7::tstring(path));
    scoped_handle handle = createNew();
    if (!handle) {
        const DWORD error = GetLastError();
        if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || !removeExistingFile(path)) return false;
        handle = createNew();
        if (!handle) return false;
    }
    file.adopt(handle.release(), true);
    return true;
}

}  // namespace Kestro
