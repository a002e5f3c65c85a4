// The flat look's controls, read back by pixel from 32-bit DIBs: the check
// mark of a menu row against the checked face, edit and combo fields, check
// boxes and radio marks, split buttons, and the small decorations of menus.
#include <gtest/gtest.h>

#include "toolkit/themes/tests/OfficeXPThemeTestKit.h"

using namespace officexp_test;

// A checked menu row without an icon: the checked face in the icon cell
// and a mark that stands out from it: black on a light face, white on a
// dark one, colour 40 when disabled.
TEST(OfficeXPTheme, CheckMarkColourFollowsTheCheckedFace) {
  struct Row {
    const char* name;
    COLORREF clrChecked;
    BOOL bEnabled;
    COLORREF clrMark, clrNotMark;
  };
  const Row rows[] = {
      {"light face", RGB(0xF0, 0xE8, 0xC8), TRUE, RGB(0, 0, 0), RGB(0xFF, 0xFF, 0xFF)},
      {"dark face", RGB(0x20, 0x28, 0x50), TRUE, RGB(0xFF, 0xFF, 0xFF), RGB(0, 0, 0)},
      {"disabled", RGB(0xF0, 0xE8, 0xC8), FALSE, Distinct(40), RGB(0, 0, 0)},
  };
  Canvas sheet(3 * 100, 40);
  int nSheet = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto look = MakeLook();
    look->GetColorTableEntry(36).SetCustomValue(row.clrChecked);
    Bar bar(ktpBarTypePopup, ktpBarPopup, new CKTPPopupBar());
    CKTPControl* pControl = bar.Add(ktpControlButton, CRect(0, 0, 0, 0), ktpButtonCaption);
    // The icon cell is square-ish: as wide as the icon or the row height
    // allows, plus 4.
    const int c = std::max(static_cast<int>(look->GetPopupControlIconSize(pControl).cx) + 4,
                           look->GetPopupItemHeight() + 4);
    const CRect rc(2, 4, 98, 4 + std::max(c, 22));
    pControl->SetRect(rc);
    pControl->SetRowRect(rc);
    pControl->SetCaption(L"");
    pControl->SetChecked(1);
    pControl->SetEnabled(row.bEnabled);
    Canvas canvas(100, 40);
    look->DrawPopupBarControl(canvas.DC(), pControl, TRUE);
    const CRect rcCell(rc.left, rc.top, rc.left + c, rc.bottom);
    // The cell: border 37 (58 when disabled), face colour 36 (none when
    // disabled in a menu).
    EXPECT_EQ(canvas.At(rcCell.left, rcCell.top), Distinct(row.bEnabled ? 37 : 58));
    if (row.bEnabled) {
      EXPECT_EQ(canvas.At(rcCell.left + 1, rcCell.top + 1), row.clrChecked);
    }
    EXPECT_GT(canvas.Count(rcCell, row.clrMark), 3);
    EXPECT_EQ(canvas.Count(rcCell, row.clrNotMark), 0);
    ::BitBlt(sheet.DC()->m_hDC, nSheet++ * 100, 0, 100, 40, canvas.DC()->m_hDC, 0, 0, SRCCOPY);
  }
  sheet.Save(L"check_marks.png", 4);
}


// Edit and combo fields: a one-pixel frame, 53 at rest and 32 when
// selected, 40 when disabled (32 if the keyboard selected it); the combo
// box's button takes the state faces while selected or dropped.
TEST(OfficeXPTheme, EditAndComboFields) {
  struct Row {
    const char* name;
    BOOL bCombo;
    BOOL bEnabled;
    int nSelected;
    BOOL bDropped;
    int nFrame;         // the field's top-left pixel (one further right when disabled)
    int nInside;        // inside the field
    int nButtonBorder;  // the combo button's top-left pixel, or kNone
    int nButtonFill;    // one pixel in from there, or kNone
  };
  const Row rows[] = {
      {"edit", FALSE, TRUE, 0, FALSE, 53, COLOR_WINDOW, kNone, kNone},
      {"edit, selected", FALSE, TRUE, 1, FALSE, 32, COLOR_WINDOW, kNone, kNone},
      {"edit, disabled", FALSE, FALSE, 1, FALSE, 40, COLOR_3DFACE, kNone, kNone},
      {"edit, disabled, keyboard-selected", FALSE, FALSE, 2, FALSE, 32, COLOR_3DFACE, kNone, kNone},
      {"combo", TRUE, TRUE, 0, FALSE, 53, COLOR_WINDOW, 53, COLOR_WINDOW},
      {"combo, selected", TRUE, TRUE, 1, FALSE, 32, COLOR_WINDOW, 32, 31},
      {"combo, dropped", TRUE, TRUE, 1, TRUE, 32, COLOR_WINDOW, 50, 33},
      {"combo, disabled", TRUE, FALSE, 0, FALSE, 40, COLOR_3DFACE, kNone, kNone},
  };
  auto look = MakeLook();
  Canvas sheet(160, 8 * 30);
  int nSheet = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<Field<CKTPControlEdit>> edit;
    std::unique_ptr<Field<CKTPControlComboBox>> combo;
    CKTPControl* pControl = nullptr;
    if (row.bCombo) {
      combo = std::make_unique<Field<CKTPControlComboBox>>(new CKTPControlComboBox());
      combo->pControl->SetDroppedState(row.bDropped);
      pControl = combo->pControl;
    } else {
      edit = std::make_unique<Field<CKTPControlEdit>>(new CKTPControlEdit());
      edit->pControl->SetHasLabel(TRUE);
      pControl = edit->pControl;
    }
    pControl->SetEnabled(row.bEnabled);
    pControl->m_bSelected = row.nSelected;
    Canvas canvas(160, 30);
    look->DrawControl(canvas.DC(), pControl, FALSE);
    look->DrawControl(canvas.DC(), pControl, TRUE);
    const int nLabel = row.bCombo ? combo->pControl->GetLabelWidth() : edit->pControl->GetLabelWidth();
    const int xField = 4 + nLabel + (row.bEnabled ? 0 : 1);
    EXPECT_EQ(canvas.At(xField, 4), Distinct(row.nFrame));
    EXPECT_EQ(canvas.At(xField, 25), Distinct(row.nFrame));
    EXPECT_EQ(canvas.At(xField + 2, 5), Distinct(row.nInside));
    if (row.nButtonBorder != kNone) {
      const int xButton = 154 - combo->pControl->GetDropDownButtonWidth();
      ASSERT_GT(154 - xButton, 4);
      // At rest the button is the field's frame around the field's inside.
      const int nInset = row.nSelected ? 0 : 1;
      EXPECT_EQ(canvas.At(xButton + nInset, 4 + nInset), Distinct(nInset ? COLOR_WINDOW : row.nButtonBorder));
      EXPECT_EQ(canvas.At(xButton + 1, 5), Distinct(row.nButtonFill));
      EXPECT_EQ(canvas.At(153, 4), Distinct(row.nButtonBorder));
    }
    ::BitBlt(sheet.DC()->m_hDC, 0, nSheet++ * 30, 160, 30, canvas.DC()->m_hDC, 0, 0, SRCCOPY);
  }
  sheet.Save(L"fields.png", 3);
}

// The 13 x 13 check box: its frame and face by state, and the three-pixel
// tick in colour 18, or 35 when disabled or indeterminate.
TEST(OfficeXPTheme, CheckBoxMarks) {
  struct Row {
    const char* name;
    BOOL bSelected, bPressed;
    int nChecked;
    BOOL bEnabled;
    int nFrame, nFace, nTick;
  };
  const Row rows[] = {
      {"resting", FALSE, FALSE, 1, TRUE, 52, COLOR_WINDOW, COLOR_BTNTEXT},
      {"hot", TRUE, FALSE, 1, TRUE, 32, 31, COLOR_BTNTEXT},
      {"pressed", TRUE, TRUE, 0, TRUE, 32, 33, kNone},
      {"indeterminate", FALSE, FALSE, 2, TRUE, 52, COLOR_WINDOW, 35},
      {"disabled", FALSE, FALSE, 1, FALSE, 35, kNone, 35},
  };
  auto look = MakeLook();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Canvas canvas(20, 20);
    const CRect rc(2, 2, 15, 15);
    EXPECT_EQ(look->DrawCheckBoxMark(canvas.DC(), rc, TRUE, row.bSelected, row.bPressed, row.nChecked, row.bEnabled),
              CSize(13, 13));
    const COLORREF clrFace = row.nFace == kNone ? kPaper : Distinct(row.nFace);
    EXPECT_EQ(canvas.At(2, 2), Distinct(row.nFrame));
    EXPECT_EQ(canvas.At(14, 14), Distinct(row.nFrame));
    EXPECT_EQ(canvas.At(4, 12), clrFace);
    // The tick's knee, centre (8, 8): (7, 9) and the two pixels below.
    for (int y : {9, 10, 11}) EXPECT_EQ(canvas.At(7, y), row.nTick == kNone ? clrFace : Distinct(row.nTick)) << y;
    EXPECT_EQ(canvas.At(7, 12), clrFace);
  }
}

// Split buttons. On a tool bar the command part takes the state and the
// arrow part, hot, shares its left edge with the command part's right one;
// an open split button is one face. In a menu the arrow part is divided
// off by a line (16 at rest, 32 when hot), or framed on its own while its
// submenu is open.
TEST(OfficeXPTheme, SplitButtonParts) {
  auto look = MakeLook();
  const int w = look->m_nSplitButtonDropDownWidth;
  const CRect rc(10, 6, 50, 28);
  struct ToolBarRow {
    const char* name;
    int nSelected, nPressed;
    BOOL bPopuped;
    COLORREF clrCommandCorner, clrJoint, clrArrowCorner, clrArrowInside;
  };
  const ToolBarRow toolBarRows[] = {
      {"resting", 0, 0, FALSE, kPaper, kPaper, kPaper, kPaper},
      {"hot", 1, 0, FALSE, Distinct(32), Distinct(32), Distinct(32), Distinct(31)},
      {"command pressed", 1, 1, FALSE, Distinct(50), Distinct(32), Distinct(32), Distinct(31)},
  };
  for (const ToolBarRow& row : toolBarRows) {
    SCOPED_TRACE(row.name);
    Canvas canvas(60, 34);
    Bar bar(ktpBarTypeNormal, ktpBarTop);
    CKTPControl* pControl = bar.Add(ktpControlSplitButtonPopup, rc);
    pControl->m_bSelected = row.nSelected;
    pControl->m_bPressed = row.nPressed;
    look->DrawSplitButtonBackground(canvas.DC(), pControl, rc);
    EXPECT_EQ(canvas.At(rc.left, rc.top), row.clrCommandCorner);
    EXPECT_EQ(canvas.At(rc.right - w - 1, rc.top), row.clrJoint);
    EXPECT_EQ(canvas.At(rc.right - 1, rc.top), row.clrArrowCorner);
    EXPECT_EQ(canvas.At(rc.right - w, rc.top + 1), row.clrArrowInside);
    // The arrow glyph whatever the state.
    const CRect rcArrow(rc.right - w + 1, rc.top + 2, rc.right - 1, rc.bottom - 2);
    const int nFace = row.clrArrowInside == kPaper ? 0 : canvas.Count(rcArrow, row.clrArrowInside);
    EXPECT_GT(canvas.Ink(rcArrow) - nFace, 2);
  }

  struct MenuRow {
    const char* name;
    int nSelected;
    BOOL bOpen;
    int nDivider;  // at (right - 20, middle)
    int nArrowFill;
  };
  const MenuRow menuRows[] = {
      {"resting", 0, FALSE, COLOR_BTNSHADOW, kNone},
      {"hot", 1, FALSE, 32, 31},
      {"open", 1, TRUE, 32, 33},
  };
  // An open split row: its arrow part alone has the pressed face.
  class OpenSplit : public CKTPControl {
   public:
    BOOL m_bOpen = FALSE;
    BOOL GetPopuped() const override { return m_bOpen; }
  };
  const int nSplit = look->m_nSplitButtonPopupWidth;
  for (const MenuRow& row : menuRows) {
    SCOPED_TRACE(testing::Message() << "menu, " << row.name);
    Canvas canvas(160, 34);
    Bar bar(ktpBarTypePopup, ktpBarPopup, new CKTPPopupBar());
    const CRect rcRow(4, 4, 150, 30);
    auto* pControl = bar.Add<OpenSplit>(ktpControlSplitButtonPopup, rcRow, ktpButtonCaption);
    pControl->m_bSelected = row.nSelected;
    pControl->m_bOpen = row.bOpen;
    look->DrawSplitButtonDropDown(canvas.DC(), pControl);
    if (row.bOpen) {
      EXPECT_EQ(canvas.At(rcRow.right - nSplit, rcRow.top), Distinct(32));
      EXPECT_EQ(canvas.At(rcRow.right - nSplit + 2, rcRow.top + 2), Distinct(row.nArrowFill));
    } else {
      EXPECT_EQ(canvas.At(rcRow.right - nSplit, rcRow.top + 10), Distinct(row.nDivider));
      EXPECT_EQ(canvas.At(rcRow.right - nSplit, rcRow.top), kPaper);
      EXPECT_EQ(canvas.Ink(), rcRow.Height() - 2);
    }
  }
}

// The smaller pieces of menus: the tear-off strip (its height, the handle
// at rest and hot), the resize gripper's dots, the icon column of rows
// shown only in an expanded menu, and the radio mark's face and dot.
TEST(OfficeXPTheme, MenuDecorationsAndRadioMark) {
  auto look = MakeLook();
  EXPECT_EQ(look->DrawTearOffHandle(nullptr, CRect(0, 0, 100, 9), FALSE, FALSE), CSize(0, 9));
  struct TearOffRow {
    BOOL bSelected;
    int nHandleCorner, nLine, nBetweenLines;
  };
  // The strip (2, 2, 100, 9) after the margin; the handle 32 wide around x = 51.
  for (const TearOffRow& row : {TearOffRow{FALSE, 30, 38, 30}, TearOffRow{TRUE, 32, 45, 31}}) {
    SCOPED_TRACE(row.bSelected ? "tear-off, hot" : "tear-off");
    Canvas canvas(104, 12);
    look->DrawTearOffHandle(canvas.DC(), CRect(0, 0, 100, 9), row.bSelected, TRUE);
    EXPECT_EQ(canvas.At(0, 0), kPaper);
    EXPECT_EQ(canvas.At(1, 1), Distinct(41));
    EXPECT_EQ(canvas.At(10, 5), Distinct(41));
    EXPECT_EQ(canvas.At(35, 2), Distinct(row.nHandleCorner));
    const int yLine = row.bSelected ? 4 : 5;
    EXPECT_EQ(canvas.At(45, yLine), Distinct(row.nLine));
    EXPECT_EQ(canvas.At(45, yLine + 1), Distinct(row.nBetweenLines));
    EXPECT_EQ(canvas.At(68, 5), Distinct(41));
  }
  {
    SCOPED_TRACE("resize gripper");
    Canvas canvas(30, 20);
    look->DrawResizeGripper(canvas.DC(), CRect(0, 0, 30, 20), 1);
    for (CPoint pt : {CPoint(26, 16), CPoint(22, 16), CPoint(26, 12)}) {
      EXPECT_EQ(canvas.At(pt.x, pt.y), Distinct(38));
      EXPECT_EQ(canvas.At(pt.x + 1, pt.y + 1), Distinct(38));
      EXPECT_EQ(canvas.At(pt.x + 2, pt.y + 2), Distinct(COLOR_WINDOW));
    }
    EXPECT_EQ(canvas.At(5, 5), Distinct(30));
  }
  {
    SCOPED_TRACE("icon column");
    Canvas canvas(20, 10);
    look->FillPopupIconStrip(canvas.DC(), 0, 0, 10, 10, FALSE);
    look->FillPopupIconStrip(canvas.DC(), 10, 0, 10, 10, TRUE);
    EXPECT_EQ(canvas.At(5, 5), Distinct(30));
    EXPECT_EQ(canvas.At(15, 5), Distinct(42));
  }
  struct RadioRow {
    const char* name;
    BOOL bSelected, bPressed;
    int nChecked;
    BOOL bEnabled;
    int nFace, nDot;
  };
  const RadioRow radioRows[] = {
      {"radio", FALSE, FALSE, 1, TRUE, COLOR_WINDOW, COLOR_BTNTEXT},
      {"radio, hot", TRUE, FALSE, 0, TRUE, 31, 31},
      {"radio, pressed", TRUE, TRUE, 1, TRUE, 33, COLOR_BTNTEXT},
      {"radio, disabled", FALSE, FALSE, 1, FALSE, 51, 35},
  };
  for (const RadioRow& row : radioRows) {
    SCOPED_TRACE(row.name);
    Canvas canvas(20, 20);
    EXPECT_EQ(look->DrawRadioButtonMark(canvas.DC(), CRect(2, 2, 15, 15), TRUE, row.bSelected, row.bPressed,
                                        row.nChecked, row.bEnabled),
              CSize(13, 13));
    EXPECT_EQ(canvas.At(5, 8), Distinct(row.nFace));
    EXPECT_EQ(canvas.At(8, 8), Distinct(row.nDot));
    EXPECT_EQ(canvas.At(2, 2), kPaper);
  }
}
