// Document types are refused before any document sees the bytes, in every
// encoding a document could read them in; and what else may stand before the
// root element.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "toolkit/markup/parser/KTPMarkupParser.h"
#include "toolkit/markup/parser/KTPMarkupProlog.h"
#include "toolkit/markup/tests/testkit/MarkupDocumentDouble.h"

namespace {

// Checks the scan that reads the bytes before the root element and decides whether a document may
// see them at all. The helpers spell the same markup in UTF-16 and UTF-32 of both byte orders, and
// Check passes the bytes to KTPMarkupCheckProlog, which answers accepted, document type, no root
// element or encoding. The last test goes through the whole parser with a document double, to show
// that each refusal reaches the error record and that no document was loaded.
std::string Utf16Be(const std::wstring& text) {
  std::string bytes;
  for (wchar_t c : text) {
    bytes.push_back(static_cast<char>(c >> 8));
    bytes.push_back(static_cast<char>(c & 0xFF));
  }
  return bytes;
}

// Writes each UTF-16 unit as one four-byte unit, which is right for the characters used here but
// would not join a surrogate pair. '<' becomes 3C 00 00 00, or 00 00 00 3C when big-endian, where
// the index 3 - k reads the unit backwards.
std::string Utf32(const std::wstring& text, bool bBigEndian) {
  std::string bytes;
  for (wchar_t c : text) {
    const char unit[4] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8), 0, 0};
    for (int k = 0; k < 4; ++k) bytes.push_back(unit[bBigEndian ? 3 - k : k]);
  }
  return bytes;
}

KTPMarkupPrologVerdict Check(const std::string& bytes) {
  // The size is passed along with the pointer, so NUL bytes, which fill much of UTF-16 and UTF-32,
  // do not end the input.
  return KTPMarkupCheckProlog(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
}

// A harmless size, 8 times 'ha' or 16 characters: the refusal depends on the document type being
// there, not on how far it would expand.
const std::wstring kBillionLaughs =
    L"<!DOCTYPE a [<!ENTITY l0 'ha'><!ENTITY l1 '&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;'>]><a>&l1;</a>";

}  // namespace

TEST(MarkupProlog, DocumentTypeIsFoundInEveryEncoding) {
  const std::string doctype = "<!DOCTYPE a [<!ENTITY e SYSTEM 'file:///c:/secret.txt'>]><a>&e;</a>";
  // The text is pure ASCII, so copying it character by character gives the right UTF-16.
  const std::wstring wide(doctype.begin(), doctype.end());
  // The rows without a mark have to be recognised from the pattern of zero bytes alone. Those with
  // a comment or a processing instruction in front hold a tag inside it, which must not be taken
  // for the root and end the search early.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"ANSI / UTF-8 without a mark", doctype},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + doctype},
      {"UTF-16LE with its mark", "\xFF\xFE" + Utf16Bytes(wide)},
      {"UTF-16LE without a mark", Utf16Bytes(wide)},
      {"UTF-16BE with its mark", "\xFE\xFF" + Utf16Be(wide)},
      {"UTF-16BE without a mark", Utf16Be(wide)},
      {"UTF-32LE", Utf32(L"\xFEFF" + wide, false)},
      {"UTF-32BE", Utf32(wide, true)},
      {"two marks", "\xFF\xFE\xFF\xFE" + Utf16Bytes(wide)},
      {"lower case", "<!doctype a><a/>"},
      {"after white space and a declaration", " \r\n<?xml version='1.0' encoding='utf-8'?>\n" + doctype},
      {"after a comment that holds a tag", "<!-- <a> --><!DOCTYPE a><a/>"},
      {"after a processing instruction that holds a tag", "<?pi <a>?><!DOCTYPE a><a/>"},
      {"code page declared", "<?xml version='1.0' encoding='ISO-8859-1'?>" + doctype},
      {"UTF-16 declared in UTF-16", "\xFF\xFE" + Utf16Bytes(L"<?xml version='1.0' encoding='UTF-16'?>" + wide)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ktpPrologDocumentType, Check(c.bytes));
  }
}

TEST(MarkupProlog, RootElementsAndWhatMayPrecedeThem) {
  // A missing root covers unclosed constructs and anything that is not allowed before the root. An
  // encoding is judged only in the XML declaration itself: utf-7 is refused there, but accepted as
  // data of xml-stylesheet, whose target merely begins with xml. A declaration whose encoding
  // cannot be read in full is refused as well.
  const struct {
    const char* name;
    std::string bytes;
    KTPMarkupPrologVerdict verdict;
  } cases[] = {
      {"plain", "<a/>", ktpPrologAccepted},
      {"prefixed root", "<x:Array/>", ktpPrologAccepted},
      {"non-ASCII root name", "<\xC3\xA9/>", ktpPrologAccepted},
      {"declaration, comment, white space", "<?xml version=\"1.0\" encoding = \"UTF-8\" ?>\r\n<!-- -- - -->\t<a/>",
       ktpPrologAccepted},
      {"DOCTYPE text after the root is content", "<a><![CDATA[<!DOCTYPE a>]]></a>", ktpPrologAccepted},
      {"UTF-16LE", "\xFF\xFE" + Utf16Bytes(L"<a/>"), ktpPrologAccepted},
      {"UTF-16BE without a mark", Utf16Be(L" <a/>"), ktpPrologAccepted},
      {"UTF-32LE", Utf32(L"<a/>", false), ktpPrologAccepted},
      {"a target beginning with xml", "<?xml-stylesheet encoding='utf-7'?><a/>", ktpPrologAccepted},
      {"windows code page", "<?xml version='1.0' encoding='windows-1251'?><a/>", ktpPrologAccepted},
      {"empty", "", ktpPrologNoRootElement},
      {"white space only", " \r\n", ktpPrologNoRootElement},
      {"comment only", "<!-- c -->", ktpPrologNoRootElement},
      {"comment not closed", "<!-- <a/>", ktpPrologNoRootElement},
      {"processing instruction not closed", "<?pi <a/>", ktpPrologNoRootElement},
      {"text before the root", "text<a/>", ktpPrologNoRootElement},
      {"CDATA before the root", "<![CDATA[x]]><a/>", ktpPrologNoRootElement},
      {"other declaration before the root", "<!ENTITY e 'x'><a/>", ktpPrologNoRootElement},
      {"'<' alone", "<", ktpPrologNoRootElement},
      {"'<' and a digit", "<1/>", ktpPrologNoRootElement},
      {"NULs first", std::string("\0\0<a/>", 6), ktpPrologNoRootElement},
      // A document type spelled in an encoding no reading here sees: the
      // root the bytes show is not what such a document would read.
      {"UTF-7 declared", "<?xml version='1.0' encoding='UTF-7'?>+ADw-!DOCTYPE a+AD4-<a/>", ktpPrologEncoding},
      {"EBCDIC declared", "<?xml version='1.0' encoding='ebcdic-cp-us'?><a/>", ktpPrologEncoding},
      {"ISO-2022 declared", "<?xml version='1.0' encoding='iso-2022-jp'?><a/>", ktpPrologEncoding},
      {"IBM code page declared", "<?xml version='1.0' encoding='cp037'?><a/>", ktpPrologEncoding},
      {"encoding without a value", "<?xml version='1.0' encoding?><a/>", ktpPrologEncoding},
      {"encoding not quoted", "<?xml version='1.0' encoding=utf-7?><a/>", ktpPrologEncoding},
      {"encoding not closed", "<?xml version='1.0' encoding='utf-8?><a/>", ktpPrologEncoding},
      {"UTF-7 in UTF-16", "\xFF\xFE" + Utf16Bytes(L"<?xml version='1.0' encoding='utf-7'?><a/>"), ktpPrologEncoding},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.verdict, Check(c.bytes));
  }
  // A null pointer gives the verdict for empty input, even with a length beside it.
  EXPECT_EQ(ktpPrologNoRootElement, KTPMarkupCheckProlog(nullptr, 10));
}

TEST(MarkupProlog, RefusedMarkupNeverReachesADocument) {
  const struct {
    const char* name;
    std::wstring text;  // loaded as text when bytes is empty
    std::string bytes;
    HRESULT code;
  } cases[] = {
      {"entity expansion as text", kBillionLaughs, "", KTP_E_MARKUP_DOCTYPE},
      {"external entity as text",
       L"<?xml version='1.0'?><!DOCTYPE a [<!ENTITY e SYSTEM 'file:///c:/windows/win.ini'>]><a>&e;</a>", "",
       KTP_E_MARKUP_DOCTYPE},
      {"UTF-16BE stream", L"", "\xFE\xFF" + Utf16Be(L"<!DOCTYPE a><a/>"), KTP_E_MARKUP_DOCTYPE},
      {"UTF-8 stream with its mark", L"", "\xEF\xBB\xBF<!DOCTYPE a><a/>", KTP_E_MARKUP_DOCTYPE},
      {"ANSI stream", L"", "<?xml version='1.0' encoding='windows-1252'?><!DOCTYPE \xE9><\xE9/>", KTP_E_MARKUP_DOCTYPE},
      {"UTF-7 stream", L"", "<?xml version='1.0' encoding='utf-7'?><a/>", KTP_E_MARKUP_ENCODING},
      {"garbage stream", L"", "\x01\x02\x03<a/>", KTP_E_MARKUP_NO_ROOT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // This double would accept whatever it is given, so a failed load can only come from the
    // parser's own check.
    ScopedMarkupDocumentDouble dom([](const std::string&) { return MarkupDoubleOutcome{}; });
    CKTPMarkupParser parser;
    if (c.bytes.empty()) {
      EXPECT_FALSE(parser.LoadFromText(c.text.c_str(), c.text.c_str() + c.text.size()));
    } else {
      IStream* pStream = nullptr;
      ASSERT_EQ(S_OK, ::CreateStreamOnHGlobal(nullptr, TRUE, &pStream));
      ULONG cbWritten = 0;
      // The stream is left at its end here; the parser has to rewind it to find the markup.
      pStream->Write(c.bytes.data(), static_cast<ULONG>(c.bytes.size()), &cbWritten);
      EXPECT_FALSE(parser.LoadFromStream(pStream));
      pStream->Release();
    }
    EXPECT_EQ(c.code, parser.GetErrorCode());
    // Counts attempts and not successes, so even a load that was tried and failed would show.
    EXPECT_EQ(0u, dom.Loads().size());
    const std::wstring message = parser.GetErrorMessage().GetString();
    // Position 0 means that the message begins with these words; a message without them gives npos
    // and fails too.
    EXPECT_EQ(0u, message.find(L"Markup refused: ")) << testing::PrintToString(message);
  }
}
