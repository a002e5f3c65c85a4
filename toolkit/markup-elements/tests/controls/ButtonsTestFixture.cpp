#include "toolkit/markup-elements/tests/controls/ButtonsTestFixture.h"

#include "toolkit/common/system/KTPWinThemeWrapper.h"

namespace buttons_test {

namespace {

ThemeMode g_mode = ThemeMode::kReal;

using DrawThemeBackgroundFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, const RECT*);
using IsAppThemedFn = BOOL(WINAPI*)();

// The visual-style library the wrappers loaded (from the system folder).
FARPROC Real(const char* pszName) {
  HMODULE hModule = ::GetModuleHandleW(L"UXTHEME.DLL");
  return hModule ? ::GetProcAddress(hModule, pszName) : nullptr;
}

BOOL WINAPI StandInIsAppThemed() {
  // The mode is read at each call, not when the table is filled, so a patched button follows the
  // current mode.
  if (g_mode == ThemeMode::kNone) return FALSE;
  auto pfn = reinterpret_cast<IsAppThemedFn>(Real("IsAppThemed"));
  return pfn ? pfn() : FALSE;
}

HRESULT WINAPI StandInDrawThemeBackground(HTHEME hTheme, HDC hDC, int nPart, int nState, const RECT* pRect,
                                          const RECT* pClip) {
  // Recorded before forwarding, so a call that fails still leaves its entry.
  CThemeStandIn::Record().push_back({nPart, nState});
  auto pfn = reinterpret_cast<DrawThemeBackgroundFn>(Real("DrawThemeBackground"));
  return pfn ? pfn(hTheme, hDC, nPart, nState, pRect, pClip) : E_FAIL;
}

void SetUpTheme(CKTPWinThemeWrapper* pTheme) {
  pTheme->CreatePrivateTable();
  pTheme->SetTableEntry(CKTPWinThemeWrapper::kIsAppThemed, reinterpret_cast<FARPROC>(&StandInIsAppThemed));
  pTheme->SetTableEntry(CKTPWinThemeWrapper::kDrawThemeBackground,
                        reinterpret_cast<FARPROC>(&StandInDrawThemeBackground));
}

}  // namespace

CThemeStandIn::CThemeStandIn(ThemeMode mode) {
  g_mode = mode;
  Record().clear();
  CKTPMarkupButtonBase::SetThemeSetup(&SetUpTheme);
}

CThemeStandIn::~CThemeStandIn() {
  CKTPMarkupButtonBase::SetThemeSetup(nullptr);
  g_mode = ThemeMode::kReal;
}

std::vector<CThemeStandIn::Drawn>& CThemeStandIn::Record() {
  static std::vector<Drawn> s_drawn;
  return s_drawn;
}

BOOL Step(CKTPMarkupInputElement* pElement, Mouse step) {
  switch (step) {
    case Mouse::kEnter: {
      CKTPMarkupMouseEventArgs args(CKTPMarkupInputElement::m_pMouseEnterEvent);
      pElement->OnMouseEnter(&args);
      return args.IsHandled();
    }
    case Mouse::kLeave: {
      CKTPMarkupMouseEventArgs args(CKTPMarkupInputElement::m_pMouseLeaveEvent);
      pElement->OnMouseLeave(&args);
      return args.IsHandled();
    }
    case Mouse::kDown: {
      CKTPMarkupMouseButtonEventArgs args(CKTPMarkupInputElement::m_pMouseLeftButtonDownEvent);
      pElement->OnMouseLeftButtonDown(&args);
      return args.IsHandled();
    }
    case Mouse::kUp: {
      CKTPMarkupMouseButtonEventArgs args(CKTPMarkupInputElement::m_pMouseLeftButtonUpEvent);
      pElement->OnMouseLeftButtonUp(&args);
      return args.IsHandled();
    }
    case Mouse::kLostCapture: {
      CKTPMarkupMouseEventArgs args(CKTPMarkupInputElement::m_pLostMouseCaptureEvent);
      pElement->OnLostMouseCapture(&args);
      return args.IsHandled();
    }
  }
  return FALSE;
}

// The button must be entered before it is pressed, and the three handled results are dropped.
void Click(CKTPMarkupInputElement* pElement) {
  Step(pElement, Mouse::kEnter);
  Step(pElement, Mouse::kDown);
  Step(pElement, Mouse::kUp);
}

void RecordEvents(CKTPMarkupInputElement* pElement, const std::vector<CKTPMarkupRoutedEvent*>& events,
                  std::vector<std::wstring>* pLog) {
  for (CKTPMarkupRoutedEvent* pEvent : events) {
    CKTPMarkupAutoPtr<CTestDelegate> pHandler(
        new CTestDelegate([pLog](CKTPMarkupObject*, CKTPMarkupRoutedEventArgs* pArgs) {
          // A missing source or name is logged as "?". The lambda keeps the bare log pointer, so
          // the log must outlive the handlers.
          LPCWSTR lpszName = pArgs->GetSource() ? pArgs->GetSource()->GetName() : nullptr;
          pLog->push_back(std::wstring(lpszName ? lpszName : L"?") + L":" + pArgs->GetEvent()->GetName());
        }));
    pElement->AddHandler(pEvent, pHandler);
  }
}

}  // namespace buttons_test
