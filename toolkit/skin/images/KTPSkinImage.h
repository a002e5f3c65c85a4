#pragma once
// One bitmap of a skin (a strip of frame pieces, button states, arrows),
// loaded once and drawn many times into rectangles of any size.
//
// DrawImage draws one frame of the strip (rcSrc) into rcDest with sizing
// margins: the corners are copied, the edges and the centre stretched or
// tiled (a nine-grid). Alpha images blend per pixel (premultiplied when the
// active skin asks for it); other images may leave out a key colour. The
// skin manager's colour filters are applied to the pixels once, on the first
// draw; before that, a scan of the strip records the one-colour areas inside
// the sizing margins so that drawing them becomes a fill.
//
// Bad geometry never reads outside the bitmap and never divides by zero: a
// source rectangle that does not lie inside the bitmap, negative margins or
// margins that do not fit their source draw nothing; frame counts below 1
// count as 1 and counts that leave no pixels per frame select nothing.
//
// The image owns its bitmap, and beside it, once a right-to-left target
// asked for it, a mirrored copy (made once, never flipped back and forth).
//
// One image is shared by every class of its skin, so several user-interface
// threads may draw it at once. The scan and the draw run under the image's
// own lock, which the first draw's preparation (the scan, the filtering, the
// mirrored copy) and every later draw need: the preparation changes the
// pixels, and a bitmap can be selected into one device context at a time.
// It is a leaf lock: what a draw needs from the skin (its colour filters) and
// the toolkit services it draws through are found before it is taken, and
// nothing under it takes another lock (the skin manager's, the schema's, the
// image manager's) or draws another image. Loading runs before the image is
// handed out, under the lock of the skin's cache (see CKTPSkinImages).
#include <windows.h>

#include <climits>

#include "platform/platform.h"
#include "toolkit/common/core/KTPSynchronized.h"
#include "toolkit/skin/images/KTPSkinImageServices.h"

// How the edges and the centre of a nine-grid fill their destination.
enum KTPSkinSizingType {
  SIZINGTYPE_TRUESIZE = 0,  // resolved by the caller: the destination is the frame's own size
  SIZINGTYPE_STRETCH = 1,
  SIZINGTYPE_TILE = 2,
};

class CKTPSkinImage : public CKTPSynchronized {
 public:
  // A one-colour area of the image: image pixels, right and bottom
  // exclusive; the colour is red in the low byte, and for an alpha image the
  // pixel's alpha in the top byte (else 0).
  struct SOLIDRECT {
    RECT rc;
    COLORREF clr;
  };

  // Tile flags of a nine-grid piece.
  enum { TILE_VERT = 1, TILE_HORZ = 2 };

  // The destination band sizes of a nine-grid: how many destination pixels
  // the top, bottom, left and right margins take, and the tile flags that
  // remain for the edges and the centre.
  struct BANDS {
    int nTop;
    int nBottom;
    int nLeft;
    int nRight;
    int nTileFlags;
  };

  CKTPSkinImage();
  virtual ~CKTPSkinImage();
  CKTPSkinImage(const CKTPSkinImage&) = delete;
  CKTPSkinImage& operator=(const CKTPSkinImage&) = delete;

  // A "PNG" resource, else a bitmap resource, of the module. FALSE leaves
  // the image empty; the caller then deletes it.
  BOOL LoadFromResource(HMODULE hModule, LPCWSTR lpszResourceName);
  // A PNG or bitmap file (or any picture the system loader reads). A file
  // that loads but whose premultiplied copy cannot be made leaves an empty
  // image that draws nothing, and still succeeds (so it is cached once).
  BOOL LoadFromFile(LPCWSTR lpszFileName);

  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  BOOL IsAlphaImage() const { return m_bAlpha; }
  HBITMAP GetBitmap() const { return m_hBitmap; }

  // Records the one-colour areas of every frame (at most once, and only
  // before the colour filters ran). A horizontal strip of several frames is
  // never scanned.
  void CreateSolidRectArray(int nImageCount, BOOL bHorizontalLayout, const CRect& rcSizingMargins);
  INT_PTR GetSolidRectCount() const;

  // clrTransparent: the key colour, or -1 (CLR_NONE) for none; nSizingType
  // one of KTPSkinSizingType; bBorderOnly leaves the centre out;
  // bMirrorImage: a right-to-left target may mirror the image (the part's
  // own setting, given with each draw because the image is shared). The form
  // without it takes m_bMirrorImage.
  void DrawImage(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins,
                 COLORREF clrTransparent, int nSizingType, BOOL bBorderOnly, BOOL bMirrorImage);
  void DrawImage(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins,
                 COLORREF clrTransparent, int nSizingType, BOOL bBorderOnly) {
    DrawImage(pDC, rcDest, rcSrc, rcSizingMargins, clrTransparent, nSizingType, bBorderOnly, m_bMirrorImage);
  }

  // The source rectangle of frame nState - 1 of a strip of nImageCount frames
  // (side by side when bHorizontalLayout); state 0 or beyond the count takes
  // frame 0; a count below 1 counts as 1. Empty when the frames would have no
  // pixels.
  static CRect GetFrameRect(int nWidth, int nHeight, int nImageCount, BOOL bHorizontalLayout, int nState);
  // The nine-grid arithmetic of a destination of the size given, for a source
  // of the size given: corners keep their margins while the destination has
  // room for them, and share the destination in the margins' proportion when
  // it has not (then an edge that would be tiled across is stretched).
  static BANDS CalcBands(const CSize& szDest, const CSize& szSrc, const CRect& rcSizingMargins, int nSizingType);
  // The nine pieces, in drawing order (top-left, top, top-right, left,
  // centre, right, bottom-left, bottom, bottom-right), as source and
  // destination rectangles.
  static void CalcPieces(const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins, const BANDS& bands,
                         CRect* pSrc, CRect* pDest);

  // Mirroring for right-to-left targets is allowed, for the draws that do not
  // say (the schema drawing gives each part's own setting with the draw).
  BOOL m_bMirrorImage = TRUE;

 protected:
  // The steps below run under the image's lock (m_csDraw).
  void FilterImage(COLORREF clrSkip);
  void DrawImagePart(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins,
                     COLORREF clrTransparent, int nSizingType, BOOL bBorderOnly);
  void DrawImageTile(CDC* pDC, CDC* pImageDC, const CRect& rcDest, const CRect& rcSrc, int nTileFlags,
                     COLORREF clrTransparent);
  void BlitImage(CDC* pDC, CDC* pImageDC, const CRect& rcDest, const CRect& rcSrc);
  BOOL FindSolidRect(const CRect& rcSrc, SOLIDRECT& solidRect) const;
  BOOL CheckSolidRect(const DWORD* pBits, const CRect& rc, int nWidth, int nHeight, SOLIDRECT& solidRect) const;
  // The solid shortcut of a source rectangle: TRUE when it was handled (filled
  // or known to draw nothing), FALSE when it must be drawn from the pixels.
  BOOL DrawSolidRect(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, COLORREF clrTransparent) const;

 private:
  void Clear();
  // Takes over a freshly loaded bitmap; bFailEmptyCopy decides whether a
  // failed premultiplied copy fails the load.
  BOOL TakeBitmap(HBITMAP hBitmap, BOOL bAlpha, BOOL bFailEmptyCopy);
  BOOL IsSourceInside(const CRect& rcSrc) const;
  // Where a piece lands in the target: the piece itself, or, while the image
  // is drawn mirrored, its mirror within the destination.
  CRect PlaceInTarget(const CRect& rcDest) const;
  // Draws through a buffer of the key colour that is copied leaving it out.
  void DrawKeyed(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins,
                 COLORREF clrTransparent, int nSizingType, BOOL bBorderOnly);
  // The bitmap a draw copies from: the image as loaded (and filtered), or
  // its mirrored copy, made on the first mirrored draw; NULL when a mirror
  // cannot be made.
  HBITMAP SourceBitmap(BOOL bMirrored);
  void ReleaseMirror();

  // Taken by the scan and by every draw, for the whole of it.
  mutable CKTPCriticalSection m_csDraw;
  // The draw in progress, under m_csDraw: whether it mirrors the image, the
  // axis its pieces are flipped about, and the colour filters it applies.
  BOOL m_bDrawMirrored = FALSE;
  static constexpr int kNoFlip = INT_MIN;
  int m_nFlipAxis = kNoFlip;
  const KTPSkinImageServices::CColorFilters* m_pDrawFilters = nullptr;

  HBITMAP m_hBitmap = nullptr;
  HBITMAP m_hMirrored = nullptr;  // m_hBitmap mirrored, owned; made on demand
  BOOL m_bAlpha = FALSE;
  BOOL m_bFiltered = FALSE;
  BOOL m_bSolidRectsCreated = FALSE;
  int m_nWidth = 0;
  int m_nHeight = 0;
  CArray<SOLIDRECT, const SOLIDRECT&> m_arrSolidRects;
};

// Code that holds a skin's image cache needs the cache with the image.
#include "toolkit/skin/images/KTPSkinImages.h"
