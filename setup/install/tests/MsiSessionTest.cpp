// The Windows Installer layer against a stand-in function table: what the
// session asks of msi.dll, how the external UI handler answers each message,
// and what progress it hands on. The real msi.dll is exercised by the package
// installer tests.
#include "setup/install/MsiSession.h"
#include "setup/install/tests/FamilyValues.h"

#include "Kestro/product/OemProduct.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace Kestro;

namespace {

struct Calls {
    std::vector<std::wstring> log;
    INSTALLUI_HANDLERW handler = nullptr;
    DWORD filter = 0;
    LPVOID context = nullptr;
    // Chosen by a test before it calls the session. fakeInstall returns it, so the test can follow
    // a result code through to the caller.
    UINT installResult = 0;
    WORD lastLanguage = 0;
    std::wstring lastCaption;
} g_calls;

INSTALLUILEVEL WINAPI fakeSetInternalUI(INSTALLUILEVEL level, HWND* window)
{
    // The suffix " window" appears only when a window pointer is passed, so its absence in an
    // expected log also checks that argument.
    g_calls.log.push_back(L"internalUI " + std::to_wstring(level) + (window ? L" window" : L""));
    return INSTALLUILEVEL_DEFAULT;
}
INSTALLUI_HANDLERW WINAPI fakeSetExternalUI(INSTALLUI_HANDLERW handler, DWORD filter, LPVOID context)
{
    g_calls.log.push_back(handler ? L"externalUI set" : L"externalUI cleared");
    // Clearing the handler stores null here as well, so the fields describe the latest call and
    // not the first one.
    g_calls.handler = handler;
    g_calls.filter = filter;
    g_calls.context = context;
    return nullptr;
}
UINT WINAPI fakeEnableLog(DWORD mode, LPCWSTR path, DWORD attributes)
{
    g_calls.log.push_back(L"log " + std::to_wstring(mode) + L" " + path + L" " + std::to_wstring(attributes));
    return 0;
}
UINT WINAPI fakeInstall(LPCWSTR package, LPCWSTR commandLine)
{
    g_calls.log.push_back(L"install " + std::wstring(package) + L" | " + commandLine);
    return g_calls.installResult;
}
UINT WINAPI fakeConfigure(LPCWSTR product, int level, INSTALLSTATE state, LPCWSTR commandLine)
{
    g_calls.log.push_back(L"configure " + std::wstring(product) + L" " + std::to_wstring(level) + L" "
        + std::to_wstring(state) + L" " + commandLine);
    // ERROR_UNKNOWN_PRODUCT. Every removal through this table fails, which lets the reinstall test
    // show that the installation still goes ahead.
    return 1605;
}
UINT WINAPI fakeReinstall(LPCWSTR product, DWORD mode)
{
    g_calls.log.push_back(L"reinstall " + std::wstring(product) + L" " + std::to_wstring(mode));
    return 0;
}
// Stands in for the message box, so that no test waits for a user. IDRETRY (4) differs from the 0
// and 1 the handler gives for other messages, so getting it back proves the answer came from the
// box.
int WINAPI fakeMessageBox(HWND, LPCWSTR text, LPCWSTR caption, UINT style, WORD language)
{
    g_calls.log.push_back(L"box " + std::wstring(caption) + L" " + text + L" " + std::to_wstring(style));
    g_calls.lastLanguage = language;
    return IDRETRY;
}
// The initializer is positional: the order has to match the members of MsiFunctions. The session
// layer is handed this object's address, so it must outlive each test, which static storage
// guarantees.
const MsiFunctions kFake
    = {fakeSetInternalUI, fakeSetExternalUI, fakeEnableLog, fakeInstall, fakeConfigure, fakeReinstall, fakeMessageBox};

// Writes down what the session passes on after parsing. Reserved calls are recorded too, so an
// unexpected one would make the list comparison fail.
struct RecordingListener : MsiExternalUIListener {
    std::vector<std::wstring> events;
    void msiRemoveForReinstall() override { events.push_back(L"remove"); }
    void msiInstall() override { events.push_back(L"install"); }
    void msiProgressReset(int32_t start, int32_t total) override
    {
        events.push_back(L"reset " + std::to_wstring(start) + L" " + std::to_wstring(total));
    }
    void msiTickWeight(int32_t value) override { events.push_back(L"weight " + std::to_wstring(value)); }
    void msiActionData() override { events.push_back(L"actiondata"); }
    void msiProgressTicks(int32_t value) override { events.push_back(L"ticks " + std::to_wstring(value)); }
    void msiReserved(int32_t) override { events.push_back(L"reserved"); }
    void msiStatusText(const wchar_t* text) override { events.push_back(L"status " + std::wstring(text)); }
};

class MsiSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        currentProduct.set(52, 7);
        g_calls = Calls();
        previous_ = setMsiFunctionsForTesting(&kFake);
    }
    void TearDown() override { setMsiFunctionsForTesting(previous_); }

    // Builds the message the way Windows Installer does: the type sits in the high byte and the
    // message box style in the low bits of the same number. The handler is called directly,
    // without going through the pointer stored in g_calls.
    int send(MsiSession& session, INSTALLMESSAGE type, const wchar_t* text, UINT style = 0)
    {
        return MsiSession::msiExternalUiHandler(&session, static_cast<UINT>(type) | style, text);
    }

    const MsiFunctions* previous_ = nullptr;
};

}  // namespace

// A plain TEST without the fixture, so the table is the real one. Looking each function up by name
// and comparing addresses catches a wrong ordinal, which would otherwise call another function
// with the wrong arguments.
TEST(MsiFunctions, AreBoundByTheirOrdinals)
{
    HMODULE msi = LoadLibraryW(L"msi.dll");
    ASSERT_NE(msi, nullptr);
    const MsiFunctions& functions = msiFunctions();
    EXPECT_EQ(reinterpret_cast<FARPROC>(functions.setInternalUI), GetProcAddress(msi, "MsiSetInternalUI"));
    EXPECT_EQ(reinterpret_cast<FARPROC>(functions.setExternalUI), GetProcAddress(msi, "MsiSetExternalUIW"));
    EXPECT_EQ(reinterpret_cast<FARPROC>(functions.enableLog), GetProcAddress(msi, "MsiEnableLogW"));
    EXPECT_EQ(reinterpret_cast<FARPROC>(functions.installProduct), GetProcAddress(msi, "MsiInstallProductW"));
    EXPECT_EQ(reinterpret_cast<FARPROC>(functions.configureProductEx), GetProcAddress(msi, "MsiConfigureProductExW"));
    EXPECT_EQ(reinterpret_cast<FARPROC>(functions.reinstallProduct), GetProcAddress(msi, "MsiReinstallProductW"));
    // Two failed lookups would compare equal as null, so at least this pointer is checked to be
    // real.
    EXPECT_NE(functions.installProduct, nullptr);
}

TEST_F(MsiSessionTest, SessionInstallsItsHandlerForItsLifetime)
{
    {
        MsiSession session;
        EXPECT_EQ(g_calls.handler, &MsiSession::msiExternalUiHandler);
        // The sum of three INSTALLLOGMODE bits: fatal exit (1), error (2) and progress (0x400).
        EXPECT_EQ(g_calls.filter, 0x403u);
        EXPECT_EQ(g_calls.context, &session);
    }
    // The inner block has ended, so the destructor's call is in the log. Level 2 is
    // INSTALLUILEVEL_NONE: Windows Installer shows no interface of its own while the session's
    // handler is set.
    EXPECT_EQ(g_calls.log, (std::vector<std::wstring> {L"internalUI 2", L"externalUI set", L"externalUI cleared"}));
}

TEST_F(MsiSessionTest, HandlerAnswersEachMessageType)
{
    MsiSession session;
    struct Case {
        INSTALLMESSAGE type;
        int result;
    };
    // 1 is IDOK and lets the installation continue; 0 tells Windows Installer that the message was
    // not handled. Progress and common data answer 1 even for the text "x", which holds no field,
    // so the answer follows from the message type and not from parsing. The last case is a raw
    // number cast to the type, and it gets 0.
    for (const Case& test :
        {Case {INSTALLMESSAGE_USER, 1}, Case {INSTALLMESSAGE_INFO, 1}, Case {INSTALLMESSAGE_FILESINUSE, 0},
            Case {INSTALLMESSAGE_RESOLVESOURCE, 0}, Case {INSTALLMESSAGE_OUTOFDISKSPACE, 1},
            Case {INSTALLMESSAGE_ACTIONSTART, 1}, Case {INSTALLMESSAGE_ACTIONDATA, 1},
            Case {INSTALLMESSAGE_PROGRESS, 1}, Case {INSTALLMESSAGE_COMMONDATA, 1}, Case {INSTALLMESSAGE_INITIALIZE, 1},
            Case {INSTALLMESSAGE_TERMINATE, 1}, Case {INSTALLMESSAGE_SHOWDIALOG, 1},
            Case {static_cast<INSTALLMESSAGE>(0x0F000000), 0}})
        EXPECT_EQ(send(session, test.type, L"x"), test.result) << std::hex << test.type;
    // The same message type answers 1 with a text, so the 0 here comes from the null text alone.
    // The next call does the same with a null session.
    EXPECT_EQ(MsiSession::msiExternalUiHandler(&session, INSTALLMESSAGE_USER, nullptr), 0);
    EXPECT_EQ(MsiSession::msiExternalUiHandler(nullptr, INSTALLMESSAGE_USER, L"x"), 0);

    // Drops the calls made by the session's constructor, so that only the boxes are compared.
    g_calls.log.clear();
    // The type has to be stripped before the style reaches the box: MB_RETRYCANCEL (5) plus
    // MB_ICONERROR (16) gives the 21 in the expected log.
    EXPECT_EQ(send(session, INSTALLMESSAGE_ERROR, L"disk", MB_RETRYCANCEL | MB_ICONERROR), IDRETRY);
    EXPECT_EQ(send(session, INSTALLMESSAGE_FATALEXIT, L"fatal", MB_OK), IDRETRY);
    EXPECT_EQ(send(session, INSTALLMESSAGE_WARNING, L"careful", MB_OKCANCEL), IDRETRY);
    EXPECT_EQ(g_calls.log,
        (std::vector<std::wstring> {L"box Error disk 21", L"box FatalError fatal 0", L"box Warning careful 1"}));
}

TEST_F(MsiSessionTest, LanguageOfCommonDataReachesErrorBoxes)
{
    MsiSession session;
    // Field 1 says what the record carries: 0 means language, with the language in field 2 (1031,
    // German) and the code page in field 3.
    send(session, INSTALLMESSAGE_COMMONDATA, L"1: 0 2: 1031 3: 1252 ");
    EXPECT_EQ(session.languageId(), 1031);
    send(session, INSTALLMESSAGE_COMMONDATA, L"1: 1 2: 1033 ");  // caption: no change
    EXPECT_EQ(session.languageId(), 1031);
    // The language is remembered by the session and used later, when a box is shown.
    send(session, INSTALLMESSAGE_ERROR, L"e", MB_OK);
    EXPECT_EQ(g_calls.lastLanguage, 1031);
}

// Feeds one session a whole sequence of records. The order matters, because a record's meaning
// depends on the phase and the weight set by earlier ones. Of the thirteen messages only eight
// produce an event.
TEST_F(MsiSessionTest, ProgressRecordsBecomeResetsWeightsAndTicks)
{
    MsiSession session;
    RecordingListener listener;
    session.setListener(&listener);
    send(session, INSTALLMESSAGE_ACTIONDATA, L"a");                      // no phase yet: nothing
    send(session, INSTALLMESSAGE_PROGRESS, L"1: 2 2: 10 ");              // no phase yet: nothing
    // Field 4 is 1 here, and the announced 100 is not passed on: the listener sees "reset 0 0".
    // The next record has 0 in field 4 and its total of 5000 goes through.
    send(session, INSTALLMESSAGE_PROGRESS, L"1: 0 2: 100 3: 0 4: 1 ");   // script generation
    send(session, INSTALLMESSAGE_PROGRESS, L"1: 0 2: 5000 3: 0 4: 0 ");  // execution
    // Field 3 is 0, so action data is not to count as progress: neither this record nor the action
    // data after it gives an event.
    send(session, INSTALLMESSAGE_PROGRESS, L"1: 1 2: 7 3: 0 ");
    send(session, INSTALLMESSAGE_ACTIONDATA, L"a");  // action data does not step
    // With field 3 set to 1 the weight 7 is reported, and the following action data is passed on.
    send(session, INSTALLMESSAGE_PROGRESS, L"1: 1 2: 7 3: 1 ");
    send(session, INSTALLMESSAGE_ACTIONDATA, L"a");
    send(session, INSTALLMESSAGE_PROGRESS, L"1: 2 2: 250 ");
    send(session, INSTALLMESSAGE_PROGRESS, L"1: 3 2: 99 ");            // addition: ignored
    send(session, INSTALLMESSAGE_PROGRESS, L"1: 0 2: 40 3: 1 4: 0 ");  // backward phase (rollback)
    // In a backward phase the session turns the sign itself: the weight 3 is reported as -3, and
    // the 12 ticks of the next record as -12.
    send(session, INSTALLMESSAGE_PROGRESS, L"1: 1 2: 3 3: 1 ");
    send(session, INSTALLMESSAGE_PROGRESS, L"1: 2 2: 12 ");
    EXPECT_EQ(listener.events,
        (std::vector<std::wstring> {L"reset 0 0", L"reset 0 5000", L"weight 7", L"actiondata", L"ticks 250",
            L"reset 0 40", L"weight -3", L"ticks -12"}));
    // The direction of the last reset stays in force: field 3 was 1 there.
    EXPECT_FALSE(session.forward());
}

TEST_F(MsiSessionTest, ProgressParserStopsAtTheEndOfItsText)
{
    struct Case {
        const wchar_t* text;
        int parsed;
    };
    // A label without a number after it makes the whole record invalid, even behind a good field
    // ("1: 2 2:"), while a number that ends the text without a trailing space is accepted. Field
    // number 7 is refused.
    for (const Case& test : {Case {L"", 0}, Case {L"1", 0}, Case {L"1:", 0}, Case {L"1: ", 0}, Case {L"1: x", 0},
             Case {L"1: 2", 1}, Case {L"1: 2 2:", 0}, Case {L"1: 0 2: 12", 1}, Case {L"1: 0 2: 99999999999 3: 0", 1},
             Case {L"7: 1", 0}, Case {L"1: 0 2: 1 3: 0 4: 1", 1}}) {
        // The text ends right at a page that may not be read: a parser that
        // looks past the terminator faults.
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        // Two neighbouring pages are taken in one allocation, and the second is then made
        // inaccessible.
        auto* pages
            = static_cast<BYTE*>(VirtualAlloc(nullptr, info.dwPageSize * 2, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        ASSERT_NE(pages, nullptr);
        DWORD old = 0;
        VirtualProtect(pages + info.dwPageSize, info.dwPageSize, PAGE_NOACCESS, &old);
        const size_t units = wcslen(test.text) + 1;
        // Places the terminator in the last two bytes of the readable page. "1: 2" takes five
        // units with its terminator, so it starts 10 bytes before the boundary.
        auto* text = reinterpret_cast<wchar_t*>(pages + info.dwPageSize - units * sizeof(wchar_t));
        wcscpy(text, test.text);
        // A new session for each text, so no fields parsed from an earlier case can influence the
        // result.
        MsiSession session;
        EXPECT_EQ(MsiSession::parseMsiProgress(session, text), test.parsed) << test.text;
        // MEM_RELEASE requires a size of 0 and frees both pages together.
        VirtualFree(pages, 0, MEM_RELEASE);
    }
    MsiSession session;
    EXPECT_EQ(MsiSession::parseMsiProgress(session, L"1: 0 2: 99999999999 3: 1 4: 1 "), 1);
    // A number too large for an int is clamped to INT_MAX instead of wrapping, and parsing goes
    // on: fields 3 and 4 still get their values.
    EXPECT_EQ(session.progressField(2), INT_MAX);
    EXPECT_EQ(session.progressField(3), 1);
    EXPECT_EQ(session.progressField(4), 1);
}

TEST_F(MsiSessionTest, InstallsDirectlyWithoutAProductCodeAndRemovesFirstWithOne)
{
    const std::wstring scratch = L"C:\\Varlo Test\\Install\\6.8.0(QEN68052)";
    const std::wstring target = L"C:\\Varlo Test";
    // The folder contains a space, so each path in the command line must be inside quotes, or
    // Windows Installer would split the property at the space.
    const std::wstring install = L"install " + scratch + L"\\Varlo\\QEN.msi | TARGETDIR=\"" + target
        + L"\" ARPSYSTEMCOMPONENT=1 UILevel=2 MsiLogging=v MsiLogFileLocation=\"" + target
        + L"\\Install\\Install.log\" REBOOT=\"ReallySuppress\"";
    // 4096 is the verbose log mode. The log has to be switched on before the installation starts,
    // so this entry comes first in the lists below.
    const std::wstring log = L"log 4096 " + target + L"\\Install\\Install.log 0";
    RecordingListener listener;

    // Without this value there is no product to remove, even though the call asks for
    // kReinstallRemoveThenInstall.
    writeFamilyValue(L"VarloVersionCode", nullptr);
    {
        MsiSession session;
        session.setListener(&listener);
        g_calls.log.clear();
        // ERROR_SUCCESS_REBOOT_REQUIRED: a success that is not 0. It must come back unchanged, so
        // that the caller can still tell that a restart is needed.
        g_calls.installResult = 3010;
        EXPECT_EQ(session.removePreviousMsiProduct(
                      scratch.c_str(), target.c_str(), L"QEN", L"Varlo", true, kReinstallRemoveThenInstall),
            3010u);
        EXPECT_EQ(g_calls.log, (std::vector<std::wstring> {log, install}));
        EXPECT_EQ(listener.events, (std::vector<std::wstring> {L"install"}));
    }

    const wchar_t code[] = L"{6B0E2D3A-52C7-4E1B-9F0A-5A1E7C0D5201}";
    // The product code stored here is what turns the same call into a removal followed by an
    // installation.
    writeFamilyValue(L"VarloVersionCode", code);
    listener.events.clear();
    {
        MsiSession session;
        session.setListener(&listener);
        g_calls.log.clear();
        g_calls.installResult = 0;
        EXPECT_EQ(session.removePreviousMsiProduct(
                      scratch.c_str(), target.c_str(), L"QEN", L"Varlo", true, kReinstallRemoveThenInstall),
            0u);
        EXPECT_EQ(g_calls.log,
            (std::vector<std::wstring> {
                std::wstring(L"configure ") + code + L" 65535 2 REBOOT=\"ReallySuppress\"", log, install}));
        EXPECT_EQ(listener.events, (std::vector<std::wstring> {L"remove", L"install"}));

        g_calls.log.clear();
        listener.events.clear();
        // Repair works on the installed product through its code alone: no removal, no package
        // path, no log call and no event to the listener.
        EXPECT_EQ(
            session.removePreviousMsiProduct(scratch.c_str(), target.c_str(), L"QEN", L"Varlo", true, kReinstallRepair),
            0u);
        // 928 is 0x3A0, the sum of four REINSTALLMODE bits: file verify (0x20), machine data
        // (0x80), user data (0x100) and shortcuts (0x200).
        EXPECT_EQ(g_calls.log, (std::vector<std::wstring> {std::wstring(L"reinstall ") + code + L" 928"}));
        EXPECT_TRUE(listener.events.empty());
    }
    // The value lives in the machine's registry and would outlast the process. Left behind, it
    // would make a later run try to remove a product that is not there.
    writeFamilyValue(L"VarloVersionCode", nullptr);
}
