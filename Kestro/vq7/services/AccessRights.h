// The default access-control list that the installer gives the installed tree:
// Local System and Administrators full control, Authenticated Users and Users
// read (and execute on folders). The list replaces the object's whole DACL;
// owner, group and audit information stay.
#pragma once

#include <windows.h>

#include <string_view>

namespace Kestro::vq7::win32 {

// An absolute security descriptor together with the list it points at; the
// list lives as long as this object.
class security_descriptor {
public:
    security_descriptor() = default;
    ~security_descriptor();
    security_descriptor(const security_descriptor&) = delete;
    security_descriptor& operator=(const security_descriptor&) = delete;

    SECURITY_DESCRIPTOR* get() { return &descriptor_; }
    PACL dacl() const { return dacl_; }
    void adopt_dacl(PACL dacl);

private:
    SECURITY_DESCRIPTOR descriptor_ = {};
    PACL dacl_ = nullptr;
};

// Folder variant: full control inherited by objects and containers for the
// two system trustees, read and execute inherited by containers for the two
// user groups.
bool build_folder_dacl(security_descriptor& descriptor);

// File variant: the same trustees, no inheritance, read for the user groups.
bool build_file_dacl(security_descriptor& descriptor);

// Applies the folder or file variant to an existing path; false when the
// path is missing or a step fails.
bool set_default_dacl(std::wstring_view path);

}  // namespace Kestro::vq7::win32
