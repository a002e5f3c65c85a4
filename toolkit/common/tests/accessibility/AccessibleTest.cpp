/*
 * Exercises the accessibility layer with a small two-child control, called directly, through
 * proxies and through a window that answers WM_GETOBJECT. A control and its proxies share a
 * reference-counted block; when the control goes, the block's owner pointer is cleared and the
 * proxies report that they are disconnected. Derived controls swap the library loader or throw
 * from their methods to reach the failure paths. Controls are made with new and given back with
 * InternalRelease, proxies with Release. The load counter, the focus event count and the fault
 * point are globals that the tests set before they rely on them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "toolkit/common/accessibility/KTPAccessible.h"
#include "toolkit/common/core/KTPBarrier.h"
#include "toolkit/common/system/KTPSystemLibrary.h"
#include "toolkit/common/core/KTPCmdTarget.h"

namespace {

// Builds the form in which a client passes a child id: a VT_I4 where 0 means the object itself.
// Such a VARIANT owns no memory, so it needs no VariantClear.
VARIANT ChildVariant(long nChild) {
  VARIANT v;
  v.vt = VT_I4;
  v.lVal = nChild;
  return v;
}

// A control with two children (ids 1 and 2) side by side in a 100 x 20 box:
// a push button with a name, a role, states, navigation and hit tests.
class AccessibleControl : public CKTPCmdTarget, public CKTPAccessible {
 public:
  // The count leaves out the control itself, which is addressed as id 0.
  HRESULT GetAccessibleChildCount(long* pcountChildren) override {
    *pcountChildren = 2;
    return S_OK;
  }
  // The caller owns the returned BSTR and must free it, as NameOf does.
  HRESULT GetAccessibleName(VARIANT varChild, BSTR* pszName) override {
    const long nChild = GetChildIndex(&varChild);
    // GetChildIndex gives -1 for a VARIANT it cannot read as an id, so the lower bound turns away
    // malformed input and the upper bound unknown children.
    if (nChild < 0 || nChild > 2) return E_INVALIDARG;
    *pszName = ::SysAllocString(nChild == 0 ? L"Bar" : nChild == 1 ? L"Open" : L"Save");
    return S_OK;
  }
  HRESULT GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) override {
    const long nChild = GetChildIndex(&varChild);
    if (nChild < 0 || nChild > 2) return E_INVALIDARG;
    pvarRole->vt = VT_I4;
    pvarRole->lVal = nChild == 0 ? ROLE_SYSTEM_TOOLBAR : ROLE_SYSTEM_PUSHBUTTON;
    return S_OK;
  }
  HRESULT GetAccessibleState(VARIANT varChild, VARIANT* pvarState) override {
    const long nChild = GetChildIndex(&varChild);
    if (nChild < 0 || nChild > 2) return E_INVALIDARG;
    pvarState->vt = VT_I4;
    // Child 2 differs from the others so that a test can tell whether the child id reached this
    // method.
    pvarState->lVal = nChild == 2 ? STATE_SYSTEM_UNAVAILABLE : STATE_SYSTEM_FOCUSABLE;
    return S_OK;
  }
  HRESULT AccessibleNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override {
    const long nChild = GetChildIndex(&varStart);
    // 0 can stand for "no target" because none of the moves below ends at the control itself.
    long nEnd = 0;
    if (navDir == NAVDIR_NEXT && nChild == 1) nEnd = 2;
    if (navDir == NAVDIR_PREVIOUS && nChild == 2) nEnd = 1;
    if (navDir == NAVDIR_FIRSTCHILD && nChild == 0) nEnd = 1;
    if (navDir == NAVDIR_LASTCHILD && nChild == 0) nEnd = 2;
    if (nEnd == 0) {
      // GetChildIndex reads VT_EMPTY as 0, which is what the tests expect after a move that leads
      // nowhere.
      pvarEndUpAt->vt = VT_EMPTY;
      return S_FALSE;
    }
    *pvarEndUpAt = ChildVariant(nEnd);
    return S_OK;
  }
  HRESULT AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild) override {
    // The box is half open: x from 0 to 99 and y from 0 to 19 are inside. Within it x = 49 belongs
    // to child 1 and x = 50 to child 2. The coordinates are compared as they come, without
    // conversion from screen positions.
    if (xLeft < 0 || xLeft >= 100 || yTop < 0 || yTop >= 20) {
      pvarChild->vt = VT_EMPTY;
      return S_FALSE;
    }
    *pvarChild = ChildVariant(xLeft < 50 ? 1 : 2);
    return S_OK;
  }
  // Gives the accessible part the COM identity of this object; QueryInterface on a part without a
  // command target answers E_NOINTERFACE.
  CCmdTarget* GetCmdTarget() override { return this; }

  DECLARE_INTERFACE_MAP()
};

// The map lets a query for IID_IAccessible find the part inside the control, so the pointer a
// client gets is the one GetAccessibleInterface returns.
BEGIN_INTERFACE_MAP(AccessibleControl, CKTPCmdTarget)
  INTERFACE_PART(AccessibleControl, IID_IAccessible, Accessible)
END_INTERFACE_MAP()

CString NameOf(IAccessible* pAccessible, long nChild, HRESULT* phr = nullptr) {
  // Starts as null so that a failed call that does not touch it yields an empty string;
  // SysFreeString accepts null.
  BSTR bstr = nullptr;
  const HRESULT hr = pAccessible->get_accName(ChildVariant(nChild), &bstr);
  if (phr) *phr = hr;
  CString strName(bstr ? bstr : L"");
  ::SysFreeString(bstr);
  return strName;
}

// Counts the calls of both loaders below. The test sets it back to 0 before it turns to the next
// loader.
int g_nLoads = 0;
HMODULE FailingLoad(LPCWSTR) {
  ++g_nLoads;
  return nullptr;
}
// A real library without oleacc's functions.
HMODULE WrongLibraryLoad(LPCWSTR) {
  // The load succeeds here, so the failure comes later, when the functions are looked up in the
  // module.
  ++g_nLoads;
  return KTPLoadSystemLibrary(L"version.dll");
}

// Replaces the loader in the constructor, before a call can need oleacc, so that a test decides
// how the load ends and can count the attempts.
class LoaderControl : public AccessibleControl {
 public:
  explicit LoaderControl(LoadLibraryFn pfnLoad) { m_pfnLoadLibrary = pfnLoad; }
};

}  // namespace

// Asks a bare CKTPAccessible, with nothing overridden, for what a client can ask. The object lives
// on the stack and is used through its interface without being released.
TEST(KTPAccessible, DefaultsAnswerNotImplementedExceptFocusAndSelection) {
  CKTPAccessible accessible;
  IAccessible* p = accessible.GetAccessibleInterface();
  VARIANT self = ChildVariant(0);
  VARIANT out;
  BSTR bstr = nullptr;
  long n = 0;
  IDispatch* pDispatch = nullptr;
  // A braced list is evaluated from left to right, so the index in a failure message gives the
  // call: "call 3" is the first get_accName. The calls can share their output variables because
  // none is expected to deliver a value.
  const HRESULT results[] = {
      p->get_accParent(&pDispatch),
      p->get_accChildCount(&n),
      p->get_accChild(self, &pDispatch),
      p->get_accName(self, &bstr),
      p->get_accValue(self, &bstr),
      p->get_accDescription(self, &bstr),
      p->get_accRole(self, &out),
      p->get_accState(self, &out),
      p->get_accHelp(self, &bstr),
      p->get_accHelpTopic(&bstr, self, &n),
      p->get_accKeyboardShortcut(self, &bstr),
      p->get_accDefaultAction(self, &bstr),
      p->accSelect(SELFLAG_TAKEFOCUS, self),
      p->accLocation(&n, &n, &n, &n, self),
      p->accNavigate(NAVDIR_NEXT, self, &out),
      p->accHitTest(1, 1, &out),
      p->accDoDefaultAction(self),
      p->put_accName(self, nullptr),
      p->put_accValue(self, nullptr),
      p->GetTypeInfoCount(nullptr),
  };
  for (size_t i = 0; i < sizeof(results) / sizeof(results[0]); ++i) EXPECT_EQ(results[i], E_NOTIMPL) << "call " << i;

  // Nothing focused or selected: S_FALSE with an empty VARIANT a client can read.
  out.vt = VT_I4;
  EXPECT_EQ(p->get_accFocus(&out), S_FALSE);
  // The type was set to VT_I4 just before the call, so VT_EMPTY proves that the call wrote it.
  EXPECT_EQ(out.vt, VT_EMPTY);
  out.vt = VT_I4;
  EXPECT_EQ(p->get_accSelection(&out), S_FALSE);
  EXPECT_EQ(out.vt, VT_EMPTY);
  // Without a command target the part has no COM identity.
  void* pv = &out;
  // pv goes in non-null, so the null afterwards shows that a failed query clears the caller's
  // pointer, as COM requires.
  EXPECT_EQ(p->QueryInterface(IID_IAccessible, &pv), E_NOINTERFACE);
  EXPECT_EQ(pv, nullptr);
}

// Sends the calls through a proxy, so it covers both the forwarding and the control's own
// overrides.
TEST(KTPAccessible, ControlAnswersRolesNamesStatesNavigationAndHitTests) {
  auto* pControl = new AccessibleControl;
  IAccessible* pProxy = pControl->CreateAccessibleProxy();

  long nChildren = 0;
  EXPECT_EQ(pProxy->get_accChildCount(&nChildren), S_OK);
  EXPECT_EQ(nChildren, 2);
  struct Row {
    long nChild;
    const wchar_t* name;
    long nRole;
    long nState;
  };
  const Row rows[] = {{0, L"Bar", ROLE_SYSTEM_TOOLBAR, STATE_SYSTEM_FOCUSABLE},
                      {1, L"Open", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSABLE},
                      {2, L"Save", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_UNAVAILABLE}};
  for (const Row& row : rows) {
    EXPECT_STREQ(NameOf(pProxy, row.nChild), row.name);
    VARIANT v;
    ASSERT_EQ(pProxy->get_accRole(ChildVariant(row.nChild), &v), S_OK);
    EXPECT_EQ(v.lVal, row.nRole) << row.nChild;
    ASSERT_EQ(pProxy->get_accState(ChildVariant(row.nChild), &v), S_OK);
    EXPECT_EQ(v.lVal, row.nState) << row.nChild;
  }
  HRESULT hr = S_OK;
  // Id 3 is the first one past the two children; the name itself does not matter here.
  NameOf(pProxy, 3, &hr);
  EXPECT_EQ(hr, E_INVALIDARG);

  struct Step {
    long nDir;
    long nFrom;
    HRESULT hr;
    long nTo;
  };
  // The last row asks for the sibling after the last child: the control answers S_FALSE with
  // VT_EMPTY, which reads back as index 0.
  const Step steps[] = {{NAVDIR_FIRSTCHILD, 0, S_OK, 1}, {NAVDIR_LASTCHILD, 0, S_OK, 2}, {NAVDIR_NEXT, 1, S_OK, 2},
                        {NAVDIR_PREVIOUS, 2, S_OK, 1},   {NAVDIR_NEXT, 2, S_FALSE, 0}};
  for (const Step& step : steps) {
    VARIANT end;
    EXPECT_EQ(pProxy->accNavigate(step.nDir, ChildVariant(step.nFrom), &end), step.hr);
    EXPECT_EQ(CKTPAccessible::GetChildIndex(&end), step.nTo) << step.nDir << " from " << step.nFrom;
  }
  struct Hit {
    long x, y;
    HRESULT hr;
    long nChild;
  };
  // x = 120 lies right of the 100 wide box and y = -1 above it, so both miss; 10 and 60 fall in
  // the left and the right half.
  const Hit hits[] = {{10, 5, S_OK, 1}, {60, 5, S_OK, 2}, {120, 5, S_FALSE, 0}, {10, -1, S_FALSE, 0}};
  for (const Hit& hit : hits) {
    VARIANT v;
    EXPECT_EQ(pProxy->accHitTest(hit.x, hit.y, &v), hit.hr);
    EXPECT_EQ(CKTPAccessible::GetChildIndex(&v), hit.nChild) << hit.x << "," << hit.y;
  }

  // The interface part speaks for the command target.
  IAccessible* pPart = nullptr;
  // A successful query adds a reference, which pPart->Release() gives back below. Without that the
  // control would outlive the test.
  ASSERT_EQ(pControl->GetAccessibleInterface()->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&pPart)),
            S_OK);
  EXPECT_EQ(pPart, pControl->GetAccessibleInterface());
  // The way back from the COM pointer to the C++ object goes through the same command target that
  // answered the query.
  EXPECT_EQ(CKTPCmdTarget::FromIUnknown(pPart), pControl);
  pPart->Release();

  pProxy->Release();
  pControl->InternalRelease();
}

// Follows the block's count through both orders of destruction. The control holds one reference
// and each proxy another, so one control with two proxies makes 3.
TEST(KTPAccessible, ProxyOutlivesItsControlAndTheBlockGoesWithTheLastOfThem) {
  // Control first, then the proxy.
  auto* pControl = new AccessibleControl;
  KTPACCESSIBLEBLOCK* pBlock = pControl->GetAccessibleBlock();
  IAccessible* pProxy = pControl->CreateAccessibleProxy();
  EXPECT_EQ(pBlock->nRefs, 2);
  IAccessible* pSecond = pControl->CreateAccessibleProxy();
  EXPECT_EQ(pBlock->nRefs, 3);
  pSecond->Release();
  EXPECT_EQ(pBlock->nRefs, 2);
  EXPECT_STREQ(NameOf(pProxy, 1), L"Open");

  pControl->InternalRelease();
  // The block can still be read after the control is gone, because the remaining proxy holds a
  // reference to it.
  EXPECT_EQ(pBlock->pOwner, nullptr);
  EXPECT_EQ(pBlock->nRefs, 1) << "the proxy keeps the block";
  HRESULT hr = S_OK;
  NameOf(pProxy, 1, &hr);
  EXPECT_EQ(hr, CO_E_OBJNOTCONNECTED);
  VARIANT v;
  EXPECT_EQ(pProxy->accHitTest(10, 5, &v), CO_E_OBJNOTCONNECTED);
  // With a live control this call answers E_NOTIMPL by default, so the code here shows that the
  // missing owner is noticed first.
  EXPECT_EQ(pProxy->GetTypeInfoCount(nullptr), CO_E_OBJNOTCONNECTED);
  IAccessible* pAgain = nullptr;
  // The proxy answers for its own identity, so the query succeeds although the control is gone.
  ASSERT_EQ(pProxy->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&pAgain)), S_OK);
  EXPECT_EQ(pAgain, pProxy);
  IUnknown* pUnknown = nullptr;
  EXPECT_EQ(pProxy->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pUnknown)), S_OK);
  EXPECT_EQ(pProxy->QueryInterface(IID_IStream, reinterpret_cast<void**>(&pUnknown)), E_NOINTERFACE);
  EXPECT_EQ(pProxy->QueryInterface(IID_IAccessible, nullptr), E_POINTER);
  // The proxy's count is 3 at this point: one from its creation, one from the IID_IAccessible
  // query and one from the IID_IUnknown query. The two failed queries added nothing, so three
  // releases give 2, 1 and 0.
  EXPECT_EQ(pAgain->Release(), 2u);
  EXPECT_EQ(pProxy->Release(), 1u);
  EXPECT_EQ(pProxy->Release(), 0u);

  // Proxy first, then the control.
  pControl = new AccessibleControl;
  pBlock = pControl->GetAccessibleBlock();
  pProxy = pControl->CreateAccessibleProxy();
  pProxy->Release();
  EXPECT_EQ(pBlock->nRefs, 1);
  // Releasing a proxy must leave the owner pointer alone, since the control still uses the block.
  EXPECT_EQ(pBlock->pOwner, static_cast<CKTPAccessible*>(pControl));
  // This gives up the last reference to the block, so pBlock must not be read from here on.
  pControl->InternalRelease();
}

// Pins down which VARIANT kinds name a child: VT_EMPTY means 0, VT_I2 and VT_I4 give their value,
// references to these are followed, and the other cases tried give -1.
TEST(KTPAccessible, ChildIndexFollowsTheVariantRules) {
  short nShort = 7;
  long nLong = 9;
  VARIANT i4 = ChildVariant(3);
  VARIANT bstr;
  bstr.vt = VT_BSTR;
  bstr.bstrVal = nullptr;
  struct Case {
    VARTYPE vt;
    void* pRef;  // for the by-reference kinds
    long nImmediate;
    long nExpected;
  };
  // VT_UI4 with 4 is refused although the value would fit, because the type decides. A null
  // reference gives -1 rather than being followed.
  const Case cases[] = {
      {VT_EMPTY, nullptr, 0, 0},
      {VT_I2, nullptr, 5, 5},
      {VT_I4, nullptr, 11, 11},
      {VT_BYREF | VT_I2, &nShort, 0, 7},
      {VT_BYREF | VT_I4, &nLong, 0, 9},
      {VT_BYREF | VT_I2, nullptr, 0, -1},
      {VT_BYREF | VT_I4, nullptr, 0, -1},
      {VT_BYREF | VT_VARIANT, &i4, 0, 3},
      {VT_BYREF | VT_VARIANT, &bstr, 0, -1},
      {VT_BYREF | VT_VARIANT, nullptr, 0, -1},
      {VT_BSTR, nullptr, 0, -1},
      {VT_UI4, nullptr, 4, -1},
  };
  for (const Case& c : cases) {
    VARIANT v;
    v.vt = c.vt;
    // The union member has to match the type: the pointer for a reference, the 16-bit iVal for
    // VT_I2. The remaining kinds are filled through lVal.
    if (c.vt & VT_BYREF)
      v.byref = c.pRef;
    else if (c.vt == VT_I2)
      v.iVal = static_cast<short>(c.nImmediate);
    else
      v.lVal = c.nImmediate;
    EXPECT_EQ(CKTPAccessible::GetChildIndex(&v), c.nExpected) << "vt " << c.vt;
  }
  EXPECT_EQ(CKTPAccessible::GetChildIndex(nullptr), -1);

  // A reference to itself, and a two-step loop, end instead of spinning.
  VARIANT self;
  self.vt = VT_BYREF | VT_VARIANT;
  self.pvarVal = &self;
  // Following the reference leads back to the same VARIANT, so it is the nesting bound that ends
  // the search.
  EXPECT_EQ(CKTPAccessible::GetChildIndex(&self), -1);
  VARIANT a, b;
  a.vt = b.vt = VT_BYREF | VT_VARIANT;
  a.pvarVal = &b;
  b.pvarVal = &a;
  EXPECT_EQ(CKTPAccessible::GetChildIndex(&a), -1);
  // A chain within the bound still resolves.
  VARIANT chain[CKTPAccessible::kMaxVariantNesting];
  // Links all elements but the last, which holds the value. With a bound of 4, chain[0] to
  // chain[2] would be references and chain[3] would hold the 2.
  for (int i = 0; i < CKTPAccessible::kMaxVariantNesting - 1; ++i) {
    chain[i].vt = VT_BYREF | VT_VARIANT;
    chain[i].pvarVal = &chain[i + 1];
  }
  chain[CKTPAccessible::kMaxVariantNesting - 1] = ChildVariant(2);
  EXPECT_EQ(CKTPAccessible::GetChildIndex(&chain[0]), 2);
}

// Runs the same calls with a loader that finds nothing and with one that returns a library lacking
// the needed functions. Both must end in E_FAIL after a single load.
TEST(KTPAccessible, OleaccThatFailsOnceIsNotTriedAgain) {
  using LoadFn = HMODULE (*)(LPCWSTR);
  const LoadFn loaders[] = {&FailingLoad, &WrongLibraryLoad};
  for (LoadFn pfnLoad : loaders) {
    g_nLoads = 0;
    // The failure is remembered by the control and not for the whole process: a new control calls
    // its loader again, which is why the count reaches 1 in the second round too.
    auto* pControl = new LoaderControl(pfnLoad);
    KTPACCESSIBLEBLOCK* pBlock = pControl->GetAccessibleBlock();
    EXPECT_EQ(pControl->LresultFromObject(0), E_FAIL);
    EXPECT_EQ(pBlock->nRefs, 1) << "the proxy made for the answer is released";
    EXPECT_EQ(pControl->LresultFromObject(0), E_FAIL);
    void* pv = nullptr;
    // A different function of the same library meets the failure remembered from the first call,
    // so three calls make one load.
    EXPECT_EQ(pControl->AccessibleObjectFromWindow(nullptr, OBJID_CLIENT, IID_IAccessible, &pv), E_FAIL);
    EXPECT_EQ(g_nLoads, 1);
    pControl->InternalRelease();
  }
}

namespace {

// A window whose client object is the control.
class AccessibleWindow : public CWnd {
 public:
  // The window holds the control's first reference and gives it back in its destructor. Proxies
  // that clients still hold then answer CO_E_OBJNOTCONNECTED.
  AccessibleControl* m_pControl = new AccessibleControl;
  ~AccessibleWindow() override { m_pControl->InternalRelease(); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // OBJID_CLIENT is a negative 32-bit value. In a 64-bit lParam it may arrive with or without
    // sign extension, and the cast to LONG makes both forms compare equal.
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
      ++m_nAsked;
      // wParam is passed on unchanged because oleacc needs it to prepare the answer for the asking
      // client.
      return m_pControl->LresultFromObject(wParam);
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  int m_nAsked = 0;
};

}  // namespace

// Plays both sides in one thread: the window answers WM_GETOBJECT, and the test then turns that
// answer back into an interface, as a client would.
TEST(KTPAccessible, WindowAnswersGetObjectThroughOleacc) {
  AccessibleWindow window;
  ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr));
  const LRESULT lResult = ::SendMessageW(window.m_hWnd, WM_GETOBJECT, 0, OBJID_CLIENT);
  EXPECT_EQ(window.m_nAsked, 1);
  // oleacc was bound and called: its own answer, never the binding's E_FAIL.
  EXPECT_NE(lResult, static_cast<LRESULT>(E_FAIL));
  std::printf("WM_GETOBJECT answered 0x%llx\n", static_cast<unsigned long long>(lResult));
  // A positive result stands for an object that ObjectFromLresult can unpack. With other results
  // the test ends after the checks above.
  if (lResult > 0) {
    IAccessible* pAccessible = nullptr;
    using ObjectFromLresultFn = HRESULT(WINAPI*)(LRESULT, REFIID, WPARAM, void**);
    HMODULE hOleacc = KTPLoadSystemLibrary(L"oleacc.dll");
    auto pfn = reinterpret_cast<ObjectFromLresultFn>(::GetProcAddress(hOleacc, "ObjectFromLresult"));
    ASSERT_NE(pfn, nullptr);
    // The third argument must be the wParam that was sent with WM_GETOBJECT, which was 0. A
    // successful call hands over a reference, released below.
    const HRESULT hr = pfn(lResult, IID_IAccessible, 0, reinterpret_cast<void**>(&pAccessible));
    std::printf("ObjectFromLresult 0x%lx\n", static_cast<unsigned long>(hr));
    if (SUCCEEDED(hr)) {
      EXPECT_STREQ(NameOf(pAccessible, 1), L"Open");
      pAccessible->Release();
    }
  }
  // The window is destroyed while its C++ object still exists, so the last messages find a
  // complete AccessibleWindow and its control.
  window.DestroyWindow();
}

namespace {

int g_nFocusEvents = 0;
LONG g_idLastChild = 0;
// Runs on the thread that set the hook, while that thread fetches messages, so the counters need
// no lock.
void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD dwEvent, HWND, LONG, LONG idChild, DWORD, DWORD) {
  if (dwEvent == EVENT_OBJECT_FOCUS) {
    ++g_nFocusEvents;
    g_idLastChild = idChild;
  }
}

}  // namespace

TEST(KTPAccessible, NotifiesWinEventsThroughUser32) {
  AccessibleWindow window;
  ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr));
  // Limiting the hook to this process and thread keeps focus changes elsewhere out of the count.
  // An out-of-context hook needs no separate DLL, but its events are queued and not delivered at
  // once.
  HWINEVENTHOOK hHook = ::SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, &OnWinEvent,
                                          ::GetCurrentProcessId(), ::GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hHook, nullptr);
  g_nFocusEvents = 0;
  window.m_pControl->AccessibleNotifyWinEvent(EVENT_OBJECT_FOCUS, window.m_hWnd, OBJID_CLIENT, 2);
  // The queued event reaches OnWinEvent while messages are fetched; without this loop the count
  // would stay 0.
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
  EXPECT_EQ(g_nFocusEvents, 1);
  EXPECT_EQ(g_idLastChild, 2);
  ::UnhookWinEvent(hHook);
  window.DestroyWindow();
}

namespace {
// A control whose own code fails: the name by a memory exception, the
// description by any other.
class ThrowingControl : public AccessibleControl {
 public:
  // Needs no return statement because AfxThrowMemoryException does not come back.
  HRESULT GetAccessibleName(VARIANT, BSTR*) override { AfxThrowMemoryException(); }
  HRESULT GetAccessibleDescription(VARIANT, BSTR*) override { throw std::runtime_error("description"); }
};

// Names the point at which FailAtPoint throws; null lets every point pass.
const char* g_pszFaultPoint = nullptr;
// Called with the name of each point that is reached while it is installed as the fault seam.
// Names are compared by content, so the table below can use its own literals.
void FailAtPoint(const char* pszPoint) {
  if (g_pszFaultPoint && std::strcmp(pszPoint, g_pszFaultPoint) == 0) AfxThrowNotSupportedException();
}
}  // namespace

// What a control raises comes back to the client as a COM failure, through
// the proxy as through the control's own interface, and the control answers on.
TEST(KTPAccessible, AnExceptionInsideAMethodComesBackAsAFailure) {
  auto* pControl = new ThrowingControl;
  IAccessible* pProxy = pControl->CreateAccessibleProxy();
  HRESULT hr = S_OK;
  NameOf(pProxy, 1, &hr);
  EXPECT_EQ(hr, E_OUTOFMEMORY);
  BSTR bstr = nullptr;
  EXPECT_EQ(pProxy->get_accDescription(ChildVariant(1), &bstr), E_FAIL);
  // The same failure is asked for without the proxy, to show that the control's own interface also
  // stops the exception.
  EXPECT_EQ(pControl->GetAccessibleInterface()->get_accDescription(ChildVariant(1), &bstr), E_FAIL);

  // Every forwarder passes through the barrier: a table of them.
  const struct {
    const char* point;
    std::function<HRESULT()> call;
  } cases[] = {
      {"IAccessible::get_accChildCount",
       [&] {
         long n = 0;
         return pProxy->get_accChildCount(&n);
       }},
      {"IAccessible::get_accRole",
       [&] {
         VARIANT v;
         return pProxy->get_accRole(ChildVariant(1), &v);
       }},
      {"IAccessible::accHitTest",
       [&] {
         VARIANT v;
         return pProxy->accHitTest(10, 5, &v);
       }},
      {"IAccessible::accNavigate",
       [&] {
         VARIANT v;
         return pProxy->accNavigate(NAVDIR_NEXT, ChildVariant(1), &v);
       }},
      {"IAccessible::QueryInterface",
       [&] {
         // Starts with a non-null dummy that must not be used as an object. The failure code is
         // passed on if the call cleared the pointer; otherwise the lambda returns S_OK, which
         // makes the check in the loop fail.
         IUnknown* pUnknown = reinterpret_cast<IUnknown*>(1);
         const HRESULT hr = pControl->GetAccessibleInterface()->QueryInterface(IID_IAccessible,
                                                                                reinterpret_cast<void**>(&pUnknown));
         return pUnknown == nullptr ? hr : S_OK;
       }},
  };
  // The seam goes in after the proxy is made, so the set-up cannot be hit by a fault.
  KTPSetFaultSeam(&FailAtPoint);
  for (const auto& c : cases) {
    g_pszFaultPoint = c.point;
    const HRESULT hrCase = c.call();
    // Either general failure code will do; what counts is that the exception did not cross the
    // interface and that the call did not report success.
    EXPECT_TRUE(hrCase == E_FAIL || hrCase == E_UNEXPECTED) << c.point << ": " << std::hex << hrCase;
  }
  // The seam and the point are global. Clearing them lets the last hit test run undisturbed and
  // keeps the faults out of later tests.
  KTPSetFaultSeam(nullptr);
  g_pszFaultPoint = nullptr;

  VARIANT v;
  EXPECT_EQ(pProxy->accHitTest(60, 5, &v), S_OK) << "the control answers on";
  // x = 60 is in the right half of the box, hence child 2.
  EXPECT_EQ(v.lVal, 2);
  pProxy->Release();
  pControl->InternalRelease();
}
