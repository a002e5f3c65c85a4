/*
 * Lets tests run programs, read and write the registry, find and click windows, capture pixels,
 * and handle files and links. Most calls report failure through an empty optional, null or false
 * rather than by throwing. Waits for windows, processes and host tools go through Deadline, which
 * notes those that succeed in the shared wait margins. The link and folder removal helpers first
 * ask hostPath whether they run under Wine, and there hand the work to host tools and poll for the
 * effect.
 */
#include "tests/testkit/testkit.h"

#include "tests/testkit/WaitMargins.h"

#include <winioctl.h>

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <mutex>
#include <set>
#include <map>
#include <memory>

namespace testkit {
namespace {

// The system marks a missing handle by null in some calls and by INVALID_HANDLE_VALUE in others;
// unique_ptr itself skips only null, so the second is tested here.
struct HandleCloser {
  void operator()(HANDLE h) const {
    if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};
using ScopedHandle = std::unique_ptr<void, HandleCloser>;

struct KeyCloser {
  void operator()(HKEY k) const {
    if (k) RegCloseKey(k);
  }
};
using ScopedKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

REGSAM viewFlag(RegistryView view) { return Kestro::vq7::registry_view_flag(view); }

// Null stands for every failure alike: a missing key and one that may not be read look the same to
// the callers.
ScopedKey openKey(HKEY root, const std::wstring& path, RegistryView view) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | viewFlag(view), &key) != ERROR_SUCCESS) return nullptr;
  return ScopedKey(key);
}

// Asks for the size and type first, then for the data. A value of another type counts as absent,
// which lets readRegString try one type after the other.
std::optional<std::vector<BYTE>> readValue(HKEY root, const std::wstring& path, const std::wstring& name,
                                           RegistryView view, DWORD wantedType) {
  ScopedKey key = openKey(root, path, view);
  if (!key) return std::nullopt;
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  if (type != wantedType) return std::nullopt;
  // The four spare zero bytes keep the buffer from being empty when the value is. The call below
  // is still told only the size first reported, so a value that has grown since fails and gives
  // nullopt.
  std::vector<BYTE> data(size + 2 * sizeof(wchar_t), 0);
  if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
    return std::nullopt;
  data.resize(size);
  return data;
}

// A registry string may be stored with or without its terminator, so every trailing NUL is
// dropped: the 6 bytes of a, b, NUL give "ab". NULs inside the text stay, and an odd last byte is
// ignored.
std::wstring wideFromBytes(const std::vector<BYTE>& data) {
  std::wstring s(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
  while (!s.empty() && s.back() == L'\0') s.pop_back();
  return s;
}

}  // namespace

std::wstring binDir() {
  wchar_t path[MAX_PATH * 4];
  DWORD n = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
  std::wstring s(path, n);
  return s.substr(0, s.find_last_of(L"\\/"));
}

std::wstring programPath(const std::wstring& fileName) { return binDir() + L"\\" + fileName; }

namespace {
// Declared ahead for makeScratchDir; the definition stands at the end, after the host tool helpers
// it uses.
bool removeTree(const std::wstring& dir);
}  // namespace

// The first call for a name in this process empties what an earlier process of the same id left;
// later calls return the same folder with its contents untouched.
std::wstring makeScratchDir(const std::wstring& name) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  std::wstring dir = std::wstring(temp) + L"kestro-test-" + name + L"-" + std::to_wstring(GetCurrentProcessId());
  static std::mutex lock;
  static std::set<std::wstring> made;
  {
    // Held through the removal, so that a second thread asking for the same name cannot start to
    // use the folder while it is being emptied.
    std::lock_guard<std::mutex> guard(lock);
    if (made.insert(dir).second && pathExists(dir)) removeTree(dir);
  }
  // Fails when the folder already exists, which later calls expect; the result is therefore not
  // looked at.
  CreateDirectoryW(dir.c_str(), nullptr);
  return dir;
}

namespace {

// The current environment with the given NAME=VALUE entries added or
// replaced, sorted case-insensitively by name as Windows expects; empty when
// there is nothing to add (the child then inherits ours).
std::vector<wchar_t> environmentBlock(const std::vector<std::wstring>& environment) {
  std::vector<wchar_t> block;
  if (environment.empty()) return block;
  // The comparison makes "PATH" and "Path" one key, so an added entry replaces the inherited value
  // whatever its case. The name keeps the spelling that was inserted first.
  std::map<std::wstring, std::wstring,
           decltype([](const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) < 0; })>
      vars;
  wchar_t* env = GetEnvironmentStringsW();
  // The block is a run of NUL-ended strings closed by an empty one, which ends the loop.
  for (const wchar_t* p = env; *p; p += wcslen(p) + 1) {
    std::wstring entry(p);
    // The search starts at 1 because Windows keeps entries whose name itself begins with an equals
    // sign: "=C:=C:\dir" splits at index 3 into "=C:" and "C:\dir".
    size_t eq = entry.find(L'=', 1);
    if (eq != std::wstring::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  FreeEnvironmentStringsW(env);
  for (const auto& entry : environment) {
    size_t eq = entry.find(L'=', 1);
    // An entry without an equals sign is ignored, and "NAME=" sets an empty value rather than
    // removing the name.
    if (eq != std::wstring::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [name, value] : vars) {
    std::wstring e = name + L"=" + value;
    block.insert(block.end(), e.begin(), e.end());
    block.push_back(L'\0');
  }
  // This second NUL after the last entry ends the whole block.
  block.push_back(L'\0');
  return block;
}

// Waits for a started process, ends it after the timeout, and takes its exit code.
void finishRun(const PROCESS_INFORMATION& info, DWORD timeoutMs, RunResult& result) {
  // Takes over both handles and closes them on return, so the caller must not use them afterwards.
  ScopedHandle process(info.hProcess), thread(info.hThread);
  result.started = true;
  const Deadline deadline("testkit::runProgram", timeoutMs);
  if (WaitForSingleObject(info.hProcess, timeoutMs) == WAIT_OBJECT_0) {
    deadline.met();
  } else {
    result.timedOut = true;
    TerminateProcess(info.hProcess, 0xDEAD);
    // TerminateProcess returns before the process is gone. Without this wait the exit code read
    // below could still be STILL_ACTIVE instead of 0xDEAD.
    WaitForSingleObject(info.hProcess, 5000);
  }
  GetExitCodeProcess(info.hProcess, &result.exitCode);
}

}  // namespace

RunResult runProgram(const std::wstring& commandLine, DWORD timeoutMs, const std::vector<std::wstring>& environment,
                     const std::wstring& workingDir) {
  RunResult result;
  std::vector<wchar_t> block = environmentBlock(environment);
  // CreateProcessW may write into its command line, so it gets a copy of its own, ended by a NUL.
  std::vector<wchar_t> cmd(commandLine.begin(), commandLine.end());
  cmd.push_back(L'\0');
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                      block.empty() ? nullptr : block.data(), workingDir.empty() ? nullptr : workingDir.c_str(), &si,
                      &pi)) {
    // A program that did not start leaves started false and the reason here; finishRun is skipped,
    // as there are no handles to close.
    result.startError = GetLastError();
    return result;
  }
  finishRun(pi, timeoutMs, result);
  return result;
}

std::optional<std::wstring> readRegString(HKEY root, const std::wstring& path, const std::wstring& name,
                                          RegistryView view) {
  // Takes either string type. Text of a REG_EXPAND_SZ value comes back as stored, with names such
  // as %TEMP% not expanded.
  auto data = readValue(root, path, name, view, REG_SZ);
  if (!data) data = readValue(root, path, name, view, REG_EXPAND_SZ);
  if (!data) return std::nullopt;
  return wideFromBytes(*data);
}

std::optional<DWORD> readRegDword(HKEY root, const std::wstring& path, const std::wstring& name, RegistryView view) {
  auto data = readValue(root, path, name, view, REG_DWORD);
  // The registry does not hold a REG_DWORD value to four bytes, so the length is checked before
  // the copy.
  if (!data || data->size() != sizeof(DWORD)) return std::nullopt;
  DWORD v;
  memcpy(&v, data->data(), sizeof v);
  return v;
}

// Splits at each NUL and stops at the first empty string. For a, NUL, b, NUL, NUL it takes "a" at
// 0 and "b" at 2, then finds a NUL right at 4 and ends.
std::optional<std::vector<std::wstring>> readRegMultiString(HKEY root, const std::wstring& path,
                                                            const std::wstring& name, RegistryView view) {
  auto data = readValue(root, path, name, view, REG_MULTI_SZ);
  if (!data) return std::nullopt;
  std::vector<std::wstring> items;
  std::wstring all(reinterpret_cast<const wchar_t*>(data->data()), data->size() / sizeof(wchar_t));
  size_t pos = 0;
  while (pos < all.size()) {
    size_t end = all.find(L'\0', pos);
    // The last string may lack its terminator; it then runs to the end of the data.
    if (end == std::wstring::npos) end = all.size();
    if (end == pos) break;
    items.push_back(all.substr(pos, end - pos));
    pos = end + 1;
  }
  return items;
}

bool regKeyExists(HKEY root, const std::wstring& path, RegistryView view) {
  return openKey(root, path, view) != nullptr;
}

// Creates the key when needed and stores the bytes exactly as given. The native call takes a
// counted name, so a name with a NUL inside is kept whole, where RegSetValueExW would stop at that
// NUL.
bool writeRawRegValue(HKEY root, const std::wstring& path, const std::wstring& name, DWORD type, const void* data,
                      DWORD size, RegistryView view) {
  HKEY raw = nullptr;
  if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE | viewFlag(view), nullptr, &raw, nullptr) !=
      ERROR_SUCCESS)
    return false;
  ScopedKey key(raw);
  struct CountedName {
    USHORT Length;
    USHORT MaximumLength;
    PWSTR Buffer;
  };
  using SetValueFn = LONG(WINAPI*)(HANDLE, CountedName*, ULONG, ULONG, const void*, ULONG);
  static const auto setValue = reinterpret_cast<SetValueFn>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtSetValueKey")));
  if (!setValue) return false;
  std::wstring copy = name;
  // Counted in bytes and without a terminator: a name of the 4 characters a, NUL, b, c gives 8.
  const auto bytes = static_cast<USHORT>(copy.size() * sizeof(wchar_t));
  CountedName counted{bytes, bytes, copy.data()};
  // Zero is the native call's plain success status; it returns a status, not a Win32 error code.
  return setValue(key.get(), &counted, 0, type, data, size) == 0;
}

// Ends each item with a NUL and the list with one more: "a" and "b" become 5 characters, 10 bytes.
// An empty item would read back as the end of the list, so items should not be empty.
bool writeRegMultiString(HKEY root, const std::wstring& path, const std::wstring& name,
                         const std::vector<std::wstring>& items, RegistryView view, DWORD type) {
  std::vector<wchar_t> data;
  for (const auto& item : items) {
    data.insert(data.end(), item.begin(), item.end());
    data.push_back(L'\0');
  }
  data.push_back(L'\0');
  return writeRawRegValue(root, path, name, type, data.data(), static_cast<DWORD>(data.size() * sizeof(wchar_t)), view);
}

// Clears the path in both the 32-bit and the 64-bit view. Where the two views share one key, the
// second round finds nothing to open and moves on.
void deleteRegTree(HKEY root, const std::wstring& path) {
  for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
    HKEY raw = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_ALL_ACCESS | view, &raw) != ERROR_SUCCESS) continue;
    ScopedKey key(raw);
    // With a null subkey this removes the key's values and subkeys but not the key itself, which
    // is why RegDeleteKeyExW follows.
    RegDeleteTreeW(key.get(), nullptr);
    // Closed before the key is deleted, since a deleted key lingers until its last handle is
    // closed.
    key.reset();
    RegDeleteKeyExW(root, path.c_str(), view, 0);
  }
}

namespace {

// A null class or title matches anything in the search, and is shown as an asterisk.
std::string describeWanted(const wchar_t* className, const wchar_t* title) {
  return "class \"" + (className ? utf8(className) : std::string("*")) + "\", title \"" +
         (title ? utf8(title) : std::string("*")) + "\"";
}

// A wait that found nothing says so, and what there was instead, in the
// test's output: a test that fails for want of a window then shows whether
// the program showed another one, an error, or nothing at all.
void reportNotFound(const std::string& wanted, DWORD timeoutMs) {
  std::fprintf(stderr, "testkit: no window with %s after %lu ms; the top-level windows now:\n%s", wanted.c_str(),
               static_cast<unsigned long>(timeoutMs), describeTopLevelWindows().c_str());
  std::fflush(stderr);
}

}  // namespace

std::string describeTopLevelWindows() {
  std::string lines;
  EnumWindows(
      [](HWND window, LPARAM p) -> BOOL {
        auto* text = reinterpret_cast<std::string*>(p);
        wchar_t className[128] = {};
        GetClassNameW(window, className, 128);
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        char head[160];
        std::snprintf(head, sizeof head, "  %p pid %lu %s ", static_cast<void*>(window),
                      static_cast<unsigned long>(processId), IsWindowVisible(window) ? "visible" : "hidden ");
        *text += head + std::string("class \"") + utf8(className) + "\" \"" + utf8(windowText(window)) + "\"";
        // A visible window's direct children by id: what a query by item sees.
        if (IsWindowVisible(window)) {
          std::string items;
          int count = 0;
          // Walks the direct children only, as GetDlgItem does. The count goes on past the 16 ids
          // listed, so a window with 20 children says "first 16 of 20".
          for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT), ++count)
            if (count < 16) items += " " + std::to_string(GetDlgCtrlID(child));
          *text += " items" + (count > 16 ? " (first 16 of " + std::to_string(count) + ")" : std::string()) + ":" +
                   (items.empty() ? std::string(" none") : items);
        }
        *text += "\n";
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&lines));
  return lines.empty() ? std::string("  (none)\n") : lines;
}

// Looks before it checks the limit, so a limit of 0 still asks once, and a window that appears
// during the last sleep is still found.
HWND findWindow(const wchar_t* className, const wchar_t* title, DWORD timeoutMs) {
  const Deadline deadline("testkit::findWindow", timeoutMs);
  for (;;) {
    if (HWND w = FindWindowW(className, title)) {
      deadline.met();
      return w;
    }
    if (deadline.passed()) {
      reportNotFound(describeWanted(className, title), timeoutMs);
      return nullptr;
    }
    Sleep(50);
  }
}

// "#32770" is the system's window class for dialog boxes.
HWND findDialog(const wchar_t* title, DWORD timeoutMs) { return findWindow(L"#32770", title, timeoutMs); }

std::wstring windowText(HWND window) {
  // The reported length can be more than the real one, and the text may change between the calls;
  // the count the second call returns decides the final size. A window that is gone gives an empty
  // string.
  int n = GetWindowTextLengthW(window);
  std::wstring s(static_cast<size_t>(n) + 1, L'\0');
  n = GetWindowTextW(window, s.data(), n + 1);
  s.resize(static_cast<size_t>(n));
  return s;
}

std::string utf8(const std::wstring& text) {
  // The length is passed explicitly, so no terminator is counted and NULs inside the text survive.
  // For empty text the call returns 0 and the result is empty.
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
  return result;
}

// Searches children at every depth for exactly this text. An accelerator mark counts as part of
// it: a button labelled "&OK" does not match "OK".
HWND findChildByText(HWND parent, const wchar_t* text) {
  struct Search {
    const wchar_t* text;
    HWND found;
  } search{text, nullptr};
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<Search*>(p);
        if (windowText(child) == s->text) {
          s->found = child;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

namespace {

// Tests only the fields that are set; null, zero or false leaves a field out, so an empty query
// matches the first window enumerated.
bool matches(HWND window, const WindowQuery& q) {
  if (q.notWindow != nullptr && window == q.notWindow) return false;
  if (q.visibleOnly && !IsWindowVisible(window)) return false;
  if (q.processId != 0) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != q.processId) return false;
  }
  if (q.className != nullptr) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    if (wcscmp(name, q.className) != 0) return false;
  }
  if (q.title != nullptr && windowText(window) != q.title) return false;
  // With an id, the child text must be that direct child's own, and an empty text accepts whatever
  // it shows. Without one, a child at any depth may carry the text.
  if (q.childId != 0) {
    HWND item = GetDlgItem(window, q.childId);
    if (item == nullptr) return false;
    if (q.childText != nullptr && *q.childText != L'\0' && windowText(item) != q.childText) return false;
  } else if (q.childText != nullptr && findChildByText(window, q.childText) == nullptr) {
    return false;
  }
  return true;
}

}  // namespace

HWND findWindow(const WindowQuery& query, DWORD timeoutMs) {
  struct Search {
    const WindowQuery* query;
    HWND found;
  };
  const Deadline deadline("testkit::findWindow", timeoutMs);
  for (;;) {
    // Made anew for each round. A match stops EnumWindows by returning FALSE, which also makes
    // that call report failure, so the outcome is read from found and not from its result.
    Search search{&query, nullptr};
    EnumWindows(
        [](HWND window, LPARAM p) -> BOOL {
          auto* s = reinterpret_cast<Search*>(p);
          if (!matches(window, *s->query)) return TRUE;
          s->found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) {
      deadline.met();
      return search.found;
    }
    if (deadline.passed()) {
      std::string wanted = describeWanted(query.className, query.title);
      if (query.childId != 0) wanted += ", item " + std::to_string(query.childId);
      if (query.childText != nullptr) wanted += ", child text \"" + utf8(query.childText) + "\"";
      if (query.processId != 0) wanted += ", process " + std::to_string(query.processId);
      if (query.visibleOnly) wanted += ", visible";
      reportNotFound(wanted, timeoutMs);
      return nullptr;
    }
    Sleep(50);
  }
}

// Tells the dialog that the button was clicked, without touching the button. The message is
// posted, not sent, so the test is not blocked when the click opens a modal dialog; true means
// only that it was queued.
bool clickButton(HWND dialog, int controlId) {
  HWND button = GetDlgItem(dialog, controlId);
  return PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(controlId, BN_CLICKED), reinterpret_cast<LPARAM>(button)) != 0;
}

bool clickButton(HWND button) {
  HWND parent = GetParent(button);
  if (!parent) return false;
  return clickButton(parent, GetDlgCtrlID(button));
}

namespace {

// Copies the rectangle into a 32-bit bitmap whose memory can be read directly. An empty rectangle
// or a failed GDI call gives nullopt, and the GDI objects are released on either path.
std::optional<Image> captureRect(HDC source, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  HDC memory = CreateCompatibleDC(source);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;  // top row first
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(source, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::optional<Image> image;
  if (memory && bitmap) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    if (BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY)) {
      // GDI may batch its drawing; the flush makes sure the copy has reached the bitmap before its
      // memory is read.
      GdiFlush();
      Image img;
      img.width = width;
      img.height = height;
      // Rows of 32-bit pixels need no padding, so the whole image is one run of width times height
      // values. The size_t cast keeps that product from overflowing an int.
      img.pixels.assign(static_cast<const std::uint32_t*>(bits),
                        static_cast<const std::uint32_t*>(bits) + static_cast<size_t>(width) * height);
      for (auto& p : img.pixels) p |= 0xFF000000u;  // GDI leaves alpha undefined
      image = std::move(img);
    }
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, old);
  }
  if (bitmap) DeleteObject(bitmap);
  if (memory) DeleteDC(memory);
  return image;
}

}  // namespace

std::optional<Image> captureWindow(HWND window) {
  RECT r;
  if (!GetWindowRect(window, &r)) return std::nullopt;
  // From the screen, so that what another process painted is seen as the user sees it.
  HDC screen = GetDC(nullptr);
  auto image = captureRect(screen, r.left, r.top, r.right - r.left, r.bottom - r.top);
  ReleaseDC(nullptr, screen);
  return image;
}

// These metrics describe the primary monitor, so other monitors are not in the picture.
std::optional<Image> captureScreen() {
  HDC screen = GetDC(nullptr);
  auto image = captureRect(screen, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  ReleaseDC(nullptr, screen);
  return image;
}

bool writePng(const Image& image, const std::wstring& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  // Each pixel is 0xAARRGGBB, which lies in little-endian memory as blue, green, red, alpha.
  png.format = PNG_FORMAT_BGRA;
  FILE* f = _wfopen(path.c_str(), L"wb");
  if (!f) return false;
  // A row stride of 0 lets libpng work it out from the width.
  int ok = png_image_write_to_stdio(&png, f, 0, image.pixels.data(), 0, nullptr);
  png_image_free(&png);
  // The file is closed first even if encoding failed, and an error that shows only when the last
  // bytes are written out also makes the result false.
  return fclose(f) == 0 && ok;
}

bool captureWindowToPng(HWND window, const std::wstring& path) {
  auto image = captureWindow(window);
  return image && writePng(*image, path);
}

bool captureScreenToPng(const std::wstring& path) {
  auto image = captureScreen();
  return image && writePng(*image, path);
}

std::wstring screenshotDir() {
  std::wstring dir = binDir() + L"\\screenshots";
  CreateDirectoryW(dir.c_str(), nullptr);
  return dir;
}

// Handles messages for the whole period, not just until the queue is empty. With 0 milliseconds it
// still dispatches what is waiting, once through.
void pumpMessages(DWORD milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    ULONGLONG now = GetTickCount64();
    if (now >= deadline) return;
    // The queue has just been emptied, so this sleeps until new input or the deadline. The check
    // above keeps the unsigned difference above zero.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
  }
}

bool pathExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A file that cannot be opened gives an empty string, the same as an empty file; a test that must
// tell them apart asks pathExists.
std::string readFile(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool writeFile(const std::wstring& path, const std::string& bytes) {
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out << bytes;
  // Flushed before the state is read, because an error met later, in the destructor, would go
  // unreported.
  return static_cast<bool>(out.flush());
}

std::vector<std::wstring> namesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return names;
}

namespace {

bool makeJunction(const std::wstring& link, const std::wstring& target) {
  if (!CreateDirectoryW(link.c_str(), nullptr)) return false;
  // Opening a folder takes the backup flag; the other flag opens the folder itself rather than
  // following a reparse point.
  HANDLE handle = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  BOOL made = FALSE;
  if (handle != INVALID_HANDLE_VALUE) {
    const std::wstring substitute = L"\\??\\" + target;
    // Eight bytes of tag and length, eight of name offsets and sizes, then both names, each with a
    // NUL from the zero fill. For "C:\t" the names have 8 and 4 characters: 16 + 14 * 2 = 44
    // bytes, with the second name at offset 18 after the first 16 bytes.
    std::vector<BYTE> buffer(16 + (substitute.size() + target.size() + 2) * 2);
    auto* header = reinterpret_cast<DWORD*>(buffer.data());
    auto* words = reinterpret_cast<WORD*>(buffer.data() + 8);
    header[0] = IO_REPARSE_TAG_MOUNT_POINT;
    words[0] = 0;
    words[1] = static_cast<WORD>(substitute.size() * 2);
    words[2] = static_cast<WORD>(substitute.size() * 2 + 2);
    words[3] = static_cast<WORD>(target.size() * 2);
    memcpy(buffer.data() + 16, substitute.c_str(), substitute.size() * 2);
    memcpy(buffer.data() + 16 + words[2], target.c_str(), target.size() * 2);
    // Counts what follows the first eight bytes: 36 of the 44 in that example.
    reinterpret_cast<WORD*>(buffer.data() + 4)[0] = static_cast<WORD>(buffer.size() - 8);
    DWORD returned = 0;
    made = DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, buffer.data(), static_cast<DWORD>(buffer.size()), nullptr,
                           0, &returned, nullptr);
    CloseHandle(handle);
  }
  // Takes the plain folder away again, so that makeLink can still put a host link under the same
  // name.
  if (!made) RemoveDirectoryW(link.c_str());
  return made != FALSE;
}

// The host path of a prefix path.
std::wstring hostPath(const std::wstring& path) {
  using UnixNameFn = char*(CDECL*)(const wchar_t*);
  auto unixName = reinterpret_cast<UnixNameFn>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  // Only Wine's kernel32 exports this function. An empty result is how the callers learn that they
  // run on Windows itself.
  if (!unixName) return {};
  char* name = unixName(path.c_str());
  if (!name) return {};
  const std::string text = name;
  HeapFree(GetProcessHeap(), 0, name);
  return std::wstring(text.begin(), text.end());
}

// Runs a host tool on host paths (Wine splits its command line as Windows
// does, so each is quoted); Wine hands a host program over
// without waiting for it to finish, so the caller waits for its effect.
bool runHostTool(const std::wstring& tool, const std::vector<std::wstring>& paths) {
  std::wstring command = tool;
  for (const std::wstring& path : paths) {
    // An empty path means hostPath had no answer, and a quote would end the quoting early and
    // split the path into other arguments; neither may reach rm.
    if (path.empty() || path.find(L'"') != std::wstring::npos) return false;
    command += L" \"" + path + L"\"";
  }
  return runProgram(command, 10000).started;
}

// Looks once more after the limit, so an effect that comes during the last sleep still counts.
// Removals are noted under the same makeLink kind.
bool waitUntil(bool (*done)(const std::wstring&), const std::wstring& path) {
  const Deadline deadline("testkit::makeLink", 5000);
  while (!deadline.passed()) {
    if (done(path)) {
      deadline.met();
      return true;
    }
    Sleep(10);
  }
  return done(path);
}

}  // namespace

bool makeLink(const std::wstring& link, const std::wstring& target) {
  // Something already there would make ln put the link inside it (when it
  // is a folder or a link to one) and the wait below see the old entry.
  if (pathExists(link)) return false;
  // An existing folder gets a junction first. Files, missing targets and folders whose junction
  // failed go to the host's ln, so on Windows itself they give false.
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) && makeJunction(link, target))
    return true;
  const std::wstring parent = link.substr(0, link.find_last_of(L'\\'));
  // The link does not exist yet, so its host path is put together from its parent's and its last
  // name. It must therefore be a full path with backslashes.
  const std::wstring hostParent = hostPath(parent);
  if (hostParent.empty() ||
      !runHostTool(L"/bin/ln -sn", {hostPath(target), hostParent + L"/" + link.substr(parent.size() + 1)}))
    return false;
  return waitUntil(pathExists, link);
}

bool removeLink(const std::wstring& link) {
  const std::wstring host = hostPath(link);
  if (host.empty()) {
    // Windows removes a link itself with these calls.
    if (!pathExists(link)) return true;
    // The first call removes a folder link and fails on a file link, which the second then
    // removes. Success is judged by the path being gone.
    if (RemoveDirectoryW(link.c_str()) || DeleteFileW(link.c_str())) return !pathExists(link);
    return false;
  }
  // Under Wine both calls act on what the link points to: DeleteFileW
  // deletes the target file and RemoveDirectoryW an empty target folder, and
  // the link is left dangling, which no Windows call can see or remove. The
  // host's rm removes the link alone.
  if (!runHostTool(L"/bin/rm -f", {host})) return false;
  return waitUntil([](const std::wstring& path) { return !pathExists(path); }, link);
}

namespace {

// Empties and removes a folder an earlier process left. Under Wine the
// host's rm does it, which never follows a link: Windows calls (and the C++
// library's remove_all, which sees a link as what it points to) would
// descend through a link into its target, delete there, and leave the link
// dangling and unremovable, so that the next process of the same id finds
// stale links where it plants its own.
bool removeTree(const std::wstring& dir) {
  const std::wstring host = hostPath(dir);
  if (host.empty()) {
    std::error_code ignored;
    // The error_code form does not throw on a file that cannot be removed; the check below gives
    // the result.
    std::filesystem::remove_all(std::filesystem::path(dir), ignored);
    return !pathExists(dir);
  }
  if (!runHostTool(L"/bin/rm -rf", {host})) return false;
  // The tool may still be deleting when runHostTool returns, so the folder's disappearance is what
  // tells that it is done.
  return waitUntil([](const std::wstring& path) { return !pathExists(path); }, dir);
}

}  // namespace

}  // namespace testkit
