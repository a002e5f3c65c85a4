#pragma once
// The toolkit's trace output: a line of text for what the toolkit drops
// without a word to its caller (an icon whose document it refused, and why),
// so that whoever runs the program under a debugger or a trace viewer sees
// it. Lines go to the debugger; a test installs its own writer to read them.
// Any thread; the writer is called on the tracing thread, outside any lock
// of the toolkit, and must not throw.

#include <windows.h>

// Receives one line, without its line end.
using KTPTRACEWRITER = void (*)(LPCWSTR lpszLine);

// Installs a writer (NULL: the debugger's again) and returns the one it
// replaces.
KTPTRACEWRITER KTPSetTraceWriter(KTPTRACEWRITER pfnWriter);

// Formats one line, printf-style (%ls for a wide string, read alike by
// either printf of the runtime), and writes it; a line longer than 1,023
// characters is cut there.
void KTPTrace(LPCWSTR lpszFormat, ...);
