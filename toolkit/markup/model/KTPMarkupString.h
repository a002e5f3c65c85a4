#pragma once
// CKTPMarkupString: a text value (every Name, every attribute text the
// builder loads, every keyword). Immutable once made; its two hashes are
// computed on first need.

#include "toolkit/markup/model/KTPMarkupObject.h"

class CKTPMarkupString : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupString)

 public:
  // nLength -1: lpszValue is NUL-terminated. A NULL text gives an empty
  // string without a buffer.
  CKTPMarkupString(LPCWSTR lpszValue = nullptr, int nLength = -1);
  ~CKTPMarkupString() override;

  // The longest text markup or a script may give a value (an attribute,
  // content, a member a script sets): a longer one is refused with
  // kTooLongMessage, as a load error or as the script call's error. Text is
  // measured, wrapped and drawn in time that grows with its length (a
  // million characters at no width make a million lines): past this a
  // tooltip or icon is no longer what the markup is.
  static constexpr int kMaxLength = 1024 * 1024;
  static const wchar_t kTooLongMessage[];

  // A new string (one reference); a NULL or empty text or a length of 0
  // gives an empty string with an empty buffer.
  static CKTPMarkupString* CreateValue(LPCWSTR lpszValue, int nLength = -1);
  // A new string of a script's argument converted to text
  // (VariantChangeType); an argument that does not convert, or a NULL
  // string, gives an empty string.
  static CKTPMarkupString* CreateFromVariant(const VARIANT& varValue);

  // Never NULL.
  LPCWSTR GetBuffer() const { return m_lpszValue ? m_lpszValue : L""; }
  operator LPCWSTR() const { return GetBuffer(); }
  int GetLength() const { return m_nLength; }
  BOOL IsEmpty() const { return m_nLength == 0; }

  // Equal texts: lengths first, then hashes, then characters (exactly, or
  // ignoring case).
  BOOL Compare(const CKTPMarkupString* pOther, BOOL bCaseSensitive) const;
  int GetCaseInsensitiveHash() const;

  int GetHashCode() const override;
  BOOL IsEqual(const CKTPMarkupObject* pObject) const override;

 private:
  void UpdateHash() const;

  // Short texts (most attribute values and names) are kept in the object:
  // a tree makes thousands of them, and a heap block each.
  static constexpr int kShortLength = 11;
  LPWSTR m_lpszValue = nullptr;
  int m_nLength = 0;
  WCHAR m_szShort[kShortLength + 1];
  mutable int m_nHashCode = 0;
  mutable int m_nCaseInsensitiveHash = 0;
};
