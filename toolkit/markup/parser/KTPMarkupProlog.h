#pragma once
// What markup may carry before its root element, checked on its bytes before
// any DOM document sees them.
//
// The DOM is configured to refuse DTDs, but a DOM that ignores the setting
// would expand the entities of an internal subset (a few hundred bytes can
// grow into gigabytes) and read the files or addresses external entities
// name. So a document type declaration is refused here, wherever the bytes
// say it is: the start is read as bytes (UTF-8, the ANSI code pages and any
// code page that keeps ASCII), as UTF-16 and as UTF-32 in both byte orders,
// with or without a byte-order mark, and a declaration seen in any of these
// readings refuses the markup.
//
// Before its root element markup may hold only white space, byte-order marks,
// processing instructions and comments. Anything else stops a reading; when
// no reading reaches a root element, the markup is refused as well, since the
// DOM would then read it in an encoding checked by none of them. For the same
// reason an XML declaration may name only an encoding that keeps the ASCII
// characters as they are (not UTF-7, EBCDIC or the ISO-2022 families).

#include <windows.h>

#include "toolkit/markup/parser/KTPMarkupUnitReading.h"

enum KTPMarkupPrologVerdict {
  ktpPrologAccepted = 0,       // a reading reaches the root element; none sees a document type
  ktpPrologDocumentType = 1,   // "<!DOCTYPE" (in any case) before the root element in some reading
  ktpPrologEncoding = 2,       // an XML declaration names an encoding not read here
  ktpPrologNoRootElement = 3,  // no reading reaches a root element
};

KTPMarkupPrologVerdict KTPMarkupCheckProlog(const BYTE* pBytes, SIZE_T cbSize);

// One reading's verdict; for an accepted one, *pnRoot (when given) is the
// unit index of the root element's '<'.
KTPMarkupPrologVerdict KTPMarkupReadProlog(const CKTPMarkupUnitReading& units, SIZE_T* pnRoot);
