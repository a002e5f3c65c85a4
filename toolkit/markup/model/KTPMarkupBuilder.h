#pragma once
// CKTPMarkupBuilder: turns the document of a loaded parser into a markup
// tree. A builder is made for one context, used for one Parse and destroyed;
// it keeps COM initialised on its thread while it lives.
//
// Parse maps each element to a registered class by its tag, sets properties
// from attributes and property elements ("Owner.Property"), hands text and
// child elements to their parent as content, applies styles and hands back
// the root UI element. Every load error is raised as a
// CKTPMarkupBuilderException (ThrowBuilderException) and caught only by
// Parse, which releases what it built and keeps the text (GetErrorMessage).
//
// What markup objects and converters use while a tree loads is declared here
// too: the builder's context, the throw operations, value conversion and the
// resolution of property names and brace expressions. The walk itself lives
// in toolkit/markup/builder.

#include <windows.h>

#include <memory>

#include "platform/platform.h"
#include "toolkit/markup/model/KTPMarkupObject.h"

struct IXMLDOMElement;
struct IXMLDOMNode;
class CKTPComInitializer;
class CKTPMarkupContext;
class CKTPMarkupDependencyProperty;
class CKTPMarkupParser;
class CKTPMarkupType;
class CKTPMarkupUIElement;

class CKTPMarkupBuilder {
 public:
  // Markup deeper than this many element levels is refused with a load
  // error, whatever the document allowed: the walk recurses once per level
  // and every later walk of the tree (styles, layout, drawing, release)
  // does too.
  static constexpr int kMaxDepth = 256;

  // A resource key may itself be a brace expression; keys nested deeper than
  // this are refused with a load error rather than followed down the stack.
  static constexpr int kMaxExtensionDepth = 32;

  explicit CKTPMarkupBuilder(CKTPMarkupContext* pContext);
  virtual ~CKTPMarkupBuilder();
  CKTPMarkupBuilder(const CKTPMarkupBuilder&) = delete;
  CKTPMarkupBuilder& operator=(const CKTPMarkupBuilder&) = delete;

  CKTPMarkupContext* GetMarkupContext() const { return m_pMarkupContext; }

  // The tree of the parser's document: the root UI element with one
  // reference owned by the caller, or NULL with the reason in
  // GetErrorMessage (the parser's own error when it has no document). Load
  // errors and COM failures never leave it; other exceptions (out of
  // memory) pass on after what was built has been released.
  CKTPMarkupUIElement* Parse(CKTPMarkupParser* pParser);
  // Empty after a successful Parse.
  const CString& GetErrorMessage() const { return m_strError; }

  // Raises a load error with the text (cut to 255 characters).
  [[noreturn]] static void ThrowBuilderException(LPCWSTR lpszError);
  // Raises a load error with the system's text for the code.
  [[noreturn]] static void ThrowBuilderException(HRESULT hr);
  // printf-style: "Cannot add content to an object of type '%ls'".
  [[noreturn]] static void ThrowBuilderExceptionFormat(LPCWSTR lpszFormat, ...);

  // The value as an object of the property's type: the property's string
  // converter first, else ConvertFrom of a temporary object of the type. A
  // new object (one reference); raises "Cannot convert string in attribute
  // ..." when neither converts it (NULL only for a NULL argument).
  CKTPMarkupObject* ConvertValue(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pValue);

  // "Owner.Property" through the tag registry (the owner given is then not
  // used), else the property of the owner type; NULL when either is unknown.
  CKTPMarkupDependencyProperty* ResolvePropertyName(CKTPMarkupType* pOwnerType, LPCWSTR lpszName);

  // A brace expression (the text after its '{'): "x:Static ",
  // "StaticResource ", "DynamicResource " or "x:Type ". A new reference;
  // raises on every failure.
  CKTPMarkupObject* ResolveMarkupExtension(LPCWSTR lpszExpression);
  // The resource under the key (a text, or a brace expression that gives
  // the key), looked up from the innermost object being loaded outward; a
  // colour or brush of a system colour key nobody overrides. A new
  // reference; NULL when no key can be made; raises when nothing is found.
  CKTPMarkupObject* FindResource(LPCWSTR lpszKey);

 private:
  // The walk (toolkit/markup/builder).
  // Releases the tree of a failed build and resets the scripts it started.
  void DiscardTree(CKTPMarkupObject* pRoot);
  CKTPMarkupObject* LoadElement(CKTPMarkupObject* pParent, IXMLDOMElement* pElement);
  CKTPMarkupObject* CreateObjectFromTag(LPCWSTR lpszTag, IXMLDOMElement* pElement, CKTPMarkupObject* pParent);
  // Sets the element's attributes on the object; TRUE when its first
  // xml:space attribute says "preserve".
  BOOL LoadAttributes(CKTPMarkupObject* pObject, IXMLDOMElement* pElement);
  void LoadChildElement(CKTPMarkupObject* pObject, IXMLDOMNode* pNode);
  void LoadTextContent(CKTPMarkupObject* pObject, IXMLDOMNode* pNode, BOOL bPreserve, BOOL bParentPreserves);

  std::unique_ptr<CKTPComInitializer> m_pComInitializer;
  CString m_strError;
  CKTPMarkupContext* m_pMarkupContext;
  // The objects whose elements are being loaded, outermost first; not counted.
  CList<CKTPMarkupObject*, CKTPMarkupObject*> m_lstObjects{10};
  // Brace expressions being resolved, one inside the other.
  int m_nExtensionDepth = 0;

  // The object of a property type that converts texts for ConvertValue
  // (the table holds one reference each), made once per type and load: a
  // tree sets the same few types thousands of times, and conversion depends
  // only on the type, the property and the context. Parse lets them go when
  // it ends, so that afterwards only the tree it built holds the context.
  // GetConverter lends the kept one (*pbKept TRUE, no reference added), or
  // hands over a new one when the table is full (one reference for the
  // caller).
  CKTPMarkupObject* GetConverter(CKTPMarkupType* pType, BOOL* pbKept);
  void ReleaseConverters();
  struct CConverter {
    const CKTPMarkupType* pType;
    CKTPMarkupObject* pObject;
  };
  static constexpr int kMaxConverters = 16;
  CConverter m_converters[kMaxConverters] = {};
  int m_nConverters = 0;

  // ResolvePropertyName of an attribute name on an element's type, kept for
  // the load: a tree names the same few attributes on the same few types
  // thousands of times, and the registry hashes the name again for every
  // base type it asks (a Name on a border, seven times). Names the registry
  // does not know, names longer than a slot holds and names past the
  // table's three quarters are not kept.
  CKTPMarkupDependencyProperty* ResolveAttributeName(CKTPMarkupType* pType, LPCWSTR lpszName, int nLength);
  static constexpr int kMaxKeptName = 31;
  struct CResolvedName {
    const CKTPMarkupType* pType;  // NULL: an empty slot
    CKTPMarkupDependencyProperty* pProperty;
    int nLength;
    WCHAR szName[kMaxKeptName];
  };
  static constexpr int kResolvedNames = 64;
  CResolvedName m_resolvedNames[kResolvedNames] = {};
  int m_nResolvedNames = 0;
};

// Whether a tag or attribute name's prefix is one markup reads: no prefix,
// or a prefix that begins "x:" or "ktp:" as far as it goes (x, ktp, and
// also the empty prefix, k and kt).
BOOL KTPMarkupHasKnownPrefix(LPCWSTR lpszName);

// The text the system gives for an HRESULT, without its final line break;
// a generic text when the system has none.
CString KTPMarkupErrorMessage(HRESULT hr);
