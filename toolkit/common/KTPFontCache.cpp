/*
 * Shares GDI fonts by description: a lookup normalises the LOGFONT into a key, hashes it to pick a
 * bucket, and either adds a count to the matching reference or creates the font and stores a new
 * one. Release runs the other way and takes the entry out of its bucket when the count reaches
 * zero. The buckets and the counts of cached fonts change under one lock. A reference also points
 * back to its cache, and the cache's destructor clears that pointer, which tells a later Release
 * to work without the lock and the buckets.
 */
#include "toolkit/common/KTPFontCache.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "toolkit/common/KTPSingleton.h"

namespace {

bool SameKey(const LOGFONTW& a, const LOGFONTW& b) {
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
         a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
         a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
         a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
         a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
         std::wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

// Unsigned arithmetic wraps, and modulo 2^32 the sum reduces to k*k - 2 - w: k = 0, w = 0 gives
// 0xFFFFFFFE. Keys whose words are merely swapped therefore share a hash, so a hash match must be
// confirmed with SameKey.
UINT HashWord(UINT k, UINT w) { return (k + 1) * (w + k) + (k + 2) * ~w; }

}  // namespace

CKTPFontCache::CKTPFontCache() = default;

CKTPFontCache::~CKTPFontCache() {
  // Holders may outlive the cache (the toolkit's own fonts are released
  // after it): they delete the shared font themselves once orphaned.
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  for (auto& bucket : m_buckets) {
    for (CKTPCachedFontReference* pReference : bucket) pReference->m_pCache = nullptr;
    bucket.clear();
  }
}

void CKTPFontCache::MakeKey(const LOGFONTW& lf, LOGFONTW& key) {
  key = lf;
  // wcslen below needs a terminator, which a caller's full 32-unit face name may lack.
  key.lfFaceName[LF_FACESIZE - 1] = L'\0';
  const size_t nLength = std::wcslen(key.lfFaceName);
  if (nLength) ::CharLowerBuffW(key.lfFaceName, static_cast<DWORD>(nLength));
  // Clears everything after the name, so leftovers behind the caller's terminator don't get into
  // the key.
  std::fill(key.lfFaceName + nLength, key.lfFaceName + LF_FACESIZE, L'\0');
}

UINT CKTPFontCache::HashKey(const LOGFONTW& key) {
  UINT words[7];
  // Five LONGs and eight single-byte fields make 28 bytes, read as seven words without padding.
  static_assert(offsetof(LOGFONTW, lfFaceName) == sizeof(words), "seven words precede the face name");
  std::memcpy(words, &key, sizeof(words));
  UINT nHash = 0;
  for (UINT k = 0; k < 7; ++k) nHash += HashWord(k, words[k]);
  for (UINT k = 0; k < LF_FACESIZE && key.lfFaceName[k]; ++k) nHash += HashWord(k, key.lfFaceName[k]);
  return nHash;
}

CKTPCachedFontReference* CKTPFontCache::GetFont(const LOGFONTW& lf) {
  LOGFONTW key;
  MakeKey(lf, key);
  const UINT nHash = HashKey(key);

  std::lock_guard<std::recursive_mutex> guard(m_lock);
  auto& bucket = m_buckets[nHash % kBuckets];
  for (CKTPCachedFontReference* pReference : bucket) {
    if (pReference->m_nHash == nHash && SameKey(pReference->m_descriptor.lf, key)) {
      ::InterlockedIncrement(&pReference->m_nRefs);
      return pReference;
    }
  }

  // Still under the lock, so two threads asking for the same new font cannot both create it. A
  // failure leaves the bucket unchanged.
  HFONT hFont = ::CreateFontIndirectW(&key);
  if (!hFont) return nullptr;
  auto* pReference = new CKTPCachedFontReference;
  pReference->m_pCache = this;
  pReference->m_font.Attach(hFont);
  // The count already starts at 1, which is the caller's; the bucket's own pointer is not counted.
  pReference->m_descriptor = KTPLOGFONTDESCRIPTOR{pReference, 0, key};
  pReference->m_nHash = nHash;
  bucket.push_back(pReference);
  return pReference;
}

CKTPCachedFontReference* CKTPFontCache::GetPointFont(const LOGFONTW& lf, CDC* pDC) {
  HDC hScreen = nullptr;
  HDC hDC = pDC ? pDC->GetSafeHdc() : nullptr;
  if (!hDC) hDC = hScreen = ::GetDC(nullptr);
  LOGFONTW pixel = lf;
  if (hDC) {
    // 720 is 72 points per inch times ten: lfHeight 90 (9 points) at 96 dpi gives 96 * 90 / 720 =
    // 12 pixels.
    POINT pts[2] = {{0, ::GetDeviceCaps(hDC, LOGPIXELSY) * lf.lfHeight / 720}, {0, 0}};
    ::DPtoLP(hDC, pts, 2);
    // Subtracting the converted origin cancels any offset of the DC's mapping. The negative sign
    // asks GDI for character height rather than cell height, so the example becomes -12 in
    // MM_TEXT.
    pixel.lfHeight = -std::abs(static_cast<int>(pts[0].y - pts[1].y));
  }
  if (hScreen) ::ReleaseDC(nullptr, hScreen);
  return GetFont(pixel);
}

void CKTPFontCache::RemoveEntry(CKTPCachedFontReference* pReference) {
  auto& bucket = m_buckets[pReference->m_nHash % kBuckets];
  bucket.erase(std::remove(bucket.begin(), bucket.end(), pReference), bucket.end());
}

void CKTPFontCache::Release(CKTPCachedFontReference* pReference) {
  if (!pReference) return;
  bool bDead = false;
  if (CKTPFontCache* pCache = pReference->m_pCache) {
    // The final decrement and the removal happen under the cache's lock, so
    // a lookup never hands out a reference that is about to die.
    std::lock_guard<std::recursive_mutex> guard(pCache->m_lock);
    if (::InterlockedDecrement(&pReference->m_nRefs) == 0) {
      pCache->RemoveEntry(pReference);
      bDead = true;
    }
  } else {
    bDead = ::InterlockedDecrement(&pReference->m_nRefs) == 0;
  }
  if (bDead) {
    pReference->m_font.DeleteObject();
    delete pReference;
  }
}

int CKTPFontCache::GetCount() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  size_t n = 0;
  for (const auto& bucket : m_buckets) n += bucket.size();
  return static_cast<int>(n);
}

CKTPFontCache* KTPFontCache() {
  static CKTPSingleton<CKTPFontCache> holder;
  return holder.GetInstance();
}
