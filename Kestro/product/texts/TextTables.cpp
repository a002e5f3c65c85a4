/*
 * Maps each language index to its text record and hands out single texts from the record in use.
 * currentTextTable starts at English and is switched by LanguageTable::select; currentText reads
 * it on each call.
 */
#include "Kestro/product/TextTable.h"

namespace Kestro {

// The position is the language index, so the order must match the language table.
const TextTable* const textTables[kLanguageCount] = {
    &textTableEnglish,            //  0 en-US
    &textTableGerman,             //  1
    &textTableFrench,             //  2
    &textTableItalian,            //  3
    &textTableSpanish,            //  4
    &textTableKorean,             //  5
    &textTableJapanese,           //  6
    &textTableChineseTraditional, //  7
    &textTableChineseSimplified,  //  8
    &textTableDanish,             //  9
    &textTableDutch,              // 10
    &textTablePolish,             // 11
    &textTableSwedish,            // 12
    &textTablePortuguese,         // 13
    &textTableCzech,              // 14
    &textTableRussian,            // 15
    &textTableHungarian,          // 16
    &textTableEnglish,            // 17 en-GB reads the English record
    &textTableFinnish,            // 18
    &textTableTurkish,            // 19
    &textTableCroatian,           // 20
    &textTableBulgarian,          // 21
    &textTablePersian,            // 22
    &textTableArabic,             // 23
    &textTableSerbian,            // 24
    &textTableThai,               // 25
    &textTableKoreanVariant,      // 26
    &textTableHebrew,             // 27
};

// constinit guarantees that the pointer is set before any dynamic initialisation runs.
constinit const TextTable* currentTextTable = &textTableEnglish;

const wchar_t* currentText(int n)
{
    // The end marker lies outside the accepted range and is not handed out as a text.
    if (n < 0 || n >= kTextCount)
        return L"";
    const wchar_t* entry = (*currentTextTable)[n];
    return entry != nullptr ? entry : L"";
}

} // namespace Kestro
