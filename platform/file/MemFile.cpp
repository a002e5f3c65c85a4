/*
 * Implements the file interface over a block of memory, with separate values for capacity
 * (m_nBufferSize), content length (m_nFileSize) and position. Write and SetLength call GrowFile
 * when the capacity is too small, then zero any gap before the length moves. m_bAutoDelete records
 * whether the block belongs to the file and so decides between realloc and copying, and whether
 * FreeBuffer frees it.
 */
#include "platform/file/MemFile.h"

#include <cstdlib>
#include <cstring>
#include <limits>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

namespace {
// Memory files above this size would not fit a 32-bit length as the library
// reports it in places; nothing here needs more.
constexpr ULONGLONG kMaxLength = 0xFFFFFFFFull;
}  // namespace

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes),
      m_nPosition(0),
      m_nBufferSize(0),
      m_nFileSize(0),
      m_lpBuffer(nullptr),
      m_bAutoDelete(TRUE) {}

// The delegated constructor must run first: Attach starts with FreeBuffer, which reads the pointer
// and the ownership flag.
CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : CMemFile(nGrowBytes) {
  Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() { FreeBuffer(); }

// Leaves an empty file marked as owning, so the next GrowFile can call realloc on a null pointer.
// The growth step is kept.
void CMemFile::FreeBuffer() {
  if (m_lpBuffer && m_bAutoDelete) std::free(m_lpBuffer);
  m_lpBuffer = nullptr;
  m_nBufferSize = 0;
  m_nFileSize = 0;
  m_nPosition = 0;
  m_bAutoDelete = TRUE;
}

// Releases the present buffer first, so lpBuffer must not be one this file owns. A 100-byte buffer
// gives length 100 with nGrowBytes 0, but length 0 and capacity 100 otherwise.
void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
  FreeBuffer();
  m_nGrowBytes = nGrowBytes;
  m_lpBuffer = lpBuffer;
  m_nBufferSize = lpBuffer ? nBufferSize : 0;
  m_nFileSize = nGrowBytes == 0 ? m_nBufferSize : 0;
  m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach() {
  BYTE* buffer = m_lpBuffer;
  // Cleared so that FreeBuffer resets the sizes without freeing the block being handed over.
  // Length and position are lost here, so read them beforehand.
  m_lpBuffer = nullptr;
  FreeBuffer();
  return buffer;
}

void CMemFile::Close() { FreeBuffer(); }

// Raises the capacity only. The new bytes are uninitialised and the callers must fill them. With a
// step of 1024, a request for 1500 allocates 2048.
void CMemFile::GrowFile(SIZE_T dwNewLen) {
  if (dwNewLen <= m_nBufferSize) return;
  if (m_nGrowBytes == 0 || dwNewLen > kMaxLength) AfxThrowMemoryException();
  SIZE_T newSize = m_nBufferSize;
  if (newSize < dwNewLen) {
    // Round up to the growth step; the step bounds the waste, not the growth.
    newSize = ((dwNewLen + m_nGrowBytes - 1) / m_nGrowBytes) * m_nGrowBytes;
  }
  BYTE* grown = nullptr;
  if (m_bAutoDelete) {
    // Kept in a local until checked, since a failed realloc leaves the old block valid and still
    // owned.
    grown = static_cast<BYTE*>(std::realloc(m_lpBuffer, newSize));
    if (grown == nullptr) AfxThrowMemoryException();
  } else {
    grown = static_cast<BYTE*>(std::malloc(newSize));
    if (grown == nullptr) AfxThrowMemoryException();
    if (m_nFileSize) std::memcpy(grown, m_lpBuffer, m_nFileSize);
  }
  m_lpBuffer = grown;
  m_nBufferSize = newSize;
  m_bAutoDelete = TRUE;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0 || m_nPosition >= m_nFileSize) return 0;
  if (lpBuf == nullptr) AfxThrowInvalidArgException();
  const SIZE_T available = m_nFileSize - m_nPosition;
  const UINT read = available < nCount ? static_cast<UINT>(available) : nCount;
  std::memcpy(lpBuf, m_lpBuffer + m_nPosition, read);
  m_nPosition += read;
  return read;
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  if (lpBuf == nullptr) AfxThrowInvalidArgException();
  // Added in 64 bits so the sum cannot wrap where SIZE_T has 32.
  const ULONGLONG newEnd = static_cast<ULONGLONG>(m_nPosition) + nCount;
  if (newEnd > kMaxLength) AfxThrowMemoryException();
  GrowFile(static_cast<SIZE_T>(newEnd));
  // With length 10 and position 15, bytes 10 to 14 are zeroed before the data goes in at 15.
  if (m_nPosition > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
  std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
  m_nPosition = static_cast<SIZE_T>(newEnd);
  if (m_nPosition > m_nFileSize) m_nFileSize = m_nPosition;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom) {
  LONGLONG base = 0;
  if (nFrom == current) {
    base = static_cast<LONGLONG>(m_nPosition);
  } else if (nFrom == end) {
    base = static_cast<LONGLONG>(m_nFileSize);
  } else if (nFrom != begin) {
    AfxThrowInvalidArgException();
  }
  // Negating after the cast to unsigned also works for the smallest LONGLONG, which has no
  // positive counterpart. Both tests come before the position changes.
  if ((lOff < 0 && -static_cast<ULONGLONG>(lOff) > static_cast<ULONGLONG>(base)) ||
      (lOff > 0 && static_cast<ULONGLONG>(base) + static_cast<ULONGLONG>(lOff) > kMaxLength)) {
    AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
  }
  m_nPosition = static_cast<SIZE_T>(base + lOff);
  return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen) {
  if (dwNewLen > kMaxLength) AfxThrowMemoryException();
  const SIZE_T length = static_cast<SIZE_T>(dwNewLen);
  if (length > m_nBufferSize) GrowFile(length);
  // The buffer does not shrink with the length, so these bytes may hold old content from before a
  // cut.
  if (length > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, length - m_nFileSize);
  m_nFileSize = length;
  if (m_nPosition > length) m_nPosition = length;
}
