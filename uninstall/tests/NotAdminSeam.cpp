// Linked into a test copy of Uninstall only: makes the administrator check
// answer "not a member", which Wine never does by itself.
#include "Kestro/vq7/system/OsVersion.h"

namespace {

BOOL WINAPI notAMember(HANDLE, PSID, PBOOL isMember) {
  *isMember = FALSE;
  return TRUE;
}

const bool installed = (Kestro::vq7::win32::set_check_token_membership_for_testing(notAMember), true);

}  // namespace
