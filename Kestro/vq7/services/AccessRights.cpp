/*
 * Builds a fixed access list for four trustees and applies it to a file or folder.
 * set_default_dacl() picks the variant from the path's attributes, and build_dacl() turns the rule
 * table into SIDs, access entries and finally a list. The descriptor object owns that list, and
 * the Windows descriptor inside only points at it, so the object must outlive the call that
 * applies it.
 */
#include "Kestro/vq7/services/AccessRights.h"

#include "Kestro/vq7/system/ScopedHandles.h"

#include <aclapi.h>

#include <string>

namespace Kestro::vq7::win32 {

security_descriptor::~security_descriptor()
{
    if (dacl_) LocalFree(dacl_);
}

void security_descriptor::adopt_dacl(PACL dacl)
{
    // Takes ownership of a list that LocalFree can release and frees the one held before; callers
    // must not free it themselves.
    if (dacl_) LocalFree(dacl_);
    dacl_ = dacl;
}

namespace {

// count tells how many sub-authorities the SID has. With 1 only sub0 is used, as in S-1-5-18 for
// Local System; with 2 both are, as in S-1-5-32-544 for Administrators.
struct trustee_rule {
    BYTE count;
    DWORD sub0;
    DWORD sub1;
    DWORD folder_rights;
    DWORD folder_inheritance;
    DWORD file_rights;
};

constexpr trustee_rule kRules[] = {
    {1, SECURITY_LOCAL_SYSTEM_RID, 0, GENERIC_ALL, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, GENERIC_ALL},
    {2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, GENERIC_ALL, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE,
        GENERIC_ALL},
    {1, SECURITY_AUTHENTICATED_USER_RID, 0, GENERIC_READ | GENERIC_EXECUTE, CONTAINER_INHERIT_ACE, GENERIC_READ},
    {2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS, GENERIC_READ | GENERIC_EXECUTE, CONTAINER_INHERIT_ACE,
        GENERIC_READ},
};

bool build_dacl(security_descriptor& descriptor, bool folder)
{
    SID_IDENTIFIER_AUTHORITY nt_authority = SECURITY_NT_AUTHORITY;
    scoped_sid sids[4];
    EXPLICIT_ACCESS_W entries[4] = {};
    for (int i = 0; i < 4; ++i) {
        const trustee_rule& rule = kRules[i];
        if (!AllocateAndInitializeSid(
                &nt_authority, rule.count, rule.sub0, rule.sub1, 0, 0, 0, 0, 0, 0, sids[i].receive()))
            return false;
        entries[i].grfAccessPermissions = folder ? rule.folder_rights : rule.file_rights;
        entries[i].grfAccessMode = SET_ACCESS;
        entries[i].grfInheritance = folder ? rule.folder_inheritance : NO_INHERITANCE;
        entries[i].Trustee.TrusteeForm = TRUSTEE_IS_SID;
        entries[i].Trustee.TrusteeType = TRUSTEE_IS_GROUP;
        // The entry stores only the pointer, so the SIDs must stay alive until SetEntriesInAclW
        // has built the list.
        entries[i].Trustee.ptstrName = static_cast<LPWSTR>(sids[i].get());
    }

    PACL dacl = nullptr;
    // With no old list passed in, the result holds these four entries and nothing merged from
    // elsewhere.
    if (SetEntriesInAclW(4, entries, nullptr, &dacl) != ERROR_SUCCESS) return false;
    // Handing the list over before the remaining steps means that it is freed with the descriptor
    // even if one of them fails.
    descriptor.adopt_dacl(dacl);
    if (!InitializeSecurityDescriptor(descriptor.get(), SECURITY_DESCRIPTOR_REVISION)) return false;
    // TRUE marks the list as present and FALSE as set explicitly, not by default.
    return SetSecurityDescriptorDacl(descriptor.get(), TRUE, dacl, FALSE) != FALSE;
}

}  // namespace

bool build_folder_dacl(security_descriptor& descriptor)
{
    return build_dacl(descriptor, true);
}

bool build_file_dacl(security_descriptor& descriptor)
{
    return build_dacl(descriptor, false);
}

bool set_default_dacl(std::wstring_view path)
{
    std::wstring target(path);
    DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;

    security_descriptor descriptor;
    bool built = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? build_folder_dacl(descriptor) : build_file_dacl(descriptor);
    if (!built) return false;
    return SetFileSecurityW(target.c_str(), DACL_SECURITY_INFORMATION, descriptor.get()) != FALSE;
}

}  // namespace Kestro::vq7::win32
