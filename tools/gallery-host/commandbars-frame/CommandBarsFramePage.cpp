// The "command-bars frame" page: a frame window that owns its command-bars
// object, as a program sets one up (the menu bar taking over the frame's
// menu, the Standard bar docked under it), in theme 0, theme 8 and theme 0
// right to left, with menus, drop-downs, a context menu and floating bars
// open. Every picture is taken from the screen.
#include "tools/gallery-host/commandbars-frame/CommandBarsFramePage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/frame/DocTemplate.h"
#include "platform/frame/MDIWnd.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadow.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadowBits.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadowManager.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/shadow/KTPShadowManager.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameIcons.h"
#include "tools/gallery-host/artwork/CommandIcons.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameIds.h"
#include "tools/gallery-host/host/Pages.h"
#include "tools/gallery-host/host/SkinSceneWindow.h"

namespace galleryhost {

namespace {

// No opening animation: the picture shows the popup as it stands.
constexpr int kAnimationNone = 5;

// Paints with the stock DC brush, coloured through the device context, so there is no brush to
// create or delete. The colour stays set on the DC afterwards; each call sets its own before
// filling.
void fill(HDC hdc, const RECT& rc, COLORREF colour) {
  ::SetDCBrushColor(hdc, colour);
  ::FillRect(hdc, &rc, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
}

// What a shadow window stood on and the pixels it carries.
struct ShadowPiece {
  HWND hwnd;
  RECT rc;
  // Passed on to KTPFillShadowBits, which makes the pixels for this kind at the window's size.
  int kind;
  // captureFrameScene makes the region and deletes it once the blending is over. Copies of a piece
  // share the one handle, so nothing else may delete it.
  HRGN region;  // window coordinates; null for the whole window
};

// Blends one shadow window's pixels (premultiplied, bottom-up) into the
// picture, whose top-left stands at origin on the screen.
void blendShadow(testkit::Image& image, POINT origin, const ShadowPiece& piece, COLORREF colour, int strength) {
  const int cx = piece.rc.right - piece.rc.left;
  const int cy = piece.rc.bottom - piece.rc.top;
  // An empty or inverted rectangle has to end here: a negative size cast to size_t would ask the
  // vector for an enormous buffer.
  if (cx <= 0 || cy <= 0) return;
  std::vector<DWORD> bits(static_cast<size_t>(cx) * cy, 0u);
  // The pixels are made afresh from kind, size, colour and strength instead of being read from the
  // window, so the window may be hidden or already shown again by now.
  KTPFillShadowBits(bits.data(), piece.kind, cx, cy, colour, strength);
  for (int y = 0; y < cy; ++y) {
    // From window row to screen row to picture row: a shadow whose top is at 300, in a picture
    // starting at 280, puts its row 5 at picture row 25. Rows and columns outside the picture are
    // skipped, since a shadow may reach past the cropped area.
    const int py = piece.rc.top + y - origin.y;
    if (py < 0 || py >= image.height) continue;
    for (int x = 0; x < cx; ++x) {
      const int px = piece.rc.left + x - origin.x;
      if (px < 0 || px >= image.width) continue;
      if (piece.region != nullptr && !::PtInRegion(piece.region, x, y)) continue;
      // The buffer is bottom-up while y counts from the top, so the top row, y = 0, is read from
      // buffer row cy - 1.
      const DWORD src = bits[static_cast<size_t>(cy - 1 - y) * cx + x];
      const unsigned alpha = src >> 24;
      if (alpha == 0) continue;
      std::uint32_t& dst = image.pixels[static_cast<size_t>(py) * image.width + px];
      std::uint32_t out = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned s = (src >> shift) & 0xFF;
        const unsigned d = (dst >> shift) & 0xFF;
        // The source is premultiplied, so it is added as it is and only the picture is scaled
        // down. With s = 0, alpha = 64 and d = 200 the channel becomes 200 * 191 / 255 = 149. The
        // cap at 255 keeps a bright sum from carrying into the next channel.
        out |= std::min(255u, s + d * (255 - alpha) / 255) << shift;
      }
      dst = (dst & 0xFF000000u) | out;
    }
  }
}

// Reaches collectShown through the LPARAM of EnumThreadWindows, so it has to live until that call
// returns.
struct ThreadWindows {
  std::vector<HWND> shown;
};

// Called for each top-level window of the thread: the frame, and whatever else stands as a window
// of its own, but no child windows. Every path returns TRUE, because FALSE would end the
// enumeration and lose the windows after this one.
BOOL CALLBACK collectShown(HWND hwnd, LPARAM lParam) {
  if (!::IsWindowVisible(hwnd)) return TRUE;
  wchar_t name[64] = {};
  ::GetClassNameW(hwnd, name, 64);
  // The backdrop covers the screen under every scene; tooltips are not
  // part of these pictures.
  if (std::wstring(name) == L"KestroGallerySkinBackdrop" || std::wstring(name) == L"tooltips_class32") return TRUE;
  reinterpret_cast<ThreadWindows*>(lParam)->shown.push_back(hwnd);
  return TRUE;
}

// The owner as the page's program has it: the active document template is
// the one whose menu the active MDI child shows.
class PageCommandBars : public CKTPCommandBars {
 public:
  // Finds the template by comparing menu handles and returns its resource ID. The answer is 0 when
  // the site is no MDI frame, no child is active, the child has no shared menu, or no template
  // matches. If two templates held the same handle, the first in the application's list would win.
  int GetActiveDocTemplate() override {
    auto* pFrame = dynamic_cast<CMDIFrameWnd*>(GetSite());
    CMDIChildWnd* pChild = pFrame != nullptr ? pFrame->MDIGetActive() : nullptr;
    CWinApp* pApp = AfxGetApp();
    if (pChild == nullptr || pChild->m_hMenuShared == nullptr || pApp == nullptr) return 0;
    for (POSITION pos = pApp->GetFirstDocTemplatePosition(); pos != nullptr;) {
      // GetNextDocTemplate moves pos on by itself, which is why the loop has no step of its own.
      CDocTemplate* pTemplate = pApp->GetNextDocTemplate(pos);
      if (pTemplate != nullptr && pTemplate->m_hMenuShared == pChild->m_hMenuShared)
        return static_cast<int>(pTemplate->m_nIDResource);
    }
    return 0;
  }
};

}  // namespace

// The 10 by 10 size is only a start. The ID AFX_IDW_PANE_FIRST marks the window as the frame's
// main pane, so RecalcLayout stretches it over the space the dock bars leave.
BOOL FramePageView::Create(CWnd* pParent) {
  return CreateEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_IBEAM)), L"",
                  WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), pParent, AFX_IDW_PANE_FIRST);
}

// The whole page is drawn while the background is erased; WM_PAINT adds nothing to it. Everything
// is worked out from the client size, so the page follows the frame's layout.
LRESULT FramePageView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    const HDC hdc = reinterpret_cast<HDC>(wParam);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    fill(hdc, rc, RGB(226, 230, 236));
    // The sheet ends 4 pixels below the client area, so its lower edge is cut off and the page
    // seems to run on.
    const RECT sheet{24, 14, rc.right - 24, rc.bottom + 4};
    fill(hdc, sheet, RGB(255, 255, 255));
    fill(hdc, RECT{sheet.left + 30, sheet.top + 22, sheet.left + 230, sheet.top + 32}, RGB(47, 111, 186));
    // Lines of mock text every 16 pixels, each 6 high, while a whole line still fits. Their right
    // ends step in by 0, 36, 72 and 108 pixels and then start over, which gives a ragged margin.
    for (int y = sheet.top + 48, i = 0; y + 6 < rc.bottom; y += 16, ++i)
      fill(hdc, RECT{sheet.left + 30, y, sheet.right - 30 - (i % 4) * 36, y + 6}, RGB(222, 226, 232));
    return TRUE;
  }
  // BeginPaint has the background erased if that is still due, and it marks the area as valid.
  // Without the pair Windows would go on sending WM_PAINT.
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    ::BeginPaint(m_hWnd, &ps);
    ::EndPaint(m_hWnd, &ps);
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// Fills the bar in the order the buttons are to stand. The bar must already belong to a
// command-bars owner, because the list under Undo is created from pBar->GetCommandBars().
void fillStandardToolBar(CKTPCommandBar* pBar) {
  CKTPControls* pControls = pBar->GetControls();
  // Returns the new control, or null when the bar could not add it, so a caller that wants to go
  // on with the control has to check. The group flag puts a separator before this control, not
  // after it.
  auto add = [pControls](int nType, int nId, bool bGroup) {
    CKTPControl* pControl = pControls->Add(nType, nId);
    if (pControl != nullptr && bGroup) pControl->SetBeginGroup(TRUE);
    return pControl;
  };
  add(ktpControlButton, ID_CB_NEW, false);
  add(ktpControlButton, ID_CB_OPEN, false);
  add(ktpControlButton, ID_CB_SAVE, false);
  add(ktpControlButton, ID_CB_CUT, true);
  add(ktpControlButton, ID_CB_COPY, false);
  add(ktpControlButton, ID_CB_PASTE, false);
  // Undo with the list of changes it can take back.
  if (auto* pUndo = DYNAMIC_DOWNCAST(CKTPControlPopup, add(ktpControlSplitButtonPopup, ID_CB_UNDO, true))) {
    CKTPPopupBar* pList = CKTPPopupBar::CreatePopupBar(pBar->GetCommandBars());
    if (pList != nullptr) {
      // All entries of the list carry the Undo command's own ID and differ only in their captions,
      // so a lookup by ID cannot tell them apart.
      int nId = ID_CB_UNDO;
      for (LPCWSTR lpszChange : {L"Typing \"quarterly figures\"", L"Bold", L"Paste", L"Delete paragraph",
                                 L"Typing \"Budget 2027\""}) {
        CKTPControl* pChange = pList->GetControls()->Add(ktpControlButton, nId);
        if (pChange != nullptr) {
          pChange->SetCaption(lpszChange);
          pChange->SetStyle(ktpButtonCaption);
        }
      }
      pUndo->SetCommandBar(pList);
      // Gives up this function's reference to the list, and only after the control has been handed
      // it. Released earlier, the list could be gone before SetCommandBar used it.
      pList->InternalRelease();
    }
  }
  add(ktpControlButton, ID_CB_REDO, false);
  add(ktpControlButton, ID_CB_PRINT, true);
  add(ktpControlButton, ID_CB_SEARCH, false);
  add(ktpControlButton, ID_CB_OPTIONS, false);
}

// Builds from the outside in: frame window, view, owner with its options, menu bar, Standard bar.
// Any step that fails returns at once and leaves ready_ unset, so ready_ is what tells a usable
// scene from a half-built one. The destructor copes with either, as it checks each pointer before
// using it.
CommandBarsFrame::CommandBarsFrame(const Setup& setup, CommandIconStore& icons)
    : setup_(setup), look_(setup.theme, setup.dpi, setup.systemTheme, setup.prepareLook) {
  // The frame's own layout places the dock bars the bars stand in, as a
  // program's frame does.
  frame_ = setup.mdi ? static_cast<CFrameWnd*>(new CMDIFrameWnd()) : new CFrameWnd();
  // The destructor deletes the frame itself after DestroyWindow. If the frame also deleted itself
  // along with its window, it would be freed twice.
  frame_->m_bAutoDelete = FALSE;
  // Only the size grows with the DPI, the stage's corner does not: a width of 800 at 144 DPI gives
  // 800 * 144 / 96 = 1200 pixels.
  const CRect rc(kStageLeft, kStageTop, kStageLeft + ::MulDiv(setup.width, setup.dpi, 96),
                 kStageTop + ::MulDiv(setup.height, setup.dpi, 96));
  // The menu goes on the frame as a program gives it; the menu bar takes it
  // over (an MDI frame's client finds its window menu there first).
  if (!frame_->Create(nullptr, setup.title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, rc, nullptr,
                      MAKEINTRESOURCEW(menuId()), setup.rightToLeft ? WS_EX_LAYOUTRTL : 0))
    return;
  // The program's icon, in the caption and on the system menu.
  iconSmall_ = writerIcon(::MulDiv(16, setup.dpi, 96));
  // Both icons remain this object's property after SetIcon. The destructor destroys them once the
  // frame that shows them is gone.
  iconBig_ = writerIcon(::MulDiv(32, setup.dpi, 96));
  if (iconSmall_ != nullptr) frame_->SetIcon(iconSmall_, FALSE);
  if (iconBig_ != nullptr) frame_->SetIcon(iconBig_, TRUE);
  // An MDI frame has its own client window in this place, so the view is made for the plain frame
  // only.
  if (!setup.mdi && !view_.Create(frame_)) return;

  owner_ = new PageCommandBars();
  // The site is what PageCommandBars::GetActiveDocTemplate later asks for the active MDI child.
  // Site, paint manager, images and direction are all set before the first bar is added.
  owner_->SetSite(frame_);
  owner_->SetPaintManager(look_.look());
  owner_->SetImageManager(icons.manager());
  owner_->SetLayoutRTL(setup.rightToLeft ? TRUE : FALSE);
  CKTPCommandBarsOptions* pOptions = owner_->GetCommandBarsOptions();
  pOptions->nAnimationType = kAnimationNone;
  // The page's frame carries out no command: its menus show them enabled.
  pOptions->bDisableCommandIfNoHandler = FALSE;
  // A setup that names rarely used commands needs menus that may open shortened; with full menus
  // forced, those commands would never be seen hidden.
  pOptions->bAlwaysShowFullMenus = setup.rarelyUsed.empty() ? TRUE : FALSE;
  for (int nId : setup.rarelyUsed) pOptions->arrRarelyUsedCommands.Add(nId);
  // Icons grow with the DPI, as a program on such a display sizes them.
  if (setup.dpi != 96) {
    // The base size is 16 pixels at 96 DPI, so 144 DPI gives 24. Tool bars and popups share the
    // one size.
    const int nIcon = ::MulDiv(16, setup.dpi, 96);
    pOptions->szToolBarIcons = pOptions->szPopupIcons = CSize(nIcon, nIcon);
  }
  CKTPShortcutManager* pKeys = owner_->GetShortcutManager();
  pKeys->Add(ID_CB_NEW, FVIRTKEY | FCONTROL, 'N');
  pKeys->Add(ID_CB_OPEN, FVIRTKEY | FCONTROL, 'O');
  pKeys->Add(ID_CB_SAVE, FVIRTKEY | FCONTROL, 'S');
  pKeys->Add(ID_CB_PRINT, FVIRTKEY | FCONTROL, 'P');
  // Shadows whatever the system's setting, which the test display has off,
  // kept clear of the control a popup drops from (where a split button's
  // small shadow joins the two).
  if (CKTPShadowManager* pShadows = shadows()) pShadows->m_nShadowOptions |= ktpShadowAlways | ktpShadowClipExclude;

  // The count is taken before SetMenu, so the bar it adds is the one at index nBefore: with no
  // bars yet, index 0. If SetMenu reports success but the count has not grown, menuBar_ stays null
  // and the fallback below takes over.
  const int nBefore = owner_->GetToolBarCount();
  if (owner_->SetMenu(L"Menu Bar", menuId(), setup.menuBarClass) != nullptr && owner_->GetToolBarCount() > nBefore)
    menuBar_ = owner_->GetToolBarAt(nBefore);
  if (menuBar_ == nullptr) {
    std::fwprintf(stderr, L"note: command-bars frame: no menu bar, the menu shown on a tool bar instead\n");
    ::SetMenu(frame_->m_hWnd, nullptr);
    // The order matters here. The bar joins the owner before the local reference is released, and
    // its ID, gripper, menu and dock position are set before its window is created. The frame's
    // own menu has been taken off first, as it would otherwise stand above this bar as a second
    // copy.
    CKTPToolBar* pBar = new CKTPToolBar();
    owner_->AddToolBar(pBar);
    pBar->InternalRelease();
    pBar->SetTitle(L"Menu Bar");
    pBar->m_nBarID = IDR_CBF_MENUBAR;
    pBar->SetShowGripper(FALSE);
    CMenu menu;
    if (menu.LoadMenu(menuId())) pBar->LoadMenu(&menu);
    pBar->m_barPosition = ktpBarTop;
    if (!pBar->CreateToolBarWindow(frame_, FALSE)) return;
    menuBar_ = pBar;
  }

  standard_ = owner_->Add(L"Standard", IDR_CBF_STANDARD, FALSE);
  if (standard_ == nullptr) {
    std::fwprintf(stderr, L"note: command-bars frame: the Standard bar made without the owner's Add\n");
    // Same steps as for the replacement menu bar: join the owner, drop the local reference, set
    // title, ID and position, then create the window. The buttons come afterwards, in the same
    // call whichever way the bar was made.
    standard_ = new CKTPToolBar();
    owner_->AddToolBar(standard_);
    standard_->InternalRelease();
    standard_->SetTitle(L"Standard");
    standard_->m_nBarID = IDR_CBF_STANDARD;
    standard_->m_barPosition = ktpBarTop;
    if (!standard_->CreateToolBarWindow(frame_, FALSE)) return;
  }
  fillStandardToolBar(standard_);
  // The menu bar first from the top, whatever order the windows were made in.
  menuBar_->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  // The frame is shown only once its bars are filled, then laid out and painted, and the waiting
  // messages are handled before the scene counts as ready.
  frame_->ShowWindow(SW_SHOW);
  refresh();
  ::SetForegroundWindow(frame_->m_hWnd);
  pump(150);
  ready_ = true;
}

// Order is everything here. Popups close while the bars still exist, the owner lets go of its bars
// while the frame still has a window, the frame is destroyed and deleted, and the icons it showed
// go last. A scene whose constructor stopped early passes through the same steps.
CommandBarsFrame::~CommandBarsFrame() {
  closePopups();
  // The owner ends its bars (their windows are the frame's children) before
  // the frame goes.
  if (owner_ != nullptr) owner_->InternalRelease();
  if (frame_ != nullptr) {
    // Creation may have failed, leaving a frame object without a window; the object still has to
    // be deleted.
    if (frame_->GetSafeHwnd()) frame_->DestroyWindow();
    delete frame_;
  }
  if (iconSmall_ != nullptr) ::DestroyIcon(iconSmall_);
  if (iconBig_ != nullptr) ::DestroyIcon(iconBig_);
  pump(50);
}

// A setup menu of 0 stands for the page's default menu. The frame's creation, SetMenu and the
// fallback bar all ask here, so they agree on one menu.
UINT CommandBarsFrame::menuId() const { return setup_.menu != 0 ? setup_.menu : IDR_CBF_FRAME_MENU; }

// The shadow manager belongs to the look's paint manager, so options changed through it apply to
// whatever else paints with that look. The callers here allow for a null result.
CKTPShadowManager* CommandBarsFrame::shadows() const { return look_.look()->GetShadowManager(); }

// Wording for descriptions and notes. Without a label, theme 0 right to left reads "theme 0, right
// to left".
std::wstring CommandBarsFrame::lookName() const {
  if (!setup_.label.empty()) return setup_.label;
  return L"theme " + std::to_wstring(setup_.theme) + (setup_.rightToLeft ? L", right to left" : L"");
}

// The counterpart of lookName for picture names, without spaces: theme 0 right to left gives
// "theme0-rtl". Two setups that differ in something else, such as the DPI, need tags of their own
// or their pictures get the same name.
std::wstring CommandBarsFrame::lookTag() const {
  if (!setup_.tag.empty()) return setup_.tag;
  return L"theme" + std::to_wstring(setup_.theme) + (setup_.rightToLeft ? L"-rtl" : L"");
}

// For example, "recent" in theme 8 gives "frame-recent-theme8".
std::wstring CommandBarsFrame::pictureName(const std::wstring& what) const { return L"frame-" + what + L"-" + lookTag(); }

CommandBarsFrame::Setup frameLook(int nTheme, bool bRightToLeft) {
  CommandBarsFrame::Setup setup;
  setup.theme = nTheme;
  setup.rightToLeft = bRightToLeft;
  return setup;
}

// Finds a menu by the letter after the first ampersand of its caption, in either case: 'f' or 'F'
// finds "&File". The first match wins. The length test keeps a caption ending in an ampersand from
// being read past its end, and captions without one are passed over.
CKTPControl* CommandBarsFrame::menu(wchar_t letter) const {
  if (menuBar_ == nullptr) return nullptr;
  CKTPControls* pControls = menuBar_->GetControls();
  for (int i = 0; i < pControls->GetCount(); ++i) {
    const CString caption = pControls->GetAt(i)->GetCaption();
    const int nAmp = caption.Find(L'&');
    if (nAmp >= 0 && nAmp + 1 < caption.GetLength() && ::towupper(caption[nAmp + 1]) == ::towupper(letter))
      return pControls->GetAt(i);
  }
  return nullptr;
}

// Opens the popup as a click would and returns it, or null when the control has no popup bar or
// the popup refuses to open. pControl must stand on pBar, since it is addressed by its index
// there. For a submenu, pBar is the popup that holds the control, which has to be open already.
CKTPPopupBar* CommandBarsFrame::openPopup(CKTPCommandBar* pBar, CKTPControl* pControl) {
  auto* pPopupControl = DYNAMIC_DOWNCAST(CKTPControlPopup, pControl);
  if (pBar == nullptr || pPopupControl == nullptr) return nullptr;
  auto* pPopup = DYNAMIC_DOWNCAST(CKTPPopupBar, pPopupControl->GetCommandBar());
  if (pPopup == nullptr) return nullptr;
  pBar->SetPopuped(pControl->GetIndex(), FALSE);
  pump(120);
  if (!pPopup->IsVisible()) {
    // Where the control does not open its popup on its own yet, the bar
    // opens it from the control as the control would.
    std::fwprintf(stderr, L"note: %ls: the popup of \"%ls\" opened by the picture, not by its control\n",
                  lookName().c_str(), static_cast<LPCWSTR>(pControl->GetCaption()));
    // The bar goes into tracking mode and selects the control before the popup opens, so that the
    // picture shows the control pressed beneath its open popup.
    pBar->SetTrackingMode(2, FALSE, FALSE);
    pBar->SetSelected(pControl->GetIndex(), FALSE);
    pPopupControl->m_bPopup = TRUE;
    if (!pPopup->Popup(pPopupControl, FALSE)) return nullptr;
    pBar->Invalidate(FALSE);
    pump(120);
  }
  return pPopup;
}

// Null for a null control, for one that is no popup control, and for one whose bar is not a popup
// bar. Callers can therefore pass the result of menu() straight in.
CKTPPopupBar* popupOf(CKTPControl* pControl) {
  auto* pPopupControl = DYNAMIC_DOWNCAST(CKTPControlPopup, pControl);
  return pPopupControl != nullptr ? DYNAMIC_DOWNCAST(CKTPPopupBar, pPopupControl->GetCommandBar()) : nullptr;
}

// Puts tracking back to rest between pictures. Either bar may still be null when the constructor
// stopped early, since the destructor calls this too.
void CommandBarsFrame::closePopups() {
  KTPMouseManager()->SendTrackLost();
  for (CKTPCommandBar* pBar : {menuBar_, static_cast<CKTPCommandBar*>(standard_)})
    if (pBar != nullptr && pBar->m_bTracking) pBar->SetTrackingMode(FALSE);
  // These flags sit in the mouse manager and not in this frame, so left set they could carry over
  // into the next scene.
  KTPMouseManager()->SetExpandedMenus(FALSE);
  KTPMouseManager()->SetIgnoreNextButtonUp(FALSE);
  pump(60);
}

// The layout comes first, so that the bars are painted where they finally stand. RDW_UPDATENOW has
// the painting done before the call returns, and the pump then handles messages posted along the
// way.
void CommandBarsFrame::refresh() {
  frame_->RecalcLayout();
  frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  pump(80);
}

namespace {

// A window the display shows opaque although it asks to be blended at an
// alpha (a disabled control's keyboard tip).
struct TranslucentPiece {
  HWND hwnd;
  RECT rc;
  // From 0 to 254: windows at 255 are opaque already and are not collected.
  BYTE alpha;
};

// Picks the layered windows that carry one alpha for the whole window. The popup shadows are left
// out, as blendShadow handles them from their own pixels.
std::vector<TranslucentPiece> translucentWindows(const std::vector<HWND>& shown, const std::vector<ShadowPiece>& shadows) {
  std::vector<TranslucentPiece> pieces;
  for (HWND hwnd : shown) {
    if ((::GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) == 0) continue;
    if (std::any_of(shadows.begin(), shadows.end(), [hwnd](const ShadowPiece& p) { return p.hwnd == hwnd; }))
      continue;
    COLORREF key = 0;
    BYTE alpha = 255;
    DWORD flags = 0;
    // The call fails for windows whose pixels came through UpdateLayeredWindow, and windows with
    // just a colour key lack LWA_ALPHA. Neither has a single alpha to blend by, so both stay as
    // the screen shows them.
    if (!::GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags) || (flags & LWA_ALPHA) == 0 || alpha == 255)
      continue;
    TranslucentPiece piece{hwnd, {}, alpha};
    ::GetWindowRect(hwnd, &piece.rc);
    pieces.push_back(piece);
  }
  return pieces;
}

// Lays what the window showed (opaque) over what stands behind it at the
// window's alpha.
void blendTranslucent(testkit::Image& image, const testkit::Image& behind, POINT origin, const TranslucentPiece& piece) {
  // The picture already holds the window drawn opaque, so each of its pixels is both source and
  // target. This may run only once per window, because a second pass would fade it again.
  for (int y = piece.rc.top; y < piece.rc.bottom; ++y) {
    const int py = y - origin.y;
    if (py < 0 || py >= image.height || py >= behind.height) continue;
    for (int x = piece.rc.left; x < piece.rc.right; ++x) {
      const int px = x - origin.x;
      if (px < 0 || px >= image.width || px >= behind.width) continue;
      std::uint32_t& dst = image.pixels[static_cast<size_t>(py) * image.width + px];
      const std::uint32_t back = behind.pixels[static_cast<size_t>(py) * behind.width + px];
      std::uint32_t out = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned f = (dst >> shift) & 0xFF;
        const unsigned b = (back >> shift) & 0xFF;
        // A weighted mean, with 127 added to round to the nearest value. For f = 200, b = 100 and
        // alpha = 128 it is (25600 + 12700 + 127) / 255 = 150. The weights add up to 255, so the
        // result needs no cap.
        out |= ((f * piece.alpha + b * (255u - piece.alpha) + 127) / 255) << shift;
      }
      dst = (dst & 0xFF000000u) | out;
    }
  }
}

// Draws the mouse pointer into the picture where it stands on the screen:
// the display's screen image leaves it out.
void drawCursor(testkit::Image& image, POINT origin) {
  CURSORINFO info{};
  info.cbSize = sizeof(info);
  if (!::GetCursorInfo(&info) || info.hCursor == nullptr) return;
  ICONINFO icon{};
  if (!::GetIconInfo(info.hCursor, &icon)) return;
  // GetIconInfo hands over new copies of both bitmaps, which the caller has to delete. Only the
  // hot spot is needed here, so they go at once.
  if (icon.hbmMask != nullptr) ::DeleteObject(icon.hbmMask);
  if (icon.hbmColor != nullptr) ::DeleteObject(icon.hbmColor);
  const int size = std::max(32, ::GetSystemMetrics(SM_CXCURSOR));
  // The reported position is that of the hot spot, not of the image's corner. With the pointer at
  // 500, a hot spot of 5 and the picture starting at 480, the image begins at column 15.
  const int left = info.ptScreenPos.x - static_cast<int>(icon.xHotspot) - origin.x;
  const int top = info.ptScreenPos.y - static_cast<int>(icon.yHotspot) - origin.y;
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
  bmi.bmiHeader.biWidth = size;
  // A negative height makes the bitmap top-down, so cell[y * size + x] counts rows from the top
  // just as the picture does.
  bmi.bmiHeader.biHeight = -size;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC dc = ::CreateCompatibleDC(nullptr);
  HBITMAP bitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dc != nullptr && bitmap != nullptr && bits != nullptr) {
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    auto* cell = static_cast<std::uint32_t*>(bits);
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < image.width && y < image.height; };
    // The picture's own pixels go into the cell first, so that the pointer's soft edges blend with
    // what lies under it. Parts of the cell beyond the picture's edge stay zero and are not copied
    // back.
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (inside(left + x, top + y))
          cell[y * size + x] = image.pixels[static_cast<size_t>(top + y) * image.width + left + x] & 0x00FFFFFFu;
    ::DrawIconEx(dc, 0, 0, info.hCursor, 0, 0, 0, nullptr, DI_NORMAL);
    ::GdiFlush();
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (inside(left + x, top + y)) {
          std::uint32_t& dst = image.pixels[static_cast<size_t>(top + y) * image.width + left + x];
          // Takes only the colour from the cell: drawing an icon may change the top byte, and the
          // picture keeps its own.
          dst = (dst & 0xFF000000u) | (cell[y * size + x] & 0x00FFFFFFu);
        }
    ::SelectObject(dc, old);
  }
  if (bitmap != nullptr) ::DeleteObject(bitmap);
  if (dc != nullptr) ::DeleteDC(dc);
}

// Shows or hides without moving, restacking or activating anything. A change of activation could
// close the very popups being photographed.
void showPieces(const std::vector<HWND>& windows, bool show) {
  for (HWND hwnd : windows)
    ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                   (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The frame hook's shadow around the scene's frame, when one is shown.
struct FrameShadowPiece {
  // Null means that there is no shadow to blend; the other fields then keep their defaults and are
  // not used.
  HWND hwnd = nullptr;
  RECT rcFrame{};
  COLORREF colour = 0;
  int size = 0;
  int corner = 0;
  POINT offset{};
  BYTE alpha = 255;
  BOOL excludeWindow = TRUE;
};

FrameShadowPiece frameShadowOf(CommandBarsFrame& scene) {
  FrameShadowPiece piece;
  const HWND hFrame = scene.frame().GetSafeHwnd();
  CKTPFrameShadow* pShadow = hFrame != nullptr ? KTPFrameShadowManager()->FindShadow(hFrame) : nullptr;
  // A shadow that is missing, has no window or is hidden returns the piece with its null handle.
  // The handle is filled in only after these checks, which lets callers test that one field.
  if (pShadow == nullptr || !pShadow->GetSafeHwnd() || !::IsWindowVisible(pShadow->m_hWnd)) return piece;
  piece.hwnd = pShadow->m_hWnd;
  ::GetWindowRect(hFrame, &piece.rcFrame);
  piece.colour = pShadow->GetColor();
  piece.size = pShadow->GetShadowSize();
  piece.corner = pShadow->GetCorner();
  piece.offset = pShadow->GetOffset();
  piece.alpha = pShadow->GetAlpha();
  piece.excludeWindow = pShadow->GetExcludeWindowArea();
  return piece;
}

// The frame's shadow as its layered window would give it (premultiplied
// pixels over what stands behind it in the picture), outside the frame:
// where the shadow also lies under the window (rounded corners), the
// window stays on top.
void blendFrameShadow(testkit::Image& image, POINT origin, const FrameShadowPiece& piece) {
  const RECT rcFrame = piece.rcFrame;
  // The shadow is rendered for a frame whose corner is at 0, 0. The renderer returns in at where
  // its bitmap begins relative to that corner, and the frame's screen position is added back for
  // each pixel.
  const RECT rcLocal{0, 0, rcFrame.right - rcFrame.left, rcFrame.bottom - rcFrame.top};
  POINT at{};
  HBITMAP hShadow = KTPRenderFrameShadowBitmap(rcLocal, piece.colour, piece.size, piece.corner, piece.offset.x,
                                               piece.offset.y, piece.excludeWindow, piece.alpha, &at);
  if (hShadow == nullptr) return;
  DIBSECTION dib{};
  // GetObjectW fills a whole DIBSECTION only for a DIB section. The size test therefore turns away
  // other bitmaps, whose pixels could not be read directly.
  if (::GetObjectW(hShadow, sizeof(dib), &dib) == sizeof(dib) && dib.dsBm.bmBitsPixel == 32 &&
      dib.dsBm.bmBits != nullptr) {
    ::GdiFlush();
    const auto* bits = static_cast<const std::uint32_t*>(dib.dsBm.bmBits);
    const int cx = dib.dsBm.bmWidth;
    const int cy = std::abs(dib.dsBm.bmHeight);
    // The sign of the header's height tells the row order, and the rows are picked to match. At 32
    // bits there is no padding, so each row is exactly cx pixels long.
    const bool topDown = dib.dsBmih.biHeight < 0;
    for (int y = 0; y < cy; ++y) {
      const int py = rcFrame.top + at.y + y - origin.y;
      if (py < 0 || py >= image.height) continue;
      const std::uint32_t* row = bits + static_cast<size_t>(topDown ? y : cy - 1 - y) * cx;
      for (int x = 0; x < cx; ++x) {
        const int px = rcFrame.left + at.x + x - origin.x;
        if (px < 0 || px >= image.width) continue;
        const POINT screenPt{px + origin.x, py + origin.y};
        if (::PtInRect(&rcFrame, screenPt)) continue;  // the frame stands over its shadow
        const std::uint32_t src = row[x];
        const std::uint32_t alpha = src >> 24;
        std::uint32_t& dst = image.pixels[static_cast<size_t>(py) * image.width + px];
        const std::uint32_t back = dst;
        std::uint32_t out = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
          const std::uint32_t s = (src >> shift) & 0xFF;
          const std::uint32_t b = (back >> shift) & 0xFF;
          out |= std::min<std::uint32_t>(255, s + b * (255 - alpha) / 255) << shift;
        }
        dst = out;
      }
    }
  }
  ::DeleteObject(hShadow);
}

}  // namespace

// Lists the thread's visible windows, notes which are shadows or translucent, hides those in turn
// for one or two screen shots, shows them again and blends them into the cropped picture. Returns
// nothing when the first shot fails. Without pArea the picture covers all listed windows plus the
// margin.
std::optional<testkit::Image> captureFrameScene(CommandBarsFrame& scene, int margin, bool withCursor,
                                                const RECT* pArea) {
  ThreadWindows windows;
  ::EnumThreadWindows(::GetCurrentThreadId(), &collectShown, reinterpret_cast<LPARAM>(&windows));

  // The shadow windows are hidden for the picture and their pixels blended
  // in afterwards: the display shows a layered window's pixels unblended.
  std::vector<ShadowPiece> pieces;
  CKTPShadowManager* pShadows = scene.shadows();
  if (pShadows != nullptr) {
    for (POSITION pos = pShadows->GetShadows().GetHeadPosition(); pos != nullptr;) {
      CKTPShadowManager::CShadowWnd* pShadow = pShadows->GetShadows().GetNext(pos);
      if (pShadow == nullptr || !pShadow->GetSafeHwnd() || !::IsWindowVisible(pShadow->m_hWnd)) continue;
      ShadowPiece piece{pShadow->m_hWnd, {}, pShadow->m_nKind, nullptr};
      ::GetWindowRect(piece.hwnd, &piece.rc);
      // GetWindowRgn copies into a region that must already exist, and returns ERROR when the
      // window has none. In that case the region is deleted again and the piece keeps null, which
      // blendShadow takes as the whole window.
      HRGN region = ::CreateRectRgn(0, 0, 0, 0);
      if (::GetWindowRgn(piece.hwnd, region) != ERROR) {
        piece.region = region;
      } else {
        ::DeleteObject(region);
      }
      pieces.push_back(piece);
    }
  }
  // The frame hook's shadow too: hidden for the picture, its pixels blended
  // in around the frame.
  const FrameShadowPiece frameShadow = frameShadowOf(scene);
  // Taken out of the list so that the frame's shadow neither widens the picture nor gets treated
  // as a translucent window.
  if (frameShadow.hwnd != nullptr)
    windows.shown.erase(std::remove(windows.shown.begin(), windows.shown.end(), frameShadow.hwnd),
                        windows.shown.end());
  const std::vector<TranslucentPiece> translucent = translucentWindows(windows.shown, pieces);
  RECT area{};
  for (HWND hwnd : windows.shown) {
    RECT rc;
    ::GetWindowRect(hwnd, &rc);
    ::UnionRect(&area, &area, &rc);
  }
  ::InflateRect(&area, margin, margin);
  // A given area, in screen coordinates, replaces both the computed one and the margin. It is
  // still cut to the primary screen, like the computed one.
  if (pArea != nullptr) area = *pArea;
  const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  ::IntersectRect(&area, &area, &screen);

  std::vector<HWND> shadowWindows;
  for (const ShadowPiece& piece : pieces) shadowWindows.push_back(piece.hwnd);
  if (frameShadow.hwnd != nullptr) shadowWindows.push_back(frameShadow.hwnd);
  std::vector<HWND> translucentHwnds;
  for (const TranslucentPiece& piece : translucent) translucentHwnds.push_back(piece.hwnd);

  showPieces(shadowWindows, false);
  // Gives the windows underneath time to repaint what the hidden shadows covered before the screen
  // is read.
  pump(120);
  const std::optional<testkit::Image> shot = testkit::captureScreen();
  // What stands behind the translucent windows, taken with them hidden.
  std::optional<testkit::Image> behind;
  // The second shot is taken only when something is translucent and the first one succeeded. The
  // shadows are still hidden, so both shots differ only in the translucent windows.
  if (shot && !translucent.empty()) {
    showPieces(translucentHwnds, false);
    pump(120);
    behind = testkit::captureScreen();
    showPieces(translucentHwnds, true);
  }
  // Runs whether or not the screen could be read, so the scene goes on with its shadows as before.
  showPieces(shadowWindows, true);
  std::optional<testkit::Image> taken;
  if (shot) {
    testkit::Image image = cropImage(*shot, area);
    const POINT origin{area.left, area.top};
    // The translucent windows come first, because the shot behind them has no shadows in it.
    // Blending shadows before this step would mix them with a background that lacks them.
    if (behind) {
      const testkit::Image back = cropImage(*behind, area);
      for (const TranslucentPiece& piece : translucent) blendTranslucent(image, back, origin, piece);
    }
    if (frameShadow.hwnd != nullptr) blendFrameShadow(image, origin, frameShadow);
    if (pShadows != nullptr) {
      // The frame's constructor sets ktpShadowAlways, so its scenes get strength 1 unless
      // something clears that option later.
      const int strength = (pShadows->m_nShadowOptions & ktpShadowAlways) ? 1 : 2;
      for (const ShadowPiece& piece : pieces) blendShadow(image, origin, piece, pShadows->m_clrShadow, strength);
    }
    // Last of all, so that no shadow falls over the pointer.
    if (withCursor) drawCursor(image, origin);
    taken = std::move(image);
  }
  // The regions are freed on success and failure alike; nothing above returns early once they have
  // been made.
  for (const ShadowPiece& piece : pieces)
    if (piece.region != nullptr) ::DeleteObject(piece.region);
  return taken;
}

// False means that the picture was not saved, either because the screen could not be read, which
// is entered in the album as a miss, or because the album's save said so.
bool shootFrameScene(Album& album, const std::wstring& name, const std::wstring& description,
                     CommandBarsFrame& scene, int margin, bool withCursor) {
  const std::optional<testkit::Image> image = captureFrameScene(scene, margin, withCursor);
  if (!image) {
    album.miss(name, description, L"the screen could not be read");
    return false;
  }
  return album.save(name, description, *image);
}

void shootCommandBarsFramePage(Album& album) {
  // One icon store serves all scenes. Each frame's owner is given its manager, so the store has to
  // outlive them, as it does by standing outside the loop.
  CommandIconStore icons;
  addFrameBarIcons(icons.manager());
  Backdrop backdrop;
  const struct {
    int theme;
    bool rightToLeft;
  } looks[] = {{0, false}, {8, false}, {0, true}};
  // Each look goes through the same list of scenes, and each is handed the look's values afresh,
  // so no setup carries over from one scene to the next.
  for (const auto& look : looks) {
    shootFrameFileMenu(album, icons, frameLook(look.theme, look.rightToLeft));
    shootFrameExpand(album, icons, look.theme, look.rightToLeft);
    shootFrameLongMenu(album, icons, look.theme, look.rightToLeft);
    shootFrameFloating(album, icons, frameLook(look.theme, look.rightToLeft));
    shootFrameChevron(album, icons, frameLook(look.theme, look.rightToLeft));
    shootFrameChevronCustomizeList(album, icons, frameLook(look.theme, look.rightToLeft));
    shootFrameSplit(album, icons, frameLook(look.theme, look.rightToLeft));
    shootFrameContext(album, icons, look.theme, look.rightToLeft);
    shootFrameTearOff(album, icons, look.theme, look.rightToLeft);
    shootFrameMdi(album, icons, look.theme, look.rightToLeft);
    shootFrameDocked(album, icons, look.theme, look.rightToLeft);
  }
}

}  // namespace galleryhost
