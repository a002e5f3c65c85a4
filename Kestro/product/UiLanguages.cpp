/*
 * Reads the user's preferred UI languages, arranges them around a chosen locale and hands the
 * result to the system as the process's own list. setProcessUiLanguage runs the whole path:
 * userPreferredUiLanguages fetches and splits the list, processUiLanguageOrder arranges it without
 * any system call, and the names are then packed into one block. Both system calls go through two
 * function pointers that start at the real functions, so a replacement must be installed before
 * the path runs.
 */
#include "Kestro/product/UiLanguages.h"

#include <algorithm>
#include <atomic>

namespace Kestro {

namespace {

// Each pointer is atomic by itself, but the two are not exchanged as one step.
std::atomic<decltype(UiLanguageApi::getUserPreferredUILanguages)> g_getUser {&GetUserPreferredUILanguages};
std::atomic<decltype(UiLanguageApi::setProcessPreferredUILanguages)> g_setProcess {&SetProcessPreferredUILanguages};

// The first two characters (fewer for a shorter name).
std::wstring prefixOf(const std::wstring& name)
{
    return name.substr(0, 2);
}

}  // namespace

UiLanguageApi setUiLanguageApiForTesting(const UiLanguageApi& api)
{
    // Passing this value back to the function later reinstates the pair that was in force.
    UiLanguageApi previous {g_getUser.load(), g_setProcess.load()};
    g_getUser.store(api.getUserPreferredUILanguages ? api.getUserPreferredUILanguages : &GetUserPreferredUILanguages);
    g_setProcess.store(
        api.setProcessPreferredUILanguages ? api.setProcessPreferredUILanguages : &SetProcessPreferredUILanguages);
    return previous;
}

bool userPreferredUiLanguages(std::vector<std::wstring>& list)
{
    const auto getUser = g_getUser.load();
    ULONG count = 0;
    ULONG size = 0;
    // With no buffer and a size of 0 the call only reports how many characters are needed.
    if (!getUser(MUI_LANGUAGE_NAME, &count, nullptr, &size)) return false;

    // The extra unit keeps the buffer non-empty even for a reported size of 0; the second call is
    // still told only size.
    std::vector<wchar_t> buffer(size + 1, L'\0');
    ULONG filled = size;
    if (!getUser(MUI_LANGUAGE_NAME, &count, buffer.data(), &filled)) return false;

    // The reported length counts the closing NULs; never trust it beyond the
    // buffer we own.
    const size_t length = std::min<size_t>(filled, size);
    std::wstring current;
    for (size_t i = 0; i < length; ++i) {
        const wchar_t unit = buffer[i];
        // A bar ends a name just as a NUL does, so "de-DE|en-US" gives two entries. Empty pieces
        // are dropped, which also absorbs the list's double NUL.
        if (unit == L'\0' || unit == L'|') {
            if (!current.empty()) list.push_back(std::move(current));
            // A moved-from string has no guaranteed content, so it is emptied before the next name
            // starts.
            current.clear();
        } else {
            current.push_back(unit);
        }
    }
    if (!current.empty()) list.push_back(std::move(current));
    return !list.empty();
}

ProcessUiLanguageOrder processUiLanguageOrder(
    const std::vector<std::wstring>& userLanguages, const std::wstring& localeName)
{
    ProcessUiLanguageOrder result;
    const std::wstring prefix = prefixOf(localeName);
    const auto matches = [&prefix](const std::wstring& entry) { return prefixOf(entry) == prefix; };

    const auto matched = std::find_if(userLanguages.begin(), userLanguages.end(), matches);
    // For an empty user list begin equals end, so the first test alone would wrongly report a
    // match.
    if (matched == userLanguages.begin() && matched != userLanguages.end()) {
        result.followUser = true;
        return result;
    }

    std::vector<std::wstring> rest = userLanguages;
    if (matched != userLanguages.end()) {
        const auto index = matched - userLanguages.begin();
        // The user's own entry leads, not localeName: {"de-DE", "fr-CA"} with "fr-FR" becomes
        // {"fr-CA", "de-DE"}.
        result.order.push_back(rest[index]);
        rest.erase(rest.begin() + index);
    } else {
        result.order.push_back(localeName);
        const auto english = std::find_if(
            rest.begin(), rest.end(), [](const std::wstring& entry) { return prefixOf(entry) == L"en"; });
        // {"de-DE", "en-US"} with "ja-JP" becomes {"ja-JP", "en-US", "de-DE"}. Erasing the entry
        // keeps it from appearing twice.
        if (english != rest.end()) {
            result.order.push_back(*english);
            rest.erase(english);
        }
    }
    result.order.insert(result.order.end(), rest.begin(), rest.end());
    return result;
}

bool setProcessUiLanguage(const wchar_t* localeName)
{
    std::vector<std::wstring> user;
    if (!userPreferredUiLanguages(user)) return false;

    const ProcessUiLanguageOrder order = processUiLanguageOrder(user, localeName != nullptr ? localeName : L"");
    const auto setProcess = g_setProcess.load();
    // A null list clears the process's own list, so the user's order applies again.
    if (order.followUser) return setProcess(MUI_LANGUAGE_NAME, nullptr, nullptr) != FALSE;

    std::wstring multi;
    for (const std::wstring& name : order.order) {
        multi += name;
        multi.push_back(L'\0');
    }
    // Each name already has its NUL; this second one ends the whole list.
    multi.push_back(L'\0');
    ULONG count = 0;
    return setProcess(MUI_LANGUAGE_NAME, multi.c_str(), &count) != FALSE;
}

}  // namespace Kestro
