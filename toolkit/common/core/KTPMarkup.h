#pragma once
// The markup services the toolkit's start-up, icons and tooltips call.
//
// No markup engine is built into this toolkit yet, so every function answers
// "nothing": class registration only keeps its once-per-process flag, no
// context or element is ever made, measuring gives (0, 0), drawing draws
// nothing and releasing clears the caller's pointer. Callers already handle
// these answers (a tooltip shows its text as plain text, a vector icon is not
// drawn).

#include <windows.h>
#include <objidl.h>

class CKTPMarkupContext;
class CKTPMarkupUIElement;

// Registers the markup classes once per process; later calls return at once.
void KTPMarkupRegisterClasses();
// Clears the registration flag when set; nothing otherwise.
void KTPMarkupUnregisterClasses();
// Whether the classes are registered (for the start-up checks).
BOOL KTPMarkupIsRegistered();

CKTPMarkupContext* KTPMarkupCreateContext(HWND hWndOwner, BOOL bOwnDpiHelper);
void KTPMarkupSetDefaultFont(CKTPMarkupContext* pContext, HFONT hFont, COLORREF clrText);
CKTPMarkupUIElement* KTPMarkupParseText(CKTPMarkupContext* pContext, LPCWSTR lpszText);
CKTPMarkupUIElement* KTPMarkupParseStream(CKTPMarkupContext* pContext, IStream* pStream);
SIZE KTPMarkupMeasureElement(CKTPMarkupUIElement* pElement, int cxAvail, int cyAvail);
void KTPMarkupRenderElement(CKTPMarkupUIElement* pElement, HDC hDC, LPCRECT lpRect);
void KTPMarkupReleaseElement(CKTPMarkupUIElement*& pElement);
void KTPMarkupReleaseContext(CKTPMarkupContext*& pContext, BOOL bClear = TRUE);
