#pragma once
// A loaded skin description: its classes, properties and metrics. The skin
// manager holds one schema while a skin is active (its pointer is the
// skin-active test) and releases it when the skin is unloaded. Reference
// counted; the last InternalRelease deletes it.

#include <windows.h>

#include "toolkit/skin/KTPSkinManagerMetrics.h"

class CKTPSkinManagerSchema {
 public:
  CKTPSkinManagerSchema();
  CKTPSkinManagerSchema(const CKTPSkinManagerSchema&) = delete;
  CKTPSkinManagerSchema& operator=(const CKTPSkinManagerSchema&) = delete;

  LONG InternalAddRef() { return ::InterlockedIncrement(&m_nRefs); }
  LONG InternalRelease();

  CKTPSkinManagerMetrics* GetMetrics() { return &m_metrics; }

 protected:
  virtual ~CKTPSkinManagerSchema() = default;

 private:
  volatile LONG m_nRefs = 1;
  CKTPSkinManagerMetrics m_metrics;
};
