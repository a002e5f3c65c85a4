#pragma once
// A DOM document double for the parser's factory seam. It parses nothing:
// each load records the bytes of the stream it is handed and answers what the
// test's rule decides for them. Lives on the test's thread only.

#include <windows.h>
#include <msxml2.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/markup/parser/KTPMarkupDocumentFactory.h"

// What one load answers.
struct MarkupDoubleOutcome {
  HRESULT hrLoad = S_OK;
  bool bLoaded = true;
  bool bDocumentType = false;         // a loaded document holds a document type node
  HRESULT hrParseErrorObject = S_OK;  // what get_parseError returns (no object when failing)
  long nErrorCode = 0;
  long nLine = 0;
  long nColumn = 0;
  const wchar_t* lpszReason = nullptr;  // null: the object has no text
  const wchar_t* lpszSource = nullptr;
  // A real document whose element a loaded double hands out as its own
  // (get_documentElement), so that the builder walks a tree the test built
  // node by node, past anything the platform's parser would refuse. The
  // double holds a reference from the load on.
  IXMLDOMDocument* pContent = nullptr;
};

using MarkupDoubleRule = std::function<MarkupDoubleOutcome(const std::string& bytes)>;

// Puts the double in the parser's factory seam for the scope. A null rule
// makes the factory hand out no document at all.
class ScopedMarkupDocumentDouble {
 public:
  explicit ScopedMarkupDocumentDouble(MarkupDoubleRule rule);
  ~ScopedMarkupDocumentDouble();
  ScopedMarkupDocumentDouble(const ScopedMarkupDocumentDouble&) = delete;
  ScopedMarkupDocumentDouble& operator=(const ScopedMarkupDocumentDouble&) = delete;

  // The bytes of every stream loaded, in order.
  const std::vector<std::string>& Loads() const;
  // The masks the parser asked the factory for, and the documents still referenced.
  DWORD TrueMask() const;
  DWORD FalseMask() const;
  int LiveDocuments() const;

 private:
  KTPMarkupDocumentFactory m_pfnPrevious;
};

// A document that needs the prefix x declared on the root element: a load
// fails with the undeclared-prefix parse error, naming 'x', unless the root's
// start tag declares x. The root is found past white space, processing
// instructions and comments of UTF-16 (after its marks) or UTF-8 bytes.
MarkupDoubleOutcome RequireDeclaredX(const std::string& bytes);
extern const wchar_t kUndeclaredXReason[];

// A new real document (one reference) holding a chain of nDepth elements
// named lpszTag, each the only child of the one before; NULL when the
// platform has no document class.
IXMLDOMDocument* CreateNestedDocument(const wchar_t* lpszTag, int nDepth);

// UTF-16LE bytes to text, and text to UTF-16LE bytes.
std::wstring Utf16Text(const std::string& bytes);
std::string Utf16Bytes(const std::wstring& text);
