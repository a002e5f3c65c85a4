// The parser on the platform's DOM and on a document double: what a text or
// a stream loads into, the one-line error record, the document's class and
// configuration, and who holds which reference.
#include <gtest/gtest.h>

#include <windows.h>
#include <msxml2.h>

#include <regex>
#include <string>

#include "toolkit/markup/parser/KTPMarkupParser.h"
#include "toolkit/markup/tests/testkit/MarkupDocumentDouble.h"

namespace {

// Loads texts and streams through CKTPMarkupParser and compares the result, the error record and
// the document it keeps. Some tests run on the platform's DOM, where the error texts vary and only
// their form is matched; others put a ScopedMarkupDocumentDouble in place first, which dictates
// the outcome of a load, records the bytes it was given and counts the documents still alive. The
// double has to exist before the parser loads and outlive it, so tests that count live documents
// end the parser in an inner block. The last tests call the parser's free functions for creating
// documents and removing line breaks directly.
constexpr CLSID kClsidDomDocument50 = {0x88D969E5, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}};
constexpr IID kIidXmlDomDocument2 = {0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

// The form of an error line the platform's DOM fills (its texts are its own).
const std::wregex kParseErrorLine(LR"(XML Error \[0x8[0-9A-F]{7}\] '[^\r\n]*' at \d+:\d+ '[^\r\n]*')");

// Compared with the parser's message in full, so a change of wording there has to be made here as
// well.
const wchar_t kDocumentTypeRefused[] =
    L"Markup refused: it declares a document type (<!DOCTYPE ...>), and markup may carry no DTD and define no "
    L"entities";
const wchar_t kEncodingRefused[] =
    L"Markup refused: its XML declaration names an encoding the parser does not read (only UTF-8, UTF-16, UTF-32 "
    L"and code pages that keep ASCII are accepted)";

// Messages are compared as UTF-8 so that a failed check prints readable text. Three bytes per
// UTF-16 unit is the most the conversion can need.
std::string Narrow(const std::wstring& text) {
  std::string out(text.size() * 3 + 1, '\0');
  out.resize(::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(),
                                   static_cast<int>(out.size()), nullptr, nullptr));
  return out;
}

// The end pointer excludes the terminator, and the size comes from the string, so a NUL inside the
// text is passed on to the parser.
BOOL LoadText(CKTPMarkupParser& parser, const std::wstring& text) {
  return parser.LoadFromText(text.c_str(), text.c_str() + text.size());
}

// A stream over a copy of the bytes, positioned at its start.
IStream* StreamOf(const std::string& bytes) {
  IStream* pStream = nullptr;
  EXPECT_EQ(S_OK, ::CreateStreamOnHGlobal(nullptr, TRUE, &pStream));
  ULONG cbWritten = 0;
  // Empty input leaves a valid stream of zero bytes, which is what the test for a missing root
  // element needs.
  if (!bytes.empty()) {
    EXPECT_EQ(S_OK, pStream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &cbWritten));
  }
  LARGE_INTEGER zero = {};
  pStream->Seek(zero, STREAM_SEEK_SET, nullptr);
  // The caller gets the one reference and has to release it.
  return pStream;
}

std::wstring RootName(IXMLDOMDocument* pDocument) {
  IXMLDOMElement* pRoot = nullptr;
  // A document without a root element answers with a success code and a null pointer, so the
  // pointer is checked besides the code. No document, no root and a failed call all give an empty
  // name.
  if (!pDocument || FAILED(pDocument->get_documentElement(&pRoot)) || !pRoot) return L"";
  BSTR bstrName = nullptr;
  pRoot->get_tagName(&bstrName);
  std::wstring name = bstrName ? bstrName : L"";
  ::SysFreeString(bstrName);
  pRoot->Release();
  return name;
}

// The system's own text for a code, found here without the COM support
// classes; the generic text those give when the system has none.
std::wstring SystemText(HRESULT hr) {
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address here,
  // which is why the address of the pointer is passed as the buffer and LocalFree follows. If
  // there is no text for the code, the pointer stays null and the generic text below is used.
  wchar_t* lpszText = nullptr;
  ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   static_cast<DWORD>(hr), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                   reinterpret_cast<wchar_t*>(&lpszText), 0, nullptr);
  std::wstring text = lpszText ? lpszText : L"";
  ::LocalFree(lpszText);
  // System messages end in a carriage return and a line feed; they come off from the back, line
  // feed first.
  if (!text.empty() && text.back() == L'\n') text.pop_back();
  if (!text.empty() && text.back() == L'\r') text.pop_back();
  if (text.empty()) {
    // The longest result is 16 characters, eight hex digits and the terminator, 25 in all.
    wchar_t szGeneric[32];
    wsprintfW(szGeneric, L"Unknown error 0x%lX", static_cast<unsigned long>(hr));
    text = szGeneric;
  }
  return text;
}

}  // namespace

TEST(MarkupParser, TextLoadsOrGivesTheErrorLineTheTableSays) {
  enum Dom { kPlatform, kNeedsX };
  // Rows for the platform leave the count of loads at 0, and it is not checked for them. In the
  // rows for the double, 1 means that the first attempt was enough and 2 that x was undeclared and
  // a second attempt followed, whether or not that one succeeded.
  const struct {
    const char* name;
    Dom dom;
    std::wstring text;
    BOOL result;
    const wchar_t* message;  // null: the platform's parse-error line
    size_t loads;            // for the double: how many documents loaded
  } cases[] = {
      {"empty", kPlatform, L"", FALSE, L"No Error"},
      {"blank", kPlatform, L" \t\r\n ", FALSE, L"No Error"},
      {"not beginning with '<'", kPlatform, L"a<b/>", FALSE, L"No Error"},
      {"NUL before the markup", kPlatform, std::wstring(L"\0<a/>", 5), FALSE, L"No Error"},
      {"well formed", kPlatform, L"<a b='1'><c/>text</a>", TRUE, L"No Error"},
      {"blanks before the markup", kPlatform, L" \r\n\t<a/>", TRUE, L"No Error"},
      {"XML declaration and comment first", kPlatform, L"<?xml version='1.0'?><!-- c --><a/>", TRUE, L"No Error"},
      {"malformed", kPlatform, L"<a><b></a>", FALSE, nullptr},
      {"not closed", kPlatform, L"<a>", FALSE, nullptr},
      {"two roots", kPlatform, L"<a/><b/>", FALSE, nullptr},
      {"a byte-order mark in the text: two in the stream", kPlatform, L"\xFEFF<a/>", FALSE, nullptr},
      {"document type refused", kPlatform, L"<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>", FALSE, kDocumentTypeRefused},
      {"document type after a declaration and a comment", kPlatform, L"<?xml version='1.0'?><!--c--><!DOCTYPE a><a/>",
       FALSE, kDocumentTypeRefused},
      {"an encoding not read", kPlatform, L"<?xml version='1.0' encoding='UTF-7'?><a/>", FALSE, kEncodingRefused},
      {"x declared", kNeedsX, L"<a xmlns:x='u' x:Key='k'/>", TRUE, L"No Error", 1},
      {"retry past a processing instruction", kNeedsX, L"<?xml version='1.0'?>\r\n<a x:Key='k'/>", TRUE, L"No Error",
       2},
      {"retry fails after a comment", kNeedsX, L"<!-- note --><a x:Key='k'/>", FALSE,
       L"XML Error [0xC00CE01D] 'Reference to undeclared namespace prefix: 'x'.' at 1:12 '<a x:Key='k'/>'", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<ScopedMarkupDocumentDouble> pDouble;
    // Declared before the parser and therefore destroyed after it, so the double is in place for
    // the parser's whole life.
    if (c.dom == kNeedsX) pDouble = std::make_unique<ScopedMarkupDocumentDouble>(&RequireDeclaredX);
    CKTPMarkupParser parser;
    EXPECT_EQ(c.result, LoadText(parser, c.text));
    const std::wstring message = parser.GetErrorMessage().GetString();
    if (c.message) {
      EXPECT_EQ(Narrow(c.message), Narrow(message));
    } else {
      EXPECT_TRUE(std::regex_match(message, kParseErrorLine)) << Narrow(message);
    }
    // A document is held exactly when the load succeeded; a failed load must not leave a partial
    // one behind.
    EXPECT_EQ(c.result != FALSE, parser.GetDocument() != nullptr);
    if (pDouble) {
      EXPECT_EQ(c.loads, pDouble->Loads().size());
    }
  }
}

TEST(MarkupParser, ALoadDropsThePreviousDocumentAndRecord) {
  CKTPMarkupParser parser;
  ASSERT_FALSE(LoadText(parser, L"<a>"));
  // Failure codes have the top bit set and so are negative as an HRESULT.
  EXPECT_LT(parser.GetErrorCode(), 0);
  ASSERT_TRUE(LoadText(parser, L"<first/>"));
  EXPECT_EQ(L"No Error", std::wstring(parser.GetErrorMessage().GetString()));
  EXPECT_EQ(L"first", RootName(parser.GetDocument()));
  // The refusal has to drop the document of the load before, although no new one takes its place.
  ASSERT_FALSE(LoadText(parser, L"<!DOCTYPE a><a/>"));
  EXPECT_EQ(nullptr, parser.GetDocument());
  // Text that is no markup at all leaves the record as it was.
  ASSERT_FALSE(LoadText(parser, L"plain"));
  // Still the code of the refused document type, two statements earlier. A caller that reuses a
  // parser cannot tell from the record alone that the last text was declined.
  EXPECT_EQ(KTP_E_MARKUP_DOCTYPE, parser.GetErrorCode());
}

TEST(MarkupParser, StreamLoadsFromItsStartAndStaysTheCallers) {
  const struct {
    const char* name;
    std::string bytes;
    const wchar_t* root;
  } cases[] = {
      {"UTF-8", "<a b='\xC3\xA9'/>", L"a"},
      {"UTF-8 with its mark", "\xEF\xBB\xBF<b/>", L"b"},
      {"UTF-16 with its mark", "\xFF\xFE" + Utf16Bytes(L"<c>\x263A</c>"), L"c"},
      {"UTF-16 without a mark", Utf16Bytes(L"<?xml version='1.0'?><d/>"), L"d"},
      {"declared code page", "<?xml version='1.0' encoding='windows-1252'?><e f='\xE9'/>", L"e"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IStream* pStream = StreamOf(c.bytes);
    LARGE_INTEGER back = {};
    back.QuadPart = 3;  // anywhere but the start
    pStream->Seek(back, STREAM_SEEK_SET, nullptr);
    {
      // The parser ends with this block, document included, so that a reference either of them
      // kept would be gone or show up in the count below.
      CKTPMarkupParser parser;
      EXPECT_TRUE(parser.LoadFromStream(pStream)) << Narrow(parser.GetErrorMessage().GetString());
      EXPECT_EQ(c.root, RootName(parser.GetDocument()));
    }
    pStream->AddRef();
    // Release returns the number of references left. The AddRef before it makes that number
    // visible without destroying the stream: 1 means that the parser added none it did not give
    // back.
    EXPECT_EQ(1u, pStream->Release());  // the caller's reference is the only one left
    pStream->Release();
  }
}

TEST(MarkupParser, StreamFailuresEndInAnErrorRecord) {
  CKTPMarkupParser parser;
  EXPECT_FALSE(parser.LoadFromStream(nullptr));
  EXPECT_EQ(E_POINTER, parser.GetErrorCode());
  EXPECT_EQ(Narrow(SystemText(E_POINTER)), Narrow(parser.GetErrorMessage().GetString()));

  IStream* pEmpty = StreamOf("");
  EXPECT_FALSE(parser.LoadFromStream(pEmpty));
  // An empty stream is an error, while an empty text is only declined and leaves "No Error".
  EXPECT_EQ(KTP_E_MARKUP_NO_ROOT, parser.GetErrorCode());
  pEmpty->Release();

  IStream* pBroken = StreamOf("<a><b></a>");
  EXPECT_FALSE(parser.LoadFromStream(pBroken));
  EXPECT_TRUE(std::regex_match(std::wstring(parser.GetErrorMessage().GetString()), kParseErrorLine));
  pBroken->Release();
}

// Markup larger than the parser takes is refused, as a stream or as text,
// before any document copies it (a byte past the limit is enough).
TEST(MarkupParser, MarkupPastItsSizeLimitIsRefusedBeforeAnyDocumentSeesIt) {
  const size_t nLimit = static_cast<size_t>(CKTPMarkupParser::kMaxMarkupBytes);
  // The tag around the value takes 9 characters, so nLimit - 8 of 'v' make nLimit + 1 bytes, the
  // smallest size past the limit.
  const std::string bytes = "<a v='" + std::string(nLimit - 8, 'v') + "'/>";
  ASSERT_EQ(bytes.size(), nLimit + 1);
  IStream* pStream = StreamOf(bytes);
  CKTPMarkupParser parser;
  EXPECT_FALSE(parser.LoadFromStream(pStream));
  EXPECT_EQ(KTP_E_MARKUP_TOO_LARGE, parser.GetErrorCode());
  // The message spells out the limit, so a new value for kMaxMarkupBytes needs a new text here.
  EXPECT_EQ(L"Markup refused: it is larger than 8388608 bytes", std::wstring(parser.GetErrorMessage().GetString()));
  pStream->Release();

  // The same 9 characters around nLimit / 2 - 8 units make nLimit / 2 + 1 units. That is nLimit +
  // 2 bytes, one UTF-16 unit too many.
  const std::wstring text = L"<a v='" + std::wstring(nLimit / 2 - 8, L'v') + L"'/>";
  ASSERT_EQ(text.size() * 2, nLimit + 2);
  EXPECT_FALSE(parser.LoadFromText(text.c_str(), text.c_str() + text.size()));
  EXPECT_EQ(KTP_E_MARKUP_TOO_LARGE, parser.GetErrorCode());
}

TEST(MarkupParser, ErrorLineStandsInForMissingPartsAndKeepsToOneLine) {
  const struct {
    const char* name;
    MarkupDoubleOutcome outcome;
    std::wstring message;
  } cases[] = {
      {"no texts",
       {S_FALSE, false, false, S_OK, static_cast<long>(0x80004005), 3, 7, nullptr, nullptr},
       L"XML Error [0x80004005] '{reason unknown}' at 3:7 '{source unknown}'"},
      {"empty texts",
       {S_FALSE, false, false, S_OK, static_cast<long>(0xC00CE502), 1, 2, L"", L""},
       L"XML Error [0xC00CE502] '{reason unknown}' at 1:2 '{source unknown}'"},
      {"line breaks removed",
       {S_FALSE, false, false, S_OK, static_cast<long>(0xC00CE513), 2, 1, L"bad\r\nname\n", L"<a\r\n b>"},
       L"XML Error [0xC00CE513] 'badname' at 2:1 '<a b>'"},
      {"failed load without a parse error",
       {E_OUTOFMEMORY, false, false, S_OK, 0, 5, 5, L"r", L"s"},
       SystemText(E_OUTOFMEMORY)},
      // Never "No Error" for a load that failed.
      {"unsuccessful load without any failure code",
       {S_FALSE, false, false, S_OK, 0, 0, 0, nullptr, nullptr},
       SystemText(E_FAIL)},
      {"no parse-error object",
       {S_FALSE, false, false, E_ACCESSDENIED, 0, 0, 0, nullptr, nullptr},
       SystemText(E_ACCESSDENIED)},
      {"document type that got through the document",
       {S_OK, true, true, S_OK, 0, 0, 0, nullptr, nullptr},
       kDocumentTypeRefused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives the row's outcome for every load, whatever the bytes are.
    ScopedMarkupDocumentDouble dom([&](const std::string&) { return c.outcome; });
    {
      CKTPMarkupParser parser;
      EXPECT_FALSE(LoadText(parser, L"<a/>"));
      EXPECT_EQ(nullptr, parser.GetDocument());
      EXPECT_EQ(Narrow(c.message), Narrow(parser.GetErrorMessage().GetString()));
      // Guards the check above, which two blank messages would also pass.
      EXPECT_FALSE(c.message.empty());
    }
    // None of these failures is about the prefix x, so there is no second attempt.
    EXPECT_EQ(1u, dom.Loads().size());
    EXPECT_EQ(0, dom.LiveDocuments());
  }
}

TEST(MarkupParser, NoDocumentClassGivesClassNotAvailable) {
  // A null rule leaves the parser without any document class to create.
  ScopedMarkupDocumentDouble noDocuments(nullptr);
  CKTPMarkupParser parser;
  EXPECT_FALSE(LoadText(parser, L"<a/>"));
  EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, parser.GetErrorCode());
  EXPECT_EQ(Narrow(SystemText(CLASS_E_CLASSNOTAVAILABLE)), Narrow(parser.GetErrorMessage().GetString()));
}

TEST(MarkupParser, ParserHoldsOneReferenceOfItsDocumentUntilItGoes) {
  ScopedMarkupDocumentDouble dom([](const std::string&) { return MarkupDoubleOutcome{}; });
  {
    CKTPMarkupParser parser;
    ASSERT_TRUE(LoadText(parser, L"<a/>"));
    EXPECT_EQ(1, dom.LiveDocuments());
    // The second load on the same parser has to let go of the first document; otherwise two would
    // be alive here.
    ASSERT_TRUE(LoadText(parser, L"<b/>"));
    EXPECT_EQ(1, dom.LiveDocuments());
  }
  EXPECT_EQ(0, dom.LiveDocuments());
  // What the parser asks of every document it creates.
  EXPECT_EQ(0x1094u, dom.TrueMask());
  // The two masks share no bit, so nothing is asked to be both on and off. The next test passes
  // the same pair by hand and has to follow a change.
  EXPECT_EQ(0x0B6Bu, dom.FalseMask());
}

TEST(MarkupParser, DocumentsAreMadeOfTheClassesAskedForAndConfigured) {
  IXMLDOMDocument* pDocument = nullptr;
  // The function hands back the address it was given, and the document arrives through it.
  ASSERT_EQ(&pDocument, KTPMarkupCreateDOMDocument(&pDocument, FALSE, nullptr, 0x1094, 0x0B6B));
  ASSERT_NE(nullptr, pDocument);
  // Every property the class reports back has the value the parser set
  // (Wine's documents report none of the flags, only the selection language).
  IXMLDOMDocument2* pDocument2 = nullptr;
  ASSERT_EQ(S_OK, pDocument->QueryInterface(kIidXmlDomDocument2, reinterpret_cast<void**>(&pDocument2)));
  const struct {
    const wchar_t* name;
    bool value;
  } properties[] = {{L"ProhibitDTD", true},      {L"ResolveExternals", false},
                    {L"AllowXsltScript", false}, {L"AllowDocumentFunction", false},
                    {L"NewParser", true},        {L"ServerHTTPRequest", false},
                    {L"ValidateOnParse", false}};
  for (const auto& p : properties) {
    VARIANT value;
    ::VariantInit(&value);
    BSTR bstrName = ::SysAllocString(p.name);
    // A property that the class does not report is passed over, so this loop checks only what the
    // installed DOM can answer. The selection language further down is required.
    if (SUCCEEDED(pDocument2->getProperty(bstrName, &value)) && value.vt == VT_BOOL) {
      // VARIANT_TRUE is -1, so the value is compared with VARIANT_FALSE and not with 1.
      EXPECT_EQ(p.value, value.boolVal != VARIANT_FALSE) << Narrow(p.name);
    }
    ::VariantClear(&value);
    ::SysFreeString(bstrName);
  }
  VARIANT language;
  ::VariantInit(&language);
  BSTR bstrLanguage = ::SysAllocString(L"SelectionLanguage");
  ASSERT_EQ(S_OK, pDocument2->getProperty(bstrLanguage, &language));
  ASSERT_EQ(VT_BSTR, language.vt);
  EXPECT_EQ(std::wstring(L"XPath"), language.bstrVal);
  ::VariantClear(&language);
  ::SysFreeString(bstrLanguage);
  // QueryInterface added a reference of its own, so both pointers have to be released.
  pDocument2->Release();
  pDocument->Release();

  // One given class only: the version-independent one when none is named;
  // a class not installed gives no document.
  pDocument = nullptr;
  KTPMarkupCreateDOMDocument(&pDocument, TRUE, nullptr, 0, 0);
  ASSERT_NE(nullptr, pDocument);
  pDocument->Release();
  // The pointer starts out as a value that is neither null nor an object, so the check shows that
  // a failed creation sets it to null. It is not used as a document.
  pDocument = reinterpret_cast<IXMLDOMDocument*>(1);
  KTPMarkupCreateDOMDocument(&pDocument, TRUE, &kClsidDomDocument50, 0, 0);
  EXPECT_EQ(nullptr, pDocument);
  EXPECT_EQ(nullptr, KTPMarkupCreateDOMDocument(nullptr, FALSE, nullptr, 0, 0));
}

TEST(MarkupParser, RemoveLineBreaksDropsCarriageReturnsAndLineFeeds) {
  const struct {
    const wchar_t* text;
    const wchar_t* expected;
  } cases[] = {
      {L"", L""},         {L"plain", L"plain"},     {L"a\r\nb", L"ab"},
      {L"\r\n\n\r", L""}, {L"a\rb\nc\r\n", L"abc"}, {L"\tkept\x2028", L"\tkept\x2028"},
  };
  for (const auto& c : cases) {
    // The result is a new buffer owned by the caller. Empty input and input of nothing but line
    // breaks give an empty string, not null; only null gives null. A tab and U+2028 are kept.
    const std::unique_ptr<wchar_t[]> pText = KTPMarkupRemoveLineBreaks(c.text);
    ASSERT_NE(nullptr, pText);
    EXPECT_EQ(std::wstring(c.expected), pText.get());
  }
  EXPECT_EQ(nullptr, KTPMarkupRemoveLineBreaks(nullptr));
}
