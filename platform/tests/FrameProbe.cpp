// The sample frame program on the layer's own entry point. "sdi" (the
// default) shows the single-document frame, "mdi" the MDI frame with two
// sheets; "check" builds both, runs one idle pass and closes, answering 0
// when the frame's layout and routing came out as they should.
#include <cstdio>
#include <cwchar>

#include "FrameSample.h"

using namespace frame_sample;

namespace {

class ProbeApp : public CSampleApp {
 public:
  BOOL InitInstance() override {
    const wchar_t* mode = __argc > 1 ? __wargv[1] : L"sdi";
    m_check = std::wcscmp(mode, L"check") == 0;
    if (std::wcscmp(mode, L"mdi") == 0 || m_check) {
      if (!openMdi()) return FALSE;
    }
    if (std::wcscmp(mode, L"mdi") != 0) {
      m_document.SetTitle(L"Notes");
      CSampleFrame* pFrame = createSampleFrame(&m_document, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE | FWS_PREFIXTITLE);
      if (pFrame == nullptr) return FALSE;
      pFrame->m_palette.ShowWindow(SW_SHOWNOACTIVATE);
      m_pMainWnd = pFrame;
    }
    if (m_check) m_exitCode = 1;
    return TRUE;
  }

  BOOL OnIdle(LONG lCount) override {
    BOOL more = CSampleApp::OnIdle(lCount);
    if (m_check && lCount == 0 && !m_checked) {
      // The idle pass updates a visible main window only. Should the window
      // not be shown yet, or its tool strip not have had its first update,
      // a thread timer brings the next pass.
      if ((!::IsWindowVisible(m_pMainWnd->GetSafeHwnd()) || toolStripUpdates() == 0) && ++m_waits < kMaxWaits) {
        if (m_waits == 1) ::SetTimer(nullptr, 0, 100, nullptr);
        return more;
      }
      m_checked = true;
      m_exitCode = checkMainFrame() ? 0 : 2;
      if (m_pMdiFrame != nullptr) m_pMdiFrame->DestroyWindow();
      if (m_pMainWnd != nullptr) m_pMainWnd->PostMessage(WM_CLOSE);
    }
    return more;
  }

  int ExitInstance() override {
    CSampleApp::ExitInstance();
    if (m_check && !m_checked) std::fwprintf(stderr, L"frame check: the program ended before its first idle pass\n");
    return m_exitCode;
  }

 private:
  bool openMdi() {
    m_template = new CDocTemplate(IDR_SAMPLETYPE, RUNTIME_CLASS(CSampleDoc), RUNTIME_CLASS(CSampleMDIChild),
                                  RUNTIME_CLASS(CSampleView));
    m_pMdiFrame = new CSampleMDIFrame;
    if (!m_pMdiFrame->LoadFrame(IDR_SAMPLEMDI)) return false;
    m_pMdiFrame->ShowWindow(SW_SHOW);
    m_pMainWnd = m_pMdiFrame;  // where new children go
    for (int i = 0; i < 2; ++i) {
      CDocument* pDoc = m_template->CreateNewDocument();
      m_template->SetDefaultTitle(pDoc);
      m_documents[i] = pDoc;
      CFrameWnd* pChild = m_template->CreateNewFrame(pDoc, nullptr);
      if (pChild == nullptr) return false;
      pChild->InitialUpdateFrame(pDoc, TRUE);
    }
    return true;
  }

  // The idle updates the main frame's tool strip has had; -1 without one.
  int toolStripUpdates() const {
    HWND hWndStrip = ::GetDlgItem(m_pMainWnd->GetSafeHwnd(), AFX_IDW_TOOLBAR);
    auto* pStrip = dynamic_cast<CSampleBar*>(CWnd::FromHandlePermanent(hWndStrip));
    return pStrip != nullptr ? pStrip->m_idleUpdates : -1;
  }

  // The view fills what the bars leave, and the tool strip's unhandled button went grey.
  bool checkMainFrame() {
    auto* pFrame = dynamic_cast<CSampleFrame*>(m_pMainWnd);
    if (pFrame == nullptr) return false;
    CRect client;
    pFrame->GetClientRect(&client);
    CRect view;
    pFrame->GetActiveView()->GetWindowRect(&view);
    pFrame->ScreenToClient(&view);
    const bool layout = view == CRect(0, kToolStripHeight, client.right, client.bottom - kStatusLineHeight);
    HWND hWndStrip = ::GetDlgItem(pFrame->m_hWnd, AFX_IDW_TOOLBAR);
    const BOOL handledOn = ::IsWindowEnabled(::GetDlgItem(hWndStrip, kHandledButtonId));
    const BOOL unhandledOn = ::IsWindowEnabled(::GetDlgItem(hWndStrip, kUnhandledButtonId));
    const bool idle = handledOn && !unhandledOn;
    CString title;
    pFrame->GetWindowText(title);
    const bool titled = title == L"Notes - Sample";
    // What a failing check saw, for the test's log.
    if (!layout || !idle || !titled)
      std::fwprintf(stderr,
                    L"frame check: view (%ld, %ld, %ld, %ld) in a client of %ld x %ld, buttons %ls (handled %ls, "
                    L"unhandled %ls, %d idle updates of the strip), title '%ls', %ls after %d idle passes\n",
                    view.left, view.top, view.right, view.bottom, client.right, client.bottom,
                    idle ? L"as expected" : L"not updated", handledOn ? L"on" : L"off", unhandledOn ? L"on" : L"off",
                    toolStripUpdates(), static_cast<LPCWSTR>(title),
                    pFrame->IsWindowVisible() ? L"visible" : L"hidden", m_waits + 1);
    return layout && idle && titled;
  }

  static constexpr int kMaxWaits = 50;
  bool m_check = false;
  bool m_checked = false;
  int m_waits = 0;
  int m_exitCode = 0;
  CSampleDoc m_document;
  CDocTemplate* m_template = nullptr;
  CDocument* m_documents[2] = {};
  CSampleMDIFrame* m_pMdiFrame = nullptr;

 public:
  ~ProbeApp() override {
    for (CDocument* pDoc : m_documents) delete pDoc;
    delete m_template;
  }
};

ProbeApp theApp;

}  // namespace
