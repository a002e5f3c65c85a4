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
// origin negated. What element code hands the HDC goes through Bound (and
// CopyBeneath), so that it keeps to the bounds everything handed the system
// keeps to (KTPMarkupSystemBounds.h). One thread uses a dedicated DC.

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

  // A rectangle in the surface's coordinates as the HDC may be handed it
  // for a theme's part, a focus rectangle or a frame control: bounded
  // against the HDC's clip box as everything handed the system is
  // (CKTPMarkupSystemBounds::ReachRect): whole while near what shows, else
  // cut where nothing shows. FALSE when nothing of it can show (or there is
  // no HDC).
  BOOL Bound(RECT* pRect);
  // Copies what lies beneath the rectangle on hSource (the target's HDC,
  // in the rectangle's own coordinates) onto a surface of its own, as much
  // of it as can show there.
  void CopyBeneath(HDC hSource);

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
