/*
 * Gives the application's thread object, whichever thread calls.
 */
#include "toolkit/common/KTPGetThread.h"

CWinThread* KTPGetThread() { return AfxGetApp(); }
