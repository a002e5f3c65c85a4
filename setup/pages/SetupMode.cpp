/*
 * Defines the process-wide setupMode, which starts as not chosen.
 */
#include "setup/pages/SetupMode.h"

namespace Kestro {

int32_t setupMode = kSetupModeNotChosen;

}  // namespace Kestro
