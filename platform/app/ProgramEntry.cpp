// The entry point of the programs that run elevated (kestro_restrict_library_search
// in cmake/KestroPrograms.cmake links it in and names it the image's entry).
//
// Such a program is often started from a download folder, where anything may
// lie under a system library's name. The loader searches the program's folder
// first for every library loaded by name, also for the ones the system's own
// libraries load on our behalf (comctl32 loads the theme library while it
// initialises). So the search is narrowed to the system folder here, before
// the C runtime runs any static initialiser and before the first delay-loaded
// library (the common controls and dialogs) is bound.
#include <windows.h>

extern "C" int WinMainCRTStartup();

extern "C" int kestroProgramEntry() {
  ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  return WinMainCRTStartup();
}
