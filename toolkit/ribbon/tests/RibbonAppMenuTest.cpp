// The application menu and its recent files: the menu's borders by look,
// the foot buttons in the bottom band, the round button's double click, the
// numbered items' number column, the file items rebuilt from the
// application's recent-file list (numbering, escaping, customise mode,
// pins written back into the list), file titles of any length, and a
// profile written to break the list.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/RecentFileList.h"
#include "platform/app/WinApp.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/lists/KTPRecentFileList.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/appmenu/KTPRibbonRecentFileList.h"
#include "toolkit/ribbon/appmenu/KTPRibbonSystemButton.h"
#include "toolkit/ribbon/appmenu/KTPRibbonSystemPopupBar.h"

namespace {

// Drives the application menu and its recent-file items by direct calls and checks rectangles,
// captions, pixels and the commands that come out. Tests that need a menu build an AppMenuHost,
// which joins a command bar owner, a test look and a menu to a site window whose procedure logs
// commands instead of running them. The file tests add a list control that reads a list of the
// test's own, lay the menu out so that the file items appear behind it, and then inspect or click
// these items. The log is reached through a global, so only one host may live at a time.
constexpr int kFirstMru = 57616;

// What the site window heard.
struct SiteLog {
  std::vector<std::pair<WPARAM, LPARAM>> sysCommands;
  std::vector<UINT> commands;
};
SiteLog* g_pSiteLog = nullptr;
WNDPROC g_pfnSiteProc = nullptr;

// Both kinds of message end here with 0, so no command has an effect beyond its log entry. Once
// the log pointer is null, even these go on to the window's own procedure.
LRESULT CALLBACK AppMenuSiteProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (g_pSiteLog && nMsg == WM_SYSCOMMAND) {
    g_pSiteLog->sysCommands.emplace_back(wParam, lParam);
    return 0;  // the test's frame is never closed
  }
  if (g_pSiteLog && nMsg == WM_COMMAND) {
    g_pSiteLog->commands.push_back(LOWORD(wParam));
    return 0;
  }
  return ::CallWindowProcW(g_pfnSiteProc, hWnd, nMsg, wParam, lParam);
}

void PumpPosted() {
  // Empties the queue without waiting. Commands that a control posts reach the log only here, so a
  // test pumps before it checks that a file was opened or was not.
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
}

template <class T>
struct Releaser {
  // The toolkit's objects are counted, so the owning pointers below give back the reference they
  // got from new instead of deleting.
  void operator()(T* p) const {
    if (p) p->InternalRelease();
  }
};

// An owner with the test look and a site window (top-level, or a child of
// a frame) that logs commands; an application menu belonging to the owner.
class AppMenuHost {
 public:
  explicit AppMenuHost(int nThemeId = CCommandBarsTestTheme::kThemeId, BOOL bChildSite = FALSE) {
    if (bChildSite) {
      m_frame.CreateEx(0, AfxRegisterWndClass(0), L"frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0);
      m_site.CreateEx(0, AfxRegisterWndClass(0), L"site", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &m_frame, 1);
    } else {
      m_site.CreateEx(0, AfxRegisterWndClass(0), L"site", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0);
    }
    // Replaced before the owner gets the site, so that whatever the owner sends to the window is
    // logged from the start.
    g_pfnSiteProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(m_site.GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AppMenuSiteProc)));
    g_pSiteLog = &m_log;
    m_look->SetThemeId(nThemeId);
    m_owner->SetSite(&m_site);
    m_owner->SetPaintManager(m_look.get());
    m_pMenu = new CKTPRibbonSystemPopupBar;
    m_pMenu->SetCommandBars(m_owner.get());
  }
  // The menu lets go of its owner first, while the owner still lives; the owner and the look are
  // members and go after this body. The log is switched off and the old procedure restored before
  // the windows are destroyed, so nothing is logged into a dying host.
  ~AppMenuHost() {
    m_pMenu->SetCommandBars(nullptr);
    m_pMenu->InternalRelease();
    g_pSiteLog = nullptr;
    ::SetWindowLongPtrW(m_site.GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pfnSiteProc));
    m_site.DestroyWindow();
    if (m_frame.GetSafeHwnd()) m_frame.DestroyWindow();
  }
  AppMenuHost(const AppMenuHost&) = delete;
  AppMenuHost& operator=(const AppMenuHost&) = delete;

  CKTPRibbonSystemPopupBar* Menu() const { return m_pMenu; }
  CKTPControls* Controls() const { return m_pMenu->GetControls(); }
  CKTPCommandBars* Owner() const { return m_owner.get(); }
  SiteLog& Log() { return m_log; }

 private:
  CWnd m_frame;
  CWnd m_site;
  SiteLog m_log;
  std::unique_ptr<CKTPCommandBars, Releaser<CKTPCommandBars>> m_owner{new CKTPCommandBars};
  std::unique_ptr<CCommandBarsTestTheme, Releaser<CCommandBarsTestTheme>> m_look{new CCommandBarsTestTheme};
  CKTPRibbonSystemPopupBar* m_pMenu = nullptr;
};

// A recent-file control that reads the list it is given.
class CGivenRecentFileList : public CKTPRibbonControlSystemRecentFileList {
 public:
  // Replaces the control's own way of finding a list, so a test can supply one without an
  // application object.
  CRecentFileList* GetRecentFileList() override { return m_pList; }
  CRecentFileList* m_pList = nullptr;
};

// The list control added to the menu, reading pList.
CGivenRecentFileList* AddFileList(AppMenuHost& host, CRecentFileList* pList) {
  auto* pControl = static_cast<CGivenRecentFileList*>(host.Controls()->Add(new CGivenRecentFileList, 1));
  pControl->m_pList = pList;
  return pControl;
}

// The captions of the controls behind the list control.
std::vector<CString> CaptionsAfter(AppMenuHost& host, CKTPControl* pList) {
  std::vector<CString> captions;
  for (int i = pList->GetIndex() + 1; i < host.Controls()->GetCount(); ++i)
    captions.push_back(host.Controls()->GetAt(i)->GetCaption());
  return captions;
}

// False for control characters (below 0x20 and 0x7F to 0x9F) and for the invisible Unicode marks
// that set text direction, which could make a file name read differently from what it is. An empty
// text passes, so callers test for that separately.
BOOL IsShownSafely(const CString& strText) {
  for (int i = 0; i < strText.GetLength(); ++i) {
    const wchar_t ch = strText[i];
    if (ch < 0x20 || (ch >= 0x7F && ch <= 0x9F) || (ch >= 0x202A && ch <= 0x202E) || (ch >= 0x2066 && ch <= 0x2069) ||
        ch == 0x200E || ch == 0x200F)
      return FALSE;
  }
  return TRUE;
}

// The text with every character outside printable ASCII as \u{hex}.
std::string Escaped(const CString& strText) {
  std::string out;
  char buffer[16];
  for (int i = 0; i < strText.GetLength(); ++i) {
    const wchar_t ch = strText[i];
    if (ch >= 0x20 && ch < 0x7F) {
      out += static_cast<char>(ch);
    } else {
      snprintf(buffer, sizeof(buffer), "\\u{%x}", static_cast<unsigned>(ch));
      out += buffer;
    }
  }
  return out;
}

// A foot button of a fixed width.
class CFixedFootButton : public CKTPRibbonControlSystemPopupBarButton {
 public:
  CSize GetSize(CDC*) override { return CSize(m_nWidth, 22); }
  int m_nWidth = 0;
};

// A system button that counts its executions.
class CCountingSystemButton : public CKTPRibbonControlSystemButton {
 public:
  void OnExecute() override { ++m_nExecuted; }
  int m_nExecuted = 0;
};

}  // namespace

// Ids 11 and 12 stand on both sides of the switch from wide borders to thin ones; 0 and 21 check
// ids further out. The CRect holds four border widths, not a position.
TEST(RibbonAppMenu, BordersFollowTheLooksThemeId) {
  const struct {
    int nThemeId;
    CRect rcBorders;
  } cases[] = {{0, CRect(6, 18, 6, 29)}, {11, CRect(6, 18, 6, 29)}, {12, CRect(2, 2, 2, 2)}, {21, CRect(2, 2, 2, 2)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nThemeId);
    AppMenuHost host(c.nThemeId);
    EXPECT_EQ(host.Menu()->GetBorders(), c.rcBorders);
  }
}

TEST(RibbonAppMenu, FootButtonsSitRightAlignedInTheBottomBand) {
  AppMenuHost host(11);
  auto* pCaption = static_cast<CKTPRibbonControlSystemPopupBarListCaption*>(
      host.Controls()->Add(new CKTPRibbonControlSystemPopupBarListCaption, 1));
  CFixedFootButton* buttons[3] = {};
  const int widths[3] = {60, 50, 40};
  for (int i = 0; i < 3; ++i) {
    buttons[i] = static_cast<CFixedFootButton*>(host.Controls()->Add(new CFixedFootButton, 10 + i));
    buttons[i]->m_nWidth = widths[i];
  }
  // The content made as wide as gives a menu 300 wide.
  CSize size = host.Menu()->CalcDynamicLayout(0, 0);
  // The first layout only measures: had it given 180, the caption would grow by 120. The assertion
  // after the second layout makes sure the width followed.
  pCaption->SetWidth(pCaption->GetWidth() + 300 - size.cx);
  size = host.Menu()->CalcDynamicLayout(0, 0);
  ASSERT_EQ(size.cx, 300);
  // The bottom border of this look is 29 high. Buttons start 4 below its top and end 3 above the
  // menu's edge, which leaves their height of 22.
  const int nTop = size.cy - 29 + 4;
  // Counted from the right: the last button ends 5 before 300 and starts at 255, a gap of 6 puts
  // the next at 199 to 249, and another gap the first at 133 to 193. They stand from left to right
  // in the order they were added.
  EXPECT_EQ(buttons[0]->GetRect(), CRect(133, nTop, 193, size.cy - 3));
  EXPECT_EQ(buttons[1]->GetRect(), CRect(199, nTop, 249, size.cy - 3));
  EXPECT_EQ(buttons[2]->GetRect(), CRect(255, nTop, 295, size.cy - 3));
  for (CFixedFootButton* pButton : buttons) EXPECT_TRUE(pButton->IsVisible());
  EXPECT_TRUE(buttons[0]->IsTransparent());
  EXPECT_EQ(buttons[0]->GetButtonSize(), CSize(22, 22));
}

TEST(RibbonAppMenu, APageOpensBesideTheLeftColumnLevelWithTheContent) {
  AppMenuHost host(11);
  auto* pOpener = static_cast<CKTPControlPopup*>(host.Controls()->Add(new CKTPControlPopup, 3));
  CKTPRibbonSystemPopupBarPage page;
  page.m_pControlPopup = pOpener;
  EXPECT_EQ(page.GetOpeningMenu(), host.Menu());
  CRect rc(6, 40, 120, 62);
  page.AdjustExcludeRect(rc, FALSE);
  // Only top and right change: the top moves up from 40 to one below the menu's upper border of
  // 18, and the right edge goes out by one, from 120 to 121.
  EXPECT_EQ(rc, CRect(6, 18 + 1, 121, 62));
  page.m_pControlPopup = nullptr;
}

// One case meets all conditions and closes the frame; each of the others changes a single
// condition, and the button then executes instead. The click is reported as handled either way.
TEST(RibbonAppMenu, DoubleClickClosesATopLevelFrameElseRunsTheButton) {
  const struct {
    const char* what;
    BOOL bChildSite;
    BOOL bCloseOnDblClick;
    int nStyle;
    BOOL bCloses;
  } cases[] = {
      {"round button, top-level frame", FALSE, TRUE, ktpButtonAutomatic, TRUE},
      {"close on double click off", FALSE, FALSE, ktpButtonAutomatic, FALSE},
      {"child window", TRUE, TRUE, ktpButtonAutomatic, FALSE},
      {"styled button", FALSE, TRUE, ktpButtonCaption, FALSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AppMenuHost host(CCommandBarsTestTheme::kThemeId, c.bChildSite);
    CKTPPopupBar bar;
    bar.SetCommandBars(host.Owner());
    auto* pButton = static_cast<CCountingSystemButton*>(bar.GetControls()->Add(new CCountingSystemButton, 1));
    pButton->SetCloseOnDblClick(c.bCloseOnDblClick);
    pButton->SetStyle(c.nStyle);
    EXPECT_TRUE(pButton->OnLButtonDblClk(CPoint(1, 1)));
    if (c.bCloses) {
      // The log is read without pumping, so the system command must have been sent during the
      // click, not posted. Asserted, as the next lines read entry 0.
      ASSERT_EQ(host.Log().sysCommands.size(), 1u);
      EXPECT_EQ(host.Log().sysCommands[0].first, 0xF063u);
      EXPECT_EQ(host.Log().sysCommands[0].second, 0x1D15);
      EXPECT_EQ(pButton->m_nExecuted, 0);
    } else {
      EXPECT_TRUE(host.Log().sysCommands.empty());
      EXPECT_EQ(pButton->m_nExecuted, 1);
    }
    // The bar is a local that goes before the host, so it is emptied and taken off its owner while
    // both still live.
    bar.GetControls()->RemoveAll();
    bar.SetCommandBars(nullptr);
  }
}

// A prefix is an ampersand, one character and a space. "&12 " fails because a second digit stands
// where the space should be, "&1" because no space follows. The last case shows that the character
// may be a letter and that the text after the space may be empty. Without a prefix both outputs
// come back empty.
TEST(RibbonAppMenu, OnlyAnAmpersandDigitAndSpaceMakeTheNumberColumn) {
  const struct {
    const wchar_t* lpszCaption;
    BOOL bSplit;
    const wchar_t* lpszNumber;
    const wchar_t* lpszText;
  } cases[] = {
      {L"&9 Report.txt", TRUE, L"&9", L"Report.txt"},
      {L"&12 Notes.txt", FALSE, L"", L""},
      {L"&1", FALSE, L"", L""},
      {L"9 & Co.txt", FALSE, L"", L""},
      {L"&a ", TRUE, L"&a", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lpszCaption);
    CString strNumber, strText;
    EXPECT_EQ(CKTPRibbonControlSystemPopupBarListItem::SplitNumber(c.lpszCaption, strNumber, strText), c.bSplit);
    EXPECT_EQ(strNumber, CString(c.lpszNumber));
    EXPECT_EQ(strText, CString(c.lpszText));
  }
}

// The pixels of a list item with the caption, numbered or not, drawn on a
// white 300 x 21 bitmap.
std::vector<DWORD> DrawListItem(AppMenuHost& host, LPCWSTR lpszCaption, BOOL bNumbered) {
  auto* pItem = static_cast<CKTPRibbonControlSystemPopupBarListItem*>(
      host.Controls()->Add(new CKTPRibbonControlSystemPopupBarListItem, 7));
  pItem->SetCaption(lpszCaption);
  pItem->SetNumbered(bNumbered);
  pItem->SetRect(CRect(0, 0, 300, 21));
  BITMAPINFO info{};
  // The negative height makes the rows run from the top, and 32 bits a pixel leave no padding, so
  // pixel (x, y) is at y * 300 + x.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 300, -21, 1, 32, BI_RGB};
  void* pBits = nullptr;
  HDC hDC = ::CreateCompatibleDC(nullptr);
  HBITMAP hBitmap = ::CreateDIBSection(hDC, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
  HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
  ::PatBlt(hDC, 0, 0, 300, 21, WHITENESS);
  CDC dc;
  dc.Attach(hDC);
  pItem->Draw(&dc);
  // hDC is deleted by hand below, so the CDC must give it up before its destructor runs.
  dc.Detach();
  ::GdiFlush();
  // Copied after the flush, since GDI may hold drawing back until then, and before the bitmap is
  // deleted, as the pixels' memory goes with it.
  std::vector<DWORD> pixels(static_cast<const DWORD*>(pBits), static_cast<const DWORD*>(pBits) + 300 * 21);
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hBitmap);
  ::DeleteDC(hDC);
  host.Controls()->Remove(pItem);
  return pixels;
}

// Whether columns [ax, ax + n) of picture a show what columns [bx, bx + n)
// of picture b show (pictures of DrawListItem).
bool SameColumns(const std::vector<DWORD>& a, int ax, const std::vector<DWORD>& b, int bx, int n) {
  // Both column ranges must end within the 300 of a row: beyond that the index runs into the next
  // row.
  for (int y = 0; y < 21; ++y)
    for (int i = 0; i < n; ++i)
      if (a[y * 300 + ax + i] != b[y * 300 + bx + i]) return false;
  return true;
}

TEST(RibbonAppMenu, ANumberedItemDrawsItsDigitInAColumnOfItsOwn) {
  AppMenuHost host;
  EXPECT_EQ(DrawListItem(host, L"&12 Notes.txt", TRUE), DrawListItem(host, L"&12 Notes.txt", FALSE))
      << "\"&12 \" is no number prefix: drawn whole";

  // "&9 ": the digit (underlined) where the caption would start, and the
  // rest where the text of every numbered item starts: one digit zero's
  // width and a gap further on.
  SIZE szZero{};
  HDC hDC = ::CreateCompatibleDC(nullptr);  // the font the item draws with: the DC's own
  ::GetTextExtentPoint32W(hDC, L"0", 1, &szZero);
  ::DeleteDC(hDC);
  const int nGap = KTPDpiHelper()->ScaleX(7);
  // A margin, one digit and a second gap: with a zero 8 wide and an unscaled gap of 7 this is 22,
  // while an item without a number starts its text at 7.
  const int xText = nGap + szZero.cx + nGap;
  const std::vector<DWORD> numbered = DrawListItem(host, L"&9 Notes.txt", TRUE);
  const std::vector<DWORD> digit = DrawListItem(host, L"&9", FALSE);
  const std::vector<DWORD> text = DrawListItem(host, L"Notes.txt", FALSE);
  // Without this check, pictures that stayed empty would match each other below and prove nothing.
  ASSERT_NE(digit, DrawListItem(host, L"", FALSE)) << "the digit draws";
  EXPECT_TRUE(SameColumns(numbered, 0, digit, 0, xText)) << "the digit alone in its column";
  EXPECT_TRUE(SameColumns(numbered, xText, text, nGap, 300 - xText)) << "the rest after the column";
}

TEST(RibbonRecentFiles, ItemsAreNumberedEscapedAndReplacedEachLayout) {
  AppMenuHost host;
  CRecentFileList list(0, L"Recent File List", L"File%d", 12);
  // Added from 11 down to 1 because the newest entry goes to the front, which leaves file1 at
  // index 0 and file11 at index 10.
  for (int i = 11; i >= 1; --i) {
    CString strPath;
    strPath.Format(i == 3 ? L"C:\\docs\\R&D %d.txt" : L"C:\\docs\\file%d.txt", i);
    list.Add(strPath);
  }
  CGivenRecentFileList* pList = AddFileList(host, &list);
  host.Controls()->Add(new CKTPControlButton, 5);
  host.Controls()->Add(new CKTPControlButton, kFirstMru + 1);  // in the range, not behind the list
  host.Controls()->GetAt(2)->SetCaption(L"own");
  // The second pass shows that a layout replaces its earlier items: were they kept, 11 more
  // controls would be counted.
  for (int nPass = 0; nPass < 2; ++nPass) {
    pList->OnCalcDynamicSize(0);
    ASSERT_EQ(host.Controls()->GetCount(), 1 + 11 + 2) << "pass " << nPass;
    for (int i = 0; i < 11; ++i) {
      CKTPControl* pItem = host.Controls()->GetAt(1 + i);
      EXPECT_EQ(pItem->GetID(), kFirstMru + i);
      EXPECT_TRUE(pItem->IsTemporary());
      EXPECT_EQ(pItem->GetParameter(), list[i]);
      EXPECT_EQ(pItem->GetTooltip(), list[i]);
      EXPECT_TRUE(dynamic_cast<CKTPRibbonControlSystemRecentFileList::CControlFileItem*>(pItem));
    }
    // Index 13 is behind the list control, 11 files and the control with id 5. This control has an
    // id from the file items' range and still survives both layouts.
    EXPECT_EQ(host.Controls()->GetAt(13)->GetCaption(), L"own");
  }
  const std::vector<CString> captions = CaptionsAfter(host, pList);
  EXPECT_EQ(captions[0], L"&1 file1.txt");
  EXPECT_EQ(captions[2], L"&3 R&&D 3.txt");
  EXPECT_EQ(captions[8], L"&9 file9.txt");
  EXPECT_EQ(captions[9], L"file10.txt") << "the tenth has no number";
  EXPECT_EQ(captions[10], L"file11.txt");
  EXPECT_EQ(captions.size(), 13u);
}

TEST(RibbonRecentFiles, CustomiseModeShowsTheCaptionAlone) {
  AppMenuHost host;
  CRecentFileList list(0, L"Recent File List", L"File%d", 4);
  list.Add(L"C:\\a.txt");
  CGivenRecentFileList* pList = AddFileList(host, &list);
  pList->OnCalcDynamicSize(0);
  ASSERT_EQ(host.Controls()->GetCount(), 2);
  // Disabled and hidden on purpose: the layout in customise mode must undo both.
  pList->SetEnabled(FALSE);
  pList->SetHideFlags(ktpHideGeneric);
  host.Owner()->SetCustomizeMode(TRUE);
  pList->OnCalcDynamicSize(0);
  host.Owner()->SetCustomizeMode(FALSE);
  EXPECT_EQ(host.Controls()->GetCount(), 1) << "no file items";
  EXPECT_TRUE(pList->GetEnabled());
  EXPECT_EQ(pList->GetHideFlags(), 0u);
}

TEST(RibbonRecentFiles, ThePinTogglesWithoutOpeningTheFile) {
  AppMenuHost host;
  CKTPRecentFileList list(0, L"Recent File List", L"File%d", 4);
  list.Add(L"C:\\b.txt");
  list.Add(L"C:\\a.txt");
  list.GetItem(1)->SetPinned(TRUE);
  list.GetItem(1)->SetCaption(L"Budget");
  CGivenRecentFileList* pList = AddFileList(host, &list);

  pList->OnCalcDynamicSize(0);
  EXPECT_TRUE(dynamic_cast<CKTPRibbonControlSystemRecentFileList::CControlFileItem*>(host.Controls()->GetAt(1)))
      << "pinning off: plain items";
  list.EnablePinning(TRUE);
  // The whole menu is laid out here, not just the list control, because the checks below need the
  // items' rectangles. The items are fetched only afterwards, as the layout made new ones.
  host.Menu()->CalcDynamicLayout(0, 0);
  ASSERT_EQ(host.Controls()->GetCount(), 3);
  auto* pFirst =
      dynamic_cast<CKTPRibbonControlSystemRecentFileList::CControlPinableFileItem*>(host.Controls()->GetAt(1));
  auto* pSecond =
      dynamic_cast<CKTPRibbonControlSystemRecentFileList::CControlPinableFileItem*>(host.Controls()->GetAt(2));
  ASSERT_TRUE(pFirst && pSecond);
  EXPECT_FALSE(pFirst->IsPinned());
  EXPECT_TRUE(pSecond->IsPinned());
  EXPECT_EQ(pSecond->GetCaption(), L"&2 Budget");
  EXPECT_EQ(pSecond->GetTooltip(), L"C:\\b.txt") << "the caption replaces the title, not the path";

  EXPECT_EQ(pFirst->GetRect().left, pList->GetRect().left) << "the files stand under their caption";
  EXPECT_EQ(pSecond->GetRect().top, pFirst->GetRect().bottom);
  const CRect rcPin = pFirst->GetPinRect();
  ASSERT_FALSE(rcPin.IsRectEmpty());
  EXPECT_EQ(rcPin.Width(), 28);
  pFirst->OnLButtonUp(rcPin.CenterPoint());
  PumpPosted();
  EXPECT_TRUE(pFirst->IsPinned());
  EXPECT_TRUE(list.GetItem(0)->IsPinned());
  EXPECT_TRUE(host.Log().commands.empty()) << "the file is not opened";
  pFirst->OnLButtonUp(rcPin.CenterPoint());
  EXPECT_FALSE(list.GetItem(0)->IsPinned());

  // The pin area lights up alone while the mouse is over it.
  const CPoint ptText(pFirst->GetRect().left + 10, rcPin.CenterPoint().y);
  // The hover state is set by hand. Moving onto the pin changes it to the pin's own value, and
  // moving back to the text returns it to 1.
  pFirst->m_bSelected = 1;
  pFirst->OnMouseMove(rcPin.CenterPoint());
  EXPECT_EQ(pFirst->GetSelected(), KTP_RIBBON_PIN_HOT);
  pFirst->OnMouseMove(ptText);
  EXPECT_EQ(pFirst->GetSelected(), 1);
  pFirst->m_bSelected = 0;

  // Released over the text, the item opens its file.
  pFirst->OnLButtonUp(ptText);
  PumpPosted();
  EXPECT_FALSE(list.GetItem(0)->IsPinned());
  ASSERT_EQ(host.Log().commands.size(), 1u);
  EXPECT_EQ(host.Log().commands[0], static_cast<UINT>(kFirstMru));

  // Both glyphs come from the toolkit's markup resources.
  EXPECT_TRUE(pFirst->GetPinImages()->GetImage(KTP_RIBBON_PIN_IMAGE_PINNED, 16));
  EXPECT_TRUE(pFirst->GetPinImages()->GetImage(KTP_RIBBON_PIN_IMAGE_UNPINNED, 16));
}

TEST(RibbonRecentFiles, APinWritesOnlyIntoTheEntryStillHoldingItsFile) {
  AppMenuHost host;
  CKTPRecentFileList list(0, L"Recent File List", L"File%d", 4);
  list.EnablePinning(TRUE);
  list.Add(L"C:\\c.txt");
  list.Add(L"C:\\b.txt");
  list.Add(L"C:\\a.txt");
  CGivenRecentFileList* pList = AddFileList(host, &list);
  pList->OnCalcDynamicSize(0);
  ASSERT_EQ(host.Controls()->GetCount(), 4);
  auto* pItemA = dynamic_cast<CKTPRibbonControlSystemRecentFileList::CControlPinableFileItem*>(host.Controls()->GetAt(1));
  auto* pItemC = dynamic_cast<CKTPRibbonControlSystemRecentFileList::CControlPinableFileItem*>(host.Controls()->GetAt(3));
  ASSERT_TRUE(pItemA && pItemC);

  // The list changes while the menu is open: "b" moves to the top, "c"
  // leaves it.
  list.Add(L"C:\\b.txt");
  // The entries are now b, a and an empty one. The items still carry their old positions, so the
  // one for "a" points at entry 0, which holds "b"; the path must be compared before the pin is
  // written.
  list.Remove(2);
  ASSERT_TRUE(list[2].IsEmpty());
  pItemA->SetChecked(TRUE);
  EXPECT_FALSE(list.GetItem(0)->IsPinned()) << "entry 0 now holds another file";
  EXPECT_FALSE(list.GetItem(1)->IsPinned());
  pItemC->SetChecked(TRUE);  // its entry is gone: nothing to write
  EXPECT_TRUE(pItemC->IsPinned());
  EXPECT_EQ(list.GetItem(2), nullptr);
  EXPECT_EQ(list.GetItem(40), nullptr);
}

TEST(RibbonRecentFiles, FileTitlesOfAnyLengthShowWhole) {
  const std::wstring longName(300, L'x');
  const std::wstring longPath = L"C:\\docs\\" + longName + L".txt";
  std::wstring hugePath = L"C:\\";
  while (hugePath.size() < 32767 - 8) hugePath += L"deep\\";
  // Cut to 8 below 32,767, as the ending added next has 8 characters.
  hugePath.resize(32767 - 8);
  hugePath += L"\\end.txt";
  // The long name with its ending has 304 characters, more than a MAX_PATH buffer holds. In the
  // last case the tab becomes a space and the direction override disappears.
  const struct {
    const char* what;
    std::wstring path;
    const wchar_t* lpszTitle;  // null: any clean, non-empty title
  } cases[] = {
      {"plain", L"C:\\docs\\plan.txt", L"plan.txt"},
      {"title over 260 characters", longPath, nullptr},
      {"path of 32,767 characters", hugePath, nullptr},
      {"control characters and overrides", L"C:\\a\tb\x202E" L"cod.exe", L"a b" L"cod.exe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CString strTitle = CKTPRibbonControlSystemRecentFileList::GetFileTitle(c.path.c_str());
    EXPECT_FALSE(strTitle.IsEmpty());
    EXPECT_TRUE(IsShownSafely(strTitle)) << "shown: " << Escaped(strTitle);
    if (c.lpszTitle) {
      EXPECT_EQ(strTitle, CString(c.lpszTitle));
    }
  }
  const CString strLong = CKTPRibbonControlSystemRecentFileList::GetFileTitle(longPath.c_str());
  EXPECT_EQ(strLong.Find(longName.c_str()), 0) << "the whole name, not a buffer the system never wrote";
}

TEST(RibbonRecentFiles, AHostileProfileStillBuildsACleanMenu) {
  CWinApp app;
  app.SetRegistryKey(L"Kestro Tests Appmenu");
  HKEY hApp = app.GetAppRegistryKey();
  ASSERT_NE(hApp, nullptr);
  ::RegDeleteTreeW(hApp, L"Recent File List");
  HKEY hSection = nullptr;
  ASSERT_EQ(::RegCreateKeyExW(hApp, L"Recent File List", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hSection, nullptr),
            ERROR_SUCCESS);
  // Writes the bytes as they are, so a value can lack its terminator or have an odd size, which
  // the usual string calls wouldn't produce.
  auto setRaw = [&](LPCWSTR lpszName, DWORD dwType, const void* pData, DWORD cb) {
    ::RegSetValueExW(hSection, lpszName, 0, dwType, static_cast<const BYTE*>(pData), cb);
  };
  const wchar_t unterminated[] = {L'C', L':', L'\\', L'u', L'.', L't', L'x', L't'};
  setRaw(L"File1", REG_SZ, unterminated, sizeof(unterminated));
  const wchar_t odd[] = L"C:\\odd.txt";
  // The array has 22 bytes with its terminator; 19 keep nine characters and half of the tenth.
  setRaw(L"File2", REG_SZ, odd, sizeof(odd) - 3);
  std::wstring huge = L"C:\\";
  while (huge.size() < 32767) huge += L"q\\";
  huge.resize(32767);
  setRaw(L"File3", REG_SZ, huge.c_str(), static_cast<DWORD>((huge.size() + 1) * sizeof(wchar_t)));
  const std::wstring nasty = L"C:\\R&D\x0007\x202E" L"txt.exe\x2066\r\n";
  setRaw(L"File4", REG_SZ, nasty.c_str(), static_cast<DWORD>((nasty.size() + 1) * sizeof(wchar_t)));
  const DWORD dwNumber = 0x12345678;
  setRaw(L"File5", REG_DWORD, &dwNumber, sizeof(dwNumber));
  ::RegCloseKey(hSection);
  ::RegCloseKey(hApp);

  {
    AppMenuHost host;
    CKTPRecentFileList list(0, L"Recent File List", L"File%d", 8);
    list.EnablePinning(TRUE);
    // Reads File1 to File4 and stops at File5, whose type is no string, so 4 of 8 places are
    // filled.
    list.ReadList();
    CGivenRecentFileList* pList = AddFileList(host, &list);
    pList->OnCalcDynamicSize(0);
    host.Menu()->CalcDynamicLayout(0, 0);
    const std::vector<CString> captions = CaptionsAfter(host, pList);
    EXPECT_EQ(captions.size(), 4u) << "the number where a path belongs ends the list";
    for (const CString& strCaption : captions) {
      EXPECT_FALSE(strCaption.IsEmpty());
      EXPECT_TRUE(IsShownSafely(strCaption)) << Escaped(strCaption);
      EXPECT_TRUE(IsShownSafely(host.Controls()->GetAt(pList->GetIndex() + 1)->GetTooltip()));
    }
    ASSERT_GE(captions.size(), 4u);
    EXPECT_EQ(captions[0], L"&1 u.txt");
    EXPECT_EQ(captions[3].Find(L"&4 R&&D "), 0) << "ampersand doubled, the bell a space, the marks gone";
    // Drawing the menu with these items stays within its items.
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 400, 400);
    CGdiObject* pOld = dc.SelectObject(&bitmap);
    host.Menu()->DrawCommandBar(&dc, CRect(0, 0, 400, 400));
    // The bitmap is destroyed before the DC and must not be selected in it then.
    dc.SelectObject(pOld);
    // A pin of an entry with no record left writes nothing.
    list.Remove(0);
    list.Remove(0);
    list.Remove(0);
    list.Remove(0);
    // Four removals at the front emptied the list, so each item now points at an entry without a
    // record. The loop has no check of its own: it must just run through.
    for (int i = pList->GetIndex() + 1; i < host.Controls()->GetCount(); ++i) host.Controls()->GetAt(i)->SetChecked(TRUE);
  }
  HKEY hCleanup = app.GetAppRegistryKey();
  if (hCleanup) {
    ::RegDeleteTreeW(hCleanup, nullptr);
    ::RegCloseKey(hCleanup);
  }
}
