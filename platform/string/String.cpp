/*
 * Wraps one std::wstring, m_str, so that callers can pass null pointers and out-of-range
 * positions: null text mostly counts as empty, and positions are clamped, ignored or answered with
 * -1 or NUL. Narrow text is converted once on entry by fromAnsi, so the rest of the code sees wide
 * text alone. Formatting goes through the V variants to platform::formatWideV, and resource text
 * through LoadString. GetBuffer lends out m_str's own storage, so its length may be wrong until
 * ReleaseBuffer sets it again.
 */
#include "platform/string/String.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "platform/core/Module.h"
#include "platform/string/Format.h"

namespace {
std::wstring fromAnsi(LPCSTR text) {
  if (text == nullptr || *text == '\0') return {};
  // With -1 as the input length the count includes the terminator: "abc" gives 4. So 0 (failure)
  // and 1 (terminator alone) both mean there is no text.
  int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (n <= 1) return {};
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), n);
  // The terminator was converted too; left in, it would count as a character of the text.
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

int clampIndex(int value, int length) { return std::clamp(value, 0, length); }

// wcschr also finds the set's own terminator, so without the last test an embedded NUL would count
// as a member of any set.
bool inSet(wchar_t ch, LPCWSTR set) { return set != nullptr && std::wcschr(set, ch) != nullptr && ch != L'\0'; }
}  // namespace

CString::CString(LPCWSTR text) {
  if (text == nullptr) return;
  // A resource id is a small number in a pointer's place. This test must come before the
  // assignment below, which would read memory at that address.
  if (IS_INTRESOURCE(text)) {
    LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text)));
    return;
  }
  m_str = text;
}

CString::CString(LPCWSTR text, int length) {
  if (text != nullptr && length > 0) m_str.assign(text, static_cast<size_t>(length));
}

CString::CString(LPCSTR text) : m_str(fromAnsi(text)) {}

CString::CString(wchar_t ch, int repeat) {
  if (repeat > 0) m_str.assign(static_cast<size_t>(repeat), ch);
}

CString& CString::operator=(LPCWSTR text) {
  if (text == nullptr)
    m_str.clear();
  else
    m_str = text;  // std::wstring handles text that points into m_str
  return *this;
}

CString& CString::operator=(LPCSTR text) {
  m_str = fromAnsi(text);
  return *this;
}

CString& CString::operator=(wchar_t ch) {
  m_str.assign(1, ch);
  return *this;
}

CString& CString::operator+=(const CString& text) {
  m_str += text.m_str;
  return *this;
}

CString& CString::operator+=(LPCWSTR text) {
  // The copy is taken before m_str grows, so text may point into m_str itself.
  if (text != nullptr) m_str += std::wstring(text);
  return *this;
}

CString& CString::operator+=(wchar_t ch) {
  m_str += ch;
  return *this;
}

wchar_t CString::GetAt(int index) const {
  return (index >= 0 && index < GetLength()) ? m_str[static_cast<size_t>(index)] : L'\0';
}

void CString::SetAt(int index, wchar_t ch) {
  if (index >= 0 && index < GetLength()) m_str[static_cast<size_t>(index)] = ch;
}

// Stops at the first NUL, so text behind an embedded NUL does not count, whereas == between two
// CStrings compares the full contents.
int CString::Compare(LPCWSTR text) const { return std::wcscmp(m_str.c_str(), text ? text : L""); }

int CString::CompareNoCase(LPCWSTR text) const {
  // The API answers 1, 2 or 3 for less, equal or greater; the next line maps these to the signs
  // that Compare's callers expect.
  int r = CompareStringOrdinal(m_str.c_str(), -1, text ? text : L"", -1, TRUE);
  return r == CSTR_LESS_THAN ? -1 : (r == CSTR_GREATER_THAN ? 1 : 0);
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  // first is clamped before count, because count's limit depends on it and must not be negative.
  // In "hello", Mid(3, 10) becomes first 3, count 2, which is "lo".
  first = clampIndex(first, GetLength());
  count = clampIndex(count, GetLength() - first);
  return CString(m_str.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
  count = clampIndex(count, GetLength());
  return Mid(GetLength() - count, count);
}

// start is the caller's cursor: begin with 0 and stop when it is -1. Leading delimiters are
// skipped, so no empty tokens appear: "a,,b" split at "," gives "a" (start 2), then "b" (start 5),
// then -1.
CString CString::Tokenize(LPCWSTR tokens, int& start) const {
  if (start < 0 || start >= GetLength()) {
    start = -1;
    return CString();
  }
  size_t from = m_str.find_first_not_of(tokens ? tokens : L"", static_cast<size_t>(start));
  if (from == std::wstring::npos) {
    start = -1;
    return CString();
  }
  size_t to = m_str.find_first_of(tokens ? tokens : L"", from);
  if (to == std::wstring::npos) to = m_str.size();
  // Steps over the delimiter. After the last token this lies beyond the text, which makes the next
  // call end the walk.
  start = static_cast<int>(to) + 1;
  return CString(m_str.substr(from, to - from));
}

int CString::Find(wchar_t ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  size_t at = m_str.find(ch, static_cast<size_t>(start));
  return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCWSTR sub, int start) const {
  // Unlike the character search, start may equal the length, so an empty sub is found at the very
  // end.
  if (sub == nullptr || start < 0 || start > GetLength()) return -1;
  size_t at = m_str.find(sub, static_cast<size_t>(start));
  return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(wchar_t ch) const {
  size_t at = m_str.rfind(ch);
  return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(LPCWSTR charSet) const {
  if (charSet == nullptr) return -1;
  size_t at = m_str.find_first_of(charSet);
  return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(wchar_t oldCh, wchar_t newCh) {
  int count = 0;
  for (wchar_t& c : m_str) {
    if (c == oldCh) {
      c = newCh;
      ++count;
    }
  }
  return count;
}

int CString::Replace(LPCWSTR oldText, LPCWSTR newText) {
  if (oldText == nullptr || *oldText == L'\0') return 0;
  const std::wstring from(oldText);
  const std::wstring to(newText ? newText : L"");
  int count = 0;
  std::wstring out;
  size_t pos = 0;
  // The search runs over the old text and resumes after each match, so inserted text is not
  // searched again: "a" to "aa" in "aba" gives "aabaa" and 2.
  for (size_t at; (at = m_str.find(from, pos)) != std::wstring::npos; pos = at + from.size()) {
    out.append(m_str, pos, at - pos);
    out += to;
    ++count;
  }
  if (count == 0) return 0;
  out.append(m_str, pos, std::wstring::npos);
  m_str.swap(out);
  return count;
}

int CString::Remove(wchar_t ch) {
  size_t before = m_str.size();
  m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
  return static_cast<int>(before - m_str.size());
}

int CString::Insert(int index, wchar_t ch) {
  // A negative index inserts at the front, one past the end appends.
  m_str.insert(static_cast<size_t>(clampIndex(index, GetLength())), 1, ch);
  return GetLength();
}

int CString::Insert(int index, LPCWSTR text) {
  if (text != nullptr) m_str.insert(static_cast<size_t>(clampIndex(index, GetLength())), std::wstring(text));
  return GetLength();
}

int CString::Delete(int index, int count) {
  // A bad index deletes nothing, while a count that runs past the end is cut by erase.
  if (index >= 0 && index < GetLength() && count > 0) {
    m_str.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  }
  return GetLength();
}

void CString::Truncate(int length) {
  if (length >= 0 && length < GetLength()) m_str.resize(static_cast<size_t>(length));
}

CString& CString::MakeUpper() {
  if (!m_str.empty()) CharUpperBuffW(m_str.data(), static_cast<DWORD>(m_str.size()));
  return *this;
}

CString& CString::MakeLower() {
  if (!m_str.empty()) CharLowerBuffW(m_str.data(), static_cast<DWORD>(m_str.size()));
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(m_str.begin(), m_str.end());
  return *this;
}

CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < m_str.size() && std::iswspace(m_str[i])) ++i;
  m_str.erase(0, i);
  return *this;
}

CString& CString::TrimRight() {
  size_t n = m_str.size();
  while (n > 0 && std::iswspace(m_str[n - 1])) --n;
  m_str.resize(n);
  return *this;
}

CString& CString::TrimLeft(wchar_t target) {
  // A NUL target makes an empty set, so nothing is trimmed.
  wchar_t set[2] = {target, L'\0'};
  return TrimLeft(set);
}

CString& CString::TrimRight(wchar_t target) {
  wchar_t set[2] = {target, L'\0'};
  return TrimRight(set);
}

CString& CString::TrimLeft(LPCWSTR targets) {
  size_t i = 0;
  while (i < m_str.size() && inSet(m_str[i], targets)) ++i;
  m_str.erase(0, i);
  return *this;
}

CString& CString::TrimRight(LPCWSTR targets) {
  size_t n = m_str.size();
  while (n > 0 && inSet(m_str[n - 1], targets)) --n;
  m_str.resize(n);
  return *this;
}

// Trimming the right end first leaves TrimLeft fewer characters to move.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(wchar_t target) { return TrimRight(target).TrimLeft(target); }
CString& CString::Trim(LPCWSTR targets) { return TrimRight(targets).TrimLeft(targets); }

// The result is complete before m_str is replaced, so an argument may point into this string's own
// text.
void CString::FormatV(LPCWSTR format, va_list args) { m_str = platform::formatWideV(format, args); }

void CString::Format(LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::Format(UINT formatId, ...) {
  CString format;
  format.LoadString(formatId);
  va_list args;
  va_start(args, formatId);
  FormatV(format, args);
  va_end(args);
}

void CString::AppendFormatV(LPCWSTR format, va_list args) { m_str += platform::formatWideV(format, args); }

void CString::AppendFormat(LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  AppendFormatV(format, args);
  va_end(args);
}

LPWSTR CString::GetBuffer() { return m_str.data(); }

LPWSTR CString::GetBuffer(int minLength) {
  // Growth fills with NULs, which lets ReleaseBuffer(-1) find the end of what the caller wrote. A
  // smaller or negative minLength changes nothing.
  if (minLength > GetLength()) m_str.resize(static_cast<size_t>(minLength));
  return m_str.data();
}

LPWSTR CString::GetBufferSetLength(int length) {
  m_str.resize(static_cast<size_t>(std::max(length, 0)));
  return m_str.data();
}

void CString::ReleaseBuffer(int newLength) {
  // The search is bounded because a caller may fill the buffer to the brim. With 10 units and
  // "abc" written, the length becomes 3.
  if (newLength < 0) newLength = static_cast<int>(wcsnlen(m_str.c_str(), m_str.size()));
  // Can shorten the text but not extend it.
  m_str.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

BOOL CString::LoadString(UINT id) { return LoadString(AfxGetResourceHandle(), id); }

BOOL CString::LoadString(HINSTANCE instance, UINT id) {
  const wchar_t* resource = nullptr;
  // With a buffer size of 0, LoadStringW stores a pointer to the resource text itself and returns
  // its length. That text need not end in a NUL, so it is copied by length below.
  int length = ::LoadStringW(instance, id, reinterpret_cast<LPWSTR>(&resource), 0);
  if (length <= 0 || resource == nullptr) {
    // Drops earlier text, so a failed load cannot leave the old value behind.
    m_str.clear();
    return FALSE;
  }
  m_str.assign(resource, static_cast<size_t>(length));
  return TRUE;
}

CString operator+(const CString& a, const CString& b) { return CString(a.str() + b.str()); }
CString operator+(const CString& a, LPCWSTR b) { return CString(a.str() + (b ? b : L"")); }
CString operator+(LPCWSTR a, const CString& b) { return CString((a ? std::wstring(a) : std::wstring()) + b.str()); }
CString operator+(const CString& a, wchar_t b) { return CString(a.str() + b); }
CString operator+(wchar_t a, const CString& b) { return CString(std::wstring(1, a) + b.str()); }
