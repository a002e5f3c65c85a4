// The metrics, drawing and visual-style replacements answering from a skin
// that the test writes and loads: calls through this program's own import
// slots and through the probe library's get the skin's answers while the
// skin is loaded, and the system's again once it is unloaded.
#include <gtest/gtest.h>

#include <windows.h>
#include <dwmapi.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <bit>
#include <memory>
#include <cstring>
#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "toolkit/common/core/KTPEpoch.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/skin/manager/KTPSkinFreedMemory.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/redirect/KTPSkinDrawingHooks.h"
#include "toolkit/skin/redirect/KTPSkinDwmHooks.h"
#include "toolkit/skin/redirect/KTPSkinHookSupport.h"
#include "toolkit/skin/redirect/KTPSkinManagerApiHook.h"
#include "toolkit/skin/redirect/KTPSkinMetricsHooks.h"
#include "toolkit/skin/redirect/KTPSkinThemeHooks.h"
#include "toolkit/skin/tests/SkinImportCalls.h"
#include "toolkit/skin/tests/SkinTestCanvas.h"
#include "toolkit/skin/tests/SkinTestFiles.h"
#include "toolkit/skin/tests/SkinTestProbe.h"

extern "C" {
// These are the import address slots of this program. Reading one gives the address that a call
// currently goes through, so after an unload it can be compared with what GetProcAddress reports
// for the same function.
extern void* __imp_GetSystemMetrics;
extern void* __imp_FillRect;
extern void* __imp_OpenThemeData;
}

namespace {

using skintest::CallGetSysColorBrush;
using skintest::CallGetSystemMetrics;
using skintest::Canvas;
using skintest::FromColor;
using skintest::kBackground;
using skintest::MakePng;

// The first five colours repeat the [SysMetrics] values in kSkinIni, and kPushText repeats its
// TextColor, so a change on one side needs the same change on the other. kPushNormal and kPushHot
// are not in the ini: SetUp paints them into push.png. All of them differ from each other, so a
// wrong pixel shows which colour was used instead.
constexpr COLORREF kFace = RGB(18, 52, 86);
constexpr COLORREF kLight = RGB(200, 10, 10);
constexpr COLORREF kHighLight = RGB(10, 200, 10);
constexpr COLORREF kShadow = RGB(10, 10, 200);
constexpr COLORREF kDkShadow = RGB(90, 90, 0);
constexpr COLORREF kPushNormal = RGB(40, 140, 240);
constexpr COLORREF kPushHot = RGB(240, 140, 40);
constexpr COLORREF kPushText = RGB(10, 20, 30);

// ImageCount and ImageLayout cut push.png, 6 wide and 8 high, into two pictures of 6 by 4, one
// above the other. The font name has letters outside ASCII so that the ANSI call has something to
// convert.
const wchar_t kSkinIni[] =
    L"[SysMetrics]\n"
    L"ScrollbarWidth = 23\n"
    L"CaptionBarHeight = 30\n"
    L"BtnFace = 18 52 86\n"
    L"Light3D = 200 10 10\n"
    L"BtnHighlight = 10 200 10\n"
    L"BtnShadow = 10 10 200\n"
    L"DkShadow3D = 90 90 0\n"
    L"IconTitleFont = T\u00e8st \u0152 Face, 9, Bold\n"
    L"[Button.PushButton]\n"
    L"ImageFile = push.png\n"
    L"ImageCount = 2\n"
    L"ImageLayout = Vertical\n"
    L"TextColor = 10 20 30\n"
    L"BorderSize = 3\n";

// Calls through this program's import slots, made afresh each time.
__attribute__((noinline)) BOOL CallSystemParametersInfoW(UINT a, UINT u, PVOID p) {
  // Being noinline, the helper loads the slot on each call. Inlined into a test, the compiler
  // could keep an address it read before Load or Unload and so miss the change. The last argument
  // of 0 asks for no profile update and no broadcast.
  return SystemParametersInfoW(a, u, p, 0);
}
__attribute__((noinline)) BOOL CallSystemParametersInfoA(UINT a, UINT u, PVOID p) {
  return SystemParametersInfoA(a, u, p, 0);
}
__attribute__((noinline)) BOOL CallAdjustWindowRectEx(RECT* rc, DWORD s, BOOL m, DWORD x) {
  return AdjustWindowRectEx(rc, s, m, x);
}
__attribute__((noinline)) int CallFillRect(HDC h, const RECT* rc, HBRUSH b) { return FillRect(h, rc, b); }
__attribute__((noinline)) BOOL CallDrawEdge(HDC h, RECT* rc, UINT e, UINT f) { return DrawEdge(h, rc, e, f); }
__attribute__((noinline)) BOOL CallDeleteObject(HGDIOBJ h) { return DeleteObject(h); }
__attribute__((noinline)) BOOL CallDrawFrameControl(HDC h, RECT* rc, UINT t, UINT s) {
  return DrawFrameControl(h, rc, t, s);
}
__attribute__((noinline)) HRESULT CallDwmExtendFrame(HWND w, const MARGINS* m) {
  return DwmExtendFrameIntoClientArea(w, m);
}
__attribute__((noinline)) HTHEME CallOpenThemeData(HWND w, LPCWSTR c) { return OpenThemeData(w, c); }
__attribute__((noinline)) HRESULT CallCloseThemeData(HTHEME h) { return CloseThemeData(h); }
__attribute__((noinline)) HRESULT CallDrawThemeBackground(HTHEME h, HDC dc, int p, int s, const RECT* rc,
                                                          const RECT* clip) {
  return DrawThemeBackground(h, dc, p, s, rc, clip);
}
__attribute__((noinline)) HRESULT CallGetThemeColor(HTHEME h, int p, int s, int id, COLORREF* c) {
  return GetThemeColor(h, p, s, id, c);
}
__attribute__((noinline)) HRESULT CallGetThemeInt(HTHEME h, int p, int s, int id, int* n) {
  return GetThemeInt(h, p, s, id, n);
}
__attribute__((noinline)) HRESULT CallGetThemePartSize(HTHEME h, int p, int s, THEMESIZE k, SIZE* sz) {
  // No DC and no rectangle are given, so the size asked for depends on the part itself and not on
  // a drawing target.
  return GetThemePartSize(h, nullptr, p, s, nullptr, k, sz);
}
__attribute__((noinline)) BOOL CallIsAppThemed() { return IsAppThemed(); }
__attribute__((noinline)) BOOL CallIsThemeActive() { return IsThemeActive(); }
__attribute__((noinline)) COLORREF CallGetThemeSysColor(HTHEME h, int id) { return GetThemeSysColor(h, id); }
__attribute__((noinline)) BOOL CallGetThemeSysBool(HTHEME h, int id) { return GetThemeSysBool(h, id); }
__attribute__((noinline)) HRESULT CallGetCurrentThemeName(LPWSTR f, int cf, LPWSTR c, int cc) {
  return GetCurrentThemeName(f, cf, c, cc, nullptr, 0);
}

// Looks the function up in the export table of the module instead of going through an import slot,
// so the result is the system's own function even while the slots are redirected. The tests use it
// for the values to compare with. GetModuleHandleW loads nothing, so the module must already be in
// the process.
template <class Fn>
Fn SystemEntry(LPCWSTR lpszModule, LPCSTR lpszName) {
  return reinterpret_cast<Fn>(GetProcAddress(GetModuleHandleW(lpszModule), lpszName));
}

// The probe library's exports.
struct Probe : SkinProbe {
  // An export that is not found leaves its pointer null. Nothing is reported here, so Complete
  // must be asked before the first call through a pointer.
  explicit Probe(HMODULE h) : SkinProbe(h) {
    getSystemMetrics = Get<int(WINAPI*)(int)>("ProbeGetSystemMetrics");
    systemParametersInfo = Get<BOOL(WINAPI*)(UINT, UINT, PVOID)>("ProbeSystemParametersInfoW");
    fillRect = Get<int(WINAPI*)(HDC, const RECT*, HBRUSH)>("ProbeFillRect");
    drawEdge = Get<BOOL(WINAPI*)(HDC, RECT*, UINT, UINT)>("ProbeDrawEdge");
    openThemeData = Get<HTHEME(WINAPI*)(HWND, LPCWSTR)>("ProbeOpenThemeData");
    drawThemeBackground = Get<HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*)>("ProbeDrawThemeBackground");
    getThemeColor = Get<HRESULT(WINAPI*)(HTHEME, int, int, int, COLORREF*)>("ProbeGetThemeColor");
    closeThemeData = Get<HRESULT(WINAPI*)(HTHEME)>("ProbeCloseThemeData");
  }
  template <class Fn>
  Fn Get(LPCSTR lpszName) const {
    return reinterpret_cast<Fn>(GetProcAddress(hModule, lpszName));
  }
  // Covers the pointers declared in this struct but not what SkinProbe itself looks up. A new
  // probe function needs its line in the constructor and its term here.
  bool Complete() const {
    return getSystemMetrics && systemParametersInfo && fillRect && drawEdge && openThemeData && drawThemeBackground &&
           getThemeColor && closeThemeData;
  }
  int(WINAPI* getSystemMetrics)(int);
  BOOL(WINAPI* systemParametersInfo)(UINT, UINT, PVOID);
  int(WINAPI* fillRect)(HDC, const RECT*, HBRUSH);
  BOOL(WINAPI* drawEdge)(HDC, RECT*, UINT, UINT);
  HTHEME(WINAPI* openThemeData)(HWND, LPCWSTR);
  HRESULT(WINAPI* drawThemeBackground)(HTHEME, HDC, int, int, const RECT*);
  HRESULT(WINAPI* getThemeColor)(HTHEME, int, int, int, COLORREF*);
  HRESULT(WINAPI* closeThemeData)(HTHEME);
};

// A manager that can give windows skin objects, as the window hooks will.
class RedirectSkinManager : public CKTPSkinManager {
 public:
  // The object is attached to the window first and then handed to the manager under the same
  // handle. It is not deleted here.
  void AttachTo(HWND hWnd) {
    auto* pObject = new CKTPSkinObject;
    pObject->AttachHook(hWnd, nullptr, FALSE);
    AddSkinObject(hWnd, pObject);
  }
};

// A visible top-level window of this thread, destroyed with the object.
class TestWindow {
 public:
  // A WS_POPUP window without a border has no frame, so its window rectangle is exactly cx by cy.
  // TestWindow(0, 0) therefore gives an existing window with an empty rectangle. Creation can fail
  // and leave a null handle, which the caller has to check.
  TestWindow(int cx, int cy)
      : m_hWnd(CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr)) {}
  // DestroyWindow works only on the thread that created the window, so the object must be
  // destroyed on the thread that made it.
  ~TestWindow() { DestroyWindow(m_hWnd); }
  // A copy would destroy the same window a second time.
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  HWND Handle() const { return m_hWnd; }

 private:
  HWND m_hWnd;
};

// A skin folder written by the test, the probe library loaded before the
// skin, and a manager of the test's own (current while it lives) that loads
// the skin: loading installs the redirection, unloading removes it.
class SkinRedirect : public ::testing::Test {
 protected:
  void SetUp() override {
    // The installed state is asked of the class and not of a manager, so it outlasts a single
    // test. A fatal failure in SetUp keeps the test body from running on top of hooks that are
    // still in place.
    ASSERT_FALSE(CKTPSkinManagerLegacyApiHook::IsInstalled()) << "a previous test left hooks installed";
    m_folder.WriteIni(L"skin\\Skin-Blue.ini", kSkinIni);
    // Rows 0 to 3 are the normal colour and rows 4 to 7 the hot one. Cut into two pictures of four
    // rows, the first answers PBS_NORMAL (1) and the second PBS_HOT (2).
    const auto png = MakePng(6, 8, [](uint32_t, uint32_t y) { return FromColor(y < 4 ? kPushNormal : kPushHot); });
    m_folder.WriteBytes(L"skin\\push.png", std::string(png.begin(), png.end()));
    m_probe = std::make_unique<Probe>(LoadLibraryW(SkinProbePath().c_str()));
    ASSERT_TRUE(m_probe->Complete());
  }
  // Runs after a failed assertion too, when the test may have stopped with the skin still loaded.
  // A test that called Unload itself has left m_pManager null. The redirection is removed before
  // FreeLibrary, while the probe's import slots are still mapped.
  void TearDown() override {
    if (m_pManager) Unload();
    if (m_probe && m_probe->hModule) FreeLibrary(m_probe->hModule);
  }
  // The ASSERT lines here end only Load itself: after a failure the calling test goes on, with
  // m_pManager already set, and TearDown still unloads it.
  void Load() {
    m_pManager = std::make_unique<RedirectSkinManager>();
    ASSERT_TRUE(m_pManager->LoadSkin(SkinFolder().c_str(), L"Skin-Blue.ini"));
    ASSERT_TRUE(CKTPSkinManagerLegacyApiHook::IsInstalled());
  }
  // Loading null names unloads the skin, and the manager is destroyed after that. The check comes
  // after both steps, so it does not tell which of them removed the hooks. Needs a manager, which
  // is why TearDown tests for one first.
  void Unload() {
    m_pManager->LoadSkin(nullptr, nullptr);
    m_pManager.reset();
    EXPECT_FALSE(CKTPSkinManagerLegacyApiHook::IsInstalled());
  }
  std::wstring SkinFolder() const { return m_folder.File(L"skin"); }

  // Members are destroyed in reverse order, so the folder with the skin's files outlives the
  // manager that loaded from it.
  skintest::TempFolder m_folder;
  std::unique_ptr<Probe> m_probe;
  std::unique_ptr<RedirectSkinManager> m_pManager;
};

}  // namespace

// Every answer is checked three ways: the skin's value while it is loaded, the system's value
// where the skin has nothing to say, and the system's value again after Unload. The system's side
// comes from entry points that bypass the import slots.
TEST_F(SkinRedirect, MetricsComeFromTheSkinForTheProgramAndTheProbeUntilUnloaded) {
  const auto pfnSystemMetrics = SystemEntry<int(WINAPI*)(int)>(L"user32.dll", "GetSystemMetrics");
  const auto pfnSystemSpi = SystemEntry<BOOL(WINAPI*)(UINT, UINT, PVOID, UINT)>(L"user32.dll", "SystemParametersInfoW");
  NONCLIENTMETRICSW ncmSystem{sizeof(ncmSystem)};
  // Taken before Load, so that the face names and sizes compared further down are those of the
  // system without any skin.
  ASSERT_TRUE(pfnSystemSpi(SPI_GETNONCLIENTMETRICS, sizeof(ncmSystem), &ncmSystem, 0));
  Load();
  CKTPDpi* pDpi = KTPDpiHelper();

  struct MetricCase {
    int nIndex;
    int nExpected;  // -1: the system's value
  };
  // 23 is the ini's ScrollbarWidth. The caption is expected one more than CaptionBarHeight, 30 + 1
  // = 31, and the sum is scaled, not each part. The small icon stays at 16 with no scaling. The
  // last two rows are metrics that this skin leaves to the system.
  const MetricCase metrics[] = {
      {SM_CXVSCROLL, pDpi->ScaleX(23)},
      {SM_CXHSCROLL, pDpi->ScaleX(23)},
      {SM_CYCAPTION, pDpi->ScaleY(31)},
      {SM_CXSMICON, 16},
      {SM_CYSMICON, 16},
      {SM_CXSCREEN, -1},
      {SM_CYMENU, -1},
  };
  // The program and the probe have separate import slots for the same function, so a slot missed
  // in either module fails its own line.
  for (const MetricCase& c : metrics) {
    const int nExpected = c.nExpected < 0 ? pfnSystemMetrics(c.nIndex) : c.nExpected;
    EXPECT_EQ(CallGetSystemMetrics(c.nIndex), nExpected) << c.nIndex;
    EXPECT_EQ(m_probe->getSystemMetrics(c.nIndex), nExpected) << c.nIndex;
  }

  // Non-client metrics: the skin's fixed sizes over the system's answer,
  // whose faces stay.
  for (auto pfn : {&CallSystemParametersInfoW, m_probe->systemParametersInfo}) {
    // The braces set cbSize, the first member, and zero the rest. The call needs cbSize to
    // recognise the structure.
    NONCLIENTMETRICSW ncm{sizeof(ncm)};
    ASSERT_TRUE(pfn(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm));
    // These numbers are not the ini's: CaptionBarHeight 30 and ScrollbarWidth 23 answer
    // GetSystemMetrics, while this structure is expected to hold 21 and 17 whatever the ini says.
    EXPECT_EQ(ncm.iCaptionHeight, 21);
    EXPECT_EQ(ncm.iScrollWidth, 17);
    EXPECT_EQ(ncm.lfCaptionFont.lfHeight, -12);
    EXPECT_EQ(ncm.lfMessageFont.lfHeight, -12);
    EXPECT_STREQ(ncm.lfCaptionFont.lfFaceName, ncmSystem.lfCaptionFont.lfFaceName);
  }
  // The ANSI structure has another size, since its fonts hold narrow face names, and it goes
  // through an import slot of its own.
  NONCLIENTMETRICSA ncma{sizeof(ncma)};
  ASSERT_TRUE(CallSystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncma), &ncma));
  EXPECT_EQ(ncma.iCaptionHeight, 21);
  EXPECT_EQ(ncma.lfMenuFont.lfHeight, -12);

  // The icon-title font is the skin's; the ANSI face is in the ANSI code
  // page (a C-locale conversion fails on the accented letter).
  LOGFONTW lf{};
  ASSERT_TRUE(CallSystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf));
  // The ini spells the name with small letters, and the expected answer has it in capitals, the
  // accented letter included.
  EXPECT_STREQ(lf.lfFaceName, L"T\u00c8ST \u0152 FACE");
  // Size 9 in the ini is 9 * 96 / 72 = 12 pixels at 96 dpi. The minus sign means character height,
  // not cell height.
  EXPECT_EQ(lf.lfHeight, -12);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  LOGFONTA lfa{};
  ASSERT_TRUE(CallSystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lfa), &lfa));
  char szExpected[LF_FACESIZE] = {};
  // The expected text is converted at run time with the same code page, so the check does not
  // depend on which ANSI code page the machine uses. The length of -1 converts the terminator as
  // well.
  WideCharToMultiByte(CP_ACP, 0, L"T\u00c8ST \u0152 FACE", -1, szExpected, LF_FACESIZE, nullptr, nullptr);
  EXPECT_STREQ(lfa.lfFaceName, szExpected);
  EXPECT_EQ(lfa.lfHeight, -12);
  EXPECT_EQ(lfa.lfWeight, FW_BOLD);

  // Sizes other than the whole structure are left as the system answered:
  // the older structure without its last field, and a structure claiming a
  // size too small to hold what the skin would write.
  struct SizeCase {
    const char* name;
    UINT uiParam;
    UINT cbSize;
  };
  // The whole structure is 504 bytes. The last field, iPaddedBorderWidth, takes 4, which gives 500
  // for the older form. The other two rows make just one of the two sizes too small, so checking
  // only uiParam or only cbSize would not pass.
  const SizeCase sizes[] = {
      {"without padded border", 500, 500},
      {"cbSize too small", sizeof(NONCLIENTMETRICSW), 8},
      {"uiParam too small", 8, sizeof(NONCLIENTMETRICSW)},
  };
  for (const SizeCase& c : sizes) {
    // Both buffers have the full size whatever size the call claims, so bytes written past the
    // claimed size stay inside the vector and show up in the comparison. The fill 0xCD marks bytes
    // nobody wrote.
    std::vector<BYTE> buffer(sizeof(NONCLIENTMETRICSW), 0xCD), expected(sizeof(NONCLIENTMETRICSW), 0xCD);
    std::memcpy(buffer.data(), &c.cbSize, sizeof(UINT));
    std::memcpy(expected.data(), &c.cbSize, sizeof(UINT));
    // The system may accept or refuse such a size. Its return value is taken as the expected one,
    // so the test holds in both cases.
    const BOOL bSystem = pfnSystemSpi(SPI_GETNONCLIENTMETRICS, c.uiParam, expected.data(), 0);
    EXPECT_EQ(CallSystemParametersInfoW(SPI_GETNONCLIENTMETRICS, c.uiParam, buffer.data()), bSystem) << c.name;
    EXPECT_EQ(buffer, expected) << c.name;
  }

  // A framed window's rectangle grows by the skin's frame borders; with a
  // menu or maximized the system answers.
  const auto pfnSystemAdjust =
      SystemEntry<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD)>(L"user32.dll", "AdjustWindowRectEx");
  struct AdjustCase {
    DWORD dwStyle;
    BOOL bMenu;
    bool skinned;
  };
  const AdjustCase adjusts[] = {{WS_OVERLAPPEDWINDOW, FALSE, true},
                                {WS_OVERLAPPEDWINDOW, TRUE, false},
                                {WS_OVERLAPPEDWINDOW | WS_MAXIMIZE, FALSE, false}};
  for (const AdjustCase& c : adjusts) {
    // The rectangle starts at 10 and not at 0, so adding the borders to a position and replacing
    // it give different results.
    RECT rc{10, 10, 110, 110}, rcSystem = rc;
    ASSERT_TRUE(CallAdjustWindowRectEx(&rc, c.dwStyle, c.bMenu, 0));
    pfnSystemAdjust(&rcSystem, c.dwStyle, c.bMenu, 0);
    if (!c.skinned) {
      EXPECT_TRUE(EqualRect(&rc, &rcSystem)) << c.dwStyle << " " << c.bMenu;
      // The checks below apply to skinned frames; here equality with the system's rectangle says
      // everything.
      continue;
    }
    // Asked with the same style and extended style as the call above, because the borders depend
    // on them.
    const CRect borders = m_pManager->GetSchema()->CalcFrameBorders(c.dwStyle, 0);
    EXPECT_EQ(rc.top, 10 - borders.top);
    // The line before only compares the call with the schema's own calculation. This one ties it
    // to the ini: the top border is the scaled caption plus a border as wide as the left one. With
    // no scaling and a left border of 4, the top would be 10 - 31 - 4 = -25.
    EXPECT_EQ(rc.top, 10 - pDpi->ScaleY(31) - borders.left) << "the skin's caption and borders";
    EXPECT_EQ(rc.right, 110 + borders.right);
  }

  Unload();
  // Compares the slot itself, because equal answers alone could also come from a replacement that
  // is still in place and passes calls on.
  EXPECT_EQ(__imp_GetSystemMetrics, std::bit_cast<void*>(pfnSystemMetrics));
  for (const MetricCase& c : metrics) {
    EXPECT_EQ(CallGetSystemMetrics(c.nIndex), pfnSystemMetrics(c.nIndex)) << c.nIndex;
    EXPECT_EQ(m_probe->getSystemMetrics(c.nIndex), pfnSystemMetrics(c.nIndex)) << c.nIndex;
  }
  NONCLIENTMETRICSW ncm{sizeof(ncm)};
  ASSERT_TRUE(m_probe->systemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm));
  EXPECT_EQ(ncm.iCaptionHeight, ncmSystem.iCaptionHeight);
  EXPECT_EQ(ncm.lfCaptionFont.lfHeight, ncmSystem.lfCaptionFont.lfHeight);
}

TEST_F(SkinRedirect, FillsAndEdgesPaintInSkinColoursAndSkinBrushesCannotBeDeleted) {
  const auto pfnSystemColor = SystemEntry<DWORD(WINAPI*)(int)>(L"user32.dll", "GetSysColor");
  Load();
  using FillFn = int(WINAPI*)(HDC, const RECT*, HBRUSH);
  using EdgeFn = BOOL(WINAPI*)(HDC, RECT*, UINT, UINT);
  const RECT rc{0, 0, 20, 20};
  const HBRUSH hRed = CreateSolidBrush(RGB(255, 0, 0));
  struct FillCase {
    const char* name;
    HBRUSH hBrush;
    // RGB leaves the top byte zero, so 0xFFFFFFFF cannot be a real expected colour.
    COLORREF expected;  // -1: the system's colour of index value - 1
  };
  // A small number in place of a brush means a system colour index plus one. 31 therefore stands
  // for index 30, which the loop below asks of the system, while COLOR_BTNFACE + 1 has to come out
  // in the skin's face colour.
  const FillCase fills[] = {
      {"button face index", reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), kFace},
      {"a real brush", hRed, RGB(255, 0, 0)},
      {"value 31 is the system's", reinterpret_cast<HBRUSH>(31), static_cast<COLORREF>(-1)},
  };
  // The casts give the helper and the probe's export one common type for the list. The plain
  // helper converts to a WINAPI pointer because x64 has a single calling convention.
  for (FillFn pfnFill : {FillFn(&CallFillRect), FillFn(m_probe->fillRect)}) {
    for (const FillCase& c : fills) {
      // A new canvas for each row, so that no row can pass on the colour left by the one before.
      Canvas canvas(20, 20, kBackground);
      EXPECT_NE(pfnFill(canvas.DC()->m_hDC, &rc, c.hBrush), 0) << c.name;
      const COLORREF expected = c.expected == static_cast<COLORREF>(-1) ? pfnSystemColor(30) : c.expected;
      EXPECT_EQ(canvas.At(10, 10), expected) << c.name;
    }
  }
  // Raised edges: outer light and dark shadow, inner highlight and shadow.
  for (EdgeFn pfnEdge : {EdgeFn(&CallDrawEdge), EdgeFn(m_probe->drawEdge)}) {
    // On a 20 by 20 canvas the outer edge lies at 0 and 19 and the inner one at 1 and 18. BF_RECT
    // has no BF_MIDDLE in it, so the centre must keep the background.
    Canvas canvas(20, 20, kBackground);
    RECT rcEdge = rc;
    EXPECT_TRUE(pfnEdge(canvas.DC()->m_hDC, &rcEdge, EDGE_RAISED, BF_RECT));
    EXPECT_EQ(canvas.At(0, 0), kLight);
    EXPECT_EQ(canvas.At(19, 19), kDkShadow);
    EXPECT_EQ(canvas.At(1, 1), kHighLight);
    EXPECT_EQ(canvas.At(18, 18), kShadow);
    EXPECT_EQ(canvas.At(10, 10), kBackground);
  }
  // A push button frame in the skin's colours; what the skin does not draw
  // is the system's.
  {
    Canvas canvas(20, 20, kBackground);
    RECT rcButton = rc;
    EXPECT_TRUE(CallDrawFrameControl(canvas.DC()->m_hDC, &rcButton, DFC_BUTTON, DFCS_BUTTONPUSH));
    EXPECT_EQ(canvas.At(0, 0), kLight);
    // Unlike the bare edge above, a push button frame also fills its middle.
    EXPECT_EQ(canvas.At(10, 10), kFace);
    RECT rcCheck = rc;
    // Only success is checked, since the pixels of a check box are the system's and may differ
    // between machines.
    EXPECT_TRUE(CallDrawFrameControl(canvas.DC()->m_hDC, &rcCheck, DFC_BUTTON, DFCS_BUTTONCHECK));
  }
  // What GetSysColorBrush hands out belongs to the skin: a delete is refused
  // and the brush keeps working; the program's own brushes are deleted.
  const HBRUSH hSkin = CallGetSysColorBrush(COLOR_BTNFACE);
  EXPECT_FALSE(CallDeleteObject(hSkin));
  // GetObjectType answers 0 for a handle that is no longer valid, so this shows that the brush
  // still exists after the refused delete.
  EXPECT_EQ(GetObjectType(hSkin), static_cast<DWORD>(OBJ_BRUSH));
  // The red brush goes through the same replaced DeleteObject, which shows that the refusal is for
  // the skin's brushes and not for all brushes. It must come after the last fill that uses hRed.
  EXPECT_TRUE(CallDeleteObject(hRed));

  Unload();
  EXPECT_EQ(__imp_FillRect, std::bit_cast<void*>(SystemEntry<FillFn>(L"user32.dll", "FillRect")));
  for (FillFn pfnFill : {FillFn(&CallFillRect), FillFn(m_probe->fillRect)}) {
    Canvas canvas(20, 20, kBackground);
    pfnFill(canvas.DC()->m_hDC, &rc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    EXPECT_EQ(canvas.At(10, 10), pfnSystemColor(COLOR_BTNFACE));
  }
  Canvas canvas(20, 20, kBackground);
  RECT rcEdge = rc;
  m_probe->drawEdge(canvas.DC()->m_hDC, &rcEdge, EDGE_RAISED, BF_RECT);
  // The system's edge colour depends on the machine's settings, so the test claims no more than
  // that it is not the skin's.
  EXPECT_NE(canvas.At(0, 0), kLight);
}

TEST_F(SkinRedirect, ThemeHandlesAreSkinClassesAndForeignHandlesReachTheSystem) {
  using OpenFn = HTHEME(WINAPI*)(HWND, LPCWSTR);
  using ColorFn = HRESULT(WINAPI*)(HTHEME, int, int, int, COLORREF*);
  using DrawFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, const RECT*);
  // These four entries are used for handles the system owns and for the values to compare with, so
  // they must not pass through the redirected slots.
  const auto pfnSystemOpen = SystemEntry<OpenFn>(L"uxtheme.dll", "OpenThemeData");
  const auto pfnSystemColor = SystemEntry<ColorFn>(L"uxtheme.dll", "GetThemeColor");
  const auto pfnSystemDraw = SystemEntry<DrawFn>(L"uxtheme.dll", "DrawThemeBackground");
  const auto pfnSystemClose = SystemEntry<HRESULT(WINAPI*)(HTHEME)>(L"uxtheme.dll", "CloseThemeData");
  // A handle the system gave before the skin came (the test prefix runs a
  // visual style).
  const HTHEME hForeign = CallOpenThemeData(nullptr, L"BUTTON");
  // The foreign handle has to come from before Load, because afterwards the same call answers with
  // a skin class.
  ASSERT_NE(hForeign, nullptr);
  Load();
  const RECT rc{0, 0, 12, 12};

  const HTHEME hSkin = CallOpenThemeData(nullptr, L"Button");
  ASSERT_NE(hSkin, nullptr);
  // The theme handle is the address of the skin class itself. It was opened as "Button" and is
  // looked up here as "BUTTON", so class names match without regard to case.
  EXPECT_EQ(reinterpret_cast<void*>(hSkin), m_pManager->GetSkinClass(nullptr, L"BUTTON"));
  EXPECT_EQ(m_probe->openThemeData(nullptr, L"BUTTON"), hSkin);
  EXPECT_EQ(CallOpenThemeData(nullptr, L"NoSuchClass"), nullptr) << "the system is not asked";

  // Part backgrounds by state, from the program and from the probe.
  struct DrawCase {
    const char* name;
    int iState;
    COLORREF expected;
  };
  // The states pick the upper and the lower half of push.png, so a wrong cut of the picture would
  // swap or mix the two colours.
  const DrawCase draws[] = {{"normal", PBS_NORMAL, kPushNormal}, {"hot", PBS_HOT, kPushHot}};
  for (const DrawCase& c : draws) {
    Canvas canvas(12, 12, kBackground), probeCanvas(12, 12, kBackground);
    EXPECT_EQ(CallDrawThemeBackground(hSkin, canvas.DC()->m_hDC, BP_PUSHBUTTON, c.iState, &rc, nullptr), S_OK);
    EXPECT_EQ(m_probe->drawThemeBackground(hSkin, probeCanvas.DC()->m_hDC, BP_PUSHBUTTON, c.iState, &rc), S_OK);
    EXPECT_EQ(canvas.At(6, 6), c.expected) << c.name;
    EXPECT_EQ(probeCanvas.At(6, 6), c.expected) << c.name;
  }
  // A clip rectangle limits the drawing; the DC keeps its own clip state,
  // whether it had a clip region or none.
  for (bool bOwnClip : {false, true}) {
    Canvas canvas(12, 12, kBackground);
    const HDC hDC = canvas.DC()->m_hDC;
    // The DC's own clip ends at x = 9 and the clip passed to the call at x = 6. The pixel at x = 8
    // lies between them: the DC would allow it, so only the passed clip can have kept it at the
    // background colour.
    if (bOwnClip) IntersectClipRect(hDC, 0, 0, 9, 12);
    const RECT rcClip{0, 0, 6, 12};
    EXPECT_EQ(CallDrawThemeBackground(hSkin, hDC, BP_PUSHBUTTON, PBS_NORMAL, &rc, &rcClip), S_OK);
    EXPECT_EQ(canvas.At(3, 6), kPushNormal);
    EXPECT_EQ(canvas.At(8, 6), kBackground);
    HRGN hRgn = CreateRectRgn(0, 0, 0, 0);
    RECT rcBox{};
    // GetClipRgn answers 1 when the DC has a clip region and 0 when it has none, and it fills a
    // region that must already exist. A call that left its own clip behind would turn the 0 into
    // 1.
    const int nClip = GetClipRgn(hDC, hRgn);
    EXPECT_EQ(nClip, bOwnClip ? 1 : 0);
    if (nClip == 1) {
      GetRgnBox(hRgn, &rcBox);
      // Still 9 and not 6, so the narrower clip of the call was not left selected in the DC.
      EXPECT_EQ(rcBox.right, 9);
    }
    DeleteObject(hRgn);
  }

  // Properties of the schema.
  COLORREF clr = 0;
  EXPECT_EQ(CallGetThemeColor(hSkin, BP_PUSHBUTTON, PBS_NORMAL, TMT_TEXTCOLOR, &clr), S_OK);
  EXPECT_EQ(clr, kPushText);
  // Cleared between the two calls, so that the second cannot pass on the value the first one
  // wrote.
  clr = 0;
  EXPECT_EQ(m_probe->getThemeColor(hSkin, BP_PUSHBUTTON, PBS_NORMAL, TMT_TEXTCOLOR, &clr), S_OK);
  EXPECT_EQ(clr, kPushText);
  int nValue = 0;
  EXPECT_EQ(CallGetThemeInt(hSkin, BP_PUSHBUTTON, PBS_NORMAL, TMT_BORDERSIZE, &nValue), S_OK);
  EXPECT_EQ(nValue, 3);
  SIZE size{};
  EXPECT_EQ(CallGetThemePartSize(hSkin, BP_PUSHBUTTON, PBS_NORMAL, TS_TRUE, &size), S_OK);
  // One picture out of push.png is 6 wide and 8 / 2 = 4 high, and each side is scaled for its own
  // direction.
  EXPECT_EQ(size.cx, KTPDpiHelper()->ScaleX(6));
  EXPECT_EQ(size.cy, KTPDpiHelper()->ScaleY(4));
  // The skin has no minimum size: never a success that leaves the caller's
  // size as it was.
  size = {-7, -7};
  // -7 is a size no part can have. A failure is accepted, and so is a success that wrote
  // something; a success with both values still at -7 is not.
  const HRESULT hrMin = CallGetThemePartSize(hSkin, BP_PUSHBUTTON, PBS_NORMAL, TS_MIN, &size);
  EXPECT_FALSE(SUCCEEDED(hrMin) && size.cx == -7 && size.cy == -7);
  EXPECT_TRUE(CallIsAppThemed());
  EXPECT_TRUE(CallIsThemeActive());
  EXPECT_EQ(CallGetThemeSysColor(hSkin, TMT_BTNFACE), kFace);
  const auto pfnSystemSysColor = SystemEntry<COLORREF(WINAPI*)(HTHEME, int)>(L"uxtheme.dll", "GetThemeSysColor");
  // The expected value uses the system's theme handle held by the skin class, because hSkin itself
  // means nothing to the system's library.
  const HTHEME hNative = m_pManager->GetSkinClass(nullptr, L"BUTTON")->GetNativeTheme();
  EXPECT_EQ(CallGetThemeSysColor(hSkin, TMT_BTNFACE + 100), pfnSystemSysColor(hNative, TMT_BTNFACE + 100))
      << "an id beyond the skin's colours is the system's, never -1";
  EXPECT_FALSE(CallGetThemeSysBool(nullptr, TMT_FLATMENUS));
  wchar_t szFile[MAX_PATH] = {}, szColor[32] = {};
  EXPECT_EQ(CallGetCurrentThemeName(szFile, MAX_PATH, szColor, 32), S_OK);
  // The skin's folder stands in for the theme file name.
  EXPECT_EQ(std::wstring(szFile), SkinFolder());
  EXPECT_STREQ(szColor, L"normalcolor");
  // Room for three characters and the terminator, which the skin's folder path does not fit into.
  // The call still reports success, so a caller cannot tell from the result that nothing was
  // written.
  wchar_t szShort[4] = L"abc";
  EXPECT_EQ(CallGetCurrentThemeName(szShort, 4, nullptr, 0), S_OK);
  EXPECT_STREQ(szShort, L"abc") << "a name that does not fit leaves the buffer alone";

  // A handle the system gave reaches the system unchanged.
  {
    COLORREF clrSystem = 0;
    // Both the result code and the colour are compared, so the check also holds on a visual style
    // that defines no text colour for this part.
    const HRESULT hrSystem = pfnSystemColor(hForeign, BP_PUSHBUTTON, PBS_NORMAL, TMT_TEXTCOLOR, &clrSystem);
    clr = 0;
    EXPECT_EQ(CallGetThemeColor(hForeign, BP_PUSHBUTTON, PBS_NORMAL, TMT_TEXTCOLOR, &clr), hrSystem);
    EXPECT_EQ(clr, clrSystem);
    Canvas canvas(12, 12, kBackground), systemCanvas(12, 12, kBackground);
    CallDrawThemeBackground(hForeign, canvas.DC()->m_hDC, BP_PUSHBUTTON, PBS_NORMAL, &rc, nullptr);
    pfnSystemDraw(hForeign, systemCanvas.DC()->m_hDC, BP_PUSHBUTTON, PBS_NORMAL, &rc, nullptr);
    EXPECT_EQ(canvas.At(6, 6), systemCanvas.At(6, 6));
    // The line before compares with the system. This one makes sure the shared colour is not that
    // of the skin's picture.
    EXPECT_NE(canvas.At(6, 6), kPushNormal);
  }
  // Closing a skin class closes nothing; it stays usable.
  EXPECT_EQ(CallCloseThemeData(hSkin), S_OK);
  // The program and the probe each opened the class once, so these two calls are the last closes.
  // The handle must still answer afterwards, because the skin is still loaded.
  EXPECT_EQ(m_probe->closeThemeData(hSkin), S_OK);
  clr = 0;
  EXPECT_EQ(CallGetThemeColor(hSkin, BP_PUSHBUTTON, PBS_NORMAL, TMT_TEXTCOLOR, &clr), S_OK);

  Unload();
  EXPECT_EQ(__imp_OpenThemeData, std::bit_cast<void*>(pfnSystemOpen));
  const HTHEME hAfter = m_probe->openThemeData(nullptr, L"BUTTON");
  const HTHEME hSystem = pfnSystemOpen(nullptr, L"BUTTON");
  // Whether the system has a theme to open depends on the machine, so the two handles are compared
  // only for being null or not.
  EXPECT_EQ(hAfter != nullptr, hSystem != nullptr) << "the system opens the theme again";
  if (hAfter) {
    Canvas canvas(12, 12, kBackground);
    m_probe->drawThemeBackground(hAfter, canvas.DC()->m_hDC, BP_PUSHBUTTON, PBS_NORMAL, &rc);
    EXPECT_NE(canvas.At(6, 6), kPushNormal);
    m_probe->closeThemeData(hAfter);
  }
  if (hSystem) pfnSystemClose(hSystem);
  // Closed through the system's entry, which also gave this handle its meaning; it was opened
  // before the skin was loaded and stayed open throughout.
  pfnSystemClose(hForeign);
}

namespace {

// A second skin: its own push-button picture, text and face colours.
constexpr COLORREF kFaceB = RGB(120, 60, 30);
constexpr COLORREF kPushNormalB = RGB(0, 200, 100);
constexpr COLORREF kPushTextB = RGB(70, 80, 90);
// There is no ImageCount here. The test fills pushb.png with a single colour, so the way it is cut
// does not affect the pixel checked. BorderSize is 5 against 3 in the first skin, which tells the
// two apart by a number as well.
const wchar_t kSkinIniB[] =
    L"[SysMetrics]\n"
    L"BtnFace = 120 60 30\n"
    L"[Button.PushButton]\n"
    L"ImageFile = pushb.png\n"
    L"TextColor = 70 80 90\n"
    L"BorderSize = 5\n";

// Released skin memory, poisoned and kept (so that no later object takes
// its address) until the test frees it.
std::mutex g_releasedLock;
// Guarded by g_releasedLock. The entries are compared as addresses and finally freed; their
// contents are not read here.
std::vector<void*> g_released;

// Receives the memory in place of a normal free, so it must not return it to the heap. The 0xDD
// fill makes a read through an old pointer give wrong answers, where untouched memory could still
// look right.
void PoisonAndKeep(void* pMemory, std::size_t cbSize) {
  std::memset(pMemory, 0xDD, cbSize);
  std::lock_guard<std::mutex> guard(g_releasedLock);
  g_released.push_back(pMemory);
}

// KTPEpochReclaim runs first, so that releases still waiting in it reach the list before the
// search. It has to run before the lock is taken: it may call PoisonAndKeep, which takes the same
// mutex, and std::mutex cannot be locked twice by one thread. The match is by exact start address,
// so a pointer into the middle of an object is not found.
bool WasReleased(const void* pObject) {
  KTPEpochReclaim();
  std::lock_guard<std::mutex> guard(g_releasedLock);
  return std::find(g_released.begin(), g_released.end(), pObject) != g_released.end();
}

// The sink is taken out first, so that nothing is added to the list after it has been cleared.
// Afterwards the heap may hand out the same addresses again, so WasReleased can no longer be asked
// about older objects.
void FreeReleased() {
  KTPSkinSetFreedMemorySink(nullptr);
  std::lock_guard<std::mutex> guard(g_releasedLock);
  for (void* p : g_released) ::operator delete(p);
  g_released.clear();
}

}  // namespace

// A control keeps its theme handle across a skin change, to paint once more
// or to close it on WM_THEMECHANGED: the handle answers as the skin that
// gave it until its last close, which releases that skin; it never reaches
// the system's library, which would read the skin's class as its own.
TEST_F(SkinRedirect, AThemeHandleKeptAcrossSkinChangesAnswersAsItsSkinUntilClosed) {
  m_folder.WriteIni(L"skin\\Skin-B.ini", kSkinIniB);
  const auto png = MakePng(6, 8, [](uint32_t, uint32_t) { return FromColor(kPushNormalB); });
  m_folder.WriteBytes(L"skin\\pushb.png", std::string(png.begin(), png.end()));
  // Set before Load, so that everything the two skins release during the test passes through it.
  KTPSkinSetFreedMemorySink(&PoisonAndKeep);
  // Handles left open elsewhere in the process would count too, so the test compares with this
  // number and not with zero.
  const int nOpenBefore = KTPSkinOpenThemeHandleCount();
  const RECT rc{0, 0, 12, 12};
  // Returns the centre pixel, or CLR_INVALID if the call failed, which no drawn colour equals. The
  // function is a parameter so that the same check runs through the import slots and, after the
  // unload, on the replacements directly.
  auto drawn = [&](HTHEME hTheme, auto pfnDraw) {
    Canvas canvas(12, 12, kBackground);
    const HRESULT hr = pfnDraw(hTheme, canvas.DC()->m_hDC, BP_PUSHBUTTON, PBS_NORMAL, &rc, nullptr);
    return hr == S_OK ? canvas.At(6, 6) : CLR_INVALID;
  };
  auto color = [](HTHEME hTheme, auto pfnColor) {
    COLORREF clr = CLR_INVALID;
    return pfnColor(hTheme, BP_PUSHBUTTON, PBS_NORMAL, TMT_TEXTCOLOR, &clr) == S_OK ? clr : CLR_INVALID;
  };

  Load();
  // Opened twice (the program and the probe): one handle, closed twice.
  const HTHEME hA = CallOpenThemeData(nullptr, L"BUTTON");
  ASSERT_NE(hA, nullptr);
  ASSERT_EQ(m_probe->openThemeData(nullptr, L"BUTTON"), hA);
  // Two opens add one to the count: it counts different handles, not opens.
  EXPECT_EQ(KTPSkinOpenThemeHandleCount(), nOpenBefore + 1);
  // Read while the handle is certainly open. Later the pointer serves as an address to look for in
  // the released list.
  const void* pSchemaA = reinterpret_cast<CKTPSkinManagerClass*>(hA)->GetSchema();
  EXPECT_EQ(drawn(hA, &CallDrawThemeBackground), kPushNormal) << "the picture decoded under its own skin";

  // The second skin is loaded straight over the first, with no unload between them, so the first
  // is replaced while its handle is still open.
  ASSERT_TRUE(m_pManager->LoadSkin(SkinFolder().c_str(), L"Skin-B.ini"));
  const HTHEME hB = CallOpenThemeData(nullptr, L"BUTTON");
  ASSERT_NE(hB, nullptr);
  // If both handles were the same, the table below could not show that each one answers from its
  // own skin.
  ASSERT_NE(hB, hA);
  EXPECT_FALSE(WasReleased(pSchemaA)) << "the open handle holds the replaced skin";

  // Through the patched imports, each handle answers from its own skin.
  struct Answer {
    const char* name;
    HTHEME hTheme;
    COLORREF clrText, clrFace, clrDrawn;
    int nBorder;
  };
  // The two rows differ in every value, so an answer taken from the wrong skin fails in each
  // column.
  const Answer answers[] = {
      {"replaced skin's handle", hA, kPushText, kFace, kPushNormal, 3},
      {"active skin's handle", hB, kPushTextB, kFaceB, kPushNormalB, 5},
  };
  for (const Answer& a : answers) {
    EXPECT_EQ(color(a.hTheme, &CallGetThemeColor), a.clrText) << a.name;
    EXPECT_EQ(CallGetThemeSysColor(a.hTheme, TMT_BTNFACE), a.clrFace) << a.name;
    EXPECT_EQ(drawn(a.hTheme, &CallDrawThemeBackground), a.clrDrawn) << a.name;
    int nBorder = 0;
    EXPECT_EQ(CallGetThemeInt(a.hTheme, BP_PUSHBUTTON, PBS_NORMAL, TMT_BORDERSIZE, &nBorder), S_OK) << a.name;
    EXPECT_EQ(nBorder, a.nBorder) << a.name;
  }

  // Unloaded: the imports are the system's again, but the replacements
  // (as a theme wrapper connected to the skin calls them) still know both
  // handles and answer from their skins.
  m_pManager->LoadSkin(nullptr, nullptr);
  // The manager still exists here. Unlike Unload, this shows that loading null names is enough to
  // remove the hooks.
  ASSERT_FALSE(CKTPSkinManagerLegacyApiHook::IsInstalled());
  for (const Answer& a : answers) {
    EXPECT_EQ(color(a.hTheme, &KTPSkinGetThemeColorHook), a.clrText) << a.name << ", unloaded";
    EXPECT_EQ(KTPSkinGetThemeSysColorHook(a.hTheme, TMT_BTNFACE), a.clrFace) << a.name << ", unloaded";
    EXPECT_EQ(drawn(a.hTheme, &KTPSkinDrawThemeBackgroundHook), a.clrDrawn) << a.name << ", unloaded";
  }

  // Each last close releases its skin, and nothing earlier does.
  const void* pSchemaB = reinterpret_cast<CKTPSkinManagerClass*>(hB)->GetSchema();
  // No skin is active any more, so the open handle is what keeps this one alive. It was opened
  // once, and one close must therefore release it.
  EXPECT_FALSE(WasReleased(pSchemaB));
  EXPECT_EQ(KTPSkinCloseThemeDataHook(hB), S_OK);
  EXPECT_TRUE(WasReleased(pSchemaB));
  // The handle is used here as an address only; its memory already holds the 0xDD fill.
  EXPECT_TRUE(WasReleased(hB)) << "the class goes with its skin";
  EXPECT_EQ(KTPSkinCloseThemeDataHook(hA), S_OK);
  // The program and the probe each opened hA, so the first close must leave the skin usable, which
  // the colour on the next line confirms.
  EXPECT_FALSE(WasReleased(pSchemaA)) << "opened twice, closed once";
  EXPECT_EQ(color(hA, &KTPSkinGetThemeColorHook), kPushText);
  EXPECT_EQ(KTPSkinCloseThemeDataHook(hA), S_OK);
  EXPECT_TRUE(WasReleased(pSchemaA));
  EXPECT_EQ(KTPSkinOpenThemeHandleCount(), nOpenBefore);
  FreeReleased();
}

TEST_F(SkinRedirect, WindowsWithASkinObjectAreSkinnedAndKeepTheirFrameFromGlass) {
  Load();
  TestWindow skinned(40, 40), plain(40, 40), empty(0, 0);
  ASSERT_TRUE(skinned.Handle() && plain.Handle() && empty.Handle());
  // The creation hook skins new windows of this thread: the plain one gives
  // its object back.
  m_pManager->Remove(plain.Handle(), TRUE);
  // Attached by hand so that the result does not depend on what the creation hook does with a
  // STATIC window.
  m_pManager->AttachTo(skinned.Handle());
  m_pManager->AttachTo(empty.Handle());

  struct Case {
    const char* name;
    HWND hWnd;  // null: a memory DC
    DWORD dwOptions;
    BOOL bSkinned;
  };
  // The two option values differ by 16 alone, and that decides the memory DC. For windows the rows
  // are set against it: the one with an object is skinned at 15, and the one without is not
  // skinned even at 31.
  const Case cases[] = {
      {"memory DC, windowless DCs skinned", nullptr, 31, TRUE},
      {"memory DC, windowless DCs not skinned", nullptr, 15, FALSE},
      {"window with a skin object", skinned.Handle(), 15, TRUE},
      {"window without one", plain.Handle(), 31, FALSE},
      {"window with an empty rectangle", empty.Handle(), 31, FALSE},
  };
  for (const Case& c : cases) {
    m_pManager->SetApplyOptions(c.dwOptions);
    const HDC hDC = c.hWnd ? GetDC(c.hWnd) : CreateCompatibleDC(nullptr);
    {
      // The inner block ends the scope before the DC is given back.
      CKTPSkinHookScope scope;
      EXPECT_EQ(KTPSkinIsDCSkinned(scope.Manager(), hDC), c.bSkinned) << c.name;
    }
    if (c.hWnd)
      ReleaseDC(c.hWnd, hDC);
    else
      DeleteDC(hDC);
  }

  // A skinned window draws its own frame: no glass for it.
  const auto pfnSystem =
      SystemEntry<HRESULT(WINAPI*)(HWND, const MARGINS*)>(L"dwmapi.dll", "DwmExtendFrameIntoClientArea");
  ASSERT_NE(pfnSystem, nullptr);
  const MARGINS margins{1, 1, 1, 1};
  EXPECT_EQ(CallDwmExtendFrame(skinned.Handle(), &margins), E_NOTIMPL);
  // The system is asked directly first, and its answer becomes the expected one for the window
  // without a skin object.
  const HRESULT hrSystem = pfnSystem(plain.Handle(), &margins);
  // If the system itself answered E_NOTIMPL, the refusal for the skinned window would prove
  // nothing.
  EXPECT_NE(hrSystem, E_NOTIMPL) << "the system would accept the glass frame";
  EXPECT_EQ(CallDwmExtendFrame(plain.Handle(), &margins), hrSystem);
  Unload();
  // The window is the one refused before. With the skin gone, the call must give whatever the
  // system gives for it.
  EXPECT_EQ(CallDwmExtendFrame(skinned.Handle(), &margins), pfnSystem(skinned.Handle(), &margins));
}

TEST_F(SkinRedirect, AReplacementWithoutItsSystemEntryFailsWithProcNotFound) {
  // Every row gets its function object once a skin has been installed.
  Load();
  // Unloading restores the import slots but leaves the function objects published, as the check
  // for a saved object below requires. The replacements are called directly by name from here on.
  Unload();
  RECT rc{0, 0, 1, 1};
  const HDC hDC = CreateCompatibleDC(nullptr);
  struct Case {
    const char* name;
    int nId;
    std::function<LONG_PTR()> call;
    // The value that callers of this function read as failure: 0 or FALSE for most, an HRESULT for
    // the theme and frame calls. Both sides are widened to LONG_PTR in the same way, so the
    // negative codes compare equal.
    LONG_PTR failure;
  };
  // HTHEME(1) is not a handle any skin gave out, so the replacement has to turn to the system
  // entry, which is the one missing. The numbers are the ids under which the function objects are
  // published.
  const Case cases[] = {
      {"GetSystemMetrics", 128, [] { return LONG_PTR(KTPSkinGetSystemMetricsHook(SM_CXSCREEN)); }, 0},
      {"SystemParametersInfoW", 113,
       [] {
         UINT n = 0;
         return LONG_PTR(KTPSkinSystemParametersInfoWHook(SPI_GETBORDER, 0, &n, 0));
       },
       FALSE},
      {"AdjustWindowRect", 127, [&] { return LONG_PTR(KTPSkinAdjustWindowRectHook(&rc, WS_POPUP, FALSE)); }, FALSE},
      {"FillRect", 124, [&] { return LONG_PTR(KTPSkinFillRectHook(hDC, &rc, HBRUSH(COLOR_BTNFACE + 1))); }, 0},
      {"DeleteObject", 125, [] { return LONG_PTR(KTPSkinDeleteObjectHook(GetStockObject(WHITE_BRUSH))); }, FALSE},
      {"DrawEdge", 95, [&] { return LONG_PTR(KTPSkinDrawEdgeHook(hDC, &rc, EDGE_RAISED, BF_RECT)); }, FALSE},
      {"OpenThemeData", 101, [] { return LONG_PTR(KTPSkinOpenThemeDataHook(nullptr, L"BUTTON")); }, 0},
      {"DrawThemeBackground", 102,
       [&] { return LONG_PTR(KTPSkinDrawThemeBackgroundHook(HTHEME(1), hDC, 1, 1, &rc, nullptr)); }, E_FAIL},
      {"GetThemeColor", 104,
       [] {
         COLORREF clr = 0;
         return LONG_PTR(KTPSkinGetThemeColorHook(HTHEME(1), 1, 1, TMT_TEXTCOLOR, &clr));
       },
       E_FAIL},
      {"IsAppThemed", 106, [] { return LONG_PTR(KTPSkinIsAppThemedHook()); }, FALSE},
      {"GetThemeSysColor", 110, [] { return LONG_PTR(KTPSkinGetThemeSysColorHook(HTHEME(1), TMT_BTNFACE)); }, 0},
      {"DwmExtendFrameIntoClientArea", 134,
       [] { return LONG_PTR(KTPSkinDwmExtendFrameIntoClientAreaHook(nullptr, nullptr)); }, E_NOTIMPL},
  };
  for (const Case& c : cases) {
    CKTPSkinManagerLegacyApiFunction* pSaved = CKTPSkinManagerLegacyApiFunction::GetPublished(c.nId);
    ASSERT_NE(pSaved, nullptr) << c.name;
    // A record that never found its system entry point stands in.
    CKTPSkinManagerLegacyApiFunction::Publish(
        new CKTPSkinManagerLegacyApiFunction(nullptr, c.nId, "USER32.DLL", c.name, nullptr, nullptr));
    // Cleared so that an error left by an earlier call cannot pass for the one expected here.
    SetLastError(0);
    const LONG_PTR nResult = c.call();
    // Read at once, because publishing or reporting could change the thread's last error.
    const DWORD dwError = GetLastError();
    CKTPSkinManagerLegacyApiFunction::Publish(pSaved);
    EXPECT_EQ(nResult, c.failure) << c.name;
    EXPECT_EQ(dwError, static_cast<DWORD>(ERROR_PROC_NOT_FOUND)) << c.name;
  }
  DeleteDC(hDC);
}
