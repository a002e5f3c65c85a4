#pragma once
// CStdioFile: a disk file read and written as lines of text.
//
// Encoding: when a file opened for reading in text mode starts with a byte
// order mark, its text is UTF-16 little-endian (FF FE) or UTF-8 (EF BB BF) and
// the mark is skipped; any other file is narrow text in the ANSI code page.
// WriteString writes in the encoding the file was found in (the ANSI code
// page for a new file, where characters outside it become the code page's
// default character). In text mode a line ends at LF and a CR before it is
// dropped on reading; WriteString writes each LF as CR LF. In binary mode
// (typeBinary) nothing is translated. Read and Write move raw bytes.
// One thread at a time.

#include <string>
#include <vector>

#include "platform/file/File.h"

class CStdioFile : public CFile {
  DECLARE_DYNAMIC(CStdioFile)
 public:
  CStdioFile();
  CStdioFile(LPCWSTR lpszFileName, UINT nOpenFlags);  // throws CFileException

  BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

  // The next line without its line end; FALSE at the end of the file when no
  // character was left.
  virtual BOOL ReadString(CString& rString);
  // Up to nMax - 1 characters of the current line including its LF,
  // NUL-terminated; the rest of a longer line comes with the next call. NULL at
  // the end of the file.
  virtual LPWSTR ReadString(LPWSTR lpsz, UINT nMax);
  virtual void WriteString(LPCWSTR lpsz);

  UINT Read(void* lpBuf, UINT nCount) override;
  void Write(const void* lpBuf, UINT nCount) override;
  ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
  ULONGLONG GetPosition() const override;
  void SetLength(ULONGLONG dwNewLen) override;
  void Flush() override;
  void Close() override;
  void Abort() override;

 private:
  enum class Encoding { ansi, utf8, utf16 };

  bool NextByte(BYTE& value);
  bool ReadLine(std::wstring& line, bool& ended);
  void DropReadAhead();
  CString Decode(const std::string& bytes) const;

  Encoding m_encoding = Encoding::ansi;
  bool m_bText = true;
  std::vector<BYTE> m_readAhead;
  size_t m_readPos = 0;
  std::wstring m_pending;  // the unreturned rest of a line split by the buffer form
  bool m_bPendingEnded = false;
};
