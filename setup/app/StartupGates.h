#pragma once
// The start-up gates of Setup: one instance at a time, Windows 10 or later,
// 64-bit Windows, an administrator. The decision is a function of plain
// facts so that every refusal can be checked without the system that causes
// it; showGateRefusal shows the refusal's alert (UI thread).

#include <windows.h>

#include <string>

namespace Kestro {

enum class StartupGate : int {
  kPassed = 0,
  kSingleInstance = 1,
  kWindowsVersion = 2,
  kWindows64 = 3,
  kAdministrator = 4,
};

struct StartupFacts {
  bool otherInstance = false;  // the Setup mutex existed already
  BYTE productType = 1;        // 1 workstation, 2 domain controller, 3 server, 0 unknown
  DWORD majorVersion = 10;
  bool windows64 = true;  // asked of the native architecture
  bool administrator = true;
};

// The facts of the running system; otherInstance from the caller.
StartupFacts currentStartupFacts(bool otherInstance);

// The first gate, in their fixed order, that refuses.
StartupGate firstRefusingGate(const StartupFacts& facts);

// The alert of a refusing gate: owner none, topmost, error icon, "OK".
// productTitle is the caption of the instance and administrator alerts; the
// Windows gates are captioned with the system's name.
void showGateRefusal(StartupGate gate, const std::wstring& productTitle);

}  // namespace Kestro
