#pragma once
// The context's nested types of the input routing: the chain of input
// elements one dispatch holds, and the tooltip controller that answers its
// hit test from the hovered element.

#include "toolkit/common/tooltips/KTPToolTipContext.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/values/KTPMarkupCollection.h"

class CKTPMarkupInputElement;

// An element and its input-element ancestors, innermost first, each held by
// one reference for the dispatch: a handler may take elements out of the
// tree, or let the tree go, without cutting the walk short. The collection
// leaves its items' logical parents alone.
class CKTPMarkupContext::CInputElementCollection : public CKTPMarkupCollection {
 public:
  CInputElementCollection();

  // Appends the element (NULL: nothing) and each input element on its
  // logical parent chain.
  void Collect(CKTPMarkupInputElement* pElement);
  CKTPMarkupInputElement* GetElement(int nIndex) const;
  // Drops the outermost member.
  void RemoveLast() { RemoveAt(GetCount() - 1); }
};

// The context's tooltip controller: the markup tip window (style 7), the
// tool under the mouse being the hovered element's (the window and point
// the controller asks about are those the hovered element was found for).
class CKTPMarkupContext::CTooltipContext : public CKTPToolTipContext {
 public:
  explicit CTooltipContext(CKTPMarkupContext* pOwner);

  INT_PTR OnToolHitTest(CWnd* pWnd, CPoint point, TOOLINFOW* pInfo) override;
  // The context goes: the controller answers "no tool" from now on.
  void Detach() { m_pOwner = nullptr; }

 private:
  CKTPMarkupContext* m_pOwner;
};
