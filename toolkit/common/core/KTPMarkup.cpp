/*
 * Forwards the markup calls to functions in one installed table and gives a fixed answer where the
 * table or the wanted member is null. EntryPoint makes that choice afresh on every call, so a
 * partly filled table works member by member. The table is kept by pointer, not copied, and must
 * stay alive while it is installed.
 */
#include "toolkit/common/core/KTPMarkup.h"

namespace {
// Constant-initialised, so an installation from another library's static
// initialisation is never undone by this file's own.
const KTPMarkupEntryPoints* g_pEntryPoints = nullptr;
// Used only by the fallbacks, so a table should fill the three registration members together: with
// pfnRegisterClasses alone, registering leaves this at 0 and KTPMarkupIsRegistered answers FALSE.
volatile LONG g_nRegistered = 0;

// Fn is deduced from the table field, so one template serves every signature; null tells the
// caller to use its fallback.
template <class Fn>
Fn EntryPoint(Fn KTPMarkupEntryPoints::*pMember) {
  return g_pEntryPoints != nullptr ? g_pEntryPoints->*pMember : nullptr;
}
}  // namespace

void KTPMarkupInstallEntryPoints(const KTPMarkupEntryPoints* pEntryPoints) { g_pEntryPoints = pEntryPoints; }

const KTPMarkupEntryPoints* KTPMarkupGetEntryPoints() { return g_pEntryPoints; }

void KTPMarkupRegisterClasses() {
  // The return also skips the flag below when the engine does the registering.
  if (auto pfn = EntryPoint(&KTPMarkupEntryPoints::pfnRegisterClasses)) return pfn();
  ::InterlockedExchange(&g_nRegistered, 1);
}

void KTPMarkupUnregisterClasses() {
  if (auto pfn = EntryPoint(&KTPMarkupEntryPoints::pfnUnregisterClasses)) return pfn();
  ::InterlockedExchange(&g_nRegistered, 0);
}

BOOL KTPMarkupIsRegistered() {
  if (auto pfn = EntryPoint(&KTPMarkupEntryPoints::pfnIsRegistered)) return pfn();
  return g_nRegistered != 0;
}

CKTPMarkupContext* KTPMarkupCreateContext(HWND hWndOwner, BOOL bOwnDpiHelper) {
  if (auto pfn = EntryPoint(&KTPMarkupEntryPoints::pfnCreateContext)) return pfn(hWndOwner, bOwnDpiHelper);
  return nullptr;
}

void KTPMarkupSetDefaultFont(CKTPMarkupContext* pContext, HFONT hFont, COLORREF clrText) {
  if (auto pfn = EntryPoint(&KTPMarkupEntryPoints::pfnSetDefaultFont)) pfn(pContext, hFont, clrText);
}

CKTPMarkupUIElement* KTPMarkupParseText(CKTPMarkupContext* pContext, LPCWSTR lpszText) {
  if (auto pfn = EntryPoint(&KTPMarkupEntryPoints::pfnParseText)) return pfn(pContext, lpszText);
  return nullptr;
}

CKTPMarkupUIElement* KTPMarkupParseStream(CKTPMarkupContext* pContext, IStream* pStream) {
  if (auto pfn = EntryPoint(&KTPMarkupEntryPoints::pfnParseStream)) return pfn(pContext, pStream);
  return nullptr;
}

SIZE KTPMarkupMeasureElement(CKTPMarkupUIElement* pElement, int cxAvail, int cyAvail) {
  if (auto pfn = EntryPoint(&KTPMarkupEntryPoints::pfnMeasureElement)) return pfn(pElement, cxAvail, cyAvail);
  return SIZE{0, 0};
}

void KTPMarkupRenderElement(CKTPMarkupUIElement* pElement, HDC hDC, LPCRECT lpRect) {
  if (auto pfn = EntryPoint(&KTPMarkupEntryPoints::pfnRenderElement)) pfn(pElement, hDC, lpRect);
}

DWORD KTPMarkupReleaseElement(CKTPMarkupUIElement*& pElement) {
  if (auto pfn = EntryPoint(&KTPMarkupEntryPoints::pfnReleaseElement)) return pfn(pElement);
  // Nothing is freed here; clearing the pointer keeps the caller from using it again.
  pElement = nullptr;
  return 0;
}

DWORD KTPMarkupReleaseContext(CKTPMarkupContext*& pContext, BOOL bClear) {
  if (auto pfn = EntryPoint(&KTPMarkupEntryPoints::pfnReleaseContext)) return pfn(pContext, bClear);
  pContext = nullptr;
  return 0;
}

// FALSE must be passed explicitly because bClear defaults to TRUE.
void KTPMarkupReleaseContextReference(CKTPMarkupContext*& pContext) { KTPMarkupReleaseContext(pContext, FALSE); }

BOOL KTPMarkupHandleWindowMessage(CKTPMarkupUIElement* pElement, UINT message, WPARAM wParam, LPARAM lParam,
                                  LRESULT* pResult) {
  if (auto pfn = EntryPoint(&KTPMarkupEntryPoints::pfnHandleWindowMessage))
    return pfn(pElement, message, wParam, lParam, pResult);
  // *pResult stays unwritten here, so callers may read it only after TRUE.
  return FALSE;
}

CKTPMarkupContext* KTPMarkupElementContext(CKTPMarkupUIElement* pElement) {
  // Tested before the lookup, so pfnElementContext never receives null; the other forwarders pass
  // their pointers on unchecked.
  if (!pElement) return nullptr;
  if (auto pfn = EntryPoint(&KTPMarkupEntryPoints::pfnElementContext)) return pfn(pElement);
  return nullptr;
}
