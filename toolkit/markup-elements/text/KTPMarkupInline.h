#pragma once
// CKTPMarkupInline: a piece of a text block's content, and the inline
// layout interface through which the text block formats it.
//
// Inlines are no visuals. The text block walks the leaf inlines left to
// right (GetFirstInline of the first item, then GetNextInline) and asks
// each for positions in its content, break opportunities, measurements,
// its baseline offset and font metrics, and hands each piece (a range
// [start, end) of positions) back for arranging and drawing. What a
// position means belongs to the inline (a run: a pointer into its text; an
// inline UI container: 0 before its child, 1 after it);
// ktpMarkupNoPosition stands for none. The defaults here are those of an
// inline without content: a span without inlines is such a leaf.
//
// An inline records its index in the inline collection that holds it; the
// collection renumbers every item after any insertion or removal, so the
// walk never loops or skips after a script changed the collection.
//
// Scripts see "BaselineAlignment" (600) besides the text element's members.

#include <windows.h>

#include <gdiplus.h>

#include "toolkit/markup-elements/text/KTPMarkupTextElement.h"

class CKTPMarkupDrawingContext;

// A position inside an inline's content (pointer-sized).
typedef INT_PTR KTPMARKUPTEXTPOSITION;
constexpr KTPMARKUPTEXTPOSITION ktpMarkupNoPosition = -1;

// The values of "BaselineAlignment".
enum : int {
  ktpMarkupBaselineTop = 0,
  ktpMarkupBaselineCenter = 1,
  ktpMarkupBaselineBottom = 2,
  ktpMarkupBaselineBaseline = 3,
  ktpMarkupBaselineTextTop = 4,
  ktpMarkupBaselineTextBottom = 5,
  ktpMarkupBaselineSubscript = 6,
  ktpMarkupBaselineSuperscript = 7,
};

class CKTPMarkupInline : public CKTPMarkupTextElement {
  DECLARE_MARKUPCLASS(CKTPMarkupInline)

 public:
  CKTPMarkupInline() = default;

  // ---- the inline layout interface, in its slot order ----
  // The first leaf of this inline: the inline itself here.
  virtual CKTPMarkupInline* GetFirstInline();
  // The first position of the content; ktpMarkupNoPosition without content.
  virtual KTPMARKUPTEXTPOSITION GetFirstPosition();
  // Moves the position on; after the last one it becomes ktpMarkupNoPosition.
  // Sets it to 0 here.
  virtual void GetNextPosition(KTPMARKUPTEXTPOSITION& nPosition);
  // The tests on the character or item at a position; FALSE here.
  virtual BOOL IsWordBreakPosition(KTPMARKUPTEXTPOSITION nPosition);
  virtual BOOL IsLineBreakPosition(KTPMARKUPTEXTPOSITION nPosition);
  virtual BOOL IsCarriageReturnPosition(KTPMARKUPTEXTPOSITION nPosition);
  virtual BOOL IsWhiteSpacePosition(KTPMARKUPTEXTPOSITION nPosition);
  // Places the range [start, end) in the rectangle (the host's
  // coordinates); nothing here.
  virtual void Arrange(const RECT& rc, KTPMARKUPTEXTPOSITION nStart, KTPMARKUPTEXTPOSITION nEnd);
  // The extent of [start, end) into *pSize; (0, 0) here. An empty range of
  // text measures as zero width with the height of a space.
  virtual void Measure(CKTPMarkupDrawingContext* pDC, KTPMARKUPTEXTPOSITION nStart, KTPMARKUPTEXTPOSITION nEnd,
                       Gdiplus::SizeF* pSize);
  // As Measure, in whole pixels; (0, 0) here.
  virtual SIZE GetSize(CKTPMarkupDrawingContext* pDC, KTPMARKUPTEXTPOSITION nStart, KTPMARKUPTEXTPOSITION nEnd);
  // Draws [start, end) into the rectangle; nothing here. The text colour is
  // the caller's.
  virtual void Render(CKTPMarkupDrawingContext* pDC, const RECT& rc, KTPMARKUPTEXTPOSITION nStart,
                      KTPMARKUPTEXTPOSITION nEnd);
  // Called once per formatting before the inline is measured: selects its
  // font into the drawing context. Nothing here.
  virtual void PrepareMeasure(CKTPMarkupDrawingContext* pDC);
  // The distance from the baseline to the bottom of the inline's box; 0 here.
  virtual int GetBaselineOffset();
  // Two ints, ascent and descent of the inline's font (owned by the
  // inline, valid until its next PrepareMeasure), or NULL; NULL here.
  virtual const int* GetFontMetrics();

  // ---- the walk ----
  // The next leaf inline in document order, or NULL after the last.
  CKTPMarkupInline* GetNextInline();

  // ---- the index in the holding collection (-1 until added) ----
  int GetIndex() const { return m_nIndex; }
  void SetIndex(int nIndex) { m_nIndex = nIndex; }

  // ---- values ----
  // Baseline (3) when unset.
  int GetBaselineAlignment() const;

  static CKTPMarkupDependencyProperty* m_pBaselineAlignmentProperty;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  long GetBaselineAlignmentForDispatch() { return GetBaselineAlignment(); }
  void SetBaselineAlignmentForDispatch(long nValue);

  int m_nIndex = -1;
};
