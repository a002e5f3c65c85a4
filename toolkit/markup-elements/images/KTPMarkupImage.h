#pragma once
// CKTPMarkupImage ("Image"): a picture named by its "Source" text, laid out
// and drawn scaled by its "Stretch" mode (None 0, Fill 1, Uniform 2 the
// default, UniformToFill 3).
//
// The picture is a device-dependent image of the drawing back end in use,
// loaded through the markup context's image cache for the available size
// of the last measure (which picks icon sizes and sizes vector pictures);
// the element is the image's site, so an animated picture repaints it. A
// picture loaded for another back end than the one drawing is loaded again
// for that one. The picture's natural size is its pixel size scaled from 96
// DPI to the context's; in layout it keeps its proportions inside the size
// it is given (it does not simply take the final size), and an available
// length above 32000 counts as unbounded.
//
// When the element goes, the pictures cached for it go with it; the other
// elements' stay cached.
//
// Scripts see "Source" (500, text, empty when unset) and "Stretch" (501).

#include "toolkit/markup/elements/KTPMarkupFrameworkElement.h"
#include "toolkit/markup/render/images/KTPMarkupDeviceDependentImage.h"

class CKTPMarkupImage : public CKTPMarkupFrameworkElement, public IKTPMarkupDeviceDependentImageSite {
  DECLARE_MARKUPCLASS(CKTPMarkupImage)

 public:
  CKTPMarkupImage() = default;
  ~CKTPMarkupImage() override;

  // ---- the image site ----
  CKTPMarkupContext* GetMarkupContext() const override { return CKTPMarkupFrameworkElement::GetMarkupContext(); }
  // Repaints the element.
  void OnImageChanged() override;

  // ---- operations of the bases ----
  // A change of "Source" lets the picture go; the next measure or render
  // loads the new one.
  void OnPropertyChanged(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOldValue,
                         CKTPMarkupObject* pNewValue) override;
  // Loads the picture when the available size changed or there is none;
  // the stretched size for the available size.
  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  // The stretched size for the final size.
  SIZE ArrangeOverride(int cx, int cy) override;
  // The picture into (0, 0, render width, render height), loaded first when
  // there is none (or it was loaded for another back end).
  void OnRender(CKTPMarkupDrawingContext* pDC) override;

  // ---- the picture ----
  // The "Source" text, empty when unset.
  LPCWSTR GetSource() const;
  // "Stretch", Uniform (2) when unset.
  int GetStretch() const;
  // Lets the picture go and loads it anew for the drawing context's back
  // end at the last available size (nothing for an empty source).
  void ReloadImage(CKTPMarkupDrawingContext* pDC);
  // The picture's size inside the available size by the stretch mode;
  // (0, 0) without a picture.
  SIZE GetStretchedSize(int cxAvailable, int cyAvailable) const;
  // No reference added; NULL without a picture.
  CKTPMarkupDeviceDependentImage* GetImage() const { return m_pImage; }

  static CKTPMarkupDependencyProperty* m_pSourceProperty;
  static CKTPMarkupDependencyProperty* m_pStretchProperty;

 protected:
  DECLARE_DISPATCH_MAP()

  // Lets go of the pictures cached for this element, then of its own,
  // while the element still holds its markup context.
  void OnFinalRelease() override;

 private:
  void ReleaseImage();

  BSTR GetSourceForDispatch();
  void SetSourceForDispatch(LPCWSTR lpszSource);
  long GetStretchForDispatch() { return GetStretch(); }
  void SetStretchForDispatch(long nValue);

  CKTPMarkupDeviceDependentImage* m_pImage = nullptr;
  // The back end the picture was loaded for.
  const CRuntimeClass* m_pImageBackEnd = nullptr;
  SIZE m_szLastAvailable = {};
};
