/*
 * Answers whether a font family is installed from a list of names gathered once per thread. The
 * outermost scope on a thread registers itself in t_pScope, and Answer fills that scope's list at
 * the first question, then searches it. An inner scope stays unregistered, so its own list remains
 * empty.
 */
#include "toolkit/common/drawing/KTPFontFamilyScope.h"

namespace {

// The thread's outermost open scope.
thread_local CKTPFontFamilyScope* t_pScope = nullptr;

int CALLBACK CollectFamilyProc(const LOGFONTW* pLogFont, const TEXTMETRICW*, DWORD, LPARAM lParam) {
  // Nothing filters duplicates: a family reported for several character sets is stored several
  // times, which the search tolerates.
  reinterpret_cast<std::vector<std::wstring>*>(lParam)->emplace_back(pLogFont->lfFaceName);
  return 1;
}

}  // namespace

CKTPFontFamilyScope::CKTPFontFamilyScope() : m_bOuter(t_pScope == nullptr) {
  if (m_bOuter) t_pScope = this;
}

CKTPFontFamilyScope::~CKTPFontFamilyScope() {
  // Only the registering scope clears the pointer, so closing an inner scope leaves the outer
  // answers available.
  if (m_bOuter) t_pScope = nullptr;
}

BOOL CKTPFontFamilyScope::Answer(LPCWSTR lpszFaceName, BOOL* pbExists) {
  CKTPFontFamilyScope* pScope = t_pScope;
  if (!pScope || !pbExists) return FALSE;
  if (!pScope->m_bEnumerated) {
    // The same walk FontExists makes, kept whole.
    pScope->m_bEnumerated = TRUE;
    HDC hDC = ::GetDC(nullptr);
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    ::EnumFontFamiliesExW(hDC, &lf, reinterpret_cast<FONTENUMPROCW>(&CollectFamilyProc),
                          reinterpret_cast<LPARAM>(&pScope->m_faces), 0);
    ::ReleaseDC(nullptr, hDC);
  }
  *pbExists = FALSE;
  for (const std::wstring& face : pScope->m_faces) {
    if (::lstrcmpiW(face.c_str(), lpszFaceName) == 0) {
      *pbExists = TRUE;
      break;
    }
  }
  return TRUE;
}
