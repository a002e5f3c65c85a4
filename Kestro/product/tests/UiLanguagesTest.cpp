#include "Kestro/product/Language.h"
#include "Kestro/product/UiLanguages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Kestro;

namespace {

// Stand-ins for the two system calls: a user list to report and a record of
// what the process list was set to.
struct FakeSystem {
    std::wstring userMulti;  // names separated and closed by NULs
    bool failUser = false;
    bool setCalled = false;
    bool setWithoutList = false;
    std::vector<std::wstring> processList;
};
FakeSystem* g_fake = nullptr;

BOOL WINAPI fakeGetUser(DWORD, PULONG count, PZZWSTR buffer, PULONG size)
{
    if (g_fake->failUser) return FALSE;
    const ULONG needed = static_cast<ULONG>(g_fake->userMulti.size());
    *count = 0;
    if (buffer == nullptr) {
        *size = needed;
        return TRUE;
    }
    if (*size < needed) return FALSE;
    std::copy(g_fake->userMulti.begin(), g_fake->userMulti.end(), buffer);
    *size = needed;
    return TRUE;
}

BOOL WINAPI fakeSetProcess(DWORD, PCZZWSTR languages, PULONG)
{
    g_fake->setCalled = true;
    g_fake->setWithoutList = languages == nullptr;
    for (const wchar_t* p = languages; p != nullptr && *p != 0; p += wcslen(p) + 1) g_fake->processList.emplace_back(p);
    return TRUE;
}

std::wstring multi(const std::vector<std::wstring>& names)
{
    std::wstring out;
    for (const std::wstring& name : names) {
        out += name;
        out.push_back(L'\0');
    }
    out.push_back(L'\0');
    return out;
}

class UiLanguagesFake : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_fake = &fake;
        previous = setUiLanguageApiForTesting({&fakeGetUser, &fakeSetProcess});
    }
    void TearDown() override
    {
        setUiLanguageApiForTesting(previous);
        g_fake = nullptr;
    }
    FakeSystem fake;
    UiLanguageApi previous {};
};

}  // namespace

TEST(UiLanguageOrder, ReorderCases)
{
    struct Case {
        std::vector<std::wstring> user;
        std::wstring locale;
        bool followUser;
        std::vector<std::wstring> order;
    };
    const Case cases[] = {
        {{L"en-GB", L"de-DE"}, L"en-US", true, {}},
        {{L"en-US", L"de-DE"}, L"de-DE", false, {L"de-DE", L"en-US"}},
        {{L"fr-FR", L"en-GB", L"it-IT"}, L"ko-KR", false, {L"ko-KR", L"en-GB", L"fr-FR", L"it-IT"}},
        {{L"fr-FR"}, L"ko-KR", false, {L"ko-KR", L"fr-FR"}},
        // The matched entry keeps its own region; the rest keep their order.
        {{L"fr-FR", L"it-IT", L"de-AT", L"en-US"}, L"de-DE", false, {L"de-AT", L"fr-FR", L"it-IT", L"en-US"}},
        // Only the first English entry is pulled forward.
        {{L"fr-FR", L"en-US", L"en-GB"}, L"ja-JP", false, {L"ja-JP", L"en-US", L"fr-FR", L"en-GB"}},
        // "sr-Latn-RS" and "hr-HR" share no prefix; Serbian leads.
        {{L"hr-HR"}, L"sr-Latn-RS", false, {L"sr-Latn-RS", L"hr-HR"}},
        // Case matters: "EN-us" is not English.
        {{L"EN-us"}, L"en-US", false, {L"en-US", L"EN-us"}},
    };
    for (const Case& c : cases) {
        const ProcessUiLanguageOrder result = processUiLanguageOrder(c.user, c.locale);
        EXPECT_EQ(result.followUser, c.followUser) << c.locale.size();
        EXPECT_EQ(result.order, c.order);
    }
}

TEST_F(UiLanguagesFake, ReadsTheUserListInOrder)
{
    fake.userMulti = multi({L"fr-FR", L"en-GB", L"it-IT"});
    std::vector<std::wstring> list = {L"kept"};
    ASSERT_TRUE(userPreferredUiLanguages(list));
    EXPECT_EQ(list, (std::vector<std::wstring> {L"kept", L"fr-FR", L"en-GB", L"it-IT"}));

    fake.failUser = true;
    std::vector<std::wstring> untouched = {L"x"};
    EXPECT_FALSE(userPreferredUiLanguages(untouched));
    EXPECT_EQ(untouched, (std::vector<std::wstring> {L"x"}));

    fake.failUser = false;
    fake.userMulti = std::wstring(2, L'\0');
    std::vector<std::wstring> none;
    EXPECT_FALSE(userPreferredUiLanguages(none));
}

TEST_F(UiLanguagesFake, ApplyPutsTheLanguageFirst)
{
    fake.userMulti = multi({L"fr-FR", L"en-GB", L"it-IT"});
    ASSERT_TRUE(setProcessUiLanguage(L"ko-KR"));
    EXPECT_EQ(fake.processList, (std::vector<std::wstring> {L"ko-KR", L"en-GB", L"fr-FR", L"it-IT"}));

    fake = FakeSystem {multi({L"en-GB", L"de-DE"})};
    const int saved = currentLanguage;
    currentLanguage = 0;
    ASSERT_TRUE(Language::applyToProcess());
    EXPECT_TRUE(fake.setCalled);
    EXPECT_TRUE(fake.setWithoutList);
    currentLanguage = saved;

    fake = FakeSystem {};
    fake.failUser = true;
    EXPECT_FALSE(setProcessUiLanguage(L"de-DE"));
    EXPECT_FALSE(fake.setCalled);
}

// Wine reports en-US unless the process runs under another LC_ALL; the ctest
// entry "product_ui_languages_de" runs this test with LC_ALL=de_DE.UTF-8.
TEST(UiLanguagesSystem, UserListFollowsTheLocaleItRunsUnder)
{
    const char* expected = std::getenv("KESTRO_EXPECT_UI_LANGUAGE");
    std::vector<std::wstring> list;
    ASSERT_TRUE(userPreferredUiLanguages(list));
    ASSERT_FALSE(list.empty());
    if (expected != nullptr) {
        const std::wstring wanted(expected, expected + strlen(expected));
        EXPECT_EQ(list.front(), wanted);
        // The German record's language is already first: the process follows
        // the user's own list.
        EXPECT_TRUE(processUiLanguageOrder(list, Language::localeName(1)).followUser);
    }
    // The real system call accepts the list (a stub under Wine).
    EXPECT_TRUE(setProcessUiLanguage(Language::localeName(15)));
}
