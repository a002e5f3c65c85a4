#pragma once
// CKTPMarkupScrollViewer ("ScrollViewer"): shows its content through a
// viewport and scrolls it. Measuring decides from
// "VerticalScrollBarVisibility" (Visible when unset) and
// "HorizontalScrollBarVisibility" (Disabled when unset) which scroll bars
// are needed, makes them (and the corner filler when both are shown) and
// lets go of those no longer needed, resetting that direction's offset;
// arranging gives each bar its scroll information, clamps the offsets when
// the content shrank and shifts the content by them. The bars send their
// scroll commands here (Scroll); the wheel scrolls 48 pixels a notch.
// The bars and the filler exist only in code: markup cannot name them.
//
// Offsets and the content's extent are added in 64 bits and saturated:
// content 0x7FFFFFFF pixels high scrolls to its end and back without
// wrapping.
//
// Scripts see "VerticalOffset" (700) and "HorizontalOffset" (701).
//
// CKTPMarkupScrollBarGripper: the filler of the corner between two bars,
// a plain UI element that fills its final rectangle with COLOR_3DFACE.

#include "toolkit/markup-elements/controls/KTPMarkupContentControl.h"

class CKTPMarkupScrollBar;

// The values of the visibility properties.
enum : int {
  ktpScrollBarDisabled = 0,
  ktpScrollBarAuto = 1,
  ktpScrollBarVisible = 2,
};

class CKTPMarkupScrollBarGripper : public CKTPMarkupUIElement {
  DECLARE_MARKUPCLASS(CKTPMarkupScrollBarGripper)

 public:
  void OnRender(CKTPMarkupDrawingContext* pDC) override;
};

class CKTPMarkupScrollViewer : public CKTPMarkupContentControl {
  DECLARE_MARKUPCLASS(CKTPMarkupScrollViewer)

 public:
  CKTPMarkupScrollViewer() = default;
  // Lets go of the bars and the filler (which no longer know the viewer).
  ~CKTPMarkupScrollViewer() override;

  // ---- operations of the bases ----
  // The content, then the vertical bar, the horizontal bar and the filler,
  // each when present.
  int GetVisualChildrenCount() const override;
  CKTPMarkupVisual* GetVisualChild(int nIndex) const override;
  void OnMouseWheel(CKTPMarkupMouseWheelEventArgs* pArgs) override;
  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  SIZE ArrangeOverride(int cx, int cy) override;

  // Orientation 1 vertical, 0 horizontal. Once arranged (and no arrange
  // pending) the offset is held to what the bar's range allows; before,
  // it is stored as given and the next arrange clamps it. Never negative.
  void SetScrollOffset(int nOrientation, int nOffset);
  // A scroll command of a bar (SB_LINEUP ... SB_ENDSCROLL): lines are 16
  // pixels, pages the bar's page. Nothing without a bar of the orientation.
  virtual void Scroll(int nOrientation, int nCommand, int nPosition);

  int GetVerticalOffset() const { return m_nVerticalOffset; }
  int GetHorizontalOffset() const { return m_nHorizontalOffset; }
  // The bars and the filler, or NULL (no reference added).
  CKTPMarkupScrollBar* GetVerticalScrollBar() const { return m_pVerticalScrollBar; }
  CKTPMarkupScrollBar* GetHorizontalScrollBar() const { return m_pHorizontalScrollBar; }
  CKTPMarkupScrollBarGripper* GetScrollBarGripper() const { return m_pScrollBarGripper; }

  static CKTPMarkupDependencyProperty* m_pVerticalScrollBarVisibilityProperty;
  static CKTPMarkupDependencyProperty* m_pHorizontalScrollBarVisibilityProperty;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  // The adopted content, or NULL.
  CKTPMarkupUIElement* GetScrolledContent() const;
  int GetVisibility(CKTPMarkupDependencyProperty* pProperty, int nUnset) const;
  CKTPMarkupScrollBar* CreateBar(int nOrientation);
  // Lets go of an element made in code: it forgets the viewer first.
  template <class T>
  static void ReleaseChild(T*& pChild);

  long GetVerticalOffsetForDispatch() { return m_nVerticalOffset; }
  void SetVerticalOffsetForDispatch(long nOffset) { SetScrollOffset(1, nOffset); }
  long GetHorizontalOffsetForDispatch() { return m_nHorizontalOffset; }
  void SetHorizontalOffsetForDispatch(long nOffset) { SetScrollOffset(0, nOffset); }

  CKTPMarkupScrollBar* m_pVerticalScrollBar = nullptr;
  CKTPMarkupScrollBar* m_pHorizontalScrollBar = nullptr;
  CKTPMarkupScrollBarGripper* m_pScrollBarGripper = nullptr;
  int m_nHorizontalOffset = 0;
  int m_nVerticalOffset = 0;
};
