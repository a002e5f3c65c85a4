#include "setup/install/ScratchFolder.h"

#include "Kestro/vq7/files/FileSystem.h"

namespace Kestro {

FolderChainResult prepareScratchFolder(const std::wstring& installFolder, const std::wstring& scratchFolder)
{
    const FolderChainResult chain = makeFolderChain(installFolder, scratchFolder);
    if (chain != FolderChainResult::kReady) return chain;
    // A folder that has stood in a tree others may write to may hold
    // anything anyone put there since, and may belong to anyone: it is not
    // reused. Making the chain again checks the new folder like the others.
    std::wstring folder = fullPathOf(scratchFolder);
    while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
    if (!deleteDirectoryTree(std::wstring_view(folder))) return FolderChainResult::kCannotCreate;
    return makeFolderChain(installFolder, scratchFolder);
}

}  // namespace Kestro
