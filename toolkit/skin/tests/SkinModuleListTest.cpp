// The loaded-module list (both back ends), its load references, and the
// module address tests.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <vector>

#include "toolkit/skin/redirect/KTPSkinManagerModuleList.h"
#include "toolkit/skin/redirect/KTPSkinModuleRange.h"
#include "toolkit/skin/redirect/KTPSkinPeImage.h"
#include "toolkit/skin/tests/SkinTestProbe.h"

namespace {

using Backend = CKTPSkinManagerModuleList::Backend;

// Runs one whole pass, up to the null handle that ends it. Going to the end matters for a list
// that is not kept, whose entries are dropped when the pass is over.
std::vector<HMODULE> Iterate(CKTPSkinManagerModuleList& list) {
  std::vector<HMODULE> modules;
  for (HMODULE h = list.GetFirstModule(); h; h = list.GetNextModule()) modules.push_back(h);
  return modules;
}

// Looks at the stored entries directly and starts no pass, so the lock counts can be read right
// after LockModules. The pointer leads into the list's own container and is good only while those
// entries stay. Null means no entry has that handle.
const KTP_MODULEINFO* Entry(const CKTPSkinManagerModuleList& list, HMODULE hModule) {
  for (const KTP_MODULEINFO& info : *list.GetEntries())
    if (info.hModule == hModule) return &info;
  return nullptr;
}

bool IsLoaded(LPCWSTR lpszPath) {
  HMODULE h = nullptr;
  // The flag leaves the module's reference count alone. Without it each check would add a
  // reference and the unload tests could never see the probe go.
  return ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, lpszPath, &h) && h;
}

}  // namespace

TEST(KTPSkinModuleList, BothBackEndsListTheLoadedModulesWithTheirExtent) {
  ASSERT_TRUE(CKTPSkinManagerModuleList::IsEnumerationAvailable());
  const HMODULE hProgram = GetModuleHandleW(nullptr);
  const HMODULE hKernel = GetModuleHandleW(L"kernel32.dll");
  for (Backend backend : {Backend::backendPsapi, Backend::backendToolHelp}) {
    CKTPSkinManagerModuleList list(GetCurrentProcessId(), TRUE, backend);
    ASSERT_TRUE(list.HasBackend()) << backend;
    const std::vector<HMODULE> modules = Iterate(list);
    EXPECT_NE(std::find(modules.begin(), modules.end(), hProgram), modules.end()) << backend;
    EXPECT_NE(std::find(modules.begin(), modules.end(), hKernel), modules.end()) << backend;
    // A module handle is the address its image is mapped at, so the headers can be read from
    // there. This gives a size to compare with that does not come from the list.
    const auto* pNt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        reinterpret_cast<const BYTE*>(hKernel) + reinterpret_cast<const IMAGE_DOS_HEADER*>(hKernel)->e_lfanew);
    KTP_MODULEINFO info{};
    ASSERT_TRUE(list.GetModuleInformation(hKernel, &info)) << backend;
    EXPECT_EQ(info.lpBaseOfDll, static_cast<void*>(hKernel));
    EXPECT_EQ(info.SizeOfImage, pNt->OptionalHeader.SizeOfImage);
    EXPECT_EQ(info.hModule, hKernel);
    EXPECT_EQ(info.EntryPoint != nullptr, backend == Backend::backendPsapi) << "only PSAPI knows entry points";
    // No module has this base, so the lookup must fail and not fall back to some other entry.
    EXPECT_FALSE(list.GetModuleInformation(reinterpret_cast<HMODULE>(0x10000), &info));
  }

  // With no back end the list is empty, and iterating, locking and looking up must all still be
  // callable.
  CKTPSkinManagerModuleList none(GetCurrentProcessId(), TRUE, Backend::backendNone);
  EXPECT_EQ(none.GetFirstModule(), nullptr);
  none.LockModules(TRUE);
  KTP_MODULEINFO info{};
  EXPECT_FALSE(none.GetModuleInformation(hKernel, &info));
}

TEST(KTPSkinModuleList, LockingHoldsOnlyNonPersistentModulesUntilTheListGoes) {
  const std::wstring probePath = SkinProbePath();
  const HMODULE hProbe = LoadLibraryW(probePath.c_str());
  ASSERT_NE(hProbe, nullptr);
  {
    CKTPSkinManagerModuleList list(GetCurrentProcessId(), TRUE);
    list.LockModules(TRUE);
    const KTP_MODULEINFO* pProbe = Entry(list, hProbe);
    const KTP_MODULEINFO* pProgram = Entry(list, GetModuleHandleW(nullptr));
    const KTP_MODULEINFO* pKernel = Entry(list, GetModuleHandleW(L"kernel32.dll"));
    ASSERT_TRUE(pProbe && pProgram && pKernel);
    EXPECT_EQ(pProbe->nLockCount, 1u);
    EXPECT_FALSE(pProbe->bInvalid);
    EXPECT_EQ(pProgram->nLockCount, 0u) << "the program is persistent";
    EXPECT_EQ(pKernel->nLockCount, 0u) << "the program imports it";
    EXPECT_FALSE(pProgram->bInvalid);
    const std::vector<HMODULE> modules = Iterate(list);
    EXPECT_NE(std::find(modules.begin(), modules.end(), hProbe), modules.end());

    // The list's reference keeps the probe loaded past our own free.
    ASSERT_TRUE(FreeLibrary(hProbe));
    // The probe's count runs 1 after LoadLibraryW, 2 after LockModules, 1 after this FreeLibrary
    // and 0 once the list is destroyed at the end of the block.
    EXPECT_TRUE(IsLoaded(probePath.c_str()));
  }
  EXPECT_FALSE(IsLoaded(probePath.c_str())) << "the list gave its reference back";
}

TEST(KTPSkinModuleList, AListLockedTwiceGivesBackEveryReferenceItTook) {
  // Refreshing a list that is not kept must not forget the references its
  // entries hold.
  const std::wstring probePath = SkinProbePath();
  const HMODULE hProbe = LoadLibraryW(probePath.c_str());
  ASSERT_NE(hProbe, nullptr);
  // The list is created inside the loop, so its destructor runs before the next round. Each round
  // must therefore take two references and return both.
  for (BOOL bKeepList : {TRUE, FALSE}) {
    CKTPSkinManagerModuleList list(GetCurrentProcessId(), bKeepList);
    list.LockModules(TRUE);
    list.LockModules(TRUE);
    EXPECT_EQ(Entry(list, hProbe)->nLockCount, 2u) << bKeepList;
    // For the list that is not kept, the end of this pass discards entries that still hold two
    // references each. They have to be released by then or in the destructor.
    Iterate(list);
  }
  ASSERT_TRUE(FreeLibrary(hProbe));
  // This free gives back the test's own reference, the last one: 1 + 2 - 2 + 2 - 2 - 1 = 0.
  EXPECT_FALSE(IsLoaded(probePath.c_str())) << "no reference was left behind";
}

TEST(KTPSkinModuleList, AListNotKeptIsEnumeratedAfreshAfterEachPass) {
  CKTPSkinManagerModuleList list(GetCurrentProcessId(), FALSE);
  const size_t nFirst = Iterate(list).size();
  ASSERT_GT(nFirst, 2u);
  EXPECT_TRUE(list.GetEntries()->empty());
  const HMODULE hProbe = LoadLibraryW(SkinProbePath().c_str());
  ASSERT_NE(hProbe, nullptr);
  const std::vector<HMODULE> second = Iterate(list);
  EXPECT_NE(std::find(second.begin(), second.end(), hProbe), second.end()) << "a module loaded since is listed";
  FreeLibrary(hProbe);
}

TEST(KTPSkinModuleRange, SystemAddressTestUsesTheWholePointer) {
  const HMODULE hUser = GetModuleHandleW(L"user32.dll");
  const HMODULE hNtdll = GetModuleHandleW(L"ntdll.dll");
  ASSERT_TRUE(hUser && hNtdll);
  const BYTE* pUser = reinterpret_cast<const BYTE*>(hUser);
  const SIZE_T cbUser = CKTPSkinPeImage(hUser).GetSize();
  struct Case {
    const char* what;
    const void* address;
    BOOL expected;
  };
  // The first two addresses share the low 32 bits 0xFFFF0042. Only the first has nothing above
  // them, so a test that cut the pointer to 32 bits would answer TRUE for both.
  const Case cases[] = {
      {"a procedure handle 0xFFFFxxxx", reinterpret_cast<const void*>(ULONG_PTR{0xFFFF0042}), TRUE},
      {"bits 16 to 31 set above 4 GB", reinterpret_cast<const void*>(ULONG_PTR{0x00007FF0FFFF0042}), FALSE},
      {"inside user32", pUser + 0x1000, TRUE},
      {"user32's base (strict bound)", pUser, FALSE},
      {"just past user32", pUser + cbUser, FALSE},
      {"inside ntdll", reinterpret_cast<const BYTE*>(hNtdll) + 0x1000, TRUE},
      {"the program", reinterpret_cast<const BYTE*>(GetModuleHandleW(nullptr)) + 0x1000, FALSE},
      {"null", nullptr, FALSE},
  };
  for (const Case& c : cases) EXPECT_EQ(KTPSkinIsSystemModuleAddress(c.address), c.expected) << c.what;
}

TEST(KTPSkinModuleRange, AnUnloadedModuleIsLookedUpAgainNotRead) {
  const std::wstring probePath = SkinProbePath();
  CKTPModuleRange range(L"KTPSkinProbe.dll");
  // The same pointer goes into each Contains call and is deleted at the end, so a list stored in
  // it belongs to the caller.
  CKTPSkinManagerModuleList* pList = nullptr;

  HMODULE hProbe = LoadLibraryW(probePath.c_str());
  ASSERT_NE(hProbe, nullptr);
  // Kept as a bare address after the unload. The test only compares with it and never reads
  // through it.
  const void* pInside = reinterpret_cast<const BYTE*>(hProbe) + 0x1000;
  EXPECT_TRUE(range.Contains(pInside, &pList));
  ASSERT_TRUE(FreeLibrary(hProbe));
  ASSERT_FALSE(IsLoaded(probePath.c_str()));
  // The cached base is no longer mapped: the range must not read it.
  EXPECT_FALSE(range.Contains(pInside, &pList));

  hProbe = LoadLibraryW(probePath.c_str());
  ASSERT_NE(hProbe, nullptr);
  // The address is worked out from the new handle, because the loader may map the probe somewhere
  // else the second time.
  EXPECT_TRUE(range.Contains(reinterpret_cast<const BYTE*>(hProbe) + 0x1000, &pList));
  FreeLibrary(hProbe);
  delete pList;
}
