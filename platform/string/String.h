#pragma once
// CString: the platform's wide string value.
//
// A value type over UTF-16 text; indices and lengths count UTF-16 units.
// Format follows the platform's wide printf (see Format.h: "%s" is wide).
// A CString cannot be passed through "..." itself: pass GetString() or cast to
// LPCWSTR. GetBuffer hands out the internal buffer until ReleaseBuffer; no
// other member may be called in between. Not synchronised: one thread at a
// time per object.

#include <windows.h>

#include <cstdarg>
#include <string>

class CString {
 public:
  CString() = default;
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  // A null pointer gives the empty string; a resource id made with
  // MAKEINTRESOURCE loads that string resource.
  CString(LPCWSTR text);
  CString(LPCWSTR text, int length);
  CString(LPCSTR text);  // converted from the ANSI code page
  explicit CString(wchar_t ch, int repeat = 1);
  explicit CString(const std::wstring& text) : m_str(text) {}

  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(LPCWSTR text);
  CString& operator=(LPCSTR text);
  CString& operator=(wchar_t ch);

  CString& operator+=(const CString& text);
  CString& operator+=(LPCWSTR text);
  CString& operator+=(wchar_t ch);

  operator LPCWSTR() const { return m_str.c_str(); }
  LPCWSTR GetString() const { return m_str.c_str(); }
  const std::wstring& str() const { return m_str; }
  int GetLength() const { return static_cast<int>(m_str.size()); }
  bool IsEmpty() const { return m_str.empty(); }
  void Empty() { m_str.clear(); }
  wchar_t GetAt(int index) const;
  void SetAt(int index, wchar_t ch);
  wchar_t operator[](int index) const { return GetAt(index); }

  int Compare(LPCWSTR text) const;
  int CompareNoCase(LPCWSTR text) const;  // ordinal, ignoring case in every script

  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString Tokenize(LPCWSTR tokens, int& start) const;

  // Index of the first match at or after start; -1 when none.
  int Find(wchar_t ch, int start = 0) const;
  int Find(LPCWSTR sub, int start = 0) const;
  int ReverseFind(wchar_t ch) const;
  int FindOneOf(LPCWSTR charSet) const;

  // Number of replacements made.
  int Replace(wchar_t oldCh, wchar_t newCh);
  int Replace(LPCWSTR oldText, LPCWSTR newText);
  int Remove(wchar_t ch);
  int Insert(int index, wchar_t ch);
  int Insert(int index, LPCWSTR text);
  int Delete(int index, int count = 1);
  void Truncate(int length);

  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();

  // White space is what iswspace accepts.
  CString& Trim();
  CString& Trim(wchar_t target);
  CString& Trim(LPCWSTR targets);
  CString& TrimLeft();
  CString& TrimLeft(wchar_t target);
  CString& TrimLeft(LPCWSTR targets);
  CString& TrimRight();
  CString& TrimRight(wchar_t target);
  CString& TrimRight(LPCWSTR targets);

  void Format(LPCWSTR format, ...);
  void Format(UINT formatId, ...);
  void FormatV(LPCWSTR format, va_list args);
  void AppendFormat(LPCWSTR format, ...);
  void AppendFormatV(LPCWSTR format, va_list args);

  // A buffer of at least minLength units (plus a terminator) holding the text.
  LPWSTR GetBuffer();
  LPWSTR GetBuffer(int minLength);
  LPWSTR GetBufferSetLength(int length);
  // Ends GetBuffer: the length is newLength, or up to the first NUL when -1.
  void ReleaseBuffer(int newLength = -1);
  void ReleaseBufferSetLength(int newLength) { ReleaseBuffer(newLength); }

  // Loads a string resource from the resource module (or the given one).
  BOOL LoadString(UINT id);
  BOOL LoadString(HINSTANCE instance, UINT id);

 private:
  std::wstring m_str;
};

using CStringW = CString;

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, LPCWSTR b);
CString operator+(LPCWSTR a, const CString& b);
CString operator+(const CString& a, wchar_t b);
CString operator+(wchar_t a, const CString& b);

inline bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
inline bool operator==(const CString& a, LPCWSTR b) { return a.Compare(b) == 0; }
inline bool operator==(LPCWSTR a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, LPCWSTR b) { return !(a == b); }
inline bool operator!=(LPCWSTR a, const CString& b) { return !(a == b); }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
