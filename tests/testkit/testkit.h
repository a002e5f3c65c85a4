#pragma once
// Helpers for tests that drive Windows programs under Wine as a user would:
// start a program and get its full 32-bit exit code, read the registry in
// either view, find and drive dialogs, and capture what they show.
// Everything here is synchronous and may be called from any thread.

#include <windows.h>

#include "Kestro/vq7/registry/RegistryView.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testkit {

// Folder of the running test program; every program of the build lies there.
std::wstring binDir();

// Path of a program of the build, by file name ("Setup.exe").
std::wstring programPath(const std::wstring& fileName);

// A folder under the prefix's temp folder, named after the test and this
// process, removed by nobody: tests leave their traces for a person to look
// at. The first call for a name in a process removes what an earlier process
// of the same id left there (Wine reuses process ids: a fresh wineserver
// hands out the same ids again), links as links, never through them; later
// calls in the same process keep what the test has put there.
std::wstring makeScratchDir(const std::wstring& name);

struct RunResult {
  bool started = false;   // CreateProcess succeeded
  bool timedOut = false;  // still running after the timeout; it was terminated
  DWORD exitCode = 0;     // the real 32-bit exit code
  DWORD startError = 0;   // GetLastError of a failed start
};

// Runs a command line (program path quoted by the caller where needed) and
// waits for it. `environment`, when not empty, is added to (and overrides)
// the current environment as NAME=VALUE entries.
RunResult runProgram(const std::wstring& commandLine, DWORD timeoutMs = 60000,
                     const std::vector<std::wstring>& environment = {}, const std::wstring& workingDir = L"");

// The registry view a test reads or writes, in the programs' own vocabulary.
// Wow32 is where the programs keep what names no view; a test program is a
// 64-bit program, so Wow64 is also the view it sees without a flag (keys that
// are not redirected, such as HKCU's and the policies, look the same in both).
using RegistryView = Kestro::vq7::RegistryView;

std::optional<std::wstring> readRegString(HKEY root, const std::wstring& path, const std::wstring& name,
                                          RegistryView view = RegistryView::Wow32);
std::optional<DWORD> readRegDword(HKEY root, const std::wstring& path, const std::wstring& name,
                                  RegistryView view = RegistryView::Wow32);
std::optional<std::vector<std::wstring>> readRegMultiString(HKEY root, const std::wstring& path,
                                                            const std::wstring& name,
                                                            RegistryView view = RegistryView::Wow32);
bool regKeyExists(HKEY root, const std::wstring& path, RegistryView view = RegistryView::Wow32);

// Stores exactly these bytes, creating the key when needed. Goes through the
// native call: Wine's RegSetValueExW adds a missing string terminator, which
// would hide what a reader does with unterminated or odd-sized data.
bool writeRawRegValue(HKEY root, const std::wstring& path, const std::wstring& name, DWORD type, const void* data,
                      DWORD size, RegistryView view = RegistryView::Wow32);
// A multi-string value from its items (each terminated, plus the final terminator).
bool writeRegMultiString(HKEY root, const std::wstring& path, const std::wstring& name,
                         const std::vector<std::wstring>& items, RegistryView view = RegistryView::Wow32,
                         DWORD type = REG_MULTI_SZ);
// Removes a key and everything below it, in both registry views; an absent key is fine.
void deleteRegTree(HKEY root, const std::wstring& path);

// Waits until a top-level window of this class and title exists (either may
// be null to match any). Returns null after the timeout, having written to
// stderr what it looked for and which top-level windows there were.
HWND findWindow(const wchar_t* className, const wchar_t* title, DWORD timeoutMs = 10000);

// What a top-level window must have to match; every field left at its default
// matches anything. Several tests run at once on one display, and the
// programs' windows share titles ("Varlo"), so a test narrows by process or
// by what the window shows.
struct WindowQuery {
  const wchar_t* className = nullptr;
  const wchar_t* title = nullptr;
  int childId = 0;                     // the window has this item...
  const wchar_t* childText = nullptr;  // ...with this text ("" any text); without childId: any child with this text
  DWORD processId = 0;                 // owned by this process
  bool visibleOnly = false;
  HWND notWindow = nullptr;            // any window but this one (a page that is still closing)
};
HWND findWindow(const WindowQuery& query, DWORD timeoutMs = 10000);
// A dialog ("#32770") by title.
HWND findDialog(const wchar_t* title, DWORD timeoutMs = 10000);
// Every top-level window, one line each: handle, process, visibility, class
// and title, and the ids of a visible one's direct children.
std::string describeTopLevelWindows();
// A child control whose text is exactly `text`, or null.
HWND findChildByText(HWND parent, const wchar_t* text);
std::wstring windowText(HWND window);
// UTF-8, for a test's messages.
std::string utf8(const std::wstring& text);

// Presses a button as the user would, without waiting for what it starts
// (the notification is posted, so a modal dialog it opens does not block us).
bool clickButton(HWND dialog, int controlId);
bool clickButton(HWND button);

// 32-bit BGRA pixels, top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  // 0x00RRGGBB of a pixel.
  std::uint32_t rgb(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
};

// The window as it stands on the screen, frame included.
std::optional<Image> captureWindow(HWND window);
std::optional<Image> captureScreen();
bool writePng(const Image& image, const std::wstring& path);
bool captureWindowToPng(HWND window, const std::wstring& path);
bool captureScreenToPng(const std::wstring& path);

// Folder where tests put the screenshots they take (bin\screenshots).
std::wstring screenshotDir();

// Runs the thread's message queue for a while, so windows get painted.
void pumpMessages(DWORD milliseconds);

// Files as bytes, for fixtures and checks.
bool pathExists(const std::wstring& path);
std::string readFile(const std::wstring& path);                      // empty when it cannot be read
bool writeFile(const std::wstring& path, const std::string& bytes);  // replaces the file
// The names of what a folder holds (not below it, without "." and "..").
std::vector<std::wstring> namesIn(const std::wstring& folder);

// A link at `link` to `target` (a folder or a file): a junction where the
// system can make one for a folder; under Wine, which cannot, a Unix symbolic
// link made by the host's ln, which Wine reports as a reparse point just the
// same. `link` must not exist (false when something is there); its folder
// must.
bool makeLink(const std::wstring& link, const std::wstring& target);

// Removes a link made by makeLink as the link, never what it points to.
// Under Wine the host's rm does it: Wine's DeleteFileW and RemoveDirectoryW
// act on the link's target. True when nothing is left at `link`.
bool removeLink(const std::wstring& link);

}  // namespace testkit
