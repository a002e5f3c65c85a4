#pragma once
// A PNG written by PngFixture.h, read back through the decoder's stream entry
// the way a file or resource would reach it.
#include "platform/file/MemFile.h"
#include "toolkit/common/images/KTPGraphicBitmapPng.h"
#include "toolkit/common/tests/images/PngFixture.h"

namespace pngfixture {

inline BOOL LoadBytes(CKTPGraphicBitmapPng& bitmap, Bytes bytes) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()), 0);
  return bitmap.LoadFromStream(&file);
}

}  // namespace pngfixture
