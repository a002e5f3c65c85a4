/*
 * Checks the manager's life cycle: the shared default instance, the call sequence of a host
 * program, the release of registered objects, and the registry layer that forbids skins. The first
 * two tests work on the same default instance, so what one sets the next one sees. The other two
 * put a ProgramSkinManager in its place, which is current until it goes out of scope. Object
 * lifetimes are followed through g_events, a shared list that has to be cleared before each case.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/tests/SkinTestFiles.h"

using skintest::OwnPath;

namespace {

std::vector<int> g_events;  // +id: unattached, -id: destroyed

class CountingSkinObject : public CKTPSkinObject {
 public:
  explicit CountingSkinObject(int id) : m_id(id) {}
  // Notes the call before handing it to the base class, so the order in g_events is the order in
  // which the manager made the calls.
  void UnattachHook(BOOL bAuto) override {
    g_events.push_back(m_id);
    CKTPSkinObject::UnattachHook(bAuto);
  }

 protected:
  // Protected, so outside code cannot delete the object directly; the negative entry marks the
  // release of the last reference.
  ~CountingSkinObject() override { g_events.push_back(-m_id); }

 private:
  int m_id;
};

// A program's own manager; current while it lives.
class ProgramSkinManager : public CKTPSkinManager {
 public:
  using CKTPSkinManager::AddSkinObject;
};

}  // namespace

TEST(KTPSkinManager, DefaultInstanceStartsWithTheDocumentedSettings) {
  CKTPSkinManager* pManager = KTPSkinManager();
  ASSERT_NE(pManager, nullptr);
  EXPECT_EQ(KTPSkinManager(), pManager);
  EXPECT_EQ(pManager, CKTPSkinManager::GetDefaultInstance());
  EXPECT_TRUE(pManager->hookThreadCreation);
  // This holds while the default instance is untouched. The next test sets 15 on the same instance
  // and does not put 31 back, so the order of the two matters.
  EXPECT_EQ(pManager->GetApplyOptions(), 31u);
  EXPECT_EQ(pManager->GetSchema(), nullptr);
  EXPECT_EQ(pManager->GetMetrics(), nullptr);
}

TEST(KTPSkinManager, ProgramSequenceLeavesNoSkinActive) {
  // What the host dialogs do when they open and close.
  CKTPSkinManager* pManager = KTPSkinManager();
  ASSERT_NE(pManager, nullptr);
  pManager->hookThreadCreation = FALSE;
  pManager->ExcludeModule(L"SetupAPI*");
  pManager->ExcludeModule(L"AUDIOSES.dll");
  pManager->SetApplyOptions(15);
  EXPECT_EQ(pManager->GetApplyOptions(), 15u);
  EXPECT_FALSE(pManager->LoadSkin(OwnPath().c_str(), L"RudovaKESTRO.ini"));
  EXPECT_FALSE(pManager->IsEnabled());
  EXPECT_EQ(pManager->GetSchema(), nullptr) << "the skin-active test must say no skin";
  EXPECT_EQ(pManager->GetMetrics(), nullptr);
  // The pattern was given as "SetupAPI*": the match ignores case, and the star covers the ".DLL".
  EXPECT_TRUE(pManager->GetApiHook()->IsModuleNameExcluded(L"SETUPAPI.DLL"));
  EXPECT_TRUE(pManager->GetApiHook()->IsModuleNameExcluded(L"audioses.dll"));

  EXPECT_FALSE(pManager->LoadSkin(nullptr, nullptr));
  pManager->RemoveAll(TRUE);
  EXPECT_EQ(pManager->GetSkinObjectCount(), 0);
  // Restored because the default instance outlives this test.
  pManager->hookThreadCreation = TRUE;
}

TEST(KTPSkinManager, RemoveAllReleasesEveryObjectAndDetachesOnRequest) {
  CKTPSkinManager* pDefault = KTPSkinManager();
  {
    ProgramSkinManager manager;
    EXPECT_EQ(KTPSkinManager(), &manager) << "an installed manager is the current one";

    struct Case {
      BOOL bDetach;
      std::vector<int> events;
    };
    // With detaching, both objects are unattached before either is destroyed, giving 1, 2, -1, -2
    // and not 1, -1, 2, -2. Without it, UnattachHook is not called at all.
    const Case cases[] = {{TRUE, {1, 2, -1, -2}}, {FALSE, {-1, -2}}};
    for (const Case& c : cases) {
      g_events.clear();
      // The window handles are made-up numbers that serve as map keys. The test keeps no reference
      // of its own, so RemoveAll drops the last one and the destructor's entry appears.
      manager.AddSkinObject(reinterpret_cast<HWND>(0x10), new CountingSkinObject(1));
      manager.AddSkinObject(reinterpret_cast<HWND>(0x20), new CountingSkinObject(2));
      EXPECT_EQ(manager.GetSkinObjectCount(), 2);
      EXPECT_NE(manager.Lookup(reinterpret_cast<HWND>(0x20)), nullptr);
      manager.RemoveAll(c.bDetach);
      EXPECT_EQ(manager.GetSkinObjectCount(), 0);
      EXPECT_EQ(manager.Lookup(reinterpret_cast<HWND>(0x20)), nullptr);
      EXPECT_EQ(g_events, c.events) << "detach " << c.bDetach;
    }
  }
  EXPECT_EQ(KTPSkinManager(), pDefault) << "the default instance is current again";
}

TEST(KTPSkinManager, ThemesDisabledLayerMakesLoadSkinRefuse) {
  const wchar_t* kLayers = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers";
  const std::wstring self = OwnPath();
  // Only the exact 28 bytes of "DISABLETHEMES" and its terminator count, of
  // any type. (Wine terminates an unterminated REG_SZ when it is written, so
  // the short form is written as binary.)
  struct Case {
    // Null stands for no value at all: the entry is deleted instead of written.
    const wchar_t* value;
    DWORD cbValue;  // 0: the text with its terminator
    DWORD dwType;
    BOOL disabled;
  };
  // Thirteen letters and a terminator are 14 characters of 2 bytes, hence 28. 26 bytes leave the
  // terminator out, and 30 take in a second one, which the literal with its explicit \0 really
  // has. The null case comes last, so it also removes the value the earlier cases wrote for this
  // program.
  const Case cases[] = {{L"DISABLETHEMES", 0, REG_SZ, TRUE},       {L"DISABLETHEMES", 28, REG_BINARY, TRUE},
                        {L"DISABLETHEMES", 26, REG_BINARY, FALSE}, {L"DISABLETHEMES\0", 30, REG_SZ, FALSE},
                        {L"disablethemes", 0, REG_SZ, FALSE},      {L"DISABLETHEMES ", 0, REG_SZ, FALSE},
                        {L"~ DISABLETHEMES", 0, REG_SZ, FALSE},    {nullptr, 0, REG_SZ, FALSE}};
  for (const Case& c : cases) {
    HKEY hKey = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kLayers, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hKey, nullptr),
              ERROR_SUCCESS);
    if (c.value)
      RegSetValueExW(hKey, self.c_str(), 0, c.dwType, reinterpret_cast<const BYTE*>(c.value),
                     c.cbValue ? c.cbValue : static_cast<DWORD>((wcslen(c.value) + 1) * sizeof(wchar_t)));
    else
      RegDeleteValueW(hKey, self.c_str());
    RegCloseKey(hKey);

    // Created after the registry write and anew for each case, so no answer from an earlier case
    // can carry over.
    ProgramSkinManager manager;
    EXPECT_EQ(manager.IsThemesDisabled(), c.disabled) << (c.value ? c.value : L"(none)") << " " << c.cbValue;
    // The test program carries a skin: only the layer can make this fail.
    EXPECT_EQ(manager.LoadSkin(self.c_str(), L"KtpTestSkin.ini"), !c.disabled);
    EXPECT_EQ(manager.GetSchema() == nullptr, c.disabled);
  }
}
