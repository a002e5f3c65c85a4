// The flat entry points the rest of the toolkit uses: NULL arguments, empty
// text, the default font, a context released before its element, that
// nothing a markup class throws leaves them, and the image manager's markup
// icons drawing through them. Elements come from the element library the
// programs link.
#include <gtest/gtest.h>

#include <objidl.h>

#include <memory>
#include <string>

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/elements/KTPMarkupFrameworkElement.h"

namespace {

// A 32-bit top-down DIB on a memory DC, filled white.
class Canvas {
 public:
  // Setup order matters: the section must be selected into the DC before FillRect, or the white
  // would not land in the bits that At reads.
  Canvas(int cx, int cy) : m_cx(cx), m_cy(cy), m_hDC(::CreateCompatibleDC(nullptr)) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = cx;
    // A negative height stores the top row first, so y in At counts downwards as GDI coordinates
    // do.
    info.bmiHeader.biHeight = -cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    m_hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    m_pBits = static_cast<const DWORD*>(pBits);
    m_hOld = ::SelectObject(m_hDC, m_hBitmap);
    const RECT rc = {0, 0, cx, cy};
    ::FillRect(m_hDC, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  }
  // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
  // into a DC.
  ~Canvas() {
    ::SelectObject(m_hDC, m_hOld);
    ::DeleteObject(m_hBitmap);
    ::DeleteDC(m_hDC);
  }
  // A copy would hold the same handles, and both destructors would delete them.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  HDC DC() const { return m_hDC; }
  // As a COLORREF.
  COLORREF At(int x, int y) const {
    ::GdiFlush();
    // Rows of 32-bit pixels need no padding, so a row is exactly m_cx entries: At(10, 10) on a
    // canvas 20 wide reads entry 210.
    const DWORD p = m_pBits[y * m_cx + x];
    // The DIB holds 0x00RRGGBB while a COLORREF is 0x00BBGGRR, so red and blue change places:
    // pixel 0x000000FF comes back as RGB(0, 0, 255).
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }

 private:
  int m_cx;
  int m_cy;
  HDC m_hDC;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOld = nullptr;
  // Points into the memory of m_hBitmap, so it is valid only as long as that bitmap and is not
  // freed separately.
  const DWORD* m_pBits = nullptr;
};

// Gives UTF-16 text behind a byte order mark, without a terminating zero. The caller owns the one
// reference returned; null means that the stream could not be created.
IStream* TextStream(const std::wstring& text) {
  IStream* pStream = nullptr;
  // TRUE ties the memory block to the stream, so the last Release frees both.
  if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, &pStream))) return nullptr;
  const wchar_t bom = 0xFEFF;
  ULONG cb = 0;
  pStream->Write(&bom, sizeof(bom), &cb);
  pStream->Write(text.c_str(), static_cast<ULONG>(text.size() * sizeof(wchar_t)), &cb);
  // The seek position is left behind the last character, so whoever reads the stream has to get
  // back to its start first.
  return pStream;
}

// References of the context held besides the caller's one.
LONG OtherHolders(CKTPMarkupContext* pContext) {
  // Release answers the count that remains, so a matched AddRef and Release reads it without
  // changing it. With two references in all, the count goes to 3 and back to 2, and the answer is
  // 1.
  pContext->AddRef();
  return pContext->Release() - 1;
}

}  // namespace

// A framework element whose measuring fails as a faulty markup class might.
class CEntryTestThrowingElement : public CKTPMarkupFrameworkElement {
  DECLARE_MARKUPCLASS(CEntryTestThrowingElement)
 public:
  // Needs no return value, since AfxThrowMemoryException does not come back; it throws a
  // CMemoryException pointer.
  SIZE MeasureOverride(CKTPMarkupDrawingContext*, int, int) override { AfxThrowMemoryException(); }
};
IMPLEMENT_MARKUPCLASS(L"EntryTestThrowing", CEntryTestThrowingElement, CKTPMarkupFrameworkElement)
void CEntryTestThrowingElement::RegisterProperties() {}

TEST(MarkupEntryPoints, NullArgumentsDoNothingAndAnswerNothing) {
  ASSERT_NE(KTPMarkupGetEntryPoints(), nullptr) << "the engine installs its entry points when linked";
  CKTPMarkupContext* pContext = KTPMarkupCreateContext(nullptr, FALSE);
  ASSERT_NE(pContext, nullptr);
  CKTPMarkupUIElement* pElement = KTPMarkupParseText(pContext, L"<Border Width='10' Height='10'/>");
  ASSERT_NE(pElement, nullptr);
  Canvas canvas(16, 16);
  const RECT rc = {0, 0, 16, 16};

  EXPECT_EQ(KTPMarkupParseText(nullptr, L"<Border/>"), nullptr);
  EXPECT_EQ(KTPMarkupParseText(pContext, nullptr), nullptr);
  EXPECT_EQ(KTPMarkupParseStream(nullptr, nullptr), nullptr);
  EXPECT_EQ(KTPMarkupParseStream(pContext, nullptr), nullptr);
  const SIZE szNone = KTPMarkupMeasureElement(nullptr, 100, 100);
  EXPECT_EQ(szNone.cx, 0);
  EXPECT_EQ(szNone.cy, 0);
  KTPMarkupSetDefaultFont(nullptr, static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)), RGB(1, 2, 3));
  KTPMarkupRenderElement(nullptr, canvas.DC(), &rc);
  KTPMarkupRenderElement(pElement, nullptr, &rc);
  // Without a rectangle nothing is drawn and nothing measured.
  KTPMarkupRenderElement(pElement, canvas.DC(), nullptr);
  // The unchecked cast relies on the text above having made a Border, which is a framework
  // element.
  auto* pFramework = static_cast<CKTPMarkupFrameworkElement*>(pElement);
  // This also covers the call without a DC, as long as no complete render or measure of pElement
  // comes before this line.
  EXPECT_TRUE(pFramework->IsNeverMeasured());
  // An element answers the context it was made in; none answers none.
  EXPECT_EQ(KTPMarkupElementContext(pElement), pContext);
  EXPECT_EQ(KTPMarkupElementContext(nullptr), nullptr);
  // The release functions take the pointer by reference and clear it, so they need a variable and
  // cannot be given a plain nullptr.
  CKTPMarkupUIElement* pNoElement = nullptr;
  EXPECT_EQ(KTPMarkupReleaseElement(pNoElement), 0u);
  EXPECT_EQ(pNoElement, nullptr);
  CKTPMarkupContext* pNoContext = nullptr;
  EXPECT_EQ(KTPMarkupReleaseContext(pNoContext, TRUE), 0u);
  EXPECT_EQ(pNoContext, nullptr);
  KTPMarkupReleaseContextReference(pNoContext);
  EXPECT_EQ(pNoContext, nullptr);

  // Each release answers the references left.
  CKTPMarkupUIElement* pSecond = pElement;
  // Only the variable passed in is cleared, so with a reference of its own pSecond can be released
  // while pElement stays usable: first 1 is left, then 0.
  pSecond->AddRef();
  EXPECT_EQ(KTPMarkupReleaseElement(pSecond), 1u);
  EXPECT_EQ(pSecond, nullptr);
  EXPECT_EQ(KTPMarkupReleaseElement(pElement), 0u);
  EXPECT_EQ(pElement, nullptr);
  // A second holder of the context lets go without its clean-up.
  CKTPMarkupContext* pHolder = pContext;
  pHolder->AddRef();
  KTPMarkupReleaseContextReference(pHolder);
  EXPECT_EQ(pHolder, nullptr);
  // Zero is reached only because the element and the second holder have already gone; a living
  // tree would still hold the context.
  EXPECT_EQ(KTPMarkupReleaseContext(pContext, TRUE), 0u);
  EXPECT_EQ(pContext, nullptr);
}

TEST(MarkupEntryPoints, EmptyOrBrokenTextGivesNoTreeAndTheContextStaysUsable) {
  CKTPMarkupContext* pContext = KTPMarkupCreateContext(nullptr, TRUE);
  ASSERT_NE(pContext, nullptr);
  // In order: empty, blank, an unclosed tag, an unknown tag, a known class that is no UI element,
  // and an unknown attribute.
  for (const wchar_t* lpszText : {L"", L"   ", L"<Border>", L"<Nope/>", L"<SolidColorBrush/>", L"<Border Nope='1'/>"}) {
    SCOPED_TRACE(lpszText);
    EXPECT_EQ(KTPMarkupParseText(pContext, lpszText), nullptr);
    EXPECT_EQ(OtherHolders(pContext), 0) << "nothing of a failed load is left";
  }
  CKTPMarkupUIElement* pElement = KTPMarkupParseText(pContext, L"<Border Width='12' Height='7'/>");
  ASSERT_NE(pElement, nullptr);
  // The space offered is INT_MAX each way, so the 12 by 7 can come only from the element's own
  // Width and Height.
  const SIZE sz = KTPMarkupMeasureElement(pElement, 0x7FFFFFFF, 0x7FFFFFFF);
  EXPECT_EQ(sz.cx, 12);
  EXPECT_EQ(sz.cy, 7);
  KTPMarkupReleaseElement(pElement);
  KTPMarkupReleaseContext(pContext, TRUE);
}

TEST(MarkupEntryPoints, DefaultFontChangesOnlyWhatIsGiven) {
  CKTPMarkupContext* pContext = KTPMarkupCreateContext(nullptr, FALSE);
  // A copy is needed here: a reference would follow the context's font, and the comparisons below
  // would compare it with itself.
  const LOGFONTW lfBefore = pContext->GetDefaultFont();
  const COLORREF clrBefore = pContext->GetDefaultTextColor();
  // No RGB() value can equal -1, because RGB leaves the top byte zero; that frees it to mean "keep
  // the colour", as a null font means "keep the font".
  KTPMarkupSetDefaultFont(pContext, nullptr, static_cast<COLORREF>(-1));
  EXPECT_EQ(memcmp(&lfBefore, &pContext->GetDefaultFont(), sizeof(LOGFONTW)), 0);
  EXPECT_EQ(pContext->GetDefaultTextColor(), clrBefore);

  KTPMarkupSetDefaultFont(pContext, nullptr, RGB(255, 0, 0));
  EXPECT_EQ(memcmp(&lfBefore, &pContext->GetDefaultFont(), sizeof(LOGFONTW)), 0);
  EXPECT_EQ(pContext->GetDefaultTextColor(), RGB(255, 0, 0));

  LOGFONTW lf = {};
  // A negative height asks for a character height of 23 units rather than a cell height.
  lf.lfHeight = -23;
  lf.lfWeight = FW_BOLD;
  wcscpy_s(lf.lfFaceName, L"Tahoma");
  HFONT hFont = ::CreateFontIndirectW(&lf);
  KTPMarkupSetDefaultFont(pContext, hFont, static_cast<COLORREF>(-1));
  EXPECT_EQ(pContext->GetDefaultFont().lfHeight, -23);
  EXPECT_EQ(pContext->GetDefaultFont().lfWeight, FW_BOLD);
  EXPECT_STREQ(pContext->GetDefaultFont().lfFaceName, L"Tahoma");
  // Still the red of the previous step, since the font was set with -1 as its colour.
  EXPECT_EQ(pContext->GetDefaultTextColor(), RGB(255, 0, 0));
  ::DeleteObject(hFont);
  KTPMarkupReleaseContext(pContext, FALSE);
}

TEST(MarkupEntryPoints, AContextReleasedBeforeItsElementLivesUntilTheElementGoes) {
  CKTPMarkupContext* pContext = KTPMarkupCreateContext(nullptr, TRUE);
  CKTPMarkupUIElement* pElement = KTPMarkupParseText(
      pContext,
      L"<Border Width='20' Height='20' Background='#0000FF'><Border Background='#00FF00' Margin='5'/></Border>");
  ASSERT_NE(pElement, nullptr);
  // A plain copy without a reference, taken because the release clears pContext. It stays valid
  // only while the tree keeps the context alive.
  CKTPMarkupContext* pKept = pContext;
  EXPECT_GE(KTPMarkupReleaseContext(pContext, TRUE), 2u) << "each object of the tree holds the context";
  EXPECT_EQ(pContext, nullptr);
  // The two borders still hold the context, and it still serves them.
  EXPECT_EQ(pElement->GetMarkupContext(), pKept);
  // pKept owns no reference, so the count is the two borders' alone; OtherHolders takes one off
  // for a caller and answers 1.
  EXPECT_EQ(OtherHolders(pKept), 1);
  Canvas canvas(20, 20);
  const RECT rc = {0, 0, 20, 20};
  KTPMarkupRenderElement(pElement, canvas.DC(), &rc);
  // The margin of 5 puts the inner border on pixels 5 to 14 of each axis: (1, 1) shows the outer
  // blue and (10, 10) the inner green.
  EXPECT_EQ(canvas.At(1, 1), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(10, 10), RGB(0, 255, 0));
  // The last references to the context go with the tree, so pKept must not be used after this.
  KTPMarkupReleaseElement(pElement);
  EXPECT_EQ(pElement, nullptr);
}

TEST(MarkupEntryPoints, ParseStreamReadsTheWholeStream) {
  CKTPMarkupContext* pContext = KTPMarkupCreateContext(nullptr, FALSE);
  IStream* pStream = TextStream(L"<Border Width='9' Height='4'/>");
  ASSERT_NE(pStream, nullptr);
  // TextStream leaves the position at the end, so this succeeds only if the parse starts from the
  // beginning whatever the position is.
  CKTPMarkupUIElement* pElement = KTPMarkupParseStream(pContext, pStream);
  ASSERT_NE(pElement, nullptr);
  const SIZE sz = KTPMarkupMeasureElement(pElement, 100, 100);
  EXPECT_EQ(sz.cx, 9);
  EXPECT_EQ(sz.cy, 4);
  KTPMarkupReleaseElement(pElement);
  pStream->Release();
  KTPMarkupReleaseContext(pContext, TRUE);
}

TEST(MarkupEntryPoints, NothingAMarkupClassThrowsLeavesThem) {
  // Registration comes first so that the parse below can resolve the tag.
  CEntryTestThrowingElement::RegisterMarkupClass();
  CKTPMarkupContext* pContext = KTPMarkupCreateContext(nullptr, FALSE);
  CKTPMarkupUIElement* pElement = KTPMarkupParseText(pContext, L"<EntryTestThrowing/>");
  ASSERT_NE(pElement, nullptr);
  // The exception from MeasureOverride ends inside the entry point, which answers an empty size
  // instead.
  const SIZE sz = KTPMarkupMeasureElement(pElement, 100, 100);
  EXPECT_EQ(sz.cx, 0);
  EXPECT_EQ(sz.cy, 0);
  Canvas canvas(8, 8);
  const RECT rc = {0, 0, 8, 8};
  KTPMarkupRenderElement(pElement, canvas.DC(), &rc);
  // The render meets the same exception, and the canvas keeps its white fill.
  EXPECT_EQ(canvas.At(4, 4), RGB(255, 255, 255));
  KTPMarkupReleaseElement(pElement);
  KTPMarkupReleaseContext(pContext, TRUE);
}

TEST(MarkupEntryPoints, TheImageManagersMarkupIconsDrawInTheirStates) {
  constexpr UINT kCommand = 0xE901;
  CKTPImageManager manager;
  const struct {
    int nState;
    const wchar_t* lpszMarkup;
    COLORREF clrInside;
  } states[] = {
      {CKTPImageManagerIcon::stateNormal, L"<Border BorderBrush='#000080' BorderThickness='2' Background='#FF0000'/>",
       RGB(255, 0, 0)},
      {CKTPImageManagerIcon::stateDisabled, L"<Border BorderBrush='#000080' BorderThickness='2' Background='#808080'/>",
       RGB(128, 128, 128)},
  };
  // Four loads under one command: each size gets a normal and a disabled picture, each from a
  // fresh stream.
  for (int nSize : {16, 32}) {
    for (const auto& state : states) {
      IStream* pStream = TextStream(state.lpszMarkup);
      ASSERT_TRUE(manager.SetVectorIconFromStream(pStream, kCommand, nSize, state.nState));
      pStream->Release();
    }
  }
  for (int nSize : {16, 32}) {
    SCOPED_TRACE(nSize);
    CKTPImageManagerIcon* pIcon = manager.GetImage(kCommand, nSize);
    ASSERT_NE(pIcon, nullptr);
    for (const auto& state : states) {
      // 48 leaves a white margin around the larger icon too, which covers pixels 8 to 39.
      Canvas canvas(48, 48);
      CDC dc;
      dc.Attach(canvas.DC());
      // The icon stretches to the box it is drawn in.
      pIcon->Draw(&dc, CPoint(8, 8), state.nState, CSize(nSize, nSize));
      // The canvas owns the DC; without Detach the CDC destructor would delete it as well.
      dc.Detach();
      EXPECT_EQ(canvas.At(8, 8), RGB(0, 0, 128));
      // The last pixel inside the box: for size 16 the box covers 8 to 23, its middle is read at
      // 16, and 24 is already outside.
      EXPECT_EQ(canvas.At(8 + nSize - 1, 8 + nSize - 1), RGB(0, 0, 128));
      EXPECT_EQ(canvas.At(8 + nSize / 2, 8 + nSize / 2), state.clrInside);
      EXPECT_EQ(canvas.At(8 + nSize, 8 + nSize), RGB(255, 255, 255));
      EXPECT_EQ(canvas.At(7, 7), RGB(255, 255, 255));
    }
  }
}

TEST(MarkupEntryPoints, ACornerRadiusBeyondHalfASideRoundsTheSideWhole) {
  // 40 on a box 48 high: the radii are scaled down until each side holds
  // its two curves, so the short sides become half circles and nothing of
  // the outline runs backwards along a side.
  CKTPMarkupContext* pContext = KTPMarkupCreateContext(nullptr, FALSE);
  // Two curves of 40 need 80 on a side of 48, a factor of 0.6, and 0.8 on the side of 64. The
  // smaller factor gives a radius of 24, so the half circles centre on (24, 24) and (40, 24).
  CKTPMarkupUIElement* pElement = KTPMarkupParseText(
      pContext, L"<Border CornerRadius='40' Background='#FF0000' BorderBrush='#0000FF' BorderThickness='2'/>");
  ASSERT_NE(pElement, nullptr);
  Canvas canvas(64, 48);
  const RECT rc = {0, 0, 64, 48};
  KTPMarkupRenderElement(pElement, canvas.DC(), &rc);
  EXPECT_EQ(canvas.At(32, 24), RGB(255, 0, 0));
  // The half circles touch the left and right edges only at mid-height, so the blue border is
  // looked for at y = 24.
  EXPECT_EQ(canvas.At(0, 24), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(63, 24), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(32, 0), RGB(0, 0, 255));
  // These points lie outside the half circles: (0, 8) is about 28 from the centre (24, 24), beyond
  // the radius of 24, and must stay white.
  for (const POINT pt : {POINT{0, 8}, POINT{0, 40}, POINT{63, 8}, POINT{63, 40}, POINT{2, 2}, POINT{61, 45}})
    EXPECT_EQ(canvas.At(pt.x, pt.y), RGB(255, 255, 255)) << pt.x << "," << pt.y;
  KTPMarkupReleaseElement(pElement);
  KTPMarkupReleaseContext(pContext, TRUE);
}
