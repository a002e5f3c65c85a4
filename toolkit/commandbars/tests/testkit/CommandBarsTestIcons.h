#pragma once
// Icons of one colour for the image manager, so that a test finds a
// command's icon on a bar by its pixels.

#include <windows.h>

#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIconHandle.h"

namespace commandbars_test {

// A 16 by 16 icon of one opaque colour for the command.
inline void SetSolidIcon(CKTPImageManager* pImages, UINT nCommand, COLORREF clr) {
  LPBYTE pBits = nullptr;
  HBITMAP hBitmap = CKTPImageManager::Create32BPPDIBSection(nullptr, 16, 16, &pBits);
  if (!hBitmap || !pBits) return;
  for (int i = 0; i < 16 * 16; ++i) {
    pBits[i * 4 + 0] = GetBValue(clr);
    pBits[i * 4 + 1] = GetGValue(clr);
    pBits[i * 4 + 2] = GetRValue(clr);
    pBits[i * 4 + 3] = 0xFF;
  }
  CKTPImageManagerIconHandle handle;
  handle.SetBitmap(hBitmap, FALSE);
  pImages->SetIcon(handle, nCommand, 16, 16);
}

}  // namespace commandbars_test
