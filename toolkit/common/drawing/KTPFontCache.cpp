/*
 * Turns font descriptions into shared, counted font references. GetPointFont converts a point size
 * to a logical height and passes it to GetFont, which normalizes the description with MakeKey
 * before the base class looks it up. Hashing and comparison rely on that normalized form.
 */
#include "toolkit/common/drawing/KTPFontCache.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "toolkit/common/core/KTPSingleton.h"

IMPLEMENT_DYNAMIC(CKTPFontCache, CKTPGdiObjectCacheBase)

template <>
UINT HashKey<const LOGFONTW&>(const LOGFONTW& key) {
  return CKTPFontCache::HashKey(key);
}

// The face comparison is case-sensitive, so both keys must have been through MakeKey. Fields
// compared here and hashed in HashKey must stay in step, or equal fonts could land in different
// buckets.
template <>
BOOL CompareElements<LOGFONTW, LOGFONTW>(const LOGFONTW* pA, const LOGFONTW* pB) {
  const LOGFONTW& a = *pA;
  const LOGFONTW& b = *pB;
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
         a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
         a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
         a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision && a.lfQuality == b.lfQuality &&
         a.lfPitchAndFamily == b.lfPitchAndFamily && std::wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

void CKTPFontCache::MakeKey(const LOGFONTW& lf, LOGFONTW& key) {
  // The caller's face may fill all 32 units without a terminator: copy it
  // bounded and terminate, so nothing reads past the record.
  key = lf;
  key.lfFaceName[LF_FACESIZE - 1] = L'\0';
  const size_t nLength = std::wcslen(key.lfFaceName);
  if (nLength) ::CharLowerBuffW(key.lfFaceName, static_cast<DWORD>(nLength));
  // Clearing the tail gives equal faces identical bytes, whatever the caller left after the
  // terminator.
  for (size_t i = nLength; i < LF_FACESIZE; ++i) key.lfFaceName[i] = L'\0';
}

UINT CKTPFontCache::HashKey(const LOGFONTW& key) {
  UINT words[7];
  // Five LONGs and eight single-byte fields make 28 bytes, with no padding to bring stray values
  // into the hash.
  static_assert(offsetof(LOGFONTW, lfFaceName) == sizeof(words), "seven words precede the face name");
  std::memcpy(words, &key, sizeof(words));
  UINT nHash = 0;
  for (UINT k = 0; k < 7; ++k) nHash += KTPHashWord(k, words[k]);
  for (UINT k = 0; k < LF_FACESIZE && key.lfFaceName[k]; ++k) nHash += KTPHashWord(k, key.lfFaceName[k]);
  return nHash;
}

CKTPCachedFontReference* CKTPFontCache::GetFont(const LOGFONTW& lf) {
  LOGFONTW key;
  MakeKey(lf, key);
  return GetReference(key);
}

CKTPCachedFontReference* CKTPFontCache::GetPointFont(const LOGFONTW& lf, CDC* pDC) {
  HDC hScreen = nullptr;
  HDC hDC = pDC ? pDC->GetSafeHdc() : nullptr;
  if (!hDC) hDC = hScreen = ::GetDC(nullptr);
  LOGFONTW pixel = lf;
  if (hDC) {
    // Tenths of a point become device pixels: 90 (9 pt) at 96 DPI gives 96 * 90 / 720 = 12, stored
    // as -12 in a pixel-mapped DC.
    POINT pts[2] = {{0, ::GetDeviceCaps(hDC, LOGPIXELSY) * lf.lfHeight / 720}, {0, 0}};
    ::DPtoLP(hDC, pts, 2);
    // Subtracting the converted origin cancels any viewport offset, and the forced minus sign asks
    // for character height.
    pixel.lfHeight = -std::abs(static_cast<int>(pts[0].y - pts[1].y));
  }
  if (hScreen) ::ReleaseDC(nullptr, hScreen);
  return GetFont(pixel);
}

CKTPFontCache* KTPFontCache() {
  static CKTPSingleton<CKTPFontCache> holder;
  return holder.GetInstance();
}
