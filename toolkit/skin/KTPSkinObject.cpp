/*
 * Deletes a skin object at its last release and records its window's handle.
 */
#include "toolkit/skin/KTPSkinObject.h"

LONG CKTPSkinObject::InternalRelease() {
  const LONG nRefs = ::InterlockedDecrement(&m_nRefs);
  if (nRefs == 0) delete this;
  // The local count is returned because the object may be gone.
  return nRefs;
}

void CKTPSkinObject::AttachHook(HWND hWnd, LPCREATESTRUCTW /*lpcs*/, BOOL /*bAuto*/) { m_hWnd = hWnd; }

void CKTPSkinObject::UnattachHook(BOOL /*bAuto*/) { m_hWnd = nullptr; }
