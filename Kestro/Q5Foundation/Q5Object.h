// Q5Object: the root of every framework class.
//
// Contract: no data besides the virtual table. The fifteen virtual operations
// below give every object a copy, archive and stream forms, exception hooks, a
// guarded way to run its own steps, a synchronous invocation entry, a hash and
// a text form. Defaults: clone returns null, the four forms do nothing, the
// exception hooks end the process, dispatch accepts everything, hash is 0 and
// toString is empty. Subclasses append their own virtual operations after these.
// Objects are not synchronised; invokeSafely and invoke run on the calling thread.
#pragma once

#include <cstdint>
#include <exception>

namespace Kestro {

class Q5String;
class Q5Archive;
class Q5Stream;
class Q5MemoryStream;
class Q5Invocation;
class Q5InvocationReply;
class Q5Exception;

class Q5Object {
public:
    // A step run by invokeSafely: a member function without arguments or result.
    using Step = void (Q5Object::*)();

    constexpr Q5Object() noexcept = default;
    constexpr Q5Object(const Q5Object&) noexcept = default;
    Q5Object& operator=(const Q5Object&) noexcept = default;

    virtual ~Q5Object() = 0;
    virtual Q5Object* clone() const;
    virtual void writeArchive(Q5Archive& archive) const;
    virtual void readArchive(Q5Archive& archive);
    virtual void writeStream(Q5Stream& stream) const;
    virtual void readStream(Q5Stream& stream);
    virtual void onException(const Q5Exception& exception);
    virtual void onObjectThrown(const Q5Object& thrown);
    virtual void onStdException(const std::exception& exception);
    virtual void onUnknownException();
    // Runs the step; true when it returned. Every exception leaving the step
    // first leaves a diagnostic dump tagged with the class name; thrown
    // exceptions then go to the hooks above (result false), processor faults
    // go on to the caller's handlers.
    virtual bool invokeSafely(Step step);
    virtual bool dispatch(const Q5Invocation& invocation, Q5MemoryStream* result);
    // Performs the invocation through dispatch and reports statuses 1, 2, 4 or
    // 5 (a Q5Exception, with its stream form) to the optional reply object.
    virtual void invoke(uint32_t id, const Q5Invocation& invocation, Q5InvocationReply* reply = nullptr);
    virtual uint32_t hash() const;
    virtual Q5String toString() const;

    // The readable run-time class name: "class " and the qualified name.
    Q5String className() const;
};

// Turns a member function of a subclass into a step for invokeSafely.
template <class T> inline Q5Object::Step q5Step(void (T::*member)())
{
    return static_cast<Q5Object::Step>(member);
}

}  // namespace Kestro
