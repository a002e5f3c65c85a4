// The message-box icons the alert box draws. The program's own icon
// resources 0x8000 to 0x8007 stand in for the system's icons (application,
// error, information, question, shield, "none" = key 1, warning, Windows
// logo), each loaded at 16, 32 and 48 pixels into a process-wide cache
// built on first use and destroyed at exit (its icons with it).
//
// Threads: built once (thread-safe); lookups take a shared lock, changes the
// exclusive one. Returned icons belong to the cache (cached) or are the
// system's shared icons: never destroy them.
#pragma once

#include <windows.h>

#include <map>
#include <utility>

namespace Kestro::vq7::win32 {

class icon_cache {
public:
    // Makes sure the cache exists and returns it.
    static icon_cache& attach();

    // The cached icon for exactly (id, size), or null.
    HICON find(int id, int size) const;
    // Loads the module's icon resource at size x size and stores it under
    // (id, size), replacing an existing entry; false when it does not load.
    bool load(HMODULE module, int id, int resource_id, int size);

    // The (system icon id, program resource id) pairs the cache is filled
    // with, and the sizes, in fill order.
    static constexpr std::pair<int, int> resource_map[8] = {{32512, 0x8000}, {32513, 0x8001}, {32516, 0x8002},
        {32514, 0x8003}, {32518, 0x8004}, {1, 0x8005}, {32515, 0x8006}, {32517, 0x8007}};
    static constexpr int sizes[3] = {16, 32, 48};

    ~icon_cache();
    icon_cache(const icon_cache&) = delete;
    icon_cache& operator=(const icon_cache&) = delete;

private:
    icon_cache();
    friend struct icon_cache_holder;

    std::map<std::pair<int, int>, HICON> icons_;
    mutable SRWLOCK lock_ = SRWLOCK_INIT;
};

// The cached icon for (id, size); otherwise null for an id below 3, else the
// system's shared icon of that id at that size (not cached).
HICON system_icon(int id, int size);

}  // namespace Kestro::vq7::win32
