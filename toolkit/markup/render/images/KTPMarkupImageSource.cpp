#include "toolkit/markup/render/images/KTPMarkupImageSource.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "toolkit/common/images/KTPIconImage.h"

BOOL KTPMarkupImageSourceHasPrefix(LPCWSTR lpszSource, LPCWSTR lpszPrefix) {
  return lpszSource && std::wcsncmp(lpszSource, lpszPrefix, std::wcslen(lpszPrefix)) == 0;
}

BOOL KTPMarkupImageSourceEndsWith(LPCWSTR lpszSource, LPCWSTR lpszEnding) {
  if (!lpszSource) return FALSE;
  const size_t nSource = std::wcslen(lpszSource);
  const size_t nEnding = std::wcslen(lpszEnding);
  return nSource >= nEnding && _wcsicmp(lpszSource + nSource - nEnding, lpszEnding) == 0;
}

BOOL KTPMarkupImageSourceIsDigits(LPCWSTR lpszSource) {
  if (!lpszSource || !*lpszSource) return FALSE;
  for (LPCWSTR p = lpszSource; *p; ++p)
    if (*p < L'0' || *p > L'9') return FALSE;
  return TRUE;
}

LPCWSTR KTPMarkupImageSourceResourceName(LPCWSTR lpszSource) {
  LPCWSTR lpszName = lpszSource + 6;  // after "res://"
  if (lpszName[0] != L'#' || !KTPMarkupImageSourceIsDigits(lpszName + 1) || std::wcslen(lpszName + 1) > 5)
    return lpszName;
  const long nId = std::wcstol(lpszName + 1, nullptr, 10);
  return nId >= 1 && nId <= 0xFFFF ? MAKEINTRESOURCEW(nId) : lpszName;
}

BOOL KTPMarkupIsImageSizeAllowed(ULONGLONG nWidth, ULONGLONG nHeight) {
  if (nWidth == 0 || nHeight == 0) return FALSE;
  if (nWidth > kKTPMarkupMaxImageSide || nHeight > kKTPMarkupMaxImageSide) return FALSE;
  return nWidth * nHeight <= kKTPMarkupMaxImagePixels;
}

namespace {

ULONG BigEndian32(const BYTE* p) {
  return (static_cast<ULONG>(p[0]) << 24) | (static_cast<ULONG>(p[1]) << 16) | (static_cast<ULONG>(p[2]) << 8) | p[3];
}
ULONG BigEndian16(const BYTE* p) { return (static_cast<ULONG>(p[0]) << 8) | p[1]; }
ULONG LittleEndian16(const BYTE* p) { return p[0] | (static_cast<ULONG>(p[1]) << 8); }
LONG LittleEndian32(const BYTE* p) {
  return static_cast<LONG>(p[0] | (static_cast<ULONG>(p[1]) << 8) | (static_cast<ULONG>(p[2]) << 16) |
                           (static_cast<ULONG>(p[3]) << 24));
}

// What the header says, from the bytes at the stream's start.
enum class HeaderVerdict { Allowed, Refused, Unknown };

HeaderVerdict Judge(ULONGLONG nWidth, ULONGLONG nHeight) {
  return KTPMarkupIsImageSizeAllowed(nWidth, nHeight) ? HeaderVerdict::Allowed : HeaderVerdict::Refused;
}

HeaderVerdict JudgePng(const BYTE* p, ULONG n) {
  static const BYTE kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (n < 8 || std::memcmp(p, kSignature, 8) != 0) return HeaderVerdict::Unknown;
  // The first chunk must be IHDR: width and height, big-endian.
  if (n < 24 || std::memcmp(p + 12, "IHDR", 4) != 0) return HeaderVerdict::Refused;
  return Judge(BigEndian32(p + 16), BigEndian32(p + 20));
}

HeaderVerdict JudgeGif(const BYTE* p, ULONG n) {
  if (n < 6 || (std::memcmp(p, "GIF87a", 6) != 0 && std::memcmp(p, "GIF89a", 6) != 0)) return HeaderVerdict::Unknown;
  if (n < 10) return HeaderVerdict::Refused;
  // The logical screen; frames lie within it, or the decoder clips them.
  return Judge(LittleEndian16(p + 6), LittleEndian16(p + 8));
}

HeaderVerdict JudgeBmp(const BYTE* p, ULONG n) {
  if (n < 2 || p[0] != 'B' || p[1] != 'M') return HeaderVerdict::Unknown;
  if (n < 26) return HeaderVerdict::Refused;
  const ULONG nHeaderSize = static_cast<ULONG>(LittleEndian32(p + 14));
  if (nHeaderSize == 12) return Judge(LittleEndian16(p + 18), LittleEndian16(p + 20));
  const LONG nWidth = LittleEndian32(p + 18);
  // A negative height is a top-down bitmap; its magnitude (in 64 bits:
  // INT_MIN has none in 32) is the size.
  const LONGLONG nHeight = LittleEndian32(p + 22);
  if (nWidth <= 0) return HeaderVerdict::Refused;
  return Judge(static_cast<ULONGLONG>(nWidth), static_cast<ULONGLONG>(nHeight < 0 ? -nHeight : nHeight));
}

HeaderVerdict JudgeIco(const BYTE* p, ULONG n) {
  // Reserved 0, type 1 (icon) or 2 (cursor), a count.
  if (n < 6 || LittleEndian16(p) != 0 || (LittleEndian16(p + 2) != 1 && LittleEndian16(p + 2) != 2))
    return HeaderVerdict::Unknown;
  const ULONG nCount = LittleEndian16(p + 4);
  if (nCount == 0) return HeaderVerdict::Refused;
  // The entries' own sizes are a byte each (0 for 256): what an entry's
  // image may claim beyond that is the decoder's to refuse, and the
  // entry's byte count must lie in the file.
  return HeaderVerdict::Allowed;
}

HeaderVerdict JudgeJpeg(const BYTE* p, ULONG n) {
  if (n < 3 || p[0] != 0xFF || p[1] != 0xD8 || p[2] != 0xFF) return HeaderVerdict::Unknown;
  // The markers up to the first start-of-frame, which carries the size.
  ULONG i = 2;
  while (i + 4 <= n) {
    if (p[i] != 0xFF) return HeaderVerdict::Refused;
    const BYTE marker = p[i + 1];
    if (marker == 0xFF) {
      ++i;
      continue;
    }
    const ULONG nLength = BigEndian16(p + i + 2);
    const bool bFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (bFrame) {
      if (i + 9 > n) return HeaderVerdict::Unknown;
      return Judge(BigEndian16(p + i + 7), BigEndian16(p + i + 5));
    }
    if (nLength < 2) return HeaderVerdict::Refused;
    i += 2 + nLength;
  }
  return HeaderVerdict::Unknown;
}

}  // namespace

BOOL KTPMarkupCheckImageHeader(IStream* pStream) {
  if (!pStream) return FALSE;
  // Enough for every header above and the usual JPEG tables before the frame.
  constexpr ULONG kHeaderBytes = 4096;
  BYTE bytes[kHeaderBytes];
  LARGE_INTEGER zero = {};
  if (FAILED(pStream->Seek(zero, STREAM_SEEK_SET, nullptr))) return FALSE;
  ULONG nRead = 0;
  const HRESULT hr = pStream->Read(bytes, kHeaderBytes, &nRead);
  pStream->Seek(zero, STREAM_SEEK_SET, nullptr);
  if (FAILED(hr)) return FALSE;
  nRead = std::min(nRead, kHeaderBytes);
  for (HeaderVerdict (*pfnJudge)(const BYTE*, ULONG) : {&JudgePng, &JudgeGif, &JudgeBmp, &JudgeIco, &JudgeJpeg}) {
    const HeaderVerdict verdict = pfnJudge(bytes, nRead);
    if (verdict == HeaderVerdict::Unknown) continue;
    if (verdict == HeaderVerdict::Refused) return FALSE;
    // The system's icon decoder inflates an icon's PNG images whole: each
    // is read by the toolkit's own decoder first.
    return pfnJudge != &JudgeIco || KTPCheckIcoStreamPngs(pStream);
  }
  return TRUE;
}
