/*
 * Ties the metrics to their schema and deletes both at the last release.
 */
#include "toolkit/skin/KTPSkinManagerSchema.h"

CKTPSkinManagerSchema::CKTPSkinManagerSchema() : m_metrics(this) {}

LONG CKTPSkinManagerSchema::InternalRelease() {
  const LONG nRefs = ::InterlockedDecrement(&m_nRefs);
  if (nRefs == 0) delete this;
  return nRefs;
}
