// The libraries Setup.exe and Uninstall.exe import, read from their PE import
// tables (ordinary and delay-loaded): only those Windows always takes from the
// system folder, whatever lies beside the program. Every other library is
// bound at run time from the system folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/testkit/testkit.h"

namespace {

// The known libraries of Windows 10 (never searched for beside the program),
// and comctl32, which the programs' manifest binds to the system's copy.
const char* const kAllowedImports[] = {
    "kernel32.dll", "user32.dll",   "gdi32.dll",   "advapi32.dll", "shell32.dll", "ole32.dll",    "oleaut32.dll",
    "comdlg32.dll", "shlwapi.dll",  "msvcrt.dll",  "imm32.dll",    "psapi.dll",   "setupapi.dll", "ws2_32.dll",
    "gdiplus.dll",  "imagehlp.dll", "rpcrt4.dll",  "combase.dll",  "sechost.dll", "shcore.dll",   "normaliz.dll",
    "nsi.dll",      "wldap32.dll",  "clbcatq.dll", "coml2.dll",    "msctf.dll",   "comctl32.dll",
};

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
  return text;
}

// The names of the libraries a PE32+ image imports, from its import and
// delay-import directories (or the import directory only: the libraries bound
// when the image loads); nullopt when the file is not such an image.
class PeImage {
 public:
  explicit PeImage(const std::wstring& path) {
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  enum class Imports { kAll, kBoundAtLoad };

  std::optional<std::vector<std::string>> importedLibraries(Imports which = Imports::kAll) {
    const auto* dos = at<IMAGE_DOS_HEADER>(0);
    if (!dos || dos->e_magic != IMAGE_DOS_SIGNATURE) return std::nullopt;
    nt_ = at<IMAGE_NT_HEADERS64>(dos->e_lfanew);
    if (!nt_ || nt_->Signature != IMAGE_NT_SIGNATURE || nt_->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC)
      return std::nullopt;

    std::vector<std::string> names;
    const auto& directories = nt_->OptionalHeader.DataDirectory;
    if (!appendNames(directories[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress, &IMAGE_IMPORT_DESCRIPTOR::Name, names) ||
        (which == Imports::kAll && !appendNames(directories[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT].VirtualAddress,
                                                &IMAGE_DELAYLOAD_DESCRIPTOR::DllNameRVA, names)))
      return std::nullopt;
    return names;
  }

 private:
  // The library names of one import table, which ends with an all-zero entry.
  template <class Descriptor>
  bool appendNames(DWORD rva, DWORD Descriptor::*name, std::vector<std::string>& names) const {
    for (; rva != 0; rva += sizeof(Descriptor)) {
      const auto* entry = atRva<Descriptor>(rva);
      if (!entry) return false;
      if (entry->*name == 0) return true;
      names.push_back(stringAt(entry->*name));
    }
    return true;
  }

  template <class T>
  const T* at(size_t offset) const {
    return offset <= bytes_.size() && bytes_.size() - offset >= sizeof(T)
               ? reinterpret_cast<const T*>(bytes_.data() + offset)
               : nullptr;
  }

  // The file offset of an address of the loaded image, through the section it lies in.
  std::optional<size_t> fileOffset(DWORD rva) const {
    const auto* section = IMAGE_FIRST_SECTION(nt_);
    for (WORD i = 0; i < nt_->FileHeader.NumberOfSections; ++i, ++section) {
      const auto* header = at<IMAGE_SECTION_HEADER>(reinterpret_cast<const char*>(section) - bytes_.data());
      if (!header) return std::nullopt;
      if (rva >= header->VirtualAddress && rva - header->VirtualAddress < header->SizeOfRawData)
        return header->PointerToRawData + (rva - header->VirtualAddress);
    }
    return std::nullopt;
  }

  template <class T>
  const T* atRva(DWORD rva) const {
    const auto offset = fileOffset(rva);
    return offset ? at<T>(*offset) : nullptr;
  }

  std::string stringAt(DWORD rva) const {
    const auto offset = fileOffset(rva);
    if (!offset) return "<name outside the image>";
    const char* begin = bytes_.data() + *offset;
    return std::string(begin, strnlen(begin, bytes_.size() - *offset));
  }

  std::vector<char> bytes_;
  const IMAGE_NT_HEADERS64* nt_ = nullptr;
};

class ProgramImports : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(ProgramImports, ImportOnlyLibrariesWindowsTakesFromTheSystem) {
  const auto libraries = PeImage(testkit::programPath(GetParam())).importedLibraries();
  ASSERT_TRUE(libraries) << "not a 64-bit program image";
  EXPECT_FALSE(libraries->empty());
  std::vector<std::string> unprotected;
  for (const std::string& library : *libraries)
    if (std::find(std::begin(kAllowedImports), std::end(kAllowedImports), lowered(library)) ==
        std::end(kAllowedImports))
      unprotected.push_back(library);
  EXPECT_EQ(unprotected, std::vector<std::string>{})
      << "imported, so Windows would look for them beside the program first";
}

// The libraries bound before the program's entry point runs are searched for
// with the loader's default order, the program's folder first, and so are the
// ones their initialisation loads: the common controls load the theme library
// so, and the common dialogs import the common controls. Both are bound at
// their first call instead, after the entry point has narrowed the search.
TEST_P(ProgramImports, BindAtLoadNoLibraryThatLoadsOthersWhileItStarts) {
  const auto libraries = PeImage(testkit::programPath(GetParam())).importedLibraries(PeImage::Imports::kBoundAtLoad);
  ASSERT_TRUE(libraries) << "not a 64-bit program image";
  std::vector<std::string> early;
  for (const std::string& library : *libraries)
    if (lowered(library) == "comctl32.dll" || lowered(library) == "comdlg32.dll") early.push_back(library);
  EXPECT_EQ(early, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramImports, ::testing::Values(L"Setup.exe", L"Uninstall.exe"),
                         [](const auto& info) { return std::string(info.param, info.param + wcslen(info.param) - 4); });

}  // namespace
