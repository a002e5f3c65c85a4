#pragma once
// The user's preferred UI languages and the process's own list, which puts
// the chosen language first so that system dialogs and resources loaded by
// the process follow it.
//
// The two system calls go through a replaceable table so that tests can feed
// a user list and capture what the process list would become (Wine's
// SetProcessPreferredUILanguages does nothing). Replace it only while no
// other thread uses these functions.

#include <windows.h>

#include <string>
#include <vector>

namespace Kestro {

struct UiLanguageApi {
    BOOL(WINAPI* getUserPreferredUILanguages)(DWORD flags, PULONG count, PZZWSTR buffer, PULONG bufferSize);
    BOOL(WINAPI* setProcessPreferredUILanguages)(DWORD flags, PCZZWSTR languages, PULONG count);
};

// Installs api (a null member restores the system function); returns the
// table in force before.
UiLanguageApi setUiLanguageApiForTesting(const UiLanguageApi& api);

// Appends the user's preferred UI languages as locale names, in the user's
// order. True when the list is not empty afterwards; on a failed query the
// list is untouched and the result false.
bool userPreferredUiLanguages(std::vector<std::wstring>& list);

// What the process list becomes for a locale name, given the user's list.
struct ProcessUiLanguageOrder {
    bool followUser = false;          // the user's own order already leads with it
    std::vector<std::wstring> order;  // the new list when followUser is false
};

// Languages match on their first two characters ("en-GB" matches "en-US").
// A matching entry moves to the front; with none, the locale name leads,
// followed by the user's first English entry, then the rest in the user's
// order.
ProcessUiLanguageOrder processUiLanguageOrder(
    const std::vector<std::wstring>& userLanguages, const std::wstring& localeName);

// Applies processUiLanguageOrder to the process (null counts as empty).
// False when the user's list cannot be read or the system refuses the list.
bool setProcessUiLanguage(const wchar_t* localeName);

}  // namespace Kestro
