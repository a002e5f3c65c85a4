#pragma once
// CMemFile: a file held in memory.
//
// Either the file owns a buffer that grows in steps of nGrowBytes, or it is
// laid over a caller's buffer (constructor or Attach). Over a caller's buffer
// with nGrowBytes 0 the content is the whole buffer and a write past its end
// throws CMemoryException; with nGrowBytes above 0 the file starts empty and,
// when it must grow, moves to a buffer of its own (the caller's buffer is
// never reallocated or freed). Detach hands the current buffer, allocated with
// malloc when it is the file's own, to the caller, who frees it with free.
// Seeking past the end is allowed; a write there fills the gap with zeros.
// One thread at a time.

#include "platform/file/File.h"

class CMemFile : public CFile {
  DECLARE_DYNAMIC(CMemFile)
 public:
  explicit CMemFile(UINT nGrowBytes = 1024);
  CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
  ~CMemFile() override;

  void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
  BYTE* Detach();

  UINT Read(void* lpBuf, UINT nCount) override;
  void Write(const void* lpBuf, UINT nCount) override;
  ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
  ULONGLONG GetPosition() const override { return m_nPosition; }
  ULONGLONG GetLength() const override { return m_nFileSize; }
  void SetLength(ULONGLONG dwNewLen) override;
  void Flush() override {}
  void Close() override;
  void Abort() override { Close(); }

 protected:
  UINT m_nGrowBytes;
  SIZE_T m_nPosition;
  SIZE_T m_nBufferSize;
  SIZE_T m_nFileSize;
  BYTE* m_lpBuffer;
  BOOL m_bAutoDelete;  // the buffer is ours to free

 private:
  void GrowFile(SIZE_T dwNewLen);
  void FreeBuffer();
};
