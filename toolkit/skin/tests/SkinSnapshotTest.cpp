// The active skin under threads: one thread loads and unloads two skins in
// a loop while three others read it through the redirected colour and
// metrics functions, through the manager's visual-style queries, and by
// painting skinned push buttons. Every released schema, metrics and class
// object is filled with a pattern and kept (not freed) until the end, so a
// read through a pointer held past its release shows as the pattern (or an
// access fault) instead of passing unseen. Every answer must be the first
// skin's, the second's or the system's.
#include <gtest/gtest.h>

#include <windows.h>
#include <uxtheme.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/common/core/KTPEpoch.h"
#include "toolkit/skin/manager/KTPSkinFreedMemory.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/redirect/KTPSkinManagerApiHook.h"
#include "toolkit/skin/redirect/KTPSkinThemeHooks.h"
#include "toolkit/skin/tests/SkinTestFiles.h"

namespace {

constexpr BYTE kPoison = 0xDD;
constexpr int kLoadRounds = 5;          // each: skin A, skin B, no skin
constexpr int kMaxReads = 4000000;      // per reader, in case the loader is slow
constexpr int kMaxPaints = 40000;

const wchar_t kSkinA[] =
    L"[SysMetrics]\n"
    L"ScrollbarWidth = 23\n"
    L"BtnFace = 10 20 30\n"
    L"[Button.PushButton]\n"
    L"TextColor = 1 2 3\n";
const wchar_t kSkinB[] =
    L"[SysMetrics]\n"
    L"ScrollbarWidth = 31\n"
    L"BtnFace = 200 100 50\n"
    L"[Button.PushButton]\n"
    L"TextColor = 4 5 6\n";
constexpr COLORREF kFaceA = RGB(10, 20, 30);
constexpr COLORREF kFaceB = RGB(200, 100, 50);
constexpr COLORREF kTextA = RGB(1, 2, 3);
constexpr COLORREF kTextB = RGB(4, 5, 6);

// Released skin memory, poisoned and kept until the test ends.
std::mutex g_quarantineLock;
std::vector<void*> g_quarantine;
std::atomic<int> g_nPoisoned{0};

void PoisonAndKeep(void* pMemory, std::size_t cbSize) {
  std::memset(pMemory, kPoison, cbSize);
  g_nPoisoned.fetch_add(1);
  std::lock_guard<std::mutex> guard(g_quarantineLock);
  g_quarantine.push_back(pMemory);
}

void FreeQuarantine() {
  std::lock_guard<std::mutex> guard(g_quarantineLock);
  for (void* p : g_quarantine) ::operator delete(p);
  g_quarantine.clear();
}

// Through this program's import slots, which the skin patches.
__attribute__((noinline)) DWORD CallGetSysColor(int n) { return GetSysColor(n); }
__attribute__((noinline)) HBRUSH CallGetSysColorBrush(int n) { return GetSysColorBrush(n); }
__attribute__((noinline)) int CallGetSystemMetrics(int n) { return GetSystemMetrics(n); }
__attribute__((noinline)) int CallFillRect(HDC h, const RECT* rc, HBRUSH b) { return FillRect(h, rc, b); }

// A colour filter that changes nothing but makes a reading thread that
// armed it pause once in the middle of its next read of the skin (every
// skin colour handed out passes through it), so that a load on the other
// thread falls inside the read.
thread_local bool t_bPauseArmed = false;

class PausingFilter : public CKTPSkinManagerColorFilter {
 public:
  void ApplyColorFilter(COLORREF& /*clr*/) override {
    if (!t_bPauseArmed) return;
    t_bPauseArmed = false;
    Sleep(1);
  }
};

struct Failures {
  std::atomic<int> nColor{0}, nBrush{0}, nMetrics{0}, nTheme{0}, nPaint{0};
  std::atomic<COLORREF> clrLastBad{0};
};

}  // namespace

TEST(SkinSnapshot, ReadersSeeOldNewOrSystemSkinWhileAnotherThreadLoads) {
  ASSERT_FALSE(CKTPSkinManagerLegacyApiHook::IsInstalled());
  skintest::TempFolder folder;
  folder.WriteIni(L"skin\\A.ini", kSkinA);
  folder.WriteIni(L"skin\\B.ini", kSkinB);
  const std::wstring skinFolder = folder.File(L"skin");

  const COLORREF clrSystemFace = GetSysColor(COLOR_BTNFACE);
  const int cxSystemScroll = GetSystemMetrics(SM_CXVSCROLL);
  ASSERT_NE(clrSystemFace, kFaceA);
  ASSERT_NE(clrSystemFace, kFaceB);

  // The system's own answer for a handle it opened (none without a visual
  // style): what a handle opened while no skin was in place gives.
  COLORREF clrSystemText = CLR_INVALID;
  if (HTHEME hSystem = OpenThemeData(nullptr, L"BUTTON")) {
    if (GetThemeColor(hSystem, 1, 1, 3803, &clrSystemText) != S_OK) clrSystemText = CLR_INVALID;
    CloseThemeData(hSystem);
  }
  const int nOpenBefore = KTPSkinOpenThemeHandleCount();

  KTPSkinSetFreedMemorySink(&PoisonAndKeep);
  Failures failures;
  std::atomic<bool> bDone{false};
  std::atomic<int> nReads{0}, nThemeReads{0}, nPaints{0};
  std::atomic<int> nStarted{0};  // readers that made their first read
  {
    auto pManager = std::make_unique<CKTPSkinManager>();
    pManager->AddColorFilter(new PausingFilter);
    // A first load so that the redirection is in place when the readers start.
    ASSERT_TRUE(pManager->LoadSkin(skinFolder.c_str(), L"A.ini"));

    auto isFace = [&](COLORREF clr) { return clr == kFaceA || clr == kFaceB || clr == clrSystemFace; };

    std::thread colours([&] {
      for (int i = 0; i < kMaxReads && !bDone.load(); ++i) {
        const COLORREF clr = CallGetSysColor(COLOR_BTNFACE);
        if (!isFace(clr)) {
          failures.nColor.fetch_add(1);
          failures.clrLastBad.store(clr);
        }
        {
          // A caller inside a read section may use the skin's brush: it
          // stays alive (and keeps its colour) until the section ends.
          CKTPEpochReadSection section;
          HBRUSH hBrush = CallGetSysColorBrush(COLOR_BTNFACE);
          LOGBRUSH lb{};
          if (!hBrush || GetObjectW(hBrush, sizeof(lb), &lb) != sizeof(lb) || !isFace(lb.lbColor))
            failures.nBrush.fetch_add(1);
        }
        const int cx = CallGetSystemMetrics(SM_CXVSCROLL);
        if (cx != 23 && cx != 31 && cx != cxSystemScroll) failures.nMetrics.fetch_add(1);
        if (nReads.fetch_add(1) == 0) nStarted.fetch_add(1);
      }
    });

    std::thread themes([&] {
      HTHEME hKept = nullptr;
      COLORREF clrKept = CLR_INVALID;
      for (int i = 0; i < kMaxReads && !bDone.load(); ++i) {
        // What the redirected visual-style functions ask the manager, inside
        // the read section they open.
        CKTPEpochReadSection section;
        const COLORREF clr = pManager->GetThemeSysColor(1601 + COLOR_BTNFACE);
        if (!isFace(clr)) failures.nTheme.fetch_add(1);
        if (CKTPSkinManagerClass* pClass = pManager->GetSkinClass(nullptr, L"BUTTON")) {
          // Read twice, with the filter's pause in between: the second read
          // comes after any load that started meanwhile.
          t_bPauseArmed = true;
          const COLORREF clrText = pClass->GetThemeColor(1, 1, 3803, RGB(7, 7, 7));
          const COLORREF clrAgain = pClass->GetThemeColor(1, 1, 3803, RGB(7, 7, 7));
          if ((clrText != kTextA && clrText != kTextB) || clrAgain != clrText) failures.nTheme.fetch_add(1);
          // The handle is the active skin's class, or (a new skin came in
          // between) no skin handle at all.
          CKTPSkinManagerClass* pFromHandle = pManager->GetSkinClassFromHandle(pClass);
          if (pFromHandle && pFromHandle != pClass) failures.nTheme.fetch_add(1);
        }
        // A theme handle kept across the loads, as a control keeps one
        // until WM_THEMECHANGED: every answer is the one it gave first (its
        // own skin's, or the system's for a handle the system opened while
        // no skin was in place), and closing it lets its skin go.
        if (i % 64 == 0) {
          if (hKept) KTPSkinCloseThemeDataHook(hKept);
          hKept = KTPSkinOpenThemeDataHook(nullptr, L"BUTTON");
          clrKept = CLR_INVALID;
        }
        if (hKept) {
          t_bPauseArmed = true;
          COLORREF clrText = CLR_INVALID;
          if (KTPSkinGetThemeColorHook(hKept, 1, 1, 3803, &clrText) != S_OK) clrText = CLR_INVALID;
          if (clrKept == CLR_INVALID) clrKept = clrText;
          if (clrText != clrKept) failures.nTheme.fetch_add(1);
          if (clrText != kTextA && clrText != kTextB && clrText != clrSystemText) failures.nTheme.fetch_add(1);
        }
        if (nThemeReads.fetch_add(1) == 0) nStarted.fetch_add(1);
      }
      if (hKept) KTPSkinCloseThemeDataHook(hKept);
    });

    std::thread painter([&] {
      // Push buttons of this thread, skinned by the creation hook.
      pManager->EnableCurrentThread();
      HWND hParent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 80, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
      HWND hButton = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 120, 40,
                                     hParent, nullptr, GetModuleHandleW(nullptr), nullptr);
      HDC hScreen = GetDC(nullptr);
      HDC hMem = CreateCompatibleDC(hScreen);
      HBITMAP hBitmap = CreateCompatibleBitmap(hScreen, 120, 40);
      HGDIOBJ hOld = SelectObject(hMem, hBitmap);
      const RECT rc{0, 0, 120, 40};
      for (int i = 0; i < kMaxPaints && !bDone.load(); ++i) {
        t_bPauseArmed = true;
        RedrawWindow(hButton, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        SendMessageW(hButton, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hMem), PRF_CLIENT | PRF_ERASEBKGND);
        CallFillRect(hMem, &rc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
        if (!isFace(GetPixel(hMem, 5, 5))) failures.nPaint.fetch_add(1);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        if (nPaints.fetch_add(1) == 0) nStarted.fetch_add(1);
      }
      SelectObject(hMem, hOld);
      DeleteObject(hBitmap);
      DeleteDC(hMem);
      ReleaseDC(nullptr, hScreen);
      DestroyWindow(hParent);
    });

    // The loads begin once every reader is at work (window creation on the
    // painter's thread takes a while); the wait ends in any case.
    for (int i = 0; i < 5000 && nStarted.load() < 3; ++i) Sleep(1);
    // After each load the readers get to read the new skin before the next
    // load replaces it under them (a bounded wait, no timing expected).
    auto letReadersIn = [&] {
      const int nThemes = nThemeReads.load(), nPainted = nPaints.load();
      for (int i = 0; i < 100 && (nThemeReads.load() < nThemes + 2 || nPaints.load() < nPainted + 1); ++i) Sleep(1);
    };
    for (int i = 0; i < kLoadRounds; ++i) {
      EXPECT_TRUE(pManager->LoadSkin(skinFolder.c_str(), L"B.ini"));
      letReadersIn();
      EXPECT_TRUE(pManager->LoadSkin(skinFolder.c_str(), L"A.ini"));
      letReadersIn();
      EXPECT_FALSE(pManager->LoadSkin(nullptr, nullptr));
      EXPECT_TRUE(pManager->LoadSkin(skinFolder.c_str(), L"A.ini"));
      letReadersIn();
    }
    bDone = true;
    colours.join();
    themes.join();
    painter.join();
    pManager->LoadSkin(nullptr, nullptr);
    pManager->RemoveAll(TRUE);
    pManager.reset();
  }
  EXPECT_EQ(KTPEpochReclaim(), 0) << "a released skin still waits for a reader that has gone";
  EXPECT_EQ(KTPSkinOpenThemeHandleCount(), nOpenBefore) << "every theme handle closed";
  KTPSkinSetFreedMemorySink(nullptr);

  EXPECT_EQ(failures.nColor.load(), 0) << "last bad colour " << std::hex << failures.clrLastBad.load();
  EXPECT_EQ(failures.nBrush.load(), 0);
  EXPECT_EQ(failures.nMetrics.load(), 0);
  EXPECT_EQ(failures.nTheme.load(), 0);
  EXPECT_EQ(failures.nPaint.load(), 0);
  // The readers ran while the skins changed, and the skins were released.
  EXPECT_GT(nReads.load(), 0);
  EXPECT_GT(nThemeReads.load(), 0);
  EXPECT_GT(nPaints.load(), 0);
  EXPECT_GE(g_nPoisoned.load(), 4 * kLoadRounds) << "each replaced skin's schema and metrics are released";
  FreeQuarantine();
}

// The deferred release itself: an object retired while a reader's section
// is open waits for that section; one retired with no section open goes at
// once; nested sections count as one.
TEST(SkinSnapshot, RetiredObjectWaitsForSectionsOpenBeforeIt) {
  static std::atomic<int> nReleased{0};
  auto release = [](void*) { nReleased.fetch_add(1); };
  int object = 0;

  nReleased = 0;
  KTPEpochRetire(release, &object);
  EXPECT_EQ(nReleased.load(), 1);

  HANDLE hInside = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE hLeave = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread reader([&] {
    KTPEpochEnter();
    KTPEpochEnter();
    SetEvent(hInside);
    WaitForSingleObject(hLeave, INFINITE);
    KTPEpochLeave();
    EXPECT_TRUE(KTPEpochIsInSection());
    KTPEpochLeave();  // the last leave releases what waited for it
    EXPECT_FALSE(KTPEpochIsInSection());
  });
  WaitForSingleObject(hInside, INFINITE);
  nReleased = 0;
  KTPEpochRetire(release, &object);
  EXPECT_EQ(nReleased.load(), 0);
  EXPECT_EQ(KTPEpochReclaim(), 1);
  // A section opened after the retirement does not hold it back.
  {
    CKTPEpochReadSection later;
    EXPECT_EQ(KTPEpochReclaim(), 1);
  }
  SetEvent(hLeave);
  reader.join();
  EXPECT_EQ(nReleased.load(), 1);
  EXPECT_EQ(KTPEpochReclaim(), 0);
  CloseHandle(hInside);
  CloseHandle(hLeave);
}
