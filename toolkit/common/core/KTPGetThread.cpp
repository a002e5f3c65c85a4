/*
 * Passes on AfxGetApp's result unchecked, so callers must handle null.
 */
#include "toolkit/common/core/KTPGetThread.h"

CWinThread* KTPGetThread() { return AfxGetApp(); }
