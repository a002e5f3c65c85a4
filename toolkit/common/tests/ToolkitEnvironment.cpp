// Starts the toolkit once for every test of this program and shuts it down
// at the end, as the programs' start-up and exit overrides do.
#include <gtest/gtest.h>

#include "toolkit/common/core/KTPApplication.h"

namespace {
class ToolkitEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(KTPInitializeApplication(0)); }
  void TearDown() override { KTPApplication().Shutdown(); }
};
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);
}  // namespace
