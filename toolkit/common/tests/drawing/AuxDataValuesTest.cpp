// What the aux data takes once from the system, the colour manager and the
// font cache, and what static initialisation registers.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/core/KTPGetThread.h"
#include "toolkit/common/system/KTPSystemVersion.h"

namespace {

// Reads back the description GDI holds for a font, so the tests compare what was really created.
// The handle check is an EXPECT because gtest's ASSERT macros need a void function; with a null
// handle GetObjectW fails and the zeroed structure is returned.
LOGFONTW LogFontOf(CKTPFont& font) {
  LOGFONTW lf{};
  EXPECT_NE(font.GetSafeHandle(), nullptr);
  ::GetObjectW(font.GetSafeHandle(), sizeof(lf), &lf);
  return lf;
}

// A cursor loader that records what it is asked for and refuses one id.
std::vector<std::wstring> g_cursorCalls;
// Zero matches none of the ids the cursor table expects, so it means that nothing is refused by
// id.
UINT g_refusedId = 0;
bool g_refuseSystemHand = false;
// The resource name carries an integer id in its pointer value, and the loader hands that id back
// as the cursor handle. A test can therefore tell from a slot which resource filled it, but the
// handle is no real cursor and must not reach a drawing call.
HCURSOR WINAPI RecordingLoader(HINSTANCE hInstance, LPCWSTR lpName) {
  const UINT nId = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpName));
  // The request is logged before it can be refused, so the expected call lists include the one
  // that failed.
  g_cursorCalls.push_back((hInstance ? L"res " : L"sys ") + std::to_wstring(nId));
  // The system hand has a switch of its own because refusing it leads to another request, while
  // refusing an id from the table ends the loading.
  if (nId == g_refusedId || (!hInstance && g_refuseSystemHand && nId == 32649)) return nullptr;
  return reinterpret_cast<HCURSOR>(static_cast<ULONG_PTR>(nId));
}

// Faces compare without case: the font cache keys them lower-cased.
::testing::AssertionResult SameFace(const wchar_t* actual, const wchar_t* expected) {
  if (_wcsicmp(actual, expected) == 0) return ::testing::AssertionSuccess();
  // The faces are narrowed to char only for the failure text. A character outside ASCII may print
  // wrongly there, but the comparison above has used the wide strings.
  std::string a, e;
  for (const wchar_t* p = actual; *p; ++p) a += static_cast<char>(*p);
  for (const wchar_t* p = expected; *p; ++p) e += static_cast<char>(*p);
  return ::testing::AssertionFailure() << "face '" << a << "', expected '" << e << "'";
}

}  // namespace

// Overrides are set in the colour manager and must show in the aux data's copies after
// ReadSystemColors. Both objects are shared by the process, so the test ends by undoing its
// overrides.
TEST(KTPAuxData, CopiesColoursFromTheColourManagerKeepingOverrides) {
  CKTPAuxData* pAux = KTPAuxData();
  KTPColorManager()->SetColor(COLOR_3DFACE, RGB(1, 2, 3));
  // Toolkit colours are numbered from 30 in the manager and from 0 in the aux data, so index 35
  // comes back as toolkit colour 35 - 30 = 5. In the same way COLOR_3DFACE, index 15, is the first
  // entry of the system list.
  KTPColorManager()->SetColor(35, RGB(4, 5, 6));
  pAux->ReadSystemColors();
  EXPECT_EQ(pAux->GetSystemColor(0), RGB(1, 2, 3)) << "overrides survive the refresh";
  EXPECT_EQ(pAux->GetToolkitColor(5), RGB(4, 5, 6));
  // The list is spelled out a second time here so that a changed order in kSystemColorIndexes
  // fails. Callers of GetSystemColor pass a position in this list, not a COLOR_ index: position 1
  // means colour 16.
  const int indexes[] = {15, 16, 21, 20, 22, 18, 17, 13, 14, 4, 7, 5, 6, 8, 2, 3, 27, 28, 9, 19};
  for (int i = 0; i < CKTPAuxData::kSystemColorCount; ++i) {
    EXPECT_EQ(CKTPAuxData::kSystemColorIndexes[i], indexes[i]);
    EXPECT_EQ(pAux->GetSystemColor(i), KTPGetColor(indexes[i])) << "system colour " << i;
  }
  for (int i = 0; i < CKTPAuxData::kToolkitColorCount; ++i)
    EXPECT_EQ(pAux->GetToolkitColor(i), KTPGetColor(30 + i)) << "toolkit colour " << 30 + i;
  // Both steps are needed: the reset drops the overrides in the manager, and the new read replaces
  // the aux data's copies of them.
  KTPColorManager()->ResetCustomColors();
  pAux->ReadSystemColors();
  EXPECT_EQ(pAux->GetSystemColor(0), ::GetSysColor(COLOR_3DFACE));
}

TEST(KTPAuxData, TakesSizesFlagsAndVersionOnce) {
  CKTPAuxData* pAux = KTPAuxData();
  // Each pair holds the stored value and the value it must equal. The fixed width and height are
  // the constant 18, whatever the system reports.
  const int sizes[][2] = {
      {pAux->GetSmallIconWidth(), GetSystemMetrics(SM_CXSMICON)},
      {pAux->GetSmallIconHeight(), GetSystemMetrics(SM_CYSMICON)},
      {pAux->GetFixedWidth(), 18},
      {pAux->GetFixedHeight(), 18},
      {pAux->GetHorzThumbWidth(), GetSystemMetrics(SM_CXHTHUMB)},
      {pAux->GetVertThumbHeight(), GetSystemMetrics(SM_CYVTHUMB)},
      {pAux->GetMenuBarHeight(), GetSystemMetrics(SM_CYMENU)},
  };
  for (const auto& s : sizes) EXPECT_EQ(s[0], s[1]);
  CKTPSystemVersion* pVersion = KTPSystemVersion();
  EXPECT_EQ(pAux->IsWin95(), pVersion->IsWin95());
  EXPECT_EQ(pAux->IsWin98(), pVersion->IsWin98());
  EXPECT_EQ(pAux->IsWinNT4(), pVersion->IsWinNT4());
  EXPECT_EQ(pAux->IsWin2000(), pVersion->IsWin2000());
  EXPECT_EQ(pAux->IsWinXP(), pVersion->IsWinXP());
  EXPECT_EQ(pAux->GetComCtlVersion(), CKTPSystemVersion::GetComCtlVersion());
  EXPECT_GE(pAux->GetComCtlVersion(), 0x40000u);
}

// Each row loads the cursors anew through RecordingLoader into the same shared object and compares
// the requests, the result and the filled slots. Only the system hand has a substitute; a refusal
// of another cursor ends the loading at once.
TEST(KTPAuxData, LoadsCursorsInOrderAndStopsAtTheFirstMissing) {
  struct Case {
    const char* name;
    UINT nRefused;
    bool bNoSystemHand;
    std::vector<std::wstring> calls;
    int nLoaded;  // cursors set, in load order
    UINT nHand;   // the hand cursor's id, 0 = not set
  };
  const std::vector<std::wstring> all = {L"res 9312", L"res 9310", L"res 9311", L"sys 32649",
                                         L"res 9970", L"res 9971", L"sys 32646"};
  // In the last row 9970 is the fifth request, so five calls are logged but only four cursors are
  // set. The second row logs eight calls for seven cursors, because 9973 is asked for after the
  // refused system hand.
  const Case cases[] = {
      {"everything there", 0, false, all, 7, 32649},
      {"no system hand: the toolkit's",
       0,
       true,
       {L"res 9312", L"res 9310", L"res 9311", L"sys 32649", L"res 9973", L"res 9970", L"res 9971", L"sys 32646"},
       7,
       9973},
      {"first one missing", 9312, false, {L"res 9312"}, 0, 0},
      {"one in the middle missing", 9970, false, {all.begin(), all.begin() + 5}, 4, 32649},
  };
  // Member order of the load order above.
  const CKTPAuxData::Cursor loadOrder[] = {CKTPAuxData::cursor9312,   CKTPAuxData::cursor9310, CKTPAuxData::cursor9311,
                                           CKTPAuxData::cursorHand,   CKTPAuxData::cursor9970, CKTPAuxData::cursor9971,
                                           CKTPAuxData::cursorSizeAll};
  CKTPAuxData* pAux = KTPAuxData();
  for (const Case& c : cases) {
    // The log and both refusal switches are file-level variables, so they are set anew before each
    // load; otherwise a row would inherit the previous one's.
    g_cursorCalls.clear();
    g_refusedId = c.nRefused;
    g_refuseSystemHand = c.bNoSystemHand;
    EXPECT_EQ(pAux->LoadCursors(&RecordingLoader), c.nLoaded == 7 ? TRUE : FALSE) << c.name;
    EXPECT_EQ(g_cursorCalls, c.calls) << c.name;
    // Slots from the first missing cursor on must be null. The row before may have filled them, as
    // when the third row follows a full load, so this also shows that old handles do not survive a
    // failed load.
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ(pAux->GetCursor(loadOrder[i]) != nullptr, i < c.nLoaded) << c.name << ": cursor " << i;
    EXPECT_EQ(pAux->GetCursor(CKTPAuxData::cursorHand), reinterpret_cast<HCURSOR>(static_cast<ULONG_PTR>(c.nHand)))
        << c.name;
  }
}

TEST(KTPAuxData, DerivesItsTenFontsFromTheMenuFont) {
  CKTPAuxData* pAux = KTPAuxData();
  ASSERT_TRUE(pAux->CreateSystemFonts());
  CKTPNonClientMetrics ncm;
  const BYTE nCharset = CKTPAuxData::GetResourcesCharset();
  // The regular font is the reference for the table below: fonts that are not bold must keep its
  // weight, whatever the user's menu font has.
  const LOGFONTW regular = LogFontOf(pAux->GetFont(CKTPAuxData::fontRegular));
  EXPECT_EQ(regular.lfHeight, ncm.lfMenuFont.lfHeight);
  EXPECT_TRUE(SameFace(regular.lfFaceName, ncm.lfMenuFont.lfFaceName));
  EXPECT_EQ(regular.lfCharSet, nCharset);

  struct Case {
    CKTPAuxData::Font nFont;
    LONG lWeight;
    BYTE bUnderline;
    LONG lEscapement;
  };
  // Escapement is in tenths of a degree, so 2700 turns the text line by 270 degrees.
  const Case cases[] = {
      {CKTPAuxData::fontBold, FW_BOLD, 0, 0},
      {CKTPAuxData::fontUnderline, regular.lfWeight, 1, 0},
      {CKTPAuxData::fontVertical, regular.lfWeight, 0, 2700},
      {CKTPAuxData::fontVerticalBold, FW_BOLD, 0, 2700},
      {CKTPAuxData::fontIconTitleBold, FW_BOLD, 0, 0},
  };
  for (const Case& c : cases) {
    const LOGFONTW lf = LogFontOf(pAux->GetFont(c.nFont));
    EXPECT_EQ(lf.lfWeight, c.lWeight) << "font " << c.nFont;
    EXPECT_EQ(lf.lfUnderline, c.bUnderline) << "font " << c.nFont;
    EXPECT_EQ(lf.lfEscapement, c.lEscapement) << "font " << c.nFont;
  }
  const LOGFONTW vertical = LogFontOf(pAux->GetFont(CKTPAuxData::fontVertical));
  // Orientation is 90 degrees while the escapement is 270, so the two fields cannot be filled from
  // one value.
  EXPECT_EQ(vertical.lfOrientation, 900);
  // The switch from Tahoma to Arial can be seen only on a machine whose menu font is Tahoma and
  // which has Arial; elsewhere the vertical face is not checked.
  if (_wcsicmp(ncm.lfMenuFont.lfFaceName, L"Tahoma") == 0 && CKTPAuxData::IsFontInstalled(L"Arial"))
    EXPECT_TRUE(SameFace(vertical.lfFaceName, L"Arial"));

  const LOGFONTW iconTitle = LogFontOf(pAux->GetFont(CKTPAuxData::fontIconTitle));
  // A negative height asks GDI for a character height of 12 units instead of a cell height.
  EXPECT_EQ(iconTitle.lfHeight, -12);
  EXPECT_EQ(iconTitle.lfCharSet, nCharset);
  const LOGFONTW marlett = LogFontOf(pAux->GetFont(CKTPAuxData::fontMarlett));
  EXPECT_TRUE(SameFace(marlett.lfFaceName, L"Marlett"));
  EXPECT_EQ(marlett.lfHeight, -12);
  // Marlett keeps the default character set, unlike the regular and icon title fonts, which take
  // the one from GetResourcesCharset.
  EXPECT_EQ(marlett.lfCharSet, DEFAULT_CHARSET);
  EXPECT_TRUE(SameFace(LogFontOf(pAux->GetFont(CKTPAuxData::fontStatus)).lfFaceName, ncm.lfStatusFont.lfFaceName));
  EXPECT_TRUE(
      SameFace(LogFontOf(pAux->GetFont(CKTPAuxData::fontSmallCaption)).lfFaceName, ncm.lfSmCaptionFont.lfFaceName));
}

TEST(KTPAuxData, TakesAGivenFaceOnlyWhenItIsInstalled) {
  CKTPAuxData* pAux = KTPAuxData();
  CKTPNonClientMetrics ncm;
  ASSERT_TRUE(CKTPAuxData::IsFontInstalled(L"Marlett"));
  // Forty characters are more than the 32 that lfFaceName holds with its terminator, so this name
  // can never be a usable face and must lead to the fallback.
  const std::wstring longName(40, L'Q');
  struct Case {
    const wchar_t* face;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {L"Marlett", L"Marlett"},
      {L"No Such Face Here", ncm.lfMenuFont.lfFaceName},
      {longName.c_str(), ncm.lfMenuFont.lfFaceName},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(pAux->CreateSystemFonts(c.face, nullptr));
    EXPECT_TRUE(SameFace(LogFontOf(pAux->GetFont(CKTPAuxData::fontRegular)).lfFaceName, c.expected));
    // The comparison is of pointers, which works because the fallback rows store the address of
    // ncm's own menu face. In those rows the status font falls back to its own system face, not to
    // the menu's; with Marlett both fonts take the given face.
    EXPECT_TRUE(SameFace(LogFontOf(pAux->GetFont(CKTPAuxData::fontStatus)).lfFaceName,
                         c.expected == ncm.lfMenuFont.lfFaceName ? ncm.lfStatusFont.lfFaceName : c.expected));
  }
  // The fonts belong to the shared aux data, so the default set is built again for whatever runs
  // next.
  ASSERT_TRUE(pAux->CreateSystemFonts());
}

TEST(KTPApplication, RegistersItsClipboardFormatsAndMessagesAtStart) {
  struct Case {
    UINT nId;
    const wchar_t* name;
  };
  const Case formats[] = {
      {KTPGetToolBarImageClipboardFormat(), L"KTP ToolBar Image"},
      {KTPGetAlphaBitmapClipboardFormat(), L"Alpha Bitmap Image"},
  };
  for (const Case& c : formats) {
    EXPECT_GE(c.nId, 0xC000u) << "registered formats lie in 0xC000..0xFFFF";
    wchar_t name[64] = {};
    // Asking the system for the name behind the id proves that the format was registered under
    // exactly this text; an id in the right range alone would not.
    ASSERT_GT(GetClipboardFormatNameW(c.nId, name, 64), 0);
    EXPECT_STREQ(name, c.name);
  }
  const Case messages[] = {
      {KTPGetSinkRemovedMessage(), L"WM_HOOKMANAGER_SINKREMOVED"},
      {KTPGetNotificationSinkMTMessage(), L"KTPNotificationSinkMTOnEvent"},
  };
  for (const Case& c : messages) {
    EXPECT_GE(c.nId, 0xC000u);
    // RegisterWindowMessageW returns the existing id when a name is already registered, so calling
    // it here does not disturb the stored one.
    EXPECT_EQ(c.nId, RegisterWindowMessageW(c.name)) << "the same name gives the same id in every unit";
  }
}

// The test needs a process without an application object of its own, or the first check fails. The
// inner block ends the life of the CWinApp, so the last check sees the state after its destructor.
TEST(KTPGetThread, IsTheApplicationObjectWhileOneExists) {
  EXPECT_EQ(KTPGetThread(), nullptr);
  {
    CWinApp app(L"probe");
    EXPECT_EQ(KTPGetThread(), &app);
  }
  EXPECT_EQ(KTPGetThread(), nullptr);
}
