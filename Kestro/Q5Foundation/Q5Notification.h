// Named notifications delivered synchronously, on the posting thread, to every
// matching observer registration of a Q5NotificationCenter.
//
// Contract: a registration matches when its name equals the notification's
// name exactly (UTF-16 units) and its sender filter is null or the
// notification's object. Each (observer, handler) pair is called at most once
// per post, in registry order. The centre's lock is never held while an
// observer runs, so an observer may post or change registrations; a removed
// registration still receives a delivery already collected. Observers and
// senders are not owned. Any thread may post.
#pragma once

#include "Kestro/Q5Foundation/Q5Lock.h"
#include "Kestro/Q5Foundation/Q5String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Kestro {

class Q5Notification : public Q5Object {
public:
    explicit Q5Notification(const Q5String& name, Q5Object* object = nullptr, uintptr_t value = 0);
    Q5Notification(const Q5Notification& other) = default;
    Q5Notification& operator=(const Q5Notification& other) = default;
    ~Q5Notification() override;

    const Q5String& name() const { return m_name; }
    Q5Object* object() const { return m_object; }
    // One extra word; a pointer where the poster passes one.
    uintptr_t value() const { return m_value; }

    // "\"name\":object-text (0xvalue)"
    Q5String toString() const override;

private:
    Q5String m_name;
    Q5Object* m_object;
    uintptr_t m_value;
};

class Q5NotificationCenter : public Q5Object {
public:
    using Handler = void (Q5Object::*)(const Q5Notification&);

    // The process-wide centre, created on first use.
    static Q5NotificationCenter& defaultCenter();

    Q5NotificationCenter();
    Q5NotificationCenter(const Q5NotificationCenter&) = delete;
    Q5NotificationCenter& operator=(const Q5NotificationCenter&) = delete;
    ~Q5NotificationCenter() override;

    // Registers handler of observer for notifications named name; a non-null
    // sender receives only that sender's notifications.
    void addObserver(Q5Object* observer, Handler handler, const Q5String& name, Q5Object* sender = nullptr);
    template <class T>
    void addObserver(
        T* observer, void (T::*handler)(const Q5Notification&), const Q5String& name, Q5Object* sender = nullptr)
    {
        addObserver(static_cast<Q5Object*>(observer), static_cast<Handler>(handler), name, sender);
    }
    // Removes every registration entry of the observer. Does not wait for a
    // delivery in progress (the observer may be removing itself from one).
    void removeObserver(Q5Object* observer);

    // Returns when every matching observer has returned.
    void postNotification(const Q5Notification& notification);
    // Deliveries to the observer in progress right now.
    int32_t deliveryCount(Q5Object* observer);

    Q5String toString() const override;

private:
    struct Entry {
        Q5Object* observer;
        Handler handler;
        bool operator==(const Entry& other) const { return observer == other.observer && handler == other.handler; }
    };
    struct KeyLess {
        bool operator()(const Q5Notification& left, const Q5Notification& right) const;
    };

    std::map<Q5Notification, std::shared_ptr<std::vector<Entry>>, KeyLess> m_registry;
    mutable Q5Lock m_lock;
    std::map<Q5Object*, int32_t> m_deliveryCounts;
};

// The names of the six thread lifecycle notifications.
const Q5String& q5ThreadStartingNotification();
const Q5String& q5ThreadStartedNotification();
const Q5String& q5ThreadFinishedNotification();
const Q5String& q5ThreadTerminatedNotification();
const Q5String& q5ThreadRegisteredNotification();
const Q5String& q5ThreadUnregisteredNotification();

}  // namespace Kestro
