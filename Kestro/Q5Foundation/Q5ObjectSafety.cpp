// Q5Object::invokeSafely: the step runs inside the structured-exception guard
// of Q5SafeCall.c; its filter, below, leaves a dump tagged with the class name
// of the object whose step is failing, then lets the search go on.
#include "Kestro/Q5Foundation/Q5Object.h"

#include "Kestro/Q5Foundation/Q5Dump.h"
#include "Kestro/Q5Foundation/Q5Exception.h"

#include <windows.h>

extern "C" {
typedef void (*q5_safe_call_step)(void* context);
void q5_safe_call(q5_safe_call_step step, void* context);
LONG q5_safe_call_filter(EXCEPTION_POINTERS* pointers, void* establisherFrame);
}

namespace Kestro {
namespace {

// Guards active on this thread, innermost last. An entry is matched to the
// guard frame whose filter runs by address: the entry's marker lives in the
// invokeSafely frame just above that guard's frame. Entries left behind when
// a fault was resumed far outside (their frames are gone) lie below any newer
// guard and are dropped when one is pushed.
struct GuardEntry {
    const void* marker;
    const Q5String* name;
};

constexpr int kMaxGuards = 128;

struct GuardStack {
    GuardEntry entries[kMaxGuards];
    int count;
};

thread_local GuardStack t_guards;

class GuardScope {
public:
    GuardScope(const void* marker, const Q5String* name) : m_marker(marker)
    {
        GuardStack& guards = t_guards;
        while (guards.count > 0 && guards.entries[guards.count - 1].marker < marker) --guards.count;
        if (guards.count < kMaxGuards) guards.entries[guards.count++] = GuardEntry {marker, name};
    }
    ~GuardScope()
    {
        GuardStack& guards = t_guards;
        while (guards.count > 0 && guards.entries[guards.count - 1].marker <= m_marker) --guards.count;
    }

private:
    const void* m_marker;
};

struct StepCall {
    Q5Object* object;
    Q5Object::Step step;
};

void runStep(void* context)
{
    StepCall* call = static_cast<StepCall*>(context);
    (call->object->*(call->step))();
}

}  // namespace

bool Q5Object::invokeSafely(Step step)
{
    const Q5String name = className();
    GuardScope scope(&name, &name);
    StepCall call {this, step};
    try {
        q5_safe_call(&runStep, &call);
        return true;
    } catch (const Q5Exception& exception) {
        onException(exception);
    } catch (const Q5Object& thrown) {
        onObjectThrown(thrown);
    } catch (const std::exception& exception) {
        onStdException(exception);
    } catch (...) {
        onUnknownException();
    }
    return false;
}

}  // namespace Kestro

extern "C" LONG q5_safe_call_filter(EXCEPTION_POINTERS* pointers, void* establisherFrame)
{
    using namespace Kestro;
    const wchar_t* reason = L"class ?";
    GuardStack& guards = t_guards;
    for (int i = guards.count - 1; i >= 0; --i) {
        if (guards.entries[i].marker >= establisherFrame) {
            reason = guards.entries[i].name->data();
            break;
        }
    }
    try {
        _q5_write_dump(pointers, reason);
    } catch (...) {
        // The dump is evidence only; the exception's own course matters more.
    }
    return EXCEPTION_CONTINUE_SEARCH;
}
