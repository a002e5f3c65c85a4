#pragma once
// The process-wide font cache: one GDI font per distinct LOGFONT.
//
// GetFont hands out a reference to the shared font for a description, with
// one count added for the caller; Release takes the count back, and the last
// release deletes the font and forgets the entry. Face names are compared
// without case. The cache is a toolkit singleton (KTPFontCache()), destroyed
// at the toolkit's shutdown; references still held then outlive it and
// delete their font themselves when released. All operations are
// thread-safe; CKTPFont (KTPGdiObject.h) is the usual way to hold a
// reference.

#include <windows.h>

#include <mutex>
#include <vector>

#include "platform/platform.h"

class CKTPFontCache;
class CKTPCachedFontReference;

// The key of a cached font, kept inside its reference.
struct KTPLOGFONTDESCRIPTOR {
  CKTPCachedFontReference* pReference;  // back pointer
  LONG nUseCount;                       // counted by AddDescriptorRef, read by nothing yet
  LOGFONTW lf;                          // face name lower-cased
};

// One shared font. Made and owned by the cache; freed by the last Release.
class CKTPCachedFontReference {
 public:
  HFONT GetHandle() const { return static_cast<HFONT>(m_font.m_hObject); }
  const KTPLOGFONTDESCRIPTOR& GetDescriptor() const { return m_descriptor; }
  KTPLOGFONTDESCRIPTOR& GetDescriptor() { return m_descriptor; }
  LONG GetRefCount() const { return m_nRefs; }

 private:
  friend class CKTPFontCache;
  CKTPCachedFontReference() = default;
  ~CKTPCachedFontReference() = default;

  CKTPFontCache* m_pCache = nullptr;  // null once the cache is gone
  volatile LONG m_nRefs = 1;
  CFont m_font;
  KTPLOGFONTDESCRIPTOR m_descriptor{};
  UINT m_nHash = 0;
};

class CKTPFontCache {
 public:
  CKTPFontCache();
  ~CKTPFontCache();
  CKTPFontCache(const CKTPFontCache&) = delete;
  CKTPFontCache& operator=(const CKTPFontCache&) = delete;

  // A reference with one count for the caller, or null when GDI cannot make
  // the font.
  CKTPCachedFontReference* GetFont(const LOGFONTW& lf);
  // lfHeight holds the size in tenths of a point, converted at the DC's (or
  // the screen's) vertical resolution.
  CKTPCachedFontReference* GetPointFont(const LOGFONTW& lf, CDC* pDC);

  // Takes one count back; works also after the cache is gone.
  static void Release(CKTPCachedFontReference* pReference);

  // Number of distinct fonts held.
  int GetCount();

  // The hash of a key: each 32-bit word w(k) of the description before the
  // face, then each UTF-16 unit of the lower-cased face (k restarting at 0),
  // adds (k+1)(w(k)+k) + (k+2)(~w(k)).
  static UINT HashKey(const LOGFONTW& lfLowerCased);
  static void MakeKey(const LOGFONTW& lf, LOGFONTW& key);

 private:
  static constexpr UINT kBuckets = 17;
  void RemoveEntry(CKTPCachedFontReference* pReference);

  std::recursive_mutex m_lock;
  std::vector<CKTPCachedFontReference*> m_buckets[kBuckets];
};

CKTPFontCache* KTPFontCache();
