// Firewall rules and folder access rights, changed by starting the system
// tools "netsh.exe" and "icacls.exe" of the system folder, by their full path,
// through the shell (hidden) and waiting for them. The functions report
// nothing about the tool's own result; a tool that runs past the time-out
// keeps running after the caller moves on. They block the calling thread for
// up to the time-out.
//
// Names and paths are placed between double quotes on the tool's command
// line; one that holds a double quote itself would end that quoting early and
// smuggle in further arguments, so it is refused and nothing is started.
#pragma once

#include "Kestro/Q5Foundation/Q5String.h"

#include <windows.h>

#include <string>

namespace Kestro {

// netsh advfirewall firewall delete rule name="<name>"; nothing for an empty
// name. A rule that does not exist is not an error.
void deleteFirewallRule(const Q5String& name, DWORD timeoutMs);

// An inbound allow rule for the program; nothing when the name is empty or
// the program file does not exist.
void addFirewallRule(const Q5String& name, const Q5String& programPath, DWORD timeoutMs);

// icacls "<folder>" /T /Q /grant "Authenticated Users":(OI)(CI)F, run in the
// folder and waited for up to 30 s; true when the tool was started.
bool grantAuthenticatedUsersFullControl(const wchar_t* folder);

// icacls "<folder>" /T /Q /remove Everyone, likewise.
bool removeEveryoneAccess(const wchar_t* folder);

// The text for a quoted tool argument: empty when it holds a double quote.
// A trailing backslash is doubled so that it does not escape the closing quote.
std::wstring quotedToolArgument(const std::wstring& text);

}  // namespace Kestro
