#pragma once
// CKTPFontFamilyScope: while one lives on a thread, the thread's font
// family questions (CKTPDrawHelpers::FontExists) are answered from one
// enumeration of the system's families, made at the first question, in
// place of one enumeration per question (each walks every font of every
// character set: milliseconds apiece). For work that asks about several
// faces in a row and during which the installed fonts do not change, such
// as a look being made and refreshed. Scopes nest: an inner one uses the
// outer one's enumeration. Stack objects on one thread only.
#include <windows.h>

#include <string>
#include <vector>

class CKTPFontFamilyScope {
 public:
  CKTPFontFamilyScope();
  ~CKTPFontFamilyScope();
  CKTPFontFamilyScope(const CKTPFontFamilyScope&) = delete;
  CKTPFontFamilyScope& operator=(const CKTPFontFamilyScope&) = delete;

  // The answer of the thread's outermost scope, enumerating on the first
  // question: TRUE or FALSE in *pbExists and TRUE as the result; FALSE when
  // no scope is open (the caller enumerates itself).
  static BOOL Answer(LPCWSTR lpszFaceName, BOOL* pbExists);

 private:
  BOOL m_bOuter;
  BOOL m_bEnumerated = FALSE;
  std::vector<std::wstring> m_faces;  // as enumerated, compared without regard to case
};
