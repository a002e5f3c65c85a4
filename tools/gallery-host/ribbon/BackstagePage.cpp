// The "backstage" page: the ribbon's backstage view over a window with the
// product theme: commands, tabs, a separator and a page of backstage
// buttons in tab style (a shadow, a checked one with its glyph, a page
// separator across them); the keyboard tips shown and a two-letter tip half
// typed; the menu column scrolled in a short window. Each picture is the
// window as it stands on the screen.
#include <vector>

#include "platform/platform.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageButton.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageItems.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageView.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Pages.h"
#include "tools/gallery-host/tabs/TabsPage.h"

namespace galleryhost {

namespace {

constexpr wchar_t kBackstageThemeIni[] = L"KestroTheme.ini";

HWND MakeBackstageWindow(HWND hParent, DWORD dwStyle, const RECT& rc) {
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"KTPGalleryBackstageWindow";
    return ::RegisterClassW(&wc);
  }();
  (void)atom;
  return ::CreateWindowExW(0, L"KTPGalleryBackstageWindow", L"", dwStyle, rc.left, rc.top, rc.right - rc.left,
                           rc.bottom - rc.top, hParent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

// The page window: filled with the view's page background, which it also
// gives its buttons and the separator when they ask for their background
// (WM_CTLCOLORBTN, WM_CTLCOLORSTATIC), so that a flat, idle button shows
// the page behind it. The brush is the window's user data, owned by the
// scene.
LRESULT CALLBACK BackstagePageWindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  const auto hBrush = reinterpret_cast<HBRUSH>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
  if (hBrush) {
    switch (nMessage) {
      case WM_ERASEBKGND: {
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        ::FillRect(reinterpret_cast<HDC>(wParam), &rc, hBrush);
        return 1;
      }
      case WM_CTLCOLORBTN:
      case WM_CTLCOLORSTATIC: {
        LOGBRUSH lb{};
        ::GetObjectW(hBrush, sizeof(lb), &lb);
        ::SetBkColor(reinterpret_cast<HDC>(wParam), lb.lbColor);
        return reinterpret_cast<LRESULT>(hBrush);
      }
      default: break;
    }
  }
  return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

HWND MakeBackstagePageWindow(HWND hParent, const RECT& rc, HBRUSH hBrush) {
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = BackstagePageWindowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"KTPGalleryBackstagePage";
    return ::RegisterClassW(&wc);
  }();
  (void)atom;
  const HWND hWnd = ::CreateWindowExW(0, L"KTPGalleryBackstagePage", L"", WS_CHILD | WS_CLIPSIBLINGS, rc.left, rc.top,
                                      rc.right - rc.left, rc.bottom - rc.top, hParent, nullptr,
                                      ::GetModuleHandleW(nullptr), nullptr);
  if (hWnd) ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(hBrush));
  return hWnd;
}

// A site window with a backstage view over it and a page of buttons.
class BackstageScene {
 public:
  BackstageScene() {
    m_hSite = MakeBackstageWindow(nullptr, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{20, 20, 580, 380});
    m_pView = new CKTPRibbonBackstageView();
    m_brushPage.CreateSolidBrush(m_pView->GetPageBackgroundColor());
    m_hPane = MakeBackstagePageWindow(m_hSite, RECT{0, 0, 380, 360}, static_cast<HBRUSH>(m_brushPage.GetSafeHandle()));
    m_pView->AddCommand(1, L"&Save");
    m_pView->AddCommand(2, L"Save &As");
    m_pView->AddCommand(3, L"&Open");
    m_pView->AddCommand(4, L"Close")->SetEnabled(FALSE);
    m_pView->AddMenuSeparator();
    m_pView->AddTab(5, L"Info", nullptr);
    m_pView->AddTab(6, L"Recent", nullptr);
    m_pNew = m_pView->AddTab(7, L"New", m_hPane);
    m_pView->AddTab(8, L"Print", nullptr);
    m_pView->AddTab(9, L"&Send", nullptr);
    m_pView->AddTab(10, L"Help", nullptr);
    m_pView->AddCommand(11, L"Options");
    m_pView->AddCommand(12, L"Exit");

    // The page: a separator line down the column of buttons; the first two
    // buttons in the flat tab style (the checked one with its face and
    // arrow, the idle one only marking the separator), the last a plain
    // button casting its shadow.
    CWnd* pPane = CWnd::FromHandle(m_hPane);
    m_separator.Create(L"", WS_CHILD | WS_VISIBLE | SS_ETCHEDVERT, CRect(240, 10, 242, 200), pPane, 100);
    const wchar_t* captions[] = {L"Blank page", L"From a template", L"From a file"};
    for (int i = 0; i < 3; ++i) {
      auto* pButton = new CKTPRibbonBackstageButton();
      pButton->Create(captions[i], WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 20 + 56 * i, 260, 70 + 56 * i),
                      pPane, 200 + i);
      pButton->SetTabStyle(i < 2);
      pButton->SetFlatStyle(i < 2);
      pButton->ShowShadow(i == 2);
      if (i == 0) pButton->SetCheck(BST_CHECKED);
      m_buttons.push_back(pButton);
    }
  }
  ~BackstageScene() {
    if (m_pView->GetSafeHwnd()) m_pView->Close();
    m_pView->InternalRelease();
    for (CKTPRibbonBackstageButton* pButton : m_buttons) {
      if (pButton->GetSafeHwnd()) pButton->DestroyWindow();
      delete pButton;
    }
    if (m_separator.GetSafeHwnd()) m_separator.DestroyWindow();
    ::DestroyWindow(m_hSite);  // the page with it, before its brush goes
  }
  BackstageScene(const BackstageScene&) = delete;
  BackstageScene& operator=(const BackstageScene&) = delete;

  bool Open() {
    if (!m_pView->ShowBackstage(CWnd::FromHandle(m_hSite), 0) || !m_pView->SetTrackingMode(TRUE)) return false;
    m_pView->SetFocusedControl(m_pNew);
    return true;
  }
  CKTPRibbonBackstageView* View() { return m_pView; }
  RECT Area() const {
    RECT rc;
    ::GetWindowRect(m_hSite, &rc);
    return rc;
  }
  void Resize(int cx, int cy) {
    ::SetWindowPos(m_hSite, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_pView->RecalcLayout();
  }
  void Key(UINT nMessage, UINT nKey) {
    MSG msg{m_pView->GetSafeHwnd(), nMessage, nKey, 0};
    if (!m_pView->ProcessKeyboardTipMessage(&msg) && nMessage == WM_KEYDOWN) m_pView->SendMessage(nMessage, nKey, 0);
  }

 private:
  CBrush m_brushPage;  // declared first: it outlives the page window
  HWND m_hSite = nullptr;
  HWND m_hPane = nullptr;
  CKTPRibbonBackstageView* m_pView = nullptr;
  CKTPControl* m_pNew = nullptr;
  CKTPRibbonBackstageSeparator m_separator;
  std::vector<CKTPRibbonBackstageButton*> m_buttons;
};

}  // namespace

void shootBackstagePage(Album& album) {
  ResourceThemeScope theme(kBackstageThemeIni);
  struct Shot {
    const wchar_t* name;
    const wchar_t* description;
  } const shots[] = {
      {L"backstage-view", L"Commands, a disabled one, tabs with New selected, and its page: a tab-style button checked "
                          L"with its arrow, an idle one marking the page separator that crosses it, a plain button "
                          L"casting a shadow"},
      {L"backstage-tips", L"Alt pressed and released: every item's keyboard tip (Save and Send share S and get two "
                          L"letters)"},
      {L"backstage-tips-half", L"S typed: only the tips starting with S remain, waiting for their second letter"},
      {L"backstage-scrolled", L"A short window: the menu column scrolled to its end with its scroll bar"},
  };
  if (!theme.loaded()) {
    for (const Shot& shot : shots) album.miss(shot.name, shot.description, L"the product theme is not in the host");
    return;
  }
  BackstageScene scene;
  if (!scene.Open()) {
    for (const Shot& shot : shots) album.miss(shot.name, shot.description, L"the backstage view did not open");
    return;
  }
  pump(150);
  album.saveScreen(shots[0].name, shots[0].description, scene.Area());
  scene.Key(WM_SYSKEYDOWN, VK_MENU);
  scene.Key(WM_SYSKEYUP, VK_MENU);
  scene.View()->UpdateWindow();
  pump(100);
  album.saveScreen(shots[1].name, shots[1].description, scene.Area());
  scene.Key(WM_KEYUP, 'S');
  scene.View()->UpdateWindow();
  pump(100);
  album.saveScreen(shots[2].name, shots[2].description, scene.Area());
  scene.Key(WM_SYSKEYUP, VK_MENU);  // Alt again puts the tips away
  scene.Resize(560, 200);
  scene.View()->ScrollTo(INT_MAX);
  scene.View()->UpdateWindow();
  pump(150);
  album.saveScreen(shots[3].name, shots[3].description, scene.Area());
}

}  // namespace galleryhost
