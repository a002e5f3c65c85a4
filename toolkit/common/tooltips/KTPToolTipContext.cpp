/*
 * Keeps one tooltip window and drives it from the messages of the windows it serves. Mouse moves
 * and button releases run a hit test, and the tool found is compared with the remembered one: an
 * unchanged tool has its message passed on, while a new or moved one is added to the window first
 * and the old one deleted. Presses and keys turn the tip off. The window is created on first need,
 * in the class the style selects, and is dropped when the style changes or the tool lies under
 * another top-level window. Texts reported by a hit test live for a single relay.
 */
#include "toolkit/common/tooltips/KTPToolTipContext.h"

#include <cstdlib>
#include <cwchar>

#include "platform/wnd/ToolTipMessages.h"
#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/resources/KTPResourceManager.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/common/tooltips/KTPToolTipContextToolTip.h"
#include "toolkit/common/tooltips/KTPToolTipHtml.h"
#include "toolkit/common/tooltips/KTPToolTipStyles.h"

namespace {

// The first window up from hWnd that is not a child: the top-level window a
// tip belongs to.
HWND ParentOwner(HWND hWnd) {
  while (hWnd != nullptr && (::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD)) hWnd = ::GetParent(hWnd);
  return hWnd;
}

// True when lpszText points to a real string rather than being null, the callback marker or a
// resource id. The answer also decides ownership: such a string is freed with std::free, so a hit
// test must allocate it with malloc.
bool IsOwnText(LPCWSTR lpszText, HINSTANCE hInstance) {
  return lpszText != nullptr && lpszText != LPSTR_TEXTCALLBACKW && hInstance == nullptr && !IS_INTRESOURCE(lpszText);
}

// Allocates with malloc because CToolUnderCursor frees with std::free. The extra character is the
// terminator, so an empty string still gives a valid one-character block; a failed allocation
// gives null.
LPWSTR DuplicateText(const CString& str) {
  const size_t cch = static_cast<size_t>(str.GetLength()) + 1;
  auto* p = static_cast<LPWSTR>(std::malloc(cch * sizeof(WCHAR)));
  if (p != nullptr) std::wmemcpy(p, str.GetString(), cch);
  return p;
}

}  // namespace

IMPLEMENT_DYNAMIC(CKTPToolTipContext, CKTPCmdTarget)

CKTPToolTipContext::CKTPToolTipContext()
    : m_dwComCtlVersion(CKTPSystemVersion::GetComCtlVersion()), m_nMaxTipWidth(::GetSystemMetrics(SM_CXSCREEN) / 2) {
  CKTPNonClientMetrics ncm;
  LOGFONTW lf = ncm.lfStatusFont;
  lf.lfCharSet = KTPResourceManager()->GetResourcesCharset();
  CreateFonts(lf);
}

CKTPToolTipContext::~CKTPToolTipContext() { DestroyToolTip(); }

// The weight in lfBase is ignored: a bold lfBase still gives a normal m_font and a bold
// m_fntTitle.
void CKTPToolTipContext::CreateFonts(const LOGFONTW& lfBase) {
  LOGFONTW lf = lfBase;
  lf.lfWeight = FW_NORMAL;
  m_font.CreateFontIndirect(&lf);
  lf.lfWeight = FW_BOLD;
  m_fntTitle.CreateFontIndirect(&lf);
}

void CKTPToolTipContext::SetFont(const LOGFONTW* pLogFont) {
  if (pLogFont == nullptr) return;
  CreateFonts(*pLogFont);
}

BOOL CKTPToolTipContext::IsIconScaling() const {
  return m_bIconScalingOverride ? m_bIconScaling : KTPDpiHelper()->IsIconScaling();
}

// -1 stands for the full width of the primary screen, read anew at each call. On a 1920 pixel
// screen the constructor's default is 960, and -1 gives 1920.
int CKTPToolTipContext::GetMaxTipWidth() const {
  return m_nMaxTipWidth == -1 ? ::GetSystemMetrics(SM_CXSCREEN) : m_nMaxTipWidth;
}

// A colour of -1 means none was set, which no RGB value can equal. An explicit colour wins over
// the Office grey, and that wins over the system colour.
COLORREF CKTPToolTipContext::GetTipTextColor() const {
  if (m_clrText != static_cast<COLORREF>(-1)) return m_clrText;
  if (m_dwTipStyles & KTP_TTS_OFFICE) return RGB(76, 76, 76);
  return KTPGetColor(COLOR_INFOTEXT);
}

COLORREF CKTPToolTipContext::GetTipBackColor() const {
  return m_clrBack != static_cast<COLORREF>(-1) ? m_clrBack : KTPGetColor(COLOR_INFOBK);
}

// m_lastInfo must be cleared with the window. A new window knows no tools, and a remembered one
// would make RelayToolTipMessage take its same-tool shortcut and never add it.
void CKTPToolTipContext::DestroyToolTip() {
  if (m_pToolTip == nullptr) return;
  if (::IsWindow(m_pToolTip->m_hWnd)) m_pToolTip->DestroyWindow();
  delete m_pToolTip;
  m_pToolTip = nullptr;
  m_lastInfo = TOOLINFOW{};
}

// The version holds the major number in the high word and the minor in the low one, so 0x50050 is
// 5.80 (0x50 is 80). A refused balloon leaves the current style and window as they were.
void CKTPToolTipContext::SetStyle(int nStyle) {
  if (nStyle == m_nStyle) return;
  // Balloons need common controls 5.80.
  if (nStyle == ktpToolTipBalloon && m_dwComCtlVersion < 0x50050) return;
  m_nStyle = nStyle;
  DestroyToolTip();
  // The bits take effect when CreateToolTip passes them to the next window. Each call also clears
  // its bits when the style does not match, so nothing of the previous style is carried over.
  auto setBit = [this](DWORD dwBit, bool bOn) { m_dwTipStyles = bOn ? (m_dwTipStyles | dwBit) : (m_dwTipStyles & ~dwBit); };
  setBit(KTP_TTS_3DFRAME | KTP_TTS_NOSHADOW, nStyle == ktpToolTipOwnerDrawn);
  setBit(KTP_TTS_OFFICE, nStyle == ktpToolTipOffice);
  setBit(KTP_TTS_OFFICE2013, nStyle == ktpToolTipOffice2013);
}

// Returns a heap object whose window exists, or null with nothing left allocated; the caller owns
// it. Styles without a case, the balloon among them, get the standard control.
CWnd* CKTPToolTipContext::CreateToolTip(CWnd* pParent) {
  CKTPToolTipContextToolTip* pOwnerDrawn = nullptr;
  switch (m_nStyle) {
    case ktpToolTipOwnerDrawn:
      pOwnerDrawn = new CKTPToolTipContextToolTip(this);
      break;
    case ktpToolTipRichText:
      pOwnerDrawn = new CRichEditToolTip(this);
      break;
    case ktpToolTipLuna:
      pOwnerDrawn = new CLunaToolTip(this);
      break;
    case ktpToolTipOffice:
      pOwnerDrawn = new COfficeToolTip(this);
      break;
    case ktpToolTipHTML:
      pOwnerDrawn = new CHTMLToolTip(this);
      break;
    case ktpToolTipMarkup:
      pOwnerDrawn = new CMarkupToolTip(this);
      break;
    case ktpToolTipOffice2013:
      pOwnerDrawn = new COffice2013ToolTip(this);
      break;
    default:
      break;
  }
  if (pOwnerDrawn != nullptr) {
    if (!pOwnerDrawn->CreateToolTip(pParent, m_dwTipStyles)) {
      delete pOwnerDrawn;
      return nullptr;
    }
    return pOwnerDrawn;
  }
  auto* pStandard = new CStandardToolTip;
  DWORD dwStyle = TTS_ALWAYSTIP | TTS_NOPREFIX | m_dwTipStyles;
  if (m_nStyle == ktpToolTipBalloon) dwStyle |= TTS_BALLOON;
  if (!pStandard->Create(pParent, dwStyle)) {
    delete pStandard;
    return nullptr;
  }
  return pStandard;
}

// Runs once for each new window, before any tool is added. Settings still at -1 are not sent,
// which leaves the window's own defaults in force.
void CKTPToolTipContext::SetupToolTip() {
  CWnd* pTip = m_pToolTip;
  pTip->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_font)), FALSE);
  pTip->SendMessage(TTM_SETMAXTIPWIDTH, 0, GetMaxTipWidth());
  pTip->SendMessage(TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(static_cast<LPCRECT>(m_rcMargin)));
  if (m_clrBack != static_cast<COLORREF>(-1)) pTip->SendMessage(TTM_SETTIPBKCOLOR, m_clrBack, 0);
  if (m_clrText != static_cast<COLORREF>(-1)) pTip->SendMessage(TTM_SETTIPTEXTCOLOR, m_clrText, 0);
  // MAKELPARAM keeps the low 16 bits of a delay, so 70000 would arrive as 4464.
  if (m_nReshowDelay != -1) pTip->SendMessage(TTM_SETDELAYTIME, TTDT_RESHOW, MAKELPARAM(m_nReshowDelay, 0));
  if (m_nInitialDelay != -1) pTip->SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(m_nInitialDelay, 0));
  if (m_nAutoPopDelay != -1) pTip->SendMessage(TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(m_nAutoPopDelay, 0));
  // The window starts switched off; ShowTool activates it once a tool has been added.
  pTip->SendMessage(TTM_ACTIVATE, FALSE, 0);
}

INT_PTR CKTPToolTipContext::OnToolHitTest(CWnd* pWnd, CPoint point, TOOLINFOW* pInfo) {
  return pWnd->OnToolHitTest(point, pInfo);
}

// Rebuilds a MSG from window procedure arguments. The point is the cursor's present screen
// position, because the hit test needs screen coordinates and lParam may hold client ones.
void CKTPToolTipContext::FilterToolTipMessage(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (pWnd == nullptr) return;
  MSG msg{};
  msg.hwnd = pWnd->m_hWnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = static_cast<DWORD>(::GetMessageTime());
  ::GetCursorPos(&msg.pt);
  RelayToolTipMessage(pWnd, &msg, TRUE);
}

void CKTPToolTipContext::FilterToolTipMessage(CWnd* pWnd, MSG* pMsg) {
  if (pWnd == nullptr || pMsg == nullptr) return;
  RelayToolTipMessage(pWnd, pMsg, TRUE);
}

// Switches the tip off but keeps the window and m_lastInfo. Further moves over the same unmoved
// tool are merely relayed, so TTM_ACTIVATE with TRUE is not sent again until the tool or its
// rectangle changes.
void CKTPToolTipContext::CancelToolTips() {
  if (m_pToolTip != nullptr && ::IsWindow(m_pToolTip->m_hWnd)) m_pToolTip->SendMessage(TTM_ACTIVATE, FALSE, 0);
}

// The tool a window reports under the cursor, with the texts as the tip
// shows them; the texts the hit test allocated are freed with it.
struct CKTPToolTipContext::CToolUnderCursor {
  CToolUnderCursor() = default;
  // A copy would free the same strings twice, and its info.lParam and added.lpszText would still
  // point into the original.
  CToolUnderCursor(const CToolUnderCursor&) = delete;
  CToolUnderCursor& operator=(const CToolUnderCursor&) = delete;
  ~CToolUnderCursor() {
    // Callback markers and resource ids are not heap blocks and must not be freed. The extended
    // strings are either null or malloc blocks.
    if (bOwnText) std::free(info.lpszText);
    std::free(extended.lpszBody);
    std::free(extended.lpszTitle);
  }

  INT_PTR nHit = -1;
  KTPTOOLINFOEXTENDED extended{};
  TOOLINFOW info{};
  BOOL bOwnText = FALSE;
  CString strText;
  CString strBody;
  CString strTitle;
  // The record the tooltip window is given: the cleaned text, no flags of
  // the context's own.
  TOOLINFOW added{};
};

namespace {

// The message passed on to the tooltip window, addressed to the window under
// its point as the tooltip window sees it.
void RelayToToolTip(CWnd* pTip, const MSG& msg) {
  POINT pt = msg.pt;
  HWND hUnder = reinterpret_cast<HWND>(pTip->SendMessage(TTM_WINDOWFROMPOINT, 0, reinterpret_cast<LPARAM>(&pt)));
  MSG copy = msg;
  copy.hwnd = hUnder;
  // Client-area mouse messages carry client coordinates: with hUnder's client origin at (100,
  // 200), the screen point (130, 250) becomes (30, 50). Others, and mouse messages with no window
  // under the point, get screen coordinates, while WM_MOUSELEAVE keeps its lParam.
  if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSEHWHEEL && hUnder != nullptr) {
    ::ScreenToClient(hUnder, &pt);
    copy.lParam = MAKELPARAM(pt.x, pt.y);
  } else if (msg.message != WM_MOUSELEAVE) {
    copy.lParam = MAKELPARAM(msg.pt.x, msg.pt.y);
  }
  pTip->SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&copy));
}

}  // namespace

// bChecked says the caller already knows the message belongs to pWnd, which skips the ownership
// tests. pMsg->pt must be in screen coordinates.
void CKTPToolTipContext::RelayToolTipMessage(CWnd* pWnd, MSG* pMsg, BOOL bChecked) {
  if (pWnd == nullptr || pMsg == nullptr || pWnd->m_hWnd == nullptr) return;
  const UINT message = pMsg->message;

  if (!AfxIsToolTipMoveOrRelease(message)) {
    if (!bChecked) {
      // The message's window must be this one or lie below it with no
      // other tooltip-enabled window in between.
      if (pMsg->hwnd != pWnd->m_hWnd && !::IsChild(pWnd->m_hWnd, pMsg->hwnd)) return;
      if (AfxGetToolTipOwner(pMsg->hwnd) != pWnd) return;
    }
    if (AfxIsToolTipPressOrKey(message)) CancelToolTips();
    return;
  }
  // Moves made while a button is held are dropped, so a tip cancelled by the press does not come
  // back during a drag.
  if (AfxIsMouseButtonDown()) return;
  if (!bChecked && AfxGetToolTipOwner(pMsg->hwnd) != pWnd) return;

  const BOOL bTopActive = CKTPDrawHelpers::IsTopParentActive(pWnd->m_hWnd);
  if (m_pToolTip != nullptr && ::IsWindow(m_pToolTip->m_hWnd) && m_pToolTip->IsWindowVisible() && !bTopActive &&
      !(m_lastInfo.uFlags & KTP_TTF_SHOWINACTIVE)) {
    m_pToolTip->SendMessage(TTM_ACTIVATE, FALSE, 0);
    return;
  }

  // Must come before m_lastInfo is read below, since replacing the window clears it.
  CWnd* pTip = EnsureToolTipFor(pWnd->m_hWnd);
  if (pTip == nullptr) return;
  CToolUnderCursor tool;
  HitTestTool(pWnd, pMsg->pt, tool);

  const BOOL bHadTool = m_lastInfo.cbSize != 0;
  const BOOL bSameTool =
      bHadTool && tool.nHit != -1 && m_lastInfo.hwnd == tool.info.hwnd && m_lastInfo.uId == tool.info.uId;
  if (bSameTool && ::EqualRect(&m_lastInfo.rect, &tool.info.rect)) {
    RelayToToolTip(pTip, *pMsg);
    return;
  }
  if (bSameTool) {
    // The same tool moved: out first, so that adding it does not find it.
    pTip->SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&m_lastInfo));
  }

  if (tool.nHit == -1)
    pTip->SendMessage(TTM_ACTIVATE, FALSE, 0);
  else
    ShowTool(pTip, tool, bTopActive);

  // Relayed after the tool is added, so that the window already knows the tool when it sees the
  // move.
  RelayToToolTip(pTip, *pMsg);

  // Deletes the previous tool, found by the hwnd and uId in m_lastInfo, so it has to run before
  // RememberTool overwrites them. A tool that merely moved is excluded: it was deleted above and
  // added again under the same id, and a second deletion would remove the new entry.
  if (bHadTool && !bSameTool) pTip->SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&m_lastInfo));
  RememberTool(tool);
}

CWnd* CKTPToolTipContext::EnsureToolTipFor(HWND hWnd) {
  // The tooltip window belongs to the top-level window the tool lies in.
  const HWND hParentOwner = ParentOwner(hWnd);
  if (m_pToolTip != nullptr) {
    if (::IsWindow(m_pToolTip->m_hWnd)) {
      // A window without an owner is judged by its parent instead.
      HWND hTipOwner = ::GetWindow(m_pToolTip->m_hWnd, GW_OWNER);
      if (hTipOwner == nullptr) hTipOwner = ::GetParent(m_pToolTip->m_hWnd);
      if (hTipOwner != hParentOwner) DestroyToolTip();
    } else {
      // The window was destroyed from outside, leaving just the C++ object to delete.
      delete m_pToolTip;
      m_pToolTip = nullptr;
      m_lastInfo = TOOLINFOW{};
    }
  }
  if (m_pToolTip == nullptr) {
    m_pToolTip = CreateToolTip(CWnd::FromHandle(hParentOwner));
    // A new window has been given no image, so there is none to take back.
    m_bImageSent = FALSE;
    if (m_pToolTip == nullptr) return nullptr;
    SetupToolTip();
  }
  return m_pToolTip;
}

void CKTPToolTipContext::HitTestTool(CWnd* pWnd, POINT ptScreen, CToolUnderCursor& tool) {
  CPoint point = ptScreen;
  ::ScreenToClient(pWnd->m_hWnd, &point);
  // The size tells the hit test whether it may fill the extended record: the longer FillInToolInfo
  // writes title, body and image manager just for the V2 size.
  tool.info.cbSize = (m_bShowTitle || m_bShowImage) ? KTP_TOOLINFO_V2_SIZE : KTP_TOOLINFO_V1_SIZE;
  tool.info.lParam = reinterpret_cast<LPARAM>(&tool.extended);
  tool.nHit = OnToolHitTest(pWnd, point, &tool.info);
  // Only the context's own record is read and freed, and only it reaches
  // the tooltip window, whatever a hit test left on lParam.
  tool.info.lParam = reinterpret_cast<LPARAM>(&tool.extended);
  // A hit test may leave hwnd null; the comparison with m_lastInfo and the tooltip window both
  // identify a tool by hwnd and uId.
  if (tool.nHit != -1 && tool.info.hwnd == nullptr) tool.info.hwnd = pWnd->m_hWnd;

  tool.bOwnText = IsOwnText(tool.info.lpszText, tool.info.hinst);
  tool.strText = tool.bOwnText ? CString(tool.info.lpszText) : CString();
  tool.strBody = tool.extended.lpszBody ? CString(tool.extended.lpszBody) : CString();
  tool.strTitle = tool.extended.lpszTitle ? CString(tool.extended.lpszTitle) : CString();
  // Changes the strings in place, so it must precede taking strText's buffer for added.lpszText
  // below.
  KTPCleanToolTipTexts(tool.strText, tool.strBody, tool.strTitle, m_bShowTitle, (m_dwTipStyles & TTS_NOPREFIX) != 0,
                       m_bStripEllipsis);
  tool.added = tool.info;
  // Cleared in the copy alone: tool.info keeps its flags, which ShowTool and later relays test for
  // KTP_TTF_SHOWINACTIVE.
  tool.added.uFlags &= ~0xC0000000u;
  if (tool.bOwnText) tool.added.lpszText = const_cast<LPWSTR>(tool.strText.GetString());
}

void CKTPToolTipContext::ShowTool(CWnd* pTip, CToolUnderCursor& tool, BOOL bTopActive) {
  pTip->SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool.added));
  const BOOL bOwnerDrawnContent =
      m_nStyle == ktpToolTipRichText || m_nStyle == ktpToolTipHTML || m_nStyle == ktpToolTipMarkup;
  // 0x5004F is 5.79, so the standard style gets titles from 5.80 on.
  if (!bOwnerDrawnContent && (m_nStyle != ktpToolTipStandard || m_dwComCtlVersion > 0x5004F)) {
    if (m_bShowTitle && !tool.strBody.IsEmpty() && !tool.strTitle.IsEmpty()) {
      pTip->SendMessage(TTM_SETTITLEW, static_cast<WPARAM>(m_nTitleIcon),
                        reinterpret_cast<LPARAM>(tool.strTitle.GetString()));
      // The body replaces the tool's text through a copy, leaving tool.added with the plain text
      // it was added with.
      TOOLINFOW update = tool.added;
      update.lpszText = const_cast<LPWSTR>(tool.strBody.GetString());
      pTip->SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&update));
    } else {
      // The title belongs to the window, not to a tool, so one set for an earlier tool has to be
      // removed.
      pTip->SendMessage(TTM_SETTITLEW, 0, 0);
    }
  }
  // The tool's image manager gives the image for the offset id; the size
  // kind (0 small, 1 large) picks its narrowest or widest icon. With
  // images turned off, an image given before is taken back: the window
  // does not own it, and it belongs to another tool.
  if (m_bShowImage || m_bImageSent) {
    CKTPImageManagerIcon* pImage =
        m_bShowImage && tool.extended.pImageManager
            ? tool.extended.pImageManager->GetImage(static_cast<UINT>(m_nImageIdOffset + tool.info.uId),
                                                    m_nImageSizeKind)
            : nullptr;
    pTip->SendMessage(KTP_TTM_SETIMAGE, 0, reinterpret_cast<LPARAM>(pImage));
    m_bImageSent = pImage != nullptr;
  }
  // In an inactive top-level window the tool is still added and remembered, but the tip stays off
  // unless the tool asks to show there.
  if ((tool.info.uFlags & KTP_TTF_SHOWINACTIVE) || bTopActive) {
    pTip->SendMessage(TTM_ACTIVATE, TRUE, 0);
    ::SetWindowPos(pTip->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  }
}

void CKTPToolTipContext::RememberTool(const CToolUnderCursor& tool) {
  if (tool.nHit == -1) {
    // A cbSize of 0 is what marks "no tool" for the next relay.
    m_lastInfo = TOOLINFOW{};
    return;
  }
  // Kept for the next comparison and deletion only: neither the text nor
  // the extended record outlives the relay.
  m_lastInfo = tool.info;
  m_lastInfo.lpszText = nullptr;
  m_lastInfo.lParam = 0;
}

// Gives the record a malloc copy of the text, which passes to the record's owner. hinst is left
// alone and must be null for IsOwnText to recognise the string.
void CKTPToolTipContext::FillInToolInfo(TOOLINFOW* pTI, HWND hWnd, const CRect& rect, UINT_PTR nIDTool,
                                        const CString& strText) {
  if (pTI == nullptr || pTI->cbSize < KTP_TOOLINFO_V1_SIZE) return;
  pTI->hwnd = hWnd;
  pTI->uId = nIDTool;
  pTI->rect = rect;
  pTI->lpszText = DuplicateText(strText);
}

void CKTPToolTipContext::FillInToolInfo(TOOLINFOW* pTI, HWND hWnd, const CRect& rect, UINT_PTR nIDTool,
                                        const CString& strText, const CString& strTitle,
                                        const CString& strDescription, CKTPImageManager* pImageManager) {
  FillInToolInfo(pTI, hWnd, rect, nIDTool, strText);
  // The plain text is already filled in here, so a record without room for the extended data still
  // gives a simple tip.
  if (pTI == nullptr || pTI->cbSize != KTP_TOOLINFO_V2_SIZE || pTI->lParam == 0) return;
  auto* pExtended = reinterpret_cast<KTPTOOLINFOEXTENDED*>(pTI->lParam);
  // Title and body go together: if either is empty, neither is stored. Old strings are freed
  // first, so filling the same extended record again does not leak them.
  if (!strDescription.IsEmpty() && !strTitle.IsEmpty()) {
    std::free(pExtended->lpszBody);
    std::free(pExtended->lpszTitle);
    pExtended->lpszBody = DuplicateText(strDescription);
    pExtended->lpszTitle = DuplicateText(strTitle);
  }
  pExtended->pImageManager = pImageManager;
}

// ---- CStandardToolTip --------------------------------------------------------

LRESULT CKTPToolTipContext::CStandardToolTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The window returned here is also the one RelayToToolTip addresses its message to, so the
  // control's own answer goes through KTPToolTipStandIn first.
  if (message == TTM_WINDOWFROMPOINT) {
    const HWND hWnd = reinterpret_cast<HWND>(CToolTipCtrl::WindowProc(message, wParam, lParam));
    return reinterpret_cast<LRESULT>(KTPToolTipStandIn(hWnd));
  }
  return CToolTipCtrl::WindowProc(message, wParam, lParam);
}
