// The toolbar skin object: background, buttons by state, images, texts,
// drop-down arrows and separators from the skin, with the control's
// custom-draw notifications around each.
#include "toolkit/skin/controls/containers/KTPSkinObjectToolBar.h"

#include <algorithm>
#include <vector>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/skin/images/KTPSkinDrawingTools.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinManagerClass.h"
#include "toolkit/skin/manager/KTPSkinManagerMetrics.h"
#include "toolkit/skin/controls/base/KTPSkinObjectPaintDC.h"
#include "toolkit/skin/images/KTPSkinPixelBuffer.h"

// Paints a toolbar window with skin parts instead of the control's own drawing. WM_PAINT and
// WM_PRINTCLIENT both end in DrawToolBar, which composes the whole client area in a buffer and
// walks the buttons by index. For a button, DrawButton first asks the parent through custom draw,
// then LayOutButton turns the answer into one CButtonLayout that the background, image, label and
// arrow steps read, so they agree on positions. Button data is fetched from the control at every
// paint; only the parent's kind and the alpha test of image lists are remembered. Parent handlers
// may destroy the window, hence the IsWindow checks after notifications.
IMPLEMENT_DYNCREATE(CKTPSkinObjectToolBar, CKTPSkinObjectFrame)

BEGIN_MESSAGE_MAP(CKTPSkinObjectToolBar, CKTPSkinObjectFrame)
  ON_MESSAGE(WM_PAINT, &CKTPSkinObjectToolBar::OnPaintMessage)
  ON_MESSAGE(WM_PRINTCLIENT, &CKTPSkinObjectToolBar::OnPrintClientMessage)
  ON_MESSAGE(WM_ERASEBKGND, &CKTPSkinObjectToolBar::OnEraseBkgndMessage)
END_MESSAGE_MAP()

namespace {

// Parents whose toolbars draw shell artwork the skin has no parts for.
const LPCWSTR kNativeHostParents[] = {L"Breadcrumb Parent", L"TravelBand", L"msctls_progress32", L"Search Control"};

// nIndex is the button's position, not its command id; ButtonText below takes the command id
// instead. The structure is cleared first, so a failed call leaves zeros rather than stack
// contents.
BOOL GetButton(HWND hWnd, int nIndex, TBBUTTON* pButton) {
  *pButton = TBBUTTON{};
  return ::SendMessageW(hWnd, TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(pButton)) != 0;
}

// Returns FALSE when the control gives no rectangle, which it does for hidden buttons; callers
// must test the result before using the rectangle.
BOOL GetItemRect(HWND hWnd, int nIndex, CRect* pRect) {
  return ::SendMessageW(hWnd, TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(pRect)) != 0;
}

// The button's text, of any length; empty when it has none.
CString ButtonText(HWND hWnd, int idCommand) {
  CString strText;
  // With a null buffer the message only returns the length without the terminator, or -1 when it
  // fails, so the buffer is made for positive lengths only and gets one extra character.
  const LRESULT nLength = ::SendMessageW(hWnd, TB_GETBUTTONTEXTW, static_cast<WPARAM>(idCommand), 0);
  if (nLength > 0) {
    // The control copies the whole text whatever the buffer: ask its length first.
    std::vector<wchar_t> buffer(static_cast<size_t>(nLength) + 1, L'\0');
    ::SendMessageW(hWnd, TB_GETBUTTONTEXTW, static_cast<WPARAM>(idCommand), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.back() = 0;
    strText = buffer.data();
  }
  if (!strText.IsEmpty()) return strText;
  // The ANSI text is a second try, made only when the Unicode query gave nothing and the control
  // answers that it works in ANSI.
  if (::SendMessageW(hWnd, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(hWnd), NF_QUERY) != NFR_ANSI) return strText;
  const LRESULT nAnsiLength = ::SendMessageW(hWnd, TB_GETBUTTONTEXTA, static_cast<WPARAM>(idCommand), 0);
  if (nAnsiLength <= 0) return strText;
  std::vector<char> ansi(static_cast<size_t>(nAnsiLength) + 1, '\0');
  ::SendMessageW(hWnd, TB_GETBUTTONTEXTA, static_cast<WPARAM>(idCommand), reinterpret_cast<LPARAM>(ansi.data()));
  ansi.back() = 0;
  // A source length of -1 makes the count include the terminating null, so the second call fills a
  // buffer of exactly nWide characters and the result can be used as a C string.
  const int nWide = ::MultiByteToWideChar(CP_THREAD_ACP, 0, ansi.data(), -1, nullptr, 0);
  if (nWide <= 0) return strText;
  std::vector<wchar_t> wide(static_cast<size_t>(nWide), L'\0');
  ::MultiByteToWideChar(CP_THREAD_ACP, 0, ansi.data(), -1, wide.data(), nWide);
  return CString(wide.data());
}

}  // namespace

CKTPSkinObjectToolBar::CKTPSkinObjectToolBar() { m_strClassName = L"TOOLBAR"; }

// Answers FALSE only when three things hold together: desktop composition is on, the manager
// exists without the ktpSkinApplyFrame option, and the window's class path contains the given
// chain. The cheap tests come first, so the path is built only when it can matter.
BOOL CKTPSkinObjectToolBar::QueryDrawingEnabled() {
  // The address bar of shell folders paints its own glass band.
  CKTPWinThemeWrapper theme;
  if (theme.IsCompositionEnabled() && m_pManager && !(m_pManager->GetApplyOptions() & ktpSkinApplyFrame) &&
      KTPSkinGetWindowClassPath(m_hWnd, TRUE).Find(L"/#32770/WorkerW/ReBarWindow32") >= 0)
    return FALSE;
  return TRUE;
}

// Tells whether room for an arrow is needed at all. BTNS_WHOLEDROPDOWN is enough by itself;
// BTNS_DROPDOWN counts only if the toolbar has TBSTYLE_EX_DRAWDDARROWS.
BOOL CKTPSkinObjectToolBar::IsDropDownButton(const TBBUTTON& button) const {
  if (button.fsStyle & BTNS_WHOLEDROPDOWN) return TRUE;
  return (button.fsStyle & BTNS_DROPDOWN) &&
         (::SendMessageW(m_hWnd, TB_GETEXTENDEDSTYLE, 0, 0) & TBSTYLE_EX_DRAWDDARROWS);
}

// The narrower case, with an arrow section of its own. Every split button is also a drop-down
// button by the test above, but a BTNS_WHOLEDROPDOWN button is never split; DrawButton relies on
// this to draw the separate arrow only for unsplit ones.
BOOL CKTPSkinObjectToolBar::IsSplitButton(const TBBUTTON& button) const {
  return (button.fsStyle & BTNS_DROPDOWN) && !(button.fsStyle & BTNS_WHOLEDROPDOWN) &&
         (::SendMessageW(m_hWnd, TB_GETEXTENDEDSTYLE, 0, 0) & TBSTYLE_EX_DRAWDDARROWS);
}

// Maps custom-draw flags to the skin's state number. Several flags may be set at once, so the
// order decides: disabled wins over pressed, pressed over checked, checked over hot. A checked
// button under the mouse therefore gets 5, not 2.
int CKTPSkinObjectToolBar::GetButtonState(UINT nItemState) {
  if (nItemState & CDIS_DISABLED) return 4;
  if (nItemState & CDIS_SELECTED) return 3;
  if (nItemState & CDIS_CHECKED) return 5;
  if (nItemState & CDIS_HOT) return 2;
  return 1;
}

// Fills in the header and stage and sends the caller's own structure, so whatever the parent
// changes in it is there for the caller to read afterwards. The caller must set the DC, rectangle
// and item fields first. Without a parent the answer is CDRF_DODEFAULT, and painting goes on
// normally.
LRESULT CKTPSkinObjectToolBar::NotifyCustomDraw(DWORD dwDrawStage, NMTBCUSTOMDRAW* pCustomDraw) {
  pCustomDraw->nmcd.hdr.hwndFrom = m_hWnd;
  pCustomDraw->nmcd.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
  pCustomDraw->nmcd.hdr.code = static_cast<UINT>(NM_CUSTOMDRAW);
  pCustomDraw->nmcd.dwDrawStage = dwDrawStage;
  const HWND hParent = ::GetParent(m_hWnd);
  if (!hParent) return CDRF_DODEFAULT;
  return ::SendMessageW(hParent, WM_NOTIFY, pCustomDraw->nmcd.hdr.idFrom, reinterpret_cast<LPARAM>(pCustomDraw));
}

// Moves the tooltip's tool rectangles to where the buttons are now; it runs at each skinned
// WM_PAINT, before drawing. The tooltip finds a tool by the pair hwnd and uId, so uId must be the
// command id and hwnd the toolbar. Hidden buttons and separators are passed over.
void CKTPSkinObjectToolBar::UpdateToolTipRects() {
  if (!(GetStyle() & TBSTYLE_TOOLTIPS)) return;
  const auto hToolTip = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, TB_GETTOOLTIPS, 0, 0));
  if (!hToolTip) return;
  const int nCount = static_cast<int>(::SendMessageW(m_hWnd, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < nCount; ++i) {
    TBBUTTON button;
    if (!GetButton(m_hWnd, i, &button) || (button.fsState & TBSTATE_HIDDEN) || (button.fsStyle & BTNS_SEP)) continue;
    TOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = m_hWnd;
    ti.uId = static_cast<UINT_PTR>(button.idCommand);
    CRect rc;
    if (GetItemRect(m_hWnd, i, &rc)) ti.rect = rc;
    ::SendMessageW(hToolTip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
  }
}

// Applies only to toolbars whose class path contains the given dialog chain. The fill goes to the
// owner window's own DC and covers its whole client area, so it does not pass through the
// toolbar's buffer.
void CKTPSkinObjectToolBar::FillDialogViewBackground() {
  if (KTPSkinGetWindowClassPath(m_hWnd, TRUE).Find(L"/#32770/ViewControlClass") < 0) return;
  const HWND hOwner = CWnd::GetSafeOwner(nullptr);
  if (!hOwner) return;
  if (HDC hDC = ::GetDC(hOwner)) {
    CRect rc;
    ::GetClientRect(hOwner, &rc);
    CDC::FromHandle(hDC)->FillSolidRect(&rc, GetColor(COLOR_BTNFACE));
    ::ReleaseDC(hOwner, hDC);
  }
}

void CKTPSkinObjectToolBar::DrawToolBar(CDC* pDC) {
  // The handle is kept in a local so that the checks after each call into the parent still ask
  // about the window this painting began with.
  const HWND hWnd = m_hWnd;
  CRect rcClient;
  ::GetClientRect(hWnd, &rcClient);
  CKTPBufferDC buffer(pDC->m_hDC, rcClient);

  // -1 means not yet determined. The parent's class is compared once and the answer, 0 or 1, is
  // kept for later paints. A window class name has at most 256 characters, so 257 holds it with
  // its terminator.
  if (m_nNativeHost == -1) {
    m_nNativeHost = 0;
    wchar_t szClass[257] = {};
    if (::GetClassNameW(::GetParent(hWnd), szClass, 257))
      for (LPCWSTR lpszHost : kNativeHostParents)
        if (wcscmp(szClass, lpszHost) == 0) m_nNativeHost = 1;
  }
  if (m_nNativeHost == 1) {
    // Common controls accept a DC in WM_PAINT's wParam and draw into it, so the control's own
    // picture still arrives through the buffer.
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(buffer.m_hDC), 0);
    if (!::IsWindow(hWnd)) buffer.Discard();
    return;
  }

  buffer.FillSolidRect(&rcClient, GetColor(COLOR_BTNFACE));
  // The parent's background goes over the plain fill, so the face colour remains wherever the
  // parent paints nothing.
  if (GetStyle() & TBSTYLE_TRANSPARENT) DrawParentBackground(&buffer);
  CKTPSkinWindowFont font(hWnd, buffer.m_hDC);
  NMTBCUSTOMDRAW cd{};
  cd.nmcd.hdc = buffer.m_hDC;
  cd.nmcd.rc = rcClient;
  const LRESULT nAnswer = NotifyCustomDraw(CDDS_PREPAINT, &cd);
  if (!::IsWindow(hWnd)) {
    buffer.Discard();
    return;
  }
  // CDRF_SKIPDEFAULT drops the separators and buttons, but not the background already in the
  // buffer, nor the post-paint notification below if the parent asked for it.
  if (!(nAnswer & CDRF_SKIPDEFAULT)) {
    FillDialogViewBackground();
    CKTPSkinManagerClass* pClass = GetSkinClass();
    const BOOL bVertSeparators = (::GetWindowLongPtrW(::GetParent(hWnd), GWL_STYLE) & 0x5000) != 0;
    const int nCount = static_cast<int>(::SendMessageW(hWnd, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i) {
      TBBUTTON button;
      if (!GetButton(hWnd, i, &button) || (button.fsState & TBSTATE_HIDDEN)) continue;
      if (button.fsStyle & BTNS_SEP) {
        CRect rc;
        if (!pClass || !GetItemRect(hWnd, i, &rc)) continue;
        if (bVertSeparators) {
          // Turned by a right angle about its lower left corner.
          const CRect rcTurned(rc.left, rc.bottom - rc.Width(), rc.left + rc.Height(), rc.bottom);
          pClass->DrawThemeBackground(&buffer, kPartSeparatorVert, 0, &rcTurned);
        } else {
          // A separator wider than high lies between the rows of a vertical
          // or wrapped toolbar: the skin's lying separator.
          pClass->DrawThemeBackground(&buffer, rc.Width() > rc.Height() ? kPartSeparatorVert : kPartSeparator, 0, &rc);
        }
        continue;
      }
      // DrawButton notifies the parent, so the window may be gone when it returns; the loop must
      // stop before it sends another message to it.
      DrawButton(&buffer, i);
      if (!::IsWindow(hWnd)) {
        buffer.Discard();
        return;
      }
    }
  }
  if (nAnswer & CDRF_NOTIFYPOSTPAINT) {
    // The structure is built afresh because the parent may have changed its fields during the
    // pre-paint notification.
    cd = NMTBCUSTOMDRAW{};
    cd.nmcd.hdc = buffer.m_hDC;
    cd.nmcd.rc = rcClient;
    NotifyCustomDraw(CDDS_POSTPAINT, &cd);
    if (!::IsWindow(hWnd)) buffer.Discard();
  }
}

void CKTPSkinObjectToolBar::DrawParentBackground(CDC* pDC) {
  // A transparent toolbar lies on its parent's background (a rebar band, a
  // dialog's face): the parent paints the part under the toolbar into the
  // buffer, moved so that its coordinates land where they belong.
  const HWND hParent = ::GetParent(m_hWnd);
  if (!hParent) return;
  POINT ptOrigin{0, 0};
  ::MapWindowPoints(m_hWnd, hParent, &ptOrigin, 1);
  // The saved state takes back the moved origin along with anything the parent's handlers leave
  // selected in the DC; without it the buttons would be drawn displaced.
  const int nSaved = ::SaveDC(pDC->m_hDC);
  POINT ptOld{};
  ::OffsetViewportOrgEx(pDC->m_hDC, -ptOrigin.x, -ptOrigin.y, &ptOld);
  ::SendMessageW(hParent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(pDC->m_hDC), 0);
  ::SendMessageW(hParent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(pDC->m_hDC), PRF_CLIENT);
  ::RestoreDC(pDC->m_hDC, nSaved);
}

// Where the parts of one button go, worked out once for its painting: the
// box inside the edges, the text box, the image's size and padding.
struct CKTPSkinObjectToolBar::CButtonLayout {
  // A copy taken at the start of the button's painting; the drawing steps use it for styles and
  // the command id.
  TBBUTTON button{};
  CRect rcButton;
  int nIndex = -1;
  // The state the parent left after its pre-paint notification.
  UINT nItemState = 0;
  BOOL bList = FALSE;
  // bSplit implies bDropDown; cxDropDown is nonzero only for split buttons.
  BOOL bSplit = FALSE;
  BOOL bDropDown = FALSE;
  // Pressed or checked content moves one pixel down and right.
  BOOL bOffset = FALSE;
  BOOL bImage = FALSE;
  int cxEdge = 2;
  int cyEdge = 2;
  int cxDropDown = 0;
  DWORD dwPadding = 0;
  // The content's origin and the text box's size.
  int x0 = 0;
  int y0 = 0;
  int tw = 0;
  int th = 0;
  // The image's padding and size.
  int px = 0;
  int py = 0;
  int iw = 0;
  int ih = 0;
};

// Paints one button in a fixed order: parent's pre-paint, layout, background, image, label, arrow,
// parent's post-paint. Each step draws over the one before. If the control gives no data or no
// rectangle, nothing is drawn and the parent hears nothing about the button.
void CKTPSkinObjectToolBar::DrawButton(CDC* pDC, int nIndex) {
  const HWND hWnd = m_hWnd;
  CButtonLayout layout;
  layout.nIndex = nIndex;
  if (!GetButton(hWnd, nIndex, &layout.button) || !GetItemRect(hWnd, nIndex, &layout.rcButton)) return;
  CKTPSkinManagerMetrics* pMetrics = GetMetrics();
  layout.cxEdge = pMetrics ? pMetrics->m_cxEdge : 2;
  layout.cyEdge = pMetrics ? pMetrics->m_cyEdge : 2;
  layout.bList = (GetStyle() & TBSTYLE_LIST) != 0;
  const TBBUTTON& button = layout.button;
  const CRect& rcButton = layout.rcButton;

  UINT nItemState = 0;
  if (nIndex == static_cast<int>(::SendMessageW(hWnd, TB_GETHOTITEM, 0, 0))) nItemState |= CDIS_HOT;
  if (button.fsState & TBSTATE_PRESSED) nItemState |= CDIS_SELECTED;
  if (button.fsState & TBSTATE_CHECKED) nItemState |= CDIS_CHECKED;
  if (!(button.fsState & TBSTATE_ENABLED)) nItemState |= CDIS_DISABLED;
  NMTBCUSTOMDRAW cd{};
  cd.nmcd.hdc = pDC->m_hDC;
  cd.nmcd.rc = rcButton;
  cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(button.idCommand);
  cd.nmcd.uItemState = nItemState;
  cd.nmcd.lItemlParam = static_cast<LPARAM>(button.dwData);
  // Only the size of this box counts: LayOutButton takes its width and height and ignores its
  // origin, so the parent can resize the text area but not move it. A 60 x 22 button with edges of
  // 2 offers 56 x 18.
  cd.rcText = CRect(0, 0, rcButton.Width() - 2 * layout.cxEdge, rcButton.Height() - 2 * layout.cyEdge);
  const LRESULT nAnswer = NotifyCustomDraw(CDDS_ITEMPREPAINT, &cd);
  if (!::IsWindow(hWnd)) return;
  // The parent may have changed the state the button is drawn in.
  layout.nItemState = cd.nmcd.uItemState;

  if (!(nAnswer & CDRF_SKIPDEFAULT)) {
    LayOutButton(layout, cd.rcText, nAnswer);
    if (!(nAnswer & TBCDRF_NOEDGES)) DrawButtonBackground(pDC, layout);
    if (layout.bImage) DrawLaidOutButtonImage(pDC, layout);
    DrawButtonLabel(pDC, layout);
    if (layout.bDropDown && !layout.bSplit) DrawButtonDropDownArrow(pDC, layout);
  }

  // Tested outside the skip branch, so a parent that drew the button itself can still get the
  // post-paint call. The fields are set again because its pre-paint handler may have altered them.
  if (nAnswer & CDRF_NOTIFYPOSTPAINT) {
    cd.nmcd.hdc = pDC->m_hDC;
    cd.nmcd.rc = rcButton;
    cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(button.idCommand);
    NotifyCustomDraw(CDDS_ITEMPOSTPAINT, &cd);
  }
}

// Works out positions from the button's rectangle, the parent's text box and the answer flags. It
// needs button, rcButton, nItemState, bList and the edges filled in beforehand, and draws nothing.
void CKTPSkinObjectToolBar::LayOutButton(CButtonLayout& layout, const RECT& rcText, LRESULT nAnswer) {
  CKTPDpi* pDpi = KTPDpiHelper();
  const TBBUTTON& button = layout.button;
  const CRect& rcButton = layout.rcButton;
  const int cxEdge = layout.cxEdge;
  const int cyEdge = layout.cyEdge;
  const BOOL bList = layout.bList;
  layout.bOffset = (layout.nItemState & (CDIS_SELECTED | CDIS_CHECKED)) && !(nAnswer & TBCDRF_NOOFFSET);
  layout.x0 = rcButton.left + cxEdge;
  layout.y0 = rcButton.top + cyEdge;
  int nWidth = rcButton.Width() - 2 * cxEdge;
  layout.tw = rcText.right - rcText.left;
  layout.th = rcText.bottom - rcText.top;
  layout.bSplit = IsSplitButton(button);
  layout.cxDropDown = layout.bSplit ? ::GetSystemMetrics(SM_CXMENUCHECK) : 0;
  layout.bDropDown = IsDropDownButton(button);
  // The arrow's room comes off both widths. The image width loses 5 in either case; the text loses
  // the whole arrow section on a split button and 5 on others.
  if (layout.bDropDown) {
    nWidth -= 5;
    layout.tw -= layout.bSplit ? layout.cxDropDown : 5;
  }
  layout.dwPadding = static_cast<DWORD>(::SendMessageW(m_hWnd, TB_GETPADDING, 0, 0));
  // The padding covers both sides and includes the edges, which y0 has already skipped. Padding 6
  // with edges of 2 gives (6 - 4) / 2 = 1; padding smaller than the edges is held at 0.
  layout.py = std::max(0, (static_cast<int>(HIWORD(layout.dwPadding)) - 2 * cyEdge) / 2);
  const auto hImages = reinterpret_cast<HIMAGELIST>(::SendMessageW(m_hWnd, TB_GETIMAGELIST, 0, 0));
  layout.iw = pDpi->ScaleX(16);
  layout.ih = pDpi->ScaleY(16);
  if (hImages) ImageList_GetIconSize(hImages, &layout.iw, &layout.ih);
  // Centres the image inside the edges: a 40-pixel button with edges of 2 and a 16-pixel image
  // gives (36 - 16) / 2 = 10, so the image starts 12 from the left with 12 free on the right. List
  // buttons use half the padding instead. A split button centres over its main part: 55 wide with
  // a 15-pixel arrow gives (4 - 16 - 15 + 46) / 2 = 9, close to the middle of the remaining 40.
  layout.px = (nWidth - layout.iw) / 2;
  if (bList)
    layout.px = LOWORD(layout.dwPadding) / 2;
  else if (layout.bSplit)
    layout.px = (2 * cxEdge - layout.iw - layout.cxDropDown + nWidth) / 2;
  if (layout.bOffset) {
    ++layout.px;
    ++layout.py;
  }
  // Only an autosized list button marked I_IMAGENONE gives up the image's room, letting its text
  // start at the left edge. Other list buttons without an image keep the gap, so their texts stay
  // in line.
  layout.bImage = !(bList && button.iBitmap == I_IMAGENONE && (button.fsStyle & BTNS_AUTOSIZE));
}

void CKTPSkinObjectToolBar::DrawButtonBackground(CDC* pDC, const CButtonLayout& layout) {
  CKTPSkinManagerClass* pClass = GetSkinClass();
  if (!pClass) return;
  const CRect& rcButton = layout.rcButton;
  const int nState = GetButtonState(layout.nItemState);
  // The two parts meet at right - cxDropDown without overlapping and share one state, so both
  // halves light up or sink together. The skin's drop-down part stands in for the arrow here,
  // which is why DrawButton draws none for split buttons.
  if (layout.bSplit) {
    const CRect rcMain(rcButton.left, rcButton.top, rcButton.right - layout.cxDropDown, rcButton.bottom);
    const CRect rcArrow(rcButton.right - layout.cxDropDown, rcButton.top, rcButton.right, rcButton.bottom);
    pClass->DrawThemeBackground(pDC, kPartSplitButton, nState, &rcMain);
    pClass->DrawThemeBackground(pDC, kPartSplitButtonDropDown, nState, &rcArrow);
  } else {
    pClass->DrawThemeBackground(pDC, kPartButton, nState, &rcButton);
  }
}

void CKTPSkinObjectToolBar::DrawLaidOutButtonImage(CDC* pDC, const CButtonLayout& layout) {
  const CRect& rcButton = layout.rcButton;
  int x = layout.x0;
  int y = layout.y0;
  int yImage = y + layout.py;
  if (layout.bList) {
    if (rcButton.Height() <= layout.ih + static_cast<int>(HIWORD(layout.dwPadding))) y = layout.y0 - layout.cyEdge;
    // When the button is no wider than image plus padding, the edge is not added as well, or the
    // image would sit too far right. With a 16-pixel image and padding 7, a 23-pixel button puts
    // it at 7 / 2 = 3 from the left, leaving 4 on the right.
    if (rcButton.Width() <= layout.iw + static_cast<int>(LOWORD(layout.dwPadding))) x = layout.x0 - layout.cxEdge;
    // Beside the text, the image sits on the text's middle line.
    yImage = rcButton.top + (rcButton.Height() - layout.ih) / 2 + (layout.bOffset ? 1 : 0);
  }
  DrawButtonImage(pDC, x + layout.px, yImage, layout.nIndex, layout.nItemState);
}

void CKTPSkinObjectToolBar::DrawButtonLabel(CDC* pDC, const CButtonLayout& layout) {
  const HWND hWnd = m_hWnd;
  const BOOL bList = layout.bList;
  // Toolbars without text rows, and buttons of mixed toolbars without
  // BTNS_SHOWTEXT, keep their text for the tooltip.
  const LRESULT nRows = ::SendMessageW(hWnd, TB_GETTEXTROWS, 0, 0);
  const DWORD dwExStyle = static_cast<DWORD>(::SendMessageW(hWnd, TB_GETEXTENDEDSTYLE, 0, 0));
  const BOOL bShowText =
      nRows > 0 && !(bList && (dwExStyle & TBSTYLE_EX_MIXEDBUTTONS) && !(layout.button.fsStyle & BTNS_SHOWTEXT));
  const CString strText = bShowText ? ButtonText(hWnd, layout.button.idCommand) : CString();
  if (strText.IsEmpty()) return;
  int x0 = layout.x0;
  int y0 = layout.y0;
  int tw = layout.tw;
  int th = layout.th;
  if (layout.bOffset) {
    ++x0;
    // Only list buttons need the extra pixel down here. For the others py was already raised by
    // one in LayOutButton and is added to y0 below, so a second step would move the text two
    // pixels.
    if (bList) ++y0;
  }
  // Beside an image the text begins after the image and two edges, and its box shrinks by the same
  // amount so the right end stays put. Below an image the same is done with the heights.
  if (bList && layout.bImage) {
    x0 += layout.iw + 2 * layout.cxEdge;
    tw -= layout.iw + 2 * layout.cxEdge;
  } else if (!bList) {
    y0 += layout.ih + layout.py;
    th -= layout.ih + layout.py;
  }
  UINT nFormat = 0;
  if (nRows < 2)
    nFormat = bList ? (DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS) : (DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  else
    nFormat = bList ? (DT_VCENTER | DT_SINGLELINE | DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS)
                    : (DT_CENTER | DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(GetColor(!(layout.nItemState & CDIS_DISABLED) ? COLOR_BTNTEXT : COLOR_BTNSHADOW));
  // Narrow buttons can leave no width once the image and arrow are taken off; then no text is
  // drawn.
  if (tw > 0) {
    CKTPDpi* pDpi = KTPDpiHelper();
    CRect rcText(x0 + pDpi->ScaleX(1), y0 + pDpi->ScaleY(1), x0 + tw + pDpi->ScaleX(1), y0 + th + pDpi->ScaleY(1));
    KTPSkinDrawText(pDC->m_hDC, strText, strText.GetLength(), &rcText, nFormat);
  }
}

void CKTPSkinObjectToolBar::DrawButtonDropDownArrow(CDC* pDC, const CButtonLayout& layout) {
  CKTPDpi* pDpi = KTPDpiHelper();
  CRect rcArrow = layout.rcButton;
  rcArrow.left = layout.rcButton.right - pDpi->ScaleX(14);
  // The arrow moves for the pressed state only, while image and text also move when the button is
  // checked.
  if (layout.nItemState & CDIS_SELECTED) rcArrow.OffsetRect(pDpi->ScaleX(1), pDpi->ScaleY(1));
  DrawDropDownArrow(pDC, rcArrow, GetColor(!(layout.nItemState & CDIS_DISABLED) ? COLOR_BTNTEXT : COLOR_BTNSHADOW));
}

void CKTPSkinObjectToolBar::DrawDropDownArrow(CDC* pDC, CRect rc, COLORREF clr) {
  // A downward chevron, two pixels thick, centred in rc: the shape the
  // skins give the drop-down part of split buttons.
  CKTPDpi* pDpi = KTPDpiHelper();
  const CPoint c = rc.CenterPoint();
  const int h = std::max(2, pDpi->ScaleX(3));
  CKTPPenDC pen(pDC->m_hDC, clr);
  for (int d = 0; d < 2; ++d) {
    // With c at (10, 10) and h = 3 the first line runs (7, 9), (10, 12), (14, 8). Polyline leaves
    // out its last point, so the line really ends at (13, 9), level with the left end; that is why
    // the third point lies one step further out and up. The second pass repeats the line one pixel
    // lower.
    const POINT pts[3] = {{c.x - h, c.y - h / 2 + d}, {c.x, c.y - h / 2 + h + d}, {c.x + h + 1, c.y - h / 2 - 1 + d}};
    ::Polyline(pDC->m_hDC, pts, 3);
  }
}

// For callers without a custom-draw state: reads the state from the control and passes it on.
// Pressed is left out because the choice of image in the other overload does not depend on it.
void CKTPSkinObjectToolBar::DrawButtonImage(CDC* pDC, int x, int y, int nIndex) {
  TBBUTTON button;
  if (!GetButton(m_hWnd, nIndex, &button)) return;
  UINT nItemState = 0;
  if (nIndex == static_cast<int>(::SendMessageW(m_hWnd, TB_GETHOTITEM, 0, 0))) nItemState |= CDIS_HOT;
  if (button.fsState & TBSTATE_CHECKED) nItemState |= CDIS_CHECKED;
  if (!(button.fsState & TBSTATE_ENABLED)) nItemState |= CDIS_DISABLED;
  DrawButtonImage(pDC, x, y, nIndex, nItemState);
}

void CKTPSkinObjectToolBar::DrawButtonImage(CDC* pDC, int x, int y, int nIndex, UINT nItemState) {
  TBBUTTON button;
  if (!GetButton(m_hWnd, nIndex, &button)) return;
  HIMAGELIST hImages = nullptr;
  BOOL bGrey = FALSE;
  // Disabled is tested first, so a disabled button never takes the hot image even under the mouse.
  // Without a disabled list the normal image is used and greyed; without a hot list it is used as
  // it is.
  if (nItemState & CDIS_DISABLED) {
    hImages = reinterpret_cast<HIMAGELIST>(::SendMessageW(m_hWnd, TB_GETDISABLEDIMAGELIST, 0, 0));
    bGrey = hImages == nullptr;
  } else if (nItemState & (CDIS_HOT | CDIS_CHECKED)) {
    hImages = reinterpret_cast<HIMAGELIST>(::SendMessageW(m_hWnd, TB_GETHOTIMAGELIST, 0, 0));
  }
  if (!hImages) hImages = reinterpret_cast<HIMAGELIST>(::SendMessageW(m_hWnd, TB_GETIMAGELIST, 0, 0));
  // I_IMAGECALLBACK, I_IMAGENONE and other negative indexes have no image.
  if (!hImages || button.iBitmap < 0 || button.iBitmap >= ImageList_GetImageCount(hImages)) return;

  IMAGELISTDRAWPARAMS params{};
  params.cbSize = sizeof(params);
  params.himl = hImages;
  params.i = button.iBitmap;
  params.hdcDst = pDC->m_hDC;
  params.x = x;
  params.y = y;
  params.rgbBk = GetColor(COLOR_BTNFACE);
  params.rgbFg = CLR_DEFAULT;
  params.fStyle = ILD_TRANSPARENT;
  if (!bGrey) {
    ImageList_DrawIndirect(&params);
    return;
  }
  // The version has its major number in the high word, so this asks for 6.0 or later, which
  // ILS_SATURATE needs. Older libraries and image lists without alpha get the embossed look
  // instead.
  if (CKTPSystemVersion::GetComCtlVersion() >= static_cast<DWORD>(MAKELONG(0, 6)) && IsAlphaImageList(hImages)) {
    params.fState = ILS_SATURATE;
    ImageList_DrawIndirect(&params);
    return;
  }
  int cx = 0;
  int cy = 0;
  ImageList_GetIconSize(hImages, &cx, &cy);
  DrawEmbossed(pDC, hImages, button.iBitmap, x, y, cx, cy);
}

// Decides by the list's bitmap: 32 bits per pixel, no background colour, and alpha values actually
// found in it. The answer is stored per image list handle, so the pixel scan runs only the first
// time a list is met.
BOOL CKTPSkinObjectToolBar::IsAlphaImageList(HIMAGELIST hImages) {
  int nAlpha = 0;
  if (m_mapAlphaImageLists.Lookup(reinterpret_cast<UINT_PTR>(hImages), nAlpha)) return nAlpha == 1;
  nAlpha = 0;
  IMAGEINFO info{};
  BITMAP bm{};
  if (ImageList_GetImageInfo(hImages, 0, &info) && info.hbmImage &&
      ::GetObjectW(info.hbmImage, sizeof(bm), &bm) && bm.bmBitsPixel == 32 &&
      ImageList_GetBkColor(hImages) == CLR_NONE) {
    int nHasAlpha = 0;
    // The premultiplied copy is not wanted, only the flag reported with it, so the copy is deleted
    // at once. The list's own bitmap is left alone.
    if (HBITMAP hCopy = CKTPImageManager::PreMultiplyAlphaBitmap(info.hbmImage, &nHasAlpha)) ::DeleteObject(hCopy);
    nAlpha = nHasAlpha ? 1 : 0;
  }
  m_mapAlphaImageLists.SetAt(reinterpret_cast<UINT_PTR>(hImages), nAlpha);
  return nAlpha == 1;
}

void CKTPSkinObjectToolBar::DrawEmbossed(CDC* pDC, HIMAGELIST hImages, int nImage, int x, int y, int cx, int cy) {
  // The image's dark shape, stamped in the highlight colour one pixel down
  // and right and in the shadow colour in place. The shape is read from the
  // image drawn over black and over white, so masked and alpha image lists
  // give the same result whatever the skin's colours; light pixels (the
  // image's own highlights) and mostly transparent ones are not ink.
  if (cx <= 0 || cy <= 0) return;
  CKTPSkinPixelBuffer overBlack(cx, cy);
  CKTPSkinPixelBuffer overWhite(cx, cy);
  if (!overBlack.IsValid() || !overWhite.IsValid()) return;
  overBlack.Fill(RGB(0, 0, 0));
  overWhite.Fill(RGB(255, 255, 255));
  ImageList_Draw(hImages, nImage, overBlack.GetDC(), 0, 0, ILD_TRANSPARENT);
  ImageList_Draw(hImages, nImage, overWhite.GetDC(), 0, 0, ILD_TRANSPARENT);
  ::GdiFlush();
  // Monochrome rows are word aligned; a set bit is white (no ink).
  const int nStride = ((cx + 15) / 16) * 2;
  // Starts with every bit set, meaning no ink anywhere; the loop clears the bits of ink pixels.
  // The stride rounds up to whole words: 16 pixels take 2 bytes, 17 take 4.
  std::vector<BYTE> mask(static_cast<size_t>(nStride) * cy, 0xFF);
  for (int row = 0; row < cy; ++row)
    for (int col = 0; col < cx; ++col) {
      const DWORD b = overBlack.At(col, row);
      const DWORD w = overWhite.At(col, row);
      // Coverage from the difference the background makes, per channel.
      const int nAlpha = 255 - (static_cast<int>(w & 0xFF) - static_cast<int>(b & 0xFF));
      // An opaque pixel looks the same over black and white and gives 255; an untouched one
      // differs by 255 and gives 0. Anything under about half coverage is left out.
      if (nAlpha < 128) continue;
      const int nLuma = (static_cast<int>((b >> 16) & 0xFF) * 30 + static_cast<int>((b >> 8) & 0xFF) * 59 +
                         static_cast<int>(b & 0xFF) * 11) /
                        100;
      // Over black the colour is already weakened by the coverage, so it is scaled back before the
      // test. Luma 100 at coverage 128 becomes 199 and counts as light, while 100 at full coverage
      // stays 100 and is ink.
      if (nLuma * 255 / nAlpha >= 192) continue;
      // The leftmost pixel is the highest bit: column 10 clears 0x20 in the row's second byte.
      mask[static_cast<size_t>(row) * nStride + col / 8] &= static_cast<BYTE>(~(0x80 >> (col % 8)));
    }
  HBITMAP hMask = ::CreateBitmap(cx, cy, 1, 1, mask.data());
  if (!hMask) return;
  HDC hMaskDC = ::CreateCompatibleDC(pDC->m_hDC);
  if (!hMaskDC) {
    ::DeleteObject(hMask);
    return;
  }
  HGDIOBJ hOldMask = ::SelectObject(hMaskDC, hMask);

  CKTPSkinManagerMetrics* pMetrics = GetMetrics();
  CKTPDpi* pDpi = KTPDpiHelper();
  // Copying from a monochrome DC turns 0 bits into the text colour and 1 bits into the background
  // colour. They must be black and white here, or the raster operation would mix the brush with
  // the destination.
  const COLORREF clrOldText = ::SetTextColor(pDC->m_hDC, RGB(0, 0, 0));
  const COLORREF clrOldBk = ::SetBkColor(pDC->m_hDC, RGB(255, 255, 255));
  // Where the mask is black the brush shows; white keeps the destination.
  constexpr DWORD kRopPSDPxax = 0x00B8074A;
  HBRUSH hHighlight = pMetrics ? pMetrics->m_brTheme[COLOR_BTNHIGHLIGHT] : ::GetSysColorBrush(COLOR_BTNHIGHLIGHT);
  HBRUSH hShadow = pMetrics ? pMetrics->m_brTheme[COLOR_BTNSHADOW] : ::GetSysColorBrush(COLOR_BTNSHADOW);
  // The highlight goes first, so the shadow stamped afterwards covers it where the two overlap and
  // only a light rim remains.
  HGDIOBJ hOldBrush = ::SelectObject(pDC->m_hDC, hHighlight);
  ::BitBlt(pDC->m_hDC, x + pDpi->ScaleX(1), y + pDpi->ScaleY(1), cx, cy, hMaskDC, 0, 0, kRopPSDPxax);
  ::SelectObject(pDC->m_hDC, hShadow);
  ::BitBlt(pDC->m_hDC, x, y, cx, cy, hMaskDC, 0, 0, kRopPSDPxax);
  ::SelectObject(pDC->m_hDC, hOldBrush);
  ::SetTextColor(pDC->m_hDC, clrOldText);
  ::SetBkColor(pDC->m_hDC, clrOldBk);

  ::SelectObject(hMaskDC, hOldMask);
  ::DeleteObject(hMask);
  ::DeleteDC(hMaskDC);
}

// ---- message handlers ---------------------------------------------------------------

LRESULT CKTPSkinObjectToolBar::OnPaintMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  // With skin drawing off, OnPaint takes the message before any paint DC is made here, leaving the
  // update region for it.
  if (!IsDrawingEnabled()) {
    OnPaint();
    return 0;
  }
  CKTPSkinObjectPaintDC dc(this);
  UpdateToolTipRects();
  DrawToolBar(&dc);
  return 0;
}

LRESULT CKTPSkinObjectToolBar::OnPrintClientMessage(WPARAM wParam, LPARAM /*lParam*/) {
  // Printing (a window capture, an animation) shows what the screen shows.
  if (!wParam || !IsDrawingEnabled()) return Default();
  DrawToolBar(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
  return 0;
}

LRESULT CKTPSkinObjectToolBar::OnEraseBkgndMessage(WPARAM wParam, LPARAM lParam) {
  CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
  // These styles, or skin drawing being off, leave erasing to OnEraseBkgnd.
  if ((GetStyle() & (TBSTYLE_TRANSPARENT | TBSTYLE_CUSTOMERASE)) || !IsDrawingEnabled()) return OnEraseBkgnd(pDC);
  // A class background may be a system colour number plus one instead of a brush handle.
  // COLOR_BTNFACE is 15, so the class holds 16 and the skin's brush is m_brTheme[15]. Values
  // outside 1 to 30, real handles included, go to the default procedure.
  const auto nBrush = static_cast<ULONG_PTR>(::GetClassLongPtrW(m_hWnd, GCLP_HBRBACKGROUND));
  CKTPSkinManagerMetrics* pMetrics = GetMetrics();
  if (!pMetrics || nBrush < 1 || nBrush > 30 || !pMetrics->m_brTheme[nBrush - 1] || !pDC)
    return ::DefWindowProcW(m_hWnd, WM_ERASEBKGND, wParam, lParam);
  return EraseWithBrush(pDC, pMetrics->m_brTheme[nBrush - 1]);
}
