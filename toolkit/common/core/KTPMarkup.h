#pragma once
// The markup services the toolkit's start-up, icons and tooltips call.
//
// The markup engine lives above this library; it installs its entry points
// here when a program links it (the engine's start-up object does so before
// main runs). Until then, and in a program without the engine, every function
// answers "nothing": class registration only keeps its once-per-process
// flag, no context or element is ever made, measuring gives (0, 0), drawing
// draws nothing and releasing clears the caller's pointer. Callers handle
// these answers (a tooltip shows its text as plain text, a vector icon is
// not drawn). None of these functions throws.

#include <windows.h>
#include <objidl.h>

class CKTPMarkupContext;
class CKTPMarkupUIElement;

// Registers the markup classes once per process; later calls return at once.
void KTPMarkupRegisterClasses();
// Takes the registration down for good (toolkit shutdown); nothing when not registered.
void KTPMarkupUnregisterClasses();
// Whether the classes are registered (for the start-up checks).
BOOL KTPMarkupIsRegistered();

CKTPMarkupContext* KTPMarkupCreateContext(HWND hWndOwner, BOOL bOwnDpiHelper);
void KTPMarkupSetDefaultFont(CKTPMarkupContext* pContext, HFONT hFont, COLORREF clrText);
CKTPMarkupUIElement* KTPMarkupParseText(CKTPMarkupContext* pContext, LPCWSTR lpszText);
CKTPMarkupUIElement* KTPMarkupParseStream(CKTPMarkupContext* pContext, IStream* pStream);
SIZE KTPMarkupMeasureElement(CKTPMarkupUIElement* pElement, int cxAvail, int cyAvail);
void KTPMarkupRenderElement(CKTPMarkupUIElement* pElement, HDC hDC, LPCRECT lpRect);
// Each release drops the caller's one reference, sets the pointer to NULL
// and returns the references left (0 when the pointer held NULL, and
// without the engine). The context lives on while objects made in it are
// alive; bClear first drops its scripts, images, fonts and static
// extensions.
DWORD KTPMarkupReleaseElement(CKTPMarkupUIElement*& pElement);
DWORD KTPMarkupReleaseContext(CKTPMarkupContext*& pContext, BOOL bClear = TRUE);
// KTPMarkupReleaseContext without the clean-up, for a holder of a second
// reference that must not take the context's scripts and images away.
void KTPMarkupReleaseContextReference(CKTPMarkupContext*& pContext);
// The context an element was made in (no reference added); NULL for a NULL
// element and without the engine.
CKTPMarkupContext* KTPMarkupElementContext(CKTPMarkupUIElement* pElement);
// Hands a message of the host window to the tree under pElement (its root):
// hover, mouse events, capture, cursor, wheel, tooltips, focus and keys.
// TRUE when the tree handled it, *pResult then holding the answer where the
// message has one; FALSE for a NULL element and without the engine.
BOOL KTPMarkupHandleWindowMessage(CKTPMarkupUIElement* pElement, UINT message, WPARAM wParam, LPARAM lParam,
                                  LRESULT* pResult);

// The engine's implementations. A null member keeps that function's
// "nothing" answer.
struct KTPMarkupEntryPoints {
  void (*pfnRegisterClasses)();
  void (*pfnUnregisterClasses)();
  BOOL (*pfnIsRegistered)();
  CKTPMarkupContext* (*pfnCreateContext)(HWND hWndOwner, BOOL bOwnDpiHelper);
  void (*pfnSetDefaultFont)(CKTPMarkupContext* pContext, HFONT hFont, COLORREF clrText);
  CKTPMarkupUIElement* (*pfnParseText)(CKTPMarkupContext* pContext, LPCWSTR lpszText);
  CKTPMarkupUIElement* (*pfnParseStream)(CKTPMarkupContext* pContext, IStream* pStream);
  SIZE (*pfnMeasureElement)(CKTPMarkupUIElement* pElement, int cxAvail, int cyAvail);
  void (*pfnRenderElement)(CKTPMarkupUIElement* pElement, HDC hDC, LPCRECT lpRect);
  DWORD (*pfnReleaseElement)(CKTPMarkupUIElement*& pElement);
  DWORD (*pfnReleaseContext)(CKTPMarkupContext*& pContext, BOOL bClear);
  BOOL (*pfnHandleWindowMessage)(CKTPMarkupUIElement* pElement, UINT message, WPARAM wParam, LPARAM lParam,
                                 LRESULT* pResult);
  CKTPMarkupContext* (*pfnElementContext)(CKTPMarkupUIElement* pElement);
};

// Installs the engine (a table with static storage, or null to go back to
// the "nothing" answers). Called once, before the toolkit starts.
void KTPMarkupInstallEntryPoints(const KTPMarkupEntryPoints* pEntryPoints);
// The installed table, or null.
const KTPMarkupEntryPoints* KTPMarkupGetEntryPoints();
