// The routing of a host window's messages into a tree of panels and
// borders: the mouse events each element hears for message sequences
// (hover, capture, buttons, the wheel, cursors), the tooltip tools of the
// hovered element, hosts without a window, handlers that raise or let the
// tree go; and the keyboard navigation's attached properties and messages.
//
// The messages are sent to a real host window whose procedure hands them
// to the tree as a host does, so the capture's own messages
// (WM_CAPTURECHANGED) arrive the way they do in a program.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/markup-elements/tests/ElementsTestFixture.h"
#include "toolkit/markup/context/KTPMarkupContextInput.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/input/KTPMarkupKeyboardNavigation.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/parser/KTPMarkupParser.h"
#include "toolkit/markup/tests/testkit/MarkupInputFixture.h"
#include "toolkit/markup/values/KTPMarkupBool.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

using namespace elements_test;

// A border that records the class handlers the routing calls without an
// event (the wheel) and may answer them.
class CRoutingTestBox : public CKTPMarkupBorder {
  DECLARE_MARKUPCLASS(CRoutingTestBox)
 public:
  void OnMouseWheel(CKTPMarkupMouseWheelEventArgs* pArgs) override {
    if (m_pLog) m_pLog->push_back(m_strName + L":Wheel" + std::to_wstring(pArgs->m_nDelta));
    if (m_bHandleWheel) pArgs->SetHandled(TRUE);
  }
  std::vector<std::wstring>* m_pLog = nullptr;
  std::wstring m_strName;
  bool m_bHandleWheel = false;
};

IMPLEMENT_MARKUPCLASS(L"RoutingTestBox", CRoutingTestBox, CKTPMarkupBorder)
void CRoutingTestBox::RegisterProperties() {}

namespace {

// The host window's tree and its answers.
auto& g_host = elements_test::g_markupHost;
HWND CreateHost() { return elements_test::CreateMarkupHost(200, 200); }

HCURSOR SystemCursor(LPCWSTR id) { return ::LoadCursorW(nullptr, id); }

//  root (stack panel 100 x 100, white)
//  ├─ a  (box 100 x 30, its child a1: box 20 x 20 in its middle)
//  └─ b  (box 100 x 30)
// Every element records its mouse events in m_log as "name:Event".
class MarkupRouting : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterTestClasses();
    CRoutingTestBox::RegisterMarkupClass();
  }

  void SetUp() override {
    m_hWnd = CreateHost();
    ASSERT_NE(m_hWnd, nullptr);
    m_pContext = KTPMarkupCreateContext(m_hWnd, FALSE);
    ASSERT_NE(m_pContext, nullptr);

    m_pRoot = NewStackPanel(m_pContext);
    m_pRoot->SetValue(CKTPMarkupPanel::m_pBackgroundProperty, NewBrush(RGB(255, 255, 255)));
    m_pA = NewTestBox(L"a", 100, 30);
    m_pA1 = NewTestBox(L"a1", 20, 20);
    m_pB = NewTestBox(L"b", 100, 30);
    m_pA->SetChild(m_pA1);
    m_pRoot->GetChildren()->Add(m_pA);
    m_pRoot->GetChildren()->Add(m_pB);
    Layout(m_pRoot, m_pContext, 100, 100);
    Record(m_pRoot, L"root");
    Record(m_pA, L"a");
    Record(m_pA1, L"a1");
    Record(m_pB, L"b");
    g_host.pRoot = m_pRoot;
  }

  void TearDown() override {
    g_host = elements_test::MarkupHostState{};
    if (m_pRoot) m_pRoot->Release();
    if (m_pContext) KTPMarkupReleaseContext(m_pContext);
    if (::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
  }

  CRoutingTestBox* NewTestBox(LPCWSTR lpszName, int cx, int cy) {
    auto* pBox = static_cast<CRoutingTestBox*>(m_pContext->CreateMarkupObject(CRoutingTestBox::GetClassType()));
    pBox->SetValue(CKTPMarkupFrameworkElement::m_pWidthProperty, new CKTPMarkupInt(cx));
    pBox->SetValue(CKTPMarkupFrameworkElement::m_pHeightProperty, new CKTPMarkupInt(cy));
    pBox->SetValue(CKTPMarkupBorder::m_pBackgroundProperty, NewBrush(RGB(200, 0, 0)));
    pBox->m_pLog = &m_log;
    pBox->m_strName = lpszName;
    return pBox;
  }

  // Records every mouse event but MouseMove (moves have their own test).
  void Record(CKTPMarkupInputElement* pElement, std::wstring name) {
    m_names[pElement] = name;
    const std::pair<CKTPMarkupRoutedEvent*, LPCWSTR> events[] = {
        {CKTPMarkupInputElement::m_pMouseEnterEvent, L"Enter"},
        {CKTPMarkupInputElement::m_pMouseLeaveEvent, L"Leave"},
        {CKTPMarkupInputElement::m_pMouseLeftButtonDownEvent, L"LeftDown"},
        {CKTPMarkupInputElement::m_pMouseLeftButtonUpEvent, L"LeftUp"},
        {CKTPMarkupInputElement::m_pMouseRightButtonDownEvent, L"RightDown"},
        {CKTPMarkupInputElement::m_pMouseRightButtonUpEvent, L"RightUp"},
        {CKTPMarkupInputElement::m_pLostMouseCaptureEvent, L"LostMouseCapture"},
    };
    for (const auto& event : events) {
      std::wstring entry = name + L":" + event.second;
      CKTPMarkupAutoPtr<CTestDelegate> pDelegate(
          new CTestDelegate([this, entry](CKTPMarkupObject*, CKTPMarkupRoutedEventArgs* pArgs) {
            std::wstring line = entry;
            // Leave and enter at (-1, -1) say so: the hover ended without a point.
            const auto* pMouse = static_cast<CKTPMarkupMouseEventArgs*>(pArgs);
            if (pMouse->m_ptMouse.x == -1 && pMouse->m_ptMouse.y == -1) line += L"@-1";
            m_log.push_back(line);
          }));
      pElement->AddHandler(event.first, pDelegate);
    }
  }

  CKTPMarkupInputElement* Named(const std::wstring& name) const {
    for (const auto& entry : m_names)
      if (entry.second == name) return entry.first;
    return nullptr;
  }

  // The middle of a named element in the host's client coordinates; "off"
  // is outside every element.
  POINT PointOf(const std::wstring& where) const {
    if (where == L"off") return POINT{150, 150};
    // Inside a but outside its child a1.
    if (where == L"a-edge") return POINT{5, 5};
    const RECT rc = m_pContext->GetClientBoundingRect(Named(where));
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }

  // Sends a message the way the system would: mouse messages carry the
  // point of `where` (client coordinates, screen ones for the wheel).
  BOOL Send(UINT nMessage, const std::wstring& where = L"", WPARAM wParam = 0) {
    LPARAM lParam = 0;
    if (!where.empty()) {
      POINT pt = PointOf(where);
      if (nMessage == WM_MOUSEWHEEL) ::ClientToScreen(m_hWnd, &pt);
      lParam = MAKELPARAM(pt.x, pt.y);
    }
    m_log.push_back(L"|");
    g_host = elements_test::MarkupHostState{g_host.pRoot};
    ::SendMessageW(m_hWnd, nMessage, wParam, lParam);
    return g_host.bLastHandled;
  }

  // The log since the first message, the steps divided by "|".
  std::wstring Log() const {
    std::wstring text;
    for (const std::wstring& line : m_log) {
      if (!text.empty()) text += L" ";
      text += line;
    }
    return text;
  }

  std::wstring HoveredName() const {
    const auto it = m_names.find(m_pContext->GetHoveredElement());
    return it == m_names.end() ? L"(none)" : it->second;
  }

  // An element handler for one event of one element.
  void On(CKTPMarkupInputElement* pElement, CKTPMarkupRoutedEvent* pEvent,
          std::function<void(CKTPMarkupRoutedEventArgs*)> fn) {
    CKTPMarkupAutoPtr<CTestDelegate> pDelegate(
        new CTestDelegate([fn](CKTPMarkupObject*, CKTPMarkupRoutedEventArgs* pArgs) { fn(pArgs); }));
    pElement->AddHandler(pEvent, pDelegate);
  }

  HWND m_hWnd = nullptr;
  CKTPMarkupContext* m_pContext = nullptr;
  CTestStackPanel* m_pRoot = nullptr;
  CRoutingTestBox* m_pA = nullptr;
  CRoutingTestBox* m_pA1 = nullptr;
  CRoutingTestBox* m_pB = nullptr;
  std::map<CKTPMarkupInputElement*, std::wstring> m_names;
  std::vector<std::wstring> m_log;
};

struct Step {
  UINT nMessage;
  LPCWSTR lpszWhere;
  WPARAM wParam;
};

enum Setup {
  kPlain,
  kA1CapturesOnLeftDown,  // a1 captures on left down and lets go on left up
  kAHandlesWheel,
  kACursorHand,           // a's Cursor is the hand
  kA1HandlesEnterLeave,   // a1 marks its MouseEnter and MouseLeave handled
};

struct SequenceCase {
  LPCWSTR lpszName;
  Setup setup;
  std::vector<Step> steps;
  LPCWSTR lpszLog;
  LPCWSTR lpszHovered;
  BOOL bLastHandled;
  LRESULT lLastResult;         // checked when the last message was handled
  LPCWSTR lpszCursor;          // the thread's cursor afterwards, or NULL: not checked
};

TEST_F(MarkupRouting, MessageSequencesRaiseTheMouseEventsOfEachElement) {
  const LPCWSTR kArrow = IDC_ARROW;
  const LPCWSTR kHand = IDC_HAND;
  const SequenceCase cases[] = {
      {L"first move enters the chain, innermost first", kPlain, {{WM_MOUSEMOVE, L"a1"}},
       L"| a1:Enter a:Enter root:Enter", L"a1", FALSE, 0, nullptr},
      {L"child to parent: only the child is left", kPlain, {{WM_MOUSEMOVE, L"a1"}, {WM_MOUSEMOVE, L"a-edge"}},
       L"| a1:Enter a:Enter root:Enter | a1:Leave", L"a", FALSE, 0, nullptr},
      {L"parent to child: only the child is entered", kPlain, {{WM_MOUSEMOVE, L"a-edge"}, {WM_MOUSEMOVE, L"a1"}},
       L"| a:Enter root:Enter | a1:Enter", L"a1", FALSE, 0, nullptr},
      {L"an enter or leave handled keeps the outer elements from hearing it", kA1HandlesEnterLeave,
       {{WM_MOUSEMOVE, L"a1"}, {WM_MOUSEMOVE, L"b"}}, L"| a1:Enter | a1:Leave b:Enter", L"b", FALSE, 0, nullptr},
      {L"between siblings: leave the first, enter the second, not the parent", kPlain,
       {{WM_MOUSEMOVE, L"a-edge"}, {WM_MOUSEMOVE, L"b"}}, L"| a:Enter root:Enter | a:Leave b:Enter", L"b", FALSE, 0,
       nullptr},
      {L"off every element: the whole chain is left and the arrow set", kPlain,
       {{WM_MOUSEMOVE, L"a1"}, {WM_MOUSEMOVE, L"off"}}, L"| a1:Enter a:Enter root:Enter | a1:Leave a:Leave root:Leave",
       L"(none)", FALSE, 0, kArrow},
      {L"WM_MOUSELEAVE leaves the whole chain at (-1, -1)", kPlain, {{WM_MOUSEMOVE, L"a1"}, {WM_MOUSELEAVE, L""}},
       L"| a1:Enter a:Enter root:Enter | a1:Leave@-1 a:Leave@-1 root:Leave@-1", L"(none)", FALSE, 0, nullptr},
      {L"a second WM_MOUSELEAVE finds nothing to leave", kPlain,
       {{WM_MOUSEMOVE, L"b"}, {WM_MOUSELEAVE, L""}, {WM_MOUSELEAVE, L""}},
       L"| b:Enter root:Enter | b:Leave@-1 root:Leave@-1 |", L"(none)", FALSE, 0, nullptr},
      {L"capture: outside the captured element the tree sees none, the button-up still reaches it",
       kA1CapturesOnLeftDown,
       {{WM_MOUSEMOVE, L"a1"}, {WM_LBUTTONDOWN, L"a1"}, {WM_MOUSEMOVE, L"b"}, {WM_LBUTTONUP, L"b"}},
       L"| a1:Enter a:Enter root:Enter | a1:LeftDown a:LeftDown root:LeftDown | a1:Leave a:Leave root:Leave"
       L" | a1:LeftUp a:LeftUp root:LeftUp",
       L"(none)", FALSE, 0, nullptr},
      {L"capture: the captured element's parent is not hovered under capture", kA1CapturesOnLeftDown,
       {{WM_MOUSEMOVE, L"a1"},
        {WM_LBUTTONDOWN, L"a1"},
        {WM_MOUSEMOVE, L"a-edge"},
        {WM_MOUSEMOVE, L"a1"},
        {WM_LBUTTONUP, L"a1"}},
       L"| a1:Enter a:Enter root:Enter | a1:LeftDown a:LeftDown root:LeftDown | a1:Leave a:Leave root:Leave"
       L" | a1:Enter a:Enter root:Enter | a1:LeftUp a:LeftUp root:LeftUp",
       L"a1", FALSE, 0, nullptr},
      {L"a double click is a left press", kPlain, {{WM_MOUSEMOVE, L"b"}, {WM_LBUTTONDBLCLK, L"b"}},
       L"| b:Enter root:Enter | b:LeftDown root:LeftDown", L"b", FALSE, 0, nullptr},
      {L"the right button", kPlain, {{WM_MOUSEMOVE, L"b"}, {WM_RBUTTONDOWN, L"b"}, {WM_RBUTTONUP, L"b"}},
       L"| b:Enter root:Enter | b:RightDown root:RightDown | b:RightUp root:RightUp", L"b", FALSE, 0, nullptr},
      {L"a button with nothing hovered reaches nobody", kPlain, {{WM_LBUTTONDOWN, L"a1"}}, L"|", L"(none)", FALSE, 0,
       nullptr},
      {L"the wheel: class handlers up to the first that handles it, *result 1", kAHandlesWheel,
       {{WM_MOUSEMOVE, L"a1"}, {WM_MOUSEWHEEL, L"a1", MAKEWPARAM(0, static_cast<WORD>(-120))}},
       L"| a1:Enter a:Enter root:Enter | a1:Wheel-120 a:Wheel-120", L"a1", TRUE, 1, nullptr},
      {L"the wheel nobody handles", kPlain, {{WM_MOUSEMOVE, L"b"}, {WM_MOUSEWHEEL, L"b", MAKEWPARAM(0, 240)}},
       L"| b:Enter root:Enter | b:Wheel240", L"b", FALSE, 0, nullptr},
      {L"WM_SETCURSOR without a Cursor in the chain is the host's", kPlain,
       {{WM_MOUSEMOVE, L"a1"}, {WM_SETCURSOR, L""}}, L"| a1:Enter a:Enter root:Enter |", L"a1", FALSE, 0, nullptr},
      {L"WM_SETCURSOR with a Cursor in the chain sets it, *result 1", kACursorHand,
       {{WM_MOUSEMOVE, L"a1"}, {WM_SETCURSOR, L""}}, L"| a1:Enter a:Enter root:Enter |", L"a1", TRUE, 1, kHand},
      {L"WM_SETCURSOR over nothing", kACursorHand, {{WM_SETCURSOR, L""}}, L"|", L"(none)", FALSE, 0, nullptr},
      {L"the host going leaves the chain", kPlain, {{WM_MOUSEMOVE, L"b"}, {WM_DESTROY, L""}},
       L"| b:Enter root:Enter | b:Leave@-1 root:Leave@-1", L"(none)", FALSE, 0, nullptr},
  };

  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lpszName);
    TearDown();
    m_names.clear();
    m_log.clear();
    SetUp();
    switch (c.setup) {
      case kPlain:
        break;
      case kA1CapturesOnLeftDown:
        On(m_pA1, CKTPMarkupInputElement::m_pMouseLeftButtonDownEvent, [this](auto*) { m_pA1->CaptureMouse(); });
        On(m_pA1, CKTPMarkupInputElement::m_pMouseLeftButtonUpEvent,
           [this](auto*) { m_pA1->ReleaseMouseCapture(); });
        break;
      case kAHandlesWheel:
        m_pA->m_bHandleWheel = true;
        break;
      case kACursorHand:
        m_pA->SetValue(CKTPMarkupInputElement::m_pCursorProperty, new CKTPMarkupInt(32649));
        break;
      case kA1HandlesEnterLeave:
        On(m_pA1, CKTPMarkupInputElement::m_pMouseEnterEvent, [](auto* pArgs) { pArgs->SetHandled(TRUE); });
        On(m_pA1, CKTPMarkupInputElement::m_pMouseLeaveEvent, [](auto* pArgs) { pArgs->SetHandled(TRUE); });
        break;
    }
    BOOL bHandled = FALSE;
    for (const Step& step : c.steps) {
      // Another cursor first, so that the one a step sets shows.
      ::SetCursor(SystemCursor(IDC_WAIT));
      bHandled = Send(step.nMessage, step.lpszWhere, step.wParam);
    }
    EXPECT_EQ(Log(), c.lpszLog);
    EXPECT_EQ(HoveredName(), c.lpszHovered);
    EXPECT_EQ(bHandled, c.bLastHandled);
    if (c.bLastHandled) {
      EXPECT_EQ(g_host.lLastResult, c.lLastResult);
    }
    if (c.lpszCursor) {
      EXPECT_EQ(::GetCursor(), SystemCursor(c.lpszCursor));
    }
    EXPECT_EQ(m_pContext->GetCapturedElement(), nullptr);
  }
}

TEST_F(MarkupRouting, ACursorChangedUnderTheMouseIsSetAtOnce) {
  Send(WM_MOUSEMOVE, L"a1");
  ::SetCursor(SystemCursor(IDC_WAIT));
  m_pA->SetValue(CKTPMarkupInputElement::m_pCursorProperty, new CKTPMarkupInt(32649));
  EXPECT_EQ(::GetCursor(), SystemCursor(IDC_HAND));
  // An element the mouse is not over gives no cursor: the hovered chain's stays.
  ::SetCursor(SystemCursor(IDC_WAIT));
  m_pB->SetValue(CKTPMarkupInputElement::m_pCursorProperty, new CKTPMarkupInt(32512));
  EXPECT_EQ(::GetCursor(), SystemCursor(IDC_HAND));
}

TEST_F(MarkupRouting, MouseMoveWalksTheHoveredChainUntilHandled) {
  std::vector<std::wstring> moves;
  const std::pair<CKTPMarkupInputElement*, LPCWSTR> elements[] = {{m_pA1, L"a1"}, {m_pA, L"a"}, {m_pRoot, L"root"}};
  for (const auto& element : elements) {
    std::wstring name = element.second;
    On(element.first, CKTPMarkupInputElement::m_pMouseMoveEvent, [&moves, name, this](CKTPMarkupRoutedEventArgs* pArgs) {
      const auto* pMouse = static_cast<CKTPMarkupMouseEventArgs*>(pArgs);
      moves.push_back(name + L"@" + std::to_wstring(pMouse->m_ptMouse.x) + L"," +
                      std::to_wstring(pMouse->m_ptMouse.y) + (pMouse->GetSource() == m_pA1 ? L"" : L"?"));
      if (name == L"a") pArgs->SetHandled(TRUE);
    });
  }
  const POINT pt = PointOf(L"a1");
  const std::wstring at = L"@" + std::to_wstring(pt.x) + L"," + std::to_wstring(pt.y);
  EXPECT_FALSE(Send(WM_MOUSEMOVE, L"a1"));  // a move is never reported handled
  EXPECT_EQ(moves, (std::vector<std::wstring>{L"a1" + at, L"a" + at}));
}

TEST_F(MarkupRouting, LostMouseCaptureReachesTheCapturedElementOnly) {
  Send(WM_MOUSEMOVE, L"a1");
  m_pA1->CaptureMouse();
  ASSERT_EQ(m_pContext->GetCapturedElement(), m_pA1);
  ASSERT_EQ(::GetCapture(), m_hWnd);
  m_log.clear();
  // The system takes the capture away; the host hears WM_CAPTURECHANGED.
  ::ReleaseCapture();
  EXPECT_EQ(Log(), L"a1:LostMouseCapture");
  EXPECT_EQ(m_pContext->GetCapturedElement(), nullptr);

  // Without a captured element the message means nothing to the tree.
  m_log.clear();
  EXPECT_FALSE(Send(WM_CAPTURECHANGED));
  EXPECT_EQ(Log(), L"|");
}

TEST_F(MarkupRouting, ToolTipToolsComeFromTheHoveredChain) {
  auto tip = [](LPCWSTR lpsz) { return CKTPMarkupString::CreateValue(lpsz); };
  m_pA->SetValue(CKTPMarkupInputElement::m_pToolTipProperty, tip(L"about a"));
  m_pB->SetValue(CKTPMarkupInputElement::m_pToolTipProperty, tip(L""));
  // An element as tooltip is no tip: a1 passes on to a's string.
  m_pA1->SetValue(CKTPMarkupInputElement::m_pToolTipProperty, NewBox(m_pContext, 5, 5));

  struct Tool {
    INT_PTR nId;
    std::wstring text;
    RECT rc;
  };
  auto hitTest = [this](const std::wstring& where) {
    if (where == L"leave")
      Send(WM_MOUSELEAVE);
    else
      Send(WM_MOUSEMOVE, where);
    TOOLINFOW ti = {};
    ti.cbSize = sizeof(ti);
    Tool tool{m_pContext->OnToolHitTest(&ti), ti.lpszText ? ti.lpszText : L"(none)", ti.rect};
    if (tool.nId != -1) {
      EXPECT_EQ(ti.hwnd, m_hWnd);
    }
    std::free(ti.lpszText);
    return tool;
  };

  const Tool overA1 = hitTest(L"a1");
  EXPECT_EQ(overA1.nId, reinterpret_cast<INT_PTR>(m_pA));
  EXPECT_EQ(overA1.text, L"about a");
  const RECT rcA = m_pContext->GetClientBoundingRect(m_pA);
  EXPECT_TRUE(::EqualRect(&overA1.rc, &rcA));

  const Tool overB = hitTest(L"b");
  EXPECT_EQ(overB.nId, reinterpret_cast<INT_PTR>(m_pB));  // a tool of its own, though empty
  EXPECT_EQ(overB.text, L"");

  EXPECT_EQ(hitTest(L"a-edge").nId, overA1.nId);  // the same tool: a
  // The controller was fed the moves and holds a's tool; moving off every
  // tool still reaches it, so that it lets the tool go.
  CKTPMarkupContext::CTooltipContext* pController = m_pContext->GetToolTipContext();
  ASSERT_NE(pController, nullptr);
  EXPECT_EQ(pController->GetLastTool().uId, reinterpret_cast<UINT_PTR>(m_pA));
  EXPECT_EQ(hitTest(L"off").nId, -1);
  EXPECT_EQ(pController->GetLastTool().cbSize, 0u);
  EXPECT_EQ(hitTest(L"a1").nId, overA1.nId);
  EXPECT_EQ(hitTest(L"leave").nId, -1);

  // The controller asks the context, whatever window and point it names.
  CKTPMarkupContext::CTooltipContext* pToolTips = m_pContext->GetToolTipContext();
  ASSERT_NE(pToolTips, nullptr);
  EXPECT_EQ(pToolTips->GetStyle(), CKTPToolTipContext::ktpToolTipMarkup);
  Send(WM_MOUSEMOVE, L"b");
  TOOLINFOW ti = {};
  ti.cbSize = sizeof(ti);
  EXPECT_EQ(pToolTips->OnToolHitTest(nullptr, CPoint(-5, -5), &ti), reinterpret_cast<INT_PTR>(m_pB));
  std::free(ti.lpszText);
}

TEST_F(MarkupRouting, NothingIsRoutedWithoutAHostWindow) {
  m_pContext->SetHostWindow(nullptr);
  LRESULT lResult = 7;
  const UINT messages[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_SETCURSOR, WM_MOUSEWHEEL, WM_MOUSELEAVE};
  for (UINT nMessage : messages) {
    const POINT pt = PointOf(L"a1");
    EXPECT_FALSE(KTPMarkupHandleWindowMessage(m_pRoot, nMessage, 0, MAKELPARAM(pt.x, pt.y), &lResult));
  }
  EXPECT_EQ(lResult, 7);
  EXPECT_EQ(Log(), L"");
  EXPECT_EQ(m_pContext->GetHoveredElement(), nullptr);
  EXPECT_FALSE(KTPMarkupHandleWindowMessage(nullptr, WM_MOUSEMOVE, 0, 0, &lResult));
}

TEST_F(MarkupRouting, ANullRootEndsTheHoverOnce) {
  Send(WM_MOUSEMOVE, L"a1");
  EXPECT_EQ(m_pContext->GetMouseRoot(), m_pRoot);
  m_log.clear();
  // Straight to the context: the entry point refuses a NULL element.
  EXPECT_FALSE(m_pContext->OnWndMsg(nullptr, WM_MOUSEMOVE, 0, 0, nullptr));
  EXPECT_FALSE(m_pContext->OnWndMsg(nullptr, WM_MOUSEMOVE, 0, 0, nullptr));
  EXPECT_EQ(Log(), L"a1:Leave@-1 a:Leave@-1 root:Leave@-1");
  EXPECT_EQ(m_pContext->GetHoveredElement(), nullptr);
  EXPECT_EQ(m_pContext->GetMouseRoot(), nullptr);
}

TEST_F(MarkupRouting, AHandlerMayLetTheTreeAndTheContextGo) {
  // The host lets everything go from a MouseEnter handler of the innermost
  // element, while the walk is still to reach the outer ones.
  On(m_pA1, CKTPMarkupInputElement::m_pMouseEnterEvent, [this](CKTPMarkupRoutedEventArgs*) {
    CKTPMarkupUIElement* pRoot = m_pRoot;
    m_pRoot = nullptr;
    g_host.pRoot = nullptr;
    KTPMarkupReleaseElement(pRoot);
    KTPMarkupReleaseContext(m_pContext);
  });
  Send(WM_MOUSEMOVE, L"a1");
  // The walk ended as it began: every element of the chain heard it.
  EXPECT_EQ(Log(), L"| a1:Enter a:Enter root:Enter");
  EXPECT_EQ(g_host.pRoot, nullptr);
  // The host goes on sending; there is no tree any more.
  ::SendMessageW(m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(50, 50));
  EXPECT_FALSE(g_host.bLastHandled);
}

TEST_F(MarkupRouting, AnErrorRaisedByAHandlerEndsTheMessageOnly) {
  On(m_pA, CKTPMarkupInputElement::m_pMouseLeftButtonDownEvent,
     [](CKTPMarkupRoutedEventArgs*) { AfxThrowOleDispatchException(0, L"the script failed"); });
  Send(WM_MOUSEMOVE, L"a1");
  m_log.clear();
  EXPECT_FALSE(Send(WM_LBUTTONDOWN, L"a1"));
  EXPECT_EQ(Log(), L"| a1:LeftDown a:LeftDown");
  // The next message is routed as usual.
  m_log.clear();
  Send(WM_MOUSEMOVE, L"b");
  EXPECT_EQ(Log(), L"| a1:Leave a:Leave b:Enter");
}

// ---- keyboard navigation ------------------------------------------------------------

class MarkupKeyboardNavigation : public ::testing::Test {
 protected:
  void SetUp() override { m_pContext = KTPMarkupCreateContext(nullptr, FALSE); }
  void TearDown() override { KTPMarkupReleaseContext(m_pContext); }

  // The load error of the markup, empty when it built.
  std::wstring LoadError(LPCWSTR lpszMarkup) {
    CKTPMarkupParser parser;
    parser.LoadFromText(lpszMarkup, lpszMarkup + wcslen(lpszMarkup));
    CKTPMarkupBuilder builder(m_pContext);
    CKTPMarkupAutoPtr<CKTPMarkupUIElement> pRoot(builder.Parse(&parser));
    return static_cast<LPCWSTR>(builder.GetErrorMessage());
  }

  CKTPMarkupContext* m_pContext = nullptr;
};

TEST_F(MarkupKeyboardNavigation, TabNavigationKeywordsGoByLengthThenLettersIgnoringCase) {
  struct Case {
    LPCWSTR lpszText;
    int nValue;  // -1: no value
  };
  const Case cases[] = {
      {L"Continue", 0}, {L"once", 1},      {L"cycle", 2},  {L"CYCLE", 2},    {L"NoNe", 3},   {L"Contained", 4},
      {L"LOCAL", 5},    {L"Cycles", -1},   {L"Cycl", -1},  {L" Cycle", -1},  {L"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lpszText);
    CKTPMarkupAutoPtr<CKTPMarkupString> pText(CKTPMarkupString::CreateValue(c.lpszText));
    CKTPMarkupAutoPtr<CKTPMarkupObject> pValue(
        CKTPMarkupKeyboardNavigation::ConvertTabNavigation(nullptr, pText, nullptr));
    if (c.nValue < 0) {
      EXPECT_EQ(pValue.Get(), nullptr);
      continue;
    }
    ASSERT_NE(pValue.Get(), nullptr);
    ASSERT_EQ(pValue->GetType(), CKTPMarkupEnum::GetClassType());
    EXPECT_EQ(static_cast<CKTPMarkupEnum*>(pValue.Get())->GetValue(), c.nValue);
  }
  // Only a string converts.
  CKTPMarkupAutoPtr<CKTPMarkupInt> pNumber(new CKTPMarkupInt(2));
  EXPECT_EQ(CKTPMarkupKeyboardNavigation::ConvertTabNavigation(nullptr, pNumber, nullptr), nullptr);
}

TEST_F(MarkupKeyboardNavigation, AttachedPropertiesReadFromMarkupWithTheirDefaults) {
  CKTPMarkupAutoPtr<CKTPMarkupUIElement> pRoot(KTPMarkupParseText(
      m_pContext, L"<StackPanel KeyboardNavigation.TabNavigation='CYCLE'>"
                  L"<Border KeyboardNavigation.TabIndex='3' KeyboardNavigation.IsTabStop='False'/></StackPanel>"));
  ASSERT_NE(pRoot.Get(), nullptr);
  auto* pEnum = static_cast<CKTPMarkupEnum*>(pRoot->GetValue(CKTPMarkupKeyboardNavigation::m_pTabNavigationProperty));
  ASSERT_NE(pEnum, nullptr);
  EXPECT_EQ(pEnum->GetValue(), 2);
  // Unset: TabIndex 0x7FFFFFFF (no place in the order), IsTabStop TRUE.
  auto* pIndex = static_cast<CKTPMarkupInt*>(pRoot->GetValue(CKTPMarkupKeyboardNavigation::m_pTabIndexProperty));
  ASSERT_NE(pIndex, nullptr);
  EXPECT_EQ(pIndex->GetValue(), 0x7FFFFFFF);
  auto* pStop = static_cast<CKTPMarkupBool*>(pRoot->GetValue(CKTPMarkupKeyboardNavigation::m_pIsTabStopProperty));
  ASSERT_NE(pStop, nullptr);
  EXPECT_TRUE(pStop->GetValue());

  // "Cycles" has no keyword; the builder's general conversion of an enum
  // value takes nothing either, so the load fails with its error.
  EXPECT_EQ(LoadError(L"<Border KeyboardNavigation.TabNavigation='Cycles'/>"),
            L"Cannot convert string in attribute 'TabNavigation' to object of type 'CKTPMarkupEnum'");
  EXPECT_EQ(LoadError(L"<Border KeyboardNavigation.TabNavigation='local'/>"), L"");
}

TEST_F(MarkupKeyboardNavigation, FocusAndKeyMessagesStayWithTheHost) {
  HWND hWnd = CreateHost();
  m_pContext->SetHostWindow(hWnd);
  CKTPMarkupAutoPtr<CKTPMarkupUIElement> pRoot(KTPMarkupParseText(m_pContext, L"<Border/>"));
  ASSERT_NE(pRoot.Get(), nullptr);
  LRESULT lResult = 5;
  EXPECT_FALSE(KTPMarkupHandleWindowMessage(pRoot, WM_KEYDOWN, VK_TAB, 0, &lResult));
  EXPECT_FALSE(KTPMarkupHandleWindowMessage(pRoot, WM_SETFOCUS, 0, 0, &lResult));
  EXPECT_FALSE(KTPMarkupHandleWindowMessage(pRoot, WM_KILLFOCUS, 0, 0, &lResult));
  EXPECT_EQ(lResult, 5);
  // An element asking for the focus reaches the navigation, which does nothing.
  pRoot->Focus();
  ::DestroyWindow(hWnd);
}

}  // namespace
