/*
 * Gives the root class its default behaviour, so a subclass overrides just the operations it
 * supports. Invocations enter through invoke, which passes them to the virtual dispatch and tells
 * the optional reply object how they went. One memory stream serves both the dispatch result and
 * the stream form of a failure.
 */
#include "Kestro/Q5Foundation/Q5Object.h"

#include "Kestro/Q5Foundation/Q5Exception.h"
#include "Kestro/Q5Foundation/Q5Invocation.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace Kestro {

// Pure virtual in the header, yet it needs a body because every subclass destructor calls it.
Q5Object::~Q5Object() { }

Q5Object* Q5Object::clone() const
{
    return nullptr;
}

void Q5Object::writeArchive(Q5Archive&) const { }

void Q5Object::readArchive(Q5Archive&) { }

void Q5Object::writeStream(Q5Stream&) const { }

void Q5Object::readStream(Q5Stream&) { }

// An object that does not say how to recover from a failed step must not go on
// in an unknown state.
void Q5Object::onException(const Q5Exception&)
{
    std::abort();
}

// Reached from invokeSafely for thrown objects other than a Q5Exception, whose catch clause comes
// first.
void Q5Object::onObjectThrown(const Q5Object&)
{
    std::abort();
}

void Q5Object::onStdException(const std::exception&)
{
    std::abort();
}

void Q5Object::onUnknownException()
{
    std::abort();
}

bool Q5Object::dispatch(const Q5Invocation&, Q5MemoryStream*)
{
    return true;
}

void Q5Object::invoke(uint32_t id, const Q5Invocation& invocation, Q5InvocationReply* reply)
{
    Q5MemoryStream result;
    try {
        if (reply) {
            result.setPosition(0);
            reply->invocationStatus(invocation.target(), id, Q5InvocationStarted, &result);
        }
        const bool accepted = dispatch(invocation, &result);
        if (reply) {
            // Rewinds so the reply reads from the first byte, not from where dispatch stopped
            // writing.
            result.setPosition(0);
            reply->invocationStatus(
                invocation.target(), id, accepted ? Q5InvocationDone : Q5InvocationRefused, &result);
        }
    } catch (const Q5Exception& exception) {
        // Just Q5Exception is turned into a status; anything else thrown passes on to the caller
        // of invoke.
        result.init(32, true, 0, false, 0);
        exception.writeStream(result);
        if (reply) {
            result.setPosition(0);
            reply->invocationStatus(invocation.target(), id, Q5InvocationFailed, &result);
        }
    }
}

uint32_t Q5Object::hash() const
{
    return 0;
}

Q5String Q5Object::toString() const
{
    return Q5String();
}

Q5String Q5Object::className() const
{
    // The platform's readable type name is "class " and the qualified name;
    // demangling gives the qualified name.
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free as the deleter. For example,
    // N6Kestro8Q5StringE becomes "class Kestro::Q5String".
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = "class ";
    name += (status == 0 && demangled) ? demangled.get() : mangled;
    return Q5String(name.c_str());
}

}  // namespace Kestro
