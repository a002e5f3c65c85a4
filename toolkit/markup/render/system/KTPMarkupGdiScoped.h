#pragma once
// Scoped owners of the GDI objects a device-context call makes and selects:
// each call frees what it made and puts back what it replaced before it
// returns, whichever way it returns. None copies.

#include <windows.h>

// Deletes a GDI object it was given (NULL: nothing).
class CKTPMarkupScopedGdiObject {
 public:
  explicit CKTPMarkupScopedGdiObject(HGDIOBJ hObject = nullptr) : m_hObject(hObject) {}
  ~CKTPMarkupScopedGdiObject() {
    if (m_hObject) ::DeleteObject(m_hObject);
  }
  CKTPMarkupScopedGdiObject(const CKTPMarkupScopedGdiObject&) = delete;
  CKTPMarkupScopedGdiObject& operator=(const CKTPMarkupScopedGdiObject&) = delete;
  HGDIOBJ Get() const { return m_hObject; }

 private:
  HGDIOBJ m_hObject;
};

// Selects an object into a DC and selects the replaced one back.
class CKTPMarkupScopedSelection {
 public:
  CKTPMarkupScopedSelection(HDC hDC, HGDIOBJ hObject)
      : m_hDC(hDC), m_hOld(hDC && hObject ? ::SelectObject(hDC, hObject) : nullptr) {}
  ~CKTPMarkupScopedSelection() {
    if (m_hOld && m_hOld != HGDI_ERROR) ::SelectObject(m_hDC, m_hOld);
  }
  CKTPMarkupScopedSelection(const CKTPMarkupScopedSelection&) = delete;
  CKTPMarkupScopedSelection& operator=(const CKTPMarkupScopedSelection&) = delete;

 private:
  HDC m_hDC;
  HGDIOBJ m_hOld;
};

// A memory DC made for a call.
class CKTPMarkupScopedMemoryDC {
 public:
  explicit CKTPMarkupScopedMemoryDC(HDC hCompatible) : m_hDC(::CreateCompatibleDC(hCompatible)) {}
  ~CKTPMarkupScopedMemoryDC() {
    if (m_hDC) ::DeleteDC(m_hDC);
  }
  CKTPMarkupScopedMemoryDC(const CKTPMarkupScopedMemoryDC&) = delete;
  CKTPMarkupScopedMemoryDC& operator=(const CKTPMarkupScopedMemoryDC&) = delete;
  HDC Get() const { return m_hDC; }

 private:
  HDC m_hDC;
};
