#pragma once
// Where the parser gets its documents: KTPMarkupCreateDOMDocument, unless a
// test has put a document double in its place to drive what the platform's
// DOM never does (a parse error of the test's choosing, the namespace
// retry). Programs never set it.

#include <windows.h>
#include <msxml2.h>

// The form of KTPMarkupCreateDOMDocument (see KTPMarkupParser.h).
using KTPMarkupDocumentFactory = IXMLDOMDocument** (*)(IXMLDOMDocument** ppDocument, BOOL bUseClass,
                                                       const CLSID* pclsid, DWORD dwTrueMask, DWORD dwFalseMask);

// Puts pfnFactory in place (NULL: KTPMarkupCreateDOMDocument again) and
// returns the one it replaces. Set it while no parser is loading.
KTPMarkupDocumentFactory KTPMarkupSetDocumentFactory(KTPMarkupDocumentFactory pfnFactory);
