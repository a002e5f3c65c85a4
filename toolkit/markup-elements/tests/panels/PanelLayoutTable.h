#pragma once
// Panels laid out from a table: each row gives a panel children of fixed
// desired sizes, runs its passes as the framework element calls them
// (MeasureOverride with the available size, ArrangeOverride with the final
// size) and checks its wish and every child's rectangle.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/markup-elements/panels/KTPMarkupPanel.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"

// A UI element that wants exactly its size whatever it is offered (a
// framework element would cut its wish to the space available), and keeps
// what it was offered.
class CFixedSizeElement : public CKTPMarkupUIElement {
  DECLARE_MARKUPCLASS(CFixedSizeElement)

 public:
  SIZE MeasureCore(CKTPMarkupDrawingContext*, int cx, int cy) override {
    m_szOffered = SIZE{cx, cy};
    return m_sz;
  }
  SIZE m_sz = {};
  SIZE m_szOffered = {};
};

namespace panel_layout_test {

// A child whose rectangle is not checked (a Collapsed child is not arranged).
constexpr RECT kUnchecked = {-1, -1, -1, -1};

std::string Text(const RECT& rc);
std::string Text(const SIZE& sz);

using Attach = std::function<void(CKTPMarkupUIElement*)>;
using Configure = std::function<void(CKTPMarkupPanel*)>;

// Visibility Collapsed.
extern const Attach kCollapsed;

// One child of a row: its desired size, what is set on it, and the
// rectangle the panel must give it.
struct Child {
  SIZE sz;
  Attach attach;
  RECT rcExpected;
};

struct LayoutRow {
  const char* name;
  Configure configure;
  SIZE szAvailable;
  SIZE szFinal;
  std::vector<Child> children;
  SIZE szDesired;
};

// Registers the fixed-size element (once).
void RegisterFixedSizeElement();
// A new fixed-size element (one reference) in the context.
CFixedSizeElement* NewFixed(CKTPMarkupContext* pContext, SIZE sz);
// Runs every row on a new panel of the type in the context.
void RunLayoutRows(CKTPMarkupContext* pContext, CKTPMarkupType* pPanelType, const std::vector<LayoutRow>& rows);

}  // namespace panel_layout_test
