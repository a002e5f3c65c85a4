#pragma once
// The extents of the caption texts one control measured during a layout
// pass, so that measuring the same text again in that pass costs no GDI call
// (a ribbon button that goes from large to small measures its one-line
// caption a second time). An extent is kept by its text, the font it was
// measured in and the DPI: a change of any of them measures anew.
//
// The layout names the control's kept extents for the scope of measuring it
// (CKTPKeepTextExtents); KTPMeasureKeptText measures through them while a
// scope is open and plainly otherwise. The caller gives the font it knows is
// selected into the DC, so a look-up asks nothing of the DC. Kept extents
// live as long as the pass's records: no font is destroyed during a pass, so
// within it a font handle cannot stand for another font. UI thread only.

#include <windows.h>

#include <cwchar>

#include "platform/platform.h"

class CKTPKeptTextExtents {
 public:
  // Provided, so that making a row of them (one per layout record) leaves
  // the entries unset instead of clearing them all.
  CKTPKeptTextExtents() {}

  // The extent of the text in hFont, which is selected into hDC, at nDpi.
  CSize Measure(HDC hDC, HFONT hFont, int nDpi, LPCWSTR pszText, int nLength) {
    for (int i = 0; i < m_nCount; i++) {
      const Entry& entry = m_arrEntries[i];
      if (entry.hFont == hFont && entry.nDpi == nDpi && entry.nLength == nLength &&
          std::wmemcmp(entry.szText, pszText, nLength) == 0)
        return entry.size;
    }
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(hDC, pszText, nLength, &size);
    m_nMeasured++;
    // Captions are short: a longer text is measured each time.
    if (nLength <= kMaxText) {
      Entry& entry = m_arrEntries[m_nNext];
      m_nNext = (m_nNext + 1) % kEntries;
      if (m_nCount < kEntries) m_nCount++;
      std::wmemcpy(entry.szText, pszText, nLength);
      entry.nLength = nLength;
      entry.hFont = hFont;
      entry.nDpi = nDpi;
      entry.size = size;
    }
    return CSize(size);
  }
  void Forget() { m_nCount = m_nNext = 0; }
  // How many texts were measured with GDI (for tests and benchmarks).
  int GetMeasuredCount() const { return m_nMeasured; }

 private:
  static constexpr int kMaxText = 30;
  // Filled before they are read.
  struct Entry {
    HFONT hFont;
    int nDpi;
    int nLength;
    SIZE size;
    wchar_t szText[kMaxText];
  };
  // A large button measures its caption's two lines, a small one the whole
  // caption; the oldest entry makes room.
  static constexpr int kEntries = 3;
  Entry m_arrEntries[kEntries];
  int m_nCount = 0;
  int m_nNext = 0;
  int m_nMeasured = 0;
};

// Names the kept extents that measuring uses for the scope; scopes nest.
class CKTPKeepTextExtents {
 public:
  explicit CKTPKeepTextExtents(CKTPKeptTextExtents* pKept) : m_pOuter(Current()) { Current() = pKept; }
  ~CKTPKeepTextExtents() { Current() = m_pOuter; }
  CKTPKeepTextExtents(const CKTPKeepTextExtents&) = delete;
  CKTPKeepTextExtents& operator=(const CKTPKeepTextExtents&) = delete;

  static CKTPKeptTextExtents*& Current() {
    static CKTPKeptTextExtents* s_pCurrent = nullptr;
    return s_pCurrent;
  }

 private:
  CKTPKeptTextExtents* m_pOuter;
};

// The text's extent in hFont (selected into hDC) at nDpi: through the kept
// extents of the open scope, else measured. Without a known font (null) it
// is always measured.
inline CSize KTPMeasureKeptText(HDC hDC, HFONT hFont, int nDpi, LPCWSTR pszText, int nLength) {
  CKTPKeptTextExtents* pKept = CKTPKeepTextExtents::Current();
  if (pKept && hFont) return pKept->Measure(hDC, hFont, nDpi, pszText, nLength);
  SIZE size{0, 0};
  ::GetTextExtentPoint32W(hDC, pszText, nLength, &size);
  return CSize(size);
}
