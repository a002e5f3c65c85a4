#pragma once
// The named mutex that keeps Setup (and Uninstall, which creates the same
// one) from running twice. Created while the application object is
// constructed, held until the process ends; alreadyExists tells whether
// another process had it first (also when that process's mutex may not be
// opened from here).

#include <windows.h>

#include "Kestro/Q5Foundation/Q5String.h"
#include "Kestro/vq7/system/ScopedHandles.h"

namespace Kestro {

class SingleInstanceMutex {
 public:
  // secondName is kept for the callers' symmetry; nothing uses it.
  SingleInstanceMutex(const Q5String& name, const Q5String& secondName, bool create);
  ~SingleInstanceMutex();
  SingleInstanceMutex(const SingleInstanceMutex&) = delete;
  SingleInstanceMutex& operator=(const SingleInstanceMutex&) = delete;

  bool alreadyExists() const { return alreadyExists_; }
  HANDLE handle() const { return handle_.get(); }
  const Q5String& name() const { return name_; }

 private:
  void create();

  Q5String name_;
  bool alreadyExists_ = false;
  vq7::win32::scoped_handle handle_;
};

}  // namespace Kestro
