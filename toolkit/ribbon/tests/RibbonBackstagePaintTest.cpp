// What the backstage painters draw, read back by pixel: the view's
// background and rows, and the page buttons' shadow, face, separator strips
// and glyph, with the state-coded twin theme (each image state one flat
// colour) and without any theme; the keyboard-tip box's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ThemeStateCodedTable.h"
#include "platform/platform.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageButton.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageItems.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstagePaintManager.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageView.h"
#include "toolkit/ribbon/tests/RibbonPaintTestKit.h"

namespace {

// Gives the flat colour the coded theme holds for one image and state, so a single pixel read back
// tells which state the painter chose.
COLORREF Coded(const wchar_t* image, int state) { return static_cast<COLORREF>(ThemeStateCodedImageColour(image, state)); }

// A memory canvas of the size of a window's client area.
class Canvas {
 public:
  // The bitmap is made compatible with the screen, not with m_dc: a new memory DC holds a
  // monochrome bitmap, and a bitmap made to match it could not hold the colours the tests read
  // back.
  explicit Canvas(CSize size) {
    CClientDC screen(nullptr);
    m_dc.CreateCompatibleDC(&screen);
    m_bmp.CreateCompatibleBitmap(&screen, size.cx, size.cy);
    m_pOld = m_dc.SelectObject(&m_bmp);
    // RGB(1, 2, 3) marks pixels nothing has drawn on; tests compare against it to show that a
    // painter left a spot alone.
    m_dc.FillSolidRect(0, 0, size.cx, size.cy, RGB(1, 2, 3));
  }
  // The first bitmap goes back in before the members are destroyed. m_bmp is destroyed before
  // m_dc, and GDI does not delete a bitmap still selected into a DC.
  ~Canvas() { m_dc.SelectObject(m_pOld); }
  CDC* DC() { return &m_dc; }
  COLORREF At(int x, int y) { return m_dc.GetPixel(x, y); }

 private:
  CDC m_dc;
  CBitmap m_bmp;
  CBitmap* m_pOld = nullptr;
};

// Holds the coded theme for one test. The resource images are shared by the whole process, so the
// destructor clears them again; the test that expects no theme relies on that.
class StateCodedTheme {
 public:
  // The result is kept instead of asserted because ASSERT_TRUE returns from its function and
  // cannot be used in a constructor. Tests check Loaded() before they trust any colour.
  StateCodedTheme() { m_bLoaded = KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), kThemeStateCodedIni); }
  ~StateCodedTheme() { KTPResourceImages()->SetHandle(nullptr, nullptr); }
  bool Loaded() const { return m_bLoaded; }

 private:
  bool m_bLoaded = false;
};

// A borderless popup has a client area of exactly cx by cy, so a canvas of the same size lines up
// with a view that fills it. The caller destroys the window.
HWND MakeHost(int cx, int cy) {
  return ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr,
                           ::GetModuleHandleW(nullptr), nullptr);
}

// Draws the view as its WM_PAINT does.
void PaintView(CKTPRibbonBackstageView* pView, Canvas& canvas) {
  // The background goes first, since it covers the whole view, and the controls are then drawn
  // over it in index order. A canvas can therefore be painted again without being cleared.
  pView->GetBackstagePaintManager()->FillBackstage(canvas.DC(), pView);
  for (int i = 0; i < pView->GetControlCount(); ++i)
    pView->GetBackstagePaintManager()->DrawControl(canvas.DC(), pView, pView->GetControl(i));
}

// An opaque 32-bit bitmap of one colour.
HBITMAP SolidBitmap(int cx, int cy, COLORREF clr) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = cx;
  // A negative height makes the rows run from the top down. With 32 bits a pixel the rows need no
  // padding, so the fill loop can treat the bits as one run of cx * cy values.
  bi.bmiHeader.biHeight = -cy;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* pBits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  if (!hBitmap) return nullptr;
  // A COLORREF keeps red in its lowest byte, while the bitmap's pixels keep blue there, so the
  // channels are put in place one by one. RGB(200, 0, 100) becomes 0xFFC80064, where the top byte
  // is full opacity.
  const uint32_t argb = 0xFF000000u | (GetRValue(clr) << 16) | (GetGValue(clr) << 8) | GetBValue(clr);
  for (int i = 0; i < cx * cy; ++i) static_cast<uint32_t*>(pBits)[i] = argb;
  return hBitmap;
}

// Wraps the text, without its terminating zero, in a memory stream. The TRUE passed on creation
// makes the stream own the memory block and free it at the last Release, so the caller has only
// the stream to release.
IStream* TextStream(const char* pszText) {
  const size_t nLength = std::strlen(pszText);
  HGLOBAL hMemory = ::GlobalAlloc(GMEM_MOVEABLE, nLength);
  std::memcpy(::GlobalLock(hMemory), pszText, nLength);
  ::GlobalUnlock(hMemory);
  IStream* pStream = nullptr;
  ::CreateStreamOnHGlobal(hMemory, TRUE, &pStream);
  return pStream;
}

// The bounding box of the pixels within rc near the colour.
CRect InkBox(Canvas& canvas, const CRect& rc, COLORREF clr) {
  // Stays empty when no pixel matches, so a missing icon shows up as a size of 0 by 0.
  CRect rcInk(0, 0, 0, 0);
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) {
      const COLORREF c = canvas.At(x, y);
      // The differences of the three channels are added up and may reach 60, which lets slightly
      // blended edge pixels count. Against RGB(200, 0, 100), RGB(180, 20, 110) differs by 20 + 20
      // + 10 = 50 and is taken as ink.
      if (std::abs(GetRValue(c) - GetRValue(clr)) + std::abs(GetGValue(c) - GetGValue(clr)) +
              std::abs(GetBValue(c) - GetBValue(clr)) >
          60)
        continue;
      // Rows are scanned from the top, so the first hit settles the top edge for good; later hits
      // can only widen the box or move its bottom down.
      if (rcInk.IsRectEmpty()) {
        rcInk.SetRect(x, y, x + 1, y + 1);
      } else {
        // CRect's members are LONG, and std::min needs both arguments to be of one type.
        rcInk.left = std::min(static_cast<int>(rcInk.left), x);
        rcInk.right = std::max(static_cast<int>(rcInk.right), x + 1);
        rcInk.bottom = y + 1;
      }
    }
  return rcInk;
}

using ribbon_paint_test::DpiScope;

}  // namespace

TEST(RibbonBackstagePaint, RowsAndBackgroundTakeTheirImageStates) {
  StateCodedTheme theme;
  ASSERT_TRUE(theme.Loaded());
  const HWND hSite = MakeHost(500, 300);
  // The view is reference counted and never deleted directly: the InternalRelease at the end gives
  // up the reference that new created.
  auto* pView = new CKTPRibbonBackstageView();
  CKTPControl* pCommand = pView->AddCommand(1, L"Open");
  CKTPControl* pDisabled = pView->AddCommand(2, L"Save");
  pDisabled->SetEnabled(FALSE);
  CKTPControl* pIdle = pView->AddTab(3, L"Info", nullptr);
  CKTPControl* pSelected = pView->AddTab(4, L"Recent", nullptr);
  ASSERT_TRUE(pView->ShowBackstage(CWnd::FromHandle(hSite), 0));
  // Focusing a tab also makes it the active one, as the next check confirms; the tab pIdle stays
  // unselected for comparison.
  pView->SetFocusedControl(pSelected);
  ASSERT_TRUE(pView->IsActiveTab(pSelected));

  Canvas canvas(CSize(500, 300));
  PaintView(pView, canvas);
  EXPECT_EQ(canvas.At(300, 0), Coded(L"BackstageTopBorder", 0));
  EXPECT_EQ(canvas.At(300, 150), RGB(255, 255, 255)) << "the page side stays white";
  // The column x decides what is seen. A command's rectangle is inset by 6 at 96 DPI, so x = 3
  // misses it but hits a tab, which spans the full width; x = 10 lies inside both.
  EXPECT_EQ(canvas.At(3, 250), Coded(L"BackstageMenuBackground", 0));
  EXPECT_EQ(canvas.At(3, pIdle->GetRect().CenterPoint().y), Coded(L"BackstageMenuBackground", 0)) << "an idle tab";
  EXPECT_EQ(canvas.At(3, pSelected->GetRect().CenterPoint().y), Coded(L"BackstageMenuPage", 1));
  EXPECT_EQ(canvas.At(10, pCommand->GetRect().CenterPoint().y), Coded(L"BackstageMenuBackground", 0));

  // A command under the mouse, and a disabled one chosen by arrow key.
  pView->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, pCommand->GetRect().CenterPoint().y));
  // The mouse highlight and the keyboard focus are separate, so moving the focus to pDisabled
  // leaves pCommand hot and one painting shows both command states.
  ASSERT_TRUE(pView->IsHighlightedControl(pCommand));
  pView->SetFocusedControl(pDisabled);
  PaintView(pView, canvas);
  EXPECT_EQ(canvas.At(10, pCommand->GetRect().CenterPoint().y), Coded(L"BackstageMenuCommand", 0));
  EXPECT_EQ(canvas.At(10, pDisabled->GetRect().CenterPoint().y), Coded(L"BackstageMenuCommand", 2));
  EXPECT_TRUE(pView->IsActiveTab(pSelected)) << "choosing a command leaves the tab";

  pView->SetTrackingMode(TRUE);
  pView->Close();
  pView->InternalRelease();
  ::DestroyWindow(hSite);
}

TEST(RibbonBackstagePaint, WithoutAThemeTheViewIsPlainWhiteAndTipsAreSmallBoxes) {
  const HWND hSite = MakeHost(400, 200);
  auto* pView = new CKTPRibbonBackstageView();
  CKTPControl* pTab = pView->AddTab(1, L"Info", nullptr);
  ASSERT_TRUE(pView->ShowBackstage(CWnd::FromHandle(hSite), 0));
  pView->SetFocusedControl(pTab);
  Canvas canvas(CSize(400, 200));
  PaintView(pView, canvas);
  // The points are the top border's place, the menu column, the selected tab and the page side;
  // with a theme, the first three would take image colours.
  for (CPoint pt : {CPoint(0, 0), CPoint(3, 150), CPoint(3, pTab->GetRect().CenterPoint().y), CPoint(300, 100)})
    EXPECT_EQ(canvas.At(pt.x, pt.y), RGB(255, 255, 255)) << pt.x << "," << pt.y;
  // The selected tab's caption is white only on its image's face: without
  // the image it keeps the column's text colour, so it is still seen.
  ASSERT_TRUE(pView->IsActiveTab(pTab));
  // Counts every pixel that is not white. The limit of 20 is loose because the exact number
  // depends on the font and its smoothing.
  int nInk = 0;
  const CRect rcTab = pTab->GetRect();
  for (int y = rcTab.top; y < rcTab.bottom; ++y)
    for (int x = rcTab.left; x < rcTab.right; ++x) nInk += canvas.At(x, y) != RGB(255, 255, 255);
  EXPECT_GT(nInk, 20) << "the selected tab's caption shows";

  // A one-character tip in a font of 13 px or less: 16 x 15 at 96 DPI.
  CKTPFont font;
  LOGFONTW lf{};
  // A negative height asks for a character height of 11 pixels rather than a cell height, which
  // keeps the font within the small box's limit of 13.
  lf.lfHeight = -11;
  ::lstrcpyW(lf.lfFaceName, L"Tahoma");
  font.CreateFontIndirect(&lf);
  const CRect rcBox = CKTPRibbonBackstagePaintManager::DrawTipBox(canvas.DC(), CRect(20, 30, 200, 60), L"F", font,
                                                                  RGB(255, 255, 225), TRUE);
  // The box starts at the given rectangle's top left corner and ignores the rest of its size: 20 +
  // 16 = 36 and 30 + 15 = 45.
  EXPECT_EQ(rcBox, CRect(20, 30, 36, 45));
  EXPECT_EQ(canvas.At(20, 30), ::GetSysColor(COLOR_BTNSHADOW));
  pView->SetTrackingMode(TRUE);
  pView->Close();
  pView->InternalRelease();
  ::DestroyWindow(hSite);
}

TEST(RibbonBackstagePaint, PageButtonShadowFaceStripsAndGlyph) {
  StateCodedTheme theme;
  ASSERT_TRUE(theme.Loaded());
  const HWND hPane = MakeHost(300, 200);
  CWnd* pPane = CWnd::FromHandle(hPane);
  CKTPRibbonBackstageButton button;
  // The button is 100 by 40, the size of the canvases below, and its corner at (50, 50) is what
  // the separators' coordinates are measured from.
  ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(50, 50, 150, 90), pPane, 1));
  button.ShowShadow(TRUE);
  // One separator across the button, one beside it touching nothing.
  CKTPRibbonBackstageSeparator across, beside;
  // Its right edge at 80 falls inside the button, at 80 - 50 = 30 in the button's own coordinates.
  // The other separator starts at 160, beyond the button's right edge at 150.
  ASSERT_TRUE(across.Create(L"", WS_CHILD | WS_VISIBLE, CRect(40, 40, 80, 100), pPane, 2));
  ASSERT_TRUE(beside.Create(L"", WS_CHILD | WS_VISIBLE, CRect(160, 40, 200, 100), pPane, 3));

  Canvas canvas(CSize(100, 40));
  button.GetTheme()->DrawButtonBackground(canvas.DC(), &button);
  EXPECT_EQ(canvas.At(50, 39), Coded(L"BACKSTAGEBUTTONSHADOW", 0)) << "the shadow's 2 rows";
  EXPECT_EQ(canvas.At(50, 38), Coded(L"BACKSTAGEBUTTONSHADOW", 0));
  EXPECT_EQ(canvas.At(50, 20), Coded(L"BACKSTAGEBUTTON", 0));
  // This is the very column where the strip would be drawn, so the face colour here proves its
  // absence.
  EXPECT_EQ(canvas.At(29, 20), Coded(L"BACKSTAGEBUTTON", 0)) << "no strip without tab style";

  // Tab style and checked: the strip at the separator's right edge, the glyph.
  button.SetTabStyle(TRUE);
  button.SetCheck(BST_CHECKED);
  Canvas checked(CSize(100, 40));
  button.GetTheme()->DrawButtonBackground(checked.DC(), &button);
  EXPECT_EQ(checked.At(20, 20), Coded(L"BACKSTAGEBUTTON", 2)) << "checked shows as pushed";
  EXPECT_EQ(checked.At(99, 19), Coded(L"BACKSTAGEBUTTONGLYPH", 0));
  EXPECT_EQ(ktp_backstage::FindSeparatorStrips(&button).size(), 1u);
  // The strip is the separator's last pixel column in button coordinates: x from 29 to 30, y from
  // 40 - 50 = -10 to 100 - 50 = 50. It is not cut to the button's height.
  EXPECT_EQ(ktp_backstage::FindSeparatorStrips(&button)[0], CRect(29, -10, 30, 50));

  // Disabled: no shadow, the face to the bottom.
  button.SetCheck(BST_UNCHECKED);
  button.EnableWindow(FALSE);
  Canvas disabled(CSize(100, 40));
  button.GetTheme()->DrawButtonBackground(disabled.DC(), &button);
  // Row 39 belonged to the shadow while the button was enabled; now it shows the face in its
  // disabled state.
  EXPECT_EQ(disabled.At(50, 39), Coded(L"BACKSTAGEBUTTON", 3));
  button.DestroyWindow();
  ::DestroyWindow(hPane);
}

TEST(RibbonBackstagePaint, FlatLooksMarkSeparatorsInThePageSeparatorColour) {
  StateCodedTheme theme;
  ASSERT_TRUE(theme.Loaded());
  const HWND hPane = MakeHost(300, 200);
  CWnd* pPane = CWnd::FromHandle(hPane);
  CKTPRibbonBackstageButton button;
  ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(50, 50, 150, 90), pPane, 1));
  CKTPRibbonBackstageSeparator first, second;
  ASSERT_TRUE(first.Create(L"", WS_CHILD | WS_VISIBLE, CRect(40, 40, 80, 100), pPane, 2));
  // Both separators end inside the button, so two strips are expected: 80 - 50 - 1 = 29 and 120 -
  // 50 - 1 = 69.
  ASSERT_TRUE(second.Create(L"", WS_CHILD | WS_VISIBLE, CRect(100, 40, 120, 100), pPane, 3));
  button.SetTabStyle(TRUE);
  button.SetFlatStyle(TRUE);  // an idle flat button draws no face over the strips
  const COLORREF clrSeparator =
      static_cast<COLORREF>(ThemeStateCodedValueColour(L"CommandBars.Ribbon.Backstage", L"PageSeparator"));
  // These are the theme ids of the flat looks.
  for (int nTheme : {12, 16, 17, 18, 19, 20, 21}) {
    SCOPED_TRACE(nTheme);
    ASSERT_TRUE(button.SetTheme(nTheme));
    // A new canvas for each theme, so that strips left by the previous one cannot satisfy the
    // checks.
    Canvas canvas(CSize(100, 40));
    button.GetTheme()->DrawButtonBackground(canvas.DC(), &button);
    EXPECT_EQ(canvas.At(29, 20), clrSeparator) << "the first separator's right edge";
    EXPECT_EQ(canvas.At(69, 20), clrSeparator) << "the second's";
    EXPECT_EQ(canvas.At(50, 20), RGB(1, 2, 3)) << "nothing else";
  }
  button.DestroyWindow();
  ::DestroyWindow(hPane);
}

TEST(RibbonBackstagePaint, AButtonTipNeedsABackstageViewAboveIt) {
  const HWND hPane = MakeHost(300, 200);
  CKTPRibbonBackstageButton button;
  ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 50), CWnd::FromHandle(hPane), 1));
  // The tip's character and its visibility are set by separate messages. Both are sent before the
  // first drawing, so the missing box can only come from the missing view.
  button.SendMessage(WM_KTPBACKSTAGE_SETKEYTIP, L'3', 0);
  button.SendMessage(WM_KTPBACKSTAGE_SHOWKEYTIP, TRUE, 0);
  const COLORREF clrFrame = ::GetSysColor(COLOR_BTNSHADOW);
  Canvas lone(CSize(100, 40));
  ktp_backstage::DrawButtonKeyboardTip(lone.DC(), &button);
  EXPECT_EQ(lone.At(0, 0), RGB(1, 2, 3)) << "no view above: no box";

  // The same button on a page inside an open view.
  const HWND hSite = MakeHost(500, 300);
  auto* pView = new CKTPRibbonBackstageView();
  // The pane was created as a popup. Its style is changed to WS_CHILD before SetParent, because
  // SetParent does not change that style itself.
  CKTPRibbonBackstageTab* pTab = pView->AddTab(1, L"Page", hPane);
  ::SetWindowLongPtrW(hPane, GWL_STYLE, WS_CHILD);
  ::SetParent(hPane, hSite);
  // Showing the view takes in the default tab's page, which puts the view above the button in the
  // chain of parents.
  pTab->SetItemDefault(TRUE);
  ASSERT_TRUE(pView->ShowBackstage(CWnd::FromHandle(hSite), 0));
  ASSERT_EQ(::GetParent(hPane), pView->GetSafeHwnd());
  Canvas inView(CSize(100, 40));
  ktp_backstage::DrawButtonKeyboardTip(inView.DC(), &button);
  EXPECT_EQ(inView.At(0, 0), clrFrame);
  // The box covers x 0 to 15 and y 0 to 14, so this is its last corner pixel and (16, 15) is the
  // first one diagonally outside.
  EXPECT_EQ(inView.At(15, 14), clrFrame) << "16 x 15 at 96 DPI";
  EXPECT_EQ(inView.At(16, 15), RGB(1, 2, 3));
  pView->SetTrackingMode(TRUE);
  pView->Close();
  pView->InternalRelease();
  button.DestroyWindow();
  ::DestroyWindow(hPane);
  ::DestroyWindow(hSite);
}

// A command's icon keeps its pixels up to 120 DPI and grows above; a tab's
// raster icon keeps its own size (the bars do not scale icons), and a tab's
// vector icon, which has no size of its own, takes the system's small-icon
// size. Each icon is drawn vertically centred at the row's text indent.
TEST(RibbonBackstagePaint, TabIconsTakeTheirOwnSizeCommandIconsGrowAbove120Dpi) {
  // The same colour as the #C80064 in the vector icon below, so one search colour serves all three
  // icons.
  const COLORREF clrIcon = RGB(200, 0, 100);
  auto* pIcons = new CKTPImageManager();
  CKTPImageManagerIconHandle raster;
  raster.SetBitmap(SolidBitmap(16, 16, clrIcon), FALSE);
  // The icon ids 1, 2 and 3 match the ids of the command and the two tabs added in the loop, which
  // is how each control finds its icon.
  ASSERT_TRUE(pIcons->SetIcon(raster, 1, 16, 16));
  ASSERT_TRUE(pIcons->SetIcon(raster, 2, 16, 16));
  IStream* pStream =
      TextStream("<svg width=\"16\" height=\"16\"><rect width=\"16\" height=\"16\" fill=\"#C80064\"/></svg>");
  ASSERT_TRUE(pIcons->SetVectorIconFromStream(pStream, 3, 16));
  pStream->Release();
  const CSize szSmallIcon(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
  ASSERT_GT(szSmallIcon.cx, 0);

  const struct {
    int nDpi;
    // At 144 DPI the edge is 16 * 144 / 96 = 24; at 120 DPI the same sum would give 20, but the
    // icon keeps its 16 pixels.
    int nCommand;  // the command's icon edge
  } rows[] = {{96, 16}, {120, 16}, {144, 24}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.nDpi);
    // Set before the host and view are created, so that the layout and the painting both use this
    // row's DPI.
    DpiScope dpi(row.nDpi);
    ASSERT_EQ(KTPDpiHelper()->ScaleX(100), row.nDpi * 100 / 96);
    const HWND hSite = MakeHost(500, 400);
    auto* pView = new CKTPRibbonBackstageView();
    pView->SetImageManager(pIcons);
    CKTPControl* pCommand = pView->AddCommand(1, L"Open");
    CKTPControl* pRasterTab = pView->AddTab(2, L"Info", nullptr);
    CKTPControl* pVectorTab = pView->AddTab(3, L"Recent", nullptr);
    ASSERT_TRUE(pView->ShowBackstage(CWnd::FromHandle(hSite), 0));
    Canvas canvas(CSize(500, 400));
    PaintView(pView, canvas);

    const auto expectIcon = [&](const char* pszName, CKTPControl* pControl, int nIndent, CSize szIcon) {
      const CRect rc = pControl->GetRect();
      // Only the control's own row is searched, since all three icons share one colour.
      const CRect rcInk = InkBox(canvas, rc, clrIcon);
      EXPECT_EQ(rcInk.Size(), szIcon) << pszName;
      EXPECT_EQ(rcInk.left, rc.left + nIndent) << pszName;
      // Centred in the text area, a pixel or two off the row's centre.
      EXPECT_NEAR(rcInk.top, rc.CenterPoint().y - szIcon.cy / 2, 2) << pszName;
    };
    CKTPRibbonBackstagePaintManager* pPainter = pView->GetBackstagePaintManager();
    expectIcon("command", pCommand, pPainter->GetCommandTextIndent(), CSize(row.nCommand, row.nCommand));
    // A command's rectangle already starts one margin in, while a tab's starts at the column's
    // edge, so the tab's indent adds the margin. At 96 DPI both icons start at 21: 6 + 15 for the
    // command, 0 + 15 + 6 for the tab.
    const int nTabIndent = pPainter->GetCommandTextIndent() + pPainter->GetMenuItemMargin();
    expectIcon("raster tab", pRasterTab, nTabIndent, CSize(16, 16));
    expectIcon("vector tab", pVectorTab, nTabIndent, szSmallIcon);

    pView->SetTrackingMode(TRUE);
    pView->Close();
    pView->InternalRelease();
    ::DestroyWindow(hSite);
  }
  // The views of all rows share this image manager, so the test keeps its own reference until the
  // last of them is gone.
  pIcons->InternalRelease();
}
