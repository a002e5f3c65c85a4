#pragma once
// CKTPMarkupDedicatedDC: a plain GDI surface for one rectangle of a drawing,
// for element code that must draw with GDI or the theme API (themed buttons,
// check boxes, scroll bars, focus rectangles).
//
// Made by CKTPMarkupDeviceContext::CreateDedicatedDC and deleted by the
// caller: GetDC, draw on it, Apply, delete. Callers move their coordinates
// by GetOffsetX/GetOffsetY to draw in the surface's coordinates.
//
// On GDI the surface is the target DC itself, whose coordinates already are
// the rectangle's: the offset is (0, 0) and Apply has nothing to do. A back
// end that draws into a bitmap of the rectangle's size (GDI+) derives from
// this class, makes its own surface, and its offset is the rectangle's
// origin negated. One thread uses a dedicated DC.

#include <windows.h>

class CKTPMarkupDeviceContext;

class CKTPMarkupDedicatedDC {
 public:
  // The GDI surface: the device context's own DC.
  CKTPMarkupDedicatedDC(CKTPMarkupDeviceContext* pDeviceContext, const RECT& rc);
  // Gives an HDC taken from the device context back to it.
  virtual ~CKTPMarkupDedicatedDC();
  CKTPMarkupDedicatedDC(const CKTPMarkupDedicatedDC&) = delete;
  CKTPMarkupDedicatedDC& operator=(const CKTPMarkupDedicatedDC&) = delete;

  // The surface's HDC, obtained from the device context on first use (may
  // be NULL when the back end has none).
  virtual HDC GetDC();
  // Makes what was drawn on the HDC part of the drawing; nothing on GDI.
  virtual void Apply();

  const RECT& GetRect() const { return m_rc; }
  int GetOffsetX() const { return m_nOffsetX; }
  int GetOffsetY() const { return m_nOffsetY; }
  // TRUE when the surface is a separate bitmap rather than the target DC,
  // so that copying what lies beneath the rectangle into it means anything.
  BOOL HasOwnSurface() const { return m_bOwnSurface; }

 protected:
  // For back ends whose surface is a bitmap of the rectangle's size: the
  // offset becomes the rectangle's origin negated.
  CKTPMarkupDedicatedDC(CKTPMarkupDeviceContext* pDeviceContext, const RECT& rc, BOOL bOwnSurface);

  CKTPMarkupDeviceContext* m_pDeviceContext;
  HDC m_hDC = nullptr;
  RECT m_rc;
  int m_nOffsetX = 0;
  int m_nOffsetY = 0;
  BOOL m_bOwnSurface = FALSE;
};
