/*
 * Turns raw bytes into NUL-terminated wide text in the caller's buffer. KTPDecodeText looks at the
 * leading bytes and hands the data to CopyUnicodeBytes when it is already in two-byte units, or to
 * DecodeCodePage when it needs conversion. Both take the room from *pnCapacity and overwrite it
 * only on success, so a failed call leaves the count as it was.
 */
#include "toolkit/common/resources/KTPTextDecoder.h"

#include <cstring>

namespace {

// The bytes may sit at any address, so the units are copied bytewise.
BOOL CopyUnicodeBytes(wchar_t* lpszOut, UINT* pnCapacity, const BYTE* pBytes, UINT nCount) {
  // Zero is tested first because the unsigned subtraction would wrap; a room of 10 takes at most 9
  // units.
  if (*pnCapacity == 0 || nCount > *pnCapacity - 1) return FALSE;
  std::memcpy(lpszOut, pBytes, static_cast<size_t>(nCount) * sizeof(wchar_t));
  lpszOut[nCount] = L'\0';
  *pnCapacity = nCount;
  return TRUE;
}

BOOL DecodeCodePage(UINT nCodePage, const BYTE* pBytes, UINT nLength, wchar_t* lpszOut, UINT* pnCapacity) {
  if (*pnCapacity == 0) return FALSE;
  const UINT nBytes = KTPStrLenA(reinterpret_cast<const char*>(pBytes), nLength);
  if (nBytes == 0) {
    lpszOut[0] = L'\0';
    *pnCapacity = 0;
    return TRUE;
  }
  // One unit of the room stays for the NUL, so the text never runs past it.
  const UINT nRoom = *pnCapacity - 1;
  // MultiByteToWideChar given a room of 0 returns the size needed instead of writing, and the NUL
  // would then land outside the buffer.
  if (nRoom == 0) return FALSE;
  const int nChars = ::MultiByteToWideChar(nCodePage, 0, reinterpret_cast<const char*>(pBytes),
                                           static_cast<int>(nBytes), lpszOut, static_cast<int>(nRoom));
  // Relies on KTPDecodeText having cleared the last error, so a zero left from earlier calls is
  // not mistaken for a failure here.
  if (nChars == 0 && ::GetLastError() != ERROR_SUCCESS) return FALSE;
  lpszOut[nChars] = L'\0';
  *pnCapacity = static_cast<UINT>(nChars);
  return TRUE;
}

BOOL LooksLikeUnicode(const BYTE* pBytes, UINT nLength) {
  return ::IsTextUnicode(pBytes, static_cast<int>(nLength), nullptr);
}

}  // namespace

UINT KTPStrLenA(const char* lpsz, UINT nMaximum) {
  if (!lpsz) return 0;
  const void* pEnd = std::memchr(lpsz, 0, nMaximum);
  return pEnd ? static_cast<UINT>(static_cast<const char*>(pEnd) - lpsz) : nMaximum;
}

BOOL KTPCopyUnicodeText(wchar_t* lpszOut, UINT* pnCapacity, const wchar_t* lpszText, UINT nCount) {
  if (!lpszOut || !pnCapacity || (!lpszText && nCount)) return FALSE;
  return CopyUnicodeBytes(lpszOut, pnCapacity, reinterpret_cast<const BYTE*>(lpszText), nCount);
}

BOOL KTPDecodeText(const BYTE* pBytes, UINT nLength, wchar_t* lpszOut, UINT* pnCapacity) {
  if (!pBytes || !lpszOut || !pnCapacity) return FALSE;
  ::SetLastError(ERROR_SUCCESS);

  // An odd last byte is dropped: 7 bytes give (7 - 2) / 2 = 2 units.
  if (nLength > 2 && pBytes[0] == 0xFF && pBytes[1] == 0xFE)
    return CopyUnicodeBytes(lpszOut, pnCapacity, pBytes + 2, (nLength - 2) / 2);
  if (nLength == 0) {
    if (*pnCapacity == 0) return FALSE;
    lpszOut[0] = L'\0';
    *pnCapacity = 0;
    return TRUE;
  }
  if (nLength >= 4 && pBytes[0] == 0xEF && pBytes[1] == 0xBB && pBytes[2] == 0xBF)
    return DecodeCodePage(CP_UTF8, pBytes + 3, nLength - 3, lpszOut, pnCapacity);
  if (LooksLikeUnicode(pBytes, nLength)) return CopyUnicodeBytes(lpszOut, pnCapacity, pBytes, nLength / 2);
  return DecodeCodePage(CP_ACP, pBytes, nLength, lpszOut, pnCapacity);
}
