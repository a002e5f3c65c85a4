// Switching the process-wide look while a frame's bars are open: a menu bar
// and tool bars docked at the top and the left, and a floating one. After
// each switch every bar has exactly the layout a frame built fresh in that
// theme gets (bar windows and every control's box), so nothing kept a size
// measured by the look before; after 50 switches the process holds as many
// GDI objects as before the first, and once the frame is gone as many as
// before it was made, so no look left a font, brush, pen or bitmap behind.
// Switched between each look and theme 0, between the bitmap look and every
// other, and among every id the theme factory knows with the frame hooked.
//
// The bars' fields are rich-edit windows, and a rich edit keeps fonts of its
// own, made from the font it is given, in a small store (ten) of the window's
// until the window goes: the first visit of a look whose font differs adds
// one object per field there. So each frame visits every look once before
// the count starts, and the count after the frame is gone holds the store
// to account.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/frame/FrameWnd.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"

// Layouts print as rectangles when they differ.
void PrintTo(const CRect& rc, std::ostream* pOut) {
  *pOut << "(" << rc.left << "," << rc.top << " " << rc.Width() << "x" << rc.Height() << ")";
}

namespace {

constexpr UINT kFrameMenu = 400;  // ThemeSwitchMenus.rc
constexpr int kSwitches = 50;
const int kThemes[] = {1, 2, 3, 4, 7, 9, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21};
// The bitmap look, switched with every other look (theme 0 among them and
// the ribbon's bitmap look, theme 6, which reads the same style).
constexpr int kResourceTheme = 5;
const int kResourcePartners[] = {0, 1, 2, 3, 4, 6, 7, 9, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21};
// Every id the theme factory has a look for, 0 to 21: ids whose look is not
// built yet make the default look and count as looks all the same.
constexpr int kFactoryLooks = 22;
std::vector<int> EveryFactoryLook() {
  std::vector<int> looks;
  for (int nTheme = 0; nTheme < kFactoryLooks; ++nTheme) looks.push_back(nTheme);
  return looks;
}

// --- The process's GDI object count. ---

// One entry of the GDI handle table the system maps into each process and
// names in the process block (64-bit layout): an entry in use has a type.
struct GdiHandleEntry {
  UINT64 object;
  ULONG owner;
  USHORT unique;
  UCHAR type;
  UCHAR flags;
  UINT64 user;
};
static_assert(sizeof(GdiHandleEntry) == 24, "the table's 64-bit entry");
constexpr int kGdiHandleEntries = 0x10000;
constexpr size_t kTebProcessBlock = 0x60;     // the thread block's field, 64-bit
constexpr size_t kPebGdiHandleTable = 0xF8;  // the process block's field, 64-bit

// Entries in use in the handle table; 0 when the process block names none.
DWORD CountGdiHandleTable() {
  const BYTE* pTeb = reinterpret_cast<const BYTE*>(NtCurrentTeb());
  const BYTE* pPeb = *reinterpret_cast<const BYTE* const*>(pTeb + kTebProcessBlock);
  const auto* pTable = *reinterpret_cast<const GdiHandleEntry* const*>(pPeb + kPebGdiHandleTable);
  if (!pTable) return 0;
  DWORD n = 0;
  for (int i = 0; i < kGdiHandleEntries; ++i) n += pTable[i].type != 0;
  return n;
}

// GetGuiResources where the system counts; Wine answers 0 for any process,
// and there the handle table is counted instead (proven by GdiCountCounts).
struct GdiCount {
  DWORD n;
  const char* source;
};
GdiCount ProcessGdiObjects() {
  ::GdiFlush();
  if (const DWORD n = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS)) return {n, "GetGuiResources"};
  return {CountGdiHandleTable(), "the GDI handle table"};
}

// The handles in use in the table, as the GDI functions take them; empty
// when the process block names none.
std::vector<HGDIOBJ> ListGdiHandleTable() {
  std::vector<HGDIOBJ> handles;
  const BYTE* pTeb = reinterpret_cast<const BYTE*>(NtCurrentTeb());
  const BYTE* pPeb = *reinterpret_cast<const BYTE* const*>(pTeb + kTebProcessBlock);
  const auto* pTable = *reinterpret_cast<const GdiHandleEntry* const*>(pPeb + kPebGdiHandleTable);
  if (!pTable) return handles;
  for (int i = 0; i < kGdiHandleEntries; ++i)
    if (pTable[i].type != 0)
      handles.push_back(reinterpret_cast<HGDIOBJ>(static_cast<ULONG_PTR>(i) |
                                                  (static_cast<ULONG_PTR>(pTable[i].unique) << 16)));
  return handles;
}

// The objects of the table by kind: a font with its face, height and
// weight, a brush with its colour, a bitmap with its size, others by type.
using GdiCensus = std::map<std::string, int>;
GdiCensus TakeGdiCensus() {
  GdiCensus census;
  for (HGDIOBJ h : ListGdiHandleTable()) {
    char line[128];
    switch (::GetObjectType(h)) {
      case OBJ_FONT: {
        LOGFONTW lf{};
        ::GetObjectW(h, sizeof(lf), &lf);
        char face[LF_FACESIZE * 3]{};
        ::WideCharToMultiByte(CP_UTF8, 0, lf.lfFaceName, -1, face, sizeof(face), nullptr, nullptr);
        std::snprintf(line, sizeof(line), "font '%s' %ld weight %ld", face, lf.lfHeight, lf.lfWeight);
        break;
      }
      case OBJ_BRUSH: {
        LOGBRUSH lb{};
        ::GetObjectW(h, sizeof(lb), &lb);
        std::snprintf(line, sizeof(line), "brush style %u colour %06lx", lb.lbStyle, lb.lbColor);
        break;
      }
      case OBJ_BITMAP: {
        BITMAP bm{};
        ::GetObjectW(h, sizeof(bm), &bm);
        std::snprintf(line, sizeof(line), "bitmap %ldx%ld", bm.bmWidth, bm.bmHeight);
        break;
      }
      default:
        std::snprintf(line, sizeof(line), "object of type %lu", ::GetObjectType(h));
    }
    ++census[line];
  }
  return census;
}

// The count with the census it was taken with, and what a failing
// comparison names: the kinds whose number changed.
struct GdiSnapshot {
  GdiCount count = ProcessGdiObjects();
  GdiCensus census = TakeGdiCensus();
};
std::string DescribeGdiChange(const GdiSnapshot& before, const GdiSnapshot& after) {
  std::map<std::string, int> change;
  for (const auto& [kind, n] : after.census) change[kind] += n;
  for (const auto& [kind, n] : before.census) change[kind] -= n;
  std::string text = "GDI objects by " + std::string(after.count.source) + ":";
  for (const auto& [kind, n] : change)
    if (n != 0) text += " " + kind + (n > 0 ? " +" : " ") + std::to_string(n) + ";";
  return text;
}

// --- The frame and its bars. ---

// A control's kind, caption and style on a tool bar.
struct ControlRow {
  int nType;
  LPCWSTR lpszCaption;
  int nStyle;
  BOOL bBeginGroup;
};
const ControlRow kStandard[] = {
    {ktpControlButton, L"&New", ktpButtonCaption, FALSE},
    {ktpControlButton, L"&Open", ktpButtonCaption, FALSE},
    {ktpControlSplitButtonPopup, L"&Undo", ktpButtonCaption, TRUE},
    {ktpControlPopup, L"&Colours", ktpButtonCaption, FALSE},
    {ktpControlCheckBox, L"&Bold", ktpButtonCaption, TRUE},
    {ktpControlLabel, L"Zoom:", ktpButtonCaption, TRUE},
    {ktpControlButtonPopup, L"&Find", ktpButtonCaption, FALSE},
    {ktpControlComboBox, L"&Font", ktpButtonCaption, TRUE},
    {ktpControlEdit, L"&Size", ktpButtonCaption, FALSE},
};
const ControlRow kTools[] = {
    {ktpControlButton, L"&Draw", ktpButtonCaption, FALSE},
    {ktpControlButton, L"&Erase", ktpButtonCaption, FALSE},
    {ktpControlRadioButton, L"&Fill", ktpButtonCaption, TRUE},
    {ktpControlPopup, L"&Shapes", ktpButtonCaption, FALSE},
};

// Every bar's window (frame client coordinates), its controls' boxes and
// the windows its fields host.
using Layout = std::vector<CRect>;

void DrainMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// A shown frame with a menu bar and three tool bars: two docked (top,
// left), one floating; with bHooked its frame is drawn by the look. The
// owner goes first when it ends.
class BarsFrame {
 public:
  explicit BarsFrame(BOOL bHooked = FALSE) {
    m_frame.m_bAutoDelete = FALSE;
    if (!m_frame.Create(nullptr, L"Theme switch", WS_OVERLAPPEDWINDOW, CRect(20, 20, 820, 620))) return;
    m_frame.ShowWindow(SW_SHOWNA);
    m_owner = new CKTPCommandBars;
    m_owner->SetSite(&m_frame);
    if (bHooked && !m_owner->EnableFrameTheme(TRUE)) return;
    m_owner->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
    if (!m_owner->SetMenu(L"Menu Bar", kFrameMenu)) return;
    CKTPToolBar* pStandard = AddBar(L"Standard", 200, kStandard, std::size(kStandard));
    CKTPToolBar* pTools = AddBar(L"Tools", 201, kTools, std::size(kTools));
    CKTPToolBar* pFloating = AddBar(L"Floating", 202, kTools, std::size(kTools));
    if (!pStandard || !pTools || !pFloating) return;
    if (!m_owner->DockCommandBar(pTools, ktpBarLeft) || !m_owner->FloatCommandBar(pFloating)) return;
    m_bReady = TRUE;
    Relayout();
  }
  ~BarsFrame() {
    if (m_owner) m_owner->InternalRelease();
    if (m_frame.m_hWnd) m_frame.DestroyWindow();
    Pump();
  }
  BarsFrame(const BarsFrame&) = delete;
  BarsFrame& operator=(const BarsFrame&) = delete;

  BOOL IsReady() const { return m_bReady; }
  CKTPCommandBars* Owner() const { return m_owner; }
  HWND Hwnd() const { return m_frame.m_hWnd; }

  // What a program does after changing the look: the bars told and laid
  // out again, the frame laid out and everything painted now.
  void Relayout() {
    m_owner->RedrawCommandBars();
    m_owner->RunPendingFrameLayout();
    m_frame.RecalcLayout();
    m_frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    for (int i = 0; i < m_owner->GetCount(); ++i) m_owner->GetAt(i)->UpdateWindow();
    Pump();
  }

  Layout Measure() const {
    Layout layout;
    for (int i = 0; i < m_owner->GetCount(); ++i) {
      CKTPToolBar* pBar = m_owner->GetAt(i);
      CRect rc;
      pBar->GetWindowRect(&rc);
      // Floating bars are placed on the screen, docked ones in the frame.
      if (::GetWindowLongW(pBar->GetSafeHwnd(), GWL_STYLE) & WS_CHILD)
        m_frame.ScreenToClient(&rc);
      else
        rc.OffsetRect(-rc.TopLeft());
      layout.push_back(rc);
      CKTPControls* pControls = pBar->GetControls();
      for (int j = 0; j < pControls->GetCount(); ++j) layout.push_back(pControls->GetAt(j)->GetRect());
      // The windows the fields host (their edit fields) follow their boxes.
      for (HWND hChild = ::GetWindow(pBar->GetSafeHwnd(), GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        CRect rcChild;
        ::GetWindowRect(hChild, &rcChild);
        ::MapWindowPoints(nullptr, pBar->GetSafeHwnd(), reinterpret_cast<POINT*>(&rcChild), 2);
        layout.push_back(rcChild);
      }
    }
    return layout;
  }

 private:
  CKTPToolBar* AddBar(LPCWSTR lpszName, UINT nId, const ControlRow* pRows, size_t nCount) {
    CKTPToolBar* pBar = m_owner->Add(lpszName, nId);
    if (!pBar) return nullptr;
    for (size_t i = 0; i < nCount; ++i) {
      CKTPControl* pControl = pBar->GetControls()->Add(pRows[i].nType, 1000 + static_cast<int>(nId * 16 + i));
      pControl->SetCaption(pRows[i].lpszCaption);
      pControl->SetStyle(pRows[i].nStyle);
      pControl->SetBeginGroup(pRows[i].bBeginGroup);
    }
    return pBar;
  }
  static void Pump() { DrainMessages(); }

  CFrameWnd m_frame;
  CKTPCommandBars* m_owner = nullptr;
  BOOL m_bReady = FALSE;
};

// The layout a frame built while the theme is current gets.
Layout FreshLayout(int nTheme, BOOL bHooked = FALSE) {
  CKTPPaintManager::SetTheme(nTheme);
  BarsFrame fresh(bHooked);
  EXPECT_TRUE(fresh.IsReady()) << "theme " << nTheme;
  return fresh.IsReady() ? fresh.Measure() : Layout();
}

// Switches kSwitches times to the theme pick(i) names, relaying the frame
// out after each as a program does; every bar must hold the current look
// afterwards. The switches after which the layout is not the fresh one of
// that theme.
template <class Pick>
std::vector<int> SwitchAndCompare(BarsFrame& frame, std::map<int, Layout>& fresh, Pick pick) {
  std::vector<int> stale;
  for (int i = 0; i < kSwitches; ++i) {
    const int nTheme = pick(i);
    CKTPPaintManager::SetTheme(nTheme);
    frame.Relayout();
    EXPECT_EQ(KTPPaintManager()->GetThemeId(), nTheme) << "switch " << i;
    for (int j = 0; j < frame.Owner()->GetCount(); ++j)
      EXPECT_EQ(frame.Owner()->GetAt(j)->GetPaintManager(), KTPPaintManager()) << "switch " << i << ", bar " << j;
    const Layout now = frame.Measure();
    if (now == fresh[nTheme]) continue;
    stale.push_back(i);
    // The first stale switch says where: the first box that differs.
    if (stale.size() > 1) continue;
    size_t j = 0;
    while (j < now.size() && j < fresh[nTheme].size() && now[j] == fresh[nTheme][j]) ++j;
    std::printf("switch %d into theme %d: box %zu of %zu is", i, nTheme, j, fresh[nTheme].size());
    if (j < now.size()) std::printf(" (%ld,%ld %ldx%ld)", now[j].left, now[j].top, now[j].Width(), now[j].Height());
    std::printf(" where a fresh frame has");
    if (j < fresh[nTheme].size())
      std::printf(" (%ld,%ld %ldx%ld)", fresh[nTheme][j].left, fresh[nTheme][j].top, fresh[nTheme][j].Width(),
                  fresh[nTheme][j].Height());
    std::printf("\n");
  }
  return stale;
}

// Builds a frame in nStart, takes it once into every look of `looks` and
// back (see the top of the file), then switches kSwitches times to the
// theme pick(i) names and back to nStart: no switch may leave a stale
// layout, the count then is the count before the first switch, and once the frame is gone
// the count is the one before it was made. The fresh layouts are made
// already (which also makes what a look keeps for the process once).
template <class Pick>
void CheckSwitches(int nStart, const std::vector<int>& looks, std::map<int, Layout>& fresh, BOOL bHooked,
                   Pick pick) {
  // A first frame takes every look once and goes before the count starts:
  // what the system keeps for the process once a frame like it has painted
  // (Wine's cache of window DCs grows, up to its limit, with the most DCs
  // its windows ever held at once, and keeps them) is not the frame's to
  // give back. The frame counted below is the second.
  {
    BarsFrame first(bHooked);
    ASSERT_TRUE(first.IsReady());
    for (int nTheme : looks) {
      CKTPPaintManager::SetTheme(nTheme);
      first.Relayout();
    }
    CKTPPaintManager::SetTheme(nStart);
    first.Relayout();
  }
  CKTPPaintManager::SetTheme(nStart);
  const GdiSnapshot outside;
  {
    BarsFrame frame(bHooked);
    ASSERT_TRUE(frame.IsReady());
    ASSERT_EQ(frame.Measure(), fresh[nStart]);
    for (int nTheme : looks) {
      CKTPPaintManager::SetTheme(nTheme);
      frame.Relayout();
    }
    CKTPPaintManager::SetTheme(nStart);
    frame.Relayout();
    KTPMouseManager()->SendTrackLost();
    const GdiSnapshot before;

    const std::vector<int> stale = SwitchAndCompare(frame, fresh, pick);
    EXPECT_EQ(stale, std::vector<int>()) << "switches after which a bar kept a layout of another theme";
    // Counted in the look the count began in: a look holds what it draws
    // with while it is current.
    CKTPPaintManager::SetTheme(nStart);
    frame.Relayout();
    EXPECT_EQ(frame.Measure(), fresh[nStart]);
    const GdiSnapshot after;
    EXPECT_EQ(after.count.n, before.count.n) << DescribeGdiChange(before, after);
  }
  CKTPPaintManager::SetTheme(nStart);
  const GdiSnapshot gone;
  EXPECT_EQ(gone.count.n, outside.count.n) << "after the frame went, " << DescribeGdiChange(outside, gone);
}

// The stand-in count follows objects made and deleted one for one, so that
// an equal count at the end of the switches means something.
TEST(ThemesSwitch, GdiCountCounts) {
  const GdiCount before = ProcessGdiObjects();
  std::printf("GDI objects counted by %s: %lu\n", before.source, static_cast<unsigned long>(before.n));
  ASSERT_GT(before.n, 0u);
  std::vector<HGDIOBJ> objects;
  for (int i = 0; i < 5; ++i) objects.push_back(::CreateSolidBrush(RGB(i, 2 * i, 3 * i)));
  objects.push_back(::CreatePen(PS_SOLID, 1, RGB(1, 2, 3)));
  objects.push_back(::CreateBitmap(4, 4, 1, 32, nullptr));
  objects.push_back(::CreateCompatibleDC(nullptr));
  EXPECT_EQ(ProcessGdiObjects().n, before.n + 8);
  ::DeleteDC(static_cast<HDC>(objects.back()));
  objects.pop_back();
  for (HGDIOBJ h : objects) ::DeleteObject(h);
  EXPECT_EQ(ProcessGdiObjects().n, before.n);
}

TEST(ThemesSwitch, FiftySwitchesLeaveNoStaleLayoutAndNoGdiObject) {
  // Each theme's fresh layout first: this also makes whatever a look keeps
  // for the process once (cached fonts, the system's theme data) before the
  // count starts.
  std::map<int, Layout> fresh;
  fresh[0] = FreshLayout(0);
  for (int nTheme : kThemes) fresh[nTheme] = FreshLayout(nTheme);
  // A theme laid out as theme 0 would hide a stale layout: say which.
  int nDiffering = 0;
  for (int nTheme : kThemes) {
    if (fresh[nTheme] != fresh[0]) ++nDiffering;
    else std::printf("theme %d lays the bars out as theme 0 does\n", nTheme);
  }
  EXPECT_GT(nDiffering, 0) << "no theme lays out differently: a stale layout could not be seen";

  // Into the next theme, then back to theme 0.
  CheckSwitches(0, std::vector<int>(std::begin(kThemes), std::end(kThemes)), fresh, FALSE,
                [](int i) { return i % 2 == 0 ? kThemes[(i / 2) % std::size(kThemes)] : 0; });
  EXPECT_EQ(KTPPaintManager()->GetThemeId(), 0);
}

// The same between the bitmap look, with the product's style loaded, and
// every other look: the bitmap look empties the style's image cache when it
// goes and loads the images again when it comes back, and neither may leave
// a GDI object or a stale layout behind.
TEST(ThemesSwitch, FiftySwitchesWithTheBitmapLookLeaveNoStaleLayoutAndNoGdiObject) {
  ASSERT_TRUE(KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), L"KestroTheme.ini"));
  std::map<int, Layout> fresh;
  fresh[kResourceTheme] = FreshLayout(kResourceTheme);
  for (int nTheme : kResourcePartners) fresh[nTheme] = FreshLayout(nTheme);

  // Out to the next look, then back to the bitmap look.
  CheckSwitches(kResourceTheme, std::vector<int>(std::begin(kResourcePartners), std::end(kResourcePartners)), fresh,
                FALSE, [](int i) {
                  return i % 2 == 0 ? kResourcePartners[(i / 2) % std::size(kResourcePartners)] : kResourceTheme;
                });
  CKTPPaintManager::SetTheme(0);
  KTPResourceImages()->SetHandle(nullptr, nullptr);
}

// Among every look of the factory, each switch into another look (every
// fifth id, round the 22), with the product's style loaded for the bitmap
// looks and the frame drawn by the look: its borders and caption change the
// bars' room with every switch.
TEST(ThemesSwitch, FiftySwitchesAmongEveryLookWithTheFrameHookedLeaveFreshLayoutsAndNoGdiObject) {
  ASSERT_TRUE(KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), L"KestroTheme.ini"));
  const std::vector<int> looks = EveryFactoryLook();
  std::map<int, Layout> fresh;
  for (int nTheme : looks) fresh[nTheme] = FreshLayout(nTheme, TRUE);
  CheckSwitches(0, looks, fresh, TRUE, [](int i) { return (i * 5 + 1) % kFactoryLooks; });
  CKTPPaintManager::SetTheme(0);
  KTPResourceImages()->SetHandle(nullptr, nullptr);
}

// --- What a switch leaves in the window. ---

// What the frame's window holds: its pixels inside its region (a look's
// rounded corners leave the rest to whatever was below), black outside it.
// Read through the window's own DC: the floating bar and the look's shadow
// are windows of their own, and may stand over it.
std::vector<COLORREF> WindowPicture(HWND hWnd) {
  CRect rc;
  ::GetWindowRect(hWnd, &rc);
  const int cx = rc.Width(), cy = rc.Height();
  std::vector<COLORREF> pixels(static_cast<size_t>(cx) * cy, 0);
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
  bmi.bmiHeader.biWidth = cx;
  bmi.bmiHeader.biHeight = -cy;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  void* pBits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  if (!hBitmap || !pBits) return pixels;
  HDC hWindow = ::GetWindowDC(hWnd);
  HDC hMemory = ::CreateCompatibleDC(hWindow);
  HGDIOBJ hOld = ::SelectObject(hMemory, hBitmap);
  ::BitBlt(hMemory, 0, 0, cx, cy, hWindow, 0, 0, SRCCOPY);
  ::GdiFlush();
  HRGN hRegion = ::CreateRectRgn(0, 0, 0, 0);
  const BOOL bRegion = ::GetWindowRgn(hWnd, hRegion) != ERROR;
  const DWORD* pSource = static_cast<const DWORD*>(pBits);
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x)
      if (!bRegion || ::PtInRegion(hRegion, x, y)) pixels[static_cast<size_t>(y) * cx + x] = pSource[y * cx + x] & 0xFFFFFF;
  ::DeleteObject(hRegion);
  ::SelectObject(hMemory, hOld);
  ::DeleteDC(hMemory);
  ::ReleaseDC(hWnd, hWindow);
  ::DeleteObject(hBitmap);
  return pixels;
}

// Counts the non-client paints a window is sent on this thread while it lives.
class NcPaintCounter {
 public:
  explicit NcPaintCounter(HWND hWnd) {
    s_hWnd = hWnd;
    s_nCount = 0;
    m_hHook = ::SetWindowsHookExW(WH_CALLWNDPROC, &Proc, nullptr, ::GetCurrentThreadId());
  }
  ~NcPaintCounter() {
    if (m_hHook) ::UnhookWindowsHookEx(m_hHook);
    s_hWnd = nullptr;
  }
  NcPaintCounter(const NcPaintCounter&) = delete;
  NcPaintCounter& operator=(const NcPaintCounter&) = delete;
  BOOL IsReady() const { return m_hHook != nullptr; }
  int Count() const { return s_nCount; }

 private:
  static LRESULT CALLBACK Proc(int nCode, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (nCode == HC_ACTION && pMsg && pMsg->hwnd == s_hWnd && pMsg->message == WM_NCPAINT) ++s_nCount;
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
  }
  static inline HWND s_hWnd = nullptr;
  static inline int s_nCount = 0;
  HHOOK m_hHook = nullptr;
};

// A switch as a program makes it, with nothing painted by hand afterwards:
// the look set, the bars told, then the system's own paint. The frame stays
// shown, its frame is painted once, and the window holds exactly what a
// frame made in the new look holds: every bar moved by the switch and the
// frame repainted. Switches whose frame borders change and whose stay, out
// of the flat looks and the markup-drawn ones.
TEST(ThemesSwitch, ASwitchPaintsTheFrameOnceAndLeavesTheWindowOfAFreshFrame) {
  // Wine says it composes: no composed frames here, the frames are the ones
  // the looks draw. Given back, with the style, however the test ends.
  struct Setting {
    Setting() { KTPSetPaintManagerCompositionQuery([]() -> BOOL { return FALSE; }); }
    ~Setting() {
      CKTPPaintManager::SetTheme(0);
      KTPSetPaintManagerCompositionQuery(nullptr);
      KTPResourceImages()->SetHandle(nullptr, nullptr);
    }
  } setting;
  // Out of the way of every frame: no control turns hot.
  ::SetCursorPos(1270, 1010);
  // The product's style where a bitmap look needs it; the markup looks
  // without a style of theirs draw the system's frame, switched or fresh.
  const struct {
    int nFrom, nTo;
    BOOL bStyle;
  } kCases[] = {{21, 0, FALSE}, {0, 1, FALSE},   {2, 3, FALSE},   {8, 9, FALSE},  {11, 0, FALSE},
                {12, 5, TRUE},  {16, 15, FALSE}, {20, 21, FALSE}, {19, 13, FALSE}, {11, 12, FALSE},
                {15, 16, FALSE}};
  for (const auto& c : kCases) {
    if (c.bStyle)
      KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), L"KestroTheme.ini");
    else
      KTPResourceImages()->SetHandle(nullptr, nullptr);
    CKTPPaintManager::SetTheme(c.nFrom);
    std::vector<COLORREF> switched;
    {
      BarsFrame frame(TRUE);
      ASSERT_TRUE(frame.IsReady()) << c.nFrom;
      frame.Relayout();
      CKTPPaintManager::SetTheme(c.nTo);
      int nNcPaints = 0;
      {
        NcPaintCounter counter(frame.Hwnd());
        ASSERT_TRUE(counter.IsReady());
        frame.Owner()->RedrawCommandBars();
        ::UpdateWindow(frame.Hwnd());
        DrainMessages();
        nNcPaints = counter.Count();
      }
      EXPECT_TRUE(::IsWindowVisible(frame.Hwnd())) << c.nFrom << " to " << c.nTo;
      EXPECT_EQ(nNcPaints, 1) << c.nFrom << " to " << c.nTo;
      switched = WindowPicture(frame.Hwnd());
    }
    BarsFrame fresh(TRUE);
    ASSERT_TRUE(fresh.IsReady()) << c.nTo;
    ::RedrawWindow(fresh.Hwnd(), nullptr, nullptr,
                   RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    DrainMessages();
    const std::vector<COLORREF> expected = WindowPicture(fresh.Hwnd());
    ASSERT_EQ(switched.size(), expected.size()) << c.nFrom << " to " << c.nTo;
    size_t nDiffering = 0, nFirst = 0;
    for (size_t i = 0; i < expected.size(); ++i)
      if (switched[i] != expected[i] && nDiffering++ == 0) nFirst = i;
    CRect rc;
    ::GetWindowRect(fresh.Hwnd(), &rc);
    EXPECT_EQ(nDiffering, 0u) << c.nFrom << " to " << c.nTo << ": first at (" << nFirst % rc.Width() << ","
                              << nFirst / rc.Width() << ")";
  }
}

// A hidden frame stays hidden through a switch, and is laid out all the same.
TEST(ThemesSwitch, AHiddenFrameStaysHiddenThroughASwitch) {
  CKTPPaintManager::SetTheme(0);
  BarsFrame frame(TRUE);
  ASSERT_TRUE(frame.IsReady());
  ::ShowWindow(frame.Hwnd(), SW_HIDE);
  CKTPPaintManager::SetTheme(21);
  frame.Relayout();
  EXPECT_FALSE(::IsWindowVisible(frame.Hwnd()));
  EXPECT_EQ(frame.Measure(), FreshLayout(21, TRUE));
  CKTPPaintManager::SetTheme(0);
}

// A hooked frame whose menu is a ribbon (tabs, a group, a context tab):
// the flat looks make ribbon painters of their own, which publish brushes
// to a markup context and load parts; 50 switches among them and the other
// markup looks leave no GDI object behind, nor does the frame once gone.
TEST(ThemesSwitch, FiftySwitchesWithARibbonLeaveNoGdiObject) {
  const int looks[] = {0, 11, 12, 16, 17, 18, 19, 20, 21};
  struct RibbonFrame {
    CFrameWnd frame;
    CKTPCommandBars* pOwner = nullptr;
    CKTPRibbonBar* pRibbon = nullptr;
    RibbonFrame() {
      frame.m_bAutoDelete = FALSE;
      if (!frame.Create(nullptr, L"Ribbon switch", WS_OVERLAPPEDWINDOW, CRect(40, 40, 840, 440))) return;
      frame.ShowWindow(SW_SHOWNA);
      pOwner = new CKTPCommandBars;
      pOwner->SetSite(&frame);
      pOwner->EnableFrameTheme(TRUE);
      pRibbon = DYNAMIC_DOWNCAST(CKTPRibbonBar, pOwner->SetMenu(L"Ribbon", 0, RUNTIME_CLASS(CKTPRibbonBar)));
      if (!pRibbon) return;
      CKTPRibbonTab* pHome = pRibbon->AddTab(L"&Home", 1);
      CKTPRibbonTab* pDesign = pRibbon->AddTab(L"&Design", 2);
      if (!pHome || !pDesign) return;
      pDesign->SetContextColor(3);
      pDesign->SetContextCaption(L"Table Tools");
      CKTPRibbonGroup* pGroup = pHome->AddGroup(L"Clipboard", 10);
      for (int i = 0; pGroup && i < 3; ++i) pGroup->Add(ktpControlButton, 3000 + i)->SetCaption(L"&Paste");
    }
    ~RibbonFrame() {
      if (pOwner) pOwner->InternalRelease();
      if (frame.m_hWnd) frame.DestroyWindow();
      Drain();
    }
    static void Drain() {
      MSG msg;
      while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
      }
    }
    void Paint() {
      pOwner->RedrawCommandBars();
      pOwner->RunPendingFrameLayout();
      frame.RecalcLayout();
      frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
      Drain();
    }
  };
  // A first frame visits every look once, so that what a look keeps for
  // the process (shared parts, cached fonts) is made before any count.
  auto visitEveryLook = [&looks](RibbonFrame& f) {
    for (int nTheme : looks) {
      CKTPPaintManager::SetTheme(nTheme);
      f.Paint();
      ASSERT_NE(KTPPaintManager()->GetRibbonPaintManager(), nullptr) << nTheme;
    }
    CKTPPaintManager::SetTheme(0);
    f.Paint();
  };
  {
    RibbonFrame first;
    ASSERT_NE(first.pRibbon, nullptr);
    visitEveryLook(first);
  }
  const GdiCount beforeFrame = ProcessGdiObjects();
  {
    RibbonFrame f;
    ASSERT_NE(f.pRibbon, nullptr);
    visitEveryLook(f);
    const GdiCount before = ProcessGdiObjects();
    for (int i = 0; i < kSwitches; ++i) {
      CKTPPaintManager::SetTheme(looks[(i * 4 + 1) % std::size(looks)]);
      f.Paint();
    }
    CKTPPaintManager::SetTheme(0);
    f.Paint();
    EXPECT_EQ(ProcessGdiObjects().n, before.n) << "after " << kSwitches << " switches, counted by " << before.source;
  }
  EXPECT_EQ(ProcessGdiObjects().n, beforeFrame.n) << "once the frame is gone";
}

}  // namespace
