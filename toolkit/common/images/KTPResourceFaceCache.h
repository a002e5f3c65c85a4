#pragma once
// Finished faces of the resource images. A face is one image part stretched
// by nine-grid to one size (and, for a colour-keyed bitmap, laid over its
// key colour), composed once into a 32-bit top-down DIB by the very drawing
// calls the direct path makes, and from then on drawn with one copy: a
// BitBlt when every pixel is opaque, otherwise a hand copy or blend into the
// destination's own bits when the destination is a plain 32-bit DIB, or a
// single TransparentBlt / AlphaBlend of the face.
//
// The hand blend reproduces the system's AlphaBlend exactly: its arithmetic
// is read from the system once per process (a table of the 256 x 256 alpha
// and destination values, checked on a second sample of whole pixels), and
// where the system's arithmetic is not of that shape the hand blend is not
// used. The colour-keyed hand copy likewise follows what the system's
// TransparentBlt was seen to do with alpha bytes, and is not used when that
// is neither keeping nor clearing them.
//
// The store owns one cache and guards it with its lock; nothing here locks.
// Faces are bounded in count, in pixels each and in pixels together, and
// are forgotten when their image changes or goes. Nothing here throws.
#include <windows.h>

#include <memory>
#include <vector>

class CKTPResourceImage;
class CKTPResourceFaceCache;

// A face without a key colour (the value the drawing calls take for none).
constexpr COLORREF kKTPNoFaceKey = static_cast<COLORREF>(-1);

// What a face is drawn from; equal keys give the same pixels.
struct KTPResourceFaceKey {
  const CKTPResourceImage* pImage = nullptr;
  RECT rcSrc{};
  RECT rcMargins{};
  SIZE size{};
  // The key colour laid under the face, or kKTPNoFaceKey.
  COLORREF clrKey = kKTPNoFaceKey;

  bool operator==(const KTPResourceFaceKey& other) const;
};

class CKTPResourceFace {
 public:
  enum Kind { kOpaque, kKeyed, kAlpha };

  CKTPResourceFace() = default;
  ~CKTPResourceFace();
  CKTPResourceFace(const CKTPResourceFace&) = delete;
  CKTPResourceFace& operator=(const CKTPResourceFace&) = delete;

  // A zeroed cx x cy top-down DIB, kept selected into the face's own memory
  // DC (selecting a bitmap costs several copies of a face this size, so it
  // is done once); FALSE when either cannot be made.
  BOOL Create(int cx, int cy);
  HBITMAP GetBitmap() const { return m_hBitmap; }
  HDC GetDC() const { return m_hDC; }
  DWORD* GetBits() const { return m_pBits; }
  int GetWidth() const { return m_cx; }
  int GetHeight() const { return m_cy; }
  Kind GetKind() const { return m_kind; }

  // Reads the composed pixels once: a keyed face (clrKey not kKTPNoFaceKey)
  // leaves out its key pixels, an alpha face blends its partly transparent
  // pixels and leaves out its clear ones. FALSE when the spans cannot be
  // held or an alpha face cannot be drawn exactly as the direct path does.
  BOOL Finish(COLORREF clrKey, BOOL bAlpha);
  // Frees the pixels: the face then only records that its drawing is made
  // directly.
  void Release();

  // Draws the face at rcDest (its size) into hDC.
  void Draw(HDC hDC, const RECT& rcDest, CKTPResourceFaceCache& cache) const;

 private:
  // kClearAlpha: a left-out pixel whose destination keeps its colour but
  // loses its alpha byte, as the system's keyed copy may do.
  enum Op : BYTE { kSkip, kCopy, kBlend, kClearAlpha };
  struct Span {
    int y;
    int x0;
    int x1;
    Op op;
  };
  BOOL DrawIntoDib(HDC hDC, const RECT& rcDest, CKTPResourceFaceCache& cache) const;

  HBITMAP m_hBitmap = nullptr;
  HDC m_hDC = nullptr;
  HGDIOBJ m_hOldBitmap = nullptr;
  DWORD* m_pBits = nullptr;
  int m_cx = 0;
  int m_cy = 0;
  Kind m_kind = kOpaque;
  COLORREF m_clrKey = kKTPNoFaceKey;
  // The pixels that are not left out, row by row; empty for an opaque face.
  std::vector<Span> m_spans;
};

class CKTPResourceFaceCache {
 public:
  // One face holds at most this many pixels; a larger one is drawn directly.
  static constexpr LONGLONG kMaxFacePixels = 512 * 1024;
  // All faces together hold at most this many pixels, and at most kMaxFaces.
  static constexpr LONGLONG kMaxTotalPixels = 2 * 1024 * 1024;
  static constexpr size_t kMaxFaces = 64;

  // The face of the key, most recently used first; null when absent.
  CKTPResourceFace* Find(const KTPResourceFaceKey& key);
  // Keeps the face, dropping the least recently used ones over the bounds.
  // Returns the face kept, or null (and the face freed) when it cannot be.
  CKTPResourceFace* Add(const KTPResourceFaceKey& key, std::unique_ptr<CKTPResourceFace> pFace);
  void Forget(const CKTPResourceImage* pImage);
  void Clear();
  size_t GetCount() const { return m_entries.size(); }
  LONGLONG GetPixels() const { return m_nPixels; }

  // The plain 32-bit DIB hBitmap (selected into hDC) as faces write into
  // it: its description and whether its top row comes first in memory.
  // FALSE for any other bitmap. The system reports the height of either row
  // order as positive, so the order is seen once by a copy out of the
  // bitmap; both are kept for the last bitmap asked about (a bitmap's
  // description never changes while its handle lives).
  BOOL DescribeDib(HDC hDC, HGDIOBJ hBitmap, DIBSECTION* pds, BOOL* pbTopDown);

 private:
  struct Entry {
    KTPResourceFaceKey key;
    std::unique_ptr<CKTPResourceFace> pFace;
  };
  void Trim();

  std::vector<Entry> m_entries;
  LONGLONG m_nPixels = 0;
  // The last bitmap described.
  HGDIOBJ m_hSeenBitmap = nullptr;
  DIBSECTION m_seenDib{};
  BOOL m_bSeenTopDown = FALSE;
};

// Whether faces can stand in for the system's alpha blend on this system
// (the system's arithmetic was read and found of the reproducible shape).
BOOL KTPResourceFaceAlphaUsable();
