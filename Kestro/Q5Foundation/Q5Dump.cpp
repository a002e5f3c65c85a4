/*
 * Writes minidumps of the running process and ends the process when an assertion fails. A failed
 * assertion arrives through the handler pointer at _q5_assert_failed, which builds the text, sends
 * it to the debugger, passes it to _q5_write_dump as the reason and aborts. _q5_write_dump makes
 * the reason fit for a file name and hands it to the shared Q5DumpWriter, whose entry point into
 * the dump library was bound at start-up.
 */
#include "Kestro/Q5Foundation/Q5Dump.h"

#include "Kestro/Q5Foundation/Q5Time.h"

#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <dbghelp.h>
#include <memory>
#include <shlwapi.h>

namespace Kestro {
namespace {

const wchar_t kReasonReplaced[] = L"\\/:*?\"<>|";

}  // namespace

Q5DumpWriter& Q5DumpWriter::instance()
{
    static Q5DumpWriter s_writer;
    return s_writer;
}

// Only the system folder: a DLL of the same name planted beside the program
// (a download folder) would otherwise run inside an elevated process.
Q5DumpWriter::Q5DumpWriter() : m_counter(0), m_module(nullptr), m_write(nullptr)
{
    HMODULE module = LoadLibraryExW(L"DBGHELP.DLL", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Without the library m_write stays null; write then still counts the request but creates no
    // file.
    if (!module) return;
    m_module = module;
    m_write
        = reinterpret_cast<WriteFunction>(reinterpret_cast<void (*)()>(GetProcAddress(module, "MiniDumpWriteDump")));
}

Q5DumpWriter::Q5DumpWriter(WriteFunction function) : m_counter(0), m_module(nullptr), m_write(function) { }

Q5DumpWriter::~Q5DumpWriter()
{
    // The entry point lies inside the module, so it is dropped before the module is released. A
    // writer built from a given function has no module to free.
    m_write = nullptr;
    if (m_module) FreeLibrary(static_cast<HMODULE>(m_module));
}

Q5String Q5DumpWriter::baseName(
    const Q5String& programPath, const Q5String& reason, const Q5Time& time, int32_t counter)
{
    Q5String name;
    // Zero padding keeps the time at 14 digits, so names with the same program and reason sort by
    // time; the counter separates dumps made within one second.
    name.format(L"%@.%@.%04d%02d%02d%02d%02d%02d_%d", &programPath, &reason, time.year(), time.month(), time.day(),
        time.hour(), time.minute(), time.second(), counter);
    return name;
}

int Q5DumpWriter::write(_EXCEPTION_POINTERS* exception, const Q5String& reason)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const Q5Time now;
    const int32_t counter = m_counter++;
    Q5String name = baseName(Q5String(path), reason, now, counter);
    if (!m_write) return 1;
    name.append(L".dmp", 4);
    HANDLE raw = CreateFileW(name.data(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (raw == INVALID_HANDLE_VALUE) return 1;
    // The handle is wrapped only after the check above, because unique_ptr skips null alone and
    // would try to close INVALID_HANDLE_VALUE.
    const std::unique_ptr<void, decltype(&CloseHandle)> file(raw, &CloseHandle);
    // The thread id is the caller's, so a dump for an exception has to be requested on the thread
    // that raised it. FALSE says the pointers belong to this process.
    MINIDUMP_EXCEPTION_INFORMATION information {GetCurrentThreadId(), exception, FALSE};
    m_write(GetCurrentProcess(), GetCurrentProcessId(), file.get(), 0, exception ? &information : nullptr, nullptr,
        nullptr);
    return 1;
}

int _q5_write_dump(_EXCEPTION_POINTERS* exception, const wchar_t* reason)
{
    Q5String copy(reason ? reason : L"");
    for (int32_t i = 0; i < copy.length(); ++i) {
        // wcschr also matches the terminating null of its list, so the second test keeps an
        // embedded null from becoming '_'.
        if (std::wcschr(kReasonReplaced, copy.str()[i]) && copy.str()[i] != L'\0') copy.str()[i] = L'_';
    }
    return Q5DumpWriter::instance().write(exception, copy);
}

Q5String q5AssertionText(
    const Q5String& expression, const Q5String& message, const Q5String& function, const Q5String& file, int32_t line)
{
    // The file name part: after the last separator; a trailing separator gives
    // the component before it.
    std::wstring path = file.str();
    if (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    const size_t separator = path.find_last_of(L"\\/");
    // A path that is just "/" is kept whole; cutting after its separator would leave an empty
    // name.
    const Q5String namePart(separator == std::wstring::npos || file.length() <= 1 ? path : path.substr(separator + 1));
    Q5String text;
    text.format(L"Q5ASSERT(%@, %@) - %@ (%@,%d)", &expression, &message, &function, &namePart, line);
    return text;
}

void _q5_assert_failed(
    const Q5String& expression, const Q5String& message, const Q5String& function, const Q5String& file, int32_t line)
{
    const Q5String text = q5AssertionText(expression, message, function, file, line);
    wchar_t buffer[1024];
    wnsprintfW(buffer, 1024, L"%s\n", text.data());
    // The debugger line is cut to fit and always terminated; the dump below gets the full text.
    buffer[1023] = L'\0';
    OutputDebugStringW(buffer);
    _q5_write_dump(nullptr, text.data());
    std::abort();
}

// The address is a constant, so the pointer is already set when static initializers of other files
// run.
Q5AssertHandler _q5_assert_handler = &_q5_assert_failed;

namespace {
// The dump library is bound at start-up, not inside a failing moment.
[[maybe_unused]] const bool s_dumpWriterReady = (Q5DumpWriter::instance(), true);
}  // namespace

}  // namespace Kestro
