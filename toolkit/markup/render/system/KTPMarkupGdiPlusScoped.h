#pragma once
// A GDI+ object owned for the length of a call (or of its holder), deleted
// through the function of the run-time table that matches it
// (GdipDeletePen, GdipDeleteBrush, GdipDisposeImage ...). Moves, never
// copies. A NULL object or deleter deletes nothing.

#include <windows.h>

#include <gdiplus.h>

#include <utility>

template <class T>
class CKTPMarkupGdiPlusPtr {
 public:
  using Deleter = Gdiplus::GpStatus(WINGDIPAPI*)(T*);

  CKTPMarkupGdiPlusPtr() = default;
  CKTPMarkupGdiPlusPtr(T* pObject, Deleter pfnDelete) : m_pObject(pObject), m_pfnDelete(pfnDelete) {}
  ~CKTPMarkupGdiPlusPtr() { Reset(); }
  CKTPMarkupGdiPlusPtr(CKTPMarkupGdiPlusPtr&& other) noexcept
      : m_pObject(std::exchange(other.m_pObject, nullptr)), m_pfnDelete(other.m_pfnDelete) {}
  CKTPMarkupGdiPlusPtr& operator=(CKTPMarkupGdiPlusPtr&& other) noexcept {
    if (this != &other) {
      Reset();
      m_pObject = std::exchange(other.m_pObject, nullptr);
      m_pfnDelete = other.m_pfnDelete;
    }
    return *this;
  }
  CKTPMarkupGdiPlusPtr(const CKTPMarkupGdiPlusPtr&) = delete;
  CKTPMarkupGdiPlusPtr& operator=(const CKTPMarkupGdiPlusPtr&) = delete;

  T* Get() const { return m_pObject; }
  explicit operator bool() const { return m_pObject != nullptr; }
  // Gives the object up without deleting it.
  T* Detach() { return std::exchange(m_pObject, nullptr); }
  void Reset() {
    if (m_pObject && m_pfnDelete) m_pfnDelete(m_pObject);
    m_pObject = nullptr;
  }

 private:
  T* m_pObject = nullptr;
  Deleter m_pfnDelete = nullptr;
};
