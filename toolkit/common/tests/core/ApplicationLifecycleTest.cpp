// The whole life of the toolkit in one process: start-up once, observers,
// shutdown once, and what is left usable afterwards.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/common/drawing/KTPFontCache.h"
#include "toolkit/common/drawing/KTPGdiObject.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/core/KTPSingleton.h"

namespace {

std::vector<std::string> g_calls;

class RecordingObserver : public IKTPApplicationEvents {
 public:
  explicit RecordingObserver(std::string name) : m_name(std::move(name)) {}
  void OnBeforeApplicationShutdown(CKTPApplication* pApplication) override {
    g_calls.push_back("before " + m_name);
    if (m_bShutDownAgain) pApplication->Shutdown();
  }
  void OnApplicationShutdown(CKTPApplication* pApplication) override {
    g_calls.push_back("shutdown " + m_name);
    if (m_pRemoveOnShutdown) pApplication->RemoveObserver(m_pRemoveOnShutdown);
    if (m_bShutDownAgain) pApplication->Shutdown();
  }
  void OnAfterApplicationShutdown(CKTPApplication* pApplication) override {
    g_calls.push_back("after " + m_name);
    if (m_bShutDownAgain) pApplication->Shutdown();
  }
  void OnAmbientPropertyChanged(CKTPApplication*, int nProperty) override {
    g_calls.push_back("ambient " + std::to_string(nProperty) + " " + m_name);
  }
  IKTPApplicationEvents* m_pRemoveOnShutdown = nullptr;
  bool m_bShutDownAgain = false;  // calls Shutdown from inside every pass

 private:
  std::string m_name;
};

// Two singletons whose destruction is recorded with the observers' passes.
struct FirstSingleton {
  ~FirstSingleton() { g_calls.push_back("destroy first singleton"); }
};
struct SecondSingleton {
  ~SecondSingleton() { g_calls.push_back("destroy second singleton"); }
};
FirstSingleton* First() {
  static CKTPSingleton<FirstSingleton> holder;
  return holder.GetInstance();
}
SecondSingleton* Second() {
  static CKTPSingleton<SecondSingleton> holder;
  return holder.GetInstance();
}

std::wstring ModulePath(HMODULE hModule) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(hModule, path, MAX_PATH);
  for (wchar_t& c : path) c = static_cast<wchar_t>(towlower(c));
  return path;
}

}  // namespace

TEST(KTPApplication, StartsOnceAndShutsDownOnceInObserverOrder) {
  CKTPApplication& app = KTPApplication();
  EXPECT_EQ(app.GetCreatingThreadId(), GetCurrentThreadId());
  EXPECT_EQ(app.GetAmbientProperty(0).vt, VT_EMPTY) << "empty before start-up";
  EXPECT_FALSE(app.IsStarted());
  EXPECT_FALSE(KTPMarkupIsRegistered());

  ASSERT_TRUE(KTPInitializeApplication(0));
  EXPECT_TRUE(app.IsStarted());
  const HMODULE hGdiPlus = app.GetGdiPlusModule();
  ASSERT_NE(hGdiPlus, nullptr);
  EXPECT_NE(ModulePath(hGdiPlus).find(L"\\system32\\gdiplus.dll"), std::wstring::npos)
      << "GDI+ must come from the system folder";
  EXPECT_TRUE(KTPInitializeApplication(0)) << "later calls return the first result";
  EXPECT_TRUE(KTPInitializeApplication(16)) << "and ignore their mode";
  EXPECT_EQ(app.GetGdiPlusModule(), hGdiPlus);
  const LONG ambient[] = {-1, -1, 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(app.GetAmbientProperty(i).vt, VT_I4);
    EXPECT_EQ(app.GetAmbientProperty(i).lVal, ambient[i]);
  }
  EXPECT_TRUE(KTPMarkupIsRegistered()) << "markup classes are registered at start-up";
  // COM works on this thread.
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
  CoUninitialize();

  First();
  Second();
  EXPECT_EQ(First(), First());
  RecordingObserver a("A"), b("B"), c("C");
  app.AddObserver(&a);
  app.AddObserver(&b);
  app.AddObserver(&b);  // held once
  app.AddObserver(&c);
  // C takes A out during the second pass: A has already had its first pass
  // and must hear nothing afterwards.
  c.m_pRemoveOnShutdown = &a;
  // B shuts the toolkit down again from inside each pass: the passes run
  // once all the same.
  b.m_bShutDownAgain = true;

  // An ambient property changed: stored, and every observer told once, in
  // the passes' order. An index outside 0 to 2 changes nothing.
  VARIANT accent;
  ::VariantInit(&accent);
  accent.vt = VT_I4;
  accent.lVal = 0x123456;
  app.SetAmbientProperty(0, accent);
  EXPECT_EQ(app.GetAmbientProperty(0).lVal, 0x123456);
  app.SetAmbientProperty(3, accent);
  app.SetAmbientProperty(-1, accent);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"ambient 0 C", "ambient 0 B", "ambient 0 A"}));
  g_calls.clear();

  // A font held across the shutdown outlives the cache and still frees its font.
  KTPAuxData()->SetRightToLeft(TRUE);
  const LOGFONTW lf = [] {
    LOGFONTW f{};
    f.lfHeight = -11;
    std::wcscpy(f.lfFaceName, L"Tahoma");
    return f;
  }();
  auto* pFont = new CKTPFont;
  ASSERT_TRUE(pFont->CreateFontIndirect(&lf));
  const HGDIOBJ hFont = pFont->GetHandle();

  app.Shutdown();
  // Latest registered first in every pass; singletons go in the second pass,
  // the one made last first.
  const std::vector<std::string> expected = {"before C",
                                             "before B",
                                             "before A",
                                             "shutdown C",
                                             "shutdown B",
                                             "destroy second singleton",
                                             "destroy first singleton",
                                             "after C",
                                             "after B"};
  EXPECT_EQ(g_calls, expected);
  EXPECT_TRUE(app.IsShutDown());
  EXPECT_EQ(app.GetGdiPlusModule(), nullptr);
  EXPECT_EQ(GetModuleHandleW(L"gdiplus.dll"), nullptr) << "GDI+ stopped and unloaded";
  EXPECT_FALSE(KTPMarkupIsRegistered());
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK) << "OLE was given back on this thread";
  CoUninitialize();

  app.Shutdown();
  EXPECT_EQ(g_calls, expected) << "a second shutdown does nothing";

  EXPECT_EQ(GetObjectType(hFont), static_cast<DWORD>(OBJ_FONT));
  delete pFont;
  EXPECT_EQ(GetObjectType(hFont), 0u) << "the orphaned font is deleted by its last holder";

  // The right-to-left flags stay readable; the application does not.
  EXPECT_EQ(KTPGetDrawTextRtlFlags(), static_cast<DWORD>(DT_RTLREADING));
  HRESULT hr = S_OK;
  try {
    KTPApplication();
  } catch (COleException* e) {
    hr = e->m_sc;
    e->Delete();
  }
  EXPECT_EQ(hr, E_FAIL);
  EXPECT_TRUE(KTPInitializeApplication(0)) << "the remembered result, without a new start-up";
  bool bThrown = false;
  try {
    First();
  } catch (CMemoryException* e) {
    bThrown = true;
    e->Delete();
  }
  EXPECT_TRUE(bThrown) << "a destroyed singleton is not made again";
}
