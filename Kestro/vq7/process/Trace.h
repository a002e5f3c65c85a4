// Diagnostic lines, printf-style (the framework formatter: %S wide, %s narrow,
// "%@" objects), at levels 0 to 9. The process-wide sink filters them against
// its threshold and writes them to the debugger, to the console with a colour
// per level, and to an optional user callback. The threshold starts at -1,
// which switches all output off; the fields are set directly, there are no
// setters. Any thread may trace: the outputs of one line are written under
// the sink's lock, the formatter and the user callback run outside it.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <locale>

namespace Kestro::vq7 {

class trace_sink {
public:
    using callback = void (*)(int level, int kind, const wchar_t* format, va_list args);

    static trace_sink& get();

    void vtrace(int level, int kind, const wchar_t* format, va_list args);

    // Library code asks this before it builds a line's arguments.
    bool wants(int level) const { return console_output && threshold != -1 && threshold >= level; }

    // The plain output of an already formatted text at a level.
    void write(int level, const wchar_t* text, size_t length);

    std::locale locale;
    int threshold = -1;
    bool console_output = false;
    bool standard_stream = false;
    bool debugger_output = false;
    callback formatter;
    callback user_callback = nullptr;

    ~trace_sink();
    trace_sink(const trace_sink&) = delete;
    trace_sink& operator=(const trace_sink&) = delete;

    // The colour of a level (0..9) without the background bits.
    static WORD level_colour(int level);

private:
    trace_sink();
    bool console_available();

    CRITICAL_SECTION lock_;
    HANDLE console_ = INVALID_HANDLE_VALUE;
    WORD default_attributes_ = 7;
    WORD background_ = 0;

    friend void default_trace_formatter(int, int, const wchar_t*, va_list);
};

// Formats with the framework formatter and writes when the threshold allows.
void default_trace_formatter(int level, int kind, const wchar_t* format, va_list args);

// Passes level, kind 0 and the arguments to the sink when format is not null.
void trace(int level, const wchar_t* format, ...);

}  // namespace Kestro::vq7
