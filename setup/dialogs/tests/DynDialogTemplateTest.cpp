// The template DoModal writes: its exact bytes for a small dialog, every
// control type as an in-template item, the default rows and bounds, control
// ids and the template's font size.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "setup/dialogs/DynDialogEx.h"

namespace {

// Exposes the template DoModal would write, without running it.
class TemplateProbe : public CDynDialogEx {
 public:
  using CDynDialogEx::CDynDialogEx;
  // Planning comes first because it yields the size, and writing then fills a buffer of exactly
  // that size. The buffer starts zeroed, so alignment gaps the writer skips compare as 0.
  std::vector<BYTE> Bytes() {
    TemplatePlan plan = PlanTemplate();
    std::vector<BYTE> bytes(plan.size, 0);
    WriteTemplate(bytes.data(), plan);
    return bytes;
  }
  const DLGTEMPLATE& Header() { return GetTemplateHeader(); }
};

// Little-endian byte builder for expected templates.
struct Bytes {
  // Each method returns the builder itself, so a chain of calls reads in the order of the bytes.
  std::vector<BYTE> b;
  Bytes& w(WORD v) {
    b.push_back(LOBYTE(v));
    b.push_back(HIBYTE(v));
    return *this;
  }
  // Low word first: 0x10C80040 becomes 40 00 C8 10.
  Bytes& d(DWORD v) { return w(LOWORD(v)).w(HIWORD(v)); }
  Bytes& s(const wchar_t* text) {
    for (; *text; ++text) w(*text);
    return w(0);
  }
  // Each item of a dialog template has to start on a 4-byte boundary, counted from the template's
  // start.
  Bytes& align4() {
    while (b.size() % 4) b.push_back(0);
    return *this;
  }
};

// Reads a template back, field by field.
struct Reader {
  // Only a reference, so the vector has to outlive the reader. Access goes through at(), so a
  // template that is too short throws and fails the test instead of reading past its end.
  const std::vector<BYTE>& b;
  size_t at = 0;
  WORD w() {
    WORD v = static_cast<WORD>(b.at(at) | (b.at(at + 1) << 8));
    at += 2;
    return v;
  }
  DWORD d() {
    // The low word is read in a statement of its own: with both w() calls in one expression, their
    // order would be unspecified and the halves could be swapped.
    DWORD lo = w();
    return lo | (static_cast<DWORD>(w()) << 16);
  }
  std::wstring s() {
    std::wstring text;
    for (WORD c = w(); c != 0; c = w()) text.push_back(static_cast<wchar_t>(c));
    return text;
  }
  // Rounds up to the next multiple of 4: 22 becomes 24, and 24 stays.
  void align4() { at = (at + 3) & ~static_cast<size_t>(3); }
};

TEST(DynDialogTemplate, SmallDialogHasTheExactBytes) {
  TemplateProbe dialog;
  dialog.SetWindowTitle(L"A%d");
  dialog.SetFontSize(8);
  RECT button{10, 20, 60, 34};
  RECT list{5, 40, 105, 90};
  dialog.AddTemplateItem(L"BUTTON", L"Go", WS_CHILD | WS_VISIBLE, 0, &button, 300);
  dialog.AddTemplateItem(L"SysListView32", L"", WS_CHILD | WS_BORDER, WS_EX_CLIENTEDGE, &list, 301);

  Bytes expected;
  // Bounds: x = min(0, 10, 5) = 0, cx = 105 + 5; y = 0, cy = 90 + 5.
  expected.d(0x10C80040).d(WS_EX_DLGMODALFRAME).w(2).w(0).w(0).w(110).w(95);
  // Two zero words stand for no menu and the default dialog class. Title, point size and face
  // follow, and the % in the title is plain text.
  expected.w(0).w(0).s(L"A%d").w(8).s(L"MS Shell Dlg 2");
  // Items store width and height, not the right and bottom edges: 60 - 10 = 50 and 34 - 20 = 14.
  // 0xFFFF announces that a class atom follows instead of a name, and the last zero means no
  // creation data.
  expected.align4().d(WS_CHILD | WS_VISIBLE).d(0).w(10).w(20).w(50).w(14).w(300).w(0xFFFF).w(128).s(L"Go").w(0);
  expected.align4().d(WS_CHILD | WS_BORDER).d(WS_EX_CLIENTEDGE).w(5).w(40).w(100).w(50).w(301);
  // A class without an atom is written by name. Nothing is padded after the last item, so align4
  // comes before items only.
  expected.s(L"SysListView32").s(L"").w(0);
  EXPECT_EQ(dialog.Bytes(), expected.b);
}

struct TypeCase {
  const wchar_t* className;
  int type;
};

// The last two entries get type 0: the lookup is sensitive to case, and an unknown class is still
// accepted and written by name.
const TypeCase kTypeCases[] = {
    {L"BUTTON", 128},
    {L"EDIT", 129},
    {L"STATIC", 130},
    {L"LISTBOX", 131},
    {L"SCROLLBAR", 132},
    {L"COMBOBOX", 133},
    {L"msctls_updown32", 134},
    {L"msctls_progress32", 135},
    {L"msctls_trackbar32", 136},
    {L"msctls_hotkey32", 137},
    {L"SysListView32", 138},
    {L"SysTreeView32", 139},
    {L"SysTabControl32", 140},
    {L"SysAnimate32", 141},
    {L"RICHEDIT", 142},
    {L"SysDateTimePick32", 143},
    {L"SysMonthCal32", 144},
    {L"SysIPAddress32", 145},
    {L"ComboBoxEx32", 146},
    {L"Button", 0},
    {L"MyOwnClass", 0},
};

TEST(DynDialogTemplate, EveryControlTypeIsWrittenWithItsClass) {
  TemplateProbe dialog;
  dialog.SetWindowTitle(L"All types");
  int i = 0;
  for (const TypeCase& c : kTypeCases) {
    // The fields differ from item to item, so a swapped or shifted one shows up. Item 3 has the
    // rectangle 3, 6, 43, 19 and is read back as x 3, y 6, width 40, height 13.
    RECT rect{i, 2 * i, i + 40, 2 * i + 10 + i};
    dialog.AddTemplateItem(c.className, (L"T" + std::to_wstring(i)).c_str(), WS_CHILD | WS_VISIBLE | i, 0x10 * i, &rect,
                           500 + i);
    ++i;
  }
  const std::vector<BYTE> bytes = dialog.Bytes();
  Reader r{bytes};
  EXPECT_EQ(r.d(), 0x10C80040u);
  EXPECT_EQ(r.d(), static_cast<DWORD>(WS_EX_DLGMODALFRAME));
  EXPECT_EQ(r.w(), std::size(kTypeCases));
  r.at += 8;  // bounds
  EXPECT_EQ(r.w(), 0);
  EXPECT_EQ(r.w(), 0);
  EXPECT_EQ(r.s(), L"All types");
  EXPECT_EQ(r.w(), 8) << "no font given: -11 pixels is 8 points";
  EXPECT_EQ(r.s(), L"MS Shell Dlg 2");
  i = 0;
  for (const TypeCase& c : kTypeCases) {
    SCOPED_TRACE(c.className);
    EXPECT_EQ(dialog.GetItem(i)->m_nType, c.type);
    r.align4();
    EXPECT_EQ(r.d(), static_cast<DWORD>(WS_CHILD | WS_VISIBLE | i));
    EXPECT_EQ(r.d(), static_cast<DWORD>(0x10 * i));
    EXPECT_EQ(r.w(), i);
    EXPECT_EQ(r.w(), 2 * i);
    EXPECT_EQ(r.w(), 40);
    EXPECT_EQ(r.w(), 10 + i);
    EXPECT_EQ(r.w(), 500 + i);
    if (c.type >= 128 && c.type <= 133) {
      EXPECT_EQ(r.w(), 0xFFFF);
      EXPECT_EQ(r.w(), c.type);
    } else {
      // The dialog manager knows only the six predefined atoms.
      EXPECT_EQ(r.s(), c.className);
    }
    EXPECT_EQ(r.s(), L"T" + std::to_wstring(i));
    EXPECT_EQ(r.w(), 0);
    ++i;
  }
  EXPECT_EQ(r.at, bytes.size()) << "the size computed beforehand is exact";
}

TEST(DynDialogTemplate, ItemsWithoutRectangleStandTwelveUnitsApart) {
  TemplateProbe dialog;
  for (int i = 0; i < 10; ++i) dialog.AddTemplateItem(L"STATIC", L"row", WS_CHILD, 0, nullptr, 400 + i);
  for (int i = 0; i < 10; ++i) {
    const RECT& rect = dialog.GetItem(i)->m_rect;
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 10 + 12 * i);
    EXPECT_EQ(rect.right, 270);
    EXPECT_EQ(rect.bottom, 22 + 12 * i);
  }
  EXPECT_EQ(dialog.Header().x, 0);
  EXPECT_EQ(dialog.Header().y, 0);
  EXPECT_EQ(dialog.Header().cx, 275);
  // The last row starts at 10 + 12 * 9 = 118 and ends at 130; the margin of 5 makes the height
  // 135. The width is 270 + 5 in the same way.
  EXPECT_EQ(dialog.Header().cy, 22 + 12 * 9 + 5);
  EXPECT_EQ(dialog.Header().cdit, 10);

  // By type the default width is narrower, and the row keeps counting.
  dialog.AddItemByType(kDynTypeEdit, L"", WS_CHILD, 0, nullptr, nullptr, 450);
  // 110 units wide from the left edge at 10, against 260 for the items added by class name.
  EXPECT_EQ(dialog.GetItem(10)->m_rect.right, 120);
  EXPECT_EQ(dialog.GetItem(10)->m_rect.top, 130);
  EXPECT_EQ(dialog.GetItem(10)->m_strClassName, L"EDIT");
  EXPECT_EQ(dialog.Header().cdit, 10) << "created items do not count";
}

TEST(DynDialogTemplate, RectanglesLeftOfTheOriginMoveTheBounds) {
  TemplateProbe dialog;
  RECT a{-5, -3, 20, 10};
  // A created item widens the bounds although it is not counted in cdit. With the margin of 5, the
  // width is 20 + 5 + 5 = 30 and the height 10 + 5 + 3 = 18.
  dialog.AddItem(L"STATIC", L"", WS_CHILD, 0, &a, nullptr, 700);
  EXPECT_EQ(dialog.Header().x, -5);
  EXPECT_EQ(dialog.Header().y, -3);
  EXPECT_EQ(dialog.Header().cx, 30);
  EXPECT_EQ(dialog.Header().cy, 18);
}

TEST(DynDialogTemplate, IdZeroTakesTheNextProcessWideId) {
  TemplateProbe first;
  TemplateProbe second;
  const int a = first.AddItem(L"STATIC", L"", WS_CHILD, 0, nullptr, nullptr, 0);
  const int b = second.AddItem(L"STATIC", L"", WS_CHILD, 0, nullptr, nullptr, 0);
  const int c = first.AddTemplateItem(L"STATIC", L"", WS_CHILD, 0, nullptr, 0);
  // Other tests in the process may already have drawn ids, so only the lower limit and the steps
  // between ids are certain. Created and template items draw from the same counter, across
  // dialogs.
  EXPECT_GE(a, 1024);
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(c, a + 2);
  EXPECT_EQ(first.AddItem(L"STATIC", L"", WS_CHILD, 0, nullptr, nullptr, 77), 77);
}

TEST(DynDialogTemplate, FontSizeComesFromTheReferenceFontInPoints) {
  struct Case {
    LONG height;
    WORD points;
  };
  // The points are three quarters of the pixel height, rounded to nearest: 11 gives 8.25 and so 8,
  // 13 gives 9.75 and so 10. Height 0 still gives 1, the smallest size.
  for (Case c : {Case{-11, 8}, Case{-12, 9}, Case{-16, 12}, Case{-13, 10}, Case{0, 1}}) {
    EXPECT_EQ(DynTemplatePointSize(c.height), c.points) << c.height;
  }
  CFont font;
  LOGFONTW lf{};
  lf.lfHeight = -16;
  std::wcscpy(lf.lfFaceName, L"Tahoma");
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  TemplateProbe dialog;
  dialog.SetDlgFont(&font);
  const std::vector<BYTE> bytes = dialog.Bytes();
  Reader r{bytes};
  // Skips to the title: 18 bytes of header, then one word each for menu and class, make 22.
  // Reading the title moves on to the point size.
  r.at = 22;
  r.s();
  EXPECT_EQ(r.w(), 12);
  EXPECT_EQ(r.s(), L"MS Shell Dlg 2") << "the face is always the dialog face";
}

TEST(DynDialogTemplate, DataKindFollowsTypeAndStyle) {
  using Kind = CDynDialogItemEx::DataKind;
  struct Case {
    int type;
    DWORD style;
    Kind kind;
  };
  // Types 128 and 143 appear with several styles because the style decides their kind; a push
  // button exchanges the control itself, not a value.
  const Case cases[] = {
      {128, BS_AUTORADIOBUTTON, Kind::radioIndex},
      {128, BS_AUTOCHECKBOX, Kind::checkState},
      {128, BS_PUSHBUTTON, Kind::control},
      {129, 0, Kind::text},
      {130, 0, Kind::text},
      {132, 0, Kind::scrollPos},
      {136, 0, Kind::sliderPos},
      {143, DTS_TIMEFORMAT, Kind::time64},
      {143, 0, Kind::dateTime},
      {144, 0, Kind::dateTime},
      {138, 0, Kind::control},
      {0, 0, Kind::none},
  };
  for (const Case& c : cases) EXPECT_EQ(CDynDialogItemEx::DataKindOf(c.type, c.style), c.kind) << c.type;
}

}  // namespace
