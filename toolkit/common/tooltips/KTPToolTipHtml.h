#pragma once
// The HTML tooltip look: the tip's text is HTML laid out by the system's
// web-browser control, hosted as a child of the tip and sized to the
// narrowest width that keeps the text's height.
//
// The browser is reached through CKTPHtmlTipBrowser, so that the sizing can
// be checked against a stand-in; the real one hosts the web-browser control
// ({8856F961-340A-11D0-A96B-00C04FD705A2}). Where that control (or its HTML
// engine) is missing, the look shows nothing: every sizing gives 0 x 0.

#include <windows.h>

#include <functional>

#include "toolkit/common/tooltips/KTPToolTipContext.h"
#include "toolkit/common/tooltips/KTPToolTipContextToolTip.h"

// What the HTML look needs of a browser. One owner, its window's thread.
class CKTPHtmlTipBrowser {
 public:
  virtual ~CKTPHtmlTipBrowser() = default;
  // Creates the browser as a visible child of pParent; FALSE when it is missing.
  virtual BOOL Create(CWnd* pParent, UINT nID, const CRect& rc) = 0;
  // Navigates and returns once the document is ready (FALSE when it never
  // gets there: the control failed, the message pump stopped, or the wait
  // ran out).
  virtual BOOL Navigate(const CString& strUrl) = 0;
  virtual BOOL SetBodyHtml(const CString& strHtml) = 0;
  virtual void SetRect(const CRect& rc) = 0;
  // The document body's scroll height and scroll width at the current size.
  virtual BOOL GetBodyScrollSize(int* pnScrollHeight, int* pnScrollWidth) = 0;
  virtual void Destroy() = 0;
};

// Makes the browser a new HTML tip uses (null: the system's web-browser
// control). For tests.
using KTPHtmlTipBrowserFactory = CKTPHtmlTipBrowser* (*)();
void KTPSetHtmlTipBrowserFactory(KTPHtmlTipBrowserFactory pfnFactory);

// The narrowest width (up to nMaxWidth) at which the text keeps the height
// h0 it has at a generous width: a bisection over 0 .. 2 x nMaxWidth;
// measure(t, &h, &sw) sizes the browser to t x h0 and reads the body's
// scroll height and width. A body wider than t that still fits gives its
// own width.
int KTPHtmlTipWidth(int nMaxWidth, int h0, const std::function<void(int, int*, int*)>& measure);

// The document the browser starts from: the font and background of the tip.
CString KTPHtmlTipStartUrl(LPCWSTR lpszFace, int nFontHeight, COLORREF clrBack);

class CKTPToolTipContext::CHTMLToolTip : public CKTPToolTipContextToolTip {
 public:
  static constexpr UINT kBrowserId = 0xE900;

  explicit CHTMLToolTip(CKTPToolTipContext* pContext);
  ~CHTMLToolTip() override;
  CSize GetToolSize(KTPTOOLTIPTOOL* pTool) override;
  void DrawContent(CDC* pDC, KTPTOOLTIPTOOL* pTool, CRect rc) override;
  void OnVisibleChanged(BOOL bVisible) override;
  CKTPHtmlTipBrowser* GetBrowser() const { return m_pBrowser; }

 private:
  void FreeBitmap();
  BOOL EnsureBrowser();

  CKTPHtmlTipBrowser* m_pBrowser = nullptr;
  BOOL m_bBrowserFailed = FALSE;
  HBITMAP m_hBitmap = nullptr;
};
