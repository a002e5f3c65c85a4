#include "toolkit/common/core/KTPMarkup.h"
#include "platform/platform.h"
#include "toolkit/markup/startup/KTPMarkupClassList.h"

// Referenced by the link of every program that links the engine, so that this
// object, and with it the installation below, is always part of the program.
extern "C" {
extern const int KTPMarkupEngineLinked;
const int KTPMarkupEngineLinked = 1;
}

namespace {
BOOL IsRegistered() { return KTPMarkupEngineIsRegistered(); }

// Entry points that do not throw: registration runs at the toolkit's
// start-up and shutdown, where an escaping exception would end the program.
void RegisterClasses() {
  try {
    KTPMarkupEngineRegisterClasses();
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
}

void UnregisterClasses() {
  try {
    KTPMarkupEngineUnregisterClasses();
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
}

const KTPMarkupEntryPoints g_entryPoints = {
    &RegisterClasses, &UnregisterClasses, &IsRegistered,
};

struct CInstaller {
  CInstaller() { KTPMarkupInstallEntryPoints(&g_entryPoints); }
} g_installer;
}  // namespace
