// Elements with more attributes, and documents with more namespace
// declarations, than the system's DOM loads in reasonable time are refused
// on their bytes, in every encoding a document could read them in, and the
// refusal names the limit; markup within the limits loads as before.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "toolkit/markup/parser/KTPMarkupDocumentShape.h"
#include "toolkit/markup/parser/KTPMarkupParser.h"
#include "toolkit/markup/tests/testkit/MarkupDocumentDouble.h"

namespace {

// The names are numbered because an element may not carry the same attribute twice. The caller's
// markup has to declare the prefix f.
std::wstring Attributes(int nCount) {
  std::wstring text;
  for (int i = 0; i < nCount; ++i) text += L" f:a" + std::to_wstring(i) + L"='1'";
  return text;
}

// n elements, each declaring a prefix of its own.
std::wstring Declarations(int nCount) {
  // The elements are closed siblings, so no more than one of these prefixes is in scope at a time;
  // the limit is on the declarations in the whole document, not on nesting.
  std::wstring text;
  for (int i = 0; i < nCount; ++i) {
    const std::wstring prefix = L"p" + std::to_wstring(i);
    text += L"<" + prefix + L":x xmlns:" + prefix + L"='u' xml:space=''/>";
  }
  return text;
}

// Narrows each character to one byte, which is UTF-8 only for ASCII text, and the tests' markup is
// all ASCII.
std::string Utf8(const std::wstring& text) { return std::string(text.begin(), text.end()); }

std::string ShapeUtf16Be(const std::wstring& text) {
  std::string bytes;
  // The high byte goes first, so '<' becomes 00 3C. The byte order mark is left to the caller.
  for (wchar_t c : text) {
    bytes.push_back(static_cast<char>(c >> 8));
    bytes.push_back(static_cast<char>(c & 0xFF));
  }
  return bytes;
}

KTPMarkupShapeVerdict CheckShape(const std::string& bytes) {
  // The length comes from the string object, not from a terminator, because UTF-16 markup is full
  // of zero bytes.
  return KTPMarkupCheckDocumentShape(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
}

}  // namespace

TEST(MarkupDocumentShape, AttributesAndNamespacesAreCountedAsTheDocumentWouldReadThem) {
  // The declaration of f counts as an attribute too: with a limit of 256, 255 generated ones reach
  // it and 256 go one past.
  const std::wstring kAtLimit = L"<Border xmlns:f='u'" + Attributes(kKTPMarkupMaxAttributes - 1) + L"/>";
  const std::wstring kPastLimit = L"<Border xmlns:f='u'" + Attributes(kKTPMarkupMaxAttributes) + L"/>";
  const std::wstring kNamespacesAtLimit = L"<StackPanel>" + Declarations(kKTPMarkupMaxNamespaces) + L"</StackPanel>";
  // The default namespace on the root is the one declaration too many; the generated ones alone
  // just fill the limit.
  const std::wstring kNamespacesPastLimit =
      L"<StackPanel xmlns='u'>" + Declarations(kKTPMarkupMaxNamespaces) + L"</StackPanel>";
  const std::wstring kQuoted = L"<Border Tag='" + std::wstring(1000, L'=') + L"' Name=\"a>b=c\"/>";
  // Each of the three hidden stretches holds 300 attribute-like texts, enough to be refused if it
  // were counted as part of an element.
  const std::wstring kHidden = L"<Border><!--" + Attributes(300) + L"--><![CDATA[<a" + Attributes(300) + L">]]><?pi" +
                               Attributes(300) + L"?></Border>";
  // Together the two elements carry 400 attributes, but the limit applies to each element, and 200
  // is within it.
  const std::wstring kSpread =
      L"<StackPanel xmlns:f='u'><f:a" + Attributes(200) + L"/><f:b" + Attributes(200) + L"/></StackPanel>";
  const struct {
    const char* name;
    std::string bytes;
    KTPMarkupShapeVerdict verdict;
  } cases[] = {
      {"attributes at the limit", "\xFF\xFE" + Utf16Bytes(kAtLimit), ktpShapeAccepted},
      {"one attribute past the limit", "\xFF\xFE" + Utf16Bytes(kPastLimit), ktpShapeTooManyAttributes},
      {"past the limit in UTF-8", Utf8(kPastLimit), ktpShapeTooManyAttributes},
      {"past the limit in UTF-8 with its mark", "\xEF\xBB\xBF" + Utf8(kPastLimit), ktpShapeTooManyAttributes},
      {"past the limit in UTF-16BE", "\xFE\xFF" + ShapeUtf16Be(kPastLimit), ktpShapeTooManyAttributes},
      {"past the limit after a declaration and a comment", "<?xml version='1.0'?><!-- a -->" + Utf8(kPastLimit),
       ktpShapeTooManyAttributes},
      {"many attributes spread over elements", Utf8(kSpread), ktpShapeAccepted},
      {"'=' and '>' in quoted values", Utf8(kQuoted), ktpShapeAccepted},
      {"attributes in comments, CDATA and instructions", Utf8(kHidden), ktpShapeAccepted},
      {"namespaces at the limit", "\xFF\xFE" + Utf16Bytes(kNamespacesAtLimit), ktpShapeAccepted},
      {"one namespace past the limit", "\xFF\xFE" + Utf16Bytes(kNamespacesPastLimit), ktpShapeTooManyNamespaces},
      {"namespaces past the limit in UTF-8", Utf8(kNamespacesPastLimit), ktpShapeTooManyNamespaces},
      {"no root element", "\x01\x02" + Utf8(kPastLimit), ktpShapeAccepted},
  };
  // Accepted means only that no limit was passed: the case without a root element gets that
  // verdict although its text holds too many attributes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.verdict, CheckShape(c.bytes));
  }
  // NULL is accepted without being read, even with a length of 10.
  EXPECT_EQ(ktpShapeAccepted, KTPMarkupCheckDocumentShape(nullptr, 10));
}

TEST(MarkupDocumentShape, RefusedMarkupNeverReachesADocumentAndNamesItsLimit) {
  const struct {
    const char* name;
    std::wstring text;
    HRESULT code;
    const wchar_t* message;
  } cases[] = {
      {"100,000 attributes on one element", L"<Border xmlns:f='u'" + Attributes(100000) + L"/>",
       KTP_E_MARKUP_TOO_MANY_ATTRIBUTES, L"Markup refused: an element carries more than 256 attributes"},
      {"100,000 prefixes, one an element", L"<StackPanel>" + Declarations(100000) + L"</StackPanel>",
       KTP_E_MARKUP_TOO_MANY_NAMESPACES, L"Markup refused: it declares more than 1024 namespaces"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The double takes the place of the system's document and records each load, so an empty list
    // proves that the refusal came first. It is declared before the parser and therefore outlives
    // it.
    ScopedMarkupDocumentDouble dom([](const std::string&) { return MarkupDoubleOutcome{}; });
    CKTPMarkupParser parser;
    EXPECT_FALSE(parser.LoadFromText(c.text.c_str(), c.text.c_str() + c.text.size()));
    EXPECT_EQ(c.code, parser.GetErrorCode());
    EXPECT_EQ(0u, dom.Loads().size());
    EXPECT_EQ(std::wstring(c.message), parser.GetErrorMessage().GetString());
  }
  // Within the limits the document loads.
  ScopedMarkupDocumentDouble dom([](const std::string&) { return MarkupDoubleOutcome{}; });
  CKTPMarkupParser parser;
  // Both counts come close to their limits: 255 attributes on one element, since f is declared on
  // the root, and 1001 declarations against 1024.
  const std::wstring text =
      L"<StackPanel xmlns:f='u'><f:a" + Attributes(255) + L"/>" + Declarations(1000) + L"</StackPanel>";
  // The result is not checked, because the double parses nothing; what matters is that the text
  // was passed on once.
  parser.LoadFromText(text.c_str(), text.c_str() + text.size());
  EXPECT_EQ(1u, dom.Loads().size());
}
