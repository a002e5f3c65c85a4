#pragma once
// The 28 user-interface languages, the process-wide language state and the
// choice of text record for the current product.
//
// Threads: currentLanguage and currentTextTable are written only on the UI
// thread (start-up, the setup sequence, the language page) and read from any
// thread afterwards. UiLanguageId and RightToLeft are created on first use
// (thread-safe function-local statics) and live until exit.

#include "Kestro/product/TextTable.h"

#include <atomic>
#include <cstdint>

namespace Kestro {

// Indices with a special role.
inline constexpr int kLanguageEnglish = 0;
inline constexpr int kLanguageKorean = 5;
inline constexpr int kLanguageJapanese = 6;
inline constexpr int kLanguageEnglishUk = 17;
inline constexpr int kLanguagePersian = 22;
inline constexpr int kLanguageArabic = 23;
inline constexpr int kLanguageThai = 25;
inline constexpr int kLanguageKoreanVariant = 26;
inline constexpr int kLanguageHebrew = 27;

struct LanguageRow {
    const wchar_t* localeName;
    uint32_t localeNameLength;
    uint16_t primaryLangId;
    const wchar_t* displayName;
};

extern const LanguageRow languageTable[kLanguageCount];

// The current language index, 0 to 27; statically English.
extern int currentLanguage;

class Language {
public:
    // Stores the index; false and no change for an index outside 0 to 27.
    static bool set(int index) noexcept;
    // The first row with this primary language id; 0 when none has it.
    static int fromLangId(uint16_t langId) noexcept;
    // Row values; English's for an index outside 0 to 27.
    static const wchar_t* displayName(int index) noexcept;
    static uint16_t primaryLangId(int index) noexcept;
    static const wchar_t* localeName(int index) noexcept;
    // Makes the current language the first preferred UI language of the
    // process (see UiLanguages.h). False when that could not be done.
    static bool applyToProcess();
    // Persian, Arabic and Hebrew.
    static bool isRightToLeft(int index) noexcept;
};

class LanguageTable {
public:
    // The record for a language of a product, or null when there is none.
    // Product 1016 reads Korean from the Korean variant's record.
    static const TextTable* find(int index, int32_t productId) noexcept;
    // Selects the language and its record for currentProduct; an index
    // outside 0 to 27 changes nothing; a missing record falls back to English.
    static void select(int index) noexcept;
};

// The primary language id the dialog fonts follow; 9 (English) until start-up
// stores the selected language's.
class UiLanguageId {
public:
    static UiLanguageId& instance();
    uint16_t get() const noexcept { return m_langId.load(std::memory_order_relaxed); }
    void set(uint16_t langId) noexcept { m_langId.store(langId, std::memory_order_relaxed); }

private:
    UiLanguageId() = default;
    std::atomic<uint16_t> m_langId {0x0009};
};

// The right-to-left state and the two style values dialog code ORs into its
// text drawing (DT_RTLREADING) and window creation (WS_EX_RTLREADING).
class RightToLeft {
public:
    static RightToLeft& instance();
    void set(bool on) noexcept;
    bool isOn() const noexcept { return m_on.load(std::memory_order_relaxed); }
    uint32_t drawTextFlags() const noexcept { return m_drawTextFlags.load(std::memory_order_relaxed); }
    uint32_t windowExStyle() const noexcept { return m_exStyle.load(std::memory_order_relaxed); }

private:
    RightToLeft() = default;
    std::atomic<bool> m_on {false};
    std::atomic<uint32_t> m_drawTextFlags {0};
    std::atomic<uint32_t> m_exStyle {0};
};

}  // namespace Kestro
