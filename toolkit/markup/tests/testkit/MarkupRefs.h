#pragma once
// The references a markup object has, read by adding one and dropping it:
// the tests that check who holds an object compare this before and after.

#include <windows.h>

#include "toolkit/markup/model/KTPMarkupObject.h"

inline DWORD RefsOf(CKTPMarkupObject* pObject) {
  pObject->AddRef();
  return pObject->Release();
}
