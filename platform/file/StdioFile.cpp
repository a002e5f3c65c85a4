/*
 * Adds line and encoding handling on top of CFile. Line reads pull bytes through a read-ahead
 * block, so the system's file position runs ahead of the caller's; Seek and GetPosition correct
 * for the unread part. Open detects the encoding, which then governs both ReadLine and
 * WriteString. Characters that did not fit the caller's buffer wait in m_pending and are served
 * before any further bytes.
 */
#include "platform/file/StdioFile.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {
constexpr size_t kReadAhead = 4096;
}  // namespace

CStdioFile::CStdioFile() = default;

CStdioFile::CStdioFile(LPCWSTR lpszFileName, UINT nOpenFlags) {
  CFileException error;
  if (!Open(lpszFileName, nOpenFlags, &error))
    AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

// The text state is reset only once the base class has opened the file. If examining the mark
// fails, the file is closed again, so FALSE always leaves this attempt without an open file.
BOOL CStdioFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  if (!CFile::Open(lpszFileName, nOpenFlags, pError)) return FALSE;
  m_bText = (nOpenFlags & typeBinary) == 0;
  m_encoding = Encoding::ansi;
  DropReadAhead();
  // A write-only handle cannot be read to look for a mark, so its text stays ANSI.
  if (!m_bText || (nOpenFlags & 3) == modeWrite) return TRUE;
  try {
    BYTE mark[3] = {};
    // Calls the base class directly, leaving the read-ahead block empty.
    const UINT read = CFile::Read(mark, sizeof(mark));
    UINT skip = 0;
    if (read >= 2 && mark[0] == 0xFF && mark[1] == 0xFE) {
      m_encoding = Encoding::utf16;
      skip = 2;
    } else if (read == 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF) {
      m_encoding = Encoding::utf8;
      skip = 3;
    }
    // With no mark, skip is 0 and the bytes just examined will be read again as text.
    CFile::Seek(skip, begin);
  } catch (CFileException* e) {
    if (pError) {
      pError->m_cause = e->m_cause;
      pError->m_lOsError = e->m_lOsError;
      pError->m_strFileName = lpszFileName;
    }
    e->Delete();
    CFile::Abort();
    return FALSE;
  }
  return TRUE;
}

// Does not move the system position. Code that continues in the same file must account for the
// unread bytes first, as Seek does.
void CStdioFile::DropReadAhead() {
  m_readAhead.clear();
  m_readPos = 0;
  m_pending.clear();
  m_bPendingEnded = false;
}

bool CStdioFile::NextByte(BYTE& value) {
  if (m_readPos == m_readAhead.size()) {
    m_readAhead.resize(kReadAhead);
    const UINT read = CFile::Read(m_readAhead.data(), static_cast<UINT>(kReadAhead));
    // Cut to what arrived, so that size minus m_readPos is always the number of unread bytes. At
    // the end of the file the block becomes empty.
    m_readAhead.resize(read);
    m_readPos = 0;
    if (read == 0) return false;
  }
  value = m_readAhead[m_readPos++];
  return true;
}

CString CStdioFile::Decode(const std::string& bytes) const {
  if (bytes.empty()) return CString();
  const UINT codePage = m_encoding == Encoding::utf8 ? CP_UTF8 : CP_ACP;
  const int size = static_cast<int>(bytes.size());
  // The first call only measures, the second fills a string of that length.
  const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  if (length <= 0) return CString();
  std::wstring text(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), length);
  return CString(text);
}

// One line into `line` without its line end; `ended` tells whether a line end
// was found. False when the file had nothing left.
bool CStdioFile::ReadLine(std::wstring& line, bool& ended) {
  line.clear();
  ended = false;
  // The flag is tested as well because the leftover may be just the line end, with m_pending
  // empty. A CR before that end was already removed when the line was first read.
  if (!m_pending.empty() || m_bPendingEnded) {
    line.swap(m_pending);
    ended = m_bPendingEnded;
    m_pending.clear();
    m_bPendingEnded = false;
    return true;
  }
  bool any = false;
  if (m_encoding == Encoding::utf16) {
    BYTE low = 0;
    BYTE high = 0;
    while (NextByte(low)) {
      if (!NextByte(high)) break;  // an odd last byte is not a character
      // Separates an empty line from the end of the file: a lone LF returns true with an empty
      // line.
      any = true;
      // The low byte comes first: 41 00 becomes 0x0041, the letter A.
      const wchar_t ch = static_cast<wchar_t>(low | (high << 8));
      if (ch == L'\n') {
        ended = true;
        break;
      }
      line.push_back(ch);
    }
  } else {
    std::string bytes;
    BYTE value = 0;
    while (NextByte(value)) {
      any = true;
      if (value == '\n') {
        ended = true;
        break;
      }
      bytes.push_back(static_cast<char>(value));
    }
    // Decoded as a whole line, so a multibyte character that straddles two read-ahead blocks is
    // still complete.
    line = Decode(bytes).str();
  }
  // A CR at the very end of the file, with no LF after it, is kept.
  if (ended && m_bText && !line.empty() && line.back() == L'\r') line.pop_back();
  return any;
}

BOOL CStdioFile::ReadString(CString& rString) {
  std::wstring line;
  bool ended = false;
  if (!ReadLine(line, ended)) {
    rString.Empty();
    return FALSE;
  }
  rString = CString(line);
  return TRUE;
}

LPWSTR CStdioFile::ReadString(LPWSTR lpsz, UINT nMax) {
  if (lpsz == nullptr || nMax == 0) AfxThrowInvalidArgException();
  std::wstring line;
  bool ended = false;
  if (!ReadLine(line, ended)) {
    lpsz[0] = L'\0';
    return nullptr;
  }
  // ReadLine removed the LF, but this form returns it. A result without one was cut to fit or is
  // an unterminated last line.
  if (ended) line.push_back(L'\n');
  const size_t room = nMax - 1;
  if (line.size() > room) {
    m_pending.assign(line, room, std::wstring::npos);
    // The LF moves from the text to the flag, because ReadLine reports it separately. With "abc"
    // and nMax 4, the first call returns abc and the next returns only the LF.
    if (!m_pending.empty() && m_pending.back() == L'\n' && ended) {
      m_pending.pop_back();
      m_bPendingEnded = true;
    }
    line.resize(room);
  }
  std::memcpy(lpsz, line.data(), line.size() * sizeof(wchar_t));
  lpsz[line.size()] = L'\0';
  return lpsz;
}

void CStdioFile::WriteString(LPCWSTR lpsz) {
  if (lpsz == nullptr) AfxThrowInvalidArgException();
  std::wstring text;
  for (const wchar_t* p = lpsz; *p; ++p) {
    if (*p == L'\n' && m_bText) text.push_back(L'\r');
    text.push_back(*p);
  }
  // WideCharToMultiByte reports a zero length as an error, so an empty string must stop here.
  if (text.empty()) return;
  if (m_encoding == Encoding::utf16) {
    Write(text.data(), static_cast<UINT>(text.size() * sizeof(wchar_t)));
    return;
  }
  const UINT codePage = m_encoding == Encoding::utf8 ? CP_UTF8 : CP_ACP;
  const int size =
      WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  if (size <= 0)
    AfxThrowFileException(CFileException::genericException, static_cast<LONG>(GetLastError()), m_strFileName);
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
  Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

// Discards the rest of a split line, whose bytes have already been consumed. With 10 bytes still
// read ahead and 100 requested, 10 are copied and up to 90 come from the file.
UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
  m_pending.clear();
  m_bPendingEnded = false;
  UINT done = 0;
  BYTE* out = static_cast<BYTE*>(lpBuf);
  while (done < nCount && m_readPos < m_readAhead.size()) out[done++] = m_readAhead[m_readPos++];
  if (done < nCount) done += CFile::Read(out + done, nCount - done);
  return done;
}

// Writes, seeks and length changes first give back the bytes read ahead, so
// the system's position is the one the caller sees.
void CStdioFile::Write(const void* lpBuf, UINT nCount) {
  Seek(0, current);
  CFile::Write(lpBuf, nCount);
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
  const LONGLONG unread = static_cast<LONGLONG>(m_readAhead.size() - m_readPos);
  // If 4096 bytes were read ahead from offset 0 and 100 used, Seek(0, current) moves back 3996 and
  // lands on 100. The other origins are absolute and need no correction.
  if (unread && nFrom == current) lOff -= unread;
  DropReadAhead();
  return CFile::Seek(lOff, nFrom);
}

// Makes the same correction as Seek but keeps the read-ahead block.
ULONGLONG CStdioFile::GetPosition() const {
  return CFile::GetPosition() - static_cast<ULONGLONG>(m_readAhead.size() - m_readPos);
}

void CStdioFile::SetLength(ULONGLONG dwNewLen) {
  Seek(0, current);
  CFile::SetLength(dwNewLen);
}

// WriteString holds no text back, so flushing the system's buffers is enough and the read-ahead
// can stay.
void CStdioFile::Flush() { CFile::Flush(); }

void CStdioFile::Close() {
  // Done first because CFile::Close may throw.
  DropReadAhead();
  CFile::Close();
}

void CStdioFile::Abort() {
  DropReadAhead();
  CFile::Abort();
}
