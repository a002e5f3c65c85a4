/*
 * Runs callables on the thread that owns a hidden window. post wraps a job and its handler id in a
 * heap record, notes the pointer in pending_ and sends it through the message queue; window_proc
 * finds the object through the registry, claims the record and runs the job if its id is still
 * registered. Taking a record out of pending_ also takes over the duty to free it.
 */
#include "Kestro/vq7/window/MessageWindow.h"

#include "Kestro/vq7/window/Window.h"

#include <mutex>

namespace Kestro::vq7::win32 {

struct message_window::job_record {
    job work;
    uint64_t handler_id;
};

message_window::~message_window()
{
    drop_pending();
}

bool message_window::create(HINSTANCE instance)
{
    if (!instance) instance = GetModuleHandleW(nullptr);
    window_class description(L"", 0, nullptr, nullptr, nullptr, instance, &message_window::window_proc);
    register_window_class(description);

    HWND previous = window_.load();
    if (previous && IsWindow(previous)) DestroyWindow(previous);

    HWND created
        = CreateWindowExW(0, description.name().c_str(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    if (!created) return false;
    window_ = created;
    // A job posted just before this line is not lost: its message waits until this thread
    // dispatches messages again, and by then the window can be found.
    message_window_registry::get().add(created, this);
    return true;
}

bool message_window::destroy()
{
    // window_ is not cleared here; the WM_NCDESTROY branch of window_proc does that while
    // DestroyWindow runs. DestroyWindow fails on any thread but the window's own.
    HWND current = window_.load();
    if (current && IsWindow(current)) return DestroyWindow(current) != FALSE;
    return true;
}

uint64_t message_window::next_handler_id()
{
    uint64_t id = next_id_.fetch_add(1);
    // Zero marks an empty slot, so when the counter wraps past 2^64 - 1 and yields 0, another
    // value is taken.
    if (id == 0) id = next_id_.fetch_add(1);
    return id;
}

bool message_window::add_handler(uint64_t& slot)
{
    if (slot != 0) {
        std::unique_lock<std::shared_mutex> guard(id_lock_);
        handler_ids_.erase(slot);
    }
    slot = next_handler_id();
    std::unique_lock<std::shared_mutex> guard(id_lock_);
    return handler_ids_.insert(slot).second;
}

bool message_window::remove_handler(uint64_t& slot)
{
    if (slot == 0) return true;
    bool removed = false;
    {
        std::unique_lock<std::shared_mutex> guard(id_lock_);
        removed = handler_ids_.erase(slot) != 0;
    }
    slot = 0;
    return removed;
}

bool message_window::is_registered(uint64_t id) const
{
    std::shared_lock<std::shared_mutex> guard(id_lock_);
    return handler_ids_.count(id) != 0;
}

bool message_window::post(const uint64_t& slot, job work)
{
    const uint64_t id = slot;
    if (id == 0 || !is_registered(id)) return false;

    auto record = std::make_unique<job_record>(job_record {std::move(work), id});
    job_record* raw = record.get();
    {
        std::lock_guard<std::mutex> guard(pending_lock_);
        // The record must be in the set before the message is posted, since the window's thread
        // may handle the message before post_message returns, and claim would then refuse it.
        pending_.insert(raw);
    }
    if (post_message(window_, job_message, 0, reinterpret_cast<LPARAM>(raw))) {
        record.release();
        return true;
    }
    // The window may have been destroyed meanwhile, freeing every pending
    // record: free this one only when it is still ours.
    std::lock_guard<std::mutex> guard(pending_lock_);
    if (pending_.erase(raw) == 0) record.release();
    return false;
}

std::unique_ptr<message_window::job_record> message_window::claim(LPARAM lparam)
{
    auto* raw = reinterpret_cast<job_record*>(lparam);
    std::lock_guard<std::mutex> guard(pending_lock_);
    // The pointer is only compared with the set's members, not dereferenced; a second message with
    // the same value finds nothing once the record is taken.
    if (pending_.erase(raw) == 0) return nullptr;
    return std::unique_ptr<job_record>(raw);
}

void message_window::drop_pending()
{
    std::unordered_set<job_record*> dropped;
    {
        std::lock_guard<std::mutex> guard(pending_lock_);
        // Swapping keeps the lock short and lets the jobs' destructors run without it, so one that
        // calls post does not deadlock.
        dropped.swap(pending_);
    }
    for (job_record* record : dropped) delete record;
}

LRESULT CALLBACK message_window::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == job_message) {
        message_window* record = message_window_registry::get().find(window);
        if (!record) return 0;
        std::unique_ptr<job_record> work = record->claim(lparam);
        // The id is checked again here because its owner may have called remove_handler after the
        // job was queued.
        if (work && work->work && record->is_registered(work->handler_id)) {
            try {
                work->work();
            } catch (...) {
                // A job's failure is its owner's business; it must not unwind
                // through the system's dispatch frames.
            }
        }
        return 0;
    }
    if (message == WM_NCDESTROY) {
        message_window_registry& registry = message_window_registry::get();
        if (message_window* record = registry.find(window)) {
            HWND expected = window;
            // Clears window_ only if it still holds this handle, so a newer window's handle stays.
            record->window_.compare_exchange_strong(expected, nullptr);
            // Messages still queued for this window are discarded with it.
            record->drop_pending();
        }
        registry.remove(window);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

message_window_registry::message_window_registry() : window_(std::make_unique<message_window>()) { }

message_window_registry& message_window_registry::get()
{
    static message_window_registry registry;
    return registry;
}

void message_window_registry::add(HWND handle, message_window* record)
{
    std::unique_lock<std::shared_mutex> guard(map_lock_);
    map_[handle] = record;
}

void message_window_registry::remove(HWND handle)
{
    std::unique_lock<std::shared_mutex> guard(map_lock_);
    map_.erase(handle);
}

message_window* message_window_registry::find(HWND handle) const
{
    std::shared_lock<std::shared_mutex> guard(map_lock_);
    auto it = map_.find(handle);
    return it == map_.end() ? nullptr : it->second;
}

}  // namespace Kestro::vq7::win32
