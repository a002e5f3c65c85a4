/*
 * Supplies the run-time class information that DECLARE_DYNAMIC declares for CKTPControlTheme.
 */
#include "toolkit/tabs/buttons/KTPControlTheme.h"

IMPLEMENT_DYNAMIC(CKTPControlTheme, CKTPCmdTarget)
