#pragma once
// CKTPMarkupTextBlock ("TextBlock"): the element that shows text. Its
// content is a collection of inlines (runs, spans, line breaks, embedded
// elements), or one string given by "Text", which replaces the inlines by
// one run.
//
// Measuring formats the content into lines for the available width (less
// the padding): words break at spaces, tabs and line feeds; with "Wrap" a
// word longer than the width breaks between characters (each line keeps at
// least one), with "WrapWithOverflow" it overflows its line, with "NoWrap"
// only line feeds break, and "TextTrimming" may then cut a line with "...".
// The lines are kept until the width changes or the measure is invalidated
// (formatting again with the same width touches nothing, and neither does
// another width for which every break and trim would fall where it fell:
// lines that neither wrap nor trim are kept at any width). Arranging aligns
// the lines ("TextAlignment"; "Justify" spreads wrapped lines over the
// width) and puts every piece on its line's common baseline; drawing paints
// the pieces with their fonts, colours, backgrounds and decorations;
// hit testing answers the inline under the point.
//
// Inside the text block positions and extents are floats as the drawing
// context measures them; they become integers only where rectangles go to
// the drawing context or to the inlines. Formatting measures each word once
// and each piece of a line once more when it was merged from several
// words; breaking a long word and trimming search the fitting length over
// prefix widths (a handful of measurements per line), so a line of n
// characters costs O(n log n) character measurements at most, however long
// its words are.
//
// Scripts see "TextWrapping" (500), "TextTrimming" (501), "TextAlignment"
// (502), "TextDecorations" (503), "FontSize" (504), "FontWeight" (505),
// "FontFamily" (506), "FontStyle" (507), "Padding" (508), "FontQuality"
// (509), "Background" (510), "Foreground" (511), "Text" (512) and
// "Inlines" (513, read-only). The four keyword properties store a value of
// their keyword range as it is given; any other non-zero value stores 2 and
// zero stores 0.
//
// One thread (the tree's) uses a text block; nothing is locked.

#include <memory>
#include <vector>

#include "toolkit/markup-elements/text/KTPMarkupInline.h"
#include "toolkit/markup/elements/KTPMarkupFrameworkElement.h"

class CKTPMarkupBrush;
class CKTPMarkupInlineCollection;
class CKTPMarkupRun;
class CKTPMarkupThickness;

// The values of "TextWrapping", "TextTrimming" and "TextAlignment".
enum : int {
  ktpMarkupNoWrap = 0,
  ktpMarkupWrap = 1,
  ktpMarkupWrapWithOverflow = 2,
};
enum : int {
  ktpMarkupTrimmingNone = 0,
  ktpMarkupCharacterEllipsis = 1,
  ktpMarkupWordEllipsis = 2,
};
enum : int {
  ktpMarkupTextAlignLeft = 0,
  ktpMarkupTextAlignRight = 1,
  ktpMarkupTextAlignCenter = 2,
  ktpMarkupTextAlignJustify = 3,
};

class CKTPMarkupTextBlock : public CKTPMarkupFrameworkElement {
  DECLARE_MARKUPCLASS(CKTPMarkupTextBlock)

 public:
  // A range [start, end) of one leaf inline's content, measured and drawn
  // as one piece. It holds one reference of the inline.
  struct CLineSegment {
    CLineSegment() = default;
    CLineSegment(CKTPMarkupInline* pInline, KTPMARKUPTEXTPOSITION nPosition);
    ~CLineSegment();
    CLineSegment(CLineSegment&& other) noexcept;
    CLineSegment& operator=(CLineSegment&& other) noexcept;
    CLineSegment(const CLineSegment&) = delete;
    CLineSegment& operator=(const CLineSegment&) = delete;

    BOOL IsEmpty() const { return nStart == nEnd; }

    CKTPMarkupInline* pInline = nullptr;
    KTPMARKUPTEXTPOSITION nStart = ktpMarkupNoPosition;
    KTPMARKUPTEXTPOSITION nEnd = ktpMarkupNoPosition;
    // Left of the segment from the content's left edge, and top of its line
    // from the content's top edge.
    float x = 0;
    float y = 0;
    // Padding plus alignment, justification and baseline placement (arrange).
    float fHorizontalOffset = 0;
    float fVerticalOffset = 0;
    // The index of the line in GetLines().
    int nLine = -1;
    float cx = 0;
    float cy = 0;
    // The inline's baseline offset: from the baseline to the box's bottom.
    int nDescent = 0;
    // The inline's font metrics (0 when it gives none), for strikethrough.
    int nAscent = 0;
    int nMetricDescent = 0;
    // The segment begins right after a hard line break.
    BOOL bLineStart = FALSE;

    // ---- formatting only ----
    // Indexes of start and end in the inline's position table, and that
    // table's number (see CFormatState).
    int nStartIndex = 0;
    int nEndIndex = 0;
    int nTable = -1;
    // The width is a sum of merged pieces, or not known at all yet (the rest
    // of a word broken between characters).
    BOOL bWidthPending = FALSE;
  };

  // One line: its segments are GetSegments()[nFirstSegment ..
  // nFirstSegment + nSegments), left to right.
  struct CLine {
    int nFirstSegment = 0;
    int nSegments = 0;
    float cx = 0;
    float cy = 0;
    float fMaxDescent = 0;
    // Ended because what followed did not fit: only such lines justify.
    BOOL bWrapped = FALSE;
  };

  CKTPMarkupTextBlock();
  ~CKTPMarkupTextBlock() override;

  // ---- operations of the bases ----
  // The inline collection.
  int GetLogicalChildrenCount() const override;
  CKTPMarkupObject* GetLogicalChild(int nIndex) const override;
  // Content goes to the inline collection (text becomes a run, elements are
  // embedded).
  void SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) override;
  BOOL HasContentObject() const override;
  BOOL AllowWhiteSpaceContent() const override { return TRUE; }
  // "Text" replaces the inlines by one run holding the new string.
  void OnPropertyChanged(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOldValue,
                         CKTPMarkupObject* pNewValue) override;
  void OnRender(CKTPMarkupDrawingContext* pDC) override;
  // The inline under the point, or the text block.
  CKTPMarkupInputElement* HitTestCore(int x, int y) override;
  // Forgets the formatting, so that an invalidated measure formats again.
  void UpdateMeasure(CKTPMarkupDrawingContext* pDC) override;
  // The formatted content size plus the padding; the available height is
  // not used (text is never cut vertically).
  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  SIZE ArrangeOverride(int cx, int cy) override;

  // ---- content and values ----
  CKTPMarkupInlineCollection* GetInlines() const { return m_pInlines; }
  // NoWrap, None and Left when unset.
  int GetTextWrapping() const;
  int GetTextTrimming() const;
  int GetTextAlignment() const;
  // The "Padding" value (the shared zero default when unset).
  CKTPMarkupThickness* GetPadding() const;
  CKTPMarkupBrush* GetBackground() const;

  // ---- the result of the last formatting ----
  const std::vector<CLine>& GetLines() const { return m_lines; }
  const std::vector<CLineSegment>& GetSegments() const { return m_segments; }
  // The available content width the lines were made for; -1 when they must
  // be made again.
  int GetFormattedWidth() const { return m_nFormattedWidth; }
  SIZE GetFormattedSize() const { return m_szFormatted; }

  static CKTPMarkupDependencyProperty* m_pTextWrappingProperty;
  static CKTPMarkupDependencyProperty* m_pTextTrimmingProperty;
  static CKTPMarkupDependencyProperty* m_pTextAlignmentProperty;
  static CKTPMarkupDependencyProperty* m_pPaddingProperty;
  static CKTPMarkupDependencyProperty* m_pTextProperty;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  struct CFormatState;
  struct CFormatBuffers;
  void FreeFormatBuffers();

  // ---- formatting (KTPMarkupTextBlockFormat.cpp) ----
  void FormatText(CKTPMarkupDrawingContext* pDC, int nWidth);
  // The leaf inline whose content is state.contents[nTable].
  void FormatInline(CFormatState& state, int nTable);
  void FlushPendingSegments(CFormatState& state);
  // Places the queue's head; FALSE when it was broken between characters
  // (the line is finished and the rest waits at the head of the queue).
  void PlaceSegment(CFormatState& state, CLineSegment& segment);
  BOOL BreakBetweenCharacters(CFormatState& state, CLineSegment& segment);
  void FinishLine(CFormatState& state);
  void TrimLine(CFormatState& state);
  void AddEmptySegment(CFormatState& state);
  // Measures a merged last segment of the current line once, and corrects
  // the pen.
  void SettleLastSegment(CFormatState& state);
  // Room for the pieces and lines still to come when the vectors are full:
  // past the first few thousand, what was made so far scaled by how far
  // through the content the piece about to be placed stands. A text of a
  // million lines then grows its vectors a few times instead of doubling
  // them twenty times, each doubling touching fresh memory as large as all
  // before it (and a first touch of memory is most of what formatting such
  // a text costs). Never more than a piece per position.
  void MakeRoom(CFormatState& state, const CLineSegment& next);
  void ClearLines();
  // The text block's own runs (a space for empty lines, "..." for trimmed
  // ones), made on first use; they inherit the text block's font.
  CKTPMarkupRun* GetOwnRun(CKTPMarkupRun*& pRun, LPCWSTR lpszText);

  // ---- drawing ----
  void RenderTextDecorations(CKTPMarkupDrawingContext* pDC, const CLineSegment& segment);

  // ---- automation ----
  long GetTextWrappingForDispatch() { return GetTextWrapping(); }
  void SetTextWrappingForDispatch(long nValue);
  long GetTextTrimmingForDispatch() { return GetTextTrimming(); }
  void SetTextTrimmingForDispatch(long nValue);
  long GetTextAlignmentForDispatch() { return GetTextAlignment(); }
  void SetTextAlignmentForDispatch(long nValue);
  long GetTextDecorationsForDispatch();
  void SetTextDecorationsForDispatch(long nValue);
  long GetFontSizeForDispatch();
  void SetFontSizeForDispatch(long nValue);
  long GetFontWeightForDispatch();
  void SetFontWeightForDispatch(long nValue);
  BSTR GetFontFamilyForDispatch();
  void SetFontFamilyForDispatch(LPCWSTR lpszFamily);
  long GetFontStyleForDispatch();
  void SetFontStyleForDispatch(long nValue);
  LPDISPATCH GetPaddingForDispatch();
  void SetPaddingForDispatch(LPDISPATCH pPadding);
  long GetFontQualityForDispatch();
  void SetFontQualityForDispatch(long nValue);
  LPDISPATCH GetBackgroundForDispatch();
  void SetBackgroundForDispatch(LPDISPATCH pBrush);
  LPDISPATCH GetForegroundForDispatch();
  void SetForegroundForDispatch(LPDISPATCH pBrush);
  VARIANT GetTextForDispatch();
  void SetTextForDispatch(const VARIANT& varText);
  LPDISPATCH GetInlinesForDispatch();
  // Stores a keyword value: as given within 0..nLast, else 2 for non-zero.
  void SetKeywordForDispatch(CKTPMarkupDependencyProperty* pProperty, long nValue, int nLast);

  CKTPMarkupInlineCollection* m_pInlines = nullptr;
  std::vector<CLine> m_lines;
  std::vector<CLineSegment> m_segments;
  int m_nFormattedWidth = -1;
  // The rules the lines were made by, and the widths [from, below) that
  // give the same lines by them.
  int m_nFormattedWrapping = ktpMarkupNoWrap;
  int m_nFormattedTrimming = ktpMarkupTrimmingNone;
  BOOL m_bFormattedJustify = FALSE;
  LONGLONG m_nLinesFrom = 0;
  LONGLONG m_nLinesBelow = 0;
  SIZE m_szFormatted = {};
  // The room formatting takes, kept for the next formatting's use.
  CFormatBuffers* m_pFormatBuffers = nullptr;
  CKTPMarkupRun* m_pSpaceRun = nullptr;
  CKTPMarkupRun* m_pEllipsisRun = nullptr;
};
