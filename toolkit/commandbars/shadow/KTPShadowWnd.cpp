/*
 * Gives one shadow strip its window: places it beside the popup, cuts excluded areas out, follows
 * the popup through hooked messages and paints it. Create makes or reuses the window and then
 * reaches OnSize, either through the size change or by calling it directly; OnSize has the blended
 * picture redrawn and handed to the layered update. Without blending, OnPaint fills an opaque
 * strip instead. Exclusions have to follow Create, because Create drops the region that earlier
 * ones built up.
 */
#include <algorithm>

#include "toolkit/commandbars/shadow/KTPShadowManager.h"
#include "toolkit/common/drawing/KTPColorManager.h"

namespace {

// The client DC of a window for one call.
class CScopedWindowDC final {
 public:
  // GetDC can fail, so Get may return null and the destructor releases only a DC that was
  // obtained.
  explicit CScopedWindowDC(HWND hWnd) : m_hWnd(hWnd), m_hDC(::GetDC(hWnd)) {}
  ~CScopedWindowDC() {
    if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
  }
  CScopedWindowDC(const CScopedWindowDC&) = delete;
  CScopedWindowDC& operator=(const CScopedWindowDC&) = delete;
  HDC Get() const { return m_hDC; }

 private:
  HWND m_hWnd;
  HDC m_hDC;
};

}  // namespace

BEGIN_MESSAGE_MAP(CKTPShadowManager::CShadowWnd, CWnd)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CKTPShadowManager::CShadowWnd::CShadowWnd(CKTPShadowManager* pManager, CWnd* pOwner, BOOL bRect, BOOL bKey)
    : m_pOwnerWnd(pOwner),
      m_hOwnerWnd(pOwner ? pOwner->GetSafeHwnd() : nullptr),
      m_bKey(bKey),
      m_bRect(bRect),
      m_pManager(pManager) {
  // Paired with the release in the destructor, which is skipped while m_bPooled is set; code that
  // changes that flag has to give up or take back this reference along with it.
  m_pManager->InternalAddRef();
}

CKTPShadowManager::CShadowWnd::~CShadowWnd() {
  // Never left behind in a popup's client list, whoever deletes it.
  CKTPHookManager::RemoveAll(this);
  // The window goes while this object is still whole, so messages sent during its destruction
  // still find their handlers and members.
  if (m_hWnd) DestroyWindow();
  m_picture.Reset();
  // Comes last because this may be the final reference to the manager, which the window's handlers
  // read until the window is gone.
  if (!m_bPooled) m_pManager->InternalRelease();
}

BOOL CKTPShadowManager::CShadowWnd::Create(int nKind, CRect rcOwner) {
  // Stays empty for a new window, so that a real placement below counts as a change and moves it.
  CRect rcBefore(0, 0, 0, 0);
  if (m_hWnd) {
    ::GetWindowRect(m_hWnd, &rcBefore);
  } else {
    LPCWSTR lpszClass =
        AfxRegisterWndClass(m_pManager->m_bSaveBits ? CS_SAVEBITS | CS_OWNDC : 0, ::LoadCursorW(nullptr, IDC_ARROW));
    const DWORD dwExStyle = m_pManager->m_bAlphaShadow ? WS_EX_LAYERED | WS_EX_TOOLWINDOW : WS_EX_TOOLWINDOW;
    // For a popup-style window GetParent returns its owner, so the strip gets the same owner as
    // the popup instead of being owned by the popup.
    const HWND hParent = m_hOwnerWnd ? ::GetParent(m_hOwnerWnd) : nullptr;
    if (!CreateEx(dwExStyle, lpszClass, L"", WS_POPUP, 0, 0, 0, 0, hParent, nullptr)) return FALSE;
  }
  if (m_bRegion) ::SetWindowRgn(m_hWnd, nullptr, FALSE);
  m_bRegion = FALSE;
  m_nKind = nKind;

  const int d = m_pManager->GetShadowSize();
  CRect rc;
  // With an owner at (100,100)-(300,200) and d = 4, the right strip is (300,104)-(304,200), the
  // bottom strip (104,200)-(304,204) and the corner piece the pixel at (299,199). The strips meet
  // at y = 200 without overlapping, so no pixel is darkened twice.
  switch (nKind) {
    case ktpShadowRight:
      rc.SetRect(rcOwner.right, rcOwner.top + d, rcOwner.right + d, rcOwner.bottom);
      break;
    case ktpShadowBottom:
      rc.SetRect(rcOwner.left + d, rcOwner.bottom, rcOwner.right + d, rcOwner.bottom + d);
      break;
    default:
      rc.SetRect(rcOwner.right - 1, rcOwner.bottom - 1, rcOwner.right, rcOwner.bottom);
      break;
  }
  // A window taken again is often placed where it was.
  if (rc != rcBefore) ::MoveWindow(m_hWnd, rc.left, rc.top, rc.Width(), rc.Height(), FALSE);
  // A new size repaints the layered picture; a window taken again at its
  // old size still shows its last popup's, in what may be an old colour.
  if (rcBefore.Size() == rc.Size()) OnSize(SIZE_RESTORED, rc.Width(), rc.Height());
  return TRUE;
}

void CKTPShadowManager::CShadowWnd::ExcludeRect(CRect rc) {
  if (!m_hWnd) return;
  CRect rcWindow;
  ::GetWindowRect(m_hWnd, &rcWindow);
  CRect rcCommon;
  if (!rcCommon.IntersectRect(&rc, &rcWindow)) return;
  // Window regions count from the window's own corner: for a strip at (300,104)-(304,200), a
  // common part of (300,104)-(304,120) becomes (0,0)-(4,16).
  rcCommon.OffsetRect(-rcWindow.left, -rcWindow.top);

  // Start from what earlier exclusions left, so that each of them stays.
  HRGN hRgn = ::CreateRectRgn(0, 0, rcWindow.Width(), rcWindow.Height());
  if (!hRgn) return;
  if (m_bRegion) {
    // GetWindowRgn copies into a region that must already exist, and may overwrite it; on failure
    // the full rectangle is put back.
    const int nKept = ::GetWindowRgn(m_hWnd, hRgn);
    if (nKept == ERROR) ::SetRectRgn(hRgn, 0, 0, rcWindow.Width(), rcWindow.Height());
  }
  HRGN hCut = ::CreateRectRgnIndirect(&rcCommon);
  if (!hCut) {
    ::DeleteObject(hRgn);
    return;
  }
  ::CombineRgn(hRgn, hRgn, hCut, RGN_DIFF);
  ::DeleteObject(hCut);
  // The window owns the region once it is set.
  if (!::SetWindowRgn(m_hWnd, hRgn, FALSE)) {
    ::DeleteObject(hRgn);
    return;
  }
  // Set only on success; after a failure the previous region and flag still agree.
  m_bRegion = TRUE;
}

int CKTPShadowManager::CShadowWnd::OnHookMessage(HWND, UINT nMessage, WPARAM& wParam, LPARAM&, LRESULT&) {
  switch (nMessage) {
    case WM_SHOWWINDOW:
      if (m_hWnd) ::ShowWindow(m_hWnd, wParam ? SW_SHOWNA : SW_HIDE);
      break;
    case WM_DESTROY: {
      // The manager deletes this object; nothing of it is touched after.
      CKTPShadowManager* pManager = m_pManager;
      if (m_hOwnerWnd) KTPHookManager()->RemoveHook(m_hOwnerWnd, this);
      pManager->DestroyShadow(this);
      break;
    }
    default:
      break;
  }
  return 0;
}

BOOL CKTPShadowManager::CShadowWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CKTPShadowManager::CShadowWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  ::GetClientRect(m_hWnd, &rc);
  dc.FillSolidRect(&rc, m_pManager->m_bAlphaShadow ? RGB(0, 0, 0) : KTPGetColor(COLOR_BTNSHADOW));
}

void CKTPShadowManager::CShadowWnd::OnSize(UINT, int cx, int cy) {
  // A shadow without an owner is not redrawn, and an empty size could not give a bitmap.
  if (cx > 0 && cy > 0 && m_pManager->m_bAlphaShadow && m_pManager->m_pfnUpdateLayeredWindow && m_pOwnerWnd)
    UpdateLayeredShadow(cx, cy);
}

LRESULT CKTPShadowManager::CShadowWnd::OnNcHitTest(CPoint) { return HTTRANSPARENT; }

DWORD* CKTPShadowManager::CShadowWnd::CPicture::Prepare(HWND hWnd, int cx, int cy) {
  // An unchanged size reuses the bitmap with its old pixels still in it, so the caller has to
  // clear them.
  if (m_pBits && m_size == CSize(cx, cy)) return m_pBits;
  Reset();
  {
    CScopedWindowDC dcClient(hWnd);
    if (!dcClient.Get()) return nullptr;
    m_hDC = ::CreateCompatibleDC(dcClient.Get());
  }
  if (!m_hDC) return nullptr;

  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = cx;
  bmi.bmiHeader.biHeight = cy;  // bottom-up: row 0 is the bottom row
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  bmi.bmiHeader.biSizeImage = static_cast<DWORD>(cx) * static_cast<DWORD>(cy) * 4;
  void* pvBits = nullptr;
  m_hBitmap = ::CreateDIBSection(m_hDC, &bmi, DIB_RGB_COLORS, &pvBits, nullptr, 0);
  if (!m_hBitmap || !pvBits) {
    Reset();
    return nullptr;
  }
  m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
  m_pBits = static_cast<DWORD*>(pvBits);
  m_size = CSize(cx, cy);
  return m_pBits;
}

void CKTPShadowManager::CShadowWnd::CPicture::Reset() {
  // A bitmap cannot be deleted while it is selected into a DC, so the original one goes back
  // first. Each handle is tested, which lets Prepare call this after getting only part of the way.
  if (m_hDC && m_hOldBitmap) ::SelectObject(m_hDC, m_hOldBitmap);
  if (m_hBitmap) ::DeleteObject(m_hBitmap);
  if (m_hDC) ::DeleteDC(m_hDC);
  m_hDC = nullptr;
  m_hBitmap = nullptr;
  m_hOldBitmap = nullptr;
  m_pBits = nullptr;
  m_size = CSize(0, 0);
}

void CKTPShadowManager::CShadowWnd::UpdateLayeredShadow(int cx, int cy) {
  // Without a picture the layered window stays empty.
  DWORD* pBits = m_picture.Prepare(m_hWnd, cx, cy);
  if (!pBits) return;
  std::fill(pBits, pBits + static_cast<size_t>(cx) * cy, 0u);
  const int nStrength = (m_pManager->m_nShadowOptions & ktpShadowAlways) ? 1 : 2;
  KTPFillShadowBits(pBits, m_nKind, cx, cy, m_pManager->m_clrShadow, nStrength);
  ::GdiFlush();

  SIZE size = {cx, cy};
  POINT ptSource = {0, 0};
  // The constant alpha of 255 adds no fading of its own, leaving the transparency to each pixel.
  // The null position in the call below keeps the window where Create put it.
  BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  m_pManager->m_pfnUpdateLayeredWindow(m_hWnd, nullptr, nullptr, &size, m_picture.GetDC(), &ptSource, 0, &blend,
                                       ULW_ALPHA);
}
