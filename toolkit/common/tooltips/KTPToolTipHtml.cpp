/*
 * Sizes and shows a tip whose text is HTML, with a hosted browser control as the layout engine.
 * GetToolSize drives the work: EnsureBrowser creates the control and loads a start page, the tip's
 * text replaces that page's body, and KTPHtmlTipWidth looks for a width by resizing the control
 * and reading back its scroll size. SystemHtmlTipBrowser holds the host window, the control and
 * the HtmlTipSite through which the control finds its window. Create must come before Navigate,
 * and Navigate before any use of the body, while Destroy also clears up after a Create that failed
 * halfway. A failure on the way to a usable body gives a size of 0 x 0.
 */
#include "toolkit/common/tooltips/KTPToolTipHtml.h"

#include <exdisp.h>
#include <mshtml.h>
#include <mshtmhst.h>
#include <oleidl.h>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/tooltips/KTPToolTipScale.h"

namespace {

// Read when a tip first needs its browser, so a change does not reach tips that already have one.
// Null selects SystemHtmlTipBrowser.
KTPHtmlTipBrowserFactory g_pfnFactory = nullptr;

// The longest the tip waits for the browser's document before it gives up
// and shows nothing; a document that never gets ready must not hold the
// owner's thread.
constexpr DWORD kMaxDocumentWaitMs = 5000;

const CLSID kClsidWebBrowser = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

// The container side of the hosted browser: its client site (nothing but an
// identity), the in-place site it needs to show in the host window, and the
// document host handler that turns off borders, scroll bars and the
// browser's own menu.
class HtmlTipSite : public IOleClientSite, public IOleInPlaceSite, public IDocHostUIHandler {
 public:
  explicit HtmlTipSite(HWND hWndHost) : m_hWndHost(hWndHost) {}
  virtual ~HtmlTipSite() = default;

  // Each interface is a separate base with its own vtable pointer, so the cast must name the base
  // asked for. IUnknown always goes through IOleClientSite, because COM requires one and the same
  // IUnknown pointer for an object.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IOleClientSite) {
      *ppv = static_cast<IOleClientSite*>(this);
    } else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite) {
      *ppv = static_cast<IOleInPlaceSite*>(this);
    } else if (riid == IID_IDocHostUIHandler) {
      *ppv = static_cast<IDocHostUIHandler*>(this);
    } else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_nRefs)); }
  STDMETHODIMP_(ULONG) Release() override {
    // The count is kept in a local because the member is gone once delete this has run.
    const LONG nRefs = ::InterlockedDecrement(&m_nRefs);
    if (nRefs == 0) delete this;
    return static_cast<ULONG>(nRefs);
  }

  // IOleClientSite: nothing beyond the identity.
  STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  STDMETHODIMP GetContainer(IOleContainer**) override { return E_NOTIMPL; }
  STDMETHODIMP ShowObject() override { return E_NOTIMPL; }
  STDMETHODIMP OnShowWindow(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleInPlaceSite: the browser lives in the host window.
  STDMETHODIMP GetWindow(HWND* phwnd) override {
    *phwnd = m_hWndHost;
    return S_OK;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnUIActivate() override { return S_OK; }
  // The browser gets no frame or document window to negotiate space with. Its position and its
  // clip are both the host's whole client area, and the host's parent stands as the frame window.
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT lprcPosRect,
                                LPRECT lprcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo) override {
    *ppFrame = nullptr;
    *ppDoc = nullptr;
    ::GetClientRect(m_hWndHost, lprcPosRect);
    ::GetClientRect(m_hWndHost, lprcClipRect);
    if (lpFrameInfo != nullptr) {
      lpFrameInfo->fMDIApp = FALSE;
      lpFrameInfo->hwndFrame = ::GetParent(m_hWndHost);
      lpFrameInfo->haccel = nullptr;
      lpFrameInfo->cAccelEntries = 0;
    }
    return S_OK;
  }
  STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
  STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
  STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
  STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
  STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

  // IDocHostUIHandler: a dialog-like document without border or scroll bars
  // and without the browser's menu.
  STDMETHODIMP ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_OK; }
  STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* pInfo) override {
    if (pInfo == nullptr) return E_POINTER;
    pInfo->dwFlags = 0x4000D;  // dialog, no 3-D border, no scroll bars, themed
    pInfo->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
  }
  STDMETHODIMP ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                      IOleInPlaceUIWindow*) override {
    // S_OK tells the browser that the host takes care of the user interface, so it does not bring
    // up menus or toolbars of its own.
    return S_OK;
  }
  STDMETHODIMP HideUI() override { return S_OK; }
  STDMETHODIMP UpdateUI() override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP OnDocWindowActivate(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP OnFrameWindowActivate(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return E_NOTIMPL; }
  // S_FALSE means the host did not use the key, so the browser goes on to handle it.
  STDMETHODIMP TranslateAccelerator(LPMSG, const GUID*, DWORD) override { return S_FALSE; }
  STDMETHODIMP GetOptionKeyPath(LPOLESTR*, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetDropTarget(IDropTarget*, IDropTarget**) override { return E_NOTIMPL; }
  STDMETHODIMP GetExternal(IDispatch**) override { return E_NOTIMPL; }
  STDMETHODIMP TranslateUrl(DWORD, LPWSTR, LPWSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP FilterDataObject(IDataObject*, IDataObject**) override { return E_NOTIMPL; }

 private:
  // Starts at 1 for the creator's own reference, which SystemHtmlTipBrowser::Destroy gives back.
  LONG m_nRefs = 1;
  // Borrowed: the window belongs to SystemHtmlTipBrowser::m_host, which Destroy takes down after
  // releasing the site.
  HWND m_hWndHost;
};

// Takes the pointer by reference and clears it, so a second Destroy finds nothing left to release.
template <class T>
void ReleaseInterface(T*& p) {
  if (p != nullptr) p->Release();
  p = nullptr;
}

// The system's web-browser control in a child window of the tip.
class SystemHtmlTipBrowser : public CKTPHtmlTipBrowser {
 public:
  ~SystemHtmlTipBrowser() override { Destroy(); }

  // A failing step returns at once and leaves what was made so far in the members. The caller then
  // has to call Destroy, as EnsureBrowser does.
  BOOL Create(CWnd* pParent, UINT nID, const CRect& rc) override {
    if (!m_host.CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rc.left,
                         rc.top, rc.Width(), rc.Height(), pParent->m_hWnd, reinterpret_cast<HMENU>(UINT_PTR{nID})))
      return FALSE;
    if (FAILED(::CoCreateInstance(kClsidWebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                  reinterpret_cast<void**>(&m_pObject))))
      return FALSE;
    m_pSite = new HtmlTipSite(m_host.m_hWnd);
    // The site must be set before activation, because the control asks it for the window to live
    // in.
    if (FAILED(m_pObject->SetClientSite(m_pSite))) return FALSE;
    // The control's rectangle is relative to the host window, so it starts at 0, 0 and not at the
    // corner of rc.
    CRect rcClient(0, 0, rc.Width(), rc.Height());
    if (FAILED(m_pObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, m_pSite, 0, m_host.m_hWnd, &rcClient)))
      return FALSE;
    return SUCCEEDED(m_pObject->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&m_pBrowser)));
  }

  // The control loads asynchronously and needs its messages delivered, so this polls the ready
  // state and pumps the thread's queue in between. Handlers of other windows on this thread can
  // therefore run before it returns.
  BOOL Navigate(const CString& strUrl) override {
    if (m_pBrowser == nullptr) return FALSE;
    BSTR bstrUrl = ::SysAllocString(strUrl);
    VARIANT empty;
    ::VariantInit(&empty);
    const HRESULT hr = m_pBrowser->Navigate(bstrUrl, &empty, &empty, &empty, &empty);
    ::SysFreeString(bstrUrl);
    if (FAILED(hr)) return FALSE;
    const DWORD dwStart = ::GetTickCount();
    for (;;) {
      READYSTATE state = READYSTATE_UNINITIALIZED;
      if (FAILED(m_pBrowser->get_ReadyState(&state))) return FALSE;
      if (state == READYSTATE_COMPLETE) return TRUE;
      // The unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
      // gives 0x20, or 32 ms.
      if (::GetTickCount() - dwStart > kMaxDocumentWaitMs) return FALSE;
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      MSG msg;
      // The queue is emptied on each round, because MsgWaitForMultipleObjects does not wake again
      // for messages it has already reported. Its 50 ms limit makes sure the state is polled even
      // when no message comes.
      while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
          // The outer loop ends the thread; the document never got ready.
          ::PostQuitMessage(static_cast<int>(msg.wParam));
          return FALSE;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
      }
    }
  }

  // Only the inside of the body is replaced. The style in the head of the start page stays and
  // gives the new text its font.
  BOOL SetBodyHtml(const CString& strHtml) override {
    IHTMLElement* pBody = GetBody();
    if (pBody == nullptr) return FALSE;
    BSTR bstr = ::SysAllocString(strHtml);
    const HRESULT hr = pBody->put_innerHTML(bstr);
    ::SysFreeString(bstr);
    pBody->Release();
    return SUCCEEDED(hr);
  }

  // Two steps are needed: the host window moves within the tip, and the control inside is told its
  // new size in the host's coordinates.
  void SetRect(const CRect& rc) override {
    if (m_host.m_hWnd == nullptr) return;
    m_host.MoveWindow(rc.left, rc.top, rc.Width(), rc.Height(), FALSE);
    IOleInPlaceObject* pInPlace = nullptr;
    if (m_pObject != nullptr &&
        SUCCEEDED(m_pObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&pInPlace)))) {
      CRect rcClient(0, 0, rc.Width(), rc.Height());
      pInPlace->SetObjectRects(&rcClient, &rcClient);
      pInPlace->Release();
    }
  }

  // Layout depends on the current size, so SetRect has to come before this. When the body cannot
  // be reached the two outputs are left untouched, so the caller must check the result.
  BOOL GetBodyScrollSize(int* pnScrollHeight, int* pnScrollWidth) override {
    IHTMLElement* pBody = GetBody();
    if (pBody == nullptr) return FALSE;
    IHTMLElement2* pBody2 = nullptr;
    BOOL bOk = FALSE;
    if (SUCCEEDED(pBody->QueryInterface(IID_IHTMLElement2, reinterpret_cast<void**>(&pBody2)))) {
      long cy = 0, cx = 0;
      bOk = SUCCEEDED(pBody2->get_scrollHeight(&cy)) && SUCCEEDED(pBody2->get_scrollWidth(&cx));
      *pnScrollHeight = static_cast<int>(cy);
      *pnScrollWidth = static_cast<int>(cx);
      pBody2->Release();
    }
    pBody->Release();
    return bOk;
  }

  // The control is closed and its site taken away before the last references go, which makes it
  // drop its hold on the site. The host window goes last, since the control lives in it. Members
  // already null are skipped, so this also suits a partly created browser and a second call.
  void Destroy() override {
    ReleaseInterface(m_pBrowser);
    if (m_pObject != nullptr) {
      m_pObject->Close(OLECLOSE_NOSAVE);
      m_pObject->SetClientSite(nullptr);
    }
    ReleaseInterface(m_pObject);
    ReleaseInterface(m_pSite);
    if (m_host.m_hWnd != nullptr && ::IsWindow(m_host.m_hWnd)) m_host.DestroyWindow();
  }

 private:
  // The caller owns the returned reference and must release it. Null stands for no browser, no
  // document or no body.
  IHTMLElement* GetBody() {
    if (m_pBrowser == nullptr) return nullptr;
    IDispatch* pDispatch = nullptr;
    if (FAILED(m_pBrowser->get_Document(&pDispatch)) || pDispatch == nullptr) return nullptr;
    IHTMLDocument2* pDocument = nullptr;
    IHTMLElement* pBody = nullptr;
    if (SUCCEEDED(pDispatch->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&pDocument)))) {
      if (FAILED(pDocument->get_body(&pBody))) pBody = nullptr;
      pDocument->Release();
    }
    pDispatch->Release();
    return pBody;
  }

  CWnd m_host;
  IOleObject* m_pObject = nullptr;
  // A second interface of the same control as m_pObject, with a reference of its own that has to
  // be released separately.
  IWebBrowser2* m_pBrowser = nullptr;
  HtmlTipSite* m_pSite = nullptr;
};

}  // namespace

void KTPSetHtmlTipBrowserFactory(KTPHtmlTipBrowserFactory pfnFactory) { g_pfnFactory = pfnFactory; }

// Halves the range around the point where the text becomes taller than h0. With a maximum of 300
// and text that keeps its height from 140 up, it tries 300, 149, 74, 111, 130, 139, 144, 141 and
// 140, and returns 140. This relies on the height not growing as the width grows.
int KTPHtmlTipWidth(int nMaxWidth, int h0, const std::function<void(int, int*, int*)>& measure) {
  // A width beyond any screen is taken as this, so that the doubled bound
  // stays an int.
  constexpr int kMaxWidth = 0x100000;
  if (nMaxWidth > kMaxWidth) nMaxWidth = kMaxWidth;
  // A maximum of zero or less leaves a single probe at width 0.
  if (nMaxWidth < 0) nMaxWidth = 0;
  int nLow = 0, nHigh = 2 * nMaxWidth, nResult = nMaxWidth;
  do {
    const int t = (nLow + nHigh) / 2;
    int h = 0, sw = 0;
    measure(t, &h, &sw);
    // Something in the body cannot be broken to fit t. If the height is still within h0, the
    // body's own width is the answer: t = 100 with a scroll width of 180 returns 180. If it is too
    // tall as well, wider widths are tried.
    if (sw > t) {
      if (h <= h0) {
        nResult = sw;
        break;
      }
      nLow = t + 1;
    } else if (h > h0) {
      nLow = t + 1;
    } else {
      // This width fits, so it is remembered and the search goes on among narrower ones.
      nResult = t;
      nHigh = t - 1;
    }
  } while (nLow <= nHigh);
  return nResult;
}

CString KTPHtmlTipStartUrl(LPCWSTR lpszFace, int nFontHeight, COLORREF clrBack) {
  CString strColor;
  // The channels are taken out one by one because a COLORREF holds red in its lowest byte, while
  // HTML writes red first. RGB(255, 255, 225) becomes #ffffe1.
  strColor.Format(L"#%0.2x%0.2x%0.2x", GetRValue(clrBack), GetGValue(clrBack), GetBValue(clrBack));
  CString strUrl;
  // The font is repeated for table, so that text in tables does not fall back to a default font.
  // The zero margins leave the spacing around the text to the tip's own inset.
  strUrl.Format(
      L"about:<head><style> body {font-family:%s; font-size:%i;}table {font-family:%s; font-size:%i;}</style></head>"
      L"<body topmargin=0 leftmargin=0 bottommargin=0 rightmargin=0 bgColor=%s></body>",
      lpszFace, nFontHeight, lpszFace, nFontHeight, strColor.GetString());
  return strUrl;
}

CKTPToolTipContext::CHTMLToolTip::CHTMLToolTip(CKTPToolTipContext* pContext) : CKTPToolTipContextToolTip(pContext) {}

CKTPToolTipContext::CHTMLToolTip::~CHTMLToolTip() {
  FreeBitmap();
  if (m_pBrowser != nullptr) {
    m_pBrowser->Destroy();
    delete m_pBrowser;
  }
}

void CKTPToolTipContext::CHTMLToolTip::FreeBitmap() {
  if (m_hBitmap != nullptr) ::DeleteObject(m_hBitmap);
  m_hBitmap = nullptr;
}

BOOL CKTPToolTipContext::CHTMLToolTip::EnsureBrowser() {
  if (m_pBrowser != nullptr) return TRUE;
  if (m_bBrowserFailed) return FALSE;
  // One attempt per tip window: a missing control is not looked for again.
  m_bBrowserFailed = TRUE;
  m_pBrowser = g_pfnFactory ? g_pfnFactory() : new SystemHtmlTipBrowser;
  if (m_pBrowser == nullptr) return FALSE;
  LOGFONTW lf{};
  CString strFace = L"Arial";
  int nHeight = TipScaleY(11);
  if (m_pContext->GetFont().GetLogFont(&lf)) {
    strFace = lf.lfFaceName;
    // lfHeight is negative when it gives the character height, so the sign is dropped for the
    // style.
    nHeight = std::abs(lf.lfHeight);
  }
  if (!m_pBrowser->Create(this, kBrowserId, CRect(0, 0, TipScaleX(200), TipScaleY(200))) ||
      !m_pBrowser->Navigate(KTPHtmlTipStartUrl(strFace, nHeight, m_pContext->GetTipBackColor()))) {
    m_pBrowser->Destroy();
    delete m_pBrowser;
    m_pBrowser = nullptr;
    return FALSE;
  }
  m_bBrowserFailed = FALSE;
  return TRUE;
}

CSize CKTPToolTipContext::CHTMLToolTip::GetToolSize(KTPTOOLTIPTOOL* pTool) {
  // A bitmap kept from an earlier text would no longer match the new one.
  FreeBitmap();
  const CString strText = GetToolText(pTool);
  if (!EnsureBrowser() || strText.IsEmpty()) return CSize(0, 0);
  if (!m_pBrowser->SetBodyHtml(strText)) return CSize(0, 0);
  // The first layout at a generous width gives h0, the height that the narrower widths are then
  // held to.
  m_pBrowser->SetRect(CRect(0, 0, TipScaleX(650), TipScaleY(200)));
  int h0 = 0, sw0 = 0;
  if (!m_pBrowser->GetBodyScrollSize(&h0, &sw0)) return CSize(0, 0);
  const int nWidth = KTPHtmlTipWidth(GetMaxWidth(), h0, [this, h0](int t, int* h, int* sw) {
    m_pBrowser->SetRect(CRect(0, 0, t, h0));
    if (!m_pBrowser->GetBodyScrollSize(h, sw)) *h = *sw = 0;
  });
  const CRect& rcMargin = m_pContext->GetMargin();
  const CPoint ptOrigin(rcMargin.left + TipScaleX(3), rcMargin.top + TipScaleY(3));
  // The last width probed need not be the one chosen, so the browser is set to the result here. At
  // scale 1 with no margin, a body of 140 x 40 sits at 3, 3 in a tip of 146 x 46.
  m_pBrowser->SetRect(CRect(ptOrigin, CSize(nWidth, h0)));
  return CSize(nWidth + rcMargin.left + rcMargin.right + 2 * TipScaleX(3),
               h0 + rcMargin.top + rcMargin.bottom + 2 * TipScaleY(3));
}

void CKTPToolTipContext::CHTMLToolTip::DrawContent(CDC* pDC, KTPTOOLTIPTOOL*, CRect) {
  // The browser paints itself; a bitmap of it is drawn where one was made.
  if (m_hBitmap == nullptr) return;
  const CRect& rcMargin = m_pContext->GetMargin();
  ::DrawStateW(pDC->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(m_hBitmap), 0,
               rcMargin.left + TipScaleX(3), rcMargin.top + TipScaleY(3), 0, 0, DST_BITMAP);
}

void CKTPToolTipContext::CHTMLToolTip::OnVisibleChanged(BOOL bVisible) {
  if (!bVisible) FreeBitmap();
}
