// Repainting a skinned control against the same control unskinned, in the
// same run: a push button, and a list view in details view with a few
// hundred rows. Both controls of a pair are made while the product's skin
// (RudovaKESTRO from Setup.exe) is loaded, each on a shown dialog window of
// its own; the plain one and its dialog have their skin objects taken off
// right after they are made, so they paint as the system's windows do (the
// redirected functions pass their drawing through). A repaint is the
// painting of the whole control into a bitmap (below).
#include "bench/harness/bench.h"

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/skin/manager/KTPSkinManager.h"

namespace {

constexpr int kButtonRepaints = 1000;
constexpr int kListRepaints = 20;
constexpr int kListRows = 300;

// The shown window both controls of a pair stand on, with the skin loaded
// while it lives; the skin and the window go with it.
class SkinnedStage {
 public:
  SkinnedStage() {
    static const BOOL bStarted = KTPInitializeApplication(0);
    (void)bStarted;
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    m_pManager = KTPSkinManager();
    if (!m_pManager) return;
    m_pManager->SetApplyOptions(ktpSkinApplyMetrics | ktpSkinApplyFrame | ktpSkinApplyColors | ktpSkinApplyMenus);
    m_bLoaded = m_pManager->LoadSkin(bench::setupBesideBench().c_str(), L"RudovaKESTRO.ini") != FALSE;
    m_hSkinned = ::CreateWindowExW(0, L"#32770", L"skinned", WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 420, 480,
                                   nullptr, nullptr, nullptr, nullptr);
    m_hPlain = ::CreateWindowExW(0, L"#32770", L"plain", WS_POPUP | WS_CAPTION | WS_VISIBLE, 460, 20, 420, 480, nullptr,
                                 nullptr, nullptr, nullptr);
    if (m_hPlain) m_pManager->Remove(m_hPlain, TRUE);
  }
  ~SkinnedStage() {
    if (m_hSkinned) ::DestroyWindow(m_hSkinned);
    if (m_hPlain) ::DestroyWindow(m_hPlain);
    if (m_pManager && m_bLoaded) {
      m_pManager->LoadSkin(nullptr, nullptr);
      m_pManager->RemoveAll(TRUE);
    }
  }
  SkinnedStage(const SkinnedStage&) = delete;
  SkinnedStage& operator=(const SkinnedStage&) = delete;

  bool Ready() const { return m_bLoaded && m_hSkinned && m_hPlain && !m_pManager->Lookup(m_hPlain); }

  // A control on the skinned window, or on the plain one with its skin
  // object taken off.
  HWND Add(LPCWSTR lpszClass, LPCWSTR lpszText, DWORD dwStyle, int cx, int cy, bool bSkinned) {
    HWND hWnd = ::CreateWindowExW(0, lpszClass, lpszText, WS_CHILD | WS_VISIBLE | dwStyle, 10, 10, cx, cy,
                                  bSkinned ? m_hSkinned : m_hPlain, nullptr, nullptr, nullptr);
    if (hWnd && !bSkinned) m_pManager->Remove(hWnd, TRUE);
    return hWnd;
  }

  // Whether the pair is what the figure says: one skinned, one not.
  bool Paired(HWND hSkinned, HWND hPlain) const {
    return hSkinned && hPlain && m_pManager->Lookup(hSkinned) && !m_pManager->Lookup(hPlain);
  }

  void Settle() const {
    ::UpdateWindow(m_hSkinned);
    ::UpdateWindow(m_hPlain);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }

 private:
  CKTPSkinManager* m_pManager = nullptr;
  bool m_bLoaded = false;
  HWND m_hSkinned = nullptr;
  HWND m_hPlain = nullptr;
};

// A repaint is the control painting itself whole (frame, background and
// content) into a bitmap of its size, as it paints on WM_PRINT: the same
// drawing as on the screen, without the display server's own time, which
// on a shared machine swamps what the skin adds. What the paintings left in
// the queue is dispatched at the end of each run, as a program's loop
// would: a skin that posts work for later pays it on its own side.
class Canvas {
 public:
  explicit Canvas(HWND hWnd) : m_hWnd(hWnd) {
    RECT rc{};
    ::GetWindowRect(hWnd, &rc);
    m_hDC = ::CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {
        sizeof(BITMAPINFOHEADER), rc.right - rc.left, -(rc.bottom - rc.top), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pBits = nullptr;
    m_hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    m_hOld = ::SelectObject(m_hDC, m_hBitmap);
  }
  ~Canvas() {
    ::SelectObject(m_hDC, m_hOld);
    ::DeleteObject(m_hBitmap);
    ::DeleteDC(m_hDC);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  void Repaint(int nTimes) {
    for (int i = 0; i < nTimes; ++i)
      ::SendMessageW(m_hWnd, WM_PRINT, reinterpret_cast<WPARAM>(m_hDC),
                     PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    ::GdiFlush();
  }

 private:
  HWND m_hWnd;
  HDC m_hDC = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOld = nullptr;
};

bench::Result NotRun(const char* lpszWhy) {
  bench::Result result;
  result.seconds = result.baselineSeconds = 1;
  result.note = lpszWhy;
  return result;
}

HWND AddList(SkinnedStage& stage, bool bSkinned) {
  HWND hList = stage.Add(WC_LISTVIEWW, L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER, 390, 400, bSkinned);
  if (!hList) return nullptr;
  ListView_SetExtendedListViewStyle(hList, LVS_EX_FULLROWSELECT);
  const wchar_t* columns[] = {L"Name", L"Size", L"Modified"};
  for (int i = 0; i < 3; ++i) {
    LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM, LVCFMT_LEFT, i == 0 ? 180 : 100,
                     const_cast<wchar_t*>(columns[i])};
    column.iSubItem = i;
    ListView_InsertColumn(hList, i, &column);
  }
  for (int i = 0; i < kListRows; ++i) {
    std::wstring name = L"Document " + std::to_wstring(i + 1) + L".txt";
    std::wstring size = std::to_wstring(i * 37 % 900 + 12) + L" KB";
    std::wstring date = L"2026-03-" + std::to_wstring(10 + i % 18);
    LVITEMW item{LVIF_TEXT, i, 0, 0, 0, name.data()};
    ListView_InsertItem(hList, &item);
    ListView_SetItemText(hList, i, 1, size.data());
    ListView_SetItemText(hList, i, 2, date.data());
  }
  ListView_SetItemState(hList, 3, LVIS_SELECTED, LVIS_SELECTED);
  return hList;
}

}  // namespace

KESTRO_BENCH_FIGURE(skin_button_repaint) {
  SkinnedStage stage;
  if (!stage.Ready()) return NotRun("not run: the skin did not load from Setup.exe beside the bench");
  HWND hSkinned = stage.Add(L"BUTTON", L"Repaint me", BS_PUSHBUTTON, 120, 28, true);
  HWND hPlain = stage.Add(L"BUTTON", L"Repaint me", BS_PUSHBUTTON, 120, 28, false);
  if (!stage.Paired(hSkinned, hPlain)) return NotRun("not run: the buttons could not be made skinned and plain");
  stage.Settle();
  Canvas skinned(hSkinned), plain(hPlain);
  bench::Result result = bench::compare(
      kButtonRepaints, [&] { skinned.Repaint(kButtonRepaints); }, [&] { plain.Repaint(kButtonRepaints); }, 25);
  result.note = "push button painted whole with the RudovaKESTRO skin vs the same button unskinned";
  return result;
}

KESTRO_BENCH_FIGURE(skin_list_view_repaint) {
  SkinnedStage stage;
  if (!stage.Ready()) return NotRun("not run: the skin did not load from Setup.exe beside the bench");
  HWND hSkinned = AddList(stage, true);
  HWND hPlain = AddList(stage, false);
  if (!stage.Paired(hSkinned, hPlain)) return NotRun("not run: the list views could not be made skinned and plain");
  stage.Settle();
  Canvas skinned(hSkinned), plain(hPlain);
  bench::Result result = bench::compare(
      kListRepaints, [&] { skinned.Repaint(kListRepaints); }, [&] { plain.Repaint(kListRepaints); }, 25);
  result.note = "list view, details, 300 rows, painted whole with the RudovaKESTRO skin vs the same list unskinned";
  return result;
}
