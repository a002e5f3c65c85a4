#pragma once
// Toolkit GDI object wrappers that share their objects through the caches.
//
// A wrapper holds either a reference to a shared object of a cache (the
// usual case) or, rarely, an object of its own in its embedded CFont/CBrush.
// Taking a new object takes the new reference before releasing the old one,
// so asking again for the same description never deletes the shared object
// in between. Destroying or DeleteObject releases what is held. One wrapper
// belongs to one owner; it is not locked.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/drawing/KTPBrushCache.h"
#include "toolkit/common/drawing/KTPFontCache.h"

class CKTPGdiObject : public CObject {
  DECLARE_DYNAMIC(CKTPGdiObject)
 public:
  ~CKTPGdiObject() override;

  // Releases the shared reference and deletes the own object; TRUE when
  // nothing was deleted or the deletion succeeded.
  BOOL DeleteObject();
  // The handle in use: the shared object's, else the own object's.
  HGDIOBJ GetHandle() const;
  operator HGDIOBJ() const { return GetHandle(); }
  HGDIOBJ GetSafeHandle() const { return GetHandle(); }

  // The held reference's descriptor, or null.
  KTPGDIOBJECTDESCRIPTOR* GetDescriptor() const;
  // Counts this wrapper once in the shared object's descriptor.
  void AddDescriptorRef();
  CKTPCachedGdiObjectReferenceBase* GetCachedReference() const { return m_pReference; }

 protected:
  explicit CKTPGdiObject(CGdiObject* pOwnObject) : m_pOwnObject(pOwnObject) {}
  // Releases what is held, then holds pReference. TRUE when it is not null.
  BOOL Take(CKTPCachedGdiObjectReferenceBase* pReference);

  CKTPCachedGdiObjectReferenceBase* m_pReference = nullptr;
  CGdiObject* m_pOwnObject;
  BOOL m_bDescriptorRefAdded = FALSE;
};

class CKTPFont : public CKTPGdiObject {
  DECLARE_DYNAMIC(CKTPFont)
 public:
  CKTPFont() : CKTPGdiObject(&m_font) {}
  ~CKTPFont() override;

  // Holds the shared font for *lpLogFont, releasing what was held before.
  // TRUE when a font was obtained; on failure the wrapper is empty.
  BOOL CreateFontIndirect(const LOGFONTW* lpLogFont);
  // nPointSize in tenths of a point at the DC's (or the screen's)
  // resolution; the face is copied bounded (at most 31 units and the NUL).
  BOOL CreateFont(int nPointSize, LPCWSTR lpszFaceName, CDC* pDC = nullptr);

  operator HFONT() const { return static_cast<HFONT>(GetHandle()); }
  // The CFont in use.
  operator CFont*();

  // Bytes written (sizeof(LOGFONTW)) or 0. Reads the font once per handle.
  int GetLogFont(LOGFONTW* pLogFont);
  CKTPCachedFontReference* GetReference() const { return static_cast<CKTPCachedFontReference*>(m_pReference); }

 private:
  CFont m_font;                 // own font; normally empty
  HFONT m_hLastRead = nullptr;  // GetLogFont's cache
  LOGFONTW m_lfLastRead{};
};

class CKTPBrush : public CKTPGdiObject {
  DECLARE_DYNAMIC(CKTPBrush)
 public:
  CKTPBrush() : CKTPGdiObject(&m_brush) {}
  ~CKTPBrush() override;

  BOOL CreateSolidBrush(COLORREF clr);
  // FALSE, and the wrapper empty, without a bitmap handle.
  BOOL CreatePatternBrush(CBitmap* pBitmap);

  operator HBRUSH() const { return static_cast<HBRUSH>(GetHandle()); }
  CKTPCachedBrushReference* GetReference() const { return static_cast<CKTPCachedBrushReference*>(m_pReference); }

 private:
  CBrush m_brush;  // own brush; normally empty
};
