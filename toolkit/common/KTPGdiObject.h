#pragma once
// Toolkit GDI object wrappers that share their objects through the caches.
//
// A CKTPFont holds either a reference to a shared font of the font cache
// (the usual case) or, rarely, a font of its own in its embedded CFont.
// Taking a new font takes the new reference before releasing the old one,
// so asking again for the same description never deletes the shared font in
// between. Destroying or DeleteObject releases what is held. One wrapper
// belongs to one owner; it is not locked.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/KTPFontCache.h"

class CKTPGdiObject : public CObject {
  DECLARE_DYNAMIC(CKTPGdiObject)
 public:
  ~CKTPGdiObject() override = default;

  // Releases the shared reference and deletes the own object; TRUE when
  // nothing was deleted or the deletion succeeded.
  virtual BOOL DeleteObject() = 0;
  virtual HGDIOBJ GetHandle() const = 0;

  operator HGDIOBJ() const { return GetHandle(); }
  HGDIOBJ GetSafeHandle() const { return GetHandle(); }

 protected:
  CKTPGdiObject() = default;
  BOOL m_bDescriptorRefAdded = FALSE;
};

class CKTPFont : public CKTPGdiObject {
  DECLARE_DYNAMIC(CKTPFont)
 public:
  CKTPFont() = default;
  ~CKTPFont() override;

  // Holds the shared font for *lpLogFont from the font cache, releasing what
  // was held before. TRUE when a font was obtained; on failure the wrapper
  // is empty.
  BOOL CreateFontIndirect(const LOGFONTW* lpLogFont);
  // nPointSize in tenths of a point at the DC's (or the screen's) resolution.
  BOOL CreateFont(int nPointSize, LPCWSTR lpszFaceName, CDC* pDC = nullptr);

  BOOL DeleteObject() override;
  HGDIOBJ GetHandle() const override;
  operator HFONT() const { return static_cast<HFONT>(GetHandle()); }

  // Bytes written (sizeof(LOGFONTW)) or 0.
  int GetLogFont(LOGFONTW* pLogFont);

  // Counts this wrapper once in the shared font's descriptor.
  void AddDescriptorRef();
  // The shared reference held, or null.
  CKTPCachedFontReference* GetReference() const { return m_pReference; }

 private:
  BOOL Take(CKTPCachedFontReference* pReference);

  CKTPCachedFontReference* m_pReference = nullptr;
  CFont m_font;                 // own font; normally empty
  HFONT m_hLastRead = nullptr;  // GetLogFont's cache
  LOGFONTW m_lfLastRead{};
};
