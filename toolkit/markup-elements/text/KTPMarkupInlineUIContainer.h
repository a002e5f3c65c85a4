#pragma once
// CKTPMarkupInlineUIContainer ("InlineUIContainer"): one UI element inside
// text. Position 0 stands before the child and 1 after it; a line may break
// before and after it. The child is measured with 32000 x 32000 available,
// whatever the line's width, and its bottom sits on the baseline.
//
// The child is taken only when that makes no ring and it has no parent yet
// (KTPMarkupCanAdoptChild). Scripts see "Child" (700) besides the inline's
// members; a child that cannot join raises E_INVALIDARG and changes nothing.

#include "toolkit/markup-elements/text/KTPMarkupInline.h"

class CKTPMarkupUIElement;

class CKTPMarkupInlineUIContainer : public CKTPMarkupInline {
  DECLARE_MARKUPCLASS(CKTPMarkupInlineUIContainer)

 public:
  CKTPMarkupInlineUIContainer() = default;
  ~CKTPMarkupInlineUIContainer() override;

  // ---- operations of the bases ----
  int GetLogicalChildrenCount() const override { return m_pChild ? 1 : 0; }
  CKTPMarkupObject* GetLogicalChild(int nIndex) const override;
  // Load error: "'%ls' object cannot be added to '%ls'. Object cannot be
  // converted to type 'CKTPMarkupUIElement'".
  void SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) override;
  BOOL HasContentObject() const override { return m_pChild != nullptr; }
  // The child's hit, or the container.
  CKTPMarkupInputElement* InputHitTest(int x, int y) override;

  // ---- the inline layout interface ----
  KTPMARKUPTEXTPOSITION GetFirstPosition() override;
  void GetNextPosition(KTPMARKUPTEXTPOSITION& nPosition) override;
  BOOL IsWordBreakPosition(KTPMARKUPTEXTPOSITION nPosition) override;
  void Arrange(const RECT& rc, KTPMARKUPTEXTPOSITION nStart, KTPMARKUPTEXTPOSITION nEnd) override;
  void Measure(CKTPMarkupDrawingContext* pDC, KTPMARKUPTEXTPOSITION nStart, KTPMARKUPTEXTPOSITION nEnd,
               Gdiplus::SizeF* pSize) override;
  SIZE GetSize(CKTPMarkupDrawingContext* pDC, KTPMARKUPTEXTPOSITION nStart, KTPMARKUPTEXTPOSITION nEnd) override;
  void Render(CKTPMarkupDrawingContext* pDC, const RECT& rc, KTPMARKUPTEXTPOSITION nStart,
              KTPMARKUPTEXTPOSITION nEnd) override;

  // ---- the child ----
  CKTPMarkupUIElement* GetChild() const { return m_pChild; }
  // Replaces the child, taking over the caller's reference (NULL removes
  // it). FALSE, and the caller keeps its reference, for an element that
  // cannot join.
  BOOL SetChild(CKTPMarkupUIElement* pChild);

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  LPDISPATCH GetChildForDispatch();
  void SetChildForDispatch(LPDISPATCH pChild);

  CKTPMarkupUIElement* m_pChild = nullptr;
};
