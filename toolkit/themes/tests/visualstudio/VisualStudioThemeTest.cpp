// The Visual Studio looks, read back by pixel from a 32-bit DIB.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "tests/testkit/testkit.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"
#include "toolkit/themes/visualstudio/KTPVisualStudioThemes.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestParts.h"

namespace {

// Paper no look paints with: every pixel that still has it was left alone.
constexpr COLORREF kPaper = RGB(1, 254, 3);

// The command bars' canvas on the paper above; pictures go to this
// look's scratch folder.
class Canvas : public commandbars_test::Canvas {
 public:
  Canvas(int w, int h, COLORREF clrPaper = kPaper) : commandbars_test::Canvas(w, h, clrPaper) {}
  using commandbars_test::Canvas::Save;
  void Save(LPCWSTR lpszName, int nScale) { Save(L"themes_visualstudio", lpszName, nScale); }
};

template <class T>
using LookPtr = std::unique_ptr<T, void (*)(CKTPPaintManager*)>;

// A look of the test's own (not the current one) dressed for a scheme
// chosen through the system-theme setting (-1: as constructed).
template <class T>
LookPtr<T> MakeLook(int nSetting = -1, CKTPSystemVersion* pVersion = nullptr) {
  T* p = new T();
  if constexpr (std::is_same_v<T, CKTPVisualStudio2010Theme>) p->SetSystemVersion(pVersion);
  if (nSetting >= 0) p->SetSystemThemeSetting(nSetting);
  p->RefreshMetrics();
  return {p, [](CKTPPaintManager* q) { q->InternalRelease(); }};
}

using Bar = commandbars_test::WindowlessBar;

// Channels equal within one step (blends are rounded either way).
bool Near(COLORREF a, COLORREF b, int nTolerance = 1) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= nTolerance && std::abs(GetGValue(a) - GetGValue(b)) <= nTolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= nTolerance;
}

// nAlpha / 255 of the frame colour over the background.
COLORREF Over(COLORREF clr, COLORREF clrBelow, int nAlpha) {
  auto mix = [nAlpha](int a, int b) { return (a * nAlpha + b * (255 - nAlpha)) / 255; };
  return RGB(mix(GetRValue(clr), GetRValue(clrBelow)), mix(GetGValue(clr), GetGValue(clrBelow)),
             mix(GetBValue(clr), GetBValue(clrBelow)));
}

#define EXPECT_NEAR_COLOR(actual, expected) \
  EXPECT_PRED2([](COLORREF a, COLORREF e) { return Near(a, e); }, actual, expected)

}  // namespace

// The frame's corners: the outermost pixel untouched, one solid pixel on
// the diagonal, its edge neighbours at 60/255 and the next at 120/255 of
// the frame colour over whatever lay there. Two backgrounds give two sets of
// corner colours; the straight edges are the frame colour on both.
TEST(VisualStudioTheme, RoundedFrameBlendsItsCornersWithWhatLayBelow) {
  const COLORREF clr = RGB(0x20, 0x40, 0xC0);
  const CRect rc(4, 3, 40, 23);
  const int l = rc.left, t = rc.top, r = rc.right - 1, b = rc.bottom - 1;
  struct Pixel {
    int x, y, nAlpha;  // nAlpha: 0 untouched, 255 solid
  };
  const Pixel pixels[] = {
      // Top left, top right, bottom left, bottom right.
      {l, t, 0},          {l + 1, t + 1, 255}, {l + 1, t, 60},      {l, t + 1, 60},      {l + 2, t, 120},
      {l, t + 2, 120},    {r, t, 0},           {r - 1, t + 1, 255}, {r - 1, t, 60},      {r, t + 1, 60},
      {r - 2, t, 120},    {r, t + 2, 120},     {l, b, 0},           {l + 1, b - 1, 255}, {l + 1, b, 60},
      {l, b - 1, 60},     {l + 2, b, 120},     {l, b - 2, 120},     {r, b, 0},           {r - 1, b - 1, 255},
      {r - 1, b, 60},     {r, b - 1, 60},      {r - 2, b, 120},     {r, b - 2, 120},
      // Straight edges: their ends, three pixels in, and their middles.
      {l + 3, t, 255},    {r - 3, t, 255},     {20, t, 255},        {l + 3, b, 255},     {20, b, 255},
      {l, t + 3, 255},    {l, b - 3, 255},     {l, 12, 255},        {r, t + 3, 255},     {r, 12, 255},
      // Inside and outside are left alone.
      {l + 1, t + 2, 0},  {l + 2, t + 1, 0},   {20, 12, 0},         {l - 1, t, 0},       {r + 1, b, 0},
      {20, t - 1, 0},     {20, b + 1, 0},
  };
  const COLORREF backgrounds[] = {RGB(255, 255, 255), RGB(0x60, 0x30, 0x10)};
  std::vector<COLORREF> corners;
  for (COLORREF clrBack : backgrounds) {
    SCOPED_TRACE(testing::Message() << "background 0x" << std::hex << clrBack);
    Canvas canvas(48, 28, clrBack);
    DrawRoundedFrame(canvas.DC(), rc, clr);
    for (const Pixel& p : pixels) {
      SCOPED_TRACE(testing::Message() << "(" << p.x << ", " << p.y << ")");
      EXPECT_NEAR_COLOR(canvas.At(p.x, p.y), Over(clr, clrBack, p.nAlpha));
    }
    corners.push_back(canvas.At(l + 1, t));
    canvas.Save(clrBack == backgrounds[0] ? L"rounded_frame_light.png" : L"rounded_frame_dark.png", 8);
  }
  EXPECT_NE(corners[0], corners[1]);
}

// The schemes each look dresses for, chosen through the system-theme
// setting. The 2005 and 2008 looks never take the gradient look's stock
// sets (whose blue tool bar starts at 0xFEECDD); the 2008 look takes its
// blue set for Royale and its own for Aero, and only Aero fixes the scheme
// (gradient buttons); the 2010 look has its own palette, and another before
// Vista.
TEST(VisualStudioTheme, SchemesThroughTheSystemThemeSetting) {
  CKTPSystemVersion vista([] {
    OSVERSIONINFOEXW v{sizeof(v)};
    v.dwMajorVersion = 6;
    v.dwPlatformId = VER_PLATFORM_WIN32_NT;
    return v;
  }());
  CKTPSystemVersion xp([] {
    OSVERSIONINFOEXW v{sizeof(v)};
    v.dwMajorVersion = 5;
    v.dwMinorVersion = 1;
    v.dwPlatformId = VER_PLATFORM_WIN32_NT;
    return v;
  }());
  struct Row {
    const char* name;
    int nTheme;
    int nSetting;
    CKTPSystemVersion* pVersion;
    COLORREF clrToolBarLight;  // kPaper: the colours derived from the system's
    COLORREF clrToolBarDark;
    BOOL bFixedScheme;
    COLORREF clrSelectionBorder;  // 2008 only
    COLORREF clrColor31;          // kPaper: not checked
    COLORREF clrSeparator;        // 2010 only
  };
  const Row rows[] = {
      {"2005 blue", 4, 1, nullptr, 0xF5F9FA, 0xA8C0C0, FALSE, 0, kPaper, 0},
      {"2005 olive", 4, 2, nullptr, 0xF5F9FA, 0xA8C0C0, FALSE, 0, 0x8DC6B6, 0},
      {"2005 silver", 4, 3, nullptr, 0xFAF4F3, 0xB59799, FALSE, 0, 0xC2EEFF, 0},
      {"2005 Royale", 4, 4, nullptr, kPaper, kPaper, FALSE, 0, kPaper, 0},
      {"2005 Aero", 4, 5, nullptr, kPaper, kPaper, FALSE, 0, kPaper, 0},
      {"2008 blue", 7, 1, nullptr, 0xF5F9FA, 0xA8C0C0, FALSE, 0xE2B598, kPaper, 0},
      {"2008 Royale takes blue", 7, 4, nullptr, kPaper, kPaper, FALSE, 0xE2B598, kPaper, 0},
      {"2008 silver", 7, 3, nullptr, 0xFAF4F3, 0xB59799, FALSE, 0x6FC0FF, 0xC2EEFF, 0},
      {"2008 Aero", 7, 5, nullptr, 0xFDFAFA, 0xDBCBC4, TRUE, 0xF9D996, 0xF7E4B6, 0},
      {"2010 Vista or later", 9, 1, &vista, 0xD8C7BC, 0xD8C7BC, TRUE, 0, 0xCEF3FF, 0xCBC3BE},
      {"2010 before Vista", 9, 1, &xp, 0xDEC7BD, 0xDEC7BD, FALSE, 0, 0xCEF3FF, 0xCEC3BD},
      {"2010 on this system", 9, 7, nullptr, 0xD8C7BC, 0xD8C7BC, TRUE, 0, 0xCEF3FF, 0xCBC3BE},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LookPtr<CKTPCommandBarsOffice2003Theme> look{nullptr, nullptr};
    if (row.nTheme == 4) look = MakeLook<CKTPVisualStudio2005Theme>(row.nSetting);
    if (row.nTheme == 7) look = MakeLook<CKTPVisualStudio2008Theme>(row.nSetting);
    if (row.nTheme == 9) look = MakeLook<CKTPVisualStudio2010Theme>(row.nSetting, row.pVersion);
    const COLORREF clrFace = look->GetIndexedColor(COLOR_3DFACE), clrWindow = look->GetIndexedColor(COLOR_WINDOW);
    if (row.clrToolBarLight == kPaper) {
      // The derived colours of the gradient look.
      EXPECT_EQ(look->m_grcToolBar.clrLight.GetColor(), CKTPColorManager::MixColors(clrFace, clrWindow, 205));
      EXPECT_EQ(look->m_grcToolBar.clrDark.GetColor(), clrFace);
    } else {
      EXPECT_EQ(look->m_grcToolBar.clrLight.GetColor(), row.clrToolBarLight);
      EXPECT_EQ(look->m_grcToolBar.clrDark.GetColor(), row.clrToolBarDark);
    }
    EXPECT_EQ(look->m_bFixedScheme, row.bFixedScheme);
    // The icon column follows the tool bar in 2005.
    if (row.nTheme == 4) {
      EXPECT_EQ(look->m_grcIconColumn.clrLight.GetColor(), look->m_grcToolBar.clrLight.GetColor());
    }
    if (row.nTheme == 7) {
      auto* p2008 = static_cast<CKTPVisualStudio2008Theme*>(look.get());
      EXPECT_EQ(p2008->m_clrSelectionBorder.GetColor(), row.clrSelectionBorder);
    }
    if (row.clrColor31 != kPaper) {
      EXPECT_EQ(look->GetIndexedColor(31), row.clrColor31);
    }
    if (row.nTheme == 9) {
      auto* p2010 = static_cast<CKTPVisualStudio2010Theme*>(look.get());
      EXPECT_EQ(p2010->m_clrSeparator.GetColor(), row.clrSeparator);
    }
  }
}

// What each look answers as its run-time class and style value; the 2010
// look paints status bars with its own painter.
TEST(VisualStudioTheme, RunTimeClassesAndStyleValues) {
  auto l2005 = MakeLook<CKTPVisualStudio2005Theme>();
  auto l2008 = MakeLook<CKTPVisualStudio2008Theme>();
  auto l2010 = MakeLook<CKTPVisualStudio2010Theme>();
  EXPECT_EQ(l2005->GetRuntimeClass(), RUNTIME_CLASS(CKTPVisualStudio2005Theme));
  EXPECT_EQ(l2008->GetRuntimeClass(), RUNTIME_CLASS(CKTPVisualStudio2005Theme));
  EXPECT_EQ(l2010->GetRuntimeClass(), RUNTIME_CLASS(CKTPCommandBarsOffice2003Theme));
  EXPECT_EQ(l2005->GetThemeStyleValue(), 4);
  EXPECT_EQ(l2008->GetThemeStyleValue(), 7);
  EXPECT_EQ(l2010->GetThemeStyleValue(), 9);
  ASSERT_NE(l2010->GetStatusBarPaintManager(), nullptr);
  EXPECT_EQ(l2010->GetStatusBarPaintManager()->GetRuntimeClass(), RUNTIME_CLASS(CKTPStatusBarThemeVisualStudio2010));
  EXPECT_TRUE(l2010->m_bUseStatusBarTheme);
  for (int nTheme : {4, 7, 9}) {
    CKTPPaintManager* p = CKTPPaintManager::CreateTheme(nTheme);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetThemeStyleValue(), nTheme);
    p->InternalRelease();
  }
}

// The 2008 menus under the blue set: a selected menu item is the selection
// gradient in a rounded frame (also when disabled, whose text stays grey);
// a hot menu-bar item is a double frame (window colour outside, colour 32
// inside with softened corners) around colour 31, or the popuped gradient
// while its menu is open.
TEST(VisualStudioTheme, The2008MenuItemAndMenuBarHighlights) {
  auto look = MakeLook<CKTPVisualStudio2008Theme>(1);
  const COLORREF c5 = look->GetIndexedColor(COLOR_WINDOW), c32 = look->GetIndexedColor(32);
  const COLORREF c31 = look->GetIndexedColor(31);
  const CRect rc(4, 4, 64, 26);
  const int l = rc.left, t = rc.top, r = rc.right - 1, b = rc.bottom - 1;
  Canvas sheet(70, 4 * 30);
  {
    SCOPED_TRACE("selected menu item");
    for (BOOL bEnabled : {TRUE, FALSE}) {
      Canvas canvas(70, 30);
      look->DrawStateBackground(canvas.DC(), rc, TRUE, FALSE, bEnabled, FALSE, FALSE, ktpBarTypePopup, ktpBarPopup);
      EXPECT_EQ(canvas.At(l, t), kPaper);            // corner left alone
      EXPECT_EQ(canvas.At(l + 1, t + 1), 0xE2B598u);  // the frame's solid corner
      EXPECT_NEAR_COLOR(canvas.At(l + 1, t), Over(0xE2B598, kPaper, 60));
      EXPECT_EQ(canvas.At(30, t), 0xE2B598u);
      EXPECT_EQ(canvas.At(30, t + 1), 0xFAF3EFu);  // gradient, light at the top
      EXPECT_TRUE(Near(canvas.At(30, b - 1), 0xEED2C1, 4));  // and dark at the bottom
      ::BitBlt(sheet.DC()->m_hDC, 0, bEnabled ? 0 : 30, 70, 30, canvas.DC()->m_hDC, 0, 0, SRCCOPY);
    }
    EXPECT_EQ(look->GetStateTextColor(TRUE, FALSE, TRUE, FALSE, FALSE, ktpBarTypePopup, ktpBarPopup), 0u);
    EXPECT_EQ(look->GetStateTextColor(TRUE, FALSE, FALSE, FALSE, FALSE, ktpBarTypePopup, ktpBarPopup),
              look->GetStateTextColor(FALSE, FALSE, FALSE, FALSE, FALSE, ktpBarTypePopup, ktpBarPopup));
  }
  struct Row {
    const char* name;
    BOOL bPopuped;
    COLORREF clrFillTop;
  };
  const Row rows[] = {
      {"hot menu-bar item", FALSE, c31},
      {"open menu-bar item", TRUE, look->m_grcPopuped.clrLight.GetColor()},
  };
  int nRow = 2;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Canvas canvas(70, 30);
    look->DrawStateBackground(canvas.DC(), rc, TRUE, FALSE, TRUE, FALSE, row.bPopuped, ktpBarTypeMenuBar, ktpBarTop);
    for (auto [x, y] : {std::pair{l, t}, {r, t}, {l, b}, {r, b}}) EXPECT_EQ(canvas.At(x, y), kPaper);
    EXPECT_EQ(canvas.At(l + 1, t), c5);
    EXPECT_EQ(canvas.At(l, t + 1), c5);
    EXPECT_EQ(canvas.At(30, b), c5);
    EXPECT_EQ(canvas.At(r, 15), c5);
    EXPECT_NEAR_COLOR(canvas.At(l + 1, t + 1), Over(c32, c5, 128));
    EXPECT_NEAR_COLOR(canvas.At(r - 1, b - 1), Over(c32, c5, 128));
    EXPECT_EQ(canvas.At(l + 2, t + 1), c32);
    EXPECT_EQ(canvas.At(30, b - 1), c32);
    EXPECT_EQ(canvas.At(l + 1, 15), c32);
    EXPECT_EQ(canvas.At(30, t + 2), row.clrFillTop);
    ::BitBlt(sheet.DC()->m_hDC, 0, 30 * nRow++, 70, 30, canvas.DC()->m_hDC, 0, 0, SRCCOPY);
  }
  sheet.Save(L"vs2008_highlights.png", 4);
}

// The 2010 docked tool bar: the button face, then a flat face of the tool
// bar's dark colour, shifted in from the top-left edges, in a rounded frame
// of the tool-bar shadow colour whose outermost corner pixels still show what
// lay below. The menu bar is one gradient without a frame.
TEST(VisualStudioTheme, The2010FlatFaceInItsRoundedFrameOnDockedBars) {
  auto look = MakeLook<CKTPVisualStudio2010Theme>(7);
  ASSERT_TRUE(look->m_bFixedScheme);
  const COLORREF clrFace = look->GetIndexedColor(COLOR_3DFACE);
  const COLORREF clrShadow = look->m_clrToolBarShadow.GetColor();
  const COLORREF clrFlat = look->m_grcToolBar.clrDark.GetColor();
  ASSERT_EQ(clrFlat, 0xD8C7BCu);
  struct Row {
    const char* name;
    int nPosition;
    CRect rcRow;
    CPoint ptInset;  // where the face starts inside the bar
  };
  const Row rows[] = {
      {"top", ktpBarTop, CRect(0, 0, 80, 26), CPoint(2, 1)},
      {"bottom", ktpBarBottom, CRect(0, 0, 80, 26), CPoint(2, 1)},
      {"left", ktpBarLeft, CRect(0, 0, 26, 80), CPoint(1, 2)},
  };
  Canvas sheet(3 * 100, 100);
  int nSheet = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Canvas canvas(100, 100);
    Bar bar(ktpBarTypeNormal, row.nPosition);
    bar.AddToRow(row.rcRow);
    look->DrawBarFrame(canvas.DC(), bar.Get());
    const CRect c = canvas.InkBox();
    ASSERT_FALSE(c.IsRectEmpty());
    EXPECT_EQ(c.TopLeft(), CPoint(0, 0));
    const CRect f(c.left + row.ptInset.x, c.top + row.ptInset.y, c.right, c.bottom);
    // The strips left of and above the face keep the button face.
    EXPECT_EQ(canvas.At(c.left, c.bottom / 2), clrFace);
    EXPECT_EQ(canvas.At(c.right / 2, c.top), clrFace);
    // The face's outermost corners are not drawn over.
    for (auto [x, y] : {std::pair{f.left, f.top}, {f.right - 1, f.top}, {f.left, f.bottom - 1},
                        {f.right - 1, f.bottom - 1}})
      EXPECT_EQ(canvas.At(x, y), clrFace) << x << ", " << y;
    // The frame, solid on its straight edges and its diagonal corner pixels.
    EXPECT_EQ(canvas.At(f.left + 1, f.top + 1), clrShadow);
    EXPECT_EQ(canvas.At(f.CenterPoint().x, f.top), clrShadow);
    EXPECT_EQ(canvas.At(f.CenterPoint().x, f.bottom - 1), clrShadow);
    EXPECT_EQ(canvas.At(f.left, f.CenterPoint().y), clrShadow);
    EXPECT_EQ(canvas.At(f.right - 1, f.CenterPoint().y), clrShadow);
    // The blended corner pixels take up the flat face below them.
    EXPECT_NEAR_COLOR(canvas.At(f.left + 1, f.top), Over(clrShadow, clrFlat, 60));
    // Inside, one flat colour.
    EXPECT_EQ(canvas.At(f.left + 2, f.top + 2), clrFlat);
    EXPECT_EQ(canvas.At(f.CenterPoint().x, f.CenterPoint().y), clrFlat);
    EXPECT_EQ(canvas.At(f.right - 3, f.bottom - 3), clrFlat);
    ::BitBlt(sheet.DC()->m_hDC, 100 * nSheet++, 0, 100, 100, canvas.DC()->m_hDC, 0, 0, SRCCOPY);
  }
  sheet.Save(L"vs2010_docked_faces.png", 3);
  {
    SCOPED_TRACE("menu bar");
    Canvas canvas(100, 30);
    Bar bar(ktpBarTypeMenuBar, ktpBarTop);
    bar.AddToRow(CRect(0, 0, 80, 22));
    look->DrawBarFrame(canvas.DC(), bar.Get());
    const CRect c = canvas.InkBox();
    EXPECT_EQ(canvas.At(10, c.top), 0xE0D1C8u);
    EXPECT_TRUE(Near(canvas.At(10, c.bottom - 1), 0xCDB9AE, 4));
    EXPECT_EQ(canvas.At(c.left, c.top), canvas.At(c.right - 1, c.top));  // top to bottom
  }
}

// Menu separators: in 2010 one line in the separator colour, no light line
// beside it; in 2008 an etched pair (colour 39, then the highlight). Across
// from after the icon column, or down for a separator that starts a new
// column.
TEST(VisualStudioTheme, MenuSeparatorLines) {
  auto l2008 = MakeLook<CKTPVisualStudio2008Theme>(1);
  auto l2010 = MakeLook<CKTPVisualStudio2010Theme>(7);
  struct Row {
    const char* name;
    CKTPPaintManager* pLook;
    COLORREF clrFirst;
    COLORREF clrSecond;  // kPaper: no second line
  };
  const Row rows[] = {
      {"2008", l2008.get(), l2008->GetIndexedColor(39), l2008->GetIndexedColor(COLOR_BTNHIGHLIGHT)},
      {"2010", l2010.get(), l2010->m_clrSeparator.GetColor(), kPaper},
  };
  for (const Row& row : rows) {
    for (BOOL bNewColumn : {FALSE, TRUE}) {
      SCOPED_TRACE(testing::Message() << row.name << (bNewColumn ? ", new column" : ", across"));
      Canvas canvas(140, 50);
      Bar bar(ktpBarTypePopup, ktpBarPopup);
      CKTPControl* pControl = bar.Add(CRect(20, 20, 120, 38));
      pControl->SetRowRect(CRect(20, 4, 120, 46));
      pControl->SetBeginGroup(TRUE);
      pControl->SetWrap(bNewColumn);
      EXPECT_EQ(row.pLook->DrawBarSeparator(canvas.DC(), bar.Get(), pControl, TRUE), CSize(0, 0));
      const int nLines = row.clrSecond == kPaper ? 1 : 2;
      if (bNewColumn) {
        EXPECT_EQ(canvas.InkBox(), CRect(18, 3, 18 + nLines, 47));
        EXPECT_EQ(canvas.At(18, 20), row.clrFirst);
        EXPECT_EQ(canvas.At(19, 20), row.clrSecond);
      } else {
        const int x0 = 20 + row.pLook->GetPopupIconStripWidth(bar.Get()) + row.pLook->m_nEditLabelGap - 1;
        EXPECT_EQ(canvas.InkBox(), CRect(x0, 18, 121, 18 + nLines));
        EXPECT_EQ(canvas.At(x0, 18), row.clrFirst);
        EXPECT_EQ(canvas.At(120, 18), row.clrFirst);
        EXPECT_EQ(canvas.At(60, 19), row.clrSecond);
      }
    }
  }
}

// A hot 2010 menu-bar item keeps its fill off its inner corners by clipping
// them out; whatever the caller's clip was, it is the same after the item,
// so what is drawn next through the same DC reaches every pixel, those four
// included.
TEST(VisualStudioTheme, The2010MenuBarItemGivesTheClipBack) {
  auto look = MakeLook<CKTPVisualStudio2010Theme>(7);
  const COLORREF c32 = look->GetIndexedColor(32);
  const CRect rc(10, 4, 50, 24);
  const CRect inner(11, 5, 49, 23);
  const COLORREF clrAfter = RGB(0x11, 0x22, 0x33);
  struct Row {
    const char* name;
    CRect rcCallerClip;  // empty: no clip region
  };
  const Row rows[] = {{"no clip", CRect(0, 0, 0, 0)}, {"the caller's clip", CRect(2, 2, 58, 28)}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Canvas canvas(60, 30);
    HDC hdc = canvas.DC()->m_hDC;
    if (!row.rcCallerClip.IsRectEmpty()) ::IntersectClipRect(hdc, row.rcCallerClip.left, row.rcCallerClip.top,
                                                             row.rcCallerClip.right, row.rcCallerClip.bottom);
    look->DrawStateBackground(canvas.DC(), rc, TRUE, FALSE, TRUE, FALSE, FALSE, ktpBarTypeMenuBar, ktpBarTop);
    // The item itself: its inner corners keep the frame's solid pixels.
    EXPECT_EQ(canvas.At(inner.left, inner.top), c32);
    EXPECT_EQ(canvas.At(inner.right - 1, inner.bottom - 1), c32);
    EXPECT_EQ(canvas.At(30, inner.top), look->m_grcHot.clrLight.GetColor());

    // The clip is the caller's.
    HRGN hrgn = ::CreateRectRgn(0, 0, 0, 0);
    const int nClip = ::GetClipRgn(hdc, hrgn);
    if (row.rcCallerClip.IsRectEmpty()) {
      EXPECT_EQ(nClip, 0);
    } else {
      ASSERT_EQ(nClip, 1);
      CRect rcBox;
      EXPECT_EQ(::GetRgnBox(hrgn, &rcBox), SIMPLEREGION);
      EXPECT_EQ(rcBox, row.rcCallerClip);
    }
    ::DeleteObject(hrgn);

    // A control drawn afterwards over the same place keeps its corners.
    canvas.DC()->FillSolidRect(rc, clrAfter);
    for (auto [x, y] : {std::pair{inner.left, inner.top}, {inner.right - 1, inner.top},
                        {inner.left, inner.bottom - 1}, {inner.right - 1, inner.bottom - 1}})
      EXPECT_EQ(canvas.At(x, y), clrAfter) << x << ", " << y;
    int nAfter = 0;
    for (COLORREF clr : canvas.Pixels(rc)) nAfter += clr == clrAfter;
    EXPECT_EQ(nAfter, rc.Width() * rc.Height());
  }
}

namespace {
// A plain child window standing in for a docked bar's window, attached to a
// bar object so that the look reads its client rectangle and parent.
class WindowedBar {
 public:
  WindowedBar(HWND hParent, int nPosition, CRect rc) : m_bar(ktpBarTypeNormal, nPosition) {
    m_hWnd = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, rc.left, rc.top, rc.Width(), rc.Height(), hParent,
                               nullptr, nullptr, nullptr);
    if (m_hWnd) m_bar.Get()->Attach(m_hWnd);
  }
  ~WindowedBar() {
    if (!m_hWnd) return;
    m_bar.Get()->Detach();
    ::DestroyWindow(m_hWnd);
  }
  WindowedBar(const WindowedBar&) = delete;
  WindowedBar& operator=(const WindowedBar&) = delete;
  CKTPCommandBar* Get() const { return m_bar.Get(); }
  HWND Hwnd() const { return m_hWnd; }

 private:
  Bar m_bar;
  HWND m_hWnd = nullptr;
};

struct TopWindow {
  explicit TopWindow(DWORD dwStyle)
      : hWnd(::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | dwStyle, 0, 0, 400, 120, nullptr, nullptr, nullptr,
                               nullptr)) {}
  ~TopWindow() {
    if (hWnd) ::DestroyWindow(hWnd);
  }
  TopWindow(const TopWindow&) = delete;
  TopWindow& operator=(const TopWindow&) = delete;
  HWND hWnd;
};
}  // namespace

// Behind the 2010 faces the dock gradient runs across the window the bars
// sit in, so two bars side by side continue one background, and it shows
// through the faces' outermost corner pixels; beside a dock bar of the
// plain kind a vertical bar's background is the dock colour alone.
TEST(VisualStudioTheme, The2010DockBackgroundRunsAcrossTheWindow) {
  auto look = MakeLook<CKTPVisualStudio2010Theme>(7);
  // A real gradient, so that its place can be read back.
  look->m_grcDock.clrLight.SetCustomValue(RGB(0, 0, 0));
  look->m_grcDock.clrDark.SetCustomValue(RGB(250, 250, 250));
  {
    SCOPED_TRACE("two bars at the top");
    TopWindow frame(0);
    ASSERT_NE(frame.hWnd, nullptr);
    WindowedBar first(frame.hWnd, ktpBarTop, CRect(0, 0, 300, 26));
    WindowedBar second(frame.hWnd, ktpBarTop, CRect(150, 0, 250, 26));
    ASSERT_NE(second.Hwnd(), nullptr);
    Canvas canvasFirst(300, 26), canvasSecond(100, 26);
    look->DrawBarFrame(canvasFirst.DC(), first.Get());
    look->DrawBarFrame(canvasSecond.DC(), second.Get());
    // (GDI may round a gradient started left of the surface one step apart.)
    for (int x : {0, 1, 40, 99}) EXPECT_TRUE(Near(canvasSecond.At(x, 0), canvasFirst.At(150 + x, 0))) << x;
    EXPECT_NE(canvasFirst.At(10, 0), canvasFirst.At(200, 0));  // a gradient indeed
    // The face's outermost corners show the gradient, not the button face.
    EXPECT_TRUE(Near(canvasSecond.At(2, 1), canvasFirst.At(152, 0)));
    EXPECT_TRUE(Near(canvasSecond.At(99, 25), canvasFirst.At(249, 0)));
    EXPECT_EQ(canvasSecond.At(50, 12), 0xD8C7BCu);
  }
  {
    SCOPED_TRACE("a left bar beside a plain dock");
    TopWindow dock(0x0100);
    WindowedBar bar(dock.hWnd, ktpBarLeft, CRect(0, 0, 26, 100));
    Canvas canvas(26, 100);
    look->DrawBarFrame(canvas.DC(), bar.Get());
    EXPECT_EQ(canvas.At(0, 50), RGB(250, 250, 250));
    EXPECT_EQ(canvas.At(1, 2), RGB(250, 250, 250));  // the face's corner
    EXPECT_EQ(canvas.At(12, 50), 0xD8C7BCu);
  }
}

// The three looks side by side, each on the system's scheme and on blue: a
// docked tool bar with a hot, a pressed and a checked button, a menu bar
// with a hot and an open item, and a menu with its icon column, a selected
// item and a separator. Left in the scratch folder to look at; nothing
// paints outside the scenes' boxes.
TEST(VisualStudioTheme, ScenesSideBySide) {
  struct Look {
    const char* name;
    LookPtr<CKTPCommandBarsOffice2003Theme> p;
  };
  std::vector<Look> looks;
  looks.push_back({"2005", MakeLook<CKTPVisualStudio2005Theme>(1)});
  looks.push_back({"2008", MakeLook<CKTPVisualStudio2008Theme>(1)});
  looks.push_back({"2008 Aero", MakeLook<CKTPVisualStudio2008Theme>(5)});
  looks.push_back({"2010", MakeLook<CKTPVisualStudio2010Theme>(7)});
  const int cx = 200, cy = 150;
  Canvas sheet(cx * static_cast<int>(looks.size()), cy);
  int nLook = 0;
  for (Look& look : looks) {
    SCOPED_TRACE(look.name);
    Canvas canvas(cx, cy);
    CDC* pDC = canvas.DC();
    const int nSaved = pDC->SaveDC();
    // The tool bar, 8 pixels in from the edges.
    ::SetViewportOrgEx(pDC->m_hDC, 8, 8, nullptr);
    {
      Bar bar(ktpBarTypeNormal, ktpBarTop);
      bar.AddToRow(CRect(0, 0, 180, 26));
      look.p->DrawBarFrame(pDC, bar.Get());
      look.p->DrawStateBackground(pDC, CRect(10, 3, 32, 24), TRUE, FALSE, TRUE, FALSE, FALSE, ktpBarTypeNormal,
                                  ktpBarTop);
      look.p->DrawStateBackground(pDC, CRect(34, 3, 56, 24), TRUE, TRUE, TRUE, FALSE, FALSE, ktpBarTypeNormal,
                                  ktpBarTop);
      look.p->DrawStateBackground(pDC, CRect(58, 3, 80, 24), FALSE, FALSE, TRUE, TRUE, FALSE, ktpBarTypeNormal,
                                  ktpBarTop);
    }
    // The menu bar under it.
    ::SetViewportOrgEx(pDC->m_hDC, 8, 40, nullptr);
    {
      Bar bar(ktpBarTypeMenuBar, ktpBarTop);
      bar.AddToRow(CRect(0, 0, 180, 22));
      look.p->DrawBarFrame(pDC, bar.Get());
      look.p->DrawStateBackground(pDC, CRect(4, 1, 44, 21), TRUE, FALSE, TRUE, FALSE, FALSE, ktpBarTypeMenuBar,
                                  ktpBarTop);
      look.p->DrawStateBackground(pDC, CRect(48, 1, 88, 21), TRUE, FALSE, TRUE, FALSE, TRUE, ktpBarTypeMenuBar,
                                  ktpBarTop);
    }
    // A menu: white back, icon column, a selected item, a separator.
    ::SetViewportOrgEx(pDC->m_hDC, 8, 70, nullptr);
    {
      pDC->FillSolidRect(0, 0, 150, 70, look.p->GetIndexedColor(COLOR_WINDOW));
      look.p->FillPopupIconStrip(pDC, 2, 2, 24, 66, FALSE);
      look.p->DrawStateBackground(pDC, CRect(3, 4, 147, 26), TRUE, FALSE, TRUE, FALSE, FALSE, ktpBarTypePopup,
                                  ktpBarPopup);
      Bar bar(ktpBarTypePopup, ktpBarPopup);
      CKTPControl* pControl = bar.Add(CRect(3, 34, 147, 56));
      pControl->SetBeginGroup(TRUE);
      look.p->DrawBarSeparator(pDC, bar.Get(), pControl, TRUE);
    }
    pDC->RestoreDC(nSaved);
    const CRect rcInk = canvas.InkBox();
    EXPECT_GE(rcInk.left, 8);
    EXPECT_GE(rcInk.top, 8);
    EXPECT_LE(rcInk.right, cx - 4);  // the bars' rows and their borders
    EXPECT_LE(rcInk.bottom, 70 + 70);
    ::BitBlt(sheet.DC()->m_hDC, cx * nLook++, 0, cx, cy, pDC->m_hDC, 0, 0, SRCCOPY);
  }
  sheet.Save(L"visualstudio_scenes.png", 2);
}

#undef EXPECT_NEAR_COLOR
