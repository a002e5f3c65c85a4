/*
 * Provides an element that counts the layout and render calls it gets, and a bitmap canvas whose
 * pixels can be read back. Layout runs Measure and then Arrange; the order matters because stacked
 * children are placed by the desired heights that measuring left behind. The overrides bump their
 * counters and then do plain, predictable work, so results can be worked out by hand. The canvas
 * shares one block of pixels between GDI and direct access, which is why GDI is flushed before the
 * memory is touched.
 */
#include "toolkit/markup/tests/testkit/MarkupLayoutFixture.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

IMPLEMENT_MARKUPCLASS(L"TestLayoutElement", CTestLayoutElement, CKTPMarkupFrameworkElement)

CKTPMarkupDependencyProperty* CTestLayoutElement::m_pWeightProperty = nullptr;

void CTestLayoutElement::RegisterProperties() {
  m_pWeightProperty = CKTPMarkupDependencyProperty::Register(
      L"Weight", CKTPMarkupInt::GetClassType(), GetClassType(),
      new CKTPMarkupPropertyMetadata(nullptr, ktpMarkupAffectsMeasure | ktpMarkupAffectsArrange));
}

// Each child loses its parent link before its reference is dropped, since a child referenced
// elsewhere lives on after this element.
CTestLayoutElement::~CTestLayoutElement() {
  for (CKTPMarkupUIElement* pChild : m_children) {
    pChild->SetLogicalParent(nullptr);
    pChild->Release();
  }
}

// The check comes before any change, so a refused child leaves this element untouched.
BOOL CTestLayoutElement::AddChild(CKTPMarkupUIElement* pChild) {
  if (!KTPMarkupCanAdoptChild(this, pChild)) return FALSE;
  m_children.push_back(pChild);
  pChild->SetLogicalParent(this);
  InvalidateBoundRect();
  return TRUE;
}

int CTestLayoutElement::GetVisualChildrenCount() const {
  ++m_nVisualChildrenCount;
  return static_cast<int>(m_children.size());
}

BOOL CTestLayoutElement::GetLayoutClip(RECT* prcClip) const {
  ++m_nLayoutClip;
  return CKTPMarkupFrameworkElement::GetLayoutClip(prcClip);
}

CKTPMarkupVisual* CTestLayoutElement::GetVisualChild(int nIndex) const {
  return nIndex >= 0 && nIndex < static_cast<int>(m_children.size()) ? m_children[nIndex] : nullptr;
}

// Every child is offered the full available size, not what its predecessors left over. Desired
// sizes of 30x10 and 20x15 give 30x25 when stacked and 30x15 when overlaid. Without children the
// content size is returned even if it exceeds what is available.
SIZE CTestLayoutElement::MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) {
  ++m_nMeasureOverride;
  m_szLastAvailable = SIZE{cxAvailable, cyAvailable};
  if (m_children.empty()) return m_szContent;
  SIZE sz = {};
  for (CKTPMarkupUIElement* pChild : m_children) {
    pChild->Measure(pDC, cxAvailable, cyAvailable);
    const SIZE szChild = pChild->GetDesiredSize();
    sz.cx = std::max(sz.cx, szChild.cx);
    sz.cy = m_bOverlay ? std::max(sz.cy, szChild.cy) : sz.cy + szChild.cy;
  }
  return sz;
}

// In an area of 100x80, stacked children with desired heights 10 and 15 get the full width and the
// rows 0 to 10 and 10 to 25; the rest stays empty. Overlaid children each get the whole area.
SIZE CTestLayoutElement::ArrangeOverride(int cx, int cy) {
  ++m_nArrangeOverride;
  int y = 0;
  for (CKTPMarkupUIElement* pChild : m_children) {
    if (m_bOverlay) {
      pChild->Arrange(RECT{0, 0, cx, cy});
    } else {
      const int cyChild = pChild->GetDesiredSize().cy;
      pChild->Arrange(RECT{0, y, cx, y + cyChild});
      y += cyChild;
    }
  }
  if (!m_children.empty()) return SIZE{cx, cy};
  // Content of 50x20 arranged in 30x40 reports 50x40: each side takes the larger value.
  return SIZE{std::max(cx, static_cast<int>(m_szContent.cx)), std::max(cy, static_cast<int>(m_szContent.cy))};
}

void CTestLayoutElement::OnRender(CKTPMarkupDrawingContext* pDC) {
  ++m_nRender;
  m_dRenderOpacity = pDC->GetOpacity();
  if (m_clrFill != CLR_INVALID) pDC->FillSolidRect(RECT{0, 0, m_szRenderSize.cx, m_szRenderSize.cy}, m_clrFill);
}

void CTestLayoutElement::OnRenderHidden(CKTPMarkupDrawingContext* pDC) {
  ++m_nRenderHidden;
  CKTPMarkupFrameworkElement::OnRenderHidden(pDC);
}

void CTestLayoutElement::InvalidateMeasure() {
  ++m_nInvalidateMeasure;
  CKTPMarkupFrameworkElement::InvalidateMeasure();
}

void CTestLayoutElement::InvalidateArrange() {
  ++m_nInvalidateArrange;
  CKTPMarkupFrameworkElement::InvalidateArrange();
}

// The last available size is kept. An opacity of -1 tells that no render has happened since the
// reset.
void CTestLayoutElement::ResetCounts() {
  m_nMeasureOverride = m_nArrangeOverride = m_nRender = m_nRenderHidden = 0;
  m_nInvalidateMeasure = m_nInvalidateArrange = m_nVisualChildrenCount = m_nLayoutClip = 0;
  m_dRenderOpacity = -1.0;
}

CTestCanvas::CTestCanvas(int cx, int cy) : m_cx(cx), m_cy(cy) {
  BITMAPINFO bmi = {};
  bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
  bmi.bmiHeader.biWidth = cx;
  // A negative height puts the top row first in memory, so pixel (x, y) is at index y * cx + x;
  // 32-bit rows need no padding.
  bmi.bmiHeader.biHeight = -cy;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  m_hDC = ::CreateCompatibleDC(nullptr);
  void* pBits = nullptr;
  m_hBitmap = ::CreateDIBSection(m_hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  m_pBits = static_cast<DWORD*>(pBits);
  // The DC's original bitmap is kept so that the destructor can put it back.
  m_hOld = ::SelectObject(m_hDC, m_hBitmap);
  Clear();
}

// A bitmap cannot be deleted properly while a DC has it selected, so the original is selected back
// first.
CTestCanvas::~CTestCanvas() {
  ::SelectObject(m_hDC, m_hOld);
  ::DeleteObject(m_hBitmap);
  ::DeleteDC(m_hDC);
}

COLORREF CTestCanvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_cx || y >= m_cy || m_pBits == nullptr) return CLR_INVALID;
  ::GdiFlush();
  // The flush above makes GDI finish batched drawing before the memory is read. Red sits in bits
  // 16 to 23 here but in the low byte of a COLORREF: 0x00FF8000 comes back as RGB(255, 128, 0).
  const DWORD bgr = m_pBits[y * m_cx + x];
  return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
}

void CTestCanvas::Clear(COLORREF clr) {
  ::GdiFlush();
  // The reverse swap of Pixel: RGB(255, 128, 0) is stored as 0x00FF8000.
  const DWORD bgr = (GetRValue(clr) << 16) | (GetGValue(clr) << 8) | GetBValue(clr);
  if (m_pBits) std::fill(m_pBits, m_pBits + m_cx * m_cy, bgr);
}

void CTestCanvas::SaveForViewing(const char* lpszName) const {
  char szFolder[MAX_PATH] = {};
  if (!::GetEnvironmentVariableA("KTP_RENDER_TEST_PICTURES", szFolder, MAX_PATH) || m_pBits == nullptr) return;
  ::GdiFlush();
  const std::string path = std::string(szFolder) + "\\" + lpszName + ".bmp";
  FILE* pFile = std::fopen(path.c_str(), "wb");
  if (!pFile) return;
  // Four bytes a pixel: a 200x100 canvas has 80000 bytes of pixels, which follow 54 bytes of
  // headers.
  const DWORD cbPixels = static_cast<DWORD>(m_cx) * static_cast<DWORD>(m_cy) * 4;
  const DWORD cbHeaders = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  const BITMAPFILEHEADER file = {0x4D42, cbHeaders + cbPixels, 0, 0, cbHeaders};
  // The height is negative here too, so the rows are written in memory order without flipping.
  const BITMAPINFOHEADER header = {sizeof(BITMAPINFOHEADER), m_cx, -m_cy, 1, 32, BI_RGB, cbPixels, 0, 0, 0, 0};
  std::fwrite(&file, sizeof(file), 1, pFile);
  std::fwrite(&header, sizeof(header), 1, pFile);
  std::fwrite(m_pBits, cbPixels, 1, pFile);
  std::fclose(pFile);
}

namespace markup_layout_test {

void RegisterTestClasses() { CTestLayoutElement::RegisterMarkupClass(); }

CTestLayoutElement* NewElement(CKTPMarkupContext* pContext, int cx, int cy) {
  auto* pElement = static_cast<CTestLayoutElement*>(pContext->CreateMarkupObject(CTestLayoutElement::GetClassType()));
  pElement->m_szContent = SIZE{cx, cy};
  return pElement;
}

CTestRepaintContext* NewContext() { return new CTestRepaintContext(); }

// The element is arranged to exactly the given size, whatever size it desired.
void Layout(CKTPMarkupUIElement* pElement, CKTPMarkupContext* pContext, int cx, int cy) {
  CKTPMarkupDrawingContext dc(pContext);
  pElement->Measure(&dc, cx, cy);
  pElement->Arrange(RECT{0, 0, cx, cy});
}

}  // namespace markup_layout_test
