#include "toolkit/common/images/KTPIconSize.h"

#include "toolkit/common/images/KTPImageManager.h"

SIZE KTPGetIconSize(HICON hIcon) { return CKTPImageManager::GetIconExtent(hIcon); }

HICON KTPCreateScaledIcon(HICON hIcon, int cx, int cy, int nWidth) {
  // A negative or zero size has no proportion to keep; the image list would
  // be asked for a size it cannot have.
  if (nWidth <= 0 || cx <= 0 || cy <= 0) return nullptr;
  return CKTPImageManager::ScaleIcon(hIcon, cx, cy, nWidth);
}
