// Hostile and well-formed images built in memory: the PE reader must refuse
// every structure that leaves the image, forwarder chains must end, and
// import patching must write exactly the matching slots.
#include <gtest/gtest.h>

#include <windows.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "toolkit/skin/redirect/KTPSkinManagerLegacyApiFunction.h"
#include "toolkit/skin/redirect/KTPSkinPeImage.h"
#include "toolkit/skin/tests/SkinTestImage.h"

namespace {

using namespace skin_test;

// Forwarders name the test image "SELF"; anything else is not loaded.
void* FindInImage(TestImage& image, LPCSTR lpszName, SIZE_T cbLimit = kImageSize) {
  return KTPSkinFindExportEx(image.Handle(), lpszName, cbLimit, [&](LPCSTR lpszModule) -> HMODULE {
    return std::strcmp(lpszModule, "SELF") == 0 ? image.Handle() : nullptr;
  });
}

}  // namespace

TEST(KTPSkinPeImage, ExportsResolveAndForwarderChainsEnd) {
  TestImage image;
  image.SetExports({
      {"Real", ""},
      {"Hop", ">SELF.Real"},
      {"Cycle1", ">SELF.Cycle2"},
      {"Cycle2", ">SELF.Cycle1"},
      {"Self", ">SELF.Self"},
      {"Elsewhere", ">NOTLOADED.Thing"},
      {"NoDot", ">NODOT"},
      {"Twice", ""},
      {"Twice", ""},
  });
  BYTE* pBase = image.At(0);
  struct Case {
    LPCSTR name;
    void* expected;
  };
  const Case cases[] = {
      {"Real", pBase + TestImage::CodeRva(0)},
      {"Hop", pBase + TestImage::CodeRva(0)},
      {"Cycle1", nullptr},  // a cycle is refused, not followed for ever
      {"Self", nullptr},
      {"Missing", nullptr},
      {"real", nullptr},                         // names compare byte for byte
      {"Twice", pBase + TestImage::CodeRva(8)},  // the last match decides
  };
  for (const Case& c : cases) EXPECT_EQ(FindInImage(image, c.name), c.expected) << c.name;

  // A forwarder into a module that is not loaded answers its own text.
  auto* pText = static_cast<const char*>(FindInImage(image, "Elsewhere"));
  ASSERT_NE(pText, nullptr);
  EXPECT_STREQ(pText, "NOTLOADED.Thing");
  EXPECT_STREQ(static_cast<const char*>(FindInImage(image, "NoDot")), "NODOT");
}

TEST(KTPSkinPeImage, StructuresOutsideTheImageAreRefused) {
  struct Case {
    const char* what;
    void (*corrupt)(TestImage&);
  };
  const Case cases[] = {
      {"name count beyond the image", [](TestImage& i) { i.Exports()->NumberOfNames = 0x7FFFFFFF; }},
      {"function count beyond the image", [](TestImage& i) { i.Exports()->NumberOfFunctions = 0x40000000; }},
      {"name table outside", [](TestImage& i) { i.Exports()->AddressOfNames = kImageSize - 2; }},
      {"ordinal table outside", [](TestImage& i) { i.Exports()->AddressOfNameOrdinals = 0xFFFFFFF0; }},
      {"function table outside", [](TestImage& i) { i.Exports()->AddressOfFunctions = kImageSize; }},
      {"name text outside",
       [](TestImage& i) { reinterpret_cast<DWORD*>(i.At(i.Exports()->AddressOfNames))[0] = kImageSize + 100; }},
      {"ordinal past the functions",
       [](TestImage& i) { reinterpret_cast<WORD*>(i.At(i.Exports()->AddressOfNameOrdinals))[0] = 7; }},
      {"code address outside",
       [](TestImage& i) { reinterpret_cast<DWORD*>(i.At(i.Exports()->AddressOfFunctions))[0] = 0x7FFFFFF0; }},
      {"export directory outside",
       [](TestImage& i) { i.Nt()->OptionalHeader.DataDirectory[0].VirtualAddress = kImageSize - 8; }},
      {"directory count too small", [](TestImage& i) { i.Nt()->OptionalHeader.NumberOfRvaAndSizes = 0; }},
      {"header beyond the first page",
       [](TestImage& i) { reinterpret_cast<IMAGE_DOS_HEADER*>(i.At(0))->e_lfanew = 0x2000; }},
      {"negative header offset", [](TestImage& i) { reinterpret_cast<IMAGE_DOS_HEADER*>(i.At(0))->e_lfanew = -64; }},
      {"32-bit optional header", [](TestImage& i) { i.Nt()->OptionalHeader.Magic = IMAGE_NT_OPTIONAL_HDR32_MAGIC; }},
      {"no PE signature", [](TestImage& i) { i.Nt()->Signature = 0x4550 | 0x10000; }},
  };
  for (const Case& c : cases) {
    TestImage image;
    image.SetExports({{"Real", ""}});
    ASSERT_NE(FindInImage(image, "Real"), nullptr) << c.what;
    c.corrupt(image);
    EXPECT_EQ(FindInImage(image, "Real"), nullptr) << c.what;
  }

  // An image that claims more than the bytes known to be there is read only
  // up to what is known.
  TestImage image;
  image.SetExports({{"Real", ""}});
  image.Nt()->OptionalHeader.SizeOfImage = 0x7FFFFFFF;
  EXPECT_EQ(FindInImage(image, "Real", kExportRva + 8), nullptr);
  EXPECT_FALSE(CKTPSkinPeImage(image.Handle(), 0x100).IsValid()) << "headers cut off by the limit";
  EXPECT_FALSE(CKTPSkinPeImage(reinterpret_cast<HMODULE>(image.At(1))).IsValid()) << "a data-mapping handle";
  EXPECT_FALSE(CKTPSkinPeImage(nullptr).IsValid());
}

TEST(KTPSkinPeImage, ReplaceInModuleWritesOnlyMatchingSlotsOfTheNamedLibrary) {
  TestImage image;
  static BYTE pushThunk[8] = {0x68, 0, 0, 0, 0, 0xC3};
  const ULONG_PTR kFrom = 0x1111000, kTo = 0x2222000, kOther = 0x3333000;
  const ULONG_PTR kThunk = reinterpret_cast<ULONG_PTR>(pushThunk);
  const auto slots = image.SetImports({
      {"USER32.dll", {kOther, kFrom, kThunk}},
      {"GDI32.dll", {kFrom}},
      {"user32.DLL", {kFrom}},  // a second descriptor for the same library
  });
  EXPECT_TRUE(CKTPSkinManagerLegacyApiFunction::ReplaceInModule("USER32.DLL", reinterpret_cast<void*>(kFrom),
                                                                reinterpret_cast<void*>(kTo), image.Handle(), nullptr));
  EXPECT_EQ(slots[0][0], kOther);
  EXPECT_EQ(slots[0][1], kTo);
  // A value pointing at a "push imm32" byte is an address only on x86.
  EXPECT_EQ(slots[0][2], kThunk);
  EXPECT_EQ(slots[1][0], kFrom) << "another library's slot";
  EXPECT_EQ(slots[2][0], kTo);

  // Already done counts as success and writes nothing; undoing restores.
  EXPECT_TRUE(CKTPSkinManagerLegacyApiFunction::ReplaceInModule("user32.dll", reinterpret_cast<void*>(kFrom),
                                                                reinterpret_cast<void*>(kTo), image.Handle(), nullptr));
  EXPECT_TRUE(CKTPSkinManagerLegacyApiFunction::ReplaceInModule(
      "USER32.DLL", reinterpret_cast<void*>(kTo), reinterpret_cast<void*>(kFrom), image.Handle(), nullptr));
  EXPECT_EQ(slots[0][1], kFrom);
  EXPECT_EQ(slots[2][0], kFrom);

  // An alternative entry is replaced as well.
  EXPECT_TRUE(CKTPSkinManagerLegacyApiFunction::ReplaceInModule("USER32.DLL", reinterpret_cast<void*>(0x9999),
                                                                reinterpret_cast<void*>(kTo), image.Handle(),
                                                                reinterpret_cast<void*>(kOther)));
  EXPECT_EQ(slots[0][0], kTo);

  EXPECT_FALSE(CKTPSkinManagerLegacyApiFunction::ReplaceInModule("USER32.DLL", nullptr, reinterpret_cast<void*>(kTo),
                                                                 image.Handle(), nullptr));
  EXPECT_FALSE(CKTPSkinManagerLegacyApiFunction::ReplaceInModule(
      "COMCTL32.DLL", reinterpret_cast<void*>(kFrom), reinterpret_cast<void*>(kTo), image.Handle(), nullptr));
}

TEST(KTPSkinPeImage, UnterminatedImportTablesEndAtTheImage) {
  const ULONG_PTR kFrom = 0x1111000, kTo = 0x2222000;
  // Descriptors without a terminator fill the image from 0x1000 to its
  // end, each naming USER32 with an unterminated slot list at 0x800: both
  // walks must stop at the image's end.
  TestImage image;
  std::memcpy(image.At(0x400), "USER32.dll", 11);
  for (DWORD rva = 0x800; rva < 0x1000; rva += sizeof(ULONG_PTR)) *reinterpret_cast<ULONG_PTR*>(image.At(rva)) = kFrom;
  for (DWORD rva = 0x1000; rva + sizeof(IMAGE_IMPORT_DESCRIPTOR) <= kImageSize;
       rva += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
    auto* pDesc = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(image.At(rva));
    pDesc->OriginalFirstThunk = 0x11111111;
    pDesc->TimeDateStamp = 0x22222222;
    pDesc->ForwarderChain = 0x33333333;
    pDesc->Name = 0x400;
    pDesc->FirstThunk = 0x800;
  }
  image.Nt()->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT] = {0x1000, 0x2000};
  EXPECT_TRUE(CKTPSkinManagerLegacyApiFunction::ReplaceInModule("USER32.DLL", reinterpret_cast<void*>(kFrom),
                                                                reinterpret_cast<void*>(kTo), image.Handle(), nullptr));
  EXPECT_EQ(*reinterpret_cast<ULONG_PTR*>(image.At(0x1000 - sizeof(ULONG_PTR))), kTo);

  // A descriptor whose name lies outside the image ends the walk.
  TestImage other;
  const auto slots = other.SetImports({{"USER32.dll", {kFrom}}});
  reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(other.At(kImportRva))->Name = kImageSize + 0x100;
  EXPECT_FALSE(CKTPSkinManagerLegacyApiFunction::ReplaceInModule(
      "USER32.DLL", reinterpret_cast<void*>(kFrom), reinterpret_cast<void*>(kTo), other.Handle(), nullptr));
  EXPECT_EQ(slots[0][0], kFrom);
}

TEST(KTPSkinPeImage, LoadedSystemModulesResolveAsTheLoaderDoes) {
  // Including exports the system forwards to another loaded module.
  for (LPCWSTR lpszModule : {L"kernel32.dll", L"user32.dll", L"ntdll.dll"}) {
    const HMODULE hModule = GetModuleHandleW(lpszModule);
    ASSERT_NE(hModule, nullptr) << lpszModule;
    for (LPCSTR lpszName : {"LoadLibraryW", "GetProcAddress", "HeapAlloc", "GetSysColor", "RtlGetVersion"}) {
      void* pLoader = std::bit_cast<void*>(GetProcAddress(hModule, lpszName));
      EXPECT_EQ(KTPSkinFindExport(hModule, lpszName), pLoader) << lpszName;
    }
  }
}
