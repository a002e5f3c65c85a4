#pragma once
// Scope objects over device contexts for the toolkit's painters.
//
// Each wrapper selects something into a DC when built and, when destroyed,
// first puts back the object its own selection replaced and only then
// deletes what it made, so no GDI object is ever deleted while selected.
// CKTPBufferDC and CKTPBufferDCEx are off-screen buffers that copy their
// contents to the destination when destroyed (double buffering). All live in
// one scope on the painting thread; none is copied.

#include <windows.h>

#include "platform/platform.h"

// Gives a memory DC (its bitmap already selected) the right-to-left layout
// of the DC its picture will be copied to, or the plain layout otherwise.
void KTPMatchLayout(HDC hMemDC, HDC hDestDC);

// A DC the caller attaches; SetBitmap selects a bitmap and puts the previous
// one back when replaced or destroyed.
class CKTPBitmapDC : public CDC {
 public:
  CKTPBitmapDC() = default;
  ~CKTPBitmapDC() override;
  void SetBitmap(HBITMAP hBitmap);

 private:
  HGDIOBJ m_hOldBitmap = nullptr;
  HBITMAP m_hBitmap = nullptr;
};

// A memory DC whose buffer covers (0,0)-(right,bottom) of the destination;
// destruction copies the rectangle back to the same place, unless Discard
// was called. A mirrored destination gets a mirrored buffer.
class CKTPBufferDC : public CDC {
  DECLARE_DYNAMIC(CKTPBufferDC)
 public:
  CKTPBufferDC(HDC hDestDC, const CRect& rcPaint);
  // Buffers the paint DC's invalid rectangle and clips drawing to it.
  explicit CKTPBufferDC(CPaintDC& paintDC);
  ~CKTPBufferDC() override;
  void Discard() { m_hDestDC = nullptr; }
  HBITMAP GetBuffer() const { return m_hBitmap; }
  // The DC the buffer is copied to (null once discarded).
  HDC GetDestDC() const { return m_hDestDC; }

 private:
  void Create();

  HDC m_hDestDC;
  HBITMAP m_hBitmap = nullptr;
  CRect m_rect;
  HGDIOBJ m_hOldBitmap = nullptr;
};

// A memory DC of the rectangle's size whose viewport is moved so that callers
// draw in destination coordinates; destruction copies it to the rectangle.
class CKTPBufferDCEx : public CDC {
  DECLARE_DYNAMIC(CKTPBufferDCEx)
 public:
  CKTPBufferDCEx(HDC hDestDC, CRect rect);
  ~CKTPBufferDCEx() override;
  HBITMAP GetBuffer() const { return m_hBitmap; }
  HDC GetDestDC() const { return m_hDestDC; }

 private:
  HDC m_hDestDC;
  HBITMAP m_hBitmap = nullptr;
  CRect m_rect;
  HGDIOBJ m_hOldBitmap = nullptr;
};

// A memory DC compatible with pDC (the screen for null) with a bitmap
// selected; the bitmap is never deleted by this object.
class CKTPCompatibleDC : public CDC {
 public:
  CKTPCompatibleDC(CDC* pDC, CBitmap* pBitmap);
  CKTPCompatibleDC(CDC* pDC, HBITMAP hBitmap);
  ~CKTPCompatibleDC() override;

 private:
  void Create(CDC* pDC, HBITMAP hBitmap);

  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOldBitmap = nullptr;
};

class CKTPFontDC {
 public:
  CKTPFontDC(CDC* pDC, CFont* pFont);
  virtual ~CKTPFontDC();
  CKTPFontDC(const CKTPFontDC&) = delete;
  CKTPFontDC& operator=(const CKTPFontDC&) = delete;
  void SetFont(CFont* pFont);
  void ReleaseFont();

 private:
  CDC* m_pDC;
  HGDIOBJ m_hOldFont = nullptr;
  CFont* m_pFont = nullptr;
};

class CKTPPenDC {
 public:
  CKTPPenDC(HDC hDC, COLORREF clr);
  CKTPPenDC(HDC hDC, int nStyle, int nWidth, COLORREF clr);
  virtual ~CKTPPenDC();
  CKTPPenDC(const CKTPPenDC&) = delete;
  CKTPPenDC& operator=(const CKTPPenDC&) = delete;
  // Replaces the pen by one of the same style and width in this colour.
  void Color(COLORREF clr);

 private:
  void Select();

  HDC m_hDC;
  CPen m_pen;
  HGDIOBJ m_hOldPen = nullptr;
  int m_nStyle;
  int m_nWidth;
  COLORREF m_clr;
};

class CKTPBrushDC {
 public:
  CKTPBrushDC(HDC hDC, COLORREF clr);
  virtual ~CKTPBrushDC();
  CKTPBrushDC(const CKTPBrushDC&) = delete;
  CKTPBrushDC& operator=(const CKTPBrushDC&) = delete;

 private:
  HDC m_hDC;
  CBrush m_brush;
  HGDIOBJ m_hOldBrush = nullptr;
};

class CKTPDCSaveState {
 public:
  explicit CKTPDCSaveState(CDC* pDC);
  virtual ~CKTPDCSaveState();
  CKTPDCSaveState(const CKTPDCSaveState&) = delete;
  CKTPDCSaveState& operator=(const CKTPDCSaveState&) = delete;

 private:
  CDC* m_pDC;
  int m_nSavedDC = 0;
};

// Draws something that must not turn round (an arrow, an alpha picture) on
// a mirrored DC: while it lives the DC lays out left to right, and Rect() is
// where the logical rectangle given lies on the device. On any other DC it
// changes nothing and Rect() is the rectangle given.
class CKTPUnmirroredDC {
 public:
  CKTPUnmirroredDC(CDC* pDC, const CRect& rc);
  ~CKTPUnmirroredDC();
  CKTPUnmirroredDC(const CKTPUnmirroredDC&) = delete;
  CKTPUnmirroredDC& operator=(const CKTPUnmirroredDC&) = delete;

  const CRect& Rect() const { return m_rc; }

 private:
  CDC* m_pDC;
  DWORD m_dwLayout;
  CRect m_rc;
};

// The client or window rectangle of a live window; empty for anything else.
class CKTPClientRect : public CRect {
 public:
  explicit CKTPClientRect(HWND hWnd);
  explicit CKTPClientRect(const CWnd* pWnd);
};

class CKTPWindowRect : public CRect {
 public:
  explicit CKTPWindowRect(HWND hWnd);
  explicit CKTPWindowRect(const CWnd* pWnd);
};

class CKTPEmptyRect : public CRect {
 public:
  CKTPEmptyRect() { ::SetRectEmpty(this); }
};

// Makes an icon of a bitmap whose top-left pixel gives the transparent colour.
class CKTPBitmapIconConverter {
 public:
  explicit CKTPBitmapIconConverter(HBITMAP hBitmap) : m_hBitmap(hBitmap) {}
  // A new icon owned by the caller, or null.
  HICON ConvertToIcon() const;

 private:
  HBITMAP m_hBitmap;
};
