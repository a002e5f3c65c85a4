#include "toolkit/common/core/KTPMarkup.h"

namespace {
volatile LONG g_nRegistered = 0;
}  // namespace

void KTPMarkupRegisterClasses() { ::InterlockedExchange(&g_nRegistered, 1); }

void KTPMarkupUnregisterClasses() { ::InterlockedExchange(&g_nRegistered, 0); }

BOOL KTPMarkupIsRegistered() { return g_nRegistered != 0; }

CKTPMarkupContext* KTPMarkupCreateContext(HWND /*hWndOwner*/, BOOL /*bOwnDpiHelper*/) { return nullptr; }

void KTPMarkupSetDefaultFont(CKTPMarkupContext* /*pContext*/, HFONT /*hFont*/, COLORREF /*clrText*/) {}

CKTPMarkupUIElement* KTPMarkupParseText(CKTPMarkupContext* /*pContext*/, LPCWSTR /*lpszText*/) { return nullptr; }

CKTPMarkupUIElement* KTPMarkupParseStream(CKTPMarkupContext* /*pContext*/, IStream* /*pStream*/) { return nullptr; }

SIZE KTPMarkupMeasureElement(CKTPMarkupUIElement* /*pElement*/, int /*cxAvail*/, int /*cyAvail*/) { return SIZE{0, 0}; }

void KTPMarkupRenderElement(CKTPMarkupUIElement* /*pElement*/, HDC /*hDC*/, LPCRECT /*lpRect*/) {}

void KTPMarkupReleaseElement(CKTPMarkupUIElement*& pElement) { pElement = nullptr; }

void KTPMarkupReleaseContext(CKTPMarkupContext*& pContext, BOOL /*bClear*/) { pContext = nullptr; }
