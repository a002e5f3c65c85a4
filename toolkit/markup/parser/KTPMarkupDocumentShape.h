#pragma once
// Counts in markup that the system's DOM pays for far more than linearly,
// checked on the bytes before any document sees them.
//
// The DOM takes time that grows with the square of an element's attribute
// count (100,000 attributes on one element held a load for over a minute)
// and grows faster than linearly with the namespace declarations of a
// document (100,000 of them, one an element, took half a minute). No
// markup the toolkit shows comes near either limit below. The bytes are
// read in every reading whose prolog reaches a root element (the readings
// of KTPMarkupProlog.h, so the one the DOM uses among them); a reading that
// passes a limit refuses the markup.
//
// The count is made by a scan that knows only what it must: comments,
// CDATA sections, processing instructions and end tags are passed over,
// and in a start tag every '=' outside a quoted value is an attribute, and
// an attribute whose name is "xmlns" or begins with "xmlns:" a namespace
// declaration. Markup the DOM would refuse anyway may be counted wrongly;
// it is refused either way.

#include <windows.h>

enum KTPMarkupShapeVerdict {
  ktpShapeAccepted = 0,
  ktpShapeTooManyAttributes = 1,  // an element carries more than kKTPMarkupMaxAttributes
  ktpShapeTooManyNamespaces = 2,  // more than kKTPMarkupMaxNamespaces declarations in all
};

constexpr int kKTPMarkupMaxAttributes = 256;   // on one element
constexpr int kKTPMarkupMaxNamespaces = 1024;  // in one document

KTPMarkupShapeVerdict KTPMarkupCheckDocumentShape(const BYTE* pBytes, SIZE_T cbSize);
