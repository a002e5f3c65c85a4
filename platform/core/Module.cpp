/*
 * Keeps two process-wide module handles in atomics. Lookups fall back from the resource handle to
 * the instance handle to the executable's module, so storing null restores the fallback.
 */
#include "platform/core/Module.h"

#include <atomic>

namespace {
std::atomic<HINSTANCE> instanceHandle{nullptr};
std::atomic<HINSTANCE> resourceHandle{nullptr};
}  // namespace

HINSTANCE AfxGetInstanceHandle() {
  HINSTANCE h = instanceHandle.load();
  return h ? h : GetModuleHandleW(nullptr);
}

void AfxSetInstanceHandle(HINSTANCE instance) { instanceHandle.store(instance); }

HINSTANCE AfxGetResourceHandle() {
  HINSTANCE h = resourceHandle.load();
  return h ? h : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE resource) { resourceHandle.store(resource); }

HINSTANCE AfxFindResourceHandle(LPCWSTR name, LPCWSTR type) {
  HINSTANCE resource = AfxGetResourceHandle();
  if (FindResourceW(resource, name, type) != nullptr) return resource;
  // Not searched here, so the result doesn't prove the resource exists.
  return AfxGetInstanceHandle();
}
