// The folder functions on Q5String.
#include "Kestro/Q5Foundation/Q5String.h"

#include <windows.h>

#include <vector>

namespace Kestro {

bool createDirectoryChain(const Q5String& path)
{
    std::wstring copy = path.str();
    if (!copy.empty() && copy.back() == L'\\') copy.pop_back();
    // Each backslash after a folder name ends a prefix that must exist; those
    // after a drive colon or another backslash (a root or a UNC start) do not.
    for (size_t i = 1; i < copy.size(); ++i) {
        if (copy[i] != L'\\' || copy[i - 1] == L':' || copy[i - 1] == L'\\') continue;
        copy[i] = L'\0';
        const DWORD attributes = GetFileAttributesW(copy.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES && !CreateDirectoryW(copy.c_str(), nullptr)) {
            if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
        }
        copy[i] = L'\\';
    }
    if (copy.empty()) return false;
    const DWORD attributes = GetFileAttributesW(copy.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return CreateDirectoryW(copy.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

Q5String currentDirectory()
{
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) return Q5String();
    std::vector<wchar_t> buffer(needed + 1, L'\0');
    const DWORD written = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (written == 0 || written >= buffer.size()) return Q5String();
    return Q5String(buffer.data(), written);
}

}  // namespace Kestro
