#pragma once
// The markup tests reach the test kit's script host by their own namespace.
#include "tests/testkit/ScriptHost.h"

namespace markup_test {
using namespace testkit;
}  // namespace markup_test
