#pragma once
// The operation chosen on the welcome page, process-wide: the host dialog
// resets it when it opens, the welcome page's radio buttons and the wizard
// driver set it, the setup sequence reads it. UI thread only.

#include <cstdint>

namespace Kestro {

enum SetupModeValue : int32_t {
  kSetupModeInstall = 0,  // also an upgrade
  kSetupModeRepair = 1,
  kSetupModeRemove = 2,
  kSetupModeNotChosen = 3,
};

extern int32_t setupMode;

}  // namespace Kestro
