#pragma once
// CKTPMarkupVisual: an element with a place on screen. It has a position in
// its visual parent's coordinates, a render size (what the last arrange gave
// it) and a bounding rectangle covering itself and its visual descendants;
// it draws itself and then its visual children through a drawing context,
// and answers hit tests, the topmost child first.
//
// Lengths are integer pixels of the host window; 0x7FFFFFFF is unbounded.
// A tree belongs to the thread of its markup context: layout, rendering and
// hit testing run there, one call at a time.
//
// The visual children are the logical children (a panel's collection is
// passed over), so property inheritance, FindName and the visual parent
// lookup walk the same tree.

#include <vector>

#include "toolkit/markup/input/KTPMarkupInputElement.h"

class CKTPMarkupDrawingContext;
class CKTPMarkupTransformationMatrix;

// What PushRenderTransform hands to PopRenderTransform: the drawing
// context's matrix before the push (owned by the pair until the pop), and
// the matrix drawn with (kept by the element for hit testing). Both NULL
// when no transform was pushed.
struct CKTPMarkupRenderTransformState {
  CKTPMarkupTransformationMatrix* pSavedMatrix;
  CKTPMarkupTransformationMatrix* pNewMatrix;
};

class CKTPMarkupVisual : public CKTPMarkupInputElement {
  DECLARE_MARKUPCLASS(CKTPMarkupVisual)

 public:
  CKTPMarkupVisual();
  // Deletes the render matrix.
  ~CKTPMarkupVisual() override;

  // ---- operations of the bases ----
  // The visual children.
  int GetLogicalChildrenCount() const override;
  CKTPMarkupObject* GetLogicalChild(int nIndex) const override;
  // The element under a point of the visual parent's coordinates: the
  // topmost visual child that answers, else HitTestCore where the point
  // lies in the render area; NULL for an element that is not visible, has
  // no area, or whose clip or bounds miss the point. A child whose bounds
  // miss the point and that nothing draws through a transform is passed
  // over before anything of it is read, so a test costs about what the
  // elements under the point cost, whatever their number beside it.
  // Visuals answer through HitTestCore, never by overriding this.
  CKTPMarkupInputElement* InputHitTest(int x, int y) final;

  // ---- operations of the visual, in their slot order ----
  virtual int GetVisualChildrenCount() const;
  // NULL outside 0..count-1.
  virtual CKTPMarkupVisual* GetVisualChild(int nIndex) const;
  // TRUE and the clip in the element's coordinates when drawing and hit
  // testing are clipped; FALSE without a clip.
  virtual BOOL GetLayoutClip(RECT* prcClip) const;
  virtual CKTPMarkupRenderTransformState PushRenderTransform(CKTPMarkupDrawingContext* pDC);
  virtual void PopRenderTransform(CKTPMarkupDrawingContext* pDC, const CKTPMarkupRenderTransformState& state);
  // The element's own drawing, in its own coordinates (children follow).
  virtual void OnRender(CKTPMarkupDrawingContext* pDC);
  virtual void OnRenderFocusVisual(CKTPMarkupDrawingContext* pDC);
  // The element hit at a point of its own coordinates inside its render
  // area: the element itself here.
  virtual CKTPMarkupInputElement* HitTestCore(int x, int y);
  // Runs instead of the drawing when the element is hidden or clipped
  // away: passed on to every visual child.
  virtual void OnRenderHidden(CKTPMarkupDrawingContext* pDC);
  virtual double GetOpacity() const;
  virtual BOOL IsVisible() const;

  // ---- drawing ----
  // Draws the element and its visual subtree. Stale bounds are brought up
  // to date first (here and in InputHitTest), so an element that moved by
  // its own re-arrange is drawn and hit where it went. Nothing for an empty
  // bounding rectangle; a subtree whose bounds miss the clip box only hears
  // OnRenderHidden. The drawing context's opacity, origin, clip, matrix and
  // smoothing mode are as they were when it returns (also when a drawing
  // operation raises).
  void Render(CKTPMarkupDrawingContext* pDC);

  // ---- geometry ----
  // Recomputes the bounding rectangle: the render area united with each
  // visual child's bounds moved by the child's offset. A child whose
  // bounds are current is not walked again; one whose bounds went stale
  // (it was never measured into them, or a descendant re-arranged since)
  // is recomputed first.
  void UpdateBoundRect();
  // Marks this element's bounds stale, and with them every visual
  // ancestor's: their union no longer holds. Called when the element's
  // area or its set of visual children changes outside an arrange.
  void InvalidateBoundRect();
  // The nearest logical ancestor that is a visual, or NULL.
  CKTPMarkupVisual* GetVisualParent() const;
  // The element's offset plus that of every visual ancestor.
  POINT GetRootOffset() const;
  // A new matrix (the caller deletes it): the element's render matrix, or
  // the nearest visual ancestor's translated by the offsets between; NULL
  // when no element on the way up rendered with a transform.
  CKTPMarkupTransformationMatrix* GetTransformationMatrix() const;
  // Whether the point (element coordinates) lies in the rectangle as the
  // element's render transforms place it; PtInRect without transforms.
  BOOL HitTestRect(const RECT& rc, POINT pt) const;
  // The area the context must repaint for the element, in its own
  // coordinates (the context adds its root offset): where it is now,
  // united with where it was when last drawn or asked, also when it moved.
  RECT GetUpdateRect();
  // Takes over the matrix (NULL clears); the previous one is deleted.
  void SetRenderMatrix(CKTPMarkupTransformationMatrix* pMatrix);
  CKTPMarkupTransformationMatrix* GetRenderMatrix() const { return m_pRenderMatrix; }

  POINT GetVisualOffset() const { return m_ptVisualOffset; }
  SIZE GetRenderSize() const { return m_szRenderSize; }
  const RECT& GetBoundRect() const { return m_rcBoundRect; }
  BOOL IsBoundRectCurrent() const { return m_bBoundRectCurrent; }

 protected:
  DECLARE_DISPATCH_MAP()

  // The element's position in its visual parent's coordinates.
  POINT m_ptVisualOffset = {};
  // The size of the last arrange ("ActualWidth", "ActualHeight").
  SIZE m_szRenderSize = {};
  // What the element and its visual descendants cover, in its coordinates.
  RECT m_rcBoundRect = {};
  // Where the element was last drawn or reported (GetUpdateRect), relative
  // to the root.
  RECT m_rcUpdateRect = {};
  // The matrix of the element's last render with a transform; owned.
  CKTPMarkupTransformationMatrix* m_pRenderMatrix = nullptr;

 private:
  // Render with the element's offset from the root known.
  void RenderSubtree(CKTPMarkupDrawingContext* pDC, POINT ptRoot);
  // InputHitTest with it known whether a visual ancestor draws through a
  // transform (bUnderTransform): each level of a tree then hit-tests its
  // rectangles without looking up the levels above it.
  CKTPMarkupInputElement* HitTestSubtree(int x, int y, BOOL bUnderTransform);
  // TRUE when the point (visual parent's coordinates, no transform above)
  // certainly hits neither the element nor a descendant, as its current
  // bounds say; FALSE where only the whole test can tell.
  BOOL MissesBounds(POINT pt) const;
  // Whether the element or a visual ancestor holds a render matrix.
  BOOL IsUnderTransform() const;
  // The child, or one of its descendants, took a matrix: its entry in
  // m_childReach no longer holds (the whole block goes where the entry
  // cannot be found).
  void ForgetChildReach(const CKTPMarkupVisual* pChild);

  // ---- automation ----
  LPDISPATCH GetVisualParentForDispatch();
  // Each pointer given receives its side; a NULL one (a trailing argument
  // left out) is skipped.
  void GetBoundingRectForDispatch(long* pLeft, long* pTop, long* pRight, long* pBottom);
  long GetActualWidthForDispatch() { return m_szRenderSize.cx; }
  long GetActualHeightForDispatch() { return m_szRenderSize.cy; }

  // The bounding rectangle was computed and nothing below changed since.
  BOOL m_bBoundRectCurrent = FALSE;
  // Every point that hits the element or a descendant lies in the bounding
  // rectangle: none of them holds a render matrix (a transformed element is
  // hit where it is drawn, not where it was laid out) and no child's bounds
  // moved by its offset pass the int range. Computed with the bounds; a
  // matrix set later clears it on the element and every visual ancestor.
  BOOL m_bHitsWithinBounds = FALSE;
  // For an element of many visual children, made with the bounds: each
  // child's bounds moved by its offset (this element's coordinates) where
  // they hold every point that hits the child, else an inverted rectangle
  // (left past right: only the child's own test can tell). Kept in one
  // block, so that passing over a hundred thousand children reads this
  // block rather than every child's object. A child's entry turns unknown
  // when the child or one of its descendants takes a matrix; the block is
  // used only while its size is the number of children.
  std::vector<RECT> m_childReach;
  // The element's entry in its visual parent's m_childReach, as the parent
  // last made it (checked against the parent's child there before use).
  size_t m_nReachIndex = 0;
};

// The most levels a tree may have (a collection holding a panel's children
// is no level of its own): as deep as markup may nest, and some room for the
// elements controls make for their text. Measuring, drawing, hit testing,
// name lookup and releasing a tree each take stack per level, so scripts,
// which build trees outside the builder's limit, meet this one.
constexpr int kKTPMarkupMaxTreeDepth = 256 + 16;

// Whether pChild may become a child of pParent (an element, or the
// collection that holds an element's children) without a ring in the tree
// and within kKTPMarkupMaxTreeDepth levels from the root: FALSE for a NULL
// child, for the parent itself or one of its logical ancestors, for an
// object that already has a logical parent (it belongs to another tree, or
// is already here; it must be taken out first), and for a child whose
// deepest descendant would lie past the limit. Every member that gives an
// element a parent asks this first; script members raise E_INVALIDARG on
// FALSE.
BOOL KTPMarkupCanAdoptChild(const CKTPMarkupObject* pParent, const CKTPMarkupObject* pChild);

// Where a UI element's render transform comes from. The transform classes
// live above the engine's core; their library installs these at start-up.
// Without them "RenderTransform" takes any object and draws nothing
// differently.
struct KTPMARKUPRENDERTRANSFORMHOOKS {
  // The value type of "RenderTransform" (the render-transform container).
  CKTPMarkupType* (*pfnGetContainerType)();
  // The transform a container holds (no reference), or NULL.
  CKTPMarkupObject* (*pfnGetTransform)(CKTPMarkupObject* pContainer);
  // Sets the pivot of the container's transform (pixels of the element).
  void (*pfnSetOrigin)(CKTPMarkupObject* pContainer, double x, double y);
  // A new matrix (the caller deletes it) made from the current one by the
  // container's transform, or NULL.
  CKTPMarkupTransformationMatrix* (*pfnCreateMatrix)(CKTPMarkupObject* pContainer,
                                                     CKTPMarkupTransformationMatrix* pCurrent);
};
// Copies the table (NULL removes it). Set before the toolkit starts; read
// unlocked afterwards.
void KTPMarkupSetRenderTransformHooks(const KTPMARKUPRENDERTRANSFORMHOOKS* pHooks);
const KTPMARKUPRENDERTRANSFORMHOOKS& KTPMarkupGetRenderTransformHooks();
