#pragma once
// Whether an address lies inside a named system module, for the attach-time
// test of window procedures and for recognising entry points inside the
// application-compatibility layer.
//
// A CKTPModuleRange caches one module's base and size. Each test first
// checks, without touching the module's memory, that the module of that
// name is still loaded at the cached handle (the loader's own list answers
// that); when it went, or came back elsewhere, the range is looked up again.
// A range whose module is not loaded contains nothing. Both bounds are
// strict: neither the base itself nor base + size is inside. Records are
// process-wide and thread-safe; each update is made under the record's lock,
// so no test sees the base of one module with the size of another.

#include <windows.h>

#include "toolkit/common/system/KTPModuleHandle.h"
#include "toolkit/common/core/KTPSynchronized.h"
#include "toolkit/skin/redirect/KTPSkinManagerModuleList.h"

class CKTPModuleRange {
 public:
  explicit CKTPModuleRange(LPCWSTR lpszModule);
  CKTPModuleRange(const CKTPModuleRange&) = delete;
  CKTPModuleRange& operator=(const CKTPModuleRange&) = delete;

  // *ppList starts null; a list is made into it when the range must be
  // looked up, and the caller deletes it after its series of tests.
  BOOL Contains(const void* pAddress, CKTPSkinManagerModuleList** ppList);

 private:
  CKTPCriticalSection m_cs;
  CString m_strModule;
  KTP_MODULEINFO m_info{};
  CKTPModuleHandle m_module;
};

// TRUE for the system's window-procedure handles (bits 16 to 31 all set and
// nothing above them) and for addresses inside USER32, COMCTL32, NTDLL (from
// Windows XP) or APPHELP (from Windows 7).
BOOL KTPSkinIsSystemModuleAddress(const void* pAddress);
// TRUE for an address inside APPHELP.DLL (Windows 7 and later only).
BOOL KTPSkinIsAppHelpAddress(const void* pAddress);
