#pragma once
// What the panel and border tests share: a panel that stacks its children
// from the top (the bare panel arranges none) and counts its measures, and
// small builders of elements in code.

#include <windows.h>

#include "toolkit/markup-elements/decorators/KTPMarkupBorder.h"
#include "toolkit/markup-elements/panels/KTPMarkupPanel.h"
#include "toolkit/markup-elements/panels/KTPMarkupUIElementCollection.h"
#include "toolkit/markup/context/KTPMarkupContext.h"

class CTestStackPanel : public CKTPMarkupPanel {
  DECLARE_MARKUPCLASS(CTestStackPanel)

 public:
  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  SIZE ArrangeOverride(int cx, int cy) override;

  int m_nMeasureOverride = 0;
};

namespace elements_test {
// Registers the test classes once.
void RegisterTestClasses();
// New elements of the context (one reference each).
CKTPMarkupPanel* NewPanel(CKTPMarkupContext* pContext);
CTestStackPanel* NewStackPanel(CKTPMarkupContext* pContext);
CKTPMarkupBorder* NewBorder(CKTPMarkupContext* pContext);
// A border of a fixed size (Width and Height set).
CKTPMarkupBorder* NewBox(CKTPMarkupContext* pContext, int cx, int cy);
// A new opaque solid brush (one reference); alpha 0 makes it transparent.
CKTPMarkupBrush* NewBrush(COLORREF clr, BYTE nAlpha = 0xFF);
// Measures and arranges the element at (0, 0) in the size.
void Layout(CKTPMarkupUIElement* pElement, CKTPMarkupContext* pContext, int cx, int cy);
// The references an object has.
DWORD RefsOf(CKTPMarkupObject* pObject);

// A hidden host window whose procedure hands every message to the tree in
// g_markupHost.pRoot, as a host does, and keeps the tree's answer; the
// capture's own messages (WM_CAPTURECHANGED) arrive as in a program. No
// real mouse reaches it, only the test's messages. The caller destroys it.
struct MarkupHostState {
  CKTPMarkupUIElement* pRoot = nullptr;
  BOOL bLastHandled = FALSE;
  LRESULT lLastResult = 0;
};
extern MarkupHostState g_markupHost;
HWND CreateMarkupHost(int cx, int cy);
}  // namespace elements_test
