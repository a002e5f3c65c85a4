#pragma once
// A vector icon for the drawing tests: 16 pixels square, its left half
// blue, its SVG document read from a stream in memory as an image manager
// reads one.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "toolkit/common/images/KTPImageManagerIcon.h"

namespace markup_render_test {

inline void LoadLeftHalfBlueVectorIcon(CKTPImageManagerIcon& icon) {
  static const char svg[] =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
      "<rect x=\"0\" y=\"0\" width=\"8\" height=\"16\" fill=\"#0000FF\"/></svg>";
  HGLOBAL hMemory = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(svg) - 1);
  std::memcpy(::GlobalLock(hMemory), svg, sizeof(svg) - 1);
  ::GlobalUnlock(hMemory);
  IStream* pStream = nullptr;
  ASSERT_EQ(S_OK, ::CreateStreamOnHGlobal(hMemory, TRUE, &pStream));
  const auto bSet = icon.SetVectorIcon(icon.LoadVectorImage(pStream));
  pStream->Release();
  ASSERT_TRUE(bSet);
}

}  // namespace markup_render_test
