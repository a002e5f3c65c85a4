// The flat development look of 2012 (themes 13, 14, 15): what the factory
// makes for each id, the two palettes against the published 54-entry
// table, every palette colour probed in the part it paints, the faces of
// split buttons and checked menu items, a bar of an unknown type drawn as a
// tool bar, and a hooked frame without the style archive this program
// does not carry, and archives of every kind in a module of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/frame/FrameWnd.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/tests/ResourceModuleFixture.h"
#include "toolkit/common/tests/zip/ZipFixture.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/commandbars/scroll/KTPScrollBarPaintManager.h"
#include "toolkit/themes/modern/KTPCommandBarsColorSet.h"
#include "toolkit/themes/modern/KTPFrameThemeModernUI.h"
#include "toolkit/themes/parts/KTPScrollBarThemes.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"
#include "toolkit/themes/startup/KTPThemesClasses.h"
#include "toolkit/themes/tests/OfficeXPThemeTestKit.h"
#include "toolkit/themes/visualstudio/KTPVisualStudio2012Theme.h"

namespace vs2012_test {

using officexp_test::Bar;
using officexp_test::Canvas;
using officexp_test::Field;
using officexp_test::kPaper;

namespace {

using Look2012 = CKTPCommandBarsVisualStudio2012Theme;
constexpr COLORREF kUnsetColour = static_cast<COLORREF>(-1);

BOOL Vs2012Composed() { return TRUE; }

// The look as the factory makes it for an id, metrics refreshed.
struct FactoryLook {
  explicit FactoryLook(int nTheme) : p(CKTPPaintManager::CreateTheme(nTheme)) { p->RefreshMetrics(); }
  ~FactoryLook() { p->InternalRelease(); }
  CKTPPaintManager* p;
};

// Palette index i as a colour of its own, so that a pixel names the index
// it came from.
COLORREF Coded(int i) { return RGB((i * 97) % 251, (i * 53 + 80) % 251, (i * 29 + 160) % 251); }

int ColourDistance(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
         std::abs(GetBValue(a) - GetBValue(b));
}

class CodedColorSet : public CKTPCommandBarsColorSet {
 public:
  void RefreshColors() override {
    for (int i = 0; i < kColorCount; ++i)
      if (i != 19 && i != 20) (*this)[i].SetCustomValue(Coded(i));
  }
};

// The light look with the coded palette in place of its own.
class CodedLook : public Look2012 {
 public:
  CodedLook() : Look2012(14) {
    delete m_pColorSet;
    m_pColorSet = new CodedColorSet();
    RefreshMetrics();
  }
};

struct CodedLookHolder {
  CodedLook* p = new CodedLook();
  ~CodedLookHolder() { p->InternalRelease(); }
  CodedLook* operator->() const { return p; }
};

// A control whose open state the test sets.
class OpenableControl : public CKTPControl {
 public:
  BOOL m_bOpen = FALSE;
  BOOL GetPopuped() const override { return m_bOpen; }
};

}  // namespace

TEST(VisualStudio2012Theme, FactoryMakesTheLightLookForThirteenAndFourteenAndTheDarkForFifteen) {
  KTPThemesRegisterClasses();
  EXPECT_EQ(CRuntimeClass::FromName("CKTPCommandBarsVisualStudio2012Theme"), RUNTIME_CLASS(Look2012));
  EXPECT_EQ(RUNTIME_CLASS(Look2012)->GetBaseClass(), RUNTIME_CLASS(CKTPCommandBarsModernUITheme));
  KTPSetPaintManagerCompositionQuery(&Vs2012Composed);
  const struct {
    int nTheme;
    BOOL bDark;
  } rows[] = {{13, FALSE}, {14, FALSE}, {15, TRUE}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.nTheme);
    g_bFrameDwmAllowed = TRUE;
    FactoryLook look(row.nTheme);
    EXPECT_FALSE(g_bFrameDwmAllowed) << "the look draws its frames itself";
    auto* p = dynamic_cast<Look2012*>(look.p);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetThemeId(), row.nTheme);
    EXPECT_EQ(p->GetThemeStyleValue(), 13);
    EXPECT_EQ(p->IsDark(), row.bDark);
    EXPECT_TRUE(p->m_bThickCheckMark);
    EXPECT_TRUE(p->IsModernUIStyle());
    CKTPFramePaintManager* pFrame = p->GetFramePaintManager();
    if (row.bDark)
      EXPECT_NE(dynamic_cast<CKTPFrameThemeVisualStudio2012Dark*>(pFrame), nullptr);
    else
      EXPECT_NE(dynamic_cast<CKTPFrameThemeVisualStudio2012Light*>(pFrame), nullptr);
    ASSERT_NE(p->GetStatusBarPaintManager(), nullptr);
    EXPECT_EQ(p->GetStatusBarPaintManager()->GetRuntimeClass(), RUNTIME_CLASS(CKTPStatusBarThemeVisualStudio2012));
    ASSERT_NE(p->GetScrollBarPaintManager(), nullptr);
    EXPECT_EQ(p->GetScrollBarPaintManager()->GetRuntimeClass(), RUNTIME_CLASS(CKTPScrollBarThemeVisualStudio2012));
    EXPECT_EQ(p->GetColorSet()->GetColor(0), row.bDark ? RGB(0x2D, 0x2D, 0x30) : RGB(0xEF, 0xEF, 0xF2));
  }
  KTPSetPaintManagerCompositionQuery(nullptr);
}

// Entry by entry, light/dark, as the published table writes them: red
// first, "-" for no colour.
TEST(VisualStudio2012Theme, PalettesEqualThePublishedTable) {
  static const char* const kTable[CKTPCommandBarsColorSet::kColorCount] = {
      "EFEFF2/2D2D30", "EFEFF2/2D2D30", "999999/46464A", "1E1E1E/F1F1F1", "1E1E1E/F1F1F1", "1E1E1E/F1F1F1",
      "CCCEDB/333337", "E7E8EC/1B1B1C", "FEFEFE/3E3E40", "007ACC/007ACC", "3299FF/3299FF", "007ACC/007ACC",
      "FEFEFE/3E3E40", "007ACC/0178D0", "F0EFF1/2D2D30", "007ACC/007ACC", "-/FFFFFF",      "-/999999",
      "-/FFFFFF",      "-/-",           "-/-",           "717171/999999", "1E1E1E/F1F1F1", "1E1E1E/F1F1F1",
      "C6C6C6/434346", "EFEFF2/2D2D30", "FEFEFE/3E3E40", "FEFEFE/3E3E40", "EFEFF2/2D2D30", "C6C6C6/434346",
      "EFEFF2/2D2D30", "EFEFF2/2D2D30", "EFEFF2/2D2D30", "C6C6C6/434346", "DBDDE6/434346", "FCFCFC/333337",
      "FCFCFC/333333", "FCFCFC/333333", "717171/999999", "DBDDE6/434346", "FFFFFF/3F3F46", "007ACC/007ACC",
      "DEDFE8/1F1F20", "007ACC/007ACC", "DBDDE6/434346", "FFFFFF/3F3F46", "FFFFFF/3F3F46", "007ACC/007ACC",
      "FFFFFF/FFFFFF", "CDD0D6/232224", "F7F6F8/484749", "717171/999999", "FFFFFF/FFFFFF", "007ACC/007ACC",
  };
  auto parse = [](const std::string& s) -> COLORREF {
    if (s == "-") return kUnsetColour;
    const unsigned long v = std::stoul(s, nullptr, 16);
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  };
  FactoryLook light(13), dark(15);
  const CKTPCommandBarsColorSet* pLight = static_cast<Look2012*>(light.p)->GetColorSet();
  const CKTPCommandBarsColorSet* pDark = static_cast<Look2012*>(dark.p)->GetColorSet();
  for (int i = 0; i < CKTPCommandBarsColorSet::kColorCount; ++i) {
    const std::string entry = kTable[i];
    const size_t slash = entry.find('/');
    EXPECT_EQ(pLight->GetColor(i), parse(entry.substr(0, slash))) << "light " << i;
    EXPECT_EQ(pDark->GetColor(i), parse(entry.substr(slash + 1))) << "dark " << i;
  }
}

// The edit-text colours follow the palette: none in the light look; an
// application's colour in a copied table entry gives way to the palette's.
TEST(VisualStudio2012Theme, RefreshMetricsCopiesThePaletteWithItsGaps) {
  FactoryLook light(14), dark(15);
  EXPECT_EQ(light.p->m_clrEditText.GetColor(), kUnsetColour);
  EXPECT_EQ(light.p->m_clrEditTextGray.GetColor(), kUnsetColour);
  EXPECT_EQ(light.p->m_clrEditTextHighlight.GetColor(), kUnsetColour);
  EXPECT_EQ(dark.p->m_clrEditText.GetColor(), RGB(255, 255, 255));
  EXPECT_EQ(dark.p->m_clrEditTextGray.GetColor(), RGB(153, 153, 153));
  EXPECT_EQ(dark.p->m_clrEditTextHighlight.GetColor(), RGB(255, 255, 255));
  dark.p->GetColorTableEntry(30).SetCustomValue(RGB(1, 2, 3));
  dark.p->RefreshMetrics();
  EXPECT_EQ(dark.p->GetIndexedColor(30), RGB(0x2D, 0x2D, 0x30));
  EXPECT_EQ(dark.p->GetIndexedColor(COLOR_BTNFACE), RGB(0x2D, 0x2D, 0x30)) << "base code filling with the face";
}

// Every colour of the palette, each probed at a pixel (or an answer) of
// the part it colours, with a palette where each index has a colour of its
// own.
TEST(VisualStudio2012Theme, EveryPaletteColourIsProbedInThePartItColours) {
  CodedLookHolder look;
  using Probe = std::function<COLORREF()>;
  // A state face drawn on a bar type; at (x, y) of a 40 x 30 canvas.
  auto face = [&](BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped, int nType, int x,
                  int y) -> Probe {
    return [=, &look]() {
      Canvas canvas(40, 30);
      look->DrawStateBackground(canvas.DC(), CRect(0, 0, 40, 30), bSelected, bPressed, bEnabled, bChecked, bPopuped,
                                nType, nType == ktpBarTypePopup ? ktpBarPopup : ktpBarTop);
      return canvas.At(x, y);
    };
  };
  const int T = ktpBarTypeNormal, P = ktpBarTypePopup;
  auto combo = [&](BOOL bEnabled, BOOL bDropped, int nSelected, int nRole) -> Probe {
    return [=, &look]() {
      Field<CKTPControlComboBox> field(new CKTPControlComboBox());
      field.pControl->SetEnabled(bEnabled);
      field.pControl->SetDroppedState(bDropped);
      field.pControl->m_bSelected = nSelected;
      Canvas canvas(160, 30);
      look->DrawControl(canvas.DC(), field.pControl, FALSE);
      look->DrawControl(canvas.DC(), field.pControl, TRUE);
      const int xField = 4 + field.pControl->GetLabelWidth();
      const int xButton = 154 - field.pControl->GetDropDownButtonWidth();
      switch (nRole) {
        case 0:
          return canvas.At(xField, 4);  // border
        case 1:
          return canvas.At(xField + 2, 6);  // field
        case 2:
          return canvas.At(xButton, 8);  // divider
        case 3:
          return canvas.At(xButton + 1, 6);  // button
        default: {
          // The arrow is smoothed into the button: its pixel farthest from
          // the button's colour.
          const COLORREF clrButton = canvas.At(xButton + 1, 6);
          COLORREF clrArrow = clrButton;
          for (int y = 5; y < 25; ++y)
            for (int x = xButton + 1; x < 153; ++x)
              if (ColourDistance(canvas.At(x, y), clrButton) > ColourDistance(clrArrow, clrButton))
                clrArrow = canvas.At(x, y);
          return clrArrow;
        }
      }
    };
  };
  auto glyph = [&](BOOL bEnabled, int nSelected, int nPressed) -> Probe {
    return [=, &look]() {
      Bar bar(T, ktpBarTop);
      CKTPControl* pControl = bar.Add(CRect(0, 0, 20, 20));
      pControl->SetEnabled(bEnabled);
      pControl->m_bSelected = nSelected;
      pControl->m_bPressed = nPressed;
      return look->GetControlGlyphColor(pControl);
    };
  };
  auto separator = [&](int dx) -> Probe {
    return [=, &look]() {
      Bar bar(T, ktpBarTop);
      CKTPControl* pControl = bar.Add(CRect(30, 20, 100, 40));
      pControl->SetRowRect(CRect(4, 20, 110, 40));
      Canvas canvas(120, 50);
      look->DrawBarSeparator(canvas.DC(), bar.Get(), pControl, TRUE);
      return canvas.At(30 + dx, 30);
    };
  };
  const struct Row {
    int nIndex;
    const char* part;
    Probe probe;
  } rows[] = {
      {0, "workspace", [&]() {
         Canvas canvas(10, 10);
         look->FillWorkspaceRect(canvas.DC(), CRect(0, 0, 10, 10));
         return canvas.At(5, 5);
       }},
      {1, "floating bar's face", [&]() {
         Bar bar(T, ktpBarFloating);
         bar.AddToRow(CRect(0, 0, 60, 30));
         Canvas canvas(60, 30);
         look->DrawBarFrame(canvas.DC(), bar.Get());
         return canvas.At(30, 15);
       }},
      {2, "gripper dots", [&]() {
         Bar bar(T, ktpBarTop);
         bar.AddToRow(CRect(24, 2, 80, 30));
         Canvas canvas(90, 40);
         look->DrawBarGripper(canvas.DC(), bar.Get(), TRUE);
         return canvas.At(10, 5);
       }},
      {3, "tool-bar text", [&]() { return look->GetStateTextColor(FALSE, FALSE, TRUE, FALSE, FALSE, T, ktpBarTop); }},
      {4, "menu text", [&]() { return look->GetStateTextColor(FALSE, FALSE, TRUE, FALSE, FALSE, P, ktpBarPopup); }},
      {5, "selected menu text",
       [&]() { return look->GetStateTextColor(TRUE, FALSE, TRUE, FALSE, FALSE, P, ktpBarPopup); }},
      {6, "open control's border", face(TRUE, FALSE, TRUE, FALSE, TRUE, T, 0, 0)},
      {7, "open control's fill", face(TRUE, FALSE, TRUE, FALSE, TRUE, T, 5, 5)},
      {8, "hot border", face(TRUE, FALSE, TRUE, FALSE, FALSE, T, 0, 0)},
      {12, "hot fill", face(TRUE, FALSE, TRUE, FALSE, FALSE, T, 5, 5)},
      {9, "pressed border", face(TRUE, TRUE, TRUE, FALSE, FALSE, T, 0, 0)},
      {13, "pressed fill", face(TRUE, TRUE, TRUE, FALSE, FALSE, T, 5, 5)},
      {10, "checked border", face(FALSE, FALSE, TRUE, TRUE, FALSE, T, 0, 0)},
      {14, "checked fill", face(FALSE, FALSE, TRUE, TRUE, FALSE, T, 5, 5)},
      {11, "open expand button's border", [&]() {
         Bar bar(T, ktpBarTop);
         auto* pControl = bar.Add<OpenableControl>(ktpControlButton, CRect(0, 0, 20, 20));
         pControl->SetID(9148);
         pControl->m_bOpen = TRUE;
         Canvas canvas(20, 20);
         EXPECT_TRUE(look->DrawControlBackgroundOverride(canvas.DC(), pControl));
         return canvas.At(0, 0);
       }},
      {15, "open split button", [&]() {
         Bar bar(T, ktpBarTop);
         auto* pControl = bar.Add<OpenableControl>(ktpControlSplitButtonPopup, CRect(0, 0, 40, 22));
         pControl->m_bOpen = TRUE;
         Canvas canvas(40, 22);
         look->DrawSplitButtonBackground(canvas.DC(), pControl, CRect(0, 0, 40, 22));
         return canvas.At(1, 1);
       }},
      {16, "edit text", [&]() { return look->m_clrEditText.GetColor(); }},
      {17, "disabled edit text", [&]() { return look->m_clrEditTextGray.GetColor(); }},
      {18, "highlighted edit text", [&]() { return look->m_clrEditTextHighlight.GetColor(); }},
      {21, "checked menu cell's frame", face(FALSE, FALSE, TRUE, TRUE, FALSE, P, 2, 2)},
      {25, "checked menu cell's fill", face(FALSE, FALSE, TRUE, TRUE, FALSE, P, 10, 10)},
      {22, "hot checked cell's frame", face(TRUE, FALSE, TRUE, TRUE, FALSE, P, 3, 3)},
      {26, "hot checked cell's fill", face(TRUE, FALSE, TRUE, TRUE, FALSE, P, 10, 10)},
      {23, "pressed checked cell's frame", face(TRUE, TRUE, TRUE, TRUE, FALSE, P, 2, 2)},
      {27, "pressed checked cell's fill", face(TRUE, TRUE, TRUE, TRUE, FALSE, P, 10, 10)},
      {24, "disabled checked cell's frame", face(FALSE, FALSE, FALSE, TRUE, FALSE, P, 2, 2)},
      {28, "disabled checked cell's fill", face(FALSE, FALSE, FALSE, TRUE, FALSE, P, 10, 10)},
      {24, "disabled glyph", glyph(FALSE, 0, 0)},
      {29, "disabled combo's border", combo(FALSE, FALSE, 0, 0)},
      {30, "disabled combo's field", combo(FALSE, FALSE, 0, 1)},
      {32, "disabled combo's button", combo(FALSE, FALSE, 0, 3)},
      {33, "disabled combo's arrow", combo(FALSE, FALSE, 0, 4)},
      {34, "combo's border", combo(TRUE, FALSE, 0, 0)},
      {35, "combo's field", combo(TRUE, FALSE, 0, 1)},
      {36, "combo's divider", combo(TRUE, FALSE, 0, 2)},
      {37, "combo's button", combo(TRUE, FALSE, 0, 3)},
      {38, "combo's arrow", combo(TRUE, FALSE, 0, 4)},
      {39, "hot combo's border", combo(TRUE, FALSE, 1, 0)},
      {40, "hot combo's field", combo(TRUE, FALSE, 1, 1)},
      {41, "hot combo's divider", combo(TRUE, FALSE, 1, 2)},
      {42, "hot combo's button", combo(TRUE, FALSE, 1, 3)},
      {43, "hot combo's arrow", combo(TRUE, FALSE, 1, 4)},
      {44, "dropped combo's border", combo(TRUE, TRUE, 1, 0)},
      {45, "dropped combo's field", combo(TRUE, TRUE, 1, 1)},
      {46, "dropped combo's divider", combo(TRUE, TRUE, 1, 2)},
      {47, "dropped combo's button", combo(TRUE, TRUE, 1, 3)},
      {48, "dropped combo's arrow", combo(TRUE, TRUE, 1, 4)},
      {35, "combo field as the edit background", [&]() {
         Field<CKTPControlComboBox> field(new CKTPControlComboBox());
         return look->GetEditBackgroundColor(field.pControl);
       }},
      {49, "separator's first line", separator(-4)},
      {50, "separator's second line", separator(-3)},
      {51, "glyph at rest", glyph(TRUE, 0, 0)},
      {52, "glyph of a held button", glyph(TRUE, 1, 1)},
      {53, "glyph of a hot button", glyph(TRUE, 1, 0)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.nIndex << ", " << row.part);
    const COLORREF clr = row.probe();
    // A smoothed glyph may stop a little short of its colour.
    if (std::string(row.part).find("arrow") != std::string::npos)
      EXPECT_LE(ColourDistance(clr, Coded(row.nIndex)), 24) << std::hex << clr;
    else
      EXPECT_EQ(clr, Coded(row.nIndex));
  }
  // The disabled combo has no divider: its line colour shows nowhere.
  {
    Field<CKTPControlComboBox> field(new CKTPControlComboBox());
    field.pControl->SetEnabled(FALSE);
    Canvas canvas(160, 30);
    look->DrawControl(canvas.DC(), field.pControl, FALSE);
    look->DrawControl(canvas.DC(), field.pControl, TRUE);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 160; ++x) ASSERT_NE(canvas.At(x, y), Coded(31)) << x << "," << y;
  }
}

// A button a program gave a combo box's kind has no field of its own: its
// edit background is the one any control gets, never a combo's.
TEST(VisualStudio2012Theme, AButtonOfAComboBoxsKindTakesNoComboFieldColour) {
  CodedLookHolder look;
  Field<CKTPControlButton> button(new CKTPControlButton());
  button.pControl->SetType(ktpControlComboBox);
  Field<CKTPControl> plain(new CKTPControl());
  // Disabled, where a combo's field takes a colour of its own.
  button.pControl->SetEnabled(FALSE);
  plain.pControl->SetEnabled(FALSE);
  EXPECT_EQ(look->GetEditBackgroundColor(button.pControl), look->GetEditBackgroundColor(plain.pControl));
  EXPECT_NE(look->GetEditBackgroundColor(button.pControl), Coded(30));
}

// A split button: at rest nothing; hot a face with a divider at the
// drop-down part; held with the command part pressed; open one flat block
// without a divider. A popped-up expand button and the customise entry
// draw their own faces; other controls are left to the state faces.
TEST(VisualStudio2012Theme, SplitButtonFaces) {
  CodedLookHolder look;
  const int w = look->m_nSplitButtonDropDownWidth;
  ASSERT_GT(w, 4);
  const CRect rc(0, 0, 60, 22);
  const int xLine = rc.right - w;
  const struct {
    const char* name;
    int nSelected, nPressed;
    BOOL bOpen, bEnabled;
    COLORREF clrCommand, clrLine, clrDropDown;
  } rows[] = {
      {"resting", 0, 0, FALSE, TRUE, kPaper, kPaper, kPaper},
      {"hot", 1, 0, FALSE, TRUE, Coded(12), Coded(49), Coded(12)},
      {"held", 1, 1, FALSE, TRUE, Coded(13), Coded(49), Coded(12)},
      {"held, mouse gone", 0, 1, FALSE, TRUE, Coded(13), Coded(49), Coded(12)},
      {"open", 1, 0, TRUE, TRUE, Coded(15), Coded(15), Coded(15)},
      {"hot but disabled", 1, 0, FALSE, FALSE, kPaper, kPaper, kPaper},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Bar bar(ktpBarTypeNormal, ktpBarTop);
    auto* pControl = bar.Add<OpenableControl>(ktpControlSplitButtonPopup, rc);
    pControl->m_bSelected = row.nSelected;
    pControl->m_bPressed = row.nPressed;
    pControl->m_bOpen = row.bOpen;
    pControl->SetEnabled(row.bEnabled);
    Canvas canvas(60, 22);
    look->DrawSplitButtonBackground(canvas.DC(), pControl, rc);
    EXPECT_EQ(canvas.At(2, 2), row.clrCommand);
    EXPECT_EQ(canvas.At(xLine, 2), row.clrLine);
    EXPECT_EQ(canvas.At(rc.right - 2, 2), row.clrDropDown);
  }

  Bar bar(ktpBarTypePopup, ktpBarPopup, new CKTPPopupBar());
  auto* pEntry = bar.Add(CRect(0, 0, 80, 22));
  pEntry->SetID(9122);
  auto* pPlain = bar.Add(CRect(0, 0, 80, 22));
  Canvas canvas(80, 22);
  EXPECT_TRUE(look->DrawControlBackgroundOverride(canvas.DC(), pEntry));
  EXPECT_EQ(canvas.At(0, 0), Coded(10));
  EXPECT_EQ(canvas.At(5, 5), Coded(12));
  canvas.Clear();
  EXPECT_FALSE(look->DrawControlBackgroundOverride(canvas.DC(), pPlain));
  EXPECT_EQ(canvas.Ink(), 0);
}

// A checked menu item's icon cell: two frames 2 pixels in, then the fill;
// held without the mouse, nothing. An unchecked item is the flat look's
// face in the colours the palette gave the table.
TEST(VisualStudio2012Theme, CheckedMenuCellsAreDoubleFramedInsideAMargin) {
  CodedLookHolder look;
  const CRect rc(0, 0, 24, 22);
  {
    Canvas canvas(24, 22);
    look->DrawStateBackground(canvas.DC(), rc, FALSE, FALSE, TRUE, TRUE, FALSE, ktpBarTypePopup, ktpBarPopup);
    for (int i : {0, 1}) EXPECT_EQ(canvas.At(i, i), kPaper) << i;
    for (int i : {2, 3}) {
      EXPECT_EQ(canvas.At(i, 11), Coded(21)) << i;
      EXPECT_EQ(canvas.At(rc.right - 1 - i, 11), Coded(21)) << i;
    }
    EXPECT_EQ(canvas.At(4, 11), Coded(25));
    canvas.Clear();
    look->DrawStateBackground(canvas.DC(), rc, FALSE, TRUE, TRUE, TRUE, FALSE, ktpBarTypePopup, ktpBarPopup);
    EXPECT_EQ(canvas.Ink(), 0) << "held alone";
  }
  Canvas canvas(24, 22);
  look->DrawStateBackground(canvas.DC(), rc, TRUE, FALSE, TRUE, FALSE, FALSE, ktpBarTypePopup, ktpBarPopup);
  EXPECT_EQ(canvas.At(0, 0), look->GetIndexedColor(32));
  EXPECT_EQ(canvas.At(0, 0), Coded(8));
  EXPECT_EQ(canvas.At(5, 5), Coded(12));
}

// No colour set is meant for a bar type past the ribbon's: such a bar is
// drawn as a tool bar, never in a marker colour.
TEST(VisualStudio2012Theme, ABarOfAnUnknownTypeIsDrawnAsAToolBar) {
  CodedLookHolder look;
  const struct {
    BOOL bSelected, bPressed, bEnabled, bChecked;
  } states[] = {
      {FALSE, FALSE, TRUE, FALSE}, {TRUE, FALSE, TRUE, FALSE}, {TRUE, TRUE, TRUE, FALSE},
      {FALSE, FALSE, TRUE, TRUE},  {TRUE, FALSE, TRUE, TRUE},  {FALSE, FALSE, FALSE, TRUE},
  };
  for (int nType : {4, 7}) {
    for (const auto& s : states) {
      SCOPED_TRACE(testing::Message() << "type " << nType << " selected " << s.bSelected << " pressed "
                                      << s.bPressed << " enabled " << s.bEnabled << " checked " << s.bChecked);
      Canvas asToolBar(30, 20), asOther(30, 20);
      look->DrawStateBackground(asToolBar.DC(), CRect(0, 0, 30, 20), s.bSelected, s.bPressed, s.bEnabled, s.bChecked,
                                FALSE, ktpBarTypeNormal, ktpBarTop);
      look->DrawStateBackground(asOther.DC(), CRect(0, 0, 30, 20), s.bSelected, s.bPressed, s.bEnabled, s.bChecked,
                                FALSE, nType, ktpBarTop);
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(asOther.At(x, y), asToolBar.At(x, y)) << x << "," << y;
    }
  }
}

// The gripper of a bar docked across: 20 pixels, three dotted columns.
TEST(VisualStudio2012Theme, DockedAcrossTheGripperIsThreeDottedColumns) {
  CodedLookHolder look;
  Bar bar(ktpBarTypeNormal, ktpBarTop);
  bar.AddToRow(CRect(24, 2, 80, 30));
  EXPECT_EQ(look->DrawBarGripper(nullptr, bar.Get(), FALSE), CSize(20, 0));
  Canvas canvas(90, 40);
  look->DrawBarGripper(canvas.DC(), bar.Get(), TRUE);
  const int nBottom = CKTPPaintManager::GetBarClientRect(bar.Get()).bottom;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 24; ++x) {
      const bool bOuter = (x == 10 || x == 14) && y >= 5 && y < nBottom - 3 && (y - 5) % 4 == 0;
      const bool bMiddle = x == 12 && y >= 7 && y < nBottom - 5 && (y - 7) % 4 == 0;
      EXPECT_EQ(canvas.At(x, y), bOuter || bMiddle ? Coded(2) : kPaper) << x << "," << y;
    }
  Bar left(ktpBarTypeNormal, ktpBarLeft);
  left.AddToRow(CRect(2, 12, 26, 60));
  EXPECT_EQ(look->DrawBarGripper(nullptr, left.Get(), FALSE), CSize(0, 8)) << "docked down: the flat look's";
}

// This program carries neither "KTP_IDR_VS2012_STYLE" nor the later looks'
// "XAML_STYLE": the frames have no parts (the 2012 frame does not search
// again); a hooked frame in each look lays out and paints.
TEST(VisualStudio2012Theme, WorksWithoutTheStyleResource) {
  KTPSetPaintManagerCompositionQuery([]() -> BOOL { return FALSE; });
  // The 2012 looks and, with the archive of the Office-style frame, the
  // later development looks.
  for (int nTheme : {13, 15, 16, 18, 19, 20}) {
    SCOPED_TRACE(nTheme);
    FactoryLook look(nTheme);
    auto* pFrame = dynamic_cast<CKTPFrameThemeModernUI*>(look.p->GetFramePaintManager());
    ASSERT_NE(pFrame, nullptr);
    ASSERT_EQ(::FindResourceW(::GetModuleHandleW(nullptr), pFrame->GetStyleResourceName(), L"STYLE"), nullptr);
    if (nTheme <= 15) { EXPECT_TRUE(pFrame->ArePartsLoaded()) << "tried once"; }
    for (int i = 0; i < 8; ++i) {
      EXPECT_FALSE(pFrame->GetFramePart(i, TRUE) && pFrame->GetFramePart(i, TRUE)->IsLoaded()) << i;
    }
    for (int nId : {SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, SC_CLOSE}) EXPECT_FALSE(pFrame->GetCaptionButtonPart(nId)->IsLoaded());
    CFrameWnd frame;
    frame.m_bAutoDelete = FALSE;
    ASSERT_TRUE(frame.Create(nullptr, L"Development look", WS_OVERLAPPEDWINDOW, CRect(0, 0, 320, 240)));
    auto bars = std::make_unique<CKTPCommandBars>();
    bars->SetSite(&frame);
    bars->SetPaintManager(look.p);
    ASSERT_TRUE(bars->EnableFrameTheme(TRUE));
    EXPECT_EQ(bars->GetFrameHook()->GetFramePaintManager(), pFrame);
    frame.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    frame.ShowWindow(SW_SHOWNOACTIVATE);
    frame.RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    CRect rcWindow, rcClient;
    frame.GetWindowRect(&rcWindow);
    frame.GetClientRect(&rcClient);
    EXPECT_GT(rcWindow.Height(), rcClient.Height()) << "the frame keeps a caption";
    bars.reset();
    frame.DestroyWindow();
  }
  KTPSetPaintManagerCompositionQuery(nullptr);
}

// The style archive in the resource images' module: a good one gives the
// frame its eight parts, and any archive that opens the caption colours of
// the style's INI; one that is no archive, lacks the entries, holds garbage
// in them or lies in its records gives no part, and the look draws its
// frame (the system's caption buttons) and bars all the same.
TEST(VisualStudio2012Theme, TheStyleArchiveGivesTheFrameItsPartsAndAHostileOneNone) {
  KTPMarkupRegisterClasses();
  auto frameEntries = [](const std::string& data) {
    zipfixture::Archive a;
    for (int i = 0; i < 8; ++i) {
      const std::wstring name = CKTPFrameThemeModernUI::GetPartEntryName(i);
      a.entries.push_back(zipfixture::Named(std::string(name.begin(), name.end()), data));
    }
    return a.Build();
  };
  // Whether the caption colours are read: when the archive opens, whatever
  // it holds (-1: not checked, for archives that may or may not open).
  struct Row {
    std::string name;
    std::string bytes;
    bool bParts;
    int nOpens;
  };
  std::vector<Row> rows = {
      {"good archive", frameEntries("<Border Background='#102030' Width='8' Height='8'/>"), true, 1},
      {"no archive", std::string(600, 'x'), false, 0},
      {"archive without the frame's entries", zipfixture::SmallArchive(), false, 1},
      {"entries of garbage", frameEntries(zipfixture::Pattern(700, 5)), false, 1},
      {"empty resource", std::string(), false, 0},
  };
  for (const auto& [name, bytes] : zipfixture::HostileCorpus()) rows.push_back({"hostile: " + name, bytes, false, -1});
  const std::string ini = "[Frame.Active]\r\nCaptionColor = 1 2 3\r\n[Frame.Inactive]\r\nCaptionColor = 4 5 6\r\n";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<resfixture::Resource> resources = {{L"TEXTFILE", L"VS12_INI", resfixture::Text(ini)}};
    if (!row.bytes.empty())
      resources.push_back({L"STYLE", Look2012::kStyleName, std::vector<uint8_t>(row.bytes.begin(), row.bytes.end())});
    resfixture::Module module(resources);
    ASSERT_NE(module.Get(), nullptr);
    ASSERT_TRUE(KTPResourceImages()->SetHandle(module.Get(), L"VS12_INI"));
    auto* pLook = new Look2012(13);
    auto* pFrame = static_cast<CKTPFrameThemeVisualStudio2012*>(pLook->GetFramePaintManager());
    int nLoaded = 0;
    for (int nId : {SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, SC_CLOSE}) nLoaded += pFrame->GetCaptionButtonPart(nId)->IsLoaded();
    for (auto* pBorder : {pFrame->m_pBorderLeft, pFrame->m_pBorderTop, pFrame->m_pBorderRight, pFrame->m_pBorderBottom})
      nLoaded += pBorder->IsLoaded();
    EXPECT_EQ(nLoaded, row.bParts ? 8 : 0);
    if (row.nOpens >= 0) {
      EXPECT_EQ(pFrame->m_clrActiveCaptionBack.GetColor(), row.nOpens ? RGB(1, 2, 3) : RGB(239, 239, 242));
      EXPECT_EQ(pFrame->m_clrInactiveCaptionBack.GetColor(), row.nOpens ? RGB(4, 5, 6) : RGB(239, 239, 242));
    }
    pLook->RefreshMetrics();
    Canvas canvas(40, 30);
    for (int nId : {SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, SC_CLOSE})
      pFrame->DrawFrameCaptionButton(canvas.DC(), CRect(2, 2, 36, 28), nId, TRUE, FALSE, TRUE);
    if (!row.bParts) { EXPECT_GT(canvas.Ink(), 0) << "no part: the system's button, so that a click's effect shows"; }
    Field<CKTPControlComboBox> field(new CKTPControlComboBox());
    Canvas bars(160, 30);
    pLook->DrawControl(bars.DC(), field.pControl, FALSE);
    pLook->DrawControl(bars.DC(), field.pControl, TRUE);
    EXPECT_GT(bars.Ink(), 0);
    pLook->InternalRelease();
    KTPResourceImages()->SetHandle(nullptr, nullptr);
  }
}

}  // namespace vs2012_test
