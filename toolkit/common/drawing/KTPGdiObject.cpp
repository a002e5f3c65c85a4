/*
 * Holds one GDI object for an owner, normally as a counted reference from the font or brush cache.
 * The create methods ask the cache for a reference and pass it to Take, which lets go of the
 * previous one and stores the new one. Handle and descriptor queries then go through that
 * reference.
 */
#include "toolkit/common/drawing/KTPGdiObject.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CKTPGdiObject, CObject)
IMPLEMENT_DYNAMIC(CKTPFont, CKTPGdiObject)
IMPLEMENT_DYNAMIC(CKTPBrush, CKTPGdiObject)

CKTPGdiObject::~CKTPGdiObject() {
  // The derived destructors released already; this only catches a
  // reference taken without an own object.
  if (m_pReference) CKTPGdiObjectCacheBase::Release(m_pReference);
}

BOOL CKTPGdiObject::Take(CKTPCachedGdiObjectReferenceBase* pReference) {
  // The caller's cache lookup has already counted pReference, so releasing the old reference here
  // cannot destroy the object when both are the same one.
  DeleteObject();
  m_pReference = pReference;
  return pReference != nullptr;
}

BOOL CKTPGdiObject::DeleteObject() {
  if (m_pReference) {
    CKTPGdiObjectCacheBase::Release(m_pReference);
    m_pReference = nullptr;
  }
  // Cleared with the reference, so that AddDescriptorRef can count the next one.
  m_bDescriptorRefAdded = FALSE;
  if (m_pOwnObject && m_pOwnObject->m_hObject) return m_pOwnObject->DeleteObject();
  return TRUE;
}

HGDIOBJ CKTPGdiObject::GetHandle() const {
  if (m_pReference) return m_pReference->GetHandle();
  return m_pOwnObject ? m_pOwnObject->m_hObject : nullptr;
}

KTPGDIOBJECTDESCRIPTOR* CKTPGdiObject::GetDescriptor() const {
  return m_pReference ? m_pReference->GetDescriptor() : nullptr;
}

void CKTPGdiObject::AddDescriptorRef() {
  if (m_bDescriptorRefAdded || !m_pReference) return;
  ::InterlockedIncrement(&m_pReference->GetDescriptor()->nUseCount);
  m_bDescriptorRefAdded = TRUE;
}

// The release must happen here: by the time the base destructor runs, m_font is already destroyed
// and m_pOwnObject must not be used.
CKTPFont::~CKTPFont() { DeleteObject(); }

BOOL CKTPFont::CreateFontIndirect(const LOGFONTW* lpLogFont) {
  // GDI may reuse a handle value once a font is deleted, so the remembered LOGFONT must not
  // survive a change of font.
  m_hLastRead = nullptr;
  return Take(lpLogFont ? KTPFontCache()->GetFont(*lpLogFont) : nullptr);
}

BOOL CKTPFont::CreateFont(int nPointSize, LPCWSTR lpszFaceName, CDC* pDC) {
  LOGFONTW lf{};
  lf.lfHeight = nPointSize;
  lf.lfCharSet = DEFAULT_CHARSET;
  if (lpszFaceName) std::wcsncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
  m_hLastRead = nullptr;
  return Take(KTPFontCache()->GetPointFont(lf, pDC));
}

CKTPFont::operator CFont*() { return m_pReference ? static_cast<CFont*>(m_pReference->GetObject()) : &m_font; }

int CKTPFont::GetLogFont(LOGFONTW* pLogFont) {
  if (!pLogFont) return 0;
  HFONT hFont = static_cast<HFONT>(GetHandle());
  // The null test keeps an empty wrapper from matching the initial null m_hLastRead.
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

CKTPBrush::~CKTPBrush() { DeleteObject(); }

BOOL CKTPBrush::CreateSolidBrush(COLORREF clr) {
  const LOGBRUSH lb{BS_SOLID, clr, 0};
  return Take(KTPBrushCache()->GetBrush(lb));
}

BOOL CKTPBrush::CreatePatternBrush(CBitmap* pBitmap) {
  if (!pBitmap || !pBitmap->m_hObject) return Take(nullptr);
  const LOGBRUSH lb{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(pBitmap->m_hObject)};
  return Take(KTPBrushCache()->GetBrush(lb));
}
