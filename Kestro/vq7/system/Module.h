// Library loading with functions bound by name (optionally only from a
// minimum library version), the program's file name and folder, and the text
// of a Windows or NT status code. A module_loader belongs to one thread at a
// time; ModuleInfo is built once, thread-safely, on first use.
#pragma once

#include "Kestro/Q5Foundation/Q5String.h"
#include "Kestro/Q5Foundation/vq7_tstring.h"

#include <windows.h>
#include <shlwapi.h>

#include <atomic>

namespace Kestro::vq7 {

// Empty base that forbids copying.
class noncopyable {
protected:
    noncopyable() = default;
    ~noncopyable() = default;

public:
    noncopyable(const noncopyable&) = delete;
    noncopyable& operator=(const noncopyable&) = delete;
};

namespace win32 {

class module_loader : private noncopyable {
public:
    enum state_kind : unsigned { state_none = 0, state_borrowed = 1, state_loaded = 2 };

    // always_load false takes a module that is already in the process without
    // touching its reference count; otherwise (or when it is not loaded yet)
    // the system folder's copy is loaded (never one beside the program) and
    // this object frees it.
    module_loader(const wchar_t* name, bool always_load);
    virtual ~module_loader();

    // Frees a library this object loaded; true when nothing was bound.
    bool unload();
    // The function, or null; a non-zero minimum version (major << 16 | minor)
    // is checked against the library's own DllGetVersion.
    FARPROC get_proc(const char* function_name, DWORD minimum_version = 0);

    HMODULE module() const { return module_; }
    unsigned state() const { return state_; }
    const tstring& name() const { return name_; }

private:
    HMODULE module_ = nullptr;
    unsigned state_ = state_none;
    tstring name_;
    DLLVERSIONINFO version_ = {};
};

// A module's full file name (null: the program), grown past 1024 units as
// needed up to 32768; empty when it cannot be read whole.
tstring get_module_file_name(HMODULE module);
// The file name up to and including its last backslash; empty without one.
tstring get_module_directory(HMODULE module);

// The text the system has for a Windows error or NT status code, including
// its final line break; empty when there is none.
Q5String system_error_text(DWORD code);

}  // namespace win32

// The program's file name and folder, and whether the host dialog has loaded
// its skin.
class ModuleInfo {
public:
    static ModuleInfo& get();

    const tstring& fileName() const { return file_name_; }
    const tstring& directory() const { return directory_; }
    bool skinLoaded() const { return skin_loaded_.load(); }
    void setSkinLoaded(bool loaded) { skin_loaded_.store(loaded); }

private:
    ModuleInfo();
    tstring file_name_;
    tstring directory_;
    std::atomic<bool> skin_loaded_ {false};
};

}  // namespace Kestro::vq7
