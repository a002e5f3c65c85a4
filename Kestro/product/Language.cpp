/*
 * Holds the language table and the current index, and matches that index with a text record.
 * Language answers questions about rows and stores the index; LanguageTable::select builds on it
 * to change index and currentTextTable together. The product must be set before select, because
 * the record depends on currentProduct. UiLanguageId and RightToLeft are separate states that
 * select does not update, so a caller changing the language has to set them itself.
 */
#include "Kestro/product/Language.h"

#include "Kestro/product/OemProduct.h"
#include "Kestro/product/UiLanguages.h"

namespace Kestro {

// clang-format off
#define KESTRO_LANGUAGE_ROW(locale, id, name) {locale, sizeof(locale) / sizeof(wchar_t) - 1, id, name}
// clang-format on

const LanguageRow languageTable[kLanguageCount] = {
    KESTRO_LANGUAGE_ROW(L"en-US", 0x0009, L"English"),
    KESTRO_LANGUAGE_ROW(L"de-DE", 0x0007, L"Deutsch (German)"),
    KESTRO_LANGUAGE_ROW(L"fr-FR", 0x000C, L"Français (French)"),
    KESTRO_LANGUAGE_ROW(L"it-IT", 0x0010, L"Italiano (Italian)"),
    KESTRO_LANGUAGE_ROW(L"es-ES", 0x000A, L"Español (Spanish)"),
    KESTRO_LANGUAGE_ROW(L"ko-KR", 0x0012, L"한국어 (Korean)"),
    KESTRO_LANGUAGE_ROW(L"ja-JP", 0x0011, L"日本語 (Japanese)"),
    // The Traditional Chinese language id, where the other rows hold a bare
    // primary id, so that a plain 0x0004 lookup finds Simplified Chinese.
    KESTRO_LANGUAGE_ROW(L"zh-TW", 0x7C04, L"繁體中文 (Chinese-Taiwan)"),
    KESTRO_LANGUAGE_ROW(L"zh-CN", 0x0004, L"简体中文 (Chinese-PRC)"),
    KESTRO_LANGUAGE_ROW(L"da-DK", 0x0006, L"Dansk (Danish)"),
    KESTRO_LANGUAGE_ROW(L"nl-NL", 0x0013, L"Nederlands (Dutch)"),
    KESTRO_LANGUAGE_ROW(L"pl-PL", 0x0015, L"Polski (Polish)"),
    KESTRO_LANGUAGE_ROW(L"sv-SE", 0x001D, L"Svenska (Swedish)"),
    KESTRO_LANGUAGE_ROW(L"pt-PT", 0x0016, L"Português (Portuguese)"),
    KESTRO_LANGUAGE_ROW(L"cs-CZ", 0x0005, L"Česky (Czech)"),
    KESTRO_LANGUAGE_ROW(L"ru-RU", 0x0019, L"Русский (Russian)"),
    KESTRO_LANGUAGE_ROW(L"hu-HU", 0x000E, L"Magyar (Hungarian)"),
    KESTRO_LANGUAGE_ROW(L"en-GB", 0x0009, L"English (UK)"),
    KESTRO_LANGUAGE_ROW(L"fi-FI", 0x000B, L"Suomalainen (Finnish)"),
    KESTRO_LANGUAGE_ROW(L"tr-TR", 0x001F, L"Türkçe (Turkish)"),
    KESTRO_LANGUAGE_ROW(L"hr-HR", 0x001A, L"Hrvatski (Croatian)"),
    KESTRO_LANGUAGE_ROW(L"bg-BG", 0x0002, L"Български (Bulgarian)"),
    KESTRO_LANGUAGE_ROW(L"fa-IR", 0x0029, L"فارسی (Persian)"),
    KESTRO_LANGUAGE_ROW(L"ar-SA", 0x0001, L"اَلْعَرَبِيَّةُ (Arabic)"),
    KESTRO_LANGUAGE_ROW(L"sr-Latn-RS", 0x001A, L"Srpski (Serbian)"),
    KESTRO_LANGUAGE_ROW(L"th-TH", 0x001E, L"ภาษาไทย (Thai)"),
    KESTRO_LANGUAGE_ROW(L"ko-KR", 0x0012, L"한국어 (Korean)"),
    KESTRO_LANGUAGE_ROW(L"he-IL", 0x000D, L"עִבְרִית (Hebrew)"),
};

#undef KESTRO_LANGUAGE_ROW

// Language::set is the checked way to change this; a direct assignment skips the range test.
int currentLanguage = kLanguageEnglish;

namespace {

bool inRange(int index) noexcept
{
    // The cast turns a negative index into a huge number (-1 becomes 4294967295), so one
    // comparison covers both ends.
    return static_cast<unsigned>(index) < static_cast<unsigned>(kLanguageCount);
}

}  // namespace

bool Language::set(int index) noexcept
{
    if (!inRange(index)) return false;
    currentLanguage = index;
    return true;
}

// Row order decides between rows sharing an id: 0x0009 gives 0 and not 17, 0x0012 gives 5 and not
// 26, and 0x001A gives 20 (Croatian) and not 24 (Serbian). The id is compared whole, so a full
// language id such as 0x0407 matches no row and yields English; callers must strip the sublanguage
// first.
int Language::fromLangId(uint16_t langId) noexcept
{
    for (int i = 0; i < kLanguageCount; ++i) {
        if (languageTable[i].primaryLangId == langId) return i;
    }
    return kLanguageEnglish;
}

const wchar_t* Language::displayName(int index) noexcept
{
    return languageTable[inRange(index) ? index : kLanguageEnglish].displayName;
}

uint16_t Language::primaryLangId(int index) noexcept
{
    return languageTable[inRange(index) ? index : kLanguageEnglish].primaryLangId;
}

const wchar_t* Language::localeName(int index) noexcept
{
    return languageTable[inRange(index) ? index : kLanguageEnglish].localeName;
}

// Works on the stored index, so set or select has to come first.
bool Language::applyToProcess()
{
    return setProcessUiLanguage(localeName(currentLanguage));
}

bool Language::isRightToLeft(int index) noexcept
{
    return index == kLanguagePersian || index == kLanguageArabic || index == kLanguageHebrew;
}

const TextTable* LanguageTable::find(int index, int32_t productId) noexcept
{
    // Only the local index changes, from 5 to 26, and that value needs no range test. The stored
    // language stays 5 for product 1016.
    if (index == kLanguageKorean && productId == 1016)
        index = kLanguageKoreanVariant;
    else if (!inRange(index))
        return nullptr;
    const TextTable* table = textTables[index];
    // A record that exists but reports itself as not present is treated like a missing one.
    if (table == nullptr || !table->present()) return nullptr;
    return table;
}

void LanguageTable::select(int index) noexcept
{
    // Storing the index first doubles as the range check, so an invalid index leaves both language
    // and text record alone.
    if (!Language::set(index)) return;
    const TextTable* table = find(index, currentProduct.productId);
    if (table == nullptr) {
        // Index and record must move back together; otherwise currentLanguage would name a
        // language whose texts are not shown.
        Language::set(kLanguageEnglish);
        table = &textTableEnglish;
    }
    currentTextTable = table;
}

UiLanguageId& UiLanguageId::instance()
{
    static UiLanguageId value;
    return value;
}

RightToLeft& RightToLeft::instance()
{
    static RightToLeft value;
    return value;
}

// Off stores zeros, so callers can OR the two style values in without asking isOn first. On stores
// 0x20000 and 0x2000.
void RightToLeft::set(bool on) noexcept
{
    constexpr uint32_t kDtRtlReading = 1u << 17;    // DT_RTLREADING
    constexpr uint32_t kWsExRtlReading = 1u << 13;  // WS_EX_RTLREADING
    m_on.store(on, std::memory_order_relaxed);
    m_drawTextFlags.store(on ? kDtRtlReading : 0, std::memory_order_relaxed);
    m_exStyle.store(on ? kWsExRtlReading : 0, std::memory_order_relaxed);
}

}  // namespace Kestro
