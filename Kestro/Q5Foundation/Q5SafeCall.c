/* The structured-exception guard around a step run by Q5Object::invokeSafely.
 *
 * g++ has no __try/__except, so the guard is one C function whose unwind data
 * names the system's C-language handler with a single scope entry: while the
 * step runs, every exception that leaves it (thrown or a processor fault)
 * passes q5_safe_call_filter, which writes the dump and declines to handle it.
 * Kept in C so that no C++ personality competes for the frame's handler; the
 * scope labels are fixed names, so this file holds exactly one such guard. */
#include <windows.h>

typedef void (*q5_safe_call_step)(void* context);

LONG q5_safe_call_filter(EXCEPTION_POINTERS* pointers, void* establisherFrame);

__attribute__((noinline, optimize("no-optimize-sibling-calls"))) void q5_safe_call(q5_safe_call_step step,
    void* context)
{
    __asm__ __volatile__(".l_q5_guard_start:\n"
                         "\t.seh_handler __C_specific_handler, @except\n"
                         "\t.seh_handlerdata\n"
                         "\t.long 1\n"
                         "\t.rva .l_q5_guard_start, .l_q5_guard_end, q5_safe_call_filter, .l_q5_guard_end\n"
                         "\t.text\n" ::: "memory");
    step(context);
    __asm__ __volatile__("\tnop\n"
                         ".l_q5_guard_end:\n"
                         "\tnop\n" ::: "memory");
}
