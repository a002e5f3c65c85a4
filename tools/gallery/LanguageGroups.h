#pragma once
// Wine answers EnumSystemLanguageGroupsW(LGRPID_SUPPORTED) with the flag
// LGRPID_SUPPORTED for every group, installed or not, where Windows reports
// the installed ones as LGRPID_INSTALLED. Setup's language selector lists
// Korean, Japanese and Chinese only for installed groups, so under Wine it
// never offers them. While a ScopedLanguageGroups lives, this program's
// import of the function is patched to a stand-in that reports each group as
// Windows does (asking Wine which groups are installed), and the selector
// shows what it shows on Windows. UI thread; one at a time.

#include <windows.h>

namespace gallery {

class ScopedLanguageGroups {
 public:
  ScopedLanguageGroups();
  ~ScopedLanguageGroups();
  ScopedLanguageGroups(const ScopedLanguageGroups&) = delete;
  ScopedLanguageGroups& operator=(const ScopedLanguageGroups&) = delete;

  bool active() const { return slot_ != nullptr; }

 private:
  void** slot_ = nullptr;  // the import-table entry, restored by the destructor
  void* original_ = nullptr;
};

}  // namespace gallery
