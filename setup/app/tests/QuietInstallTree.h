#pragma once
// Where the quiet install of the fixture client lays its tree, for the tests
// that run that install and then read or tamper with what it left.

#include <string>

#include "tests/distribution/InstalledFixture.h"

namespace setuptest {

inline const std::wstring kRoot = distribution::kQuietInstallFolder;
// The folder the install unpacks the fixture's version into while it runs.
inline const std::wstring kScratch = kRoot + L"\\Install\\6.8.0(QEN68052)";

}  // namespace setuptest
