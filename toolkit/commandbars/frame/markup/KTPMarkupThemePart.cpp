// Markup theme parts: loading one part from a style archive, its setters,
// the caption-button colour set and the style archive's resource.
#include "toolkit/commandbars/frame/markup/KTPMarkupThemePart.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/Module.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/markup-elements/decorators/KTPMarkupBorder.h"
#include "toolkit/markup-elements/panels/KTPMarkupCanvas.h"
#include "toolkit/markup-elements/shapes/KTPMarkupShape.h"
#include "toolkit/markup-elements/text/KTPMarkupTextBlock.h"
#include "toolkit/markup-elements/text/KTPMarkupTextElement.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

// Turns one entry of a zip archive, itself held in a module's "STYLE" resource, into a markup
// element, lets setters alter the named elements inside it, and paints it directly or through a
// few cached bitmaps. A cached bitmap is matched on size and m_nRevision, so whatever alters the
// element calls Changed() first. The archive has to be open only while LoadPart runs, as the text
// is copied out and parsed there. The part owns its element and its pictures own their bitmaps.
CKTPMarkupThemePart::~CKTPMarkupThemePart() { KTPMarkupReleaseElement(m_pElement); }

BOOL CKTPMarkupThemePart::LoadPart(HZIP hZip, LPCWSTR lpszPartName, CKTPMarkupContext* pContext) {
  // The former element goes before any check, so a load that fails below leaves the part empty
  // instead of showing its old content.
  KTPMarkupReleaseElement(m_pElement);
  Changed();
  if (!hZip || !lpszPartName) return FALSE;
  int nIndex = -1;
  ZipEntry entry{};
  if (FindZipEntry(hZip, lpszPartName, true, &nIndex, &entry) != ZR_OK || nIndex < 0) return FALSE;
  // The size is the archive's word: refuse what no part needs before a
  // byte is allocated for it.
  const size_t cbText = static_cast<size_t>(entry.unc_size);
  if (cbText == 0 || cbText > KTP_MARKUP_PART_MAX_SIZE) return FALSE;
  // One byte more than the entry, left zero, because the conversion below reads up to a terminator
  // (length -1): an entry of 500 bytes gets 501.
  std::vector<char> text(cbText + 1, '\0');
  if (UnzipEntry(hZip, nIndex, text.data(), static_cast<unsigned int>(cbText)) != ZR_OK) return FALSE;

  const int cchWide = ::MultiByteToWideChar(CP_ACP, 0, text.data(), -1, nullptr, 0);
  // TRUE says that the entry was read from the archive. Whether it yielded an element shows in
  // m_pElement, which the measuring and drawing methods test themselves.
  if (cchWide <= 0) return TRUE;
  std::vector<wchar_t> wide(static_cast<size_t>(cchWide), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text.data(), -1, wide.data(), cchWide);
  m_pElement = KTPMarkupParseText(pContext, wide.data());
  return TRUE;
}

CSize CKTPMarkupThemePart::Measure(int cx, int cy) {
  if (!m_pElement) return CSize(0, 0);
  const SIZE sz = KTPMarkupMeasureElement(m_pElement, cx, cy);
  return CSize(sz.cx, sz.cy);
}

void CKTPMarkupThemePart::RenderMarkup(CDC* pDC, CRect rc) {
  if (!m_pElement) return;
  KTPMarkupRenderElement(m_pElement, pDC ? pDC->m_hDC : nullptr, &rc);
}

// Only size and revision decide whether a picture fits. The position does not, so one picture
// serves a button face drawn at several places.
void CKTPMarkupThemePart::RenderMarkupCached(CDC* pDC, CRect rc) {
  if (!m_pElement || !pDC || rc.IsRectEmpty()) return;
  for (const CPicture& picture : m_pictures)
    if (picture.Matches(rc.Size(), m_nRevision)) {
      picture.Draw(pDC->m_hDC, rc);
      return;
    }
  // Slots are refilled in turn, not by last use, so a part drawn in more than kPictures sizes by
  // rotation takes a new picture each time. If none can be taken, the part renders straight to the
  // DC.
  CPicture& picture = m_pictures[m_nNextPicture];
  m_nNextPicture = (m_nNextPicture + 1) % kPictures;
  if (picture.Take(m_pElement, rc.Size(), m_nRevision))
    picture.Draw(pDC->m_hDC, rc);
  else
    RenderMarkup(pDC, rc);
}

void CKTPMarkupThemePart::CPicture::Reset() {
  if (m_hBitmap) ::DeleteObject(m_hBitmap);
  m_hBitmap = nullptr;
}

namespace {

// A top-down 32-bit DIB section of the size, every byte `fill`.
HBITMAP KTPThemePartSurface(CSize sz, BYTE fill, DWORD** ppBits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = sz.cx;
  info.bmiHeader.biHeight = -sz.cy;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pvBits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pvBits, nullptr, 0);
  if (!hBitmap || !pvBits) {
    if (hBitmap) ::DeleteObject(hBitmap);
    return nullptr;
  }
  ::memset(pvBits, fill, static_cast<size_t>(sz.cx) * static_cast<size_t>(sz.cy) * 4);
  *ppBits = static_cast<DWORD*>(pvBits);
  return hBitmap;
}

}  // namespace

// Renders the part over black and over white and works out a 32-bit bitmap with alpha from the
// two, as GDI drawing supplies no alpha of its own. The old bitmap is dropped first, so FALSE
// leaves no picture and the caller must draw directly. At the limit of 4096 x 4096 pixels each of
// the two surfaces takes 64 MB.
BOOL CKTPMarkupThemePart::CPicture::Take(CKTPMarkupUIElement* pElement, CSize sz, UINT nRevision) {
  Reset();
  // A frame's parts are strips and buttons; a larger part renders directly.
  if (sz.cx <= 0 || sz.cy <= 0 || static_cast<LONGLONG>(sz.cx) * sz.cy > 4096LL * 4096) return FALSE;
  DWORD* pBlack = nullptr;
  DWORD* pWhite = nullptr;
  HBITMAP hBlack = KTPThemePartSurface(sz, 0x00, &pBlack);
  HBITMAP hWhite = hBlack ? KTPThemePartSurface(sz, 0xFF, &pWhite) : nullptr;
  HDC hMem = hWhite ? ::CreateCompatibleDC(nullptr) : nullptr;
  // Each handle is made only if the one before it was, so hMem alone tells whether all three
  // exist.
  if (!hMem) {
    if (hBlack) ::DeleteObject(hBlack);
    if (hWhite) ::DeleteObject(hWhite);
    return FALSE;
  }
  const RECT rc{0, 0, sz.cx, sz.cy};
  // Both renders must be finished before the pixels are read through pBlack and pWhite: hence the
  // GdiFlush once the bitmaps are out of the DC.
  const HGDIOBJ hOld = ::SelectObject(hMem, hBlack);
  KTPMarkupRenderElement(pElement, hMem, &rc);
  ::SelectObject(hMem, hWhite);
  KTPMarkupRenderElement(pElement, hMem, &rc);
  ::SelectObject(hMem, hOld);
  ::DeleteDC(hMem);
  ::GdiFlush();
  // What the part covers is the same over black and over white; what it
  // leaves shows the backdrop, so the difference is the coverage, and the
  // render over black is the premultiplied colour.
  BOOL bOpaque = TRUE;
  const size_t nPixels = static_cast<size_t>(sz.cx) * static_cast<size_t>(sz.cy);
  for (size_t i = 0; i < nPixels; ++i) {
    // Half-covering red gives b = 0x800000 and w = 0xFF7F7F: each channel differs by 127, so a =
    // 128 and the stored pixel is 0x80800000. An untouched pixel differs by 255 and gets alpha 0;
    // a fully covered one differs by 0 and gets 255.
    const DWORD b = pBlack[i], w = pWhite[i];
    int nSeen = 0;
    // A pixel has one alpha for three channels, so the largest difference counts: 0, 60 and 120
    // give a = 135. Negative differences are ignored, as nSeen starts at 0.
    for (int nShift : {0, 8, 16}) {
      const int d = static_cast<int>((w >> nShift) & 0xFF) - static_cast<int>((b >> nShift) & 0xFF);
      nSeen = std::max(nSeen, d);
    }
    const DWORD a = static_cast<DWORD>(255 - std::min(nSeen, 255));
    DWORD rgb = b & 0x00FFFFFF;
    if (a < 255) {
      bOpaque = FALSE;
      DWORD clamped = 0;
      // In a premultiplied pixel no channel may exceed the alpha, or the blend would come out too
      // bright. With a = 135 a channel of 200 is cut to 135.
      for (int nShift : {0, 8, 16}) clamped |= std::min<DWORD>((rgb >> nShift) & 0xFF, a) << nShift;
      rgb = clamped;
    }
    pBlack[i] = (a << 24) | rgb;
  }
  ::DeleteObject(hWhite);
  // The black surface was rewritten in place and is now the picture. Its ownership passes to
  // m_hBitmap, which Reset() deletes.
  m_hBitmap = hBlack;
  m_size = sz;
  m_nRevision = nRevision;
  m_bOpaque = bOpaque;
  return TRUE;
}

// Only the top left corner of rc is used. The extent is m_size, so the caller must have matched or
// taken the picture at the size of rc.
void CKTPMarkupThemePart::CPicture::Draw(HDC hDC, const CRect& rc) const {
  HDC hMem = ::CreateCompatibleDC(hDC);
  if (!hMem) return;
  const HGDIOBJ hOld = ::SelectObject(hMem, m_hBitmap);
  if (m_bOpaque) {
    ::BitBlt(hDC, rc.left, rc.top, m_size.cx, m_size.cy, hMem, 0, 0, SRCCOPY);
  } else {
    // A constant alpha of 255 leaves the coverage to the alpha of each pixel.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::GdiAlphaBlend(hDC, rc.left, rc.top, m_size.cx, m_size.cy, hMem, 0, 0, m_size.cx, m_size.cy, blend);
  }
  ::SelectObject(hMem, hOld);
  ::DeleteDC(hMem);
}

// Null for an empty part, so callers must test the result. They do not release it: the element
// stays the tree's.
CKTPMarkupObject* CKTPMarkupThemePart::FindTyped(LPCWSTR lpszName, const CKTPMarkupType* pType) const {
  if (!m_pElement) return nullptr;
  return KTPMarkupDynamicCast(pType, m_pElement->FindName(lpszName));
}

namespace {

// The caller hands over its reference to pValue. With no text block to take it, it is released
// here.
void KTPThemePartSetTextBlock(CKTPMarkupObject* pTextBlock, CKTPMarkupDependencyProperty* pProperty,
                              CKTPMarkupObject* pValue) {
  if (pTextBlock) {
    pTextBlock->SetValue(pProperty, pValue);
  } else if (pValue) {
    pValue->Release();
  }
}

}  // namespace

// Null text is set as empty text. Unlike the SetColors methods below, the caption setters do not
// compare with the value already set: each call counts as a change, so calling them on every paint
// would defeat the cached pictures.
void CKTPMarkupThemePart::SetCaptionText(LPCWSTR lpszText) {
  Changed();
  if (CKTPMarkupObject* p = FindTyped(L"CaptionText", CKTPMarkupTextBlock::GetClassType()))
    KTPThemePartSetTextBlock(p, CKTPMarkupTextBlock::m_pTextProperty, CKTPMarkupString::CreateValue(lpszText ? lpszText : L""));
}

// "Caption" and "CaptionText" are separate elements with setters of their own; a part without the
// one named is left as it is.
void CKTPMarkupThemePart::SetCaption(LPCWSTR lpszText) {
  Changed();
  if (CKTPMarkupObject* p = FindTyped(L"Caption", CKTPMarkupTextBlock::GetClassType()))
    KTPThemePartSetTextBlock(p, CKTPMarkupTextBlock::m_pTextProperty, CKTPMarkupString::CreateValue(lpszText ? lpszText : L""));
}

void CKTPMarkupThemePart::SetCaptionTextFontFamily(LPCWSTR lpszFace) {
  Changed();
  if (CKTPMarkupObject* p = FindTyped(L"CaptionText", CKTPMarkupTextBlock::GetClassType()))
    KTPThemePartSetTextBlock(p, CKTPMarkupTextElement::m_pFontFamilyProperty,
                             CKTPMarkupString::CreateValue(lpszFace ? lpszFace : L""));
}

void CKTPMarkupThemePart::SetCaptionFontFamily(LPCWSTR lpszFace) {
  Changed();
  if (CKTPMarkupObject* p = FindTyped(L"Caption", CKTPMarkupTextBlock::GetClassType()))
    KTPThemePartSetTextBlock(p, CKTPMarkupTextElement::m_pFontFamilyProperty,
                             CKTPMarkupString::CreateValue(lpszFace ? lpszFace : L""));
}

void CKTPMarkupThemePart::SetCaptionTextFontSize(int nSize) {
  Changed();
  if (CKTPMarkupObject* p = FindTyped(L"CaptionText", CKTPMarkupTextBlock::GetClassType()))
    KTPThemePartSetTextBlock(p, CKTPMarkupTextElement::m_pFontSizeProperty, new CKTPMarkupInt(nSize));
}

void CKTPMarkupThemePart::SetCaptionFontSize(int nSize) {
  Changed();
  if (CKTPMarkupObject* p = FindTyped(L"Caption", CKTPMarkupTextBlock::GetClassType()))
    KTPThemePartSetTextBlock(p, CKTPMarkupTextElement::m_pFontSizeProperty, new CKTPMarkupInt(nSize));
}

void CKTPMarkupThemePart::SetCaptionTextForeground(COLORREF clr) {
  Changed();
  if (CKTPMarkupObject* p = FindTyped(L"CaptionText", CKTPMarkupTextBlock::GetClassType()))
    KTPThemePartSetTextBlock(p, CKTPMarkupTextElement::m_pForegroundProperty, new CKTPMarkupSolidColorBrush(clr));
}

void CKTPModernUIFrameBorder::SetColors(COLORREF clrBorder, COLORREF clrBackground) {
  CKTPMarkupObject* pBorder = FindTyped(L"Border", CKTPMarkupBorder::GetClassType());
  if (!pBorder) return;
  // Setting the same colours again returns before Changed(), which keeps the cached pictures
  // usable. The revision belongs to the test because a reload brings in a new element that lacks
  // these colours, although the remembered ones still match.
  if (m_nSetRevision == m_nRevision && m_clrSetBorder == clrBorder && m_clrSetBackground == clrBackground) return;
  Changed();
  // Taken after Changed(), so that this call's own change does not make the next comparison fail.
  m_nSetRevision = m_nRevision;
  m_clrSetBorder = clrBorder;
  m_clrSetBackground = clrBackground;
  pBorder->SetValue(CKTPMarkupBorder::m_pBorderBrushProperty, new CKTPMarkupSolidColorBrush(clrBorder));
  pBorder->SetValue(CKTPMarkupBorder::m_pBackgroundProperty, new CKTPMarkupSolidColorBrush(clrBackground));
}

// The background goes to the element "Border", the other two colours to shapes directly under
// "Canvas", chosen by their names.
void CKTPModernUIFrameCaptionButton::SetColors(const CKTPColorSetCaptionButton& colors) {
  if (!m_pElement) return;
  const COLORREF clrBackground = colors.m_clrBackground;
  const COLORREF clrSet[3] = {clrBackground, colors.m_clrBorder, colors.m_clrFill};
  if (m_nSetRevision == m_nRevision && std::equal(clrSet, clrSet + 3, m_clrSet)) return;
  Changed();
  m_nSetRevision = m_nRevision;
  std::copy(clrSet, clrSet + 3, m_clrSet);
  if (CKTPMarkupObject* pBorder = FindTyped(L"Border", CKTPMarkupBorder::GetClassType())) {
    // -1 takes the local value away, so that the part's own (if any) applies.
    pBorder->SetValue(CKTPMarkupBorder::m_pBackgroundProperty,
                      clrBackground == CLR_NONE ? nullptr : new CKTPMarkupSolidColorBrush(clrBackground));
  }
  CKTPMarkupObject* pCanvas = FindTyped(L"Canvas", CKTPMarkupCanvas::GetClassType());
  if (!pCanvas) return;
  const COLORREF clrBorder = colors.m_clrBorder;
  const COLORREF clrFill = colors.m_clrFill;
  // The count is read again after each child: a setter may change the tree.
  for (int i = 0; i < pCanvas->GetLogicalChildrenCount(); ++i) {
    // Children that are no shapes, or have no name, are passed over.
    CKTPMarkupObject* pShape = KTPMarkupDynamicCast(CKTPMarkupShape::GetClassType(), pCanvas->GetLogicalChild(i));
    LPCWSTR lpszName = pShape ? pShape->GetName() : nullptr;
    if (!lpszName) continue;
    if (::wcscmp(lpszName, L"Outline") == 0) {
      pShape->SetValue(CKTPMarkupShape::m_pStrokeProperty, new CKTPMarkupSolidColorBrush(clrBorder));
    } else if (::wcscmp(lpszName, L"Stroke") == 0) {
      // "Stroke" shapes are glyph lines drawn in the fill colour; only "Outline" takes the border
      // colour.
      pShape->SetValue(CKTPMarkupShape::m_pStrokeProperty, new CKTPMarkupSolidColorBrush(clrFill));
    } else if (::wcscmp(lpszName, L"Fill") == 0) {
      // Two brushes, as each SetValue is handed a reference of its own.
      pShape->SetValue(CKTPMarkupShape::m_pStrokeProperty, new CKTPMarkupSolidColorBrush(clrFill));
      pShape->SetValue(CKTPMarkupShape::m_pFillProperty, new CKTPMarkupSolidColorBrush(clrFill));
    }
  }
}

// The system colours are read at the time of the call, so this has to run again for the fallbacks
// to follow a colour change.
void CKTPColorSetCaptionButton::RefreshMetrics(LPCWSTR lpszSection) {
  m_clrBorder.SetStandardValue(KTPIniColor(lpszSection, L"Border", ::GetSysColor(COLOR_BTNSHADOW)));
  m_clrFill.SetStandardValue(KTPIniColor(lpszSection, L"FillColor", ::GetSysColor(COLOR_BTNTEXT)));
  m_clrBackground.SetStandardValue(KTPIniColor(lpszSection, L"BackgroundColor", ::GetSysColor(COLOR_BTNFACE)));
}

// The data pointer leads into the loaded module, not to a copy, so it holds only while the module
// stays loaded.
BOOL CKTPResource::LoadResource(HMODULE hModule, LPCWSTR lpszName, LPCWSTR lpszType) {
  m_hResource = ::FindResourceW(hModule, lpszName, lpszType);
  if (!m_hResource) return FALSE;
  m_dwSize = ::SizeofResource(hModule, m_hResource);
  // SizeofResource also returns 0 when it fails.
  if (m_dwSize == 0) return FALSE;
  m_hGlobal = ::LoadResource(hModule, m_hResource);
  if (!m_hGlobal) return FALSE;
  m_pvResourceData = ::LockResource(m_hGlobal);
  return m_pvResourceData != nullptr;
}

HMODULE KTPGetStyleModule() {
  if (HMODULE hModule = KTPResourceImages()->GetHandle()) return hModule;
  if (HINSTANCE hInstance = AfxGetInstanceHandle()) return hInstance;
  return ::GetModuleHandleW(nullptr);
}

// Closes first, so one object can open several archives in turn. The zip is opened on the locked
// resource memory, so the module must stay loaded until Close().
BOOL CKTPStyleArchive::Open(LPCWSTR lpszStyleName, HMODULE hModule) {
  Close();
  if (!m_resource.LoadResource(hModule ? hModule : KTPGetStyleModule(), lpszStyleName, L"STYLE")) return FALSE;
  m_hZip = OpenZip(m_resource.m_pvResourceData, m_resource.m_dwSize, nullptr);
  return m_hZip != nullptr;
}

void CKTPStyleArchive::Close() {
  if (m_hZip) CloseZip(m_hZip);
  m_hZip = nullptr;
}
