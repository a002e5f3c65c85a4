/*
 * Delivers named notifications to observers registered by name and, optionally, by sender. The
 * registry maps each such pair to a shared list that is replaced rather than edited. Posting
 * gathers the matching entries and counts them per observer under the lock, then releases the lock
 * around each handler call and takes it again afterwards. The counts tell how many gathered
 * deliveries an observer still has outstanding, even after it was removed from the registry.
 */
#include "Kestro/Q5Foundation/Q5Notification.h"

#include "Kestro/Q5Foundation/Q5RecursiveMutex.h"

#include <algorithm>

namespace Kestro {

Q5Notification::Q5Notification(const Q5String& name, Q5Object* object, uintptr_t value)
    : m_name(name), m_object(object), m_value(value)
{
}

Q5Notification::~Q5Notification() { }

Q5String Q5Notification::toString() const
{
    Q5String text;
    // The cast supplies the 64-bit argument that "ll" makes the formatter read; a value of 255
    // ends the text with (0xff).
    text.format(L"\"%@\":%@ (0x%llx)", &m_name, m_object, static_cast<unsigned long long>(m_value));
    return text;
}

// Orders by name, then by sender address, and ignores the value, so registrations that differ in
// nothing else share one list. std::less gives a total order even for unrelated pointers, which a
// plain < does not promise.
bool Q5NotificationCenter::KeyLess::operator()(const Q5Notification& left, const Q5Notification& right) const
{
    if (left.name().str() != right.name().str()) return left.name().str() < right.name().str();
    return std::less<Q5Object*>()(left.object(), right.object());
}

Q5NotificationCenter& Q5NotificationCenter::defaultCenter()
{
    // Built on the first call; the language makes that initialisation happen once even when
    // threads race for it.
    static Q5NotificationCenter s_center;
    return s_center;
}

Q5NotificationCenter::Q5NotificationCenter() { }

Q5NotificationCenter::~Q5NotificationCenter() { }

void Q5NotificationCenter::addObserver(Q5Object* observer, Handler handler, const Q5String& name, Q5Object* sender)
{
    Q5AutoLock guard(m_lock);
    // Creates an empty slot for a new pair, which is why the list may be null on the next line. A
    // null sender is a key of its own and matches notifications from any sender.
    auto& list = m_registry[Q5Notification(name, sender, 0)];
    // Lists are shared with deliveries in progress: change a copy.
    auto updated = list ? std::make_shared<std::vector<Entry>>(*list) : std::make_shared<std::vector<Entry>>();
    const Entry entry {observer, handler};
    // Registering the same observer and handler twice for one pair has no further effect, while a
    // second handler of the same observer gets its own entry.
    if (std::find(updated->begin(), updated->end(), entry) == updated->end()) updated->push_back(entry);
    list = updated;
}

// Drops the observer from every list, whatever the handler, name or sender. Deliveries already
// gathered by a running post are not withdrawn; deliveryCount shows whether some remain.
void Q5NotificationCenter::removeObserver(Q5Object* observer)
{
    Q5AutoLock guard(m_lock);
    for (auto it = m_registry.begin(); it != m_registry.end();) {
        auto updated = std::make_shared<std::vector<Entry>>(*it->second);
        updated->erase(std::remove_if(updated->begin(), updated->end(),
                           [observer](const Entry& entry) { return entry.observer == observer; }),
            updated->end());
        // A pair without observers leaves the registry. erase returns the following element, so
        // the iterator advances in just one of the two branches.
        if (updated->empty()) {
            it = m_registry.erase(it);
        } else {
            it->second = updated;
            ++it;
        }
    }
}

void Q5NotificationCenter::postNotification(const Q5Notification& notification)
{
    std::vector<Entry> delivery;
    m_lock.lock();
    try {
        for (const auto& [key, list] : m_registry) {
            if (key.name().str() != notification.name().str()) continue;
            // A key without a sender accepts every sender; otherwise the two pointers must be
            // equal.
            if (key.object() && key.object() != notification.object()) continue;
            for (const Entry& entry : *list) {
                // An observer registered both for this sender and for any sender, with the same
                // handler, is called once.
                if (std::find(delivery.begin(), delivery.end(), entry) == delivery.end()) delivery.push_back(entry);
            }
        }
        // All counts rise before the first handler runs, so an observer waiting its turn is
        // already visible to deliveryCount.
        for (const Entry& entry : delivery) ++m_deliveryCounts[entry.observer];
    } catch (...) {
        m_lock.unlock();
        throw;
    }
    // Index of the first entry not yet started. It moves on before the handler is called, so the
    // cleanup below skips the entry whose count Relock has already taken back.
    size_t next = 0;
    try {
        while (next < delivery.size()) {
            const Entry& entry = delivery[next++];
            // Handlers run without the lock, so they and other threads can register, remove or
            // post meanwhile. The local delivery list is not affected by such changes.
            m_lock.unlock();
            // The count is taken back and the lock retaken however the observer returns.
            struct Relock {
                Q5NotificationCenter& center;
                Q5Object* observer;
                ~Relock()
                {
                    // The lock must be held again before the shared counts are touched, and the
                    // loop and the catch block both rely on holding it.
                    center.m_lock.lock();
                    auto count = center.m_deliveryCounts.find(observer);
                    // The observer's record disappears at zero: two gathered handlers take it from
                    // 2 to 1 and then out of the map.
                    if (count != center.m_deliveryCounts.end() && --count->second <= 0)
                        center.m_deliveryCounts.erase(count);
                }
            } relock {*this, entry.observer};
            (entry.observer->*(entry.handler))(notification);
        }
    } catch (...) {
        // Deliveries that will not happen any more hold no count.
        for (size_t i = next; i < delivery.size(); ++i) {
            auto count = m_deliveryCounts.find(delivery[i].observer);
            if (count != m_deliveryCounts.end() && --count->second <= 0) m_deliveryCounts.erase(count);
        }
        // Relock took the lock again while the handler's exception unwound, so it is held here and
        // must be released before rethrowing.
        m_lock.unlock();
        throw;
    }
    m_lock.unlock();
}

// Counts deliveries waiting and in progress. A nonzero result after removeObserver means that a
// handler of this observer may still be running or about to run.
int32_t Q5NotificationCenter::deliveryCount(Q5Object* observer)
{
    Q5AutoLock guard(m_lock);
    const auto count = m_deliveryCounts.find(observer);
    return count == m_deliveryCounts.end() ? 0 : count->second;
}

Q5String Q5NotificationCenter::toString() const
{
    // The lock stays held while the whole text is built, so the registry cannot change halfway
    // through.
    Q5AutoLock guard(m_lock);
    Q5String text;
    bool firstRegistration = true;
    for (const auto& [key, list] : m_registry) {
        if (!firstRegistration) text.append(L", ", 2);
        firstRegistration = false;
        text.appendFormat(L"[\"%@\":%@] = { ", &key.name(), key.object());
        bool firstObserver = true;
        for (const Entry& entry : *list) {
            if (!firstObserver) text.append(L", ", 2);
            firstObserver = false;
            text.appendFormat(L"[%@]", entry.observer);
        }
        text.append(L" }", 2);
    }
    return text;
}

const Q5String& q5ThreadStartingNotification()
{
    // A local static is built on first use, so the name is available even to initialisers of other
    // globals, and the returned reference stays valid between calls. The accessors below work the
    // same way.
    static const Q5String name(L"Q5ThreadStartingNotification");
    return name;
}

const Q5String& q5ThreadStartedNotification()
{
    static const Q5String name(L"Q5ThreadStartedNotification");
    return name;
}

const Q5String& q5ThreadFinishedNotification()
{
    static const Q5String name(L"Q5ThreadFinishedNotification");
    return name;
}

const Q5String& q5ThreadTerminatedNotification()
{
    static const Q5String name(L"Q5ThreadTerminatedNotification");
    return name;
}

const Q5String& q5ThreadRegisteredNotification()
{
    static const Q5String name(L"Q5ThreadRegisteredNotification");
    return name;
}

const Q5String& q5ThreadUnregisteredNotification()
{
    static const Q5String name(L"Q5ThreadUnregisteredNotification");
    return name;
}

}  // namespace Kestro
