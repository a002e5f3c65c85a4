#pragma once
// CKTPMarkupRun ("Run"): a piece of text in one font. Its positions are
// pointers into its own text (no allocation while text is walked); the
// position at the terminating NUL is the last one and ends the last range.
// It keeps the font it measured with between formattings and asks the
// markup context for another only when its LOGFONT changed.
//
// CKTPMarkupLineBreak ("LineBreak"): a run holding one line feed.
//
// Scripts see "Text" (700) besides the inline's members.

#include "toolkit/markup-elements/text/KTPMarkupInline.h"

class CKTPMarkupFont;
class CKTPMarkupString;

class CKTPMarkupRun : public CKTPMarkupInline {
  DECLARE_MARKUPCLASS(CKTPMarkupRun)

 public:
  CKTPMarkupRun() = default;
  ~CKTPMarkupRun() override;

  // ---- operations of the bases ----
  // Text content becomes the Text value (a reference added); anything else
  // fails as for any object.
  void SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) override;
  BOOL HasContentObject() const override;

  // ---- the inline layout interface ----
  KTPMARKUPTEXTPOSITION GetFirstPosition() override;
  void GetNextPosition(KTPMARKUPTEXTPOSITION& nPosition) override;
  BOOL IsWordBreakPosition(KTPMARKUPTEXTPOSITION nPosition) override;
  BOOL IsLineBreakPosition(KTPMARKUPTEXTPOSITION nPosition) override;
  BOOL IsCarriageReturnPosition(KTPMARKUPTEXTPOSITION nPosition) override;
  BOOL IsWhiteSpacePosition(KTPMARKUPTEXTPOSITION nPosition) override;
  void Measure(CKTPMarkupDrawingContext* pDC, KTPMARKUPTEXTPOSITION nStart, KTPMARKUPTEXTPOSITION nEnd,
               Gdiplus::SizeF* pSize) override;
  SIZE GetSize(CKTPMarkupDrawingContext* pDC, KTPMARKUPTEXTPOSITION nStart, KTPMARKUPTEXTPOSITION nEnd) override;
  void Render(CKTPMarkupDrawingContext* pDC, const RECT& rc, KTPMARKUPTEXTPOSITION nStart,
              KTPMARKUPTEXTPOSITION nEnd) override;
  void PrepareMeasure(CKTPMarkupDrawingContext* pDC) override;
  int GetBaselineOffset() override { return m_nDescent; }
  const int* GetFontMetrics() override { return m_bHasFontMetrics ? m_anFontMetrics : nullptr; }

  // ---- operations of the run ----
  // The markup context's default LOGFONT with the run's text properties
  // (own or inherited) applied. A face name longer than the field holds is
  // cut to fit; a size is bounded to kMaxFontHeight pixels either way.
  virtual void GetLogFont(LOGFONTW* pLogFont);

  // The tallest font a run asks the system for: a line of it is taller than
  // a 4K screen, while the system's rasterisers spend time that grows with
  // the square of the size on every glyph drawn (100,000 runs at a size of
  // 2147483647 took minutes to lay out and draw on GDI+; 10,000 at 16,384
  // pixels still took half a minute; GDI+ drew one glyph of 4,096 pixels in
  // a third of a second however little of it a window showed, one of 2,048
  // in a tenth).
  static constexpr int kMaxFontHeight = 2048;

  // ---- values ----
  // The text; an empty string when unset.
  LPCWSTR GetText() const;
  // Takes over the caller's reference (NULL clears).
  void SetText(CKTPMarkupString* pText);

  // The font of the last PrepareMeasure (borrowed), or NULL.
  CKTPMarkupFont* GetFont() const { return m_pFont; }

  static CKTPMarkupDependencyProperty* m_pTextProperty;

 protected:
  void OnFinalRelease() override;

  DECLARE_DISPATCH_MAP()

 private:
  // The text value, or NULL when unset.
  CKTPMarkupString* GetTextValue() const;
  void ReleaseFont();

  VARIANT GetTextForDispatch();
  void SetTextForDispatch(const VARIANT& varText);

  // The range [start, end) as characters of the current text; FALSE for
  // positions that are no positions of it (none, or left over from a text
  // that was replaced).
  BOOL GetRange(KTPMARKUPTEXTPOSITION nStart, KTPMARKUPTEXTPOSITION nEnd, LPCWSTR* plpszStart, int* pnLength) const;
  // The character at a position, 0 for none.
  WCHAR GetCharAt(KTPMARKUPTEXTPOSITION nPosition) const;

  int m_nDescent = 0;
  CKTPMarkupFont* m_pFont = nullptr;
  // Ascent and descent of m_pFont from the last PrepareMeasure that could
  // read them.
  int m_anFontMetrics[2] = {};
  BOOL m_bHasFontMetrics = FALSE;
};

// How many of the characters of a run's piece drawn in rc the clip of the
// drawing context can show: all of them, unless a long text (more than a
// few hundred characters, left to right) runs past the clip's right edge;
// then those up to the one the edge cuts and one more. The system lays out
// every character of a string it is asked to draw, however few it shows
// (a word of a million characters cost seconds a paint on GDI+); what is
// drawn stands where it stood in the whole text, so nothing shown moves.
int KTPMarkupShownLength(CKTPMarkupDrawingContext* pDC, LPCWSTR lpszText, int nLength, const RECT& rc);

class CKTPMarkupLineBreak : public CKTPMarkupRun {
  DECLARE_MARKUPCLASS(CKTPMarkupLineBreak)

 public:
  CKTPMarkupLineBreak() = default;
};
