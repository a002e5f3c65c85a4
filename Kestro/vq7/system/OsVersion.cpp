/*
 * Builds one record of the running Windows and a readable name for it, and tests whether the
 * caller is an administrator. The first get() runs the private constructor, which gathers the
 * version, native architecture, edition and R2 flag from the system and hands them to
 * compose_name(). That function depends on its arguments alone, so the public constructor can name
 * a made-up version the same way. The administrator test is separate and shares only the
 * replaceable check pointer with its setter.
 */
#include "Kestro/vq7/system/OsVersion.h"

#include "Kestro/vq7/system/Module.h"
#include "Kestro/vq7/system/ScopedHandles.h"

#include <atomic>

namespace Kestro::vq7::win32 {
namespace {

using rtl_get_version_fn = LONG(WINAPI*)(OSVERSIONINFOEXW*);

// Returns null for a value not listed, which makes compose_name() leave the edition out. The
// results are string literals, so nobody frees them.
const wchar_t* edition_text(DWORD product_info)
{
    switch (product_info) {
    case 1:
        return L"Ultimate Edition";
    case 2:
        return L"Home Basic Edition";
    case 3:
        return L"Home Premium Edition";
    case 4:
    case 10:
        return L"Enterprise Edition";
    case 6:
        return L"Business Edition";
    case 7:
        return L"Standard Edition";
    case 8:
        return L"Datacenter Edition";
    case 9:
        return L"Small Business Server";
    case 11:
        return L"Starter Edition";
    case 12:
        return L"Datacenter Edition (core installation)";
    case 13:
        return L"Standard Edition (core installation)";
    case 14:
        return L"Enterprise Edition (core installation)";
    case 15:
        return L"Enterprise Edition for Itanium-based Systems";
    case 17:
        return L"Web Server Edition";
    case 18:
        return L"Cluster Server Edition";
    case 25:
        return L"Small Business Server Premium Edition";
    default:
        return nullptr;
    }
}

std::atomic<check_token_membership_fn> g_check_membership {nullptr};

}  // namespace

const os_version& os_version::get()
{
    static const os_version record;
    return record;
}

os_version::os_version() : info_()
{
    // Both version calls read this size to learn which structure they were given, so it must be
    // set before either of them.
    info_.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXW);
    bool known = false;
    {
        // RtlGetVersion is preferred because GetVersionExW can report an older version to a
        // program whose manifest does not declare support for the running one. The function
        // pointer is used only inside this block, while the loader still holds the library.
        module_loader ntdll(L"NTDLL.DLL", true);
        auto rtl_get_version
            = reinterpret_cast<rtl_get_version_fn>(reinterpret_cast<void (*)()>(ntdll.get_proc("RtlGetVersion")));
        if (rtl_get_version) known = rtl_get_version(&info_) == 0;
    }
    if (!known) GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info_));

    SYSTEM_INFO system = {};
    GetNativeSystemInfo(&system);
    DWORD product_info = 0;
    // The edition is asked for as of version 6.0, the only version for which compose_name() uses
    // it. product_info starts at 0, which has no edition text, so a failed call adds nothing to
    // the name.
    GetProductInfo(6, 0, 0, 0, &product_info);
    name_ = compose_name(info_, system.wProcessorArchitecture, product_info, GetSystemMetrics(SM_SERVERR2));

    const WORD arch = system.wProcessorArchitecture;
    is_64bit_ = arch == PROCESSOR_ARCHITECTURE_AMD64 || arch == PROCESSOR_ARCHITECTURE_ARM64
        || arch == PROCESSOR_ARCHITECTURE_IA64;
    wow64_process_ = is_64bit_;
}

os_version::os_version(const OSVERSIONINFOEXW& info) : info_(info)
{
    // Architecture, edition and R2 flag are fixed here: a workstation record for 6.0 is named
    // "Microsoft Windows Vista, 64-bit" plus its build, whatever machine this runs on.
    name_ = compose_name(info_, PROCESSOR_ARCHITECTURE_AMD64, 0, 0);
    is_64bit_ = true;
    wow64_process_ = true;
}

bool os_version::is_vista_or_later() const
{
    return info_.dwPlatformId > 1 && info_.dwMajorVersion >= 6;
}

bool os_version::is_at_least(DWORD major, DWORD minor) const
{
    // The minor version counts only when the majors are equal: with (6, 1), 10.0 passes although
    // its minor is lower, while 6.0 does not.
    return info_.dwMajorVersion > major || (info_.dwMajorVersion == major && info_.dwMinorVersion >= minor);
}

tstring os_version::compose_name(const OSVERSIONINFOEXW& info, WORD architecture, DWORD product_info, int server_r2)
{
    const bool workstation = info.wProductType == VER_NT_WORKSTATION;
    const WORD suite = info.wSuiteMask;
    if (info.dwPlatformId != VER_PLATFORM_WIN32_NT && info.dwMajorVersion <= 4)
        return tstring(L"not support this version of Windows");

    tstring name(L"Microsoft ");
    const DWORD major = info.dwMajorVersion;
    const DWORD minor = info.dwMinorVersion;
    if (major == 10) {
        if (minor == 0) {
            // Windows 11 still reports version 10.0, so only the build number tells the two apart:
            // a workstation at build 19045 is Windows 10, one at 22631 is Windows 11.
            if (info.dwBuildNumber >= 22000)
                name.append(L"Windows 11");
            else if (workstation)
                name.append(L"Windows 10");
            else
                name.append(info.dwBuildNumber < 17763 ? L"Windows Server 2016" : L"Windows Server 2019");
        }
    } else if (major == 6) {
        // Rows are the minor version 0 to 3, columns workstation and server: 6.1 on a server picks
        // "Windows Server 2008 R2". The check below keeps the index inside the table, so a new row
        // needs both changed.
        static const wchar_t* const texts[4][2]
            = {{L"Windows Vista", L"Windows Server 2008"}, {L"Windows 7", L"Windows Server 2008 R2"},
                {L"Windows 8", L"Windows Server 2012"}, {L"Windows 8.1", L"Windows Server 2012 R2"}};
        if (minor <= 3) {
            name.append(texts[minor][workstation ? 0 : 1]);
            // Only 6.0 names carry edition and architecture. Product 6 on AMD64 with a service
            // pack gives "Microsoft Windows Vista Business Edition, 64-bit Service Pack 2 (build
            // 6002)".
            if (minor == 0) {
                if (const wchar_t* edition = edition_text(product_info)) {
                    name.append(L" ");
                    name.append(edition);
                }
                if (architecture == PROCESSOR_ARCHITECTURE_AMD64)
                    name.append(L", 64-bit");
                else if (architecture == PROCESSOR_ARCHITECTURE_INTEL)
                    name.append(L", 32-bit");
            }
        }
    } else if (major == 5 && minor == 2) {
        // Version 5.2 is shared by several products, so the order of the tests matters: the R2
        // flag outranks the suite bits, and those outrank the workstation test. Texts ending in a
        // comma and a space are meant to be followed by an edition from the block below.
        if (server_r2 != 0)
            name.append(L"Windows Server 2003 R2, ");
        else if (suite & 0x2000)
            name.append(L"Windows Storage Server 2003");
        else if (suite & 0x8000)
            name.append(L"Windows Home Server");
        else if (workstation && architecture == PROCESSOR_ARCHITECTURE_AMD64)
            name.append(L"Windows XP Professional x64 Edition");
        else
            name.append(L"Windows Server 2003, ");
        if (!workstation) {
            if (architecture == PROCESSOR_ARCHITECTURE_IA64) {
                if (suite & 0x80)
                    name.append(L"Datacenter Edition for Itanium-based Systems");
                else if (suite & 0x2)
                    name.append(L"Enterprise Edition for Itanium-based Systems");
            } else if (architecture == PROCESSOR_ARCHITECTURE_AMD64) {
                // When both bits are set, 0x80 wins over 0x2. With the R2 flag, 0x80 on AMD64
                // gives "Windows Server 2003 R2, Datacenter x64 Edition".
                if (suite & 0x80)
                    name.append(L"Datacenter x64 Edition");
                else if (suite & 0x2)
                    name.append(L"Enterprise x64 Edition");
                else
                    name.append(L"Standard x64 Edition");
            } else if (suite & 0x4000) {
                name.append(L"Compute Cluster Edition");
            } else if (suite & 0x80) {
                name.append(L"Datacenter Edition");
            } else if (suite & 0x2) {
                name.append(L"Enterprise Edition");
            } else if (suite & 0x400) {
                name.append(L"Web Edition");
            } else {
                name.append(L"Standard Edition");
            }
        }
    } else if (major == 5 && minor == 1) {
        name.append(L"Windows XP ");
        name.append((suite & 0x200) ? L"Home Edition" : L"Professional");
    } else if (major == 5 && minor == 0) {
        name.append(L"Windows 2000 ");
        if (workstation)
            name.append(L"Professional");
        else if (suite & 0x80)
            name.append(L"Datacenter Server");
        else if (suite & 0x2)
            name.append(L"Advanced Server");
        else
            name.append(L"Server");
    }

    // The service pack text is empty when none is installed; the test avoids a stray space before
    // the build number.
    if (info.szCSDVersion[0] != L'\0') {
        name.append(L" ");
        name.append(info.szCSDVersion);
    }
    name.append_format(L" (build %u)", static_cast<unsigned>(info.dwBuildNumber));
    return name;
}

bool is_user_admin()
{
    SID_IDENTIFIER_AUTHORITY nt_authority = SECURITY_NT_AUTHORITY;
    scoped_sid administrators;
    // Two sub-authorities build S-1-5-32-544, the Administrators group, which is the same on every
    // machine and in every display language. The scoped owner frees the SID on every return path.
    if (!AllocateAndInitializeSid(&nt_authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0,
            0, administrators.receive()))
        return false;
    // The pointer is read once into a local, so a replacement set from another thread cannot come
    // between the null test and the call.
    check_token_membership_fn check = g_check_membership.load();
    if (!check) check = CheckTokenMembership;
    BOOL member = FALSE;
    // A null token means the calling thread's identity. Only an enabled group counts, so an
    // administrator running unelevated under UAC gets false.
    if (!check(nullptr, administrators.get(), &member)) return false;
    return member != FALSE;
}

check_token_membership_fn set_check_token_membership_for_testing(check_token_membership_fn function)
{
    // The exchange is a single atomic step; passing the returned pointer back later restores the
    // earlier check.
    return g_check_membership.exchange(function);
}

}  // namespace Kestro::vq7::win32
