#pragma once
// The language Setup speaks: the one an earlier run saved (when the product
// still offers it) or the product's default, and saving the chosen one
// where the installed client and the next Setup find it: DWORD "LANGUAGE"
// under "Software\TAVRO\TAVRO_Launcher\UI" (32-bit view), HKLM and, unless
// this program is of kind 4, HKCU. applyLanguage makes a language current
// for the whole process. UI thread.

#include <cstdint>

namespace Kestro {

int savedOrDefaultLanguage(int32_t productId);
// The success of the last write attempted.
bool saveLanguage(int languageIndex);

// Selects the language's text table and puts it first in the process's UI
// languages. Right-to-left is switched on for Persian, Arabic and Hebrew;
// with switchOff it is also switched off for every other language.
void applyLanguage(int languageIndex, bool switchOff);

}  // namespace Kestro
