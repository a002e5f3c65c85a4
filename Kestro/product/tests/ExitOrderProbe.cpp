// A program that reports, through a log file named on its command line, what
// the product environment looks like while static objects are constructed and
// in which order process-wide objects go away at exit. ExitOrderTest reads it.
#include "Kestro/product/BroadcastMessage.h"
#include "Kestro/product/Language.h"
#include "Kestro/product/OemProduct.h"
#include "Kestro/product/Singleton.h"
#include "Kestro/product/TextIds.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

wchar_t g_logPath[MAX_PATH] = {};  // plain data: still valid while statics die

void logLine(const char* line)
{
    if (g_logPath[0] == L'\0') return;
    HANDLE file = CreateFileW(
        g_logPath, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(strlen(line)), &written, nullptr);
    WriteFile(file, "\n", 1, &written, nullptr);
    CloseHandle(file);
}

// Observations made while this unit's statics are constructed, before main.
struct StartupView {
    int productId = -1;
    unsigned programKind = 0;
    unsigned flags = 99;
    bool englishTable = false;
    int language = -1;
};
StartupView g_startup;

struct StartupStatic {
    StartupStatic()
    {
        g_startup.productId = Kestro::currentProduct.productId;
        g_startup.programKind = Kestro::currentProduct.programKind;
        g_startup.flags = Kestro::currentProduct.flags;
        g_startup.englishTable = Kestro::currentTextTable == &Kestro::textTableEnglish
            && wcscmp(Kestro::currentText(Kestro::TextId::Notice), L"Notice") == 0;
        g_startup.language = Kestro::currentLanguage;
    }
    ~StartupStatic() { logLine("destroyed startup static"); }
};
StartupStatic g_startupStatic;

template <int N> struct Probe {
    Probe() = default;
    ~Probe()
    {
        char line[64];
        std::snprintf(line, sizeof line, "destroyed singleton %d", N);
        logLine(line);
    }
};

// A singleton that uses another one while it goes away: the one it uses was
// created first, so it is still there.
struct UsesMessageAtExit {
    ~UsesMessageAtExit()
    {
        const bool alive = !Kestro::AppEnv::clientShutdownMessage().name().empty();
        logLine(alive ? "message alive at exit" : "message gone at exit");
    }
};

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) return 2;
    wcsncpy(g_logPath, argv[1], MAX_PATH - 1);

    char line[128];
    std::snprintf(line, sizeof line, "startup product %d %u %u language %d english %d", g_startup.productId,
        g_startup.programKind, g_startup.flags, g_startup.language, g_startup.englishTable ? 1 : 0);
    logLine(line);

    // Start-up fixes the record; first uses create singletons in this order.
    Kestro::currentProduct.set(52, 7);
    Kestro::vq7::singleton_wrapper<Probe<1>>::instance();
    Kestro::AppEnv::clientShutdownMessage().registerMessage();
    Kestro::vq7::singleton_wrapper<UsesMessageAtExit>::instance();
    Kestro::vq7::singleton_wrapper<Probe<2>>::instance();
    Kestro::vq7::singleton_wrapper<Probe<1>>::instance();  // a second use changes nothing
    logLine("main returns");
    return 0;
}
