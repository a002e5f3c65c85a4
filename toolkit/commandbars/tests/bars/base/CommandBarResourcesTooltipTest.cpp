// The tooltip a bar gives for the control under the mouse, with the
// control's shortcut appended, and the automatic shortcut texts of its
// controls from the owner's shortcut table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "toolkit/common/tooltips/KTPToolTipContext.h"
#include "toolkit/common/tooltips/KTPToolTipLayout.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/owner/KTPShortcutManager.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"

using namespace commandbar_test;

namespace {

constexpr int kSave = 4001;
constexpr int kPrint = 4002;

// A tool record of the extended form, freed as the tooltip context frees it.
struct ToolRecord {
  TOOLINFOW ti{};
  KTPTOOLINFOEXTENDED extended{};
  ToolRecord() {
    ti.cbSize = KTP_TOOLINFO_V2_SIZE;
    ti.lParam = reinterpret_cast<LPARAM>(&extended);
  }
  ~ToolRecord() {
    std::free(ti.lpszText);
    std::free(extended.lpszBody);
    std::free(extended.lpszTitle);
  }
  CString Text() const { return ti.lpszText ? CString(ti.lpszText) : CString(); }
};

// A bar on a window with two buttons side by side: Save (0..30) and Print (30..60).
class CommandBarTooltip : public testing::Test {
 public:  // the table's arrangements reach in
  void SetUp() override {
    ASSERT_TRUE(m_host.CreateSite(WS_OVERLAPPED | WS_VISIBLE));
    m_owner.reset(new CKTPCommandBars());
    m_bar.reset(new CTestBar());
    m_bar->SetCommandBars(m_owner.get());
    ASSERT_TRUE(m_bar->CreateChild(&m_host));
    m_pSave = m_bar->GetControls()->Add(ktpControlButton, kSave);
    m_pSave->SetRect(CRect(0, 0, 30, 24));
    m_pSave->m_strTooltipText = L"Save";
    m_pSave->m_strDescriptionText = L"Saves the document";
    m_pPrint = m_bar->GetControls()->Add(ktpControlButton, kPrint);
    m_pPrint->SetRect(CRect(30, 0, 60, 24));
    m_pPrint->m_strTooltipText = L"Print";
    m_owner->GetShortcutManager()->Add(kSave, FVIRTKEY | FCONTROL, 'S');
    m_owner->GetShortcutManager()->Add(kSave, FVIRTKEY | FSHIFT, VK_F12);  // a second key is not shown
  }
  void TearDown() override {
    if (m_bar) m_bar->DestroyWindow();
    m_bar.reset();
    m_owner.reset();
    m_host.DestroyWindow();
  }
  CKTPCommandBarsOptions* Options() { return m_owner->GetCommandBarsOptions(); }

  CRecordingSite m_host;
  Held<CKTPCommandBars> m_owner;
  Held<CTestBar> m_bar;
  Held<CTestBar> m_other{new CTestBar()};
  CKTPControl* m_pSave = nullptr;
  CKTPControl* m_pPrint = nullptr;
};

TEST_F(CommandBarTooltip, AppendsTheShortcutButNotToMarkup) {
  struct {
    const char* name;
    BOOL bShortcuts;      // the owner's shortcuts-in-tooltips option
    LPCWSTR tooltip;
    LPCWSTR ownShortcut;  // the control's own shortcut text
    LPCWSTR expected;
  } const kCases[] = {
      {"from the owner's table", TRUE, L"Save", L"", L"Save (Ctrl+S)"},
      {"the control's own text first", TRUE, L"Save", L"Ctrl+Alt+S", L"Save (Ctrl+Alt+S)"},
      {"markup stays whole", TRUE, L"<TextBlock>Save</TextBlock>", L"", L"<TextBlock>Save</TextBlock>"},
      {"option off", FALSE, L"Save", L"", L"Save"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Options()->bShortcutsInToolTips = c.bShortcuts;
    m_pSave->m_strTooltipText = c.tooltip;
    m_pSave->m_strShortcutText = c.ownShortcut;
    ToolRecord record;
    EXPECT_EQ(m_bar->OnToolHitTest(CPoint(10, 10), &record.ti), kSave);
    EXPECT_EQ(record.Text(), c.expected);
    EXPECT_EQ(record.ti.hwnd, m_bar->m_hWnd);
    EXPECT_EQ(CRect(record.ti.rect), CRect(0, 0, 30, 24));
    EXPECT_EQ(record.ti.uId, static_cast<UINT_PTR>(kSave));
    ASSERT_NE(record.extended.lpszBody, nullptr);
    EXPECT_STREQ(record.extended.lpszBody, L"Saves the document");
    EXPECT_EQ(record.extended.pImageManager, m_bar->GetImageManager());
  }
  // A command without a key shows its tooltip alone.
  Options()->bShortcutsInToolTips = TRUE;
  ToolRecord record;
  EXPECT_EQ(m_bar->OnToolHitTest(CPoint(40, 10), &record.ti), kPrint);
  EXPECT_EQ(record.Text(), L"Print");
}

// A control that answers its tooltip itself, for the bar's window.
class COwnTipButton : public CKTPControlButton {
 public:
  INT_PTR OnToolHitTest(CPoint, TOOLINFOW* pTI) override {
    pTI->hwnd = m_hwndTool;
    pTI->uId = 77;
    return 77;
  }
  HWND m_hwndTool = nullptr;
};

// The extended record carries the control the tip is for, whether the bar
// or the control answered, but only for a tool of the bar's own window; the
// short record has nowhere to carry it.
TEST_F(CommandBarTooltip, TheRecordCarriesTheControl) {
  ToolRecord record;
  EXPECT_EQ(m_bar->OnToolHitTest(CPoint(40, 10), &record.ti), kPrint);
  EXPECT_EQ(record.extended.pControl, m_pPrint);

  auto* pOwn = new COwnTipButton;
  m_bar->GetControls()->Add(pOwn, 4003)->SetRect(CRect(60, 0, 90, 24));
  pOwn->m_hwndTool = m_bar->GetSafeHwnd();
  ToolRecord own;
  EXPECT_EQ(m_bar->OnToolHitTest(CPoint(70, 10), &own.ti), 77);
  EXPECT_EQ(own.extended.pControl, pOwn);
  pOwn->m_hwndTool = m_host.GetSafeHwnd();
  ToolRecord other;
  EXPECT_EQ(m_bar->OnToolHitTest(CPoint(70, 10), &other.ti), 77);
  EXPECT_EQ(other.extended.pControl, nullptr);

  ToolRecord shortForm;
  shortForm.ti.cbSize = KTP_TOOLINFO_V1_SIZE;
  EXPECT_EQ(m_bar->OnToolHitTest(CPoint(10, 10), &shortForm.ti), kSave);
  EXPECT_EQ(shortForm.extended.pControl, nullptr);
}

// A bar with an owner shows its tips through the owner's tooltip context:
// a mouse move over a control registers that control's tool there, and
// the owner's cancel hides it.
TEST_F(CommandBarTooltip, TipsGoThroughTheOwnersContext) {
  CKTPToolTipContext* pContext = m_owner->GetToolTipContext();
  ASSERT_NE(pContext, nullptr);
  CPoint pt(10, 10);
  m_bar->ClientToScreen(&pt);
  ::SetCursorPos(pt.x, pt.y);
  m_bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  ASSERT_NE(pContext->GetToolTip(), nullptr);
  EXPECT_EQ(pContext->GetLastTool().hwnd, m_bar->GetSafeHwnd());
  EXPECT_EQ(pContext->GetLastTool().uId, static_cast<UINT_PTR>(kSave));
  m_bar->CancelBarToolTips();
  EXPECT_FALSE(::IsWindowVisible(pContext->GetToolTip()->GetSafeHwnd()));
}

TEST_F(CommandBarTooltip, NoTipWhereTheBarOrItsOwnerSaysNone) {
  struct {
    const char* name;
    std::function<void(CommandBarTooltip&)> arrange;
    CPoint point;
  } const kCases[] = {
      {"between controls", [](CommandBarTooltip&) {}, CPoint(70, 10)},
      {"tooltips off", [](CommandBarTooltip& t) { t.Options()->bShowToolTips = FALSE; }, CPoint(10, 10)},
      {"no tooltip text", [](CommandBarTooltip& t) { t.m_pSave->m_strTooltipText.Empty(); }, CPoint(10, 10)},
      {"keyboard tracking", [](CommandBarTooltip& t) { t.m_bar->m_bTracking = 2; }, CPoint(10, 10)},
      {"a popup open", [](CommandBarTooltip& t) { t.m_bar->m_nPopuped = 1; }, CPoint(10, 10)},
      {"a drag holds the mouse", [](CommandBarTooltip&) { KTPMouseManager()->AddCapture(); }, CPoint(10, 10)},
      {"another bar tracks", [](CommandBarTooltip& t) { KTPMouseManager()->AddTrackedBar(t.m_other.get()); },
       CPoint(10, 10)},
      {"a popup bar without popup tips", [](CommandBarTooltip& t) { t.m_bar->SetType(ktpBarTypePopup); },
       CPoint(10, 10)},
      {"a hidden control", [](CommandBarTooltip& t) { t.m_pSave->SetHideFlags(ktpHideGeneric); }, CPoint(10, 10)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.arrange(*this);
    ToolRecord record;
    EXPECT_EQ(m_bar->OnToolHitTest(c.point, &record.ti), -1);
    EXPECT_EQ(record.ti.lpszText, nullptr);
    m_bar->m_bTracking = 0;
    m_bar->m_nPopuped = -1;
    while (KTPMouseManager()->GetCaptureCount() > 0) KTPMouseManager()->RemoveCapture();
    KTPMouseManager()->RemoveTrackedBar(m_other.get());
  }
}

TEST_F(CommandBarTooltip, PopupBarsShowTipsWhenTheOwnerOrTheControlAsks) {
  m_bar->SetType(ktpBarTypePopup);
  m_bar->m_barPosition = ktpBarPopup;
  m_bar->m_bTracking = 2;  // a popup is driven by the keyboard and still shows tips
  ToolRecord refused;
  EXPECT_EQ(m_bar->OnToolHitTest(CPoint(10, 10), &refused.ti), -1);
  Options()->bToolTipsInPopups = TRUE;
  ToolRecord allowed;
  EXPECT_EQ(m_bar->OnToolHitTest(CPoint(10, 10), &allowed.ti), kSave);
  Options()->bToolTipsInPopups = FALSE;
  m_pSave->SetFlags(m_pSave->GetFlags() | 0x40);  // a control that shows its tip in popups anyway
  ToolRecord flagged;
  EXPECT_EQ(m_bar->OnToolHitTest(CPoint(10, 10), &flagged.ti), kSave);
  m_bar->m_bTracking = 0;
}

TEST(CommandBarShortcutText, FormatsKeysAsMenusShowThem) {
  struct {
    BYTE fVirt;
    WORD key;
    LPCWSTR text;
  } const kKeys[] = {
      {FVIRTKEY | FCONTROL, 'S', L"Ctrl+S"},
      {FVIRTKEY | FCONTROL | FSHIFT, 'N', L"Ctrl+Shift+N"},
      {FVIRTKEY | FALT, VK_F4, L"Alt+F4"},
      {FVIRTKEY, VK_F5, L"F5"},
      {FVIRTKEY | FCONTROL, '1', L"Ctrl+1"},
      {FVIRTKEY | FSHIFT | FALT | FCONTROL, VK_F24, L"Ctrl+Shift+Alt+F24"},
      {FCONTROL, L'q', L"Ctrl+q"},  // a character key stays the character
      {FVIRTKEY, 0, L""},
  };
  for (const auto& k : kKeys) EXPECT_EQ(CKTPShortcutManager::FormatKey(k.fVirt, k.key), k.text) << k.key;
  // A key of the navigation block is named by the layout, not as a keypad key.
  const CString strDelete = CKTPShortcutManager::FormatKey(FVIRTKEY | FCONTROL, VK_DELETE);
  EXPECT_EQ(strDelete.Left(5), L"Ctrl+");
  EXPECT_GT(strDelete.GetLength(), 5);
  EXPECT_EQ(strDelete.Find(L"Num"), -1);
}

TEST(CommandBarShortcutText, FindsTheFirstKeyOfACommandFromAnAcceleratorTable) {
  ACCEL accels[] = {{FVIRTKEY | FCONTROL, 'O', 11}, {FVIRTKEY | FCONTROL, 'S', 12}, {FVIRTKEY, VK_F2, 12}};
  HACCEL hAccel = ::CreateAcceleratorTableW(accels, 3);
  ASSERT_NE(hAccel, nullptr);
  CKTPShortcutManager shortcuts;
  EXPECT_TRUE(shortcuts.AddAccelerators(hAccel));
  ::DestroyAcceleratorTable(hAccel);
  EXPECT_FALSE(shortcuts.AddAccelerators(nullptr));
  CString strText;
  EXPECT_TRUE(shortcuts.FindDefaultShortcut(12, strText));
  EXPECT_EQ(strText, L"Ctrl+S");
  EXPECT_FALSE(shortcuts.FindDefaultShortcut(13, strText));
  EXPECT_TRUE(strText.IsEmpty());
}

TEST_F(CommandBarTooltip, AutomaticShortcutTextsComeFromTheOwnersTable) {
  m_pPrint->m_strShortcutTextAuto = L"Ctrl+P";  // set before: a command without a key keeps it
  CKTPControl* pHidden = m_bar->GetControls()->Add(ktpControlButton, kSave);
  pHidden->SetHideFlags(ktpHideGeneric);

  Options()->bAutoShortcutTexts = FALSE;
  m_bar->UpdateShortcuts();
  EXPECT_TRUE(m_pSave->m_strShortcutTextAuto.IsEmpty());

  Options()->bAutoShortcutTexts = TRUE;
  m_bar->UpdateShortcuts();
  EXPECT_EQ(m_pSave->m_strShortcutTextAuto, L"Ctrl+S");
  EXPECT_EQ(m_pPrint->m_strShortcutTextAuto, L"Ctrl+P");
  EXPECT_TRUE(pHidden->m_strShortcutTextAuto.IsEmpty());  // only visible controls

  // A context-menu chain (its root a popup bar) drops the texts unless asked.
  m_bar->SetType(ktpBarTypePopup);
  Options()->bAutoShortcutTextsInPopups = FALSE;
  m_bar->UpdateShortcuts();
  EXPECT_TRUE(m_pSave->m_strShortcutTextAuto.IsEmpty());
  EXPECT_TRUE(m_pPrint->m_strShortcutTextAuto.IsEmpty());
  Options()->bAutoShortcutTextsInPopups = TRUE;
  m_bar->UpdateShortcuts();
  EXPECT_EQ(m_pSave->m_strShortcutTextAuto, L"Ctrl+S");

  Held<CTestBar> lone(new CTestBar());  // without an owner nothing changes
  CKTPControl* pLone = lone->GetControls()->Add(ktpControlButton, kSave);
  pLone->m_strShortcutTextAuto = L"kept";
  lone->UpdateShortcuts();
  EXPECT_EQ(pLone->m_strShortcutTextAuto, L"kept");
}

}  // namespace
