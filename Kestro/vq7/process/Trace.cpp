/*
 * Carries a trace line from the printf-style call to the outputs. trace() hands its arguments to
 * the one process-wide sink, whose vtrace() passes them first to the formatter and then to the
 * user callback. The default formatter applies the threshold, builds the text and returns it to
 * the sink's write(), which takes the lock and serves the debugger and the console. Since the
 * threshold is tested in the formatter, the user callback receives lines of every level.
 */
#include "Kestro/vq7/process/Trace.h"

#include "Kestro/Q5Foundation/Q5Format.h"
#include "Kestro/Q5Foundation/vq7_locale.h"

#include <iostream>
#include <string>

namespace Kestro::vq7 {

trace_sink& trace_sink::get()
{
    static trace_sink sink;
    return sink;
}

trace_sink::trace_sink() : locale(detail::environ_lib::plain_locale().locale), formatter(default_trace_formatter)
{
    // The second call replaces the spin count of 4000 with 0, so a thread that finds the lock held
    // waits without spinning first.
    InitializeCriticalSectionEx(&lock_, 4000, CRITICAL_SECTION_NO_DEBUG_INFO);
    SetCriticalSectionSpinCount(&lock_, 0);
}

trace_sink::~trace_sink()
{
    DeleteCriticalSection(&lock_);
}

WORD trace_sink::level_colour(int level)
{
    static const WORD colours[10] = {12, 12, 12, 13, 14, 10, 15, 7, 8, 7};
    return (level >= 0 && level <= 9) ? colours[level] : 7;
}

void trace_sink::vtrace(int level, int kind, const wchar_t* format, va_list args)
{
    if (!format) return;
    if (formatter) {
        va_list copy;
        // Reading a va_list uses it up, so the formatter and the callback each get a copy of their
        // own.
        va_copy(copy, args);
        formatter(level, kind, format, copy);
        va_end(copy);
    }
    if (user_callback) {
        va_list copy;
        va_copy(copy, args);
        user_callback(level, kind, format, copy);
        va_end(copy);
    }
}

bool trace_sink::console_available()
{
    // The handle is looked up until one is found and then kept. If it is not a console, for
    // example a redirected output, the buffer query fails and the attributes stay at 7 on
    // background 0. Called from write() with the lock held, which guards these fields.
    if (console_ == INVALID_HANDLE_VALUE || console_ == nullptr) {
        HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
        if (handle != INVALID_HANDLE_VALUE && handle != nullptr) {
            console_ = handle;
            CONSOLE_SCREEN_BUFFER_INFO info = {};
            if (GetConsoleScreenBufferInfo(handle, &info)) {
                default_attributes_ = info.wAttributes ? info.wAttributes : 7;
                background_ = info.wAttributes & 0xF0;
            }
        }
    }
    return console_ != INVALID_HANDLE_VALUE && console_ != nullptr;
}

void trace_sink::write(int level, const wchar_t* text, size_t length)
{
    EnterCriticalSection(&lock_);
    // This output takes no length and relies on the text's final NUL; the console paths use length
    // instead.
    if (debugger_output) OutputDebugStringW(text);
    if (console_output && console_available()) {
        // The colour fills the low four bits and the background the next four: level 4 gives 14,
        // and on background 0x10 the attribute is 0x1E.
        SetConsoleTextAttribute(console_, level_colour(level) | background_);
        if (standard_stream) {
            std::wcout.imbue(locale);
            std::wcout.write(text, static_cast<std::streamsize>(length));
            std::wcout.flush();
        } else {
            DWORD written = 0;
            WriteConsoleW(console_, text, static_cast<DWORD>(length), &written, nullptr);
        }
        SetConsoleTextAttribute(console_, default_attributes_);
    }
    LeaveCriticalSection(&lock_);
}

void default_trace_formatter(int level, int, const wchar_t* format, va_list args)
{
    if (!format || !*format) return;
    trace_sink& sink = trace_sink::get();
    // A threshold of 3 lets levels 0 to 3 through. Testing before formatting spares the cost of
    // building text that would be dropped.
    if (sink.threshold == -1 || level == -1 || sink.threshold < level) return;
    std::wstring text;
    _q5_wstring_vformat(text, format, args);
    sink.write(level, text.c_str(), text.size());
}

void trace(int level, const wchar_t* format, ...)
{
    if (!format) return;
    va_list args;
    va_start(args, format);
    trace_sink::get().vtrace(level, 0, format, args);
    va_end(args);
}

}  // namespace Kestro::vq7
