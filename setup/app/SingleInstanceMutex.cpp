#include "setup/app/SingleInstanceMutex.h"

namespace Kestro {

SingleInstanceMutex::SingleInstanceMutex(const Q5String& name, const Q5String&, bool create) : name_(name) {
  if (create) this->create();
}

SingleInstanceMutex::~SingleInstanceMutex() {
  handle_.reset();
  alreadyExists_ = false;
}

void SingleInstanceMutex::create() {
  handle_.reset(::CreateMutexW(nullptr, FALSE, name_.data()));
  const DWORD error = ::GetLastError();
  // Access denied means the mutex exists but belongs to a context we may not
  // open: another instance all the same.
  alreadyExists_ = error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED;
}

}  // namespace Kestro
