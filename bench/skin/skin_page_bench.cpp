// A full paint of a Setup wizard page, skinned with Setup's RudovaKESTRO skin
// against the same page unskinned, in the same run (goal: at most 2x). The
// page is built here with the controls and layout of Setup's welcome page
// (banner, title and rule statics, message, three operation radio buttons, a
// check box, the legal note, version and lower rule, Cancel, Back and Next on
// a modal-frame dialog of 332 x 235 dialog units), since Setup's pages run
// only modally inside its wizard. One paint is the whole window, frame and
// every child, drawn at once.
#include "bench/harness/bench.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/skin/manager/KTPSkinManager.h"

namespace {

constexpr int kPaints = 10;

INT_PTR CALLBACK PageProc(HWND, UINT nMessage, WPARAM, LPARAM) { return nMessage == WM_INITDIALOG; }

void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// The welcome page's window: the dialog from a template without controls,
// the controls added in dialog units of its font.
HWND CreateWelcomePage() {
  struct alignas(4) {
    DLGTEMPLATE dlg;
    WORD menu, cls, title;
    WORD pointSize;
    wchar_t face[13];
  } tmpl{};
  tmpl.dlg.style = DS_SETFONT | DS_MODALFRAME | DS_SETFOREGROUND | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
  tmpl.dlg.dwExtendedStyle = WS_EX_APPWINDOW;
  tmpl.dlg.cx = 332;
  tmpl.dlg.cy = 235;
  tmpl.pointSize = 8;
  std::wmemcpy(tmpl.face, L"MS Shell Dlg", 13);
  const HWND hPage = ::CreateDialogIndirectParamW(nullptr, &tmpl.dlg, nullptr, &PageProc, 0);
  if (!hPage) return nullptr;
  ::SetWindowTextW(hPage, L"Varlo");
  const HFONT hFont = reinterpret_cast<HFONT>(::SendMessageW(hPage, WM_GETFONT, 0, 0));
  struct Control {
    LPCWSTR lpszClass;
    LPCWSTR lpszText;
    DWORD dwStyle;
    int x, y, cx, cy;
  };
  const Control controls[] = {
      {L"Static", L"", SS_LEFT, 0, 0, 332, 41},
      {L"Static", L"Welcome to the Varlo setup", SS_LEFT | SS_NOPREFIX, 7, 8, 318, 26},
      {L"Static", L"", SS_GRAYRECT, 0, 41, 332, 1},
      {L"Static", L"Setup will install Varlo on your computer. Choose what to do and click Next.", SS_NOPREFIX, 14,
       50, 304, 26},
      {L"Button", L"&Install or upgrade", BS_AUTORADIOBUTTON | WS_TABSTOP, 14, 96, 304, 12},
      {L"Button", L"&Repair", BS_AUTORADIOBUTTON, 14, 121, 304, 12},
      {L"Button", L"Re&move", BS_AUTORADIOBUTTON, 14, 146, 304, 12},
      {L"Button", L"Send anonymous usage data", BS_AUTOCHECKBOX | WS_TABSTOP, 14, 164, 304, 12},
      {L"Static", L"By continuing you accept the terms of the licence.", SS_NOPREFIX, 14, 180, 304, 14},
      {L"Static", L"Version 5.2", SS_RIGHT | SS_NOPREFIX, 170, 198, 155, 8},
      {L"Static", L"", SS_GRAYRECT, 0, 207, 332, 1},
      {L"Button", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 138, 214, 59, 15},
      {L"Button", L"< &Back", BS_PUSHBUTTON | WS_TABSTOP, 202, 214, 59, 15},
      {L"Button", L"&Next >", BS_DEFPUSHBUTTON | WS_TABSTOP, 266, 214, 59, 15},
  };
  for (const Control& c : controls) {
    RECT rc{c.x, c.y, c.x + c.cx, c.y + c.cy};
    ::MapDialogRect(hPage, &rc);
    const HWND hControl = ::CreateWindowExW(0, c.lpszClass, c.lpszText, WS_CHILD | WS_VISIBLE | c.dwStyle, rc.left,
                                            rc.top, rc.right - rc.left, rc.bottom - rc.top, hPage, nullptr, nullptr,
                                            nullptr);
    if (hControl) ::SendMessageW(hControl, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
  }
  ::CheckRadioButton(hPage, 0, 0xFFFF, 0);
  return hPage;
}

// The best time of one full paint of a new page, over kPaints paints;
// nObjects: how many skin objects the page's windows got.
double PaintPage(int& nObjects) {
  const HWND hPage = CreateWelcomePage();
  if (!hPage) return 1e30;
  Pump();
  nObjects = KTPSkinManager()->GetSkinObjectCount();
  double best = 1e30;
  for (int i = 0; i < kPaints; ++i) {
    const double t = bench::now();
    ::RedrawWindow(hPage, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    best = std::min(best, bench::now() - t);
  }
  ::DestroyWindow(hPage);
  Pump();
  return best;
}

}  // namespace

KESTRO_BENCH_FIGURE(skin_setup_page_paint_vs_unskinned) {
  static const BOOL bStarted = KTPInitializeApplication(0);
  (void)bStarted;
  CKTPSkinManager* pManager = KTPSkinManager();
  pManager->SetApplyOptions(15);
  const std::wstring setup = bench::setupBesideBench();
  bench::Result result;
  result.units = 1;
  result.seconds = result.baselineSeconds = 1e30;
  int nSkinned = 0, nUnskinned = 0;
  for (int run = 0; run < 5; ++run) {
    pManager->LoadSkin(setup.c_str(), L"RudovaKESTRO.ini");
    result.seconds = std::min(result.seconds, PaintPage(nSkinned));
    pManager->LoadSkin(nullptr, nullptr);
    pManager->RemoveAll(TRUE);
    // Unskinned windows get no skin objects at all.
    pManager->SetAutoApplyWindows(FALSE);
    result.baselineSeconds = std::min(result.baselineSeconds, PaintPage(nUnskinned));
    pManager->SetAutoApplyWindows(TRUE);
  }
  pManager->RemoveAll(TRUE);
  pManager->SetApplyOptions(31);
  char note[200];
  std::snprintf(note, sizeof(note),
                "a welcome page's full paint (frame and every control) skinned by RudovaKESTRO (%d skin objects) vs "
                "unskinned (%d); goal <= 2",
                nSkinned, nUnskinned);
  result.note = note;
  return result;
}
