#pragma once
// Markup theme parts: the small XAML documents the markup-drawn frames (and
// later the ribbons) are painted from, kept together in one ZIP archive that
// a module carries as a resource of type "STYLE".
//
// - CKTPMarkupThemePart holds the root element of one part (one reference,
//   NULL while empty), loads it from an open archive, measures and renders
//   it, and recolours or retitles named elements of it before drawing.
// - CKTPModernUIFrameBorder and CKTPModernUIFrameCaptionButton are the frame
//   themes' two part kinds, each with the colour setter of its kind.
// - CKTPColorSetCaptionButton is the colours of one caption-button state.
// - CKTPResource locks a resource's data (the module keeps owning them).
// - CKTPStyleArchive opens a "STYLE" resource as an archive (in a given
//   module, else the one KTPGetStyleModule names) and closes it when it goes.
//
// Archives and their parts are untrusted: a part's text is refused above
// KTP_MARKUP_PART_MAX_SIZE bytes (the part stays empty), sizes are computed
// in size_t, text that does not parse leaves the part empty. Nothing here
// throws. UI thread only (the markup tree belongs to the thread that loaded it).

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/zip/KTPZip.h"

class CKTPMarkupContext;
class CKTPMarkupObject;
class CKTPMarkupType;
class CKTPMarkupUIElement;

// The largest part text accepted, in bytes (theme parts are a few KB).
constexpr size_t KTP_MARKUP_PART_MAX_SIZE = 1024 * 1024;

class CKTPMarkupThemePart {
 public:
  CKTPMarkupThemePart() = default;
  virtual ~CKTPMarkupThemePart();
  CKTPMarkupThemePart(const CKTPMarkupThemePart&) = delete;
  CKTPMarkupThemePart& operator=(const CKTPMarkupThemePart&) = delete;

  // Drops the element held, then reads the entry (its name compared without
  // case) as text in the thread's ANSI code page and parses it in the
  // context. TRUE when the entry was read whole, even when the text did not
  // parse (the part then stays empty); FALSE, empty, for a missing entry,
  // an entry of 0 bytes or above the limit, or one that does not inflate.
  BOOL LoadPart(HZIP hZip, LPCWSTR lpszPartName, CKTPMarkupContext* pContext);
  // The element's size for the constraint; (0, 0) while empty.
  CSize Measure(int cx, int cy);
  // Renders the element into the rectangle; nothing while empty.
  void RenderMarkup(CDC* pDC, CRect rc);
  // The same picture, kept from the last render at this size while the part
  // is unchanged (not reloaded, no setter changing it) and drawn with its
  // coverage: for parts drawn on every paint with the same colours, such as
  // a frame's borders and caption buttons.
  void RenderMarkupCached(CDC* pDC, CRect rc);
  BOOL IsLoaded() const { return m_pElement != nullptr; }
  CKTPMarkupUIElement* GetElement() const { return m_pElement; }

  // Text block setters: each looks for its named element ("CaptionText" or
  // "Caption") and sets one property when that element is a TextBlock; a
  // missing or other element, or an empty part, is left alone.
  void SetCaptionText(LPCWSTR lpszText);
  void SetCaption(LPCWSTR lpszText);
  void SetCaptionTextFontFamily(LPCWSTR lpszFace);
  void SetCaptionFontFamily(LPCWSTR lpszFace);
  void SetCaptionTextFontSize(int nSize);
  void SetCaptionFontSize(int nSize);
  void SetCaptionTextForeground(COLORREF clr);

 protected:
  // The named element of the part when it is of the markup type, else NULL.
  CKTPMarkupObject* FindTyped(LPCWSTR lpszName, const CKTPMarkupType* pType) const;
  // Counts every change of the element: a load, a setter that changed it.
  void Changed() { ++m_nRevision; }

  CKTPMarkupUIElement* m_pElement = nullptr;
  UINT m_nRevision = 0;

 private:
  // The last picture: premultiplied 32-bit pixels (the render over black,
  // its coverage from the render over white), its size and revision.
  class CPicture {
   public:
    CPicture() = default;
    ~CPicture() { Reset(); }
    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;
    BOOL Matches(CSize sz, UINT nRevision) const {
      return m_hBitmap && m_size == sz && m_nRevision == nRevision;
    }
    BOOL Take(CKTPMarkupUIElement* pElement, CSize sz, UINT nRevision);
    void Draw(HDC hDC, const CRect& rc) const;
    void Reset();

   private:
    HBITMAP m_hBitmap = nullptr;
    CSize m_size;
    UINT m_nRevision = 0;
    BOOL m_bOpaque = FALSE;
  };
  // A part may be drawn at more than one size on each paint (a side border
  // beside the caption and below it): a few pictures, the oldest replaced.
  static constexpr int kPictures = 4;
  CPicture m_pictures[kPictures];
  int m_nNextPicture = 0;
};

// A frame border: "Border" (a Border) takes the border and background colours.
class CKTPModernUIFrameBorder : public CKTPMarkupThemePart {
 public:
  // Colours the same as the last ones set on this element change nothing.
  void SetColors(COLORREF clrBorder, COLORREF clrBackground);

 private:
  COLORREF m_clrSetBorder = CLR_NONE, m_clrSetBackground = CLR_NONE;
  UINT m_nSetRevision = static_cast<UINT>(-1);
};

class CKTPColorSetCaptionButton;

// A caption button's face: "Border" takes the background (-1 clears it);
// the shapes of "Canvas" named "Outline" take the border colour as their
// stroke, those named "Stroke" the fill colour as their stroke, those named
// "Fill" the fill colour as stroke and fill.
class CKTPModernUIFrameCaptionButton : public CKTPMarkupThemePart {
 public:
  // Colours the same as the last ones set on this element change nothing.
  void SetColors(const CKTPColorSetCaptionButton& colors);

 private:
  COLORREF m_clrSet[3] = {CLR_NONE, CLR_NONE, CLR_NONE};
  UINT m_nSetRevision = static_cast<UINT>(-1);
};

class CKTPColorSetCaptionButton {
 public:
  CKTPColorSetCaptionButton() = default;
  virtual ~CKTPColorSetCaptionButton() = default;
  // Standard values from the theme INI section: "BackgroundColor"
  // (COLOR_BTNFACE), "Border" (COLOR_BTNSHADOW), "FillColor" (COLOR_BTNTEXT).
  // Custom values stay.
  virtual void RefreshMetrics(LPCWSTR lpszSection);

  CKTPPaintManagerColor m_clrBackground;
  CKTPPaintManagerColor m_clrBorder;
  CKTPPaintManagerColor m_clrFill;
};

// A resource's data, locked; the data belong to the module.
class CKTPResource {
 public:
  CKTPResource() = default;
  virtual ~CKTPResource() = default;
  // TRUE when the resource was found, has data and is locked.
  BOOL LoadResource(HMODULE hModule, LPCWSTR lpszName, LPCWSTR lpszType);

  HRSRC m_hResource = nullptr;
  HGLOBAL m_hGlobal = nullptr;
  const void* m_pvResourceData = nullptr;
  DWORD m_dwSize = 0;
};

// The module a theme's style archives come from: the resource images'
// module, else the application's instance, else the executable's.
HMODULE KTPGetStyleModule();

// An open style archive, closed when it goes.
class CKTPStyleArchive {
 public:
  CKTPStyleArchive() = default;
  ~CKTPStyleArchive() { Close(); }
  CKTPStyleArchive(const CKTPStyleArchive&) = delete;
  CKTPStyleArchive& operator=(const CKTPStyleArchive&) = delete;
  // Opens the "STYLE" resource of that name in the module (NULL: the style
  // module); FALSE when it is missing or not an archive.
  BOOL Open(LPCWSTR lpszStyleName, HMODULE hModule = nullptr);
  void Close();
  HZIP GetHandle() const { return m_hZip; }

 private:
  CKTPResource m_resource;
  HZIP m_hZip = nullptr;
};
