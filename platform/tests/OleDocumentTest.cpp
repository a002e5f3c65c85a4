// Documents with embedded-object items: the item list and who deletes what,
// the item states over an object, the in-place and selected items, and the
// object-verb menu item built from what an object (a stand-in here, possibly
// a hostile one) lists as its verbs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/testkit/OleObjectStandIn.h"
#include "platform/platform.h"

namespace {

// ---- a stand-in object ------------------------------------------------------------

struct VerbEntry {
  // May be negative. The menu command is ID_OLE_VERB_FIRST plus this number, so verb 1 gets
  // ID_OLE_VERB_FIRST + 1.
  LONG number;
  const wchar_t* name;  // null: the object hands out no name
  UINT menuFlags = 0;
  // By default the verb is meant for the container's menu; 0 makes it one that must stay hidden.
  DWORD attributes = OLEVERBATTRIB_ONCONTAINERMENU;
};

// Copies into COM task memory, because the receiver of a verb or type name frees it with
// CoTaskMemFree. Null stays null and stands for a missing name.
wchar_t* taskString(const wchar_t* text) {
  if (text == nullptr) return nullptr;
  // Counts the terminator: "&Edit" needs 6 characters, 12 bytes.
  const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
  auto* copy = static_cast<wchar_t*>(::CoTaskMemAlloc(bytes));
  memcpy(copy, text, bytes);
  return copy;
}

// Hands out the verbs one at a time; an endless one repeats them for ever.
class VerbEnumerator final : public IEnumOLEVERB {
 public:
  // Holds its own copy of the verbs, so later changes to the object's list do not reach an
  // enumeration under way.
  VerbEnumerator(std::vector<VerbEntry> verbs, bool endless) : m_verbs(std::move(verbs)), m_endless(endless) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    // The output is cleared even on refusal, as COM requires, so the caller is not left with a
    // stale pointer.
    if (riid != IID_IUnknown && riid != IID_IEnumOLEVERB) return (*ppv = nullptr), E_NOINTERFACE;
    *ppv = this;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is copied out because m_refs is gone once the object has deleted itself.
    const ULONG refs = --m_refs;
    if (refs == 0) delete this;
    return refs;
  }
  HRESULT STDMETHODCALLTYPE Next(ULONG celt, OLEVERB* rgelt, ULONG* pFetched) override {
    ULONG fetched = 0;
    // The check for an empty list holds for the endless case too: without it the remainder below
    // would divide by zero.
    while (fetched < celt && !m_verbs.empty() && (m_endless || m_next < m_verbs.size())) {
      // The counter runs on and only the index wraps: with three verbs, a counter of 4 gives entry
      // 1. Without endless the loop stops before any wrap.
      const VerbEntry& entry = m_verbs[m_next++ % m_verbs.size()];
      rgelt[fetched++] = OLEVERB{entry.number, taskString(entry.name), entry.menuFlags, entry.attributes};
    }
    if (pFetched != nullptr) *pFetched = fetched;
    // S_FALSE reports a short batch: asked for 4 with 3 left, it hands out 3 and returns S_FALSE.
    // The entries handed out are still valid and their names belong to the caller.
    return fetched == celt ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reset() override { return (m_next = 0), S_OK; }
  HRESULT STDMETHODCALLTYPE Clone(IEnumOLEVERB**) override { return E_NOTIMPL; }

 private:
  // Starts with the reference that EnumVerbs gives its caller, so that caller's last Release
  // deletes the enumerator.
  ULONG m_refs = 1;
  std::vector<VerbEntry> m_verbs;
  bool m_endless;
  size_t m_next = 0;
};

// Counts its references; answers the verb and type-name questions from its fields.
class StandInObject : public ole_test::COleObjectStandIn {
 public:
  HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** ppEnum) override {
    *ppEnum = nullptr;
    // Covers success codes such as OLE_S_USEREG as well. The enumerator is null then, so a caller
    // that tests only for failure would use a null pointer.
    if (enumResult != S_OK) return enumResult;
    *ppEnum = new VerbEnumerator(verbs, endless);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetUserType(DWORD form, LPOLESTR* ppName) override {
    *ppName = nullptr;
    // Only the short form is answered. A null typeName plays an object that cannot tell its name.
    if (form != USERCLASSTYPE_SHORT || typeName == nullptr) return E_FAIL;
    *ppName = taskString(typeName);
    return S_OK;
  }

  std::vector<VerbEntry> verbs;
  bool endless = false;
  HRESULT enumResult = S_OK;
  const wchar_t* typeName = L"Sheet";
};

// ---- documents and items ------------------------------------------------------------

// An item that writes its name into a shared list when it goes.
class CCountedItem : public COleClientItem {
 public:
  CCountedItem(COleDocument* pDoc, const char* name, std::vector<std::string>* pDeleted)
      : COleClientItem(pDoc), m_name(name), m_pDeleted(pDeleted) {}
  // Written by the destructor, so the list shows both which items were deleted and in what order.
  ~CCountedItem() override { m_pDeleted->push_back(m_name); }

 private:
  std::string m_name;
  // Borrowed from the test. It must outlive the items, which is why the test declares it ahead of
  // the documents.
  std::vector<std::string>* m_pDeleted;
};

std::vector<COleClientItem*> itemsOf(const COleDocument& doc) {
  std::vector<COleClientItem*> items;
  // The limit of 10 ends the walk if the list were ever linked in a circle, so the test would fail
  // on the comparison instead of hanging.
  for (POSITION position = doc.GetStartPosition(); position != nullptr && items.size() < 10;)
    items.push_back(doc.GetNextClientItem(position));
  return items;
}

TEST(OleDocumentTest, ListsItsItemsAndDeletesTheOnesLeftWhenItGoes) {
  std::vector<std::string> deleted;
  // Both documents are on the heap so that the test chooses when each one goes and can look at the
  // list of deletions in between.
  auto* pOther = new COleDocument;
  auto* pDoc = new COleDocument;
  // Passing the document to the constructor puts the item on its list, and the document then owns
  // it. The pointers kept here are only for comparison.
  auto* pFirst = new CCountedItem(pDoc, "first", &deleted);
  auto* pSecond = new CCountedItem(pDoc, "second", &deleted);
  auto* pThird = new CCountedItem(pDoc, "third", &deleted);
  EXPECT_EQ(itemsOf(*pDoc), (std::vector<COleClientItem*>{pFirst, pSecond, pThird}));

  delete pSecond;  // takes itself off the list
  EXPECT_EQ(itemsOf(*pDoc), (std::vector<COleClientItem*>{pFirst, pThird}));
  pOther->AddItem(pThird);  // moves between documents
  EXPECT_EQ(pThird->GetDocument(), pOther);
  EXPECT_EQ(itemsOf(*pDoc), (std::vector<COleClientItem*>{pFirst}));
  pDoc->AddItem(pFirst);  // already listed: still once
  EXPECT_EQ(itemsOf(*pDoc), (std::vector<COleClientItem*>{pFirst}));

  delete pDoc;
  // "third" is missing because the move took it off this document's list; "second" was deleted by
  // hand earlier.
  EXPECT_EQ(deleted, (std::vector<std::string>{"second", "first"}));
  delete pOther;
  EXPECT_EQ(deleted, (std::vector<std::string>{"second", "first", "third"}));
}

TEST(OleClientItemTest, StatesFollowTheObjectItHolds) {
  StandInObject object;
  COleClientItem item;
  EXPECT_EQ(item.GetItemState(), COleClientItem::emptyState);
  EXPECT_FALSE(item.SetItemState(COleClientItem::loadedState));  // nothing to load

  item.AttachOleObject(&object);
  EXPECT_EQ(object.refs, 2u);
  EXPECT_EQ(item.GetItemState(), COleClientItem::loadedState);
  struct Case {
    UINT state;
    BOOL accepted;
    UINT after;
  } cases[] = {
      {COleClientItem::openState, TRUE, COleClientItem::openState},
      {COleClientItem::activeState, TRUE, COleClientItem::activeState},
      {COleClientItem::activeUIState, TRUE, COleClientItem::activeUIState},
      {5, FALSE, COleClientItem::activeUIState},
      {0xFFFFFFFF, FALSE, COleClientItem::activeUIState},
      {COleClientItem::emptyState, FALSE, COleClientItem::activeUIState},  // it holds an object
      {COleClientItem::loadedState, TRUE, COleClientItem::loadedState},
  };
  // The rows run in order on one item, so what a refused row leaves behind comes from the row
  // before: state 5 is refused and activeUIState stays from the third row.
  for (const Case& c : cases) {
    EXPECT_EQ(item.SetItemState(c.state), c.accepted) << c.state;
    EXPECT_EQ(item.GetItemState(), c.after) << c.state;
  }

  item.AttachOleObject(&object);  // the same object again keeps one reference
  EXPECT_EQ(object.refs, 2u);
  item.AttachOleObject(nullptr);
  EXPECT_EQ(object.refs, 1u);
  EXPECT_EQ(item.GetItemState(), COleClientItem::emptyState);
  {
    COleDocObjectItem docObject;
    docObject.AttachOleObject(&object);
    EXPECT_TRUE(docObject.IsKindOf(RUNTIME_CLASS(COleClientItem)));
    EXPECT_TRUE(docObject.IsKindOf(RUNTIME_CLASS(COleDocObjectItem)));
    // The runtime class chain leads from derived to base only, so a plain item does not count as a
    // document object.
    EXPECT_FALSE(item.IsKindOf(RUNTIME_CLASS(COleDocObjectItem)));
  }
  EXPECT_EQ(object.refs, 1u);  // released with the item
}

// A plain top-level window with one child, destroyed with the object.
struct WindowPair {
  WindowPair() {
    // Made with the plain API, so no permanent object exists for these windows and
    // CWnd::FromHandle gives temporary ones.
    frame = ::CreateWindowExW(0, L"STATIC", L"frame", WS_OVERLAPPED, 0, 0, 200, 150, nullptr, nullptr, nullptr, nullptr);
    view = ::CreateWindowExW(0, L"STATIC", L"view", WS_CHILD, 0, 0, 100, 100, frame, nullptr, nullptr, nullptr);
  }
  ~WindowPair() {
    // A test may have destroyed the frame already. The view needs no call of its own, since a
    // child goes with its parent.
    if (::IsWindow(frame)) ::DestroyWindow(frame);
  }
  HWND frame;
  HWND view;
};

TEST(OleDocumentTest, FindsTheItemActiveInPlaceInAViewOrItsFrame) {
  // Declared before the document, so it is destructed after it: the document's items must release
  // the object while it still exists.
  StandInObject object;
  WindowPair windows;
  WindowPair elsewhere;
  ASSERT_NE(windows.view, nullptr);
  COleDocument doc;
  auto* pLoaded = new COleClientItem(&doc);
  pLoaded->AttachOleObject(&object);
  auto* pActive = new COleDocObjectItem(&doc);
  pActive->AttachOleObject(&object);
  CWnd* pView = CWnd::FromHandle(windows.view);
  CWnd* pFrame = CWnd::FromHandle(windows.frame);
  CWnd* pElsewhere = CWnd::FromHandle(elsewhere.view);

  EXPECT_EQ(doc.GetInPlaceActiveItem(pView), nullptr);  // nothing active yet
  ASSERT_TRUE(pActive->SetItemState(COleClientItem::activeUIState, pView));
  EXPECT_EQ(pActive->GetInPlaceWindow(), pView);
  // The item was activated in the view, but asking with the frame finds it too, because the view
  // is the frame's child. The view of the other pair must not find it.
  COleClientItem* found = doc.GetInPlaceActiveItem(pFrame);
  EXPECT_EQ(found, pActive);
  EXPECT_TRUE(found != nullptr && found->IsKindOf(RUNTIME_CLASS(COleDocObjectItem)));
  EXPECT_EQ(doc.GetInPlaceActiveItem(pView), pActive);
  EXPECT_EQ(doc.GetInPlaceActiveItem(pElsewhere), nullptr);
  EXPECT_EQ(doc.GetInPlaceActiveItem(nullptr), nullptr);

  // An open object runs in a window of its own, so the change must clear the in-place window even
  // though a view is passed along.
  ASSERT_TRUE(pActive->SetItemState(COleClientItem::openState, pView));  // left the place
  EXPECT_EQ(doc.GetInPlaceActiveItem(pFrame), nullptr);
  EXPECT_EQ(pActive->GetInPlaceWindow(), nullptr);

  // Being active without its user interface also counts as in place. The item found is now the
  // other one, which shows that the search goes by state and not by position or class.
  ASSERT_TRUE(pLoaded->SetItemState(COleClientItem::activeState, pView));
  EXPECT_EQ(doc.GetInPlaceActiveItem(pFrame), pLoaded);
  ::DestroyWindow(windows.frame);  // the window goes: the item answers for no window
  // Nobody told the item that its window was destroyed, so it has to notice this when asked.
  EXPECT_EQ(pLoaded->GetInPlaceWindow(), nullptr);
  EXPECT_EQ(doc.GetInPlaceActiveItem(pElsewhere), nullptr);
}

// A view that shows as selected the items it is told to.
class CSelectingView : public CView {
 public:
  void OnDraw(CDC*) override {}
  BOOL IsSelected(const CObject* pDocItem) const override {
    for (const CObject* pSelected : selected)
      if (pSelected == pDocItem) return TRUE;
    return FALSE;
  }
  // Borrowed pointers, which may name items of no document at all; the view does not check them.
  std::vector<const CObject*> selected;
};

TEST(OleDocumentTest, ThePrimarySelectedItemIsTheOnlySelectedOne) {
  COleDocument doc;
  auto* pFirst = new COleClientItem(&doc);
  auto* pSecond = new COleClientItem(&doc);
  COleClientItem stranger;  // not the document's: never its selection
  CSelectingView view;
  struct Case {
    std::vector<const CObject*> selected;
    COleClientItem* primary;
  } cases[] = {
      {{}, nullptr},
      {{pSecond}, pSecond},
      {{pFirst, pSecond}, nullptr},
      {{&stranger}, nullptr},
      {{&stranger, pFirst}, pFirst},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    view.selected = cases[i].selected;
    // The document asks the view about its own items. With pFirst and pSecond selected there is no
    // single answer, so the result is null, while the stranger beside pFirst does not count and
    // leaves pFirst.
    EXPECT_EQ(doc.GetPrimarySelectedItem(&view), cases[i].primary) << i;
  }
  EXPECT_EQ(doc.GetPrimarySelectedItem(nullptr), nullptr);
}

// ---- the object-verb menu item -----------------------------------------------------

struct MenuItem {
  std::wstring text;
  UINT id;
  UINT state;  // as GetMenuState reports it (a submenu's count in the high byte)
  HMENU subMenu;
};

MenuItem itemAt(HMENU hMenu, int position) {
  // Zeroed, so an item without text, such as a separator, reads as an empty string.
  wchar_t text[300] = {};
  ::GetMenuStringW(hMenu, position, text, static_cast<int>(std::size(text)), MF_BYPOSITION);
  // GetMenuItemID gives -1 for an item that opens a submenu, which is why the tables expect
  // UINT(-1) there.
  return {text, ::GetMenuItemID(hMenu, position), ::GetMenuState(hMenu, position, MF_BYPOSITION),
          ::GetSubMenu(hMenu, position)};
}

// A one-item menu holding the marker the verbs replace.
void makeMarkerMenu(CMenu& menu) {
  // An ASSERT in a helper needs a void function, so the menu is filled in through a reference and
  // not returned.
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, ID_OLE_VERB_FIRST, L"<<OLE VERBS GO HERE>>");
}

TEST(OleEditMenuTest, TheItemBecomesTheObjectsVerbs) {
  struct Case {
    const char* what;
    std::vector<VerbEntry> verbs;
    const wchar_t* typeName;
    // The verb loses its mnemonic, because "&Object" supplies the one the item shows. The type
    // name is literal text, so "R&D" must become "R&&D", while a doubled ampersand in a verb is
    // already escaped and stays.
    std::wstring text;
    UINT id;  // the item's command; -1 when it opens a submenu
    UINT state;
  } cases[] = {
      {"no verb", {}, L"Sheet", L"Sheet &Object", ID_OLE_VERB_FIRST, 0},
      {"one verb", {{0, L"&Edit"}}, L"Sheet", L"Edit Sheet &Object", ID_OLE_VERB_FIRST, 0},
      {"one greyed verb", {{1, L"&Play", MF_GRAYED}}, L"Clip", L"Play Clip &Object", ID_OLE_VERB_FIRST + 1,
       MF_GRAYED},
      {"no type name", {{0, L"&Edit"}}, nullptr, L"Edit &Object", ID_OLE_VERB_FIRST, 0},
      {"ampersands in the names", {{0, L"Save && &Edit"}}, L"R&D", L"Save && Edit R&&D &Object", ID_OLE_VERB_FIRST,
       0},
      {"three verbs", {{0, L"&Edit"}, {1, L"&Open"}, {2, L"&Print"}}, L"Sheet", L"Sheet &Object", UINT(-1), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StandInObject object;
    object.verbs = c.verbs;
    object.typeName = c.typeName;
    COleClientItem item;
    item.AttachOleObject(&object);
    CMenu menu;
    makeMarkerMenu(menu);
    AfxOleSetEditMenu(&item, &menu, 0, ID_OLE_VERB_FIRST, ID_OLE_VERB_LAST);
    ASSERT_EQ(menu.GetMenuItemCount(), 1);
    const MenuItem result = itemAt(menu, 0);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(result.id, c.id);
    // Only the greyed bit is compared, as the high byte holds a submenu's item count and would
    // spoil a full comparison.
    EXPECT_EQ(result.state & MF_GRAYED, c.state);
    EXPECT_EQ(result.subMenu != nullptr, c.id == UINT(-1));
    item.AttachOleObject(nullptr);
    EXPECT_EQ(object.refs, 1u);
  }
}

TEST(OleEditMenuTest, SeveralVerbsOpenASubmenuWithTheirCommandsAndConvert) {
  StandInObject object;
  object.verbs = {{0, L"&Edit"}, {1, L"&Open"}, {2, L"&Print", MF_GRAYED}};
  COleClientItem item;
  item.AttachOleObject(&object);
  CMenu menu;
  makeMarkerMenu(menu);
  // A neighbour that must keep its place and text when the item before it is replaced.
  menu.AppendMenu(MF_STRING, 100, L"After");
  constexpr UINT kConvert = 0xE218;

  // With a convert command, a separator and "&Convert..." follow the verbs: three verbs make five
  // items. The later call leaves the argument out, so two verbs make two items.
  AfxOleSetEditMenu(&item, &menu, 0, ID_OLE_VERB_FIRST, ID_OLE_VERB_LAST, kConvert);
  ASSERT_EQ(menu.GetMenuItemCount(), 2);
  EXPECT_EQ(itemAt(menu, 1).text, L"After");
  HMENU hVerbs = ::GetSubMenu(menu, 0);
  ASSERT_NE(hVerbs, nullptr);
  const struct {
    std::wstring text;
    UINT id;
    UINT state;
  } expected[] = {
      {L"&Edit", ID_OLE_VERB_FIRST, 0},
      {L"&Open", ID_OLE_VERB_FIRST + 1, 0},
      {L"&Print", ID_OLE_VERB_FIRST + 2, MF_GRAYED},
      {L"", 0, MF_SEPARATOR},
      {L"&Convert...", kConvert, 0},
  };
  ASSERT_EQ(::GetMenuItemCount(hVerbs), static_cast<int>(std::size(expected)));
  for (int i = 0; i < static_cast<int>(std::size(expected)); ++i) {
    const MenuItem verb = itemAt(hVerbs, i);
    EXPECT_EQ(verb.text, expected[i].text) << i;
    EXPECT_EQ(verb.id, expected[i].id) << i;
    // A separator may read as greyed too: only its kind counts.
    const UINT kind = (verb.state & MF_SEPARATOR) != 0 ? UINT(MF_SEPARATOR) : verb.state & MF_GRAYED;
    EXPECT_EQ(kind, expected[i].state) << i;
  }

  // Set again, the item opens a new submenu and the old one is gone.
  object.verbs = {{0, L"&Edit"}, {1, L"&Open"}};
  AfxOleSetEditMenu(&item, &menu, 0, ID_OLE_VERB_FIRST, ID_OLE_VERB_LAST);
  HMENU hNewVerbs = ::GetSubMenu(menu, 0);
  ASSERT_NE(hNewVerbs, nullptr);
  EXPECT_EQ(::GetMenuItemCount(hNewVerbs), 2);
  // Windows may give the new submenu the old handle value. IsMenu would then be true for the new
  // menu and say nothing about the old one.
  if (hNewVerbs != hVerbs) {
    EXPECT_FALSE(::IsMenu(hVerbs));
  }

  // Without an object it is a greyed "&Object" again, and the submenu goes too.
  AfxOleSetEditMenu(nullptr, &menu, 0, ID_OLE_VERB_FIRST, ID_OLE_VERB_LAST);
  const MenuItem empty = itemAt(menu, 0);
  EXPECT_EQ(empty.text, L"&Object");
  EXPECT_EQ(empty.subMenu, nullptr);
  EXPECT_NE(empty.state & MF_GRAYED, 0u);
  EXPECT_FALSE(::IsMenu(hNewVerbs));
  EXPECT_EQ(menu.GetMenuItemCount(), 2);
}

TEST(OleEditMenuTest, AHostileVerbListGivesAtMostTheVerbRange) {
  struct Case {
    const char* what;
    bool endless;
    HRESULT enumResult;
    UINT rangeLast;
  } cases[] = {
      {"forty verbs", false, S_OK, ID_OLE_VERB_LAST},
      {"verbs without end", true, S_OK, ID_OLE_VERB_LAST},
      {"default range", false, S_OK, 0},
      {"a range of four", true, S_OK, ID_OLE_VERB_FIRST + 3},
      {"enumeration fails", false, E_OUTOFMEMORY, ID_OLE_VERB_LAST},
      {"verbs left to a class the registry lacks", false, OLE_S_USEREG, ID_OLE_VERB_LAST},
  };
  // Numbers from -3 to 36, every third without a name, two owner-drawn
  // popups, a repeat of number 2 and one not meant for the container's menu.
  std::vector<VerbEntry> hostile;
  // Forty entries. The remainder test also catches -3 and 0, so these have no name, like 3, 6 and
  // so on.
  for (LONG n = -3; n < 37; ++n)
    hostile.push_back({n, n % 3 == 0 ? nullptr : L"&Verb", n == 5 || n == 7 ? UINT(MF_OWNERDRAW | MF_POPUP) : 0u});
  hostile.push_back({2, L"Again"});
  hostile.push_back({4, L"Hidden", 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StandInObject object;
    object.verbs = hostile;
    // An endless enumerator does not report an end, so the menu builder has to stop by its own
    // limit; otherwise the test would hang here.
    object.endless = c.endless;
    object.enumResult = c.enumResult;
    COleClientItem item;
    item.AttachOleObject(&object);
    CMenu menu;
    makeMarkerMenu(menu);
    AfxOleSetEditMenu(&item, &menu, 0, ID_OLE_VERB_FIRST, c.rangeLast);

    // A rangeLast of 0 asks for the default range, which is expected to end at ID_OLE_VERB_LAST.
    const UINT last = c.rangeLast == 0 ? ID_OLE_VERB_LAST : c.rangeLast;
    ASSERT_EQ(menu.GetMenuItemCount(), 1);
    HMENU hVerbs = ::GetSubMenu(menu, 0);
    // Compares with S_OK because OLE_S_USEREG is a success code that still brings no verbs. The
    // item must then be a plain command with the id of verb 0.
    if (c.enumResult != S_OK) {  // no verbs: the item sends the primary verb
      EXPECT_EQ(hVerbs, nullptr);
      EXPECT_EQ(itemAt(menu, 0).id, ID_OLE_VERB_FIRST);
      continue;
    }
    ASSERT_NE(hVerbs, nullptr);
    const int count = ::GetMenuItemCount(hVerbs);
    EXPECT_GE(count, 1);
    // The number of ids in the range is the upper limit: ID_OLE_VERB_FIRST + 3 allows at most 4
    // items, for verbs 0 to 3.
    EXPECT_LE(count, static_cast<int>(last - ID_OLE_VERB_FIRST + 1));
    std::vector<UINT> ids;
    for (int i = 0; i < count; ++i) {
      const MenuItem verb = itemAt(hVerbs, i);
      EXPECT_GE(verb.id, ID_OLE_VERB_FIRST) << i;
      EXPECT_LE(verb.id, last) << i;
      // Verbs 5 and 7 ask for MF_POPUP and MF_OWNERDRAW. Passed on to the menu, the first would
      // make Windows take the command id for a menu handle and the second would make it treat the
      // name as owner data, so both flags must be dropped.
      EXPECT_EQ(verb.subMenu, nullptr) << i;
      EXPECT_EQ(::GetMenuState(hVerbs, i, MF_BYPOSITION) & MF_OWNERDRAW, 0u) << i;
      EXPECT_EQ(verb.text, L"&Verb") << i;  // never the repeat nor the hidden one
      for (UINT seen : ids) EXPECT_NE(seen, verb.id) << i;
      ids.push_back(verb.id);
    }
    // Named verbs 1, 2, 4, 5, 7, 8, 10, 11, 13, 14 lie in the sixteen ids.
    if (last == ID_OLE_VERB_LAST) {
      // Ids for 0 to 15 less the six nameless multiples of 3 leave 10. Negative numbers and those
      // from 16 up fall outside the range.
      EXPECT_EQ(count, 10);
    }
    EXPECT_EQ(object.refs, 2u);
  }
}

TEST(OleEditMenuTest, APositionBeyondTheMenuOrNoMenuChangesNothing) {
  StandInObject object;
  object.verbs = {{0, L"&Edit"}};
  COleClientItem item;
  item.AttachOleObject(&object);
  CMenu menu;
  makeMarkerMenu(menu);
  // The menu has one item, so 1 is the first position past its end. The next call uses 0xFFFFFFFF,
  // which would be -1 if the position were taken as signed.
  AfxOleSetEditMenu(&item, &menu, 1, ID_OLE_VERB_FIRST, ID_OLE_VERB_LAST);
  AfxOleSetEditMenu(&item, &menu, 0xFFFFFFFF, ID_OLE_VERB_FIRST, ID_OLE_VERB_LAST);
  AfxOleSetEditMenu(&item, nullptr, 0, ID_OLE_VERB_FIRST, ID_OLE_VERB_LAST);
  CMenu unmade;
  // This menu object exists but has no handle, unlike the null pointer above, and must be turned
  // away as well.
  AfxOleSetEditMenu(&item, &unmade, 0, ID_OLE_VERB_FIRST, ID_OLE_VERB_LAST);
  ASSERT_EQ(menu.GetMenuItemCount(), 1);
  // The marker text is still there, so none of the four calls touched the item.
  EXPECT_EQ(itemAt(menu, 0).text, L"<<OLE VERBS GO HERE>>");
}

}  // namespace
