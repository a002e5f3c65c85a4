// Edit and combo boxes measured by the paint manager's base (height, label
// width, drop-down width written back into the control), the check and
// radio marks in the classic look, and the small glyphs, read back by pixel.
#include <gtest/gtest.h>

#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControlCheckBox.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "CommandBarsFieldsKit.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPPrimitiveDrawer.h"

using namespace fields_test;

namespace {

// A bar without a window, of one type, that gives its controls back.
class Bar {
 public:
  // A popup bar also gets the popup position and the other types count as docked at the top, so
  // type and position agree when a control asks its parent.
  explicit Bar(int nType) : m_p(new CKTPCommandBar()) {
    m_p->SetType(nType);
    m_p->m_barPosition = nType == ktpBarTypePopup ? ktpBarPopup : ktpBarTop;
  }
  // Controls are detached and released before the bar, so that none points at a bar that is gone.
  // This object holds the reference each control got from new.
  ~Bar() {
    for (CKTPControl* pControl : m_controls) {
      pControl->SetParent(nullptr);
      pControl->InternalRelease();
    }
    m_p->InternalRelease();
  }
  // The returned pointer is borrowed: it is valid while this Bar lives and must not be released by
  // the caller. T needs a default constructor and must derive from CKTPControl, since the list
  // stores base pointers.
  template <class T>
  T* Add(LPCWSTR lpszCaption) {
    T* pControl = new T();
    pControl->SetCaption(lpszCaption);
    pControl->SetParent(m_p);
    m_controls.push_back(pControl);
    return pControl;
  }

 private:
  CKTPCommandBar* m_p;
  std::vector<CKTPControl*> m_controls;
};

// The width of text in the look's regular font, as the label measures it.
int TextWidth(CKTPPaintManager* pLook, CDC* pDC, LPCWSTR lpszText) {
  // GetTextExtent counts an ampersand like any other character, so callers pass the caption
  // without its prefix mark. The former font is selected back before the DC is used further.
  CFont* pOld = pDC->SelectObject(pLook->GetRegularFont());
  const int cx = pDC->GetTextExtent(CString(lpszText)).cx;
  pDC->SelectObject(pOld);
  return cx;
}

// The height of a single space is the line height of the font, whatever letters a field later
// shows.
int SpaceHeight(CDC* pDC, CFont* pFont) {
  CFont* pOld = pDC->SelectObject(pFont);
  const int cy = pDC->GetTextExtent(CString(L" ")).cy;
  pDC->SelectObject(pOld);
  return cy;
}

}  // namespace

// One combo is measured at four heights in turn. Since 28 gives 19 and the following 14 gives 15
// again, the drop-down width must be worked out anew each time and not just grow, and it stays at
// 15 for a low control.
TEST(CommandBarsFields, ComboDropDownWidthFollowsTheControlHeight) {
  LookHolder look;
  Canvas canvas(8, 8);
  Bar bar(ktpBarTypeNormal);
  CKTPControlComboBox* pCombo = bar.Add<CKTPControlComboBox>(L"Font");
  const struct {
    int nBase;
    int nDropDown;
  } rows[] = {{22, 15}, {28, 19}, {14, 15}, {40, 27}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.nBase);
    look->m_nBaseHeight = row.nBase;
    // Measuring has a side effect: it writes the drop-down width into the control, which is read
    // back below.
    const CSize sz = look->DrawControl(canvas.DC(), pCombo, FALSE);
    EXPECT_EQ(sz.cy, row.nBase);
    EXPECT_EQ(sz.cx, pCombo->GetWidth());
    EXPECT_EQ(pCombo->GetDropDownButtonWidth(), row.nDropDown);
  }
  EXPECT_EQ(canvas.Ink(), 0) << "measuring draws nothing";
}

// With a base height of 0 the font decides. An edit is the icon font's line height plus 7 scaled,
// while a combo does not go below 20 scaled. If the line is 8 high at 96 DPI, the edit is 15 and
// the combo is raised to 20.
TEST(CommandBarsFields, WithoutBaseHeightFieldsTakeTheFontsHeight) {
  const struct {
    int nDpi;
  } dpis[] = {{96}, {144}};
  for (const auto& d : dpis) {
    SCOPED_TRACE(d.nDpi);
    // Set before the look is made, so that its metrics are refreshed at this DPI.
    DpiScope dpi(d.nDpi);
    LookHolder look;
    look->m_nBaseHeight = 0;
    look->SetIconFontHeight(8);
    Canvas canvas(8, 8);
    const int s = SpaceHeight(canvas.DC(), look->GetIconFont());
    // With a taller font the combo would pass 20 by its text, and its minimum would not be tested.
    ASSERT_LT(s + KTPDpiHelper()->ScaleY(7), KTPDpiHelper()->ScaleY(20)) << "the font must be small enough to show "
                                                                           "the combo's minimum";
    Bar bar(ktpBarTypeNormal);
    CKTPControlComboBox* pCombo = bar.Add<CKTPControlComboBox>(L"");
    CKTPControlEdit* pEdit = bar.Add<CKTPControlEdit>(L"");
    EXPECT_EQ(look->DrawControl(canvas.DC(), pCombo, FALSE).cy, KTPDpiHelper()->ScaleY(20));
    EXPECT_EQ(look->DrawControl(canvas.DC(), pEdit, FALSE).cy, s + KTPDpiHelper()->ScaleY(7));

    // A shown label also makes room for the regular font.
    pEdit->SetCaption(L"Find");
    pEdit->SetHasLabel(TRUE);
    // The label is written in the regular font, not the icon font, so the taller of the two lines
    // sets the height.
    const int r = SpaceHeight(canvas.DC(), look->GetRegularFont());
    EXPECT_EQ(look->DrawControl(canvas.DC(), pEdit, FALSE).cy,
              std::max(s, r) + KTPDpiHelper()->ScaleY(7));
  }
}

// Measuring a field also stores the width of its label in the control. The cases cover the ways a
// label comes to be shown: the label flag, a caption style, a combo's label style, or a place in a
// menu.
TEST(CommandBarsFields, LabelWidthIsWrittenBackIntoTheControl) {
  LookHolder look;
  Canvas canvas(8, 8);
  CDC* pDC = canvas.DC();
  // The label is its text plus 5 pixels. The controls' captions read "&Find", but the expected
  // width is that of "Find", so the prefix mark must not be measured.
  const int t = TextWidth(look.p, pDC, L"Find") + 5;

  Bar toolBar(ktpBarTypeNormal);
  Bar popup(ktpBarTypePopup);
  CKTPControlEdit* pNoLabel = toolBar.Add<CKTPControlEdit>(L"&Find");
  CKTPControlEdit* pLabel = toolBar.Add<CKTPControlEdit>(L"&Find");
  pLabel->SetHasLabel(TRUE);
  CKTPControlEdit* pCaptionStyle = toolBar.Add<CKTPControlEdit>(L"&Find");
  pCaptionStyle->SetStyle(ktpButtonCaption);
  CKTPControlComboBox* pComboLabel = toolBar.Add<CKTPControlComboBox>(L"&Find");
  pComboLabel->SetComboStyle(1);
  CKTPControlComboBox* pComboPlain = toolBar.Add<CKTPControlComboBox>(L"&Find");
  CKTPControlEdit* pInMenu = popup.Add<CKTPControlEdit>(L"&Find");
  // A width of its own makes the sum plain: in a menu the icon strip is added to these 120 for the
  // whole item. The label shows there although neither a flag nor a style asks for it.
  pInMenu->SetWidth(120);

  // The widths in this table are read before the measuring calls, so the returned size is compared
  // with what the control had at the start.
  const struct {
    const char* name;
    CKTPControl* pControl;
    int nLabelWidth;
    int cx;
  } rows[] = {
      {"edit, no label", pNoLabel, 0, pNoLabel->GetWidth()},
      {"edit with label", pLabel, t, pLabel->GetWidth()},
      {"edit in a caption style", pCaptionStyle, t, pCaptionStyle->GetWidth()},
      {"combo with label style", pComboLabel, t, pComboLabel->GetWidth()},
      {"combo without", pComboPlain, 0, pComboPlain->GetWidth()},
      // The icon strip, the label gap, the caption and its margin.
      {"edit in a menu", pInMenu, CFieldsLook::kIconStrip + 4 + t, CFieldsLook::kIconStrip + 120},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const CSize sz = look->DrawControl(pDC, row.pControl, FALSE);
    EXPECT_EQ(sz.cx, row.cx);
    // Edit and combo are reached through different classes for this getter, so the control's type
    // selects the cast.
    const int nLabel = row.pControl->GetType() == ktpControlEdit
                           ? static_cast<CKTPControlEdit*>(row.pControl)->GetLabelWidth()
                           : static_cast<CKTPControlComboBox*>(row.pControl)->GetLabelWidth();
    EXPECT_EQ(nLabel, row.nLabelWidth);
  }

  // Only a changed width asks the edit window for a new layout.
  pLabel->SetRelayoutPending(FALSE);
  // The loop above has already stored this label's width. Measuring again finds the same value, so
  // the cleared flag has to stay cleared.
  look->DrawControl(pDC, pLabel, FALSE);
  EXPECT_FALSE(pLabel->IsRelayoutPending());
  // A longer caption changes the stored width, and that has to set the flag again.
  pLabel->SetCaption(L"Find what");
  look->DrawControl(pDC, pLabel, FALSE);
  EXPECT_TRUE(pLabel->IsRelayoutPending());
  EXPECT_EQ(pLabel->GetLabelWidth(), TextWidth(look.p, pDC, L"Find what") + 5);
}

// The icon is found through the image manager of the control's bar by the control's ID. That ID
// therefore has to be the one the icon is registered under.
TEST(CommandBarsFields, IconBeforeTheLabelWidensItAndIsDrawnAtItsLeft) {
  LookHolder look;
  Canvas canvas(200, 30);
  CDC* pDC = canvas.DC();
  const UINT nId = 410;
  CKTPImageManager* pImages = new CKTPImageManager();
  {
    CBitmap bitmap;
    // A bitmap made to match the screen gets the screen's colour depth; a new memory DC would give
    // a monochrome one.
    CClientDC screen(nullptr);
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 16, 16));
    ASSERT_TRUE(pImages->SetIcons(bitmap, &nId, 1, 16, 16));
  }
  Bar bar(ktpBarTypeNormal);
  CKTPControlEdit* pEdit = bar.Add<CKTPControlEdit>(L"&Find");
  pEdit->SetID(static_cast<int>(nId));
  pEdit->m_szIcon = CSize(16, 16);
  pEdit->GetParent()->SetImageManager(pImages);
  // The bar has the manager from here on. The test gives up the reference it got from new and does
  // not touch the pointer again.
  pImages->InternalRelease();
  const int t = TextWidth(look.p, pDC, L"Find") + 5;

  // (style) → label width: the caption when it shows, the icon and 3 on each side.
  const struct {
    const char* name;
    int nStyle;
    int nLabelWidth;
  } rows[] = {
      {"icon only", ktpButtonIcon, 16 + 6},
      {"icon and caption", ktpButtonIconAndCaption, t + 16 + 6},
      {"caption only: no icon", ktpButtonCaption, t},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    pEdit->SetStyle(row.nStyle);
    look->DrawControl(pDC, pEdit, FALSE);
    EXPECT_EQ(pEdit->GetLabelWidth(), row.nLabelWidth);
  }

  // Drawn 3 from the left, centred vertically, disabled with the control.
  pEdit->SetStyle(ktpButtonIcon);
  // The field is 22 high with its middle at y 15, so a 16-pixel icon starts at 15 - 8 = 7. Its
  // left is 20 + 3 = 23.
  pEdit->SetRect(CRect(20, 4, 140, 26));
  pEdit->SetEnabled(FALSE);
  look->DrawControl(pDC, pEdit, TRUE);
  // The look counts from its creation, so exactly 1 also shows that the three measuring calls
  // above drew no image.
  EXPECT_EQ(look->m_nImagesDrawn, 1);
  EXPECT_EQ(look->m_ptImage, CPoint(23, 15 - 8));
  EXPECT_EQ(look->m_szImage, CSize(16, 16));
  EXPECT_FALSE(look->m_bImageEnabled);
  EXPECT_EQ(canvas.Ink(), 0) << "the base draws no field";
}

// The combo writes its own text when it has no edit field: the selected string, or else the hint.
// The hint appears only while the combo is enabled and not focused, and focus highlights the field
// even when there is nothing to write.
TEST(CommandBarsFields, ComboWithoutEditFieldDrawsItsSelectionOrHint) {
  LookHolder look;
  const COLORREF clrText = RGB(0, 0, 0x90);
  const COLORREF clrGray = RGB(0x70, 0x70, 0x70);
  const COLORREF clrHighlightText = RGB(0xFF, 0xFF, 0x00);
  const COLORREF clrHighlight = look->GetIndexedColor(COLOR_HIGHLIGHT);
  // Each of the three text colours gets a value of its own, so the colour of a pixel tells which
  // case the drawing took.
  look->m_clrEditText.SetCustomValue(clrText);
  look->m_clrEditTextGray.SetCustomValue(clrGray);
  look->m_clrEditTextHighlight.SetCustomValue(clrHighlightText);
  Bar bar(ktpBarTypeNormal);
  CKTPControlComboBox* pCombo = bar.Add<CKTPControlComboBox>(L"Font");
  // DrawComboText is not handed a look, so the look is set on the bar. It is declared before the
  // bar and is therefore released after it.
  pCombo->GetParent()->SetPaintManager(look.p);
  pCombo->AddString(L"Arial");
  pCombo->AddString(L"Tahoma");
  pCombo->SetEditHint(L"Pick one");
  const CRect rc(4, 4, 90, 24);

  // (edit field, selection, focused, enabled) → the colour the text takes
  // (none: nothing written) and whether the field is highlighted.
  const COLORREF kNone = static_cast<COLORREF>(-1);
  const struct {
    const char* name;
    BOOL bDropDown;
    int nSel;
    BOOL bFocused, bEnabled;
    COLORREF clrInk;
    BOOL bHighlight;
  } rows[] = {
      {"selection", FALSE, 1, FALSE, TRUE, clrText, FALSE},
      {"selection, focused", FALSE, 1, TRUE, TRUE, clrHighlightText, TRUE},
      {"selection, disabled", FALSE, 1, FALSE, FALSE, clrGray, FALSE},
      {"no selection: the hint", FALSE, -1, FALSE, TRUE, clrGray, FALSE},
      {"no selection, focused: no hint", FALSE, -1, TRUE, TRUE, kNone, TRUE},
      {"no selection, disabled: no hint", FALSE, -1, FALSE, FALSE, kNone, FALSE},
      {"edit field: its window shows the text", TRUE, 1, TRUE, TRUE, kNone, FALSE},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    pCombo->SetDropDown(row.bDropDown);
    pCombo->SetCurSel(row.nSel);
    pCombo->SetFocused(row.bFocused);
    pCombo->SetEnabled(row.bEnabled);
    // A new canvas for each row keeps the ink of one case out of the counts of the next.
    Canvas canvas(100, 30);
    pCombo->DrawComboText(canvas.DC(), rc);
    int nText = 0, nGray = 0, nHighlightText = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 100; ++x) {
        const COLORREF clr = canvas.At(x, y);
        nText += clr == clrText;
        nGray += clr == clrGray;
        nHighlightText += clr == clrHighlightText;
      }
    // Each check compares two truths: ink in a colour is present exactly when the row names that
    // colour. For kNone, which equals none of the three, all the counts must be 0.
    EXPECT_EQ(nText > 0, row.clrInk == clrText);
    EXPECT_EQ(nGray > 0, row.clrInk == clrGray);
    EXPECT_EQ(nHighlightText > 0, row.clrInk == clrHighlightText);
    // The highlight lies one pixel left of the field and one in from top and bottom.
    EXPECT_EQ(canvas.At(3, 5) == clrHighlight, row.bHighlight);
    // In a field from (4, 4) to (90, 24) the highlight covers x 3 to 88 and y 5 to 22. This is its
    // last pixel; the two checks below look just past its right edge and just above its top.
    EXPECT_EQ(canvas.At(88, 22) == clrHighlight, row.bHighlight);
    EXPECT_EQ(canvas.At(89, 10), kPaper);
    EXPECT_EQ(canvas.At(10, 4), kPaper);
  }
}

// The parts have empty rectangles until they are switched on. Both keep one pixel clear of the
// field's edge: in a field from 10 to 110 they end at 109. The buddy button is 18 wide, 91 to 109,
// and moves left by the 17 of the spin strip to 74 to 92.
TEST(CommandBarsFields, EditSubPartsSitAtTheFieldsRightEnd) {
  CKTPControlEdit* pEdit = new CKTPControlEdit();
  pEdit->SetRect(CRect(10, 0, 110, 22));
  EXPECT_TRUE(pEdit->GetSpinButtonsRect().IsRectEmpty());
  EXPECT_TRUE(pEdit->GetBuddyButtonRect().IsRectEmpty());
  pEdit->SetBuddyButtonId(5);
  EXPECT_EQ(pEdit->GetBuddyButtonRect(), CRect(91, 1, 109, 21));
  pEdit->SetShowSpinButtons(TRUE);
  EXPECT_EQ(pEdit->GetSpinButtonsRect(), CRect(92, 1, 109, 21));
  EXPECT_EQ(pEdit->GetBuddyButtonRect(), CRect(74, 1, 92, 21)) << "left of the spin strip";
  // The control was never given a parent, so there is nothing to detach before its reference is
  // released.
  pEdit->InternalRelease();
}

// The flags come from pressed, checked and enabled. Selected adds none of its own, as the rows
// with it set show, since the classic look has no hot state. A value of 2 gives the same flags as
// a disabled checked box.
TEST(CommandBarsFields, MarksTakeTheClassicStateOfTheirValues) {
  LookHolder look;
  const CRect rcMark(3, 3, 16, 16);
  // (mark, selected, pressed, checked, enabled) and the frame-control state
  // the classic look must give it.
  const struct {
    BOOL bRadio;
    BOOL bSelected, bPressed;
    int nChecked;
    BOOL bEnabled;
    UINT nExpected;
  } rows[] = {
      {FALSE, FALSE, FALSE, 0, TRUE, DFCS_BUTTONCHECK},
      {FALSE, TRUE, FALSE, 1, TRUE, DFCS_BUTTONCHECK | DFCS_CHECKED},
      {FALSE, TRUE, TRUE, 0, TRUE, DFCS_BUTTONCHECK | DFCS_PUSHED},
      {FALSE, FALSE, FALSE, 1, FALSE, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE},
      {FALSE, FALSE, FALSE, 0, FALSE, DFCS_BUTTONCHECK | DFCS_INACTIVE},
      // Indeterminate: checked and inactive, though enabled.
      {FALSE, FALSE, FALSE, 2, TRUE, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE},
      {TRUE, FALSE, FALSE, 0, TRUE, DFCS_BUTTONRADIO},
      {TRUE, FALSE, FALSE, 1, TRUE, DFCS_BUTTONRADIO | DFCS_CHECKED},
      {TRUE, TRUE, TRUE, 1, TRUE, DFCS_BUTTONRADIO | DFCS_CHECKED | DFCS_PUSHED},
      {TRUE, FALSE, FALSE, 1, FALSE, DFCS_BUTTONRADIO | DFCS_CHECKED | DFCS_INACTIVE},
  };
  // The states must look different, or the comparison says nothing.
  {
    // Compares the closest pair, checked with and without the inactive flag.
    Canvas a(20, 20), b(20, 20);
    a.DC()->DrawFrameControl(CRect(rcMark), DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    b.DC()->DrawFrameControl(CRect(rcMark), DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE);
    ASSERT_NE(a.Pixels(), b.Pixels());
  }
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << (row.bRadio ? "radio" : "check") << " state " << std::hex << row.nExpected);
    Canvas drawn(20, 20), expected(20, 20);
    const CSize sz = row.bRadio ? look->DrawRadioButtonMark(drawn.DC(), rcMark, TRUE, row.bSelected, row.bPressed,
                                                            row.nChecked, row.bEnabled)
                                : look->DrawCheckBoxMark(drawn.DC(), rcMark, TRUE, row.bSelected, row.bPressed,
                                                         row.nChecked, row.bEnabled);
    EXPECT_EQ(sz, CSize(13, 13));
    // The expected mark is drawn by the system itself. DrawFrameControl takes a rectangle it could
    // change, so it gets a temporary copy of the const one.
    expected.DC()->DrawFrameControl(CRect(rcMark), DFC_BUTTON, row.nExpected);
    EXPECT_EQ(drawn.Pixels(), expected.Pixels());
    EXPECT_EQ(drawn.Ink(CRect(0, 0, 20, 3)) + drawn.Ink(CRect(0, 16, 20, 20)), 0) << "only inside the rectangle";
  }

  // A control's mark: measuring gives the size and draws nothing.
  Bar bar(ktpBarTypeNormal);
  CKTPControlCheckBox* pCheck = bar.Add<CKTPControlCheckBox>(L"Wrap");
  pCheck->SetChecked(1);
  Canvas canvas(20, 20);
  // The same rectangle is passed with bDraw FALSE, so the blank canvas shows that the flag alone
  // holds back the drawing.
  EXPECT_EQ(look->DrawCheckBoxControlMark(canvas.DC(), pCheck, rcMark, FALSE), CSize(13, 13));
  EXPECT_EQ(canvas.Ink(), 0);
  look->DrawCheckBoxControlMark(canvas.DC(), pCheck, rcMark, TRUE);
  Canvas expected(20, 20);
  // The checked state is read from the control here, not passed in; a control that is enabled and
  // neither selected nor pressed gives plain checked.
  expected.DC()->DrawFrameControl(CRect(rcMark), DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
  EXPECT_EQ(canvas.Pixels(), expected.Pixels());

  // The look was made before this change and is not refreshed, so the mark's size has to follow
  // the DPI at the time of the call.
  DpiScope dpi(144);
  EXPECT_EQ(look->DrawRadioButtonMark(nullptr, CRect(), FALSE, FALSE, FALSE, 0, TRUE),
            KTPDpiHelper()->ScaleSize(CSize(13, 13)));
  // If scaling left 13 at 13, the check above would pass even for a fixed size.
  EXPECT_GT(KTPDpiHelper()->ScaleX(13), 13);
}

// Each glyph is a symbol in a square centred on the rectangle. Around (17, 14) the 16-pixel square
// of the check and the bullet starts at (9, 6), and the 12-pixel square of the arrow at (11, 8).
TEST(CommandBarsFields, GlyphsAreTheirSymbolsCentredInTheRectangle) {
  LookHolder look;
  const COLORREF clr = RGB(0x20, 0x40, 0x80);
  const CRect rc(4, 2, 30, 26);  // centre (17, 14)
  enum Glyph { kCheck, kRadio, kArrow };
  const struct {
    const char* name;
    Glyph glyph;
    BOOL bRightToLeft;
    int nSymbol;
    CRect rcSymbol;  // in the DC's own coordinates
  } rows[] = {
      {"check mark", kCheck, FALSE, 71, CRect(9, 6, 25, 22)},
      {"check mark, right to left", kCheck, TRUE, 72, CRect(9, 6, 25, 22)},
      {"radio bullet", kRadio, FALSE, 73, CRect(9, 6, 25, 22)},
      {"drop-down arrow", kArrow, FALSE, 77, CRect(11, 8, 23, 20)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Both canvases have the same direction, so the coordinates are mirrored alike and the choice
    // of symbol is what the comparison tests.
    Canvas drawn(40, 30, row.bRightToLeft), expected(40, 30, row.bRightToLeft);
    switch (row.glyph) {
      case kCheck:
        look->DrawCheckGlyph(drawn.DC(), rc, TRUE, clr);
        break;
      case kRadio:
        look->DrawRadioGlyph(drawn.DC(), rc, TRUE, clr);
        break;
      case kArrow:
        look->DrawDropDownArrowGlyph(drawn.DC(), rc, clr);
        break;
    }
    KTPPrimitiveDrawer()->DrawSymbol(expected.DC(), row.nSymbol, row.rcSymbol, clr);
    // Two blank canvases would also compare equal, so the symbol has to leave ink first.
    ASSERT_GT(expected.Ink(), 0) << "the symbol must draw";
    EXPECT_EQ(drawn.Pixels(), expected.Pixels());
  }

  // On a mirrored DC the plain check mark would come out reversed.
  Canvas mirrored71(40, 30, TRUE), mirrored72(40, 30, TRUE);
  KTPPrimitiveDrawer()->DrawSymbol(mirrored71.DC(), 71, CRect(9, 6, 25, 22), clr);
  KTPPrimitiveDrawer()->DrawSymbol(mirrored72.DC(), 72, CRect(9, 6, 25, 22), clr);
  // Confirms that the two symbols can be told apart on a mirrored DC; without this the
  // right-to-left row would pass with either of them.
  EXPECT_NE(mirrored71.Pixels(), mirrored72.Pixels());

  // The thick mark is the mark twice, one pixel apart vertically.
  look->m_bThickCheckMark = TRUE;
  Canvas thick(40, 30), twice(40, 30);
  look->DrawCheckGlyph(thick.DC(), rc, TRUE, clr);
  KTPPrimitiveDrawer()->DrawSymbol(twice.DC(), 71, CRect(9, 6, 25, 22), clr);
  // The second mark has the same left and right but lies one pixel lower, from y 7 to 23, which
  // thickens the stroke without widening it.
  KTPPrimitiveDrawer()->DrawSymbol(twice.DC(), 71, CRect(9, 7, 25, 23), clr);
  EXPECT_EQ(thick.Pixels(), twice.Pixels());
  EXPECT_GT(thick.Ink(), 0);
}
