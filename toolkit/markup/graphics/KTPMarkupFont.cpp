#include "toolkit/markup/graphics/KTPMarkupFont.h"

#include "toolkit/markup/context/KTPMarkupContext.h"

IMPLEMENT_DYNAMIC(CKTPMarkupFont, CKTPMarkupObject)

// A font needs no automation of its own and no context reference: the chain
// that keeps it belongs to the context.
CKTPMarkupFont::CKTPMarkupFont(CKTPMarkupContext* pOwnerContext, const LOGFONTW& lf)
    : CKTPMarkupObject(FALSE), m_pOwnerContext(pOwnerContext), m_lf(lf) {
  m_font.CreateFontIndirect(&m_lf);
}

CKTPMarkupFont::~CKTPMarkupFont() {
  // Reached with an owner only when a holder dropped the chain's own
  // reference; the chain must then not keep a pointer to a font that is gone.
  if (m_pOwnerContext) m_pOwnerContext->ForgetFont(this);
}

namespace {
// The face's length, at most the field's size: a face written by hostile
// code need not be terminated.
size_t FaceLength(const LOGFONTW& lf) {
  size_t n = 0;
  while (n < LF_FACESIZE && lf.lfFaceName[n] != L'\0') ++n;
  return n;
}
}  // namespace

BOOL KTPMarkupIsSameLogFont(const LOGFONTW& lf1, const LOGFONTW& lf2) {
  if (lf1.lfHeight != lf2.lfHeight || lf1.lfWeight != lf2.lfWeight || lf1.lfItalic != lf2.lfItalic ||
      lf1.lfQuality != lf2.lfQuality || lf1.lfEscapement != lf2.lfEscapement || lf1.lfOrientation != lf2.lfOrientation)
    return FALSE;
  const size_t n = FaceLength(lf1);
  if (n != FaceLength(lf2)) return FALSE;
  return std::wmemcmp(lf1.lfFaceName, lf2.lfFaceName, n) == 0;
}

UINT KTPMarkupHashLogFont(const LOGFONTW& lf) {
  // FNV-1a over 32-bit words: the compared fields, then the face's units.
  UINT nHash = 2166136261u;
  auto mix = [&nHash](UINT nValue) { nHash = (nHash ^ nValue) * 16777619u; };
  mix(static_cast<UINT>(lf.lfHeight));
  mix(static_cast<UINT>(lf.lfWeight));
  mix(static_cast<UINT>(lf.lfEscapement));
  mix(static_cast<UINT>(lf.lfOrientation));
  mix(static_cast<UINT>(lf.lfItalic) | static_cast<UINT>(lf.lfQuality) << 8);
  for (size_t i = 0; i < LF_FACESIZE && lf.lfFaceName[i] != L'\0'; ++i) mix(lf.lfFaceName[i]);
  return nHash ^ (nHash >> 15);
}
