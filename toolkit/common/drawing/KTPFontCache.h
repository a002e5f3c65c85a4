#pragma once
// The process-wide font cache: one GDI font per distinct LOGFONT.
//
// GetFont hands out the shared reference for a description with one count
// added for the caller; CKTPGdiObjectCacheBase::Release takes it back. Face
// names are compared without case: the key's face is copied bounded to its
// 32 characters, always terminated, and lower-cased. The cache is a toolkit
// singleton (KTPFontCache()), destroyed at the toolkit's shutdown.
// Thread-safe; CKTPFont (KTPGdiObject.h) is the usual way to hold a font.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/drawing/KTPGdiObjectCache.h"

class CKTPFontCache;

struct KTPLOGFONTDESCRIPTOR : KTPGDIOBJECTDESCRIPTOR {
  LOGFONTW key;  // face name lower-cased
};

using CKTPCachedFontReference = CKTPCachedGdiObjectReference<KTPLOGFONTDESCRIPTOR, CFont, CKTPFontCache>;

template <>
UINT HashKey<const LOGFONTW&>(const LOGFONTW& key);
template <>
BOOL CompareElements<LOGFONTW, LOGFONTW>(const LOGFONTW* pKey1, const LOGFONTW* pKey2);

class CKTPFontCache : public CKTPGdiObjectCache<LOGFONTW, CKTPCachedFontReference, CKTPFontCache> {
  DECLARE_DYNAMIC(CKTPFontCache)
 public:
  CKTPFontCache() = default;

  // A reference with one count for the caller, or null when GDI cannot make
  // the font.
  CKTPCachedFontReference* GetFont(const LOGFONTW& lf);
  // lfHeight holds the size in tenths of a point, converted at the DC's (or
  // the screen's) vertical resolution.
  CKTPCachedFontReference* GetPointFont(const LOGFONTW& lf, CDC* pDC);

  // The hash of a key: each 32-bit word w(k) of the description before the
  // face, then each UTF-16 unit of the lower-cased face (k restarting at 0).
  static UINT HashKey(const LOGFONTW& lfLowerCased);
  // The key for a description: bounded, terminated, lower-cased face.
  static void MakeKey(const LOGFONTW& lf, LOGFONTW& key);

  static BOOL CreateObject(const LOGFONTW& key, CFont& font) { return font.CreateFontIndirect(&key); }
};

CKTPFontCache* KTPFontCache();
