/*
 * Checks how a call described by target, method and numbered arguments is printed, carried out,
 * copied and stored. invoke() hands the call to the object's dispatch() and reports progress to an
 * optional reply as a series of status codes. Performer scripts the outcome of the dispatch, and
 * Reply records what comes back. The last test sends a call through a stream and an archive and
 * compares its printed form.
 */
#include "Kestro/Q5Foundation/Q5Exception.h"
#include "Kestro/Q5Foundation/Q5Invocation.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Kestro;

namespace {

class Reply : public Q5InvocationReply {
public:
    ~Reply() override { }
    void invocationStatus(const Q5String& target, uint32_t id, uint8_t status, Q5MemoryStream* result) override
    {
        statuses.push_back(status);
        lastTarget = target;
        lastId = id;
        // With this status the result stream holds the exception in its stream form, ready to be
        // read from its current position. The placeholder is built empty and then filled from it.
        if (status == Q5InvocationFailed) {
            Q5Exception exception(Q5String(), 0);
            exception.readStream(*result);
            failure = exception.message();
            failureCode = exception.code();
        }
    }
    std::vector<uint8_t> statuses;
    Q5String lastTarget;
    uint32_t lastId = 0;
    Q5String failure;
    int32_t failureCode = 0;
};

class Performer : public Q5Object {
public:
    enum Mode { Accept, Refuse, Throw };
    explicit Performer(Mode mode) : m_mode(mode) { }
    ~Performer() override { }
    bool dispatch(const Q5Invocation&, Q5MemoryStream*) override
    {
        ++calls;
        // The call is counted before the throw, so calls includes failed attempts.
        if (m_mode == Throw) throw Q5Exception(Q5String(L"dispatch failed"), 12);
        return m_mode == Accept;
    }
    int calls = 0;

private:
    Mode m_mode;
};

}  // namespace

TEST(Q5Invocation, PrintsAsACallExpression)
{
    Q5Invocation none(Q5String(L"client"), Q5String(L"stop"));
    EXPECT_EQ(Q5String(L"client.stop()"), none.toString());
    Q5Invocation call(Q5String(L"client"), Q5String(L"start"));
    call.arguments().setBool(1, true);
    call.arguments().setInt32(2, -5);
    // Binary data and nested paths print as the placeholders [binary] and [object]; the other
    // arguments print as values, in the order of their numbers.
    const uint8_t blob[2] = {1, 2};
    call.arguments().setBinary(3, blob, 2);
    call.arguments().setInt64(4, -9000000000ll);
    call.arguments().setFloat32(5, 0.25f);
    call.arguments().createPath(6);
    EXPECT_EQ(Q5String(L"client.start(true, -5, [binary], -9000000000, 0.25, [object])"), call.toString());
}

TEST(Q5Invocation, InvokeReportsStatuses)
{
    const Q5Invocation call(Q5String(L"target"), Q5String(L"method"));
    // Without a reply object the call is still dispatched once and no status is reported.
    Performer silent(Performer::Accept);
    silent.invoke(1, call);
    EXPECT_EQ(1, silent.calls);

    Reply accepted;
    silent.invoke(2, call, &accepted);
    // Status 1 comes first in all three outcomes, and the second one tells the result: 2 when
    // dispatch() returns true, 4 when it returns false, 5 when it throws.
    EXPECT_EQ((std::vector<uint8_t> {1, 2}), accepted.statuses);
    EXPECT_EQ(Q5String(L"target"), accepted.lastTarget);
    EXPECT_EQ(2u, accepted.lastId);

    Performer refusing(Performer::Refuse);
    Reply refused;
    refusing.invoke(3, call, &refused);
    EXPECT_EQ((std::vector<uint8_t> {1, 4}), refused.statuses);

    Performer throwing(Performer::Throw);
    Reply failed;
    throwing.invoke(4, call, &failed);
    EXPECT_EQ((std::vector<uint8_t> {1, 5}), failed.statuses);
    // The exception does not leave invoke(); its message and code reach the reply through the
    // result stream.
    EXPECT_EQ(Q5String(L"dispatch failed"), failed.failure);
    EXPECT_EQ(12, failed.failureCode);
}

TEST(Q5Invocation, CopiesAndFormsKeepTheArguments)
{
    Q5Invocation call(Q5String(L"t"), Q5String(L"m"));
    call.arguments().setUInt32(1, 77);
    Q5Invocation copy(call);
    uint32_t value = 0;
    ASSERT_TRUE(copy.arguments().getUInt32(1, value));
    EXPECT_EQ(77u, value);

    Q5MemoryStream stream;
    stream.init(32, true, 0, false, 0);
    call.writeStream(stream);
    // The stream must be rewound because reading starts at the current position, which writing
    // left at the end. The archive below finds its object by number and needs no rewind here.
    stream.setPosition(0);
    Q5Invocation fromStream;
    fromStream.readStream(stream);
    EXPECT_EQ(Q5String(L"t.m(77)"), fromStream.toString());

    Q5MemoryStream archiveStream;
    archiveStream.init(32, true, 0, false, 0);
    Q5Archive archive;
    archive.attach(&archiveStream, true);
    archive.writeObject(1, call);
    Q5Invocation fromArchive;
    ASSERT_TRUE(archive.readObject(1, fromArchive));
    EXPECT_EQ(Q5String(L"t.m(77)"), fromArchive.toString());
}
