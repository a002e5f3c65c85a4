#pragma once
// CKTPMarkupParser: markup text or a stream into an XML DOM document made for
// untrusted input, and the first load error as one line of text.
//
// A parser lives for one load on one thread: it keeps COM initialised on the
// creating thread while it lives, and the document it loads is used only on
// that thread. The builder reads the document (GetDocument, no reference
// added) while the parser lives.
//
// Every load first drops the previous document and error record, then ends
// with a document (TRUE) or with an error record (FALSE), except that text
// which is empty, blank or does not begin with '<' gives FALSE and leaves the
// record as it was. Markup that declares a document type, or whose start the
// parser cannot read in an encoding it knows, is refused before any document
// sees it (KTP_E_MARKUP_*): the DOM is never trusted to ignore a DTD. So is
// markup whose element carries more attributes, or that declares more
// namespaces, than the DOM loads within seconds.
//
// Markup that fails only because the prefix x is used undeclared is loaded a
// second time with the declaration of x added to its root element; the record
// then describes the second attempt.
//
// A failed BSTR allocation while the record is filled throws _com_error
// (E_OUTOFMEMORY); nothing else throws.

#include <windows.h>
#include <msxml2.h>
#include <objidl.h>

#include <comdef.h>

#include <memory>

#include "platform/Core.h"

class CKTPComInitializer;

// The parser's own load errors, for markup refused before a document sees it.
// Their reason texts say what was refused.
constexpr HRESULT KTP_E_MARKUP_DOCTYPE = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x7D01);
constexpr HRESULT KTP_E_MARKUP_ENCODING = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x7D02);
constexpr HRESULT KTP_E_MARKUP_NO_ROOT = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x7D03);
constexpr HRESULT KTP_E_MARKUP_TOO_LARGE = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x7D04);
// An element with more attributes, or a document with more namespace
// declarations, than the DOM loads in reasonable time (KTPMarkupDocumentShape.h).
constexpr HRESULT KTP_E_MARKUP_TOO_MANY_ATTRIBUTES = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x7D05);
constexpr HRESULT KTP_E_MARKUP_TOO_MANY_NAMESPACES = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x7D06);

// The parse error MSXML reports for a reference to an undeclared prefix.
constexpr HRESULT KTP_XML_E_UNDECLARED_PREFIX = static_cast<HRESULT>(0xC00CE01D);

// One piece of a stream being built: its bytes are copied as they are.
struct KTP_MARKUP_STREAM_PIECE {
  UINT cbSize;
  const void* pData;
};

class CKTPMarkupParser {
 public:
  // Markup of more bytes than this (as text: 4,194,304 characters) is
  // refused (KTP_E_MARKUP_TOO_LARGE) before any document sees it: the
  // system's document takes seconds to copy a stream of tens of megabytes,
  // and no markup the toolkit shows needs more.
  static constexpr ULONGLONG kMaxMarkupBytes = 8u * 1024 * 1024;

  CKTPMarkupParser();
  virtual ~CKTPMarkupParser();
  CKTPMarkupParser(const CKTPMarkupParser&) = delete;
  CKTPMarkupParser& operator=(const CKTPMarkupParser&) = delete;

  // The wide characters from lpszBegin up to (not including) lpszEnd.
  BOOL LoadFromText(const wchar_t* lpszBegin, const wchar_t* lpszEnd);
  // The whole stream from its start; the stream stays the caller's, and the
  // document reads a copy of it (what was checked is what is loaded).
  BOOL LoadFromStream(IStream* pStream);

  // The error record as one line: "XML Error [0x%08X] 'reason' at line:column
  // 'source'" for a parse error, the reason alone for other errors, "No Error"
  // without one.
  CString GetErrorMessage() const;

  // The loaded document or NULL; no reference added.
  IXMLDOMDocument* GetDocument() const { return m_pDocument; }
  HRESULT GetErrorCode() const { return m_hrError; }

 private:
  // The loads below work on streams of the parser's own (memory it made and
  // nobody else writes), so that the bytes checked are the bytes loaded.
  BOOL LoadOwnStream(IStream* pStream);
  BOOL CopyToOwnStream(IStream* pStream, IStream** ppStream);
  // The checks on the bytes: the prolog, then the document's shape.
  BOOL CheckBytes(IStream* pStream);
  BOOL CreateTextStream(const KTP_MARKUP_STREAM_PIECE* pPieces, int nCount, IStream** ppStream);
  BOOL RetryWithLanguageNamespace(IStream* pStream, IStream** ppStream);
  void ClearDocumentAndError();
  void SetError(HRESULT hr);
  void SetRefusal(HRESULT hr);
  void ReadParseError(IXMLDOMDocument* pDocument, HRESULT hrLoad);

  std::unique_ptr<CKTPComInitializer> m_pComInitializer;
  IXMLDOMDocument* m_pDocument = nullptr;
  HRESULT m_hrError = S_OK;
  BOOL m_bLocation = FALSE;  // line, column and source come from the parse-error object
  int m_nLine = 0;
  int m_nColumn = 0;
  _bstr_t m_bstrReason;
  _bstr_t m_bstrSource;
  BOOL m_bRetrying = FALSE;  // the namespace retry runs at most once per load
};

// A new DOM document (one reference) in *ppDocument, or NULL. With bUseClass
// the class pclsid (the version-independent class when NULL) is the only one
// tried; otherwise MSXML 6.0, 5.0, 3.0 and the version-independent class, in
// that order. The properties whose bits are set in dwTrueMask are set TRUE
// (0x1000 and 0x2000: "SelectionLanguage" "XPath" and "XSLPattern"), those in
// dwFalseMask FALSE; a property the class does not know keeps its default.
IXMLDOMDocument** KTPMarkupCreateDOMDocument(IXMLDOMDocument** ppDocument, BOOL bUseClass, const CLSID* pclsid,
                                             DWORD dwTrueMask, DWORD dwFalseMask);

// The text without its CR and LF characters, in a new buffer; NULL for NULL
// text or when no buffer can be had.
std::unique_ptr<wchar_t[]> KTPMarkupRemoveLineBreaks(const wchar_t* lpszText);
