// The "ribbon" page: a ribbon in a frame, in the ribbon's bitmap look
// (theme 6) with the product theme, drawn as it paints itself. Four tabs and
// two context tabs under one header, their groups holding large, small and
// split buttons, combo boxes, edit boxes and a gallery; the ribbon at six
// widths, each a step of reduction; the minimised ribbon with a tab's popup
// open and a reduced group's popup open; the quick-access toolbar above,
// below and overflowing, its more button's popup and the customise menu
// opened there; the keyboard tips at levels 1 and 2; right to left
// and at 144 and 192 DPI; then the application menu, the backstage view
// and the look's own command bars (their scenes in AppMenuPage.cpp,
// BackstagePage.cpp and RibbonLookPage.cpp). tryRibbon shows the same frame
// on the screen.
#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/commandbars/bars/tracking/KTPCommandBarKeyboardTip.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGallery.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGalleryItems.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/tests/AmbientAccentScope.h"
#include "toolkit/common/images/KTPImageManagerIconHandle.h"
#include "toolkit/ribbon/appmenu/KTPRibbonSystemButton.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageItems.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageView.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/controls/KTPRibbonControls.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/paint/markup/KTPRibbonOffice2013Theme.h"
#include "toolkit/ribbon/popups/KTPRibbonPopupBars.h"
#include "toolkit/ribbon/tabs/KTPRibbonGroups.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/commandbars-format/CommandBarsFormat.h"
#include "tools/gallery-host/commandbars-format/CommandBarsFormatIds.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameIcons.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameIds.h"
#include "tools/gallery-host/commandbars/CommandBarsPage.h"
#include "tools/gallery-host/artwork/CommandIcons.h"
#include "tools/gallery-host/host/Pages.h"
#include "tools/gallery-host/tabs/TabsPage.h"

namespace galleryhost {

namespace {

constexpr int kRibbonTheme = 6;
// The Office 2007 system look: its ribbon is the default markup painter.
constexpr int kSystemStyleTheme = 11;

// The command icons under their own ids at every size (so a control of
// that id is a large one), and again under id + kSmallOnly at the small
// sizes only (so a control showing that icon stays small).
constexpr UINT kSmallOnly = 0x1000;

// The command ids the ribbon's controls use beside the icons' own.
enum : UINT {
  kIdFontName = 3400,
  kIdFontSize,
  kIdMarginTop,
  kIdMarginBottom,
  kIdSpacing,
  kIdZoom,
  kIdGroupFirst = 3500,
  kIdQuickFirst = 3600,
};

const wchar_t* iconName(UINT id) {
  for (const CommandIcon& icon : commandIcons())
    if (icon.id == id) return icon.name;
  return L"";
}

// The small-only copies stop below the ribbon's large size.
void addRibbonIcons(CKTPImageManager* pIcons, int nLarge) {
  std::vector<int> small;
  for (int size : {16, 20, 24, 32, 40, 48})
    if (size < nLarge) small.push_back(size);
  for (const CommandIcon& icon : commandIcons()) {
    for (int size : {16, 20, 24, 32, 40, 48, 64, 96}) {
      CKTPImageManagerIconHandle handle;
      handle.SetBitmap(commandIconBitmap(icon.id, size), FALSE);
      pIcons->SetIcon(handle, icon.id, size, size);
    }
    for (int size : small) {
      CKTPImageManagerIconHandle handle;
      handle.SetBitmap(commandIconBitmap(icon.id, size), FALSE);
      pIcons->SetIcon(handle, icon.id + kSmallOnly, size, size);
    }
  }
  addFrameBarIcons(pIcons);
  // The quick styles' gallery folds into a large button of its own icon.
  addQuickStylesIcon(pIcons, {16, 20, 24, 32, 40, 48, 64, 96});
}

// A ribbon's groups as a program fills them.
class RibbonFiller {
 public:
  RibbonFiller(CKTPRibbonBar* pRibbon, CKTPCommandBars* pOwner, int nDpi)
      : m_pRibbon(pRibbon), m_pOwner(pOwner), m_nDpi(nDpi) {}
  // Widths and heights are given at 96 DPI.
  int Scale(int n) const { return ::MulDiv(n, m_nDpi, 96); }

  // A group; its button shows the icon when the group folds.
  CKTPRibbonGroup* group(CKTPRibbonTab* pTab, LPCWSTR lpszCaption, UINT nIconId) {
    CKTPRibbonGroup* pGroup = pTab->AddGroup(lpszCaption, static_cast<int>(m_nGroupId++));
    if (pGroup) pGroup->SetIconId(static_cast<int>(nIconId));
    return pGroup;
  }
  // A control of one of the command icons, large where the group has room.
  CKTPControl* large(CKTPRibbonGroup* pGroup, int nType, UINT nId, LPCWSTR lpszCaption = nullptr) {
    CKTPControl* pControl = pGroup->Add(nType, static_cast<int>(nId));
    if (!pControl) return nullptr;
    pControl->SetCaption(lpszCaption ? lpszCaption : iconName(nId));
    withPopup(pControl);
    return pControl;
  }
  // A small control: its id a command icon's small copy (id + kSmallOnly)
  // or a frame-bar icon's.
  CKTPControl* small(CKTPRibbonGroup* pGroup, int nType, UINT nId, LPCWSTR lpszCaption, bool bIconOnly = false) {
    CKTPControl* pControl = pGroup->Add(nType, static_cast<int>(nId));
    if (!pControl) return nullptr;
    pControl->SetCaption(lpszCaption);
    if (bIconOnly) pControl->SetStyle(ktpButtonIcon);
    withPopup(pControl);
    return pControl;
  }
  CKTPControlComboBox* combo(CKTPRibbonGroup* pGroup, UINT nId, int nWidth, std::initializer_list<LPCWSTR> items) {
    auto* pCombo = DYNAMIC_DOWNCAST(CKTPControlComboBox, pGroup->Add(ktpControlComboBox, static_cast<int>(nId)));
    if (!pCombo) return nullptr;
    pCombo->SetWidth(Scale(nWidth));
    pCombo->SetDropDown(TRUE);
    for (LPCWSTR item : items) pCombo->AddString(item);
    pCombo->SetCurSel(0);
    pCombo->SetEditText(*items.begin());
    return pCombo;
  }
  CKTPControlEdit* edit(CKTPRibbonGroup* pGroup, UINT nId, LPCWSTR lpszLabel, LPCWSTR lpszText, int nWidth) {
    auto* pEdit = DYNAMIC_DOWNCAST(CKTPControlEdit, pGroup->Add(ktpControlEdit, static_cast<int>(nId)));
    if (!pEdit) return nullptr;
    pEdit->SetCaption(lpszLabel);
    pEdit->SetHasLabel(TRUE);
    pEdit->SetWidth(Scale(nWidth));
    pEdit->SetShowSpinButtons(TRUE);
    pEdit->SetEditText(lpszText);
    return pEdit;
  }
  // The quick styles, four in a row inline; the gallery narrows by whole
  // items as the ribbon shrinks, and its popup holds the whole set.
  void gallery(CKTPRibbonGroup* pGroup) {
    auto* pQuick = DYNAMIC_DOWNCAST(CKTPControlGallery, pGroup->Add(ktpControlGallery, ID_CBFMT_QUICK_STYLES));
    if (!pQuick) return;
    pQuick->SetCaption(L"Quick Styles");
    pQuick->ShowBorders(TRUE);
    if (CKTPControlGalleryItems* pItems = pQuick->GetItems())
      pItems->SetItemSize(CSize(Scale(kQuickStyleWidth), Scale(kQuickStyleHeight)));
    pQuick->SetWidth(Scale(2 * kQuickStyleWidth + 16) + 2);
    pQuick->SetHeight(Scale(kQuickStyleHeight) + 2);
    pQuick->SetResizable(ktpGalleryResizeWidth);
    if (CKTPPopupBar* pAll = CKTPPopupBar::CreatePopupBar(m_pOwner)) {
      auto* pFull = DYNAMIC_DOWNCAST(CKTPControlGallery,
                                     pAll->GetControls()->Add(ktpControlGallery, ID_CBFMT_QUICK_STYLES));
      if (pFull) {
        pFull->SetWidth(Scale(4 * kQuickStyleWidth + 16) + 2);
        pFull->SetHeight(Scale(3 * kQuickStyleHeight) + 2);
      }
      pQuick->SetCommandBar(pAll);
      pAll->InternalRelease();
    }
  }

  void fill() {
    makeFormatGalleryItems(m_pOwner);
    auto* pSystem = new CKTPRibbonControlSystemButton();
    pSystem->SetCaption(L"&File");
    pSystem->SetStyle(ktpButtonCaption);
    m_pRibbon->SetSystemButton(pSystem);
    pSystem->InternalRelease();

    CKTPRibbonTab* pHome = m_pRibbon->AddTab(L"&Home");
    CKTPRibbonTab* pInsert = m_pRibbon->AddTab(L"&Insert");
    CKTPRibbonTab* pLayout = m_pRibbon->AddTab(L"&Page Layout");
    CKTPRibbonTab* pView = m_pRibbon->AddTab(L"&View");
    CKTPRibbonTab* pDesign = m_pRibbon->AddTab(L"&Design");
    CKTPRibbonTab* pTableLayout = m_pRibbon->AddTab(L"&Layout");
    if (!pHome || !pInsert || !pLayout || !pView || !pDesign || !pTableLayout) return;
    for (CKTPRibbonTab* pTab : {pDesign, pTableLayout}) {
      pTab->SetContextColor(ktpRibbonTabContextColorOrange);
      pTab->SetContextCaption(L"Table Tools");
    }

    CKTPRibbonGroup* pGroup = group(pHome, L"Clipboard", 0xE125);
    large(pGroup, ktpControlSplitButtonPopup, 0xE125);
    small(pGroup, ktpControlButton, 0xE123 + kSmallOnly, L"Cut");
    small(pGroup, ktpControlButton, 0xE122 + kSmallOnly, L"Copy");
    pGroup = group(pHome, L"Font", ID_CBF_BOLD);
    combo(pGroup, kIdFontName, 124, {L"Segoe UI", L"Calibri", L"Cambria", L"Consolas"})->SetKeyboardTip(L"FF");
    combo(pGroup, kIdFontSize, 44, {L"11", L"12", L"14", L"18"})->SetKeyboardTip(L"FS");
    small(pGroup, ktpControlButton, ID_CBF_BOLD, L"Bold", true)->SetBeginGroup(TRUE);
    small(pGroup, ktpControlButton, ID_CBF_ITALIC, L"Italic", true);
    small(pGroup, ktpControlButton, ID_CBF_UNDERLINE, L"Underline", true);
    pGroup = group(pHome, L"Paragraph", ID_CBF_BULLETS);
    small(pGroup, ktpControlSplitButtonPopup, ID_CBF_BULLETS, L"Bullets", true);
    small(pGroup, ktpControlSplitButtonPopup, ID_CBF_NUMBERING, L"Numbering", true);
    small(pGroup, ktpControlButton, ID_CBF_OUTDENT, L"Decrease Indent", true);
    small(pGroup, ktpControlButton, ID_CBF_INDENT, L"Increase Indent", true);
    small(pGroup, ktpControlButton, ID_CBF_ALIGN_LEFT, L"Align Left", true)->SetBeginGroup(TRUE);
    small(pGroup, ktpControlButton, ID_CBF_ALIGN_CENTRE, L"Centre", true);
    small(pGroup, ktpControlButton, ID_CBF_ALIGN_RIGHT, L"Align Right", true);
    pGroup = group(pHome, L"Styles", ID_CBF_DRAW_TEXTBOX);
    gallery(pGroup);
    small(pGroup, ktpControlButtonPopup, ID_CBF_DRAW_TEXTBOX, L"Change Styles");
    pGroup = group(pHome, L"Editing", 0xE104);
    large(pGroup, ktpControlButton, 0xE104, L"Find");
    small(pGroup, ktpControlButton, 0xE140 + kSmallOnly, L"Replace");
    small(pGroup, ktpControlButtonPopup, ID_CBF_DRAW_SELECT, L"Select");

    pGroup = group(pInsert, L"Pages", 0xE100);
    large(pGroup, ktpControlButton, 0xE100, L"Blank Page");
    large(pGroup, ktpControlSplitButtonPopup, 0xE101, L"Insert File");
    pGroup = group(pInsert, L"Tables", ID_CBF_TABLE);
    small(pGroup, ktpControlButtonPopup, ID_CBF_TABLE, L"Table");
    pGroup = group(pInsert, L"Illustrations", ID_CBF_PICTURE);
    small(pGroup, ktpControlButton, ID_CBF_PICTURE, L"Picture");
    small(pGroup, ktpControlButtonPopup, ID_CBF_DRAW_RECT, L"Shapes");
    small(pGroup, ktpControlButton, ID_CBF_DRAW_TEXTBOX, L"Text Box");
    small(pGroup, ktpControlButton, ID_CBF_DRAW_LINE, L"Line");
    small(pGroup, ktpControlButton, ID_CBF_DRAW_ARROW, L"Arrow");
    small(pGroup, ktpControlButton, ID_CBF_DRAW_ELLIPSE, L"Ellipse");
    pGroup = group(pInsert, L"Comments", ID_CBF_COMMENT);
    small(pGroup, ktpControlButton, ID_CBF_COMMENT, L"Comment");

    pGroup = group(pLayout, L"Page Setup", 0xE140);
    edit(pGroup, kIdMarginTop, L"Top:", L"2.5 cm", 130);
    edit(pGroup, kIdMarginBottom, L"Bottom:", L"2.5 cm", 130);
    edit(pGroup, kIdSpacing, L"Spacing:", L"1.15", 130);
    pGroup = group(pLayout, L"Arrange", ID_CBF_ALIGN_LEFT);
    small(pGroup, ktpControlButton, ID_CBF_ALIGN_LEFT, L"Align Left");
    small(pGroup, ktpControlButton, ID_CBF_ALIGN_CENTRE, L"Centre");
    small(pGroup, ktpControlButton, ID_CBF_ALIGN_RIGHT, L"Align Right");
    pGroup = group(pLayout, L"Output", 0xE107);
    large(pGroup, ktpControlSplitButtonPopup, 0xE107);
    large(pGroup, ktpControlButton, 0xE140, L"Page Settings");

    pGroup = group(pView, L"Review", ID_CBF_TRACK_CHANGES);
    small(pGroup, ktpControlButton, ID_CBF_TRACK_CHANGES, L"Track Changes");
    small(pGroup, ktpControlButton, ID_CBF_REVIEW_PREV, L"Previous");
    small(pGroup, ktpControlButton, ID_CBF_REVIEW_NEXT, L"Next");
    small(pGroup, ktpControlButton, ID_CBF_REVIEW_ACCEPT, L"Accept");
    small(pGroup, ktpControlButton, ID_CBF_REVIEW_REJECT, L"Reject");
    pGroup = group(pView, L"History", 0xE12B);
    large(pGroup, ktpControlSplitButtonPopup, 0xE12B);
    large(pGroup, ktpControlButton, 0xE12C);
    pGroup = group(pView, L"Navigate", ID_CBF_WEB_FORWARD);
    small(pGroup, ktpControlButton, ID_CBF_WEB_BACK, L"Back");
    small(pGroup, ktpControlButton, ID_CBF_WEB_FORWARD, L"Forward");
    combo(pGroup, kIdZoom, 70, {L"100%", L"150%", L"200%", L"75%"});

    pGroup = group(pDesign, L"Rows and Columns", ID_CBF_ROW_INSERT);
    small(pGroup, ktpControlButton, ID_CBF_ROW_INSERT, L"Insert Row");
    small(pGroup, ktpControlButton, ID_CBF_COLUMN_INSERT, L"Insert Column");
    small(pGroup, ktpControlButton, ID_CBF_ROW_DELETE, L"Delete Row");
    pGroup = group(pDesign, L"Data", ID_CBF_SORT);
    small(pGroup, ktpControlButton, ID_CBF_SORT, L"Sort");
    pGroup = group(pTableLayout, L"Table", ID_CBF_TABLE);
    small(pGroup, ktpControlButtonPopup, ID_CBF_TABLE, L"Properties");
    large(pGroup, ktpControlButton, 0xE120, L"Delete Table");

    const UINT quick[] = {0xE103, 0xE12B, 0xE12C, 0xE107, 0xE101, 0xE100, 0xE104, 0xE123, 0xE122, 0xE125, 0xE140,
                          0xE120};
    for (UINT nId : quick) m_quick.push_back(nId);
    m_pRibbon->GetControlTab()->SetSelectedItem(pHome);
  }
  // The first nQuick quick-access commands (save, undo, redo, print, ...).
  // The customise menu offers the first six as its command list.
  void quickAccess(int nQuick) {
    CKTPControls* pList = m_pRibbon->GetQuickAccessControls()->CreateCommandList();
    for (int i = 0; i < static_cast<int>(m_quick.size()); ++i) {
      const int nId = static_cast<int>(m_quick[i] + kSmallOnly);
      if (i < nQuick) {
        auto* pButton = new CKTPControlButton();
        pButton->SetCaption(iconName(m_quick[i]));
        m_pRibbon->GetQuickAccessControls()->Add(pButton, nId);
      }
      if (pList && i < 6) pList->Add(ktpControlButton, nId)->SetCaption(iconName(m_quick[i]));
    }
  }

 private:
  // Split and popup buttons get a menu of two commands.
  void withPopup(CKTPControl* pControl) {
    auto* pPopupControl = DYNAMIC_DOWNCAST(CKTPControlPopup, pControl);
    if (!pPopupControl || pControl->GetType() == ktpControlComboBox) return;
    CKTPPopupBar* pPopup = CKTPPopupBar::CreatePopupBar(m_pOwner);
    if (!pPopup) return;
    pPopup->GetControls()->Add(ktpControlButton, pControl->GetID())->SetCaption(pControl->GetCaption());
    pPopup->GetControls()->Add(ktpControlButton, 0xE140)->SetCaption(L"Options...");
    pPopupControl->SetCommandBar(pPopup);
    pPopup->InternalRelease();
  }

  CKTPRibbonBar* m_pRibbon;
  CKTPCommandBars* m_pOwner;
  int m_nDpi;
  UINT m_nGroupId = kIdGroupFirst;
  std::vector<UINT> m_quick;
};

// A frame that may be wider and taller than the display: the system would
// otherwise clamp a 1,600-pixel frame to the test display's width. It
// handles its commands as a program's frame does (every id of the scene's
// controls), so the idle update enables them; the ribbon's own ids (9000 to
// 10000) are the ribbon's business, and no program answers them.
class RibbonSceneFrame : public CFrameWnd {
 public:
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
    if (nCode == CN_COMMAND && nID != 0 && (nID < 9000 || nID > 10000)) return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  }
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    const LRESULT lResult = CFrameWnd::WindowProc(nMessage, wParam, lParam);
    if (nMessage == WM_GETMINMAXINFO && lParam) {
      auto* pInfo = reinterpret_cast<MINMAXINFO*>(lParam);
      pInfo->ptMaxTrackSize.x = std::max<LONG>(pInfo->ptMaxTrackSize.x, 4000);
      pInfo->ptMaxTrackSize.y = std::max<LONG>(pInfo->ptMaxTrackSize.y, 4000);
    }
    return lResult;
  }
};

// A frame of the given width with the ribbon filled in, off screen unless
// asked (the pictures draw the ribbon straight, so the place does not
// matter but for popups, which stay on the screen).
class RibbonScene {
 public:
  RibbonScene(CKTPPaintManager* pLook, int nWidth, int nQuick, bool bRtl = false, bool bOnScreen = false,
              int nDpi = 96) {
    m_frame.m_bAutoDelete = FALSE;
    const int x = bOnScreen ? 40 : -4000;
    m_frame.Create(nullptr, L"Report - Kestro", WS_OVERLAPPEDWINDOW, CRect(x, 40, x + nWidth, 560), nullptr,
                   nullptr, bRtl ? WS_EX_LAYOUTRTL : 0);
    // Made at the display's width at most; the frame allows more.
    m_frame.SetWindowPos(nullptr, 0, 0, nWidth, 520, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_owner = new CKTPCommandBars();
    m_owner->SetSite(&m_frame);
    m_owner->SetPaintManager(pLook);
    m_pRibbon = DYNAMIC_DOWNCAST(CKTPRibbonBar, m_owner->SetMenu(L"Ribbon", 0, RUNTIME_CLASS(CKTPRibbonBar)));
    if (!m_pRibbon) return;
    // Icons of its own: which sizes a small-only icon has follows this
    // scene's DPI, and must not reach a scene at another.
    auto* pIcons = new CKTPImageManager();
    m_owner->SetImageManager(pIcons);
    pIcons->InternalRelease();
    addRibbonIcons(m_owner->GetImageManager(), static_cast<int>(m_pRibbon->GetLargeIconSize(FALSE).cx));
    RibbonFiller filler(m_pRibbon, m_owner, nDpi);
    filler.fill();
    filler.quickAccess(nQuick);
    m_frame.ShowWindow(SW_SHOWNOACTIVATE);
    Relayout();
  }
  ~RibbonScene() {
    if (m_owner) {
      m_owner->ClosePopups();
      m_owner->HideKeyboardTips();
    }
    Pump();
    if (m_owner) m_owner->InternalRelease();
    if (m_frame.GetSafeHwnd()) m_frame.DestroyWindow();
  }
  RibbonScene(const RibbonScene&) = delete;
  RibbonScene& operator=(const RibbonScene&) = delete;

  CKTPRibbonBar* ribbon() const { return m_pRibbon; }
  CKTPCommandBars* owner() const { return m_owner; }
  CFrameWnd& frame() { return m_frame; }
  bool ready() const { return m_pRibbon && m_pRibbon->GetSafeHwnd(); }
  // The look's frame hooked and shown active: the ribbon draws the caption
  // (and a flat look's motif) itself.
  void HookFrame() {
    if (!ready() || !m_owner->EnableFrameTheme(TRUE)) return;
    m_frame.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_frame.SendMessage(WM_NCACTIVATE, TRUE, 0);
  }
  // The frame moved on the screen to x, where popups have room to open.
  void MoveTo(int x) {
    CRect rc;
    m_frame.GetWindowRect(&rc);
    m_frame.SetWindowPos(nullptr, x, rc.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Relayout();
  }
  void Select(int nTab) {
    if (!m_pRibbon || !m_pRibbon->GetTab(nTab)) return;
    m_pRibbon->GetControlTab()->SetSelectedItem(m_pRibbon->GetTab(nTab));
    Relayout();
  }
  static void Pump() {
    MSG msg;
    for (int i = 0; i < 200 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) ::DispatchMessageW(&msg);
  }
  // Laid out again, then brought up to date as the program's idle does it
  // (the frame, then every window in it).
  void Relayout() {
    if (!m_pRibbon) return;
    m_owner->RecalcFrameLayout();
    m_pRibbon->OnRecalcLayout();
    Pump();
    m_frame.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    CWnd::SendMessageToDescendants(m_frame.GetSafeHwnd(), WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    Pump();
  }
  // The ribbon as it paints itself (mirrored when its window is), one
  // pixel wider when mirrored: see CommandBarsPageBars.cpp.
  testkit::Image Picture() const { return BarPicture(m_pRibbon); }
  // The bar's visible child windows (the edit boxes of its combo boxes and
  // edits) over its picture, each where it stands.
  static void PrintChildren(Board& canvas, CKTPCommandBar* pBar) {
    for (HWND hChild = ::GetWindow(pBar->GetSafeHwnd(), GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
      if (!::IsWindowVisible(hChild)) continue;
      RECT rcChild;
      ::GetWindowRect(hChild, &rcChild);
      ::MapWindowPoints(HWND_DESKTOP, pBar->GetSafeHwnd(), reinterpret_cast<POINT*>(&rcChild), 2);
      if (rcChild.left > rcChild.right) std::swap(rcChild.left, rcChild.right);
      const int nSaved = ::SaveDC(canvas.hdc());
      ::SetViewportOrgEx(canvas.hdc(), rcChild.left, rcChild.top, nullptr);
      ::IntersectClipRect(canvas.hdc(), 0, 0, rcChild.right - rcChild.left, rcChild.bottom - rcChild.top);
      ::SendMessageW(hChild, WM_PRINT, reinterpret_cast<WPARAM>(canvas.hdc()),
                     PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
      ::RestoreDC(canvas.hdc(), nSaved);
    }
  }
  static testkit::Image BarPicture(CKTPCommandBar* pBar) {
    CRect rc;
    pBar->GetClientRect(&rc);
    const bool bRtl = (pBar->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    if (!bRtl) {
      Board canvas(rc.Width(), rc.Height());
      pBar->DrawCommandBar(canvas.dc(), rc);
      PrintChildren(canvas, pBar);
      return canvas.image();
    }
    Board canvas(rc.Width() + 1, rc.Height(), RGB(255, 0, 255));
    ::SetLayout(canvas.hdc(), LAYOUT_RTL);
    pBar->DrawCommandBar(canvas.dc(), rc);
    PrintChildren(canvas, pBar);
    ::SetLayout(canvas.hdc(), 0);
    const testkit::Image image = canvas.image();
    int nBareFirst = 0, nBareLast = 0;
    for (int y = 0; y < rc.Height(); ++y) {
      nBareFirst += image.rgb(0, y) == 0xFF00FFu;
      nBareLast += image.rgb(rc.Width(), y) == 0xFF00FFu;
    }
    return cropImage(image, nBareFirst >= nBareLast ? RECT{1, 0, rc.Width() + 1, rc.Height()}
                                                    : RECT{0, 0, rc.Width(), rc.Height()});
  }

 private:
  RibbonSceneFrame m_frame;
  CKTPCommandBars* m_owner = nullptr;
  CKTPRibbonBar* m_pRibbon = nullptr;
};

void paste(Board& board, const testkit::Image& image, int x, int y) {
  if (image.width <= 0 || image.height <= 0) return;
  BITMAPINFO info = topDownInfo(image.width, image.height);
  ::SetDIBitsToDevice(board.hdc(), x, y, image.width, image.height, 0, 0, 0, image.height, image.pixels.data(), &info,
                      DIB_RGB_COLORS);
}

// Puts the ribbon's picture on the board at (x, y) with a thin frame; its height.
int drawRibbon(Board& board, RibbonScene& scene, int x, int y) {
  if (!scene.ready()) return 0;
  const testkit::Image image = scene.Picture();
  if (image.height <= 2) return 0;
  paste(board, image, x, y);
  board.frame(RECT{x - 1, y - 1, x + image.width + 1, y + image.height + 1}, RGB(160, 160, 160));
  return image.height;
}

// The frame's document under the ribbon: a grey desk with a page of
// text lines, so that a popup shows over it.
void drawDocument(Board& board, const RECT& rc) {
  board.fill(rc, RGB(222, 226, 231));
  const RECT rcPage{rc.left + 40, rc.top + 12, rc.right - 40, rc.bottom};
  board.fill(rcPage, RGB(255, 255, 255));
  board.frame(RECT{rcPage.left - 1, rcPage.top - 1, rcPage.right + 1, rcPage.bottom + 1}, RGB(200, 204, 210));
  int nLine = 0;
  for (int y = rcPage.top + 24; y + 6 < rcPage.bottom; y += 14, ++nLine) {
    const int nRight = rcPage.right - 40 - (nLine % 4 == 3 ? 180 : (nLine * 37) % 50);
    board.fill(RECT{rcPage.left + 40, y, nRight, y + 6}, RGB(214, 218, 224));
  }
}

// A popup bar's picture placed where it stands against the ribbon drawn at
// (x, y), with a shadow line.
void drawPopup(Board& board, RibbonScene& scene, CKTPCommandBar* pPopup, int x, int y) {
  if (!pPopup || !pPopup->GetSafeHwnd() || !scene.ready()) return;
  CRect rcPopup, rcRibbon;
  pPopup->GetWindowRect(&rcPopup);
  scene.ribbon()->GetWindowRect(&rcRibbon);
  const testkit::Image image = RibbonScene::BarPicture(pPopup);
  const int px = x + rcPopup.left - rcRibbon.left;
  const int py = y + rcPopup.top - rcRibbon.top;
  board.fill(RECT{px + 3, py + 3, px + image.width + 3, py + image.height + 3}, RGB(200, 204, 210));
  paste(board, image, px, py);
}

// The marks of the keyboard tips shown at the level, where their windows stand.
void drawTips(Board& board, RibbonScene& scene, CKTPPaintManager* pLook, int x, int y, int nLevel) {
  scene.owner()->ShowKeyboardTips(scene.ribbon(), nLevel);
  RibbonScene::Pump();
  CRect rcRibbon;
  scene.ribbon()->GetWindowRect(&rcRibbon);
  auto& tips = scene.owner()->GetKeyboardTips();
  for (INT_PTR i = 0; i < tips.GetSize(); ++i) {
    CKTPCommandBarKeyboardTip* pTip = tips[i];
    if (!pTip->GetSafeHwnd() || !pTip->IsWindowVisible()) continue;
    CRect rcTip, rcClient;
    pTip->GetWindowRect(&rcTip);
    pTip->GetClientRect(&rcClient);
    const int nSaved = board.dc()->SaveDC();
    board.dc()->SetViewportOrg(x + rcTip.left - rcRibbon.left, y + rcTip.top - rcRibbon.top);
    ::IntersectClipRect(board.hdc(), 0, 0, rcClient.Width(), rcClient.Height());
    pLook->DrawKeyboardTip(board.dc(), pTip, FALSE);
    board.dc()->RestoreDC(nSaved);
  }
  scene.owner()->HideKeyboardTips();
}

void shootWidths(Album& album, CKTPPaintManager* pLook) {
  const int widths[] = {1200, 900, 700, 500, 360, 240};
  Board board(1240, 1040);
  int y = board.heading(12, 8, 1216, L"The Home tab at 1,200, 900, 700, 500, 360 and 240 pixels");
  for (int nWidth : widths) {
    RibbonScene scene(pLook, nWidth, 3);
    const int h = drawRibbon(board, scene, 20, y + 18);
    board.text(12, y, std::to_wstring(nWidth) + (h > 2 ? L" px" : L" px: too narrow, the ribbon hides"));
    y += h + 30;
  }
  album.save(L"widths",
             L"The Home tab as its frame narrows: the gallery gives up items, large buttons turn small, small ones "
             L"lose their captions, whole groups fold into their popup buttons, and at last the ribbon hides.",
             board);
}

void shootTabs(Album& album, CKTPPaintManager* pLook) {
  Board board(1240, 900);
  int y = board.heading(12, 8, 1216, L"Each tab selected: Insert, Page Layout, View, and the two Table Tools tabs");
  const wchar_t* names[] = {L"Insert", L"Page Layout", L"View", L"Design (context)", L"Layout (context)"};
  for (int nTab = 1; nTab <= 5; ++nTab) {
    RibbonScene scene(pLook, 1200, 3);
    scene.Select(nTab);
    board.text(12, y, names[nTab - 1]);
    y += drawRibbon(board, scene, 20, y + 18) + 30;
  }
  album.save(L"tabs",
             L"The other tabs at 1,200 pixels: large, small, split and popup buttons, edit boxes with spin buttons, "
             L"combo boxes; the two context tabs share the orange Table Tools header.",
             board);
}

void shootPopups(Album& album, CKTPPaintManager* pLook) {
  Board board(960, 700);
  int y = board.heading(12, 8, 976, L"The minimised ribbon with a tab's popup open, and a reduced group's popup");
  {
    RibbonScene scene(pLook, 900, 3, false, true);
    if (scene.ready()) {
      scene.ribbon()->SetRibbonMinimized(TRUE);
      scene.Relayout();
      CKTPRibbonControlTab* pRow = scene.ribbon()->GetControlTab();
      pRow->SetSelectedItem(scene.ribbon()->GetTab(0));
      pRow->ShowPopupBar(FALSE);
      RibbonScene::Pump();
      board.text(12, y, L"Minimised, Home clicked: the tab's groups in a popup under the tab row");
      const int yRibbon = y + 18;
      const int h = drawRibbon(board, scene, 20, yRibbon);
      drawDocument(board, RECT{20, yRibbon + h + 1, 20 + 900, yRibbon + h + 160});
      drawPopup(board, scene, pRow->m_pCommandBar, 20, yRibbon);
      y = yRibbon + h + 170;
    }
  }
  {
    RibbonScene scene(pLook, 500, 3, false, true);
    if (scene.ready()) {
      CKTPRibbonGroup* pReduced = nullptr;
      CKTPRibbonGroups* pGroups = scene.ribbon()->GetTab(0)->GetGroups();
      for (int i = 0; i < pGroups->GetCount() && !pReduced; ++i)
        if (pGroups->GetAt(i)->IsReduced()) pReduced = pGroups->GetAt(i);
      board.text(12, y, L"500 pixels: a group folded into its button, opened");
      const int yRibbon = y + 18;
      if (pReduced && pReduced->GetControlGroupPopup()) {
        pReduced->GetControlGroupPopup()->OnSetPopup(TRUE);
        RibbonScene::Pump();
      }
      const int h = drawRibbon(board, scene, 20, yRibbon);
      drawDocument(board, RECT{20, yRibbon + h + 1, 20 + 500, yRibbon + h + 220});
      if (pReduced && pReduced->GetControlGroupPopup())
        drawPopup(board, scene, pReduced->GetControlGroupPopup()->m_pCommandBar, 20, yRibbon);
    }
  }
  album.save(L"popups",
             L"The minimised ribbon with the Home tab's popup open over the page, and at 500 pixels a reduced "
             L"group's button pressed, its popup showing the group at full size.",
             board);
}

// A frame narrow enough that several of twelve quick-access commands do
// not fit.
constexpr int kOverflowWidth = 280;

void shootQuickAccess(Album& album, CKTPPaintManager* pLook) {
  Board board(960, 560);
  int y = board.heading(12, 8, 936, L"Quick-access toolbar above the ribbon, below it, and overflowing");
  {
    RibbonScene scene(pLook, 900, 4);
    board.text(12, y, L"Above (in the caption), four commands");
    y += drawRibbon(board, scene, 20, y + 18) + 30;
  }
  {
    RibbonScene scene(pLook, 900, 4);
    if (scene.ribbon()) {
      scene.ribbon()->SendMessage(WM_COMMAND, ktpRibbonIdQuickAccessBelow);
      scene.Relayout();
    }
    board.text(12, y, L"Below the ribbon");
    y += drawRibbon(board, scene, 20, y + 18) + 30;
  }
  {
    RibbonScene scene(pLook, kOverflowWidth, 12);
    board.text(12, y, L"Twelve commands on a narrow frame: the rest behind the more button");
    drawRibbon(board, scene, 20, y + 18);
  }
  album.save(L"quick-access",
             L"The quick-access toolbar in the caption above the ribbon, below the ribbon, and twelve commands on "
             L"a narrow frame, where the ones that do not fit hide and the more button takes the customise "
             L"button's place.",
             board);
}

// A left click on a control where its bar shows it, as the mouse gives it.
void clickControl(CKTPControl* pControl) {
  CKTPCommandBar* pBar = pControl ? pControl->GetParent() : nullptr;
  if (!pBar || !pBar->GetSafeHwnd()) return;
  const CPoint pt = pControl->GetRect().CenterPoint();
  pBar->PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
  pBar->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  pBar->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
  RibbonScene::Pump();
}

// The overflowing toolbar of shootQuickAccess with its more button clicked
// (the popup of what did not fit) and, when bMenu, the customise button's
// copy in that popup clicked too (the customise menu with its command
// list), drawn over the document at (x, y); the height taken, 0 when the
// scene could not be made.
int drawOverflowPopups(Board& board, CKTPPaintManager* pLook, bool bRtl, bool bMenu, int x, int y) {
  RibbonScene scene(pLook, kOverflowWidth, 12, bRtl, true);
  if (!scene.ready()) return 0;
  // Room on the left for the right-to-left frame's menu, which opens there.
  if (bRtl) scene.MoveTo(400);
  CKTPControl* pMore = scene.ribbon()->GetMoreQuickAccessButton();
  clickControl(pMore);
  CKTPCommandBar* pPopup = pMore->GetCommandBar();
  if (!pPopup || !pPopup->GetSafeHwnd()) return 0;
  CKTPControl* pCopy = pPopup->GetControls()->FindControl(ktpRibbonIdCustomizeQuickAccess);
  CKTPCommandBar* pMenu = nullptr;
  if (bMenu) {
    clickControl(pCopy);
    pMenu = pCopy ? pCopy->GetCommandBar() : nullptr;
    if (!pMenu || !pMenu->GetSafeHwnd()) return 0;
  }
  const int h = drawRibbon(board, scene, x, y);
  drawDocument(board, RECT{x, y + h + 1, x + kOverflowWidth, y + h + 330});
  drawPopup(board, scene, pPopup, x, y);
  if (pMenu) drawPopup(board, scene, pMenu, x, y);
  return h + 330;
}

void shootQuickAccessOverflow(Album& album, CKTPPaintManager* pLook) {
  const std::wstring name = L"quick-access-overflow";
  const std::wstring description =
      L"The narrow frame's toolbar with its more button clicked: the popup shows the commands that did not fit "
      L"with their icons, then the customise button; the customise button there clicked: the customise menu "
      L"with its command list, the commands on the toolbar checked. Left to right, and right to left beside.";
  // Room beside each frame for the menu, which opens beside the popup.
  constexpr int kColumn = kOverflowWidth + 300;
  Board board(2 * kColumn, 1000);
  int y = board.heading(12, 8, 2 * kColumn - 24, L"The more button's popup, and the customise menu from it");
  for (bool bRtl : {false, true}) {
    // The right-to-left frame's menu opens to its left.
    const int x = bRtl ? kColumn + 300 - 20 : 20;
    int yScene = y;
    for (bool bMenu : {false, true}) {
      board.text(x - 8, yScene, std::wstring(bRtl ? L"Right to left: " : L"") +
                                   (bMenu ? L"the customise button in the popup clicked" : L"the more button clicked"));
      const int h = drawOverflowPopups(board, pLook, bRtl, bMenu, x, yScene + 18);
      if (h == 0) {
        album.miss(name, description, L"a popup did not open");
        return;
      }
      yScene += 18 + h + 30;
    }
  }
  album.save(name, description, board);
}

void shootTips(Album& album, CKTPPaintManager* pLook) {
  Board board(1240, 420);
  int y = board.heading(12, 8, 1216, L"Keyboard tips at level 1 (Alt) and level 2 (Alt, H)");
  for (int nLevel : {1, 2}) {
    RibbonScene scene(pLook, 1200, 4, false, true);
    board.text(12, y, nLevel == 1 ? L"Level 1: the file button, the quick-access digits and the tabs' letters"
                                  : L"Level 2 (after H): the Home tab's controls");
    const int yRibbon = y + 18;
    y += drawRibbon(board, scene, 20, yRibbon) + 40;
    if (scene.ready()) drawTips(board, scene, pLook, 20, yRibbon, nLevel);
  }
  album.save(L"keyboard-tips",
             L"The keyboard tips as Alt shows them, each where its window stands: level 1 for the file "
             L"button, the quick-access commands and the tabs; level 2 for the Home tab's controls.",
             board);
}

void shootRtl(Album& album, CKTPPaintManager* pLook) {
  Board board(1240, 420);
  int y = board.heading(12, 8, 1216, L"Right to left at 1,200 and 700 pixels");
  for (int nWidth : {1200, 700}) {
    RibbonScene scene(pLook, nWidth, 4, true);
    board.text(12, y, std::to_wstring(nWidth) + L" px");
    y += drawRibbon(board, scene, 20, y + 18) + 30;
  }
  album.save(L"rtl", L"The ribbon in a right-to-left frame: the tab row, the groups and the quick-access toolbar "
                     L"mirrored, the texts still read left to right within themselves.",
             board);
}

// The default looks' ribbon: drawn from the system style's markup parts in
// the system's colours (no bitmap style involved).
void shootSystemStyle(Album& album) {
  LookAtDpi look(kSystemStyleTheme, 96);
  Board board(1240, 560);
  int y = board.heading(12, 8, 1216, L"The system style's markup ribbon: Home, View and a Table Tools tab selected");
  for (int nTab : {0, 3, 4}) {
    RibbonScene scene(look.look(), 1200, 3);
    scene.Select(nTab);
    y += drawRibbon(board, scene, 20, y + 10) + 30;
  }
  album.save(L"system-style",
             L"The ribbon of a look without one of its own: tabs, groups and the context header drawn from XAML "
             L"parts in system colours.",
             board);
}

// The flat looks' ribbon painters, each in the look that makes it (theme
// 12, the native looks 17 and 21, the later development looks).
template <class TPainter>
void shootFlatRibbon(Album& album, int nTheme, const wchar_t* ini, const std::wstring& name,
                     const std::wstring& heading, int nMotif = 0, COLORREF clrAccent = static_cast<COLORREF>(-1),
                     BOOL bAccentFlag = FALSE) {
  const std::wstring description =
      heading + L" (" + ini +
      L"): the flat painter's tab row, tabs hot and selected, groups, the Table Tools context header and a "
      L"context tab selected, the scheme's background motif where it has one, at 1,200 pixels, narrowed to 420 (tabs shortened, with delimiters) and right to left.";
  ResourceThemeScope theme(ini);
  if (!theme.loaded()) {
    album.miss(name, description, L"the INI is not in the host");
    return;
  }
  ambient_accent::AmbientAccentScope accent(clrAccent, bAccentFlag);
  LookAtDpi look(nTheme, 96);
  auto* pPainter = dynamic_cast<TPainter*>(look.look()->GetRibbonPaintManager());
  if (!pPainter) {
    album.miss(name, description, L"the look made another ribbon painter");
    return;
  }
  pPainter->SetBackgroundImage(nMotif);
  Board board(1240, 900);
  int y = board.heading(12, 8, 1216, heading);
  const struct {
    int nTab, nWidth;
    bool bRtl;
    const wchar_t* label;
  } scenes[] = {{0, 1200, false, L"Home selected"},
                {4, 1200, false, L"a Table Tools tab selected"},
                {1, 420, false, L"420 px: the tabs shortened, each with a delimiter"},
                {4, 700, true, L"right to left, a Table Tools tab selected"}};
  for (const auto& sc : scenes) {
    RibbonScene scene(look.look(), sc.nWidth, 4, sc.bRtl);
    scene.HookFrame();
    scene.Select(sc.nTab);
    board.text(12, y, sc.label);
    y += drawRibbon(board, scene, 20, y + 18) + 30;
  }
  album.save(name, description, board);
}

// The Office 2013 ribbon at 144 DPI: tab row, delimiters, header bands and
// the motif (its MEDIUM size) scaled.
void shootFlatRibbonAtDpi(Album& album) {
  const std::wstring name = L"flat-office2013-144dpi";
  const std::wstring description =
      L"The Office 2013 ribbon (FlatLight.ini) at 144 DPI with the frame hooked: tab row, selected tab, the "
      L"Table Tools header, the tree-rings motif in its MEDIUM size, at 1,600 pixels and narrowed to 640 (tabs "
      L"shortened, with delimiters).";
  ResourceThemeScope theme(L"FlatLight.ini");
  if (!theme.loaded()) {
    album.miss(name, description, L"the INI is not in the host");
    return;
  }
  LookAtDpi look(12, 144);
  auto* pPainter = dynamic_cast<CKTPRibbonOffice2013Theme*>(look.look()->GetRibbonPaintManager());
  if (!pPainter) {
    album.miss(name, description, L"the look made another ribbon painter");
    return;
  }
  pPainter->SetBackgroundImage(13);
  Board board(1640, 520);
  int y = board.heading(12, 8, 1616, L"Office 2013 ribbon at 144 DPI");
  for (int nWidth : {1600, 640}) {
    RibbonScene scene(look.look(), nWidth, 4, false, false, 144);
    scene.HookFrame();
    scene.Select(4);
    y += drawRibbon(board, scene, 20, y + 10) + 30;
  }
  album.save(name, description, board);
}

void shootFlatLooks(Album& album) {
  shootFlatRibbon<CKTPRibbonOffice2013Theme>(album, 12, L"FlatWhite.ini", L"flat-office2013-white",
                                              L"Office 2013 ribbon, white, motif: doodled circles", 5);
  shootFlatRibbon<CKTPRibbonOffice2013Theme>(album, 12, L"FlatLight.ini", L"flat-office2013-light-grey",
                                              L"Office 2013 ribbon, light grey, motif: tree rings", 13);
  shootFlatRibbon<CKTPRibbonOffice2013Theme>(album, 12, L"FlatDark.ini", L"flat-office2013-dark-grey",
                                              L"Office 2013 ribbon, dark grey");
  shootFlatRibbon<CKTPRibbonOffice2013Theme>(album, 12, L"FlatColorful.ini", L"flat-colorful",
                                              L"The colourful ribbon, motif: stars", 11);
  shootFlatRibbon<CKTPRibbonThemeNativeWindows10>(album, 17, L"Windows10.ini", L"flat-windows10",
                                                   L"Windows 10 ribbon, blue accent", 0, RGB(0, 120, 215), FALSE);
  shootFlatRibbon<CKTPRibbonThemeNativeWindows11>(album, 21, L"Windows11.ini", L"flat-windows11",
                                                   L"Windows 11 ribbon, orange accent with the accent flag",
                                                   0, RGB(202, 80, 16), TRUE);
  shootFlatRibbon<CKTPRibbonThemeVisualStudio2019>(album, 19, L"VisualStudio2019.ini", L"flat-visualstudio2019",
                                                    L"Visual Studio 2019 ribbon");
  shootFlatRibbonAtDpi(album);
}

// The backstage view in a flat look's overlay mode: the ribbon keeps its
// caption and a 64-pixel tab row above the view, the quick-access toolbar
// goes, and the File button heads the menu column.
void shootOverlayBackstage(Album& album, bool bRtl) {
  const std::wstring strName = bRtl ? L"backstage-overlay-rtl" : L"backstage-overlay";
  const wchar_t* const kName = strName.c_str();
  const std::wstring strDescription =
      std::wstring(L"The backstage view in the Office 2013 look (theme 12, FlatWhite.ini), in overlay mode: the ribbon "
                   L"keeps its caption and a 64-pixel tab row in caption-only mode, the quick-access toolbar is put "
                   L"away, and the File button, with the arrow back, stands at the top of the menu column; Info "
                   L"selected, its page beside.") +
      (bRtl ? L" Right to left: the column on the right, the arrow pointing right." : L"");
  const wchar_t* const kDescription = strDescription.c_str();
  ResourceThemeScope theme(L"FlatWhite.ini");
  if (!theme.loaded()) {
    album.miss(kName, kDescription, L"the INI is not in the host");
    return;
  }
  LookAtDpi look(12, 96);
  RibbonScene scene(look.look(), 900, 4, bRtl, true);
  auto* pSystem = scene.ready() ? DYNAMIC_DOWNCAST(CKTPControlPopup, scene.ribbon()->GetSystemButton()) : nullptr;
  if (!pSystem) {
    album.miss(kName, kDescription, L"no ribbon with a system button");
    return;
  }
  auto* pView = new CKTPRibbonBackstageView();
  const HWND hPane = ::CreateWindowExW(0, L"STATIC", L"  Information about the report", WS_CHILD | SS_LEFT, 0, 0, 400,
                                       300, scene.frame().GetSafeHwnd(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
  pView->AddCommand(1, L"&Save");
  pView->AddCommand(2, L"Save &As");
  pView->AddTab(3, L"&Info", hPane)->SetItemDefault(TRUE);
  pView->AddTab(4, L"&Recent", nullptr);
  pView->AddTab(5, L"&Print", nullptr);
  pView->AddCommand(6, L"E&xit");
  pSystem->SetCommandBar(pView);
  pView->InternalRelease();
  scene.frame().SetForegroundWindow();
  if (!pSystem->OnSetPopup(TRUE) || !pView->IsOverlayShown()) {
    album.miss(kName, kDescription, L"the view did not open in overlay mode");
  } else {
    pView->UpdateWindow();
    scene.ribbon()->UpdateWindow();
    pump(150);
    CRect rc;
    scene.frame().GetWindowRect(&rc);
    album.saveScreen(kName, kDescription, rc);
    pView->Close();
  }
  pump(50);
  pSystem->SetCommandBar(nullptr);
  ::DestroyWindow(hPane);
}

}  // namespace

namespace {

void shootRibbonBar(Album& album) {
  ResourceThemeScope productTheme(L"KestroTheme.ini");
  if (!productTheme.loaded()) {
    album.miss(L"widths", L"The ribbon in its bitmap look.", L"KestroTheme.ini could not be loaded");
    return;
  }
  {
    LookAtDpi look(kRibbonTheme, 96);
    shootWidths(album, look.look());
    shootTabs(album, look.look());
    shootPopups(album, look.look());
    shootQuickAccess(album, look.look());
    shootQuickAccessOverflow(album, look.look());
    shootTips(album, look.look());
    shootRtl(album, look.look());
  }
  for (int nDpi : {144, 192}) {
    LookAtDpi look(kRibbonTheme, nDpi);
    Board board(1640, nDpi == 144 ? 560 : 640);
    int y = board.heading(12, 8, 1616, L"At " + std::to_wstring(nDpi) + L" DPI, 1,600 and 1,000 pixels");
    for (int nWidth : {1600, 1000}) {
      RibbonScene scene(look.look(), nWidth, 4, false, false, nDpi);
      y += drawRibbon(board, scene, 20, y + 10) + 30;
    }
    album.save(L"dpi-" + std::to_wstring(nDpi),
               L"The ribbon at " + std::to_wstring(nDpi) +
                   L" DPI: fonts, icons, tab row and groups scaled; a narrower frame reduces as at 96 DPI.",
               board);
  }
  shootSystemStyle(album);
  shootFlatLooks(album);
  for (bool bRtl : {false, true}) shootOverlayBackstage(album, bRtl);
}

}  // namespace

// What the system button opens and the look of the command bars around a
// ribbon belong to the ribbon's pictures: each scene loads the product
// theme for itself.
void shootRibbonPage(Album& album) {
  shootRibbonBar(album);
  shootAppMenuPage(album);
  shootBackstagePage(album);
  shootRibbonLookPage(album);
}

int tryRibbon(const RibbonTrial& trial) {
  ResourceThemeScope productTheme(L"KestroTheme.ini");
  LookAtDpi look(trial.theme, trial.dpi);
  RibbonScene scene(look.look(), trial.width, 4, trial.rtl, true, trial.dpi);
  if (!scene.ready()) return 2;
  CFrameWnd& frame = scene.frame();
  frame.ShowWindow(SW_SHOW);
  frame.SetForegroundWindow();
  const HWND hwnd = frame.GetSafeHwnd();
  MSG msg;
  while (::IsWindow(hwnd) && ::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (!AfxPreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  return 0;
}

}  // namespace galleryhost
