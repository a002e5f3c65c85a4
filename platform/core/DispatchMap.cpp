/*
 * Answers IDispatch calls for command targets from static tables of members. A small forwarding
 * interface object, built inside its owner, passes name lookups and calls to the owner, which
 * searches its own class's table first and then follows the base links. A call resolves the id to
 * a table entry, checks flags and argument count, coerces the arguments into temporary storage,
 * runs the entry's thunk and hands the result over. Exceptions thrown on the way become HRESULTs,
 * with error details for the caller where the exception is a CException. The number helpers
 * convert between VARIANT and the thunks' C++ types. EnableAutomation must run before an object
 * has an interface to give out.
 */
#include "platform/core/DispatchMap.h"

#include <olectl.h>

#include <cstring>
#include <cwchar>
#include <iterator>
#include <new>
#include <vector>

#include "platform/core/CmdTarget.h"

IMPLEMENT_DYNAMIC(CDispatchErrorException, CException)

namespace {

// Null and empty text both give a null BSTR, as does a failed allocation. Whoever receives the
// string must free it.
BSTR copyOrNull(LPCWSTR text) { return (text != nullptr && *text != L'\0') ? ::SysAllocString(text) : nullptr; }

// The IDispatch of an automation-enabled command target. It has no identity
// of its own: reference counts and QueryInterface are the owner's.
class DispatchPart final : public IDispatch {
 public:
  explicit DispatchPart(CCmdTarget* pOwner) : m_pOwner(pOwner) {}
  CCmdTarget* Owner() const { return m_pOwner; }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    return static_cast<HRESULT>(m_pOwner->ExternalQueryInterface(&riid, ppv));
  }
  STDMETHODIMP_(ULONG) AddRef() override { return m_pOwner->ExternalAddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return m_pOwner->ExternalRelease(); }
  STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override {
    // A count of zero tells callers there is no type information, so they have to bind through
    // GetIDsOfNames.
    if (pctinfo == nullptr) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override {
    if (ppTInfo != nullptr) *ppTInfo = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) override {
    // IDispatch reserves riid, and callers must pass IID_NULL.
    if (!::IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    return m_pOwner->DispatchGetIDsOfNames(rgszNames, cNames, rgDispId);
  }
  STDMETHODIMP Invoke(DISPID dispid, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult,
                      EXCEPINFO* pExcepInfo, UINT* puArgErr) override {
    if (!::IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    return m_pOwner->DispatchInvoke(dispid, wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr);
  }

 private:
  // Not counted: the part lives inside its owner's storage, so a counted reference would keep the
  // owner alive forever.
  CCmdTarget* m_pOwner;
};

// Every DispatchPart shares one virtual table; a foreign IDispatch has another.
const void* dispatchPartTable() {
  // Serves only to have its virtual table pointer read from the first word. Its owner is null, so
  // no interface method may be called on it.
  static DispatchPart probe(nullptr);
  return *reinterpret_cast<void* const*>(&probe);
}

const AFX_DISPMAP* baseOf(const AFX_DISPMAP* pMap) {
  // The root map has a null link, which ends the searches up the chain.
  return pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr;
}

// Numbers an entry by place unless it has an explicit id. The third entry (nIndex 2) of the direct
// base's table (nLevel 1) gets MAKELONG(3, 1) = 0x00010003. Inserting or reordering entries
// therefore changes the ids of those after them.
LONG idOf(const AFX_DISPMAP_ENTRY& e, size_t nIndex, int nLevel) {
  return e.lDispID != DISPID_UNKNOWN ? e.lDispID : MAKELONG(static_cast<WORD>(nIndex + 1), static_cast<WORD>(nLevel));
}

struct FoundEntry {
  const AFX_DISPMAP_ENTRY* pEntry = nullptr;
  LONG lDispID = DISPID_UNKNOWN;
};

FoundEntry findByName(const AFX_DISPMAP* pMap, LPCWSTR lpszName) {
  for (int nLevel = 0; pMap != nullptr; pMap = baseOf(pMap), ++nLevel) {
    for (size_t i = 0; pMap->lpEntries[i].nKind != AfxDisp_End; ++i) {
      const AFX_DISPMAP_ENTRY& e = pMap->lpEntries[i];
      // Default-value entries only point at a member, so a name must resolve past them to the real
      // one. They still use up an index, which keeps the ids here equal to those findById
      // computes.
      if (e.nKind == AfxDisp_DefValue || e.lpszName == nullptr) continue;
      if (::CompareStringOrdinal(e.lpszName, -1, lpszName, -1, TRUE) == CSTR_EQUAL) return {&e, idOf(e, i, nLevel)};
    }
  }
  return {};
}

// Recomputes each entry's id on the way up and stops at the first match, so a derived class's
// explicit id hides the same id in a base. Unlike findByName it also returns default-value
// entries, which DispatchInvoke then resolves.
FoundEntry findById(const AFX_DISPMAP* pMap, LONG lDispID) {
  for (int nLevel = 0; pMap != nullptr; pMap = baseOf(pMap), ++nLevel) {
    for (size_t i = 0; pMap->lpEntries[i].nKind != AfxDisp_End; ++i) {
      const AFX_DISPMAP_ENTRY& e = pMap->lpEntries[i];
      if (idOf(e, i, nLevel) == lDispID) return {&e, lDispID};
    }
  }
  return {};
}

// Holds the coerced arguments of one call and clears those it made.
class CoercedArgs {
 public:
  // The vectors get their full size here and must not grow later: m_args points into m_longs, and
  // the handler receives a pointer to the m_args data.
  explicit CoercedArgs(size_t n) : m_args(n), m_owned(n, false), m_longs(n, 0), m_writeBack(n, nullptr) {
    for (VARIANT& v : m_args) ::VariantInit(&v);
  }
  // A long parameter the caller left out: the handler gets NULL.
  void Missing(size_t i) {
    m_args[i].vt = VT_BYREF | VT_I4;
    m_args[i].plVal = nullptr;
  }
  // After the call: the longs written for by-reference variants go back into them.
  void WriteBack() {
    // Runs only after the handler returns normally, so a throwing handler leaves the caller's
    // variants as they were. The old content is cleared before the type is overwritten, or a
    // string held there would leak.
    for (size_t i = 0; i < m_args.size(); ++i) {
      if (m_writeBack[i] == nullptr) continue;
      ::VariantClear(m_writeBack[i]);
      m_writeBack[i]->vt = VT_I4;
      m_writeBack[i]->lVal = m_longs[i];
    }
  }
  // Clears only what VariantChangeType produced. Borrowed values and by-reference pointers still
  // belong to the caller, and clearing them would free its data.
  ~CoercedArgs() {
    for (size_t i = 0; i < m_args.size(); ++i)
      if (m_owned[i]) ::VariantClear(&m_args[i]);
  }
  CoercedArgs(const CoercedArgs&) = delete;
  CoercedArgs& operator=(const CoercedArgs&) = delete;
  VARIANT* data() { return m_args.data(); }

  // Argument i as type code b of a VTS_ string.
  HRESULT Coerce(size_t i, VARIANT* pSource, BYTE b) {
    // Splits the type byte into flag and VARTYPE: 0x43 is a by-reference VT_I4 (3), 0x4C a
    // by-reference VT_VARIANT (12).
    const bool bByRef = (b & 0x40) != 0;
    const VARTYPE vt = static_cast<VARTYPE>(b & ~0x40);
    // Looks through one level of reference, so a variable passed by reference is coerced by its
    // content.
    VARIANT* pValue = (pSource->vt == (VT_BYREF | VT_VARIANT)) ? pSource->pvarVal : pSource;
    if (vt == VT_VARIANT && bByRef) {
      m_args[i].vt = VT_BYREF | VT_VARIANT;
      m_args[i].pvarVal = pValue;
      return S_OK;
    }
    if (vt == VT_I4 && bByRef) {
      m_args[i].vt = VT_BYREF | VT_I4;
      if (pSource->vt == (VT_BYREF | VT_I4)) {
        m_args[i].plVal = pSource->plVal;
      } else if (pSource->vt == (VT_ERROR) && pSource->scode == DISP_E_PARAMNOTFOUND) {
        // An optional argument skipped in the middle of a call arrives as this error code and is
        // treated like one left off the end.
        m_args[i].plVal = nullptr;
      } else if (pSource->vt == (VT_BYREF | VT_VARIANT) && pSource->pvarVal != nullptr) {
        // The handler writes a long; the variant receives it after the call.
        VARIANT current;
        ::VariantInit(&current);
        // The handler can read the variable's current value as well as replace it: a variant
        // holding the string "12" starts as 12. If the conversion fails, the long keeps its
        // initial 0 and the call goes on.
        if (SUCCEEDED(::VariantChangeType(&current, pSource->pvarVal, 0, VT_I4))) m_longs[i] = current.lVal;
        m_writeBack[i] = pSource->pvarVal;
        m_args[i].plVal = &m_longs[i];
      } else {
        return DISP_E_TYPEMISMATCH;
      }
      return S_OK;
    }
    if (bByRef) return DISP_E_TYPEMISMATCH;
    if (vt == VT_VARIANT) {
      // A bitwise copy with m_owned left false, so the destructor does not free the caller's
      // string or object.
      m_args[i] = *pValue;  // borrowed: the caller keeps it
      return S_OK;
    }
    // Script callers pass null or nothing for "no object".
    if ((vt == VT_DISPATCH || vt == VT_UNKNOWN) && (pValue->vt == VT_EMPTY || pValue->vt == VT_NULL)) {
      m_args[i].vt = vt;
      m_args[i].punkVal = nullptr;
      return S_OK;
    }
    // Converts into a fresh value and leaves the source unchanged; the string "42" becomes the
    // long 42 for VT_I4. Ownership is recorded only on success.
    HRESULT hr = ::VariantChangeType(&m_args[i], pValue, 0, vt);
    if (FAILED(hr)) return hr;
    m_owned[i] = true;
    return S_OK;
  }

 private:
  std::vector<VARIANT> m_args;
  std::vector<bool> m_owned;
  std::vector<long> m_longs;
  std::vector<VARIANT*> m_writeBack;
};

}  // namespace

// ---- exceptions ------------------------------------------------------------

void CDispatchErrorException::FillExcepInfo(EXCEPINFO* pInfo) const {
  // Writes just these two fields. The others keep the zeros AfxFillExcepInfoFromException stored
  // first, and wCode has to be zero when scode carries the error.
  pInfo->scode = m_scError;
  pInfo->bstrDescription = copyOrNull(m_lpszError);
}

// nMaxError counts the terminator: with 5, at most four characters are copied. wcsncpy adds no
// terminator when the text fills the space, hence the explicit one at the end.
BOOL CDispatchErrorException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  if (lpszError == nullptr || nMaxError == 0) return FALSE;
  lpszError[0] = L'\0';
  if (m_lpszError == nullptr) return FALSE;
  std::wcsncpy(lpszError, m_lpszError, nMaxError - 1);
  lpszError[nMaxError - 1] = L'\0';
  return TRUE;
}

void AfxFillExcepInfoFromException(CException* pException, EXCEPINFO* pInfo) {
  *pInfo = EXCEPINFO{};
  // Tested first because this exception supplies its own code and description; the others are
  // mapped by class below.
  if (pException->IsKindOf(RUNTIME_CLASS(CDispatchErrorException))) {
    static_cast<CDispatchErrorException*>(pException)->FillExcepInfo(pInfo);
    return;
  }
  if (pException->IsKindOf(RUNTIME_CLASS(CMemoryException)))
    pInfo->scode = E_OUTOFMEMORY;
  else if (pException->IsKindOf(RUNTIME_CLASS(CInvalidArgException)))
    pInfo->scode = E_INVALIDARG;
  else if (pException->IsKindOf(RUNTIME_CLASS(CNotSupportedException)))
    pInfo->scode = E_NOTIMPL;
  else
    pInfo->scode = E_FAIL;
  wchar_t text[512];
  if (pException->GetErrorMessage(text, static_cast<UINT>(std::size(text)))) pInfo->bstrDescription = copyOrNull(text);
}

// ---- numbers for the thunks -------------------------------------------------

LONGLONG platform_disp::IntegerOf(const VARIANT& v) {
  // Fractions are cut toward zero: 2.9 gives 2, and a currency stored as 25000 (2.5) also gives 2.
  // Unlisted types, such as strings, give 0.
  switch (v.vt) {
    case VT_I1:
      return v.cVal;
    case VT_UI1:
      return v.bVal;
    case VT_I2:
      return v.iVal;
    case VT_UI2:
      return v.uiVal;
    case VT_I4:
      return v.lVal;
    case VT_UI4:
      return v.ulVal;
    case VT_INT:
      return v.intVal;
    case VT_UINT:
      return v.uintVal;
    case VT_I8:
      return v.llVal;
    case VT_UI8:
      return static_cast<LONGLONG>(v.ullVal);
    case VT_ERROR:
      return v.scode;
    case VT_BOOL:
      // VARIANT_TRUE is -1; handlers get the usual TRUE, 1.
      return v.boolVal != VARIANT_FALSE ? TRUE : FALSE;
    case VT_R4:
      return static_cast<LONGLONG>(v.fltVal);
    case VT_R8:
      return static_cast<LONGLONG>(v.dblVal);
    case VT_DATE:
      return static_cast<LONGLONG>(v.date);
    case VT_CY:
      return v.cyVal.int64 / 10000;
    default:
      return 0;
  }
}

double platform_disp::RealOf(const VARIANT& v) {
  switch (v.vt) {
    case VT_R4:
      return v.fltVal;
    case VT_R8:
      return v.dblVal;
    case VT_DATE:
      return v.date;
    case VT_CY:
      // Currency is an integer scaled by 10000, so 12345 becomes 1.2345.
      return static_cast<double>(v.cyVal.int64) / 10000.0;
    default:
      return static_cast<double>(IntegerOf(v));
  }
}

// nValue and dValue carry the same number in two forms, and bReal says that dValue is the exact
// one. Integer targets take nValue, already truncated by the caller.
void platform_disp::SetNumber(VARIANT* pResult, VARTYPE vt, LONGLONG nValue, double dValue, bool bReal) {
  pResult->vt = vt;
  switch (vt) {
    case VT_I2:
      pResult->iVal = static_cast<SHORT>(nValue);
      break;
    case VT_I4:
      pResult->lVal = static_cast<LONG>(nValue);
      break;
    case VT_UI1:
      pResult->bVal = static_cast<BYTE>(nValue);
      break;
    case VT_R4:
      pResult->fltVal = static_cast<float>(bReal ? dValue : static_cast<double>(nValue));
      break;
    case VT_R8:
      pResult->dblVal = bReal ? dValue : static_cast<double>(nValue);
      break;
    case VT_DATE:
      pResult->date = bReal ? dValue : static_cast<double>(nValue);
      break;
    case VT_BOOL:
      // Tests the real form when there is one: 0.5 is true, though its truncated nValue is 0.
      pResult->boolVal = (bReal ? dValue != 0.0 : nValue != 0) ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case VT_ERROR:
      pResult->scode = static_cast<SCODE>(nValue);
      break;
    case VT_CY:
      pResult->cyVal.int64 = bReal ? static_cast<LONGLONG>(dValue * 10000.0) : nValue * 10000;
      break;
    default:
      // A type the handler's result cannot be: give the caller nothing.
      pResult->vt = VT_EMPTY;
      break;
  }
}

// ---- CCmdTarget automation --------------------------------------------------

const AFX_DISPMAP* CCmdTarget::GetThisDispatchMap() {
  // The root table holds only the end marker, which the search loops need in order to stop.
  static const AFX_DISPMAP_ENTRY entries[] = {
      {nullptr, DISPID_UNKNOWN, nullptr, VT_EMPTY, AfxDisp_End, nullptr, nullptr, 0}};
  static const AFX_DISPMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_DISPMAP* CCmdTarget::GetDispatchMap() const { return GetThisDispatchMap(); }

// The automation part is made here, in the object's own storage, and so ended here.
CCmdTarget::~CCmdTarget() {
  // The part was built with placement new, so its destructor is called directly; delete would try
  // to free storage inside this object.
  if (m_pDispatchPart != nullptr) static_cast<DispatchPart*>(m_pDispatchPart)->~DispatchPart();
}

void CCmdTarget::EnableAutomation() {
  static_assert(sizeof(DispatchPart) <= sizeof(m_dispatchPartStorage), "the automation part fits its storage");
  // Repeated calls keep the existing part, so interface pointers already handed out stay valid.
  if (m_pDispatchPart == nullptr) m_pDispatchPart = new (m_dispatchPartStorage) DispatchPart(this);
}

// Returns null until EnableAutomation has run. Without bAddRef the pointer is borrowed and the
// caller must not release it.
LPDISPATCH CCmdTarget::GetIDispatch(BOOL bAddRef) {
  if (m_pDispatchPart != nullptr && bAddRef) ExternalAddRef();
  return m_pDispatchPart;
}

CCmdTarget* CCmdTarget::FromIDispatch(LPDISPATCH lpDispatch) {
  // Comparing the table pointer first is what permits the downcast below; an interface implemented
  // elsewhere, such as a proxy, yields null.
  if (lpDispatch == nullptr || *reinterpret_cast<void* const*>(lpDispatch) != dispatchPartTable()) return nullptr;
  return static_cast<DispatchPart*>(lpDispatch)->Owner();
}

void CCmdTarget::GetNotSupported() {
  // DispatchInvoke catches this and frees it with Delete. The exception keeps only the text
  // pointer, so the text must outlive it, as a literal does.
  throw new CDispatchErrorException(CTL_E_GETNOTSUPPORTED, L"The property is write-only.");
}

void CCmdTarget::SetNotSupported() {
  throw new CDispatchErrorException(CTL_E_SETNOTSUPPORTED, L"The property is read-only.");
}

HRESULT CCmdTarget::DispatchGetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) {
  if (rgszNames == nullptr || rgDispId == nullptr || cNames == 0) return E_INVALIDARG;
  for (UINT i = 0; i < cNames; ++i) rgDispId[i] = DISPID_UNKNOWN;
  if (rgszNames[0] == nullptr) return DISP_E_UNKNOWNNAME;
  const FoundEntry found = findByName(GetDispatchMap(), rgszNames[0]);
  if (found.pEntry == nullptr) return DISP_E_UNKNOWNNAME;
  // Stored even when further names make the call fail, so the caller can see which name was
  // recognised.
  rgDispId[0] = found.lDispID;
  // Members take no named parameters, so any further name is unknown.
  return cNames > 1 ? DISP_E_UNKNOWNNAME : S_OK;
}

HRESULT CCmdTarget::DispatchInvoke(DISPID dispid, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult,
                                   EXCEPINFO* pExcepInfo, UINT* puArgErr) {
  if (pDispParams == nullptr) return E_INVALIDARG;
  const AFX_DISPMAP* pMap = GetDispatchMap();
  FoundEntry found = findById(pMap, dispid);
  // Follows the default-value entry one step, by name or by id. If that leads to another
  // default-value entry the search gives up, so an entry naming itself cannot loop.
  if (found.pEntry != nullptr && found.pEntry->nKind == AfxDisp_DefValue) {
    const AFX_DISPMAP_ENTRY& alias = *found.pEntry;
    found = alias.lpszName != nullptr ? findByName(pMap, alias.lpszName) : findById(pMap, alias.lDispID2);
    if (found.pEntry != nullptr && found.pEntry->nKind == AfxDisp_DefValue) found = {};
  }
  if (found.pEntry == nullptr) return DISP_E_MEMBERNOTFOUND;
  const AFX_DISPMAP_ENTRY& e = *found.pEntry;

  const bool bPut = (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  AFX_DISPTHUNK pfn = nullptr;
  const char* lpszParams = "";
  char putType[2] = {0, 0};
  VARTYPE vtResult = VT_EMPTY;
  if (e.nKind == AfxDisp_Method) {
    // Callers may combine the method and property-get flags, so either one is enough; a put on a
    // method is refused.
    if (bPut || (wFlags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) == 0) return DISP_E_MEMBERNOTFOUND;
    if (pDispParams->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
    pfn = e.pfn;
    lpszParams = e.lpszParams;
    vtResult = e.vt;
  } else if (bPut) {
    // The value to store is the one argument named DISPID_PROPERTYPUT.
    if (pDispParams->cNamedArgs != 1 || pDispParams->rgdispidNamedArgs == nullptr ||
        pDispParams->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
      return DISP_E_PARAMNOTOPTIONAL;
    pfn = e.pfnSet;
    // Builds a one-character type string so that a put shares the count check and coercion below:
    // a VT_BSTR property gives "\x08", one parameter.
    putType[0] = static_cast<char>(e.vt);
    lpszParams = putType;
  } else {
    if ((wFlags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) == 0) return DISP_E_MEMBERNOTFOUND;
    // lpszParams stays empty for a read, so the count check below rejects any argument.
    if (pDispParams->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
    pfn = e.pfn;
    vtResult = e.vt;
  }
  if (pfn == nullptr) return DISP_E_MEMBERNOTFOUND;

  // Type bytes are nonzero, so strlen counts parameters. For VTS_I2 VTS_PI4 VTS_PI4, nParams is 3
  // and nRequired 1, and one to three arguments are accepted.
  const size_t nParams = std::strlen(lpszParams);
  // Trailing by-reference longs may be left out; every other parameter is required.
  size_t nRequired = nParams;
  while (nRequired > 0 && static_cast<BYTE>(lpszParams[nRequired - 1]) == (VT_I4 | 0x40)) --nRequired;
  const size_t nGiven = pDispParams->cArgs;
  if (nGiven > nParams || nGiven < nRequired) return DISP_E_BADPARAMCOUNT;
  if (nGiven != 0 && pDispParams->rgvarg == nullptr) return E_INVALIDARG;

  try {
    // Created inside the try so that a failed allocation becomes E_OUTOFMEMORY, and so that
    // coerced values are released on each way out.
    CoercedArgs args(nParams);
    for (size_t i = 0; i < nParams; ++i) {
      if (i >= nGiven) {
        args.Missing(i);
        continue;
      }
      // rgvarg holds the arguments last to first.
      const UINT nArg = static_cast<UINT>(nGiven - 1 - i);
      // With three arguments given, parameter 0 reads rgvarg[2]. The same index goes to puArgErr,
      // which counts in rgvarg order.
      HRESULT hr = args.Coerce(i, &pDispParams->rgvarg[nArg], static_cast<BYTE>(lpszParams[i]));
      if (FAILED(hr)) {
        if (puArgErr != nullptr) *puArgErr = nArg;
        return hr;
      }
    }
    VARIANT result;
    ::VariantInit(&result);
    // The inner try frees a result already stored if something later throws; VARIANT has no
    // destructor to do it.
    try {
      pfn(this, args.data(), &result, vtResult);
      args.WriteBack();
    } catch (...) {
      ::VariantClear(&result);
      throw;
    }
    // The bitwise copy hands any string or reference in the result to the caller, so it is cleared
    // here only when nobody takes it.
    if (pVarResult != nullptr) {
      *pVarResult = result;  // the caller passes it empty
    } else {
      ::VariantClear(&result);
    }
    return S_OK;
  } catch (CException* pException) {
    // Must come before Delete, since the description is read from the exception object.
    if (pExcepInfo != nullptr) AfxFillExcepInfoFromException(pException, pExcepInfo);
    pException->Delete();
    return DISP_E_EXCEPTION;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}
