#pragma once
// Holds one reference on a command target for a scope, for code that calls
// out (handlers, the site) while the object could otherwise be released
// (null holds nothing); and replaces a held reference in a member.

#include "platform/platform.h"

class CKTPCmdTargetHold {
 public:
  explicit CKTPCmdTargetHold(CCmdTarget* pTarget) : m_pTarget(pTarget) {
    if (m_pTarget) m_pTarget->InternalAddRef();
  }
  ~CKTPCmdTargetHold() {
    if (m_pTarget) m_pTarget->InternalRelease();
  }
  CKTPCmdTargetHold(const CKTPCmdTargetHold&) = delete;
  CKTPCmdTargetHold& operator=(const CKTPCmdTargetHold&) = delete;

 private:
  CCmdTarget* m_pTarget;
};

// Makes pSlot hold pNew: the new reference is taken first and the slot is
// cleared before the old one is released, so a release that runs code never
// sees a half-changed slot. Null releases what the slot held.
template <class T>
void KTPReplaceRef(T*& pSlot, T* pNew) {
  if (pNew == pSlot) return;
  if (pNew) pNew->InternalAddRef();
  if (T* pOld = pSlot) {
    pSlot = nullptr;
    pOld->InternalRelease();
  }
  pSlot = pNew;
}
