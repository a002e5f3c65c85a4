// The GDI+ session: the library from the system folder, sessions that run
// side by side, and the scoped release of token and library.
#include <gtest/gtest.h>

#include <cwctype>
#include <string>

#include "platform/platform.h"

namespace {

std::wstring LoweredModulePath(HMODULE hModule) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(hModule, path, MAX_PATH);
  for (wchar_t& c : path) c = static_cast<wchar_t>(std::towlower(c));
  return path;
}

using GdipCreateFontFamilyFromNameFn = int(WINAPI*)(const WCHAR*, void*, void**);
using GdipDeleteFontFamilyFn = int(WINAPI*)(void*);

// A flat call that works only while GDI+ runs.
bool GdiPlusAnswers(const CGdiPlusSession& session) {
  auto create = reinterpret_cast<GdipCreateFontFamilyFromNameFn>(
      reinterpret_cast<void (*)()>(session.GetProcAddress("GdipCreateFontFamilyFromName")));
  auto destroy = reinterpret_cast<GdipDeleteFontFamilyFn>(
      reinterpret_cast<void (*)()>(session.GetProcAddress("GdipDeleteFontFamily")));
  if (!create || !destroy) return false;
  void* family = nullptr;
  if (create(L"Tahoma", nullptr, &family) != 0 || !family) return false;
  destroy(family);
  return true;
}

TEST(GdiPlusSessionTest, StartsFromTheSystemFolderAndGivesEverythingBack) {
  const bool loadedBefore = GetModuleHandleW(L"gdiplus.dll") != nullptr;
  {
    CGdiPlusSession first;
    EXPECT_EQ(first.GetModule(), nullptr);
    EXPECT_EQ(first.GetProcAddress("GdiplusStartup"), nullptr) << "nothing before it is loaded";
    ASSERT_TRUE(first.Start());
    EXPECT_TRUE(first.IsStarted());
    ASSERT_NE(first.GetModule(), nullptr);
    EXPECT_NE(LoweredModulePath(first.GetModule()).find(L"\\system32\\gdiplus.dll"), std::wstring::npos);
    EXPECT_TRUE(first.Start()) << "a second start keeps the running session";
    EXPECT_TRUE(GdiPlusAnswers(first));

    {
      // Its own token, without a background thread: stopping it leaves the first running.
      CGdiPlusSession second;
      ASSERT_TRUE(second.Start(TRUE));
      EXPECT_EQ(second.GetModule(), first.GetModule());
    }
    EXPECT_TRUE(GdiPlusAnswers(first));

    first.Stop();
    EXPECT_FALSE(first.IsStarted());
    EXPECT_NE(first.GetModule(), nullptr) << "stopping keeps the library";
    ASSERT_TRUE(first.Start()) << "and it starts again";
    first.Unload();
    EXPECT_FALSE(first.IsStarted());
    EXPECT_EQ(first.GetModule(), nullptr);
    EXPECT_TRUE(first.Load());
    EXPECT_TRUE(first.Start());
  }
  if (!loadedBefore) {
    EXPECT_EQ(GetModuleHandleW(L"gdiplus.dll"), nullptr) << "the destructor gives the library back";
  }
}

}  // namespace
