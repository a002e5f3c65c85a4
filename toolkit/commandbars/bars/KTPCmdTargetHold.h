#pragma once
// Holds one reference on a command target for a scope, for code that calls
// out (handlers, the site) while the object could otherwise be released.

#include "platform/platform.h"

class CKTPCmdTargetHold {
 public:
  explicit CKTPCmdTargetHold(CCmdTarget* pTarget) : m_pTarget(pTarget) { m_pTarget->InternalAddRef(); }
  ~CKTPCmdTargetHold() { m_pTarget->InternalRelease(); }
  CKTPCmdTargetHold(const CKTPCmdTargetHold&) = delete;
  CKTPCmdTargetHold& operator=(const CKTPCmdTargetHold&) = delete;

 private:
  CCmdTarget* m_pTarget;
};
