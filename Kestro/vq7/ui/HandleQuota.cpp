/*
 * Reads and writes three DWORD values under one HKLM key, opening the key afresh for every call
 * with the stored view flag. The public methods only supply a value name and, for writes, a range;
 * read and write do the registry work. Reads fall back to the caller's default, while writes
 * report failure as false.
 */
#include "Kestro/vq7/ui/HandleQuota.h"

#include "Kestro/vq7/registry/Registry.h"
#include "Kestro/vq7/system/ScopedHandles.h"

namespace Kestro::vq7::win32 {

namespace {

constexpr REGSAM kReadWrite = 0x2001F;  // KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY

}  // namespace

DWORD handle_quota::clamp(DWORD value, DWORD lower, DWORD upper)
{
    // The lower bound is applied last, so it wins if the bounds are crossed: clamp(5, 10, 3) gives
    // 10.
    if (value > upper) value = upper;
    if (value <= lower) value = lower;
    return value;
}

DWORD handle_quota::read(const wchar_t* name, DWORD default_value) const
{
    scoped_reg_key key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key_path, 0, KEY_READ | registry_view(view_flag_), key.receive())
        != ERROR_SUCCESS)
        return default_value;
    DWORD value = 0;
    DWORD size = sizeof(value);
    // The buffer holds four bytes; a longer stored value makes the query fail and yields the
    // default.
    if (RegQueryValueExW(key.get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
        return default_value;
    return value;
}

bool handle_quota::write(const wchar_t* name, DWORD value, DWORD lower, DWORD upper) const
{
    scoped_reg_key key;
    // The key is opened, not created, so a missing key makes the write fail.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key_path, 0, kReadWrite | registry_view(view_flag_), key.receive())
        != ERROR_SUCCESS)
        return false;
    // True therefore means a value was stored, not necessarily the one passed: a GDI quota of 100
    // is stored as 256.
    const DWORD stored = clamp(value, lower, upper);
    return RegSetValueExW(key.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&stored), sizeof(stored))
        == ERROR_SUCCESS;
}

DWORD handle_quota::gdi_process_handle_quota(DWORD default_value) const
{
    return read(L"GDIProcessHandleQuota", default_value);
}

DWORD handle_quota::user_post_message_limit(DWORD default_value) const
{
    return read(L"USERPostMessageLimit", default_value);
}

DWORD handle_quota::user_process_handle_quota(DWORD default_value) const
{
    return read(L"USERProcessHandleQuota", default_value);
}

bool handle_quota::set_gdi_process_handle_quota(DWORD value) const
{
    return write(L"GDIProcessHandleQuota", value, 256, 65536);
}

bool handle_quota::set_user_post_message_limit(DWORD value) const
{
    return write(L"USERPostMessageLimit", value, 4000, 65536);
}

bool handle_quota::set_user_process_handle_quota(DWORD value) const
{
    return write(L"USERProcessHandleQuota", value, 200, 18000);
}

}  // namespace Kestro::vq7::win32
