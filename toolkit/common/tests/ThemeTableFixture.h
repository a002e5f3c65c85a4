#pragma once
// Stand-ins for the visual-style functions go into a theme wrapper's table
// as plain procedure addresses, whatever their own signature.
#include <windows.h>

namespace themefixture {

template <class F>
FARPROC Proc(F f) {
  return reinterpret_cast<FARPROC>(f);
}

}  // namespace themefixture
