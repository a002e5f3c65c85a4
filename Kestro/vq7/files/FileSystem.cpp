/*
 * Removes folder trees depth first and answers existence questions in three ways that differ on
 * links and errors. Deletion first resolves where the top folder really lies, then passes that
 * path unchanged down the recursion, so each plain file is checked against the same root. A folder
 * goes once its contents are gone, and the first failure unwinds the whole call.
 */
#include "Kestro/vq7/files/FileSystem.h"

#include "Kestro/vq7/files/UnpackFolder.h"

#include <windows.h>

#include <boost/filesystem/operations.hpp>

#include <string>
#include <sys/stat.h>

namespace Kestro {
namespace {

class scoped_find {
public:
    explicit scoped_find(HANDLE handle) : handle_(handle) { }
    ~scoped_find()
    {
        if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
    }
    scoped_find(const scoped_find&) = delete;
    scoped_find& operator=(const scoped_find&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

// Removes what is in folder, then folder; rootFinalPath is where the tree's
// top folder resolves to, which every file removed must lie in.
bool delete_tree(const std::wstring& folder, const std::wstring& rootFinalPath)
{
    WIN32_FIND_DATAW entry = {};
    {
        // The inner block closes the search handle before the folder itself is removed, since an
        // open search keeps the folder in use.
        scoped_find search(FindFirstFileW((folder + L"\\*").c_str(), &entry));
        if (!search.valid()) return false;
        do {
            std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring path = folder + L"\\" + name;
            const bool directory = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            const bool link = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
            bool removed = false;
            // Tested before the plain folder case, because recursing into a link would list and
            // delete the contents of its target.
            if (directory && link)
                removed = RemoveDirectoryW(path.c_str()) != FALSE;
            else if (directory)
                removed = delete_tree(path, rootFinalPath);
            else
                removed = removeFileWithin(path, rootFinalPath);
            if (!removed) return false;
        } while (FindNextFileW(search.get(), &entry));
    }
    // FindNextFileW also returns false on an error. Entries left behind then make this call fail,
    // as it removes only empty folders.
    return RemoveDirectoryW(folder.c_str()) != FALSE;
}

}  // namespace

bool deleteDirectoryTree(std::wstring_view folder)
{
    if (folder.empty()) return false;
    const std::wstring top(folder);
    // A link is removed as the link: RemoveDirectoryW on a directory link (a
    // junction or directory symbolic link) deletes the link, not its target.
    const DWORD attributes = GetFileAttributesW(top.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return RemoveDirectoryW(top.c_str()) != FALSE;
    std::wstring rootFinalPath;
    {
        // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS. The enclosing block
        // ends the handle's life before deletion starts.
        const vq7::win32::scoped_handle handle(
            CreateFileW(top.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (handle) rootFinalPath = finalPathOf(handle.get());
    }
    if (rootFinalPath.empty()) return false;
    return delete_tree(top, rootFinalPath);
}

bool deleteDirectoryTree(const Q5String& folder)
{
    return deleteDirectoryTree(std::wstring_view(folder.data(), static_cast<size_t>(folder.length())));
}

bool pathExists(std::wstring_view path)
{
    // A view need not end in a null, which _wstat64 requires, hence the copy.
    std::wstring text(path);
    struct _stat64 status = {};
    return _wstat64(text.c_str(), &status) == 0;
}

bool pathExists(const Q5String& path)
{
    return pathExists(std::wstring_view(path.data(), static_cast<size_t>(path.length())));
}

bool pathStatusFound(std::wstring_view path)
{
    boost::system::error_code error;
    // The query follows links, so a link whose target is gone counts as absent.
    const auto status = boost::filesystem::status(boost::filesystem::path(std::wstring(path)), error);
    return !error && status.type() != boost::filesystem::file_not_found;
}

bool pathHasAttributes(std::wstring_view path)
{
    return GetFileAttributesW(std::wstring(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace Kestro
