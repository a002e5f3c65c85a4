#pragma once
// CKTPMarkupFont: the shared, reference-counted font a markup context hands
// out (CKTPMarkupContext::GetFont) and text elements select into a drawing
// context.
//
// A context keeps one font per font identity (KTPMarkupIsSameLogFont) in its
// font chain, which holds one reference of each; every GetFont adds one for
// its caller. The GDI font itself comes from the toolkit's shared font cache.
// A font points back to its context without a reference. When the context
// lets its fonts go (ResetState, Cleanup, its destruction) it detaches each
// one first, so a font still held by a text run or a drawing context outlives
// the chain and, when its last holder releases it, touches no context at all.
// Never created by markup: it has no markup type of its own.

#include "toolkit/common/drawing/KTPGdiObject.h"
#include "toolkit/markup/model/KTPMarkupObject.h"

class CKTPMarkupFont : public CKTPMarkupObject {
  DECLARE_DYNAMIC(CKTPMarkupFont)

 public:
  // Made by CKTPMarkupContext::GetFont only: one reference, the GDI font
  // taken from the shared cache for lf (none when GDI cannot make it).
  CKTPMarkupFont(CKTPMarkupContext* pOwnerContext, const LOGFONTW& lf);
  ~CKTPMarkupFont() override;

  CKTPFont& GetFont() { return m_font; }
  // The GDI font, or NULL when it could not be made.
  HFONT GetSafeHandle() const { return static_cast<HFONT>(m_font.GetHandle()); }
  // The LOGFONT the font was asked for.
  const LOGFONTW& GetRequestedLogFont() const { return m_lf; }

  // The context whose chain holds the font; NULL once it let the font go.
  CKTPMarkupContext* GetOwnerContext() const { return m_pOwnerContext; }
  CKTPMarkupFont* GetNextFont() const { return m_pNextFont; }

 private:
  friend class CKTPMarkupContext;

  CKTPFont m_font;
  CKTPMarkupFont* m_pNextFont = nullptr;
  CKTPMarkupContext* m_pOwnerContext;
  LOGFONTW m_lf;
};

// Whether two LOGFONTs are the same markup font: height, weight, italic,
// quality, escapement, orientation and the face name (exactly, case-
// sensitively, read no further than the face field) are equal. Width,
// underline, strike-out, character set and the precision and pitch fields
// are not compared.
BOOL KTPMarkupIsSameLogFont(const LOGFONTW& lf1, const LOGFONTW& lf2);
// A hash over exactly the fields KTPMarkupIsSameLogFont compares.
UINT KTPMarkupHashLogFont(const LOGFONTW& lf);
