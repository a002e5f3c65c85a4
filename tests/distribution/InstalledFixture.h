// The machine state around an installation of the fixture client made by the
// real Setup: where a quiet Setup puts it, and how a test clears everything
// such an installation (or a half-done one) leaves, so that each test starts
// from a machine on which nothing of the product exists.
#pragma once

#include <string>
#include <vector>

#include "tests/testkit/testkit.h"

namespace distribution {

inline constexpr const wchar_t* kFixtureProductCode = L"{6B0E2D3A-52C7-4E1B-9F0A-5A1E7C0D5201}";
inline constexpr const wchar_t* kQuietInstallFolder = L"C:\\Varlo";
inline constexpr const wchar_t* kPlayerService = L"Q5Client.Service.HDPlayer";
inline constexpr const wchar_t* kInstallerPolicyKey = L"Software\\Policies\\Microsoft\\Windows\\Installer";

// Removes the client's Windows Installer registration, its player service,
// the quiet install folder, the family keys (both hives, both views) and the
// installer policy values, and puts back what every Windows has and a Wine
// prefix lacks (see windowsDefaults).
void removeInstalledClient();

// Values Windows always has that the programs extend rather than create: the
// Fault Tolerant Heap's exclusion list (64-bit view) and the handle quotas
// (both views), each made when missing.
void windowsDefaults();

// Runs "<distribution>\Setup.exe ARGUMENTS" and waits for it.
testkit::RunResult runSetup(const std::wstring& distributionFolder, const std::wstring& arguments,
                            const std::vector<std::wstring>& environment, DWORD timeoutMs = 300000);

using testkit::pathExists;
// The service's current state, 0 when it cannot be queried (not installed).
DWORD serviceState(const wchar_t* name);

}  // namespace distribution
