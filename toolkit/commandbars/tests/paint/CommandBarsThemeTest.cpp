// The default look and its double-gripper variant, read back by pixel from
// a 32-bit DIB: the state faces of buttons and menu rows, the embossed
// disabled image, etched separators, grippers, and the check mark of a
// menu row on a mirrored DC.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/testkit/testkit.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/commandbars/paint/KTPVisualStudio6Theme.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestParts.h"

namespace {

// Paper no look paints with: every pixel that still has it was left alone.
constexpr COLORREF kPaper = RGB(1, 254, 3);

class Canvas : public commandbars_test::Canvas {
 public:
  Canvas(int w, int h, BOOL bMirrored = FALSE) : commandbars_test::Canvas(w, h, kPaper, bMirrored) {}
  // Leaves the canvas, enlarged nScale times, in the scratch folder.
  void Save(LPCWSTR lpszName, int nScale) {
    testkit::writePng(Enlarged(nScale), testkit::makeScratchDir(L"commandbars_theme") + L"\\" + lpszName);
  }
};

// A look of the test's own (not the current one), metrics refreshed.
std::unique_ptr<CKTPCommandBarsOffice2000Theme, void (*)(CKTPCommandBarsOffice2000Theme*)> MakeLook(int nTheme) {
  CKTPCommandBarsOffice2000Theme* p = nTheme == 8 ? new CKTPVisualStudio6Theme() : new CKTPCommandBarsOffice2000Theme();
  p->RefreshMetrics();
  return {p, [](CKTPCommandBarsOffice2000Theme* q) { q->InternalRelease(); }};
}

using Bar = commandbars_test::WindowlessBar;

// The look draws the whole face of a menu row; its background must come
// from the row drawing alone, so the generic control background is kept out.
template <class T>
class RowLook : public T {
 public:
  void DrawControlBackground(CDC*, CKTPControl*) override {}
};

enum Face { kFlat, kRaised, kSunken, kSunkenDither, kHighlight };

const char* FaceName(Face face) {
  static const char* const names[] = {"flat", "raised", "sunken", "sunken on dither", "highlight box"};
  return names[face];
}

}  // namespace

// One table of (control type, style, state, look): each control is drawn
// alone on paper and its corners and inside read back.
TEST(CommandBarsTheme, StateFacesOfButtonsAndMenuRows) {
  struct Row {
    const char* name;
    int nTheme;
    int nBarType;
    int nType;
    int nStyle;
    int nSelected;
    int nPressed;
    int nChecked;
    BOOL bEnabled;
    BOOL bPopuped;
    Face face;
  };
  const Row rows[] = {
      {"plain button", 0, ktpBarTypeNormal, ktpControlButton, ktpButtonIcon, 0, 0, 0, TRUE, FALSE, kFlat},
      {"hot button", 0, ktpBarTypeNormal, ktpControlButton, ktpButtonIcon, 1, 0, 0, TRUE, FALSE, kRaised},
      {"hot button, second look", 8, ktpBarTypeNormal, ktpControlButton, ktpButtonIcon, 1, 0, 0, TRUE, FALSE, kRaised},
      {"hot caption button", 0, ktpBarTypeNormal, ktpControlButton, ktpButtonCaption, 1, 0, 0, TRUE, FALSE, kRaised},
      {"pressed under the mouse", 0, ktpBarTypeNormal, ktpControlButton, ktpButtonIcon, 1, 1, 0, TRUE, FALSE, kSunken},
      {"pressed by keyboard", 0, ktpBarTypeNormal, ktpControlButton, ktpButtonIcon, 0, 2, 0, TRUE, FALSE, kSunken},
      {"held, mouse gone", 0, ktpBarTypeNormal, ktpControlButton, ktpButtonIcon, 0, 1, 0, TRUE, FALSE, kRaised},
      {"open popup button", 0, ktpBarTypeNormal, ktpControlButtonPopup, ktpButtonIcon, 0, 0, 0, TRUE, TRUE, kSunken},
      {"checked, not hot", 0, ktpBarTypeNormal, ktpControlButton, ktpButtonIcon, 0, 0, 1, TRUE, FALSE, kSunkenDither},
      {"checked, not hot, second look", 8, ktpBarTypeNormal, ktpControlButton, ktpButtonIcon, 0, 0, 1, TRUE, FALSE,
       kSunkenDither},
      {"checked and hot", 0, ktpBarTypeNormal, ktpControlButton, ktpButtonIcon, 1, 0, 1, TRUE, FALSE, kSunken},
      {"indeterminate, not hot", 0, ktpBarTypeNormal, ktpControlButton, ktpButtonIcon, 0, 0, 2, TRUE, FALSE,
       kSunkenDither},
      {"disabled and hot", 0, ktpBarTypeNormal, ktpControlButton, ktpButtonIcon, 1, 0, 0, FALSE, FALSE, kFlat},
      {"disabled, keyboard-selected", 0, ktpBarTypeNormal, ktpControlButton, ktpButtonIcon, 2, 0, 0, FALSE, FALSE,
       kSunken},
      {"disabled and checked", 0, ktpBarTypeNormal, ktpControlButton, ktpButtonIcon, 0, 0, 1, FALSE, FALSE, kSunken},
      {"hot on the menu bar", 0, ktpBarTypeMenuBar, ktpControlPopup, ktpButtonIcon, 1, 0, 0, TRUE, FALSE, kRaised},
      {"selected menu row", 0, ktpBarTypePopup, ktpControlButton, ktpButtonCaption, 1, 0, 0, TRUE, FALSE, kHighlight},
      {"selected menu row, second look", 8, ktpBarTypePopup, ktpControlButton, ktpButtonCaption, 1, 0, 0, TRUE, FALSE,
       kHighlight},
      {"selected submenu row", 0, ktpBarTypePopup, ktpControlPopup, ktpButtonCaption, 1, 0, 0, TRUE, FALSE,
       kHighlight},
      {"plain menu row", 0, ktpBarTypePopup, ktpControlButton, ktpButtonCaption, 0, 0, 0, TRUE, FALSE, kFlat},
      {"selected disabled menu row", 0, ktpBarTypePopup, ktpControlButton, ktpButtonCaption, 1, 0, 0, FALSE, FALSE,
       kHighlight},
  };
  // Every row once more on a sheet, left in the scratch folder to look at.
  Canvas sheet(4 * 120, 6 * 40);
  int nSheet = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.name << " (look " << row.nTheme << ", expected " << FaceName(row.face)
                                    << ")");
    auto look = MakeLook(row.nTheme);
    const COLORREF clrShadow = look->GetIndexedColor(COLOR_BTNSHADOW);
    const COLORREF clrLight = look->GetIndexedColor(COLOR_BTNHIGHLIGHT);
    const COLORREF clrFace = look->GetIndexedColor(COLOR_3DFACE);
    const COLORREF clrHighlight = look->GetIndexedColor(COLOR_HIGHLIGHT);

    Canvas canvas(120, 40);
    Bar bar(row.nBarType, row.nBarType == ktpBarTypePopup ? ktpBarPopup : ktpBarTop);
    const CRect rc = row.nBarType == ktpBarTypePopup ? CRect(4, 6, 110, 28) : CRect(10, 6, 34, 28);
    CKTPControl* pControl = bar.Add(row.nType, rc, row.nStyle);
    pControl->m_bSelected = row.nSelected;
    pControl->m_bPressed = row.nPressed;
    pControl->SetChecked(row.nChecked);
    pControl->SetEnabled(row.bEnabled);
    if (row.bPopuped) {
      // An open control: the state the look reads while its popup shows.
      look->DrawStateBackground(canvas.DC(), rc, row.nSelected, row.nPressed, row.bEnabled, row.nChecked, TRUE,
                                row.nBarType, bar.Get()->GetPosition());
    } else {
      look->DrawControl(canvas.DC(), pControl, TRUE);
    }

    ::BitBlt(sheet.DC()->m_hDC, (nSheet % 4) * 120, (nSheet / 4) * 40, 120, 40, canvas.DC()->m_hDC, 0, 0, SRCCOPY);
    ++nSheet;
    const COLORREF clrTopLeft = canvas.At(rc.left, rc.top);
    const COLORREF clrBottomRight = canvas.At(rc.right - 1, rc.bottom - 1);
    const COLORREF clrInside0 = canvas.At(rc.left + 2, rc.top + 2);
    const COLORREF clrInside1 = canvas.At(rc.left + 3, rc.top + 2);
    // Nothing ever spills outside the control.
    EXPECT_EQ(canvas.At(rc.left - 1, rc.top - 1), kPaper);
    EXPECT_EQ(canvas.At(rc.right, rc.bottom), kPaper);
    switch (row.face) {
      case kFlat:
        EXPECT_EQ(clrTopLeft, kPaper);
        EXPECT_EQ(clrBottomRight, kPaper);
        break;
      case kRaised:
        EXPECT_EQ(clrTopLeft, clrLight);
        EXPECT_EQ(clrBottomRight, clrShadow);
        EXPECT_EQ(clrInside0, kPaper);
        break;
      case kSunken:
        EXPECT_EQ(clrTopLeft, clrShadow);
        EXPECT_EQ(clrBottomRight, clrLight);
        EXPECT_EQ(clrInside0, kPaper);
        break;
      case kSunkenDither:
        EXPECT_EQ(clrTopLeft, clrShadow);
        EXPECT_EQ(clrBottomRight, clrLight);
        // A checkerboard: neighbours alternate between the two colours.
        EXPECT_NE(clrInside0, clrInside1);
        EXPECT_TRUE(clrInside0 == clrFace || clrInside0 == clrLight);
        EXPECT_TRUE(clrInside1 == clrFace || clrInside1 == clrLight);
        EXPECT_EQ(canvas.At(rc.left + 2, rc.top + 3), clrInside1);
        break;
      case kHighlight:
        EXPECT_EQ(clrTopLeft, clrHighlight);
        EXPECT_EQ(clrBottomRight, clrHighlight);
        EXPECT_EQ(clrInside0, clrHighlight);
        break;
    }
  }
  sheet.Save(L"state_faces.png", 3);
}

// Split buttons: the command part takes the state, the arrow part shows a
// raised face of its own only while the button is active.
TEST(CommandBarsTheme, SplitButtonPartsOnToolBars) {
  auto look = MakeLook(0);
  const COLORREF clrShadow = look->GetIndexedColor(COLOR_BTNSHADOW);
  const COLORREF clrLight = look->GetIndexedColor(COLOR_BTNHIGHLIGHT);
  const int w = look->m_nSplitButtonDropDownWidth;
  const CRect rc(10, 6, 50, 28);
  struct Row {
    const char* name;
    int nSelected;
    int nPressed;
    COLORREF clrCommandTopLeft;
    COLORREF clrArrowTopLeft;
  };
  const Row rows[] = {
      {"resting", 0, 0, kPaper, kPaper},
      {"hot", 1, 0, clrLight, clrLight},
      {"command pressed", 1, 1, clrShadow, clrLight},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Canvas canvas(80, 40);
    Bar bar(ktpBarTypeNormal, ktpBarTop);
    CKTPControl* pControl = bar.Add(ktpControlSplitButtonPopup, rc);
    pControl->m_bSelected = row.nSelected;
    pControl->m_bPressed = row.nPressed;
    look->DrawSplitButtonBackground(canvas.DC(), pControl, rc);
    EXPECT_EQ(canvas.At(rc.left, rc.top), row.clrCommandTopLeft);
    EXPECT_EQ(canvas.At(rc.right - w, rc.top), row.clrArrowTopLeft);
    // The arrow glyph is drawn whatever the state.
    int nInk = 0;
    for (int y = rc.top + 1; y < rc.bottom - 1; ++y)
      for (int x = rc.right - w + 1; x < rc.right - 1; ++x) nInk += canvas.At(x, y) != kPaper;
    EXPECT_GT(nInk, 2);
  }
}

namespace {

using commandbars_test::MakeSquareIcon;

struct IconHolder {
  IconHolder() : p(new CKTPImageManagerIcon(1, 16, 16, static_cast<CKTPImageManagerIconSet*>(nullptr))) {
    CKTPImageManagerIconHandle handle(MakeSquareIcon(), FALSE, FALSE);
    p->SetIcon(handle);
  }
  ~IconHolder() { p->InternalRelease(); }
  CKTPImageManagerIcon* p;
};

}  // namespace

// A disabled raster image without alpha is embossed: a highlight silhouette
// one pixel down and right under a shadow one; an indeterminate image is a
// flat shadow silhouette; an enabled one keeps its colour.
TEST(CommandBarsTheme, DisabledImageIsEmbossed) {
  auto look = MakeLook(0);
  const COLORREF clrShadow = look->GetIndexedColor(COLOR_BTNSHADOW);
  const COLORREF clrLight = look->GetIndexedColor(COLOR_BTNHIGHLIGHT);
  IconHolder icon;
  ASSERT_FALSE(icon.p->IsAlpha());
  const CPoint pt(4, 4);
  const CSize sz(16, 16);
  // The square covers (7, 7)..(16, 16) on the canvas.
  struct Row {
    const char* name;
    BOOL bEnabled;
    int nChecked;
    COLORREF clrInside;     // (8, 8)
    COLORREF clrPastEdge;   // (17, 10): only the offset copy reaches it
    COLORREF clrOutside;    // (6, 6)
  };
  const Row rows[] = {
      {"disabled", FALSE, 0, clrShadow, clrLight, kPaper},
      {"indeterminate", TRUE, 2, clrShadow, kPaper, kPaper},
      {"enabled", TRUE, 0, RGB(0x80, 0, 0), kPaper, kPaper},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Canvas canvas(32, 32);
    look->DrawControlImage(canvas.DC(), pt, sz, icon.p, FALSE, FALSE, row.bEnabled, row.nChecked, FALSE, TRUE);
    EXPECT_EQ(canvas.At(8, 8), row.clrInside);
    EXPECT_EQ(canvas.At(16, 16), row.clrInside);
    EXPECT_EQ(canvas.At(17, 10), row.clrPastEdge);
    EXPECT_EQ(canvas.At(6, 6), row.clrOutside);
  }
}

// Separators are etched lines, two pixels: shadow above or left, highlight
// below or right; in a menu inset by 11 at both ends.
TEST(CommandBarsTheme, SeparatorsAreEtched) {
  auto look = MakeLook(0);
  const COLORREF clrShadow = look->GetIndexedColor(COLOR_BTNSHADOW);
  const COLORREF clrLight = look->GetIndexedColor(COLOR_BTNHIGHLIGHT);
  {
    SCOPED_TRACE("tool bar");
    Canvas canvas(80, 40);
    Bar bar(ktpBarTypeNormal, ktpBarTop);
    CKTPControl* pControl = bar.Add(ktpControlButton, CRect(30, 4, 54, 26));
    pControl->SetBeginGroup(TRUE);
    EXPECT_EQ(look->DrawBarSeparator(nullptr, bar.Get(), pControl, FALSE), CSize(6, 6));
    look->DrawBarSeparator(canvas.DC(), bar.Get(), pControl, TRUE);
    for (int y : {4, 15, 24}) {
      EXPECT_EQ(canvas.At(26, y), clrShadow) << y;
      EXPECT_EQ(canvas.At(27, y), clrLight) << y;
    }
    EXPECT_EQ(canvas.At(25, 15), kPaper);
    EXPECT_EQ(canvas.At(28, 15), kPaper);
    EXPECT_EQ(canvas.At(26, 25), clrLight);
    EXPECT_EQ(canvas.At(26, 26), kPaper);
  }
  {
    SCOPED_TRACE("menu");
    Canvas canvas(120, 40);
    Bar bar(ktpBarTypePopup, ktpBarPopup);
    CKTPControl* pControl = bar.Add(ktpControlButton, CRect(3, 20, 103, 38), ktpButtonCaption);
    pControl->SetBeginGroup(TRUE);
    EXPECT_EQ(look->DrawBarSeparator(nullptr, bar.Get(), pControl, FALSE), CSize(8, 8));
    look->DrawBarSeparator(canvas.DC(), bar.Get(), pControl, TRUE);
    for (int x : {14, 50, 90}) {
      EXPECT_EQ(canvas.At(x, 15), clrShadow) << x;
      EXPECT_EQ(canvas.At(x, 16), clrLight) << x;
    }
    EXPECT_EQ(canvas.At(13, 15), kPaper);
    EXPECT_EQ(canvas.At(92, 15), kPaper);
  }
}

// One raised gripper line in the default look, two in the second; the
// gripper's size follows, docked at the top and at the left, at 96 and
// 144 DPI.
TEST(CommandBarsTheme, GripperLinesByLook) {
  struct Row {
    int nTheme;
    int nDpi;
    CSize szHorizontal;
    CSize szVertical;
    int nLines;
  };
  const Row rows[] = {
      {0, 96, CSize(6, 0), CSize(0, 8), 1},
      {8, 96, CSize(10, 0), CSize(0, 10), 2},
      {0, 144, CSize(9, 0), CSize(0, 12), 1},
      {8, 144, CSize(15, 0), CSize(0, 15), 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "look " << row.nTheme << " at " << row.nDpi);
    KTPDpiHelper()->Init(row.nDpi, row.nDpi, TRUE);
    auto look = MakeLook(row.nTheme);
    const COLORREF clrShadow = look->GetIndexedColor(COLOR_BTNSHADOW);
    const COLORREF clrLight = look->GetIndexedColor(COLOR_BTNHIGHLIGHT);
    // Bars without windows: their rows (and borders) make their size.
    Bar top(ktpBarTypeNormal, ktpBarTop);
    top.AddToRow(CRect(12, 2, 60, 38));
    Bar left(ktpBarTypeNormal, ktpBarLeft);
    left.AddToRow(CRect(2, 12, 38, 60));
    EXPECT_EQ(look->DrawBarGripper(nullptr, top.Get(), FALSE), row.szHorizontal);
    EXPECT_EQ(look->DrawBarGripper(nullptr, left.Get(), FALSE), row.szVertical);

    // Across the middle of a top bar's gripper: each line reads highlight,
    // face, shadow from left to right.
    Canvas canvas(80, 80);
    look->DrawBarGripper(canvas.DC(), top.Get(), TRUE);
    int nLines = 0;
    for (int x = 0; x < row.szHorizontal.cx; ++x)
      if (canvas.At(x, 20) == clrLight && canvas.At(x + 1, 20) != clrLight) {
        int x2 = x + 1;
        while (x2 < row.szHorizontal.cx && canvas.At(x2, 20) != clrShadow) ++x2;
        nLines += x2 < row.szHorizontal.cx;
      }
    EXPECT_EQ(nLines, row.nLines);
    // Nothing past the gripper's own width.
    for (int x = row.szHorizontal.cx; x < 80; ++x) EXPECT_EQ(canvas.At(x, 20), kPaper) << x;
  }
  KTPDpiHelper()->Init(0, 0, TRUE);
}

// A checked menu row without image carries its check mark in the icon
// cell; on a mirrored DC it is the right-to-left mark, exactly where the
// symbol would be drawn.
TEST(CommandBarsTheme, CheckMarkOfMenuRowOnMirroredDC) {
  RowLook<CKTPCommandBarsOffice2000Theme>* pLook = new RowLook<CKTPCommandBarsOffice2000Theme>();
  pLook->RefreshMetrics();
  const COLORREF clrMark = pLook->GetIndexedColor(COLOR_BTNTEXT);

  Bar bar(ktpBarTypePopup, ktpBarPopup, new CKTPPopupBar());
  const CRect rc(3, 3, 150, 3 + pLook->GetPopupItemHeight() + 4);
  CKTPControl* pControl = bar.Add(ktpControlButton, rc, ktpButtonCaption);
  pControl->SetCaption(L"");
  pControl->SetChecked(1);

  // The check box: 20x20 centred in the icon cell, less 3 on every side.
  const int c = std::max(static_cast<int>(pLook->GetPopupControlIconSize(pControl).cx) + 4, pLook->GetPopupItemHeight() + 4);
  const CRect rcCell(rc.left, rc.top, rc.left + c, rc.bottom);
  CRect rcMark(rcCell.CenterPoint().x - 10, rcCell.CenterPoint().y - 10, rcCell.CenterPoint().x + 10,
               rcCell.CenterPoint().y + 10);
  rcMark.DeflateRect(3, 3);
  // The symbol is 16x16, centred in the mark's box.
  const CPoint ptMark((rcMark.left + rcMark.right) / 2, (rcMark.top + rcMark.bottom) / 2);
  const CRect rcSymbol(ptMark.x - 8, ptMark.y - 8, ptMark.x + 8, ptMark.y + 8);

  // What the row must show: the checked cell's face and the mark of the
  // DC's direction over it, nothing else.
  auto expect = [&](Canvas& canvas, BOOL bRightToLeft) {
    pLook->DrawStateBackground(canvas.DC(), rcCell, FALSE, FALSE, TRUE, 1, FALSE, ktpBarTypePopup, ktpBarPopup);
    pLook->DrawCheckSymbol(canvas.DC(), rcSymbol, clrMark, bRightToLeft);
  };
  auto differing = [](Canvas& a, Canvas& b) {
    int n = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 160; ++x) n += a.At(x, y) != b.At(x, y);
    return n;
  };
  for (const BOOL bMirrored : {FALSE, TRUE}) {
    SCOPED_TRACE(bMirrored ? "mirrored" : "left to right");
    Canvas row(160, 40, bMirrored);
    pLook->DrawControl(row.DC(), pControl, TRUE);
    Canvas expected(160, 40, bMirrored);
    expect(expected, bMirrored);
    Canvas other(160, 40, bMirrored);
    expect(other, !bMirrored);
    EXPECT_EQ(differing(row, expected), 0);
    // The two marks are different pictures, so the row shows the right one.
    EXPECT_GT(differing(row, other), 4);
  }
  pLook->InternalRelease();
}

// Theme ids 0, 10 and others make the default look; 8 the double-gripper
// one, which is still a default look in every other respect.
TEST(CommandBarsTheme, FactoryMakesTheSecondLookForEight) {
  for (int nTheme : {0, 8, 10, 99}) {
    SCOPED_TRACE(nTheme);
    CKTPPaintManager* p = CKTPPaintManager::CreateTheme(nTheme);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CKTPCommandBarsOffice2000Theme)));
    EXPECT_EQ(p->IsKindOf(RUNTIME_CLASS(CKTPVisualStudio6Theme)), nTheme == 8);
    EXPECT_EQ(p->GetThemeStyleValue(), 0);
    p->InternalRelease();
  }
}

namespace {

// A field control on a tool bar, measured (which writes its label width)
// and then drawn alone on paper.
template <class T>
struct Field {
  explicit Field(T* p) : bar(ktpBarTypeNormal, ktpBarTop), pControl(p) {
    pControl->SetCaption(L"Find");
    pControl->SetParent(bar.Get());
    pControl->SetRect(CRect(4, 4, 154, 26));
    pControl->SetRowRect(CRect(4, 4, 154, 26));
  }
  ~Field() {
    pControl->SetParent(nullptr);
    pControl->InternalRelease();
  }
  Bar bar;
  T* pControl;
};

}  // namespace

// The field of an edit box: sunken only while selected, a face-coloured
// ring inside, the window colour within; a disabled field keeps only its
// ring, light or (keyboard-selected) dark.
TEST(CommandBarsTheme, EditFieldFrames) {
  auto look = MakeLook(0);
  const COLORREF clrShadow = look->GetIndexedColor(COLOR_BTNSHADOW);
  const COLORREF clrLight = look->GetIndexedColor(COLOR_BTNHIGHLIGHT);
  const COLORREF clrFace = look->GetIndexedColor(COLOR_3DFACE);
  const COLORREF clrWindow = look->GetIndexedColor(COLOR_WINDOW);
  struct Row {
    const char* name;
    BOOL bEnabled;
    int nSelected;
    COLORREF clrOuterTopLeft, clrOuterBottomRight, clrRing, clrInside;
  };
  const Row rows[] = {
      {"resting", TRUE, 0, kPaper, kPaper, clrFace, clrWindow},
      {"selected", TRUE, 1, clrShadow, clrLight, clrFace, clrWindow},
      {"disabled", FALSE, 0, kPaper, kPaper, clrLight, kPaper},
      {"disabled, keyboard-selected", FALSE, 2, kPaper, kPaper, clrShadow, kPaper},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Field<CKTPControlEdit> field(new CKTPControlEdit());
    field.pControl->SetHasLabel(TRUE);
    field.pControl->SetEnabled(row.bEnabled);
    field.pControl->m_bSelected = row.nSelected;
    Canvas canvas(160, 32);
    const CSize sz = look->DrawControl(canvas.DC(), field.pControl, FALSE);
    EXPECT_EQ(sz.cx, field.pControl->GetWidth());
    const int nLabel = field.pControl->GetLabelWidth();
    ASSERT_GT(nLabel, 0);
    look->DrawControl(canvas.DC(), field.pControl, TRUE);
    const CRect rcField(4 + nLabel, 4, 154, 26);
    EXPECT_EQ(canvas.At(rcField.left, rcField.top), row.clrOuterTopLeft);
    EXPECT_EQ(canvas.At(rcField.right - 1, rcField.bottom - 1), row.clrOuterBottomRight);
    EXPECT_EQ(canvas.At(rcField.left + 1, rcField.top + 8), row.clrRing);
    EXPECT_EQ(canvas.At(rcField.right - 2, rcField.top + 8), row.clrRing);
    EXPECT_EQ(canvas.At(rcField.left + 20, rcField.top + 8), row.clrInside);
  }
}

// The drop-down button of a combo box: a flat light frame at rest, raised
// when selected, sunken when dropped; the arrow always.
TEST(CommandBarsTheme, ComboDropDownButtonStates) {
  auto look = MakeLook(0);
  const COLORREF clrShadow = look->GetIndexedColor(COLOR_BTNSHADOW);
  const COLORREF clrLight = look->GetIndexedColor(COLOR_BTNHIGHLIGHT);
  const COLORREF clrFace = look->GetIndexedColor(COLOR_3DFACE);
  struct Row {
    const char* name;
    BOOL bEnabled;
    int nSelected;
    BOOL bDropped;
    COLORREF clrTopLeft, clrBottomRight, clrLeftColumn;
  };
  const Row rows[] = {
      {"resting", TRUE, 0, FALSE, clrLight, clrLight, look->GetIndexedColor(COLOR_WINDOW)},
      {"selected", TRUE, 1, FALSE, clrLight, clrShadow, clrFace},
      {"dropped", TRUE, 1, TRUE, clrShadow, clrLight, clrFace},
      {"disabled", FALSE, 0, FALSE, kPaper, kPaper, kPaper},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Field<CKTPControlComboBox> field(new CKTPControlComboBox());
    field.pControl->SetEnabled(row.bEnabled);
    field.pControl->m_bSelected = row.nSelected;
    field.pControl->SetDroppedState(row.bDropped);
    Canvas canvas(160, 32);
    look->DrawControl(canvas.DC(), field.pControl, FALSE);
    const int nButton = field.pControl->GetDropDownButtonWidth();
    ASSERT_GT(nButton, 0);
    look->DrawControl(canvas.DC(), field.pControl, TRUE);
    // The button's face: (left + 1, top + 2, right - 2, bottom - 2).
    const CRect rcFace(154 - nButton + 1, 4 + 2, 154 - 2, 26 - 2);
    EXPECT_EQ(canvas.At(rcFace.left, rcFace.top), row.clrTopLeft);
    EXPECT_EQ(canvas.At(rcFace.right - 1, rcFace.bottom - 1), row.clrBottomRight);
    EXPECT_EQ(canvas.At(rcFace.left - 1, rcFace.top + 4), row.clrLeftColumn);
    // The arrow: ink of none of the face's own colours.
    int nArrow = 0;
    for (int y = rcFace.top + 1; y < rcFace.bottom - 1; ++y)
      for (int x = rcFace.left + 1; x < rcFace.right - 1; ++x) {
        const COLORREF clr = canvas.At(x, y);
        nArrow += clr != kPaper && clr != clrFace && clr != clrLight && clr != clrShadow;
      }
    EXPECT_GT(nArrow, 4);
  }
}

// A row of a customise list: face-coloured, the label box highlighted when
// selected (one pixel in from both ends), the caption in the matching text
// colour; its size is the icon cell's, drawn or not.
TEST(CommandBarsTheme, CustomiseListRows) {
  auto look = MakeLook(0);
  const COLORREF clrFace = look->GetIndexedColor(COLOR_3DFACE);
  const COLORREF clrHighlight = look->GetIndexedColor(COLOR_HIGHLIGHT);
  Bar bar(ktpBarTypeNormal, ktpBarTop);
  CKTPControl* pControl = bar.Add(ktpControlPopup, CRect(0, 0, 0, 0), ktpButtonCaption);
  pControl->SetCaption(L"&Recent Files");
  const CSize szIcon = look->GetAutoIconSize(FALSE);
  const CSize szCell(std::max(look->GetPopupItemHeight(), static_cast<int>(szIcon.cx) + 4),
                     std::max(look->GetPopupItemHeight(), static_cast<int>(szIcon.cy) + 4));
  EXPECT_EQ(look->DrawControlAsListItem(nullptr, pControl, CRect(0, 0, 150, 24), FALSE, FALSE, nullptr), szCell);
  for (const BOOL bSelected : {FALSE, TRUE}) {
    SCOPED_TRACE(bSelected ? "selected" : "not selected");
    Canvas canvas(160, 40);
    const CRect rc(0, 4, 150, 4 + szCell.cy);
    EXPECT_EQ(look->DrawControlAsListItem(canvas.DC(), pControl, rc, bSelected, TRUE, nullptr), szCell);
    const int y = rc.top + 1;
    EXPECT_EQ(canvas.At(rc.left, y), clrFace);
    EXPECT_EQ(canvas.At(rc.left + 1, y), bSelected ? clrHighlight : clrFace);
    EXPECT_EQ(canvas.At(rc.right - 2, y), bSelected ? clrHighlight : clrFace);
    EXPECT_EQ(canvas.At(rc.right - 1, y), clrFace);
    EXPECT_EQ(canvas.At(rc.right, y), kPaper);
    // The caption is drawn after the icon cell, in the row's text colour.
    const COLORREF clrText = look->GetIndexedColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    int nText = 0;
    for (int yy = rc.top; yy < rc.bottom; ++yy)
      for (int x = rc.left + szCell.cx + 4; x < rc.left + szCell.cx + 40; ++x) nText += canvas.At(x, yy) == clrText;
    EXPECT_GT(nText, 5);
  }
}

// A vector image in a menu row on a right-to-left DC: mirrored with the DC
// as any picture, or, with the look's mirror-vector-images switch, drawn as
// it is at the place the mirrored DC gives it. The picture is a bar on its
// left half, so which half has ink tells the two apart.
TEST(CommandBarsTheme, VectorImageOnMirroredDC) {
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
      "<rect x=\"0\" y=\"0\" width=\"8\" height=\"16\" fill=\"#800000\"/></svg>";
  HGLOBAL hMemory = ::GlobalAlloc(GMEM_MOVEABLE, svg.size());
  std::memcpy(::GlobalLock(hMemory), svg.data(), svg.size());
  ::GlobalUnlock(hMemory);
  IStream* pStream = nullptr;
  ASSERT_EQ(::CreateStreamOnHGlobal(hMemory, TRUE, &pStream), S_OK);
  CKTPImageManagerVectorImageHandle handle = CKTPImageManagerVectorImageHandle::Load(pStream, nullptr);
  pStream->Release();
  ASSERT_TRUE(handle.IsSvg());
  CKTPImageManagerIcon* pIcon = new CKTPImageManagerIcon(1, static_cast<CKTPImageManagerIconSet*>(nullptr), 16, 16);
  ASSERT_TRUE(pIcon->SetVectorIcon(handle));

  auto look = MakeLook(0);
  // Logical columns 4..19 of a 40-pixel mirrored canvas are bitmap columns 20..35.
  struct Row {
    const char* name;
    BOOL bMirrored;
    BOOL bSwitch;
    int xInk, xPaper;  // bitmap columns
  };
  const Row rows[] = {
      {"left to right", FALSE, TRUE, 7, 16},
      {"mirrored with the DC", TRUE, FALSE, 32, 23},
      {"kept as drawn", TRUE, TRUE, 23, 32},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    look->m_bMirrorVectorImages = row.bSwitch;
    Canvas canvas(40, 24, row.bMirrored);
    look->DrawPopupImage(canvas.DC(), CPoint(4, 4), CSize(16, 16), pIcon, FALSE, TRUE, FALSE);
    EXPECT_EQ(canvas.DC()->GetLayout(), row.bMirrored ? static_cast<DWORD>(LAYOUT_RTL) : 0u);
    EXPECT_NE(canvas.At(row.xInk, 12), kPaper);
    EXPECT_EQ(canvas.At(row.xPaper, 12), kPaper);
  }
  pIcon->InternalRelease();
}
