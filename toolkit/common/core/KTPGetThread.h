#pragma once
// The thread object of the calling thread, for code that offers messages to
// it (PreTranslateMessage) or asks for its main window.
//
// The class library keeps a thread object only for the application's own
// thread, so every thread gets the application object; null in a process
// without one (tests, hosts that embed the toolkit).

#include "platform/platform.h"

CWinThread* KTPGetThread();
