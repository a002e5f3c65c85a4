#pragma once
// What the toolkit asks of the system's version.

#include <windows.h>

class CKTPSystemVersion {
 public:
  // MAKELONG(minor, major) of the common controls; 4.0 when they report no
  // version. Read once per process.
  static DWORD GetComCtlVersion();
  // Major version 10 or later, as the kernel reports it (not the
  // compatibility-shimmed version of GetVersionEx).
  static BOOL IsWin10OrGreater();
};
