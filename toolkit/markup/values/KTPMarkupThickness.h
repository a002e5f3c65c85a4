#pragma once
// CKTPMarkupThickness: the four-sided integer value of margins, paddings and
// border widths, in pixels. It cannot be written as an element; its text is
// one value for all sides ("5", "1in") or four, left, top, right, bottom
// ("1,2,3,4", "1pt, 2pt, 3pt, 4pt"), in pixels, points, inches, centimetres
// or millimetres. Every product saturates to the int range.
//
// Scripts read and write the sides ("Left", "Top", "Right", "Bottom"). A
// thickness shared as a property default is frozen: writing one of its
// sides raises the read-only automation error instead of changing every
// element that reads the default.

#include "toolkit/markup/model/KTPMarkupObject.h"

class CKTPMarkupThickness : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupThickness)

 public:
  CKTPMarkupThickness() = default;
  explicit CKTPMarkupThickness(int nAll);
  // left = right = nHorizontal, top = bottom = nVertical.
  CKTPMarkupThickness(int nHorizontal, int nVertical);
  CKTPMarkupThickness(int nLeft, int nTop, int nRight, int nBottom);

  // A new thickness with all sides 0 (one reference).
  static CKTPMarkupThickness* CreateValue();

  int GetLeft() const { return m_nLeft; }
  int GetTop() const { return m_nTop; }
  int GetRight() const { return m_nRight; }
  int GetBottom() const { return m_nBottom; }

  // The rectangle with the sides taken off; an edge that would pass its
  // opposite stops on it. Without a thickness the rectangle itself.
  static CRect DeflateRect(const CRect& rc, const CKTPMarkupThickness* pThickness);

  BOOL IsEqual(const CKTPMarkupObject* pObject) const override;
  // Text to a new thickness, scaled to the builder's context for the
  // property being converted: horizontally (left, right) with
  // ktpMarkupHorzDpiSensible, vertically (top, bottom) with
  // ktpMarkupVertDpiSensible. NULL for anything that does not read.
  CKTPMarkupObject* ConvertFrom(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject) const override;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  long GetLeftSide() { return m_nLeft; }
  void SetLeftSide(long nValue) { SetSide(m_nLeft, nValue); }
  long GetTopSide() { return m_nTop; }
  void SetTopSide(long nValue) { SetSide(m_nTop, nValue); }
  long GetRightSide() { return m_nRight; }
  void SetRightSide(long nValue) { SetSide(m_nRight, nValue); }
  long GetBottomSide() { return m_nBottom; }
  void SetBottomSide(long nValue) { SetSide(m_nBottom, nValue); }
  void SetSide(int& nSide, long nValue);

  int m_nLeft = 0;
  int m_nTop = 0;
  int m_nRight = 0;
  int m_nBottom = 0;
};

// Reads the thickness text rules on their own (no DPI scaling): TRUE and the
// four sides (left, top, right, bottom) when the text reads.
BOOL KTPMarkupParseThickness(LPCWSTR lpszText, int nLength, int* pSides);
