/*
 * Moves variants and dates through an archive with mirrored operators: a variant's type tag goes
 * first and decides what follows. Types of one width share a branch whatever their sign, since the
 * bits pass through a union member of that size and the tag restores their meaning. A type added
 * to isKept needs matching branches in both variant operators, or the reader loses its place in
 * the stream.
 */
#include "platform/ole/OleArchive.h"

namespace {

// Flags are part of the VARTYPE, so VT_I4 | VT_BYREF matches no case here and is refused.
bool isKept(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_I8:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BSTR:
    case VT_ERROR:
    case VT_BOOL:
      return true;
    default:
      return false;
  }
}

bool isKnownStatus(LONG status) {
  return status == COleDateTime::error || status == COleDateTime::valid || status == COleDateTime::invalid ||
         status == COleDateTime::null;
}

}  // namespace

CArchive& operator<<(CArchive& ar, const COleVariant& varSrc) {
  const VARIANT& v = varSrc;
  // Checked first, so that nothing of a value that cannot be kept reaches the
  // archive: the stream stays readable up to this point.
  if (!isKept(v.vt)) AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
  ar << static_cast<WORD>(v.vt);
  switch (v.vt) {
    case VT_EMPTY:
    case VT_NULL:
      break;
    case VT_I1:
    case VT_UI1:
      // A VT_I1 of -1 goes out as the byte 0xFF and reads back as -1 under its tag.
      ar << v.bVal;
      break;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
      // VARIANT_TRUE is -1, so it is stored as 0xFFFF.
      ar << static_cast<WORD>(v.uiVal);
      break;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR:
      ar << static_cast<DWORD>(v.ulVal);
      break;
    case VT_I8:
    case VT_UI8:
      ar << static_cast<ULONGLONG>(v.ullVal);
      break;
    case VT_CY:
      ar << static_cast<DWORD>(v.cyVal.Lo) << static_cast<LONG>(v.cyVal.Hi);
      break;
    case VT_R4:
      ar << v.fltVal;
      break;
    case VT_R8:
    case VT_DATE:
      ar << v.dblVal;
      break;
    case VT_BSTR:
      // SysStringLen counts embedded nulls too, so they survive the trip.
      ar << CString(v.bstrVal, static_cast<int>(::SysStringLen(v.bstrVal)));
      break;
  }
  return ar;
}

CArchive& operator>>(CArchive& ar, COleVariant& varSrc) {
  WORD type = 0;
  ar >> type;
  const VARTYPE vt = type;
  // Must come before any payload is read: without a known type there is no telling how many bytes
  // follow.
  if (!isKept(vt)) AfxThrowArchiveException(CArchiveException::badSchema, ar.m_strFileName);
  // Read into a value of our own and hand it over at the end, so that a
  // failed load leaves the target as it was.
  COleVariant value;
  switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
      break;
    case VT_I1:
    case VT_UI1:
      ar >> value.bVal;
      break;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: {
      WORD w = 0;
      ar >> w;
      value.uiVal = w;
      break;
    }
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR: {
      DWORD dw = 0;
      ar >> dw;
      value.ulVal = dw;
      break;
    }
    case VT_I8:
    case VT_UI8: {
      ULONGLONG n = 0;
      ar >> n;
      value.ullVal = n;
      break;
    }
    case VT_CY: {
      DWORD lo = 0;
      LONG hi = 0;
      ar >> lo >> hi;
      value.cyVal.Lo = lo;
      value.cyVal.Hi = hi;
      break;
    }
    case VT_R4:
      ar >> value.fltVal;
      break;
    case VT_R8:
    case VT_DATE:
      ar >> value.dblVal;
      break;
    case VT_BSTR: {
      CString text;
      ar >> text;
      // Copies by count, so embedded nulls are kept. Empty text still gives a non-null BSTR, so
      // null here means that memory ran out.
      BSTR copy = ::SysAllocStringLen(text.GetString(), static_cast<UINT>(text.GetLength()));
      if (copy == nullptr) AfxThrowMemoryException();
      value.bstrVal = copy;
      break;
    }
  }
  // The tag is set last: if a read above throws, the local value does not yet claim a type whose
  // payload never arrived.
  value.vt = vt;
  varSrc = std::move(value);
  return ar;
}

CArchive& operator<<(CArchive& ar, const COleDateTime& dateSrc) {
  // The cast fixes the status at 32 bits; error is stored as -1.
  return ar << static_cast<LONG>(dateSrc.m_status) << dateSrc.m_dt;
}

CArchive& operator>>(CArchive& ar, COleDateTime& dateSrc) {
  LONG status = 0;
  DATE dt = 0;
  ar >> status >> dt;
  // Anything else would be a status the enumeration cannot hold.
  if (!isKnownStatus(status)) AfxThrowArchiveException(CArchiveException::badSchema, ar.m_strFileName);
  dateSrc.m_dt = dt;
  dateSrc.m_status = static_cast<COleDateTime::DateTimeStatus>(status);
  return ar;
}
