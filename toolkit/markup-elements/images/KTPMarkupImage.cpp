/*
 * Shows a picture named by a text property, sized by a stretch mode. Measuring loads the picture
 * through the markup context's cache and returns its stretched size, arranging computes that size
 * again for the final space, and rendering draws into the render rectangle, reloading first if the
 * drawing back end has changed. The loaded picture, the back end it belongs to and the last
 * available size are the shared state; ReleaseImage clears the first two together. A new source
 * just drops the picture, and the next measure or render fetches the new one.
 */
#include "toolkit/markup-elements/images/KTPMarkupImage.h"

#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/gdi/KTPMarkupDeviceContext.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"

IMPLEMENT_MARKUPCLASS(L"Image", CKTPMarkupImage, CKTPMarkupFrameworkElement)

CKTPMarkupDependencyProperty* CKTPMarkupImage::m_pSourceProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupImage::m_pStretchProperty = nullptr;

BEGIN_DISPATCH_MAP(CKTPMarkupImage, CKTPMarkupFrameworkElement)
  DISP_PROPERTY_EX_ID(CKTPMarkupImage, "Source", 500, GetSourceForDispatch, SetSourceForDispatch, VT_BSTR)
  DISP_PROPERTY_EX_ID(CKTPMarkupImage, "Stretch", 501, GetStretchForDispatch, SetStretchForDispatch, VT_I4)
END_DISPATCH_MAP()

namespace {
constexpr int kImageStretchNone = 0;
constexpr int kImageStretchUniform = 2;
constexpr int kImageStretchUniformToFill = 3;
// The limit itself still counts as bounded: 32000 is a real length, 32001 is not.
constexpr int kImageUnbounded = 32000;

// Converting a double outside the range of int is undefined in C++, so the limits are tested
// before the cast. The negated comparison also catches NaN, which then gives 0.
int Truncate(double d) {
  // Saturated: a huge picture stretched into a huge space stays an int.
  if (!(d > -2147483647.0)) return d != d ? 0 : -2147483647;
  return d < 2147483647.0 ? static_cast<int>(d) : 2147483647;
}
}  // namespace

void CKTPMarkupImage::RegisterProperties() {
  CKTPMarkupString::RegisterMarkupClass();
  CKTPMarkupEnum::RegisterMarkupClass();
  CKTPMarkupType* pOwner = CKTPMarkupImage::GetClassType();
  using Property = CKTPMarkupDependencyProperty;
  using Metadata = CKTPMarkupPropertyMetadata;
  // There is no default value, so an unset source reads as empty text in GetSource. A new source
  // can change the picture's size and its pixels, hence the three flags.
  m_pSourceProperty =
      Property::Register(L"Source", CKTPMarkupString::GetClassType(), pOwner,
                         new Metadata(nullptr, ktpMarkupAffectsArrange | ktpMarkupAffectsMeasure | ktpMarkupAffectsRender));
  m_pStretchProperty = Property::Register(L"Stretch", CKTPMarkupEnum::GetClassType(), pOwner,
                                          new Metadata(CKTPMarkupEnum::CreateValue(kImageStretchUniform),
                                                       &KTPMarkupConvertStretch, ktpMarkupAffectsMeasure));
}

// Harmless after OnFinalRelease, since ReleaseImage does nothing once the pointer is null.
CKTPMarkupImage::~CKTPMarkupImage() { ReleaseImage(); }

void CKTPMarkupImage::OnFinalRelease() {
  // Only this element's records: the cache's other pictures are still shown
  // by other elements, and dropping them would decode them all again. The
  // context is let go by the base below, so this comes first.
  if (CKTPMarkupContext* pContext = GetMarkupContext()) pContext->ReleaseImages(this);
  ReleaseImage();
  CKTPMarkupFrameworkElement::OnFinalRelease();
}

// The members are cleared before the reference is dropped, so code that runs during the release
// finds no picture instead of a dying one.
void CKTPMarkupImage::ReleaseImage() {
  CKTPMarkupDeviceDependentImage* pImage = m_pImage;
  m_pImage = nullptr;
  m_pImageBackEnd = nullptr;
  if (pImage) pImage->Release();
}

void CKTPMarkupImage::OnImageChanged() { InvalidateVisual(); }

// ---- values -----------------------------------------------------------------------------

LPCWSTR CKTPMarkupImage::GetSource() const {
  auto* pSource =
      static_cast<CKTPMarkupString*>(KTPMarkupDynamicCast(CKTPMarkupString::GetClassType(), GetValue(m_pSourceProperty)));
  return pSource ? pSource->GetBuffer() : L"";
}

int CKTPMarkupImage::GetStretch() const {
  auto* pStretch =
      static_cast<CKTPMarkupEnum*>(KTPMarkupDynamicCast(CKTPMarkupEnum::GetClassType(), GetValue(m_pStretchProperty)));
  return pStretch ? pStretch->GetValue() : kImageStretchUniform;
}

void CKTPMarkupImage::OnPropertyChanged(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOldValue,
                                        CKTPMarkupObject* pNewValue) {
  // Dropping the picture before the base handles the change makes the next measure load again even
  // when the available size is the same.
  if (pProperty == m_pSourceProperty) ReleaseImage();
  CKTPMarkupFrameworkElement::OnPropertyChanged(pProperty, pOldValue, pNewValue);
}

// ---- the picture --------------------------------------------------------------------------

void CKTPMarkupImage::ReloadImage(CKTPMarkupDrawingContext* pDC) {
  ReleaseImage();
  LPCWSTR lpszSource = GetSource();
  CKTPMarkupContext* pContext = GetMarkupContext();
  // Without a source, a context or a device context the element simply stays without a picture.
  // Since a missing picture is itself a reason to reload, a later measure or render tries again.
  if (!*lpszSource || !pContext || !pDC || !pDC->GetDeviceContext()) return;
  CKTPMarkupDeviceContext* pDeviceContext = pDC->GetDeviceContext();
  // The size comes from m_szLastAvailable, so MeasureOverride must store the new size before
  // calling. The element passes itself as the site, the same identity OnFinalRelease uses to drop
  // its cached pictures.
  m_pImage = pContext->LoadImage(lpszSource, m_szLastAvailable.cx, m_szLastAvailable.cy, pDeviceContext, this);
  if (m_pImage) m_pImageBackEnd = pDeviceContext->GetRuntimeClass();
}

// A natural size of 200 x 100 in 300 x 300 has the factors 1.5 and 3: Uniform takes the smaller
// and gives 300 x 150, UniformToFill the larger and gives 600 x 300, Fill keeps both and gives 300
// x 300.
SIZE CKTPMarkupImage::GetStretchedSize(int cxAvailable, int cyAvailable) const {
  if (!m_pImage) return SIZE{};
  SIZE szNatural = m_pImage->GetImageSize();
  if (CKTPMarkupContext* pContext = GetMarkupContext()) szNatural = pContext->ScaleSize(szNatural);
  // Both sides are divisors below.
  if (szNatural.cx == 0 || szNatural.cy == 0) return szNatural;
  const int nStretch = GetStretch();
  const bool bWidthBounded = cxAvailable <= kImageUnbounded;
  const bool bHeightBounded = cyAvailable <= kImageUnbounded;
  if (nStretch == kImageStretchNone || (!bWidthBounded && !bHeightBounded)) return szNatural;

  double sx = static_cast<double>(cxAvailable) / szNatural.cx;
  double sy = static_cast<double>(cyAvailable) / szNatural.cy;
  // An unbounded side has no factor of its own and borrows the other's, whatever the mode: 200 x
  // 100 with unbounded width and height 50 gives 100 x 50, for Fill too.
  if (!bWidthBounded) {
    sx = sy;
  } else if (!bHeightBounded) {
    sy = sx;
  } else if (nStretch == kImageStretchUniform) {
    sx = sy = sx < sy ? sx : sy;
  } else if (nStretch == kImageStretchUniformToFill) {
    sx = sy = sx > sy ? sx : sy;
  }
  return SIZE{Truncate(szNatural.cx * sx), Truncate(szNatural.cy * sy)};
}

// ---- layout and drawing ----------------------------------------------------------------------

SIZE CKTPMarkupImage::MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) {
  // The available size matters even with a picture at hand, because it was part of the load
  // request.
  if (cxAvailable != m_szLastAvailable.cx || cyAvailable != m_szLastAvailable.cy || !m_pImage) {
    m_szLastAvailable = SIZE{cxAvailable, cyAvailable};
    ReloadImage(pDC);
  }
  return GetStretchedSize(cxAvailable, cyAvailable);
}

// Uses the picture from the last measure and loads nothing; for UniformToFill the result can be
// larger than the space given.
SIZE CKTPMarkupImage::ArrangeOverride(int cx, int cy) { return GetStretchedSize(cx, cy); }

void CKTPMarkupImage::OnRender(CKTPMarkupDrawingContext* pDC) {
  CKTPMarkupDeviceContext* pDeviceContext = pDC->GetDeviceContext();
  // Measured through another back end than the one drawing now (a right-
  // to-left DC is drawn with GDI): its picture would not draw here.
  if (!m_pImage || (pDeviceContext && m_pImageBackEnd != pDeviceContext->GetRuntimeClass())) ReloadImage(pDC);
  // The reload may have found nothing, so the pointer is tested again. The target is the render
  // size, not the natural size, so the scaling happens in the draw call.
  if (m_pImage) pDC->DrawImage(m_pImage, RECT{0, 0, m_szRenderSize.cx, m_szRenderSize.cy});
}

// ---- automation -------------------------------------------------------------------------------

BSTR CKTPMarkupImage::GetSourceForDispatch() {
  BSTR bstrSource = ::SysAllocString(GetSource());
  // A NULL string would look like an empty source to the script, so a failed allocation is raised
  // as an error.
  if (bstrSource == nullptr) AfxThrowMemoryException();
  return bstrSource;
}

void CKTPMarkupImage::SetSourceForDispatch(LPCWSTR lpszSource) {
  // NULL is stored as empty text, which ReloadImage treats as no picture.
  SetValue(m_pSourceProperty, CKTPMarkupString::CreateValue(lpszSource ? lpszSource : L""));
}

void CKTPMarkupImage::SetStretchForDispatch(long nValue) {
  SetValue(m_pStretchProperty, CKTPMarkupEnum::CreateValue(static_cast<int>(nValue)));
}
