#pragma once
// COleVariant and COleDateTime through an archive, in the layout stored data
// of these types already has:
// - a variant: its VARTYPE as a WORD, then the value in the type's own size
//   (VT_EMPTY and VT_NULL have none; VT_BOOL is the 16-bit VARIANT_BOOL; VT_CY
//   the low 32 bits, then the high; VT_DATE the DATE alone; VT_BSTR a string
//   with the archive's CString length prefix, then its UTF-16 characters);
// - a date: its status as a LONG, then its DATE.
// Types kept: EMPTY, NULL, I1, I2, I4, I8, UI1, UI2, UI4, UI8, INT, UINT, R4,
// R8, CY, DATE, BSTR, ERROR, BOOL. Storing any other type (arrays, interfaces,
// references) throws CArchiveException (genericException) before a byte is
// written. Loading treats the bytes as untrusted: an unknown VARTYPE or date
// status throws CArchiveException (badSchema), a string is bounded like every
// string the archive reads, and the target keeps its old value whenever the
// load throws.

#include "platform/file/Archive.h"
#include "platform/ole/OleDateTime.h"
#include "platform/ole/OleVariant.h"

CArchive& operator<<(CArchive& ar, const COleVariant& varSrc);
CArchive& operator>>(CArchive& ar, COleVariant& varSrc);
CArchive& operator<<(CArchive& ar, const COleDateTime& dateSrc);
CArchive& operator>>(CArchive& ar, COleDateTime& dateSrc);
