#pragma once
// The toolkit's small built-in glyphs (check marks, arrows, caption-button
// symbols), each an SVG document in the resources drawn in any colour. One
// image is kept per symbol and colour, for the life of the process.

#include <windows.h>

#include "platform/platform.h"

class CKTPSvgImage;

using KTPPrimitiveSymbol = int;

class CKTPPrimitiveDrawer {
 public:
  struct SymbolData {
    SymbolData();
    ~SymbolData();
    SymbolData(const SymbolData&) = delete;
    SymbolData& operator=(const SymbolData&) = delete;
    CString strText;
    CMap<COLORREF, COLORREF, CKTPSvgImage*, CKTPSvgImage*> mapImages;
  };

  CKTPPrimitiveDrawer();
  virtual ~CKTPPrimitiveDrawer();
  CKTPPrimitiveDrawer(const CKTPPrimitiveDrawer&) = delete;
  CKTPPrimitiveDrawer& operator=(const CKTPPrimitiveDrawer&) = delete;

  // Draws the symbol stretched into rc; colour -1 is the DC's text colour.
  // The second colour and the two integers are accepted and unused.
  void DrawSymbol(CDC* pDC, KTPPrimitiveSymbol nSymbol, CRect rc, COLORREF clr,
                  COLORREF clrSecond = static_cast<COLORREF>(-1), int nParam1 = 0, int nParam2 = 0);

  // The resource identifier of a symbol; 0 for a value that has none.
  static UINT GetResourceId(KTPPrimitiveSymbol nSymbol);
  // The symbol text for a colour: each "%d" takes the next of red, green,
  // blue (repeated nRepeat times) and "%%" is a percent sign. Nothing else
  // in the text is ever read as a directive: it is data from a resource.
  static CString FormatSymbolText(const CString& strText, COLORREF clr, int nRepeat);

  // Symbols loaded and images kept for one symbol (for diagnostics and tests).
  INT_PTR GetSymbolCount();
  INT_PTR GetImageCount(KTPPrimitiveSymbol nSymbol);

 protected:
  // The decoded text of the RT_SVG resource nId; FALSE when there is none.
  virtual BOOL LoadResourceText(UINT nId, CString& strText);

 private:
  BOOL LoadSymbol(KTPPrimitiveSymbol nSymbol);
  BOOL MakeImage(CDC* pDC, KTPPrimitiveSymbol nSymbol, COLORREF clr);

  CMap<KTPPrimitiveSymbol, KTPPrimitiveSymbol, SymbolData*, SymbolData*> m_mapSymbols;
  CRITICAL_SECTION m_cs;
};

// The process-wide drawer (made on first use after start-up).
CKTPPrimitiveDrawer* KTPPrimitiveDrawer();
