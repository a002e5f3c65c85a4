// Start-up marks for measuring where a program's start-up goes. When the
// environment variable KESTRO_STARTUP_TRACE names a file, every mark appends
// one line "milliseconds-since-process-creation<TAB>name" to it; otherwise a
// mark costs one test of a cached flag. The file is written line by line so
// that a program ended from outside (as the start-up figure does) still
// leaves every mark it reached. Any thread may mark.
#pragma once

namespace Kestro::vq7 {

void startup_mark(const char* name);

}  // namespace Kestro::vq7
