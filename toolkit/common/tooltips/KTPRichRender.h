#pragma once
// CKTPRichRender: rich text (RTF or plain) measured and drawn without a
// window, through the rich-edit library's windowless text services.
//
// The renderer is the text services' host (XTextHost) and owns the one
// reference to the text services it keeps; it releases them when it is
// destroyed (the rich-edit library itself stays loaded for the process, as
// KTPRichEditClass leaves it). Without a rich-edit library offering
// CreateTextServices every call does nothing: SetText returns 0,
// GetTextExtent (0, 0), Draw paints nothing. One thread: the owner's.

#include <windows.h>
#include <richedit.h>
#include <textserv.h>

#include "platform/platform.h"
#include "toolkit/common/core/KTPCmdTarget.h"

extern const IID IID_KTPITextServices;  // {8D33F740-CF58-11CE-A89D-00AA006CADC5}
extern const IID IID_KTPITextHost;      // {13E670F4-1A5A-11CF-ABEB-00AA00B65EA1}

class CKTPRichRender : public CKTPCmdTarget {
  DECLARE_DYNAMIC(CKTPRichRender)
 public:
  using CreateTextServicesFn = HRESULT(WINAPI*)(IUnknown* punkOuter, ITextHost* pITextHost, IUnknown** ppUnk);

  // Takes the text services from the newest rich-edit library (2.0 or later).
  CKTPRichRender();
  // Takes them from pfnCreate (null: as if no library had them). For tests.
  explicit CKTPRichRender(CreateTextServicesFn pfnCreate);
  ~CKTPRichRender() override;

  // Text starting with "{" is read as RTF (in the resource code page); other
  // text, and RTF that yields no characters, as plain Unicode text. Returns
  // the characters read; NULL or "" clears the text and returns 0.
  int SetText(LPCWSTR lpszText);
  // Copies the format into the default character format (and the text
  // services' default); null does nothing.
  void SetDefaultCharFormat(const CHARFORMATW* pFormat);
  // The size of the text laid out in the narrowest width, up to
  // nMaxWidth, that needs no more lines than nMaxWidth does.
  CSize GetTextExtent(CDC* pDC, int nMaxWidth);
  void Draw(CDC* pDC, const CRect& rc);
  // The size the text services last asked for.
  CSize GetRequestedSize() const { return CSize(m_nRequestedWidth, m_nRequestedHeight); }

  ITextServices* GetTextServices() const { return m_pTextServices; }
  const CHARFORMATW& GetDefaultCharFormat() const { return m_charFormat; }
  const PARAFORMAT2& GetDefaultParaFormat() const { return m_paraFormat; }

  // The largest width measured; wider requests are taken at this width so
  // that the search's doubled bound cannot overflow.
  static constexpr int kMaxMeasureWidth = 0x100000;

 protected:
  BEGIN_INTERFACE_PART(TextHost, ITextHost)
    HDC TxGetDC() override;
    INT TxReleaseDC(HDC hdc) override;
    BOOL TxShowScrollBar(INT fnBar, BOOL fShow) override;
    BOOL TxEnableScrollBar(INT fuSBFlags, INT fuArrowflags) override;
    BOOL TxSetScrollRange(INT fnBar, LONG nMinPos, INT nMaxPos, BOOL fRedraw) override;
    BOOL TxSetScrollPos(INT fnBar, INT nPos, BOOL fRedraw) override;
    void TxInvalidateRect(LPCRECT prc, BOOL fMode) override;
    void TxViewChange(BOOL fUpdate) override;
    BOOL TxCreateCaret(HBITMAP hbmp, INT xWidth, INT yHeight) override;
    BOOL TxShowCaret(BOOL fShow) override;
    BOOL TxSetCaretPos(INT x, INT y) override;
    BOOL TxSetTimer(UINT idTimer, UINT uTimeout) override;
    void TxKillTimer(UINT idTimer) override;
    void TxScrollWindowEx(INT dx, INT dy, LPCRECT lprcScroll, LPCRECT lprcClip, HRGN hrgnUpdate, LPRECT lprcUpdate,
                          UINT fuScroll) override;
    void TxSetCapture(BOOL fCapture) override;
    void TxSetFocus() override;
    void TxSetCursor(HCURSOR hcur, BOOL fText) override;
    BOOL TxScreenToClient(LPPOINT lppt) override;
    BOOL TxClientToScreen(LPPOINT lppt) override;
    HRESULT TxActivate(LONG* plOldState) override;
    HRESULT TxDeactivate(LONG lNewState) override;
    HRESULT TxGetClientRect(LPRECT prc) override;
    HRESULT TxGetViewInset(LPRECT prc) override;
    HRESULT TxGetCharFormat(const CHARFORMATW** ppCF) override;
    HRESULT TxGetParaFormat(const PARAFORMAT** ppPF) override;
    COLORREF TxGetSysColor(int nIndex) override;
    HRESULT TxGetBackStyle(TXTBACKSTYLE* pstyle) override;
    HRESULT TxGetMaxLength(DWORD* plength) override;
    HRESULT TxGetScrollBars(DWORD* pdwScrollBar) override;
    HRESULT TxGetPasswordChar(TCHAR* pch) override;
    HRESULT TxGetAcceleratorPos(LONG* pcp) override;
    HRESULT TxGetExtent(LPSIZEL lpExtent) override;
    HRESULT OnTxCharFormatChange(const CHARFORMATW* pcf) override;
    HRESULT OnTxParaFormatChange(const PARAFORMAT* ppf) override;
    HRESULT TxGetPropertyBits(DWORD dwMask, DWORD* pdwBits) override;
    HRESULT TxNotify(DWORD iNotify, void* pv) override;
    HIMC TxImmGetContext() override;
    void TxImmReleaseContext(HIMC himc) override;
    HRESULT TxGetSelectionBarWidth(LONG* lSelBarWidth) override;
  END_INTERFACE_PART(TextHost)

  DECLARE_INTERFACE_MAP()

 private:
  void InitDefaultFormats();
  void CreateServices(CreateTextServicesFn pfnCreate);
  LRESULT SendMessage(UINT nMessage, WPARAM wParam, LPARAM lParam);
  // Streams cbData bytes in with the format; the characters read.
  int StreamIn(const void* pData, UINT cbData, WPARAM nFormat);
  // Lays the text out in (0, 0, nWidth, 1) without painting; the height the
  // text services asked for.
  int LayOut(HDC hDC, int nWidth);

  ITextServices* m_pTextServices = nullptr;
  CHARFORMATW m_charFormat{};
  PARAFORMAT2 m_paraFormat{};
  HINSTANCE m_hRichEdit = nullptr;
  int m_nRequestedWidth = 0;
  int m_nRequestedHeight = 0;
  CRect m_rcLayout;  // the box of the layout or drawing under way
};
