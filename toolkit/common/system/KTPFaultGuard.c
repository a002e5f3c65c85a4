/* g++ has no __try/__except, so the guard is one C function whose unwind data
 * names the system's C-language handler with a single scope entry: a filter
 * that always handles, and the scope's end as the place to resume. The scope
 * labels are fixed names, so this file holds exactly one such guard. */
#include <windows.h>

#include "toolkit/common/system/KTPFaultGuard.h"

LONG ktp_guard_filter(EXCEPTION_POINTERS* pointers, void* establisherFrame) {
  (void)pointers;
  (void)establisherFrame;
  return EXCEPTION_EXECUTE_HANDLER;
}

__attribute__((noinline, optimize("no-optimize-sibling-calls"))) int KTPGuardedCall(KTPGuardedStep step,
                                                                                    void* pContext) {
  volatile int completed = 0;
  __asm__ __volatile__(
      ".l_ktp_guard_start:\n"
      "\t.seh_handler __C_specific_handler, @except\n"
      "\t.seh_handlerdata\n"
      "\t.long 1\n"
      "\t.rva .l_ktp_guard_start, .l_ktp_guard_end, ktp_guard_filter, .l_ktp_guard_end\n"
      "\t.text\n" ::
          : "memory");
  step(pContext);
  completed = 1;
  __asm__ __volatile__(
      "\tnop\n"
      ".l_ktp_guard_end:\n"
      "\tnop\n" ::
          : "memory");
  return completed;
}
