#pragma once
// The sample frame program: a frame with a menu, a tool strip along the top
// and a status line along the bottom (plain child windows that take their
// space through WM_SIZEPARENT), a view painted in one colour, a floating
// mini-frame, and an MDI frame whose children show sample documents. Every
// object that takes commands writes who ran one into a shared log. Used by
// the frame tests in-process and by the sample program.

#include <string>

#include "FrameSampleIds.h"
#include "platform/platform.h"

namespace frame_sample {

constexpr int kToolStripHeight = 30;
constexpr int kStatusLineHeight = 22;
constexpr COLORREF kViewColour = RGB(0x20, 0x80, 0xE0);
constexpr COLORREF kToolStripColour = RGB(0xC0, 0x40, 0x40);
// Buttons on the tool strip: one for a command with a handler, one without.
constexpr int kHandledButtonId = ID_SAMPLE_APP;
constexpr int kUnhandledButtonId = ID_SAMPLE_NOBODY;

// Who ran commands, comma-separated, oldest first.
std::string& commandLog();

// A bar along one edge: takes `thickness` off the top or bottom of the free
// space. With idle updates it brings its buttons up to date from the frame.
class CSampleBar : public CWnd {
 public:
  CSampleBar(bool atTop, int thickness, COLORREF colour) : m_atTop(atTop), m_thickness(thickness), m_colour(colour) {}
  BOOL CreateBar(CWnd* pParent, UINT nID);
  CButton m_handled;
  CButton m_unhandled;
  int m_idleUpdates = 0;  // idle updates the bar has had

 protected:
  LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  LRESULT OnIdleUpdate(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  BOOL OnEraseBkgnd(CDC* pDC);
  void PostNcDestroy() override { delete this; }

 private:
  bool m_atTop;
  int m_thickness;
  COLORREF m_colour;
  DECLARE_MESSAGE_MAP()
};

class CSampleDoc : public CDocument {
  DECLARE_DYNCREATE(CSampleDoc)
 protected:
  void OnViewAll() { commandLog() += "doc,"; }
  void OnDoc() { commandLog() += "doc,"; }
  DECLARE_MESSAGE_MAP()
};

class CSampleView : public CView {
  DECLARE_DYNCREATE(CSampleView)
 public:
  void OnDraw(CDC* pDC) override;

 protected:
  void OnViewAll() { commandLog() += "view,"; }
  DECLARE_MESSAGE_MAP()
};

// The single-document frame: bars, a view for the context's document, and a
// floating mini-frame it owns.
class CSampleFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CSampleFrame)
 public:
  CMiniFrameWnd m_palette;

 protected:
  int OnCreate(LPCREATESTRUCTW lpcs);
  void OnViewAll() { commandLog() += "frame,"; }
  void OnDoc() { commandLog() += "frame,"; }
  void OnFrame() { commandLog() += "frame,"; }
  DECLARE_MESSAGE_MAP()
};

class CSampleMDIFrame : public CMDIFrameWnd {
  DECLARE_DYNCREATE(CSampleMDIFrame)
 protected:
  int OnCreate(LPCREATESTRUCTW lpcs);
  DECLARE_MESSAGE_MAP()
};

class CSampleMDIChild : public CMDIChildWnd {
  DECLARE_DYNCREATE(CSampleMDIChild)
};

// Commands the application object answers.
class CSampleApp : public CWinApp {
 public:
  explicit CSampleApp(LPCWSTR lpszAppName = L"Sample") : CWinApp(lpszAppName) {}

 protected:
  void OnViewAll() { commandLog() += "app,"; }
  void OnDoc() { commandLog() += "app,"; }
  void OnFrame() { commandLog() += "app,"; }
  void OnApp() { commandLog() += "app,"; }
  DECLARE_MESSAGE_MAP()
};

// A single-document frame for pDoc, made from IDR_SAMPLEFRAME with dwStyle, shown.
CSampleFrame* createSampleFrame(CDocument* pDoc, DWORD dwStyle);

}  // namespace frame_sample
