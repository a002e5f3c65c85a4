// The themed button against the system's: a CKTPButton push button
// repainted in the default theme, against the system button's own
// WM_PRINTCLIENT of the same size and caption. Both paint into a bitmap of
// their size, so the display server's time stays out of the figure.
#include "bench/harness/bench.h"

#include <windows.h>

#include <string>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/tabs/buttons/KTPButton.h"

namespace {

constexpr int kRepaints = 1000;
constexpr int kWidth = 100;
constexpr int kHeight = 30;

class ButtonCanvas {
 public:
  ButtonCanvas() {
    m_hDC = ::CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pBits = nullptr;
    m_hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    m_hOld = ::SelectObject(m_hDC, m_hBitmap);
  }
  ~ButtonCanvas() {
    ::SelectObject(m_hDC, m_hOld);
    ::DeleteObject(m_hBitmap);
    ::DeleteDC(m_hDC);
  }
  ButtonCanvas(const ButtonCanvas&) = delete;
  ButtonCanvas& operator=(const ButtonCanvas&) = delete;

  void Repaint(HWND hWnd, int nTimes) {
    for (int i = 0; i < nTimes; ++i)
      ::SendMessageW(hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(m_hDC), PRF_CLIENT | PRF_ERASEBKGND);
    ::GdiFlush();
  }

 private:
  HDC m_hDC = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOld = nullptr;
};

// The system button as a program with the common-controls 6 manifest has
// it (themed), made inside an activation context read from a manifest
// written to the temporary folder: the bench program itself carries no
// manifest, so that the other figures keep the plain controls.
class ThemedControls {
 public:
  // Nothing happens unless bActivate.
  explicit ThemedControls(bool bActivate) {
    if (!bActivate) return;
    wchar_t szDir[MAX_PATH];
    if (!::GetTempPathW(MAX_PATH, szDir)) return;
    m_strPath = std::wstring(szDir) + L"kestro_bench_comctl6.manifest";
    static const char kManifest[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\"><dependency>"
        "<dependentAssembly><assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" "
        "version=\"6.0.0.0\" processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/>"
        "</dependentAssembly></dependency></assembly>";
    HANDLE hFile = ::CreateFileW(m_strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return;
    DWORD dwWritten = 0;
    const BOOL bWritten = ::WriteFile(hFile, kManifest, sizeof kManifest - 1, &dwWritten, nullptr);
    ::CloseHandle(hFile);
    if (!bWritten) return;
    ACTCTXW actCtx{sizeof actCtx};
    actCtx.lpSource = m_strPath.c_str();
    m_hActCtx = ::CreateActCtxW(&actCtx);
    if (m_hActCtx == INVALID_HANDLE_VALUE) m_hActCtx = nullptr;
    if (m_hActCtx && !::ActivateActCtx(m_hActCtx, &m_ulCookie)) m_ulCookie = 0;
  }
  ~ThemedControls() {
    if (m_ulCookie) ::DeactivateActCtx(0, m_ulCookie);
    if (m_hActCtx) ::ReleaseActCtx(m_hActCtx);
    if (!m_strPath.empty()) ::DeleteFileW(m_strPath.c_str());
  }
  ThemedControls(const ThemedControls&) = delete;
  ThemedControls& operator=(const ThemedControls&) = delete;
  bool Active() const { return m_ulCookie != 0; }

 private:
  std::wstring m_strPath;
  HANDLE m_hActCtx = nullptr;
  ULONG_PTR m_ulCookie = 0;
};

}  // namespace

namespace {

bench::Result RepaintFigure(BOOL bVisualStyle) {
  static const BOOL bStarted = KTPInitializeApplication(0);
  (void)bStarted;
  HWND hParent = ::CreateWindowExW(0, L"#32770", L"buttons", WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 300, 120,
                                   nullptr, nullptr, nullptr, nullptr);
  HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  HWND hPlain = nullptr;
  bool bThemedBaseline = false;
  {
    // The default theme draws with the visual style: so does the system button it is measured against.
    ThemedControls themed(bVisualStyle != FALSE);
    bThemedBaseline = themed.Active();
    hPlain = ::CreateWindowExW(0, L"BUTTON", L"Continue", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, kWidth,
                               kHeight, hParent, nullptr, nullptr, nullptr);
  }
  CKTPButton button;
  button.CreateEx(0, L"BUTTON", L"Continue", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 50, kWidth, kHeight, hParent,
                  nullptr);
  ::SendMessageW(hPlain, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
  button.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
  button.SetTheme(0);
  button.SetUseVisualStyle(bVisualStyle);

  ButtonCanvas canvas;
  bench::Result result = bench::compare(
      kRepaints, [&] { canvas.Repaint(button.GetSafeHwnd(), kRepaints); },
      [&] { canvas.Repaint(hPlain, kRepaints); });
  result.note = !bVisualStyle     ? "classic faces: the button with its visual style off, the plain system button"
                 : bThemedBaseline ? "visual style: the default theme against the themed system button"
                                   : "visual style against the plain system button (no themed controls here)";
  button.DestroyWindow();
  ::DestroyWindow(hParent);
  return result;
}

}  // namespace

KESTRO_BENCH_FIGURE(tab_button_repaint) { return RepaintFigure(TRUE); }
KESTRO_BENCH_FIGURE(tab_button_repaint_classic) { return RepaintFigure(FALSE); }
