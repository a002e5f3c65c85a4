#pragma once
// CPtrArray: a growable array of untyped pointers, the CArray of void*. It
// owns only the array, never what the pointers point to. Indices out of range
// throw CInvalidArgException. Not synchronised.

#include <windows.h>

#include "platform/collections/Array.h"
#include "platform/core/Object.h"

class CPtrArray : public CArray<void*, void*> {
  DECLARE_DYNCREATE(CPtrArray)
 public:
  CPtrArray() = default;
};
