// Checks over every text record: complete, closed by the marker, and carrying
// exactly the English entry's format specifiers in the same order and its
// line breaks, since callers fill the specifiers positionally.
#include "Kestro/product/Language.h"
#include "Kestro/product/TextTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace Kestro;

namespace {

// Every conversion in a text, "%%" included, in order ("%s", "%d", ...).
std::vector<std::wstring> specifiers(const wchar_t* text)
{
    // Flags, width, precision and length characters are collected up to the conversion letter, so
    // "%02d" is kept whole. In "%%" the second sign is taken as the conversion and doesn't start a
    // new specifier. A lone percent sign followed by a blank counts as well: "5% off" yields "%
    // o".
    std::vector<std::wstring> found;
    for (const wchar_t* p = text; *p != 0; ++p) {
        if (*p != L'%') continue;
        std::wstring spec = L"%";
        ++p;
        while (*p != 0 && std::wstring(L"-+ #0123456789.lhI").find(*p) != std::wstring::npos) spec.push_back(*p++);
        // The text ended inside a specifier. Going on would let the loop step past the terminating
        // NUL.
        if (*p == 0) break;
        spec.push_back(*p);
        found.push_back(spec);
    }
    return found;
}

size_t lineBreaks(const wchar_t* text)
{
    return std::count(text, text + wcslen(text), L'\n');
}

std::string narrow(const wchar_t* text)
{
    std::string out;
    // Used for failure messages only: each character outside ASCII becomes one question mark, so
    // the length stays the same.
    for (const wchar_t* p = text; *p; ++p) out.push_back(*p < 0x80 ? static_cast<char>(*p) : '?');
    return out;
}

}  // namespace

TEST(TextTables, EverySlotHoldsACompleteRecord)
{
    for (int language = 0; language < kLanguageCount; ++language) {
        const TextTable* table = textTables[language];
        // The null checks are assertions because the lines after them dereference the pointers.
        ASSERT_NE(table, nullptr) << language;
        ASSERT_TRUE(table->present()) << language;
        for (int n = 0; n < kTextCount; ++n) {
            ASSERT_NE((*table)[n], nullptr) << "language " << language << " entry " << n;
            EXPECT_NE((*table)[n][0], L'\0') << "language " << language << " entry " << n;
        }
        // An entry missing from a record or added to it would shift the marker away from this
        // index.
        EXPECT_STREQ((*table)[kTextMarkerIndex], L"END_OF_STRING_TABLE") << language;
    }
    // Index 17 shares the English record, whereas 26 has a record of its own even though its texts
    // equal the Korean ones.
    EXPECT_EQ(textTables[17], textTables[0]);
    EXPECT_NE(textTables[26], textTables[5]);
    EXPECT_EQ(currentTextTable, &textTableEnglish);
}

TEST(TextTables, TranslationsKeepSpecifiersAndLineBreaks)
{
    const TextTable& english = textTableEnglish;
    // Starts at 1 because English is the reference.
    for (int language = 1; language < kLanguageCount; ++language) {
        const TextTable& table = *textTables[language];
        for (int n = 0; n < kTextCount; ++n) {
            // The lists are compared in order. Entry 52 takes a string and then a number; a
            // translation that swapped them would make the formatting call read the wrong argument
            // types.
            EXPECT_EQ(specifiers(table[n]), specifiers(english[n]))
                << "language " << language << " entry " << n << ": " << narrow(table[n]);
            // Entry 80, the legal notice, may break its lines differently. Its specifiers are
            // still compared above.
            if (n != 80) {
                EXPECT_EQ(lineBreaks(table[n]), lineBreaks(english[n])) << "language " << language << " entry " << n;
            }
        }
    }
}

TEST(TextTables, EnglishRecordIsTheReferenceText)
{
    const TextTable& en = textTableEnglish;
    EXPECT_STREQ(en[0], L"Notice");
    EXPECT_STREQ(en[12], L"Click \"Close\" to exit.");
    // The doubled backslashes are C++ escapes; the text shown has single ones.
    EXPECT_STREQ(en[31], L"Execute \"\\bin\\Uninstall.exe\" to uninstall manually.");
    EXPECT_STREQ(en[82], L"Welcome to the %s Setup Wizard");
    EXPECT_STREQ(en[115], L"Restart");
    // These two lists fix the argument order that callers have to supply.
    EXPECT_EQ(specifiers(en[47]), (std::vector<std::wstring> {L"%s", L"%s"}));
    EXPECT_EQ(specifiers(en[52]), (std::vector<std::wstring> {L"%s", L"%d"}));
}

TEST(TextTables, RepeatedEntriesStayIdenticalInEveryLanguage)
{
    // Entries 35, 37 and 41 are one message shown by three checks.
    for (int language = 0; language < kLanguageCount; ++language) {
        const TextTable& table = *textTables[language];
        // Compares characters, so the entries need not share one string.
        EXPECT_STREQ(table[35], table[37]) << language;
        EXPECT_STREQ(table[35], table[41]) << language;
    }
}

TEST(TextTables, TranslatedRecordsAreTranslated)
{
    const TextTable& english = textTableEnglish;
    for (int language = 1; language < kLanguageCount; ++language) {
        // This index points to the English record itself, so all its entries would count as
        // untranslated.
        if (language == 17) continue;
        const TextTable& table = *textTables[language];
        int same = 0;
        // The comparison adds 1 for each entry equal to the English one.
        for (int n = 0; n < kTextCount; ++n) same += wcscmp(table[n], english[n]) == 0;
        if (language == kLanguageThai) {
            // 103 equal and 13 translated entries make 116 texts. The number has to be adjusted
            // when a text is added or another Thai entry is translated.
            EXPECT_EQ(same, 103) << "Thai keeps all but 13 entries in English";
        } else {
            // Leaves room for short words that are spelled alike in both languages.
            EXPECT_LE(same, 8) << "language " << language;
        }
        EXPECT_STRNE(table[80], english[80]) << "legal notice of language " << language;
    }
    for (int n = 0; n < kTextCount; ++n) EXPECT_STREQ(textTableKoreanVariant[n], textTableKorean[n]) << n;
}

TEST(TextTables, FileNamesAndProductWordsSurviveTranslation)
{
    // Names the user has to find or type stay as they are in every language.
    struct Kept {
        int entry;
        const wchar_t* word;
    };
    // The words are searched for in the unformatted text, which is why some contain "%s", and
    // upper and lower case must match.
    const Kept kept[] = {
        {31, L"\\bin\\Uninstall.exe"},
        {55, L"%s.msi"},
        {57, L".NET Framework %s"},
        {57, L"VCRedist %s"},
        {68, L"%s.znx"},
        {78, L"%s.znx"},
        {106, L"Bonjour"},
    };
    for (int language = 0; language < kLanguageCount; ++language) {
        for (const Kept& k : kept)
            EXPECT_NE(wcsstr((*textTables[language])[k.entry], k.word), nullptr)
                << "language " << language << " entry " << k.entry;
    }
}

TEST(TextTables, LanguageSelectorCaptionsReadWellWithoutTheName)
{
    // The selector drops "%s" from text 102 and trims: the specifier must sit
    // at one end so no dangling word is left.
    for (int language = 0; language < kLanguageCount; ++language) {
        const std::wstring caption = (*textTables[language])[102];
        // rfind with position 0 looks only at the start of the text, so this is a plain prefix
        // test.
        const bool atStart = caption.rfind(L"%s ", 0) == 0;
        // The size check has to come first: for a shorter caption size() - 3 would wrap around to
        // a huge position and compare would throw. For "Ab %s" it compares the three characters
        // from position 2.
        const bool atEnd = caption.size() >= 3 && caption.compare(caption.size() - 3, 3, L" %s") == 0;
        EXPECT_TRUE(atStart || atEnd) << "language " << language;
    }
}
