// Buttons: the pressed and mouse-over states through every transition of
// the mouse, Click and who hears it (the hyperlink's Click is the same
// event), the toggle cycles with their events, IsChecked from markup, radio
// groups and the handlers that change them, a tree released by its own
// Click handler, and the automation members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/markup-elements/controls/KTPMarkupButton.h"
#include "toolkit/markup-elements/controls/KTPMarkupCheckBox.h"
#include "toolkit/markup-elements/controls/KTPMarkupRadioButton.h"
#include "toolkit/markup-elements/tests/controls/ButtonsTestFixture.h"
#include "toolkit/markup-elements/tests/ElementsTestFixture.h"
#include "toolkit/markup-elements/text/KTPMarkupHyperlink.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/parser/KTPMarkupParser.h"
#include "toolkit/markup/values/KTPMarkupBool.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

// A check box that tells when it goes and which of its state events ran.
class CTestCheckBox : public CKTPMarkupCheckBox {
  // Gives the class a markup type of its own. Together with the IMPLEMENT line below and the
  // RegisterMarkupClass call in SetUpTestSuite, it lets New create the class by type and lets
  // markup text create it by name.
  DECLARE_MARKUPCLASS(CTestCheckBox)

 public:
  // Writes through a pointer to a local of the test, so that local must outlive the check box.
  // Tests that do not ask leave the pointer null.
  ~CTestCheckBox() override {
    if (m_pDestroyed) *m_pDestroyed = true;
  }
  // The three overrides note the event first and then run the base, so the check box still behaves
  // as an ordinary one while it is watched.
  void OnChecked(CKTPMarkupRoutedEventArgs* pArgs) override {
    m_events.push_back(L"Checked");
    CKTPMarkupCheckBox::OnChecked(pArgs);
  }
  void OnUnchecked(CKTPMarkupRoutedEventArgs* pArgs) override {
    m_events.push_back(L"Unchecked");
    CKTPMarkupCheckBox::OnUnchecked(pArgs);
  }
  void OnIndeterminate(CKTPMarkupRoutedEventArgs* pArgs) override {
    m_events.push_back(L"Indeterminate");
    CKTPMarkupCheckBox::OnIndeterminate(pArgs);
  }
  // In the order they ran. Tests compare the whole list, so an event raised twice or in excess
  // fails as well as a missing one.
  std::vector<std::wstring> m_events;
  bool* m_pDestroyed = nullptr;
};
// The first argument is the element name in markup, as in <TestCheckBox IsChecked='True'/>.
IMPLEMENT_MARKUPCLASS(L"TestCheckBox", CTestCheckBox, CKTPMarkupCheckBox)
void CTestCheckBox::RegisterProperties() {}

namespace {

using namespace buttons_test;
using elements_test::NewStackPanel;
using markup_input_test::Bool;
using markup_input_test::I4;

// One context per test. A test owns the root it creates or loads and must release it before
// TearDown gives up the context.
class MarkupButtons : public ::testing::Test {
 protected:
  // The radio button fixture inherits this, and gtest runs it once for each suite, so these
  // registrations are repeated within one process and have to bear it.
  static void SetUpTestSuite() {
    elements_test::RegisterTestClasses();
    markup_input_test::RegisterTestClasses();
    CTestCheckBox::RegisterMarkupClass();
  }
  // A new context each time also means that no capture left by one test is seen by the next.
  void SetUp() override { m_pContext = new CKTPMarkupContext(); }
  void TearDown() override { m_pContext->Release(); }

  // The cast is unchecked and holds because the object is made from T's own class type. The caller
  // owns the result until a panel takes it. A name given here is the one FindName looks for and
  // the logs show before the colon.
  template <class T>
  T* New(LPCWSTR lpszName = nullptr) {
    T* p = static_cast<T*>(m_pContext->CreateMarkupObject(T::GetClassType()));
    if (lpszName) p->SetValue(CKTPMarkupObject::m_pNameProperty, CKTPMarkupString::CreateValue(lpszName));
    return p;
  }
  // Parser and builder are locals, and the returned tree is used after both are gone. A failed
  // load is reported here with the builder's message but does not stop the test, so callers assert
  // on the result before they use it.
  CKTPMarkupUIElement* Load(const std::wstring& text) {
    CKTPMarkupParser parser;
    parser.LoadFromText(text.c_str(), text.c_str() + text.size());
    CKTPMarkupBuilder builder(m_pContext);
    CKTPMarkupUIElement* pRoot = builder.Parse(&parser);
    EXPECT_NE(pRoot, nullptr) << static_cast<LPCWSTR>(builder.GetErrorMessage());
    return pRoot;
  }

  CKTPMarkupContext* m_pContext = nullptr;
};

SCODE Call(CKTPMarkupObject* pObject, DISPID dispid, WORD wFlags, std::vector<VARIANT> args,
           VARIANT* pResult = nullptr) {
  return markup_input_test::CallMember(pObject, dispid, wFlags, std::move(args), pResult);
}

// ---- the pressed state ---------------------------------------------------------------------

// The host window (its procedure hands its messages to the tree) and the
// tree's answer to the last message.
HWND CreateHost() { return elements_test::CreateMarkupHost(200, 100); }

// The state table driven by the host's messages: the mouse over the button
// (50, 15), outside it over the panel (50, 70), the left button, and the
// system taking the capture away.
TEST(MarkupButtonsHosted, EachMouseTransitionChangesThePressedAndOverStatesAsTheStateTableSays) {
  // Each row plays the steps in "from", then one event, and compares the state after that event
  // alone. The click count is the exception: it covers the whole sequence.
  const struct {
    const char* name;
    std::vector<Mouse> from;  // the steps that reach the state
    Mouse event;
    BOOL bHandled;
    BOOL bIsPressed, bIsMouseOver, bCaptured;
    int nClicks;
  } rows[] = {
      {"outside, the mouse enters", {}, Mouse::kEnter, FALSE, FALSE, TRUE, FALSE, 0},
      {"over, the mouse leaves", {Mouse::kEnter}, Mouse::kLeave, FALSE, FALSE, FALSE, FALSE, 0},
      {"over, a left press", {Mouse::kEnter}, Mouse::kDown, TRUE, TRUE, TRUE, TRUE, 0},
      // The button holds the capture: over stays, only the pressed look goes.
      {"pressed over, the mouse leaves", {Mouse::kEnter, Mouse::kDown}, Mouse::kLeave, FALSE, FALSE, TRUE, TRUE, 0},
      {"pressed outside, the mouse enters",
       {Mouse::kEnter, Mouse::kDown, Mouse::kLeave},
       Mouse::kEnter,
       FALSE,
       TRUE,
       TRUE,
       TRUE,
       0},
      {"pressed over, a left release", {Mouse::kEnter, Mouse::kDown}, Mouse::kUp, TRUE, FALSE, TRUE, FALSE, 1},
      {"pressed outside, a left release",
       {Mouse::kEnter, Mouse::kDown, Mouse::kLeave},
       Mouse::kUp,
       TRUE,
       FALSE,
       FALSE,
       FALSE,
       0},
      {"pressed over, the capture lost",
       {Mouse::kEnter, Mouse::kDown},
       Mouse::kLostCapture,
       FALSE,
       FALSE,
       TRUE,
       FALSE,
       0},
      {"pressed outside, the capture lost",
       {Mouse::kEnter, Mouse::kDown, Mouse::kLeave},
       Mouse::kLostCapture,
       FALSE,
       FALSE,
       FALSE,
       FALSE,
       0},
      {"over, a release without a press", {Mouse::kEnter}, Mouse::kUp, FALSE, FALSE, TRUE, FALSE, 0},
      {"pressed, out and back in, released",
       {Mouse::kEnter, Mouse::kDown, Mouse::kLeave, Mouse::kEnter},
       Mouse::kUp,
       TRUE,
       FALSE,
       TRUE,
       FALSE,
       1},
  };
  // Window, context and tree are built anew for each row, so a capture or a pressed state cannot
  // carry over into the next one.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    HWND hWnd = CreateHost();
    ASSERT_NE(hWnd, nullptr);
    // This context belongs to the host window, unlike the fixture's, so the tree's capture and the
    // system's capture can be compared below.
    CKTPMarkupContext* pContext = KTPMarkupCreateContext(hWnd, FALSE);
    ASSERT_NE(pContext, nullptr);
    CTestStackPanel* pRoot = elements_test::NewStackPanel(pContext);
    pRoot->SetValue(CKTPMarkupPanel::m_pBackgroundProperty, elements_test::NewBrush(RGB(255, 255, 255)));
    auto* pButton = static_cast<CKTPMarkupButton*>(pContext->CreateMarkupObject(CKTPMarkupButton::GetClassType()));
    // A height of 30 at the top of the 100 high panel puts y = 15 inside the button and y = 70 on
    // the bare panel, the two points the mouse moves between.
    pButton->SetValue(CKTPMarkupFrameworkElement::m_pHeightProperty, new CKTPMarkupInt(30));
    // The panel takes over the button's reference. Only the root is released at the end of the
    // row.
    ASSERT_TRUE(pRoot->GetChildren()->Add(pButton));
    // The mouse points are found by position, so the tree must have its layout before the first
    // message.
    elements_test::Layout(pRoot, pContext, 200, 100);
    // From here on the window procedure hands its messages to this tree.
    elements_test::g_markupHost.pRoot = pRoot;
    int nClicks = 0;
    CKTPMarkupAutoPtr<CTestDelegate> pHandler(
        new CTestDelegate([&](CKTPMarkupObject*, CKTPMarkupRoutedEventArgs*) { ++nClicks; }));
    pButton->AddHandler(CKTPMarkupButtonBase::m_pClickEvent, pHandler);
    // The last mouse position, starting outside. Press and release are sent where the mouse was
    // last moved: after enter, down, leave the release goes to (50, 70), which is how a release
    // outside comes about.
    LPARAM lParamAt = MAKELPARAM(50, 70);
    auto send = [&](Mouse step) {
      switch (step) {
        case Mouse::kEnter:
          lParamAt = MAKELPARAM(50, 15);
          ::SendMessageW(hWnd, WM_MOUSEMOVE, 0, lParamAt);
          break;
        case Mouse::kLeave:
          lParamAt = MAKELPARAM(50, 70);
          ::SendMessageW(hWnd, WM_MOUSEMOVE, 0, lParamAt);
          break;
        case Mouse::kDown:
          ::SendMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, lParamAt);
          break;
        case Mouse::kUp:
          ::SendMessageW(hWnd, WM_LBUTTONUP, 0, lParamAt);
          break;
        // No message is sent by hand: the system call takes the capture from the window and itself
        // notifies the window of the change.
        case Mouse::kLostCapture:
          ::ReleaseCapture();
          break;
      }
    };
    for (Mouse step : row.from) send(step);
    send(row.event);
    // Losing the capture is not a mouse message with an answer to check, so the bHandled column of
    // those rows is not compared.
    if (row.event != Mouse::kLostCapture) {
      EXPECT_EQ(elements_test::g_markupHost.bLastHandled, row.bHandled);
    }
    EXPECT_EQ(pButton->IsPressed(), row.bIsPressed);
    EXPECT_EQ(pButton->IsMouseOver(), row.bIsMouseOver);
    // The element capture in the context and the window capture in the system have to agree. If
    // only one were given back, the window would go on receiving the mouse for an element that no
    // longer wants it, or the reverse.
    EXPECT_EQ(pContext->GetCapturedElement() == pButton, row.bCaptured);
    EXPECT_EQ(::GetCapture() == hWnd, row.bCaptured);
    EXPECT_EQ(nClicks, row.nClicks);
    // Cleared before the tree is released, because DestroyWindow below still sends messages to the
    // window procedure and they must not reach a freed root.
    elements_test::g_markupHost.pRoot = nullptr;
    pRoot->Release();
    KTPMarkupReleaseContext(pContext);
    ::DestroyWindow(hWnd);
  }
}

// Here Step plays the mouse on the button itself, without a window, and returns whether the button
// handled the step.
TEST_F(MarkupButtons, APressOnADisabledButtonIsHandledButChangesNothing) {
  CKTPMarkupButton* pButton = New<CKTPMarkupButton>();
  pButton->SetValue(CKTPMarkupUIElement::m_pIsEnabledProperty, KTPMarkupCreateFalseValue());
  int nClicks = 0;
  CKTPMarkupAutoPtr<CTestDelegate> pHandler(
      new CTestDelegate([&](CKTPMarkupObject*, CKTPMarkupRoutedEventArgs*) { ++nClicks; }));
  pButton->AddHandler(CKTPMarkupButtonBase::m_pClickEvent, pHandler);
  Step(pButton, Mouse::kEnter);
  // The press is swallowed although nothing comes of it. The release further down finds no press
  // to end and is left unhandled.
  EXPECT_TRUE(Step(pButton, Mouse::kDown));
  EXPECT_FALSE(pButton->IsPressed());
  // IsPressed would not be enough here: it is also FALSE for a button that is held while the mouse
  // is outside. IsButtonDown and the capture show that no press was begun at all.
  EXPECT_FALSE(pButton->IsButtonDown());
  EXPECT_EQ(m_pContext->GetCapturedElement(), nullptr);
  EXPECT_FALSE(Step(pButton, Mouse::kUp));
  EXPECT_EQ(nClicks, 0);
  pButton->Release();
}

TEST_F(MarkupButtons, AClickHandlerMayReleaseTheTreeAndTheButtonGoesOnlyAfterItsHandlerReturns) {
  // The check box stands alone, without a panel, so the single reference the test owns is also the
  // tree's last one.
  CTestCheckBox* pCheckBox = New<CTestCheckBox>();
  bool bDestroyed = false;
  pCheckBox->m_pDestroyed = &bDestroyed;
  // Starts as false, so the test also fails when the handler never runs.
  bool bAliveInHandler = false;
  CKTPMarkupAutoPtr<CTestDelegate> pHandler(new CTestDelegate([&](CKTPMarkupObject*, CKTPMarkupRoutedEventArgs*) {
    pCheckBox->Release();  // the tree's last reference
    // Read straight after the release: if the check box is still there, something further up the
    // call holds a reference to it until the event is done.
    bAliveInHandler = !bDestroyed;
  }));
  // The auto pointer keeps its own reference to the delegate, so the running handler does not
  // depend on the check box that is given up inside it.
  pCheckBox->AddHandler(CKTPMarkupButtonBase::m_pClickEvent, pHandler);
  Step(pCheckBox, Mouse::kEnter);
  Step(pCheckBox, Mouse::kDown);
  // The answer has to come back properly although the element loses its owner during the call.
  // After this line pCheckBox must not be touched, and there is no Release at the end because the
  // handler has already given the reference away.
  EXPECT_TRUE(Step(pCheckBox, Mouse::kUp));
  EXPECT_TRUE(bAliveInHandler);
  EXPECT_TRUE(bDestroyed);
}

// ---- Click shared with the hyperlink --------------------------------------------------------

TEST_F(MarkupButtons, AHyperlinkAndAButtonRaiseOneClickThatOneHandlerOnTheirParentHears) {
  // The very same event object, not just an equal name. That is why one registration on the panel
  // below is enough for both elements.
  ASSERT_EQ(CKTPMarkupHyperlink::GetClickEvent(), CKTPMarkupButtonBase::m_pClickEvent);
  CKTPMarkupUIElement* pRoot =
      Load(L"<StackPanel><TextBlock><Hyperlink Name='link'>go</Hyperlink></TextBlock>"
           L"<Button Name='button'>ok</Button></StackPanel>");
  ASSERT_NE(pRoot, nullptr);
  std::vector<std::wstring> log;
  // Recorded on the root, so the link's Click has to travel up out of the text block and the
  // button's out of the panel's children.
  RecordEvents(pRoot, {CKTPMarkupButtonBase::m_pClickEvent}, &log);
  // The casts rely on the names in the markup above. Only a missing name is caught, by the asserts
  // that follow.
  auto* pLink = static_cast<CKTPMarkupHyperlink*>(pRoot->FindName(L"link"));
  auto* pButton = static_cast<CKTPMarkupButton*>(pRoot->FindName(L"button"));
  ASSERT_NE(pLink, nullptr);
  ASSERT_NE(pButton, nullptr);
  Click(pLink);
  Click(pButton);
  // Each entry is the name of the element that raised the event, then the event.
  EXPECT_EQ(log, (std::vector<std::wstring>{L"link:Click", L"button:Click"}));
  pRoot->Release();
}

// ---- the toggle button ----------------------------------------------------------------------

TEST_F(MarkupButtons, AToggleButtonCyclesThroughItsStatesAndClickHandlersSeeTheNewOne) {
  // The states are 0 unchecked, 1 checked and 2 indeterminate. IsThreeState only decides what
  // follows checked: 1 goes to 2 when it is on and to 0 when it is off. From 2 the next state is 0
  // either way.
  const struct {
    const char* name;
    BOOL bThreeState;
    int nStart;
    std::vector<int> states;  // after each click
    // The state's event comes before Click, and the digit is the state read inside the Click
    // handler. A first click from 0 therefore gives b:Checked, b:Click1. A handler that ran before
    // the change would log b:Click0.
    std::vector<std::wstring> log;
  } rows[] = {
      {"two states", FALSE, 0, {1, 0, 1}, {L"b:Checked", L"b:Click1", L"b:Unchecked", L"b:Click0", L"b:Checked",
                                          L"b:Click1"}},
      {"three states",
       TRUE,
       0,
       {1, 2, 0},
       {L"b:Checked", L"b:Click1", L"b:Indeterminate", L"b:Click2", L"b:Unchecked", L"b:Click0"}},
      {"two states from indeterminate", FALSE, 2, {0, 1}, {L"b:Unchecked", L"b:Click0", L"b:Checked", L"b:Click1"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CTestStackPanel* pPanel = NewStackPanel(m_pContext);
    CKTPMarkupCheckBox* pBox = New<CKTPMarkupCheckBox>(L"b");
    ASSERT_TRUE(pPanel->GetChildren()->Add(pBox));
    pBox->SetValue(CKTPMarkupToggleButton::m_pIsThreeStateProperty, CKTPMarkupBool::CreateValue(row.bThreeState));
    // Set before the recorder is attached, so the event of the starting state stays out of the
    // log. The last row also shows that indeterminate can be set while IsThreeState is off.
    pBox->SetIsChecked(row.nStart);
    std::vector<std::wstring> log;
    // All handlers sit on the panel, so an event that did not travel up from the check box would
    // be missing from the log.
    RecordEvents(pPanel,
                 {CKTPMarkupToggleButton::m_pCheckedEvent, CKTPMarkupToggleButton::m_pUncheckedEvent,
                  CKTPMarkupToggleButton::m_pIndeterminateEvent},
                 &log);
    // Click has a handler of its own because the log needs the state at that moment, which the
    // plain recorder does not write.
    CKTPMarkupAutoPtr<CTestDelegate> pClick(new CTestDelegate([&](CKTPMarkupObject*, CKTPMarkupRoutedEventArgs*) {
      log.push_back(L"b:Click" + std::to_wstring(pBox->GetIsChecked()));
    }));
    pPanel->AddHandler(CKTPMarkupButtonBase::m_pClickEvent, pClick);
    std::vector<int> states;
    // The number of expected states is also the number of clicks.
    for (size_t i = 0; i < row.states.size(); ++i) {
      Click(pBox);
      states.push_back(pBox->GetIsChecked());
    }
    EXPECT_EQ(states, row.states);
    EXPECT_EQ(log, row.log);
    pPanel->Release();
  }
}

TEST_F(MarkupButtons, IsCheckedFromMarkupTakesTrueFalseAndEmptyIgnoringCase) {
  const struct {
    LPCWSTR lpszText;
    int nState;
    std::vector<std::wstring> events;  // raised by the load
  } rows[] = {
      {L"True", 1, {L"Checked"}},
      {L"tRUE", 1, {L"Checked"}},
      // The default already: no change, no event.
      {L"FALSE", 0, {}},
      {L"", 2, {L"Indeterminate"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(row.lpszText)));
    // The root is the recording subclass because the events are raised during the load, before the
    // test has an element to which it could add a handler.
    CKTPMarkupUIElement* pRoot = Load(std::wstring(L"<TestCheckBox IsChecked='") + row.lpszText + L"'/>");
    ASSERT_NE(pRoot, nullptr);
    auto* pBox = static_cast<CTestCheckBox*>(pRoot);
    EXPECT_EQ(pBox->GetIsChecked(), row.nState);
    EXPECT_EQ(pBox->m_events, row.events);
    pRoot->Release();
  }
  // Other text gets no value from the converter.
  CKTPMarkupAutoPtr<CKTPMarkupString> pOther(CKTPMarkupString::CreateValue(L"maybe"));
  EXPECT_EQ(KTPMarkupConvertIsChecked(nullptr, pOther, CKTPMarkupToggleButton::m_pIsCheckedProperty), nullptr);
}

// ---- radio buttons --------------------------------------------------------------------------

class MarkupRadioButtons : public MarkupButtons {
 protected:
  // A stack panel of radio buttons named r1, r2, ... in the given states
  // (indeterminate ones set last: checking one unchecks them).
  CTestStackPanel* Group(const std::vector<int>& states, std::vector<CKTPMarkupRadioButton*>* pButtons,
                         LPCWSTR lpszPrefix = L"r") {
    CTestStackPanel* pPanel = NewStackPanel(m_pContext);
    for (size_t i = 0; i < states.size(); ++i) {
      // Names count from 1 and the vector from 0: buttons[1] is "r2" in the logs.
      auto* pRadio = New<CKTPMarkupRadioButton>((lpszPrefix + std::to_wstring(i + 1)).c_str());
      EXPECT_TRUE(pPanel->GetChildren()->Add(pRadio));
      // The vector only borrows the buttons. The panel owns them, so the pointers end with the
      // panel or with their removal from it.
      pButtons->push_back(pRadio);
    }
    // Take {1, 0, 2}: r1 is checked first and r3 then made indeterminate, which leaves r1 alone.
    // In the other order checking r1 would clear r3 and the group would start as {1, 0, 0}.
    for (size_t i = 0; i < states.size(); ++i)
      if (states[i] == ktpMarkupChecked) (*pButtons)[i]->SetIsChecked(ktpMarkupChecked);
    for (size_t i = 0; i < states.size(); ++i)
      if (states[i] == ktpMarkupIndeterminate) (*pButtons)[i]->SetIsChecked(ktpMarkupIndeterminate);
    return pPanel;
  }
  static std::vector<int> States(const std::vector<CKTPMarkupRadioButton*>& buttons) {
    std::vector<int> states;
    for (auto* p : buttons) states.push_back(p->GetIsChecked());
    return states;
  }
  // To be called after Group, so that the events raised while the starting states are set do not
  // enter the log.
  static void RecordAll(CKTPMarkupInputElement* pElement, std::vector<std::wstring>* pLog) {
    RecordEvents(pElement,
                 {CKTPMarkupToggleButton::m_pCheckedEvent, CKTPMarkupToggleButton::m_pUncheckedEvent,
                  CKTPMarkupToggleButton::m_pIndeterminateEvent, CKTPMarkupButtonBase::m_pClickEvent},
                 pLog);
  }
};

// The second button is acted on in each row. From {1, 0, 2} its siblings are cleared first, in
// panel order (r1, then r3), then r2 reports Checked, and a click adds its Click at the end.
// Acting on a button that is already checked leaves it checked and raises no state event.
TEST_F(MarkupRadioButtons, CheckingOneUnchecksItsSiblingsWhateverChecksIt) {
  const struct {
    const char* name;
    std::vector<int> start;
    bool bByScript;  // IsChecked TRUE through automation rather than a click
    std::vector<int> end;
    std::vector<std::wstring> log;
  } rows[] = {
      // The third is indeterminate: it is cleared too.
      {"a click on the second",
       {1, 0, 2},
       false,
       {0, 1, 0},
       {L"r1:Unchecked", L"r3:Unchecked", L"r2:Checked", L"r2:Click"}},
      {"a script checks the second", {1, 0, 2}, true, {0, 1, 0}, {L"r1:Unchecked", L"r3:Unchecked", L"r2:Checked"}},
      {"a click on the checked one", {0, 1, 0}, false, {0, 1, 0}, {L"r2:Click"}},
      {"a script checks the checked one", {0, 1, 0}, true, {0, 1, 0}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<CKTPMarkupRadioButton*> buttons;
    CTestStackPanel* pPanel = Group(row.start, &buttons);
    std::vector<std::wstring> log;
    RecordAll(pPanel, &log);
    // Member 800 is IsChecked. Setting it goes through the same group rule but is not a click, so
    // the script rows have no Click in their logs.
    if (row.bByScript)
      EXPECT_EQ(Call(buttons[1], 800, DISPATCH_PROPERTYPUT, {I4(1)}), S_OK);
    else
      Click(buttons[1]);
    EXPECT_EQ(States(buttons), row.end);
    EXPECT_EQ(log, row.log);
    pPanel->Release();
  }
}

TEST_F(MarkupRadioButtons, RadioButtonsInDifferentPanelsDoNotInteract) {
  CTestStackPanel* pRoot = NewStackPanel(m_pContext);
  std::vector<CKTPMarkupRadioButton*> first, second;
  CTestStackPanel* pFirst = Group({1, 0}, &first, L"a");
  CTestStackPanel* pSecond = Group({0, 1}, &second, L"b");
  // Both groups hang under one root, so it is the parent panel and not the tree that bounds a
  // group.
  ASSERT_TRUE(pRoot->GetChildren()->Add(pFirst));
  ASSERT_TRUE(pRoot->GetChildren()->Add(pSecond));
  // The second group goes from {0, 1} to {1, 0}. Were the groups one, the first would be cleared
  // to {0, 0} as well.
  Click(second[0]);
  EXPECT_EQ(States(first), (std::vector<int>{1, 0}));
  EXPECT_EQ(States(second), (std::vector<int>{1, 0}));
  pRoot->Release();
}

TEST_F(MarkupRadioButtons, AnUncheckedHandlerThatTakesSiblingsOutOfTheGroupLeavesThemAsTheyAre) {
  // The third's own Unchecked handler takes itself and the fourth out of
  // the panel: the third goes with its last reference once its change is
  // done, the fourth (checked too) is no longer in the group and is left.
  std::vector<CKTPMarkupRadioButton*> buttons;
  CTestStackPanel* pPanel = Group({1, 0, 2, 2}, &buttons);
  // A reference for the test, which the auto pointer takes over. Without it the fourth button
  // would go with its removal from the panel and its state could not be read afterwards.
  buttons[3]->AddRef();
  CKTPMarkupAutoPtr<CKTPMarkupRadioButton> pFourth(buttons[3]);
  std::vector<std::wstring> log;
  RecordAll(pPanel, &log);
  CKTPMarkupAutoPtr<CTestDelegate> pRemove(new CTestDelegate([&](CKTPMarkupObject*, CKTPMarkupRoutedEventArgs*) {
    // The same index twice: once the third is out, the fourth has moved from place 3 to place 2.
    pPanel->GetChildren()->RemoveAt(2);
    pPanel->GetChildren()->RemoveAt(2);
  }));
  buttons[2]->AddHandler(CKTPMarkupToggleButton::m_pUncheckedEvent, pRemove);
  Click(buttons[1]);
  EXPECT_EQ(pPanel->GetChildren()->GetCount(), 2);
  // buttons[2] is left out of these checks on purpose, since its pointer is no longer valid after
  // the removal.
  EXPECT_EQ(buttons[0]->GetIsChecked(), 0);
  EXPECT_EQ(buttons[1]->GetIsChecked(), 1);
  EXPECT_EQ(pFourth->GetIsChecked(), 2);
  // The panel still hears r3:Unchecked although r3 leaves it during that event, and there is no
  // r4:Unchecked because the fourth was out of the group before its turn.
  EXPECT_EQ(log, (std::vector<std::wstring>{L"r1:Unchecked", L"r3:Unchecked", L"r2:Checked", L"r2:Click"}));
  pPanel->Release();
}

// ---- automation -----------------------------------------------------------------------------

TEST_F(MarkupButtons, IsPressedWrittenByAScriptChangesNothing) {
  // One pass with a released button and one with a pressed one. Each writes the opposite value, so
  // a write that took effect would show in both.
  for (BOOL bPressed : {FALSE, TRUE}) {
    CKTPMarkupButton* pButton = New<CKTPMarkupButton>();
    if (bPressed) {
      Step(pButton, Mouse::kEnter);
      Step(pButton, Mouse::kDown);
    }
    // The write reports success and is then ignored, so a script that tries it gets no error.
    EXPECT_EQ(Call(pButton, 700, DISPATCH_PROPERTYPUT, {Bool(!bPressed)}), S_OK);
    EXPECT_EQ(pButton->IsPressed(), bPressed);
    VARIANT result;
    EXPECT_EQ(Call(pButton, 700, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    // Compared as truth values because VARIANT_TRUE is -1 and TRUE is 1.
    EXPECT_EQ(result.boolVal != VARIANT_FALSE, bPressed != FALSE);
    // The pressed pass never releases the mouse button, so the capture is still with this element
    // and is given back before the element goes.
    m_pContext->ReleaseCapture();
    pButton->Release();
  }
}

TEST_F(MarkupButtons, TheAutomationMembersReadTheirEventsAndTakeValuesAndAClickHandler) {
  CKTPMarkupCheckBox* pBox = New<CKTPMarkupCheckBox>();
  // Each event is a member under its own number. Reading it gives the event object itself, the
  // same pointer the static event hands out, and writing it is refused.
  const struct {
    DISPID dispid;
    CKTPMarkupRoutedEvent* pEvent;
  } events[] = {{701, CKTPMarkupButtonBase::m_pClickEvent},
                {802, CKTPMarkupToggleButton::m_pCheckedEvent},
                {803, CKTPMarkupToggleButton::m_pIndeterminateEvent},
                {804, CKTPMarkupToggleButton::m_pUncheckedEvent}};
  for (const auto& e : events) {
    VARIANT result;
    ASSERT_EQ(Call(pBox, e.dispid, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    EXPECT_EQ(result.pdispVal, e.pEvent->GetIDispatch(FALSE)) << e.dispid;
    ::VariantClear(&result);
    EXPECT_NE(Call(pBox, e.dispid, DISPATCH_PROPERTYPUT, {markup_input_test::Dispatch(nullptr)}), S_OK) << e.dispid;
  }
  // IsThreeState is turned on first and read back through the element, which proves that the write
  // reached the property.
  EXPECT_EQ(Call(pBox, 801, DISPATCH_PROPERTYPUT, {Bool(TRUE)}), S_OK);
  EXPECT_TRUE(pBox->IsThreeState());
  EXPECT_EQ(Call(pBox, 800, DISPATCH_PROPERTYPUT, {I4(2)}), S_OK);
  VARIANT state;
  EXPECT_EQ(Call(pBox, 800, DISPATCH_PROPERTYGET, {}, &state), S_OK);
  // A number and not a VT_BOOL, as a boolean has no room for the third state.
  EXPECT_EQ(state.vt, VT_I4);
  EXPECT_EQ(state.lVal, 2);

  // A script function as the Click handler: called per click, removed by
  // an empty value, its references given back.
  CTestFunction function;
  // The function lives on the stack, so the check box must hold no reference to it when the test
  // ends. The count is checked for that below.
  EXPECT_EQ(Call(pBox, 1701, DISPATCH_PROPERTYPUT, {markup_input_test::Dispatch(&function)}), S_OK);
  Click(pBox);
  EXPECT_EQ(function.m_nCalls, 1);
  VARIANT empty;
  ::VariantInit(&empty);
  // VT_EMPTY takes the handler off. The next click then leaves the call count at 1.
  EXPECT_EQ(Call(pBox, 1701, DISPATCH_PROPERTYPUT, {empty}), S_OK);
  Click(pBox);
  EXPECT_EQ(function.m_nCalls, 1);
  EXPECT_EQ(function.m_nRefs, 1u);
  pBox->Release();
}

}  // namespace
