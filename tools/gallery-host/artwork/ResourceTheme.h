#pragma once
// The gallery host's resource-image theme: a theme INI ("TEXTFILE") and the
// PNG images it names (a button in three states, a panel with a title band
// and a soft shadow, a pill), all drawn by coverage when the host runs and
// written as resources into a copy of the host program, which is loaded as
// a data file so that CKTPResourceImages reads them exactly as it reads a
// theme DLL. The copy is deleted when the module goes. UI thread.

#include <windows.h>

#include <string>

namespace galleryhost {

// The INI's name as CKTPResourceImages::SetHandle takes it.
constexpr const wchar_t* kThemeIni = L"gallery.ini";

class ResourceThemeModule {
 public:
  ResourceThemeModule();
  ~ResourceThemeModule();
  ResourceThemeModule(const ResourceThemeModule&) = delete;
  ResourceThemeModule& operator=(const ResourceThemeModule&) = delete;

  // Null when the module could not be made; error() says why.
  HMODULE module() const { return module_; }
  const std::wstring& error() const { return error_; }

 private:
  std::wstring path_;
  HMODULE module_ = nullptr;
  std::wstring error_;
};

}  // namespace galleryhost
