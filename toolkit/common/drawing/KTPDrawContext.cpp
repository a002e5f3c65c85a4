/*
 * Ties temporary GDI selections, off-screen buffers and layout changes to C++ scope. Constructors
 * select or create, and keep the handle that SelectObject returned; destructors select that handle
 * back before freeing what they own. The two buffer classes do their visible work on destruction,
 * when the picture is blitted to the destination, so the destination DC has to outlive them.
 * Objects sharing a DC should be destroyed in reverse order of creation, as each puts back what it
 * found. The remaining helpers fetch window rectangles and turn a bitmap into an icon.
 */
#include "toolkit/common/drawing/KTPDrawContext.h"

#include <commctrl.h>

IMPLEMENT_DYNAMIC(CKTPBufferDC, CDC)
IMPLEMENT_DYNAMIC(CKTPBufferDCEx, CDC)

void KTPMatchLayout(HDC hMemDC, HDC hDestDC) {
  if (!hMemDC || !hDestDC) return;
  const DWORD dwLayout = ::GetLayout(hDestDC);
  // GDI_ERROR has all its bits set, so without this exit it would pass the LAYOUT_RTL test below.
  if (dwLayout == GDI_ERROR) return;
  // Set afresh after every selection: a mirrored memory DC is mirrored
  // across the width of its bitmap.
  ::SetLayout(hMemDC, 0);
  if (dwLayout & LAYOUT_RTL) ::SetLayout(hMemDC, dwLayout & ~LAYOUT_BITMAPORIENTATIONPRESERVED);
}

CKTPBitmapDC::~CKTPBitmapDC() { SetBitmap(nullptr); }

void CKTPBitmapDC::SetBitmap(HBITMAP hBitmap) {
  // Going back to the DC's original bitmap first means m_hOldBitmap never holds a bitmap from an
  // earlier call. Passing null therefore just deselects.
  if (m_hOldBitmap && m_hDC) ::SelectObject(m_hDC, m_hOldBitmap);
  m_hOldBitmap = nullptr;
  m_hBitmap = nullptr;
  if (m_hDC && hBitmap) {
    m_hOldBitmap = ::SelectObject(m_hDC, hBitmap);
    m_hBitmap = hBitmap;
  }
}

CKTPBufferDC::CKTPBufferDC(HDC hDestDC, const CRect& rcPaint) : m_hDestDC(hDestDC), m_rect(rcPaint) { Create(); }

CKTPBufferDC::CKTPBufferDC(CPaintDC& paintDC) : m_hDestDC(paintDC.m_hDC), m_rect(paintDC.m_ps.rcPaint) {
  Create();
  // In logical units: a region would be taken in device pixels, which a
  // mirrored buffer counts from the other side.
  if (m_hDC) ::IntersectClipRect(m_hDC, m_rect.left, m_rect.top, m_rect.right, m_rect.bottom);
}

void CKTPBufferDC::Create() {
  // On failure m_hBitmap stays null, which makes the destructor skip the copy.
  if (!Attach(::CreateCompatibleDC(m_hDestDC))) return;
  // Sized to the right and bottom edges, not to width and height, so painters use destination
  // coordinates without an origin shift. For (100,50)-(300,200) the bitmap is 300 by 200, though
  // only 200 by 150 is copied back.
  m_hBitmap = ::CreateCompatibleBitmap(m_hDestDC, m_rect.right, m_rect.bottom);
  if (m_hBitmap) m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
  // A mirrored destination (a right-to-left window) gets a mirrored buffer:
  // text and images drawn into it keep their reading order, and the copy
  // between two mirrored DCs keeps the picture as drawn.
  KTPMatchLayout(m_hDC, m_hDestDC);
}

CKTPBufferDC::~CKTPBufferDC() {
  if (m_hBitmap) {
    // Discard clears m_hDestDC, so only the copy is skipped; the bitmap is still deselected and
    // deleted.
    if (m_hDC && m_hDestDC)
      ::BitBlt(m_hDestDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, m_rect.left, m_rect.top,
               SRCCOPY);
    if (m_hOldBitmap) ::SelectObject(m_hDC, m_hOldBitmap);
  }
  DeleteDC();
  if (m_hBitmap) ::DeleteObject(m_hBitmap);
}

CKTPBufferDCEx::CKTPBufferDCEx(HDC hDestDC, CRect rect) : m_hDestDC(hDestDC), m_rect(rect) {
  if (!Attach(::CreateCompatibleDC(m_hDestDC))) return;
  // Holds just the rectangle: for (100,50)-(300,200) it is 200 by 150, and the viewport origin
  // (-100,-50) puts logical (100,50) on pixel (0,0). The destructor resets that origin so that it
  // can copy from (0,0).
  m_hBitmap = ::CreateCompatibleBitmap(m_hDestDC, m_rect.Width(), m_rect.Height());
  if (m_hBitmap) {
    m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
    ::SetViewportOrgEx(m_hDC, -m_rect.left, -m_rect.top, nullptr);
  }
}

CKTPBufferDCEx::~CKTPBufferDCEx() {
  if (m_hBitmap && m_hDC) {
    ::SetViewportOrgEx(m_hDC, 0, 0, nullptr);
    if (m_hDestDC) ::BitBlt(m_hDestDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, 0, 0, SRCCOPY);
    if (m_hOldBitmap) ::SelectObject(m_hDC, m_hOldBitmap);
  }
  DeleteDC();
  if (m_hBitmap) ::DeleteObject(m_hBitmap);
}

CKTPCompatibleDC::CKTPCompatibleDC(CDC* pDC, CBitmap* pBitmap) {
  Create(pDC, pBitmap ? static_cast<HBITMAP>(pBitmap->m_hObject) : nullptr);
}

CKTPCompatibleDC::CKTPCompatibleDC(CDC* pDC, HBITMAP hBitmap) { Create(pDC, hBitmap); }

void CKTPCompatibleDC::Create(CDC* pDC, HBITMAP hBitmap) {
  Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr));
  m_hBitmap = hBitmap;
  if (m_hDC && hBitmap) m_hOldBitmap = ::SelectObject(m_hDC, hBitmap);
}

CKTPCompatibleDC::~CKTPCompatibleDC() {
  if (!m_hDC) return;
  // A bitmap can be selected into only one DC at a time, so this frees the caller's bitmap for use
  // elsewhere.
  if (m_hOldBitmap) ::SelectObject(m_hDC, m_hOldBitmap);
  DeleteDC();
}

CKTPFontDC::CKTPFontDC(CDC* pDC, CFont* pFont) : m_pDC(pDC) { SetFont(pFont); }

CKTPFontDC::~CKTPFontDC() { ReleaseFont(); }

void CKTPFontDC::SetFont(CFont* pFont) {
  // Restoring first keeps m_hOldFont the DC's own font across repeated calls; a null font simply
  // leaves that one selected.
  ReleaseFont();
  if (m_pDC && pFont && pFont->m_hObject) {
    m_hOldFont = ::SelectObject(m_pDC->m_hDC, pFont->m_hObject);
    m_pFont = pFont;
  }
}

void CKTPFontDC::ReleaseFont() {
  if (m_hOldFont && m_pDC) ::SelectObject(m_pDC->m_hDC, m_hOldFont);
  m_hOldFont = nullptr;
  m_pFont = nullptr;
}

CKTPPenDC::CKTPPenDC(HDC hDC, COLORREF clr) : CKTPPenDC(hDC, PS_SOLID, 1, clr) {}

CKTPPenDC::CKTPPenDC(HDC hDC, int nStyle, int nWidth, COLORREF clr)
    : m_hDC(hDC), m_nStyle(nStyle), m_nWidth(nWidth), m_clr(clr) {
  Select();
}

void CKTPPenDC::Select() {
  if (m_pen.CreatePen(m_nStyle, m_nWidth, m_clr) && m_hDC) m_hOldPen = ::SelectObject(m_hDC, m_pen.m_hObject);
}

CKTPPenDC::~CKTPPenDC() {
  if (m_hOldPen && m_hDC) ::SelectObject(m_hDC, m_hOldPen);
  m_pen.DeleteObject();
}

void CKTPPenDC::Color(COLORREF clr) {
  // The pen has to leave the DC before it is deleted, and m_pen must be empty before Select
  // creates the next one in it.
  if (m_hOldPen && m_hDC) ::SelectObject(m_hDC, m_hOldPen);
  m_hOldPen = nullptr;
  m_pen.DeleteObject();
  m_clr = clr;
  Select();
}

CKTPBrushDC::CKTPBrushDC(HDC hDC, COLORREF clr) : m_hDC(hDC) {
  if (m_brush.CreateSolidBrush(clr) && m_hDC) m_hOldBrush = ::SelectObject(m_hDC, m_brush.m_hObject);
}

CKTPBrushDC::~CKTPBrushDC() {
  if (m_hOldBrush && m_hDC) ::SelectObject(m_hDC, m_hOldBrush);
  m_brush.DeleteObject();
}

CKTPDCSaveState::CKTPDCSaveState(CDC* pDC) : m_pDC(pDC) {
  // The saved level is kept so that RestoreDC returns to exactly this state, dropping any later
  // saves still on the stack.
  if (m_pDC) m_nSavedDC = m_pDC->SaveDC();
}

CKTPDCSaveState::~CKTPDCSaveState() {
  if (m_pDC) m_pDC->RestoreDC(m_nSavedDC);
}

CKTPUnmirroredDC::CKTPUnmirroredDC(CDC* pDC, const CRect& rc) : m_pDC(pDC), m_dwLayout(pDC->GetLayout()), m_rc(rc) {
  if (!(m_dwLayout & LAYOUT_RTL)) return;
  // A mirrored DC puts logical x at (width - 1 - x): the rectangle's device
  // columns, normalised, move one to the right to stay half open.
  m_pDC->LPtoDP(&m_rc);
  // With a width of 200, logical 10..30 maps to 189 and 169, normalised to 169..189. The shift
  // gives 170..190, the columns that logical pixels 10 to 29 really cover.
  m_rc.NormalizeRect();
  m_rc.OffsetRect(1, 0);
  m_pDC->SetLayout(m_dwLayout & ~LAYOUT_RTL);
  // Converted after the layout switch, so m_rc ends up in the logical units of the unmirrored DC.
  m_pDC->DPtoLP(&m_rc);
  m_rc.NormalizeRect();
}

CKTPUnmirroredDC::~CKTPUnmirroredDC() {
  if (m_dwLayout & LAYOUT_RTL) m_pDC->SetLayout(m_dwLayout);
}

CKTPClientRect::CKTPClientRect(HWND hWnd) {
  if (!hWnd || !::IsWindow(hWnd) || !::GetClientRect(hWnd, this)) ::SetRectEmpty(this);
}

CKTPClientRect::CKTPClientRect(const CWnd* pWnd) : CKTPClientRect(pWnd ? pWnd->GetSafeHwnd() : nullptr) {}

CKTPWindowRect::CKTPWindowRect(HWND hWnd) {
  if (!hWnd || !::IsWindow(hWnd) || !::GetWindowRect(hWnd, this)) ::SetRectEmpty(this);
}

CKTPWindowRect::CKTPWindowRect(const CWnd* pWnd) : CKTPWindowRect(pWnd ? pWnd->GetSafeHwnd() : nullptr) {}

HICON CKTPBitmapIconConverter::ConvertToIcon() const {
  if (!m_hBitmap) return nullptr;
  COLORREF clrTransparent = CLR_INVALID;
  // The inner scope ends the selection before ImageList_AddMasked, which needs the bitmap free of
  // any DC.
  if (::GetObjectType(m_hBitmap) != 0) {
    CKTPCompatibleDC dc(nullptr, m_hBitmap);
    clrTransparent = ::GetPixel(dc.m_hDC, 0, 0);
  }
  BITMAP bm{};
  if (!::GetObjectW(m_hBitmap, sizeof(bm), &bm) || bm.bmWidth == 0 || bm.bmHeight == 0) return nullptr;
  HIMAGELIST hList = ::ImageList_Create(bm.bmWidth, bm.bmHeight, ILC_COLOR24 | ILC_MASK, 0, 1);
  if (!hList) return nullptr;
  HICON hIcon = nullptr;
  // The icon is independent of the list, so it survives the list's destruction; if adding fails,
  // the result stays null.
  if (::ImageList_AddMasked(hList, m_hBitmap, clrTransparent) >= 0) hIcon = ::ImageList_GetIcon(hList, 0, ILD_NORMAL);
  ::ImageList_Destroy(hList);
  return hIcon;
}
