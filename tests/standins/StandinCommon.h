// Shared by the stand-in programs: where a running copy finds its settings and
// how it appends its record to the log. Only used inside the stand-ins.
#pragma once

#include <string>

namespace standin {

// Upper-cased base name of the running program ("NETSH" for netsh.exe).
std::wstring programName();

// Folder of the running program, without a trailing backslash.
std::wstring programFolder();

// Looks a setting up by the order the README gives; empty when unset.
std::wstring setting(const std::wstring& key);

// Parses a decimal or 0x-hexadecimal number; fallback when empty or invalid.
unsigned long settingNumber(const std::wstring& key, unsigned long fallback);

// Appends the record of this run (command line, folder, environment) to the
// configured log; retries while another copy holds the file.
void recordRun();

}  // namespace standin
