/*
 * Wraps Windows, COM and Boost calls so that their failures come back as false, an empty text, an
 * error code or a shorter list. A listing by wildcard runs from list_directory() through
 * compile_wildcard() to wildcard_to_regex(), and the heap exclusion list is edited through the
 * general multi-string function. Registry handles, COM pointers and COM initialisation are held by
 * scope objects, so the early returns need no clean-up of their own.
 */
#include "uninstall/UninstallUtils.h"

#include "Kestro/Q5Foundation/Q5Conversion.h"
#include "Kestro/vq7/registry/Registry.h"
#include "Kestro/vq7/system/ScopedHandles.h"
#include "Kestro/vq7/process/Trace.h"

#include <boost/filesystem.hpp>
#include <objbase.h>
#include <shlobj.h>

#include <locale>
#include <vector>

namespace Kestro::vq7 {
namespace {

// The search resumes behind the inserted text; otherwise replacing "\" by "\\" would find its own
// output for ever. The text searched for must not be empty, since that would match at each
// position without end.
void replace_all(std::wstring& text, const std::wstring& what, const std::wstring& with) {
  size_t at = 0;
  while ((at = text.find(what, at)) != std::wstring::npos) {
    text.replace(at, what.size(), with);
    at += with.size();
  }
}

template <typename Interface>
class com_ptr {
 public:
  com_ptr() = default;
  ~com_ptr() {
    if (ptr_) ptr_->Release();
  }
  com_ptr(const com_ptr&) = delete;
  com_ptr& operator=(const com_ptr&) = delete;
  Interface* get() const { return ptr_; }
  Interface* operator->() const { return ptr_; }
  // Hands out the address without releasing a pointer already held, so it may be used only while
  // the object is empty.
  void** receive() { return reinterpret_cast<void**>(&ptr_); }

 private:
  Interface* ptr_ = nullptr;
};

// CoInitialize also succeeds when the thread has COM already, and each success needs its own
// CoUninitialize. When it fails, for instance because the thread uses another threading model,
// there is nothing to undo.
class com_scope {
 public:
  com_scope() : initialised_(SUCCEEDED(CoInitialize(nullptr))) {}
  ~com_scope() {
    if (initialised_) CoUninitialize();
  }
  com_scope(const com_scope&) = delete;
  com_scope& operator=(const com_scope&) = delete;

 private:
  bool initialised_;
};

}  // namespace

tstring wildcard_to_regex(const tstring& wildcard) {
  std::wstring text = wildcard.str();
  // The order matters. The backslash comes first, or it would double the backslashes added by the
  // later pairs; the last two pairs turn the escaped "?" and "*" into wildcards. "*.lnk" becomes
  // "*\.lnk", then "\*\.lnk" and at last ".*\.lnk".
  static const wchar_t* const escaped[][2] = {
      {L"\\", L"\\\\"}, {L"^", L"\\^"}, {L".", L"\\."}, {L"$", L"\\$"}, {L"|", L"\\|"}, {L"(", L"\\("},
      {L")", L"\\)"},   {L"[", L"\\["}, {L"]", L"\\]"}, {L"{", L"\\{"}, {L"}", L"\\}"}, {L"*", L"\\*"},
      {L"+", L"\\+"},   {L"?", L"\\?"}, {L"/", L"\\/"}, {L"\\?", L"."}, {L"\\*", L".*"}};
  for (const auto& pair : escaped) replace_all(text, pair[0], pair[1]);
  return tstring(L"^" + text + L"$");
}

bool compile_wildcard(std::wregex& holder, const tstring& wildcard, std::regex_constants::syntax_option_type flags) {
  try {
    // Compiled into a local object first, so an exception leaves the caller's expression as it
    // was.
    std::wregex expression(wildcard_to_regex(wildcard).str(), flags);
    holder = std::move(expression);
    return true;
  } catch (const std::exception& error) {
    if (trace_sink::get().wants(2)) trace(2, L"regex.failed: %s\n", error.what());
    return false;
  } catch (...) {
    return false;
  }
}

bool iequals(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size() || a.empty()) return false;
  // The locale object must outlive the loop, because the facet reference is valid only while a
  // locale holds it.
  const std::locale locale = q5ConversionLocale();
  const auto& ctype = std::use_facet<std::ctype<wchar_t>>(locale);
  for (size_t i = 0; i < a.size(); ++i)
    if (ctype.toupper(a[i]) != ctype.toupper(b[i])) return false;
  return true;
}

namespace win32 {

void list_directory(const std::wstring& folder, const tstring& wildcard, std::list<std::wstring>& out) {
  namespace fs = boost::filesystem;
  const std::wstring& pattern = wildcard.str();
  // "*.*" is handled apart because as an expression it would demand a dot and miss a name such as
  // "README".
  const bool everything = pattern.empty() || pattern == L"*" || pattern == L"*.*";
  std::wregex expression;
  if (!everything && !compile_wildcard(expression, wildcard, std::regex_constants::icase)) return;

  boost::system::error_code error;
  // The overload with an error code does not throw for a folder that is missing; the loop below
  // then ends before its first pass.
  fs::directory_iterator it(fs::path(folder),
                            fs::directory_options::skip_permission_denied | fs::directory_options::pop_on_error, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    const fs::directory_entry& entry = *it;
    boost::system::error_code status_error;
    entry.status(status_error);
    if (status_error) continue;
    if (everything || std::regex_match(entry.path().filename().wstring(), expression))
      out.push_back(entry.path().wstring());
  }
}

int pump_messages(HWND window, DWORD options) {
  UINT flags = PM_REMOVE;
  // Bits outside 0x1003 are needed to change the flags. With no queue filter PeekMessageW takes
  // all kinds of messages, while 0x40000 alone limits it to paint messages.
  if (options & ~0x1003u) {
    if (options & 0x10000) flags |= PM_NOYIELD;
    if (options & 0x20000) flags |= 0x1C070000;  // PM_QS_INPUT with raw, touch and pointer input
    if (options & 0x40000) flags |= PM_QS_PAINT;
    if (options & 0x80000) flags |= PM_QS_POSTMESSAGE;
    if (options & 0x100000) flags |= PM_QS_SENDMESSAGE;
  }
  int count = 0;
  MSG message;
  while (PeekMessageW(&message, window, 0, 0, flags)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
    ++count;
  }
  return count;
}

bool reg_remove_multi_string_entries(HKEY root, std::wstring_view sub_key, std::wstring_view value_name,
                                     const std::set<tstring>& names, REGSAM view_flags) {
  if (names.empty()) return false;
  scoped_reg_key key;
  // The list is read and rewritten through one handle, which therefore needs both rights.
  if (RegOpenKeyExW(root, std::wstring(sub_key).c_str(), 0, KEY_READ | KEY_WRITE | registry_view(view_flags),
                    key.receive()) != ERROR_SUCCESS)
    return false;
  const std::wstring name(value_name);
  std::list<tstring> entries;
  if (!detail::read_multi_string(key.get(), name.c_str(), entries, false) || entries.empty()) return false;

  const size_t before = entries.size();
  entries.remove_if([&names](const tstring& entry) { return names.count(entry) != 0; });
  // An unchanged count means no name was found, and the value is not written. Removing
  // "Q5Client.exe" from "Keep.exe" and "Q5Client.exe" takes the count from 2 to 1, and the one
  // left is written back.
  if (entries.size() == before) return false;
  return detail::write_multi_string(key.get(), name.c_str(), entries);
}

bool remove_fth_exclusions(const std::set<tstring>& names, REGSAM view_flags) {
  return reg_remove_multi_string_entries(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\FTH", L"ExclusionList", names,
                                         view_flags);
}

LONG reg_delete_value(const wchar_t* sub_key, const wchar_t* value_name, REGSAM access, HKEY root) {
  scoped_reg_key key;
  LONG result = RegOpenKeyExW(root, sub_key, 0, access, key.receive());
  if (result != ERROR_SUCCESS) return result;
  return RegDeleteValueW(key.get(), value_name);
}

tstring shell_link_target(const wchar_t* lnk_path) {
  if (!lnk_path) return tstring();
  // Declared before the two pointers so that it is destroyed after them: the interfaces must be
  // released before COM is uninitialised.
  com_scope com;
  com_ptr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.receive())))
    return tstring();
  com_ptr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.receive()))) return tstring();
  if (FAILED(file->Load(lnk_path, STGM_READ))) return tstring();
  wchar_t path[520] = {};
  // Compared with S_OK because GetPath answers S_FALSE, also a success code, when the shortcut has
  // no file path. The size of 519 leaves the last character of the buffer zero.
  if (link->GetPath(path, 519, nullptr, 0) != S_OK) return tstring();
  return tstring(path);
}

tstring special_folder_path(HWND owner, int csidl) {
  PIDLIST_ABSOLUTE items = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(owner, csidl, &items)) || !items) return tstring();
  wchar_t path[264] = {};
  const bool converted = SHGetPathFromIDListW(items, path) != FALSE;
  IMalloc* allocator = nullptr;
  // The item list belongs to the caller and goes back to the shell's allocator whether or not the
  // conversion worked, so the result is kept until after that.
  if (SUCCEEDED(SHGetMalloc(&allocator)) && allocator) {
    allocator->Free(items);
    allocator->Release();
  }
  return converted ? tstring(path) : tstring();
}

}  // namespace win32
}  // namespace Kestro::vq7
