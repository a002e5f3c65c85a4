// The running Windows version, filled once on first use and never refreshed
// (get() is safe from any thread; afterwards the record is only read), and
// the Administrators membership test.
#pragma once

#include "Kestro/Q5Foundation/vq7_tstring.h"

#include <windows.h>

namespace Kestro::vq7::win32 {

class os_version {
public:
    static const os_version& get();

    // Platform id above 1 and major version 6 or higher.
    bool is_vista_or_later() const;
    // Major above `major`, or equal with a minor of at least `minor`.
    bool is_at_least(DWORD major, DWORD minor) const;

    const OSVERSIONINFOEXW& info() const { return info_; }
    // 1 workstation, 2 domain controller, 3 server; 0 unknown.
    BYTE product_type() const { return info_.wProductType; }
    // E.g. "Microsoft Windows 10 (build 19045)".
    const tstring& name() const { return name_; }
    // True on a 64-bit Windows, asked of the native architecture (a 64-bit
    // process is never WOW64). wow64_process() gives the same answer: the
    // programs run where a 32-bit program would be under WOW64.
    bool is_64bit() const { return is_64bit_; }
    bool wow64_process() const { return wow64_process_; }

    // The display text for a version record, processor architecture
    // (PROCESSOR_ARCHITECTURE_*), GetProductInfo edition and
    // GetSystemMetrics(SM_SERVERR2); composed without asking the system.
    static tstring compose_name(const OSVERSIONINFOEXW& info, WORD architecture, DWORD product_info, int server_r2);

    // A record for given version numbers, for callers that test decisions
    // against versions the machine does not run.
    explicit os_version(const OSVERSIONINFOEXW& info);

private:
    os_version();

    OSVERSIONINFOEXW info_;
    tstring name_;
    bool is_64bit_ = false;
    bool wow64_process_ = false;
};

// True only when the Administrators SID could be built, the membership check
// succeeded and it reports membership.
bool is_user_admin();

// The membership check goes through this pointer so that tests can stand in
// for a user who is not an administrator (everyone is one under Wine). Null
// restores CheckTokenMembership; returns the previous function.
using check_token_membership_fn = BOOL(WINAPI*)(HANDLE token, PSID sid, PBOOL is_member);
check_token_membership_fn set_check_token_membership_for_testing(check_token_membership_fn function);

}  // namespace Kestro::vq7::win32
