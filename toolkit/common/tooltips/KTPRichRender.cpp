#include "toolkit/common/tooltips/KTPRichRender.h"

#include <algorithm>

#include "toolkit/common/resources/KTPResourceManager.h"
#include "toolkit/common/system/KTPRichEditClass.h"
#include "toolkit/common/system/KTPSystemVersion.h"

// The rich-edit interfaces' ids: the import libraries that carry them
// clash with other system ids, so they are defined here.
const IID IID_KTPITextServices = {0x8D33F740, 0xCF58, 0x11CE, {0xA8, 0x9D, 0x00, 0xAA, 0x00, 0x6C, 0xAD, 0xC5}};
const IID IID_KTPITextHost = {0x13E670F4, 0x1A5A, 0x11CF, {0xAB, 0xEB, 0x00, 0xAA, 0x00, 0xB6, 0x5E, 0xA1}};

namespace {

// The text services only ever read from this callback's memory file.
DWORD CALLBACK ReadMemFile(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb) {
  *pcb = 0;
  try {
    auto* pFile = reinterpret_cast<CMemFile*>(dwCookie);
    if (cb > 0) *pcb = static_cast<LONG>(pFile->Read(pbBuff, static_cast<UINT>(cb)));
  } catch (...) {
    // Nothing more to read; no exception reaches the text services.
    *pcb = 0;
  }
  return 0;
}

}  // namespace

IMPLEMENT_DYNAMIC(CKTPRichRender, CKTPCmdTarget)

BEGIN_INTERFACE_MAP(CKTPRichRender, CKTPCmdTarget)
  INTERFACE_PART(CKTPRichRender, IID_KTPITextHost, TextHost)
END_INTERFACE_MAP()

CKTPRichRender::CKTPRichRender() {
  InitDefaultFormats();
  // RichEdit 1.0 has no windowless text services: version 1 upwards only.
  int nVersion = 1;
  WNDCLASSW wc{};
  if (!KTPGetRichEditClassInfo(0, 1, &nVersion, &wc)) return;
  m_hRichEdit = wc.hInstance;
  auto pfnCreate = reinterpret_cast<CreateTextServicesFn>(::GetProcAddress(m_hRichEdit, "CreateTextServices"));
  CreateServices(pfnCreate);
}

CKTPRichRender::CKTPRichRender(CreateTextServicesFn pfnCreate) {
  InitDefaultFormats();
  CreateServices(pfnCreate);
}

CKTPRichRender::~CKTPRichRender() {
  // The text services hold this host: they go first, while it still answers.
  if (m_pTextServices != nullptr) {
    ITextServices* pTextServices = m_pTextServices;
    m_pTextServices = nullptr;
    pTextServices->Release();
  }
}

void CKTPRichRender::InitDefaultFormats() {
  CKTPNonClientMetrics ncm;
  HDC hScreen = ::GetDC(nullptr);
  const int nLogPixelsY = hScreen ? ::GetDeviceCaps(hScreen, LOGPIXELSY) : 96;
  if (hScreen) ::ReleaseDC(nullptr, hScreen);

  m_charFormat.cbSize = sizeof(CHARFORMATW);
  m_charFormat.dwMask =
      CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_CHARSET;
  m_charFormat.dwEffects = 0;
  m_charFormat.yHeight = -::MulDiv(ncm.lfMessageFont.lfHeight, 1440, nLogPixelsY > 0 ? nLogPixelsY : 96);
  m_charFormat.crTextColor = ::GetSysColor(COLOR_INFOTEXT);
  m_charFormat.bCharSet = 0;
  m_charFormat.bPitchAndFamily = 0;
  ::lstrcpynW(m_charFormat.szFaceName, ncm.lfMessageFont.lfFaceName, LF_FACESIZE);

  m_paraFormat.cbSize = sizeof(PARAFORMAT2);
  m_paraFormat.dwMask = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS |
                        PFM_NUMBERING | PFM_RTLPARA | PFM_OFFSETINDENT;
  m_paraFormat.wAlignment = PFA_LEFT;
}

void CKTPRichRender::CreateServices(CreateTextServicesFn pfnCreate) {
  if (pfnCreate == nullptr) return;
  IUnknown* pUnknown = nullptr;
  if (FAILED(pfnCreate(nullptr, &m_xTextHost, &pUnknown)) || pUnknown == nullptr) return;
  ITextServices* pTextServices = nullptr;
  if (SUCCEEDED(pUnknown->QueryInterface(IID_KTPITextServices, reinterpret_cast<void**>(&pTextServices)))) {
    m_pTextServices = pTextServices;
  }
  pUnknown->Release();
}

LRESULT CKTPRichRender::SendMessage(UINT nMessage, WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = 0;
  if (m_pTextServices != nullptr) m_pTextServices->TxSendMessage(nMessage, wParam, lParam, &lResult);
  return lResult;
}

int CKTPRichRender::StreamIn(const void* pData, UINT cbData, WPARAM nFormat) {
  CMemFile file(static_cast<BYTE*>(const_cast<void*>(pData)), cbData);
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&file);
  stream.pfnCallback = &ReadMemFile;
  return static_cast<int>(SendMessage(EM_STREAMIN, nFormat, reinterpret_cast<LPARAM>(&stream)));
}

int CKTPRichRender::SetText(LPCWSTR lpszText) {
  if (m_pTextServices == nullptr) return 0;
  if (lpszText == nullptr || *lpszText == L'\0') {
    m_pTextServices->TxSetText(L"");
    return 0;
  }
  if (*lpszText == L'{') {
    CKTPW2A rtf(lpszText);
    const LPCSTR lpszRtf = rtf;
    const int nRead = StreamIn(lpszRtf, static_cast<UINT>(::lstrlenA(lpszRtf)), SF_RTF);
    if (nRead > 0) return nRead;
  }
  const UINT cbText = static_cast<UINT>(::lstrlenW(lpszText)) * sizeof(WCHAR);
  return StreamIn(lpszText, cbText, SF_TEXT | SF_UNICODE);
}

void CKTPRichRender::SetDefaultCharFormat(const CHARFORMATW* pFormat) {
  if (pFormat == nullptr) return;
  m_charFormat = *pFormat;
  m_charFormat.cbSize = sizeof(CHARFORMATW);
  if (m_pTextServices != nullptr) SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&m_charFormat));
}

int CKTPRichRender::LayOut(HDC hDC, int nWidth) {
  RECTL rcBounds = {0, 0, nWidth, 1};
  RECT rcUpdate = {0, 0, 0, 0};
  m_rcLayout.SetRect(0, 0, nWidth, 1);
  m_pTextServices->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, hDC, nullptr, &rcBounds, nullptr, &rcUpdate, nullptr,
                          0, TXTVIEW_ACTIVE);
  // Text services may send the resize request only when the laid-out height
  // changes (Wine's do), which would leave the size of an earlier probe
  // here: each probe asks for it explicitly.
  SendMessage(EM_REQUESTRESIZE, 0, 0);
  return m_nRequestedHeight;
}

CSize CKTPRichRender::GetTextExtent(CDC* pDC, int nMaxWidth) {
  if (m_pTextServices == nullptr || pDC == nullptr) return CSize(0, 0);
  if (nMaxWidth > kMaxMeasureWidth) nMaxWidth = kMaxMeasureWidth;
  if (nMaxWidth < 0) nMaxWidth = 0;
  SendMessage(EM_SETEVENTMASK, 0, ENM_REQUESTRESIZE);
  m_nRequestedWidth = 0;
  m_nRequestedHeight = 0;

  // The narrowest width whose layout is no higher than the one at the
  // maximum width (the first probe, at the middle of 0..2 x maximum).
  const HDC hDC = pDC->GetSafeHdc();
  int nLow = 0;
  int nHigh = 2 * nMaxWidth;
  int nFirstHeight = 0;
  do {
    const int nMiddle = (nLow + nHigh) / 2;
    const int nHeight = LayOut(hDC, nMiddle);
    if (nFirstHeight == 0) nFirstHeight = nHeight;
    if (nFirstHeight < nHeight)
      nLow = nMiddle + 1;
    else
      nHigh = nMiddle - 1;
  } while (nLow < nHigh);
  // Every width below nLow needs more lines and nHigh + 1 holds the text
  // (it was probed, or lies above the maximum); a width left between them
  // is probed, so the result is the narrowest whichever way the search
  // ended, and the text is laid out last at it.
  int nWidth = nHigh + 1;
  if (nLow == nHigh && LayOut(hDC, nLow) <= nFirstHeight) nWidth = nLow;
  if (m_rcLayout.Width() != nWidth) LayOut(hDC, nWidth);
  // The width the text services report is that of the widest row's
  // content: it leaves out what their wrapping still counts, such as the
  // white space that ends a row or the run of a tab up to its stop after a
  // bullet, so the text laid out at that width may wrap once more. The
  // width of the last layout is the one shown to hold the text at the
  // height returned; a row wider than its box (nothing to break it) widens
  // the extent to the row.
  return CSize(std::max(nWidth, m_nRequestedWidth), m_nRequestedHeight);
}

void CKTPRichRender::Draw(CDC* pDC, const CRect& rc) {
  if (m_pTextServices == nullptr || pDC == nullptr) return;
  RECTL rcBounds = {rc.left, rc.top, rc.right, rc.bottom};
  m_rcLayout = rc;
  m_pTextServices->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, pDC->GetSafeHdc(), nullptr, &rcBounds, nullptr,
                          nullptr, nullptr, 0, TXTVIEW_ACTIVE);
}

// ---- the host ---------------------------------------------------------------

STDMETHODIMP_(ULONG) CKTPRichRender::XTextHost::AddRef() { return 1; }
STDMETHODIMP_(ULONG) CKTPRichRender::XTextHost::Release() { return 1; }
STDMETHODIMP CKTPRichRender::XTextHost::QueryInterface(REFIID iid, LPVOID* ppvObj) {
  METHOD_PROLOGUE(CKTPRichRender, TextHost)
  return static_cast<HRESULT>(pThis->ExternalQueryInterface(&iid, ppvObj));
}

HDC CKTPRichRender::XTextHost::TxGetDC() { return nullptr; }
INT CKTPRichRender::XTextHost::TxReleaseDC(HDC) { return 0; }
BOOL CKTPRichRender::XTextHost::TxShowScrollBar(INT, BOOL) { return FALSE; }
BOOL CKTPRichRender::XTextHost::TxEnableScrollBar(INT, INT) { return FALSE; }
BOOL CKTPRichRender::XTextHost::TxSetScrollRange(INT, LONG, INT, BOOL) { return FALSE; }
BOOL CKTPRichRender::XTextHost::TxSetScrollPos(INT, INT, BOOL) { return FALSE; }
void CKTPRichRender::XTextHost::TxInvalidateRect(LPCRECT, BOOL) {}
void CKTPRichRender::XTextHost::TxViewChange(BOOL) {}
BOOL CKTPRichRender::XTextHost::TxCreateCaret(HBITMAP, INT, INT) { return FALSE; }
BOOL CKTPRichRender::XTextHost::TxShowCaret(BOOL) { return FALSE; }
BOOL CKTPRichRender::XTextHost::TxSetCaretPos(INT, INT) { return FALSE; }
BOOL CKTPRichRender::XTextHost::TxSetTimer(UINT, UINT) { return FALSE; }
void CKTPRichRender::XTextHost::TxKillTimer(UINT) {}
void CKTPRichRender::XTextHost::TxScrollWindowEx(INT, INT, LPCRECT, LPCRECT, HRGN, LPRECT, UINT) {}
void CKTPRichRender::XTextHost::TxSetCapture(BOOL) {}
void CKTPRichRender::XTextHost::TxSetFocus() {}
void CKTPRichRender::XTextHost::TxSetCursor(HCURSOR, BOOL) {}
BOOL CKTPRichRender::XTextHost::TxScreenToClient(LPPOINT) { return FALSE; }
BOOL CKTPRichRender::XTextHost::TxClientToScreen(LPPOINT) { return FALSE; }
HRESULT CKTPRichRender::XTextHost::TxActivate(LONG*) { return E_FAIL; }
HRESULT CKTPRichRender::XTextHost::TxDeactivate(LONG) { return E_FAIL; }
// No client rectangle (E_FAIL), but the box being laid out is written all
// the same: text services that ignore the failure (Wine's) build the resize
// request on it, and would otherwise read an uninitialised rectangle.
HRESULT CKTPRichRender::XTextHost::TxGetClientRect(LPRECT prc) {
  METHOD_PROLOGUE(CKTPRichRender, TextHost)
  if (prc != nullptr) *prc = pThis->m_rcLayout;
  return E_FAIL;
}

HRESULT CKTPRichRender::XTextHost::TxGetViewInset(LPRECT prc) {
  if (prc != nullptr) ::SetRectEmpty(prc);
  return S_OK;
}

HRESULT CKTPRichRender::XTextHost::TxGetCharFormat(const CHARFORMATW** ppCF) {
  METHOD_PROLOGUE(CKTPRichRender, TextHost)
  *ppCF = &pThis->m_charFormat;
  return S_OK;
}

HRESULT CKTPRichRender::XTextHost::TxGetParaFormat(const PARAFORMAT** ppPF) {
  METHOD_PROLOGUE(CKTPRichRender, TextHost)
  *ppPF = reinterpret_cast<const PARAFORMAT*>(&pThis->m_paraFormat);
  return S_OK;
}

COLORREF CKTPRichRender::XTextHost::TxGetSysColor(int nIndex) { return ::GetSysColor(nIndex); }

HRESULT CKTPRichRender::XTextHost::TxGetBackStyle(TXTBACKSTYLE* pstyle) {
  *pstyle = TXTBACK_TRANSPARENT;
  return S_OK;
}

HRESULT CKTPRichRender::XTextHost::TxGetMaxLength(DWORD* plength) {
  *plength = 0x1000000;
  return S_OK;
}

HRESULT CKTPRichRender::XTextHost::TxGetScrollBars(DWORD* pdwScrollBar) {
  *pdwScrollBar = 0;
  return S_OK;
}

HRESULT CKTPRichRender::XTextHost::TxGetPasswordChar(TCHAR*) { return S_FALSE; }

HRESULT CKTPRichRender::XTextHost::TxGetAcceleratorPos(LONG* pcp) {
  *pcp = -1;
  return S_OK;
}

HRESULT CKTPRichRender::XTextHost::TxGetExtent(LPSIZEL) { return E_NOTIMPL; }
HRESULT CKTPRichRender::XTextHost::OnTxCharFormatChange(const CHARFORMATW*) { return E_FAIL; }
HRESULT CKTPRichRender::XTextHost::OnTxParaFormatChange(const PARAFORMAT*) { return E_FAIL; }

HRESULT CKTPRichRender::XTextHost::TxGetPropertyBits(DWORD dwMask, DWORD* pdwBits) {
  *pdwBits = dwMask & (TXTBIT_RICHTEXT | TXTBIT_MULTILINE | TXTBIT_WORDWRAP);
  return S_OK;
}

HRESULT CKTPRichRender::XTextHost::TxNotify(DWORD iNotify, void* pv) {
  METHOD_PROLOGUE(CKTPRichRender, TextHost)
  if (iNotify == EN_REQUESTRESIZE && pv != nullptr) {
    const RECT& rc = static_cast<const REQRESIZE*>(pv)->rc;
    pThis->m_nRequestedWidth = rc.right - rc.left;
    pThis->m_nRequestedHeight = rc.bottom - rc.top;
  }
  return S_OK;
}

HIMC CKTPRichRender::XTextHost::TxImmGetContext() { return nullptr; }
void CKTPRichRender::XTextHost::TxImmReleaseContext(HIMC) {}

HRESULT CKTPRichRender::XTextHost::TxGetSelectionBarWidth(LONG* lSelBarWidth) {
  *lSelBarWidth = 0;
  return S_OK;
}
