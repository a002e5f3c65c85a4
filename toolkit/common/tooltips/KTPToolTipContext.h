#pragma once
// CKTPToolTipContext: tooltips with a chosen look for any toolkit window.
//
// The owner window keeps one context, sets its look (style, colours, fonts,
// delays, margins) and passes its mouse and keyboard messages to
// FilterToolTipMessage. The context asks the window for the tool under the
// cursor (the window's OnToolHitTest, or an override of the context's),
// keeps exactly that one tool registered in its tooltip window and relays
// the message, so that the tooltip window shows, moves and hides the tip with
// its delays. The tooltip window is the system's tooltip control (standard
// and balloon styles) or one of the toolkit's owner-drawn windows
// (KTPToolTipContextToolTip.h); the context creates it lazily, replaces it
// when the owner's top-level window or the style changes, and destroys it
// with itself. Everything runs on the owner window's thread.

#include <windows.h>
#include <commctrl.h>

#include "platform/platform.h"
#include "toolkit/common/core/KTPCmdTarget.h"
#include "toolkit/common/drawing/KTPGdiObject.h"
#include "toolkit/common/tooltips/KTPToolTipLayout.h"

class CKTPImageManager;

// The tip styles beyond the system's TTS_* bits.
constexpr DWORD KTP_TTS_3DFRAME = 0x1000;     // three-dimensional frame in system colours
constexpr DWORD KTP_TTS_NOSHADOW = 0x2000;    // no drop shadow
constexpr DWORD KTP_TTS_OFFICE = 0x4000;      // rounded corners, dark grey text
constexpr DWORD KTP_TTS_OFFICE2013 = 0x8000;  // flat white look

class CKTPToolTipContext : public CKTPCmdTarget {
  DECLARE_DYNAMIC(CKTPToolTipContext)
 public:
  enum Style {
    ktpToolTipStandard = 0,
    ktpToolTipBalloon = 1,
    ktpToolTipOwnerDrawn = 2,
    ktpToolTipRichText = 3,
    ktpToolTipLuna = 4,
    ktpToolTipOffice = 5,
    ktpToolTipHTML = 6,
    ktpToolTipMarkup = 7,
    ktpToolTipOffice2013 = 8,
  };

  class CStandardToolTip;
  class CLunaToolTip;
  class COfficeToolTip;
  class COffice2013ToolTip;
  class CRichEditToolTip;
  class CMarkupToolTip;
  class CHTMLToolTip;

  CKTPToolTipContext();
  ~CKTPToolTipContext() override;

  // ---- settings (plain fields; the style has its own setter) ----------------
  void SetStyle(int nStyle);
  int GetStyle() const { return m_nStyle; }
  void SetTipStyles(DWORD dwStyles) { m_dwTipStyles = dwStyles; }
  DWORD GetTipStyles() const { return m_dwTipStyles; }
  void SetBorderColor(COLORREF clr) { m_clrBorder = clr; }
  COLORREF GetBorderColor() const { return m_clrBorder; }
  void SetTipColors(COLORREF clrBack, COLORREF clrText) {
    m_clrBack = clrBack;
    m_clrText = clrText;
  }
  COLORREF GetBackColor() const { return m_clrBack; }
  COLORREF GetTextColor() const { return m_clrText; }
  void ShowTitleAndDescription(BOOL bShowTitle, int nTitleIcon = TTI_INFO) {
    m_bShowTitle = bShowTitle;
    m_nTitleIcon = nTitleIcon;
  }
  BOOL IsShowTitle() const { return m_bShowTitle; }
  void ShowImage(BOOL bShowImage, int nImageIdOffset = 0) {
    m_bShowImage = bShowImage;
    m_nImageIdOffset = nImageIdOffset;
  }
  BOOL IsShowImage() const { return m_bShowImage; }
  void SetImageSizeKind(int nKind) { m_nImageSizeKind = nKind; }
  int GetImageSizeKind() const { return m_nImageSizeKind; }
  void SetImageSizes(SIZE szSmall, SIZE szLarge) {
    m_szSmallImage = szSmall;
    m_szLargeImage = szLarge;
  }
  SIZE GetSmallImageSize() const { return m_szSmallImage; }
  SIZE GetLargeImageSize() const { return m_szLargeImage; }
  void SetIconScaling(BOOL bOverride, BOOL bIconScaling) {
    m_bIconScalingOverride = bOverride;
    m_bIconScaling = bIconScaling;
  }
  // The icon-scaling setting that applies: the context's own while it
  // overrides, else the DPI helper's.
  BOOL IsIconScaling() const;
  void SetMaxTipWidth(int nWidth) { m_nMaxTipWidth = nWidth; }
  // -1 stands for the screen width.
  int GetMaxTipWidth() const;
  void SetMargin(const RECT& rc) { m_rcMargin = rc; }
  const CRect& GetMargin() const { return m_rcMargin; }
  // -1 keeps the tooltip window's own delay.
  void SetDelayTime(int nInitial, int nReshow, int nAutoPop) {
    m_nInitialDelay = nInitial;
    m_nReshowDelay = nReshow;
    m_nAutoPopDelay = nAutoPop;
  }
  void SetStripEllipsis(BOOL bStrip) { m_bStripEllipsis = bStrip; }
  void SetComCtlVersion(DWORD dwVersion) { m_dwComCtlVersion = dwVersion; }
  DWORD GetComCtlVersion() const { return m_dwComCtlVersion; }
  // Replaces the fonts (a null face keeps the status-bar font).
  void SetFont(const LOGFONTW* pLogFont);
  CKTPFont& GetFont() { return m_font; }
  CKTPFont& GetTitleFont() { return m_fntTitle; }

  // ---- use -----------------------------------------------------------------
  // Relays one message of the window (its point the current cursor position);
  // the window is taken as the right one.
  void FilterToolTipMessage(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam);
  void FilterToolTipMessage(CWnd* pWnd, MSG* pMsg);
  // The relay itself; unless bChecked the message's window must be this
  // window's (no other tooltip-enabled window in between).
  void RelayToolTipMessage(CWnd* pWnd, MSG* pMsg, BOOL bChecked);
  void CancelToolTips();
  // The tooltip window, or null before it is first needed.
  CWnd* GetToolTip() const { return m_pToolTip; }
  // The tool registered in the tooltip window (cbSize 0 when none).
  const TOOLINFOW& GetLastTool() const { return m_lastInfo; }

  // A window's OnToolHitTest fills the tool record with these: window, id,
  // rectangle and a copy of the text (the context frees it).
  static void FillInToolInfo(TOOLINFOW* pTI, HWND hWnd, const CRect& rect, UINT_PTR nIDTool, const CString& strText);
  // ... and, with a record of KTP_TOOLINFO_V2_SIZE carrying a
  // KTPTOOLINFOEXTENDED, the description and title (only when both are
  // given) and the image manager.
  static void FillInToolInfo(TOOLINFOW* pTI, HWND hWnd, const CRect& rect, UINT_PTR nIDTool, const CString& strText,
                             const CString& strTitle, const CString& strDescription,
                             CKTPImageManager* pImageManager);

  // ---- for the tooltip windows ----------------------------------------------
  // The colour of tip text: the context's, else dark grey for the Office
  // look, else the info-text colour.
  COLORREF GetTipTextColor() const;
  COLORREF GetTipBackColor() const;

  // Creates the tooltip window for the style, owned by pParent; null (the
  // object deleted) when creation fails.
  virtual CWnd* CreateToolTip(CWnd* pParent);
  // The tool under point (client coordinates of pWnd): its id, -1 for none.
  virtual INT_PTR OnToolHitTest(CWnd* pWnd, CPoint point, TOOLINFOW* pInfo);

 protected:
  void CreateFonts(const LOGFONTW& lf);
  void DestroyToolTip();
  // Sets the new window up from the settings.
  void SetupToolTip();

  // The steps of one relay (RelayToolTipMessage).
  struct CToolUnderCursor;
  // The tooltip window of the top-level window hWnd lies in, created (and
  // set up) when there is none or it belongs to another; null when creation
  // fails.
  CWnd* EnsureToolTipFor(HWND hWnd);
  // The window's tool under a screen point and its texts as the tip shows
  // them.
  void HitTestTool(CWnd* pWnd, POINT ptScreen, CToolUnderCursor& tool);
  // Gives the tooltip window a newly hit tool: the tool, its title, its
  // image, and shows the window when the tool may show.
  void ShowTool(CWnd* pTip, CToolUnderCursor& tool, BOOL bTopActive);
  // Keeps the hit tool for the next relay (without its texts).
  void RememberTool(const CToolUnderCursor& tool);

  COLORREF m_clrBorder = 0;
  BOOL m_bShowTitle = FALSE;
  BOOL m_bShowImage = FALSE;
  int m_nImageSizeKind = 1;
  SIZE m_szSmallImage{0, 0};
  SIZE m_szLargeImage{0, 0};
  int m_nImageIdOffset = 0;
  BOOL m_bIconScaling = FALSE;
  int m_nStyle = ktpToolTipStandard;
  DWORD m_dwComCtlVersion;
  int m_nTitleIcon = TTI_INFO;
  int m_nMaxTipWidth;
  DWORD m_dwTipStyles = TTS_NOPREFIX;
  CRect m_rcMargin{0, 0, 0, 0};
  int m_nInitialDelay = -1;
  int m_nReshowDelay = -1;
  int m_nAutoPopDelay = -1;
  CWnd* m_pToolTip = nullptr;
  TOOLINFOW m_lastInfo{};
  COLORREF m_clrBack = static_cast<COLORREF>(-1);
  COLORREF m_clrText = static_cast<COLORREF>(-1);
  BOOL m_bStripEllipsis = TRUE;
  CKTPFont m_font;
  CKTPFont m_fntTitle;
  BOOL m_bIconScalingOverride = FALSE;
  // The tooltip window holds an image this context gave it.
  BOOL m_bImageSent = FALSE;
};

// The standard and balloon styles' window: the system's control, with the
// window under a point looked up as the toolkit's controls expect.
class CKTPToolTipContext::CStandardToolTip : public CToolTipCtrl {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
