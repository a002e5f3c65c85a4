// The process's hidden, message-only window through which other threads have
// work done on the UI thread. Any thread may post a job (a callable without
// arguments or result) under a handler id its owner registered beforehand;
// the window procedure runs it on the thread that created the window, one at
// a time in queue order, with none of the locks held. An owner that goes away
// unregisters its id, and jobs still queued under it are then dropped unrun.
// The job message carries a pointer, so the window acts only on job records
// that this process queued and has not yet consumed; a message from another
// sender is ignored. A job that throws is stopped at the window procedure.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <unordered_set>

namespace Kestro::vq7::win32 {

class message_window {
public:
    using job = std::function<void()>;
    static constexpr UINT job_message = WM_USER + 1;

    // Creates the window on the calling thread (null instance: the program's
    // own module), replacing a live window this record already has.
    bool create(HINSTANCE instance);
    // Destroys a live window; true when there is none.
    bool destroy();

    // Registers a new id in the slot, unregistering the id it held first.
    bool add_handler(uint64_t& slot);
    // Unregisters the slot's id and clears the slot; true for an empty slot,
    // false when the id was no longer registered.
    bool remove_handler(uint64_t& slot);
    // Queues the job under the slot's id; false (the job dropped) when the
    // id is not registered or there is no live window.
    bool post(const uint64_t& slot, job work);

    HWND window() const { return window_.load(); }

    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    message_window() = default;
    ~message_window();
    message_window(const message_window&) = delete;
    message_window& operator=(const message_window&) = delete;

private:
    struct job_record;

    uint64_t next_handler_id();
    bool is_registered(uint64_t id) const;
    // Takes the record out of the pending set; null when it is not one of ours.
    std::unique_ptr<job_record> claim(LPARAM lparam);
    void drop_pending();

    std::atomic<HWND> window_ {nullptr};
    std::atomic<uint64_t> next_id_ {1};
    std::unordered_set<uint64_t> handler_ids_;
    mutable std::shared_mutex id_lock_;
    std::unordered_set<job_record*> pending_;
    std::mutex pending_lock_;
};

// The one message window of the process and the map the window procedure
// uses to find it. Built on first use, freed at exit (the window must be
// destroyed by then).
class message_window_registry {
public:
    static message_window_registry& get();

    message_window& window() { return *window_; }

    void add(HWND handle, message_window* record);
    void remove(HWND handle);
    message_window* find(HWND handle) const;

private:
    message_window_registry();
    std::unique_ptr<message_window> window_;
    std::unordered_map<HWND, message_window*> map_;
    mutable std::shared_mutex map_lock_;
};

}  // namespace Kestro::vq7::win32
