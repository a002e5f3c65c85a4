// Real groups of a ribbon laid out by their tab's groups: controls placed
// in their groups, groups side by side, a reduced group showing its popup
// button, the bar told when a group comes back, scrolling once nothing
// shrinks further, and a saved button height of 0.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIconHandle.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGallery.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGalleryItems.h"
#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/commandbars/paint/KTPKeptTextExtents.h"
#include "toolkit/commandbars/paint/KTPRibbonPainterEntries.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonGroups.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"

namespace {

// One tab of three groups with four buttons each, laid out in a memory DC,
// on a look without a ribbon painter (so no gap between groups).
struct RibbonOfGroups {
  RibbonOfGroups() : pfnSavedDefault(KTPRibbonPainter().pfnCreateDefault) {
    KTPRibbonPainter().pfnCreateDefault = nullptr;
    pLook = new CKTPCommandBarsOffice2000Theme();
    pLook->RefreshMetrics();
    dc.CreateCompatibleDC(nullptr);
    pBar = new CKTPRibbonBar();
    pBar->SetPaintManager(pLook);
    pTab = pBar->AddTab(L"Home", 100);
    for (int g = 0; g < 3; g++) {
      CKTPRibbonGroup* pGroup = pTab->GetGroups()->AddGroup(L"Group", 200 + g);
      for (int c = 0; c < 4; c++) pGroup->Add(ktpControlButton, 1000 + 10 * g + c)->SetCaption(L"Command");
    }
    pBar->GetControlTab()->SetSelectedItem(pTab);
  }
  ~RibbonOfGroups() {
    pBar->InternalRelease();
    pLook->InternalRelease();
    KTPRibbonPainter().pfnCreateDefault = pfnSavedDefault;
  }

  void Layout(int nWidth) {
    const CRect rcMargins(4, 30, 4, 3);
    pTab->GetGroups()->CalcLayout(&dc, nWidth, 0x40, rcMargins);
  }
  CKTPRibbonGroup* Group(int i) const { return pTab->GetGroups()->GetAt(i); }

  CKTPRibbonPaintManager* (*pfnSavedDefault)(CKTPPaintManager*);
  CKTPCommandBarsOffice2000Theme* pLook = nullptr;
  CDC dc;
  CKTPRibbonBar* pBar = nullptr;
  CKTPRibbonTab* pTab = nullptr;
};

}  // namespace

TEST(RibbonGroupsCalc, WideRibbonPlacesEveryControlInsideItsGroup) {
  RibbonOfGroups ribbon;
  ribbon.Layout(3000);
  int nRight = 0;
  for (int g = 0; g < 3; g++) {
    CKTPRibbonGroup* pGroup = ribbon.Group(g);
    EXPECT_FALSE(pGroup->IsReduced());
    const CRect rcGroup = pGroup->GetRect();
    EXPECT_EQ(rcGroup.top, 30);
    if (g > 0) EXPECT_EQ(rcGroup.left, nRight) << g;  // 5 apart: the group's rectangle holds them
    nRight = rcGroup.right;
    for (int c = 0; c < pGroup->GetCount(); c++) {
      CKTPControl* pControl = pGroup->GetAt(c);
      EXPECT_TRUE(pControl->IsVisible()) << g << "/" << c;
      EXPECT_TRUE(rcGroup.PtInRect(pControl->GetRect().TopLeft())) << g << "/" << c;
      EXPECT_EQ(pControl->GetRowRect().top, rcGroup.top);
    }
    EXPECT_EQ(pGroup->m_pLayoutInfo, nullptr);
  }
  EXPECT_TRUE(ribbon.Group(0)->GetAt(0)->GetWrap());
  EXPECT_EQ(ribbon.pTab->GetGroups()->GetGroupsScrollPos(), 0);
}

TEST(RibbonGroupsCalc, NarrowRibbonReducesTheLastGroupToItsPopupButton) {
  RibbonOfGroups ribbon;
  ribbon.Layout(3000);
  const int nFull = ribbon.Group(2)->GetRect().right - ribbon.Group(0)->GetRect().left;
  // Narrowed until a group gives way to its popup button: the last one,
  // while the first keeps its controls.
  CKTPRibbonGroup* pLast = ribbon.Group(2);
  for (int nWidth = nFull; nWidth > 100 && !pLast->IsReduced(); nWidth -= 4) ribbon.Layout(nWidth);
  ASSERT_TRUE(pLast->IsReduced());
  EXPECT_FALSE(ribbon.Group(0)->IsReduced());
  for (int c = 0; c < pLast->GetCount(); c++) {
    EXPECT_TRUE(pLast->GetAt(c)->GetHideFlags() & ktpHideWrap) << c;
  }
  EXPECT_FALSE(pLast->GetControlGroupPopup()->GetHideFlags() & ktpHideWrap);
  EXPECT_EQ(pLast->GetControlGroupPopup()->GetRect(), pLast->GetRect());

  // Widening brings the controls back and asks the bar for their update.
  ribbon.pBar->m_bGroupReducedChanged = FALSE;
  ribbon.Layout(3000);
  EXPECT_FALSE(pLast->IsReduced());
  EXPECT_FALSE(pLast->GetAt(0)->GetHideFlags() & ktpHideWrap);
  EXPECT_TRUE(ribbon.pBar->m_bGroupReducedChanged);
}

TEST(RibbonGroupsCalc, GroupsThatCannotShrinkScrollWithinTheOverflow) {
  RibbonOfGroups ribbon;
  ribbon.pBar->SetGroupsScrollPos(10000);
  ribbon.Layout(120);
  for (int g = 0; g < 3; g++) EXPECT_TRUE(ribbon.Group(g)->IsReduced()) << g;
  CKTPRibbonGroups* pGroups = ribbon.pTab->GetGroups();
  const int nOffset = pGroups->GetGroupsScrollPos();
  EXPECT_GT(nOffset, 0);
  // Scrolled by the whole overflow: the row (which counts no gap before its
  // first group) ends where the 112 available end.
  EXPECT_EQ(ribbon.Group(2)->GetRect().right, 4 + 112 + 7) << nOffset;
  EXPECT_TRUE(ribbon.pBar->GetScrollButtonLeft()->IsVisible());
  EXPECT_FALSE(ribbon.pBar->GetScrollButtonRight()->IsVisible());

  ribbon.pBar->SetGroupsScrollPos(0);
  ribbon.Layout(120);
  EXPECT_EQ(pGroups->GetGroupsScrollPos(), 0);
  EXPECT_FALSE(ribbon.pBar->GetScrollButtonLeft()->IsVisible());
  EXPECT_TRUE(ribbon.pBar->GetScrollButtonRight()->IsVisible());
}

TEST(RibbonGroupsCalc, SavedButtonHeightOfZeroCountsAsUnset) {
  RibbonOfGroups ribbon;
  ribbon.pBar->m_szButtons = CSize(5, 0);
  ribbon.Layout(3000);
  const int nFull = ribbon.Group(2)->GetRect().right - ribbon.Group(0)->GetRect().left;
  ribbon.Layout(nFull / 2);  // every level is tried, the rows among them
  EXPECT_TRUE(ribbon.Group(2)->IsReduced());
}

// A group holding an inline gallery (ten items, two shown) and a button,
// after three groups of buttons. Narrowing first collapses the gallery into
// a large button that opens it; only then does any group fold.
TEST(RibbonGroupsCalc, AGalleryCollapsesIntoALargeButtonBeforeAnyGroupFolds) {
  auto owner = std::make_unique<CKTPCommandBars>();  // holds the gallery's items
  RibbonOfGroups ribbon;
  ribbon.pBar->SetCommandBars(owner.get());
  CKTPControlGalleryItems* pItems = CKTPControlGalleryItems::CreateItems(owner.get(), 5000);
  ASSERT_NE(pItems, nullptr);
  pItems->SetItemSize(CSize(60, 40));
  for (int i = 0; i < 10; i++) pItems->AddItem(L"Style", 5001 + i);
  CKTPRibbonGroup* pStyles = ribbon.pTab->GetGroups()->AddGroup(L"Styles", 300);
  auto* pGallery = DYNAMIC_DOWNCAST(CKTPControlGallery, pStyles->Add(ktpControlGallery, 5000));
  ASSERT_NE(pGallery, nullptr);
  ASSERT_EQ(pGallery->GetItems(), pItems);
  pGallery->SetCaption(L"Quick Styles");
  pGallery->SetWidth(2 * 60 + 4);
  pGallery->SetHeight(44);
  pGallery->SetResizable(1);
  pStyles->Add(ktpControlButton, 5100)->SetCaption(L"Change");

  ribbon.Layout(3000);
  ASSERT_FALSE(pStyles->IsReduced());
  const int nInline = pGallery->GetRect().Width();
  ASSERT_GE(nInline, 2 * 60);
  const int nFull = pStyles->GetRect().right - ribbon.Group(0)->GetRect().left;

  // Narrowed step by step: the gallery collapses while every group keeps
  // its controls, and stands as a button narrower than two items.
  int nWidth = nFull;
  for (; nWidth > 100 && pGallery->GetStyle() != ktpButtonIconAndCaptionBelow; nWidth -= 4) ribbon.Layout(nWidth);
  ASSERT_EQ(pGallery->GetStyle(), ktpButtonIconAndCaptionBelow);
  for (CKTPRibbonGroup* pGroup : {ribbon.Group(0), ribbon.Group(1), ribbon.Group(2), pStyles})
    EXPECT_FALSE(pGroup->IsReduced()) << pGroup->GetID();
  EXPECT_TRUE(pGallery->IsVisible());
  EXPECT_LT(pGallery->GetRect().Width(), 60);
  EXPECT_EQ(pGallery->GetRect().Width(), pGallery->GetSize(&ribbon.dc).cx);
  EXPECT_LT(pStyles->GetRect().Width(), nInline);

  // Wide again: inline once more.
  ribbon.Layout(3000);
  EXPECT_NE(pGallery->GetStyle(), ktpButtonIconAndCaptionBelow);
  EXPECT_EQ(pGallery->GetRect().Width(), nInline);
}

namespace {

// An SVG document of its own as a stream.
IStream* RibbonSvgStream() {
  const char svg[] = "<svg width=\"16\" height=\"16\"><rect width=\"16\" height=\"16\"/></svg>";
  HGLOBAL hMemory = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(svg) - 1);
  std::memcpy(::GlobalLock(hMemory), svg, sizeof(svg) - 1);
  ::GlobalUnlock(hMemory);
  IStream* pStream = nullptr;
  ::CreateStreamOnHGlobal(hMemory, TRUE, &pStream);
  return pStream;
}

}  // namespace

// A button with a vector icon counts as large (its icon draws at any size)
// unless it names the size it prefers; a raster icon's sizes decide alone.
TEST(RibbonGroupsCalc, AVectorIconButtonTakesItsPreferredSize) {
  auto owner = std::make_unique<CKTPCommandBars>();
  auto* pIcons = new CKTPImageManager();
  owner->SetImageManager(pIcons);
  pIcons->InternalRelease();
  IStream* pStream = RibbonSvgStream();
  ASSERT_TRUE(pIcons->SetVectorIconFromStream(pStream, 7001, 16));
  pStream->Release();
  CKTPImageManagerIconHandle raster;
  raster.SetBitmap(::CreateBitmap(16, 16, 1, 32, nullptr), FALSE);
  ASSERT_TRUE(pIcons->SetIcon(raster, 7002, 16, 16));

  RibbonOfGroups ribbon;
  ribbon.pBar->SetCommandBars(owner.get());
  const struct {
    const char* name;
    UINT nIcon;
    int nPreferred;
    int nSize;
  } rows[] = {
      {"vector, no preference: large", 7001, 0, ktpButtonIconAndCaptionBelow},
      {"vector, small preferred", 7001, ktpButtonIconAndCaption, ktpButtonIconAndCaption},
      {"vector, icon only preferred", 7001, ktpButtonIcon, ktpButtonIcon},
      {"raster at 16 only: small whatever it prefers", 7002, ktpButtonIconAndCaptionBelow, ktpButtonIconAndCaption},
  };
  CKTPRibbonGroup* pGroup = ribbon.pTab->GetGroups()->AddGroup(L"Vector", 300);
  std::vector<CKTPControlButton*> buttons;
  for (const auto& row : rows) {
    auto* pButton = DYNAMIC_DOWNCAST(CKTPControlButton, pGroup->Add(ktpControlButton, static_cast<int>(row.nIcon)));
    ASSERT_NE(pButton, nullptr);
    pButton->SetCaption(L"Command");
    pButton->SetPreferredRibbonSize(row.nPreferred);
    buttons.push_back(pButton);
  }
  ribbon.Layout(3000);
  for (size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->GetRibbonSize(), rows[i].nSize) << rows[i].name;
  // A copy (a group popup's) prefers the same.
  auto* pCopy = DYNAMIC_DOWNCAST(CKTPControlButton, buttons[1]->Clone());
  ASSERT_NE(pCopy, nullptr);
  EXPECT_EQ(pCopy->GetPreferredRibbonSize(), ktpButtonIconAndCaption);
  pCopy->InternalRelease();
}

// At 144 DPI as at 96, an inline gallery widens by whole items into the free
// room of a wide ribbon, up to all its items; room for less than one item
// more leaves it as it is.
TEST(RibbonGroupsCalc, AGalleryWidensByWholeItemsIntoFreeRoomAt144Dpi) {
  const int nSavedX = KTPDpiHelper()->GetDPIX(), nSavedY = KTPDpiHelper()->GetDPIY();
  KTPDpiHelper()->Init(144, 144, TRUE);
  {
    auto owner = std::make_unique<CKTPCommandBars>();
    RibbonOfGroups ribbon;
    ribbon.pBar->SetCommandBars(owner.get());
    CKTPControlGalleryItems* pItems = CKTPControlGalleryItems::CreateItems(owner.get(), 5000);
    ASSERT_NE(pItems, nullptr);
    const int nItem = KTPDpiHelper()->ScaleX(60);
    pItems->SetItemSize(CSize(nItem, KTPDpiHelper()->ScaleY(40)));
    for (int i = 0; i < 10; i++) pItems->AddItem(L"Style", 5001 + i);
    CKTPRibbonGroup* pStyles = ribbon.pTab->GetGroups()->AddGroup(L"Styles", 300);
    auto* pGallery = DYNAMIC_DOWNCAST(CKTPControlGallery, pStyles->Add(ktpControlGallery, 5000));
    ASSERT_NE(pGallery, nullptr);
    const CRect rcBorders = pGallery->GetBorders();
    const int nTwo = rcBorders.left + 2 * nItem + rcBorders.right;
    pGallery->SetWidth(nTwo);
    pGallery->SetHeight(KTPDpiHelper()->ScaleY(44));
    pGallery->SetResizable(1);

    // A wide ribbon: every item.
    ribbon.Layout(3000);
    const int nFull = pGallery->GetWidth();
    EXPECT_EQ(nFull, rcBorders.left + 10 * nItem + rcBorders.right);
    // What the four groups need with two items shown, as the search counts
    // it: their widths (each group's rectangle is 5 wider) and 7 between.
    CKTPDpi* pDpi = KTPDpiHelper();
    const int nSpan = pStyles->GetRect().right - ribbon.Group(0)->GetRect().left;
    const int nNeeded = nSpan - (nFull - nTwo) - 4 * pDpi->ScaleX(5) + 3 * pDpi->ScaleX(7);
    const struct {
      int nExtra;
      int nWidth;
    } rows[] = {{nItem - 1, nTwo}, {nItem, nTwo + nItem}, {3 * nItem + nItem / 2, nTwo + 3 * nItem}};
    for (const auto& row : rows) {
      SCOPED_TRACE(row.nExtra);
      pGallery->SetWidth(nTwo);
      ribbon.Layout(nNeeded + 8 + row.nExtra);  // the margins take 4 at each side
      EXPECT_EQ(pGallery->GetWidth(), row.nWidth);
    }
  }
  KTPDpiHelper()->Init(nSavedX, nSavedY, TRUE);
}

// A layout pass keeps the caption extents each control measured: measured
// again at the same or another size in the same pass, the same text in the
// same font costs no GDI call and gives the size a plain measuring gives.
TEST(RibbonGroupsCalc, ACaptionMeasuredAgainInAPassIsKeptAndGivesThePlainSize) {
  RibbonOfGroups ribbon;
  CKTPControl* pButton = ribbon.Group(0)->GetAt(0);
  const struct {
    const wchar_t* caption;
    int nSizeFirst;
    int nSizeThen;
    int nMeasuredAgain;  // texts measured with GDI by the second measuring
  } rows[] = {
      {L"Paste", ktpButtonIconAndCaptionBelow, ktpButtonIconAndCaption, 0},  // one line: the same text
      {L"&Copy", ktpButtonIconAndCaptionBelow, ktpButtonIconAndCaption, 0},
      {L"Format Painter", ktpButtonIconAndCaptionBelow, ktpButtonIconAndCaption, 1},  // two lines, then one
      {L"Format Painter", ktpButtonIconAndCaption, ktpButtonIconAndCaptionBelow, 2},
      {L"Format Painter", ktpButtonIconAndCaption, ktpButtonIconAndCaption, 0},
      {L"Bold", ktpButtonIconAndCaption, ktpButtonIcon, 0},
  };
  for (const auto& row : rows) {
    pButton->SetCaption(row.caption);
    pButton->SetRibbonSize(row.nSizeFirst);
    const CSize plainFirst = pButton->GetSize(&ribbon.dc);
    pButton->SetRibbonSize(row.nSizeThen);
    const CSize plainThen = pButton->GetSize(&ribbon.dc);

    CKTPKeptTextExtents kept;
    CKTPKeepTextExtents keep(&kept);
    pButton->SetRibbonSize(row.nSizeFirst);
    EXPECT_EQ(pButton->GetSize(&ribbon.dc), plainFirst) << row.caption;
    const int nMeasured = kept.GetMeasuredCount();
    EXPECT_GE(nMeasured, 1) << row.caption;  // the painter measured through the kept extents
    pButton->SetRibbonSize(row.nSizeThen);
    EXPECT_EQ(pButton->GetSize(&ribbon.dc), plainThen) << row.caption;
    EXPECT_EQ(kept.GetMeasuredCount() - nMeasured, row.nMeasuredAgain) << row.caption;
  }
}

// A changed caption or font is measured anew within the same pass.
TEST(RibbonGroupsCalc, AKeptCaptionIsMeasuredAnewWhenItsTextOrFontChanges) {
  RibbonOfGroups ribbon;
  CKTPControl* pButton = ribbon.Group(0)->GetAt(0);
  pButton->SetRibbonSize(ktpButtonIconAndCaption);
  auto plain = [&] { return pButton->GetSize(&ribbon.dc); };

  CKTPKeptTextExtents kept;
  CKTPKeepTextExtents keep(&kept);
  pButton->SetCaption(L"Paste");
  const CSize regular = pButton->GetSize(&ribbon.dc);
  int nMeasured = kept.GetMeasuredCount();

  pButton->SetCaption(L"Paste Special");
  const CSize longer = pButton->GetSize(&ribbon.dc);
  EXPECT_EQ(kept.GetMeasuredCount(), nMeasured + 1);
  EXPECT_GT(longer.cx, regular.cx);
  nMeasured = kept.GetMeasuredCount();

  // A default item is measured in the bold font.
  pButton->SetCaption(L"Paste");
  pButton->SetItemDefault(TRUE);
  const CSize bold = pButton->GetSize(&ribbon.dc);
  EXPECT_EQ(kept.GetMeasuredCount(), nMeasured + 1);
  pButton->SetItemDefault(FALSE);
  EXPECT_EQ(pButton->GetSize(&ribbon.dc), regular);
  EXPECT_EQ(kept.GetMeasuredCount(), nMeasured + 1);  // the regular font's extent was kept

  {
    CKTPKeepTextExtents none(nullptr);
    pButton->SetItemDefault(TRUE);
    EXPECT_EQ(bold, plain());
    pButton->SetItemDefault(FALSE);
  }
  EXPECT_GT(bold.cx, regular.cx);

  // Kept by text, font and DPI alone: a prefix of a kept text, another
  // font or another DPI is measured.
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CFont small, large;
  small.CreatePointFont(80, L"Tahoma", &dc);
  large.CreatePointFont(160, L"Tahoma", &dc);
  CKTPKeptTextExtents texts;
  CFont* pOld = dc.SelectObject(&small);
  const HFONT hSmall = small, hLarge = large;
  const CSize paste = texts.Measure(dc.m_hDC, hSmall, 96, L"Paste", 5);
  EXPECT_EQ(paste, dc.GetTextExtent(CString(L"Paste")));
  const struct {
    HFONT hFont;
    int nDpi;
    const wchar_t* text;
    int nMeasured;
  } rows[] = {
      {hSmall, 96, L"Paste", 1},  // kept
      {hSmall, 96, L"Past", 2},   // a prefix
      {hSmall, 144, L"Paste", 3},
      {hLarge, 96, L"Paste", 4},
      {hLarge, 96, L"Paste", 4},  // kept as well
  };
  for (const auto& row : rows) {
    if (row.hFont == hLarge) dc.SelectObject(&large);
    const CSize size = texts.Measure(dc.m_hDC, row.hFont, row.nDpi, row.text, lstrlenW(row.text));
    EXPECT_EQ(size, dc.GetTextExtent(CString(row.text))) << row.text << " " << row.nDpi;
    EXPECT_EQ(texts.GetMeasuredCount(), row.nMeasured) << row.text << " " << row.nDpi;
    dc.SelectObject(&small);
  }
  dc.SelectObject(pOld);
}

// Over a sweep of widths, every control a pass shrank or grew stands at the
// size a plain measuring gives it: one-line and two-line captions, large,
// small and icon-only.
TEST(RibbonGroupsCalc, KeptCaptionsGiveTheSizesOfPlainMeasuring) {
  auto owner = std::make_unique<CKTPCommandBars>();
  auto* pIcons = new CKTPImageManager();
  owner->SetImageManager(pIcons);
  pIcons->InternalRelease();
  RibbonOfGroups ribbon;
  ribbon.pBar->SetCommandBars(owner.get());
  static const wchar_t* const kCaptions[] = {L"Paste", L"Format Painter", L"&Copy", L"Select All", L"Find",
                                             L"Page Number", L"Bold"};
  int nNext = 0;
  for (int g = 0; g < 3; g++) {
    CKTPRibbonGroup* pGroup = ribbon.Group(g);
    for (int c = 0; c < pGroup->GetCount(); c++) pGroup->GetAt(c)->SetCaption(kCaptions[nNext++ % 7]);
  }
  // Large icons for the first group's buttons: they start large.
  for (int c = 0; c < ribbon.Group(0)->GetCount(); c++) {
    IStream* pStream = RibbonSvgStream();
    ASSERT_TRUE(pIcons->SetVectorIconFromStream(pStream, static_cast<UINT>(ribbon.Group(0)->GetAt(c)->GetID()), 16));
    pStream->Release();
  }
  ribbon.Layout(3000);
  EXPECT_EQ(ribbon.Group(0)->GetAt(0)->GetStyle(), ktpButtonIconAndCaptionBelow);
  std::vector<int> styles;
  for (int nWidth = 3000; nWidth >= 120; nWidth -= 16) {
    ribbon.Layout(nWidth);
    for (int g = 0; g < 3; g++) {
      CKTPRibbonGroup* pGroup = ribbon.Group(g);
      for (int c = 0; c < pGroup->GetCount(); c++) {
        CKTPControl* pControl = pGroup->GetAt(c);
        if (pControl->GetHideFlags() & ktpHideWrap) continue;
        styles.push_back(pControl->GetStyle());
        EXPECT_EQ(pControl->GetRect().Width(), pControl->GetSize(&ribbon.dc).cx)
            << nWidth << " " << g << "/" << c << " style " << pControl->GetStyle();
      }
    }
  }
  // The sweep went through every size.
  for (int nStyle : {ktpButtonIconAndCaptionBelow, ktpButtonIconAndCaption, ktpButtonIcon})
    EXPECT_NE(std::find(styles.begin(), styles.end(), nStyle), styles.end()) << nStyle;
}
