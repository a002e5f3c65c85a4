#include "toolkit/common/core/KTPMarkup.h"

#include <new>

#include "platform/platform.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupObject.h"
#include "toolkit/markup/parser/KTPMarkupParser.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/startup/KTPMarkupClassList.h"

// Referenced by the link of every program that links the engine, so that this
// object, and with it the installation below, is always part of the program.
extern "C" {
extern const int KTPMarkupEngineLinked;
const int KTPMarkupEngineLinked = 1;
}

namespace {
BOOL IsRegistered() { return KTPMarkupEngineIsRegistered(); }

// Entry points that do not throw: registration runs at the toolkit's
// start-up and shutdown, where an escaping exception would end the program.
void RegisterClasses() {
  try {
    KTPMarkupEngineRegisterClasses();
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
}

void UnregisterClasses() {
  try {
    KTPMarkupEngineUnregisterClasses();
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
}

// The rest of the toolkit reaches markup only through the functions below.
// Each is a barrier: nothing it meets (a load error that escaped, an
// allocation that failed, a fault of a markup class) leaves it; the caller
// sees NULL, nothing drawn, or an empty size.
template <class Result, class Body>
Result Barrier(Result failed, Body body) {
  try {
    return body();
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
  return failed;
}

CKTPMarkupContext* CreateContext(HWND hWndOwner, BOOL bOwnDpiHelper) {
  return Barrier<CKTPMarkupContext*>(nullptr, [&]() -> CKTPMarkupContext* {
    CKTPMarkupContext* pContext = new CKTPMarkupContext();
    try {
      // An empty client rectangle: a whole-host repaint covers the window.
      const RECT rcEmpty = {0, 0, 0, 0};
      pContext->SetHostWindow(hWndOwner, &rcEmpty);
      pContext->EnableDpiScaling(bOwnDpiHelper, hWndOwner);
    } catch (...) {
      pContext->Release();
      throw;
    }
    return pContext;
  });
}

void SetDefaultFont(CKTPMarkupContext* pContext, HFONT hFont, COLORREF clrText) {
  if (!pContext) return;
  Barrier<int>(0, [&] {
    LOGFONTW lf = {};
    if (hFont && ::GetObjectW(hFont, sizeof(lf), &lf) == sizeof(lf)) pContext->SetDefaultFont(lf);
    if (clrText != static_cast<COLORREF>(-1)) pContext->SetDefaultTextColor(clrText);
    return 0;
  });
}

// The parser loads, the builder builds whatever the load gave (nothing for
// a failed load); the builder's error text is dropped here.
CKTPMarkupUIElement* Build(CKTPMarkupContext* pContext, CKTPMarkupParser& parser) {
  CKTPMarkupBuilder builder(pContext);
  return builder.Parse(&parser);
}

CKTPMarkupUIElement* ParseText(CKTPMarkupContext* pContext, LPCWSTR lpszText) {
  if (!pContext || !lpszText) return nullptr;
  return Barrier<CKTPMarkupUIElement*>(nullptr, [&] {
    CKTPMarkupParser parser;
    parser.LoadFromText(lpszText, lpszText + wcslen(lpszText));
    return Build(pContext, parser);
  });
}

CKTPMarkupUIElement* ParseStream(CKTPMarkupContext* pContext, IStream* pStream) {
  if (!pContext || !pStream) return nullptr;
  return Barrier<CKTPMarkupUIElement*>(nullptr, [&] {
    CKTPMarkupParser parser;
    parser.LoadFromStream(pStream);
    return Build(pContext, parser);
  });
}

SIZE MeasureElement(CKTPMarkupUIElement* pElement, int cxAvail, int cyAvail) {
  const SIZE szNone = {0, 0};
  if (!pElement) return szNone;
  return Barrier<SIZE>(szNone, [&] {
    // Measured on a memory DC of the drawing context's own: no window needed.
    CKTPMarkupDrawingContext dc(pElement->GetMarkupContext());
    pElement->Measure(&dc, cxAvail, cyAvail);
    return pElement->GetDesiredSize();
  });
}

void RenderElement(CKTPMarkupUIElement* pElement, HDC hDC, LPCRECT lpRect) {
  if (!pElement || !hDC || !lpRect) return;
  Barrier<int>(0, [&] {
    const RECT rc = *lpRect;
    // The drawing context deselects what it selected when it goes.
    CKTPMarkupDrawingContext dc(pElement->GetMarkupContext(), hDC);
    pElement->Measure(&dc, rc.right - rc.left, rc.bottom - rc.top);
    pElement->Arrange(rc);
    pElement->Render(&dc);
    return 0;
  });
}

DWORD ReleaseElement(CKTPMarkupUIElement*& pElement) {
  CKTPMarkupUIElement* p = pElement;
  pElement = nullptr;
  if (!p) return 0;
  return Barrier<DWORD>(0, [&] { return p->Release(); });
}

DWORD ReleaseContext(CKTPMarkupContext*& pContext, BOOL bClear) {
  CKTPMarkupContext* p = pContext;
  pContext = nullptr;
  if (!p) return 0;
  Barrier<int>(0, [&] {
    if (bClear) p->Cleanup();
    return 0;
  });
  // The context lives on while objects made in it still hold it.
  return Barrier<DWORD>(0, [&] { return static_cast<DWORD>(p->Release()); });
}

// The context keeps its own barrier (it is reached from window procedures
// directly too); this one covers the way there.
BOOL HandleWindowMessage(CKTPMarkupUIElement* pElement, UINT message, WPARAM wParam, LPARAM lParam,
                         LRESULT* pResult) {
  if (!pElement) return FALSE;
  return Barrier<BOOL>(FALSE, [&]() -> BOOL {
    CKTPMarkupContext* pContext = pElement->GetMarkupContext();
    return pContext ? pContext->OnWndMsg(pElement, message, wParam, lParam, pResult) : FALSE;
  });
}

CKTPMarkupContext* ElementContext(CKTPMarkupUIElement* pElement) {
  return pElement ? pElement->GetMarkupContext() : nullptr;
}

const KTPMarkupEntryPoints g_entryPoints = {
    &RegisterClasses, &UnregisterClasses, &IsRegistered,  &CreateContext,  &SetDefaultFont, &ParseText,
    &ParseStream,     &MeasureElement,    &RenderElement, &ReleaseElement, &ReleaseContext,
    &HandleWindowMessage, &ElementContext,
};

struct CInstaller {
  CInstaller() { KTPMarkupInstallEntryPoints(&g_entryPoints); }
} g_installer;
}  // namespace
