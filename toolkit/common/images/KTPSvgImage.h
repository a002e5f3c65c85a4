#pragma once
// One SVG document, drawn at any size. The document is rasterised on demand
// at the current size into premultiplied blue, green, red, alpha pixels
// (top row first, transparent where nothing is painted, the document scaled
// to fit with its aspect kept, anchored top-left); the raster and the DIB
// made from it stay until the size changes.
//
// Hostile input fails cleanly. Before the parser sees a text, the text is
// held to the limits of KTPSvgLimits.h (its size, elements, attributes,
// nesting and gradient stops), and while the parser works, its gradient
// look-ups to theirs; they keep the parser's time short. A text that
// passes one is refused, GetRefusal names the limit, and the object keeps
// what it held. After parsing, documents with an empty, negative or
// non-finite size, more than kMaxPathPoints path points, or any number (a
// coordinate, width, opacity, gradient transform, focus or stop offset)
// that is not finite or beyond kMaxCoordinate in magnitude are refused and
// leave the object empty, as any text the parser cannot read does.
//
// Each draw is held to the draw limits of KTPSvgLimits.h, counted by the
// rasteriser as it works: a draw past one ends at once, nothing is drawn
// (Draw paints nothing, CopyBits copies nothing, GetBitmap is NULL),
// GetRefusal names the limit and the toolkit's trace output says so. The
// document stays loaded; the refusal is kept for the size it was made at,
// so that painting again at that size costs nothing, and another size is
// drawn afresh. Targets whose raster would take more than kMaxRasterBytes,
// or whose side is beyond kMaxRasterSide, are refused before anything is
// allocated for them. An object is used by one thread at a time.
#include <windows.h>
#include <objidl.h>

#include "platform/gdi/GdiObject.h"
#include "toolkit/common/images/KTPSvgLimits.h"

struct NSVGimage;
struct NSVGrasterizer;

class CKTPSvgImage {
 public:
  static constexpr ULONGLONG kMaxTextBytes = kKTPSvgMaxTextBytes;
  static constexpr ULONGLONG kMaxRasterBytes = 64ull << 20;
  // The rasteriser keeps the edges it scans within a band a few pixels
  // around the raster, in numbers that hold a quarter of a million pixels.
  static constexpr int kMaxRasterSide = 65536;
  // Larger documents gain nothing and their size no longer fits an int.
  static constexpr float kMaxDocumentExtent = 1 << 20;
  // Far beyond any symbol or icon; a cubic segment takes three points.
  static constexpr ULONGLONG kMaxPathPoints = 16384;
  // Numbers beyond this lose all meaning at any raster size; with the draw
  // scale held to kKTPSvgMaxDrawScale they keep every product the
  // rasteriser forms finite.
  static constexpr float kMaxCoordinate = 1e9f;

  CKTPSvgImage() = default;
  ~CKTPSvgImage();
  CKTPSvgImage(const CKTPSvgImage&) = delete;
  CKTPSvgImage& operator=(const CKTPSvgImage&) = delete;

  // Reads from the stream's current position to its end.
  BOOL LoadFromStream(IStream* pStream, int nUnit);
  // The text is the document in a multibyte form; every byte is kept.
  BOOL LoadFromMemory(const char* lpszText, UINT nLength, int nUnit);
  // The text up to its NUL. The parser works on a copy, which it may read
  // past the text's end (KTPSvgImage.cpp says how far); the caller's text
  // is read no further than its NUL and left as it is.
  BOOL Parse(const char* lpszText, int nUnit);
  // The limit the last load's text or the last draw since passed,
  // ktpSvgWithinLimits when it passed none (KTPSvgLimitText gives it as a
  // line of text).
  KTPSvgLimit GetRefusal() const { return m_nRefusal; }
  // What the last draw spent, whether it was drawn or refused.
  const KTPSvgDrawWork& GetDrawWork() const { return m_drawWork; }

  // An empty or negative size is ignored.
  void SetSize(int nWidth, int nHeight);
  BOOL Rasterize();
  // NULL when the raster or the DIB cannot be made.
  CBitmap* GetBitmap();
  // With bAllowAlpha and a bound AlphaBlend the raster is blended; otherwise
  // it is copied opaquely.
  void Draw(HDC hDC, int nLeft, int nTop, int nRight, int nBottom, BOOL bAllowAlpha);
  // Bytes copied: 0 when the buffer is shorter than width x height x 4.
  SIZE_T CopyBits(BYTE* pBuffer, SIZE_T nBufferLength, int nLeft, int nTop, int nRight, int nBottom);
  void Reset();

  BOOL IsLoaded() const { return m_bLoaded; }
  BOOL IsRasterized() const { return m_bRasterized; }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }

 private:
  void DropRaster();
  // Every text reaches the parser through ParseChecked, in a copy of ours,
  // after Refuse has held it to the limits (and recorded the refusal);
  // ParseChecked holds the parse to the look-ups' limit. A refused text
  // leaves the object as it was.
  BOOL RefuseSize(ULONGLONG cbText);
  BOOL Refuse(const char* lpszText, SIZE_T cbText);
  BOOL ParseChecked(char* lpszText, int nUnit);
  // A draw refused at the current size: recorded, traced, and its memory
  // given back.
  BOOL RefuseDraw(KTPSvgLimit nLimit);

  BOOL m_bLoaded = FALSE;
  BOOL m_bAlphaOutput = FALSE;
  BOOL m_bRasterized = FALSE;
  NSVGimage* m_pImage = nullptr;
  NSVGrasterizer* m_pRasterizer = nullptr;
  int m_nWidth = 0;
  int m_nHeight = 0;
  CBitmap m_bitmap;
  BYTE* m_pPixels = nullptr;
  KTPSvgLimit m_nRefusal = ktpSvgWithinLimits;
  KTPSvgDrawWork m_drawWork;
  // The size the last refused draw was asked for (0 x 0: none).
  int m_nRefusedWidth = 0;
  int m_nRefusedHeight = 0;
};
