/*
 * Loads a library by name from System32 alone; a null name gives null.
 */
#include "toolkit/common/system/KTPSystemLibrary.h"

HMODULE KTPLoadSystemLibrary(LPCWSTR lpszName) {
  if (!lpszName) return nullptr;
  return ::LoadLibraryExW(lpszName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}
