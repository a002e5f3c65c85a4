#pragma once
// CKTPMarkupSpan ("Span"): inlines grouped, usually to change how they
// look. Its content goes to its inline collection. A span without inlines
// is a leaf without content.
//
// CKTPMarkupBold ("Bold"), CKTPMarkupItalic ("Italic") and
// CKTPMarkupUnderline ("Underline"): spans made with a local FontWeight
// 700, FontStyle Italic and TextDecorations Underline; a value written on
// the element in markup replaces it.
//
// Scripts see "Inlines" (700, read-only) besides the inline's members.

#include "toolkit/markup-elements/text/KTPMarkupInline.h"

class CKTPMarkupInlineCollection;

class CKTPMarkupSpan : public CKTPMarkupInline {
  DECLARE_MARKUPCLASS(CKTPMarkupSpan)

 public:
  CKTPMarkupSpan();
  ~CKTPMarkupSpan() override;

  // ---- operations of the bases ----
  int GetLogicalChildrenCount() const override;
  CKTPMarkupObject* GetLogicalChild(int nIndex) const override;
  void SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) override;
  BOOL HasContentObject() const override;
  BOOL AllowWhiteSpaceContent() const override { return TRUE; }
  // The first leaf of the first inline, or the span itself when it has none.
  CKTPMarkupInline* GetFirstInline() override;

  // Borrowed; never NULL.
  CKTPMarkupInlineCollection* GetInlines() const { return m_pInlines; }

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  LPDISPATCH GetInlinesForDispatch();

  CKTPMarkupInlineCollection* m_pInlines;
};

class CKTPMarkupBold : public CKTPMarkupSpan {
  DECLARE_MARKUPCLASS(CKTPMarkupBold)

 public:
  CKTPMarkupBold() = default;
};

class CKTPMarkupItalic : public CKTPMarkupSpan {
  DECLARE_MARKUPCLASS(CKTPMarkupItalic)

 public:
  CKTPMarkupItalic() = default;
};

class CKTPMarkupUnderline : public CKTPMarkupSpan {
  DECLARE_MARKUPCLASS(CKTPMarkupUnderline)

 public:
  CKTPMarkupUnderline() = default;
};
