/*
 * Binds a library for the lifetime of an object, and builds path and message text around Win32
 * calls. The module_loader constructor is its only binding step: it either borrows a handle or
 * loads one, and the recorded state decides whether unload() may free it. ModuleInfo fills its two
 * strings through the path functions below.
 */
#include "Kestro/vq7/system/Module.h"

#include "Kestro/vq7/system/SystemLibrary.h"

#include <vector>

namespace Kestro::vq7 {
namespace win32 {

module_loader::module_loader(const wchar_t* name, bool always_load)
{
    if (!name) return;
    if (!always_load) {
        if (HMODULE loaded = GetModuleHandleW(name)) {
            module_ = loaded;
            state_ = state_borrowed;
            name_ = tstring(name);
            return;
        }
    }
    if (HMODULE loaded = load_system_library(name)) {
        module_ = loaded;
        state_ = state_loaded;
        name_ = tstring(name);
    }
}

module_loader::~module_loader()
{
    unload();
}

bool module_loader::unload()
{
    if (!module_) return true;
    bool result = true;
    // Only a loaded module is freed; a borrowed one carries no reference of ours, so freeing it
    // would take away somebody else's. The fields are cleared even if FreeLibrary fails, so a
    // second call returns true.
    if (state_ == state_loaded) result = FreeLibrary(module_) != FALSE;
    version_ = DLLVERSIONINFO();
    module_ = nullptr;
    state_ = state_none;
    name_ = tstring();
    return result;
}

FARPROC module_loader::get_proc(const char* function_name, DWORD minimum_version)
{
    if (!module_) return nullptr;
    if (minimum_version != 0) {
        // A non-zero cbSize marks the version as already asked for. Without DllGetVersion it stays
        // 0.0, which fails any non-zero minimum.
        if (version_.cbSize == 0) {
            version_.cbSize = sizeof(DLLVERSIONINFO);
            auto get_version = reinterpret_cast<DLLGETVERSIONPROC>(
                reinterpret_cast<void (*)()>(GetProcAddress(module_, "DllGetVersion")));
            if (get_version) get_version(&version_);
        }
        // For example, 0x00060001 asks for 6.1: a library at 5.82 or 6.0 gives null, one at 6.1
        // passes.
        DWORD wanted_major = HIWORD(minimum_version);
        DWORD wanted_minor = LOWORD(minimum_version);
        if (version_.dwMajorVersion < wanted_major
            || (version_.dwMajorVersion == wanted_major && version_.dwMinorVersion < wanted_minor))
            return nullptr;
    }
    return GetProcAddress(module_, function_name);
}

tstring get_module_file_name(HMODULE module)
{
    wchar_t first[1024];
    DWORD n = GetModuleFileNameW(module, first, 1024);
    // A result equal to the buffer size means the name was cut off; a failure returns 0 and so
    // gives an empty string here.
    if (n < 1024) return tstring(first, first + n);

    for (DWORD size = 2048; size <= 32768; size += 1024) {
        std::vector<wchar_t> buffer(size);
        n = GetModuleFileNameW(module, buffer.data(), size);
        if (n < size) return tstring(buffer.data(), buffer.data() + n);
    }
    return tstring();
}

tstring get_module_directory(HMODULE module)
{
    tstring name = get_module_file_name(module);
    size_t slash = name.str().find_last_of(L'\\');
    if (slash == std::wstring::npos) return tstring();
    return tstring(name.data(), name.data() + slash + 1);
}

Q5String system_error_text(DWORD code)
{
    wchar_t buffer[1024];
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer, 1024, nullptr);
    if (n == 0) {
        // NT status codes such as 0xC0000005 have their texts in NTDLL's own message table.
        n = FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS, GetModuleHandleW(L"NTDLL.DLL"),
            code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer, 1024, nullptr);
    }
    return n == 0 ? Q5String() : Q5String(buffer, n);
}

}  // namespace win32

ModuleInfo& ModuleInfo::get()
{
    static ModuleInfo info;
    return info;
}

ModuleInfo::ModuleInfo()
    : file_name_(win32::get_module_file_name(nullptr)), directory_(win32::get_module_directory(nullptr))
{
}

}  // namespace Kestro::vq7
