/*
 * Rewrites where the Windows Installer looks for a product's package. The repair reads the path of
 * the locally kept package from the registry, then splits it into file name and folder and writes
 * both under the product's SourceList key. Both registry paths contain the packed product code, so
 * a code that cannot be packed ends either step before its registry access.
 */
#include "Kestro/vq7/registry/MsiSourceList.h"

#include "Kestro/vq7/files/FileSystem.h"
#include "Kestro/vq7/registry/ProductCode.h"
#include "Kestro/vq7/registry/Registry.h"

#include <string>

namespace Kestro::vq7::win32 {

bool msi_local_package(const tstring& product_code, tstring& path, REGSAM view_flags)
{
    tstring packed;
    if (!pack_product_code(packed, product_code)) return false;
    std::wstring key = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\Products\\"
        + packed.str() + L"\\InstallProperties";
    return reg_read_string(HKEY_LOCAL_MACHINE, key, L"LocalPackage", path, view_flags);
}

bool msi_set_source_to_package(const tstring& product_code, const tstring& package_path, REGSAM view_flags)
{
    const std::wstring& path = package_path.str();
    if (path.empty() || !pathExists(std::wstring_view(path))) return false;

    size_t slash = path.find_last_of(L"\\/");
    // "C:\a\b.msi" gives the file "b.msi" and the folder "C:\a\"; slash + 1 keeps the separator
    // with the folder.
    std::wstring file = slash == std::wstring::npos ? path : path.substr(slash + 1);
    std::wstring folder = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
    if (folder.empty() || folder.back() != L'\\') folder += L'\\';

    tstring packed;
    if (!pack_product_code(packed, product_code)) return false;
    std::wstring key = L"SOFTWARE\\Classes\\Installer\\Products\\" + packed.str() + L"\\SourceList";
    // The two writes are not undone together: if the second fails, the new PackageName stays.
    if (!reg_write_string(HKEY_LOCAL_MACHINE, key, L"PackageName", file.c_str(), REG_SZ, view_flags)) return false;
    return reg_write_string(HKEY_LOCAL_MACHINE, key + L"\\Net", L"2", folder.c_str(), REG_EXPAND_SZ, view_flags);
}

bool msi_repair_source_list(const tstring& product_code, REGSAM view_flags)
{
    tstring package;
    if (!msi_local_package(product_code, package, view_flags)) return false;
    return msi_set_source_to_package(product_code, package, view_flags);
}

}  // namespace Kestro::vq7::win32
