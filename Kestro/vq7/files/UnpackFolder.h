// Making folders and files inside a folder without being led elsewhere by a
// link: what the package reader, the ZIP extraction and the scratch folder
// write with.
//
// Setup runs elevated and writes into the install tree, which every user may
// write to once a client is installed. A junction or symbolic link planted
// in that tree (or at the install folder itself before a first install)
// would turn those writes, and the programs run from there afterwards,
// towards a folder the planter controls. So nothing here ever follows a
// link: a folder that is a reparse point is refused, never entered, and
// every folder is checked by the path Windows resolved for its handle
// (GetFinalPathNameByHandleW), not by the text of its name, and then held.
// Files are only ever created new inside such a held folder.
//
// Plain functions and one scoped object. What the system refuses comes back
// as a result (false, an empty path, a FolderChainResult); memory running
// out throws std::bad_alloc from any of them, since every one keeps paths as
// text. Any thread; an UnpackFolder belongs to one thread at a time.
#pragma once

#include "Kestro/vq7/files/FileBasic.h"
#include "Kestro/vq7/system/ScopedHandles.h"

#include <windows.h>

#include <map>
#include <string>

namespace Kestro {

// GetFullPathNameW of path; empty when it cannot be had.
std::wstring fullPathOf(const std::wstring& path);

// True when path is folder itself or lies below it: compared without regard
// to letter case, on a folder boundary ("C:\ab" is not below "C:\a").
bool isWithinFolder(const std::wstring& path, const std::wstring& folder);

// The path Windows resolved for an open handle ("\\?\C:\..."); empty when it
// cannot be had.
std::wstring finalPathOf(HANDLE handle);

// False when a folder from topFolder down to folder is a reparse point
// (junction, symbolic link, mount point). Folders that do not exist yet end
// the walk: nothing below them exists either. A folder that does not lie
// below topFolder is checked on its own.
bool folderChainIsPlain(const std::wstring& topFolder, const std::wstring& folder);

// Removes the file at path (not a folder) when it is a link, as the link,
// or when the path its handle resolves to lies in folderFinalPath (a
// finalPathOf); anything else is kept and the result is false.
bool removeFileWithin(const std::wstring& path, const std::wstring& folderFinalPath);

enum class FolderChainResult {
    kReady,         // the folder exists below plain folders
    kRedirected,    // a folder of the chain is a link: nothing was created or removed through it
    kCannotCreate,  // a folder could not be removed or created
};

// Creates the folders from topFolder down to folder that are missing, one
// level at a time, after checking the chain (folderChainIsPlain) and checking
// each level again once made. What lies above topFolder is created as it is.
// An existing folder is kept.
FolderChainResult makeFolderChain(const std::wstring& topFolder, const std::wstring& folder);

// A file created by UnpackFolder::createFile: the usual file object over a
// handle that was checked to lie inside the folder.
class UnpackFile : public vq7::win32::file_basic {
public:
    // Removes the file when its handle closes, through the handle (never by
    // name, which a link could have been put in place of since): for a file
    // whose content turned out wrong.
    bool discard();

private:
    friend class UnpackFolder;
};

// A folder that unpacking writes into. Opening it refuses a folder that is
// itself a link; every folder and file made through it must resolve to a
// path inside it, else it is refused and nothing is written (a file made
// through a redirection is deleted through its own handle at once).
//
// The folder and every sub-folder made or checked through it stay open,
// without delete sharing, for the object's lifetime, so that a checked folder
// cannot be renamed away and replaced by a link while the package is written.
class UnpackFolder {
public:
    explicit UnpackFolder(const std::wstring& folder);
    UnpackFolder(const UnpackFolder&) = delete;
    UnpackFolder& operator=(const UnpackFolder&) = delete;

    // False when the folder is missing, is a link, or its path cannot be had.
    explicit operator bool() const { return root_.valid(); }
    // The folder's full path as given (no final backslash).
    const std::wstring& path() const { return path_; }

    // Creates folder (a full path at or below path()) and every missing level
    // between, refusing any level that is a link or resolves outside.
    bool makeFolders(const std::wstring& folder);

    // Creates the file at path (a full path below path(), its folder made
    // already by makeFolders) for writing, replacing a plain file of that
    // name. Refuses a folder or link of that name and a name that is not a
    // plain file name ("..", separators, streams). The handle is not
    // inheritable and shares nothing.
    bool createFile(const std::wstring& path, UnpackFile& file);

    // Removes the file at path (a full path below path()) once its handle is
    // gone, by a handle to the name itself (removeFileWithin): a link put
    // there since goes as the link, a file that resolves outside stays.
    // False when nothing was removed.
    bool removeFile(const std::wstring& path);

private:
    bool checkFolder(const std::wstring& folder);
    bool removeExistingFile(const std::wstring& path);

    std::wstring path_;
    std::wstring finalPath_;
    vq7::win32::scoped_handle root_;
    // Sub-folders already checked, by full path, held open.
    std::map<std::wstring, vq7::win32::scoped_handle> folders_;
};

}  // namespace Kestro
