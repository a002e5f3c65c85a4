/*
 * Checks how skin INI text is parsed into typed properties, how those properties are found again,
 * and how names map to numbers. The schema tests turn a literal skin text into a schema with
 * SchemaFromText, which takes the address of a TestSkinManager, and then query that schema through
 * GetProperty, the typed getters or class objects. Tables of rows drive much of this; in the
 * grammar test each row carries an Expect, built by a small factory per type, which Check compares
 * with the property found. The name table tests work without a skin or a manager.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/tests/SkinTestFiles.h"
#include "toolkit/skin/tests/SkinVocabularyIds.h"

using skintest::SchemaFromText;
using skintest::TestSkinManager;

namespace {

// One expected property of whichever type nType names; the other members keep their zero defaults.
// The factories below fill it by position, so reordering members or inserting one in the middle
// would silently shift their values.
struct Expect {
  int nType;  // ktpSkinProp*; 0: no property
  int nValue = 0;
  COLORREF clr = 0;
  RECT rc = {};
  POINT pt = {};
  const wchar_t* text = nullptr;  // string value, or the font's face
};

Expect None() { return {ktpSkinPropNone}; }
Expect Int(int n) { return {ktpSkinPropInt, n}; }
Expect Bool(BOOL b) { return {ktpSkinPropBool, b}; }
Expect Color(COLORREF clr) { return {ktpSkinPropColor, 0, clr}; }
Expect Rect(LONG l, LONG t, LONG r, LONG b) { return {ktpSkinPropRect, 0, 0, {l, t, r, b}}; }
Expect Enum(int n) { return {ktpSkinPropEnum, n}; }
Expect Point(LONG x, LONG y) { return {ktpSkinPropPosition, 0, 0, {}, {x, y}}; }
Expect String(const wchar_t* text) { return {ktpSkinPropString, 0, 0, {}, {}, text}; }
// The weight travels in nValue, which Check compares with lfWeight; the point size is not a
// parameter because Check expects 9 points for every font.
Expect Font(const wchar_t* face, int nWeight) { return {ktpSkinPropFont, nWeight, 0, {}, {}, face}; }

// A row holds a skin text, the lookup to make in it and the result. The strings are plain
// pointers, so text built at run time must outlive the table.
struct GrammarCase {
  const char* what;
  const wchar_t* ini;
  int nClass, iPart, iState, iProp;
  Expect expect;
};

// Upper-case letters, because the parser upper-cases face names and the expected text must equal
// the result exactly.
const std::wstring kLongFace(40, L'F');
// lfFaceName has room for 32 characters including the terminating null, so 31 of the 40 letters
// survive.
const std::wstring kCutFace(31, L'F');

// GetProperty falls back to wider sections, so a row expecting None needs a skin that sets the
// property in none of them. The ASSERT macros return from this function only, so after a failed
// row the caller's loop goes on with the next one.
void Check(CKTPSkinManagerSchema* pSchema, const GrammarCase& c) {
  SCOPED_TRACE(c.what);
  CKTPSkinManagerSchemaProperty* p = pSchema->GetProperty(c.nClass, c.iPart, c.iState, c.iProp);
  if (c.expect.nType == ktpSkinPropNone) {
    EXPECT_EQ(p, nullptr);
    return;
  }
  // Has to be fatal, since everything below reads through p.
  ASSERT_NE(p, nullptr);
  // Also fatal: the switch picks the members to compare by the expected type, and they mean
  // nothing for a property of another type.
  ASSERT_EQ(p->m_nType, c.expect.nType);
  EXPECT_EQ(p->m_nPropertyId, c.iProp);
  switch (c.expect.nType) {
    case ktpSkinPropInt:
    case ktpSkinPropBool:
    case ktpSkinPropEnum:
      EXPECT_EQ(p->m_nValue, c.expect.nValue);
      break;
    case ktpSkinPropColor:
      EXPECT_EQ(p->m_clrValue, c.expect.clr);
      break;
    case ktpSkinPropRect:
      EXPECT_EQ(p->m_rcValue.left, c.expect.rc.left);
      EXPECT_EQ(p->m_rcValue.top, c.expect.rc.top);
      EXPECT_EQ(p->m_rcValue.right, c.expect.rc.right);
      EXPECT_EQ(p->m_rcValue.bottom, c.expect.rc.bottom);
      break;
    case ktpSkinPropPosition:
      EXPECT_EQ(p->m_ptValue.x, c.expect.pt.x);
      EXPECT_EQ(p->m_ptValue.y, c.expect.pt.y);
      break;
    case ktpSkinPropString:
      EXPECT_STREQ(p->m_strValue, c.expect.text);
      break;
    // Size is checked in pixels for the screen's resolution: at 96 dots per inch, 9 points give
    // -MulDiv(9, 96, 72) = -12. The negative sign asks GDI for character height, not cell height.
    // A font row with another size would fail here.
    case ktpSkinPropFont: {
      EXPECT_STREQ(p->m_lfValue.lfFaceName, c.expect.text);
      EXPECT_EQ(p->m_lfValue.lfWeight, c.expect.nValue);
      HDC hDC = GetDC(nullptr);
      // A non-fatal check, so that the device context is released even when the height is wrong.
      EXPECT_EQ(p->m_lfValue.lfHeight, -MulDiv(9, GetDeviceCaps(hDC, LOGPIXELSY), 72)) << "9 points";
      ReleaseDC(nullptr, hDC);
      break;
    }
  }
}

}  // namespace

TEST(KTPSkinSchema, IniGrammarGivesTypedPropertiesPerSection) {
  TestSkinManager manager;
  // Kept in a named variable because the table stores only its c_str() pointer, which must stay
  // valid until the loop has ended.
  const std::wstring longFace = L"[SysMetrics]\nCaptionFont = " + kLongFace + L", 9, Bold\n";
  // Malformed values are mostly stored in a reduced form, not dropped: an int without digits
  // becomes 0, an unknown enumeration value -1. Margins are written left, right, top, bottom but
  // expected in RECT order, so 1, 1, 13, 0 becomes left 1, top 13, right 1, bottom 0. Colour parts
  // follow C number prefixes (010 is 8, 0x10 is 16) and keep only their low byte, so -1 gives 255
  // and 256 gives 0.
  const GrammarCase cases[] = {
      {"a value", L"[Globals]\nBorderSize = 7", kGlobals, 0, 0, kBorderSize, Int(7)},
      {"a comment after the value", L"[Globals]\nBorderSize = 7 ; seven", kGlobals, 0, 0, kBorderSize, Int(7)},
      {"a comment line", L"[Globals]\n  ; BorderSize = 7", kGlobals, 0, 0, kBorderSize, None()},
      {"blanks and tabs around", L"\t[Globals]\n \t BorderSize\t=\t7 \t", kGlobals, 0, 0, kBorderSize, Int(7)},
      {"lines before any section", L"BorderSize = 7\n[Globals]", kGlobals, 0, 0, kBorderSize, None()},
      {"no key before '='", L"[Globals]\n= 7\nBorderSize 7", kGlobals, 0, 0, kBorderSize, None()},
      {"an unknown key", L"[Globals]\nBorderSise = 7", kGlobals, 0, 0, kBorderSize, None()},
      {"an int list is never stored", L"[Globals]\nIntList = 1, 2", kGlobals, 0, 0, kIntList, None()},
      {"int overflow clamps high", L"[Globals]\nBorderSize = 99999999999", kGlobals, 0, 0, kBorderSize, Int(INT_MAX)},
      {"int overflow clamps low", L"[Globals]\nBorderSize = -99999999999", kGlobals, 0, 0, kBorderSize, Int(INT_MIN)},
      {"an int without digits", L"[Globals]\nBorderSize = many", kGlobals, 0, 0, kBorderSize, Int(0)},
      {"TRUE in any case", L"[Globals]\nTransparent = tRuE", kGlobals, 0, 0, kTransparent, Bool(TRUE)},
      {"1 is not TRUE", L"[Globals]\nTransparent = 1", kGlobals, 0, 0, kTransparent, Bool(FALSE)},
      {"a decimal colour", L"[Globals]\nTextColor = 10 20 30", kGlobals, 0, 0, kTextColor, Color(RGB(10, 20, 30))},
      {"an octal colour part", L"[Globals]\nTextColor = 010 20 30", kGlobals, 0, 0, kTextColor, Color(RGB(8, 20, 30))},
      {"hexadecimal colour parts", L"[Globals]\nTextColor = 0x10 0XfF 7", kGlobals, 0, 0, kTextColor,
       Color(RGB(16, 255, 7))},
      {"missing colour parts are 0", L"[Globals]\nTextColor = 5", kGlobals, 0, 0, kTextColor, Color(RGB(5, 0, 0))},
      {"colour parts keep their low byte", L"[Globals]\nTextColor = 99999999999999999999 -1 256", kGlobals, 0, 0,
       kTextColor, Color(RGB(255, 255, 0))},
      {"margins are left, right, top, bottom", L"[Button.PushButton]\nSizingMargins = 1, 1, 13, 0", kButton,
       kPushButton, 0, kSizingMargins, Rect(1, 13, 1, 0)},
      {"missing margins are 0", L"[Button.PushButton]\nSizingMargins = 4, 5", kButton, kPushButton, 0, kSizingMargins,
       Rect(4, 0, 5, 0)},
      {"a bold font", L"[SysMetrics]\nCaptionFont = Segoe UI, 9, bold", kSysMetrics, 0, 0, kCaptionFont,
       Font(L"SEGOE UI", FW_BOLD)},
      {"any other weight word", L"[SysMetrics]\nCaptionFont = Segoe UI, 9, Italic", kSysMetrics, 0, 0, kCaptionFont,
       Font(L"SEGOE UI", FW_NORMAL)},
      {"an over-long face is cut at 31", longFace.c_str(), kSysMetrics, 0, 0, kCaptionFont,
       Font(kCutFace.c_str(), FW_BOLD)},
      {"an enumeration value", L"[Button.PushButton]\nBgType = BorderFill", kButton, kPushButton, 0, kBgType, Enum(1)},
      {"an unknown enumeration value", L"[Button.PushButton]\nBgType = Bogus", kButton, kPushButton, 0, kBgType,
       Enum(-1)},
      {"a position in any base", L"[Globals]\nTextShadowOffset = 0x2, -3", kGlobals, 0, 0, kTextShadowOffset,
       Point(2, -3)},
      {"a string is upper-cased", L"[Window.Caption]\nImageFile = Skin\\Caption.png", kWindow, kCaption, 0, kImageFile,
       String(L"SKIN\\CAPTION.PNG")},
      {"a later value wins", L"[Globals]\nBorderSize = 1\nBorderSize = 2", kGlobals, 0, 0, kBorderSize, Int(2)},
      {"a section opened again", L"[Globals]\nBorderSize = 1\n[Window]\n[Globals]\nBorderSize = 3", kGlobals, 0, 0,
       kBorderSize, Int(3)},
      {"a state section", L"[Button.PushButton(Hot)]\nTextColor = 1 2 3", kButton, kPushButton, kHot, kTextColor,
       Color(RGB(1, 2, 3))},
      {"blanks and case inside a header", L"[ window . caption ( ACTIVE ) ]\nTextColor = 1 2 3", kWindow, kCaption,
       kActive, kTextColor, Color(RGB(1, 2, 3))},
      {"a blank after ']' loses the last real character", L"[Globals] \nBorderSize = 5", kGlobals, 0, 0, kBorderSize,
       None()},
      {"an application section", L"[Globals::Q5]\nBorderSize = 5", kGlobals, 0, 0, kBorderSize, None()},
      // Any unknown name leaves the whole section out: a misspelt state or
      // part must not overwrite what its part or class says.
      {"an unknown state", L"[Button.PushButton]\nTextColor = 1 1 1\n[Button.PushButton(Hott)]\nTextColor = 9 9 9",
       kButton, kPushButton, 0, kTextColor, Color(RGB(1, 1, 1))},
      {"an unknown part", L"[Globals]\nTextColor = 1 1 1\n[Button.PushButon]\nTextColor = 9 9 9", kButton, kPushButton,
       0, kTextColor, Color(RGB(1, 1, 1))},
      {"an unknown class", L"[Globals]\nTextColor = 1 1 1\n[Buton]\nTextColor = 9 9 9", kGlobals, 0, 0, kTextColor,
       Color(RGB(1, 1, 1))},
      {"a class-and-part name is not a class", L"[Button_PushButton]\nTextColor = 9 9 9", kGlobals, 0, 0, kTextColor,
       None()},
      // The state table spells these parts differently from the part table.
      {"TABITEMBOTHEDGE with a state", L"[Tab.TabItemBothEdge(Hot)]\nTextColor = 1 2 3", kTab, kTabItemBothEdge, kHot,
       kTextColor, None()},
      {"TABITEMBOTHEDGE without a state", L"[Tab.TabItemBothEdge]\nTextColor = 1 2 3", kTab, kTabItemBothEdge, 0,
       kTextColor, Color(RGB(1, 2, 3))},
      {"HOTGLYPH with a state", L"[TreeView.HotGlyph(Opened)]\nTextColor = 1 2 3", kTreeView, kHotGlyph, kOpened,
       kTextColor, None()},
      {"GLYPH with a state", L"[TreeView.Glyph(Opened)]\nTextColor = 1 2 3", kTreeView, kGlyph, kOpened, kTextColor,
       Color(RGB(1, 2, 3))},
      {"the generic string id", L"[Documentation]\nString = Hello", kDocumentation, 0, 0, kString, String(L"HELLO")},
  };
  // Each row gets a schema of its own, so no property set by one row can answer the lookup of
  // another.
  for (const GrammarCase& c : cases) {
    SchemaFromText schema(&manager, c.ini);
    // Fatal for the whole test, unlike the checks inside Check, because Check uses the pointer
    // without testing it.
    ASSERT_NE(schema.Get(), nullptr) << c.what;
    Check(schema.Get(), c);
  }
}

// GetSectionCode takes the header text without brackets, here already in upper case. It gives 0 as
// soon as one piece of the name does not resolve, and never the code of the pieces that did.
TEST(KTPSkinSchema, SectionCodesJoinClassPartAndState) {
  struct Case {
    const wchar_t* section;
    UINT nCode;
  };
  // The factors give class and part six bits each, with the state above them, and the shift leaves
  // 14 low bits free for a property id. BUTTON.PUSHBUTTON(HOT) is class 7, part 1, state 2: 7 + 64
  // + 8192 = 8263, then shifted left by 14. A class or part number of 64 or more would run into
  // the next field.
  const Case cases[] = {
      {L"BUTTON.PUSHBUTTON(HOT)", (7u + 1u * 64u + 2u * 4096u) << 14},
      {L"GLOBALS", 1u << 14},
      {L"WINDOW.CAPTION(INACTIVE)", (6u + 1u * 64u + 2u * 4096u) << 14},
      {L"TOOLBAR(HOT)", (9u + 2u * 4096u) << 14},  // a class without part: CLASS_STATE
      {L"SCROLLBAR.ARROWBTN(RIGHTDISABLED)", (21u + 1u * 64u + 16u * 4096u) << 14},
      {L"WINDOW.SMALLFRAMEBOTTOMSIZINGTEMPLATE", (6u + 37u * 64u) << 14},
      {L"BUTTON.PUSHBUTTON(HOTT)", 0},
      {L"WINDOW(CAPTION)", 0},  // a part is no state
      {L"WINDOW_CAPTION", 0},
      {L"BUTTON.", 0},
      {L"BUTTON()", 0},
      {L"BUTTON.PUSHBUTTON:APP", 0},
      {L"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CKTPSkinManagerSchema::GetSectionCode(c.section), c.nCode) << c.section;
  // A property's key is its section code plus its id.
  EXPECT_EQ(KTPSkinPropertyKey(7, 1, 2, 3803), CKTPSkinManagerSchema::GetSectionCode(L"BUTTON.PUSHBUTTON(HOT)") + 3803);
}

// The full order is part with state, part, class with state, class, [Globals]. A state set on the
// class therefore ranks below the plain part but above the plain class.
TEST(KTPSkinSchema, LookupFallsBackFromStateToPartToClassToGlobals) {
  TestSkinManager manager;
  // SCROLLBAR has states of its own (CLASS_STATE) and states of its parts.
  const wchar_t* kLevels[] = {
      L"[Globals]\nTextColor = 1 1 1\n",
      L"[ScrollBar]\nTextColor = 2 2 2\n",
      L"[ScrollBar(Hot)]\nTextColor = 3 3 3\n",
      L"[ScrollBar.ArrowBtn]\nTextColor = 4 4 4\n",
      L"[ScrollBar.ArrowBtn(UpHot)]\nTextColor = 5 5 5\n",
  };
  // Each row: which levels the skin has, and the colour (grey level) that a
  // lookup of SCROLLBAR, ARROWBTN, state 2 finds; 0 for none.
  struct Case {
    // Bit i includes kLevels[i], so bit 0 is [Globals] and bit 4 the most specific section.
    unsigned levels;
    int found;
  };
  // 0x16 is binary 10110: [ScrollBar], [ScrollBar(Hot)] and [ScrollBar.ArrowBtn(UpHot)], of which
  // the last wins with 5. In 0x06 both part sections are absent, and the class's state section
  // beats the plain class with 3.
  const Case cases[] = {{0x1F, 5}, {0x0F, 4}, {0x07, 3}, {0x03, 2}, {0x01, 1},
                        {0x00, 0}, {0x16, 5}, {0x06, 3}, {0x05, 3}};
  for (const Case& c : cases) {
    std::wstring ini;
    for (int i = 0; i < 5; ++i)
      if (c.levels & (1u << i)) ini += kLevels[i];
    SchemaFromText schema(&manager, ini);
    ASSERT_NE(schema.Get(), nullptr);
    COLORREF clr = 0;
    // When the lookup drops the part it keeps the state number, which is why kUpHot of the arrow
    // button can also find [ScrollBar(Hot)].
    const HRESULT hr = schema->GetColorProperty(kScrollBar, kArrowBtn, kUpHot, kTextColor, clr);
    if (c.found == 0) {
      EXPECT_EQ(hr, E_FAIL) << "levels " << c.levels;
    } else {
      EXPECT_EQ(hr, S_OK) << "levels " << c.levels;
      // Level i paints the grey i + 1, so the colour alone tells which section answered.
      EXPECT_EQ(clr, RGB(c.found, c.found, c.found)) << "levels " << c.levels;
    }
  }

  // The caption of a window: [Window.Caption], then [Window], then [Globals].
  const struct {
    // The second skin sets a sibling part and the third another class; neither may answer for the
    // caption, so the value comes from the next wider section instead.
    const wchar_t* ini;
    COLORREF clr;
  } captions[] = {
      {L"[Globals]\nTextColor = 1 1 1\n[Window]\nTextColor = 2 2 2\n[Window.Caption]\nTextColor = 3 3 3", RGB(3, 3, 3)},
      {L"[Globals]\nTextColor = 1 1 1\n[Window]\nTextColor = 2 2 2\n[Window.MinCaption]\nTextColor = 3 3 3",
       RGB(2, 2, 2)},
      {L"[Globals]\nTextColor = 1 1 1\n[Button]\nTextColor = 2 2 2", RGB(1, 1, 1)},
  };
  for (const auto& c : captions) {
    SchemaFromText schema(&manager, c.ini);
    ASSERT_NE(schema.Get(), nullptr);
    COLORREF clr = 0;
    // Asks for the active state although no skin here has a state section, so each lookup first
    // has to fall back from the state to the part.
    EXPECT_EQ(schema->GetColorProperty(kWindow, kCaption, kActive, kTextColor, clr), S_OK);
    EXPECT_EQ(clr, c.clr) << c.ini;
  }
}

// The flag belongs to the schema as a whole. Only the exact value 255 clears it, and only from
// [Documentation] or [Globals]; the same value in [Window] leaves it TRUE.
TEST(KTPSkinSchema, AlphaLevel255TurnsPremultiplicationOff) {
  TestSkinManager manager;
  struct Case {
    const wchar_t* ini;
    BOOL bPreMultiply;
  };
  const Case cases[] = {
      {L"[Globals]\nAlphaLevel = 255", FALSE},
      {L"[Documentation]\nAlphaLevel = 255", FALSE},
      {L"[Globals]\nAlphaLevel = 254", TRUE},
      {L"[Documentation]\nAlphaLevel = 100\n[Globals]\nAlphaLevel = 255", TRUE},  // Documentation decides first
      {L"[Window]\nAlphaLevel = 255", TRUE},
      {L"", TRUE},
  };
  for (const Case& c : cases) {
    SchemaFromText schema(&manager, c.ini);
    ASSERT_NE(schema.Get(), nullptr);
    EXPECT_EQ(schema->m_bPreMultiplyImages, c.bPreMultiply) << c.ini;
  }
}

// Three outcomes are kept apart: S_OK for a property of the requested type, E_INVALIDARG for one
// that exists with another type, and E_FAIL when no section supplies it.
TEST(KTPSkinSchema, TypedGettersReportAbsenceAndTypeMismatch) {
  TestSkinManager manager;
  SchemaFromText schema(&manager,
                        L"[Globals]\nBorderSize = 4\nTextColor = 1 2 3\nTransparent = True\n"
                        L"[SysMetrics]\nCaptionFont = Tahoma, 9, Bold\n");
  ASSERT_NE(schema.Get(), nullptr);
  int n = 0;
  BOOL b = FALSE;
  COLORREF clr = 0;
  LOGFONTW lf = {};
  EXPECT_EQ(schema->GetIntProperty(kGlobals, 0, 0, kBorderSize, n), S_OK);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(schema->GetBoolProperty(kGlobals, 0, 0, kTransparent, b), S_OK);
  EXPECT_TRUE(b);
  EXPECT_EQ(schema->GetFontProperty(kSysMetrics, 0, 0, kCaptionFont, lf), S_OK);
  EXPECT_STREQ(lf.lfFaceName, L"TAHOMA");
  EXPECT_EQ(schema->GetIntProperty(kGlobals, 0, 0, kTextColor, n), E_INVALIDARG);
  EXPECT_EQ(schema->GetColorProperty(kGlobals, 0, 0, kBorderSize, clr), E_INVALIDARG);
  EXPECT_EQ(schema->GetBoolProperty(kGlobals, 0, 0, kBorderSize, b), E_INVALIDARG);
  EXPECT_EQ(schema->GetFontProperty(kGlobals, 0, 0, kBorderSize, lf), E_INVALIDARG);
  // The skin sets no property with this id, so the result is absence and not a type mismatch.
  EXPECT_EQ(schema->GetIntProperty(kGlobals, 0, 0, 2404, n), E_FAIL);

  // Colours handed out pass through the manager's colour filters.
  struct Invert : CKTPSkinManagerColorFilter {
    // Inverts each channel, so the stored 1, 2, 3 must come out as 254, 253, 252.
    void ApplyColorFilter(COLORREF& c) override { c = RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c)); }
  };
  // The schema is already loaded at this point, so the next read shows that a filter added later
  // still affects its colours.
  manager.AddColorFilter(new Invert);
  EXPECT_EQ(schema->GetColorProperty(kGlobals, 0, 0, kTextColor, clr), S_OK);
  EXPECT_EQ(clr, RGB(254, 253, 252));
}

// Class objects wrap the same lookup but return a value instead of an HRESULT: the caller's
// default stands in both for a missing property and for one of another type.
TEST(KTPSkinSchema, ClassObjectsAnswerWithDefaultsAndStayOnePerName) {
  TestSkinManager manager;
  SchemaFromText schema(&manager,
                        L"[Globals]\nTextColor = 1 2 3\n[Button.PushButton(Hot)]\nBorderSize = 9\n"
                        L"SizingMargins = 1, 2, 3, 4\nImageFile = B.PNG\nBgType = BorderFill\n");
  ASSERT_NE(schema.Get(), nullptr);
  // The list is tried from left to right. The entry with an application prefix and the unknown
  // name are passed over, button matches regardless of case, and Window is not used because an
  // earlier name already fits.
  CKTPSkinManagerClass* pButton = schema->GetClass(L"Explorer::Button;Bogus;button;Window");
  ASSERT_NE(pButton, nullptr);
  EXPECT_STREQ(pButton->GetName(), L"BUTTON");
  EXPECT_EQ(pButton->GetClassCode(), kButton);
  // The same object must come back for the same class, whether it was reached through a list or
  // directly by name.
  EXPECT_EQ(schema->GetClass(L"BUTTON"), pButton);
  EXPECT_TRUE(schema->IsClassHandle(pButton));
  int notAClass = 0;
  // Any address may be asked about, even one that does not point to a class object.
  EXPECT_FALSE(schema->IsClassHandle(&notAClass));
  // An empty entry between semicolons is skipped like an unknown one; with no usable name left the
  // result is null.
  EXPECT_EQ(schema->GetClass(L"Bogus;;Explorer::Tree"), nullptr);
  EXPECT_EQ(schema->GetClass((std::wstring(300, L'A') + L";Window").c_str())->GetClassCode(), kWindow)
      << "an over-long name is skipped";
  EXPECT_EQ(schema->GetClass(nullptr), nullptr);

  EXPECT_EQ(pButton->GetThemeInt(kPushButton, kHot, kBorderSize, -5), 9);
  EXPECT_EQ(pButton->GetThemeInt(kPushButton, 1, kBorderSize, -5), -5) << "another state";
  // TextColor is found through [Globals], but as a colour, so the int default is returned. The
  // colour request that follows shows that this mismatch leaves the property readable.
  EXPECT_EQ(pButton->GetThemeInt(kPushButton, kHot, kTextColor, -5), -5) << "another type";
  EXPECT_EQ(pButton->GetThemeColor(kPushButton, kHot, kTextColor), RGB(1, 2, 3)) << "from [Globals]";
  EXPECT_EQ(pButton->GetThemeColor(kPushButton, kHot, 3801, RGB(9, 9, 9)), RGB(9, 9, 9));
  // Written as 1, 2, 3, 4 in left, right, top, bottom order, hence left 1, top 3, right 2, bottom
  // 4.
  EXPECT_EQ(pButton->GetThemeRect(kPushButton, kHot, kSizingMargins), CRect(1, 3, 2, 4));
  // Fallback runs only towards wider sections: a lookup without a state does not see what the Hot
  // section sets. The four defaults are in CRect order, not in the order of the INI text.
  EXPECT_EQ(pButton->GetThemeRect(kPushButton, 0, kSizingMargins, 5, 6, 7, 8), CRect(5, 6, 7, 8));
  EXPECT_STREQ(pButton->GetThemeString(kPushButton, kHot, kImageFile), L"B.PNG");
  EXPECT_STREQ(pButton->GetThemeString(kPushButton, 0, kImageFile, L"NONE"), L"NONE");
  EXPECT_EQ(pButton->GetThemeEnumValue(kPushButton, kHot, kBgType), 1);
  EXPECT_FALSE(pButton->GetThemeBool(kPushButton, kHot, kTransparent));
  // The same missing property as in the line before, now with another default: a remembered miss
  // must not hold on to the default of an earlier call.
  EXPECT_TRUE(pButton->GetThemeBool(kPushButton, kHot, kTransparent, TRUE));
  // A type mismatch is not cached as a miss: the right type still answers.
  EXPECT_EQ(pButton->GetThemeInt(kPushButton, kHot, kBorderSize), 9);
}

TEST(KTPSkinNameMaps, EachTableAnswersOnlyItsOwnNames) {
  struct Case {
    const KTP_SKINNAMEVALUE* table;
    const wchar_t* name;
    int nValue;
  };
  // Lookups ignore case, and -1 means not found. WINDOW_CAPTION is a part and so unknown among the
  // states, while property names need their P_ prefix. The state table knows only
  // TABITEMBOTHEDGES, with a final S, which is why the grammar test expects
  // [Tab.TabItemBothEdge(Hot)] to be left out.
  const Case cases[] = {
      {ktpSkinClassesAndParts, L"window", 6},
      {ktpSkinClassesAndParts, L"WINDOW_CAPTION", 1},
      {ktpSkinClassesAndParts, L"MENUBAND_SEPERATOR", 2},
      {ktpSkinStates, L"WINDOW_CAPTION", -1},
      {ktpSkinStates, L"tabitembothedges_focused", 5},
      {ktpSkinStates, L"TABITEMBOTHEDGE_FOCUSED", -1},
      {ktpSkinEnumValues, L"OFFSETTYPE_BELOWLASTBUTTON", 13},
      {ktpSkinProperties, L"P_MENUBAR", 16314},
      {ktpSkinProperties, L"P_INTLIST", 2117},
      {ktpSkinProperties, L"MENUBAR", -1},
      {ktpSkinClassesAndParts, L"P_MENUBAR", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KTPSkinLookupName(c.table, c.name), c.nValue) << c.name;
    // Repeated so that an answer kept from the first call, hit or miss, is checked against the
    // same value.
    EXPECT_EQ(KTPSkinLookupName(c.table, c.name), c.nValue) << c.name << " (remembered)";
  }
  // The prefix is put before the name, so this finds P_BORDERSIZE.
  EXPECT_EQ(KTPSkinLookupName(ktpSkinProperties, L"BORDERSIZE", L"P_"), 24032);
  // The two halves are joined by an underscore into PUSHBUTTON_DEFAULTED.
  EXPECT_EQ(KTPSkinLookupNamePair(ktpSkinStates, L"PUSHBUTTON", L"DEFAULTED"), 5);
  EXPECT_EQ(KTPSkinLookupName(ktpSkinStates, nullptr), -1);

  // Unknown names are remembered up to a bound, and stay unknown past it; a
  // name longer than any of the tables' is not remembered at all.
  CKTPSkinSchemaNameMaps maps;
  EXPECT_EQ(maps.Lookup(ktpSkinClassesAndParts, std::wstring(100000, L'W').c_str()), -1);
  // Must come before the loop, while a count of 0 still proves that the long name was not stored.
  EXPECT_EQ(maps.GetNotFoundCount(), 0);
  // The names are all different, so each miss would take a new entry. The loop has to run at least
  // kMaxNotFound times for the count below to reach the bound; raising that constant above 700
  // means raising this number too.
  for (int i = 0; i < 700; ++i)
    EXPECT_EQ(maps.Lookup(ktpSkinStates, (L"NOSUCHSTATE_" + std::to_wstring(i)).c_str()), -1);
  EXPECT_EQ(maps.GetNotFoundCount(), CKTPSkinSchemaNameMaps::kMaxNotFound);
  EXPECT_EQ(maps.Lookup(ktpSkinStates, L"NOSUCHSTATE_699"), -1);
  // A full store of misses must not keep real names from being found.
  EXPECT_EQ(maps.Lookup(ktpSkinStates, L"pushbutton_hot"), 2);
}
