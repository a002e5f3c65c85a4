#pragma once
// The built-in dialog texts: one record of 116 texts per language, closed by a
// marker entry. Records are constant data laid down at compile time, so they
// can be read from any thread and before any start-up code has run.
//
// Entry n of every record holds the same message; format specifiers ("%s",
// "%d") stand in the same order in every language because the callers fill
// them positionally.

#include <cstddef>

namespace Kestro {

inline constexpr int kTextCount = 116;               // real texts per record
inline constexpr int kTextMarkerIndex = kTextCount;  // the closing marker's slot
inline constexpr const wchar_t* kTextTableMarker = L"END_OF_STRING_TABLE";

// The texts' names and numbers (TextIds.h).
enum class TextId : int;

struct TextTable {
    const wchar_t* entries[kTextCount + 1];

    // Entry n; callers pass the fixed text numbers, so n is trusted.
    constexpr const wchar_t* operator[](int n) const { return entries[n]; }
    constexpr const wchar_t* operator[](TextId id) const { return entries[static_cast<int>(id)]; }
    // A record whose first entry is missing counts as absent.
    constexpr bool present() const { return entries[0] != nullptr; }
};

namespace detail {
constexpr bool sameText(const wchar_t* a, const wchar_t* b)
{
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}
}  // namespace detail

// Used to lay down every record: a missing entry or a missing marker stops the
// build here instead of showing an empty caption to a user later.
consteval TextTable checkedTextTable(TextTable table)
{
    for (int i = 0; i < kTextCount; ++i) {
        if (table.entries[i] == nullptr) throw "text record has a missing entry";
    }
    if (table.entries[kTextMarkerIndex] == nullptr
        || !detail::sameText(table.entries[kTextMarkerIndex], kTextTableMarker))
        throw "text record is not closed by its marker";
    return table;
}

// The records, one per language that has its own texts. Slot 17 (English, UK)
// uses the English record; slot 26 is the Korean variant's own record.
extern const TextTable textTableEnglish;
extern const TextTable textTableGerman;
extern const TextTable textTableFrench;
extern const TextTable textTableItalian;
extern const TextTable textTableSpanish;
extern const TextTable textTableKorean;
extern const TextTable textTableJapanese;
extern const TextTable textTableChineseTraditional;
extern const TextTable textTableChineseSimplified;
extern const TextTable textTableDanish;
extern const TextTable textTableDutch;
extern const TextTable textTablePolish;
extern const TextTable textTableSwedish;
extern const TextTable textTablePortuguese;
extern const TextTable textTableCzech;
extern const TextTable textTableRussian;
extern const TextTable textTableHungarian;
extern const TextTable textTableFinnish;
extern const TextTable textTableTurkish;
extern const TextTable textTableCroatian;
extern const TextTable textTableBulgarian;
extern const TextTable textTablePersian;
extern const TextTable textTableArabic;
extern const TextTable textTableSerbian;
extern const TextTable textTableThai;
extern const TextTable textTableKoreanVariant;
extern const TextTable textTableHebrew;

inline constexpr int kLanguageCount = 28;

// Indexed by language (0 to 27); every slot holds a complete record.
extern const TextTable* const textTables[kLanguageCount];

// The table every dialog reads when it builds a caption or a message. Starts
// at the English record so texts exist before a language is selected; only
// the UI thread changes it (LanguageTable::select).
extern const TextTable* currentTextTable;

// Entry n of the current table; an empty text for a number outside 0 to 115.
// Program code names its texts instead: currentText(TextId) in TextIds.h.
const wchar_t* currentText(int n);

}  // namespace Kestro
