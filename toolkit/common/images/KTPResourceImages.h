#pragma once
// A visual theme packaged as resources of a module: an INI text (resource
// type "TEXTFILE") of colours, sizes, rectangles and image names, and the
// bitmaps or PNG images it names. Painters read values through KTPIni* and
// draw image parts stretched into rectangles with sizing margins
// (CKTPResourceImage::DrawImage, nine-grid).
//
// Values are written only by LoadResourceIni, on the user-interface thread,
// and read without a lock. Loading and drawing images hold the store's lock;
// their row loops run in parallel inside the call. A drawing repeated at one
// size comes from a finished face the store keeps (see
// KTPResourceFaceCache.h) and gives the same pixels. The store's shared
// stretch bitmap is sized to the image being drawn (never beyond it), so a
// long thin strip costs only its own pixels. Nothing here throws: missing or
// malformed values give their defaults (colours) or zeros, a missing image gives null.
#include <windows.h>

#include <vector>

#include "platform/platform.h"
#include "toolkit/common/core/KTPCmdTarget.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/images/KTPResourceFaceCache.h"

class CKTPNotifyConnection;
class CKTPResourceImages;

class CKTPResourceImage : public CKTPCmdTarget {
 public:
  explicit CKTPResourceImage(CKTPResourceImages* pImages);
  ~CKTPResourceImage() override;

  // Loads the named bitmap or PNG resource into the image's own pixels.
  BOOL LoadFile(HMODULE hModule, LPCWSTR lpszResourceName);

  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  CSize GetExtent() const { return CSize(m_nWidth, m_nHeight); }
  // Part nState of nCount states stacked vertically; empty for a count
  // below 1.
  CRect GetSource(int nState = 0, int nCount = 1) const;
  void SetMirrorForRTL(BOOL bMirror = TRUE) { m_bMirrorForRTL = bMirror; }
  BOOL IsAlphaImage() const { return m_bAlpha; }
  BOOL IsPremultiplied() const { return m_bPremultiplied; }
  void PreMultiply();
  // Bottom-up 32-bit rows, width x height; null without pixels.
  const DWORD* GetBits() const { return m_pBits; }

  void DrawImage(CDC* pDC, const CRect& rcDest, const CRect& rcSrc);
  void DrawImage(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins);
  void DrawImage(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins,
                 COLORREF clrTransparent);
  void DrawImage(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins,
                 COLORREF clrTransparent, DWORD dwFlags);

 private:
  struct GridPart {
    CRect rcDest;
    CRect rcSrc;
  };
  static CRect EffectiveMargins(const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins);
  // The parts of a nine-grid drawing (one without margins); sources are in
  // the stretch bitmap, whose row 0 is rcSrc.top.
  static int NineGridParts(const CRect& rcDest, const CRect& rcSrc, const CRect& rcMargins, GridPart parts[9]);
  void DrawDirect(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcMargins);
  // Draws the finished face from the store's cache, composing it first;
  // FALSE when this drawing cannot come from a face. Holds the store's lock.
  BOOL DrawFace(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcMargins, COLORREF clrKey);
  BOOL CanCompose(const KTPResourceFaceKey& key) const;
  CKTPResourceFace* ComposeFace(const KTPResourceFaceKey& key);
  void ForgetFaces();
  void DrawPart(HDC hDC, HDC hSrcDC, const CRect& rcDest, const CRect& rcSrc) const;
  void Mirror();

  DWORD* m_pBits = nullptr;
  BOOL m_bAlpha = FALSE;
  BOOL m_bPremultiplied = FALSE;
  BOOL m_bMirrorForRTL = FALSE;
  BOOL m_bMirrored = FALSE;
  int m_nWidth = 0;
  int m_nHeight = 0;
  CKTPResourceImages* m_pImages;
};

class CKTPResourceImages : public CKTPCmdTarget {
  friend class CKTPResourceImage;

 public:
  // No image is loaded with more pixel memory than this.
  static constexpr ULONGLONG kMaxImageBytes = 64ull << 20;

  CKTPResourceImages();
  ~CKTPResourceImages() override;

  BOOL SetHandle(HMODULE hResource, LPCWSTR lpszIniFileName = nullptr, BOOL bFreeOnRelease = FALSE);
  BOOL LoadResourceIni(LPCWSTR lpszIniFileName);
  HMODULE GetHandle() const { return m_hResource; }
  BOOL IsValid() const { return !m_arrValues.empty(); }
  // Painters advise here to hear kNotifyResourceImagesChanged, sent after
  // every LoadResourceIni with the new values and images in place. Made on
  // first request; null when it cannot be allocated.
  CKTPNotifyConnection* GetConnection();
  static constexpr DWORD kNotifyResourceImagesChanged = 10575;

  CString GetImageString(LPCWSTR lpszSection, LPCWSTR lpszKey, LPCWSTR lpszDef = nullptr) const;
  int GetImageInt(LPCWSTR lpszSection, LPCWSTR lpszKey, int nDef = 0) const;
  COLORREF GetImageColor(LPCWSTR lpszSection, LPCWSTR lpszKey, COLORREF clrDef = static_cast<COLORREF>(-1)) const;
  CRect GetImageRect(LPCWSTR lpszSection, LPCWSTR lpszKey, CRect rcDef = CRect(0, 0, 0, 0)) const;
  CSize GetImageSize(LPCWSTR lpszSection, LPCWSTR lpszKey, CSize szDef = CSize(0, 0)) const;

  CKTPResourceImage* LoadFile(LPCWSTR lpszImageFile);
  void RemoveAll();

  // Drawings of an image part at one size are kept as finished faces and
  // drawn with one copy (on by default); off, every drawing is made from
  // the image's parts. The faces kept, for inspection.
  void SetFaceCacheEnabled(BOOL bEnabled);
  size_t GetFaceCount() const { return m_faces.GetCount(); }
  LONGLONG GetFacePixels() const { return m_faces.GetPixels(); }

  // The stretch bitmap's size ((0, 0) before the first drawing).
  CSize GetStretchBitmapSize() const { return m_szStretch; }
  // The fast path of a value's lookup. Different names may share a hash:
  // a match is confirmed on the section and key themselves.
  static DWORD KeyHash(LPCWSTR lpszSection, LPCWSTR lpszKey);

  // The INI name asked for with '.' as '_'; empty for the default INI.
  CString m_strIniFileName;

 private:
  CString GetValue(LPCWSTR lpszSection, LPCWSTR lpszKey) const;
  void ParseIni(const BYTE* pData, DWORD nSize);
  // Makes the stretch bitmap hold at least cx x cy pixels.
  BOOL PrepareStretchBitmap(int cx, int cy);

  HMODULE m_hResource = nullptr;
  BOOL m_bFreeOnRelease = FALSE;
  CRITICAL_SECTION m_cs;
  BOOL m_bPremultiplyImages = FALSE;
  CKTPBitmapDC m_dc;
  HBITMAP m_hbmStretch = nullptr;
  DWORD* m_pStretchBits = nullptr;
  CSize m_szStretch{0, 0};
  CKTPNotifyConnection* m_pConnection = nullptr;
  BOOL m_bFaceCache = TRUE;
  CKTPResourceFaceCache m_faces;
  // One INI value; entries of one hash are chained through nNext (-1 ends).
  struct IniValue {
    CString strSection;
    CString strKey;
    CString strValue;
    int nNext;
  };
  void SetValue(const CString& strSection, const CString& strKey, const CString& strValue);
  const IniValue* FindValue(LPCWSTR lpszSection, LPCWSTR lpszKey) const;
  // Hash of section and key to the index of the chain's first entry.
  CMap<DWORD, DWORD, int, int> m_mapValues;
  std::vector<IniValue> m_arrValues;
  CMap<CString, LPCWSTR, CKTPResourceImage*, CKTPResourceImage*> m_mapImages;
};

// The process-wide store, made on first use.
CKTPResourceImages* KTPResourceImages();

// The store's values, but only when it was set up with a named INI; with the
// default INI they give the default.
CString KTPIniString(LPCWSTR lpszSection, LPCWSTR lpszKey, LPCWSTR lpszDef);
int KTPIniInt(LPCWSTR lpszSection, LPCWSTR lpszKey, int nDef);
COLORREF KTPIniColor(LPCWSTR lpszSection, LPCWSTR lpszKey, COLORREF clrDef);
CRect KTPIniRect(LPCWSTR lpszSection, LPCWSTR lpszKey, CRect rcDef);
CSize KTPIniSize(LPCWSTR lpszSection, LPCWSTR lpszKey, CSize szDef);
