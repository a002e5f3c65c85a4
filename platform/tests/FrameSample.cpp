/*
 * Builds windows whose layout, command routing and idle updates can be checked from outside.
 * Creating a frame runs its OnCreate, which adds the bars and then calls RecalcLayout; that sends
 * WM_SIZEPARENT to the children, each bar cuts its strip from the free rectangle, and the view or
 * MDI client gets the rest. Several classes handle the same command ids and append to one shared
 * log, which shows who a command reached. Idle updates travel from the bar back to its parent
 * frame to decide which buttons are enabled.
 */
#include "FrameSample.h"

namespace frame_sample {

// The string is created on first use and shared by the whole process. Nothing here empties it, so
// entries pile up across commands until a caller clears it.
std::string& commandLog() {
  static std::string log;
  return log;
}

// ---- bars ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSampleBar, CWnd)
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_SIZEPARENT, &CSampleBar::OnSizeParent)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CSampleBar::OnIdleUpdate)
  ON_MESSAGE(WM_SETTEXT, &CSampleBar::OnSetText)
END_MESSAGE_MAP()

LRESULT CSampleBar::OnSetText(WPARAM, LPARAM) {
  // The default handling stores the new text first. The bar draws its text while erasing, so the
  // repaint has to ask for an erase as well.
  const LRESULT result = Default();
  Invalidate(TRUE);
  return result;
}

// Starts with an empty rectangle, because the real place comes from OnSizeParent at the parent's
// next layout. Until then the bar has no area.
BOOL CSampleBar::CreateBar(CWnd* pParent, UINT nID) {
  if (!CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParent, nID)) {
    return FALSE;
  }
  // Only the top strip carries buttons. Their control ids are command ids, which is how
  // UpdateDialogControls can look up a handler for each.
  if (m_atTop) {
    m_handled.Create(L"App", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(4, 4, 64, m_thickness - 4), this,
                     kHandledButtonId);
    m_unhandled.Create(L"None", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(68, 4, 128, m_thickness - 4), this,
                       kUnhandledButtonId);
  }
  return TRUE;
}

LRESULT CSampleBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  CRect strip = layout->rect;
  if (m_atTop) {
    strip.bottom = strip.top + m_thickness;
    layout->rect.top += m_thickness;
  } else {
    strip.top = strip.bottom - m_thickness;
    layout->rect.bottom -= m_thickness;
  }
  // Bars stack vertically, so their heights add up while the width is that of the widest.
  layout->sizeTotal.cy += m_thickness;
  if (layout->sizeTotal.cx < strip.Width()) layout->sizeTotal.cx = strip.Width();
  AfxRepositionWindow(layout, m_hWnd, &strip);
  return 0;
}

LRESULT CSampleBar::OnIdleUpdate(WPARAM wParam, LPARAM) {
  // The buttons ask the frame's command routing whether anybody runs them.
  ++m_idleUpdates;
  // A non-zero wParam lets the update disable buttons whose command has no handler, which greys
  // m_unhandled. The count above rises even without a parent frame.
  if (CFrameWnd* pFrame = GetParentFrame()) UpdateDialogControls(pFrame, static_cast<BOOL>(wParam));
  return 0;
}

// All of the bar's own painting happens here. Returning TRUE tells Windows the background is done,
// so it isn't filled again over the text.
BOOL CSampleBar::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  CBrush brush(m_colour);
  pDC->FillRect(&rc, &brush);
  CString text;
  GetWindowText(text);
  if (!text.IsEmpty()) {
    // Keeps the bar's colour visible behind the letters.
    pDC->SetBkMode(TRANSPARENT);
    rc.left += 4;
    pDC->DrawText(text, &rc, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  }
  return TRUE;
}

// ---- document and view -------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSampleDoc, CDocument)
BEGIN_MESSAGE_MAP(CSampleDoc, CDocument)
  ON_COMMAND(ID_SAMPLE_VIEW_ALL, &CSampleDoc::OnViewAll)
  ON_COMMAND(ID_SAMPLE_DOC, &CSampleDoc::OnDoc)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CSampleView, CView)
BEGIN_MESSAGE_MAP(CSampleView, CView)
  ON_COMMAND(ID_SAMPLE_VIEW_ALL, &CSampleView::OnViewAll)
END_MESSAGE_MAP()

void CSampleView::OnDraw(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  CBrush brush(kViewColour);
  pDC->FillRect(&rc, &brush);
}

// ---- frames ------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSampleFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CSampleFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_COMMAND(ID_SAMPLE_VIEW_ALL, &CSampleFrame::OnViewAll)
  ON_COMMAND(ID_SAMPLE_DOC, &CSampleFrame::OnDoc)
  ON_COMMAND(ID_SAMPLE_FRAME, &CSampleFrame::OnFrame)
END_MESSAGE_MAP()

int CSampleFrame::OnCreate(LPCREATESTRUCTW lpcs) {
  // The base class goes first because it creates the view from the create context. Any -1 from
  // here on makes the window's creation fail.
  if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
  // No pointer is kept: a bar deletes itself in PostNcDestroy when its window goes, so it must
  // come from new.
  auto* top = new CSampleBar(true, kToolStripHeight, kToolStripColour);
  if (!top->CreateBar(this, AFX_IDW_TOOLBAR)) return -1;
  auto* status = new CSampleBar(false, kStatusLineHeight, ::GetSysColor(COLOR_BTNFACE));
  if (!status->CreateBar(this, AFX_IDW_STATUS_BAR)) return -1;
  // A member of the frame, unlike the bars. It is created without WS_VISIBLE and stays hidden
  // until someone shows it.
  if (!m_palette.Create(nullptr, L"Palette", WS_SYSMENU | MFS_SYNCACTIVE | MFS_THICKFRAME, CRect(40, 40, 200, 140),
                        this)) {
    return -1;
  }
  // Has to follow the creation of both bars, which have no size before this.
  RecalcLayout();
  return 0;
}

IMPLEMENT_DYNCREATE(CSampleMDIFrame, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(CSampleMDIFrame, CMDIFrameWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

int CSampleMDIFrame::OnCreate(LPCREATESTRUCTW lpcs) {
  // Same order as in CSampleFrame, but without a palette.
  if (CMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
  auto* top = new CSampleBar(true, kToolStripHeight, kToolStripColour);
  if (!top->CreateBar(this, AFX_IDW_TOOLBAR)) return -1;
  auto* status = new CSampleBar(false, kStatusLineHeight, ::GetSysColor(COLOR_BTNFACE));
  if (!status->CreateBar(this, AFX_IDW_STATUS_BAR)) return -1;
  RecalcLayout();
  return 0;
}

IMPLEMENT_DYNCREATE(CSampleMDIChild, CMDIChildWnd)

// ---- application -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSampleApp, CWinApp)
  ON_COMMAND(ID_SAMPLE_VIEW_ALL, &CSampleApp::OnViewAll)
  ON_COMMAND(ID_SAMPLE_DOC, &CSampleApp::OnDoc)
  ON_COMMAND(ID_SAMPLE_FRAME, &CSampleApp::OnFrame)
  ON_COMMAND(ID_SAMPLE_APP, &CSampleApp::OnApp)
END_MESSAGE_MAP()

CSampleFrame* createSampleFrame(CDocument* pDoc, DWORD dwStyle) {
  // Stands in for a document template by naming the document and the view class. It is needed only
  // while LoadFrame creates the view, so it can live on the stack.
  CCreateContext context;
  context.m_pCurrentDoc = pDoc;
  context.m_pNewViewClass = RUNTIME_CLASS(CSampleView);
  auto* pFrame = new CSampleFrame;
  if (!pFrame->LoadFrame(IDR_SAMPLEFRAME, dwStyle, nullptr, &context)) return nullptr;
  pFrame->SetWindowPos(nullptr, 20, 20, 480, 360, SWP_NOZORDER | SWP_NOACTIVATE);
  // Comes after the sizing, so the view's first update sees the final size; TRUE also shows the
  // frame.
  pFrame->InitialUpdateFrame(pDoc, TRUE);
  return pFrame;
}

}  // namespace frame_sample
