/*
 * Checks who receives a posted notification, how often, and how the parts print. Observers
 * register a method for a name, optionally limited to one sender, and postNotification() calls the
 * matching ones before it returns, so tests read the results straight afterwards. Recorder logs
 * the calls it gets, while Sender serves as the object a notification comes from.
 */
#include "Kestro/Q5Foundation/Q5Notification.h"
#include "Kestro/Q5Foundation/Q5Thread.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kestro;

namespace {

class Recorder : public Q5Object {
public:
    explicit Recorder(std::wstring tag) : m_tag(std::move(tag)) { }
    ~Recorder() override { }
    void heard(const Q5Notification& n) { log.push_back(m_tag + L":" + n.name().str()); }
    // The different prefix lets a test tell from the log which of the two methods was called.
    void other(const Q5Notification& n) { log.push_back(m_tag + L"/other:" + n.name().str()); }
    Q5String toString() const override { return Q5String(m_tag); }
    std::vector<std::wstring> log;

private:
    std::wstring m_tag;
};

class Sender : public Q5Object {
public:
    ~Sender() override { }
    Q5String toString() const override { return Q5String(L"sender"); }
};

}  // namespace

TEST(Q5NotificationCenter, MatchesNameExactlyAndFiltersBySender)
{
    Q5NotificationCenter center;
    Recorder any(L"any");
    Recorder filtered(L"filtered");
    Sender a;
    Sender b;
    center.addObserver(&any, &Recorder::heard, Q5String(L"Changed"));
    center.addObserver(&filtered, &Recorder::heard, Q5String(L"Changed"), &a);
    // Names are compared with case, so "changed" does not reach observers of "Changed".
    center.postNotification(Q5Notification(Q5String(L"changed"), &a));
    EXPECT_TRUE(any.log.empty());
    center.postNotification(Q5Notification(Q5String(L"Changed"), &b));
    center.postNotification(Q5Notification(Q5String(L"Changed"), &a));
    // The observer without a sender filter hears both a and b; the filtered one hears a alone.
    EXPECT_EQ(2u, any.log.size());
    EXPECT_EQ(1u, filtered.log.size());
    // Posting a name that no one observes simply returns.
    center.postNotification(Q5Notification(Q5String(L"Nobody")));
}

TEST(Q5NotificationCenter, SamePairThroughTwoRegistrationsIsCalledOnce)
{
    Q5NotificationCenter center;
    Recorder observer(L"o");
    Sender sender;
    // Both registrations of heard() match this sender, one through the missing filter and one
    // through the exact sender, yet the method runs once per post. other() is a different method
    // of the same observer, so it is called as well.
    center.addObserver(&observer, &Recorder::heard, Q5String(L"N"));
    center.addObserver(&observer, &Recorder::heard, Q5String(L"N"), &sender);
    center.addObserver(&observer, &Recorder::other, Q5String(L"N"), &sender);
    center.postNotification(Q5Notification(Q5String(L"N"), &sender));
    EXPECT_EQ((std::vector<std::wstring> {L"o:N", L"o/other:N"}), observer.log);
    EXPECT_EQ(0, center.deliveryCount(&observer));
    // One call takes out all three registrations, with and without a sender, and the center then
    // prints as an empty text.
    center.removeObserver(&observer);
    center.postNotification(Q5Notification(Q5String(L"N"), &sender));
    EXPECT_EQ(2u, observer.log.size());
    EXPECT_EQ(Q5String(), center.toString());
}

TEST(Q5NotificationCenter, ObserverMayPostAndIsCountedWhileCalled)
{
    Q5NotificationCenter center;
    // Posts again from inside its own handler, so the second delivery starts while the first is
    // still running.
    struct Reposter : public Q5Object {
        Q5NotificationCenter* center = nullptr;
        int calls = 0;
        int countSeen = 0;
        ~Reposter() override { }
        void heard(const Q5Notification&)
        {
            ++calls;
            // The first call stores 1, then the nested call overwrites it with 2 because both
            // deliveries are open. After the outer post returns the count is back to 0.
            countSeen = center->deliveryCount(this);
            // The test on calls stops the recursion; without it each delivery would post another.
            if (calls == 1) center->postNotification(Q5Notification(Q5String(L"N")));
        }
    } reposter;
    reposter.center = &center;
    center.addObserver(&reposter, &decltype(reposter)::heard, Q5String(L"N"));
    center.postNotification(Q5Notification(Q5String(L"N")));
    EXPECT_EQ(2, reposter.calls);
    EXPECT_EQ(2, reposter.countSeen);
    EXPECT_EQ(0, center.deliveryCount(&reposter));
}

TEST(Q5NotificationCenter, TextForms)
{
    Q5NotificationCenter center;
    Recorder observer(L"obs");
    center.addObserver(&observer, &Recorder::heard, Q5String(L"N"));
    // The registration has no sender filter, which prints as (null); the observers follow in
    // braces through their toString().
    EXPECT_EQ(Q5String(L"[\"N\":(null)] = { [obs] }"), center.toString());

    Q5ThreadManager* manager = Q5ThreadManager::defaultManager();
    // The number given last prints in parentheses as lowercase hexadecimal, after the empty
    // braces.
    const Q5Notification registered(q5ThreadRegisteredNotification(), manager, 0xBEEF);
    EXPECT_EQ(Q5String(L"\"Q5ThreadRegisteredNotification\":\"DefaultManager\"={  } (0xbeef)"), registered.toString());
}
