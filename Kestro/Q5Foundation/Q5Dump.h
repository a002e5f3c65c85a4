// Crash dumps and assertions.
//
// Q5DumpWriter: process-wide, set up at start-up; binds "MiniDumpWriteDump" of
// DBGHELP.DLL loaded from the system folder only (a copy planted beside the
// program is never loaded). Dumps go next to the program file, named
// "<program path>.<reason>.<yyyymmddhhmmss>_<counter>.dmp"; the counter
// advances with every request, also when no dump can be written. Every failure
// in the dump path is silent.
//
// _q5_assert_failed sends the assertion text to the debugger output, writes a
// dump with it as reason and ends the process (abort). Q5ASSERT checks an
// expression through the process-wide handler pointer.
#pragma once

#include "Kestro/Q5Foundation/Q5String.h"

#include <cstdint>
#include <cstdlib>

struct _EXCEPTION_POINTERS;

namespace Kestro {

class Q5DumpWriter {
public:
    using WriteFunction = int(__stdcall*)(void* process, unsigned long processId, void* file, int dumpType,
        void* exceptionParam, void* userStreamParam, void* callbackParam);

    // The process-wide writer.
    static Q5DumpWriter& instance();

    // Binds the dump library from the system folder.
    Q5DumpWriter();
    // A writer with a given entry point (null: no dump library), for tests.
    explicit Q5DumpWriter(WriteFunction function);
    Q5DumpWriter(const Q5DumpWriter&) = delete;
    Q5DumpWriter& operator=(const Q5DumpWriter&) = delete;
    ~Q5DumpWriter();

    // Writes one dump; the reason must already be fit for a file name. Returns 1.
    int write(_EXCEPTION_POINTERS* exception, const Q5String& reason);
    // The file name a dump with this reason, time and counter gets (without ".dmp").
    static Q5String baseName(
        const Q5String& programPath, const Q5String& reason, const class Q5Time& time, int32_t counter);
    int32_t counter() const { return m_counter; }
    bool canWrite() const { return m_write != nullptr; }

private:
    int32_t m_counter;
    void* m_module;
    WriteFunction m_write;
};

// Replaces the characters \ / : * ? " < > | of the reason by '_' and writes a dump. Returns 1.
int _q5_write_dump(_EXCEPTION_POINTERS* exception, const wchar_t* reason);

// Never returns.
[[noreturn]] void _q5_assert_failed(
    const Q5String& expression, const Q5String& message, const Q5String& function, const Q5String& file, int32_t line);

using Q5AssertHandler = void (*)(
    const Q5String& expression, const Q5String& message, const Q5String& function, const Q5String& file, int32_t line);
// Holds _q5_assert_failed from start-up on.
extern Q5AssertHandler _q5_assert_handler;

// The assertion text: "Q5ASSERT(expression, message) - function (file name part,line)".
Q5String q5AssertionText(
    const Q5String& expression, const Q5String& message, const Q5String& function, const Q5String& file, int32_t line);

}  // namespace Kestro

#define Q5ASSERT_MSG(expression, message, function)                                                                    \
    do {                                                                                                               \
        if (!(expression)) {                                                                                           \
            ::Kestro::_q5_assert_handler(::Kestro::Q5String(L"" #expression), ::Kestro::Q5String(message),             \
                ::Kestro::Q5String(function), ::Kestro::Q5String(__FILE__), __LINE__);                                 \
            ::abort();                                                                                                 \
        }                                                                                                              \
    } while (0)
