// Q5Invocation: a method call packaged as data: target and method names and
// the arguments as items 1, 2, 3, ... of a Q5Archive in the invocation's own
// Q5MemoryStream. Any Q5Object performs one synchronously through invoke(),
// which reports to an optional Q5InvocationReply; a Q5Thread queues it instead.
//
// Contract: the invocation owns its archive and stream. A new invocation's
// archive is in write mode; after a copy or a read it is attached in read mode
// at the start of the stream. Not synchronised.
#pragma once

#include "Kestro/Q5Foundation/Q5Archive.h"
#include "Kestro/Q5Foundation/Q5MemoryStream.h"
#include "Kestro/Q5Foundation/Q5String.h"

#include <cstdint>

namespace Kestro {

// Statuses reported to a reply object; stored values, never renumbered.
enum Q5InvocationStatus : uint8_t {
    Q5InvocationStarted = 1,
    Q5InvocationDone = 2,
    Q5InvocationRefused = 4,
    Q5InvocationFailed = 5,
};

class Q5InvocationReply : public Q5Object {
public:
    ~Q5InvocationReply() override;
    // result is positioned at 0; for status 5 it holds the exception's stream form.
    virtual void invocationStatus(const Q5String& target, uint32_t id, uint8_t status, Q5MemoryStream* result) = 0;
};

class Q5Invocation : public Q5Object {
public:
    Q5Invocation();
    Q5Invocation(const Q5String& target, const Q5String& method);
    Q5Invocation(const Q5Invocation& other);
    Q5Invocation& operator=(const Q5Invocation& other);
    ~Q5Invocation() override;

    const Q5String& target() const { return m_target; }
    const Q5String& method() const { return m_method; }
    void setTarget(const Q5String& target) { m_target = target; }
    void setMethod(const Q5String& method) { m_method = method; }
    // Arguments are written and read as items of the root path of this archive.
    Q5Archive& arguments() { return m_arguments; }
    const Q5MemoryStream& argumentStream() const { return m_argumentStream; }

    void writeArchive(Q5Archive& archive) const override;
    void readArchive(Q5Archive& archive) override;
    void writeStream(Q5Stream& stream) const override;
    void readStream(Q5Stream& stream) override;
    // "target.method(arg, arg, ...)"
    Q5String toString() const override;

private:
    void resetArguments();
    void attachForReading();

    Q5String m_target;
    Q5String m_method;
    Q5Archive m_arguments;
    Q5MemoryStream m_argumentStream;
};

}  // namespace Kestro
