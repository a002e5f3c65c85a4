#include "toolkit/common/core/KTPMarkup.h"

// Referenced by the link of every program that links the engine, so that this
// object, and with it the installation below, is always part of the program.
extern "C" {
extern const int KTPMarkupEngineLinked;
const int KTPMarkupEngineLinked = 1;
}

namespace {
const KTPMarkupEntryPoints g_entryPoints = {};

struct CInstaller {
  CInstaller() { KTPMarkupInstallEntryPoints(&g_entryPoints); }
} g_installer;
}  // namespace
