/*
 * Wraps a font that is normally a counted reference from the font cache. Both create methods fetch
 * a reference and pass it to Take, which drops the old one through DeleteObject. Handle reads
 * prefer the shared reference over the embedded font.
 */
#include "toolkit/common/KTPGdiObject.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CKTPGdiObject, CObject)
IMPLEMENT_DYNAMIC(CKTPFont, CKTPGdiObject)

CKTPFont::~CKTPFont() { DeleteObject(); }

BOOL CKTPFont::Take(CKTPCachedFontReference* pReference) {
  // The new count is already taken here: asking again for the same font goes from 1 to 2 and back
  // to 1.
  DeleteObject();
  m_pReference = pReference;
  return pReference != nullptr;
}

BOOL CKTPFont::CreateFontIndirect(const LOGFONTW* lpLogFont) {
  if (!lpLogFont) return Take(nullptr);
  return Take(KTPFontCache()->GetFont(*lpLogFont));
}

BOOL CKTPFont::CreateFont(int nPointSize, LPCWSTR lpszFaceName, CDC* pDC) {
  LOGFONTW lf{};
  lf.lfHeight = nPointSize;
  lf.lfCharSet = DEFAULT_CHARSET;
  // Copies at most 31 units; the zeroed structure supplies the terminator.
  if (lpszFaceName) std::wcsncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
  return Take(KTPFontCache()->GetPointFont(lf, pDC));
}

BOOL CKTPFont::DeleteObject() {
  if (m_pReference) {
    CKTPFontCache::Release(m_pReference);
    m_pReference = nullptr;
  }
  m_bDescriptorRefAdded = FALSE;
  // GDI may reuse a deleted font's handle value, so the remembered description must go too.
  m_hLastRead = nullptr;
  if (m_font.m_hObject) return m_font.DeleteObject();
  return TRUE;
}

HGDIOBJ CKTPFont::GetHandle() const {
  return m_pReference ? static_cast<HGDIOBJ>(m_pReference->GetHandle()) : m_font.m_hObject;
}

int CKTPFont::GetLogFont(LOGFONTW* pLogFont) {
  if (!pLogFont) return 0;
  HFONT hFont = static_cast<HFONT>(GetHandle());
  if (hFont && hFont == m_hLastRead) {
    *pLogFont = m_lfLastRead;
    return sizeof(LOGFONTW);
  }
  const int n = ::GetObjectW(hFont, sizeof(LOGFONTW), pLogFont);
  if (n) {
    m_hLastRead = hFont;
    m_lfLastRead = *pLogFont;
  }
  return n;
}

void CKTPFont::AddDescriptorRef() {
  if (m_bDescriptorRefAdded || !m_pReference) return;
  ::InterlockedIncrement(&m_pReference->GetDescriptor().nUseCount);
  m_bDescriptorRefAdded = TRUE;
}
