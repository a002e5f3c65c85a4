#pragma once
// The process-wide brush cache: one GDI brush per distinct LOGBRUSH (style,
// colour and hatch all equal). Works as the font cache (KTPFontCache.h);
// CKTPBrush (KTPGdiObject.h) is the usual way to hold a brush.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/drawing/KTPGdiObjectCache.h"

class CKTPBrushCache;

struct KTPLOGBRUSHDESCRIPTOR : KTPGDIOBJECTDESCRIPTOR {
  LOGBRUSH key;
};

using CKTPCachedBrushReference = CKTPCachedGdiObjectReference<KTPLOGBRUSHDESCRIPTOR, CBrush, CKTPBrushCache>;

template <>
UINT HashKey<const LOGBRUSH&>(const LOGBRUSH& key);
template <>
BOOL CompareElements<LOGBRUSH, LOGBRUSH>(const LOGBRUSH* pKey1, const LOGBRUSH* pKey2);

class CKTPBrushCache : public CKTPGdiObjectCache<LOGBRUSH, CKTPCachedBrushReference, CKTPBrushCache> {
  DECLARE_DYNAMIC(CKTPBrushCache)
 public:
  CKTPBrushCache() = default;

  // A reference with one count for the caller, or null when GDI refuses.
  CKTPCachedBrushReference* GetBrush(const LOGBRUSH& lb) { return GetReference(lb); }

  // The words are style, colour and the hatch (a pointer-sized value folded
  // to 32 bits).
  static UINT HashKey(const LOGBRUSH& lb);
  static BOOL CreateObject(const LOGBRUSH& key, CBrush& brush);
};

CKTPBrushCache* KTPBrushCache();
