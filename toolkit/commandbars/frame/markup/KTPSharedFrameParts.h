#pragma once
// CKTPSharedFrameParts<T>: the reference count of a set of frame parts that
// the process parses once and shares among its frame theme objects (the
// default looks' frame, the flat looks' frames). T derives from it. Made
// with one reference, the maker's; each holder adds one and releases it,
// and the last release deletes the T. Not copyable. UI thread only: the
// count is not atomic.

#include <windows.h>

template <class T>
class CKTPSharedFrameParts {
 public:
  CKTPSharedFrameParts(const CKTPSharedFrameParts&) = delete;
  CKTPSharedFrameParts& operator=(const CKTPSharedFrameParts&) = delete;

  void AddRef() { ++m_nRefs; }
  void Release() {
    if (--m_nRefs == 0) delete static_cast<T*>(this);
  }

 protected:
  CKTPSharedFrameParts() = default;
  ~CKTPSharedFrameParts() = default;

 private:
  LONG m_nRefs = 1;
};
