#include "toolkit/commandbars/startup/KTPCommandBarsClasses.h"

// Referenced by the link option every program with the command bars gets,
// so that this object, and the registration it runs, is kept.
const int KTPCommandBarsLinked = 1;

void KTPCommandBarsRegisterClasses() {}

UINT KTPCommandBarsRedrawMessage() { return 0; }
UINT KTPUpdateMDIChildThemeMessage() { return 0; }
