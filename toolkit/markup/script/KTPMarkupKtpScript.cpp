/*
 * Gathers script text while a tree is parsed and hands it to the markup context once the element
 * has loaded. Inline text builds up in m_bstrContent through SetContentObject; OnLoaded passes
 * that string on or, when a Source is set, goes through permission, path, name, read, decode and
 * content checks before it reaches the same AddScriptCode call. Refusals leave through
 * ThrowBuilderException, and the code after such a call relies on it not returning.
 */
#include "toolkit/markup/script/KTPMarkupKtpScript.h"

#include <oleauto.h>

#include <cwchar>
#include <new>

#include "toolkit/common/resources/KTPStreams.h"
#include "toolkit/common/resources/KTPTextDecoder.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"

CKTPMarkupDependencyProperty* CKTPMarkupKtpScript::m_pLanguageProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupKtpScript::m_pSourceProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupKtpScript::m_pRequiresProperty = nullptr;

IMPLEMENT_MARKUPCLASS(L"ktp:Script", CKTPMarkupKtpScript, CKTPMarkupExtension)

void CKTPMarkupKtpScript::RegisterProperties() {
  // The string type must be registered before the calls below take it as the value type of each
  // property.
  CKTPMarkupString::RegisterMarkupClass();
  m_pLanguageProperty = CKTPMarkupDependencyProperty::Register(L"Language", CKTPMarkupString::GetClassType(),
                                                               GetClassType());
  m_pSourceProperty = CKTPMarkupDependencyProperty::Register(L"Source", CKTPMarkupString::GetClassType(),
                                                             GetClassType());
  m_pRequiresProperty = CKTPMarkupDependencyProperty::Register(L"Requires", CKTPMarkupString::GetClassType(),
                                                               GetClassType());
}

namespace {

// Compares the exact type, so an unset property and a value of another type both come back as
// NULL. No reference is taken for the caller.
const CKTPMarkupString* StringValue(const CKTPMarkupObject* pObject, CKTPMarkupDependencyProperty* pProperty) {
  CKTPMarkupObject* pValue = pObject->GetValue(pProperty);
  return pValue && pValue->GetType() == CKTPMarkupString::GetClassType() ? static_cast<CKTPMarkupString*>(pValue)
                                                                         : nullptr;
}

// What a source read leaves: freed however the load ends.
struct CSourceBuffers {
  IStream* pStream = nullptr;
  void* pData = nullptr;
  wchar_t* lpszText = nullptr;
  ~CSourceBuffers() {
    delete[] lpszText;
    if (pData) KTPFreeStreamData(pData);
    if (pStream) pStream->Release();
  }
};

}  // namespace

// SysFreeString accepts NULL, so an element that never received text needs no test.
CKTPMarkupKtpScript::~CKTPMarkupKtpScript() { ::SysFreeString(m_bstrContent); }

void CKTPMarkupKtpScript::SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) {
  if (pContent == nullptr || pContent->GetType() != CKTPMarkupString::GetClassType()) {
    CKTPMarkupExtension::SetContentObject(pBuilder, pContent);
    return;
  }
  if (StringValue(this, m_pSourceProperty))
    CKTPMarkupBuilder::ThrowBuilderException(L"ktp:Script does not allow combining script source and content");
  const auto* pText = static_cast<const CKTPMarkupString*>(pContent);
  const UINT nOld = m_bstrContent ? ::SysStringLen(m_bstrContent) : 0;
  const UINT nAdded = static_cast<UINT>(pText->GetLength());
  // Written as a subtraction so that the sum cannot wrap; nOld is itself within the cap because
  // every append passed this test. With nOld at 0x3FFFFFF0, at most 0xF more units are accepted.
  // The byte count of the largest string, 0x7FFFFFFE, still fits in 32 bits.
  if (nAdded > 0x3FFFFFFF - nOld) CKTPMarkupBuilder::ThrowBuilderException(E_OUTOFMEMORY);
  // The new string is complete before the old one is freed, so a failed allocation leaves the
  // collected text as it was. Appending 1 unit to 5 copies the old 5, writes the new one at index
  // 5 and the NUL at index 6.
  BSTR bstrNew = ::SysAllocStringLen(nullptr, nOld + nAdded);
  if (bstrNew == nullptr) CKTPMarkupBuilder::ThrowBuilderException(E_OUTOFMEMORY);
  if (nOld) memcpy(bstrNew, m_bstrContent, nOld * sizeof(WCHAR));
  if (nAdded) memcpy(bstrNew + nOld, pText->GetBuffer(), nAdded * sizeof(WCHAR));
  bstrNew[nOld + nAdded] = L'\0';
  ::SysFreeString(m_bstrContent);
  m_bstrContent = bstrNew;
}

void CKTPMarkupKtpScript::OnLoaded(CKTPMarkupBuilder* pBuilder) {
  CKTPMarkupExtension::OnLoaded(pBuilder);
  CKTPMarkupContext* pContext = GetMarkupContext();
  if (pContext == nullptr) CKTPMarkupBuilder::ThrowBuilderException(L"Markup Context is NULL");
  const CKTPMarkupString* pLanguage = StringValue(this, m_pLanguageProperty);
  const LPCWSTR lpszLanguage = pLanguage ? pLanguage->GetBuffer() : L"JScript";
  const CKTPMarkupString* pSource = StringValue(this, m_pSourceProperty);
  const CKTPMarkupString* pRequires = StringValue(this, m_pRequiresProperty);
  if (pSource == nullptr) {
    // The content is passed as NULL when the element held no text. Requires is handed over only on
    // this inline path; the source path passes NULL for it.
    pContext->AddScriptCode(pBuilder, lpszLanguage, m_bstrContent, pRequires ? pRequires->GetBuffer() : nullptr);
    return;
  }

  // Nothing of the source is read where no script may run.
  pContext->CheckScriptsEnabled(pBuilder);
  KTP_SOURCE_LOCATION location = {};
  HRESULT hr = KTPParseResourcePath(pSource->GetBuffer(), &location, nullptr);
  if (FAILED(hr)) CKTPMarkupBuilder::ThrowBuilderException(hr);
  // The name rule applies to kind 0 alone and comes before the stream is opened, so a file with
  // another extension is never read. Other kinds rely on the content check further down.
  if (location.nKind == 0 && !IsScriptFileName(location.szPath))
    CKTPMarkupBuilder::ThrowBuilderException(L"ktp:Script Source is not a script file (.js or .vbs)");
  CSourceBuffers buffers;
  hr = KTPOpenSourceStream(&location, &buffers.pStream);
  if (FAILED(hr)) CKTPMarkupBuilder::ThrowBuilderException(hr);
  // One byte more than the cap tells a source beyond it.
  ULONG nSize = 0;
  hr = KTPReadStreamData(buffers.pStream, &buffers.pData, &nSize, kMaxSourceBytes + 1, STREAM_SEEK_SET, 0);
  if (FAILED(hr)) CKTPMarkupBuilder::ThrowBuilderException(hr);
  // The cap is 4194304 bytes: a source of exactly that size passes, while a read that returns
  // 4194305 is refused.
  if (nSize > kMaxSourceBytes)
    CKTPMarkupBuilder::ThrowBuilderException(L"ktp:Script Source is larger than 4 MB of script text");
  // One unit per byte is room for every decoding, and one for the NUL.
  if (nSize == 0) return;
  // Goes in as the buffer's size and comes back as the length of the decoded text. For 10 bytes
  // the buffer has 11 units, so a text of 10 units leaves index 10 for the NUL. An empty source, a
  // failed decoding and an empty result all end the load without adding a script or raising an
  // error.
  UINT nCapacity = nSize + 1;
  buffers.lpszText = new (std::nothrow) wchar_t[nCapacity];
  if (buffers.lpszText == nullptr) CKTPMarkupBuilder::ThrowBuilderException(E_OUTOFMEMORY);
  if (!KTPDecodeText(static_cast<const BYTE*>(buffers.pData), nSize, buffers.lpszText, &nCapacity) || nCapacity == 0)
    return;
  if (!IsScriptText(buffers.lpszText, nCapacity))
    CKTPMarkupBuilder::ThrowBuilderException(L"ktp:Script Source is not script text");
  buffers.lpszText[nCapacity] = L'\0';
  pContext->AddScriptCode(pBuilder, lpszLanguage, buffers.lpszText, nullptr);
}

// Goes by the length and not by a terminator, so a NUL inside the text is seen and refused instead
// of hiding what follows it. Vertical tab passes too, as do all units from 0x80 up; an empty text
// gives TRUE.
BOOL CKTPMarkupKtpScript::IsScriptText(const wchar_t* lpszText, UINT nLength) {
  for (UINT i = 0; i < nLength; ++i) {
    const wchar_t c = lpszText[i];
    if ((c < 0x20 && c != L'\t' && c != L'\n' && c != L'\v' && c != L'\f' && c != L'\r') || c == 0x7F) return FALSE;
  }
  return TRUE;
}

BOOL CKTPMarkupKtpScript::IsScriptFileName(const wchar_t* lpszPath) {
  const wchar_t* lpszDot = lpszPath ? std::wcsrchr(lpszPath, L'.') : nullptr;
  // A separator after the last dot means the dot belongs to a folder: "lib.js\readme" yields
  // ".js\readme" and is refused. "a.min.JS" yields ".JS" and passes because case is ignored, while
  // "app.js.txt" yields ".txt" and fails.
  if (lpszDot == nullptr || std::wcspbrk(lpszDot, L"\\/") != nullptr) return FALSE;
  return _wcsicmp(lpszDot, L".js") == 0 || _wcsicmp(lpszDot, L".vbs") == 0;
}
