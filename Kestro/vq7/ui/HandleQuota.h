// Readers and writers of the three per-process handle quotas Windows keeps
// under HKLM "SOFTWARE\Microsoft\Windows NT\CurrentVersion\Windows". Writes
// are clamped to the range Windows accepts. The view flag (0,
// KEY_WOW64_64KEY or KEY_WOW64_32KEY) is ORed into every access; 0 names no
// view, which is the 32-bit view (see Kestro/vq7/registry/Registry.h); callers pass
// registry_view_flag(RegistryView) (RegistryView.h). Any thread;
// nothing is kept but the view flag.
#pragma once

#include <windows.h>

namespace Kestro::vq7::win32 {

class handle_quota {
public:
    static constexpr const wchar_t* key_path = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Windows";

    handle_quota() = default;
    explicit handle_quota(REGSAM view_flag) : view_flag_(view_flag) { }

    REGSAM view_flag() const { return view_flag_; }
    void set_view_flag(REGSAM view_flag) { view_flag_ = view_flag; }

    // The stored value, or default_value when the key or value is missing.
    DWORD gdi_process_handle_quota(DWORD default_value) const;
    DWORD user_post_message_limit(DWORD default_value) const;
    DWORD user_process_handle_quota(DWORD default_value) const;

    // Clamped to 256..65536, 4000..65536 and 200..18000; false when the key
    // cannot be opened or the value not stored.
    bool set_gdi_process_handle_quota(DWORD value) const;
    bool set_user_post_message_limit(DWORD value) const;
    bool set_user_process_handle_quota(DWORD value) const;

    // The clamping alone.
    static DWORD clamp(DWORD value, DWORD lower, DWORD upper);

private:
    DWORD read(const wchar_t* name, DWORD default_value) const;
    bool write(const wchar_t* name, DWORD value, DWORD lower, DWORD upper) const;

    REGSAM view_flag_ = 0;
};

}  // namespace Kestro::vq7::win32
