#pragma once
// Runs a call into a system library so that a processor fault (or any other
// structured exception) inside it comes back as a failure instead of ending
// the process. For the few libraries the toolkit calls that are known to
// fault on some systems (the visual-style library); never for our own code,
// whose faults must stay visible.

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*KTPGuardedStep)(void* pContext);

// 1 when step(context) returned, 0 when an exception left it (the step's
// frames are unwound; the step's own results are then not to be trusted).
int KTPGuardedCall(KTPGuardedStep step, void* pContext);

#ifdef __cplusplus
}

// The same for any callable.
template <class Fn>
bool KTPGuardedInvoke(Fn& fn) {
  return KTPGuardedCall([](void* p) { (*static_cast<Fn*>(p))(); }, &fn) != 0;
}
#endif
