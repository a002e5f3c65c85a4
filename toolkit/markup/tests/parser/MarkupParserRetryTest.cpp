// The second attempt for markup that uses the prefix x undeclared, through a
// document double (the platform's DOM drops undeclared prefixes on load and
// never asks for it): the bytes of the second stream, and when no second
// attempt is made.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "toolkit/markup/parser/KTPMarkupParser.h"
#include "toolkit/markup/tests/testkit/MarkupDocumentDouble.h"

namespace {

const std::wstring kDeclaration = L"xmlns:x='http://schemas.microsoft.com/winfx/2006/xaml'";

IStream* RetryStreamOf(const std::string& bytes) {
  IStream* pStream = nullptr;
  EXPECT_EQ(S_OK, ::CreateStreamOnHGlobal(nullptr, TRUE, &pStream));
  ULONG cbWritten = 0;
  pStream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &cbWritten);
  return pStream;
}

}  // namespace

TEST(MarkupParserRetry, SecondStreamDeclaresXAfterTheRootTagName) {
  const std::string kMark = "\xFF\xFE";
  const struct {
    const char* name;
    std::wstring text;    // loaded as text when bytes is empty
    std::string bytes;    // else loaded as a stream
    std::wstring second;  // the second stream's text after its one byte-order mark
    BOOL result;
  } cases[] = {
      {"attributes follow the name", L"<a x:Key='k'/>", "", L"<a " + kDeclaration + L" x:Key='k'/>", TRUE},
      {"no attributes: before the '>'", L"<a><x:Null/></a>", "", L"<a " + kDeclaration + L"><x:Null/></a>", TRUE},
      {"empty root element: before the '/'", L"<x:Null/>", "", L"<x:Null " + kDeclaration + L"/>", TRUE},
      {"name ends at a line break", L"<a\r\n x:Key='k'/>", "", L"<a " + kDeclaration + L"\r\n x:Key='k'/>", TRUE},
      {"a processing instruction is passed over", L"<?xml version='1.0'?>\r\n<a x:Key='k'/>", "",
       L"<?xml version='1.0'?>\r\n<a " + kDeclaration + L" x:Key='k'/>", TRUE},
      // A comment is not passed over: the declaration lands in it, and the
      // second attempt fails as well.
      {"a comment takes the declaration", L"<!-- c --><a x:Key='k'/>", "",
       L"<!-- " + kDeclaration + L" c --><a x:Key='k'/>", FALSE},
      // The text's own mark stands in for the one a second stream gets.
      {"text with its own mark", L"\xFEFF<a x:Key='k'/>", "", L"<a " + kDeclaration + L" x:Key='k'/>", TRUE},
      {"UTF-16 stream with its mark", L"", kMark + Utf16Bytes(L"<a x:Key='\x263A'/>"),
       L"<a " + kDeclaration + L" x:Key='\x263A'/>", TRUE},
      {"UTF-8 stream with its mark", L"", "\xEF\xBB\xBF<a x:Key='\xC3\xA9'/>",
       L"<a " + kDeclaration + L" x:Key='\x00E9'/>", TRUE},
      // XML without a mark or declaration is UTF-8, and stays so.
      {"UTF-8 stream without a mark", L"", "<a x:Key='\xE2\x82\xAC'/>", L"<a " + kDeclaration + L" x:Key='\x20AC'/>",
       TRUE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedMarkupDocumentDouble dom(&RequireDeclaredX);
    CKTPMarkupParser parser;
    if (c.bytes.empty()) {
      EXPECT_EQ(c.result, parser.LoadFromText(c.text.c_str(), c.text.c_str() + c.text.size()));
    } else {
      IStream* pStream = RetryStreamOf(c.bytes);
      EXPECT_EQ(c.result, parser.LoadFromStream(pStream));
      pStream->Release();
    }
    ASSERT_EQ(2u, dom.Loads().size());
    EXPECT_EQ(kMark + Utf16Bytes(c.second), dom.Loads()[1]);
    if (c.result) {
      EXPECT_EQ(S_OK, parser.GetErrorCode());  // the record is the second attempt's
    }
  }
}

TEST(MarkupParserRetry, OnlyAnUndeclaredXIsRetriedAndOnlyOnce) {
  const auto failing = [](long nCode, const wchar_t* lpszReason) {
    return [=](const std::string&) {
      MarkupDoubleOutcome outcome;
      outcome.hrLoad = S_FALSE;
      outcome.bLoaded = false;
      outcome.nErrorCode = nCode;
      outcome.lpszReason = lpszReason;
      outcome.nLine = 1;
      outcome.nColumn = 1;
      return outcome;
    };
  };
  const struct {
    const char* name;
    MarkupDoubleRule rule;
    size_t loads;
  } cases[] = {
      {"another prefix", failing(0xC00CE01D, L"Reference to undeclared namespace prefix: 'y'."), 1},
      {"another error naming 'x'", failing(0xC00CE502, L"Unexpected 'x'"), 1},
      {"no reason", failing(0xC00CE01D, nullptr), 1},
      {"x still undeclared after the retry", failing(0xC00CE01D, L"Reference to undeclared namespace prefix: 'x'."), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedMarkupDocumentDouble dom(c.rule);
    CKTPMarkupParser parser;
    const std::wstring text = L"<a y:Key='k'/>";
    EXPECT_FALSE(parser.LoadFromText(text.c_str(), text.c_str() + text.size()));
    EXPECT_EQ(c.loads, dom.Loads().size());
    // A later load may retry again.
    EXPECT_FALSE(parser.LoadFromText(text.c_str(), text.c_str() + text.size()));
    EXPECT_EQ(2 * c.loads, dom.Loads().size());
  }
}
