/*
 * Builds a minimal module image in plain read-write memory, so that code which walks PE headers
 * can be tested without loading a real DLL. The constructor lays down just the DOS and NT headers;
 * SetExports and SetImports then fill their own fixed regions and record them in the data
 * directory. The image owns the memory, so handles and slot pointers taken from it die with it.
 */
#pragma once
// A PE32+ image laid out in page-aligned memory for tests: headers, an
// export directory at 0x1000 and an import directory at 0x2000.

#include <windows.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace skin_test {

constexpr DWORD kImageSize = 0x3000;
constexpr DWORD kNtOffset = 0x80;
constexpr DWORD kExportRva = 0x1000;
constexpr DWORD kImportRva = 0x2000;

class TestImage {
 public:
  // VirtualAlloc hands out zeroed pages, so whatever is not set here reads as zero. The list
  // terminators in SetImports depend on that.
  TestImage() {
    m_p = static_cast<BYTE*>(::VirtualAlloc(nullptr, kImageSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    auto* pDos = reinterpret_cast<IMAGE_DOS_HEADER*>(m_p);
    pDos->e_magic = IMAGE_DOS_SIGNATURE;
    pDos->e_lfanew = kNtOffset;
    IMAGE_NT_HEADERS* pNt = Nt();
    pNt->Signature = IMAGE_NT_SIGNATURE;
    pNt->FileHeader.Machine = IMAGE_FILE_MACHINE_AMD64;
    pNt->FileHeader.SizeOfOptionalHeader = sizeof(IMAGE_OPTIONAL_HEADER);
    pNt->OptionalHeader.Magic = IMAGE_NT_OPTIONAL_HDR_MAGIC;
    pNt->OptionalHeader.SizeOfImage = kImageSize;
    pNt->OptionalHeader.NumberOfRvaAndSizes = IMAGE_NUMBEROF_DIRECTORY_ENTRIES;
  }
  ~TestImage() { ::VirtualFree(m_p, 0, MEM_RELEASE); }
  TestImage(const TestImage&) = delete;
  TestImage& operator=(const TestImage&) = delete;

  HMODULE Handle() const { return reinterpret_cast<HMODULE>(m_p); }
  BYTE* At(DWORD rva) { return m_p + rva; }
  IMAGE_NT_HEADERS* Nt() { return reinterpret_cast<IMAGE_NT_HEADERS*>(m_p + kNtOffset); }
  IMAGE_EXPORT_DIRECTORY* Exports() { return reinterpret_cast<IMAGE_EXPORT_DIRECTORY*>(m_p + kExportRva); }

  // Exports by name; a target starting with '>' is a forwarder text, any
  // other is ignored and the export points at a code byte inside the image.
  void SetExports(const std::vector<std::pair<std::string, std::string>>& exports) {
    // The tables follow the 40-byte directory back to back, with the strings after them. For two
    // exports the functions are at 0x1028, the names at 0x1030, the ordinals at 0x1038 and the
    // first string at 0x103C. Names keep the caller's order; nothing sorts them.
    const DWORD n = static_cast<DWORD>(exports.size());
    DWORD rva = kExportRva + sizeof(IMAGE_EXPORT_DIRECTORY);
    const DWORD rvaFunctions = rva;
    rva += n * 4;
    const DWORD rvaNames = rva;
    rva += n * 4;
    const DWORD rvaOrdinals = rva;
    rva += n * 2;
    IMAGE_EXPORT_DIRECTORY* pDir = Exports();
    pDir->NumberOfFunctions = n;
    pDir->NumberOfNames = n;
    pDir->AddressOfFunctions = rvaFunctions;
    pDir->AddressOfNames = rvaNames;
    pDir->AddressOfNameOrdinals = rvaOrdinals;
    for (DWORD i = 0; i < n; ++i) {
      reinterpret_cast<DWORD*>(At(rvaNames))[i] = rva;
      rva = PutString(rva, exports[i].first);
      reinterpret_cast<WORD*>(At(rvaOrdinals))[i] = static_cast<WORD>(i);
      if (!exports[i].second.empty() && exports[i].second[0] == '>') {
        reinterpret_cast<DWORD*>(At(rvaFunctions))[i] = rva;
        rva = PutString(rva, exports[i].second.substr(1));
      } else {
        reinterpret_cast<DWORD*>(At(rvaFunctions))[i] = CodeRva(i);
      }
    }
    // The size takes in the strings, because a function RVA inside the export directory's range is
    // what marks a forwarder. The forwarder texts fall inside it, while CodeRva starts at 0x2800,
    // outside.
    Nt()->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT] = {kExportRva, rva - kExportRva};
  }
  // Export 3 gets 0x2830. The address stays inside the image for i below 128.
  static DWORD CodeRva(DWORD i) { return 0x2800 + i * 16; }

  // Import descriptors, each {dll, slot values}; a 0 value ends a thunk list.
  // Returns each descriptor's first slot.
  std::vector<ULONG_PTR*> SetImports(const std::vector<std::pair<std::string, std::vector<ULONG_PTR>>>& dlls) {
    std::vector<ULONG_PTR*> slots;
    DWORD rvaDesc = kImportRva;
    // The extra descriptor stays zero and ends the descriptor list.
    DWORD rva = kImportRva + static_cast<DWORD>((dlls.size() + 1) * sizeof(IMAGE_IMPORT_DESCRIPTOR));
    for (const auto& [dll, values] : dlls) {
      auto* pDesc = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(At(rvaDesc));
      pDesc->Name = rva;
      // Thunks must be 8-byte aligned. With one import of "a.dll" the name sits at 0x2028, ends at
      // 0x202E, and the slots start at 0x2030.
      rva = (PutString(rva, dll) + 7) & ~7u;
      pDesc->FirstThunk = rva;
      // With an empty value list this points at the terminating zero.
      slots.push_back(reinterpret_cast<ULONG_PTR*>(At(rva)));
      for (ULONG_PTR value : values) {
        *reinterpret_cast<ULONG_PTR*>(At(rva)) = value;
        rva += sizeof(ULONG_PTR);
      }
      rva += sizeof(ULONG_PTR);  // the terminating zero
      rvaDesc += sizeof(IMAGE_IMPORT_DESCRIPTOR);
    }
    Nt()->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT] = {
        kImportRva, static_cast<DWORD>((dlls.size() + 1) * sizeof(IMAGE_IMPORT_DESCRIPTOR))};
    return slots;
  }

 private:
  DWORD PutString(DWORD rva, const std::string& text) {
    std::memcpy(At(rva), text.c_str(), text.size() + 1);
    return rva + static_cast<DWORD>(text.size()) + 1;
  }
  BYTE* m_p;
};

}  // namespace skin_test
