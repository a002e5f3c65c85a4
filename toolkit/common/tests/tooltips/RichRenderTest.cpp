#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "toolkit/common/system/KTPRichEditClass.h"
#include "toolkit/common/tooltips/KTPRichRender.h"

namespace {

// A 32-bit white bitmap selected into a memory DC.
class Canvas {
 public:
  Canvas(int cx, int cy) : m_cx(cx), m_cy(cy) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx;
    // A negative height makes the bitmap top-down, so row y starts at index y * m_cx. With 32 bits
    // a pixel the rows need no padding.
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    m_dc.CreateCompatibleDC(nullptr);
    m_hBitmap = ::CreateDIBSection(m_dc.GetSafeHdc(), &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits),
                                   nullptr, 0);
    m_hOld = ::SelectObject(m_dc.GetSafeHdc(), m_hBitmap);
    std::memset(m_pBits, 0xFF, static_cast<size_t>(cx) * cy * 4);
  }
  ~Canvas() {
    ::SelectObject(m_dc.GetSafeHdc(), m_hOld);
    ::DeleteObject(m_hBitmap);
  }
  CDC* dc() { return &m_dc; }
  COLORREF pixel(int x, int y) const {
    const DWORD v = m_pBits[y * m_cx + x];
    // A bitmap pixel holds red in bits 16 to 23 while a COLORREF holds it in the low byte, so the
    // channels are swapped: 0x00C80000 comes back as RGB(200, 0, 0).
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  // Pixels that are not white inside the rectangle.
  int inked(const RECT& rc) const {
    // The top byte of a pixel carries no colour and GDI may change it, so only the low 24 bits are
    // compared. The rectangle is not clipped here and must lie inside the bitmap.
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x)
        if ((m_pBits[y * m_cx + x] & 0xFFFFFF) != 0xFFFFFF) ++n;
    return n;
  }
  bool samePixels(const Canvas& other) const {
    return m_cx == other.m_cx && m_cy == other.m_cy &&
           std::memcmp(m_pBits, other.m_pBits, static_cast<size_t>(m_cx) * m_cy * 4) == 0;
  }
  void clear() { std::memset(m_pBits, 0xFF, static_cast<size_t>(m_cx) * m_cy * 4); }

 private:
  int m_cx, m_cy;
  CDC m_dc;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOld = nullptr;
  DWORD* m_pBits = nullptr;
};

// The text services hand out a BSTR that the caller must free. Line ends are removed so that a
// closing paragraph mark does not matter to the comparison; a failed read gives an empty string,
// just like an empty text.
CString TextOf(CKTPRichRender& render) {
  BSTR bstr = nullptr;
  if (!render.GetTextServices() || FAILED(render.GetTextServices()->TxGetText(&bstr))) return CString();
  CString str(bstr ? bstr : L"");
  ::SysFreeString(bstr);
  str.Replace(L"\r", L"");
  str.Replace(L"\n", L"");
  return str;
}

// Counts the references taken on the system's text services: it stands
// between the renderer and the real object, and lets go of the real object
// when the renderer has released its last reference.
class CountingTextServices : public ITextServices {
 public:
  static CountingTextServices* s_pLast;
  // Has the signature of the system's creation function, so the renderer can be given it instead.
  // It creates the real object, wraps it, and hands the wrapper out with the one reference that
  // m_nRefs starts with.
  static HRESULT WINAPI Create(IUnknown* pOuter, ITextHost* pHost, IUnknown** ppUnk) {
    int nVersion = 1;
    WNDCLASSW wc{};
    if (!KTPGetRichEditClassInfo(0, 1, &nVersion, &wc)) return E_FAIL;
    auto pfn = reinterpret_cast<CKTPRichRender::CreateTextServicesFn>(
        ::GetProcAddress(wc.hInstance, "CreateTextServices"));
    IUnknown* pReal = nullptr;
    const HRESULT hr = pfn ? pfn(pOuter, pHost, &pReal) : E_FAIL;
    if (FAILED(hr)) return hr;
    ITextServices* pServices = nullptr;
    pReal->QueryInterface(IID_KTPITextServices, reinterpret_cast<void**>(&pServices));
    // The query added a second reference. Giving back the one from the creation leaves the wrapper
    // with the sole reference, so that Drop lets go of the real object.
    pReal->Release();
    s_pLast = new CountingTextServices(pServices);
    *ppUnk = s_pLast;
    return S_OK;
  }
  explicit CountingTextServices(ITextServices* pReal) : m_pReal(pReal) {}
  virtual ~CountingTextServices() { Drop(); }
  // May run twice, from the last Release and again from the destructor; clearing the pointer makes
  // the second run do nothing.
  void Drop() {
    if (m_pReal) m_pReal->Release();
    m_pReal = nullptr;
  }
  LONG m_nRefs = 1;
  LONG m_nMaxRefs = 1;
  ITextServices* m_pReal;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_KTPITextServices) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override {
    if (++m_nRefs > m_nMaxRefs) m_nMaxRefs = m_nRefs;
    return m_nRefs;
  }
  // At zero the real object goes but the counter stays in memory, so the test can still read
  // m_nRefs and m_pReal once the renderer is destroyed.
  STDMETHODIMP_(ULONG) Release() override {
    if (--m_nRefs == 0) Drop();  // the test deletes the counter itself
    return m_nRefs;
  }
  // This and the methods below forward their arguments unchanged. They need m_pReal, so none may
  // be called after the last reference is released.
  HRESULT TxSendMessage(UINT m, WPARAM w, LPARAM l, LRESULT* r) override { return m_pReal->TxSendMessage(m, w, l, r); }
  HRESULT TxDraw(DWORD a, LONG i, void* pa, DVTARGETDEVICE* td, HDC dc, HDC ic, LPCRECTL b, LPCRECTL wb, LPRECT u,
                 BOOL(CALLBACK* c)(DWORD), DWORD dc2, LONG v) override {
    return m_pReal->TxDraw(a, i, pa, td, dc, ic, b, wb, u, c, dc2, v);
  }
  HRESULT TxGetHScroll(LONG* a, LONG* b, LONG* c, LONG* d, BOOL* e) override {
    return m_pReal->TxGetHScroll(a, b, c, d, e);
  }
  HRESULT TxGetVScroll(LONG* a, LONG* b, LONG* c, LONG* d, BOOL* e) override {
    return m_pReal->TxGetVScroll(a, b, c, d, e);
  }
  HRESULT OnTxSetCursor(DWORD a, LONG i, void* pa, DVTARGETDEVICE* td, HDC dc, HDC ic, LPCRECT rc, INT x,
                        INT y) override {
    return m_pReal->OnTxSetCursor(a, i, pa, td, dc, ic, rc, x, y);
  }
  HRESULT TxQueryHitPoint(DWORD a, LONG i, void* pa, DVTARGETDEVICE* td, HDC dc, HDC ic, LPCRECT rc, INT x, INT y,
                          DWORD* r) override {
    return m_pReal->TxQueryHitPoint(a, i, pa, td, dc, ic, rc, x, y, r);
  }
  HRESULT OnTxInPlaceActivate(LPCRECT rc) override { return m_pReal->OnTxInPlaceActivate(rc); }
  HRESULT OnTxInPlaceDeactivate() override { return m_pReal->OnTxInPlaceDeactivate(); }
  HRESULT OnTxUIActivate() override { return m_pReal->OnTxUIActivate(); }
  HRESULT OnTxUIDeactivate() override { return m_pReal->OnTxUIDeactivate(); }
  HRESULT TxGetText(BSTR* p) override { return m_pReal->TxGetText(p); }
  HRESULT TxSetText(LPCWSTR p) override { return m_pReal->TxSetText(p); }
  HRESULT TxGetCurTargetX(LONG* p) override { return m_pReal->TxGetCurTargetX(p); }
  HRESULT TxGetBaseLinePos(LONG* p) override { return m_pReal->TxGetBaseLinePos(p); }
  HRESULT TxGetNaturalSize(DWORD a, HDC dc, HDC ic, DVTARGETDEVICE* td, DWORD m, const SIZEL* e, LONG* w,
                           LONG* h) override {
    return m_pReal->TxGetNaturalSize(a, dc, ic, td, m, e, w, h);
  }
  HRESULT TxGetDropTarget(IDropTarget** p) override { return m_pReal->TxGetDropTarget(p); }
  HRESULT OnTxPropertyBitsChange(DWORD m, DWORD b) override { return m_pReal->OnTxPropertyBitsChange(m, b); }
  HRESULT TxGetCachedSize(DWORD* w, DWORD* h) override { return m_pReal->TxGetCachedSize(w, h); }
};
CountingTextServices* CountingTextServices::s_pLast = nullptr;

}  // namespace

TEST(KTPRichRender, SystemTextServicesAreOffered) {
  // Wine's riched20 (and msftedit) export the windowless text services; the
  // renderer measures through their resize requests and draws with TxDraw.
  int nVersion = 1;
  WNDCLASSW wc{};
  ASSERT_TRUE(KTPGetRichEditClassInfo(0, 1, &nVersion, &wc));
  EXPECT_NE(::GetProcAddress(wc.hInstance, "CreateTextServices"), nullptr);
  CKTPRichRender render;
  EXPECT_NE(render.GetTextServices(), nullptr);
}

TEST(KTPRichRender, ReadsRtfOrPlainText) {
  struct Case {
    const wchar_t* text;
    const wchar_t* shown;
  };
  // Braces alone do not make a text RTF, as the second case shows; the third has the RTF opening
  // but no content.
  const Case cases[] = {
      {L"{\\rtf1\\ansi {\\b Bold} text}", L"Bold text"},
      {L"Plain {braces}", L"Plain {braces}"},
      {L"{\\rtf1 }", L"{\\rtf1 }"},  // RTF that yields nothing is shown as it stands
      {L"x", L"x"},
  };
  // One renderer serves all the cases, so each SetText must also replace the text of the case
  // before.
  CKTPRichRender render;
  ASSERT_NE(render.GetTextServices(), nullptr);
  for (const Case& c : cases) {
    // The count is the text services' own (Wine counts bytes of Unicode text).
    EXPECT_GT(render.SetText(c.text), 0) << CString(c.text).GetString();
    EXPECT_STREQ(TextOf(render), c.shown);
  }
  EXPECT_EQ(render.SetText(nullptr), 0);
  EXPECT_STREQ(TextOf(render), L"");
  // Puts a text back first, so that the empty string has something to clear, as the null pointer
  // had with the last case.
  render.SetText(L"again");
  EXPECT_EQ(render.SetText(L""), 0);
  EXPECT_STREQ(TextOf(render), L"");
}

TEST(KTPRichRender, MeasuresTheNarrowestWidthThatKeepsTheLineCount) {
  CKTPRichRender render;
  ASSERT_NE(render.GetTextServices(), nullptr);
  Canvas canvas(10, 10);

  render.SetText(L"Short line");
  const CSize shortAt600 = render.GetTextExtent(canvas.dc(), 600);
  const CSize shortAt900 = render.GetTextExtent(canvas.dc(), 900);
  // The canvas is only 10 pixels wide: it lends its device context for measuring and does not
  // limit the extent.
  EXPECT_GT(shortAt600.cx, 10);
  EXPECT_LT(shortAt600.cx, 200) << "its own width, not the maximum";
  EXPECT_EQ(shortAt600, shortAt900);
  EXPECT_GT(shortAt600.cy, 5);
  EXPECT_LT(shortAt600.cy, 60);
  const int nLine = shortAt600.cy;

  render.SetText(L"A longer text that certainly needs two lines or more at this width");
  const CSize wrapped = render.GetTextExtent(canvas.dc(), 200);
  EXPECT_LE(wrapped.cx, 200);
  // Allows 2 pixels less than two separate lines: with a line of 16, any height from 30 up passes.
  EXPECT_GE(wrapped.cy, 2 * nLine - 2);
  // One pixel narrower needs another line: the width found is the narrowest.
  const CSize narrower = render.GetTextExtent(canvas.dc(), wrapped.cx - 1);
  EXPECT_GT(narrower.cy, wrapped.cy);

  // Extreme maxima stay bounded and sane.
  EXPECT_EQ(render.GetTextExtent(canvas.dc(), 0x7FFFFFFF).cy, nLine);
  EXPECT_GE(render.GetTextExtent(canvas.dc(), -5).cy, 0);
}

// The text services report the widest row's content, without the white
// space that ends a row or a bullet's tab up to its stop, which their
// wrapping still counts: an extent of that width wrapped once more when
// drawn and lost its last line. Drawn at exactly the measured size, the
// text must look as it does with room to spare below, and end inside it.
TEST(KTPRichRender, TextDrawnAtItsMeasuredSizeKeepsItsLastLine) {
  CKTPRichRender render;
  ASSERT_NE(render.GetTextServices(), nullptr);
  Canvas probe(10, 10);
  render.SetText(L"Line");
  // The height of a single row, used below both for the spare room and for the strip in which the
  // last row is looked for.
  const int nLine = render.GetTextExtent(probe.dc(), 500).cy;
  ASSERT_GT(nLine, 5);

  const wchar_t kBullet[] = L"{\\pntext\\'B7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}";
  const CString bullets = CString(L"{\\rtf1 ") + kBullet + L"First item in the list\\par " + kBullet +
                          L"Second item that is longer\\par " + kBullet + L"Third item ends}";
  const CString plain = L"Plain words in a paragraph that wraps over a few lines at most widths\r\nEnd";
  const CString tabs = L"{\\rtf1\\tab Tabbed first line\\par\\tab Second tabbed line here\\par\\tab Last}";
  const int kRoom = 4 * nLine;
  Canvas exact(420, 600), roomy(420, 600);
  for (const CString& text : {bullets, plain, tabs}) {
    ASSERT_GT(render.SetText(text), 0);
    // Runs from 60 to 396, 49 widths for each text, so that line breaks fall at many different
    // places in the words, bullets and tabs.
    for (int nMax = 60; nMax < 400; nMax += 7) {
      const CSize size = render.GetTextExtent(probe.dc(), nMax);
      ASSERT_GT(size.cx, 0);
      ASSERT_LE(size.cx, 420);
      // These bounds come before the drawing because inked reads the bits without clipping: size
      // plus room must fit into the 420 by 600 canvases.
      ASSERT_LE(size.cy + kRoom, 600);
      exact.clear();
      roomy.clear();
      // Both rectangles have the same width and so must wrap alike; only the bottom differs. A row
      // pushed below the measured height would be missing here but appear in the roomy canvas.
      render.Draw(exact.dc(), CRect(0, 0, size.cx, size.cy));
      render.Draw(roomy.dc(), CRect(0, 0, size.cx, size.cy + kRoom));
      EXPECT_EQ(roomy.inked(CRect(0, size.cy, 420, size.cy + kRoom)), 0)
          << text.GetString() << " at " << nMax << ": wraps below its height";
      EXPECT_TRUE(exact.samePixels(roomy)) << text.GetString() << " at " << nMax;
      // Two equal canvases could both lack the last row, so ink is also demanded in the bottom
      // nLine pixels of the measured height.
      EXPECT_GT(exact.inked(CRect(0, size.cy - nLine, size.cx, size.cy)), 0)
          << text.GetString() << " at " << nMax << ": the last line";
    }
  }
}

TEST(KTPRichRender, DrawsIntoTheRectangleInTheDefaultColour) {
  CKTPRichRender render;
  ASSERT_NE(render.GetTextServices(), nullptr);
  CHARFORMATW format = render.GetDefaultCharFormat();
  format.crTextColor = RGB(200, 0, 0);
  // Clears the automatic colour effect among others; while that is set, rich text ignores
  // crTextColor.
  format.dwEffects = 0;
  render.SetDefaultCharFormat(&format);
  render.SetText(L"{\\rtf1 Red {\\b bold} text}");
  Canvas canvas(200, 60);
  const CSize size = render.GetTextExtent(canvas.dc(), 180);
  ASSERT_GT(size.cx, 0);
  // Starts at 10, 10 and not at the origin, so that drawing which ignores the rectangle's position
  // leaves ink in the margins checked below. The maximum of 180 keeps the right edge at 190 or
  // less, inside the canvas.
  const CRect rc(10, 10, 10 + size.cx, 10 + size.cy);
  render.Draw(canvas.dc(), rc);
  EXPECT_GT(canvas.inked(rc), 20);
  EXPECT_EQ(canvas.inked(CRect(0, 0, 200, 10)), 0) << "nothing above the rectangle";
  EXPECT_EQ(canvas.inked(CRect(0, 0, 10, 60)), 0) << "nothing left of it";
  // The ink is the default colour: reds only.
  int nRed = 0;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) {
      const COLORREF clr = canvas.pixel(x, y);
      // Smoothed glyph edges blend into white, so a margin is used instead of the exact colour:
      // (200, 0, 0) counts, a faint edge such as (250, 230, 230) does not.
      if (clr != RGB(255, 255, 255) && GetRValue(clr) > GetGValue(clr) + 40) ++nRed;
    }
  EXPECT_GT(nRed, 10);
}

TEST(KTPRichRender, ReleasesTheTextServicesWithTheRenderer) {
  {
    // The inner block ends the renderer's life before the counter is examined.
    CKTPRichRender render(&CountingTextServices::Create);
    ASSERT_EQ(render.GetTextServices(), CountingTextServices::s_pLast);
    EXPECT_EQ(CountingTextServices::s_pLast->m_nRefs, 1) << "the creation's object was let go after the query";
    render.SetText(L"counted");
    Canvas canvas(10, 10);
    EXPECT_GT(render.GetTextExtent(canvas.dc(), 300).cx, 0);
  }
  CountingTextServices* pCounter = CountingTextServices::s_pLast;
  EXPECT_EQ(pCounter->m_nRefs, 0);
  EXPECT_EQ(pCounter->m_pReal, nullptr) << "the system object is gone";
  // The destructor's Drop finds a null pointer here, so the system object is not released twice.
  delete pCounter;
}

TEST(KTPRichRender, WithoutTextServicesEveryCallDoesNothing) {
  // With no creation function there are no text services, and each call below has to return its
  // empty result instead of using them.
  CKTPRichRender render(nullptr);
  EXPECT_EQ(render.GetTextServices(), nullptr);
  EXPECT_EQ(render.SetText(L"text"), 0);
  EXPECT_EQ(render.SetText(nullptr), 0);
  render.SetDefaultCharFormat(nullptr);
  Canvas canvas(50, 20);
  EXPECT_EQ(render.GetTextExtent(canvas.dc(), 100), CSize(0, 0));
  render.Draw(canvas.dc(), CRect(0, 0, 50, 20));
  EXPECT_EQ(canvas.inked(CRect(0, 0, 50, 20)), 0);
  // A creation that fails leaves the renderer the same way.
  CKTPRichRender failed([](IUnknown*, ITextHost*, IUnknown**) -> HRESULT { return E_OUTOFMEMORY; });
  EXPECT_EQ(failed.GetTextServices(), nullptr);
}
