// A library planted under the name of a system library beside a program.
// When anything loads it while KESTRO_PLANTED_MARKERS names a folder, it
// leaves a marker file "<library>@<program>.<process id>" there and ends the
// process with kPlantedLibraryLoaded: it exports none of the functions the
// program wants, so the program could only crash later. Kernel32 only, and
// nothing that takes another lock under the loader lock.
#include <windows.h>

namespace {

const wchar_t* baseName(const wchar_t* path) {
  const wchar_t* base = path;
  for (const wchar_t* p = path; *p; ++p)
    if (*p == L'\\' || *p == L'/') base = p + 1;
  return base;
}

void append(wchar_t* buffer, size_t capacity, size_t& length, const wchar_t* text) {
  while (*text && length + 1 < capacity) buffer[length++] = *text++;
  buffer[length] = L'\0';
}

constexpr UINT kPlantedLibraryLoaded = 0x504C4E54;  // "PLNT"

// False when no marker folder is given.
bool leaveMarker(HMODULE self) {
  wchar_t marker[1024];
  DWORD length = GetEnvironmentVariableW(L"KESTRO_PLANTED_MARKERS", marker, 512);
  if (length == 0 || length >= 512) return false;
  wchar_t library[MAX_PATH] = {}, program[MAX_PATH] = {};
  GetModuleFileNameW(self, library, MAX_PATH);
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  wchar_t digits[16];
  size_t count = 0;
  for (DWORD id = GetCurrentProcessId(); count == 0 || id != 0; id /= 10) digits[count++] = L'0' + id % 10;
  wchar_t process[17] = {L'.'};
  for (size_t i = 0; i < count; ++i) process[1 + i] = digits[count - 1 - i];

  size_t used = length;
  append(marker, 1024, used, L"\\");
  append(marker, 1024, used, baseName(library));
  append(marker, 1024, used, L"@");
  append(marker, 1024, used, baseName(program));
  append(marker, 1024, used, process);
  HANDLE file = CreateFileW(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return true;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH && leaveMarker(instance))
    TerminateProcess(GetCurrentProcess(), kPlantedLibraryLoaded);
  return TRUE;
}
