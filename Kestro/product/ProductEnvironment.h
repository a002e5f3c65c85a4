#pragma once
// The environment variables through which a program of the family tells the
// programs it starts which product and program kind it belongs to. Both
// programs set them right after the language is applied; every child process
// started afterwards inherits them.

#include "Kestro/product/OemProduct.h"

namespace Kestro {

inline constexpr int kEnvironmentVariableCount = 50;
inline constexpr int kEnvironmentProductId = 10;    // "Q5Client.E2617D652788A473"
inline constexpr int kEnvironmentProgramKind = 11;  // "Q5Client.3DEB7456519697EC"

extern const wchar_t* const environmentVariableNames[kEnvironmentVariableCount];

// Writes the product id and the program kind as plain decimal text into
// entries 10 and 11, overwriting earlier values. True when both were set.
bool exportProductEnvironment(const OemProduct& product);

namespace vq7 {

// Sets a variable of this process's environment. False for a null or empty
// name or value, and, when overwrite is false, for a variable that exists
// already (which keeps its value).
bool setenv(const wchar_t* name, const wchar_t* value, bool overwrite);

}  // namespace vq7

}  // namespace Kestro
