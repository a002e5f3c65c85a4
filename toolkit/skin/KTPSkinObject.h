#pragma once
// Base of the per-window skin objects that the skin manager keeps in its
// window map.
//
// Reference counted: the map holds one reference; InternalRelease of the
// last one deletes the object. AttachHook/UnattachHook tie the object to its
// window and untie it; the base only remembers the window. The window-class
// specific objects derive from this class.

#include <windows.h>

class CKTPSkinManager;

class CKTPSkinObject {
 public:
  CKTPSkinObject() = default;
  CKTPSkinObject(const CKTPSkinObject&) = delete;
  CKTPSkinObject& operator=(const CKTPSkinObject&) = delete;

  LONG InternalAddRef() { return ::InterlockedIncrement(&m_nRefs); }
  LONG InternalRelease();

  virtual void AttachHook(HWND hWnd, LPCREATESTRUCTW lpcs, BOOL bAuto);
  virtual void UnattachHook(BOOL bAuto);
  // The skin changed (old and new enabled state); called on the window's
  // own thread.
  virtual void OnSkinChanged(BOOL bPrevState, BOOL bNewState) {
    (void)bPrevState;
    (void)bNewState;
  }

  HWND GetHandle() const { return m_hWnd; }
  CKTPSkinManager* m_pManager = nullptr;

 protected:
  virtual ~CKTPSkinObject() = default;
  HWND m_hWnd = nullptr;

 private:
  volatile LONG m_nRefs = 1;
};
