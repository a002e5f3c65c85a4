#pragma once
// Keeps a flag set for the length of a scope (a layout or a drag in
// progress), however the scope ends.

#include <windows.h>

class CKTPFlagScope {
 public:
  explicit CKTPFlagScope(BOOL& bFlag) : m_bFlag(bFlag) { m_bFlag = TRUE; }
  ~CKTPFlagScope() { m_bFlag = FALSE; }
  CKTPFlagScope(const CKTPFlagScope&) = delete;
  CKTPFlagScope& operator=(const CKTPFlagScope&) = delete;

 private:
  BOOL& m_bFlag;
};
