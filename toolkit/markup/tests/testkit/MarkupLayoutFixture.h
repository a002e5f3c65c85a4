#pragma once
// What the element tests share: a framework element that reports what
// layout asked of it (a fixed content size, or its children stacked or laid
// over each other), a context that records the repaints it is asked for,
// and a memory DC to draw into.

#include <windows.h>

#include <vector>

#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/elements/KTPMarkupFrameworkElement.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"

class CTestLayoutElement : public CKTPMarkupFrameworkElement {
  DECLARE_MARKUPCLASS(CTestLayoutElement)

 public:
  ~CTestLayoutElement() override;

  // Takes over the child's reference; FALSE (the caller keeps it) when the
  // child may not join (KTPMarkupCanAdoptChild).
  BOOL AddChild(CKTPMarkupUIElement* pChild);
  CTestLayoutElement* Child(int nIndex) const { return static_cast<CTestLayoutElement*>(m_children[nIndex]); }

  int GetVisualChildrenCount() const override;
  CKTPMarkupVisual* GetVisualChild(int nIndex) const override;
  // The content size without children; with children, their desired sizes
  // stacked from the top (or the largest, laid over each other).
  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  // Children stacked from the top at full width, or all over the whole
  // area; the size used is the one given, or the content's when larger.
  SIZE ArrangeOverride(int cx, int cy) override;
  // Counts the reads of the clip (hit tests and drawing read it first).
  BOOL GetLayoutClip(RECT* prcClip) const override;
  void OnRender(CKTPMarkupDrawingContext* pDC) override;
  void OnRenderHidden(CKTPMarkupDrawingContext* pDC) override;
  void InvalidateMeasure() override;
  void InvalidateArrange() override;

  void ResetCounts();

  SIZE m_szContent = {};
  BOOL m_bOverlay = FALSE;
  // Fills the render area with it when set (CLR_INVALID: draws nothing).
  COLORREF m_clrFill = CLR_INVALID;

  int m_nMeasureOverride = 0;
  SIZE m_szLastAvailable = {};
  int m_nArrangeOverride = 0;
  int m_nRender = 0;
  int m_nRenderHidden = 0;
  double m_dRenderOpacity = -1.0;
  int m_nInvalidateMeasure = 0;
  int m_nInvalidateArrange = 0;
  mutable int m_nVisualChildrenCount = 0;
  mutable int m_nLayoutClip = 0;

  // "Weight": an int that affects both measure and arrange.
  static CKTPMarkupDependencyProperty* m_pWeightProperty;

 private:
  std::vector<CKTPMarkupUIElement*> m_children;
};

// A context that counts the repaints elements ask for (and passes them on).
class CTestRepaintContext : public CKTPMarkupContext {
 public:
  void InvalidateElement(CKTPMarkupObject* pElement) override {
    m_invalidated.push_back(pElement);
    CKTPMarkupContext::InvalidateElement(pElement);
  }
  void InvalidateAll() override {
    ++m_nInvalidateAll;
    CKTPMarkupContext::InvalidateAll();
  }
  void Reset() {
    m_invalidated.clear();
    m_nInvalidateAll = 0;
  }

  std::vector<CKTPMarkupObject*> m_invalidated;
  int m_nInvalidateAll = 0;

 protected:
  ~CTestRepaintContext() override = default;
};

// A 32-bit top-down DIB in a memory DC, cleared to white.
class CTestCanvas {
 public:
  CTestCanvas(int cx, int cy);
  ~CTestCanvas();
  CTestCanvas(const CTestCanvas&) = delete;
  CTestCanvas& operator=(const CTestCanvas&) = delete;

  HDC GetDC() const { return m_hDC; }
  // 0x00RRGGBB, as GetPixel's COLORREF would read it swapped: use Pixel().
  COLORREF Pixel(int x, int y) const;
  void Clear(COLORREF clr = RGB(255, 255, 255));
  // With KTP_RENDER_TEST_PICTURES naming a folder, the canvas is saved
  // there as NAME.bmp to be looked at.
  void SaveForViewing(const char* lpszName) const;

 private:
  HDC m_hDC = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOld = nullptr;
  DWORD* m_pBits = nullptr;
  int m_cx;
  int m_cy;
};

namespace markup_layout_test {
// Registers the test element once.
void RegisterTestClasses();
// A new test element of the context (one reference) wanting the content size.
CTestLayoutElement* NewElement(CKTPMarkupContext* pContext, int cx = 0, int cy = 0);
// A new context that records repaints (one reference).
CTestRepaintContext* NewContext();
// Measures and arranges an element at (0, 0) in the size.
void Layout(CKTPMarkupUIElement* pElement, CKTPMarkupContext* pContext, int cx, int cy);
}  // namespace markup_layout_test
