/*
 * Supplies what the cache template needs for LOGBRUSH keys: a hash, an equality test and the
 * creation of the GDI brush.
 */
#include "toolkit/common/drawing/KTPBrushCache.h"

#include "toolkit/common/core/KTPSingleton.h"

IMPLEMENT_DYNAMIC(CKTPBrushCache, CKTPGdiObjectCacheBase)

template <>
UINT HashKey<const LOGBRUSH&>(const LOGBRUSH& key) {
  return CKTPBrushCache::HashKey(key);
}

template <>
BOOL CompareElements<LOGBRUSH, LOGBRUSH>(const LOGBRUSH* pA, const LOGBRUSH* pB) {
  // Compares the same three fields that HashKey mixes, so equal keys always hash alike.
  return pA->lbStyle == pB->lbStyle && pA->lbColor == pB->lbColor && pA->lbHatch == pB->lbHatch;
}

UINT CKTPBrushCache::HashKey(const LOGBRUSH& lb) {
  const ULONG_PTR hatch = lb.lbHatch;
  // Widening to 64 bits first keeps the shift by 32 defined where ULONG_PTR has only 32 bits; the
  // upper half is then 0.
  const UINT words[3] = {lb.lbStyle, lb.lbColor,
                         static_cast<UINT>(hatch) ^ static_cast<UINT>(static_cast<unsigned long long>(hatch) >> 32)};
  UINT nHash = 0;
  for (UINT k = 0; k < 3; ++k) nHash += KTPHashWord(k, words[k]);
  return nHash;
}

BOOL CKTPBrushCache::CreateObject(const LOGBRUSH& key, CBrush& brush) {
  HBRUSH hBrush = ::CreateBrushIndirect(&key);
  return hBrush ? brush.Attach(hBrush) : FALSE;
}

CKTPBrushCache* KTPBrushCache() {
  static CKTPSingleton<CKTPBrushCache> holder;
  return holder.GetInstance();
}
