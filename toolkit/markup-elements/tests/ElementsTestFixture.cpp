/*
 * Gives the element tests a stacking panel, builders that create elements through a markup
 * context, a one-call layout pass and a window that feeds real messages into a markup tree. The
 * window procedure and the tests share g_markupHost: a test sets its root, sends a message and
 * reads the answer back. All host windows use that one state, so only one tree is driven at a
 * time.
 */
#include "toolkit/markup-elements/tests/ElementsTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

IMPLEMENT_MARKUPCLASS(L"TestStackPanel", CTestStackPanel, CKTPMarkupPanel)

void CTestStackPanel::RegisterProperties() {}

// Each child is offered the full available size, not what its predecessors left over. The widest
// child gives the width and the heights add up: children of 30x10 and 50x20 yield 50x30.
SIZE CTestStackPanel::MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) {
  ++m_nMeasureOverride;
  SIZE sz = {};
  for (int i = 0; i < GetVisualChildrenCount(); ++i) {
    auto* pChild = static_cast<CKTPMarkupUIElement*>(GetVisualChild(i));
    pChild->Measure(pDC, cxAvailable, cyAvailable);
    sz.cx = std::max(sz.cx, pChild->GetDesiredSize().cx);
    sz.cy += pChild->GetDesiredSize().cy;
  }
  return sz;
}

// Needs a preceding measure, since each height is the child's desired one. Children 10 and 20 high
// land at y 0 to 10 and 10 to 30, both stretched to the full width.
SIZE CTestStackPanel::ArrangeOverride(int cx, int cy) {
  int y = 0;
  for (int i = 0; i < GetVisualChildrenCount(); ++i) {
    auto* pChild = static_cast<CKTPMarkupUIElement*>(GetVisualChild(i));
    const int cyChild = pChild->GetDesiredSize().cy;
    pChild->Arrange(RECT{0, y, cx, y + cyChild});
    y += cyChild;
  }
  return SIZE{cx, cy};
}

namespace elements_test {

void RegisterTestClasses() { CTestStackPanel::RegisterMarkupClass(); }

CKTPMarkupPanel* NewPanel(CKTPMarkupContext* pContext) {
  return static_cast<CKTPMarkupPanel*>(pContext->CreateMarkupObject(CKTPMarkupPanel::GetClassType()));
}

CTestStackPanel* NewStackPanel(CKTPMarkupContext* pContext) {
  return static_cast<CTestStackPanel*>(pContext->CreateMarkupObject(CTestStackPanel::GetClassType()));
}

CKTPMarkupBorder* NewBorder(CKTPMarkupContext* pContext) {
  return static_cast<CKTPMarkupBorder*>(pContext->CreateMarkupObject(CKTPMarkupBorder::GetClassType()));
}

CKTPMarkupBorder* NewBox(CKTPMarkupContext* pContext, int cx, int cy) {
  CKTPMarkupBorder* pBox = NewBorder(pContext);
  pBox->SetValue(CKTPMarkupFrameworkElement::m_pWidthProperty, new CKTPMarkupInt(cx));
  pBox->SetValue(CKTPMarkupFrameworkElement::m_pHeightProperty, new CKTPMarkupInt(cy));
  return pBox;
}

CKTPMarkupBrush* NewBrush(COLORREF clr, BYTE nAlpha) { return new CKTPMarkupSolidColorBrush(nAlpha, clr); }

void Layout(CKTPMarkupUIElement* pElement, CKTPMarkupContext* pContext, int cx, int cy) {
  CKTPMarkupDrawingContext dc(pContext);
  pElement->Measure(&dc, cx, cy);
  pElement->Arrange(RECT{0, 0, cx, cy});
}

// Release returns the count that remains, so the added reference cancels out: 2 goes to 3 and back
// to 2. The caller must hold a reference.
DWORD RefsOf(CKTPMarkupObject* pObject) {
  pObject->AddRef();
  return pObject->Release();
}

MarkupHostState g_markupHost;

namespace {
// Messages sent while the window is being created pass through here too, with whatever root is set
// by then. Each message overwrites the stored answer.
LRESULT CALLBACK MarkupHostProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = 0;
  g_markupHost.bLastHandled = KTPMarkupHandleWindowMessage(g_markupHost.pRoot, nMessage, wParam, lParam, &lResult);
  g_markupHost.lLastResult = lResult;
  if (g_markupHost.bLastHandled) return lResult;
  return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
}
}  // namespace

HWND CreateMarkupHost(int cx, int cy) {
  // The static local registers the window class on the first call only; a second registration of
  // the same name would fail.
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &MarkupHostProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"MarkupElementsTestHost";
    return ::RegisterClassW(&wc);
  }();
  EXPECT_NE(atom, 0);
  return ::CreateWindowExW(WS_EX_TOOLWINDOW, L"MarkupElementsTestHost", L"", WS_POPUP, 0, 0, cx, cy, nullptr,
                           nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

}  // namespace elements_test
