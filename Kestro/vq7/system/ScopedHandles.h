// Scoped owners for the Win32 handles this library opens. Each closes its
// handle exactly once, on destruction or reset; none is copyable.
#pragma once

#include <windows.h>

#include <utility>

namespace Kestro::vq7::win32 {

// Owner of a kernel handle that is invalid when null or INVALID_HANDLE_VALUE.
class scoped_handle {
public:
    scoped_handle() = default;
    explicit scoped_handle(HANDLE handle) : handle_(handle) { }
    ~scoped_handle() { reset(); }
    scoped_handle(const scoped_handle&) = delete;
    scoped_handle& operator=(const scoped_handle&) = delete;
    scoped_handle(scoped_handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) { }
    scoped_handle& operator=(scoped_handle&& other) noexcept
    {
        if (this != &other) reset(std::exchange(other.handle_, nullptr));
        return *this;
    }

    HANDLE get() const { return handle_; }
    HANDLE* receive()
    {
        reset();
        return &handle_;
    }
    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    explicit operator bool() const { return valid(); }
    HANDLE release() { return std::exchange(handle_, nullptr); }
    void reset(HANDLE handle = nullptr)
    {
        if (valid()) CloseHandle(handle_);
        handle_ = handle;
    }

private:
    HANDLE handle_ = nullptr;
};

// Owner of a service-control-manager or service handle.
class scoped_service_handle {
public:
    explicit scoped_service_handle(SC_HANDLE handle = nullptr) : handle_(handle) { }
    ~scoped_service_handle() { reset(); }
    scoped_service_handle(const scoped_service_handle&) = delete;
    scoped_service_handle& operator=(const scoped_service_handle&) = delete;

    SC_HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void reset(SC_HANDLE handle = nullptr)
    {
        if (handle_) CloseServiceHandle(handle_);
        handle_ = handle;
    }

private:
    SC_HANDLE handle_;
};

// Owner of an open registry key (predefined roots are never closed).
class scoped_reg_key {
public:
    scoped_reg_key() = default;
    ~scoped_reg_key() { reset(); }
    scoped_reg_key(const scoped_reg_key&) = delete;
    scoped_reg_key& operator=(const scoped_reg_key&) = delete;

    HKEY get() const { return key_; }
    HKEY* receive()
    {
        reset();
        return &key_;
    }
    explicit operator bool() const { return key_ != nullptr; }
    void reset()
    {
        if (key_) RegCloseKey(key_);
        key_ = nullptr;
    }

private:
    HKEY key_ = nullptr;
};

// Frees a SID made by AllocateAndInitializeSid.
class scoped_sid {
public:
    scoped_sid() = default;
    ~scoped_sid()
    {
        if (sid_) FreeSid(sid_);
    }
    scoped_sid(const scoped_sid&) = delete;
    scoped_sid& operator=(const scoped_sid&) = delete;

    PSID get() const { return sid_; }
    PSID* receive() { return &sid_; }

private:
    PSID sid_ = nullptr;
};

// Frees memory returned by LocalAlloc-based system calls (SetEntriesInAcl, ...).
template <typename T> class scoped_local {
public:
    scoped_local() = default;
    ~scoped_local()
    {
        if (ptr_) LocalFree(ptr_);
    }
    scoped_local(const scoped_local&) = delete;
    scoped_local& operator=(const scoped_local&) = delete;

    T get() const { return ptr_; }
    T* receive() { return &ptr_; }

private:
    T ptr_ = nullptr;
};

}  // namespace Kestro::vq7::win32
