// Hostile markup for the builder and the elements it makes, generated here
// from samples like the gallery's: elements and attributes dropped, doubled
// and renamed, property elements at the root, hostile values, nesting of 257
// and 100,000 levels. Each case runs in a child process of this program with
// a time limit; every text is parsed through the entry points and, when it
// gives a tree, measured (bounded and unbounded) and rendered. No crash, no
// hang. The child writes one summary line to a file.
#include <gtest/gtest.h>

#include "tests/testkit/WaitMargins.h"
#include "toolkit/markup/tests/testkit/HostileChild.h"

#include <windows.h>

#include <cstdio>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "toolkit/common/core/KTPMarkup.h"

namespace {

// The limit holds for one child, that is for all texts of one case together, and not for a single
// text.
constexpr DWORD kTimeLimitMs = 120000;
// The parent passes the case's name in the first variable and the child takes the path for its
// summary from the second. With no name set, the child test skips itself.
const wchar_t kCaseVariable[] = L"KTP_BUILDER_HOSTILE_CASE";
const wchar_t kSummaryVariable[] = L"KTP_BUILDER_HOSTILE_SUMMARY";

// One UTF-16 unit needs at most three UTF-8 bytes (a surrogate pair needs four for its two units),
// so three times the size is enough. The conversion runs before the resize that uses its result.
// For an empty text the call returns 0 and the result is empty.
std::string Narrow(const std::wstring& text) {
  std::string out(text.size() * 3 + 1, '\0');
  out.resize(::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(),
                                   static_cast<int>(out.size()), nullptr, nullptr));
  return out;
}

// Samples as the gallery's markup page writes them.
const wchar_t* const kSamples[] = {
    L"<Border Width='150' Height='96' Background='#EEF3F9' BorderBrush='#2F6FBA' BorderThickness='1,4,8,12' "
    L"Padding='6'><Border BorderBrush='#D9822B' BorderThickness='6,1,1,6' Background='White' Padding='4'>"
    L"<Border BorderBrush='#3A8F4E' BorderThickness='2,2,10,2' Background='#E6F4EA'/></Border></Border>",
    L"<Panel Width='228' Height='56'><Border Width='64' Height='48' Margin='0,4,164,4' CornerRadius='40' "
    L"Background='#2F6FBA' BorderBrush='#17375D' BorderThickness='2'/><Border Width='64' Height='48' "
    L"Margin='82,4,82,4' CornerRadius='4' Background='#802F6FBA'/></Panel>",
    L"<Panel Width='228' Height='56'><Border Width='64' Height='48'><Border.Background><LinearGradientBrush "
    L"StartPoint='0,0' EndPoint='1,1'><GradientStop Color='#2F6FBA' Offset='0'/><GradientStop Color='#E6F4EA' "
    L"Offset='1'/></LinearGradientBrush></Border.Background></Border><Border Width='64' Height='48'>"
    L"<Border.Background><LinearGradientBrush MappingMode='Absolute' StartPoint='16,0' EndPoint='48,0'>"
    L"<GradientStop Color='#17375D' Offset='0.5'/><GradientStop Color='#BFD7F2' Offset='0.5'/>"
    L"</LinearGradientBrush></Border.Background></Border></Panel>",
    L"<Border Width='160' Height='90' ClipToBounds='True' BorderBrush='#17375D' BorderThickness='1'>"
    L"<Border Width='30000' Height='30000' CornerRadius='24' BorderBrush='#D9822B' BorderThickness='6' "
    L"Background='{x:Static SystemColors.WindowBrush}'/></Border>",
    L"<Panel Background='#BFD7F2' xmlns:x='http://schemas.microsoft.com/winfx/2006/xaml'><Panel.Resources>"
    L"<SolidColorBrush x:Key='b' Color='Red'/></Panel.Resources><Border Background='{StaticResource b}' "
    L"Width='10' Height='10' x:Name='n'/></Panel>",
};

// ---- Mutations of a text ----

struct Span {
  // Half-open: end is one past the last character. For a tag, text[end - 1] is its '>' and
  // text[end - 2] the character before that.
  size_t begin;
  size_t end;
};

// The start tags ("<Name ...>" or "<Name .../>") and the attributes
// (" name='value'") of a text, by position.
std::vector<Span> StartTags(const std::wstring& text) {
  std::vector<Span> tags;
  for (size_t i = text.find(L'<'); i != std::wstring::npos; i = text.find(L'<', i + 1)) {
    // End tags, processing instructions, comments and declarations are passed over.
    if (i + 1 < text.size() && (text[i + 1] == L'/' || text[i + 1] == L'?' || text[i + 1] == L'!')) continue;
    // The first '>' ends the tag, which holds as long as no attribute value in the samples
    // contains one.
    const size_t end = text.find(L'>', i);
    if (end == std::wstring::npos) break;
    tags.push_back({i, end + 1});
  }
  return tags;
}

std::vector<Span> Attributes(const std::wstring& text) {
  std::vector<Span> attributes;
  for (const Span& tag : StartTags(text)) {
    for (size_t i = tag.begin; i < tag.end; ++i) {
      if (text[i] != L' ') continue;
      // The span begins at the blank before the name, so cutting it leaves no stray blank. In
      // "<Border Width='10'>" the blank is at 7, "='" at 13 and the closing quote at 17, which
      // gives the span 7 to 18.
      const size_t eq = text.find(L"='", i);
      // A match past the tag's end belongs to a later tag, so this one has no more attributes.
      if (eq == std::wstring::npos || eq >= tag.end) break;
      const size_t close = text.find(L'\'', eq + 2);
      if (close == std::wstring::npos || close >= tag.end) break;
      attributes.push_back({i, close + 1});
      // Goes on behind the value, so that a blank inside it, as in '{StaticResource b}', does not
      // start another attribute.
      i = close;
    }
  }
  return attributes;
}

// The element that starts at tag: through its matching end tag (or the tag
// itself when it closes itself).
Span Element(const std::wstring& text, const Span& tag) {
  if (text[tag.end - 2] == L'/') return tag;
  size_t nameEnd = tag.begin + 1;
  while (nameEnd < text.size() && text[nameEnd] != L' ' && text[nameEnd] != L'>' && text[nameEnd] != L'/') ++nameEnd;
  const std::wstring name = text.substr(tag.begin + 1, nameEnd - tag.begin - 1);
  int depth = 1;
  for (size_t i = tag.end; i < text.size(); ++i) {
    if (text.compare(i, name.size() + 2, L"</" + name) == 0) {
      if (--depth == 0) return {tag.begin, text.find(L'>', i) + 1};
    } else if (text.compare(i, name.size() + 1, L"<" + name) == 0 &&
               (text[i + name.size() + 1] == L' ' || text[i + name.size() + 1] == L'>')) {
      const size_t close = text.find(L'>', i);
      // A self-closing element of the same name has no end tag of its own and must not raise the
      // depth.
      if (close != std::wstring::npos && text[close - 1] != L'/') ++depth;
    }
  }
  return tag;
}

std::wstring Cut(const std::wstring& text, const Span& span) {
  return text.substr(0, span.begin) + text.substr(span.end);
}

// The copy follows the original directly, so an element gets an equal sibling and an attribute
// appears twice in its tag.
std::wstring Double(const std::wstring& text, const Span& span) {
  return text.substr(0, span.end) + text.substr(span.begin, span.end - span.begin) + text.substr(span.end);
}

std::wstring ReplaceAll(std::wstring text, const std::wstring& from, const std::wstring& to) {
  // The search goes on behind the inserted text. Otherwise replacing "<Border" by "<Border.Child"
  // would find its own result again and never end.
  for (size_t i = text.find(from); i != std::wstring::npos; i = text.find(from, i + to.size()))
    text.replace(i, from.size(), to);
  return text;
}

// A depth of 2 with the tag Border gives "<Border><Border></Border></Border>".
std::wstring Nested(const wchar_t* lpszTag, int nDepth) {
  std::wstring text;
  for (int i = 0; i < nDepth; ++i) text += std::wstring(L"<") + lpszTag + L">";
  for (int i = 0; i < nDepth; ++i) text += std::wstring(L"</") + lpszTag + L">";
  return text;
}

// ---- The child side ----

struct Outcomes {
  // Each text adds one to exactly one of the two counts, so their sum is the number of texts a
  // case tried.
  int trees = 0;
  int refused = 0;

  void Text(const std::wstring& text) {
    // Each text gets a context of its own, so nothing a text declares there can change how the
    // next one loads.
    CKTPMarkupContext* pContext = KTPMarkupCreateContext(nullptr, TRUE);
    CKTPMarkupUIElement* pElement = KTPMarkupParseText(pContext, text.c_str());
    if (pElement) {
      ++trees;
      // The largest int leaves the size practically unbounded, so additions on top of it come
      // close to overflow. The second call leaves almost no room: 3 wide and nothing high.
      KTPMarkupMeasureElement(pElement, 0x7FFFFFFF, 0x7FFFFFFF);
      KTPMarkupMeasureElement(pElement, 3, 0);
      Draw(pElement);
    } else {
      ++refused;
    }
    KTPMarkupReleaseElement(pElement);
    KTPMarkupReleaseContext(pContext, TRUE);
  }

  static void Draw(CKTPMarkupUIElement* pElement) {
    HDC hDC = ::CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 64;
    // A negative height makes the bitmap top-down, with its first row at the top.
    info.bmiHeader.biHeight = -64;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    // The context's former bitmap is selected back before the cleanup, because GDI does not delete
    // a bitmap that is still selected into a context.
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    // The whole bitmap, a rectangle that starts outside it, an empty one and one far larger than
    // its 64 by 64 pixels. The pixels are not compared; the calls only have to return.
    const RECT rcs[] = {{0, 0, 64, 64}, {-5, -5, 3, 3}, {10, 10, 10, 10}, {0, 0, 0x7FFF, 0x7FFF}};
    for (const RECT& rc : rcs) KTPMarkupRenderElement(pElement, hDC, &rc);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
  }
};

using CaseBody = std::function<void(Outcomes&)>;

// Parent and child are the same program and build the same list: the parent uses name and
// expected, the child finds the entry by name and runs its body.
struct HostileCase {
  const char* name;
  CaseBody body;
  const char* expected;  // a regular expression the summary must match
};

const std::vector<HostileCase>& Cases() {
  static const std::vector<HostileCase> cases = {
      {"samples",
       [](Outcomes& o) {
         // The untouched samples must all load. If one did not, the cases that mutate it would be
         // refused for the wrong reason.
         for (const wchar_t* lpszSample : kSamples) o.Text(lpszSample);
       },
       "trees=5 refused=0"},
      {"dropped-and-doubled",
       [](Outcomes& o) {
         for (const wchar_t* lpszSample : kSamples) {
           const std::wstring sample = lpszSample;
           for (const Span& tag : StartTags(sample)) {
             const Span element = Element(sample, tag);
             // Cutting the first sample's root leaves an empty text and doubling it gives two
             // roots, neither of which is well-formed XML. Inner elements can go or repeat and
             // still leave a balanced text.
             o.Text(Cut(sample, element));
             o.Text(Double(sample, element));
             o.Text(Cut(sample, tag));  // a start tag alone goes: the text no longer balances
           }
           for (const Span& attribute : Attributes(sample)) {
             o.Text(Cut(sample, attribute));
             // XML forbids the same attribute twice in one tag, so these texts are not
             // well-formed.
             o.Text(Double(sample, attribute));
           }
         }
       },
       "trees=[1-9][0-9]* refused=[1-9][0-9]*"},
      {"renamed",
       [](Outcomes& o) {
         // With 12 names there are 132 ordered pairs and with the 8 attributes 56 more, so the
         // five samples give 940 texts. A name that a sample does not contain leaves it unchanged.
         const wchar_t* const names[] = {L"Border",
                                         L"Panel",
                                         L"SolidColorBrush",
                                         L"GradientStop",
                                         L"Border.Child",
                                         L"LinearGradientBrush",
                                         L"Panel.Background",
                                         L"x:Border",
                                         L"ResourceDictionary",
                                         L"Style",
                                         L"Setter",
                                         L"Unknown"};
         const wchar_t* const attributes[] = {L"Background", L"BorderBrush", L"Width",      L"CornerRadius",
                                              L"Margin",     L"Offset",      L"StartPoint", L"Name"};
         for (const wchar_t* lpszSample : kSamples) {
           // Only start tags change, as end tags begin with "</". An element with content
           // therefore loses its balance, while a self-closing one stays well-formed under its new
           // name. The match is a prefix, so "<Border.Background" is renamed along with "<Border".
           for (const wchar_t* from : names)
             for (const wchar_t* to : names)
               if (from != to) o.Text(ReplaceAll(lpszSample, std::wstring(L"<") + from, std::wstring(L"<") + to));
           // The blank and the "=" pin the whole name, so " Name=" does not touch x:Name. Where
           // the tag already has the new name, the attribute appears twice.
           for (const wchar_t* from : attributes)
             for (const wchar_t* to : attributes)
               if (from != to)
                 o.Text(ReplaceAll(lpszSample, std::wstring(L" ") + from + L"=", std::wstring(L" ") + to + L"="));
         }
       },
       "trees=[1-9][0-9]* refused=[1-9][0-9]*"},
      {"property-elements-at-the-root",
       [](Outcomes& o) {
         // Two texts for each of the five samples and the two single ones below make the 12
         // refusals expected. A property element has no object around it here to set a property
         // on.
         for (const wchar_t* lpszSample : kSamples) {
           o.Text(std::wstring(L"<Border.Child>") + lpszSample + L"</Border.Child>");
           o.Text(std::wstring(L"<Border.Background>") + lpszSample + L"</Border.Background>");
         }
         o.Text(L"<Border.Background><SolidColorBrush Color='Red'/></Border.Background>");
         o.Text(L"<Panel.Background/>");
       },
       "trees=0 refused=12"},
      {"hostile-values",
       [](Outcomes& o) {
         // Among these are both ends of the 32-bit int range and a number beyond it, doubles near
         // the upper limit and below the normal range, unfinished brace expressions and lists of
         // the wrong length. Which of them load is left open: the summary only has to show at
         // least one tree.
         const wchar_t* const values[] = {L"-5",          L"1e308",
                                          L"-1e308",      L"NaN",
                                          L"Infinity",    L"99999999999",
                                          L"-2147483648", L"2147483647",
                                          L"0x7FFFFFFF",  L"",
                                          L"{",           L"{}",
                                          L"{x:Static}",  L"{StaticResource}",
                                          L"1,2",         L"-10,-10,-10,-10",
                                          L"#GG",         L"#80000000",
                                          L"1e-320",      L"\x00A0",
                                          L"Auto"};
         const wchar_t* const attributes[] = {L"Width",           L"Height",       L"Margin",     L"Padding",
                                              L"BorderThickness", L"CornerRadius", L"Background", L"Opacity",
                                              L"MinWidth",        L"MaxHeight"};
         for (const wchar_t* attribute : attributes)
           for (const wchar_t* value : values)
             o.Text(std::wstring(L"<Border Width='40' Height='30' BorderBrush='Blue' BorderThickness='2' ") +
                    L"Background='Red'><Border " + attribute + L"='" + value +
                    L"' Background='Green' "
                    L"BorderBrush='Black' BorderThickness='1'/></Border>");
         // The same value serves both points and both offsets, so one that is accepted gives a
         // gradient without length whose two stops coincide.
         for (const wchar_t* value : values)
           o.Text(std::wstring(L"<Border Width='40' Height='30'><Border.Background><LinearGradientBrush StartPoint='") +
                  value + L"' EndPoint='" + value + L"'><GradientStop Offset='" + value +
                  L"' Color='Red'/><GradientStop Offset='" + value +
                  L"' Color='Blue'/></LinearGradientBrush>"
                  L"</Border.Background></Border>");
       },
       "trees=[1-9][0-9]* refused=[0-9]*"},
      {"nesting",
       [](Outcomes& o) {
         // 256 levels is the deepest the builder accepts, and the expectation leaves open whether
         // this text loads. The other four are deeper and must be refused, so the summary is
         // either trees=1 refused=4 or trees=0 refused=5.
         o.Text(Nested(L"Border", 256));
         o.Text(Nested(L"Border", 257));
         o.Text(Nested(L"Panel", 257));
         // Code that recursed once for each of these levels could use up the stack, which would
         // end the child instead of giving a refusal.
         o.Text(Nested(L"Border", 100000));
         o.Text(Nested(L"Panel", 100000));
       },
       "trees=[01] refused=[45]"},
  };
  return cases;
}

// ---- The parent side ----

using ChildResult = markup_test::HostileChildResult;

bool WriteAll(const std::wstring& path, const std::string& bytes) { return markup_test::HostileWriteAll(path, bytes); }

ChildResult RunChild(const char* lpszCase) {
  // Widens character by character, which is right only for ASCII, so case names have to stay
  // ASCII.
  const std::wstring name(lpszCase, lpszCase + strlen(lpszCase));
  // The first string is the suite and name of the child test below and must be changed together
  // with it.
  return markup_test::RunHostileChild(
      {L"MarkupBuilderHostileChild.RunsTheCaseItIsGiven", L"ktp_builder_", kCaseVariable, kSummaryVariable, name, {}, kTimeLimitMs});
}

}  // namespace

// The child: runs the case its parent named and writes what the texts gave.
TEST(MarkupBuilderHostileChild, RunsTheCaseItIsGiven) {
  const std::string name = Narrow(markup_test::HostileEnvironment(kCaseVariable));
  if (name.empty()) GTEST_SKIP() << "runs only as a child of the hostile corpus";
  for (const HostileCase& c : Cases()) {
    if (name != c.name) continue;
    Outcomes outcomes;
    c.body(outcomes);
    // Written only once the whole case has run, so a child that dies on one of its texts leaves no
    // counts behind.
    ASSERT_TRUE(WriteAll(markup_test::HostileEnvironment(kSummaryVariable),
                         "trees=" + std::to_string(outcomes.trees) + " refused=" + std::to_string(outcomes.refused)));
    return;
  }
  // Reached only when no case has the given name, so a wrong name fails instead of passing with
  // nothing run.
  FAIL() << "no case " << name;
}

TEST(MarkupBuilderHostile, EveryTextGivesATreeOrNoneAndEveryTreeMeasuresAndDrawsInTime) {
  for (const HostileCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const DWORD dwStart = ::GetTickCount();
    const ChildResult child = RunChild(c.name);
    // A child that cannot start ends the whole test, while the checks after it let the remaining
    // cases run.
    ASSERT_TRUE(child.started) << "the child could not be started: error " << child.startError;
    EXPECT_FALSE(child.timedOut);
    EXPECT_EQ(0u, child.exitCode) << child.output.substr(0, 2000);
    // The expression has to match the whole summary and not just a part of it.
    EXPECT_TRUE(std::regex_match(child.summary, std::regex(c.expected))) << child.summary;
    // Unsigned subtraction gives the right time even when the tick count wraps to zero in between.
    const DWORD dwSpent = ::GetTickCount() - dwStart;
    testkit::noteWait("hostile child", dwSpent, kTimeLimitMs);
    std::printf("%s: %lu ms of %lu ms, %s\n", c.name, dwSpent, kTimeLimitMs, child.summary.c_str());
  }
}
