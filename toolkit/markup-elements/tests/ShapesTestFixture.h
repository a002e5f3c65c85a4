#pragma once
// What the shape and transform tests share: a markup text loaded into a
// tree in a context of the caller's (with the builder's load error kept),
// a context that scales from 96 DPI, and a text drawn whole on a DC.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/parser/KTPMarkupParser.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/tests/testkit/MarkupLayoutFixture.h"

namespace shapes_test {

// One load of a text: the root (one reference, released with the load) or
// the builder's error.
class Load {
 public:
  Load(CKTPMarkupContext* pContext, const std::wstring& text) {
    CKTPMarkupParser parser;
    parser.LoadFromText(text.c_str(), text.c_str() + text.size());
    CKTPMarkupBuilder builder(pContext);
    m_pRoot = builder.Parse(&parser);
    m_error = static_cast<LPCWSTR>(builder.GetErrorMessage());
  }
  ~Load() {
    if (m_pRoot) m_pRoot->Release();
  }
  Load(const Load&) = delete;
  Load& operator=(const Load&) = delete;

  CKTPMarkupUIElement* Root() const { return m_pRoot; }
  template <class T>
  T* RootAs() const {
    return static_cast<T*>(KTPMarkupDynamicCast(T::GetClassType(), m_pRoot));
  }
  const std::wstring& Error() const { return m_error; }

 private:
  CKTPMarkupUIElement* m_pRoot = nullptr;
  std::wstring m_error;
};

// A new context (one reference) scaling from 96 DPI to nDpi; GDI+ allowed
// or not.
inline CKTPMarkupContext* NewContext(int nDpi = 96, BOOL bGdiPlus = FALSE) {
  auto* pContext = new CKTPMarkupContext();
  pContext->EnableGdiPlus(bGdiPlus);
  if (nDpi != 96) {
    pContext->EnableDpiScaling(TRUE, nullptr);
    pContext->GetDpi()->Init(nDpi, nDpi, TRUE);
  }
  return pContext;
}

inline std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (wchar_t ch : text) narrow += ch >= 32 && ch < 128 ? static_cast<char>(ch) : '?';
  return narrow;
}

// Loads the text, lays it out at cx by cy and draws it on hDC, on the back
// end asked for (which the drawing context must have picked).
inline void DrawLaidOut(const std::wstring& markup, HDC hDC, BOOL bGdiPlus, int cx, int cy) {
  CKTPMarkupContext* pContext = NewContext(96, bGdiPlus);
  {
    Load load(pContext, markup);
    ASSERT_NE(load.Root(), nullptr) << Narrow(load.Error());
    markup_layout_test::Layout(load.Root(), pContext, cx, cy);
    CKTPMarkupDrawingContext dc(pContext, hDC);
    const bool bGdiPlusBackEnd = dc.GetDeviceContext()->GetRuntimeClass() != RUNTIME_CLASS(CKTPMarkupDeviceContext);
    ASSERT_EQ(bGdiPlus != FALSE, bGdiPlusBackEnd);
    load.Root()->Render(&dc);
  }
  pContext->Release();
}

}  // namespace shapes_test
