/*
 * Checks that the size a paint manager measures for a control is the size it draws in. The table
 * functions list sample controls as rows, and ExpectMeasuringIsDrawing builds a windowless bar
 * with one control for each row not skipped, measures it through DrawControl with FALSE, then
 * draws it with TRUE into a box of that size. The Canvas is cleared before each picture that is
 * judged, because the verdicts come from counting and bounding the pixels that are no longer
 * paper. Bar holds the references to the bar and its control and drops them at the end of each
 * row, so no control state passes from one row to the next.
 */
#include "CommandBarsMeasureDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "tests/testkit/testkit.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "CommandBarsCanvas.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIconHandle.h"

namespace commandbars_test {

namespace {

// The paper colour of both canvases. The checks treat a pixel of exactly this value as untouched,
// so a look or test icon painting it would go unseen.
constexpr COLORREF kKey = RGB(255, 0, 255);

// An opaque square bitmap for the image manager (the caller's handle owns it).
HBITMAP SolidBitmap(int nSize, uint32_t argb) {
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
  bmi.bmiHeader.biWidth = nSize;
  bmi.bmiHeader.biHeight = -nSize;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  uint32_t* pBits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&pBits), nullptr, 0);
  // Rows of 32-bit pixels have no padding, so the square can be filled as one run of nSize * nSize
  // values.
  for (int i = 0; i < nSize * nSize; ++i) pBits[i] = argb;
  return hBitmap;
}

// A bar with no window holding one control.
class Bar {
 public:
  // The popup class is used only when asked for; nType and nPosition are set on either class.
  Bar(int nType, int nPosition, BOOL bPopupBar) : m_p(bPopupBar ? new CKTPPopupBar() : new CKTPCommandBar()) {
    m_p->SetType(nType);
    m_p->m_barPosition = nPosition;
    CKTPImageManager* pImages = MakeMeasureDrawImages();
    m_p->SetImageManager(pImages);
    // Drops the creator's reference from MakeMeasureDrawImages. It has to follow SetImageManager:
    // before that call it is the only reference, and releasing it would destroy the images.
    pImages->InternalRelease();
  }
  // The control is detached and released while its bar still exists, so it is not left with a
  // parent pointer to a destroyed bar. Without a call to Add there is only the bar to release.
  ~Bar() {
    if (m_pControl) {
      m_pControl->SetParent(nullptr);
      m_pControl->InternalRelease();
    }
    m_p->InternalRelease();
  }
  Bar(const Bar&) = delete;
  Bar& operator=(const Bar&) = delete;

  // Meant to be called once per Bar: m_pControl remembers a single control, and that is the one
  // the destructor releases. Combo boxes and edit boxes need their own classes, while the other
  // row types are a plain CKTPControl told its type. The returned pointer is borrowed and ends
  // with the Bar.
  CKTPControl* Add(const MeasureDrawRow& row) {
    if (row.nType == ktpControlComboBox) {
      m_pControl = new CKTPControlComboBox();
    } else if (row.nType == ktpControlEdit) {
      m_pControl = new CKTPControlEdit();
    } else {
      m_pControl = new CKTPControl();
      m_pControl->SetType(row.nType);
    }
    m_pControl->SetCaption(row.lpszCaption);
    m_pControl->SetStyle(row.nStyle);
    m_pControl->m_nIconId = static_cast<int>(row.nIconId);
    m_pControl->SetParent(m_p);
    return m_pControl;
  }
  CKTPCommandBar* operator->() const { return m_p; }

 private:
  CKTPCommandBar* m_p;
  CKTPControl* m_pControl = nullptr;
};

// Fields answer no size when drawing, so the checks that compare sizes, enlarge the box or look
// for a hot frame leave them out.
BOOL IsField(const MeasureDrawRow& row) { return row.nType == ktpControlComboBox || row.nType == ktpControlEdit; }

// Matches the whole name, case included, and answers the first hit or null. The result points into
// skips, so it is good only as long as that vector is unchanged.
const MeasureDrawSkip* FindSkip(const std::vector<MeasureDrawSkip>& skips, const char* name) {
  for (const MeasureDrawSkip& skip : skips)
    if (std::strcmp(skip.row, name) == 0) return &skip;
  return nullptr;
}

}  // namespace

// The caller owns the returned reference. The large icon is registered under one id at both 16 and
// 32 pixels, the ordinary one at 16 only. The fill is opaque and differs from kKey, so icon pixels
// count as ink.
CKTPImageManager* MakeMeasureDrawImages() {
  CKTPImageManager* pImages = new CKTPImageManager();
  for (const auto& [nId, nSize] : {std::pair<UINT, int>{kMeasureDrawIcon, 16}, {kMeasureDrawLargeIcon, 16},
                                   {kMeasureDrawLargeIcon, 32}}) {
    CKTPImageManagerIconHandle handle;
    handle.SetBitmap(SolidBitmap(nSize, 0xFF204080u), FALSE);
    pImages->SetIcon(handle, nId, nSize, nSize);
  }
  return pImages;
}

// Each row gives name, bar type, bar position, control type, style, caption, icon id (0 for none)
// and whether text goes below. Names are the keys that skips are matched by, so renaming a row
// here means renaming it in the skip lists too. The table is built on the first call and the
// reference stays valid afterwards.
const std::vector<MeasureDrawRow>& MeasureDrawControlRows() {
  const int T = ktpBarTypeNormal, M = ktpBarTypeMenuBar, P = ktpBarTypePopup;
  const UINT kIconId = kMeasureDrawIcon, kLargeIconId = kMeasureDrawLargeIcon;
  static const std::vector<MeasureDrawRow> rows = {
      {"caption button", T, ktpBarTop, ktpControlButton, ktpButtonCaption, L"&Open", 0, FALSE},
      {"icon button", T, ktpBarTop, ktpControlButton, ktpButtonIcon, L"Open", kIconId, FALSE},
      {"icon and caption button", T, ktpBarTop, ktpControlButton, ktpButtonIconAndCaption, L"Save", kIconId, FALSE},
      {"automatic button", T, ktpBarTop, ktpControlButton, ktpButtonAutomatic, L"Print", kIconId, FALSE},
      {"popup without image", T, ktpBarTop, ktpControlPopup, ktpButtonCaption, L"&Colours", 0, FALSE},
      {"image-only popup", T, ktpBarTop, ktpControlPopup, ktpButtonIcon, L"Colours", kIconId, FALSE},
      {"popup with image and caption", T, ktpBarTop, ktpControlPopup, ktpButtonIconAndCaption, L"Zoom", kIconId,
       FALSE},
      {"button popup", T, ktpBarTop, ktpControlButtonPopup, ktpButtonIconAndCaption, L"Find", kIconId, FALSE},
      {"split button", T, ktpBarTop, ktpControlSplitButtonPopup, ktpButtonIcon, L"Undo", kIconId, FALSE},
      {"split button with caption", T, ktpBarTop, ktpControlSplitButtonPopup, ktpButtonIconAndCaption, L"Redo",
       kIconId, FALSE},
      {"split button, caption only", T, ktpBarTop, ktpControlSplitButtonPopup, ktpButtonCaption, L"Redo", 0, FALSE},
      {"large button, two lines", T, ktpBarTop, ktpControlButton, ktpButtonIconAndCaptionBelow, L"Save As Copy",
       kLargeIconId, FALSE},
      {"large split button", T, ktpBarTop, ktpControlSplitButtonPopup, ktpButtonIconAndCaptionBelow, L"Paste",
       kLargeIconId, FALSE},
      {"label", T, ktpBarTop, ktpControlLabel, ktpButtonCaption, L"Zoom:", 0, FALSE},
      {"check box", T, ktpBarTop, ktpControlCheckBox, ktpButtonCaption, L"&Bold", 0, FALSE},
      {"radio button", T, ktpBarTop, ktpControlRadioButton, ktpButtonCaption, L"Left", 0, FALSE},
      {"menu-bar popup", M, ktpBarTop, ktpControlPopup, ktpButtonAutomatic, L"&File", 0, FALSE},
      {"docked left: icon and caption", T, ktpBarLeft, ktpControlButton, ktpButtonIconAndCaption, L"Save", kIconId,
       FALSE},
      {"docked left: popup caption", T, ktpBarLeft, ktpControlPopup, ktpButtonCaption, L"Colours", 0, FALSE},
      {"docked left: check box", T, ktpBarLeft, ktpControlCheckBox, ktpButtonCaption, L"Bold", 0, FALSE},
      {"caption below icon", T, ktpBarTop, ktpControlButton, ktpButtonAutomatic, L"Print Preview", kIconId, TRUE},
      {"caption below, split", T, ktpBarTop, ktpControlSplitButtonPopup, ktpButtonAutomatic, L"Undo", kIconId, TRUE},
      {"menu row with shortcut", P, ktpBarPopup, ktpControlButton, ktpButtonAutomatic, L"&Save\tCtrl+S", kIconId,
       FALSE},
      {"menu row", P, ktpBarPopup, ktpControlButton, ktpButtonAutomatic, L"Close", 0, FALSE},
      {"submenu row", P, ktpBarPopup, ktpControlPopup, ktpButtonAutomatic, L"&Recent Files", 0, FALSE},
      {"split menu row", P, ktpBarPopup, ktpControlSplitButtonPopup, ktpButtonAutomatic, L"Undo", 0, FALSE},
      {"label row", P, ktpBarPopup, ktpControlLabel, ktpButtonAutomatic, L"Recent", 0, FALSE},
  };
  return rows;
}

// Kept apart from the control rows because fewer checks apply: a field must measure to a size that
// is not empty, leave no ink while measuring, and then paint something, all of it inside the
// measured box.
const std::vector<MeasureDrawRow>& MeasureDrawFieldRows() {
  const int T = ktpBarTypeNormal, P = ktpBarTypePopup;
  static const std::vector<MeasureDrawRow> rows = {
      {"combo box", T, ktpBarTop, ktpControlComboBox, ktpButtonAutomatic, L"Font", 0, FALSE},
      {"combo box with caption", T, ktpBarTop, ktpControlComboBox, ktpButtonCaption, L"&Font", 0, FALSE},
      {"edit box", T, ktpBarTop, ktpControlEdit, ktpButtonAutomatic, L"Find", 0, FALSE},
      {"edit box with caption", T, ktpBarTop, ktpControlEdit, ktpButtonCaption, L"&Find", 0, FALSE},
      {"edit box with icon", T, ktpBarTop, ktpControlEdit, ktpButtonIcon, L"Find", kMeasureDrawIcon, FALSE},
      {"combo box in a menu", P, ktpBarPopup, ktpControlComboBox, ktpButtonAutomatic, L"&Size", 0, FALSE},
      {"edit box in a menu", P, ktpBarPopup, ktpControlEdit, ktpButtonAutomatic, L"&Name", 0, FALSE},
  };
  return rows;
}

// An ASSERT that fails returns from this function, so the remaining rows are not checked and the
// sheet is not written. A failed EXPECT lets the row and the run go on.
void ExpectMeasuringIsDrawing(CKTPPaintManager* pLook, const std::vector<MeasureDrawRow>& rows,
                              const MeasureDrawSheet& sheetFile, const std::vector<MeasureDrawSkip>& skips) {
  ASSERT_NE(pLook, nullptr);
  // The larger box below starts at (10, 10) and adds up to 40 by 30, so a control measuring up to
  // 310 by 160 stays on the canvas.
  Canvas canvas(360, 200, kKey);
  // Every control once, on a sheet left in the scratch folder to look at.
  Canvas sheet(720, 400, kKey);
  CPoint ptSheet(4, 4);
  int nSheetRow = 0;
  const CPoint ptOrigin(10, 10);
  const int P = ktpBarTypePopup;
  for (const MeasureDrawRow& row : rows) {
    SCOPED_TRACE(row.name);
    if (const MeasureDrawSkip* pSkip = FindSkip(skips, row.name)) {
      std::printf("[ skipped  ] \"%s\": %s\n", row.name, pSkip->why);
      continue;
    }
    Bar bar(row.nBarType, row.nPosition, row.nBarType == P);
    bar->m_bTextBelow = row.bTextBelow;
    CKTPControl* pControl = bar.Add(row);

    canvas.Clear();
    const CSize sz = pLook->DrawControl(canvas.DC(), pControl, FALSE);
    ASSERT_GT(sz.cx, 0);
    ASSERT_GT(sz.cy, 0);
    EXPECT_EQ(canvas.Ink(), 0) << "measuring drew";
    // A field measures its label in the DC it is given and answers no
    // size when it draws; the other controls answer the same size always.
    if (!IsField(row)) EXPECT_EQ(pLook->DrawControl(nullptr, pControl, FALSE), sz) << "measuring without a DC";

    // A size of 60 by 22 gives the box (10, 10, 70, 32). The paper around it is what makes
    // painting past any edge visible.
    const CRect rcExact(ptOrigin, sz);
    pControl->SetRect(rcExact);
    const CSize szDrawn = pLook->DrawControl(canvas.DC(), pControl, TRUE);
    if (!IsField(row)) EXPECT_EQ(szDrawn, sz);
    const CRect rcInk = canvas.InkBox();
    EXPECT_FALSE(rcInk.IsRectEmpty());
    EXPECT_TRUE(rcInk.left >= rcExact.left && rcInk.top >= rcExact.top && rcInk.right <= rcExact.right &&
                rcInk.bottom <= rcExact.bottom)
        << "painted outside the measured box: ink " << rcInk.left << "," << rcInk.top << "," << rcInk.right << ","
        << rcInk.bottom << " box " << rcExact.left << "," << rcExact.top << "," << rcExact.right << ","
        << rcExact.bottom;
    // Takes the whole canvas, not just the box, and must be taken before the canvas is cleared for
    // the larger picture.
    const std::vector<COLORREF> exact = canvas.Pixels(CRect(0, 0, canvas.Width(), canvas.Height()));

    if (!IsField(row)) {
      // The same content in a larger box: nothing was clipped or shortened.
      // (An image-only popup's glyph is placed from the right edge, nearer
      // its image in the measured box: its width holds no text to clip. A
      // menu row's split line runs its whole height: rows grow only wider.)
      canvas.Clear();
      const BOOL bFixedWidth = row.nType == ktpControlPopup && row.nStyle == ktpButtonIcon;
      const BOOL bFixedHeight = row.nBarType == P;
      // A 60 by 22 tool-bar button is redrawn in 100 by 52, a menu row in 100 by 22, and an
      // image-only popup in 60 by 52.
      const CRect rcLarger(ptOrigin, CSize(sz.cx + (bFixedWidth ? 0 : 40), sz.cy + (bFixedHeight ? 0 : 30)));
      pControl->SetRect(rcLarger);
      pLook->DrawControl(canvas.DC(), pControl, TRUE);
      // A band some looks lay under a control (a menu label's face) grows
      // with the box: its colours reach the larger box's right edge, and
      // pixels of those colours are not counted as content in either picture.
      const std::vector<COLORREF> larger = canvas.Pixels(CRect(0, 0, canvas.Width(), canvas.Height()));
      std::vector<COLORREF> band;
      for (int y = rcLarger.top; y < rcLarger.bottom; ++y)
        if (const COLORREF clr = canvas.At(rcLarger.right - 1, y); clr != kKey) band.push_back(clr);
      // Compares how many pixels there are, not where, since content may move within a larger box.
      // Text cut short in the measured box would leave fewer pixels there.
      auto content = [&](const std::vector<COLORREF>& pixels) {
        return std::count_if(pixels.begin(), pixels.end(), [&](COLORREF clr) {
          return clr != kKey && std::find(band.begin(), band.end(), clr) == band.end();
        });
      };
      EXPECT_EQ(content(larger), content(exact)) << "the measured box cut its content";
    }

    // 716 keeps a 4 pixel margin on the 720 wide sheet. At x 680 a control 40 wide would end at
    // 720, so it starts a new line at x 4, 6 pixels below the tallest control of the line before.
    if (ptSheet.x + sz.cx > 716) ptSheet = CPoint(4, ptSheet.y + nSheetRow + 6), nSheetRow = 0;
    pControl->SetRect(CRect(ptSheet, sz));
    pControl->m_bSelected = row.nType == ktpControlButton ? 1 : 0;
    pLook->DrawControl(sheet.DC(), pControl, TRUE);
    pControl->m_bSelected = 0;
    ptSheet.x += sz.cx + 6;
    nSheetRow = std::max<int>(nSheetRow, sz.cy);

    // Hot, the frame of a tool-bar control is the measured box.
    if (row.nBarType != P && row.nType != ktpControlCheckBox && row.nType != ktpControlRadioButton &&
        !IsField(row)) {
      // Stricter than the earlier containment check: the ink must reach all four edges of the box,
      // so a frame drawn too small fails as well.
      canvas.Clear();
      pControl->SetRect(rcExact);
      pControl->m_bSelected = 1;
      pLook->DrawControl(canvas.DC(), pControl, TRUE);
      EXPECT_EQ(canvas.InkBox(), rcExact);
      pControl->m_bSelected = 0;
    }
  }
  // Enlarged at scale 1 keeps the size but sets full alpha, so the picture does not depend on the
  // alpha bytes the drawing left.
  testkit::writePng(sheet.Enlarged(1), testkit::makeScratchDir(sheetFile.folder) + L"\\" + sheetFile.file);
}

}  // namespace commandbars_test
