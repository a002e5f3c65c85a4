// What accessibility clients see of a bar and its controls, called through
// the proxies a client holds: children, roles, names, states, locations,
// hit tests, shortcuts, the default action and selection, the answers to
// bad arguments, a popup bar's parent, and the bar window's WM_GETOBJECT.
// (oleacc's round trip from the window does not work in the test prefix,
// so the objects are called directly.)
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/tests/testkit/CommandBarControlTestBars.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"

namespace {

using commandbar_test::CTestBar;

// Both offsets are non-zero and differ, so a result left in client coordinates or with x and y
// exchanged cannot pass. The check box at client left 90 and top 4, for example, must be reported
// at 210 and 94.
constexpr int kBarLeft = 120;
constexpr int kBarTop = 90;

// Child ids start at 1, because 0 is CHILDID_SELF, the object itself: the control with index 2 is
// Child(3). A VT_I4 variant owns nothing, so it is passed by value and needs no VariantClear.
VARIANT Child(long nChild) {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = nChild;
  return v;
}

// Releases a proxy (or any interface) at the end of a scope.
template <class T>
struct Ref {
  // Public so that &p can serve as the out-pointer of QueryInterface. Do that only while p is
  // null, because the reference held before would be overwritten and not released.
  T* p = nullptr;
  Ref() = default;
  // Takes over the reference the caller already owns, without an AddRef. A pointer that was merely
  // borrowed must not be wrapped, or it is released once too often.
  explicit Ref(T* pIn) : p(pIn) {}
  ~Ref() {
    if (p) p->Release();
  }
  // A copy would release the same reference a second time when it is destroyed.
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  T* operator->() const { return p; }
};

// The outcome of a call that returns a string. bNull keeps a null BSTR apart from an empty one,
// since str is empty for both.
struct Text {
  HRESULT hr;
  CString str;
  bool bNull;
};
// Takes ownership of bstr: the text is copied and the null test made before the string is freed.
// SysFreeString accepts null, so a refused call can pass through here as well.
Text Take(HRESULT hr, BSTR bstr) {
  Text text{hr, CString(bstr ? bstr : L""), bstr == nullptr};
  ::SysFreeString(bstr);
  return text;
}
Text NameOf(IAccessible* p, long nChild = CHILDID_SELF) {
  BSTR bstr = nullptr;
  // The call stands in its own statement because function arguments have no fixed order of
  // evaluation: written inside the Take call, bstr could be read before get_accName had filled it.
  const HRESULT hr = p->get_accName(Child(nChild), &bstr);
  return Take(hr, bstr);
}
// Shared by the role and state getters, which have the same signature. VariantInit leaves
// VT_EMPTY, so a call that writes no number gives -12345 and not 0, which is a real state (the
// visible bar has it). Pass phr when the result code itself is under test.
long LongOf(IAccessible* p, HRESULT (IAccessible::*pfn)(VARIANT, VARIANT*), long nChild = CHILDID_SELF,
            HRESULT* phr = nullptr) {
  VARIANT v;
  ::VariantInit(&v);
  const HRESULT hr = (p->*pfn)(Child(nChild), &v);
  if (phr) *phr = hr;
  return v.vt == VT_I4 ? v.lVal : -12345;
}
long RoleOf(IAccessible* p, long nChild = CHILDID_SELF) { return LongOf(p, &IAccessible::get_accRole, nChild); }
long StateOf(IAccessible* p, long nChild = CHILDID_SELF) { return LongOf(p, &IAccessible::get_accState, nChild); }
CRect LocationOf(IAccessible* p, long nChild = CHILDID_SELF) {
  // accLocation returns a corner and a size, turned here into a rectangle with exclusive right and
  // bottom: 210, 94, 40, 22 becomes (210, 94, 250, 116). The -1 start values make an output that
  // was not written visible. S_OK is expected even for a hidden control, whose place is all zeros.
  long x = -1, y = -1, cx = -1, cy = -1;
  EXPECT_EQ(p->accLocation(&x, &y, &cx, &cy, Child(nChild)), S_OK);
  return CRect(CPoint(x, y), CSize(cx, cy));
}

// The bar of every test: a visible tool bar window at (kBarLeft, kBarTop),
// 300 x 30, holding
//   0 "&Open" with the shortcut Ctrl+O        (id 101)
//   1 "Save", disabled                        (id 102)
//   2 a check box "&Wrap", checked, beginning a group (id 103)
//   3 a button with only a tooltip "Print" and the shortcut Ctrl+P (id 104)
//   4 a hidden button "Hidden"                (id 105)
// placed side by side by hand (no look is involved).
class CAccessibleBarFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Created first because TearDown uses m_pBar without a null check. If a later assertion ends
    // SetUp early, m_pProxy is still null, which TearDown does allow for.
    m_pBar = new CTestBar;
    m_pBar->SetTitle(L"Standard");
    CKTPControls* pControls = m_pBar->GetControls();
    struct Item {
      int nType;
      int nId;
      LPCWSTR lpszCaption;
      int nLeft, nRight;
    };
    // The hit tests depend on these numbers: 80 to 90 is a gap between controls, and the
    // rectangles run from 4 to 26 in a bar 30 high, which leaves a free strip above and below. The
    // tests reach the controls by their position in this table, so a new row belongs at the end.
    const Item items[] = {{ktpControlButton, 101, L"&Open\tCtrl+O", 0, 40},
                          {ktpControlButton, 102, L"Save", 40, 80},
                          {ktpControlCheckBox, 103, L"&Wrap", 90, 130},
                          {ktpControlButton, 104, L"", 130, 152},
                          {ktpControlButton, 105, L"Hidden", 152, 190}};
    for (const Item& item : items) {
      CKTPControl* pControl = pControls->Add(item.nType, item.nId);
      ASSERT_NE(pControl, nullptr);
      pControl->SetCaption(item.lpszCaption);
      pControl->SetRect(CRect(item.nLeft, 4, item.nRight, 26));
    }
    Control(1)->SetEnabled(FALSE);
    Control(2)->SetBeginGroup(TRUE);
    Control(2)->SetChecked(TRUE);
    // The caption of this control is empty, so its name has to be built from these two strings,
    // joined by a tab: "Print\tCtrl+P".
    Control(3)->m_strTooltipText = L"Print";
    Control(3)->m_strShortcutText = L"Ctrl+P";
    Control(4)->SetVisible(FALSE);
    // WS_POPUP without a parent makes the position a screen position, and without a border the
    // client area starts at the window's corner, so a control's screen place is simply the origin
    // plus its rectangle. WS_VISIBLE matters too: a bar out of sight reports itself and its
    // controls as invisible.
    ASSERT_TRUE(m_pBar->CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"", WS_POPUP | WS_VISIBLE, kBarLeft,
                                 kBarTop, 300, 30, nullptr, nullptr));
    m_pProxy = m_pBar->CreateAccessibleProxy();
  }
  void TearDown() override {
    // The order counts: the proxy goes while the bar is alive, tracking ends while there is still
    // a window, and the reference from new is dropped last. Tests may destroy the window
    // themselves, or end while the bar is tracking.
    if (m_pProxy) m_pProxy->Release();
    if (m_pBar->m_bTracking) m_pBar->SetTrackingMode(0, TRUE, FALSE);
    if (m_pBar->GetSafeHwnd()) m_pBar->DestroyWindow();
    m_pBar->InternalRelease();
  }
  CKTPControl* Control(int nIndex) const { return m_pBar->GetControl(nIndex); }
  // A new proxy of the control with the index, as a client gets it.
  IAccessible* ControlProxy(int nIndex) const {
    // The child id is the index plus one. QueryInterface adds a reference of its own, so the
    // IDispatch one is given up and the caller owns exactly one, normally through a Ref. The
    // result is null when the bar gives no child.
    IDispatch* pDispatch = nullptr;
    EXPECT_EQ(m_pProxy->get_accChild(Child(nIndex + 1), &pDispatch), S_OK);
    IAccessible* pAccessible = nullptr;
    if (pDispatch) {
      EXPECT_EQ(pDispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&pAccessible)), S_OK);
      pDispatch->Release();
    }
    return pAccessible;
  }

  CTestBar* m_pBar = nullptr;
  // One owned reference, released in TearDown. Tests use it after destroying the bar's window as
  // well, to see what it answers then.
  IAccessible* m_pProxy = nullptr;
};

}  // namespace

// The part a proxy forwards to is what the bar and the control themselves
// answer for IID_IAccessible, and it reaches back to them.
TEST_F(CAccessibleBarFixture, BarAndControlAnswerIAccessibleWithTheirPart) {
  // Pointers are compared, not behaviour: the interface handed out by the query must be the very
  // part the object returns itself. What the queries return carries a reference and is released,
  // while the pointers in parts are borrowed.
  CCmdTarget* const targets[] = {m_pBar, Control(0)};
  IAccessible* const parts[] = {m_pBar->GetAccessibleInterface(), Control(0)->GetAccessibleInterface()};
  for (int i = 0; i < 2; ++i) {
    void* pv = nullptr;
    ASSERT_EQ(targets[i]->ExternalQueryInterface(&IID_IAccessible, &pv), S_OK) << i;
    EXPECT_EQ(pv, static_cast<void*>(parts[i])) << i;
    static_cast<IUnknown*>(pv)->Release();
    // COM requires that asking any interface of an object for IUnknown gives the same pointer.
    // Here one query goes through the accessible part and the other straight to the bar or
    // control.
    IUnknown* pUnknown = nullptr;
    ASSERT_EQ(parts[i]->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pUnknown)), S_OK) << i;
    void* pIdentity = nullptr;
    ASSERT_EQ(targets[i]->ExternalQueryInterface(&IID_IUnknown, &pIdentity), S_OK) << i;
    EXPECT_EQ(static_cast<void*>(pUnknown), pIdentity) << i << ": one identity";
    pUnknown->Release();
    static_cast<IUnknown*>(pIdentity)->Release();
  }
}

TEST_F(CAccessibleBarFixture, ChildrenRolesNamesAndStates) {
  long nCount = 0;
  ASSERT_EQ(m_pProxy->get_accChildCount(&nCount), S_OK);
  EXPECT_EQ(nCount, 5) << "the hidden control is a child too";
  EXPECT_STREQ(NameOf(m_pProxy).str, L"Standard");
  EXPECT_EQ(RoleOf(m_pProxy), ROLE_SYSTEM_TOOLBAR);
  EXPECT_EQ(StateOf(m_pProxy), 0);

  constexpr long kFocusable = STATE_SYSTEM_FOCUSABLE;
  // The states expected from the control's own object. The bar's answer for the same child is
  // coarser: "Save" is unavailable as its own object, but as child 2 it is just focusable and
  // selectable, like the other four. The roles differ too, menu item from the bar and push button
  // from the object.
  const struct {
    const wchar_t* name;
    long nState;  // the control's own object's
  } rows[] = {
      {L"Open\tCtrl+O", kFocusable},
      {L"Save", kFocusable | STATE_SYSTEM_UNAVAILABLE},
      {L"Wrap", kFocusable | STATE_SYSTEM_CHECKED},
      {L"Print\tCtrl+P", kFocusable},  // the tooltip stands in for the caption
      {L"Hidden", kFocusable | STATE_SYSTEM_INVISIBLE},
  };
  for (int i = 0; i < 5; ++i) {
    Ref<IAccessible> control(ControlProxy(i));
    ASSERT_NE(control.p, nullptr) << i;
    // Both routes must give the same name. A single & is dropped from the caption while the tab
    // and the shortcut after it stay: "&Open\tCtrl+O" becomes "Open\tCtrl+O".
    EXPECT_STREQ(NameOf(m_pProxy, i + 1).str, rows[i].name) << "as the bar's child " << i + 1;
    EXPECT_STREQ(NameOf(control.p).str, rows[i].name) << "as its own object " << i;
    EXPECT_EQ(RoleOf(m_pProxy, i + 1), ROLE_SYSTEM_MENUITEM) << i;
    EXPECT_EQ(RoleOf(control.p), ROLE_SYSTEM_PUSHBUTTON) << i;
    EXPECT_EQ(StateOf(m_pProxy, i + 1), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE) << i;
    EXPECT_EQ(StateOf(control.p), rows[i].nState) << i;
    long nChildren = -1;
    EXPECT_EQ(control->get_accChildCount(&nChildren), S_OK);
    EXPECT_EQ(nChildren, 0);
  }

  // The selected control is focused and hot on both sides; a held one pressed.
  constexpr long kSelected = STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_HOTTRACKED;
  ASSERT_TRUE(m_pBar->SetSelected(0, 1));
  // Set by hand, as no mouse button is involved. The pressed bit shows up in the control's own
  // object but not in the bar's answer for child 1.
  Control(0)->m_bPressed = 1;
  Ref<IAccessible> open(ControlProxy(0));
  EXPECT_EQ(StateOf(m_pProxy, 1), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE | kSelected);
  EXPECT_EQ(StateOf(m_pProxy, 2), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE);
  EXPECT_EQ(StateOf(open.p), STATE_SYSTEM_FOCUSABLE | kSelected | STATE_SYSTEM_PRESSED);
  Control(0)->m_bPressed = 0;

  // A bar out of sight hides itself and every control.
  m_pBar->ShowWindow(SW_HIDE);
  // The bar's own state is exactly the invisible bit. The controls keep their other bits, hence
  // the masks below. The second control was not hidden itself, and the open proxy was made before
  // the bar was hidden, so the state has to be worked out at the time of the call.
  EXPECT_EQ(StateOf(m_pProxy), STATE_SYSTEM_INVISIBLE);
  EXPECT_EQ(StateOf(m_pProxy, 2) & STATE_SYSTEM_INVISIBLE, STATE_SYSTEM_INVISIBLE);
  EXPECT_EQ(StateOf(open.p) & STATE_SYSTEM_INVISIBLE, STATE_SYSTEM_INVISIBLE);
}

TEST_F(CAccessibleBarFixture, RolesFollowTheBarType) {
  // Added after the five of the fixture, so it has index 5 and child id 6. DYNAMIC_DOWNCAST gives
  // null if the control made is of another class.
  CKTPControlPopup* pPopup = DYNAMIC_DOWNCAST(CKTPControlPopup, m_pBar->GetControls()->Add(ktpControlPopup, 0));
  ASSERT_NE(pPopup, nullptr);
  // The proxies are made once, before the loop changes the bar's type under them, so a role
  // remembered at creation would fail. In menu bars and popup bars both controls are menu items;
  // in the other two types the popup is told apart as a button menu.
  Ref<IAccessible> button(ControlProxy(0));
  Ref<IAccessible> popup(ControlProxy(5));
  const struct {
    int barType;
    long nBarRole, nButtonRole, nPopupRole;
  } rows[] = {
      {ktpBarTypeMenuBar, ROLE_SYSTEM_MENUBAR, ROLE_SYSTEM_MENUITEM, ROLE_SYSTEM_MENUITEM},
      {ktpBarTypeNormal, ROLE_SYSTEM_TOOLBAR, ROLE_SYSTEM_PUSHBUTTON, ROLE_SYSTEM_BUTTONMENU},
      {ktpBarTypePopup, ROLE_SYSTEM_MENUPOPUP, ROLE_SYSTEM_MENUITEM, ROLE_SYSTEM_MENUITEM},
      {ktpBarTypeRibbon, ROLE_SYSTEM_TOOLBAR, ROLE_SYSTEM_PUSHBUTTON, ROLE_SYSTEM_BUTTONMENU},
  };
  for (const auto& row : rows) {
    m_pBar->SetType(row.barType);
    EXPECT_EQ(RoleOf(m_pProxy), row.nBarRole) << row.barType;
    EXPECT_EQ(RoleOf(button.p), row.nButtonRole) << row.barType;
    EXPECT_EQ(RoleOf(popup.p), row.nPopupRole) << row.barType;
  }
  EXPECT_EQ(StateOf(popup.p), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_HASPOPUP);

  // Without its window a control has no role to give.
  m_pBar->DestroyWindow();
  // Only the result code counts here, so the number LongOf returns is ignored. The proxy outlives
  // the window and must refuse rather than give the role it had before.
  HRESULT hr = S_OK;
  LongOf(button.p, &IAccessible::get_accRole, CHILDID_SELF, &hr);
  EXPECT_EQ(hr, E_INVALIDARG);
}

TEST_F(CAccessibleBarFixture, LocationsAndHitTestsAreOnTheScreen) {
  // The window at 120, 90 with size 300 x 30 gives (120, 90, 420, 120). The check box is asked for
  // twice, as child 3 of the bar and as its own object, and both must give (210, 94, 250, 116).
  EXPECT_EQ(LocationOf(m_pProxy), CRect(kBarLeft, kBarTop, kBarLeft + 300, kBarTop + 30));
  EXPECT_EQ(LocationOf(m_pProxy, 3), CRect(kBarLeft + 90, kBarTop + 4, kBarLeft + 130, kBarTop + 26));
  Ref<IAccessible> wrap(ControlProxy(2));
  EXPECT_EQ(LocationOf(wrap.p), CRect(kBarLeft + 90, kBarTop + 4, kBarLeft + 130, kBarTop + 26));
  Ref<IAccessible> hidden(ControlProxy(4));
  EXPECT_EQ(LocationOf(hidden.p), CRect(0, 0, 0, 0)) << "a hidden control is nowhere";

  // The bar answers the control under the point as an object, itself
  // between controls, nothing outside its window.
  const struct {
    // Offsets from the window's corner. 100, 20 lies in the check box (90 to 130), 85 in the gap
    // from 80 to 90, and 10, 1 above the controls, which start at 4. -5 and 40 fall outside the
    // 300 x 30 window.
    int x, y;
    HRESULT hr;
    const wchar_t* name;  // of the object hit; null: the bar itself; "" nothing
  } hits[] = {
      {10, 10, S_OK, L"Open\tCtrl+O"}, {100, 20, S_OK, L"Wrap"}, {85, 10, S_OK, nullptr},
      {160, 10, S_OK, nullptr},  // the hidden control is not hit
      {10, 1, S_OK, nullptr},          {-5, 10, S_FALSE, L""},   {10, 40, S_FALSE, L""},
  };
  for (const auto& hit : hits) {
    // Left uninitialised, because accHitTest has to fill it whatever the outcome: with S_FALSE the
    // type must still be set to VT_EMPTY.
    VARIANT v;
    ASSERT_EQ(m_pProxy->accHitTest(kBarLeft + hit.x, kBarTop + hit.y, &v), hit.hr) << hit.x << "," << hit.y;
    if (hit.hr == S_FALSE) {
      EXPECT_EQ(v.vt, VT_EMPTY);
    } else if (hit.name == nullptr) {
      EXPECT_EQ(v.vt, VT_I4) << hit.x;
      EXPECT_EQ(v.lVal, CHILDID_SELF);
    } else {
      ASSERT_EQ(v.vt, VT_DISPATCH) << hit.x;
      // Starts empty and receives its own reference from the query, separate from the one in v,
      // which VariantClear gives back after the name has been compared.
      Ref<IAccessible> hitObject;
      ASSERT_EQ(v.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&hitObject.p)), S_OK);
      EXPECT_STREQ(NameOf(hitObject.p).str, hit.name);
      ::VariantClear(&v);
    }
  }

  // A control answers itself only over its own rectangle.
  const struct {
    // Borrowed from the Ref objects above, which live to the end of the test. The point 20, 10
    // lies over the first button, so the check box must deny it although the bar would report a
    // hit. 160, 10 is inside the hidden control's rectangle (152 to 190) and still misses.
    IAccessible* pControl;
    int x, y;
    HRESULT hr;
  } controlHits[] = {
      {wrap.p, 100, 10, S_OK}, {wrap.p, 20, 10, S_FALSE}, {wrap.p, 100, -3, S_FALSE}, {hidden.p, 160, 10, S_FALSE}};
  for (const auto& hit : controlHits) {
    VARIANT v;
    EXPECT_EQ(hit.pControl->accHitTest(kBarLeft + hit.x, kBarTop + hit.y, &v), hit.hr) << hit.x << "," << hit.y;
    EXPECT_EQ(v.vt, hit.hr == S_OK ? VT_I4 : VT_EMPTY);
    if (hit.hr == S_OK) {
      EXPECT_EQ(v.lVal, CHILDID_SELF);
    }
  }

  // Without a window: no place, no hits.
  m_pBar->DestroyWindow();
  // The call still succeeds, since LocationOf expects S_OK. A missing window shows as an all-zero
  // rectangle and not as an error.
  EXPECT_EQ(LocationOf(m_pProxy), CRect(0, 0, 0, 0));
  EXPECT_EQ(LocationOf(wrap.p), CRect(0, 0, 0, 0));
  VARIANT v;
  EXPECT_EQ(m_pProxy->accHitTest(kBarLeft + 100, kBarTop + 10, &v), S_FALSE);
  EXPECT_EQ(wrap->accHitTest(kBarLeft + 100, kBarTop + 10, &v), S_FALSE);
}

TEST(CommandBarAccessible, KeyboardShortcutIsTheAcceleratorLetter) {
  // The letter after the first single & counts, with its case kept: "Sa&ve As" gives "v". A
  // doubled && stands for a literal ampersand and is skipped, so "Fish && &Chips" gives "C" and
  // "A&&B" nothing. An & at the very end has no letter to mark.
  const struct {
    const wchar_t* caption;
    HRESULT hr;
    const wchar_t* shortcut;
  } cases[] = {
      {L"&Open", S_OK, L"O"},      {L"Sa&ve As", S_OK, L"v"},   {L"Fish && &Chips", S_OK, L"C"},
      {L"Save", S_FALSE, nullptr}, {L"A&&B", S_FALSE, nullptr}, {L"Tail&", S_FALSE, nullptr},
      {L"", S_FALSE, nullptr},
  };
  for (const auto& c : cases) {
    commandbar_test::Held<CKTPControl> control(new CKTPControl);
    control->SetCaption(c.caption);
    // A non-null start value shows that the call really writes null when there is no shortcut.
    // Take reads and frees whatever is left here, so get_accKeyboardShortcut must set it on
    // S_FALSE as well.
    BSTR bstr = reinterpret_cast<BSTR>(1);
    const HRESULT hr = control->GetAccessibleInterface()->get_accKeyboardShortcut(Child(0), &bstr);
    const Text text = Take(hr, bstr);
    EXPECT_EQ(text.hr, c.hr) << c.caption;
    if (c.shortcut) {
      EXPECT_STREQ(text.str, c.shortcut);
    } else {
      EXPECT_TRUE(text.bNull) << c.caption;
    }
  }
}

TEST_F(CAccessibleBarFixture, DefaultActionClicksAndSelectEntersTracking) {
  // Stands in for the window that receives the bar's commands, and keeps their number and the last
  // id. A click is judged by what arrives here, because the result code does not tell whether a
  // command was sent.
  cbcontrol_test::CCommandSite site;
  ASSERT_TRUE(site.CreateEx(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  m_pBar->SetNotifyWindow(&site);

  Ref<IAccessible> open(ControlProxy(0));
  Ref<IAccessible> save(ControlProxy(1));
  BSTR bstr = nullptr;
  const HRESULT hrAction = open->get_accDefaultAction(Child(0), &bstr);
  const Text click = Take(hrAction, bstr);
  EXPECT_EQ(click.hr, S_OK);
  EXPECT_STREQ(click.str, L"Click");

  EXPECT_EQ(open->accDoDefaultAction(Child(0)), S_OK);
  EXPECT_EQ(site.m_nCommands, 1);
  EXPECT_EQ(site.m_nLastId, 101);
  // S_OK although nothing happens: the disabled control accepts the call, and just the unchanged
  // count of 1 proves that no command went out.
  EXPECT_EQ(save->accDoDefaultAction(Child(0)), S_OK);
  EXPECT_EQ(site.m_nCommands, 1) << "a disabled control does nothing";

  // Selecting a control through its object starts keyboard-like tracking on it.
  Ref<IAccessible> wrap(ControlProxy(2));
  EXPECT_EQ(wrap->accSelect(SELFLAG_TAKEFOCUS, Child(0)), S_OK);
  EXPECT_TRUE(m_pBar->m_bTracking);
  EXPECT_EQ(m_pBar->GetSelectedIndex(), 2);
  EXPECT_NE(Control(2)->GetSelected(), 0);
  EXPECT_EQ(StateOf(m_pProxy, 3) & STATE_SYSTEM_FOCUSED, STATE_SYSTEM_FOCUSED);
  // Tracking is ended before the window goes, so that the last check shows the refused accSelect
  // did not start it again.
  m_pBar->SetTrackingMode(0, TRUE, FALSE);

  // Without a window there is nothing to track.
  m_pBar->DestroyWindow();
  EXPECT_EQ(wrap->accSelect(SELFLAG_TAKEFOCUS, Child(0)), S_FALSE);
  EXPECT_FALSE(m_pBar->m_bTracking);
}

TEST_F(CAccessibleBarFixture, NullOutPointersAndBadChildIdsAreRefused) {
  Ref<IAccessible> open(ControlProxy(0));
  IAccessible* b = m_pProxy;
  IAccessible* c = open.p;
  long n = 0;
  BSTR bstr = nullptr;
  VARIANT v;
  IDispatch* pDispatch = nullptr;
  // An id that is not a number. The two objects treat it differently: the bar still answers the
  // name call with S_OK, while the control refuses it with E_INVALIDARG.
  VARIANT bstrId;
  bstrId.vt = VT_BSTR;
  bstrId.bstrVal = nullptr;
  // The argument, and with it the accessibility call, is evaluated before this body runs, so bstr
  // already holds that call's string. It is freed and set back to null for the next row, whether
  // the call succeeded or not.
  auto freeText = [&](HRESULT hr) {
    ::SysFreeString(bstr);
    bstr = nullptr;
    return hr;
  };
  // The calls are stored and run in the loop below the table. They capture the locals by
  // reference, so those must outlive it. The bar has five children, which makes 6 the first id
  // beyond them. An absent child is no error but S_OK with a null pointer; those rows fold both
  // conditions into one result.
  const struct {
    const char* call;
    std::function<HRESULT()> fn;
    HRESULT hr;
  } cases[] = {
      // The bar: null out-pointers.
      {"bar parent null", [&] { return b->get_accParent(nullptr); }, E_INVALIDARG},
      {"bar count null", [&] { return b->get_accChildCount(nullptr); }, E_INVALIDARG},
      {"bar child null", [&] { return b->get_accChild(Child(1), nullptr); }, E_INVALIDARG},
      {"bar name null", [&] { return b->get_accName(Child(1), nullptr); }, E_INVALIDARG},
      {"bar role null", [&] { return b->get_accRole(Child(0), nullptr); }, E_INVALIDARG},
      {"bar state null", [&] { return b->get_accState(Child(0), nullptr); }, E_INVALIDARG},
      {"bar location null", [&] { return b->accLocation(&n, nullptr, &n, &n, Child(0)); }, E_INVALIDARG},
      {"bar hit test null", [&] { return b->accHitTest(kBarLeft + 10, kBarTop + 10, nullptr); }, E_INVALIDARG},
      // The bar: ids beyond its children.
      {"bar name 6", [&] { return freeText(b->get_accName(Child(6), &bstr)); }, E_INVALIDARG},
      {"bar name -2", [&] { return freeText(b->get_accName(Child(-2), &bstr)); }, E_INVALIDARG},
      {"bar name of an unreadable id", [&] { return freeText(b->get_accName(bstrId, &bstr)); }, S_OK},
      {"bar role -1", [&] { return b->get_accRole(Child(-1), &v); }, E_INVALIDARG},
      {"bar role 6", [&] { return b->get_accRole(Child(6), &v); }, E_INVALIDARG},
      {"bar state 6", [&] { return b->get_accState(Child(6), &v); }, E_INVALIDARG},
      {"bar location 6", [&] { return b->accLocation(&n, &n, &n, &n, Child(6)); }, E_INVALIDARG},
      {"bar child 6 is none",
       [&] { return b->get_accChild(Child(6), &pDispatch) == S_OK && !pDispatch ? S_OK : E_FAIL; }, S_OK},
      {"bar child 0 is none",
       [&] { return b->get_accChild(Child(0), &pDispatch) == S_OK && !pDispatch ? S_OK : E_FAIL; }, S_OK},
      // The control: null out-pointers.
      {"control parent null", [&] { return c->get_accParent(nullptr); }, E_INVALIDARG},
      {"control count null", [&] { return c->get_accChildCount(nullptr); }, E_INVALIDARG},
      {"control child null", [&] { return c->get_accChild(Child(1), nullptr); }, E_INVALIDARG},
      {"control name null", [&] { return c->get_accName(Child(0), nullptr); }, E_INVALIDARG},
      {"control description null", [&] { return c->get_accDescription(Child(0), nullptr); }, E_INVALIDARG},
      {"control role null", [&] { return c->get_accRole(Child(0), nullptr); }, E_INVALIDARG},
      {"control state null", [&] { return c->get_accState(Child(0), nullptr); }, E_INVALIDARG},
      {"control shortcut null", [&] { return c->get_accKeyboardShortcut(Child(0), nullptr); }, E_INVALIDARG},
      {"control action null", [&] { return c->get_accDefaultAction(Child(0), nullptr); }, E_INVALIDARG},
      {"control location null", [&] { return c->accLocation(nullptr, &n, &n, &n, Child(0)); }, E_INVALIDARG},
      {"control hit test null", [&] { return c->accHitTest(kBarLeft + 10, kBarTop + 10, nullptr); }, E_INVALIDARG},
      // The control: it is its only id.
      {"control name 1", [&] { return freeText(c->get_accName(Child(1), &bstr)); }, E_INVALIDARG},
      {"control name of an unreadable id", [&] { return freeText(c->get_accName(bstrId, &bstr)); }, E_INVALIDARG},
      {"control description 1", [&] { return freeText(c->get_accDescription(Child(1), &bstr)); }, E_INVALIDARG},
      {"control role 1", [&] { return c->get_accRole(Child(1), &v); }, E_INVALIDARG},
      {"control state -1", [&] { return c->get_accState(Child(-1), &v); }, E_INVALIDARG},
      {"control shortcut 1", [&] { return freeText(c->get_accKeyboardShortcut(Child(1), &bstr)); }, E_INVALIDARG},
      {"control action 1", [&] { return freeText(c->get_accDefaultAction(Child(1), &bstr)); }, E_INVALIDARG},
      {"control select 1", [&] { return c->accSelect(SELFLAG_TAKEFOCUS, Child(1)); }, E_INVALIDARG},
      {"control location 1", [&] { return c->accLocation(&n, &n, &n, &n, Child(1)); }, E_INVALIDARG},
      {"control do action 1", [&] { return c->accDoDefaultAction(Child(1)); }, E_INVALIDARG},
      {"control child 1 without popup is none",
       [&] { return c->get_accChild(Child(1), &pDispatch) == S_OK && !pDispatch ? S_OK : E_FAIL; }, S_OK},
  };
  for (const auto& row : cases) EXPECT_EQ(row.fn(), row.hr) << row.call;
  EXPECT_FALSE(m_pBar->m_bTracking) << "a refused select starts nothing";
}

TEST_F(CAccessibleBarFixture, ParentsLeadFromControlsToBarsAndFromPopupsToTheirControl) {
  CKTPControlPopup* pPopup = DYNAMIC_DOWNCAST(CKTPControlPopup, m_pBar->GetControls()->Add(ktpControlPopup, 0));
  ASSERT_NE(pPopup, nullptr);
  pPopup->SetCaption(L"&Recent");
  // Borrowed from the popup control, which made it. It has no window yet, and the name, role and
  // parent checks below must work without one.
  CKTPCommandBar* pPopupBar = pPopup->GetCommandBar();
  ASSERT_NE(pPopupBar, nullptr);
  pPopupBar->SetTitle(L"Recent files");

  // A control's parent is its bar.
  Ref<IAccessible> popup(ControlProxy(5));
  IDispatch* pDispatch = nullptr;
  ASSERT_EQ(popup->get_accParent(&pDispatch), S_OK);
  Ref<IAccessible> parent;
  // The same pattern is used for each object in this test: query for IAccessible, which adds a
  // reference, then drop the IDispatch one at once. The objects are recognised by name: "Standard"
  // is the bar, "Recent files" the popup bar and "Recent" the control.
  ASSERT_EQ(pDispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&parent.p)), S_OK);
  pDispatch->Release();
  EXPECT_STREQ(NameOf(parent.p).str, L"Standard");

  // The popup control's one child is its popup bar, whose parent is the control.
  long nChildren = 0;
  ASSERT_EQ(popup->get_accChildCount(&nChildren), S_OK);
  EXPECT_EQ(nChildren, 1);
  ASSERT_EQ(popup->get_accChild(Child(1), &pDispatch), S_OK);
  ASSERT_NE(pDispatch, nullptr);
  Ref<IAccessible> menu;
  ASSERT_EQ(pDispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&menu.p)), S_OK);
  pDispatch->Release();
  EXPECT_STREQ(NameOf(menu.p).str, L"Recent files");
  EXPECT_EQ(RoleOf(menu.p), ROLE_SYSTEM_MENUPOPUP);
  ASSERT_EQ(menu->get_accParent(&pDispatch), S_OK) << "a popup bar without a window still has its control";
  Ref<IAccessible> opener;
  ASSERT_EQ(pDispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&opener.p)), S_OK);
  pDispatch->Release();
  EXPECT_STREQ(NameOf(opener.p).str, L"Recent");

  // Detached from its control a popup bar has no parent; so has a control
  // without a bar, and a bar without a window.
  commandbar_test::Held<CKTPCommandBar> pLoose(pPopupBar);
  // Held gives up one reference at the end of the test, and this call supplies it. It has to come
  // before SetCommandBar(nullptr), so that the popup bar stays alive for the checks after the
  // control lets go of it.
  pPopupBar->InternalAddRef();
  pPopup->SetCommandBar(nullptr);
  // Deliberately not null, so that the check after the call proves a failing get_accParent clears
  // the pointer.
  pDispatch = reinterpret_cast<IDispatch*>(1);
  EXPECT_EQ(menu->get_accParent(&pDispatch), E_FAIL);
  EXPECT_EQ(pDispatch, nullptr);
  commandbar_test::Held<CKTPControl> pOrphan(new CKTPControl);
  EXPECT_EQ(pOrphan->GetAccessibleInterface()->get_accParent(&pDispatch), E_FAIL);
  commandbar_test::Held<CTestBar> pWindowless(new CTestBar);
  EXPECT_EQ(pWindowless->GetAccessibleInterface()->get_accParent(&pDispatch), E_FAIL);

  // A bar with a window hangs below the window's standard object; oleacc
  // may not make one here: then the failure comes back and nothing else.
  pDispatch = nullptr;
  const HRESULT hr = m_pProxy->get_accParent(&pDispatch);
  std::printf("the bar window's parent object: 0x%lx\n", static_cast<unsigned long>(hr));
  EXPECT_EQ(SUCCEEDED(hr), pDispatch != nullptr);
  if (pDispatch) {
    Ref<IAccessible> window;
    EXPECT_EQ(pDispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&window.p)), S_OK);
    pDispatch->Release();
  }
}

TEST_F(CAccessibleBarFixture, BarWindowAnswersGetObject) {
  const HWND hWnd = m_pBar->GetSafeHwnd();
  // The first two rows differ on 64-bit Windows: OBJID_CLIENT is -4, and without the sign it
  // arrives as 4294967292. Both must be understood. Positive values are command ids and not child
  // positions, so the check box is asked for as 103, not 3. Zero means that the bar offers no
  // object for that request.
  const struct {
    const char* what;
    LPARAM lParam;
    LRESULT expected;  // 1: any object answer (non-zero, not a failure)
  } cases[] = {
      {"client", static_cast<LPARAM>(OBJID_CLIENT), 1},
      {"client, without the sign", static_cast<LPARAM>(static_cast<DWORD>(OBJID_CLIENT)), 1},
      {"menu", static_cast<LPARAM>(OBJID_MENU), 1},
      {"a control's id", 103, 1},
      {"a hidden control's id", 105, 1},
      {"an unknown id", 999, static_cast<LRESULT>(E_FAIL)},
      {"the window", static_cast<LPARAM>(OBJID_WINDOW), 0},
      {"the vertical scroll bar", static_cast<LPARAM>(OBJID_VSCROLL), 0},
      {"beyond the ids", 0x1000000, 0},
  };
  for (const auto& c : cases) {
    // An object answer is a positive number, while a failure comes back as a negative HRESULT such
    // as E_FAIL. That is why the first branch tests for greater than zero and not just for
    // non-zero.
    const LRESULT lResult = ::SendMessageW(hWnd, WM_GETOBJECT, 0, c.lParam);
    if (c.expected == 1) {
      EXPECT_NE(lResult, 0) << c.what;
      EXPECT_GT(lResult, 0) << c.what << ": not a failure";
    } else {
      EXPECT_EQ(lResult, c.expected) << c.what;
    }
  }
}

namespace {

struct FocusEvent {
  HWND hWnd;
  LONG idObject;
  LONG idChild;
};
// Global because the hook callback has no parameter for user data. The test empties it before use,
// so events from an earlier run do not count.
std::vector<FocusEvent> g_focusEvents;
// With an out-of-context hook Windows calls this on the thread that set the hook, while that
// thread handles messages. The list therefore needs no lock, but nothing arrives until the test
// pumps.
void CALLBACK RecordFocus(HWINEVENTHOOK, DWORD dwEvent, HWND hWnd, LONG idObject, LONG idChild, DWORD, DWORD) {
  if (dwEvent == EVENT_OBJECT_FOCUS) g_focusEvents.push_back(FocusEvent{hWnd, idObject, idChild});
}

}  // namespace

// A screen reader follows the keyboard through the focus event a tracking
// bar raises for the control it selects; a bar that is not tracking (a
// control merely hot under the mouse) raises none.
TEST_F(CAccessibleBarFixture, TrackingBarRaisesFocusForTheSelectedControl) {
  // The smart pointer removes the hook even when an assertion leaves the test early. The process
  // and thread filters keep focus changes of other programs and threads out of the count.
  const std::unique_ptr<std::remove_pointer_t<HWINEVENTHOOK>, decltype(&::UnhookWinEvent)> hook(
      ::SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, &RecordFocus, ::GetCurrentProcessId(),
                        ::GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT),
      &::UnhookWinEvent);
  ASSERT_NE(hook, nullptr);
  g_focusEvents.clear();
  const HWND hBar = m_pBar->GetSafeHwnd();

  m_pBar->SetSelected(0, 0);
  // Without pumping, the list would be empty even if an event had been raised, and the check would
  // prove nothing.
  commandbar_test::PumpMessages();
  EXPECT_TRUE(g_focusEvents.empty()) << "not tracking";
  // Clears the selection, so that the tracking part below starts with no control selected.
  m_pBar->SetSelected(-1, 0);

  // Through the control's object, as a client selects it, then by keys.
  Ref<IAccessible> wrap(ControlProxy(2));
  ASSERT_EQ(wrap->accSelect(SELFLAG_TAKEFOCUS, Child(0)), S_OK);
  // Moves from index 2 to index 3 while tracking, which raises the second event. Clearing the
  // selection afterwards raises none, so exactly two are expected.
  m_pBar->SetSelected(3, 2);
  m_pBar->SetSelected(-1, 0);
  commandbar_test::PumpMessages();
  ASSERT_EQ(g_focusEvents.size(), 2u);
  // Child ids are one above the indexes selected: 2 gives 3 and 3 gives 4.
  const LONG expectedChildren[] = {3, 4};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(g_focusEvents[i].hWnd, hBar) << i;
    // The event names the menu object, one of the ids for which the bar window answers
    // WM_GETOBJECT with an object, so a listener can go from the event to the selected control.
    EXPECT_EQ(g_focusEvents[i].idObject, OBJID_MENU) << i;
    EXPECT_EQ(g_focusEvents[i].idChild, expectedChildren[i]) << i;
  }
}
