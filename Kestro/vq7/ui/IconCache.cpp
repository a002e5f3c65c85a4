/*
 * Fills a process-wide map from (id, size) to icon handle when first asked for, and answers
 * lookups from it. system_icon tries that map first and goes to the system's own icons on a miss.
 * A slim reader/writer lock guards the map.
 */
#include "Kestro/vq7/ui/IconCache.h"

namespace Kestro::vq7::win32 {

namespace {

// Holds the lock in shared mode for its scope, so lookups can run side by side.
class shared_lock_guard {
public:
    explicit shared_lock_guard(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockShared(&lock_); }
    ~shared_lock_guard() { ReleaseSRWLockShared(&lock_); }
    shared_lock_guard(const shared_lock_guard&) = delete;
    shared_lock_guard& operator=(const shared_lock_guard&) = delete;

private:
    SRWLOCK& lock_;
};

class exclusive_lock_guard {
public:
    explicit exclusive_lock_guard(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    ~exclusive_lock_guard() { ReleaseSRWLockExclusive(&lock_); }
    exclusive_lock_guard(const exclusive_lock_guard&) = delete;
    exclusive_lock_guard& operator=(const exclusive_lock_guard&) = delete;

private:
    SRWLOCK& lock_;
};

}  // namespace

// Gives the function-local static access to the private constructor.
struct icon_cache_holder {
    static icon_cache& instance()
    {
        static icon_cache cache;
        return cache;
    }
};

icon_cache::icon_cache()
{
    HMODULE module = GetModuleHandleW(nullptr);
    // Makes 24 loads, eight icons at three sizes. A failed load is ignored and just leaves that
    // pair out of the map.
    for (int size : sizes)
        for (const auto& [id, resource_id] : resource_map) load(module, id, resource_id, size);
}

icon_cache::~icon_cache()
{
    exclusive_lock_guard guard(lock_);
    for (auto& [key, icon] : icons_) DestroyIcon(icon);
    icons_.clear();
}

icon_cache& icon_cache::attach()
{
    return icon_cache_holder::instance();
}

HICON icon_cache::find(int id, int size) const
{
    shared_lock_guard guard(lock_);
    auto entry = icons_.find({id, size});
    // The handle is used after the lock is released, and a later load() for the same pair destroys
    // it.
    return entry != icons_.end() ? entry->second : nullptr;
}

bool icon_cache::load(HMODULE module, int id, int resource_id, int size)
{
    HICON icon
        = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(resource_id), IMAGE_ICON, size, size, LR_VGACOLOR));
    if (icon == nullptr) return false;
    // Taken only after the image is loaded, so readers are not held up by resource loading.
    exclusive_lock_guard guard(lock_);
    HICON& slot = icons_[{id, size}];
    // The replaced icon was loaded unshared by this cache, so it is ours to destroy.
    if (slot != nullptr && slot != icon) DestroyIcon(slot);
    slot = icon;
    return true;
}

HICON system_icon(int id, int size)
{
    if (HICON cached = icon_cache::attach().find(id, size)) return cached;
    // Id 1 has no system counterpart, so a miss on it gives null. Id 32513 at size 24 is not
    // cached either, but is loaded from the system.
    if (id < 3) return nullptr;
    return static_cast<HICON>(
        LoadImageW(nullptr, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_SHARED | LR_VGACOLOR));
}

}  // namespace Kestro::vq7::win32
