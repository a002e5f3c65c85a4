/*
 * Redirects this program's import of one Windows function to a replacement for the life of a
 * ScopedLanguageGroups. The constructor looks up the function's address, finds the import slot
 * holding it and overwrites that slot; the destructor writes the address back. In between, a
 * request for supported groups makes two passes over the real function: one collects the installed
 * ids, the next hands each group to the caller with a corrected flag. The real address sits in a
 * file-wide pointer, since the replacement is a plain function with no object to reach it through.
 */
#include "tools/gallery/LanguageGroups.h"

#include <cstring>
#include <set>

namespace gallery {

namespace {

using EnumGroupsFn = BOOL(WINAPI*)(LANGUAGEGROUP_ENUMPROCW, DWORD, LONG_PTR);
EnumGroupsFn realEnumGroups = nullptr;

struct Forward {
  LANGUAGEGROUP_ENUMPROCW callback;
  LONG_PTR parameter;
  std::set<LGRPID> installed;
};

BOOL CALLBACK collectInstalled(LGRPID group, LPWSTR, LPWSTR, DWORD, LONG_PTR context) {
  reinterpret_cast<Forward*>(context)->installed.insert(group);
  return TRUE;
}

BOOL CALLBACK forwardGroup(LGRPID group, LPWSTR number, LPWSTR name, DWORD, LONG_PTR context) {
  const auto* forward = reinterpret_cast<const Forward*>(context);
  // With groups 1 and 7 installed, group 7 is passed on as LGRPID_INSTALLED and group 8 as
  // LGRPID_SUPPORTED.
  const DWORD flags = forward->installed.count(group) != 0 ? LGRPID_INSTALLED : LGRPID_SUPPORTED;
  return forward->callback(group, number, name, flags, forward->parameter);
}

BOOL WINAPI enumGroupsAsWindows(LANGUAGEGROUP_ENUMPROCW callback, DWORD flags, LONG_PTR parameter) {
  // Requests that need no correction, and a null callback, go to the real function unchanged.
  if (flags != LGRPID_SUPPORTED || callback == nullptr) return realEnumGroups(callback, flags, parameter);
  Forward forward{callback, parameter, {}};
  if (!realEnumGroups(collectInstalled, LGRPID_INSTALLED, reinterpret_cast<LONG_PTR>(&forward))) return FALSE;
  return realEnumGroups(forwardGroup, LGRPID_SUPPORTED, reinterpret_cast<LONG_PTR>(&forward));
}

// The import-table entry of this program that holds `target`, or null.
void** findImportSlot(void* target) {
  auto* base = reinterpret_cast<BYTE*>(::GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (directory.VirtualAddress == 0) return nullptr;
  for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
       entry->Name != 0; ++entry) {
    // The loader has filled this table with function addresses, so an entry can be recognised by
    // address alone. A zero entry ends it.
    for (auto* thunk = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk); thunk->u1.Function != 0;
         ++thunk) {
      if (reinterpret_cast<void*>(thunk->u1.Function) == target) return reinterpret_cast<void**>(&thunk->u1.Function);
    }
  }
  return nullptr;
}

bool writeSlot(void** slot, void* value) {
  DWORD protection = 0;
  // The import table may lie in read-only memory, so the slot is made writable for the store and
  // then gets its former protection back.
  if (!::VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection)) return false;
  *slot = value;
  ::VirtualProtect(slot, sizeof *slot, protection, &protection);
  return true;
}

}  // namespace

ScopedLanguageGroups::ScopedLanguageGroups() {
  HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  void* target =
      kernel != nullptr
          ? reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(::GetProcAddress(kernel, "EnumSystemLanguageGroupsW")))
          : nullptr;
  if (target == nullptr) return;
  void** slot = findImportSlot(target);
  if (slot == nullptr) return;
  // Set before the slot is changed, because a call through the patched slot uses this pointer at
  // once.
  realEnumGroups = reinterpret_cast<EnumGroupsFn>(reinterpret_cast<uintptr_t>(target));
  if (!writeSlot(slot, reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(&enumGroupsAsWindows)))) return;
  // Recorded only after a successful write, so the destructor has nothing to undo when the
  // constructor gave up early.
  slot_ = slot;
  original_ = target;
}

ScopedLanguageGroups::~ScopedLanguageGroups() {
  if (slot_ != nullptr) writeSlot(slot_, original_);
}

}  // namespace gallery
