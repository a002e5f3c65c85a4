// Hostile markup generated here, each case in a child process of this
// program with a time limit: every load ends in a document or an error line,
// never in a crash or a hang, and the child's memory stays bounded. The
// child is this program again, with only the child test selected and the
// case named in the environment; it writes one summary line to a file.
#include <gtest/gtest.h>

#include "tests/testkit/PeakMemory.h"
#include "tests/testkit/WaitMargins.h"
#include "toolkit/markup/tests/testkit/HostileChild.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "toolkit/markup/parser/KTPMarkupParser.h"

namespace {

// Feeds the markup parser deep nesting, entity tricks, broken encodings, cut-off text and random
// bytes, and judges each group of loads by one line of counts. The table in Cases() serves both
// processes: the parent uses an entry's name and pattern, and the child finds the entry by that
// name and runs its body. The body drives an Outcomes, which makes a new parser for each load and
// sorts the result. The child writes its counts only after the body has returned; the parent then
// checks time, exit code, pattern and peak memory.
constexpr DWORD kTimeLimitMs = 60000;
constexpr SIZE_T kMemoryLimit = 512u * 1024 * 1024;
const wchar_t kCaseVariable[] = L"KTP_PARSER_HOSTILE_CASE";
const wchar_t kSummaryVariable[] = L"KTP_PARSER_HOSTILE_SUMMARY";
const wchar_t kSecretVariable[] = L"KTP_PARSER_HOSTILE_SECRET";
const char kSecretMarker[] = "KTP-SECRET-4F1C";

std::string Narrow(const std::wstring& text) {
  std::string out(text.size() * 3 + 1, '\0');
  // A UTF-16 unit needs at most three UTF-8 bytes (a surrogate pair takes four for two units), so
  // the buffer is large enough. The length is passed, so embedded NULs survive and no terminator
  // is counted; for an empty text the call returns 0 and the result is empty.
  out.resize(::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(),
                                   static_cast<int>(out.size()), nullptr, nullptr));
  return out;
}

// ---- The child side: loads and what they ended in. ----

struct Outcomes {
  int documents = 0;
  int errors = 0;
  int declined = 0;     // text the parser does not take for markup at all (FALSE, "No Error")
  int blankErrors = 0;  // a failed load without an error line: never allowed
  bool secretSeen = false;
  // Holds the last error only, so a pattern that names a message tests the last failing load of
  // its case.
  std::string lastError;

  // Sorts one finished load into exactly one of documents, declined and errors. It relies on a
  // parser that has loaded nothing before: text that is no markup leaves an earlier record in
  // place, and would then be counted as an error.
  void Record(CKTPMarkupParser& parser, BOOL bLoaded) {
    const std::wstring message = parser.GetErrorMessage().GetString();
    if (bLoaded) {
      ++documents;
      BSTR bstrXml = nullptr;
      // The document is turned back into XML and searched, so the contents of an expanded entity
      // would show. Once set, secretSeen stays set for the rest of the case.
      if (parser.GetDocument() && SUCCEEDED(parser.GetDocument()->get_xml(&bstrXml)) && bstrXml)
        secretSeen = secretSeen || Narrow(bstrXml).find(kSecretMarker) != std::string::npos;
      ::SysFreeString(bstrXml);
    } else if (parser.GetErrorCode() == S_OK && message == L"No Error") {
      ++declined;
    } else {
      ++errors;
      lastError = Narrow(message);
      // An error has to be one non-empty line, so a message with a line break in it counts as
      // blank too.
      if (message.empty() || message.find_first_of(L"\r\n") != std::wstring::npos) ++blankErrors;
    }
  }

  void Text(const std::wstring& text) {
    CKTPMarkupParser parser;
    Record(parser, parser.LoadFromText(text.data(), text.data() + text.size()));
  }

  void Bytes(const std::string& bytes) {
    IStream* pStream = nullptr;
    if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, &pStream))) return;
    ULONG cbWritten = 0;
    pStream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &cbWritten);
    CKTPMarkupParser parser;
    // The write has left the stream at its end; LoadFromStream itself goes back to the start.
    Record(parser, parser.LoadFromStream(pStream));
    pStream->Release();
  }
};

std::wstring Nested(int nDepth) {
  std::wstring text;
  // A level takes seven characters, three for the opening tag and four for the closing one, so
  // Nested(255) is 1785 characters long.
  text.reserve(static_cast<size_t>(nDepth) * 7);
  for (int i = 0; i < nDepth; ++i) text += L"<a>";
  for (int i = 0; i < nDepth; ++i) text += L"</a>";
  return text;
}

std::wstring BillionLaughs() {
  std::wstring text = L"<?xml version='1.0'?><!DOCTYPE lolz [<!ENTITY lol0 'lol'>";
  // Each entity refers ten times to the one before: lol1 stands for 10 copies of 'lol' and lol9
  // for 10^9, three billion characters out of a text of fewer than 800.
  for (int i = 1; i <= 9; ++i) {
    text += L"<!ENTITY lol" + std::to_wstring(i) + L" '";
    for (int k = 0; k < 10; ++k) text += L"&lol" + std::to_wstring(i - 1) + L";";
    text += L"'>";
  }
  return text + L"]><lolz>&lol9;</lolz>";
}

// A valid sample with most of what markup holds.
const wchar_t kSample[] =
    L"<?xml version='1.0' encoding='utf-16'?>\r\n"
    L"<!-- a sample -->\r\n"
    L"<Border xmlns='http://example.invalid/ui' xmlns:x='http://example.invalid/x' Name=\"b\" Margin='1,2,3,4'>\r\n"
    L"  <StackPanel Orientation='Vertical'>\r\n"
    L"    <TextBlock x:Name='t' Text='caf\x00E9 &amp; &lt;more&gt; &#x263A;'/>\r\n"
    L"    <TextBlock xml:space='preserve'>  two  spaces <![CDATA[<not a tag>]]></TextBlock>\r\n"
    L"    <Button.Content><Run Foreground='#FF0000'>\x4E2D\x6587</Run></Button.Content>\r\n"
    L"  </StackPanel>\r\n"
    L"  <?pi data?>\r\n"
    L"</Border>\r\n";

std::string Utf8(const std::wstring& text) { return Narrow(text); }

using CaseBody = std::function<void(Outcomes&)>;

struct HostileCase {
  const char* name;
  CaseBody body;
  const char* expected;  // a regular expression the summary must match
};

// A pattern must fit the whole summary, hence the '.*' at the ends. Where it is '.*' alone, the
// case is there for the exit code, time and memory checks, and either a document or an error will
// do.
const std::vector<HostileCase>& Cases() {
  static const std::vector<HostileCase> cases = {
      {"depth-255", [](Outcomes& o) { o.Text(Nested(255)); }, "documents=1 .*"},
      {"depth-256", [](Outcomes& o) { o.Text(Nested(256)); }, ".*"},
      {"depth-257", [](Outcomes& o) { o.Text(Nested(257)); }, ".*"},
      {"depth-100000",
       [](Outcomes& o) {
         // At seven characters a level the text is 1,400,000 bytes in UTF-16, well below the
         // 8388608 the parser takes, so its size is not what gets it refused.
         o.Text(Nested(100000));
         o.Bytes(Utf8(Nested(100000)));
       },
       "documents=0 errors=2 .*"},
      {"entity-expansion",
       [](Outcomes& o) {
         o.Text(BillionLaughs());
         o.Bytes(Utf8(BillionLaughs()));
         // The same text as big-endian UTF-16 after its mark, high byte first: '<' becomes 00 3C.
         // This load comes last, so its message is the one the pattern checks.
         o.Bytes("\xFE\xFF" + [] {
           std::string be;
           for (wchar_t c : BillionLaughs()) be += {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
           return be;
         }());
       },
       "documents=0 errors=3 .* last=Markup refused: it declares a document type.*"},
      {"external-entities",
       [](Outcomes& o) {
         std::wstring url = L"file:///" + markup_test::HostileEnvironment(kSecretVariable);
         for (wchar_t& c : url)
           if (c == L'\\') c = L'/';
         // Four ways to name the file: a general entity, a parameter entity, an external subset,
         // and a general entity in a stream after a comment. With the undefined entity at the end
         // they make the five errors of the pattern.
         o.Text(L"<!DOCTYPE a [<!ENTITY e SYSTEM '" + url + L"'>]><a>&e;</a>");
         o.Text(L"<?xml version='1.0'?><!DOCTYPE a [<!ENTITY % p SYSTEM '" + url + L"'> %p;]><a/>");
         o.Text(L"<!DOCTYPE a SYSTEM '" + url + L"'><a/>");
         o.Bytes("<!-- -->\n<!DOCTYPE a [<!ENTITY e SYSTEM '" + Utf8(url) + "'>]><a>&e;</a>");
         // Without a document type an entity reference is only an error.
         o.Text(L"<a>&e;</a>");
       },
       "documents=0 errors=5 declined=0 blank=0 secret=0 .*"},
      {"huge-attribute",
       [](Outcomes& o) {
         // 10 MB as the document reads them, in UTF-16 and in UTF-8. (Wine's
         // document copies a stream in 4 KB steps into a growing block: a
         // 20 MB stream takes it some 16 s.)
         const size_t nLength = 10u * 1024 * 1024;
         // Half the count gives the same size here, because a UTF-16 unit is two bytes: 5,242,880
         // units are 10,485,760 bytes.
         o.Text(L"<a v='" + std::wstring(nLength / 2, L'v') + L"'/>");
         o.Bytes("<a v='" + std::string(nLength, 'v') + "'/>");
       },
       ".* blank=0 .*"},
      {"surrogates-and-nuls",
       [](Outcomes& o) {
         // Lone surrogates, one valid pair, and NULs. The texts with a NUL state their length,
         // since the constructor would otherwise stop at it: three characters, the NUL and four
         // more make 8.
         const std::wstring texts[] = {
             L"<a v='\xD800'/>",         L"<a v='\xDC00x'/>",
             L"<a>\xDBFF</a>",           L"<\xD800/>",
             L"<a v='\xD83D\xDE00'/>",   std::wstring(L"<a>\0</a>", 8),
             std::wstring(L"<a\0/>", 5), std::wstring(L"<a/>\0", 5),
             std::wstring(L"<\0", 2),
         };
         for (const std::wstring& text : texts) {
           o.Text(text);
           o.Bytes("\xFF\xFE" + std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
         }
         o.Bytes(std::string("<a v='\0'/>", 10));
         o.Bytes("<a v='\xED\xA0\x80'/>");  // a surrogate in UTF-8
       },
       ".* blank=0 .*"},
      {"truncated-sample",
       [](Outcomes& o) {
         const std::wstring sample = kSample;
         // The bound is inclusive, so the empty prefix and the whole sample are loaded too; the
         // whole one provides the document the pattern asks for.
         for (size_t n = 0; n <= sample.size(); ++n) o.Text(sample.substr(0, n));
         // Offset 30 is where the encoding name begins in the declaration, and 6 is the length of
         // 'utf-16'. A change to the start of kSample moves it, and the declared name would no
         // longer match the UTF-8 bytes.
         const std::string bytes = Utf8(std::wstring(kSample).replace(30, 6, L"utf-8"));
         for (size_t n = 0; n <= bytes.size(); ++n) o.Bytes(bytes.substr(0, n));
       },
       "documents=[1-9][0-9]* .* blank=0 .*"},
      {"random-bytes",
       [](Outcomes& o) {
         // The fixed seed makes every run draw the same input, so a failure can be repeated.
         std::mt19937 random(20240611u);
         const std::string sample = Utf8(std::wstring(kSample).replace(30, 6, L"utf-8"));
         for (int i = 0; i < 150; ++i) {
           std::string noise(random() % 2048, '\0');
           for (char& c : noise) c = static_cast<char>(random());
           o.Bytes(noise);
           o.Bytes("<" + noise);
           std::string mutated = sample;
           // Replaces one to eight bytes. A position can be drawn twice or get its old value back,
           // so a mutated sample may still load.
           for (int k = 0, n = 1 + random() % 8; k < n; ++k)
             mutated[random() % mutated.size()] = static_cast<char>(random());
           o.Bytes(mutated);
           std::wstring wide(random() % 512, L'\0');
           for (wchar_t& c : wide) c = static_cast<wchar_t>(random());
           // Text that does not begin with '<' is declined at once, so the noise gets one in front
           // to be looked at as markup.
           o.Text(L"<" + wide);
         }
       },
       ".* blank=0 .*"},
  };
  return cases;
}

// ---- The parent side: a child per case. ----

using ChildResult = markup_test::HostileChildResult;

std::wstring TempPath(const std::wstring& name) { return markup_test::HostileTempPath(L"ktp_parser_", name); }
bool WriteAll(const std::wstring& path, const std::string& bytes) { return markup_test::HostileWriteAll(path, bytes); }

ChildResult RunChild(const char* lpszCase, const std::wstring& secretPath) {
  const std::wstring name(lpszCase, lpszCase + strlen(lpszCase));
  // The first string selects the child test and must be its suite and test name exactly; renaming
  // that test means changing it here too.
  return markup_test::RunHostileChild(
      {L"MarkupParserHostileChild.RunsTheCaseItIsGiven", L"ktp_parser_", kCaseVariable, kSummaryVariable, name, {{kSecretVariable, secretPath}}, kTimeLimitMs});
}

}  // namespace

// The child: runs the case its parent named and writes what the loads ended in.
TEST(MarkupParserHostileChild, RunsTheCaseItIsGiven) {
  const std::string name = Narrow(markup_test::HostileEnvironment(kCaseVariable));
  if (name.empty()) GTEST_SKIP() << "runs only as a child of the hostile corpus";
  for (const HostileCase& c : Cases()) {
    if (name != c.name) continue;
    Outcomes outcomes;
    c.body(outcomes);
    // The error text goes last because it can hold blanks and anything that looks like a field:
    // the parent takes the first peak= it finds and cuts the printed line at last=.
    const std::string summary =
        "documents=" + std::to_string(outcomes.documents) + " errors=" + std::to_string(outcomes.errors) +
        " declined=" + std::to_string(outcomes.declined) + " blank=" + std::to_string(outcomes.blankErrors) +
        " secret=" + std::to_string(outcomes.secretSeen ? 1 : 0) +
        " peak=" + std::to_string(testkit::peakMemory()) +
        " last=" + outcomes.lastError;
    ASSERT_TRUE(WriteAll(markup_test::HostileEnvironment(kSummaryVariable), summary));
    return;
  }
  // A name that is not in the table fails here, so a mismatch between parent and child cannot pass
  // for a case without findings.
  FAIL() << "no case " << name;
}

TEST(MarkupParserHostile, EveryCaseEndsInADocumentOrAnErrorLineInTimeAndBoundedMemory) {
  // The file the external entities name; no load may read it.
  const std::wstring secretPath = TempPath(L"secret.txt");
  ASSERT_TRUE(WriteAll(secretPath, kSecretMarker));
  for (const HostileCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const DWORD dwStart = ::GetTickCount();
    const ChildResult child = RunChild(c.name, secretPath);
    ASSERT_TRUE(child.started) << "the child could not be started: error " << child.startError;
    EXPECT_FALSE(child.timedOut);
    EXPECT_EQ(0u, child.exitCode) << child.output;
    ASSERT_FALSE(child.summary.empty()) << child.output;
    EXPECT_TRUE(std::regex_match(child.summary, std::regex(c.expected))) << child.summary.substr(0, 400);
    std::smatch peak;
    ASSERT_TRUE(std::regex_search(child.summary, peak, std::regex("peak=([0-9]+)")));
    const SIZE_T reported = std::stoull(peak[1].str());
    // Two readings of the same child, its own and the parent's; the greater one has to stay below
    // the limit.
    EXPECT_LT(std::max(reported, child.peakMemory), kMemoryLimit);
    // Unsigned subtraction gives the right span even when the tick count wraps to zero between the
    // two readings. The span includes starting the child.
    const DWORD dwSpent = ::GetTickCount() - dwStart;
    testkit::noteWait("hostile child", dwSpent, kTimeLimitMs);
    std::printf("%s: %lu ms of %lu ms, peak %zu/%zu KB, %s\n", c.name, dwSpent, kTimeLimitMs, child.peakMemory / 1024,
                reported / 1024, child.summary.substr(0, child.summary.find(" last=")).c_str());
  }
  ::DeleteFileW(secretPath.c_str());
  ::DeleteFileW(TempPath(L"output.txt").c_str());
}
