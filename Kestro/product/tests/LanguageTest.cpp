/*
 * Pins down the language lookups by index and by Windows language id, the choice of text record,
 * and the process-wide language id and right-to-left settings. The selection tests share the
 * globals currentProduct, currentLanguage and currentTextTable, so they run in a fixture that
 * resets all three. The last test works on two singletons outside that fixture and restores them
 * by hand.
 */
#include "Kestro/product/Language.h"
#include "Kestro/product/OemProduct.h"
#include "Kestro/product/TextIds.h"

#include <gtest/gtest.h>

using namespace Kestro;

namespace {

// Each test starts from the static state and puts it back.
class LanguageState : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // Runs on both sides of a test, so a failed assertion in one test can't leave its language or
    // product to the next.
    static void reset()
    {
        currentProduct = OemProduct(0, 1);
        currentLanguage = 0;
        currentTextTable = &textTableEnglish;
    }
};

}  // namespace

TEST(LanguageTableRows, LookupsAndOutOfRangeFallbacks)
{
    EXPECT_EQ(Language::fromLangId(0x0009), 0);   // not 17
    EXPECT_EQ(Language::fromLangId(0x001A), 20);  // not 24
    EXPECT_EQ(Language::fromLangId(0x0012), 5);   // not 26
    EXPECT_EQ(Language::fromLangId(0x0004), 8);   // Traditional Chinese systems too
    // 0x7C04 and 0x0004 have the same low ten bits (4), yet give 7 and 8: the lookup can't go by
    // the primary language alone.
    EXPECT_EQ(Language::fromLangId(0x7C04), 7);
    EXPECT_EQ(Language::fromLangId(0x0041), 0);
    EXPECT_EQ(Language::fromLangId(0x000D), 27);

    // 28 is the first index past the table. Negative and far-off values must also fall back to the
    // English row instead of reading outside it.
    for (int index : {28, 40, -1, 1000}) {
        EXPECT_STREQ(Language::displayName(index), L"English");
        EXPECT_EQ(Language::primaryLangId(index), 9);
        EXPECT_STREQ(Language::localeName(index), L"en-US");
    }
    EXPECT_STREQ(Language::localeName(24), L"sr-Latn-RS");
    // The length counts characters without the closing NUL.
    EXPECT_EQ(languageTable[24].localeNameLength, 10u);
    // Rows 5 and 26 differ in their text record, not in their names.
    EXPECT_STREQ(Language::displayName(5), Language::displayName(26));
    EXPECT_STREQ(Language::localeName(5), Language::localeName(26));

    for (int index = 0; index < kLanguageCount; ++index)
        EXPECT_EQ(Language::isRightToLeft(index), index == 22 || index == 23 || index == 27) << index;
}

TEST_F(LanguageState, SetRefusesIndicesOutsideTheTable)
{
    EXPECT_TRUE(Language::set(27));
    EXPECT_EQ(currentLanguage, 27);
    EXPECT_FALSE(Language::set(28));
    EXPECT_FALSE(Language::set(-1));
    // A refused index leaves the last accepted one in place.
    EXPECT_EQ(currentLanguage, 27);
}

TEST_F(LanguageState, FindPicksTheKoreanVariantOnlyForProduct1016)
{
    EXPECT_EQ(LanguageTable::find(5, 1016), &textTableKoreanVariant);
    EXPECT_EQ(LanguageTable::find(5, 52), &textTableKorean);
    EXPECT_EQ(LanguageTable::find(26, 52), &textTableKoreanVariant);
    EXPECT_EQ(LanguageTable::find(17, 52), &textTableEnglish);
    EXPECT_EQ(LanguageTable::find(28, 52), nullptr);
    // The product rule must not bypass the range check, hence 1016 with a bad index.
    EXPECT_EQ(LanguageTable::find(-1, 1016), nullptr);
    for (int index = 0; index < kLanguageCount; ++index) EXPECT_NE(LanguageTable::find(index, 52), nullptr) << index;
}

TEST_F(LanguageState, SelectSetsLanguageAndTable)
{
    // select reads the product from this global, so it has to be set first.
    currentProduct = OemProduct(1016, 7);
    LanguageTable::select(5);
    EXPECT_EQ(currentTextTable, &textTableKoreanVariant);
    EXPECT_EQ(currentLanguage, 5);

    currentProduct = OemProduct(52, 7);
    LanguageTable::select(5);
    EXPECT_EQ(currentTextTable, &textTableKorean);

    LanguageTable::select(17);
    EXPECT_EQ(currentTextTable, &textTableEnglish);
    EXPECT_EQ(currentLanguage, 17);

    LanguageTable::select(1);
    EXPECT_EQ(currentTextTable, &textTableGerman);
    // A refused select changes neither the table nor the language, so German stays.
    LanguageTable::select(28);
    EXPECT_EQ(currentTextTable, &textTableGerman);
    EXPECT_EQ(currentLanguage, 1);
    EXPECT_STREQ(currentText(TextId::Cancel), L"Abbrechen");
    EXPECT_STREQ(currentText(kTextCount), L"");  // one past the last text
    EXPECT_STREQ(currentText(-1), L"");
}

TEST(UiLanguageState, IdAndRightToLeftStyles)
{
    EXPECT_EQ(UiLanguageId::instance().get(), 9);
    UiLanguageId::instance().set(Language::primaryLangId(23));
    EXPECT_EQ(UiLanguageId::instance().get(), 1);
    // No fixture resets this singleton, so the starting value 9 goes back here.
    UiLanguageId::instance().set(9);

    RightToLeft& rtl = RightToLeft::instance();
    EXPECT_FALSE(rtl.isOn());
    EXPECT_EQ(rtl.drawTextFlags(), 0u);
    rtl.set(true);
    EXPECT_TRUE(rtl.isOn());
    EXPECT_EQ(rtl.drawTextFlags(), 0x20000u);  // DT_RTLREADING
    EXPECT_EQ(rtl.windowExStyle(), 0x2000u);   // WS_EX_RTLREADING
    rtl.set(false);
    EXPECT_EQ(rtl.drawTextFlags(), 0u);
    EXPECT_EQ(rtl.windowExStyle(), 0u);
    EXPECT_EQ(&rtl, &RightToLeft::instance());
}
